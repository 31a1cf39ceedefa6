/*
 * Helpers the screens call from their own handlers: drop-down lists filled from a query through
 * DBUtils, one floating hint label kept in a guarded pointer, a digits-only key filter, focus
 * moving on when a field fills, and table column sizing. Both list fillers share one routine and
 * differ only in padding and leading items. AvancarCampo decides during the key press but defers
 * the focus move to the event loop, so the key reaches the current field before the synthetic Tab
 * leaves it.
 */
#include "store/ui/uUtilitariosJanela.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "store/unTDBUtils.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// Guarded pointer: it turns null once the label is deleted, which is how MostrarDica knows to
// build a new one after EsconderDica.
QPointer<QLabel> gDica;

void Preencher(QComboBox* combo, const QString& sql, bool vazioPrimeiro, bool todosPrimeiro, int largura) {
    if (!combo) return;
    auto ds = DBUtils()->AbrirConsulta(sql);
    // Items of the list named cmbCBO keep their blanks; every other list gets trimmed text.
    const bool semAparar = combo->objectName() == QLatin1String("cmbCBO");
    combo->clear();
    const bool comDado = ds->FieldCount() > 1;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QString texto = ds->Fields(0).AsString();
        if (!semAparar) texto = texto.trimmed();
        // rightJustified pads on the left and does not cut: with largura 3, "7" becomes "007" and
        // "1234" stays whole.
        if (largura > 0) texto = texto.rightJustified(largura, '0');
        if (comDado)
            combo->addItem(texto, ds->Fields(1).AsInteger());
        else
            combo->addItem(texto);
    }
    const int quantidade = ds->RecordCount();
    if (todosPrimeiro && quantidade > 1) combo->insertItem(0, QStringLiteral("Todos"));
    if (vazioPrimeiro && quantidade > 0) combo->insertItem(0, QString());
    // A single row is selected even behind an empty item: items "" and "X" give count 2 and index
    // 1. Otherwise the first item is selected, or -1 on an empty list.
    if (quantidade == 1)
        combo->setCurrentIndex(combo->count() - 1);
    else
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

void MoverFoco() {
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    // Focus moves through the widget's own handling of this synthetic Tab press.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(w, &tab);
}

} // namespace

void PreencherCombo(QComboBox* combo, const QString& sql, bool vazioPrimeiro, bool todosPrimeiro) {
    Preencher(combo, sql, vazioPrimeiro, todosPrimeiro, 0);
}

void PreencherComboZeros(QComboBox* combo, const QString& sql, int largura) {
    Preencher(combo, sql, false, false, largura);
}

void MostrarDica(const QString& texto, const QPoint& ponto) {
    if (!gDica) {
        gDica = new QLabel(nullptr, Qt::ToolTip);
        gDica->setObjectName(QStringLiteral("Dica"));
        gDica->setWordWrap(true);
        gDica->setMargin(2);
        gDica->setFrameStyle(QFrame::Box | QFrame::Plain);
        gDica->setStyleSheet(QStringLiteral("background-color: #ffffe1; color: black;"));
    }
    gDica->setText(texto);
    gDica->setMaximumWidth(100);
    gDica->adjustSize();
    gDica->move(ponto + QPoint(10, 10));
    gDica->show();
}

void EsconderDica() {
    if (!gDica) return;
    gDica->hide();
    // Deleting the label nulls gDica, so a later EsconderDica returns at once.
    delete gDica.data();
}

QChar FiltrarTecla(QChar tecla) {
    if ((tecla >= '0' && tecla <= '9') || tecla == QChar(8) || tecla == QChar(9)) return tecla;
    return QChar();
}

bool FiltrarTecla(QKeyEvent* evento) {
    if (!evento) return false;
    const QString t = evento->text();
    if (t.isEmpty()) return false; // navigation keys, shift, ...
    // Control characters other than backspace and tab, such as Enter and Escape, pass untouched.
    for (QChar c : t)
        if (c < QChar(' ') && c != QChar(8) && c != QChar(9)) return false; // control keys (enter, escape)
    for (QChar c : t)
        if (FiltrarTecla(c).isNull()) return true;
    return false;
}

void AvancarCampo(int tecla) {
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    bool avancar = false;
    const QString tipo = w->property("tipoCampo").toString();
    if (qobject_cast<QComboBox*>(w)) {
        avancar = true;
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Leading and trailing blanks do not count as typed: maxLength 10 with 9 characters gives
        // falta 1, so this key fills the field.
        const int falta = e->maxLength() - static_cast<int>(e->text().trimmed().size());
        if (tipo == QLatin1String("data") || tipo == QLatin1String("mascara"))
            avancar = falta == 1;
        else if (tipo == QLatin1String("moeda"))
            avancar = falta == 3;
        else
            avancar = falta == 1 && tecla != Qt::Key_Backspace && tecla != 8;
    } else if (tipo == QLatin1String("data")) {
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            // A date box whose text is one digit short of complete.
            const QString t = s->text();
            int digitos = 0;
            for (QChar c : t)
                if (c.isDigit()) ++digitos;
            // Seven digits is one short of the eight in a date written like AMOSTRA_DATA, so this
            // key completes it.
            avancar = digitos == 7;
        }
    }
    // A zero timer runs after the current key has been handled, and only then does the Tab move
    // on.
    if (avancar) QTimer::singleShot(0, qApp, MoverFoco);
}

void LarguraColuna(QTableView* grade, int coluna, const QString& amostra) {
    QHeaderView* cabecalho = grade->horizontalHeader();
    const QString titulo = grade->model() ? grade->model()->headerData(coluna, Qt::Horizontal).toString() : QString();
    // Cell margins, and the header's room for the sort arrow.
    const int celula = grade->fontMetrics().horizontalAdvance(amostra) + 16;
    const int topo = cabecalho->fontMetrics().horizontalAdvance(titulo) + 28;
    cabecalho->setSectionResizeMode(coluna, QHeaderView::Interactive);
    // The section takes the wider need: sample 80 px and title 60 px give max(96, 88) = 96.
    // Interactive mode still lets the user drag it.
    cabecalho->resizeSection(coluna, std::max(celula, topo));
}

void ColunaElastica(QTableView* grade, int elastica) {
    QHeaderView* cabecalho = grade->horizontalHeader();
    // Turned off so that only the chosen column absorbs spare width; with -1 no column stretches.
    cabecalho->setStretchLastSection(false);
    if (elastica >= 0) cabecalho->setSectionResizeMode(elastica, QHeaderView::Stretch);
}
