/*
 * Builds three landscape check lists of the registry and loads their rows: the companies, the
 * workers with their bonds grouped by company, and the confirmed registration changes grouped by
 * company. Each constructor lays out its bands once, and each detail band is built from a column
 * table paired index by index with a list of expressions that read the current row when printed.
 * Each Carregar opens the query with DefinirDados and reports whether any row came back. The
 * company list also reads the responsible party into members, which its page header reads back at
 * print time.
 */
#include "guides/unTRelCadastro.h"

#include "registry/unTResponsavel.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

// Builds a group heading such as "EMPRESA: <formatted inscription> - <name>" from the three named
// columns; the inscription type is read as an integer for FormatoRelatorio::Inscricao.
QString InscricaoGrupo(const TContextoRelatorio& x, const char* tipo, const char* numero, const char* nome) {
    return QStringLiteral("EMPRESA: ") + FormatoRelatorio::Inscricao(x.Campo(tipo).toInt(), x.Campo(numero)) +
           QStringLiteral(" - ") + x.Campo(nome).trimmed();
}

QString DataCampo(const TContextoRelatorio& x, const char* campo) {
    // A row with no dataset, or a query without this column, prints an empty cell instead of
    // failing on FieldByName.
    if (!x.dados || !x.dados->FieldExists(campo)) return QString();
    return FormatoRelatorio::Data(x.dados->FieldByName(campo).AsDate());
}

// One column of a list: its title and its horizontal position and width in points, shared by the
// title row and the detail cells so both line up.
struct TColuna {
    QString titulo;
    double x, largura;
};

// Titles of the columns over a line under them.
void Titulos(TBanda& b, const QVector<TColuna>& colunas, double y, double largura) {
    // Titles are 12 points high, bold, in 7-point type; the rule below them sits one point under,
    // at y + 13, across the given width.
    for (const TColuna& c : colunas) b.Rotulo(QRectF(c.x, y, c.largura, 12), c.titulo, 7, true);
    b.linhas << QLineF(0, y + 13, largura, y + 13);
}

} // namespace

// ------------------------------------------------------------------ companies

