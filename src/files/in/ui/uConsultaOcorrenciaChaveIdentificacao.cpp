/*
 * Three-tab dialog that browses stored identification-key occurrences: the responsible rows, the
 * companies of one responsible and the workers of one company. Each tab is a QTableWidget whose
 * trailing hidden columns keep the keys (responsible number, company line, worker line) that tab
 * changes, deletion, search and the report read back. PaginaMudou loads the next list only on a
 * change from the tab before it, caching the listed responsible in FNumero and the listed company
 * in FLinhaEmpresa. FTrocando keeps tab changes made by code from re-running those checks. Static
 * function holders can replace the report preview and the filter dialog.
 */
#include "files/in/ui/uConsultaOcorrenciaChaveIdentificacao.h"

#include "app/ui/uBuscaGrade.h"
#include "app/unTLocalizar.h"

#include "files/in/unTOcorrenciaHmlgo.h"
#include "guides/unTRelOcorrenciaChaveIdentificacao.h"
#include "guides/ui/uQReportPreview.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Function-local statics hold the optional replacements for the report preview and the filter
// dialog; while one is empty, the real preview or dialog is used.
std::function<void(TRelOcorrenciaChaveIdentificacao&)>& Visualizacao() {
    static std::function<void(TRelOcorrenciaChaveIdentificacao&)> f;
    return f;
}
std::function<QString(QWidget*, const QString&)>& Pergunta() {
    static std::function<QString(QWidget*, const QString&)> f;
    return f;
}

// A cell that sorts by its key (dates, numbers) instead of its text.
class TCelula : public QTableWidgetItem {
public:
    // The key goes in Qt::UserRole, so the shown text can be formatted freely while sorting uses
    // the raw value.
    TCelula(const QString& texto, const QVariant& chave) : QTableWidgetItem(texto) { setData(Qt::UserRole, chave); }
    // When both keys are valid, the keys are compared, so a 15/12/2019 cell sorts before a
    // 02/01/2020 cell although its text is larger. Otherwise this falls back to comparing the
    // text.
    bool operator<(const QTableWidgetItem& outro) const override {
        const QVariant a = data(Qt::UserRole), b = outro.data(Qt::UserRole);
        if (a.isValid() && b.isValid()) return QVariant::compare(a, b) < 0;
        return QTableWidgetItem::operator<(outro);
    }
};

// Builds a read-only, row-selecting, sortable grid with ocultas hidden columns after the titled
// ones; widths apply to the leading columns only.
QTableWidget* Grade(const QStringList& titulos, const QList<int>& larguras, int ocultas) {
    // For the responsible grid, 4 titles plus 2 hidden columns make 6 columns, with the hidden
    // ones at 4 and 5, the indices R_NUMERO and R_ESTADO name.
    auto* g = new QTableWidget(0, titulos.size() + ocultas);
    QStringList todos = titulos;
    for (int i = 0; i < ocultas; ++i) todos << QString();
    g->setHorizontalHeaderLabels(todos);
    for (int i = 0; i < larguras.size(); ++i) g->setColumnWidth(i, larguras.at(i));
    for (int i = 0; i < ocultas; ++i) g->setColumnHidden(titulos.size() + i, true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->setSortingEnabled(true);
    return g;
}

QString Inscricao(int tipo, qint64 numero) {
    return TRelOcorrenciaChaveIdentificacao::Inscricao(tipo, QString::number(numero));
}

// A missing cell gives empty text instead of dereferencing null, and callers reading a hidden key
// then get 0 from toInt.
QString Texto(const QTableWidget* g, int linha, int coluna) {
    const QTableWidgetItem* i = g->item(linha, coluna);
    return i ? i->text() : QString();
}

// Drops the application override cursor first, so a wait cursor in effect does not stay over the
// message box.
void Mensagem(const QString& codigo, TTipoMensagem tipo = mtInformacao) {
    QApplication::restoreOverrideCursor();
    Utilitarios()->MostrarMensagem(codigo, tipo);
}

// Hidden columns.
constexpr int R_NUMERO = 4, R_ESTADO = 5;
// The company grid has 3 titled columns, so its hidden keys sit at 3 and 4. The worker grid has 4
// titled columns, so its hidden line sits at 4.
constexpr int E_NUMERO = 3, E_LINHA = 4;
constexpr int T_LINHA = 4;

} // namespace

