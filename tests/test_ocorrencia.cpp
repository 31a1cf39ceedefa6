// Identification-key occurrences and rejected resends: loads, reloads, bad
// records refused whole, the copies, the register and the consultation's
// deletion.
#include "app/unTConfiguracao.h"
#include "common/OcorrenciaTeste.h"
#include "common/TolvTeste.h"
#include "files/in/unTArqChaveIdentificacao.h"
#include "files/in/unTArqReenvioRejeitado.h"
#include "files/in/unTOcorrenciaHmlgo.h"
#include "files/out/unTProtocolo.h"
#include "guides/unTCatalogoRelatorios.h"
#include "guides/unTRelOcorrenciaChaveIdentificacao.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace OcorrenciaTeste;

namespace {

// One inconsistency row: the line number, the record code, the message number and the field
// content. The strings are trimmed.
struct TInc {
    int linha;
    QString registro;
    int mensagem;
    QString conteudo;
};

// The rows for one file number, in the order they were recorded. The key file uses 4 and the
// resend uses 5.
QList<TInc> Inconsistencias(int tipo) {
    QList<TInc> r;
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT NU_LINHA_ERRO, CO_REGISTRO, NU_MENSAGEM, DE_CONTEUDO_CAMPO FROM SVADBG18_INCONSISTENCIA_ARQUIVO "
        "WHERE NU_ARQUIVO = " + QString::number(tipo) + " ORDER BY NU_INCONSISTENCIA");
    for (ds->First(); !ds->Eof(); ds->Next())
        r.append({ds->Fields(0).AsInteger(), ds->Fields(1).AsString().trimmed(), ds->Fields(2).AsInteger(),
                  ds->Fields(3).AsString().trimmed()});
    return r;
}

// Takes a table, optionally with a WHERE clause, and returns the count from the first row.
int Contar(const QString& tabela) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + tabela);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Returns a null QString when no row matches, so a comparison with the expected text fails instead
// of reading past the end.
QString Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

QStringList ArquivoBom(const QString& id = "ARQ0001") {
    return {Responsavel(id), Empresa(2), Trabalhador(3), Trabalhador(4, "1305641254", "MARIA SOUZA"),
            Empresa(5, "67890", "223334440001", "OUTRA EMPRESA"), Trabalhador(6, "1405641254", "JOSE LIMA")};
}

// The task is kept in a static unique_ptr, so the pointer handed back through saida stays valid
// until the next call replaces the task.
TResultadoTarefa CarregarChave(TAmbienteTeste& amb, const QStringList& linhas, TTarefaChaveIdentificacao** saida = nullptr) {
    amb.GravarArquivo("OCORRENCIA.QY", linhas);
    static std::unique_ptr<TTarefaChaveIdentificacao> tarefa;
    tarefa = std::make_unique<TTarefaChaveIdentificacao>(amb.Caminho("OCORRENCIA.QY"));
    TProgressoSimples p;
    const TResultadoTarefa r = ExecutarTarefa(*tarefa, p);
    if (saida) *saida = tarefa.get();
    return r;
}

// Packs the three table counts into one number: responsible × 1000 + companies × 100 + workers.
// The result reads correctly only while there are fewer than 10 companies and fewer than 100
// workers, which the tests keep to.
int Linhas() {
    return Contar("SVADBG19_RESPONSAVEL_HMLGO") * 1000 + Contar("SVADBG20_EMPRESA_HMLGO") * 100 +
           Contar("SVADBG21_EMPREGADO_HMLGO");
}

} // namespace

class TesteOcorrencia : public QObject {
    Q_OBJECT
private slots:
    // Every layout line built by the helpers, for both file types, must be exactly 500 characters.
    void leiautesTem500Posicoes() {
        for (const QString& l : ArquivoBom()) QCOMPARE(l.size(), 500);
        for (const QString& l : Reenvio({"00"}, "1")) QCOMPARE(l.size(), 500);
    }

