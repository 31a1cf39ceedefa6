// Window services (lists from a query, hint, key filter, advance to the next
// field) and the message dialog the core's messages are shown in.
#include "common/TolvTeste.h"

#include "app/ui/uInterfaceDialogos.h"
#include "store/ui/uUtilitariosJanela.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <QThread>
#include <atomic>
#include <QtTest>
#include <functional>

namespace {

// Runs `f` on the modal dialog as soon as it shows.
void QuandoAbrir(std::function<void(QMessageBox*)> f) {
    // Parented to qApp, the timer outlives the test method's locals and polls every 10 ms. Dialogo
    // blocks inside the dialog's own event loop, and that loop still delivers these timeouts. On
    // the first tick where the active modal widget is a QMessageBox the timer stops and schedules
    // its own deletion before running f, so f runs only once.
    auto* t = new QTimer(qApp);
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        if (auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            t->stop();
            t->deleteLater();
            f(caixa);
        }
    });
    t->start();
}

// Buttons are sorted by x, so the list follows their left-to-right order on screen; hidden buttons
// are dropped.
QStringList Legendas(QMessageBox* caixa) {
    QList<QPushButton*> botoes = caixa->findChildren<QPushButton*>();
    std::sort(botoes.begin(), botoes.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList r;
    for (auto* b : botoes)
        if (b->isVisible()) r << b->text();
    return r;
}

// The match is on the full caption, & mnemonic included; with no match it returns nullptr, and the
// callers dereference the result without checking.
QPushButton* Botao(QMessageBox* caixa, const QString& texto) {
    for (auto* b : caixa->findChildren<QPushButton*>())
        if (b->text() == texto) return b;
    return nullptr;
}

} // namespace

