/*
 * The company record screen: it builds the form, fills its lists from database queries once, and
 * switches between showing, including and altering a company through DefinirModo, which enables
 * fields and buttons and reports each entry to or exit from editing. Carregar reads a company by
 * key into FEmpresa and shows it through Mostrar. Salvar checks the key, runs Validar (screen
 * copied to the object, then checks in order), asks for confirmation, stores in a transaction and
 * then brings the tree up to date. Excluir picks its question from the tree's counts, deletes in a
 * transaction and removes the node. FTipoAtual and FNumeroAtual hold the key shown, and the
 * editing buttons depend on them.
 */
#include "registry/ui/uEmpresas.h"

#include "app/unTArvore.h"
#include "registry/unTEmpresa.h"
#include "store/ui/uCampos.h"
#include "store/ui/uUtilitariosJanela.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

// Every message code this screen shows is put after this prefix, so code "0207" is shown as
// message "100207".
const QString PREFIXO = QStringLiteral("10");

// A plain line edit with its object name and a length limit, e.g. 40 characters for the company
// name.
QLineEdit* Caixa(const QString& nome, int tamanho) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setMaxLength(tamanho);
    return e;
}

QComboBox* Lista(const QString& nome) {
    auto* c = new QComboBox;
    c->setObjectName(nome);
    return c;
}

QPushButton* Botao(const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    return b;
}

// Rolls back only when a transaction is open and swallows any exception from the rollback, so the
// caller can still show its own failure message.
void Desfazer(TDBUtils* bd) {
    try {
        if (bd->EmTransacao()) bd->Rollback();
    } catch (...) {
    }
}

} // namespace

