/*
 * Shows the companies with loaded balance accounts and, on a second tab, the accounts of the
 * chosen company, with printing, deletion and search for both grids. Every company or worker key
 * is read back from hidden grid columns or from values kept under Qt::UserRole, because sorting
 * can reorder the rows at any time. FTipo and FInscricao remember which company fills the worker
 * grid, so AbrirEmpresa reloads only when the company changes. CarregarEmpresas resets them to
 * zero, and deletions rely on that to force the worker grid to refresh. Deletions run in one
 * database transaction, then reload the movement and the company list.
 */
#include "calc/ui/uConsultaSaldo.h"

#include "calc/unDatasProcesso.h"
#include "app/ui/uLocalizaPadrao.h"
#include "app/unTLocalizar.h"
#include "calc/unTContaSaldoTrabalhador.h"
#include "guides/ui/uRelatorios.h"
#include "registry/unTAlteracaoCadastral.h"
#include "registry/unTTrabalhador.h"
#include "store/unTDBUtils.h"
#include "store/unTInterfaceUsuario.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

// The optional ordem value goes under Qt::UserRole as the raw value that other methods read back:
// the unpadded-free PIS, the admission date, the situation code. The displayed text is formatted
// and is not parsed again.
QTableWidgetItem* Item(const QString& texto, const QVariant& ordem = QVariant()) {
    auto* i = new QTableWidgetItem(texto);
    if (ordem.isValid()) i->setData(Qt::UserRole, ordem);
    return i;
}

