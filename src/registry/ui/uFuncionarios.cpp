/*
 * Drives one screen for viewing, adding, changing and deleting a worker's bond with a company,
 * spread over four tabs of fields. Load and new-record calls fill the screen from the worker
 * object, the bond and the termination record, with FMostrando set so the change handlers stay
 * silent. Edits pass through field rules that enable, clear or fill related boxes. Saving copies
 * every box back into those objects and runs an ordered chain of checks. It then writes inside one
 * database transaction and updates the company tree. FModo (display, insert, alter) gates nearly
 * every handler and decides which boxes accept input.
 */
#include "registry/ui/uFuncionarios.h"

#include "app/unTArvore.h"
#include "calc/ui/uSaldoRescisorio.h"
#include "calc/unTContaSaldoTrabalhador.h"
#include "guides/ui/uQReportPreview.h"
#include "guides/unTRelSaldo.h"
#include "registry/unTComplementoSaldo.h"
#include "registry/unTEmpresa.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "registry/unTVinculo.h"
#include "store/unTCentavos.h"
#include "store/ui/uCampos.h"
#include "store/ui/uUtilitariosJanela.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace {

// Message codes shown through Falha and Perguntar get this text in front of their four digits.
// Falha can leave it out when asked to.
const QString PREFIXO = QStringLiteral("40");
using U = TUtilitarios;

// Builds a bare line edit that carries an object name and a maximum length. The other box builders
// start from it.
QLineEdit* Caixa(const QString& nome, int tamanho) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

// A box that takes digits only.
QLineEdit* CaixaDigitos(const QString& nome, int tamanho) {
    // The validator is parented to the box, so it is deleted with the box. The pattern also
    // accepts an empty text, which lets the box be cleared.
    QLineEdit* e = Caixa(nome, tamanho);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// An amount box: digits, thousands points and a decimal comma.
QLineEdit* CaixaValor(const QString& nome) {
    // The pattern takes text such as "1.234,56": any run of digits and points, at most one comma,
    // then at most two decimals. It does not check where the points fall. The limit of 22
    // characters matches the one PensaoMudou restores for the "Valor" choice.
    QLineEdit* e = Caixa(nome, 22);
    e->setProperty("tipoCampo", QStringLiteral("moeda"));
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*,?[0-9]{0,2}")), e));
    return e;
}

// Adds the given items and then leaves nothing selected. Every list therefore starts blank until a
// record is shown or the user picks.
QComboBox* Lista(const QString& nome, const QStringList& itens = {}) {
    auto* c = new QComboBox;
    c->setObjectName(nome);
    // Long descriptions do not widen the screen: the list opens wider.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    c->addItems(itens);
    // Index -1 here is what Categoria, Saque and the other readers treat as "nothing chosen".
    c->setCurrentIndex(-1);
    return c;
}

QPushButton* Botao(const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    return b;
}

// Converts from UTF-8 so the accented captions passed as plain literals show correctly.
QLabel* Rotulo(const char* texto) { return new QLabel(QString::fromUtf8(texto)); }

// Rolls back only when a transaction is really open, and swallows any error from the rollback
// itself. The caller's own failure path therefore always goes on to show its message.
void Desfazer(TDBUtils* bd) {
    try {
        if (bd->EmTransacao()) bd->Rollback();
    } catch (...) {
    }
}

// An empty or blank box reads as 0.0. Any other text goes through the shared converter, so
// "1.234,56" comes back as the number the box shows.
double LerValor(const QLineEdit* e) {
    const QString t = e->text().trimmed();
    return t.isEmpty() ? 0.0 : Utilitarios()->TextoParaValor(t);
}

// Formats through the shared utility so values written here read back the same way through
// LerValor.
void MostrarValor(QLineEdit* e, double v) { e->setText(U::FormatarValor(v)); }

// The field's own state, whatever its parents' (the screen is disabled
// while a command of the main window runs).
bool Habilitado(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// The item that begins with the code followed by the separator (codes are
// compared trimmed: "1 " is "1").
int IndiceCodigo(const QComboBox* c, const QString& codigo, int largura) {
    // A blank code never matches, even against a blank item, so the caller gets -1 and the list
    // stays unselected.
    if (codigo.trimmed().isEmpty()) return -1;
    // Only the first largura characters are compared. With width 2, code "1" matches "1 -
    // Masculino" ("1 " trimmed) but not "10 - ...", whose prefix is "10".
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).left(largura).trimmed() == codigo.trimmed()) return i;
    return -1;
}

// Returns the text before the first dash, for example "I3" from "I3 - description". Text without a
// dash comes back whole, trimmed. An empty list text gives an empty code.
QString CodigoAntesDoTraco(const QString& texto) {
    const int p = texto.indexOf(QLatin1Char('-'));
    return (p < 0 ? texto : texto.left(p)).trimmed();
}

// A text holds something besides separators and blanks.
bool Preenchido(const QString& texto) {
    // Masked boxes keep their separators and blanks when empty. An untouched CPF box such as "   .
    // .   -  " therefore counts as not filled.
    QString t = texto;
    t.remove('/').remove('.').remove('-').remove(' ');
    return !t.isEmpty();
}

} // namespace

