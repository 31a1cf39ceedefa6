/*
 * Reads and deletes the stored guides through the shared DBUtils() connection. SqlGuias composes
 * the statement for the company-guide list, and CarregarGuias runs it and keeps the rows in
 * FEmpresas, which Empresas() returns. The static queries read individual guides, the guides of a
 * PIS, or the paid guide of a bond straight into their return values; each walks its result with
 * First/Eof/Next and trims text columns. Excluir is the one method here that writes: it deletes
 * both guide tables per bar code, then moves state-3 bonds of the affected companies back to state
 * 2.
 */
#include "guides/unTConsultaGuias.h"

#include "files/out/unTLayoutRescisorio.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QRegularExpression>

// Type 1 pads the number to 14 digits with leading zeros before formatting, so 191 becomes
// "00000000000191" and keeps a CNPJ's full width; any other type is printed as a bare number.
QString TLinhaGuiaEmpresa::InscricaoTexto() const {
    if (TipoInscricao == 1)
        return TUtilitarios::FormatarCNPJ(QStringLiteral("%1").arg(Inscricao, 14, 10, QLatin1Char('0')));
    return QString::number(Inscricao);
}

QString TLinhaGuiaTrabalhador::Chave() const {
    // The three parts are joined with no separator; the date part is always ten characters, so PIS
    // 123 and category 1 give "123", then the ten-character date, then "1".
    return QString::number(PIS) + DataParaQDate(Admissao).toString("yyyy-MM-dd") + QString::number(Categoria);
}

QString TConsultaGuias::SqlGuias(const QString& tipo, const QString& identificador, bool somenteProtocolo) {
    const QString colunas = "SELECT TOT.CO_BARRAS, TOT.NU_TIPO_INSCRICAO_GUIA, TOT.NU_INSCRICAO_GUIA, "
                            "TOT.NO_RAZAO_SOCIAL,        TOT.DT_QUITACAO, TOT.DT_RECOLHIMENTO, "
                            "TOT.VR_TOTAL_RECOLHIDO AS VALOR_TOTAL FROM SVADBG08_GUIA_TOTALIZADORA TOT ";
    QString sql = colunas;
    // The join with the file table, which keeps only guides whose file has a non-empty protocol,
    // applies only to the informative kind or to all kinds, and only with somenteProtocolo set.
    if ((tipo == QLatin1String(GUIAS_INFORMATIVAS) || tipo.isEmpty()) && somenteProtocolo)
        sql += "JOIN SVADBG13_ARQUIVO ARQ ON  TOT.NU_IDENTIFICADOR_ARQUIVO = ARQ.NU_IDENTIFICADOR_ARQUIVO "
               "WHERE ARQ.CO_PROTOCOLO IS NOT NULL AND ARQ.CO_PROTOCOLO <> '' ";
    // With no kind and the protocol flag, the UNION adds every processed guide to the guides of
    // files with a protocol.
    if (tipo.isEmpty()) {
        // Without the protocol-only flag every guide is listed.
        if (somenteProtocolo) sql += "UNION " + colunas + "WHERE TOT.DT_PROCESSAMENTO IS NOT NULL ";
    }
    // A WHERE already in the text, including one in a UNION branch, makes later conditions open
    // with AND. For "Processadas" without the protocol join, the text has no WHERE yet, so the
    // first condition opens with WHERE.
    auto conectivo = [&sql] { return sql.indexOf("WHERE", 1) > 0 ? QStringLiteral(" AND ") : QStringLiteral(" WHERE "); };
    if (tipo == QLatin1String(GUIAS_PROCESSADAS)) sql += conectivo() + "TOT.DT_PROCESSAMENTO IS NOT NULL ";
    else if (tipo == QLatin1String(GUIAS_INFORMATIVAS)) sql += conectivo() + "TOT.DT_PROCESSAMENTO IS NULL ";
    // An identifier made only of spaces adds no filter; otherwise the trimmed value is quoted by
    // SqlTexto.
    if (!identificador.trimmed().isEmpty())
        sql += conectivo() + "TOT.NU_IDENTIFICADOR_ARQUIVO = " + TUtilitarios::SqlTexto(identificador.trimmed()) + " ";
    // ORDER BY 4 sorts by NO_RAZAO_SOCIAL, the fourth selected column.
    sql += "GROUP BY TOT.CO_BARRAS, TOT.NU_TIPO_INSCRICAO_GUIA, TOT.NU_INSCRICAO_GUIA, TOT.NO_RAZAO_SOCIAL, "
           "TOT.DT_QUITACAO, TOT.DT_RECOLHIMENTO, TOT.VR_TOTAL_RECOLHIDO ORDER BY 4";
    return sql;
}

