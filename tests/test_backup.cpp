// Backup and restore: the whole content back after a realistic road, missing
// table files, older versions, changed structures, hostile lines, bad archives.
#include "calc/unDatasProcesso.h"
#include "common/FolhaTeste.h"
#include "common/TolvTeste.h"
#include "files/in/unTArqFolha.h"
#include "files/out/unTArquivo.h"
#include "maintenance/unTBackup.h"
#include "registry/unTInconsistencia.h"
#include "store/unTAmbiente.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every saved table as text, rows in column order, values exact.
QMap<QString, QStringList> Conteudo() {
    QMap<QString, QStringList> r;
    for (const QString& t : TBackup::Tabelas()) {
        const QStringList colunas = TBackup::ColunasTabela(t);
        auto ds = DBUtils()->AbrirConsulta("SELECT " + colunas.join(", ") + " FROM " + t + " ORDER BY " +
                                           colunas.join(", "));
        QStringList linhas;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            QStringList c;
            for (int i = 0; i < ds->FieldCount(); ++i) {
                const QVariant v = ds->Valor(i);
                if (v.isNull()) c << "<NULL>";
                else if (v.typeId() == QMetaType::Double) c << QString::number(v.toDouble(), 'g', 17);
                else if (v.typeId() == QMetaType::QDateTime) c << v.toDateTime().toString("yyyy-MM-dd hh:mm:ss.zzz");
                else c << "[" + v.toString() + "]";
            }
            linhas << c.join('|');
        }
        r[t] = linhas;
    }
    return r;
}

int Contar(const QString& tabela) {
    auto ds = DBUtils()->AbrirConsulta("SELECT COUNT(*) FROM " + tabela);
    ds->First();
    return ds->Fields(0).AsInteger();
}

// Column names and types of a table (RDB$FIELD_TYPE, character length, null flag).
struct TColuna {
    QString nome;
    int tipo;
    int tamanho;
    bool obrigatoria;
};
QList<TColuna> Colunas(const QString& tabela) {
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0), "
        "COALESCE(RF.RDB$NULL_FLAG, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
        "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = '" + tabela +
        "' ORDER BY RF.RDB$FIELD_POSITION");
    QList<TColuna> r;
    for (ds->First(); !ds->Eof(); ds->Next())
        r.append({ds->Fields(0).AsString(), ds->Fields(1).AsInteger(), ds->Fields(2).AsInteger(),
                  ds->Fields(3).AsInteger() == 1});
    return r;
}

// Three rows of awkward values for a table: extremes and texts with quotes,
// accents and line breaks; zeros and blanks; NULL wherever allowed.
void InserirLinhasDificeis(const QString& tabela) {
    const QList<TColuna> colunas = Colunas(tabela);
    // The movement's opening row is one row at most.
    const int quantas = tabela == QLatin1String("SVADBG01_ABERTURA_RECOLHIMENTO") ? 1 : 3;
    for (int linha = 0; linha < quantas; ++linha) {
        QStringList nomes, valores;
        for (const TColuna& c : colunas) {
            QString v;
            const bool nulo = linha == 2 && !c.obrigatoria;
            switch (c.tipo) {
            case 7:
            case 8: v = nulo ? "NULL" : linha == 0 ? "-2147483648" : linha == 1 ? "0" : "7"; break;
            case 16: v = nulo ? "NULL" : linha == 0 ? "9223372036854775807" : linha == 1 ? "0" : "7"; break;
            case 27: v = nulo ? "NULL" : linha == 0 ? "0.30000000000000004" : linha == 1 ? "0" : "1234567.89"; break;
            case 12: v = nulo ? "NULL" : linha == 0 ? "DATE '2024-02-29'" : linha == 1 ? "DATE '1967-01-01'" : "DATE '2031-12-31'"; break;
            case 35: v = nulo ? "NULL" : linha == 0 ? "TIMESTAMP '2024-02-29 23:59:58.123'" : "TIMESTAMP '2001-01-01 00:00:00'"; break;
            default: {
                QString t = linha == 0 ? QString::fromUtf8("D'Ávila \"ção\" -- /* ; ' x") : linha == 1 ? "  " : "k";
                if (linha == 0 && c.tamanho >= 40) t = QString::fromUtf8("linha1\r\nlinha2 ' Ñ ü") + t;
                t = t.left(c.tamanho);
                v = nulo ? "NULL" : "'" + QString(t).replace("'", "''") + "'";
                // Line breaks as the engine's function, as the test builds the row by hand.
                v.replace("\r", "' || ASCII_CHAR(13) || '").replace("\n", "' || ASCII_CHAR(10) || '");
            }
            }
            nomes << c.nome;
            valores << v;
        }
        DBUtils()->ExecutarSQL("INSERT INTO " + tabela + " (" + nomes.join(", ") + ") VALUES (" +
                               valores.join(", ") + ")");
    }
}

