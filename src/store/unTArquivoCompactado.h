#pragma once
// Reading the entries of a zip archive within bounds (the backup's restore and
// the index import both unpack archives that may come from anywhere).
#include <QFile>
#include <QString>
#include <QtGlobal>

typedef struct zip_file zip_file_t;

// The bounds of an archive read (the backup's restore and the index import):
// far above what a database of a million bonds needs, so that no archive,
// however crafted, fills the disk, the memory or the hours. Checked as the
// entries are unpacked, in blocks, before anything reaches the database.
struct TLimitesArquivo {
    qint64 entradaMaxima = 8LL * 1024 * 1024 * 1024;  // bytes of one entry unpacked
    qint64 totalMaximo = 32LL * 1024 * 1024 * 1024;   // bytes of all entries unpacked
    qint64 linhaMaxima = 256 * 1024;                  // bytes of one line
    qint64 linhasVaziasMaximas = 1000;                // blank lines of one entry
};
// The bounds in force (tests narrow them).
TLimitesArquivo& LimitesArquivo();

// Unpacks one open entry into the file, checking the bounds as the bytes come:
// `total` carries the bytes of the archive unpacked so far. COPIA_CONCLUIDA;
// COPIA_FORA_DOS_LIMITES with a text for the user in erro (which entry, which
// bound); COPIA_ERRO_LEITURA (the entry's own error tells why) or
// COPIA_ERRO_GRAVACAO. The file is incomplete after any failure.
enum ECopiaEntrada { COPIA_CONCLUIDA, COPIA_FORA_DOS_LIMITES, COPIA_ERRO_LEITURA, COPIA_ERRO_GRAVACAO };
ECopiaEntrada CopiarEntradaLimitada(zip_file_t* entrada, const QString& nome, QFile& saida, qint64& total,
                                    QString* erro);