    void cargaGravaOsTresNiveis() {
        TAmbienteTeste amb;
        TTarefaChaveIdentificacao* t = nullptr;
        QStringList linhas = ArquivoBom();
        // The worker's message text runs on into its second part.
        linhas[2] = Trabalhador(3, "1205641254", "JOAO DA SILVA", "1234567890123456789012", "SEGUNDA PARTE");
        // The load is dated by the clock: the day before or after it, so that
        // a run across midnight still passes.
        const QDate antes = QDate::currentDate();
        // The date is read before and after the load so either day is accepted.
        const TResultadoTarefa r = CarregarChave(amb, linhas, &t);
        const QDate depois = QDate::currentDate();
        QVERIFY2(r.Sucesso, qPrintable(r.CodigoMensagem + r.Erro));
        QVERIFY(t->CodigoMensagem().isEmpty());
        QCOMPARE(t->QuantidadeEmpresas(), 2);
        QCOMPARE(t->QuantidadeTrabalhadores(), 3);
        // 1203 is the good file alone.
        QCOMPARE(Linhas(), 1203);
        QCOMPARE(Valor("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SVADBG19_RESPONSAVEL_HMLGO"), QString("ARQ0001"));
        QCOMPARE(Valor("SELECT IC_ESTADO_HMLGO FROM SVADBG19_RESPONSAVEL_HMLGO"), QString("1"));
        const QString dia = Valor("SELECT CAST(TS_RETORNO_ARQUIVO AS DATE) FROM SVADBG19_RESPONSAVEL_HMLGO");
        // The cast date arrives as text in dd/MM/yyyy form.
        QVERIFY2(dia == antes.toString("dd/MM/yyyy") || dia == depois.toString("dd/MM/yyyy"), qPrintable(dia));
        // Workers hang on the company line before them.
        QCOMPARE(Contar("SVADBG21_EMPREGADO_HMLGO WHERE NU_LINHA_ARQUIVO_EMPRESA = 2 AND NU_IDENTIFICADOR_GUIA = 12345"),
                 2);
        QCOMPARE(Contar("SVADBG21_EMPREGADO_HMLGO WHERE NU_LINHA_ARQUIVO_EMPRESA = 5 AND NU_IDENTIFICADOR_GUIA = 67890"),
                 1);
        // "MOTIVO: ACATADO" is 15 characters and is padded to 250 before the second part starts.
        // The blanks inside are kept; only the outer ones are trimmed.
        QCOMPARE(Valor("SELECT DE_MENSAGEM FROM SVADBG21_EMPREGADO_HMLGO WHERE NU_LINHA_ARQUIVO_EMPREGADO = 3"),
                 QString("MOTIVO: ACATADO") + QString(250 - 15, ' ') + "SEGUNDA PARTE");
        QCOMPARE(Valor("SELECT CO_HOMOLOGACAO_NOVRA FROM SVADBG21_EMPREGADO_HMLGO WHERE NU_LINHA_ARQUIVO_EMPREGADO = 3"),
                 QString("1234567890123456789012"));
        QCOMPARE(Valor("SELECT DT_VALIDADE_GUIA FROM SVADBG21_EMPREGADO_HMLGO WHERE NU_LINHA_ARQUIVO_EMPREGADO = 3"),
                 QString("20/04/2024"));
        QCOMPARE(Valor("SELECT NU_EMPREGADO FROM SVADBG21_EMPREGADO_HMLGO WHERE NU_LINHA_ARQUIVO_EMPREGADO = 3"),
                 QString("123"));
        // A good load records no file 4 inconsistency.
        QVERIFY(Inconsistencias(4).isEmpty());
        // No copy while the switch is off.
        QVERIFY(!QFile::exists(amb.Caminho(ARQUIVO_COPIA_OCORRENCIA)));
    }

    // Two files with different identifiers hold both sets of rows.
    void recargaSubstituiNaoDuplica() {
        TAmbienteTeste amb;
        QVERIFY(CarregarChave(amb, ArquivoBom()).Sucesso);
        QVERIFY(CarregarChave(amb, ArquivoBom("OUTRO")).Sucesso);
        QCOMPARE(Linhas(), 2406);
        // The first file again, now with one company and one worker only.
        QVERIFY(CarregarChave(amb, {Responsavel("ARQ0001", "2"), Empresa(2), Trabalhador(3)}).Sucesso);
        // Reloading ARQ0001 replaces its rows instead of adding to them: 1+1 responsible, 1+2
        // companies and 1+3 workers give 2304.
        QCOMPARE(Linhas(), 2000 + 300 + 4);
        QCOMPARE(Valor("SELECT IC_ESTADO_HMLGO FROM SVADBG19_RESPONSAVEL_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = "
                       "'ARQ0001'"),
                 QString("2"));
        QCOMPARE(Contar("SVADBG21_EMPREGADO_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = 'ARQ0001'"), 1);
    }

