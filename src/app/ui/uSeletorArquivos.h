#pragma once
// The program's file choosers (Qt's own dialog) in Portuguese also where Qt's
// file model formats by the system's language: the modification dates.

// Watches the application: every Qt file chooser shown from then on lists its
// dates in the program's locale (pt_BR). Safe to call more than once.
void InstalarSeletorArquivosLocal();
