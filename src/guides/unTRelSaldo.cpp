/*
 * Builds three banded reports over the account table: a company balance listing grouped by company
 * and by operator company code, a worker statement printed one account per page, and an
 * occurrences report that lists accounts whose PIS situation, name comparison or account situation
 * call for a message. Each constructor lays out its bands once, with expressions that read the
 * current row through TContextoRelatorio. Each Carregar then runs a query, hands the result to
 * DefinirDados and returns false when it is empty. The company and worker reports share
 * SELECT_CONTAS. The occurrences report fills FTextos in Carregar, and its row expressions read
 * that hash, so Carregar must run before preparation.
 */
#include "guides/unTRelSaldo.h"

#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

// Turns the UTF-8 literals, including the accented titles, into QString.
QString T(const char* s) { return QString::fromUtf8(s); }

// Reads the registration type and number of the current row. The defaults name the columns every
// caller here uses. The result is empty when the number is blank or zero, as
// FormatoRelatorio::Inscricao decides.
QString InscricaoDe(const TContextoRelatorio& x, const char* tipo = "NU_TIPO_INSO_EMPRA",
                    const char* numero = "NU_INSCRICAO") {
    return FormatoRelatorio::Inscricao(x.Campo(tipo).toInt(), x.Campo(numero));
}
// Strips non-digits and left-pads with zeros, so "12-3" at width 5 gives "00123". A text with no
// digits stays empty instead of becoming all zeros.
QString Digitos(const QString& t, int largura) {
    const QString d = TUtilitarios::SomenteDigitos(t);
    return d.isEmpty() ? QString() : d.rightJustified(largura, u'0');
}
QString DataDe(const TContextoRelatorio& x, const char* campo) {
    // Returns "" when there is no dataset or no such column, so the expression never reads an
    // absent field.
    if (!x.dados || !x.dados->FieldExists(campo)) return QString();
    return FormatoRelatorio::Data(x.dados->FieldByName(campo).AsDate());
}
// Pads to two characters, so "5" gives "05". Unlike Digitos, an absent or blank field becomes
// "00".
QString Categoria(const TContextoRelatorio& x) { return x.Campo("NU_CATEGORIA").rightJustified(2, u'0'); }

// Ends in a WHERE clause so callers can append " AND ..." filters. It drops accounts in situation
// 3, and the LEFT JOIN keeps accounts with no company row, whose name is then blank.
const char* const SELECT_CONTAS =
    "SELECT C.*, E.NO_RAZAO_SOCIAL FROM SVADBG10_CONTA_EMPREGADO_VADR C "
    "LEFT JOIN SVADBG02_EMPRESA E ON E.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = C.NU_INSCRICAO "
    "WHERE C.NU_SITUACAO_CONTA_EMPREGADO <> 3";

} // namespace

// ================================================================ company

