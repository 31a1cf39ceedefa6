// Files given to the loads of tolv-cli that are not plain, readable files of
// their format: FIFOs, folders, devices, missing or unreadable paths, files
// too large, files of one endless line. Each is refused at once with a text
// that says what is wrong, and the memory the process takes stays small
// whatever the file. Also the bounded line reader itself.
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "files/in/unTImportacaoIndice.h"
#include "maintenance/unTBackup.h"
#include "store/unTAmbiente.h"
#include "store/unTArquivoEntrada.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

#include <zip.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using ProcessoTeste::Resultado;

namespace {

// Long enough for a slow machine; a load blocked in open() never ends.
constexpr int LIMITE_MS = 60000;

// Runs the binary with the 60 s limit, so a load that blocks in open() fails the test instead of
// hanging it.
Resultado Cli(const QStringList& args) {
    return ProcessoTeste::Rodar(ProcessoTeste::CaminhoCli(), args, LIMITE_MS);
}

// The largest resident size (MB) any finished child of this process reached.
long PicoFilhosMB() {
    // RUSAGE_CHILDREN gives the peak over every child waited for so far, not only the last one; on
    // Linux ru_maxrss is in kilobytes, hence the division by 1024.
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    return uso.ru_maxrss / 1024;
}

// A file of `tamanho` bytes with no line break at all: one endless line (the
// file is sparse, it takes no room on the disk).
void ArquivoDeUmaLinha(const QString& caminho, qint64 tamanho) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // resize pads with zero bytes, which hold neither CR nor LF, so the whole file is one line; on
    // file systems with sparse files the padding takes no blocks.
    f.write("00");
    QVERIFY(f.resize(tamanho));
}

} // namespace

class TesteProcessoEntradas : public QObject {
    Q_OBJECT
private slots:
    void caminhoNaoRegular_data();
    void caminhoNaoRegular();
    void semPermissao_data();
    void semPermissao();
    void linhaSemFim_data();
    void linhaSemFim();
    void leitorLinhas_data();
    void leitorLinhas();
    void leitorLinhaNoLimite();
    void leitorTotal();
    void restauracaoRecusada_data();
    void restauracaoRecusada();
    void restauracaoDeUmaLinhaSemFim();
    void indicesComLinhaSemFim();
    void consultaForaDaTransacao_data();
    void consultaForaDaTransacao();
    void consultaComNomesInofensivos_data();
    void consultaComNomesInofensivos();
};

void TesteProcessoEntradas::caminhoNaoRegular_data() {
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("esperado");
    // Each of these eight commands takes a file path; with four kinds of path each, this makes 32
    // rows.
    const char* comandos[] = {"importar-folha",  "carregar-guias", "carregar-ocorrencias", "carregar-reenvios",
                              "carregar-saldos", "protocolo",      "restaurar",            "importar-indices"};
    for (const char* c : comandos) {
        QTest::newRow(qPrintable(QString("%1 FIFO").arg(c))) << c << "fifo" << "é um FIFO";
        QTest::newRow(qPrintable(QString("%1 pasta").arg(c))) << c << "pasta" << "é uma pasta";
        QTest::newRow(qPrintable(QString("%1 dispositivo").arg(c))) << c << "dispositivo" << "é um dispositivo";
        QTest::newRow(qPrintable(QString("%1 inexistente").arg(c))) << c << "inexistente" << "Arquivo inexistente";
    }
}

