/*
 * Reads, checks and writes the responsible party kept in SVADBG02_EMPRESA, and keeps the open
 * movement row of SVADBG01_ABERTURA_RECOLHIMENTO pointing at its key. Loading takes the 'R' row
 * before an 'A' row. Saving compares the responsible row now stored with the edited key, then
 * either inserts a new 'R' row or promotes the company already under that key, and afterwards
 * rewrites every field. ExecutarIncluir holds the one INSERT shared by IncluirResponsavel and the
 * save path. Failures are reported through FCodigoMensagem, except in GravarResponsavel, which
 * answers false without a code.
 */
#include "registry/unTResponsavel.h"

#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

// Turns typed digits (postal code, area code, telephone) into a SQL number. Blank text or any
// non-digit gives Null, so "61-9" is stored as Null. A digit string too long for 64 bits fails
// toLongLong and is written as 0.
QString SqlNumeroTexto(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || !TUtilitarios::SoDigitos(t)) return QStringLiteral("Null");
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return TUtilitarios::SqlInteiro64(ok ? n : 0);
}

} // namespace

TResponsavel::TResponsavel() { DefinirSQL(); }

bool TResponsavel::CarregarResponsavel() {
    FCodigoMensagem.clear();
    // 'R' sorts after 'A': the responsible-only row comes first when both exist.
    if (!ConsultarSemFalha(QStringLiteral("WHERE EMP.IC_ESTADO_EMPRESA IN ('R', 'A') "
                                          "ORDER BY EMP.IC_ESTADO_EMPRESA DESC")))
        return false;
    // An empty result is not an error: it means no responsible party is registered yet, and
    // FCodigoMensagem stays empty.
    return !DataSet().IsEmpty();
}

// Runs on the upper-cased but untrimmed text, so a leading blank is still seen. The letter checks
// then use the trimmed text, so trailing blanks pass. Examples: "ana maria " passes; "AAA" is 0097
// (one repeated character) before the run check is reached; "ANNNA" is 0177.
bool TResponsavel::RegraContato(const QString& contato, QString* codigo) {
    const QString valor = contato.toUpper();
    const QString aparado = valor.trimmed();
    bool ok = !valor.isEmpty() && !valor.at(0).isSpace() && !aparado.contains(QStringLiteral("  "));
    if (ok) {
        for (QChar c : aparado)
            if (c != QLatin1Char(' ') && (c < QLatin1Char('A') || c > QLatin1Char('Z'))) ok = false;
    }
    // One character over the whole name is no name.
    if (ok && aparado.count(aparado.at(0)) == aparado.size()) ok = false;
    if (!ok) {
        if (codigo) *codigo = QStringLiteral("0097");
        return false;
    }
    // Reached only after the 0097 checks pass, so two blanks together never get here and a run of
    // three can only be letters.
    for (int i = 2; i < aparado.size(); ++i) {
        if (aparado.at(i) == aparado.at(i - 1) && aparado.at(i) == aparado.at(i - 2)) {
            if (codigo) *codigo = QStringLiteral("0177");
            return false;
        }
    }
    return true;
}

bool TResponsavel::ValidarContato() {
    FCodigoMensagem.clear();
    QString codigo;
    // FContato is trimmed even when the rule fails, so the caller sees the trimmed text together
    // with the code.
    const bool ok = RegraContato(FContato, &codigo);
    FContato = FContato.trimmed();
    if (!ok) FCodigoMensagem = codigo;
    return ok;
}

