// First run: from an empty database, typing the responsible party in the
// first-run dialog, to the main window.
#include "common/JanelaTeste.h"
#include "common/TolvTeste.h"

#include "app/ui/uAplicacao.h"
#include "app/ui/uEntrada.h"
#include "app/ui/uPrincipal.h"
#include "registry/ui/uResponsavel.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Records every message text. A question returns resposta when it is 0 or more, and otherwise the
// result of its default button through ResultadoBotao, so tests that never set resposta take the
// default answer.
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


// Fills every field the checks cover with valid values: type index 0, a 14-digit inscription and
// the UF found by its text.
void Preencher(TfrmResponsavel* r) {
    r->cmbTipo->setCurrentIndex(0);
    QTest::keyClicks(r->medInscricao, "11222333000181");
    QTest::keyClicks(r->edtRazaoSocial, "RESPONSAVEL TESTE LTDA");
    QTest::keyClicks(r->edtContato, "JOSE SILVA");
    QTest::keyClicks(r->edtDDD, "61");
    QTest::keyClicks(r->edtTelefone, "33334444");
    QTest::keyClicks(r->edtEmail, "jose@teste.com.br");
    QTest::keyClicks(r->edtLogradouro, "RUA DAS FLORES 10");
    QTest::keyClicks(r->edtBairro, "CENTRO");
    QTest::keyClicks(r->medCEP, "70040010");
    QTest::keyClicks(r->edtCidade, "BRASILIA");
    r->cmbUF->setCurrentIndex(r->cmbUF->findText("DF"));
}

} // namespace

class TesteEntrada : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Reassigning clears the texts and the answer left by the previous slot.
        FRoteiro = TRoteiro();
        DefinirInterfaceUsuario(&FRoteiro);
    }
    void cleanup() { DefinirInterfaceUsuario(nullptr); }
    void avancarMostraPainelEVoltarEsconde();
    void verificacoesEmOrdemComFoco();
    void emailRecusaCaracteres();
    void naoConfirmarNaoGrava();
    void doBancoVazioAteJanelaPrincipal();

private:
    TRoteiro FRoteiro;
};

void TesteEntrada::avancarMostraPainelEVoltarEsconde() {
    TAmbienteTeste amb;
    TfrmEntrada e;
    e.show();
    e.rbtResponsavel->setChecked(true);
    QTest::mouseClick(e.btnAvancar, Qt::LeftButton);
    // Advancing with the responsible-party option grows the dialog to ALTURA_RESPONSAVEL and shows
    // the form and the back button. Going back restores ALTURA and hides both.
    QCOMPARE(e.height(), TfrmEntrada::ALTURA_RESPONSAVEL);
    QVERIFY(e.btnVoltar->isVisible());
    QVERIFY(e.frmResponsavel1->isVisible());
    QVERIFY(e.frmResponsavel1->cmbUF->count() > 27); // the empty item and the states
    QVERIFY(e.frmResponsavel1->medInscricao->isEnabled());
    // For a new record the alter button stays hidden.
    QVERIFY(!e.frmResponsavel1->btnAlterar->isVisible());
    // Opening the panel runs no checks, so no message appears.
    QVERIFY(FRoteiro.textos.isEmpty());
    QTest::mouseClick(e.btnVoltar, Qt::LeftButton);
    QCOMPARE(e.height(), TfrmEntrada::ALTURA);
    QVERIFY(!e.btnVoltar->isVisible());
    QVERIFY(!e.frmResponsavel1->isVisible());
    QVERIFY(e.rbtResponsavel->isVisible());
}

// Each click on Advance must report the step's code first, move the focus to its widget and keep
// the dialog open. The correction then lets the next click reach the following check.
void TesteEntrada::verificacoesEmOrdemComFoco() {
    TAmbienteTeste amb;
    TfrmEntrada e;
    e.show();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    e.rbtResponsavel->setChecked(true);
    QTest::mouseClick(e.btnAvancar, Qt::LeftButton);
    TfrmResponsavel* r = e.frmResponsavel1;
    struct Passo {
        QString codigo;
        QWidget* campo;
        std::function<void()> corrigir;
    };
    const QList<Passo> passos = {
        {"000129", r->cmbTipo, [r] { r->cmbTipo->setCurrentIndex(0); }},
        {"000021", r->medInscricao, [r] { QTest::keyClicks(r->medInscricao, "11222333000181"); }},
        {"000177", r->edtRazaoSocial, [r] { QTest::keyClicks(r->edtRazaoSocial, "RESPONSAVEL TESTE"); }},
        {"000097", r->edtContato, [r] { QTest::keyClicks(r->edtContato, "JOSE SILVA"); }},
        {"000024", r->edtDDD, [r] { QTest::keyClicks(r->edtDDD, "61"); }},
        {"000128", r->edtTelefone, [r] { QTest::keyClicks(r->edtTelefone, "33334444"); }},
    };
    for (const Passo& p : passos) {
        FRoteiro.textos.clear();
        QTest::mouseClick(e.btnAvancar, Qt::LeftButton);
        QVERIFY2(!FRoteiro.textos.isEmpty(), qPrintable(p.codigo));
        QVERIFY2(FRoteiro.textos.first().startsWith(p.codigo), qPrintable(FRoteiro.textos.first()));
        QCOMPARE(QApplication::focusWidget(), p.campo);
        QVERIFY(e.isVisible());
        p.corrigir();
    }
    FRoteiro.textos.clear();
    QTest::mouseClick(e.btnAvancar, Qt::LeftButton);
    // After the six fixed steps, the street is the next field checked.
    QVERIFY2(FRoteiro.textos.first().startsWith("000096"), qPrintable(FRoteiro.textos.first()));
    QCOMPARE(QApplication::focusWidget(), r->edtLogradouro);
    // Failed checks store nothing.
    QCOMPARE(DBUtils()->AbrirConsulta("SELECT * FROM SVADBG02_EMPRESA")->RecordCount(), 0);
}

