/*
 * Lays out the banded reports. TBanda builders append labels, TRelatorio keeps the bands and the
 * group keys, and Preparar lays everything out twice through TMontador, which turns each placed
 * band into page items at absolute positions. Montar walks the dataset row by row and compares
 * each level's group key with the previous row to decide which footers close and which headers
 * open before the detail bands are placed. The dataset cursor is the shared state that every
 * expression reads through TContextoRelatorio. FormatoRelatorio holds the value, date,
 * registration, PIS and postal code formats.
 */
#include "guides/unTRelatorio.h"

#include "guides/unTCodigoBarras.h"
#include "store/unTUtilitarios.h"

#include <QLocale>

QString TContextoRelatorio::Campo(const QString& nome) const {
    // Returns "" when there is no dataset, it is empty, the cursor is past the end, or the column
    // is unknown.
    if (!dados || dados->IsEmpty() || dados->Eof() || !dados->FieldExists(nome)) return QString();
    return dados->FieldByName(nome).AsString();
}

TRotulo& TBanda::Rotulo(const QRectF& ret, const QString& texto, double tamanho, bool negrito, int alinhamento) {
    TRotulo r;
    r.ret = ret;
    r.texto = texto;
    r.tamanho = tamanho;
    r.negrito = negrito;
    r.alinhamento = alinhamento;
    rotulos.push_back(r);
    // The reference points into rotulos, and the next label added to the same band can move the
    // vector's storage. Callers therefore set fields such as nome before adding another label.
    return rotulos.last();
}

TRotulo& TBanda::Campo(const QRectF& ret, const QString& campo, double tamanho, int alinhamento) {
    TRotulo r;
    r.ret = ret;
    r.campo = campo;
    r.tamanho = tamanho;
    r.alinhamento = alinhamento;
    // The label is named after its column so that TextoDe can find it.
    r.nome = campo;
    rotulos.push_back(r);
    return rotulos.last();
}

TRotulo& TBanda::Expressao(const QRectF& ret, TExpressao e, double tamanho, int alinhamento, bool negrito) {
    TRotulo r;
    r.ret = ret;
    r.expressao = std::move(e);
    r.tamanho = tamanho;
    r.alinhamento = alinhamento;
    r.negrito = negrito;
    rotulos.push_back(r);
    return rotulos.last();
}

QStringList TPaginaRelatorio::Textos() const {
    QStringList r;
    for (const TItemPagina& i : itens)
        if (i.tipo == TItemPagina::Texto) r << i.texto;
    return r;
}

QString TPaginaRelatorio::TextoDe(const QString& nome) const {
    for (const TItemPagina& i : itens)
        if (i.tipo == TItemPagina::Texto && i.nome == nome) return i.texto;
    return QString();
}

TRelatorio::TRelatorio() = default;
TRelatorio::~TRelatorio() = default;

void TRelatorio::DefinirPapel(QPageSize::PageSizeId papel, QPageLayout::Orientation orientacao) {
    FPapel = papel;
    FOrientacao = orientacao;
}

QSizeF TRelatorio::TamanhoPagina() const {
    const QSizeF s = QPageSize(FPapel).size(QPageSize::Point);
    // Landscape swaps the sides of the size in points, for example 595 × 842 for A4 becomes 842 ×
    // 595.
    return FOrientacao == QPageLayout::Landscape ? s.transposed() : s;
}

TBanda& TRelatorio::AdicionarBanda(TTipoBanda tipo, double altura, int nivel) {
    TBanda b;
    b.tipo = tipo;
    b.altura = altura;
    b.nivel = nivel;
    FBandas.push_back(b);
    // This reference is likewise valid only until the next band is added.
    return FBandas.last();
}

void TRelatorio::DefinirGrupo(int nivel, TExpressao chave) {
    // Grows the vector as needed. Levels that are never set keep an empty function, which Montar
    // reads as an empty key.
    if (FGrupos.size() <= nivel) FGrupos.resize(nivel + 1);
    FGrupos[nivel] = std::move(chave);
}

int TRelatorio::Preparar() {
    AntesDePreparar();
    // The first run sees paginas = 0. The second receives the first run's page count, so "page x
    // of y" expressions can print a total.
    Montar(0);
    Montar(Paginas());
    return Paginas();
}

namespace {

// Lays bands onto pages.
class TMontador {
public:
    TMontador(const TRelatorio& r, TContextoRelatorio& ctx, QVector<TPaginaRelatorio>& paginas)
        : FRel(r), FCtx(ctx), FPaginas(paginas) {
        const QSizeF s = r.TamanhoPagina();
        FTopo = r.Margens().top();
        FFundo = s.height() - r.Margens().bottom();
        FEsquerda = r.Margens().left();
        for (const TBanda& b : r.Bandas())
            if (b.tipo == TTipoBanda::RodapePagina) FFundo -= b.altura;
    }

