/*
 * Builds the window that asks the operator for termination balance files: a company page with two
 * partner lists filled from the register, and a worker page that shows the bonds of one chosen
 * company. Rows go between partner lists through Mover, by the arrow buttons or by drag and drop.
 * FEscolhidos keeps a worker choice only for each company whose worker page was opened, keyed by
 * inscription type and number. GuardarTrabalhadores writes the shown company's list back before
 * another company is shown, before Selecao, and on leaving the worker page.
 * EsquecerNaoSelecionadas drops the choice of any company that went back to the available list.
 * Solicitar turns the selection into keys and passes them to SolicitarSaldo.
 */
#include "files/out/ui/uSolicitacaoIS.h"

#include "files/out/ui/uSolicitacaoSaldo.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// UTF-8 conversion so the accented captions and messages are read correctly.
QString T(const char* s) { return QString::fromUtf8(s); }

// Roles of the first cell of a row: the company's inscription, or the bond's key.
enum { rlTipo = Qt::UserRole, rlInscricao, rlPIS, rlCategoria, rlAdmissao, rlEstado };

// One small coloured disc per movement state: out of the movement, marked,
// closed, processed guide loaded.
QIcon IconeEstado(int estado) {
    // Indexed by movement state 0 to 3, in the order described above.
    static const QColor cores[] = {QColor(160, 160, 160), QColor(0, 150, 0), QColor(0, 90, 200), QColor(120, 0, 140)};
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    // qBound clamps any other state to the nearest end: state 7 draws the last colour and -1 draws
    // the first.
    pintor.setBrush(cores[qBound(0, estado, 3)]);
    pintor.setPen(Qt::NoPen);
    pintor.drawEllipse(1, 1, 10, 10);
    return QIcon(p);
}

// Tooltip text for a worker's movement state; any state outside 1 to 3 reads as out of the
// movement.
QString TextoEstado(int estado) {
    switch (estado) {
    case 1: return T("Participando do movimento");
    case 2: return T("Movimento fechado");
    case 3: return T("Guia processada");
    default: return T("Fora do movimento");
    }
}

QToolButton* Botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setMinimumWidth(36);
    return b;
}

// The available and the chosen list of a page: rows dragged from one land in
// the other.
void Parceiras(TListaSelecao* disponiveis, const char* nomeDisponiveis, TListaSelecao* selecionadas,
               const char* nomeSelecionadas) {
    // A list accepts drops only from the list named as its Parceira, so each pair is linked both
    // ways.
    disponiveis->setObjectName(nomeDisponiveis);
    selecionadas->setObjectName(nomeSelecionadas);
    disponiveis->Parceira = selecionadas;
    selecionadas->Parceira = disponiveis;
}

// The moving buttons in a column between the two lists, centred.
QVBoxLayout* ColunaDeBotoes(std::initializer_list<QToolButton*> botoes) {
    auto* c = new QVBoxLayout;
    c->addStretch();
    for (QToolButton* b : botoes) c->addWidget(b);
    c->addStretch();
    return c;
}

// The four buttons move the selected rows, or all rows, to the chosen list
// and back; depoisDeDevolver runs after rows went back to the available list.
void LigarBotoes(QObject* dono, QToolButton* um, QToolButton* todos, QToolButton* devolveUm,
                 QToolButton* devolveTodos, TListaSelecao* disponiveis, TListaSelecao* selecionadas,
                 const std::function<void()>& depoisDeDevolver = {}) {
    // The lambdas copy the list pointers, and dono is the context object, so each connection ends
    // when dono is destroyed.
    QObject::connect(um, &QToolButton::clicked, dono,
                     [=] { TfrmSolicitacaoIS::Mover(disponiveis, selecionadas, false); });
    QObject::connect(todos, &QToolButton::clicked, dono,
                     [=] { TfrmSolicitacaoIS::Mover(disponiveis, selecionadas, true); });
    // Both return buttons share one handler shape, with todas false for devolveUm and true for
    // devolveTodos. depoisDeDevolver runs even when Mover found nothing to move.
    for (auto [botao, todas] : {std::pair{devolveUm, false}, std::pair{devolveTodos, true}})
        QObject::connect(botao, &QToolButton::clicked, dono, [=] {
            TfrmSolicitacaoIS::Mover(selecionadas, disponiveis, todas);
            if (depoisDeDevolver) depoisDeDevolver();
        });
}

} // namespace

