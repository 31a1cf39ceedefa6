#pragma once
// The postal address of a company or of the responsible party, with the checks
// of its fields. Its codes are kept without leading zeros ("96", "101"...);
// whoever shows them pads them to four digits.
#include "store/unTNegocio.h"

#include <QString>

class TEndereco : public TNegocio {
public:
    TEndereco();

    const QString& Logradouro() const { return FLogradouro; }
    const QString& Bairro() const { return FBairro; }
    const QString& Cidade() const { return FCidade; }
    const QString& CEP() const { return FCEP; }
    const QString& UF() const { return FUF; }
    void DefinirLogradouro(const QString& v) { FLogradouro = v; }
    void DefinirBairro(const QString& v) { FBairro = v; }
    void DefinirCidade(const QString& v) { FCidade = v; }
    void DefinirCEP(const QString& v) { FCEP = v; }
    void DefinirUF(const QString& v) { FUF = v; }

    // Street, district and town: the address text rule; the value is kept trimmed.
    bool ValidarLogradouro();   // 96
    bool ValidarBairro();       // 95
    bool ValidarCidade();       // 94
    bool ValidarCEP();          // 101
    bool ValidarUF();           // 132 empty, 133 unknown state (0144 when the database fails)

    // The address text rule: not empty, no leading blank, no two blanks side by
    // side, only blanks, digits and A-Z, no letter or blank three times in a row.
    static bool TextoEnderecoValido(const QString& texto) { return RegraTexto(texto, true); }
    // The same rule with the two-blank test optional (the corporate name).
    // Trailing blanks are ignored: the value is kept trimmed.
    static bool RegraTexto(const QString& texto, bool verificarBrancosDuplos);
    static bool RegraCEP(const QString& cep);

    // Copies the address columns of a row (DE_LOGRADOURO, NO_BAIRRO,
    // NO_LOCALIDADE, NU_CEP, SG_UF) from a dataset's current row.
    void CarregarDe(const TDataSet& ds);

    void DefinirSQL() override;
    void Limpar() override {}
    void CarregarAtributos() override;

private:
    QString FLogradouro;
    QString FBairro;
    QString FCidade;
    QString FCEP;
    QString FUF;
};
