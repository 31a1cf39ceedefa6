// Worker fund balances and the request files: the balance request and the
// resend request against golden files, their register entries and envelopes;
// the operator's balance file loaded into the imported example's workers
// (origin "C", replacement, the 15/16-day rule of the movement check), bad
// files refused whole, failing accounts left out of an accepted file, a
// cancel, and the tolv-cli commands.
#include "calc/unDatasProcesso.h"
#include "calc/unTArqCargaSaldo.h"
#include "calc/unTMovimento.h"
#include "common/FolhaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "files/in/unTArqFolha.h"
#include "files/in/unTArqReenvioRejeitado.h"
#include "files/out/unTProtocolo.h"
#include "files/out/unTSolicitacaoSaldo.h"
#include "guides/unTCatalogoRelatorios.h"
#include "guides/unTRelSaldo.h"
#include "registry/unTVinculo.h"
#include "store/unTUtilitarios.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace FolhaTeste;
using namespace ProcessoTeste;

namespace {

// Counts the rows of `onde`, a table name that may carry a trailing WHERE clause, by putting it
// after SELECT COUNT(*). It reads only the first field of the first row.
int Contar(const QString& onde) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + onde);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Returns the first column of the first row, trimmed, or a null string when the query gives no
// row. Callers compare this text with "S", "0" or an earlier result, or check isEmpty().
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

// The stamping library in the runtime folder. Each call to DefinirBibliotecaSelo below gets this
// path before an envelope (.QYX) is generated.
QString Biblioteca() { return QDir(TAmbienteTeste::PastaRuntime()).filePath("libtvlselo.so"); }

// The earliest pro-rata payment date of the index table. It is written into the imported example
// and is the base for the recording dates of the balance files built below.
QDate PrimeiroPagamento(TAmbienteTeste& amb) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

// Loads the example folha file into the test environment. On success it returns the register keys
// of its lines. On any failure it returns an empty list, which every caller checks with QVERIFY.
TArrRegRegistro Importar(TAmbienteTeste& amb) {
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    // Overwrites the payment date at position 292 of the first line. Por positions count from 1,
    // as the mid(74, 13) read of position 75 further down shows.
    Por(linhas.first(), 292, Data(PrimeiroPagamento(amb)));
    amb.GravarArquivo("TOLV.RE", linhas);
    // The edital date must be loaded before the import, which validates against it.
    CarregarDataEdital();
    TArqFolha folha;
    folha.DefinirNomeArquivo(amb.Caminho("TOLV.RE"));
    if (!folha.Importar()) {
        // A failed import leaves its inconsistencies under file number 1. They are printed with
        // the message code so a broken example shows why it was refused.
        auto ds = DBUtils()->AbrirConsulta("SELECT NU_LINHA_ERRO, NU_MENSAGEM, DE_CONTEUDO_CAMPO FROM "
                                           "SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1");
        for (ds->First(); !ds->Eof(); ds->Next())
            qWarning() << ds->Fields(0).AsInteger() << ds->Fields(1).AsInteger() << ds->Fields(2).AsString();
        qWarning() << folha.CodigoMensagem();
        return {};
    }
    return folha.ChavesLinhas();
}

// One bond of the registry, with the worker's name.
struct TVinc {
    // Each field matches a column of the query in Vinculos, in the same order. tipo and inscricao
    // identify the company, and pis, categoria and admissao complete the bond.
    int tipo;
    qint64 inscricao;
    qint64 pis;
    int categoria;
    QDate admissao;
    QString nome;
};

// Rows are ordered by inscription type, inscription and PIS. This puts a company's bonds next to
// each other, which ArquivoSaldo relies on: it opens a new company record each time the
// inscription changes.
QList<TVinc> Vinculos() {
    QList<TVinc> r;
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, T.NO_EMPREGADO "
        "FROM SVADBG04_VINCULO_EMPREGATICIO V JOIN SVADBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS "
        "ORDER BY V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS");
    for (ds->First(); !ds->Eof(); ds->Next())
        r.append({ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64(), ds->Fields(2).AsInt64(), ds->Fields(3).AsInteger(),
                  ds->Fields(4).AsDate(), ds->Fields(5).AsString().trimmed()});
    return r;
}

// A balance file of the operator for the bonds, written by hand position by
// position: per company a record 1, one account (2) per bond with the balance
// 1000 + 10 * n reais, a company trailer (8); the header (0) and the trailer (9).
QStringList ArquivoSaldo(const QList<TVinc>& vinculos, const QDate& gravacao, const QString& identificador,
                         const QString& responsavel) {
    // Every record is 160 characters of '0' with the record type in the first position. Fields not
    // written stay zero-filled, and the tests check this length line by line.
    auto linha = [](QChar tipo) {
        QString l(160, u'0');
        l[0] = tipo;
        return l;
    };
    QStringList r;
    // Header fields. The 14-digit responsible inscription goes at position 10, the recording date
    // at 54 and the 30-character identifier at 62. Position 92 onward is filled with 35 blanks.
    QString h = linha(u'0');
    Por(h, 2, "3");
    Por(h, 3, "02");
    Por(h, 5, "VADR");
    Por(h, 9, "1");
    Por(h, 10, responsavel);
    Por(h, 24, Txt("NOVRA", 30));
    Por(h, 54, Data(gravacao));
    Por(h, 62, identificador);
    Por(h, 92, QString(35, u' '));
    r << h;
    // inscAnterior starts at -1 so that the first bond always opens a company without closing one.
    // somaEmpresa and contasEmpresa are reset per company, and soma and contas run over the whole
    // file.
    qint64 inscAnterior = -1, somaEmpresa = 0, soma = 0;
    int contasEmpresa = 0, empresas = 0, totalizadores = 0, contas = 0;
    // Writes the company trailer (type 8) with the same company code as its record 1, that
    // company's account count and its sum in cents. It also counts the trailer for the file
    // trailer.
    auto fecharEmpresa = [&] {
        QString t = linha(u'8');
        // Company codes run 900001, 900002, … in file order, so the first company is 900001. The
        // saldo-empresa report is checked against that number.
        Por(t, 2, Num(900000 + empresas, 14));
        Por(t, 16, Num(contasEmpresa, 7));
        Por(t, 23, Num(somaEmpresa, 16));
        r << t;
        ++totalizadores;
    };
    int n = 0;
    for (const TVinc& v : vinculos) {
        // A change of inscription closes the previous company, except on the first bond, and opens
        // a new record 1. Its two dates are 3 and 2 days before the recording date.
        if (v.inscricao != inscAnterior) {
            if (inscAnterior >= 0) fecharEmpresa();
            ++empresas;
            contasEmpresa = 0;
            somaEmpresa = 0;
            QString e = linha(u'1');
            Por(e, 2, Num(900000 + empresas, 14));
            Por(e, 16, Txt("EMPRESA NA NOVRA", 40));
            Por(e, 56, Data(gravacao.addDays(-3)));
            Por(e, 64, Data(gravacao.addDays(-2)));
            Por(e, 72, QString::number(v.tipo));
            Por(e, 73, Num(v.inscricao, 14));
            Por(e, 87, "00");
            r << e;
            inscAnterior = v.inscricao;
        }
        // n counts accounts over the whole file, not per company. It drives both the balance and
        // the account number.
        ++n;
        // Balance in cents. For n = 1 this gives (1000 + 10) * 100 = 101000, which the reports
        // show as 1.010,00. For n = 2 it gives 102000.
        const qint64 centavos = (1000 + 10 * n) * 100LL;
        QString c = linha(u'2');
        Por(c, 2, Num(900000 + empresas, 14));
        // Account numbers are 70000000001, 70000000002, … as 11 digits. Positions 2–26 together
        // hold the company code and the account number.
        Por(c, 16, Num(70000000000LL + n, 11));
        Por(c, 27, Txt(v.nome, 40));
        Por(c, 67, Data(v.admissao));
        Por(c, 75, Num(centavos, 13));
        Por(c, 88, Num(v.categoria, 2));
        Por(c, 90, QString::number(v.tipo));
        Por(c, 91, Num(v.inscricao, 14));
        Por(c, 105, Num(v.pis, 11));
        // Positions 116 and 118 hold the two-digit codes the account tests corrupt ("05" and
        // "09"). Position 120 holds the competence 202403, read back as year 2024 and month 3.
        Por(c, 116, "01");
        Por(c, 118, "00");
        Por(c, 120, "202403");
        r << c;
        ++contasEmpresa;
        ++contas;
        somaEmpresa += centavos;
        soma += centavos;
    }
    // Closes the last company, which the loop never reaches a change of inscription for.
    fecharEmpresa();
    QString f = linha(u'9');
    // File trailer: the company count, the account count, the company-trailer count and the grand
    // total in cents.
    Por(f, 2, Num(empresas, 7));
    Por(f, 9, Num(contas, 7));
    Por(f, 16, Num(totalizadores, 7));
    Por(f, 23, Num(soma, 16));
    r << f;
    // Every record ends with its 1-based sequence number at position 155. The header is 000001.
    // The tests break this numbering to get message 135.
    for (int i = 0; i < r.size(); ++i) Por(r[i], 155, Num(i + 1, 6));
    return r;
}

