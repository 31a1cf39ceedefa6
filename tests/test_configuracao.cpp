// MIRZ.ini rules, the exchange folders and the closing down of the process.
#include "common/TolvTeste.h"

#include "app/unTConfiguracao.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The slots are declared here and defined below. Each *_data slot feeds the rows of the slot with
// the same name.
class TesteConfiguracao : public QObject {
    Q_OBJECT
private slots:
    void interpretar_data();
    void interpretar();
    void lerArquivo_data();
    void lerArquivo();
    void arquivoInexistente();
    void pastasTroca();
    void encerrarEsvaziaTemp();
};

// A line takes effect only if it holds the key in upper case and has exactly "S" after the first
// "=". The key may sit anywhere in the line, but blanks around "=" or after the value stop the
// match. A lower-case value counts, and GravaArquivo is stored as "S". Once a flag is set, a later
// "N" does not clear it. SelecionaArquivoTramvel defaults to "S" and changes only with "N".
void TesteConfiguracao::interpretar_data() {
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<bool>("log");
    QTest::addColumn<QString>("grava");
    QTest::addColumn<QString>("seleciona");
    QTest::newRow("vazio: padrões") << QStringList{} << false << "N" << "S";
    QTest::newRow("tudo ligado") << QStringList{"LOGSQL=S", "GRAVA_ARQUIVO=S", "SELECIONA_ARQUIVO_TRAMVEL=N"} << true
                                 << "S" << "N";
    QTest::newRow("brancos em volta do igual") << QStringList{"LOGSQL = S"} << false << "N" << "S";
    QTest::newRow("chave minúscula") << QStringList{"logsql=S"} << false << "N" << "S";
    QTest::newRow("valor minúsculo") << QStringList{"LOGSQL=s", "GRAVA_ARQUIVO=s"} << true << "S" << "S";
    QTest::newRow("sem igual") << QStringList{"LOGSQL"} << false << "N" << "S";
    QTest::newRow("uma vez ligado não desliga") << QStringList{"GRAVA_ARQUIVO=S", "GRAVA_ARQUIVO=N"} << false << "S"
                                                << "S";
    QTest::newRow("chave em qualquer parte da linha") << QStringList{"xxLOGSQLyy=S"} << true << "N" << "S";
    QTest::newRow("valor é tudo depois do primeiro igual") << QStringList{"LOGSQL=S=S"} << false << "N" << "S";
    QTest::newRow("branco depois do valor") << QStringList{"LOGSQL=S "} << false << "N" << "S";
    QTest::newRow("linhas alheias ignoradas") << QStringList{"[GERAL]", "; comentario", "OUTRA=S"} << false << "N"
                                              << "S";
    QTest::newRow("seleciona só muda com N") << QStringList{"SELECIONA_ARQUIVO_TRAMVEL=X"} << false << "N" << "S";
}

// Parses the lines given directly, with no file involved; the defaults come from an empty list.
void TesteConfiguracao::interpretar() {
    QFETCH(QStringList, linhas);
    QFETCH(bool, log);
    QFETCH(QString, grava);
    QFETCH(QString, seleciona);
    const TConfiguracao c = InterpretarConfiguracao(linhas);
    QCOMPARE(c.LogSQL, log);
    QCOMPARE(c.GravaArquivo, grava);
    QCOMPARE(c.SelecionaArquivoTramvel, seleciona);
}

// CR LF and LF both split lines. A last line without an ending is kept, and an empty file gives an
// empty list.
void TesteConfiguracao::lerArquivo_data() {
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QStringList>("linhas");
    QTest::newRow("crlf") << QByteArray("LOGSQL=S\r\nGRAVA_ARQUIVO=N\r\n") << QStringList{"LOGSQL=S", "GRAVA_ARQUIVO=N"};
    QTest::newRow("lf sem fim de linha") << QByteArray("LOGSQL=S\nX") << QStringList{"LOGSQL=S", "X"};
    QTest::newRow("vazio") << QByteArray() << QStringList{};
}

