#pragma once
// An employment bond (SVADBG04_VINCULO_EMPREGATICIO): a worker (PIS) tied to a
// company under a category from an admission date, ended by a movement. Holds
// the bond's field checks, the check chain over a list of bonds with the
// recording of inconsistencies, the validation flag and the movement state.
// Owns, created on first use, its company, its worker and its termination data.
#include "registry/unTChaveVinculo.h"
#include "store/unTNegocio.h"

#include <QList>
#include <QStringList>
#include <memory>

class TEmpresa;
class TTrabalhador;
class TRescisao;

// A type-40 record of a payroll file, as the admission check reads it.
struct TAdmissaoArquivo {
    qint64 pis = 0;
    TDateTime admissao = DataVazia;
};

// The responsible party written into recorded inconsistencies.
struct TIdentificacaoResponsavel {
    int tipoInscricao = 0;
    QString inscricao;
    QString nome;
};

class TVinculo : public TNegocio {
public:
    TVinculo();
    ~TVinculo() override;

    // ---------------------------------------------------------------- fields
    int TipoInscricao = 0;             // company: 1 CNPJ, 2 CEI
    qint64 Inscricao = 0;
    qint64 PIS = 0;
    int Categoria = 0;                 // -1 and 0: not chosen
    TDateTime Admissao = DataVazia;
    int EstadoMovimento = 0;           // 0 .. 3
    int TipoInscricaoTomador = 0;      // 0 none, 1 CNPJ, 2 CEI
    qint64 InscricaoTomador = 0;
    int Horas = 0;                     // weekly working hours
    int TipoAviso = 0;                 // 1 worked, 2 indemnified, 3 absence/dismissal
    QString ReposicaoVagas = "N";      // 'S' / 'N'
    QString CBO;
    QString Movimentacao;              // I1 .. I6, L
    QString Saque;                     // withdrawal code, two digits
    TDateTime DataOpcao = DataVazia;
    TDateTime DataMovimentacao = DataVazia;
    TDateTime DataAviso = DataVazia;   // notice start
    QString DescricaoMovimentacao;
    bool Validacao = false;            // failed the check chain
    QString Banco;                     // three digits or empty
    QString Agencia;
    QString Conta;
    QString Consignado = "N";          // 'S' / 'N'
    // Job-vacancy replacement row.
    QString VagaPNE;
    QString CBOReposicao;
    int DDDRecrutador = 0;
    int TelefoneRecrutador = 0;
    QString AppNovra;
    QString EmailReposicao;
    // Extra text left by ValidarReformaTrabalhista with 0509, 0510, 0511.
    QString Detalhe;

    TChaveVinculo Chave() const { return {TipoInscricao, Inscricao, PIS, Categoria, Admissao}; }
    void DefinirChave(const TChaveVinculo& chave);

    // The loan list handed over by the worker form: row 0 is the header, then
    // one row per loan: institution code, contract number, contract date
    // ("dd/mm/yyyy").
    QList<QStringList> Consignados;

    // ------------------------------------------------------- related objects
    TEmpresa* Empresa();
    TTrabalhador* Trabalhador();
    TRescisao* Rescisao();
    // Used by a worker that owns this bond: Trabalhador() then answers it.
    void DefinirTrabalhadorDono(TTrabalhador* trabalhador) { FTrabalhadorDono = trabalhador; }

    // ---------------------------------------------------------------- checks
    bool ValidarCategoria(bool somenteBasica = false);
    bool ValidarCBO();
    bool ValidarAdmissao(bool comTrabalhador = false, const QList<TAdmissaoArquivo>* registrosArquivo = nullptr);
    bool ValidarDataOpcao();
    bool ValidarDataMovimentacao();
    bool ValidarMovimentacao();
    bool ValidarReformaTrabalhista();
    bool ValidarTipoAviso();
    bool ValidarDataAviso();
    bool ValidarHoras();
    bool ValidarReposicaoVagas();
    bool ValidarSaque();
    bool ValidarTomador();
    bool ValidarInscricaoTomador();
    bool ValidarBanco();
    bool ValidarAgencia();
    bool ValidarConta();
    bool ValidarContratos();
    bool ValidarInstituicoes();
    bool ValidarInstituicoesCadastradas();
    bool ValidarDatasContrato();
    bool ValidarEmailReposicao();

    // ------------------------------------------------------ loads and updates
    bool CarregarPorChave(const TChaveVinculo& chave);
    bool ListarTodos();
    // Bonds in movement state 1; unless todos, each filter above 0 (a valid
    // admission date) narrows the list. True when any.
    bool ListarMovimento(bool todos, int tipoInscricao = 0, qint64 inscricao = 0, qint64 pis = 0,
                         int categoria = 0, TDateTime admissao = DataVazia);
    static QString MovimentacaoPorChave(const TChaveVinculo& chave);
    static double DissidioPorChave(const TChaveVinculo& chave);
    // Writes the validation flag: of this bond (taking it out of the movement
    // when it was marked and failed), or of every bond followed by the bulk
    // withdrawal of failed marked bonds. 0144 and false on a database failure.
    bool MarcarValidacao(bool todos, bool falhou);
    // The check chain over every bond of the current list from the current
    // position to the end; records an inconsistency (kind 3) for each failing
    // bond when gravar is set; marks each bond. Returns the last bond's code.
    QString ValidarVinculos(bool gravar, bool* temInconsistencias = nullptr,
                            const TIdentificacaoResponsavel* responsavel = nullptr);
    QString DescricaoAviso() const;

    void DefinirSQL() override;
    void Limpar() override;
    void CarregarAtributos() override;

private:
    bool Falhar(const QString& codigo);
    // Runs the chain on the current bond; the failing code or empty.
    QString ValidarVinculoAtual();

    std::unique_ptr<TEmpresa> FEmpresa;
    std::unique_ptr<TTrabalhador> FTrabalhador;
    std::unique_ptr<TRescisao> FRescisao;
    TTrabalhador* FTrabalhadorDono = nullptr;
};
