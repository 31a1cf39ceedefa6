#pragma once
// The termination calculation: for one bond and the payment date of the open
// movement, the due date and the six amounts of each of the four lines (406
// deposit of the month before termination, 407 deposit of the month of
// termination, 408 deposit of the indemnified notice period, 400 termination
// fine), and their storage in the bond's termination record.
//
// Every rate, threshold and date of the rules is fixed here; the coefficients
// come from the loaded index tables (the three lookups below). Amounts are
// truncated to cents, never rounded half-up.
//
// The engine reads a bond's inputs as one plain record (TDadosCalculo), filled
// by one query (CarregarDados / ListarDados) or by the caller; the registry
// objects fill it from what they have loaded.
#include "calc/unTDiaUtil.h"
#include "store/unTData.h"
#include "store/unTCentavos.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <array>
#include <optional>
#include <vector>

class TVinculo;

// The index rows an engine has read, by statement: the first row's values in
// column order, or none for an empty result. The index tables do not change
// during a calculation run, so an engine reads each row once.
struct TCacheIndices {
    QHash<QString, std::optional<QVector<double>>> linhas;
    // The same rows by lookup (kind and dates as day numbers), so a row already
    // read costs no statement text.
    struct TChave {
        int tipo = 0;
        qint64 a = 0, b = 0, c = 0;
        bool operator==(const TChave& o) const { return tipo == o.tipo && a == o.a && b == o.b && c == o.c; }
    };
    QHash<TChave, std::optional<QVector<double>>> porChave;
    void Limpar() {
        linhas.clear();
        porChave.clear();
    }
};
inline size_t qHash(const TCacheIndices::TChave& k, size_t semente = 0) {
    return qHashMulti(semente, k.tipo, k.a, k.b, k.c);
}

// What the calculation reads of a bond, its termination record and its company.
struct TDadosCalculo {
    // bond key
    int tipoInscricao = 0;
    qint64 inscricao = 0;
    qint64 pis = 0;
    int categoria = 0;
    TDateTime admissao = DataVazia;
    // bond
    int estadoMovimento = 0;
    int avisoPrevio = 0;               // IC_AVISO_PREVIO
    QString movimentacao;              // CO_MOVIMENTACAO
    TDateTime opcao = DataVazia;       // DT_OPCAO
    TDateTime movimentacaoData = DataVazia; // DT_MOVIMENTACAO_VINCULO
    // company
    int fpas = 0;
    int simples = 0;
    // termination record
    bool temRescisao = false;
    TDateTime dissidio = DataVazia;    // DT_DISSIDIO
    double valorDissidio = 0;          // VR_DISSIDIO
    double remuneracaoAnterior = 0;    // VR_REMUNERACAO_ANTERIOR_RSCSO
    double remuneracaoRescisao = 0;    // VR_REMUNERACAO_RESCISAO
    double valorAvisoPrevio = 0;       // VR_AVISO_PREVIO
    double saldoRescisorio = 0;        // VR_SALDO_RESCISORIO
    QString origemSaldo;               // IC_ORIGEM_SALDO_RESCISORIO
    double depositoComplemento = 0;    // VR_DEPOSITO_CMPLO_SALDO
    // The interest-credit date of the bond's loaded account (the first account
    // whose situation is not 3). Unset: read when the balance JAM needs it.
    std::optional<TDateTime> creditoJuros;

    // The key as the five SQL conditions of the stored UPDATE (without WHERE).
    QString CondicaoChave(const QString& alias = QString()) const;
};

// One line of the calculation.
struct TLinhaCalculo {
    int codigo = 0;
    TDateTime vencimento = DataVazia; // due date (empty when the line has no base)
    double deposito = 0;
    double jam = 0;
    double contribuicao = 0;
    double multaContribuicao = 0;
    double multa = 0;                 // late fine on the deposit
    TDateTime competencia = DataVazia;
    QString indicadorContribuicao;    // "S" / "N"
    QString indicadorPontual;         // "S" on time / "N" late
    TDateTime vencimentoRegular = DataVazia;
    double base = 0;
    double parcelaMulta = 0;          // share in the fine base (fine line: the fine base)
    bool sucesso = false;

