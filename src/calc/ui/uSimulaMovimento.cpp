#include "calc/ui/uSimulaMovimento.h"

#include "calc/ui/uDetalhesRecolEmp.h"
#include "calc/unDatasProcesso.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

QString Inscricao(int tipo, qint64 numero) {
    return tipo == 1 ? TUtilitarios::FormatarCNPJ(QString::number(numero).rightJustified(14, '0'))
                     : TUtilitarios::FormatarDoze(numero);
}

// A cell that sorts by a hidden key (amounts and dates by value, not by text).
class TCelula : public QTableWidgetItem {
public:
    TCelula(const QString& texto, const QVariant& chave) : QTableWidgetItem(texto) { setData(Qt::UserRole, chave); }
    bool operator<(const QTableWidgetItem& outro) const override {
        const QVariant a = data(Qt::UserRole), b = outro.data(Qt::UserRole);
        if (a.typeId() == QMetaType::Double) return a.toDouble() < b.toDouble();
        return a.toString() < b.toString();
    }
};

QTableWidget* Grade(const QString& nome, const QStringList& colunas) {
    auto* g = new QTableWidget(0, colunas.size());
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(colunas);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

TfrmSimulaMovimento::TfrmSimulaMovimento(const TSimulacao& simulacao, QWidget* pai)
    : QDialog(pai), FTodos(simulacao.Trabalhadores()) {
    setObjectName("frmSimulaMovimento");
    setWindowTitle(T("Simulação de Cálculo TOLV"));
    resize(620, 420);

    pgcSimulacao = new QTabWidget;
    pgcSimulacao->setObjectName("pgcSimulacao");
    grdEmpresa = Grade("grdEmpresa", {T("Inscrição"), T("Razão Social"), T("Data Prevista Pgto"),
                                      T("Valor a Recolher"), T("Tipo")});
    grdEmpresa->setColumnHidden(4, true);
    const QString data = DataPagamento > 0 ? DataParaQDate(DataPagamento).toString("dd/MM/yyyy") : QString();
    for (const TEmpresaSimulada& e : simulacao.Empresas()) {
        const int r = grdEmpresa->rowCount();
        grdEmpresa->insertRow(r);
        auto* insc = new QTableWidgetItem(Inscricao(e.tipoInscricao, e.inscricao));
        insc->setData(Qt::UserRole, e.inscricao);
        grdEmpresa->setItem(r, 0, insc);
        grdEmpresa->setItem(r, 1, new QTableWidgetItem(e.razaoSocial.toUpper()));
        grdEmpresa->setItem(r, 2, new QTableWidgetItem(data));
        auto* valor = new QTableWidgetItem(TUtilitarios::FormatarValor(e.subtotal));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdEmpresa->setItem(r, 3, valor);
        grdEmpresa->setItem(r, 4, new QTableWidgetItem(QString::number(e.tipoInscricao)));
    }
    if (grdEmpresa->rowCount() > 0) grdEmpresa->selectRow(0);
    auto* pagEmpresa = new QWidget;
    pagEmpresa->setObjectName("tshEmpresa");
    (new QVBoxLayout(pagEmpresa))->addWidget(grdEmpresa);

    auto* pagTrab = new QWidget;
    pagTrab->setObjectName("tshTrabalhador");
    auto* grupo = new QGroupBox(T(" Empresa "));
    edtInscricao = new QLineEdit;
    edtInscricao->setObjectName("edtInscricao");
    edtRazaoSocial = new QLineEdit;
    edtRazaoSocial->setObjectName("edtRazaoSocial");
    for (QLineEdit* e : {edtInscricao, edtRazaoSocial}) e->setReadOnly(true);
    auto* gg = new QGridLayout(grupo);
    gg->addWidget(new QLabel(T("Inscrição")), 0, 0);
    gg->addWidget(new QLabel(T("Razão Social")), 0, 1);
    gg->addWidget(edtInscricao, 1, 0);
    gg->addWidget(edtRazaoSocial, 1, 1);
    grdTrabalhador = Grade("grdTrabalhador", {T("PIS/PASEP"), T("Nome"), T("Admissão"), T("Valor")});
    grdTrabalhador->setSortingEnabled(true);
    auto* lt = new QVBoxLayout(pagTrab);
    lt->addWidget(grupo);
    lt->addWidget(grdTrabalhador, 1);

    pgcSimulacao->addTab(pagEmpresa, T("Empresa"));
    pgcSimulacao->addTab(pagTrab, T("Trabalhador"));

    btnDetalhes = new QPushButton(T("&Detalhes"));
    btnDetalhes->setObjectName("btnDetalhes");
    btnFechar = new QPushButton(T("&Fechar"));
    btnFechar->setObjectName("btnFechar");
    btnDetalhes->setVisible(false);
    connect(btnDetalhes, &QPushButton::clicked, this, [this] { btnDetalhesClick(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(grdEmpresa, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
        pgcSimulacao->setCurrentIndex(1);
    });
    connect(grdTrabalhador, &QTableWidget::cellDoubleClicked, this, [this](int, int) { btnDetalhesClick(); });
    connect(pgcSimulacao, &QTabWidget::currentChanged, this, [this](int p) { PaginaMudou(p); });
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(btnDetalhes);
    lb->addWidget(btnFechar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(pgcSimulacao, 1);
    l->addLayout(lb);
    grdEmpresa->setFocus();
}

void TfrmSimulaMovimento::PaginaMudou(int pagina) {
    if (FTrocando) return;
    if (pagina == 1) {
        if (grdEmpresa->rowCount() == 0) {
            FTrocando = true;
            pgcSimulacao->setCurrentIndex(0);
            FTrocando = false;
            return;
        }
        MostrarTrabalhadores();
    }
    btnDetalhes->setVisible(pagina == 1);
}

void TfrmSimulaMovimento::MostrarTrabalhadores() {
    int linha = grdEmpresa->currentRow();
    if (linha < 0) linha = 0;
    if (linha >= grdEmpresa->rowCount()) return;
    const qint64 inscricao = grdEmpresa->item(linha, 0)->data(Qt::UserRole).toLongLong();
    const int tipo = grdEmpresa->item(linha, 4)->text().toInt();
    edtInscricao->setText(grdEmpresa->item(linha, 0)->text());
    edtRazaoSocial->setText(grdEmpresa->item(linha, 1)->text());
    FFiltrados.clear();
    for (const auto& t : FTodos)
        if (t.Tipo_Inscricao == tipo && t.Nu_Inscricao == inscricao) FFiltrados.push_back(t);
    grdTrabalhador->setSortingEnabled(false);
    grdTrabalhador->setRowCount(0);
    for (size_t i = 0; i < FFiltrados.size(); ++i) {
        const TTrabalhadorSimulado& t = FFiltrados[i];
        const int r = grdTrabalhador->rowCount();
        grdTrabalhador->insertRow(r);
        auto* pis = new TCelula(TUtilitarios::FormatarPIS(t.Nu_pis), t.Nu_pis);
        pis->setData(Qt::UserRole + 1, static_cast<int>(i));
        grdTrabalhador->setItem(r, 0, pis);
        grdTrabalhador->setItem(r, 1, new TCelula(t.NomeTrabalhador.toUpper(), t.NomeTrabalhador.toUpper()));
        grdTrabalhador->setItem(r, 2, new TCelula(DataParaQDate(t.Dt_admissao).toString("dd/MM/yyyy"),
                                                  DataParaQDate(t.Dt_admissao).toString("yyyyMMdd")));
        auto* valor = new TCelula(TUtilitarios::FormatarValor(t.Val_Tot_Rec), t.Val_Tot_Rec);
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdTrabalhador->setItem(r, 3, valor);
    }
    grdTrabalhador->setSortingEnabled(true);
    if (grdTrabalhador->rowCount() > 0) grdTrabalhador->selectRow(0);
    grdTrabalhador->setFocus();
}

std::vector<TTrabalhadorSimulado> TfrmSimulaMovimento::LinhasNaOrdem() const {
    std::vector<TTrabalhadorSimulado> r;
    for (int i = 0; i < grdTrabalhador->rowCount(); ++i) {
        const int k = grdTrabalhador->item(i, 0)->data(Qt::UserRole + 1).toInt();
        r.push_back(FFiltrados.at(static_cast<size_t>(k)));
    }
    return r;
}

void TfrmSimulaMovimento::btnDetalhesClick() {
    const int linha = grdTrabalhador->currentRow();
    if (linha < 0) return;
    TfrmDetalhesRecolEmp d(LinhasNaOrdem(), linha, this);
    if (!d.Mostrar()) return;
    d.exec();
}

bool SimularMovimento(QWidget* pai, const TEscopoMovimento& escopo) {
    TSimulacao simulacao;
    const bool ok = simulacao.Simular(escopo);
    const bool cursor = QApplication::overrideCursor() != nullptr;
    if (cursor) QApplication::restoreOverrideCursor();
    bool mostrada = false;
    if (!ok) {
        const QString c = simulacao.CodigoMensagem();
        Utilitarios()->MostrarMensagem(c, c == "FE0368" || c == "FE0372" ? mtErro : mtInformacao);
    } else {
        TfrmSimulaMovimento janela(simulacao, pai);
        janela.exec();
        mostrada = true;
    }
    if (cursor) QApplication::setOverrideCursor(Qt::WaitCursor);
    return mostrada;
}
