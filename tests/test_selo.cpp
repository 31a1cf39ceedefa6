// Envelopes of the secure channel: sealing files with the business fields,
// checking and opening them, refusing changed or foreign envelopes, and the
// codes of a missing library or export.
#include "common/TolvTeste.h"

#include "files/out/unTEnvelopadorTVL.h"
#include "store/unTAmbiente.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Identifier sealed into the "nra" field and passed back to Abrir as the expected value; it is 30
// characters long, so index 29 in identificadorDiferente is its last character.
const QString NRA = QStringLiteral("202503101530450001234567890123");

// Full path to the sealing library in the test runtime folder, so most tests load it from a fixed
// file rather than by a library search.
QString Biblioteca() { return QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"); }
// A variant library expected beside the test executable; applicationDirPath needs the
// QCoreApplication that QTEST_GUILESS_MAIN creates.
QString BibliotecaSemValida() {
    return QDir(QCoreApplication::applicationDirPath()).filePath("libtvlselo_semvalida.so");
}

// Truncate makes a rewrite fully replace an envelope, so a shorter or empty array really shortens
// the file on disk.
void GravarBytes(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A missing file yields the marker "<ausente>" rather than an empty array, so comparing against
// expected content fails even when that content is empty.
QByteArray LerBytes(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<ausente>");
    return f.readAll();
}

// Carries every byte value from 0 to 255, including NUL, CR, LF and bytes above 0x7F, so a round
// trip proves the file is stored and restored as raw bytes.
QByteArray ConteudoGuia() {
    QByteArray b = "00TOLV 0001\r\n";
    for (int i = 0; i < 256; ++i) b.append(static_cast<char>(i));
    b.append("\r\n90FIM\r\n");
    return b;
}

QByteArray ConteudoTotalizadora() { return "INSERT INTO SVADBG08_GUIA_TOTALIZADORA VALUES (1);\r\n"; }

// Business fields for a sealed guide; the accented name with an ampersand and the version with a
// trailing space are read back unchanged in idaEVolta.
TSeloTVL SeloRescisorio() {
    TSeloTVL s;
    s.Adicionar("tparquivo", "3");
    s.Adicionar("tpresponsavel", "1");
    s.Adicionar("inscresponsavel", "11.222.333/0001-81");
    s.Adicionar("nomeresponsavel", QStringLiteral("JOSÉ & FILHOS LTDA"));
    s.Adicionar("datarecolhimento", "10/03/2025");
    s.Adicionar("nra", NRA);
    s.Adicionar("versaotolv", "3.3.15 ");
    s.Adicionar("qtdempresas", "1");
    return s;
}

// Two files sealed into pasta/GuiaTOLV.QYX.
bool SelarDois(TEnvelopadorTVL& env, const QString& pasta) {
    // Both plain files must exist before Selar, which deletes them once it has read them.
    GravarBytes(QDir(pasta).filePath("GuiaTOLV.QY"), ConteudoGuia());
    GravarBytes(QDir(pasta).filePath("SVADBG08_GUIA_TOTALIZADORA.txt"), ConteudoTotalizadora());
    TArquivosTVL arquivos;
    arquivos.Adicionar("GuiaTOLV.QY");
    arquivos.Adicionar("SVADBG08_GUIA_TOTALIZADORA.txt");
    return env.Selar(pasta, "GuiaTOLV.QYX", SeloRescisorio(), arquivos);
}

// Appends v as four little-endian bytes; for example 3 becomes 03 00 00 00 and 0x01020304 becomes
// 04 03 02 01.
void PorU32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// An envelope with a correct digest carrying a file of the given name.
QByteArray EnvelopeComNome(const QByteArray& nome) {
    // Builds the envelope by hand, without the library, so the stored file name can be anything,
    // including names the sealing side would not produce.
    QByteArray b("TVLENV01");
    PorU32(b, 0);
    PorU32(b, 1);
    PorU32(b, static_cast<quint32>(nome.size()));
    b.append(nome);
    // The 3 equals the length of the "abc" payload appended after the next field.
    PorU32(b, 3);
    PorU32(b, 0);
    b.append("abc");
    // The SHA-256 digest covers every byte before it and is appended last, so only the file name
    // makes the envelope objectionable.
    b.append(QCryptographicHash::hash(b, QCryptographicHash::Sha256));
    return b;
}

} // namespace

// Each slot is a separate QTest case; the _data slots feed rows to the slot of the same name
// without the suffix.
class TesteSelo : public QObject {
    Q_OBJECT
private slots:
    void idaEVolta();
    void bibliotecaAoLadoDoExecutavel();
    void envelopeAlterado_data();
    void envelopeAlterado();
    void nomeComPastaNoEnvelopeRecusado_data();
    void nomeComPastaNoEnvelopeRecusado();
    void identificadorDiferente();
    void arquivoQueNaoEstaNoEnvelope();
    void falhasDaSelagem_data();
    void falhasDaSelagem();
    void chamadasRecusadasDeixamSeusCodigos();
    void bibliotecaInexistente();
    void bibliotecaSemAsChamadas();
    void bibliotecaSemValidaEnvelope();
};

void TesteSelo::idaEVolta() {
    QTemporaryDir dir;
    const QString pasta = dir.path();
    TEnvelopadorTVL env(Biblioteca());
    // On failure the message shows the code the envelope object reported.
    QVERIFY2(SelarDois(env, pasta), qPrintable(env.CodigoMensagem()));
    // A successful seal leaves no message code behind.
    QVERIFY(env.CodigoMensagem().isEmpty());
    QVERIFY(QFileInfo(QDir(pasta).filePath("GuiaTOLV.QYX")).isFile());
    // The plain files are gone once sealed.
    QVERIFY(!QFile::exists(QDir(pasta).filePath("GuiaTOLV.QY")));
    QVERIFY(!QFile::exists(QDir(pasta).filePath("SVADBG08_GUIA_TOTALIZADORA.txt")));
    // ValidaEnvelope only checks the sealed file and extracts nothing.
    QVERIFY(env.ValidaEnvelope(QDir(pasta).filePath("GuiaTOLV.QYX")));

    // Abrir with the expected identifier extracts only the requested file; the totalizing file
    // stays absent, as the next checks show.
    QVERIFY2(env.Abrir(pasta, "GuiaTOLV.QYX", NRA, "GuiaTOLV.QY"), qPrintable(env.CodigoMensagem()));
    QCOMPARE(LerBytes(QDir(pasta).filePath("GuiaTOLV.QY")), ConteudoGuia());
    QVERIFY(!QFile::exists(QDir(pasta).filePath("SVADBG08_GUIA_TOTALIZADORA.txt")));
    QCOMPARE(env.LerCampoSelo("nra"), NRA);
    QCOMPARE(env.LerCampoSelo("nomeresponsavel"), QStringLiteral("JOSÉ & FILHOS LTDA"));
    QCOMPARE(env.LerCampoSelo("versaotolv"), QStringLiteral("3.3.15 "));
    // Besides the business fields the seal carries its own TVLStamp fields; the test expects the
    // file-name field to read as the second file added.
    QCOMPARE(env.LerCampoSelo("TVLStamp.envelope.requiredlevel"), QStringLiteral("2"));
    QCOMPARE(env.LerCampoSelo("TVLStamp.content.file.name"), QStringLiteral("SVADBG08_GUIA_TOTALIZADORA.txt"));
    // A field that was never sealed reads as an empty string, not as a failure value.
    QCOMPARE(env.LerCampoSelo("inscempresa"), QString());

    // Without an expected identifier, the other file.
    QVERIFY(env.Abrir(pasta, "GuiaTOLV.QYX", QString(), "SVADBG08_GUIA_TOTALIZADORA.txt"));
    QCOMPARE(LerBytes(QDir(pasta).filePath("SVADBG08_GUIA_TOTALIZADORA.txt")), ConteudoTotalizadora());
}

void TesteSelo::bibliotecaAoLadoDoExecutavel() {
    // By bare name the library is looked up in the application folder.
    const QString anterior = PastaAplicacao();
    // Points the application folder at the runtime folder so the default constructor finds the
    // library by bare name.
    DefinirPastaAplicacao(TAmbienteTeste::PastaRuntime());
    {
        // Inner scope destroys the object and its temporary folder before the previous application
        // folder is restored.
        TEnvelopadorTVL env;
        QVERIFY(env.CarregarBiblioteca());
        QCOMPARE(QFileInfo(env.CaminhoBiblioteca()).canonicalFilePath(), QFileInfo(Biblioteca()).canonicalFilePath());
        QTemporaryDir dir;
        QVERIFY(SelarDois(env, dir.path()));
    }
    DefinirPastaAplicacao(anterior);
}

void TesteSelo::envelopeAlterado_data() {
    // Each number selects one kind of damage in envelopeAlterado; 8 deletes the envelope instead
    // of rewriting it.
    QTest::addColumn<int>("caso");
    QTest::newRow("primeiro byte") << 0;
    QTest::newRow("byte do selo") << 1;
    QTest::newRow("byte do arquivo") << 2;
    QTest::newRow("ultimo byte do resumo") << 3;
    QTest::newRow("cortado") << 4;
    QTest::newRow("byte a mais") << 5;
    QTest::newRow("vazio") << 6;
    QTest::newRow("outro arquivo") << 7;
    QTest::newRow("inexistente") << 8;
}

void TesteSelo::envelopeAlterado() {
    QFETCH(int, caso);
    QTemporaryDir dir;
    const QString pasta = dir.path();
    const QString caminho = QDir(pasta).filePath("GuiaTOLV.QYX");
    TEnvelopadorTVL env(Biblioteca());
    QVERIFY(SelarDois(env, pasta));
    QByteArray b = LerBytes(caminho);
    switch (caso) {
    case 0: b[0] = static_cast<char>(b[0] ^ 0x01); break;
    case 1: {
        // The test requires the seal text to appear verbatim in the envelope; i > 0 asserts it was
        // found before the byte is changed.
        const qsizetype i = b.indexOf("JOS");
        QVERIFY(i > 0);
        b[i] = 'L';
        break;
    }
    case 2: {
        const qsizetype i = b.indexOf("90FIM");
        QVERIFY(i > 0);
        // Index i + 2 is the 'F' of "90FIM" inside the sealed guide; XOR 0x80 turns it into a byte
        // above 0x7F while the length stays the same.
        b[i + 2] = static_cast<char>(b[i + 2] ^ 0x80);
        break;
    }
    case 3: b[b.size() - 1] = static_cast<char>(b[b.size() - 1] ^ 0x01); break;
    case 4: b.chop(1); break;
    case 5: b.append('\0'); break;
    case 6: b.clear(); break;
    // Replaces the envelope with a plain guide file that was never sealed.
    case 7: b = ConteudoGuia(); break;
    case 8: break;
    }
    if (caso == 8)
        QVERIFY(QFile::remove(caminho));
    else
        GravarBytes(caminho, b);

    // Every kind of damage gives the same call code 1117 from the check and 0488 from Abrir, and
    // nothing is extracted or left in the seal fields.
    QVERIFY(!env.ValidaEnvelope(caminho));
    QCOMPARE(env.CodigoChamada(), QStringLiteral("1117"));
    QVERIFY(!env.Abrir(pasta, "GuiaTOLV.QYX", NRA, "GuiaTOLV.QY"));
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("0488"));
    QVERIFY(!QFile::exists(QDir(pasta).filePath("GuiaTOLV.QY")));
    QCOMPARE(env.LerCampoSelo("nra"), QString());
}

