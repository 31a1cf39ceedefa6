#pragma once
// The balance file load as the main window starts it: the file chooser, the
// progress window with job 2, the result messages and, when accounts of bonds
// in a movement wait, the confirmation form.
#include "calc/unTArqCargaSaldo.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QTableWidget;
class QWidget;

// The chooser of the balance file; empty when nothing was chosen.
QString EscolherArquivoSaldo(QWidget* pai);
// Replaces the chooser (automation and tests); an empty function restores it.
void DefinirEscolhaArquivoSaldo(std::function<QString(QWidget* pai)> f);
// Loads the file behind the progress window; true when accounts were stored.
bool CarregarSaldoComProgresso(QWidget* pai, const QString& arquivo);
// The menu command: asks for the file and loads it.
bool CarregarSaldo(QWidget* pai);

// The accounts of bonds in a movement that wait for the user's confirmation.
class TfrmConfAtualSaldoRescisorio : public QDialog {
    Q_OBJECT
public:
    TfrmConfAtualSaldoRescisorio(QWidget* pai, QVector<TContaPendente> pendentes);
    QTableWidget* Grade() const { return FGrade; }
    QCheckBox* SelecionarTodas() const { return FTodas; }
    // Stores the selected rows (after "Confirmar dados?"); false when nothing
    // was selected (CT0230) or the user said no.
    bool Salvar();

private:
    QVector<TContaPendente> FPendentes;
    QTableWidget* FGrade = nullptr;
    QCheckBox* FTodas = nullptr;
};
