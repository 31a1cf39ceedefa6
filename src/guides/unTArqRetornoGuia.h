#pragma once
// The processed-guides file the operator returns after processing a
// termination file: the same 533-character records, the company records
// completed with the guide data (bar code, bank, branch, payment and
// processing dates). The load checks the whole file (line lengths, record
// order, keys, every field through the shared record tables, the totals and
// counts of records 80 and 90) before storing anything; then, in one
// transaction, completes the stored company guides with the bank data and
// dates, stores the individual guides and moves the file's closed bonds
// (state 2) to state 3. Any failure records inconsistencies of file kind 5 and
// stores nothing.
#include "files/in/unTTarefaArquivo.h"
#include "files/out/unTArquivo.h"

#include <QString>

inline const char* const TITULO_RETORNO_GUIA = "Carga de Guias";
inline const char* const PASSO_RETORNO_GUIA = "Carregando guias processadas";

class TArqRetornoGuia : public TArquivo {
public:
    // The guide type: 5, the processed-guides file. 0 or less raises ENegocio
    // "Tipo de Guia não definido.".
    explicit TArqRetornoGuia(int tipoGuia = 5);

    void DefinirProgresso(IProgressoTarefa* progresso) { FProgresso = progresso; }
    bool Executar() override;

    const QString& Identificador() const { return FIdentificador; }
    int QuantidadeEmpresas() const { return FEmpresas; }
    int QuantidadeVinculos() const { return FVinculos; }
    // Bonds moved from state 2 to 3 by the last load.
    int VinculosProcessados() const { return FProcessados; }
    bool FoiCancelado() const { return FCancelado; }
    // The last file was a refusal of a resend request (first line blank from
    // column 91 on), judged by the rejected-resend reader: its guides, the
    // refused ones (each recorded as an inconsistency of file kind 5) and
    // whether the register held the request and noted the answer.
    bool ReenvioRejeitado() const { return FReenvioRejeitado; }
    int QuantidadeGuiasReenvio() const { return FGuiasReenvio; }
    int QuantidadeRecusas() const { return FRecusas; }
    bool RegistradoReenvio() const { return FRegistrado; }

private:
    struct TLeitura;
    bool ConferirEstrutura(TLeitura& l);
    bool ConferirChaves(TLeitura& l);
    bool ConferirRegistros(TLeitura& l);
    bool Gravar(TLeitura& l);
    bool CarregarReenvioRejeitado(const QStringList& linhas);
    bool Cancelado();
    bool Falha(TLeitura& l, int numero, int linha, const QString& conteudo = QString());

    int FTipoGuia;
    IProgressoTarefa* FProgresso = nullptr;
    QString FIdentificador;
    int FEmpresas = 0;
    int FVinculos = 0;
    int FProcessados = 0;
    bool FCancelado = false;
    bool FReenvioRejeitado = false;
    bool FRegistrado = false;
    int FGuiasReenvio = 0;
    int FRecusas = 0;
};

// Job 4 of the progress window: loading a processed-guides file.
class TTarefaRetornoGuia : public TTarefaArquivo {
public:
    explicit TTarefaRetornoGuia(const QString& arquivo) : FArquivo(arquivo) {}
    int Tipo() const override { return TAREFA_RETORNO_GUIA; }
    bool Executar(IProgressoTarefa& progresso) override;
    QString CodigoMensagem() const override { return FCodigo; }
    TArqRetornoGuia& Leitor() { return FLeitor; }

private:
    QString FArquivo;
    QString FCodigo;
    TArqRetornoGuia FLeitor;
};
