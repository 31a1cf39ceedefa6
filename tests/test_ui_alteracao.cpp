// The answer to a pending name change in the main window: selecting the
// change node on tab "&Cadastro" asks 990301 inside a transaction; "no"
// adopts the operator's name (when the name rule accepts it), "yes" confirms
// the change, "cancel" goes back to the bond; an error rolls everything back.
#include "common/TolvTeste.h"

#include "app/ui/uArvore.h"
#include "app/ui/uPrincipal.h"
#include "app/unTArvore.h"
#include "registry/ui/uFuncionarios.h"
#include "store/unTDBUtils.h"
#include "store/unTErro.h"
#include "store/unTInterfaceUsuario.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

namespace {

// Answers the dialogs in order from a script (the default button once the
// script is used up) and keeps what was shown.
class TRoteiro : public IInterfaceUsuario {
public:
    QList<int> respostas;
    QStringList textos;
    QList<int> botoes, padroes;
    QList<bool> emTransacao;
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int b, int botaoPadrao, int) override {
        textos.append(texto);
        botoes.append(b);
        padroes.append(botaoPadrao);
        emTransacao.append(DBUtils()->EmTransacao());
        return respostas.isEmpty() ? ResultadoBotao(botaoPadrao) : respostas.takeFirst();
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override {
        textos.append(texto);
        botoes.append(0);
        padroes.append(0);
        emTransacao.append(DBUtils()->EmTransacao());
    }
};

void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }

const char* const CHAVE = "NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = 11444777000161 AND NU_PIS = 12345678919 "
                          "AND NU_CATEGORIA = 1 AND DT_ADMISSAO_VINCULO = '2010-01-04'";

// A company with the worker's bond, the same worker in a second company, and
// two operator accounts of the first bond: one with the registry's name, one
// with another name and a pending name change (406, 'N').
void Dados(const QString& nomeOperador) {
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11222333000181, 'RESPONSAVEL LTDA', 'R')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 11444777000161, 'ALFA COMERCIO', 'E')");
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 22333444000172, 'BETA INDUSTRIA', 'E')");
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (12345678919, 'JOAO DA SILVA')");
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 0)");
    Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (1, 22333444000172, 12345678919, 1, '2015-03-02', 0)");
    Sql("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO) VALUES (1, "
        "11444777000161, 12345678919, 1, '2010-01-04', 'JOAO DA SILVA', '501', 1)");
    Sql("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO) VALUES (1, "
        "11444777000161, 12345678919, 1, '2010-01-04', '" + nomeOperador + "', '502', 2)");
    Sql("INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
        "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
        "NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (1, 11444777000161, 12345678919, 1, '2010-01-04', 406, '" +
        nomeOperador + "', 'N', '502')");
}

TNoArvore* Empresa(const QString& nome) {
    TNoArvore* raiz = Arvore()->Raiz();
    for (int i = 0; i < raiz->QuantidadeFilhos(); ++i)
        if (raiz->Filho(i)->Texto == nome) return raiz->Filho(i);
    return nullptr;
}

QString NomeTrabalhador() {
    auto ds = DBUtils()->AbrirConsulta("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = 12345678919");
    ds->First();
    return ds->FieldByName("NO_EMPREGADO").AsString().trimmed();
}

// The change rows of the bond as "account:confirmation".
QStringList Alteracoes() {
    QStringList r;
    auto ds = DBUtils()->AbrirConsulta(
        QString("SELECT NU_EMPREGADO_NOVRA_ALT_CDSTL, IC_CONFIRMACAO FROM SVADBG05_ALTERACAO_CADASTRAL WHERE ") +
        CHAVE + " ORDER BY NU_EMPREGADO_NOVRA_ALT_CDSTL");
    for (ds->First(); !ds->Eof(); ds->Next())
        r << ds->FieldByName("NU_EMPREGADO_NOVRA_ALT_CDSTL").AsString().trimmed() + ":" +
                 ds->FieldByName("IC_CONFIRMACAO").AsString().trimmed();
    return r;
}

} // namespace

