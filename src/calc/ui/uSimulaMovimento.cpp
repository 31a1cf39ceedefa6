/*
 * Shows a finished simulation on two tabs: a company grid filled once from the simulation's
 * companies, and a worker grid whose model is refilled with the chosen company's workers each time
 * the worker tab is entered. The worker model keeps its rows untouched and sorts a vector of
 * indices, so a sort moves no data and the selection follows its rows. Double-clicking a company
 * switches tabs. Double-clicking a worker, or pressing Detalhes, opens the details dialog over the
 * worker rows in their displayed order. SimularMovimento runs the simulation and lifts any
 * override cursor while its message or window is up.
 */
#include "calc/ui/uSimulaMovimento.h"

#include "calc/ui/uDetalhesRecolEmp.h"
#include "calc/unDatasProcesso.h"
#include "store/ui/uUtilitariosJanela.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

// Type 1 is padded to 14 digits and formatted as a CNPJ. Every other type goes to the twelve-digit
// formatter.
QString Inscricao(int tipo, qint64 numero) {
    return tipo == 1 ? TUtilitarios::FormatarCNPJ(QString::number(numero).rightJustified(14, '0'))
                     : TUtilitarios::FormatarDoze(numero);
}

// Every grid made here is read-only, selects one whole row at a time, has no row header, and
// stretches its last column.
QTableWidget* Grade(const QString& nome, const QStringList& colunas) {
    auto* g = new QTableWidget(0, colunas.size());
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(colunas);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// These titles also fix the model's column count, and their order must match the column switch in
// data and sort.
const QStringList TITULOS_TRABALHADOR = {QString::fromUtf8("PIS/PASEP"), QString::fromUtf8("Nome"),
                                         QString::fromUtf8("Admissão"), QString::fromUtf8("Valor")};

} // namespace

// Resets the order to the identity 0..n-1, so Linha(i) returns FLinhas[i] until sort reorders
// FOrdem. Callers that want a sorted view must call sort afterwards.
void TModeloTrabalhadoresSimulados::Definir(std::vector<TTrabalhadorSimulado> linhas) {
    beginResetModel();
    FLinhas = std::move(linhas);
    FOrdem.resize(FLinhas.size());
    for (size_t i = 0; i < FOrdem.size(); ++i) FOrdem[i] = static_cast<int>(i);
    endResetModel();
}

int TModeloTrabalhadoresSimulados::rowCount(const QModelIndex& pai) const {
    // A flat table: a valid parent index has no children.
    return pai.isValid() ? 0 : static_cast<int>(FOrdem.size());
}

int TModeloTrabalhadoresSimulados::columnCount(const QModelIndex& pai) const {
    return pai.isValid() ? 0 : static_cast<int>(TITULOS_TRABALHADOR.size());
}

QVariant TModeloTrabalhadoresSimulados::data(const QModelIndex& indice, int papel) const {
    // An index past the end returns an empty value instead of reaching Linha, whose at() would
    // throw.
    if (!indice.isValid() || indice.row() >= rowCount()) return {};
    const TTrabalhadorSimulado& t = Linha(indice.row());
    // Column 3 (value) is right-aligned and the rest are left-aligned. The header uses the same
    // rule in headerData.
    if (papel == Qt::TextAlignmentRole)
        return indice.column() == 3 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (papel != Qt::DisplayRole) return {};
    switch (indice.column()) {
    case 0: return TUtilitarios::FormatarPIS(t.Nu_pis);
    case 1: return t.NomeTrabalhador.toUpper();
    case 2: return DataParaQDate(t.Dt_admissao).toString("dd/MM/yyyy");
    case 3: return TUtilitarios::FormatarValor(t.Val_Tot_Rec);
    default: return {};
    }
}

QVariant TModeloTrabalhadoresSimulados::headerData(int secao, Qt::Orientation orientacao, int papel) const {
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole) return TITULOS_TRABALHADOR.value(secao);
    if (orientacao == Qt::Horizontal && papel == Qt::TextAlignmentRole && secao == 3)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

