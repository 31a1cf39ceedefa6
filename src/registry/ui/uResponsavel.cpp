/*
 * Edits the single responsible party (inscription, name, contact and address) on a screen that
 * switches between read-only display, inclusion and alteration through DefinirModo. The screen
 * works on a TResponsavel given by the caller, or on one it creates and owns when none is given.
 * Data moves from the object to the boxes in Mostrar and back in CopiarParaObjeto. Validar runs
 * the object's own checks on the copied values. Salvar and IncluirDaEntrada write in a database
 * transaction, and Salvar also updates the root node of the tree to the new key and name.
 */
#include "registry/ui/uResponsavel.h"

#include "app/unTArvore.h"
#include "registry/unTResponsavel.h"
#include "store/ui/uUtilitariosJanela.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Every digit of the masks may be left out: the number is completed with
// zeros on the left when the box is left.
const char* const MASCARA_CNPJ = "00.000.000/0000-00; ";
const char* const MASCARA_CEI = "000000000000; ";

// Builds an edit box with the object name given; a size of zero or less leaves Qt's default length
// limit in place.
QLineEdit* Caixa(const QString& nome, int tamanho) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    if (tamanho > 0) e->setMaxLength(tamanho);
    return e;
}

// A failed check: the code with the screen's prefix.
void MostrarFalha(const QString& codigo, QWidget* campo) {
    // Keeps the last four characters and pads them to four with zeros: "35" becomes "0035" and
    // "120144" becomes "0144", so the message shown is "000035" or "000144".
    QString c = codigo.right(4);
    c = c.rightJustified(4, '0');
    Utilitarios()->MostrarMensagem("00" + c, mtAviso);
    if (campo) campo->setFocus();
}

} // namespace

