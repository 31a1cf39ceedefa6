#pragma once
// Import of the monthly index tables: the zip archive "IndicesTOLV.zip" holds
// four data files ("DIAUTIL", "GUIARESCISORIA", "SIMPLIFICADO", "PRORATA"),
// each a list of INSERT statements into its own table, and four control files
// (the same names with ".001") whose first line is the number that
// TUtilitarios::ConferirDataArquivo derives from the data file's modification
// time. The import replaces the whole content of the four tables in one
// transaction, ends the open movement and recomputes the balance complements.
//
// Also: the archive of the demonstration edition of any month, for a user who
// wants to try the import without the operator's file.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class TImportacaoIndice {
public:
    // The four data files in loading order, and the table each one fills.
    static const QStringList& ArquivosDados();
    static QString TabelaDoArquivo(const QString& arquivoDados);
    // The name of the control file of a data file ("PRORATA" -> "PRORATA.001").
    static QString ArquivoControle(const QString& arquivoDados);
    // Whether the archive's name (without folder) is one the import accepts:
    // exactly "IndicesTOLV.zip", or "IND_TOLV.ZIP" in upper case.
    static bool NomeArquivoAceito(const QString& caminho);
    // The working folder: "TEMP" under the environment folder.
    static QString PastaTrabalho();

    // Imports the archive. Returns the message code: empty on success, "0192"
    // (archive content, control check, a line that is not one INSERT into its
    // file's table, database failure) or "0227" (working folder). The tables
    // keep their content after any failure.
    QString Importar(const QString& arquivo);
    // A text for the user beside a failure code (which entry, which line).
    const QString& Detalhe() const { return FDetalhe; }

    // Called after the movement was ended and the edition reloaded, inside the
    // transaction (the window refreshes its panel here).
    std::function<void()> FAoConcluir;
    // Called before each data file is loaded (progress of the command line).
    std::function<void(const QString& arquivoDados)> FAoArquivo;

private:
    bool Extrair(const QString& arquivo, const QString& pasta);
    void CarregarArquivo(const QString& pasta, const QString& arquivoDados);
    QString FDetalhe;
};

// Writes the archive of the demonstration edition of the month of mes to
// destino (a file, or a folder that receives "IndicesTOLV.zip"). The edition is
// built in a transaction of the process session that is always rolled back:
// the database is left as it was. Returns the path written, or an empty text
// with the reason in erro.
QString GerarArquivoIndicesDemonstracao(const QDate& mes, const QString& destino, QString* erro = nullptr);

// Packs the files of a folder into an archive (no password), every entry
// carrying its file's modification time. Returns false with the reason in erro.
bool CompactarArquivosIndice(const QString& pasta, const QStringList& nomes, const QString& arquivo,
                             QString* erro = nullptr);

inline const char* const ARQUIVO_INDICES = "IndicesTOLV.zip";
