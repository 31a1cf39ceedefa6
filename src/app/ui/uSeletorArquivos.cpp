/*
 * Installs an application-wide event filter that gives each non-native Qt file dialog, when it is
 * shown, a proxy model. The proxy writes the modification-date column with the default QLocale's
 * short format. Every other column and role passes through unchanged.
 */
#include "app/ui/uSeletorArquivos.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace {

// The file model as the chooser shows it, with the "Data de modificação"
// column written in the program's locale instead of the system's.
class TModeloArquivosLocal : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // QFileSystemModel's columns are name, size, type and date modified, so 3 is the date column.
    static constexpr int COLUNA_DATA = 3;

    QVariant data(const QModelIndex& indice, int papel) const override {
        if (papel == Qt::DisplayRole && indice.column() == COLUNA_DATA) {
            // If the source is not a QFileSystemModel, the base class text is used.
            if (auto* arquivos = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QDateTime quando = arquivos->lastModified(mapToSource(indice));
                // An invalid date falls through to the source model's own text.
                if (quando.isValid()) return QLocale().toString(quando, QLocale::ShortFormat);
            }
        }
        return QIdentityProxyModel::data(indice, papel);
    }
};

class TVigiaSeletores : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            auto* d = qobject_cast<QFileDialog*>(o);
            // Only the non-native dialog shows Qt's models. A dialog that already has a proxy, its
            // own or ours from an earlier Show, keeps it. The new proxy is parented to the dialog
            // and dies with it.
            if (d && d->testOption(QFileDialog::DontUseNativeDialog) && !d->proxyModel())
                d->setProxyModel(new TModeloArquivosLocal(d));
        }
        return QObject::eventFilter(o, e);
    }
};

} // namespace

void InstalarSeletorArquivosLocal() {
    // The static pointer marks installation, so later calls return early. Without a QApplication
    // nothing is installed, and a later call can still install.
    static TVigiaSeletores* vigia = nullptr;
    if (vigia || !qApp) return;
    vigia = new TVigiaSeletores(qApp);
    qApp->installEventFilter(vigia);
}