// When no worker object is passed, the screen creates and owns one in FProprio. Otherwise the
// caller's object is used and must outlive the screen.
TfrmFuncionarios::TfrmFuncionarios(TTrabalhador* trabalhador, QWidget* pai) : QWidget(pai), FTrabalhador(trabalhador) {
    setObjectName("frmFuncionarios");
    if (!FTrabalhador) {
        FProprio = std::make_unique<TTrabalhador>();
        FTrabalhador = FProprio.get();
    }
    lblTitulo = new QLabel(QString::fromUtf8("Cadastro de Trabalhador"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    lblTitulo->setFont(f);

    // ------------------------------------------------------ cadastral tab
    lblEmpresa = new QLabel;
    lblEmpresa->setObjectName("lblEmpresa");
    medPIS = new TCaixaMascara(TCaixaMascara::tmPIS);
    medPIS->setObjectName("medPIS");
    medCPF = Caixa("medCPF", 14);
    // The mask shows blanks for missing digits. CopiarParaObjeto strips everything but digits
    // before storing.
    medCPF->setInputMask(QStringLiteral("000.000.000-00; "));
    edtNome = Caixa("edtNome", 70);
    cmbSexo = Lista("cmbSexo", {"1 - Masculino", "2 - Feminino"});
    cmbGrauInstrucao = Lista("cmbGrauInstrucao");
    cmbCategoria = Lista("cmbCategoria");
    cmbCBO = Lista("cmbCBO");
    // The CBO list is editable so a code can be typed. NoInsert keeps typed codes out of the list,
    // and the validator allows at most six digits.
    cmbCBO->setEditable(true);
    cmbCBO->setInsertPolicy(QComboBox::NoInsert);
    cmbCBO->lineEdit()->setMaxLength(6);
    cmbCBO->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), cmbCBO));
    edtCTPS = CaixaDigitos("edtCTPS", 7);
    edtSerie = CaixaDigitos("edtSerie", 5);
    dtpNascimento = new TCaixaData;
    dtpNascimento->setObjectName("dtpNascimento");
    dtpAdmissao = new TCaixaData;
    dtpAdmissao->setObjectName("dtpAdmissao");
    dtpOpcao = new TCaixaData;
    dtpOpcao->setObjectName("dtpOpcao");
    dtpMovimentacao = new TCaixaData;
    dtpMovimentacao->setObjectName("dtpMovimentacao");
    cmbMovimentacao = Lista("cmbMovimentacao");
    dtpAviso = new TCaixaData;
    dtpAviso->setObjectName("dtpAviso");
    cmbTipoAviso = Lista("cmbTipoAviso", {"1 - Trabalhado", "2 - Indenizado", QString::fromUtf8("3 - Ausência/Dispensa")});
    edtHoras = CaixaDigitos("edtHoras", 2);
    cmbSaque = Lista("cmbSaque");
    cmbConsignado = Lista("cmbConsignado", {"Sim", QString::fromUtf8("Não")});
    edtDDDCelular = CaixaDigitos("edtDDDCelular", 2);
    edtCelular = CaixaDigitos("edtCelular", 9);
    lblReposicao = Rotulo("Reposição de Vaga:");
    cmbReposicao = Lista("cmbReposicao", {"Sim", QString::fromUtf8("Não")});
    // The replacement question stays hidden. Its index is only ever set to 1 ("Não"), matching the
    // fixed "N" written in CopiarParaObjeto.
    lblReposicao->setVisible(false);
    cmbReposicao->setVisible(false);

    auto* grpEmpresa = new QGroupBox(" Empresa ");
    (new QHBoxLayout(grpEmpresa))->addWidget(lblEmpresa);
    auto* grpIdent = new QGroupBox(QString::fromUtf8(" Identificação "));
    auto* gi = new QGridLayout(grpIdent);
    gi->addWidget(Rotulo("PIS/PASEP:"), 0, 0);
    gi->addWidget(medPIS, 0, 1);
    gi->addWidget(Rotulo("CPF:"), 0, 2);
    gi->addWidget(medCPF, 0, 3);
    gi->addWidget(Rotulo("Nome:"), 1, 0);
    gi->addWidget(edtNome, 1, 1, 1, 3);
    gi->addWidget(Rotulo("Sexo:"), 2, 0);
    gi->addWidget(cmbSexo, 2, 1);
    gi->addWidget(Rotulo("Grau de\nInstrução:"), 2, 2);
    gi->addWidget(cmbGrauInstrucao, 2, 3);
    gi->addWidget(Rotulo("Categoria:"), 3, 0);
    gi->addWidget(cmbCategoria, 3, 1, 1, 3);
    gi->addWidget(Rotulo("CBO:"), 4, 0);
    gi->addWidget(cmbCBO, 4, 1);
    auto* ctps = new QHBoxLayout;
    ctps->addWidget(Rotulo("CTPS:"));
    ctps->addWidget(edtCTPS);
    ctps->addWidget(Rotulo("Série:"));
    ctps->addWidget(edtSerie);
    gi->addLayout(ctps, 4, 2, 1, 2);
    // Set after the grid is built, so it overrides the minimum of 6 that Lista gave these two
    // lists.
    for (QComboBox* c : {cmbGrauInstrucao, cmbCategoria}) c->setMinimumContentsLength(10);

    auto* grpDatas = new QGroupBox(" Datas ");
    auto* gd = new QGridLayout(grpDatas);
    gd->addWidget(Rotulo("Nascimento:"), 0, 0);
    gd->addWidget(dtpNascimento, 0, 1);
    gd->addWidget(Rotulo("Admissão:"), 0, 2);
    gd->addWidget(dtpAdmissao, 0, 3);
    gd->addWidget(Rotulo("Opção:"), 1, 2);
    gd->addWidget(dtpOpcao, 1, 3);
    // Column 4 takes the spare width, so the date boxes keep their natural size on the left.
    gd->setColumnStretch(4, 1);
    auto* grpMov = new QGroupBox(QString::fromUtf8(" Movimentação "));
    auto* gm = new QHBoxLayout(grpMov);
    gm->addWidget(Rotulo("Data:"));
    gm->addWidget(dtpMovimentacao);
    gm->addWidget(Rotulo("Código:"));
    gm->addWidget(cmbMovimentacao, 1);
    cmbMovimentacao->setMinimumContentsLength(8);
    auto* grpAviso = new QGroupBox(QString::fromUtf8(" Aviso Prévio "));
    auto* ga = new QHBoxLayout(grpAviso);
    ga->addWidget(Rotulo("Data Início:"));
    ga->addWidget(dtpAviso);
    ga->addWidget(Rotulo("Tipo:"));
    ga->addWidget(cmbTipoAviso, 1);
    auto* grpOutros = new QGroupBox("Outros:");
    auto* go = new QGridLayout(grpOutros);
    go->addWidget(Rotulo("Horas Trabalhadas (por semana):"), 0, 0);
    go->addWidget(edtHoras, 0, 1);
    // One pair a line, so the page fits the smallest window without scrolling sideways.
    go->addWidget(Rotulo("Código de Saque:"), 1, 0);
    go->addWidget(cmbSaque, 1, 1, 1, 2);
    cmbSaque->setMinimumContentsLength(8);
    go->addWidget(Rotulo("Trabalhador possui Consignado VADR:"), 2, 0);
    go->addWidget(cmbConsignado, 2, 1);
    go->addWidget(Rotulo("Telefone do Trabalhador:"), 3, 0);
    auto* cel = new QHBoxLayout;
    cel->addWidget(edtDDDCelular, 1);
    cel->addWidget(edtCelular, 3);
    go->addLayout(cel, 3, 1, 1, 2);
    go->addWidget(lblReposicao, 4, 0);
    go->addWidget(cmbReposicao, 4, 1);
    go->setColumnStretch(2, 1);

    auto* tshCadastrais = new QWidget;
    tshCadastrais->setObjectName("tshCadastrais");
    auto* lc = new QVBoxLayout(tshCadastrais);
    lc->addWidget(grpEmpresa);
    lc->addWidget(grpIdent);
    lc->addWidget(grpDatas);
    lc->addWidget(grpMov);
    lc->addWidget(grpAviso);
    lc->addWidget(grpOutros);
    lc->addStretch();

    // ------------------------------------------------------ financial tab
    dtpDissidio = new TCaixaData;
    dtpDissidio->setObjectName("dtpDissidio");
    edtDissidio = CaixaValor("edtDissidio");
    edtRemAnterior = CaixaValor("edtRemAnterior");
    edtRemRescisao = CaixaValor("edtRemRescisao");
    edtRemAviso = CaixaValor("edtRemAviso");
    cmbPensao = Lista("cmbPensao", {QString::fromUtf8("Não existe"), "Percentual", "Valor"});
    lblPensao = Rotulo("Valor:");
    lblPensao->setObjectName("lblPensao");
    edtPensao = CaixaValor("edtPensao");
    edtSaldoNovra = CaixaValor("edtSaldoNovra");
    edtSaldoNovra->setReadOnly(true);
    btnFinsResc = Botao("btnFinsResc", "...");
    edtSaldoEmpresa = CaixaValor("edtSaldoEmpresa");
    edtBanco = CaixaDigitos("edtBanco", 3);
    edtAgencia = CaixaDigitos("edtAgencia", 4);
    edtConta = Caixa("edtConta", 13);
    // The first item is blank, so index 0 means no service taker. Indexes 1 and 2 are also the
    // type numbers passed to the mask and stored on the bond.
    cmbTipoTomador = Lista("cmbTipoTomador", {QString(), "1 - CNPJ", "2 - CEI"});
    medTomador = new TCaixaMascara(TCaixaMascara::tmNenhum);
    medTomador->setObjectName("medTomador");

    auto* grpDissidio = new QGroupBox(QString::fromUtf8(" Dissídio "));
    auto* gdi = new QHBoxLayout(grpDissidio);
    gdi->addWidget(Rotulo("Data:"));
    gdi->addWidget(dtpDissidio);
    gdi->addWidget(Rotulo("Valor VADR:"));
    gdi->addWidget(edtDissidio);
    auto* grpRem = new QGroupBox(QString::fromUtf8(" Remuneração "));
    auto* gr = new QGridLayout(grpRem);
    gr->addWidget(Rotulo("Mês Anterior\nà Rescisão"), 0, 0);
    gr->addWidget(Rotulo("Mês de\nRescisão"), 0, 1);
    gr->addWidget(Rotulo("Aviso Prévio\nIndenizado"), 0, 2);
    gr->addWidget(edtRemAnterior, 1, 0);
    gr->addWidget(edtRemRescisao, 1, 1);
    gr->addWidget(edtRemAviso, 1, 2);
    auto* grpPensao = new QGroupBox(QString::fromUtf8(" Pensão Alimentícia "));
    auto* gp = new QHBoxLayout(grpPensao);
    gp->addWidget(Rotulo("Indicativo:"));
    gp->addWidget(cmbPensao);
    gp->addWidget(lblPensao);
    gp->addWidget(edtPensao);
    gp->addStretch();
    auto* grpSaldo = new QGroupBox(QString::fromUtf8("Valor Base para Fins Rescisórios"));
    auto* gs = new QGridLayout(grpSaldo);
    gs->addWidget(Rotulo("Informado pela\nNOVRA"), 0, 0);
    gs->addWidget(Rotulo("Informado pela\nEmpresa"), 0, 2);
    gs->addWidget(edtSaldoNovra, 1, 0);
    gs->addWidget(btnFinsResc, 1, 1);
    gs->addWidget(edtSaldoEmpresa, 1, 2);
    // The button only opens the account choice, so its width is capped and the two value boxes
    // keep the room.
    btnFinsResc->setMaximumWidth(30);
    // The largest value and the whole account number show.
    edtPensao->setMinimumWidth(edtPensao->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000.000,000")));
    edtConta->setMinimumWidth(edtConta->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000")));
    auto* grpBanco = new QGroupBox(QString::fromUtf8(" Dados Bancários "));
    auto* gb = new QHBoxLayout(grpBanco);
    gb->addWidget(Rotulo("Banco:"));
    gb->addWidget(edtBanco);
    gb->addWidget(Rotulo("Agência:"));
    gb->addWidget(edtAgencia);
    gb->addWidget(Rotulo("Conta Corrente:"));
    gb->addWidget(edtConta);
    auto* grpTomador = new QGroupBox(QString::fromUtf8(" Inscrição Tomador"));
    auto* gt = new QHBoxLayout(grpTomador);
    gt->addWidget(Rotulo("Tipo:"));
    gt->addWidget(cmbTipoTomador);
    gt->addWidget(Rotulo("Número:"));
    gt->addWidget(medTomador, 1);

    auto* tshFinanceiros = new QWidget;
    tshFinanceiros->setObjectName("tshFinanceiros");
    auto* lf = new QVBoxLayout(tshFinanceiros);
    lf->addWidget(grpDissidio);
    lf->addWidget(grpRem);
    lf->addWidget(grpPensao);
    lf->addWidget(grpSaldo);
    lf->addWidget(grpBanco);
    lf->addWidget(grpTomador);
    lf->addStretch();

    // ----------------------------------------------------------- loans tab
    cmbInstituicao = Lista("cmbInstituicao");
    cmbInstituicao->setMinimumContentsLength(20);
    edtContrato = Caixa("edtContrato", 40);
    medDataContrato = Caixa("medDataContrato", 10);
    medDataContrato->setInputMask(QStringLiteral("00/00/0000; "));
    btnIncluirConsig = Botao("btnIncluirConsig", "&Incluir");
    btnExcluirConsig = Botao("btnExcluirConsig", "E&xcluir");
    // The grid is filled by Mostrar and IncluirConsignado and read back by GradeConsignados. All
    // three use these same three columns in this order.
    grdConsigAdicionada = new TGradeOrdenavel(
        {QString::fromUtf8("Inst. Consignatária"), QString::fromUtf8("Número Contrato"), "Data Assinatura"});
    grdConsigAdicionada->setObjectName("grdConsigAdicionada");
    auto* grpConsig = new QGroupBox("Dados Consignado");
    auto* gc = new QGridLayout(grpConsig);
    gc->addWidget(Rotulo("Instituição Consignatária:"), 0, 0);
    gc->addWidget(cmbInstituicao, 0, 1, 1, 3);
    gc->addWidget(Rotulo("Número do Contrato:"), 1, 0);
    gc->addWidget(edtContrato, 1, 1, 1, 3);
    gc->addWidget(Rotulo("Data Assinatura Contrato:"), 2, 0);
    gc->addWidget(medDataContrato, 2, 1);
    gc->addWidget(btnIncluirConsig, 2, 2);
    gc->addWidget(btnExcluirConsig, 2, 3);
    auto* grpIncluidos = new QGroupBox(QString::fromUtf8("Consignados Incluídos "));
    (new QVBoxLayout(grpIncluidos))->addWidget(grdConsigAdicionada);
    auto* tshConsignado = new QWidget;
    tshConsignado->setObjectName("tshConsignado");
    auto* lg = new QVBoxLayout(tshConsignado);
    lg->addWidget(grpConsig);
    lg->addWidget(grpIncluidos, 1);

    // ----------------------------------------------------- replacement tab
    cmbAppVaga = Lista("cmbAppVaga", {"Sim", QString::fromUtf8("Não")});
    cmbCBOReposicao = Lista("cmbCBOReposicao");
    cmbVagaPNE = Lista("cmbVagaPNE", {"Sim", QString::fromUtf8("Não")});
    edtDDDRecrutador = CaixaDigitos("edtDDDRecrutador", 2);
    edtTelRecrutador = CaixaDigitos("edtTelRecrutador", 9);
    edtEmail = Caixa("edtEmail", 60);
    auto* grpRepo = new QGroupBox(QString::fromUtf8("Reposição de Vaga"));
    auto* gv = new QGridLayout(grpRepo);
    gv->addWidget(Rotulo("Disponibilizar Vaga APP:"), 0, 0);
    gv->addWidget(cmbAppVaga, 0, 1);
    gv->addWidget(Rotulo("CBO:"), 1, 0);
    gv->addWidget(cmbCBOReposicao, 1, 1);
    gv->addWidget(Rotulo("Vaga para PNE:"), 2, 0);
    gv->addWidget(cmbVagaPNE, 2, 1);
    gv->addWidget(Rotulo("Telefone:"), 3, 0);
    auto* tr = new QHBoxLayout;
    tr->addWidget(edtDDDRecrutador, 1);
    tr->addWidget(edtTelRecrutador, 3);
    gv->addLayout(tr, 3, 1);
    gv->addWidget(Rotulo("e-mail:"), 4, 0);
    gv->addWidget(edtEmail, 4, 1);
    auto* tshReposicao = new QWidget;
    tshReposicao->setObjectName("tshReposicao");
    auto* lr = new QVBoxLayout(tshReposicao);
    lr->addWidget(grpRepo);
    lr->addStretch();

    // Tab indexes are fixed by the order of addTab below: 0 registration, 1 financial, 2 loans, 3
    // replacement. HabilitarCampos and Salvar use indexes 2 and 1 directly.
    pgcFuncionario = new QTabWidget;
    pgcFuncionario->setObjectName("pgcFuncionario");
    // Each page scrolls when the right-hand side is smaller than it.
    auto rolagem = [](QWidget* pagina) {
        // Falha later recognises a tab page by this scroll area, which it uses to scroll a failing
        // field into view.
        auto* r = new QScrollArea;
        r->setWidgetResizable(true);
        r->setFrameShape(QFrame::NoFrame);
        r->setWidget(pagina);
        return r;
    };
    pgcFuncionario->addTab(rolagem(tshCadastrais), QString::fromUtf8("Dados Cadas&trais"));
    pgcFuncionario->addTab(rolagem(tshFinanceiros), QString::fromUtf8("Dados Fi&nanceiros"));
    pgcFuncionario->addTab(rolagem(tshConsignado), QString::fromUtf8("Dados Consi&gnado"));
    pgcFuncionario->addTab(rolagem(tshReposicao), QString::fromUtf8("Reposição &Vagas"));
    // The tab bar takes no keyboard focus, so Tab moves between fields only. The ampersand
    // mnemonics in the captions still switch pages.
    pgcFuncionario->tabBar()->setFocusPolicy(Qt::NoFocus);

    btnAlterar = Botao("btnAlterar", QString::fromUtf8("Al&terar"));
    btnExcluir = Botao("btnExcluir", QString::fromUtf8("Excl&uir"));
    btnSalvar = Botao("btnSalvar", QString::fromUtf8("&Salvar"));
    btnCancelar = Botao("btnCancelar", QString::fromUtf8("&Cancelar"));
    btnOcorrenciaSaldo = Botao("btnOcorrenciaSaldo", QString::fromUtf8("&Ocorrência Saldo"));
    auto* lb = new QHBoxLayout;
    lb->addWidget(btnOcorrenciaSaldo);
    lb->addStretch();
    for (auto* b : {btnAlterar, btnExcluir, btnSalvar, btnCancelar}) lb->addWidget(b);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(lblTitulo);
    l->addWidget(pgcFuncionario, 1);
    l->addLayout(lb);

    // ------------------------------------------------------------ rules
    connect(medPIS, &QLineEdit::editingFinished, this, [this] {
        // The existing-worker lookup runs only while inserting and never while a record is being
        // shown. Otherwise loading a record would trigger it.
        if (FModo == mdIncluir && !FMostrando) SairPIS();
    });
    // The index signal also fires during Limpar and Mostrar. CategoriaMudou returns early then
    // because FMostrando is set.
    connect(cmbCategoria, &QComboBox::currentIndexChanged, this, [this](int) { CategoriaMudou(); });
    connect(dtpAdmissao, &QDateEdit::editingFinished, this, [this] { SairAdmissao(); });
    connect(dtpAdmissao, &QDateEdit::dateChanged, this, [this] {
        // A date box always holds a complete date: it is copied at once.
        SairAdmissao();
        AjustarRemuneracaoAnterior();
        AjustarSaldos(true);
    });
    connect(dtpMovimentacao, &QDateEdit::dateChanged, this, [this] {
        AjustarRemuneracaoAnterior();
        AjustarConsignado();
        AjustarSaldos(true);
    });
    // A change in either agreement field can move the case that AjustarSaldos picks, so both
    // re-run it with recalculation.
    connect(dtpDissidio, &QDateEdit::dateChanged, this, [this] { AjustarSaldos(true); });
    connect(edtDissidio, &QLineEdit::textChanged, this, [this] { AjustarSaldos(true); });
    connect(cmbMovimentacao, &QComboBox::currentIndexChanged, this, [this](int) {
        AjustarConsignado();
        AjustarSaldos(true);
    });
    connect(cmbSaque, &QComboBox::currentIndexChanged, this, [this](int) { AjustarConsignado(); });
    connect(cmbTipoAviso, &QComboBox::currentIndexChanged, this, [this](int) { TipoAvisoMudou(); });
    connect(cmbPensao, &QComboBox::currentIndexChanged, this, [this](int) { PensaoMudou(); });
    connect(cmbConsignado, &QComboBox::currentIndexChanged, this, [this](int) { HabilitarCampos(); });
    connect(cmbTipoTomador, &QComboBox::currentIndexChanged, this, [this](int) { TomadorMudou(); });
    connect(edtPensao, &QLineEdit::editingFinished, this, [this] {
        // A percentage above 100 is not kept.
        if (cmbPensao->currentIndex() == 1 && LerValor(edtPensao) > 100) MostrarValor(edtPensao, 0);
    });
    // These commands are the buttons' only handlers. Each one checks the mode or key itself before
    // acting.
    connect(btnFinsResc, &QPushButton::clicked, this, &TfrmFuncionarios::EscolherContas);
    connect(btnIncluirConsig, &QPushButton::clicked, this, &TfrmFuncionarios::IncluirConsignado);
    connect(btnExcluirConsig, &QPushButton::clicked, this, &TfrmFuncionarios::ExcluirConsignado);
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmFuncionarios::Alterar);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmFuncionarios::Excluir);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmFuncionarios::Salvar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmFuncionarios::Cancelar);
    connect(btnOcorrenciaSaldo, &QPushButton::clicked, this, &TfrmFuncionarios::OcorrenciaSaldo);
    // Starts in display mode with an empty key, so Alterar and Excluir begin disabled.
    DefinirModo(mdExibir);
}

