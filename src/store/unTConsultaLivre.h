#pragma once
// Checks of a query a user types (tolv-cli consultar): what in it would change
// the database outside its transaction, where no rollback reaches.
#include <QSet>
#include <QString>
#include <QStringList>

// The names a query text uses, in order: plain identifiers in upper case,
// quoted ones as written; nothing of literals and comments.
QStringList NomesDaConsulta(const QString& sql);
// What in a query changes the database outside its transaction, which no
// rollback undoes (a generator stepped with GEN_ID or NEXT VALUE FOR, a session
// variable set, a call of a procedure, function or external function whose
// body may do either), as a text for the user; empty when nothing. `rotinas`
// are the names of the database's own generators, procedures, functions and
// packages.
QString EfeitoForaDaTransacao(const QString& sql, const QSet<QString>& rotinas);
