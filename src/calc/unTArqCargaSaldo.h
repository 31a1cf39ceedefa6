#pragma once
// The operator's balance file (160-character records 0, 1, 2, 8, 9): judged in
// stages (structure, totals, records, bonds), every inconsistency recorded as
// file kind 2 through a statement with its own transaction. A file whose
// structure, totals, header or sequence numbers fail is refused whole: a
// damaged file never loads in part. Otherwise every account record that passed
// its checks (and whose company record passed) is stored, in one transaction,
// into the worker accounts; the account records that failed (their own rules,
// the bond's admission and category checks, a bond not in the registry) are
// left out and listed as the load's inconsistencies. Each stored bond's termination
// balance then follows its loaded accounts (origin "C"), unless the bond is a
// movement "I3" or has a collective agreement. Accounts of bonds taking part
// in a movement (states 1, 2, 3) are not stored: they wait for the user's
// confirmation (ConfirmarContas).
#include "calc/unTContaSaldoTrabalhador.h"
#include "files/in/unTTarefaArquivo.h"
#include "files/out/unTArquivo.h"

#include <QString>
#include <QVector>
#include <memory>

class TVinculo;

// An account that waits for confirmation, with its bond's state.
struct TContaPendente {
    TContaSaldoTrabalhador Conta;
    int EstadoMovimento = 0;
    bool Completa = false; // account situation 0 and no name divergence
    QString NomeCadastro;
};

class TArqCargaSaldo : public TArquivo {
public:
    TArqCargaSaldo();
    ~TArqCargaSaldo() override;

    // Loads NomeArquivo. True when the file was accepted and the accounts
    // that passed were stored (CodigoMensagem "0402", or "0253" when rows wait
    // for confirmation; ContasRecusadas tells how many account records were
    // left out, each with its inconsistencies); false when the file was
    // refused whole (inconsistencies of kind 2, code "0402" or "0401") or the
    // run was cancelled (FoiCancelado). A cancel met in a stage ends the run
    // without storing anything.
    bool Importar() override { return Importar(nullptr); }
    bool Importar(IProgressoTarefa* progresso);

    const QVector<TContaPendente>& Pendentes() const { return FPendentes; }
    bool FoiCancelado() const { return FCancelado; }
    // Some company record carried an occurrence (its accounts were skipped).
    bool Incompleta() const { return FIncompleta; }
    int QuantidadeInconsistencias() const { return FQuantidade; }
    int ContasGravadas() const { return FGravadas; }
    // Account records of processed companies that were not stored because
    // they (or their company record) failed a check.
    int ContasRecusadas() const { return FRecusadas; }
    QString Identificador() const { return FIdentificador; }

    // The counts told to the user after an accepted file.
    static QString ResumoContas(int gravadas, int recusadas);

    // Stores the chosen waiting rows in one transaction: the bond's previous
    // accounts go, its stored calculation is cleared (states 2 and 3), the
    // account is inserted (the termination balance following it), the bond
    // leaves the movement (state 0). Raises on a database failure after
    // rolling back.
    static void ConfirmarContas(const QVector<TContaPendente>& contas);

private:
    bool Etapas();
    bool EtapaEstrutura();
    bool EtapaTotais();
    bool EtapaRegistros();
    bool EtapaVinculos();
    bool EtapaGravacao();
    void ValidarCabecalho(int i);
    void ValidarEmpresa(int i);
    void ValidarConta(int i);
    void Sequencia(int i);
    void RecusarConta(int i);
    void Registrar(int indice, int mensagem, const QString& conteudo = QString());
    bool Parar() const;

    IProgressoTarefa* FProgresso = nullptr;
    std::unique_ptr<TComando> FComando;
    QVector<QChar> FTipos;
    QVector<bool> FContaValida;        // per line: an account record to store
    QVector<bool> FContaRecusada;      // per line: an account record left out
    std::unique_ptr<TVinculo> FValidadorVinculo;
    QVector<TContaPendente> FPendentes;
    QVector<TContaSaldoTrabalhador> FContas;
    QVector<int> FEstados;             // bond state per entry of FContas
    QVector<bool> FAtualiza;           // termination balance follows (per entry of FContas)
    QString FIdentificador;
    TDateTime FGravacao = DataVazia;
    bool FCabecalhoValido = true;
    bool FEmpresaProcessada = false;
    bool FEmpresaValida = true;        // the current company record passed
    int FOcorrenciaEmpresa = 0;
    QString FEmpresaNovra;
    TDateTime FCredito = DataVazia;
    bool FIncompleta = false;
    bool FCancelado = false;
    int FQuantidade = 0;   // inconsistencies (company occurrences aside)
    int FFatais = 0;       // of them, those that refuse the whole file
    int FGravadas = 0;
    int FRecusadas = 0;
};

class TTarefaCargaSaldo : public TTarefaArquivo {
public:
    explicit TTarefaCargaSaldo(const QString& arquivo) : FArquivo(arquivo) {}
    int Tipo() const override { return TAREFA_CARGA_SALDO; }
    bool Executar(IProgressoTarefa& progresso) override;
    QString CodigoMensagem() const override { return FCodigo; }
    const QVector<TContaPendente>& Pendentes() const { return FPendentes; }
    int ContasGravadas() const { return FGravadas; }
    int ContasRecusadas() const { return FRecusadas; }
    bool Cancelado() const { return FCancelado; }

private:
    QString FArquivo;
    QString FCodigo;
    QVector<TContaPendente> FPendentes;
    int FGravadas = 0;
    int FRecusadas = 0;
    bool FCancelado = false;
};

inline const char* const TITULO_CARGA_SALDO = "Carga do Arquivo de Saldo Rescisório";
QStringList PassosCargaSaldo();
// Files larger than this are refused as unreadable (151).
inline constexpr qint64 TAMANHO_MAXIMO_SALDO = 64LL * 1024 * 1024;