TfrmFuncionarios::~TfrmFuncionarios() = default;

// Fills the lookup lists only once per screen. FListas stays set afterwards, so changes in those
// tables appear only in a new screen.
void TfrmFuncionarios::PreencherListas() {
    if (FListas) return;
    // Each item reads "code - description", with the code cast to two characters. IndiceCodigo and
    // Categoria rely on that two-character prefix.
    PreencherCombo(cmbGrauInstrucao,
                   "SELECT CAST(NU_GRAU_INSTRUCAO AS CHAR(2)) || ' - ' || DE_GRAU_INSTRUCAO "
                   "FROM SVADBT09_TIPO_GRAU_INSTRUCAO ORDER BY NU_GRAU_INSTRUCAO");
    PreencherCombo(cmbCategoria,
                   "SELECT CAST(NU_CATEGORIA AS CHAR(2)) || ' - ' || DE_CATEGORIA FROM SVADBT04_CATEGORIA_EMPREGADO "
                   "ORDER BY NU_CATEGORIA");
    PreencherCombo(cmbCBO, "SELECT CO_CBO FROM SVADBT05_OCUPACAO_NIVEL_4 ORDER BY CO_CBO");
    // One movement code is left out of the list. A stored bond with that code shows no selected
    // movement.
    PreencherCombo(cmbMovimentacao,
                   "SELECT CO_MOVIMENTACAO || ' - ' || DE_MOVIMENTACAO FROM SVADBT07_TIPO_MOVIMENTACAO "
                   "WHERE CO_MOVIMENTACAO <> 'I6' ORDER BY CO_MOVIMENTACAO");
    PreencherCombo(cmbSaque, "SELECT CO_SAQUE || '- ' || DE_SAQUE FROM SVADBT06_MOTIVO_SAQUE ORDER BY CO_SAQUE");
    FListas = true;
}

// True when the institution list has at least one item. The list is filled only by NovoRegistro
// and Alterar, so it is empty before the first edit.
bool TfrmFuncionarios::TemInstituicoes() const { return cmbInstituicao->count() > 0; }

// ------------------------------------------------------------------ modes

void TfrmFuncionarios::DefinirModo(TModo modo) {
    // The old mode must be read before FModo is overwritten. The reset of the warning flag and the
    // EdicaoMudou signal both depend on the change between the two.
    const bool editava = FModo != mdExibir;
    FModo = modo;
    const bool edita = modo != mdExibir;
    // The institution warning in AjustarConsignado is shown once per edit. It is re-armed here,
    // and only when an edit begins.
    if (edita && !editava) FAvisouInstituicoes = false;
    // A stored bond is present only when the key is complete. A new or failed load leaves a
    // partial key, so Alterar and Excluir stay off.
    const bool temVinculo = FChave.Completa();
    btnAlterar->setEnabled(modo == mdExibir && !FSomenteLeitura && FAlteravel && temVinculo);
    btnExcluir->setEnabled(modo == mdExibir && !FSomenteLeitura && temVinculo);
    btnSalvar->setEnabled(edita);
    btnCancelar->setEnabled(edita);
    // The balance occurrence report is offered only while changing a stored bond.
    btnOcorrenciaSaldo->setEnabled(modo == mdAlterar);
    HabilitarCampos();
    // The signal fires only on the move into or out of editing. A repeat call with the same kind
    // of mode, as from DefinirAlteravel, stays silent.
    if (edita != editava) emit EdicaoMudou(edita);
}

// Stores the flag and reapplies the current mode, so the buttons follow at once.
void TfrmFuncionarios::DefinirAlteravel(bool alteravel) {
    FAlteravel = alteravel;
    DefinirModo(FModo);
}

void TfrmFuncionarios::DefinirSomenteLeitura(bool somenteLeitura) {
    FSomenteLeitura = somenteLeitura;
    DefinirModo(FModo);
}

