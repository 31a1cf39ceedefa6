/*
 * Prints the termination payment guides from the stored guide tables. TRelGuiaTotalizadora lays
 * out a company guide as two copies on one page, one for the company and one for the bank, each
 * with framed cells, the typeable line and a bar code; its static helpers turn the stored 48-digit
 * line into bar-code digits, the identifier and a grouped display. TREL_Padrao_Recolhimento prints
 * one page per worker of a guide, with employer and worker data, a grid of amounts added in whole
 * cents and a payment block shown only once the guide is paid. Both build their bands in the
 * constructor and then need Carregar (or CarregarPorArquivo) to open their rows.
 */
#include "guides/unTRelGuias.h"
#include "guides/unTPintorRelatorio.h"

#include <cmath>

#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QRegularExpression>

namespace {

// Gives an empty version when there is no database helper or connection, or when reading it throws
// a std::exception, so building a report never fails on it.
QString VersaoAtual() {
    if (!DBUtils() || !DBUtils()->Conectado()) return QString();
    try {
        return Utilitarios()->VersaoSistema(true);
    } catch (const std::exception&) {
        return QString();
    }
}

// An invalid QDate stands for a missing dataset or column; the statement below uses that to tell
// an unpaid guide.
QDate DataCampo(const TContextoRelatorio& x, const char* campo) {
    if (!x.dados || !x.dados->FieldExists(campo)) return QDate();
    return x.dados->FieldByName(campo).AsDate();
}

// A missing dataset or column counts as 0, so it adds nothing to the sums.
double ValorCampo(const TContextoRelatorio& x, const char* campo) {
    if (!x.dados || !x.dados->FieldExists(campo)) return 0;
    return x.dados->FieldByName(campo).AsFloat();
}

// A framed cell: caption at the top, the value under it.
void Celula(TBanda& b, const QRectF& r, const QString& legenda, TExpressao valor, const QString& nome,
            double tamanho = 9, int alinhamento = Qt::AlignLeft | Qt::AlignVCenter) {
    // The cell's frame; the caption takes the top 8 points in 6-point type and the value fills the
    // rest, 10 points shorter and inset by 3 on each side.
    b.molduras << r;
    b.Rotulo(QRectF(r.x() + 2, r.y() + 1, r.width() - 4, 8), legenda, 6);
    TRotulo& v = b.Expressao(QRectF(r.x() + 3, r.y() + 9, r.width() - 6, r.height() - 10), std::move(valor), tamanho,
                             alinhamento);
    v.nome = nome;
}

// The column name is kept as a pointer inside the expression, so it must live as long as the
// report; the literals passed here do.
TExpressao Texto(const char* campo) {
    return [campo](const TContextoRelatorio& x) { return x.Campo(campo).trimmed(); };
}

// Every text value placed into a statement in this file goes through SqlTexto.
QString QuoteSql(const QString& s) { return TUtilitarios::SqlTexto(s); }

} // namespace

// ----------------------------------------------------------------- company guide

TRelGuiaPadrao::TRelGuiaPadrao() {
    // The company guide is an A4 portrait page with fixed margins; the version is read once, when
    // the report is built.
    DefinirPapel(QPageSize::A4, QPageLayout::Portrait);
    DefinirMargens(QMarginsF(28, 24, 28, 24));
    DefinirTitulo(QStringLiteral("Guia de Recolhimento Rescisório do VADR"));
    FVersao = VersaoAtual();
}

QString TRelGuiaTotalizadora::CodigoBarras(const QString& linha48) {
    const QString d = TUtilitarios::SomenteDigitos(linha48);
    // Only a value with exactly 48 digits, once punctuation is dropped, is converted; anything
    // else comes back trimmed as it was stored.
    if (d.size() == 48) return TUtilitarios::CodigoBarrasDaLinha(d);
    return linha48.trimmed();
}

QString TRelGuiaTotalizadora::Identificador(const QString& linha48) {
    const QString c = CodigoBarras(linha48);
    // The identifier is the last 17 characters (positions 27 to 43) of a 44-character code; a code
    // of any other length gives an empty identifier.
    return c.size() == 44 ? c.mid(27, 17) : QString();
}