class TesteUiUtilitariosJanela : public QObject {
    Q_OBJECT

    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        // The table is created once for the whole run; each combo test deletes its rows first.
        DBUtils()->ExecutarSQL("CREATE TABLE TESTE_COMBO (TEXTO VARCHAR(20), NUMERO INTEGER)");
    }
    void cleanupTestCase() { amb.reset(); }

    void preencherCombo_data() {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<bool>("vazio");
        QTest::addColumn<bool>("todos");
        QTest::addColumn<QStringList>("itens");
        QTest::addColumn<int>("atual");
        // Trailing blanks are trimmed ("B  " becomes "B"), items follow the query order, and with
        // several items the first one is current.
        QTest::newRow("simples") << QStringList({"B  ", "A"}) << false << false << QStringList({"A", "B"}) << 0;
        QTest::newRow("vazio primeiro") << QStringList({"A", "B"}) << true << false << QStringList({"", "A", "B"})
                                        << 0;
        QTest::newRow("todos primeiro") << QStringList({"A", "B"}) << false << true
                                        << QStringList({"Todos", "A", "B"}) << 0;
        QTest::newRow("vazio e todos") << QStringList({"A", "B"}) << true << true
                                       << QStringList({"", "Todos", "A", "B"}) << 0;
        QTest::newRow("um item: selecionado, sem Todos") << QStringList({"A"}) << true << true
                                                         << QStringList({"", "A"}) << 1;
        QTest::newRow("nenhum: nem vazio nem Todos") << QStringList() << true << true << QStringList() << -1;
    }
    void preencherCombo() {
        QFETCH(QStringList, linhas);
        QFETCH(bool, vazio);
        QFETCH(bool, todos);
        QFETCH(QStringList, itens);
        QFETCH(int, atual);
        DBUtils()->ExecutarSQL("DELETE FROM TESTE_COMBO");
        // NUMERO counts from 1 in insertion order; preencherComboDadosEZeros relies on this column
        // for its order and item data.
        int n = 1;
        for (const QString& l : linhas)
            DBUtils()->ExecutarSQL("INSERT INTO TESTE_COMBO VALUES (" + TUtilitarios::SqlTexto(l) + ", " +
                                   QString::number(n++) + ")");
        QComboBox combo;
        // The stale "antigo" item never shows in the expected lists, so PreencherCombo clears the
        // combo before filling it.
        combo.addItem("antigo");
        PreencherCombo(&combo, "SELECT TEXTO FROM TESTE_COMBO ORDER BY TEXTO", vazio, todos);
        QStringList r;
        for (int i = 0; i < combo.count(); ++i) r << combo.itemText(i);
        QCOMPARE(r, itens);
        QCOMPARE(combo.currentIndex(), atual);
    }

    void preencherComboDadosEZeros() {
        DBUtils()->ExecutarSQL("DELETE FROM TESTE_COMBO");
        DBUtils()->ExecutarSQL("INSERT INTO TESTE_COMBO VALUES (' 7 ', 70)");
        DBUtils()->ExecutarSQL("INSERT INTO TESTE_COMBO VALUES ('12', 120)");
        QComboBox combo;
        // With two columns, the first becomes the item text, trimmed to "7", and the second
        // becomes the item data.
        PreencherCombo(&combo, "SELECT TEXTO, NUMERO FROM TESTE_COMBO ORDER BY NUMERO");
        QCOMPARE(combo.itemText(0), QStringLiteral("7"));
        QCOMPARE(combo.itemData(0).toInt(), 70);
        QCOMPARE(combo.itemData(1).toInt(), 120);
        // The occupations list keeps its texts as they are.
        QComboBox cbo;
        // A combo named "cmbCBO" keeps its texts untrimmed, as the comparison with " 7 " shows.
        cbo.setObjectName("cmbCBO");
        PreencherCombo(&cbo, "SELECT TEXTO FROM TESTE_COMBO ORDER BY NUMERO");
        QCOMPARE(cbo.itemText(0), QStringLiteral(" 7 "));
        QComboBox zeros;
        // The zeros variant pads each text to the given width, 4 here: "12" becomes "0012".
        PreencherComboZeros(&zeros, "SELECT TEXTO FROM TESTE_COMBO ORDER BY NUMERO", 4);
        QCOMPARE(zeros.itemText(0), QStringLiteral("0007"));
        QCOMPARE(zeros.itemText(1), QStringLiteral("0012"));
    }

    void filtrarTecla() {
        // The character form passes digits, backspace (8) and tab (9) and turns anything else, the
        // comma included, into a null QChar.
        QCOMPARE(FiltrarTecla(QChar('5')), QChar('5'));
        QCOMPARE(FiltrarTecla(QChar(8)), QChar(8));
        QCOMPARE(FiltrarTecla(QChar(9)), QChar(9));
        QVERIFY(FiltrarTecla(QChar('a')).isNull());
        QVERIFY(FiltrarTecla(QChar(',')).isNull());
        QKeyEvent letra(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QKeyEvent digito(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, "3");
        QKeyEvent seta(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QKeyEvent volta(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
        // The event form returns true when the key is to be swallowed: a letter is, while a digit,
        // an arrow and backspace are let through.
        QVERIFY(FiltrarTecla(&letra));
        QVERIFY(!FiltrarTecla(&digito));
        QVERIFY(!FiltrarTecla(&seta));
        QVERIFY(!FiltrarTecla(&volta));
    }

    void dica() {
        MostrarDica("Informe o CNPJ da empresa com os dígitos", QPoint(200, 100));
        // The hint is looked up both as a child of qApp and among the top-level widgets named
        // "Dica".
        auto* d = qApp->findChild<QLabel*>("Dica");
        if (!d)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "Dica") d = qobject_cast<QLabel*>(w);
        QVERIFY(d);
        QVERIFY(d->isVisible());
        // The hint shows 10 pixels right of and below the requested point, and its width stays
        // within 100 pixels.
        QCOMPARE(d->pos(), QPoint(210, 110));
        QVERIFY(d->width() <= 100);
        EsconderDica();
        // QTRY_VERIFY keeps processing events until no top-level "Dica" widget is left, so a
        // deferred removal is awaited.
        QTRY_VERIFY(![] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "Dica") return true;
            return false;
        }());
        EsconderDica(); // twice is harmless
    }

    void avancarCampo() {
        QWidget janela;
        auto* l = new QVBoxLayout(&janela);
        auto* a = new QLineEdit;
        a->setMaxLength(3);
        auto* b = new QLineEdit;
        l->addWidget(a);
        l->addWidget(b);
        janela.show();
        // The window must be active, or setFocus and the focus moves checked below would not
        // happen.
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        a->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), a);
        a->setText("12");
        AvancarCampo(Qt::Key_Backspace); // backspace never advances a plain box
        // The short wait gives a deferred focus move time to happen, so the comparison really
        // shows that focus stayed.
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), a);
        // With "12" in a box of length 3, one more digit fills it, so focus moves to the next box,
        // b.
        AvancarCampo(Qt::Key_3);
        QTRY_COMPARE(QApplication::focusWidget(), b);
        // Not yet one short: stays.
        a->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), a);
        a->setText("1");
        // "1" in a box of length 3 is two short, so a key does not move focus.
        AvancarCampo(Qt::Key_2);
        QTest::qWait(20);
        QCOMPARE(QApplication::focusWidget(), a);
        // A currency box: three short.
        a->setProperty("tipoCampo", "moeda");
        // With the "moeda" property, the box advances when three short: length 4 minus one typed
        // character.
        a->setMaxLength(4);
        a->setText("1");
        AvancarCampo(Qt::Key_2);
        QTRY_COMPARE(QApplication::focusWidget(), b);
    }

    // ------------------------------------------------------ the dialog
    void dialogo_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("botoes");
        QTest::addColumn<int>("padrao");
        QTest::addColumn<QStringList>("legendas");
        QTest::addColumn<QString>("clicar");
        QTest::addColumn<int>("resultado");
        // Each row holds the message kind, button mask, default button, captions in screen order,
        // the caption to click and the expected result code.
        QTest::newRow("sim e não, não clicado") << int(mtConfirmacao) << BOTOES_SIM_NAO << int(bNao)
                                                << QStringList({"&Sim", "&Não"}) << "&Não" << mrNo;
        QTest::newRow("sim e não, sim clicado") << int(mtConfirmacao) << BOTOES_SIM_NAO << int(bSim)
                                                << QStringList({"&Sim", "&Não"}) << "&Sim" << mrYes;
        QTest::newRow("OK") << int(mtErro) << BOTOES_OK << int(bOK) << QStringList({"OK"}) << "OK" << mrOk;
        // 0x3FF sets the ten low bits, one per button, and the captions must appear in this order.
        // bCancelar makes "Cancelar", the fourth caption, the default.
        QTest::newRow("todos os botões em ordem")
            << int(mtAviso) << 0x3FF << int(bCancelar)
            << QStringList({"&Sim", "&Não", "OK", "Cancelar", "&Abortar", "&Repetir", "&Ignorar", "&Todos",
                            "Nã&o para Todos", "&Sim para Todos"})
            << "Nã&o para Todos" << mrNoToAll;
    }
    void dialogo() {
        QFETCH(int, tipo);
        QFETCH(int, botoes);
        QFETCH(int, padrao);
        QFETCH(QStringList, legendas);
        QFETCH(QString, clicar);
        QFETCH(int, resultado);
        TInterfaceDialogos iu;
        QString titulo, texto, padraoVisto;
        QStringList vistas;
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        // The callback runs inside the dialog's event loop: it records what the box shows, then
        // clicks the chosen caption, which closes the box and lets Dialogo return.
        QuandoAbrir([&](QMessageBox* caixa) {
            titulo = caixa->windowTitle();
            texto = caixa->text();
            icone = caixa->icon();
            vistas = Legendas(caixa);
            padraoVisto = caixa->defaultButton() ? caixa->defaultButton()->text() : QString();
            Botao(caixa, clicar)->click();
        });
        // The text holds a literal "&", which must reach the box unchanged.
        const int r = iu.Dialogo(TTipoMensagem(tipo), TUtilitarios::TituloMensagem(TTipoMensagem(tipo)),
                                 "FE0001 - Texto & da mensagem", botoes, padrao, 0);
        QCOMPARE(r, resultado);
        // Captioned with the program's title, nothing before or after it.
        QCOMPARE(titulo, QString::fromUtf8(TITULO_APLICACAO));
        QCOMPARE(texto, QStringLiteral("FE0001 - Texto & da mensagem"));
        QCOMPARE(vistas, legendas);
        // With more than two captions the default is index 3, "Cancelar"; otherwise it is "&Não"
        // when bNao was asked for and the first caption otherwise.
        QCOMPARE(padraoVisto, legendas.at(legendas.size() > 2 ? 3 : (padrao == bNao ? 1 : 0)));
        // Error maps to Critical, warning to Warning, information to Information, and any other
        // kind, confirmation included, to Question.
        const QMessageBox::Icon esperado = tipo == mtErro         ? QMessageBox::Critical
                                           : tipo == mtAviso      ? QMessageBox::Warning
                                           : tipo == mtInformacao ? QMessageBox::Information
                                                                  : QMessageBox::Question;
        QCOMPARE(icone, esperado);
    }

    void dialogoComTituloProprio() {
        // A caller's own title (not a kind's standard one) is kept.
        TInterfaceDialogos iu;
        QString titulo;
        QuandoAbrir([&](QMessageBox* caixa) {
            titulo = caixa->windowTitle();
            Botao(caixa, "OK")->click();
        });
        // "Importante" is not a kind's standard title, so the box must show it as given.
        iu.Dialogo(mtInformacao, "Importante", "Texto", BOTOES_OK, bOK, 0);
        QCOMPARE(titulo, QString("Importante"));
    }

    void dialogoDeOutraThread() {
        // A job's worker thread asks; the dialog opens on the interface thread.
        TInterfaceDialogos iu;
        QThread* threadDoDialogo = nullptr;
        QuandoAbrir([&](QMessageBox* caixa) {
            // The box's thread is recorded to show where the dialog was built.
            threadDoDialogo = caixa->thread();
            Botao(caixa, "&Sim")->click();
        });
        // The result is written on the worker thread and read here, hence atomic; -1 marks that no
        // answer has arrived yet.
        std::atomic<int> resultado{-1};
        std::unique_ptr<QThread> t(QThread::create([&iu, &resultado] {
            resultado = iu.Dialogo(mtConfirmacao, "Confirma", "Continuar?", BOTOES_SIM_NAO, bNao, 0);
        }));
        t->start();
        // QTRY_VERIFY processes events while it waits, so the interface thread can open the dialog
        // and the timer can click it; the worker's call only returns after that.
        QTRY_VERIFY(t->isFinished());
        QCOMPARE(resultado.load(), mrYes);
        // The message box belongs to the application's main thread, not to the worker that asked.
        QCOMPARE(threadDoDialogo, qApp->thread());
    }
};

// A full QApplication is needed for the widgets, dialogs and focus checks.
QTEST_MAIN(TesteUiUtilitariosJanela)
#include "test_ui_utilitarios_janela.moc"
