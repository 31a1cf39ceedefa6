/*
 * Finds a row in a QTableWidget from a search the user types. PedirBusca gets a text such as
 * "label-value", from a supplied question function or a locate dialog, and splits it at its first
 * dash; ProcurarLinha looks for exact values and then for a part of a text; SelecionarLinha makes
 * the row found the only selected one and scrolls to it.
 */
#include "app/ui/uBuscaGrade.h"

#include "app/ui/uLocalizaPadrao.h"

#include <QTableWidget>

// Example: "CNPJ- 123" gives rotulo "CNPJ-" and valor "123". With no dash or a leading dash, false
// returns with both outputs untouched; an empty value returns false after they are written.
bool PedirBusca(QWidget* pai, bool empresa, int modoEmpresa, const TPerguntaBusca& pergunta, QString* rotulo,
                QString* valor) {
    QString busca;
    if (pergunta) {
        busca = pergunta(pai, empresa ? QStringLiteral("Localizar Empresa") : QStringLiteral("Localizar Trabalhador"));
    } else if (empresa) {
        TfrmLocalizaEmpresa dialogo(modoEmpresa, pai);
        dialogo.exec();
        busca = dialogo.TextoBusca();
    } else {
        TfrmLocalizaTrabalhador dialogo(pai);
        dialogo.exec();
        busca = dialogo.TextoBusca();
    }
    const int traco = busca.indexOf(u'-');
    if (traco <= 0) return false;
    *rotulo = busca.left(traco + 1);
    *valor = busca.mid(traco + 1).trimmed();
    return !valor->isEmpty();
}

namespace {

QString Texto(const QTableWidget* g, int linha, int coluna) {
    const QTableWidgetItem* i = g->item(linha, coluna);
    return i ? i->text() : QString();
}

} // namespace

int ProcurarLinha(const QTableWidget* g, int colunaExata, const QStringList& exatos, int colunaParte,
                  const QString& parte) {
    // Exact values are tried in their given order, each over every row, so an earlier value wins
    // over an earlier row; cells without an item are skipped.
    for (const QString& e : exatos)
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, colunaExata) && Texto(g, r, colunaExata) == e) return r;
    // The case-insensitive part search runs only when the exact ones fail and parte is not empty;
    // -1 means no row matched.
    if (!parte.isEmpty())
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, colunaParte) && Texto(g, r, colunaParte).contains(parte, Qt::CaseInsensitive)) return r;
    return -1;
}

void SelecionarLinha(QTableWidget* g, int r, int coluna) {
    // Clearing first leaves the found row as the only one selected.
    g->clearSelection();
    g->setCurrentCell(r, coluna);
    g->selectRow(r);
    g->scrollToItem(g->item(r, coluna));
}
