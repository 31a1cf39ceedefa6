// An accounting office's day at scale, each step run as the real tolv-cli
// process: payroll import of N workers (100 companies), mark everything,
// simulate, close, load the processed guides of that closing, back up and
// restore into a fresh folder. Prints per step the wall seconds, the processor
// seconds (user + system of the step's process) and its peak memory, with the
// machine's load average before and after.
//
//   bench_escritorio [N]     (default 50000; N/100 workers per company)
//
// TOLV_BANCADA_CLI=/path/to/tolv-cli runs the steps with another build.
#include "common/FolhaTeste.h"
#include "common/TolvTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TPasso {
    QString nome;
    int codigo = -1;
    double parede = 0, processador = 0;
    long memoriaMb = 0;
};

QString Carga() {
    QFile f("/proc/loadavg");
    if (!f.open(QIODevice::ReadOnly)) return "?";
    return QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

// Runs tolv-cli with the arguments, its output into the log file; measures it.
TPasso Rodar(const QString& nome, const QStringList& args, const QString& log) {
    TPasso p;
    p.nome = nome;
    // TOLV_BANCADA_CLI names another build of tolv-cli (an earlier version, to compare).
    const QString outro = qEnvironmentVariable("TOLV_BANCADA_CLI");
    const QByteArray programa =
        (outro.isEmpty() ? QDir(TAmbienteTeste::PastaRuntime()).filePath("tolv-cli") : outro).toLocal8Bit();
    std::vector<QByteArray> partes{programa};
    for (const QString& a : args) partes.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (auto& a : partes) argv.push_back(a.data());
    argv.push_back(nullptr);
    const QByteArray caminhoLog = log.toLocal8Bit();
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(caminhoLog.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int estado = 0;
    rusage u{};
    wait4(pid, &estado, 0, &u);
    p.parede = t.nsecsElapsed() / 1e9;
    p.processador = u.ru_utime.tv_sec + u.ru_utime.tv_usec / 1e6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec / 1e6;
    p.memoriaMb = u.ru_maxrss / 1024;
    p.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    return p;
}

int Contar(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? QString(argv[1]).toInt() : 50000;
    const int empresas = 100;
    const int porEmpresa = std::max(1, n / empresas);
    QTextStream out(stdout);

    TAmbienteTeste amb;
    TAmbienteTeste destinoRestauracao;
    const QString pasta = amb.Pasta();
    const QString log = amb.Caminho("bench.log");
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    const QDate pagamento = ds->Fields(0).AsDate();
    amb.GravarArquivo("TOLV.RE", FolhaTeste::Arquivo(pagamento, empresas, porEmpresa, false));
    const qint64 tamanho = QFileInfo(amb.Caminho("TOLV.RE")).size();
    // The bench's own session lets go of the database while the steps run.
    amb.Sessao().Desconectar();

    out << "bench_escritorio: " << empresas * porEmpresa << " vínculos (" << empresas << " empresas x " << porEmpresa
        << "), folha de " << tamanho / (1024 * 1024) << " MB; carga antes: " << Carga() << "\n";
    out.flush();

    std::vector<TPasso> passos;
    auto passo = [&](const QString& nome, const QStringList& args) {
        passos.push_back(Rodar(nome, args, log));
        const TPasso& p = passos.back();
        out << QString("%1  saída %2  %3 s parede  %4 s processador  %5 MB  (carga %6)\n")
                   .arg(p.nome, -22)
                   .arg(p.codigo)
                   .arg(p.parede, 7, 'f', 2)
                   .arg(p.processador, 7, 'f', 2)
                   .arg(p.memoriaMb, 5)
                   .arg(Carga());
        out.flush();
        return p.codigo == 0;
    };

    bool ok = passo("importar-folha", {"--pasta", pasta, "importar-folha", amb.Caminho("TOLV.RE")});
    ok = ok && passo("participar --todos", {"--pasta", pasta, "movimento", "participar", "--todos"});
    ok = ok && passo("simular", {"--pasta", pasta, "movimento", "simular"});
    QDir().mkpath(amb.Caminho("envio"));
    ok = ok && passo("fechar", {"--pasta", pasta, "fechar", "--destino", amb.Caminho("envio"), "--declaro-anotacao-ctps"});
    if (ok) {
        // The operator's answer to that closing: the lines sent, each company
        // record completed with bank, branch, payment and processing dates.
        amb.Sessao().Conectar();
        QStringList retorno;
        auto dl = amb.Sessao().AbrirConsulta(
            "SELECT DE_LINHA_ARQUIVO FROM SVADBG14_OCORRENCIA_GUIA ORDER BY NU_LINHA");
        const QString hoje = QDate::currentDate().toString("ddMMyyyy");
        for (dl->First(); !dl->Eof(); dl->Next()) {
            QString l = dl->Fields(0).AsString();
            if (l.startsWith("10")) {
                l.replace(260, 3, "104");
                l.replace(263, 5, "01234");
                l.replace(268, 8, hoje);
                l.replace(276, 8, hoje);
            }
            retorno << l;
        }
        out << "fechados: " << Contar(amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2") << "\n";
        dl.reset();
        amb.Sessao().Desconectar();
        amb.GravarArquivo("RETORNO.QY", retorno);
        ok = passo("carregar-guias", {"--pasta", pasta, "carregar-guias", amb.Caminho("RETORNO.QY")});
    }
    // The backup and the restore do not depend on the guides' load.
    if (!passos.empty() && passos.back().nome == "carregar-guias") ok = true;
    ok = ok && passo("backup", {"--pasta", pasta, "backup", amb.Caminho("copia.zip")});
    destinoRestauracao.Sessao().Desconectar();
    ok = ok && passo("restaurar", {"--pasta", destinoRestauracao.Pasta(), "restaurar", amb.Caminho("copia.zip"),
                                   "--sem-validar"});
    out << "carga depois: " << Carga() << "\n";
    double parede = 0, processador = 0;
    for (const TPasso& p : passos) {
        parede += p.parede;
        processador += p.processador;
    }
    out << QString("total: %1 s parede, %2 s processador\n").arg(parede, 0, 'f', 2).arg(processador, 0, 'f', 2);
    for (const TPasso& p : passos) ok = ok && p.codigo == 0;
    if (!ok) {
        out << "um passo falhou; saída dos comandos em " << log << ":\n";
        QFile f(log);
        if (f.open(QIODevice::ReadOnly)) out << QString::fromUtf8(f.readAll().right(4000)) << "\n";
        return 1;
    }
    return 0;
}