QDate Pagamento() {
    auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return ds->Fields(0).AsDate();
}

// The awkward rows hang together as a real database's do (the restore refuses
// bonds without their worker or company and guides without their file): the
// parents they name are added with their keys only.
void Amarrar() {
    TDBUtils* bd = DBUtils();
    bd->ExecutarSQL("INSERT INTO SVADBG03_EMPREGADO (NU_PIS) SELECT DISTINCT V.NU_PIS FROM "
                    "SVADBG04_VINCULO_EMPREGATICIO V WHERE NOT EXISTS (SELECT 1 FROM SVADBG03_EMPREGADO E "
                    "WHERE E.NU_PIS = V.NU_PIS)");
    bd->ExecutarSQL("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO) SELECT DISTINCT "
                    "V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO FROM SVADBG04_VINCULO_EMPREGATICIO V WHERE NOT EXISTS "
                    "(SELECT 1 FROM SVADBG02_EMPRESA E WHERE E.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND "
                    "E.NU_INSCRICAO = V.NU_INSCRICAO)");
    bd->ExecutarSQL("INSERT INTO SVADBG08_GUIA_TOTALIZADORA (CO_BARRAS) SELECT DISTINCT I.CO_BARRAS FROM "
                    "SVADBG09_GUIA_INDIVIDUAL I WHERE NOT EXISTS (SELECT 1 FROM SVADBG08_GUIA_TOTALIZADORA G "
                    "WHERE G.CO_BARRAS = I.CO_BARRAS)");
    bd->ExecutarSQL("INSERT INTO SVADBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO) SELECT DISTINCT "
                    "G.NU_IDENTIFICADOR_ARQUIVO FROM SVADBG08_GUIA_TOTALIZADORA G WHERE G.NU_IDENTIFICADOR_ARQUIVO "
                    "IS NOT NULL AND NOT EXISTS (SELECT 1 FROM SVADBG13_ARQUIVO A WHERE "
                    "A.NU_IDENTIFICADOR_ARQUIVO = G.NU_IDENTIFICADOR_ARQUIVO)");
}

// The payroll example imported, then every table left empty by it filled with
// awkward rows, and a worker renamed with quotes and accents.
void Estrada(TAmbienteTeste& amb) {
    CarregarDataEdital();
    QFile f(TAmbienteTeste::PastaFontes() + "/examples/TOLV.RE");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(f.readAll()));
    FolhaTeste::Por(linhas.first(), 292, FolhaTeste::Data(Pagamento()));
    amb.GravarArquivo("TOLV.RE", linhas);
    TArqFolha folha;
    folha.DefinirNomeArquivo(amb.Caminho("TOLV.RE"));
    QVERIFY(folha.Importar(nullptr));
    Utilitarios()->AjustarAposImportacao();
    QVERIFY(Contar("SVADBG04_VINCULO_EMPREGATICIO") > 0);
    for (const QString& t : TBackup::Tabelas())
        if (Contar(t) == 0) InserirLinhasDificeis(t);
    Amarrar();
    DBUtils()->ExecutarSQL("UPDATE SVADBG03_EMPREGADO SET NO_EMPREGADO = " +
                           TUtilitarios::SqlTexto(QString::fromUtf8("JOÃO D'ÁVILA \"ZÉ\" MÜLLER")) +
                           " WHERE NU_PIS = (SELECT MIN(NU_PIS) FROM SVADBG03_EMPREGADO)");
}