// The inscription of the company in state R or A, padded to 14 digits. It is written as the
// header's responsible inscription.
QString Responsavel() {
    return Valor("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')").rightJustified(14, u'0');
}

// Each call overwrites the same SALDO.TXT in the environment folder and imports it. The optional
// progress object lets a test cancel the load.
bool Carregar(TAmbienteTeste& amb, const QStringList& linhas, TArqCargaSaldo& a, IProgressoTarefa* p = nullptr) {
    amb.GravarArquivo("SALDO.TXT", linhas);
    a.DefinirNomeArquivo(amb.Caminho("SALDO.TXT"));
    return a.Importar(p);
}

// Message numbers recorded against file number 2, which the balance-file load uses, in recording
// order. The exact list comparisons below show that each load's inconsistencies replace the
// previous ones.
QList<int> Mensagens() {
    QList<int> r;
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT NU_MENSAGEM FROM SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2 ORDER BY NU_INCONSISTENCIA");
    for (ds->First(); !ds->Eof(); ds->Next()) r << ds->Fields(0).AsInteger();
    return r;
}

// A valid CEI that starts with the given eleven digits.
QString Cei(const QString& base11) {
    for (int dv = 0; dv < 10; ++dv)
        if (TUtilitarios::ValidarCEI(base11 + QString::number(dv))) return base11 + QString::number(dv);
    return QString();
}

// The same as Mensagens, for file number 5, under which the rejected-resend load records its
// inconsistencies.
QList<int> Mensagens5() {
    QList<int> r;
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT NU_MENSAGEM FROM SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5 ORDER BY NU_INCONSISTENCIA");
    for (ds->First(); !ds->Eof(); ds->Next()) r << ds->Fields(0).AsInteger();
    return r;
}

// With TOLV_GRAVAR_REFERENCIA set, the reference files are written anew (to
// be checked by hand against the layout before they are committed).
void GravarReferencia(const QString& nome, const QString& conteudo) {
    // Without the variable this does nothing. With it, the file is written before it is compared,
    // so the comparison in that run cannot fail.
    if (qEnvironmentVariableIsEmpty("TOLV_GRAVAR_REFERENCIA")) return;
    QFile f(TAmbienteTeste::PastaFontes() + "/tests/dados/" + nome);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(TArquivo::CodificarTexto(conteudo));
}

// An unreadable reference file gives an empty string, so the comparison that follows fails instead
// of passing.
QString LerDados(const QString& nome) {
    QFile f(TAmbienteTeste::PastaFontes() + "/tests/dados/" + nome);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return TArquivo::DecodificarBytes(f.readAll());
}

// A fixed clock handed to the generators through DefinirRelogio. It keeps the generated lines the
// same from run to run, so they can match the reference files.
const QDateTime RELOGIO(QDate(2024, 5, 6), QTime(14, 30, 15, 250));

} // namespace

// Qt test class. Every slot builds its own TAmbienteTeste and imports the example before working
// against the database.
class TesteSaldo : public QObject {
    Q_OBJECT
private slots:
    // DataPagamento is global. regraDosQuinzeDiasNasContasCarregadas sets it, and resetting it
    // here keeps a failed check there from leaking a payment date into the next test.
    void init() { DataPagamento = DataVazia; }

    // ------------------------------------------------------- request files

    void solicitacaoConfereComOArquivoDeReferencia() {
        TAmbienteTeste amb;
        const TArrRegRegistro chaves = Importar(amb);
        QVERIFY(!chaves.empty());
        // A request built from every key of the import must equal the stored reference. Every line
        // must be 67 characters.
        TSolicitacaoSaldoRecisorio s;
        s.DefinirRelogio([] { return RELOGIO; });
        s.MontarLinhas(chaves);
        const QString gerado = s.Linhas().join("\r\n") + "\r\n";
        GravarReferencia("solicitacao_saldo.QY", gerado);
        QCOMPARE(gerado, LerDados("solicitacao_saldo.QY"));
        for (const QString& l : s.Linhas()) QCOMPARE(l.size(), 67);
        // The worker entries alone give the same file.
        TArrRegRegistro so40;
        for (const TRegRegistro& k : chaves)
            if (k.TipoRegistro == "40") so40.push_back(k);
        // Makes sure the filter removed something; otherwise the equality would prove nothing.
        QVERIFY(so40.size() < chaves.size());
        TSolicitacaoSaldoRecisorio s2;
        s2.DefinirRelogio([] { return RELOGIO; });
        s2.MontarLinhas(so40);
        QCOMPARE(s2.Linhas(), s.Linhas());
    }

    // GerarSolicitacao writes only the envelope (.QYX), not the plain .QY. It registers the
    // request under file number 7 with a 30-character identifier, one SVADBG16 row per worker and
    // one SVADBG15 row per company in state E or A.
    void solicitacaoRegistradaESelada() {
        TAmbienteTeste amb;
        const TArrRegRegistro chaves = Importar(amb);
        TSolicitacaoSaldoRecisorio s;
        s.DefinirBibliotecaSelo(Biblioteca());
        const QString envelope = amb.Caminho("SolicitacaoIS.QYX");
        QVERIFY2(s.GerarSolicitacao(chaves, envelope), qPrintable(s.CodigoMensagem()));
        QVERIFY(QFile::exists(envelope));
        QVERIFY(!QFile::exists(amb.Caminho("SolicitacaoIS.QY")));
        const QString id = s.Identificador();
        QCOMPARE(id.size(), 30);
        QCOMPARE(Contar("SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 7 AND NU_IDENTIFICADOR_ARQUIVO = '" + id + "'"), 1);
        int trabalhadores = 0;
        // A bool adds as 0 or 1, so this counts the type "40" entries.
        for (const TRegRegistro& k : chaves) trabalhadores += k.TipoRegistro == "40";
        QCOMPARE(Contar("SVADBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'"), trabalhadores);
        QCOMPARE(Contar("SVADBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'"),
                 Contar("SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('E', 'A')"));
        // A list without workers writes nothing.
        TSolicitacaoSaldoRecisorio vazio;
        // An empty key list is refused with code "0088", and nothing is written.
        QVERIFY(!vazio.GerarSolicitacao({}, amb.Caminho("outro.QYX")));
        QCOMPARE(vazio.CodigoMensagem(), QString("0088"));
    }

