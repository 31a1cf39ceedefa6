// The fixed-width file base: opening and loading lines byte for byte, fields by
// position and width, composing and storing lines, and the recording of
// inconsistencies.
#include "common/TolvTeste.h"

#include "files/out/unTArquivo.h"
#include "registry/unTInconsistencia.h"
#include "store/unTENegocio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>


namespace {

// Writes the exact bytes, replacing any earlier content, so each test decides the file byte for
// byte. A failed QVERIFY here only leaves this helper: the failure is recorded, but the calling
// test keeps running.
void GravarBytes(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as a visible marker rather than as empty bytes. A missing
// file therefore never passes a comparison with an expected empty file, as in the "no line" case
// of the writing test.
QByteArray LerBytes(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<ausente>");
    return f.readAll();
}

// The condition is appended to the WHERE clause as it stands, so callers pass fixed conditions
// such as "NU_ARQUIVO = 1". "1 = 1" counts every inconsistency row.
int Contar(const QString& onde) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) AS N FROM SVADBG18_INCONSISTENCIA_ARQUIVO WHERE " + onde);
    return ds->FieldByName("N").AsInteger();
}

// A reader open in a mode other than reading, to reach the second load error.
class TArquivoOutroModo : public TArquivo {
public:
    // Sets the protected state directly, with no file behind it, so that CarregarLinhas gets past
    // its "not open" check and reaches its check on the mode.
    void AbrirEmOutroModo() {
        FAberto = true;
        FModo = u'E';
    }
    // Returns the object to the closed state of a fresh reader before it goes out of scope.
    void Soltar() { FAberto = false; }
};

} // namespace

class TesteArquivo : public QObject {
    Q_OBJECT
private slots:
    void abrirLeituraRecusa_data();
    void abrirLeituraRecusa();
    void abrirJaAbertoRecusa();
    void carregarLinhasFechadoOuOutroModo();
    void linhasDoArquivo_data();
    void linhasDoArquivo();
    void todosOsBytesIdaEVolta();
    void caracteresDaPaginaDeCodigo();
    void linhaEnormeEArquivoBinario();
    void fecharEReabrir();
    void extrair_data();
    void extrair();
    void extrairCampoDeLinhaInexistente();
    void compor_data();
    void compor();
    void comporRecusaNumeroQueNaoCabe_data();
    void comporRecusaNumeroQueNaoCabe();
    void salvarLinhasCrLfEUmBytePorCaractere();
    void salvarLinhasEmPastaInexistenteFalha();
    void apagarArquivo();
    void gravarInconsistenciaDeixaCodigoEGrava();
    void gravarInconsistenciaCodigoInexistenteEncerra();
    void limparInconsistenciasSoDoTipo();
    void inconsistenciaNoComandoPropriaSobreviveAoRollback();
};

// ------------------------------------------------------------ opening

void TesteArquivo::abrirLeituraRecusa_data() {
    QTest::addColumn<QString>("relativo");
    QTest::newRow("nome vazio") << QString();
    QTest::newRow("nome em branco") << QStringLiteral("   ");
    QTest::newRow("pasta inexistente") << QStringLiteral("nao/existe/ARQ.RE");
    QTest::newRow("arquivo inexistente") << QStringLiteral("ARQ.RE");
    QTest::newRow("uma pasta") << QStringLiteral("pasta");
}

void TesteArquivo::abrirLeituraRecusa() {
    QFETCH(QString, relativo);
    QTemporaryDir dir;
    // The "uma pasta" row needs a real folder, so that the refusal comes from the name pointing at
    // a directory and not from a missing path.
    QVERIFY(QDir(dir.path()).mkdir("pasta"));
    TArquivo a;
    // Empty and blank names are passed unchanged, so the reader sees the bare name and not a path
    // inside the temporary folder.
    a.DefinirNomeArquivo(relativo.trimmed().isEmpty() ? relativo : dir.filePath(relativo));
    QVERIFY(!a.AbrirLeitura());
    QVERIFY(!a.Aberto());
    QVERIFY(a.Linhas().isEmpty());
    // A refused open records no message code.
    QVERIFY(a.CodigoMensagem().isEmpty());
}