// Without the payroll import: every table left empty filled with awkward rows.
void Basico(TAmbienteTeste&) {
    CarregarDataEdital();
    for (const QString& t : TBackup::Tabelas())
        if (Contar(t) == 0) InserirLinhasDificeis(t);
    Amarrar();
}

// A backup archive of the current database in the folder.
QString FazerBackup(const QString& pasta) {
    const QString arquivo = QDir(pasta).filePath("copia.zip");
    const TResultadoBackup r = ExecutarBackup(arquivo);
    if (!r.sucesso) qWarning() << r.codigo << r.detalhe;
    return r.sucesso ? arquivo : QString();
}

TResultadoBackup Restaurar(const QString& arquivo, bool revalidar = false, bool* mesmaVersao = nullptr) {
    TRestauracao rest;
    TResultadoBackup r = rest.PrepararRestauracao(arquivo);
    if (mesmaVersao) *mesmaVersao = rest.MesmaVersao();
    if (!r.sucesso) return r;
    return rest.ConcluirRestauracao(revalidar);
}

// The table files of a backup of the current database, unpacked in the folder.
void ArquivosDoBackup(const QString& pasta) {
    TBackup b;
    QVERIFY(b.GerarBackup(pasta));
}

QString Reempacotar(const QString& pasta, const QString& nome) {
    const QString arquivo = QDir(pasta).filePath(nome);
    QString erro;
    if (TBackup::Compactar(pasta + "/arquivos", arquivo, &erro) <= 0) qWarning() << erro;
    return arquivo;
}

QStringList LerLinhas(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
}

void GravarLinhas(const QString& caminho, const QStringList& linhas) {
    QFile f(caminho);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& l : linhas) f.write((l + "\r\n").toUtf8());
}

bool TemTEMPVazio() {
    const QDir d(CaminhoAplicacao("TEMP"));
    return d.entryList(QDir::Files).isEmpty();
}

} // namespace

class TesteBackup : public QObject {
    Q_OBJECT
private slots:
    void nomeProposto() {
        const TDateTime d = QDateTimeParaData(QDateTime(QDate(2010, 3, 3), QTime(14, 5, 41)));
        QCOMPARE(TBackup::NomeArquivoProposto(d), QString("TOLV_db_201003031405.zip"));
    }

    // After the road, a backup restored into a fresh database gives back every
    // saved table exactly; the archive opens with the standard unzip.
    void estradaRestauradaEmBancoNovo() {
        QTemporaryDir fora;
        QString arquivo;
        QMap<QString, QStringList> antes;
        {
            TAmbienteTeste amb;
            Estrada(amb);
            if (QTest::currentTestFailed()) return;
            antes = Conteudo();
            arquivo = FazerBackup(fora.path());
            QVERIFY(!arquivo.isEmpty());
            QVERIFY(TemTEMPVazio());
        }
        for (const QString& t : TBackup::Tabelas()) QVERIFY2(!antes[t].isEmpty(), qPrintable(t));

        // Traditional zip encryption: the standard tool opens it with the password only.
        QProcess unzip;
        unzip.start("unzip", {"-P", "tbwm5827", "-t", arquivo});
        QVERIFY(unzip.waitForFinished(60000));
        QVERIFY2(unzip.exitCode() == 0, unzip.readAllStandardOutput().constData());
        unzip.start("unzip", {"-P", "errada", "-t", arquivo});
        QVERIFY(unzip.waitForFinished(60000));
        QVERIFY(unzip.exitCode() != 0);

        TAmbienteTeste novo;
        bool mesma = false;
        const TResultadoBackup r = Restaurar(arquivo, false, &mesma);
        QVERIFY2(r.sucesso, qPrintable(r.codigo + " " + r.detalhe));
        QCOMPARE(r.codigo, QString("0255"));
        QVERIFY(mesma); // same version: nothing asked, nothing validated again
        const QMap<QString, QStringList> depois = Conteudo();
        for (const QString& t : TBackup::Tabelas()) QCOMPARE(depois[t], antes[t]);
        auto ds = DBUtils()->AbrirConsulta("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO "
                                           "WHERE NU_PIS = (SELECT MIN(NU_PIS) FROM SVADBG03_EMPREGADO)");
        ds->First();
        QCOMPARE(ds->Fields(0).AsString(), QString::fromUtf8("JOÃO D'ÁVILA \"ZÉ\" MÜLLER"));
        QVERIFY(DataPagamento > 0); // the restored movement is the current one
        QVERIFY(TemTEMPVazio());
        // The numbering goes on after the restored rows.
        TInconsistencia inc;
        inc.LimparCampos();
        inc.DefinirArquivo(INCONSISTENCIA_FECHAMENTO);
        inc.DefinirMensagem(144);
        QCOMPARE(inc.GravarInconsistencia(), INCONSISTENCIA_GRAVADA);
    }

