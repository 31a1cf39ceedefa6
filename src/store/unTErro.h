#pragma once
// The application-wide error handler: every error that no window handles is
// appended to "LogErro.log" beside the executable and shown in a message box.
#include <QString>
#include <exception>

void TratarExcecao(const std::exception& e);
// For an error whose type is not a std::exception.
void TratarExcecaoDesconhecida();
// The name of an error's type as written in the log ("EBancoDados", "ENegocio").
QString NomeTipoErro(const std::exception& e);

inline const char* const TEXTO_ERRO_BANCO = "Ocorreu um erro ao tentar acessar o banco de dados.";
