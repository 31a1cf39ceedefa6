/*
 * Declares the modal about box and its version, validity and OK widgets.
 */
#pragma once
// The about box.
#include <QDialog>

class QLabel;
class QPushButton;

class TfrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSobre(QWidget* pai = nullptr);
    QLabel* lblVersao;
    QLabel* lblVigencia;
    QPushButton* btnOK;
};
