/*
 * Backs up and restores the database as a version file plus one text file of insert lines per
 * listed table, packed into an encrypted zip. A backup writes these files into a work folder with
 * GerarBackup, packs them with Compactar, and clears the folder. A restore goes through
 * TRestauracao in a fixed order. PrepararRestauracao checks the server rules, unpacks with
 * Descompactar, and compares versions, leaving the files in the work folder. ConcluirRestauracao
 * then passes the version outcome and the revalidate answer to its TBackup and runs
 * RestaurarBackup, which replaces all listed tables in one transaction. Progress reaches callers
 * through the FAoTabela hook and the aviso callback.
 */
#include "maintenance/unTBackup.h"

#include "calc/unDatasProcesso.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTVinculo.h"
#include "store/unTAmbiente.h"
#include "store/unTArquivoEntrada.h"
#include "store/unTDBUtils.h"
#include "store/unTLinhaInsercao.h"
#include "store/unTSinais.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <QHash>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <zip.h>

namespace {

// Each table's file is the table name plus ".txt", inside the given folder.
QString CaminhoArquivoTabela(const QString& pasta, const QString& tabela) {
    return QDir(pasta).filePath(tabela + ".txt");
}

// The generators that number restored rows are brought up to the highest
// restored number, so the next row numbered never repeats one (generators are
// not part of the archive).
void AjustarGeradores() {
    // Each entry pairs a generator with the table and the numbering column it feeds.
    static const struct {
        const char* gerador;
        const char* tabela;
        const char* coluna;
    } pares[] = {{"GEN_SVADBG18_ARQUIVO_ID", "SVADBG18_INCONSISTENCIA_ARQUIVO", "NU_INCONSISTENCIA"}};
    TDBUtils* bd = DBUtils();
    for (const auto& p : pares) {
        // Gives the highest restored number (0 for an empty table) minus the generator's current
        // value. With a maximum of 120 and the generator at 100, the result is 20.
        auto ds = bd->AbrirConsulta(QStringLiteral("SELECT COALESCE(MAX(%1), 0) - GEN_ID(%2, 0) FROM %3")
                                        .arg(p.coluna, p.gerador, p.tabela));
        ds->First();
        const qint64 falta = ds->Fields(0).AsInt64();
        // GEN_ID with an increment of 20 moves the generator to 120. A zero or negative difference
        // leaves the generator alone, so it never moves back.
        if (falta > 0)
            bd->AbrirConsulta(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(p.gerador).arg(falta));
    }
}

// A zip error as text.
QString ErroZip(zip_t* z) {
    zip_error_t* e = zip_get_error(z);
    return QString::fromUtf8(zip_error_strerror(e));
}

} // namespace

// ===================================================================== TBackup

const QStringList& TBackup::Tabelas() {
    // RestaurarTabela fills the tables in this order and RestaurarBackup empties them in reverse,
    // so each table is emptied before every table listed ahead of it.
    static const QStringList t = {
        "SVADBG02_EMPRESA",
        "SVADBG01_ABERTURA_RECOLHIMENTO",
        "SVADBG03_EMPREGADO",
        "SVADBG04_VINCULO_EMPREGATICIO",
        "SVADBG06_INFORMACAO_RESCISAO",
        "SVADBG05_ALTERACAO_CADASTRAL",
        "SVADBG07_COMPLEMENTO_SALDO",
        "SVADBG10_CONTA_EMPREGADO_VADR",
        "SVADBG13_ARQUIVO",
        "SVADBG08_GUIA_TOTALIZADORA",
        "SVADBG09_GUIA_INDIVIDUAL",
        "SVADBG15_ENVIO_EMPRESA",
        "SVADBG16_ENVIO_EMPREGADO",
        "SVADBG14_OCORRENCIA_GUIA",
        "SVADBG18_INCONSISTENCIA_ARQUIVO",
        "SVADBT15_DIA_UTIL",
        "SVADBT16_INDICE_GUIA_RESCISORIA",
        "SVADBT17_INDICE_SIMPLIFICADO",
        "SVADBT18_INDICE_PRORATA",
        "SVADBG22_EMPREGADO_CNSGTRA",
        "SVADBG30_REPOSICAO_VAGA",
        "SVADBG19_RESPONSAVEL_HMLGO",
        "SVADBG20_EMPRESA_HMLGO",
        "SVADBG21_EMPREGADO_HMLGO",
    };
    return t;
}

