/*
 * Builds a modal dialog that collects one competence (month and year) and its remuneration for the
 * complement kind it was opened with, and checks them through a TComplementoSaldo before closing.
 * Salvar is the only path to accept. It runs Validar, which fills a fresh TComplementoSaldo from
 * the fields, the stored key and the kind. Only when ValidarNovaCompetencia passes are month, year
 * and value copied into FMes, FAno and FRemuneracao for the caller to read. Failures go through
 * Falha, which adds the kind's prefix to the message code and moves focus to the field at fault.
 */
#include "registry/ui/uAdicionarCompetencia.h"

#include "registry/unTComplementoSaldo.h"
#include "store/unTErro.h"
#include "store/unTUtilitarios.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmAdicionarCompetencia::TfrmAdicionarCompetencia(const TChaveVinculo& chave, int complemento, QWidget* pai)
    : QDialog(pai), FChave(chave), FComplemento(complemento) {
    setObjectName("frmAdicionarCompetencia");
    setWindowTitle(QString::fromUtf8("Adicionar Competência"));
    setModal(true);

    cmbMes = new QComboBox;
    cmbMes->setObjectName("cmbMes");
    // The blank first item leaves the month unchosen, so an untouched combo reaches the checks as
    // an empty Mes.
    cmbMes->addItem(QString());
    // Months are two-digit and zero-padded: 3 gives "03", the "MM" part of Competencia().
    for (int m = 1; m <= 12; ++m) cmbMes->addItem(QStringLiteral("%1").arg(m, 2, 10, QChar('0')));
    cmbAno = new QComboBox;
    cmbAno->setObjectName("cmbAno");
    cmbAno->addItem(QString());
    // The years run from 1967 up to the current year at the moment the dialog is built; a blank
    // first item again means none chosen.
    for (int a = 1967; a <= QDate::currentDate().year(); ++a) cmbAno->addItem(QString::number(a));
    edtRemuneracao = new QLineEdit;
    edtRemuneracao->setObjectName("edtRemuneracao");
    edtRemuneracao->setMaxLength(17);
    edtRemuneracao->setAlignment(Qt::AlignRight);
    edtRemuneracao->setProperty("tipoCampo", "moeda");
    // Digits with full stops between thousands and at most two decimals.
    edtRemuneracao->setValidator(
        new QRegularExpressionValidator(QRegularExpression("^[0-9.]{0,14}(,[0-9]{0,2})?$"), edtRemuneracao));

    btnSalvar = new QPushButton(QString::fromUtf8("&Salvar"));
    btnSalvar->setObjectName("btnSalvar");
    btnSalvar->setDefault(true);
    btnCancelar = new QPushButton(QString::fromUtf8("&Cancelar"));
    btnCancelar->setObjectName("btnCancelar");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QString::fromUtf8("Mês:")), 0, 0);
    g->addWidget(cmbMes, 0, 1);
    g->addWidget(new QLabel(QString::fromUtf8("Ano:")), 0, 2);
    g->addWidget(cmbAno, 0, 3);
    g->addWidget(new QLabel(QString::fromUtf8("Remuneração:")), 1, 0);
    g->addWidget(edtRemuneracao, 1, 1, 1, 3);
    auto* lb = new QHBoxLayout;
    lb->addStretch();
    lb->addWidget(btnSalvar);
    lb->addWidget(btnCancelar);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addLayout(lb);

    connect(btnSalvar, &QPushButton::clicked, this, &TfrmAdicionarCompetencia::Salvar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    cmbMes->setFocus();
}

// Turns the typed format into a number. "1.234,56" loses its full stops to become "1234,56", the
// comma becomes a point, and "1234.56" parses to 1234.56. Blank, unparsable or non-positive text
// gives 0, so a missing value reaches the checks as 0.
double TfrmAdicionarCompetencia::LerValor(const QString& texto) {
    QString t = texto.trimmed();
    t.remove(QChar('.'));
    t.replace(QChar(','), QChar('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && v > 0 ? v : 0;
}

void TfrmAdicionarCompetencia::Falha(const QString& codigo, QWidget* campo) {
    // The prefix is 42 plus the kind, so kind 1 gives "43" and kind 3 gives "45", the same
    // prefixes the complement screen uses for its tabs. The code is cut or zero-padded to four
    // digits, so "0279" under kind 2 shows as "440279".
    Utilitarios()->MostrarMensagem(QString::number(42 + FComplemento) + codigo.right(4).rightJustified(4, '0'),
                                   mtAviso);
    if (campo) campo->setFocus();
}

bool TfrmAdicionarCompetencia::Validar() {
    TComplementoSaldo c;
    c.DefinirChave(FChave);
    c.Complemento = QString::number(FComplemento);
    c.Mes = cmbMes->currentText().trimmed();
    c.Ano = cmbAno->currentText().trimmed();
    c.Remuneracao = LerValor(edtRemuneracao->text());
    if (!c.ValidarNovaCompetencia()) {
        // The field at fault: the year alone, the remuneration, or the
        // competence as a whole (its month).
        const QString codigo = c.CodigoMensagem().right(4);
        QWidget* campo = cmbMes;
        if (codigo == QLatin1String("0279") || codigo == QLatin1String("0102")) campo = cmbAno;
        else if (codigo == QLatin1String("0274")) campo = edtRemuneracao;
        // An empty code from the checks falls back to "0144", so a failure always shows a message.
        Falha(c.CodigoMensagem().isEmpty() ? QStringLiteral("0144") : c.CodigoMensagem(), campo);
        return false;
    }
    // The fields are kept only after the checks pass, so a rejected attempt leaves the earlier
    // values unchanged.
    FMes = c.Mes;
    FAno = c.Ano;
    FRemuneracao = c.Remuneracao;
    return true;
}

void TfrmAdicionarCompetencia::Salvar() {
    // An exception from the checks is handled here and the dialog stays open, because accept runs
    // only after Validar returns true.
    try {
        if (Validar()) accept();
    } catch (const std::exception& e) {
        TratarExcecao(e);
    }
}