TRelEmpresas::TRelEmpresas() {
    DefinirDefinicao(QStringLiteral("RELAÇÃO DAS EMPRESAS CONSTANTES NA BASE"));
    DefinirEmpresa(QStringLiteral("RELATÓRIO PARA CONFERÊNCIA"));
    const double w = LarguraUtil();
    const QVector<TColuna> colunas = {
        {QStringLiteral("EMPRESA"), 0, 130},      {QStringLiteral("INSCRIÇÃO"), 132, 78},
        {QStringLiteral("ENDEREÇO"), 212, 120},   {QStringLiteral("BAIRRO"), 334, 70},
        {QStringLiteral("CIDADE"), 406, 70},      {QStringLiteral("UF"), 478, 16},
        {QStringLiteral("CEP"), 496, 46},         {QStringLiteral("TELEFONE"), 544, 62},
        {QStringLiteral("CNAE FISCAL"), 608, 56}, {QStringLiteral("FPAS"), 666, 30},
        {QStringLiteral("SIMPLES"), 698, w - 698},
    };
    // The page header holds four 10-point lines, so its height is 44.
    TBanda& t = AdicionarBanda(TTipoBanda::CabecalhoPagina, 44);
    // Each value is wrapped in an expression that ignores the row, so the header shows whatever
    // the member holds when the page prints, not when the band is built.
    auto linha = [&](double y, const QString& rotulo, std::function<QString()> valor, const QString& nome) {
        t.Rotulo(QRectF(0, y, 90, 10), rotulo, 7, true);
        t.Expressao(QRectF(92, y, w - 92, 10), [valor](const TContextoRelatorio&) { return valor(); }, 7).nome =
            nome;
    };
    linha(0, QStringLiteral("RESPONSÁVEL:"), [this] { return FResponsavel; }, QStringLiteral("qrResponsavel"));
    linha(10, QStringLiteral("NOME CONTATO:"), [this] { return FContato; }, QStringLiteral("qrContato"));
    linha(20, QStringLiteral("INTERNET:"), [this] { return FInternet; }, QStringLiteral("qrInternet"));
    linha(30, QStringLiteral("TELEFONE:"), [this] { return FTelefone; }, QStringLiteral("qrTelefone"));
    // A second page header carries the column titles, so they repeat on every page after the
    // responsible-party lines.
    TBanda& c = AdicionarBanda(TTipoBanda::CabecalhoPagina, 16);
    Titulos(c, colunas, 1, w);

    // Long names and addresses wrap to a second line instead of running on.
    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 22);
    // Must keep the same count and order as colunas, because the loop below pairs them by index;
    // here both hold 11 entries.
    const QVector<TExpressao> valores = {
        [](const TContextoRelatorio& x) { return x.Campo("NO_RAZAO_SOCIAL").trimmed(); },
        [](const TContextoRelatorio& x) {
            return FormatoRelatorio::Inscricao(x.Campo("NU_TIPO_INSO_EMPRA").toInt(), x.Campo("NU_INSCRICAO"));
        },
        [](const TContextoRelatorio& x) { return x.Campo("DE_LOGRADOURO").trimmed(); },
        [](const TContextoRelatorio& x) { return x.Campo("NO_BAIRRO").trimmed(); },
        [](const TContextoRelatorio& x) { return x.Campo("NO_LOCALIDADE").trimmed(); },
        [](const TContextoRelatorio& x) { return x.Campo("SG_UF").trimmed(); },
        [](const TContextoRelatorio& x) {
            // A zero or blank postal code gives an empty cell rather than a formatted run of
            // zeros.
            return x.Campo("NU_CEP").toLongLong() > 0 ? FormatoRelatorio::Cep(x.Campo("NU_CEP")) : QString();
        },
        [](const TContextoRelatorio& x) {
            // A nonpositive DDD is dropped; for example DDD "61" and phone "33334444" give "(61)
            // 33334444", while DDD "0" gives "33334444" alone.
            const QString ddd = x.Campo("NU_DDD").toLongLong() > 0 ? x.Campo("NU_DDD") : QString();
            const QString tel = x.Campo("NU_TELEFONE").toLongLong() > 0 ? x.Campo("NU_TELEFONE") : QString();
            return ddd.isEmpty() ? tel : QStringLiteral("(") + ddd + QStringLiteral(") ") + tel;
        },
        [](const TContextoRelatorio& x) {
            // The value is padded on the left to seven digits, so "530010" prints as "0530010";
            // zero or blank prints nothing.
            return x.Campo("NU_IBGE").toLongLong() > 0 ? x.Campo("NU_IBGE").rightJustified(7, '0') : QString();
        },
        [](const TContextoRelatorio& x) { return x.Campo("NU_INSS").trimmed(); },
        [](const TContextoRelatorio& x) { return x.Campo("NU_SIMPLES").trimmed(); },
    };
    // Cells are 20 points high in a 22-point band and aligned to the top, so a wrapped value uses
    // the second line without shifting the row.
    for (int i = 0; i < colunas.size(); ++i) {
        TRotulo& r = d.Expressao(QRectF(colunas[i].x, 1, colunas[i].largura, 20), valores[i], 7,
                                 Qt::AlignLeft | Qt::AlignTop);
        r.quebrar = true;
        // The cell takes its column title as its name.
        r.nome = colunas[i].titulo;
    }
}

bool TRelEmpresas::Carregar() {
    TResponsavel r;
    // When the responsible party can't be loaded, the four members keep their earlier values,
    // which are empty for a newly built report.
    if (r.CarregarResponsavel()) {
        FResponsavel = FormatoRelatorio::Inscricao(r.TipoInscricao(), r.Inscricao()) + QStringLiteral(" - ") +
                       r.RazaoSocial().trimmed();
        FContato = r.Contato().trimmed();
        FInternet = r.Email().trimmed();
        FTelefone = r.DDD().trimmed().isEmpty() ? r.Telefone().trimmed()
                                                : QStringLiteral("(") + r.DDD().trimmed() + QStringLiteral(") ") +
                                                      r.Telefone().trimmed();
    }
    // Only companies whose state is 'E' or 'A' are listed, ordered by name and then by inscription
    // type and number.
    DefinirDados(DBUtils()->AbrirConsulta(
        QStringLiteral("SELECT EMP.* FROM SVADBG02_EMPRESA EMP WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A') "
                       "ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO")));
    return !SemDados();
}

// -------------------------------------------------------------------- workers

