// Index tables import: archives refused for their shape, their control numbers
// or their lines leave the four tables exactly as they were; a good archive
// replaces them, ends the movement and gives the new payment window; the
// archive of the demonstration edition loads back.
#include "calc/unDatasProcesso.h"
#include "calc/unTEdicaoDemonstracao.h"
#include "common/TolvTeste.h"
#include "files/in/unTImportacaoIndice.h"
#include "store/unTAmbiente.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Only these four tables are checked for being unchanged or replaced by an import.
const QStringList TABELAS{"SVADBT15_DIA_UTIL", "SVADBT16_INDICE_GUIA_RESCISORIA", "SVADBT17_INDICE_SIMPLIFICADO",
                          "SVADBT18_INDICE_PRORATA"};

// The content of the four tables, row by row, in key order.
QStringList Conteudo() {
    // Each table's name goes in before its rows, so an emptied table still differs from one that
    // moved its rows elsewhere. Business days sort by their single key and the index tables by
    // their first three columns, which makes two reads of the same content compare equal.
    QStringList r;
    for (const QString& t : TABELAS) {
        auto ds = DBUtils()->AbrirConsulta("SELECT * FROM " + t +
                                           (t.contains("T15") ? " ORDER BY 1" : " ORDER BY 1, 2, 3"));
        r << t;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList c;
            for (int i = 0; i < ds->FieldCount(); ++i) c << ds->Valor(i).toString();
            r << c.join('|');
        }
    }
    return r;
}

// Returns the first column of the first row, or a null QString when the query gives no rows.
QString Escalar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString();
}

// A small edition of May 2031: three business days, one guide row, one
// simplified row, two pro-rata rows.
QMap<QString, QByteArray> EdicaoPequena() {
    QMap<QString, QByteArray> a;
    // The map keys are the names of the data files. Lines end in CRLF, and the last business-day
    // line also carries a trailing semicolon.
    a["DIAUTIL"] = "INSERT INTO SVADBT15_DIA_UTIL (DT_UTIL) VALUES ('2031-05-12')\r\n"
                   "INSERT INTO SVADBT15_DIA_UTIL (DT_UTIL) VALUES ('2031-05-13')\r\n"
                   "INSERT INTO SVADBT15_DIA_UTIL (DT_UTIL) VALUES ('2031-05-14');\r\n";
    a["GUIARESCISORIA"] = "INSERT INTO SVADBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                          "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES "
                          "('2031-05-01', '2031-05-07', '2031-05-12', 0.0812, 0.41)\r\n";
    a["SIMPLIFICADO"] = "INSERT INTO SVADBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                        "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67) VALUES ('2031-05-01', '2031-04-01', 0.0025)\r\n";
    // The two pro-rata rows differ only in DT_RECOLHIMENTO_PRORATA.
    a["PRORATA"] = "INSERT INTO SVADBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                   "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES ('2031-05-01', '2031-05-12', 0.08, "
                   "0.088, 0.084)\r\n"
                   "INSERT INTO SVADBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                   "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES ('2031-05-01', '2031-05-13', 0.08, "
                   "0.088, 0.084)\r\n";
    return a;
}

// How an archive of the test departs from a good one.
enum TDefeito { Nenhum, NonaEntrada, ExtensaoErrada, DadoTocado, FalhaProrata, OutraTabela, NaoInsercao };

// Writes the data files with a fixed time, their control numbers and packs
// them (plus what the defect asks for) into IndicesTOLV.zip.
QString MontarArquivo(const QString& pasta, TDefeito defeito) {
    // QMap iterates in key order, so the files are written and listed as DIAUTIL, GUIARESCISORIA,
    // PRORATA, SIMPLIFICADO.
    QMap<QString, QByteArray> dados = EdicaoPequena();
    if (defeito == FalhaProrata) // the same key twice: the engine refuses the second row
        dados["PRORATA"] += dados["PRORATA"].split('\n').first() + "\n";
    if (defeito == OutraTabela)
        dados["SIMPLIFICADO"] += "INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2031-05-12')\r\n";
    if (defeito == NaoInsercao) dados["GUIARESCISORIA"] += "DELETE FROM SVADBG04_VINCULO_EMPREGATICIO\r\n";
    const QDateTime quando(QDate(2031, 5, 3), QTime(14, 27));
    QStringList nomes;
    QDir().mkpath(pasta + "/conteudo");
    const QString dir = pasta + "/conteudo";
    for (auto it = dados.cbegin(); it != dados.cend(); ++it) {
        QFile f(dir + "/" + it.key());
        if (!f.open(QIODevice::WriteOnly)) qFatal("gravação");
        f.write(it.value());
        // Flushing before setting the time keeps a later buffered write from moving the
        // modification time away from the one stamped here.
        f.flush();
        // For DadoTocado, only PRORATA gets a time one hour later. Its control file still holds
        // the number for the fixed time, so the control no longer matches.
        const QDateTime tempo = defeito == DadoTocado && it.key() == "PRORATA" ? quando.addSecs(3600) : quando;
        f.setFileTime(tempo, QFileDevice::FileModificationTime);
        f.close();
        QString controle = it.key() + ".001";
        if (defeito == ExtensaoErrada && it.key() == "PRORATA") controle = "PRORATA.002";
        QFile c(dir + "/" + controle);
        if (!c.open(QIODevice::WriteOnly)) qFatal("gravação");
        // Every control file holds the number made from the fixed time, never from the time
        // actually stamped on the file.
        c.write(QByteArray::number(TUtilitarios::NumeroControleDataArquivo(quando)) + "\r\n");
        c.close();
        // A good archive has eight entries, each data file followed by its control. For
        // ExtensaoErrada, PRORATA's control is listed as PRORATA.002.
        nomes << it.key() << controle;
    }
    // An extra text file makes a ninth entry, and its name is what the refusal detail must
    // mention.
    if (defeito == NonaEntrada) {
        QFile f(dir + "/LEIAME.TXT");
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        nomes << "LEIAME.TXT";
    }
    const QString arquivo = pasta + "/IndicesTOLV.zip";
    QString erro;
    // A failure to pack aborts the whole test run with the packer's error text.
    if (!CompactarArquivosIndice(dir, nomes, arquivo, &erro)) qFatal("%s", qPrintable(erro));
    return arquivo;
}

// Opens a payment movement dated twelve days after the edital date and loads it. A good import can
// then be shown to end the movement, and a refused one to keep it.
void AbrirMovimento() {
    CarregarDataEdital();
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('" +
                           DataParaQDate(DataEdital).addDays(12).toString("yyyy-MM-dd") + "')");
    CarregarDataPagamento();
}

} // namespace