    // The line's five amounts added as whole cents.
    double Total() const {
        return Dinheiro::ParaReais(Dinheiro::ParaCentavos(deposito) + Dinheiro::ParaCentavos(jam) +
                                   Dinheiro::ParaCentavos(multa) + Dinheiro::ParaCentavos(contribuicao) +
                                   Dinheiro::ParaCentavos(multaContribuicao));
    }
};

// One index row the calculation read: its table and column, the dates that
// select the row, and the value used (none when the table has no such row).
struct TIndiceLido {
    QString tabela;
    QString coluna;
    QString chave;     // "edital 01/05/2018, competência 01/03/2018"
    bool encontrado = false;
    double valor = 0;
};

// How one line was computed: the rule of its due date, the coefficients with
// the rows they came from, and the formula with its rates. Only read back (the
// memory-of-calculation report); the results never depend on it.
struct TRastroLinha {
    bool calculada = false;       // the engine reached this line
    QString regraVencimento;
    TDateTime competenciaIndice = DataVazia;
    QString regraAtraso;          // which late coefficient, or why none
    double coeficienteAtraso = 0; // I
    QString regraJAM;             // which JAM coefficient, or why none
    double coeficienteJAM = 0;    // J
    QVector<TIndiceLido> indices; // in reading order
    QString formula;              // "A", "B", "B0", "C", "D"; empty: no amount due
    QString regraFormula;         // why this formula
    double taxaDeposito = 0;      // r
    double taxaTotal = 0;         // t (A)
    double taxaContribuicao = 0;  // x (B)
    int divisor = 1;              // n (B)
    bool contribuicaoSobreTotal = true;
    double escala = 0;            // z (0: none)
    double baseCalculo = 0;       // B
    double atualizado = 0;        // U
    double encargos = 0;          // M
};

struct TRastroCalculo {
    QString regraBaseMulta;
    TDateTime creditoJuros = DataVazia;
    double coeficienteSaldo = 0;
    QVector<TIndiceLido> indicesSaldo;
    std::array<TRastroLinha, 4> linhas; // 406, 407, 408, 400
};

class TCalculo {
public:
    // The four lines, in computing order.
    static constexpr int LINHA_MES_ANTERIOR = 406;
    static constexpr int LINHA_MES_RESCISAO = 407;
    static constexpr int LINHA_AVISO_PREVIO = 408;
    static constexpr int LINHA_MULTA = 400;
    static constexpr int ERRO_INDICE = 372;
    static constexpr int ERRO_VALOR_NEGATIVO = 475;

    // Holds the shared business-day calendar while the engine lives.
    TCalculo();
    ~TCalculo();
    TCalculo(const TCalculo&) = delete;
    TCalculo& operator=(const TCalculo&) = delete;

