/*
 * Builds and fills a report of the files in SVADBG13_ARQUIVO, one group per file identifier. The
 * detail lines are its companies, or for type 7 its workers. The constructor lays out three bands:
 * a group header with the file's data and the column titles, a detail band, and a group footer
 * with count and total. The columns depend on the type, and type 9 is handled as type 3. Carregar
 * then runs a single query whose rows feed those bands through TContextoRelatorio. The bands read
 * fields by name, so the SELECT must provide every field the chosen columns use.
 */
#include "guides/unTRelArquivosEnviados.h"

#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

// Returns empty when there is no dataset or the field is absent, so the same column code works
// with queries that lack that date.
QString Data(const TContextoRelatorio& x, const char* campo) {
    if (!x.dados || !x.dados->FieldExists(campo)) return QString();
    return FormatoRelatorio::Data(x.dados->FieldByName(campo).AsDate());
}

QString Inscricao(const TContextoRelatorio& x) {
    return FormatoRelatorio::Inscricao(x.Campo("NU_TIPO_INSCRICAO_ENVIO").toInt(), x.Campo("NU_INSCRICAO_ENVIO"));
}

// Keeps only digits and drops entries that have none. "00.123/4" becomes '001234' as text, or 1234
// as a number, which loses the leading zeros.
QString Lista(const QStringList& valores, bool texto) {
    QStringList r;
    for (const QString& v : valores) {
        const QString d = TUtilitarios::SomenteDigitos(v);
        if (d.isEmpty()) continue;
        r << (texto ? "'" + d + "'" : QString::number(d.toLongLong()));
    }
    return r.join(", ");
}

