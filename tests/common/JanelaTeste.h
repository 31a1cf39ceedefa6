#pragma once
// Helpers of the window tests (offscreen).
#include "store/unTInterfaceUsuario.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs an action on the modal window of that object name as soon as it is open
// (polling the event loop); vistas, when given, records the name.
inline void QuandoAbrir(const QString& nome, std::function<void(QWidget*)> acao, QStringList* vistas = nullptr) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == nome && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            if (vistas) vistas->append(nome);
            acao(w);
        }
    });
    timer->start(20);
}

// The user of a window test: keeps the text of every message and question
// shown; the questions get the answers of the script in turn, then the
// default button.
class TRoteiroJanela : public IInterfaceUsuario {
public:
    QStringList textos;
    QList<int> respostas;
    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int, int botaoPadrao, int) override {
        textos.append(texto);
        return respostas.isEmpty() ? ResultadoBotao(botaoPadrao) : respostas.takeFirst();
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }
};
