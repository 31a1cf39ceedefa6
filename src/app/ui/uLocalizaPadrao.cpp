/*
 * Builds the filter dialogs on a shared grid of label and edit rows. The base class makes the
 * inscription and name rows, and each subclass adds, relabels or hides rows and fixes its height.
 * Typing into the inscription or PIS box clears the name, and typing into the name or protocol box
 * clears the inscription. Localizar stays disabled until a counted box has text, and TextoBusca
 * passes the boxes to TextoFiltro together with the virtual labels.
 */
#include "app/ui/uLocalizaPadrao.h"

#include "app/unTLocalizar.h"
#include "store/ui/uUtilitariosJanela.h"
#include "store/unTUtilitarios.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// edtPIS and medProtocolo are still null at this point; subclasses create them after this
// constructor returns, which is why every use below checks them.
TfrmLocalizaPadrao::TfrmLocalizaPadrao(QWidget* pai) : QDialog(pai) {
    setObjectName("frmLocalizaPadrao");
    setWindowTitle(QString::fromUtf8("Localizar ..."));
    setModal(true);
    FGrade = new QGridLayout;
    edtInscricao = NovaCaixa(QString::fromUtf8("Inscrição"), "edtInscricao", 0);
    edtInscricao->setMaxLength(14);
    edtNome = NovaCaixa("Nome", "edtNome", 1);
    edtNome->setMaxLength(100);
    btnLocalizar = new QPushButton(QString::fromUtf8("&Localizar"));
    btnLocalizar->setObjectName("btnLocalizar");
    btnFechar = new QPushButton(QString::fromUtf8("&Fechar"));
    btnFechar->setObjectName("btnFechar");
    btnLocalizar->setDefault(true);
    // FPesquisar records which button closed the dialog; closing by Esc or by the title bar leaves
    // it unchanged.
    connect(btnLocalizar, &QPushButton::clicked, this, [this] {
        FPesquisar = true;
        accept();
    });
    connect(btnFechar, &QPushButton::clicked, this, [this] {
        FPesquisar = false;
        reject();
    });
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(btnLocalizar);
    botoes->addWidget(btnFechar);
    botoes->addStretch();
    auto* l = new QHBoxLayout(this);
    l->addLayout(FGrade, 1);
    l->addLayout(botoes);
    setFixedWidth(420);
    AtualizarBotoes();
}

// Adds a label and edit pair at grid row linha and wires the edit to the key filter and to the
// button state; the caller chooses the row, so rows may be added out of order.
QLineEdit* TfrmLocalizaPadrao::NovaCaixa(const QString& rotulo, const QString& nome, int linha) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->installEventFilter(this);
    FGrade->addWidget(new QLabel(rotulo), linha, 0);
    FGrade->addWidget(e, linha, 1);
    connect(e, &QLineEdit::textChanged, this, [this] { AtualizarBotoes(); });
    return e;
}

bool TfrmLocalizaPadrao::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only printable text or a deletion counts as an edit, so navigation keys and bare
        // modifiers clear nothing.
        const bool digita = !k->text().isEmpty() && k->text().at(0).isPrint();
        const bool apaga = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete;
        if (o == edtInscricao || (edtPIS && o == edtPIS)) {
            // When FiltrarTecla swallows the key, the key never reaches the box and the other box
            // is left as it is.
            if (FiltrarTecla(k)) return true;
            // The clearing follows the key press itself, before the key reaches the box, and not
            // the text that results from it.
            if (digita || apaga) edtNome->clear();
        } else if (o == edtNome || (medProtocolo && o == medProtocolo)) {
            if (digita || apaga) edtInscricao->clear();
        }
    }
    return QDialog::eventFilter(o, e);
}

// A hidden PIS box does not count. The protocol box counts only when its text, after SemPontos and
// trimming, is non-empty, so the mask's blank characters alone do not enable the button.
void TfrmLocalizaPadrao::AtualizarBotoes() {
    bool algum = !edtInscricao->text().isEmpty() || !edtNome->text().isEmpty() ||
                 (edtPIS && !edtPIS->isHidden() && !edtPIS->text().isEmpty());
    if (medProtocolo && !TUtilitarios::SemPontos(medProtocolo->text()).trimmed().isEmpty()) algum = true;
    btnLocalizar->setEnabled(algum);
}

