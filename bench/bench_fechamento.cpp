// The closing of N marked bonds (default 10000) in 200 companies end to end,
// as tolv-cli fechar runs it: every bond computed and stored, the 533-character
// records, the company bar codes, the guides, the register entry with its
// lines and the sealed envelope, in one transaction. The same bonds computed
// and stored alone (rolled back) first show how much of the time is the
// calculation. Prints bonds per second and the peak memory of the process.
// Usage: bench_fechamento [N]
#include "CargaBancada.h"
#include "common/TolvTeste.h"

#include "calc/unTCalculo.h"
#include "calc/unTEdicaoDemonstracao.h"
#include "files/out/unTArqRescisorio.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTextStream>

#include <sys/resource.h>

namespace {
// Processor time of the process so far (user and system), in seconds: unlike
// the wall clock, it hardly moves when other work shares the machine.
double TempoProcessador() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long PicoMemoriaMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}
} // namespace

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

    // N bonds of 200 companies: categories 1, 4 and 7, movements I1, I2, I5 and
    // L, notices 1 to 3, terminations spread over 2023 and early 2024, a few
    // with a collective agreement, balances informed or loaded.
    t.restart();
    bd.IniciarTransacao();
    bd.ExecutarSQL("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    bd.ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2024-05-15')");
    for (int e = 0; e < 200; ++e)
        bd.ExecutarSQL(QString("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, "
                               "IC_ESTADO_EMPRESA, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NO_LOCALIDADE, SG_UF, NU_CEP, NU_DDD, "
                               "NU_TELEFONE, NU_IBGE) VALUES (1, %1, %2, %3, 'E', 'Empresa %4 Ltda', 'Rua %4', 'Centro', "
                               "'Brasilia', 'DF', 70000000, 61, 32221111, 4711302)")
                           .arg(11222333000100LL + e)
                           .arg(e % 3 == 0 ? 2 : 1)
                           .arg(e % 4 == 0 ? 604 : 507)
                           .arg(e));
    GravarVinculosBancada(bd, n, 200, true);
    // The responsible party.
    bd.ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, "
                   "NO_BAIRRO, NO_LOCALIDADE, SG_UF, NU_CEP, NU_DDD, NU_TELEFONE, NO_CONTATO, "
                   "CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES (1, 99888777000161, 'Escritorio', "
                   "'Rua das Flores 10', 'Centro', 'Brasilia', 'DF', 70000000, 61, 33334444, 'Joao', "
                   "'contato@escritorio.com.br', 'R')");
    bd.Commit();
    out << n << " vínculos marcados em 200 empresas gravados em " << QString::number(t.nsecsElapsed() / 1e9, 'f', 1)
        << " s\n";

    // The calculation alone, computed and stored, rolled back.
    t.restart();
    bd.IniciarTransacao();
    {
        const std::vector<TDadosCalculo> vinculos = TCalculo::ListarDados("VINC.IC_ESTADO_MOVIMENTO = 1");
        TCalculo motor;
        for (const TDadosCalculo& v : vinculos) motor.CalcularEGravar(&v);
    }
    bd.Rollback();
    const double calculo = t.nsecsElapsed() / 1e9;
    out << "cálculo e gravação sozinhos: " << QString::number(calculo, 'f', 2) << " s = "
        << QString::number(n / calculo, 'f', 0) << " vínculos/s\n";

    // The whole closing.
    const QString destino = amb.Caminho("envio");
    QDir().mkpath(destino);
    const double cpuAntes = TempoProcessador();
    t.restart();
    TArqRescisorio arquivo;
    arquivo.DefinirDestino(destino);
    arquivo.DefinirBibliotecaSelo(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"));
    const bool ok = arquivo.Executar();
    const double total = t.nsecsElapsed() / 1e9;
    const double cpu = TempoProcessador() - cpuAntes;
    if (!ok) {
        out << "fechamento recusado: " << arquivo.CodigoMensagem() << "\n";
        return 1;
    }
    out << "fechamento: " << arquivo.QuantidadeVinculos() << " vínculos, " << arquivo.QuantidadeEmpresas()
        << " empresas em " << QString::number(total, 'f', 2) << " s = "
        << QString::number(arquivo.QuantidadeVinculos() / total, 'f', 0) << " vínculos/s (cálculo ~"
        << QString::number(100.0 * calculo / total, 'f', 0) << "%)\n";
    out << "tempo de processador do fechamento: " << QString::number(cpu, 'f', 2) << " s = "
        << QString::number(arquivo.QuantidadeVinculos() / cpu, 'f', 0) << " vínculos por segundo de processador\n";
    out << "envelope " << arquivo.CaminhoEnvelope() << " (" << QFileInfo(arquivo.CaminhoEnvelope()).size()
        << " bytes)\n";
    out << "pico de memória: " << PicoMemoriaMB() << " MB\n";
    return 0;
}
