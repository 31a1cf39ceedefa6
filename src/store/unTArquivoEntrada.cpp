/*
 * Checks and opens files named by the user before a job reads them, then reads them line by line
 * within bounds. ConferirArquivoEntrada checks the path (a regular file, readable, small enough)
 * and returns a message, or empty when accepted. ArquivoEntradaAceito shows that message in a
 * dialog. AbrirArquivoEntrada repeats the kind and size checks on the opened descriptor and hands
 * it to a QFile. TLeitorLinhas splits a device into lines ended by CR, LF or CR LF, refuses an
 * overlong line or too many bytes, and stays stopped after any failure.
 */
#include "store/unTArquivoEntrada.h"

#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Tipo(mode_t modo) {
    if (S_ISDIR(modo)) return QString::fromUtf8("é uma pasta");
    if (S_ISFIFO(modo)) return QString::fromUtf8("é um FIFO (pipe)");
    if (S_ISCHR(modo) || S_ISBLK(modo)) return QString::fromUtf8("é um dispositivo");
    if (S_ISSOCK(modo)) return QString::fromUtf8("é um socket");
    return QString::fromUtf8("não é um arquivo comum");
}

QString NaoRegular(const QString& caminho, mode_t modo) {
    return QString::fromUtf8("Arquivo recusado: %1 não é um arquivo comum (%2).").arg(caminho, Tipo(modo));
}

QString Bytes(qint64 n) {
    // Below 10 MB the exact byte count is shown; from there on, whole megabytes, truncated.
    if (n >= 10LL * 1024 * 1024) return QStringLiteral("%1 MB").arg(n / (1024 * 1024));
    return QStringLiteral("%1 bytes").arg(n);
}

QString Grande(const QString& caminho, qint64 tamanho, qint64 maximo) {
    return QString::fromUtf8("Arquivo recusado: %1 é grande demais (%2; o limite é %3).")
        .arg(caminho, Bytes(tamanho), Bytes(maximo));
}

QString ErroSistema(const QString& caminho, int erro) {
    switch (erro) {
    case ENOENT:
    // A missing folder along the path (ENOTDIR) is reported to the user as a missing file.
    case ENOTDIR: return QString::fromUtf8("Arquivo inexistente: %1").arg(caminho);
    case EACCES:
    case EPERM: return QString::fromUtf8("Sem permissão para ler o arquivo %1.").arg(caminho);
    default:
        return QString::fromUtf8("Não foi possível abrir o arquivo %1: %2.")
            .arg(caminho, QString::fromLocal8Bit(std::strerror(erro)));
    }
}

} // namespace

QString ConferirArquivoEntrada(const QString& caminho, qint64 tamanhoMaximo) {
    if (caminho.trimmed().isEmpty()) return QString::fromUtf8("Nenhum arquivo indicado.");
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat st {};
    // stat follows links: a link to a regular file is accepted, and a dangling one is reported as
    // missing.
    if (::stat(nome.constData(), &st) != 0) return ErroSistema(caminho, errno);
    if (!S_ISREG(st.st_mode)) return NaoRegular(caminho, st.st_mode);
    if (::access(nome.constData(), R_OK) != 0) return ErroSistema(caminho, errno);
    // A tamanhoMaximo of zero or less means no size bound.
    if (tamanhoMaximo > 0 && st.st_size > tamanhoMaximo) return Grande(caminho, st.st_size, tamanhoMaximo);
    return QString();
}

bool ArquivoEntradaAceito(const QString& caminho, qint64 tamanhoMaximo) {
    const QString motivo = ConferirArquivoEntrada(caminho, tamanhoMaximo);
    if (motivo.isEmpty()) return true;
    // Without an installed interface the refusal is silent; the result is still false.
    if (IInterfaceUsuario* iu = InterfaceUsuario())
        iu->Dialogo(mtErro, TUtilitarios::TituloMensagem(mtErro), motivo, BOTOES_OK, bOK, 0);
    return false;
}

