#include "app/ui/uAplicacao.h"
#include "store/unTAmbiente.h"
#include "store/unTErro.h"

#include <QApplication>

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
    ConfigurarRaizFirebird(QCoreApplication::applicationDirPath());
    return ExecutarAplicacao(QCoreApplication::applicationDirPath());
}