// Runs after almost every field rule. It recomputes each box's enabled state from the mode, the
// category and the current choices, so its last word wins over the loops above it.
void TfrmFuncionarios::HabilitarCampos() {
    const bool edita = FModo != mdExibir;
    const bool inclui = FModo == mdIncluir;
    // Categoria reads 0 when nothing is chosen, so every category test below passes for a blank
    // category.
    const int cat = Categoria();
    for (QWidget* w : std::initializer_list<QWidget*>{
             medCPF, edtNome, cmbSexo, cmbGrauInstrucao, dtpNascimento, dtpMovimentacao, cmbMovimentacao, cmbTipoAviso, edtHoras,
             cmbSaque, edtDDDCelular, edtCelular, edtRemRescisao, cmbPensao, edtBanco, edtAgencia, edtConta,
             cmbTipoTomador, medTomador})
        w->setEnabled(edita);
    // The key of a stored bond (and its option date) is not changed.
    medPIS->setEnabled(inclui);
    cmbCategoria->setEnabled(inclui);
    dtpAdmissao->setEnabled(inclui);
    // The option date can be typed only while inserting and only outside categories 1, 3, 4 and 7.
    // For those four, SairAdmissao fills it from the admission date.
    dtpOpcao->setEnabled(inclui && cat != 1 && cat != 3 && cat != 4 && cat != 7);
    cmbCBO->setEnabled(edita && cat != 6);
    edtCTPS->setEnabled(edita && cat != 5);
    edtSerie->setEnabled(edita && cat != 5);
    dtpDissidio->setEnabled(edita && cat != 5);
    edtDissidio->setEnabled(edita && cat != 5);
    // The index is shifted by one, so 0 means no type chosen. The indemnified amount box stays
    // open both then and for type 2; dtpAviso closes only for type 2.
    const int aviso = cmbTipoAviso->currentIndex() + 1;
    // This overrides the plain edita set in the loop above, so category 5 locks the notice type
    // that CategoriaMudou forced.
    cmbTipoAviso->setEnabled(edita && cat != 5);
    dtpAviso->setEnabled(edita && aviso != 2);
    edtRemAviso->setEnabled(edita && (aviso == 0 || aviso == 2));
    // Admission and movement in the same calendar month, for example both in month 3 of one year,
    // lock the previous-month pay box. AjustarRemuneracaoAnterior zeroes it under the same test.
    const bool mesmoMes = !dtpAdmissao->Vazia() && !dtpMovimentacao->Vazia() &&
                          dtpAdmissao->date().year() == dtpMovimentacao->date().year() &&
                          dtpAdmissao->date().month() == dtpMovimentacao->date().month();
    edtRemAnterior->setEnabled(edita && !mesmoMes);
    // Index 0 is "Não existe", so the amount box opens only for the percentage or value choices.
    edtPensao->setEnabled(edita && cmbPensao->currentIndex() > 0);
    // The balance boxes and the loans follow their own rules.
    if (!edita) {
        edtSaldoEmpresa->setEnabled(false);
        btnFinsResc->setEnabled(false);
        cmbConsignado->setEnabled(false);
    }
    // Habilitado reads the list's own flag, which AjustarConsignado sets. Index 0 is "Sim". Loan
    // entry opens only when both hold.
    const bool consignado = edita && Habilitado(cmbConsignado) && cmbConsignado->currentIndex() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbInstituicao, edtContrato, medDataContrato, btnIncluirConsig,
                                                      btnExcluirConsig})
        w->setEnabled(consignado);
    // While editing, the loans tab is reachable only when loans are allowed and chosen. In display
    // mode it is always open for viewing.
    pgcFuncionario->setTabEnabled(2, !edita || consignado);
    // Job-vacancy replacement is not offered.
    for (QWidget* w : std::initializer_list<QWidget*>{cmbAppVaga, cmbCBOReposicao, cmbVagaPNE, edtDDDRecrutador,
                                                      edtTelRecrutador, edtEmail})
        w->setEnabled(false);
}

// Runs with FMostrando set, so the change handlers fired by the clearing below do nothing.
// PensaoMudou then runs once at the end to settle the pension caption and the enabled states.
void TfrmFuncionarios::Limpar() {
    FMostrando = true;
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{
             medPIS, medCPF, edtNome, edtCTPS, edtSerie, edtHoras, edtDDDCelular, edtCelular, edtDissidio,
             edtRemAnterior, edtRemRescisao, edtRemAviso, edtPensao, edtSaldoNovra, edtSaldoEmpresa, edtBanco,
             edtAgencia, edtConta, medTomador, edtContrato, medDataContrato, edtDDDRecrutador, edtTelRecrutador,
             edtEmail})
        e->clear();
    for (QComboBox* c : {cmbSexo, cmbGrauInstrucao, cmbCategoria, cmbCBO, cmbMovimentacao, cmbTipoAviso, cmbSaque,
                         cmbInstituicao, cmbAppVaga, cmbCBOReposicao, cmbVagaPNE})
        c->setCurrentIndex(-1);
    cmbCBO->setEditText(QString());
    // After clearing, loans read "Não", pension reads "Não existe" and the service taker is blank,
    // not unselected. CopiarParaObjeto therefore writes "N" for loans and pension on a new record.
    cmbConsignado->setCurrentIndex(1);
    cmbReposicao->setCurrentIndex(1);
    cmbPensao->setCurrentIndex(0);
    cmbTipoTomador->setCurrentIndex(0);
    for (TCaixaData* d : {dtpNascimento, dtpAdmissao, dtpOpcao, dtpMovimentacao, dtpAviso, dtpDissidio}) d->Limpar();
    grdConsigAdicionada->Limpar();
    // The stashed CTPS and series belong to the cleared record. Keeping them would let
    // CategoriaMudou restore another worker's numbers.
    FCTPSGuardada.clear();
    FSerieGuardada.clear();
    FMostrando = false;
    PensaoMudou();
}

// Shows the company as "number - name". Type 1 numbers also pass through the CNPJ formatter. An
// unknown company leaves the label empty.
void TfrmFuncionarios::MostrarEmpresa(int tipoInscricao, qint64 inscricao) {
    TEmpresa e;
    if (!e.CarregarPorChave(tipoInscricao, inscricao)) {
        lblEmpresa->clear();
        return;
    }
    const QString numero = e.InscricaoFormatada();
    lblEmpresa->setText((tipoInscricao == 1 ? U::FormatarCNPJ(numero) : numero) + " - " + e.RazaoSocial().trimmed());
}

// Copies the loaded objects into the boxes with FMostrando set, so no field rule rewrites what was
// loaded. The lists are filled first so IndiceCodigo can find the stored codes.
void TfrmFuncionarios::Mostrar() {
    PreencherListas();
    FMostrando = true;
    TTrabalhador* t = FTrabalhador;
    TVinculo* v = t->Vinculo();
    TRescisao* r = v->Rescisao();
    MostrarEmpresa(v->TipoInscricao, v->Inscricao);
    medPIS->DefinirDigitos(t->PIS);
    medCPF->setText(t->CPF);
    edtNome->setText(t->Nome.trimmed());
    // Stored sex 1 or 2 selects item 0 or 1. Any other value leaves the list blank, and
    // CopiarParaObjeto would then store 0.
    cmbSexo->setCurrentIndex(t->Sexo >= 1 && t->Sexo <= 2 ? t->Sexo - 1 : -1);
    cmbGrauInstrucao->setCurrentIndex(IndiceCodigo(cmbGrauInstrucao, t->GrauInstrucao, 2));
    cmbCategoria->setCurrentIndex(IndiceCodigo(cmbCategoria, QString::number(v->Categoria), 2));
    // CBO codes are padded to six digits, so "5121" shows as "005121". The list text is found
    // exactly, and the edit text is set too so a code missing from the list still shows.
    const QString cbo = v->CBO.trimmed().isEmpty() ? QString() : v->CBO.trimmed().rightJustified(6, '0');
    cmbCBO->setCurrentIndex(cmbCBO->findText(cbo));
    cmbCBO->setEditText(cbo);
    // Zero or non-numeric CTPS values show as empty. "0000000", for example, gives toLongLong() 0
    // and is hidden.
    edtCTPS->setText(t->CTPS.trimmed().toLongLong() > 0 ? t->CTPS.trimmed() : QString());
    edtSerie->setText(t->SerieCTPS.trimmed().toLongLong() > 0 ? t->SerieCTPS.trimmed() : QString());
    dtpNascimento->DefinirData(t->Nascimento);
    dtpAdmissao->DefinirData(v->Admissao);
    dtpOpcao->DefinirData(v->DataOpcao);
    dtpMovimentacao->DefinirData(v->DataMovimentacao);
    cmbMovimentacao->setCurrentIndex(IndiceCodigo(cmbMovimentacao, v->Movimentacao, 2));
    dtpAviso->DefinirData(v->DataAviso);
    cmbTipoAviso->setCurrentIndex(v->TipoAviso >= 1 && v->TipoAviso <= 3 ? v->TipoAviso - 1 : -1);
    edtHoras->setText(v->Horas > 0 ? QString::number(v->Horas) : QString());
    cmbSaque->setCurrentIndex(IndiceCodigo(cmbSaque, v->Saque, 2));
    cmbConsignado->setCurrentIndex(v->Consignado.trimmed().toUpper() == "S" ? 0 : 1);
    edtDDDCelular->setText(t->DDDCelular > 0 ? QString::number(t->DDDCelular) : QString());
    edtCelular->setText(t->Celular > 0 ? QString::number(t->Celular) : QString());
    cmbReposicao->setCurrentIndex(1);

    dtpDissidio->DefinirData(r->DataDissidio);
    MostrarValor(edtDissidio, r->Dissidio);
    MostrarValor(edtRemAnterior, r->RemuneracaoAnterior);
    MostrarValor(edtRemRescisao, r->RemuneracaoRescisao);
    MostrarValor(edtRemAviso, r->AvisoPrevio);
    const QString pensao = r->TipoPensao.trimmed().toUpper();
    cmbPensao->setCurrentIndex(pensao == "P" ? 1 : pensao == "V" ? 2 : 0);
    MostrarValor(edtPensao, r->Pensao);
    // Origin "C" puts the stored balance in the computed box. Any other origin puts it in the
    // company box. The other box is zeroed, matching how CopiarParaObjeto chooses the origin.
    if (r->OrigemSaldo.trimmed().toUpper() == "C") {
        MostrarValor(edtSaldoNovra, r->SaldoRescisorio);
        MostrarValor(edtSaldoEmpresa, 0);
    } else {
        MostrarValor(edtSaldoNovra, 0);
        MostrarValor(edtSaldoEmpresa, r->SaldoRescisorio);
    }
    edtBanco->setText(v->Banco.trimmed());
    edtAgencia->setText(v->Agencia.trimmed());
    edtConta->setText(v->Conta.trimmed());
    cmbTipoTomador->setCurrentIndex(v->TipoInscricaoTomador >= 1 && v->TipoInscricaoTomador <= 2
                                        ? v->TipoInscricaoTomador
                                        : 0);
    // The mask for the service taker is set from its type before the digits are written, so the
    // number is laid out in the right format.
    TomadorMudou();
    medTomador->DefinirDigitos(v->InscricaoTomador > 0 ? QString::number(v->InscricaoTomador) : QString());

    grdConsigAdicionada->Limpar();
    // The loans come straight from the database by the bond's key, not from the bond object. A
    // null result leaves the grid empty.
    if (TDataSetPtr ds = TTrabalhador::ListarConsignados(v->TipoInscricao, v->Inscricao, v->Admissao, v->Categoria,
                                                        v->PIS))
        for (ds->First(); !ds->Eof(); ds->Next())
            grdConsigAdicionada->AdicionarLinha({ds->FieldByName("CO_INSTITUICAO_CNSGTRA").AsString().trimmed(),
                                                 ds->FieldByName("NU_CONTRATO").AsString().trimmed(),
                                                 U::DataParaTexto(ds->FieldByName("DT_NU_CONTRATO").AsDateTime())});
    FMostrando = false;
    PensaoMudou();
}

