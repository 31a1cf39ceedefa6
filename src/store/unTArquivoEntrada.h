#pragma once
// Reading a file the user chose, safely.
//
// Only a regular file is opened: a FIFO, a folder or a device would block the
// open or the reads for ever (and a signal could not end the job), so those are
// refused before any open() with a text that says what the path is. The other
// reasons a file cannot be read are told apart as well: missing, no
// permission, larger than the job accepts.
//
// The lines are read one at a time through a buffer of fixed size, each one
// bounded: a line longer than its format allows stops the reading at once, so
// no file, whatever its size or shape, makes the program hold more than one
// line of it beyond what the caller keeps.
#include <QByteArray>
#include <QFile>
#include <QString>

// Why the file cannot be read; empty when it is a regular file the process may
// read and, with tamanhoMaximo above 0, not larger than that many bytes.
// Nothing is opened.
QString ConferirArquivoEntrada(const QString& caminho, qint64 tamanhoMaximo = 0);

// The same check for a window: a refusal is shown to the user (an error
// dialog with the reason) and answers false.
bool ArquivoEntradaAceito(const QString& caminho, qint64 tamanhoMaximo = 0);

// Opens the file for reading after ConferirArquivoEntrada. The open itself
// never blocks (a path turned into a FIFO in between is refused after it, by
// the open handle's own kind). False with the reason in motivo.
bool AbrirArquivoEntrada(QFile& arquivo, const QString& caminho, qint64 tamanhoMaximo, QString* motivo);

// The text of a line longer than the format allows (1-based line number).
QString TextoLinhaLonga(const QString& caminho, qint64 linha, qint64 maximo);

// Lines of an open device, separators CR LF, CR or LF (not kept); a last line
// without separator counts, an empty content has no line. At most
// linhaMaxima bytes per line and, with totalMaximo above 0, that many bytes in
// all; the device is read in blocks of 64 KiB.
class TLeitorLinhas {
public:
    enum EEstado { Linha, Fim, LinhaLonga, Grande, ErroLeitura };
    TLeitorLinhas(QIODevice& dispositivo, qint64 linhaMaxima, qint64 totalMaximo = 0);

    // The next line into linha: Linha; Fim at the end; LinhaLonga, Grande or
    // ErroLeitura stop the reading (linha is then empty).
    EEstado Proxima(QByteArray& linha);
    // The 1-based number of the line last given (or refused).
    qint64 NumeroLinha() const { return FNumero; }
    qint64 BytesLidos() const { return FLidos; }

private:
    bool Encher();

    QIODevice& FDispositivo;
    qint64 FLinhaMaxima;
    qint64 FTotalMaximo;
    QByteArray FBloco;
    qsizetype FPosicao = 0;
    qint64 FLidos = 0;
    qint64 FNumero = 0;
    bool FFim = false;
    bool FParado = false;
    bool FAposCR = false;
};