TfrmResponsavel::TfrmResponsavel(TResponsavel* responsavel, QWidget* pai)
    : QWidget(pai), FResponsavel(responsavel) {
    setObjectName("frmResponsavel");
    // Without an object from the caller, the screen owns its own object; FResponsavel then points
    // into FProprio, so the two share a lifetime.
    if (!FResponsavel) {
        FProprio = std::make_unique<TResponsavel>();
        FResponsavel = FProprio.get();
    }
    cmbTipo = new QComboBox;
    cmbTipo->setObjectName("cmbTipo");
    cmbTipo->addItems({"CNPJ", "CEI"});
    // An index of -1 means no type is chosen. TipoMudou turns it into type 0, which equals the
    // starting FTipoMascara, so no mask is applied yet.
    cmbTipo->setCurrentIndex(-1);
    medInscricao = Caixa("medInscricao", 0);
    edtRazaoSocial = Caixa("edtRazaoSocial", 100);
    edtContato = Caixa("edtContato", 20);
    // The box shows all of its 20 characters, even wide capitals.
    edtContato->setMinimumWidth(edtContato->fontMetrics().horizontalAdvance(QString(20, QChar('M'))) + 14);
    edtDDD = Caixa("edtDDD", 4);
    edtTelefone = Caixa("edtTelefone", 9);
    edtEmail = Caixa("edtEmail", 60);
    // Typing is limited to letters, digits, space and "@._-"; other characters are refused as they
    // are typed.
    edtEmail->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9 @._-]*"), edtEmail));
    edtLogradouro = Caixa("edtLogradouro", 100);
    edtBairro = Caixa("edtBairro", 60);
    medCEP = Caixa("medCEP", 8);
    edtCidade = Caixa("edtCidade", 60);
    cmbUF = new QComboBox;
    cmbUF->setObjectName("cmbUF");
    for (QLineEdit* e : {edtDDD, edtTelefone, medCEP})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));

    auto* grpIdent = new QGroupBox(QString::fromUtf8("Responsável"));
    auto* gi = new QGridLayout(grpIdent);
    gi->addWidget(new QLabel("Tipo"), 0, 0);
    gi->addWidget(cmbTipo, 0, 1);
    gi->addWidget(new QLabel(QString::fromUtf8("Inscrição")), 0, 2);
    gi->addWidget(medInscricao, 0, 3);
    gi->addWidget(new QLabel(QString::fromUtf8("Razão Social")), 1, 0);
    gi->addWidget(edtRazaoSocial, 1, 1, 1, 3);
    gi->addWidget(new QLabel("Contato"), 2, 0);
    gi->addWidget(edtContato, 2, 1);
    gi->addWidget(new QLabel("DDD / Telefone"), 2, 2);
    auto* tel = new QHBoxLayout;
    tel->addWidget(edtDDD, 1);
    tel->addWidget(edtTelefone, 3);
    gi->addLayout(tel, 2, 3);
    gi->addWidget(new QLabel("E-mail"), 3, 0);
    gi->addWidget(edtEmail, 3, 1, 1, 3);

    auto* grpEnd = new QGroupBox(QString::fromUtf8("Endereço"));
    auto* ge = new QGridLayout(grpEnd);
    ge->addWidget(new QLabel("Logradouro"), 0, 0);
    ge->addWidget(edtLogradouro, 0, 1, 1, 3);
    ge->addWidget(new QLabel("Bairro"), 1, 0);
    ge->addWidget(edtBairro, 1, 1);
    ge->addWidget(new QLabel("CEP"), 1, 2);
    ge->addWidget(medCEP, 1, 3);
    ge->addWidget(new QLabel("Cidade"), 2, 0);
    ge->addWidget(edtCidade, 2, 1);
    ge->addWidget(new QLabel("UF"), 2, 2);
    ge->addWidget(cmbUF, 2, 3);

    btnAlterar = new QPushButton(QString::fromUtf8("Al&terar"));
    btnAlterar->setObjectName("btnAlterar");
    btnSalvar = new QPushButton(QString::fromUtf8("&Salvar"));
    btnSalvar->setObjectName("btnSalvar");
    btnCancelar = new QPushButton(QString::fromUtf8("&Cancelar"));
    btnCancelar->setObjectName("btnCancelar");
    btnNovaEmpresa = new QPushButton(QString::fromUtf8("&Nova Empresa"));
    btnNovaEmpresa->setObjectName("btnNovaEmpresa");
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    for (auto* b : {btnAlterar, btnSalvar, btnCancelar, btnNovaEmpresa}) lb->addWidget(b);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(grpIdent);
    l->addWidget(grpEnd);
    l->addLayout(lb);
    l->addStretch();

    // Changing the type swaps the inscription mask and empties the box.
    connect(cmbTipo, &QComboBox::currentIndexChanged, this, [this](int) { TipoMudou(); });
    // When the inscription box is left, the number is padded and may load a registered party with
    // that key.
    connect(medInscricao, &QLineEdit::editingFinished, this, [this] { SairInscricao(); });
    connect(edtDDD, &QLineEdit::editingFinished, this, [this] {
        QString f;
        // If TEstabelecimento::RegraDDD accepts the text, its formatted result replaces it.
        // Otherwise a non-empty code is padded with zeros, so "11" becomes "0011".
        if (!edtDDD->text().isEmpty() && TEstabelecimento::RegraDDD(edtDDD->text(), &f)) edtDDD->setText(f);
        else if (!edtDDD->text().isEmpty()) edtDDD->setText(edtDDD->text().rightJustified(4, '0'));
    });
    connect(medCEP, &QLineEdit::editingFinished, this, [this] {
        // Only a positive number is padded, so "1310100" becomes "01310100"; an empty or zero CEP
        // is left as it is.
        if (medCEP->text().toLongLong() > 0) medCEP->setText(medCEP->text().rightJustified(8, '0'));
    });
    connect(btnAlterar, &QPushButton::clicked, this, &TfrmResponsavel::Alterar);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmResponsavel::Salvar);
    connect(btnCancelar, &QPushButton::clicked, this, &TfrmResponsavel::Cancelar);
    connect(btnNovaEmpresa, &QPushButton::clicked, this, &TfrmResponsavel::NovaEmpresa);
    // FModo already starts as mdExibir, so this call only disables the fields and sets the
    // buttons; it emits no EdicaoMudou.
    DefinirModo(mdExibir);
}