// With no company object given, the screen creates and owns one in FPropria, so FEmpresa is never
// null once the constructor returns.
TfrmEmpresas::TfrmEmpresas(TEmpresa* empresa, QWidget* pai) : QWidget(pai), FEmpresa(empresa) {
    setObjectName("frmEmpresas");
    if (!FEmpresa) {
        FPropria = std::make_unique<TEmpresa>();
        FEmpresa = FPropria.get();
    }
    lblTitulo = new QLabel(QString::fromUtf8("Cadastro de Empresa"));
    QFont f = lblTitulo->font();
    f.setBold(true);
    lblTitulo->setFont(f);

    cmbTipo = Lista("cmbTipo");
    cmbTipo->addItems({"1 - CNPJ", "2 - CEI"});
    // No type is selected at first; TipoMudou then reads index -1 as type 0.
    cmbTipo->setCurrentIndex(-1);
    medInscricao = new TCaixaMascara(TCaixaMascara::tmNenhum);
    medInscricao->setObjectName("medInscricao");
    edtRazaoSocial = Caixa("edtRazaoSocial", 40);
    edtLogradouro = Caixa("edtLogradouro", 50);
    edtBairro = Caixa("edtBairro", 20);
    edtCidade = Caixa("edtCidade", 20);
    medCEP = new TCaixaMascara(TCaixaMascara::tmCEP);
    medCEP->setObjectName("medCEP");
    cmbUF = Lista("cmbUF");
    edtDDD = new TCaixaMascara(TCaixaMascara::tmDDD);
    edtDDD->setObjectName("edtDDD");
    edtTelefone = new TCaixaMascara(TCaixaMascara::tmTelefone);
    edtTelefone->setObjectName("edtTelefone");
    cmbCNAE = Lista("cmbCNAE");
    cmbFPAS = Lista("cmbFPAS");
    cmbSimples = Lista("cmbSimples");

    auto* grpInscricao = new QGroupBox(QString::fromUtf8(" Inscrição "));
    auto* gi = new QGridLayout(grpInscricao);
    gi->addWidget(new QLabel("Tipo:"), 0, 0);
    gi->addWidget(cmbTipo, 0, 1);
    gi->addWidget(new QLabel(QString::fromUtf8("Número:")), 0, 2);
    gi->addWidget(medInscricao, 0, 3);
    gi->addWidget(new QLabel(QString::fromUtf8("Razão Social:")), 1, 0);
    gi->addWidget(edtRazaoSocial, 1, 1, 1, 3);

    auto* grpEndereco = new QGroupBox(QString::fromUtf8(" Endereço "));
    auto* ge = new QGridLayout(grpEndereco);
    ge->addWidget(new QLabel("Logradouro:"), 0, 0);
    ge->addWidget(edtLogradouro, 0, 1, 1, 3);
    ge->addWidget(new QLabel("Bairro:"), 1, 0);
    ge->addWidget(edtBairro, 1, 1);
    ge->addWidget(new QLabel("Cidade:"), 1, 2);
    ge->addWidget(edtCidade, 1, 3);
    ge->addWidget(new QLabel("CEP:"), 2, 0);
    ge->addWidget(medCEP, 2, 1);
    ge->addWidget(new QLabel("UF:"), 2, 2);
    ge->addWidget(cmbUF, 2, 3);
    ge->addWidget(new QLabel("Telefone:"), 3, 0);
    auto* tel = new QHBoxLayout;
    tel->addWidget(edtDDD, 1);
    tel->addWidget(edtTelefone, 3);
    ge->addLayout(tel, 3, 1);

    auto grupo = [](const QString& titulo, const QString& rotulo, QWidget* campo) {
        auto* g = new QGroupBox(titulo);
        auto* l = new QHBoxLayout(g);
        l->addWidget(new QLabel(rotulo));
        l->addWidget(campo, 1);
        return g;
    };
    auto* codigos = new QHBoxLayout;
    codigos->addWidget(grupo(" CNAE ", QString::fromUtf8("Código:"), cmbCNAE));
    codigos->addWidget(grupo(" FPAS ", QString::fromUtf8("Código:"), cmbFPAS));
    auto* grpSimples = grupo(" SIMPLES ", QString::fromUtf8("Opção:"), cmbSimples);

    auto* pagina = new QWidget;
    auto* lp = new QVBoxLayout(pagina);
    lp->addWidget(grpInscricao);
    lp->addWidget(grpEndereco);
    lp->addLayout(codigos);
    lp->addWidget(grpSimples);
    lp->addStretch();
    auto* abas = new QTabWidget;
    abas->setObjectName("pgcEmpresa");
    abas->addTab(pagina, "Empresa");
    abas->tabBar()->setFocusPolicy(Qt::NoFocus);

    btnAlterar = Botao("btnAlterar", QString::fromUtf8("Al&terar"));
    btnExcluir = Botao("btnExcluir", QString::fromUtf8("Excl&uir"));
    btnSalvar = Botao("btnSalvar", QString::fromUtf8("&Salvar"));
    btnCancelar = Botao("btnCancelar", QString::fromUtf8("&Cancelar"));
    btnNovoTrabalhador = Botao("btnNovoTrabalhador", QString::fromUtf8("&Novo Trabalhador"));
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    for (auto* b : {btnAlterar, btnExcluir, btnSalvar, btnCancelar, btnNovoTrabalhador}) lb->addWidget(b);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(lblTitulo);
    l->addWidget(abas, 1);
    l->addLayout(lb);

    // Every change of type goes through TipoMudou, which resets the inscription mask only when the
    // type really changed.
    connect(cmbTipo, &QComboBox::currentIndexChanged, this, [this](int) { TipoMudou(); });
    // The key is looked up when the number is left, but only while a new company is being typed.
    connect(medInscricao, &QLineEdit::editingFinished, this, [this] {
        if (FModo == mdIncluir) SairInscricao();
    });
    // Closing the Simples list moves on to saving.
    connect(cmbSimples, &QComboBox::activated, this, [this](int) {
        if (FModo != mdExibir) btnSalvar->setFocus();
    });
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmEmpresas::Alterar);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmEmpresas::Excluir);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmEmpresas::Salvar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmEmpresas::Cancelar);
    connect(btnNovoTrabalhador, &QPushButton::clicked, this, &TfrmEmpresas::NovoTrabalhador);
    // FModo already starts as mdExibir, so this call sets the widget states without emitting
    // EdicaoMudou.
    DefinirModo(mdExibir);
}

TfrmEmpresas::~TfrmEmpresas() = default;

