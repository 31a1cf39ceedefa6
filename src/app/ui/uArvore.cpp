/*
 * Adapts TArvore's nodes to Qt's item model and shows them in the main window's tree view. The
 * model registers as the tree's observer on construction and turns its begin/end notifications
 * into Qt's reset, insert, remove and layout signals; each index carries its TNoArvore as internal
 * pointer. The Expandido mark on nodes is replayed through PedirExpansao, which the view turns
 * into expand(), and changes of current row reach the window as NoSelecionadoMudou with the node.
 */
#include "app/ui/uArvore.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

// The destructor reaches FArvore again to unregister, so the TArvore must still exist when the
// model is destroyed.
TModeloArvore::TModeloArvore(TArvore* arvore, QObject* pai) : QAbstractItemModel(pai), FArvore(arvore) {
    FArvore->AdicionarObservador(this);
}

TModeloArvore::~TModeloArvore() { FArvore->RemoverObservador(this); }

TNoArvore* TModeloArvore::No(const QModelIndex& i) const {
    return i.isValid() ? static_cast<TNoArvore*>(i.internalPointer()) : nullptr;
}

// Root nodes have no parent to report their row, so it is found by searching the roots; a
// parentless node that is not a root yields an invalid index.
QModelIndex TModeloArvore::Indice(const TNoArvore* no) const {
    if (!no) return QModelIndex();
    if (!no->Pai()) {
        for (int i = 0; i < FArvore->QuantidadeRaizes(); ++i)
            if (FArvore->RaizNumero(i) == no) return createIndex(i, 0, const_cast<TNoArvore*>(no));
        return QModelIndex();
    }
    return createIndex(no->Linha(), 0, const_cast<TNoArvore*>(no));
}

QModelIndex TModeloArvore::index(int linha, int coluna, const QModelIndex& pai) const {
    // Only column 0 exists.
    if (coluna != 0 || linha < 0) return QModelIndex();
    if (!pai.isValid()) {
        if (linha >= FArvore->QuantidadeRaizes()) return QModelIndex();
        return createIndex(linha, 0, FArvore->RaizNumero(linha));
    }
    TNoArvore* p = No(pai);
    if (!p || linha >= p->QuantidadeFilhos()) return QModelIndex();
    return createIndex(linha, 0, p->Filho(linha));
}

// A root's parent is the invalid index, as Qt expects for top-level rows.
QModelIndex TModeloArvore::parent(const QModelIndex& filho) const {
    TNoArvore* n = No(filho);
    return (n && n->Pai()) ? Indice(n->Pai()) : QModelIndex();
}

int TModeloArvore::rowCount(const QModelIndex& pai) const {
    // By Qt's convention only column 0 has children.
    if (pai.column() > 0) return 0;
    if (!pai.isValid()) return FArvore->QuantidadeRaizes();
    TNoArvore* p = No(pai);
    return p ? p->QuantidadeFilhos() : 0;
}

int TModeloArvore::columnCount(const QModelIndex&) const { return 1; }

// The icon is drawn on each call: company and responsible images are 16x16 rectangles, the others
// circles, and the participating ones get a white check mark; an unknown number gives a black
// circle.
QIcon TModeloArvore::IconeImagem(int imagem) {
    QColor cor;
    switch (imagem) {
    case imgResponsavel: cor = QColor(0, 70, 140); break;
    case imgEmpresa: cor = QColor(90, 120, 160); break;
    case imgEmpresaParticipante: cor = QColor(0, 150, 60); break;
    case imgEmpresaFechada: cor = QColor(120, 120, 120); break;
    case imgVinculo: cor = QColor(200, 170, 60); break;
    case imgVinculoParticipante: cor = QColor(0, 170, 70); break;
    case imgVinculoFechado: cor = QColor(140, 140, 140); break;
    case imgVinculoGuiaCarregada: cor = QColor(60, 60, 200); break;
    case imgAlteracaoNome: cor = QColor(210, 60, 40); break;
    default: cor = Qt::black;
    }
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cor);
    g.setPen(cor.darker());
    if (imagem == imgResponsavel || imagem == imgEmpresa || imagem == imgEmpresaParticipante ||
        imagem == imgEmpresaFechada)
        g.drawRect(2, 3, 12, 10);
    else
        g.drawEllipse(3, 3, 10, 10);
    if (imagem == imgVinculoParticipante || imagem == imgEmpresaParticipante) {
        g.setPen(QPen(Qt::white, 2));
        g.drawLine(5, 8, 7, 11);
        g.drawLine(7, 11, 11, 5);
    }
    return QIcon(p);
}

