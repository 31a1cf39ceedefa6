/*
 * Splits a script into statements by walking it one character at a time with a single in-quote
 * flag. Inside quotes everything is kept, and a doubled quote stays as text without ending the
 * literal. Outside quotes, '--' skips to the end of the line and ';' closes the current statement.
 * Statements are trimmed, empty ones are dropped, and a last statement without ';' is still
 * returned.
 */
#include "store/unTScriptSQL.h"

QStringList DividirScriptSQL(const QString& script) {
    QStringList comandos;
    QString atual;
    bool emTexto = false;
    const int n = static_cast<int>(script.size());
    for (int i = 0; i < n; ++i) {
        QChar c = script.at(i);
        if (emTexto) {
            atual += c;
            if (c == '\'') {
                if (i + 1 < n && script.at(i + 1) == '\'') {
                    atual += script.at(++i);
                } else {
                    emTexto = false;
                }
            }
            continue;
        }
        if (c == '\'') {
            emTexto = true;
            atual += c;
        } else if (c == '-' && i + 1 < n && script.at(i + 1) == '-') {
            while (i < n && script.at(i) != '\n') ++i;
            atual += '\n';
        } else if (c == ';') {
            QString s = atual.trimmed();
            if (!s.isEmpty()) comandos << s;
            atual.clear();
        } else {
            atual += c;
        }
    }
    QString s = atual.trimmed();
    if (!s.isEmpty()) comandos << s;
    return comandos;
}
