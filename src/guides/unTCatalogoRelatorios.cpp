#include "guides/unTCatalogoRelatorios.h"

#include "guides/unTRelGuias.h"
#include "guides/unTRelInconsistencia.h"
#include "guides/unTRelOcorrenciaChaveIdentificacao.h"
#include "registry/unTInconsistencia.h"
#include "store/unTUtilitarios.h"

QStringList NomesRelatorios() {
    return {QStringLiteral("inconsistencias"), QStringLiteral("fechamento"), QStringLiteral("guia"),
            QStringLiteral("comprovante"), QStringLiteral("ocorrencias")};
}

QString UsoRelatorios() {
    return QStringLiteral(
        "    inconsistencias [--tipo 1|2|5]   inconsistências de carga: 1 folha de pagamento\n"
        "                                     (padrão), 2 saldo rescisório, 5 guias processadas\n"
        "    fechamento                       inconsistências de validação de fechamento\n"
        "    guia CODIGO... | --arquivo IDENTIFICADOR\n"
        "                                     guias da empresa (linha digitável de 48 dígitos)\n"
        "    comprovante CODIGO [--pis PIS ...]\n"
        "                                     comprovantes/demonstrativos dos trabalhadores da guia\n"
        "    ocorrencias NUMERO [--empresa LINHA ...] [--trabalhador LINHA ...]\n"
        "                                     ocorrências chave identificação de um arquivo carregado\n");
}

QString TextoMensagemRelatorio(const QString& codigo) {
    try {
        TTipoMensagem tipo = mtInformacao;
        return Utilitarios()->ResolverMensagem(codigo, tipo);
    } catch (const std::exception&) {
        return codigo;
    }
}

namespace {

TCriacaoRelatorio Uso(const QString& texto) {
    TCriacaoRelatorio r;
    r.codigo = 2;
    r.mensagem = texto;
    return r;
}

TCriacaoRelatorio SemDados(const QString& codigo) {
    TCriacaoRelatorio r;
    r.codigo = 1;
    r.codigoMensagem = codigo;
    r.mensagem = TextoMensagemRelatorio(codigo);
    return r;
}

TCriacaoRelatorio Inconsistencias(const QString& nome, const QStringList& a) {
    int tipo = INCONSISTENCIA_FOLHA_PAGAMENTO;
    if (nome == QLatin1String("fechamento")) {
        if (!a.isEmpty()) return Uso(QStringLiteral("fechamento não tem argumentos"));
        tipo = INCONSISTENCIA_FECHAMENTO;
    } else if (!a.isEmpty()) {
        if (a.size() != 2 || a.first() != QLatin1String("--tipo")) return Uso(QStringLiteral("argumento inválido"));
        tipo = a.at(1).toInt();
        if (tipo != 1 && tipo != 2 && tipo != 5) return Uso(QStringLiteral("tipo inválido: ") + a.at(1));
    }
    auto rel = tipo == INCONSISTENCIA_FECHAMENTO ? std::make_unique<TRelInconsistenciaFechamento>()
                                                 : std::make_unique<TRelInconsistencia>(tipo);
    if (!rel->Carregar()) return SemDados(TRelInconsistencia::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

TCriacaoRelatorio Guia(const QStringList& a) {
    auto rel = std::make_unique<TRelGuiaTotalizadora>();
    bool ok = false;
    if (!a.isEmpty() && a.first() == QLatin1String("--arquivo")) {
        if (a.size() != 2) return Uso(QStringLiteral("guia --arquivo IDENTIFICADOR"));
        ok = rel->CarregarPorArquivo(a.at(1));
    } else {
        if (a.isEmpty()) return Uso(QStringLiteral("informe a linha digitável de uma guia ou --arquivo"));
        for (const QString& c : a)
            if (c.startsWith(QLatin1String("--"))) return Uso(QStringLiteral("argumento inválido: ") + c);
        ok = rel->Carregar(a);
    }
    if (!ok) return SemDados(TRelGuiaTotalizadora::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

TCriacaoRelatorio Comprovante(const QStringList& a) {
    if (a.isEmpty() || a.first().startsWith(QLatin1String("--")))
        return Uso(QStringLiteral("informe a linha digitável da guia"));
    QStringList pis;
    for (int i = 1; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--pis") && i + 1 < a.size()) pis << a.at(++i);
        else return Uso(QStringLiteral("argumento inválido: ") + a.at(i));
    }
    auto rel = std::make_unique<TREL_Padrao_Recolhimento>();
    if (!rel->Carregar(a.first(), pis)) return SemDados(TREL_Padrao_Recolhimento::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

} // namespace

static TCriacaoRelatorio Ocorrencias(const QStringList& a) {
    if (a.isEmpty() || a.first().startsWith(QLatin1String("--")))
        return Uso(QStringLiteral("informe o número do arquivo de ocorrências"));
    QList<int> empresas, trabalhadores;
    for (int i = 1; i < a.size(); ++i) {
        bool ok = false;
        const int linha = i + 1 < a.size() ? a.at(i + 1).toInt(&ok) : 0;
        if (!ok || (a.at(i) != QLatin1String("--empresa") && a.at(i) != QLatin1String("--trabalhador")))
            return Uso(QStringLiteral("argumento inválido: ") + a.at(i));
        (a.at(i) == QLatin1String("--empresa") ? empresas : trabalhadores) << linha;
        ++i;
    }
    auto rel = std::make_unique<TRelOcorrenciaChaveIdentificacao>();
    if (!rel->Carregar(a.first(), empresas, trabalhadores))
        return SemDados(TRelOcorrenciaChaveIdentificacao::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

TCriacaoRelatorio CriarRelatorio(const QString& nome, const QStringList& a) {
    if (nome == QLatin1String("ocorrencias")) return Ocorrencias(a);
    if (nome == QLatin1String("inconsistencias") || nome == QLatin1String("fechamento"))
        return Inconsistencias(nome, a);
    if (nome == QLatin1String("guia")) return Guia(a);
    if (nome == QLatin1String("comprovante")) return Comprovante(a);
    return Uso(QStringLiteral("relatório desconhecido: ") + nome);
}