    void NovaPagina() {
        // Footers of the current page are placed first. Headers, and on page 1 the title bands, go
        // through Colocar, so they never trigger a page break themselves.
        FecharPagina();
        FPaginas.push_back(TPaginaRelatorio());
        FCtx.pagina = static_cast<int>(FPaginas.size());
        FY = FTopo;
        FConteudoNaPagina = false;
        for (const TBanda& b : FRel.Bandas())
            if (b.tipo == TTipoBanda::CabecalhoPagina) Colocar(b);
        if (FCtx.pagina == 1)
            for (const TBanda& b : FRel.Bandas())
                if (b.tipo == TTipoBanda::Titulo) Colocar(b);
    }

    void FecharPagina() {
        // Does nothing before the first page exists. Footers are placed at FFundo, and FY is then
        // restored.
        if (FPaginas.isEmpty()) return;
        const double y = FY;
        FY = FFundo;
        for (const TBanda& b : FRel.Bandas())
            if (b.tipo == TTipoBanda::RodapePagina) Colocar(b);
        FY = y;
    }

    // Places a content band, starting a page when it does not fit.
    void ColocarConteudo(const TBanda& b, bool forcarPagina = false) {
        if (b.imprimir && !b.imprimir(FCtx)) return;
        // Opens a page when none exists yet, when a break is forced on a page that already has
        // content, or when the band would pass the bottom. A band too tall even for an empty page
        // is placed anyway instead of breaking again.
        if (FPaginas.isEmpty() || (forcarPagina && FConteudoNaPagina) || (FY + b.altura > FFundo && FConteudoNaPagina))
            NovaPagina();
        Colocar(b);
        FConteudoNaPagina = true;
    }

    void Colocar(const TBanda& b) {
        // Checked again here because header and footer bands reach Colocar directly.
        if (b.imprimir && !b.imprimir(FCtx)) return;
        TPaginaRelatorio& p = FPaginas.last();
        const QPointF d(FEsquerda, FY);
        for (const QRectF& m : b.molduras) {
            TItemPagina i;
            i.tipo = TItemPagina::Retangulo;
            i.ret = m.translated(d);
            p.itens.push_back(i);
        }
        for (const QLineF& l : b.linhas) {
            TItemPagina i;
            i.tipo = TItemPagina::Linha;
            i.linha = l.translated(d);
            p.itens.push_back(i);
        }
        for (const TRotulo& r : b.rotulos) {
            if (!r.visivel) continue;
            TItemPagina i;
            i.tipo = TItemPagina::Texto;
            i.ret = r.ret.translated(d);
            // The expression takes priority over the column, and the column over the fixed text.
            i.texto = r.expressao ? r.expressao(FCtx) : (!r.campo.isEmpty() ? FCtx.Campo(r.campo) : r.texto);
            i.nome = r.nome;
            i.tamanho = r.tamanho;
            i.negrito = r.negrito;
            i.quebrar = r.quebrar;
            i.alinhamento = r.alinhamento;
            // The frame is pushed before the text, so it is drawn under it.
            if (r.moldura) {
                TItemPagina m;
                m.tipo = TItemPagina::Retangulo;
                m.ret = i.ret;
                p.itens.push_back(m);
            }
            p.itens.push_back(i);
        }
        for (const TCodigoBarrasBanda& c : b.codigos) {
            if (c.visivel && !c.visivel(FCtx)) continue;
            TItemPagina i;
            i.tipo = TItemPagina::Barras;
            i.nome = QStringLiteral("CodigoBarras");
            const QString digitos = c.digitos ? c.digitos(FCtx) : QString();
            i.texto = digitos;
            // The bars are shifted by the band's offset plus the code's origin. ret is their
            // union.
            const QVector<QRectF> barras = TCodigoBarras::Intercalado25(digitos, c.modulo, c.altura);
            QRectF total;
            for (const QRectF& r : barras) {
                i.barras.push_back(r.translated(d + c.origem));
                total = total.united(i.barras.last());
            }
            i.ret = total;
            p.itens.push_back(i);
        }
        // Bands skipped by imprimir returned earlier and take no vertical space.
        FY += b.altura;
    }

    double FY = 0;

private:
    const TRelatorio& FRel;
    TContextoRelatorio& FCtx;
    QVector<TPaginaRelatorio>& FPaginas;
    double FTopo = 0, FFundo = 0, FEsquerda = 0;
    bool FConteudoNaPagina = false;
};

} // namespace

