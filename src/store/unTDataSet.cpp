/*
 * Holds query rows in memory as a column-name list and rows of QVariant, with a cursor (FAtual)
 * and an end flag (FEof) that every navigation method sets together. TCampo stores only the
 * dataset pointer and a column index and reads through TDataSet::Valor, so a field taken before
 * Next reports the new current row afterwards, and is usable only while the dataset lives. The As*
 * readers turn NULL into 0, empty text or the empty date, and accept text, doubles or dates as the
 * engine gave them.
 */
#include "store/unTDataSet.h"

#include <stdexcept>

TDataSet::TDataSet(QStringList colunas) : FColunas(std::move(colunas)) {}

void TDataSet::AdicionarColuna(const QString& nome) {
    QString n = nome;
    // Repeated names get a suffix, so every column can still be read by name.
    int k = 1;
    while (FColunas.contains(n, Qt::CaseInsensitive)) n = nome + "_" + QString::number(k++);
    // Example: adding "VALOR" three times gives "VALOR", "VALOR_1" and "VALOR_2", since k keeps
    // counting until a free name turns up.
    FColunas.append(n);
}

void TDataSet::AdicionarLinha(QVector<QVariant> valores) {
    // Short rows are padded with invalid QVariants, which read as NULL, and long ones are cut, so
    // any column index below FieldCount is present in every row.
    valores.resize(FColunas.size());
    FLinhas.append(std::move(valores));
    // Only the first row positions the cursor; later rows leave the current row and Eof as they
    // were.
    if (FLinhas.size() == 1) {
        FAtual = 0;
        FEof = false;
    }
}

void TDataSet::First() {
    FAtual = 0;
    // On an empty set Eof is true at once, so a for (First(); !Eof(); Next()) loop runs zero
    // times.
    FEof = FLinhas.isEmpty();
}

void TDataSet::Next() {
    // Past the last row the dataset stays on its last row and reports Eof.
    if (FAtual + 1 < FLinhas.size())
        ++FAtual;
    else
        FEof = true;
}

void TDataSet::Last() {
    FAtual = FLinhas.isEmpty() ? 0 : static_cast<int>(FLinhas.size()) - 1;
    FEof = FLinhas.isEmpty();
}

void TDataSet::MoverPara(int linha) {
    // An index out of range is ignored and leaves both the cursor and Eof unchanged.
    if (linha >= 0 && linha < FLinhas.size()) {
        FAtual = linha;
        FEof = false;
    }
}

bool TDataSet::Locate(const QString& coluna, const QString& valor) {
    int c = IndiceColuna(coluna);
    // An unknown column raises; false is kept for "no row matched".
    if (c < 0) throw std::runtime_error(("Campo não encontrado: " + coluna).toStdString());
    for (int i = 0; i < FLinhas.size(); ++i) {
        // The match is exact and case-sensitive on QVariant::toString, so a double matches its
        // dot-decimal text, not the comma form that AsString gives.
        if (FLinhas.at(i).at(c).toString() == valor) {
            FAtual = i;
            FEof = false;
            return true;
        }
    }
    // A miss leaves the cursor as Next past the end does: on the last row with Eof set.
    FAtual = FLinhas.isEmpty() ? 0 : static_cast<int>(FLinhas.size()) - 1;
    FEof = true;
    return false;
}

void TDataSet::Clear() {
    FLinhas.clear();
    FAtual = 0;
    // Columns are kept; only the rows go.
    FEof = true;
}

int TDataSet::IndiceColuna(const QString& nome) const {
    // Names are nearly always asked as the engine wrote them: an exact match
    // first, then one ignoring case.
    for (int i = 0; i < FColunas.size(); ++i)
        if (FColunas.at(i) == nome) return i;
    for (int i = 0; i < FColunas.size(); ++i)
        if (FColunas.at(i).compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

TCampo TDataSet::FieldByName(const QString& nome) const {
    int c = IndiceColuna(nome);
    if (c < 0) throw std::runtime_error(("Campo não encontrado: " + nome).toStdString());
    return TCampo(this, c);
}

QVariant TDataSet::Valor(int coluna) const {
    // An empty set gives an invalid QVariant, which the TCampo readers turn into their NULL
    // defaults.
    if (FLinhas.isEmpty()) return QVariant();
    return FLinhas.at(FAtual).at(coluna);
}

const QString& TCampo::Nome() const { return FDataSet->Colunas().at(FColuna); }

QVariant TCampo::Valor() const { return FDataSet->Valor(FColuna); }

bool TCampo::IsNull() const { return Valor().isNull(); }

QString TCampo::AsString() const {
    QVariant v = Valor();
    if (v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString("dd/MM/yyyy");
    case QMetaType::QDateTime: return v.toDateTime().toString("dd/MM/yyyy hh:mm:ss");
    case QMetaType::Double: {
        QString s = QString::number(v.toDouble(), 'g', 15);
        // Example: 1234.5 gives "1234,5"; with 15 significant digits, 0.1 + 0.2 gives "0,3".
        return s.replace('.', ',');
    }
    default: return v.toString();
    }
}

// The 64-bit value is narrowed to int.
int TCampo::AsInteger() const { return static_cast<int>(AsInt64()); }

qint64 TCampo::AsInt64() const {
    QVariant v = Valor();
    if (v.isNull()) return 0;
    // Doubles are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (v.typeId() == QMetaType::Double) return static_cast<qint64>(v.toDouble());
    // Text that is not a whole number, such as "12,5", gives 0.
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}

double TCampo::AsFloat() const {
    QVariant v = Valor();
    if (v.isNull()) return 0.0;
    // A comma decimal is accepted: " 12,5 " gives 12.5.
    if (v.typeId() == QMetaType::QString) return v.toString().trimmed().replace(',', '.').toDouble();
    return v.toDouble();
}

TDateTime TCampo::AsDateTime() const {
    QVariant v = Valor();
    if (v.isNull()) return DataVazia;
    if (v.typeId() == QMetaType::QDate) return QDateParaData(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return QDateTimeParaData(v.toDateTime());
    // A double is taken as already being a day count.
    if (v.typeId() == QMetaType::Double) return v.toDouble();
    // Any other type, text included, gives the empty date.
    return DataVazia;
}

QDate TCampo::AsDate() const {
    QVariant v = Valor();
    if (v.isNull()) return QDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    // Text converts only in ISO date form; anything else gives an invalid QDate.
    return v.toDate();
}
