#include "app/ui/uAplicacao.h"
#include "store/unTAmbiente.h"
#include "store/unTErro.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace {

// Errors that escape an event handler reach the error handler instead of ending the program.
class TAplicacao : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override {
        try {
            return QApplication::notify(o, e);
        } catch (const std::exception& ex) {
            TratarExcecao(ex);
        } catch (...) {
            TratarExcecaoDesconhecida();
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    TAplicacao app(argc, argv);
    // The runtime folder of the executable, or the user's own folders when installed.
    QString erro;
    const QString pasta = PrepararPastaPrograma(QCoreApplication::applicationDirPath(), &erro);
    if (pasta.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        QMessageBox::critical(nullptr, QString::fromUtf8("TOLV Eletrônica"), erro);
        return 1;
    }
    ConfigurarRaizFirebird(pasta);
    return ExecutarAplicacao(pasta);
}
