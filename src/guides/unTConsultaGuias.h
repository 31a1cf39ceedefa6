#pragma once
// Consultation of the stored guides: company guides of a kind ("Processadas",
// "Informativas" or all), the individual guides of one company guide, the
// company guides where a PIS stands, and the deletion of company guides (with
// the bonds whose last processed guide goes back from state 3 to 2).
#include "store/unTData.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TLinhaGuiaEmpresa {
    QString CodigoBarras;
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    TDateTime Quitacao = DataVazia, Recolhimento = DataVazia;
    double Valor = 0;
    // "S" when paid (DT_QUITACAO set), "N" otherwise.
    QString Status() const { return Quitacao > 0 ? QStringLiteral("S") : QStringLiteral("N"); }
    // Type 1: the 14-digit CNPJ formatted; otherwise as stored.
    QString InscricaoTexto() const;
};

struct TLinhaGuiaTrabalhador {
    qint64 PIS = 0;
    QString Nome;
    TDateTime Admissao = DataVazia;
    int Categoria = 0;
    QString CodigoBarras;
    double Valor = 0; // the sum of the twenty amounts
    // PIS digits + admission "yyyy-mm-dd" + category: how a statement is asked for.
    QString Chave() const;
};

inline const char* const GUIAS_PROCESSADAS = "Processadas";
inline const char* const GUIAS_INFORMATIVAS = "Informativas";

class TConsultaGuias {
public:
    // The statement of the company guides of a kind; identificador (may be
    // empty) restricts them to one termination file.
    static QString SqlGuias(const QString& tipo, const QString& identificador, bool somenteProtocolo);
    // Lists the company guides; returns how many.
    int CarregarGuias(const QString& tipo, const QString& identificador, bool somenteProtocolo);
    const QList<TLinhaGuiaEmpresa>& Empresas() const { return FEmpresas; }

    // Individual guides of a company guide, the order being a column of the
    // table followed by ASC or DESC ("NU_PIS_GUIA ASC" by default).
    static QList<TLinhaGuiaTrabalhador> CarregarTrabalhadores(const QString& codigoBarras,
                                                              const QString& ordem = QStringLiteral("NU_PIS_GUIA ASC"));
    // The bar codes of the company guides of the kind where the PIS stands.
    static QStringList GuiasDoPis(qint64 pis, const QString& tipo);

    // The bar code of the paid and processed company guide of a bond (empty when
    // there is none).
    static QString GuiaPagaDoVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);

    // Deletes the company guides (and their individual guides) in one
    // transaction; bonds of their companies in state 3 that keep no paid and
    // processed guide go back to state 2. False with the reason in erro (nothing
    // changed).
    static bool Excluir(const QStringList& codigosBarras, int* vinculosDevolvidos = nullptr, QString* erro = nullptr,
                        int* excluidas = nullptr);

private:
    QList<TLinhaGuiaEmpresa> FEmpresas;
};
