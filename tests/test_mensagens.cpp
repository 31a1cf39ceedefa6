// The message catalogue of the delivered database (SVADBT13_MENSAGEM_SISTEMA):
// every code the program shows must be in it, its texts must be sound, and the
// template database must hold exactly what the data script says.
#include "common/TolvTeste.h"

#include "store/unTDBUtils.h"
#include "store/unTDataSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

// The path is relative to the source root; LinhasDoScript joins it to
// TAmbienteTeste::PastaFontes().
const char* const SCRIPT_MENSAGENS = "sql/dados/900_mensagens.sql";

// Reads through the global DBUtils() session, so callers create a TAmbienteTeste first. A null
// DE_MENSAGEM becomes a null QString, which DefeitoDoTexto reports as an empty text. The QMap
// keeps codes in ascending order.
QMap<int, QString> CarregarCatalogo() {
    QMap<int, QString> catalogo;
    TDataSetPtr ds = DBUtils()->AbrirConsulta(
        "SELECT NU_MENSAGEM, DE_MENSAGEM FROM SVADBT13_MENSAGEM_SISTEMA ORDER BY NU_MENSAGEM");
    for (ds->First(); !ds->Eof(); ds->Next())
        catalogo.insert(ds->FieldByName("NU_MENSAGEM").AsInteger(),
                        ds->FieldByName("DE_MENSAGEM").IsNull() ? QString()
                                                                : ds->FieldByName("DE_MENSAGEM").AsString());
    return catalogo;
}

// A message code as the program writes it: four digits, or a two-character
// screen prefix and four digits. The catalogue is searched by the last four.
const QRegularExpression& PadraoCodigo() {
    // Worked: "0201" and "FE0201" both capture "0201", and "990250" matches as prefix "99" plus
    // "0250". "12345" and "fe0201" do not match.
    static const QRegularExpression re(QStringLiteral("^(?:[A-Z0-9]{2})?([0-9]{4})$"));
    return re;
}

// Character literals are matched first so that a '"' does not open a string.
const QRegularExpression& PadraoLiteral() {
    // Only the string alternative has a capture group, so captured(1) is empty for a character
    // literal. Escaped quotes stay inside a literal, and no literal crosses a line end.
    static const QRegularExpression re(QStringLiteral("'(?:[^'\\\\\n]|\\\\.)+'|\"((?:[^\"\\\\\n]|\\\\.)*)\""));
    return re;
}

struct TUsoMensagem {
    // The numeric code; toInt drops the leading zeros.
    int codigo;
    QString onde; // file:line
};

// Codes used in the sources: string literals shaped like a message code on a
// line that shows a message or sets a message code.
QList<TUsoMensagem> CodigosUsadosNasFontes(const QString& pastaSrc, int* arquivosLidos) {
    QList<TUsoMensagem> usos;
    *arquivosLidos = 0;
    // Walks src recursively. Files that cannot be opened are skipped and not counted, so a count
    // of zero tells the caller that nothing was read.
    QDirIterator it(pastaSrc, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        QFile f(caminho);
        if (!f.open(QIODevice::ReadOnly)) continue;
        ++*arquivosLidos;
        const QStringList linhas = QString::fromUtf8(f.readAll()).split('\n');
        const QString relativo = QDir(pastaSrc).relativeFilePath(caminho);
        for (int i = 0; i < linhas.size(); ++i) {
            const QString& linha = linhas.at(i);
            // Only lines containing "Mensagem", in exactly that case, are scanned, so a code
            // literal on a later line of the same call is not collected.
            if (!linha.contains(QLatin1String("Mensagem"))) continue;
            auto lits = PadraoLiteral().globalMatch(linha);
            while (lits.hasNext()) {
                const auto lit = lits.next();
                // Skips character literals, which the pattern matched only so that their quotes
                // are consumed.
                if (!lit.captured(0).startsWith('"')) continue;
                const auto cod = PadraoCodigo().match(lit.captured(1));
                if (cod.hasMatch())
                    usos.append({cod.captured(1).toInt(), QStringLiteral("src/%1:%2").arg(relativo).arg(i + 1)});
            }
        }
    }
    return usos;
}

