/*
 * Builds the help dialog from the guide embedded as a Qt resource: the text is cut at its "## "
 * and "### " headings, only sections whose title is in SECOES_USUARIO are kept, and their titles
 * fill the list on the left while the chosen one's markdown fills the browser on the right.
 * FTitulos and FTextos are filled together, so row i of the list always shows text i. The resource
 * is registered before the file is opened.
 */
#include "app/ui/uAjuda.h"

#include <QFile>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

// Q_INIT_RESOURCE may not be used inside a namespace, so it lives in this plain static function,
// which the constructor calls.
static void IniciarRecursoAjuda() { Q_INIT_RESOURCE(ajuda); }

namespace {

// The sections of the guide written for the user (the others are for the
// developers: building, tests, benchmarks, layout).
const QStringList SECOES_USUARIO = {
    QStringLiteral("The main window"),
    QStringLiteral("Movement"),
    QStringLiteral("Closing, processed guides and the receipt"),
    QStringLiteral("Payroll import"),
    QStringLiteral("Identification-key occurrences and rejected resends"),
    QStringLiteral("Reports"),
    QStringLiteral("Balances and request files"),
    QStringLiteral("Backup and restore"),
    QStringLiteral("Reference data and the demonstration index edition"),
};

} // namespace

TfrmAjuda::TfrmAjuda(QWidget* pai) : QDialog(pai) {
    IniciarRecursoAjuda();
    setObjectName("frmAjuda");
    setWindowTitle(QString::fromUtf8("Ajuda - TOLV Eletrônica"));
    resize(820, 560);

    // The guide split at its headings; each user section with its subsections.
    QFile f(QStringLiteral(":/ajuda/README.md"));
    QString guia;
    // If the resource cannot be opened, guia stays empty, no section is kept and the dialog shows
    // the "not available" text instead.
    if (f.open(QIODevice::ReadOnly)) guia = QString::fromUtf8(f.readAll());
    QString titulo, texto;
    // Stores the section gathered so far, but only when its title is a user section; text before
    // the first heading has an empty title and is dropped. A "## " heading is put back in front,
    // so a section that began as "###" shows its title at the top level too.
    auto fechar = [&] {
        if (!titulo.isEmpty() && SECOES_USUARIO.contains(titulo)) {
            FTitulos << titulo;
            FTextos << QStringLiteral("## ") + titulo + QStringLiteral("\n") + texto;
        }
    };
    for (const QString& linha : guia.split(QLatin1Char('\n'))) {
        if (linha.startsWith(QLatin1String("## ")) || linha.startsWith(QLatin1String("### "))) {
            const QString t = linha.mid(linha.indexOf(QLatin1Char(' ')) + 1).trimmed();
            // A "## " heading always closes the current section, so a developer chapter's body is
            // never appended to the user section before it; a "### " heading starts a section only
            // when its title is in the list, and otherwise stays inside the current text as a
            // subsection.
            if (linha.startsWith(QLatin1String("## ")) || SECOES_USUARIO.contains(t)) {
                fechar();
                titulo = t;
                texto.clear();
                continue;
            }
        }
        texto += linha + QLatin1Char('\n');
    }
    // The last section has no heading after it, so it is stored here.
    fechar();

    lstSecoes = new QListWidget;
    lstSecoes->setObjectName("lstSecoes");
    lstSecoes->addItems(FTitulos);
    txtAjuda = new QTextBrowser;
    txtAjuda->setObjectName("txtAjuda");
    txtAjuda->setOpenExternalLinks(false);
    auto* divisor = new QSplitter;
    divisor->addWidget(lstSecoes);
    divisor->addWidget(txtAjuda);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({220, 600});
    auto* fecharBotao = new QPushButton(QString::fromUtf8("&Fechar"));
    fecharBotao->setObjectName("btnFechar");
    connect(fecharBotao, &QPushButton::clicked, this, &QDialog::accept);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(fecharBotao);
    auto* l = new QVBoxLayout(this);
    l->addWidget(divisor, 1);
    l->addLayout(botoes);
    connect(lstSecoes, &QListWidget::currentRowChanged, this, [this](int i) {
        // The bounds check also ignores -1, which the list reports when it has no current row.
        if (i >= 0 && i < FTextos.size()) txtAjuda->setMarkdown(FTextos.at(i));
    });
    // Selecting row 0 fires currentRowChanged, so the first section is shown at once.
    if (!FTitulos.isEmpty()) lstSecoes->setCurrentRow(0);
    else txtAjuda->setPlainText(QString::fromUtf8("A ajuda não está disponível nesta instalação."));
}