void TesteSelo::nomeComPastaNoEnvelopeRecusado_data() {
    QTest::addColumn<QByteArray>("nome");
    QTest::newRow("sobe pasta") << QByteArray("../fora.txt");
    QTest::newRow("caminho absoluto") << QByteArray("/tmp/fora.txt");
    QTest::newRow("barra invertida") << QByteArray("..\\fora.txt");
    QTest::newRow("ponto ponto") << QByteArray("..");
    QTest::newRow("vazio") << QByteArray();
}

void TesteSelo::nomeComPastaNoEnvelopeRecusado() {
    // An envelope with a sound digest but a file name that would write outside
    // the folder is refused before anything is taken out.
    QFETCH(QByteArray, nome);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("sub"));
    const QString pasta = QDir(dir.path()).filePath("sub");
    GravarBytes(QDir(pasta).filePath("E.QYX"), EnvelopeComNome(nome));
    TEnvelopadorTVL env(Biblioteca());
    // The requested name equals the stored one, so the refusal comes from the name itself and not
    // from a lookup that finds nothing.
    QVERIFY(!env.Abrir(pasta, "E.QYX", QString(), QString::fromLatin1(nome)));
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("0488"));
    QVERIFY(!QFile::exists(QDir(dir.path()).filePath("fora.txt")));

    // The same envelope with a plain name opens.
    GravarBytes(QDir(pasta).filePath("E.QYX"), EnvelopeComNome("dentro.txt"));
    QVERIFY2(env.Abrir(pasta, "E.QYX", QString(), "dentro.txt"), qPrintable(env.CodigoMensagem()));
    QCOMPARE(LerBytes(QDir(pasta).filePath("dentro.txt")), QByteArray("abc"));
}