// Sorts only FOrdem. Persistent indexes (selection, current row) are remapped so that they keep
// pointing at the same worker.
void TModeloTrabalhadoresSimulados::sort(int coluna, Qt::SortOrder ordem) {
    if (coluna < 0 || coluna >= columnCount()) return;
    // VerticalSortHint tells the attached views that only rows move.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList antes = persistentIndexList();
    std::vector<int> linhasAntes;
    // For each persistent index, this records the underlying row it shows, read through the order
    // that is about to change.
    for (const QModelIndex& i : antes) linhasAntes.push_back(FOrdem.at(static_cast<size_t>(i.row())));
    auto menor = [this, coluna](int a, int b) {
        const TTrabalhadorSimulado& x = FLinhas[static_cast<size_t>(a)];
        const TTrabalhadorSimulado& y = FLinhas[static_cast<size_t>(b)];
        switch (coluna) {
        // PIS values are compared as numbers, so "99" sorts before "100".
        case 0: return x.Nu_pis.toLongLong() < y.Nu_pis.toLongLong();
        case 1: return x.NomeTrabalhador.toUpper() < y.NomeTrabalhador.toUpper();
        case 2: return x.Dt_admissao < y.Dt_admissao;
        default: return x.Val_Tot_Rec < y.Val_Tot_Rec;
        }
    };
    // A stable sort keeps ties in their previous order. Descending order swaps the arguments
    // instead of reversing the result, so equal rows also stay in order.
    if (ordem == Qt::AscendingOrder) std::stable_sort(FOrdem.begin(), FOrdem.end(), menor);
    else std::stable_sort(FOrdem.begin(), FOrdem.end(), [&](int a, int b) { return menor(b, a); });
    // The selection and the current row follow their rows.
    std::vector<int> posicao(FOrdem.size());
    // posicao inverts FOrdem, mapping an underlying row to its displayed position. For example,
    // FOrdem = [2,0,1] gives posicao = [1,2,0], so an index on underlying row 0 moves to displayed
    // row 1.
    for (size_t i = 0; i < FOrdem.size(); ++i) posicao[static_cast<size_t>(FOrdem[i])] = static_cast<int>(i);
    QModelIndexList depois;
    for (size_t k = 0; k < linhasAntes.size(); ++k)
        depois << index(posicao[static_cast<size_t>(linhasAntes[k])], antes[static_cast<int>(k)].column());
    // Each persistent index keeps its column and only changes row.
    changePersistentIndexList(antes, depois);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// The view owns its model through Qt parenting.
TGradeSimulacao::TGradeSimulacao(QWidget* pai) : QTableView(pai), FModelo(new TModeloTrabalhadoresSimulados(this)) {
    setModel(FModelo);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    // Rows of one height: no row is measured.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The fixed height is the font height plus 8 pixels, so scrolling large lists needs no per-row
    // measuring.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    // The starting sort is PIS ascending. With sorting enabled, a header click calls the model's
    // sort with the new indicator.
    horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    setSortingEnabled(true);
    ColunaElastica(this, 1);
    LarguraColuna(this, 0, QString::fromUtf8(AMOSTRA_PIS));
    LarguraColuna(this, 2, QString::fromUtf8(AMOSTRA_DATA));
    LarguraColuna(this, 3, QString::fromUtf8(AMOSTRA_VALOR));
}

// Delegates to the row-based constructor with the simulation's companies and workers.
TfrmSimulaMovimento::TfrmSimulaMovimento(const TSimulacao& simulacao, QWidget* pai)
    : TfrmSimulaMovimento(simulacao.Empresas(), simulacao.Trabalhadores(), pai) {}

TfrmSimulaMovimento::TfrmSimulaMovimento(const std::vector<TEmpresaSimulada>& empresas,
                                         std::vector<TTrabalhadorSimulado> trabalhadores, QWidget* pai)
    : QDialog(pai), FTodos(std::move(trabalhadores)) {
    setObjectName("frmSimulaMovimento");
    setWindowTitle(T("Simulação de Cálculo TOLV"));
    resize(760, 460);

    pgcSimulacao = new QTabWidget;
    pgcSimulacao->setObjectName("pgcSimulacao");
    grdEmpresa = Grade("grdEmpresa", {T("Inscrição"), T("Razão Social"), T("Data Prevista Pgto"),
                                      T("Valor a Recolher"), T("Tipo")});
    grdEmpresa->setColumnHidden(4, true);
    // Every company row shows the same date, the open movement's payment date. The cell is left
    // empty when that date is not positive.
    const QString data = DataPagamento > 0 ? DataParaQDate(DataPagamento).toString("dd/MM/yyyy") : QString();
    for (const TEmpresaSimulada& e : empresas) {
        const int r = grdEmpresa->rowCount();
        grdEmpresa->insertRow(r);
        auto* insc = new QTableWidgetItem(Inscricao(e.tipoInscricao, e.inscricao));
        // The raw number is kept in UserRole, and the type in hidden column 4, so
        // MostrarTrabalhadores can filter without parsing formatted text.
        insc->setData(Qt::UserRole, e.inscricao);
        grdEmpresa->setItem(r, 0, insc);
        grdEmpresa->setItem(r, 1, new QTableWidgetItem(e.razaoSocial.toUpper()));
        grdEmpresa->setItem(r, 2, new QTableWidgetItem(data));
        auto* valor = new QTableWidgetItem(TUtilitarios::FormatarValor(e.subtotal));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdEmpresa->setItem(r, 3, valor);
        grdEmpresa->setItem(r, 4, new QTableWidgetItem(QString::number(e.tipoInscricao)));
    }
    ColunaElastica(grdEmpresa, 1);
    LarguraColuna(grdEmpresa, 0, QString::fromUtf8(AMOSTRA_CNPJ));
    LarguraColuna(grdEmpresa, 2, QString::fromUtf8(AMOSTRA_DATA));
    LarguraColuna(grdEmpresa, 3, QString::fromUtf8(AMOSTRA_VALOR));
    // The first company is preselected, so a tab switch without a click still has a company to
    // show.
    if (grdEmpresa->rowCount() > 0) grdEmpresa->selectRow(0);
    auto* pagEmpresa = new QWidget;
    pagEmpresa->setObjectName("tshEmpresa");
    (new QVBoxLayout(pagEmpresa))->addWidget(grdEmpresa);

    auto* pagTrab = new QWidget;
    pagTrab->setObjectName("tshTrabalhador");
    auto* grupo = new QGroupBox(T(" Empresa "));
    edtInscricao = new QLineEdit;
    edtInscricao->setObjectName("edtInscricao");
    edtRazaoSocial = new QLineEdit;
    edtRazaoSocial->setObjectName("edtRazaoSocial");
    for (QLineEdit* e : {edtInscricao, edtRazaoSocial}) e->setReadOnly(true);
    auto* gg = new QGridLayout(grupo);
    gg->addWidget(new QLabel(T("Inscrição")), 0, 0);
    gg->addWidget(new QLabel(T("Razão Social")), 0, 1);
    gg->addWidget(edtInscricao, 1, 0);
    gg->addWidget(edtRazaoSocial, 1, 1);
    grdTrabalhador = new TGradeSimulacao;
    grdTrabalhador->setObjectName("grdTrabalhador");
    auto* lt = new QVBoxLayout(pagTrab);
    lt->addWidget(grupo);
    lt->addWidget(grdTrabalhador, 1);

    pgcSimulacao->addTab(pagEmpresa, T("Empresa"));
    pgcSimulacao->addTab(pagTrab, T("Trabalhador"));

    btnDetalhes = new QPushButton(T("&Detalhes"));
    btnDetalhes->setObjectName("btnDetalhes");
    btnFechar = new QPushButton(T("&Fechar"));
    btnFechar->setObjectName("btnFechar");
    // Detalhes stays hidden until the worker page becomes current (see PaginaMudou).
    btnDetalhes->setVisible(false);
    connect(btnDetalhes, &QPushButton::clicked, this, [this] { btnDetalhesClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Changing the tab emits currentChanged, which runs PaginaMudou and fills the worker grid.
    connect(grdEmpresa, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        pgcSimulacao->setCurrentIndex(1);
    });
    connect(grdTrabalhador, &QTableView::doubleClicked, this, [this](const QModelIndex&) { btnDetalhesClick(); });
    connect(pgcSimulacao, &QTabWidget::currentChanged, this, [this](int p) { PaginaMudou(p); });
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(btnDetalhes);
    lb->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(pgcSimulacao, 1);
    l->addLayout(lb);
    grdEmpresa->setFocus();
}

// Entering the worker page rebuilds its list from the current company every time. With no
// companies the page is refused by switching back, and FTrocando stops that nested currentChanged
// from running this again.
void TfrmSimulaMovimento::PaginaMudou(int pagina) {
    if (FTrocando) return;
    if (pagina == 1) {
        if (grdEmpresa->rowCount() == 0) {
            FTrocando = true;
            pgcSimulacao->setCurrentIndex(0);
            FTrocando = false;
            return;
        }
        MostrarTrabalhadores();
    }
    // The button is shown only while the worker page is current.
    btnDetalhes->setVisible(pagina == 1);
}

void TfrmSimulaMovimento::MostrarTrabalhadores() {
    // With no current row the first company is used. An empty grid returns before any item is
    // read.
    int linha = grdEmpresa->currentRow();
    if (linha < 0) linha = 0;
    if (linha >= grdEmpresa->rowCount()) return;
    const qint64 inscricao = grdEmpresa->item(linha, 0)->data(Qt::UserRole).toLongLong();
    const int tipo = grdEmpresa->item(linha, 4)->text().toInt();
    edtInscricao->setText(grdEmpresa->item(linha, 0)->text());
    edtRazaoSocial->setText(grdEmpresa->item(linha, 1)->text());
    std::vector<TTrabalhadorSimulado> linhas;
    for (const auto& t : FTodos)
        if (t.Tipo_Inscricao == tipo && t.Nu_Inscricao == inscricao) linhas.push_back(t);
    QHeaderView* cabecalho = grdTrabalhador->horizontalHeader();
    grdTrabalhador->Modelo()->Definir(std::move(linhas));
    // Shown in the order the header's arrow tells.
    grdTrabalhador->Modelo()->sort(cabecalho->sortIndicatorSection(), cabecalho->sortIndicatorOrder());
    if (grdTrabalhador->rowCount() > 0) grdTrabalhador->selectRow(0);
    grdTrabalhador->setFocus();
}

// Copies through Linha, which reads via FOrdem, so position i here is displayed row i. The details
// dialog relies on that when it receives currentRow as its starting index.
std::vector<TTrabalhadorSimulado> TfrmSimulaMovimento::LinhasNaOrdem() const {
    std::vector<TTrabalhadorSimulado> r;
    const int n = grdTrabalhador->rowCount();
    r.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) r.push_back(grdTrabalhador->Modelo()->Linha(i));
    return r;
}

void TfrmSimulaMovimento::btnDetalhesClick() {
    const int linha = grdTrabalhador->currentRow();
    if (linha < 0) return;
    // linha is a displayed position and matches the index of the same worker in LinhasNaOrdem.
    TfrmDetalhesRecolEmp d(LinhasNaOrdem(), linha, this);
    // When the first calculation fails the dialog is never shown.
    if (!d.Mostrar()) return;
    d.exec();
}

// The result is true only when the window was opened. A failed simulation only shows its message.
bool SimularMovimento(QWidget* pai, const TEscopoMovimento& escopo) {
    TSimulacao simulacao;
    const bool ok = simulacao.Simular(escopo);
    // Any override cursor is lifted so the message box or window shows the normal cursor.
    // Afterwards a wait cursor is set again, whatever shape was there before.
    const bool cursor = QApplication::overrideCursor() != nullptr;
    if (cursor) QApplication::restoreOverrideCursor();
    bool mostrada = false;
    if (!ok) {
        const QString c = simulacao.CodigoMensagem();
        // Codes FE0368 and FE0372 are shown as errors. Every other code is shown as information.
        Utilitarios()->MostrarMensagem(c, c == "FE0368" || c == "FE0372" ? mtErro : mtInformacao);
    } else {
        TfrmSimulaMovimento janela(simulacao, pai);
        janela.exec();
        mostrada = true;
    }
    if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    return mostrada;
}
