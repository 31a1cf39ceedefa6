// The termination calculation of N bonds (default 10000) over the demonstration
// edition of 05/2024, paid on 15/05/2024: first computing only (as the
// simulation does), then computing and storing in one transaction (as the
// termination file does). Prints bonds per second.
// Usage: bench_calculo [N]
#include "common/TolvTeste.h"

#include "calc/unTCalculo.h"
#include "calc/unTEdicaoDemonstracao.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString(argv[1]).toInt() : 10000;
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    QTextStream out(stdout);

    QElapsedTimer t;
    t.start();
    GerarEdicaoDemonstracao(bd, QDate(2024, 5, 1));
    out << "edição de demonstração 05/2024 em " << QString::number(t.nsecsElapsed() / 1e9, 'f', 1) << " s\n";

    // N bonds of 20 companies: categories 1, 4 and 7, movements I1, I2, I5 and
    // L, notices 1 to 3, terminations spread over 2023 and early 2024, a few
    // with a collective agreement, balances informed or loaded.
    t.restart();
    bd.IniciarTransacao();
    bd.ExecutarSQL("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    bd.ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2024-05-15')");
    for (int e = 0; e < 20; ++e)
        bd.ExecutarSQL(QString("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, "
                               "IC_ESTADO_EMPRESA) VALUES (1, %1, %2, %3, 'E')")
                           .arg(11222333000100LL + e)
                           .arg(e % 3 == 0 ? 2 : 1)
                           .arg(e % 4 == 0 ? 604 : 507));
    const char* movs[] = {"I1", "I2", "I5", "L"};
    const int cats[] = {1, 1, 1, 4, 7};
    for (int i = 0; i < n; ++i) {
        const qint64 insc = 11222333000100LL + i % 20;
        const qint64 pis = 10000000000LL + i;
        const int cat = cats[i % 5];
        const QDate rescisao = QDate(2023, 1, 1).addDays((i * 7) % 470);
        const QDate admissao(2015, 1 + i % 12, 1);
        const QString chave = QString("1, %1, %2, %3, '%4'").arg(insc).arg(pis).arg(cat).arg(admissao.toString("yyyy-MM-dd"));
        bd.ExecutarSQL("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, "
                       "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO) VALUES (" + chave + ", '" + movs[i % 4] + "', '" +
                       rescisao.toString("yyyy-MM-dd") + "', '" + admissao.toString("yyyy-MM-dd") + "', " +
                       QString::number(1 + i % 3) + ", 1)");
        const bool dissidio = i % 50 == 0;
        const bool carregado = i % 7 == 0;
        bd.ExecutarSQL("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                       "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO) "
                       "VALUES (" + chave + ", " +
                       (dissidio ? "'" + rescisao.addDays(20).toString("yyyy-MM-dd") + "', 350.25" : QString("NULL, NULL")) +
                       ", " + QString::number(1500 + i % 997, 'f', 2) + ", " + QString::number(1800 + i % 613, 'f', 2) +
                       ", " + QString::number(i % 3 == 1 ? 1700.0 : 0.0, 'f', 2) + ", " +
                       QString::number(4000 + (i * 37) % 9000, 'f', 2) + ", '" + (carregado ? "C" : "E") + "')");
        if (carregado)
            bd.ExecutarSQL("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO, "
                           "DT_CREDITO_JUROS) VALUES (" + chave + ", '" + QString::number(i) + "', 1, '2024-02-10')");
    }
    bd.Commit();
    out << n << " vínculos gravados em " << QString::number(t.nsecsElapsed() / 1e9, 'f', 1) << " s\n";

    // Computing only, as tolv-cli calcular does it: one transaction for the
    // listing and every lookup, rolled back at the end (nothing is kept).
    t.restart();
    bd.IniciarTransacao();
    const std::vector<TDadosCalculo> vinculos = TCalculo::ListarDados("VINC.IC_ESTADO_MOVIMENTO = 1");
    int falhas = 0;
    double soma = 0;
    {
        TCalculo motor;
        for (const TDadosCalculo& v : vinculos) {
            if (motor.CalcularVinculo(v))
                soma += motor.TotalRecolhimento();
            else
                ++falhas;
        }
    }
    bd.Rollback();
    double s = t.nsecsElapsed() / 1e9;
    out << "CalcularVinculo: " << vinculos.size() << " vínculos em " << QString::number(s, 'f', 2) << " s = "
        << QString::number(vinculos.size() / s, 'f', 0) << " vínculos/s (" << falhas << " falhas, total "
        << QString::number(soma, 'f', 2) << ")\n";

    // Computing and storing, one transaction.
    t.restart();
    falhas = 0;
    bd.IniciarTransacao();
    {
        TCalculo motor;
        for (const TDadosCalculo& v : vinculos)
            if (motor.CalcularEGravar(&v) < 0) ++falhas;
    }
    bd.Commit();
    s = t.nsecsElapsed() / 1e9;
    out << "CalcularEGravar: " << vinculos.size() << " vínculos em " << QString::number(s, 'f', 2) << " s = "
        << QString::number(vinculos.size() / s, 'f', 0) << " vínculos/s (" << falhas << " falhas)\n";
    return 0;
}
