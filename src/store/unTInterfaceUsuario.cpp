/*
 * Supplies the process-wide user interface: a pointer held atomically, which
 * DefinirInterfaceUsuario sets, and a terminal fallback that prints to standard error and answers
 * dialogs without asking.
 */
#include "store/unTInterfaceUsuario.h"

#include <QTextStream>
#include <atomic>

namespace {

class TInterfaceTerminal : public IInterfaceUsuario {
public:
    int Dialogo(TTipoMensagem, const QString& titulo, const QString& texto, int botoes, int botaoPadrao,
                int) override {
        QTextStream(stderr) << titulo << ": " << texto << "\n";
        // The default button wins when it is in the set. Example: BOTOES_SIM_NAO (3) with default
        // bNao: 3 & 2 is set, so the result is mrNo (7). Otherwise the lowest index up to
        // bSimParaTodos is used.
        if (botoes & (1 << botaoPadrao)) return ResultadoBotao(botaoPadrao);
        for (int i = 0; i <= bSimParaTodos; ++i)
            if (botoes & (1 << i)) return ResultadoBotao(i);
        // An empty set, or one holding only bAjuda, gives mrOk.
        return mrOk;
    }
    void CaixaMensagem(const QString& texto, const QString& legenda, TTipoMensagem) override {
        QTextStream(stderr) << legenda << ": " << texto << "\n";
    }
};

TInterfaceTerminal gTerminal;
std::atomic<IInterfaceUsuario*> gInterface{nullptr};

} // namespace

IInterfaceUsuario* InterfaceUsuario() {
    IInterfaceUsuario* iu = gInterface.load();
    return iu ? iu : &gTerminal;
}

void DefinirInterfaceUsuario(IInterfaceUsuario* iu) { gInterface.store(iu); }

IInterfaceUsuario* InterfaceUsuarioDefinida() { return gInterface.load(); }
