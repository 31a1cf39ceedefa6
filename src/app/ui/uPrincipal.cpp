#include "app/ui/uPrincipal.h"

#include "store/unTInterfaceUsuario.h"

#include <QLabel>
#include <QVBoxLayout>

TfrmPrincipal::TfrmPrincipal(QWidget* pai) : QDialog(pai) {
    setObjectName("frmPrincipal");
    setWindowTitle(QString::fromUtf8(TITULO_APLICACAO));
    resize(830, 620);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QString::fromUtf8("A janela principal ainda não está disponível nesta versão.")));
}
