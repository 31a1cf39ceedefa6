// tolv-cli: the program's jobs without a window, for automation.
#include "app/unTConfiguracao.h"
#include "calc/unDatasProcesso.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <functional>
#include <map>

namespace {

QTextStream& Saida() {
    static QTextStream s(stdout);
    return s;
}
QTextStream& Erro() {
    static QTextStream s(stderr);
    return s;
}

const char* const AJUDA =
    "uso: tolv-cli [--pasta PASTA] COMANDO [ARGUMENTOS]\n"
    "\n"
    "Executa as tarefas do TOLV Eletrônica sem janela, sobre o banco BD/TOLV.FDB\n"
    "da pasta do programa (ou da PASTA indicada, que deve ter MIRZ.ini e BD/).\n"
    "\n"
    "Comandos:\n"
    "  consultar \"SELECT ...\"   executa uma consulta e imprime as linhas: uma linha\n"
    "                           de cabeçalho e uma por registro, campos separados por ';'\n"
    "                           (datas dd/mm/aaaa, valores com '.', nulo = vazio)\n"
    "  --help                   mostra esta ajuda\n"
    "\n"
    "Códigos de saída: 0 sucesso; 1 falha; 2 uso incorreto.\n";

QString Celula(const TCampo& c) {
    const QVariant v = c.Valor();
    if (v.isNull()) return QString();
    QString s;
    switch (v.typeId()) {
    case QMetaType::QDate: s = v.toDate().toString("dd/MM/yyyy"); break;
    case QMetaType::QDateTime: s = v.toDateTime().toString("dd/MM/yyyy hh:mm:ss"); break;
    case QMetaType::QTime: s = v.toTime().toString("hh:mm:ss"); break;
    case QMetaType::Double: s = QString::number(v.toDouble(), 'g', 15); break;
    case QMetaType::QByteArray: s = QString::fromLatin1(v.toByteArray().toHex()); break;
    default: s = v.toString();
    }
    if (s.contains(';') || s.contains('"') || s.contains('\n') || s.contains('\r'))
        s = '"' + s.replace("\"", "\"\"") + '"';
    return s;
}

// Opens the database of the program folder as the window does; false (with the
// reason on standard error) when it cannot.
bool Abrir(TIbxUtils& bd) {
    QStringList linhas;
    const QString ini = CaminhoAplicacao(ARQUIVO_CONFIGURACAO);
    if (!QFileInfo::exists(ini)) {
        Erro() << "Arquivo MIRZ.ini não existente: " << ini << "\n";
        return false;
    }
    if (!CarregarLinhasConfiguracao(ini, linhas)) {
        Erro() << "Não foi possível ler o arquivo MIRZ.ini: " << ini << "\n";
        return false;
    }
    bd.DefinirCaminho(CaminhoAplicacao("BD/TOLV.FDB"));
    bd.DefinirUsuario(USUARIO_BANCO);
    bd.DefinirSenha(SENHA_BANCO);
    try {
        bd.Conectar();
        DefinirDBUtils(&bd);
        Configuracao() = InterpretarConfiguracao(linhas);
        bd.DefinirLog(Configuracao().LogSQL);
        CarregarDataEdital();
        CarregarDataPagamento();
    } catch (const std::exception& e) {
        Erro() << "Não foi possível abrir o banco de dados " << bd.Caminho() << ":\n" << e.what() << "\n";
        return false;
    }
    return true;
}

int Consultar(TIbxUtils& bd, const QStringList& args) {
    if (args.size() != 1) {
        Erro() << "uso: tolv-cli consultar \"SELECT ...\"\n";
        return 2;
    }
    TDataSetPtr ds;
    try {
        ds = bd.AbrirConsulta(args.first());
    } catch (const std::exception& e) {
        Erro() << "Erro na consulta:\n" << e.what() << "\n";
        return 1;
    }
    Saida() << ds->Colunas().join(';') << "\n";
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList celulas;
        for (int i = 0; i < ds->FieldCount(); ++i) celulas << Celula(ds->Fields(i));
        Saida() << celulas.join(';') << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ConfigurarRaizFirebird(QCoreApplication::applicationDirPath());
    QStringList args = app.arguments().mid(1);
    QString pasta = QCoreApplication::applicationDirPath();
    if (args.size() >= 2 && args.first() == "--pasta") {
        pasta = args.at(1);
        args = args.mid(2);
    }
    if (args.isEmpty() || args.first() == "--help" || args.first() == "-h" || args.first() == "ajuda") {
        Saida() << QString::fromUtf8(AJUDA);
        return args.isEmpty() ? 2 : 0;
    }
    DefinirPastaAplicacao(pasta);
    const QString comando = args.takeFirst();
    const std::map<QString, std::function<int(TIbxUtils&, const QStringList&)>> comandos = {
        {"consultar", Consultar},
    };
    auto it = comandos.find(comando);
    if (it == comandos.end()) {
        Erro() << "Comando desconhecido: " << comando << "\n\n" << QString::fromUtf8(AJUDA);
        return 2;
    }
    TIbxUtils bd;
    if (!Abrir(bd)) return 1;
    int r = it->second(bd, args);
    Saida().flush();
    DefinirDBUtils(nullptr);
    bd.Desconectar();
    return r;
}
