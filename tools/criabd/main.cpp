// Creates the delivered database from the SQL scripts kept in the repository:
// the schema first, then the reference rows and the message catalogue.
// A file is built beside its final name and renamed only when complete; a
// database on a server ("host[/port]:path") is created under its own name and
// dropped again when any step fails. Either way a failed run never leaves a
// half-made database behind.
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

// Returns the path itself when it names a file; otherwise returns the folder's *.sql files as
// absolute paths, sorted by name. A path that is neither a file nor a readable folder gives an
// empty list, so nothing runs for it.
QStringList ScriptsDe(const QString& caminho) {
    QFileInfo fi(caminho);
    if (fi.isFile()) return {fi.absoluteFilePath()};
    QStringList r;
    QDir dir(caminho);
    for (const QString& nome : dir.entryList({"*.sql"}, QDir::Files, QDir::Name)) r << dir.absoluteFilePath(nome);
    return r;
}

// Looks only at the first keyword, ignoring case and leading blanks. "create table X" counts as a
// definition, while "INSERT" and "CREATED_AT = 1" do not, because \b needs a non-word character
// after the keyword.
bool EhDDL(const QString& sql) {
    static const QRegularExpression re("^\\s*(CREATE|ALTER|DROP|RECREATE|COMMENT)\\b",
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// Splits the file into statements with DividirScriptSQL and runs them in order. Definitions run
// with no open transaction. Data statements share one transaction that stays open until an
// explicit COMMIT, the next definition, or the end of the file. Any database error is re-thrown
// with the file name, the 1-based statement number, the first 300 characters of the statement and
// the original message.
void ExecutarScript(TIbxUtils& bd, const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) throw EBancoDados("Não foi possível ler " + arquivo + ": " + f.errorString());
    const QStringList comandos = DividirScriptSQL(QString::fromUtf8(f.readAll()));
    int n = 0;
    for (const QString& sql : comandos) {
        ++n;
        // A COMMIT line in a script is never sent as a statement; it only closes the open
        // transaction, if there is one.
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
                // The first data statement after a commit opens the transaction, and later ones
                // join it.
                if (!bd.EmTransacao()) bd.IniciarTransacao();
                bd.ExecutarSQL(sql);
            }
        } catch (const EBancoDados& e) {
            // n also counts COMMIT lines, so the number is the statement's position in the split
            // list. For example, a failure in the third piece of 010.sql reads "010.sql, comando
            // 3:".
            throw EBancoDados(QStringLiteral("%1, comando %2:\n%3\n%4")
                                  .arg(QFileInfo(arquivo).fileName())
                                  .arg(n)
                                  .arg(sql.left(300), e.Mensagem()));
        }
    }
    // Commits trailing data so that no transaction is still open when the next script or the
    // demonstration edition runs.
    if (bd.EmTransacao()) bd.Commit();
}

// A user name that can stand in a GRANT as it is (nothing quoted, nothing
// more than the name).
bool NomeUsuarioValido(const QString& u) {
    // The name must start with a letter and have at most 63 characters, using only letters,
    // digits, _ and $. Quotes, spaces and other characters cannot get into the concatenated GRANT.
    static const QRegularExpression nomeValido("^[A-Za-z][A-Za-z0-9_$]{0,62}$");
    return nomeValido.match(u).hasMatch();
}

// The session's connection messages point a seat at its MIRZ.ini; here the
// server, user and password came from the command line.
QString TextoErro(QString texto) {
    // Matches an optional space plus a parenthesis whose text ends in "MIRZ.ini". For example,
    // "Falha (defina USUARIO_BD no MIRZ.ini)" becomes "Falha (--usuario e --senha ou
    // TOLV_SENHA_BD)". A parenthesis naming neither setting is removed entirely. No hint contains
    // "MIRZ.ini", so the loop ends.
    static const QRegularExpression ini(" ?\\(([^()]*)MIRZ\\.ini\\)");
    QRegularExpressionMatch m;
    while ((m = ini.match(texto)).hasMatch()) {
        QString dica;
        if (m.captured(1).contains("USUARIO_BD") || m.captured(1).contains("SENHA_BD"))
            dica = " (--usuario e --senha ou TOLV_SENHA_BD)";
        else if (m.captured(1).contains("SERVIDOR_BD"))
            dica = " (--saida)";
        texto.replace(m.capturedStart(), m.capturedLength(), dica);
    }
    return texto;
}