void TesteArquivo::abrirJaAbertoRecusa() {
    QTemporaryDir dir;
    GravarBytes(dir.filePath("A.RE"), "L1\r\n");
    TArquivo a;
    a.DefinirNomeArquivo(dir.filePath("A.RE"));
    QVERIFY(a.ValidarCaminho(true));
    QVERIFY(a.AbrirLeitura());
    QVERIFY(a.Aberto());
    QCOMPARE(a.Modo(), QChar(u'L'));
    // ValidarCaminho(true) holds only while the reader is closed. ValidarCaminho(false) still
    // holds once it is open.
    QVERIFY(!a.ValidarCaminho(true));
    QVERIFY(a.ValidarCaminho(false));
    // A second open is refused, but the first stays open and keeps its lines.
    QVERIFY(!a.AbrirLeitura());
    QVERIFY(a.Aberto());
    QCOMPARE(a.Linhas(), QStringList{"L1"});
}

void TesteArquivo::carregarLinhasFechadoOuOutroModo() {
    TArquivo a;
    // A reader that was never opened gets the first error text.
    try {
        a.CarregarLinhas();
        QFAIL("carregou fechado");
    } catch (const ENegocio& e) {
        QCOMPARE(e.Texto(), QStringLiteral("Arquivo não aberto para Leitura."));
    }
    // Open, but in a mode other than 'L', gives the second, longer error text.
    TArquivoOutroModo b;
    b.AbrirEmOutroModo();
    try {
        b.CarregarLinhas();
        QFAIL("carregou em outro modo");
    } catch (const ENegocio& e) {
        QCOMPARE(e.Texto(), QStringLiteral("Execução não permitida pois o Arquivo não está aberto para Leitura."));
    }
    b.Soltar();
}

void TesteArquivo::linhasDoArquivo_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("linhas");
    // An empty file has no lines at all. CRLF, a lone LF and a lone CR each end a line, and a
    // break at the end of the file adds no empty line after it.
    QTest::newRow("vazio") << QByteArray() << QStringList();
    QTest::newRow("crlf") << QByteArray("AB\r\nCD\r\n") << QStringList{"AB", "CD"};
    QTest::newRow("ultima sem quebra") << QByteArray("AB\r\nCD") << QStringList{"AB", "CD"};
    QTest::newRow("so lf") << QByteArray("AB\nCD\n") << QStringList{"AB", "CD"};
    QTest::newRow("so cr") << QByteArray("AB\rCD") << QStringList{"AB", "CD"};
    QTest::newRow("linha vazia no meio") << QByteArray("AB\r\n\r\nCD\r\n") << QStringList{"AB", "", "CD"};
    QTest::newRow("so uma quebra") << QByteArray("\r\n") << QStringList{""};
    // LF followed by CR counts as two breaks, so an empty line lies between A and B.
    QTest::newRow("lf cr sao duas") << QByteArray("A\n\rB") << QStringList{"A", "", "B"};
    QTest::newRow("brancos mantidos") << QByteArray("  A  \r\n") << QStringList{"  A  "};
    // The explicit length 5 keeps the NUL byte, which would otherwise end the literal. The NUL is
    // kept as a character inside the line.
    QTest::newRow("nulo no meio") << QByteArray("A\0B\r\n", 5) << QStringList{QString(QChar(u'A')) + QChar(0) + u'B'};
}

void TesteArquivo::linhasDoArquivo() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, linhas);
    QTemporaryDir dir;
    GravarBytes(dir.filePath("A.RE"), bytes);
    TArquivo a;
    a.DefinirNomeArquivo(dir.filePath("A.RE"));
    QVERIFY(a.AbrirLeitura());
    QCOMPARE(a.Linhas(), linhas);
    a.Fechar();
    QVERIFY(!a.Aberto());
}