// Returns whether the bond and its termination record loaded. Any exception counts as not found.
bool TfrmFuncionarios::Carregar(const TChaveVinculo& chave) {
    PreencherListas();
    bool ok = false;
    try {
        ok = FTrabalhador->CarregarVinculo(chave.tipoInscricao, chave.inscricao, chave.admissao, chave.categoria,
                                           chave.pis);
        // The termination record is read only after the bond itself was found.
        if (ok) FTrabalhador->Vinculo()->Rescisao()->CarregarPorChave(chave);
    } catch (const std::exception&) {
        ok = false;
    }
    if (ok) {
        FChave = chave;
        Mostrar();
    } else {
        // On failure the key is reset and the screen cleared, while the company label still shows.
        // The display-mode buttons then stay off.
        FChave = TChaveVinculo();
        Limpar();
        MostrarEmpresa(chave.tipoInscricao, chave.inscricao);
    }
    DefinirModo(mdExibir);
    return ok;
}

// Prepares an empty insert for one company. The key holds only the company, so it is not complete
// until Salvar takes the key from the saved bond.
void TfrmFuncionarios::NovoRegistro(int tipoInscricao, qint64 inscricao) {
    PreencherListas();
    FSomenteLeitura = false;
    FChave = TChaveVinculo();
    FChave.tipoInscricao = tipoInscricao;
    FChave.inscricao = inscricao;
    // Both objects are cleared before the screen, so no values from the previous record reach
    // CopiarParaObjeto.
    FTrabalhador->Vinculo()->Limpar();
    FTrabalhador->Vinculo()->Rescisao()->Limpar();
    Limpar();
    MostrarEmpresa(tipoInscricao, inscricao);
    // The institution list is reloaded on each new edit. TemInstituicoes, and so the loan rules,
    // depend on it.
    PreencherCombo(cmbInstituicao,
                   "SELECT CO_INSTITUICAO_CNSGTRA || ' - ' || DE_INSTITUICAO_CNSGTRA FROM SVADBT24_INSTITUICAO_CNSGTRA "
                   "ORDER BY CO_INSTITUICAO_CNSGTRA");
    cmbInstituicao->setCurrentIndex(-1);
    // The mode must be set before the two adjust calls, because both return at once in display
    // mode. AjustarSaldos gets false so stored values are kept rather than recomputed.
    DefinirModo(mdIncluir);
    AjustarConsignado();
    AjustarSaldos(false);
    pgcFuncionario->setCurrentIndex(0);
    medPIS->setFocus();
    // Run as a command of the main window, the screen is enabled only once
    // the command ends: the focus is set again then.
    QTimer::singleShot(0, medPIS, [this] {
        if (FModo == mdIncluir && !medPIS->hasFocus()) medPIS->setFocus();
    });
}

// Ignored unless a stored bond is shown in display mode and changes are allowed, so a second press
// does nothing.
void TfrmFuncionarios::Alterar() {
    if (!FChave.Completa() || FSomenteLeitura || !FAlteravel || FModo != mdExibir) return;
    PreencherListas();
    PreencherCombo(cmbInstituicao,
                   "SELECT CO_INSTITUICAO_CNSGTRA || ' - ' || DE_INSTITUICAO_CNSGTRA FROM SVADBT24_INSTITUICAO_CNSGTRA "
                   "ORDER BY CO_INSTITUICAO_CNSGTRA");
    cmbInstituicao->setCurrentIndex(-1);
    DefinirModo(mdAlterar);
    // Re-running the category rule applies its side effects to the loaded data. For category 6 the
    // CBO is fixed again, and for category 5 the CTPS is cleared.
    CategoriaMudou();
    AjustarConsignado();
    AjustarSaldos(false);
    pgcFuncionario->setCurrentIndex(0);
    edtNome->setFocus();
    // The refocus is skipped if the user has already moved to another tab.
    QTimer::singleShot(0, edtNome, [this] {
        if (FModo == mdAlterar && !edtNome->hasFocus() && pgcFuncionario->currentIndex() == 0) edtNome->setFocus();
    });
}

// Changing: reloads the bond from the database, which throws away every edit, and returns to the
// tab that was open. Inserting: clears the screen and hands the company's tree node on through
// Gravado. In display mode nothing happens.
void TfrmFuncionarios::Cancelar() {
    if (FModo == mdAlterar) {
        const int aba = pgcFuncionario->currentIndex();
        Carregar(FChave);
        pgcFuncionario->setCurrentIndex(aba);
    } else if (FModo == mdIncluir) {
        const TChaveVinculo empresa = FChave;
        Limpar();
        DefinirModo(mdExibir);
        emit Gravado(NoDaEmpresa(empresa.tipoInscricao, empresa.inscricao));
    }
}

// ------------------------------------------------------------ field rules

int TfrmFuncionarios::Categoria() const {
    // Returns the number in the first two characters of the list text. "1 - ..." gives 1, and an
    // empty or non-numeric text gives 0.
    const QString t = cmbCategoria->currentText();
    return t.isEmpty() ? 0 : t.left(2).trimmed().toInt();
}

QString TfrmFuncionarios::Movimentacao() const { return CodigoAntesDoTraco(cmbMovimentacao->currentText()); }

// Takes the first two characters of the text. For an item such as "01- description" that is "01".
// No selection gives an empty code.
QString TfrmFuncionarios::Saque() const { return cmbSaque->currentText().left(2).trimmed(); }

// When an existing PIS is typed during insert, this fills the personal data from that worker's
// stored record. It asks first if the user has already typed any of it.
void TfrmFuncionarios::SairPIS() {
    // Going to "&Cancelar" looks nothing up.
    if (QApplication::focusWidget() == btnCancelar) return;
    const qint64 pis = medPIS->Digitos().toLongLong();
    // An empty or zero PIS reads as 0 and skips the lookup. So does a PIS not found in the
    // database.
    if (pis <= 0) return;
    TTrabalhador existente;
    if (!existente.CarregarPorPIS(pis)) return;
    const bool digitado = Preenchido(edtNome->text()) || cmbGrauInstrucao->currentIndex() >= 0 ||
                          Preenchido(edtCTPS->text()) || Preenchido(edtSerie->text()) || !dtpNascimento->Vazia() ||
                          Preenchido(medCPF->text());
    if (digitado && !Perguntar(QStringLiteral("0453"))) return;
    edtNome->setText(existente.Nome.trimmed());
    cmbGrauInstrucao->setCurrentIndex(IndiceCodigo(cmbGrauInstrucao, existente.GrauInstrucao, 2));
    edtCTPS->setText(existente.CTPS.trimmed().toLongLong() > 0 ? existente.CTPS.trimmed() : QString());
    edtSerie->setText(existente.SerieCTPS.trimmed().toLongLong() > 0 ? existente.SerieCTPS.trimmed() : QString());
    // The loaded CTPS and series are stashed at once, so a later switch to category 5 and back
    // restores them.
    FCTPSGuardada = edtCTPS->text();
    FSerieGuardada = edtSerie->text();
    cmbSexo->setCurrentIndex(existente.Sexo >= 1 && existente.Sexo <= 2 ? existente.Sexo - 1 : -1);
    dtpNascimento->DefinirData(existente.Nascimento);
    medCPF->setText(existente.CPF);
    edtDDDCelular->setText(existente.DDDCelular > 0 ? QString::number(existente.DDDCelular) : QString());
    edtCelular->setText(existente.Celular > 0 ? QString::number(existente.Celular) : QString());
    // Category, notice type and withdrawal belong to the new bond, not the found worker, so they
    // are reset for the user to choose.
    cmbCategoria->setCurrentIndex(-1);
    cmbTipoAviso->setCurrentIndex(-1);
    cmbSaque->setCurrentIndex(-1);
}

// Applies the rules tied to the chosen category. It is skipped while a record is being shown.
void TfrmFuncionarios::CategoriaMudou() {
    if (FMostrando) return;
    const int cat = Categoria();
    if (cat == 6) {
        // The domestic worker's occupation is fixed.
        const QString domestico = QStringLiteral("005121");
        if (cmbCBO->findText(domestico) < 0) cmbCBO->addItem(domestico);
        cmbCBO->setCurrentIndex(cmbCBO->findText(domestico));
        cmbCBO->setEditText(domestico);
    } else if (Movimentacao() == QLatin1String("I4")) {
        cmbMovimentacao->setCurrentIndex(-1);
    }
    // Category 5 clears the CTPS and series but stashes them first when either is filled. Another
    // category refills them only if both boxes are still empty. For example, CTPS 123 and series
    // 45 vanish on category 5 and return on category 1.
    if (cat == 5) {
        if (!edtCTPS->text().isEmpty() || !edtSerie->text().isEmpty()) {
            FCTPSGuardada = edtCTPS->text();
            FSerieGuardada = edtSerie->text();
        }
        edtCTPS->clear();
        edtSerie->clear();
        // Index 2 is the third item, "3 - Ausência/Dispensa". HabilitarCampos then locks the list
        // for this category.
        cmbTipoAviso->setCurrentIndex(2);
    } else if (edtCTPS->text().isEmpty() && edtSerie->text().isEmpty() &&
               (!FCTPSGuardada.isEmpty() || !FSerieGuardada.isEmpty())) {
        edtCTPS->setText(FCTPSGuardada);
        edtSerie->setText(FSerieGuardada);
    }
    // Selecting one of these categories after the admission date was entered still copies it into
    // the option date.
    if ((cat == 1 || cat == 3 || cat == 4 || cat == 7) && FModo == mdIncluir) SairAdmissao();
    HabilitarCampos();
    AjustarConsignado();
}

// Only while inserting, and only for categories 1, 3, 4 and 7, does the option date follow the
// admission date.
void TfrmFuncionarios::SairAdmissao() {
    if (FMostrando || FModo != mdIncluir) return;
    const int cat = Categoria();
    if (cat != 1 && cat != 3 && cat != 4 && cat != 7) return;
    if (dtpAdmissao->Vazia()) return;
    // Admissions before the cutoff leave the option date as it was, so the user types it.
    if (dtpAdmissao->date() >= QDate(1988, 10, 5)) dtpOpcao->setDate(dtpAdmissao->date());
}

// Keeps the notice boxes consistent with the type. Type 2 drops the start date. Types 1 and 3 zero
// the indemnified amount, which HabilitarCampos then locks.
void TfrmFuncionarios::TipoAvisoMudou() {
    if (FMostrando) return;
    const int aviso = cmbTipoAviso->currentIndex() + 1;
    if (aviso == 2) {
        dtpAviso->Limpar();
    } else if (aviso == 1 || aviso == 3) {
        MostrarValor(edtRemAviso, 0);
    }
    HabilitarCampos();
}

