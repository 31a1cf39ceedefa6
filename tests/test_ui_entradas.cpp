// The loads of the windows given a path that is no readable regular file: the
// user is told what the path is, and no job starts (a FIFO would have blocked
// the job's open for ever, the progress window with it).
#include "common/TolvTeste.h"

#include "calc/ui/uCargaSaldo.h"
#include "calc/unDatasProcesso.h"
#include "files/in/ui/uCargaChave.h"
#include "files/in/ui/uImportarFolha.h"
#include "guides/ui/uCargaGuias.h"
#include "guides/ui/uConsultaGuias.h"
#include "store/unTInterfaceUsuario.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <functional>

#include <sys/stat.h>

namespace {

// Records every text shown, dialog or message box, in the order shown. A dialog whose buttons
// include No is answered No, and any other gets Ok, so a question raised during a load never lets
// that load go on.
class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int botoes, int, int) override {
        textos.append(texto);
        return (botoes & (1 << bNao)) ? mrNo : mrOk;
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};

using TCarga = std::function<bool(const QString&)>;

} // namespace

// Declaring TCarga a metatype is what lets QTest::addColumn and QFETCH carry a load function as a
// row's data.
Q_DECLARE_METATYPE(TCarga)

class TesteUiEntradas : public QObject {
    Q_OBJECT
private slots:
    // Each row starts with an empty recorder, installed before the load runs, so the counts in
    // caminhoNaoRegular see only that row's texts.
    void init() {
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() {
        // Both the interface and the receipt chooser are unset after each row, because the
        // "protocolo" rows install a chooser that would otherwise outlive them.
        DefinirInterfaceUsuario(nullptr);
        DefinirEscolhaReciboGuias({});
    }
    void caminhoNaoRegular_data();
    void caminhoNaoRegular();
    void linhaSemFim_data();
    void linhaSemFim();

private:
    TRoteiro FRoteiro;
};

void TesteUiEntradas::caminhoNaoRegular_data() {
    QTest::addColumn<TCarga>("carga");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("esperado");
    // Each load is called with the path only. ConsultarGuiasPorProtocolo takes no path, so its
    // entry first installs a receipt chooser that returns the path and then calls it.
    const QList<QPair<const char*, TCarga>> cargas = {
        {"folha", [](const QString& a) { return ImportarFolhaComProgresso(nullptr, a); }},
        {"saldos", [](const QString& a) { return CarregarSaldoComProgresso(nullptr, a); }},
        {"guias", [](const QString& a) { return CarregarGuiasComProgresso(nullptr, a); }},
        {"ocorrências", [](const QString& a) { return CarregarChaveComProgresso(nullptr, a); }},
        {"protocolo",
         [](const QString& a) {
             DefinirEscolhaReciboGuias([a](QWidget*) { return a; });
             return ConsultarGuiasPorProtocolo(nullptr);
         }},
    };
    // Each load gets three rows, one per kind of path: a FIFO, a folder, and nothing at all. The
    // third column is the fragment the single message must hold; for example, row "guias pasta"
    // expects "é uma pasta".
    for (const auto& [nome, carga] : cargas) {
        QTest::newRow(qPrintable(QString("%1 FIFO").arg(nome))) << carga << "fifo" << "é um FIFO";
        QTest::newRow(qPrintable(QString("%1 pasta").arg(nome))) << carga << "pasta" << "é uma pasta";
        QTest::newRow(qPrintable(QString("%1 inexistente").arg(nome))) << carga << "inexistente"
                                                                       << "Arquivo inexistente";
    }
}

void TesteUiEntradas::caminhoNaoRegular() {
    QFETCH(TCarga, carga);
    QFETCH(QString, tipo);
    QFETCH(QString, esperado);
    TAmbienteTeste amb;
    CarregarDataEdital();
    // Every row uses the same name under the test environment. For "inexistente" nothing is
    // created, so the path does not exist when the load runs.
    QString caminho = amb.Caminho("ENTRADA");
    // mkfifo returns 0 on success, and the 0600 mode gives only the owner read and write access.
    if (tipo == "fifo") QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
    else if (tipo == "pasta") QVERIFY(QDir().mkpath(caminho));
    QVERIFY(!carga(caminho));
    // Exactly one text holds the expected fragment, and that text also names the path itself, not
    // only its kind.
    const QStringList ditos = FRoteiro.textos.filter(esperado);
    QVERIFY2(ditos.size() == 1 && ditos.first().contains(caminho), qPrintable(FRoteiro.textos.join("\n")));
    // Nothing else was said: no refusal of a content that was never read.
    QVERIFY2(FRoteiro.textos.size() == 1, qPrintable(FRoteiro.textos.join("\n")));
    // No top-level window is left showing, so no progress window stayed open after the refusal.
    // The objectName of the widget still showing goes into the failure message.
    for (QWidget* w : QApplication::topLevelWidgets()) QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
}

void TesteUiEntradas::linhaSemFim_data() {
    // Each load is paired with the limit its message quotes; for example, the "folha" row expects
    // "passa de 424 caracteres".
    QTest::addColumn<TCarga>("carga");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("folha") << TCarga([](const QString& a) { return ImportarFolhaComProgresso(nullptr, a); })
                           << "passa de 424 caracteres";
    QTest::newRow("guias") << TCarga([](const QString& a) { return CarregarGuiasComProgresso(nullptr, a); })
                           << "passa de 597 caracteres";
    QTest::newRow("ocorrências") << TCarga([](const QString& a) { return CarregarChaveComProgresso(nullptr, a); })
                                 << "passa de 564 caracteres";
    QTest::newRow("saldos") << TCarga([](const QString& a) { return CarregarSaldoComProgresso(nullptr, a); })
                            << "passa de 224 caracteres";
}

// A file of one endless line: the job refuses it at its first block and the
// window says why, not only that the file was refused.
void TesteUiEntradas::linhaSemFim() {
    QFETCH(TCarga, carga);
    QFETCH(QString, esperado);
    TAmbienteTeste amb;
    CarregarDataEdital();
    const QString caminho = amb.Caminho("TOLV.RE");
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("00");
    QVERIFY(f.resize(20 * 1024 * 1024));
    f.close();
    QVERIFY(!carga(caminho));
    const QStringList ditos = FRoteiro.textos.filter(esperado);
    QVERIFY2(ditos.size() == 1 && ditos.first().contains("a linha 1 de " + caminho),
             qPrintable(FRoteiro.textos.join("\n")));
}

QTEST_MAIN(TesteUiEntradas)
#include "test_ui_entradas.moc"
