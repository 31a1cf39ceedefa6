/*
 * Builds the occurrence report of one file. Carregar composes one SQL query that joins the file's
 * responsible, company and worker rows, filters it by the selected lines and orders it by the
 * chosen columns, then opens it as the report's data. MontarBandas then lays out the bands
 * according to the state read from the first row. Group 0 is the file and group 1 is a company
 * line. The band expressions use the static helpers to format the key, the messages and the
 * inscription at print time.
 */
#include "guides/unTRelOcorrenciaChaveIdentificacao.h"

#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

// Turns a value into an SQL string literal by doubling each single quote, so O'X becomes 'O''X'.
QString Q(const QString& s) {
    QString t = s;
    t.replace('\'', QLatin1String("''"));
    return "'" + t + "'";
}

// Builds "(col = 3 OR col = 7)" from the list; Carregar calls it only with a non-empty list,
// because an empty one would give "()".
QString Linhas(const QString& coluna, const QList<int>& linhas) {
    QStringList partes;
    for (int l : linhas) partes << coluna + " = " + QString::number(l);
    return "(" + partes.join(" OR ") + ")";
}

// Returns empty text when there is no data set or the column is absent, so the bands can ask for
// optional date columns.
QString DataCampo(const TContextoRelatorio& x, const char* campo) {
    if (!x.dados || !x.dados->FieldExists(campo)) return QString();
    return FormatoRelatorio::Data(x.dados->FieldByName(campo).AsDate());
}

} // namespace