TRelTrabalhadores::TRelTrabalhadores() {
    DefinirDefinicao(QStringLiteral("RELAÇÃO DOS TRABALHADORES CONSTANTES NA BASE"));
    DefinirEmpresa(QStringLiteral("RELATÓRIO PARA CONFERÊNCIA "));
    const double w = LarguraUtil();
    const QVector<TColuna> colunas = {
        {QStringLiteral("NOME TRABALHADOR"), 0, 164}, {QStringLiteral("PIS/PASEP"), 166, 64},
        {QStringLiteral("CART  TRAB"), 232, 62},      {QStringLiteral("DATA NASC"), 296, 50},
        {QStringLiteral("ADMISSÃO"), 348, 50},        {QStringLiteral("DATA OPÇÃO"), 400, 54},
        {QStringLiteral("CATEGORIA"), 456, 48},       {QStringLiteral("MOVIMENTAÇÃO"), 506, 70},
        {QStringLiteral("TOMADOR"), 578, 80},         {QStringLiteral("AVISO PRÉVIO"), 660, w - 660},
    };
    // The group key joins type and number with '|', so the same number under two inscription types
    // still opens two groups.
    DefinirGrupo(0, [](const TContextoRelatorio& x) { return x.Campo("TP_INSCRICAO") + '|' + x.Campo("NU_INSCRICAO"); });
    // The group header is tied to group 0 and also repeats the column titles at y = 19, so every
    // company starts with its own title row.
    TBanda& g = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 34, 0);
    g.Expressao(QRectF(0, 4, w, 12),
                [](const TContextoRelatorio& x) {
                    return InscricaoGrupo(x, "TP_INSCRICAO", "NU_INSCRICAO", "NO_RAZAO_SOCIAL");
                },
                9, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrEmpresaGrupo");
    Titulos(g, colunas, 19, w);
    // The header and the detail band below share Imprime, so a company that isn't ticked loses
    // both its heading and its workers.
    g.imprimir = [this](const TContextoRelatorio& x) { return Imprime(x); };

    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 14);
    d.imprimir = [this](const TContextoRelatorio& x) { return Imprime(x); };
    const QVector<TExpressao> valores = {
        [](const TContextoRelatorio& x) { return x.Campo("NO_EMPREGADO").trimmed(); },
        [](const TContextoRelatorio& x) { return FormatoRelatorio::Pis(x.Campo("PIS_EMPREGADO").trimmed()); },
        [](const TContextoRelatorio& x) -> QString {
            // A category-5 bond has no work card.
            if (x.Campo("CATEGORIA").toInt() == 5) return QString();
            // The card prints when either the number or the series is positive; number "1234" and
            // series "56" give "0001234/00056".
            return x.Campo("NU_CTPS_EMPREGADO").toLongLong() > 0 || x.Campo("NU_SERIE_CTPS_EMPREGADO").toLongLong() > 0
                       ? x.Campo("NU_CTPS_EMPREGADO").rightJustified(7, '0') + QLatin1Char('/') +
                             x.Campo("NU_SERIE_CTPS_EMPREGADO").rightJustified(5, '0')
                       : QString();
        },
        [](const TContextoRelatorio& x) { return DataCampo(x, "DT_NASCIMENTO_EMPREGADO"); },
        [](const TContextoRelatorio& x) { return DataCampo(x, "DT_ADMISSAO"); },
        [](const TContextoRelatorio& x) { return DataCampo(x, "DT_OPCAO_VINCULO"); },
        [](const TContextoRelatorio& x) {
            // A category of "5" prints as "05"; a null category prints nothing.
            return x.Campo("CATEGORIA").isEmpty() ? QString() : x.Campo("CATEGORIA").rightJustified(2, '0');
        },
        [](const TContextoRelatorio& x) {
            const QString data = DataCampo(x, "DT_MOVIMENTACAO_VINCULO");
            const QString codigo = x.Campo("CO_MOVIMENTACAO_VINCULO").trimmed();
            // With only one of the two present, the other side of " - " is left blank.
            if (data.isEmpty() && codigo.isEmpty()) return QString();
            return data + QStringLiteral(" - ") + codigo;
        },
        [](const TContextoRelatorio& x) -> QString {
            // A zero or blank service-taker number prints nothing; type 1 is formatted through
            // FormatoRelatorio::Inscricao, and any other type prints the digits as they are.
            const QString n = x.Campo("NU_INSCRICAO_TMDR_VINCULO").trimmed();
            if (n.toLongLong() <= 0) return QString();
            return x.Campo("NU_TIPO_INSO_TMDR_VINCULO").toInt() == 1 ? FormatoRelatorio::Inscricao(1, n) : n;
        },
        [](const TContextoRelatorio& x) { return x.Campo("IC_AVISO_PREVIO").trimmed(); },
    };
    for (int i = 0; i < colunas.size(); ++i) {
        TRotulo& r = d.Expressao(QRectF(colunas[i].x, 1, colunas[i].largura, 12), valores[i], 7);
        r.nome = colunas[i].titulo;
    }
}

