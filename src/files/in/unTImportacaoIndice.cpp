/*
 * Imports the monthly index archive. Importar checks the input file, extracts the eight entries
 * into the working folder with Extrair, and checks each data file against its control file. Then,
 * in one transaction, it empties the four tables, runs each data file's lines through
 * CarregarArquivo, ends the movement and recomputes the balance complements. A local guard deletes
 * the extracted names on every way out of Importar. Any failure rolls the open transaction back
 * and returns a message code, with the text in FDetalhe. The demonstration part writes the same
 * eight files from an edition that is always rolled back, and CompactarArquivosIndice packs them.
 */
#include "files/in/unTImportacaoIndice.h"

#include "calc/unDatasProcesso.h"
#include "calc/unTEdicaoDemonstracao.h"
#include "calc/unTMovimento.h"
#include "registry/unTComplementoSaldo.h"
#include "store/unTAmbiente.h"
#include "store/unTArquivoCompactado.h"
#include "store/unTArquivoEntrada.h"
#include "store/unTDBUtils.h"
#include "store/unTLinhaInsercao.h"
#include "store/unTSinais.h"
#include "store/unTUtilitarios.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <zip.h>

#include <stdexcept>

namespace {

// A failure of the import with its detail for the user.
struct EArquivoIndice : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Backslashes count as folder separators, so "sub\DIAUTIL" and "a/b/DIAUTIL" both give "DIAUTIL".
// An entry stored under a folder is matched by its bare name.
QString NomeSemPasta(const QString& nome) {
    QString n = nome;
    n.replace('\\', '/');
    return n.mid(n.lastIndexOf('/') + 1);
}

// Write permission is added first, so an extracted file that came out read-only can still be
// removed. A name that was never extracted is skipped.
void ApagarExtraido(const QString& caminho) {
    QFile f(caminho);
    if (!f.exists()) return;
    f.setPermissions(f.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    f.remove();
}

} // namespace

// The order is the loading order used by Importar. Each name plus its control file gives the eight
// entries Extrair expects.
const QStringList& TImportacaoIndice::ArquivosDados() {
    static const QStringList a{"DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"};
    return a;
}

// The name is compared in upper case, so "prorata" also maps to SVADBT18. An unknown name gives an
// empty table name.
QString TImportacaoIndice::TabelaDoArquivo(const QString& arquivoDados) {
    const QString n = arquivoDados.toUpper();
    if (n == "DIAUTIL") return QStringLiteral("SVADBT15_DIA_UTIL");
    if (n == "GUIARESCISORIA") return QStringLiteral("SVADBT16_INDICE_GUIA_RESCISORIA");
    if (n == "SIMPLIFICADO") return QStringLiteral("SVADBT17_INDICE_SIMPLIFICADO");
    if (n == "PRORATA") return QStringLiteral("SVADBT18_INDICE_PRORATA");
    return QString();
}

QString TImportacaoIndice::ArquivoControle(const QString& arquivoDados) { return arquivoDados + ".001"; }

// ARQUIVO_INDICES must match exactly, case included, while the other name is accepted in any case.
bool TImportacaoIndice::NomeArquivoAceito(const QString& caminho) {
    const QString nome = QFileInfo(caminho).fileName();
    return nome == QLatin1String(ARQUIVO_INDICES) || nome.toUpper() == QLatin1String("IND_TOLV.ZIP");
}

QString TImportacaoIndice::PastaTrabalho() {
    // Takes the first configured "Caminho" and falls back to the application folder when none is
    // set: a base "C:/Amb" gives "C:/Amb/TEMP".
    const QString base = TUtilitarios::PastasPadrao(QStringLiteral("Ambiente\\"), {QStringLiteral("Caminho")}).value(0);
    return QDir(base.isEmpty() ? PastaAplicacao() : base).filePath(QStringLiteral("TEMP"));
}

// Extracts the eight entries, each under its name in upper case, with the
// modification time the archive records for it (the control numbers are made
// from that time). Checks first that the archive holds exactly the eight
// expected entries: nothing is written otherwise.
bool TImportacaoIndice::Extrair(const QString& arquivo, const QString& pasta) {
    int codigo = 0;
    // ZIP_CHECKCONS makes libzip check the archive's internal consistency when opening, so a
    // damaged archive fails here.
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!z) {
        FDetalhe = QString::fromUtf8("O arquivo não é um arquivo zip válido ou está danificado.");
        return false;
    }
    QSet<QString> esperados;
    for (const QString& d : ArquivosDados()) esperados << d << ArquivoControle(d);
    const zip_int64_t total = zip_get_num_entries(z, 0);
    QSet<QString> vistos;
    QList<QPair<zip_uint64_t, QString>> entradas;
    for (zip_int64_t i = 0; i < total; ++i) {
        const char* bruto = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString nome = NomeSemPasta(bruto ? QString::fromUtf8(bruto) : QString()).toUpper();
        // Every entry is checked before any byte is written. A name outside the expected set, or a
        // second entry reducing to the same bare name (such as "DIAUTIL" and "x/diautil"), refuses
        // the whole archive.
        if (!esperados.contains(nome) || vistos.contains(nome)) {
            FDetalhe = QString::fromUtf8("Entrada inesperada no arquivo: ") + (bruto ? QString::fromUtf8(bruto) : QString());
            zip_discard(z);
            return false;
        }
        vistos << nome;
        entradas << qMakePair(static_cast<zip_uint64_t>(i), nome);
    }
    // Once strangers and duplicates are refused, vistos holds one name per entry. So this only
    // catches a short archive: the four data files alone report "contém 4".
    if (total != 8 || vistos.size() != 8) {
        FDetalhe = QStringLiteral("O arquivo deve conter exatamente oito arquivos (contém %1).").arg(total);
        zip_discard(z);
        return false;
    }
    // The same counter is handed to the copy of each entry in turn, so it runs across the whole
    // archive.
    qint64 descompactado = 0;
    for (const auto& [indice, nome] : entradas) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_file_t* e = zip_fopen_index(z, indice, 0);
        // An entry without a recorded modification time is refused, because the extracted file's
        // time must come from the archive for the control check.
        if (!e || zip_stat_index(z, indice, 0, &st) < 0 || !(st.valid & ZIP_STAT_MTIME)) {
            if (e) zip_fclose(e);
            FDetalhe = QString::fromUtf8("Não foi possível ler do arquivo: ") + nome;
            zip_discard(z);
            return false;
        }
        QFile saida(QDir(pasta).filePath(nome));
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(e);
            zip_discard(z);
            FDetalhe = QString::fromUtf8("Não foi possível gravar na pasta de trabalho: ") + nome;
            return false;
        }
        // Within the bounds of an archive, checked as the bytes come.
        QString motivo;
        const ECopiaEntrada copia = CopiarEntradaLimitada(e, nome, saida, descompactado, &motivo);
        zip_fclose(e);
        bool ok = copia == COPIA_CONCLUIDA;
        // The extracted file takes the archive's time, not the extraction time, so
        // ConferirDataArquivo compares the time the archive was made with.
        if (ok) ok = saida.setFileTime(QDateTime::fromSecsSinceEpoch(st.mtime), QFileDevice::FileModificationTime);
        saida.close();
        if (!ok) {
            zip_discard(z);
            // Only a copy stopped by the limits keeps its own reason. A read error or a failed
            // time setting is reported as a damaged archive.
            FDetalhe = copia == COPIA_FORA_DOS_LIMITES
                           ? motivo
                           : QString::fromUtf8("O arquivo de índices está danificado: ") + nome;
            return false;
        }
    }
    zip_discard(z);
    return true;
}

