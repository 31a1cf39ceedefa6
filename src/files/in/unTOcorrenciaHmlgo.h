#pragma once
// The occurrences of the identification-key file as stored: one responsible
// row per loaded file (SVADBG19_RESPONSAVEL_HMLGO), its company rows
// (SVADBG20_EMPRESA_HMLGO) and their worker rows (SVADBG21_EMPREGADO_HMLGO),
// all keyed by the file's number NU_IDENTIFICADOR_ARQUIVO.
//
// Incluir answers false and leaves "0144" when the database refuses;
// Excluir leaves "0144" and raises the error again. Deleting a responsible
// row also deletes its companies and workers, and deleting a company row its
// workers: rows below a deleted one would belong to nothing.
#include "store/unTData.h"
#include "store/unTNegocio.h"

#include <QString>
#include <memory>

class TEmpregadoHmlgo : public TNegocio {
public:
    TEmpregadoHmlgo();
    void DefinirSQL() override;
    void CarregarAtributos() override;

    QString Numero;
    qint64 IdentificadorGuia = 0;
    qint64 Estabelecimento = 0;
    int LinhaEmpresa = 0;
    qint64 PIS = 0;
    TDateTime Admissao = DataVazia;
    int Categoria = 0;
    qint64 CodigoEmpregado = 0;
    int Linha = 0;
    QString Nome;
    QString Saque;
    TDateTime ValidadeGuia = DataVazia;
    QString ChaveIdentificacao;
    QString BaseDados;
    QString CodigoOcorrencia;
    QString Mensagem;
    QString Movimentacao;
    TDateTime DataMovimentacao = DataVazia;

    bool CarregarDaEmpresa(const QString& numero, int linhaEmpresa);
    // True when any row has that PIS.
    bool CarregarPorPIS(qint64 pis);
    bool Incluir();
    bool PosicionarLinha(int linha);
};

class TEmpresaHmlgo : public TNegocio {
public:
    TEmpresaHmlgo();
    ~TEmpresaHmlgo() override;
    void DefinirSQL() override;
    void Limpar() override;
    void CarregarAtributos() override;

    QString Numero;
    int Linha = 0;
    qint64 IdentificadorGuia = 0;
    qint64 Estabelecimento = 0;
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    QString CodigoOcorrencia;
    QString Mensagem;

    // The workers of the current row, loaded on first use.
    TEmpregadoHmlgo* Trabalhadores();

    bool CarregarDoArquivo(const QString& numero);
    bool Incluir();
    bool PosicionarLinha(const QString& numero, int linha);
    // Deletes the company row of this object's number and that line, with its
    // workers. Raises after leaving "0144".
    bool Excluir(int linha);

private:
    std::unique_ptr<TEmpregadoHmlgo> FTrabalhadores;
};

class TResponsavelHmlgo : public TNegocio {
public:
    TResponsavelHmlgo();
    ~TResponsavelHmlgo() override;
    void DefinirSQL() override;
    void Limpar() override;
    void CarregarAtributos() override;

    QString Numero;
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    TDateTime DataRetorno = DataVazia;
    QString Estado;          // "0" without power of attorney, "1" accepted, "2" rejected
    QString CodigoOcorrencia;
    QString Mensagem;

    // The companies of the current row, loaded on first use; the window may
    // release them (LiberarEmpresas) to have them loaded again.
    TEmpresaHmlgo* Empresas();
    void LiberarEmpresas() { FEmpresas.reset(); }

    // Every stored responsible row, the name trimmed.
    bool CarregarTodos();
    // Inserts a row with the attributes (Numero included).
    bool Incluir();
    // Deletes the responsible row of that number (this row's when empty) with
    // its companies and workers. Raises after leaving "0144".
    bool Excluir(const QString& numero = QString());
    bool Posicionar(const QString& numero);

    // The next value of the responsible rows' generator.
    static QString ProximoNumero();
    // Deletes the rows of a number, its companies and workers (raises on a
    // database failure).
    static void ExcluirArquivo(const QString& numero);

private:
    std::unique_ptr<TEmpresaHmlgo> FEmpresas;
};