// Lets each named user of the server work with every table and generator of a
// database created by another user (the owner).
void Conceder(TIbxUtils& bd, const QStringList& usuarios) {
    if (usuarios.isEmpty()) return;
    // Only objects with system flag 0 or null are listed, so engine-owned tables are left alone.
    // TRIM removes the blank padding of the stored names. Both result sets are read once and
    // rewound with First for each user.
    auto tabelas = bd.AbrirConsulta("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    auto geradores = bd.AbrirConsulta("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    for (const QString& u : usuarios) {
        if (!NomeUsuarioValido(u)) throw EBancoDados("Nome de usuário inválido: " + u);
        for (tabelas->First(); !tabelas->Eof(); tabelas->Next())
            bd.ExecutarSQL("GRANT ALL ON " + tabelas->Fields(0).AsString() + " TO USER " + u);
        for (geradores->First(); !geradores->Eof(); geradores->Next())
            bd.ExecutarSQL("GRANT USAGE ON GENERATOR " + geradores->Fields(0).AsString() + " TO USER " + u);
    }
}

// Runs the arguments in their given order, each folder's files by name. It then builds the
// demonstration edition for the month and grants access last, so the grants also cover what the
// edition step created.
void Preencher(TIbxUtils& bd, const QStringList& argumentos, const QDate& mesEdicao, const QStringList& conceder) {
    for (const QString& arg : argumentos)
        for (const QString& script : ScriptsDe(arg)) ExecutarScript(bd, script);
    GerarEdicaoDemonstracao(bd, mesEdicao);
    Conceder(bd, conceder);
}

void Remover(const QString& banco, const QString& usuario, const QString& senha) {
    TIbxUtils::ExcluirBanco(banco, usuario, senha);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ConfigurarRaizFirebird(QCoreApplication::applicationDirPath());
    QCommandLineParser p;
    p.setApplicationDescription("Cria o banco de dados do TOLV a partir dos scripts SQL.");
    p.addHelpOption();
    p.addOption({"saida",
                 "Arquivo do banco a criar, ou banco num servidor Firebird: servidor[/porta]:caminho "
                 "(exige --usuario e a senha).",
                 "arquivo"});
    p.addOption({"usuario", "Usuário do servidor que cria o banco e fica dono dele (somente com servidor).",
                 "usuario"});
    p.addOption({"senha",
                 "Senha do usuário no servidor (ou na variável de ambiente TOLV_SENHA_BD, que não aparece na "
                 "lista de processos).",
                 "senha"});
    p.addOption({"conceder", "Usuário do servidor que recebe acesso a todas as tabelas (repetível).", "usuario"});
    p.addOption({"substituir", "Substitui o arquivo quando já existe (sem isso, um banco existente é mantido)."});
    p.addOption({"edicao-demonstracao",
                 "Mês da edição de demonstração dos índices gerada após os scripts (padrão: o mês corrente).",
                 "AAAA-MM"});
    p.addPositionalArgument("scripts", "Pastas (arquivos *.sql em ordem de nome) ou arquivos .sql, em ordem.");
    p.process(app);
    QTextStream out(stdout), err(stderr);
    const QString saida = p.value("saida");
    // Exit code 2 means bad arguments, 1 a failed run, and 0 a database that was created or kept.
    if (saida.isEmpty() || p.positionalArguments().isEmpty()) {
        err << "uso: tolv-criabd --saida ARQUIVO.FDB [--substituir] PASTA_OU_SCRIPT...\n"
               "     tolv-criabd --saida SERVIDOR[/PORTA]:CAMINHO --usuario USUARIO [--senha SENHA]\n"
               "                 [--conceder USUARIO ...] [--substituir] PASTA_OU_SCRIPT...\n";
        return 2;
    }
    // "AAAA-MM" plus "-01" parses as the first of that month. A month such as 13, or any other
    // format, gives an invalid date and exit code 2. Without the option, the current day is
    // passed.
    const QDate mesEdicao = p.isSet("edicao-demonstracao")
                                ? QDate::fromString(p.value("edicao-demonstracao") + "-01", "yyyy-MM-dd")
                                : QDate::currentDate();
    if (!mesEdicao.isValid()) {
        err << "tolv-criabd: mês da edição de demonstração inválido (use AAAA-MM)\n";
        return 2;
    }
    if (TIbxUtils::EhRemoto(saida)) {
        const QString usuario = p.value("usuario");
        // --senha, when given, wins over the environment variable.
        const QString senha = p.isSet("senha") ? p.value("senha") : qEnvironmentVariable("TOLV_SENHA_BD");
        if (usuario.isEmpty() || senha.isEmpty()) {
            err << "tolv-criabd: um banco no servidor exige --usuario e a senha (--senha ou TOLV_SENHA_BD)\n";
            return 2;
        }
        // Names checked before anything is created on the server.
        for (const QString& u : p.values("conceder"))
            if (!NomeUsuarioValido(u)) {
                err << "tolv-criabd: nome de usuário inválido em --conceder: " << u << "\n";
                return 2;
            }
        QElapsedTimer relogio;
        relogio.start();
        // Already there? Kept, unless told to replace it.
        bool existe = false;
        {
            // A trial connection decides whether the database already exists. The block ends the
            // connection before anything is dropped or created.
            TIbxUtils bd;
            bd.DefinirCaminho(saida);
            bd.DefinirUsuario(usuario);
            bd.DefinirSenha(senha);
            try {
                bd.Conectar();
                existe = true;
                bd.Desconectar();
            } catch (const EBancoDados& e) {
                // Only "no such file" means absent; a refused login or an
                // unreachable server ends here.
                if (!e.Mensagem().contains("I/O error", Qt::CaseInsensitive) &&
                    !e.Mensagem().contains("No such file", Qt::CaseInsensitive)) {
                    err << "tolv-criabd: " << TextoErro(e.Mensagem()) << "\n";
                    return 1;
                }
            }
        }
        try {
            if (existe) {
                if (!p.isSet("substituir")) {
                    out << "Banco já existe, mantido: " << saida << "\n";
                    return 0;
                }
                // Replacing means dropping the existing database with the same credentials before
                // creating the new one.
                Remover(saida, usuario, senha);
            }
            TIbxUtils::CriarBanco(saida, usuario, senha);
        } catch (const std::exception& e) {
            err << "tolv-criabd: " << TextoErro(QString::fromStdString(e.what())) << "\n";
            return 1;
        }
        // From here on, any failure drops the database just created. If the drop also fails, both
        // messages are printed and the exit code is still 1.
        try {
            TIbxUtils bd;
            bd.DefinirCaminho(saida);
            bd.DefinirUsuario(usuario);
            bd.DefinirSenha(senha);
            bd.Conectar();
            Preencher(bd, p.positionalArguments(), mesEdicao, p.values("conceder"));
            bd.Desconectar();
        } catch (const std::exception& e) {
            err << "tolv-criabd: " << TextoErro(QString::fromStdString(e.what())) << "\n";
            try {
                Remover(saida, usuario, senha);
            } catch (const std::exception& e2) {
                err << "tolv-criabd: não foi possível excluir o banco incompleto: "
                    << TextoErro(QString::fromStdString(e2.what())) << "\n";
            }
            return 1;
        }
        out << "Banco criado: " << saida << " (" << relogio.elapsed() << " ms)\n";
        return 0;
    }
    // Local files are always created with the fixed credentials and no grants, so these options
    // are refused instead of ignored.
    if (p.isSet("conceder") || p.isSet("usuario")) {
        err << "tolv-criabd: --usuario e --conceder valem somente para um banco no servidor\n";
        return 2;
    }
    // The absolute path keeps the temporary file in the same folder as the target and makes the
    // messages show the full path.
    const QString destino = QFileInfo(saida).absoluteFilePath();
    if (QFileInfo::exists(destino) && !p.isSet("substituir")) {
        out << "Banco já existe, mantido: " << destino << "\n";
        return 0;
    }
    // Creates any missing parent folders of the target.
    QDir().mkpath(QFileInfo(destino).absolutePath());
    // For example, "dados/x.fdb" is built as "dados/x.fdb.criando" and appears under its final
    // name only after every step has succeeded.
    const QString temporario = destino + ".criando";
    // Removes any leftover temporary file so that CriarBanco starts from nothing.
    QFile::remove(temporario);
    QElapsedTimer relogio;
    relogio.start();
    try {
        TIbxUtils::CriarBanco(temporario, USUARIO_BANCO, SENHA_BANCO);
        {
            // The scope closes the connection before the rename.
            TIbxUtils bd;
            bd.DefinirCaminho(temporario);
            bd.DefinirUsuario(USUARIO_BANCO);
            bd.DefinirSenha(SENHA_BANCO);
            bd.Conectar();
            Preencher(bd, p.positionalArguments(), mesEdicao, {});
            bd.Desconectar();
        }
    } catch (const std::exception& e) {
        err << "tolv-criabd: " << QString::fromStdString(e.what()) << "\n";
        QFile::remove(temporario);
        return 1;
    }
    // The target is removed first because QFile::rename does not overwrite an existing file.
    // Reaching this line means the target was absent or --substituir was given.
    QFile::remove(destino);
    if (!QFile::rename(temporario, destino)) {
        err << "tolv-criabd: não foi possível renomear " << temporario << " para " << destino << "\n";
        return 1;
    }
    out << "Banco criado: " << destino << " (" << relogio.elapsed() << " ms)\n";
    return 0;
}
