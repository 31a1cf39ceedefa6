#pragma once
// Main window.
#include <QDialog>

class TfrmPrincipal : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrincipal(QWidget* pai = nullptr);
};
