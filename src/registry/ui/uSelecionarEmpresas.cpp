/*
 * Picks the companies for the workers report and passes the choice to a second dialog that sets
 * the order of the workers and launches the report. TfrmSelecionarEmpresas lists every company in
 * a sortable grid with a tick box per row. It also tracks the company order from the column last
 * sorted. Printing opens TfrmRelTrabalhadores with that order and the ticked inscriptions. That
 * dialog turns the choices into the argument list given to VisualizarRelatorio.
 */
#include "registry/ui/uSelecionarEmpresas.h"
#include "store/ui/uUtilitariosJanela.h"

#include "guides/ui/uRelatorios.h"
#include "guides/unTRelCadastro.h"
#include "registry/unTEmpresa.h"
#include "store/ui/uCampos.h"
#include "store/unTUtilitarios.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmSelecionarEmpresas::TfrmSelecionarEmpresas(QWidget* pai)
    : QDialog(pai), FOrdem(TRelTrabalhadores::OrdemEmpresaNome()) {
    setObjectName("frmSelecionarEmpresas");
    setWindowTitle("Selecionar Empresas");
    grdEmpresas = new TGradeOrdenavel({QString::fromUtf8("Inscrição"), QString::fromUtf8("Razão Social"), "Tipo"});
    grdEmpresas->setObjectName("grdEmpresas");
    grdEmpresas->setColumnHidden(2, true);
    ColunaElastica(grdEmpresas, 1);
    // The inscription column is made wide enough for a sample CNPJ plus two wide letters.
    LarguraColuna(grdEmpresas, 0, QString::fromUtf8(AMOSTRA_CNPJ) + QStringLiteral("MM"));
    chkTodas = new QCheckBox("&Selecionar Todas");
    chkTodas->setObjectName("chkTodas");
    btnImprimir = new QPushButton("&Imprimir");
    btnImprimir->setObjectName("btnImprimir");
    auto* fechar = new QPushButton("&Fechar");

    TEmpresa empresas;
    // No rows are added when the list query fails, and then Imprimir stays disabled.
    if (empresas.ListarEmpresas())
        for (empresas.Primeiro(); !empresas.Fim(); empresas.Proximo()) {
            const int linha = grdEmpresas->AdicionarLinha(
                {FormatoRelatorio::Inscricao(empresas.TipoInscricao(), empresas.InscricaoFormatada()),
                 empresas.RazaoSocial().trimmed(),
                 QString::number(empresas.TipoInscricao()) + empresas.InscricaoFormatada().rightJustified(14, '0')});
            grdEmpresas->item(linha, 0)->setFlags(grdEmpresas->item(linha, 0)->flags() | Qt::ItemIsUserCheckable);
            // Only the first row starts ticked.
            grdEmpresas->item(linha, 0)->setCheckState(linha == 0 ? Qt::Checked : Qt::Unchecked);
        }
    btnImprimir->setEnabled(grdEmpresas->rowCount() > 0);

    connect(grdEmpresas, &TGradeOrdenavel::Ordenada, this, [this](int coluna) {
        // Sorting by name picks the name order, and any other column picks the inscription order.
        FOrdem = coluna == 1 ? TRelTrabalhadores::OrdemEmpresaNome() : TRelTrabalhadores::OrdemEmpresaInscricao();
        // The inscription sorts by type and number (the hidden column).
        if (coluna != 1) grdEmpresas->sortItems(2, Qt::AscendingOrder);
        // The "all" box is unticked. If this changes it, Marcar(false) leaves only the row now on
        // top ticked; if it was already unticked, the ticks stay as they were.
        chkTodas->setChecked(false);
    });
    connect(chkTodas, &QCheckBox::toggled, this, &TfrmSelecionarEmpresas::Marcar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        // The report dialog is modal and reads the order and the ticks as they are at the moment
        // of the click.
        TfrmRelTrabalhadores opcoes(FOrdem, Inscricoes(), this);
        opcoes.exec();
    });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(chkTodas);
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(fechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(grdEmpresas, 1);
    l->addLayout(botoes);
    resize(520, 360);
}

void TfrmSelecionarEmpresas::Marcar(bool todas) {
    // Ticking selects every row; unticking keeps only the first.
    for (int i = 0; i < grdEmpresas->rowCount(); ++i)
        if (QTableWidgetItem* it = grdEmpresas->item(i, 0))
            it->setCheckState(todas || i == 0 ? Qt::Checked : Qt::Unchecked);
}

QStringList TfrmSelecionarEmpresas::Inscricoes() const {
    // An empty list stands for every company.
    if (chkTodas->isChecked()) return {};
    QStringList r;
    for (int i = 0; i < grdEmpresas->rowCount(); ++i)
        if (QTableWidgetItem* it = grdEmpresas->item(i, 0); it && it->checkState() == Qt::Checked)
            r << TUtilitarios::SomenteDigitos(it->text());
    return r;
}

TfrmRelTrabalhadores::TfrmRelTrabalhadores(const QString& ordemEmpresa, const QStringList& inscricoes, QWidget* pai)
    : QDialog(pai), FOrdemEmpresa(ordemEmpresa), FInscricoes(inscricoes) {
    setObjectName("frmRelTrabalhadores");
    setWindowTitle(QString::fromUtf8("Relatório de Trabalhadores"));
    auto* grupo = new QGroupBox(" Ordenado por ");
    rbtPIS = new QRadioButton("PIS/PASEP");
    rbtNome = new QRadioButton("Nome do Trabalhador");
    rbtAdmissao = new QRadioButton(QString::fromUtf8("Data de Admissão"));
    rbtCategoria = new QRadioButton("Categoria");
    rbtPIS->setChecked(true);
    auto* lg = new QVBoxLayout(grupo);
    for (QRadioButton* r : {rbtPIS, rbtNome, rbtAdmissao, rbtCategoria}) lg->addWidget(r);
    btnImprimir = new QPushButton("&Imprimir");
    btnImprimir->setObjectName("btnImprimir");
    btnFechar = new QPushButton("&Fechar");
    btnFechar->setObjectName("btnFechar");
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImprimir, &QPushButton::clicked, this,
            [this] { VisualizarRelatorio(this, QStringLiteral("trabalhadores"), Argumentos()); });
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(btnImprimir);
    lb->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(grupo);
    l->addLayout(lb);
}

QStringList TfrmRelTrabalhadores::Argumentos() const {
    // PIS is used whenever none of the other three buttons is checked.
    const char* ordem = rbtNome->isChecked()       ? "nome"
                        : rbtAdmissao->isChecked() ? "admissao"
                        : rbtCategoria->isChecked() ? "categoria"
                                                    : "pis";
    // For example, ordering by name with companies sorted by inscription and two ticked companies
    // gives "--ordem nome --empresas-por inscricao --empresa A --empresa B".
    QStringList a{QStringLiteral("--ordem"), QString::fromLatin1(ordem), QStringLiteral("--empresas-por"),
                  FOrdemEmpresa == TRelTrabalhadores::OrdemEmpresaInscricao() ? QStringLiteral("inscricao")
                                                                              : QStringLiteral("nome")};
    for (const QString& i : FInscricoes) a << QStringLiteral("--empresa") << i;
    return a;
}