bool TRelTrabalhadores::Imprime(const TContextoRelatorio& x) const {
    // No ticked company means every row prints.
    if (FInscricoes.isEmpty()) return true;
    // Compares as a number, so leading zeros on either side don't matter.
    return FInscricoes.contains(x.Campo("NU_INSCRICAO").trimmed().toLongLong());
}

bool TRelTrabalhadores::Carregar(const QString& ordemEmpresa, const QString& ordemTrabalhador,
                                 const QStringList& inscricoes) {
    // Cleared first so that a second call doesn't keep the companies of the first.
    FInscricoes.clear();
    for (const QString& i : inscricoes) {
        // Punctuation is stripped and the digits read as a number; a blank or all-zero entry gives
        // 0 and is not kept.
        const qint64 n = TUtilitarios::SomenteDigitos(i).toLongLong();
        if (n > 0) FInscricoes.insert(n);
    }
    // Only the known orders reach the statement.
    QString empresa = ordemEmpresa == OrdemEmpresaInscricao() ? QStringLiteral("EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO")
                                                              : QStringLiteral("EMP.NO_RAZAO_SOCIAL");
    // Anything outside OrdensTrabalhador() falls back to its second entry, NO_EMPREGADO.
    const QString trabalhador =
        OrdensTrabalhador().contains(ordemTrabalhador) ? ordemTrabalhador : OrdensTrabalhador().at(1);
    // The right outer join keeps workers with no bond, whose company columns come back null;
    // DISTINCT drops repeated identical rows.
    const QString sql = QStringLiteral(
        "SELECT DISTINCT EMP.NU_TIPO_INSO_EMPRA AS TP_INSCRICAO, CAST(EMP.NU_INSCRICAO AS VARCHAR(14)) AS NU_INSCRICAO, "
        "EMP.NO_RAZAO_SOCIAL, CAST(TRAB.NU_PIS AS CHAR(11)) AS PIS_EMPREGADO, TRAB.NO_EMPREGADO, "
        "TRAB.NU_CTPS AS NU_CTPS_EMPREGADO, TRAB.NU_SERIE_CTPS AS NU_SERIE_CTPS_EMPREGADO, "
        "TRAB.DT_NASCIMENTO AS DT_NASCIMENTO_EMPREGADO, VINC.NU_CATEGORIA AS CATEGORIA, "
        "VINC.NU_TIPO_INSO_TMDR AS NU_TIPO_INSO_TMDR_VINCULO, VINC.DT_ADMISSAO_VINCULO AS DT_ADMISSAO, "
        "VINC.CO_MOVIMENTACAO AS CO_MOVIMENTACAO_VINCULO, VINC.DT_OPCAO AS DT_OPCAO_VINCULO, "
        "VINC.NU_INSCRICAO_TMDR AS NU_INSCRICAO_TMDR_VINCULO, VINC.IC_AVISO_PREVIO, VINC.DT_MOVIMENTACAO_VINCULO "
        "FROM SVADBG02_EMPRESA EMP INNER JOIN SVADBG04_VINCULO_EMPREGATICIO VINC "
        "ON VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO "
        "RIGHT OUTER JOIN SVADBG03_EMPREGADO TRAB ON VINC.NU_PIS = TRAB.NU_PIS "
        "ORDER BY ") + empresa + QStringLiteral(", ") + trabalhador;
    DefinirDados(DBUtils()->AbrirConsulta(sql));
    if (SemDados()) return false;
    // Without ticked companies any row is enough.
    if (FInscricoes.isEmpty()) return true;
    // Something of the ticked companies must be printed.
    TDataSet* ds = Dados();
    // The query returns every company, so this scan makes sure a ticked company is present;
    // otherwise nothing would print and false is returned.
    for (ds->First(); !ds->Eof(); ds->Next())
        if (FInscricoes.contains(ds->FieldByName(QStringLiteral("NU_INSCRICAO")).AsString().trimmed().toLongLong())) {
            // Rewinds to the first row so printing starts at the top after the scan.
            ds->First();
            return true;
        }
    return false;
}

// ------------------------------------------------------ registration changes

