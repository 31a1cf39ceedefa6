/*
 * Checks layout tables, reads fields out of fixed-width lines, builds tables by running position,
 * and composes record lines. A TLayout is checked once in its constructor, and its name-to-index
 * map then serves both reading (Ler, LerTudo) and writing through TRegistroLayout. A record keeps
 * one formatted value per field, in the layout's order, and Linha joins them. Any field it never
 * set is filled by Formatar with an empty value. The record keeps a reference to its layout, so
 * the layout must outlive it.
 */
#include "files/out/unTLayout.h"

#include "files/out/unTArquivo.h"
#include "store/unTENegocio.h"

QString MaiusculasAZ(const QString& texto) {
    QString r = texto;
    // Only the 26 ASCII letters move, by the fixed distance from 'a' to 'A', so 'q' becomes 'Q'
    // while 'ç' or 'é' stay as they are.
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    return r;
}

// ------------------------------------------------------------------ TLayout

TLayout::TLayout(QString nome, int comprimento, std::initializer_list<TCampoLayout> campos)
    : FNome(std::move(nome)), FComprimento(comprimento), FCampos(campos) {
    // A bad table throws from the constructor, so no unchecked layout object can exist.
    Verificar();
}

TLayout::TLayout(QString nome, int comprimento, QVector<TCampoLayout> campos)
    : FNome(std::move(nome)), FComprimento(comprimento), FCampos(std::move(campos)) {
    Verificar();
}

void TLayout::Verificar() {
    // proxima is the 1-based position the current field must start at.
    int proxima = 1;
    for (int i = 0; i < FCampos.size(); ++i) {
        const TCampoLayout& c = FCampos.at(i);
        // For fields A (start 1, width 3) and B (start 4, width 5), proxima goes 1, 4, 9. A field
        // of width 0 fails here too, reported with the start message.
        if (c.Inicio != proxima || c.Largura < 1)
            throw ENegocio(QStringLiteral("Leiaute %1: o campo %2 começa em %3, esperado %4.")
                               .arg(FNome, c.Nome)
                               .arg(c.Inicio)
                               .arg(proxima));
        if (FIndices.contains(c.Nome))
            throw ENegocio(QStringLiteral("Leiaute %1: campo %2 repetido.").arg(FNome, c.Nome));
        // A Fixo constant is either one filler character or exactly as wide as the field. A
        // width-4 field with "AB" is refused; one with "0" is accepted.
        if (c.Tipo == TTipoCampo::Fixo && c.Constante.size() != 1 && c.Constante.size() != c.Largura)
            throw ENegocio(QStringLiteral("Leiaute %1: a constante do campo %2 não tem a largura do campo.")
                               .arg(FNome, c.Nome));
        FIndices.insert(c.Nome, i);
        proxima += c.Largura;
    }
    // proxima - 1 is the last covered position. In the example above that is 8, which must equal
    // the record length.
    if (proxima - 1 != FComprimento)
        throw ENegocio(QStringLiteral("Leiaute %1: os campos somam %2 posições, esperado %3.")
                           .arg(FNome)
                           .arg(proxima - 1)
                           .arg(FComprimento));
}

// Unlike Indice, which gives -1, this throws for an unknown name.
const TCampoLayout& TLayout::Campo(const QString& nome) const {
    const int i = Indice(nome);
    if (i < 0) throw ENegocio(QStringLiteral("Leiaute %1: campo %2 desconhecido.").arg(FNome, nome));
    return FCampos.at(i);
}

QString TLayout::Ler(const QString& linha, const QString& nome) const {
    const TCampoLayout& c = Campo(nome);
    // The value is raw: padding is kept, and it is shorter when the line ends early.
    return TArquivo::Extrair(linha, c.Inicio, c.Largura);
}

QHash<QString, QString> TLayout::LerTudo(const QString& linha) const {
    QHash<QString, QString> r;
    for (const TCampoLayout& c : FCampos) {
        QString v = TArquivo::Extrair(linha, c.Inicio, c.Largura);
        // Only Texto loses its right blanks; numbers, dates, amounts and constants keep their
        // zeros and fillers.
        if (c.Tipo == TTipoCampo::Texto) {
            while (!v.isEmpty() && v.back() == u' ') v.chop(1);
        }
        r.insert(c.Nome, v);
    }
    return r;
}

// FEsperada is consumed by the next appended field only. A start that leaves a gap or overlaps is
// not refused here but by Verificar when the layout is built.
TLayout::Construtor& TLayout::Construtor::Em(int posicao) {
    // The layout checks contiguity; here the declared start is simply used.
    FEsperada = posicao;
    return *this;
}

// Num("a",3) starts at 1 and moves FProxima to 4. Then Em(10).Txt("b",2) starts at 10 and moves
// FProxima to 12. A layout built from these fields throws, because 4..9 is a gap.
#define TOLV_ACRESCENTAR(tipo, largura, constante, maius)                                  \
    do {                                                                                    \
        TCampoLayout c{nome, FEsperada > 0 ? FEsperada : FProxima, largura, tipo, constante, maius}; \
        FEsperada = 0;                                                                      \
        FCampos.append(c);                                                                  \
        FProxima = c.Inicio + c.Largura;                                                    \
    } while (0)