QString TRelGuiaTotalizadora::LinhaEmGrupos(const QString& linha48) {
    const QString d = TUtilitarios::SomenteDigitos(linha48);
    if (d.size() != 48) return linha48.trimmed();
    // Four groups of 12 digits separated by two spaces; a value without exactly 48 digits is shown
    // trimmed as stored.
    return d.mid(0, 12) + "  " + d.mid(12, 12) + "  " + d.mid(24, 12) + "  " + d.mid(36, 12);
}

TRelGuiaTotalizadora::TRelGuiaTotalizadora() {
    const double w = LarguraUtil();
    // Each copy is 388 points high with 8 points between them, so the single detail band is 784
    // points high and holds both.
    const double alturaVia = 388;
    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 2 * alturaVia + 8);
    // Each guide row starts a new page, so every guide gets its own page with both copies.
    d.novaPagina = true;
    for (int via = 0; via < 2; ++via) {
        // The bank copy starts at 396; its cut line is drawn 4 points above, in the middle of the
        // gap.
        const double y = via * (alturaVia + 8);
        const bool banco = via == 1;
        // The suffix keeps the names of the two copies' fields apart, for example qrRazaoEmpresa
        // and qrRazaoBanco.
        const QString sufixo = banco ? QStringLiteral("Banco") : QStringLiteral("Empresa");
        if (banco) d.linhas << QLineF(0, y - 4, w, y - 4); // cut line between the copies
        d.molduras << QRectF(0, y, w, alturaVia);
        d.molduras << QRectF(4, y + 4, 50, 28);
        d.Rotulo(QRectF(4, y + 4, 50, 28), QStringLiteral("VADR"), 12, true, Qt::AlignCenter);
        d.Rotulo(QRectF(60, y + 4, w - 160, 14), QStringLiteral("TOLV ELETRÔNICA - Guia de Recolhimento Rescisório do VADR"),
                 9, true);
        d.Expressao(QRectF(60, y + 19, w - 200, 12),
                    [](const TContextoRelatorio& x) {
                        return QStringLiteral("Data de Impressão: ") + x.momento.date().toString("dd/MM/yyyy");
                    },
                    7);
        d.Rotulo(QRectF(w - 96, y + 4, 92, 14), QStringLiteral("Via ") + sufixo, 10, true,
                 Qt::AlignRight | Qt::AlignVCenter)
            .nome = QStringLiteral("qrVia") + sufixo;
        double l = y + 36;
        const double h = 26;
        // The right-hand cells start at 62% of the width; the left ones run from 4 up to there.
        const double c1 = w * 0.62;
        Celula(d, QRectF(4, l, c1 - 4, h), QStringLiteral("01 - Razão social/Nome"), Texto("NO_RAZAO_SOCIAL"),
               "qrRazao" + sufixo);
        Celula(d, QRectF(c1, l, w - c1 - 4, h), QStringLiteral("02 - CNPJ/CEI"),
               [](const TContextoRelatorio& x) {
                   return FormatoRelatorio::Inscricao(x.Campo("NU_TIPO_INSCRICAO_GUIA").toInt(),
                                                      x.Campo("NU_INSCRICAO_GUIA"));
               },
               "qrInscricao" + sufixo);
        l += h;
        Celula(d, QRectF(4, l, c1 - 4, h), QStringLiteral("03 - Endereço (logradouro, nº, andar, apartamento)"),
               Texto("DE_LOGRADOURO"), "qrEndereco" + sufixo);
        Celula(d, QRectF(c1, l, w - c1 - 4, h), QStringLiteral("04 - Contato/DDD/telefone"),
               [](const TContextoRelatorio& x) {
                   // Phone and DDD are shown untrimmed and joined with "-"; when both are empty
                   // the cell is left blank.
                   const QString ddd = x.Campo("NU_DDD"), tel = x.Campo("NU_TELEFONE");
                   if (ddd.isEmpty() && tel.isEmpty()) return QString();
                   return ddd + "-" + tel;
               },
               "qrTelefone" + sufixo);
        l += h;
        Celula(d, QRectF(4, l, 90, h), QStringLiteral("05 - CEP"),
               [](const TContextoRelatorio& x) { return FormatoRelatorio::Cep(x.Campo("NU_CEP")); }, "qrCep" + sufixo);
        Celula(d, QRectF(94, l, 170, h), QStringLiteral("06 - Bairro/distrito"), Texto("NO_BAIRRO"),
               "qrBairro" + sufixo);
        Celula(d, QRectF(264, l, w - 264 - 54, h), QStringLiteral("07 - Município"), Texto("NO_LOCALIDADE"),
               "qrMunicipio" + sufixo);
        Celula(d, QRectF(w - 54, l, 50, h), QStringLiteral("08 - UF"), Texto("SG_UF_GUIA_TOTALIZADORA"),
               "qrUF" + sufixo);
        l += h;
        Celula(d, QRectF(4, l, 90, h), QStringLiteral("09 - FPAS"), Texto("NU_FPAS_GUIA"), "qrFpas" + sufixo);
        Celula(d, QRectF(94, l, 80, h), QStringLiteral("10 - Simples"), Texto("NU_SIMPLES_GUIA"), "qrSimples" + sufixo);
        Celula(d, QRectF(174, l, 180, h), QStringLiteral("11- Identificador"),
               [](const TContextoRelatorio& x) { return Identificador(x.Campo("CO_BARRAS")); },
               "qrIdentificador" + sufixo);
        // Both copies show the count; only its caption differs between them.
        Celula(d, QRectF(354, l, w - 358, h),
               banco ? QStringLiteral("14 - Qtde Trabalhadores") : QStringLiteral("11-Qtd Trabalhador"),
               [](const TContextoRelatorio& x) {
                   // QT_TRABALHADORES comes from the count in Consultar; an empty value is shown
                   // as "0".
                   const QString q = x.Campo("QT_TRABALHADORES");
                   return q.isEmpty() ? QStringLiteral("0") : q;
               },
               "qrQtd" + sufixo);
        l += h;
        Celula(d, QRectF(4, l, 200, h), QStringLiteral("12- Total a Recolher"),
               [](const TContextoRelatorio& x) { return FormatoRelatorio::Valor(ValorCampo(x, "VR_TOTAL_RECOLHIDO")); },
               "qrTotal" + sufixo, 10, Qt::AlignRight | Qt::AlignVCenter);
        // The validity cell is framed by hand because it holds two lines: the bold date and the
        // warning under it.
        d.molduras << QRectF(204, l, w - 208, h);
        d.Expressao(QRectF(207, l + 1, w - 214, 12),
                    [](const TContextoRelatorio& x) {
                        return QStringLiteral("13- Data de Validade = ") +
                               FormatoRelatorio::Data(DataCampo(x, "DT_RECOLHIMENTO"));
                    },
                    8, Qt::AlignLeft | Qt::AlignVCenter, true)
            .nome = "qrValidade" + sufixo;
        d.Rotulo(QRectF(207, l + 13, w - 214, 11), QStringLiteral("Atenção: não receber após Validade"), 7);
        l += h + 6;
        d.Rotulo(QRectF(4, l, 200, 10), QStringLiteral("Código de Barras"), 7, true);
        d.Expressao(QRectF(4, l + 10, w - 8, 14),
                    [](const TContextoRelatorio& x) { return LinhaEmGrupos(x.Campo("CO_BARRAS")); }, 10,
                    Qt::AlignLeft | Qt::AlignVCenter, true)
            .nome = "qrLinhaDigitavel" + sufixo;
        // The bar code sits 30 points below the caption, 50 points high with a one-point module,
        // drawn from the digits built by CodigoBarras.
        TCodigoBarrasBanda cb;
        cb.origem = QPointF(20, l + 30);
        cb.modulo = 1;
        cb.altura = 50;
        cb.digitos = [](const TContextoRelatorio& x) { return CodigoBarras(x.Campo("CO_BARRAS")); };
        // The bars are left out when the stored CO_BARRAS, trimmed, is the single letter "A".
        cb.visivel = [](const TContextoRelatorio& x) { return x.Campo("CO_BARRAS").trimmed() != QLatin1String("A"); };
        d.codigos << cb;
        // The bank's stamp under the bar code (the bars keep their quiet zones).
        const double ya = l + 30 + 50 + 12;
        d.molduras << QRectF(w - 220, ya, 216, 60);
        d.Rotulo(QRectF(w - 218, ya + 1, 212, 10), QStringLiteral("Autenticação mecânica"), 6);
        // The version line sits 14 points above the bottom of each copy's frame.
        d.Expressao(QRectF(4, y + alturaVia - 14, w - 8, 12),
                    [this](const TContextoRelatorio&) { return QStringLiteral("Versão do Aplicativo: ") + FVersao; },
                    7)
            .nome = "qrVersao" + sufixo;
    }
}

