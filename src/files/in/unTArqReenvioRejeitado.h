#pragma once
// The operator's answer to a resend request it could not fulfil: the
// request's records widened to 500 characters (0 header, 1 guide, 9 trailer)
// with an occurrence code for each refused guide. The reader checks the file
// in stages and records one inconsistency per refused guide, under the file
// kind of the processed-guides load (5), with the message of the refusal's
// reason; nothing else is stored.
//
// The processed-guides load hands it the lines of a returned file whose first
// line is blank from column 91 on (EhReenvioRejeitado); TTarefaReenvioRejeitado
// loads such a file by itself and notes the answer in the register of sent
// files against the request's identifier.
#include "files/in/unTTarefaArquivo.h"
#include "files/out/unTArquivo.h"

#include <QString>
#include <memory>
#include <vector>

class TResponsavel;
class TEmpresa;

struct TRegRegistroReenv {
    QString TipoRegistro;
    QString TipoInscricao;
    QString Inscricao;
    QString Nome;
};
using TArrRegRegistroReenv = std::vector<TRegRegistroReenv>;

inline constexpr int TAMANHO_REGISTRO_REENVIO = 500;

class TArqReeenvioRejeitado : public TArquivo {
public:
    TArqReeenvioRejeitado();
    ~TArqReeenvioRejeitado() override;

    void DefinirSQL() override;
    // Judges Linhas (filled by the caller) and records the refusals. The
    // refusals are written in the session's transaction: when the caller has
    // one open they stay in it (the caller commits), otherwise this run opens
    // and commits its own. True on success; on failure the message code stays
    // ("0385" for the checks, "0396" for an occurrence code without message).
    bool Importar() override;
    bool Importar(IProgressoTarefa* progresso);

    const QString& Identificador() const { return FIdentificador; }
    int QuantidadeGuias() const { return FQuantidadeGuias; }
    int QuantidadeRecusas() const { return FQuantidadeRecusas; }
    bool FoiCancelado() const { return FCancelado; }
    const TArrRegRegistroReenv& ChavesLinhas() const { return FChaves; }

    // The message number under which a refusal code is recorded; 0 for a code
    // outside the table.
    static int MensagemDaOcorrencia(int codigo);
    // Whether a returned file is a rejected-resend file: its first line is
    // blank from column 91 to its end.
    static bool EhReenvioRejeitado(const QString& primeiraLinha);

private:
    bool Etapas();
    bool Parar() const;
    void Avancar();
    bool Registrar(int indice, int mensagem, const QString& conteudo = QString(), bool semRegistro = false);
    bool EtapaEstrutura();
    bool EtapaChaves();
    bool EtapaConteudo();
    bool EtapaRecusas();

    IProgressoTarefa* FProgresso = nullptr;
    bool FArquivoValido = true;
    bool FRegistroValido = true;
    bool FCancelado = false;
    QString FIdentificador;
    int FQuantidadeGuias = 0;
    int FQuantidadeRecusas = 0;
    TArrRegRegistroReenv FChaves;
    std::unique_ptr<TResponsavel> FResponsavel;
    std::unique_ptr<TEmpresa> FEmpresa;
    std::unique_ptr<TComando> FComandoInconsistencia;
};

// Loads a rejected-resend file by itself: reads it (151 when it cannot be
// read), judges it, and in one transaction records the refusals and notes the
// answer in the register (attended; valid only when no guide was refused).
class TTarefaReenvioRejeitado : public TTarefaArquivo {
public:
    explicit TTarefaReenvioRejeitado(const QString& arquivo) : FArquivo(arquivo) {}
    int Tipo() const override { return TAREFA_RETORNO_GUIA; }
    bool Executar(IProgressoTarefa& progresso) override;
    QString CodigoMensagem() const override { return FCodigo; }
    const QString& Identificador() const { return FIdentificador; }
    int QuantidadeGuias() const { return FGuias; }
    int QuantidadeRecusas() const { return FRecusas; }
    // Whether the register held the request's entry (and noted the answer).
    bool Registrado() const { return FRegistrado; }

private:
    QString FArquivo;
    QString FCodigo;
    QString FIdentificador;
    int FGuias = 0;
    int FRecusas = 0;
    bool FRegistrado = false;
};

inline const char* const PREFIXO_COPIA_REENVIO = "GUIA_PROCESSADO_REJEITADO";
inline const char* const TITULO_CARGA_REENVIO = "Importação de Arquivo de Reenvio Rejeitado";
QStringList PassosCargaReenvio();