// One description serves both the header title and the detail value, so each title sits exactly
// above its values.
struct TColuna {
    QString titulo;
    double x, largura;
    TExpressao valor;
    int alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace

// Any type other than 7 or 6 gets the default title.
QString TRelArquivosEnviados::DefinicaoDoTipo(int tipo) {
    switch (tipo) {
    case 7: return QStringLiteral("RELAÇÃO DOS ARQUIVOS DE SOLICITAÇÃO DE SALDO RESCISÓRIO ENVIADOS");
    case 6: return QStringLiteral("RELATÓRIO PARA CONFERÊNCIA");
    default: return QStringLiteral("RELAÇÃO DOS ARQUIVOS RESCISÓRIOS ENVIADOS");
    }
}

// Splits the trimmed code into blocks of 8 joined by dots: a 20-character code gives blocks of 8,
// 8 and 4. An empty code gives an empty string.
QString TRelArquivosEnviados::Protocolo(const QString& codigo) {
    const QString c = codigo.trimmed();
    QStringList partes;
    for (int i = 0; i < c.size(); i += 8) partes << c.mid(i, 8);
    return partes.join('.');
}

// Type 9 is stored as 3, so every later test on FTipo treats the two alike.
TRelArquivosEnviados::TRelArquivosEnviados(int tipo) : FTipo(tipo == 9 ? 3 : tipo) {
    DefinirDefinicao(DefinicaoDoTipo(FTipo));
    if (FTipo == 6) DefinirEmpresa(QStringLiteral("Solicitação de Reenvio de Guias Processadas"));
    const double w = LarguraUtil();
    const bool trabalhadores = FTipo == 7;

    // Grouping relies on the rows of one identifier arriving together, which the ORDER BY in
    // Carregar ensures.
    DefinirGrupo(0, [](const TContextoRelatorio& x) { return x.Campo("NU_IDENTIFICADOR_ARQUIVO"); });
    TBanda& g = AdicionarBanda(TTipoBanda::CabecalhoGrupo, 46, 0);
    g.Expressao(QRectF(0, 4, w * 0.45, 12),
                [](const TContextoRelatorio& x) { return QStringLiteral("ARQUIVO: ") + x.Campo("DE_ARQUIVO").trimmed(); }, 9,
                Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrTipoArquivo");
    g.Expressao(QRectF(w * 0.45, 4, w * 0.55, 12),
                [](const TContextoRelatorio& x) {
                    return QStringLiteral("IDENTIFICADOR: ") + x.Campo("NU_IDENTIFICADOR_ARQUIVO").trimmed() +
                           QStringLiteral("   GERADO EM: ") + x.Campo("DT_GERACAO_ARQUIVO");
                },
                8, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrIdentificador");
    g.Expressao(QRectF(0, 17, w, 11),
                [this](const TContextoRelatorio& x) {
                    QString s = QStringLiteral("Nome do Arquivo: ") + x.Campo("NM_ARQUIVO").trimmed();
                    // Only type 3 shows the protocol; a missing one prints "-", and the date is
                    // appended only when present.
                    if (FTipo == 3) {
                        const QString p = x.Campo("CO_PROTOCOLO").trimmed();
                        s += QStringLiteral("   Protocolo: ") + (p.isEmpty() ? QStringLiteral("-") : Protocolo(p));
                        const QString d = Data(x, "DT_ENVIO_PROTOCOLO");
                        if (!d.isEmpty()) s += QStringLiteral(" de ") + d;
                    }
                    return s;
                },
                7)
        .nome = QStringLiteral("qrNomeArquivo");

    QVector<TColuna> colunas;
    colunas.push_back({QStringLiteral("INSCRIÇÃO"), 0, 100, Inscricao});
    // Razão social is narrower for workers to make room for the worker columns; the last column in
    // each layout takes the remaining width, w − 698.
    colunas.push_back({QStringLiteral("RAZÃO SOCIAL"), 102, trabalhadores ? 200 : 214,
                       [](const TContextoRelatorio& x) { return x.Campo("NO_RAZAO_SOCIAL").trimmed(); }});
    if (trabalhadores) {
        colunas.push_back({QStringLiteral("PIS/PASEP"), 306, 70,
                           [](const TContextoRelatorio& x) { return FormatoRelatorio::Pis(x.Campo("NU_PIS_ENVIO")); }});
        colunas.push_back({QStringLiteral("NOME"), 378, 230,
                           [](const TContextoRelatorio& x) { return x.Campo("NO_EMPREGADO").trimmed(); }});
        colunas.push_back({QStringLiteral("CAT"), 610, 24,
                           [](const TContextoRelatorio& x) { return x.Campo("NU_CATEGORIA_ENVIO"); }});
        colunas.push_back({QStringLiteral("ADMISSÃO"), 636, 60,
                           [](const TContextoRelatorio& x) { return Data(x, "DT_ADMISSAO_ENVIO"); }});
        colunas.push_back({QStringLiteral("MOVIMENTAÇÃO"), 698, w - 698, [](const TContextoRelatorio& x) {
                               const QString c = x.Campo("CO_MOVIMENTACAO").trimmed();
                               const QString d = Data(x, "DT_MOVIMENTACAO");
                               // The movement code is shown alone when the movement date is empty.
                               return d.isEmpty() ? c : c + QStringLiteral(" ") + d;
                           }});
    } else {
        // The value column exists only for type 3. For other company types, the space between 318
        // and 394 stays empty.
        if (FTipo == 3)
            colunas.push_back({QStringLiteral("VALOR TOTAL"), 318, 72,
                               [](const TContextoRelatorio& x) {
                                   // For a file with no company, the left join leaves the
                                   // inscription empty, and the value is left blank instead of
                                   // showing a zero amount.
                                   return x.Campo("NU_INSCRICAO_ENVIO").isEmpty()
                                              ? QString()
                                              : FormatoRelatorio::Valor(x.dados->FieldByName("VR_TOTAL_RECOLHIDO").AsFloat());
                               },
                               Qt::AlignRight | Qt::AlignVCenter});
        colunas.push_back({QStringLiteral("CÓDIGO DE BARRAS"), 394, 216,
                           [](const TContextoRelatorio& x) { return x.Campo("CO_BARRAS_ENVIO_EMPRESA").trimmed(); }});
        colunas.push_back({QStringLiteral("DATA RECOLHIMENTO"), 612, 84,
                           [](const TContextoRelatorio& x) { return Data(x, "DT_RECOLHIMENTO_ENVIO_EMPRESA"); }});
        if (FTipo == 3)
            colunas.push_back({QStringLiteral("DATA PROCESSAMENTO"), 698, w - 698,
                               [](const TContextoRelatorio& x) { return Data(x, "DT_PROCESSAMENTO"); }});
    }
    // All titles go on the same row of the group header, at 6.5 points in bold, above a rule at y
    // 45.
    for (const TColuna& c : colunas) g.Rotulo(QRectF(c.x, 32, c.largura, 12), c.titulo, 6.5, true, c.alinhamento);
    g.linhas << QLineF(0, 45, w, 45);

    TBanda& d = AdicionarBanda(TTipoBanda::Detalhe, 13);
    // An entry without companies shows its group with no lines.
    d.imprimir = [](const TContextoRelatorio& x) { return !x.Campo("NU_INSCRICAO_ENVIO").isEmpty(); };
    // The detail band uses the same columns and alignment as the titles, drawn at 7 points.
    for (const TColuna& c : colunas) d.Expressao(QRectF(c.x, 1, c.largura, 11), c.valor, 7, c.alinhamento);

    TBanda& r = AdicionarBanda(TTipoBanda::RodapeGrupo, 20, 0);
    r.linhas << QLineF(0, 2, w, 2);
    r.Expressao(QRectF(0, 4, w, 12),
                [this](const TContextoRelatorio& x) {
                    // QT_LINHAS_ARQUIVO counts workers for type 7 and companies otherwise, as
                    // Carregar selects. VR_TOTAL_ARQUIVO is selected only for company types and is
                    // read only for type 3.
                    const int n = x.Campo("QT_LINHAS_ARQUIVO").toInt();
                    if (FTipo == 7) return QStringLiteral("TOTAL DE TRABALHADORES DO ARQUIVO: %1").arg(n);
                    QString s = QStringLiteral("TOTAL DE EMPRESAS DO ARQUIVO: %1").arg(n);
                    if (FTipo == 3)
                        s += QStringLiteral("   VALOR TOTAL DO ARQUIVO: ") +
                             FormatoRelatorio::Valor(x.dados->FieldByName("VR_TOTAL_ARQUIVO").AsFloat());
                    return s;
                },
                8, Qt::AlignLeft | Qt::AlignVCenter, true)
        .nome = QStringLiteral("qrTotalArquivo");
}

bool TRelArquivosEnviados::Carregar(const QStringList& identificadores, const QStringList& inscricoes) {
    const bool trabalhadores = FTipo == 7;
    // Type 3 also loads files of type 9, matching the constructor's mapping.
    const QString tipos = FTipo == 3 ? QStringLiteral("3, 9") : QString::number(FTipo);
    const QString insc = Lista(inscricoes, false);
    // The same inscription filter goes into the join and into each count and sum subquery, so
    // totals cover only the listed companies.
    auto filtro = [&insc](const QString& alias) {
        return insc.isEmpty() ? QString() : " AND " + alias + ".NU_INSCRICAO_ENVIO IN (" + insc + ")";
    };
    // The filter sits in the join condition, not in WHERE, so a file with no matching company
    // still appears as a group without lines.
    const QString filtroEmpresa = filtro(QStringLiteral("E"));
    QString sql =
        "SELECT A.NU_IDENTIFICADOR_ARQUIVO, A.CO_PROTOCOLO, A.DT_ENVIO_PROTOCOLO, A.NU_ARQUIVO, A.NM_ARQUIVO, "
        "A.DT_GERACAO_ARQUIVO, T.DE_ARQUIVO, E.NU_TIPO_INSCRICAO_ENVIO, E.NU_INSCRICAO_ENVIO, E.NO_RAZAO_SOCIAL, "
        "E.VR_TOTAL_RECOLHIDO, E.CO_BARRAS_ENVIO_EMPRESA, E.DT_RECOLHIMENTO_ENVIO_EMPRESA, E.DT_PROCESSAMENTO, ";
    // The worker count joins back to the company table so that it can apply the same inscription
    // filter through alias Y.
    if (trabalhadores)
        sql += "W.NU_PIS_ENVIO, W.NO_EMPREGADO, W.NU_CATEGORIA_ENVIO, W.DT_ADMISSAO_ENVIO, W.CO_MOVIMENTACAO, "
               "W.DT_MOVIMENTACAO, "
               "(SELECT COUNT(*) FROM SVADBG16_ENVIO_EMPREGADO X JOIN SVADBG15_ENVIO_EMPRESA Y ON "
               "Y.NU_IDENTIFICADOR_ARQUIVO = X.NU_IDENTIFICADOR_ARQUIVO AND "
               "Y.NU_TIPO_INSCRICAO_ENVIO = X.NU_TIPO_INSCRICAO_ENVIO AND Y.NU_INSCRICAO_ENVIO = X.NU_INSCRICAO_ENVIO "
               "WHERE X.NU_IDENTIFICADOR_ARQUIVO = A.NU_IDENTIFICADOR_ARQUIVO" + filtro("Y") + ") AS QT_LINHAS_ARQUIVO ";
    else
        sql += "(SELECT COUNT(*) FROM SVADBG15_ENVIO_EMPRESA Y WHERE Y.NU_IDENTIFICADOR_ARQUIVO = "
               "A.NU_IDENTIFICADOR_ARQUIVO" + filtro("Y") + ") AS QT_LINHAS_ARQUIVO, "
               "(SELECT " + Dinheiro::SqlSoma("Y.VR_TOTAL_RECOLHIDO") + " FROM SVADBG15_ENVIO_EMPRESA Y WHERE Y.NU_IDENTIFICADOR_ARQUIVO = "
               "A.NU_IDENTIFICADOR_ARQUIVO" + filtro("Y") + ") AS VR_TOTAL_ARQUIVO ";
    sql += "FROM SVADBG13_ARQUIVO A "
           "LEFT JOIN SVADBT12_TIPO_ARQUIVO T ON T.NU_ARQUIVO = A.NU_ARQUIVO "
           "LEFT JOIN SVADBG15_ENVIO_EMPRESA E ON E.NU_IDENTIFICADOR_ARQUIVO = A.NU_IDENTIFICADOR_ARQUIVO" +
           filtroEmpresa + " ";
    if (trabalhadores)
        sql += "LEFT JOIN SVADBG16_ENVIO_EMPREGADO W ON W.NU_IDENTIFICADOR_ARQUIVO = E.NU_IDENTIFICADOR_ARQUIVO "
               "AND W.NU_TIPO_INSCRICAO_ENVIO = E.NU_TIPO_INSCRICAO_ENVIO AND W.NU_INSCRICAO_ENVIO = E.NU_INSCRICAO_ENVIO ";
    // Only files of the report's types are read.
    sql += "WHERE A.NU_ARQUIVO IN (" + tipos + ")";
    const QString ids = Lista(identificadores, true);
    // Identifiers are compared as quoted digit strings, so their leading zeros are kept.
    if (!ids.isEmpty()) sql += " AND A.NU_IDENTIFICADOR_ARQUIVO IN (" + ids + ")";
    // Ordering by generation date, then identifier, keeps each file's rows contiguous for the
    // grouping. The company keys and, for workers, the name then the PIS order the lines inside a
    // file.
    sql += " ORDER BY A.DT_GERACAO_ARQUIVO, A.NU_IDENTIFICADOR_ARQUIVO, E.NU_TIPO_INSCRICAO_ENVIO, E.NU_INSCRICAO_ENVIO, "
           "E.NU_ENVIO_EMPRESA";
    if (trabalhadores) sql += ", W.NO_EMPREGADO, W.NU_PIS_ENVIO";
    DefinirDados(DBUtils()->AbrirConsulta(sql));
    // False when the query returned no rows.
    return !SemDados();
}