// Zeroes the previous-month pay when admission and movement fall in the same month, then refreshes
// the enabled states. It does not restore an old value when the dates later differ.
void TfrmFuncionarios::AjustarRemuneracaoAnterior() {
    if (FMostrando) return;
    const bool mesmoMes = !dtpAdmissao->Vazia() && !dtpMovimentacao->Vazia() &&
                          dtpAdmissao->date().year() == dtpMovimentacao->date().year() &&
                          dtpAdmissao->date().month() == dtpMovimentacao->date().month();
    if (mesmoMes) MostrarValor(edtRemAnterior, 0);
    HabilitarCampos();
}

// Sets the caption, length and value of the amount box from the pension choice. Turning to
// percentage resets a value above 100, for example 150, to 0. "Não existe" always zeroes the box.
void TfrmFuncionarios::PensaoMudou() {
    if (FMostrando) return;
    switch (cmbPensao->currentIndex()) {
    case 1:
        lblPensao->setText("Percentual:");
        edtPensao->setMaxLength(8);
        if (LerValor(edtPensao) > 100) MostrarValor(edtPensao, 0);
        break;
    case 2:
        lblPensao->setText("Valor:");
        edtPensao->setMaxLength(22);
        break;
    default:
        lblPensao->setText("Valor:");
        MostrarValor(edtPensao, 0);
        break;
    }
    HabilitarCampos();
}

// True when at least one balance account is stored for the bond. An incomplete key, as in insert,
// or no data set gives false.
bool TfrmFuncionarios::TemContas() const {
    if (!FChave.Completa()) return false;
    TDataSetPtr ds = TContaSaldoTrabalhador::CarregarContas(FChave);
    if (!ds) return false;
    ds->First();
    return !ds->Eof();
}

// Sums only the rows whose situation field is 1. The total is kept in whole cents so repeated
// additions gain no floating error, for example 0.10 + 0.20 adds 10 + 20 cents and gives 0.30.
double TfrmFuncionarios::SomaContasBatidas() const {
    qint64 soma = 0; // cents
    if (!FChave.Completa()) return 0;
    if (TDataSetPtr ds = TContaSaldoTrabalhador::CarregarContas(FChave))
        for (ds->First(); !ds->Eof(); ds->Next())
            if (ds->FieldByName("NU_SITUACAO_PIS").AsInteger() == 1)
                soma += Dinheiro::ParaCentavos(ds->FieldByName("VR_SALDO_RESCISORIO").AsFloat());
    return Dinheiro::ParaReais(soma);
}

// Chooses which balance box the user fills and whether the account choice is offered. recalcular
// is false on entering edit, which keeps the stored value, and true after a field change.
void TfrmFuncionarios::AjustarSaldos(bool recalcular) {
    if (FMostrando || FModo == mdExibir) return;
    const TRescisao* r = FTrabalhador->Vinculo()->Rescisao();
    const bool alteracao = FModo == mdAlterar;
    const bool semDissidio = LerValor(edtDissidio) == 0 && dtpDissidio->Vazia();
    // Accounts are looked up only when changing, so an insert always takes the second branch with
    // the company box open.
    const bool contas = alteracao && TemContas();
    const bool i3 = Movimentacao() == QLatin1String("I3");
    // A stored bond with no agreement and a movement other than "I3" keeps its balance where it
    // came from. The computed box is used when accounts exist or the stored origin is "C".
    // Otherwise the company box is used.
    if (alteracao && semDissidio && !i3) {
        if (contas || r->OrigemSaldo.trimmed().toUpper() == QLatin1String("C")) {
            if (!recalcular) MostrarValor(edtSaldoNovra, r->SaldoRescisorio);
            MostrarValor(edtSaldoEmpresa, 0);
            btnFinsResc->setEnabled(true);
            edtSaldoEmpresa->setEnabled(false);
        } else {
            if (!recalcular) MostrarValor(edtSaldoEmpresa, r->SaldoRescisorio);
            MostrarValor(edtSaldoNovra, 0);
            btnFinsResc->setEnabled(false);
            edtSaldoEmpresa->setEnabled(true);
        }
    } else {
        MostrarValor(edtSaldoNovra, 0);
        btnFinsResc->setEnabled(false);
        edtSaldoEmpresa->setEnabled(!contas);
    }
    // A change of the movement, the agreement or a date: the operator's box
    // follows the matched accounts again.
    if (recalcular && Habilitado(btnFinsResc)) MostrarValor(edtSaldoNovra, SomaContasBatidas());
}

// Allows or forbids loans for the current choices. Loans require a movement date on or after the
// cutoff, category 1, a movement other than "I3", "I5" or "I6", and withdrawal "02", or "01" when
// institutions exist.
void TfrmFuncionarios::AjustarConsignado() {
    if (FMostrando || FModo == mdExibir) return;
    const QString mov = Movimentacao();
    const QString saque = Saque();
    const bool instituicoes = TemInstituicoes();
    const bool permitido = !dtpMovimentacao->Vazia() && dtpMovimentacao->date() >= QDate(2016, 7, 14) &&
                           Categoria() == 1 && mov != QLatin1String("I3") && mov != QLatin1String("I5") &&
                           mov != QLatin1String("I6") &&
                           (saque == QLatin1String("02") || (saque == QLatin1String("01") && instituicoes));
    if (!instituicoes) {
        // No institution was ever downloaded: no loan can be entered (said
        // once per edit).
        if (!FAvisouInstituicoes) {
            FAvisouInstituicoes = true;
            Utilitarios()->MostrarMensagem(QStringLiteral("0508"), mtInformacao);
        }
    }
    // When forbidden, loans are forced to "Não" and the list is locked. Every loan already entered
    // in the grid and the entry boxes is then erased.
    if (!permitido || !instituicoes) {
        cmbConsignado->setCurrentIndex(1);
        cmbConsignado->setEnabled(false);
        grdConsigAdicionada->Limpar();
        edtContrato->clear();
        medDataContrato->clear();
        cmbInstituicao->setCurrentIndex(-1);
    } else {
        cmbConsignado->setEnabled(true);
    }
    // HabilitarCampos then opens or closes the loan boxes and tab from the new state of the list.
    HabilitarCampos();
}

// FTipoMascaraTomador remembers the type last applied, so the mask is rebuilt only when the type
// really changes.
void TfrmFuncionarios::TomadorMudou() {
    const int tipo = cmbTipoTomador->currentIndex();
    if (tipo == FTipoMascaraTomador) return;
    FTipoMascaraTomador = tipo;
    medTomador->DefinirTipoInscricao(tipo);
}

// ---------------------------------------------------------- account choice

void TfrmFuncionarios::EscolherContas() {
    if (!FChave.Completa()) return;
    if (!TContaSaldoTrabalhador::TemSaldoNaoBatido(FChave)) {
        Falha(QStringLiteral("0408"), nullptr);
        return;
    }
    TfrmSaldoRecisorio janela(FChave, this);
    if (janela.exec() == QDialog::Accepted) MostrarValor(edtSaldoNovra, janela.Saldo());
}

// Builds the balance occurrence report for the current bond and previews it. A report that fails
// to load shows a message instead.
void TfrmFuncionarios::OcorrenciaSaldo() {
    if (!FChave.Completa()) return;
    TRelOcorrenciaSaldo rel;
    if (!rel.Carregar(&FChave)) {
        Falha(QStringLiteral("0419"), nullptr);
        return;
    }
    TQReportPreview previa;
    previa.DefinirRelatorio(&rel);
    previa.Preview(this);
}

// ------------------------------------------------------------------ loans

QList<QStringList> TfrmFuncionarios::GradeConsignados() const {
    QList<QStringList> grade;
    grade.append({QString::fromUtf8("Inst. Consignatária"), QString::fromUtf8("Número Contrato"), "Data Assinatura"});
    for (int r = 0; r < grdConsigAdicionada->rowCount(); ++r) {
        const QStringList linha{grdConsigAdicionada->Texto(r, 0), grdConsigAdicionada->Texto(r, 1),
                                grdConsigAdicionada->Texto(r, 2)};
        if (linha.join(QString()).trimmed().isEmpty()) continue;
        grade.append(linha);
    }
    return grade;
}

// Checks the entry boxes in a fixed order and shows the first failure at its field. The order is:
// all three empty, duplicate institution and contract, unknown institution, bad contract, bad
// date.
void TfrmFuncionarios::IncluirConsignado() {
    // The code is the first five characters of the chosen item, so "12345 - Name" gives "12345". A
    // typed shorter code is trimmed the same way.
    const QString instituicao = cmbInstituicao->currentText().left(5).trimmed();
    const QString contrato = edtContrato->text().trimmed();
    const QString data = U::SomenteDigitos(medDataContrato->text());
    if (instituicao.isEmpty() && contrato.isEmpty() && data.isEmpty()) {
        Falha(QStringLiteral("0517"), cmbInstituicao);
        return;
    }
    // A duplicate is the same institution with the same contract number. The same contract under
    // another institution is allowed.
    for (int r = 0; r < grdConsigAdicionada->rowCount(); ++r)
        if (grdConsigAdicionada->Texto(r, 0).trimmed() == instituicao &&
            grdConsigAdicionada->Texto(r, 1).trimmed() == contrato) {
            Falha(QStringLiteral("0515"), edtContrato);
            return;
        }
    // The code must exist in the institution table, checked by a query with the code quoted. An
    // empty code fails before any query runs.
    if (instituicao.isEmpty() ||
        DBUtils()->AbrirConsulta("SELECT CO_INSTITUICAO_CNSGTRA FROM SVADBT24_INSTITUICAO_CNSGTRA "
                                 "WHERE CO_INSTITUICAO_CNSGTRA = " + U::SqlCitado(instituicao))
            ->Eof()) {
        Falha(QStringLiteral("0491"), cmbInstituicao);
        return;
    }
    // An empty contract fails, and so does one made of a single repeated character.
    if (contrato.isEmpty() || U::CaracteresIguais(contrato)) {
        Falha(QStringLiteral("0490"), edtContrato);
        return;
    }
    // The masked date "01/02/2020" gives the digits "01022020", read as day, month and year. Fewer
    // than eight digits, an impossible day or a year outside the range is refused.
    const QDate d = QDate::fromString(data, QStringLiteral("ddMMyyyy"));
    if (data.size() != 8 || !d.isValid() || d < QDate(1900, 1, 1) || d > QDate(2999, 12, 12)) {
        Falha(QStringLiteral("0516"), medDataContrato);
        return;
    }
    const QStringList linha{instituicao, contrato, d.toString(QStringLiteral("dd/MM/yyyy"))};
    // The first fully blank row is reused before a new row is added, so the grid grows only when
    // needed.
    int vazia = -1;
    for (int r = 0; r < grdConsigAdicionada->rowCount() && vazia < 0; ++r)
        if ((grdConsigAdicionada->Texto(r, 0) + grdConsigAdicionada->Texto(r, 1) + grdConsigAdicionada->Texto(r, 2))
                .trimmed()
                .isEmpty())
            vazia = r;
    if (vazia < 0) {
        grdConsigAdicionada->AdicionarLinha(linha);
    } else {
        for (int c = 0; c < 3; ++c) grdConsigAdicionada->setItem(vazia, c, new QTableWidgetItem(linha[c]));
    }
    // After a successful add the entry boxes are cleared for the next loan. On failure they keep
    // their text so it can be corrected.
    cmbInstituicao->setCurrentIndex(-1);
    edtContrato->clear();
    medDataContrato->clear();
}

