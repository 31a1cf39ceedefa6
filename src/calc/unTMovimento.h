#pragma once
// The movement: the payment date of the open movement (its opening row), the
// participation of bonds (movement state 0 -> 1 and back), the checks a bond
// must pass to take part, the checks of the closing up to the generation of
// the termination file, the end of the movement and the withdrawal of a
// closing (state 2 or 3 -> 0 with the stored lines cleared).
//
// Everything here works on the database alone, a whole scope at a time: the
// bonds of the scope are read with one query (their termination data, their
// operator accounts and pending name changes with one more), the rules are
// applied in memory and the states are written with set statements, in one
// transaction per command that first holds the open movement's row, the same
// lock the closing takes; so a marking and a closing never interleave, and a
// marking after the movement ended changes nothing. Nothing is shown: every
// refusal leaves a message code (with the screen prefix "FE" where the screen
// shows it) for the window or the command line to show. A window that keeps
// the marks on screen is told after each change (see DefinirAvisoMarcas).
#include "registry/unTChaveVinculo.h"
#include "registry/unTVinculo.h"
#include "store/unTData.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>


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

    // The scope's condition over the bond table under the alias (every bond
    // for Todos).
    QString Condicao(const QString& alias) const;
    // Whether the company (state "E" or "A") or the bond of a company in those
    // states exists; always true for Todos.
    bool Existe() const;
};

// Tells whoever shows the bonds' marks (the main window's tree) that the
// states in the database changed; nothing is installed in the command line.
void DefinirAvisoMarcas(std::function<void()> aviso);
void AvisarMarcas();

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
    // Holds the open movement's row inside the caller's transaction (waits for
    // a closing or a marking of another connection; a conflict throws). False
    // when there is no open movement; DataPagamento then follows the database.
    static bool TravarMovimento();

    // ------------------------------------------------------------ checks
    // Runs the movement checks of a bond (as stored). Mode 2 records one
    // inconsistency of file kind 3 per failing check. Every check after a
    // failing one still runs, except after the bond's full validation and the
    // missing payment date. The last failing code goes to CodigoMensagem().
    bool ValidarVinculoMovimento(int modo, TVinculo& vinculo, const QString& chamador);

    // ----------------------------------------------------- participation
    // Marks the bonds of the scope that are in state 0 or 1 and pass the
    // check. A single bond is checked in mode 1 (a failure leaves "FE" + code
    // and marks nothing); a company or everything in mode 2. One transaction:
    // a failure of the database marks nothing and throws.
    TResultadoParticipacao Participar(const TEscopoMovimento& escopo);
    // Unmarks the bonds of the scope in state 1 (one transaction, holding the
    // movement's row when there is one).
    int Desmarcar(const TEscopoMovimento& escopo);
    // Takes one bond out of the movement (state 0).
    static void RetirarVinculo(const TChaveVinculo& chave);

    // ------------------------------------------------------------ closing
    // The checks of the closing: "FE0108" with no participating bond; every
    // participating bond checked again in mode 2 ("FECHAMENTO"), the failing
    // ones taken out of the movement in the same transaction; "FE0368" when
    // any failed. True when the closing may go on to its confirmations.
    bool ConferirFechamento();
    // Bonds taken out by the last ConferirFechamento.
    const std::vector<TChaveVinculo>& Retirados() const { return FRetirados; }
    // Bonds marked (state 1) when the last ConferirFechamento passed.
    int Conferidos() const { return FConferidos; }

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

    // What the checks read of one bond.
    struct TDadosMovimento {
        TChaveVinculo chave;
        int estado = 0;
        bool validacao = false;           // failed the check chain: checked again in full
        QString movimentacao;
        TDateTime dataMovimentacao = DataVazia;
        double anterior = 0, rescisao = 0, aviso = 0, saldo = 0, dissidio = 0, complemento = 0;
        TDateTime dataDissidio = DataVazia;
        QString origem;                   // "N" when blank
        bool alteracaoPendente = false;   // an operator account with an unconfirmed name change
        bool temConta = false;            // an account in situation 0..3
        bool gravacaoNula = true;         // recording date of the first such account
        TDateTime gravacao = DataVazia;
        qint64 somaSaldo = 0;             // balances of those accounts, in cents
        bool pisComSaldo = false;         // one of them in PIS situation 2 with a balance
        QString nome, razaoSocial;
    };
    // The bonds of the scope (companies in state "E" or "A" only when
    // soArvore), whose state satisfies the SQL condition over VINC (empty: any):
    // in the navigation order (company name, worker name, key) when
    // ordemNomes, else in key order (admission before category); two queries.
    static std::vector<TDadosMovimento> LerVinculos(const TEscopoMovimento& escopo, const QString& estados,
                                                    bool soArvore, bool ordemNomes);
    // The failing codes of one bond, in the order of the checks (one code at
    // most after the full validation).
    QStringList Conferir(const TDadosMovimento& v, qint64 pagamento, const QString& chamador);
    // Records an inconsistency of file kind 3 for the bond.
    void GravarInconsistencia(const QString& codigo, const TDadosMovimento& v);

private:
    bool Falhar(const QString& codigo, const QString& parametro = QString());

    QString FCodigo;
    QString FParametro;
    TIdentificacaoResponsavel FResponsavel;
    bool FResponsavelLido = false;
    std::vector<TChaveVinculo> FRetirados;
    int FConferidos = 0;
};

// ----------------------------------------------------------------------------
// Hand-over from the closing to the generation of the termination file.
//
// Once the closing checks passed and the user confirmed and gave the
// declaration, the closing calls the generation installed here, on the thread
// of the caller, with the main window's commands locked. The generation runs
// over the bonds marked in the database on DataPagamento. It answers true when
// the file was generated: it has then ended the movement (EncerrarMovimento)
// and put the generated bonds in state 2 in the database; the window's marks
// follow the database afterwards. False: nothing generated, nothing changed
// (its own inconsistencies and messages are its business).
class IGeracaoRescisorio {
public:
    virtual ~IGeracaoRescisorio() = default;
    virtual bool GerarRescisorio() = 0;
};
// The generation in use; null while none is installed (the closing then says
// that the generation is not available).
IGeracaoRescisorio* GeracaoRescisorio();
void DefinirGeracaoRescisorio(IGeracaoRescisorio* geracao);
