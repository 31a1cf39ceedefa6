/*
 * Loads the two process-wide dates from the database. Each date is reset to DataVazia first, so an
 * empty table leaves it empty. The tree-reload step is kept in a function-local static, set by
 * DefinirRecargaArvore and called by RecarregarMovimento after the payment date is refreshed.
 */
#include "calc/unDatasProcesso.h"

#include "store/unTDBUtils.h"

void CarregarDataEdital() {
    DataEdital = DataVazia;
    // The latest edition loaded (the index import keeps one; the order of the
    // rows says nothing).
    auto ds = DBUtils()->AbrirConsulta("SELECT MAX(DT_EDITAL_PRORATA) AS DATA_EDITAL FROM SVADBT18_INDICE_PRORATA");
    // MAX returns one row even on an empty table, with a NULL value, which is why the NULL check
    // is needed.
    if (!ds->IsEmpty() && !ds->FieldByName("DATA_EDITAL").IsNull())
        DataEdital = ds->FieldByName("DATA_EDITAL").AsDateTime();
}

void CarregarDataPagamento() {
    DataPagamento = DataVazia;
    auto ds = DBUtils()->AbrirConsulta("SELECT DT_PAGAMENTO FROM SVADBG01_ABERTURA_RECOLHIMENTO");
    if (!ds->IsEmpty()) DataPagamento = ds->FieldByName("DT_PAGAMENTO").AsDateTime();
}

namespace {
std::function<void(bool)>& RecargaArvore() {
    // A function-local static is created on first use, so installing the step never depends on
    // static initialization order.
    static std::function<void(bool)> f;
    return f;
}
} // namespace

void DefinirRecargaArvore(std::function<void(bool arvore)> recarga) { RecargaArvore() = std::move(recarga); }

std::function<void(bool arvore)> RecargaArvoreDefinida() { return RecargaArvore(); }

void RecarregarMovimento(bool arvore) {
    CarregarDataPagamento();
    if (RecargaArvore()) RecargaArvore()(arvore);
}