TfrmResponsavel::~TfrmResponsavel() = default;

void TfrmResponsavel::PreencherListas() {
    // The state list is read from the database once per screen; later calls return at once.
    if (FListas) return;
    PreencherCombo(cmbUF, "SELECT SG_UF FROM SVADBT08_UNIDADE_FEDERACAO ORDER BY SG_UF", true);
    FListas = true;
}

void TfrmResponsavel::DefinirModo(TModo modo) {
    // The signal fires only when the screen crosses between display and either edit mode. Going
    // from mdIncluir to mdAlterar emits nothing.
    const bool editava = FModo != mdExibir;
    FModo = modo;
    const bool edita = modo != mdExibir;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbTipo, medInscricao, edtRazaoSocial, edtContato, edtDDD,
                                                      edtTelefone, edtEmail, edtLogradouro, edtBairro, medCEP,
                                                      edtCidade, cmbUF})
        w->setEnabled(edita);
    // In mdIncluir all four buttons are hidden, so saving is left to the code that called
    // NovoRegistro.
    btnAlterar->setVisible(modo == mdExibir);
    btnNovaEmpresa->setVisible(modo == mdExibir);
    btnSalvar->setVisible(modo == mdAlterar);
    btnCancelar->setVisible(modo == mdAlterar);
    if (edita != editava) emit EdicaoMudou(edita);
}

void TfrmResponsavel::TipoMudou() {
    // A combo index of 0 means CNPJ (type 1), 1 means CEI (type 2), and -1 gives type 0 with no
    // mask.
    const int tipo = cmbTipo->currentIndex() + 1;
    if (tipo == FTipoMascara) return;
    FTipoMascara = tipo;
    medInscricao->clear();
    if (tipo == 1) medInscricao->setInputMask(MASCARA_CNPJ);
    else if (tipo == 2) medInscricao->setInputMask(MASCARA_CEI);
    else medInscricao->setInputMask(QString());
    // Clearing again after the mask is set leaves the box empty under the new mask.
    medInscricao->clear();
}

void TfrmResponsavel::Limpar() {
    // Setting the index to -1 also fires TipoMudou through the signal, which drops the inscription
    // mask.
    cmbTipo->setCurrentIndex(-1);
    for (QLineEdit* e : {medInscricao, edtRazaoSocial, edtContato, edtDDD, edtTelefone, edtEmail, edtLogradouro,
                         edtBairro, medCEP, edtCidade})
        e->clear();
    // The state falls back to the first entry when the list has been filled.
    cmbUF->setCurrentIndex(cmbUF->count() > 0 ? 0 : -1);
}

void TfrmResponsavel::NovoRegistro() {
    // The lists are filled before Limpar, so the state combo already has entries to select.
    PreencherListas();
    Limpar();
    DefinirModo(mdIncluir);
}

void TfrmResponsavel::SairInscricao() {
    const int tipo = cmbTipo->currentIndex() + 1;
    const QString digitos = TUtilitarios::SomenteDigitos(medInscricao->text());
    // Nothing happens until a type is chosen and the digits make a positive number.
    if (tipo < 1 || digitos.toLongLong() <= 0) return;
    // A CNPJ is padded to 14 digits and a CEI to 12, so the CNPJ "1234" becomes "00000000001234".
    const QString cheio = digitos.rightJustified(tipo == 1 ? 14 : 12, '0');
    if (cheio != digitos) medInscricao->setText(cheio);
    // A registered row with this key fills the screen.
    TResponsavel outro;
    // A row with that key but an empty name is ignored. A match fills every field except the type
    // and the inscription, and a state not in the list selects the first entry.
    if (outro.CarregarPorChave(tipo, cheio.toLongLong()) && !outro.RazaoSocial().isEmpty()) {
        const int tipoAtual = tipo;
        edtRazaoSocial->setText(outro.RazaoSocial());
        edtContato->setText(outro.Contato());
        edtDDD->setText(outro.DDD());
        edtTelefone->setText(outro.Telefone());
        edtEmail->setText(outro.Email());
        edtLogradouro->setText(outro.Endereco()->Logradouro());
        edtBairro->setText(outro.Endereco()->Bairro());
        medCEP->setText(outro.Endereco()->CEP().toLongLong() > 0 ? outro.Endereco()->CEP() : QString());
        edtCidade->setText(outro.Endereco()->Cidade());
        cmbUF->setCurrentIndex(qMax(0, cmbUF->findText(outro.Endereco()->UF())));
        Q_UNUSED(tipoAtual);
    }
}

