#pragma once
// Date values as the whole program holds them: days since 30/12/1899 as a double
// (the fraction is the time of day). Two special values stand for an absent date
// and for a text that is not a date.
#include <QDate>
#include <QDateTime>

using TDateTime = double;

inline constexpr TDateTime DataVazia = -700000.0;
inline constexpr TDateTime DataInvalida = -600000.0;

inline QDate DataBase() { return QDate(1899, 12, 30); }

inline bool EhDataVazia(TDateTime d) { return d == DataVazia; }

// Whole days of a date value (the time of day cut off toward minus infinity).
inline qint64 DiasDaData(TDateTime d) { return static_cast<qint64>(d < 0 ? d - 0.9999999999 : d); }

inline TDateTime QDateParaData(const QDate& d) {
    return d.isValid() ? static_cast<TDateTime>(DataBase().daysTo(d)) : DataVazia;
}

inline QDate DataParaQDate(TDateTime d) {
    if (d == DataVazia || d == DataInvalida) return QDate();
    return DataBase().addDays(static_cast<qint64>(d));
}

inline TDateTime QDateTimeParaData(const QDateTime& dt) {
    if (!dt.isValid()) return DataVazia;
    return QDateParaData(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

inline QDateTime DataParaQDateTime(TDateTime d) {
    if (d == DataVazia || d == DataInvalida) return QDateTime();
    double dias = static_cast<double>(static_cast<qint64>(d));
    double frac = d - dias;
    if (frac < 0) frac = -frac;
    return QDateTime(DataBase().addDays(static_cast<qint64>(dias)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(frac * 86400000.0 + 0.5) % 86400000));
}
