/*
 * Builds the SQL condition that addresses one bond by all five key columns, reads such a key back
 * from a result row, and sorts dates into empty, invalid, before-1900 and valid for the checks.
 * AnoMes turns a date into a yyyymm number.
 */
#include "registry/unTChaveVinculo.h"

#include "store/unTDataSet.h"
#include "store/unTUtilitarios.h"

QString TChaveVinculo::Condicao(const QString& alias) const {
    // With alias "VINC" each column is written "VINC.NU_PIS"; with no alias the bare name is used,
    // so one key serves both joined and single-table statements.
    const QString p = alias.isEmpty() ? QString() : alias + ".";
    // Numbers are written bare (a zero key must not turn into NULL).
    return p + "NU_TIPO_INSO_EMPRA = " + QString::number(tipoInscricao) + " AND " + p +
           "NU_INSCRICAO = " + QString::number(inscricao) + " AND " + p + "NU_PIS = " + QString::number(pis) +
           " AND " + p + "NU_CATEGORIA = " + QString::number(categoria) + " AND " + p +
           "DT_ADMISSAO_VINCULO = " + TUtilitarios::SqlData(admissao);
}

TChaveVinculo TChaveVinculo::Ler(const TDataSet& ds) {
    return {ds.FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger(),
            ds.FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64(), ds.FieldByName(QStringLiteral("NU_PIS")).AsInt64(),
            ds.FieldByName(QStringLiteral("NU_CATEGORIA")).AsInteger(),
            ds.FieldByName(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime()};
}

bool TChaveVinculo::Completa() const {
    // Any zero column, or an empty, invalid or before-1900 admission date, makes the key
    // incomplete.
    return tipoInscricao > 0 && inscricao > 0 && pis > 0 && categoria > 0 && ClasseData(admissao) == cdValida;
}

TClasseData ClasseData(TDateTime data) {
    if (data == DataVazia) return cdVazia;
    if (data == DataInvalida) return cdInvalida;
    const QDate d = DataParaQDate(data);
    if (!d.isValid()) return cdInvalida;
    if (d.year() < 1900 || d == QDate(1900, 1, 1)) return cdAntes1900;
    return cdValida;
}

TDateTime Dia(int ano, int mes, int dia) { return QDateParaData(QDate(ano, mes, dia)); }

int AnoMes(TDateTime data) {
    const QDate d = DataParaQDate(data);
    // 2024-03-15 gives 202403, so yyyymm values compare in calendar order.
    return d.isValid() ? d.year() * 100 + d.month() : 0;
}
