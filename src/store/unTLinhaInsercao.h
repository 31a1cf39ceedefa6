#pragma once
// INSERT lines: one statement per row of a table, every column named, values
// as SQL literals that give back exactly the stored value; and the checker
// that accepts exactly such a line and nothing else. The backup writes and
// restores its tables with them, the index import its archive.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace LinhaInsercao {

// One INSERT statement per row of the table (optionally filtered by a WHERE
// condition), in the order of its columns.
QStringList Linhas(const QString& tabela, const QString& condicao = QString());
// The SQL literal of a value read from the database.
QString Literal(const QVariant& valor);
// Whether the line is exactly one INSERT into the table with plain column
// names and literal values; the columns named go to colunas, the reason of a
// refusal to erro.
bool Analisar(const QString& linha, const QString& tabela, QStringList* colunas = nullptr, QString* erro = nullptr);
// The columns of a table as the engine's catalogue holds them, in order.
QStringList Colunas(const QString& tabela);

} // namespace LinhaInsercao