// A row counts as a loan when its institution or contract is filled. A blank or absent selection
// shows a message, and a "no" to the confirmation keeps the row.
void TfrmFuncionarios::ExcluirConsignado() {
    const int r = grdConsigAdicionada->currentRow();
    if (r < 0 || (grdConsigAdicionada->Texto(r, 0) + grdConsigAdicionada->Texto(r, 1)).trimmed().isEmpty()) {
        Falha(QStringLiteral("0290"), nullptr);
        return;
    }
    if (!Perguntar(QStringLiteral("0036"))) return;
    grdConsigAdicionada->removeRow(r);
}

// ------------------------------------------------------------------ checks

void TfrmFuncionarios::CopiarParaObjeto() {
    TTrabalhador* t = FTrabalhador;
    TVinculo* v = t->Vinculo();
    TRescisao* r = v->Rescisao();
    t->PIS = medPIS->Digitos();
    t->CPF = U::SomenteDigitos(medCPF->text());
    t->Nome = edtNome->text();
    // The unselected index -1 becomes 0, so the checks can tell "no sex chosen" from items 1 and
    // 2. The notice type below works the same way.
    t->Sexo = cmbSexo->currentIndex() + 1;
    t->GrauInstrucao = cmbGrauInstrucao->currentText().left(2).trimmed();
    t->CTPS = edtCTPS->text().trimmed();
    t->SerieCTPS = edtSerie->text().trimmed();
    t->Nascimento = dtpNascimento->Data();
    t->DDDCelular = edtDDDCelular->text().trimmed().toInt();
    t->Celular = edtCelular->text().trimmed().toInt();

    // The company part of the key comes from FChave, not from a box. The bond therefore always
    // belongs to the company the screen was opened for.
    v->TipoInscricao = FChave.tipoInscricao;
    v->Inscricao = FChave.inscricao;
    v->PIS = t->PIS.toLongLong();
    v->Categoria = Categoria();
    v->Admissao = dtpAdmissao->Data();
    const QString cbo = cmbCBO->currentText().trimmed();
    // A typed CBO is padded to six digits as in Mostrar, so "5121" is stored as "005121".
    v->CBO = cbo.isEmpty() ? QString() : cbo.rightJustified(6, '0');
    v->Movimentacao = Movimentacao();
    v->Saque = Saque();
    v->DataOpcao = dtpOpcao->Data();
    v->DataMovimentacao = dtpMovimentacao->Data();
    v->DataAviso = dtpAviso->Data();
    v->TipoAviso = cmbTipoAviso->currentIndex() + 1;
    v->Horas = edtHoras->text().trimmed().toInt();
    v->TipoInscricaoTomador = cmbTipoTomador->currentIndex() > 0 ? cmbTipoTomador->currentIndex() : 0;
    v->InscricaoTomador = medTomador->Digitos().toLongLong();
    v->Banco = edtBanco->text().trimmed();
    v->Agencia = edtAgencia->text().trimmed();
    v->Conta = edtConta->text().trimmed();
    v->Consignado = cmbConsignado->currentIndex() == 0 ? QStringLiteral("S") : QStringLiteral("N");
    // Loans are taken from the grid whatever the loans choice says. AjustarConsignado empties the
    // grid whenever loans are forbidden.
    v->Consignados = GradeConsignados();
    // Job-vacancy replacement is not offered.
    v->ReposicaoVagas = QStringLiteral("N");
    v->AppNovra.clear();
    v->VagaPNE.clear();
    v->CBOReposicao.clear();
    v->DDDRecrutador = 0;
    v->TelefoneRecrutador = 0;
    v->EmailReposicao.clear();

    // The termination record takes its key from the bond after the bond's fields are set, so both
    // share one key.
    r->Chave = v->Chave();
    r->DataDissidio = dtpDissidio->Data();
    r->Dissidio = LerValor(edtDissidio);
    r->RemuneracaoAnterior = LerValor(edtRemAnterior);
    r->RemuneracaoRescisao = LerValor(edtRemRescisao);
    r->AvisoPrevio = LerValor(edtRemAviso);
    r->TipoPensao = cmbPensao->currentIndex() == 1 ? "P" : cmbPensao->currentIndex() == 2 ? "V" : "N";
    r->Pensao = LerValor(edtPensao);
    const double novra = LerValor(edtSaldoNovra);
    const double empresa = LerValor(edtSaldoEmpresa);
    // The origin is "C" whenever a stored bond has accounts, else "E" when the company value is
    // above 0, else "N". The balance prefers the computed value. Computed 0 and company 1500 give
    // 1500 with origin "E" when there are no accounts.
    const bool contas = FModo != mdIncluir && TemContas();
    r->OrigemSaldo = contas ? "C" : empresa > 0 ? "E" : "N";
    r->SaldoRescisorio = novra > 0 ? novra : empresa;
}

// Shows a warning and moves the user to the field. The code is cut or padded to four digits, so
// "499" becomes "0499" and "120406" becomes "0406". The prefix is added when comPrefixo is set.
void TfrmFuncionarios::Falha(const QString& codigo, QWidget* campo, bool comPrefixo) {
    const QString c = codigo.right(4).rightJustified(4, '0');
    Utilitarios()->MostrarMensagem(comPrefixo ? PREFIXO + c : c, mtAviso);
    if (!campo) return;
    // The field's tab is enabled and shown even if editing rules had closed it. Its scroll area
    // then brings the field into view.
    for (int i = 0; i < pgcFuncionario->count(); ++i)
        if (pgcFuncionario->widget(i)->isAncestorOf(campo)) {
            pgcFuncionario->setTabEnabled(i, true);
            pgcFuncionario->setCurrentIndex(i);
            if (auto* r = qobject_cast<QScrollArea*>(pgcFuncionario->widget(i))) r->ensureWidgetVisible(campo);
        }
    // Only the field's own disabled flag is cleared, so a key field disabled in alter mode could
    // be reopened. Validar avoids this by passing null for those fields.
    if (!Habilitado(campo)) campo->setEnabled(true);
    campo->setFocus();
}

// Asks a yes or no question with the prefixed code and Yes preselected. Only a Yes answer returns
// true.
bool TfrmFuncionarios::Perguntar(const QString& codigo) {
    return Utilitarios()->MostrarMensagem(PREFIXO + codigo, mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) ==
           mrYes;
}

