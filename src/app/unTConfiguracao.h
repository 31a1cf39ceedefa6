#pragma once
// MIRZ.ini beside the executable, the exchange folders and the closing down of
// the process: the parts of start-up that need no window.
#include <QString>
#include <QStringList>

struct TConfiguracao {
    bool LogSQL = false;
    QString GravaArquivo = QStringLiteral("N");
    QString SelecionaArquivoTramvel = QStringLiteral("S");
};

// The switches of the process, set at start-up.
TConfiguracao& Configuracao();

inline const char* const ARQUIVO_CONFIGURACAO = "MIRZ.ini";

// Reads the lines of MIRZ.ini. False when the file does not exist or cannot be read.
bool CarregarLinhasConfiguracao(const QString& caminho, QStringList& linhas);

// Applies the lines to the defaults. A line concerns a key when the key's name
// occurs in it (case-sensitive); its value is everything after the first "="
// (the whole line when there is none), not trimmed, compared in upper case.
// A switch once on stays on.
TConfiguracao InterpretarConfiguracao(const QStringList& linhas);

// The exchange folders under the application folder, in creation order.
QStringList PastasTroca();
// Creates the exchange folders that do not exist; failures are ignored.
void CriarPastasTroca(const QString& pastaAplicacao);

// Closing down: rolls back an open transaction, disconnects the session and
// deletes the files of "TEMP" (the folder stays).
void EncerrarProcesso(const QString& pastaAplicacao);

// Whether the database holds at least one company row.
bool ExisteEmpresa();
