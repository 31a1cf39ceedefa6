/*
 * Lets the user browse, inspect, print, delete, re-save and search the files generated for
 * sending, and register a receipt's protocol against one of them. TfrmArquivosEnviadosNv keeps
 * everything in its Qt widgets: a list grid whose hidden columns hold each row's identifier and
 * type, and a details tab with company and worker grids. Carregar must fill the list before the
 * dialog is shown, which ConsultarArquivosEnviados enforces. Every action reads the current list
 * row through Selecionado and TipoSelecionado, and the details tab reloads from TProtocolo each
 * time it is opened. Deletion runs in a database transaction, and re-saving or registering a
 * receipt updates the list afterwards.
 */
#include "files/out/ui/uArquivosEnviadosNv.h"

#include "app/ui/uGeracaoRescisorio.h"
#include "app/ui/uLocalizaPadrao.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "files/out/unTProtocolo.h"
#include "files/out/unTSalvarArquivo.h"
#include "files/out/unTReciboProtocolo.h"
#include "guides/ui/uRelatorios.h"
#include "guides/unTGuiaEmpresa.h"
#include "guides/unTRelArquivosEnviados.h"
#include "guides/unTRelatorio.h"
#include "store/ui/uUtilitariosJanela.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTErro.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Holds the receipt chooser as a function-local static, so one value is shared by every dialog
// instance. It starts empty, and an empty function makes RegistrarProtocolo fall back to its own
// QFileDialog.
std::function<QString(QWidget*)>& EscolhaRecibo() {
    static std::function<QString(QWidget*)> f;
    return f;
}

// Shows a coded message with no extra text and returns the button pressed. By default it offers
// only OK, and Excluir overrides that to get a yes/no answer.
int Mensagem(const QString& codigo, TTipoMensagem tipo, int botaoPadrao = bOK, int botoes = BOTOES_OK) {
    return Utilitarios()->MostrarMensagem(codigo, tipo, 0, QString(), botaoPadrao, botoes);
}