void TRelatorio::Montar(int paginasAnteriores) {
    FPaginas.clear();
    TContextoRelatorio ctx;
    ctx.dados = FDados.get();
    ctx.paginas = paginasAnteriores;
    // A fixed moment gives the same time in both runs.
    ctx.momento = FMomentoFixo.isValid() ? FMomentoFixo : QDateTime::currentDateTime();
    TMontador m(*this, ctx, FPaginas);

    // Group bands are filtered by level. Every other band type ignores nivel.
    auto bandas = [this](TTipoBanda tipo, int nivel) {
        QVector<const TBanda*> r;
        for (const TBanda& b : FBandas)
            if (b.tipo == tipo && (tipo != TTipoBanda::CabecalhoGrupo && tipo != TTipoBanda::RodapeGrupo ||
                                   b.nivel == nivel))
                r << &b;
        return r;
    };
    const int niveis = static_cast<int>(FGrupos.size());

    // The first page opens before the data, so an empty dataset still yields one page with its
    // headers and summary.
    m.NovaPagina();
    if (FDados && !FDados->IsEmpty()) {
        QStringList chaves(niveis);
        bool primeira = true;
        for (FDados->First(); !FDados->Eof(); FDados->Next()) {
            QStringList atuais;
            for (int n = 0; n < niveis; ++n) atuais << (FGrupos[n] ? FGrupos[n](ctx) : QString());
            // muda is the first level whose key changed; on the first row it is 0. With keys
            // ["1|5","A"] then ["1|5","B"], muda is 1, so only the level-1 footer and header are
            // placed.
            int muda = niveis;
            for (int n = 0; n < niveis; ++n)
                if (primeira || atuais[n] != chaves[n]) {
                    muda = n;
                    break;
                }
            if (!primeira && muda < niveis) {
                // Footers of the groups that end, with the previous row.
                const int atual = FDados->RecNo();
                FDados->MoverPara(atual - 1);
                // The innermost footers come first, out to the level that changed.
                for (int n = niveis - 1; n >= muda; --n)
                    for (const TBanda* b : bandas(TTipoBanda::RodapeGrupo, n)) m.ColocarConteudo(*b);
                FDados->MoverPara(atual);
            }
            for (int n = muda; n < niveis; ++n)
                for (const TBanda* b : bandas(TTipoBanda::CabecalhoGrupo, n))
                    m.ColocarConteudo(*b, b->novaPagina && !primeira);
            for (const TBanda* b : bandas(TTipoBanda::Detalhe, 0)) m.ColocarConteudo(*b, b->novaPagina && !primeira);
            chaves = atuais;
            primeira = false;
        }
        // The final footers read the last row.
        FDados->Last();
        for (int n = niveis - 1; n >= 0; --n)
            for (const TBanda* b : bandas(TTipoBanda::RodapeGrupo, n)) m.ColocarConteudo(*b);
    }
    for (const TBanda* b : bandas(TTipoBanda::Sumario, 0)) m.ColocarConteudo(*b);
    m.FecharPagina();
    // The cursor is rewound so callers find the dataset at its start.
    if (FDados && !FDados->IsEmpty()) FDados->First();
}

namespace FormatoRelatorio {

QString Valor(double v) {
    // Turns -0.0 into 0.0 so that it prints "0,00" and not "-0,00".
    if (v == 0.0) v = 0.0;
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // With the Brazilian locale, 1234.5 gives "1.234,50".
    return br.toString(v, 'f', 2);
}

QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString Inscricao(int tipo, const QString& numero) {
    const QString n = TUtilitarios::SomenteDigitos(numero);
    // A blank or all-zero number gives "".
    if (n.isEmpty() || n.toLongLong() == 0) return QString();
    // Type 1 is padded to 14 digits and formatted as a CNPJ. Any other type is padded to 12 digits
    // with no punctuation.
    if (tipo == 1) return TUtilitarios::FormatarCNPJ(n.rightJustified(14, '0'));
    return n.rightJustified(12, '0');
}

QString Pis(const QString& numero) {
    const QString n = TUtilitarios::SomenteDigitos(numero);
    if (n.isEmpty() || n.toLongLong() == 0) return QString();
    return TUtilitarios::FormatarPIS(n.rightJustified(11, '0'));
}

QString Cep(const QString& numero) {
    const QString n = TUtilitarios::SomenteDigitos(numero);
    if (n.isEmpty() || n.toLongLong() == 0) return QString();
    const QString d = n.rightJustified(8, '0');
    // "1234567" is padded to "01234567" and printed as "01.234-567".
    return d.left(2) + '.' + d.mid(2, 3) + '-' + d.mid(5);
}

} // namespace FormatoRelatorio
