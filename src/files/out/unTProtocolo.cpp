/*
 * Keeps the database record of each file entry in the members of TProtocolo: Carregar fills them
 * from the SVADBG13_ARQUIVO row chosen by Identificador, and Incluir and Alterar write them back.
 * The file's text lines (SVADBG14), company rows (SVADBG15) and worker rows (SVADBG16) are added
 * under an identifier the caller passes in, and read back as data sets for the caller to walk.
 * Writes go through Executar or ExecutarPreparado, which turn EBancoDados into false. The data-set
 * queries and TotalizarEmpresas let that exception through. Localizar turns a labelled search text
 * into a list of entry identifiers.
 */
#include "files/out/unTProtocolo.h"

#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {
// Short forms for building SQL text: T, D and V call TUtilitarios, N writes an integer in decimal,
// and Momento calls SqlData with its two extra flags as false and true, the form used for
// DT_GERACAO_ARQUIVO.
QString T(const QString& s) { return TUtilitarios::SqlTexto(s); }
QString D(TDateTime d) { return TUtilitarios::SqlData(d); }
QString V(double v) { return TUtilitarios::SqlValor(v); }
QString N(qint64 n) { return QString::number(n); }
QString Momento(TDateTime d) { return TUtilitarios::SqlData(d, false, true); }
} // namespace