// Each grid is read-only and selects one whole row. Sorting is on, so callers turn it off while
// filling, or rows would move as items are set.
QTableWidget* Grade(QWidget* pai, const QStringList& colunas, const char* nome) {
    auto* g = new QTableWidget(0, static_cast<int>(colunas.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(colunas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSortingEnabled(true);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Zero is shown as a plain "0" instead of going through FormatarValor.
QString Valor(double v) { return v == 0 ? QStringLiteral("0") : TUtilitarios::FormatarValor(v); }

// Returns the button the user pressed; callers go on only when it equals mrYes.
int Perguntar(const QString& codigo) {
    return Utilitarios()->MostrarMensagem(codigo, mtConfirmacao, 0, QString(), bSim, BOTOES_SIM_NAO);
}

} // namespace

TfrmConsultaSaldoCarregadoIS::TfrmConsultaSaldoCarregadoIS(QWidget* pai) : QDialog(pai) {
    setObjectName("frmConsultaSaldoCarregadoIS");
    setWindowTitle(T("Consulta Saldo Rescisório"));
    auto* l = new QVBoxLayout(this);
    pgcSaldo = new QTabWidget(this);
    grdEmpresa = Grade(pgcSaldo, {T("Inscrição"), T("Razão Social"), T("Saldo Empresa"), T("Tipo"), T("Número")},
                       "grdEmpresa");
    // Columns 3 and 4 hold the inscription type and plain number, which are the company key used
    // by every later lookup.
    grdEmpresa->setColumnHidden(3, true);
    grdEmpresa->setColumnHidden(4, true);
    grdTrabalhador = Grade(pgcSaldo,
                           {T("PIS/PASEP"), T("Nome"), T("Admissão"), T("Categoria"), T("Dt. Créd. Juros"),
                            T("Saldo Rescisório"), T("Tipo"), T("Inscrição"), T("Código Novra")},
                           "grdTrabalhador");
    // Hidden columns 6 to 8 hold the inscription type, the inscription number and the Novra code
    // (situation under UserRole), which make up the worker key.
    for (int c = 6; c <= 8; ++c) grdTrabalhador->setColumnHidden(c, true);
    pgcSaldo->addTab(grdEmpresa, T("Empresa"));
    pgcSaldo->addTab(grdTrabalhador, T("Trabalhador"));
    l->addWidget(pgcSaldo);
    auto* b = new QHBoxLayout;
    b->addStretch();
    btnImprimir = new QPushButton(T("&Imprimir"), this);
    btnExcluir = new QPushButton(T("Excl&uir"), this);
    btnLocalizar = new QPushButton(T("&Localizar"), this);
    btnLocalizar->setObjectName("btnLocalizar");
    btnFechar = new QPushButton(T("&Fechar"), this);
    btnImprimir->setObjectName("btnImprimir");
    btnExcluir->setObjectName("btnExcluir");
    btnFechar->setObjectName("btnFechar");
    b->addWidget(btnImprimir);
    b->addWidget(btnExcluir);
    b->addWidget(btnLocalizar);
    b->addWidget(btnFechar);
    l->addLayout(b);
    connect(btnImprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnExcluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(grdEmpresa, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) {
        // Moving to the worker tab also fires currentChanged, but AbrirEmpresa then sees the same
        // company and returns without reading again.
        if (AbrirEmpresa(linha)) pgcSaldo->setCurrentIndex(1);
    });
    connect(pgcSaldo, &QTabWidget::currentChanged, this, [this](int p) {
        if (p == 1 && grdEmpresa->currentRow() >= 0) AbrirEmpresa(grdEmpresa->currentRow());
    });
    resize(760, 440);
    CarregarEmpresas();
}

void TfrmConsultaSaldoCarregadoIS::CarregarEmpresas() {
    grdEmpresa->setSortingEnabled(false);
    grdEmpresa->setRowCount(0);
    auto ds = TContaSaldoTrabalhador::ListarEmpresasComSaldo();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int r = grdEmpresa->rowCount();
        grdEmpresa->insertRow(r);
        const int tipo = ds->Fields(0).AsInteger();
        const QString n = QString::number(ds->Fields(1).AsInt64());
        // For type 1 the number is padded to 14 digits before CNPJ formatting, so 1234 becomes
        // "00000000001234". Other types show the number as stored.
        grdEmpresa->setItem(r, 0, Item(tipo == 1 ? TUtilitarios::FormatarCNPJ(n.rightJustified(14, u'0')) : n));
        grdEmpresa->setItem(r, 1, Item(ds->Fields(2).AsString().trimmed().toUpper()));
        grdEmpresa->setItem(r, 2, Item(Valor(ds->Fields(3).AsFloat()), ds->Fields(3).AsFloat()));
        grdEmpresa->setItem(r, 3, Item(QString::number(tipo)));
        grdEmpresa->setItem(r, 4, Item(n));
    }
    // The balance column gets 120 pixels when there are more than 16 rows and 136 otherwise.
    grdEmpresa->setColumnWidth(2, grdEmpresa->rowCount() > 16 ? 120 : 136);
    grdEmpresa->setSortingEnabled(true);
    if (grdEmpresa->rowCount() > 0) grdEmpresa->selectRow(0);
    // Zeroing the cached key makes the next AbrirEmpresa reload the worker grid even for the same
    // company.
    FTipo = 0;
    FInscricao = 0;
}

bool TfrmConsultaSaldoCarregadoIS::AbrirEmpresa(int linha) {
    if (linha < 0 || linha >= grdEmpresa->rowCount()) return false;
    // The key comes from hidden columns, not from the row position, so it stays right after the
    // user sorts.
    const int tipo = grdEmpresa->item(linha, 3)->text().toInt();
    const qint64 insc = grdEmpresa->item(linha, 4)->text().toLongLong();
    // The accounts are read again only for another company.
    if (tipo == FTipo && insc == FInscricao) return true;
    FTipo = tipo;
    FInscricao = insc;
    grdTrabalhador->setSortingEnabled(false);
    grdTrabalhador->setRowCount(0);
    auto ds = TContaSaldoTrabalhador::ListarEmpresa(tipo, insc);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int r = grdTrabalhador->rowCount();
        grdTrabalhador->insertRow(r);
        // The PIS is padded to 11 digits, for example 1234567890 becomes "01234567890". This
        // padded form is the key that searches and deletion compare against.
        const QString pis = QString::number(ds->FieldByName("NU_PIS").AsInt64()).rightJustified(11, u'0');
        const QDate adm = ds->FieldByName("DT_ADMISSAO_VINCULO").AsDate();
        const QDate juros = ds->FieldByName("DT_CREDITO_JUROS").AsDate();
        const double saldo = ds->FieldByName("VR_SALDO_RESCISORIO").AsFloat();
        grdTrabalhador->setItem(r, 0, Item(TUtilitarios::FormatarPIS(pis), pis));
        grdTrabalhador->setItem(r, 1, Item(ds->FieldByName("NO_EMPREGADO").AsString().trimmed()));
        grdTrabalhador->setItem(r, 2, Item(adm.toString("dd/MM/yyyy"), adm));
        grdTrabalhador->setItem(r, 3, Item(QString::number(ds->FieldByName("NU_CATEGORIA").AsInteger()).rightJustified(2, u'0')));
        grdTrabalhador->setItem(r, 4, Item(juros.isValid() ? juros.toString("dd/MM/yyyy") : QString()));
        grdTrabalhador->setItem(r, 5, Item(Valor(saldo), saldo));
        grdTrabalhador->setItem(r, 6, Item(QString::number(tipo)));
        grdTrabalhador->setItem(r, 7, Item(QString::number(insc)));
        // Column 8 carries the Novra code as text and the PIS situation under UserRole;
        // ExcluirTrabalhador reads both to decide what to delete.
        grdTrabalhador->setItem(r, 8, Item(ds->FieldByName("NU_EMPREGADO_NOVRA").AsString().trimmed(),
                                           ds->FieldByName("NU_SITUACAO_PIS").AsInteger()));
    }
    grdTrabalhador->setColumnWidth(5, grdTrabalhador->rowCount() > 14 ? 100 : 116);
    grdTrabalhador->setSortingEnabled(true);
    if (grdTrabalhador->rowCount() > 0) grdTrabalhador->selectRow(0);
    return true;
}

bool TfrmConsultaSaldoCarregadoIS::Imprimir() {
    if (pgcSaldo->currentIndex() == 0) {
        const int r = grdEmpresa->currentRow();
        if (r < 0) {
            Utilitarios()->MostrarMensagem(QStringLiteral("RE0086"), mtInformacao);
            return false;
        }
        // The order of the worker grid's sort column.
        const int coluna = grdTrabalhador->horizontalHeader()->sortIndicatorSection();
        // Sorting the worker grid by column 1 gives "nome", by column 2 "admissao" and by column 5
        // "saldo". Any other column, or no sort at all, gives "pis".
        const QString ordem = coluna == 1 ? "nome" : coluna == 2 ? "admissao" : coluna == 5 ? "saldo" : "pis";
        QStringList args{grdEmpresa->item(r, 3)->text() + ':' + grdEmpresa->item(r, 4)->text(), "--ordem", ordem};
        // Descending order is passed only when the sort indicator is actually shown, so a hidden
        // indicator's leftover order is ignored.
        if (grdTrabalhador->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder &&
            grdTrabalhador->horizontalHeader()->isSortIndicatorShown())
            args << "--decrescente";
        return VisualizarRelatorio(this, QStringLiteral("saldo-empresa"), args);
    }
    const int r = grdTrabalhador->currentRow();
    // With no worker row selected, nothing is printed and no message is shown, unlike on the
    // company page.
    if (r < 0) return false;
    return VisualizarRelatorio(this, QStringLiteral("saldo-trabalhador"),
                               {grdTrabalhador->item(r, 0)->data(Qt::UserRole).toString(), "--empresa",
                                grdTrabalhador->item(r, 6)->text() + ':' + grdTrabalhador->item(r, 7)->text(), "--conta",
                                grdTrabalhador->item(r, 8)->text()});
}

bool TfrmConsultaSaldoCarregadoIS::Excluir() {
    if (pgcSaldo->currentIndex() == 0) return ExcluirEmpresa(grdEmpresa->currentRow());
    return ExcluirTrabalhador(grdTrabalhador->currentRow());
}

bool TfrmConsultaSaldoCarregadoIS::ExcluirEmpresa(int linha) {
    if (linha < 0) return false;
    if (Perguntar(QStringLiteral("SR0036")) != mrYes) return false;
    const int tipo = grdEmpresa->item(linha, 3)->text().toInt();
    const qint64 insc = grdEmpresa->item(linha, 4)->text().toLongLong();
    // The condition starts with a space so it can follow "WHERE" directly. The DELETE below trims
    // it so it can follow the "C." alias.
    const QString empresa = " NU_TIPO_INSO_EMPRA = " + QString::number(tipo) + " AND NU_INSCRICAO = " + QString::number(insc);
    TDBUtils* s = DBUtils();
    int antes = 0, depois = 0;
    try {
        s->IniciarTransacao();
        // Counting before and after inside the same transaction tells how many accounts the
        // deletion actually removed.
        auto c = s->AbrirConsulta("SELECT COUNT(*) FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE" + empresa);
        c->First();
        antes = c->Fields(0).AsInteger();
        TAlteracaoCadastral alt;
        alt.TipoInscricao = QString::number(tipo);
        alt.Inscricao = QString::number(insc);
        if (!alt.Excluir(false)) throw EBancoDados(QStringLiteral("alteração cadastral"));
        // Only accounts whose bond is not in movement state 2 or 3 are removed. Accounts of bonds
        // in those states stay, so the company may survive the deletion.
        s->ExecutarSQL("DELETE FROM SVADBG10_CONTA_EMPREGADO_VADR C WHERE C." + empresa.trimmed() +
                       " AND NOT EXISTS (SELECT 1 FROM SVADBG04_VINCULO_EMPREGATICIO V WHERE "
                       "V.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND V.NU_INSCRICAO = C.NU_INSCRICAO AND "
                       "V.NU_PIS = C.NU_PIS AND V.NU_CATEGORIA = C.NU_CATEGORIA AND "
                       "V.DT_ADMISSAO_VINCULO = C.DT_ADMISSAO_VINCULO AND V.IC_ESTADO_MOVIMENTO IN (2, 3))");
        TTrabalhador t;
        // Balances are recalculated from the accounts that remain, which is why this step comes
        // after the DELETE.
        if (!t.AtualizarSaldosRescisorios(tipo, insc)) throw EBancoDados(QStringLiteral("saldo rescisório"));
        // Bonds of the company still marked leave the movement.
        s->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE" + empresa +
                       " AND IC_ESTADO_MOVIMENTO = 1");
        c = s->AbrirConsulta("SELECT COUNT(*) FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE" + empresa);
        c->First();
        depois = c->Fields(0).AsInteger();
        s->Commit();
    } catch (const std::exception& e) {
        // Any failure undoes the whole deletion, including the registration change and the balance
        // update, and shows SR0144 with the error text.
        if (s->EmTransacao()) s->Rollback();
        Utilitarios()->MostrarFalhaBanco(QStringLiteral("SR0144"), QString::fromUtf8(e.what()));
        return false;
    }
    RecarregarMovimento(true);
    CarregarEmpresas();
    // Before 10 and after 0 gives SR0068. Before 10 and after 3 gives SR0362. Before 5 and after 5
    // gives SR0381 and returns false.
    if (depois == 0) Utilitarios()->MostrarMensagem(QStringLiteral("SR0068"), mtInformacao);
    else if (depois < antes) Utilitarios()->MostrarMensagem(QStringLiteral("SR0362"), mtInformacao);
    else Utilitarios()->MostrarMensagem(QStringLiteral("SR0381"), mtInformacao);
    return depois < antes;
}

