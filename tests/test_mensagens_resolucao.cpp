// Messages by code: how the text is found in the catalogue, completed and handed
// to the user interface; and the error handler's log and box.
#include "common/TolvTeste.h"

#include "calc/unDatasProcesso.h"
#include "store/unTAmbiente.h"
#include "store/unTErro.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Records everything shown and answers as told.
class TInterfaceRoteiro : public IInterfaceUsuario {
public:
    // One entry per Dialogo or DialogoDetalhe call, in call order; detalhe stays empty for
    // Dialogo.
    struct TDialogo {
        TTipoMensagem tipo;
        QString titulo;
        QString texto;
        int botoes;
        int padrao;
        int ajuda;
        QString detalhe;
    };
    // One entry per CaixaMensagem call, the plain box the error handler uses.
    struct TCaixa {
        QString texto;
        QString legenda;
        TTipoMensagem tipo;
    };
    QList<TDialogo> dialogos;
    QList<TCaixa> caixas;
    int resposta = -1; // -1: the default button's result
    // Returned as the active window and control. The error handler writes them to its log as
    // "Form:" and "Controle:" lines when they are not empty.
    QString janela;
    QString controle;

    int Dialogo(TTipoMensagem tipo, const QString& titulo, const QString& texto, int botoes, int botaoPadrao,
                int contextoAjuda) override {
        dialogos.append({tipo, titulo, texto, botoes, botaoPadrao, contextoAjuda, QString()});
        // With resposta left at -1 the caller gets the default button's result, so resolucao,
        // passing bNao, expects mrNo.
        return resposta >= 0 ? resposta : ResultadoBotao(botaoPadrao);
    }
    int DialogoDetalhe(TTipoMensagem tipo, const QString& titulo, const QString& texto, const QString& detalhe,
                       int botoes, int botaoPadrao, int contextoAjuda) override {
        dialogos.append({tipo, titulo, texto, botoes, botaoPadrao, contextoAjuda, detalhe});
        return resposta >= 0 ? resposta : ResultadoBotao(botaoPadrao);
    }
    void CaixaMensagem(const QString& texto, const QString& legenda, TTipoMensagem tipo) override {
        caixas.append({texto, legenda, tipo});
    }
    QString JanelaAtiva() override { return janela; }
    QString ControleAtivo() override { return controle; }
};

// An upsert keyed on NU_MENSAGEM, so running the suite again over the same database still leaves
// one row per code. The text goes through TUtilitarios::SqlTexto before it is placed in the
// statement.
void Mensagem(int numero, const QString& texto) {
    DBUtils()->ExecutarSQL(QStringLiteral("UPDATE OR INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) "
                                          "VALUES (%1, %2) MATCHING (NU_MENSAGEM)")
                               .arg(numero)
                               .arg(TUtilitarios::SqlTexto(texto)));
}

void SemMensagem(int numero) {
    // Used to make sure 9990 is absent, which the "not found" rows rely on.
    DBUtils()->ExecutarSQL(QStringLiteral("DELETE FROM SVADBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = %1").arg(numero));
}

} // namespace

// amb lives from initTestCase to cleanupTestCase, so the seeded rows last for every test. iu is a
// member, so the address registered with DefinirInterfaceUsuario stays valid.
class TesteMensagensResolucao : public QObject {
    Q_OBJECT

