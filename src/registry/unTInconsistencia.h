#pragma once
// One recorded failure of a file or of the closing validation, with the
// message code that explains it and the identification of the data at fault
// (table SVADBG18_INCONSISTENCIA_ARQUIVO). Each kind is cleared before it is
// produced again.
#include "store/unTNegocio.h"

// Kinds (NU_ARQUIVO).
inline constexpr int INCONSISTENCIA_FOLHA_PAGAMENTO = 1;   // payroll file import
inline constexpr int INCONSISTENCIA_SALDO_RESCISORIO = 2;  // termination balance file
inline constexpr int INCONSISTENCIA_FECHAMENTO = 3;        // movement checks, termination file
inline constexpr int INCONSISTENCIA_OCORRENCIA_CHAVE = 4;  // identification-key occurrences
inline constexpr int INCONSISTENCIA_GUIAS_PROCESSADAS = 5; // processed guides, rejected resends

// Results of GravarInconsistencia.
inline constexpr int INCONSISTENCIA_GRAVADA = 1;
inline constexpr int INCONSISTENCIA_FALHA_BANCO = 0;
inline constexpr int INCONSISTENCIA_MENSAGEM_INEXISTENTE = 396;

class TInconsistencia : public TNegocio {
public:
    TInconsistencia();

    void DefinirSQL() override;
    void CarregarAtributos() override;

    // Empties every attribute (the list filter included).
    void LimparCampos();

    // Inserts one row with the attributes; NU_INCONSISTENCIA from the generator.
    // With a statement, the row is written in that statement's transaction (a
    // statement made with CriarComando(true) keeps it through a rollback of the
    // session's transaction); without one, in the session's.
    // 1 written; 396 the message code is not in the catalogue (nothing written);
    // 0 the database refused.
    int GravarInconsistencia(TComando* comando = nullptr);
    // A bond that failed the check chain: kind 3 with the given data.
    // True when the row was written.
    bool GravarInconsistenciaVinculo(const QString& codigo, const QString& tipoResponsavel,
                                     const QString& nomeEmpregado, const QString& admissao,
                                     const QString& categoria, const QString& pis, const QString& nomeEmpresa,
                                     const QString& numeroEmpresa, const QString& tipoEmpresa,
                                     const QString& nomeResponsavel, const QString& inscricaoResponsavel,
                                     TComando* comando = nullptr);
    // Deletes every row of the kind; false when the database refused.
    bool LimparInconsistencias(int arquivo, TComando* comando = nullptr);
    // Lists the rows of the kind (every kind for 0) with their message texts,
    // in recording order, and loads the first. True when there is any row.
    bool ListarInconsistencias(int arquivo);

    // Attributes.
    const QString& Categoria() const { return FCategoria; }
    int Arquivo() const { return FArquivo; }
    int Mensagem() const { return FMensagem; }
    const QString& ConteudoCampo() const { return FConteudoCampo; }
    int Linha() const { return FLinha; }
    const QString& TipoEmpresa() const { return FTipoEmpresa; }
    const QString& Registro() const { return FRegistro; }
    const QString& Pis() const { return FPis; }
    const QString& NumeroEmpresa() const { return FNumeroEmpresa; }
    const QString& NomeEmpregado() const { return FNomeEmpregado; }
    const QString& Admissao() const { return FAdmissao; } // ddmmyyyy; empty when absent
    int Numero() const { return FNumero; }
    const QString& NomeEmpresa() const { return FNomeEmpresa; }
    const QString& NomeResponsavel() const { return FNomeResponsavel; }
    const QString& InscricaoResponsavel() const { return FInscricaoResponsavel; }
    const QString& TipoResponsavel() const { return FTipoResponsavel; }
    int ArquivoFiltro() const { return FArquivoFiltro; }
    const QString& DescricaoMensagem() const { return FDescricaoMensagem; } // from the catalogue, when listed

    void DefinirCategoria(const QString& v) { FCategoria = v; }
    void DefinirArquivo(int v) { FArquivo = v; }
    void DefinirMensagem(int v) { FMensagem = v; }
    // "0109", "FE0109": the last four characters.
    void DefinirMensagem(const QString& codigo);
    void DefinirConteudoCampo(const QString& v) { FConteudoCampo = v; }
    void DefinirLinha(int v) { FLinha = v; }
    // Line 0 (the whole file) is stored as 0 instead of NULL: the loads whose
    // inconsistencies name the file's line 0 as such.
    void DefinirLinhaZeroGravada(bool v) { FLinhaZeroGravada = v; }
    void DefinirTipoEmpresa(const QString& v) { FTipoEmpresa = v; }
    void DefinirRegistro(const QString& v) { FRegistro = v; }
    void DefinirPis(const QString& v) { FPis = v; }
    void DefinirNumeroEmpresa(const QString& v) { FNumeroEmpresa = v; }
    void DefinirNomeEmpregado(const QString& v) { FNomeEmpregado = v; }
    void DefinirAdmissao(const QString& ddmmyyyy) { FAdmissao = ddmmyyyy; }
    void DefinirNomeEmpresa(const QString& v) { FNomeEmpresa = v; }
    void DefinirNomeResponsavel(const QString& v) { FNomeResponsavel = v; }
    void DefinirInscricaoResponsavel(const QString& v) { FInscricaoResponsavel = v; }
    void DefinirTipoResponsavel(const QString& v) { FTipoResponsavel = v; }
    void DefinirArquivoFiltro(int v) { FArquivoFiltro = v; }

    // The INSERT statement the attributes give (without running it).
    QString SqlInsercao() const;

private:
    QString FCategoria;
    int FArquivo = 0;
    int FMensagem = 0;
    QString FConteudoCampo;
    int FLinha = 0;
    bool FLinhaZeroGravada = false;
    QString FTipoEmpresa;
    QString FRegistro;
    QString FPis;
    QString FNumeroEmpresa;
    QString FNomeEmpregado;
    QString FAdmissao;
    int FNumero = 0;
    QString FNomeEmpresa;
    QString FNomeResponsavel;
    QString FInscricaoResponsavel;
    QString FTipoResponsavel;
    int FArquivoFiltro = 0;
    QString FDescricaoMensagem;
};
