#include "guides/unTCatalogoRelatorios.h"

#include "guides/unTRelCadastro.h"
#include "guides/unTRelGuias.h"
#include "guides/unTRelInconsistencia.h"
#include "registry/unTInconsistencia.h"
#include "store/unTUtilitarios.h"

QStringList NomesRelatorios() {
    return {QStringLiteral("inconsistencias"), QStringLiteral("fechamento"), QStringLiteral("guia"),
            QStringLiteral("comprovante"), QStringLiteral("empresas"), QStringLiteral("trabalhadores"),
            QStringLiteral("alteracoes")};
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
        "    empresas                         empresas constantes na base\n"
        "    trabalhadores [--ordem pis|nome|admissao|categoria] [--empresas-por nome|inscricao]\n"
        "                  [--empresa INSCRICAO ...]\n"
        "                                     trabalhadores e vínculos (todas as empresas sem --empresa)\n"
        "    alteracoes                       alterações cadastrais confirmadas\n");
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

TCriacaoRelatorio Cadastro(const QString& nome, const QStringList& a) {
    TCriacaoRelatorio r;
    if (nome == QLatin1String("empresas") || nome == QLatin1String("alteracoes")) {
        if (!a.isEmpty()) return Uso(nome + QStringLiteral(" não tem argumentos"));
        if (nome == QLatin1String("empresas")) {
            auto rel = std::make_unique<TRelEmpresas>();
            if (!rel->Carregar()) return SemDados(TRelEmpresas::MensagemSemDados());
            r.relatorio = std::move(rel);
        } else {
            auto rel = std::make_unique<TRelAlteracaoCadastral>();
            if (!rel->Carregar()) return SemDados(TRelAlteracaoCadastral::MensagemSemDados());
            r.relatorio = std::move(rel);
        }
        return r;
    }
    static const QStringList ordens = {QStringLiteral("pis"), QStringLiteral("nome"), QStringLiteral("admissao"),
                                       QStringLiteral("categoria")};
    QString ordemTrabalhador = TRelTrabalhadores::OrdensTrabalhador().at(1);
    QString ordemEmpresa = TRelTrabalhadores::OrdemEmpresaNome();
    QStringList empresas;
    for (int i = 0; i < a.size(); ++i) {
        const QString& arg = a.at(i);
        if (i + 1 >= a.size()) return Uso(QStringLiteral("argumento inválido: ") + arg);
        const QString valor = a.at(++i);
        if (arg == QLatin1String("--ordem")) {
            if (!ordens.contains(valor)) return Uso(QStringLiteral("ordem inválida: ") + valor);
            ordemTrabalhador = TRelTrabalhadores::OrdensTrabalhador().at(ordens.indexOf(valor));
        } else if (arg == QLatin1String("--empresas-por")) {
            if (valor == QLatin1String("inscricao")) ordemEmpresa = TRelTrabalhadores::OrdemEmpresaInscricao();
            else if (valor != QLatin1String("nome")) return Uso(QStringLiteral("ordem inválida: ") + valor);
        } else if (arg == QLatin1String("--empresa")) {
            if (TUtilitarios::SomenteDigitos(valor).toLongLong() <= 0)
                return Uso(QStringLiteral("inscrição inválida: ") + valor);
            empresas << TUtilitarios::SomenteDigitos(valor);
        } else {
            return Uso(QStringLiteral("argumento inválido: ") + arg);
        }
    }
    auto rel = std::make_unique<TRelTrabalhadores>();
    if (!rel->Carregar(ordemEmpresa, ordemTrabalhador, empresas)) return SemDados(TRelTrabalhadores::MensagemSemDados());
    r.relatorio = std::move(rel);
    return r;
}

} // namespace

TCriacaoRelatorio CriarRelatorio(const QString& nome, const QStringList& a) {
    if (nome == QLatin1String("inconsistencias") || nome == QLatin1String("fechamento"))
        return Inconsistencias(nome, a);
    if (nome == QLatin1String("guia")) return Guia(a);
    if (nome == QLatin1String("comprovante")) return Comprovante(a);
    if (nome == QLatin1String("empresas") || nome == QLatin1String("trabalhadores") ||
        nome == QLatin1String("alteracoes"))
        return Cadastro(nome, a);
    return Uso(QStringLiteral("relatório desconhecido: ") + nome);
}
