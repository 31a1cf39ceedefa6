#pragma once
// The generation of the termination file as the closing of the movement asks
// for it from the main window: the envelope's place chosen in a dialog, job 6
// behind the progress window and its result shown.
#include "calc/unTMovimento.h"

#include <QString>
#include <functional>

class QWidget;

// Where the envelope goes: the folder and the envelope's file name.
struct TDestinoEnvelope {
    QString pasta;
    QString nome;
    bool Vazio() const { return pasta.trimmed().isEmpty() || nome.trimmed().isEmpty(); }
};

// Asks where to write the envelope: with SELECIONA_ARQUIVO_TRAMVEL "S" (the
// default) a save dialog proposing "GuiaTOLV.QYX" in "Arquivos/Guia Rescisoria";
// with "N" a folder dialog, the envelope keeping its fixed name. Empty when the
// user cancelled.
TDestinoEnvelope EscolherDestinoRescisorio(QWidget* pai);

class TGeracaoRescisorioJanela : public IGeracaoRescisorio {
public:
    explicit TGeracaoRescisorioJanela(QWidget* pai) : FPai(pai) {}
    bool GerarRescisorio() override;
    // The path of the last envelope written (empty after a failure).
    const QString& UltimoEnvelope() const { return FEnvelope; }

private:
    QWidget* FPai;
    QString FEnvelope;
};

// Installs the generation for the closing of this main window, and takes it
// away again when that window goes.
void InstalarGeracaoRescisorio(QWidget* janelaPrincipal);
void RemoverGeracaoRescisorio(QWidget* janelaPrincipal);
