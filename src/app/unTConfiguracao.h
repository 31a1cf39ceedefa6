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

// Where the database lies. Without "SERVIDOR_BD" the embedded file BD/TOLV.FDB
// beside the executable; with it a database on a Firebird server, written
// "host[/porta]:caminho-ou-apelido", opened with the server's own user
// "USUARIO_BD" and password "SENHA_BD" (both required: no built-in login is
// ever sent to a server). The same line rules as the switches: the key's name
// anywhere in the line, the value after the first "="; here the value is
// trimmed and the first line of each key counts.
struct TConexaoBanco {
    QString Servidor;  // empty: the embedded file
    QString Usuario;
    QString Senha;
    bool EmServidor() const { return !Servidor.isEmpty(); }
};

TConexaoBanco InterpretarConexaoBanco(const QStringList& linhas);

// Checks the connection keys and hands path, user and password to the
// session. False, with the reason in erro, when the keys are incomplete or the
// server name is malformed; the session is then left untouched.
class TDBUtils;
bool ConfigurarSessaoBanco(TDBUtils& sessao, const TConexaoBanco& conexao, QString* erro);

// The exchange folders under the application folder, in creation order.
QStringList PastasTroca();
// Creates the exchange folders that do not exist; failures are ignored.
void CriarPastasTroca(const QString& pastaAplicacao);

// Closing down: rolls back an open transaction, disconnects the session and
// deletes the files of "TEMP" (the folder stays).
void EncerrarProcesso(const QString& pastaAplicacao);

// Whether the database holds at least one company row.
bool ExisteEmpresa();
