/*
 * Shows one bond's balance complements in three tabs, one per complement kind, with each tab's
 * deposit total, the base balance and the overall total, and lets the user add or delete
 * competences. Carregar is the entry point. It records the key and the lock, clears the screen,
 * reads the worker, the company, the complements and the termination values through a fresh
 * TComplementoSaldo, and decides which buttons are enabled. The tab index ties the parts together:
 * tab i holds kind i+1, its messages use prefix 43+i, and new competences are stored as that kind.
 * NovoComplemento and Excluir store through their own TComplementoSaldo and then call Atualizar,
 * which reloads everything through Carregar and returns to the tab that was showing.
 */
#include "registry/ui/uDadosComplementares.h"
#include "store/ui/uUtilitariosJanela.h"

#include "calc/unDatasProcesso.h"
#include "registry/ui/uAdicionarCompetencia.h"
#include "registry/unTComplementoSaldo.h"
#include "registry/unTEmpresa.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "registry/unTVinculo.h"
#include "store/unTCentavos.h"
#include "store/ui/uCampos.h"
#include "store/unTDBUtils.h"
#include "store/unTErro.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// These four arrays are read in parallel by tab index, so entry i of each belongs to tab i, which
// holds complement kind i+1. Their order must stay in step.
const char* const ABAS[3] = {"Não Recolhidos", "Recolhidos e Não Processados", "Recolhidos e Não Individualizados"};
const char* const ROTULOS_TOTAL[3] = {"Total de Depósitos + JAM não Recolhidos:",
                                      "Total de Depósitos + JAM Recolhidos e não Processados:",
                                      "Total de Depósitos + JAM Recolhidos e não Individualizados:"};
const char* const NOMES_GRADE[3] = {"grdNaoRecolhidos", "grdRecolhidosNaoProcessados",
                                    "grdRecolhidosNaoIndividualizados"};
const char* const NOMES_TOTAL[3] = {"edtTotalNaoRecolhidos", "edtTotalRecolhidosNaoProcessados",
                                    "edtTotalRecolhidosNaoIndividualizados"};