void TfrmResponsavel::Mostrar() {
    PreencherListas();
    TResponsavel* r = FResponsavel;
    // A stored type of 1 or 2 selects CNPJ or CEI, and 0 selects no type.
    cmbTipo->setCurrentIndex(r->TipoInscricao() - 1);
    // The mask is in place before the formatted inscription is written. If the signal has already
    // applied it, this call returns at once.
    TipoMudou();
    medInscricao->setText(r->InscricaoFormatada());
    edtRazaoSocial->setText(r->RazaoSocial());
    edtContato->setText(r->Contato());
    edtDDD->setText(r->DDD());
    edtTelefone->setText(r->Telefone());
    edtEmail->setText(r->Email());
    edtLogradouro->setText(r->Endereco()->Logradouro());
    edtBairro->setText(r->Endereco()->Bairro());
    // A zero or empty CEP shows as a blank box, and any other value is padded to eight digits.
    medCEP->setText(r->Endereco()->CEP().toLongLong() > 0 ? r->Endereco()->CEP().rightJustified(8, '0')
                                                          : QString());
    edtCidade->setText(r->Endereco()->Cidade());
    cmbUF->setCurrentIndex(qMax(0, cmbUF->findText(r->Endereco()->UF())));
}

bool TfrmResponsavel::Carregar() {
    // The screen is redrawn only when the load works; on failure the old contents stay. Both ways
    // end in display mode.
    const bool ok = FResponsavel->CarregarResponsavel();
    if (ok) Mostrar();
    DefinirModo(mdExibir);
    return ok;
}

void TfrmResponsavel::CopiarParaObjeto() {
    TResponsavel* r = FResponsavel;
    // Only the digits of the inscription are kept. The contact fields, CEP and state are trimmed,
    // while the name, street, district and city are passed as typed.
    r->DefinirTipoInscricao(cmbTipo->currentIndex() + 1);
    r->DefinirInscricao(TUtilitarios::SomenteDigitos(medInscricao->text()));
    r->DefinirRazaoSocial(edtRazaoSocial->text());
    r->DefinirContato(edtContato->text());
    r->DefinirDDD(edtDDD->text().trimmed());
    r->DefinirTelefone(edtTelefone->text().trimmed());
    r->DefinirEmail(edtEmail->text().trimmed());
    r->Endereco()->DefinirLogradouro(edtLogradouro->text());
    r->Endereco()->DefinirBairro(edtBairro->text());
    r->Endereco()->DefinirCEP(medCEP->text().trimmed());
    r->Endereco()->DefinirCidade(edtCidade->text());
    r->Endereco()->DefinirUF(cmbUF->currentText().trimmed());
}

bool TfrmResponsavel::Validar() {
    // The checks run on the object, so the current input is copied there first.
    CopiarParaObjeto();
    TResponsavel* r = FResponsavel;
    struct Passo {
        std::function<bool()> regra;
        QWidget* campo;
    };
    // The order of the steps sets which field takes the focus when more than one value is wrong.
    const Passo passos[] = {
        {[r] { return r->ValidarTipoInscricao(); }, cmbTipo},
        {[r] { return r->ValidarInscricao(); }, medInscricao},
        {[r] { return r->ValidarRazaoSocial(true); }, edtRazaoSocial},
        {[r] { return r->ValidarContato(); }, edtContato},
        {[r] { return r->ValidarDDD(); }, edtDDD},
        {[r] { return r->ValidarTelefone(); }, edtTelefone},
        {[r] { return r->ValidarEmail(); }, edtEmail},
        {[r] { return r->ValidarLogradouro(); }, edtLogradouro},
        {[r] { return r->ValidarBairro(); }, edtBairro},
        {[r] { return r->ValidarCEP(); }, medCEP},
        {[r] { return r->ValidarCidade(); }, edtCidade},
        {[r] { return r->ValidarUF(); }, cmbUF},
    };
    for (const Passo& p : passos)
        if (!p.regra()) {
            // The message code is read from the object right after its rule fails.
            MostrarFalha(r->CodigoMensagem(), p.campo);
            return false;
        }
    // The checks may have tidied values (trimmed names, four-digit area code).
    edtDDD->setText(r->DDD());
    return true;
}