// The rows written in the data script, in the order written.
QList<QPair<int, QString>> LinhasDoScript(QStringList* foraDoFormato) {
    QList<QPair<int, QString>> linhas;
    QFile f(QDir(TAmbienteTeste::PastaFontes()).filePath(SCRIPT_MENSAGENS));
    // A missing script yields an empty list, which the caller treats as a failure.
    if (!f.open(QIODevice::ReadOnly)) return linhas;
    static const QRegularExpression re(QStringLiteral(
        "^INSERT INTO SVADBT13_MENSAGEM_SISTEMA \\(NU_MENSAGEM, DE_MENSAGEM\\) VALUES \\((\\d+), '((?:[^']|'')*)'\\);$"));
    const QStringList texto = QString::fromUtf8(f.readAll()).split('\n');
    for (int i = 0; i < texto.size(); ++i) {
        const QString linha = texto.at(i);
        // Blank lines and "-- " comments are skipped. Any other line that does not match is
        // reported with its line number counted from 1 and at most 80 of its characters.
        if (linha.trimmed().isEmpty() || linha.startsWith(QLatin1String("-- "))) continue;
        const auto m = re.match(linha);
        if (!m.hasMatch()) {
            foraDoFormato->append(QStringLiteral("linha %1: %2").arg(i + 1).arg(linha.left(80)));
            continue;
        }
        linhas.append({m.captured(1).toInt(), m.captured(2).replace(QLatin1String("''"), QLatin1String("'"))});
    }
    return linhas;
}

// Why a catalogue text is not fit to be shown; empty when it is.
QString DefeitoDoTexto(const QString& texto) {
    // Checks run in order and the first failing one is reported. The blank check comes first so
    // that texto.back() below never sees an empty string.
    if (texto.trimmed().isEmpty()) return QStringLiteral("texto vazio");
    if (texto != texto.trimmed()) return QStringLiteral("brancos no início ou no fim");
    // Catches two spaces in a row anywhere in the text.
    if (texto.contains(QLatin1String("  "))) return QStringLiteral("brancos duplos");
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.category() == QChar::Other_Control) return QStringLiteral("caractere de controle");
        if (c == QChar::ReplacementCharacter) return QStringLiteral("caractere inválido (U+FFFD)");
        // UTF-8 read as Latin-1: "Ã§", "Ã£", "Ã©" ...
        if ((c == QChar(0x00C3) || c == QChar(0x00C2)) && i + 1 < texto.size() &&
            texto.at(i + 1).unicode() >= 0x80 && texto.at(i + 1).unicode() <= 0xBF)
            return QStringLiteral("acentuação corrompida");
    }
    // A text may end with its "&" marker; resolution of 0201 appends the payment window after ": "
    // at the very end.
    if (!QStringLiteral(".?!&").contains(texto.back())) return QStringLiteral("frase sem pontuação final");
    return QString();
}

} // namespace

class TestMensagens : public QObject {
    Q_OBJECT

private slots:
    void codigosUsadosNoProgramaEstaoNoCatalogo();
    void textosDoCatalogoSaoValidos();
    void bancoModeloTemExatamenteOScript();
    void marcadoresDeParametro_data();
    void marcadoresDeParametro();
    void textosCitadosLiteralmente_data();
    void textosCitadosLiteralmente();
};

// The sources are scanned before the database environment is created, since only the catalogue
// lookup needs it. A missing code is listed zero-padded with its place, for example "0201
// (src/x.cpp:12)".
void TestMensagens::codigosUsadosNoProgramaEstaoNoCatalogo() {
    const QString pastaSrc = QDir(TAmbienteTeste::PastaFontes()).filePath("src");
    QVERIFY2(QDir(pastaSrc).exists(), qPrintable("pasta de fontes ausente: " + pastaSrc));
    int arquivos = 0;
    const QList<TUsoMensagem> usos = CodigosUsadosNasFontes(pastaSrc, &arquivos);
    QVERIFY2(arquivos > 0, "nenhum fonte .h/.cpp lido em src/");

    TAmbienteTeste amb;
    const QMap<int, QString> catalogo = CarregarCatalogo();
    QStringList ausentes;
    for (const TUsoMensagem& u : usos)
        if (!catalogo.contains(u.codigo))
            ausentes << QStringLiteral("%1 (%2)").arg(u.codigo, 4, 10, QChar('0')).arg(u.onde);
    QVERIFY2(ausentes.isEmpty(), qPrintable("códigos fora do catálogo: " + ausentes.join(", ")));
}

