#pragma once
// The modal progress window of the long file jobs: title, up to four steps
// (each shown "em andamento" and then "concluído"; a step with an empty
// caption is hidden), the file name, a progress bar and "&Cancelar". The job
// runs on a worker thread that shares the one SQL session; the interface
// thread meanwhile only runs the cancel button (cancel flag, then a rollback
// of the open transaction under the session's lock) and, at the end, the
// job's result handling. The window closes once the worker has stopped.
#include "files/in/unTTarefaArquivo.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;
class TProgressoJanela;

class TfrmProgImporta : public QDialog {
    Q_OBJECT
public:
    TfrmProgImporta(QWidget* pai, std::unique_ptr<TTarefaArquivo> tarefa, const QString& titulo,
                    const QStringList& passos, const QString& nomeArquivo);
    ~TfrmProgImporta() override;

    // Runs on the interface thread after the job, before the window closes
    // (the job object is still alive: Tarefa()).
    void DefinirTratamentoResultado(std::function<void(TfrmProgImporta&)> tratamento) {
        FTratamento = std::move(tratamento);
    }

    int TipoTarefa() const;
    TTarefaArquivo* Tarefa() const { return FTarefa.get(); }
    const QString& NomeArquivo() const { return FNomeArquivo; }
    // After the job.
    bool Sucesso() const { return FSucesso; }
    bool Cancelado() const { return FCancelado; }
    const QString& CodigoMensagem() const { return FCodigoMensagem; }
    const QString& ErroTarefa() const { return FErro; }
    // The engine's text of the database failure that stopped the job, if any.
    const QString& ErroBanco() const { return FBruto.ErroBanco; }
    bool EmExecucao() const { return FEmExecucao; }

    // What the window shows now (tests).
    int Maximo() const;
    int Posicao() const;
    QString TextoPasso(int passo) const; // "" for a hidden step
    QPushButton* BotaoCancelar() const { return FCancelar; }

    // The result rules of the job kinds applied to a raw run.
    static void AplicarRegrasResultado(int tipo, const TResultadoTarefa& bruto, bool& sucesso, QString& codigo);

public slots:
    void Cancelar();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private slots:
    void Atualizar();
    void TarefaTerminada();

private:
    void Iniciar();

    std::unique_ptr<TTarefaArquivo> FTarefa;
    std::unique_ptr<TProgressoJanela> FProgresso;
    QStringList FPassos;
    QString FNomeArquivo;
    QLabel* FRotulosPassos[4] = {};
    QLabel* FRotuloArquivo = nullptr;
    QProgressBar* FBarra = nullptr;
    QPushButton* FCancelar = nullptr;
    QTimer* FRelogio = nullptr;
    QThread* FThread = nullptr;
    TResultadoTarefa FBruto;
    std::function<void(TfrmProgImporta&)> FTratamento;
    bool FIniciado = false;
    bool FEmExecucao = false;
    bool FSucesso = false;
    bool FCancelado = false;
    bool FCursorEspera = false;
    QString FCodigoMensagem;
    QString FErro;
};
