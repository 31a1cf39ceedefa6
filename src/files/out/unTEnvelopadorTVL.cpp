/*
 * Wraps a sealing library loaded at run time: each call resolves its function by name, passes
 * texts as UTF-16 and treats a non-zero return as failure, leaving a call code in FCodigoChamada.
 * Selar and Abrir run fixed sequences of these calls and turn the step that failed into a message
 * code; when the library or one of its functions could not be found, the call code replaces that
 * message code. The library is loaded on the first call that needs it, a failed load is not
 * retried, and it is unloaded with the object. Abrir keeps its handle so that LerCampoSelo can
 * read stamp fields afterwards.
 */
#include "files/out/unTEnvelopadorTVL.h"

#include "store/unTAmbiente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace {

using FnIniciaEnvelopador = int (*)(int, const char16_t*);
using FnCriaEnvelopadorHandle = int (*)();
using FnInsereArquivo = int (*)(int, const char16_t*, int, const char16_t*);
using FnEscreveSeloDeEnvio = int (*)(int, const char16_t*, int, const char16_t*);
using FnLeSeloDeEnvio = int (*)(int, const char16_t*, int, char16_t*, int);
using FnAtualizaMudancasEmEnvelope = int (*)(int, const char16_t*, int, int, int);
using FnValidaEnvelope = int (*)(const char16_t*);
using FnCarregaEnvelope = int (*)(int, const char16_t*);

// Call codes left in FCodigoChamada by the failing call: library start or handle, file insertion
// or envelope update, stamp access, envelope validation.
const QString COD_BIBLIOTECA = QStringLiteral("1147");
const QString COD_INSERCAO = QStringLiteral("1108");
const QString COD_SELO = QStringLiteral("1146");
const QString COD_VALIDACAO = QStringLiteral("1117");

// QDir::filePath returns an absolute name unchanged, so an absolute file name is used as it is.
QString NaPasta(const QString& pasta, const QString& nome) { return QDir(pasta).filePath(nome); }

// The texts handed to the library stay alive for the call.
const char16_t* U16(const QString& s) { return reinterpret_cast<const char16_t*>(s.utf16()); }

} // namespace

// The first field with that name wins; a missing field and an empty value both give an empty text.
QString TSeloTVL::Valor(const QString& nome) const {
    for (const auto& c : FCampos)
        if (c.first == nome) return c.second;
    return QString();
}

TEnvelopadorTVL::TEnvelopadorTVL(const QString& biblioteca) : FNome(biblioteca) {}

TEnvelopadorTVL::~TEnvelopadorTVL() {
    if (FBiblioteca.isLoaded()) FBiblioteca.unload();
}