void TfrmConsultaOcorrenciaChaveIdentificacao::DefinirVisualizacao(
    std::function<void(TRelOcorrenciaChaveIdentificacao&)> f) {
    Visualizacao() = std::move(f);
}

void TfrmConsultaOcorrenciaChaveIdentificacao::DefinirPergunta(std::function<QString(QWidget*, const QString&)> f) {
    Pergunta() = std::move(f);
}

// Builds the tabs, the button row and the signal wiring; no data is read until Carregar.
TfrmConsultaOcorrenciaChaveIdentificacao::TfrmConsultaOcorrenciaChaveIdentificacao(QWidget* pai)
    : QDialog(pai), FResponsavel(std::make_unique<TResponsavelHmlgo>()) {
    setObjectName("frmConsultaOcorrenciaChaveIdentificacao");
    setWindowTitle(QString::fromUtf8("Consulta Ocorrência Chave Identificação"));
    resize(760, 480);
    pgcConsulta = new QTabWidget(this);

    auto* pResp = new QWidget;
    grdResponsavel = Grade({QString(), "Inscrição", "Razão Social", "Data Recebimento"}, {16, 120, 330, 100}, 2);
    grdResponsavel->setObjectName("grdResponsavel");
    chkTodosResponsaveis = new QCheckBox(QString::fromUtf8("&Selecionar Todas"));
    auto* lr = new QVBoxLayout(pResp);
    lr->addWidget(grdResponsavel);
    lr->addWidget(chkTodosResponsaveis);
    pgcConsulta->addTab(pResp, QString::fromUtf8("Responsável"));

    auto* pEmp = new QWidget;
    lblResponsavel = new QLabel;
    grdEmpresa = Grade({"Inscrição", "Razão Social", "Identificador"}, {120, 330, 100}, 2);
    grdEmpresa->setObjectName("grdEmpresa");
    chkTodasEmpresas = new QCheckBox(QString::fromUtf8("&Selecionar Todas"));
    auto* le = new QVBoxLayout(pEmp);
    le->addWidget(lblResponsavel);
    le->addWidget(grdEmpresa);
    le->addWidget(chkTodasEmpresas);
    pgcConsulta->addTab(pEmp, QStringLiteral("Empresa"));

    auto* pTrab = new QWidget;
    lblEmpresa = new QLabel;
    grdTrabalhador = Grade({"PIS/PASEP", "Nome", "Admissão", "Categoria"}, {120, 290, 90, 50}, 1);
    grdTrabalhador->setObjectName("grdTrabalhador");
    chkTodosTrabalhadores = new QCheckBox(QString::fromUtf8("&Selecionar Todos"));
    auto* lt = new QVBoxLayout(pTrab);
    lt->addWidget(lblEmpresa);
    lt->addWidget(grdTrabalhador);
    lt->addWidget(chkTodosTrabalhadores);
    pgcConsulta->addTab(pTrab, QStringLiteral("Trabalhador"));

    btnLocalizar = new QPushButton(QStringLiteral("&Localizar"));
    btnExcluir = new QPushButton(QStringLiteral("Excl&uir"));
    btnImprimir = new QPushButton(QStringLiteral("&Imprimir"));
    btnFechar = new QPushButton(QStringLiteral("&Fechar"));
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    for (QPushButton* b : {btnLocalizar, btnExcluir, btnImprimir, btnFechar}) botoes->addWidget(b);
    auto* l = new QVBoxLayout(this);
    l->addWidget(pgcConsulta);
    l->addLayout(botoes);

    // Every tab change, by the user or by code, goes through PaginaMudou, which may send the user
    // back to an earlier tab.
    connect(pgcConsulta, &QTabWidget::currentChanged, this, [this](int p) { PaginaMudou(p); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { Localizar(); });
    const QList<QPair<QCheckBox*, QTableWidget*>> pares = {
        {chkTodosResponsaveis, grdResponsavel}, {chkTodasEmpresas, grdEmpresa}, {chkTodosTrabalhadores, grdTrabalhador}};
    for (const auto& p : pares) {
        QCheckBox* c = p.first;
        QTableWidget* g = p.second;
        // Checking the box selects every row. Unchecking it leaves only the first row selected
        // rather than none.
        connect(c, &QCheckBox::clicked, this, [this, c, g] { MarcarTodos(g, c->isChecked()); });
        // Keeps the check box in step with the selection: it is ticked only when the grid has rows
        // and all of them are selected. The buttons are refreshed too, since printing depends on
        // the responsible selection.
        connect(g, &QTableWidget::itemSelectionChanged, this, [this, c, g] {
            c->setChecked(g->rowCount() > 0 && LinhasSelecionadas(g).size() == g->rowCount());
            AtualizarBotoes();
        });
    }
    // Double-clicking drills down one tab, and the same checks as a tab click apply through
    // PaginaMudou.
    connect(grdResponsavel, &QTableWidget::cellDoubleClicked, this,
            [this] { pgcConsulta->setCurrentIndex(AbaEmpresa); });
    connect(grdEmpresa, &QTableWidget::cellDoubleClicked, this,
            [this] { pgcConsulta->setCurrentIndex(AbaTrabalhador); });
}

TfrmConsultaOcorrenciaChaveIdentificacao::~TfrmConsultaOcorrenciaChaveIdentificacao() = default;

// ConsultarOcorrenciasChave opens the window only when this returns true.
bool TfrmConsultaOcorrenciaChaveIdentificacao::Carregar() {
    ListarResponsaveis();
    return grdResponsavel->rowCount() > 0;
}

// Row numbers of the selected rows, sorted ascending, so sel.first() is always the topmost
// selected row.
QList<int> TfrmConsultaOcorrenciaChaveIdentificacao::LinhasSelecionadas(QTableWidget* g) const {
    QList<int> r;
    for (const QModelIndex& i : g->selectionModel()->selectedRows()) r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}

void TfrmConsultaOcorrenciaChaveIdentificacao::MarcarTodos(QTableWidget* g, bool todos) {
    g->clearSelection();
    if (g->rowCount() == 0) return;
    if (todos) g->selectAll();
    else g->selectRow(0);
}

// Reloads every responsible row and selects row selecionar, clamped into range. After deleting
// rows 2 and 3 of 5, selecionar 2 with 3 rows left selects index 2, the row that followed them.
void TfrmConsultaOcorrenciaChaveIdentificacao::ListarResponsaveis(int selecionar) {
    FResponsavel->LiberarEmpresas();
    FResponsavel->CarregarTodos();
    // Sorting stays off while filling, because with it on Qt can move a row as its cells are set
    // and n would no longer point at that row.
    grdResponsavel->setSortingEnabled(false);
    grdResponsavel->setRowCount(0);
    int n = 0;
    for (FResponsavel->Primeiro(); !FResponsavel->Fim(); FResponsavel->Proximo(), ++n) {
        grdResponsavel->insertRow(n);
        const QString estado = FResponsavel->Estado;
        auto* icone = new QTableWidgetItem;
        // State 1 gets an apply icon and state 2 a cancel icon; any other state has no icon and
        // only its own tooltip.
        if (estado == QLatin1String("1"))
            icone->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
        else if (estado == QLatin1String("2"))
            icone->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
        icone->setToolTip(estado == QLatin1String("1")   ? QStringLiteral("Acatado")
                          : estado == QLatin1String("2") ? QStringLiteral("Rejeitado")
                                                         : QString::fromUtf8("Sem Procuração"));
        if (estado != QLatin1String("0")) icone->setText(QString());
        grdResponsavel->setItem(n, 0, icone);
        grdResponsavel->setItem(n, 1, new QTableWidgetItem(Inscricao(FResponsavel->TipoInscricao, FResponsavel->Inscricao)));
        grdResponsavel->setItem(n, 2, new QTableWidgetItem(FResponsavel->RazaoSocial));
        const QDate d = DataParaQDate(FResponsavel->DataRetorno);
        grdResponsavel->setItem(n, 3, new TCelula(d.toString("dd/MM/yyyy"), d));
        grdResponsavel->setItem(n, R_NUMERO, new QTableWidgetItem(FResponsavel->Numero));
        grdResponsavel->setItem(n, R_ESTADO, new QTableWidgetItem(estado));
    }
    grdResponsavel->setSortingEnabled(true);
    // Both caches are cleared, so the next visit to the company tab always reloads its list.
    FNumero.clear();
    FLinhaEmpresa = -1;
    if (n > 0) grdResponsavel->selectRow(std::clamp(selecionar, 0, n - 1));
    AtualizarBotoes();
}

// Lists the companies of responsible numero and records it in FNumero. Returns false when there
// are none, and PaginaMudou then sends the user back to the responsible tab.
bool TfrmConsultaOcorrenciaChaveIdentificacao::ListarEmpresas(const QString& numero) {
    TEmpresaHmlgo empresas;
    empresas.CarregarDoArquivo(numero);
    grdEmpresa->setSortingEnabled(false);
    grdEmpresa->setRowCount(0);
    int n = 0;
    for (empresas.Primeiro(); !empresas.Fim(); empresas.Proximo(), ++n) {
        grdEmpresa->insertRow(n);
        grdEmpresa->setItem(n, 0, new QTableWidgetItem(Inscricao(empresas.TipoInscricao, empresas.Inscricao)));
        grdEmpresa->setItem(n, 1, new QTableWidgetItem(empresas.RazaoSocial));
        grdEmpresa->setItem(n, 2, new TCelula(QString::number(empresas.IdentificadorGuia), empresas.IdentificadorGuia));
        grdEmpresa->setItem(n, E_NUMERO, new QTableWidgetItem(empresas.Numero));
        grdEmpresa->setItem(n, E_LINHA, new QTableWidgetItem(QString::number(empresas.Linha)));
    }
    grdEmpresa->setSortingEnabled(true);
    FNumero = numero;
    // A new company list means the previously listed worker company no longer applies.
    FLinhaEmpresa = -1;
    if (n > 0) grdEmpresa->selectRow(0);
    return n > 0;
}

// Lists the workers of company linhaEmpresa under the responsible in FNumero, then records that
// company. Returns false when there are none.
bool TfrmConsultaOcorrenciaChaveIdentificacao::ListarTrabalhadores(int linhaEmpresa) {
    TEmpregadoHmlgo t;
    t.CarregarDaEmpresa(FNumero, linhaEmpresa);
    grdTrabalhador->setSortingEnabled(false);
    grdTrabalhador->setRowCount(0);
    int n = 0;
    for (t.Primeiro(); !t.Fim(); t.Proximo(), ++n) {
        grdTrabalhador->insertRow(n);
        // The PIS is zero-padded to 11 digits and formatted, but sorts by its number. The category
        // shows two digits (5 as 05) and sorts numerically.
        grdTrabalhador->setItem(n, 0, new TCelula(TUtilitarios::FormatarPIS(QString::number(t.PIS).rightJustified(11, '0')), t.PIS));
        grdTrabalhador->setItem(n, 1, new QTableWidgetItem(t.Nome));
        const QDate d = DataParaQDate(t.Admissao);
        grdTrabalhador->setItem(n, 2, new TCelula(d.toString("dd/MM/yyyy"), d));
        grdTrabalhador->setItem(n, 3, new TCelula(QStringLiteral("%1").arg(t.Categoria, 2, 10, QChar('0')), t.Categoria));
        grdTrabalhador->setItem(n, T_LINHA, new QTableWidgetItem(QString::number(t.Linha)));
    }
    grdTrabalhador->setSortingEnabled(true);
    FLinhaEmpresa = linhaEmpresa;
    if (n > 0) grdTrabalhador->selectRow(0);
    return n > 0;
}

// Checks a tab change against the tab before it (FAbaAnterior) and either loads the list the new
// tab needs or sends the user back.
void TfrmConsultaOcorrenciaChaveIdentificacao::PaginaMudou(int pagina) {
    // Re-entry guard: the setCurrentIndex calls below fire currentChanged again.
    if (FTrocando) return;
    FTrocando = true;
    // Runs on every exit, early returns included. It clears the guard, records the tab finally
    // left open (possibly the one sent back to) as FAbaAnterior, and refreshes the buttons.
    struct Fim {
        TfrmConsultaOcorrenciaChaveIdentificacao* j;
        ~Fim() {
            j->FTrocando = false;
            j->FAbaAnterior = j->pgcConsulta->currentIndex();
            j->AtualizarBotoes();
        }
    } fim{this};
    auto voltar = [&](int aba, const QString& codigo) {
        if (!codigo.isEmpty()) Mensagem(codigo);
        pgcConsulta->setCurrentIndex(aba);
    };
    // This branch runs only on a change from the responsible tab to the company tab. Coming back
    // from the worker tab keeps the company list as it is.
    if (pagina == AbaEmpresa && FAbaAnterior == AbaResponsavel) {
        const QList<int> sel = LinhasSelecionadas(grdResponsavel);
        // Exactly one responsible must be selected; with none or several, the user goes back with
        // message QY0229.
        if (sel.size() != 1) return voltar(AbaResponsavel, QStringLiteral("QY0229"));
        const int r = sel.first();
        const QString numero = Texto(grdResponsavel, r, R_NUMERO);
        // The list is reloaded only for a different responsible. An empty result clears FNumero
        // and returns without a message.
        if (numero != FNumero && !ListarEmpresas(numero)) {
            FNumero.clear();
            return voltar(AbaResponsavel, QString());
        }
        if (grdEmpresa->rowCount() == 0) return voltar(AbaResponsavel, QString());
        lblResponsavel->setText(QString::fromUtf8(" Dados do Responsável: ") + Texto(grdResponsavel, r, 1) + " - " +
                                Texto(grdResponsavel, r, 2));
    } else if (pagina == AbaTrabalhador) {
        // Jumping straight from the responsible tab to the worker tab is refused silently, since
        // no company has been chosen.
        if (FAbaAnterior == AbaResponsavel) return voltar(AbaResponsavel, QString());
        const QList<int> sel = LinhasSelecionadas(grdEmpresa);
        if (sel.size() != 1) return voltar(AbaEmpresa, QStringLiteral("QY0229"));
        const int linha = Texto(grdEmpresa, sel.first(), E_LINHA).toInt();
        // The worker list is rebuilt on each entry from the company tab, even for the same
        // company.
        if (!ListarTrabalhadores(linha)) return voltar(AbaEmpresa, QString());
        lblEmpresa->setText(QString::fromUtf8(" Dados da Empresa: ") + Texto(grdEmpresa, sel.first(), 0) + " - " +
                            Texto(grdEmpresa, sel.first(), 1) + "\n" + lblResponsavel->text());
    }
}

// Localizar has nothing to search on the responsible tab, and Excluir does not delete workers.
// Printing from the responsible tab needs exactly one selected row.
void TfrmConsultaOcorrenciaChaveIdentificacao::AtualizarBotoes() {
    const int aba = pgcConsulta->currentIndex();
    btnLocalizar->setEnabled(aba != AbaResponsavel);
    btnExcluir->setEnabled(aba != AbaTrabalhador);
    btnImprimir->setEnabled(aba != AbaResponsavel || LinhasSelecionadas(grdResponsavel).size() == 1);
}

// Deletes the selected responsible rows, or the selected companies of the listed responsible,
// after a confirmation, then refreshes the lists.
void TfrmConsultaOcorrenciaChaveIdentificacao::Excluir() {
    const int aba = pgcConsulta->currentIndex();
    if (aba == AbaTrabalhador) return;
    QTableWidget* g = aba == AbaResponsavel ? grdResponsavel : grdEmpresa;
    const QList<int> sel = LinhasSelecionadas(g);
    if (sel.isEmpty()) return;
    QApplication::restoreOverrideCursor();
    if (Utilitarios()->MostrarMensagem(QStringLiteral("QY0036"), mtConfirmacao, 0, QString(), bNao, BOTOES_SIM_NAO) !=
        mrYes)
        return;
    TDBUtils* s = DBUtils();
    // A transaction is opened and ended only when none is active, so an outer transaction is
    // joined and left for its owner to commit.
    const bool iniciou = !s->EmTransacao();
    bool todas = false;
    try {
        if (iniciou) s->IniciarTransacao();
        if (aba == AbaResponsavel) {
            for (int r : sel) FResponsavel->Excluir(Texto(grdResponsavel, r, R_NUMERO));
        } else if (chkTodasEmpresas->isChecked()) {
            // Every company goes: the responsible row goes with them.
            FResponsavel->Excluir(FNumero);
            todas = true;
        } else {
            TEmpresaHmlgo e;
            e.Numero = FNumero;
            // Each company is deleted by the line kept in the hidden E_LINHA column of its
            // selected row.
            for (int r : sel) e.Excluir(Texto(grdEmpresa, r, E_LINHA).toInt());
        }
        if (iniciou) s->Commit();
    } catch (const std::exception&) {
        try {
            if (iniciou) s->Rollback();
        } catch (...) {
        }
        Mensagem(QStringLiteral("QY0144"), mtErro);
        return;
    }
    // After a responsible deletion the list reloads at the first deleted row; after deleting every
    // company it starts from the top. FTrocando keeps this tab change from running PaginaMudou's
    // checks.
    if (aba == AbaResponsavel || todas) {
        FTrocando = true;
        ListarResponsaveis(aba == AbaResponsavel ? sel.first() : 0);
        pgcConsulta->setCurrentIndex(AbaResponsavel);
        FAbaAnterior = AbaResponsavel;
        FTrocando = false;
        AtualizarBotoes();
    } else {
        const QString numero = FNumero;
        // When no company is left, the responsible list is reloaded and shown instead.
        if (!ListarEmpresas(numero)) {
            FTrocando = true;
            ListarResponsaveis();
            pgcConsulta->setCurrentIndex(AbaResponsavel);
            FAbaAnterior = AbaResponsavel;
            FTrocando = false;
        }
    }
    // Nothing left to consult.
    if (grdResponsavel->rowCount() == 0) accept();
}

// Gathers the keys of the active tab's selection: one responsible number on the responsible tab,
// the selected company lines on the company tab, and the listed company plus the selected worker
// lines on the worker tab. Returns null when a needed selection is empty or the report fails to
// load.
std::unique_ptr<TRelOcorrenciaChaveIdentificacao> TfrmConsultaOcorrenciaChaveIdentificacao::MontarRelatorio() {
    const int aba = pgcConsulta->currentIndex();
    QString numero;
    QList<int> empresas, trabalhadores;
    if (aba == AbaResponsavel) {
        const QList<int> sel = LinhasSelecionadas(grdResponsavel);
        if (sel.size() != 1) return nullptr;
        numero = Texto(grdResponsavel, sel.first(), R_NUMERO);
    } else {
        numero = FNumero;
        const QList<int> sel = LinhasSelecionadas(grdEmpresa);
        if (aba == AbaEmpresa) {
            for (int r : sel) empresas << Texto(grdEmpresa, r, E_LINHA).toInt();
        } else {
            empresas << FLinhaEmpresa;
            for (int r : LinhasSelecionadas(grdTrabalhador)) trabalhadores << Texto(grdTrabalhador, r, T_LINHA).toInt();
        }
        if (empresas.isEmpty() || (aba == AbaTrabalhador && trabalhadores.isEmpty())) return nullptr;
    }
    // The report's sort column is the header's indicator, but only when sorting is on and the
    // indicator is on a visible column; otherwise it is -1. An indicator on company column 3, a
    // hidden key, gives -1.
    auto ordem = [](QTableWidget* g, int colunas) {
        const int c = g->horizontalHeader()->sortIndicatorSection();
        return c >= 0 && c < colunas && g->isSortingEnabled() ? c : -1;
    };
    auto decrescente = [](QTableWidget* g) { return g->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder; };
    auto rel = std::make_unique<TRelOcorrenciaChaveIdentificacao>();
    if (!rel->Carregar(numero, empresas, trabalhadores, ordem(grdEmpresa, 3), decrescente(grdEmpresa),
                       ordem(grdTrabalhador, 4), decrescente(grdTrabalhador)))
        return nullptr;
    return rel;
}

// Errors while building the report go to the shared exception handler. A null report shows message
// RE0087.
void TfrmConsultaOcorrenciaChaveIdentificacao::Imprimir() {
    std::unique_ptr<TRelOcorrenciaChaveIdentificacao> rel;
    try {
        rel = MontarRelatorio();
    } catch (const std::exception& e) {
        Utilitarios()->TratarExcecao(e);
        return;
    }
    if (!rel) {
        Mensagem(QStringLiteral("RE0087"));
        return;
    }
    // A replacement preview receives the report, and the standard preview is skipped.
    if (Visualizacao()) {
        Visualizacao()(*rel);
        return;
    }
    TQReportPreview preview;
    preview.TituloPreview = rel->Titulo();
    preview.DefinirRelatorio(rel.get());
    preview.Preview(this);
}

// Searches the company or worker tab from the filter dialog's answer and selects the row found, or
// shows QY0092 when nothing matches.
void TfrmConsultaOcorrenciaChaveIdentificacao::Localizar() {
    const int aba = pgcConsulta->currentIndex();
    if (aba == AbaResponsavel) return;
    // The filter dialog of the tab: companies by inscription or name, workers
    // by PIS or name; it answers a tagged text.
    QString rotulo, valor;
    if (!PedirBusca(this, aba == AbaEmpresa, 2, Pergunta(), &rotulo, &valor)) return;
    QTableWidget* g = aba == AbaEmpresa ? grdEmpresa : grdTrabalhador;
    auto selecionar = [](QTableWidget* grade, int r) { SelecionarLinha(grade, r); };
    // Exact in the first column (the texts in order), or inside the name column.
    auto procurar = [](QTableWidget* grade, const QStringList& exatos, const QString& parte) {
        return ProcurarLinha(grade, 0, exatos, 1, parte);
    };
    int achada = -1;
    if (aba == AbaEmpresa && rotulo == QLatin1String(ROTULO_INSCRICAO)) {
        // An inscription is tried both as a 14-digit, zero-padded CNPJ in display form and as
        // typed, so an input of 123 is looked for as 00000000000123 formatted and as 123.
        achada = procurar(g, {TUtilitarios::FormatarCNPJ(valor.rightJustified(14, u'0')), valor}, QString());
    } else if (aba == AbaEmpresa && rotulo == QLatin1String(ROTULO_RAZAO)) {
        achada = procurar(g, {}, valor);
    } else if (aba == AbaTrabalhador && rotulo == QLatin1String(ROTULO_NOME)) {
        achada = procurar(g, {}, valor);
    } else if (aba == AbaTrabalhador && rotulo == QLatin1String(ROTULO_PIS)) {
        // A PIS that is not numeric, or not positive, finds no company and ends in QY0092.
        bool numero = false;
        const qint64 pis = valor.toLongLong(&numero);
        // The company of the chosen responsible where that worker stands: its
        // workers are listed and the worker is looked up among them.
        TEmpregadoHmlgo t;
        int linhaEmpresa = -1;
        if (numero && pis > 0 && t.CarregarPorPIS(pis))
            for (t.Primeiro(); !t.Fim() && linhaEmpresa < 0; t.Proximo())
                if (t.Numero == FNumero) linhaEmpresa = t.LinhaEmpresa;
        int linhaGrade = -1;
        // Maps the company line to its row in the company grid, whatever the current sort order.
        for (int r = 0; linhaEmpresa >= 0 && r < grdEmpresa->rowCount(); ++r)
            if (Texto(grdEmpresa, r, E_LINHA).toInt() == linhaEmpresa) linhaGrade = r;
        if (linhaGrade >= 0) {
            // When the worker's company is not the one listed, that company is selected and its
            // workers listed first, and lblEmpresa is kept in step.
            if (FLinhaEmpresa != linhaEmpresa) {
                selecionar(grdEmpresa, linhaGrade);
                FTrocando = true;
                const bool listou = ListarTrabalhadores(linhaEmpresa);
                FTrocando = false;
                if (listou)
                    lblEmpresa->setText(QString::fromUtf8(" Dados da Empresa: ") + Texto(grdEmpresa, linhaGrade, 0) +
                                        " - " + Texto(grdEmpresa, linhaGrade, 1) + "\n" + lblResponsavel->text());
            }
            achada = procurar(grdTrabalhador, {TUtilitarios::FormatarPIS(valor.rightJustified(11, u'0'))}, QString());
        }
    }
    if (achada < 0) {
        Mensagem(QStringLiteral("QY0092"));
        return;
    }
    selecionar(g, achada);
}

// Carregar fills the responsible tab before anything is shown. The override cursor is dropped
// before exec, so the modal window is not shown under a wait cursor.
void ConsultarOcorrenciasChave(QWidget* pai) {
    TfrmConsultaOcorrenciaChaveIdentificacao janela(pai);
    if (!janela.Carregar()) {
        Mensagem(QStringLiteral("RE0087"));
        return;
    }
    QApplication::restoreOverrideCursor();
    janela.exec();
}
