#pragma once
// The windowed answer to the core's questions: modal message dialogs.
#include "store/unTInterfaceUsuario.h"

class TInterfaceDialogos : public IInterfaceUsuario {
public:
    int Dialogo(TTipoMensagem tipo, const QString& titulo, const QString& texto, int botoes, int botaoPadrao,
                int contextoAjuda) override;
    // The detail goes under the dialog's "Show Details..." part.
    int DialogoDetalhe(TTipoMensagem tipo, const QString& titulo, const QString& texto, const QString& detalhe,
                       int botoes, int botaoPadrao, int contextoAjuda) override;
    void CaixaMensagem(const QString& texto, const QString& legenda, TTipoMensagem tipo) override;
    QString JanelaAtiva() override;
    QString ControleAtivo() override;
    QString LegendaJanelaAtiva() override;

private:
    QString FDetalhe; // of the dialog being shown by DialogoDetalhe
};