TRelSaldoEmpresa::TRelSaldoEmpresa() {
    DefinirDefinicao(T(TITULO_SALDO_EMPRESA));
    const double w = LarguraUtil();
    // Type and number are joined with '|' so the pairs stay distinct: type 1 with number 123 gives
    // "1|123", while type 11 with number 23 gives "11|23".
    DefinirGrupo(0, [](const TContextoRelatorio& x) { return x.Campo("NU_TIPO_INSO_EMPRA") + '|' + x.Campo("NU_INSCRICAO"); });
    // Nested under the company level. A change of operator code, or of company (which restarts
    // every inner level), reprints the level-1 header.
    DefinirGrupo(1, [](const TContextoRelatorio& x) { return x.Campo("NU_EMPRESA_NOVRA"); });
    TBanda& e = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 18, 0);
    e.Expressao(QRectF(0, 4, w, 12),
                [](const TContextoRelatorio& x) {
                    return T("EMPRESA: ") + InscricaoDe(x) + T(" - ") + x.Campo("NO_RAZAO_SOCIAL").trimmed();
                },
                9, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrEmpresa");
    // Holds the operator code at y=2 and the column titles at y=18, with a rule at 33, so the
    // titles repeat under each operator code.
    TBanda& n = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 34, 1);
    n.Expressao(QRectF(0, 2, w, 12),
                [](const TContextoRelatorio& x) {
                    return T("CÓDIGO EMPRESA NOVRA: ") + Digitos(x.Campo("NU_EMPRESA_NOVRA"), 14);
                },
                8, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrEmpresaNovra");
    struct Coluna {
        const char* titulo;
        double x, largura;
    };
    // One table feeds both the title labels and, through col, the detail cells, which keeps them
    // aligned. The last width, w - 480, takes what remains of the usable width.
    const Coluna c[] = {{"NOME TRABALHADOR", 0, 150}, {"ADMISSÃO", 152, 50},       {"CATEGORIA", 204, 44},
                        {"SALDO PARA FINS RESCISÓRIOS", 250, 90}, {"CÓDIGO TRABALHADOR NOVRA", 342, 70},
                        {"PIS/PASEP", 414, 64},       {"CRED. JUROS", 480, w - 480}};
    // Lets the long titles wrap inside their 14-point-high cells.
    for (const Coluna& k : c) n.Rotulo(QRectF(k.x, 18, k.largura, 14), T(k.titulo), 6, true).quebrar = true;
    n.linhas << QLineF(0, 33, w, 33);
    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 12);
    auto col = [&](int i, TExpressao ex, const QString& nome, int al = Qt::AlignLeft | Qt::AlignVCenter) {
        d.Expressao(QRectF(c[i].x, 0, c[i].largura, 12), std::move(ex), 7, al).nome = nome;
    };
    col(0, [](const TContextoRelatorio& x) { return x.Campo("NO_EMPREGADO").trimmed(); }, "NO_EMPREGADO");
    col(1, [](const TContextoRelatorio& x) { return DataDe(x, "DT_ADMISSAO_VINCULO"); }, "DT_ADMISSAO_VINCULO");
    col(2, Categoria, "NU_CATEGORIA");
    col(3,
        [](const TContextoRelatorio& x) {
            // Without a dataset the value formats as "0,00".
            return FormatoRelatorio::Valor(x.dados ? x.dados->FieldByName("VR_SALDO_RESCISORIO").AsFloat() : 0);
        },
        "VR_SALDO_RESCISORIO", Qt::AlignRight | Qt::AlignVCenter);
    col(4, [](const TContextoRelatorio& x) { return Digitos(x.Campo("NU_EMPREGADO_NOVRA"), 11); }, "NU_EMPREGADO_NOVRA");
    col(5, [](const TContextoRelatorio& x) { return FormatoRelatorio::Pis(x.Campo("NU_PIS")); }, "NU_PIS");
    col(6, [](const TContextoRelatorio& x) { return DataDe(x, "DT_CREDITO_JUROS"); }, "DT_CREDITO_JUROS");
}

bool TRelSaldoEmpresa::Carregar(int tipoInscricao, qint64 inscricao, const QString& ordem, bool descendente) {
    // Only these four names are ever pasted into the ORDER BY. Any other text, including empty,
    // falls back to NU_PIS.
    static const QStringList ordens = {"NU_PIS", "NO_EMPREGADO", "DT_ADMISSAO_VINCULO", "VR_SALDO_RESCISORIO"};
    const QString coluna = ordens.contains(ordem) ? ordem : QStringLiteral("NU_PIS");
    // NU_EMPRESA_NOVRA sorts first so the level-1 group keys arrive together. DESC applies only to
    // the chosen column, and NU_EMPREGADO_NOVRA breaks ties. The numeric filters are built with
    // QString::number.
    DefinirDados(DBUtils()->AbrirConsulta(
        QString::fromLatin1(SELECT_CONTAS) + " AND C.NU_TIPO_INSO_EMPRA = " + QString::number(tipoInscricao) +
        " AND C.NU_INSCRICAO = " + QString::number(inscricao) + " ORDER BY C.NU_EMPRESA_NOVRA, C." + coluna +
        (descendente ? " DESC" : "") + ", C.NU_EMPREGADO_NOVRA"));
    return !SemDados();
}

// ================================================================= worker

