// The program's start-up sequence, run in-process with scripted answers.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uAplicacao.h"
#include "app/ui/uEntrada.h"
#include "calc/unDatasProcesso.h"
#include "store/unTInterfaceUsuario.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// One message as shown: its text, its caption and its type.
struct Mostrado {
    QString texto, legenda;
    TTipoMensagem tipo;
};

// Boxes and dialogs are kept apart; Dialogo answers as if the default button had been pressed,
// through ResultadoBotao.
class TInterfaceRoteiro : public IInterfaceUsuario {
public:
    QList<Mostrado> caixas, dialogos;
    int Dialogo(TTipoMensagem tipo, const QString& titulo, const QString& texto, int, int botaoPadrao,
                int) override {
        dialogos.append({texto, titulo, tipo});
        // No button is shown, so the scripted answer stands for the user's choice.
        return ResultadoBotao(botaoPadrao);
    }
    void CaixaMensagem(const QString& texto, const QString& legenda, TTipoMensagem tipo) override {
        caixas.append({texto, legenda, tipo});
    }
};


// InserirEmpresa goes through DBUtils, so it needs the test environment's open session.
void InserirEmpresa() {
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                           "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'EMPRESA', 'A')");
}

} // namespace

class TesteInicio : public QObject {
    Q_OBJECT
private slots:
    // The address stays valid after the reassignment, so the interface is installed first and then
    // emptied for the new test.
    void init() { DefinirInterfaceUsuario(&FRoteiro); FRoteiro = TInterfaceRoteiro(); }
    void cleanup() { DefinirInterfaceUsuario(nullptr); }
    void semMirzIniTerminaSemTocarNoBanco();
    void bancoQueNaoAbreRegistraETermina();
    void mirzIniIlegivelRegistraETermina();
    void bancoVazioMostraEntradaECancelarTermina();
    void comEmpresaMostraPrincipalECarregaDatas();
    void logSqlLigadoPeloIni();

private:
    TInterfaceRoteiro FRoteiro;
};

void TesteInicio::semMirzIniTerminaSemTocarNoBanco() {
    TAmbienteTeste amb(false);
    // With both MIRZ.ini and the database gone, start-up has to stop at the missing ini.
    QFile::remove(amb.Caminho("MIRZ.ini"));
    QFile::remove(amb.CaminhoBanco());
    // The exit code is 1 and a single error box appears, with no log file and no working folders
    // created, so nothing was touched.
    QCOMPARE(ExecutarAplicacao(amb.Pasta()), 1);
    QCOMPARE(FRoteiro.caixas.size(), 1);
    QCOMPARE(FRoteiro.caixas[0].texto, QString::fromUtf8("Arquivo MIRZ.ini não existente."));
    QCOMPARE(FRoteiro.caixas[0].legenda, QString::fromUtf8("TOLV Eletrônica - Arquivo não encontrado"));
    QCOMPARE(FRoteiro.caixas[0].tipo, mtErro);
    QVERIFY(!QFile::exists(amb.Caminho("LogErro.log")));
    QVERIFY(!QDir(amb.Caminho("Arquivos/Guia Rescisoria")).exists());
}

void TesteInicio::bancoQueNaoAbreRegistraETermina() {
    TAmbienteTeste amb(false);
    // MIRZ.ini is present here but the database it names is missing.
    QFile::remove(amb.CaminhoBanco());
    QCOMPARE(ExecutarAplicacao(amb.Pasta()), 1);
    QCOMPARE(FRoteiro.caixas.size(), 1);
    QCOMPARE(FRoteiro.caixas[0].texto, QString::fromUtf8("Ocorreu um erro ao tentar acessar o banco de dados."));
    QCOMPARE(FRoteiro.caixas[0].legenda, QString::fromUtf8("TOLV Eletrônica"));
    const QString log = amb.LerArquivo("LogErro.log");
    QVERIFY2(log.contains("Erro: Ocorreu um erro ao tentar acessar o banco de dados."), qPrintable(log));
    QVERIFY2(log.contains("Tipo de Erro: EBancoDados"), qPrintable(log));
    QVERIFY(!QFile::exists(amb.CaminhoBanco())); // no empty database was made in its place
}