// FListas keeps the queries to one run per screen; every entry point (NovoRegistro, Carregar,
// Mostrar, Alterar) calls this first, so the lists exist before any value is looked up in them.
void TfrmEmpresas::PreencherListas() {
    if (FListas) return;
    PreencherCombo(cmbUF, "SELECT SG_UF FROM SVADBT08_UNIDADE_FEDERACAO ORDER BY 1", true);
    PreencherComboZeros(cmbCNAE,
                        "SELECT Cast(NU_IBGE AS CHAR(7)) AS NU_IBGE FROM SVADBT03_ATIVIDADE_CNAE_NIVEL_5 ORDER BY 1",
                        7);
    PreencherComboZeros(cmbFPAS, "SELECT NU_INSS FROM SVADBT01_FPAS ORDER BY 1", 3);
    PreencherCombo(cmbSimples,
                   "SELECT CAST(NU_SIMPLES AS CHAR(5)) || ' - ' || DE_SIMPLES FROM SVADBT02_TIPO_OPCAO_SIMPLES "
                   "ORDER BY NU_SIMPLES",
                   true);
    // One row alone would have been selected: an empty screen shows none.
    for (QComboBox* c : {cmbUF, cmbCNAE, cmbFPAS, cmbSimples})
        if (c->findText(QString()) < 0) c->insertItem(0, QString());
    FListas = true;
}

// editava holds the edit state before the change, so EdicaoMudou fires only on a real switch:
// mdExibir to mdIncluir emits true, mdIncluir to mdAlterar emits nothing.
void TfrmEmpresas::DefinirModo(TModo modo) {
    const bool editava = FModo != mdExibir;
    FModo = modo;
    const bool edita = modo != mdExibir;
    for (QWidget* w : std::initializer_list<QWidget*>{edtRazaoSocial, edtLogradouro, edtBairro, edtCidade, medCEP,
                                                      cmbUF, edtDDD, edtTelefone, cmbCNAE, cmbFPAS, cmbSimples})
        w->setEnabled(edita);
    // The key is typed only for a new company.
    cmbTipo->setEnabled(modo == mdIncluir);
    medInscricao->setEnabled(modo == mdIncluir);
    // Alteration needs display mode, no read-only flag, an alterable record and a loaded key
    // (FNumeroAtual above 0); deletion needs the same except the alterable flag.
    btnAlterar->setEnabled(modo == mdExibir && !FSomenteLeitura && FAlteravel && FNumeroAtual > 0);
    btnExcluir->setEnabled(modo == mdExibir && !FSomenteLeitura && FNumeroAtual > 0);
    // The new-worker button shows only in display mode and is enabled only for a loaded key on a
    // screen that is not read only.
    btnNovoTrabalhador->setVisible(modo == mdExibir);
    btnNovoTrabalhador->setEnabled(!FSomenteLeitura && FNumeroAtual > 0);
    btnSalvar->setEnabled(edita);
    btnCancelar->setEnabled(edita);
    if (edita != editava) emit EdicaoMudou(edita);
}

// Both setters reapply the current mode, so the buttons follow the new flag at once.
void TfrmEmpresas::DefinirAlteravel(bool alteravel) {
    FAlteravel = alteravel;
    DefinirModo(FModo);
}

void TfrmEmpresas::DefinirSomenteLeitura(bool somenteLeitura) {
    FSomenteLeitura = somenteLeitura;
    DefinirModo(FModo);
}

// The combo index is shifted by one: -1 (none) gives 0, index 0 gives 1 (CNPJ), index 1 gives 2
// (CEI). Choosing the same type again leaves the mask, and the number typed, untouched.
void TfrmEmpresas::TipoMudou() {
    const int tipo = cmbTipo->currentIndex() + 1;
    if (tipo == FTipoMascara) return;
    FTipoMascara = tipo;
    medInscricao->DefinirTipoInscricao(tipo);
}

void TfrmEmpresas::Limpar() {
    cmbTipo->setCurrentIndex(-1);
    TipoMudou();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{medInscricao, edtRazaoSocial, edtLogradouro, edtBairro,
                                                          edtCidade, medCEP, edtDDD, edtTelefone})
        e->clear();
    // Each list goes back to its empty item, or to index 0 if it has none.
    for (QComboBox* c : {cmbUF, cmbCNAE, cmbFPAS, cmbSimples}) c->setCurrentIndex(qMax(0, c->findText(QString())));
}

