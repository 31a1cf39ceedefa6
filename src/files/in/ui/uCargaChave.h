#pragma once
// The identification-key occurrence load as the main window starts it: the
// file chooser in "Arquivos\Arquivo de Ocorrencia", the progress window with
// job 3 and its result handling (message 990385 when the load failed).
#include <QString>
#include <functional>

class QWidget;

// True when the file was loaded.
bool CarregarChaveComProgresso(QWidget* pai, const QString& arquivo);
// The menu command: asks for the file and loads it; false when nothing was
// chosen or the load failed.
bool CarregarChaveIdentificacao(QWidget* pai);
// Replaces the file chooser (automation and tests); empty restores it.
void DefinirEscolhaArquivoChave(std::function<QString(QWidget* pai)> f);

inline const char* const TITULO_SELECIONE_CHAVE =
    "Selecione o arquivo de ocorrência chave identificação para importação";
