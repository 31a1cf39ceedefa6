#pragma once
// The application-wide error handler: every error that no window handles is
// appended to "LogErro.log" beside the executable and shown in a message box.
#include <QString>
#include <exception>

void TratarExcecao(const std::exception& e);
// For an error whose type is not a std::exception.
void TratarExcecaoDesconhecida();
// Appends the engine's text of a database failure that a window reported with
// a catalogue message to "LogErro.log" (no message box: the window showed one).
void RegistrarErroBanco(const QString& textoMotor, const QString& mensagem);
// The name of an error's type as written in the log ("EBancoDados", "ENegocio").
QString NomeTipoErro(const std::exception& e);

inline const char* const TEXTO_ERRO_BANCO = "Ocorreu um erro ao tentar acessar o banco de dados.";
