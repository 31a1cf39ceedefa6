/*
 * Downloads the lending institutions' list and merges it into SVADBT24_INSTITUICAO_CNSGTRA.
 * Iniciar reads the server address, checks connectivity, checks the URL and the local path, opens
 * a QSaveFile and starts a GET whose chunks are written as they arrive. DownloadTerminou commits
 * the file, runs Incorporar and reports through Terminar, which clears FEmAndamento and emits
 * Concluido. Executar runs the same path inside a local event loop. The connectivity query can be
 * replaced through a function held in a function-local static shared by every instance.
 */
#include "files/in/unTInstituicaoConsignataria.h"

#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// One function for the whole process. When it is empty, Conectado asks the platform.
std::function<bool()>& ConectividadeSubstituta() {
    static std::function<bool()> f;
    return f;
}

// The list comes in a single-byte code page; a file that is valid UTF-8 is read as such.
QString Decodificar(const QByteArray& bytes) {
    // UTF-8 is tried first. Any invalid sequence, such as a lone accented byte from a single-byte
    // page, makes the whole file be read as Latin-1.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8(bytes);
    if (!utf8.hasError()) return s;
    return QString::fromLatin1(bytes);
}

} // namespace

TAtualizacaoInstituicoes::TAtualizacaoInstituicoes(QObject* pai) : QObject(pai) {}

// Disconnecting before abort keeps the finished signal from reaching DownloadTerminou during
// destruction. cancelWriting drops the partial download and leaves any earlier local file in
// place.
TAtualizacaoInstituicoes::~TAtualizacaoInstituicoes() {
    if (FResposta) {
        FResposta->disconnect(this);
        FResposta->abort();
    }
    if (FSaida) FSaida->cancelWriting();
}

bool TAtualizacaoInstituicoes::LerConfServer(QString& base, QString& caminho) {
    base.clear();
    caminho.clear();
    QFile f(CaminhoArquivoPrograma(QString::fromLatin1(ARQUIVO_CONF_SERVER)));
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Only the first two lines are read, and both must be non-empty after trimming.
    const QString b = QString::fromUtf8(f.readLine()).trimmed();
    const QString c = QString::fromUtf8(f.readLine()).trimmed();
    if (b.isEmpty() || c.isEmpty()) return false;
    base = b;
    caminho = c;
    return true;
}

void TAtualizacaoInstituicoes::DefinirConectividade(std::function<bool()> f) {
    ConectividadeSubstituta() = std::move(f);
}

bool TAtualizacaoInstituicoes::Conectado() {
    if (ConectividadeSubstituta()) return ConectividadeSubstituta()();
    // With no connectivity backend available the answer is true, so the download is tried. Unknown
    // reachability is also treated as online.
    if (!QNetworkInformation::instance() && !QNetworkInformation::load(QNetworkInformation::Feature::Reachability))
        return true;
    const auto r = QNetworkInformation::instance()->reachability();
    return r == QNetworkInformation::Reachability::Online || r == QNetworkInformation::Reachability::Unknown;
}

// For example, "123  BANCO ABC" gives code "123" padded to "00123" and description "BANCO ABC". A
// blank line, or one whose first five characters are blanks, is skipped.
bool TAtualizacaoInstituicoes::InterpretarLinha(const QString& linha, TInstituicaoLista& inst) {
    QString l = linha;
    while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
    const QString codigo = l.left(5).trimmed();
    if (codigo.isEmpty()) return false;
    inst.Codigo = codigo.rightJustified(5, QLatin1Char('0'));
    inst.Descricao = l.mid(5, 70).trimmed();
    return true;
}

