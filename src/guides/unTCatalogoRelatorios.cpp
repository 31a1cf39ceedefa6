/*
 * Turns a report name and its arguments into either a loaded report or an answer code.
 * CriarRelatorio picks one builder per report family by exact name. Each builder parses its own
 * arguments and answers through Uso (code 2) on the first one it does not expect. It then creates
 * the report and runs its Carregar; on success it hands the report back in TCriacaoRelatorio,
 * otherwise it answers through SemDados (code 1) with the report's no-data message.
 * NomesRelatorios and UsoRelatorios list the same names in the same order for help, so a new
 * report belongs in all three places.
 */
#include "guides/unTCatalogoRelatorios.h"

#include "guides/unTRelArquivosEnviados.h"
#include "guides/unTRelCadastro.h"
#include "guides/unTRelGuias.h"
#include "guides/unTRelInconsistencia.h"
#include "guides/unTRelMemoriaCalculo.h"
#include "guides/unTRelOcorrenciaChaveIdentificacao.h"
#include "guides/unTRelSaldo.h"
#include "registry/unTInconsistencia.h"
#include "store/unTUtilitarios.h"

#include <QDate>

// Each name is one CriarRelatorio dispatches, in the same order as the help text of UsoRelatorios.
QStringList NomesRelatorios() {
    return {QStringLiteral("inconsistencias"), QStringLiteral("fechamento"), QStringLiteral("guia"),
            QStringLiteral("comprovante"), QStringLiteral("memoria-calculo"),
            QStringLiteral("arquivos-enviados"), QStringLiteral("ocorrencias"), QStringLiteral("saldo-empresa"),
            QStringLiteral("saldo-trabalhador"), QStringLiteral("ocorrencia-saldo"),
            QStringLiteral("empresas"), QStringLiteral("trabalhadores"), QStringLiteral("alteracoes")};
}

// Descriptions start at a fixed column so they line up under each name; continuation lines keep
// that indentation, so edits must keep the spaces.
QString UsoRelatorios() {
    return QStringLiteral(
        "    inconsistencias [--tipo 1|2|5]   inconsistências de carga: 1 folha de pagamento\n"
        "                                     (padrão), 2 saldo rescisório, 5 guias processadas\n"
        "    fechamento                       inconsistências de validação de fechamento\n"
        "    guia CODIGO... | --arquivo IDENTIFICADOR\n"
        "                                     guias da empresa (linha digitável de 48 dígitos)\n"
        "    comprovante CODIGO [--pis PIS ...]\n"
        "                                     comprovantes/demonstrativos dos trabalhadores da guia\n"
        "    memoria-calculo --vinculo TIPO:INSCRICAO:PIS:CAT:dd/mm/aaaa [--data dd/mm/aaaa]\n"
        "                                     memória de cálculo do vínculo na data de pagamento\n"
        "                                     do movimento aberto ou na de --data (nada é gravado)\n"
        "    arquivos-enviados [--tipo 3|6|7] [--arquivo IDENTIFICADOR ...] [--inscricao NUMERO ...]\n"
        "                                     arquivos do registro de envios: 3 rescisórios (padrão,\n"
        "                                     com os complementares), 6 solicitações de reenvio,\n"
        "                                     7 solicitações de saldo rescisório\n"
        "    ocorrencias NUMERO [--empresa LINHA ...] [--trabalhador LINHA ...]\n"
        "                                     ocorrências chave identificação de um arquivo carregado\n"
        "    saldo-empresa TIPO:INSCRICAO [--ordem pis|nome|admissao|saldo] [--decrescente]\n"
        "                                     saldos carregados das contas da empresa\n"
        "    saldo-trabalhador PIS [--empresa TIPO:INSCRICAO] [--conta CODIGO_NOVRA]\n"
        "                                     demonstrativo do saldo rescisório do trabalhador\n"
        "    ocorrencia-saldo [--vinculo TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa]\n"
        "                                     ocorrências do arquivo de saldo rescisório\n"
        "    empresas                         empresas constantes na base\n"
        "    trabalhadores [--ordem pis|nome|admissao|categoria] [--empresas-por nome|inscricao]\n"
        "                  [--empresa INSCRICAO ...]\n"
        "                                     trabalhadores e vínculos (todas as empresas sem --empresa)\n"
        "    alteracoes                       alterações cadastrais confirmadas\n");
}

// If resolving the code throws a std::exception, the code itself is returned, so a no-data answer
// always has some text. tipo starts as information and its value after the call is not used.
QString TextoMensagemRelatorio(const QString& codigo) {
    try {
        TTipoMensagem tipo = mtInformacao;
        return Utilitarios()->ResolverMensagem(codigo, tipo);
    } catch (const std::exception&) {
        return codigo;
    }
}

