// Regenerates the expected files the tests compare with, from the same data
// the tests build. Run it by hand after a deliberate change of a file format,
// then review the difference with git before committing it:
//   cmake --build build --target gerar-esperados && build/tools/esperados/gerar-esperados
// Tests never write their expected files themselves.
#include "common/RescisorioTeste.h"
#include "common/TolvTeste.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// tests/dados/GuiaTOLV.QY: the termination file of the fixed registry.
bool GuiaRescisoria() {
    using namespace rescisorio_teste;
    TAmbienteTeste amb;
    Preparar(amb);
    LimparCadastro();
    Cadastro();
    const QString destino = amb.Caminho("saida");
    QDir().mkpath(destino);
    QString erro;
    const QByteArray gerado = GerarArquivo(destino, &erro);
    Utilitarios()->DefinirRelogio({}, {});
    if (gerado.isEmpty()) {
        std::fprintf(stderr, "GuiaTOLV.QY: %s\n", qPrintable(erro));
        return false;
    }
    QFile g(Golden());
    if (!g.open(QIODevice::WriteOnly | QIODevice::Truncate) || g.write(gerado) != gerado.size()) {
        std::fprintf(stderr, "GuiaTOLV.QY: não foi possível gravar %s\n", qPrintable(Golden()));
        return false;
    }
    std::printf("%s\n", qPrintable(Golden()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return GuiaRescisoria() ? 0 : 1;
}