bool TfrmConsultaSaldoCarregadoIS::ExcluirTrabalhador(int linha) {
    if (linha < 0) return false;
    if (Perguntar(QStringLiteral("SR0036")) != mrYes) return false;
    const QString pis = grdTrabalhador->item(linha, 0)->data(Qt::UserRole).toString();
    const QDate adm = grdTrabalhador->item(linha, 2)->data(Qt::UserRole).toDate();
    const TChaveVinculo chave{grdTrabalhador->item(linha, 6)->text().toInt(),
                              grdTrabalhador->item(linha, 7)->text().toLongLong(), pis.toLongLong(),
                              grdTrabalhador->item(linha, 3)->text().toInt(), QDateParaData(adm)};
    const QString novra = grdTrabalhador->item(linha, 8)->text();
    const int situacaoPis = grdTrabalhador->item(linha, 8)->data(Qt::UserRole).toInt();
    TDBUtils* s = DBUtils();
    // The state is read before the transaction; a missing bond counts as state 0.
    auto e = s->AbrirConsulta("SELECT IC_ESTADO_MOVIMENTO FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + chave.Condicao());
    e->First();
    const int estado = e->Eof() ? 0 : e->Fields(0).AsInteger();
    if (estado == 2 || estado == 3) {
        Utilitarios()->MostrarMensagem(QStringLiteral("SR0231"), mtAviso);
        return false;
    }
    try {
        s->IniciarTransacao();
        TContaSaldoTrabalhador::ExcluirContas(chave, false, novra);
        // When the PIS situation is 2, the matching registration change of type 406 with this
        // Novra code is deleted as well.
        if (situacaoPis == 2)
            s->ExecutarSQL("DELETE FROM SVADBG05_ALTERACAO_CADASTRAL WHERE " + chave.Condicao() +
                           " AND NU_TIPO_ALTERACAO = 406 AND NU_EMPREGADO_NOVRA_ALT_CDSTL = " +
                           TUtilitarios::SqlTexto(novra));
        TTrabalhador t;
        if (!t.AtualizarSaldoRescisorio(chave.tipoInscricao, chave.categoria, chave.admissao, chave.pis, chave.inscricao))
            throw EBancoDados(QStringLiteral("saldo rescisório"));
        // A bond in state 1 leaves the movement, because its accounts are gone.
        if (estado == 1)
            s->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE " + chave.Condicao());
        s->Commit();
    } catch (const std::exception& ex) {
        if (s->EmTransacao()) s->Rollback();
        Utilitarios()->MostrarFalhaBanco(QStringLiteral("SR0144"), QString::fromUtf8(ex.what()));
        return false;
    }
    RecarregarMovimento(true);
    grdTrabalhador->removeRow(linha);
    // The key is copied first because CarregarEmpresas resets FTipo and FInscricao to zero.
    const int tipo = FTipo;
    const qint64 insc = FInscricao;
    CarregarEmpresas();
    // The company row shows its new sum; an empty company leaves the grid.
    for (int r = 0; r < grdEmpresa->rowCount(); ++r)
        if (grdEmpresa->item(r, 3)->text().toInt() == tipo && grdEmpresa->item(r, 4)->text().toLongLong() == insc) {
            grdEmpresa->selectRow(r);
            // Since the cached key is now zero, AbrirEmpresa reloads the worker grid and sets
            // FInscricao back to insc, but only if the company still has a row.
            AbrirEmpresa(r);
        }
    // If the company vanished, FInscricao stays zero and differs from insc, so the view goes back
    // to the company page.
    if (grdTrabalhador->rowCount() == 0 || FInscricao != insc) pgcSaldo->setCurrentIndex(0);
    Utilitarios()->MostrarMensagem(QStringLiteral("SR0068"), mtInformacao);
    return true;
}

// ------------------------------------------------------------------- search

int TfrmConsultaSaldoCarregadoIS::LinhaEmpresa(int tipo, qint64 inscricao) const {
    for (int r = 0; r < grdEmpresa->rowCount(); ++r)
        if (grdEmpresa->item(r, 3)->text().toInt() == tipo && grdEmpresa->item(r, 4)->text().toLongLong() == inscricao)
            return r;
    return -1;
}

bool TfrmConsultaSaldoCarregadoIS::AbrirNoPIS(int linhaEmpresa, const QString& pis) {
    // Any reload happens here, so the tab change just below finds the same company cached and does
    // not read again.
    grdEmpresa->selectRow(linhaEmpresa);
    if (!AbrirEmpresa(linhaEmpresa)) return false;
    pgcSaldo->setCurrentIndex(1);
    for (int r = 0; r < grdTrabalhador->rowCount(); ++r)
        if (grdTrabalhador->item(r, 0)->data(Qt::UserRole).toString() == pis) {
            grdTrabalhador->selectRow(r);
            return true;
        }
    return false;
}

bool TfrmConsultaSaldoCarregadoIS::Localizar() {
    QString busca;
    if (pgcSaldo->currentIndex() == 0) {
        TfrmLocalizaEmpresa f(3, this);
        f.exec();
        busca = f.TextoBusca();
    } else {
        // The worker page asks for a PIS only.
        TfrmLocalizaTrabalhador f(this);
        // The name field and its "Nome" label are hidden, and the height is fixed, leaving only
        // the PIS input.
        f.edtNome->setVisible(false);
        for (QLabel* l : f.findChildren<QLabel*>())
            if (l->text() == QLatin1String("Nome")) l->setVisible(false);
        f.setFixedHeight(107);
        f.exec();
        busca = f.TextoBusca();
    }
    // An empty text, which happens when the dialog is closed without a search, ends quietly with
    // false.
    if (busca.isEmpty()) return false;
    return LocalizarTexto(busca);
}

bool TfrmConsultaSaldoCarregadoIS::LocalizarTexto(const QString& busca) {
    const int traco = busca.indexOf(u'-');
    if (traco < 0) return false;
    // The label keeps the dash. For "X-12.345" the label is "X-" and the value is "12.345".
    const QString rotulo = busca.left(traco + 1);
    const QString valor = busca.mid(traco + 1).trimmed();
    const bool porPIS = rotulo == QLatin1String(ROTULO_PIS);
    // Non-digits are stripped and the result is padded like the grid's key, so a formatted PIS
    // typed by the user still matches.
    const QString pis = TUtilitarios::SomenteDigitos(valor).rightJustified(11, u'0');
    auto nadaEncontrado = [] {
        Utilitarios()->MostrarMensagem(QStringLiteral("SR0092"), mtInformacao);
        return false;
    };
    if (pgcSaldo->currentIndex() == 1) {
        // Inscription and name searches are ignored on the worker page and return false without a
        // message.
        if (!porPIS) return false;
        for (int r = 0; r < grdTrabalhador->rowCount(); ++r)
            if (grdTrabalhador->item(r, 0)->data(Qt::UserRole).toString() == pis) {
                grdTrabalhador->selectRow(r);
                return true;
            }
        return nadaEncontrado();
    }
    if (rotulo == QLatin1String(ROTULO_INSCRICAO)) {
        // The comparison uses hidden column 4, the plain number, so "12.345" matches 12345. A zero
        // number matches nothing.
        const qint64 numero = TUtilitarios::SomenteDigitos(valor).toLongLong();
        for (int r = 0; numero > 0 && r < grdEmpresa->rowCount(); ++r)
            if (grdEmpresa->item(r, 4)->text().toLongLong() == numero) {
                grdEmpresa->selectRow(r);
                return true;
            }
        return nadaEncontrado();
    }
    if (rotulo == QLatin1String(ROTULO_RAZAO)) {
        for (int r = 0; !valor.isEmpty() && r < grdEmpresa->rowCount(); ++r)
            if (grdEmpresa->item(r, 1)->text().contains(valor.toUpper())) {
                grdEmpresa->selectRow(r);
                return true;
            }
        return nadaEncontrado();
    }
    if (!porPIS) return false;
    // The companies in which the PIS has accounts.
    QList<int> linhas;
    QSet<int> vistas;
    const qint64 numeroPIS = pis.toLongLong();
    if (numeroPIS > 0) {
        auto ds = TContaSaldoTrabalhador::ListarPIS(numeroPIS);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const int linha = LinhaEmpresa(ds->FieldByName("NU_TIPO_INSO_EMPRA").AsInteger(),
                                           ds->FieldByName("NU_INSCRICAO").AsInt64());
            // Several accounts of the PIS in one company map to the same row; the set keeps each
            // row once and the list keeps the order they were found.
            if (linha >= 0 && !vistas.contains(linha)) {
                vistas.insert(linha);
                linhas << linha;
            }
        }
    }
    if (linhas.isEmpty()) return nadaEncontrado();
    int escolhida = linhas.first();
    if (linhas.size() > 1) {
        QList<QStringList> dados;
        for (int r : linhas) {
            QStringList d;
            for (int c = 0; c < 5; ++c) d << grdEmpresa->item(r, c)->text();
            dados << d;
        }
        TfrmSelecaoConsultaSaldo sel(this, dados);
        sel.exec();
        // Closing the chooser without a selection returns false and shows no message.
        if (sel.Escolhida() < 0) return false;
        escolhida = linhas.at(sel.Escolhida());
    }
    return AbrirNoPIS(escolhida, pis);
}

