#pragma once
// The navigation tree of the main window: the responsible party at the root,
// its companies below it, each company's employment bonds below the company
// and, under a bond, the pending name changes reported by the fund operator.
// Beside the visible nodes the object keeps a flat list of tree records, one
// per node, with the node's keys and its participation mark, so that windows
// and the movement find and update nodes without reading the database again.
// The nodes themselves are plain data; a window shows them through an
// observer (see IObservadorArvore) that is told of every change, so the list
// and what the user sees always hold the same nodes.
#include "calc/unTMovimento.h"
#include "store/unTData.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// Image numbers: state markers read by the main window's enabling rules.
enum TImagemArvore {
    imgResponsavel = 0,
    imgEmpresa = 1,
    imgVinculo = 3,
    imgEmpresaParticipante = 9,
    imgVinculoParticipante = 11,
    imgAlteracaoNome = 16,
    imgVinculoFechado = 23,
    imgEmpresaFechada = 24,
    imgVinculoGuiaCarregada = 25
};

// One visible node. Children are kept sorted by text.
class TNoArvore {
public:
    QString Texto;
    int Imagem = 0;

    TNoArvore* Pai() const { return FPai; }
    int Nivel() const;
    int Linha() const; // position among its parent's children (0 for a root)
    int QuantidadeFilhos() const { return static_cast<int>(FFilhos.size()); }
    TNoArvore* Filho(int i) const { return FFilhos.at(static_cast<size_t>(i)).get(); }
    bool Expandido = false;

private:
    friend class TArvore;
    TNoArvore* FPai = nullptr;
    std::vector<std::unique_ptr<TNoArvore>> FFilhos;
};

// One record per node.
struct TRegistroArvore {
    int TipoInscricao = 0;      // NU_TIPO_INSO_EMPRA
    qint64 Inscricao = 0;       // NU_INSCRICAO
    qint64 PIS = 0;             // bond's NU_PIS; 0 for root and companies
    int Categoria = 0;          // NU_CATEGORIA
    TDateTime DataAdmissao = DataVazia;
    int Marca = 0;              // bond: IC_ESTADO_MOVIMENTO; company: company state; root and "C": 0
    TNoArvore* No = nullptr;
    int SituacaoConta = -1;     // account situation at the operator; -1 when absent
    QString Tipo;               // "R", "A", "E", "F" or "C"
    bool Validado = false;      // bond: IC_VALIDACAO_VINCULO = 'S'
};

// Told of every change of the nodes (the window's tree model).
class IObservadorArvore {
public:
    virtual ~IObservadorArvore() = default;
    virtual void InicioRedefinicao() = 0;                       // the whole tree is about to change
    virtual void FimRedefinicao() = 0;
    virtual void InicioInclusao(TNoArvore* pai, int linha) = 0; // pai null: a root
    virtual void FimInclusao() = 0;
    virtual void InicioRemocao(TNoArvore* no) = 0;
    virtual void FimRemocao() = 0;
    virtual void InicioReordenacao() = 0;                       // same nodes, other order
    virtual void FimReordenacao() = 0;
    virtual void NoAlterado(TNoArvore* no) = 0;                 // text or image
    virtual void NoExpandido(TNoArvore* no) = 0;
};

class TArvore {
public:
    TArvore();
    ~TArvore();
    TArvore(const TArvore&) = delete;
    TArvore& operator=(const TArvore&) = delete;

    // ------------------------------------------------------------- loading
    // Clears the list and the nodes and loads both with one query. False when
    // the database holds no company or the load failed (UltimoErro() then
    // holds the reason, "Não existe responsável cadastrado." when there are
    // companies but no responsible party).
    bool CarregarArvore(bool comProgresso = false);
    // Called once per row while loading (repaint, progress step) and, with
    // progress, once at the end with atual == total.
    void DefinirAcompanhamento(std::function<void(int atual, int total, bool comProgresso)> f) {
        FAcompanhamento = std::move(f);
    }
    // The statement of the load (exposed for the log and the tests).
    static QString SqlArvore();
    // The text of the error that ended the last load (empty after a good load).
    const QString& UltimoErro() const { return FUltimoErro; }

    // ------------------------------------------------------- nodes and list
    TNoArvore* Raiz() const { return FRaizes.empty() ? nullptr : FRaizes.front().get(); }
    int QuantidadeRaizes() const { return static_cast<int>(FRaizes.size()); }
    TNoArvore* RaizNumero(int i) const { return FRaizes.at(static_cast<size_t>(i)).get(); }
    int QuantidadeRegistros() const { return static_cast<int>(FRegistros.size()); }
    const TRegistroArvore& Registro(int i) const { return FRegistros.at(static_cast<size_t>(i)); }
    // Index of the record of a node; -1 when none.
    int IndiceDoNo(const TNoArvore* no) const;
    TRegistroArvore* RegistroDoNo(const TNoArvore* no);

