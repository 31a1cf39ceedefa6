/*
 * Dumps a table's rows as one-line INSERT statements and checks such lines back. Linhas reads the
 * column list from the system tables, selects every row ordered by all columns and turns each
 * value into a literal. Doubles are first resolved together by LiteraisDouble, which round-trips
 * candidate texts through the engine so that each literal reads back into the same bits. Analisar
 * parses a line with TLeitor, accepting only INSERT INTO the given table with distinct columns and
 * as many NULL, numeric or text literals as columns. Colunas, Linhas and Literal query the
 * database through DBUtils.
 */
#include "store/unTLinhaInsercao.h"

#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// A run of text without line breaks as a literal. The literal builder writes
// every text that is not blank; a blank run (spaces only, hence no quote) is
// written as it is, so that a stored blank is not turned into NULL.
QString LiteralTrecho(const QString& trecho) {
    if (TUtilitarios::EmBranco(trecho)) return "'" + trecho + "'";
    return TUtilitarios::SqlTexto(trecho);
}

// A text as a literal on one line: line breaks inside it are written as
// ASCII_CHAR(13) / ASCII_CHAR(10) joined by "||".
QString LiteralTexto(const QString& texto) {
    QString t = texto;
    // NUL characters are dropped before the text is split.
    t.remove(QChar(0)); // as the literal builder does
    if (!t.contains('\r') && !t.contains('\n')) return LiteralTrecho(t);
    QStringList partes;
    QString trecho;
    for (QChar c : t) {
        if (c == '\r' || c == '\n') {
            if (!trecho.isEmpty()) partes << LiteralTrecho(trecho);
            trecho.clear();
            // Each break character becomes its own part, so "a\r\nb" gives the literal of "a",
            // ASCII_CHAR(13), ASCII_CHAR(10) and the literal of "b"; breaks side by side add no
            // empty literal between them.
            partes << QStringLiteral("ASCII_CHAR(%1)").arg(c.unicode());
        } else {
            trecho += c;
        }
    }
    if (!trecho.isEmpty()) partes << LiteralTrecho(trecho);
    // A text made only of breaks yields only ASCII_CHAR parts.
    return partes.join(QStringLiteral(" || "));
}

// The engine does not always read a decimal or approximate literal into the
// nearest double, so the literal of each stored double is chosen by asking the
// engine: the first candidate it reads back into the very same double wins
// (the literal builder's own text first, as the program wrote most amounts).
QList<QString> CandidatosDouble(double v) {
    // Order matters: LiteraisDouble tries index k for every pending value before k + 1, so an
    // earlier candidate that reads back exactly is never replaced. The nextafter entries are the
    // neighbouring doubles written with 17 significant digits.
    return {TUtilitarios::SqlValor(v),
            QString::number(v, 'e', 16),
            QString::number(v, 'g', 15),
            QString::number(std::nextafter(v, HUGE_VAL), 'e', 16),
            QString::number(std::nextafter(v, -HUGE_VAL), 'e', 16),
            QString::number(v, 'e', 17),
            QString::number(v, 'e', 18)};
}