TRelSaldoTrabalhador::TRelSaldoTrabalhador() {
    DefinirDefinicao(T(TITULO_SALDO_TRABALHADOR));
    const double w = LarguraUtil();
    // No groups are defined, so this single 190-point detail band is the whole statement for one
    // account row.
    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 190);
    // Montar forces a page only for rows after the first, so each account after the first starts
    // its own page.
    d.novaPagina = true;
    // Puts a bold label in the left 170 points and its value from x=172 to the right edge on the
    // same line. Rows step down by 14 points.
    auto par = [&](double y, const char* rotulo, TExpressao ex, const QString& nome) {
        d.Rotulo(QRectF(0, y, 170, 12), T(rotulo), 8, true);
        d.Expressao(QRectF(172, y, w - 172, 12), std::move(ex), 8).nome = nome;
    };
    par(4, "EMPRESA", [](const TContextoRelatorio& x) { return x.Campo("NO_RAZAO_SOCIAL").trimmed(); }, "qrEmpresa");
    par(18, "INSCRIÇÃO", [](const TContextoRelatorio& x) { return InscricaoDe(x); }, "qrInscricao");
    par(32, "CÓDIGO EMPRESA NOVRA",
        [](const TContextoRelatorio& x) { return Digitos(x.Campo("NU_EMPRESA_NOVRA"), 14); }, "qrEmpresaNovra");
    // A line of 90 underscores separates the company block from the worker block.
    d.Rotulo(QRectF(0, 46, w, 10), QString(90, u'_'), 8);
    par(62, "NOME TRABALHADOR ", [](const TContextoRelatorio& x) { return x.Campo("NO_EMPREGADO").trimmed(); },
        "qrNome");
    par(76, "CÓDIGO TRABALHADOR NOVRA ",
        [](const TContextoRelatorio& x) { return Digitos(x.Campo("NU_EMPREGADO_NOVRA"), 11); }, "qrEmpregadoNovra");
    par(90, "PIS/PASEP", [](const TContextoRelatorio& x) { return FormatoRelatorio::Pis(x.Campo("NU_PIS")); }, "qrPis");
    par(104, "ADMISSÃO", [](const TContextoRelatorio& x) { return DataDe(x, "DT_ADMISSAO_VINCULO"); }, "qrAdmissao");
    par(118, "CATEGORIA", Categoria, "qrCategoria");
    d.Rotulo(QRectF(0, 132, w, 10), QString(90, u'_'), 8);
    // The "SALDO EM" line shows the interest credit date.
    par(148, "SALDO EM  ", [](const TContextoRelatorio& x) { return DataDe(x, "DT_CREDITO_JUROS"); }, "qrSaldoEm");
    par(162, "SALDO PARA FINS RESCISÓRIOS ",
        [](const TContextoRelatorio& x) {
            return T("R$ ") +
                   FormatoRelatorio::Valor(x.dados ? x.dados->FieldByName("VR_SALDO_RESCISORIO").AsFloat() : 0);
        },
        "qrSaldo");
}

bool TRelSaldoTrabalhador::Carregar(qint64 pis, int tipoInscricao, qint64 inscricao, const QString& empregadoNovra) {
    QString sql = QString::fromLatin1(SELECT_CONTAS) + " AND C.NU_PIS = " + QString::number(pis);
    // The company filter is added only when tipoInscricao is above zero. With the default 0 every
    // company of the PIS is listed, and inscricao is ignored.
    if (tipoInscricao > 0)
        sql += " AND C.NU_TIPO_INSO_EMPRA = " + QString::number(tipoInscricao) +
               " AND C.NU_INSCRICAO = " + QString::number(inscricao);
    // The operator code is quoted as text through SqlTexto. An empty code adds no filter.
    if (!empregadoNovra.isEmpty()) sql += " AND C.NU_EMPREGADO_NOVRA = " + TUtilitarios::SqlTexto(empregadoNovra);
    // Ordered by company and then by operator code, so the pages come out grouped per company.
    DefinirDados(DBUtils()->AbrirConsulta(sql + " ORDER BY C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_EMPREGADO_NOVRA"));
    return !SemDados();
}

// ============================================================ occurrences

QStringList TRelOcorrenciaSaldo::Ocorrencias(int situacaoPis, int situacaoConta, const QString& nomeCadastro,
                                             const QString& nomeSaldo, const QHash<int, QString>& textos) {
    QStringList r;
    auto linha = [&](int codigo) {
        // The code is padded to four digits, so 233 gives "0233 - " followed by its text. A code
        // missing from textos leaves only "0233 - ".
        r << QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0')) + T(" - ") + textos.value(codigo);
    };
    // The names are compared without surrounding spaces and without regard to case.
    const bool iguais = nomeCadastro.trimmed().toUpper() == nomeSaldo.trimmed().toUpper();
    // The two PIS cases exclude each other: situation 1 with differing names gives 233, situation
    // 2 with equal names gives 234.
    if (situacaoPis == 1 && !iguais) linha(233);
    else if (situacaoPis == 2 && iguais) linha(234);
    // Account situations 1 to 3 map to 235 to 237, so situation 2 gives 236. This line follows any
    // PIS line, so an account can carry two lines.
    if (situacaoConta >= 1 && situacaoConta <= 3) linha(234 + situacaoConta);
    return r;
}