void TesteArquivo::todosOsBytesIdaEVolta() {
    // Every byte value but the line breaks, in one line: each byte is one
    // character, and storing the lines again gives back the same bytes.
    QByteArray linha;
    // 256 values minus CR and LF leaves a line of 254 bytes.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') linha.append(static_cast<char>(b));
    QTemporaryDir dir;
    GravarBytes(dir.filePath("A.RE"), linha + "\r\nFIM\r\n");
    TArquivo a;
    a.DefinirNomeArquivo(dir.filePath("A.RE"));
    QVERIFY(a.AbrirLeitura());
    QCOMPARE(a.Linhas().size(), 2);
    // The same length proves that no byte was dropped or merged into another character on reading.
    QCOMPARE(a.Linhas().at(0).size(), linha.size());
    a.Fechar();
    // Storing works after Fechar, from the lines held in memory, to the explicit path. Every line
    // ends in CRLF, so the bytes match the file that was read.
    QVERIFY(a.SalvarLinhas(dir.filePath("B.RE")));
    QCOMPARE(LerBytes(dir.filePath("B.RE")), linha + "\r\nFIM\r\n");
}

void TesteArquivo::caracteresDaPaginaDeCodigo() {
    QTemporaryDir dir;
    // "AÇÃO" in the single-byte code page, and the euro sign of byte 0x80.
    GravarBytes(dir.filePath("A.RE"), QByteArray("A\xC7\xC3O \x80", 6));
    TArquivo a;
    a.DefinirNomeArquivo(dir.filePath("A.RE"));
    QVERIFY(a.AbrirLeitura());
    QCOMPARE(a.Linhas().at(0), QStringLiteral("AÇÃO €"));
    // Positions count from 1: position 2, width 2 gives the 2nd and 3rd characters. Each is a
    // single byte in the file.
    QCOMPARE(TArquivo::Extrair(a.Linhas().at(0), 2, 2), QStringLiteral("ÇÃ"));
}

void TesteArquivo::linhaEnormeEArquivoBinario() {
    QTemporaryDir dir;
    // An 8 MiB file with no line break is a single line. The last byte is changed to 'Y' so the
    // test can check that the tail arrives.
    QByteArray enorme(8 * 1024 * 1024, 'X');
    enorme[enorme.size() - 1] = 'Y';
    GravarBytes(dir.filePath("A.RE"), enorme);
    TArquivo a;
    a.DefinirNomeArquivo(dir.filePath("A.RE"));
    // Beyond the default bound of a line: refused, and the reason says so.
    QVERIFY(!a.AbrirLeitura());
    QVERIFY(!a.Aberto());
    QVERIFY(a.Linhas().isEmpty());
    QVERIFY2(a.MotivoLeitura().contains("a linha 1 de") && a.MotivoLeitura().contains("passa de 65536 caracteres"),
             qPrintable(a.MotivoLeitura()));
    // Within a bound the reader sets, read whole.
    a.DefinirLimitesLeitura(0, 9 * 1024 * 1024);
    QVERIFY(a.AbrirLeitura());
    QVERIFY(a.MotivoLeitura().isEmpty());
    QCOMPARE(a.Linhas().size(), 1);
    QCOMPARE(a.Linhas().at(0).size(), enorme.size());
    // From the last position, 8388608, only one character remains, so a width of 10 gives just
    // "Y".
    QCOMPARE(TArquivo::Extrair(a.Linhas().at(0), enorme.size(), 10), QStringLiteral("Y"));
    a.Fechar();

    QByteArray binario;
    // 7919 is odd, so i*7919 mod 256 runs through all 256 values in every block of 256. This
    // scatters CR and LF bytes all through the file.
    for (int i = 0; i < 100000; ++i) binario.append(static_cast<char>((i * 7919) & 0xFF));
    GravarBytes(dir.filePath("B.RE"), binario);
    TArquivo b;
    b.DefinirNomeArquivo(dir.filePath("B.RE"));
    QVERIFY(b.AbrirLeitura());
    QVERIFY(!b.Linhas().isEmpty());
    for (const QString& l : b.Linhas()) {
        QVERIFY(!l.contains(u'\r'));
        QVERIFY(!l.contains(u'\n'));
    }
    // A line index past the end gives an empty string, not an error.
    QCOMPARE(b.ExtrairCampo(b.Linhas().size() + 5, 1, 10), QString());
}

