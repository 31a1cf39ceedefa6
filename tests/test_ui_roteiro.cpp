// The scripted user of the window tests: a modal window nobody waits for is
// named and closed at once (the test would otherwise wait for its time
// limit); a window a QuandoAbrir waits for is left to its action.
#include "common/JanelaTeste.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTest>

class TesteRoteiro : public QObject {
    Q_OBJECT
private slots:
    void janelaInesperadaFechadaENomeada() {
        TRoteiroJanela roteiro;
        roteiro.falhar = false; // noted here instead of failing this test
        QDialog d;
        d.setObjectName("dlgNinguemEspera");
        d.setWindowTitle("Pergunta esquecida");
        // Should the user fail to close it, this test does not wait for ever.
        QTimer::singleShot(20000, &d, &QDialog::reject);
        QElapsedTimer relogio;
        relogio.start();
        QCOMPARE(d.exec(), int(QDialog::Rejected));
        QVERIFY2(relogio.elapsed() < 10000, qPrintable(QString::number(relogio.elapsed())));
        QCOMPARE(roteiro.inesperadas, QStringList{"dlgNinguemEspera (QDialog) \"Pergunta esquecida\""});
    }

    void janelaEsperadaFicaComSuaAcao() {
        TRoteiroJanela roteiro;
        roteiro.falhar = false;
        QDialog d;
        d.setObjectName("dlgEsperado");
        bool atendida = false;
        QuandoAbrir("dlgEsperado", [&](QWidget* w) {
            // The window stays open a while under its action: still expected.
            QTest::qWait(200);
            atendida = true;
            static_cast<QDialog*>(w)->accept();
        });
        QTimer::singleShot(20000, &d, &QDialog::reject);
        QCOMPARE(d.exec(), int(QDialog::Accepted));
        QVERIFY(atendida);
        QVERIFY(roteiro.inesperadas.isEmpty());
    }

    // A modal window the test shows and drives itself holds nothing: it stays.
    void janelaDoProprioTesteFica() {
        TRoteiroJanela roteiro;
        roteiro.falhar = false;
        QDialog d;
        d.setObjectName("dlgDoTeste");
        d.setModal(true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QTest::qWait(300);
        QVERIFY(d.isVisible());
        QVERIFY(roteiro.inesperadas.isEmpty());
        d.close();
    }

    // A copy (the tests reset their user by assignment) keeps watching.
    void copiaTambemVigia() {
        TRoteiroJanela roteiro;
        roteiro = TRoteiroJanela();
        roteiro.falhar = false;
        QDialog d;
        d.setObjectName("dlgDepoisDaCopia");
        QTimer::singleShot(20000, &d, &QDialog::reject);
        QElapsedTimer relogio;
        relogio.start();
        d.exec();
        QVERIFY(relogio.elapsed() < 10000);
        QCOMPARE(roteiro.inesperadas.size(), 1);
    }
};

QTEST_MAIN(TesteRoteiro)
#include "test_ui_roteiro.moc"
