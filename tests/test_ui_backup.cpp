// The backup windows: "Backup do Sistema" writes the archive under the proposed
// name; the first-run dialog's "Restaurar Backup" restores it and closes.
#include "common/TolvTeste.h"

#include "app/ui/uArvore.h"
#include "calc/unDatasProcesso.h"
#include "app/ui/uEntrada.h"
#include "app/ui/uPrincipal.h"
#include "common/JanelaTeste.h"
#include "files/in/ui/uProgImporta.h"
#include "maintenance/ui/uBackup.h"
#include "maintenance/ui/uRestaurarBackup.h"
#include "maintenance/unTBackup.h"
#include "store/unTAmbiente.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Records every message text and answers dialogs with resposta, or with the default button when
// resposta is negative. No test here sets resposta.
class TRoteiro : public IInterfaceUsuario {
public:
    QStringList textos;
    int resposta = -1; // -1: the default button
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int, int botaoPadrao, int) override {
        textos.append(texto);
        return resposta >= 0 ? resposta : ResultadoBotao(botaoPadrao);
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};

// Counts the company rows in the current environment's database.
int Empresas() {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM SVADBG02_EMPRESA");
    ds->First();
    return ds->Fields(0).AsInteger();
}

} // namespace

class TesteUiBackup : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A fresh TRoteiro for each test empties textos before it is installed again.
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() {
        // The backup file chooser is reset, so a handler capturing one test's locals does not
        // outlive it.
        DefinirEscolhaArquivoBackup({});
        DefinirInterfaceUsuario(nullptr);
    }

    void backupEPrimeiraExecucaoRestaura() {
        // The archive is written to fora, which outlives the first environment's block, so it can
        // be restored into the second.
        QTemporaryDir fora;
        QString arquivo;
        {
            TAmbienteTeste amb;
            DBUtils()->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                   "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'RESPONSAVEL', 'A')");
            QString pastaProposta, nomeProposto;
            // The hook records the proposed folder and name, but answers save requests with
            // copia.zip in fora. It returns nothing when asked to open a file.
            DefinirEscolhaArquivoBackup([&](QWidget*, bool salvar, const QString& pasta, const QString& nome) {
                if (!salvar) return QString();
                pastaProposta = pasta;
                nomeProposto = nome;
                return QDir(fora.path()).filePath("copia.zip");
            });
            TfrmBackup janela;
            QCOMPARE(janela.windowTitle(), QString("Backup do Sistema"));
            // Avancar runs the backup. The proposal must be the environment's Backup folder,
            // already created, and a TOLV_db_*.zip name. One 990252 message must appear, and both
            // buttons end enabled.
            janela.Avancar();
            QCOMPARE(janela.result(), int(QDialog::Accepted));
            QCOMPARE(pastaProposta, amb.Caminho("Backup"));
            QVERIFY(QDir(pastaProposta).exists());
            QVERIFY2(QFileInfo(nomeProposto).fileName().startsWith("TOLV_db_") && nomeProposto.endsWith(".zip"),
                     qPrintable(nomeProposto));
            QCOMPARE(FRoteiro.textos.size(), 1);
            QVERIFY(FRoteiro.textos[0].startsWith("990252"));
            QVERIFY(janela.btnAvancar->isEnabled() && janela.btnCancelar->isEnabled());
            arquivo = QDir(fora.path()).filePath("copia.zip");
            QVERIFY(QFile::exists(arquivo));
        }
        FRoteiro.textos.clear();
        // The new environment starts with no companies.
        TAmbienteTeste novo;
        QCOMPARE(Empresas(), 0);
        // Cancelling the chooser changes nothing and keeps the dialog open.
        DefinirEscolhaArquivoBackup([](QWidget*, bool, const QString&, const QString&) { return QString(); });
        TfrmEntrada entrada;
        entrada.rbtRestaurar->setChecked(true);
        entrada.Avancar();
        QCOMPARE(entrada.result(), int(QDialog::Rejected));
        QVERIFY(FRoteiro.textos.isEmpty());
        // The archive is returned only when opening from CaminhoAplicacao("Backup"). This also
        // checks that the restore proposes that folder.
        DefinirEscolhaArquivoBackup([&](QWidget*, bool salvar, const QString& pasta, const QString&) {
            return salvar || pasta != CaminhoAplicacao("Backup") ? QString() : arquivo;
        });
        // A successful restore shows only 990255, accepts the dialog and brings the one company
        // back.
        entrada.Avancar();
        QCOMPARE(FRoteiro.textos, QStringList{"990255 - Backup restaurado com sucesso."});
        QCOMPARE(entrada.result(), int(QDialog::Accepted));
        QCOMPARE(Empresas(), 1);
    }

    void arquivoDanificadoAvisaENaoMuda() {
        TAmbienteTeste amb;
        // Text saved as ruim.zip is not a valid archive. The restore must report 990104, restore
        // nothing, re-enable the button, leave the label empty and leave no busy cursor.
        amb.GravarArquivo("ruim.zip", {"isto nao e um zip"});
        DefinirEscolhaArquivoBackup([&](QWidget*, bool, const QString&, const QString&) { return amb.Caminho("ruim.zip"); });
        TfrmRestaurarBackup janela;
        QCOMPARE(janela.windowTitle(), QString("Restaurar Backup"));
        janela.Avancar();
        QCOMPARE(FRoteiro.textos.size(), 1);
        QVERIFY2(FRoteiro.textos[0].startsWith("990104"), qPrintable(FRoteiro.textos[0]));
        QVERIFY(!janela.Restaurado());
        QVERIFY(janela.btnAvancar->isEnabled() && janela.lblMensagem->text().isEmpty());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // From the main window both run behind the progress window: the interface
    // keeps running meanwhile, and the restore rebuilds the tree.
    void backupERestauracaoComProgresso() {
        TAmbienteTeste amb;
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                               "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'RESPONSAVEL', 'R')");
        DBUtils()->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                               "IC_ESTADO_EMPRESA) VALUES (1, 11444777000161, 'ALFA COMERCIO', 'E')");
        const QString arquivo = amb.Caminho("Backup/copia.zip");
        // Both the backup and the restore receive the same archive path.
        DefinirEscolhaArquivoBackup([&](QWidget*, bool, const QString&, const QString&) { return arquivo; });
        TfrmPrincipal w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.tvwArvore->Modelo()->rowCount(w.tvwArvore->Modelo()->index(0, 0)), 1);

        // Counts the turns of the interface's event loop while a job window is open.
        int voltas = 0;
        QStringList passos;
        QTimer relogio;
        // The 1 ms timer only fires while the event loop runs. voltas counts turns while a
        // TfrmProgImporta is the active modal window, and passos collects its distinct step texts
        // 1 to 4.
        connect(&relogio, &QTimer::timeout, [&] {
            auto* p = qobject_cast<TfrmProgImporta*>(QApplication::activeModalWidget());
            if (!p) return;
            ++voltas;
            for (int n = 1; n <= 4; ++n)
                if (!p->TextoPasso(n).isEmpty() && !passos.contains(p->TextoPasso(n))) passos << p->TextoPasso(n);
        });
        relogio.start(1);
        QStringList vistas;
        // As soon as frmBackup opens, the handler clicks Avancar; vistas must show only that
        // window.
        QuandoAbrir("frmBackup", [](QWidget* j) { QTest::mouseClick(static_cast<TfrmBackup*>(j)->btnAvancar, Qt::LeftButton); }, &vistas);
        w.actBackup->trigger();
        QCOMPARE(vistas, QStringList{"frmBackup"});
        QVERIFY2(FRoteiro.textos.size() == 1 && FRoteiro.textos[0].startsWith("990252"), qPrintable(FRoteiro.textos.join('|')));
        QVERIFY(QFile::exists(arquivo));
        QVERIFY(voltas > 0);
        QVERIFY2(passos.filter(QString::fromUtf8("Aguarde compactação do Backup! - em andamento")).size() == 1,
                 qPrintable(passos.join('|')));

        // The company goes, the restore brings it back and the tree shows it.
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG02_EMPRESA WHERE NU_INSCRICAO = 11444777000161");
        // The tree is reloaded after the direct delete, so it shows zero children before the
        // restore.
        RecarregarMovimento(true);
        QCOMPARE(w.tvwArvore->Modelo()->rowCount(w.tvwArvore->Modelo()->index(0, 0)), 0);
        FRoteiro.textos.clear();
        voltas = 0;
        passos.clear();
        vistas.clear();
        // The restore runs through its own window behind the progress window. Afterwards both
        // companies are back, the tree shows one child again, it is enabled, and no busy cursor is
        // left.
        QuandoAbrir("frmRestaurarBackup", [](QWidget* j) {
            QTest::mouseClick(static_cast<TfrmRestaurarBackup*>(j)->btnAvancar, Qt::LeftButton);
        }, &vistas);
        w.actRestaurar->trigger();
        QCOMPARE(vistas, QStringList{"frmRestaurarBackup"});
        QVERIFY2(FRoteiro.textos == QStringList{"990255 - Backup restaurado com sucesso."}, qPrintable(FRoteiro.textos.join('|')));
        QCOMPARE(Empresas(), 2);
        QVERIFY(voltas > 0);
        QVERIFY2(passos.filter(QString::fromUtf8("Aguarde restauração do Backup! - em andamento")).size() == 1,
                 qPrintable(passos.join('|')));
        QCOMPARE(w.tvwArvore->Modelo()->rowCount(w.tvwArvore->Modelo()->index(0, 0)), 1);
        QVERIFY(w.tvwArvore->isEnabled());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

private:
    // Reassigned and installed by init before each test.
    TRoteiro FRoteiro;
};

QTEST_MAIN(TesteUiBackup)
#include "test_ui_backup.moc"
