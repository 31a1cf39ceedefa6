/*
 * Holds the guide query windows. TfrmConsultaGuiasTotal lists guide companies on its first page
 * and loads the workers of one selected company when its second page is opened; it prints, deletes
 * and searches them. TfrmSelecaoConsultaGuias reuses that window as a single-choice list when a
 * searched PIS occurs in several guides. TfrmSelecaoGuias picks the guide kind and opens the list,
 * offering guides without a registered receipt when the filter finds none.
 * ConsultarGuiasPorProtocolo reads and registers a protocol receipt, then lists that file's
 * guides. Each guide is identified by the bar-code text kept in hidden column 5 of the company
 * grid.
 */
#include "guides/ui/uConsultaGuias.h"

#include "app/ui/uArvore.h"
#include "app/ui/uBuscaGrade.h"
#include "store/ui/uUtilitariosJanela.h"
#include "app/unTLocalizar.h"
#include "files/out/unTReciboProtocolo.h"
#include "guides/ui/uQReportPreview.h"
#include "guides/unTRelGuias.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The replacement question handed to PedirBusca by Localizar; DefinirPergunta sets it.
std::function<QString(QWidget*, const QString&)>& Pergunta() {
    static std::function<QString(QWidget*, const QString&)> f;
    return f;
}
// The replacement for the receipt file dialog in ConsultarGuiasPorProtocolo. While it is empty,
// the real dialog is shown.
std::function<QString(QWidget*)>& EscolhaRecibo() {
    static std::function<QString(QWidget*)> f;
    return f;
}

// Formats with Brazilian grouping and two decimals, so 1234.5 becomes "1.234,50".
QString Valor(double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); }

