#pragma once
// Scripts of SQL statements as the database tool and the backup read them:
// statements end with ';' (outside quotes), '--' starts a comment to the end of
// the line, texts are in single quotes with inner quotes doubled.
#include <QString>
#include <QStringList>

QStringList DividirScriptSQL(const QString& script);
