// tolv-cli carregar-guias: the processed-guides file the operator returns for
// a closing of the example payroll (built from the lines the register keeps,
// company records completed with bank, branch and dates) loads back: guides
// completed, bonds processed; a bad record of each kind refuses the whole file
// and nothing is stored.
#include "common/FolhaTeste.h"
#include "common/OcorrenciaTeste.h"
#include "common/ProcessoTeste.h"
#include "common/TolvTeste.h"
#include "files/out/unTArquivo.h"
#include "files/out/unTLayoutRescisorio.h"
#include "store/unTAmbiente.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

using namespace ProcessoTeste;

namespace {

QDate PrimeiroPagamento(TAmbienteTeste& amb) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

int Contar(TAmbienteTeste& amb, const QString& sql) {
    auto ds = amb.Sessao().AbrirConsulta("SELECT COUNT(*) FROM " + sql);
    ds->First();
    return ds->Fields(0).AsInteger();
}

void Por(QString& linha, int posicao, const QString& valor) { linha.replace(posicao - 1, valor.size(), valor); }

} // namespace

class TesteProcessoGuias : public QObject {
    Q_OBJECT
    std::unique_ptr<TAmbienteTeste> amb;
    QStringList retorno; // the returned file, good
    QString identificador;

    // Writes the lines as a file and loads it (into the folder of e, by
    // default the shared one).
    Resultado Carregar(const QStringList& linhas, TAmbienteTeste* e = nullptr) {
        if (!e) e = amb.get();
        e->GravarArquivo("RETORNO.QY", linhas);
        return Cli({"--pasta", e->Pasta(), "carregar-guias", e->Caminho("RETORNO.QY")});
    }

    // A scratch folder of its own holding a copy of the closed database, so
    // that a case that stores (or wrongly stores) cannot touch another case.
    std::unique_ptr<TAmbienteTeste> Copia() {
        auto c = std::make_unique<TAmbienteTeste>(false);
        QFile::remove(c->CaminhoBanco());
        if (!QFile::copy(amb->Caminho("fechado.fdb"), c->CaminhoBanco())) return nullptr;
        QFile::setPermissions(c->CaminhoBanco(), QFile::ReadOwner | QFile::WriteOwner);
        c->Sessao().Conectar();
        return c;
    }
    // Gives the process back to the shared folder after a copy is gone.
    void DeVoltaAoCompartilhado() {
        DefinirPastaAplicacao(amb->Pasta());
        DefinirDBUtils(&amb->Sessao());
    }

private slots:
    void initTestCase() {
        amb = std::make_unique<TAmbienteTeste>();
        const QString pasta = amb->Pasta();
        QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList folha = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
        FolhaTeste::Por(folha.first(), 292, FolhaTeste::Data(PrimeiroPagamento(*amb)));
        amb->GravarArquivo("TOLV.RE", folha);
        QCOMPARE(Cli({"--pasta", pasta, "importar-folha", amb->Caminho("TOLV.RE")}).codigo, 0);
        QCOMPARE(Cli({"--pasta", pasta, "movimento", "participar", "--todos"}).codigo, 0);
        QVERIFY(QDir().mkpath(amb->Caminho("envio")));
        const Resultado r =
            Cli({"--pasta", pasta, "fechar", "--destino", amb->Caminho("envio"), "--declaro-anotacao-ctps"});
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2"), 7);

        // The operator's answer: the file sent, each company record with its
        // bank, branch, payment and processing dates.
        auto ds = amb->Sessao().AbrirConsulta("SELECT NU_IDENTIFICADOR_ARQUIVO, DE_LINHA_ARQUIVO FROM "
                                              "SVADBG14_OCORRENCIA_GUIA ORDER BY NU_LINHA");
        for (ds->First(); !ds->Eof(); ds->Next()) {
            identificador = ds->Fields(0).AsString();
            QString l = ds->Fields(1).AsString();
            if (l.startsWith("10")) {
                Por(l, 261, "104");
                Por(l, 264, "01234");
                Por(l, 269, "15062026");
                Por(l, 277, "16062026");
            }
            retorno << l;
        }
        QVERIFY(retorno.size() > 6);
        QVERIFY(retorno.first().startsWith("00") && retorno.last().startsWith("90"));
        // The closed database, kept for the cases that need one of their own.
        amb->Sessao().Desconectar();
        QVERIFY(QFile::copy(amb->CaminhoBanco(), amb->Caminho("fechado.fdb")));
        amb->Sessao().Conectar();
    }
    void cleanupTestCase() { amb.reset(); }