    void cabecalhoSemIdentificacaoUsaGerador() {
        TAmbienteTeste amb;
        // With an empty identifier each load gets a generated one, so two loads keep two
        // responsible rows.
        QVERIFY(CarregarChave(amb, ArquivoBom("")).Sucesso);
        QVERIFY(CarregarChave(amb, ArquivoBom("")).Sucesso);
        QCOMPARE(Contar("SVADBG19_RESPONSAVEL_HMLGO"), 2);
    }

    void copiaComGravaArquivo() {
        TAmbienteTeste amb;
        // The switch is set back to "N" before any check, so a failure cannot leave it on for
        // later tests.
        Configuracao().GravaArquivo = "S";
        const TResultadoTarefa r = CarregarChave(amb, ArquivoBom());
        Configuracao().GravaArquivo = "N";
        QVERIFY(r.Sucesso);
        QFile f(amb.Caminho(ARQUIVO_COPIA_OCORRENCIA));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The copy is read as Latin-1 and equals the lines joined with CRLF plus a final CRLF.
        QCOMPARE(QString::fromLatin1(f.readAll()), ArquivoBom().join("\r\n") + "\r\n");
    }

    // A negative index inserts a line instead of changing one: -2 puts a company first and -3 puts
    // a worker before any company. Text "#" drops the last character, making a 499-character line;
    // any other text goes through Por at posicao.
    void registroRuimRecusaTudo_data() {
        QTest::addColumn<int>("indice");     // line changed (0-based), -1 to append
        QTest::addColumn<int>("posicao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("registro");
        QTest::addColumn<int>("mensagem");
        QTest::addColumn<QString>("conteudo");
        QTest::newRow("00 aplicativo") << 0 << 68 << "X" << 1 << "00" << 11 << "Código do Aplicativo: X";
        QTest::newRow("00 razão social") << 0 << 18 << "AB  CD" << 1 << "00" << 177 << "AB  CDORIO CONTABIL";
        QTest::newRow("10 identificador") << 1 << 87 << "12A" << 2 << "10" << 11
                                          << "Identificador TOLV: 12A00000000012345";
        QTest::newRow("10 CNPJ") << 1 << 31 << "99" << 2 << "10" << 21 << "";
        QTest::newRow("40 código da mensagem") << 2 << 153 << "00X3" << 3 << "40" << 11
                                               << "Código da Mensagem: 00X3";
        QTest::newRow("40 PIS") << 2 << 43 << "0" << 3 << "40" << 109 << "";
        QTest::newRow("40 admissão") << 2 << 44 << "2020AB15" << 3 << "40" << 212
                                     << "Data de Admissão: 2020AB15";
        QTest::newRow("40 movimentação 1900") << 2 << 107 << "18991231" << 3 << "40" << 43
                                              << "Data de Movimentação: 18991231";
        // A short line is reported with record "00" and message 410, whether the line is a worker
        // or a company.
        QTest::newRow("tamanho 499") << 3 << 500 << "#" << 4 << "00" << 410 << "";
        QTest::newRow("tamanho 499 na empresa") << 1 << 500 << "#" << 2 << "00" << 410 << "";
        // An unknown type has no record code, and its content is the type text itself.
        QTest::newRow("tipo desconhecido") << 4 << 1 << "55" << 5 << "" << 113 << "55";
        QTest::newRow("antes do cabeçalho") << -2 << 0 << "" << 1 << "10" << 135 << "";
        QTest::newRow("trabalhador sem empresa") << -3 << 0 << "" << 2 << "40" << 135 << "";
    }
    void registroRuimRecusaTudo() {
        QFETCH(int, indice);
        QFETCH(int, posicao);
        QFETCH(QString, texto);
        QFETCH(int, linha);
        QFETCH(QString, registro);
        QFETCH(int, mensagem);
        QFETCH(QString, conteudo);
        TAmbienteTeste amb;
        // An earlier good load stays as it was.
        QVERIFY(CarregarChave(amb, ArquivoBom("ANTERIOR")).Sucesso);
        QStringList l = ArquivoBom();
        if (indice == -2) l.prepend(Empresa(9));
        else if (indice == -3) l.insert(1, Trabalhador(9));
        else if (texto == "#") l[indice].chop(1);
        else Por(l[indice], posicao, texto);
        TTarefaChaveIdentificacao* t = nullptr;
        const TResultadoTarefa r = CarregarChave(amb, l, &t);
        // The whole file is refused: the task code is 0209, the reader code is the message, and
        // exactly one inconsistency is recorded. Only the earlier ANTERIOR load stays stored.
        QVERIFY(!r.Sucesso);
        QCOMPARE(t->CodigoMensagem(), QString("0209"));
        // The message is padded to four digits, so 11 becomes "0011" and 410 becomes "0410".
        QCOMPARE(t->CodigoLeitor(), QStringLiteral("%1").arg(mensagem, 4, 10, QChar('0')));
        const QList<TInc> inc = Inconsistencias(4);
        QCOMPARE(inc.size(), 1);
        QCOMPARE(inc.first().linha, linha);
        QCOMPARE(inc.first().registro, registro);
        QCOMPARE(inc.first().mensagem, mensagem);
        if (!conteudo.isEmpty()) QCOMPARE(inc.first().conteudo, conteudo);
        QCOMPARE(Linhas(), 1203);
        QCOMPARE(Contar("SVADBG19_RESPONSAVEL_HMLGO WHERE NU_IDENTIFICADOR_ARQUIVO = 'ANTERIOR'"), 1);
    }

    void arquivoVazioOuAusente() {
        TAmbienteTeste amb;
        // An empty file is refused with message 385.
        QVERIFY(!CarregarChave(amb, {}).Sucesso);
        QCOMPARE(Inconsistencias(4).first().mensagem, 385);
        TTarefaChaveIdentificacao t(amb.Caminho("nao-existe.QY"));
        TProgressoSimples p;
        QVERIFY(!ExecutarTarefa(t, p).Sucesso);
        QCOMPARE(t.CodigoLeitor(), QString("0151"));
        QCOMPARE(Inconsistencias(4).first().linha, 0);
        QCOMPARE(Linhas(), 0);
    }

    void cancelarNaoGrava() {
        TAmbienteTeste amb;
        amb.GravarArquivo("OCORRENCIA.QY", ArquivoBom());
        TTarefaChaveIdentificacao t(amb.Caminho("OCORRENCIA.QY"));
        TProgressoSimples p;
        // Cancelled as the storing begins.
        p.FAoPasso = [&](int passo, bool concluido) {
            // Cancels when step 3 begins, before it is done.
            if (passo == 3 && !concluido) p.Cancelar();
        };
        const TResultadoTarefa r = ExecutarTarefa(t, p);
        QVERIFY(!r.Sucesso);
        QVERIFY(r.Cancelado);
        // After the cancel no transaction is left open and no row is stored.
        QVERIFY(!amb.Sessao().EmTransacao());
        QCOMPARE(Linhas(), 0);
    }

    void falhaAoGravarDesfazTudo() {
        TAmbienteTeste amb;
        amb.Sessao().ExecutarSQL("CREATE EXCEPTION E_FALHA_SIMULADA 'falha simulada'");
        amb.Sessao().ExecutarSQL("CREATE TRIGGER T_FALHA FOR SVADBG21_EMPREGADO_HMLGO BEFORE INSERT AS "
                                 "BEGIN IF (NEW.NU_LINHA_ARQUIVO_EMPREGADO = 6) THEN EXCEPTION E_FALHA_SIMULADA; END");
        TTarefaChaveIdentificacao* t = nullptr;
        QVERIFY(!CarregarChave(amb, ArquivoBom(), &t).Sucesso);
        // A storage failure gives reader code 0144 under task code 0209. The rows already inserted
        // are undone, and no inconsistency row remains.
        QCOMPARE(t->CodigoLeitor(), QString("0144"));
        QCOMPARE(t->CodigoMensagem(), QString("0209"));
        QCOMPARE(Linhas(), 0);
        QVERIFY(Inconsistencias(4).isEmpty());
    }

    // The consultation's deletions: a responsible row takes its companies and
    // workers; a company row its workers; all in the caller's transaction.
    void exclusaoNumaTransacao() {
        TAmbienteTeste amb;
        QVERIFY(CarregarChave(amb, ArquivoBom("A")).Sucesso);
        QVERIFY(CarregarChave(amb, ArquivoBom("B")).Sucesso);
        TResponsavelHmlgo r;
        QVERIFY(r.CarregarTodos());
        QCOMPARE(r.Quantidade(), 2);
        // Positions on A. Its first company has two workers.
        QVERIFY(r.Posicionar("A"));
        QCOMPARE(r.Empresas()->Quantidade(), 2);
        QCOMPARE(r.Empresas()->Trabalhadores()->Quantidade(), 2);

        // Inside the caller's transaction the deletion removes A's rows only until the rollback,
        // which restores all 2406. So Excluir leaves the commit to the caller.
        amb.Sessao().IniciarTransacao();
        QVERIFY(r.Excluir("A"));
        QCOMPARE(Linhas(), 1203);
        amb.Sessao().Rollback();
        QCOMPARE(Linhas(), 2406);

        amb.Sessao().IniciarTransacao();
        TEmpresaHmlgo* e = r.Empresas();
        QVERIFY(e->Excluir(2));
        amb.Sessao().Commit();
        QCOMPARE(Linhas(), 2000 + 300 + 4);
        amb.Sessao().IniciarTransacao();
        // Deleting A removes the rest of A, leaving B's 1203.
        QVERIFY(r.Excluir("A"));
        amb.Sessao().Commit();
        QCOMPARE(Linhas(), 1203);

        TEmpregadoHmlgo w;
        // The lookup by PIS finds B's worker, and Numero holds B's identifier. A PIS in neither
        // file is not found.
        QVERIFY(w.CarregarPorPIS(Pis("1205641254").toLongLong()));
        QCOMPARE(w.Numero, QString("B"));
        QVERIFY(!w.CarregarPorPIS(Pis("1905641254").toLongLong()));
    }

    // ------------------------------------------------------ rejected resends

    void reenvio_data() {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<bool>("sucesso");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QList<int>>("mensagens");
        QTest::addColumn<QList<int>>("linhasErro");
        // A 30-character identifier. reenvio reads it back from the first line at offset 54.
        const QString id = QString(29, '0') + "7";
        QTest::newRow("aceita") << Reenvio({"00"}, id) << true << "" << QList<int>{} << QList<int>{};
        QTest::newRow("em branco aceita") << Reenvio({"  "}, id) << true << "" << QList<int>{} << QList<int>{};
        QTest::newRow("código 10") << Reenvio({"00", "10", "01", "16"}, id) << true << "0470"
                                   << QList<int>{296, 456, 470} << QList<int>{3, 4, 5};
        QTest::newRow("trailer errado") << Reenvio({"00", "00", "00"}, id, 2) << false << "0385" << QList<int>{385}
                                        << QList<int>{5};
        QStringList curta = Reenvio({"00"}, id);
        curta[1].chop(1);
        QTest::newRow("linha de 499") << curta << false << "0385" << QList<int>{385} << QList<int>{2};
        // Code 17 fails with 0396 and records no inconsistency row.
        QTest::newRow("código 17") << Reenvio({"01", "17"}, id) << false << "0396" << QList<int>{} << QList<int>{};
        QStringList tipo = Reenvio({"00", "00"}, id);
        tipo[2][0] = '5';
        QTest::newRow("tipo desconhecido") << tipo << false << "0113" << QList<int>{113} << QList<int>{3};
        QStringList ordem = Reenvio({"00", "00"}, id);
        ordem.insert(2, ordem.first());
        QTest::newRow("segundo cabeçalho") << ordem << false << "0135" << QList<int>{135} << QList<int>{3};
        QTest::newRow("sem guia") << QStringList{Reenvio({}, id)} << false << "0385" << QList<int>{385}
                                  << QList<int>{0};
        QTest::newRow("identificador zerado") << Reenvio({"00"}, QString(30, '0')) << false << "0385"
                                              << QList<int>{385} << QList<int>{1};
        QStringList barras = Reenvio({"00"}, id);
        barras[1][30] = 'X';
        QTest::newRow("código de barras") << barras << false << "0385" << QList<int>{385} << QList<int>{2};
    }
    void reenvio() {
        QFETCH(QStringList, linhas);
        QFETCH(bool, sucesso);
        QFETCH(QString, codigo);
        QFETCH(QList<int>, mensagens);
        QFETCH(QList<int>, linhasErro);
        TAmbienteTeste amb;
        // The protocol is stored under the file's own identifier, with type 6, before the import,
        // so that the resend can find it.
        const QString id = linhas.first().mid(54, 30);
        TProtocolo p;
        p.Identificador = id;
        p.TipoArquivo = 6;
        p.NomeArquivo = "GuiaTOLV.QYX";
        QVERIFY(p.Incluir());
        amb.GravarArquivo("REENVIO.QY", linhas);
        TTarefaReenvioRejeitado t(amb.Caminho("REENVIO.QY"));
        TProgressoSimples prog;
        const TResultadoTarefa r = ExecutarTarefa(t, prog);
        QCOMPARE(r.Sucesso, sucesso);
        QCOMPARE(t.CodigoMensagem(), codigo);
        const QList<TInc> inc = Inconsistencias(5);
        QList<int> m, l;
        for (const TInc& i : inc) {
            m << i.mensagem;
            l << i.linha;
            // After a successful import every recorded row carries record code "1".
            if (sucesso) QCOMPARE(i.registro, QString("1"));
        }
        QCOMPARE(m, mensagens);
        QCOMPARE(l, linhasErro);
        TProtocolo depois;
        depois.Identificador = id;
        // On success the protocol is marked attended, and valid only when no message was recorded.
        // On failure it is never marked attended.
        QVERIFY(depois.Carregar());
        if (sucesso) {
            QVERIFY(t.Registrado());
            QCOMPARE(t.Identificador(), id);
            QCOMPARE(depois.Atendido, QString("S"));
            QCOMPARE(depois.Valido, mensagens.isEmpty() ? QString("S") : QString("N"));
        } else {
            QVERIFY(depois.Atendido != "S");
        }
        // No transaction is left open, whatever the outcome.
        QVERIFY(!amb.Sessao().EmTransacao());
    }

    // The structure stage judges lines before reading any record: its rows
    // carry no record code.
    void reenvioEstruturaSemCodigoDeRegistro_data() {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<int>("mensagem");
        QTest::addColumn<int>("linha");
        const QString id = QString(29, '0') + "7";
        QStringList cabecalho = Reenvio({"00", "00"}, id);
        cabecalho.insert(2, cabecalho.first());
        QTest::newRow("segundo cabeçalho") << cabecalho << 135 << 3;
        QStringList trailer = Reenvio({"00", "00"}, id);
        trailer.insert(2, trailer.last());
        QTest::newRow("trailer no meio") << trailer << 135 << 3;
        QStringList guia = Reenvio({"00", "00", "00"}, id);
        guia[3] = guia[0];
        guia.insert(4, Reenvio({"00"}, id)[1]);
        QTest::newRow("guia seguida de cabeçalho") << guia << 135 << 4;
        QStringList tipo = Reenvio({"00", "00"}, id);
        tipo[2][0] = '5';
        QTest::newRow("tipo desconhecido") << tipo << 113 << 3;
        QTest::newRow("sem guia") << QStringList{Reenvio({}, id)} << 385 << 0;
    }
    void reenvioEstruturaSemCodigoDeRegistro() {
        QFETCH(QStringList, linhas);
        QFETCH(int, mensagem);
        QFETCH(int, linha);
        TAmbienteTeste amb;
        // Imports the lines directly, with no file and no protocol row. The structure errors are
        // still recorded, with an empty record code.
        TArqReeenvioRejeitado a;
        a.Linhas() = linhas;
        QVERIFY(!a.Importar());
        const QList<TInc> inc = Inconsistencias(5);
        QCOMPARE(inc.size(), 1);
        QCOMPARE(inc.first().mensagem, mensagem);
        QCOMPARE(inc.first().linha, linha);
        QCOMPARE(inc.first().registro, QString());
    }

    void reenvioCopiaEPrimeiraLinha() {
        TAmbienteTeste amb;
        const QStringList linhas = Reenvio({"00"}, QString(29, '0') + "1");
        // Recognizes the first line of a resend file but not the header of the key file.
        QVERIFY(TArqReeenvioRejeitado::EhReenvioRejeitado(linhas.first()));
        QVERIFY(!TArqReeenvioRejeitado::EhReenvioRejeitado(Responsavel("X")));
        Configuracao().GravaArquivo = "S";
        TArqReeenvioRejeitado a;
        a.Linhas() = linhas;
        const bool ok = a.Importar();
        Configuracao().GravaArquivo = "N";
        QVERIFY(ok);
        const QStringList copias = QDir(amb.Pasta()).entryList({"GUIA_PROCESSADO_REJEITADO*.txt"});
        QCOMPARE(copias.size(), 1);
        // The copy is named with the prefix, a 14-character timestamp and .txt. Only the length of
        // the name is checked.
        QCOMPARE(copias.first().size(), QString("GUIA_PROCESSADO_REJEITADO20240101120000.txt").size());
    }
    // ------------------------------------------------------------ report

    void chaveNaMascara_data() {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("texto");
        // 22 digits group as 1-11-8-2 and 23 digits as 2-11-8-2. Surrounding blanks are removed
        // first.
        QTest::newRow("22") << "1234567890123456789012" << "1-23456789012-34567890-12";
        QTest::newRow("23") << "12345678901234567890123" << "12-34567890123-45678901-23";
        QTest::newRow("22 com brancos") << " 1234567890123456789012 " << "1-23456789012-34567890-12";
    }
    void chaveNaMascara() {
        QFETCH(QString, chave);
        QFETCH(QString, texto);
        QCOMPARE(TRelOcorrenciaChaveIdentificacao::FormatarChave(chave), texto);
    }

    void relatorio_data() {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("paginas");
        // State 1 gets the accepted title; states 2 and 0 get the rejected title. State 0 yields a
        // single page.
        QTest::newRow("acatado") << "1" << "RELATÓRIO DE MOVIMENTAÇÕES ACATADAS" << 2;
        QTest::newRow("rejeitado") << "2" << "RELATÓRIO DE MOVIMENTAÇÕES REJEITADAS" << 2;
        QTest::newRow("sem procuração") << "0" << "RELATÓRIO DE MOVIMENTAÇÕES REJEITADAS" << 1;
    }
    void relatorio() {
        QFETCH(QString, estado);
        QFETCH(QString, titulo);
        QFETCH(int, paginas);
        TAmbienteTeste amb;
        QStringList l = ArquivoBom();
        // The responsible line carries the state and a message text for the report to split.
        l[0] = Responsavel("ARQ0001", estado, 1, "RECEBIDO MOTIVO: CONFERIDO");
        QVERIFY(CarregarChave(amb, l).Sucesso);
        TRelOcorrenciaChaveIdentificacao rel;
        QVERIFY(rel.Carregar("ARQ0001"));
        QCOMPARE(rel.Orientacao(), QPageLayout::Landscape);
        QCOMPARE(rel.Preparar(), paginas);
        const TPaginaRelatorio& p = rel.PaginasPreparadas().first();
        QCOMPARE(p.TextoDe("qrDefinicaoRel"), titulo);
        // The message is broken before MOTIVO, and the colon after it is removed.
        QCOMPARE(p.TextoDe("qrMensagemResponsavel"), QString("RECEBIDO \nMOTIVO CONFERIDO"));
        QString textos;
        for (const TPaginaRelatorio& pg : rel.PaginasPreparadas()) textos += pg.Textos().join('|');
        // The masked key appears only for state 1, worker names for any state but 0, and the error
        // heading only for state 2.
        QCOMPARE(textos.contains("1-23456789012-34567890-12"), estado == "1");
        QCOMPARE(textos.contains("JOAO DA SILVA"), estado != "0");
        QCOMPARE(textos.contains("CÓDIGO/MENSAGEM DE ERRO:"), estado == "2");
        // The selection: one company line, one worker line.
        TRelOcorrenciaChaveIdentificacao um;
        QVERIFY(um.Carregar("ARQ0001", {2}, {4}));
        QCOMPARE(um.Dados()->RecordCount(), 1);
        // An identifier that was never loaded fails to load.
        QVERIFY(!TRelOcorrenciaChaveIdentificacao().Carregar("NENHUM"));
        // Through the catalog, "--empresa 5" leaves one row with code 0. An unknown identifier
        // gives RE0087, and the flag without a value gives code 2.
        const TCriacaoRelatorio c = CriarRelatorio("ocorrencias", {"ARQ0001", "--empresa", "5"});
        QCOMPARE(c.codigo, 0);
        QCOMPARE(c.relatorio->Dados()->RecordCount(), 1);
        QCOMPARE(CriarRelatorio("ocorrencias", {"X"}).codigoMensagem, QString("RE0087"));
        QCOMPARE(CriarRelatorio("ocorrencias", {"ARQ0001", "--empresa"}).codigo, 2);
    }
};

// Runs the tests under a QCoreApplication with no widgets.
QTEST_GUILESS_MAIN(TesteOcorrencia)
#include "test_ocorrencia.moc"