bool TEnvelopadorTVL::CarregarBiblioteca() {
    if (FBiblioteca.isLoaded()) return true;
    // A load that already failed is not tried again; the call only sets the library code once more
    // and returns false.
    if (FTentouCarga) {
        FCodigoChamada = COD_BIBLIOTECA;
        FCodigoMensagem = COD_BIBLIOTECA;
        return false;
    }
    FTentouCarga = true;
    QStringList candidatos;
    const QString nome = FNome.trimmed();
    if (!nome.isEmpty()) {
        // A name with a slash or an absolute path is the only candidate; no folder search is done.
        if (nome.contains(u'/') || QDir::isAbsolutePath(nome)) {
            candidatos << nome;
        } else {
            // Relative names are tried in order: the program's folder, the executable's folder,
            // each lib/<subfolder>/tolv beside it, and finally the bare name for the system
            // loader.
            candidatos << NaPasta(PastaAplicacao(), nome);
            // applicationDirPath needs an application object, so those folders are only searched
            // when one exists.
            if (QCoreApplication::instance()) {
                candidatos << NaPasta(QCoreApplication::applicationDirPath(), nome);
                // Installed by the package: the program's private library folder
                // (lib/<multiarch triplet>/tolv beside bin/).
                const QDir lib(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib"));
                // Every subfolder of ../lib counts, but only those holding a tolv folder add a
                // candidate.
                for (const QString& arquitetura : lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                    if (QFileInfo::exists(lib.filePath(arquitetura + QStringLiteral("/tolv"))))
                        candidatos << NaPasta(lib.filePath(arquitetura + QStringLiteral("/tolv")), nome);
            }
            candidatos << nome; // the system's search path
        }
    }
    for (const QString& c : candidatos) {
        // A path that is not an existing regular file is skipped; the bare name has no slash and
        // always goes to the loader.
        if (c.contains(u'/') && !QFileInfo(c).isFile()) continue;
        FBiblioteca.setFileName(c);
        if (FBiblioteca.load()) return true;
    }
    // Clears the last tried candidate so CaminhoBiblioteca reports no library after a failed load.
    FBiblioteca.setFileName(QString());
    FCodigoChamada = COD_BIBLIOTECA;
    FCodigoMensagem = COD_BIBLIOTECA;
    return false;
}

QString TEnvelopadorTVL::TextoFalha(const QString& codigo) {
    const QString c = codigo.trimmed();
    // Accepts a code of four or six characters; the last four choose the text, so "120490" and
    // "0490" map to the same message.
    if (c.size() != 4 && c.size() != 6) return QString();
    QString texto;
    const QString numero = c.right(4);
    if (numero == QLatin1String("0489"))
        texto = QStringLiteral("Erro no envelopamento: não foi possível incluir o arquivo no envelope ou extraí-lo dele.");
    else if (numero == QLatin1String("0490"))
        texto = QStringLiteral("Erro no envelopamento: não foi possível gravar os dados do selo do envelope.");
    else if (numero == QLatin1String("0491"))
        texto = QStringLiteral("Erro no envelopamento: não foi possível gravar o envelope.");
    else
        return QString();
    // A six-character code keeps its full form in front: "120490" gives "120490 - Erro no
    // envelopamento: ...". Codes other than 0489, 0490 and 0491 give an empty text.
    return c.size() == 6 ? c + QStringLiteral(" - ") + texto : texto;
}

QString TEnvelopadorTVL::CaminhoBiblioteca() const {
    return FBiblioteca.isLoaded() ? FBiblioteca.fileName() : QString();
}

void* TEnvelopadorTVL::Funcao(const char* nome) {
    // Of all the calls, only a missing ValidaEnvelope is reported with the stamp code; any other
    // missing function gives the library code.
    const bool valida = qstrcmp(nome, "ValidaEnvelope") == 0;
    if (!CarregarBiblioteca()) {
        // FFalhaCarga tells Selar and Abrir that the library, not a step of the envelope, failed.
        FFalhaCarga = true;
        FCodigoChamada = COD_BIBLIOTECA;
        return nullptr;
    }
    QFunctionPointer f = FBiblioteca.resolve(nome);
    if (!f) {
        FFalhaCarga = true;
        FCodigoChamada = valida ? COD_SELO : COD_BIBLIOTECA;
        return nullptr;
    }
    return reinterpret_cast<void*>(f);
}

// ------------------------------------------------------------ the calls

bool TEnvelopadorTVL::IniciaEnvelopador(int modo, const QString& pasta) {
    auto f = reinterpret_cast<FnIniciaEnvelopador>(Funcao("IniciaEnvelopador"));
    if (!f) return false;
    if (f(modo, U16(pasta)) != 0) {
        FCodigoChamada = COD_BIBLIOTECA;
        return false;
    }
    return true;
}

int TEnvelopadorTVL::CriaEnvelopadorHandle() {
    auto f = reinterpret_cast<FnCriaEnvelopadorHandle>(Funcao("CriaEnvelopadorHandle"));
    if (!f) return 0;
    // A handle of zero is the library's failure answer and is what the callers test.
    const int h = f();
    if (h == 0) FCodigoChamada = COD_BIBLIOTECA;
    return h;
}

bool TEnvelopadorTVL::InsereArquivo(int handle, const QString& caminho, int tipo, const QString& texto) {
    auto f = reinterpret_cast<FnInsereArquivo>(Funcao("InsereArquivo"));
    if (!f) return false;
    if (f(handle, U16(caminho), tipo, U16(texto)) != 0) {
        FCodigoChamada = COD_INSERCAO;
        return false;
    }
    return true;
}

bool TEnvelopadorTVL::EscreveSeloDeEnvio(int handle, const QString& chave, int numero, const QString& valor) {
    auto f = reinterpret_cast<FnEscreveSeloDeEnvio>(Funcao("EscreveSeloDeEnvio"));
    if (!f) return false;
    if (f(handle, U16(chave), numero, U16(valor)) != 0) {
        FCodigoChamada = COD_SELO;
        return false;
    }
    return true;
}

bool TEnvelopadorTVL::LeSeloDeEnvio(int handle, const QString& chave, int numero, QString& valor) {
    valor.clear();
    auto f = reinterpret_cast<FnLeSeloDeEnvio>(Funcao("LeSeloDeEnvio"));
    if (!f) return false;
    // A buffer of 65536 UTF-16 units, whose size is passed to the library as the limit of the
    // answer.
    std::vector<char16_t> buffer(64 * 1024, 0);
    if (f(handle, U16(chave), numero, buffer.data(), static_cast<int>(buffer.size())) != 0) {
        FCodigoChamada = COD_SELO;
        return false;
    }
    // Forces a terminator in the last slot so fromUtf16 stops inside the buffer.
    buffer.back() = 0; // a library that forgets the terminator cannot run past the buffer
    valor = QString::fromUtf16(buffer.data());
    return true;
}

bool TEnvelopadorTVL::AtualizaMudancasEmEnvelope(int handle, const QString& envelope, int a, int b, int c) {
    auto f = reinterpret_cast<FnAtualizaMudancasEmEnvelope>(Funcao("AtualizaMudancasEmEnvelope"));
    if (!f) return false;
    if (f(handle, U16(envelope), a, b, c) != 0) {
        FCodigoChamada = COD_INSERCAO;
        return false;
    }
    return true;
}

bool TEnvelopadorTVL::ValidaEnvelope(const QString& envelope) {
    auto f = reinterpret_cast<FnValidaEnvelope>(Funcao("ValidaEnvelope"));
    if (!f) return false;
    if (f(U16(envelope)) != 0) {
        FCodigoChamada = COD_VALIDACAO;
        return false;
    }
    return true;
}

bool TEnvelopadorTVL::CarregaListaDeArquivos(int handle, const QString& envelope) {
    auto f = reinterpret_cast<FnCarregaEnvelope>(Funcao("CarregaListaDeArquivos"));
    if (!f) return false;
    if (f(handle, U16(envelope)) != 0) {
        FCodigoChamada = COD_SELO;
        return false;
    }
    return true;
}

bool TEnvelopadorTVL::CarregaDadosSelo(int handle, const QString& envelope) {
    auto f = reinterpret_cast<FnCarregaEnvelope>(Funcao("CarregaDadosSelo"));
    if (!f) return false;
    if (f(handle, U16(envelope)) != 0) {
        FCodigoChamada = COD_SELO;
        return false;
    }
    return true;
}

// ------------------------------------------------------- sealing, opening

bool TEnvelopadorTVL::Selar(const QString& pasta, const QString& nomeEnvelope, const TSeloTVL& selo,
                            const TArquivosTVL& arquivos) {
    // Each run starts with clear codes, no load failure and no open handle, so nothing from an
    // earlier Selar or Abrir leaks into its result.
    FCodigoMensagem.clear();
    FCodigoChamada.clear();
    FFalhaCarga = false;
    FHandleAberto = 0;

    const bool selado = [&]() {
        // Starting and adding the files.
        int handle = 0;
        bool ok = IniciaEnvelopador(1, pasta);
        if (ok) {
            handle = CriaEnvelopadorHandle();
            ok = handle != 0;
        }
        // The loop stops at the first failed insertion; a failed start or handle skips it entirely
        // and lands on the same 0489.
        for (int i = 0; ok && i < arquivos.Quantidade(); ++i)
            ok = InsereArquivo(handle, NaPasta(pasta, arquivos.Nomes().at(i)), 3, QStringLiteral(" "));
        if (!ok) {
            Falhar(QStringLiteral("0489"));
            return false;
        }
        // The stamp.
        const QString ultimo = arquivos.Vazio() ? QString() : QFileInfo(arquivos.Nomes().last()).fileName();
        // The && chain stops at the first refused write, and the field loop below is skipped when
        // either write failed.
        ok = EscreveSeloDeEnvio(handle, QString::fromLatin1(CHAVE_NIVEL), 0, QStringLiteral("2")) &&
             EscreveSeloDeEnvio(handle, QString::fromLatin1(CHAVE_NOME_ARQUIVO), 0, ultimo);
        // Stamp fields are numbered consecutively from PRIMEIRO_NUMERO_CAMPO in the order of
        // selo.Campos(): three fields take that number, the next and the one after.
        int numero = PRIMEIRO_NUMERO_CAMPO;
        for (int i = 0; ok && i < selo.Campos().size(); ++i, ++numero) {
            const auto& campo = selo.Campos().at(i);
            ok = EscreveSeloDeEnvio(handle, QString::fromLatin1(PREFIXO_CAMPO) + campo.first, numero,
                                    campo.second);
        }
        if (!ok) {
            Falhar(QStringLiteral("0490"));
            return false;
        }
        // The envelope.
        if (!AtualizaMudancasEmEnvelope(handle, NaPasta(pasta, nomeEnvelope), 0, 1, 1)) {
            Falhar(QStringLiteral("0491"));
            return false;
        }
        return true;
    }();
    // A library that is missing, or lacks the call, is reported as such.
    if (!selado && FFalhaCarga) FCodigoMensagem = FCodigoChamada;

    // The plain files never stay behind, sealed or not.
    for (const QString& nome : arquivos.Nomes()) {
        const QString caminho = NaPasta(pasta, nome);
        if (QFileInfo(caminho).isFile()) QFile::remove(caminho);
    }
    return selado;
}

bool TEnvelopadorTVL::Abrir(const QString& pasta, const QString& nomeEnvelope,
                            const QString& identificadorEsperado, const QString& arquivo) {
    FCodigoMensagem.clear();
    FCodigoChamada.clear();
    FFalhaCarga = false;
    FHandleAberto = 0;
    const QString envelope = NaPasta(pasta, nomeEnvelope);

    const bool aberto = [&]() {
        int handle = 0;
        bool ok = IniciaEnvelopador(1, pasta);
        if (ok) {
            handle = CriaEnvelopadorHandle();
            ok = handle != 0;
        }
        // Short-circuit: validation, file list and stamp data are read in that order, and the
        // first failure ends the chain with 0488.
        ok = ok && ValidaEnvelope(envelope) && CarregaListaDeArquivos(handle, envelope) &&
             CarregaDadosSelo(handle, envelope);
        // The identifier is compared only when one is expected; an empty expectation accepts any
        // envelope.
        if (ok && !identificadorEsperado.isEmpty()) {
            QString nra;
            ok = LeSeloDeEnvio(handle, QString::fromLatin1(PREFIXO_CAMPO) + QStringLiteral("nra"), 0, nra) &&
                 nra == identificadorEsperado;
        }
        if (!ok) {
            Falhar(QStringLiteral("0488"));
            return false;
        }
        // Kind 5 with the folder as text, against kind 3 and a blank when sealing.
        if (!InsereArquivo(handle, arquivo, 5, pasta)) {
            Falhar(QStringLiteral("0489"));
            return false;
        }
        if (!AtualizaMudancasEmEnvelope(handle, envelope, 0, 0, 0)) {
            Falhar(QStringLiteral("0490"));
            return false;
        }
        // Kept only after every step succeeded; LerCampoSelo returns empty text while it is zero.
        FHandleAberto = handle;
        return true;
    }();
    if (!aberto && FFalhaCarga) FCodigoMensagem = FCodigoChamada;
    return aberto;
}

QString TEnvelopadorTVL::LerCampoSelo(const QString& nome) {
    if (FHandleAberto == 0) return QString();
    // Names already starting with "TVLStamp." are used as they are; any other name gets the field
    // prefix.
    const QString chave = nome.startsWith(QStringLiteral("TVLStamp.")) ? nome
                                                                        : QString::fromLatin1(PREFIXO_CAMPO) + nome;
    QString valor;
    // Saved and restored so that reading a field never changes the message code left by the last
    // Selar or Abrir.
    const QString codigoMensagem = FCodigoMensagem;
    // A failed read gives an empty value, the same as an empty field.
    if (!LeSeloDeEnvio(FHandleAberto, chave, 0, valor)) valor.clear();
    FCodigoMensagem = codigoMensagem;
    return valor;
}