// Runs the lines of one data file. Every line must be one INSERT into the
// file's own table with literal values; any other line stops the import.
void TImportacaoIndice::CarregarArquivo(const QString& pasta, const QString& arquivoDados) {
    // The only table an INSERT in this file may target.
    const QString tabela = TabelaDoArquivo(arquivoDados);
    QFile f(QDir(pasta).filePath(arquivoDados));
    // EArquivoIndice is caught by Importar, which rolls the transaction back.
    if (!f.open(QIODevice::ReadOnly)) throw EArquivoIndice(("não foi possível ler " + arquivoDados).toStdString());
    // Called once per file, after it opened and before any line runs.
    if (FAoArquivo) FAoArquivo(arquivoDados);
    TDBUtils* bd = DBUtils();
    int n = 0;
    // One bounded line at a time: never more of the file in memory.
    TLeitorLinhas leitor(f, LimitesArquivo().linhaMaxima);
    QByteArray bytes;
    for (;;) {
        const TLeitorLinhas::EEstado estado = leitor.Proxima(bytes);
        // Any state other than Fim or Linha (a line over the limit, or unreadable) stops the
        // import with the reader's own line number.
        if (estado == TLeitorLinhas::Fim) break;
        if (estado != TLeitorLinhas::Linha)
            throw EArquivoIndice(QStringLiteral("%1, linha %2: linha longa demais ou ilegível")
                                     .arg(arquivoDados)
                                     .arg(leitor.NumeroLinha())
                                     .toStdString());
        QString linha = QString::fromUtf8(bytes);
        // n also counts blank lines, so the number in messages is the line's position in the file.
        ++n;
        linha = linha.trimmed();
        // A statement may end in its terminator.
        if (linha.endsWith(';')) linha.chop(1);
        if (linha.isEmpty()) continue;
        // Checked once per non-empty line, before the statement runs.
        PararSeSinal();
        QString motivo;
        // The line is checked before it reaches the database, and motivo says why it was refused.
        if (!LinhaInsercao::Analisar(linha, tabela, nullptr, &motivo))
            throw EArquivoIndice(QStringLiteral("%1, linha %2: %3").arg(arquivoDados).arg(n).arg(motivo).toStdString());
        try {
            bd->ExecutarSQL(linha);
        } catch (const EBancoDados& e) {
            throw EArquivoIndice(
                QStringLiteral("%1, linha %2: %3").arg(arquivoDados).arg(n).arg(e.Mensagem()).toStdString());
        }
    }
}