QString TfrmLocalizaPadrao::RotuloInscricao() const { return QString::fromUtf8(ROTULO_INSCRICAO); }
QString TfrmLocalizaPadrao::RotuloNome() const { return QString::fromUtf8(ROTULO_RAZAO); }

QString TfrmLocalizaPadrao::TextoBusca() const {
    // Returns an empty string unless the dialog was closed by Localizar.
    if (!FPesquisar) return QString();
    TCamposFiltro c;
    if (medProtocolo) c.Protocolo = medProtocolo->text();
    c.Inscricao = edtInscricao->text();
    c.Nome = edtNome->text();
    if (edtPIS) c.PIS = edtPIS->text();
    // Every box is handed over at once, and TextoFiltro decides which one produces the tagged
    // text.
    return TextoFiltro(c, RotuloInscricao(), RotuloNome());
}

// ------------------------------------------------------------------ companies

TfrmLocalizaEmpresa::TfrmLocalizaEmpresa(int caixas, QWidget* pai) : TfrmLocalizaPadrao(pai) {
    // PIS takes grid row 2. caixas is clamped to 1–3 and the rows from caixas up to 2 are hidden,
    // skipping any empty position. Example: caixas = 1 hides name and PIS and uses height 107.
    setObjectName("frmLocalizaEmpresa");
    setWindowTitle(QString::fromUtf8("Localizar Empresa"));
    edtPIS = NovaCaixa("PIS/PASEP", "edtPIS", 2);
    edtPIS->setMaxLength(11);
    caixas = qBound(1, caixas, 3);
    for (int linha = caixas; linha < 3; ++linha)
        for (int c = 0; c < 2; ++c)
            if (QLayoutItem* it = FGrade->itemAtPosition(linha, c)) it->widget()->setVisible(false);
    const int alturas[] = {107, 146, 187};
    setFixedHeight(alturas[caixas - 1]);
}

// -------------------------------------------------------------------- workers

TfrmLocalizaTrabalhador::TfrmLocalizaTrabalhador(QWidget* pai) : TfrmLocalizaPadrao(pai) {
    setObjectName("frmLocalizaTrabalhador");
    setWindowTitle(QString::fromUtf8("Localizar Trabalhador"));
    // Only the label changes: the row still fills edtInscricao, and the RotuloInscricao override
    // below tags it with the PIS label.
    static_cast<QLabel*>(FGrade->itemAtPosition(0, 0)->widget())->setText("PIS/PASEP");
    edtInscricao->setMaxLength(11);
    setFixedHeight(146);
}

QString TfrmLocalizaTrabalhador::RotuloInscricao() const { return QString::fromUtf8(ROTULO_PIS); }
QString TfrmLocalizaTrabalhador::RotuloNome() const { return QString::fromUtf8(ROTULO_NOME); }

// ------------------------------------------------------------------ protocols

TfrmLocalizaProtocolo::TfrmLocalizaProtocolo(int caixas, QWidget* pai) : TfrmLocalizaPadrao(pai) {
    // Protocol takes grid row 3, after PIS in row 2. caixas is clamped to 2–3, so a 1 behaves as 2
    // and gives height 146.
    setObjectName("frmLocalizaProtocolo");
    setWindowTitle(QString::fromUtf8("Localizar Protocolo"));
    medProtocolo = NovaCaixa("Protocolo", "medProtocolo", 3);
    medProtocolo->setInputMask(MascaraProtocolo());
    edtPIS = NovaCaixa("PIS/PASEP", "edtPIS", 2);
    edtPIS->setMaxLength(11);
    caixas = qBound(2, caixas, 3);
    // Protocol and inscription, and with three boxes the PIS.
    QList<int> ocultas{1};
    if (caixas == 2) ocultas.append(2);
    for (int linha : ocultas)
        for (int c = 0; c < 2; ++c) FGrade->itemAtPosition(linha, c)->widget()->setVisible(false);
    setFixedHeight(caixas == 2 ? 146 : 186);
}
