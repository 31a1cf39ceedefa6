// Payroll import: stages, storing, re-import, cancel, examples and bad input.
#include "calc/unDatasProcesso.h"
#include "common/FolhaTeste.h"
#include "common/TolvTeste.h"
#include "files/in/unTArqFolha.h"
#include "store/unTUtilitarios.h"

#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <atomic>
#include <thread>

using namespace FolhaTeste;

namespace {

// One row of the file's inconsistency table: the line number, the record code, the message number
// and the field content, with both texts trimmed.
struct TInc {
    int linha;
    QString registro;
    int mensagem;
    QString conteudo;
};

// Reads every inconsistency stored for file number 1 in the order they were recorded, so tests can
// check by position which message came first and on which line.
QList<TInc> Inconsistencias() {
    QList<TInc> r;
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT NU_LINHA_ERRO, CO_REGISTRO, NU_MENSAGEM, DE_CONTEUDO_CAMPO FROM SVADBG18_INCONSISTENCIA_ARQUIVO "
        "WHERE NU_ARQUIVO = 1 ORDER BY NU_INCONSISTENCIA");
    // Trimming strips the padding of the stored columns, so comparisons with QString("77") or with
    // an empty QString match.
    for (ds->First(); !ds->Eof(); ds->Next())
        r.append({ds->Fields(0).AsInteger(), ds->Fields(1).AsString().trimmed(), ds->Fields(2).AsInteger(),
                  ds->Fields(3).AsString().trimmed()});
    return r;
}

// An empty list means the import recorded nothing, which is what QCOMPARE(Mensagens(),
// QList<int>{}) checks; value(0) on it gives 0, so failure texts print 0 when no message exists.
QList<int> Mensagens() {
    QList<int> r;
    for (const TInc& i : Inconsistencias()) r << i.mensagem;
    return r;
}

// The argument is the table name with an optional WHERE, for example "SVADBG02_EMPRESA WHERE
// IC_ESTADO_EMPRESA = 'E'". COUNT(*) returns one row even on an empty table, so no Eof check is
// needed.
int Contar(const QString& sqlWhere) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + sqlWhere);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Gives the trimmed first column of the first row, or an empty QString when the query returns no
// row, so two queries on empty tables compare equal.
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

// The registry as a text: every row of the tables an import writes.
QString Registro() {
    // Each table adds its name, a colon and its rows, with fields joined by '|'. Comparing the
    // text taken before and after an import shows whether that import left any row behind.
    QString r;
    for (const char* t : {"SVADBG01_ABERTURA_RECOLHIMENTO", "SVADBG02_EMPRESA", "SVADBG03_EMPREGADO",
                          "SVADBG04_VINCULO_EMPREGATICIO", "SVADBG06_INFORMACAO_RESCISAO",
                          "SVADBG07_COMPLEMENTO_SALDO", "SVADBG30_REPOSICAO_VAGA"}) {
        auto ds = DBUtils()->AbrirConsulta(QStringLiteral("SELECT * FROM ") + t);
        QStringList linhas;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList c;
            for (int i = 0; i < ds->FieldCount(); ++i) c << ds->Fields(i).AsString();
            linhas << c.join('|');
        }
        // Sorting removes any dependence on the order the database returns rows, so only a real
        // change in content alters the text.
        linhas.sort();
        r += QString::fromLatin1(t) + ":" + linhas.join('\n') + "\n";
    }
    return r;
}

// Returns -1 when there is no row, so a missing row is not taken for a stored zero.
double Numero(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? -1 : ds->Fields(0).AsFloat();
}

