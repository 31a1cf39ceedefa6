// The resend request of processed guides: every record of the file as the
// operator reads it (header, one record per guide, trailer), the register entry
// of type 6 with one company row per guide, the envelope holding exactly the
// file; a register step that fails half-way stores nothing and leaves no file.
#include "common/TolvTeste.h"

#include "files/out/unTArquivo.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "files/out/unTSolicitacaoSaldo.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

const QDateTime RELOGIO(QDate(2024, 5, 6), QTime(14, 30, 15, 250));
const QString CODIGO1 = "85800000001234567890123456789012345678901234";
const QString CODIGO2 = "85800000009876543210987654321098765432109876";

QString Biblioteca() { return QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"); }

void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }

int Contar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// The responsible party, its name longer than the header's 21 characters.
void Responsavel() {
    Sql("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
        "VALUES (1, 99888777000161, 'CONTABILIDADE EXEMPLO LIMITADA', 'R')");
}

// A company guide (CNPJ) and a domestic one (CEI).
QVector<TGuiaReenvio> Guias() {
    return {{1, "11.222.333/0001-81", QDateParaData(QDate(2024, 4, 10)), TUtilitarios::LinhaDigitavel(CODIGO1)},
            {2, "123456789012", QDateParaData(QDate(2024, 4, 12)), TUtilitarios::LinhaDigitavel(CODIGO2)}};
}

} // namespace

class TesteReenvio : public QObject {
    Q_OBJECT
private slots:
    void registrosDoArquivo() {
        TAmbienteTeste amb;
        Responsavel();
        TReenvioArqProcessado r;
        r.DefinirRelogio([] { return RELOGIO; });
        const QString id = r.MontarLinhas(Guias());
        const QStringList l = r.Linhas();
        QCOMPARE(l.size(), 4);
        for (int i = 0; i < l.size(); ++i) {
            QCOMPARE(l.at(i).size(), 90);
            QCOMPARE(l.at(i).right(6), QString::number(i + 1).rightJustified(6, u'0'));
        }
        // Header: generation date, system, responsible party (name cut to 21),
        // the identifier (moment and byte sum of positions 1-54).
        QCOMPARE(id.size(), 30);
        QVERIFY(id.startsWith("20240506143015250"));
        QCOMPARE(id, TUtilitarios::ComporIdentificadorArquivo(RELOGIO, l.at(0).left(54)));
        QCOMPARE(l.at(0).left(84), "0" "06052024" "02VADR" "1" "99888777000161" "CONTABILIDADE EXEMPLO" "ICP" + id);
        // One record per guide: inscription digits zero-filled (a CEI too),
        // payment date, the 44-digit bar code (the typeable line less its
        // check digits), blanks.
        QCOMPARE(l.at(1).left(84), "1" "1" "11222333000181" "10042024" + CODIGO1 + QString(16, u' '));
        QCOMPARE(l.at(2).left(84), "1" "2" "00123456789012" "12042024" + CODIGO2 + QString(16, u' '));
        // Trailer: the number of guides.
        QCOMPARE(l.at(3).left(84), "9" "00000002" + QString(75, u' '));
    }

    void registradoESelado() {
        TAmbienteTeste amb;
        Responsavel();
        const QString pasta = amb.Caminho("saida");
        QVERIFY(QDir().mkpath(pasta));
        TReenvioArqProcessado r;
        r.DefinirRelogio([] { return RELOGIO; });
        r.DefinirBibliotecaSelo(Biblioteca());
        QVERIFY2(r.GerarReenvio(Guias(), QDir(pasta).filePath("GuiaTOLV.QYX")), qPrintable(r.CodigoMensagem()));
        const QString id = r.Identificador();
        QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{"GuiaTOLV.QYX"});

