#pragma once
// Where the program lives. Two ways of running:
//
// - portable: the folder of the executable holds MIRZ.ini, BD/, Arquivos/,
//   TEMP/, Backup/, the logs and the private Firebird root (the build's
//   runtime folder). Tests point it at a scratch copy.
// - installed: no MIRZ.ini beside the executable and the templates in
//   ../share/tolv (the Debian package). Each user then works in
//   $XDG_DATA_HOME/tolv (default ~/.local/share/tolv: BD/, Arquivos/, TEMP/,
//   Backup/, the logs, the private Firebird root) with MIRZ.ini in
//   $XDG_CONFIG_HOME/tolv (default ~/.config/tolv), created from the
//   templates on the first start.
#include <QString>

#include <functional>

QString PastaAplicacao();
void DefinirPastaAplicacao(const QString& pasta);
// Path of a file or folder of the program folder ("BD/TOLV.FDB", "MIRZBD.log").
QString CaminhoAplicacao(const QString& relativo);

// The templates folder of an installed program (<executable>/../share/tolv
// holding MIRZ.ini), or empty when the executable runs from a portable folder
// (it has a MIRZ.ini of its own, or there is no templates folder).
QString PastaModelos(const QString& pastaExecutavel);
// The user's folders of the installed mode (XDG base directories).
QString PastaDadosUsuario();
QString PastaConfiguracaoUsuario();
// The program folder of a start: the executable's folder when portable; when
// installed, the user's data folder, with whatever is missing of it created
// from the templates first (MIRZ.ini in the user's configuration folder, the
// database only when missing: a user's data is never overwritten). Empty, with
// the reason in erro, when the user's folders cannot be made.
QString PrepararPastaPrograma(const QString& pastaExecutavel, QString* erro);
// MIRZ.ini of this run: the user's configuration file when installed, else the
// one of the program folder.
QString CaminhoConfiguracao();
void DefinirCaminhoConfiguracao(const QString& caminho);
// A read-only file of the program ("confServer.txt"): the program folder's
// copy when there is one, else the installed template.
QString CaminhoArquivoPrograma(const QString& relativo);

// Points the Firebird client at the private root of the program folder
// (firebird/firebird.conf), when there is one and FIREBIRD is not already set.
// Must run before the first call into the client library.
void ConfigurarRaizFirebird(const QString& pastaPrograma);

// The engine's lock folder of a local database file: the folder
// ".firebird-lock" beside it (or where that entry links to), the same for
// every process that opens the file, whoever runs it.
QString PastaTravaBanco(const QString& caminhoBanco);
// Called before the engine opens or creates a local database file: makes the
// file's lock folder (owned like the database, writable by its group) and
// hands it to the engine. The engine takes its lock folder once per process:
// a process already working with another lock folder is refused (two lock
// folders for one file would let two processes write it uncoordinated).
// Raises EBancoDados when the folder cannot be made, used or agreed on.
void PrepararTravaBanco(const QString& caminhoBanco);
// The lock folder this process gave the engine (empty before the first local open).
QString PastaTravaProcesso();
// After an open by root in a lock folder that belongs to another user: the
// engine's lock files are given to the folder's owner and group, so that the
// owner's own processes can still open them.
void AjustarDonoTrava();
// Seconds the engine may take to open a database before the process gives up
// (TOLV_LIMITE_ABERTURA_BD, default 60).
int LimiteAberturaBanco();

// Whether the files a job reads are copied beside the program as read (the
// GRAVA_ARQUIVO switch of MIRZ.ini). The start-up configuration, which owns
// the switch, installs the question; without it, no copy.
bool CopiarArquivosLidos();
void DefinirCopiarArquivosLidos(std::function<bool()> consulta);