// Writes every address and contact field as a literal, in state 'R'. It catches nothing, so each
// caller decides how a failure is reported.
void TResponsavel::ExecutarIncluir() {
    Sessao()->ExecutarSQL(
        QStringLiteral("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, NO_RAZAO_SOCIAL, "
                       "DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, "
                       "CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES (") +
        QString::number(FTipoInscricao) + QStringLiteral(", ") + TUtilitarios::SqlInteiro64(InscricaoNumero()) +
        QStringLiteral(", ") + TUtilitarios::SqlTexto(Endereco()->UF()) + QStringLiteral(", ") +
        TUtilitarios::SqlTexto(FRazaoSocial.trimmed()) + QStringLiteral(", ") +
        TUtilitarios::SqlTexto(Endereco()->Logradouro().trimmed()) + QStringLiteral(", ") +
        TUtilitarios::SqlTexto(Endereco()->Bairro().trimmed()) + QStringLiteral(", ") +
        SqlNumeroTexto(Endereco()->CEP()) + QStringLiteral(", ") +
        TUtilitarios::SqlTexto(Endereco()->Cidade().trimmed()) + QStringLiteral(", ") + SqlNumeroTexto(FDDD) +
        QStringLiteral(", ") + SqlNumeroTexto(FTelefone) + QStringLiteral(", ") +
        TUtilitarios::SqlTexto(FContato.trimmed()) + QStringLiteral(", ") + TUtilitarios::SqlTexto(FEmail.trimmed()) +
        QStringLiteral(", 'R')"));
}

bool TResponsavel::IncluirResponsavel() {
    FCodigoMensagem.clear();
    try {
        ExecutarIncluir();
    } catch (...) {
        FCodigoMensagem = QStringLiteral("0144");
        throw;
    }
    FEstado = QStringLiteral("R");
    return true;
}

bool TResponsavel::GravarResponsavel() {
    int tipo = 0;
    qint64 numero = 0;
    QString estado;
    try {
        // Descending state order puts an 'R' row ahead of an 'A' row, so the first row is the
        // current responsible party.
        auto ds = Sessao()->AbrirConsulta(
            QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA "
                           "WHERE IC_ESTADO_EMPRESA IN ('R', 'A') ORDER BY IC_ESTADO_EMPRESA DESC"));
        ds->First();
        // With no responsible row, type and number stay 0. The two-argument overload reads that as
        // having no old row to release.
        if (!ds->IsEmpty()) {
            tipo = ds->FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
            numero = ds->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64();
            estado = ds->FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
        }
    } catch (const std::exception&) {
        return false;
    }
    return GravarResponsavel(tipo, numero, estado);
}