// The title starts as accepted; MontarBandas replaces it once Carregar has read the file's state.
TRelOcorrenciaChaveIdentificacao::TRelOcorrenciaChaveIdentificacao() {
    DefinirDefinicao(QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES ACATADAS"));
}

// After trimming, a 22-character key is split 1+11+8+2. Any other length is zero-padded on the
// left to 23, keeping the last 23 characters when it is longer, and split 2+11+8+2. For example,
// "123" becomes twenty zeros plus "123", shown as "00-00000000000-00000001-23".
QString TRelOcorrenciaChaveIdentificacao::FormatarChave(const QString& chave) {
    const QString k = chave.trimmed();
    if (k.size() == 22) return k.left(1) + '-' + k.mid(1, 11) + '-' + k.mid(12, 8) + '-' + k.mid(20, 2);
    const QString c = k.rightJustified(23, u'0').right(23);
    return c.left(2) + '-' + c.mid(2, 11) + '-' + c.mid(13, 8) + '-' + c.mid(21, 2);
}

// Trims the text and puts each "MOTIVO:" on its own line, with the colon dropped.
QString TRelOcorrenciaChaveIdentificacao::TextoMensagem(const QString& texto) {
    QString t = texto.trimmed();
    t.replace(QStringLiteral("MOTIVO:"), QStringLiteral("\nMOTIVO"));
    return t;
}

// Keeps only the digits. Type 1 is padded to 14 and formatted as a CNPJ. Other types are padded to
// 12, keeping the last 12 digits when there are more, so "12.345" becomes "000000012345".
QString TRelOcorrenciaChaveIdentificacao::Inscricao(int tipo, const QString& numero) {
    const QString n = TUtilitarios::SomenteDigitos(numero);
    if (tipo == 1) return TUtilitarios::FormatarCNPJ(n.rightJustified(14, u'0'));
    return n.rightJustified(12, u'0').right(12);
}

bool TRelOcorrenciaChaveIdentificacao::Carregar(const QString& numero, const QList<int>& linhasEmpresa,
                                                const QList<int>& linhasTrabalhador, int ordemEmpresa,
                                                bool empresaDecrescente, int ordemTrabalhador,
                                                bool trabalhadorDecrescente) {
    // The LEFT JOINs keep a responsible row that has no companies and a company row that has no
    // workers; the bands test the line columns for emptiness to skip these null parts.
    QString sql = QStringLiteral(
        "SELECT R.NU_IDENTIFICADOR_ARQUIVO, R.NU_TIPO_INSCRICAO_RESPONSA, R.NU_INSCRICAO_RESPONSAVEL, "
        "TRIM(R.NO_RAZAO_SOCIAL) AS NO_RESPONSAVEL, R.IC_ESTADO_HMLGO, R.DE_MENSAGEM AS DE_MENSAGEM_RESPONSAVEL, "
        "E.NU_LINHA_ARQUIVO_EMPRESA, E.NU_IDENTIFICADOR_GUIA, E.NU_ESTABELECIMENTO, E.NU_TIPO_INSCRICAO_EMPRESA, "
        "E.NU_INSCRICAO_EMPRESA, TRIM(E.NO_RAZAO_SOCIAL) AS NO_EMPRESA, E.CO_MENSAGEM AS CO_MENSAGEM_EMPRESA, "
        "E.DE_MENSAGEM AS DE_MENSAGEM_EMPRESA, T.NU_PIS, TRIM(T.NO_EMPREGADO) AS NO_EMPREGADO, T.NU_EMPREGADO, "
        "T.DT_ADMISSAO, T.CO_SAQUE, T.DT_MOVIMENTACAO, T.CO_MOVIMENTACAO, T.NU_CATEGORIA, T.SG_BASE_DADOS, "
        "T.CO_MENSAGEM AS CO_MENSAGEM_EMPREGADO, T.DE_MENSAGEM AS DE_MENSAGEM_EMPREGADO, T.CO_HOMOLOGACAO_NOVRA, "
        "T.DT_VALIDADE_GUIA, T.NU_LINHA_ARQUIVO_EMPREGADO "
        "FROM SVADBG19_RESPONSAVEL_HMLGO R "
        "LEFT JOIN SVADBG20_EMPRESA_HMLGO E ON E.NU_IDENTIFICADOR_ARQUIVO = R.NU_IDENTIFICADOR_ARQUIVO "
        "LEFT JOIN SVADBG21_EMPREGADO_HMLGO T ON T.NU_IDENTIFICADOR_ARQUIVO = E.NU_IDENTIFICADOR_ARQUIVO "
        "AND T.NU_LINHA_ARQUIVO_EMPRESA = E.NU_LINHA_ARQUIVO_EMPRESA ");
    sql += "WHERE R.NU_IDENTIFICADOR_ARQUIVO = " + Q(numero);
    if (!linhasEmpresa.isEmpty()) sql += " AND " + Linhas("E.NU_LINHA_ARQUIVO_EMPRESA", linhasEmpresa);
    if (!linhasTrabalhador.isEmpty()) sql += " AND " + Linhas("T.NU_LINHA_ARQUIVO_EMPREGADO", linhasTrabalhador);
    // The indexes follow the OrdemEmpresa and OrdemTrabalhador enums; an index outside the array
    // adds no column, so those rows keep the file order.
    static const char* const colunasEmpresa[] = {"E.NU_INSCRICAO_EMPRESA", "NO_EMPRESA", "E.NU_IDENTIFICADOR_GUIA"};
    static const char* const colunasTrabalhador[] = {"T.NU_PIS", "NO_EMPREGADO", "T.DT_ADMISSAO", "T.NU_CATEGORIA"};
    // The file number comes first, then the company column, then the company line. This tie-break
    // keeps each company's rows adjacent, which group 1 (number|line) needs. The worker column
    // only orders workers within a company.
    QStringList ordem{QStringLiteral("R.NU_IDENTIFICADOR_ARQUIVO")};
    if (ordemEmpresa >= 0 && ordemEmpresa <= 2)
        ordem << QString::fromLatin1(colunasEmpresa[ordemEmpresa]) + (empresaDecrescente ? " DESC" : "");
    ordem << QStringLiteral("E.NU_LINHA_ARQUIVO_EMPRESA");
    if (ordemTrabalhador >= 0 && ordemTrabalhador <= 3)
        ordem << QString::fromLatin1(colunasTrabalhador[ordemTrabalhador]) + (trabalhadorDecrescente ? " DESC" : "");
    ordem << QStringLiteral("T.NU_LINHA_ARQUIVO_EMPREGADO");
    sql += " ORDER BY " + ordem.join(", ");
    DefinirDados(DBUtils()->AbrirConsulta(sql));
    // An empty result leaves the bands unbuilt, and the caller gets false.
    if (SemDados()) return false;
    Dados()->First();
    // The first row's state decides the layout and title for the whole report.
    MontarBandas(Dados()->FieldByName("IC_ESTADO_HMLGO").AsString().trimmed());
    return true;
}

// State "1" gives the accepted title plus the key and expected payment date for each worker. Any
// other state gives the rejected title and the worker's error code with its message.
void TRelOcorrenciaChaveIdentificacao::MontarBandas(const QString& estado) {
    const bool acatado = estado == QLatin1String("1");
    DefinirDefinicao(acatado ? QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES ACATADAS")
                             : QStringLiteral("RELATÓRIO DE MOVIMENTAÇÕES REJEITADAS"));
    const double w = LarguraUtil();
    // Group keys: the file number for the responsible header, and the number joined with the
    // company line so that equal line numbers in different files stay apart.
    DefinirGrupo(0, [](const TContextoRelatorio& x) { return x.Campo("NU_IDENTIFICADOR_ARQUIVO"); });
    DefinirGrupo(1, [](const TContextoRelatorio& x) {
        return x.Campo("NU_IDENTIFICADOR_ARQUIVO") + '|' + x.Campo("NU_LINHA_ARQUIVO_EMPRESA");
    });

    // The responsible header prints once per file, with the inscription and name in bold and a
    // wrapping 32-point message area below.
    TBanda& r = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 52, 0);
    r.Expressao(QRectF(0, 4, w, 12),
                [](const TContextoRelatorio& x) {
                    return QStringLiteral("RESPONSÁVEL: ") +
                           Inscricao(x.Campo("NU_TIPO_INSCRICAO_RESPONSA").toInt(),
                                     x.Campo("NU_INSCRICAO_RESPONSAVEL")) +
                           QStringLiteral(" - ") + x.Campo("NO_RESPONSAVEL").trimmed();
                },
                9, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrResponsavel");
    TRotulo& mr = r.Expressao(
        QRectF(0, 18, w, 32),
        [](const TContextoRelatorio& x) { return TextoMensagem(x.Campo("DE_MENSAGEM_RESPONSAVEL")); }, 8,
        Qt::AlignLeft | Qt::AlignTop);
    mr.quebrar = true;
    mr.nome = QStringLiteral("qrMensagemResponsavel");

    TBanda& e = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 66, 1);
    // A new page for every company, unless the responsible had no power of
    // attorney (all companies then run on).
    e.novaPagina = estado != QLatin1String("0");
    // Hides the company header on the responsible-only row that the LEFT JOIN gives when the file
    // has no company.
    e.imprimir = [](const TContextoRelatorio& x) { return !x.Campo("NU_LINHA_ARQUIVO_EMPRESA").isEmpty(); };
    // Lays a bold 11-point label of width lr, then the value expression 2 points to its right,
    // with width lv, in the given band.
    auto par = [&](TBanda& b, double x, double y, double lr, const QString& rotulo, double lv, TExpressao v,
                   const QString& nome) {
        b.Rotulo(QRectF(x, y, lr, 11), rotulo, 8, true);
        b.Expressao(QRectF(x + lr + 2, y, lv, 11), std::move(v), 8).nome = nome;
    };
    // Companies are formatted by FormatoRelatorio::Inscricao, not by this class's Inscricao, which
    // serves only the responsible.
    par(e, 0, 4, 60, QStringLiteral("CNPJ/CEI:"), 120,
        [](const TContextoRelatorio& x) {
            return FormatoRelatorio::Inscricao(x.Campo("NU_TIPO_INSCRICAO_EMPRESA").toInt(),
                                               x.Campo("NU_INSCRICAO_EMPRESA"));
        },
        QStringLiteral("qrInscricaoEmpresa"));
    par(e, 200, 4, 60, QStringLiteral("CÓD ESTAB:"), 100,
        [](const TContextoRelatorio& x) { return x.Campo("NU_ESTABELECIMENTO"); }, QStringLiteral("qrEstabelecimento"));
    par(e, 0, 17, 120, QStringLiteral("RAZAO SOCIAL EMPRESA:"), 400,
        [](const TContextoRelatorio& x) { return x.Campo("NO_EMPRESA").trimmed(); }, QStringLiteral("qrNomeEmpresa"));
    par(e, 0, 30, 120, QStringLiteral("IDENTIFICADOR TOLV:"), 200,
        [](const TContextoRelatorio& x) { return x.Campo("NU_IDENTIFICADOR_GUIA"); },
        QStringLiteral("qrIdentificador"));
    TRotulo& me = e.Expressao(
        QRectF(0, 43, w, 20), [](const TContextoRelatorio& x) { return TextoMensagem(x.Campo("DE_MENSAGEM_EMPRESA")); },
        8, Qt::AlignLeft | Qt::AlignTop);
    me.quebrar = true;
    me.nome = QStringLiteral("qrMensagemEmpresa");
    // The line under a company that has a message.
    TBanda& linha = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 4, 1);
    // The rule prints only for a real company line whose message is not blank.
    linha.imprimir = [](const TContextoRelatorio& x) {
        return !x.Campo("NU_LINHA_ARQUIVO_EMPRESA").isEmpty() && !x.Campo("DE_MENSAGEM_EMPRESA").trimmed().isEmpty();
    };
    linha.linhas << QLineF(0, 2, w, 2);

    TBanda& t = AdicionarBanda(TTipoBanda::Detalhe, 72);
    // A worker prints only when it has a line and a non-blank message code and the state is "1" or
    // "2". A file in state "0" therefore lists companies without workers.
    t.imprimir = [](const TContextoRelatorio& x) {
        const QString estado = x.Campo("IC_ESTADO_HMLGO").trimmed();
        return !x.Campo("NU_LINHA_ARQUIVO_EMPREGADO").isEmpty() &&
               !x.Campo("CO_MENSAGEM_EMPREGADO").trimmed().isEmpty() &&
               (estado == QLatin1String("1") || estado == QLatin1String("2"));
    };
    par(t, 0, 2, 110, QStringLiteral("NOME DO TRABALHADOR: "), 300,
        [](const TContextoRelatorio& x) { return x.Campo("NO_EMPREGADO").trimmed(); }, QStringLiteral("qrNome"));
    par(t, 430, 2, 80, QStringLiteral("PIS /PASEP/NIT:"), 100,
        [](const TContextoRelatorio& x) { return FormatoRelatorio::Pis(x.Campo("NU_PIS")); }, QStringLiteral("qrPis"));
    par(t, 0, 14, 110, QStringLiteral("CÓD. TRABALHADOR:"), 100,
        [](const TContextoRelatorio& x) { return x.Campo("NU_EMPREGADO"); }, QStringLiteral("qrCodigo"));
    par(t, 230, 14, 80, QStringLiteral("DATA ADMISSÃO:"), 80,
        [](const TContextoRelatorio& x) { return DataCampo(x, "DT_ADMISSAO"); }, QStringLiteral("qrAdmissao"));
    par(t, 430, 14, 80, QStringLiteral("COD. SAQUE:"), 60,
        [](const TContextoRelatorio& x) { return x.Campo("CO_SAQUE").trimmed(); }, QStringLiteral("qrSaque"));
    par(t, 0, 26, 110, QStringLiteral("DATA/COD.MOVIM:"), 110,
        [](const TContextoRelatorio& x) {
            return DataCampo(x, "DT_MOVIMENTACAO") + QStringLiteral(" - ") + x.Campo("CO_MOVIMENTACAO").trimmed();
        },
        QStringLiteral("qrMovimentacao"));
    par(t, 230, 26, 80, QStringLiteral("CÓD. CATEGORIA:"), 40,
        [](const TContextoRelatorio& x) {
            // Pads the category to two digits, so 5 becomes "05"; a non-numeric value converts to
            // 0 and shows "00".
            return QStringLiteral("%1").arg(x.Campo("NU_CATEGORIA").toInt(), 2, 10, QLatin1Char('0'));
        },
        QStringLiteral("qrCategoria"));
    par(t, 430, 26, 80, QStringLiteral("BASE DOMICILIO :"), 60,
        [](const TContextoRelatorio& x) { return x.Campo("SG_BASE_DADOS").trimmed(); }, QStringLiteral("qrBase"));
    // The accepted layout adds the wrapping message at y 38, then the formatted key and the
    // expected payment date at y 58.
    if (acatado) {
        TRotulo& m = t.Expressao(
            QRectF(0, 38, w, 20),
            [](const TContextoRelatorio& x) { return TextoMensagem(x.Campo("DE_MENSAGEM_EMPREGADO")); }, 8,
            Qt::AlignLeft | Qt::AlignTop);
        m.quebrar = true;
        m.nome = QStringLiteral("qrMensagem");
        par(t, 0, 58, 110, QStringLiteral("CHAVE IDENTIFICAÇÃO:"), 200,
            [](const TContextoRelatorio& x) { return FormatarChave(x.Campo("CO_HOMOLOGACAO_NOVRA")); },
            QStringLiteral("qrChave"));
        par(t, 430, 58, 80, QStringLiteral("DATA PREV. PAGTO:"), 80,
            [](const TContextoRelatorio& x) { return DataCampo(x, "DT_VALIDADE_GUIA"); },
            QStringLiteral("qrPrevisao"));
    } else {
        // The rejected layout puts the code and message, as "code / message", in a 30-point
        // wrapping area to the right of the bold label.
        t.Rotulo(QRectF(0, 40, 150, 11), QStringLiteral("CÓDIGO/MENSAGEM DE ERRO:"), 8, true);
        TRotulo& m = t.Expressao(
            QRectF(152, 40, w - 152, 30),
            [](const TContextoRelatorio& x) {
                return x.Campo("CO_MENSAGEM_EMPREGADO").trimmed() + QStringLiteral(" / ") +
                       TextoMensagem(x.Campo("DE_MENSAGEM_EMPREGADO"));
            },
            8, Qt::AlignLeft | Qt::AlignTop);
        m.quebrar = true;
        m.nome = QStringLiteral("qrMensagem");
    }
    // The separator sits on the last point of the 72-point detail band, closing each worker block.
    t.linhas << QLineF(0, 71, w, 71);
}