    // ------------------------------------------------------ current record
    const TRegistroArvore& Atual() const { return FAtual; }
    int IndiceAtual() const { return FIndiceAtual; }
    // Last message code of a failed movement check.
    QString CodigoMensagem;
    // First / next record of the list; ENegocio "Árvore vazia." on an empty list.
    void Primeiro();
    void Proximo();
    bool Fim() const { return FIndiceAtual >= QuantidadeRegistros(); }

    // -------------------------------------------------------------- lookups
    // Each lookup that succeeds makes the found record current.
    bool SelecionarNo(const TNoArvore* no);
    // First company record ("E" or "A", PIS 0) with that number, from the second record on.
    bool LocalizarEmpresa(qint64 inscricao);
    // First bond record ("F" or "C") of that company with a PIS.
    bool LocalizarVinculo(int tipoInscricao, qint64 inscricao);
    bool LocalizarVinculoChave(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                               TDateTime dataAdmissao, const QString& tipo);
    // Upper-cased, trimmed names read from the database for the current record.
    QString NomeEmpresa() const;
    QString NomeTrabalhador() const;

    // --------------------------------------------------------------- counts
    // Records of kind "F" or "C" whose mark lies in [de, ate].
    int ContarMarcas(int de, int ate, bool pararNoPrimeiro = false) const;
    // The same within the records that follow the company's record.
    int ContarMarcasEmpresa(const TNoArvore* empresa, int de, int ate) const;
    int ContarVinculosEmpresa(const TNoArvore* empresa) const;
    int ContarParticipantes() const;

    // ---------------------------------------------------- changes in place
    // Adds a node after a form saved a new company or bond: without a parent
    // the node becomes a new root; the record goes into the list (a bond right
    // after the records of its company). Returns the new node.
    TNoArvore* IncluirNo(const TRegistroArvore& registro, TNoArvore* pai, int imagem, const QString& texto);
    // New text for a node; kind "A" renames the root and the responsible
    // party's company node; kinds "A"/"E" at level 1 bring the inscription of
    // the company's bond records in line with the company; kind "F" renames
    // every bond node of the same PIS.
    void RenomearNo(const QString& texto, const QString& tipo, TNoArvore* no);
    // New key (and kind letter) of a node's record, e.g. after the responsible
    // party or a company was saved under another inscription.
    void AlterarChave(TNoArvore* no, int tipoInscricao, qint64 inscricao, const QString& tipo);
    // Removes the node, its children and their records; a bond's company gets
    // its state and image again.
    void RemoverNo(TNoArvore* no);
    // Sets a bond's mark (its movement state) and image, and its company's.
    void AlterarMarca(TNoArvore* vinculo, int marca);
    // Brings every bond's mark and image (and its company's) in line with the
    // movement states in the database, read with one query; only the nodes
    // that changed are reported. Returns the number of bonds changed.
    int SeguirMarcas();
    // Sorts every level again by text.
    void Reordenar();
    void ExpandirNo(TNoArvore* no);
    // "DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO".
    void EncerrarMovimento();
    void Limpar();

    // --------------------------------------------------------- state rules
    static int ImagemVinculo(int estadoMovimento);
    static int ImagemEmpresa(int estadoEmpresa);
    // 1 when any bond is in state 1; otherwise 2 when there are bonds and none
    // in state 0; otherwise 0.
    static int EstadoEmpresa(const std::vector<int>& estadosVinculos);
    // The company state of the company node from its bond records.
    int EstadoEmpresaDoNo(const TNoArvore* empresa) const;

    void AdicionarObservador(IObservadorArvore* o);
    void RemoverObservador(IObservadorArvore* o);

private:
    TNoArvore* NovoNo(TNoArvore* pai, const QString& texto, int imagem, bool avisar);
    void InserirOrdenado(TNoArvore* pai, std::unique_ptr<TNoArvore> no, bool avisar);
    void TornarAtual(int indice);
    void AtualizarEmpresa(TNoArvore* empresa);
    void RenomearVinculosDoPIS(qint64 pis, const QString& texto);
    void OrdenarFilhos(std::vector<std::unique_ptr<TNoArvore>>& filhos);
    int FimDaEmpresa(int indiceEmpresa) const; // one past the company's last record
    void RemoverRegistrosDe(const TNoArvore* no); // records of the node and its descendants

    template <typename F> void Avisar(F f) {
        for (IObservadorArvore* o : FObservadores) f(o);
    }

    std::vector<std::unique_ptr<TNoArvore>> FRaizes;
    std::vector<TRegistroArvore> FRegistros;
    TRegistroArvore FAtual;
    int FIndiceAtual = -1;
    std::vector<IObservadorArvore*> FObservadores;
    std::function<void(int, int, bool)> FAcompanhamento;
    QString FUltimoErro;
};

// The one tree of the process.
TArvore* Arvore();

// The movement scope of a node: the root for everything, a company, a bond.
TEscopoMovimento EscopoDoNo(const TNoArvore* no);

inline const char* const MSG_SEM_RESPONSAVEL = "Não existe responsável cadastrado.";
inline const char* const MSG_ARVORE_VAZIA = "Árvore vazia.";