bool TResponsavel::GravarResponsavel(int tipoAntigo, qint64 numeroAntigo, const QString& estadoAntigo) {
    // Both parts of the old key must be positive to count as an old row. mesmaChave is true only
    // when the edited key equals that old key.
    const bool temAntigo = tipoAntigo > 0 && numeroAntigo > 0;
    const QString chaveAntiga = CondicaoChave(tipoAntigo, numeroAntigo, QString());
    const QString chaveNova = CondicaoChave(QString());
    const bool mesmaChave = temAntigo && tipoAntigo == FTipoInscricao && numeroAntigo == InscricaoNumero();
    auto seguirMovimento = [&] {
        // The statement has no WHERE, so every row of the movement table is moved to the new key.
        Sessao()->ExecutarSQL(QStringLiteral("UPDATE SVADBG01_ABERTURA_RECOLHIMENTO SET NU_TIPO_INSO_EMPRA = ") +
                               QString::number(FTipoInscricao) + QStringLiteral(", NU_INSCRICAO = ") +
                               QString::number(InscricaoNumero()));
    };
    // The old row leaves the responsible party: deleted when it was only that,
    // a plain company again when it was also one.
    auto largarAntigo = [&] {
        if (!temAntigo) return;
        if (estadoAntigo == QLatin1String("R"))
            Sessao()->ExecutarSQL(QStringLiteral("DELETE FROM SVADBG02_EMPRESA WHERE ") + chaveAntiga +
                                   QStringLiteral(" AND IC_ESTADO_EMPRESA = 'R'"));
        else
            Sessao()->ExecutarSQL(QStringLiteral("UPDATE SVADBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E' WHERE ") +
                                   chaveAntiga + QStringLiteral(" AND IC_ESTADO_EMPRESA = ") +
                                   TUtilitarios::SqlTexto(estadoAntigo));
    };
    try {
        auto ds = Sessao()->AbrirConsulta(
            QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA WHERE ") + chaveNova);
        // No company row holds the new key, so the responsible party gets a fresh 'R' row.
        if (ds->IsEmpty()) {
            // The old row goes first: the table holds one responsible row at
            // any moment (a unique key keeps it so).
            largarAntigo();
            ExecutarIncluir();
            seguirMovimento();
            FEstado = QStringLiteral("R");
            return true;
        }
        ds->First();
        QString estadoNovo = ds->FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
        // The new key belongs to a registered company. That row takes the movement, the old row is
        // released, and a plain company ('E') becomes 'A'. Example: old 'R' row under key X,
        // company Y in 'E': X is deleted, Y turns 'A' and FEstado ends as 'A'.
        if (!mesmaChave) {
            seguirMovimento();
            largarAntigo();
            Sessao()->ExecutarSQL(QStringLiteral("UPDATE SVADBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE ") +
                                   chaveNova + QStringLiteral(" AND IC_ESTADO_EMPRESA = 'E'"));
            // Keeps the local state in step with the UPDATE above, which only touches a row in
            // 'E'.
            if (estadoNovo == QLatin1String("E")) estadoNovo = QStringLiteral("A");
        }
        // Runs on both the same-key and the changed-key paths. It overwrites every address and
        // contact field of the row under the new key; the key columns are set to their own values.
        Sessao()->ExecutarSQL(
            QStringLiteral("UPDATE SVADBG02_EMPRESA SET NU_TIPO_INSO_EMPRA = ") + QString::number(FTipoInscricao) +
            QStringLiteral(", NU_INSCRICAO = ") + QString::number(InscricaoNumero()) + QStringLiteral(", SG_UF = ") +
            TUtilitarios::SqlTexto(Endereco()->UF()) + QStringLiteral(", NO_RAZAO_SOCIAL = ") +
            TUtilitarios::SqlTexto(FRazaoSocial.trimmed()) + QStringLiteral(", DE_LOGRADOURO = ") +
            TUtilitarios::SqlTexto(Endereco()->Logradouro().trimmed()) + QStringLiteral(", NO_BAIRRO = ") +
            TUtilitarios::SqlTexto(Endereco()->Bairro().trimmed()) + QStringLiteral(", NU_CEP = ") +
            SqlNumeroTexto(Endereco()->CEP()) + QStringLiteral(", NO_LOCALIDADE = ") +
            TUtilitarios::SqlTexto(Endereco()->Cidade().trimmed()) + QStringLiteral(", NU_DDD = ") +
            SqlNumeroTexto(FDDD) + QStringLiteral(", NU_TELEFONE = ") + SqlNumeroTexto(FTelefone) +
            QStringLiteral(", NO_CONTATO = ") + TUtilitarios::SqlTexto(FContato.trimmed()) +
            QStringLiteral(", CO_ENDERECO_VIRTUAL_CONTATO = ") + TUtilitarios::SqlTexto(FEmail.trimmed()) +
            QStringLiteral(" WHERE ") + chaveNova);
        FEstado = estadoNovo;
        return true;
    } catch (const std::exception&) {
        // A failure at any step answers false and leaves FEstado as it was.
        return false;
    }
}

bool TResponsavel::GravarDataPagamento() {
    FCodigoMensagem.clear();
    try {
        // The table is treated as holding the single open movement. With no row, one is inserted;
        // otherwise the UPDATE, which has no WHERE, rewrites every row.
        const bool vazia = Contar(QStringLiteral("SELECT COUNT(*) FROM SVADBG01_ABERTURA_RECOLHIMENTO")) == 0;
        const QString data = TUtilitarios::SqlData(FDataPagamento);
        if (vazia)
            Sessao()->ExecutarSQL(
                QStringLiteral("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO(NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                               "DT_PAGAMENTO) VALUES (") +
                QString::number(FTipoInscricao) + QStringLiteral(", ") + QString::number(InscricaoNumero()) +
                QStringLiteral(", ") + data + QStringLiteral(")"));
        else
            Sessao()->ExecutarSQL(QStringLiteral("UPDATE SVADBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = ") + data +
                                   QStringLiteral(", NU_TIPO_INSO_EMPRA = ") + QString::number(FTipoInscricao) +
                                   QStringLiteral(", NU_INSCRICAO = ") + QString::number(InscricaoNumero()));
        return true;
    } catch (const std::exception&) {
        // Unlike IncluirResponsavel, a failure here is reported by the code and false, not raised.
        FCodigoMensagem = QStringLiteral("0144");
        return false;
    }
}