void TestMensagens::textosDoCatalogoSaoValidos() {
    TAmbienteTeste amb;
    const QMap<int, QString> catalogo = CarregarCatalogo();
    // A floor of 300 rows catches a catalogue that loaded only partly or not at all.
    QVERIFY2(catalogo.size() >= 300, qPrintable(QStringLiteral("catálogo com só %1 mensagens").arg(catalogo.size())));
    QStringList defeitos;
    for (auto it = catalogo.cbegin(); it != catalogo.cend(); ++it) {
        // A key outside 0..9999 cannot be written as the four-digit code the program uses.
        if (it.key() < 0 || it.key() > 9999)
            defeitos << QStringLiteral("%1: código fora de 0 a 9999").arg(it.key());
        const QString defeito = DefeitoDoTexto(it.value());
        if (!defeito.isEmpty()) defeitos << QStringLiteral("%1: %2").arg(it.key()).arg(defeito);
        // Only the messages shown with replacement texts carry "&".
        if (it.value().contains('&') && !QSet<int>{201, 372, 485}.contains(it.key()))
            defeitos << QStringLiteral("%1: \"&\" em mensagem sem parâmetro").arg(it.key());
    }
    QVERIFY2(defeitos.isEmpty(), qPrintable(defeitos.join("; ")));
}

void TestMensagens::bancoModeloTemExatamenteOScript() {
    QStringList foraDoFormato;
    const QList<QPair<int, QString>> script = LinhasDoScript(&foraDoFormato);
    QVERIFY2(!script.isEmpty(), "script de mensagens ausente ou vazio");
    QVERIFY2(foraDoFormato.isEmpty(), qPrintable("linhas fora do formato: " + foraDoFormato.join(" | ")));
    // Strictly rising codes also rule out duplicates in the script.
    for (int i = 1; i < script.size(); ++i)
        QVERIFY2(script.at(i).first > script.at(i - 1).first,
                 qPrintable(QStringLiteral("script fora de ordem em %1").arg(script.at(i).first)));

    TAmbienteTeste amb;
    const QMap<int, QString> catalogo = CarregarCatalogo();
    // Script codes are unique, so equal sizes plus every script code being present means the
    // database has no extra rows.
    QCOMPARE(catalogo.size(), script.size());
    for (const auto& [codigo, texto] : script) {
        QVERIFY2(catalogo.contains(codigo), qPrintable(QStringLiteral("%1 ausente do banco").arg(codigo)));
        // Byte-exact: accents must survive the load.
        QCOMPARE(catalogo.value(codigo), texto);
    }
}

void TestMensagens::marcadoresDeParametro_data() {
    // Each row gives the number of "&" markers that code's text must hold.
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("marcadores");
    // The payment window of the loaded index edition.
    QTest::newRow("0201 data fora da janela") << 201 << 1;
    QTest::newRow("0372 indice nao encontrado") << 372 << 1;
    // "salvo", "de Reenvio gerado".
    QTest::newRow("0485 arquivo com sucesso") << 485 << 1;
    QTest::newRow("0144 sem parametro") << 144 << 0;
    QTest::newRow("0209 sem parametro") << 209 << 0;
}

void TestMensagens::marcadoresDeParametro() {
    QFETCH(int, codigo);
    QFETCH(int, marcadores);
    TAmbienteTeste amb;
    const QMap<int, QString> catalogo = CarregarCatalogo();
    QVERIFY(catalogo.contains(codigo));
    // count returns a qsizetype; the cast matches the int column, so QCOMPARE compares like types.
    QCOMPARE(static_cast<int>(catalogo.value(codigo).count('&')), marcadores);
}

void TestMensagens::textosCitadosLiteralmente_data() {
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("texto");
    QTest::newRow("0209") << 209
                          << QStringLiteral("Não foi possível finalizar a validação do arquivo. "
                                            "Deseja visualizar/imprimir o relatório de inconsistência?");
}

void TestMensagens::textosCitadosLiteralmente() {
    QFETCH(int, codigo);
    QFETCH(QString, texto);
    TAmbienteTeste amb;
    // value() gives an empty string for a missing code, so an absent row also fails here.
    QCOMPARE(CarregarCatalogo().value(codigo), texto);
}

QTEST_GUILESS_MAIN(TestMensagens)
#include "test_mensagens.moc"