// A FIFO nobody writes to would block open() for ever; a folder or a device
// is no file of the format. Each is refused before it is opened, and the
// text says what the path is.
void TesteProcessoEntradas::caminhoNaoRegular() {
    QFETCH(QString, comando);
    QFETCH(QString, tipo);
    QFETCH(QString, esperado);
    TAmbienteTeste amb;
    QString caminho;
    if (tipo == "fifo") {
        caminho = amb.Caminho("ENTRADA.QY");
        // A FIFO whose write end nobody opens, so an open for reading would wait for ever.
        QCOMPARE(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
    } else if (tipo == "pasta") {
        caminho = amb.Caminho("PASTA.QY");
        QVERIFY(QDir().mkpath(caminho));
    } else if (tipo == "dispositivo") {
        // A character device that yields zero bytes without end.
        caminho = "/dev/zero";
    } else {
        caminho = amb.Caminho("NAO_EXISTE.QY");
    }
    const Resultado r = Cli({"--pasta", amb.Pasta(), comando, caminho});
    QVERIFY2(r.codigo == 1, qPrintable(QString("código %1\n%2\n%3").arg(r.codigo).arg(r.saida, r.erro)));
    QVERIFY2(r.erro.contains(esperado), qPrintable(r.erro));
    // The message names the path, so it says which argument was wrong.
    QVERIFY2(r.erro.contains(caminho), qPrintable(r.erro));
    // Never a complaint about the content of something that was not read.
    QVERIFY2(!r.erro.contains("leiaute") || r.erro.contains(esperado), qPrintable(r.erro));
    // A path that exists must not be refused as missing.
    if (tipo != "inexistente") QVERIFY2(!r.erro.contains("Arquivo inexistente"), qPrintable(r.erro));
}

void TesteProcessoEntradas::semPermissao_data() {
    QTest::addColumn<QString>("comando");
    for (const char* c : {"importar-folha", "carregar-guias", "carregar-ocorrencias", "carregar-reenvios",
                          "carregar-saldos", "protocolo"})
        QTest::newRow(c) << c;
}

void TesteProcessoEntradas::semPermissao() {
    QFETCH(QString, comando);
    // The superuser reads past the permission bits, so denying the read cannot be tested.
    if (::geteuid() == 0) QSKIP("o administrador lê qualquer arquivo: sem como negar a leitura");
    TAmbienteTeste amb;
    amb.GravarArquivo("TRANCADO.QY", {"00"});
    const QString caminho = amb.Caminho("TRANCADO.QY");
    // Only the owner's write bit stays, so the owner cannot read the file.
    QVERIFY(QFile::setPermissions(caminho, QFileDevice::WriteOwner));
    const Resultado r = Cli({"--pasta", amb.Pasta(), comando, caminho});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erro.contains("Sem permissão para ler o arquivo " + caminho), qPrintable(r.erro));
}

void TesteProcessoEntradas::linhaSemFim_data() {
    QTest::addColumn<QString>("comando");
    QTest::addColumn<QString>("esperado");
    // Each load refuses the first line longer than its own bound, and the message names that
    // bound.
    QTest::newRow("importar-folha") << "importar-folha" << "passa de 424 caracteres";
    QTest::newRow("carregar-guias") << "carregar-guias" << "passa de 597 caracteres";
    QTest::newRow("carregar-ocorrencias") << "carregar-ocorrencias" << "passa de 564 caracteres";
    QTest::newRow("carregar-reenvios") << "carregar-reenvios" << "passa de 564 caracteres";
    // These two take smaller files: the size alone refuses it.
    QTest::newRow("carregar-saldos") << "carregar-saldos" << "é grande demais";
    QTest::newRow("protocolo") << "protocolo" << "é grande demais";
}

// A 200 MB file of one line: refused at its first block, the process stays
// small (before, the whole file was held, decoded and split: some 800 MB).
void TesteProcessoEntradas::linhaSemFim() {
    QFETCH(QString, comando);
    QFETCH(QString, esperado);
    TAmbienteTeste amb;
    const QString caminho = amb.Caminho("TOLV.RE");
    // 200 MB with no break, far above the 200 MB peak allowed below only if the file were read
    // whole.
    ArquivoDeUmaLinha(caminho, 200LL * 1024 * 1024);
    const Resultado r = Cli({"--pasta", amb.Pasta(), comando, caminho});
    // Removed before the checks, so a failing check leaves no 200 MB file behind.
    QFile::remove(caminho);
    QVERIFY2(r.codigo == 1, qPrintable(QString("código %1\n%2").arg(r.codigo).arg(r.erro)));
    QVERIFY2(r.erro.contains(esperado), qPrintable(r.erro));
    const long pico = PicoFilhosMB();
    // A peak under 200 MB, less than the file itself, shows the file was never held whole.
    QVERIFY2(pico < 200, qPrintable(QString("pico de memória de tolv-cli: %1 MB").arg(pico)));
}

