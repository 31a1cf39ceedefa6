/*
 * Works out where a run keeps its files, either portable beside the executable or installed with
 * per-user XDG folders seeded from a templates folder, and prepares the Firebird engine's
 * environment. PrepararPastaPrograma runs first and records the templates folder and configuration
 * file, which CaminhoConfiguracao and CaminhoArquivoPrograma consult afterwards.
 * ConfigurarRaizFirebird sets FIREBIRD before the client library is used. PrepararTravaBanco sets
 * FIREBIRD_LOCK before each local open and binds the process to one lock folder, and
 * AjustarDonoTrava follows an open by root. Shared paths live in file globals behind one
 * non-recursive mutex.
 */
#include "store/unTAmbiente.h"

#include "store/unTDBUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Guards the four paths below; no function here calls another that takes it while holding it.
QMutex gMutex;
QString gPasta;
// Configuration file of the run; empty means the MIRZ.ini of the program folder.
QString gConfiguracao;
QString gModelos;
// Lock folder handed to the engine, set by the first successful PrepararTravaBanco.
QString gTrava;

// Made absolute against the working directory and normalised: "BD/../x" run from /opt/p gives
// /opt/p/x.
QString Limpo(const QString& caminho) { return QDir::cleanPath(QFileInfo(caminho).absoluteFilePath()); }

// XDG base directory: the variable when it holds an absolute path, else the
// default under the home folder.
QString PastaXdg(const char* variavel, const QString& padrao) {
    const QString v = qEnvironmentVariable(variavel);
    // A relative value is ignored, as the XDG rules require, and the home default is used.
    if (!v.isEmpty() && QDir::isAbsolutePath(v)) return QDir::cleanPath(v);
    return QDir::cleanPath(QDir::homePath() + "/" + padrao);
}

// Copies origem to destino under a temporary name, then renames it: a copy
// cut short never passes for a complete file.
bool CopiarArquivo(const QString& origem, const QString& destino, QString* erro) {
    const QString temporario = destino + ".copiando";
    // A leftover from an earlier copy that was cut short is removed first, since QFile::copy does
    // not overwrite.
    QFile::remove(temporario);
    // QFile::rename also fails when destino exists, so callers copy only to missing paths.
    if (!QFile::copy(origem, temporario) || !QFile::rename(temporario, destino)) {
        QFile::remove(temporario);
        if (erro) *erro = QString::fromUtf8("Não foi possível copiar %1 para %2.").arg(origem, destino);
        return false;
    }
    // The templates are read-only for the user; the user's copy is not.
    QFile::setPermissions(destino, QFile::permissions(destino) | QFile::WriteOwner | QFile::ReadOwner);
    return true;
}

// Copies the files and links of a template folder that are missing in the
// user's folder (links are made again pointing where the template's point).
bool CompletarPasta(const QString& origem, const QString& destino, QString* erro) {
    QDir d(origem);
    if (!d.exists()) return true;
    if (!QDir().mkpath(destino)) {
        if (erro) *erro = QString::fromUtf8("Não foi possível criar a pasta %1.").arg(destino);
        return false;
    }
    // Hidden and system entries are included so that the template's dot files are carried too.
    const auto itens = d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& i : itens) {
        const QString alvo = QDir(destino).filePath(i.fileName());
        if (i.isSymLink()) {
            // isSymLink catches a dangling link at alvo, which exists() misses because it follows
            // links; any existing entry is left alone.
            if (!QFileInfo(alvo).isSymLink() && !QFileInfo::exists(alvo) && !QFile::link(i.symLinkTarget(), alvo)) {
                if (erro) *erro = QString::fromUtf8("Não foi possível criar o vínculo %1.").arg(alvo);
                return false;
            }
        } else if (i.isDir()) {
            // Subfolders are completed recursively, and an existing subfolder only gains what it
            // lacks.
            if (!CompletarPasta(i.filePath(), alvo, erro)) return false;
        } else if (!QFileInfo::exists(alvo) && !CopiarArquivo(i.filePath(), alvo, erro)) {
            return false;
        }
    }
    return true;
}

} // namespace

