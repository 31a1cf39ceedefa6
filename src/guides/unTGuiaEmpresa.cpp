#include "guides/unTGuiaEmpresa.h"

#include "files/out/unTLayoutRescisorio.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {
QString T(const QString& s) { return TUtilitarios::SqlTexto(s); }
QString D(TDateTime d) { return TUtilitarios::SqlData(d); }
QString V(double v) { return TUtilitarios::SqlValor(v); }
QString N(qint64 n) { return n == 0 ? QStringLiteral("NULL") : QString::number(n); }

bool Executar(const QString& sql, int* linhas = nullptr) {
    try {
        const int n = DBUtils()->ExecutarSQL(sql);
        if (linhas) *linhas = n;
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

bool Existe(const QString& sql) {
    return !DBUtils()->AbrirConsulta(sql)->IsEmpty();
}
} // namespace

bool TGuiaEmpresa::GravarGuiaEmpresa() {
    const QList<QPair<QString, QString>> colunas = {
        {"NU_IDENTIFICADOR_ARQUIVO", T(Identificador)}, {"NU_TIPO_INSCRICAO_GUIA", N(TipoInscricao)},
        {"NU_INSCRICAO_GUIA", N(Inscricao)},            {"NO_RAZAO_SOCIAL", T(RazaoSocial)},
        {"DE_LOGRADOURO", T(Logradouro)},               {"NO_BAIRRO", T(Bairro)},
        {"NO_LOCALIDADE", T(Localidade)},               {"SG_UF_GUIA_TOTALIZADORA", T(UF)},
        {"NU_CEP", N(Cep)},                             {"NU_DDD", N(DDD)},
        {"NU_TELEFONE", N(Telefone)},                   {"NU_FPAS_GUIA", N(Fpas)},
        {"NU_SIMPLES_GUIA", N(Simples)},                {"NU_CNAE_GUIA", N(Cnae)},
        {"NU_BANCO", "NULL"},                           {"NU_AGENCIA", "NULL"},
        {"DT_RECOLHIMENTO", D(Recolhimento)},           {"DT_QUITACAO", D(Quitacao)},
        {"DT_PROCESSAMENTO", D(Processamento)},         {"VR_TOTAL_RECOLHIDO", V(Total)}};
    try {
        if (Existe("SELECT CO_BARRAS FROM SVADBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = " + T(CodigoBarras))) {
            QStringList sets;
            for (const auto& c : colunas) sets << c.first + " = " + c.second;
            return Executar("UPDATE SVADBG08_GUIA_TOTALIZADORA SET " + sets.join(", ") + " WHERE CO_BARRAS = " +
                            T(CodigoBarras));
        }
        QStringList nomes{"CO_BARRAS"}, valores{T(CodigoBarras)};
        for (const auto& c : colunas) { nomes << c.first; valores << c.second; }
        return Executar("INSERT INTO SVADBG08_GUIA_TOTALIZADORA (" + nomes.join(", ") + ") VALUES (" +
                        valores.join(", ") + ")");
    } catch (const EBancoDados&) {
        return false;
    }
}

bool TGuiaEmpresa::GravarGuiaRetornada() {
    try {
        if (Existe("SELECT CO_BARRAS FROM SVADBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = " + T(CodigoBarras)))
            return Executar("UPDATE SVADBG08_GUIA_TOTALIZADORA SET NU_BANCO = " + T(Banco) + ", NU_AGENCIA = " +
                            T(Agencia) + ", DT_RECOLHIMENTO = " + D(Recolhimento) + ", DT_QUITACAO = " +
                            D(Quitacao) + ", DT_PROCESSAMENTO = " + D(Processamento) + " WHERE CO_BARRAS = " +
                            T(CodigoBarras));
        const double total = Total;
        Total = 0; // the returned guide carries no total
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
    int n = 0;
    if (!Executar("UPDATE SVADBG08_GUIA_TOTALIZADORA SET  CO_BARRAS          = " + T(novo) + "," +
                      "VR_TOTAL_RECOLHIDO = " + V(total) + " " + "WHERE CO_BARRAS = " + T(antigo),
                  &n) ||
        n != 1)
        return false;
    return Executar("UPDATE SVADBG09_GUIA_INDIVIDUAL SET CO_BARRAS = " + T(novo) + " WHERE CO_BARRAS = " + T(antigo));
}

bool TGuiaEmpresa::ExcluirPorArquivo(const QString& identificador) {
    return Executar("DELETE FROM SVADBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS IN (SELECT CO_BARRAS FROM "
                    "SVADBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = " + T(identificador) + ")") &&
           Executar("DELETE FROM SVADBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = " + T(identificador));
}

bool TGuiaTrabalhador::GravarGuiaTrabalhador() {
    const QString chave = "CO_BARRAS = " + T(CodigoBarras) + " AND NU_PIS_GUIA = " + QString::number(PIS) +
                          " AND DT_ADMISSAO_GUIA = " + D(Admissao) + " AND NU_CATEGORIA_GUIA = " +
                          QString::number(Categoria);
    QList<QPair<QString, QString>> colunas = {
        {"NO_EMPREGADO", T(Nome)},
        {"DT_OPCAO", D(Opcao)},
        {"DT_MOVIMENTACAO", D(Movimentacao)},
        {"CO_MOVIMENTACAO_GUIA", T(CodigoMovimentacao)},
        {"IC_AVISO_PREVIO", N(Aviso)},
        {"DT_DISSIDIO", D(Dissidio)},
        {"DT_NASCIMENTO", D(Nascimento)},
        {"NU_CTPS", N(CTPS)},
        {"NU_SERIE_CTPS", N(SerieCTPS)},
        {"NU_TIPO_INSO_TMDR_GUIA", N(TipoTomador)},
        {"NU_INSCRICAO_TMDR_GUIA", N(InscricaoTomador)},
        {"VR_REMUNERACAO_ANTERIOR_RSCSO", V(RemuneracaoAnterior)},
        {"VR_REMUNERACAO_RESCISAO", V(RemuneracaoRescisao)},
        {"VR_AVISO_PREVIO", V(AvisoPrevio)},
        {"VR_MULTA_RESCISORIA", V(BaseMulta)}};
    for (const QString& c : leiaute_rescisorio::ColunasValores()) colunas.append({c, V(Valores.value(c))});
    try {
        if (Existe("SELECT CO_BARRAS FROM SVADBG09_GUIA_INDIVIDUAL  WHERE " + chave)) {
            QStringList sets;
            for (const auto& c : colunas) sets << c.first + " = " + c.second;
            return Executar("UPDATE SVADBG09_GUIA_INDIVIDUAL SET " + sets.join(", ") + " WHERE " + chave);
        }
        QStringList nomes{"CO_BARRAS", "NU_PIS_GUIA", "NU_CATEGORIA_GUIA", "DT_ADMISSAO_GUIA"};
        QStringList valores{T(CodigoBarras), QString::number(PIS), QString::number(Categoria), D(Admissao)};
        for (const auto& c : colunas) { nomes << c.first; valores << c.second; }
        return Executar("INSERT INTO SVADBG09_GUIA_INDIVIDUAL (" + nomes.join(", ") + ") VALUES (" +
                        valores.join(", ") + ")");
    } catch (const EBancoDados&) {
        return false;
    }
}
