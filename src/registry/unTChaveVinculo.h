#pragma once
// The key of an employment bond (company inscription type and number, PIS,
// category, admission date) and the small helpers the registry objects share
// to address a bond in SQL and to classify dates.
#include "store/unTData.h"

#include <QString>

class TDataSet;

struct TChaveVinculo {
    int tipoInscricao = 0;
    qint64 inscricao = 0;
    qint64 pis = 0;
    int categoria = 0;
    TDateTime admissao = DataVazia;

    // "<alias>.NU_TIPO_INSO_EMPRA = 1 AND <alias>.NU_INSCRICAO = ... AND
    // <alias>.DT_ADMISSAO_VINCULO = '2001-02-03'": all five columns, always.
    QString Condicao(const QString& alias = QString()) const;
    // Every column of the key above zero and a valid admission date.
    bool Completa() const;
    // The key of the current row of a result holding the five columns under
    // their own names.
    static TChaveVinculo Ler(const TDataSet& ds);
};

// The classes of a date the checks distinguish.
enum TClasseData { cdVazia, cdValida, cdInvalida, cdAntes1900 };
// Empty date; invalid date (or a value that is no calendar day); a year before
// 1900 or the day 01/01/1900; otherwise valid.
TClasseData ClasseData(TDateTime data);
inline bool DataInformada(TDateTime data) { return ClasseData(data) == cdValida; }
// A calendar day as a date value.
TDateTime Dia(int ano, int mes, int dia);
// yyyymm of a date (0 for a date that is not valid).
int AnoMes(TDateTime data);
// Whole days of a date (the time of day cut off), for comparisons.
inline qint64 DiaDe(TDateTime data) { return DiasDaData(data); }