TRelAlteracaoCadastral::TRelAlteracaoCadastral() {
    DefinirDefinicao(QStringLiteral("RELATÓRIO DE ALTERAÇÕES CADASTRAIS DO TRABALHADOR"));
    const double w = LarguraUtil();
    const QVector<TColuna> colunas = {
        {QStringLiteral("EMPREGADO"), 0, 190},
        {QStringLiteral("PIS/PASEP"), 192, 70},
        {QStringLiteral("CÓDIGO DO EMPREGADO NA NOVRA"), 264, 130},
        {QStringLiteral("CONTEÚDO ALTERADO"), 396, 190},
        {QStringLiteral("NOVO CONTEÚDO DO CAMPO"), 588, w - 588},
    };
    // The key also holds the company's NOVRA code, so one company under two codes gives two
    // groups.
    DefinirGrupo(0, [](const TContextoRelatorio& x) {
        return x.Campo("NU_TIPO_INSO_EMPRA") + '|' + x.Campo("NU_INSCRICAO") + '|' +
               x.Campo("NU_EMPRESA_NOVRA_ALT_CADASTRAL");
    });
    // The 46-point header stacks the company at y 4, its NOVRA code at y 17 and the column titles
    // at y 31.
    TBanda& g = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 46, 0);
    g.Expressao(QRectF(0, 4, w, 12),
                [](const TContextoRelatorio& x) {
                    return InscricaoGrupo(x, "NU_TIPO_INSO_EMPRA", "NU_INSCRICAO", "NO_RAZAO_SOCIAL");
                },
                9, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrEmpresaGrupo");
    g.Expressao(QRectF(0, 17, w, 12),
                [](const TContextoRelatorio& x) {
                    return QStringLiteral("CÓDIGO DA EMPRESA NA NOVRA: ") +
                           x.Campo("NU_EMPRESA_NOVRA_ALT_CADASTRAL").trimmed();
                },
                8)
        .nome = QStringLiteral("qrEmpresaNovra");
    Titulos(g, colunas, 31, w);
    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 14);
    const QVector<TExpressao> valores = {
        [](const TContextoRelatorio& x) { return x.Campo("NO_EMPREGADO").trimmed(); },
        [](const TContextoRelatorio& x) { return FormatoRelatorio::Pis(x.Campo("NU_PIS")); },
        [](const TContextoRelatorio& x) {
            // Keeps only the digits, then the last 11 padded with zeros: "AB-1234" gives
            // "00000001234"; no digit leaves the cell empty.
            const QString n = TUtilitarios::SomenteDigitos(x.Campo("NU_EMPREGADO_NOVRA_ALT_CDSTL"));
            return n.isEmpty() ? QString() : n.right(11).rightJustified(11, '0');
        },
        [](const TContextoRelatorio& x) { return x.Campo("DE_CONTEUDO_ANTERIOR").trimmed(); },
        [](const TContextoRelatorio& x) { return x.Campo("NO_EMPREGADO").trimmed(); },
    };
    for (int i = 0; i < colunas.size(); ++i) {
        TRotulo& r = d.Expressao(QRectF(colunas[i].x, 1, colunas[i].largura, 12), valores[i], 7);
        r.nome = colunas[i].titulo;
    }
}

bool TRelAlteracaoCadastral::Carregar() {
    // Only changes marked 'S' in IC_CONFIRMACAO are read; the inner joins leave out any change
    // whose company or worker isn't in the base.
    DefinirDados(DBUtils()->AbrirConsulta(QStringLiteral(
        "SELECT AC.NU_TIPO_INSO_EMPRA, AC.NU_INSCRICAO, AC.NU_PIS, AC.NU_EMPRESA_NOVRA_ALT_CADASTRAL, "
        "AC.NU_EMPREGADO_NOVRA_ALT_CDSTL, AC.DE_CONTEUDO_ANTERIOR, EMP.NO_RAZAO_SOCIAL, TRAB.NO_EMPREGADO "
        "FROM SVADBG05_ALTERACAO_CADASTRAL AC "
        "INNER JOIN SVADBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = AC.NU_TIPO_INSO_EMPRA "
        "AND EMP.NU_INSCRICAO = AC.NU_INSCRICAO "
        "INNER JOIN SVADBG03_EMPREGADO TRAB ON TRAB.NU_PIS = AC.NU_PIS "
        "WHERE AC.IC_CONFIRMACAO = 'S' ORDER BY AC.NU_INSCRICAO, TRAB.NO_EMPREGADO")));
    return !SemDados();
}