// When given, linhas receives the count that ExecutarSQL returns; on EBancoDados it is left
// untouched. Exceptions of any other type pass through.
bool TProtocolo::Executar(const QString& sql, int* linhas) {
    try {
        const int n = DBUtils()->ExecutarSQL(sql);
        if (linhas) *linhas = n;
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

// Same contract for a statement with ? markers, whose values are bound in order; no row count is
// reported.
bool TProtocolo::ExecutarPreparado(const QString& sql, const QVariantList& valores) {
    try {
        DBUtils()->ExecutarPreparado(sql, valores);
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

// Every statement on this entry is keyed by Identificador as quoted by T, so these methods act on
// whatever Identificador holds at the moment of the call.
QString TProtocolo::Chave() const { return T(Identificador); }

// Resets every member, FLista included, to the state of a default-constructed TProtocolo.
void TProtocolo::Limpar() {
    *this = TProtocolo();
}

// The types go into the IN list as decimal numbers. The inner JOIN leaves out entries whose type
// has no SVADBT12 row. The result is kept in FLista, positioned on its first row.
bool TProtocolo::ListarPorTipos(const QVector<int>& tipos) {
    QStringList l;
    for (int t : tipos) l << N(t);
    try {
        FLista = DBUtils()->AbrirConsulta(
            "SELECT ARQ.*, TIPO.DE_ARQUIVO FROM SVADBG13_ARQUIVO ARQ "
            "JOIN SVADBT12_TIPO_ARQUIVO TIPO ON TIPO.NU_ARQUIVO = ARQ.NU_ARQUIVO "
            "WHERE ARQ.NU_ARQUIVO IN (" + l.join(",") + ") ORDER BY TIPO.DE_ARQUIVO, ARQ.DT_GERACAO_ARQUIVO");
        FLista->First();
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

// LEFT JOIN, so an entry whose type row is missing still loads. When no row matches, the method
// returns false before any member is assigned.
bool TProtocolo::Carregar() {
    try {
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT ARQ.*, TIPO.DE_ARQUIVO FROM SVADBG13_ARQUIVO ARQ "
            "LEFT JOIN SVADBT12_TIPO_ARQUIVO TIPO ON TIPO.NU_ARQUIVO = ARQ.NU_ARQUIVO "
            "WHERE ARQ.NU_IDENTIFICADOR_ARQUIVO = " + Chave());
        if (ds->IsEmpty()) return false;
        ds->First();
        Protocolo = ds->FieldByName("CO_PROTOCOLO").AsString().trimmed();
        DataProtocolo = ds->FieldByName("DT_ENVIO_PROTOCOLO").AsDateTime();
        TipoArquivo = ds->FieldByName("NU_ARQUIVO").AsInteger();
        NomeArquivo = ds->FieldByName("NM_ARQUIVO").AsString();
        DescricaoTipo = ds->FieldByName("DE_ARQUIVO").AsString();
        Valido = ds->FieldByName("IC_ARQUIVO_VALIDO").AsString();
        Atendido = ds->FieldByName("IC_ARQUIVO_ATENDIDO").AsString();
        Geracao = ds->FieldByName("DT_GERACAO_ARQUIVO").AsDateTime();
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

bool TProtocolo::Incluir() {
    try {
        // A type number of zero or less is looked up by DescricaoTipo and stored in TipoArquivo
        // before the insert; if no type matches, the method returns false and nothing is written.
        if (TipoArquivo <= 0) {
            auto ds = DBUtils()->AbrirConsulta("SELECT NU_ARQUIVO FROM SVADBT12_TIPO_ARQUIVO WHERE DE_ARQUIVO = " +
                                               T(DescricaoTipo));
            if (ds->IsEmpty()) return false;
            ds->First();
            TipoArquivo = ds->Fields(0).AsInteger();
        }
    } catch (const EBancoDados&) {
        return false;
    }
    // IC_ARQUIVO_VALIDO and IC_ARQUIVO_ATENDIDO are not part of this insert; Alterar, which
    // RegistrarRetorno calls, is what writes them.
    return Executar("INSERT INTO SVADBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, DT_ENVIO_PROTOCOLO, "
                    "NU_ARQUIVO, NM_ARQUIVO, DT_GERACAO_ARQUIVO) VALUES (" +
                    Chave() + ", " + T(Protocolo) + ", " + D(DataProtocolo) + ", " + N(TipoArquivo) + ", " +
                    T(NomeArquivo) + ", " + Momento(Geracao) + ")");
}

// Every member is written back, the two flags included, so the members must hold the current row
// (for example by calling Carregar first); otherwise the stored values are replaced with what is
// in memory.
bool TProtocolo::Alterar() {
    return Executar("UPDATE SVADBG13_ARQUIVO SET CO_PROTOCOLO = " + T(Protocolo) +
                    ", DT_ENVIO_PROTOCOLO = " + D(DataProtocolo) + ", NM_ARQUIVO = " + T(NomeArquivo) +
                    ", NU_ARQUIVO = " + N(TipoArquivo) + ", DT_GERACAO_ARQUIVO = " + Momento(Geracao) +
                    ", IC_ARQUIVO_VALIDO = " + T(Valido) + ", IC_ARQUIVO_ATENDIDO = " + T(Atendido) +
                    " WHERE NU_IDENTIFICADOR_ARQUIVO = " + Chave());
}

bool TProtocolo::Excluir() {
    // n receives the row count of the last delete only. The dependent tables are cleared first and
    // the entry row last. The first failing delete stops the sequence and returns false, without
    // undoing the deletes before it. The method returns true only if the entry row existed, so a
    // missing entry gives false even when every delete ran.
    int n = 0;
    // The rows that hang on the entry go with it.
    if (!Executar("DELETE FROM SVADBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = " + Chave())) return false;
    if (!Executar("DELETE FROM SVADBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = " + Chave())) return false;
    if (!Executar("DELETE FROM SVADBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = " + Chave())) return false;
    if (!Executar("DELETE FROM SVADBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = " + Chave(), &n)) return false;
    return n > 0;
}

// A null text is sent as an empty string, and the identifier is bound through ParametroTexto.
bool TProtocolo::GravarLinha(const QString& identificador, int linha, const QString& texto) {
    return ExecutarPreparado(
        "INSERT INTO SVADBG14_OCORRENCIA_GUIA (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA, DE_LINHA_ARQUIVO) VALUES (?, ?, ?)",
        {TUtilitarios::ParametroTexto(identificador), linha, texto.isNull() ? QStringLiteral("") : texto});
}

// Returns true only if the entry has lines, the lowest-numbered line starts with 00 and the
// highest-numbered with 90, the header and file-total types of the termination layout. A query
// failure gives false.
bool TProtocolo::ConferirLinhas(const QString& identificador) {
    try {
        // Only the first and the last line are read back, not the whole file.
        const QString onde = " FROM SVADBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = " + T(identificador);
        auto ds = DBUtils()->AbrirConsulta("SELECT FIRST 1 DE_LINHA_ARQUIVO" + onde + " ORDER BY NU_LINHA");
        if (ds->IsEmpty()) return false;
        const QString primeira = ds->Fields(0).AsString();
        ds = DBUtils()->AbrirConsulta("SELECT FIRST 1 DE_LINHA_ARQUIVO" + onde + " ORDER BY NU_LINHA DESC");
        if (ds->IsEmpty()) return false;
        const QString ultima = ds->Fields(0).AsString();
        return primeira.startsWith(QLatin1String("00")) && ultima.startsWith(QLatin1String("90"));
    } catch (const EBancoDados&) {
        return false;
    }
}

// Returns every stored line of the entry, in line-number order.
TDataSetPtr TProtocolo::Linhas(const QString& identificador) {
    return DBUtils()->AbrirConsulta(
        "SELECT DE_LINHA_ARQUIVO FROM SVADBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = " + T(identificador) +
        " ORDER BY NU_LINHA");
}

// NU_ENVIO_EMPRESA is always 1 here. An optional column is added only when it has a value: a blank
// name, a zero total, an empty code or DataVazia leave it out. For example, with only a name
// given, the insert lists five columns and five values.
bool TProtocolo::IncluirEmpresa(const QString& identificador, int tipo, TDateTime pagamento,
                                const QString& linhaDigitavel, double total, const QString& nome,
                                qint64 inscricao) {
    QString colunas = "NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_ENVIO_EMPRESA";
    QString valores = T(identificador) + ", " + N(tipo) + ", " + N(inscricao) + ", 1";
    if (!nome.trimmed().isEmpty()) { colunas += ", NO_RAZAO_SOCIAL"; valores += ", " + T(nome); }
    if (total != 0) { colunas += ", VR_TOTAL_RECOLHIDO"; valores += ", " + V(total); }
    if (!linhaDigitavel.isEmpty()) { colunas += ", CO_BARRAS_ENVIO_EMPRESA"; valores += ", " + T(linhaDigitavel); }
    if (pagamento != DataVazia) { colunas += ", DT_RECOLHIMENTO_ENVIO_EMPRESA"; valores += ", " + D(pagamento); }
    return Executar("INSERT INTO SVADBG15_ENVIO_EMPRESA (" + colunas + ") VALUES (" + valores + ")");
}

// Works like IncluirEmpresa, but the caller chooses NU_ENVIO_EMPRESA, and there is no name or
// total.
bool TProtocolo::IncluirGuiaReenvio(const QString& identificador, int tipo, qint64 inscricao, int envio,
                                    TDateTime pagamento, const QString& linhaDigitavel) {
    QString colunas = "NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_ENVIO_EMPRESA";
    QString valores = T(identificador) + ", " + N(tipo) + ", " + N(inscricao) + ", " + N(envio);
    if (!linhaDigitavel.isEmpty()) { colunas += ", CO_BARRAS_ENVIO_EMPRESA"; valores += ", " + T(linhaDigitavel); }
    if (pagamento != DataVazia) { colunas += ", DT_RECOLHIMENTO_ENVIO_EMPRESA"; valores += ", " + D(pagamento); }
    return Executar("INSERT INTO SVADBG15_ENVIO_EMPRESA (" + colunas + ") VALUES (" + valores + ")");
}

bool TProtocolo::AlterarEmpresa(const QString& identificador, int tipo, TDateTime pagamento,
                                const QString& linhaDigitavel, double total, const QString& nome,
                                qint64 inscricao) {
    // The same presence rules as IncluirEmpresa apply, so this method can change a value but never
    // clear one. With nothing to set it returns true without touching the database. The WHERE
    // clause leaves out NU_ENVIO_EMPRESA, so every send number of that inscription in the entry is
    // updated.
    QStringList sets;
    if (!nome.trimmed().isEmpty()) sets << "NO_RAZAO_SOCIAL = " + T(nome);
    if (total != 0) sets << "VR_TOTAL_RECOLHIDO = " + V(total);
    if (!linhaDigitavel.isEmpty()) sets << "CO_BARRAS_ENVIO_EMPRESA = " + T(linhaDigitavel);
    if (pagamento != DataVazia) sets << "DT_RECOLHIMENTO_ENVIO_EMPRESA = " + D(pagamento);
    if (sets.isEmpty()) return true;
    return Executar("UPDATE SVADBG15_ENVIO_EMPRESA SET " + sets.join(", ") + " WHERE NU_IDENTIFICADOR_ARQUIVO = " +
                    T(identificador) + " AND NU_TIPO_INSCRICAO_ENVIO = " + N(tipo) +
                    " AND NU_INSCRICAO_ENVIO = " + N(inscricao));
}

bool TProtocolo::IncluirTrabalhador(const QString& identificador, int tipo, double total,
                                    const QString& movimentacao, TDateTime dataMovimentacao, const QString& nome,
                                    qint64 pis, qint64 inscricao, int categoria, TDateTime admissao) {
    using U = TUtilitarios;
    // The columns present depend on which values are given: a handful of
    // texts, each prepared once by the session.
    QString colunas = "NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_ENVIO_EMPRESA, "
                      "NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO";
    // The literal 1 for NU_ENVIO_EMPRESA has no marker, so six ? marks match the six base values.
    // Each acrescentar call adds one column, one marker and one value together, which keeps the
    // three lists in step.
    QString marcas = QStringLiteral("?, ?, ?, 1, ?, ?, ?");
    QVariantList valores{U::ParametroTexto(identificador), tipo, inscricao, pis, categoria, U::ParametroData(admissao)};
    auto acrescentar = [&](const char* coluna, const QVariant& valor) {
        colunas += QStringLiteral(", ") + QLatin1String(coluna);
        marcas += QStringLiteral(", ?");
        valores << valor;
    };
    // As in IncluirEmpresa, a blank name, a zero total, a blank movement code or DataVazia leave
    // the column out.
    if (!nome.trimmed().isEmpty()) acrescentar("NO_EMPREGADO", U::ParametroTexto(nome));
    if (total != 0) acrescentar("VR_TOTAL_RECOLHIDO", U::ParametroValor(total));
    if (!movimentacao.trimmed().isEmpty()) acrescentar("CO_MOVIMENTACAO", U::ParametroTexto(movimentacao));
    if (dataMovimentacao != DataVazia) acrescentar("DT_MOVIMENTACAO", U::ParametroData(dataMovimentacao));
    return ExecutarPreparado("INSERT INTO SVADBG16_ENVIO_EMPREGADO (" + colunas + ") VALUES (" + marcas + ")",
                             valores);
}

// Recomputes each company row's total in this entry from the worker rows that share its four key
// columns. For example, workers at 12.34 and 5.66 become 1234 and 566 cents, which sum to 1800 and
// are stored as 18.00. A company with no worker rows gets the SQL SUM of no rows, which is NULL.
// There is no try block, so a database error reaches the caller.
void TProtocolo::TotalizarEmpresas() {
    DBUtils()->ExecutarSQL(
        // Each worker's total taken as its whole cents and added as integers.
        "UPDATE SVADBG15_ENVIO_EMPRESA EMP SET VR_TOTAL_RECOLHIDO = (SELECT "
        "CAST(SUM(CAST(ROUND(TRAB.VR_TOTAL_RECOLHIDO * 100, 0) AS BIGINT)) AS DOUBLE PRECISION) / 100 "
        "FROM SVADBG16_ENVIO_EMPREGADO TRAB WHERE TRAB.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO "
        "AND TRAB.NU_TIPO_INSCRICAO_ENVIO = EMP.NU_TIPO_INSCRICAO_ENVIO "
        "AND TRAB.NU_INSCRICAO_ENVIO = EMP.NU_INSCRICAO_ENVIO AND TRAB.NU_ENVIO_EMPRESA = EMP.NU_ENVIO_EMPRESA) "
        "WHERE EMP.NU_IDENTIFICADOR_ARQUIVO = " + Chave());
}

// Company rows of the entry, ordered by inscription type, inscription and send number.
TDataSetPtr TProtocolo::EmpresasDaEntrada(const QString& identificador) {
    return DBUtils()->AbrirConsulta("SELECT * FROM SVADBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = " +
                                    T(identificador) +
                                    " ORDER BY NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_ENVIO_EMPRESA");
}

// Filters by inscription number only, across every inscription type and send number; DISTINCT
// merges worker rows that are equal in all five selected columns.
TDataSetPtr TProtocolo::TrabalhadoresDaEmpresa(const QString& identificador, qint64 inscricao) {
    return DBUtils()->AbrirConsulta(
        "SELECT DISTINCT NU_PIS_ENVIO, NO_EMPREGADO, DT_ADMISSAO_ENVIO, NU_CATEGORIA_ENVIO, VR_TOTAL_RECOLHIDO "
        "FROM SVADBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = " + T(identificador) +
        " AND NU_INSCRICAO_ENVIO = " + N(inscricao) + " ORDER BY NU_PIS_ENVIO");
}

// Reloads the row first so that Alterar rewrites the stored values and not stale members; the
// method fails if the entry is not found. The given moment replaces Geracao, or the database's
// CURRENT_TIMESTAMP when the moment is DataVazia, so DT_GERACAO_ARQUIVO ends up holding this
// moment.
bool TProtocolo::RegistrarRetorno(bool valido, TDateTime momento) {
    if (!Carregar()) return false;
    Valido = valido ? QStringLiteral("S") : QStringLiteral("N");
    Atendido = QStringLiteral("S");
    if (momento == DataVazia) {
        try {
            auto ds = DBUtils()->AbrirConsulta("SELECT CURRENT_TIMESTAMP AS DATA FROM RDB$DATABASE");
            ds->First();
            momento = QDateTimeParaData(ds->FieldByName("DATA").Valor().toDateTime());
        } catch (const EBancoDados&) {
            return false;
        }
    }
    Geracao = momento;
    return Alterar();
}

// Stamps DT_PROCESSAMENTO on every company row of the entry; an update that touches no rows still
// returns true.
bool TProtocolo::RegistrarProcessamento(TDateTime data) {
    return Executar("UPDATE SVADBG15_ENVIO_EMPRESA SET DT_PROCESSAMENTO = " + D(data) +
                    " WHERE NU_IDENTIFICADOR_ARQUIVO = " + Chave());
}

// The text is a label ending at the first dash, followed by a value: "PIS/PASEP-12345678901" gives
// the label "PIS/PASEP-" and the value "12345678901". On failure the method returns an empty list
// and puts a code in codigo: 0092 for a malformed text, an unknown label or no match, 0348 for a
// bad protocol, and 0144 for a query failure.
QStringList TProtocolo::Localizar(const QString& textoBusca, QString* codigo) {
    auto falhar = [&](const char* c) {
        if (codigo) *codigo = QString::fromLatin1(c);
        return QStringList();
    };
    if (codigo) codigo->clear();
    const int traco = textoBusca.indexOf(u'-');
    // A text with no dash, or with a dash in the first position, has no label.
    if (traco <= 0) return falhar("0092");
    const QString rotulo = textoBusca.left(traco + 1);
    const QString valor = textoBusca.mid(traco + 1);
    QString sql;
    if (rotulo == QLatin1String("PROTOCOLO-")) {
        // Dots are dropped, then the text is trimmed and uppercased. The SQL drops dots from the
        // stored protocol and uppercases it the same way, so dotted and undotted forms match.
        const QString protocolo = TUtilitarios::SemPontos(valor).trimmed().toUpper();
        // The channel's protocol: four groups of eight letters or digits.
        if (protocolo.size() != 32) return falhar("0348");
        for (QChar c : protocolo)
            if (!(c.isDigit() || (c >= u'A' && c <= u'Z'))) return falhar("0348");
        sql = "SELECT ARQ.NU_IDENTIFICADOR_ARQUIVO FROM SVADBG13_ARQUIVO ARQ "
              "WHERE UPPER(REPLACE(ARQ.CO_PROTOCOLO, '.', '')) = " + TUtilitarios::SqlCitado(protocolo);
    } else {
        const QString numero = valor.trimmed();
        // The value must be 1 to 14 ASCII digits, which always fits a qint64. Signs and inner
        // blanks are rejected before the label is checked.
        bool ok = !numero.isEmpty() && numero.size() <= 14;
        for (QChar c : numero) ok = ok && c >= u'0' && c <= u'9';
        if (!ok) return falhar("0092");
        if (rotulo == QLatin1String("INSCRICAO-"))
            sql = "SELECT ARQ.NU_IDENTIFICADOR_ARQUIVO FROM SVADBG13_ARQUIVO ARQ WHERE EXISTS (SELECT 1 FROM "
                  "SVADBG15_ENVIO_EMPRESA E WHERE E.NU_IDENTIFICADOR_ARQUIVO = ARQ.NU_IDENTIFICADOR_ARQUIVO "
                  "AND E.NU_INSCRICAO_ENVIO = " + N(numero.toLongLong()) + ")";
        else if (rotulo == QLatin1String("PIS/PASEP-"))
            sql = "SELECT ARQ.NU_IDENTIFICADOR_ARQUIVO FROM SVADBG13_ARQUIVO ARQ WHERE EXISTS (SELECT 1 FROM "
                  "SVADBG16_ENVIO_EMPREGADO T WHERE T.NU_IDENTIFICADOR_ARQUIVO = ARQ.NU_IDENTIFICADOR_ARQUIVO "
                  "AND T.NU_PIS_ENVIO = " + N(numero.toLongLong()) + ")";
        else
            return falhar("0092");
    }
    QStringList ids;
    try {
        // Oldest entry first, with ties broken by identifier.
        auto ds = DBUtils()->AbrirConsulta(sql + " ORDER BY ARQ.DT_GERACAO_ARQUIVO, ARQ.NU_IDENTIFICADOR_ARQUIVO");
        for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->Fields(0).AsString();
    } catch (const EBancoDados&) {
        return falhar("0144");
    }
    if (ids.isEmpty()) return falhar("0092");
    return ids;
}
