/*
 * Converts TDateTime day counts to QDate for month and day arithmetic, returning the empty date or
 * 0 when the input is unset. TDiaUtil reads SVADBT15_DIA_UTIL into a sorted, deduplicated vector
 * of day numbers and finds nearby business days by binary search. One instance is shared and
 * reference-counted under a mutex. AjustarDiaUtil, VencimentoMensal and EditalDoPagamento are
 * built on these helpers and that shared instance.
 */
#include "calc/unTDiaUtil.h"

#include "store/unTDBUtils.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <memory>

namespace DatasCalculo {

TDateTime Data(int ano, int mes, int dia) { return QDateParaData(QDate(ano, mes, dia)); }

// Empty or invalid dates map to a null QDate. Every caller checks isValid, so these inputs yield
// DataVazia or 0.
static QDate Q(TDateTime d) {
    if (d == DataVazia || d == DataInvalida) return QDate();
    return DataBase().addDays(DiasDaData(d));
}

TDateTime PrimeiroDiaDoMes(TDateTime d) {
    const QDate q = Q(d);
    return q.isValid() ? QDateParaData(QDate(q.year(), q.month(), 1)) : DataVazia;
}

TDateTime PrimeiroDiaMesesDepois(TDateTime d, int meses) {
    const QDate q = Q(d);
    return q.isValid() ? QDateParaData(QDate(q.year(), q.month(), 1).addMonths(meses)) : DataVazia;
}

TDateTime SomarMeses(TDateTime d, int meses) {
    const QDate q = Q(d);
    return q.isValid() ? QDateParaData(q.addMonths(meses)) : DataVazia;
}

TDateTime DiaDoMes(TDateTime d, int dia) {
    const QDate q = Q(d);
    return q.isValid() ? QDateParaData(QDate(q.year(), q.month(), dia)) : DataVazia;
}

int Ano(TDateTime d) { const QDate q = Q(d); return q.isValid() ? q.year() : 0; }
int Mes(TDateTime d) { const QDate q = Q(d); return q.isValid() ? q.month() : 0; }
int Dia(TDateTime d) { const QDate q = Q(d); return q.isValid() ? q.day() : 0; }

bool MesmoMes(TDateTime a, TDateTime b) {
    const QDate qa = Q(a), qb = Q(b);
    // An unset date is never in the same month as anything, including another unset date.
    return qa.isValid() && qb.isValid() && qa.year() == qb.year() && qa.month() == qb.month();
}

QString Literal(TDateTime d) {
    if (!Presente(d)) return QStringLiteral("NULL");
    return '\'' + Q(d).toString(QStringLiteral("yyyy-MM-dd")) + '\'';
}

QVariant Parametro(TDateTime d) {
    if (!Presente(d)) return QVariant();
    return Q(d);
}

QString Texto(TDateTime d) {
    if (!Presente(d)) return QString();
    return Q(d).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace DatasCalculo

// ------------------------------------------------------------------ TDiaUtil

const char* const TDiaUtil::SQL_CALENDARIO = "SELECT DT_UTIL AS DATA FROM SVADBT15_DIA_UTIL ";

TDiaUtil::TDiaUtil(bool carregar) {
    DefinirSQL();
    if (carregar) Carregar();
}

void TDiaUtil::DefinirSQL() {
    FSelect = QStringLiteral("SELECT DT_UTIL AS DATA");
    FFrom = QStringLiteral("FROM SVADBT15_DIA_UTIL");
}

// Null dates are skipped. The cursor is rewound so that dataset readers start at the top. Sorting
// and unique keep the vector valid for binary_search.
void TDiaUtil::Carregar() {
    FDias.clear();
    ConsultarSQL(QString::fromLatin1(SQL_CALENDARIO));
    TDataSet& ds = DataSet();
    FDias.reserve(ds.RecordCount());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const auto campo = ds.FieldByName("DATA");
        if (!campo.IsNull()) FDias.push_back(DiasDaData(campo.AsDateTime()));
    }
    ds.First();
    std::sort(FDias.begin(), FDias.end());
    FDias.erase(std::unique(FDias.begin(), FDias.end()), FDias.end());
}

void TDiaUtil::Definir(const std::vector<TDateTime>& datas) {
    FDias.clear();
    for (TDateTime d : datas)
        if (d != DataVazia && d != DataInvalida) FDias.push_back(DiasDaData(d));
    std::sort(FDias.begin(), FDias.end());
    FDias.erase(std::unique(FDias.begin(), FDias.end()), FDias.end());
}

bool TDiaUtil::Contem(TDateTime data) const {
    if (data == DataVazia || data == DataInvalida) return false;
    return std::binary_search(FDias.begin(), FDias.end(), DiasDaData(data));
}

// Probes d, d-1, and so on down to d-7: eight lookups. For example, a Saturday whose Friday is
// listed returns that Friday at i=1.
TDateTime TDiaUtil::DiaUtilAnterior(TDateTime data) const {
    if (data == DataVazia || data == DataInvalida) return DataVazia;
    const qint64 d = DiasDaData(data);
    for (int i = 0; i <= 7; ++i)
        if (std::binary_search(FDias.begin(), FDias.end(), d - i)) return static_cast<TDateTime>(d - i);
    return DataVazia;
}

TDateTime TDiaUtil::DiaUtilPosterior(TDateTime data) const {
    if (data == DataVazia || data == DataInvalida) return DataVazia;
    const qint64 d = DiasDaData(data);
    for (int i = 0; i <= 7; ++i)
        if (std::binary_search(FDias.begin(), FDias.end(), d + i)) return static_cast<TDateTime>(d + i);
    return DataVazia;
}

// ------------------------------------------------------------ shared calendar

namespace {
QMutex& TravaCalendario() {
    static QMutex m;
    return m;
}
// Both variables are read and written only under TravaCalendario. GUsos counts unreleased
// acquisitions.
std::unique_ptr<TDiaUtil> GCalendario;
int GUsos = 0;
} // namespace

// The first caller loads the calendar from the database while holding the lock, so concurrent
// callers wait for it.
TDiaUtil* AdquirirDiaUtil() {
    QMutexLocker trava(&TravaCalendario());
    if (!GCalendario) GCalendario = std::make_unique<TDiaUtil>(true);
    ++GUsos;
    return GCalendario.get();
}

// A release when the count is already 0 is ignored. At 0 the calendar is destroyed, so no pointer
// may be used after its matching release.
void LiberarDiaUtil() {
    QMutexLocker trava(&TravaCalendario());
    if (GUsos > 0 && --GUsos == 0) GCalendario.reset();
}

// Does not change the count, so the pointer is only good while some acquisition is held.
TDiaUtil* DiaUtilAtual() {
    QMutexLocker trava(&TravaCalendario());
    return GCalendario.get();
}

TDateTime AjustarDiaUtil(bool avancar, TDateTime data) {
    // The guard loads the calendar for this call alone if nobody holds it, and frees it on return.
    TUsoDiaUtil calendario;
    const TDateTime r = avancar ? calendario->DiaUtilPosterior(data) : calendario->DiaUtilAnterior(data);
    return r == DataVazia ? data : r;
}

// For example, a competence of 15/03 gives 01/04, then 07/04. If 07/04 is a Sunday and 05/04 is
// listed, the result is 05/04.
TDateTime VencimentoMensal(TDateTime competencia) {
    using namespace DatasCalculo;
    const TDateTime seguinte = PrimeiroDiaMesesDepois(competencia, 1);
    if (seguinte == DataVazia) return DataVazia;
    return AjustarDiaUtil(false, DiaDoMes(seguinte, 7));
}

// For example, 09/05 gives 01/04 and 10/05 gives 01/05.
TDateTime EditalDoPagamento(TDateTime pagamento) {
    using namespace DatasCalculo;
    if (pagamento == DataVazia || pagamento == DataInvalida) return DataVazia;
    return Dia(pagamento) >= 10 ? PrimeiroDiaDoMes(pagamento) : PrimeiroDiaMesesDepois(pagamento, -1);
}
