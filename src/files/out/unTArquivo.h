#pragma once
// The common base of every reader and writer of the fixed-width text files the
// program exchanges with payroll programs and with the fund operator.
//
// It owns the file name, the whole content of the file as a list of lines
// (Linhas), the open state and the recorder through which a reader reports each
// bad line into SVADBG18_INCONSISTENCIA_ARQUIVO under the file kind of its
// subclass (NumeroArquivo).
//
// Files are single-byte text: every byte is one character (Windows-1252; the
// five bytes that code page leaves undefined keep their own code), so a field
// position counts bytes and a file read and written again is byte-identical.
// Lines end in CR LF; CR or LF alone are accepted on reading.
//
// Readers: AbrirLeitura (loads Linhas), work on Linhas, Fechar. A field is the
// substring at a 1-based position with a width; a line that is too short gives
// a shorter or empty field, never an error.
// Writers: compose each line completely (CampoTexto, CampoNumero, CampoValor)
// into Linhas and store them in one step (SalvarLinhas).
#include "store/unTDBUtils.h"
#include "store/unTNegocio.h"

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QString>
#include <QStringList>
#include <memory>

class TInconsistencia;

class TArquivo : public TNegocio {
public:
    TArquivo();
    ~TArquivo() override;

    // Readers use it to reset their working state; nothing here.
    void DefinirSQL() override {}

    // Gives the recorder this file's kind and deletes every stored inconsistency
    // of that kind (in the statement SqlInconsistencia when there is one).
    // False when the database refused.
    virtual bool LimparInconsistencias();
    // Records one inconsistency of this file's kind and leaves the message
    // number, with four digits, as the message code ("0385"). A message number
    // the catalogue does not hold leaves "0396" and ends the whole run: it raises
    // ENegocio without text, which the run's caller catches and reports.
    // The line number is 1-based, 0 for the whole file. True when the row was
    // written, false when the database refused it.
    virtual bool GravarInconsistencia(const QString& conteudo, const QString& codigoRegistro,
                                      const QString& nomeEmpregado, const QString& dataAdmissao,
                                      const QString& categoria, const QString& pis,
                                      const QString& razaoSocial, const QString& inscricaoEmpresa,
                                      const QString& tipoInscricaoEmpresa, const QString& nomeResponsavel,
                                      const QString& inscricaoResponsavel,
                                      const QString& tipoInscricaoResponsavel, int numeroMensagem,
                                      int numeroLinha);
    // Reads and processes the whole file; not implemented here (false).
    virtual bool Importar();
    // Runs the subclass's job; not implemented here (false).
    virtual bool Executar();

    // False for an empty name, for a folder that does not exist and, when asked,
    // for a file that is already open. Shows nothing.
    bool ValidarCaminho(bool verificarAberto) const;
    // Opens NomeArquivo for reading and loads Linhas. False (and not open) when
    // the name is refused, the file does not exist, is no regular file (a
    // FIFO, folder or device is never opened), cannot be opened, is larger
    // than the limit or has a line longer than the limit, or the content
    // cannot be read; MotivoLeitura then says which.
    bool AbrirLeitura();
    // The bounds of AbrirLeitura: the whole file in bytes and one line in
    // characters (0 = the defaults below).
    void DefinirLimitesLeitura(qint64 tamanhoMaximo, int linhaMaxima) {
        FTamanhoMaximoLeitura = tamanhoMaximo;
        FLinhaMaximaLeitura = linhaMaxima;
    }
    // Why the last AbrirLeitura failed, as a text for the user; empty after
    // a good one.
    const QString& MotivoLeitura() const { return FMotivoLeitura; }
    // Replaces Linhas by the lines of the open file. Raises ENegocio with
    // "Arquivo não aberto para Leitura." when closed and with "Execução não
    // permitida pois o Arquivo não está aberto para Leitura." when open in
    // another mode; false when the content cannot be read.
    bool CarregarLinhas();
    // Closes the handle; nothing when not open.
    void Fechar();
    // Deletes the file named NomeArquivo; false when it does not exist or the
    // deletion failed.
    bool ApagarArquivo();
    // Stores Linhas under the path (NomeArquivo when none is given): every line
    // followed by CR LF, one byte per character. False when the file cannot be
    // written completely.
    bool SalvarLinhas(const QString& caminho = QString()) const;

