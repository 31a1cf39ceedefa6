#pragma once
// A program run as a real process (tolv-cli, or a tool that reads back what it
// wrote): its exit code and what it printed, each output channel apart.
#include "common/TolvTeste.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace ProcessoTeste {

struct Resultado {
    int codigo = -1; // -1 when the process crashed or was killed for taking too long
    QString saida, erro;
};

// Waits for a started process; one that takes longer than the limit is killed.
inline Resultado Esperar(QProcess& p, int limiteMs = 120000) {
    if (!p.waitForFinished(limiteMs)) {
        p.kill();
        p.waitForFinished();
    }
    Resultado r;
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erro = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline Resultado Rodar(const QString& programa, const QStringList& args, int limiteMs = 120000,
                       const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programa, args);
    return Esperar(p, limiteMs);
}

// The tolv-cli built next to the tests.
inline QString CaminhoCli() { return QDir(TAmbienteTeste::PastaRuntime()).filePath("tolv-cli"); }

inline Resultado Cli(const QStringList& args, int limiteMs = 120000) { return Rodar(CaminhoCli(), args, limiteMs); }

} // namespace ProcessoTeste