int TConsultaGuias::CarregarGuias(const QString& tipo, const QString& identificador, bool somenteProtocolo) {
    // The previous list is dropped before the query runs, so a new load never appends to an old
    // one.
    FEmpresas.clear();
    auto ds = DBUtils()->AbrirConsulta(SqlGuias(tipo, identificador, somenteProtocolo));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TLinhaGuiaEmpresa l;
        l.CodigoBarras = ds->Fields(0).AsString().trimmed();
        l.TipoInscricao = ds->Fields(1).AsInteger();
        l.Inscricao = ds->Fields(2).AsInt64();
        l.RazaoSocial = ds->Fields(3).AsString().trimmed();
        // A null date keeps DataVazia, the same value a default-built row has, and Status()
        // compares Quitacao against 0.
        l.Quitacao = ds->Fields(4).IsNull() ? DataVazia : ds->Fields(4).AsDateTime();
        l.Recolhimento = ds->Fields(5).IsNull() ? DataVazia : ds->Fields(5).AsDateTime();
        l.Valor = ds->Fields(6).AsFloat();
        FEmpresas << l;
    }
    return static_cast<int>(FEmpresas.size());
}

QList<TLinhaGuiaTrabalhador> TConsultaGuias::CarregarTrabalhadores(const QString& codigoBarras, const QString& ordem) {
    // The order text is concatenated into ORDER BY, so it must match this pattern exactly. The
    // pattern is one of three columns, one space, then ASC or DESC, with case counting.
    // "NO_EMPREGADO desc" or a double space falls back to "NU_PIS_GUIA ASC".
    static const QRegularExpression valida(
        QStringLiteral("^(NU_PIS_GUIA|NO_EMPREGADO|DT_ADMISSAO_GUIA) (ASC|DESC)$"));
    const QString o = valida.match(ordem.trimmed()).hasMatch() ? ordem.trimmed() : QStringLiteral("NU_PIS_GUIA ASC");
    QStringList soma;
    // Each amount is wrapped in COALESCE so that one null amount counts as 0 instead of making the
    // whole SQL sum null.
    for (const QString& c : leiaute_rescisorio::ColunasValores()) soma << "COALESCE(" + c + ", 0)";
    // Grouping by the five bond columns sums every row of one bond under the bar code into a
    // single line.
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT NU_PIS_GUIA, NO_EMPREGADO, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, CO_BARRAS, " + Dinheiro::SqlSoma(soma.join(" + ")) +
        " AS VALOR_TOTAL FROM SVADBG09_GUIA_INDIVIDUAL WHERE   CO_BARRAS=" + TUtilitarios::SqlTexto(codigoBarras) +
        " GROUP BY NU_PIS_GUIA, NO_EMPREGADO, DT_ADMISSAO_GUIA, NU_CATEGORIA_GUIA, CO_BARRAS ORDER BY " + o);
    QList<TLinhaGuiaTrabalhador> r;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TLinhaGuiaTrabalhador l;
        l.PIS = ds->Fields(0).AsInt64();
        l.Nome = ds->Fields(1).AsString().trimmed();
        l.Admissao = ds->Fields(2).AsDateTime();
        l.Categoria = ds->Fields(3).AsInteger();
        l.CodigoBarras = ds->Fields(4).AsString().trimmed();
        l.Valor = ds->Fields(5).AsFloat();
        r << l;
    }
    return r;
}

QStringList TConsultaGuias::GuiasDoPis(qint64 pis, const QString& tipo) {
    QString sql = "SELECT IND.NU_PIS_GUIA, IND.NO_EMPREGADO,   IND.DT_ADMISSAO_GUIA, IND.NU_CATEGORIA_GUIA, "
                  "IND.CO_BARRAS FROM SVADBG08_GUIA_TOTALIZADORA TOT   LEFT JOIN SVADBG09_GUIA_INDIVIDUAL IND   "
                  "ON TOT.CO_BARRAS = IND.CO_BARRAS WHERE IND.NU_PIS_GUIA = " +
                  QString::number(pis);
    // Any other kind, including an empty one, adds no condition and lists guides of every state.
    if (tipo == QLatin1String(GUIAS_PROCESSADAS)) sql += " AND TOT.DT_PROCESSAMENTO IS NOT NULL ";
    else if (tipo == QLatin1String(GUIAS_INFORMATIVAS)) sql += " AND TOT.DT_PROCESSAMENTO IS NULL ";
    else sql += " ";
    sql += "GROUP BY IND.NU_PIS_GUIA, IND.NO_EMPREGADO, IND.DT_ADMISSAO_GUIA, IND.NU_CATEGORIA_GUIA, IND.CO_BARRAS";
    auto ds = DBUtils()->AbrirConsulta(sql);
    QStringList r;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // The grouping gives one row per bond, so a guide with two bonds of the PIS appears twice;
        // only the first occurrence is kept, in result order.
        const QString c = ds->FieldByName("CO_BARRAS").AsString().trimmed();
        if (!r.contains(c)) r << c;
    }
    return r;
}