QString TImportacaoIndice::Importar(const QString& arquivo) {
    FDetalhe.clear();
    const QString pasta = PastaTrabalho();
    // "0227" is returned when the folder cannot be created or the path exists and is not a folder.
    if (!QDir().mkpath(pasta) || !QFileInfo(pasta).isDir()) return QStringLiteral("0227");

    QStringList extraidos;
    for (const QString& d : ArquivosDados()) extraidos << d << ArquivoControle(d);
    // The destructor runs on every return and exception after this point. It deletes all eight
    // names, including leftovers of an earlier run, and ApagarExtraido skips names that are
    // absent.
    struct TLimpeza {
        QString pasta;
        QStringList nomes;
        ~TLimpeza() {
            for (const QString& n : nomes) ApagarExtraido(QDir(pasta).filePath(n));
        }
    } limpeza{pasta, extraidos};

    // Only a regular file is opened (a FIFO would block the open for ever).
    if (const QString motivo = ConferirArquivoEntrada(arquivo); !motivo.isEmpty()) {
        FDetalhe = motivo;
        return QStringLiteral("0192");
    }
    // FDetalhe was already set by Extrair.
    if (!Extrair(arquivo, pasta)) return QStringLiteral("0192");
    for (const QString& d : ArquivosDados())
        if (!TUtilitarios::ConferirDataArquivo(QDir(pasta).filePath(d), QDir(pasta).filePath(ArquivoControle(d)))) {
            FDetalhe = QString::fromUtf8("O arquivo ") + d + QString::fromUtf8(" não confere com o seu controle.");
            return QStringLiteral("0192");
        }

    TDBUtils* bd = DBUtils();
    // Only a transaction opened here is committed here; inside a caller's transaction the commit
    // is left to the caller. On failure the handlers roll back whatever transaction is open.
    const bool propria = !bd->EmTransacao();
    if (propria) bd->IniciarTransacao();
    try {
        // The deletes run in the same transaction as the loads, so the four tables are replaced as
        // a whole or, after a rollback, not at all.
        bd->ExecutarSQL("DELETE FROM SVADBT15_DIA_UTIL");
        bd->ExecutarSQL("DELETE FROM SVADBT16_INDICE_GUIA_RESCISORIA");
        bd->ExecutarSQL("DELETE FROM SVADBT17_INDICE_SIMPLIFICADO");
        bd->ExecutarSQL("DELETE FROM SVADBT18_INDICE_PRORATA");
        for (const QString& d : ArquivosDados()) CarregarArquivo(pasta, d);
        // A PRORATA file made only of blank lines passes CarregarArquivo, and this count refuses
        // it.
        auto ds = bd->AbrirConsulta("SELECT COUNT(*) FROM SVADBT18_INDICE_PRORATA");
        ds->First();
        if (ds->Fields(0).AsInteger() == 0) throw EArquivoIndice("o arquivo PRORATA não traz nenhum índice");

        TMovimento::EncerrarMovimento();
        CarregarDataEdital();
        TComplementoSaldo complemento;
        complemento.RecalcularTodos(-1, -1, -1);
        if (!TComplementoSaldo::AtualizarTotais(-1, -1, -1, -1, DataVazia))
            throw EArquivoIndice("não foi possível atualizar os totais dos complementos");
        // FAoConcluir runs before the commit, so an exception it throws undoes the whole import.
        if (FAoConcluir) FAoConcluir();
        if (propria) bd->Commit();
    } catch (const ECancelado&) {
        // SIGINT or SIGTERM: the import is undone like a refused archive.
        FDetalhe = QString::fromUtf8("Importação interrompida; nada foi alterado.");
        // The rollback is in its own try, so a failure there cannot replace the cancellation
        // message.
        try {
            if (bd->EmTransacao()) bd->Rollback();
        } catch (const std::exception&) {
        }
        try {
            // The edital and payment dates are reloaded from the database after the rollback, so
            // memory matches the tables again.
            CarregarDataEdital();
            CarregarDataPagamento();
        } catch (const std::exception&) {
        }
        return QStringLiteral("0192");
    } catch (const std::exception& e) {
        // For EArquivoIndice this is "file, linha n: reason" as built in CarregarArquivo.
        FDetalhe = QString::fromUtf8(e.what());
        try {
            if (bd->EmTransacao()) bd->Rollback();
        } catch (const std::exception&) {
        }
        // The movement and the edition are the ones the database still holds.
        try {
            CarregarDataEdital();
            CarregarDataPagamento();
        } catch (const std::exception&) {
        }
        return QStringLiteral("0192");
    }
    return QString();
}