// ------------------------------------------------------------------ lists

TListaSelecao::TListaSelecao(const QStringList& titulos, QWidget* pai)
    : QTableWidget(0, static_cast<int>(titulos.size()), pai) {
    setHorizontalHeaderLabels(titulos);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Copy as the default action keeps the source view from removing the rows by itself; they
    // leave the source only through Mover in dropEvent.
    setDefaultDropAction(Qt::CopyAction);
}

void TListaSelecao::dragEnterEvent(QDragEnterEvent* e) {
    // Drags from this same list or from any other widget are refused, so rows cannot be reordered
    // inside one list.
    if (e->source() == Parceira) e->acceptProposedAction();
    else e->ignore();
}

void TListaSelecao::dragMoveEvent(QDragMoveEvent* e) {
    if (e->source() == Parceira) e->acceptProposedAction();
    else e->ignore();
}

// The dragged data is not decoded. Mover moves the partner's selected rows, which are the rows
// being dragged, and appends them at the end whatever the drop position.
void TListaSelecao::dropEvent(QDropEvent* e) {
    if (e->source() != Parceira) {
        e->ignore();
        return;
    }
    // The rows are moved here; the source is told nothing was taken from it.
    TfrmSolicitacaoIS::Mover(Parceira, this, false);
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // The company window connects this signal of the available list to EsquecerNaoSelecionadas.
    emit Soltas();
}

// ----------------------------------------------------------------- window

