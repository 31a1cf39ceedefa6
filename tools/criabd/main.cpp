// Creates the delivered database from the SQL scripts kept in the repository:
// the schema first, then the reference rows and the message catalogue.
// The file is built beside its final name and renamed only when complete, so a
// failed run never leaves a half-made database behind.
#include "calc/unTEdicaoDemonstracao.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTScriptSQL.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

QStringList ScriptsDe(const QString& caminho) {
    QFileInfo fi(caminho);
    if (fi.isFile()) return {fi.absoluteFilePath()};
    QStringList r;
    QDir dir(caminho);
    for (const QString& nome : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) r << dir.absoluteFilePath(nome);
    return r;
}

bool EhDDL(const QString& sql) {
    static const QRegularExpression re("^\\s*(CREATE|ALTER|DROP|RECREATE|COMMENT)\\b",
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

void ExecutarScript(TIbxUtils& bd, const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw EBancoDados("Não foi possível ler " + arquivo + ": " + f.errorString());
    const QStringList comandos = DividirScriptSQL(QString::fromUtf8(f.readAll()));
    int n = 0;
    for (const QString& sql : comandos) {
        ++n;
        if (sql.compare("COMMIT", Qt::CaseInsensitive) == 0) {
            if (bd.EmTransacao()) bd.Commit();
            continue;
        }
        try {
            if (EhDDL(sql)) {
                // Definitions commit one by one so that later statements see them.
                if (bd.EmTransacao()) bd.Commit();
                bd.ExecutarSQL(sql);
            } else {
                if (!bd.EmTransacao()) bd.IniciarTransacao();
                bd.ExecutarSQL(sql);
            }
        } catch (const EBancoDados& e) {
            throw EBancoDados(QStringLiteral("%1, comando %2:\n%3\n%4")
                                  .arg(QFileInfo(arquivo).fileName())
                                  .arg(n)
                                  .arg(sql.left(300), e.Mensagem()));
        }
    }
    if (bd.EmTransacao()) bd.Commit();
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ConfigurarRaizFirebird(QCoreApplication::applicationDirPath());
    QCommandLineParser p;
    p.setApplicationDescription("Cria o banco de dados do TOLV a partir dos scripts SQL.");
    p.addHelpOption();
    p.addOption({"saida", "Arquivo do banco a criar.", "arquivo"});
    p.addOption({"substituir", "Substitui o arquivo quando já existe (sem isso, um banco existente é mantido)."});
    p.addOption({"edicao-demonstracao",
                 "Mês da edição de demonstração dos índices gerada após os scripts (padrão: o mês corrente).",
                 "AAAA-MM"});
    p.addPositionalArgument("scripts", "Pastas (arquivos *.sql em ordem de nome) ou arquivos .sql, em ordem.");
    p.process(app);
    QTextStream out(stdout), err(stderr);
    const QString saida = p.value("saida");
    if (saida.isEmpty() || p.positionalArguments().isEmpty()) {
        err << "uso: tolv-criabd --saida ARQUIVO.FDB [--substituir] PASTA_OU_SCRIPT...\n";
        return 2;
    }
    const QDate mesEdicao = p.isSet("edicao-demonstracao")
                                ? QDate::fromString(p.value("edicao-demonstracao") + "-01", "yyyy-MM-dd")
                                : QDate::currentDate();
    if (!mesEdicao.isValid()) {
        err << "tolv-criabd: mês da edição de demonstração inválido (use AAAA-MM)\n";
        return 2;
    }
    const QString destino = QFileInfo(saida).absoluteFilePath();
    if (QFileInfo::exists(destino) && !p.isSet("substituir")) {
        out << "Banco já existe, mantido: " << destino << "\n";
        return 0;
    }
    QDir().mkpath(QFileInfo(destino).absolutePath());
    const QString temporario = destino + ".criando";
    QFile::remove(temporario);
    QElapsedTimer relogio;
    relogio.start();
    try {
        TIbxUtils::CriarBanco(temporario, USUARIO_BANCO, SENHA_BANCO);
        {
            TIbxUtils bd;
            bd.DefinirCaminho(temporario);
            bd.DefinirUsuario(USUARIO_BANCO);
            bd.DefinirSenha(SENHA_BANCO);
            bd.Conectar();
            for (const QString& arg : p.positionalArguments())
                for (const QString& script : ScriptsDe(arg)) ExecutarScript(bd, script);
            GerarEdicaoDemonstracao(bd, mesEdicao);
            bd.Desconectar();
        }
    } catch (const std::exception& e) {
        err << "tolv-criabd: " << QString::fromStdString(e.what()) << "\n";
        QFile::remove(temporario);
        return 1;
    }
    QFile::remove(destino);
    if (!QFile::rename(temporario, destino)) {
        err << "tolv-criabd: não foi possível renomear " << temporario << " para " << destino << "\n";
        return 1;
    }
    out << "Banco criado: " << destino << " (" << relogio.elapsed() << " ms)\n";
    return 0;
}