    std::unique_ptr<TAmbienteTeste> amb;
    TInterfaceRoteiro iu;

private slots:
    void initTestCase() {
        // The environment must exist before Mensagem runs, because Mensagem writes through
        // DBUtils().
        amb = std::make_unique<TAmbienteTeste>();
        Mensagem(9901, QStringLiteral("Texto simples"));
        // Three "&" markers, used to test too few, too many and embedded replacements.
        Mensagem(9902, QStringLiteral("Valor & fora da faixa & até &"));
        Mensagem(9903, QStringLiteral("Empresa & excluída"));
        // Codes 78, 1 and 68 are the ones MensagemPadrao shows for results 0, 1 and 2.
        Mensagem(78, QStringLiteral("Operação concluída"));
        Mensagem(1, QStringLiteral("Registro gravado"));
        Mensagem(68, QStringLiteral("Registro excluído"));
        SemMensagem(9990);
    }
    void cleanupTestCase() {
        // The interface is unregistered before the environment is destroyed, so nothing points at
        // the test's objects.
        DefinirInterfaceUsuario(nullptr);
        amb.reset();
    }
    void init() {
        // A fresh recorder for each test clears the lists, sets resposta back to -1 and empties
        // janela and controle. The assignment comes before its address is registered.
        iu = TInterfaceRoteiro();
        DefinirInterfaceUsuario(&iu);
    }
    void cleanup() { DefinirInterfaceUsuario(nullptr); }

