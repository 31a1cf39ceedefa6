#pragma once
// A closing run by one tolv-cli process while another marks other companies,
// one command per company: whatever the timing, every company ends wholly in
// the closing or wholly out of it, a marking that printed success is in the
// database, and once the movement ended no bond stays marked.
#include "common/FolhaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace MarcacaoTeste {

inline int Contar(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Runs the scenario on the environment's database (embedded or on the server).
inline void FecharEnquantoOutroMarca(TAmbienteTeste& amb, int limiteMs) {
    using ProcessoTeste::Resultado;
    const QString pasta = amb.Pasta();
    auto dp = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    dp->First();
    const QDate pagamento = dp->Fields(0).AsDate();
    const int nEmpresas = 12, porEmpresa = 40;
    amb.GravarArquivo("TOLV.RE", FolhaTeste::Arquivo(pagamento, nEmpresas, porEmpresa, false));
    Resultado r = ProcessoTeste::Cli({"--pasta", pasta, "importar-folha", amb.Caminho("TOLV.RE")}, limiteMs);
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
    QCOMPARE(Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO"), 1);

    QStringList empresas, condicoes;
    auto ds = amb.Sessao().AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO FROM SVADBG02_EMPRESA "
                                         "WHERE IC_ESTADO_EMPRESA IN ('E', 'A') ORDER BY NU_INSCRICAO");
    for (ds->First(); !ds->Eof(); ds->Next()) {
        empresas << QString("%1:%2").arg(ds->Fields(0).AsInteger()).arg(ds->Fields(1).AsInt64());
        condicoes << QString("SVADBG04_VINCULO_EMPREGATICIO WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                         .arg(ds->Fields(0).AsInteger())
                         .arg(ds->Fields(1).AsInt64());
    }
    QCOMPARE(empresas.size(), nEmpresas);
    const int metade = nEmpresas / 2;

    // The first half is marked before the closing starts.
    for (int i = 0; i < metade; ++i) {
        r = ProcessoTeste::Cli({"--pasta", pasta, "movimento", "participar", "--empresa", empresas[i]}, limiteMs);
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
    }

    // The closing in one process; the other half marked meanwhile, company by company.
    const QString destino = amb.Caminho("envio");
    QVERIFY(QDir().mkpath(destino));
    QProcess fechar;
    fechar.start(ProcessoTeste::CaminhoCli(),
                 {"--pasta", pasta, "fechar", "--destino", destino, "--declaro-anotacao-ctps"});
    QVERIFY(fechar.waitForStarted());
    QList<Resultado> marcacoes;
    for (int i = metade; i < nEmpresas; ++i)
        marcacoes << ProcessoTeste::Cli({"--pasta", pasta, "movimento", "participar", "--empresa", empresas[i]},
                                        limiteMs);
    const Resultado f = ProcessoTeste::Esperar(fechar, limiteMs);
    QString tudo = "fechar: " + QString::number(f.codigo) + "\n" + f.saida + f.erro;
    for (int i = 0; i < marcacoes.size(); ++i)
        tudo += QString("\n---- %1: %2\n").arg(empresas[metade + i]).arg(marcacoes[i].codigo) + marcacoes[i].saida +
                marcacoes[i].erro;

    // Every company wholly closed, wholly marked or wholly out.
    for (int i = 0; i < nEmpresas; ++i) {
        const int fechados = Contar(amb, condicoes[i] + " AND IC_ESTADO_MOVIMENTO = 2");
        const int marcados = Contar(amb, condicoes[i] + " AND IC_ESTADO_MOVIMENTO = 1");
        QVERIFY2(fechados == 0 || fechados == porEmpresa, qPrintable(empresas[i] + "\n" + tudo));
        QVERIFY2(marcados == 0 || marcados == porEmpresa, qPrintable(empresas[i] + "\n" + tudo));
    }
    const bool aberto = Contar(amb, "SVADBG01_ABERTURA_RECOLHIMENTO") == 1;
    if (!aberto) QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"), 0);

    // The closing either took the companies marked before it and wrote its file,
    // or ended on the conflict message having written nothing.
    if (f.codigo == 0) {
        QVERIFY2(!aberto, qPrintable(tudo));
        for (int i = 0; i < metade; ++i)
            QCOMPARE(Contar(amb, condicoes[i] + " AND IC_ESTADO_MOVIMENTO = 2"), porEmpresa);
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3"), 1);
        QCOMPARE(Contar(amb, "SVADBG16_ENVIO_EMPREGADO"),
                 Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"));
    } else {
        QVERIFY2(f.codigo == 1 && f.erro.contains("Conflito de acesso"), qPrintable(tudo));
        QVERIFY2(aberto, qPrintable(tudo));
        QCOMPARE(Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 0);
        QCOMPARE(Contar(amb, "SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 3"), 0);
        QVERIFY(QDir(destino).entryList(QDir::Files).isEmpty());
    }

    // What each marking printed is what the database holds.
    for (int i = 0; i < marcacoes.size(); ++i) {
        const Resultado& m = marcacoes[i];
        const QString& c = condicoes[metade + i];
        if (m.codigo == 0) {
            QVERIFY2(m.saida.contains(QString("MARCADOS;%1").arg(porEmpresa)), qPrintable(tudo));
            QCOMPARE(Contar(amb, c + " AND IC_ESTADO_MOVIMENTO IN (1, 2)"), porEmpresa);
        } else {
            QVERIFY2(m.codigo == 1 && (m.erro.contains("FE0062") || m.erro.contains("Conflito de acesso")),
                     qPrintable(tudo));
            QCOMPARE(Contar(amb, c + " AND IC_ESTADO_MOVIMENTO <> 0"), 0);
        }
    }
}

} // namespace MarcacaoTeste
