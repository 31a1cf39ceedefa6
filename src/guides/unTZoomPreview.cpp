/*
 * Zoom rules of the preview, built on one fixed ascending list. Passo and IndiceNaLista find a
 * list entry by comparing the box text with Texto of each entry.
 */
#include "guides/unTZoomPreview.h"

const QList<int>& TZoomPreview::Lista() {
    static const QList<int> l{10, 25, 40, 55, 70, 85, 100, 200, 300, 400, 500};
    return l;
}

QString TZoomPreview::Texto(int zoom) { return QString::number(zoom) + QLatin1Char('%'); }

int TZoomPreview::IndiceNaLista(const QString& textoCaixa) {
    for (int i = 0; i < Lista().size(); ++i)
        if (textoCaixa.trimmed() == Texto(Lista().at(i))) return i;
    return -1;
}

int TZoomPreview::Passo(const QString& textoCaixa, int atual, bool mais) {
    const QList<int>& l = Lista();
    const int i = IndiceNaLista(textoCaixa);
    if (i >= 0) {
        const int j = mais ? i + 1 : i - 1;
        // At either end a step stays put: "500%" with mais gives 500, and "10%" without it gives
        // 10.
        return (j >= 0 && j < l.size()) ? l.at(j) : l.at(i);
    }
    if (atual <= 100) {
        int acima = -1;
        for (int k = 0; k < l.size(); ++k)
            if (l.at(k) > atual) {
                acima = k;
                break;
            }
        if (acima < 0) return atual;
        if (mais) return l.at(acima);
        // An off-list zoom of 90 steps up to 100 and down to 85, while 5 stepping down stays 5.
        return acima > 0 ? l.at(acima - 1) : atual;
    }
    // An off-list zoom above 100, such as 150, stays 150 on a step up and drops to 100 on a step
    // down.
    return mais ? atual : 100;
}

int TZoomPreview::Digitado(const QString& texto, int atual) {
    QString t = texto.trimmed();
    if (t.endsWith(QLatin1Char('%'))) t.chop(1);
    // "1000" is too long and keeps the current zoom, and so do "0" and "-5".
    if (t.isEmpty() || t.size() > 3) return atual;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || v <= 0) return atual;
    return v;
}
