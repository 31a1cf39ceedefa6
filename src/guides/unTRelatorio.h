#pragma once
// The banded report layer: a report is a query result (TDataSet) plus bands
// (page header, title, group headers and footers, detail, summary) whose labels
// are fixed texts, fields of the current row or expressions. Preparing lays the
// bands out into pages of drawing items (in points, 1/72 inch, from the page's
// top-left corner); the same prepared pages are painted for the preview, the
// printer and the PDF file (unTPintorRelatorio).
#include "store/unTDataSet.h"

#include <QDateTime>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

// What an expression sees while a band is laid out.
struct TContextoRelatorio {
    const TDataSet* dados = nullptr; // positioned on the current row (may be empty)
    int pagina = 0;                  // page being laid out, from 1
    int paginas = 0;                 // page count of the previous preparation (0 on the first)
    QDateTime momento;               // moment of the run (header date and time)
    QString Campo(const QString& nome) const; // text of a column of the current row; "" when absent
};
using TExpressao = std::function<QString(const TContextoRelatorio&)>;

// A label of a band: a fixed text, a column of the current row or an expression.
struct TRotulo {
    QRectF ret;            // within the band
    QString texto;         // fixed text (used when no field and no expression)
    QString campo;         // column of the query result
    TExpressao expressao;  // computed text
    int alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    double tamanho = 8;    // font size in points
    bool negrito = false;
    bool moldura = false;  // frame around the label
    bool quebrar = false;  // wraps long texts inside its rectangle
    bool visivel = true;
    QString nome;          // component name (found by reports and tests)
};

// A bar code drawn in a band: the 44 digits come from an expression.
struct TCodigoBarrasBanda {
    QPointF origem;
    double modulo = 1;     // narrow bar width (points)
    double altura = 50;    // bar height (points)
    TExpressao digitos;
    std::function<bool(const TContextoRelatorio&)> visivel; // empty: always
};

enum class TTipoBanda { CabecalhoPagina, Titulo, CabecalhoGrupo, Detalhe, RodapeGrupo, Sumario, RodapePagina };

struct TBanda {
    TTipoBanda tipo = TTipoBanda::Detalhe;
    double altura = 12;
    QVector<TRotulo> rotulos;
    QVector<QRectF> molduras;   // rectangles drawn in the band
    QVector<QLineF> linhas;     // lines drawn in the band
    QVector<TCodigoBarrasBanda> codigos;
    int nivel = 0;              // group level (0 outermost) of group headers and footers
    bool novaPagina = false;    // a detail or group header band that starts a new page (not for the first row)
    std::function<bool(const TContextoRelatorio&)> imprimir; // empty: always

    TRotulo& Rotulo(const QRectF& ret, const QString& texto, double tamanho = 8, bool negrito = false,
                    int alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    TRotulo& Campo(const QRectF& ret, const QString& campo, double tamanho = 8,
                   int alinhamento = Qt::AlignLeft | Qt::AlignVCenter);
    TRotulo& Expressao(const QRectF& ret, TExpressao e, double tamanho = 8,
                       int alinhamento = Qt::AlignLeft | Qt::AlignVCenter, bool negrito = false);
};

// One drawing item of a prepared page.
struct TItemPagina {
    enum Tipo { Texto, Retangulo, Linha, Barras } tipo = Texto;
    QRectF ret;
    QLineF linha;
    QString texto;
    QString nome;
    double tamanho = 8;
    bool negrito = false;
    bool quebrar = false;
    int alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QVector<QRectF> barras; // bars of a bar code, in page points
};

struct TPaginaRelatorio {
    QVector<TItemPagina> itens;
    // Texts of the page in drawing order (tests and the command line read them).
    QStringList Textos() const;
    // The text of the named label; empty when the page has none.
    QString TextoDe(const QString& nome) const;
};

class TRelatorio {
public:
    TRelatorio();
    virtual ~TRelatorio();

    // Page.
    void DefinirPapel(QPageSize::PageSizeId papel, QPageLayout::Orientation orientacao);
    QPageSize::PageSizeId Papel() const { return FPapel; }
    QPageLayout::Orientation Orientacao() const { return FOrientacao; }
    QSizeF TamanhoPagina() const; // points, oriented
    QMarginsF Margens() const { return FMargens; }
    void DefinirMargens(const QMarginsF& m) { FMargens = m; }
    double LarguraUtil() const { return TamanhoPagina().width() - FMargens.left() - FMargens.right(); }

    // The report title (window caption and print job).
    const QString& Titulo() const { return FTitulo; }
    void DefinirTitulo(const QString& t) { FTitulo = t; }
    int Copias() const { return FCopias; }
    void DefinirCopias(int c) { FCopias = c > 0 ? c : 1; }
    bool Agrupar() const { return FAgrupar; }
    void DefinirAgrupar(bool a) { FAgrupar = a; }

    // Query result (owned).
    void DefinirDados(TDataSetPtr dados) { FDados = std::move(dados); }
    TDataSet* Dados() const { return FDados.get(); }
    bool SemDados() const { return !FDados || FDados->IsEmpty(); }

    // Bands and groups. A group level's key decides where its header and footer go.
    TBanda& AdicionarBanda(TTipoBanda tipo, double altura, int nivel = 0);
    void DefinirGrupo(int nivel, TExpressao chave);
    const QVector<TBanda>& Bandas() const { return FBandas; }

    // Preparation: lays the bands out twice (the second run knows the page
    // count of the first) and gives the page count.
    int Preparar();
    int Paginas() const { return static_cast<int>(FPaginas.size()); }
    const QVector<TPaginaRelatorio>& PaginasPreparadas() const { return FPaginas; }
    // Moment printed in the headers; unset, the clock at each preparation.
    void DefinirMomento(const QDateTime& m) { FMomentoFixo = m; }

protected:
    // Fills the context moment, hooks for reports that compute per run.
    virtual void AntesDePreparar() {}

private:
    void Montar(int paginasAnteriores);

    QPageSize::PageSizeId FPapel = QPageSize::A4;
    QPageLayout::Orientation FOrientacao = QPageLayout::Portrait;
    QMarginsF FMargens{28, 28, 28, 28};
    QString FTitulo = QStringLiteral("Relatório");
    int FCopias = 1;
    bool FAgrupar = false;
    TDataSetPtr FDados;
    QVector<TBanda> FBandas;
    QVector<TExpressao> FGrupos;
    QVector<TPaginaRelatorio> FPaginas;
    QDateTime FMomentoFixo;
};

// Formats used by the reports.
namespace FormatoRelatorio {
QString Valor(double v);                         // "#,##0.00": 1.234,56
QString Data(const QDate& d);                    // dd/mm/yyyy; "" when invalid
QString Inscricao(int tipo, const QString& numero); // CNPJ 00.000.000/0000-00; CEI 000000000000
QString Pis(const QString& numero);              // 000.00000.00-0; "" when 0 or blank
QString Cep(const QString& numero);              // 00.000-000
}