void TesteProcessoEntradas::leitorLinhas_data() {
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QStringList>("linhas");
    // The rows cover CR LF, lone LF, lone CR, a last line without a break, empty lines, and LF
    // followed by CR, which is two breaks: "a\n\rb" yields "a", "" and "b".
    QTest::newRow("vazio") << QByteArray() << QStringList();
    QTest::newRow("CR LF") << QByteArray("a\r\nbb\r\n") << QStringList{"a", "bb"};
    QTest::newRow("LF") << QByteArray("a\nbb\n") << QStringList{"a", "bb"};
    QTest::newRow("CR") << QByteArray("a\rbb\r") << QStringList{"a", "bb"};
    QTest::newRow("última sem quebra") << QByteArray("a\r\nbb") << QStringList{"a", "bb"};
    // Four breaks give four lines, "", "", "a" and ""; nothing extra appears after the last break.
    QTest::newRow("linhas vazias") << QByteArray("\r\n\r\na\n\n") << QStringList{"", "", "a", ""};
    QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    // A CR LF split between two blocks of the reader is one break.
    QByteArray partido(64 * 1024 - 1, 'x');
    partido += "\r\nfim";
    QTest::newRow("CR LF entre blocos") << partido << QStringList{QString(64 * 1024 - 1, 'x'), "fim"};
}

void TesteProcessoEntradas::leitorLinhas() {
    QFETCH(QByteArray, conteudo);
    QFETCH(QStringList, linhas);
    QBuffer b(&conteudo);
    QVERIFY(b.open(QIODevice::ReadOnly));
    // A bound of 100000 bytes per line, above any line in these rows.
    TLeitorLinhas leitor(b, 100000);
    QStringList lidas;
    QByteArray l;
    TLeitorLinhas::EEstado e;
    while ((e = leitor.Proxima(l)) == TLeitorLinhas::Linha) lidas << QString::fromLatin1(l);
    QCOMPARE(e, TLeitorLinhas::Fim);
    QCOMPARE(lidas, linhas);
    // NumeroLinha counts the lines returned, 4 for "linhas vazias".
    QCOMPARE(leitor.NumeroLinha(), qint64(linhas.size()));
}

// A line of exactly the bound is read; one byte more stops the reading there.
void TesteProcessoEntradas::leitorLinhaNoLimite() {
    // With a bound of 10 the ten 'a' fit and the eleven 'b' exceed it by one byte.
    QByteArray conteudo = QByteArray(10, 'a') + "\r\n" + QByteArray(11, 'b') + "\r\n" + "c\r\n";
    QBuffer b(&conteudo);
    QVERIFY(b.open(QIODevice::ReadOnly));
    TLeitorLinhas leitor(b, 10);
    QByteArray l;
    QCOMPARE(leitor.Proxima(l), TLeitorLinhas::Linha);
    QCOMPARE(l, QByteArray(10, 'a'));
    QCOMPARE(leitor.Proxima(l), TLeitorLinhas::LinhaLonga);
    QCOMPARE(leitor.NumeroLinha(), qint64(2));
    // On refusal l comes back empty, so no part of the long line is handed out.
    QVERIFY(l.isEmpty());
    // Once stopped it stays stopped.
    QVERIFY(leitor.Proxima(l) != TLeitorLinhas::Linha);
}

// More bytes than the whole may hold stop the reading, lines short or not.
void TesteProcessoEntradas::leitorTotal() {
    QByteArray conteudo;
    for (int i = 0; i < 20000; ++i) conteudo += "linha\r\n";
    QBuffer b(&conteudo);
    QVERIFY(b.open(QIODevice::ReadOnly));
    // The third argument caps the whole read at 1000 bytes; 20000 lines of 7 bytes make 140000, so
    // the reader stops long before the end.
    TLeitorLinhas leitor(b, 100, 1000);
    QByteArray l;
    TLeitorLinhas::EEstado e;
    while ((e = leitor.Proxima(l)) == TLeitorLinhas::Linha) {
    }
    QCOMPARE(e, TLeitorLinhas::Grande);
}