QHash<quint64, QString> LiteraisDouble(const QList<double>& valores) {
    QHash<quint64, QString> r;
    // Keys are the raw bits, so a match means the identical double, not one that merely compares
    // equal.
    auto bits = [](double d) {
        quint64 b;
        std::memcpy(&b, &d, sizeof b);
        return b;
    };
    QList<double> pendentes;
    for (double v : valores) {
        // Zero and non-finite values get no engine check and no entry.
        if (v == 0.0 || !std::isfinite(v)) continue;
        pendentes << v;
    }
    // The candidate count does not depend on the value, so any sample gives it.
    const int nCandidatos = static_cast<int>(CandidatosDouble(1.0).size());
    for (int k = 0; k < nCandidatos && !pendentes.isEmpty(); ++k) {
        QList<double> restantes;
        // Each round sends at most 200 expressions per SELECT. Example: 450 pending values cost
        // queries of 200, 200 and 50 in that round.
        for (int ini = 0; ini < pendentes.size(); ini += 200) {
            const int fim = std::min<int>(ini + 200, static_cast<int>(pendentes.size()));
            QStringList exprs;
            QStringList literais;
            for (int i = ini; i < fim; ++i) {
                const QString l = CandidatosDouble(pendentes.at(i)).at(k);
                literais << l;
                exprs << "CAST(" + l + " AS DOUBLE PRECISION)";
            }
            // RDB$DATABASE has one row, so the result has one row and one column per literal.
            auto ds = DBUtils()->AbrirConsulta("SELECT " + exprs.join(", ") + " FROM RDB$DATABASE");
            ds->First();
            for (int i = ini; i < fim; ++i) {
                // Column i - ini holds the cast of pending value i.
                const double lido = ds->Valor(i - ini).toDouble();
                if (bits(lido) == bits(pendentes.at(i))) r.insert(bits(pendentes.at(i)), literais.at(i - ini));
                else restantes << pendentes.at(i);
            }
        }
        // Only values whose candidate read back differently go on to the next candidate.
        pendentes = restantes;
    }
    // Whatever the engine reads back differently keeps the closest text.
    for (double v : pendentes) r.insert(bits(v), QString::number(v, 'e', 16));
    return r;
}

// ------------------------------------------------------------------ parser

struct TLeitor {
    // A reference to the text, so the reader must not outlive the string it scans.
    const QString& s;
    int i = 0;
    explicit TLeitor(const QString& texto) : s(texto) {}

    // Only spaces and tabs count as blanks; a line break stops any rule that expects a symbol.
    void Brancos() {
        while (i < s.size() && (s.at(i) == ' ' || s.at(i) == '\t')) ++i;
    }
    bool Fim() {
        Brancos();
        return i >= s.size();
    }
    bool Simbolo(QChar c) {
        Brancos();
        if (i < s.size() && s.at(i) == c) {
            ++i;
            return true;
        }
        return false;
    }
    // For the two-character "||" that joins text parts.
    bool Simbolo2(const char* dois) {
        Brancos();
        if (i + 1 < s.size() && s.at(i) == QLatin1Char(dois[0]) && s.at(i + 1) == QLatin1Char(dois[1])) {
            i += 2;
            return true;
        }
        return false;
    }
    // A plain identifier: a letter, then letters, digits, "_" or "$".
    QString Identificador() {
        Brancos();
        const int ini = i;
        // Only ASCII letters start an identifier, so a quoted name yields empty text; blanks
        // before it are consumed even when nothing matches.
        if (i < s.size() && s.at(i).isLetter() && s.at(i).unicode() < 128) {
            ++i;
            while (i < s.size() && s.at(i).unicode() < 128 &&
                   (s.at(i).isLetterOrNumber() || s.at(i) == '_' || s.at(i) == '$'))
                ++i;
        }
        return s.mid(ini, i - ini);
    }
    bool Palavra(const char* palavra) {
        // Identificador consumed blanks and letters, so the position is restored on a miss; the
        // whole word must match, so "INSERTX" is not INSERT.
        const int salvo = i;
        if (Identificador().compare(QLatin1String(palavra), Qt::CaseInsensitive) == 0) return true;
        i = salvo;
        return false;
    }
    // 'text' with doubled quotes.
    bool Texto() {
        Brancos();
        if (i >= s.size() || s.at(i) != '\'') return false;
        ++i;
        while (i < s.size()) {
            if (s.at(i) == '\'') {
                // A doubled quote stays inside the text and does not close it.
                if (i + 1 < s.size() && s.at(i + 1) == '\'') {
                    i += 2;
                    continue;
                }
                ++i;
                return true;
            }
            ++i;
        }
        // A text with no closing quote fails.
        return false;
    }
    bool Digitos() {
        const int ini = i;
        while (i < s.size() && s.at(i).unicode() >= '0' && s.at(i).unicode() <= '9') ++i;
        return i > ini;
    }
    // [-]digits[.digits][e[+-]digits]
    bool Numero() {
        Brancos();
        const int ini = i;
        // The sign is optional, and either digit part suffices, so ".5" and "5." are both numbers.
        if (i < s.size() && (s.at(i) == '-' || s.at(i) == '+')) ++i;
        bool inteiro = Digitos();
        bool fracao = false;
        if (i < s.size() && s.at(i) == '.') {
            ++i;
            fracao = Digitos();
        }
        // A lone sign or dot is no number, and the position is restored.
        if (!inteiro && !fracao) {
            i = ini;
            return false;
        }
        if (i < s.size() && (s.at(i) == 'e' || s.at(i) == 'E')) {
            ++i;
            if (i < s.size() && (s.at(i) == '-' || s.at(i) == '+')) ++i;
            // "1e" fails here without restoring; Valor resets to its saved position.
            if (!Digitos()) return false;
        }
        // A number runs into no identifier ("1e" or "12abc").
        return !(i < s.size() && (s.at(i).isLetterOrNumber() || s.at(i) == '_' || s.at(i) == '.'));
    }
    // ASCII_CHAR(13) or ASCII_CHAR(10)
    bool Quebra() {
        const int salvo = i;
        // Only a miss before the parenthesis restores the position; later failures leave it moved,
        // and the caller then rejects the whole line.
        if (!Palavra("ASCII_CHAR") || !Simbolo('(')) {
            i = salvo;
            return false;
        }
        Brancos();
        const int ini = i;
        if (!Digitos()) return false;
        const int codigo = s.mid(ini, i - ini).toInt();
        // Only codes 10 and 13 are accepted, the two that LiteralTexto writes.
        if (codigo != 10 && codigo != 13) return false;
        return Simbolo(')');
    }
    bool Valor() {
        const int salvo = i;
        // NULL is tried first, then a number; "NULLX" is neither, because Palavra needs the whole
        // word.
        if (Palavra("NULL")) return true;
        i = salvo;
        if (Numero()) return true;
        i = salvo;
        // A text value is a chain of quoted texts and breaks joined by "||", as LiteralTexto
        // builds it; NULL and numbers cannot be chained.
        if (!(Texto() || Quebra())) return false;
        while (Simbolo2("||"))
            if (!(Texto() || Quebra())) return false;
        return true;
    }
};

} // namespace

