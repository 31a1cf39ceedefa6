#pragma once
// Helpers of the window tests (offscreen).
#include <QApplication>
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
