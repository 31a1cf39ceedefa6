#pragma once
// Sealing a registered termination file again ("&Salvar Arquivo" of the
// register): the lines the register keeps are written and sealed, with a copy
// of the file's totalising guides, into a new envelope exactly as the closing
// does, and the entry takes the new envelope's path. One transaction: on any
// failure the entry keeps its old file name and no envelope is left behind.
#include <QString>

struct TResultadoSalvarArquivo {
    bool ok = false;
    // On failure: "0306" the entry has no lines (or they are not a whole
    // file), the sealing's code ("0489", "0490", "0491", "1147", ...), or
    // "0144" when the database refused.
    QString codigo;
    QString envelope; // full path of the envelope written
};

// identificador: the register entry; pasta and nomeEnvelope: where the user
// chose to save it; biblioteca: the sealing library (empty = the default).
TResultadoSalvarArquivo SalvarArquivoNovamente(const QString& identificador, const QString& pasta,
                                               const QString& nomeEnvelope, const QString& biblioteca = QString());