TLayout::Construtor& TLayout::Construtor::Num(const QString& nome, int largura) {
    TOLV_ACRESCENTAR(TTipoCampo::Numero, largura, QString(), false);
    return *this;
}
TLayout::Construtor& TLayout::Construtor::Txt(const QString& nome, int largura, bool maiusculas) {
    TOLV_ACRESCENTAR(TTipoCampo::Texto, largura, QString(), maiusculas);
    return *this;
}
// The width is fixed at 8, the length of the ddMMyyyy text that Data writes.
TLayout::Construtor& TLayout::Construtor::Dat(const QString& nome) {
    TOLV_ACRESCENTAR(TTipoCampo::Data, 8, QString(), false);
    return *this;
}
TLayout::Construtor& TLayout::Construtor::Val(const QString& nome, int largura) {
    TOLV_ACRESCENTAR(TTipoCampo::Valor, largura, QString(), false);
    return *this;
}
TLayout::Construtor& TLayout::Construtor::Fix(const QString& nome, int largura, const QString& constante) {
    TOLV_ACRESCENTAR(TTipoCampo::Fixo, largura, constante, false);
    return *this;
}
#undef TOLV_ACRESCENTAR

// ---------------------------------------------------------- TRegistroLayout

TRegistroLayout::TRegistroLayout(const TLayout& layout) : FLayout(layout), FValores(layout.Campos().size()) {}

// Every setter passes through here, so Texto on a Numero field throws instead of writing text into
// a numeric field.
int TRegistroLayout::IndiceDe(const QString& nome, TTipoCampo tipo) const {
    const int i = FLayout.Indice(nome);
    if (i < 0) throw ENegocio(QStringLiteral("Leiaute %1: campo %2 desconhecido.").arg(FLayout.Nome(), nome));
    if (FLayout.Campos().at(i).Tipo != tipo)
        throw ENegocio(QStringLiteral("Leiaute %1: o campo %2 é de outro tipo.").arg(FLayout.Nome(), nome));
    return i;
}

TRegistroLayout& TRegistroLayout::Texto(const QString& nome, const QString& valor) {
    const int i = IndiceDe(nome, TTipoCampo::Texto);
    FValores[i] = Formatar(FLayout.Campos().at(i), valor);
    return *this;
}

TRegistroLayout& TRegistroLayout::Numero(const QString& nome, qint64 valor) {
    const int i = IndiceDe(nome, TTipoCampo::Numero);
    FValores[i] = TArquivo::CampoNumero(valor, FLayout.Campos().at(i).Largura);
    return *this;
}

// Unlike Numero, the digits arrive as text and are trimmed before formatting.
TRegistroLayout& TRegistroLayout::Digitos(const QString& nome, const QString& digitos) {
    const int i = IndiceDe(nome, TTipoCampo::Numero);
    FValores[i] = Formatar(FLayout.Campos().at(i), digitos);
    return *this;
}

TRegistroLayout& TRegistroLayout::Data(const QString& nome, TDateTime data) {
    const int i = IndiceDe(nome, TTipoCampo::Data);
    const QDate d = DataParaQDate(data);
    // A date that converts to an invalid QDate is written as eight zeros.
    FValores[i] = d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000");
    return *this;
}

TRegistroLayout& TRegistroLayout::Valor(const QString& nome, double valor) {
    const int i = IndiceDe(nome, TTipoCampo::Valor);
    FValores[i] = TArquivo::CampoValor(valor, FLayout.Campos().at(i).Largura, 2);
    return *this;
}

// The value is already in cents, so it is written as a plain number without CampoValor's
// two-decimal conversion.
TRegistroLayout& TRegistroLayout::ValorCentavos(const QString& nome, qint64 centavos) {
    const int i = IndiceDe(nome, TTipoCampo::Valor);
    FValores[i] = TArquivo::CampoNumero(centavos, FLayout.Campos().at(i).Largura);
    return *this;
}

QString TRegistroLayout::Formatar(const TCampoLayout& c, const QString& valor) {
    switch (c.Tipo) {
    case TTipoCampo::Numero:
        return TArquivo::CampoDigitos(valor.trimmed(), c.Largura);
    case TTipoCampo::Texto:
        return TArquivo::CampoTexto(c.Maiusculas ? MaiusculasAZ(valor) : valor, c.Largura);
    case TTipoCampo::Data:
        return valor.isEmpty() ? QString(c.Largura, u'0') : TArquivo::CampoDigitos(valor, c.Largura);
    case TTipoCampo::Valor:
        return TArquivo::CampoDigitos(valor.trimmed(), c.Largura);
    case TTipoCampo::Fixo:
        // A one-character constant is repeated: "9" in a width-5 field gives "99999"; a longer
        // constant is used as it stands.
        return c.Constante.size() == 1 ? QString(c.Largura, c.Constante.at(0)) : c.Constante;
    }
    // Reached only if Tipo holds a value outside the five kinds; it gives blanks of the field's
    // width.
    return QString(c.Largura, u' ');
}

void TRegistroLayout::Substituir(QString& linha, const TCampoLayout& c, const QString& valor) {
    if (valor.size() != c.Largura)
        throw ENegocio(QStringLiteral("O valor do campo %1 não tem %2 posições.").arg(c.Nome).arg(c.Largura));
    // A short line is padded with blanks first, so the value lands at its 0-based offset. For
    // example, a 5-character line with a field at 8 of width 3 is widened to 10.
    if (linha.size() < c.Inicio - 1 + c.Largura) linha = linha.leftJustified(c.Inicio - 1 + c.Largura, u' ');
    linha.replace(c.Inicio - 1, c.Largura, valor);
}

QString TRegistroLayout::Linha() const {
    QString r;
    r.reserve(FLayout.Comprimento());
    const QVector<TCampoLayout>& campos = FLayout.Campos();
    for (int i = 0; i < campos.size(); ++i) {
        const TCampoLayout& c = campos.at(i);
        // The vector was sized with null strings, so a null entry means the field was never set,
        // and it gets the kind's empty-value default from Formatar.
        if (!FValores.at(i).isNull())
            r += FValores.at(i);
        else
            r += Formatar(c, QString());
    }
    // Because the fields tile 1..Comprimento, the line has that length as long as each value is
    // written at its field's width.
    return r;
}