    void arquivoSemUmaTabela() {
        TAmbienteTeste amb;
        Estrada(amb);
        if (QTest::currentTestFailed()) return;
        const QString pasta = amb.Caminho("montagem");
        QDir().mkpath(pasta + "/arquivos");
        ArquivosDoBackup(pasta + "/arquivos");
        const QMap<QString, QStringList> antes = Conteudo();
        QVERIFY(QFile::remove(pasta + "/arquivos/SVADBG05_ALTERACAO_CADASTRAL.txt"));
        const QString arquivo = Reempacotar(pasta, "sem05.zip");
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG07_COMPLEMENTO_SALDO");
        const QMap<QString, QStringList> agora = Conteudo();
        // An incomplete backup would silently empty that table: refused, and
        // the database stays as it was.
        const TResultadoBackup r = Restaurar(arquivo);
        QVERIFY(!r.sucesso);
        QCOMPARE(r.codigo, QString("0104"));
        QVERIFY2(r.detalhe.contains("incompleto") && r.detalhe.contains("SVADBG05_ALTERACAO_CADASTRAL.txt"),
                 qPrintable(r.detalhe));
        QCOMPARE(Conteudo(), agora);
        QVERIFY(antes != agora);
    }

    void versaoAnteriorDeixaConsignadosVazios() {
        TAmbienteTeste amb;
        Estrada(amb);
        if (QTest::currentTestFailed()) return;
        const QString pasta = amb.Caminho("montagem");
        QDir().mkpath(pasta + "/arquivos");
        ArquivosDoBackup(pasta + "/arquivos");
        GravarLinhas(pasta + "/arquivos/VERSAO.txt", {"3.3.14  - 04/03/2024"});
        const QString arquivo = Reempacotar(pasta, "v3314.zip");
        QVERIFY(Contar("SVADBG22_EMPREGADO_CNSGTRA") > 0);
        bool mesma = true;
        const TResultadoBackup r = Restaurar(arquivo, false, &mesma);
        QVERIFY2(r.sucesso, qPrintable(r.codigo + " " + r.detalhe));
        QVERIFY(!mesma);
        QCOMPARE(Contar("SVADBG22_EMPREGADO_CNSGTRA"), 0);
        QVERIFY(Contar("SVADBG03_EMPREGADO") > 0);
    }

