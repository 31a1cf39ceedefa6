#pragma once
// The running sums of the termination file: one block per company (record 80,
// the company guide's amount and bar code) and one for the whole file (record
// 90). Every amount is added in whole cents, each taken with the cut it is
// written with in its own record (42, 40), so a total always equals the
// integer sum of the amounts of its records.
#include "store/unTCentavos.h"

#include <QtGlobal>

struct TBlocoRescisorio {
    int qt[5] = {0, 0, 0, 0, 0}; // records 40, 42, 44, 45, 46
    qint64 deposito = 0, jam = 0, multa = 0, contribuicao = 0, multaContribuicao = 0, remuneracao = 0,
           baseMulta = 0; // cents

    // The five amounts of one calculation line (record 42).
    void SomarLinha(double vDeposito, double vJam, double vMulta, double vContribuicao, double vMultaContribuicao) {
        deposito += Dinheiro::ParaCentavos(vDeposito);
        jam += Dinheiro::ParaCentavos(vJam);
        multa += Dinheiro::ParaCentavos(vMulta);
        contribuicao += Dinheiro::ParaCentavos(vContribuicao);
        multaContribuicao += Dinheiro::ParaCentavos(vMultaContribuicao);
    }
    // The bond's remunerations (record 40: previous month, month of
    // termination, indemnified notice) and its fine base.
    void SomarRemuneracao(double anterior, double rescisao, double aviso) {
        remuneracao += Dinheiro::ParaCentavos(anterior) + Dinheiro::ParaCentavos(rescisao) +
                       Dinheiro::ParaCentavos(aviso);
    }
    void SomarBaseMulta(double base) { baseMulta += Dinheiro::ParaCentavos(base); }

    void Somar(const TBlocoRescisorio& b) {
        for (int i = 0; i < 5; ++i) qt[i] += b.qt[i];
        deposito += b.deposito;
        jam += b.jam;
        multa += b.multa;
        contribuicao += b.contribuicao;
        multaContribuicao += b.multaContribuicao;
        remuneracao += b.remuneracao;
        baseMulta += b.baseMulta;
    }
    // The amount of the company guide, in cents.
    qint64 Total() const { return deposito + jam + multa + contribuicao + multaContribuicao; }
};
