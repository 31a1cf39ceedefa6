// tolv-cli relatorio: the PDFs of the reports read back with pdftotext and
// pdfinfo, the guide's bar code read back with zbarimg.
#include "common/RelatorioTeste.h"
#include "common/TolvTeste.h"

#include <QTest>

using namespace RelatorioTeste;

// Each report is generated by tolv-cli into a PDF and read back with PaginasPdf and TextoPdf. Its
// data is inserted directly through Inconsistencia, Guia, GuiaIndividual and Sql.
class TesteProcessoRelatorio : public QObject {
    Q_OBJECT
private slots:
    void ajudaEUso();
    void semDados_data();
    void semDados();
    void inconsistenciasDaFolha();
    void inconsistenciasDoFechamentoEmVariasPaginas();
    void guiaComCodigoDeBarrasLido();
    void comprovante_data();
    void comprovante();
    void solicitacoesDoRegistro_data();
    void solicitacoesDoRegistro();
};

// Exit 2 covers a report without --pdf, an unknown report name, and --tipo 4 for inconsistencias.
void TesteProcessoRelatorio::ajudaEUso() {
    const Resultado r = Cli({"--help"});
    QCOMPARE(r.codigo, 0);
    QVERIFY(r.saida.contains("relatorio NOME [ARGUMENTOS] --pdf ARQUIVO"));
    for (const char* nome : {"inconsistencias", "fechamento", "guia", "comprovante", "memoria-calculo", "arquivos-enviados"})
        QVERIFY2(r.saida.contains(nome), nome);
    TAmbienteTeste amb;
    // Without --pdf there is nowhere to write, so this is a usage error.
    QCOMPARE(Cli({"--pasta", amb.Pasta(), "relatorio", "inconsistencias"}).codigo, 2);
    QCOMPARE(Cli({"--pasta", amb.Pasta(), "relatorio", "nenhum", "--pdf", amb.Caminho("x.pdf")}).codigo, 2);
    QCOMPARE(Cli({"--pasta", amb.Pasta(), "relatorio", "inconsistencias", "--tipo", "4", "--pdf", amb.Caminho("x.pdf")})
                 .codigo,
             2);
}

// One row per report that must refuse an empty database. The guia and comprovante rows pass a line
// that matches no stored guide, and guia-arquivo passes a file identifier that is not registered.
void TesteProcessoRelatorio::semDados_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("inconsistencias") << QStringList{"inconsistencias"};
    QTest::newRow("saldo") << QStringList{"inconsistencias", "--tipo", "2"};
    QTest::newRow("fechamento") << QStringList{"fechamento"};
    QTest::newRow("guia") << QStringList{"guia", "858000000012345600239202405201310000000000000000"};
    QTest::newRow("guia-arquivo") << QStringList{"guia", "--arquivo", "123"};
    QTest::newRow("comprovante") << QStringList{"comprovante", "858000000012345600239202405201310000000000000000"};
    QTest::newRow("arquivos-enviados") << QStringList{"arquivos-enviados"};
}

// On an empty database every report exits 1 with the no-data message and writes no PDF at all.
void TesteProcessoRelatorio::semDados() {
    QFETCH(QStringList, args);
    TAmbienteTeste amb;
    const QString pdf = amb.Caminho("r.pdf");
    const Resultado r = Cli(QStringList{"--pasta", amb.Pasta(), "relatorio"} + args + QStringList{"--pdf", pdf});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erro.contains(QString::fromUtf8("Não há dados para emissão do relatório.")), qPrintable(r.erro));
    QVERIFY(!QFile::exists(pdf));
}

