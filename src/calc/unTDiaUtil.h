#pragma once
#include <QVariant>
// The calendar of business days and the due-date rules built on it.
//
// TDiaUtil keeps the whole table SVADBT15_DIA_UTIL in memory (a sorted list of
// whole days) and answers the nearest business day on or before / on or after
// a date, searching at most seven days away. One calendar serves every
// calculation engine alive at the same time: it is loaded when the first one
// is created and freed when the last one is destroyed (AdquirirDiaUtil /
// LiberarDiaUtil, or the guard TUsoDiaUtil).
#include "store/unTData.h"
#include "store/unTNegocio.h"

#include <QString>
#include <vector>

// A business object whose dataset is the whole calendar (field DATA); the
// searches run over a sorted index of it.
class TDiaUtil : public TNegocio {
public:
    // With carregar set the calendar is read from the database at once.
    explicit TDiaUtil(bool carregar = true);
    void DefinirSQL() override;

    // The statement that loads the calendar (kept as the program writes it).
    static const char* const SQL_CALENDARIO;

    void Carregar();
    // Fills the calendar from a list of dates (tests, other sources); the
    // dataset is left as it was.
    void Definir(const std::vector<TDateTime>& datas);

    // The latest business day on or before the date (the date itself, or up to
    // seven days earlier); the empty date when none of those eight days is one.
    TDateTime DiaUtilAnterior(TDateTime data) const;
    // The earliest business day on or after the date (up to seven days later).
    TDateTime DiaUtilPosterior(TDateTime data) const;
    bool Contem(TDateTime data) const;
    int Quantidade() const { return static_cast<int>(FDias.size()); }

private:
    std::vector<qint64> FDias; // sorted whole days
};

// The shared calendar: the first acquisition loads it, the last release frees it.
// Thread-safe; engines nest on one thread and may live on the job worker thread.
TDiaUtil* AdquirirDiaUtil();
void LiberarDiaUtil();
// The calendar while some engine holds it; null otherwise.
TDiaUtil* DiaUtilAtual();

class TUsoDiaUtil {
public:
    TUsoDiaUtil() : FDiaUtil(AdquirirDiaUtil()) {}
    ~TUsoDiaUtil() { LiberarDiaUtil(); }
    TUsoDiaUtil(const TUsoDiaUtil&) = delete;
    TUsoDiaUtil& operator=(const TUsoDiaUtil&) = delete;
    TDiaUtil* operator->() const { return FDiaUtil; }

private:
    TDiaUtil* FDiaUtil;
};

// Moves a date to a business day: forward (avancar) to the earliest one on or
// after it, otherwise back to the latest one on or before it. A date that
// cannot be adjusted within seven days (beyond the end of the calendar, or in a
// longer gap) stays unchanged. Uses the shared calendar; when no engine holds
// it, the calendar is loaded for this call alone.
TDateTime AjustarDiaUtil(bool avancar, TDateTime data);

// The regular due date of the monthly deposit of a competence (any day of the
// month): the 7th of the following month, brought back to a business day.
TDateTime VencimentoMensal(TDateTime competencia);

// The first day of the index edition used for a payment date: its own month
// from the 10th on, the month before up to the 9th.
TDateTime EditalDoPagamento(TDateTime pagamento);

// Whole-day helpers shared by the calculation.
namespace DatasCalculo {
// True when the date is set (after day 0).
inline bool Presente(TDateTime d) { return d > 0; }
TDateTime Data(int ano, int mes, int dia);
TDateTime PrimeiroDiaDoMes(TDateTime d);
// The first day of the month n months away (n may be negative).
TDateTime PrimeiroDiaMesesDepois(TDateTime d, int meses);
// The same day n months away (the day cut to the month's end when needed).
TDateTime SomarMeses(TDateTime d, int meses);
TDateTime DiaDoMes(TDateTime d, int dia); // that day of d's month
int Ano(TDateTime d);
int Mes(TDateTime d);
int Dia(TDateTime d);
bool MesmoMes(TDateTime a, TDateTime b);
// 'yyyy-mm-dd' quoted; NULL for a date not after day 0 (matches no row).
QString Literal(TDateTime d);
// The same date as a statement parameter: a QDate, or NULL where Literal writes NULL.
QVariant Parametro(TDateTime d);
// "dd/mm/yyyy"; empty for a date not after day 0.
QString Texto(TDateTime d);
} // namespace DatasCalculo