bool TAtualizacaoInstituicoes::Incorporar(const QString& arquivo, int* novas, int* atualizadas, QString* erro) {
    int n = 0, a = 0;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (erro) *erro = QString::fromUtf8("Não foi possível ler ") + arquivo;
        return false;
    }
    // The whole file is read at once and split on '\n'. A trailing '\r' is removed per line by
    // InterpretarLinha.
    const QStringList linhas = Decodificar(f.readAll()).split('\n');
    TDBUtils* bd = DBUtils();
    const bool propria = !bd->EmTransacao();
    if (propria) bd->IniciarTransacao();
    try {
        // For each line a SELECT decides between update and insert. A code repeated in the list is
        // inserted once, then updated, counting one new and one updated.
        for (const QString& linha : linhas) {
            TInstituicaoLista inst;
            if (!InterpretarLinha(linha, inst)) continue;
            const QString codigo = TUtilitarios::SqlTexto(inst.Codigo);
            auto ds = bd->AbrirConsulta(
                "SELECT CO_INSTITUICAO_CNSGTRA FROM SVADBT24_INSTITUICAO_CNSGTRA  WHERE CO_INSTITUICAO_CNSGTRA = " +
                codigo);
            ds->First();
            if (!ds->Eof()) {
                bd->ExecutarSQL("UPDATE SVADBT24_INSTITUICAO_CNSGTRA   SET DE_INSTITUICAO_CNSGTRA   = " +
                                TUtilitarios::SqlTexto(inst.Descricao) + " WHERE CO_INSTITUICAO_CNSGTRA = " + codigo);
                ++a;
            } else {
                bd->ExecutarSQL(
                    "INSERT INTO SVADBT24_INSTITUICAO_CNSGTRA (CO_INSTITUICAO_CNSGTRA,DE_INSTITUICAO_CNSGTRA)  VALUES (" +
                    codigo + ", " + TUtilitarios::SqlTexto(inst.Descricao) + ")");
                ++n;
            }
        }
        // Only a transaction opened here is committed here.
        if (propria) bd->Commit();
    } catch (const std::exception& e) {
        try {
            if (propria && bd->EmTransacao()) bd->Rollback();
        } catch (const std::exception&) {
        }
        if (erro) *erro = QString::fromUtf8(e.what());
        return false;
    } catch (const ECancelado&) {
        // SIGINT or SIGTERM before the commit: the list stays as it was.
        try {
            if (propria && bd->EmTransacao()) bd->Rollback();
        } catch (const std::exception&) {
        }
        if (erro) *erro = QString::fromUtf8("Atualização interrompida; nada foi gravado.");
        return false;
    }
    // The counters are written only when the merge succeeded.
    if (novas) *novas = n;
    if (atualizadas) *atualizadas = a;
    return true;
}

void TAtualizacaoInstituicoes::Iniciar() {
    // A call while an update is running is ignored.
    if (FEmAndamento) return;
    FEmAndamento = true;
    FDetalhe.clear();
    FNovas = FAtualizadas = 0;
    emit Progresso(10, QString());
    QString base, caminho;
    // The result is not checked here: an empty base is refused by the URL check below.
    LerConfServer(base, caminho);
    if (!Conectado()) {
        Terminar(QStringLiteral("0505"));
        return;
    }
    emit Progresso(25, QString::fromUtf8("Obtendo Arquivo do Servidor da NOVRA."));
    const QUrl url(base + caminho);
    const QString scheme = url.scheme().toLower();
    // Only http and https addresses are accepted.
    if (base.isEmpty() || !url.isValid() || (scheme != "http" && scheme != "https")) {
        FDetalhe = QString::fromUtf8("Endereço do servidor inválido em ") + ARQUIVO_CONF_SERVER + ".";
        Terminar(QStringLiteral("0507"));
        return;
    }
    // The local copy stays under the program's folder.
    const QString relativo = QDir::cleanPath(QString(caminho).replace('\\', '/')).remove(QRegularExpression("^/+"));
    FArquivoLocal = QDir(PastaAplicacao()).filePath(relativo);
    // An empty file name means the path names a folder.
    if (relativo.isEmpty() || relativo.startsWith("..") || QFileInfo(FArquivoLocal).fileName().isEmpty()) {
        FDetalhe = QString::fromUtf8("Caminho do arquivo inválido em ") + ARQUIVO_CONF_SERVER + ".";
        Terminar(QStringLiteral("0507"));
        return;
    }
    QDir().mkpath(QFileInfo(FArquivoLocal).absolutePath());
    // QSaveFile writes to a temporary file and replaces FArquivoLocal only on commit.
    FSaida = std::make_unique<QSaveFile>(FArquivoLocal);
    if (!FSaida->open(QIODevice::WriteOnly)) {
        FDetalhe = QString::fromUtf8("Não foi possível gravar ") + FArquivoLocal;
        FSaida.reset();
        Terminar(QStringLiteral("0507"));
        return;
    }
    // Created once, as a child of this object, and reused by later updates.
    if (!FRede) FRede = new QNetworkAccessManager(this);
    QNetworkRequest pedido(url);
    // Redirects from https to http are refused, and at most five are followed.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    pedido.setMaximumRedirectsAllowed(5);
    // The transfer is aborted after FTempoLimite ms without data, and the reply then reports
    // OperationCanceledError, which gives the timeout message in DownloadTerminou.
    pedido.setTransferTimeout(FTempoLimite);
    FResposta = FRede->get(pedido);
    // Chunks are written as they arrive, so the body is never held whole in memory.
    connect(FResposta, &QNetworkReply::readyRead, this, [this] {
        if (FResposta && FSaida) FSaida->write(FResposta->readAll());
    });
    connect(FResposta, &QNetworkReply::finished, this, &TAtualizacaoInstituicoes::DownloadTerminou);
}