QString TBackup::NomeArquivoProposto(TDateTime momento) {
    return "TOLV_db_" + TUtilitarios::DataNoFormato("yyyymmddhhnn", false, momento) + ".zip";
}

QStringList TBackup::ColunasTabela(const QString& tabela) { return LinhaInsercao::Colunas(tabela); }

QString TBackup::Literal(const QVariant& v) { return LinhaInsercao::Literal(v); }

QStringList TBackup::LinhasInsercao(const QString& tabela, const QString& condicao) {
    return LinhaInsercao::Linhas(tabela, condicao);
}

bool TBackup::AnalisarInsercao(const QString& linha, const QString& tabela, QStringList* colunas, QString* erro) {
    return LinhaInsercao::Analisar(linha, tabela, colunas, erro);
}

// Writes the version file, then each table's lines, into the folder. Any failure sets FErro and
// returns false, leaving the files written so far for the caller to clear.
bool TBackup::GerarBackup(const QString& pasta) {
    FErro.clear();
    if (!QDir(pasta).exists()) {
        FErro = QString::fromUtf8("Diretório não exite.");
        return false;
    }
    {
        // The version line is the running system version followed by CRLF; ConferirVersao reads it
        // back later.
        QFile f(QDir(pasta).filePath(ARQUIVO_VERSAO));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write((Utilitarios()->VersaoSistema(true) + "\r\n").toUtf8()) < 0 || !f.flush()) {
            FErro = QString::fromUtf8("Erro ao criar arquivo de versão");
            return false;
        }
    }
    for (const QString& tabela : Tabelas()) {
        PararSeSinal();
        if (FAoTabela) FAoTabela(tabela, 0);
        const QStringList linhas = LinhasInsercao(tabela);
        QFile f(CaminhoArquivoTabela(pasta, tabela));
        bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Each line ends in CRLF, and writing stops at the first failed line.
        for (int i = 0; ok && i < linhas.size(); ++i) ok = f.write((linhas.at(i) + "\r\n").toUtf8()) >= 0;
        if (ok) ok = f.flush();
        f.close();
        // The error state is read after close, so a failure that shows up only on closing also
        // fails the backup.
        if (!ok || f.error() != QFileDevice::NoError) {
            // A table that cannot be saved fails the backup: an archive without
            // it would silently lose that table at the next restore.
            FErro = QString::fromUtf8("Não foi possível gravar o arquivo da tabela ") + tabela + ".";
            return false;
        }
    }
    return true;
}

// Returns true only when the first six characters of the first line equal VERSAO_BACKUP_ATUAL and
// the whole trimmed line equals the running version. An unreadable file returns false and leaves
// FVersaoBackup empty.
bool TBackup::ConferirVersao(const QString& pasta) {
    FVersaoBackup.clear();
    QFile f(QDir(pasta).filePath(ARQUIVO_VERSAO));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString primeira = QString::fromUtf8(f.readLine()).remove('\r').remove('\n');
    FVersaoBackup = primeira.left(6);
    return FVersaoBackup == QLatin1String(VERSAO_BACKUP_ATUAL) &&
           primeira.trimmed() == Utilitarios()->VersaoSistema(true).trimmed();
}

// Removes only the version file and the listed tables' files, so any other files in the folder
// stay.
void TBackup::LimparPasta(const QString& pasta) {
    QDir d(pasta);
    if (!d.exists()) return;
    QFile::remove(d.filePath(ARQUIVO_VERSAO));
    for (const QString& t : Tabelas()) QFile::remove(CaminhoArquivoTabela(pasta, t));
}

