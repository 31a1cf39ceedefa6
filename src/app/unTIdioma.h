#pragma once
// The language of every front end: Brazilian Portuguese conventions and Qt's
// own texts (standard dialogs, context menus) in Portuguese.

// Sets the process locale to pt_BR and installs Qt's Portuguese translations
// (qtbase_pt_BR.qm from Qt's translations folder) on the running application.
// Safe to call more than once. False when the translations could not be
// loaded (the program then goes on with Qt's English texts).
bool ConfigurarIdioma();