// ============================================================ demonstration

bool CompactarArquivosIndice(const QString& pasta, const QStringList& nomes, const QString& arquivo, QString* erro) {
    // Stores the reason only when erro was given, and always yields false.
    auto falha = [erro](const QString& t) {
        if (erro) *erro = t;
        return false;
    };
    // The archive is built under a temporary name and takes arquivo's place only after zip_close
    // succeeds, so a failed build leaves no partial archive under that name.
    const QString temporario = arquivo + ".gerando";
    QFile::remove(temporario);
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(temporario).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!z) return falha(QString::fromUtf8("Não foi possível criar o arquivo ") + arquivo);
    for (const QString& nome : nomes) {
        const QString caminho = QDir(pasta).filePath(nome);
        const QByteArray local = QFile::encodeName(caminho);
        // libzip reads the file's bytes at zip_close, so a read error shows up there, not here.
        zip_source_t* fonte = zip_source_file(z, local.constData(), 0, -1);
        const zip_int64_t idx = fonte ? zip_file_add(z, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            // When zip_file_add fails the source is still ours to free.
            if (fonte) zip_source_free(fonte);
            zip_discard(z);
            QFile::remove(temporario);
            return falha(QString::fromUtf8("Não foi possível incluir ") + nome);
        }
        // The entry keeps the file's own time, which Extrair requires and sets back on extraction.
        const time_t quando = static_cast<time_t>(QFileInfo(caminho).lastModified().toSecsSinceEpoch());
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), quando, 0);
    }
    // After a failed zip_close the archive handle is still open, so it is discarded before the
    // temporary is removed.
    if (zip_close(z) < 0) {
        const QString t = QString::fromUtf8(zip_error_strerror(zip_get_error(z)));
        zip_discard(z);
        QFile::remove(temporario);
        return falha(t);
    }
    QFile::remove(arquivo);
    if (!QFile::rename(temporario, arquivo)) {
        QFile::remove(temporario);
        return falha(QString::fromUtf8("Não foi possível gravar ") + arquivo);
    }
    return true;
}