    // ----------------------------------------------------------- fields
    // The field of a line at the 1-based position with the width; shorter or
    // empty when the line ends first (and empty for a position below 1 or a
    // width below 1).
    static QString Extrair(const QString& linha, int posicao, int largura);
    // The same on line `indice` (0-based) of Linhas; empty for a line that
    // does not exist.
    QString ExtrairCampo(int indice, int posicao, int largura) const;
    // A text left-aligned and filled with blanks to the width, cut when longer.
    static QString CampoTexto(const QString& texto, int largura);
    // A whole number right-aligned and filled with zeros to the width. Raises
    // ENegocio for a negative number or one with more digits than the width.
    static QString CampoNumero(qint64 valor, int largura);
    // The digits of a text right-aligned with zeros (a blank text gives
    // zeros). Raises ENegocio for a text that is not all digits or is wider.
    static QString CampoDigitos(const QString& digitos, int largura);
    // An amount with `casas` implied decimals, cut toward zero (never rounded
    // half-up), right-aligned with zeros. Raises as CampoNumero.
    static QString CampoValor(double valor, int largura, int casas = 2);

    // ------------------------------------------------------- code page
    // Each byte to one character and back; characters the code page lacks are
    // written as "?".
    static QString DecodificarBytes(const QByteArray& bytes);
    static QByteArray CodificarTexto(const QString& texto);
    // The lines of a content: separators CR LF, CR or LF, not kept; a last line
    // without separator counts, an empty content has no line.
    static QStringList DividirLinhas(const QString& conteudo);

    // ------------------------------------------------------- attributes
    bool Aberto() const { return FAberto; }
    const QString& NomeArquivo() const { return FNomeArquivo; }
    void DefinirNomeArquivo(const QString& nome) { FNomeArquivo = nome; }
    QChar Modo() const { return FModo; }
    const QString& PrefixoMensagem() const { return FPrefixoMensagem; }
    void DefinirPrefixoMensagem(const QString& prefixo) { FPrefixoMensagem = prefixo; }
    int TipoRegistroAtual() const { return FTipoRegistroAtual; }
    void DefinirTipoRegistroAtual(int tipo) { FTipoRegistroAtual = tipo; }
    TInconsistencia* Inconsistencia() const { return FInconsistencia.get(); }
    int NumeroArquivo() const { return FNumeroArquivo; }
    void DefinirNumeroArquivo(int numero) { FNumeroArquivo = numero; }
    TComando* SqlInconsistencia() const { return FSqlInconsistencia; }
    // Not owned; nullptr: each insert runs by itself.
    void DefinirSqlInconsistencia(TComando* comando) { FSqlInconsistencia = comando; }
    QStringList& Linhas() { return FLinhas; }
    const QStringList& Linhas() const { return FLinhas; }

    static constexpr QChar MODO_LEITURA = u'L';

protected:
    bool FAberto = false;
    QFile FArquivo;
    QString FNomeArquivo;
    QChar FModo;
    QString FPrefixoMensagem;
    int FTipoRegistroAtual = 0;
    std::unique_ptr<TInconsistencia> FInconsistencia;
    int FNumeroArquivo = 0;
    TComando* FSqlInconsistencia = nullptr;
    QStringList FLinhas;
    qint64 FTamanhoMaximoLeitura = 0;
    int FLinhaMaximaLeitura = 0;
    QString FMotivoLeitura;
};

// Bounds of a file read when the reader sets none: 256 MB and 64 KiB a line.
inline constexpr qint64 TAMANHO_MAXIMO_LEITURA = 256LL * 1024 * 1024;
inline constexpr int LINHA_MAXIMA_LEITURA = 64 * 1024;
// What a line may exceed its record's length by (blanks a program leaves at
// the end, a stray separator) before the file is refused as not of its format.
inline constexpr int FOLGA_LINHA = 64;

// Texts of the load errors.
inline const char* const ERRO_ARQUIVO_NAO_ABERTO = "Arquivo não aberto para Leitura.";
inline const char* const ERRO_ARQUIVO_OUTRO_MODO =
    "Execução não permitida pois o Arquivo não está aberto para Leitura.";