// Two type 1 inconsistencies in two companies are listed on one page. The type 3 one is left out,
// because that type belongs to the fechamento report tested below.
void TesteProcessoRelatorio::inconsistenciasDaFolha() {
    TAmbienteTeste amb;
    Inconsistencia(amb, 1, 109, "JOSE DA SILVA", "12345678901");
    Inconsistencia(amb, 1, 109, "MARIA SOUZA", "10987654321", "11222333000262", "OUTRA EMPRESA SA", 7);
    Inconsistencia(amb, 3, 109, "NAO APARECE", "11111111111");
    const QString pdf = amb.Caminho("inc.pdf");
    const Resultado r = Cli({"--pasta", amb.Pasta(), "relatorio", "inconsistencias", "--pdf", pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
    // Standard output is exactly a header plus one row holding the PDF path and its page count.
    QCOMPARE(r.saida, QString("ARQUIVO;PAGINAS\n%1;1\n").arg(pdf));
    QCOMPARE(PaginasPdf(pdf), 1);
    const QString t = TextoPdf(pdf);
    // Inscriptions and the PIS are printed formatted: 11222333000181 as 11.222.333/0001-81 and
    // 12345678901 as 123.45678.90-1.
    for (const QString& s : {QString::fromUtf8("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA"),
                             QString::fromUtf8("Tipo de Arquivo: FOLHA DE PAGAMENTO"), QString("PAG:"),
                             QString("001/001"), QString::fromUtf8("RESPONSÁVEL: 11.222.333/0001-81 - RESPONSAVEL MODELO"),
                             QString("EMPRESA: 11.222.333/0001-81 - EMPRESA MODELO LTDA"),
                             QString("EMPRESA: 11.222.333/0002-62 - OUTRA EMPRESA SA"), QString("JOSE DA SILVA"),
                             QString("123.45678.90-1"), QString("01/03/2010"), QString("REGISTRO"),
                             QString("LINHA DO ERRO"), QString::fromUtf8("Versão do Aplicativo: ")})
        QVERIFY2(t.contains(s), qPrintable(s + "\n---\n" + t));
    // Code 109 is printed padded to four digits, followed by a description.
    QVERIFY(t.contains(QRegularExpression("0109 - \\S")));
    QVERIFY(!t.contains("NAO APARECE"));
}

void TesteProcessoRelatorio::inconsistenciasDoFechamentoEmVariasPaginas() {
    TAmbienteTeste amb;
    // The 60 inserts share one transaction, committed before tolv-cli reads the database.
    amb.Sessao().IniciarTransacao();
    for (int i = 0; i < 60; ++i)
        Inconsistencia(amb, 3, 62, QString("TRABALHADOR %1").arg(i, 3, 10, QChar('0')), "12345678901");
    amb.Sessao().Commit();
    const QString pdf = amb.Caminho("fech.pdf");
    const Resultado r = Cli({"--pasta", amb.Pasta(), "relatorio", "fechamento", "--pdf", pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
    // The page count read from the PDF must match the output's last field and the PAG numbering.
    // For two pages that means 001/002 on the first page and 002/002 on the last.
    const int paginas = PaginasPdf(pdf);
    QVERIFY(paginas >= 2);
    QVERIFY(r.saida.endsWith(QString(";%1\n").arg(paginas)));
    const QString t = TextoPdf(pdf);
    QVERIFY(t.contains(QString::fromUtf8("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE FECHAMENTO")));
    QVERIFY(t.contains(QString("001/%1").arg(paginas, 3, 10, QChar('0'))));
    QVERIFY(t.contains(QString("%1/%1").arg(paginas, 3, 10, QChar('0'))));
    QVERIFY(t.contains("TRABALHADOR 000") && t.contains("TRABALHADOR 059"));
    // The file columns are hidden for the closing.
    QVERIFY(!t.contains("LINHA DO ERRO"));
    QVERIFY(!t.contains("REGISTRO"));
    QVERIFY(!t.contains("Tipo de Arquivo"));
}

void TesteProcessoRelatorio::guiaComCodigoDeBarrasLido() {
    TAmbienteTeste amb;
    // Codigo44 gives the bar code for a value. Guia stores a guide, paid when its last argument is
    // true, and returns the line the report takes as argument.
    const QString c1 = Codigo44(1234.56, 1), c2 = Codigo44(99.9, 2);
    const QString l1 = Guia(amb, c1, 1234.56, false);
    const QString l2 = Guia(amb, c2, 99.9, true);
    // Two workers are attached to the unpaid guide l1.
    GuiaIndividual(amb, l1, "12345678901", "JOSE DA SILVA");
    GuiaIndividual(amb, l1, "10987654321", "MARIA SOUZA");
    const QString pdf = amb.Caminho("guia.pdf");
    Resultado r = Cli({"--pasta", amb.Pasta(), "relatorio", "guia", l1, l2, "--pdf", pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
    // Each guide fills one page, with a Via Empresa and a Via Banco copy, so two lines give two
    // pages.
    QCOMPARE(PaginasPdf(pdf), 2);
    const QString t = TextoPdf(pdf);
    // simplified() folds the line breaks and runs of spaces in the PDF text, so the line printed
    // as four blocks of 12 characters and c1.mid(27, 17) under 11- Identificador can be matched as
    // single strings.
    for (const QString& s :
         {QString("Via Empresa"), QString("Via Banco"), QString::fromUtf8("01 - Razão social/Nome"),
          QString("EMPRESA MODELO LTDA"), QString("11.222.333/0001-81"), QString("70.040-010"),
          QString("61-32221234"), QString("1.234,56"), QString("99,90"), QString("13- Data de Validade = 20/05/2024"),
          QString::fromUtf8("Atenção: não receber após Validade"), QString("11- Identificador"), c1.mid(27, 17),
          QString("14 - Qtde Trabalhadores"), QString::fromUtf8("Autenticação mecânica"),
          l1.mid(0, 12) + " " + l1.mid(12, 12) + " " + l1.mid(24, 12) + " " + l1.mid(36, 12)})
        QVERIFY2(t.simplified().contains(s), qPrintable(s + "\n---\n" + t));
    // The guides of a file.
    r = Cli({"--pasta", amb.Pasta(), "relatorio", "guia", "--arquivo", "202405101020000000000000001234", "--pdf", pdf});
    QCOMPARE(r.codigo, 0);
    QCOMPARE(PaginasPdf(pdf), 2);

    // The first page at 300 dpi: zbarimg gives back exactly the 44 digits.
    r = Cli({"--pasta", amb.Pasta(), "relatorio", "guia", l1, "--pdf", pdf});
    QCOMPARE(r.codigo, 0);
    const QString png = amb.Caminho("pagina");
    // pdftoppm renders the first page at 300 dpi. -singlefile drops the page-number suffix, which
    // makes the image pagina.png.
    QCOMPARE(Rodar("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, png}).codigo, 0);
    // zbarimg is limited to interleaved 2 of 5 (-Sdisable, then -Si25.enable). --raw prints only
    // the decoded digits, one symbol per line.
    const Resultado z = Rodar("zbarimg", {"--quiet", "--raw", "-Sdisable", "-Si25.enable", png + ".png"});
    // On failure the image is kept in the temp folder as guia_falha.png before the check stops the
    // test.
    if (z.codigo != 0) QFile::copy(png + ".png", QDir::temp().filePath("guia_falha.png"));
    QVERIFY2(z.codigo == 0, qPrintable(z.erro + z.saida));
    const QStringList lidos = z.saida.split('\n', Qt::SkipEmptyParts);
    QVERIFY(!lidos.isEmpty());
    for (const QString& l : lidos) QCOMPARE(l.trimmed(), c1); // both copies
}

void TesteProcessoRelatorio::comprovante_data() {
    QTest::addColumn<bool>("paga");
    QTest::addColumn<QString>("titulo");
    // A paid guide yields a Comprovante and an unpaid one a Demonstrativo; the title is the only
    // row-specific text checked in the loop.
    QTest::newRow("paga") << true << QString::fromUtf8("Comprovante do Trabalhador de Recolhimento VADR Rescisório");
    QTest::newRow("nao-paga") << false
                              << QString::fromUtf8("Demonstrativo do Trabalhador de Recolhimento VADR Rescisório");
}

void TesteProcessoRelatorio::comprovante() {
    QFETCH(bool, paga);
    QFETCH(QString, titulo);
    TAmbienteTeste amb;
    const QString c = Codigo44(4697.13);
    const QString l = Guia(amb, c, 4697.13, paga);
    GuiaIndividual(amb, l, "12345678901", "JOSE DA SILVA");
    GuiaIndividual(amb, l, "10987654321", "MARIA SOUZA");
    const QString pdf = amb.Caminho("c.pdf");
    Resultado r = Cli({"--pasta", amb.Pasta(), "relatorio", "comprovante", l, "--pdf", pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
    QCOMPARE(PaginasPdf(pdf), 2);
    // Runs of spaces after a colon collapse to one, so padded labels like "Valor Trabalhador:
    // 4.681,66" match. Worked sums: 4680 + 1,11 + 0,55 = 4.681,66, and 4.681,66 + 2,22 + 12,50 +
    // 0,75 = 4.697,13.
    const QString t = TextoPdf(pdf).replace(QRegularExpression(":  +"), ": ");
    // Deposits 240 + 200 + 240 + 4000 and JAM 1,11 + 0,55; the company owes
    // those and the fine 2,22, the contribution 12,50 and its fine 0,75.
    for (const QString& s : {titulo, QString("Identificador: ") + c.mid(27, 17), QString("Dados do Empregador"),
                             QString("Dados do Trabalhador"), QString("JOSE DA SILVA"), QString("123.45678.90-1"),
                             QString("0001234/00056"), QString("30/04/2024 - I1"), QString::fromUtf8("Informações Financeiras"),
                             QString::fromUtf8("Remuneração/Saldo"), QString("Contrib.Social"), QString("10.000,00"),
                             QString("Valor Trabalhador: 4.681,66"), QString("Valor Devido pela Empresa: 4.697,13")})
        QVERIFY2(t.contains(s), qPrintable(s + "\n---\n" + t));
    // The payment block, the bank and agency, and the settlement date appear only for the paid
    // guide.
    QCOMPARE(t.contains(QString::fromUtf8("Informações de Pagamento da Guia")), paga);
    QCOMPARE(t.contains(QString::fromUtf8("Banco/Agência: 001/01234-5")), paga);
    QCOMPARE(t.contains(QString::fromUtf8("Data de Quitação: 21/05/2024")), paga);
    // Only the listed worker.
    r = Cli({"--pasta", amb.Pasta(), "relatorio", "comprovante", l, "--pis", "10987654321", "--pdf", pdf});
    QCOMPARE(r.codigo, 0);
    QCOMPARE(PaginasPdf(pdf), 1);
    QVERIFY(TextoPdf(pdf).contains("MARIA SOUZA"));
}

// tipo is the arquivos-enviados --tipo value. Each row lists texts that must appear and texts that
// must not.
void TesteProcessoRelatorio::solicitacoesDoRegistro_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<QStringList>("ausentes");
    QTest::newRow("saldo") << "7"
                           << QStringList{QString::fromUtf8("RELAÇÃO DOS ARQUIVOS DE SOLICITAÇÃO DE SALDO RESCISÓRIO ENVIADOS"),
                                          QString::fromUtf8("ARQUIVO: Solicitação de Saldo Rescisório"),
                                          "SALDO000000000000000000000001", "SaldoTOLV.SL", "11.222.333/0001-81",
                                          "EMPRESA MODELO LTDA", "123.45678.90-1", "JOSE DA SILVA", "109.87654.32-1",
                                          "MARIA SOUZA", "01/03/2010", "TOTAL DE TRABALHADORES DO ARQUIVO: 2"}
                           << QStringList{"REENVIO0000", "VALOR TOTAL"};
    QTest::newRow("reenvio") << "6"
                             << QStringList{QString::fromUtf8("RELATÓRIO PARA CONFERÊNCIA"),
                                            QString::fromUtf8("Solicitação de Reenvio de Guias Processadas"),
                                            "REENVIO0000000000000000000001", "11.222.333/0001-81",
                                            "EMPRESA MODELO LTDA", "TOTAL DE EMPRESAS DO ARQUIVO: 1"}
                             << QStringList{"SALDO0000", "JOSE DA SILVA"};
}

void TesteProcessoRelatorio::solicitacoesDoRegistro() {
    QFETCH(QString, tipo);
    QFETCH(QStringList, esperados);
    QFETCH(QStringList, ausentes);
    TAmbienteTeste amb;
    // Two registered files, of types 7 and 6, each with the same company. Only the type 7 file
    // gets workers, so the reenvio report shows a company total and no worker names.
    Sql(amb, "INSERT INTO SVADBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO, DT_GERACAO_ARQUIVO) "
             "VALUES ('SALDO000000000000000000000001', 7, '/tmp/SaldoTOLV.SL', '2024-05-20 10:00:00')");
    Sql(amb, "INSERT INTO SVADBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO, DT_GERACAO_ARQUIVO) "
             "VALUES ('REENVIO0000000000000000000001', 6, '/tmp/ReenvioTOLV.RE', '2024-05-21 10:00:00')");
    for (const char* id : {"SALDO000000000000000000000001", "REENVIO0000000000000000000001"})
        Sql(amb, QString("INSERT INTO SVADBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                         "NU_INSCRICAO_ENVIO, NU_ENVIO_EMPRESA, NO_RAZAO_SOCIAL) VALUES ('%1', 1, 11222333000181, 1, "
                         "'EMPRESA MODELO LTDA')").arg(id));
    for (const auto& [pis, nome] : {std::pair{"12345678901", "JOSE DA SILVA"}, {"10987654321", "MARIA SOUZA"}})
        Sql(amb, QString("INSERT INTO SVADBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                         "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NU_ENVIO_EMPRESA, "
                         "NO_EMPREGADO) VALUES ('SALDO000000000000000000000001', 1, 11222333000181, %1, 1, '2010-03-01', "
                         "1, '%2')").arg(pis, nome));
    const QString pdf = amb.Caminho("r.pdf");
    const Resultado r = Cli({"--pasta", amb.Pasta(), "relatorio", "arquivos-enviados", "--tipo", tipo, "--pdf", pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
    // Each type's report fits on one page and omits the other file's identifier.
    QCOMPARE(PaginasPdf(pdf), 1);
    const QString t = TextoPdf(pdf);
    for (const QString& s : esperados) QVERIFY2(t.contains(s), qPrintable(s + "\n---\n" + t));
    for (const QString& s : ausentes) QVERIFY2(!t.contains(s), qPrintable(s + "\n---\n" + t));
}

QTEST_GUILESS_MAIN(TesteProcessoRelatorio)
#include "test_processo_relatorio.moc"