// The key goes to zero, so Alterar and Excluir stay disabled until a company is stored or loaded.
void TfrmEmpresas::NovoRegistro() {
    PreencherListas();
    FSomenteLeitura = false;
    FTipoAtual = 0;
    FNumeroAtual = 0;
    Limpar();
    DefinirModo(mdIncluir);
    cmbTipo->setFocus();
    // For the same reason as in Alterar, the focus is set again once the event loop runs, if the
    // type box has lost it by then.
    QTimer::singleShot(0, cmbTipo, [this] {
        if (FModo == mdIncluir && !cmbTipo->hasFocus()) cmbTipo->setFocus();
    });
}

// Answers true, letting the caller go on, when there is no type, no number or no record for the
// key. A key whose record has state "A" or "E" is refused with 0207: the number is cleared and
// focused again.
bool TfrmEmpresas::SairInscricao(bool preencher) {
    const int tipo = cmbTipo->currentIndex() + 1;
    const QString digitos = medInscricao->Digitos();
    // toLongLong gives 0 for an empty or non-numeric string, so both count as no number typed.
    if (tipo < 1 || digitos.toLongLong() <= 0) return true;
    medInscricao->Completar();
    TEstabelecimento linha;
    if (!linha.CarregarPorChave(tipo, digitos.toLongLong())) return true;
    const QString estado = linha.Estado();
    if (estado == QLatin1String("A") || estado == QLatin1String("E")) {
        Falha(QStringLiteral("0207"), nullptr);
        medInscricao->clear();
        medInscricao->setFocus();
        return false;
    }
    if (preencher && estado == QLatin1String("R")) {
        // The responsible party becomes a company too: its data fill the screen.
        edtRazaoSocial->setText(linha.RazaoSocial());
        edtDDD->DefinirDigitos(linha.DDD());
        edtTelefone->DefinirDigitos(linha.Telefone());
        edtLogradouro->setText(linha.Endereco()->Logradouro());
        edtBairro->setText(linha.Endereco()->Bairro());
        edtCidade->setText(linha.Endereco()->Cidade());
        medCEP->DefinirDigitos(linha.Endereco()->CEP());
        cmbUF->setCurrentIndex(qMax(0, cmbUF->findText(linha.Endereco()->UF().trimmed())));
        // CNAE, FPAS and Simples are not taken from the record: they are reset to blank and must
        // be chosen.
        for (QComboBox* c : {cmbCNAE, cmbFPAS, cmbSimples}) c->setCurrentIndex(qMax(0, c->findText(QString())));
    }
    return true;
}

// Text fields are shown trimmed; a list value that is not found gives findText -1, and qMax turns
// it into index 0.
void TfrmEmpresas::Mostrar() {
    PreencherListas();
    TEmpresa* e = FEmpresa;
    cmbTipo->setCurrentIndex(e->TipoInscricao() - 1);
    TipoMudou();
    medInscricao->DefinirDigitos(e->InscricaoFormatada());
    edtRazaoSocial->setText(e->RazaoSocial().trimmed());
    edtLogradouro->setText(e->Endereco()->Logradouro().trimmed());
    edtBairro->setText(e->Endereco()->Bairro().trimmed());
    edtCidade->setText(e->Endereco()->Cidade().trimmed());
    medCEP->DefinirDigitos(e->Endereco()->CEP());
    cmbUF->setCurrentIndex(qMax(0, cmbUF->findText(e->Endereco()->UF().trimmed())));
    edtDDD->DefinirDigitos(e->DDD());
    edtTelefone->DefinirDigitos(e->Telefone());
    cmbCNAE->setCurrentIndex(qMax(0, cmbCNAE->findText(e->CNAE())));
    cmbFPAS->setCurrentIndex(qMax(0, cmbFPAS->findText(e->FPAS())));
    // The stored Simples digit is matched against the first character of each item, and the last
    // match wins: with Simples 2, the item that begins "2" is selected. Simples 0 or less selects
    // index 0, the blank item, unless the list is empty.
    int simples = 0;
    for (int i = 0; i < cmbSimples->count(); ++i)
        if (!cmbSimples->itemText(i).isEmpty() && cmbSimples->itemText(i).at(0) == QChar('0' + e->Simples()))
            simples = i;
    cmbSimples->setCurrentIndex(e->Simples() > 0 || cmbSimples->count() == 0 ? simples : 0);
}