TRelOcorrenciaSaldo::TRelOcorrenciaSaldo() {
    DefinirDefinicao(T(TITULO_OCORRENCIA_SALDO));
    const double w = LarguraUtil();
    // A single group level per company. Its 44-point header holds the company line, the company
    // occurrence and the column titles, so the titles repeat for each company.
    DefinirGrupo(0, [](const TContextoRelatorio& x) { return x.Campo("NU_TIPO_INSO_EMPRA") + '|' + x.Campo("NU_INSCRICAO"); });
    TBanda& e = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 44, 0);
    e.Expressao(QRectF(0, 4, w, 12),
                [](const TContextoRelatorio& x) {
                    return T("EMPRESA: ") + InscricaoDe(x) + T(" - ") + x.Campo("NO_RAZAO_SOCIAL").trimmed();
                },
                9, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrEmpresa");
    e.Expressao(QRectF(0, 16, w, 12),
                [](const TContextoRelatorio& x) {
                    // The company occurrence prints only when its situation is above zero;
                    // otherwise the line is blank.
                    return x.Campo("NU_SITUACAO_CONTA_EMPRESA").toInt() > 0
                               ? T("OCORRENCIA: ") + x.Campo("DE_SITUACAO_CONTA_EMPRESA").trimmed()
                               : QString();
                },
                8)
        .nome = QStringLiteral("qrOcorrenciaEmpresa");
    const double xs[] = {0, 70, 250, 340};
    const char* titulos[] = {"PIS/PASEP", "NOME", "CÓDIGO DO TRABALHADOR NA NOVRA", "OCORRÊNCIA"};
    for (int i = 0; i < 4; ++i) {
        // Each title's width runs to the next x (70, 180, 90), and the last one runs to the usable
        // width minus 340.
        TRotulo& r = e.Rotulo(QRectF(xs[i], 30, (i < 3 ? xs[i + 1] : w) - xs[i], 12), T(titulos[i]), 7, true);
        r.nome = QStringLiteral("qrTitulo%1").arg(i);
    }
    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 24);
    // Skips rows with no worker occurrence. Rows the query returns only because of the company
    // situation print no detail, but their group header still shows the company occurrence.
    d.imprimir = [this](const TContextoRelatorio& x) {
        return !Ocorrencias(x.Campo("NU_SITUACAO_PIS").toInt(), x.Campo("NU_SITUACAO_CONTA_EMPREGADO").toInt(),
                            x.Campo("NOMECAD"), x.Campo("NOMESALDO"), FTextos)
                    .isEmpty();
    };
    d.Expressao(QRectF(xs[0], 0, 68, 12),
                [](const TContextoRelatorio& x) {
                    // The digits are padded to 11 before the PIS format is applied.
                    return TUtilitarios::FormatarPIS(TUtilitarios::SomenteDigitos(x.Campo("NU_PIS")).rightJustified(11, u'0'));
                },
                7)
        .nome = QStringLiteral("NU_PIS");
    d.Expressao(QRectF(xs[1], 0, 178, 12), [](const TContextoRelatorio& x) { return x.Campo("NOMESALDO").trimmed(); }, 7)
        .nome = QStringLiteral("NOMESALDO");
    d.Expressao(QRectF(xs[2], 0, 88, 12),
                [](const TContextoRelatorio& x) {
                    const QString n = TUtilitarios::SomenteDigitos(x.Campo("NU_EMPREGADO_NOVRA"));
                    // A blank or all-zero operator code prints nothing, while "123" prints
                    // "00000000123".
                    return n.isEmpty() || n.toLongLong() == 0 ? QString() : n.rightJustified(11, u'0');
                },
                7)
        .nome = QStringLiteral("NU_EMPREGADO_NOVRA");
    // The cell is 24 points high, room for two 12-point lines. The occurrences are joined with a
    // newline, aligned to the top and wrapped.
    TRotulo& o = d.Expressao(QRectF(xs[3], 0, w - xs[3], 24),
                             [this](const TContextoRelatorio& x) {
                                 return Ocorrencias(x.Campo("NU_SITUACAO_PIS").toInt(),
                                                    x.Campo("NU_SITUACAO_CONTA_EMPREGADO").toInt(), x.Campo("NOMECAD"),
                                                    x.Campo("NOMESALDO"), FTextos)
                                     .join(u'\n');
                             },
                             7, Qt::AlignLeft | Qt::AlignTop);
    o.quebrar = true;
    o.nome = QStringLiteral("qrOcorrencia");
}

