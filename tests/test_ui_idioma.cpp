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
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>

class TesteUiIdioma : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs initTestCase once, before every other slot, so each check below sees the locale
    // and translations that ConfigurarAplicacao installs.
    void initTestCase() { ConfigurarAplicacao(); }

    void localidadeETraducoes() {
        // The later date check expects "25/03/2024 14:30", which depends on this default locale.
        QCOMPARE(QLocale().name(), QString("pt_BR"));
        QVERIFY(ConfigurarIdioma()); // loaded, and a second call is harmless
        // The string comes from Qt's own "QPlatformTheme" context, so this proves that Qt's base
        // translations are loaded, not only the program's.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
    }

    void menuDeContextoDaCaixaDeTexto() {
        QLineEdit e("texto");
        // The caller owns the menu that createStandardContextMenu returns; the unique_ptr deletes
        // it when the slot ends.
        std::unique_ptr<QMenu> menu(e.createStandardContextMenu());
        QStringList textos;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) textos << a->text().section('\t', 0, 0).remove('&');
        // On failure the message lists every text found, joined by '|'.
        QVERIFY2(!textos.contains("Undo") && !textos.contains("Copy") && !textos.contains("Paste"),
                 qPrintable(textos.join('|')));
        QVERIFY2(textos.contains("Copiar") && textos.contains("Colar"), qPrintable(textos.join('|')));
    }

    void botoesDoSeletorDeArquivos() {
        QFileDialog d(nullptr, "Abrir", QDir::tempPath());
        // With the native dialog turned off, Qt builds its own widget dialog, so its QPushButton
        // children exist and carry Qt's translated texts.
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(QFileDialog::ExistingFile);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.show();
        QStringList textos;
        for (QPushButton* b : d.findChildren<QPushButton*>()) textos << b->text().remove('&');
        // The dialog is rejected before the checks, because a failing QVERIFY returns at once and
        // would otherwise leave it open.
        d.reject();
        QVERIFY2(textos.contains("Abrir") && textos.contains("Cancelar"), qPrintable(textos.join('|')));
        QVERIFY2(!textos.contains("Open") && !textos.contains("Cancel"), qPrintable(textos.join('|')));
    }

    // In the detail view of the file chooser the folders' type and the
    // modification dates read as a Brazilian user expects.
    void colunasDoSeletorDeArquivos() {
        // QTemporaryDir deletes the folder and everything in it when it goes out of scope.
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        QVERIFY(QDir(pasta.path()).mkdir("Recibos"));
        QFile arquivo(pasta.filePath("folha.txt"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("x");
        // The byte is flushed before the time is set, so no write left pending at close can update
        // the modification time afterwards.
        arquivo.flush();
        // This local time must appear exactly as "25/03/2024 14:30" in column 3 further down.
        const QDateTime quando(QDate(2024, 3, 25), QTime(14, 30));
        QVERIFY(arquivo.setFileTime(quando, QFileDevice::FileModificationTime));
        arquivo.close();

        QFileDialog d(nullptr, "Abrir", pasta.path());
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(QFileDialog::ExistingFile);
        d.show();
        // The window has to be exposed before the detail-mode button can take the click.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // "detailModeButton" and "treeView" are object names inside Qt's widget file dialog; these
        // lookups depend on those names.
        auto* detalhes = d.findChild<QToolButton*>("detailModeButton");
        QVERIFY(detalhes);
        QTest::mouseClick(detalhes, Qt::LeftButton);
        auto* arvore = d.findChild<QTreeView*>("treeView");
        QVERIFY(arvore && arvore->isVisible());
        QAbstractItemModel* m = arvore->model();
        // linha returns the row of the entry named nome under the view's root, or -1 while it is
        // not listed yet; the model fills in later, so callers wrap it in QTRY.
        auto linha = [&](const QString& nome) {
            for (int i = 0; i < m->rowCount(arvore->rootIndex()); ++i)
                if (m->index(i, 0, arvore->rootIndex()).data().toString() == nome) return i;
            return -1;
        };
        // QTRY_VERIFY keeps processing events and retrying until both entries appear or the
        // default timeout expires.
        QTRY_VERIFY(linha("Recibos") >= 0 && linha("folha.txt") >= 0);
        QStringList cabecalho;
        for (int c = 0; c < m->columnCount(); ++c) cabecalho << m->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(cabecalho, QStringList({"Nome", "Tamanho", "Tipo", "Data de modificação"}));
        const QModelIndex raiz = arvore->rootIndex();
        // Column 2 holds the type, and a folder's type has to read "Pasta".
        QTRY_COMPARE(m->index(linha("Recibos"), 2, raiz).data().toString(), QString("Pasta"));
        // The folder's time was not fixed, so only its dd/MM/yyyy hh:mm shape is checked; on
        // failure the message prints the actual text.
        QTRY_VERIFY2(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d$")
                         .match(m->index(linha("Recibos"), 3, raiz).data().toString())
                         .hasMatch(),
                     qPrintable(m->index(linha("Recibos"), 3, raiz).data().toString()));
        // The file's time was set above, so its exact text can be compared.
        QTRY_COMPARE(m->index(linha("folha.txt"), 3, raiz).data().toString(), QString("25/03/2024 14:30"));
        d.reject();
    }

    // A name typed in the chooser of the program's language still opens.
    void nomeDigitadoNoSeletorDeArquivos() {
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        QFile arquivo(pasta.filePath("recibo.xml"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        // An empty file is enough, because only its existence matters here.
        arquivo.close();
        QFileDialog d(nullptr, "Abrir", pasta.path());
        d.setOption(QFileDialog::DontUseNativeDialog);
        d.setFileMode(QFileDialog::ExistingFile);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        auto* nome = d.findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nome);
        // The name is typed into the name field, not picked from the list, and the dialog must
        // still accept it.
        QTest::keyClicks(nome, "recibo.xml");
        auto* botoes = d.findChild<QDialogButtonBox*>("buttonBox");
        QVERIFY(botoes && botoes->button(QDialogButtonBox::Open));
        QTest::mouseClick(botoes->button(QDialogButtonBox::Open), Qt::LeftButton);
        // QTRY allows for the acceptance landing after events have been processed.
        QTRY_COMPARE(d.result(), int(QDialog::Accepted));
        // The selected file is the full path inside the temporary folder.
        QCOMPARE(d.selectedFiles(), QStringList{pasta.filePath("recibo.xml")});
    }

    void tituloSemNomeDoProgramaAcrescentado() {
        // Nothing is appended to the titles the windows set.
        QVERIFY(QGuiApplication::applicationDisplayName().isEmpty());
        // The application name is still set for code that reads it; fromUtf8 keeps the "ô".
        QCOMPARE(QCoreApplication::applicationName(), QString::fromUtf8("TOLV Eletrônica"));
    }
};

// QTEST_MAIN creates the application and runs the slots; the .moc include supplies the meta-object
// code for a Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TesteUiIdioma)
#include "test_ui_idioma.moc"