    void ajudaEUso() {
        QCOMPARE(Cli({"carregar-guias"}).codigo, 2);
        QVERIFY(Cli({"--help"}).saida.contains("carregar-guias ARQUIVO"));
        const Resultado r = Cli({"--pasta", amb->Pasta(), "carregar-guias", amb->Caminho("nao-existe.QY")});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.saida.contains(";0151;"), qPrintable(r.saida + r.erro));
    }

    // Every kind of bad record refuses the whole file: nothing completed, no
    // bond processed.
    void registroRuimRecusaTudo_data() {
        QTest::addColumn<QString>("tipo");     // record type to spoil (first of the type)
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("codigo");   // inconsistency expected
        QTest::newRow("00 tipo de remessa") << "00" << 54 << "2" << "0131";
        QTest::newRow("00 identificador") << "00" << 341 << "12345678901234567890123456789A" << "0451";
        QTest::newRow("10 data de recolhimento") << "10" << 269 << "00000000" << "0212";
        QTest::newRow("10 zeros") << "10" << 18 << "1" << "0013";
        QTest::newRow("10 banco") << "10" << 261 << "1X4" << "0011";
        QTest::newRow("40 categoria") << "40" << 52 << "X1" << "0011";
        QTest::newRow("42 valor") << "42" << 54 << "A" << "0011";
        QTest::newRow("42 chave diferente do 40") << "42" << 33 << "99999999999" << "0349";
        QTest::newRow("80 deposito um centavo") << "80" << 54 << "" << "0315";
        QTest::newRow("80 quantidade de 40") << "80" << 159 << "000099" << "0322";
        QTest::newRow("90 brancos") << "90" << 200 << "X" << "0009";
        QTest::newRow("tipo desconhecido") << "42" << 1 << "43" << "0113";
        // The worker record's values against the registry's checks.
        QTest::newRow("40 tipo de tomador") << "40" << 18 << "3" << "0148";
        QTest::newRow("40 cnpj do tomador") << "40" << 18 << "111111111111112" << "0069";
        QTest::newRow("40 cpf") << "40" << 231 << "12345678900" << "0038";
        QTest::newRow("40 sexo") << "40" << 178 << "3" << "0122";
        QTest::newRow("40 horas") << "40" << 181 << "00" << "0111";
        QTest::newRow("40 nascimento antes de 1900") << "40" << 145 << "01011899" << "0053";
        QTest::newRow("40 tipo de aviso") << "40" << 171 << "7" << "0080";
        QTest::newRow("40 indicador de pensao") << "40" << 210 << "X" << "0082";
        QTest::newRow("40 percentual contra o indicador") << "40" << 210 << "V03000000000000000000" << "0335";
        QTest::newRow("40 valor contra o indicador") << "40" << 210 << "P00000000000000001000" << "0334";
        QTest::newRow("linha de 501") << "40" << 0 << "" << "0410";
        QTest::newRow("ordem") << "42" << 1 << "40" << "0135";
    }
    void registroRuimRecusaTudo() {
        QFETCH(QString, tipo);
        QFETCH(int, posicao);
        QFETCH(QString, valor);
        QFETCH(QString, codigo);
        QStringList linhas = retorno;
        int i = 0;
        while (!linhas.at(i).startsWith(tipo)) ++i;
        QString& l = linhas[i];
        if (codigo == "0410") {
            l = l.left(501);
        } else if (codigo == "0315") {
            // One cent more on the company deposit.
            const qint64 v = l.mid(53, 15).toLongLong() + 1;
            Por(l, 54, QString("%1").arg(v, 15, 10, QChar('0')));
        } else {
            Por(l, posicao, valor);
        }
        const Resultado r = Carregar(linhas);
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.saida.contains(";" + codigo + ";"), qPrintable(r.saida + r.erro));
        QCOMPARE(Contar(*amb, "SVADBG08_GUIA_TOTALIZADORA WHERE NU_BANCO IS NOT NULL OR DT_QUITACAO IS NOT NULL"), 0);
        QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), 0);
        QCOMPARE(Contar(*amb, "SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5"),
                 r.saida.count(QRegularExpression("^\\d+;\\d\\d;\\d{4};", QRegularExpression::MultilineOption)));
    }

    // A returned file whose first line is blank from column 91 on is the
    // operator's refusal of a resend request: read by the rejected-resend
    // reader, its refusals recorded as this load's inconsistencies, no guide
    // touched.
    void reenvioRejeitadoPelaCargaDeGuias() {
        const QString id(30, u'9');
        const Resultado r = Carregar(OcorrenciaTeste::Reenvio({"00", "10", "01"}, id));
        QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
        QVERIFY2(r.saida.contains("identificador;guias;recusadas;registrado\n" + id + ";3;2;N\n"), qPrintable(r.saida));
        QVERIFY2(r.saida.contains(";0296;") && r.saida.contains(";0456;"), qPrintable(r.saida));
        QCOMPARE(Contar(*amb, "SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5"), 2);
        QCOMPARE(Contar(*amb, "SVADBG08_GUIA_TOTALIZADORA WHERE NU_BANCO IS NOT NULL OR DT_QUITACAO IS NOT NULL"), 0);
        QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), 0);

        // A bad one is refused with the reader's inconsistencies.
        const Resultado ruim = Carregar(OcorrenciaTeste::Reenvio({"00", "00"}, id, 3));
        QCOMPARE(ruim.codigo, 1);
        QVERIFY2(ruim.saida.contains(";0385;"), qPrintable(ruim.saida + ruim.erro));
    }

    // The secure channel's receipt: signed in the test with a throw-away key
    // and certificate made by the openssl tool.
    void reciboDoProtocolo_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("codigo"); // "" = registered
        QTest::newRow("byte alterado") << "alterado" << "FE0491";
        QTest::newRow("nao e xml") << "texto" << "FE0348";
        QTest::newRow("sem rodape") << "semRodape" << "FE0348";
        QTest::newRow("arquivo desconhecido") << "desconhecido" << "FE0486";
        QTest::newRow("assinatura lixo") << "lixo" << "FE0491";
        QTest::newRow("entidade nao declarada") << "entidade" << "FE0348";
        QTest::newRow("entidade nao declarada com dtd externo") << "entidadeDtd" << "FE0348";
        QTest::newRow("valido") << "valido" << "";
    }
    void reciboDoProtocolo() {
        QFETCH(QString, caso);
        QFETCH(QString, codigo);
        // The signing material is made once in the shared folder; each case
        // runs on a copy of the closed database of its own.
        const QString pasta = amb->Pasta();
        auto openssl = [&](const QStringList& a) {
            QProcess p;
            p.setWorkingDirectory(pasta);
            p.start("openssl", a);
            return p.waitForFinished(60000) && p.exitCode() == 0;
        };
        if (!QFile::exists(amb->Caminho("assinatura.der"))) {
            QVERIFY(openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "chave.pem", "-out",
                             "cert.pem", "-subj", "/CN=Canal de teste", "-days", "2"}));
            QFile c(amb->Caminho("conteudo.txt"));
            QVERIFY(c.open(QIODevice::WriteOnly));
            c.write("RECIBO DO ARQUIVO " + identificador.toLatin1() + "\n");
            c.close();
            QVERIFY(openssl({"smime", "-sign", "-binary", "-nodetach", "-in", "conteudo.txt", "-signer", "cert.pem",
                             "-inkey", "chave.pem", "-outform", "DER", "-out", "assinatura.der"}));
        }
        QFile a(amb->Caminho("assinatura.der"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        QByteArray der = a.readAll();
        if (caso == "alterado") {
            const int i = der.indexOf("RECIBO DO ARQUIVO");
            QVERIFY(i > 0);
            der[i + 2] = 'X';
        }
        const QString protocolo = "ABCDEFGH12345678ABCDEFGH12345678";
        const QByteArray protocoloXml = caso.startsWith("entidade") ? "P&x;" + protocolo.toLatin1().mid(4)
                                                                   : protocolo.toLatin1();
        QByteArray assinatura = caso == "lixo" ? QByteArray("bm90IGEgc2lnbmF0dXJl") : der.toBase64();
        QByteArray xml = "<?xml version=\"1.0\"?>\n<receipt><body><info/></body><footer><signature>" + assinatura +
                         "</signature><content_id>" +
                         (caso == "desconhecido" ? QByteArray(30, '9') : identificador.toLatin1()) +
                         "</content_id><protocol_id>" + protocoloXml +
                         "</protocol_id><protocol_date>20/06/2026</protocol_date></footer></receipt>\n";
        if (caso == "texto") xml = "isto nao e um recibo";
        if (caso == "semRodape") xml = "<receipt><body/></receipt>";
        if (caso == "entidadeDtd") xml.replace("<receipt>", "<!DOCTYPE receipt SYSTEM \"receipt.dtd\">\n<receipt>");
        std::unique_ptr<TAmbienteTeste> proprio = Copia();
        QVERIFY(proprio);
        auto volta = qScopeGuard([&] {
            proprio.reset();
            DeVoltaAoCompartilhado();
        });
        QFile r(proprio->Caminho("RECIBO.xml"));
        QVERIFY(r.open(QIODevice::WriteOnly));
        r.write(xml);
        r.close();
        const Resultado res = Cli({"--pasta", proprio->Pasta(), "protocolo", proprio->Caminho("RECIBO.xml")});
        if (codigo.isEmpty()) {
            QVERIFY2(res.codigo == 0, qPrintable(res.saida + res.erro));
            QVERIFY(res.saida.contains(identificador + ";" + protocolo + ";20/06/2026"));
            QCOMPARE(Contar(*proprio, "SVADBG13_ARQUIVO WHERE CO_PROTOCOLO = '" + protocolo +
                                          "' AND DT_ENVIO_PROTOCOLO = '2026-06-20'"),
                     1);
        } else {
            QCOMPARE(res.codigo, 1);
            QVERIFY2(res.erro.contains(codigo), qPrintable(res.erro));
            QCOMPARE(Contar(*proprio, "SVADBG13_ARQUIVO WHERE CO_PROTOCOLO IS NOT NULL"), 0);
            // The signature's refusal says only that.
            if (codigo == "FE0491") {
                QVERIFY2(res.erro.contains("FE0491 - A assinatura do recibo do protocolo é inválida"),
                         qPrintable(res.erro));
                QVERIFY2(!res.erro.contains("consignat") && !res.erro.contains("envelop"), qPrintable(res.erro));
            }
        }
    }

    // The trailers' counts of records 44, 45, 46, 50 and 51 against the
    // records read: a 45 (or a 46) without a 44 before it, counted, loads;
    // any count that differs from the records refuses the whole file.
    void contagensDosTotalizadores_data() {
        QTest::addColumn<QString>("extra");  // record added after the first 42 ("" none)
        QTest::addColumn<QString>("em80");   // count raised by one in the first 80 ("" none)
        QTest::addColumn<QString>("em90");   // count raised by one in the 90 ("" none)
        QTest::addColumn<QString>("codigo"); // inconsistency expected, "" = loaded
        QTest::newRow("44 contado") << "44" << "qt44" << "qt44" << "";
        QTest::newRow("45 sem 44 contado") << "45" << "qt45" << "qt45" << "";
        QTest::newRow("46 sem 44 e 45 contado") << "46" << "qt46" << "qt46" << "";
        QTest::newRow("45 fora da conta do 80") << "45" << "" << "qt45" << "0325";
        QTest::newRow("45 fora da conta do 90") << "45" << "qt45" << "" << "0325";
        QTest::newRow("46 contado como 45") << "46" << "qt45" << "qt45" << "0326";
        QTest::newRow("44 a mais no 80") << "" << "qt44" << "" << "0324";
        QTest::newRow("45 a mais no 90") << "" << "" << "qt45" << "0325";
        QTest::newRow("46 a mais no 80") << "" << "qt46" << "" << "0326";
        QTest::newRow("50 no 80") << "" << "qt50" << "" << "0327";
        QTest::newRow("51 no 80") << "" << "qt51" << "" << "0328";
        QTest::newRow("50 no 90") << "" << "" << "qt50" << "0327";
        QTest::newRow("51 no 90") << "" << "" << "qt51" << "0328";
    }
    void contagensDosTotalizadores() {
        QFETCH(QString, extra);
        QFETCH(QString, em80);
        QFETCH(QString, em90);
        QFETCH(QString, codigo);
        namespace lr = leiaute_rescisorio;
        QStringList linhas = retorno;
        if (!extra.isEmpty()) {
            int i = 0;
            while (!linhas.at(i).startsWith("42")) ++i;
            // The bond's key as in its 40 and 42, every competence and value zero.
            const QString l42 = linhas.at(i);
            linhas.insert(i + 1, extra + l42.mid(2, 51) + QString(lr::COMPRIMENTO - 53 - 6, u'0') + l42.right(6));
        }
        auto somarUm = [](QString& l, const TLayout& lay, const QString& campo) {
            const TCampoLayout& c = lay.Campo(campo);
            const int v = lay.Ler(l, campo).toInt() + 1;
            l.replace(c.Inicio - 1, c.Largura, QString::number(v).rightJustified(c.Largura, u'0'));
        };
        if (!em80.isEmpty()) {
            int i = 0;
            while (!linhas.at(i).startsWith("80")) ++i;
            somarUm(linhas[i], lr::TotalEmpresa(), em80);
        }
        if (!em90.isEmpty()) somarUm(linhas.last(), lr::TotalArquivo(), em90);
        for (const QString& l : linhas) QCOMPARE(l.size(), lr::COMPRIMENTO);

        std::unique_ptr<TAmbienteTeste> proprio = Copia();
        QVERIFY(proprio);
        auto volta = qScopeGuard([&] {
            proprio.reset();
            DeVoltaAoCompartilhado();
        });
        const Resultado r = Carregar(linhas, proprio.get());
        if (codigo.isEmpty()) {
            QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
            QVERIFY2(r.saida.contains(identificador + ";"), qPrintable(r.saida));
            QCOMPARE(Contar(*proprio, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), 7);
        } else {
            QCOMPARE(r.codigo, 1);
            QVERIFY2(r.saida.contains(";" + codigo + ";"), qPrintable(r.saida + r.erro));
            QCOMPARE(Contar(*proprio, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), 0);
            QCOMPARE(Contar(*proprio, "SVADBG08_GUIA_TOTALIZADORA WHERE NU_BANCO IS NOT NULL OR DT_QUITACAO IS NOT NULL"),
                     0);
        }
    }

    // Sealing the registered file again into a folder that does not exist:
    // the sealing's failure is told with its own text alone.
    void salvarArquivoEmPastaInexistente() {
        const Resultado r = Cli({"--pasta", amb->Pasta(), "salvar-arquivo", identificador,
                                 amb->Caminho("nao/existe/GuiaTOLV.QYX")});
        QCOMPARE(r.codigo, 1);
        QVERIFY2(r.erro.contains("Erro no envelopamento: não foi possível incluir o arquivo no envelope"),
                 qPrintable(r.erro));
        QVERIFY2(!r.erro.contains("dissídio"), qPrintable(r.erro));
    }

    // Each of the messages 489, 490 and 491 of the catalogue tells one meaning.
    void mensagensDoCadastroNaoFalamDoEnvelope_data() {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("texto");
        QTest::newRow("489") << 489 << "Vínculo com data de dissídio ou movimentação I3 não admite complemento de saldo.";
        QTest::newRow("490") << 490 << "Número do contrato do consignado inválido ou não informado.";
        QTest::newRow("491") << 491 << "Instituição consignatária não informada ou não cadastrada.";
    }
    void mensagensDoCadastroNaoFalamDoEnvelope() {
        QFETCH(int, numero);
        QFETCH(QString, texto);
        auto ds = amb->Sessao().AbrirConsulta("SELECT DE_MENSAGEM FROM SVADBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = " +
                                              QString::number(numero));
        ds->First();
        QCOMPARE(ds->Fields(0).AsString().trimmed(), texto);
    }

    // The good file, twice: the guides completed, the bonds processed, and the
    // second load harmless.
    void carregaDeVolta() {
        for (int vez = 0; vez < 2; ++vez) {
            const Resultado r = Carregar(retorno);
            QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erro));
            QVERIFY2(r.saida.contains(identificador + ";"), qPrintable(r.saida));
            QVERIFY(r.saida.contains(vez == 0 ? ";7;7\n" : ";7;0\n"));
        }
        const int empresas = Contar(*amb, "SVADBG08_GUIA_TOTALIZADORA");
        QVERIFY(empresas >= 1);
        QCOMPARE(Contar(*amb, "SVADBG08_GUIA_TOTALIZADORA WHERE NU_BANCO = '104' AND NU_AGENCIA = '01234' AND "
                              "DT_QUITACAO = '2026-06-15' AND DT_PROCESSAMENTO = '2026-06-16'"),
                 empresas);
        QCOMPARE(Contar(*amb, "SVADBG09_GUIA_INDIVIDUAL"), 7);
        QCOMPARE(Contar(*amb, "SVADBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3"), 7);
        QCOMPARE(Contar(*amb, "SVADBG13_ARQUIVO WHERE IC_ARQUIVO_VALIDO = 'S' AND IC_ARQUIVO_ATENDIDO = 'S'"), 1);
    }
};

QTEST_GUILESS_MAIN(TesteProcessoGuias)
#include "test_processo_guias.moc"
