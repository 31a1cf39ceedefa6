#pragma once
// What a company and the responsible party have in common: the inscription
// (type and number), the corporate name, the address, the telephone, the
// contact and the row state letter of SVADBG02_EMPRESA ('E' company, 'R'
// responsible party only, 'A' responsible party that is also a company).
#include "registry/unTEndereco.h"
#include "store/unTData.h"
#include "store/unTNegocio.h"

#include <QString>
#include <memory>

class TEstabelecimento : public TNegocio {
public:
    TEstabelecimento();
    ~TEstabelecimento() override;

    // ---------------------------------------------------------------- fields
    int TipoInscricao() const { return FTipoInscricao; }           // 1 CNPJ, 2 CEI
    const QString& Inscricao() const { return FInscricao; }         // 14 digits after loading
    const QString& RazaoSocial() const { return FRazaoSocial; }
    TEndereco* Endereco();                                          // created on first use, owned
    const QString& Contato() const { return FContato; }
    const QString& Telefone() const { return FTelefone; }
    const QString& DDD() const { return FDDD; }
    const QString& Email() const { return FEmail; }
    TDateTime DataPagamento() const { return FDataPagamento; }
    const QString& Estado() const { return FEstado; }               // "E", "R" or "A"

    void DefinirTipoInscricao(int v) { FTipoInscricao = v; }
    void DefinirInscricao(const QString& v) { FInscricao = v; }
    void DefinirRazaoSocial(const QString& v) { FRazaoSocial = v; }
    void DefinirContato(const QString& v) { FContato = v; }
    void DefinirTelefone(const QString& v) { FTelefone = v; }
    void DefinirDDD(const QString& v) { FDDD = v; }
    void DefinirEmail(const QString& v) { FEmail = v; }
    void DefinirDataPagamento(TDateTime v) { FDataPagamento = v; }
    void DefinirEstado(const QString& v) { FEstado = v; }

    // The inscription number as a 64-bit value (0 when it is not a number).
    qint64 InscricaoNumero() const;
    // Type 1: the number with 14 digits; type 2: with 12 digits; other types: "0".
    QString InscricaoFormatada() const;

    // ---------------------------------------------------------------- checks
    // Each clears the message code, answers true when the value passed and
    // otherwise leaves the code named beside it. They never raise.
    bool ValidarTipoInscricao();                        // 0129
    bool ValidarInscricao();                            // 0021 CNPJ, 0018 CEI (0129 other types)
    bool ValidarRazaoSocial(bool brancosDuplos = false); // 0177; the name is kept trimmed
    bool ValidarDDD();                                  // 0024; the area code is rewritten with 4 digits
    bool ValidarTelefone();                             // 0128
    bool ValidarEmail();                                // 0065; empty passes
    // The address checks, run on Endereco(); the code is left here with four
    // digits (0096, 0095, 0094, 0101, 0132, 0133).
    bool ValidarLogradouro();
    bool ValidarBairro();
    bool ValidarCidade();
    bool ValidarCEP();
    bool ValidarUF();

    // Rules of the checks, for callers that hold the values elsewhere.
    static bool RegraDDD(const QString& ddd, QString* formatado = nullptr);
    static bool RegraTelefone(const QString& telefone);
    static bool RegraEmail(const QString& email);

    // ------------------------------------------------------------- loading
    // The standard select WHERE type and number, in any state; loads the row
    // when found (true). A database failure leaves 0144 and answers false.
    virtual bool CarregarPorChave(int tipo, qint64 numero);
    bool CarregarPorChave(int tipo, const QString& numero);

    // The standard select of a company row: its column list and FROM clause.
    static QString SelectPadrao();
    static QString FromPadrao();

    void DefinirSQL() override;
    void Limpar() override {}
    void CarregarAtributos() override;

protected:
    // Consultar (the standard select with the given WHERE and ORDER BY, on its
    // first row); a database failure leaves 0144 and answers false.
    bool ConsultarSemFalha(const QString& condicao);
    // "WHERE EMP.NU_TIPO_INSO_EMPRA = t AND EMP.NU_INSCRICAO = n" for the own key.
    QString CondicaoChave(const QString& alias = QStringLiteral("EMP.")) const;
    static QString CondicaoChave(int tipo, qint64 numero, const QString& alias);
    // Leaves the address check's code as a four-digit code of this object.
    bool CopiarCodigoEndereco(bool ok);

    int FTipoInscricao = 0;
    QString FInscricao;
    QString FRazaoSocial;
    std::unique_ptr<TEndereco> FEndereco;
    QString FContato;
    QString FTelefone;
    QString FDDD;
    QString FEmail;
    TDateTime FDataPagamento = DataVazia;
    QString FEstado;
};