// Whether the read succeeds or fails, the screen ends in display mode; on failure the key goes to
// zero and the fields are cleared.
bool TfrmEmpresas::Carregar(int tipo, qint64 numero) {
    PreencherListas();
    const bool ok = FEmpresa->CarregarPorChave(tipo, numero);
    if (ok) {
        FTipoAtual = tipo;
        FNumeroAtual = numero;
        Mostrar();
    } else {
        FTipoAtual = 0;
        FNumeroAtual = 0;
        Limpar();
    }
    DefinirModo(mdExibir);
    return ok;
}

// Simples is stored as the first digit of the chosen text: "3     - X" gives 3, and a blank or
// non-digit text gives 0.
void TfrmEmpresas::CopiarParaObjeto() {
    TEmpresa* e = FEmpresa;
    e->DefinirTipoInscricao(cmbTipo->currentIndex() + 1);
    e->DefinirInscricao(medInscricao->Digitos());
    e->DefinirRazaoSocial(edtRazaoSocial->text());
    e->Endereco()->DefinirLogradouro(edtLogradouro->text());
    e->Endereco()->DefinirBairro(edtBairro->text());
    e->Endereco()->DefinirCidade(edtCidade->text());
    e->Endereco()->DefinirCEP(medCEP->Digitos());
    e->Endereco()->DefinirUF(cmbUF->currentText().trimmed());
    e->DefinirDDD(edtDDD->Digitos());
    e->DefinirTelefone(edtTelefone->Digitos());
    e->DefinirCNAE(cmbCNAE->currentText().trimmed());
    e->DefinirFPAS(cmbFPAS->currentText().trimmed());
    const QString simples = cmbSimples->currentText().trimmed();
    e->DefinirSimples(simples.isEmpty() || !simples.at(0).isDigit() ? 0 : simples.at(0).digitValue());
}

// The code is cut or zero-padded to four digits: "207" becomes "0207", and "12345" becomes "2345".
void TfrmEmpresas::Falha(const QString& codigo, QWidget* campo) {
    Utilitarios()->MostrarMensagem(PREFIXO + codigo.right(4).rightJustified(4, '0'), mtAviso);
    if (campo) campo->setFocus();
}

// Each step pairs a check with the field that takes the focus when it fails. The loop stops at the
// first failure and shows the code the object holds then.
bool TfrmEmpresas::Validar() {
    CopiarParaObjeto();
    TEmpresa* e = FEmpresa;
    // In alteration the key cannot be changed: it takes no focus.
    QWidget* tipo = FModo == mdAlterar ? nullptr : cmbTipo;
    QWidget* numero = FModo == mdAlterar ? nullptr : static_cast<QWidget*>(medInscricao);
    struct Passo {
        std::function<bool()> regra;
        QWidget* campo;
    };
    // Builds a check that fails with its own code when the list is blank. It runs before the
    // object's own check for that list, so a blank CNAE is reported as 0019.
    auto vazio = [e](QComboBox* c, const char* codigo) {
        return [e, c, codigo] {
            if (!c->currentText().trimmed().isEmpty()) return true;
            e->DefinirCodigoMensagem(QString::fromLatin1(codigo));
            return false;
        };
    };
    const Passo passos[] = {
        {[e] { return e->ValidarTipoInscricao(); }, tipo},
        {[e] { return e->ValidarInscricao(); }, numero},
        {[e] { return e->ValidarRazaoSocial(true); }, edtRazaoSocial},
        {[e] { return e->ValidarLogradouro(); }, edtLogradouro},
        {[e] { return e->ValidarBairro(); }, edtBairro},
        {[e] { return e->ValidarCEP(); }, medCEP},
        {[e] { return e->ValidarCidade(); }, edtCidade},
        {[e] { return e->ValidarUF(); }, cmbUF},
        {[e] { return e->ValidarDDD(); }, edtTelefone},
        {[e] { return e->ValidarTelefone(); }, edtTelefone},
        {vazio(cmbCNAE, "0019"), cmbCNAE},
        {[e] { return e->ValidarCNAE(); }, cmbCNAE},
        {vazio(cmbFPAS, "0070"), cmbFPAS},
        {[e] { return e->ValidarFPAS(); }, cmbFPAS},
        {vazio(cmbSimples, "0125"), cmbSimples},
        {[e] { return e->ValidarSimples(); }, cmbSimples},
    };
    for (const Passo& p : passos)
        if (!p.regra()) {
            Falha(e->CodigoMensagem(), p.campo);
            return false;
        }
    // After all checks pass, the DDD box is shown again from the value the object holds.
    edtDDD->DefinirDigitos(e->DDD());
    return true;
}