QString GerarArquivoIndicesDemonstracao(const QDate& mes, const QString& destino, QString* erro) {
    auto falha = [erro](const QString& t) {
        if (erro) *erro = t;
        return QString();
    };
    if (!mes.isValid()) return falha(QString::fromUtf8("Mês da edição inválido (use AAAA-MM)."));
    QString arquivo = QFileInfo(destino).absoluteFilePath();
    // A folder destination receives ARQUIVO_INDICES inside it.
    if (QFileInfo(arquivo).isDir()) arquivo = QDir(arquivo).filePath(ARQUIVO_INDICES);
    if (!QFileInfo(QFileInfo(arquivo).absolutePath()).isDir())
        return falha(QString::fromUtf8("Pasta inexistente: ") + QFileInfo(arquivo).absolutePath());
    // The folder and its contents are removed when tmp goes out of scope, after packing.
    QTemporaryDir tmp;
    if (!tmp.isValid()) return falha(QString::fromUtf8("Não foi possível criar uma pasta temporária."));

    TDBUtils* bd = DBUtils();
    // Refused while a transaction is open, because the rollback below would also undo the caller's
    // work.
    if (bd->EmTransacao()) return falha(QString::fromUtf8("Há uma transação aberta na base."));
    // The files' time is a whole minute: the control number is made from it and
    // the archive keeps times in steps of two seconds.
    const QDateTime agora = QDateTime::currentDateTime();
    // Seconds are dropped: 10:42:37 becomes 10:42:00, an even second that the archive's two-second
    // steps keep exactly.
    const QDateTime quando(agora.date(), QTime(agora.time().hour(), agora.time().minute()));
    QStringList nomes;
    bd->IniciarTransacao();
    try {
        // Each table's lines are taken while the demonstration edition exists only inside this
        // transaction.
        GerarEdicaoDemonstracao(*bd, mes);
        for (const QString& d : TImportacaoIndice::ArquivosDados()) {
            const QStringList linhas = LinhaInsercao::Linhas(TImportacaoIndice::TabelaDoArquivo(d));
            QFile f(tmp.filePath(d));
            bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            // Lines end in CRLF, and the loop stops at the first failed write.
            for (int i = 0; ok && i < linhas.size(); ++i) ok = f.write((linhas.at(i) + "\r\n").toUtf8()) >= 0;
            // Flushing before setting the time keeps close from writing buffered bytes after the
            // time was set.
            if (ok) ok = f.flush() && f.setFileTime(quando, QFileDevice::FileModificationTime);
            f.close();
            QFile c(tmp.filePath(TImportacaoIndice::ArquivoControle(d)));
            if (ok) ok = c.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         c.write(QByteArray::number(TUtilitarios::NumeroControleDataArquivo(quando)) + "\r\n") > 0;
            c.close();
            if (!ok) throw std::runtime_error(("não foi possível gravar " + d).toStdString());
            nomes << d << TImportacaoIndice::ArquivoControle(d);
        }
        // Rolled back on success too: the files are written and the database stays unchanged.
        bd->Rollback();
    } catch (const std::exception& e) {
        try {
            if (bd->EmTransacao()) bd->Rollback();
        } catch (const std::exception&) {
        }
        return falha(QString::fromUtf8(e.what()));
    }
    // CompactarArquivosIndice fills erro itself.
    if (!CompactarArquivosIndice(tmp.path(), nomes, arquivo, erro)) return QString();
    return arquivo;
}