// Builds a read-only grid with one column per label. It selects whole rows, one at a time, with
// the last column stretched and no row numbers. Callers that need other behaviour change it
// afterwards, as the constructor does for grdEmpresas.
QTableWidget* Grade(const char* nome, const QStringList& colunas) {
    auto* g = new QTableWidget(0, static_cast<int>(colunas.size()));
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(colunas);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

// Makes a cell item, right-aligned when valor is true so that money amounts line up.
QTableWidgetItem* Item(const QString& texto, bool valor = false) {
    auto* i = new QTableWidgetItem(texto);
    if (valor) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// Treats type 9 the same as ARQUIVO_RESCISORIO everywhere this dialog decides what to show or
// print.
bool Rescisorio(int tipo) { return tipo == ARQUIVO_RESCISORIO || tipo == 9; }

} // namespace

// Replaces the shared chooser for all later RegistrarProtocolo calls. Passing an empty function
// brings back the file dialog.
void TfrmArquivosEnviadosNv::DefinirEscolhaRecibo(std::function<QString(QWidget*)> f) {
    EscolhaRecibo() = std::move(f);
}

// Builds the whole widget tree and wires its signals, then sets the buttons for the empty list.
// The grids stay empty until Carregar runs.
TfrmArquivosEnviadosNv::TfrmArquivosEnviadosNv(QWidget* pai) : QDialog(pai) {
    setObjectName("frmArquivosEnviadosNv");
    setWindowTitle(QString::fromUtf8("Consulta de Arquivos Gerados para Envio à NOVRA"));
    resize(760, 420);
    pgcArquivos = new QTabWidget;
    pgcArquivos->setObjectName("pgcArquivos");
    // The identifier (hidden) keys each row.
    grdArquivos = Grade("grdArquivos", {QString::fromUtf8("Arquivo"), QString::fromUtf8("Data de Geração"),
                                        QString::fromUtf8("Nome do Arquivo"), QString::fromUtf8("Protocolo"),
                                        QString::fromUtf8("Identificador"), QString::fromUtf8("Tipo")});
    // Columns 4 and 5 stay hidden but are read by Selecionado and TipoSelecionado. Reordering the
    // header list would break both lookups.
    grdArquivos->setColumnHidden(4, true);
    grdArquivos->setColumnHidden(5, true);
    grdEmpresas = Grade("grdEmpresas", {QString::fromUtf8("Inscrição"), QString::fromUtf8("Razão Social"),
                                        QString::fromUtf8("Valor Total"), QString::fromUtf8("Código de Barras"),
                                        QString::fromUtf8("Data Recolhimento"),
                                        QString::fromUtf8("Data de Processamento")});
    // Several companies can be selected at once so Imprimir can limit the report to them. The list
    // grid stays single-selection.
    grdEmpresas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ColunaElastica(grdEmpresas, 1);
    LarguraColuna(grdEmpresas, 0, QString::fromUtf8(AMOSTRA_CNPJ));
    LarguraColuna(grdEmpresas, 2, QString::fromUtf8(AMOSTRA_VALOR));
    LarguraColuna(grdEmpresas, 4, QString::fromUtf8(AMOSTRA_DATA));
    LarguraColuna(grdEmpresas, 5, QString::fromUtf8(AMOSTRA_DATA));
    grdTrabalhadores = Grade("grdTrabalhadores", {QString::fromUtf8("PIS/PASEP"), QString::fromUtf8("Nome"),
                                                  QString::fromUtf8("Admissão"), QString::fromUtf8("Valor")});
    ColunaElastica(grdTrabalhadores, 1);
    LarguraColuna(grdTrabalhadores, 0, QString::fromUtf8(AMOSTRA_PIS));
    LarguraColuna(grdTrabalhadores, 2, QString::fromUtf8(AMOSTRA_DATA));
    LarguraColuna(grdTrabalhadores, 3, QString::fromUtf8(AMOSTRA_VALOR));
    pgcDetalhes = new QTabWidget;
    pgcDetalhes->setObjectName("pgcDetalhes");
    pgcDetalhes->addTab(grdEmpresas, QString::fromUtf8("Empresa"));
    pgcDetalhes->addTab(grdTrabalhadores, QString::fromUtf8("Trabalhador"));
    auto valorDetalhe = [](const char* nome) {
        auto* l = new QLabel;
        l->setObjectName(nome);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    lblArquivo = valorDetalhe("lblArquivo");
    lblGeracao = valorDetalhe("lblGeracao");
    lblProtocolo = valorDetalhe("lblProtocolo");
    lblRecolhimento = valorDetalhe("lblRecolhimento");
    tshDetalhes = new QWidget;
    tshDetalhes->setObjectName("tshDetalhes");
    // This form layout must stay the first item of tshDetalhes' layout, because MostrarDetalhes
    // finds it by index 0 to hide rows.
    auto* campos = new QFormLayout;
    campos->addRow(QString::fromUtf8("Arquivo:"), lblArquivo);
    campos->addRow(QString::fromUtf8("Data de Geração:"), lblGeracao);
    campos->addRow(QString::fromUtf8("Protocolo:"), lblProtocolo);
    campos->addRow(QString::fromUtf8("Data de Recolhimento:"), lblRecolhimento);
    auto* ld = new QVBoxLayout(tshDetalhes);
    ld->addLayout(campos);
    ld->addWidget(pgcDetalhes, 1);
    pgcArquivos->addTab(grdArquivos, QString::fromUtf8("Controle de Arquivos"));
    pgcArquivos->addTab(tshDetalhes, QString::fromUtf8("Detalhes"));
    btnSalvar = new QPushButton(QString::fromUtf8("&Salvar Arquivo"));
    btnSalvar->setObjectName("btnSalvar");
    btnLocalizar = new QPushButton(QString::fromUtf8("&Localizar"));
    btnLocalizar->setObjectName("btnLocalizar");
    btnExcluir = new QPushButton(QString::fromUtf8("Excl&uir"));
    btnExcluir->setObjectName("btnExcluir");
    btnImprimir = new QPushButton(QString::fromUtf8("&Imprimir"));
    btnImprimir->setObjectName("btnImprimir");
    btnProtocolo = new QPushButton(QString::fromUtf8("Por &Protocolo"));
    btnProtocolo->setObjectName("btnProtocolo");
    btnFechar = new QPushButton(QString::fromUtf8("&Fechar"));
    btnFechar->setObjectName("btnFechar");
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnProtocolo);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnLocalizar);
    botoes->addWidget(btnExcluir);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(pgcArquivos, 1);
    l->addLayout(botoes);
    // Moving between company rows reloads the workers. Clearing grdEmpresas may also fire this
    // signal with no current row, and MostrarTrabalhadores returns early in that case.
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { SalvarArquivo(); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(grdEmpresas, &QTableWidget::currentCellChanged, this, [this] { MostrarTrabalhadores(); });
    connect(grdArquivos, &QTableWidget::currentCellChanged, this, [this] { AtualizarBotoes(); });
    connect(btnProtocolo, &QPushButton::clicked, this, [this] { RegistrarProtocolo(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // A double-click only switches tabs. The details are loaded by the currentChanged handler
    // below, which fires only if the index actually changes.
    connect(grdArquivos, &QTableWidget::cellDoubleClicked, this, [this] { pgcArquivos->setCurrentIndex(1); });
    // Details are reloaded each time the details tab opens, so they always follow the row
    // currently selected in the list.
    connect(pgcArquivos, &QTabWidget::currentChanged, this, [this](int i) {
        AtualizarBotoes();
        if (i == 1) MostrarDetalhes();
    });
    AtualizarBotoes();
}

// Delete and Save appear only on the list tab. Both act on the selected list row and are hidden
// while the details are on screen.
void TfrmArquivosEnviadosNv::AtualizarBotoes() {
    const bool controle = pgcArquivos->currentIndex() == 0;
    btnExcluir->setVisible(controle);
    // Only a termination file is sealed again.
    btnSalvar->setVisible(controle && TipoSelecionado() == ARQUIVO_RESCISORIO);
}

// Reads the hidden type column of the current row and returns 0 when there is no row or no cell
// there.
int TfrmArquivosEnviadosNv::TipoSelecionado() const {
    const int r = grdArquivos->currentRow();
    if (r < 0 || !grdArquivos->item(r, 5)) return 0;
    return grdArquivos->item(r, 5)->text().toInt();
}

// Clears and refills the list from every file of the four listed types. It returns false without a
// message if the listing fails. If no rows come back, it shows AE0310 and returns false. Otherwise
// it selects the first row and refreshes the buttons.
bool TfrmArquivosEnviadosNv::Carregar() {
    grdArquivos->setRowCount(0);
    TProtocolo p;
    if (!p.ListarPorTipos({ARQUIVO_RESCISORIO, ARQUIVO_REENVIO, ARQUIVO_SOLICITACAO_SALDO, 9})) return false;
    const TDataSetPtr& ds = p.Lista();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int r = grdArquivos->rowCount();
        grdArquivos->insertRow(r);
        const QStringList valores = {
            ds->FieldByName("DE_ARQUIVO").AsString().trimmed(),
            DataParaQDateTime(ds->FieldByName("DT_GERACAO_ARQUIVO").AsDateTime()).toString("dd/MM/yyyy hh:mm:ss"),
            ds->FieldByName("NM_ARQUIVO").AsString(),
            TRelArquivosEnviados::Protocolo(ds->FieldByName("CO_PROTOCOLO").AsString().trimmed()),
            ds->FieldByName("NU_IDENTIFICADOR_ARQUIVO").AsString(), QString::number(ds->FieldByName("NU_ARQUIVO").AsInteger())};
        // Cells are created in the same order as the header labels, so each value's index is its
        // column.
        for (int c = 0; c < valores.size(); ++c) grdArquivos->setItem(r, c, new QTableWidgetItem(valores.at(c)));
        // Long file names are cut off in the grid, so the full name is also given as a tooltip.
        grdArquivos->item(r, 2)->setToolTip(valores.at(2));
    }
    if (grdArquivos->rowCount() == 0) {
        Mensagem(QStringLiteral("AE0310"), mtInformacao);
        return false;
    }
    grdArquivos->resizeColumnsToContents();
    grdArquivos->selectRow(0);
    AtualizarBotoes();
    return true;
}

// Returns the hidden identifier of the current row, or an empty string when nothing is selected.
// Every caller treats empty as "no file chosen".
QString TfrmArquivosEnviadosNv::Selecionado() const {
    const int r = grdArquivos->currentRow();
    if (r < 0 || !grdArquivos->item(r, 4)) return QString();
    return grdArquivos->item(r, 4)->text();
}

// Clears the previous details first, then fills the labels from the selected list row and queries
// its companies. With no selection it returns to the list tab after the message. With no companies
// the worker grid stays empty.
void TfrmArquivosEnviadosNv::MostrarDetalhes() {
    grdEmpresas->setRowCount(0);
    grdTrabalhadores->setRowCount(0);
    for (QLabel* l : {lblArquivo, lblGeracao, lblProtocolo, lblRecolhimento}) l->clear();
    const QString id = Selecionado();
    if (id.isEmpty()) {
        Mensagem(QStringLiteral("AE0299"), mtInformacao);
        pgcArquivos->setCurrentIndex(0);
        return;
    }
    const int linha = grdArquivos->currentRow();
    const int tipo = TipoSelecionado();
    lblArquivo->setText(grdArquivos->item(linha, 2)->text());
    lblGeracao->setText(grdArquivos->item(linha, 1)->text());
    lblProtocolo->setText(grdArquivos->item(linha, 3)->text());
    // The protocol belongs to a termination file; the payment date too; a
    // resend request names no workers; requests carry no totals.
    auto* campos = static_cast<QFormLayout*>(tshDetalhes->layout()->itemAt(0)->layout());
    // For a termination-type file (tipo == ARQUIVO_RESCISORIO or 9), the protocol row, the
    // payment-date row, the worker tab and all money and date columns are shown. For a resend
    // file, the protocol row and the worker tab are hidden.
    campos->setRowVisible(lblProtocolo, tipo != ARQUIVO_REENVIO && tipo != ARQUIVO_SOLICITACAO_SALDO);
    campos->setRowVisible(lblRecolhimento, Rescisorio(tipo));
    pgcDetalhes->setTabVisible(1, tipo != ARQUIVO_REENVIO);
    for (int c : {2, 3, 4, 5}) grdEmpresas->setColumnHidden(c, !Rescisorio(tipo));
    grdTrabalhadores->setColumnHidden(3, !Rescisorio(tipo));

    TProtocolo p;
    TDataSetPtr ds = p.EmpresasDaEntrada(id);
    QDate recolhimento;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int r = grdEmpresas->rowCount();
        grdEmpresas->insertRow(r);
        const QDate dataRecolhimento = ds->FieldByName("DT_RECOLHIMENTO_ENVIO_EMPRESA").AsDate();
        // The header payment date is the first valid date met in query order, so a company with no
        // date does not blank the label.
        if (!recolhimento.isValid()) recolhimento = dataRecolhimento;
        auto* inscricao = Item(FormatoRelatorio::Inscricao(ds->FieldByName("NU_TIPO_INSCRICAO_ENVIO").AsInteger(),
                                                           ds->FieldByName("NU_INSCRICAO_ENVIO").AsString()));
        // The grid shows the formatted registration number, while the raw number is kept under
        // Qt::UserRole. MostrarTrabalhadores and Imprimir read that raw value.
        inscricao->setData(Qt::UserRole, ds->FieldByName("NU_INSCRICAO_ENVIO").AsString());
        grdEmpresas->setItem(r, 0, inscricao);
        grdEmpresas->setItem(r, 1, Item(ds->FieldByName("NO_RAZAO_SOCIAL").AsString().trimmed()));
        grdEmpresas->setItem(r, 2, Item(FormatoRelatorio::Valor(ds->FieldByName("VR_TOTAL_RECOLHIDO").AsFloat()), true));
        grdEmpresas->setItem(r, 3, Item(ds->FieldByName("CO_BARRAS_ENVIO_EMPRESA").AsString().trimmed()));
        grdEmpresas->setItem(r, 4, Item(FormatoRelatorio::Data(dataRecolhimento)));
        grdEmpresas->setItem(r, 5, Item(FormatoRelatorio::Data(ds->FieldByName("DT_PROCESSAMENTO").AsDate())));
    }
    lblRecolhimento->setText(FormatoRelatorio::Data(recolhimento));
    grdEmpresas->resizeColumnToContents(3);
    if (grdEmpresas->rowCount() == 0) {
        Mensagem(QStringLiteral("AE0297"), mtInformacao);
        return;
    }
    // Selecting the first company may already fire currentCellChanged, and the explicit call below
    // makes sure the workers are loaded either way.
    grdEmpresas->setCurrentCell(0, 0);
    MostrarTrabalhadores();
}

// Loads the workers of the current company within the selected file. It is keyed by the file
// identifier plus the raw registration number stored in column 0's UserRole.
void TfrmArquivosEnviadosNv::MostrarTrabalhadores() {
    grdTrabalhadores->setRowCount(0);
    const int linha = grdEmpresas->currentRow();
    const QString id = Selecionado();
    if (linha < 0 || id.isEmpty() || !grdEmpresas->item(linha, 0)) return;
    const qint64 inscricao = grdEmpresas->item(linha, 0)->data(Qt::UserRole).toLongLong();
    TProtocolo p;
    TDataSetPtr ds = p.TrabalhadoresDaEmpresa(id, inscricao);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int r = grdTrabalhadores->rowCount();
        grdTrabalhadores->insertRow(r);
        grdTrabalhadores->setItem(r, 0, Item(FormatoRelatorio::Pis(ds->FieldByName("NU_PIS_ENVIO").AsString())));
        grdTrabalhadores->setItem(r, 1, Item(ds->FieldByName("NO_EMPREGADO").AsString().trimmed()));
        grdTrabalhadores->setItem(r, 2, Item(FormatoRelatorio::Data(ds->FieldByName("DT_ADMISSAO_ENVIO").AsDate())));
        grdTrabalhadores->setItem(
            r, 3, Item(FormatoRelatorio::Valor(ds->FieldByName("VR_TOTAL_RECOLHIDO").AsFloat()), true));
    }
}

// Passes the report the file identifier and a type, using 3 for every termination-type file. On
// the details tab it also adds one --inscricao pair per selected company.
void TfrmArquivosEnviadosNv::Imprimir() {
    const QString id = Selecionado();
    if (id.isEmpty()) {
        Mensagem(QStringLiteral("AE0299"), mtInformacao);
        return;
    }
    const int tipo = TipoSelecionado();
    QStringList argumentos = {QStringLiteral("--tipo"), QString::number(Rescisorio(tipo) ? 3 : tipo),
                              QStringLiteral("--arquivo"), id};
    if (pgcArquivos->currentIndex() == 1) {
        QList<int> linhas;
        for (const QModelIndex& i : grdEmpresas->selectionModel()->selectedRows()) linhas << i.row();
        // Selected rows come back in click order, so sorting keeps the report in grid order. For
        // example, selecting row 3 and then row 1 yields the arguments for row 1 first.
        std::sort(linhas.begin(), linhas.end());
        for (int r : linhas)
            argumentos << QStringLiteral("--inscricao") << grdEmpresas->item(r, 0)->data(Qt::UserRole).toString();
    }
    VisualizarRelatorio(this, QStringLiteral("arquivos-enviados"), argumentos);
}

void TfrmArquivosEnviadosNv::Excluir() {
    const QString id = Selecionado();
    if (id.isEmpty()) {
        Mensagem(QStringLiteral("AE0299"), mtInformacao);
        return;
    }
    // The default button is No, so pressing Enter does not delete anything.
    if (Mensagem(QStringLiteral("AE0036"), mtConfirmacao, bNao, BOTOES_SIM_NAO) != mrYes) return;
    TDBUtils* bd = DBUtils();
    bool ok = false;
    try {
        bd->IniciarTransacao();
        TProtocolo p;
        p.Identificador = id;
        // The company guides are deleted before the protocol, and && skips the protocol deletion
        // if that step fails. Any failure rolls back both deletions.
        ok = TGuiaEmpresa::ExcluirPorArquivo(id) && p.Excluir();
        if (ok) bd->Commit();
        else bd->Rollback();
    } catch (const EBancoDados&) {
        if (bd->EmTransacao()) bd->Rollback();
        ok = false;
    }
    if (!ok) {
        Mensagem(QStringLiteral("AE0258"), mtErro);
        return;
    }
    // The row is removed only after a successful commit. The current row is still the deleted file
    // because the message boxes do not change the selection.
    grdArquivos->removeRow(grdArquivos->currentRow());
    Mensagem(QStringLiteral("AE0068"), mtInformacao);
}

void TfrmArquivosEnviadosNv::SalvarArquivo() {
    const QString id = Selecionado();
    if (id.isEmpty()) {
        Mensagem(QStringLiteral("AE0299"), mtInformacao);
        return;
    }
    // Nothing to seal: said before the user is asked where to save it.
    {
        TProtocolo p;
        if (!p.ConferirLinhas(id)) {
            Mensagem(QStringLiteral("AE0306"), mtAviso);
            return;
        }
    }
    // An empty destination means the user cancelled, so nothing is written.
    const TDestinoEnvelope destino = EscolherDestinoRescisorio(this);
    if (destino.Vazio()) return;
    TResultadoSalvarArquivo r;
    // The wait cursor is set only around the save itself and is restored before any message
    // appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    r = SalvarArquivoNovamente(id, destino.pasta, destino.nome);
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        // The returned code has no prefix, so "AE" is added to form the message code and to look
        // up its failure text.
        Utilitarios()->MostrarMensagemTexto(QStringLiteral("AE") + r.codigo, mtErro, 0,
                                            TEnvelopadorTVL::TextoFalha(QStringLiteral("AE") + r.codigo), bOK, {},
                                            BOTOES_OK);
        return;
    }
    const int linha = grdArquivos->currentRow();
    // After a successful save, the list shows the new envelope path in the platform's separator
    // style.
    if (QTableWidgetItem* it = grdArquivos->item(linha, 2)) {
        it->setText(QDir::toNativeSeparators(r.envelope));
        it->setToolTip(it->text());
    }
    Utilitarios()->MostrarMensagem(QStringLiteral("AE0485"), mtInformacao, 0, QStringLiteral("salvo"));
}

