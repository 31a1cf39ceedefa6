#pragma once
// A unit of work in the caller's transaction when one is open, else in one of
// its own. Iniciar, Confirmar and Desfazer act only on its own transaction. An
// own transaction that was started and neither confirmed nor undone is rolled
// back when the guard goes out of scope, whatever ends the unit of work (a
// return, a failure, a cancel unwinding): no path leaves it open. Desfazer and
// the destructor never raise (the failure being handled is what counts).
//
//     TTransacaoPropria transacao(DBUtils());
//     transacao.Iniciar();
//     ... work; any return or exception from here rolls back ...
//     transacao.Confirmar();
#include "store/unTDBUtils.h"

class TTransacaoPropria {
public:
    explicit TTransacaoPropria(TDBUtils* bd) : FBd(bd), FPropria(!bd->EmTransacao()) {}
    ~TTransacaoPropria() {
        if (!FAberta) return;
        try {
            // Also when another thread's rollback (a cancel) already ended it:
            // the rollback clears the cancel it left for this thread.
            FBd->Rollback();
        } catch (...) {
        }
    }
    TTransacaoPropria(const TTransacaoPropria&) = delete;
    TTransacaoPropria& operator=(const TTransacaoPropria&) = delete;

    // True when the unit of work runs in a transaction of its own.
    bool Propria() const { return FPropria; }

    void Iniciar() {
        if (!FPropria) return;
        FBd->IniciarTransacao();
        FAberta = true;
    }
    // Commits the own transaction. Called after a routine of the unit of work
    // already committed it, it only tells the guard there is nothing to undo.
    void Confirmar() {
        if (!FPropria) return;
        FAberta = false;
        if (FBd->EmTransacao()) FBd->Commit();
    }
    void Desfazer() {
        FAberta = false;
        try {
            if (FPropria && FBd->EmTransacao()) FBd->Rollback();
        } catch (...) {
        }
    }

    // Rolls back whatever transaction the session has open, never raising: for
    // the places that end a job after an error or a signal.
    static void DesfazerAberta(TDBUtils& bd) noexcept {
        try {
            if (bd.EmTransacao()) bd.Rollback();
        } catch (...) {
        }
    }

private:
    TDBUtils* FBd;
    bool FPropria;
    bool FAberta = false;
};
