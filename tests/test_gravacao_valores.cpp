// The rows a payroll import writes for each worker (worker, bond, termination
// data, complement months) are stored with parameters. Each row must hold
// exactly what the statement with the values written into its text stored:
// the same worker is stored both ways, under two PIS numbers, and every other
// column of the two rows is compared in the database (amounts to the last bit).
#include "calc/unDatasProcesso.h"
#include "common/RegistroTeste.h"
#include "common/TolvTeste.h"
#include "registry/unTComplementoSaldo.h"
#include "registry/unTRescisao.h"

#include <QtTest>

using namespace registro_teste;

namespace {

using U = TUtilitarios;

// Writes integers as the bare decimal text that the literal statements take.
QString Num(qint64 v) { return QString::number(v); }
// Amounts go through U::ValorComPonto, the same routine the literal inserts of the worker, bond
// and termination rows use.
QString Valor(double v) { return U::ValorComPonto(v); }

// The worker, bond and termination rows as literal statements, under another PIS.
void GravarComLiterais(TTrabalhador& t, qint64 pis) {
    // Reads the bond and termination of the worker already stored through parameters, so both rows
    // carry the same data and differ only in NU_PIS.
    TVinculo* v = t.Vinculo();
    TRescisao* r = v->Rescisao();
    auto& bd = *DBUtils();
    // Each text is trimmed before it is quoted. Instruction level, CTPS and CTPS series are turned
    // into integers, so a non-numeric text ends up as 0 in the literal row.
    bd.ExecutarSQL("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, "
                   "IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF, NU_DDD_CELULAR, NU_TEL_CELULAR) VALUES (" +
                   Num(pis) + ", " + U::SqlInteiro(t.GrauInstrucao.trimmed().toInt()) + ", " +
                   U::SqlTexto(t.Nome.trimmed()) + ", " + U::SqlInteiro(t.CTPS.trimmed().toInt()) + ", " +
                   U::SqlInteiro(t.SerieCTPS.trimmed().toInt()) + ", " + U::SqlInteiro(t.Sexo) + ", " +
                   U::SqlData(t.Nascimento) + ", " + U::SqlTexto(t.CPF.trimmed()) + ", " +
                   U::SqlInteiro(t.DDDCelular) + ", " + U::SqlInteiro(t.Celular) + ")");
    // IC_REPOSICAO_VAGAS 'N' and IC_ESTADO_MOVIMENTO 0 are fixed here, and the parameterised bond
    // row must hold the same values for the comparison to pass. IC_VALIDACAO_VINCULO is not
    // written at all.
    bd.ExecutarSQL("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                   "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, NU_TIPO_INSO_TMDR, "
                   "NU_INSCRICAO_TMDR, IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, "
                   "IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, NU_BANCO_CONTA, NU_AGENCIA_CONTA, "
                   "NU_CONTA_BANCARIA, IC_CONSIGNADO) VALUES (" +
                   Num(v->TipoInscricao) + ", " + Num(v->Inscricao) + ", " + Num(pis) + ", " + Num(v->Categoria) +
                   ", " + U::SqlData(v->Admissao) + ", " + U::SqlTexto(v->Movimentacao.trimmed()) + ", " +
                   U::SqlTexto(v->CBO.trimmed()) + ", " + U::SqlTexto(v->Saque.trimmed()) + ", " +
                   U::SqlData(v->DataOpcao) + ", " + U::SqlInteiro(v->TipoInscricaoTomador) + ", " +
                   U::SqlInteiro64(v->InscricaoTomador) + ", " + U::SqlInteiro(v->TipoAviso) + ", " +
                   U::SqlData(v->DataAviso) + ", 'N', " + U::SqlInteiro(v->Horas) + ", 0, " +
                   U::SqlData(v->DataMovimentacao) + ", " + U::SqlTexto(v->Banco.trimmed()) + ", " +
                   U::SqlTexto(v->Agencia.trimmed()) + ", " + U::SqlTexto(v->Conta.trimmed()) + ", " +
                   U::SqlTexto(v->Consignado.trimmed().toUpper()) + ")");
    // An empty balance origin is written as 'N', so a termination with no origin compares equal
    // only if the parameterised store also writes 'N'.
    QString origem = r->OrigemSaldo.trimmed().toUpper();
    if (origem.isEmpty()) origem = "N";
    bd.ExecutarSQL("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                   "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                   "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, "
                   "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (" +
                   Num(v->TipoInscricao) + ", " + Num(v->Inscricao) + ", " + Num(pis) + ", " + Num(v->Categoria) +
                   ", " + U::SqlData(v->Admissao) + ", " + U::SqlData(r->DataDissidio) + ", " + Valor(r->Dissidio) +
                   ", " + Valor(r->RemuneracaoAnterior) + ", " + Valor(r->RemuneracaoRescisao) + ", " +
                   Valor(r->AvisoPrevio) + ", " + U::SqlTexto(r->TipoPensao.trimmed().toUpper()) + ", " +
                   Valor(r->Pensao) + ", " + U::SqlTexto(origem) + ", " + Valor(r->SaldoRescisorio) + ")");
}

// Rounds to two places. The assignment turns -0.0 into +0.0 (the two compare equal), so a negative
// zero is written as 0.00 with no minus sign. For example, 0.001 gives "0.00" and 1000.99 gives
// "1000.99".
QString Valor2(double v) {
    if (v == 0.0) v = 0.0;
    return QString::number(v, 'f', 2);
}

// Rows of the table under PIS a and under PIS b that agree in every other
// column (NULL agrees with NULL); -1 when the two PIS have different counts.
int LinhasIguais(const QString& tabela, qint64 a, qint64 b) {
    // Lists the table's columns from the Firebird catalogue, leaving out NU_PIS because that is
    // the one column where the two rows must differ.
    auto& bd = *DBUtils();
    auto cols = bd.AbrirConsulta("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '" +
                                 tabela + "' AND RDB$FIELD_NAME <> 'NU_PIS'");
    QStringList iguais;
    for (cols->First(); !cols->Eof(); cols->Next()) {
        const QString c = cols->Fields(0).AsString();
        // IS NOT DISTINCT FROM treats NULL as equal to NULL, so an empty date or phone that both
        // stores leave NULL still counts as agreeing.
        iguais << "A." + c + " IS NOT DISTINCT FROM B." + c;
    }
    const int na = Contar("SELECT COUNT(*) FROM " + tabela + " WHERE NU_PIS = " + Num(a));
    // If the counts differ, -1 is returned at once. That keeps a missing row apart from a row that
    // differs in some column.
    if (na != Contar("SELECT COUNT(*) FROM " + tabela + " WHERE NU_PIS = " + Num(b))) return -1;
    // Joins every row under PIS a with every row under b that matches in all columns. With one row
    // each, a join of 1 returns 1, and a single differing column gives a join of 0, which returns
    // 0. The tests expect exactly 1.
    return Contar("SELECT COUNT(*) FROM " + tabela + " A JOIN " + tabela + " B ON " + iguais.join(" AND ") +
                  " WHERE A.NU_PIS = " + Num(a) + " AND B.NU_PIS = " + Num(b)) == na
               ? na
               : 0;
}

} // namespace

