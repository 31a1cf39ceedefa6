#pragma once
// The worker of the registry (SVADBG03_EMPREGADO), identified by the PIS,
// together with the one employment bond current in its result set: one row of
// its queries is one bond of one worker. Saving a worker saves the bond, its
// consignee loans, its job-vacancy replacement row and its termination data.
#include "registry/unTChaveVinculo.h"
#include "store/unTDataSet.h"
#include "store/unTNegocio.h"

#include <QList>
#include <QStringList>
#include <memory>

class TVinculo;

class TTrabalhador : public TNegocio {
public:
    TTrabalhador();
    ~TTrabalhador() override;

    // ---------------------------------------------------------------- fields
    QString PIS;                 // 11 digits
    QString GrauInstrucao;
    QString Nome;
    QString CTPS;                // at most 7 digits
    QString SerieCTPS;           // at most 5 digits
    int Sexo = 0;                // 1 male, 2 female
    TDateTime Nascimento = DataVazia;
    QString CPF;                 // 11 digits or empty
    int DDDCelular = 0;
    int Celular = 0;

    // The current bond (created on first use, owned); its worker is this object.
    TVinculo* Vinculo();
    // The loan list of the worker form (row 0 header; institution, contract,
    // "dd/mm/yyyy"): handed to the current bond.
    void DefinirConsignados(const QList<QStringList>& grade);

    // ---------------------------------------------------------------- checks
    bool ValidarPIS();
    bool ValidarGrauInstrucao();
    bool ValidarNome();
    bool ValidarCTPS(bool obrigatorio);
    bool ValidarSerieCTPS(bool obrigatorio);
    bool ValidarCelular();
    bool ValidarSexo();
    bool ValidarNascimento();
    bool ValidarCPF();

    // ------------------------------------------------------------- queries
    // True (0208) when the current bond is already stored.
    bool ExisteVinculo();
    // Loads the worker with that bond. Raises after leaving 0144 on a database
    // failure.
    bool CarregarVinculo(int tipoInscricao, qint64 inscricao, TDateTime admissao, int categoria, qint64 pis);
    bool CarregarPorPIS(qint64 pis);
    QString NomePorPIS(const QString& pis);
    bool ListarTodos();
    bool PesquisarPorNome(const QString& texto);
    bool ListarPorEmpresa(int tipoInscricao, qint64 inscricao);
    static TDataSetPtr ListarConsignados(int tipoInscricao, qint64 inscricao, TDateTime admissao, int categoria,
                                         qint64 pis);
    void AjustarCTPSCategoria();

    // ----------------------------------------------------------- storage
    // Each raises after leaving 0144 on a database failure (the caller rolls
    // back its transaction).
    bool Incluir();
    bool Alterar(bool somenteTrabalhador = false);
    bool Excluir(bool empresaInteira = false);
    bool GravarConsignados();
    bool ExcluirConsignados();
    bool GravarReposicaoVaga();
    bool ExcluirReposicaoVaga();
    bool AtualizarSaldoRescisorio(int tipoInscricao, int categoria, TDateTime admissao, qint64 pis,
                                  qint64 inscricao);
    bool AtualizarSaldosRescisorios(int tipoInscricao, qint64 inscricao);

    void DefinirSQL() override;
    void Limpar() override;
    void CarregarAtributos() override;

private:
    bool ConsultarTrabalhador(const QString& clausulas, bool propagar);
    std::unique_ptr<TVinculo> FVinculo;
};
