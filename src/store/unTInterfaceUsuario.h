#pragma once
// What the core asks of a user: messages, yes/no questions and the system
// message box. The windowed program answers with dialogs; tolv-cli writes to
// the terminal; tests script the answers.
#include <QString>
#include <initializer_list>

// Message kinds and the results of the dialog buttons.
enum TTipoMensagem { mtAviso = 0, mtErro = 1, mtInformacao = 2, mtConfirmacao = 3 };

// Buttons by index; a button set is a bit set over these indices.
enum TBotao {
    bSim = 0, bNao = 1, bOK = 2, bCancelar = 3, bAbortar = 4, bRepetir = 5, bIgnorar = 6,
    bTodos = 7, bNaoParaTodos = 8, bSimParaTodos = 9, bAjuda = 10
};
inline constexpr int ConjuntoBotoes(std::initializer_list<int> indices) {
    int r = 0;
    for (int i : indices) r |= (1 << i);
    return r;
}
inline constexpr int BOTOES_SIM_NAO = (1 << bSim) | (1 << bNao);
inline constexpr int BOTOES_OK = (1 << bOK);

// Result of each button (0 when none applies).
inline constexpr int ResultadoBotao(int indice) {
    constexpr int r[] = {6, 7, 1, 2, 3, 4, 5, 8, 9, 10, 0};
    return (indice >= 0 && indice <= 10) ? r[indice] : 0;
}
inline constexpr int mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
                     mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

class IInterfaceUsuario {
public:
    virtual ~IInterfaceUsuario() = default;
    // The message dialog: modal, kind's icon and title, the buttons of the set in
    // index order, the default one focused. Returns the pressed button's result.
    virtual int Dialogo(TTipoMensagem tipo, const QString& titulo, const QString& texto, int botoes,
                        int botaoPadrao, int contextoAjuda) = 0;
    // The message dialog with a detail the user may unfold (the engine's own
    // text of a database failure). By default the detail follows the text.
    virtual int DialogoDetalhe(TTipoMensagem tipo, const QString& titulo, const QString& texto,
                               const QString& detalhe, int botoes, int botaoPadrao, int contextoAjuda) {
        return Dialogo(tipo, titulo, detalhe.isEmpty() ? texto : texto + QStringLiteral("\n\n") + detalhe, botoes,
                       botaoPadrao, contextoAjuda);
    }
    // A system message box without owner (start-up failures, error handler).
    virtual void CaixaMensagem(const QString& texto, const QString& legenda, TTipoMensagem tipo) = 0;
    // Component names of the active window and of its focused control (empty when none).
    virtual QString JanelaAtiva() { return QString(); }
    virtual QString ControleAtivo() { return QString(); }
    // Caption of the active window (written in the SQL log).
    virtual QString LegendaJanelaAtiva() { return QString(); }
};

// The interface in use; without one set, a terminal implementation that writes
// to standard error and answers with the default button.
IInterfaceUsuario* InterfaceUsuario();
void DefinirInterfaceUsuario(IInterfaceUsuario* iu);
// The interface set by DefinirInterfaceUsuario, or null.
IInterfaceUsuario* InterfaceUsuarioDefinida();

inline const char* const TITULO_APLICACAO = "TOLV Eletrônica";
