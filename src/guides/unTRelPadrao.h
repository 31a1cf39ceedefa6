#pragma once
// Bases of the lists and statements: the same page header on a portrait Letter
// page (TRelPadrao) and a landscape A4 page (TRelPadraoPaisagem): logo, product
// line with the version, the report title centred, "HORA:", "DATA:", "PAG:"
// (page and page count with three digits each, 002/015) and the application
// version; a title band with the company label that reports fill.
#include "guides/unTRelatorio.h"

class TRelPadrao : public TRelatorio {
public:
    TRelPadrao();
    // The centred title of the header (qrDefinicaoRel).
    void DefinirDefinicao(const QString& t) { FDefinicao = t; }
    const QString& Definicao() const { return FDefinicao; }
    // The company label of the title band (qrEmpresa); hidden when empty.
    void DefinirEmpresa(const QString& t) { FEmpresa = t; }
    // The version text with its date; read from the database when the report
    // is created.
    void DefinirVersao(const QString& v) { FVersao = v; }
    const QString& Versao() const { return FVersao; }
    // Height of the page header band (reports lay their bands under it).
    static constexpr double ALTURA_CABECALHO = 62;

    // "PAG:" text: page and count with three digits ("002/015").
    static QString TextoPagina(int pagina, int paginas);

protected:
    explicit TRelPadrao(QPageLayout::Orientation orientacao);
    // Adds the page header and title bands (called once the page is set).
    void MontarCabecalho();

private:
    QString FDefinicao;
    QString FEmpresa;
    QString FVersao;
};

class TRelPadraoPaisagem : public TRelPadrao {
public:
    TRelPadraoPaisagem();
};

inline const char* const TITULO_VISUALIZADOR = "Visualizador de relatórios";
