// Worker: field checks, storage of worker and bond with loans, replacement row
// and termination data, deletion cascades and the balance updates.
#include "common/RegistroTeste.h"
#include "common/TolvTeste.h"

#include <QtTest>
#include <memory>

using namespace registro_teste;

// Each test slot gets a fresh TAmbienteTeste through amb: init builds it before any work and
// cleanup destroys it afterwards. QtTest calls init and cleanup around every data row of the
// data-driven slots too, so no row sees what another wrote.
class TesteTrabalhador : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    // The environment must exist before InserirEmpresasPadrao runs, because the companies it adds
    // are what the bonds below hang on. excluirCascata expects three rows in SVADBG02_EMPRESA to
    // outlive the deletion of a whole company's workers.
    void init() {
        amb = std::make_unique<TAmbienteTeste>();
        InserirEmpresasPadrao();
    }
    void cleanup() { amb.reset(); }

    // The rows built with Pis probe the two ends of the accepted prefix range: 1000000001 and
    // 2999999999 must pass, while 1000000000 and 3000000000 must fail. The literal rows cover
    // eleven-character values that must be refused whatever their range: two listed ones, a wrong
    // last digit, all digits equal, one character short, and a letter.
    void pis_data() {
        QTest::addColumn<QString>("pis");
        QTest::addColumn<bool>("ok");
        QTest::newRow("valido") << Pis("1204567890") << true;
        QTest::newRow("limite inferior") << Pis("1000000001") << true;
        QTest::newRow("limite superior") << Pis("2999999999") << true;
        QTest::newRow("abaixo do limite") << Pis("1000000000") << false;
        QTest::newRow("acima do limite") << Pis("3000000000") << false;
        QTest::newRow("lista proibida") << "12345678900" << false;
        QTest::newRow("lista proibida 2") << "19999999991" << false;
        // The last character of Pis("1204567890") is read as a digit d and (d + 1) % 10 is
        // appended to the ten-digit base, so 9 wraps to 0. The row expects the resulting value to
        // be refused.
        QTest::newRow("digito errado") << QString("1234567890") + QString::number((Pis("1204567890").right(1).toInt() + 1) % 10)
                                       << false;
        QTest::newRow("todos iguais") << "11111111111" << false;
        QTest::newRow("curto") << "1234567890" << false;
        QTest::newRow("letra") << "1234567890A" << false;
    }
    // The boolean result and the message code must agree. Success leaves CodigoMensagem empty, and
    // every refusal in pis_data, whatever its kind, yields the same code 0109.
    void pis() {
        QFETCH(QString, pis);
        QFETCH(bool, ok);
        TTrabalhador t;
        t.PIS = pis;
        QCOMPARE(t.ValidarPIS(), ok);
        QCOMPARE(t.CodigoMensagem(), ok ? QString() : QString("0109"));
    }

    // The rows mark the edges of the rule. Two equal letters in a row pass but three fail, and the
    // comparison ignores case ("MARIaAa" fails). One space between words passes but two fail. A
    // leading blank, a digit, an accented letter or an apostrophe each fail.
    void nome_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("ok");
        QTest::newRow("simples") << "MARIA DA SILVA" << true;
        QTest::newRow("uma palavra") << "MARIA" << true;
        QTest::newRow("minusculas") << "maria souza" << true;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("comeca com branco") << " MARIA" << false;
        QTest::newRow("digito") << "MARIA 2" << false;
        QTest::newRow("tres iguais") << "MARIAAA" << false;
        QTest::newRow("tres iguais caixa") << "MARIaAa" << false;
        QTest::newRow("dois iguais") << "MARIAA" << true;
        QTest::newRow("brancos duplos") << "MARIA  SILVA" << false;
        QTest::newRow("acento") << "JOSÉ" << false;
        QTest::newRow("apostrofo") << "D'AVILA" << false;
    }
    // Every refused name reports 0093, and an accepted one leaves the message code empty.
    void nome() {
        QFETCH(QString, nome);
        QFETCH(bool, ok);
        TTrabalhador t;
        t.Nome = nome;
        QCOMPARE(t.ValidarNome(), ok);
        QCOMPARE(t.CodigoMensagem(), ok ? QString() : QString("0093"));
    }

    // The outcome depends on both the category and the obligatory flag. An empty card with the
    // flag false gives 0098, while category 5 accepts an empty card even with the flag true.
    // Category 5 with a card gives 0100, malformed cards give 0099, and leading zeros ("0000012")
    // are accepted.
    void ctps_data() {
        QTest::addColumn<int>("categoria");
        QTest::addColumn<QString>("ctps");
        QTest::addColumn<bool>("obrigatorio");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("valida") << 1 << "1234567" << true << "";
        QTest::newRow("vazia") << 1 << "" << false << "0098";
        QTest::newRow("vazia cat 5") << 5 << "" << true << "";
        QTest::newRow("um digito") << 1 << "5" << false << "0099";
        QTest::newRow("iguais") << 1 << "2222222" << false << "0099";
        QTest::newRow("letras") << 1 << "12A4" << false << "0099";
        QTest::newRow("cat 5 com carteira") << 5 << "1234567" << false << "0100";
        QTest::newRow("zero obrigatorio") << 1 << "0000012" << true << "";
    }
    // The category is set on Vinculo() before validating, because the rows show ValidarCTPS giving
    // different answers for categories 1 and 5. The result must be true exactly when the expected
    // code is empty.
    void ctps() {
        QFETCH(int, categoria);
        QFETCH(QString, ctps);
        QFETCH(bool, obrigatorio);
        QFETCH(QString, codigo);
        TTrabalhador t;
        t.Vinculo()->Categoria = categoria;
        t.CTPS = ctps;
        QCOMPARE(t.ValidarCTPS(obrigatorio), codigo.isEmpty());
        QCOMPARE(t.CodigoMensagem(), codigo);
    }

    // Unlike the card number, an all-zero series is treated like an empty one (0118) even when
    // obligatory. For category 5 an empty series passes, but any series is refused with 0120.
    void serie_data() {
        QTest::addColumn<int>("categoria");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<bool>("obrigatorio");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("valida") << 1 << "12345" << true << "";
        QTest::newRow("vazia") << 1 << "" << false << "0118";
        QTest::newRow("zero obrigatorio") << 1 << "00000" << true << "0118";
        QTest::newRow("iguais") << 1 << "11111" << false << "0119";
        QTest::newRow("letras") << 1 << "1A" << false << "0119";
        QTest::newRow("cat 5 vazia") << 5 << "" << true << "";
        QTest::newRow("cat 5 com serie") << 5 << "12345" << true << "0120";
    }
    // Same pattern as ctps: the category goes on the bond first, and success is expected exactly
    // when no code is given.
    void serie() {
        QFETCH(int, categoria);
        QFETCH(QString, serie);
        QFETCH(bool, obrigatorio);
        QFETCH(QString, codigo);
        TTrabalhador t;
        t.Vinculo()->Categoria = categoria;
        t.SerieCTPS = serie;
        QCOMPARE(t.ValidarSerieCTPS(obrigatorio), codigo.isEmpty());
        QCOMPARE(t.CodigoMensagem(), codigo);
    }

    // valor carries each field's input in its own form. For celular it is "DDD,number", split on
    // the comma. For nascimento it is an ISO date, an empty string or the word "invalida". Edges
    // worth keeping: "0,0" counts as no phone at all; 1900-01-01 and earlier give 0053 while
    // 1900-01-02 passes; an empty CPF and one of all equal digits pass, but all zeros fails.
    void outrosCampos_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("celular ok") << "celular" << "61,987654321" << "";
        QTest::newRow("celular vazio") << "celular" << "0,0" << "";
        QTest::newRow("celular curto") << "celular" << "61,9876543" << "0502";
        QTest::newRow("ddd curto") << "celular" << "6,98765432" << "0502";
        QTest::newRow("sexo zero") << "sexo" << "0" << "0121";
        QTest::newRow("sexo tres") << "sexo" << "3" << "0122";
        QTest::newRow("sexo ok") << "sexo" << "1" << "";
        QTest::newRow("nascimento vazio") << "nascimento" << "" << "0329";
        QTest::newRow("nascimento invalido") << "nascimento" << "invalida" << "0055";
        QTest::newRow("nascimento 01/01/1900") << "nascimento" << "1900-01-01" << "0053";
        QTest::newRow("nascimento 31/12/1899") << "nascimento" << "1899-12-31" << "0053";
        QTest::newRow("nascimento 02/01/1900") << "nascimento" << "1900-01-02" << "";
        QTest::newRow("cpf vazio") << "cpf" << "" << "";
        QTest::newRow("cpf valido") << "cpf" << Cpf("123456789") << "";
        QTest::newRow("cpf zero") << "cpf" << "00000000000" << "0038";
        QTest::newRow("cpf digito") << "cpf" << "12345678900" << "0038";
        QTest::newRow("cpf iguais passa") << "cpf" << "11111111111" << "";
        QTest::newRow("grau vazio") << "grau" << "" << "0071";
        QTest::newRow("grau inexistente") << "grau" << "99" << "0072";
        QTest::newRow("grau ok") << "grau" << "7" << "";
    }
    // The dispatch on campo has a catch-all: any name other than celular, sexo, nascimento or cpf
    // is tested as GrauInstrucao. A new field added to outrosCampos_data therefore needs its own
    // branch here.
    void outrosCampos() {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, codigo);
        TTrabalhador t;
        bool ok = false;
        if (campo == "celular") {
            t.DDDCelular = valor.section(',', 0, 0).toInt();
            t.Celular = valor.section(',', 1, 1).toInt();
            ok = t.ValidarCelular();
        } else if (campo == "sexo") {
            t.Sexo = valor.toInt();
            ok = t.ValidarSexo();
        } else if (campo == "nascimento") {
            // Empty and "invalida" map to DataVazia and DataInvalida instead of going through
            // QDate::fromString. Both inputs would parse to the same invalid QDate, and the rows
            // must tell 0329 apart from 0055.
            t.Nascimento = valor.isEmpty() ? DataVazia
                           : valor == "invalida" ? DataInvalida
                                                 : QDateParaData(QDate::fromString(valor, "yyyy-MM-dd"));
            ok = t.ValidarNascimento();
        } else if (campo == "cpf") {
            t.CPF = valor;
            ok = t.ValidarCPF();
        } else {
            t.GrauInstrucao = valor;
            ok = t.ValidarGrauInstrucao();
        }
        QCOMPARE(ok, codigo.isEmpty());
        QCOMPARE(t.CodigoMensagem(), codigo);
    }

    // Incluir stores "JOÃO D'ÁVILA" even though nome_data shows ValidarNome refusing accents and
    // apostrophes. Several values read back below are never set in this test (Movimentacao I1,
    // EstadoMovimento 0, DataAviso, RemuneracaoAnterior 3000). They come from PreencherValido or
    // from what Incluir stores by default.
    void incluirECarregar() {
        const QString pis = Pis("1204567890");
        TTrabalhador t;
        PreencherValido(t, pis);
        t.Nome = "JOÃO D'ÁVILA";
        t.CPF = Cpf("123456789");
        t.DDDCelular = 61;
        t.Celular = 987654321;
        TVinculo* v = t.Vinculo();
        v->Banco = "1";
        v->Agencia = "1234";
        v->Conta = "12.345";
        v->Consignado = "S";
        // The first inner list is a header and is not stored; only the two rows after it are, as
        // RecordCount of 2 confirms below. Dates given as dd/MM/yyyy come back as dates
        // ("10/02/2019" reads as D(2019, 2, 10)). The apostrophe in "CT'01" exercises quoting on
        // both write and read.
        v->Consignados = {{"Inst", "Contrato", "Data"}, {"00001", "CT'01", "10/02/2019"}, {"00003", "CT02", "11/03/2019"}};
        v->ReposicaoVagas = "S";
        v->VagaPNE = "S";
        v->AppNovra = "N";
        v->CBOReposicao = "010110";
        v->DDDRecrutador = 11;
        v->TelefoneRecrutador = 912345678;
        v->EmailReposicao = "rh@empresa.com.br";
        v->Rescisao()->Dissidio = 12.34;
        v->Rescisao()->DataDissidio = D(2020, 6, 1);
        v->Rescisao()->TipoPensao = "P";
        v->Rescisao()->Pensao = 30;
        QVERIFY(t.Incluir());

        // A second insertion of the same bond is refused.
        TTrabalhador dup;
        PreencherValido(dup, pis);
        QVERIFY(!dup.Incluir());
        // 0208 is the code expected when a bond with the same key as a stored one is inserted.
        QCOMPARE(dup.CodigoMensagem(), QString("0208"));

        TTrabalhador l;
        // The argument order here is inscription type, inscription, admission, category, PIS.
        // AtualizarSaldoRescisorio in saldoRescisorio takes the same values in a different order.
        QVERIFY(l.CarregarVinculo(1, CNPJ_EMPRESA, D(2010, 3, 1), 1, pis.toLongLong()));
        QCOMPARE(l.PIS, pis);
        QCOMPARE(l.Nome, QString("JOÃO D'ÁVILA"));
        QCOMPARE(l.CPF, Cpf("123456789"));
        QCOMPARE(l.CTPS, QString("1234567"));
        QCOMPARE(l.Celular, 987654321);
        TVinculo* lv = l.Vinculo();
        QCOMPARE(lv->Movimentacao, QString("I1"));
        // Banco was set as "1" and reads back as "001", padded to three digits.
        QCOMPARE(lv->Banco, QString("001"));
        QCOMPARE(lv->Conta, QString("12.345"));
        QCOMPARE(lv->Consignado, QString("S"));
        QCOMPARE(lv->EstadoMovimento, 0);
        QCOMPARE(lv->VagaPNE, QString("S"));
        QCOMPARE(lv->TelefoneRecrutador, 912345678);
        QCOMPARE(lv->EmailReposicao, QString("rh@empresa.com.br"));
        QCOMPARE(lv->DataAviso, D(2020, 4, 10));
        QCOMPARE(lv->Rescisao()->Dissidio, 12.34);
        QCOMPARE(lv->Rescisao()->TipoPensao, QString("P"));
        QCOMPARE(lv->Rescisao()->RemuneracaoAnterior, 3000.0);
        QCOMPARE(lv->Rescisao()->DataDissidio, D(2020, 6, 1));

        auto ds = TTrabalhador::ListarConsignados(1, CNPJ_EMPRESA, D(2010, 3, 1), 1, pis.toLongLong());
        QCOMPARE(ds->RecordCount(), 2);
        ds->First();
        QCOMPARE(ds->FieldByName("NU_CONTRATO").AsString(), QString("CT'01"));
        QCOMPARE(ds->FieldByName("DT_NU_CONTRATO").AsDateTime(), D(2019, 2, 10));

        // Alterar writes back, keeps the loans when still consigned and the
        // replacement row when still asked for.
        l.Nome = "JOÃO D'ÁVILA NETO";
        // The new list again starts with a header row, here {"h"}. After Alterar the loan table
        // holds exactly one row, so Alterar replaces the stored loans instead of adding to them.
        lv->Consignados = {{"h"}, {"00007", "NOVO", "01/01/2020"}};
        lv->ReposicaoVagas = "S";
        lv->Rescisao()->RemuneracaoRescisao = 1500.5;
        QVERIFY(l.Alterar());
        QCOMPARE(Texto("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = " + pis), QString("JOÃO D'ÁVILA NETO"));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG22_EMPREGADO_CNSGTRA"), 1);
        QCOMPARE(Valor("SELECT VR_REMUNERACAO_RESCISAO FROM SVADBG06_INFORMACAO_RESCISAO"), 1500.5);
        // After Alterar the bond's validation flag reads "N".
        QCOMPARE(Texto("SELECT IC_VALIDACAO_VINCULO FROM SVADBG04_VINCULO_EMPREGATICIO"), QString("N"));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG30_REPOSICAO_VAGA"), 1);
        // Without loans and without replacement, their rows go.
        lv->Consignado = "N";
        lv->ReposicaoVagas = "N";
        QVERIFY(l.Alterar());
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG22_EMPREGADO_CNSGTRA"), 0);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG30_REPOSICAO_VAGA"), 0);

        // Name search with an apostrophe stays inside its literal.
        TTrabalhador p;
        // PesquisarPorNome finds the worker from a fragment of the name and loads it into p. The
        // quote-bearing input must return nothing, which shows the term is matched as text.
        QVERIFY(p.PesquisarPorNome("D'ÁVILA"));
        QCOMPARE(p.Nome, QString("JOÃO D'ÁVILA NETO"));
        QCOMPARE(p.NomePorPIS(pis), QString("JOÃO D'ÁVILA NETO"));
        QVERIFY(!p.PesquisarPorNome("' OR 1=1 --"));
    }

    // Two bonds for one PIS, with different admissions, share a single worker row. Each bond gets
    // its own termination row, and the second Incluir overwrites the stored name. CarregarPorPIS
    // loads every bond of the PIS (Quantidade 2) and returns false for a PIS with no rows.
    void incluirSegundoVinculoAtualizaTrabalhador() {
        const QString pis = Pis("1204567890");
        TTrabalhador a;
        PreencherValido(a, pis);
        QVERIFY(a.Incluir());
        TTrabalhador b;
        PreencherValido(b, pis, D(2012, 7, 2));
        b.Nome = "MARIA DA SILVA SOUZA";
        QVERIFY(b.Incluir());
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG03_EMPREGADO"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO"), 2);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG06_INFORMACAO_RESCISAO"), 2);
        QCOMPARE(Texto("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO"), QString("MARIA DA SILVA SOUZA"));
        TTrabalhador l;
        QVERIFY(l.CarregarPorPIS(pis.toLongLong()));
        QCOMPARE(l.Quantidade(), 2);
        QVERIFY(!l.CarregarPorPIS(Pis("2234567890").toLongLong()));
    }

    // The UPDATE writes card data straight into the worker row, around the class. Loading a
    // category 5 bond still yields an empty CTPS and series, so the blanking happens when the bond
    // is loaded, not only when it is saved.
    void categoriaSemCarteira() {
        const QString pis = Pis("1204567890");
        TTrabalhador t;
        PreencherValido(t, pis);
        t.Vinculo()->Categoria = 5;
        QVERIFY(t.Incluir());
        // A card stored before (e.g. through another bond) is not shown for category 5.
        DBUtils()->ExecutarSQL("UPDATE SVADBG03_EMPREGADO SET NU_CTPS = 1234567, NU_SERIE_CTPS = 12345");
        TTrabalhador l;
        QVERIFY(l.CarregarVinculo(1, CNPJ_EMPRESA, D(2010, 3, 1), 5, pis.toLongLong()));
        QVERIFY(l.CTPS.isEmpty());
        QVERIFY(l.SerieCTPS.isEmpty());
    }

    // a and b share a PIS with different admissions; c has another PIS in the same company. After
    // a goes, SVADBG03 keeps two rows: the shared worker, still held by b, and c's worker.
    void excluirCascata() {
        const QString pis = Pis("1204567890");
        const QString outro = Pis("2234567890");
        TTrabalhador a, b, c;
        PreencherValido(a, pis);
        PreencherValido(b, pis, D(2012, 7, 2));
        PreencherValido(c, outro);
        QVERIFY(a.Incluir());
        QVERIFY(b.Incluir());
        QVERIFY(c.Incluir());
        // Rows that hang on each bond.
        for (const TChaveVinculo& k : {a.Vinculo()->Chave(), b.Vinculo()->Chave(), c.Vinculo()->Chave()}) {
            const QString cols = "NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO";
            const QString vals = QString::number(k.tipoInscricao) + ", " + QString::number(k.inscricao) + ", " +
                                 QString::number(k.pis) + ", " + QString::number(k.categoria) + ", " +
                                 TUtilitarios::SqlData(k.admissao);
            DBUtils()->ExecutarSQL("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (" + cols +
                                   ", NU_EMPREGADO_NOVRA, VR_SALDO_RESCISORIO, NU_SITUACAO_PIS) VALUES (" + vals + ", '1', 10, 1)");
            DBUtils()->ExecutarSQL("INSERT INTO SVADBG07_COMPLEMENTO_SALDO (" + cols +
                                   ", NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) VALUES (" + vals + ", 1, 2020, 1)");
            DBUtils()->ExecutarSQL("INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (" + cols +
                                   ", NU_TIPO_ALTERACAO, IC_CONFIRMACAO) VALUES (" + vals + ", 406, 'N')");
            DBUtils()->ExecutarSQL("INSERT INTO SVADBG22_EMPREGADO_CNSGTRA (" + cols +
                                   ", CO_INSTITUICAO_CNSGTRA, NU_CONTRATO) VALUES (" + vals + ", '00001', 'X1')");
            DBUtils()->ExecutarSQL("INSERT INTO SVADBG30_REPOSICAO_VAGA (" + cols + ", NU_REPOSICAO_VAGA) VALUES (" + vals + ", 1)");
        }
        const QStringList tabelas{"SVADBG10_CONTA_EMPREGADO_VADR", "SVADBG07_COMPLEMENTO_SALDO",
                                  "SVADBG06_INFORMACAO_RESCISAO", "SVADBG05_ALTERACAO_CADASTRAL",
                                  "SVADBG22_EMPREGADO_CNSGTRA", "SVADBG30_REPOSICAO_VAGA",
                                  "SVADBG04_VINCULO_EMPREGATICIO"};
        // Excluir runs inside a transaction opened here, and the test commits it. This mirrors a
        // caller that owns the transaction.
        DBUtils()->IniciarTransacao();
        QVERIFY(a.Excluir());
        DBUtils()->Commit();
        for (const QString& t : tabelas) QCOMPARE(Contar("SELECT COUNT(*) FROM " + t), 2);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG03_EMPREGADO"), 2);  // the worker has another bond

        DBUtils()->IniciarTransacao();
        QVERIFY(b.Excluir());
        // After the Rollback there are still two bonds (b and c), so Excluir did not commit on its
        // own inside the caller's transaction. The second call below runs with no transaction
        // open, and its effects persist without any Commit from the test.
        DBUtils()->Rollback();  // inside the caller's transaction
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO"), 2);
        QVERIFY(b.Excluir());
        for (const QString& t : tabelas) QCOMPARE(Contar("SELECT COUNT(*) FROM " + t), 1);
        // With b gone the shared worker has no bond left, so its row in SVADBG03 is removed.
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG03_EMPREGADO WHERE NU_PIS = " + pis), 0);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG03_EMPREGADO"), 1);

        // Whole company.
        QVERIFY(c.Excluir(true));
        for (const QString& t : tabelas) QCOMPARE(Contar("SELECT COUNT(*) FROM " + t), 0);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG03_EMPREGADO"), 0);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG02_EMPRESA"), 3);
    }

    // The same PIS is bonded in the CNPJ company and in the CEI_DOMESTICO company (inscription
    // type 2). Deleting a's whole company must leave b's bond, b's termination row and the worker
    // row they share.
    void excluirEmpresaMantemOutras() {
        TTrabalhador a, b;
        PreencherValido(a, Pis("1204567890"));
        PreencherValido(b, Pis("1204567890"));
        b.Vinculo()->TipoInscricao = 2;
        b.Vinculo()->Inscricao = CEI_DOMESTICO;
        QVERIFY(a.Incluir());
        QVERIFY(b.Incluir());
        QVERIFY(a.Excluir(true));
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG06_INFORMACAO_RESCISAO"), 1);
        QCOMPARE(Contar("SELECT COUNT(*) FROM SVADBG03_EMPREGADO"), 1);
    }

    // The name is too long for its column, so the failure comes from the database. It escapes
    // Incluir as a std::exception, and the object has still recorded message code 0144.
    void falhaDoBancoPropaga() {
        TTrabalhador t;
        PreencherValido(t, Pis("1204567890"));
        t.Nome = QString(200, 'A');  // longer than the column
        QVERIFY_THROWS_EXCEPTION(std::exception, t.Incluir());
        QCOMPARE(t.CodigoMensagem(), QString("0144"));
    }

    // a and outra start with balances 77 and 55 and origin "E"; b starts with none. The UPDATE
    // below gives every termination row a restatement of 3, so the later checks can see whether an
    // update keeps that value or resets it.
    void saldoRescisorio() {
        TTrabalhador a, b, outra;
        PreencherValido(a, Pis("1204567890"));
        PreencherValido(b, Pis("2234567890"));
        PreencherValido(outra, Pis("1204567890"));
        outra.Vinculo()->TipoInscricao = 2;
        outra.Vinculo()->Inscricao = CEI_DOMESTICO;
        a.Vinculo()->Rescisao()->SaldoRescisorio = 77;
        a.Vinculo()->Rescisao()->OrigemSaldo = "E";
        outra.Vinculo()->Rescisao()->SaldoRescisorio = 55;
        outra.Vinculo()->Rescisao()->OrigemSaldo = "E";
        QVERIFY(a.Incluir());
        QVERIFY(b.Incluir());
        QVERIFY(outra.Incluir());
        DBUtils()->ExecutarSQL("UPDATE SVADBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 3");
        const TChaveVinculo k = a.Vinculo()->Chave();
        // conta inserts one account row for a bond key, with the given NOVRA number, balance and
        // PIS situation. Each string value is quoted inline.
        auto conta = [&](const TChaveVinculo& c, const QString& novra, double saldo, int situacao) {
            DBUtils()->ExecutarSQL(
                "INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                "DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, VR_SALDO_RESCISORIO, NU_SITUACAO_PIS) VALUES (" +
                QString::number(c.tipoInscricao) + ", " + QString::number(c.inscricao) + ", " + QString::number(c.pis) +
                ", " + QString::number(c.categoria) + ", " + TUtilitarios::SqlData(c.admissao) + ", '" + novra + "', " +
                QString::number(saldo) + ", " + QString::number(situacao) + ")");
        };
        // a gets two accounts: 100.5 in situation 1 and 50 in situation 2. The single-bond update
        // counts only the first (100.5). The company-wide update later gives 150.5 = 100.5 + 50,
        // so it counts both.
        conta(k, "1", 100.5, 1);
        conta(k, "2", 50, 2);
        TTrabalhador t;
        // The argument order is inscription type, category, admission, PIS, inscription.
        QVERIFY(t.AtualizarSaldoRescisorio(k.tipoInscricao, k.categoria, k.admissao, k.pis, k.inscricao));
        const QString onde = " FROM SVADBG06_INFORMACAO_RESCISAO WHERE " + k.Condicao();
        QCOMPARE(Texto("SELECT IC_ORIGEM_SALDO_RESCISORIO" + onde), QString("C"));
        QCOMPARE(Valor("SELECT VR_SALDO_RESCISORIO" + onde), 100.5);  // situation 1 only
        QCOMPARE(Valor("SELECT VR_JAM_SALDO_RESCISORIO" + onde), 3.0);
        // Without accounts: origin N, restatement 0, no balance.
        const TChaveVinculo kb = b.Vinculo()->Chave();
        // With no accounts the bond gets origin "N", and its restatement drops from the 3 set
        // above to 0.
        QVERIFY(t.AtualizarSaldoRescisorio(kb.tipoInscricao, kb.categoria, kb.admissao, kb.pis, kb.inscricao));
        const QString ondeB = " FROM SVADBG06_INFORMACAO_RESCISAO WHERE " + kb.Condicao();
        QCOMPARE(Texto("SELECT IC_ORIGEM_SALDO_RESCISORIO" + ondeB), QString("N"));
        QCOMPARE(Valor("SELECT VR_JAM_SALDO_RESCISORIO" + ondeB), 0.0);
        // Incomplete key: nothing happens.
        QVERIFY(!t.AtualizarSaldoRescisorio(0, 1, k.admissao, k.pis, k.inscricao));

        // The whole company: all accounts, other companies untouched.
        QVERIFY(t.AtualizarSaldosRescisorios(1, CNPJ_EMPRESA));
        QCOMPARE(Valor("SELECT VR_SALDO_RESCISORIO" + onde), 150.5);
        QCOMPARE(Texto("SELECT IC_ORIGEM_SALDO_RESCISORIO" + ondeB), QString("N"));
        const QString ondeO = " FROM SVADBG06_INFORMACAO_RESCISAO WHERE " + outra.Vinculo()->Chave().Condicao();
        QCOMPARE(Valor("SELECT VR_SALDO_RESCISORIO" + ondeO), 55.0);
        QCOMPARE(Texto("SELECT IC_ORIGEM_SALDO_RESCISORIO" + ondeO), QString("E"));
    }

    // Two of the three bonds are in CNPJ_EMPRESA. After ListarPorEmpresa the current record is
    // ANA's bond, which comes first in the listing's order. Campo reads NO_RAZAO_SOCIAL, a company
    // column returned with each row. ListarTodos ignores the company and returns all three bonds.
    void listarPorEmpresa() {
        TTrabalhador a, b, c;
        PreencherValido(a, Pis("1204567890"));
        PreencherValido(b, Pis("2234567890"));
        b.Nome = "ANA";
        PreencherValido(c, Pis("1204567890"));
        c.Vinculo()->TipoInscricao = 2;
        c.Vinculo()->Inscricao = CEI_DOMESTICO;
        QVERIFY(a.Incluir() && b.Incluir() && c.Incluir());
        TTrabalhador l;
        QVERIFY(l.ListarPorEmpresa(1, CNPJ_EMPRESA));
        QCOMPARE(l.Quantidade(), 2);
        QCOMPARE(l.Nome, QString("ANA"));
        QCOMPARE(l.Campo("NO_RAZAO_SOCIAL").AsString(), QString("EMPRESA TESTE LTDA"));
        QVERIFY(l.ListarTodos());
        QCOMPARE(l.Quantidade(), 3);
    }
};

QTEST_GUILESS_MAIN(TesteTrabalhador)
#include "test_trabalhador.moc"
