#pragma once
// The request files as the main window starts them: the balance request of a
// list of workers (after a payroll import, or of the whole registry) and the
// resend request window.
#include "files/out/unTSolicitacaoSaldo.h"

#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>

class QComboBox;
class QLineEdit;
class TCaixaData;
class TCaixaMascara;
class QPushButton;
class QTableWidget;
class QWidget;

// The save dialog of an envelope: filter, initial folder (beside the
// program) and proposed name; empty when cancelled.
QString EscolherEnvelope(QWidget* pai, const QString& filtro, const QString& pasta, const QString& nome);
// Replaces the save dialog (automation and tests); an empty function restores it.
void DefinirEscolhaEnvelope(std::function<QString(QWidget*, const QString& filtro, const QString& pasta,
                                                  const QString& nome)> f);
// Writes, registers and seals the balance request of the workers of the list
// (entries of type "40"); tells the user the outcome. True when sealed.
bool SolicitarSaldo(QWidget* pai, const TArrRegRegistro& chaves);

// "Geração de Reenvio de Guias Processadas na NOVRA".
class TfrmReenvioArqProcessado : public QDialog {
    Q_OBJECT
public:
    explicit TfrmReenvioArqProcessado(QWidget* pai);
    // The checks of a guide, in order; adds the row when it passes.
    bool IncluirGuia();
    // Writes, registers and seals the guides of the grid.
    bool GerarReenvio();

    QComboBox* cbxTipo = nullptr;
    TCaixaMascara* edtInscricao = nullptr;   // mask of the chosen inscription type
    TCaixaData* edtData = nullptr;
    QLineEdit* edtCodigo[8] = {};
    QTableWidget* stgReenvio = nullptr;
    QPushButton *btnIncluir = nullptr, *btnSalvar = nullptr, *btnFechar = nullptr;

private:
    void Limpar();
    QVector<TGuiaReenvio> FGuias;
};