// A linear scan of the tree's records for a level-1 node with PIS 0 and this type and number; null
// when there is none.
TNoArvore* TfrmEmpresas::NoDaEmpresa(int tipo, qint64 numero) const {
    TArvore* a = Arvore();
    for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
        const TRegistroArvore& r = a->Registro(i);
        if (r.No && r.No->Nivel() == 1 && r.PIS == 0 && r.TipoInscricao == tipo && r.Inscricao == numero) return r.No;
    }
    return nullptr;
}

// The same conditions that enable btnAlterar are checked again, so a direct call cannot edit a
// read-only, closed or unloaded record.
void TfrmEmpresas::Alterar() {
    if (FNumeroAtual <= 0 || FSomenteLeitura || !FAlteravel) return;
    PreencherListas();
    DefinirModo(mdAlterar);
    edtRazaoSocial->setFocus();
    // Run as a command of the main window, the screen is enabled only once
    // the command ends: the focus is set again then.
    QTimer::singleShot(0, edtRazaoSocial, [this] {
        if (FModo == mdAlterar && !edtRazaoSocial->hasFocus()) edtRazaoSocial->setFocus();
    });
}

// In alteration the stored record is read again, which drops the edits. In inclusion the screen is
// cleared and Gravada(nullptr) reports that nothing was stored.
void TfrmEmpresas::Cancelar() {
    if (FModo == mdAlterar) {
        Carregar(FTipoAtual, FNumeroAtual);
    } else {
        Limpar();
        DefinirModo(mdExibir);
        emit Gravada(nullptr);
    }
}

void TfrmEmpresas::Salvar() {
    if (FModo == mdExibir) return;
    // During inclusion the key is looked up again without filling the fields, so a key refused
    // with 0207 stops the saving before the checks run.
    if (FModo == mdIncluir && !SairInscricao(false)) return;
    if (!Validar()) return;
    if (Utilitarios()->MostrarMensagem(PREFIXO + "0035", mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) != mrYes)
        return;
    TDBUtils* bd = DBUtils();
    TArvore* arvore = Arvore();
    const bool inclusao = FModo == mdIncluir;
    bool ok = false;
    // A false answer from Incluir or Alterar rolls back and keeps the object's message code. An
    // exception rolls back and falls back to 0144 when the object set no code.
    try {
        bd->IniciarTransacao();
        ok = inclusao ? FEmpresa->Incluir() : FEmpresa->Alterar();
        if (ok) bd->Commit();
        else bd->Rollback();
    } catch (const std::exception&) {
        Desfazer(bd);
        ok = false;
        if (FEmpresa->CodigoMensagem().isEmpty()) FEmpresa->DefinirCodigoMensagem(QStringLiteral("0144"));
    }
    if (!ok) {
        const QString codigo = FEmpresa->CodigoMensagem().isEmpty() ? QStringLiteral("0144") : FEmpresa->CodigoMensagem();
        Falha(codigo, nullptr);
        // When an inclusion fails on 0207, the screen starts over as an empty new record.
        if (inclusao && codigo == QLatin1String("0207")) NovoRegistro();
        return;
    }
    const int tipo = FEmpresa->TipoInscricao();
    const qint64 numero = FEmpresa->InscricaoNumero();
    const QString nome = FEmpresa->RazaoSocial().trimmed();
    TNoArvore* no = nullptr;
    if (inclusao) {
        // The new node takes the object's state, or "E" when the object gives none.
        const QString estado = FEmpresa->Estado().isEmpty() ? QStringLiteral("E") : FEmpresa->Estado();
        TRegistroArvore r;
        r.TipoInscricao = tipo;
        r.Inscricao = numero;
        r.Tipo = estado;
        no = arvore->IncluirNo(r, arvore->Raiz(), imgEmpresa, nome);
        // The responsible party that became the company: its record follows.
        if (estado == QLatin1String("A") && arvore->Raiz()) {
            const TRegistroArvore* raiz = arvore->RegistroDoNo(arvore->Raiz());
            if (raiz && raiz->TipoInscricao == tipo && raiz->Inscricao == numero)
                arvore->AlterarChave(arvore->Raiz(), tipo, numero, estado);
        }
    } else {
        // An alteration only renames the node found, keeping its record's type, or "E" when the
        // node has no record.
        no = NoDaEmpresa(tipo, numero);
        if (no) {
            const TRegistroArvore* r = arvore->RegistroDoNo(no);
            arvore->RenomearNo(nome, r ? r->Tipo : QStringLiteral("E"), no);
        }
    }
    FTipoAtual = tipo;
    FNumeroAtual = numero;
    DefinirModo(mdExibir);
    // The standard message is chosen by 0 for inclusion and 1 for alteration (2 is used for
    // deletion). The company is then read back from the database, and Gravada fires last, after
    // the tree has been updated.
    Utilitarios()->MensagemPadrao(PREFIXO, inclusao ? 0 : 1);
    Carregar(tipo, numero);
    emit Gravada(no);
}

