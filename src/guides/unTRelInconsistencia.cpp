/*
 * Builds the landscape inconsistency report and fills it from the stored inconsistencies of one
 * file kind. The constructor sets the title, two nested group keys (responsible party, then
 * responsible party plus company), a header band for each key and a detail band with one wrapping
 * cell per column. Carregar then queries SVADBG18_INCONSISTENCIA_ARQUIVO for FArquivo, with the
 * message texts joined in. For the closing kind, the REGISTRO, LINHA DO ERRO and CONTEÚDO columns
 * get neither title nor cell, and the description column widens to fill their space.
 */
#include "guides/unTRelInconsistencia.h"

#include "registry/unTInconsistencia.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

// The "|" keeps adjacent fields apart, so type 1 with number 123 ("1|123") never matches type 11
// with number 23 ("11|23").
QString Responsavel(const TContextoRelatorio& x) {
    return x.Campo("NU_TIPO_INSCRICAO_RSPNL_INCNA") + '|' + x.Campo("NU_INSCRICAO_RSPNL_INCNA");
}
// The group 1 key starts with the group 0 key, so the same company inscription under two
// responsible parties gives two different keys.
QString Empresa(const TContextoRelatorio& x) {
    return Responsavel(x) + '|' + x.Campo("NU_TIPO_INSCRICAO_EMPRESA") + '|' + x.Campo("NU_INSCRICAO_EMPRESA");
}
// toInt turns a non-numeric type into 0 before it is formatted.
QString Inscricao(const TContextoRelatorio& x, const char* tipo, const char* numero) {
    return FormatoRelatorio::Inscricao(x.Campo(tipo).toInt(), x.Campo(numero));
}

} // namespace

// Only the three load kinds have a name. The closing kind and any other value give an empty
// string.
QString TRelInconsistencia::TipoArquivo(int arquivo) {
    switch (arquivo) {
    case INCONSISTENCIA_FOLHA_PAGAMENTO: return QStringLiteral("FOLHA DE PAGAMENTO");
    case INCONSISTENCIA_SALDO_RESCISORIO: return QStringLiteral("ARQUIVO SALDO RESCISÓRIO");
    case INCONSISTENCIA_GUIAS_PROCESSADAS: return QStringLiteral("ARQUIVO GUIAS PROCESSADAS");
    default: return QString();
    }
}

TRelInconsistenciaFechamento::TRelInconsistenciaFechamento() : TRelInconsistencia(INCONSISTENCIA_FECHAMENTO) {}