// Builds a read-only grid with whole-row, multi-row selection and no row numbers. The caller puts
// it into a layout, which gives it an owner.
QTableWidget* Grade(const QString& nome, const QStringList& titulos) {
    auto* g = new QTableWidget;
    g->setObjectName(nome);
    g->setColumnCount(static_cast<int>(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    return g;
}

// Sorted so the topmost selected row comes first. Excluir uses that row to restore the position,
// and CodigosSelecionados and the print follow the displayed order.
QList<int> LinhasSelecionadas(QTableWidget* g) {
    QList<int> r;
    for (const QModelIndex& i : g->selectionModel()->selectedRows()) r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}

} // namespace

TfrmConsultaGuiasTotal::TfrmConsultaGuiasTotal(QWidget* pai, const QString& tipo) : QDialog(pai), FTipo(tipo) {
    setObjectName("frmConsultaGuiasTotal");
    QString titulo = QString::fromUtf8("Consulta de Guias");
    if (tipo == QLatin1String(GUIAS_PROCESSADAS)) titulo += QString::fromUtf8(" - Guias Processadas ");
    else if (tipo == QLatin1String(GUIAS_INFORMATIVAS)) titulo += QString::fromUtf8(" - Guias Validadas ");
    setWindowTitle(titulo);
    pgcGuias = new QTabWidget;
    pgcGuias->setObjectName("pgcGuias");
    // The hidden columns keep each guide's bar-code key (5) and inscription type (6) for lookups
    // and deletion without showing them.
    grdEmpresas = Grade("grdEmpresas", {"", QString::fromUtf8("Inscrição"), QString::fromUtf8("Razão Social"),
                                        "Vencimento", "Valor", "CodigoBarras", "Tipo"});
    grdEmpresas->setColumnHidden(5, true);
    grdEmpresas->setColumnHidden(6, true);
    ColunaElastica(grdEmpresas, 2);
    grdEmpresas->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // A fixed narrow column holds only the state icon.
    grdEmpresas->horizontalHeader()->resizeSection(0, 28);
    LarguraColuna(grdEmpresas, 1, QString::fromUtf8(AMOSTRA_CNPJ));
    LarguraColuna(grdEmpresas, 3, QString::fromUtf8(AMOSTRA_DATA));
    LarguraColuna(grdEmpresas, 4, QString::fromUtf8(AMOSTRA_VALOR));
    chkSelecionarTodas = new QCheckBox(QString::fromUtf8("&Selecionar Todas"));
    chkSelecionarTodas->setObjectName("chkSelecionarTodas");
    auto* empresa = new QWidget;
    auto* le = new QVBoxLayout(empresa);
    le->addWidget(grdEmpresas);
    le->addWidget(chkSelecionarTodas);
    pgcGuias->addTab(empresa, QString::fromUtf8("Empresa"));

    grdTrabalhadores = Grade("grdTrabalhadores", {"PIS/PASEP", "Nome", QString::fromUtf8("Admissão"), "Categoria",
                                                  "Valor", "CodigoBarras"});
    grdTrabalhadores->setColumnHidden(3, true);
    grdTrabalhadores->setColumnHidden(5, true);
    ColunaElastica(grdTrabalhadores, 1);
    LarguraColuna(grdTrabalhadores, 0, QString::fromUtf8(AMOSTRA_PIS));
    LarguraColuna(grdTrabalhadores, 2, QString::fromUtf8(AMOSTRA_DATA));
    LarguraColuna(grdTrabalhadores, 4, QString::fromUtf8(AMOSTRA_VALOR));
    chkSelecionarTodos = new QCheckBox(QString::fromUtf8("&Selecionar Todos"));
    chkSelecionarTodos->setObjectName("chkSelecionarTodos");
    lblInscricao = new QLabel;
    lblRazao = new QLabel;
    auto* dados = new QGroupBox(QString::fromUtf8(" Dados da Empresa "));
    auto* ld = new QHBoxLayout(dados);
    ld->addWidget(new QLabel(QString::fromUtf8("Inscrição")));
    ld->addWidget(lblInscricao);
    ld->addWidget(new QLabel(QString::fromUtf8("Razão Social")));
    ld->addWidget(lblRazao, 1);
    auto* trabalhador = new QWidget;
    auto* lt = new QVBoxLayout(trabalhador);
    lt->addWidget(dados);
    lt->addWidget(grdTrabalhadores);
    lt->addWidget(chkSelecionarTodos);
    pgcGuias->addTab(trabalhador, QString::fromUtf8("Trabalhador"));

    btnLocalizar = new QPushButton(QString::fromUtf8("&Localizar"));
    btnLocalizar->setObjectName("btnLocalizar");
    btnImprimir = new QPushButton(QString::fromUtf8("&Imprimir"));
    btnImprimir->setObjectName("btnImprimir");
    btnExcluir = new QPushButton(QString::fromUtf8("Excl&uir"));
    btnExcluir->setObjectName("btnExcluir");
    btnFechar = new QPushButton(QString::fromUtf8("&Fechar"));
    btnFechar->setObjectName("btnFechar");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnLocalizar);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnExcluir);
    botoes->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(pgcGuias);
    l->addLayout(botoes);
    resize(760, 460);

    connect(btnLocalizar, &QPushButton::clicked, this, &TfrmConsultaGuiasTotal::Localizar);
    connect(btnImprimir, &QPushButton::clicked, this, &TfrmConsultaGuiasTotal::Imprimir);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmConsultaGuiasTotal::Excluir);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(pgcGuias, &QTabWidget::currentChanged, this, &TfrmConsultaGuiasTotal::PaginaMudou);
    // A double click moves to the worker page, and PaginaMudou then loads that company's workers.
    connect(grdEmpresas, &QTableWidget::cellDoubleClicked, this, [this] { pgcGuias->setCurrentIndex(1); });
    // Unchecking leaves the first row selected instead of clearing the selection.
    connect(chkSelecionarTodas, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado) grdEmpresas->selectAll();
        else if (grdEmpresas->rowCount() > 0) grdEmpresas->selectRow(0);
    });
    connect(chkSelecionarTodos, &QCheckBox::clicked, this, [this](bool marcado) {
        if (marcado) grdTrabalhadores->selectAll();
        else if (grdTrabalhadores->rowCount() > 0) grdTrabalhadores->selectRow(0);
    });
    // The box is checked only when the grid has rows and every one is selected. setChecked does
    // not emit clicked, so this cannot re-run the select-all handler.
    connect(grdEmpresas->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        chkSelecionarTodas->setChecked(grdEmpresas->rowCount() > 0 &&
                                       LinhasSelecionadas(grdEmpresas).size() == grdEmpresas->rowCount());
    });
    connect(grdTrabalhadores->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        chkSelecionarTodos->setChecked(grdTrabalhadores->rowCount() > 0 &&
                                       LinhasSelecionadas(grdTrabalhadores).size() == grdTrabalhadores->rowCount());
    });
    // Sorting by inscription or name changes the print order.
    connect(grdEmpresas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // Only the inscription and name columns set the print order. A second click on the same
        // column while it is ascending switches to descending, and any other click gives
        // ascending. For example, "NU_INSCRICAO_GUIA ASC" plus a click on column 1 gives
        // "NU_INSCRICAO_GUIA DESC", and a further click gives ASC again.
        if (coluna != 1 && coluna != 2) return;
        const bool desc = FOrdemEmpresas.endsWith("ASC") &&
                          FOrdemEmpresas.startsWith(coluna == 1 ? "NU_INSCRICAO_GUIA" : "NO_RAZAO_SOCIAL");
        FOrdemEmpresas = QString(coluna == 1 ? "NU_INSCRICAO_GUIA " : "NO_RAZAO_SOCIAL ") + (desc ? "DESC" : "ASC");
        grdEmpresas->sortItems(coluna, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(grdTrabalhadores->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        // The three sortable worker columns map to these database column names.
        // FOrdemTrabalhadores also orders the next worker load and the worker print.
        static const char* const nomes[] = {"NU_PIS_GUIA", "NO_EMPREGADO", "DT_ADMISSAO_GUIA"};
        if (coluna < 0 || coluna > 2) return;
        const bool desc = FOrdemTrabalhadores.startsWith(nomes[coluna]) && FOrdemTrabalhadores.endsWith("ASC");
        FOrdemTrabalhadores = QString(nomes[coluna]) + " " + (desc ? "DESC" : "ASC");
        grdTrabalhadores->sortItems(coluna, desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
}

// Reloads the company grid from TConsultaGuias with the given filter and remembers the filter for
// Excluir and Localizar. It returns the number of guides, which callers treat as "something to
// show".
int TfrmConsultaGuiasTotal::CarregarGuias(const QString& tipo, const QString& identificador, bool somenteProtocolo) {
    FTipo = tipo;
    FIdentificador = identificador;
    FSomenteProtocolo = somenteProtocolo;
    TConsultaGuias c;
    c.CarregarGuias(tipo, identificador, somenteProtocolo);
    FEmpresas = c.Empresas();
    grdEmpresas->clearSelection();
    grdEmpresas->setRowCount(static_cast<int>(FEmpresas.size()));
    for (int i = 0; i < FEmpresas.size(); ++i) {
        const TLinhaGuiaEmpresa& g = FEmpresas.at(i);
        // The state as its image (the letter kept as the item's data).
        auto* status = new QTableWidgetItem(TModeloArvore::IconeImagem(g.Status() == "S" ? 26 : 25), QString());
        status->setData(Qt::UserRole, g.Status());
        status->setToolTip(g.Status() == "S" ? QString::fromUtf8("Guia Processada") : QString::fromUtf8("Guia Validada"));
        grdEmpresas->setItem(i, 0, status);
        grdEmpresas->setItem(i, 1, new QTableWidgetItem(g.InscricaoTexto()));
        grdEmpresas->setItem(i, 2, new QTableWidgetItem(g.RazaoSocial));
        grdEmpresas->setItem(i, 3, new QTableWidgetItem(DataParaQDate(g.Recolhimento).toString("dd/MM/yyyy")));
        auto* valor = new QTableWidgetItem(Valor(g.Valor));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdEmpresas->setItem(i, 4, valor);
        grdEmpresas->setItem(i, 5, new QTableWidgetItem(g.CodigoBarras));
        grdEmpresas->setItem(i, 6, new QTableWidgetItem(QString::number(g.TipoInscricao)));
    }
    // The first guide is preselected, so the worker page and the print have a row to work from.
    if (!FEmpresas.isEmpty()) grdEmpresas->selectRow(0);
    // Forgetting the loaded company makes the next visit to the worker page query again.
    FCodigoTrabalhadores.clear();
    AtualizarBotoes();
    return static_cast<int>(FEmpresas.size());
}

// Returns the bar-code keys of the selected companies in grid order, which follows any sort the
// user applied.
QStringList TfrmConsultaGuiasTotal::CodigosSelecionados() const {
    QStringList r;
    for (int linha : LinhasSelecionadas(grdEmpresas)) r << grdEmpresas->item(linha, 5)->text();
    return r;
}

// Deletion is offered only on the company page and only when there are guides.
void TfrmConsultaGuiasTotal::AtualizarBotoes() {
    btnExcluir->setEnabled(pgcGuias->currentIndex() == 0 && grdEmpresas->rowCount() > 0);
}

// Needs exactly one selected company. It returns false, and so sends PaginaMudou back to page 0,
// when that rule fails or the company has no workers. A failed load leaves FCodigoTrabalhadores
// and the old grid untouched.
bool TfrmConsultaGuiasTotal::AbrirTrabalhadores() {
    const QList<int> linhas = LinhasSelecionadas(grdEmpresas);
    if (grdEmpresas->rowCount() == 0 || linhas.size() != 1) {
        Utilitarios()->MostrarMensagem(QStringLiteral("QY0229"), mtAviso);
        return false;
    }
    const QString codigo = grdEmpresas->item(linhas.first(), 5)->text();
    // The same company as last time reuses the loaded grid without querying.
    if (codigo == FCodigoTrabalhadores) return grdTrabalhadores->rowCount() > 0;
    const auto trabalhadores = TConsultaGuias::CarregarTrabalhadores(codigo, FOrdemTrabalhadores);
    if (trabalhadores.isEmpty()) return false;
    FCodigoTrabalhadores = codigo;
    lblInscricao->setText(grdEmpresas->item(linhas.first(), 1)->text());
    lblRazao->setText(grdEmpresas->item(linhas.first(), 2)->text());
    grdTrabalhadores->clearSelection();
    grdTrabalhadores->setRowCount(static_cast<int>(trabalhadores.size()));
    for (int i = 0; i < trabalhadores.size(); ++i) {
        const TLinhaGuiaTrabalhador& t = trabalhadores.at(i);
        grdTrabalhadores->setItem(i, 0, new QTableWidgetItem(TUtilitarios::FormatarPIS(QString::number(t.PIS))));
        grdTrabalhadores->setItem(i, 1, new QTableWidgetItem(t.Nome));
        grdTrabalhadores->setItem(i, 2, new QTableWidgetItem(DataParaQDate(t.Admissao).toString("dd/MM/yyyy")));
        grdTrabalhadores->setItem(i, 3, new QTableWidgetItem(QString::number(t.Categoria)));
        auto* valor = new QTableWidgetItem(Valor(t.Valor));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdTrabalhadores->setItem(i, 4, valor);
        grdTrabalhadores->setItem(i, 5, new QTableWidgetItem(t.Chave()));
    }
    grdTrabalhadores->selectRow(0);
    return true;
}

// FMudandoPagina stops the re-entry caused when setCurrentIndex(0) emits currentChanged again from
// inside this handler.
void TfrmConsultaGuiasTotal::PaginaMudou(int pagina) {
    if (FMudandoPagina) return;
    if (pagina == 1 && !AbrirTrabalhadores()) {
        FMudandoPagina = true;
        pgcGuias->setCurrentIndex(0);
        FMudandoPagina = false;
    }
    AtualizarBotoes();
}

void TfrmConsultaGuiasTotal::Imprimir() {
    if (pgcGuias->currentIndex() == 0) {
        const QStringList codigos = CodigosSelecionados();
        if (codigos.isEmpty()) return;
        TRelGuiaTotalizadora rel;
        // Takes only the column name, so "NO_RAZAO_SOCIAL DESC" becomes "NO_RAZAO_SOCIAL". The
        // direction is dropped, and any order other than by name prints by inscription.
        const QString coluna = FOrdemEmpresas.section(' ', 0, 0);
        if (!rel.Carregar(codigos, coluna == "NO_RAZAO_SOCIAL" ? coluna : QStringLiteral("NU_INSCRICAO_GUIA"))) {
            Utilitarios()->MostrarMensagem(TRelGuiaTotalizadora::MensagemSemDados(), mtInformacao);
            return;
        }
        TQReportPreview previa;
        previa.DefinirRelatorio(&rel);
        previa.Preview(this);
        return;
    }
    QStringList pis;
    // When "select all" is checked, an empty PIS list is passed. Otherwise the masked grid text is
    // reduced to its digits.
    if (!chkSelecionarTodos->isChecked())
        for (int linha : LinhasSelecionadas(grdTrabalhadores))
            pis << TUtilitarios::SomenteDigitos(grdTrabalhadores->item(linha, 0)->text());
    TREL_Padrao_Recolhimento rel;
    if (!rel.Carregar(FCodigoTrabalhadores, pis, FOrdemTrabalhadores.section(' ', 0, 0))) {
        Utilitarios()->MostrarMensagem(TREL_Padrao_Recolhimento::MensagemSemDados(), mtInformacao);
        return;
    }
    TQReportPreview previa;
    previa.DefinirRelatorio(&rel);
    previa.Preview(this);
}

// Deletes the selected company guides after confirmation and reloads the list with the receipt
// restriction on. It then selects the row at the first deleted position, clamped to the last row.
// For example, deleting rows 3 and 4 of 5 leaves 3 rows and selects row 2.
void TfrmConsultaGuiasTotal::Excluir() {
    const QList<int> linhas = LinhasSelecionadas(grdEmpresas);
    if (pgcGuias->currentIndex() != 0 || linhas.isEmpty()) return;
    if (Utilitarios()->MostrarMensagem(QStringLiteral("QY0430"), mtConfirmacao) != mrYes) return;
    QString erro;
    if (!TConsultaGuias::Excluir(CodigosSelecionados(), nullptr, &erro)) {
        Utilitarios()->MostrarFalhaBanco(QStringLiteral("0144"), erro);
        return;
    }
    // The position is read before the reload, because CarregarGuias clears the selection.
    const int primeira = linhas.first();
    CarregarGuias(FTipo, FIdentificador, true);
    if (grdEmpresas->rowCount() > 0) grdEmpresas->selectRow(std::min(primeira, grdEmpresas->rowCount() - 1));
}

void TfrmConsultaGuiasTotal::DefinirPergunta(std::function<QString(QWidget*, const QString&)> f) {
    Pergunta() = std::move(f);
}

// Selects the company row whose hidden key equals the code and returns whether such a row exists.
bool TfrmConsultaGuiasTotal::SelecionarCodigo(const QString& codigo) {
    for (int r = 0; r < grdEmpresas->rowCount(); ++r)
        if (grdEmpresas->item(r, 5) && grdEmpresas->item(r, 5)->text() == codigo) {
            SelecionarLinha(grdEmpresas, r, 1);
            return true;
        }
    return false;
}

// Switching to the worker page loads the selected company's workers through PaginaMudou. If that
// load fails the page snaps back, which the second check catches. The PIS is zero-padded to 11
// digits and masked so it compares with the grid text.
bool TfrmConsultaGuiasTotal::LocalizarPisNaGuia(const QString& pis) {
    if (pgcGuias->currentIndex() != 1) pgcGuias->setCurrentIndex(1);
    if (pgcGuias->currentIndex() != 1) return false;
    const QString mascarado = TUtilitarios::FormatarPIS(pis.rightJustified(11, u'0'));
    for (int r = 0; r < grdTrabalhadores->rowCount(); ++r)
        if (grdTrabalhadores->item(r, 0)->text() == mascarado) {
            SelecionarLinha(grdTrabalhadores, r, 0);
            return true;
        }
    return false;
}

// Dispatches on the chosen search label. Inscription and name always search the company grid, from
// either page. PIS and worker name search the worker grid only from the worker page. A PIS asked
// from the company page goes through the database to the guides containing it. Any other
// combination reports "not found".
void TfrmConsultaGuiasTotal::Localizar() {
    const bool empresa = pgcGuias->currentIndex() == 0;
    QString rotulo, valor;
    if (!PedirBusca(this, empresa, 3, Pergunta(), &rotulo, &valor)) return;
    auto naoAchou = [] { Utilitarios()->MostrarMensagem(QStringLiteral("QY0092"), mtInformacao); };
    auto selecionar = [](QTableWidget* g, int r, int coluna) { SelecionarLinha(g, r, coluna); };
    // Exact in a column, or the text inside it.
    auto procurar = [](QTableWidget* g, int coluna, const QStringList& exatos, const QString& parte) {
        return ProcurarLinha(g, coluna, exatos, coluna, parte);
    };
    const bool porPis = rotulo == QLatin1String(ROTULO_PIS);
    if (rotulo == QLatin1String(ROTULO_INSCRICAO) || rotulo == QLatin1String(ROTULO_RAZAO)) {
        const int r = rotulo == QLatin1String(ROTULO_INSCRICAO)
                          ? procurar(grdEmpresas, 1, {TUtilitarios::FormatarCNPJ(valor.rightJustified(14, u'0')), valor},
                                     QString())
                          : procurar(grdEmpresas, 2, {}, valor);
        if (r < 0) return naoAchou();
        // A company search made from the worker page returns to the company page before selecting.
        if (!empresa) pgcGuias->setCurrentIndex(0);
        selecionar(grdEmpresas, r, 1);
        return;
    }
    if (!empresa && (porPis || rotulo == QLatin1String(ROTULO_NOME))) {
        const int r = porPis ? procurar(grdTrabalhadores, 0, {TUtilitarios::FormatarPIS(valor.rightJustified(11, u'0'))},
                                        QString())
                             : procurar(grdTrabalhadores, 1, {}, valor);
        if (r < 0) return naoAchou();
        selecionar(grdTrabalhadores, r, 0);
        return;
    }
    if (!porPis) return naoAchou();
    // A PIS from the company page: the company guides where it stands.
    bool numero = false;
    const qint64 pis = valor.toLongLong(&numero);
    QStringList codigos;
    // Only codes of guides already in the company grid are kept, each once. Non-numeric or
    // non-positive input ends in "not found".
    if (numero && pis > 0)
        for (const QString& c : TConsultaGuias::GuiasDoPis(pis, FTipo))
            for (int r = 0; r < grdEmpresas->rowCount(); ++r)
                if (grdEmpresas->item(r, 5)->text() == c && !codigos.contains(c)) codigos << c;
    if (codigos.isEmpty()) return naoAchou();
    QString escolhido = codigos.first();
    // Several guides contain the PIS, so the user picks one in the selection window. Closing it
    // without a choice stops without a message.
    if (codigos.size() > 1) {
        TfrmSelecaoConsultaGuias selecao(this, FTipo);
        selecao.CarregarCodigos(FTipo, FIdentificador, FSomenteProtocolo, codigos);
        selecao.exec();
        escolhido = selecao.Escolhido();
        if (escolhido.isEmpty()) return;
    }
    // The PIS is searched only after its guide's row was selected, and either failure reports "not
    // found".
    if (!SelecionarCodigo(escolhido) || !LocalizarPisNaGuia(valor)) naoAchou();
}

// ------------------------------------------------------------ selection window

TfrmSelecaoConsultaGuias::TfrmSelecaoConsultaGuias(QWidget* pai, const QString& tipo)
    : TfrmConsultaGuiasTotal(pai, tipo) {
    // Turns the full window into a chooser: the worker page, the action buttons and "select all"
    // are hidden, and only one row can be selected.
    setObjectName("frmSelecaoConsultaGuias");
    setWindowTitle(QString::fromUtf8("Seleção de Consulta de Guias"));
    pgcGuias->setTabVisible(1, false);
    btnLocalizar->hide();
    btnImprimir->hide();
    btnExcluir->hide();
    chkSelecionarTodas->hide();
    grdEmpresas->setSelectionMode(QAbstractItemView::SingleSelection);
    btnSelecionar = new QPushButton(QString::fromUtf8("&Selecionar"));
    btnSelecionar->setObjectName("btnSelecionar");
    // The last layout item is the button row. Index 0 there is the stretch, so the new button goes
    // first among the buttons.
    if (auto* botoes = qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout()))
        botoes->insertWidget(1, btnSelecionar);
    // A double click chooses instead of opening the worker page.
    disconnect(grdEmpresas, SIGNAL(cellDoubleClicked(int,int)), nullptr, nullptr);
    connect(grdEmpresas, &QTableWidget::cellDoubleClicked, this, [this] { Selecionar(); });
    connect(btnSelecionar, &QPushButton::clicked, this, [this] { Selecionar(); });
}

// Loads the whole list with the given filter, then removes every row whose key is not among the
// codes. It walks from the bottom so removals do not shift rows still to be checked. It returns
// the rows left.
int TfrmSelecaoConsultaGuias::CarregarCodigos(const QString& tipo, const QString& identificador,
                                              bool somenteProtocolo, const QStringList& codigos) {
    CarregarGuias(tipo, identificador, somenteProtocolo);
    for (int r = grdEmpresas->rowCount() - 1; r >= 0; --r)
        if (!codigos.contains(grdEmpresas->item(r, 5)->text())) grdEmpresas->removeRow(r);
    if (grdEmpresas->rowCount() > 0) grdEmpresas->selectRow(0);
    return grdEmpresas->rowCount();
}

// Chooses the current row and closes with accept, leaving its key for Escolhido. With no current
// row, nothing happens.
void TfrmSelecaoConsultaGuias::Selecionar() {
    const int r = grdEmpresas->currentRow();
    if (r < 0 || !grdEmpresas->item(r, 5)) return;
    FEscolhido = grdEmpresas->item(r, 5)->text();
    accept();
}

// ------------------------------------------------------------- filter window

TfrmSelecaoGuias::TfrmSelecaoGuias(QWidget* pai) : QDialog(pai) {
    setObjectName("frmSelecaoGuias");
    setWindowTitle(QString::fromUtf8("Filtro de Pesquisa de Guia"));
    rbProcessadas = new QRadioButton(QString::fromUtf8("Guias Processadas na NOVRA"));
    rbProcessadas->setObjectName("rbProcessadas");
    rbInformativas = new QRadioButton(QString::fromUtf8("Guias de Recolhimento para pagamento"));
    rbInformativas->setObjectName("rbInformativas");
    rbTodas = new QRadioButton(QString::fromUtf8("Todas Guias"));
    rbTodas->setObjectName("rbTodas");
    auto* grupo = new QGroupBox(QString::fromUtf8("Seleção por:"));
    auto* lg = new QVBoxLayout(grupo);
    lg->addWidget(rbProcessadas);
    lg->addWidget(rbInformativas);
    lg->addWidget(rbTodas);
    btnConsultar = new QPushButton(QString::fromUtf8("&Consultar"));
    btnConsultar->setObjectName("btnConsultar");
    btnFechar = new QPushButton(QString::fromUtf8("&Fechar"));
    btnFechar->setObjectName("btnFechar");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnConsultar);
    botoes->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(grupo);
    l->addLayout(botoes);
    connect(btnConsultar, &QPushButton::clicked, this, &TfrmSelecaoGuias::Consultar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// "All guides" leaves the kind empty. When no option is checked, a warning is shown and nothing is
// queried.
void TfrmSelecaoGuias::Consultar() {
    QString tipo;
    if (rbProcessadas->isChecked()) tipo = GUIAS_PROCESSADAS;
    else if (rbInformativas->isChecked()) tipo = GUIAS_INFORMATIVAS;
    else if (!rbTodas->isChecked()) {
        Utilitarios()->MostrarMensagem(QStringLiteral("QY0264"), mtAviso);
        return;
    }
    TfrmConsultaGuiasTotal consulta(this, tipo);
    // The first query lists only guides whose receipt is registered, because CarregarGuias is
    // called with somenteProtocolo true.
    if (consulta.CarregarGuias(tipo, QString(), true) > 0) {
        consulta.exec();
        return;
    }
    // Guides of a file whose receipt is not registered yet are not listed by
    // the filter: the user is told so and may see them, with their state.
    const QString tipoSemRecibo = tipo == QLatin1String(GUIAS_PROCESSADAS) ? QString() : tipo;
    TfrmConsultaGuiasTotal semRecibo(this, tipoSemRecibo);
    if (semRecibo.CarregarGuias(tipoSemRecibo, QString(), false) == 0) {
        Utilitarios()->MostrarMensagem(QStringLiteral("QY0087"), mtInformacao);
        return;
    }
    // The count in the question is the number of rows the unrestricted retry loaded.
    const int r = InterfaceUsuario()->Dialogo(
        mtConfirmacao, TUtilitarios::TituloMensagem(mtConfirmacao),
        QString::fromUtf8("Nenhuma guia encontrada para este filtro: as guias geradas só aparecem aqui depois que o "
                          "recibo (protocolo) do seu arquivo for registrado (\"Por Protocolo\"), ou depois de "
                          "processadas na NOVRA.\n\nExistem %1 guia(s) de arquivos ainda sem recibo registrado. "
                          "Deseja vê-las?")
            .arg(semRecibo.grdEmpresas->rowCount()),
        BOTOES_SIM_NAO, bSim, 0);
    if (r != mrYes) return;
    semRecibo.setWindowTitle(semRecibo.windowTitle() + QString::fromUtf8(" - Sem recibo registrado"));
    semRecibo.exec();
}

void DefinirEscolhaReciboGuias(std::function<QString(QWidget*)> f) { EscolhaRecibo() = std::move(f); }

// Gets a receipt path from the replacement or an open dialog, reads and registers it, then lists
// that file's guides. It returns true only when the list was shown.
bool ConsultarGuiasPorProtocolo(QWidget* pai) {
    QString arquivo;
    if (EscolhaRecibo()) {
        arquivo = EscolhaRecibo()(pai);
    } else {
        QFileDialog d(pai, QString::fromUtf8("Selecione o arquivo de Protocolo"), QString(),
                      QString::fromUtf8("Arquivo de Protocolo (*.xml)"));
        d.setObjectName("dlgArquivoProtocolo");
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        d.setFileMode(QFileDialog::ExistingFile);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) arquivo = d.selectedFiles().first();
    }
    if (arquivo.trimmed().isEmpty()) return false;
    TReciboProtocolo recibo;
    // Registrar runs only after Ler succeeded. A reading reason, when there is one, is shown as
    // its own text; otherwise the receipt's message code is shown.
    if (!recibo.Ler(arquivo) || !recibo.Registrar()) {
        if (!recibo.MotivoLeitura().isEmpty())
            InterfaceUsuario()->Dialogo(mtErro, TUtilitarios::TituloMensagem(mtErro), recibo.MotivoLeitura(), BOTOES_OK,
                                        bOK, 0);
        else
            Utilitarios()->MostrarMensagemTexto(recibo.CodigoMensagem(), mtErro, 0,
                                                TReciboProtocolo::TextoMensagem(recibo.CodigoMensagem()), bOK, {},
                                                BOTOES_OK);
        return false;
    }
    // The guides of that file, the protocol now registered.
    TfrmConsultaGuiasTotal consulta(pai, QString());
    // The list is restricted to guides with a registered receipt, which now includes this file's
    // guides. If none match, "FE0087" is shown and the function returns false.
    if (consulta.CarregarGuias(QString(), recibo.Identificador(), true) == 0) {
        Utilitarios()->MostrarMensagem(QStringLiteral("FE0087"), mtInformacao);
        return false;
    }
    consulta.exec();
    return true;
}
