/*
 * Runs the combined search dialog for companies and workers. The chosen key and target set the
 * content box's length limit and the grid's columns, Localizar fills the grid from
 * LocalizarCadastro, and the row that is current when the dialog closes becomes the result. Each
 * cell stores the index of its entry in FLista, so the choice still holds after the user sorts the
 * grid. Every change of key or target goes through Reiniciar, which empties the box, the list and
 * the grid.
 */
#include "app/ui/uLocalizar.h"

#include "store/ui/uUtilitariosJanela.h"
#include "store/unTUtilitarios.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QFontMetrics>
#include <algorithm>
#include <QVBoxLayout>

namespace {
// This role holds the entry's position in FLista and is set on every cell of a row.
constexpr int PapelIndice = Qt::UserRole + 1;
}

TfrmLocalizar::TfrmLocalizar(QWidget* pai) : QDialog(pai) {
    setObjectName("frmLocalizar");
    setWindowTitle(QString::fromUtf8("Localizar Empresa/Trabalhador"));
    setModal(true);

    auto* grpChave = new QGroupBox(QString::fromUtf8(" Chave de Pesquisa "));
    rbtNome = new QRadioButton("Nome");
    rbtCNPJ = new QRadioButton("CNPJ");
    rbtCEI = new QRadioButton("CEI");
    rbtPIS = new QRadioButton("PIS/PASEP");
    rbtNome->setObjectName("rbtNome");
    rbtCNPJ->setObjectName("rbtCNPJ");
    rbtCEI->setObjectName("rbtCEI");
    rbtPIS->setObjectName("rbtPIS");
    FGrupoChave = new QButtonGroup(this);
    FGrupoChave->addButton(rbtNome, cpNome);
    FGrupoChave->addButton(rbtCNPJ, cpCNPJ);
    FGrupoChave->addButton(rbtCEI, cpCEI);
    FGrupoChave->addButton(rbtPIS, cpPIS);
    // Nome starts checked, and the ChaveMudou call at the end of the constructor applies that
    // state.
    rbtNome->setChecked(true);
    auto* lc = new QHBoxLayout(grpChave);
    for (auto* r : {rbtNome, rbtCNPJ, rbtCEI, rbtPIS}) lc->addWidget(r);

    auto* grpDados = new QGroupBox(QString::fromUtf8(" Dados p/ Busca "));
    cmbProcurar = new QComboBox;
    cmbProcurar->setObjectName("cmbProcurar");
    cmbProcurar->addItems({"Empresa", "Trabalhador"});
    edtConteudo = new QLineEdit;
    edtConteudo->setObjectName("edtConteudo");
    edtConteudo->installEventFilter(this);
    auto* ld = new QHBoxLayout(grpDados);
    ld->addWidget(new QLabel(QString::fromUtf8("Procurar Por:")));
    ld->addWidget(cmbProcurar);
    ld->addWidget(new QLabel(QString::fromUtf8("Conteúdo:")));
    ld->addWidget(edtConteudo, 1);

    grdResultado = new QTableWidget;
    grdResultado->setObjectName("grdResultado");
    grdResultado->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResultado->setSelectionMode(QAbstractItemView::SingleSelection);
    grdResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResultado->verticalHeader()->setVisible(false);
    // One line of text per row.
    grdResultado->verticalHeader()->setMinimumSectionSize(1);
    grdResultado->verticalHeader()->setDefaultSectionSize(grdResultado->fontMetrics().height() + 6);
    grdResultado->setSortingEnabled(true);
    // A double-click closes the dialog only when the search returned rows.
    connect(grdResultado, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        if (!FLista.isEmpty()) accept();
    });

    btnLocalizar = new QPushButton(QString::fromUtf8("&Localizar"));
    btnLocalizar->setObjectName("btnLocalizar");
    btnFechar = new QPushButton(QString::fromUtf8("&Fechar"));
    btnFechar->setObjectName("btnFechar");
    connect(btnLocalizar, &QPushButton::clicked, this, &TfrmLocalizar::Localizar);
    // Fechar accepts rather than rejects; done still records the current row as the choice either
    // way.
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);

    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(btnLocalizar);
    lb->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(grpChave);
    l->addWidget(grpDados);
    l->addWidget(grdResultado, 1);
    l->addLayout(lb);
    resize(560, 380);

    connect(FGrupoChave, &QButtonGroup::idClicked, this, [this](int) { ChaveMudou(); });
    connect(cmbProcurar, &QComboBox::currentIndexChanged, this, [this](int) { ProcurarMudou(); });
    connect(edtConteudo, &QLineEdit::textChanged, this, [this] { AtualizarBotoes(); });
    ChaveMudou();
}

