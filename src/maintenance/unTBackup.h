#pragma once
// Backup and restore of the database content: every table the program writes
// (and the loaded index tables) saved as one text file of INSERT statements per
// table plus "VERSAO.txt", packed into a password-protected zip archive; and
// the restore that replaces the whole content with such an archive in one
// transaction.
//
// The archive is encrypted with the traditional PKWARE zip encryption (the one
// every zip tool reads, e.g. `unzip -P`), under the fixed password.
#include "store/unTArquivoCompactado.h"
#include "store/unTData.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class TBackup {
public:
    // The tables saved, in saving order (deletion runs in the reverse order).
    static const QStringList& Tabelas();

    // "TOLV_db_yyyymmddhhnn.zip" for the moment given.
    static QString NomeArquivoProposto(TDateTime momento);

    // Writes "VERSAO.txt" and every table file into the folder. A table whose
    // file cannot be written fails the whole backup.
    bool GerarBackup(const QString& pasta);
    // Replaces the database content with the table files of the folder, in one
    // transaction. Every line must be one INSERT into the table its file is
    // named after; anything else refuses the whole folder and changes nothing.
    // Before the commit the restored content must be whole: every table file
    // present, every bond's worker and company, every individual guide's
    // company guide and every company guide's file restored.
    bool RestaurarBackup(const QString& pasta);
    // Reads "VERSAO.txt": notes the backup's version (first six characters of
    // its first line); true when it is the current version and the whole
    // trimmed line equals the current version text.
    bool ConferirVersao(const QString& pasta);
    // Deletes "VERSAO.txt" and every table file from the folder.
    static void LimparPasta(const QString& pasta);

    // Packs every "*.txt" file of the folder into the archive with the password.
    // The archive is written under a temporary name and renamed when complete.
    // Returns the number of files packed (-1 on failure, with the reason in erro).
    static int Compactar(const QString& pasta, const QString& arquivo, QString* erro = nullptr);
    // Unpacks "VERSAO.txt" and the table files of the archive into the folder
    // (other entries are ignored), within LimitesArquivo. False with a text for
    // the user in erro on a wrong password, a damaged archive, an archive whose
    // entries are not encrypted (the program writes only encrypted ones) or one
    // beyond the bounds.
    static bool Descompactar(const QString& arquivo, const QString& pasta, QString* erro = nullptr);

    // One INSERT statement per row of the table (optionally filtered by a WHERE
    // condition), every column named, values as SQL literals that give back
    // exactly the stored value.
    static QStringList LinhasInsercao(const QString& tabela, const QString& condicao = QString());
    // The SQL literal of a value read from the database.
    static QString Literal(const QVariant& valor);
    // Whether the line is exactly one INSERT into the table with plain column
    // names and literal values; the columns named go to colunas.
    static bool AnalisarInsercao(const QString& linha, const QString& tabela, QStringList* colunas = nullptr,
                                 QString* erro = nullptr);
    // The columns of a table as the engine's catalogue holds them, in order.
    static QStringList ColunasTabela(const QString& tabela);

    // The answer to "0477" for a backup of another version: true validates the
    // restored bonds again; false takes failed bonds out of the movement.
    void DefinirRevalidar(bool revalidar) { FRevalidar = revalidar; }
    // Whether the restore runs the other-version step (set by the caller after
    // ConferirVersao answered false).
    void DefinirOutraVersao(bool outra) { FOutraVersao = outra; }

    const QString& VersaoBackup() const { return FVersaoBackup; }
    const QString& Erro() const { return FErro; }
    bool EstruturaAlterada() const { return FEstruturaAlterada; }
    bool FaltouArquivo() const { return FFaltouArquivo; }
    bool TemInconsistencias() const { return FTemInconsistencias; }

    // Called before each table is saved or restored, and every 1,000 lines of a
    // restored table (progress of the command line).
    std::function<void(const QString& tabela, int linhas)> FAoTabela;

private:
    bool RestaurarTabela(const QString& pasta, const QString& tabela, bool compararEstrutura);
    static void ConferirConsistencia();

    QString FVersaoBackup;
    QString FErro;
    bool FEstruturaAlterada = false;
    bool FFaltouArquivo = false;
    bool FTemInconsistencias = false;
    bool FRevalidar = false;
    bool FOutraVersao = false;
};

// The fixed password of the archives.
inline const char* const SENHA_BACKUP = "tbwm5827";
inline const char* const ARQUIVO_VERSAO = "VERSAO.txt";
inline const char* const PASTA_BACKUP = "Backup";
inline const char* const PASTA_TRABALHO = "TEMP";
// The version whose archives carry every table as this program writes it.
inline const char* const VERSAO_BACKUP_ATUAL = "3.3.15";
inline const char* const ERRO_ESTRUTURA_ALTERADA = "Estrutura da tabela alterada.";

// The whole backup and restore as the windows and the command line run them,
// without any dialog. Results are message codes ("0252", "0107", ...).
struct TResultadoBackup {
    QString codigo;   // message code, four digits
    QString detalhe;  // a text for the user beside the code (may be empty)
    bool sucesso = false;
};

// Backup into the archive: "TEMP" created and cleared, tables written,
// packed, "TEMP" cleared. "0252" on success; "0227" or "0107" otherwise.
TResultadoBackup ExecutarBackup(const QString& arquivo, const std::function<void(const QString&)>& aviso = {});

// Restore in two steps: PrepararRestauracao unpacks the archive into "TEMP"
// and reads its version ("0251" archive missing, "0104" with a detail when it
// cannot be opened or is no backup of this system); then ConcluirRestauracao
// restores ("0255", "0478" when bonds failed the checks again, "0479" a
// changed structure, "0104" any other failure) and clears "TEMP".
class TRestauracao {
public:
    TResultadoBackup PrepararRestauracao(const QString& arquivo);
    // Whether the archive is of the current version (no question needed).
    bool MesmaVersao() const { return FMesmaVersao; }
    TResultadoBackup ConcluirRestauracao(bool revalidar);
    // Clears "TEMP" (also when the restore was not concluded).
    void Abandonar();
    TBackup& Backup() { return FBackup; }

private:
    TBackup FBackup;
    bool FMesmaVersao = false;
};
