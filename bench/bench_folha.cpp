// Payroll import end to end on a generated file: 10,000 worker records in
// about 200 companies, then 50,000 (sizes may be given as arguments).
// Prints records per second, the time of each stage and the peak memory.
#include "calc/unDatasProcesso.h"
#include "common/FolhaTeste.h"
#include "common/TolvTeste.h"
#include "files/in/unTArqFolha.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Returns the peak resident memory of the whole process so far, in kilobytes as Linux reports
// ru_maxrss. The value never goes down, so when several sizes run in one process each later figure
// is at least the earlier peak.
long PicoMemoriaKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// Measures one size in its own fresh test environment. Writing the generated file happens before
// the clock starts, so only the import is timed.
void Medir(int trabalhadores) {
    TAmbienteTeste amb;
    CarregarDataEdital();
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    const int empresas = 200;
    // Rounds the per-company count up, so the import may cover a few more workers than asked. For
    // example, 10001 gives (10001 + 199) / 200 = 51 per company, and 200 × 51 = 10200 records.
    const int porEmpresa = (trabalhadores + empresas - 1) / empresas;
    const QStringList linhas = FolhaTeste::Arquivo(ds->Fields(0).AsDate(), empresas, porEmpresa);
    amb.GravarArquivo("TOLV.RE", linhas);
    // Counts every line of the file, not only worker records, so it differs from the registros
    // figure printed below.
    const int n = linhas.size();

    TProgressoSimples p;
    QElapsedTimer relogio;
    qint64 marcas[6] = {};
    // Stores, per step number, the milliseconds elapsed when that step completes. The stage times
    // printed below are differences of consecutive marks. Stage 1 counts from the start, and a
    // step that never reports stays 0.
    p.FAoPasso = [&](int passo, bool concluido) {
        if (concluido) marcas[passo] = relogio.elapsed();
    };
    TArqFolha a;
    a.DefinirNomeArquivo(amb.Caminho("TOLV.RE"));
    relogio.start();
    const bool ok = a.Importar(&p);
    const qint64 total = relogio.elapsed();
    const int registros = empresas * porEmpresa;
    std::printf("%d registros de trabalhador (%d linhas, %d empresas): %s em %.1f s = %.0f trabalhadores/s\n",
                registros, n, empresas, ok ? "importado" : "RECUSADO", total / 1000.0,
                registros * 1000.0 / std::max<qint64>(1, total));
    std::printf("  estrutura e chaves %.1f s, conteúdo %.1f s, gravação %.1f s, árvore %.1f s\n",
                marcas[1] / 1000.0, (marcas[2] - marcas[1]) / 1000.0, (marcas[3] - marcas[2]) / 1000.0,
                (marcas[4] - marcas[3]) / 1000.0);
    std::printf("  pico de memória %.1f MB\n", PicoMemoriaKb() / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QList<int> tamanhos;
    // Each argument is one size. An argument that is not a number becomes 0.
    for (int i = 1; i < argc; ++i) tamanhos << QString(argv[i]).toInt();
    if (tamanhos.isEmpty()) tamanhos = {10000, 50000};
    for (int t : tamanhos) Medir(t);
    return 0;
}