void TesteArquivo::fecharEReabrir() {
    QTemporaryDir dir;
    GravarBytes(dir.filePath("A.RE"), "UM\r\n");
    TArquivo a;
    a.Fechar(); // closed: nothing happens
    QVERIFY(!a.Aberto());
    a.DefinirNomeArquivo(dir.filePath("A.RE"));
    QVERIFY(a.AbrirLeitura());
    a.Fechar();
    QVERIFY(!a.Aberto());
    // After closing, the file is rewritten. Reopening must read the new content, not lines kept
    // from before.
    GravarBytes(dir.filePath("A.RE"), "DOIS\r\nTRES\r\n");
    QVERIFY(a.AbrirLeitura());
    // The extra parentheses keep the comma of the list from splitting the macro arguments.
    QCOMPARE(a.Linhas(), (QStringList{"DOIS", "TRES"}));
    // Destroyed while open: closed on the way out.
}

// ------------------------------------------------------------ fields

void TesteArquivo::extrair_data() {
    QTest::addColumn<QString>("linha");
    QTest::addColumn<int>("posicao");
    QTest::addColumn<int>("largura");
    QTest::addColumn<QString>("campo");
    QTest::newRow("inicio") << "ABCDEF" << 1 << 3 << "ABC";
    QTest::newRow("meio") << "ABCDEF" << 3 << 2 << "CD";
    QTest::newRow("ate o fim") << "ABCDEF" << 4 << 3 << "DEF";
    // A width running past the end of the line gives only the characters that exist.
    QTest::newRow("passa do fim") << "ABCDEF" << 5 << 4 << "EF";
    QTest::newRow("comeca no ultimo") << "ABCDEF" << 6 << 9 << "F";
    QTest::newRow("comeca depois do fim") << "ABCDEF" << 7 << 2 << "";
    // Position plus width is beyond the int range here. The expected result is still empty.
    QTest::newRow("muito depois do fim") << "ABCDEF" << 2000000000 << 2000000000 << "";
    QTest::newRow("linha vazia") << "" << 1 << 5 << "";
    // A position below 1 or a width below 1 always gives an empty field.
    QTest::newRow("posicao zero") << "ABCDEF" << 0 << 2 << "";
    QTest::newRow("posicao negativa") << "ABCDEF" << -3 << 5 << "";
    QTest::newRow("largura zero") << "ABCDEF" << 2 << 0 << "";
    QTest::newRow("largura negativa") << "ABCDEF" << 2 << -1 << "";
    // Blanks inside the field are returned as they are, not trimmed.
    QTest::newRow("brancos mantidos") << "12  AB  " << 3 << 4 << "  AB";
}

void TesteArquivo::extrair() {
    QFETCH(QString, linha);
    QFETCH(int, posicao);
    QFETCH(int, largura);
    QFETCH(QString, campo);
    QCOMPARE(TArquivo::Extrair(linha, posicao, largura), campo);
}

void TesteArquivo::extrairCampoDeLinhaInexistente() {
    TArquivo a;
    // Linhas() is modified in place, so lines can be set without any file.
    a.Linhas() << "0012345" << "10";
    QCOMPARE(a.ExtrairCampo(0, 3, 5), QStringLiteral("12345"));
    QCOMPARE(a.ExtrairCampo(1, 3, 5), QString());
    QCOMPARE(a.ExtrairCampo(2, 1, 2), QString());
    QCOMPARE(a.ExtrairCampo(-1, 1, 2), QString());
}

