#pragma once
// The termination file: for every bond of the open movement (movement state 1)
// the calculation is run and stored, and the bonds are written grouped by
// company into 533-character records (00, 10, 40, 42, 44, 45, 46, 80, 90) with
// one bar code per company. The company and individual guides are stored, the
// file is entered in the register of sent files with its companies, workers
// and lines, and sealed as "GuiaTOLV.QYX" into the chosen folder.
//
// All of it is one transaction of the shared session, committed only once the
// envelope is written; the bonds then move to state 2 and the movement ends.
// A failing bond, a cancel request or a refused sealing rolls everything back:
// no file, no register entry, no stored line or guide. The inconsistencies of
// a failed generation (file kind 3) are written through a statement with its
// own transaction and survive the rollback.
#include "files/in/unTTarefaArquivo.h"
#include "files/out/unTArquivo.h"
#include "store/unTData.h"

#include <QDateTime>
#include <functional>
#include <memory>

class TComando;
class TSeloTVL;
class TEnvelopeProvisorio;

inline const char* const TITULO_ARQUIVO_RESCISORIO = "Geração de arquivo TOLV";
inline const char* const PASSO_ARQUIVO_RESCISORIO = "Calculando TOLV";
inline const char* const NOME_ARQUIVO_RESCISORIO = "GuiaTOLV.QY";
inline const char* const NOME_ENVELOPE_RESCISORIO = "GuiaTOLV.QYX";
inline const char* const NOME_COPIA_GUIAS = "SVADBG08_GUIA_TOTALIZADORA.txt";

class TArqRescisorio : public TArquivo {
public:
    TArqRescisorio();
    ~TArqRescisorio() override;

    // The folder of the envelope (the save dialog's choice); empty = the
    // user cancelled the dialog.
    void DefinirDestino(const QString& pasta) { FDestino = pasta; }
    // The envelope's name in that folder ("GuiaTOLV.QYX" unless the user
    // typed another one in the save dialog).
    void DefinirNomeEnvelope(const QString& nome) { FNomeEnvelope = nome; }
    void DefinirProgresso(IProgressoTarefa* progresso) { FProgresso = progresso; }
    // The sealing library (file name or path); empty = the default one.
    void DefinirBibliotecaSelo(const QString& biblioteca) { FBiblioteca = biblioteca; }
    // The clock of the generation moment and of the file identifier (the
    // database server's clock when unset).
    void DefinirRelogio(std::function<QDateTime()> relogio) { FRelogio = std::move(relogio); }

    bool Executar() override;

    const QString& Identificador() const { return FIdentificador; }
    const QString& CaminhoEnvelope() const { return FEnvelope; }
    // Why the last run was refused when the refusal has no message of its own
    // (e.g. the movement was closed by another seat meanwhile); empty otherwise.
    const QString& TextoFalha() const { return FTextoFalha; }
    int QuantidadeVinculos() const { return FVinculos; }
    int QuantidadeEmpresas() const { return FEmpresas; }
    bool FoiCancelado() const { return FCancelado; }

private:
    struct TDados;
    bool Gerar(TDados& d);
    bool SelarEGravar(TDados& d);

    QString FDestino;
    QString FNomeEnvelope = QString::fromLatin1(NOME_ENVELOPE_RESCISORIO);
    QString FBiblioteca;
    IProgressoTarefa* FProgresso = nullptr;
    std::function<QDateTime()> FRelogio;
    std::unique_ptr<TComando> FComando;
    QString FIdentificador;
    QString FEnvelope;
    QString FTextoFalha;
    int FVinculos = 0;
    int FEmpresas = 0;
    bool FCancelado = false;
};

// Writes the lines as "GuiaTOLV.QY" and the totalising guides of the file
// identifier as "SVADBG08_GUIA_TOTALIZADORA.txt" (INSERT statements, the
// backup's format) into the envelope's work folder and seals both, in that
// order, with the stamp into the provisional envelope; the caller puts it in
// place after its commit. Both input files are gone afterwards, sealed or not.
// False with the sealing's message code ("0489" when the folder or a file
// cannot be written).
bool SelarArquivoRescisorio(const QStringList& linhas, const QString& identificador, const TSeloTVL& selo,
                            TEnvelopeProvisorio& envelope, const QString& biblioteca, QString& codigo);

// Job 6 of the progress window: the termination file into a folder.
class TTarefaRescisorio : public TTarefaArquivo {
public:
    explicit TTarefaRescisorio(const QString& destino, const QString& nomeEnvelope = QString())
        : FDestino(destino), FNomeEnvelope(nomeEnvelope) {}
    int Tipo() const override { return TAREFA_ARQUIVO_RESCISORIO; }
    bool Executar(IProgressoTarefa& progresso) override;
    QString CodigoMensagem() const override { return FCodigo; }
    TArqRescisorio& Arquivo() { return FArquivo; }

private:
    QString FDestino;
    QString FNomeEnvelope;
    QString FCodigo;
    TArqRescisorio FArquivo;
};
