#include "guides/unTCatalogoRelatorios.h"

#include "guides/unTRelGuias.h"
#include "guides/unTRelInconsistencia.h"
#include "guides/unTRelSaldo.h"
#include "registry/unTInconsistencia.h"
#include "store/unTUtilitarios.h"

#include <QDate>

QStringList NomesRelatorios() {
    return {QStringLiteral("inconsistencias"), QStringLiteral("fechamento"), QStringLiteral("guia"),
            QStringLiteral("comprovante"), QStringLiteral("saldo-empresa"), QStringLiteral("saldo-trabalhador"),
            QStringLiteral("ocorrencia-saldo")};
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
        "    saldo-empresa TIPO:INSCRICAO [--ordem pis|nome|admissao|saldo] [--decrescente]\n"
        "                                     saldos carregados das contas da empresa\n"
        "    saldo-trabalhador PIS [--empresa TIPO:INSCRICAO] [--conta CODIGO_NOVRA]\n"
        "                                     demonstrativo do saldo rescisório do trabalhador\n"
        "    ocorrencia-saldo [--vinculo TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa]\n"
        "                                     ocorrências do arquivo de saldo rescisório\n");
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

bool Empresa(const QString& texto, int& tipo, qint64& inscricao) {
    const QStringList p = texto.split(u':');
    if (p.size() != 2) return false;
    bool ok1 = false, ok2 = false;
    tipo = p.at(0).toInt(&ok1);
    inscricao = TUtilitarios::SomenteDigitos(p.at(1)).toLongLong(&ok2);
    return ok1 && ok2 && (tipo == 1 || tipo == 2);
}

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

TCriacaoRelatorio SaldoTrabalhador(const QStringList& a) {
    bool ok = false;
    const qint64 pis = a.isEmpty() ? 0 : TUtilitarios::SomenteDigitos(a.first()).toLongLong(&ok);
    if (!ok || pis <= 0) return Uso(QStringLiteral("saldo-trabalhador PIS"));
    int tipo = 0;
    qint64 inscricao = 0;
    QString conta;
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

TCriacaoRelatorio OcorrenciaSaldo(const QStringList& a) {
    TChaveVinculo chave;
    bool umVinculo = false;
    if (!a.isEmpty()) {
        const QStringList p = a.size() == 2 && a.first() == QLatin1String("--vinculo") ? a.at(1).split(u':') : QStringList();
        const QDate d = QDate::fromString(p.value(4), QStringLiteral("dd/MM/yyyy"));
        if (p.size() != 5 || !d.isValid()) return Uso(QStringLiteral("ocorrencia-saldo [--vinculo TIPO:INSCRICAO:PIS:CATEGORIA:dd/mm/aaaa]"));
        chave = {p.at(0).toInt(), p.at(1).toLongLong(), p.at(2).toLongLong(), p.at(3).toInt(), QDateParaData(d)};
        umVinculo = true;
    }
    auto rel = std::make_unique<TRelOcorrenciaSaldo>();
    if (!rel->Carregar(umVinculo ? &chave : nullptr)) return SemDados(TRelOcorrenciaSaldo::MensagemSemDados());
    TCriacaoRelatorio r;
    r.relatorio = std::move(rel);
    return r;
}

} // namespace

TCriacaoRelatorio CriarRelatorio(const QString& nome, const QStringList& a) {
    if (nome == QLatin1String("inconsistencias") || nome == QLatin1String("fechamento"))
        return Inconsistencias(nome, a);
    if (nome == QLatin1String("guia")) return Guia(a);
    if (nome == QLatin1String("comprovante")) return Comprovante(a);
    if (nome == QLatin1String("saldo-empresa")) return SaldoEmpresa(a);
    if (nome == QLatin1String("saldo-trabalhador")) return SaldoTrabalhador(a);
    if (nome == QLatin1String("ocorrencia-saldo")) return OcorrenciaSaldo(a);
    return Uso(QStringLiteral("relatório desconhecido: ") + nome);
}