bool TfrmResponsavel::IncluirDaEntrada() {
    // The values are copied but not checked here.
    CopiarParaObjeto();
    TDBUtils* bd = DBUtils();
    try {
        bd->IniciarTransacao();
        FResponsavel->IncluirResponsavel();
        bd->Commit();
    } catch (const std::exception&) {
        try {
            // If the rollback itself throws, the error is dropped so that the failure message
            // still shows. The same handling is used in Salvar.
            if (bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
        // If the object sets no code, "0144" is used, and it shows as "000144".
        const QString codigo = FResponsavel->CodigoMensagem().isEmpty() ? QStringLiteral("0144")
                                                                         : FResponsavel->CodigoMensagem();
        MostrarFalha(codigo, nullptr);
        return false;
    }
    Utilitarios()->MensagemPadrao("00", 0);
    return true;
}

void TfrmResponsavel::Alterar() {
    PreencherListas();
    DefinirModo(mdAlterar);
    edtRazaoSocial->setFocus();
    // Run as a command of the main window, the screen is enabled only once
    // the command ends: the focus is set again then.
    QTimer::singleShot(0, edtRazaoSocial, [this] {
        if (FModo == mdAlterar && !edtRazaoSocial->hasFocus()) edtRazaoSocial->setFocus();
    });
}

void TfrmResponsavel::Cancelar() {
    // Edits are dropped by reloading from the database, which also returns the screen to display
    // mode.
    Carregar();
}

void TfrmResponsavel::Salvar() {
    if (!Validar()) return;
    // Nothing is written unless the user answers yes to message "000035".
    if (Utilitarios()->MostrarMensagem("000035", mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) != mrYes)
        return;
    TDBUtils* bd = DBUtils();
    // The old key and state come from the tree's record of the responsible party.
    TArvore* arvore = Arvore();
    // Record 0 of the tree is read only when the tree has a root; without a root the object is
    // saved with its own key.
    const TRegistroArvore* raiz = arvore->Raiz() ? &arvore->Registro(0) : nullptr;
    bool ok = false;
    try {
        bd->IniciarTransacao();
        ok = raiz ? FResponsavel->GravarResponsavel(raiz->TipoInscricao, raiz->Inscricao, raiz->Tipo)
                  : FResponsavel->GravarResponsavel();
        // A false result from GravarResponsavel rolls back without throwing, and it ends in the
        // same "0144" message as an exception.
        if (ok) bd->Commit();
        else bd->Rollback();
    } catch (const std::exception&) {
        try {
            if (bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
        ok = false;
    }
    if (!ok) {
        MostrarFalha("0144", nullptr);
        return;
    }
    // The saved name is kept in case the reload comes back without one, so the tree node is never
    // renamed to an empty name.
    const QString nome = FResponsavel->RazaoSocial();
    FResponsavel->CarregarResponsavel();
    if (TNoArvore* no = arvore->Raiz()) {
        // The root node takes the key and state that were read back, so the next Salvar uses them
        // as the old key.
        arvore->AlterarChave(no, FResponsavel->TipoInscricao(), FResponsavel->InscricaoNumero(),
                             FResponsavel->Estado());
        arvore->RenomearNo(FResponsavel->RazaoSocial().isEmpty() ? nome : FResponsavel->RazaoSocial(),
                           FResponsavel->Estado(), no);
    }
    Utilitarios()->MensagemPadrao("00", 1);
    Mostrar();
    DefinirModo(mdExibir);
    emit Gravado();
}
