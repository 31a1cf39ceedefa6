#pragma once
// Opening a report by name in the preview (or its "no data" message), as the
// menus and the question of a refused import ask for it.
#include <QString>
#include <QStringList>

class QWidget;

// True when the preview opened; false when the report had no data (its message
// was shown) or the arguments were refused.
bool VisualizarRelatorio(QWidget* pai, const QString& nome, const QStringList& argumentos = {});
// The inconsistency report of a file kind (1, 2, 3 or 5).
bool VisualizarInconsistencias(QWidget* pai, int arquivo);
// Hooks the reports into the jobs that offer them (the refused payroll import).
void InstalarRelatorios();