// The bond is matched by company type and inscription, PIS, category and admission, among guides
// that are both paid and processed. Processing date descending puts the most recent such guide
// first.
QString TConsultaGuias::GuiaPagaDoVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT GUIATOT.CO_BARRAS FROM SVADBG09_GUIA_INDIVIDUAL GUIATRA "
        "  JOIN SVADBG08_GUIA_TOTALIZADORA GUIATOT   ON GUIATRA.CO_BARRAS = GUIATOT.CO_BARRAS "
        "WHERE GUIATOT.NU_TIPO_INSCRICAO_GUIA = " + QString::number(tipo) +
        " AND GUIATOT.NU_INSCRICAO_GUIA = " + QString::number(inscricao) + " AND GUIATRA.NU_PIS_GUIA = " +
        QString::number(pis) + " AND GUIATRA.NU_CATEGORIA_GUIA = " + QString::number(categoria) +
        " AND GUIATRA.DT_ADMISSAO_GUIA = " + TUtilitarios::SqlData(admissao) +
        " AND   GUIATOT.DT_QUITACAO      IS NOT NULL AND   GUIATOT.DT_PROCESSAMENTO IS NOT NULL "
        "ORDER BY GUIATOT.DT_PROCESSAMENTO DESC");
    ds->First();
    // Only the first row is read; an empty result gives an empty string.
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

bool TConsultaGuias::Excluir(const QStringList& codigosBarras, int* vinculosDevolvidos, QString* erro, int* excluidas) {
    TDBUtils* bd = DBUtils();
    // When the caller already holds a transaction, this method neither commits nor rolls back, and
    // leaves that to the caller.
    const bool propria = !bd->EmTransacao();
    if (propria) bd->IniciarTransacao();
    int devolvidos = 0, apagadas = 0;
    try {
        QList<QPair<int, qint64>> empresas;
        // The company of each guide is read before the deletes, because its key is gone once the
        // company row is removed.
        for (const QString& c : codigosBarras) {
            const QString cb = TUtilitarios::SqlTexto(c.trimmed());
            auto ds = bd->AbrirConsulta("SELECT NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA FROM "
                                        "SVADBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = " + cb);
            ds->First();
            if (!ds->Eof()) {
                const QPair<int, qint64> e(ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64());
                // Each company is kept once, so two guides of the same company lead to a single
                // state update.
                if (!empresas.contains(e)) empresas << e;
            }
            // Individual guides go first, then the company guide; apagadas counts only the deleted
            // company rows.
            bd->ExecutarSQL("DELETE FROM SVADBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = " + cb);
            apagadas += bd->ExecutarSQL("DELETE FROM SVADBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = " + cb);
        }
        // A bond whose guide was processed keeps state 3 only while a paid and
        // processed guide of it remains.
        for (const auto& [tipo, inscricao] : empresas)
            devolvidos += bd->ExecutarSQL(
                "UPDATE SVADBG04_VINCULO_EMPREGATICIO V SET V.IC_ESTADO_MOVIMENTO = 2 "
                "WHERE V.NU_TIPO_INSO_EMPRA = " + QString::number(tipo) + " AND V.NU_INSCRICAO = " +
                QString::number(inscricao) + " AND V.IC_ESTADO_MOVIMENTO = 3 AND NOT EXISTS ("
                "SELECT 1 FROM SVADBG09_GUIA_INDIVIDUAL GUIATRA JOIN SVADBG08_GUIA_TOTALIZADORA GUIATOT "
                "ON GUIATRA.CO_BARRAS = GUIATOT.CO_BARRAS "
                "WHERE GUIATOT.NU_TIPO_INSCRICAO_GUIA = V.NU_TIPO_INSO_EMPRA "
                "AND GUIATOT.NU_INSCRICAO_GUIA = V.NU_INSCRICAO AND GUIATRA.NU_PIS_GUIA = V.NU_PIS "
                "AND GUIATRA.NU_CATEGORIA_GUIA = V.NU_CATEGORIA AND GUIATRA.DT_ADMISSAO_GUIA = V.DT_ADMISSAO_VINCULO "
                "AND GUIATOT.DT_QUITACAO IS NOT NULL AND GUIATOT.DT_PROCESSAMENTO IS NOT NULL)");
        // The bond updates above run only after every bar code is deleted, so the NOT EXISTS test
        // no longer sees the deleted guides.
        if (propria) bd->Commit();
    } catch (const std::exception& e) {
        // A failing rollback is swallowed so that the message of the original error is the one
        // that reaches erro.
        try {
            if (propria && bd->EmTransacao()) bd->Rollback();
        } catch (const std::exception&) {
        }
        if (erro) *erro = QString::fromUtf8(e.what());
        // On failure the two counters are left untouched.
        return false;
    }
    if (vinculosDevolvidos) *vinculosDevolvidos = devolvidos;
    if (excluidas) *excluidas = apagadas;
    return true;
}
