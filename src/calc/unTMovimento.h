#pragma once
// The movement: the payment date of the open movement (its opening row), the
// participation of bonds (movement state 0 -> 1 and back), the checks a bond
// must pass to take part, the checks of the closing up to the generation of
// the termination file, the end of the movement and the withdrawal of a
// closing (state 2 or 3 -> 0 with the stored lines cleared).
//
// Everything here works on the process tree (Arvore()), which keeps the marks
// of the bonds, and on the database; nothing is shown: every refusal leaves a
// message code (with the screen prefix "FE" where the screen shows it) for the
// window or the command line to show.
#include "registry/unTChaveVinculo.h"
#include "registry/unTVinculo.h"
#include "store/unTData.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TNoArvore;
struct TRegistroArvore;

// How a failing bond check is handled.
enum TModoValidacao {
    mvMensagem = 1,        // the caller shows "FE" + the code and stops
    mvInconsistencia = 2   // an inconsistency of file kind 3 is recorded and the run goes on
};

// Callers of the bond check.
inline const char* const CHAMADOR_PARTICIPAR = "PARTICIPAR";
inline const char* const CHAMADOR_PARTICIPAR_RESP = "PARTICIPAR_RESP";
inline const char* const CHAMADOR_PARTICIPAR_EMPRESA = "PARTICIPAR_EMPRESA";
inline const char* const CHAMADOR_SIMULACAO = "SIMULACAO";
inline const char* const CHAMADOR_FECHAMENTO = "FECHAMENTO";

// Which bonds a command reaches: everything (the root), one company or one bond.
struct TEscopoMovimento {
    enum TTipo { Todos = 0, Empresa = 1, Vinculo = 2 } tipo = Todos;
    int tipoInscricao = 0;
    qint64 inscricao = 0;
    TChaveVinculo chave; // bond scope

    static TEscopoMovimento DoNo(const TNoArvore* no);
    // The tree node of the scope (the root for Todos); null when absent.
    TNoArvore* No() const;
};

// The outcome of a participation run.
struct TResultadoParticipacao {
    QString codigo;      // refusal before any bond ("FE0062"), or mode 1: "FE" + the bond's code
    int marcados = 0;    // bonds that changed state
    int falhas = 0;      // bonds that failed the check (mode 2: inconsistencies recorded)
};

class TMovimento {
public:
    // ---------------------------------------------------------- opening
    // Checks the payment date and opens the movement (or changes its date):
    // "0063" invalid date, "FE0062" empty, "0397" inside the payment window but
    // not a business day, "0201" outside the window (Parametro() holds the
    // short window text), an empty code with false for a business day inside
    // the window without a pro-rata row (refused silently), 0144 when the row
    // cannot be written. On success DataPagamento holds the date.
    bool AbrirMovimento(TDateTime data);
    // The check of the date alone (nothing written); same codes.
    bool ValidarDataPagamento(TDateTime data);
    // Deletes the opening row and clears DataPagamento.
    static void EncerrarMovimento();

    // ------------------------------------------------------------ checks
    // Runs the movement checks of a loaded bond. Mode 2 records one
    // inconsistency of file kind 3 per failing check. Every check after a
    // failing one still runs, except after the bond's full validation and the
    // missing payment date. The last failing code goes to the tree's
    // CodigoMensagem and to CodigoMensagem().
    bool ValidarVinculoMovimento(int modo, TVinculo& vinculo, const QString& chamador);

    // ----------------------------------------------------- participation
    // Marks the bonds of the scope that are in state 0 or 1 and pass the
    // check. A single bond is checked in mode 1 (a failure leaves "FE" + code
    // and marks nothing); a company or everything in mode 2.
    TResultadoParticipacao Participar(const TEscopoMovimento& escopo);
    // Unmarks the bonds of the scope in state 1.
    int Desmarcar(const TEscopoMovimento& escopo);
    // Takes one bond out of the movement (state 0) in the database and the tree.
    static void RetirarVinculo(const TChaveVinculo& chave);

    // ------------------------------------------------------------ closing
    // The checks of the closing: "FE0108" with no participating bond; every
    // participating bond checked again in mode 2 ("FECHAMENTO"), a failing
    // bond taken out of the movement at once; "FE0368" when any failed.
    // True when the closing may go on to its confirmations.
    bool ConferirFechamento();
    // Bonds taken out by the last ConferirFechamento.
    const std::vector<TChaveVinculo>& Retirados() const { return FRetirados; }
    // After a successful generation: every participating bond of the tree is
    // closed (state 2, image 23) and its company's mark recomputed.
    static void ConcluirFechamento();

    // ------------------------------------------------------ withdrawal
    // Withdraws the closing of the scope's bonds in state 2 or 3, in one
    // transaction: the stored lines are cleared and the bonds return to state
    // 0; the tree marks follow. Returns the number of bonds withdrawn.
    int RetirarFechamento(const TEscopoMovimento& escopo);

    // ---------------------------------------------------------- results
    const QString& CodigoMensagem() const { return FCodigo; }
    const QString& Parametro() const { return FParametro; }

    // The responsible party written into the inconsistencies (read on first use).
    const TIdentificacaoResponsavel& Responsavel();
    // Records one inconsistency of file kind 3 for the bond.
    void GravarInconsistencia(const QString& codigo, TVinculo& vinculo);

private:
    bool Falhar(const QString& codigo, const QString& parametro = QString());
    // The bond records of the scope in the tree, in list order.
    static std::vector<int> RegistrosDoEscopo(const TEscopoMovimento& escopo);

    QString FCodigo;
    QString FParametro;
    TIdentificacaoResponsavel FResponsavel;
    bool FResponsavelLido = false;
    std::vector<TChaveVinculo> FRetirados;
};

// The chave of a tree record.
TChaveVinculo ChaveDoRegistro(const TRegistroArvore& r);

// ----------------------------------------------------------------------------
// Hand-over from the closing to the generation of the termination file.
//
// Once the closing checks passed and the user confirmed and gave the
// declaration, the closing calls the generation installed here, on the thread
// of the caller, with the main window's commands locked. The generation runs
// over the bonds marked in the tree on DataPagamento. It answers true when the
// file was generated: it has then ended the movement (EncerrarMovimento) and
// put the generated bonds in state 2 in the database; the closing afterwards
// brings the tree along (ConcluirFechamento). False: nothing generated, nothing
// changed (its own inconsistencies and messages are its business).
class IGeracaoRescisorio {
public:
    virtual ~IGeracaoRescisorio() = default;
    virtual bool GerarRescisorio() = 0;
};
// The generation in use; null while none is installed (the closing then says
// that the generation is not available).
IGeracaoRescisorio* GeracaoRescisorio();
void DefinirGeracaoRescisorio(IGeracaoRescisorio* geracao);