    // The choice of the request window: companies ordered by inscription type
    // (otherwise as chosen), a company whose workers were never chosen takes
    // them all, the chosen bonds of a company in PIS order.
    void solicitacaoDeUmaEscolhaConfereComOArquivoDeReferencia() {
        // The example has three companies, and the first has two bonds, returned in PIS order. The
        // choice is the third company whole plus the first company limited to its second bond,
        // which yields 4 keys.
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        const QVector<TEmpresaSolicitada> cadastro = TSolicitacaoSaldoRecisorio::EmpresasDoCadastro();
        QCOMPARE(cadastro.size(), 3);
        const QVector<TVinculoSolicitado> primeira =
            TSolicitacaoSaldoRecisorio::VinculosDaEmpresa(cadastro[0].TipoInscricao, cadastro[0].Inscricao);
        QCOMPARE(primeira.size(), 2);
        QVERIFY(primeira[0].Chave.pis < primeira[1].Chave.pis);
        TEmpresaSolicitada ultima = cadastro[2];
        TEmpresaSolicitada umTrabalhador = cadastro[0];
        umTrabalhador.TodosTrabalhadores = false;
        umTrabalhador.Vinculos = {primeira[1].Chave};
        TArrRegRegistro chaves;
        // An empty string from ChavesDaSelecao means the choice was accepted.
        QCOMPARE(TSolicitacaoSaldoRecisorio::ChavesDaSelecao({ultima, umTrabalhador}, chaves), QString());
        QCOMPARE(int(chaves.size()), 4);
        TSolicitacaoSaldoRecisorio s;
        s.DefinirRelogio([] { return RELOGIO; });
        s.MontarLinhas(chaves);
        const QString gerado = s.Linhas().join("\r\n") + "\r\n";
        GravarReferencia("solicitacao_saldo_escolha.QY", gerado);
        QCOMPARE(gerado, LerDados("solicitacao_saldo_escolha.QY"));
    }