bool TBackup::RestaurarTabela(const QString& pasta, const QString& tabela, bool compararEstrutura) {
    QFile f(CaminhoArquivoTabela(pasta, tabela));
    // A table without a file is left as it is, which means empty after the earlier deletes, and
    // counts as done.
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("não foi possível ler o arquivo da tabela " + tabela).toStdString());
    if (FAoTabela) FAoTabela(tabela, 0);
    TDBUtils* bd = DBUtils();
    int n = 0;
    bool primeira = true;
    // One bounded line at a time: never more of the file in memory.
    TLeitorLinhas leitor(f, LimitesArquivo().linhaMaxima);
    QByteArray bytes;
    for (;;) {
        // Any state other than a line or the end, such as a line longer than the bound, stops the
        // restore with the table name and line number.
        const TLeitorLinhas::EEstado estado = leitor.Proxima(bytes);
        if (estado == TLeitorLinhas::Fim) break;
        if (estado != TLeitorLinhas::Linha)
            throw std::runtime_error(QStringLiteral("%1.txt, linha %2: linha longa demais ou ilegível")
                                         .arg(tabela)
                                         .arg(leitor.NumeroLinha())
                                         .toStdString());
        const QString linha = QString::fromUtf8(bytes);
        // n counts every line, blank ones included, so the number in an error matches the line in
        // the file.
        ++n;
        if (linha.trimmed().isEmpty()) continue;
        PararSeSinal();
        QStringList colunas;
        QString motivo;
        if (!AnalisarInsercao(linha, tabela, &colunas, &motivo))
            throw std::runtime_error(
                QStringLiteral("%1.txt, linha %2: %3").arg(tabela).arg(n).arg(motivo).toStdString());
        // Only the first non-blank line is compared. Each column the current table has must appear
        // among that line's columns, ignoring case. If one is missing, FEstruturaAlterada is set
        // and the method returns false, which stops the caller's loop before the line runs.
        if (primeira && compararEstrutura) {
            for (const QString& c : ColunasTabela(tabela))
                if (!colunas.contains(c, Qt::CaseInsensitive)) {
                    FEstruturaAlterada = true;
                    return false;
                }
        }
        primeira = false;
        // Each line is itself an insert statement, run inside the transaction that RestaurarBackup
        // holds.
        bd->ExecutarSQL(linha);
        // Progress is reported every 1000 lines: at 1000, 2000 and so on.
        if (FAoTabela && n % 1000 == 0) FAoTabela(tabela, n);
    }
    return true;
}

