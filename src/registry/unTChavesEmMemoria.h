#pragma once
// For the length of a payroll's checks the registry does not change: the
// registry keys those checks look up (the admissions stored for each PIS, the
// latest complement competence of each bond) are read once, with one query
// each, and the bond checks answer from memory while the object lives on the
// calling thread.
#include "registry/unTChaveVinculo.h"

#include <QHash>

class TDBUtils;

class TChavesRegistroEmMemoria {
public:
    explicit TChavesRegistroEmMemoria(TDBUtils* sessao);
    ~TChavesRegistroEmMemoria();
    TChavesRegistroEmMemoria(const TChavesRegistroEmMemoria&) = delete;
    TChavesRegistroEmMemoria& operator=(const TChavesRegistroEmMemoria&) = delete;

    // The keys in force on the calling thread; null when none.
    static const TChavesRegistroEmMemoria* Ativas();
    // Whether a stored bond of the PIS was admitted before the day (DiaDe).
    bool AdmissaoAntes(qint64 pis, qint64 dia) const;
    // The latest competence (yyyymm) of the stored complements of the bond; 0 when none.
    int MaiorCompetencia(const TChaveVinculo& chave) const;

private:
    QHash<qint64, qint64> FMenorAdmissao;
    QHash<QString, int> FMaiorCompetencia;
    const TChavesRegistroEmMemoria* FAnterior;
};
