/*
 * Declares the Qt model that mirrors TArvore and the tree view built on it. The model's private
 * overrides are the IObservadorArvore callbacks, which TArvore calls in begin/end pairs, and the
 * public ones answer the view's queries. The view creates its own model with itself as parent.
 */
#pragma once
// The navigation tree on screen: a tree model over TArvore's nodes, told of
// every change, and the tree view of the main window.
#include "app/unTArvore.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QTreeView>

class TModeloArvore : public QAbstractItemModel, public IObservadorArvore {
    Q_OBJECT
public:
    // Lets callers read the node's image number without going through the drawn icon.
    static constexpr int PapelImagem = Qt::UserRole + 1; // the node's image number

    explicit TModeloArvore(TArvore* arvore, QObject* pai = nullptr);
    ~TModeloArvore() override;

    TArvore* Arvore() const { return FArvore; }
    TNoArvore* No(const QModelIndex& i) const;
    QModelIndex Indice(const TNoArvore* no) const;
    static QIcon IconeImagem(int imagem);

    QModelIndex index(int linha, int coluna, const QModelIndex& pai = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& filho) const override;
    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& i, int papel = Qt::DisplayRole) const override;

signals:
    // Asks the view to expand the row; emitted after a reset for nodes marked Expandido and when a
    // node is expanded.
    void PedirExpansao(const QModelIndex& i);

private:
    void InicioRedefinicao() override { beginResetModel(); }
    void FimRedefinicao() override;
    void InicioInclusao(TNoArvore* pai, int linha) override;
    void FimInclusao() override { endInsertRows(); }
    void InicioRemocao(TNoArvore* no) override;
    void FimRemocao() override { endRemoveRows(); }
    void InicioReordenacao() override;
    void FimReordenacao() override;
    void NoAlterado(TNoArvore* no) override;
    void NoExpandido(TNoArvore* no) override;

    TArvore* FArvore;
    // Parallel lists, filled only between InicioReordenacao and FimReordenacao and cleared
    // afterwards.
    QList<QPersistentModelIndex> FPersistentes;
    QList<TNoArvore*> FNosPersistentes;
};

class TtvwArvore : public QTreeView {
    Q_OBJECT
public:
    explicit TtvwArvore(TArvore* arvore, QWidget* pai = nullptr);
    TModeloArvore* Modelo() const { return FModelo; }
    TNoArvore* NoSelecionado() const;
    // Selects (and shows) the node; the selection signal follows.
    void SelecionarNo(TNoArvore* no);

signals:
    void NoSelecionadoMudou(TNoArvore* no);

private:
    TModeloArvore* FModelo;
};
