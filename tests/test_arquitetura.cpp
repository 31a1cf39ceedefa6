// The core library stays free of windows: no file outside a ui/ folder (and the
// executables' own entry points) includes a widget header. And the floors of
// the source tree include only downward: store, registry, calc, files, guides,
// maintenance, then app (with every window of the ui/ folders) and cli.
#include "common/TolvTeste.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The floors, lowest first.
const QStringList ANDARES = {"store", "registry", "calc", "files", "guides", "maintenance", "app", "cli"};

// The includes that still run upward, each to be removed with the change it
// names. A pair listed here that no longer occurs is reported, to be deleted.
const QMultiMap<QString, QString> EXCECOES = {
    // The complement's deposit is restated with the calculation's index
    // lookup: the index lookups are to move below the registry.
    {"registry/unTComplementoSaldo.cpp", "calc/unTCalculo.h"},
    // The balance load is a file reader living in calc: it is to move to files/in.
    {"calc/unTArqCargaSaldo.h", "files/in/unTTarefaArquivo.h"},
    {"calc/unTArqCargaSaldo.h", "files/out/unTArquivo.h"},
    {"calc/unTArqCargaSaldo.cpp", "files/out/unTLayoutSaldo.h"},
    {"calc/unTArqCargaSaldo.cpp", "files/out/unTProtocolo.h"},
    // The termination writer stores its guides itself: the guide rows'
    // storage is to move beside it (or the writer to hand its lines up).
    {"files/out/unTArqRescisorio.cpp", "guides/unTGuiaEmpresa.h"},
};

int Andar(const QString& relativo) {
    if (relativo.contains("/ui/") || relativo == "app/main.cpp") return ANDARES.indexOf("app");
    return ANDARES.indexOf(relativo.section('/', 0, 0));
}

} // namespace

class TesteArquitetura : public QObject {
    Q_OBJECT
private slots:
    void nucleoSemWidgets();
    void andaresSoParaBaixo();
    void movimentoSemArvore();
};

void TesteArquitetura::nucleoSemWidgets() {
    const QString src = TAmbienteTeste::PastaFontes() + "/src";
    static const QRegularExpression widgets(
        R"(^\s*#\s*include\s*[<"](QtWidgets/|QtPrintSupport/|Q(Widget|Dialog|MainWindow|MessageBox|Application|PushButton|Label|LineEdit|ComboBox|TreeView|TreeWidget|Menu|MenuBar|ToolBar|FileDialog|PrintDialog|PrintPreviewDialog|Printer|ProgressBar|TabWidget|TableWidget|StyledItemDelegate)\b))",
        QRegularExpression::MultilineOption);
    QStringList infratores;
    int lidos = 0;
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = caminho.mid(src.size() + 1);
        if (relativo.contains("/ui/") || relativo == "app/main.cpp") continue;
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ++lidos;
        const QString texto = QString::fromUtf8(f.readAll());
        auto m = widgets.match(texto);
        if (m.hasMatch()) infratores << relativo + ": " + m.captured(0).trimmed();
    }
    QVERIFY(lidos > 10);
    QVERIFY2(infratores.isEmpty(), qPrintable(infratores.join('\n')));
}

void TesteArquitetura::andaresSoParaBaixo() {
    const QString src = TAmbienteTeste::PastaFontes() + "/src";
    static const QRegularExpression inclusao(R"re(^\s*#\s*include\s*"([^"]+)")re", QRegularExpression::MultilineOption);
    QStringList infratores;
    QSet<QString> vistas;
    int lidos = 0;
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = caminho.mid(src.size() + 1);
        const int andar = Andar(relativo);
        if (andar < 0) continue; // the sealing library's own sources
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ++lidos;
        auto m = inclusao.globalMatch(QString::fromUtf8(f.readAll()));
        while (m.hasNext()) {
            const QString incluido = m.next().captured(1);
            const int alvo = Andar(incluido);
            if (alvo <= andar) continue;
            if (EXCECOES.contains(relativo, incluido)) {
                vistas.insert(relativo + " -> " + incluido);
                continue;
            }
            infratores << relativo + " (" + ANDARES.at(andar) + ") -> " + incluido + " (" + ANDARES.at(alvo) + ")";
        }
    }
    QVERIFY(lidos > 10);
    for (auto e = EXCECOES.cbegin(); e != EXCECOES.cend(); ++e)
        if (!vistas.contains(e.key() + " -> " + e.value()))
            qInfo("Exceção que não ocorre mais, a retirar da lista: %s -> %s", qPrintable(e.key()),
                  qPrintable(e.value()));
    QVERIFY2(infratores.isEmpty(), qPrintable(infratores.join('\n')));
}

// The movement and the calculation work on the database: neither they nor the
// command line reach the window's navigation tree.
void TesteArquitetura::movimentoSemArvore() {
    const QString src = TAmbienteTeste::PastaFontes() + "/src";
    static const QRegularExpression arvore(R"(^\s*#\s*include\s*"app/unTArvore\.h")",
                                           QRegularExpression::MultilineOption);
    QStringList infratores;
    int lidos = 0;
    QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString relativo = caminho.mid(src.size() + 1);
        if (relativo.contains("/ui/") || !(relativo.startsWith("calc/") || relativo.startsWith("cli/"))) continue;
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::ReadOnly));
        ++lidos;
        const QString texto = QString::fromUtf8(f.readAll());
        static const QRegularExpression uso(R"(\bArvore\(\))");
        if (arvore.match(texto).hasMatch() || uso.match(texto).hasMatch()) infratores << relativo;
    }
    QVERIFY(lidos > 5);
    QVERIFY2(infratores.isEmpty(), qPrintable(infratores.join('\n')));
}

QTEST_GUILESS_MAIN(TesteArquitetura)
#include "test_arquitetura.moc"