// ------------------------------------------------------ company selection

TfrmSelecaoConsultaSaldo::TfrmSelecaoConsultaSaldo(QWidget* pai, const QList<QStringList>& linhas) : QDialog(pai) {
    setObjectName("frmSelecaoConsultaSaldo");
    setWindowTitle(T("Seleção de Conta Saldo"));
    auto* l = new QVBoxLayout(this);
    auto* pagina = new QTabWidget(this);
    grdEmpresa = Grade(pagina, {T("Inscrição"), T("Razão Social"), T("Saldo Empresa"), T("Tipo"), T("Número")},
                       "grdEmpresa");
    // Sorting stays off so that row r is item r of linhas. The caller maps the choice back through
    // linhas.at(), which depends on this.
    grdEmpresa->setSortingEnabled(false);
    grdEmpresa->setColumnHidden(3, true);
    grdEmpresa->setColumnHidden(4, true);
    for (const QStringList& d : linhas) {
        const int r = grdEmpresa->rowCount();
        grdEmpresa->insertRow(r);
        for (int c = 0; c < d.size() && c < 5; ++c) grdEmpresa->setItem(r, c, Item(d.at(c)));
    }
    grdEmpresa->setColumnWidth(2, 136);
    if (grdEmpresa->rowCount() > 0) grdEmpresa->selectRow(0);
    pagina->addTab(grdEmpresa, T("Empresa"));
    l->addWidget(pagina);
    auto* b = new QHBoxLayout;
    b->addStretch();
    btnSelecionar = new QPushButton(T("&Selecionar"), this);
    btnSelecionar->setObjectName("btnSelecionar");
    b->addWidget(btnSelecionar);
    l->addLayout(b);
    auto escolher = [this](int linha) {
        // FEscolhida is set only here, so closing the dialog any other way leaves it at -1.
        if (linha < 0) return;
        FEscolhida = linha;
        accept();
    };
    connect(btnSelecionar, &QPushButton::clicked, this, [this, escolher] { escolher(grdEmpresa->currentRow()); });
    connect(grdEmpresa, &QTableWidget::cellDoubleClicked, this, [escolher](int linha, int) { escolher(linha); });
    resize(560, 300);
}
