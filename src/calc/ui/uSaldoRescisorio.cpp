/*
 * Builds the termination-balance dialog for one bond. Each of its fund accounts becomes a grid row
 * showing whether it is matched ("SIM" or "NÃO"), the worker code padded to 11 digits, the
 * formatted value, and a hidden plain-number copy of that value. SelecaoMudou stops any matched
 * row from being selected. Selecionar adds every matched row and every selected row in cents, and
 * accepts the dialog only when that total is not zero.
 */
#include "calc/ui/uSaldoRescisorio.h"

#include "calc/unTContaSaldoTrabalhador.h"
#include "store/unTCentavos.h"
#include "store/ui/uCampos.h"
#include "store/unTUtilitarios.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString PREFIXO = QStringLiteral("40");
const int COL_BATIDA = 0, COL_VALOR_NUM = 3;
} // namespace

TfrmSaldoRecisorio::TfrmSaldoRecisorio(const TChaveVinculo& chave, QWidget* pai) : QDialog(pai) {
    setObjectName("frmSaldoRecisorio");
    setWindowTitle(QString::fromUtf8("Saldo Base para Fins Rescisórios"));
    grdContas = new TGradeOrdenavel(
        {"Batida", QString::fromUtf8("Código do Trabalhador na Novra"), "Valor", QString()});
    grdContas->setObjectName("grdContas");
    grdContas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdContas->setColumnHidden(COL_VALOR_NUM, true);
    btnSelecionar = new QPushButton(QString::fromUtf8("&Selecionar"));
    btnSelecionar->setObjectName("btnSelecionar");
    btnCancelar = new QPushButton(QString::fromUtf8("&Cancelar"));
    btnCancelar->setObjectName("btnCancelar");
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(btnSelecionar);
    lb->addWidget(btnCancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(grdContas, 1);
    l->addLayout(lb);
    resize(460, 260);

    if (TDataSetPtr ds = TContaSaldoTrabalhador::CarregarContas(chave)) {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const double valor = ds->FieldByName("VR_SALDO_RESCISORIO").AsFloat();
            grdContas->AdicionarLinha(
                {ds->FieldByName("NU_SITUACAO_PIS").AsInteger() == 1 ? QStringLiteral("SIM")
                                                                      : QString::fromUtf8("NÃO"),
                 QString::number(ds->FieldByName("NU_EMPREGADO_NOVRA").AsInt64()).rightJustified(11, '0'),
                 TUtilitarios::FormatarValor(valor), TUtilitarios::ValorComPonto(valor)});
        }
    }
    // The grid starts with nothing selected, so only matched accounts count until the user picks
    // rows.
    grdContas->clearSelection();
    connect(grdContas->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelecaoMudou(); });
    connect(btnSelecionar, &QPushButton::clicked, this, &TfrmSaldoRecisorio::Selecionar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int TfrmSaldoRecisorio::QuantidadeContas() const { return grdContas->rowCount(); }

void TfrmSaldoRecisorio::SelecaoMudou() {
    // clearSelection below emits selectionChanged again; without this flag the check would run
    // again inside itself.
    if (FAjustando) return;
    // A matched account always counts: it cannot be chosen.
    for (const QModelIndex& i : grdContas->selectionModel()->selectedRows())
        if (grdContas->Texto(i.row(), COL_BATIDA) == QLatin1String("SIM")) {
            // The whole selection is cleared, not just the matched row, and then the warning is
            // shown.
            FAjustando = true;
            grdContas->clearSelection();
            FAjustando = false;
            Utilitarios()->MostrarMensagem(PREFIXO + "0287", mtAviso);
            return;
        }
}

void TfrmSaldoRecisorio::Selecionar() {
    const QModelIndexList escolhidas = grdContas->selectionModel()->selectedRows();
    if (escolhidas.isEmpty()) {
        Utilitarios()->MostrarMensagem(PREFIXO + "0290", mtAviso);
        return;
    }
    // Adding in cents avoids double rounding drift: 0.10 + 0.20 is added as 10 + 20 = 30 cents and
    // comes back as 0.30.
    qint64 soma = 0; // cents
    for (int r = 0; r < grdContas->rowCount(); ++r) {
        const bool batida = grdContas->Texto(r, COL_BATIDA) == QLatin1String("SIM");
        if (batida || grdContas->selectionModel()->isRowSelected(r, QModelIndex()))
            soma += Dinheiro::ParaCentavos(grdContas->Texto(r, COL_VALOR_NUM).toDouble());
    }
    FSaldo = Dinheiro::ParaReais(soma);
    // A zero total leaves the dialog open and unaccepted, and FSaldo keeps that zero.
    if (FSaldo != 0) accept();
}
