/*
 * Shows, for one worker at a time from the given list, the employer contribution calculated for
 * the bond: company and worker data, four groups of amounts and the totals. The constructor only
 * builds labels and registers each one by name in FRotulos through Novo. Mostrar loads the bond by
 * its key, runs TCalculo and fills those labels by name, so names built in Mostrar must match the
 * ones created here. Mover steps FAtual through the list and calls Mostrar again. The memory
 * button prints the current bond using the key from ChaveAtual.
 */
#include "calc/ui/uDetalhesRecolEmp.h"

#include "calc/unDatasProcesso.h"
#include "calc/unTCalculo.h"
#include "guides/ui/uRelatorios.h"
#include "registry/unTEmpresa.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "registry/unTVinculo.h"
#include "store/unTCentavos.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString T(const char* s) { return QString::fromUtf8(s); }
QString Valor(double v) { return TUtilitarios::FormatarValor(v); }
// A date of zero or less shows as empty text.
QString Data(TDateTime d) { return d > 0 ? DataParaQDate(d).toString("dd/MM/yyyy") : QString(); }

struct TGrupo {
    int codigo;
    const char* prefixo;
    const char* titulo;
};
// Each group pairs a calculation line with the prefix used in its label names. For example, the
// amounts of the previous month use labels such as "lbl406Deposito".
const TGrupo GRUPOS[] = {{TCalculo::LINHA_MES_ANTERIOR, "406", "Mês Anterior à Rescisão"},
                         {TCalculo::LINHA_MES_RESCISAO, "407", "Mês de Rescisão"},
                         {TCalculo::LINHA_AVISO_PREVIO, "408", " Aviso Prévio Indenizado "},
                         {TCalculo::LINHA_MULTA, "400", "Multa Rescisória"}};
} // namespace

QLabel* TfrmDetalhesRecolEmp::Novo(const QString& nome) {
    auto* l = new QLabel;
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    // Labels are registered under their object name; Mostrar finds them only through FRotulos.
    FRotulos.insert(nome, l);
    return l;
}