// Value boxes are read-only and take no focus, so keyboard navigation passes over them; only the
// code sets their amounts.
QLineEdit* CaixaValor(const QString& nome) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QLabel* Rotulo(const QString& nome) {
    auto* l = new QLabel;
    l->setObjectName(nome);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QPushButton* Botao(const QString& nome, const QString& texto) {
    auto* b = new QPushButton(texto);
    b->setObjectName(nome);
    return b;
}

// The dialogs are shown with the normal cursor, whoever runs the screen.
struct TCursorNormal {
    // havia is set before the constructor body runs, so it records whether an override cursor was
    // active on entry. Only in that case does the constructor remove one override level and the
    // destructor put a wait cursor back. With no override active, both do nothing.
    bool havia = QApplication::overrideCursor() != nullptr;
    TCursorNormal() {
        if (havia) QApplication::restoreOverrideCursor();
    }
    ~TCursorNormal() {
        if (havia) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
};

} // namespace

TfrmDadosComplementares::TfrmDadosComplementares(QWidget* pai) : QWidget(pai) {
    setObjectName("frmDadosComplementares");
    auto* titulo = new QLabel(QString::fromUtf8("Complemento de Saldo"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);

    lblPIS = Rotulo("lblPIS");
    lblNome = Rotulo("lblNome");
    lblInscricao = Rotulo("lblInscricao");
    lblEmpresa = Rotulo("lblEmpresa");
    auto* cab = new QGridLayout;
    cab->addWidget(new QLabel("PIS:"), 0, 0);
    cab->addWidget(lblPIS, 0, 1);
    cab->addWidget(new QLabel("Nome:"), 0, 2);
    cab->addWidget(lblNome, 0, 3);
    cab->addWidget(new QLabel(QString::fromUtf8("Inscrição:")), 1, 0);
    cab->addWidget(lblInscricao, 1, 1);
    cab->addWidget(new QLabel("Empresa:"), 1, 2);
    cab->addWidget(lblEmpresa, 1, 3);
    cab->setColumnStretch(3, 1);

    pgcComplementos = new QTabWidget;
    pgcComplementos->setObjectName("pgcComplementos");
    for (int i = 0; i < 3; ++i) {
        grdComplementos[i] = new TGradeOrdenavel({QString::fromUtf8("Mês da Competência"),
                                                  QString::fromUtf8("Valor da Remuneração"),
                                                  QString::fromUtf8("Valor VADR Trabalhador")});
        grdComplementos[i]->setObjectName(NOMES_GRADE[i]);
        grdComplementos[i]->setSelectionMode(QAbstractItemView::SingleSelection);
        // Whole titles over the columns; the amounts keep their width.
        ColunaElastica(grdComplementos[i], -1);
        LarguraColuna(grdComplementos[i], 0, QString::fromUtf8("00/0000"));
        LarguraColuna(grdComplementos[i], 1, QString::fromUtf8(AMOSTRA_VALOR));
        LarguraColuna(grdComplementos[i], 2, QString::fromUtf8(AMOSTRA_VALOR));
        edtTotais[i] = CaixaValor(NOMES_TOTAL[i]);
        auto* pagina = new QWidget;
        auto* lp = new QVBoxLayout(pagina);
        lp->addWidget(grdComplementos[i], 1);
        auto* lt = new QHBoxLayout;
        lt->addStretch();
        lt->addWidget(new QLabel(QString::fromUtf8(ROTULOS_TOTAL[i])));
        lt->addWidget(edtTotais[i]);
        lp->addLayout(lt);
        pgcComplementos->addTab(pagina, QString::fromUtf8(ABAS[i]));
    }

    edtSaldoBase = CaixaValor("edtSaldoBase");
    lblTotalTOLV = new QLabel(QString::fromUtf8("Total Depósito + JAM da TOLV:"));
    lblTotalTOLV->setObjectName("lblTotalTOLV");
    edtTotalTOLV = CaixaValor("edtTotalTOLV");
    lblCorrecao = new QLabel(QString::fromUtf8(
        "Para o fechamento o valor do saldo base para fins rescisórios será corrigido até a data de recolhimento e "
        "acrescido dos depósitos + JAM da TOLV"));
    lblCorrecao->setObjectName("lblCorrecao");
    lblCorrecao->setWordWrap(true);
    edtTotalSaldo = CaixaValor("edtTotalSaldo");
    auto* gt = new QGridLayout;
    gt->addWidget(new QLabel(QString::fromUtf8("Saldo Base para Fins Rescisórios + JAM atualizado:")), 0, 0);
    gt->addWidget(edtSaldoBase, 0, 1);
    gt->addWidget(lblTotalTOLV, 1, 0);
    gt->addWidget(edtTotalTOLV, 1, 1);
    gt->addWidget(lblCorrecao, 2, 0, 1, 2);
    gt->addWidget(new QLabel(QString::fromUtf8("Total do Saldo Base para Fins Rescisórios :")), 3, 0);
    gt->addWidget(edtTotalSaldo, 3, 1);
    gt->setColumnStretch(0, 1);

    btnNovoComplemento = Botao("btnNovoComplemento", QString::fromUtf8("&Novo Complemento"));
    btnExcluir = Botao("btnExcluir", QString::fromUtf8("Excl&uir"));
    btnSimulacao = Botao("btnSimulacao", QString::fromUtf8("&Simulação"));
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    for (QPushButton* b : {btnNovoComplemento, btnExcluir, btnSimulacao}) lb->addWidget(b);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(titulo);
    l->addLayout(cab);
    l->addWidget(pgcComplementos, 1);
    l->addLayout(gt);
    l->addLayout(lb);

    connect(btnNovoComplemento, &QPushButton::clicked, this, &TfrmDadosComplementares::NovoComplemento);
    connect(btnExcluir, &QPushButton::clicked, this, &TfrmDadosComplementares::Excluir);
    connect(btnSimulacao, &QPushButton::clicked, this, &TfrmDadosComplementares::Simular);
    // The screen starts empty with every button disabled; Carregar must run before the buttons do
    // anything.
    Limpar();
}

TfrmDadosComplementares::~TfrmDadosComplementares() = default;

// Tab 0 gives "43", tab 1 "44" and tab 2 "45", matching the prefix the competence dialog computes
// from the kind.
QString TfrmDadosComplementares::Prefixo() const { return QString::number(43 + pgcComplementos->currentIndex()); }

void TfrmDadosComplementares::Falha(const QString& codigo) {
    TCursorNormal cursor;
    // The code is cut or zero-padded to four digits after the prefix, so "72" on tab 0 shows as
    // "430072".
    Utilitarios()->MostrarMensagem(Prefixo() + codigo.right(4).rightJustified(4, '0'), mtAviso);
}

void TfrmDadosComplementares::Limpar() {
    // Labels, grids, totals and value boxes are reset to zero and the TOLV line is hidden; the
    // current tab does not change.
    for (QLabel* l : {lblPIS, lblNome, lblInscricao, lblEmpresa}) l->clear();
    for (int i = 0; i < 3; ++i) {
        grdComplementos[i]->Limpar();
        edtTotais[i]->setText(TUtilitarios::FormatarValor(0));
        FTotais[i] = 0;
    }
    for (QLineEdit* e : {edtSaldoBase, edtTotalTOLV, edtTotalSaldo}) e->setText(TUtilitarios::FormatarValor(0));
    lblTotalTOLV->setVisible(false);
    edtTotalTOLV->setVisible(false);
    lblCorrecao->setVisible(true);
    for (QPushButton* b : {btnNovoComplemento, btnExcluir, btnSimulacao}) b->setEnabled(false);
}

void TfrmDadosComplementares::Carregar(const TChaveVinculo& chave, bool bloqueado) {
    FChave = chave;
    FBloqueado = bloqueado;
    // FCarregado stays false while loading, so the button slots ignore clicks until the whole
    // screen is filled.
    FCarregado = false;
    Limpar();
    // A fresh object: nothing of a previous bond or of a previous reading stays.
    FComplemento = std::make_unique<TComplementoSaldo>();
    TComplementoSaldo* c = FComplemento.get();
    c->DefinirChave(chave);
    TVinculo* v = c->Vinculo();
    TRescisao* r = c->Rescisao();

    // The PIS is padded to 11 digits. The inscription is padded to 14 digits and shown as a CNPJ
    // for type 1, or padded to 12 digits otherwise. The name and the company stay blank when they
    // are not found.
    lblPIS->setText(TUtilitarios::FormatarPIS(QString::number(chave.pis).rightJustified(11, '0')));
    TTrabalhador t;
    if (t.CarregarPorPIS(chave.pis)) lblNome->setText(t.Nome.trimmed());
    lblInscricao->setText(chave.tipoInscricao == 1
                              ? TUtilitarios::FormatarCNPJ(QString::number(chave.inscricao).rightJustified(14, '0'))
                              : QString::number(chave.inscricao).rightJustified(12, '0'));
    TEmpresa e;
    if (e.CarregarPorChave(chave.tipoInscricao, chave.inscricao)) lblEmpresa->setText(e.RazaoSocial().trimmed());

    // Each complement in the grid of its kind, its deposit in that tab's total.
    if (!c->ListarPorVinculo(chave)) {
        // When the listing fails without a message code, the tabs stay empty and the totals stay
        // at zero.
        if (!c->CodigoMensagem().isEmpty()) Falha(c->CodigoMensagem());
    } else {
        for (c->Primeiro(); !c->Fim(); c->Proximo()) {
            // Kinds outside 1 to 3 are skipped, so they appear in no tab and add to no total.
            const int tipo = c->Complemento.trimmed().toInt();
            if (tipo < 1 || tipo > 3) continue;
            TGradeOrdenavel* g = grdComplementos[tipo - 1];
            const int linha = g->AdicionarLinha({c->Mes + "/" + c->Ano, TUtilitarios::FormatarValor(c->Remuneracao),
                                                 TUtilitarios::FormatarValor(c->Deposito)});
            for (int coluna : {1, 2}) g->item(linha, coluna)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Each row adds its deposit in cents and the total is converted back, so 0.10 then
            // 0.20 add 10 and 20 cents and give 0.30.
            FTotais[tipo - 1] =
                Dinheiro::ParaReais(Dinheiro::ParaCentavos(FTotais[tipo - 1]) + Dinheiro::ParaCentavos(c->Deposito));
        }
    }
    for (int i = 0; i < 3; ++i) {
        edtTotais[i]->setText(TUtilitarios::FormatarValor(FTotais[i]));
        // The first row of each non-empty grid is selected, so Excluir has a row to act on without
        // a click.
        if (grdComplementos[i]->rowCount() > 0) grdComplementos[i]->selectRow(0);
    }

    // A positive Dissidio replaces the base balance outright. Otherwise the base is
    // SaldoRescisorio plus JamSaldo, so 1,000.00 and 50.25 give 1,050.25.
    const double saldo = r->Dissidio > 0 ? r->Dissidio
                                         : Dinheiro::ParaReais(Dinheiro::ParaCentavos(r->SaldoRescisorio) +
                                                               Dinheiro::ParaCentavos(r->JamSaldo));
    edtSaldoBase->setText(TUtilitarios::FormatarValor(saldo));
    // The totals add whole cents.
    qint64 total = Dinheiro::ParaCentavos(saldo) + Dinheiro::ParaCentavos(r->DepositoComplemento);
    const int estado = v->EstadoMovimento;
    // EstadoMovimento 2 or 3 counts as closed. Then the six TOLV deposit and JAM amounts of the
    // termination, previous and notice parts join the total and show on their own line, and the
    // correction note is hidden. Otherwise the total is only the base plus DepositoComplemento.
    const bool fechado = estado == 2 || estado == 3;
    if (fechado) {
        qint64 tolv = 0;
        for (double x : {r->Rescisao.deposito, r->Anterior.deposito, r->Aviso.deposito, r->Rescisao.jam,
                         r->Anterior.jam, r->Aviso.jam})
            tolv += Dinheiro::ParaCentavos(x);
        edtTotalTOLV->setText(TUtilitarios::FormatarValor(Dinheiro::ParaReais(tolv)));
        total += tolv;
    }
    lblTotalTOLV->setVisible(fechado);
    edtTotalTOLV->setVisible(fechado);
    lblCorrecao->setVisible(!fechado);
    edtTotalSaldo->setText(TUtilitarios::FormatarValor(Dinheiro::ParaReais(total)));

    // A closed bond, or one whose guide was loaded, keeps its complements.
    FBloqueado = FBloqueado || fechado;
    btnNovoComplemento->setEnabled(!FBloqueado);
    btnExcluir->setEnabled(!FBloqueado);
    // Simulation is offered only in state 1, whatever the lock.
    btnSimulacao->setEnabled(estado == 1);
    FCarregado = true;
}

void TfrmDadosComplementares::Atualizar() {
    const int aba = pgcComplementos->currentIndex();
    // Carregar clears and rebuilds the screen, so the tab that was showing is set again
    // afterwards.
    Carregar(FChave, FBloqueado);
    pgcComplementos->setCurrentIndex(aba);
}

void TfrmDadosComplementares::NovoComplemento() {
    // The guard repeats the rule of the disabled buttons, so a direct call also does nothing
    // before loading or while locked.
    if (!FCarregado || FBloqueado) return;
    try {
        TComplementoSaldo c;
        c.DefinirChave(FChave);
        // The bond-level check runs before the dialog opens, so a refused bond shows its code
        // without asking for a competence.
        if (!c.ValidarNovoComplemento()) {
            Falha(c.CodigoMensagem());
            return;
        }
        const int tipo = pgcComplementos->currentIndex() + 1;
        // The dialog gets the current tab's kind, so its messages carry the same prefix as this
        // screen.
        TfrmAdicionarCompetencia dlg(FChave, tipo, this);
        {
            TCursorNormal cursor;
            if (dlg.exec() != QDialog::Accepted) return;
        }
        // The normal-cursor scope has already ended, so storing and reloading run under the
        // earlier cursor again.
        Incluir(dlg.Mes(), dlg.Ano(), dlg.Remuneracao());
    } catch (const std::exception& e) {
        TratarExcecao(e);
    }
}

void TfrmDadosComplementares::Incluir(const QString& mes, const QString& ano, double remuneracao) {
    TComplementoSaldo c;
    c.DefinirChave(FChave);
    c.Complemento = QString::number(pgcComplementos->currentIndex() + 1);
    c.Mes = mes;
    c.Ano = ano;
    c.Remuneracao = remuneracao;
    // Code "0372" gets its own message, filled with the competence and the loaded edition date
    // ("00/00/0000" when none is loaded). Every other failure shows "0144", whatever code the
    // check set.
    if (!c.IncluirCompetencia()) {
        if (c.CodigoMensagem() == QLatin1String("0372")) {
            TCursorNormal cursor;
            // The competence whose restatement index is missing and the loaded edition.
            Utilitarios()->MostrarMensagemTexto(
                Prefixo() + "0372", mtAviso, 0, QString(), bOK,
                {mes + "/" + ano,
                 DataEdital > 0 ? DataParaQDate(DataEdital).toString("dd/MM/yyyy") : QStringLiteral("00/00/0000")},
                BOTOES_OK);
        } else {
            Falha(QStringLiteral("0144"));
        }
        return;
    }
    // Reloading after storing puts the new row in its grid and refreshes every total.
    Atualizar();
    // The new row is the selected one.
    TGradeOrdenavel* g = grdComplementos[pgcComplementos->currentIndex()];
    // Each row whose competence text equals the stored "MM/YYYY" is selected in turn, so the last
    // match stays selected.
    for (int i = 0; i < g->rowCount(); ++i)
        if (g->Texto(i, 0) == mes + "/" + ano) g->selectRow(i);
    TCursorNormal cursor;
    // The standard message with index 0 under the tab's prefix confirms the addition; Excluir uses
    // index 2.
    Utilitarios()->MensagemPadrao(Prefixo(), 0);
}

void TfrmDadosComplementares::Excluir() {
    if (!FCarregado || FBloqueado) return;
    try {
        TGradeOrdenavel* g = grdComplementos[pgcComplementos->currentIndex()];
        const int linha = g->currentRow();
        // With no rows, or no current row, "0290" is shown before any question is asked.
        if (g->rowCount() == 0 || linha < 0) {
            Falha(QStringLiteral("0290"));
            return;
        }
        {
            TCursorNormal cursor;
            // Only a Yes answer goes on; any other reply leaves the data untouched.
            if (Utilitarios()->MostrarMensagem(Prefixo() + "0036", mtConfirmacao, 0, QString(), bSim,
                                               BOTOES_SIM_NAO) != mrYes)
                return;
        }
        const QString competencia = g->Texto(linha, 0);
        TComplementoSaldo c;
        c.DefinirChave(FChave);
        c.Complemento = QString::number(pgcComplementos->currentIndex() + 1);
        // The competence text is split by position, so "03/2020" gives month "03" and year "2020".
        // The grid text must therefore keep the "MM/YYYY" form that Carregar builds.
        c.Mes = competencia.mid(0, 2);
        c.Ano = competencia.mid(3, 4);
        if (!c.ExcluirCompetencia()) {
            Falha(c.CodigoMensagem());
            return;
        }
        // Reloading after the deletion removes the row and recomputes that tab's total and the
        // overall total.
        Atualizar();
        TCursorNormal cursor;
        Utilitarios()->MensagemPadrao(Prefixo(), 2);
    } catch (const std::exception& e) {
        TratarExcecao(e);
    }
}