    // Computes the four lines of the bond. True when all four succeeded; on a
    // failure the following lines are not computed. False at once for an
    // absent bond (no row of the key; a bond without its termination record).
    bool CalcularVinculo(const TDadosCalculo& dados);
    bool CalcularVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);
    // The same for a loaded bond object (its termination data and company are
    // read through it); false for a null bond.
    bool CalcularVinculo(TVinculo* vinculo);
    // Sum of deposit, JAM, late fine, contribution and contribution fine of the
    // four lines (not truncated).
    double TotalRecolhimento() const;
    // Computes and, when every line succeeded, stores the results with one
    // UPDATE of the termination record; the total, or -1 (nothing written).
    double CalcularEGravar(const TDadosCalculo* dados);
    double CalcularEGravar(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);
    // Stores and then reloads the bond's termination record.
    double CalcularEGravar(TVinculo* vinculo);
    // The UPDATE statement of the current results for the bond.
    QString ComandoGravacao(const TDadosCalculo& dados) const;
    // The same UPDATE with its values as parameters (one text for every bond,
    // prepared once by the session); the values are the texts the statement
    // above writes, in the same order, then the bond's key.
    QString ComandoGravacaoParametros(QVariantList& valores, const TDadosCalculo& dados) const;

    // The payment date of the calculation: unset, each calculation reads the
    // open movement's date afresh; set, that date is used (simulations of
    // another date, the command line).
    void DefinirDataPagamento(std::optional<TDateTime> data) { FDataPagamentoFixa = data; }
    // Forgets the index rows read so far (the next lookups read the tables again).
    void LimparCacheIndices() { FCache.Limpar(); }

    int CodigoErro() const { return FCodigoErro; }
    const TLinhaCalculo& Linha(int codigo) const; // 406, 407, 408 or 400
    const std::array<TLinhaCalculo, 4>& Linhas() const { return FLinhas; }
    double JamSaldo() const { return FJamSaldo; }
    double BaseMultaRescisoria() const { return FBaseMultaRescisoria; }
    TDateTime DataPagamentoCalculo() const { return FPagamento; }
    TDateTime EditalCalculo() const { return FEdital; }
    // Whether the calculations keep the rule texts and index rows read (off by
    // default: the closing computes every bond without them).
    void DefinirRastro(bool rastrear) { FRastrear = rastrear; }
    // What the last calculation used: rules, index rows and formulas (the
    // texts and rows only when the trace is on).
    const TRastroCalculo& Rastro() const { return FRastro; }
    const TRastroLinha& RastroLinha(int codigo) const;

    // ----------------------------------------------------- inputs of a bond
    // The bond's inputs by key; false when the bond does not exist.
    static bool CarregarDados(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                              TDadosCalculo& dados);
    // The inputs of every bond matching the condition (a WHERE clause over the
    // aliases VINC, RESC and EMP, or empty for all), in key order.
    static std::vector<TDadosCalculo> ListarDados(const QString& condicao);
    // The inputs as held by a bond object, its termination data and company.
    static TDadosCalculo DadosDoVinculo(TVinculo& vinculo);
    // The interest-credit date of the first loaded account of the bond whose
    // situation is not 3; the empty date when none.
    static TDateTime CreditoJurosConta(const TDadosCalculo& dados);

    // ------------------------------------------------------ index lookups
    // The JAM coefficient of a competence for the bond's option class (a
    // category-2 bond always uses the latest class). No row of the simplified
    // table: one inconsistency 0372 of file kind 3 and -1. An option year
    // before 1967 (the empty date included): -1.
    static double CoeficienteJAM(int categoria, TDateTime competencia, TDateTime opcao, TDateTime edital,
                                 TCacheIndices* cache = nullptr, QVector<TIndiceLido>* lidos = nullptr);
    // The termination-guide coefficient. The due date may be replaced by the
    // special dates of terminations on 01/01/2020 and 02/01/2020 (the caller
    // continues with the replaced date). For the fine a missing row gives 0;
    // for a monthly line it leaves encontrado false.
    static double IndiceGuiaRescisoria(bool multa, TDateTime edital, TDateTime& vencimento, TDateTime pagamento,
                                       TDateTime rescisao, bool* encontrado = nullptr,
                                       TCacheIndices* cache = nullptr, QVector<TIndiceLido>* lidos = nullptr);
    // The pro-rata late coefficient times the simplified factor, cut to 9 decimals.
    static double IndiceProRata(TDateTime competenciaIndice, TDateTime pagamento, TDateTime competencia,
                                TDateTime opcao, TDateTime edital, TCacheIndices* cache = nullptr,
                               QVector<TIndiceLido>* lidos = nullptr);
    // The column suffix of the option class ("_67" ... "_MAIOR_0971"); empty
    // for an option year before 1967.
    static QString SufixoOpcao(TDateTime opcao);

    // Amount truncation used by every formula (cents, toward zero).
    static double T2(double valor);

private:
    void LimparResultados();
    bool CalcularLinha(TLinhaCalculo& linha, const TDadosCalculo& dados, TDateTime vencimento);
    TLinhaCalculo& LinhaMut(int codigo);

    TUsoDiaUtil FCalendario;
    TCacheIndices FCache;
    std::optional<TDateTime> FDataPagamentoFixa;
    int FCodigoErro = 0;
    std::array<TLinhaCalculo, 4> FLinhas;
    double FJamSaldo = 0;
    double FBaseMultaRescisoria = 0;
    TDateTime FPagamento = DataVazia;
    TDateTime FEdital = DataVazia;
    TRastroCalculo FRastro;
    bool FRastrear = false;
};
