/*
 * Connects the request windows to file writing. EscolherEnvelope picks where a request file is
 * saved, starting under an application folder it creates first; DefinirEscolhaEnvelope can replace
 * the dialog with any function. SolicitarSaldo writes the balance request for keys built
 * elsewhere. TfrmReenvioArqProcessado collects guides (inscription type and number, payment date,
 * and a barcode line typed in eight boxes), checks each one with
 * TReenvioArqProcessado::ValidarGuia against those already in FGuias, and GerarReenvio writes them
 * all into one file.
 */
#include "files/out/ui/uSolicitacaoSaldo.h"

#include "files/out/unTEnvelopadorTVL.h"
#include "store/ui/uCampos.h"
#include "store/unTAmbiente.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

using FEscolha = std::function<QString(QWidget*, const QString&, const QString&, const QString&)>;
// A function-local static, so the replaceable chooser exists on first use; while it is empty the
// real dialog is used.
FEscolha& Escolha() {
    static FEscolha f;
    return f;
}

QString T(const char* s) { return QString::fromUtf8(s); }

void Informar(const QString& texto) {
    InterfaceUsuario()->Dialogo(mtInformacao, TUtilitarios::TituloMensagem(mtInformacao), texto, BOTOES_OK, bOK, 0);
}

} // namespace

void DefinirEscolhaEnvelope(FEscolha f) { Escolha() = std::move(f); }

QString EscolherEnvelope(QWidget* pai, const QString& filtro, const QString& pasta, const QString& nome) {
    const QString inicial = CaminhoAplicacao(pasta);
    // The folder is created before either chooser sees it.
    QDir().mkpath(inicial);
    if (Escolha()) return Escolha()(pai, filtro, inicial, nome);
    QFileDialog d(pai, QString(), inicial);
    d.setObjectName("dlgEnvelope");
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // "Descrição|*.QYX" as the dialog wants it.
    const QStringList partes = filtro.split(u'|');
    // "Descrição|*.QYX" becomes "Descrição (*.QYX)"; a missing part reads as an empty string.
    d.setNameFilter(partes.value(0) + " (" + partes.value(1) + ")");
    d.selectFile(nome);
    // Cancelling, or closing with no file, returns an empty path.
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().first();
}

bool SolicitarSaldo(QWidget* pai, const TArrRegRegistro& chaves) {
    const QString caminho = EscolherEnvelope(pai, T("Arquivo de Solicitação de Saldo Rescisório|*.QYX"),
                                             QStringLiteral("Arquivos/Solicitacao de Saldo"),
                                             QString::fromLatin1(NOME_ENVELOPE_SOLICITACAO_SALDO));
    // A blank path means the choice was cancelled: false, with no message.
    if (caminho.trimmed().isEmpty()) return false;
    TSolicitacaoSaldoRecisorio s;
    bool ok = false;
    try {
        ok = s.GerarSolicitacao(chaves, caminho);
    } catch (const std::exception& e) {
        // An exception is shown as SS0144 with its text. A plain false with no message code shows
        // nothing.
        Utilitarios()->MostrarFalhaBanco(QStringLiteral("SS0144"), QString::fromUtf8(e.what()));
        return false;
    }
    if (!ok) {
        if (!s.CodigoMensagem().isEmpty())
            Utilitarios()->MostrarMensagemTexto("SS" + s.CodigoMensagem(), mtErro, 0,
                                                TEnvelopadorTVL::TextoFalha("SS" + s.CodigoMensagem()), bOK, {},
                                                BOTOES_OK);
        return false;
    }
    Informar(T("Arquivo de solicitação de saldo rescisório gerado:\n") + QDir::toNativeSeparators(s.CaminhoEnvelope()));
    return true;
}

// ============================================================ resend window