bool TRelGuiaTotalizadora::Consultar(const QString& condicao, const QString& ordem) {
    QString col = ordem.trimmed();
    // The order is accepted only as a single name of capital letters, digits and underscores, so
    // it can be appended to the statement; anything else orders by CO_BARRAS.
    static const QRegularExpression valida(QStringLiteral("^[A-Z_0-9]+$"));
    if (!valida.match(col).hasMatch()) col = QStringLiteral("CO_BARRAS");
    // The condition is pasted in as it comes, so callers build it from quoted values; each guide
    // row also gets QT_TRABALHADORES, the count of individual guides with its bar code.
    const QString sql =
        QStringLiteral("SELECT GUIAEMP.*, (SELECT COUNT(*) FROM SVADBG09_GUIA_INDIVIDUAL GUIATRA "
                       "WHERE GUIATRA.CO_BARRAS = GUIAEMP.CO_BARRAS) AS QT_TRABALHADORES "
                       "FROM SVADBG08_GUIA_TOTALIZADORA GUIAEMP WHERE ") +
        condicao + QStringLiteral(" ORDER BY GUIAEMP.") + col;
    DefinirDados(DBUtils()->AbrirConsulta(sql));
    return !SemDados();
}

// Blank codes are skipped; the remaining ones are joined with OR, so the statement returns every
// guide whose code matches any of them.
bool TRelGuiaTotalizadora::Carregar(const QStringList& codigosBarras, const QString& ordem) {
    QStringList partes;
    for (const QString& c : codigosBarras)
        if (!c.trimmed().isEmpty()) partes << QStringLiteral(" GUIAEMP.CO_BARRAS = ") + QuoteSql(c.trimmed());
    // Without a usable code no statement runs and nothing is loaded.
    if (partes.isEmpty()) return false;
    return Consultar(partes.join(QStringLiteral(" OR ")), ordem);
}

