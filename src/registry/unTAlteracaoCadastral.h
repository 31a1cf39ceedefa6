#pragma once
// Registration changes (SVADBG05_ALTERACAO_CADASTRAL): the worker data held by
// the fund operator differ from the registry. The only kind produced is 406, a
// different worker name, created by the balance load; the user either adopts
// the operator's name (answer 'N') or confirms the change, which is then sent
// with the termination file.
#include "registry/unTChaveVinculo.h"
#include "store/unTNegocio.h"

#include <QString>
#include <memory>

class TTrabalhador;

class TAlteracaoCadastral : public TNegocio {
public:
    static constexpr int ALTERACAO_NOME = 406;

    TAlteracaoCadastral();
    ~TAlteracaoCadastral() override;

    // ---------------------------------------------------------------- fields
    QString Confirmacao;        // 'N' pending, 'S' confirmed
    QString PIS;                // digits
    QString ConteudoAnterior;   // for 406: the name on the operator's account
    QString Inscricao;          // digits
    QString TipoAlteracao;      // digits; "406" worker name
    QString Categoria;          // digits
    QString TipoInscricao;      // digits
    TDateTime Admissao = DataVazia;
    QString EmpregadoNovra;     // the operator's number of the worker account
    QString EmpresaNovra;       // the operator's number of that account's company

    // The worker of the PIS (created on first use; loaded when this object
    // loads related ones).
    TTrabalhador* Trabalhador();

    // ------------------------------------------------------------- queries
    // The rows of a bond (all when the key is not set), by kind.
    bool ListarPorVinculo();
    // A name change (406) of the bond, for this object's operator account when set.
    bool ExisteAlteracaoNome();
    // True when the name equals the stored name of the PIS, ignoring case.
    static bool NomeConfere(const QString& nome, const QString& pis);

    // --------------------------------------------------------------- writes
    // False on a database failure (no message code).
    bool Incluir();
    bool Alterar();
    // todos: every row; otherwise the company's rows, narrowed by the PIS, the
    // category, the admission date and the change type when present.
    bool Excluir(bool todos);
    // The user's answer to a pending change of the bond: 'N' adopts the
    // operator's name into the registry and removes the bond's change rows;
    // any other answer confirms the rows of the account with that name and
    // drops the other pending rows of the bond. Failures propagate (the
    // caller rolls back); confirming a name that no account of the bond holds
    // raises ENegocio and changes nothing.
    static void Confirmar(int tipoInscricao, int categoria, QChar resposta, const QString& nome, TDateTime admissao,
                          qint64 pis, qint64 inscricao);

    // The user's answer to a pending name change of the bond, inside the
    // caller's transaction. 'N' (adopt): the operator's name must pass the
    // worker's name rule; refused → false with the worker's code in codigo and
    // nothing changed; accepted → nome becomes the name as the rule leaves it
    // and is adopted (Confirmar 'N'). Any other answer confirms (Confirmar).
    // Failures propagate.
    static bool Responder(const TChaveVinculo& chave, QChar resposta, QString& nome, QString& codigo);
    // The pending name changes ('N', 406) of every bond, by company, PIS and account.
    bool ListarPendentes();
    // The name the operator holds on that account of the bond (the text of
    // the change's node in the tree); empty when there is no such account.
    static QString NomeOperador(const TChaveVinculo& chave, const QString& conta);

    void DefinirSQL() override;
    void Limpar() override;
    void CarregarAtributos() override;

private:
    QString CondicaoVinculo() const;
    std::unique_ptr<TTrabalhador> FTrabalhador;
};
