/*
 * Both dates start as DataVazia until something loads them.
 */
#include "store/unTDatasVigentes.h"

TDateTime DataEdital = DataVazia;
TDateTime DataPagamento = DataVazia;