// The earliest collection date of the loaded index table. The tests pass it as the payment date of
// the files they build, so the header's date falls inside the accepted window.
QDate Pagamento() {
    auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

// Writes the lines under the given name in the test environment and returns the full path for the
// import.
QString Gravar(TAmbienteTeste& amb, const QStringList& linhas, const QString& nome = "TOLV.RE") {
    amb.GravarArquivo(nome, linhas);
    return amb.Caminho(nome);
}

// A new TArqFolha for each call means no object state carries from one import to the next. p may
// be null, and the result is Importar's return value.
bool Importar(const QString& caminho, IProgressoTarefa* p = nullptr, TArqFolha* saida = nullptr) {
    TArqFolha a;
    a.DefinirNomeArquivo(caminho);
    const bool ok = a.Importar(p);
    if (saida) {
        Q_UNUSED(saida);
    }
    return ok;
}

// The example file with its payment date moved into the window of the
// loaded index edition (the examples carry a fixed date).
QStringList Exemplo(const QString& relativo, const QDate& pagamento) {
    // If the example cannot be opened the list comes back empty, and callers catch this with their
    // size checks.
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/" + relativo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    // Only a header record (starting with "00") whose 8-character field at offset 291 is not all
    // zeros gets the date rewritten. The pairs mid(291, 8)/Por(…, 292) and mid(32, 11)/Por(…, 33)
    // in this code show that Por counts columns from 1.
    if (!linhas.isEmpty() && linhas.first().startsWith("00") && linhas.first().mid(291, 8) != "00000000")
        Por(linhas.first(), 292, Data(pagamento));
    return linhas;
}

// Presses "Cancelar" as the progress window does (the flag, then the rollback
// of the open transaction from the interface thread) at one step of the run,
// just after the job looked at the flag: the job meets the rolled-back
// transaction in the middle of a line.
class TProgressoCancelaEm : public TProgressoSimples {
public:
    // FPasso is the progress position at which the press happens.
    explicit TProgressoCancelaEm(int passo) : FPasso(passo) {}
    // The base class advances first, so Posicao() already holds the new step. The rollback runs on
    // its own thread and is joined, and only then is the flag set, so the transaction is gone
    // before any read of Cancelado can report the cancel.
    void Avancar(bool crescer = false) override {
        TProgressoSimples::Avancar(crescer);
        if (Posicao() != FPasso) return;
        std::thread([] {
            if (DBUtils()->EmTransacao()) DBUtils()->Rollback();
        }).join();
        FPressionado = true;
    }
    // fetch_add returns 0 on the first call after the press, so that one call returns false and
    // every later call returns true.
    bool Cancelado() const override {
        if (!FPressionado) return false;
        // The job's read just before the press still saw no cancel.
        return FLeituras.fetch_add(1) > 0;
    }

private:
    int FPasso;
    std::atomic<bool> FPressionado{false};
    mutable std::atomic<int> FLeituras{0};
};

} // namespace

// Every test builds its own TAmbienteTeste and, when it imports, loads the index edition with
// CarregarDataEdital before building files. Those files use the payment date from Pagamento().
class TesteFolha : public QObject {
    Q_OBJECT
private slots:
    // Left empty because each slot prepares its own environment.
    void init() { }