// The file lives in a QTemporaryDir, which is deleted when the slot ends.
void TesteConfiguracao::lerArquivo() {
    QFETCH(QByteArray, conteudo);
    QFETCH(QStringList, linhas);
    QTemporaryDir dir;
    QFile f(dir.filePath("MIRZ.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();
    QStringList lidas;
    QVERIFY(CarregarLinhasConfiguracao(f.fileName(), lidas));
    QCOMPARE(lidas, linhas);
    // The value is taken as written: "S" before CR LF switches the log on.
    if (conteudo.startsWith("LOGSQL=S")) QVERIFY(InterpretarConfiguracao(lidas).LogSQL);
}

// A failed read must also clear the list passed in, which starts here as {"x"}.
void TesteConfiguracao::arquivoInexistente() {
    QTemporaryDir dir;
    QStringList linhas{"x"};
    QVERIFY(!CarregarLinhasConfiguracao(dir.filePath("MIRZ.ini"), linhas));
    QVERIFY(linhas.isEmpty());
    // A folder in the file's place cannot be read either.
    QDir(dir.path()).mkdir("MIRZ.ini");
    QVERIFY(!CarregarLinhasConfiguracao(dir.filePath("MIRZ.ini"), linhas));
}

// A file named "Guia Processada" blocks that folder. Creation must still go on to the five other
// folders, and it must leave the file as it was. PastasTroca lists seven paths. The second call
// runs over folders that already exist.
void TesteConfiguracao::pastasTroca() {
    QTemporaryDir dir;
    // A file where a folder should be: that folder fails, the others are made.
    QDir(dir.path()).mkdir("Arquivos");
    QFile bloqueio(dir.filePath("Arquivos/Guia Processada"));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    CriarPastasTroca(dir.path());
    const QStringList esperadas{"Arquivos/Solicitacao de Saldo", "Arquivos/Solicitacao de Reenvio",
                                "Arquivos/Saldo Rescisorio", "Arquivos/Guia Rescisoria",
                                "Arquivos/Arquivo de Ocorrencia"};
    for (const QString& p : esperadas) QVERIFY2(QFileInfo(dir.filePath(p)).isDir(), qPrintable(p));
    QVERIFY(QFileInfo(dir.filePath("Arquivos/Guia Processada")).isFile());
    QCOMPARE(PastasTroca().size(), 7);
    CriarPastasTroca(dir.path()); // again: nothing changes, nothing fails
}

// Files directly in TEMP are removed whatever their extension, but the subfolder and its file
// stay, and so does TEMP itself. The insert is made inside a transaction that is never committed.
// After reconnecting, no company is found.
void TesteConfiguracao::encerrarEsvaziaTemp() {
    TAmbienteTeste amb;
    QDir(amb.Pasta()).mkpath("TEMP/sub");
    amb.GravarArquivo("TEMP/a.txt", {"a"});
    amb.GravarArquivo("TEMP/b.QY", {"b"});
    amb.GravarArquivo("TEMP/sub/c.txt", {"c"});
    amb.Sessao().IniciarTransacao();
    amb.Sessao().ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO) VALUES (1, 1)");
    EncerrarProcesso(amb.Pasta());
    QVERIFY(!amb.Sessao().Conectado());
    QVERIFY(QDir(amb.Caminho("TEMP")).exists());
    QVERIFY(!QFile::exists(amb.Caminho("TEMP/a.txt")));
    QVERIFY(!QFile::exists(amb.Caminho("TEMP/b.QY")));
    QVERIFY(QFile::exists(amb.Caminho("TEMP/sub/c.txt")));
    amb.Sessao().Conectar();
    QVERIFY(!ExisteEmpresa()); // the open transaction was rolled back
}

QTEST_GUILESS_MAIN(TesteConfiguracao)
#include "test_configuracao.moc"