// Replaces the content of the listed tables with the folder's files in one transaction. Returns
// true after the commit. On any failure or cancel, it rolls back, sets FErro and returns false.
bool TBackup::RestaurarBackup(const QString& pasta) {
    FErro.clear();
    FEstruturaAlterada = false;
    FFaltouArquivo = false;
    FTemInconsistencias = false;
    TDBUtils* bd = DBUtils();
    // A transaction that is already open is joined, so the final commit or rollback ends that
    // transaction.
    if (!bd->EmTransacao()) bd->IniciarTransacao();
    try {
        if (!QDir(pasta).exists()) throw std::runtime_error("Diretório não exite.");
        // The backup's version from ConferirVersao, without its points, read as a number. Text
        // that does not parse gives 0, which counts as older than 3315.
        const int versao = TUtilitarios::SemPontos(FVersaoBackup).trimmed().toInt();
        // A backup holds its version and every table: an archive without one of
        // them would leave that table empty without a word.
        if (!QFileInfo::exists(QDir(pasta).filePath(ARQUIVO_VERSAO))) {
            FFaltouArquivo = true;
            throw std::runtime_error("O backup está incompleto: falta o arquivo VERSAO.txt.");
        }
        for (const QString& t : Tabelas()) {
            if (QFileInfo::exists(CaminhoArquivoTabela(pasta, t))) continue;
            // Set even for the one table an older backup may lack. It also turns off the structure
            // comparison for every table below.
            FFaltouArquivo = true;
            // Older versions had no such table: it is not restored from them.
            if (t != QLatin1String("SVADBG22_EMPREGADO_CNSGTRA") || versao >= 3315) {
                throw std::runtime_error(("O backup está incompleto: falta o arquivo " + t + ".txt.").toStdString());
            }
        }
        // Nothing is deleted until every file check above has passed.
        for (int i = Tabelas().size() - 1; i >= 0; --i) bd->ExecutarSQL("DELETE FROM " + Tabelas().at(i));
        for (const QString& t : Tabelas()) {
            // For an older backup, this table's file is not read even when it is present.
            if (t == QLatin1String("SVADBG22_EMPREGADO_CNSGTRA") && versao < 3315) continue;
            if (!RestaurarTabela(pasta, t, !FFaltouArquivo)) break;
        }
        // After the loop breaks on a changed structure, this throws, and the whole restore rolls
        // back, deletes included.
        if (FEstruturaAlterada) throw std::runtime_error(ERRO_ESTRUTURA_ALTERADA);
        if (FOutraVersao) {
            // With revalidar, the closing inconsistencies are cleared and every bond is validated
            // again, which records FTemInconsistencias. Without it, validated bonds in movement
            // state 1 are set to 0.
            if (FRevalidar) {
                TInconsistencia inc;
                if (!inc.LimparInconsistencias(INCONSISTENCIA_FECHAMENTO))
                    throw std::runtime_error("não foi possível limpar as inconsistências do fechamento");
                TVinculo v;
                if (v.ListarTodos()) v.ValidarVinculos(true, &FTemInconsistencias);
            } else {
                bd->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 "
                                "WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 1");
            }
        }
        // The consistency check, the generator adjustment and the post-import adjustments all run
        // before the single commit, so a failure in any of them still undoes everything.
        ConferirConsistencia();
        AjustarGeradores();
        Utilitarios()->AjustarAposImportacao();
        bd->Commit();
    } catch (const std::exception& e) {
        FErro = QString::fromUtf8(e.what());
        try {
            bd->Rollback();
        } catch (const std::exception&) {
        }
        return false;
    } catch (const ECancelado&) {
        // SIGINT or SIGTERM: the restore is undone, the database stays as it was.
        FErro = QString::fromUtf8("Restauração interrompida; nada foi alterado.");
        // Cancellation gets its own message and rolls back only when a transaction is still open.
        try {
            if (bd->EmTransacao()) bd->Rollback();
        } catch (const std::exception&) {
        }
        return false;
    }
    return true;
}

// The restored rows hang together: a restore that would leave bonds without
// their worker or company, or guides without their file, is refused.
void TBackup::ConferirConsistencia() {
    // Each rule counts the rows that lack their parent row; a count above zero adds "n text" to
    // the list.
    static const struct {
        const char* sql;
        const char* texto;
    } regras[] = {
        {"SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO V WHERE NOT EXISTS (SELECT 1 FROM "
         "SVADBG03_EMPREGADO E WHERE E.NU_PIS = V.NU_PIS)",
         "vínculo(s) sem o seu trabalhador"},
        {"SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO V WHERE NOT EXISTS (SELECT 1 FROM "
         "SVADBG02_EMPRESA E WHERE E.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = V.NU_INSCRICAO)",
         "vínculo(s) sem a sua empresa"},
        {"SELECT COUNT(*) FROM SVADBG09_GUIA_INDIVIDUAL I WHERE NOT EXISTS (SELECT 1 FROM "
         "SVADBG08_GUIA_TOTALIZADORA G WHERE G.CO_BARRAS = I.CO_BARRAS)",
         "guia(s) de trabalhador sem a guia da empresa"},
        {"SELECT COUNT(*) FROM SVADBG08_GUIA_TOTALIZADORA G WHERE G.NU_IDENTIFICADOR_ARQUIVO IS NOT NULL AND "
         "NOT EXISTS (SELECT 1 FROM SVADBG13_ARQUIVO A WHERE A.NU_IDENTIFICADOR_ARQUIVO = G.NU_IDENTIFICADOR_ARQUIVO)",
         "guia(s) de empresa sem o seu arquivo no registro de arquivos enviados"},
    };
    QStringList faltas;
    for (const auto& r : regras) {
        auto ds = DBUtils()->AbrirConsulta(QString::fromLatin1(r.sql));
        ds->First();
        const qint64 n = ds->Fields(0).AsInt64();
        if (n > 0) faltas << QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(r.texto));
    }
    // Three bonds without their worker give "3 vínculo(s) sem o seu trabalhador" in the joined
    // message. The throw makes RestaurarBackup roll back.
    if (!faltas.isEmpty())
        throw std::runtime_error(("O backup está inconsistente: " + faltas.join("; ") + ". Nada foi restaurado.")
                                     .toStdString());
}