class TesteAlteracaoCadastral : public QObject {
    Q_OBJECT
private slots:
    void init() {
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() { DefinirInterfaceUsuario(nullptr); }
    void respostaAoNo_data();
    void respostaAoNo();
    void erroDesfazTudo();
    void transacaoAlheiaFicaIntacta();
    void abaMovimentoNaoPergunta();

private:
    TRoteiro FRoteiro;
};

void TesteAlteracaoCadastral::respostaAoNo_data() {
    QTest::addColumn<QString>("nomeOperador");
    QTest::addColumn<QList<int>>("respostas");
    QTest::addColumn<QStringList>("mensagens");    // codes of the dialogs, in order
    QTest::addColumn<QString>("nomeFinal");        // the worker's stored name
    QTest::addColumn<QStringList>("alteracoes");   // change rows of the bond afterwards
    QTest::addColumn<bool>("noFica");              // the change node is still in the tree

    QTest::newRow("nao adota o nome do operador")
        << "JOAO SILVA" << QList<int>{mrNo} << QStringList{"990301"} << "JOAO SILVA" << QStringList{} << false;
    QTest::newRow("nao com nome recusado pela regra")
        << "JOAO 2 SILVA" << QList<int>{mrNo, mrOk} << QStringList{"990301", "990093"} << "JOAO DA SILVA"
        << QStringList{"502:N"} << true;
    QTest::newRow("sim confirma a alteracao")
        << "JOAO SILVA" << QList<int>{mrYes, mrOk} << QStringList{"990301", "990302"} << "JOAO DA SILVA"
        << QStringList{"502:S"} << false;
    QTest::newRow("cancelar volta ao vinculo")
        << "JOAO SILVA" << QList<int>{mrCancel} << QStringList{"990301"} << "JOAO DA SILVA"
        << QStringList{"502:N"} << true;
}

void TesteAlteracaoCadastral::respostaAoNo() {
    QFETCH(QString, nomeOperador);
    QFETCH(QList<int>, respostas);
    QFETCH(QStringList, mensagens);
    QFETCH(QString, nomeFinal);
    QFETCH(QStringList, alteracoes);
    QFETCH(bool, noFica);

    TAmbienteTeste amb;
    Dados(nomeOperador);
    TfrmPrincipal w;
    w.show();
    TNoArvore* vinculo = Empresa("ALFA COMERCIO")->Filho(0);
    QCOMPARE(vinculo->Texto, QString("JOAO DA SILVA"));
    QCOMPARE(vinculo->QuantidadeFilhos(), 1);
    TNoArvore* alteracao = vinculo->Filho(0);
    QCOMPARE(alteracao->Texto, nomeOperador);
    const int registros = Arvore()->QuantidadeRegistros();

    FRoteiro.respostas = respostas;
    w.SelecionarNo(alteracao);
    QTRY_COMPARE(FRoteiro.textos.size(), mensagens.size());
    QTRY_VERIFY(!w.Travada());

    // The question: yes, no and cancel, "no" by default, inside the transaction.
    for (int i = 0; i < mensagens.size(); ++i)
        QVERIFY2(FRoteiro.textos[i].startsWith(mensagens[i]), qPrintable(FRoteiro.textos[i]));
    QCOMPARE(FRoteiro.botoes[0], ConjuntoBotoes({bSim, bNao, bCancelar}));
    QCOMPARE(FRoteiro.padroes[0], int(bNao));
    QVERIFY(FRoteiro.emTransacao[0]);
    QVERIFY(!DBUtils()->EmTransacao());

    // What was stored (the transaction is over: a fresh read sees it).
    QCOMPARE(NomeTrabalhador(), nomeFinal);
    QCOMPARE(Alteracoes(), alteracoes);

    // The tree: the bond selected, the change node kept or gone, the name on every bond of the PIS.
    QCOMPARE(w.NoSelecionado(), vinculo);
    QCOMPARE(w.pnlDireita->currentWidget(), static_cast<QWidget*>(w.frmFuncionarios1));
    QCOMPARE(Arvore()->Atual().No, vinculo);
    QCOMPARE(vinculo->QuantidadeFilhos(), noFica ? 1 : 0);
    QCOMPARE(Arvore()->QuantidadeRegistros(), noFica ? registros : registros - 1);
    QCOMPARE(vinculo->Texto, nomeFinal);
    QCOMPARE(Empresa("BETA INDUSTRIA")->Filho(0)->Texto, nomeFinal);
    QCOMPARE(w.tvwArvore->Modelo()->rowCount(w.tvwArvore->Modelo()->Indice(vinculo)), noFica ? 1 : 0);
    // The list and the visible tree agree with a fresh load.
    QVERIFY(Arvore()->CarregarArvore());
    vinculo = Empresa("ALFA COMERCIO")->Filho(0);
    QCOMPARE(vinculo->Texto, nomeFinal);
    QCOMPARE(vinculo->QuantidadeFilhos(), noFica ? 1 : 0);
}

void TesteAlteracaoCadastral::erroDesfazTudo() {
    // "Yes" when no account of the bond holds the name any more: the error
    // reaches the handler, nothing is stored and the bond is selected.
    TAmbienteTeste amb;
    Dados("JOAO SILVA");
    TfrmPrincipal w;
    w.show();
    TNoArvore* vinculo = Empresa("ALFA COMERCIO")->Filho(0);
    TNoArvore* alteracao = vinculo->Filho(0);
    Sql("UPDATE SVADBG10_CONTA_EMPREGADO_VADR SET NO_EMPREGADO = 'OUTRO NOME' WHERE NU_EMPREGADO_NOVRA = '502'");
    FRoteiro.respostas = {mrYes, mrOk};
    w.SelecionarNo(alteracao);
    QTRY_COMPARE(FRoteiro.textos.size(), 3);
    QTRY_VERIFY(!w.Travada());
    QVERIFY2(FRoteiro.textos[2].contains("JOAO SILVA"), qPrintable(FRoteiro.textos[2]));
    QCOMPARE(FRoteiro.emTransacao[2], false); // told after the rollback
    QVERIFY(!DBUtils()->EmTransacao());
    QCOMPARE(Alteracoes(), QStringList{"502:N"});
    QCOMPARE(NomeTrabalhador(), QString("JOAO DA SILVA"));
    QCOMPARE(w.NoSelecionado(), vinculo);
    QCOMPARE(vinculo->QuantidadeFilhos(), 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TesteAlteracaoCadastral::transacaoAlheiaFicaIntacta() {
    // A transaction already open is not the window's: the error goes to the
    // handler, nothing is asked and that transaction is neither committed nor
    // rolled back.
    TAmbienteTeste amb;
    Dados("JOAO SILVA");
    TfrmPrincipal w;
    w.show();
    TNoArvore* vinculo = Empresa("ALFA COMERCIO")->Filho(0);
    DBUtils()->IniciarTransacao();
    Sql("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (10000000099, 'PENDENTE')");
    w.SelecionarNo(vinculo->Filho(0));
    QTRY_COMPARE(FRoteiro.textos.size(), 1);
    QTRY_VERIFY(!w.Travada());
    QCOMPARE(FRoteiro.textos[0], QString::fromUtf8(TEXTO_ERRO_BANCO));
    QVERIFY(DBUtils()->EmTransacao());
    QCOMPARE(w.NoSelecionado(), vinculo);
    QCOMPARE(vinculo->QuantidadeFilhos(), 1);
    DBUtils()->Commit();
    QCOMPARE(DBUtils()->AbrirConsulta("SELECT * FROM SVADBG03_EMPREGADO WHERE NU_PIS = 10000000099")->RecordCount(),
             1);
    QCOMPARE(Alteracoes(), QStringList{"502:N"});
}

void TesteAlteracaoCadastral::abaMovimentoNaoPergunta() {
    TAmbienteTeste amb;
    Dados("JOAO SILVA");
    TfrmPrincipal w;
    w.show();
    w.tabArvore->setCurrentIndex(1);
    TNoArvore* alteracao = Empresa("ALFA COMERCIO")->Filho(0)->Filho(0);
    w.SelecionarNo(alteracao);
    QTest::qWait(50);
    QVERIFY(FRoteiro.textos.isEmpty());
    QCOMPARE(w.NoSelecionado(), alteracao);
    QCOMPARE(Alteracoes(), QStringList{"502:N"});
}

QTEST_MAIN(TesteAlteracaoCadastral)
#include "test_ui_alteracao.moc"
