#pragma once
// The two process-wide dates: the edition of the loaded index tables and the
// payment date of the open movement (the empty date when absent).
#include "store/unTData.h"

extern TDateTime DataEdital;
extern TDateTime DataPagamento;

void CarregarDataEdital();
void CarregarDataPagamento();
