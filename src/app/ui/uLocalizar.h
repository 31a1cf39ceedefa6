#pragma once
// The search window of the main window: companies or workers in the database;
// the chosen row is returned when the window closes.
#include "app/unTLocalizar.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TfrmLocalizar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLocalizar(QWidget* pai = nullptr);

    QRadioButton* rbtNome;
    QRadioButton* rbtCNPJ;
    QRadioButton* rbtCEI;
    QRadioButton* rbtPIS;
    QComboBox* cmbProcurar;   // "Empresa", "Trabalhador"
    QLineEdit* edtConteudo;
    QTableWidget* grdResultado;
    QPushButton* btnLocalizar;
    QPushButton* btnFechar;

    TChavePesquisa Chave() const;
    bool ProcurarTrabalhador() const;
    // The rows found by the last search.
    const QList<TItemLocalizado>& Lista() const { return FLista; }
    // After closing: the row under the grid's cursor; false when nothing was found.
    bool Resultado(TItemLocalizado& item) const;

public slots:
    void Localizar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void ChaveMudou();
    void ProcurarMudou();
    void Reiniciar();
    void PrepararGrade();
    // Sets a column's width: the given one, widened to fit its title and the
    // sample of its widest value.
    void LarguraColuna(int coluna, int largura, const QString& exemplo);
    void AtualizarBotoes();

    QButtonGroup* FGrupoChave;
    QList<TItemLocalizado> FLista;
    int FEscolhido = -1;
};