void TesteArquivo::compor_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("esperado");
    // Text is padded on the right with spaces and cut at the width.
    QTest::newRow("texto curto") << TArquivo::CampoTexto("ABC", 6) << "ABC   ";
    QTest::newRow("texto exato") << TArquivo::CampoTexto("ABCDEF", 6) << "ABCDEF";
    QTest::newRow("texto cortado") << TArquivo::CampoTexto("ABCDEFGH", 6) << "ABCDEF";
    QTest::newRow("texto vazio") << TArquivo::CampoTexto("", 3) << "   ";
    // The width counts characters, not bytes: the four letters of "JOÃO" plus two spaces.
    QTest::newRow("texto acentuado") << TArquivo::CampoTexto("JOÃO", 6) << "JOÃO  ";
    // Numbers and digit strings are padded on the left with zeros.
    QTest::newRow("numero") << TArquivo::CampoNumero(42, 6) << "000042";
    QTest::newRow("numero zero") << TArquivo::CampoNumero(0, 3) << "000";
    QTest::newRow("numero exato") << TArquivo::CampoNumero(999, 3) << "999";
    QTest::newRow("numero grande") << TArquivo::CampoNumero(12345678901234LL, 14) << "12345678901234";
    QTest::newRow("digitos") << TArquivo::CampoDigitos("0123", 6) << "000123";
    QTest::newRow("digitos vazios") << TArquivo::CampoDigitos("", 4) << "0000";
    // Two decimals by default: 1234.56 becomes 123456, then is padded to 15 digits.
    QTest::newRow("valor") << TArquivo::CampoValor(1234.56, 15) << "000000000123456";
    // 10.999 becomes 1099.9 and is cut to 1099, not rounded to 1100.
    QTest::newRow("valor cortado nao arredondado") << TArquivo::CampoValor(10.999, 8) << "00001099";
    // 0.29*100 is 28.999999999999996 in double precision, so a plain cut would give 28. The field
    // must still read 29.
    QTest::newRow("valor sem erro binario") << TArquivo::CampoValor(0.29, 5) << "00029";
    QTest::newRow("valor zero") << TArquivo::CampoValor(0.0, 4) << "0000";
    // With the third argument set to 4, 1.23456 becomes 12345.6 and is cut to 12345.
    QTest::newRow("valor quatro casas") << TArquivo::CampoValor(1.23456, 8, 4) << "00012345";
}

void TesteArquivo::compor() {
    QFETCH(QString, campo);
    QFETCH(QString, esperado);
    QCOMPARE(campo, esperado);
}

void TesteArquivo::comporRecusaNumeroQueNaoCabe_data() {
    QTest::addColumn<int>("caso");
    // Each number selects one call in the switch of the test below.
    QTest::newRow("numero largo") << 0;
    QTest::newRow("numero negativo") << 1;
    QTest::newRow("digitos com letra") << 2;
    QTest::newRow("digitos largos") << 3;
    QTest::newRow("valor largo") << 4;
    QTest::newRow("valor negativo") << 5;
    QTest::newRow("valor infinito") << 6;
}

void TesteArquivo::comporRecusaNumeroQueNaoCabe() {
    // A field wider than its place would shift every field after it: refused.
    QFETCH(int, caso);
    try {
        switch (caso) {
        // 1234 has four digits for a width of 3.
        case 0: TArquivo::CampoNumero(1234, 3); break;
        case 1: TArquivo::CampoNumero(-1, 3); break;
        // A letter is refused among the digits.
        case 2: TArquivo::CampoDigitos("12A", 5); break;
        case 3: TArquivo::CampoDigitos("123456", 5); break;
        // 1000.00 with two decimals is 100000, six digits for a width of 5.
        case 4: TArquivo::CampoValor(1000.00, 5); break;
        case 5: TArquivo::CampoValor(-0.01, 5); break;
        // Dividing a double by zero gives infinity.
        case 6: TArquivo::CampoValor(1.0 / 0.0, 5); break;
        }
        QFAIL("aceitou");
    } catch (const ENegocio& e) {
        // Only a non-empty reason is required, not its exact wording.
        QVERIFY(!e.Texto().isEmpty());
    }
}

// ------------------------------------------------------------ writing

