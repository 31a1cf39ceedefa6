#pragma once
// SIGINT and SIGTERM as a request to stop. The embedded database engine has
// handlers of its own that shut every connection down under the running unit
// of work; these take their place. The handler only notes the signal and wakes
// a descriptor: the program rolls its work back and ends where it chooses.
// Install after the database is opened (and, to cover start-up, before).
//
// Once a signal came, the session commits nothing more: a commit asked after
// the signal rolls the unit of work back instead (ECancelado), and jobs check
// PararSeSinal between their units. A commit already under way when the signal
// came ends normally; the session counts the commits that wrote, so that the
// program can tell which of the two happened and say so truthfully.

// Installs the handlers (again, when called again).
void InstalarTratamentoSinais();
// The signal received (SIGINT or SIGTERM), or 0 while none came.
int SinalRecebido();
// Readable once a signal came, for an event loop; -1 before the installation.
int DescritorSinal();
// "SIGINT", "SIGTERM".
const char* NomeSinal(int sinal);
// The exit code of a program ended by the signal (130, 143).
inline int CodigoSaidaSinal(int sinal) { return 128 + sinal; }

// Raises ECancelado when a signal came: called between a job's units (bonds,
// lines, tables, files) and before its commit.
void PararSeSinal();
// A job stopped for the signal (a unit of work it had under way was undone).
void NotarInterrupcao();
bool TrabalhoInterrompido();

// The session notes each commit of a unit of work that wrote.
void NotarGravacao();
// How many units of work were committed by the process so far.
long Gravacoes();
// How many had been committed when the signal came (every one when none came).
// A unit committed later was already committing when the signal came, or was
// committed without asking (it is the job's work, completed).
long GravacoesAntesDoSinal();
// Whether a unit of work was committed after the signal came.
inline bool GravouDepoisDoSinal() { return SinalRecebido() != 0 && Gravacoes() > GravacoesAntesDoSinal(); }
// The work under way when the signal came was completed: it was committed and
// nothing of it was stopped afterwards.
inline bool ConcluidoApesarDoSinal() { return GravouDepoisDoSinal() && !TrabalhoInterrompido(); }

// A named moment of a job where a test may hold the process (the environment
// variable TOLV_PAUSA names it, "NOME" for the first time it comes, "NOME@N"
// for the N-th): the process writes "pausa: " and the name to standard error
// and waits for a signal (at most a minute). Nothing happens otherwise. The
// moments: "antes-de-gravar" and "depois-de-gravar" around each commit of a
// unit of work that wrote.
void PausaDeTeste(const char* nome);