void TfrmArquivosEnviadosNv::Localizar() {
    QString texto;
    {
        // The search dialog is scoped so that it is destroyed before the lookup runs. Only its
        // search text is kept.
        TfrmLocalizaProtocolo dialogo(3, this);
        dialogo.exec();
        texto = dialogo.TextoBusca();
    }
    if (texto.isEmpty()) return;
    QString codigo;
    const QStringList ids = TProtocolo::Localizar(texto, &codigo);
    if (ids.isEmpty()) {
        // Code 0092 comes back as information and any other code as an error.
        Mensagem(QStringLiteral("AE") + codigo, codigo == QLatin1String("0092") ? mtInformacao : mtErro);
        return;
    }
    // The first list row, in grid order, whose identifier is among the matches is selected on the
    // list tab. If the matches exist but none are listed, AE0092 is shown.
    for (int r = 0; r < grdArquivos->rowCount(); ++r) {
        if (grdArquivos->item(r, 4) && ids.contains(grdArquivos->item(r, 4)->text())) {
            pgcArquivos->setCurrentIndex(0);
            grdArquivos->setCurrentCell(r, 0);
            grdArquivos->selectRow(r);
            grdArquivos->setFocus();
            AtualizarBotoes();
            return;
        }
    }
    Mensagem(QStringLiteral("AE0092"), mtInformacao);
}

