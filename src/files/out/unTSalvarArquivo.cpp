/*
 * Seals a registered termination file again from the lines the register keeps.
 * SalvarArquivoNovamente reads and checks the stored lines, opens the transaction and loads the
 * entry. It then seals into a provisional envelope with a stamp that SeloDoArquivo rebuilds from
 * the lines and the database. Finally it stores the final path in the entry, commits, and only
 * after the commit moves the envelope into place. Each failure before the commit rolls back and
 * answers a message code; database errors and cancellation both give 0144.
 */
#include "files/out/unTSalvarArquivo.h"

#include "files/out/unTArqRescisorio.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "files/out/unTEnvelopeProvisorio.h"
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
    // The caller guarantees at least one line; the first one is the header, read through the
    // termination layout.
    const QString& cab = linhas.first();
    const qint64 tipoResp = lr::Cabecalho().Ler(cab, "tipoInscricao").toLongLong();
    const qint64 inscResp = lr::Cabecalho().Ler(cab, "inscricao").toLongLong();
    QString nomeResp = lr::Cabecalho().Ler(cab, "nome").trimmed();
    {
        auto ds = bd->AbrirConsulta(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA WHERE "
                                                   "NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                                        .arg(tipoResp)
                                        .arg(inscResp));
        // When no company row exists for the header's party, the header's own name is kept.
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
        // MIN always returns one row, which is NULL when the file has no guides. In that case the
        // header's ddMMyyyy payment date is used, and an unreadable one leaves the date empty.
        ds->First();
        if (!ds->Eof() && !ds->Fields(0).IsNull()) pagamento = ds->Fields(0).AsDateTime();
    }
    if (pagamento == DataVazia) {
        const QDate d = QDate::fromString(lr::Cabecalho().Ler(cab, "pagamento"), QStringLiteral("ddMMyyyy"));
        if (d.isValid()) pagamento = QDateParaData(d);
    }
    QStringList empresas;
    // Company lines are those starting with record type 10. When there is exactly one, its
    // inscription type and number join the stamp; the number loses its leading zeros through the
    // round trip via toLongLong.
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
        // The lines are read and checked before the transaction starts, so the early return above
        // has nothing to roll back.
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
        // Sealed under a provisional name: an envelope already there (the one
        // registered, say) stays until the entry's new path is committed.
        TEnvelopeProvisorio envelope(QDir(destino).filePath(nome));
        if (!QDir(destino).exists() || !envelope.Preparar()) {
            transacao.Desfazer();
            r.codigo = QStringLiteral("0489");
            return r;
        }
        QString codigo;
        if (!SelarArquivoRescisorio(linhas, identificador, SeloDoArquivo(linhas, identificador), envelope,
                                    biblioteca, codigo)) {
            transacao.Desfazer();
            // A sealing failure that left no code of its own is reported as 0489.
            r.codigo = codigo.isEmpty() ? QStringLiteral("0489") : codigo;
            return r;
        }
        p.NomeArquivo = QDir::toNativeSeparators(envelope.Final());
        // A failed Alterar is thrown as EBancoDados so that it takes the same rollback and 0144
        // path as a database exception.
        if (!p.Alterar()) throw EBancoDados(QStringLiteral("Falha ao gravar o nome do arquivo."));
        transacao.Confirmar();
        r.ok = true;
        r.envelope = envelope.Efetivar() ? envelope.Final() : envelope.Provisorio();
        return r;
    } catch (const EBancoDados&) {
        transacao.Desfazer();
        r.codigo = QStringLiteral("0144");
        return r;
    } catch (const ECancelado&) {
        // SIGINT or SIGTERM before the commit: nothing changed.
        transacao.Desfazer();
        r.codigo = QStringLiteral("0144");
        return r;
    }
}