class TesteGravacaoValores : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    // init runs before each data row, so every row starts from a fresh environment with the
    // default companies and no leftovers under either PIS.
    void init() {
        amb = std::make_unique<TAmbienteTeste>();
        InserirEmpresasPadrao();
    }
    void cleanup() { amb.reset(); }

    // Six of the amounts feed the termination and the seventh feeds the complement month. Each row
    // then stresses one case: ordinary cents, values whose binary form lies beside a half cent,
    // zeros with a negative zero and empty dates, and large values.
    void mesmosValores_data() {
        QTest::addColumn<QList<double>>("valores"); // dissídio, anterior, rescisão, aviso, pensão, saldo, remuneração
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<qint64>("tomador");
        QTest::addColumn<bool>("datasVazias");
        QTest::newRow("centavos comuns") << QList<double>{12.34, 1500.5, 2345.67, 0.01, 30, 9876.54, 1000.99}
                                         << "MARIA DA SILVA" << "" << qint64(0) << false;
        QTest::newRow("arredondamentos") << QList<double>{1.005, 0.1 + 0.2, 2.675, 1234.565, 0.125, 99.995, 100.005}
                                         << "JOÃO D'ÁVILA" << Cpf("123456789") << qint64(11222333000181LL) << false;
        // This row also clears the phone, the bank and the birth, notice and dissídio dates, so
        // empty fields are stored as well as zero amounts.
        QTest::newRow("zeros e negativo zero") << QList<double>{0, -0.0, 0.004, -0.004, 0, 0, 0.001}
                                               << "ANA  MARIA" << "" << qint64(0) << true;
        QTest::newRow("grandes") << QList<double>{99999999999.99, 12345678901.23, 4503599627370.49, 7.77,
                                                  999999999.999, 123456789012.34, 98765432.1}
                                 << "JOSE" << Cpf("987654321") << qint64(123456789012LL) << false;
    }
    void mesmosValores() {
        QFETCH(QList<double>, valores);
        QFETCH(QString, nome);
        QFETCH(QString, cpf);
        QFETCH(qint64, tomador);
        QFETCH(bool, datasVazias);
        // Two different PIS built by Pis: the first is stored through Incluir, the second through
        // literal SQL.
        const QString pis = Pis("1204567890");
        const qint64 pisLiteral = Pis("1304567890").toLongLong();
        TTrabalhador t;
        PreencherValido(t, pis);
        t.Nome = nome;
        t.CPF = cpf;
        t.DDDCelular = datasVazias ? 0 : 61;
        t.Celular = datasVazias ? 0 : 987654321;
        if (datasVazias) t.Nascimento = DataVazia;
        TVinculo* v = t.Vinculo();
        // With no tomador, both the inscription type and the number are 0.
        v->TipoInscricaoTomador = tomador ? 1 : 0;
        v->InscricaoTomador = tomador;
        v->Banco = datasVazias ? "" : "1";
        if (datasVazias) v->DataAviso = DataVazia;
        TRescisao* r = v->Rescisao();
        r->Dissidio = valores[0];
        r->RemuneracaoAnterior = valores[1];
        r->RemuneracaoRescisao = valores[2];
        r->AvisoPrevio = valores[3];
        r->Pensao = valores[4];
        r->SaldoRescisorio = valores[5];
        r->TipoPensao = "V";
        r->DataDissidio = datasVazias ? DataVazia : D(2020, 6, 1);
        // Stores through the parameterised path. The literal copy must come after it, because
        // GravarComLiterais reads the bond and termination that this call uses.
        QVERIFY2(t.Incluir(), qPrintable(t.CodigoMensagem()));
        GravarComLiterais(t, pisLiteral);
        // Each of the three tables must hold exactly one row per PIS, and the two rows must agree
        // in every other column.
        for (const char* tabela : {"SVADBG03_EMPREGADO", "SVADBG04_VINCULO_EMPREGATICIO", "SVADBG06_INFORMACAO_RESCISAO"})
            QCOMPARE(LinhasIguais(tabela, pis.toLongLong(), pisLiteral), 1);

        // A complement month of each bond, the amounts as the literal wrote them.
        CarregarDataEdital();
        // The complement takes its key and its bond data from the stored bond, so its row lines up
        // with the bond of the parameterised PIS.
        TComplementoSaldo c;
        TChaveVinculo chave = v->Chave();
        c.DefinirChave(chave);
        c.Vinculo()->DefinirChave(chave);
        c.Vinculo()->DataOpcao = v->DataOpcao;
        c.Vinculo()->DataMovimentacao = v->DataMovimentacao;
        c.Vinculo()->Movimentacao = v->Movimentacao;
        c.Complemento = "1";
        c.Ano = "2019";
        c.Mes = "03";
        c.Remuneracao = valores[6];
        QVERIFY2(c.Incluir(), qPrintable(c.CodigoMensagem()));
        // Complement "1", year "2019" and month "03" are written as the numbers 1, 2019 and 3.
        // Remuneração and Deposito are written as Incluir left them, rounded to two places by
        // Valor2, so the comparison requires the parameterised row to hold those same two-place
        // values.
        DBUtils()->ExecutarSQL(
            "INSERT INTO SVADBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
            "VALUES (" + Num(chave.tipoInscricao) + ", " + Num(chave.inscricao) + ", " + Num(pisLiteral) + ", " +
            Num(chave.categoria) + ", " + U::SqlData(chave.admissao) + ", 1, 2019, 3, " + Valor2(c.Remuneracao) + ", " +
            Valor2(c.Deposito) + ")");
        QCOMPARE(LinhasIguais("SVADBG07_COMPLEMENTO_SALDO", pis.toLongLong(), pisLiteral), 1);

        // The same bond stored again (a payroll file brought it twice): the
        // updates leave it equal to a literal store of the same values.
        r->Dissidio = valores[6];
        // Swaps values between two columns and changes the name. An update that left any column
        // untouched would then show up as a difference.
        r->SaldoRescisorio = valores[0];
        t.Nome = nome + " FILHO";
        QVERIFY(t.Alterar());
        // The literal rows are deleted with the rows that carry the bond key first, then the bond,
        // then the worker. The parameterised PIS also loses its complement row, which is not
        // compared again.
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG06_INFORMACAO_RESCISAO WHERE NU_PIS = " + Num(pisLiteral));
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG07_COMPLEMENTO_SALDO WHERE NU_PIS = " + Num(pisLiteral));
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = " + Num(pisLiteral));
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG03_EMPREGADO WHERE NU_PIS = " + Num(pisLiteral));
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG07_COMPLEMENTO_SALDO WHERE NU_PIS = " + pis);
        GravarComLiterais(t, pisLiteral);
        // GravarComLiterais does not write IC_VALIDACAO_VINCULO. Setting it to 'N' here is
        // therefore what the comparison requires of the bond row that the update left.
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'N' WHERE NU_PIS = " +
                               Num(pisLiteral));
        for (const char* tabela : {"SVADBG03_EMPREGADO", "SVADBG04_VINCULO_EMPREGATICIO", "SVADBG06_INFORMACAO_RESCISAO"})
            QCOMPARE(LinhasIguais(tabela, pis.toLongLong(), pisLiteral), 1);
    }
};

QTEST_GUILESS_MAIN(TesteGravacaoValores)
#include "test_gravacao_valores.moc"
