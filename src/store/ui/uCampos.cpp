#include "store/ui/uCampos.h"

#include "store/unTUtilitarios.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QRegularExpressionValidator>

// ----------------------------------------------------------- masked box

TCaixaMascara::TCaixaMascara(TTipo tipo, QWidget* pai) : QLineEdit(pai) {
    setProperty("tipoCampo", QStringLiteral("mascara"));
    DefinirTipo(tipo);
    connect(this, &QLineEdit::editingFinished, this, &TCaixaMascara::Completar);
}

int TCaixaMascara::Largura(TTipo tipo) {
    switch (tipo) {
    case tmCNPJ: return 14;
    case tmCEI: return 12;
    case tmPIS: return 11;
    case tmCEP: return 8;
    case tmDDD: return 4;
    case tmTelefone: return 8;
    default: return 0;
    }
}

void TCaixaMascara::DefinirTipo(TTipo tipo) {
    if (tipo == FTipo) return;
    FTipo = tipo;
    // Every digit of a mask may be left out: the number is completed with
    // zeros on the left when the box is left.
    QString mascara;
    switch (tipo) {
    case tmCNPJ: mascara = QStringLiteral("00.000.000/0000-00; "); break;
    case tmCEI: mascara = QStringLiteral("000000000000; "); break;
    case tmPIS: mascara = QStringLiteral("000.00000.00-0; "); break;
    case tmCEP: mascara = QStringLiteral("00000-000; "); break;
    default: break;
    }
    setInputMask(mascara);
    // The whole number shows.
    const int largura = Largura(tipo);
    const QString amostra = !mascara.isEmpty() ? mascara.section(QLatin1Char(';'), 0, 0)
                                               : QString(largura > 0 ? largura : 0, QLatin1Char('0'));
    setMinimumWidth(amostra.isEmpty() ? 0 : fontMetrics().horizontalAdvance(amostra + QStringLiteral("0")) + 12);
    if (mascara.isEmpty()) {
        if (tipo == tmNenhum) {
            setValidator(nullptr);
            setMaxLength(32767);
        } else {
            setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
            setMaxLength(tipo == tmTelefone ? 8 : (Largura(tipo) > 0 ? Largura(tipo) : 32767));
        }
    }
    clear();
}

void TCaixaMascara::DefinirTipoInscricao(int tipoInscricao) {
    DefinirTipo(tipoInscricao == 1 ? tmCNPJ : tipoInscricao == 2 ? tmCEI : tmNenhum);
}

QString TCaixaMascara::Digitos() const { return TUtilitarios::SomenteDigitos(text()); }

void TCaixaMascara::DefinirDigitos(const QString& digitos) {
    const QString d = TUtilitarios::SomenteDigitos(digitos);
    if (d.toLongLong() <= 0) {
        clear();
        return;
    }
    const int largura = Largura(FTipo);
    setText(largura > 0 && FTipo != tmTelefone ? d.right(largura).rightJustified(largura, QLatin1Char('0')) : d);
}

void TCaixaMascara::Completar() {
    const int largura = Largura(FTipo);
    if (largura <= 0 || FTipo == tmTelefone) return;
    const QString d = Digitos();
    if (d.toLongLong() > 0 && d.size() < largura) setText(d.rightJustified(largura, QLatin1Char('0')));
}

// ------------------------------------------------------------- date box

TCaixaData::TCaixaData(QWidget* pai) : QDateEdit(pai) {
    setProperty("tipoCampo", QStringLiteral("data"));
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // The lowest date stands for "no date" and shows blank.
    setMinimumDate(QDate(1752, 9, 14));
    setSpecialValueText(QStringLiteral(" "));
    Limpar();
    // The whole date shows, with the calendar button beside it.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 36);
}

TDateTime TCaixaData::Data() const { return Vazia() ? DataVazia : QDateParaData(date()); }

void TCaixaData::DefinirData(TDateTime data) {
    const QDate d = DataParaQDate(data);
    if (!d.isValid() || d <= minimumDate()) Limpar();
    else setDate(d);
}

void TCaixaData::keyPressEvent(QKeyEvent* e) {
    QLineEdit* texto = lineEdit();
    const bool tudo = texto->hasSelectedText() && texto->selectedText() == texto->text();
    if ((e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) && (tudo || Vazia())) {
        Limpar();
        FDigitados = -1;
        return;
    }
    // Digits typed into an empty box, or over its whole text, write a new
    // date from its first section: the day, then the month, then the year.
    // The box holds a leap year meanwhile, so 29/02 survives until the year
    // is typed.
    const bool digito = !e->text().isEmpty() && e->text().at(0).isDigit();
    if (digito && (Vazia() || tudo) && !isReadOnly()) {
        {
            const QSignalBlocker bloqueio(this);
            setDate(QDate(2000, 1, 1));
        }
        setCurrentSection(DaySection);
        setSelectedSection(DaySection);
        FDigitados = 0;
    }
    QDateEdit::keyPressEvent(e);
    if (digito && FDigitados >= 0) ++FDigitados;
}

void TCaixaData::focusOutEvent(QFocusEvent* e) {
    // A new date left before its year was typed is no date at all.
    if (FDigitados >= 0 && FDigitados < 8) Limpar();
    FDigitados = -1;
    QDateEdit::focusOutEvent(e);
}

// ---------------------------------------------------------- sorted grid

TGradeOrdenavel::TGradeOrdenavel(const QStringList& titulos, QWidget* pai) : QTableWidget(pai) {
    setColumnCount(static_cast<int>(titulos.size()));
    setHorizontalHeaderLabels(titulos);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        sortItems(coluna, Qt::AscendingOrder);
        emit Ordenada(coluna);
    });
}

int TGradeOrdenavel::AdicionarLinha(const QStringList& textos) {
    const int linha = rowCount();
    insertRow(linha);
    for (int c = 0; c < textos.size() && c < columnCount(); ++c) setItem(linha, c, new QTableWidgetItem(textos[c]));
    return linha;
}

QString TGradeOrdenavel::Texto(int linha, int coluna) const {
    const QTableWidgetItem* i = item(linha, coluna);
    return i ? i->text() : QString();
}
