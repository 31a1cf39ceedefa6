/*
 * Implements the shared file base: conversion between bytes and characters under the single-byte
 * code page, splitting content into lines, cutting and composing fixed-width fields, bounded
 * reading and whole-file writing. Reading runs AbrirLeitura, which checks the path, opens through
 * AbrirArquivoEntrada, sets the read mode and then calls CarregarLinhas to fill FLinhas; any
 * failure closes the object again and leaves a reason in FMotivoLeitura. Field writers raise
 * ENegocio instead of writing a malformed number. Inconsistencies go through the owned
 * TInconsistencia, tagged with FNumeroArquivo and run in FSqlInconsistencia when one is set.
 */
#include "files/out/unTArquivo.h"

#include "registry/unTInconsistencia.h"
#include "store/unTENegocio.h"
#include "store/unTArquivoEntrada.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <limits>

namespace {

// Characters of the bytes 0x80..0x9F in Windows-1252; 0 where the code page
// defines none (those bytes keep their own code, U+0081 and so on).
constexpr char16_t CP1252_ALTOS[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A code point below 0x100 is its own byte, so U+00E9 becomes 0xE9 and U+0081 stays 0x81. Other
// characters are looked up in the table, where index i stands for byte 0x80 + i. A character found
// nowhere becomes '?'.
char ByteDoCaractere(char16_t c) {
    if (c < 0x100) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (CP1252_ALTOS[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

// The recorder exists from construction on, so LimparInconsistencias and GravarInconsistencia
// dereference it without a null check.
TArquivo::TArquivo() : FInconsistencia(std::make_unique<TInconsistencia>()) {}

// Closes the handle when it is still open, then drops the loaded lines.
TArquivo::~TArquivo() {
    Fechar();
    FLinhas.clear();
}

// ------------------------------------------------------------- code page

QString TArquivo::DecodificarBytes(const QByteArray& bytes) {
    // One character per byte, so the text has exactly the byte count and a field position counts
    // bytes; every slot is filled by the loop before the text is returned.
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        // Only bytes 0x80..0x9F with a non-zero table entry are remapped; every other byte,
        // including those with a zero entry, keeps its own code.
        if (b >= 0x80 && b <= 0x9F && CP1252_ALTOS[b - 0x80] != 0) c = CP1252_ALTOS[b - 0x80];
        destino[i] = QChar(c);
    }
    return texto;
}

QByteArray TArquivo::CodificarTexto(const QString& texto) {
    // Same length as the text: each character becomes exactly one byte, never several.
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) bytes[i] = ByteDoCaractere(texto.at(i).unicode());
    return bytes;
}

QStringList TArquivo::DividirLinhas(const QString& conteudo) {
    QStringList linhas;
    const qsizetype n = conteudo.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = conteudo.at(i);
        if (c == u'\r' || c == u'\n') {
            linhas.append(conteudo.mid(inicio, i - inicio));
            // CR followed by LF is consumed as a single separator, so "a\r\nb\nc" gives "a", "b",
            // "c", while "a\n\nb" gives "a", "", "b".
            if (c == u'\r' && i + 1 < n && conteudo.at(i + 1) == u'\n') ++i;
            inicio = i + 1;
        }
    }
    // A trailing separator adds no empty last line: "a\n" gives only "a".
    if (inicio < n) linhas.append(conteudo.mid(inicio));
    return linhas;
}

// ---------------------------------------------------------------- fields

QString TArquivo::Extrair(const QString& linha, int posicao, int largura) {
    // Positions are 1-based: Extrair("ABCDE", 4, 5) gives "DE", and position 6 of that line gives
    // an empty field.
    if (posicao < 1 || largura < 1 || posicao > linha.size()) return QString();
    return linha.mid(posicao - 1, largura);
}

QString TArquivo::ExtrairCampo(int indice, int posicao, int largura) const {
    if (indice < 0 || indice >= FLinhas.size()) return QString();
    return Extrair(FLinhas.at(indice), posicao, largura);
}

// CampoTexto("AB", 4) gives "AB  " and CampoTexto("ABCDEF", 4) gives "ABCD".
QString TArquivo::CampoTexto(const QString& texto, int largura) {
    if (largura <= 0) return QString();
    return texto.left(largura).leftJustified(largura, u' ');
}

QString TArquivo::CampoDigitos(const QString& digitos, int largura) {
    if (largura <= 0) return QString();
    // Surrounding blanks are dropped first: " 12 " at width 4 gives "0012", and a blank text gives
    // "0000". A sign or an inner blank makes the loop throw.
    const QString t = digitos.trimmed();
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            throw ENegocio(QStringLiteral("Campo numérico com caracteres que não são dígitos: \"%1\".").arg(t));
    if (t.size() > largura)
        throw ENegocio(QStringLiteral("O número %1 não cabe em %2 posições.").arg(t).arg(largura));
    return t.rightJustified(largura, u'0');
}

QString TArquivo::CampoNumero(qint64 valor, int largura) {
    // Refused here with its own message; otherwise the minus sign from QString::number would reach
    // CampoDigitos and be reported only as a non-digit.
    if (valor < 0)
        throw ENegocio(QStringLiteral("O número %1 é negativo e não pode ser gravado no arquivo.").arg(valor));
    return CampoDigitos(QString::number(valor), largura);
}

QString TArquivo::CampoValor(double valor, int largura, int casas) {
    if (!std::isfinite(valor))
        throw ENegocio(QStringLiteral("Valor inválido para o arquivo."));
    if (casas < 0) casas = 0;
    const double cortado = TUtilitarios::Arredondar(casas, valor);
    // The nudge of 1e-6 away from zero keeps a product just below a whole number from being
    // truncated one unit too low: 0.29 * 100 is 28.999999999999996 in double, the nudge lifts it
    // past 29, and trunc gives 29.
    const double escalado = std::trunc(cortado * std::pow(10.0, casas) + (cortado >= 0 ? 1e-6 : -1e-6));
    // Bounds the scaled amount below the qint64 limit (about 9.22e18) before the cast. A negative
    // result still reaches CampoNumero, which refuses it.
    if (escalado >= 9.2e18 || escalado <= -9.2e18)
        throw ENegocio(QStringLiteral("O valor %1 não cabe em %2 posições.").arg(valor, 0, 'f', casas).arg(largura));
    return CampoNumero(static_cast<qint64>(escalado), largura);
}

// ----------------------------------------------------------------- files

bool TArquivo::ValidarCaminho(bool verificarAberto) const {
    if (FNomeArquivo.trimmed().isEmpty()) return false;
    const QFileInfo info(FNomeArquivo);
    // Only the containing folder has to exist; the file itself may be missing here, and
    // AbrirLeitura reports that case afterwards.
    if (!QFileInfo(info.absolutePath()).isDir()) return false;
    if (verificarAberto && FAberto) return false;
    return true;
}

bool TArquivo::AbrirLeitura() {
    FMotivoLeitura.clear();
    if (!ValidarCaminho(true)) {
        FMotivoLeitura = FAberto ? QString::fromUtf8("O arquivo já está aberto.")
                                 : QString::fromUtf8("Arquivo inexistente: %1").arg(FNomeArquivo);
        return false;
    }
    // Drops any earlier handle and name so that nothing from a previous file carries into the new
    // open.
    if (FArquivo.isOpen()) FArquivo.close();
    FArquivo.setFileName(QString());
    // A limit of zero or below falls back to the 256 MB default.
    const qint64 maximo = FTamanhoMaximoLeitura > 0 ? FTamanhoMaximoLeitura : TAMANHO_MAXIMO_LEITURA;
    if (!AbrirArquivoEntrada(FArquivo, FNomeArquivo, maximo, &FMotivoLeitura)) return false;
    // The mode and the open flag are set before loading, because CarregarLinhas raises when the
    // file is closed or in another mode.
    FModo = MODO_LEITURA;
    FAberto = true;
    FLinhas.clear();
    bool carregou = false;
    try {
        carregou = CarregarLinhas();
    } catch (...) {
        carregou = false;
    }
    if (!carregou) {
        // A content that cannot be read leaves the object closed, not half open.
        if (FMotivoLeitura.isEmpty())
            FMotivoLeitura = QString::fromUtf8("Erro de leitura no arquivo %1.").arg(FNomeArquivo);
        Fechar();
        FLinhas.clear();
        return false;
    }
    return true;
}

bool TArquivo::CarregarLinhas() {
    if (!FAberto) throw ENegocio(QString::fromUtf8(ERRO_ARQUIVO_NAO_ABERTO));
    if (FModo != MODO_LEITURA) throw ENegocio(QString::fromUtf8(ERRO_ARQUIVO_OUTRO_MODO));
    // Seeks back to the start so that a reload always reads the whole file from its beginning.
    if (!FArquivo.isOpen() || !FArquivo.seek(0)) return false;
    // Line by line, each bounded: a file of one huge line is refused at its
    // first block, never held whole.
    const qint64 maximo = FTamanhoMaximoLeitura > 0 ? FTamanhoMaximoLeitura : TAMANHO_MAXIMO_LEITURA;
    const int linhaMaxima = FLinhaMaximaLeitura > 0 ? FLinhaMaximaLeitura : LINHA_MAXIMA_LEITURA;
    TLeitorLinhas leitor(FArquivo, linhaMaxima, maximo);
    QStringList linhas;
    QByteArray bytes;
    for (;;) {
        switch (leitor.Proxima(bytes)) {
        case TLeitorLinhas::Linha: linhas.append(DecodificarBytes(bytes)); continue;
        // FLinhas is replaced only at the end of a complete read; lines gathered before a failure
        // are discarded.
        case TLeitorLinhas::Fim: FLinhas = std::move(linhas); return true;
        case TLeitorLinhas::LinhaLonga:
            FMotivoLeitura = TextoLinhaLonga(FNomeArquivo, leitor.NumeroLinha(), linhaMaxima);
            return false;
        case TLeitorLinhas::Grande:
            FMotivoLeitura = QString::fromUtf8("Arquivo recusado: %1 é grande demais (o limite é %2 MB).")
                                 .arg(FNomeArquivo)
                                 .arg(maximo / (1024 * 1024));
            return false;
        case TLeitorLinhas::ErroLeitura:
            FMotivoLeitura =
                QString::fromUtf8("Erro de leitura no arquivo %1: %2.").arg(FNomeArquivo, FArquivo.errorString());
            return false;
        }
    }
}

// Leaves FLinhas untouched, so loaded lines stay usable after closing; only the destructor and a
// failed AbrirLeitura clear them.
void TArquivo::Fechar() {
    if (!FAberto) return;
    FArquivo.close();
    FAberto = false;
}

bool TArquivo::ApagarArquivo() {
    if (FNomeArquivo.isEmpty()) return false;
    const QFileInfo info(FNomeArquivo);
    if (!info.exists() || info.isDir()) return false;
    // Closes its own handle before the removal.
    if (FAberto) Fechar();
    return QFile::remove(FNomeArquivo);
}

bool TArquivo::SalvarLinhas(const QString& caminho) const {
    const QString destino = caminho.isEmpty() ? FNomeArquivo : caminho;
    if (destino.trimmed().isEmpty()) return false;
    QByteArray bytes;
    qsizetype total = 0;
    // Reserves exactly the bytes to be written: one per character plus the two bytes of CR LF for
    // each line.
    for (const QString& l : FLinhas) total += l.size() + 2;
    bytes.reserve(total);
    for (const QString& l : FLinhas) {
        bytes.append(CodificarTexto(l));
        bytes.append("\r\n", 2);
    }
    // Written aside and renamed: a failed write never leaves a cut file.
    QSaveFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    if (arquivo.write(bytes) != bytes.size()) {
        arquivo.cancelWriting();
        return false;
    }
    return arquivo.commit();
}

// -------------------------------------------------------- inconsistencies

bool TArquivo::LimparInconsistencias() {
    // The recorder receives the file kind before the delete that depends on it.
    FInconsistencia->DefinirArquivo(FNumeroArquivo);
    return FInconsistencia->LimparInconsistencias(FNumeroArquivo, FSqlInconsistencia);
}

bool TArquivo::GravarInconsistencia(const QString& conteudo, const QString& codigoRegistro,
                                    const QString& nomeEmpregado, const QString& dataAdmissao,
                                    const QString& categoria, const QString& pis, const QString& razaoSocial,
                                    const QString& inscricaoEmpresa, const QString& tipoInscricaoEmpresa,
                                    const QString& nomeResponsavel, const QString& inscricaoResponsavel,
                                    const QString& tipoInscricaoResponsavel, int numeroMensagem,
                                    int numeroLinha) {
    TInconsistencia& r = *FInconsistencia;
    // Clears the previous row's fields so that an argument left empty never inherits an old value.
    r.LimparCampos();
    r.DefinirArquivo(FNumeroArquivo);
    r.DefinirConteudoCampo(conteudo);
    r.DefinirRegistro(codigoRegistro);
    r.DefinirNomeEmpregado(nomeEmpregado);
    r.DefinirAdmissao(dataAdmissao);
    r.DefinirCategoria(categoria);
    r.DefinirPis(pis);
    r.DefinirNomeEmpresa(razaoSocial);
    r.DefinirNumeroEmpresa(inscricaoEmpresa);
    r.DefinirTipoEmpresa(tipoInscricaoEmpresa);
    r.DefinirNomeResponsavel(nomeResponsavel);
    r.DefinirInscricaoResponsavel(inscricaoResponsavel);
    r.DefinirTipoResponsavel(tipoInscricaoResponsavel);
    r.DefinirMensagem(numeroMensagem);
    r.DefinirLinha(numeroLinha);
    // The processed-guides and rejected-resend loads name the whole file as line 0.
    r.DefinirLinhaZeroGravada(FNumeroArquivo == INCONSISTENCIA_GUIAS_PROCESSADAS);

    const int resultado = r.GravarInconsistencia(FSqlInconsistencia);
    // The code is set before the outcome is checked: message 385 leaves "0385", even when the
    // database refuses the row.
    DefinirCodigoMensagem(QStringLiteral("%1").arg(numeroMensagem, 4, 10, QLatin1Char('0')));
    if (resultado == INCONSISTENCIA_MENSAGEM_INEXISTENTE) {
        DefinirCodigoMensagem(QStringLiteral("0396"));
        // Empty text: the caller reports the code "0396" just left in place, not a message of the
        // exception.
        throw ENegocio(QString());
    }
    // Any other outcome than a written row gives false without raising.
    return resultado == INCONSISTENCIA_GRAVADA;
}

// Base behaviour for subclasses that do not read files.
bool TArquivo::Importar() { return false; }

// Base behaviour for subclasses that have no job of their own.
bool TArquivo::Executar() { return false; }