    void outraVersaoValidaDeNovo() {
        TAmbienteTeste amb;
        Estrada(amb);
        if (QTest::currentTestFailed()) return;
        const QString pasta = amb.Caminho("montagem");
        QDir().mkpath(pasta + "/arquivos");
        ArquivosDoBackup(pasta + "/arquivos");
        GravarLinhas(pasta + "/arquivos/VERSAO.txt", {"3.3.15  - 01/01/2020"});
        const QString arquivo = Reempacotar(pasta, "outra.zip");
        DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S'");
        const TResultadoBackup r = Restaurar(arquivo, true);
        QVERIFY2(r.sucesso, qPrintable(r.codigo + " " + r.detalhe));
        // The chain ran again: every bond got its flag from the checks.
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO IN ('S', 'N')");
        ds->First();
        QCOMPARE(ds->Fields(0).AsInteger(), Contar("SVADBG04_VINCULO_EMPREGATICIO"));
        QCOMPARE(r.codigo == "0478", Contar("SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3") > 0);
    }

    void estruturaAlteradaNaoMudaNada() {
        TAmbienteTeste amb;
        Basico(amb);
        if (QTest::currentTestFailed()) return;
        const QString pasta = amb.Caminho("montagem");
        QDir().mkpath(pasta + "/arquivos");
        ArquivosDoBackup(pasta + "/arquivos");
        // A backup whose movement table lacks a column the database has.
        const QString f = pasta + "/arquivos/SVADBG01_ABERTURA_RECOLHIMENTO.txt";
        QStringList linhas = LerLinhas(f);
        QVERIFY(!linhas.isEmpty());
        for (QString& l : linhas)
            l.replace(", DT_PAGAMENTO)", ")").replace(QRegularExpression(", ('[0-9-]+'|NULL)\\)$"), ")");
        GravarLinhas(f, linhas);
        QVERIFY2(TBackup::AnalisarInsercao(linhas.first(), "SVADBG01_ABERTURA_RECOLHIMENTO"), qPrintable(linhas.first()));
        const QString arquivo = Reempacotar(pasta, "estrutura.zip");
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG30_REPOSICAO_VAGA");
        const QMap<QString, QStringList> antes = Conteudo();
        const TResultadoBackup r = Restaurar(arquivo);
        QVERIFY(!r.sucesso);
        QCOMPARE(r.codigo, QString("0479"));
        QCOMPARE(Conteudo(), antes);
        QVERIFY(TemTEMPVazio());
    }

