// The termination calculation of N bonds (default 10000) over the demonstration
// edition of 05/2024, paid on 15/05/2024: first computing only (as the
// simulation does), then computing and storing in one transaction (as the
// termination file does). Prints bonds per second.
// Usage: bench_calculo [N]
#include "CargaBancada.h"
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
    GravarVinculosBancada(bd, n, 20, false);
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
        // The payment date of the run, as tolv-cli calcular gives it (read once).
        motor.DefinirDataPagamento(QDateParaData(QDate(2024, 5, 15)));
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
        motor.DefinirDataPagamento(QDateParaData(QDate(2024, 5, 15)));
        for (const TDadosCalculo& v : vinculos)
            if (motor.CalcularEGravar(&v) < 0) ++falhas;
    }
    bd.Commit();
    s = t.nsecsElapsed() / 1e9;
    out << "CalcularEGravar: " << vinculos.size() << " vínculos em " << QString::number(s, 'f', 2) << " s = "
        << QString::number(vinculos.size() / s, 'f', 0) << " vínculos/s (" << falhas << " falhas)\n";
    return 0;
}
