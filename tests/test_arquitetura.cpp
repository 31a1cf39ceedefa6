// The core library stays free of windows: no file outside a ui/ folder (and the
// executables' own entry points) includes a widget header.
#include "common/TolvTeste.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TesteArquitetura : public QObject {
    Q_OBJECT
private slots:
    void nucleoSemWidgets();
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
