#pragma once
// The program's start-up sequence and main loop. Returns the process exit code:
// 0 after a normal end, 1 when the configuration file is missing or the
// database cannot be opened.
#include <QString>

int ExecutarAplicacao(const QString& pastaAplicacao);

// Locale conventions of the whole process (pt-BR: "," decimal, "." thousands,
// dd/mm/yyyy dates) and Qt's own dialogs and menus in Portuguese.
void ConfigurarLocalidade();

// The program's name, window titles as set (no name appended) and the locale
// above; the first step of ExecutarAplicacao.
void ConfigurarAplicacao();
