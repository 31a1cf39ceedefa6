/*
 * Builds the modal about box. It shows a 96x96 logo drawn at run time, the title, and the version
 * and VADR index-table validity from Utilitarios(). An OK button closes the box with accept. The
 * logo sits at the top left with the texts beside it, the button sits bottom-right, and the size
 * is fixed at 380x200.
 */
#include "app/ui/uSobre.h"

#include "store/unTUtilitarios.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(QWidget* pai) : QDialog(pai) {
    setObjectName("frmSobre");
    setWindowTitle(QString::fromUtf8("Sobre o TOLV"));
    setModal(true);
    QPixmap p(96, 96);
    p.fill(QColor(0, 70, 140));
    {
        // The block ends the painter before the pixmap is handed to the label.
        QPainter g(&p);
        g.setPen(Qt::white);
        QFont f = g.font();
        f.setBold(true);
        f.setPointSize(16);
        g.setFont(f);
        g.drawText(p.rect(), Qt::AlignCenter, "TOLV");
    }
    auto* figura = new QLabel;
    figura->setPixmap(p);
    auto* titulo = new QLabel(QString::fromUtf8("Sistema TOLV Eletrônica"));
    QFont ft = titulo->font();
    ft.setBold(true);
    ft.setPointSize(ft.pointSize() + 3);
    titulo->setFont(ft);
    QString versao, vigencia;
    // Any exception is swallowed so the box still opens. Whatever was read before the throw is
    // shown, e.g. "Versão " with an empty validity line.
    try {
        versao = Utilitarios()->VersaoSistema(true);
        vigencia = Utilitarios()->TextoJanelaPagamento(true);
    } catch (const std::exception&) {
    }
    lblVersao = new QLabel(QString::fromUtf8("Versão ") + versao);
    lblVersao->setObjectName("lblVersao");
    lblVigencia = new QLabel(vigencia);
    lblVigencia->setObjectName("lblVigencia");
    btnOK = new QPushButton(QString::fromUtf8("&OK"));
    btnOK->setObjectName("btnOK");
    // Enter presses OK.
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* textos = new QVBoxLayout;
    textos->addWidget(titulo);
    textos->addWidget(lblVersao);
    textos->addSpacing(10);
    textos->addWidget(new QLabel(QString::fromUtf8("Tabela de Índices do VADR - Vigência:")));
    textos->addWidget(lblVigencia);
    textos->addStretch();
    auto* topo = new QHBoxLayout;
    topo->addWidget(figura, 0, Qt::AlignTop);
    topo->addLayout(textos, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    // Passing this installs the layout on the dialog, which takes ownership of every widget placed
    // in it.
    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addLayout(botoes);
    setFixedSize(380, 200);
}