void TAtualizacaoInstituicoes::DownloadTerminou() {
    // FResposta is cleared first, so the readyRead handler and the destructor no longer touch the
    // reply. deleteLater is used because this runs inside the reply's own signal.
    QNetworkReply* r = FResposta;
    if (!r) return;
    FResposta = nullptr;
    r->deleteLater();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A status outside 200-299 fails the download even without a network error.
    if (r->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        FDetalhe = r->error() == QNetworkReply::OperationCanceledError
                       ? QString::fromUtf8("O servidor não respondeu no tempo limite.")
                       : r->errorString();
        if (FSaida) FSaida->cancelWriting();
        FSaida.reset();
        Terminar(QStringLiteral("0507"));
        return;
    }
    // Takes whatever readyRead has not yet written.
    FSaida->write(r->readAll());
    const bool gravou = FSaida->commit();
    FSaida.reset();
    if (!gravou) {
        FDetalhe = QString::fromUtf8("Não foi possível gravar ") + FArquivoLocal;
        Terminar(QStringLiteral("0507"));
        return;
    }
    emit Progresso(50, QString::fromUtf8("Processando Arquivo Baixado..."));
    emit Progresso(80, QString::fromUtf8("Atualizando informações de Instituição Consignatária."));
    QString erro;
    if (!Incorporar(FArquivoLocal, &FNovas, &FAtualizadas, &erro)) {
        FDetalhe = erro;
        Terminar(QStringLiteral("0506"));
        return;
    }
    emit Progresso(95, QString::fromUtf8("Concluindo Atualização."));
    try {
        // The query result is not used: only whether it runs decides between "0078" and "0504".
        DBUtils()->AbrirConsulta("SELECT CO_INSTITUICAO_CNSGTRA || ' - ' ||DE_INSTITUICAO_CNSGTRA FROM "
                                 "SVADBT24_INSTITUICAO_CNSGTRA   ORDER BY 1");
    } catch (const std::exception& e) {
        FDetalhe = QString::fromUtf8(e.what());
        Terminar(QStringLiteral("0504"));
        return;
    }
    emit Progresso(100, QString::fromUtf8("Processo Finalizado com Sucesso."));
    Terminar(QStringLiteral("0078"));
}

void TAtualizacaoInstituicoes::Terminar(const QString& codigo) {
    // The flag is cleared before the emit, so a slot of Concluido may start a new update.
    FEmAndamento = false;
    emit Concluido(codigo);
}

QString TAtualizacaoInstituicoes::Executar() {
    QString codigo;
    QEventLoop laco;
    // Connected before Iniciar because Concluido can be emitted inside it. In that case
    // FEmAndamento is already false and the loop is not entered.
    auto c = connect(this, &TAtualizacaoInstituicoes::Concluido, &laco, [&](const QString& r) {
        codigo = r;
        laco.quit();
    });
    Iniciar();
    if (FEmAndamento) laco.exec();
    disconnect(c);
    return codigo;
}
