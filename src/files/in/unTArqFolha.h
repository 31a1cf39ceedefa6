#pragma once
// The payroll import: reads a payroll file (TOLV.RE, 360-character records 00,
// 10, 40, 43, 44, 45, 90) and loads the responsible party, the companies, the
// workers with their bonds and termination data, and the balance complements
// into the registry. All or nothing: the file is judged in stages (structure,
// keys, content), every inconsistency of a failing stage is recorded (kind 1,
// through a statement with its own transaction, so that it survives any
// rollback), and only a file that passed every stage is stored, in one
// transaction, through the registry objects.
#include "files/in/unTTarefaArquivo.h"
#include "files/out/unTArquivo.h"
#include "registry/unTChaveVinculo.h"
#include "registry/unTVinculo.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class TResponsavel;
class TEmpresa;
class TTrabalhador;
class TComplementoSaldo;

// The keys of one line of the file (texts as they stand in the file), used in
// the inconsistencies and, after a good import, for the balance request.
struct TRegRegistro {
    QString TipoRegistro;   // columns 1-2
    QString TipoInscricao;
    QString Inscricao;
    QString NomeEmpresa;
    QString PIS;
    QString Categoria;
    QString Admissao;       // ddmmyyyy
    QString NomeEmpregado;
    QString Nascimento;     // ddmmyyyy
    QString Movimentacao;
};
using TArrRegRegistro = std::vector<TRegRegistro>;

// Record types.
inline constexpr int REG_CABECALHO = 0;
inline constexpr int REG_EMPRESA = 10;
inline constexpr int REG_TRABALHADOR = 40;
inline constexpr int REG_COMPLEMENTO_1 = 43;
inline constexpr int REG_COMPLEMENTO_2 = 44;
inline constexpr int REG_COMPLEMENTO_3 = 45;
inline constexpr int REG_TOTALIZADOR = 90;
inline constexpr int TAMANHO_REGISTRO_FOLHA = 360;

// Files larger than this are refused as unreadable (151) instead of loaded.
inline constexpr qint64 TAMANHO_MAXIMO_FOLHA = 256LL * 1024 * 1024;

class TArqFolha : public TArquivo {
public:
    TArqFolha();
    ~TArqFolha() override;

    // Resets the working state.
    void DefinirSQL() override;
    // Reads and, when every stage passed, stores NomeArquivo. True on success;
    // otherwise the last message number (four digits) stays in CodigoMensagem().
    // A message number outside the catalogue raises ENegocio without text
    // (code "0396"). Without a progress, runs without reporting or cancel.
    bool Importar() override;
    bool Importar(IProgressoTarefa* progresso);

    // The keys of every line of the last run (for the balance request).
    const TArrRegRegistro& ChavesLinhas() const { return FChaves; }
    // The stage the last run ended in: 0 not read, 1 structure, 2 keys,
    // 3 content, 4 storing, 5 done.
    int EtapaFinal() const { return FEtapa; }
    bool ArquivoValido() const { return FArquivoValido; }
    bool FoiCancelado() const { return FCancelado; }
    int QuantidadeInconsistencias() const { return FQuantidadeInconsistencias; }

    // ------------------------------------------------------------ pure rules
    // The record type of a line: the number of columns 1-2, -1 when they are
    // not two digits.
    static int TipoRegistro(const QString& linha);
    static bool TipoConhecido(int tipo);
    // N fields: not empty, digits only.
    static bool Numerico(const QString& campo);
    // 15 digits with two implied decimals, exact to the cent.
    static double Valor15(const QString& campo);
    // A D field: empty date for all zeros or blanks, the invalid date for
    // anything else that is not a calendar day; *formato false when the text
    // is neither blank nor all digits (the 0212 rule).
    static TDateTime DataDoCampo(const QString& campo, bool* formato = nullptr);
    // Drops the lines at the end whose column 360 is not "*".
    static void DescartarFinais(QStringList& linhas);

private:
    struct TChaveEmpresa;
    struct TValoresTrabalhador {
        TChaveVinculo chave;
        TDateTime nascimento = DataVazia;
        TDateTime opcao = DataVazia;
        TDateTime movimentacao = DataVazia;
        TDateTime dissidio = DataVazia;
        QString codigoMovimentacao;
        double saldo = 0;
    };