bool TRelGuiaTotalizadora::CarregarPorArquivo(const QString& identificador) {
    if (identificador.trimmed().isEmpty()) return false;
    // All guides of one sent file, ordered by company name; a blank identifier loads nothing.
    return Consultar(QStringLiteral("GUIAEMP.NU_IDENTIFICADOR_ARQUIVO = ") + QuoteSql(identificador.trimmed()),
                     QStringLiteral("NO_RAZAO_SOCIAL"));
}

// ------------------------------------------------------------ worker statement

QString TREL_Padrao_Recolhimento::BancoAgencia(const QString& banco, const QString& agencia) {
    // A bank and agency that are both blank give an empty text.
    const QString b = banco.trimmed(), a = agencia.trimmed();
    if (b.isEmpty() && a.isEmpty()) return QString();
    const QString ag = a.rightJustified(6, QLatin1Char('0'));
    // The agency is padded to six digits, and its last digit follows a dash: bank "1" and agency
    // "1234" give "001/00123-4".
    return b.rightJustified(3, QLatin1Char('0')) + "/" + ag.left(5) + "-" + ag.right(1);
}

QString TREL_Padrao_Recolhimento::Ctps(const QString& numero, const QString& serie) {
    // A blank or zero card number prints nothing; number "123" and series "45" give
    // "0000123/00045".
    if (numero.trimmed().isEmpty() || numero.toLongLong() == 0) return QString();
    return numero.trimmed().rightJustified(7, QLatin1Char('0')) + "/" +
           serie.trimmed().rightJustified(5, QLatin1Char('0'));
}