class TesteImportacaoIndice : public QObject {
    Q_OBJECT
private slots:
    void recusados_data();
    void recusados();
    void bomArquivoSubstituiTabelasEEncerraMovimento();
    void nomeDoArquivo_data();
    void nomeDoArquivo();
    void arquivoDaEdicaoDemonstracaoVoltaIgual();
};

void TesteImportacaoIndice::recusados_data() {
    QTest::addColumn<int>("defeito");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("nona entrada") << int(NonaEntrada) << "LEIAME.TXT";
    QTest::newRow("controle com outra extensão") << int(ExtensaoErrada) << "PRORATA.002";
    QTest::newRow("arquivo de dados tocado") << int(DadoTocado) << "O arquivo PRORATA não confere";
    QTest::newRow("comando que falha em PRORATA") << int(FalhaProrata) << "PRORATA, linha 3";
    QTest::newRow("INSERT em outra tabela") << int(OutraTabela) << "SIMPLIFICADO, linha 2";
    QTest::newRow("linha que não é INSERT") << int(NaoInsercao) << "GUIARESCISORIA, linha 2";
}

// Captures the tables, the counts, the payment and edital dates, and the number of bonds. A
// refused import must leave every one of them as it was.
void TesteImportacaoIndice::recusados() {
    QFETCH(int, defeito);
    QFETCH(QString, motivo);
    TAmbienteTeste amb;
    AbrirMovimento();
    const TDateTime pagamento = DataPagamento, edital = DataEdital;
    const QStringList antes = Conteudo();
    const QString movimentos = Escalar("SELECT COUNT(*) FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    const QString vinculos = Escalar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO");

    TImportacaoIndice imp;
    // Every defect, whether in shape, control or line, yields the same code 0192. Only the detail
    // text tells them apart.
    QCOMPARE(imp.Importar(MontarArquivo(amb.Caminho("entrada"), TDefeito(defeito))), QString("0192"));
    QVERIFY2(imp.Detalhe().contains(motivo), qPrintable(imp.Detalhe()));
    // A refusal must not leave the session inside a transaction.
    QVERIFY(!DBUtils()->EmTransacao());
    QCOMPARE(Conteudo(), antes);
    QCOMPARE(Escalar("SELECT COUNT(*) FROM SVADBG01_ABERTURA_RECOLHIMENTO"), movimentos);
    QCOMPARE(Escalar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO"), vinculos);
    QCOMPARE(DataPagamento, pagamento);
    QCOMPARE(DataEdital, edital);
    // Nothing extracted stays in the working folder.
    QCOMPARE(QDir(TImportacaoIndice::PastaTrabalho()).entryList(QDir::Files), QStringList());
}

void TesteImportacaoIndice::bomArquivoSubstituiTabelasEEncerraMovimento() {
    TAmbienteTeste amb;
    AbrirMovimento();
    QVERIFY(DataPagamento > 0);
    TImportacaoIndice imp;
    bool concluiu = false;
    // The completion callback must fire on success.
    imp.FAoConcluir = [&] { concluiu = true; };
    // An empty code means the archive was accepted.
    const QString codigo = imp.Importar(MontarArquivo(amb.Caminho("entrada"), Nenhum));
    QVERIFY2(codigo.isEmpty(), qPrintable(imp.Detalhe()));
    QVERIFY(concluiu);
    QCOMPARE(Escalar("SELECT COUNT(*) FROM SVADBT15_DIA_UTIL"), QString("3"));
    QCOMPARE(Escalar("SELECT COUNT(*) FROM SVADBT16_INDICE_GUIA_RESCISORIA"), QString("1"));
    QCOMPARE(Escalar("SELECT COUNT(*) FROM SVADBT17_INDICE_SIMPLIFICADO"), QString("1"));
    QCOMPARE(Escalar("SELECT COUNT(*) FROM SVADBT18_INDICE_PRORATA"), QString("2"));
    // A successful import empties the movement table and clears the payment date. The edital date
    // becomes the one written in the archive.
    QCOMPARE(Escalar("SELECT COUNT(*) FROM SVADBG01_ABERTURA_RECOLHIMENTO"), QString("0"));
    QCOMPARE(DataPagamento, DataVazia);
    QCOMPARE(DataParaQDate(DataEdital), QDate(2031, 5, 1));
    QCOMPARE(Utilitarios()->TextoJanelaPagamento(true), QString::fromUtf8("10/05/2031 à 09/06/2031"));
    QVERIFY(!DBUtils()->EmTransacao());
    QCOMPARE(QDir(TImportacaoIndice::PastaTrabalho()).entryList(QDir::Files), QStringList());
}

void TesteImportacaoIndice::nomeDoArquivo_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("IndicesTOLV.zip") << "/x/IndicesTOLV.zip" << true;
    QTest::newRow("ind_tolv.zip") << "/x/ind_tolv.zip" << true;
    // The directory part is ignored. The name check is case-sensitive, since the lowercase
    // spelling is refused while the first spelling is accepted.
    QTest::newRow("indicestolv.zip") << "/x/indicestolv.zip" << false;
    QTest::newRow("outro") << "/x/Indices.zip" << false;
}

