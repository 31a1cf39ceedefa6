#pragma once
// "Carga de Guias": the operator's processed-guides file chosen in an open
// dialog and loaded as job 4 behind the progress window; success reloads the
// tree (the bonds show processed), a refused file offers the inconsistency
// report of file kind 5.
#include <QString>
#include <functional>

class QWidget;

// The file chosen (empty = cancelled); tests replace the dialog.
QString EscolherArquivoGuias(QWidget* pai);
void DefinirEscolhaArquivoGuias(std::function<QString(QWidget*)> f);
// Loads the file behind the progress window; true when it was stored.
bool CarregarGuiasComProgresso(QWidget* pai, const QString& arquivo);
// The command: the dialog, then the load.
bool CarregarGuias(QWidget* pai);
