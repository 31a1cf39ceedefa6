// Lending institutions: the list downloaded from a small HTTP server of the
// test (127.0.0.1) and merged into the table; server failures, no connection,
// a merge that fails half way.
#include "common/TolvTeste.h"
#include "files/in/unTInstituicaoConsignataria.h"
#include "store/unTAmbiente.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Answers GET requests by path: "/lista.txt" the list, "/mudou" a redirect to
// it, "/lento" never, anything else 404.
class TServidor : public QObject {
public:
    // Body returned for "/lista.txt"; each test sets it before the updater makes a request.
    QByteArray lista;
    // Listens on localhost port 0, so the system picks a free port, which Porta reports for the
    // configuration file.
    QTcpServer servidor;
    QList<QTcpSocket*> abertos;
    TServidor() {
        servidor.listen(QHostAddress::LocalHost, 0);
        // One signal may cover several connections, so the loop drains every pending socket.
        QObject::connect(&servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                abertos << s;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { Responder(s); });
            }
        });
    }
    int Porta() const { return servidor.serverPort(); }
    // Reads whatever has arrived and treats the second space-separated token of the request line
    // as the path. A request with no second token gets an empty path, which falls through to the
    // 404 answer.
    void Responder(QTcpSocket* s) {
        const QByteArray pedido = s->readAll();
        const QByteArray caminho = pedido.split(' ').value(1);
        QByteArray resposta;
        // Writes nothing and leaves the socket open, so the client can only end the exchange
        // through its own time limit.
        if (caminho == "/lento") return;
        if (caminho == "/lista.txt")
            resposta = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                       QByteArray::number(lista.size()) + "\r\nConnection: close\r\n\r\n" + lista;
        else if (caminho == "/mudou")
            resposta = "HTTP/1.1 302 Found\r\nLocation: /lista.txt\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        else
            resposta = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
        // Every answer carries Content-Length and "Connection: close", and the socket is closed
        // after writing, so the client sees the end of the body.
        s->write(resposta);
        s->disconnectFromHost();
    }
};

// Returns "<ausente>" when the code has no row, so a missing institution differs from an empty
// description.
QString Descricao(const QString& codigo) {
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT DE_INSTITUICAO_CNSGTRA FROM SVADBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = '" + codigo +
        "'");
    ds->First();
    return ds->Eof() ? QStringLiteral("<ausente>") : ds->Fields(0).AsString();
}

int Quantidade() {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM SVADBT24_INSTITUICAO_CNSGTRA");
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Yields three valid lines and one blank line. 00123 and 98765 are new, and 00001 is an existing
// code given a new description. The padding checks that codes are zero-filled and descriptions
// trimmed.
const QByteArray LISTA = "123  Banco Teste do Sul                                                  \r\n"
                         "00001Banco do Brasil Renomeado\r\n"
                         "\r\n"
                         "98765  Cooperativa Nova  \r\n";

} // namespace