    void linhaHostilRecusaOArquivo_data() {
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("linha");
        const QString ok = "INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                           "DT_PAGAMENTO) VALUES (1, 2, '2020-01-01')";
        QTest::newRow("segundo comando") << "SVADBG01_ABERTURA_RECOLHIMENTO" << ok + "; DELETE FROM SVADBG02_EMPRESA";
        QTest::newRow("ponto e virgula") << "SVADBG01_ABERTURA_RECOLHIMENTO" << ok + ";";
        QTest::newRow("outra tabela") << "SVADBG01_ABERTURA_RECOLHIMENTO"
                                      << QString(ok).replace("SVADBG01_ABERTURA_RECOLHIMENTO", "SVADBT13_MENSAGEM_SISTEMA");
        QTest::newRow("execute block") << "SVADBG01_ABERTURA_RECOLHIMENTO"
                                       << "EXECUTE BLOCK AS BEGIN DELETE FROM SVADBG02_EMPRESA; END";
        QTest::newRow("comentario") << "SVADBG01_ABERTURA_RECOLHIMENTO" << ok + " -- x";
        QTest::newRow("comentario bloco") << "SVADBG01_ABERTURA_RECOLHIMENTO"
                                          << QString(ok).replace("VALUES", "/* x */ VALUES");
        QTest::newRow("delete") << "SVADBG02_EMPRESA" << "DELETE FROM SVADBG02_EMPRESA";
        QTest::newRow("subconsulta") << "SVADBG01_ABERTURA_RECOLHIMENTO"
                                     << QString(ok).replace("VALUES (1,", "VALUES ((SELECT MAX(NU_MENSAGEM) FROM SVADBT13_MENSAGEM_SISTEMA),");
        QTest::newRow("select") << "SVADBG01_ABERTURA_RECOLHIMENTO"
                                << "INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO SELECT 1, 2, NULL FROM RDB$DATABASE";
        QTest::newRow("funcao") << "SVADBG01_ABERTURA_RECOLHIMENTO" << QString(ok).replace("VALUES (1,", "VALUES (GEN_ID(GEN_SVADBG18_ARQUIVO_ID, 5),");
        QTest::newRow("texto aberto") << "SVADBG01_ABERTURA_RECOLHIMENTO" << QString(ok).replace("'2020-01-01')", "'2020-01-01)");
        QTest::newRow("menos colunas") << "SVADBG01_ABERTURA_RECOLHIMENTO" << QString(ok).replace("(1, 2,", "(1,");
        QTest::newRow("identificador entre aspas") << "SVADBG01_ABERTURA_RECOLHIMENTO"
                                                   << QString(ok).replace("INTO SVADBG01_ABERTURA_RECOLHIMENTO", "INTO \"SVADBG01_ABERTURA_RECOLHIMENTO\"");
    }
    void linhaHostilRecusaOArquivo() {
        QFETCH(QString, tabela);
        QFETCH(QString, linha);
        TAmbienteTeste amb;
        Basico(amb);
        if (QTest::currentTestFailed()) return;
        const QString pasta = amb.Caminho("montagem");
        QDir().mkpath(pasta + "/arquivos");
        ArquivosDoBackup(pasta + "/arquivos");
        const QString f = pasta + "/arquivos/" + tabela + ".txt";
        QStringList linhas = LerLinhas(f);
        linhas.append(linha);
        GravarLinhas(f, linhas);
        QVERIFY(!TBackup::AnalisarInsercao(linha, tabela));
        const QString arquivo = Reempacotar(pasta, "hostil.zip");
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG30_REPOSICAO_VAGA");
        const QMap<QString, QStringList> antes = Conteudo();
        const TResultadoBackup r = Restaurar(arquivo);
        QVERIFY(!r.sucesso);
        QCOMPARE(r.codigo, QString("0104"));
        QVERIFY(r.detalhe.contains(tabela));
        QCOMPARE(Conteudo(), antes);
        QVERIFY(Contar("SVADBT13_MENSAGEM_SISTEMA") > 100);
    }

    void arquivoRuim_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("senha errada") << "senha" << "0104" << "Senha";
        QTest::newRow("danificado") << "danificado" << "0104" << "danificado";
        QTest::newRow("nao e zip") << "texto" << "0104" << "zip";
        QTest::newRow("sem VERSAO.txt") << "semversao" << "0104" << "VERSAO.txt";
        QTest::newRow("inexistente") << "inexistente" << "0251" << "";
    }
    void arquivoRuim() {
        QFETCH(QString, caso);
        QFETCH(QString, codigo);
        QFETCH(QString, texto);
        TAmbienteTeste amb;
        Basico(amb);
        if (QTest::currentTestFailed()) return;
        const QString pasta = amb.Caminho("montagem");
        QDir().mkpath(pasta + "/arquivos");
        ArquivosDoBackup(pasta + "/arquivos");
        QString arquivo = pasta + "/ruim.zip";
        if (caso == "senha") {
            QProcess zip;
            zip.setWorkingDirectory(pasta + "/arquivos");
            zip.start("zip", {"-q", "-P", "outrasenha", arquivo, "VERSAO.txt", "SVADBG02_EMPRESA.txt"});
            QVERIFY(zip.waitForFinished(60000) && zip.exitCode() == 0);
        } else if (caso == "danificado") {
            arquivo = Reempacotar(pasta, "ruim.zip");
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray b = f.readAll();
            for (int i = 200; i < b.size() - 200; i += 97) b[i] = char(b[i] ^ 0x5a);
            f.seek(0);
            f.write(b);
        } else if (caso == "texto") {
            amb.GravarArquivo("montagem/ruim.zip", {"nada"});
        } else if (caso == "semversao") {
            QFile::remove(pasta + "/arquivos/VERSAO.txt");
            arquivo = Reempacotar(pasta, "ruim.zip");
        } else {
            arquivo = pasta + "/nao-existe.zip";
        }
        DBUtils()->ExecutarSQL("DELETE FROM SVADBG30_REPOSICAO_VAGA");
        const QMap<QString, QStringList> antes = Conteudo();
        const TResultadoBackup r = Restaurar(arquivo);
        QVERIFY(!r.sucesso);
        QCOMPARE(r.codigo, codigo);
        QVERIFY2(r.detalhe.contains(texto, Qt::CaseInsensitive), qPrintable(r.detalhe));
        QCOMPARE(Conteudo(), antes);
        QVERIFY(TemTEMPVazio());
    }

    // A table file that cannot be written fails the backup; no archive is left.
    void tabelaNaoGravavelFalhaOBackup() {
        TAmbienteTeste amb;
        QDir().mkpath(amb.Caminho("TEMP/SVADBG05_ALTERACAO_CADASTRAL.txt"));
        QTemporaryDir fora;
        const QString arquivo = QDir(fora.path()).filePath("copia.zip");
        const TResultadoBackup r = ExecutarBackup(arquivo);
        QVERIFY(!r.sucesso);
        QCOMPARE(r.codigo, QString("0107"));
        QVERIFY(r.detalhe.contains("SVADBG05_ALTERACAO_CADASTRAL"));
        QVERIFY(QDir(fora.path()).entryList(QDir::Files).isEmpty());
    }

    // The archive is written under a temporary name beside the chosen one and
    // renamed only when complete: a compaction that fails half-way leaves the
    // earlier archive of that name exactly as it was, and nothing beside it.
    void compactacaoQueFalhaPreservaOArquivoAnterior() {
        QTemporaryDir fora;
        const QString pasta = QDir(fora.path()).filePath("arquivos");
        QVERIFY(QDir().mkpath(pasta));
        GravarLinhas(QDir(pasta).filePath("SVADBG02_EMPRESA.txt"), {"INSERT INTO SVADBG02_EMPRESA VALUES (1)"});
        const QString arquivo = QDir(fora.path()).filePath("copia.zip");
        QCOMPARE(TBackup::Compactar(pasta, arquivo), 1);
        QFile a(arquivo);
        QVERIFY(a.open(QIODevice::ReadOnly));
        const QByteArray anterior = a.readAll();
        a.close();
        // A table file whose reading fails with an I/O error half-way through
        // the archive: the process's own memory, read from address 0.
        QVERIFY(QFile::link("/proc/self/mem", QDir(pasta).filePath("SVADBG03_EMPREGADO.txt")));
        QString erro;
        QVERIFY(TBackup::Compactar(pasta, arquivo, &erro) < 0);
        QVERIFY(!erro.isEmpty());
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), anterior);
        QCOMPARE(QDir(fora.path()).entryList(QDir::Files), QStringList{"copia.zip"});
    }

    // Every line a backup writes is accepted by the restore's reader.
    void literaisLidosDeVolta() {
        TAmbienteTeste amb;
        InserirLinhasDificeis("SVADBG18_INCONSISTENCIA_ARQUIVO");
        const QStringList linhas = TBackup::LinhasInsercao("SVADBG18_INCONSISTENCIA_ARQUIVO");
        QCOMPARE(linhas.size(), 3);
        for (const QString& l : linhas) {
            QVERIFY2(TBackup::AnalisarInsercao(l, "SVADBG18_INCONSISTENCIA_ARQUIVO"), qPrintable(l));
            QVERIFY(!l.contains('\n') && !l.contains('\r'));
        }
        QCOMPARE(TBackup::Literal(QVariant(qint64(0))), QString("0"));
        QCOMPARE(TBackup::Literal(QVariant()), QString("NULL"));
        QCOMPARE(TBackup::Literal(QVariant(QString("  "))), QString("'  '"));
        QCOMPARE(TBackup::Literal(QVariant(QString("a'b"))), QString("'a''b'"));
    }
};

QTEST_GUILESS_MAIN(TesteBackup)
#include "test_backup.moc"