TfrmDetalhesRecolEmp::TfrmDetalhesRecolEmp(std::vector<TTrabalhadorSimulado> linhas, int atual, QWidget* pai)
    : QDialog(pai), FLinhas(std::move(linhas)), FAtual(atual) {
    setObjectName("frmDetalhesRecolEmp");
    setWindowTitle(T("Detalhes do Recolhimento por Empregado"));

    auto* empresa = new QGroupBox(T(" Dados da Empresa "));
    auto* ge = new QGridLayout(empresa);
    ge->addWidget(new QLabel(T("Empresa:")), 0, 0);
    ge->addWidget(Novo("lblEmpresa"), 0, 1);
    ge->addWidget(new QLabel(T("Data Prevista Pagto:")), 1, 0);
    ge->addWidget(Novo("lblDataPagamento"), 1, 1);

    auto* trab = new QGroupBox(T("Dados do Trabalhador"));
    auto* gt = new QGridLayout(trab);
    const char* const campos[][2] = {{"PIS/PASEP:", "lblPIS"},
                                     {"Nome:", "lblNome"},
                                     {"Movimentação:", "lblMovimentacao"},
                                     {"Tipo de Aviso Prévio:", "lblTipoAviso"},
                                     {"Categoria:", "lblCategoria"}};
    int linha = 0;
    for (const auto& c : campos) {
        gt->addWidget(new QLabel(T(c[0])), linha, 0);
        QLabel* v = Novo(c[1]);
        v->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        gt->addWidget(v, linha++, 1);
    }
    // The two company labels switch back to left alignment, overriding the right alignment that
    // Novo sets for amounts.
    for (const char* n : {"lblEmpresa", "lblDataPagamento"}) FRotulos[n]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* linhasLayout = new QGridLayout;
    int coluna = 0;
    for (const TGrupo& g : GRUPOS) {
        auto* caixa = new QGroupBox(T(g.titulo));
        auto* gl = new QGridLayout(caixa);
        const QString p = "lbl" + QString(g.prefixo);
        const bool multa = g.codigo == TCalculo::LINHA_MULTA;
        const QList<QPair<QString, QString>> itens = {
            {T("Data Devida:"), p + "DataDevida"},
            {multa ? T("Saldo Rescisório:") : T("Remuneração:"), p + (multa ? "Saldo" : "Remuneracao")},
            {T("Depósito:"), p + "Deposito"},
            {T("Jam:"), p + "Jam"},
            {T("Contrib. Social:"), p + "Contribuicao"},
            {T("Multa:"), p + "Multa"},
            {T("Multa Contrib. Social:"), p + "MultaContribuicao"}};
        int r = 0;
        for (const auto& [texto, nome] : itens) {
            gl->addWidget(new QLabel(texto), r, 0);
            gl->addWidget(Novo(nome), r++, 1);
        }
        // The four groups fill a two-by-two grid: group 0 at (0,0), group 1 at (0,1), group 2 at
        // (1,0) and group 3 at (1,1).
        linhasLayout->addWidget(caixa, coluna / 2, coluna % 2);
        ++coluna;
    }

    auto* totais = new QGridLayout;
    totais->addWidget(new QLabel(T(" Total do Trabalhador")), 0, 0);
    totais->addWidget(Novo("lblTotalTrabalhador"), 0, 1);
    totais->addWidget(new QLabel(T(" Total a Recolher")), 1, 0);
    totais->addWidget(Novo("lblTotalRecolher"), 1, 1);

    btnAnterior = new QPushButton(T("&Anterior"));
    btnAnterior->setObjectName("btnAnterior");
    btnProximo = new QPushButton(T("&Próximo"));
    btnProximo->setObjectName("btnProximo");
    btnFechar = new QPushButton(T("&Fechar"));
    btnFechar->setObjectName("btnFechar");
    connect(btnAnterior, &QPushButton::clicked, this, [this] { Mover(-1); });
    connect(btnProximo, &QPushButton::clicked, this, [this] { Mover(1); });
    btnMemoria = new QPushButton(T("&Memória de Cálculo"));
    btnMemoria->setObjectName("btnMemoria");
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnMemoria, &QPushButton::clicked, this, [this] {
        const QString chave = ChaveAtual();
        if (!chave.isEmpty()) VisualizarRelatorio(this, QStringLiteral("memoria-calculo"), {QStringLiteral("--vinculo"), chave});
    });
    auto* lb = new QHBoxLayout;
    lb->addLayout(totais);
    lb->addStretch();
    lb->addWidget(btnMemoria);
    lb->addWidget(btnAnterior);
    lb->addWidget(btnProximo);
    lb->addWidget(btnFechar);

    auto* l = new QVBoxLayout(this);
    l->addWidget(empresa);
    l->addWidget(trab);
    l->addLayout(linhasLayout);
    l->addLayout(lb);
}

QString TfrmDetalhesRecolEmp::ChaveAtual() const {
    // Out of range gives an empty key, and then the memory button does nothing.
    if (FAtual < 0 || FAtual >= static_cast<int>(FLinhas.size())) return QString();
    const TChaveVinculo c = FLinhas[static_cast<size_t>(FAtual)].Chave();
    // The key has the form type:inscription:PIS:category:admission date (dd/MM/yyyy).
    return QStringLiteral("%1:%2:%3:%4:%5")
        .arg(c.tipoInscricao)
        .arg(c.inscricao)
        .arg(c.pis)
        .arg(c.categoria)
        .arg(Data(c.admissao));
}

void TfrmDetalhesRecolEmp::Mover(int passo) {
    const int novo = FAtual + passo;
    // Steps past either end are ignored; at the last row, a step of +1 changes nothing.
    if (novo < 0 || novo >= static_cast<int>(FLinhas.size())) return;
    FAtual = novo;
    Mostrar();
}