class TesteInstituicoes : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with a connectivity check that always succeeds. cleanup restores an empty
    // function so a test that overrides it cannot leak into the next.
    void init() { TAtualizacaoInstituicoes::DefinirConectividade([] { return true; }); }
    void cleanup() { TAtualizacaoInstituicoes::DefinirConectividade({}); }

    void linhas_data() {
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descricao");
        // A three-digit code followed by blanks is zero-filled to five digits and the description
        // is trimmed. A description longer than 70 characters is cut to 70. A blank code or an
        // empty line is rejected.
        QTest::newRow("três dígitos e dois brancos") << "123  Banco X   " << true << "00123" << "Banco X";
        QTest::newRow("cinco dígitos") << "00001Banco do Brasil" << true << "00001" << "Banco do Brasil";
        QTest::newRow("descrição cortada em 70") << "00002" + QString(80, 'a') << true << "00002" << QString(70, 'a');
        QTest::newRow("sem código") << "     Nada" << false << "" << "";
        QTest::newRow("vazia") << "" << false << "" << "";
    }
    void linhas() {
        QFETCH(QString, linha);
        QFETCH(bool, valida);
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        TInstituicaoLista i;
        QCOMPARE(TAtualizacaoInstituicoes::InterpretarLinha(linha, i), valida);
        if (!valida) return;
        QCOMPARE(i.Codigo, codigo);
        QCOMPARE(i.Descricao, descricao);
    }

    // "0078" is the success code. A 404, a timeout and a refused connection all end in "0507", and
    // the redirect is followed.
    void download_data() {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("sucesso") << "/lista.txt" << "0078";
        QTest::newRow("redirecionado") << "/mudou" << "0078";
        QTest::newRow("404") << "/ausente" << "0507";
        QTest::newRow("lento além do tempo limite") << "/lento" << "0507";
        QTest::newRow("conexão recusada") << "recusada" << "0507";
    }
    void download() {
        QFETCH(QString, caminho);
        QFETCH(QString, codigo);
        TAmbienteTeste amb;
        TServidor servidor;
        servidor.lista = LISTA;
        int porta = servidor.Porta();
        // Binds a throwaway server only to get a free port, then closes it, so connecting to that
        // port is refused. The path is then set back to a valid one.
        if (caminho == "recusada") {
            QTcpServer fechado;
            fechado.listen(QHostAddress::LocalHost, 0);
            porta = fechado.serverPort();
            fechado.close();
            caminho = "/lista.txt";
        }
        // The configuration file holds the base URL on one line and the list path on the next.
        amb.GravarArquivo("confServer.txt", {QStringLiteral("http://127.0.0.1:%1").arg(porta), caminho});
        const int antes = Quantidade();
        const QString brasil = Descricao("00001");
        TAtualizacaoInstituicoes a;
        // A short time limit makes the "/lento" case fail quickly.
        a.DefinirTempoLimite(300);
        QStringList estados;
        connect(&a, &TAtualizacaoInstituicoes::Progresso, this,
                [&](int p, const QString& s) { estados << QString::number(p) + " " + s; });
        QCOMPARE(a.Executar(), codigo);
        // On failure the table keeps its count and the 00001 description, and no local file named
        // after the path (without the leading slash) is left.
        if (codigo != "0078") {
            QCOMPARE(Quantidade(), antes);
            QCOMPARE(Descricao("00001"), brasil);
            QVERIFY(!QFile::exists(amb.Caminho(caminho.mid(1))));
            return;
        }
        QCOMPARE(Quantidade(), antes + 2);
        QCOMPARE(Descricao("00123"), QString("Banco Teste do Sul"));
        QCOMPARE(Descricao("98765"), QString("Cooperativa Nova"));
        QCOMPARE(Descricao("00001"), QString("Banco do Brasil Renomeado"));
        QVERIFY(QFile::exists(amb.Caminho(caminho.mid(1))));
        QCOMPARE(estados.last(), QString::fromUtf8("100 Processo Finalizado com Sucesso."));
        // A second run with the same list updates and inserts nothing.
        QCOMPARE(a.Executar(), QString("0078"));
        QCOMPARE(a.Novas(), 0);
        QCOMPARE(a.Atualizadas(), 3);
        QCOMPARE(Quantidade(), antes + 2);
    }

    void semConexao() {
        TAmbienteTeste amb;
        TServidor servidor;
        servidor.lista = LISTA;
        amb.GravarArquivo("confServer.txt", {QStringLiteral("http://127.0.0.1:%1").arg(servidor.Porta()), "/lista.txt"});
        // The connectivity check fails, so the run ends with "0505" before any table change or
        // saved file.
        TAtualizacaoInstituicoes::DefinirConectividade([] { return false; });
        const int antes = Quantidade();
        TAtualizacaoInstituicoes a;
        QCOMPARE(a.Executar(), QString("0505"));
        QCOMPARE(Quantidade(), antes);
        QVERIFY(!QFile::exists(amb.Caminho("lista.txt")));
    }

    void semConfServer() {
        TAmbienteTeste amb;
        TAtualizacaoInstituicoes a;
        // Without a configuration file the result is "0507".
        QCOMPARE(a.Executar(), QString("0507"));
    }

    // A statement refused half way leaves the table as it was.
    void falhaNoMeioNadaMuda() {
        TAmbienteTeste amb;
        // A trigger rejects the insert of 98765, the last valid line of the list. The insert of
        // 00123 and the rename of 00001 made before it must therefore be undone, and the run must
        // end with "0506" and no transaction left open.
        DBUtils()->ExecutarSQL("CREATE EXCEPTION E_TESTE_INST 'recusada'");
        DBUtils()->ExecutarSQL("CREATE TRIGGER TG_TESTE_INST FOR SVADBT24_INSTITUICAO_CNSGTRA BEFORE INSERT AS "
                               "BEGIN IF (NEW.CO_INSTITUICAO_CNSGTRA = '98765') THEN EXCEPTION E_TESTE_INST; END");
        TServidor servidor;
        servidor.lista = LISTA;
        amb.GravarArquivo("confServer.txt", {QStringLiteral("http://127.0.0.1:%1").arg(servidor.Porta()), "/lista.txt"});
        const int antes = Quantidade();
        const QString brasil = Descricao("00001");
        TAtualizacaoInstituicoes a;
        QCOMPARE(a.Executar(), QString("0506"));
        QCOMPARE(Quantidade(), antes);
        QCOMPARE(Descricao("00001"), brasil);
        QCOMPARE(Descricao("00123"), QString("<ausente>"));
        QVERIFY(!DBUtils()->EmTransacao());
    }
};

QTEST_GUILESS_MAIN(TesteInstituicoes)
#include "test_instituicoes.moc"
