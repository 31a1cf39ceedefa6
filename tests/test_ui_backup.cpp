// The backup windows: "Backup do Sistema" writes the archive under the proposed
// name; the first-run dialog's "Restaurar Backup" restores it and closes.
#include "common/TolvTeste.h"

#include "app/ui/uEntrada.h"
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

namespace {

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
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() {
        DefinirEscolhaArquivoBackup({});
        DefinirInterfaceUsuario(nullptr);
    }

    void backupEPrimeiraExecucaoRestaura() {
        QTemporaryDir fora;
        QString arquivo;
        {
            TAmbienteTeste amb;
            DBUtils()->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                   "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'RESPONSAVEL', 'A')");
            QString pastaProposta, nomeProposto;
            DefinirEscolhaArquivoBackup([&](QWidget*, bool salvar, const QString& pasta, const QString& nome) {
                if (!salvar) return QString();
                pastaProposta = pasta;
                nomeProposto = nome;
                return QDir(fora.path()).filePath("copia.zip");
            });
            TfrmBackup janela;
            QCOMPARE(janela.windowTitle(), QString("Backup do Sistema"));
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
        TAmbienteTeste novo;
        QCOMPARE(Empresas(), 0);
        // Cancelling the chooser changes nothing and keeps the dialog open.
        DefinirEscolhaArquivoBackup([](QWidget*, bool, const QString&, const QString&) { return QString(); });
        TfrmEntrada entrada;
        entrada.rbtRestaurar->setChecked(true);
        entrada.Avancar();
        QCOMPARE(entrada.result(), int(QDialog::Rejected));
        QVERIFY(FRoteiro.textos.isEmpty());
        DefinirEscolhaArquivoBackup([&](QWidget*, bool salvar, const QString& pasta, const QString&) {
            return salvar || pasta != CaminhoAplicacao("Backup") ? QString() : arquivo;
        });
        entrada.Avancar();
        QCOMPARE(FRoteiro.textos, QStringList{"990255 - Backup restaurado com sucesso."});
        QCOMPARE(entrada.result(), int(QDialog::Accepted));
        QCOMPARE(Empresas(), 1);
    }

    void arquivoDanificadoAvisaENaoMuda() {
        TAmbienteTeste amb;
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

private:
    TRoteiro FRoteiro;
};

QTEST_MAIN(TesteUiBackup)
#include "test_ui_backup.moc"
