#pragma once
// The two process-wide dates (store/unTDatasVigentes.h): the edition of the
// loaded index tables and the payment date of the open movement, loaded here.
#include "store/unTDatasVigentes.h"

#include <functional>

void CarregarDataEdital();
void CarregarDataPagamento();

// Reloads the payment date of the open movement and then has the navigation
// tree rebuilt with the given flag (the shell installs that step with
// DefinirRecargaArvore: it clears the tree, rebuilds it and, when the rebuild
// succeeds, selects the first node). Without a shell only the date is reloaded.
void RecarregarMovimento(bool arvore);
void DefinirRecargaArvore(std::function<void(bool arvore)> recarga);
// The tree step installed (empty without a shell).
std::function<void(bool arvore)> RecargaArvoreDefinida();
