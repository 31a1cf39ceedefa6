#pragma once
// Input boxes shared by the registry screens: masked boxes for the
// inscriptions, the PIS, the postal code and the telephone (padded with zeros
// on the left when left), a date box with a pop-up calendar whose empty date
// shows blank, and a grid whose columns sort by a click on their header.
#include "store/unTData.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>

class TCaixaMascara : public QLineEdit {
    Q_OBJECT
public:
    enum TTipo { tmNenhum, tmCNPJ, tmCEI, tmPIS, tmCEP, tmDDD, tmTelefone, tmDigitos };

    explicit TCaixaMascara(TTipo tipo = tmDigitos, QWidget* pai = nullptr);

    TTipo Tipo() const { return FTipo; }
    // Sets the mask and the length of the kind; a change of mask clears the box.
    void DefinirTipo(TTipo tipo);
    // For the inscription box: 1 CNPJ, 2 CEI, anything else no mask.
    void DefinirTipoInscricao(int tipoInscricao);
    // Number of digits of the kind (0: free length).
    static int Largura(TTipo tipo);
    // The digits typed, without the mask's separators or blanks.
    QString Digitos() const;
    // Shows a number: padded to the kind's width when above 0, blank otherwise.
    void DefinirDigitos(const QString& digitos);
    // Pads what was typed as leaving the box does.
    void Completar();

private:
    TTipo FTipo = static_cast<TTipo>(-1);
};

class TCaixaData : public QDateEdit {
    Q_OBJECT
public:
    explicit TCaixaData(QWidget* pai = nullptr);
    // DataVazia when the box is blank.
    TDateTime Data() const;
    void DefinirData(TDateTime data);
    bool Vazia() const { return date() == minimumDate(); }
    void Limpar() { setDate(minimumDate()); }

protected:
    // Delete or backspace over the whole text empties the date; digits typed
    // into an empty box or over the whole text write a new date.
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Digits typed since a new date was started (-1: none started).
    int FDigitados = -1;
};

class TGradeOrdenavel : public QTableWidget {
    Q_OBJECT
public:
    explicit TGradeOrdenavel(const QStringList& titulos, QWidget* pai = nullptr);
    // Appends a row of texts (a number column sorts as text of equal width).
    int AdicionarLinha(const QStringList& textos);
    void Limpar() { setRowCount(0); }
    QString Texto(int linha, int coluna) const;

signals:
    // A header was clicked and the rows sorted by that column.
    void Ordenada(int coluna);
};
