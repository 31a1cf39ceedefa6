#pragma once
// Fixed-width records as tables of fields.
//
// A layout is the list of the fields of one record type: name, 1-based start,
// width and kind. The table is checked when it is built: the fields follow
// each other without gap or overlap from position 1 and end exactly at the
// record's length, so a miscounted position fails at once instead of shifting
// every field after it.
//
// One writer (TRegistroLayout::Linha) and one reader (TLayout::Ler) serve
// every layout:
//   Numero  digits right-aligned, zero-filled (a blank value gives zeros)
//   Texto   left-aligned, blank-filled, cut to the width; with maiusculas the
//           letters a-z are upper-cased
//   Data    DDMMAAAA; the empty date gives "00000000"
//   Valor   an amount in cents (two implied decimals), cut toward zero,
//           zero-filled
//   Fixo    the constant of the table (a literal, or a filler: blanks,
//           zeros, nines)
#include "store/unTData.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <initializer_list>

enum class TTipoCampo { Numero, Texto, Data, Valor, Fixo };

struct TCampoLayout {
    QString Nome;
    int Inicio = 1;   // 1-based
    int Largura = 0;
    TTipoCampo Tipo = TTipoCampo::Texto;
    // Fixo: the constant (repeated when it is a single character and the
    // width is larger: " " blanks, "0" zeros, "9" nines).
    QString Constante;
    bool Maiusculas = false; // Texto only
};

class TLayout {
public:
    // Raises ENegocio when the fields do not cover 1..comprimento exactly or
    // two fields share a name.
    TLayout(QString nome, int comprimento, std::initializer_list<TCampoLayout> campos);
    TLayout(QString nome, int comprimento, QVector<TCampoLayout> campos);

    const QString& Nome() const { return FNome; }
    int Comprimento() const { return FComprimento; }
    const QVector<TCampoLayout>& Campos() const { return FCampos; }
    // Index of a field; -1 when the layout has none of that name.
    int Indice(const QString& nome) const { return FIndices.value(nome, -1); }
    const TCampoLayout& Campo(const QString& nome) const;

    // The raw field of a line (shorter or empty when the line ends first).
    QString Ler(const QString& linha, const QString& nome) const;
    // The field trimmed of blanks at the right (texts) and the whole line's
    // fields by name.
    QHash<QString, QString> LerTudo(const QString& linha) const;

    // Helpers to build tables without counting: each appends after the last.
    class Construtor {
    public:
        Construtor& Num(const QString& nome, int largura);
        Construtor& Txt(const QString& nome, int largura, bool maiusculas = true);
        Construtor& Dat(const QString& nome);
        Construtor& Val(const QString& nome, int largura);
        Construtor& Fix(const QString& nome, int largura, const QString& constante);
        // The next field must start at this position (checked by the layout).
        Construtor& Em(int posicao);
        QVector<TCampoLayout> Campos() const { return FCampos; }

    private:
        QVector<TCampoLayout> FCampos;
        int FProxima = 1;
        int FEsperada = 0;
    };

private:
    void Verificar();
    QString FNome;
    int FComprimento = 0;
    QVector<TCampoLayout> FCampos;
    QHash<QString, int> FIndices;
};

// The values of one record of a layout, set by field name and written as one
// line by the shared writer.
class TRegistroLayout {
public:
    explicit TRegistroLayout(const TLayout& layout);

    // Raise ENegocio for an unknown field, a field of another kind, a negative
    // or too-wide number or amount.
    TRegistroLayout& Texto(const QString& nome, const QString& valor);
    TRegistroLayout& Numero(const QString& nome, qint64 valor);
    TRegistroLayout& Digitos(const QString& nome, const QString& digitos);
    TRegistroLayout& Data(const QString& nome, TDateTime data);
    TRegistroLayout& Valor(const QString& nome, double valor);
    // An amount already held in whole cents (sums of amounts).
    TRegistroLayout& ValorCentavos(const QString& nome, qint64 centavos);

    // The composed line, exactly Comprimento() characters.
    QString Linha() const;
    const TLayout& Layout() const { return FLayout; }

    // The single writer of a field (also used to replace one field of a line
    // already composed).
    static QString Formatar(const TCampoLayout& campo, const QString& valorBruto);
    // Puts a value into the field of a composed line.
    static void Substituir(QString& linha, const TCampoLayout& campo, const QString& valorFormatado);

private:
    int IndiceDe(const QString& nome, TTipoCampo tipo) const;
    const TLayout& FLayout;
    QVector<QString> FValores; // already formatted to the width; empty = not set
};

// Upper-cases the letters a-z only (accented letters and everything else are
// kept), as the exchanged files require.
QString MaiusculasAZ(const QString& texto);
