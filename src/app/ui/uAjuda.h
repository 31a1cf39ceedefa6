#pragma once
// The help window ("&Ajuda", F1): the user's sections of the program's guide
// (movement, closing, imports and loads, reports, balances, backup), built
// into the program, with their contents on the left.
#include <QDialog>
#include <QStringList>

class QListWidget;
class QTextBrowser;

class TfrmAjuda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAjuda(QWidget* pai = nullptr);

    QListWidget* lstSecoes;
    QTextBrowser* txtAjuda;

    // The titles of the sections shown, in order.
    QStringList Secoes() const { return FTitulos; }

private:
    QStringList FTitulos;
    QStringList FTextos;
};
