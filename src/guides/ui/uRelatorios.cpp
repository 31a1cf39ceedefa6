/*
 * Opens a report by name in the preview. The report is built under a wait cursor. An exception
 * from building goes to the error handler; a missing report shows its message code or its text
 * instead. Otherwise the preview runs modally. The file also hands the inconsistency reports to
 * the jobs that offer them.
 */
#include "guides/ui/uRelatorios.h"

#include "files/in/ui/uImportarFolha.h"
#include "guides/ui/uQReportPreview.h"
#include "guides/unTCatalogoRelatorios.h"
#include "maintenance/ui/uRestaurarBackup.h"
#include "registry/unTInconsistencia.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>

bool VisualizarRelatorio(QWidget* pai, const QString& nome, const QStringList& argumentos) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TCriacaoRelatorio c;
    try {
        c = CriarRelatorio(nome, argumentos);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        Utilitarios()->TratarExcecao(e);
        return false;
    }
    // The cursor is restored before any dialog, so no message box appears under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!c.relatorio) {
        if (!c.codigoMensagem.isEmpty())
            Utilitarios()->MostrarMensagem(c.codigoMensagem, mtInformacao);
        else if (!c.mensagem.isEmpty()) // a report that could not be built says why
            InterfaceUsuario()->Dialogo(mtInformacao, TUtilitarios::TituloMensagem(mtInformacao), c.mensagem, BOTOES_OK,
                                        bOK, 0);
        return false;
    }
    // Preview returns only when the window closes, so the report owned by c.relatorio outlives
    // every use the preview makes of it.
    TQReportPreview preview;
    preview.TituloPreview = c.relatorio->Titulo();
    preview.DefinirRelatorio(c.relatorio.get());
    preview.Preview(pai);
    return true;
}

bool VisualizarInconsistencias(QWidget* pai, int arquivo) {
    // The closing kind has a report of its own. Every other kind opens the inconsistency report
    // with the kind passed as --tipo.
    if (arquivo == INCONSISTENCIA_FECHAMENTO) return VisualizarRelatorio(pai, QStringLiteral("fechamento"));
    return VisualizarRelatorio(pai, QStringLiteral("inconsistencias"),
                               {QStringLiteral("--tipo"), QString::number(arquivo)});
}

void InstalarRelatorios() {
    DefinirRelatorioInconsistenciasFolha(
        [](QWidget* pai) { VisualizarInconsistencias(pai, INCONSISTENCIA_FOLHA_PAGAMENTO); });
    // A restore whose checks recorded inconsistencies offers the closing report.
    DefinirRelatorioInconsistenciasRestauracao(
        [](QWidget* pai) { VisualizarInconsistencias(pai, INCONSISTENCIA_FECHAMENTO); });
}