TChavePesquisa TfrmLocalizar::Chave() const { return static_cast<TChavePesquisa>(FGrupoChave->checkedId()); }

// Index 1 is the "Trabalhador" entry of the combo box.
bool TfrmLocalizar::ProcurarTrabalhador() const { return cmbProcurar->currentIndex() == 1; }

void TfrmLocalizar::ChaveMudou() {
    const TChavePesquisa c = Chave();
    {
        // Signals are blocked so that forcing the target does not also run ProcurarMudou, which
        // would call Reiniciar a second time. CNPJ and CEI force Empresa, PIS forces Trabalhador,
        // and only Nome leaves the target free.
        QSignalBlocker b(cmbProcurar);
        if (c == cpCNPJ || c == cpCEI) cmbProcurar->setCurrentIndex(0);
        if (c == cpPIS) cmbProcurar->setCurrentIndex(1);
    }
    cmbProcurar->setEnabled(c == cpNome);
    Reiniciar();
}

void TfrmLocalizar::ProcurarMudou() { Reiniciar(); }

void TfrmLocalizar::Reiniciar() {
    // The limit depends on both the target and the key, and it is set before the box is cleared.
    edtConteudo->setMaxLength(TamanhoConteudo(ProcurarTrabalhador(), Chave()));
    edtConteudo->clear();
    FLista.clear();
    PrepararGrade();
    // Localizar becomes the default button again, so Enter searches until results are shown.
    btnFechar->setDefault(false);
    btnLocalizar->setDefault(true);
    AtualizarBotoes();
    edtConteudo->setFocus();
}

void TfrmLocalizar::PrepararGrade() {
    // Sorting is switched off while the grid is rebuilt so the rows are not reordered as they are
    // filled.
    grdResultado->setSortingEnabled(false);
    grdResultado->clearContents();
    grdResultado->setRowCount(0);
    if (ProcurarTrabalhador()) {
        grdResultado->setColumnCount(3);
        grdResultado->setHorizontalHeaderLabels({"Nome", "PIS/PASEP", QString::fromUtf8("Data Admissão")});
        LarguraColuna(0, 290, QString());
        // The sample texts widen a column enough to fit a fully formatted PIS, date or
        // inscription.
        LarguraColuna(1, 136, QStringLiteral("000.00000.00-0"));
        LarguraColuna(2, 88, QStringLiteral("00/00/0000"));
    } else {
        grdResultado->setColumnCount(2);
        grdResultado->setHorizontalHeaderLabels({QString::fromUtf8("Razão Social"), QString::fromUtf8("Inscrição")});
        LarguraColuna(0, 390, QString());
        LarguraColuna(1, 125, QStringLiteral("00.000.000/0000-00"));
    }
    grdResultado->setSortingEnabled(true);
}

