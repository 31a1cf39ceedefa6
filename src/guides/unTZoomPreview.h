#pragma once
// Zoom rules of the report preview: the list of eleven entries and the step of
// the menu entries, the two zoom buttons and a click on the page.
#include <QList>
#include <QString>

namespace TZoomPreview {
// 10, 25, 40, 55, 70, 85, 100, 200, 300, 400, 500.
const QList<int>& Lista();
// The zoom as the box writes it: "70%".
QString Texto(int zoom);
// The list entry the box text names; -1 when the text is not an entry.
int IndiceNaLista(const QString& textoCaixa);
// The zoom after one step. textoCaixa: what the box holds (a list entry, or a
// typed value written back with "%"); atual: the zoom in use; mais: "Mais Zoom"
// is down.
int Passo(const QString& textoCaixa, int atual, bool mais);
// Typed text (digits only, at most three) applied with Enter: the new zoom, or
// the current one for an empty or non-numeric text.
int Digitado(const QString& texto, int atual);
}
