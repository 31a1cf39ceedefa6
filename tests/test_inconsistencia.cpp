// Inconsistencies: recording (message code checked against the catalogue,
// field content of 70 characters, texts cut to their columns), clearing by
// kind, listing, and rows that survive a rollback when written through a
// statement with its own transaction.
#include "common/TolvTeste.h"

#include "registry/unTInconsistencia.h"
#include "store/unTUtilitarios.h"

#include <QtTest>

namespace {

// An argument of 0 counts the rows of every file; any other value counts only that NU_ARQUIVO.
int Quantidade(int arquivo = 0) {
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT COUNT(*) AS N FROM SVADBG18_INCONSISTENCIA_ARQUIVO" +
        (arquivo ? " WHERE NU_ARQUIVO = " + QString::number(arquivo) : QString()));
    return ds->FieldByName("N").AsInteger();
}

void Preencher(TInconsistencia& i, int arquivo, int mensagem, const QString& conteudo = QStringLiteral("Campo")) {
    // Clears first so nothing from an earlier record on the same object carries over. The
    // apostrophes and accents check that texts come back unchanged.
    i.LimparCampos();
    i.DefinirArquivo(arquivo);
    i.DefinirMensagem(mensagem);
    i.DefinirConteudoCampo(conteudo);
    i.DefinirRegistro(QStringLiteral("40"));
    i.DefinirLinha(12);
    i.DefinirTipoResponsavel(QStringLiteral("1"));
    i.DefinirInscricaoResponsavel(QStringLiteral("11222333000181"));
    i.DefinirNomeResponsavel(QStringLiteral("CONTABILIDADE D'ÁVILA"));
    i.DefinirTipoEmpresa(QStringLiteral("1"));
    i.DefinirNumeroEmpresa(QStringLiteral("00000000000191"));
    i.DefinirNomeEmpresa(QStringLiteral("BANCO SÃO JOÃO"));
    i.DefinirPis(QStringLiteral("12056412545"));
    i.DefinirNomeEmpregado(QStringLiteral("JOSÉ DA SILVA"));
    i.DefinirAdmissao(QStringLiteral("10052018"));
    i.DefinirCategoria(QStringLiteral("01"));
}

} // namespace

class TesteInconsistencia : public QObject {
    Q_OBJECT