TfrmSolicitacaoIS::TfrmSolicitacaoIS(QWidget* pai) : QDialog(pai) {
    setObjectName("frmSolicitacaoIS");
    setWindowTitle(T("Solicitação de Arquivo de Saldo Rescisório"));
    auto* l = new QVBoxLayout(this);
    pgcSolicitacao = new QTabWidget(this);
    pgcSolicitacao->setObjectName("pgcSolicitacao");

    // Companies.
    auto* pagEmpresa = new QWidget(pgcSolicitacao);
    auto* le = new QGridLayout(pagEmpresa);
    lstEmpDisponiveis = new TListaSelecao({T("Inscrição"), T("Razão Social")}, pagEmpresa);
    lstEmpSelecionadas = new TListaSelecao({T("Inscrição"), T("Razão Social")}, pagEmpresa);
    Parceiras(lstEmpDisponiveis, "lstEmpDisponiveis", lstEmpSelecionadas, "lstEmpSelecionadas");
    btnSelEmpresa = Botao(pagEmpresa, "btnSelEmpresa", ">", T("Seleciona Empresa"));
    btnSelTodasEmpresas = Botao(pagEmpresa, "btnSelTodasEmpresas", ">>", T("Seleciona todas as empresas"));
    btnDesfazEmpresa = Botao(pagEmpresa, "btnDesfazEmpresa", "<", T("Desfaz a seleção da empresa"));
    btnDesfazTodasEmpresas =
        Botao(pagEmpresa, "btnDesfazTodasEmpresas", "<<", T("Desfaz a seleção de todas as empresas"));
    auto* be = ColunaDeBotoes({btnSelEmpresa, btnSelTodasEmpresas, btnDesfazEmpresa, btnDesfazTodasEmpresas});
    le->addWidget(new QLabel(T("Disponíveis"), pagEmpresa), 0, 0);
    le->addWidget(new QLabel(T("Selecionadas"), pagEmpresa), 0, 2);
    le->addWidget(lstEmpDisponiveis, 1, 0);
    le->addLayout(be, 1, 1);
    le->addWidget(lstEmpSelecionadas, 1, 2);
    pgcSolicitacao->addTab(pagEmpresa, T("Empresa"));

    // Workers of one company.
    auto* pagTrab = new QWidget(pgcSolicitacao);
    auto* lt = new QGridLayout(pagTrab);
    auto* dados = new QGroupBox(T(" Dados da Empresa "), pagTrab);
    auto* ld = new QHBoxLayout(dados);
    lblInscricao = new QLabel(dados);
    lblInscricao->setObjectName("lblInscricao");
    lblRazao = new QLabel(dados);
    lblRazao->setObjectName("lblRazao");
    ld->addWidget(new QLabel(T("Inscrição:"), dados));
    ld->addWidget(lblInscricao);
    ld->addSpacing(16);
    ld->addWidget(new QLabel(T("Razão Social:"), dados));
    ld->addWidget(lblRazao, 1);
    const QStringList colunas{T("PIS/PASEP"), T("Nome"), T("Admissão"), T("Categoria")};
    lstTrabDisponiveis = new TListaSelecao(colunas, pagTrab);
    lstTrabSelecionados = new TListaSelecao(colunas, pagTrab);
    Parceiras(lstTrabDisponiveis, "lstTrabDisponiveis", lstTrabSelecionados, "lstTrabSelecionados");
    btnSelTrabalhador = Botao(pagTrab, "btnSelTrabalhador", ">", T("Seleciona Trabalhador"));
    btnSelTodosTrabalhadores = Botao(pagTrab, "btnSelTodosTrabalhadores", ">>", T("Seleciona todos os trabalhadores"));
    btnDesfazTrabalhador = Botao(pagTrab, "btnDesfazTrabalhador", "<", T("Desfaz a seleção do trabalhador"));
    btnDesfazTodosTrabalhadores =
        Botao(pagTrab, "btnDesfazTodosTrabalhadores", "<<", T("Desfaz a seleção de todos os trabalhadores"));
    auto* bt =
        ColunaDeBotoes({btnSelTrabalhador, btnSelTodosTrabalhadores, btnDesfazTrabalhador, btnDesfazTodosTrabalhadores});
    lt->addWidget(dados, 0, 0, 1, 3);
    lt->addWidget(new QLabel(T("Disponíveis"), pagTrab), 1, 0);
    lt->addWidget(new QLabel(T("Selecionados"), pagTrab), 1, 2);
    lt->addWidget(lstTrabDisponiveis, 2, 0);
    lt->addLayout(bt, 2, 1);
    lt->addWidget(lstTrabSelecionados, 2, 2);
    pgcSolicitacao->addTab(pagTrab, T("Trabalhador"));
    l->addWidget(pgcSolicitacao);

    auto* b = new QHBoxLayout;
    b->addStretch();
    btnSolicitar = new QPushButton(T("&Solicitar"), this);
    btnFechar = new QPushButton(T("&Fechar"), this);
    btnSolicitar->setObjectName("btnSolicitar");
    btnFechar->setObjectName("btnFechar");
    b->addWidget(btnSolicitar);
    b->addWidget(btnFechar);
    l->addLayout(b);

    // Companies returned by button or by drop (next line) lose any worker choice kept for them.
    // Worker lists need no callback, because their choice is read from lstTrabSelecionados when it
    // is saved.
    LigarBotoes(this, btnSelEmpresa, btnSelTodasEmpresas, btnDesfazEmpresa, btnDesfazTodasEmpresas, lstEmpDisponiveis,
                lstEmpSelecionadas, [this] { EsquecerNaoSelecionadas(); });
    connect(lstEmpDisponiveis, &TListaSelecao::Soltas, this, [this] { EsquecerNaoSelecionadas(); });
    LigarBotoes(this, btnSelTrabalhador, btnSelTodosTrabalhadores, btnDesfazTrabalhador, btnDesfazTodosTrabalhadores,
                lstTrabDisponiveis, lstTrabSelecionados);
    connect(pgcSolicitacao, &QTabWidget::currentChanged, this, &TfrmSolicitacaoIS::TrocouPagina);
    connect(btnSolicitar, &QPushButton::clicked, this, [this] { Solicitar(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);

    // Type 1 is zero-padded to 14 digits and formatted as a CNPJ; any other type is shown as 12
    // digits, so inscription 123 of type 2 shows "000000000123". The raw type and number go into
    // the cell's roles, so later keys never depend on the displayed text.
    for (const TEmpresaSolicitada& e : TSolicitacaoSaldoRecisorio::EmpresasDoCadastro()) {
        const int r = lstEmpDisponiveis->rowCount();
        lstEmpDisponiveis->insertRow(r);
        const QString n = QString::number(e.Inscricao);
        auto* i = new QTableWidgetItem(e.TipoInscricao == 1 ? TUtilitarios::FormatarCNPJ(n.rightJustified(14, u'0'))
                                                            : n.rightJustified(12, u'0'));
        i->setData(rlTipo, e.TipoInscricao);
        i->setData(rlInscricao, e.Inscricao);
        lstEmpDisponiveis->setItem(r, 0, i);
        lstEmpDisponiveis->setItem(r, 1, new QTableWidgetItem(e.Nome.toUpper()));
    }
    lstEmpDisponiveis->resizeColumnToContents(0);
    // Both company lists get the same first-column width.
    lstEmpSelecionadas->setColumnWidth(0, lstEmpDisponiveis->columnWidth(0));
    resize(860, 460);
}

// Rows are all rows, or the selected rows sorted ascending so they keep their order in the
// destination. If nothing is chosen, it returns before para's selection is cleared.
void TfrmSolicitacaoIS::Mover(TListaSelecao* de, TListaSelecao* para, bool todas) {
    QList<int> linhas;
    if (todas) {
        for (int r = 0; r < de->rowCount(); ++r) linhas << r;
    } else {
        for (const QModelIndex& i : de->selectionModel()->selectedRows()) linhas << i.row();
        std::sort(linhas.begin(), linhas.end());
    }
    if (linhas.isEmpty()) return;
    para->clearSelection();
    for (int r : linhas) {
        const int nova = para->rowCount();
        para->insertRow(nova);
        // takeItem hands each item over and leaves an empty row in de until it is removed below.
        for (int c = 0; c < de->columnCount(); ++c) para->setItem(nova, c, de->takeItem(r, c));
        // Each moved row is selected in the destination, so after a move the moved rows are what
        // is highlighted there.
        para->selectionModel()->select(para->model()->index(nova, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Removal runs bottom-up so earlier indices stay valid: moving rows 1 and 3, removing row 1
    // first would shift row 3 to row 2.
    for (auto it = linhas.crbegin(); it != linhas.crend(); ++it) de->removeRow(*it);
}

void TfrmSolicitacaoIS::TrocouPagina(int pagina) {
    // FTrocando is set while this code changes the tab itself, because setCurrentIndex emits
    // currentChanged again.
    if (FTrocando) return;
    // Page 1 is the worker page. A refused opening sends the user back to the company page;
    // leaving for any other page saves the shown worker choice.
    if (pagina == 1) {
        if (!AbrirTrabalhadores()) {
            FTrocando = true;
            pgcSolicitacao->setCurrentIndex(0);
            FTrocando = false;
        }
    } else {
        GuardarTrabalhadores();
    }
}

bool TfrmSolicitacaoIS::AbrirTrabalhadores() {
    QList<int> linhas;
    for (const QModelIndex& i : lstEmpSelecionadas->selectionModel()->selectedRows()) linhas << i.row();
    // With nothing selected and exactly one selected company, that company is used.
    if (linhas.isEmpty() && lstEmpSelecionadas->rowCount() == 1) linhas << 0;
    QString codigo;
    // No company gives SS0116, several companies give SS0403, and a company without bonds gives
    // SS0350, each shown as a warning.
    if (linhas.isEmpty()) codigo = QStringLiteral("0116");
    else if (linhas.size() > 1) codigo = QStringLiteral("0403");
    QVector<TVinculoSolicitado> vinculos;
    TChaveEmpresa chave{0, 0};
    if (codigo.isEmpty()) {
        const QTableWidgetItem* i = lstEmpSelecionadas->item(linhas.first(), 0);
        chave = {i->data(rlTipo).toInt(), i->data(rlInscricao).toLongLong()};
        vinculos = TSolicitacaoSaldoRecisorio::VinculosDaEmpresa(chave.first, chave.second);
        if (vinculos.isEmpty()) codigo = QStringLiteral("0350");
    }
    if (!codigo.isEmpty()) {
        Utilitarios()->MostrarMensagem("SS" + codigo, mtAviso);
        return false;
    }
    // Must come before the worker lists are emptied below, or the previously shown company's
    // choice would be lost.
    GuardarTrabalhadores();
    const int linha = linhas.first();
    lblInscricao->setText(lstEmpSelecionadas->item(linha, 0)->text());
    lblRazao->setText(lstEmpSelecionadas->item(linha, 1)->text());
    // A company never opened has no entry, so all of its workers start in the available list.
    const bool aberta = FEscolhidos.contains(chave);
    const QVector<TChaveVinculo> escolhidos = FEscolhidos.value(chave);
    lstTrabDisponiveis->setRowCount(0);
    lstTrabSelecionados->setRowCount(0);
    for (const TVinculoSolicitado& v : vinculos) {
        // A bond counts as chosen when the PIS and category match and the admission falls on the
        // same day through DiaDe, not the raw double.
        const bool escolhido = aberta && std::any_of(escolhidos.begin(), escolhidos.end(), [&](const TChaveVinculo& c) {
                                             return c.pis == v.Chave.pis && c.categoria == v.Chave.categoria &&
                                                    DiaDe(c.admissao) == DiaDe(v.Chave.admissao);
                                         });
        TListaSelecao* lista = escolhido ? lstTrabSelecionados : lstTrabDisponiveis;
        const int r = lista->rowCount();
        lista->insertRow(r);
        // The PIS is padded to 11 digits before formatting: 1234 becomes "00000001234".
        const QString pis = QString::number(v.Chave.pis).rightJustified(11, u'0');
        auto* i = new QTableWidgetItem(IconeEstado(v.EstadoMovimento), TUtilitarios::FormatarPIS(pis));
        i->setToolTip(TextoEstado(v.EstadoMovimento));
        i->setData(rlPIS, v.Chave.pis);
        i->setData(rlCategoria, v.Chave.categoria);
        // The key parts live on column 0, so GuardarTrabalhadores rebuilds the keys from the
        // items.
        i->setData(rlAdmissao, v.Chave.admissao);
        i->setData(rlEstado, v.EstadoMovimento);
        lista->setItem(r, 0, i);
        lista->setItem(r, 1, new QTableWidgetItem(v.Nome));
        lista->setItem(r, 2, new QTableWidgetItem(DataParaQDate(v.Chave.admissao).toString("dd/MM/yyyy")));
        lista->setItem(r, 3, new QTableWidgetItem(QString::number(v.Chave.categoria).rightJustified(2, u'0')));
    }
    for (TListaSelecao* lista : {lstTrabDisponiveis, lstTrabSelecionados}) lista->resizeColumnToContents(0);
    FMostrada = chave;
    // An entry now exists even with nothing chosen. This marks the company as opened, so Selecao
    // stops sending all of its workers and GuardarTrabalhadores will save it.
    FEscolhidos[chave] = escolhidos;
    // When called while the company page is current, the tab switches under the FTrocando guard,
    // so TrocouPagina does not open the page a second time.
    if (pgcSolicitacao->currentIndex() != 1) {
        FTrocando = true;
        pgcSolicitacao->setCurrentIndex(1);
        FTrocando = false;
    }
    return true;
}

void TfrmSolicitacaoIS::GuardarTrabalhadores() {
    // Does nothing when the shown company has no entry, as after EsquecerNaoSelecionadas resets
    // FMostrada to {0, 0}.
    if (!FEscolhidos.contains(FMostrada)) return;
    QVector<TChaveVinculo> escolhidos;
    for (int r = 0; r < lstTrabSelecionados->rowCount(); ++r) {
        const QTableWidgetItem* i = lstTrabSelecionados->item(r, 0);
        TChaveVinculo c;
        c.tipoInscricao = FMostrada.first;
        c.inscricao = FMostrada.second;
        c.pis = i->data(rlPIS).toLongLong();
        c.categoria = i->data(rlCategoria).toInt();
        c.admissao = i->data(rlAdmissao).toDouble();
        escolhidos.append(c);
    }
    // The kept choice is replaced by the rows now in the selected list, in their order.
    FEscolhidos[FMostrada] = escolhidos;
}

void TfrmSolicitacaoIS::EsquecerNaoSelecionadas() {
    // Keys of the companies still in the selected list, built from the cell roles.
    QSet<TChaveEmpresa> selecionadas;
    for (int r = 0; r < lstEmpSelecionadas->rowCount(); ++r) {
        const QTableWidgetItem* i = lstEmpSelecionadas->item(r, 0);
        selecionadas.insert({i->data(rlTipo).toInt(), i->data(rlInscricao).toLongLong()});
    }
    for (auto it = FEscolhidos.begin(); it != FEscolhidos.end();) {
        if (selecionadas.contains(it.key())) ++it;
        else it = FEscolhidos.erase(it);
    }
    // When the shown company went back, the worker page is emptied, so no stale list is saved
    // under another key.
    if (!selecionadas.contains(FMostrada)) {
        FMostrada = {0, 0};
        lstTrabDisponiveis->setRowCount(0);
        lstTrabSelecionados->setRowCount(0);
        lblInscricao->clear();
        lblRazao->clear();
    }
}

QVector<TEmpresaSolicitada> TfrmSolicitacaoIS::Selecao() {
    // Saves first, so changes on the worker page still on show are included.
    GuardarTrabalhadores();
    QVector<TEmpresaSolicitada> r;
    for (int l = 0; l < lstEmpSelecionadas->rowCount(); ++l) {
        const QTableWidgetItem* i = lstEmpSelecionadas->item(l, 0);
        TEmpresaSolicitada e;
        e.TipoInscricao = i->data(rlTipo).toInt();
        e.Inscricao = i->data(rlInscricao).toLongLong();
        e.Nome = lstEmpSelecionadas->item(l, 1)->text();
        const TChaveEmpresa chave{e.TipoInscricao, e.Inscricao};
        // A company whose worker page was never opened takes all its workers.
        e.TodosTrabalhadores = !FEscolhidos.contains(chave);
        e.Vinculos = FEscolhidos.value(chave);
        r.append(e);
    }
    return r;
}

bool TfrmSolicitacaoIS::Solicitar() {
    TArrRegRegistro chaves;
    // ChavesDaSelecao fills chaves and returns a message code when it refuses the selection.
    const QString codigo = TSolicitacaoSaldoRecisorio::ChavesDaSelecao(Selecao(), chaves);
    if (!codigo.isEmpty()) {
        Utilitarios()->MostrarMensagem("SS" + codigo, mtAviso);
        return false;
    }
    // The dialog is accepted only when the request was written; a cancelled path or a failure
    // keeps it open.
    if (!SolicitarSaldo(this, chaves)) return false;
    accept();
    return true;
}
