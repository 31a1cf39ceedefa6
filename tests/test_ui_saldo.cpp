// The balances from the windows: "Sim" to the balance request after a payroll
// import seals the request of the file's workers; the balance load behind the
// progress window stores the accounts; rows of bonds in a movement are
// confirmed in their form; the resend window checks and seals its guides.
#include "common/JanelaTeste.h"
#include "common/FolhaTeste.h"
#include "common/TolvTeste.h"

#include "calc/ui/uCargaSaldo.h"
#include "calc/ui/uConsultaSaldo.h"
#include "calc/unDatasProcesso.h"
#include "store/ui/uCampos.h"
#include "app/ui/uLocalizaPadrao.h"
#include "files/in/ui/uImportarFolha.h"
#include "files/out/ui/uSolicitacaoIS.h"
#include "files/out/ui/uSolicitacaoSaldo.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// "Sim" to every question; the texts shown are kept.
class TRoteiro : public IInterfaceUsuario {
public:
    // Every message text shown, in order. Tests clear it before the step they check.
    QStringList textos;
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int botoes, int, int) override {
        textos.append(texto);
        // Answers yes when the button mask includes the Sim bit, otherwise Ok. A Sim/Não question
        // therefore gets mrYes, and a plain notice gets mrOk.
        return (botoes & (1 << bSim)) ? mrYes : mrOk;
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};

// The argument is pasted after FROM, so it can carry a WHERE clause, as in "SVADBG13_ARQUIVO WHERE
// NU_ARQUIVO = 7".
int Contar(const QString& onde) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + onde);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Reads the sample payroll file from the source tree and returns an empty string if it cannot be
// opened. Otherwise it writes the earliest prorata date at position 292 of the first line, saves
// the lines in the test folder and returns that path.
QString Exemplo(TAmbienteTeste& amb) {
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(ds->Fields(0).AsDate()));
    amb.GravarArquivo("TOLV.RE", linhas);
    return amb.Caminho("TOLV.RE");
}

// A balance file of one account per bond (matched PIS, 100 reais each).
QStringList ArquivoSaldo() {
    using namespace FolhaTeste;
    // Each record is 160 zero characters with its record type in the first position.
    auto linha = [](QChar t) {
        QString l(160, u'0');
        l[0] = t;
        return l;
    };
    QStringList r;
    QString h = linha(u'0');
    Por(h, 2, "302VADR1");
    auto resp = DBUtils()->AbrirConsulta("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')");
    resp->First();
    // The header carries the inscription of the first company in state R or A, left-padded with
    // zeros to 14 digits.
    Por(h, 10, resp->Fields(0).AsString().rightJustified(14, u'0'));
    Por(h, 24, Txt("NOVRA", 30));
    Por(h, 54, "01122026");
    Por(h, 62, "1" + QString(29, u'0'));
    Por(h, 92, QString(35, u' '));
    r << h;
    // Ordering by inscription, then PIS, keeps each company's bonds together, which the grouping
    // below needs.
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, T.NO_EMPREGADO FROM "
        "SVADBG04_VINCULO_EMPREGATICIO V JOIN SVADBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS "
        "ORDER BY V.NU_INSCRICAO, V.NU_PIS");
    // anterior starts at -1 so that the first row always opens a company. nEmp counts the accounts
    // of the open company, contas and empresas the file's totals.
    qint64 anterior = -1;
    int contas = 0, empresas = 0, nEmp = 0;
    // Closes a company with a type-8 record holding its account count and its total at 10000 per
    // account. For example, 3 accounts give 0000003 and 30000.
    auto fechar = [&] {
        QString t = linha(u'8');
        Por(t, 16, Num(nEmp, 7));
        Por(t, 23, Num(nEmp * 10000LL, 16));
        r << t;
    };
    int n = 0;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const qint64 insc = ds->Fields(0).AsInt64();
        // On a new inscription the previous company is closed first (there is none for the first
        // row), and then a type-1 record opens the next one.
        if (insc != anterior) {
            if (anterior >= 0) fechar();
            QString e = linha(u'1');
            Por(e, 16, Txt("EMPRESA", 40));
            Por(e, 56, "01112026");
            Por(e, 64, "01112026");
            Por(e, 72, "1" + Num(insc, 14));
            r << e;
            anterior = insc;
            ++empresas;
            nEmp = 0;
        }
        QString c = linha(u'2');
        // n only grows, so account numbers are unique across the whole file: 50000000001,
        // 50000000002, and so on.
        Por(c, 16, Num(50000000000LL + ++n, 11));
        Por(c, 27, Txt(ds->Fields(4).AsString().trimmed(), 40));
        Por(c, 67, Data(ds->Fields(3).AsDate()));
        Por(c, 75, Num(10000, 13));
        // The category sits in two digits at position 88. The second test overwrites it to get one
        // account refused.
        Por(c, 88, Num(ds->Fields(2).AsInteger(), 2));
        Por(c, 90, "1" + Num(insc, 14) + Num(ds->Fields(1).AsInt64(), 11) + "0100202410");
        r << c;
        ++nEmp;
        ++contas;
    }
    // This call always runs, so it closes the last company. With no bonds at all it still writes
    // one type-8 record with a zero count.
    fechar();
    QString f = linha(u'9');
    // The type-9 record totals companies and accounts, with the sum again at 10000 per account.
    Por(f, 2, Num(empresas, 7) + Num(contas, 7) + Num(empresas, 7) + Num(contas * 10000LL, 16));
    r << f;
    // The 1-based sequence numbers go in six digits at position 155, only after every record
    // exists, so header and trailers are numbered too.
    for (int i = 0; i < r.size(); ++i) Por(r[i], 155, Num(i + 1, 6));
    return r;
}

} // namespace