namespace {

// The table name goes into the SQL as given.
int Contar(TAmbienteTeste& amb, const QString& tabela) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + tabela);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// A small database whose rows hang together: a company, three workers with
// their bonds, a company guide of a registered file with a worker's guide.
void Povoar(TAmbienteTeste& amb) {
    TIbxUtils& s = amb.Sessao();
    // Without the index edition the archives stay small and quick to restore.
    for (const char* t : {"SVADBT15_DIA_UTIL", "SVADBT16_INDICE_GUIA_RESCISORIA", "SVADBT17_INDICE_SIMPLIFICADO",
                          "SVADBT18_INDICE_PRORATA"})
        s.ExecutarSQL(QString("DELETE FROM %1").arg(t));
    s.ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
                  "VALUES (1, 11222333000181, 'ACME LTDA', 'A')");
    // PIS 10000000001 to 10000000003 with admissions 2020-01-01 to 2020-01-03; the first bond is
    // the one the worker guide refers to.
    for (int i = 1; i <= 3; ++i) {
        s.ExecutarSQL(QString("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (1000000000%1, 'T%1')").arg(i));
        s.ExecutarSQL(QString("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO) VALUES (1, 11222333000181, 1000000000%1, 1, "
                              "DATE '2020-01-0%1')")
                          .arg(i));
    }
    // File '777' is the company guide's file, and the worker guide refers to that guide by bar
    // code '123'; the refusal cases empty one side of each of these links.
    s.ExecutarSQL("INSERT INTO SVADBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO) VALUES ('777', 3)");
    s.ExecutarSQL("INSERT INTO SVADBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO) VALUES ('123', '777')");
    s.ExecutarSQL("INSERT INTO SVADBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, NU_CATEGORIA_GUIA, DT_ADMISSAO_GUIA) "
                  "VALUES ('123', 10000000001, 1, DATE '2020-01-01')");
}

// The tables Povoar fills, compared before and after each restore.
const char* const TABELAS_CONTADAS[] = {"SVADBG02_EMPRESA", "SVADBG03_EMPREGADO", "SVADBG04_VINCULO_EMPREGATICIO",
                                        "SVADBG08_GUIA_TOTALIZADORA", "SVADBG09_GUIA_INDIVIDUAL", "SVADBG13_ARQUIVO"};

QString Contagens(TAmbienteTeste& amb) {
    QStringList r;
    // One "table=count" pair per table, joined by spaces, so a single string comparison covers all
    // six.
    for (const char* t : TABELAS_CONTADAS) r << QString("%1=%2").arg(t).arg(Contar(amb, t));
    return r.join(' ');
}

void Gravar(const QString& caminho, const QByteArray& conteudo) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write fails the test.
    QCOMPARE(f.write(conteudo), conteudo.size());
}

// Every file of the folder into an archive without any password.
bool CompactarSemSenha(const QString& pasta, const QString& arquivo) {
    int codigo = 0;
    // ZIP_TRUNCATE replaces any archive at that path, and no entry gets encryption, which is what
    // the "sem senha" case needs.
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!z) return false;
    for (const QString& nome : QDir(pasta).entryList(QDir::Files)) {
        // The whole file (offset 0, length -1) goes in under its bare name; on any failure the
        // archive is discarded and nothing is written.
        zip_source_t* f = zip_source_file(z, QFile::encodeName(QDir(pasta).filePath(nome)).constData(), 0, -1);
        if (!f || zip_file_add(z, nome.toUtf8().constData(), f, 0) < 0) {
            zip_discard(z);
            return false;
        }
    }
    // Nothing reaches the disk until zip_close.
    return zip_close(z) == 0;
}

// Bounds narrowed for one test, put back after it.
struct TLimitesDoTeste {
    // LimitesArquivo() hands out the bounds for the whole process by reference; the copy taken
    // here is written back on destruction, so bounds narrowed for one row do not reach the next.
    TLimitesArquivo antes = LimitesArquivo();
    ~TLimitesDoTeste() { LimitesArquivo() = antes; }
};

} // namespace