QVariant TModeloArvore::data(const QModelIndex& i, int papel) const {
    TNoArvore* n = No(i);
    if (!n) return QVariant();
    switch (papel) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return n->Texto; // long names are shown whole in the tip
    case Qt::DecorationRole: return IconeImagem(n->Imagem);
    case PapelImagem: return n->Imagem;
    default: return QVariant();
    }
}

// A reset makes the view collapse every row, so after endResetModel, when the new indices are
// valid, every node is walked depth first and those marked Expandido are asked to expand again.
void TModeloArvore::FimRedefinicao() {
    endResetModel();
    std::function<void(TNoArvore*)> expandir = [&](TNoArvore* n) {
        if (n->Expandido) emit PedirExpansao(Indice(n));
        for (int i = 0; i < n->QuantidadeFilhos(); ++i) expandir(n->Filho(i));
    };
    for (int i = 0; i < FArvore->QuantidadeRaizes(); ++i) expandir(FArvore->RaizNumero(i));
}

// A null parent gives the invalid index, so the row is inserted at root level.
void TModeloArvore::InicioInclusao(TNoArvore* pai, int linha) {
    const QModelIndex p = Indice(pai);
    beginInsertRows(p, linha, linha);
}

// Called while the node is still linked into the tree, since its index and parent are worked out
// from those links.
void TModeloArvore::InicioRemocao(TNoArvore* no) {
    const QModelIndex i = Indice(no);
    beginRemoveRows(i.parent(), i.row(), i.row());
}

// Persistent indices are saved beside their nodes before the order changes, so FimReordenacao can
// move each to its node's new row; the two calls come in pairs.
void TModeloArvore::InicioReordenacao() {
    emit layoutAboutToBeChanged();
    FPersistentes.clear();
    FNosPersistentes.clear();
    for (const QModelIndex& i : persistentIndexList()) {
        FPersistentes.append(i);
        FNosPersistentes.append(No(i));
    }
}

void TModeloArvore::FimReordenacao() {
    QModelIndexList de, para;
    for (int k = 0; k < FPersistentes.size(); ++k) {
        de.append(FPersistentes[k]);
        // Indice is computed after the reordering, so it gives the node's new row.
        para.append(Indice(FNosPersistentes[k]));
    }
    changePersistentIndexList(de, para);
    FPersistentes.clear();
    FNosPersistentes.clear();
    emit layoutChanged();
}

void TModeloArvore::NoAlterado(TNoArvore* no) {
    const QModelIndex i = Indice(no);
    // A node with no valid index sends no signal.
    if (i.isValid()) emit dataChanged(i, i);
}

void TModeloArvore::NoExpandido(TNoArvore* no) { emit PedirExpansao(Indice(no)); }

// ------------------------------------------------------------------ TtvwArvore

TtvwArvore::TtvwArvore(TArvore* arvore, QWidget* pai) : QTreeView(pai), FModelo(new TModeloArvore(arvore, this)) {
    setObjectName("tvwArvore");
    setModel(FModelo);
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Long names are never cut: the column is as wide as its widest text and
    // the tree scrolls sideways.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(FModelo, &TModeloArvore::PedirExpansao, this, [this](const QModelIndex& i) { expand(i); });
    // An invalid current index gives a null node.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual, const QModelIndex&) { emit NoSelecionadoMudou(FModelo->No(atual)); });
}

TNoArvore* TtvwArvore::NoSelecionado() const { return FModelo->No(currentIndex()); }

// A node without a valid index leaves the selection as it was; otherwise the change of current
// index fires currentChanged and so NoSelecionadoMudou.
void TtvwArvore::SelecionarNo(TNoArvore* no) {
    const QModelIndex i = FModelo->Indice(no);
    if (!i.isValid()) return;
    scrollTo(i);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
}