    // Each case's expected refusal code. In every case the key list must stay empty.
    void escolhaSemTrabalhadores_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("nenhuma empresa") << 0 << "0116";
        QTest::newRow("empresa aberta sem trabalhador") << 1 << "0228";
        QTest::newRow("vinculo de outra empresa") << 2 << "0350";
    }
    void escolhaSemTrabalhadores() {
        QFETCH(int, caso);
        QFETCH(QString, codigo);
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        const QVector<TEmpresaSolicitada> cadastro = TSolicitacaoSaldoRecisorio::EmpresasDoCadastro();
        QVector<TEmpresaSolicitada> escolha;
        // Case 0 passes no company (0116). Case 1 passes the second company whole and the first
        // with no bond chosen (0228). Case 2 gives the first company a bond that belongs to the
        // second (0350).
        if (caso > 0) {
            TEmpresaSolicitada e = cadastro[0];
            e.TodosTrabalhadores = false;
            if (caso == 2)
                e.Vinculos = {TSolicitacaoSaldoRecisorio::VinculosDaEmpresa(cadastro[1].TipoInscricao,
                                                                            cadastro[1].Inscricao)[0].Chave};
            escolha = {cadastro[1], e};
        }
        TArrRegRegistro chaves;
        QCOMPARE(TSolicitacaoSaldoRecisorio::ChavesDaSelecao(escolha, chaves), codigo);
        QVERIFY(chaves.empty());
    }

    // The resend request against its reference. Two guides are used: a CNPJ of type 1 and a
    // 12-digit inscription of type 2.
    void reenvioConfereComOArquivoDeReferencia() {
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        // A long name is cut to 21 characters in the header.
        DBUtils()->ExecutarSQL("UPDATE SVADBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'CONTABILIDADE EXEMPLO LIMITADA' "
                               "WHERE IC_ESTADO_EMPRESA IN ('R', 'A')");
        const QString codigo1 = "85800000001234567890123456789012345678901234";
        const QString codigo2 = "85800000009876543210987654321098765432109876";
        QVector<TGuiaReenvio> guias;
        guias.append({1, Cnpj(12345678000LL), QDateParaData(QDate(2024, 4, 10)),
                      TUtilitarios::LinhaDigitavel(codigo1)});
        guias.append({2, "123456789012", QDateParaData(QDate(2024, 4, 12)), TUtilitarios::LinhaDigitavel(codigo2)});
        // CodigoBarras turns a digitable line back into its 44-digit barcode. The first guide must
        // come back exactly as codigo1.
        for (const TGuiaReenvio& g : guias) QCOMPARE(TReenvioArqProcessado::CodigoBarras(g.LinhaDigitavel).size(), 44);
        QCOMPARE(TReenvioArqProcessado::CodigoBarras(guias[0].LinhaDigitavel), codigo1);
        TReenvioArqProcessado r;
        r.DefinirRelogio([] { return RELOGIO; });
        r.MontarLinhas(guias);
        GravarReferencia("reenvio.QY", r.Linhas().join("\r\n") + "\r\n");
        QCOMPARE(r.Linhas().join("\r\n") + "\r\n", LerDados("reenvio.QY"));
        // Register (type 6, one company row per guide) and envelope.
        TReenvioArqProcessado r2;
        r2.DefinirBibliotecaSelo(Biblioteca());
        // GerarReenvio stamps the request and keeps only the envelope. It registers one file row
        // of type 6 and one company row per guide (2 here).
        QVERIFY2(r2.GerarReenvio(guias, amb.Caminho("GuiaTOLV.QYX")), qPrintable(r2.CodigoMensagem()));
        QVERIFY(QFile::exists(amb.Caminho("GuiaTOLV.QYX")));
        QVERIFY(!QFile::exists(amb.Caminho("GuiaTOLV.QY")));
        QCOMPARE(Contar("SVADBG13_ARQUIVO WHERE NU_ARQUIVO = 6"), 1);
        QCOMPARE(Contar("SVADBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '" + r2.Identificador() + "'"), 2);
    }

    // Several guides of one company in one request: a register row per guide,
    // listed by the register's readers and its report.
    void reenvioComVariasGuiasDaMesmaEmpresa() {
        // Two of the three guides share one CNPJ. Each guide still gets its own register row, so
        // the count is 3 rather than 2.
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        const QString cnpj = Cnpj(12345678000LL);
        const QStringList codigos{"85800000001234567890123456789012345678901234",
                                  "85800000009876543210987654321098765432109876",
                                  "85800000005555555555555555555555555555555555"};
        QVector<TGuiaReenvio> guias;
        guias.append({1, cnpj, QDateParaData(QDate(2024, 4, 10)), TUtilitarios::LinhaDigitavel(codigos[0])});
        guias.append({2, "123456789012", QDateParaData(QDate(2024, 4, 12)), TUtilitarios::LinhaDigitavel(codigos[1])});
        guias.append({1, cnpj, QDateParaData(QDate(2024, 5, 10)), TUtilitarios::LinhaDigitavel(codigos[2])});
        TReenvioArqProcessado r;
        r.DefinirBibliotecaSelo(Biblioteca());
        QVERIFY2(r.GerarReenvio(guias, amb.Caminho("GuiaTOLV.QYX")), qPrintable(r.CodigoMensagem()));
        QVERIFY(QFile::exists(amb.Caminho("GuiaTOLV.QYX")));
        const QString id = r.Identificador();
        QCOMPARE(Contar("SVADBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'"), 3);
        // The register's reader gives every guide, a company's guides in order.
        TProtocolo p;
        TDataSetPtr ds = p.EmpresasDaEntrada(id);
        QStringList lidas;
        for (ds->First(); !ds->Eof(); ds->Next())
            lidas << ds->FieldByName("NU_INSCRICAO_ENVIO").AsString() + ":" +
                         ds->FieldByName("NU_ENVIO_EMPRESA").AsString() + ":" +
                         ds->FieldByName("CO_BARRAS_ENVIO_EMPRESA").AsString().trimmed();
        // The reader stores the inscription without leading zeros, hence toLongLong. The CNPJ's
        // guides come numbered 1 and 2 in the order given, and the 12-digit company's only guide
        // comes as 1.
        QCOMPARE(lidas, (QStringList{QString::number(cnpj.toLongLong()) + ":1:" + guias[0].LinhaDigitavel,
                                     QString::number(cnpj.toLongLong()) + ":2:" + guias[2].LinhaDigitavel,
                                     "123456789012:1:" + guias[1].LinhaDigitavel}));
        // The register's report of resend requests lists the three guides.
        TCriacaoRelatorio rel = CriarRelatorio("arquivos-enviados", {"--tipo", "6"});
        QVERIFY2(rel.codigo == 0, qPrintable(rel.mensagem));
        QVERIFY(rel.relatorio->Preparar() >= 1);
        QString textos;
        for (const auto& pagina : rel.relatorio->PaginasPreparadas()) textos += pagina.Textos().join("\n");
        for (const TGuiaReenvio& g : guias) QVERIFY2(textos.contains(g.LinhaDigitavel), qPrintable(textos));
        // Deleting the entry takes its rows with it.
        TProtocolo e;
        e.Identificador = id;
        QVERIFY(e.Excluir());
        QCOMPARE(Contar("SVADBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'"), 0);
    }

    // Our own resend request comes back from the operator as a rejected-resend
    // file (its records widened to 500 characters, a refusal code per guide)
    // and loads: the short name of the responsible and the "ICP" after it are
    // read as two fields.
    void reenvioIdaEVoltaDoOperador_data() {
        // Three company names for the responsible: a short one, a single letter, and a
        // 30-character name that the header cuts to 21.
        QTest::addColumn<QString>("nome");
        QTest::newRow("nome curto") << "ESCRITORIO MODELO";
        QTest::newRow("uma letra") << "X";
        QTest::newRow("21 letras") << "CONTABILIDADE EXEMPLO LIMITADA";
    }
    // A request made without a stamp (RegistrarReenvio after MontarLinhas) is answered by
    // hand-made operator records. Loading them must match it by identifier and count one refusal.
    void reenvioIdaEVoltaDoOperador() {
        QFETCH(QString, nome);
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        DBUtils()->ExecutarSQL("UPDATE SVADBG02_EMPRESA SET NO_RAZAO_SOCIAL = '" + nome +
                               "' WHERE IC_ESTADO_EMPRESA IN ('R', 'A')");
        QVector<TGuiaReenvio> guias;
        guias.append({1, Cnpj(12345678000LL), QDateParaData(QDate(2024, 4, 10)),
                      TUtilitarios::LinhaDigitavel("85800000001234567890123456789012345678901234")});
        guias.append({2, Cei("12345678901"), QDateParaData(QDate(2024, 4, 12)),
                      TUtilitarios::LinhaDigitavel("85800000009876543210987654321098765432109876")});
        // ValidarGuia returns an empty string for a valid guide. The second guide uses a CEI built
        // by Cei.
        for (const TGuiaReenvio& g : guias) QCOMPARE(TReenvioArqProcessado::ValidarGuia(g, {}), QString());
        TReenvioArqProcessado r;
        r.MontarLinhas(guias);
        QVERIFY(r.RegistrarReenvio(amb.Caminho("GuiaTOLV.QYX"), guias));
        // mid(51, 3) is positions 52–54, where "ICP" follows the responsible's name whatever that
        // name's length.
        QCOMPARE(r.Linhas().first().mid(51, 3), QString("ICP"));
        // The operator's answer: the same records, 500 characters, the second
        // guide refused with code 03.
        QStringList resposta;
        // The answer widens every record to 500 blanks-padded characters. It puts refusal code
        // "00" on the first guide record and "03" on the second.
        for (const QString& l : r.Linhas()) resposta << l.leftJustified(500, u' ');
        Por(resposta[1], 91, "00");
        Por(resposta[2], 91, "03");
        // The first line alone must identify the file as a rejected resend.
        QVERIFY(TArqReeenvioRejeitado::EhReenvioRejeitado(resposta.first()));
        amb.GravarArquivo("RESPOSTA.QY", resposta);
        TTarefaReenvioRejeitado t(amb.Caminho("RESPOSTA.QY"));
        TProgressoSimples prog;
        const TResultadoTarefa res = ExecutarTarefa(t, prog);
        // On failure the message shows the task's code and every file-5 inconsistency as
        // line:message:content.
        QVERIFY2(res.Sucesso, qPrintable(t.CodigoMensagem() + " " +
                                         Valor("SELECT LIST(NU_LINHA_ERRO || ':' || NU_MENSAGEM || ':' || "
                                               "COALESCE(DE_CONTEUDO_CAMPO, ''), ' | ') FROM "
                                               "SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5")));
        QCOMPARE(t.Identificador(), r.Identificador());
        QCOMPARE(t.QuantidadeGuias(), 2);
        QCOMPARE(t.QuantidadeRecusas(), 1);
        QVERIFY(t.Registrado());
        // The single refusal is recorded as message 458.
        QCOMPARE(Mensagens5(), QList<int>{458});
        // The request's file row ends with IC_ARQUIVO_ATENDIDO 'S' and IC_ARQUIVO_VALIDO 'N',
        // concatenated as "SN".
        QCOMPARE(Valor("SELECT IC_ARQUIVO_ATENDIDO || IC_ARQUIVO_VALIDO FROM SVADBG13_ARQUIVO "
                       "WHERE NU_IDENTIFICADOR_ARQUIVO = '" + r.Identificador() + "'"),
                 QString("SN"));
    }

    // One check of ValidarGuia per case. The case number picks which field of an otherwise valid
    // guide is broken, and the last case expects no code.
    void guiaDeReenvio_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("sem inscrição") << 0 << "0240";
        QTest::newRow("sem tipo") << 1 << "0239";
        QTest::newRow("CNPJ inválido") << 2 << "0021";
        QTest::newRow("sem data") << 3 << "0063";
        QTest::newRow("sem código") << 4 << "0241";
        QTest::newRow("linha inválida") << 5 << "0242";
        QTest::newRow("repetida") << 6 << "0471";
        QTest::newRow("boa") << 7 << "";
    }
    void guiaDeReenvio() {
        QFETCH(int, caso);
        QFETCH(QString, codigo);
        const QString linha = TUtilitarios::LinhaDigitavel("85800000001234567890123456789012345678901234");
        TGuiaReenvio g{1, Cnpj(12345678000LL), QDateParaData(QDate(2024, 4, 10)), linha};
        QVector<TGuiaReenvio> existentes;
        switch (caso) {
        case 0: g.Inscricao.clear(); break;
        case 1: g.TipoInscricao = 0; break;
        case 2: g.Inscricao = "12345678000100"; break;
        case 3: g.Pagamento = DataVazia; break;
        case 4: g.LinhaDigitavel.clear(); break;
        // Flips the fourth character between '1' and '2', so the digitable line no longer
        // validates (0242).
        case 5: g.LinhaDigitavel[3] = g.LinhaDigitavel[3] == u'1' ? u'2' : u'1'; break;
        // The same guide already in the list counts as a repeat (0471).
        case 6: existentes.append(g); break;
        default: break;
        }
        QCOMPARE(TReenvioArqProcessado::ValidarGuia(g, existentes), codigo);
    }

    // ------------------------------------------------------- balance file

    void saldosCarregadosSeguemAsContas() {
        // A full load answering our own request. It must finish with code 0402, one account per
        // bond, no inconsistencies and the request's file row marked valid ("S").
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        const QList<TVinc> vinculos = Vinculos();
        QVERIFY(vinculos.size() >= 2);
        // The file answers a balance request of ours: its entry is answered.
        TSolicitacaoSaldoRecisorio s;
        s.DefinirBibliotecaSelo(Biblioteca());
        // The request is generated first so that the file's identifier matches a registered
        // request.
        QVERIFY(s.GerarSolicitacao(TSolicitacaoSaldoRecisorio::ChavesDoCadastro(), amb.Caminho("SolicitacaoIS.QYX")));
        // Recording date 5 days before the first payment.
        const QDate gravacao = PrimeiroPagamento(amb).addDays(-5);
        const QStringList linhas = ArquivoSaldo(vinculos, gravacao, s.Identificador(), Responsavel());
        for (const QString& l : linhas) QCOMPARE(l.size(), 160);
        TArqCargaSaldo a;
        QVERIFY2(Carregar(amb, linhas, a), qPrintable(a.CodigoMensagem() + " " + QString::number(Mensagens().size())));
        QCOMPARE(a.CodigoMensagem(), QString("0402"));
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), vinculos.size());
        QCOMPARE(Mensagens(), QList<int>());
        QCOMPARE(Valor("SELECT IC_ARQUIVO_VALIDO FROM SVADBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '" +
                       s.Identificador() + "'"),
                 QString("S"));
        // Each bond (not I3, no collective agreement) follows its account.
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT R.IC_ORIGEM_SALDO_RESCISORIO, R.VR_SALDO_RESCISORIO, C.VR_SALDO_RESCISORIO, V.CO_MOVIMENTACAO, "
            "R.VR_DISSIDIO, C.AA_MAIOR_COMPETENCIA, C.MM_MAIOR_COMPETENCIA, C.DT_GRAVACAO_ARQUIVO "
            "FROM SVADBG10_CONTA_EMPREGADO_VADR C "
            "JOIN SVADBG06_INFORMACAO_RESCISAO R ON R.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND "
            "R.NU_INSCRICAO = C.NU_INSCRICAO AND R.NU_PIS = C.NU_PIS AND R.NU_CATEGORIA = C.NU_CATEGORIA AND "
            "R.DT_ADMISSAO_VINCULO = C.DT_ADMISSAO_VINCULO "
            "JOIN SVADBG04_VINCULO_EMPREGATICIO V ON V.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND "
            "V.NU_INSCRICAO = C.NU_INSCRICAO AND V.NU_PIS = C.NU_PIS AND V.NU_CATEGORIA = C.NU_CATEGORIA AND "
            "V.DT_ADMISSAO_VINCULO = C.DT_ADMISSAO_VINCULO");
        int seguem = 0;
        // Every account keeps the competence 2024/3 and the recording date from the file. Bonds
        // with movement I3 or a dissídio value are skipped. Every other bond must have origin "C"
        // and a rescission balance equal to its account's.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QCOMPARE(ds->Fields(5).AsInteger(), 2024);
            QCOMPARE(ds->Fields(6).AsInteger(), 3);
            QCOMPARE(ds->Fields(7).AsDate(), gravacao);
            if (ds->Fields(3).AsString().trimmed() == "I3" || ds->Fields(4).AsFloat() > 0) continue;
            QCOMPARE(ds->Fields(0).AsString().trimmed(), QString("C"));
            QCOMPARE(ds->Fields(1).AsFloat(), ds->Fields(2).AsFloat());
            ++seguem;
        }
        QVERIFY(seguem > 0);
        // A second file for the same bonds replaces their accounts.
        TArqCargaSaldo b;
        // A second load of the same bonds keeps the count at one account per bond, so the new
        // accounts replace the old ones.
        QVERIFY(Carregar(amb, ArquivoSaldo(vinculos, gravacao, s.Identificador(), Responsavel()), b));
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), vinculos.size());
    }

    // The recording date is set this many days before the first payment. At 15 days the movement
    // check records no message 142, and at 16 it records one.
    void regraDosQuinzeDiasNasContasCarregadas_data() {
        QTest::addColumn<int>("dias");
        QTest::addColumn<int>("inconsistencias");
        QTest::newRow("15 dias antes") << -15 << 0;
        QTest::newRow("16 dias antes") << -16 << 1;
    }
    void regraDosQuinzeDiasNasContasCarregadas() {
        QFETCH(int, dias);
        QFETCH(int, inconsistencias);
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        const QDate pagamento = PrimeiroPagamento(amb);
        TArqCargaSaldo a;
        // The identifier "1" followed by 29 zeros is not all zeros; an all-zero identifier is
        // refused with 450 (see arquivoRuimNaoGravaNada).
        QVERIFY(Carregar(amb, ArquivoSaldo(Vinculos(), pagamento.addDays(dias), "1" + QString(29, u'0'), Responsavel()), a));
        // A bond whose balance follows its accounts.
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO "
            "FROM SVADBG04_VINCULO_EMPREGATICIO V JOIN SVADBG06_INFORMACAO_RESCISAO R ON "
            "R.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND R.NU_INSCRICAO = V.NU_INSCRICAO AND R.NU_PIS = V.NU_PIS "
            "AND R.NU_CATEGORIA = V.NU_CATEGORIA AND R.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO "
            "WHERE R.IC_ORIGEM_SALDO_RESCISORIO = 'C' AND COALESCE(V.CO_MOVIMENTACAO, '') <> 'I3' "
            "AND COALESCE(R.VR_DISSIDIO, 0) = 0");
        QVERIFY(!ds->IsEmpty());
        ds->First();
        const TChaveVinculo chave{ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64(), ds->Fields(2).AsInt64(),
                                  ds->Fields(3).AsInteger(), ds->Fields(4).AsDateTime()};
        // The movement check reads the global payment date. It is set to the first payment here
        // and cleared afterwards.
        DataPagamento = QDateParaData(pagamento);
        TVinculo v;
        QVERIFY(v.CarregarPorChave(chave));
        TMovimento m;
        // In inconsistency mode the check records under file number 3. Only message 142 is
        // counted.
        m.ValidarVinculoMovimento(mvInconsistencia, v, CHAMADOR_FECHAMENTO);
        QCOMPARE(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 AND NU_MENSAGEM = 142"), inconsistencias);
        DataPagamento = DataVazia;
    }

    // linha counts from 0 and -1 means the last record. Each row breaks one field of the file; the
    // load must then fail whole and report the expected message.
    void arquivoRuimNaoGravaNada_data() {
        QTest::addColumn<int>("linha");     // 0-based; -1 for the last
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("mensagem");
        QTest::newRow("cabeçalho: fundo") << 0 << 5 << "XXXX" << 247;
        QTest::newRow("cabeçalho: identificador zerado") << 0 << 62 << QString(30, u'0') << 450;
        QTest::newRow("totalizador da empresa") << 3 << 16 << "0000099" << 357;
        QTest::newRow("totalizador do arquivo") << -1 << 23 << "9999999999999999" << 330;
        QTest::newRow("tipo desconhecido") << 5 << 1 << "7" << 113;
        QTest::newRow("ordem quebrada") << 5 << 1 << "8" << 135;
        QTest::newRow("sequência de uma conta") << 2 << 155 << "000099" << 135;
        QTest::newRow("sequência do totalizador") << 3 << 155 << "000001" << 135;
    }
    void arquivoRuimNaoGravaNada() {
        QFETCH(int, linha);
        QFETCH(int, posicao);
        QFETCH(QString, texto);
        QFETCH(int, mensagem);
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        QList<TVinc> vinculos = Vinculos();
        // Two companies: the first with one account.
        QList<TVinc> escolhidos{vinculos.first()};
        for (const TVinc& v : vinculos)
            if (v.inscricao != vinculos.first().inscricao) escolhidos << v;
        QVERIFY(escolhidos.size() >= 2);
        QStringList linhas = ArquivoSaldo(escolhidos, PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel());
        QCOMPARE(linhas.at(2).at(0), QChar(u'2'));
        QCOMPARE(linhas.at(3).at(0), QChar(u'8'));
        QCOMPARE(linhas.at(5).at(0), QChar(u'2'));
        // Some cases change the record type at position 1: "7" is an unknown type (113), and "8"
        // right after a company record breaks the order (135).
        Por(linhas[linha < 0 ? linhas.size() - 1 : linha], posicao, texto);
        TArqCargaSaldo a;
        QVERIFY(!Carregar(amb, linhas, a));
        QVERIFY2(Mensagens().contains(mensagem), qPrintable(QString::number(Mensagens().value(0))));
        // A refused file stores no account and no rescission balance of origin "C".
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), 0);
        QCOMPARE(Contar("SVADBG06_INFORMACAO_RESCISAO WHERE IC_ORIGEM_SALDO_RESCISORIO = 'C'"), 0);
    }

    // A failing account record (or the company record above it) leaves only
    // its accounts out: the others are stored and both counts are told.
    void contaRuimFicaDeFora_data() {
        QTest::addColumn<int>("linha");     // 0-based
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("mensagem");
        QTest::addColumn<int>("recusadas");
        QTest::newRow("conta: situação") << 2 << 118 << "09" << 216 << 1;
        QTest::newRow("conta: mês da competência") << 2 << 124 << "13" << 34 << 1;
        QTest::newRow("conta: PIS situação") << 2 << 116 << "05" << 285 << 1;
        QTest::newRow("vínculo não cadastrado") << 2 << 67 << "01011999" << 289 << 1;
        QTest::newRow("admissão antes de 1900") << 2 << 67 << "15011890" << 43 << 1;
        QTest::newRow("admissão inválida") << 2 << 67 << "31021999" << 46 << 1;
        QTest::newRow("categoria fora da tabela") << 2 << 88 << "09" << 336 << 1;
        QTest::newRow("categoria zero") << 2 << 88 << "00" << 15 << 1;
        QTest::newRow("empresa: zeros") << 1 << 100 << "7" << 13 << 1;
        // A company record whose position-87 code is "04" leaves its account out (message 248),
        // yet the refused count stays 0.
        QTest::newRow("empresa: mensagem acima de 3") << 1 << 87 << "04" << 248 << 0;
    }
    void contaRuimFicaDeFora() {
        QFETCH(int, linha);
        QFETCH(int, posicao);
        QFETCH(QString, texto);
        QFETCH(int, mensagem);
        QFETCH(int, recusadas);
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        QList<TVinc> vinculos = Vinculos();
        // Two companies: the first with one account.
        QList<TVinc> escolhidos{vinculos.first()};
        for (const TVinc& v : vinculos)
            if (v.inscricao != vinculos.first().inscricao) escolhidos << v;
        QVERIFY(escolhidos.size() >= 2);
        QStringList linhas = ArquivoSaldo(escolhidos, PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel());
        QCOMPARE(linhas.at(2).at(0), QChar(u'2'));
        Por(linhas[linha], posicao, texto);
        TArqCargaSaldo a;
        // The load succeeds despite the broken record. On failure the message shows the first
        // recorded message number.
        QVERIFY2(Carregar(amb, linhas, a), qPrintable(a.CodigoMensagem()));
        const QList<int> m = Mensagens();
        QVERIFY2(m.contains(mensagem), qPrintable(QString::number(m.value(0))));
        // The bond's own checks come before the registry lookup.
        if (mensagem != 289) QVERIFY(!m.contains(289));
        QCOMPARE(a.ContasRecusadas(), recusadas);
        // In every row exactly the first company's single account is missing, both in the reported
        // count and in the table.
        QCOMPARE(a.ContasGravadas(), escolhidos.size() - 1);
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), escolhidos.size() - 1);
        const TVinc& fora = escolhidos.first();
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR WHERE NU_PIS = " + QString::number(fora.pis)), 0);
        // The inconsistency names the account's line.
        QVERIFY(Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2 AND NU_LINHA_ERRO = " +
                       QString::number(linha + 1) + " AND NU_MENSAGEM = " + QString::number(mensagem)) == 1);
        QVERIFY(TArqCargaSaldo::ResumoContas(a.ContasGravadas(), a.ContasRecusadas())
                    .startsWith(QString("Contas gravadas: %1. Contas recusadas: %2.")
                                    .arg(escolhidos.size() - 1)
                                    .arg(recusadas)));
    }

    // Three record kinds broken at once in one file. The whole file is refused and message 246
    // must be among those recorded.
    void umRegistroRuimDeCadaTipoRecusaTudo() {
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        QStringList linhas = ArquivoSaldo(Vinculos(), PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel());
        // Header, company, account: the record pass records each of them.
        Por(linhas[0], 3, "05");
        Por(linhas[1], 100, "7");
        Por(linhas[2], 118, "09");
        TArqCargaSaldo a;
        QVERIFY(!Carregar(amb, linhas, a));
        const QList<int> m = Mensagens();
        QVERIFY(m.contains(246));
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), 0);
        // Trailers: the totals pass.
        QStringList t = ArquivoSaldo(Vinculos(), PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel());
        for (int i = 0; i < t.size(); ++i)
            if (t[i].at(0) == u'8') {
                Por(t[i], 16, "0000099");
                break;
            }
        Por(t.last(), 2, "0000099");
        TArqCargaSaldo b;
        QVERIFY(!Carregar(amb, t, b));
        QVERIFY(Mensagens().contains(357));
        QVERIFY(Mensagens().contains(295));
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), 0);
        // An unreadable file and a file of one line.
        TArqCargaSaldo c;
        c.DefinirNomeArquivo(amb.Caminho("nao_existe.txt"));
        QVERIFY(!c.Importar());
        QCOMPARE(Mensagens(), QList<int>{151});
        TArqCargaSaldo d;
        QVERIFY(!Carregar(amb, {t.first()}, d));
        QCOMPARE(Mensagens(), QList<int>{401});
        QCOMPARE(d.CodigoMensagem(), QString("0401"));
    }

    // The progress object is cancelled before the load begins. The load returns false, reports
    // itself cancelled and stores nothing.
    void cancelarNaoGravaNada() {
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        TProgressoSimples p;
        p.Cancelar();
        TArqCargaSaldo a;
        QVERIFY(!Carregar(amb, ArquivoSaldo(Vinculos(), PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel()),
                          a, &p));
        QVERIFY(a.FoiCancelado());
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), 0);
    }

    // A bond in movement (IC_ESTADO_MOVIMENTO = 1) keeps its account pending. The load ends with
    // code 0253 and stores all the others.
    void contasDeVinculoEmMovimentoAguardamConfirmacao() {
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        const QList<TVinc> vinculos = Vinculos();
        const TVinc& v = vinculos.first();
        const TChaveVinculo chave{v.tipo, v.inscricao, v.pis, v.categoria, QDateParaData(v.admissao)};
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE " +
                               chave.Condicao());
        TArqCargaSaldo a;
        QVERIFY(Carregar(amb, ArquivoSaldo(vinculos, PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel()), a));
        QCOMPARE(a.CodigoMensagem(), QString("0253"));
        QCOMPARE(a.Pendentes().size(), 1);
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), vinculos.size() - 1);
        // Confirming the pending list stores the held account and sets the bond's movement state
        // back to 0.
        TArqCargaSaldo::ConfirmarContas(a.Pendentes());
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), vinculos.size());
        QCOMPARE(Valor("SELECT IC_ESTADO_MOVIMENTO FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + chave.Condicao()),
                 QString("0"));
    }

    // Confirming the accounts of a closed bond brings it out of the movement
    // with its complements computed again (deposits and their total), in the
    // same transaction.
    void confirmacaoRecalculaOsComplementos() {
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT FIRST 1 NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO "
            "FROM SVADBG07_COMPLEMENTO_SALDO ORDER BY NU_INSCRICAO, NU_PIS");
        ds->First();
        QVERIFY2(!ds->Eof(), "the example has no complement");
        const TChaveVinculo chave = TChaveVinculo::Ler(*ds);
        const QString depositos = "SELECT LIST(VR_DEPOSITO, ';') FROM (SELECT VR_DEPOSITO FROM SVADBG07_COMPLEMENTO_SALDO "
                                  "WHERE " + chave.Condicao() + " ORDER BY NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA)";
        const QString total = "SELECT VR_DEPOSITO_CMPLO_SALDO FROM SVADBG06_INFORMACAO_RESCISAO WHERE " + chave.Condicao();
        const QString certos = Valor(depositos), totalCerto = Valor(total);
        // A total of zero or an empty total would make the final comparisons meaningless.
        QVERIFY2(!totalCerto.isEmpty() && totalCerto != "0", qPrintable(certos + " | " + totalCerto));
        // Stale deposits kept while the bond was closed.
        DBUtils()->ExecutarSQL("UPDATE SVADBG07_COMPLEMENTO_SALDO SET VR_DEPOSITO = 1 WHERE " + chave.Condicao());
        DBUtils()->ExecutarSQL("UPDATE SVADBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = 1 WHERE " +
                               chave.Condicao());
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE " +
                               chave.Condicao());
        TArqCargaSaldo a;
        QVERIFY(Carregar(amb, ArquivoSaldo(Vinculos(), PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel()), a));
        QCOMPARE(a.Pendentes().size(), 1);
        // The load alone leaves the stale deposits in place, because the bond's account is only
        // pending.
        QVERIFY(Valor(depositos) != certos);
        TArqCargaSaldo::ConfirmarContas(a.Pendentes());
        QCOMPARE(Valor("SELECT IC_ESTADO_MOVIMENTO FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + chave.Condicao()),
                 QString("0"));
        // After confirmation the deposits and their total equal the saved values again.
        QCOMPARE(Valor(depositos), certos);
        QCOMPARE(Valor(total), totalCerto);
    }

    // The balance reports. Occurrence 0233 comes from a changed name, and 0237 from an account
    // whose identification, balance and codes are cleared.
    void relatoriosDosSaldos() {
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        QList<TVinc> vinculos = Vinculos();
        // Nothing loaded yet: no data.
        QCOMPARE(CriarRelatorio("ocorrencia-saldo", {}).codigo, 1);
        QStringList linhas = ArquivoSaldo(vinculos, PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel());
        // The first account under another name (0233); the second one not found by the operator (0237).
        Por(linhas[2], 27, Txt("OUTRO NOME", 40));
        int segunda = 3;
        while (linhas[segunda].at(0) != u'2') ++segunda;
        // Positions 2–26 (company code and account number) become zeros, the name becomes blank,
        // the balance 0, and positions 116–125 become "0003000000".
        Por(linhas[segunda], 2, QString(25, u'0'));
        Por(linhas[segunda], 27, QString(40, u' '));
        Por(linhas[segunda], 75, QString(13, u'0'));
        Por(linhas[segunda], 116, "0003000000");
        // Totals follow the changed balance.
        qint64 soma = 0;
        QList<int> totalizadores;
        qint64 somaEmpresa = 0;
        for (int i = 0; i < linhas.size(); ++i) {
            const QChar t = linhas[i].at(0);
            if (t == u'1') somaEmpresa = 0;
            if (t == u'2') {
                somaEmpresa += linhas[i].mid(74, 13).toLongLong();
                soma += linhas[i].mid(74, 13).toLongLong();
            }
            if (t == u'8') Por(linhas[i], 23, Num(somaEmpresa, 16));
        }
        Por(linhas.last(), 23, Num(soma, 16));
        TArqCargaSaldo a;
        QVERIFY2(Carregar(amb, linhas, a), qPrintable(QString::number(Mensagens().value(0))));

        TCriacaoRelatorio oc = CriarRelatorio("ocorrencia-saldo", {});
        QVERIFY2(oc.codigo == 0, qPrintable(oc.mensagem));
        QVERIFY(oc.relatorio->Preparar() >= 1);
        const QString textos = oc.relatorio->PaginasPreparadas().first().Textos().join("\n");
        QVERIFY2(textos.contains("0233 - "), qPrintable(textos));
        QVERIFY(textos.contains("0237 - "));
        QVERIFY(textos.contains(QString::fromUtf8("RELATÓRIO OCORRÊNCIAS ARQUIVO SALDO RESCISÓRIO")));

        const TVinc& v = vinculos.first();
        // The first bond's company report, ordered by balance. It shows company code 900001 and
        // the first account's 1.010,00 (n = 1).
        TCriacaoRelatorio emp = CriarRelatorio("saldo-empresa", {"1:" + QString::number(v.inscricao), "--ordem", "saldo"});
        QVERIFY2(emp.codigo == 0, qPrintable(emp.mensagem));
        emp.relatorio->Preparar();
        const QString te = emp.relatorio->PaginasPreparadas().first().Textos().join("\n");
        QVERIFY(te.contains("EMPRESA: "));
        QVERIFY(te.contains(QString::fromUtf8("CÓDIGO EMPRESA NOVRA: ") + Num(900001, 14)));
        QVERIFY(te.contains("1.010,00"));

        TCriacaoRelatorio trab = CriarRelatorio("saldo-trabalhador", {QString::number(v.pis)});
        QVERIFY2(trab.codigo == 0, qPrintable(trab.mensagem));
        QCOMPARE(trab.relatorio->Preparar(), 1);
        QVERIFY(trab.relatorio->PaginasPreparadas().first().Textos().join("\n").contains("R$ 1.010,00"));
        // An unknown PIS returns code 1, and an argument that cannot be parsed returns code 2.
        QCOMPARE(CriarRelatorio("saldo-trabalhador", {"19999999999"}).codigo, 1);
        QCOMPARE(CriarRelatorio("saldo-empresa", {"x"}).codigo, 2);
    }

    // --------------------------------------------------------------- CLI

    // Confirming the waiting accounts on the command line tells what it did:
    // the accounts stored (confirmed ones included), none left waiting.
    void confirmarPendentesNaLinhaDeComando() {
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        const int n = Vinculos().size();
        // Every bond is put in movement, so every account starts pending until
        // --confirmar-pendentes stores them.
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1");
        amb.GravarArquivo("SALDO.TXT",
                          ArquivoSaldo(Vinculos(), PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel()));
        const Resultado r =
            Cli({"--pasta", amb.Pasta(), "carregar-saldos", amb.Caminho("SALDO.TXT"), "--confirmar-pendentes"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        // The CSV summary: all n accounts counted, none pending, no occurrences, none refused, and
        // n confirmed.
        QVERIFY2(r.saida.contains("CONTAS;PENDENTES;OCORRENCIAS;RECUSADAS;CONFIRMADAS\n" + QString::number(n) +
                                  ";0;0;0;" + QString::number(n) + "\n"),
                 qPrintable(r.saida));
        QVERIFY(r.saida.contains(QString::number(n) + " conta(s) confirmada(s)"));
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), n);
        QCOMPARE(Contar("SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0"), n);
    }

    void linhaDeComando() {
        TAmbienteTeste amb;
        QVERIFY(!Importar(amb).empty());
        const QStringList linhas =
            ArquivoSaldo(Vinculos(), PrimeiroPagamento(amb), "1" + QString(29, u'0'), Responsavel());
        const int n = Vinculos().size();
        // Without a file argument the command exits with code 2.
        QCOMPARE(Cli({"--pasta", amb.Pasta(), "carregar-saldos"}).codigo, 2);
        amb.GravarArquivo("SALDO.TXT", linhas);
        Resultado r = Cli({"--pasta", amb.Pasta(), "carregar-saldos", amb.Caminho("SALDO.TXT")});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY2(r.saida.contains("CONTAS;PENDENTES;OCORRENCIAS;RECUSADAS;CONFIRMADAS\n" + QString::number(n) +
                                  ";0;0;0;0\n"),
                 qPrintable(r.saida));
        // One account out: the others are stored, both counts told.
        QStringList umaFora = linhas;
        // Category "09" in the first account record leaves that account out.
        Por(umaFora[2], 88, "09");
        amb.GravarArquivo("UMA.TXT", umaFora);
        r = Cli({"--pasta", amb.Pasta(), "carregar-saldos", amb.Caminho("UMA.TXT")});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY2(r.saida.contains("CONTAS;PENDENTES;OCORRENCIAS;RECUSADAS;CONFIRMADAS\n" + QString::number(n - 1) +
                                  ";0;1;1;0\n"),
                 qPrintable(r.saida));
        QVERIFY2(r.saida.contains("\n3;2;0336;09;"), qPrintable(r.saida));
        QVERIFY(r.saida.contains("Contas gravadas: " + QString::number(n - 1) + ". Contas recusadas: 1."));
        // The count stays n because the refused bond keeps the account stored by the previous
        // load.
        QCOMPARE(Contar("SVADBG10_CONTA_EMPREGADO_VADR"), n);
        QStringList ruim = linhas;
        // A bad fund code in the header refuses the file with exit code 1 and message 0247.
        Por(ruim[0], 5, "XXXX");
        amb.GravarArquivo("RUIM.TXT", ruim);
        r = Cli({"--pasta", amb.Pasta(), "carregar-saldos", amb.Caminho("RUIM.TXT")});
        QCOMPARE(r.codigo, 1);
        QVERIFY(r.saida.contains(";0;0247;"));
        r = Cli({"--pasta", amb.Pasta(), "solicitar-saldo", "--destino", amb.Pasta()});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(r.saida.startsWith("IDENTIFICADOR;TRABALHADORES;ENVELOPE\n"));
        QVERIFY(QFile::exists(amb.Caminho("SolicitacaoIS.QYX")));
        // Companies and workers chosen on the command line.
        const QVector<TEmpresaSolicitada> cadastro = TSolicitacaoSaldoRecisorio::EmpresasDoCadastro();
        const QString primeira = "1:" + QString::number(cadastro[0].Inscricao);
        const QString pis = QString::number(
            TSolicitacaoSaldoRecisorio::VinculosDaEmpresa(1, cadastro[0].Inscricao)[1].Chave.pis);
        QFile::remove(amb.Caminho("SolicitacaoIS.QYX"));
        r = Cli({"--pasta", amb.Pasta(), "solicitar-saldo", "--empresa", "1:" + QString::number(cadastro[2].Inscricao),
                 "--trabalhador", primeira + ":" + pis, "--destino", amb.Pasta()});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY2(r.saida.section('\n', 1).section(';', 1, 1) == "4", qPrintable(r.saida));
        const QString id = r.saida.section('\n', 1).section(';', 0, 0);
        QCOMPARE(Contar("SVADBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "'"), 4);
        QCOMPARE(Contar("SVADBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = '" + id + "' AND NU_PIS_ENVIO = " + pis), 1);
        QVERIFY(QFile::exists(amb.Caminho("SolicitacaoIS.QYX")));
        QCOMPARE(Cli({"--pasta", amb.Pasta(), "solicitar-saldo", "--empresa", "1:99999999000191"}).codigo, 1);
        QCOMPARE(Cli({"--pasta", amb.Pasta(), "solicitar-saldo", "--trabalhador", primeira + ":1"}).codigo, 1);
        QCOMPARE(Cli({"--pasta", amb.Pasta(), "solicitar-saldo", "--empresa", "1"}).codigo, 2);
        QCOMPARE(Cli({"--pasta", amb.Pasta(), "solicitar-saldo", "--todos"}).codigo, 2);
        const QString linha = TUtilitarios::LinhaDigitavel("85800000001234567890123456789012345678901234");
        // The guide is given as type:inscription:date:digitable line. An invalid inscription exits
        // with 1, and a missing value with 2.
        r = Cli({"--pasta", amb.Pasta(), "solicitar-reenvio", "--guia",
                 "1:" + Cnpj(12345678000LL) + ":10/04/2024:" + linha, "--destino", amb.Pasta()});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY(QFile::exists(amb.Caminho("GuiaTOLV.QYX")));
        r = Cli({"--pasta", amb.Pasta(), "solicitar-reenvio", "--guia", "1:123:10/04/2024:" + linha});
        QCOMPARE(r.codigo, 1);
        QCOMPARE(Cli({"--pasta", amb.Pasta(), "solicitar-reenvio", "--guia"}).codigo, 2);
    }
};

// Runs the test class without a GUI application. Including the moc output is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TesteSaldo)
#include "test_saldo.moc"
