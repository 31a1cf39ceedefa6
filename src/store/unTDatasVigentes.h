#pragma once
// The two process-wide dates: the edition of the loaded index tables and the
// payment date of the open movement (the empty date when absent). Every floor
// reads them; the movement's floor (calc/unDatasProcesso.h) loads them.
#include "store/unTData.h"

extern TDateTime DataEdital;
extern TDateTime DataPagamento;