TRelInconsistencia::TRelInconsistencia(int arquivo) : FArquivo(arquivo) {
    const bool fechamento = arquivo == INCONSISTENCIA_FECHAMENTO;
    DefinirDefinicao(fechamento ? QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE FECHAMENTO")
                                : QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA"));
    // The closing report has no "Tipo de Arquivo" line, because TipoArquivo has no text for that
    // kind.
    if (!fechamento) DefinirEmpresa(QStringLiteral("Tipo de Arquivo: ") + TipoArquivo(arquivo));
    const double w = LarguraUtil();

    DefinirGrupo(0, Responsavel);
    DefinirGrupo(1, Empresa);
    TBanda& r = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 18, 0);
    r.Expressao(QRectF(0, 4, w, 12),
                [](const TContextoRelatorio& x) {
                    QString s = QStringLiteral("RESPONSÁVEL: ") +
                                Inscricao(x, "NU_TIPO_INSCRICAO_RSPNL_INCNA", "NU_INSCRICAO_RSPNL_INCNA");
                    const QString nome = x.Campo("NO_RAZAO_SOCIAL_RSPNL_INCNA").trimmed();
                    if (!nome.isEmpty()) s += QStringLiteral(" - ") + nome;
                    return s;
                },
                9, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrResponsavel");

    // Columns: the shared layout; the file columns are hidden for the closing.
    struct Coluna {
        QString titulo;
        double x, largura;
    };
    // With the closing, the description starts at 360, which is the right edge of the hidden
    // REGISTRO column. It is then 160 points wider (w − 360 instead of w − 520).
    const double xDesc = fechamento ? 360 : 520;
    const QVector<Coluna> colunas = {
        {QStringLiteral("TRABALHADOR"), 0, 176},
        {QStringLiteral("PIS/PASEP"), 178, 64},
        {QStringLiteral("ADMISSÃO"), 244, 48},
        {QStringLiteral("CAT"), 294, 22},
        {QStringLiteral("REGISTRO"), 318, 42},
        {QStringLiteral("LINHA DO ERRO"), 362, 66},
        {QStringLiteral("CONTEÚDO"), 430, 88},
        {QStringLiteral("CÓDIGO - DESCRIÇÃO DO ERRO"), xDesc, w - xDesc},
    };
    // Indexes 4 to 6 are REGISTRO, LINHA DO ERRO and CONTEÚDO in the vector above, so reordering
    // the vector changes which columns hide.
    auto oculta = [fechamento](int i) { return fechamento && i >= 4 && i <= 6; };

    // The band is 32 high: the company line sits at 4–16, the column titles at 18–30 and the rule
    // at 31.
    TBanda& e = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 32, 1);
    e.Expressao(QRectF(0, 4, w, 12),
                [](const TContextoRelatorio& x) {
                    return QStringLiteral("EMPRESA: ") +
                           Inscricao(x, "NU_TIPO_INSCRICAO_EMPRESA", "NU_INSCRICAO_EMPRESA") + QStringLiteral(" - ") +
                           x.Campo("NO_RAZAO_SOCIAL").trimmed();
                },
                9, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrEmpresaGrupo");
    for (int i = 0; i < colunas.size(); ++i)
        if (!oculta(i)) e.Rotulo(QRectF(colunas[i].x, 18, colunas[i].largura, 12), colunas[i].titulo, 7, true);
    e.linhas << QLineF(0, 31, w, 31);

    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 22);
    // A hidden column gets no cell at all, so its field is never read for the closing kind.
    auto col = [&](int i, TExpressao ex, const QString& nome) {
        if (oculta(i)) return;
        TRotulo& r = d.Expressao(QRectF(colunas[i].x, 1, colunas[i].largura, 20), std::move(ex), 7,
                                 Qt::AlignLeft | Qt::AlignTop);
        r.quebrar = true;
        r.nome = nome;
    };
    col(0, [](const TContextoRelatorio& x) { return x.Campo("NO_EMPREGADO").trimmed(); }, "NO_EMPREGADO");
    col(1, [](const TContextoRelatorio& x) { return FormatoRelatorio::Pis(x.Campo("CO_PIS_INCONSISTENCIA")); },
        "CO_PIS_INCONSISTENCIA");
    col(2,
        [](const TContextoRelatorio& x) -> QString {
            // The admission field may be absent from the result set. In that case it is not read
            // and the cell stays empty.
            if (!x.dados->FieldExists("DT_ADMISSAO_INCONSISTENCIA")) return QString();
            const QDate a = x.dados->FieldByName("DT_ADMISSAO_INCONSISTENCIA").AsDate();
            if (!a.isValid()) return QString();
            // An admission equal to DataBase() prints as eight zeros rather than as a date.
            if (a == DataBase()) return QStringLiteral("00000000");
            return FormatoRelatorio::Data(a);
        },
        "DT_ADMISSAO_INCONSISTENCIA");
    col(3, [](const TContextoRelatorio& x) { return x.Campo("CO_CATEGORIA_INCONSISTENCIA").trimmed(); },
        "CO_CATEGORIA_INCONSISTENCIA");
    col(4, [](const TContextoRelatorio& x) { return x.Campo("CO_REGISTRO").trimmed(); }, "CO_REGISTRO");
    col(5, [](const TContextoRelatorio& x) { return x.Campo("NU_LINHA_ERRO"); }, "NU_LINHA_ERRO");
    col(6, [](const TContextoRelatorio& x) { return x.Campo("DE_CONTEUDO_CAMPO").trimmed(); }, "DE_CONTEUDO_CAMPO");
    col(7,
        [](const TContextoRelatorio& x) {
            // A code of 86 becomes "0086". Text that is not a number becomes "0000".
            const int codigo = x.Campo("NU_MENSAGEM").toInt();
            const QString numero = QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
            QString texto = x.Campo("DE_MENSAGEM").trimmed();
            // The "&" of the message is filled as the message box fills it.
            try {
                // If filling throws a std::exception, the unfilled message text is kept. Other
                // exception types still propagate.
                texto = Utilitarios()->PreencherParametro(numero, texto, x.Campo("DE_CONTEUDO_CAMPO"));
            } catch (const std::exception&) {
            }
            return numero + QStringLiteral(" - ") + texto;
        },
        "DE_MENSAGEM");
}

// FArquivo is an int, so only digits are added to the SQL. The LEFT JOIN keeps rows whose message
// number has no text, and those rows show just the code followed by " - ".
bool TRelInconsistencia::Carregar() {
    const QString sql =
        QStringLiteral("SELECT ARQ.*, ERRO.DE_MENSAGEM FROM SVADBG18_INCONSISTENCIA_ARQUIVO ARQ "
                       "LEFT JOIN SVADBT13_MENSAGEM_SISTEMA ERRO ON ARQ.NU_MENSAGEM = ERRO.NU_MENSAGEM "
                       "WHERE ARQ.NU_ARQUIVO = ") +
        QString::number(FArquivo) +
        QStringLiteral(" ORDER BY ARQ.NU_INCONSISTENCIA, ARQ.NU_INSCRICAO_EMPRESA, ARQ.NO_EMPREGADO, ARQ.NU_ARQUIVO, "
                       "ARQ.CO_REGISTRO, ARQ.NU_LINHA_ERRO");
    DefinirDados(DBUtils()->AbrirConsulta(sql));
    // True when the query returned at least one row.
    return !SemDados();
}