void TesteProcessoEntradas::restauracaoRecusada_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("esperado");
    // Each row names the damage done to a sound backup folder and the reason the refusal detail
    // must give.
    QTest::newRow("sem senha") << "semsenha" << "não está cifrada";
    QTest::newRow("linha longa") << "linhalonga" << "mais de 256 KB";
    QTest::newRow("linhas em branco sem fim") << "brancas" << "mais de 1000 linhas em branco";
    QTest::newRow("entrada grande demais") << "entrada" << "Arquivo recusado: a entrada SVADBG03_EMPREGADO.txt";
    QTest::newRow("arquivo todo grande demais") << "total" << "Arquivo recusado: a entrada";
    QTest::newRow("sem VERSAO.txt") << "semversao" << "VERSAO.txt";
    QTest::newRow("sem uma tabela") << "semtabela" << "incompleto: falta o arquivo SVADBG13_ARQUIVO.txt";
    // Emptying the company table leaves Povoar's three bonds without their company; emptying the
    // worker table does the same to their workers.
    QTest::newRow("vínculos sem empresa") << "semempresa" << "3 vínculo(s) sem a sua empresa";
    QTest::newRow("vínculos sem trabalhador") << "semtrabalhador" << "3 vínculo(s) sem o seu trabalhador";
    QTest::newRow("guia sem arquivo") << "semarquivo" << "1 guia(s) de empresa sem o seu arquivo";
    QTest::newRow("guia do trabalhador sem a da empresa") << "semguia" << "1 guia(s) de trabalhador sem a guia";
}

// Archives made to hurt: each is refused with its reason, the database keeps
// its content and the work folder is left empty.
void TesteProcessoEntradas::restauracaoRecusada() {
    QFETCH(QString, caso);
    QFETCH(QString, esperado);
    // Declared first, so the bounds are put back even when a check returns early.
    TLimitesDoTeste limites;
    TAmbienteTeste amb;
    Povoar(amb);
    const QString pasta = amb.Caminho("montagem");
    QVERIFY(QDir().mkpath(pasta));
    {
        TBackup b;
        // A sound backup of Povoar's data; each case then damages one thing in it.
        QVERIFY(b.GerarBackup(pasta));
    }
    auto tabela = [&](const char* t) { return QDir(pasta).filePath(QString(t) + ".txt"); };
    if (caso == "linhalonga") {
        // One line of 16 MB, far above the 256 KB the message names.
        Gravar(tabela("SVADBG02_EMPRESA"), "INSERT INTO SVADBG02_EMPRESA (NO_RAZAO_SOCIAL) VALUES ('" +
                                               QByteArray(16 * 1024 * 1024, 'A') + "')\r\n");
    } else if (caso == "brancas") {
        QByteArray brancas;
        // 500000 empty lines, above the 1000 blank lines the message names.
        for (int i = 0; i < 500000; ++i) brancas += "\r\n";
        Gravar(tabela("SVADBG02_EMPRESA"), brancas);
    } else if (caso == "entrada" || caso == "total") {
        QByteArray linhas;
        // At least 700 KB of distinct inserts, written to two tables: one entry alone passes the
        // 512 KB entry bound, and the two together pass the 1 MB total.
        for (int i = 0; linhas.size() < 700 * 1024; ++i)
            linhas += QString("INSERT INTO SVADBG03_EMPREGADO (NU_PIS) VALUES (%1)\r\n").arg(20000000000LL + i).toLatin1();
        Gravar(tabela("SVADBG03_EMPREGADO"), linhas);
        Gravar(tabela("SVADBG21_EMPREGADO_HMLGO"), linhas);
        if (caso == "entrada") LimitesArquivo().entradaMaxima = 512 * 1024;
        else LimitesArquivo().totalMaximo = 1024 * 1024;
    } else if (caso == "semversao") {
        QVERIFY(QFile::remove(QDir(pasta).filePath("VERSAO.txt")));
    } else if (caso == "semtabela") {
        QVERIFY(QFile::remove(tabela("SVADBG13_ARQUIVO")));
    } else if (caso == "semempresa") {
        Gravar(tabela("SVADBG02_EMPRESA"), QByteArray());
    } else if (caso == "semtrabalhador") {
        Gravar(tabela("SVADBG03_EMPREGADO"), QByteArray());
    } else if (caso == "semarquivo") {
        Gravar(tabela("SVADBG13_ARQUIVO"), QByteArray());
    } else if (caso == "semguia") {
        Gravar(tabela("SVADBG08_GUIA_TOTALIZADORA"), QByteArray());
    }
    const QString arquivo = amb.Caminho("ruim.zip");
    if (caso == "semsenha") {
        // The archive without a password is refused before any table is read.
        QVERIFY(CompactarSemSenha(pasta, arquivo));
    } else {
        QString erro;
        // Compactar returns a positive count on success and fills erro otherwise.
        QVERIFY2(TBackup::Compactar(pasta, arquivo, &erro) > 0, qPrintable(erro));
    }
    const QString antes = Contagens(amb);
    TRestauracao r;
    // The restore runs in two steps; when preparation fails, Abandonar is called in place of
    // ConcluirRestauracao.
    TResultadoBackup res = r.PrepararRestauracao(arquivo);
    if (res.sucesso) res = r.ConcluirRestauracao(false);
    else r.Abandonar();
    QVERIFY(!res.sucesso);
    // Every case ends with code 0104; only the detail tells them apart.
    QCOMPARE(res.codigo, QString("0104"));
    QVERIFY2(res.detalhe.contains(esperado), qPrintable(res.detalhe));
    QCOMPARE(Contagens(amb), antes);
    // The TEMP work folder holds no files after the refusal.
    QVERIFY(QDir(CaminhoAplicacao("TEMP")).entryList(QDir::Files).isEmpty());
    // The sound archive of the same database is restored.
    {
        TBackup b;
        // The damaged folder is removed and built again from the database as it is now.
        QDir(pasta).removeRecursively();
        QVERIFY(QDir().mkpath(pasta));
        QVERIFY(b.GerarBackup(pasta));
        QString erro;
        QVERIFY2(TBackup::Compactar(pasta, amb.Caminho("bom.zip"), &erro) > 0, qPrintable(erro));
    }
    TRestauracao boa;
    res = boa.PrepararRestauracao(amb.Caminho("bom.zip"));
    QVERIFY2(res.sucesso, qPrintable(res.detalhe));
    res = boa.ConcluirRestauracao(false);
    QVERIFY2(res.sucesso, qPrintable(res.codigo + " " + res.detalhe));
    // The sound archive gives back the same counts, so the refusals left the data as they found
    // it.
    QCOMPARE(Contagens(amb), antes);
}

