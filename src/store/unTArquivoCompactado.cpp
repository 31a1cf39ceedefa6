/*
 * Unpacks one zip entry into a file while enforcing the bounds of LimitesArquivo: bytes of the
 * entry, bytes of the whole archive carried across calls in total, bytes per line and blank lines
 * per entry. Each block of up to 64 KiB is read, counted and scanned before it is written, so a
 * refused block never reaches the file.
 */
#include "store/unTArquivoCompactado.h"

#include <zip.h>

TLimitesArquivo& LimitesArquivo() {
    static TLimitesArquivo limites;
    return limites;
}

namespace {
QString Tamanho(qint64 n) {
    // Whole units by integer division: 1.5 GB shows as "1 GB", and 1536 bytes as "1 KB".
    if (n >= 1024LL * 1024 * 1024) return QStringLiteral("%1 GB").arg(n / (1024LL * 1024 * 1024));
    if (n >= 1024LL * 1024) return QStringLiteral("%1 MB").arg(n / (1024LL * 1024));
    if (n >= 1024) return QStringLiteral("%1 KB").arg(n / 1024);
    return QStringLiteral("%1 bytes").arg(n);
}
} // namespace

ECopiaEntrada CopiarEntradaLimitada(zip_file_t* entrada, const QString& nome, QFile& saida, qint64& total,
                                    QString* erro) {
    const TLimitesArquivo& lim = LimitesArquivo();
    auto fora = [&](const QString& t) {
        if (erro) *erro = QString::fromUtf8("Arquivo recusado: a entrada %1 ").arg(nome) + t;
        return COPIA_FORA_DOS_LIMITES;
    };
    char bloco[65536];
    qint64 daEntrada = 0;
    qint64 linha = 0;      // bytes of the line under way
    bool temTexto = false; // the line under way has more than blanks
    bool aposCR = false;
    qint64 numeroLinha = 1;
    qint64 vazias = 0;
    for (;;) {
        const zip_int64_t lidos = zip_fread(entrada, bloco, sizeof bloco);
        if (lidos < 0) return COPIA_ERRO_LEITURA;
        if (lidos == 0) break;
        daEntrada += lidos;
        // total is the caller's running count, and it grows even when this entry is refused.
        total += lidos;
        if (daEntrada > lim.entradaMaxima)
            return fora(QString::fromUtf8("passa de %1 descompactada (o limite de uma entrada).").arg(Tamanho(lim.entradaMaxima)));
        if (total > lim.totalMaximo)
            return fora(QString::fromUtf8("leva o arquivo a mais de %1 descompactado (o limite do arquivo todo).")
                            .arg(Tamanho(lim.totalMaximo)));
        for (zip_int64_t i = 0; i < lidos; ++i) {
            const char c = bloco[i];
            // The LF of a CR LF pair is skipped so that the pair ends one line; this holds across
            // blocks because aposCR lives outside the loop.
            if (c == '\n' && aposCR) {
                aposCR = false;
                continue;
            }
            aposCR = c == '\r';
            if (c == '\r' || c == '\n') {
                // vazias never resets: with the default of 1000, the 1001st blank line anywhere in
                // the entry refuses it. A line holding only spaces and tabs counts as blank.
                if (!temTexto && ++vazias > lim.linhasVaziasMaximas)
                    return fora(QString::fromUtf8("tem mais de %1 linhas em branco.").arg(lim.linhasVaziasMaximas));
                linha = 0;
                temTexto = false;
                ++numeroLinha;
                continue;
            }
            // Terminators are not counted, and the line number in the message starts at 1.
            if (++linha > lim.linhaMaxima)
                return fora(QString::fromUtf8("tem na linha %1 mais de %2 (o limite de uma linha).")
                                .arg(numeroLinha)
                                .arg(Tamanho(lim.linhaMaxima)));
            if (c != ' ' && c != '\t') temTexto = true;
        }
        if (saida.write(bloco, lidos) != lidos) return COPIA_ERRO_GRAVACAO;
    }
    // Flushing reports a write error that is still buffered.
    if (!saida.flush()) return COPIA_ERRO_GRAVACAO;
    return COPIA_CONCLUIDA;
}