    void resolucao_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("proprio");
        QTest::addColumn<QStringList>("substituicoes");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("tipoMostrado");
        // Four plain digits show only the text. A two-character prefix or six digits put the whole
        // code and " - " in front, e.g. "FE9901 - Texto simples". Blanks around the code are
        // dropped.
        QTest::newRow("quatro dígitos: só o texto") << "9901" << int(mtAviso) << "" << QStringList() << "Texto simples"
                                                   << int(mtAviso);
        QTest::newRow("prefixo de tela: código antes") << "FE9901" << int(mtInformacao) << "" << QStringList()
                                                      << "FE9901 - Texto simples" << int(mtInformacao);
        QTest::newRow("seis dígitos: código antes") << "009901" << int(mtConfirmacao) << "" << QStringList()
                                                   << "009901 - Texto simples" << int(mtConfirmacao);
        QTest::newRow("brancos em volta") << " 9901 " << int(mtAviso) << "" << QStringList() << "Texto simples"
                                         << int(mtAviso);
        // A missing code shows "Mensagem não encontrada - " followed by the code as given, and the
        // type becomes mtErro whatever was asked. "FEABCD" ends up here because its last four
        // characters are not digits.
        QTest::newRow("não encontrada vira erro") << "9990" << int(mtInformacao) << "" << QStringList()
                                                 << "Mensagem não encontrada - 9990" << int(mtErro);
        QTest::newRow("não encontrada com prefixo") << "FE9990" << int(mtAviso) << "" << QStringList()
                                                   << "Mensagem não encontrada - FE9990" << int(mtErro);
        QTest::newRow("final não numérico") << "FEABCD" << int(mtAviso) << "" << QStringList()
                                           << "Mensagem não encontrada - FEABCD" << int(mtErro);
        // Markers are filled left to right. Leftover markers stay, extra replacements are ignored,
        // and an "&" brought in by a replacement is not filled again.
        QTest::newRow("substituições em ordem") << "9902" << int(mtErro) << "" << QStringList({"10", "1", "5"})
                                               << "Valor 10 fora da faixa 1 até 5" << int(mtErro);
        QTest::newRow("menos substituições que &") << "9902" << int(mtAviso) << "" << QStringList({"A", "B"})
                                                  << "Valor A fora da faixa B até &" << int(mtAviso);
        QTest::newRow("mais substituições que &") << "9903" << int(mtAviso) << "" << QStringList({"X", "Y"})
                                                 << "Empresa X excluída" << int(mtAviso);
        QTest::newRow("& dentro da substituição fica") << "9902" << int(mtAviso) << ""
                                                      << QStringList({"P&D", "Q", "R"})
                                                      << "Valor P&D fora da faixa Q até R" << int(mtAviso);
        // A non-blank own text is used instead of the catalogue, so the missing 9990 still shows;
        // a blank own text falls back to the catalogue.
        QTest::newRow("texto próprio") << "9990" << int(mtAviso) << "Meu texto & aqui" << QStringList({"1"})
                                      << "Meu texto 1 aqui" << int(mtAviso);
        QTest::newRow("texto próprio em branco usa o catálogo") << "FE9901" << int(mtAviso) << "   " << QStringList()
                                                               << "FE9901 - Texto simples" << int(mtAviso);
        QTest::newRow("substituição no código de seis") << "FE9903" << int(mtAviso) << "" << QStringList({"D'ÁVILA"})
                                                       << "FE9903 - Empresa D'ÁVILA excluída" << int(mtAviso);
    }
    void resolucao() {
        QFETCH(QString, codigo);
        QFETCH(int, tipo);
        QFETCH(QString, proprio);
        QFETCH(QStringList, substituicoes);
        QFETCH(QString, texto);
        QFETCH(int, tipoMostrado);
        // Help context 7, default bNao and the Yes/No buttons must all reach the dialog unchanged.
        const int r = Utilitarios()->MostrarMensagemTexto(codigo, TTipoMensagem(tipo), 7, proprio, bNao,
                                                          substituicoes, BOTOES_SIM_NAO);
        QCOMPARE(r, mrNo);
        QCOMPARE(iu.dialogos.size(), 1);
        const auto& d = iu.dialogos.first();
        QCOMPARE(d.texto, texto);
        QCOMPARE(int(d.tipo), tipoMostrado);
        // The title follows the type actually shown, so a not-found message gets the error title.
        QCOMPARE(d.titulo, TUtilitarios::TituloMensagem(TTipoMensagem(tipoMostrado)));
        QCOMPARE(d.botoes, BOTOES_SIM_NAO);
        QCOMPARE(d.padrao, int(bNao));
        QCOMPARE(d.ajuda, 7);
    }

    void titulos() {
        QCOMPARE(TUtilitarios::TituloMensagem(mtAviso), QStringLiteral("Atenção"));
        QCOMPARE(TUtilitarios::TituloMensagem(mtErro), QStringLiteral("Erro"));
        QCOMPARE(TUtilitarios::TituloMensagem(mtInformacao), QStringLiteral("Informação"));
        QCOMPARE(TUtilitarios::TituloMensagem(mtConfirmacao), QStringLiteral("Confirma"));
    }

    void mostrarMensagem() {
        iu.resposta = mrYes;
        // In MostrarMensagem the fourth argument fills the "&"; resposta forces the answer to
        // mrYes.
        QCOMPARE(Utilitarios()->MostrarMensagem("FE9903", mtConfirmacao, 0, "ACME", bSim, BOTOES_SIM_NAO), mrYes);
        QCOMPARE(iu.dialogos.last().texto, QStringLiteral("FE9903 - Empresa ACME excluída"));
        QCOMPARE(iu.dialogos.last().titulo, QStringLiteral("Confirma"));
        QCOMPARE(iu.dialogos.last().padrao, int(bSim));
        // Without a replacement the "&" stays.
        iu.resposta = -1;
        // With only a code, the call uses mtAviso, a single OK button that is also the default,
        // and no replacement, so the marker stays.
        QCOMPARE(Utilitarios()->MostrarMensagem("9903"), mrOk);
        QCOMPARE(iu.dialogos.last().texto, QStringLiteral("Empresa & excluída"));
        QCOMPARE(iu.dialogos.last().botoes, BOTOES_OK);
        QCOMPARE(iu.dialogos.last().padrao, int(bOK));
        QCOMPARE(iu.dialogos.last().tipo, mtAviso);
    }

    // A message whose parameter the program knows shows it without being given it.
    void parametroConhecido() {
        // Loads the index edition that TextoJanelaPagamento reads. When 0201 is shown with no
        // replacement, that window takes the place of its marker at the end, after ": ".
        CarregarDataEdital();
        const QString janela = Utilitarios()->TextoJanelaPagamento(true);
        QVERIFY(!janela.isEmpty());
        Utilitarios()->MostrarMensagem("0201", mtErro);
        QVERIFY2(!iu.dialogos.last().texto.contains('&'), qPrintable(iu.dialogos.last().texto));
        QVERIFY(iu.dialogos.last().texto.endsWith(": " + janela));
        TTipoMensagem tipo = mtErro;
        // ResolverMensagem takes the type by reference; the six-digit "990201" resolves through
        // its last four digits.
        QVERIFY(Utilitarios()->ResolverMensagem("990201", tipo).endsWith(janela));
        // An inconsistency's content fills the others.
        QCOMPARE(Utilitarios()->PreencherParametro("0372", "período &. Verifique", "022026"),
                 QStringLiteral("período 02/2026. Verifique"));
        // For 0201 the content is ignored and the payment window is used instead.
        QCOMPARE(Utilitarios()->PreencherParametro("0201", "vigência: &", "Data Recolhimento: 01012001"),
                 "vigência: " + janela);
        // An empty content leaves the marker as it is.
        QCOMPARE(Utilitarios()->PreencherParametro("9903", "Empresa & excluída", ""),
                 QStringLiteral("Empresa & excluída"));
    }

    // A database failure reported with its catalogue message carries the
    // engine's text as the detail and in the error log, once.
    void falhaDoBancoComTextoDoMotor_data() {
        QTest::addColumn<QString>("codigo");
        // Both codes are six-character forms, so the shown text must start with the whole code and
        // " - ".
        QTest::newRow("0144 da tela") << "000144";
        QTest::newRow("0250 da importação") << "990250";
    }
    void falhaDoBancoComTextoDoMotor() {
        QFETCH(QString, codigo);
        // The log is removed so that only this test's entries are read.
        QFile::remove(amb->Caminho("LogErro.log"));
        // The failed statement leaves the engine's error text behind, and the next catalogue
        // message takes it as its detail.
        QVERIFY_THROWS_EXCEPTION(EBancoDados, DBUtils()->ExecutarSQL("UPDATE TABELA_QUE_NAO_EXISTE SET A = 1"));
        Utilitarios()->MostrarMensagem(codigo, mtErro);
        QCOMPARE(iu.dialogos.size(), 1);
        QVERIFY(iu.dialogos.first().texto.startsWith(codigo + " - "));
        QVERIFY2(iu.dialogos.first().detalhe.contains("TABELA_QUE_NAO_EXISTE"), qPrintable(iu.dialogos.first().detalhe));
        const QString log = amb->LerArquivo("LogErro.log");
        // The log holds the shown text after "Erro: " and the engine's text after "Erro Técnico:
        // ", each line ending in CRLF. No plain box is shown.
        QVERIFY2(log.contains("Erro: " + iu.dialogos.first().texto + "\r\n"), qPrintable(log));
        QVERIFY(log.contains(QRegularExpression("Erro Técnico: [^\r]*TABELA_QUE_NAO_EXISTE")));
        QVERIFY(iu.caixas.isEmpty());
        // Told once: the next message has no stale detail.
        Utilitarios()->MostrarMensagem(codigo, mtErro);
        QVERIFY(iu.dialogos.last().detalhe.isEmpty());
    }

    void codigoEmBranco_data() {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("vazio") << "";
        QTest::newRow("brancos") << "   ";
    }
    void codigoEmBranco() {
        QFETCH(QString, codigo);
        try {
            Utilitarios()->MostrarMensagem(codigo, mtErro);
            QFAIL("deveria ter levantado ENegocio");
        } catch (const ENegocio& e) {
            // The error quotes the code as given, blanks included, and nothing is shown.
            QCOMPARE(e.Texto(), "Código de mensagem inválida: '" + codigo + "'");
        }
        QVERIFY(iu.dialogos.isEmpty());
    }

    void textoExatoDaConsulta() {
        // MIRZBD.log is removed, and logging is switched on only around the call, so the log holds
        // just this lookup.
        QFile::remove(amb->Caminho("MIRZBD.log"));
        DBUtils()->DefinirLog(true);
        Utilitarios()->MostrarMensagem("FE9901", mtAviso);
        DBUtils()->DefinirLog(false);
        const QString log = amb->LerArquivo("MIRZBD.log");
        // The statement must match exactly, including the two blanks after FROM, with the code as
        // the number 9901 taken from "FE9901".
        QVERIFY2(log.contains(QStringLiteral("SELECT NU_MENSAGEM, DE_MENSAGEM FROM  SVADBT13_MENSAGEM_SISTEMA "
                                             "WHERE NU_MENSAGEM = 9901")),
                 qPrintable(log));
    }

    void mensagemPadrao_data() {
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("texto");
        // Results 0, 1 and 2 pick codes 78, 1 and 68, shown zero-padded after the screen prefix:
        // "FE" and 78 give "FE0078".
        QTest::newRow("0 concluída") << 0 << "FE0078 - Operação concluída";
        QTest::newRow("1 gravado") << 1 << "FE0001 - Registro gravado";
        QTest::newRow("2 excluído") << 2 << "FE0068 - Registro excluído";
    }
    void mensagemPadrao() {
        QFETCH(int, resultado);
        QFETCH(QString, texto);
        Utilitarios()->MensagemPadrao("FE", resultado);
        QCOMPARE(iu.dialogos.size(), 1);
        QCOMPARE(iu.dialogos.first().texto, texto);
        QCOMPARE(iu.dialogos.first().tipo, mtInformacao);
        QCOMPARE(iu.dialogos.first().titulo, QStringLiteral("Informação"));
        QCOMPARE(iu.dialogos.first().botoes, BOTOES_OK);
        QCOMPARE(iu.dialogos.first().padrao, int(bOK));
    }

    void bancoInacessivel() {
        // With the session disconnected, a catalogue lookup shows the fixed database text as
        // mtErro. The recorder returns the default's result, so bSim gives mrYes.
        amb->Sessao().Desconectar();
        const int r = Utilitarios()->MostrarMensagemTexto("FE9902", mtConfirmacao, 0, QString(), bSim, {"A"},
                                                          BOTOES_SIM_NAO);
        QCOMPARE(r, mrYes);
        QCOMPARE(iu.dialogos.size(), 1);
        QCOMPARE(iu.dialogos.first().texto, QStringLiteral("Não foi possível acessar a base de dados"));
        QCOMPARE(iu.dialogos.first().tipo, mtErro);
        QCOMPARE(iu.dialogos.first().titulo, QStringLiteral("Erro"));
        // An own text needs no database.
        Utilitarios()->MostrarMensagemTexto("FE9902", mtAviso, 0, "Sem banco", bOK, {}, BOTOES_OK);
        QCOMPARE(iu.dialogos.last().texto, QStringLiteral("Sem banco"));
        QCOMPARE(iu.dialogos.last().tipo, mtAviso);
        amb->Sessao().Conectar();

        // No session at all.
        DefinirDBUtils(nullptr);
        Utilitarios()->MostrarMensagem("9901", mtAviso);
        DefinirDBUtils(&amb->Sessao());
        QCOMPARE(iu.dialogos.last().texto, QStringLiteral("Não foi possível acessar a base de dados"));
        QCOMPARE(iu.dialogos.last().tipo, mtErro);

        // Once the session is restored, the same code resolves normally.
        Utilitarios()->MostrarMensagem("9901", mtAviso);
        QCOMPARE(iu.dialogos.last().texto, QStringLiteral("Texto simples"));
    }

    // ------------------------------------------------------ error handler
    void tratarExcecao_data() {
        // Each row gives a window and a control; an empty value must leave its log line out.
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("controle");
        QTest::newRow("com janela e controle") << "frmPrincipal" << "edtNome";
        QTest::newRow("só janela") << "frmPrincipal" << "";
        QTest::newRow("sem janela") << "" << "";
    }
    void tratarExcecao() {
        QFETCH(QString, janela);
        QFETCH(QString, controle);
        iu.janela = janela;
        iu.controle = controle;
        QFile::remove(amb->Caminho("LogErro.log"));
        // The log stamps only whole seconds, so the check allows one second either side of the
        // call.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
        Utilitarios()->TratarExcecao(ENegocio(QStringLiteral("Violação da regra X")));
        const QDateTime depois = QDateTime::currentDateTime().addSecs(1);

        const QString log = amb->LerArquivo("LogErro.log");
        QStringList linhas = log.split(QStringLiteral("\r\n"));
        // Split on CRLF, an entry reads: a leading empty piece, 68 dashes, the date line, a fixed
        // "Erro:" text whatever the exception, the exception's text, its type name, the optional
        // Form and Controle lines, 68 dashes, and then two empty pieces because the entry ends
        // with two CRLFs.
        QStringList esperadas = {"", QString(68, '-'), "DATA", "Erro: Ocorreu um erro ao tentar acessar o banco de dados.",
                                 "Erro Técnico: Violação da regra X", "Tipo de Erro: ENegocio"};
        if (!janela.isEmpty()) esperadas << "Form: " + janela;
        if (!controle.isEmpty()) esperadas << "Controle: " + controle;
        esperadas << QString(68, '-') << "" << "";
        QCOMPARE(linhas.size(), esperadas.size());
        static const QRegularExpression re(QStringLiteral("^Data e Hora: (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d)$"));
        const auto m = re.match(linhas.at(2));
        QVERIFY2(m.hasMatch(), qPrintable(linhas.at(2)));
        const QDateTime quando = QDateTime::fromString(m.captured(1), QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        QVERIFY(quando >= antes && quando <= depois);
        // The checked date line is replaced by the placeholder so the whole entry can be compared
        // in one step.
        linhas[2] = "DATA";
        QCOMPARE(linhas, esperadas);

        // The box shows the fixed text and caption as mtErro, and no dialog is used.
        QCOMPARE(iu.caixas.size(), 1);
        QCOMPARE(iu.caixas.first().texto, QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados."));
        QCOMPARE(iu.caixas.first().legenda, QStringLiteral("TOLV Eletrônica"));
        QCOMPARE(iu.caixas.first().tipo, mtErro);
        QVERIFY(iu.dialogos.isEmpty());
    }

    void tratarExcecaoAcrescenta() {
        QFile::remove(amb->Caminho("LogErro.log"));
        Utilitarios()->TratarExcecao(EBancoDados(QStringLiteral("lock conflict")));
        Utilitarios()->TratarExcecao(std::runtime_error("outro"));
        const QString log = amb->LerArquivo("LogErro.log");
        // Two entries give four dash lines. The log is appended to in call order, and a standard
        // exception is named by its type.
        QCOMPARE(log.count(QString(68, '-')), 4);
        QVERIFY(log.contains(QStringLiteral("Tipo de Erro: EBancoDados\r\n")));
        QVERIFY(log.contains(QStringLiteral("Erro Técnico: lock conflict\r\n")));
        QVERIFY(log.contains(QStringLiteral("Tipo de Erro: std::runtime_error\r\n")));
        QVERIFY(log.indexOf(QStringLiteral("lock conflict")) < log.indexOf(QStringLiteral("outro")));
        QCOMPARE(iu.caixas.size(), 2);
    }

    void tratarExcecaoSemLog() {
        // "LogErro.log" is a folder: the log cannot be written, the box still shows.
        QFile::remove(amb->Caminho("LogErro.log"));
        // The test only means something if mkdir succeeds; the rmdir at the end lets later tests
        // write the log again.
        QVERIFY(QDir(amb->Pasta()).mkdir("LogErro.log"));
        Utilitarios()->TratarExcecao(ENegocio(QStringLiteral("sem log")));
        QCOMPARE(iu.caixas.size(), 1);
        QCOMPARE(iu.caixas.first().texto, QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados."));
        QCOMPARE(iu.caixas.first().legenda, QStringLiteral("TOLV Eletrônica"));
        QVERIFY(QDir(amb->Pasta()).rmdir("LogErro.log"));
    }
};

QTEST_GUILESS_MAIN(TesteMensagensResolucao)
#include "test_mensagens_resolucao.moc"
