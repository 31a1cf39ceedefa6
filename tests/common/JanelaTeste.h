#pragma once
// Helpers of the window tests (offscreen).
#include "store/unTInterfaceUsuario.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

// The modal windows the test expects: the names QuandoAbrir waits for, and
// the windows it already handed to its action (open until the action closes
// them).
struct TJanelasEsperadas {
    QStringList nomes;
    QList<QPointer<QWidget>> atendidas;
    bool Contem(QWidget* w) const {
        return nomes.contains(w->objectName()) || atendidas.contains(QPointer<QWidget>(w));
    }
};
inline TJanelasEsperadas& JanelasEsperadas() {
    static TJanelasEsperadas e;
    return e;
}

// Runs an action on the modal window of that object name as soon as it is open
// (polling the event loop); vistas, when given, records the name.
inline void QuandoAbrir(const QString& nome, std::function<void(QWidget*)> acao, QStringList* vistas = nullptr) {
    JanelasEsperadas().nomes.append(nome);
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == nome && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            JanelasEsperadas().nomes.removeOne(nome);
            JanelasEsperadas().atendidas.removeAll(QPointer<QWidget>());
            JanelasEsperadas().atendidas.append(w);
            if (vistas) vistas->append(nome);
            acao(w);
        }
    });
    timer->start(20);
}

// The user of a window test: keeps the text of every message and question
// shown; the questions get the answers of the script in turn, then the
// default button. A modal window that holds the test in its event loop and
// that nobody waits for (no QuandoAbrir of its name) fails the test at once,
// naming the window, and is closed, so that the test goes on to its end
// instead of waiting for the time limit.
class TRoteiroJanela : public IInterfaceUsuario {
public:
    QStringList textos;
    QList<int> respostas;
    // The unexpected windows seen ("name (class) "title""); falhar = false only
    // notes them (for the test of this user itself).
    QStringList inesperadas;
    bool falhar = true;

    TRoteiroJanela() {
        if (!QCoreApplication::instance()) return;
        FVigia = std::make_shared<QTimer>();
        QObject::connect(FVigia.get(), &QTimer::timeout, [this] { Vigiar(); });
        FVigia->start(50);
    }
    TRoteiroJanela(const TRoteiroJanela& o) : TRoteiroJanela() { Copiar(o); }
    TRoteiroJanela& operator=(const TRoteiroJanela& o) {
        Copiar(o);
        return *this;
    }

    int Dialogo(TTipoMensagem, const QString&, const QString& texto, int, int botaoPadrao, int) override {
        textos.append(texto);
        return respostas.isEmpty() ? ResultadoBotao(botaoPadrao) : respostas.takeFirst();
    }
    void CaixaMensagem(const QString& texto, const QString&, TTipoMensagem) override { textos.append(texto); }

private:
    std::shared_ptr<QTimer> FVigia;

    void Copiar(const TRoteiroJanela& o) {
        textos = o.textos;
        respostas = o.respostas;
        inesperadas = o.inesperadas;
        falhar = o.falhar;
    }
    void Vigiar() {
        // Only a window that holds the test in its own event loop (exec) can
        // keep it waiting; the window a test shows itself and drives does not.
        if (QThread::currentThread()->loopLevel() == 0) return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || JanelasEsperadas().Contem(w)) return;
        const QString nome = QStringLiteral("%1 (%2) \"%3\"")
                                 .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                                      w->windowTitle());
        inesperadas.append(nome);
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
        if (falhar) QTest::qFail(qPrintable("janela modal inesperada: " + nome), __FILE__, __LINE__);
    }
};
