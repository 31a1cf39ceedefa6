#pragma once
// A company (employer): the common establishment data plus the activity code
// (CNAE), the FPAS code, the Simples option and, in the balance listing, the
// company's balance. Lives in SVADBG02_EMPRESA in state 'E', or 'A' when the
// responsible party is also the company.
#include "registry/unTEstabelecimento.h"

#include <QString>
#include <functional>

class TEmpresa : public TEstabelecimento {
public:
    TEmpresa();

    // ---------------------------------------------------------------- fields
    int Simples() const { return FSimples; }
    const QString& CNAE() const { return FCNAE; }
    const QString& FPAS() const { return FFPAS; }
    double SaldoEmpresa() const { return FSaldoEmpresa; } // 0 unless the last query had SALDO_EMPRESA
    void DefinirSimples(int v) { FSimples = static_cast<qint16>(v); }
    void DefinirCNAE(const QString& v) { FCNAE = v; }
    void DefinirFPAS(const QString& v) { FFPAS = v; }

    // ---------------------------------------------------------------- checks
    bool ValidarCNAE();     // 0019 empty, 0140 not digits or unknown
    // 0070 empty, 0244 not digits or unknown, 0226 FPAS 868 without CEI,
    // 0429 category-6 bonds under another FPAS, 0432 FPAS 868 with bonds of
    // other categories. A later failure overwrites an earlier one.
    bool ValidarFPAS();
    // Every step runs; the last failure's code stays: 0123, 0124, 0213, 0126.
    bool ValidarSimples();

    // ------------------------------------------------------ loads and lists
    // States 'E' and 'A' only; 0144 on a database failure.
    bool CarregarPorChave(int tipo, qint64 numero) override;
    using TEstabelecimento::CarregarPorChave;
    // States 'E' and 'A' ordered by name, type and number; the first row is loaded.
    // Each answers false (0144) when the database fails.
    bool ListarEmpresas();
    bool ListarEmpresasComVinculos();
    // Companies with their balance (sum of their accounts in a situation other
    // than 3). With todas false the type, the PIS and the number narrow the
    // list when above 0; ordem is an ORDER BY text (none when empty).
    bool ListarEmpresasComSaldo(int tipo, bool todas, const QString& ordem, qint64 pis, qint64 numero);
    // Walks the current rows from the first and loads the one whose inscription
    // number equals the given number; false at the end or for an empty text.
    bool LocalizarPorInscricao(const QString& numero);
    // States 'E' and 'A' whose corporate name contains the text.
    bool PesquisarPorRazaoSocial(const QString& texto);
    // Number of bonds of the company with (igual) or without the category.
    // Database failures raise.
    static int ContarVinculosCategoria(int tipo, int categoria, bool igual, qint64 numero);

    // --------------------------------------------------------------- storage
    // Insert, or turn the responsible party's row into the company ('R' -> 'A').
    // 0207 when the company exists (false, nothing written). A database failure
    // leaves 0144 and raises.
    bool Incluir();
    // Updates the company data (not the contact, e-mail or state); 0144 and
    // false on a database failure.
    bool Alterar();
    // Deletes the company with its bonds, everything hanging on them and the
    // workers left without bonds; the responsible party's row ('A') stays as
    // 'R'. Runs inside the caller's transaction; a database failure leaves 0144
    // and raises so that the caller rolls back.
    bool Excluir();
    // 'R' -> 'A' and 'A' -> 'R' (CNAE, FPAS and Simples emptied). False on a
    // database failure (no code).
    bool PromoverResponsavel();
    bool RebaixarResponsavel();

    // Told the responsible party's new state letter after a promotion or a
    // demotion (the navigation tree keeps its record in line through it).
    using TAvisoEstadoResponsavel = std::function<void(const QString& estado)>;
    static void DefinirAvisoEstadoResponsavel(TAvisoEstadoResponsavel aviso);

    void CarregarAtributos() override;

private:
    // The state letter of this inscription in the database; false when no row.
    bool EstadoArmazenado(QString& estado) const;
    void ExecutarAlterar();
    void ExecutarPromover();
    void ExecutarRebaixar();
    void ExcluirVinculos();
    bool Listar(const QString& condicao);
    static QString CondicaoEmpresas();
    static QString OrdemPadrao();

    qint16 FSimples = 0;
    QString FCNAE;
    QString FFPAS;
    double FSaldoEmpresa = 0.0;
};