// Deletion only runs in display mode, for a loaded key, on a screen that is not read only.
void TfrmEmpresas::Excluir() {
    if (FModo != mdExibir || FNumeroAtual <= 0 || FSomenteLeitura) return;
    TArvore* arvore = Arvore();
    TNoArvore* no = NoDaEmpresa(FTipoAtual, FNumeroAtual);
    QString pergunta;
    // The question depends on the tree: 0446 when ContarMarcasEmpresa(no, 2, 3) finds any mark,
    // 0036 when there is no node or the company has no bonds, and 0002 otherwise.
    if (no && arvore->ContarMarcasEmpresa(no, 2, 3) > 0) pergunta = QStringLiteral("0446");
    else if (!no || arvore->ContarVinculosEmpresa(no) == 0) pergunta = QStringLiteral("0036");
    else pergunta = QStringLiteral("0002");
    if (Utilitarios()->MostrarMensagem(PREFIXO + pergunta, mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) != mrYes)
        return;
    // The object is given the key shown, the number as decimal digits, before Excluir runs on it.
    FEmpresa->DefinirTipoInscricao(FTipoAtual);
    FEmpresa->DefinirInscricao(QString::number(FNumeroAtual));
    TDBUtils* bd = DBUtils();
    try {
        bd->IniciarTransacao();
        FEmpresa->Excluir();
        bd->Commit();
    } catch (const std::exception&) {
        Desfazer(bd);
        Falha(FEmpresa->CodigoMensagem().isEmpty() ? QStringLiteral("0144") : FEmpresa->CodigoMensagem(), nullptr);
        return;
    }
    // Stored: the tree follows.
    if (FEmpresa->Estado() == QLatin1String("R") && arvore->Raiz()) {
        const TRegistroArvore* raiz = arvore->RegistroDoNo(arvore->Raiz());
        if (raiz && raiz->TipoInscricao == FTipoAtual && raiz->Inscricao == FNumeroAtual)
            arvore->AlterarChave(arvore->Raiz(), FTipoAtual, FNumeroAtual, QStringLiteral("R"));
    }
    // The node is removed only if one was found; the key then goes to zero, so the buttons that
    // need a loaded company are disabled.
    if (no) arvore->RemoverNo(no);
    FTipoAtual = 0;
    FNumeroAtual = 0;
    Limpar();
    DefinirModo(mdExibir);
    Utilitarios()->MensagemPadrao(PREFIXO, 2);
    emit Gravada(nullptr);
}