void TesteInicio::mirzIniIlegivelRegistraETermina() {
    TAmbienteTeste amb(false);
    QFile::remove(amb.Caminho("MIRZ.ini"));
    QDir(amb.Pasta()).mkdir("MIRZ.ini"); // there, but not a readable file
    QCOMPARE(ExecutarAplicacao(amb.Pasta()), 1);
    QCOMPARE(FRoteiro.caixas.size(), 1);
    QCOMPARE(FRoteiro.caixas[0].texto, QString::fromUtf8("Ocorreu um erro ao tentar acessar o banco de dados."));
    // The box shows only the generic database message, while the log records the real cause.
    QVERIFY(amb.LerArquivo("LogErro.log").contains(QString::fromUtf8("Não foi possível ler o arquivo MIRZ.ini.")));
}

void TesteInicio::bancoVazioMostraEntradaECancelarTermina() {
    TAmbienteTeste amb(false);
    // A leftover file in TEMP has to be gone after start-up.
    QDir(amb.Pasta()).mkdir("TEMP");
    amb.GravarArquivo("TEMP/resto.txt", {"x"});
    // The loop runs twice: cancelling the entry window leaves the database empty, so the second
    // start shows the same window and both starts exit with 0.
    for (int vez = 0; vez < 2; ++vez) {
        QStringList vistas;
        // The third argument gathers the object names of the windows opened during the run.
        QuandoAbrir(
            "frmEntrada",
            [](QWidget* w) {
                auto* e = static_cast<TfrmEntrada*>(w);
                QVERIFY(e->rbtFolha->isChecked());
                QVERIFY(!e->btnVoltar->isVisible());
                QCOMPARE(e->windowTitle(), QString::fromUtf8("TOLV Eletrônica"));
                QCOMPARE(e->height(), TfrmEntrada::ALTURA);
                e->btnCancelar->click();
            },
            &vistas);
        QCOMPARE(ExecutarAplicacao(amb.Pasta()), 0);
        QCOMPARE(vistas, QStringList{"frmEntrada"}); // shown again on the next start
    }
    // Neither run shows any message box.
    QVERIFY(FRoteiro.caixas.isEmpty());
    // Start-up creates these six working folders under "Arquivos".
    for (const char* p : {"Arquivos/Solicitacao de Saldo", "Arquivos/Solicitacao de Reenvio",
                          "Arquivos/Saldo Rescisorio", "Arquivos/Guia Processada", "Arquivos/Guia Rescisoria",
                          "Arquivos/Arquivo de Ocorrencia"})
        QVERIFY2(QDir(amb.Caminho(p)).exists(), p);
    QVERIFY(!QFile::exists(amb.Caminho("TEMP/resto.txt")));
}

void TesteInicio::comEmpresaMostraPrincipalECarregaDatas() {
    TAmbienteTeste amb;
    InserirEmpresa();
    // A payment date of 2026-12-15 for the company has to end up in DataPagamento once the program
    // starts.
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                           "DT_PAGAMENTO) VALUES (1, 11222333000181, '2026-12-15')");
    // The session is closed so that the application opens its own connection.
    amb.Sessao().Desconectar();
    QStringList vistas;
    QuandoAbrir("frmPrincipal", [](QWidget* w) { w->close(); }, &vistas);
    QCOMPARE(ExecutarAplicacao(amb.Pasta()), 0);
    QCOMPARE(vistas, QStringList{"frmPrincipal"});
    QCOMPARE(DataParaQDate(DataPagamento), QDate(2026, 12, 15));
}

void TesteInicio::logSqlLigadoPeloIni() {
    TAmbienteTeste amb;
    InserirEmpresa();
    amb.Sessao().Desconectar();
    // MIRZ.ini is rewritten with the switch LOGSQL=S.
    amb.GravarArquivo("MIRZ.ini", {"LOGSQL=S"});
    QuandoAbrir("frmPrincipal", [](QWidget* w) { w->close(); });
    QCOMPARE(ExecutarAplicacao(amb.Pasta()), 0);
    // The queries after the switch was read are in the log.
    QVERIFY(amb.LerArquivo("MIRZBD.log").contains("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA"));
}

QTEST_MAIN(TesteInicio)
#include "test_ui_inicio.moc"