class TesteUiSaldo : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. An empty envelope path means the balance request offered after an
    // import is not written.
    void init() {
        DefinirInterfaceUsuario(&FRoteiro);
        // The balance request offered after an import is cancelled unless a test asks otherwise.
        DefinirEscolhaEnvelope([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    }
    // Undoes init and also drops any balance-file chooser a test set, so the next test starts from
    // the defaults.
    void cleanup() {
        DefinirInterfaceUsuario(nullptr);
        DefinirEscolhaEnvelope([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
        DefinirEscolhaArquivoSaldo({});
    }

    void simAposAImportacaoSelaASolicitacaoECargaGuardaOsSaldos() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        // The sealing library from the runtime folder is copied into the test folder before the
        // import that produces the sealed request.
        QFile::copy(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"), amb.Caminho("libtvlselo.so"));
        const QString arquivo = Exemplo(amb);
        QString filtro, pasta, nome;
        // Records the filter, folder and name proposed by the import's request, and accepts them
        // as they are.
        DefinirEscolhaEnvelope([&](QWidget*, const QString& f, const QString& p, const QString& n) {
            filtro = f;
            pasta = p;
            nome = n;
            return QDir(p).filePath(n);
        });
        QVERIFY(ImportarFolhaComProgresso(nullptr, arquivo));
        QCOMPARE(filtro, QString::fromUtf8("Arquivo de Solicitação de Saldo Rescisório|*.QYX"));
        QVERIFY(pasta.endsWith("Arquivos/Solicitacao de Saldo"));
        QCOMPARE(nome, QString("SolicitacaoIS.QYX"));
        QVERIFY2(QFile::exists(QDir(pasta).filePath(nome)), qPrintable(FRoteiro.textos.join("\n")));
        // One file record of number 7 stands for the request that was produced.
        QCOMPARE(Contar("SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 7"), 1);
        QVERIFY(FRoteiro.textos.filter(QString::fromUtf8("não está disponível")).isEmpty());

        // The operator's answer, loaded behind the progress window.
        amb.GravarArquivo("SALDO.TXT", ArquivoSaldo());
        // Replaces the balance-file dialog with the saved answer file.
        DefinirEscolhaArquivoSaldo([&](QWidget*) { return amb.Caminho("SALDO.TXT"); });
        FRoteiro.textos.clear();
        QVERIFY2(CarregarSaldo(nullptr), qPrintable(FRoteiro.textos.join("\n")));
        const int vinculos = Contar("SVADBG04_VINCULO_EMPREGATICIO");
        // The answer file holds one account per bond, so all of them are stored.
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), vinculos);
        QVERIFY(!FRoteiro.textos.filter(QString::fromUtf8("Processamento do arquivo de saldo rescisório concluído")).isEmpty());
        QVERIFY2(!FRoteiro.textos.filter(QString("Contas gravadas: %1. Contas recusadas: 0.").arg(vinculos)).isEmpty(),
                 qPrintable(FRoteiro.textos.join("\n")));

        // One account whose category is not in the table: the others load,
        // and the message tells both counts.
        QStringList umaFora = ArquivoSaldo();
        int conta = 0;
        while (umaFora[conta].at(0) != u'2') ++conta;
        FolhaTeste::Por(umaFora[conta], 88, "09");
        amb.GravarArquivo("UMA.TXT", umaFora);
        DefinirEscolhaArquivoSaldo([&](QWidget*) { return amb.Caminho("UMA.TXT"); });
        FRoteiro.textos.clear();
        QVERIFY2(CarregarSaldo(nullptr), qPrintable(FRoteiro.textos.join("\n")));
        QVERIFY2(!FRoteiro.textos.filter(QString("Contas gravadas: %1. Contas recusadas: 1.").arg(vinculos - 1)).isEmpty(),
                 qPrintable(FRoteiro.textos.join("\n")));
    }

    // The request window: companies chosen, the workers of one company
    // chosen on its page, the others taking all their workers.
    void janelaDeSolicitacaoEscolheEmpresasETrabalhadores() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        QVERIFY(ImportarFolhaComProgresso(nullptr, Exemplo(amb)));
        QFile::copy(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"), amb.Caminho("libtvlselo.so"));
        DefinirEscolhaEnvelope([&](QWidget*, const QString&, const QString&, const QString& n) {
            return amb.Caminho(n);
        });
        TfrmSolicitacaoIS f(nullptr);
        QCOMPARE(f.windowTitle(), QString::fromUtf8("Solicitação de Arquivo de Saldo Rescisório"));
        QCOMPARE(f.btnSelTodasEmpresas->toolTip(), QString::fromUtf8("Seleciona todas as empresas"));
        // The sample payroll yields three companies to choose from.
        QCOMPARE(f.lstEmpDisponiveis->rowCount(), 3);
        FRoteiro.textos.clear();
        // Nothing chosen.
        QVERIFY(!f.Solicitar());
        f.pgcSolicitacao->setCurrentIndex(1);
        QCOMPARE(f.pgcSolicitacao->currentIndex(), 0);
        QCOMPARE(FRoteiro.textos.filter("SS0116").size(), 2);
        // All companies, all highlighted: the worker page wants one.
        f.btnSelTodasEmpresas->click();
        QCOMPARE(f.lstEmpSelecionadas->rowCount(), 3);
        QCOMPARE(f.lstEmpDisponiveis->rowCount(), 0);
        // With every company selected but no row highlighted, the workers page is refused with
        // SS0403.
        f.pgcSolicitacao->setCurrentIndex(1);
        QCOMPARE(f.pgcSolicitacao->currentIndex(), 0);
        QVERIFY(!FRoteiro.textos.filter("SS0403").isEmpty());
        // The first company's page: its two workers, none chosen yet.
        f.lstEmpSelecionadas->selectRow(0);
        const QString primeira = f.lstEmpSelecionadas->item(0, 1)->text();
        f.pgcSolicitacao->setCurrentIndex(1);
        QCOMPARE(f.pgcSolicitacao->currentIndex(), 1);
        QCOMPARE(f.lblRazao->text(), primeira);
        QCOMPARE(f.lstTrabDisponiveis->rowCount(), 2);
        QCOMPARE(f.lstTrabSelecionados->rowCount(), 0);
        // The highlighted company has no worker chosen yet, so requesting fails with SS0228.
        QVERIFY(!f.Solicitar());
        QVERIFY(!FRoteiro.textos.filter("SS0228").isEmpty());
        // The second worker chosen; the choice survives a return to the page.
        f.lstTrabDisponiveis->selectRow(1);
        // The grid shows the PIS formatted, so only its digits are kept for comparison.
        const QString pis = TUtilitarios::SomenteDigitos(f.lstTrabDisponiveis->item(1, 0)->text());
        f.btnSelTrabalhador->click();
        QCOMPARE(f.lstTrabSelecionados->rowCount(), 1);
        // Leaving and coming back to the same company keeps its chosen worker.
        f.pgcSolicitacao->setCurrentIndex(0);
        f.lstEmpSelecionadas->selectRow(0);
        f.pgcSolicitacao->setCurrentIndex(1);
        QCOMPARE(f.lstTrabSelecionados->rowCount(), 1);
        QCOMPARE(TUtilitarios::SomenteDigitos(f.lstTrabSelecionados->item(0, 0)->text()), pis);
        // The second company goes back to the available list.
        f.pgcSolicitacao->setCurrentIndex(0);
        f.lstEmpSelecionadas->selectRow(1);
        f.btnDesfazEmpresa->click();
        QCOMPARE(f.lstEmpSelecionadas->rowCount(), 2);
        QCOMPARE(f.lstEmpDisponiveis->rowCount(), 1);
        FRoteiro.textos.clear();
        QVERIFY2(f.Solicitar(), qPrintable(FRoteiro.textos.join("\n")));
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(QFile::exists(amb.Caminho("SolicitacaoIS.QYX")));
        // One worker of the first company and the three of the third.
        QCOMPARE(Contar("SVADBG16_ENVIO_EMPREGADO"), 4);
        QCOMPARE(Contar("SVADBG16_ENVIO_EMPREGADO WHERE NU_PIS_ENVIO = " + pis), 1);
        QCOMPARE(Contar("SVADBG15_ENVIO_EMPRESA"), 2);
    }

    void confirmacaoGuardaSoOsSelecionados() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        QVERIFY(ImportarFolhaComProgresso(nullptr, Exemplo(amb)));
        // With no file record and every bond marked as in movement, the load stops at
        // confirmation. It returns 0253 with pending rows and stores no account yet.
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG13_ARQUIVO");
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1");
        amb.GravarArquivo("SALDO.TXT", ArquivoSaldo());
        TArqCargaSaldo a;
        a.DefinirNomeArquivo(amb.Caminho("SALDO.TXT"));
        QVERIFY(a.Importar());
        QCOMPARE(a.CodigoMensagem(), QString("0253"));
        QVERIFY(a.Pendentes().size() >= 2);
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), 0);
        TfrmConfAtualSaldoRescisorio f(nullptr, a.Pendentes());
        FRoteiro.textos.clear();
        // Saving with no row checked fails with 0230.
        QVERIFY(!f.Salvar());
        QVERIFY(!FRoteiro.textos.filter("0230").isEmpty());
        // Checking one row stores exactly one account and sets that bond's movement state back to
        // 0.
        f.Grade()->item(1, 0)->setCheckState(Qt::Checked);
        QVERIFY(f.Salvar());
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), 1);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0"), 1);
        f.SelecionarTodas()->setChecked(true);
        QCOMPARE(f.Grade()->item(0, 0)->checkState(), Qt::Checked);
    }

    void consultaMostraEExcluiContas() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        QVERIFY(ImportarFolhaComProgresso(nullptr, Exemplo(amb)));
        amb.GravarArquivo("SALDO.TXT", ArquivoSaldo());
        TArqCargaSaldo a;
        a.DefinirNomeArquivo(amb.Caminho("SALDO.TXT"));
        QVERIFY(a.Importar());
        const int contas = Contar("SVADBG10_CONTA_EMPREGADO_VADR");
        TfrmConsultaSaldoCarregadoIS f(nullptr);
        // The company grid lists the companies in state E or A.
        QCOMPARE(f.grdEmpresa->rowCount(), Contar("SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', 'A')"));
        QVERIFY(f.AbrirEmpresa(0));
        const int naEmpresa = f.grdTrabalhador->rowCount();
        QVERIFY(naEmpresa >= 2);
        // Column 2 holds the company total at 100 per account, so 2 workers show
        // FormatarValor(200.0).
        QCOMPARE(f.grdEmpresa->item(0, 2)->text(), TUtilitarios::FormatarValor(100.0 * naEmpresa));
        // One worker's account: its bond's balance goes back to "N".
        f.pgcSaldo->setCurrentIndex(1);
        f.grdTrabalhador->selectRow(0);
        // The raw PIS is kept in the UserRole of column 0.
        const QString pis = f.grdTrabalhador->item(0, 0)->data(Qt::UserRole).toString();
        // Deleting on the workers page removes that one account, marks the worker's rescission
        // balance origin as N, and drops the row from the grid.
        QVERIFY(f.Excluir());
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), contas - 1);
        QCOMPARE(Contar("SVADBG06_INFORMACAO_RESCISAO WHERE IC_ORIGEM_SALDO_RESCISORIO = 'N' AND NU_PIS = " + pis), 1);
        QCOMPARE(f.grdTrabalhador->rowCount(), naEmpresa - 1);
        // The whole company.
        f.pgcSaldo->setCurrentIndex(0);
        f.grdEmpresa->selectRow(0);
        // Deleting on the company page removes the company's remaining naEmpresa - 1 accounts, so
        // the total drop is naEmpresa.
        QVERIFY(f.Excluir());
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), contas - naEmpresa);
        QVERIFY(!FRoteiro.textos.filter(QString::fromUtf8("Exclusão efetuada com sucesso")).isEmpty());
    }

    // "&Localizar" of the consultation: a company by inscription or name, a
    // PIS of one company opening the worker page, a PIS of several companies
    // through "Seleção de Conta Saldo", a PIS on the worker page.
    void localizarNaConsulta() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        QVERIFY(ImportarFolhaComProgresso(nullptr, Exemplo(amb)));
        amb.GravarArquivo("SALDO.TXT", ArquivoSaldo());
        TArqCargaSaldo a;
        a.DefinirNomeArquivo(amb.Caminho("SALDO.TXT"));
        QVERIFY(a.Importar());
        // Returns the smallest PIS with an account in the company, left-padded with zeros to 11
        // digits.
        auto pisDe = [](const QString& insc) {
            auto ds = DBUtils()->AbrirConsulta("SELECT MIN(NU_PIS) FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE NU_INSCRICAO = " + insc);
            ds->First();
            return QString::number(ds->Fields(0).AsInt64()).rightJustified(11, u'0');
        };
        TfrmConsultaSaldoCarregadoIS f(nullptr);
        QCOMPARE(f.grdEmpresa->rowCount(), 3);
        // Sorting by column 4, the inscription, fixes which company sits on each row.
        f.grdEmpresa->sortItems(4);
        const QString insc0 = f.grdEmpresa->item(0, 4)->text(), insc1 = f.grdEmpresa->item(1, 4)->text(),
                      insc2 = f.grdEmpresa->item(2, 4)->text();
        // The first company's first worker gets an account in the second company too.
        const QString repetido = pisDe(insc0);
        // Copies one account of the first company into the second, with the same PIS, so that PIS
        // belongs to two companies.
        DBUtils()->ExecutarSQL(
            "INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, "
            "VR_SALDO_RESCISORIO) SELECT 1, " + insc1 + ", NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, "
            "'99999999999', 0, 1, 50 FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE NU_INSCRICAO = " + insc0 +
            " AND NU_PIS = " + repetido);
        // The grid is reloaded and sorted again to show the new account with the same row order.
        f.CarregarEmpresas();
        f.grdEmpresa->sortItems(4);
        FRoteiro.textos.clear();
        // Search text is a kind, a hyphen and a value. Four letters from the third company's name
        // find its row.
        QVERIFY(f.LocalizarTexto("RAZAO-" + f.grdEmpresa->item(2, 1)->text().mid(2, 4).toUpper()));
        QCOMPARE(f.grdEmpresa->currentRow(), 2);
        QVERIFY(f.LocalizarTexto("INSCRICAO-" + insc1));
        QCOMPARE(f.grdEmpresa->currentRow(), 1);
        // Each miss shows 0092 and leaves the company page in front, so the two misses give two
        // messages.
        QVERIFY(!f.LocalizarTexto("RAZAO-NENHUMA EMPRESA ASSIM"));
        QVERIFY(!f.LocalizarTexto("PIS/PASEP-12345678919"));
        QCOMPARE(FRoteiro.textos.filter("0092").size(), 2);
        QCOMPARE(f.pgcSaldo->currentIndex(), 0);
        // A PIS of one company: its worker page, on the PIS.
        const QString unico = pisDe(insc2);
        // A PIS held by one company opens the workers page on that worker. Column 7 shows the
        // company's inscription.
        QVERIFY(f.LocalizarTexto("PIS/PASEP-" + unico));
        QCOMPARE(f.pgcSaldo->currentIndex(), 1);
        QCOMPARE(f.grdTrabalhador->item(f.grdTrabalhador->currentRow(), 7)->text(), insc2);
        QCOMPARE(f.grdTrabalhador->item(f.grdTrabalhador->currentRow(), 0)->data(Qt::UserRole).toString(), unico);
        // A PIS of two companies: the second one chosen in the selection window.
        f.pgcSaldo->setCurrentIndex(0);
        QStringList vistas;
        int linhasSelecao = 0;
        // The list passed last collects the names of the windows the hook saw, so the test can
        // check that only the selection window opened.
        QuandoAbrir("frmSelecaoConsultaSaldo", [&](QWidget* w) {
            auto* sel = static_cast<TfrmSelecaoConsultaSaldo*>(w);
            linhasSelecao = sel->grdEmpresa->rowCount();
            // Of the two companies listed, row 1 is chosen, and the test expects the second
            // company's account to be opened.
            sel->grdEmpresa->selectRow(1);
            sel->btnSelecionar->click();
        }, &vistas);
        QVERIFY(f.LocalizarTexto("PIS/PASEP-" + repetido));
        QCOMPARE(vistas, QStringList{"frmSelecaoConsultaSaldo"});
        QCOMPARE(linhasSelecao, 2);
        QCOMPARE(f.pgcSaldo->currentIndex(), 1);
        QCOMPARE(f.grdTrabalhador->item(f.grdTrabalhador->currentRow(), 7)->text(), insc1);
        // The worker page asks for a PIS only.
        bool nomeOculto = false;
        // On the workers page the search dialog hides the name box and takes the PIS in its
        // inscription box.
        QuandoAbrir("frmLocalizaTrabalhador", [&](QWidget* w) {
            auto* d = static_cast<TfrmLocalizaTrabalhador*>(w);
            nomeOculto = d->edtNome->isHidden();
            d->edtInscricao->setText(repetido);
            d->btnLocalizar->click();
        });
        f.grdTrabalhador->clearSelection();
        QVERIFY(f.Localizar());
        QVERIFY(nomeOculto);
        QCOMPARE(f.grdTrabalhador->item(f.grdTrabalhador->currentRow(), 0)->data(Qt::UserRole).toString(), repetido);
        // The company page through its filter dialog (inscription, name and PIS boxes).
        f.pgcSaldo->setCurrentIndex(0);
        bool pisVisivel = false;
        // On the company page the dialog shows the PIS box as well. The inscription alone finds
        // the first company.
        QuandoAbrir("frmLocalizaEmpresa", [&](QWidget* w) {
            auto* d = static_cast<TfrmLocalizaEmpresa*>(w);
            pisVisivel = !d->edtPIS->isHidden();
            d->edtInscricao->setText(insc0);
            d->btnLocalizar->click();
        });
        f.btnLocalizar->click();
        QVERIFY(pisVisivel);
        QCOMPARE(f.grdEmpresa->item(f.grdEmpresa->currentRow(), 4)->text(), insc0);
    }

    // The inscription box takes the mask of the chosen type; a full box, a
    // complete date and each full code box move the focus on.
    void reenvioUsaMascaras() {
        TAmbienteTeste amb;
        TfrmReenvioArqProcessado f(nullptr);
        f.show();
        QApplication::setActiveWindow(&f);
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // The inscription box has no mask until a type is chosen.
        QVERIFY(f.edtInscricao->inputMask().isEmpty());
        f.cbxTipo->setCurrentIndex(0);
        QCOMPARE(f.edtInscricao->Tipo(), TCaixaMascara::tmCNPJ);
        QVERIFY(f.edtInscricao->hasFocus());
        // Fourteen digits fill the CNPJ mask, and the full box passes the focus to the date.
        QTest::keyClicks(f.edtInscricao, "11222333000181");
        QCOMPARE(f.edtInscricao->text(), QString("11.222.333/0001-81"));
        QVERIFY(f.edtData->hasFocus());
        // Another type clears what was typed under the first mask.
        f.cbxTipo->setCurrentIndex(1);
        QCOMPARE(f.edtInscricao->Tipo(), TCaixaMascara::tmCEI);
        QCOMPARE(f.edtInscricao->Digitos(), QString());
        // The CEI mask keeps only 12 of the 14 digits typed.
        QTest::keyClicks(f.edtInscricao, "12345678901234");
        QCOMPARE(f.edtInscricao->Digitos(), QString("123456789012"));
        // Letters do not enter the code boxes; a full box moves on.
        f.edtCodigo[0]->setFocus();
        // The letter is refused, 11 digits fill the box, and the focus moves to the next box.
        QTest::keyClicks(f.edtCodigo[0], "12a345678901");
        QCOMPARE(f.edtCodigo[0]->text(), QString("12345678901"));
        QVERIFY(f.edtCodigo[1]->hasFocus());
        // A blank date is no payment date (SP0063), and the focus goes to it.
        f.cbxTipo->setCurrentIndex(0);
        f.edtInscricao->setText(FolhaTeste::Cnpj(12345678000LL));
        FRoteiro.textos.clear();
        // A blank payment date fails with 0063 and puts the focus on the date box.
        QVERIFY(!f.IncluirGuia());
        QVERIFY2(!FRoteiro.textos.filter("0063").isEmpty(), qPrintable(FRoteiro.textos.join("\n")));
        QVERIFY(f.edtData->hasFocus());
    }

    void reenvioConfereEGeraOEnvelope() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        QVERIFY(ImportarFolhaComProgresso(nullptr, Exemplo(amb)));
        QFile::copy(QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"), amb.Caminho("libtvlselo.so"));
        DefinirEscolhaEnvelope([&](QWidget*, const QString&, const QString&, const QString& n) {
            return amb.Caminho(n);
        });
        TfrmReenvioArqProcessado f(nullptr);
        FRoteiro.textos.clear();
        // With no guide listed, generating fails with 0088. With empty fields, including a guide
        // fails with 0240.
        QVERIFY(!f.GerarReenvio());
        QVERIFY(!FRoteiro.textos.filter("0088").isEmpty());
        QVERIFY(!f.IncluirGuia());
        QVERIFY(!FRoteiro.textos.filter("0240").isEmpty());
        f.cbxTipo->setCurrentIndex(0);
        f.edtInscricao->setText(FolhaTeste::Cnpj(12345678000LL));
        f.edtData->DefinirData(QDateParaData(QDate(2024, 4, 10)));
        const QString linha = TUtilitarios::LinhaDigitavel("85800000001234567890123456789012345678901234");
        // Even boxes take 11 digits and odd boxes the single digit after them, in blocks of 12.
        // For example, i = 0 takes mid(0, 11), i = 1 takes mid(11, 1), i = 2 takes mid(12, 11),
        // and i = 7 takes mid(47, 1).
        for (int i = 0; i < 8; ++i) f.edtCodigo[i]->setText(linha.mid(i / 2 * 12 + (i % 2) * 11, i % 2 ? 1 : 11));
        QVERIFY2(f.IncluirGuia(), qPrintable(FRoteiro.textos.join("\n")));
        QCOMPARE(f.stgReenvio->rowCount(), 1);
        QCOMPARE(f.stgReenvio->item(0, 2)->text(), linha);
        // Generating writes GuiaTOLV.QYX, empties the grid, and records a file of number 6.
        QVERIFY(f.GerarReenvio());
        QVERIFY(QFile::exists(amb.Caminho("GuiaTOLV.QYX")));
        QCOMPARE(f.stgReenvio->rowCount(), 0);
        QCOMPARE(Contar("SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 6"), 1);
    }

private:
    // One scripted user serves every test in this class. init installs it and cleanup removes it,
    // but its texts list is only emptied where a test clears it.
    TRoteiro FRoteiro;
};

QTEST_MAIN(TesteUiSaldo)
#include "test_ui_saldo.moc"
