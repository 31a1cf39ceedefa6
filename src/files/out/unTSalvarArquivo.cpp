#include "files/out/unTSalvarArquivo.h"

#include "files/out/unTArqRescisorio.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "files/out/unTLayoutRescisorio.h"
#include "files/out/unTProtocolo.h"
#include "store/unTDBUtils.h"
#include "store/unTTransacaoPropria.h"
#include "store/unTErro.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QDir>
#include <QFile>

namespace lr = leiaute_rescisorio;

namespace {

// The stamp of the closing, rebuilt from the stored file: the responsible
// party of its header (the registered name when it is still the same party),
// the payment date of its totalising guide (the header's when the guides are
// gone), the file identifier, the program version and its companies.
TSeloTVL SeloDoArquivo(const QStringList& linhas, const QString& identificador) {
    TDBUtils* bd = DBUtils();
    const QString& cab = linhas.first();
    const qint64 tipoResp = lr::Cabecalho().Ler(cab, "tipoInscricao").toLongLong();
    const qint64 inscResp = lr::Cabecalho().Ler(cab, "inscricao").toLongLong();
    QString nomeResp = lr::Cabecalho().Ler(cab, "nome").trimmed();
    {
        auto ds = bd->AbrirConsulta(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA WHERE "
                                                   "NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                                        .arg(tipoResp)
                                        .arg(inscResp));
        if (!ds->IsEmpty()) {
            ds->First();
            nomeResp = ds->Fields(0).AsString().trimmed();
        }
    }
    TDateTime pagamento = DataVazia;
    {
        auto ds = bd->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO) FROM SVADBG08_GUIA_TOTALIZADORA WHERE "
                                    "NU_IDENTIFICADOR_ARQUIVO = " +
                                    TUtilitarios::SqlCitado(identificador));
        ds->First();
        if (!ds->Eof() && !ds->Fields(0).IsNull()) pagamento = ds->Fields(0).AsDateTime();
    }
    if (pagamento == DataVazia) {
        const QDate d = QDate::fromString(lr::Cabecalho().Ler(cab, "pagamento"), QStringLiteral("ddMMyyyy"));
        if (d.isValid()) pagamento = QDateParaData(d);
    }
    QStringList empresas;
    for (const QString& l : linhas)
        if (l.startsWith(QLatin1String("10"))) empresas << l;

    TSeloTVL selo;
    selo.Adicionar("tparquivo", "3");
    selo.Adicionar("tpresponsavel", QString::number(tipoResp));
    selo.Adicionar("inscresponsavel", QString::number(inscResp));
    selo.Adicionar("nomeresponsavel", nomeResp);
    selo.Adicionar("datarecolhimento", TUtilitarios::DataParaTexto(pagamento));
    selo.Adicionar("nra", identificador);
    selo.Adicionar("versaotolv", Utilitarios()->VersaoSistema(false).trimmed());
    selo.Adicionar("qtdempresas", QString::number(empresas.size()));
    if (empresas.size() == 1) {
        selo.Adicionar("tpinscempresa", lr::Empresa().Ler(empresas.first(), "tipoInscricao"));
        selo.Adicionar("inscempresa", QString::number(lr::Empresa().Ler(empresas.first(), "inscricao").toLongLong()));
    }
    return selo;
}

} // namespace

TResultadoSalvarArquivo SalvarArquivoNovamente(const QString& identificador, const QString& pasta,
                                               const QString& nomeEnvelope, const QString& biblioteca) {
    TResultadoSalvarArquivo r;
    TDBUtils* bd = DBUtils();
    TTransacaoPropria transacao(bd);
    QString envelope, anterior;
    auto devolver = [&] {
        if (anterior.isEmpty()) return;
        QFile::remove(envelope);
        QFile::rename(anterior, envelope);
        anterior.clear();
    };
    try {
        TProtocolo p;
        QStringList linhas;
        {
            auto ds = p.Linhas(identificador);
            for (ds->First(); !ds->Eof(); ds->Next()) linhas << ds->Fields(0).AsString();
        }
        // Only a whole stored file is sealed again.
        if (linhas.isEmpty() || !p.ConferirLinhas(identificador)) {
            r.codigo = QStringLiteral("0306");
            return r;
        }
        transacao.Iniciar();
        p.Identificador = identificador;
        if (!p.Carregar()) {
            transacao.Desfazer();
            r.codigo = QStringLiteral("0306");
            return r;
        }
        const QString destino = QDir(pasta).absolutePath();
        const QString nome = nomeEnvelope.trimmed().isEmpty() ? QString::fromLatin1(NOME_ENVELOPE_RESCISORIO)
                                                              : nomeEnvelope.trimmed();
        const QString alvo = QDir(destino).filePath(nome);
        // An envelope already there (the one registered, say) is put aside
        // and comes back when the new one cannot be made.
        if (QFile::exists(alvo)) {
            anterior = alvo + QStringLiteral(".anterior");
            QFile::remove(anterior);
            if (!QFile::rename(alvo, anterior)) {
                anterior.clear();
                transacao.Desfazer();
                r.codigo = QStringLiteral("0491");
                return r;
            }
        }
        envelope = alvo;
        QString codigo;
        if (!SelarArquivoRescisorio(linhas, identificador, SeloDoArquivo(linhas, identificador), destino, nome,
                                    biblioteca, codigo)) {
            transacao.Desfazer();
            devolver();
            r.codigo = codigo.isEmpty() ? QStringLiteral("0489") : codigo;
            return r;
        }
        p.NomeArquivo = QDir::toNativeSeparators(envelope);
        if (!p.Alterar()) throw EBancoDados(QStringLiteral("Falha ao gravar o nome do arquivo."));
        transacao.Confirmar();
        if (!anterior.isEmpty()) QFile::remove(anterior);
        r.ok = true;
        r.envelope = envelope;
        return r;
    } catch (const EBancoDados&) {
        transacao.Desfazer();
        if (!envelope.isEmpty()) QFile::remove(envelope);
        devolver();
        r.codigo = QStringLiteral("0144");
        return r;
    }
}
