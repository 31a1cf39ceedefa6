/*
 * Drives a restore from its window through two progress runs over one TRestauracao. The first run
 * unpacks and checks the chosen archive. The second replaces the data. Between them, the question
 * about revalidating bonds is asked when the archive's version differs. A report hook, held in a
 * static function that callers may install, runs when the restore reports inconsistencies and the
 * user accepts the offer. Failures show their "99"-prefixed message along with any detail text.
 */
#include "maintenance/ui/uRestaurarBackup.h"

#include "maintenance/ui/uBackup.h"
#include "calc/unDatasProcesso.h"
#include "files/in/unTTarefaArquivo.h"
#include "maintenance/unTBackup.h"
#include "store/unTAmbiente.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Empty until DefinirRelatorioInconsistenciasRestauracao installs a function.
std::function<void(QWidget*)>& Relatorio() {
    static std::function<void(QWidget*)> f;
    return f;
}

} // namespace

void DefinirRelatorioInconsistenciasRestauracao(std::function<void(QWidget*)> f) { Relatorio() = std::move(f); }
std::function<void(QWidget*)> RelatorioInconsistenciasRestauracao() { return Relatorio(); }

TfrmRestaurarBackup::TfrmRestaurarBackup(QWidget* pai) : QDialog(pai) {
    setObjectName("frmRestaurarBackup");
    setWindowTitle(QString::fromUtf8("Restaurar Backup"));
    setModal(true);
    MontarPaginaBackup(
        this, QString::fromUtf8("Ao restaurar o backup do sistema, todos os dados\r\nexistentes serão substituídos."),
        QString::fromUtf8("Clique em Avançar e selecione o local onde se encontra \r\no arquivo do backup."),
        lblMensagem, btnAvancar, btnCancelar);
    connect(btnAvancar, &QPushButton::clicked, this, &TfrmRestaurarBackup::Avancar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRestaurarBackup::Avancar() {
    TUtilitarios* u = Utilitarios();
    const QString pastaBackup = CaminhoAplicacao(PASTA_BACKUP);
    if (!QDir().mkpath(pastaBackup)) {
        u->MostrarMensagem("990137", mtInformacao);
        return;
    }
    const QString arquivo = EscolherArquivoBackup(this, false, pastaBackup, QString());
    if (arquivo.trimmed().isEmpty()) return;

    // repaint draws the text at once, before the blocking work that follows.
    auto mensagem = [this](const QString& texto) {
        lblMensagem->setText(texto);
        lblMensagem->repaint();
    };
    auto reabilitar = [this] {
        lblMensagem->clear();
        btnAvancar->setEnabled(true);
        btnCancelar->setEnabled(true);
    };
    // With no detail, only the coded message is shown. Otherwise the message's resolved text is
    // followed by a blank line and the detail; the text is empty when resolving throws.
    auto falha = [u](const TResultadoBackup& r) {
        if (r.detalhe.isEmpty()) {
            u->MostrarMensagem("99" + r.codigo, mtErro);
            return;
        }
        TTipoMensagem tipo = mtErro;
        QString texto;
        try {
            texto = u->ResolverMensagem("99" + r.codigo, tipo);
        } catch (const std::exception&) {
        }
        u->MostrarMensagemTexto("99" + r.codigo, mtErro, 0, texto + "\n\n" + r.detalhe, bOK, {}, BOTOES_OK);
    };

    mensagem(QString::fromUtf8("Aguarde validação do Backup!"));
    btnAvancar->setEnabled(false);
    btnCancelar->setEnabled(false);
    const QString validacao = QString::fromUtf8("Aguarde validação do Backup!");
    const QString restauracaoTexto = QString::fromUtf8("Aguarde restauração do Backup!");
    const QString visualizacao = QString::fromUtf8("Preparando visualização da tela!");
    // Both steps run behind the progress window; the question between them
    // is asked here.
    TRestauracao restauracao;
    // The first run only prepares: it unpacks the archive into the work folder and records whether
    // the version matches. If it fails, the database has not been touched yet.
    TResultadoBackup r = ExecutarComProgresso(this, windowTitle(), {validacao}, arquivo, QStringLiteral("0104"),
                                              [&restauracao, arquivo](IProgressoTarefa& p) {
                                                  p.DefinirMaximo(1);
                                                  p.IniciarPasso(1);
                                                  TResultadoBackup v = restauracao.PrepararRestauracao(arquivo);
                                                  if (v.sucesso) {
                                                      p.ConcluirPasso(1);
                                                      p.Avancar();
                                                  }
                                                  return v;
                                              });
    if (!r.sucesso) {
        reabilitar();
        // Abandonar empties the work folder, which the failed preparation may have left partly
        // filled.
        restauracao.Abandonar();
        // PrepararRestauracao returns "0251" when the chosen path neither exists nor is a symbolic
        // link. That case gets an information message instead of an error.
        if (r.codigo == QLatin1String("0251")) {
            u->MostrarMensagem("990251", mtInformacao);
            btnCancelar->setFocus();
        } else {
            falha(r);
        }
        return;
    }
    mensagem(restauracaoTexto);
    bool revalidar = false;
    // The question is asked only for an archive of another version, and revalidar is true only
    // when the answer is yes.
    if (!restauracao.MesmaVersao())
        revalidar = u->MostrarMensagem("990477", mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) == mrYes;
    r = ExecutarComProgresso(
        this, windowTitle(), {validacao, restauracaoTexto, visualizacao}, arquivo, QStringLiteral("0104"),
        [&restauracao, revalidar](IProgressoTarefa& p) {
            // This is a new progress window, so step 1, already finished in the first run, is
            // marked complete before step 2 starts.
            p.ConcluirPasso(1);
            p.IniciarPasso(2);
            const QStringList tabelas = TBackup::Tabelas();
            // The bar gets one advance per table the restore announces plus one at the end, so
            // with the 24 listed tables the maximum is 25.
            p.DefinirMaximo(static_cast<int>(tabelas.size()) + 1);
            QSet<QString> vistas;
            restauracao.Backup().FAoTabela = [&](const QString& tabela, int) {
                // RestaurarTabela reports a table when it starts and again every 1000 lines. The
                // set lets only the first report of each table advance the bar.
                if (vistas.contains(tabela)) return;
                vistas.insert(tabela);
                p.Avancar();
            };
            // The tree is rebuilt on the interface thread, the job waiting.
            const std::function<void(bool)> recarga = RecargaArvoreDefinida();
            if (recarga)
                DefinirRecargaArvore([&p, recarga](bool arvore) {
                    p.ConcluirPasso(2);
                    p.IniciarPasso(3);
                    p.ExecutarNaInterface([&] { recarga(arvore); });
                });
            TResultadoBackup c;
            try {
                c = restauracao.ConcluirRestauracao(revalidar);
            } catch (...) {
                DefinirRecargaArvore(recarga);
                restauracao.Backup().FAoTabela = {};
                throw;
            }
            DefinirRecargaArvore(recarga);
            restauracao.Backup().FAoTabela = {};
            if (c.sucesso) {
                p.ConcluirPasso(2);
                p.ConcluirPasso(3);
                p.Avancar();
            }
            return c;
        });
    reabilitar();
    if (!r.sucesso) {
        falha(r);
        return;
    }
    // Set for "0255" and "0478" alike, since both codes follow a committed restore.
    FRestaurado = true;
    if (r.codigo == QLatin1String("0478")) {
        if (u->MostrarMensagem("990478", mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO) == mrYes) {
            if (Relatorio())
                Relatorio()(this);
            else
                InterfaceUsuario()->Dialogo(mtInformacao, TUtilitarios::TituloMensagem(mtInformacao),
                                            QString::fromUtf8("O relatório de inconsistências ainda não está "
                                                              "disponível nesta versão."),
                                            BOTOES_OK, bOK, 0);
        }
    } else {
        u->MostrarMensagem("990255", mtInformacao);
    }
    accept();
}