TREL_Padrao_Recolhimento::TREL_Padrao_Recolhimento() {
    DefinirPapel(QPageSize::A4, QPageLayout::Portrait);
    DefinirTitulo(QStringLiteral("Demonstrativo do Trabalhador"));
    FVersao = VersaoAtual();
    const double w = LarguraUtil();
    // A guide counts as paid when DT_QUITACAO holds a valid date; the title and payment block
    // below depend on it.
    auto pago = [](const TContextoRelatorio& x) { return DataCampo(x, "DT_QUITACAO").isValid(); };
    // One 760-point detail band per worker row, each starting a new page.
    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 760);
    d.novaPagina = true;
    d.molduras << QRectF(0, 0, 50, 28);
    d.Rotulo(QRectF(0, 0, 50, 28), QStringLiteral("VADR"), 12, true, Qt::AlignCenter);
    d.Expressao(QRectF(56, 0, w - 56, 16),
                [pago](const TContextoRelatorio& x) {
                    return pago(x) ? QStringLiteral("Comprovante do Trabalhador de Recolhimento VADR Rescisório")
                                   : QStringLiteral("Demonstrativo do Trabalhador de Recolhimento VADR Rescisório");
                },
                11, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrTitulo");
    d.Expressao(QRectF(56, 16, w - 56, 12),
                [](const TContextoRelatorio& x) {
                    return QStringLiteral("Identificador:  ") + TRelGuiaTotalizadora::Identificador(x.Campo("CO_BARRAS"));
                },
                9)
        .nome = QStringLiteral("qrIdentificador");

    auto secao = [&](double y, const QString& titulo) {
        d.Rotulo(QRectF(0, y, w, 13), titulo, 9, true);
        d.linhas << QLineF(0, y + 13, w, y + 13);
    };
    // The legend as wide as it is drawn; its value right after it.
    auto par = [&](double x, double y, double larg, const QString& legenda, TExpressao valor, const QString& nome) {
        // The legend cell is the measured width of the bold 8-point legend plus 4 points, rounded
        // up, so the value starts just after the text whatever the legend.
        const double l = std::ceil(TPintorRelatorio::LarguraTexto(legenda, 8, true)) + 4;
        d.Rotulo(QRectF(x, y, l, 12), legenda, 8, true);
        d.Expressao(QRectF(x + l, y, larg - l, 12), std::move(valor), 8).nome = nome;
    };
    double y = 40;
    secao(y, QStringLiteral("Dados do Empregador"));
    y += 16;
    par(0, y, w * 0.65, QStringLiteral("Nome:"), Texto("NO_RAZAO_SOCIAL"), "qrEmpregador");
    par(w * 0.65, y, w * 0.35, QStringLiteral("CNPJ/CEI:"),
        [](const TContextoRelatorio& x) {
            return FormatoRelatorio::Inscricao(x.Campo("NU_TIPO_INSCRICAO_GUIA").toInt(), x.Campo("NU_INSCRICAO_GUIA"));
        },
        "qrInscricaoEmpregador");
    y += 13;
    par(0, y, w * 0.65, QStringLiteral("Endereço:"), Texto("DE_LOGRADOURO"), "qrEndereco");
    par(w * 0.65, y, w * 0.35, QStringLiteral("CEP: "),
        [](const TContextoRelatorio& x) { return FormatoRelatorio::Cep(x.Campo("NU_CEP")); }, "qrCep");
    y += 13;
    par(0, y, w * 0.45, QStringLiteral("Município:"),
        [](const TContextoRelatorio& x) { return x.Campo("NO_BAIRRO").trimmed() + " - " + x.Campo("NO_LOCALIDADE").trimmed(); },
        "qrMunicipio");
    par(w * 0.45, y, w * 0.15, QStringLiteral("UF:"), Texto("SG_UF_GUIA_TOTALIZADORA"), "qrUF");
    par(w * 0.6, y, w * 0.2, QStringLiteral("FPAS: "), Texto("NU_FPAS_GUIA"), "qrFpas");
    par(w * 0.8, y, w * 0.2, QStringLiteral("Simples: "), Texto("NU_SIMPLES_GUIA"), "qrSimples");
    y += 13;
    par(0, y, w * 0.3, QStringLiteral("CNAE:"), Texto("NU_CNAE_GUIA"), "qrCnae");
    par(w * 0.3, y, w * 0.7, QStringLiteral("CNPJ/CEI Tomador de serviço: "),
        [](const TContextoRelatorio& x) {
            return FormatoRelatorio::Inscricao(x.Campo("NU_TIPO_INSO_TMDR_GUIA").toInt(), x.Campo("NU_INSCRICAO_TMDR_GUIA"));
        },
        "qrTomador");
    y += 20;
    secao(y, QStringLiteral("Dados do Trabalhador"));
    y += 16;
    par(0, y, w * 0.65, QStringLiteral("Nome:"), Texto("NO_EMPREGADO"), "qrTrabalhador");
    par(w * 0.65, y, w * 0.35, QStringLiteral("PIS/PASEP:"),
        [](const TContextoRelatorio& x) { return FormatoRelatorio::Pis(x.Campo("NU_PIS_GUIA")); }, "qrPis");
    y += 13;
    // Builds an expression that prints the named date column formatted, or the empty result of
    // FormatoRelatorio::Data for a missing date.
    auto data = [](const char* c) {
        return [c](const TContextoRelatorio& x) { return FormatoRelatorio::Data(DataCampo(x, c)); };
    };
    par(0, y, w / 3, QStringLiteral("Admissão:"), data("DT_ADMISSAO_GUIA"), "qrAdmissao");
    par(w / 3, y, w / 3, QStringLiteral("Categoria:"),
        [](const TContextoRelatorio& x) { return x.Campo("NU_CATEGORIA_GUIA").rightJustified(2, QLatin1Char('0')); },
        "qrCategoria");
    par(2 * w / 3, y, w / 3, QStringLiteral("Data Nascimento:"), data("DT_NASCIMENTO"), "qrNascimento");
    y += 13;
    par(0, y, w / 3, QStringLiteral("Data Opcão:"), data("DT_OPCAO"), "qrOpcao");
    par(w / 3, y, w / 3, QStringLiteral("CTPS:"),
        [](const TContextoRelatorio& x) { return Ctps(x.Campo("NU_CTPS"), x.Campo("NU_SERIE_CTPS")); }, "qrCtps");
    par(2 * w / 3, y, w / 3, QStringLiteral("Movimentação:"),
        [](const TContextoRelatorio& x) {
            // The movement date and code are joined with " - " even when one of them is empty.
            const QString dm = FormatoRelatorio::Data(DataCampo(x, "DT_MOVIMENTACAO"));
            return dm + " - " + x.Campo("CO_MOVIMENTACAO_GUIA").trimmed();
        },
        "qrMovimentacao");
    y += 13;
    par(0, y, w / 3, QStringLiteral("Aviso Prévio: "), Texto("IC_AVISO_PREVIO"), "qrAviso");
    par(w / 3, y, w / 3, QStringLiteral("Dissídio/Acordo:"), data("DT_DISSIDIO"), "qrDissidio");
    y += 20;
    secao(y, QStringLiteral("Informações Financeiras"));
    y += 18;
    // The grid: five rows by four columns.
    const QStringList colunas = {QStringLiteral("Mês Anterior a Rescisão"), QStringLiteral("Mês Rescisão"),
                                 QStringLiteral("Aviso Prévio Indenizado"), QStringLiteral("Multa Rescisória")};
    const QStringList sufixos = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};
    const QStringList linhas = {QStringLiteral("Remuneração/Saldo"), QStringLiteral("Depósito"), QStringLiteral("JAM"),
                                QStringLiteral("Encargos"), QStringLiteral("Contrib.Social")};
    // The label column is 110 points wide and the four amount columns share the rest equally; each
    // row is 16 points high.
    const double xl = 110, lc = (w - xl) / 4, hl = 16;
    for (int c = 0; c < 4; ++c) {
        d.molduras << QRectF(xl + c * lc, y, lc, hl);
        d.Rotulo(QRectF(xl + c * lc, y, lc, hl), colunas[c], 7, true, Qt::AlignCenter);
    }
    for (int r = 0; r < 5; ++r) {
        // Row r is drawn one row down from the header, so the data rows run from y + 16 to y + 80.
        const double yr = y + hl * (r + 1);
        d.molduras << QRectF(0, yr, xl, hl);
        d.Rotulo(QRectF(3, yr, xl - 6, hl), linhas[r], 8, true);
        for (int c = 0; c < 4; ++c) {
            // The columns added into one cell; the last row adds two, the others one.
            QStringList campos;
            const QString s = sufixos[c];
            switch (r) {
            case 0:
                campos << (c == 0 ? QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO")
                           : c == 1 ? QStringLiteral("VR_REMUNERACAO_RESCISAO")
                           : c == 2 ? QStringLiteral("VR_AVISO_PREVIO")
                                    : QStringLiteral("VR_MULTA_RESCISORIA"));
                break;
            case 1: campos << "VR_DEPOSITO_" + s; break;
            case 2: campos << "VR_JAM_" + s; break;
            case 3: campos << "VR_MULTA_" + s; break;
            // The contribution row adds VR_CNTRO_ and VR_MULTA_CNTRO_ for the column; in the first
            // column the second name is the shortened VR_MULTA_CNTRO_ANTERIOR_RSCSO.
            case 4:
                campos << "VR_CNTRO_" + s
                       << (c == 0 ? QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO") : "VR_MULTA_CNTRO_" + s);
                break;
            }
            d.molduras << QRectF(xl + c * lc, yr, lc, hl);
            d.Expressao(QRectF(xl + c * lc + 3, yr, lc - 6, hl),
                        [campos](const TContextoRelatorio& x) {
                            // Each amount is turned into whole cents before adding, and the total
                            // turned back to reais only once for printing.
                            qint64 centavos = 0;
                            for (const QString& k : campos)
                                centavos += Dinheiro::ParaCentavos(ValorCampo(x, k.toLatin1().constData()));
                            return FormatoRelatorio::Valor(Dinheiro::ParaReais(centavos));
                        },
                        8, Qt::AlignRight | Qt::AlignVCenter)
                .nome = QStringLiteral("qrGrade%1%2").arg(r).arg(c);
        }
    }
    // Skips the header row, the five data rows and a 10-point gap (16 × 6 + 10 = 106).
    y += hl * 6 + 10;
    // Builds an expression that adds every prefix joined with every one of the four column
    // suffixes, so two prefixes cover eight columns.
    auto soma = [sufixos](const QStringList& prefixos) {
        return [sufixos, prefixos](const TContextoRelatorio& x) {
            // The amounts added as whole cents.
            qint64 centavos = 0;
            for (const QString& p : prefixos)
                for (const QString& s : sufixos) {
                    QString campo = p + s;
                    // The joined name for the first column would be too long, so it is replaced by
                    // the shortened VR_MULTA_CNTRO_ANTERIOR_RSCSO.
                    if (campo == QLatin1String("VR_MULTA_CNTRO_ANTERIOR_RESCISAO"))
                        campo = QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO");
                    centavos += Dinheiro::ParaCentavos(ValorCampo(x, campo.toLatin1().constData()));
                }
            return FormatoRelatorio::Valor(Dinheiro::ParaReais(centavos));
        };
    };
    // The worker's value adds deposit and JAM over the four columns.
    par(0, y, w * 0.5, QStringLiteral("Valor Trabalhador: "), soma({"VR_DEPOSITO_", "VR_JAM_"}), "qrValorTrabalhador");
    d.Rotulo(QRectF(w * 0.5, y, w * 0.5, 12), QStringLiteral("Cabe ao trabalhador os valores de Depósito e JAM"), 7);
    y += 14;
    // The company's value adds all five prefixes over the four columns, 20 fields.
    par(0, y, w, QStringLiteral("Valor Devido pela Empresa: "),
        soma({"VR_DEPOSITO_", "VR_JAM_", "VR_MULTA_", "VR_CNTRO_", "VR_MULTA_CNTRO_"}), "qrValorEmpresa");
    y += 22;
    // Payment block: only for a paid guide.
    TRotulo& tb = d.Rotulo(QRectF(0, y, w, 13), QStringLiteral("Informações de Pagamento da Guia"), 9, true);
    tb.nome = QStringLiteral("qrBlocoPagamento");
    // Replacing the label's expression keeps the block title blank on an unpaid guide.
    tb.expressao = [pago](const TContextoRelatorio& x) {
        return pago(x) ? QStringLiteral("Informações de Pagamento da Guia") : QString();
    };
    y += 16;
    d.Expressao(QRectF(0, y, w / 2, 12),
                [pago](const TContextoRelatorio& x) {
                    return pago(x) ? QStringLiteral("Banco/Agência: ") +
                                         BancoAgencia(x.Campo("NU_BANCO"), x.Campo("NU_AGENCIA"))
                                   : QString();
                },
                8)
        .nome = QStringLiteral("qrBancoAgencia");
    d.Expressao(QRectF(w / 2, y, w / 2, 12),
                [pago](const TContextoRelatorio& x) {
                    return pago(x) ? QStringLiteral("Data de Quitação: ") +
                                         FormatoRelatorio::Data(DataCampo(x, "DT_QUITACAO"))
                                   : QString();
                },
                8)
        .nome = QStringLiteral("qrQuitacao");
    // The version line is placed at a fixed 740 points, near the bottom of the 760-point band.
    d.Expressao(QRectF(0, 740, w, 12),
                [this](const TContextoRelatorio&) { return QStringLiteral("Versão do Aplicativo: ") + FVersao; }, 7)
        .nome = QStringLiteral("qrVersao");
}