// Gets a receipt path from the injected chooser if one is set, otherwise from a non-native dialog
// limited to existing XML files. It then reads and registers the receipt and reloads the list on
// success.
void TfrmArquivosEnviadosNv::RegistrarProtocolo() {
    QString arquivo;
    if (EscolhaRecibo()) {
        arquivo = EscolhaRecibo()(this);
    } else {
        QFileDialog d(this, QString::fromUtf8("Selecione o recibo do arquivo enviado"), PastaAplicacao(),
                      QString::fromUtf8("Recibo (*.xml *.XML)"));
        d.setObjectName("dlgRecibo");
        d.setOption(QFileDialog::DontUseNativeDialog, true);
        d.setFileMode(QFileDialog::ExistingFile);
        if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) arquivo = d.selectedFiles().first();
    }
    // Cancelling either chooser leaves the path empty, and a path of only spaces is treated the
    // same way.
    if (arquivo.trimmed().isEmpty()) return;
    TReciboProtocolo recibo;
    // Registrar runs only if Ler succeeded. A reading reason, when present, is shown as plain
    // text; otherwise the receipt's message code is used.
    if (!recibo.Ler(arquivo) || !recibo.Registrar()) {
        if (!recibo.MotivoLeitura().isEmpty())
            InterfaceUsuario()->Dialogo(mtErro, TUtilitarios::TituloMensagem(mtErro), recibo.MotivoLeitura(), BOTOES_OK,
                                        bOK, 0);
        else
            Utilitarios()->MostrarMensagemTexto(recibo.CodigoMensagem(), mtErro, 0,
                                                TReciboProtocolo::TextoMensagem(recibo.CodigoMensagem()), bOK, {},
                                                BOTOES_OK);
        return;
    }
    InterfaceUsuario()->Dialogo(mtInformacao, TUtilitarios::TituloMensagem(mtInformacao),
                                QString::fromUtf8("Protocolo %1 registrado para o arquivo %2.")
                                    .arg(recibo.Protocolo(), recibo.Identificador()),
                                BOTOES_OK, bOK, 0);
    // Reloads so the new protocol appears in the list. Its result is ignored, so an empty list
    // only shows the AE0310 message and leaves the dialog open.
    Carregar();
}

// Opens the dialog modally only when Carregar found files. When it finds none, its message is all
// the user sees.
void ConsultarArquivosEnviados(QWidget* pai) {
    TfrmArquivosEnviadosNv janela(pai);
    if (!janela.Carregar()) return;
    janela.exec();
}