// ================================================================ zip archive

int TBackup::Compactar(const QString& pasta, const QString& arquivo, QString* erro) {
    // Every failure stores its text in erro, when given, and returns -1; a success returns the
    // number of entries.
    auto falha = [erro](const QString& t) {
        if (erro) *erro = t;
        return -1;
    };
    // Every .txt file in the folder is packed in name order, whether it is a listed table or not.
    const QStringList arquivos = QDir(pasta).entryList({"*.txt"}, QDir::Files, QDir::Name);
    if (arquivos.isEmpty()) return falha(QString::fromUtf8("Nenhum arquivo a compactar."));
    // Written beside the final name and renamed only when complete: a failure
    // never leaves a partial archive under the chosen name.
    const QString temporario = arquivo + ".parcial";
    // A temporary file left from an earlier run is removed before ZIP_TRUNCATE creates it again.
    QFile::remove(temporario);
    int codigo = 0;
    zip_t* z = zip_open(QFile::encodeName(temporario).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        const QString t = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return falha(QString::fromUtf8("Não foi possível criar o arquivo: ") + t);
    }
    int n = 0;
    for (const QString& nome : arquivos) {
        const QByteArray caminho = QFile::encodeName(QDir(pasta).filePath(nome));
        // The whole file is the source (start 0, length -1); libzip reads it only when the archive
        // is closed.
        zip_source_t* fonte = zip_source_file(z, caminho.constData(), 0, -1);
        if (!fonte) {
            const QString t = ErroZip(z);
            zip_discard(z);
            QFile::remove(temporario);
            return falha(t);
        }
        const zip_int64_t idx = zip_file_add(z, nome.toUtf8().constData(), fonte, ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            // Only a source that zip_file_add did not take over has to be freed here.
            zip_source_free(fonte);
            const QString t = ErroZip(z);
            zip_discard(z);
            QFile::remove(temporario);
            return falha(t);
        }
        // Each entry is encrypted with traditional PKWARE encryption and the program's backup
        // password.
        if (zip_file_set_encryption(z, static_cast<zip_uint64_t>(idx), ZIP_EM_TRAD_PKWARE, SENHA_BACKUP) < 0) {
            const QString t = ErroZip(z);
            zip_discard(z);
            QFile::remove(temporario);
            return falha(t);
        }
        ++n;
    }
    // zip_close is where the data is read, compressed and written; if it fails, the temporary file
    // is discarded too.
    if (zip_close(z) < 0) {
        const QString t = ErroZip(z);
        zip_discard(z);
        QFile::remove(temporario);
        return falha(t);
    }
    // After SIGINT or SIGTERM the archive is not put in place.
    PausaDeTeste("antes-de-gravar");
    if (SinalRecebido()) {
        NotarInterrupcao();
        QFile::remove(temporario);
        return falha(QString::fromUtf8("Backup interrompido; nenhum arquivo foi gravado."));
    }
    std::error_code ec;
    // The rename replaces any file already under the chosen name. If it fails, the temporary file
    // is removed and the system message is returned.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporario).toStdString()),
                            std::filesystem::path(QFile::encodeName(arquivo).toStdString()), ec);
    if (ec) {
        QFile::remove(temporario);
        return falha(QString::fromStdString(ec.message()));
    }
    NotarGravacao();
    PausaDeTeste("depois-de-gravar");
    // With the version file and all 24 tables written, this is 25.
    return n;
}