namespace {

// Code 2 means wrong arguments: relatorio stays null, codigoMensagem stays empty and mensagem
// carries only the usage text.
TCriacaoRelatorio Uso(const QString& texto) {
    TCriacaoRelatorio r;
    r.codigo = 2;
    r.mensagem = texto;
    return r;
}

// Code 1 keeps the message code in codigoMensagem and its catalogue text in mensagem, so a caller
// can show either.
TCriacaoRelatorio SemDados(const QString& codigo) {
    TCriacaoRelatorio r;
    r.codigo = 1;
    r.codigoMensagem = codigo;
    r.mensagem = TextoMensagemRelatorio(codigo);
    return r;
}

// Serves both "inconsistencias" and "fechamento". For inconsistencias, no arguments keeps the
// payroll type; otherwise exactly "--tipo N" is accepted. For example, "--tipo 5" gives type 5,
// while "--tipo x" converts to 0 and is refused as an invalid type.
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
    // Both kinds go through the same Carregar call and answer with the same no-data message of
    // TRelInconsistencia.
    auto rel = tipo == INCONSISTENCIA_FECHAMENTO ? std::make_unique<TRelInconsistenciaFechamento>()
                                                 : std::make_unique<TRelInconsistencia>(tipo);
    if (!rel->Carregar()) return SemDados(TRelInconsistencia::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

// "--arquivo" counts only as the first argument and needs exactly one identifier after it.
// Otherwise every argument is taken as a guide code, and any argument starting with "--" is
// refused, including "--arquivo" in a later position.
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

// The first argument is the guide code. The rest must come as repeatable "--pis VALUE" pairs, so
// "X --pis 1 --pis 2" gives pis {1, 2}, and a trailing "--pis" without a value is refused.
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

// Options may come in any order, and a repeated one keeps its last value. Without --data, data
// stays empty and is passed that way to Carregar.
TCriacaoRelatorio MemoriaCalculo(const QStringList& a) {
    QString chave;
    std::optional<TDateTime> data;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--vinculo") && i + 1 < a.size()) {
            chave = a.at(++i);
        } else if (a.at(i) == QLatin1String("--data") && i + 1 < a.size()) {
            const QDate d = QDate::fromString(a.at(++i), QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid()) return Uso(QStringLiteral("data inválida: ") + a.at(i));
            data = QDateParaData(d);
        } else {
            return Uso(QStringLiteral("argumento inválido: ") + a.at(i));
        }
    }
    // --vinculo is the only required option. A bad --data has already been refused inside the
    // loop.
    if (chave.isEmpty()) return Uso(QStringLiteral("informe o vínculo com --vinculo TIPO:INSCRICAO:PIS:CAT:dd/mm/aaaa"));
    // The key must split into exactly five parts; with any other count adm is invalid and the
    // whole key is refused. For example, "1:123:456:101:15/03/2010" gives tipo 1, insc 123, pis
    // 456, cat 101 and admission 15 March 2010.
    const QStringList p = chave.split(':');
    const QDate adm = p.size() == 5 ? QDate::fromString(p.at(4), QStringLiteral("dd/MM/yyyy")) : QDate();
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const int tipo = p.value(0).toInt(&ok1);
    const qint64 insc = p.value(1).toLongLong(&ok2);
    const qint64 pis = p.value(2).toLongLong(&ok3);
    const int cat = p.value(3).toInt(&ok4);
    if (!adm.isValid() || !ok1 || !ok2 || !ok3 || !ok4) return Uso(QStringLiteral("vínculo inválido: ") + chave);
    auto rel = std::make_unique<TRelMemoriaCalculo>();
    // On failure the report's own Falha text is the message, not a catalogue entry, so
    // codigoMensagem stays empty.
    if (!rel->Carregar(tipo, insc, pis, cat, QDateParaData(adm), data)) {
        TCriacaoRelatorio r;
        r.codigo = 1;
        r.mensagem = rel->Falha();
        return r;
    }
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

// Parses "TIPO:INSCRICAO" and accepts only types 1 and 2. tipo and inscricao are written even when
// false is returned, so callers must check the result before using them.
bool Empresa(const QString& texto, int& tipo, qint64& inscricao) {
    const QStringList p = texto.split(u':');
    if (p.size() != 2) return false;
    bool ok1 = false, ok2 = false;
    tipo = p.at(0).toInt(&ok1);
    inscricao = TUtilitarios::SomenteDigitos(p.at(1)).toLongLong(&ok2);
    return ok1 && ok2 && (tipo == 1 || tipo == 2);
}

// The company is required as the first argument; --decrescente and --ordem may follow in any
// order.
TCriacaoRelatorio SaldoEmpresa(const QStringList& a) {
    int tipo = 0;
    qint64 inscricao = 0;
    if (a.isEmpty() || !Empresa(a.first(), tipo, inscricao)) return Uso(QStringLiteral("saldo-empresa TIPO:INSCRICAO"));
    QString ordem;
    bool desc = false;
    for (int i = 1; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--decrescente")) desc = true;
        else if (a.at(i) == QLatin1String("--ordem") && i + 1 < a.size()) {
            const QString o = a.at(++i);
            // Maps the order word to a column name. Any word other than nome, admissao or saldo
            // falls back to NU_PIS, so an unknown order is not refused; without --ordem, ordem
            // stays empty.
            ordem = o == "nome" ? "NO_EMPREGADO" : o == "admissao" ? "DT_ADMISSAO_VINCULO"
                                                 : o == "saldo"    ? "VR_SALDO_RESCISORIO"
                                                                   : "NU_PIS";
        } else return Uso(QStringLiteral("argumento inválido: ") + a.at(i));
    }
    auto rel = std::make_unique<TRelSaldoEmpresa>();
    if (!rel->Carregar(tipo, inscricao, ordem, desc)) return SemDados(TRelSaldoEmpresa::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

// The default type is 3. --arquivo and --inscricao may repeat and collect lists, and empty lists
// are passed as they are.
TCriacaoRelatorio ArquivosEnviados(const QStringList& a) {
    int tipo = 3;
    QStringList arquivos, inscricoes;
    for (int i = 0; i < a.size(); ++i) {
        const QString& x = a.at(i);
        // Every option takes a value, so an argument in the last position is refused before its
        // name is even checked.
        if (i + 1 >= a.size()) return Uso(QStringLiteral("argumento inválido: ") + x);
        if (x == QLatin1String("--tipo")) {
            tipo = a.at(++i).toInt();
            if (tipo != 3 && tipo != 6 && tipo != 7) return Uso(QStringLiteral("tipo inválido: ") + a.at(i));
        } else if (x == QLatin1String("--arquivo")) {
            arquivos << a.at(++i);
        } else if (x == QLatin1String("--inscricao")) {
            inscricoes << a.at(++i);
        } else {
            return Uso(QStringLiteral("argumento inválido: ") + x);
        }
    }
    auto rel = std::make_unique<TRelArquivosEnviados>(tipo);
    if (!rel->Carregar(arquivos, inscricoes)) return SemDados(TRelArquivosEnviados::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

// The PIS must come first and convert to a positive number; an empty list leaves ok false and gets
// the usage text.
TCriacaoRelatorio SaldoTrabalhador(const QStringList& a) {
    bool ok = false;
    const qint64 pis = a.isEmpty() ? 0 : TUtilitarios::SomenteDigitos(a.first()).toLongLong(&ok);
    if (!ok || pis <= 0) return Uso(QStringLiteral("saldo-trabalhador PIS"));
    int tipo = 0;
    qint64 inscricao = 0;
    QString conta;
    // Without --empresa, tipo and inscricao stay 0; without --conta, conta stays empty.
    for (int i = 1; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--empresa") && i + 1 < a.size()) {
            if (!Empresa(a.at(++i), tipo, inscricao)) return Uso(QStringLiteral("--empresa TIPO:INSCRICAO"));
        } else if (a.at(i) == QLatin1String("--conta") && i + 1 < a.size()) {
            conta = a.at(++i);
        } else return Uso(QStringLiteral("argumento inválido: ") + a.at(i));
    }
    auto rel = std::make_unique<TRelSaldoTrabalhador>();
    if (!rel->Carregar(pis, tipo, inscricao, conta)) return SemDados(TRelSaldoTrabalhador::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

// With no arguments, a null key asks for the occurrences of every bond. Otherwise the arguments
// must be exactly "--vinculo KEY"; anything else yields an empty part list and the usage text.
TCriacaoRelatorio OcorrenciaSaldo(const QStringList& a) {
    TChaveVinculo chave;
    bool umVinculo = false;
    if (!a.isEmpty()) {
        const QStringList p = a.size() == 2 && a.first() == QLatin1String("--vinculo") ? a.at(1).split(u':') : QStringList();
        const QDate d = QDate::fromString(p.value(4), QStringLiteral("dd/MM/yyyy"));
        if (p.size() != 5 || !d.isValid()) return Uso(QStringLiteral("ocorrencia-saldo [--vinculo TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa]"));
        // Only the part count and the date are checked. The numeric parts convert as they are, and
        // an unparsable one becomes 0.
        chave = {p.at(0).toInt(), p.at(1).toLongLong(), p.at(2).toLongLong(), p.at(3).toInt(), QDateParaData(d)};
        umVinculo = true;
    }
    auto rel = std::make_unique<TRelOcorrenciaSaldo>();
    if (!rel->Carregar(umVinculo ? &chave : nullptr)) return SemDados(TRelOcorrenciaSaldo::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

// "empresas" and "alteracoes" take no arguments. "trabalhadores" takes option pairs.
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
    // Positions here line up with TRelTrabalhadores::OrdensTrabalhador(): word i selects order i.
    // The default at(1) is therefore the "nome" order, and "--ordem categoria" picks index 3.
    static const QStringList ordens = {QStringLiteral("pis"), QStringLiteral("nome"), QStringLiteral("admissao"),
                                       QStringLiteral("categoria")};
    QString ordemTrabalhador = TRelTrabalhadores::OrdensTrabalhador().at(1);
    QString ordemEmpresa = TRelTrabalhadores::OrdemEmpresaNome();
    QStringList empresas;
    for (int i = 0; i < a.size(); ++i) {
        const QString& arg = a.at(i);
        // Each option consumes the next argument as its value, so a trailing option is refused.
        if (i + 1 >= a.size()) return Uso(QStringLiteral("argumento inválido: ") + arg);
        const QString valor = a.at(++i);
        if (arg == QLatin1String("--ordem")) {
            if (!ordens.contains(valor)) return Uso(QStringLiteral("ordem inválida: ") + valor);
            ordemTrabalhador = TRelTrabalhadores::OrdensTrabalhador().at(ordens.indexOf(valor));
        } else if (arg == QLatin1String("--empresas-por")) {
            if (valor == QLatin1String("inscricao")) ordemEmpresa = TRelTrabalhadores::OrdemEmpresaInscricao();
            else if (valor != QLatin1String("nome")) return Uso(QStringLiteral("ordem inválida: ") + valor);
        } else if (arg == QLatin1String("--empresa")) {
            // The inscription must have a positive digit form. It is stored as that digit string,
            // and the option may repeat.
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

// The first argument is the occurrence file number, passed to Carregar as text. The rest are
// "--empresa N" or "--trabalhador N" pairs with integer line numbers. For example, "7 --empresa 3
// --trabalhador 12" gives empresas {3} and trabalhadores {12}.
static TCriacaoRelatorio Ocorrencias(const QStringList& a) {
    if (a.isEmpty() || a.first().startsWith(QLatin1String("--")))
        return Uso(QStringLiteral("informe o número do arquivo de ocorrências"));
    QList<int> empresas, trabalhadores;
    for (int i = 1; i < a.size(); ++i) {
        bool ok = false;
        // The value is checked before the option name, so a missing or non-numeric value is
        // reported against the option itself.
        const int linha = i + 1 < a.size() ? a.at(i + 1).toInt(&ok) : 0;
        if (!ok || (a.at(i) != QLatin1String("--empresa") && a.at(i) != QLatin1String("--trabalhador")))
            return Uso(QStringLiteral("argumento inválido: ") + a.at(i));
        (a.at(i) == QLatin1String("--empresa") ? empresas : trabalhadores) << linha;
        // Skips the line number just consumed.
        ++i;
    }
    auto rel = std::make_unique<TRelOcorrenciaChaveIdentificacao>();
    if (!rel->Carregar(a.first(), empresas, trabalhadores))
        return SemDados(TRelOcorrenciaChaveIdentificacao::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

// Names must match exactly, case included; any other name gets code 2 with the unknown name in the
// message.
TCriacaoRelatorio CriarRelatorio(const QString& nome, const QStringList& a) {
    if (nome == QLatin1String("ocorrencias")) return Ocorrencias(a);
    if (nome == QLatin1String("inconsistencias") || nome == QLatin1String("fechamento"))
        return Inconsistencias(nome, a);
    if (nome == QLatin1String("guia")) return Guia(a);
    if (nome == QLatin1String("comprovante")) return Comprovante(a);
    if (nome == QLatin1String("memoria-calculo")) return MemoriaCalculo(a);
    if (nome == QLatin1String("arquivos-enviados")) return ArquivosEnviados(a);
    if (nome == QLatin1String("saldo-empresa")) return SaldoEmpresa(a);
    if (nome == QLatin1String("saldo-trabalhador")) return SaldoTrabalhador(a);
    if (nome == QLatin1String("ocorrencia-saldo")) return OcorrenciaSaldo(a);
    if (nome == QLatin1String("empresas") || nome == QLatin1String("trabalhadores") ||
        nome == QLatin1String("alteracoes"))
        return Cadastro(nome, a);
    return Uso(QStringLiteral("relatório desconhecido: ") + nome);
}