void TfrmLocalizar::LarguraColuna(int coluna, int largura, const QString& exemplo) {
    // Never narrower than its title or than the widest formatted value.
    const int folga = 2 * grdResultado->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grdResultado) + 24;
    // A column with no header item is measured as an empty title, which contributes only the
    // padding.
    const QString titulo = grdResultado->horizontalHeaderItem(coluna)
                               ? grdResultado->horizontalHeaderItem(coluna)->text()
                               : QString();
    QFont negrito = grdResultado->horizontalHeader()->font();
    negrito.setBold(true);
    const int cabecalho = QFontMetrics(negrito).horizontalAdvance(titulo) + folga;
    const int conteudo = grdResultado->fontMetrics().horizontalAdvance(exemplo) + folga;
    grdResultado->setColumnWidth(coluna, std::max({largura, cabecalho, conteudo}));
}

void TfrmLocalizar::AtualizarBotoes() { btnLocalizar->setEnabled(!edtConteudo->text().isEmpty()); }

bool TfrmLocalizar::eventFilter(QObject* o, QEvent* e) {
    // Only the numeric keys pass through FiltrarTecla; with the Nome key the box accepts any
    // typing.
    if (o == edtConteudo && e->type() == QEvent::KeyPress && Chave() != cpNome) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (FiltrarTecla(k)) return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmLocalizar::Localizar() {
    // Text made only of spaces shows the warning and leaves the earlier results in the grid and in
    // FLista.
    if (edtConteudo->text().trimmed().isEmpty()) {
        Utilitarios()->MostrarMensagem("990405", mtAviso);
        return;
    }
    PrepararGrade();
    FLista = LocalizarCadastro(ProcurarTrabalhador(), Chave(), edtConteudo->text());
    if (FLista.isEmpty()) {
        Utilitarios()->MostrarMensagem("990092", mtInformacao);
        edtConteudo->setFocus();
        return;
    }
    grdResultado->setSortingEnabled(false);
    grdResultado->setRowCount(static_cast<int>(FLista.size()));
    for (int i = 0; i < FLista.size(); ++i) {
        const TItemLocalizado& it = FLista[i];
        QStringList colunas;
        // Tipo 1 marks a worker. Any other entry is shown as a company, with CNPJ formatting only
        // when TipoInscricao is 1 and the bare number otherwise.
        if (it.Tipo == 1)
            colunas = {it.Nome, TUtilitarios::FormatarPIS(QString::number(it.PIS)),
                       DataParaQDate(it.DataAdmissao).toString("dd/MM/yyyy")};
        else
            colunas = {it.Nome, it.TipoInscricao == 1 ? TUtilitarios::FormatarCNPJ(QString::number(it.Inscricao))
                                                      : QString::number(it.Inscricao)};
        for (int c = 0; c < colunas.size(); ++c) {
            auto* item = new QTableWidgetItem(colunas[c]);
            // Every cell stores the entry index, so done can read it from column 0 of whichever
            // row is current after sorting.
            item->setData(PapelIndice, i);
            grdResultado->setItem(i, c, item);
        }
    }
    // Turning sorting back on re-sorts by the header's sort column when one was chosen, so row 0
    // is not necessarily FLista[0].
    grdResultado->setSortingEnabled(true);
    grdResultado->setCurrentCell(0, 0);
    // Fechar becomes the default button, so Enter after a search closes the dialog with the
    // current row chosen.
    btnLocalizar->setDefault(false);
    btnFechar->setDefault(true);
    grdResultado->setFocus();
}

void TfrmLocalizar::done(int r) {
    // done runs for every way of closing, Esc included, so a non-empty list always yields a
    // choice; when no row is current, row 0 is taken.
    FEscolhido = -1;
    if (!FLista.isEmpty()) {
        int linha = grdResultado->currentRow();
        if (linha < 0) linha = 0;
        if (QTableWidgetItem* it = grdResultado->item(linha, 0)) FEscolhido = it->data(PapelIndice).toInt();
    }
    QDialog::done(r);
}

bool TfrmLocalizar::Resultado(TItemLocalizado& item) const {
    // Returns false when nothing was chosen, as after no search or an empty result, and leaves
    // item untouched.
    if (FEscolhido < 0 || FEscolhido >= FLista.size()) return false;
    item = FLista[FEscolhido];
    return true;
}