        // The register: the entry of type 6 and one company row per guide.
        QCOMPARE(Contar("SVADBG13_ARQUIVO"), 1);
        QCOMPARE(Contar("SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 6 AND NU_IDENTIFICADOR_ARQUIVO = '" + id + "'"), 1);
        auto ds = DBUtils()->AbrirConsulta("SELECT NM_ARQUIVO FROM SVADBG13_ARQUIVO");
        ds->First();
        QVERIFY(ds->Fields(0).AsString().endsWith("GuiaTOLV.QYX"));
        QCOMPARE(Contar("SVADBG15_ENVIO_EMPRESA"), 2);
        for (const TGuiaReenvio& g : Guias())
            QCOMPARE(Contar(QString("SVADBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '%1' AND "
                                    "NU_TIPO_INSCRICAO_ENVIO = %2 AND NU_INSCRICAO_ENVIO = %3 AND "
                                    "CO_BARRAS_ENVIO_EMPRESA = '%4' AND DT_RECOLHIMENTO_ENVIO_EMPRESA = '%5'")
                                .arg(id)
                                .arg(g.TipoInscricao)
                                .arg(QString(g.Inscricao).remove(QRegularExpression("\\D")).toLongLong())
                                .arg(g.LinhaDigitavel)
                                .arg(DataParaQDate(g.Pagamento).toString("yyyy-MM-dd"))),
                     1);

        // The envelope holds exactly the file of these guides.
        TReenvioArqProcessado m;
        m.DefinirRelogio([] { return RELOGIO; });
        QCOMPARE(m.MontarLinhas(Guias()), id);
        TEnvelopadorTVL env(Biblioteca());
        QVERIFY(env.Abrir(pasta, "GuiaTOLV.QYX", id, "GuiaTOLV.QY"));
        QFile f(QDir(pasta).filePath("GuiaTOLV.QY"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.endsWith("\r\n"));
        QCOMPARE(TArquivo::DividirLinhas(TArquivo::DecodificarBytes(bytes)), m.Linhas());
    }

    // The second guide's row cannot be stored (its typeable line is longer
    // than the register's column): the entry and the first row go with it, and
    // no envelope is written.
    void registroQueFalhaNaoGravaNada() {
        TAmbienteTeste amb;
        Responsavel();
        const QString pasta = amb.Caminho("saida");
        QVERIFY(QDir().mkpath(pasta));
        QVector<TGuiaReenvio> guias = Guias();
        guias[1].LinhaDigitavel = QString(61, u'1');
        TReenvioArqProcessado r;
        r.DefinirRelogio([] { return RELOGIO; });
        r.DefinirBibliotecaSelo(Biblioteca());
        QVERIFY(!r.GerarReenvio(guias, QDir(pasta).filePath("GuiaTOLV.QYX")));
        QVERIFY2(r.CodigoMensagem().endsWith("0144"), qPrintable(r.CodigoMensagem()));
        QCOMPARE(Contar("SVADBG13_ARQUIVO"), 0);
        QCOMPARE(Contar("SVADBG15_ENVIO_EMPRESA"), 0);
        QVERIFY(QDir(pasta).entryList(QDir::Files).isEmpty());
    }

    void semGuiasOuSemPastaNaoGravaNada_data() {
        QTest::addColumn<bool>("semGuias");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("sem guias") << true << "0088";
        QTest::newRow("pasta inexistente") << false << "0489";
    }
    void semGuiasOuSemPastaNaoGravaNada() {
        QFETCH(bool, semGuias);
        QFETCH(QString, codigo);
        TAmbienteTeste amb;
        Responsavel();
        TReenvioArqProcessado r;
        r.DefinirBibliotecaSelo(Biblioteca());
        const QString destino = semGuias ? amb.Caminho("GuiaTOLV.QYX") : amb.Caminho("nao-existe/GuiaTOLV.QYX");
        QVERIFY(!r.GerarReenvio(semGuias ? QVector<TGuiaReenvio>() : Guias(), destino));
        QVERIFY2(r.CodigoMensagem().endsWith(codigo), qPrintable(r.CodigoMensagem()));
        QCOMPARE(Contar("SVADBG13_ARQUIVO"), 0);
        QCOMPARE(Contar("SVADBG15_ENVIO_EMPRESA"), 0);
        QVERIFY(!QFile::exists(destino));
    }
};

QTEST_GUILESS_MAIN(TesteReenvio)
#include "test_reenvio.moc"