// Unpacks into pasta only the version file and the listed tables' files, after checking every such
// entry; otherwise it returns false with the reason in erro. If a later entry fails, files already
// written stay in pasta for the caller to clear.
bool TBackup::Descompactar(const QString& arquivo, const QString& pasta, QString* erro) {
    auto falha = [erro](const QString& t) {
        if (erro) *erro = t;
        return false;
    };
    int codigo = 0;
    // ZIP_CHECKCONS makes the open also check the archive's consistency, and every open failure
    // gets the same message.
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
    if (!z) return falha(QString::fromUtf8("O arquivo não é um arquivo zip válido ou está danificado."));
    zip_set_default_password(z, SENHA_BACKUP);
    QSet<QString> aceitos{QString::fromLatin1(ARQUIVO_VERSAO)};
    for (const QString& t : Tabelas()) aceitos.insert(t + ".txt");
    const zip_int64_t total = zip_get_num_entries(z, 0);
    const TLimitesArquivo& lim = LimitesArquivo();
    // Every entry of the backup, checked before any is unpacked: encrypted (the
    // program writes no other kind) and within the bounds by its own count.
    QList<QPair<zip_uint64_t, QString>> entradas;
    QSet<QString> vistas;
    qint64 declarado = 0;
    // First pass. Entries with other names, including nested paths, are skipped. A repeated
    // accepted name, an entry without encryption, or a size over the per-entry or total limit
    // refuses the whole archive.
    for (zip_int64_t i = 0; i < total; ++i) {
        const char* nomeBruto = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString nome = nomeBruto ? QString::fromUtf8(nomeBruto) : QString();
        // Only the files a backup holds, at the top level: nothing is written
        // outside the folder.
        if (!aceitos.contains(nome)) continue;
        if (vistas.contains(nome)) {
            zip_discard(z);
            return falha(QString::fromUtf8("Arquivo recusado: a entrada %1 aparece mais de uma vez.").arg(nome));
        }
        vistas.insert(nome);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) < 0) {
            zip_discard(z);
            return falha(QString::fromUtf8("O arquivo de backup está danificado."));
        }
        if (!(st.valid & ZIP_STAT_ENCRYPTION_METHOD) || st.encryption_method == ZIP_EM_NONE) {
            zip_discard(z);
            return falha(QString::fromUtf8("Arquivo recusado: a entrada %1 não está cifrada com a senha; o programa "
                                           "grava somente backups cifrados, e este não é um deles.")
                             .arg(nome));
        }
        if (st.valid & ZIP_STAT_SIZE) {
            // The declared size is capped at 2^62 before it becomes signed. Sizes that are not
            // declared are not counted here and are bounded only while copying.
            const qint64 tamanho = static_cast<qint64>(std::min<zip_uint64_t>(st.size, 1ULL << 62));
            declarado += tamanho;
            if (tamanho > lim.entradaMaxima || declarado > lim.totalMaximo) {
                zip_discard(z);
                return falha(QString::fromUtf8("Arquivo recusado: a entrada %1 declara %2 bytes descompactada, além "
                                               "dos limites de um backup.")
                                 .arg(nome)
                                 .arg(tamanho));
            }
        }
        entradas << qMakePair(static_cast<zip_uint64_t>(i), nome);
    }
    qint64 descompactado = 0;
    // Second pass. Each accepted entry is copied through CopiarEntradaLimitada, which carries the
    // running descompactado total across entries.
    for (const auto& [indice, nome] : entradas) {
        zip_file_t* e = zip_fopen_index(z, indice, 0);
        if (!e) {
            const int ze = zip_error_code_zip(zip_get_error(z));
            zip_discard(z);
            // A password error at open means the password does not fit; any other open error is
            // reported as damage.
            if (ze == ZIP_ER_WRONGPASSWD || ze == ZIP_ER_NOPASSWD)
                return falha(QString::fromUtf8("Senha do arquivo de backup incorreta."));
            return falha(QString::fromUtf8("O arquivo de backup está danificado."));
        }
        QFile saida(QDir(pasta).filePath(nome));
        if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            zip_fclose(e);
            zip_discard(z);
            return falha(QString::fromUtf8("Não foi possível gravar na pasta de trabalho: ") + nome);
        }
        QString motivo;
        const ECopiaEntrada copia = CopiarEntradaLimitada(e, nome, saida, descompactado, &motivo);
        // The read error code is taken before zip_fclose releases the entry.
        const int ze = copia == COPIA_ERRO_LEITURA ? zip_error_code_zip(zip_file_get_error(e)) : 0;
        zip_fclose(e);
        saida.close();
        if (copia != COPIA_CONCLUIDA) {
            zip_discard(z);
            // The partly written output file is removed on every copy failure.
            saida.remove();
            if (copia == COPIA_FORA_DOS_LIMITES) return falha(motivo);
            if (copia == COPIA_ERRO_GRAVACAO)
                return falha(QString::fromUtf8("Não foi possível gravar na pasta de trabalho: ") + nome);
            // A wrong password that passed the one-byte check ends in a CRC error.
            if (ze == ZIP_ER_CRC || ze == ZIP_ER_WRONGPASSWD)
                return falha(QString::fromUtf8("Senha do arquivo de backup incorreta ou arquivo danificado."));
            return falha(QString::fromUtf8("O arquivo de backup está danificado."));
        }
        if (saida.error() != QFileDevice::NoError) {
            zip_discard(z);
            return falha(QString::fromUtf8("Não foi possível gravar na pasta de trabalho: ") + nome);
        }
    }
    // The archive was opened read-only, so it is discarded instead of closed.
    zip_discard(z);
    return true;
}