namespace LinhaInsercao {

QStringList Colunas(const QString& tabela) {
    // The table name is upper-cased to match the names held in the system tables; only tables
    // whose system flag is 0 count, in field-position order, and each name is trimmed again on
    // read.
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT TRIM(RF.RDB$FIELD_NAME) AS COLUNA FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND RF.RDB$RELATION_NAME = " +
        TUtilitarios::SqlTexto(tabela.toUpper()) + " ORDER BY RF.RDB$FIELD_POSITION");
    QStringList r;
    for (ds->First(); !ds->Eof(); ds->Next()) r << ds->Fields(0).AsString().trimmed();
    return r;
}

QString Literal(const QVariant& v) {
    // A null or invalid QVariant is written as NULL.
    if (v.isNull() || !v.isValid()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qint64 n = v.toLongLong();
        // Zero is written as "0"; other integers go through SqlInteiro64.
        return n == 0 ? QStringLiteral("0") : TUtilitarios::SqlInteiro64(n);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (d == 0.0) return QStringLiteral("0");
        // A non-finite value has no literal and raises.
        if (!std::isfinite(d)) throw std::runtime_error("valor não finito");
        // A single value can cost up to seven engine queries, one per candidate.
        const QHash<quint64, QString> m = LiteraisDouble({d});
        return m.isEmpty() ? QString::number(d, 'e', 16) : m.begin().value();
    }
    case QMetaType::QDate: return TUtilitarios::SqlData(QDateParaData(v.toDate()));
    case QMetaType::QDateTime: return TUtilitarios::SqlData(QDateTimeParaData(v.toDateTime()), false, true);
    case QMetaType::QString: return LiteralTexto(v.toString());
    default:
        // Any other type raises instead of writing a wrong literal.
        throw std::runtime_error(QStringLiteral("tipo de coluna sem literal: %1").arg(v.typeName()).toStdString());
    }
}