    void Reiniciar();
    // Steps 4 to 8 of a run (the stages and the tree); a cancel escapes as ECancelado.
    bool ImportarEtapas();
    void MontarChaves();
    // Records one inconsistency of the line (0-based index; -1 for the file).
    void Registrar(int indice, int mensagem, const QString& conteudo = QString(), bool semRegistro = false);
    void Registrar(int indice, const QString& codigo, const QString& conteudo = QString());
    bool Parar() const;
    void Avancar(bool crescer = false);

    bool EtapaEstrutura();
    bool EtapaChaves();
    bool EtapaConteudo();
    bool EtapaGravacao();

    bool ChavesDaLinha(int i);
    // Order and membership; false when the content stage must stop.
    bool OrdemDaLinha(int i);
    void ValidarCabecalho(int i);
    void ValidarEmpresa(int i);
    void ValidarTrabalhador(int i);
    void ValidarComplemento(int i);
    void ValidarFinal(int i, int posicao, int largura, bool zeros);
    // Column 360 holds "*" and nothing but blanks follows it (211).
    void MarcaFinal(int i);
    void ValidarTotalizador(int i);

    void MapearResponsavel(const QString& l);
    void MapearEmpresa(const QString& l);
    void MapearTrabalhador(const QString& l);
    bool GravarLinha(int i);
    void CarregarExistentes();

    IProgressoTarefa* FProgresso = nullptr;
    bool FArquivoValido = true;
    bool FRegistroValido = true;
    bool FNovoItemArvore = false;
    bool FCancelado = false;
    bool FIniciouTransacao = false;
    int FEtapa = 0;
    int FQuantidadeInconsistencias = 0;
    TArrRegRegistro FChaves;
    std::vector<int> FTipos;

    // Previous keys of the content stage.
    qint64 FEmpresaAnterior = -1;
    int FIndiceEmpresa = -1;
    bool FTemTrabalhadorAnterior = false;
    qint64 FTrabPis = 0;
    qint64 FTrabAdmissao = 0;
    int FTrabCategoria = 0;
    TValoresTrabalhador FUltimoTrabalhador;
    QSet<QString> FCompetencias;
    QHash<qint64, QList<TAdmissaoArquivo>> FAdmissoes; // the file's worker admissions by PIS
    QString FFPASEmpresa;

    // Working objects.
    std::unique_ptr<TResponsavel> FResponsavel;
    std::unique_ptr<TEmpresa> FEmpresa;
    std::unique_ptr<TTrabalhador> FTrabalhador;
    std::unique_ptr<TComplementoSaldo> FComplemento;
    std::unique_ptr<TComando> FComandoInconsistencia;

    // What the registry holds, read once before storing.
    QHash<QString, QString> FEmpresasExistentes;   // "t/n" -> state letter
    struct TVinculoExistente {
        int estado = 0;
        bool consignado = false;
    };
    QHash<QString, TVinculoExistente> FVinculosExistentes;
};

// The payroll import as a job of the progress window and of tolv-cli.
// How many times an import that conflicted with another seat's import runs.
inline constexpr int TENTATIVAS_CONFLITO = 5;

class TTarefaFolha : public TTarefaArquivo {
public:
    explicit TTarefaFolha(const QString& arquivo) : FArquivo(arquivo) {}
    int Tipo() const override { return TAREFA_IMPORTAR_FOLHA; }
    bool Executar(IProgressoTarefa& progresso) override;
    QString CodigoMensagem() const override { return FCodigo; }
    const TArrRegRegistro& ChavesLinhas() const { return FChaves; }

private:
    QString FArquivo;
    QString FCodigo;
    TArrRegRegistro FChaves;
};

// Step captions of the payroll import.
inline const char* const TITULO_IMPORTACAO_FOLHA = "Importação de Folha de Pagamento";
QStringList PassosImportacaoFolha();