// A backup whose table file is one line of 300 MB: tolv-cli refuses it while
// unpacking, and stays small (before, the line was read whole: well over a
// gigabyte).
void TesteProcessoEntradas::restauracaoDeUmaLinhaSemFim() {
    TAmbienteTeste amb;
    Povoar(amb);
    const QString pasta = amb.Caminho("montagem");
    QVERIFY(QDir().mkpath(pasta));
    {
        TBackup b;
        QVERIFY(b.GerarBackup(pasta));
    }
    const QString tabela = QDir(pasta).filePath("SVADBG02_EMPRESA.txt");
    // A 300 MB line with no break replaces the company table's file.
    ArquivoDeUmaLinha(tabela, 300LL * 1024 * 1024);
    const QString arquivo = amb.Caminho("linha.zip");
    QString erro;
    QVERIFY2(TBackup::Compactar(pasta, arquivo, &erro) > 0, qPrintable(erro));
    // The unpacked folder goes away, so only the archive can be read.
    QDir(pasta).removeRecursively();
    const QString antes = Contagens(amb);
    const Resultado r = Cli({"--pasta", amb.Pasta(), "restaurar", arquivo});
    QVERIFY2(r.codigo == 1, qPrintable(QString("código %1\n%2").arg(r.codigo).arg(r.erro)));
    QVERIFY2(r.erro.contains("SVADBG02_EMPRESA.txt tem na linha 1 mais de 256 KB"), qPrintable(r.erro));
    QCOMPARE(Contagens(amb), antes);
    const long pico = PicoFilhosMB();
    QVERIFY2(pico < 200, qPrintable(QString("pico de memória de tolv-cli: %1 MB").arg(pico)));
}

