#pragma once
// Demonstration edition of the index tables (business days, termination-guide
// indices, simplified indices, pro-rata indices).
//
// These are NOT the operator's figures: they are made up, deterministically, so
// that a freshly created database can open a movement and compute terminations
// (demonstrations, tests, development). The operator's real edition replaces
// the whole content of the four tables through the index import.
//
// Shape of an edition for the edition month M (first day E):
// - SVADBT15_DIA_UTIL: every weekday that is not a national bank holiday, from
//   01/01/1967 to 31/12 of the sixth year after M.
// - SVADBT18_INDICE_PRORATA: edital E, one row per business day of the payment
//   window (the 10th of M to the 9th of the following month), in date order.
// - SVADBT17_INDICE_SIMPLIFICADO: edital E, one row per competence from 01/1967
//   to M.
// - SVADBT16_INDICE_GUIA_RESCISORIA: edital E, one row per business-day due date
//   from ten years before E up to each business day of the window, for every
//   business day of the window as collection date.
//
// Magnitudes follow how the termination calculation uses them: guide and
// pro-rata coefficients are "amount owed per unit of remuneration" at the
// deposit rate (about 0.08 for monthly lines, 0.4 or 0.5 for the termination
// fine), always covering deposit + JAM with a late fine on top, so that no late
// line comes out negative; simplified factors are slightly above 1 and grow
// with the delay; JAM coefficients grow with the delay and, for competences
// before the real (07/1994), are divided by the currency conversions that the
// balance complements apply to the deposit.
#include <QDate>

class TDBUtils;

// Easter Sunday of a year (Gregorian calendar).
QDate DomingoDePascoa(int ano);

// National bank holiday: 01/01, Carnival Monday and Tuesday, Good Friday, 21/04,
// 01/05, Corpus Christi, 07/09, 12/10 (from 1980), 02/11, 15/11, 20/11 (from
// 2024) and 25/12.
bool EhFeriadoBancario(const QDate& data);

// A weekday that is not a national bank holiday.
bool EhDiaUtilDemonstracao(const QDate& data);

// The dates of the demonstration edition of a month (any day of it).
struct TJanelaEdicao {
    QDate Edital;             // first day of the edition month
    QDate Inicio;             // 10th of the edition month
    QDate Fim;                // 9th of the following month
    QDate PrimeiroVencimento; // earliest due date of the termination-guide rows
    QDate FimDiasUteis;       // last day of the business-day calendar
};
TJanelaEdicao JanelaEdicaoDemonstracao(const QDate& mesEdicao);

// Replaces the content of SVADBT15..SVADBT18 with the demonstration edition of
// the month of mesEdicao. Runs in one transaction of the session: its own
// (committed at the end, rolled back on failure) or the caller's when one is
// open. Raises the session's error when a statement fails.
void GerarEdicaoDemonstracao(TDBUtils& bd, const QDate& mesEdicao);
