#pragma once
// SIGINT and SIGTERM as a request to stop. The embedded database engine has
// handlers of its own that shut every connection down under the running unit
// of work; these take their place. The handler only notes the signal and wakes
// a descriptor: the program rolls its work back and ends where it chooses.
// Install after the database is opened (and, to cover start-up, before).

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