QStringList Linhas(const QString& tabela, const QString& condicao) {
    const QStringList colunas = Colunas(tabela);
    // An empty list means the name matched no user table.
    if (colunas.isEmpty()) throw std::runtime_error(("tabela inexistente: " + tabela).toStdString());
    QString sql = "SELECT " + colunas.join(", ") + " FROM " + tabela;
    // The condition is put into the SQL as written.
    if (!condicao.trimmed().isEmpty()) sql += " WHERE " + condicao;
    // Ordering by every column gives the same line order for the same data.
    sql += " ORDER BY " + colunas.join(", ");
    auto ds = DBUtils()->AbrirConsulta(sql);
    const QString inicio = "INSERT INTO " + tabela + " (" + colunas.join(", ") + ") VALUES (";
    // The literals of the stored doubles, chosen with the engine in batches.
    QSet<double> vistos;
    QList<double> doubles;
    for (ds->First(); !ds->Eof(); ds->Next())
        for (int c = 0; c < ds->FieldCount(); ++c) {
            const QVariant v = ds->Valor(c);
            // Each distinct double is checked once, however many cells hold it.
            if (!v.isNull() && v.typeId() == QMetaType::Double && !vistos.contains(v.toDouble())) {
                vistos.insert(v.toDouble());
                doubles << v.toDouble();
            }
        }
    // All the doubles of the table are resolved in one pass before any line is built.
    const QHash<quint64, QString> literais = LiteraisDouble(doubles);
    QStringList linhas;
    linhas.reserve(ds->RecordCount());
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList valores;
        for (int c = 0; c < ds->FieldCount(); ++c) {
            const QVariant v = ds->Valor(c);
            // Non-zero doubles take their resolved literal by bits, with 17 significant digits as
            // the fallback; zero falls through to Literal and becomes "0".
            if (!v.isNull() && v.typeId() == QMetaType::Double && v.toDouble() != 0.0) {
                const double d = v.toDouble();
                quint64 b;
                std::memcpy(&b, &d, sizeof b);
                valores << literais.value(b, QString::number(d, 'e', 16));
            } else {
                valores << Literal(v);
            }
        }
        // One statement per row, with values in the order of the column list in its header.
        linhas << inicio + valores.join(", ") + ")";
    }
    return linhas;
}

bool Analisar(const QString& linha, const QString& tabela, QStringList* colunas, QString* erro) {
    // A failure stores its message only when erro is given and always returns false.
    auto falha = [erro](const QString& t) {
        if (erro) *erro = t;
        return false;
    };
    TLeitor l(linha);
    // Keywords are accepted in any case.
    if (!l.Palavra("INSERT") || !l.Palavra("INTO")) return falha("a linha não é um INSERT INTO");
    const QString nome = l.Identificador();
    // The table name is compared ignoring case; a quoted name gives an empty identifier and fails
    // here.
    if (nome.compare(tabela, Qt::CaseInsensitive) != 0)
        return falha("a linha insere em outra tabela (" + nome + ")");
    if (!l.Simbolo('(')) return falha("lista de colunas esperada");
    QStringList cols;
    QSet<QString> vistas;
    do {
        // Names are upper-cased, so "a" and "A" count as the same repeated column.
        const QString c = l.Identificador().toUpper();
        if (c.isEmpty()) return falha("nome de coluna esperado");
        if (vistas.contains(c)) return falha("coluna repetida: " + c);
        vistas.insert(c);
        cols << c;
    } while (l.Simbolo(','));
    if (!l.Simbolo(')')) return falha("fim da lista de colunas esperado");
    if (!l.Palavra("VALUES") || !l.Simbolo('(')) return falha("VALUES esperado");
    int n = 0;
    do {
        if (!l.Valor()) return falha("valor literal esperado");
        ++n;
    } while (l.Simbolo(','));
    if (!l.Simbolo(')')) return falha("fim da lista de valores esperado");
    // Only blanks may follow the closing parenthesis; a trailing semicolon fails.
    if (!l.Fim()) return falha("texto depois do INSERT");
    // The count is checked after the whole line parses, so a syntax error is reported before a
    // mismatch.
    if (n != cols.size()) return falha("quantidade de valores difere da de colunas");
    // The column list is written only on success.
    if (colunas) *colunas = cols;
    return true;
}

} // namespace LinhaInsercao