bool AbrirArquivoEntrada(QFile& arquivo, const QString& caminho, qint64 tamanhoMaximo, QString* motivo) {
    auto falha = [motivo](const QString& t) {
        if (motivo) *motivo = t;
        return false;
    };
    if (QString m = ConferirArquivoEntrada(caminho, tamanhoMaximo); !m.isEmpty()) return falha(m);
    // Without waiting: should the path have become a FIFO since the check, the
    // open returns at once and the handle's kind refuses it below.
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return falha(ErroSistema(caminho, errno));
    struct stat st {};
    // The descriptor is judged, not the path, so a path swapped after the check cannot bring in a
    // FIFO or a device.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const mode_t modo = st.st_mode;
        ::close(fd);
        return falha(NaoRegular(caminho, modo));
    }
    if (tamanhoMaximo > 0 && st.st_size > tamanhoMaximo) {
        ::close(fd);
        return falha(Grande(caminho, st.st_size, tamanhoMaximo));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Blocking mode is restored for normal reads; if the flags cannot be read, the descriptor
    // stays non-blocking.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile owns and closes fd once the open succeeds; on failure the
    // descriptor is closed here.
    if (!arquivo.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return falha(QString::fromUtf8("Não foi possível abrir o arquivo %1: %2.").arg(caminho, arquivo.errorString()));
    }
    return true;
}

QString TextoLinhaLonga(const QString& caminho, qint64 linha, qint64 maximo) {
    return QString::fromUtf8("Arquivo recusado: a linha %1 de %2 passa de %3 caracteres, mais do que o leiaute "
                             "do arquivo permite.")
        .arg(linha)
        .arg(caminho)
        .arg(maximo);
}

// ------------------------------------------------------------ TLeitorLinhas

TLeitorLinhas::TLeitorLinhas(QIODevice& dispositivo, qint64 linhaMaxima, qint64 totalMaximo)
    : FDispositivo(dispositivo), FLinhaMaxima(linhaMaxima), FTotalMaximo(totalMaximo) {}

// Reads the next block of up to 64 KiB into FBloco and rewinds FPosicao. It returns false on a
// read error; a zero-byte read sets FFim and still returns true.
bool TLeitorLinhas::Encher() {
    constexpr qint64 BLOCO = 64 * 1024;
    FBloco.resize(BLOCO);
    const qint64 n = FDispositivo.read(FBloco.data(), BLOCO);
    if (n < 0) {
        FBloco.clear();
        FPosicao = 0;
        return false;
    }
    FBloco.resize(n);
    FPosicao = 0;
    // FLidos totals every byte read, and Proxima checks it against FTotalMaximo.
    FLidos += n;
    if (n == 0) FFim = true;
    return true;
}

TLeitorLinhas::EEstado TLeitorLinhas::Proxima(QByteArray& linha) {
    linha.clear();
    // After any failure the reader stays stopped, and every call reports ErroLeitura.
    if (FParado) return ErroLeitura;
    bool algo = false;
    for (;;) {
        if (FPosicao >= FBloco.size()) {
            // At the end, a last line with no terminator is still returned; with nothing pending
            // the result is Fim.
            if (FFim) {
                if (algo) {
                    ++FNumero;
                    return Linha;
                }
                return Fim;
            }
            if (!Encher()) {
                FParado = true;
                linha.clear();
                return ErroLeitura;
            }
            // The total is checked right after a fill, before any byte of that block is used.
            if (FTotalMaximo > 0 && FLidos > FTotalMaximo) {
                FParado = true;
                linha.clear();
                return Grande;
            }
            continue;
        }
        // An LF right after the CR that ended the previous line belongs to it.
        if (FAposCR) {
            FAposCR = false;
            if (FBloco.at(FPosicao) == '\n') {
                ++FPosicao;
                continue;
            }
        }
        const char* inicio = FBloco.constData() + FPosicao;
        const qsizetype resto = FBloco.size() - FPosicao;
        qsizetype k = 0;
        while (k < resto && inicio[k] != '\r' && inicio[k] != '\n') ++k;
        // Checked before appending, across blocks: with FLinhaMaxima 10, ten bytes pass and an
        // eleventh refuses the line. FNumero then names the offending line.
        if (linha.size() + k > FLinhaMaxima) {
            ++FNumero;
            FParado = true;
            linha.clear();
            return LinhaLonga;
        }
        linha.append(inicio, k);
        algo = true;
        FPosicao += k;
        // A terminator was found and is consumed. A CR is remembered so that a following LF, even
        // one in the next block or call, is dropped.
        if (k < resto) {
            FAposCR = inicio[k] == '\r';
            ++FPosicao;
            ++FNumero;
            return Linha;
        }
    }
}