void TesteSelo::identificadorDiferente() {
    QTemporaryDir dir;
    TEnvelopadorTVL env(Biblioteca());
    QVERIFY(SelarDois(env, dir.path()));
    QString outro = NRA;
    // Changes only the last character, from '3' to '9', so the identifiers differ in a single
    // place.
    outro[29] = u'9';
    QVERIFY(!env.Abrir(dir.path(), "GuiaTOLV.QYX", outro, "GuiaTOLV.QY"));
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("0488"));
    QVERIFY(!QFile::exists(QDir(dir.path()).filePath("GuiaTOLV.QY")));

    // An envelope without "nra" is refused when one is expected.
    GravarBytes(QDir(dir.path()).filePath("A.QY"), "A\r\n");
    TArquivosTVL arquivos;
    arquivos.Adicionar("A.QY");
    TSeloTVL selo;
    // A seal holding only "tparquivo", so the envelope has no "nra" field to compare with the
    // expected identifier.
    selo.Adicionar("tparquivo", "7");
    QVERIFY(env.Selar(dir.path(), "A.QYX", selo, arquivos));
    QVERIFY(!env.Abrir(dir.path(), "A.QYX", NRA, "A.QY"));
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("0488"));
}

void TesteSelo::arquivoQueNaoEstaNoEnvelope() {
    QTemporaryDir dir;
    TEnvelopadorTVL env(Biblioteca());
    QVERIFY(SelarDois(env, dir.path()));
    // A name absent from a sound envelope gives 0489, a different code from the 0488 of a damaged
    // envelope or a wrong identifier.
    QVERIFY(!env.Abrir(dir.path(), "GuiaTOLV.QYX", NRA, "Outro.QY"));
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("0489"));
}