// ====================================================================== jobs

namespace {
// True only when the folder exists afterwards.
bool CriarPasta(const QString& pasta) { return QDir().mkpath(pasta) && QDir(pasta).exists(); }
} // namespace

// Runs the whole backup into arquivo through the work folder. The code is "0227" when the folder
// cannot be made, "0252" with sucesso on success, and "0107" with a detail on any other failure or
// cancel.
TResultadoBackup ExecutarBackup(const QString& arquivo, const std::function<void(const QString&)>& aviso) {
    TResultadoBackup r;
    const QString temp = CaminhoAplicacao(PASTA_TRABALHO);
    if (!CriarPasta(temp)) {
        r.codigo = "0227";
        return r;
    }
    if (aviso) aviso(QString::fromUtf8("Aguarde geração do Backup!"));
    // The work folder is cleared before and after, so files from an earlier run never reach the
    // archive and none are left behind.
    TBackup::LimparPasta(temp);
    try {
        TBackup b;
        if (!b.GerarBackup(temp)) {
            r.codigo = "0107";
            r.detalhe = b.Erro();
        } else {
            if (aviso) aviso(QString::fromUtf8("Aguarde compactação do Backup!"));
            QString erro;
            const int n = TBackup::Compactar(temp, arquivo, &erro);
            // Compactar returns -1 on failure and at least 1 otherwise, since an empty folder
            // fails.
            if (n > 0) {
                r.codigo = "0252";
                r.sucesso = true;
            } else {
                r.codigo = "0107";
                r.detalhe = erro;
            }
        }
    } catch (const std::exception& e) {
        r.codigo = "0107";
        r.detalhe = QString::fromUtf8(e.what());
    } catch (const ECancelado&) {
        r.codigo = "0107";
        r.detalhe = QString::fromUtf8("Backup interrompido; nenhum arquivo foi gravado.");
    }
    TBackup::LimparPasta(temp);
    return r;
}

namespace {
// A restore replaces the whole database: on a server only the database owner
// may run it, and only while no other seat is connected (their work would be
// wiped under them). Empty when it may go on, else the reason.
QString RestauracaoImpedida() {
    // The checks apply only to a TIbxUtils connection on a server; any other connection returns
    // empty at once.
    auto* bd = dynamic_cast<TIbxUtils*>(DBUtils());
    if (!bd || !bd->EmServidor()) return QString();
    try {
        if (!bd->UsuarioDono())
            return QString::fromUtf8("Restauração recusada: somente o dono do banco no servidor (o usuário que o "
                                     "criou) pode restaurar um backup.");
        const int outras = bd->OutrasConexoes();
        if (outras > 0)
            return QString::fromUtf8("Restauração recusada: há %1 outra(s) conexão(ões) ao banco no servidor. "
                                     "Feche o programa nas outras estações e tente de novo.")
                .arg(outras);
    } catch (const std::exception& e) {
        // A check that fails refuses the restore instead of letting it go on.
        return QString::fromUtf8("Restauração recusada: não foi possível conferir as conexões ao banco: ") +
               QString::fromUtf8(e.what());
    }
    return QString();
}
} // namespace

