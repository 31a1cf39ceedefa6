// The same work on the embedded file and on the local Firebird server: the
// payroll import of a generated file (N worker records, default 2000, in 100
// companies), then the closing of every imported bond as tolv-cli fechar runs
// it. Prints the time of each on both and the ratio server / embedded.
// Needs the test server of scripts/servidor_teste.sh with its template
// database (see README); usage: bench_servidor [N]
#include "calc/unDatasProcesso.h"
#include "common/FolhaTeste.h"
#include "common/TolvTeste.h"
#include "files/in/unTArqFolha.h"
#include "files/out/unTArqRescisorio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

struct TMedida {
    double importacao = 0;
    double fechamento = 0;
    int vinculos = 0;
    bool ok = false;
};

TMedida Medir(bool servidor, int trabalhadores, QTextStream& out) {
    TMedida m;
    TAmbienteTeste amb(true, servidor);
    CarregarDataEdital();
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    const int empresas = 100;
    const int porEmpresa = (trabalhadores + empresas - 1) / empresas;
    amb.GravarArquivo("TOLV.RE", FolhaTeste::Arquivo(ds->Fields(0).AsDate(), empresas, porEmpresa));

    QElapsedTimer t;
    t.start();
    TArqFolha folha;
    folha.DefinirNomeArquivo(amb.Caminho("TOLV.RE"));
    if (!folha.Importar(nullptr)) {
        out << (servidor ? "servidor" : "embutido") << ": importação recusada (" << folha.CodigoMensagem() << ")\n";
        return m;
    }
    m.importacao = t.nsecsElapsed() / 1e9;
    CarregarDataPagamento();

    amb.Sessao().ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1");
    const QString destino = amb.Caminho("envio");
    QDir().mkpath(destino);
    t.restart();
    TArqRescisorio arquivo;
    arquivo.DefinirDestino(destino);
    arquivo.DefinirBibliotecaSelo(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"));
    if (!arquivo.Executar()) {
        out << (servidor ? "servidor" : "embutido") << ": fechamento recusado (" << arquivo.CodigoMensagem()
            << ")\n";
        return m;
    }
    m.fechamento = t.nsecsElapsed() / 1e9;
    m.vinculos = arquivo.QuantidadeVinculos();
    m.ok = true;
    out << (servidor ? "servidor (" + amb.NomeBanco().section(':', 0, 0) + ")" : QString("embutido")) << ": "
        << empresas * porEmpresa << " trabalhadores importados em " << QString::number(m.importacao, 'f', 2)
        << " s; fechamento de " << m.vinculos << " vínculos em " << QString::number(m.fechamento, 'f', 2) << " s\n";
    out.flush();
    return m;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int n = argc > 1 ? QString(argv[1]).toInt() : 2000;
    if (TAmbienteTeste::ServidorConfigurado().isEmpty()) {
        out << "Nenhum servidor de teste: inicie-o com scripts/servidor_teste.sh e carregue ambiente.sh (README).\n";
        return 1;
    }
    const TMedida embutido = Medir(false, n, out);
    const TMedida servidor = Medir(true, n, out);
    if (!embutido.ok || !servidor.ok) return 1;
    out << "razão servidor/embutido: importação " << QString::number(servidor.importacao / embutido.importacao, 'f', 2)
        << "x, fechamento " << QString::number(servidor.fechamento / embutido.fechamento, 'f', 2) << "x\n";
    return 0;
}