bool TRelOcorrenciaSaldo::Carregar(const TChaveVinculo* vinculo) {
    // Cleared so texts from an earlier Carregar do not remain.
    FTextos.clear();
    auto m = DBUtils()->AbrirConsulta(QStringLiteral(
        "SELECT NU_MENSAGEM, DE_MENSAGEM FROM SVADBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM BETWEEN 233 AND 237"));
    // Maps each message number to its trimmed text. The range 233 to 237 covers every code
    // Ocorrencias emits.
    for (m->First(); !m->Eof(); m->Next()) FTextos.insert(m->Fields(0).AsInteger(), m->Fields(1).AsString().trimmed());
    // NomeCad comes from the worker register joined by PIS, and NomeSaldo from the account. The
    // bond is matched on five keys, and movement states 2 and 3 are excluded, with null counted as
    // 0. The WHERE repeats the Ocorrencias rules, except that case 233 also requires company
    // situation 0. Rows with a company situation above zero are kept as well.
    QString sql = QStringLiteral(
        "SELECT SaldoTrab.NU_TIPO_INSO_EMPRA, SaldoTrab.NU_INSCRICAO, Emp.NO_RAZAO_SOCIAL, SaldoTrab.NU_PIS, "
        "SaldoTrab.NU_EMPREGADO_NOVRA, SaldoTrab.NU_EMPRESA_NOVRA, SaldoTrab.NU_SITUACAO_PIS, "
        "SaldoTrab.NU_SITUACAO_CONTA_EMPREGADO, SaldoTrab.NU_SITUACAO_CONTA_EMPRESA, Sit.DE_SITUACAO_CONTA_EMPRESA, "
        "Trab.NO_EMPREGADO AS NomeCad, SaldoTrab.NO_EMPREGADO AS NomeSaldo "
        "FROM SVADBG02_EMPRESA Emp "
        "JOIN SVADBG10_CONTA_EMPREGADO_VADR SaldoTrab ON SaldoTrab.NU_TIPO_INSO_EMPRA = Emp.NU_TIPO_INSO_EMPRA AND "
        "SaldoTrab.NU_INSCRICAO = Emp.NU_INSCRICAO "
        "LEFT JOIN SVADBT19_TPO_STCO_CONTA_EMPRESA Sit ON Sit.NU_SITUACAO_CONTA_EMPRESA = SaldoTrab.NU_SITUACAO_CONTA_EMPRESA "
        "JOIN SVADBG03_EMPREGADO Trab ON Trab.NU_PIS = SaldoTrab.NU_PIS "
        "JOIN SVADBG04_VINCULO_EMPREGATICIO Vinc ON Vinc.NU_TIPO_INSO_EMPRA = SaldoTrab.NU_TIPO_INSO_EMPRA AND "
        "Vinc.NU_INSCRICAO = SaldoTrab.NU_INSCRICAO AND Vinc.NU_PIS = SaldoTrab.NU_PIS AND "
        "Vinc.NU_CATEGORIA = SaldoTrab.NU_CATEGORIA AND Vinc.DT_ADMISSAO_VINCULO = SaldoTrab.DT_ADMISSAO_VINCULO "
        "WHERE COALESCE(Vinc.IC_ESTADO_MOVIMENTO, 0) NOT IN (2, 3) AND ("
        "(COALESCE(SaldoTrab.NU_SITUACAO_CONTA_EMPRESA, 0) = 0 AND SaldoTrab.NU_SITUACAO_PIS = 1 AND "
        "UPPER(TRIM(SaldoTrab.NO_EMPREGADO)) <> UPPER(TRIM(Trab.NO_EMPREGADO))) OR "
        "(SaldoTrab.NU_SITUACAO_PIS = 2 AND UPPER(TRIM(SaldoTrab.NO_EMPREGADO)) = UPPER(TRIM(Trab.NO_EMPREGADO))) OR "
        "SaldoTrab.NU_SITUACAO_CONTA_EMPREGADO IN (1, 2, 3) OR SaldoTrab.NU_SITUACAO_CONTA_EMPRESA > 0)");
    // Appends the bond's own condition, built against the SaldoTrab alias.
    if (vinculo) sql += " AND " + vinculo->Condicao(QStringLiteral("SaldoTrab"));
    // Ordered by company so that each group-0 key arrives as one run of rows.
    DefinirDados(DBUtils()->AbrirConsulta(sql + " ORDER BY SaldoTrab.NU_TIPO_INSO_EMPRA, SaldoTrab.NU_INSCRICAO"));
    return !SemDados();
}