// The index import reads its archive through the same bounds.
void TesteProcessoEntradas::indicesComLinhaSemFim() {
    TAmbienteTeste amb;
    const QString pasta = amb.Caminho("indices");
    QVERIFY(QDir().mkpath(pasta));
    QStringList nomes;
    for (const QString& d : TImportacaoIndice::ArquivosDados()) {
        // Every data file holds one empty line, except DIAUTIL, which is one 16 MB line; each
        // control file holds "0".
        Gravar(QDir(pasta).filePath(d), d == "DIAUTIL" ? QByteArray(16 * 1024 * 1024, 'x') : QByteArray("\r\n"));
        Gravar(QDir(pasta).filePath(TImportacaoIndice::ArquivoControle(d)), "0\r\n");
        nomes << d << TImportacaoIndice::ArquivoControle(d);
    }
    const QString arquivo = amb.Caminho("IndicesTOLV.zip");
    QString erro;
    QVERIFY2(CompactarArquivosIndice(pasta, nomes, arquivo, &erro), qPrintable(erro));
    const int antes = Contar(amb, "SVADBT15_DIA_UTIL");
    TImportacaoIndice imp;
    // The import returns 0192 and leaves the reason in Detalhe.
    QCOMPARE(imp.Importar(arquivo), QString("0192"));
    QVERIFY2(imp.Detalhe().contains("DIAUTIL tem na linha 1 mais de 256 KB"), qPrintable(imp.Detalhe()));
    // The row count before and after shows the refused import stored nothing.
    QCOMPARE(Contar(amb, "SVADBT15_DIA_UTIL"), antes);
}