void TesteSelo::falhasDaSelagem_data() {
    QTest::addColumn<int>("caso");
    QTest::addColumn<QString>("codigo");
    // The second column is the message code expected from Selar in that case.
    QTest::newRow("arquivo inexistente") << 0 << "0489";
    QTest::newRow("pasta inexistente") << 1 << "0489";
    QTest::newRow("envelope em pasta inexistente") << 2 << "0491";
}

void TesteSelo::falhasDaSelagem() {
    QFETCH(int, caso);
    QFETCH(QString, codigo);
    QTemporaryDir dir;
    QString pasta = dir.path();
    GravarBytes(QDir(pasta).filePath("A.QY"), "A\r\n");
    TArquivosTVL arquivos;
    arquivos.Adicionar("A.QY");
    QString envelope = "A.QYX";
    TSeloTVL selo;
    selo.Adicionar("nra", NRA);
    switch (caso) {
    case 0: arquivos.Adicionar("NaoExiste.QY"); break;
    case 1: pasta = QDir(pasta).filePath("nao_existe"); break;
    // The envelope path names subfolders that do not exist, while the input files themselves are
    // present.
    case 2: envelope = "nao/existe/A.QYX"; break;
    }
    TEnvelopadorTVL env(Biblioteca());
    const bool ok = env.Selar(pasta, envelope, selo, arquivos);
    QVERIFY(!ok);
    QCOMPARE(env.CodigoMensagem(), codigo);
    // Deleted in every case.
    QVERIFY(!QFile::exists(QDir(dir.path()).filePath("A.QY")) || caso == 1);
    // A failed seal leaves no envelope in the temporary root.
    QVERIFY(!QFile::exists(QDir(dir.path()).filePath("A.QYX")));
}

void TesteSelo::chamadasRecusadasDeixamSeusCodigos() {
    QTemporaryDir dir;
    TEnvelopadorTVL env(Biblioteca());
    // The session is refused with call code 1147 when the first argument is 2 and accepted when it
    // is 1.
    QVERIFY(!env.IniciaEnvelopador(2, dir.path()));
    QCOMPARE(env.CodigoChamada(), QStringLiteral("1147"));
    QVERIFY(env.IniciaEnvelopador(1, dir.path()));
    // Later calls take this handle, which the test expects to be non-zero.
    const int h = env.CriaEnvelopadorHandle();
    QVERIFY(h != 0);
    QVERIFY(!env.InsereArquivo(h, QDir(dir.path()).filePath("nada.QY"), 3, " "));
    QCOMPARE(env.CodigoChamada(), QStringLiteral("1108"));
    // An empty key gives 1146.
    QVERIFY(!env.EscreveSeloDeEnvio(h, QString(), 0, "x"));
    QCOMPARE(env.CodigoChamada(), QStringLiteral("1146"));
    // Primed with text so the next check shows that a failed read clears the output value.
    QString valor = "lixo";
    QVERIFY(!env.LeSeloDeEnvio(h, "TVLStamp.bussinessinfo.field.nra", 0, valor));
    QCOMPARE(env.CodigoChamada(), QStringLiteral("1146"));
    QVERIFY(valor.isEmpty());
    // A non-ASCII value survives writing and reading; with 3 as the write argument, reads with 0
    // or 3 succeed and one with 4 fails.
    QVERIFY(env.EscreveSeloDeEnvio(h, "k", 3, QStringLiteral("ação")));
    QVERIFY(env.LeSeloDeEnvio(h, "k", 0, valor));
    QCOMPARE(valor, QStringLiteral("ação"));
    QVERIFY(env.LeSeloDeEnvio(h, "k", 3, valor));
    QVERIFY(!env.LeSeloDeEnvio(h, "k", 4, valor));
    // Nothing to seal: no envelope.
    QVERIFY(!env.AtualizaMudancasEmEnvelope(h, QDir(dir.path()).filePath("V.QYX"), 0, 1, 1));
    QCOMPARE(env.CodigoChamada(), QStringLiteral("1108"));
    QVERIFY(!QFile::exists(QDir(dir.path()).filePath("V.QYX")));
    QVERIFY(!env.CarregaListaDeArquivos(h, QDir(dir.path()).filePath("V.QYX")));
    QCOMPARE(env.CodigoChamada(), QStringLiteral("1146"));
    QVERIFY(!env.CarregaDadosSelo(h, QDir(dir.path()).filePath("V.QYX")));
    QCOMPARE(env.CodigoChamada(), QStringLiteral("1146"));
    // A handle of an earlier session is gone once a new session starts.
    QVERIFY(env.IniciaEnvelopador(1, dir.path()));
    // The handle from the first session no longer accepts writes.
    QVERIFY(!env.EscreveSeloDeEnvio(h, "k", 0, "v"));
}

