// The SQL session itself: N INSERTs in one transaction through ExecutarSQL, then
// AbrirConsulta of the N rows. Prints statements (rows) per second.
// Usage: bench_sessao [N]   (default 20000)
#include "common/TolvTeste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString(argv[1]).toInt() : 20000;
    TAmbienteTeste amb;
    TIbxUtils& bd = amb.Sessao();
    QTextStream out(stdout);

    QElapsedTimer t;
    t.start();
    bd.IniciarTransacao();
    // Rows i = 1..n get PIS 10000000001 onwards, all in one transaction. sIns therefore covers
    // every statement plus a single commit.
    for (int i = 1; i <= n; ++i)
        bd.ExecutarSQL(QStringLiteral("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, DT_NASCIMENTO, IC_SEXO) "
                                      "VALUES (%1, 'TRABALHADOR %1 DA SILVA', '1980-01-01', 1)")
                           .arg(10000000000LL + i));
    bd.Commit();
    const double sIns = t.nsecsElapsed() / 1e9;
    out << "ExecutarSQL: " << n << " INSERTs em " << QString::number(sIns, 'f', 2) << " s = "
        << QString::number(n / sIns, 'f', 0) << " comandos/s\n";

    t.restart();
    // Only the opening is timed. RecordCount is read after the clock has already stopped.
    auto ds = bd.AbrirConsulta("SELECT NU_PIS, NO_EMPREGADO, DT_NASCIMENTO, IC_SEXO FROM SVADBG03_EMPREGADO");
    const double sSel = t.nsecsElapsed() / 1e9;
    out << "AbrirConsulta: " << ds->RecordCount() << " linhas em " << QString::number(sSel, 'f', 3) << " s = "
        << QString::number(ds->RecordCount() / sSel, 'f', 0) << " linhas/s\n";

    t.restart();
    // At most 5000 UPDATEs, each on a row inserted above: n = 20000 gives 5000, and n = 300 gives
    // 300. No IniciarTransacao comes first, so each statement runs on its own, which is why the
    // line is labelled autocommit.
    const int m = qMin(n, 5000);
    for (int i = 1; i <= m; ++i)
        bd.ExecutarSQL(QStringLiteral("UPDATE SVADBG03_EMPREGADO SET IC_SEXO = 2 WHERE NU_PIS = %1").arg(10000000000LL + i));
    const double sAuto = t.nsecsElapsed() / 1e9;
    out << "ExecutarSQL com autocommit: " << m << " UPDATEs em " << QString::number(sAuto, 'f', 2) << " s = "
        << QString::number(m / sAuto, 'f', 0) << " comandos/s\n";
    return 0;
}
