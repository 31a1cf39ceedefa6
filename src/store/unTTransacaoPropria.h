#pragma once
// A unit of work in the caller's transaction when one is open, else in one of
// its own: Iniciar, Confirmar and Desfazer act only on its own transaction, and
// Desfazer never raises (the failure being handled is what counts).
#include "store/unTDBUtils.h"

class TTransacaoPropria {
public:
    explicit TTransacaoPropria(TDBUtils* bd) : FBd(bd), FPropria(!bd->EmTransacao()) {}
    void Iniciar() {
        if (FPropria) FBd->IniciarTransacao();
    }
    void Confirmar() {
        if (FPropria) FBd->Commit();
    }
    void Desfazer() {
        try {
            if (FPropria && FBd->EmTransacao()) FBd->Rollback();
        } catch (...) {
        }
    }

private:
    TDBUtils* FBd;
    bool FPropria;
};