void TesteArquivo::salvarLinhasCrLfEUmBytePorCaractere() {
    QTemporaryDir dir;
    TArquivo a;
    a.DefinirNomeArquivo(dir.filePath("S.QY"));
    // The first line is "00" followed by "JOSÉ" padded to 6. The second line is empty, and the
    // third holds a character outside the code page.
    a.Linhas() << TArquivo::CampoNumero(0, 2) + TArquivo::CampoTexto("JOSÉ", 6) << ""
               << QStringLiteral("€ ✓"); // the check mark is not in the code page
    QVERIFY(a.SalvarLinhas());
    // One byte per character and CRLF after every line, the last one included. The empty line
    // becomes a bare CRLF, and the character outside the code page becomes '?'.
    QCOMPARE(LerBytes(dir.filePath("S.QY")), QByteArray("00JOS\xC9  \r\n\r\n\x80 ?\r\n"));
    // Stored again over the old file: replaced, not appended.
    a.Linhas() = QStringList{"X"};
    QVERIFY(a.SalvarLinhas());
    QCOMPARE(LerBytes(dir.filePath("S.QY")), QByteArray("X\r\n"));
    // No line: an empty file.
    a.Linhas().clear();
    QVERIFY(a.SalvarLinhas(dir.filePath("V.QY")));
    QCOMPARE(LerBytes(dir.filePath("V.QY")), QByteArray());
}

void TesteArquivo::salvarLinhasEmPastaInexistenteFalha() {
    QTemporaryDir dir;
    TArquivo a;
    a.Linhas() << "L";
    // No name has been set, so there is nowhere to store.
    QVERIFY(!a.SalvarLinhas()); // no name
    QVERIFY(!a.SalvarLinhas(dir.filePath("nao/existe/S.QY")));
    // Missing folders are not created, and no file is left behind.
    QVERIFY(!QFile::exists(dir.filePath("nao/existe/S.QY")));
}

void TesteArquivo::apagarArquivo() {
    QTemporaryDir dir;
    TArquivo a;
    // Refused with no name, and refused again with a name whose file does not exist.
    QVERIFY(!a.ApagarArquivo());
    a.DefinirNomeArquivo(dir.filePath("A.RE"));
    QVERIFY(!a.ApagarArquivo());
    GravarBytes(dir.filePath("A.RE"), "X\r\n");
    QVERIFY(a.AbrirLeitura());
    // Deletes the file even while it is open for reading, and leaves the reader closed.
    QVERIFY(a.ApagarArquivo());
    QVERIFY(!QFile::exists(dir.filePath("A.RE")));
    QVERIFY(!a.Aberto());
}

// ---------------------------------------------------- inconsistencies

void TesteArquivo::gravarInconsistenciaDeixaCodigoEGrava() {
    TAmbienteTeste amb;
    TArquivo a;
    // The file number becomes NU_ARQUIVO on each row written and bounds what LimparInconsistencias
    // removes.
    a.DefinirNumeroArquivo(1);
    // Clearing first makes sure the row written next is the only one.
    QVERIFY(a.LimparInconsistencias());
    // Among the arguments, the 1st is stored as DE_CONTEUDO_CAMPO, the 2nd as CO_REGISTRO, the 3rd
    // as NO_EMPREGADO, 385 as NU_MENSAGEM and 7 as NU_LINHA_ERRO.
    QVERIFY(a.GravarInconsistencia("CONTEUDO RUIM", "10", "JOSE DA SILVA", "01022020", "01", "12345678901",
                                   "EMPRESA X", "11222333000181", "1", "RESP", "11222333000181", "1", 385, 7));
    // The code is kept with four digits: 385 becomes "0385".
    QCOMPARE(a.CodigoMensagem(), QStringLiteral("0385"));
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT NU_MENSAGEM, NU_ARQUIVO, CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NO_EMPREGADO "
        "FROM SVADBG18_INCONSISTENCIA_ARQUIVO");
    QCOMPARE(ds->RecordCount(), 1);
    QCOMPARE(ds->FieldByName("NU_MENSAGEM").AsInteger(), 385);
    QCOMPARE(ds->FieldByName("NU_ARQUIVO").AsInteger(), 1);
    QCOMPARE(ds->FieldByName("CO_REGISTRO").AsString(), QStringLiteral("10"));
    QCOMPARE(ds->FieldByName("NU_LINHA_ERRO").AsInteger(), 7);
    // The stored content is trimmed before comparing, so padding in the column does not matter.
    QCOMPARE(ds->FieldByName("DE_CONTEUDO_CAMPO").AsString().trimmed(), QStringLiteral("CONTEUDO RUIM"));
    QCOMPARE(ds->FieldByName("NO_EMPREGADO").AsString(), QStringLiteral("JOSE DA SILVA"));

    // Line 0 (the whole file) and a code below 100 keep their four digits.
    QVERIFY(a.GravarInconsistencia("ARQ.RE", "", "", "", "", "", "", "", "", "", "", "", 151, 0));
    QCOMPARE(a.CodigoMensagem(), QStringLiteral("0151"));
    QCOMPARE(Contar("NU_ARQUIVO = 1 AND NU_MENSAGEM = 151 AND NU_LINHA_ERRO IS NULL"), 1);
}