// Runs the checks in the order listed and stops at the first failure. The message comes from the
// object that owns the rule, or "0144" when the rule set none. The field to focus may depend on
// that code.
bool TfrmFuncionarios::Validar() {
    CopiarParaObjeto();
    TTrabalhador* t = FTrabalhador;
    TVinculo* v = t->Vinculo();
    TRescisao* r = v->Rescisao();
    const bool alteracao = FModo == mdAlterar;
    // In alteration the key cannot be changed: it takes no focus.
    QWidget* pis = alteracao ? nullptr : static_cast<QWidget*>(medPIS);
    QWidget* categoria = alteracao ? nullptr : cmbCategoria;
    QWidget* admissao = alteracao ? nullptr : static_cast<QWidget*>(dtpAdmissao);
    QWidget* opcao = alteracao ? nullptr : static_cast<QWidget*>(dtpOpcao);
    const int cat = v->Categoria;

    // One check: the rule to run, a function picking the field from the message code, and the
    // object whose message code the rule writes and this loop clears.
    struct Passo {
        std::function<bool()> regra;
        std::function<QWidget*(const QString&)> campo;
        TNegocio* dono;
    };
    // Builds a field picker that ignores the code and always returns the same widget, which may be
    // null.
    auto em = [](QWidget* w) { return [w](const QString&) { return w; }; };
    // Builds a rule that fails on an empty date box and sets the given code on its owner. Each
    // such rule runs before the one that validates the same date's value.
    auto vazia = [](TNegocio* dono, TCaixaData* d, const char* codigo) {
        return [dono, d, codigo] {
            if (!d->Vazia()) return true;
            dono->DefinirCodigoMensagem(QString::fromLatin1(codigo));
            return false;
        };
    };
    const QList<Passo> passos = {
        {[t] { return t->ValidarPIS(); }, em(pis), t},
        {[t] { return t->ValidarCPF(); }, em(medCPF), t},
        {[v] { return v->ValidarCategoria(); },
         [this, categoria](const QString& c) {
             // Codes ending in "0406" or "0433" point at the movement list instead of the
             // category.
             return c.endsWith("0406") || c.endsWith("0433") ? static_cast<QWidget*>(cmbMovimentacao) : categoria;
         },
         v},
        {[v] { return v->ValidarReformaTrabalhista(); },
         [this, categoria](const QString& c) {
             const int n = c.right(4).toInt();
             // Codes 509 to 511 point at the movement list. For example, "40510" ends in "0510",
             // read as 510.
             return n >= 509 && n <= 511 ? static_cast<QWidget*>(cmbMovimentacao) : categoria;
         },
         v},
        {[t] { return t->ValidarNome(); }, em(edtNome), t},
        {[t] { return t->ValidarSexo(); }, em(cmbSexo), t},
        {[t] { return t->ValidarGrauInstrucao(); }, em(cmbGrauInstrucao), t},
        {[v] { return v->ValidarCBO(); }, em(cmbCBO), v},
        {[t, cat] { return t->ValidarCTPS(cat != 5); }, em(edtCTPS), t},
        {[t, cat] { return t->ValidarSerieCTPS(cat != 5); }, em(edtSerie), t},
        {vazia(t, dtpNascimento, "0329"), em(dtpNascimento), t},
        {[t] { return t->ValidarNascimento(); }, em(dtpNascimento), t},
        {vazia(v, dtpAdmissao, "0039"), em(admissao), v},
        {[v] { return v->ValidarAdmissao(true); },
         [this, admissao](const QString& c) {
             // Code "0443" compares the admission date with the birth date, so the birth date box
             // takes the focus.
             return c.endsWith("0443") ? static_cast<QWidget*>(dtpNascimento) : admissao;
         },
         v},
        {vazia(v, dtpOpcao, "0057"), em(opcao ? opcao : (dtpOpcao->isEnabled() ? dtpOpcao : nullptr)), v},
        {[v] { return v->ValidarDataOpcao(); }, em(opcao), v},
        {vazia(v, dtpMovimentacao, "0050"), em(dtpMovimentacao), v},
        {[v] { return v->ValidarDataMovimentacao(); }, em(dtpMovimentacao), v},
        {[v] { return v->ValidarMovimentacao(); }, em(cmbMovimentacao), v},
        {[v] { return v->ValidarTipoAviso(); }, em(cmbTipoAviso), v},
        {[v] { return v->ValidarDataAviso(); }, em(dtpAviso), v},
        {[v] { return v->ValidarHoras(); }, em(edtHoras), v},
        {[v] { return v->ValidarReposicaoVagas(); }, em(nullptr), v},
        {[v] { return v->ValidarSaque(); }, em(cmbSaque), v},
        {[v] { return v->TipoInscricaoTomador == 0 || v->ValidarTomador(); }, em(cmbTipoTomador), v},
        {[v] { return v->ValidarInscricaoTomador(); }, em(medTomador), v},
        {[v] { return v->ValidarBanco(); }, em(edtBanco), v},
        {[v] { return v->ValidarAgencia(); }, em(edtAgencia), v},
        {[v] { return v->ValidarConta(); },
         [this](const QString& c) {
             if (c.endsWith("0023")) return static_cast<QWidget*>(edtAgencia);
             if (c.endsWith("0032")) return static_cast<QWidget*>(edtBanco);
             return static_cast<QWidget*>(edtConta);
         },
         v},
        {[r] { return r->ValidarDataDissidio(); }, em(dtpDissidio), r},
        {[r] { return r->ValidarDissidio(); }, em(edtDissidio), r},
        {[r] { return r->ValidarValoresI3(false); },
         [this](const QString&) {
             // Focuses the first enabled pay box that still reads 0, in the order previous month,
             // termination month, notice. If none does, the termination-month box gets the focus.
             for (QLineEdit* e : {edtRemAnterior, edtRemRescisao, edtRemAviso})
                 if (LerValor(e) == 0 && e->isEnabled()) return static_cast<QWidget*>(e);
             return static_cast<QWidget*>(edtRemRescisao);
         },
         r},
        {[r] { return r->ValidarRemuneracaoAnterior(); }, em(edtRemAnterior), r},
        {[r] { return r->ValidarRemuneracaoRescisao(); }, em(edtRemRescisao), r},
        {[r] { return r->ValidarValorAviso(); }, em(edtRemAviso), r},
        {[r] { return r->ValidarTipoPensao(); }, em(cmbPensao), r},
        {[r] { return r->ValidarPensaoPercentual(); }, em(edtPensao), r},
        {[t] { return t->ValidarCelular(); }, em(edtCelular), t},
        {[v] { return v->Consignado != "S" || v->ValidarInstituicoes(); }, em(cmbInstituicao), v},
        {[v] { return v->Consignado != "S" || v->ValidarInstituicoesCadastradas(); }, em(cmbInstituicao), v},
        {[v] { return v->Consignado != "S" || v->ValidarContratos(); }, em(edtContrato), v},
        {[v] { return v->Consignado != "S" || v->ValidarDatasContrato(); }, em(medDataContrato), v},
        {[t, v] {
             // A bond with loans needs a CPF. The code "499" is padded to "0499" by Falha.
             if (v->Consignado != "S" || !t->CPF.trimmed().isEmpty()) return true;
             t->DefinirCodigoMensagem(QStringLiteral("499"));
             return false;
         },
         em(medCPF), t},
        {[r] { return r->ValidarPensaoValor(); }, em(edtPensao), r},
    };
    for (const Passo& p : passos) {
        // The owner's code is cleared before each rule, so a code left from an earlier step cannot
        // be reported for this one.
        p.dono->LimparCodigoMensagem();
        if (p.regra()) continue;
        const QString codigo = p.dono->CodigoMensagem().isEmpty() ? QStringLiteral("0144") : p.dono->CodigoMensagem();
        Falha(codigo, p.campo(codigo));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- storage

TNoArvore* TfrmFuncionarios::NoDaEmpresa(int tipo, qint64 numero) const {
    // Returns the company's node: a level-1 tree record with PIS 0 and the same inscription. It
    // returns null when the tree does not hold the company.
    TArvore* a = Arvore();
    for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
        const TRegistroArvore& r = a->Registro(i);
        if (r.No && r.No->Nivel() == 1 && r.PIS == 0 && r.TipoInscricao == tipo && r.Inscricao == numero) return r.No;
    }
    return nullptr;
}

TNoArvore* TfrmFuncionarios::NoDoVinculo(const TChaveVinculo& c) const {
    TArvore* a = Arvore();
    for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
        const TRegistroArvore& r = a->Registro(i);
        // Admission dates are compared by day only. A stored date and one read from a box still
        // match when they fall on the same day.
        if (r.No && r.Tipo == QLatin1String("F") && r.TipoInscricao == c.tipoInscricao &&
            r.Inscricao == c.inscricao && r.PIS == c.pis && r.Categoria == c.categoria &&
            DiaDe(r.DataAdmissao) == DiaDe(c.admissao))
            return r.No;
    }
    return nullptr;
}

// Saves the insert or change. Validation runs first. Confirmations and the account check come
// next, and the write runs in one transaction. The tree is updated last.
void TfrmFuncionarios::Salvar() {
    if (FModo == mdExibir) return;
    if (!Validar()) return;
    TTrabalhador* t = FTrabalhador;
    TVinculo* v = t->Vinculo();
    TDBUtils* bd = DBUtils();
    TArvore* arvore = Arvore();
    const bool inclusao = FModo == mdIncluir;
    bool tirarComplementos = false;
    if (inclusao) {
        if (!Perguntar(QStringLiteral("0146"))) return;
    } else {
        // The stored balance no longer follows the loaded accounts.
        const double soma = TContaSaldoTrabalhador::SomaSaldos(FChave);
        // The question comes only when the account choice is available and the computed box
        // differs from the stored sum by half a cent or more. For example, 100.00 against 100.004
        // passes silently. A yes opens the choice on the financial tab and stops this save.
        if (Habilitado(btnFinsResc) && std::fabs(LerValor(edtSaldoNovra) - soma) >= 0.005 &&
            Perguntar(QStringLiteral("0414"))) {
            pgcFuncionario->setCurrentIndex(1);
            EscolherContas();
            return;
        }
        // With an agreement date set, existing complements for the bond are deleted in the same
        // transaction. A different question is asked then.
        tirarComplementos = !dtpDissidio->Vazia() && TComplementoSaldo::ExisteComplemento(FChave);
        if (!Perguntar(tirarComplementos ? QStringLiteral("0371") : QStringLiteral("0147"))) return;
        CopiarParaObjeto();
    }
    bool ok = false;
    try {
        // The bond, its termination record and any complement deletion commit or roll back
        // together. A false result from the save rolls back without an exception.
        bd->IniciarTransacao();
        if (inclusao) {
            ok = t->Incluir();
        } else {
            if (tirarComplementos) {
                TComplementoSaldo complementos;
                complementos.DefinirChave(FChave);
                complementos.Excluir(true, true);
            }
            ok = t->Alterar();
        }
        if (ok) bd->Commit();
        else bd->Rollback();
    } catch (const std::exception&) {
        Desfazer(bd);
        ok = false;
        // An exception still leaves a code, so the message below never shows an empty code.
        if (t->CodigoMensagem().isEmpty()) t->DefinirCodigoMensagem(QStringLiteral("0144"));
    }
    if (!ok) {
        const QString codigo = t->CodigoMensagem().isEmpty() ? QStringLiteral("0144") : t->CodigoMensagem();
        // A failed insert shows the worker's own code without the prefix. A failed change always
        // shows the generic prefixed "0144".
        if (inclusao) Utilitarios()->MostrarMensagem(codigo.right(4).rightJustified(4, '0'), mtAviso);
        else Falha(QStringLiteral("0144"), nullptr);
        return;
    }
    const TChaveVinculo chave = v->Chave();
    const QString nome = t->Nome.trimmed();
    TNoArvore* no = nullptr;
    // A new bond is added under its company's node only when that node exists. A changed one has
    // its node renamed to the current name. In either case no may stay null.
    if (inclusao) {
        TRegistroArvore r;
        r.TipoInscricao = chave.tipoInscricao;
        r.Inscricao = chave.inscricao;
        r.PIS = chave.pis;
        r.Categoria = chave.categoria;
        r.DataAdmissao = chave.admissao;
        r.Tipo = QStringLiteral("F");
        if (TNoArvore* empresa = NoDaEmpresa(chave.tipoInscricao, chave.inscricao))
            no = arvore->IncluirNo(r, empresa, imgVinculo, nome);
    } else {
        no = NoDoVinculo(chave);
        if (no) arvore->RenomearNo(nome, QStringLiteral("F"), no);
    }
    // The key from the saved bond is now complete. The reload below shows the record as stored,
    // including values the save may have set.
    FChave = chave;
    DefinirModo(mdExibir);
    Utilitarios()->MensagemPadrao(PREFIXO, inclusao ? 0 : 1);
    Carregar(chave);
    // Gravado carries the new or renamed node, or null when the tree had none.
    emit Gravado(no);
}

// Deletes the shown bond after a confirmation. The question depends on the bond's movement state:
// states 2 and 3 get their own code.
void TfrmFuncionarios::Excluir() {
    if (FModo != mdExibir || !FChave.Completa() || FSomenteLeitura) return;
    TTrabalhador* t = FTrabalhador;
    TVinculo* v = t->Vinculo();
    v->DefinirChave(FChave);
    const int estado = v->EstadoMovimento;
    if (!Perguntar(estado == 2 || estado == 3 ? QStringLiteral("0445") : QStringLiteral("0036"))) return;
    TDBUtils* bd = DBUtils();
    // Deletion is all or nothing. On any error the transaction is rolled back and the screen keeps
    // the record.
    try {
        bd->IniciarTransacao();
        t->Excluir();
        bd->Commit();
    } catch (const std::exception&) {
        Desfazer(bd);
        Falha(QStringLiteral("0144"), nullptr);
        return;
    }
    TArvore* arvore = Arvore();
    const TChaveVinculo chave = FChave;
    // The bond's node is removed when it is found. The screen is then cleared and its key reset,
    // so Alterar and Excluir turn off.
    if (TNoArvore* no = NoDoVinculo(chave)) arvore->RemoverNo(no);
    FChave = TChaveVinculo();
    Limpar();
    DefinirModo(mdExibir);
    Utilitarios()->MensagemPadrao(PREFIXO, 2);
    // The company's node is emitted because the bond's own node no longer exists.
    emit Gravado(NoDaEmpresa(chave.tipoInscricao, chave.inscricao));
}