    std::unique_ptr<TAmbienteTeste> amb;

private slots:
    // Runs once for the whole class. It makes sure messages 9950 and 9951 are in the catalogue and
    // 9990 is not, because the tests rely on the first two existing and the third being absent.
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        DBUtils()->ExecutarSQL("UPDATE OR INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) "
                               "VALUES (9950, 'Campo inválido') MATCHING (NU_MENSAGEM)");
        DBUtils()->ExecutarSQL("UPDATE OR INSERT INTO SVADBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) "
                               "VALUES (9951, 'Vínculo com problema') MATCHING (NU_MENSAGEM)");
        DBUtils()->ExecutarSQL("DELETE FROM SVADBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9990");
    }
    void cleanupTestCase() { amb.reset(); }
    // Each test starts with an empty inconsistency table, so the counts and the listing order
    // depend only on that test.
    void init() { DBUtils()->ExecutarSQL("DELETE FROM SVADBG18_INCONSISTENCIA_ARQUIVO"); }

    void tipos() {
        // The kinds are also the file numbers stored in NU_ARQUIVO, as the ArquivoFiltro and
        // Arquivo checks below rely on.
        QCOMPARE(INCONSISTENCIA_FOLHA_PAGAMENTO, 1);
        QCOMPARE(INCONSISTENCIA_SALDO_RESCISORIO, 2);
        QCOMPARE(INCONSISTENCIA_FECHAMENTO, 3);
        QCOMPARE(INCONSISTENCIA_OCORRENCIA_CHAVE, 4);
        QCOMPARE(INCONSISTENCIA_GUIAS_PROCESSADAS, 5);
    }

    void gravarEListar() {
        TInconsistencia i;
        Preencher(i, INCONSISTENCIA_FOLHA_PAGAMENTO, 9950, QStringLiteral("PIS/PASEP: 123"));
        QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);

        TInconsistencia l;
        QVERIFY(l.ListarInconsistencias(INCONSISTENCIA_FOLHA_PAGAMENTO));
        QCOMPARE(l.Quantidade(), 1);
        QCOMPARE(l.ArquivoFiltro(), 1);
        QVERIFY(l.Numero() > 0);
        QCOMPARE(l.Mensagem(), 9950);
        QCOMPARE(l.DescricaoMensagem(), QStringLiteral("Campo inválido"));
        QCOMPARE(l.Arquivo(), 1);
        QCOMPARE(l.Registro(), QStringLiteral("40"));
        QCOMPARE(l.Linha(), 12);
        // The content comes back padded with spaces to 70 characters.
        QCOMPARE(l.ConteudoCampo(), QStringLiteral("PIS/PASEP: 123").leftJustified(70, ' '));
        QCOMPARE(l.TipoResponsavel(), QStringLiteral("1"));
        QCOMPARE(l.InscricaoResponsavel(), QStringLiteral("11222333000181"));
        QCOMPARE(l.NomeResponsavel(), QStringLiteral("CONTABILIDADE D'ÁVILA"));
        QCOMPARE(l.TipoEmpresa(), QStringLiteral("1"));
        QCOMPARE(l.NumeroEmpresa(), QStringLiteral("00000000000191"));
        QCOMPARE(l.NomeEmpresa(), QStringLiteral("BANCO SÃO JOÃO"));
        QCOMPARE(l.Pis(), QStringLiteral("12056412545"));
        QCOMPARE(l.NomeEmpregado(), QStringLiteral("JOSÉ DA SILVA"));
        QCOMPARE(l.Admissao(), QStringLiteral("10052018"));
        QCOMPARE(l.Categoria(), QStringLiteral("01"));

        auto ds = DBUtils()->AbrirConsulta("SELECT DT_ADMISSAO_INCONSISTENCIA, NU_LINHA_ERRO, "
                                           "CHAR_LENGTH(DE_CONTEUDO_CAMPO) AS TAM FROM SVADBG18_INCONSISTENCIA_ARQUIVO");
        // The admission text is read as ddMMyyyy, so 10052018 is stored as the date 10 May 2018.
        // The column length of 70 shows the padding is stored, not added on reading.
        QCOMPARE(ds->FieldByName("DT_ADMISSAO_INCONSISTENCIA").AsDate(), QDate(2018, 5, 10));
        QCOMPARE(ds->FieldByName("TAM").AsInteger(), 70);
    }

    void valoresAusentes() {
        TInconsistencia i;
        Preencher(i, INCONSISTENCIA_FOLHA_PAGAMENTO, 9950);
        i.DefinirLinha(0);
        i.DefinirNumeroEmpresa(QStringLiteral("  "));
        i.DefinirAdmissao(QString());
        i.DefinirRegistro(QString());
        QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
        Preencher(i, INCONSISTENCIA_FOLHA_PAGAMENTO, 9950);
        i.DefinirAdmissao(QStringLiteral("31022018")); // not a date: nothing invented
        QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
        auto ds = DBUtils()->AbrirConsulta("SELECT NU_LINHA_ERRO, NU_INSCRICAO_EMPRESA, DT_ADMISSAO_INCONSISTENCIA, "
                                           "CO_REGISTRO FROM SVADBG18_INCONSISTENCIA_ARQUIVO "
                                           "ORDER BY NU_INCONSISTENCIA");
        QVERIFY(ds->FieldByName("NU_LINHA_ERRO").IsNull());
        QVERIFY(ds->FieldByName("NU_INSCRICAO_EMPRESA").IsNull());
        QVERIFY(ds->FieldByName("DT_ADMISSAO_INCONSISTENCIA").IsNull());
        QCOMPARE(ds->FieldByName("CO_REGISTRO").AsString(), QString());
        ds->Next();
        // 31022018 names no real day, so the date is stored as NULL rather than shifted to another
        // day.
        QVERIFY(ds->FieldByName("DT_ADMISSAO_INCONSISTENCIA").IsNull());
    }

    void conteudoSetentaCaracteres_data() {
        QTest::addColumn<QString>("conteudo");
        QTest::newRow("curto") << "Data de Admissão: 31/02/2018";
        QTest::newRow("vazio") << "";
        QTest::newRow("exato") << QString(70, 'x');
        // 74 characters are cut to 70, which keeps 69 'a' and the B.
        QTest::newRow("longo") << QString(69, 'a') + "BCDEF";
        // The cut falls right after the apostrophe, so the 70th character is a lone quote and the
        // record must still store it.
        QTest::newRow("apóstrofo no corte") << QString(69, 'a') + "'b";
    }
    void conteudoSetentaCaracteres() {
        QFETCH(QString, conteudo);
        TInconsistencia i;
        Preencher(i, INCONSISTENCIA_SALDO_RESCISORIO, 9950, conteudo);
        QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
        QVERIFY(i.ListarInconsistencias(INCONSISTENCIA_SALDO_RESCISORIO));
        QCOMPARE(i.ConteudoCampo(), conteudo.left(70).leftJustified(70, ' '));
    }

    void textosCortadosNasColunas() {
        TInconsistencia i;
        Preencher(i, INCONSISTENCIA_FOLHA_PAGAMENTO, 9950);
        // Each text is cut to its column's length in characters. The name of 150 'Á' keeps 100,
        // the PIS 20, the record 10 ("REGISTRO L") and the company number 30.
        i.DefinirNomeEmpregado(QString(150, QChar(0x00C1))); // "Á" x 150
        i.DefinirPis(QString(25, '9'));
        i.DefinirRegistro(QStringLiteral("REGISTRO LONGO"));
        i.DefinirCategoria(QStringLiteral("categoria longa"));
        i.DefinirNumeroEmpresa(QString(40, '1'));
        QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
        QVERIFY(i.ListarInconsistencias(INCONSISTENCIA_FOLHA_PAGAMENTO));
        QCOMPARE(i.NomeEmpregado(), QString(100, QChar(0x00C1)));
        QCOMPARE(i.Pis(), QString(20, '9'));
        QCOMPARE(i.Registro(), QStringLiteral("REGISTRO L"));
        QCOMPARE(i.NumeroEmpresa(), QString(30, '1'));
    }

    void mensagemInexistente() {
        TInconsistencia i;
        Preencher(i, INCONSISTENCIA_FOLHA_PAGAMENTO, 9990);
        // An unknown message code records nothing, whether through the general path or the bond
        // path.
        QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_MENSAGEM_INEXISTENTE);
        QCOMPARE(Quantidade(), 0);
        QVERIFY(!i.GravarInconsistenciaVinculo("9990", "1", "X", "10052018", "01", "12056412545", "E", "191", "1",
                                               "R", "191"));
        QCOMPARE(Quantidade(), 0);
    }

    void falhaDoBanco() {
        TInconsistencia i;
        Preencher(i, INCONSISTENCIA_FOLHA_PAGAMENTO, 9950);
        // With the session disconnected, recording reports a database failure and clearing returns
        // false. The session is connected again before counting, because Quantidade needs the
        // connection.
        amb->Sessao().Desconectar();
        QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_FALHA_BANCO);
        QVERIFY(!i.LimparInconsistencias(INCONSISTENCIA_FOLHA_PAGAMENTO));
        amb->Sessao().Conectar();
        QCOMPARE(Quantidade(), 0);
    }

    void limparPorTipo() {
        TInconsistencia i;
        // Two rows for file 1 and one each for 2, 3 and 5. Clearing kind 1 removes both rows for
        // file 1 and leaves three.
        for (int arquivo : {1, 1, 2, 3, 5}) {
            Preencher(i, arquivo, 9950);
            QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
        }
        QVERIFY(i.LimparInconsistencias(INCONSISTENCIA_FOLHA_PAGAMENTO));
        QCOMPARE(Quantidade(1), 0);
        QCOMPARE(Quantidade(2), 1);
        QCOMPARE(Quantidade(3), 1);
        QCOMPARE(Quantidade(5), 1);
        // Clearing a kind that has no rows still returns true.
        QVERIFY(i.LimparInconsistencias(INCONSISTENCIA_OCORRENCIA_CHAVE)); // nothing to clear is no failure
        QCOMPARE(Quantidade(), 3);
    }

    void numerosSempreCrescem() {
        TInconsistencia i;
        QList<int> numeros;
        // Each round records two rows and then clears them. The six numbers must rise across
        // rounds, so numbers of deleted rows are never handed out again.
        for (int volta = 0; volta < 3; ++volta) {
            Preencher(i, INCONSISTENCIA_FECHAMENTO, 9950);
            QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
            QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
            QVERIFY(i.ListarInconsistencias(INCONSISTENCIA_FECHAMENTO));
            for (i.Primeiro(); !i.Fim(); i.Proximo()) numeros << i.Numero();
            QVERIFY(i.LimparInconsistencias(INCONSISTENCIA_FECHAMENTO));
        }
        QCOMPARE(numeros.size(), 6);
        for (int k = 1; k < numeros.size(); ++k) QVERIFY(numeros.at(k - 1) < numeros.at(k));
    }

    void listar() {
        TInconsistencia i;
        // An empty listing returns false, with a count of 0 and the cursor already at its end.
        QVERIFY(!i.ListarInconsistencias(INCONSISTENCIA_FECHAMENTO));
        QCOMPARE(i.Quantidade(), 0);
        QVERIFY(i.Fim());
        for (int arquivo : {3, 1, 3}) {
            Preencher(i, arquivo, arquivo == 3 ? 9951 : 9950);
            i.DefinirLinha(arquivo * 10);
            QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
        }
        // Only the two kind-3 rows are listed, in the order they were recorded. The first one
        // carries the description of message 9951.
        QVERIFY(i.ListarInconsistencias(INCONSISTENCIA_FECHAMENTO));
        QCOMPARE(i.Quantidade(), 2);
        QCOMPARE(i.Arquivo(), 3);
        QCOMPARE(i.DescricaoMensagem(), QStringLiteral("Vínculo com problema"));
        const int primeiro = i.Numero();
        i.Proximo();
        QVERIFY(i.Numero() > primeiro);
        // Every kind.
        QVERIFY(i.ListarInconsistencias(0));
        QCOMPARE(i.Quantidade(), 3);
        QList<int> arquivos;
        for (i.Primeiro(); !i.Fim(); i.Proximo()) arquivos << i.Arquivo();
        QCOMPARE(arquivos, QList<int>({3, 1, 3}));
    }

    void vinculoReprovado() {
        TInconsistencia i;
        i.DefinirLinha(55); // cleared before recording
        i.DefinirConteudoCampo(QStringLiteral("resto"));
        // The bond path records kind 3 and reads FE9951 as message 9951. The line and content set
        // just before are not kept: the line comes back as 0 and the content as 70 spaces.
        QVERIFY(i.GravarInconsistenciaVinculo("FE9951", "1", "MARIA D'ÁVILA", "01022015", "01", "12056412545",
                                              "EMPRESA X", "11222333000181", "1", "RESPONSÁVEL Y", "00000000000191"));
        QVERIFY(i.ListarInconsistencias(INCONSISTENCIA_FECHAMENTO));
        QCOMPARE(i.Quantidade(), 1);
        QCOMPARE(i.Mensagem(), 9951);
        QCOMPARE(i.Arquivo(), 3);
        QCOMPARE(i.Linha(), 0);
        QCOMPARE(i.ConteudoCampo(), QString(70, ' '));
        QCOMPARE(i.TipoResponsavel(), QStringLiteral("1"));
        QCOMPARE(i.NomeEmpregado(), QStringLiteral("MARIA D'ÁVILA"));
        QCOMPARE(i.Admissao(), QStringLiteral("01022015"));
        QCOMPARE(i.Categoria(), QStringLiteral("01"));
        QCOMPARE(i.Pis(), QStringLiteral("12056412545"));
        QCOMPARE(i.NomeEmpresa(), QStringLiteral("EMPRESA X"));
        QCOMPARE(i.NumeroEmpresa(), QStringLiteral("11222333000181"));
        QCOMPARE(i.TipoEmpresa(), QStringLiteral("1"));
        QCOMPARE(i.NomeResponsavel(), QStringLiteral("RESPONSÁVEL Y"));
        QCOMPARE(i.InscricaoResponsavel(), QStringLiteral("00000000000191"));
    }

    void sobrevivemAoRollback() {
        TInconsistencia i;
        Preencher(i, INCONSISTENCIA_FECHAMENTO, 9950);
        QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA); // an older row of the kind

        // A statement with its own transaction, apart from the session transaction opened next.
        auto proprio = DBUtils()->CriarComando(true);
        DBUtils()->IniciarTransacao();
        // The generation clears its kind and records through its own statement...
        QVERIFY(i.LimparInconsistencias(INCONSISTENCIA_FECHAMENTO, proprio.get()));
        Preencher(i, INCONSISTENCIA_FECHAMENTO, 9950, QStringLiteral("fica"));
        QCOMPARE(i.GravarInconsistencia(proprio.get()), INCONSISTENCIA_GRAVADA);
        QVERIFY(i.GravarInconsistenciaVinculo("9951", "1", "FICA TAMBÉM", "", "01", "1", "E", "1", "1", "R", "1",
                                              proprio.get()));
        // ...while a row written in the session's transaction goes with it.
        Preencher(i, INCONSISTENCIA_FECHAMENTO, 9950, QStringLiteral("some"));
        QCOMPARE(i.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
        QVERIFY(DBUtils()->EmTransacao());
        // The rollback takes only the row written in the session's transaction. The statement is
        // released afterwards.
        DBUtils()->Rollback();
        proprio.reset();

        QVERIFY(i.ListarInconsistencias(INCONSISTENCIA_FECHAMENTO));
        QStringList conteudos;
        for (i.Primeiro(); !i.Fim(); i.Proximo()) conteudos << i.ConteudoCampo().trimmed() + "|" + i.NomeEmpregado();
        // Two rows are left: the one recorded with Preencher's employee name and content "fica",
        // and the one from the bond path with an empty content.
        QCOMPARE(conteudos, QStringList({"fica|JOSÉ DA SILVA", "|FICA TAMBÉM"}));
    }
};

QTEST_GUILESS_MAIN(TesteInconsistencia)
#include "test_inconsistencia.moc"
