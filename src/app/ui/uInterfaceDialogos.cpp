/*
 * Implements the core's dialog interface with QMessageBox. Dialogo builds a box whose buttons come
 * from a bit mask, DialogoDetalhe attaches a detail text to one Dialogo call, and CaixaMensagem
 * shows a plain OK box. Calls made from another thread are forwarded to the application thread and
 * block until the user answers. The remaining methods report the object name or title of the
 * active window or focused widget, or an empty string when there is none.
 */
#include "app/ui/uInterfaceDialogos.h"

#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace {

// Any kind other than these four gets no icon.
QMessageBox::Icon Icone(TTipoMensagem tipo) {
    switch (tipo) {
    case mtAviso: return QMessageBox::Warning;
    case mtErro: return QMessageBox::Critical;
    case mtInformacao: return QMessageBox::Information;
    case mtConfirmacao: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The index is a button's bit position taken from Dialogo's loop; the array holds eleven captions.
const char* Legenda(int indice) {
    static const char* const legendas[] = {"&Sim",    "&Não",    "OK",    "Cancelar",        "&Abortar",       "&Repetir",
                                           "&Ignorar", "&Todos", "Nã&o para Todos", "&Sim para Todos", "&Help"};
    return legendas[indice];
}

// Windows exist only on the user-interface thread: a call from a job's worker
// thread (an error handled there, a question) runs there and waits for it.
template <class F>
auto NaThreadDaInterface(F f) -> decltype(f()) {
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object, or when already on its thread, f runs directly.
    if (!app || QThread::currentThread() == app->thread()) return f();
    decltype(f()) r{};
    // BlockingQueuedConnection makes the caller wait, so r and f, captured by reference, stay
    // valid until the lambda has run; this requires a result type that can be default-constructed.
    QMetaObject::invokeMethod(app, [&r, &f] { r = f(); }, Qt::BlockingQueuedConnection);
    return r;
}

// Message boxes are captioned with the program's title; a caller's own title
// (other than the kind's standard one) is kept.
QString LegendaCaixa(TTipoMensagem tipo, const QString& titulo) {
    if (titulo.trimmed().isEmpty() || titulo == TUtilitarios::TituloMensagem(tipo))
        return QString::fromUtf8(TITULO_APLICACAO);
    return titulo;
}

void Centralizar(QWidget* w) {
    w->adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = s->geometry();
        w->move((r.width() - w->width()) / 2, (r.height() - w->height()) / 2);
    }
}

} // namespace

int TInterfaceDialogos::DialogoDetalhe(TTipoMensagem tipo, const QString& titulo, const QString& texto,
                                       const QString& detalhe, int botoes, int botaoPadrao, int contextoAjuda) {
    // The forwarded call re-enters this method on the interface thread, so FDetalhe is only ever
    // touched there.
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        return NaThreadDaInterface(
            [&] { return DialogoDetalhe(tipo, titulo, texto, detalhe, botoes, botaoPadrao, contextoAjuda); });
    FDetalhe = detalhe;
    // The guard clears FDetalhe however Dialogo ends, returning or throwing, so a detail text
    // never carries over into a later plain dialog.
    struct Limpar {
        QString& d;
        ~Limpar() { d.clear(); }
    } limpar{FDetalhe};
    return Dialogo(tipo, titulo, texto, botoes, botaoPadrao, contextoAjuda);
}

int TInterfaceDialogos::Dialogo(TTipoMensagem tipo, const QString& titulo, const QString& texto, int botoes,
                                int botaoPadrao, int contextoAjuda) {
    if (QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread())
        return NaThreadDaInterface(
            [&] { return Dialogo(tipo, titulo, texto, botoes, botaoPadrao, contextoAjuda); });
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setObjectName("MessageDlg");
    caixa.setIcon(Icone(tipo));
    caixa.setWindowTitle(LegendaCaixa(tipo, titulo));
    caixa.setText(texto);
    caixa.setTextFormat(Qt::PlainText);
    if (!FDetalhe.isEmpty()) caixa.setDetailedText(FDetalhe);
    QList<QPair<QPushButton*, int>> lista;
    // Bit i of botoes selects caption i; for example botoes = 3 adds Sim and then Não. Every
    // button uses ActionRole, so the box only reports which one was clicked, and the pairs in
    // lista turn that into the result.
    for (int i = 0; i <= bAjuda; ++i) {
        if (!(botoes & (1 << i))) continue;
        QPushButton* b = caixa.addButton(QString::fromUtf8(Legenda(i)), QMessageBox::ActionRole);
        lista.append({b, i});
        if (i == botaoPadrao) {
            caixa.setDefaultButton(b);
            b->setFocus();
        }
    }
    // An empty mask still gets a single OK button, so the box can always be closed.
    if (lista.isEmpty()) lista.append({caixa.addButton("OK", QMessageBox::AcceptRole), bOK});
    // When both Não and Cancelar are present, the later one in bit order becomes the escape
    // button.
    for (auto& p : lista)
        if (p.second == bCancelar || p.second == bNao) caixa.setEscapeButton(p.first);
    Centralizar(&caixa);
    // The loop repeats only for help: a help click breaks out of the inner search and shows the
    // box again, and closing it with no clicked button returns mrCancel.
    for (;;) {
        caixa.exec();
        for (auto& p : lista)
            if (caixa.clickedButton() == p.first) {
                if (p.second == bAjuda) break; // help opens nothing; the dialog stays
                return ResultadoBotao(p.second);
            }
        if (!caixa.clickedButton()) return mrCancel;
    }
}

void TInterfaceDialogos::CaixaMensagem(const QString& texto, const QString& legenda, TTipoMensagem tipo) {
    // Unlike Dialogo, the caption is used as given; the lambda returns 0 only so that
    // NaThreadDaInterface has a result type.
    NaThreadDaInterface([&] {
        QMessageBox caixa(Icone(tipo), legenda, texto, QMessageBox::Ok);
        caixa.setObjectName("MessageBox");
        caixa.exec();
        return 0;
    });
}

QString TInterfaceDialogos::JanelaAtiva() {
    QWidget* w = QApplication::activeWindow();
    return w ? w->objectName() : QString();
}

QString TInterfaceDialogos::ControleAtivo() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

QString TInterfaceDialogos::LegendaJanelaAtiva() {
    QWidget* w = QApplication::activeWindow();
    return w ? w->windowTitle() : QString();
}