void TesteArquivo::gravarInconsistenciaCodigoInexistenteEncerra() {
    TAmbienteTeste amb;
    // Precondition: message 9876 does not exist in the message table.
    QCOMPARE(DBUtils()->AbrirConsulta("SELECT COUNT(*) AS N FROM SVADBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9876")
                 ->FieldByName("N")
                 .AsInteger(),
             0);
    TArquivo a;
    a.DefinirNumeroArquivo(4);
    bool encerrou = false;
    try {
        // An unknown code throws ENegocio with an empty text, sets the code to "0396" and writes
        // no row.
        a.GravarInconsistencia("X", "00", "", "", "", "", "", "", "", "", "", "", 9876, 3);
    } catch (const ENegocio& e) {
        encerrou = true;
        QVERIFY(e.Texto().isEmpty());
    }
    QVERIFY(encerrou);
    QCOMPARE(a.CodigoMensagem(), QStringLiteral("0396"));
    QCOMPARE(Contar("1 = 1"), 0);
}

void TesteArquivo::limparInconsistenciasSoDoTipo() {
    TAmbienteTeste amb;
    // Files 1, 2 and 5 each get two rows, at lines tipo and tipo+1.
    for (int tipo : {1, 2, 5}) {
        TArquivo a;
        a.DefinirNumeroArquivo(tipo);
        a.GravarInconsistencia("X", "10", "", "", "", "", "", "", "", "", "", "", 385, tipo);
        a.GravarInconsistencia("Y", "10", "", "", "", "", "", "", "", "", "", "", 385, tipo + 1);
    }
    TArquivo a;
    a.DefinirNumeroArquivo(1);
    // Clearing removes only the rows of this reader's file number. Files 2 and 5 keep both of
    // their rows.
    QVERIFY(a.LimparInconsistencias());
    QCOMPARE(a.Inconsistencia()->Arquivo(), 1);
    QCOMPARE(Contar("NU_ARQUIVO = 1"), 0);
    QCOMPARE(Contar("NU_ARQUIVO = 2"), 2);
    QCOMPARE(Contar("NU_ARQUIVO = 5"), 2);
}

void TesteArquivo::inconsistenciaNoComandoPropriaSobreviveAoRollback() {
    TAmbienteTeste amb;
    // A command of its own, through which the reader's inconsistency rows are written once it is
    // attached below.
    auto comando = DBUtils()->CriarComando(true);
    TArquivo a;
    a.DefinirNumeroArquivo(3);
    a.DefinirSqlInconsistencia(comando.get());
    DBUtils()->IniciarTransacao();
    QVERIFY(a.GravarInconsistencia("X", "40", "", "", "", "", "", "", "", "", "", "", 385, 2));
    // The transaction on the shared connection is rolled back, yet the row written through the
    // reader's own command is still counted.
    DBUtils()->Rollback();
    QCOMPARE(Contar("NU_ARQUIVO = 3"), 1);
    // The reader lets go of the raw pointer before the command it points to is released.
    a.DefinirSqlInconsistencia(nullptr);
    comando.reset();
}

QTEST_GUILESS_MAIN(TesteArquivo)
#include "test_arquivo.moc"