void TesteSelo::bibliotecaInexistente() {
    QTemporaryDir dir;
    // A bare name that cannot be loaded makes Selar fail with 1147, yet the input file is still
    // deleted.
    TEnvelopadorTVL env("libtvlselo_que_nao_existe.so");
    GravarBytes(QDir(dir.path()).filePath("A.QY"), "A\r\n");
    TArquivosTVL arquivos;
    arquivos.Adicionar("A.QY");
    QVERIFY(!env.Selar(dir.path(), "A.QYX", TSeloTVL(), arquivos));
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("1147"));
    QVERIFY(!env.BibliotecaCarregada());
    // The input file is deleted even so.
    QVERIFY(!QFile::exists(QDir(dir.path()).filePath("A.QY")));
    QVERIFY(!env.Abrir(dir.path(), "A.QYX", NRA, "A.QY"));
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("1147"));

    // A full path into an empty temporary folder also cannot load, and the low-level check reports
    // 1147 as its call code.
    TEnvelopadorTVL caminho(QDir(dir.path()).filePath("libtvlselo.so"));
    QVERIFY(!caminho.ValidaEnvelope(QDir(dir.path()).filePath("A.QYX")));
    QCOMPARE(caminho.CodigoChamada(), QStringLiteral("1147"));
}

void TesteSelo::bibliotecaSemAsChamadas() {
    // A library that loads but is not the sealing library (zlib, which the
    // program links anyway).
    QTemporaryDir dir;
    // Loading succeeds, so 1147 here comes from the missing exports rather than from the load.
    TEnvelopadorTVL env("libz.so.1");
    QVERIFY(env.CarregarBiblioteca());
    GravarBytes(QDir(dir.path()).filePath("A.QY"), "A\r\n");
    TArquivosTVL arquivos;
    arquivos.Adicionar("A.QY");
    QVERIFY(!env.Selar(dir.path(), "A.QYX", TSeloTVL(), arquivos));
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("1147"));
    QVERIFY(!QFile::exists(QDir(dir.path()).filePath("A.QY")));
    QVERIFY(!env.Abrir(dir.path(), "A.QYX", QString(), "A.QY"));
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("1147"));
}

void TesteSelo::bibliotecaSemValidaEnvelope() {
    // Prints the expected path if the variant library was not built beside the executable.
    QVERIFY2(QFileInfo::exists(BibliotecaSemValida()), qPrintable(BibliotecaSemValida()));
    QTemporaryDir dir;
    TEnvelopadorTVL env(BibliotecaSemValida());
    // Sealing needs no check.
    QVERIFY(SelarDois(env, dir.path()));
    QVERIFY(!env.Abrir(dir.path(), "GuiaTOLV.QYX", NRA, "GuiaTOLV.QY"));
    // Abrir fails with 1146 and extracts nothing.
    QCOMPARE(env.CodigoMensagem(), QStringLiteral("1146"));
    QVERIFY(!QFile::exists(QDir(dir.path()).filePath("GuiaTOLV.QY")));
}

// Provides main with a QCoreApplication and no GUI, which the application-folder lookups need.
QTEST_GUILESS_MAIN(TesteSelo)
#include "test_selo.moc"