bool TfrmDetalhesRecolEmp::Mostrar() {
    const int n = static_cast<int>(FLinhas.size());
    // The buttons are updated before the range check, so they are correct even when nothing can be
    // shown.
    btnAnterior->setEnabled(n > 1 && FAtual > 0);
    btnProximo->setEnabled(n >= 2 && FAtual < n - 1);
    if (FAtual < 0 || FAtual >= n) return false;
    TVinculo v;
    if (!v.CarregarPorChave(FLinhas[static_cast<size_t>(FAtual)].Chave())) return false;
    TCalculo motor;
    if (!motor.CalcularVinculo(&v)) {
        // The error code is padded to six digits, so 123 becomes the message code "000123".
        const QString codigo = QString::number(motor.CodigoErro()).rightJustified(6, '0');
        // A wait cursor is removed while the message shows and put back afterwards, so the
        // caller's busy state is kept.
        const bool cursor = QApplication::overrideCursor() != nullptr;
        if (cursor) QApplication::restoreOverrideCursor();
        Utilitarios()->MostrarMensagem(codigo, mtErro, 0,
                                       motor.CodigoErro() == TCalculo::ERRO_INDICE
                                           ? Utilitarios()->TextoJanelaPagamento(false)
                                           : QString());
        if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
        return false;
    }
    TRescisao* r = v.Rescisao();
    TEmpresa* e = v.Empresa();
    FRotulos["lblEmpresa"]->setText((v.TipoInscricao == 1 ? TUtilitarios::FormatarCNPJ(e->Inscricao())
                                                          : e->Inscricao()) +
                                    " - " + e->RazaoSocial().trimmed().toUpper());
    FRotulos["lblDataPagamento"]->setText(Data(DataPagamento));
    FRotulos["lblPIS"]->setText(TUtilitarios::FormatarPIS(QString::number(v.PIS).rightJustified(11, '0')));
    FRotulos["lblNome"]->setText(v.Trabalhador()->Nome.trimmed().toUpper());
    FRotulos["lblMovimentacao"]->setText(Data(v.DataMovimentacao) + " - " + v.Movimentacao.trimmed());
    FRotulos["lblTipoAviso"]->setText(v.DescricaoAviso());
    FRotulos["lblCategoria"]->setText(QString::number(v.Categoria).rightJustified(2, '0'));
    qint64 trabalhador = 0; // cents
    for (const TGrupo& g : GRUPOS) {
        const TLinhaCalculo& l = motor.Linha(g.codigo);
        const QString p = "lbl" + QString(g.prefixo);
        FRotulos[p + "DataDevida"]->setText(Data(l.vencimento));
        if (g.codigo == TCalculo::LINHA_MULTA)
            FRotulos[p + "Saldo"]->setText(Valor(motor.BaseMultaRescisoria()));
        else
            FRotulos[p + "Remuneracao"]->setText(Valor(g.codigo == TCalculo::LINHA_MES_ANTERIOR ? r->RemuneracaoAnterior
                                                       : g.codigo == TCalculo::LINHA_MES_RESCISAO
                                                           ? r->RemuneracaoRescisao
                                                           : r->AvisoPrevio));
        FRotulos[p + "Deposito"]->setText(Valor(l.deposito));
        FRotulos[p + "Jam"]->setText(Valor(l.jam));
        FRotulos[p + "Contribuicao"]->setText(Valor(l.contribuicao));
        FRotulos[p + "Multa"]->setText(Valor(l.multa));
        FRotulos[p + "MultaContribuicao"]->setText(Valor(l.multaContribuicao));
        // Deposit and JAM are added in cents across the four lines, so adding the rounded amounts
        // does not drift the way floating-point sums would.
        trabalhador += Dinheiro::ParaCentavos(l.deposito) + Dinheiro::ParaCentavos(l.jam);
    }
    FRotulos["lblTotalTrabalhador"]->setText(Valor(Dinheiro::ParaReais(trabalhador)));
    // The amount to collect comes from the calculation itself, not from adding up the labels.
    FRotulos["lblTotalRecolher"]->setText(Valor(motor.TotalRecolhimento()));
    return true;
}