// Loads the worker rows of one guide, each joined to its company guide for the employer and
// payment fields.
bool TREL_Padrao_Recolhimento::Carregar(const QString& codigoBarras, const QStringList& pis, const QString& ordem) {
    QString col = ordem.trimmed();
    static const QRegularExpression valida(QStringLiteral("^[A-Z_0-9]+$"));
    // Same check as in Consultar: a single name of capital letters, digits and underscores,
    // otherwise the order is by worker name.
    if (!valida.match(col).hasMatch()) col = QStringLiteral("NO_EMPREGADO");
    QString sql = QStringLiteral("SELECT GUIATRA.*, GUIATOT.NU_TIPO_INSCRICAO_GUIA, GUIATOT.NU_INSCRICAO_GUIA, "
                                 "GUIATOT.NO_RAZAO_SOCIAL, GUIATOT.DE_LOGRADOURO, GUIATOT.NO_BAIRRO, "
                                 "GUIATOT.NO_LOCALIDADE, GUIATOT.SG_UF_GUIA_TOTALIZADORA, GUIATOT.NU_CEP, "
                                 "GUIATOT.NU_FPAS_GUIA, GUIATOT.NU_SIMPLES_GUIA, GUIATOT.NU_CNAE_GUIA, "
                                 "GUIATOT.NU_BANCO, GUIATOT.NU_AGENCIA, GUIATOT.DT_QUITACAO, GUIATOT.DT_RECOLHIMENTO "
                                 "FROM SVADBG09_GUIA_INDIVIDUAL GUIATRA "
                                 "JOIN SVADBG08_GUIA_TOTALIZADORA GUIATOT ON GUIATRA.CO_BARRAS = GUIATOT.CO_BARRAS "
                                 "WHERE GUIATRA.CO_BARRAS = ") +
                  QuoteSql(codigoBarras.trimmed());
    QStringList numeros;
    for (const QString& p : pis) {
        const QString n = TUtilitarios::SomenteDigitos(p);
        // Each PIS keeps only its digits and is rewritten as a number, so only digits reach the
        // statement and leading zeros are dropped; "012.34567.89-0" becomes "12345678890".
        if (!n.isEmpty()) numeros << QString::number(n.toLongLong());
    }
    // Without any usable PIS, every worker of the guide is loaded.
    if (!numeros.isEmpty()) sql += QStringLiteral(" AND GUIATRA.NU_PIS_GUIA IN (") + numeros.join(',') + ")";
    sql += QStringLiteral(" ORDER BY GUIATRA.") + col;
    DefinirDados(DBUtils()->AbrirConsulta(sql));
    return !SemDados();
}