QString PastaAplicacao() {
    QMutexLocker l(&gMutex);
    // Until DefinirPastaAplicacao runs, the executable's folder is returned if a QCoreApplication
    // exists; otherwise the result is empty.
    if (gPasta.isEmpty() && QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return gPasta;
}

void DefinirPastaAplicacao(const QString& pasta) {
    QMutexLocker l(&gMutex);
    gPasta = Limpo(pasta);
}

QString CaminhoAplicacao(const QString& relativo) { return QDir(PastaAplicacao()).filePath(relativo); }

QString PastaModelos(const QString& pastaExecutavel) {
    const QDir exe(pastaExecutavel);
    // A MIRZ.ini beside the executable means portable, whatever share folder exists.
    if (QFileInfo::exists(exe.filePath("MIRZ.ini"))) return QString();
    const QString modelos = Limpo(exe.filePath("../share/tolv"));
    if (!QFileInfo::exists(QDir(modelos).filePath("MIRZ.ini"))) return QString();
    return modelos;
}

QString PastaDadosUsuario() { return QDir(PastaXdg("XDG_DATA_HOME", ".local/share")).filePath("tolv"); }

QString PastaConfiguracaoUsuario() { return QDir(PastaXdg("XDG_CONFIG_HOME", ".config")).filePath("tolv"); }

QString PrepararPastaPrograma(const QString& pastaExecutavel, QString* erro) {
    const QString modelos = PastaModelos(pastaExecutavel);
    // In portable mode nothing is created or copied.
    if (modelos.isEmpty()) return Limpo(pastaExecutavel);
    const QDir m(modelos);
    const QString dados = PastaDadosUsuario();
    const QString configuracao = PastaConfiguracaoUsuario();
    const QDir d(dados);
    for (const QString& p : {dados, configuracao, d.filePath("BD"), d.filePath("TEMP"), d.filePath("Backup"),
                             d.filePath("Arquivos")}) {
        // Each folder is made if missing, and the first failure stops the start with its path in
        // erro.
        if (!QDir().mkpath(p)) {
            if (erro) *erro = QString::fromUtf8("Não foi possível criar a pasta %1.").arg(p);
            return QString();
        }
    }
    const QString ini = QDir(configuracao).filePath("MIRZ.ini");
    // An existing user configuration is kept as it is.
    if (!QFileInfo::exists(ini) && !CopiarArquivo(m.filePath("MIRZ.ini"), ini, erro)) return QString();
    // The database only when missing: a user's data is never overwritten.
    const QString banco = d.filePath("BD/TOLV.FDB");
    if (!QFileInfo::exists(banco) && !CopiarArquivo(m.filePath("BD/TOLV.FDB"), banco, erro)) return QString();
    // The examples are copied only when the user has no Exemplos folder at all; a partial one is
    // not completed.
    if (!QFileInfo::exists(d.filePath("Arquivos/Exemplos")) &&
        !CompletarPasta(m.filePath("Exemplos"), d.filePath("Arquivos/Exemplos"), erro))
        return QString();
    // The private Firebird root: our firebird.conf and links to the system's engine.
    if (!CompletarPasta(m.filePath("firebird"), d.filePath("firebird"), erro)) return QString();
    // Recorded only after every step has succeeded, so a failed start leaves the portable lookups
    // in force.
    QMutexLocker l(&gMutex);
    gModelos = modelos;
    gConfiguracao = ini;
    return dados;
}

QString CaminhoConfiguracao() {
    {
        // Released before CaminhoAplicacao, which locks gMutex itself through PastaAplicacao;
        // QMutex is not recursive.
        QMutexLocker l(&gMutex);
        if (!gConfiguracao.isEmpty()) return gConfiguracao;
    }
    return CaminhoAplicacao(QStringLiteral("MIRZ.ini"));
}

void DefinirCaminhoConfiguracao(const QString& caminho) {
    QMutexLocker l(&gMutex);
    // Empty clears it, so CaminhoConfiguracao falls back to the program folder's MIRZ.ini.
    gConfiguracao = caminho.isEmpty() ? QString() : Limpo(caminho);
}

QString CaminhoArquivoPrograma(const QString& relativo) {
    // Computed before locking, for the same reason as in CaminhoConfiguracao.
    const QString proprio = CaminhoAplicacao(relativo);
    QString modelos;
    {
        QMutexLocker l(&gMutex);
        modelos = gModelos;
    }
    // The program folder's copy wins. The template is used only when that copy is missing and a
    // templates folder was recorded.
    if (QFileInfo::exists(proprio) || modelos.isEmpty()) return proprio;
    return QDir(modelos).filePath(relativo);
}

void ConfigurarRaizFirebird(const QString& pastaPrograma) {
    // A FIREBIRD value given by the environment is left untouched.
    if (qEnvironmentVariableIsSet("FIREBIRD")) return;
    const QString raiz = QDir(pastaPrograma).filePath("firebird");
    // Without firebird.conf the folder is not taken as a root, and the client keeps its default.
    if (!QFileInfo::exists(QDir(raiz).filePath("firebird.conf"))) return;
    qputenv("FIREBIRD", QFile::encodeName(Limpo(raiz)));
}

namespace {
// The lock folder's entry: ".firebird-lock" in the database's folder (its real
// path, so that every spelling of it names the same entry). One per folder, so
// that a file created under a temporary name and renamed keeps it.
QString EntradaTrava(const QString& caminhoBanco) {
    const QString pasta = QFileInfo(caminhoBanco).absolutePath();
    // canonicalFilePath is empty for a folder that does not exist, and the absolute path is used
    // then.
    const QString real = QFileInfo(pasta).canonicalFilePath();
    return QDir(real.isEmpty() ? pasta : real).filePath(QStringLiteral(".firebird-lock"));
}
} // namespace

QString PastaTravaBanco(const QString& caminhoBanco) {
    const QString entrada = EntradaTrava(caminhoBanco);
    const QFileInfo e(entrada);
    // The entry may be a link to a shared lock folder; its resolved target is then the folder.
    if (e.isSymLink()) {
        const QString alvo = QFileInfo(e.symLinkTarget()).canonicalFilePath();
        // A dangling link has no canonical path, so the cleaned raw target is returned.
        return alvo.isEmpty() ? QDir::cleanPath(e.symLinkTarget()) : alvo;
    }
    return entrada;
}

void PrepararTravaBanco(const QString& caminhoBanco) {
    // Held throughout so that two threads cannot both create the entry or both set gTrava. gTrava
    // is read directly because PastaTravaProcesso would lock again.
    QMutexLocker l(&gMutex);
    const QString pastaBanco = QFileInfo(caminhoBanco).absolutePath();
    if (!QFileInfo(pastaBanco).isDir())
        throw EBancoDados(QString::fromUtf8("Banco de dados inexistente: %1 (a pasta %2 não existe).")
                              .arg(caminhoBanco, pastaBanco));
    QString pasta = PastaTravaBanco(caminhoBanco);
    const QString entrada = EntradaTrava(caminhoBanco);
    const QByteArray nomeEntrada = QFile::encodeName(entrada);
    struct stat st{};
    // lstat does not follow links, so a dangling link counts as an existing entry and is not
    // replaced.
    if (::lstat(nomeEntrada.constData(), &st) != 0) {
        // A database folder without a lock folder yet. A process that already
        // works with one (or was started with TOLV_PASTA_TRAVA) ties the folder
        // to it by a link; otherwise the folder gets a lock folder of its own.
        QString vinculo = gTrava;
        if (vinculo.isEmpty()) {
            const QString herdada = qEnvironmentVariable("TOLV_PASTA_TRAVA");
            // Only an absolute path is taken, and its folder is created if missing.
            if (!herdada.isEmpty() && QDir::isAbsolutePath(herdada) && QDir().mkpath(herdada))
                vinculo = QFileInfo(herdada).canonicalFilePath();
        }
        if (!vinculo.isEmpty()) {
            // EEXIST means another process made the entry meanwhile; the resolution below uses
            // whatever it made.
            if (::symlink(QFile::encodeName(vinculo).constData(), nomeEntrada.constData()) != 0 && errno != EEXIST)
                throw EBancoDados(QString::fromUtf8("Não foi possível criar a pasta de travas %1 do banco de dados: %2.")
                                      .arg(entrada, QString::fromLocal8Bit(std::strerror(errno))));
        } else if (::mkdir(nomeEntrada.constData(), 0770) == 0) {
            // Owned like the database's folder and open to its group: whoever
            // may write there may lock the database.
            struct stat dono{};
            // Only root can give the folder away; a failed chown is ignored and the folder stays
            // root's.
            if (::geteuid() == 0 && ::stat(QFile::encodeName(pastaBanco).constData(), &dono) == 0)
                (void)!::chown(nomeEntrada.constData(), dono.st_uid, dono.st_gid);
            ::chmod(nomeEntrada.constData(), 0770);
        } else if (errno != EEXIST) {
            throw EBancoDados(QString::fromUtf8("Não foi possível criar a pasta de travas %1 do banco de dados: %2.")
                                  .arg(entrada, QString::fromLocal8Bit(std::strerror(errno))));
        }
        // Resolved again, because the entry may now be a link made here or by another process.
        pasta = PastaTravaBanco(caminhoBanco);
    }
    const QByteArray nome = QFile::encodeName(pasta);
    // stat follows links, so the target of a linked entry must exist and be a folder.
    if (::stat(nome.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw EBancoDados(QString::fromUtf8("A pasta de travas %1 do banco de dados não existe ou não é uma pasta.")
                              .arg(pasta));
    if (!gTrava.isEmpty()) {
        // The engine takes one lock folder per process: the same folder again is accepted, and any
        // other is refused.
        if (gTrava == pasta) return;
        throw EBancoDados(QString::fromUtf8("O banco de dados %1 usa a pasta de travas %2, mas este processo já "
                                            "trabalha com a pasta de travas %3 e não pode abri-lo.")
                              .arg(caminhoBanco, pasta, gTrava));
    }
    // The engine needs read, write and search rights on the folder to make its lock files there.
    if (::access(nome.constData(), R_OK | W_OK | X_OK) != 0)
        throw EBancoDados(QString::fromUtf8("Sem permissão na pasta de travas %1 do banco de dados: %2.")
                              .arg(pasta, QString::fromLocal8Bit(std::strerror(errno))));
    // gTrava is set only after every check has passed.
    qputenv("FIREBIRD_LOCK", nome);
    gTrava = pasta;
}

QString PastaTravaProcesso() {
    QMutexLocker l(&gMutex);
    return gTrava;
}

void AjustarDonoTrava() {
    if (::geteuid() != 0) return;
    const QString pasta = PastaTravaProcesso();
    if (pasta.isEmpty()) return;
    struct stat dono{};
    // A folder owned by root needs no change.
    if (::stat(QFile::encodeName(pasta).constData(), &dono) != 0 || dono.st_uid == 0) return;
    // Only the folder's own files are visited, not its subfolders.
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        const QByteArray arquivo = QFile::encodeName(it.next());
        struct stat st{};
        // lstat keeps links from being followed, so links and special files are skipped.
        if (::lstat(arquivo.constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // A failed chown skips the chmod, and that file stays as it was.
        if ((st.st_uid != dono.st_uid || st.st_gid != dono.st_gid) &&
            ::chown(arquivo.constData(), dono.st_uid, dono.st_gid) != 0)
            continue;
        ::chmod(arquivo.constData(), 0660);
    }
}

int LimiteAberturaBanco() {
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("TOLV_LIMITE_ABERTURA_BD", &ok);
    // Unset, non-numeric, zero or negative values all give 60: "abc" gives 60, "90" gives 90.
    return ok && s > 0 ? s : 60;
}

namespace {
std::function<bool()>& ConsultaCopia() {
    // A function-local static is constructed on first call, whatever order the files' globals are
    // initialised in.
    static std::function<bool()> f;
    return f;
}
} // namespace

// With no question installed the answer is false, so nothing is copied.
bool CopiarArquivosLidos() { return ConsultaCopia() && ConsultaCopia()(); }

void DefinirCopiarArquivosLidos(std::function<bool()> consulta) { ConsultaCopia() = std::move(consulta); }