// First of the two restore calls. On success, the archive's files wait in the work folder and
// FMesmaVersao says whether ConferirVersao accepted their version. The same object then needs
// ConcluirRestauracao or Abandonar.
TResultadoBackup TRestauracao::PrepararRestauracao(const QString& arquivo) {
    TResultadoBackup r;
    FMesmaVersao = false;
    if (const QString impedida = RestauracaoImpedida(); !impedida.isEmpty()) {
        r.codigo = "0104";
        r.detalhe = impedida;
        return r;
    }
    // Only a regular file is opened (a FIFO would block the open for ever);
    // what else the path is, or why it cannot be read, is said.
    if (const QString motivo = ConferirArquivoEntrada(arquivo); !motivo.isEmpty()) {
        // A path that exists, or a symbolic link even when broken, gets "0104" with the reason; a
        // path that is not there at all gets "0251".
        r.codigo = QFileInfo::exists(arquivo) || QFileInfo(arquivo).isSymLink() ? "0104" : "0251";
        r.detalhe = motivo;
        return r;
    }
    const QString temp = CaminhoAplicacao(PASTA_TRABALHO);
    if (!CriarPasta(temp)) {
        r.codigo = "0227";
        return r;
    }
    TBackup::LimparPasta(temp);
    QString erro;
    if (!TBackup::Descompactar(arquivo, temp, &erro)) {
        TBackup::LimparPasta(temp);
        r.codigo = "0104";
        r.detalhe = erro;
        return r;
    }
    // Unpacking skips unknown entries and does not require the version file, so its presence is
    // checked here.
    if (!QFileInfo::exists(QDir(temp).filePath(ARQUIVO_VERSAO))) {
        TBackup::LimparPasta(temp);
        r.codigo = "0104";
        r.detalhe = QString::fromUtf8("O arquivo não é um backup do sistema: não contém VERSAO.txt.");
        return r;
    }
    FMesmaVersao = FBackup.ConferirVersao(temp);
    r.sucesso = true;
    return r;
}

// Second restore call, working on the files PrepararRestauracao left. It returns "0255" after a
// clean restore, "0478" when revalidation found inconsistencies, "0479" when a table's structure
// changed, and "0104" for any other failure. The work folder is cleared in every case.
TResultadoBackup TRestauracao::ConcluirRestauracao(bool revalidar) {
    TResultadoBackup r;
    const QString temp = CaminhoAplicacao(PASTA_TRABALHO);
    FBackup.DefinirOutraVersao(!FMesmaVersao);
    FBackup.DefinirRevalidar(revalidar);
    // Checked again: a seat may have connected while the user answered.
    if (const QString impedida = RestauracaoImpedida(); !impedida.isEmpty()) {
        r.codigo = "0104";
        r.detalhe = impedida;
        TBackup::LimparPasta(temp);
        return r;
    }
    if (FBackup.RestaurarBackup(temp)) {
        r.sucesso = true;
        r.codigo = FBackup.TemInconsistencias() ? "0478" : "0255";
        // The data is already committed here, so a failure while reloading still leaves the
        // restore a success.
        try {
            RecarregarMovimento(true);
            CarregarDataEdital();
        } catch (const std::exception&) {
        }
    } else {
        r.codigo = FBackup.EstruturaAlterada() ? "0479" : "0104";
        r.detalhe = FBackup.Erro();
    }
    TBackup::LimparPasta(temp);
    return r;
}

// Clears the work folder after a preparation that is not carried through.
void TRestauracao::Abandonar() { TBackup::LimparPasta(CaminhoAplicacao(PASTA_TRABALHO)); }
