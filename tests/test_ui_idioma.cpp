// The front ends' language: Qt's own dialogs and menus in Portuguese after
// start-up, window titles shown as set.
#include "app/ui/uAplicacao.h"
#include "app/unTIdioma.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

class TesteUiIdioma : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ConfigurarAplicacao(); }

    void localidadeETraducoes() {
        QCOMPARE(QLocale().name(), QString("pt_BR"));
        QVERIFY(ConfigurarIdioma()); // loaded, and a second call is harmless
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
    }

    void menuDeContextoDaCaixaDeTexto() {
        QLineEdit e("texto");
        std::unique_ptr<QMenu> menu(e.createStandardContextMenu());
        QStringList textos;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) textos << a->text().section('\t', 0, 0).remove('&');
        QVERIFY2(!textos.contains("Undo") && !textos.contains("Copy") && !textos.contains("Paste"),
                 qPrintable(textos.join('|')));
        QVERIFY2(textos.contains("Copiar") && textos.contains("Colar"), qPrintable(textos.join('|')));
    }

    void botoesDoSeletorDeArquivos() {
        QFileDialog d(nullptr, "Abrir", QDir::tempPath());
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.show();
        QStringList textos;
        for (QPushButton* b : d.findChildren<QPushButton*>()) textos << b->text().remove('&');
        d.reject();
        QVERIFY2(textos.contains("Abrir") && textos.contains("Cancelar"), qPrintable(textos.join('|')));
        QVERIFY2(!textos.contains("Open") && !textos.contains("Cancel"), qPrintable(textos.join('|')));
    }

    void tituloSemNomeDoProgramaAcrescentado() {
        // Nothing is appended to the titles the windows set.
        QVERIFY(QGuiApplication::applicationDisplayName().isEmpty());
        QCOMPARE(QCoreApplication::applicationName(), QString::fromUtf8("TOLV Eletrônica"));
    }
};

QTEST_MAIN(TesteUiIdioma)
#include "test_ui_idioma.moc"