void TesteImportacaoIndice::nomeDoArquivo() {
    QFETCH(QString, nome);
    QFETCH(bool, aceito);
    QCOMPARE(TImportacaoIndice::NomeArquivoAceito(nome), aceito);
}

void TesteImportacaoIndice::arquivoDaEdicaoDemonstracaoVoltaIgual() {
    TAmbienteTeste amb;
    const QStringList original = Conteudo();
    QString erro;
    // The demonstration archive is built from the database without writing to it, as the next
    // comparison checks.
    const QString arquivo = GerarArquivoIndicesDemonstracao(QDate(2027, 3, 1), amb.Pasta(), &erro);
    QVERIFY2(!arquivo.isEmpty(), qPrintable(erro));
    QCOMPARE(QFileInfo(arquivo).fileName(), QString("IndicesTOLV.zip"));
    // Making the archive changes nothing in the database.
    QCOMPARE(Conteudo(), original);

    TImportacaoIndice imp;
    QCOMPARE(imp.Importar(arquivo), QString());
    QCOMPARE(DataParaQDate(DataEdital), QDate(2027, 3, 1));
    const QStringList importado = Conteudo();
    // Writes the same edition straight into the database. The result must equal what importing its
    // archive left.
    GerarEdicaoDemonstracao(*DBUtils(), QDate(2027, 3, 1));
    QCOMPARE(importado, Conteudo());
}

QTEST_GUILESS_MAIN(TesteImportacaoIndice)
#include "test_importacao_indice.moc"
