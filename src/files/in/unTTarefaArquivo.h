#pragma once
// A long file job (payroll import, balance load, key load, guides load,
// termination file) as the progress window and tolv-cli run it: on a worker
// thread, sharing the one SQL session, reporting its progress and testing the
// cancel flag between lines or bonds.
//
// The job sees only IProgressoTarefa; the window implements it by posting to
// the interface thread, tolv-cli by writing to the terminal, tests by counting.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// Job kinds.
inline constexpr int TAREFA_IMPORTAR_FOLHA = 1;
inline constexpr int TAREFA_CARGA_SALDO = 2;
inline constexpr int TAREFA_CHAVE_IDENTIFICACAO = 3;
inline constexpr int TAREFA_RETORNO_GUIA = 4;
inline constexpr int TAREFA_ARQUIVO_RESCISORIO = 6;

class IProgressoTarefa {
public:
    virtual ~IProgressoTarefa() = default;
    virtual void DefinirMaximo(int maximo) = 0;
    // One step forward; with crescer the maximum first grows by one.
    virtual void Avancar(bool crescer = false) = 0;
    // Step n (1..4) in progress / done.
    virtual void IniciarPasso(int passo) = 0;
    virtual void ConcluirPasso(int passo) = 0;
    // Set by the user (or a test); read by the job before each line.
    virtual bool Cancelado() const = 0;
    // Runs something that belongs to the interface thread (the navigation
    // tree's rebuild) and waits for it; here on the calling thread.
    virtual void ExecutarNaInterface(const std::function<void()>& f) { f(); }
};

// A progress that only counts (tolv-cli without output, tests); the cancel
// flag may be set from any thread.
class TProgressoSimples : public IProgressoTarefa {
public:
    void DefinirMaximo(int maximo) override { FMaximo = maximo; }
    void Avancar(bool crescer = false) override {
        if (crescer) ++FMaximo;
        ++FPosicao;
        if (FAoAvancar) FAoAvancar(FPosicao.load(), FMaximo.load());
    }
    void IniciarPasso(int passo) override {
        FPassoAtual = passo;
        if (FAoPasso) FAoPasso(passo, false);
    }
    void ConcluirPasso(int passo) override {
        FPassosConcluidos |= (1 << passo);
        if (FAoPasso) FAoPasso(passo, true);
    }
    bool Cancelado() const override { return FCancelado.load(); }
    void Cancelar() { FCancelado = true; }

    int Maximo() const { return FMaximo; }
    int Posicao() const { return FPosicao; }
    int PassoAtual() const { return FPassoAtual; }
    bool PassoConcluido(int passo) const { return (FPassosConcluidos.load() >> passo) & 1; }

    // Optional observers, called on the job's thread.
    std::function<void(int posicao, int maximo)> FAoAvancar;
    std::function<void(int passo, bool concluido)> FAoPasso;

private:
    std::atomic<int> FMaximo{0};
    std::atomic<int> FPosicao{0};
    std::atomic<int> FPassoAtual{0};
    std::atomic<int> FPassosConcluidos{0};
    std::atomic<bool> FCancelado{false};
};

// One job. Executar runs on the worker thread and must not raise: whatever
// escapes it is caught by the runner, which keeps the job's message code.
class TTarefaArquivo {
public:
    virtual ~TTarefaArquivo() = default;
    virtual int Tipo() const = 0;
    virtual bool Executar(IProgressoTarefa& progresso) = 0;
    // The last message code of the run ("0385", "0396"...); empty when none.
    virtual QString CodigoMensagem() const = 0;
    // Why the job's file could not be read (missing, not a regular file, no
    // permission, too large, a line longer than its format); empty when it was
    // read.
    const QString& MotivoArquivo() const { return FMotivoArquivo; }

protected:
    QString FMotivoArquivo;
};

// Runs a job on the calling thread: success, with the message code copied even
// when the job raised (the code then is the job's, or "0396" for a job that
// left none after an error without text).
struct TResultadoTarefa {
    bool Sucesso = false;
    bool Cancelado = false;
    QString CodigoMensagem;
    QString Erro; // the text of an error that escaped the job
    // The engine's text of the database failure that stopped the job (a failed
    // job that did not stop on the file's content alone); empty otherwise.
    QString ErroBanco;
    // Why the file could not be read, for the user; empty when it was read.
    QString ErroArquivo;
};
TResultadoTarefa ExecutarTarefa(TTarefaArquivo& tarefa, IProgressoTarefa& progresso);