namespace {
qint64 ValorGerador(TAmbienteTeste& amb, const char* gerador) {
    // GEN_ID with a step of 0 reads a Firebird generator's value without moving it.
    auto ds = amb.Sessao().AbrirConsulta(QString("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(gerador));
    ds->First();
    return ds->Fields(0).AsInt64();
}
} // namespace

void TesteProcessoEntradas::consultaForaDaTransacao_data() {
    // Each row gives a query that could move a generator or set session state, and the name the
    // refusal must quote.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("nome");
    QTest::newRow("GEN_ID") << "SELECT GEN_ID(GEN_SVADBG18_ARQUIVO_ID, 1000) FROM RDB$DATABASE" << "GEN_ID";
    QTest::newRow("gen_id em minúsculas numa subconsulta")
        << "select (select gen_id(gen_svadbg18_arquivo_id, -5) from rdb$database) as x from rdb$database"
        << "GEN_ID";
    QTest::newRow("GEN_ID com o nome entre aspas")
        << "SELECT GEN_ID(\"GEN_SVADBG18_ARQUIVO_ID\", 7) FROM RDB$DATABASE" << "GEN_ID";
    QTest::newRow("GEN_ID de outro gerador")
        << "SELECT GEN_ID(S_SVADBG19_RESPONSAVEL_HMLGO, 3) FROM RDB$DATABASE" << "GEN_ID";
    QTest::newRow("NEXT VALUE FOR") << "SELECT NEXT VALUE FOR GEN_SVADBG18_ARQUIVO_ID FROM RDB$DATABASE"
                                    << "NEXT VALUE FOR";
    // Comments and a line break between NEXT, VALUE and FOR, inside a CTE, are still taken as NEXT
    // VALUE FOR.
    QTest::newRow("next value for entre comentários")
        << "WITH T AS (SELECT next /* a */ value\n-- b\n for gen_svadbg18_arquivo_id AS N FROM RDB$DATABASE) "
           "SELECT N FROM T"
        << "NEXT VALUE FOR";
    QTest::newRow("variável de sessão")
        << "SELECT RDB$SET_CONTEXT('USER_SESSION', 'A', 'B') FROM RDB$DATABASE" << "RDB$SET_CONTEXT";
    // P_GERA and F_GERA are created by the test and call GEN_ID in their bodies; the query itself
    // names no generator.
    QTest::newRow("procedimento que avança o gerador") << "SELECT N FROM P_GERA" << "P_GERA";
    QTest::newRow("função que avança o gerador") << "SELECT F_GERA() FROM RDB$DATABASE" << "F_GERA";
    QTest::newRow("função entre aspas") << "SELECT \"F_GERA\"() FROM RDB$DATABASE" << "F_GERA";
}

// consultar never moves a generator nor runs what could: a generator moved
// back by hand breaks the next import with a key violation.
void TesteProcessoEntradas::consultaForaDaTransacao() {
    QFETCH(QString, sql);
    QFETCH(QString, nome);
    TAmbienteTeste amb;
    // Both bodies add 1000 to GEN_SVADBG18_ARQUIVO_ID, so running either would show in the
    // generator check after the call.
    amb.Sessao().ExecutarSQL("CREATE PROCEDURE P_GERA RETURNS (N BIGINT) AS BEGIN "
                             "N = GEN_ID(GEN_SVADBG18_ARQUIVO_ID, 1000); SUSPEND; END");
    amb.Sessao().ExecutarSQL("CREATE FUNCTION F_GERA RETURNS BIGINT AS BEGIN "
                             "RETURN GEN_ID(GEN_SVADBG18_ARQUIVO_ID, 1000); END");
    const qint64 antes = ValorGerador(amb, "GEN_SVADBG18_ARQUIVO_ID");
    const qint64 antesOutro = ValorGerador(amb, "S_SVADBG19_RESPONSAVEL_HMLGO");
    const Resultado r = Cli({"--pasta", amb.Pasta(), "consultar", sql});
    // A refused query exits 2 and prints nothing on standard output.
    QVERIFY2(r.codigo == 2, qPrintable(QString("código %1: %2%3").arg(r.codigo).arg(r.saida, r.erro)));
    QVERIFY2(r.erro.startsWith("Comando recusado:") && r.erro.contains(nome), qPrintable(r.erro));
    QVERIFY(r.saida.isEmpty());
    QCOMPARE(ValorGerador(amb, "GEN_SVADBG18_ARQUIVO_ID"), antes);
    // The second generator is checked as well, since one row names it alone.
    QCOMPARE(ValorGerador(amb, "S_SVADBG19_RESPONSAVEL_HMLGO"), antesOutro);
}

// Names that appear only in a string literal, a comment, the generator catalogue, a system table
// or built-in functions must not set off the refusal.
void TesteProcessoEntradas::consultaComNomesInofensivos_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("saida");
    QTest::newRow("no texto") << "SELECT 'GEN_ID(GEN_SVADBG18_ARQUIVO_ID, 1)' AS T FROM RDB$DATABASE"
                              << "T\nGEN_ID(GEN_SVADBG18_ARQUIVO_ID, 1)\n";
    // Both a block comment and a line comment hold the forbidden words.
    QTest::newRow("no comentário") << "SELECT 1 AS N /* GEN_ID(X, 1) */ FROM RDB$DATABASE -- NEXT VALUE FOR X"
                                   << "N\n1\n";
    QTest::newRow("catálogo dos geradores")
        << "SELECT TRIM(RDB$GENERATOR_NAME) AS G FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = "
           "'GEN_SVADBG18_ARQUIVO_ID'"
        << "G\nGEN_SVADBG18_ARQUIVO_ID\n";
    QTest::newRow("tabelas do sistema com nome de gerador")
        << "SELECT COUNT(*) AS N FROM RDB$PROCEDURES WHERE 1 = 0" << "N\n0\n";
    // Columns are joined by ';', under a header line of the column aliases.
    QTest::newRow("funções internas") << "SELECT COALESCE(NULL, 2) AS N, TRIM(' a ') AS A FROM RDB$DATABASE"
                                      << "N;A\n2;a\n";
}

void TesteProcessoEntradas::consultaComNomesInofensivos() {
    QFETCH(QString, sql);
    QFETCH(QString, saida);
    TAmbienteTeste amb;
    const Resultado r = Cli({"--pasta", amb.Pasta(), "consultar", sql});
    QVERIFY2(r.codigo == 0, qPrintable(r.erro));
    QCOMPARE(r.saida, saida);
}

QTEST_GUILESS_MAIN(TesteProcessoEntradas)
#include "test_processo_entradas.moc"
