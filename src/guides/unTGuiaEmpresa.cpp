/*
 * Writes the guide tables. TGuiaEmpresa stores a company guide and TGuiaTrabalhador one worker's
 * guide under it, each through one UPDATE OR INSERT ... MATCHING statement, so saving the same key
 * twice updates the row instead of adding one. Every method runs on the shared DBUtils()
 * connection and turns an EBancoDados error into false; other exception types pass through.
 * DefinirCodigoBarras needs the company row to exist and carries its individual guides along to
 * the new bar code. The helpers T, D and V build SQL literals for the statements composed as text;
 * the upsert statements bind parameters instead.
 */
#include "guides/unTGuiaEmpresa.h"

#include "files/out/unTLayoutRescisorio.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {
QString T(const QString& s) { return TUtilitarios::SqlTexto(s); }
QString D(TDateTime d) { return TUtilitarios::SqlData(d); }
QString V(double v) { return TUtilitarios::SqlValor(v); }
QString N(qint64 n) { return n == 0 ? QStringLiteral("NULL") : QString::number(n); }

// The row count is written to *linhas only when the statement succeeds.
bool Executar(const QString& sql, int* linhas = nullptr) {
    try {
        const int n = DBUtils()->ExecutarSQL(sql);
        if (linhas) *linhas = n;
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

// True when the query returns at least one row.
bool Existe(const QString& sql) {
    return !DBUtils()->AbrirConsulta(sql)->IsEmpty();
}
} // namespace

bool TGuiaEmpresa::GravarGuiaEmpresa() {
    // One statement whatever the guide's state: the guide of the bar code is
    // updated when it exists, inserted when not.
    using U = TUtilitarios;
    // Names, placeholders and values all come from this one table of pairs, so they stay aligned.
    // NU_BANCO and NU_AGENCIA are bound as null QVariants, so each save overwrites bank and branch
    // with null.
    const QList<QPair<QString, QVariant>> colunas = {
        {"CO_BARRAS", U::ParametroTexto(CodigoBarras)},
        {"NU_IDENTIFICADOR_ARQUIVO", U::ParametroTexto(Identificador)},
        {"NU_TIPO_INSCRICAO_GUIA", U::ParametroInteiro64(TipoInscricao)},
        {"NU_INSCRICAO_GUIA", U::ParametroInteiro64(Inscricao)},
        {"NO_RAZAO_SOCIAL", U::ParametroTexto(RazaoSocial)},
        {"DE_LOGRADOURO", U::ParametroTexto(Logradouro)},
        {"NO_BAIRRO", U::ParametroTexto(Bairro)},
        {"NO_LOCALIDADE", U::ParametroTexto(Localidade)},
        {"SG_UF_GUIA_TOTALIZADORA", U::ParametroTexto(UF)},
        {"NU_CEP", U::ParametroInteiro64(Cep)},
        {"NU_DDD", U::ParametroInteiro64(DDD)},
        {"NU_TELEFONE", U::ParametroInteiro64(Telefone)},
        {"NU_FPAS_GUIA", U::ParametroInteiro64(Fpas)},
        {"NU_SIMPLES_GUIA", U::ParametroInteiro64(Simples)},
        {"NU_CNAE_GUIA", U::ParametroInteiro64(Cnae)},
        {"NU_BANCO", QVariant()},
        {"NU_AGENCIA", QVariant()},
        {"DT_RECOLHIMENTO", U::ParametroData(Recolhimento)},
        {"DT_QUITACAO", U::ParametroData(Quitacao)},
        {"DT_PROCESSAMENTO", U::ParametroData(Processamento)},
        {"VR_TOTAL_RECOLHIDO", U::ParametroValor(Total)}};
    QStringList nomes, marcas;
    QVariantList valores;
    for (const auto& c : colunas) {
        nomes << c.first;
        marcas << QStringLiteral("?");
        valores << c.second;
    }
    try {
        // MATCHING (CO_BARRAS) updates the row of the same bar code with every listed column, and
        // inserts when none exists.
        DBUtils()->ExecutarPreparado("UPDATE OR INSERT INTO SVADBG08_GUIA_TOTALIZADORA (" + nomes.join(", ") +
                                         ") VALUES (" + marcas.join(", ") + ") MATCHING (CO_BARRAS)",
                                     valores);
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

bool TGuiaEmpresa::GravarGuiaRetornada() {
    try {
        // For a guide already stored, only bank, branch and the three dates change; the rest of
        // the row stays as it was.
        if (Existe("SELECT CO_BARRAS FROM SVADBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = " + T(CodigoBarras)))
            return Executar("UPDATE SVADBG08_GUIA_TOTALIZADORA SET NU_BANCO = " + T(Banco) + ", NU_AGENCIA = " +
                            T(Agencia) + ", DT_RECOLHIMENTO = " + D(Recolhimento) + ", DT_QUITACAO = " +
                            D(Quitacao) + ", DT_PROCESSAMENTO = " + D(Processamento) + " WHERE CO_BARRAS = " +
                            T(CodigoBarras));
        const double total = Total;
        // The total is zeroed only for the insert and then restored, so the object keeps its value
        // whether or not the save worked.
        Total = 0; // the returned guide carries no total
        // Bank and branch need a second statement because GravarGuiaEmpresa writes them as null.
        // The && skips that statement when the insert failed.
        const bool ok = GravarGuiaEmpresa() &&
                        Executar("UPDATE SVADBG08_GUIA_TOTALIZADORA SET NU_BANCO = " + T(Banco) + ", NU_AGENCIA = " +
                                 T(Agencia) + " WHERE CO_BARRAS = " + T(CodigoBarras));
        Total = total;
        return ok;
    } catch (const EBancoDados&) {
        return false;
    }
}

bool TGuiaEmpresa::DefinirCodigoBarras(const QString& antigo, const QString& novo, double total) {
    using U = TUtilitarios;
    try {
        // Exactly one company row must change. An unknown old line, or more than one match,
        // returns false before the individual guides are touched.
        if (DBUtils()->ExecutarPreparado(
                QStringLiteral("UPDATE SVADBG08_GUIA_TOTALIZADORA SET CO_BARRAS = ?, VR_TOTAL_RECOLHIDO = ? "
                               "WHERE CO_BARRAS = ?"),
                {U::ParametroTexto(novo), U::ParametroValor(total), U::ParametroTexto(antigo)}) != 1)
            return false;
        // The individual row count is not checked, so a company guide without workers still
        // succeeds.
        DBUtils()->ExecutarPreparado(
            QStringLiteral("UPDATE SVADBG09_GUIA_INDIVIDUAL SET CO_BARRAS = ? WHERE CO_BARRAS = ?"),
            {U::ParametroTexto(novo), U::ParametroTexto(antigo)});
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

bool TGuiaEmpresa::ExcluirPorArquivo(const QString& identificador) {
    // The individual guides must go first, because their subquery finds the bar codes through the
    // company rows. The company delete runs only when the first delete succeeded.
    return Executar("DELETE FROM SVADBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS IN (SELECT CO_BARRAS FROM "
                    "SVADBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = " + T(identificador) + ")") &&
           Executar("DELETE FROM SVADBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = " + T(identificador));
}

bool TGuiaTrabalhador::GravarGuiaTrabalhador() {
    // One statement whatever the guide's state: an existing guide (same bar
    // code, worker, category and admission) is updated, a new one inserted.
    // The text is the same for every guide: composed once.
    static const QString sql = [] {
        QStringList nomes{"CO_BARRAS", "NU_PIS_GUIA", "NU_CATEGORIA_GUIA", "DT_ADMISSAO_GUIA", "NO_EMPREGADO",
                          "DT_OPCAO", "DT_MOVIMENTACAO", "CO_MOVIMENTACAO_GUIA", "IC_AVISO_PREVIO", "DT_DISSIDIO",
                          "DT_NASCIMENTO", "NU_CTPS", "NU_SERIE_CTPS", "NU_TIPO_INSO_TMDR_GUIA",
                          "NU_INSCRICAO_TMDR_GUIA", "VR_REMUNERACAO_ANTERIOR_RSCSO", "VR_REMUNERACAO_RESCISAO",
                          "VR_AVISO_PREVIO", "VR_MULTA_RESCISORIA"};
        nomes << leiaute_rescisorio::ColunasValores();
        QStringList marcas;
        for (int i = 0; i < nomes.size(); ++i) marcas << QStringLiteral("?");
        return "UPDATE OR INSERT INTO SVADBG09_GUIA_INDIVIDUAL (" + nomes.join(", ") + ") VALUES (" +
               marcas.join(", ") + ") MATCHING (CO_BARRAS, NU_PIS_GUIA, NU_CATEGORIA_GUIA, DT_ADMISSAO_GUIA)";
    }();
    using U = TUtilitarios;
    // The order here must match the first nineteen names above, one for one. PIS and Categoria are
    // passed as they are; they are part of the MATCHING key.
    QVariantList valores{U::ParametroTexto(CodigoBarras),
                         PIS,
                         Categoria,
                         U::ParametroData(Admissao),
                         U::ParametroTexto(Nome),
                         U::ParametroData(Opcao),
                         U::ParametroData(Movimentacao),
                         U::ParametroTexto(CodigoMovimentacao),
                         U::ParametroInteiro64(Aviso),
                         U::ParametroData(Dissidio),
                         U::ParametroData(Nascimento),
                         U::ParametroInteiro64(CTPS),
                         U::ParametroInteiro64(SerieCTPS),
                         U::ParametroInteiro64(TipoTomador),
                         U::ParametroInteiro64(InscricaoTomador),
                         U::ParametroValor(RemuneracaoAnterior),
                         U::ParametroValor(RemuneracaoRescisao),
                         U::ParametroValor(AvisoPrevio),
                         U::ParametroValor(BaseMulta)};
    // An amount missing from Valores is stored as 0, the default that QHash::value returns.
    for (const QString& c : leiaute_rescisorio::ColunasValores()) valores << U::ParametroValor(Valores.value(c));
    try {
        DBUtils()->ExecutarPreparado(sql, valores);
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}