void TesteEntrada::emailRecusaCaracteres() {
    TAmbienteTeste amb;
    TfrmResponsavel r;
    r.NovoRegistro();
    r.show();
    QTest::keyClicks(r.edtEmail, "jo#se!@x,y.com");
    QCOMPARE(r.edtEmail->text(), QString("jose@xy.com"));
}

void TesteEntrada::naoConfirmarNaoGrava() {
    TAmbienteTeste amb;
    TfrmEntrada e;
    e.show();
    e.rbtResponsavel->setChecked(true);
    QTest::mouseClick(e.btnAvancar, Qt::LeftButton);
    Preencher(e.frmResponsavel1);
    // Answering no to the confirmation leaves the dialog open with nothing stored.
    FRoteiro.resposta = mrNo;
    QTest::mouseClick(e.btnAvancar, Qt::LeftButton);
    QCOMPARE(FRoteiro.textos.size(), 1);
    QVERIFY2(FRoteiro.textos[0].startsWith("000035"), qPrintable(FRoteiro.textos[0]));
    QVERIFY(e.isVisible());
    QCOMPARE(DBUtils()->AbrirConsulta("SELECT * FROM SVADBG02_EMPRESA")->RecordCount(), 0);
}

void TesteEntrada::doBancoVazioAteJanelaPrincipal() {
    TAmbienteTeste amb;
    // With the session disconnected, ExecutarAplicacao opens the database from amb.Pasta() on its
    // own and finds it empty.
    amb.Sessao().Desconectar();
    bool viuPrincipal = false;
    QString raiz;
    QuandoAbrir("frmEntrada", [&](QWidget* w) {
        auto* e = static_cast<TfrmEntrada*>(w);
        e->rbtResponsavel->setChecked(true);
        QTest::mouseClick(e->btnAvancar, Qt::LeftButton);
        Preencher(e->frmResponsavel1);
        // This callback is registered only after the form is filled, so it handles the main window
        // opened by the Advance click below. actSair closes that window so ExecutarAplicacao can
        // return.
        QuandoAbrir("frmPrincipal", [&](QWidget* p) {
            viuPrincipal = true;
            auto* principal = static_cast<TfrmPrincipal*>(p);
            raiz = principal->windowTitle();
            principal->actSair->trigger();
        });
        QTest::mouseClick(e->btnAvancar, Qt::LeftButton); // asks 000035; the default answer is yes
    });
    // A window left open by a failure must not hang the test.
    QTimer guarda;
    // Every 30 seconds, the active modal window, if there is one, is rejected.
    QObject::connect(&guarda, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) static_cast<QDialog*>(w)->reject();
    });
    guarda.start(30000);
    // The whole run, from the first-run dialog to closing the main window, must end with 0.
    QCOMPARE(ExecutarAplicacao(amb.Pasta()), 0);
    guarda.stop();
    QVERIFY(viuPrincipal);
    QCOMPARE(raiz, QString::fromUtf8("TOLV Eletrônica"));
    // The first text is the confirmation question and the second is the inclusion message.
    QVERIFY2(FRoteiro.textos.size() >= 2, qPrintable(FRoteiro.textos.join('\n')));
    QVERIFY2(FRoteiro.textos[0].startsWith("000035"), qPrintable(FRoteiro.textos[0]));
    QVERIFY2(FRoteiro.textos[1].startsWith("000078"), qPrintable(FRoteiro.textos[1])); // inclusion message
    // Points DBUtils back at the test session and reconnects before reading what the run stored.
    DefinirDBUtils(&amb.Sessao());
    amb.Sessao().Conectar();
    auto ds = DBUtils()->AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NO_CONTATO, "
                                       "SG_UF, NU_CEP, IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA");
    QCOMPARE(ds->RecordCount(), 1);
    ds->First();
    // The 14-digit inscription is read as a 64-bit value.
    QCOMPARE(ds->FieldByName("NU_INSCRICAO").AsInt64(), qint64(11222333000181));
    QCOMPARE(ds->FieldByName("NO_RAZAO_SOCIAL").AsString().trimmed(), QString("RESPONSAVEL TESTE LTDA"));
    QCOMPARE(ds->FieldByName("NO_CONTATO").AsString().trimmed(), QString("JOSE SILVA"));
    QCOMPARE(ds->FieldByName("SG_UF").AsString().trimmed(), QString("DF"));
    QCOMPARE(ds->FieldByName("NU_CEP").AsInteger(), 70040010);
    // The row is stored in state 'R'.
    QCOMPARE(ds->FieldByName("IC_ESTADO_EMPRESA").AsString().trimmed(), QString("R"));
}

QTEST_MAIN(TesteEntrada)
#include "test_ui_entrada.moc"