TfrmReenvioArqProcessado::TfrmReenvioArqProcessado(QWidget* pai) : QDialog(pai) {
    setObjectName("frmReenvioArqProcessado");
    setWindowTitle(T("Geração de Reenvio de Guias Processadas na NOVRA"));
    auto* l = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(T("Dados da Solicitação"), this);
    auto* g = new QGridLayout(grupo);
    cbxTipo = new QComboBox(grupo);
    cbxTipo->setObjectName("cbxTipo");
    cbxTipo->addItems({T("1 - CNPJ"), T("2 - CEI")});
    // No type is chosen at first, so IncluirGuia can tell an inscription typed without a type.
    cbxTipo->setCurrentIndex(-1);
    edtInscricao = new TCaixaMascara(TCaixaMascara::tmNenhum, grupo);
    edtInscricao->setObjectName("edtInscricao");
    edtData = new TCaixaData(grupo);
    edtData->setObjectName("edtData");
    // The type chosen sets the inscription's mask (a number typed under the
    // other mask is cleared) and the focus goes on to the inscription.
    connect(cbxTipo, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Combo index i is inscription type i + 1: "1 - CNPJ" gives 1.
        edtInscricao->DefinirTipoInscricao(i + 1);
        edtInscricao->setFocus();
    });
    // A full inscription and a complete date move on to the next box.
    connect(edtInscricao, &QLineEdit::textEdited, this, [this] {
        const int largura = TCaixaMascara::Largura(edtInscricao->Tipo());
        // A width of 0 or less means no mask, and the focus does not move.
        if (largura > 0 && edtInscricao->Digitos().size() == largura) edtData->setFocus();
    });
    connect(edtData, &QDateEdit::dateChanged, this, [this] {
        QLineEdit* l = edtData->findChild<QLineEdit*>();
        // Moves on only while the date box has focus and its cursor sits at the end, so a date set
        // or cleared by code, as in Limpar, does not steal focus.
        if (edtData->hasFocus() && !edtData->Vazia() && l && l->cursorPosition() >= l->text().size())
            edtCodigo[0]->setFocus();
    });
    g->addWidget(new QLabel(T("Tipo de Inscrição"), grupo), 0, 0);
    g->addWidget(cbxTipo, 0, 1);
    g->addWidget(new QLabel(T("Inscrição"), grupo), 0, 2);
    g->addWidget(edtInscricao, 0, 3);
    g->addWidget(new QLabel(T("Data de Pagamento"), grupo), 0, 4);
    g->addWidget(edtData, 0, 5);
    g->addWidget(new QLabel(T("Código de Barras"), grupo), 1, 0);
    auto* codigo = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        edtCodigo[i] = new QLineEdit(grupo);
        edtCodigo[i]->setObjectName(QStringLiteral("edtCodigo%1").arg(i + 1));
        // Boxes 0, 2, 4 and 6 take 11 digits and boxes 1, 3, 5 and 7 take one, 48 digits in all,
        // laid out in a 4:1 width ratio.
        const int largura = i % 2 == 0 ? 11 : 1;
        edtCodigo[i]->setMaxLength(largura);
        edtCodigo[i]->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtCodigo[i]));
        connect(edtCodigo[i], &QLineEdit::textEdited, this, [this, i, largura](const QString& t) {
            // A full box passes focus to the next one; the eighth box keeps it.
            if (t.size() == largura && i < 7) edtCodigo[i + 1]->setFocus();
        });
        codigo->addWidget(edtCodigo[i], i % 2 == 0 ? 4 : 1);
    }
    g->addLayout(codigo, 1, 1, 1, 5);
    l->addWidget(grupo);
    stgReenvio = new QTableWidget(0, 5, this);
    stgReenvio->setObjectName("stgReenvio");
    stgReenvio->setHorizontalHeaderLabels(
        {T("Inscrição"), T("Data de Pagamento"), T("Código de Barras"), T("Tipo Inscrição"), T("Código")});
    // The hidden columns keep the inscription type and the code from CodigoBarras.
    stgReenvio->setColumnHidden(3, true);
    stgReenvio->setColumnHidden(4, true);
    stgReenvio->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgReenvio->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(stgReenvio);
    auto* b = new QHBoxLayout;
    b->addStretch();
    btnIncluir = new QPushButton(T("&Incluir"), this);
    btnSalvar = new QPushButton(T("&Salvar"), this);
    btnFechar = new QPushButton(T("&Fechar"), this);
    btnIncluir->setObjectName("btnIncluir");
    btnSalvar->setObjectName("btnSalvar");
    btnFechar->setObjectName("btnFechar");
    b->addWidget(btnIncluir);
    b->addWidget(btnSalvar);
    b->addWidget(btnFechar);
    l->addLayout(b);
    connect(btnIncluir, &QPushButton::clicked, this, [this] { IncluirGuia(); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { GerarReenvio(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(820, 380);
}

void TfrmReenvioArqProcessado::Limpar() {
    edtInscricao->clear();
    edtData->Limpar();
    for (QLineEdit* e : edtCodigo) e->clear();
    cbxTipo->setFocus();
}

bool TfrmReenvioArqProcessado::IncluirGuia() {
    TGuiaReenvio g;
    g.TipoInscricao = cbxTipo->currentIndex() + 1;
    // Completar runs before Digitos is read.
    edtInscricao->Completar();
    g.Inscricao = edtInscricao->Digitos();
    g.Pagamento = edtData->Data();
    const QDate d = DataParaQDate(g.Pagamento);
    bool algumVazio = false;
    for (QLineEdit* e : edtCodigo) {
        algumVazio = algumVazio || e->text().isEmpty();
        g.LinhaDigitavel += e->text();
    }
    // Any empty box empties the whole line, so ValidarGuia never sees a partly typed barcode.
    if (algumVazio) g.LinhaDigitavel.clear();
    // An inscription typed before a type was chosen.
    if (cbxTipo->currentIndex() < 0 && !g.Inscricao.isEmpty()) g.TipoInscricao = 0;
    // ValidarGuia gets the guides already included as well as the new one.
    const QString codigo = TReenvioArqProcessado::ValidarGuia(g, FGuias);
    if (!codigo.isEmpty()) {
        Utilitarios()->MostrarMensagem("SP" + codigo, mtErro);
        // Focus goes to the field the code is about; unlisted codes send it to the first barcode
        // box.
        if (codigo == "0240" || codigo == "0021" || codigo == "0018") edtInscricao->setFocus();
        else if (codigo == "0239") cbxTipo->setFocus();
        else if (codigo == "0063") edtData->setFocus();
        else edtCodigo[0]->setFocus();
        return false;
    }
    // A guide is kept only after it passes validation; the grid shows the inscription as typed,
    // with its mask.
    FGuias.append(g);
    const int r = stgReenvio->rowCount();
    stgReenvio->insertRow(r);
    stgReenvio->setItem(r, 0, new QTableWidgetItem(edtInscricao->text()));
    stgReenvio->setItem(r, 1, new QTableWidgetItem(d.toString("dd/MM/yyyy")));
    stgReenvio->setItem(r, 2, new QTableWidgetItem(g.LinhaDigitavel));
    stgReenvio->setItem(r, 3, new QTableWidgetItem(QString::number(g.TipoInscricao)));
    stgReenvio->setItem(r, 4, new QTableWidgetItem(TReenvioArqProcessado::CodigoBarras(g.LinhaDigitavel)));
    Limpar();
    return true;
}

bool TfrmReenvioArqProcessado::GerarReenvio() {
    btnIncluir->setEnabled(false);
    btnSalvar->setEnabled(false);
    btnFechar->setEnabled(false);
    // The destructor re-enables the buttons and returns focus on every return path, including the
    // early ones.
    struct Reabilitar {
        TfrmReenvioArqProcessado* f;
        ~Reabilitar() {
            f->btnIncluir->setEnabled(true);
            f->btnSalvar->setEnabled(true);
            f->btnFechar->setEnabled(true);
            f->cbxTipo->setFocus();
        }
    } reabilitar{this};
    if (FGuias.isEmpty()) {
        Utilitarios()->MostrarMensagem(QStringLiteral("SP0088"), mtErro);
        return false;
    }
    const QString caminho = EscolherEnvelope(this, T("Arquivo de Solicitação de Reenvio|*.QYX"),
                                             QStringLiteral("Arquivos/Solicitacao de Reenvio"),
                                             QString::fromLatin1(NOME_ENVELOPE_REENVIO));
    if (caminho.trimmed().isEmpty()) return false;
    TReenvioArqProcessado r;
    bool ok = false;
    // Shown while the file is written and restored before any later return. An exception counts as
    // failure, and no message is shown here for it.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ok = r.GerarReenvio(FGuias, caminho);
    } catch (const std::exception&) {
        ok = false;
    }
    QApplication::restoreOverrideCursor();
    if (!ok) return false;
    Utilitarios()->MostrarMensagem(QStringLiteral("SP0243"), mtInformacao);
    // The guides and grid are cleared only after a successful write.
    FGuias.clear();
    stgReenvio->setRowCount(0);
    Limpar();
    Utilitarios()->MostrarMensagem(QStringLiteral("SP0485"), mtInformacao, 0, T("de Reenvio gerado"));
    return true;
}