    // The counts match Arquivo's first two numbers, 3 and 4: twelve bonds and twelve termination
    // rows.
    void importaArquivoValido() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        const QStringList linhas = Arquivo(Pagamento(), 3, 4);
        TProgressoSimples p;
        // On failure the message shows the first recorded message number, or 0.
        QVERIFY2(Importar(Gravar(amb, linhas), &p), qPrintable(QString::number(Mensagens().value(0))));
        QVERIFY(Inconsistencias().isEmpty());
        QCOMPARE(Contar("SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'E'"), 3);
        QCOMPARE(Contar("SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R'"), 1);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO"), 12);
        QCOMPARE(Contar("SVADBG06_INFORMACAO_RESCISAO"), 12);
        QCOMPARE(Contar("SVADBG07_COMPLEMENTO_SALDO"), 3 * 2 * 2);
        QCOMPARE(Contar("SVADBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_CMPLO_SALDO > 0"), 6);
        // The stored payment date must equal Pagamento(), because that value was passed to
        // Arquivo.
        QCOMPARE(Valor("SELECT DT_PAGAMENTO FROM SVADBG01_ABERTURA_RECOLHIMENTO"),
                 Valor("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA"));
        // Index 2 is the first worker line, after the header and the company. mid(32, 11) reads
        // its PIS, the same field Por writes at column 33.
        QCOMPARE(Valor("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = " + linhas.at(2).mid(32, 11)),
                 QString("TRABALHADOR MODELO A"));
        // Every line counted five times; every new tree item grows the bar.
        QCOMPARE(p.Posicao(), 5 * linhas.size());
        // Besides the 5 steps per line, 1 + 3 + 12 = 16 new tree items each add one step to the
        // maximum.
        QCOMPARE(p.Maximo(), 5 * linhas.size() + 1 + 3 + 12);
        QVERIFY(p.PassoConcluido(1) && p.PassoConcluido(2) && p.PassoConcluido(3) && p.PassoConcluido(4));
    }

    // Importing the same file a second time must update rows, not add them: the counts stay at two
    // companies of three workers.
    void reimportacaoAtualiza() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        QStringList linhas = Arquivo(Pagamento(), 2, 3);
        QVERIFY(Importar(Gravar(amb, linhas)));
        // Setting every bond to state 2 lets the check on state 0 prove that the re-import reset
        // the movement state.
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2");
        // The 70-character name field at column 54 of the first worker changes, so the update
        // becomes visible in SVADBG03_EMPREGADO.
        Por(linhas[2], 54, Txt("NOME ALTERADO DA SILVA", 70));
        TProgressoSimples p;
        QVERIFY(Importar(Gravar(amb, linhas), &p));
        // The maximum is exactly 5 steps per line here, because every tree item already exists.
        QCOMPARE(p.Maximo(), 5 * linhas.size()); // no new tree item
        QCOMPARE(Contar("SVADBG02_EMPRESA"), 3);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO"), 6);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0"), 6);
        QCOMPARE(Contar("SVADBG07_COMPLEMENTO_SALDO"), 2 * 1 * 2);
        QCOMPARE(Valor("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = " + linhas.at(2).mid(32, 11)),
                 QString("NOME ALTERADO DA SILVA"));
    }

    // The checks that look into the registry (held in memory for the run)
    // refuse what is stored: another bond of the PIS admitted before the
    // worker's birth (0443), a stored complement after the termination (0441).
    void chavesDoCadastro_data() {
        // Each row copies the first stored bond (FIRST 1 by NU_PIS) with one field changed, and
        // gives the single message the second import must record. In the complement row the
        // competence is one month after DT_MOVIMENTACAO_VINCULO.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("mensagem");
        QTest::newRow("admissão antes do nascimento")
            << "INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
               "DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO) SELECT FIRST 1 NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
               "NU_CATEGORIA, '1980-01-02', 0 FROM SVADBG04_VINCULO_EMPREGATICIO ORDER BY NU_PIS"
            << 443;
        QTest::newRow("complemento depois da rescisão")
            << "INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
               "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_DEPOSITO) SELECT FIRST 1 "
               "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, 1, "
               "EXTRACT(YEAR FROM DATEADD(1 MONTH TO DT_MOVIMENTACAO_VINCULO)), "
               "EXTRACT(MONTH FROM DATEADD(1 MONTH TO DT_MOVIMENTACAO_VINCULO)), 10 "
               "FROM SVADBG04_VINCULO_EMPREGATICIO ORDER BY NU_PIS"
            << 441;
    }
    // The order matters: a clean import fills the registry, the row is inserted, and then the same
    // file must be refused because of what is now stored.
    void chavesDoCadastro() {
        QFETCH(QString, sql);
        QFETCH(int, mensagem);
        TAmbienteTeste amb;
        CarregarDataEdital();
        const QStringList linhas = Arquivo(Pagamento(), 2, 3, false);
        QVERIFY2(Importar(Gravar(amb, linhas)), qPrintable(QString::number(Mensagens().value(0))));
        // The insert must report 1, so a bond existed to be copied.
        QCOMPARE(DBUtils()->ExecutarSQL(sql), 1);
        QVERIFY(!Importar(Gravar(amb, linhas)));
        QCOMPARE(Mensagens(), QList<int>{mensagem});
    }

    void estruturaRegistraSoEstrutura() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        QStringList linhas = Arquivo(Pagamento(), 1, 3, false);
        Por(linhas[3], 33, "ABCDEFGHIJK"); // a key error that the key stage would find
        linhas.insert(4, QString("77") + QString(357, ' ') + "*");
        QVERIFY(!Importar(Gravar(amb, linhas)));
        const QList<TInc> inc = Inconsistencias();
        QCOMPARE(inc.size(), 1);
        QCOMPARE(inc.at(0).mensagem, 113);
        QCOMPARE(inc.at(0).linha, 5);
        QCOMPARE(inc.at(0).conteudo, QString("77"));
        QCOMPARE(inc.at(0).registro, QString());
        QCOMPARE(Contar("SVADBG02_EMPRESA"), 0);
    }

    void estrutura_data() {
        // linha 0 marks a fault reported for the whole file, not for one line.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QList<int>>("esperadas");
        QTest::addColumn<int>("linha");
        QTest::newRow("tres linhas") << "tres" << QList<int>{385} << 0;
        QTest::newRow("40 logo apos o cabecalho") << "40" << QList<int>{385} << 0;
        QTest::newRow("linha vazia no meio") << "vazia" << QList<int>{113} << 4;
        QTest::newRow("segundo cabecalho") << "cab2" << QList<int>{135} << 4;
        QTest::newRow("empresa sem trabalhador") << "emp" << QList<int>{135} << 6;
    }
    void estrutura() {
        QFETCH(QString, caso);
        QFETCH(QList<int>, esperadas);
        QFETCH(int, linha);
        TAmbienteTeste amb;
        CarregarDataEdital();
        // The base file is header, company, two workers and the totalizer, at indexes 0 to 4.
        QStringList l = Arquivo(Pagamento(), 1, 2, false);
        // "tres" keeps only the header, the company and the totalizer.
        if (caso == "tres") l = QStringList{l.at(0), l.at(1), l.last()};
        // "40" copies the first worker (index 2) to index 1, right after the header.
        if (caso == "40") l.insert(1, l.at(2));
        if (caso == "vazia") l.insert(3, QString());
        if (caso == "cab2") l.insert(3, l.at(0));
        if (caso == "emp") l.insert(4, Empresa(Cnpj(900000001), "OUTRA EMPRESA LTDA"));
        QVERIFY(!Importar(Gravar(amb, l)));
        QCOMPARE(Mensagens(), esperadas);
        QCOMPARE(Inconsistencias().at(0).linha, linha);
    }

    void linhasFinaisSemMarcaIgnoradas() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        QStringList l = Arquivo(Pagamento(), 1, 1, false);
        // Trailing empty lines and a line of three spaces must not count as records.
        l << QString() << "   " << QString();
        QVERIFY(Importar(Gravar(amb, l)));
    }

    // The header's type at column 54 and the worker's sex at column 136 both become invalid. Both
    // faults are recorded in line order, each with its two-character record code, and nothing is
    // stored.
    void cabecalhoETrabalhadorRegistrados() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        QStringList l = Arquivo(Pagamento(), 1, 2, false);
        Por(l[0], 54, "1");  // remittance type
        Por(l[3], 136, "3"); // sex
        QVERIFY(!Importar(Gravar(amb, l)));
        const QList<TInc> inc = Inconsistencias();
        QCOMPARE(inc.size(), 2);
        QCOMPARE(inc.at(0).mensagem, 131);
        QCOMPARE(inc.at(0).linha, 1);
        QCOMPARE(inc.at(0).registro, QString("00"));
        QCOMPARE(inc.at(1).mensagem, 122);
        QCOMPARE(inc.at(1).linha, 4);
        QCOMPARE(inc.at(1).registro, QString("40"));
        QCOMPARE(Contar("SVADBG02_EMPRESA"), 0);
    }

    // The percentage is in hundredths: 2550 is stored as 25.5.
    void reposicaoEPensaoPercentual() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        const QString cnpj = Cnpj(300000001);
        TTrabalhadorTeste t;
        t.pis = Pis(1300000000);
        t.reposicao = "S";
        t.pensao = "P";
        t.percentual = 2550;
        QStringList l{Cabecalho(Cnpj(111222333), Pagamento()), Empresa(cnpj, "EMPRESA PENSAO LTDA"),
                      Trabalhador(cnpj, t), Totalizador()};
        QVERIFY2(Importar(Gravar(amb, l)), qPrintable(QString::number(Mensagens().value(0))));
        // The mark is stored and cleared before the import's commit: no step
        // after it is needed, and nothing can stop in between.
        QCOMPARE(Valor("SELECT IC_REPOSICAO_VAGAS FROM SVADBG04_VINCULO_EMPREGATICIO"), QString("N"));
        QCOMPARE(Numero("SELECT VR_PENSAO_ALMNA FROM SVADBG06_INFORMACAO_RESCISAO"), 25.5);
        QCOMPARE(Valor("SELECT IC_TIPO_PNSO_ALMNA FROM SVADBG06_INFORMACAO_RESCISAO"), QString("P"));
    }

    // The adjustment after the storing is part of the import's transaction: when
    // it fails, nothing of the file stays, and no bond keeps the refilling mark.
    void ajusteNaTransacaoDaImportacao() {
        // The exception and trigger make the update of the mark from 'S' to 'N' fail. That is the
        // adjustment step, so the whole import must fail with message 250.
        TAmbienteTeste amb;
        CarregarDataEdital();
        DBUtils()->ExecutarSQL("CREATE EXCEPTION E_AJUSTE_TESTE 'falha forçada no ajuste'");
        DBUtils()->ExecutarSQL(
            "CREATE TRIGGER TG_AJUSTE_TESTE FOR SVADBG04_VINCULO_EMPREGATICIO BEFORE UPDATE AS BEGIN "
            "IF (OLD.IC_REPOSICAO_VAGAS = 'S' AND NEW.IC_REPOSICAO_VAGAS = 'N') THEN EXCEPTION E_AJUSTE_TESTE; END");
        const QString antes = Registro();
        const QString cnpj = Cnpj(300000001);
        TTrabalhadorTeste t;
        t.pis = Pis(1300000000);
        t.reposicao = "S";
        const QStringList l{Cabecalho(Cnpj(111222333), Pagamento()), Empresa(cnpj, "EMPRESA REPOSICAO LTDA"),
                            Trabalhador(cnpj, t), Totalizador()};
        QVERIFY(!Importar(Gravar(amb, l)));
        QCOMPARE(Mensagens(), QList<int>{250});
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'S'"), 0);
        // The registry text is unchanged and no transaction stays open, so the failure rolled back
        // everything the file had stored.
        QCOMPARE(Registro(), antes);
        QVERIFY(!DBUtils()->EmTransacao());
    }

    // The payment window comes from the earliest collection date of the
    // edition, whatever order the rows are stored in.
    void janelaComLinhasEmOrdemInversa() {
        // The test reads every index row newest-first and rewrites the table in that order inside
        // one transaction, so a read without ORDER BY meets the latest date first.
        TAmbienteTeste amb;
        struct Linha {
            QString edital, recolhimento, a2, a1, a0;
        };
        QList<Linha> linhas;
        auto ds = DBUtils()->AbrirConsulta("SELECT DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, IN_ATRASO_2_MESES, "
                                           "IN_ATRASO_1_MES, IN_ATRASO_MES FROM SVADBT18_INDICE_PRORATA "
                                           "ORDER BY DT_RECOLHIMENTO_PRORATA DESC");
        // Seventeen significant digits let the values survive the text round trip; NULL columns
        // are reinserted as NULL.
        auto numero = [](const TCampo& c) { return c.IsNull() ? QString("NULL") : QString::number(c.AsFloat(), 'g', 17); };
        for (ds->First(); !ds->Eof(); ds->Next())
            linhas.append({ds->Fields(0).AsDate().toString("yyyy-MM-dd"), ds->Fields(1).AsDate().toString("yyyy-MM-dd"),
                           numero(ds->Fields(2)), numero(ds->Fields(3)), numero(ds->Fields(4))});
        // At least ten rows are needed so the earliest and latest dates can fall in different
        // months.
        QVERIFY(linhas.size() >= 10);
        DBUtils()->IniciarTransacao();
        DBUtils()->ExecutarSQL("DELETE FROM SVADBT18_INDICE_PRORATA");
        for (const Linha& x : linhas)
            DBUtils()->ExecutarSQL(QString("INSERT INTO SVADBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, "
                                           "DT_RECOLHIMENTO_PRORATA, IN_ATRASO_2_MESES, IN_ATRASO_1_MES, "
                                           "IN_ATRASO_MES) VALUES ('%1', '%2', %3, %4, %5)")
                                       .arg(x.edital, x.recolhimento, x.a2, x.a1, x.a0));
        DBUtils()->Commit();
        const QDate primeiro = Pagamento();
        // The list was read in descending order, so its first row holds the latest date.
        const QDate ultimo = QDate::fromString(linhas.first().recolhimento, "yyyy-MM-dd");
        // The table now hands out the latest date first.
        QCOMPARE(Valor("SELECT DT_RECOLHIMENTO_PRORATA FROM SVADBT18_INDICE_PRORATA"),
                 Valor("SELECT MAX(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA"));
        // Different months mean that taking the wrong row would give a different window and fail
        // the checks below.
        QVERIFY(ultimo.month() != primeiro.month());

        // Reloaded after the rewrite, so the window is computed from the reordered table.
        CarregarDataEdital();
        // The window runs from day 10 of the earliest date's month to the day before day 10 of the
        // next month.
        const QDate inicio(primeiro.year(), primeiro.month(), 10);
        const QDate fim = inicio.addMonths(1).addDays(-1);
        QCOMPARE(Utilitarios()->TextoJanelaPagamento(true),
                 inicio.toString("dd/MM/yyyy") + QString::fromUtf8(" à ") + fim.toString("dd/MM/yyyy"));
        // Both ends are inside the window; one day beyond either end is outside.
        QVERIFY(Utilitarios()->DataNaJanelaPagamento(QDateParaData(inicio)));
        QVERIFY(Utilitarios()->DataNaJanelaPagamento(QDateParaData(fim)));
        QVERIFY(!Utilitarios()->DataNaJanelaPagamento(QDateParaData(fim.addDays(1))));
        QVERIFY(!Utilitarios()->DataNaJanelaPagamento(QDateParaData(inicio.addDays(-1))));
        // A payroll paid on the first date of the window is accepted.
        QVERIFY2(Importar(Gravar(amb, Arquivo(primeiro, 1, 2))), qPrintable(QString::number(Mensagens().value(0))));
        QVERIFY(Inconsistencias().isEmpty());
    }

    void pensao_data() {
        // percentual is in hundredths (3000 is 30%, 10100 is 101%). esperada 0 means the import
        // must succeed.
        QTest::addColumn<QString>("indicador");
        QTest::addColumn<int>("percentual");
        QTest::addColumn<double>("valor");
        QTest::addColumn<int>("esperada"); // 0: passes
        QTest::newRow("P 30% sem valor") << "P" << 3000 << 0.0 << 0;
        QTest::newRow("V com percentual") << "V" << 3000 << 100.0 << 335;
        QTest::newRow("P com valor") << "P" << 3000 << 100.0 << 334;
        QTest::newRow("N com percentual") << "N" << 1000 << 0.0 << 335;
        QTest::newRow("V valor") << "V" << 0 << 450.0 << 0;
        QTest::newRow("P acima de 100") << "P" << 10100 << 0.0 << 378;
        QTest::newRow("P sem percentual") << "P" << 0 << 0.0 << 183;
    }
    void pensao() {
        QFETCH(QString, indicador);
        QFETCH(int, percentual);
        QFETCH(double, valor);
        QFETCH(int, esperada);
        TAmbienteTeste amb;
        CarregarDataEdital();
        const QString cnpj = Cnpj(300000001);
        TTrabalhadorTeste t;
        t.pis = Pis(1300000000);
        t.pensao = indicador;
        t.percentual = percentual;
        t.valorPensao = valor;
        const QStringList l{Cabecalho(Cnpj(111222333), Pagamento()), Empresa(cnpj, "EMPRESA PENSAO LTDA"),
                            Trabalhador(cnpj, t), Totalizador()};
        const bool ok = Importar(Gravar(amb, l));
        QCOMPARE(ok, esperada == 0);
        // Messages are checked only for the rows that must fail.
        if (esperada) QCOMPARE(Mensagens(), QList<int>{esperada});
    }

    void complementos_data() {
        // An empty list means the import must succeed.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QList<int>>("esperadas");
        QTest::newRow("43 e 44 com a mesma competencia") << "4344" << QList<int>{};
        QTest::newRow("dois 43 com a mesma competencia") << "4343" << QList<int>{292};
        QTest::newRow("lacuna entre pares") << "lacuna" << QList<int>{361};
        QTest::newRow("nenhum par") << "vazio" << QList<int>{360};
        QTest::newRow("de outro trabalhador") << "outro" << QList<int>{349};
    }
    void complementos() {
        QFETCH(QString, caso);
        QFETCH(QList<int>, esperadas);
        TAmbienteTeste amb;
        CarregarDataEdital();
        const QString cnpj = Cnpj(300000001);
        TTrabalhadorTeste t;
        t.pis = Pis(1300000000);
        // The worker line is kept so each Complemento record can be built from it.
        const QString lt = Trabalhador(cnpj, t);
        QStringList l{Cabecalho(Cnpj(111222333), Pagamento()), Empresa(cnpj, "EMPRESA COMPLEMENTO LTDA"), lt};
        if (caso == "4344") l << Complemento(43, lt, {{201903, 2000}}) << Complemento(44, lt, {{201903, 2000}});
        if (caso == "4343") l << Complemento(43, lt, {{201903, 2000}}) << Complemento(43, lt, {{201903, 2000}});
        if (caso == "lacuna") {
            QString c = Complemento(43, lt, {{201903, 2000}});
            // The second pair at column 96 (54 + 42) skips one month after the first competence,
            // leaving a gap.
            Por(c, 54 + 42, "201905" + Valor(2500));
            l << c;
        }
        if (caso == "vazio") l << Complemento(43, lt, {});
        if (caso == "outro") {
            QString c = Complemento(43, lt, {{201903, 2000}});
            // Putting another PIS at column 33 ties the complement to a worker who is not in the
            // file.
            Por(c, 33, Pis(1300000003));
            l << c;
        }
        l << Totalizador();
        const bool ok = Importar(Gravar(amb, l));
        QCOMPARE(Mensagens(), esperadas);
        QCOMPARE(ok, esperadas.isEmpty());
        // The "4344" case stores its two records as two rows.
        if (ok) QCOMPARE(Contar("SVADBG07_COMPLEMENTO_SALDO"), 2);
    }

    // The test starts by building a registry with data of its own, so the cancelled run must leave
    // that earlier data exactly as it was.
    void cancelarDuranteGravacao() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        // A registry with data of its own first.
        QStringList pequeno = Arquivo(Pagamento(), 2, 2);
        QVERIFY(Importar(Gravar(amb, pequeno)));
        const QString antes = Registro();

        QStringList linhas = Arquivo(Pagamento(), 6, 10);
        Por(linhas[2], 54, Txt("OUTRO NOME DO TRABALHADOR", 70)); // an update of existing data
        const QString caminho = Gravar(amb, linhas, "GRANDE.RE");
        const int n = linhas.size();
        TProgressoSimples p;
        QSemaphore chegou, liberado;
        // Storing fills steps 4n to 5n, so 4 * n + n / 2 is its midpoint. There the job signals
        // chegou and waits on liberado, keeping it inside its open transaction while the main
        // thread cancels and rolls back.
        p.FAoAvancar = [&](int pos, int) {
            if (pos == 4 * n + n / 2) {  // halfway through storing
                chegou.release();
                liberado.acquire();
            }
        };
        bool ok = true;
        std::thread trabalho([&] { ok = Importar(caminho, &p); });
        // The two-minute limit fails the test instead of hanging it if the job never reaches that
        // step.
        QVERIFY(chegou.tryAcquire(1, 120000));
        QVERIFY(DBUtils()->EmTransacao());
        p.Cancelar();
        DBUtils()->Rollback(); // from another thread, as the cancel button does
        liberado.release();
        trabalho.join();
        QVERIFY(!ok);
        QVERIFY(!DBUtils()->EmTransacao());
        QCOMPARE(Registro(), antes);
        // A cancel must not be recorded as 250, the message the failed adjustment produced in the
        // trigger test.
        QVERIFY(!Mensagens().contains(250));
        // The session is usable again on this thread and on others.
        QVERIFY(Importar(Gravar(amb, pequeno)));
    }

    // A cancel in any stage ends the run as a cancel: no inconsistency (a
    // check that meets the rolled-back transaction does not record it as a
    // database failure), nothing stored, the session free again.
    void cancelarEmCadaEtapa_data() {
        // linha -1 means the press comes after the last line of storing.
        QTest::addColumn<int>("etapa");   // 1 structure, 2 keys, 3 content, 4 storing
        QTest::addColumn<int>("linha");   // lines of the stage done before the press
        QTest::newRow("estrutura") << 1 << 3;
        QTest::newRow("chaves") << 2 << 2;
        QTest::newRow("conteudo, antes da empresa") << 3 << 1;
        QTest::newRow("conteudo, antes do trabalhador") << 3 << 2;
        QTest::newRow("conteudo, antes do complemento") << 3 << 3;
        QTest::newRow("gravacao") << 4 << 2;
        QTest::newRow("gravacao, depois da ultima linha") << 4 << -1;
    }
    void cancelarEmCadaEtapa() {
        QFETCH(int, etapa);
        QFETCH(int, linha);
        TAmbienteTeste amb;
        CarregarDataEdital();
        const QString antes = Registro();
        const QStringList linhas = Arquivo(Pagamento(), 2, 3);
        const int n = linhas.size();
        // Steps: structure 2 per line, keys, content and storing 1 per line.
        const int base = etapa == 1 ? 0 : etapa == 2 ? 2 * n : etapa == 3 ? 3 * n : 4 * n;
        TProgressoCancelaEm p(base + (linha < 0 ? n : linha));
        TArqFolha a;
        a.DefinirNomeArquivo(Gravar(amb, linhas));
        QVERIFY(!a.Importar(&p));
        // The import must report that it was cancelled and the stage it was in, record no message,
        // leave no transaction open and leave the registry unchanged.
        QVERIFY(a.FoiCancelado());
        QCOMPARE(a.EtapaFinal(), etapa);
        QCOMPARE(Mensagens(), QList<int>{});
        QVERIFY(!DBUtils()->EmTransacao());
        QCOMPARE(Registro(), antes);
        // The same file imports afterwards on the same session.
        QVERIFY(Importar(Gravar(amb, linhas)));
    }

    // The job's runner reports a rolled-back transaction as a cancel.
    void tarefaCanceladaPeloRollback() {
        // The press is at 3n + 2, the second line of the content stage, and the job is run through
        // TTarefaFolha and ExecutarTarefa.
        TAmbienteTeste amb;
        CarregarDataEdital();
        const QStringList linhas = Arquivo(Pagamento(), 2, 3);
        TProgressoCancelaEm p(3 * linhas.size() + 2);
        TTarefaFolha tarefa(Gravar(amb, linhas));
        const TResultadoTarefa r = ExecutarTarefa(tarefa, p);
        QVERIFY(!r.Sucesso);
        QVERIFY(r.Cancelado);
        QCOMPARE(Mensagens(), QList<int>{});
    }

    // The clean example must import. The example with errors must then be refused with at least
    // the five listed messages, and must leave the registry as the clean import left it.
    void exemplos() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        const QStringList limpo = Exemplo("TOLV.RE", Pagamento());
        QVERIFY(limpo.size() > 5);
        QVERIFY2(Importar(Gravar(amb, limpo)), qPrintable(QString::number(Mensagens().value(0))));
        QVERIFY(Contar("SVADBG04_VINCULO_EMPREGATICIO") >= 6);
        QVERIFY(Contar("SVADBG07_COMPLEMENTO_SALDO") > 0);
        // The clean example must leave exactly one company in state 'A'.
        QCOMPARE(Contar("SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'A'"), 1);
        const QString antes = Registro();
        const QStringList erros = Exemplo("com-erros/TOLV.RE", Pagamento());
        QVERIFY(!Importar(Gravar(amb, erros, "ERROS.RE")));
        const QList<int> m = Mensagens();
        QVERIFY(m.size() >= 5);
        for (int esperado : {131, 93, 122, 335, 292}) QVERIFY2(m.contains(esperado), qPrintable(QString::number(esperado)));
        QCOMPARE(Registro(), antes);
    }

    void entradasRuins_data() {
        // primeira 0 means only that some message must be recorded.
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<int>("primeira");
        const QDate d(2026, 12, 10);
        const QStringList boas = Arquivo(d, 1, 2, false);
        // Joins the lines with CRLF, ends with CRLF, and encodes through TArquivo::CodificarTexto,
        // so only the changed content differs from a good file.
        auto bytes = [](const QStringList& l) { return TArquivo::CodificarTexto(l.join("\r\n") + "\r\n"); };
        QTest::newRow("vazio") << QByteArray() << 385;
        QByteArray binario;
        for (int i = 0; i < 5000; ++i) binario.append(static_cast<char>((i * 131 + 7) % 256));
        QTest::newRow("binario") << binario << 385;
        QStringList enorme = boas;
        // A 2,000,001-character line goes in as the third record.
        enorme.insert(2, QString(2000000, 'X') + "*");
        // A line far beyond the record's length refuses the file at once, unread.
        QTest::newRow("linha enorme") << bytes(enorme) << 151;
        QStringList enorme2 = boas;
        enorme2[2] = enorme2.at(2) + QString(1000000, 'X');
        QTest::newRow("linha longa no meio") << bytes(enorme2) << 151;
        QStringList curtas = boas;
        // The second worker is cut to 100 characters.
        curtas[3] = curtas[3].left(100);
        QTest::newRow("linha curta") << bytes(curtas) << 0;
        QStringList ordem = boas;
        // The two workers trade places.
        ordem.swapItemsAt(2, 3);
        QTest::newRow("ordem dos trabalhadores") << bytes(ordem) << 232;
        QStringList letras = boas;
        Por(letras[2], 147, "4X");
        QTest::newRow("numero com letra") << bytes(letras) << 11;
        QStringList data = boas;
        Por(data[2], 139, "31022001");
        QTest::newRow("data impossivel") << bytes(data) << 55;
        QStringList codigo = boas;
        Por(codigo[2], 163, "Z9");
        QTest::newRow("codigo desconhecido") << bytes(codigo) << 338;
        QStringList utf8 = boas;
        Por(utf8[2], 54, "JOSÉ");
        // UTF-8 bytes with an accented letter in the name and no trailing CRLF.
        QTest::newRow("outra codificacao (UTF-8)") << utf8.join("\r\n").toUtf8() << 0;
        QStringList utf16 = boas;
        QByteArray b16;
        // Low byte then high byte for each character gives little-endian UTF-16 with no byte-order
        // mark.
        for (QChar c : utf16.join("\r\n")) {
            b16.append(static_cast<char>(c.unicode() & 0xFF));
            b16.append(static_cast<char>(c.unicode() >> 8));
        }
        QTest::newRow("outra codificacao (UTF-16)") << b16 << 0;
        // Ten thousand bare line feeds must produce the same message as an empty file.
        QTest::newRow("so quebras de linha") << QByteArray(10000, '\n') << 385;
    }
    void entradasRuins() {
        QFETCH(QByteArray, conteudo);
        QFETCH(int, primeira);
        TAmbienteTeste amb;
        CarregarDataEdital();
        // The bytes are written straight to the file, without Gravar, so binary and foreign
        // encodings reach the import as they are.
        const QString caminho = amb.Caminho("TOLV.RE");
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        QVERIFY(!Importar(caminho));
        const QList<int> m = Mensagens();
        QVERIFY(!m.isEmpty());
        if (primeira) QVERIFY2(m.contains(primeira), qPrintable(QString::number(m.first())));
        // Neither companies nor employees may be stored after any of these inputs.
        QCOMPARE(Contar("SVADBG02_EMPRESA"), 0);
        QCOMPARE(Contar("SVADBG03_EMPREGADO"), 0);
    }

    void arquivoInexistente() {
        TAmbienteTeste amb;
        TArqFolha a;
        a.DefinirNomeArquivo(amb.Caminho("nao/existe/TOLV.RE"));
        QVERIFY(!a.Importar());
        QCOMPARE(a.CodigoMensagem(), QString("0151"));
        const QList<TInc> inc = Inconsistencias();
        QCOMPARE(inc.size(), 1);
        QCOMPARE(inc.at(0).linha, 0);
    }

    // These static helpers are called without a file. Valor15 reads 15 digits with two implied
    // decimals (12345 gives 123.45), TipoRegistro gives -1 for a non-numeric code, and DataDoCampo
    // maps zeros or blanks to DataVazia and an impossible day to DataInvalida.
    void regrasPuras() {
        QCOMPARE(TArqFolha::Valor15("000000000012345"), 123.45);
        QCOMPARE(TArqFolha::Valor15("999999999999999"), 9999999999999.99);
        QCOMPARE(TArqFolha::TipoRegistro("4X"), -1);
        QCOMPARE(TArqFolha::TipoRegistro("43"), 43);
        QCOMPARE(TArqFolha::DataDoCampo("00000000"), DataVazia);
        QCOMPARE(TArqFolha::DataDoCampo("        "), DataVazia);
        QCOMPARE(TArqFolha::DataDoCampo("31022020"), DataInvalida);
        bool formato = true;
        // A letter in the field clears the format flag passed as the second argument.
        TArqFolha::DataDoCampo("1A022020", &formato);
        QVERIFY(!formato);
    }
};

// Creates a non-GUI application and runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TesteFolha)
#include "test_folha.moc"
