#include "app/unTIdioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Texts of Qt's own that its Portuguese catalogue leaves in English: the
// kinds of entry in the file chooser's "Tipo" column.
class TTraducaoComplementar : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* contexto, const char* texto, const char*, int) const override {
        if (qstrcmp(contexto, "QAbstractFileIconProvider") != 0) return QString();
        static const struct {
            const char* ingles;
            const char* portugues;
        } tabela[] = {
            {"Folder", "Pasta"},     {"File Folder", "Pasta"}, {"Drive", "Unidade"},
            {"File", "Arquivo"},     {"Shortcut", "Atalho"},   {"Unknown", "Desconhecido"},
        };
        for (const auto& t : tabela)
            if (qstrcmp(texto, t.ingles) == 0) return QString::fromUtf8(t.portugues);
        return QString();
    }
};

} // namespace

bool ConfigurarIdioma() {
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    // One translator for the whole process, owned by the application.
    static QTranslator* traducao = nullptr;
    if (traducao) return true;
    auto* t = new QTranslator(app);
    if (!t->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    QCoreApplication::installTranslator(new TTraducaoComplementar(app));
    traducao = t;
    return true;
}
