#pragma once
// Where the program lives: the folder of the executable holds MIRZ.ini, BD/,
// Arquivos/, TEMP/ and the logs. Tests point it at a scratch copy.
#include <QString>

#include <functional>

QString PastaAplicacao();
void DefinirPastaAplicacao(const QString& pasta);
// Path of a file or folder beside the executable ("BD/TOLV.FDB", "MIRZBD.log").
QString CaminhoAplicacao(const QString& relativo);

// Points the Firebird client at the private root beside the executable
// (firebird/firebird.conf), when there is one and FIREBIRD is not already set.
// When the shared lock folder /tmp/firebird exists but is closed to this user
// (a system Firebird server owns it), the lock files go to firebird/lock.
// Must run before the first call into the client library.
void ConfigurarRaizFirebird(const QString& pastaExecutavel);

// Whether the files a job reads are copied beside the program as read (the
// GRAVA_ARQUIVO switch of MIRZ.ini). The start-up configuration, which owns
// the switch, installs the question; without it, no copy.
bool CopiarArquivosLidos();
void DefinirCopiarArquivosLidos(std::function<bool()> consulta);
