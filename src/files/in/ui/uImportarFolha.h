#pragma once
// The payroll import as the main window and the first-run dialog start it:
// the progress window with the import job, the result handling (messages,
// the balance request offer, the inconsistency report offer) and, after the
// window has closed, the adjustment of the imported bonds.
#include "files/in/unTArqFolha.h"

#include <QString>
#include <functional>

class QWidget;

// The payroll file chooser: accepts only an existing file named TOLV.RE, in
// any letter case; empty when nothing was chosen.
QString EscolherArquivoFolha(QWidget* pai, const QString& titulo);
// Whether the chooser accepts the file: an existing file named TOLV.RE.
bool ArquivoFolhaAceito(const QString& caminho);
// Replaces the chooser (automation and tests); an empty function restores it.
void DefinirEscolhaArquivoFolha(std::function<QString(QWidget* pai, const QString& titulo)> f);

// Runs the import of the file behind the progress window (modal over pai).
// True when the file was imported.
bool ImportarFolhaComProgresso(QWidget* pai, const QString& arquivo);
// The menu command: asks for the file ("Selecione o arquivo de TOLV para
// importação") and imports it; false when nothing was chosen or it failed.
bool ImportarFolha(QWidget* pai);

// What "yes" to the balance request offer runs instead of the balance request
// of the file's workers (automation and tests); an empty function restores it.
void DefinirSolicitacaoSaldoFolha(std::function<void(QWidget* pai, const TArrRegRegistro& chaves)> f);
// What "yes" to the inconsistency report offer runs (file kind 1).
void DefinirRelatorioInconsistenciasFolha(std::function<void(QWidget* pai)> f);

inline const char* const TITULO_SELECIONE_FOLHA = "Selecione o arquivo de TOLV para importação";
inline const char* const MSG_SOLICITACAO_INDISPONIVEL =
    "A geração do arquivo de solicitação de saldo ainda não está disponível nesta versão. "
    "Nenhum arquivo foi gerado.";
inline const char* const MSG_RELATORIO_INDISPONIVEL =
    "O relatório de inconsistências ainda não está disponível nesta versão.";
