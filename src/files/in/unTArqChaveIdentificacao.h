#pragma once
// The identification-key occurrence file the operator returns for the
// termination guides (500-character records 00 responsible, 10 company,
// 40 worker; no trailer). Checked in stages (structure, keys, content) with
// inconsistencies of kind 4, written beside the load's transaction; only a
// file that passed every stage is stored, in one transaction, into the
// occurrence tables.
//
// A responsible row is keyed by the file identification of its header, so a
// second load of the same file replaces the rows of the first; a header
// without identification gets a number from the generator.
#include "files/in/unTArqFolha.h"
#include "files/in/unTTarefaArquivo.h"
#include "files/out/unTArquivo.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TEstabelecimento;
class TTrabalhador;
class TResponsavelHmlgo;
class TEmpresaHmlgo;
class TEmpregadoHmlgo;

inline constexpr int TAMANHO_REGISTRO_OCORRENCIA = 500;
inline constexpr const char* ARQUIVO_COPIA_OCORRENCIA = "TESTE_OCORRENCIA_CHAVE.txt";

class TArqChaveIdentificacao : public TArquivo {
public:
    TArqChaveIdentificacao();
    ~TArqChaveIdentificacao() override;

    // Resets the working state.
    void DefinirSQL() override;
    // Reads NomeArquivo and, when every stage passed, stores it. True on
    // success; otherwise the last message code (four digits) stays in
    // CodigoMensagem(): the last inconsistency's number, "0144" for a store the
    // database refused. A message number outside the catalogue raises ENegocio
    // without text ("0396"); a cancel ends the run without storing anything.
    bool Executar() override;
    bool Executar(IProgressoTarefa* progresso);

    // The value of TS_RETORNO_ARQUIVO of the stored rows (today by default).
    void DefinirDataCarga(TDateTime data) { FDataCarga = data; }
    TDateTime DataCarga() const { return FDataCarga; }

    const TArrRegRegistro& ChavesLinhas() const { return FChaves; }
    // The numbers of the responsible rows stored by the last run.
    const QStringList& NumerosGravados() const { return FNumeros; }
    int QuantidadeEmpresas() const { return FQtdEmpresas; }
    int QuantidadeTrabalhadores() const { return FQtdTrabalhadores; }
    // 0 not read, 1 structure, 2 keys, 3 content, 4 storing, 5 done.
    int EtapaFinal() const { return FEtapa; }
    bool ArquivoValido() const { return FArquivoValido; }
    bool FoiCancelado() const { return FCancelado; }

    // The number a header gives its responsible row: the file identification
    // (columns 48-67) trimmed; empty when it is blank or zeros.
    static QString NumeroDoCabecalho(const QString& linha);
    // Joins the two parts of a message text and trims the result.
    static QString JuntarMensagem(const QString& parte1, const QString& parte2);

private:
    bool Etapas();
    bool Parar() const;
    void Avancar();
    void Registrar(int indice, int mensagem, const QString& conteudo = QString(), bool semRegistro = false);
    void Registrar(int indice, const QString& codigo, const QString& conteudo);

    bool EtapaEstrutura();
    bool EtapaChaves();
    bool EtapaConteudo();
    bool EtapaGravacao();
    void ConteudoResponsavel(int i);
    void ConteudoEmpresa(int i);
    void ConteudoTrabalhador(int i);
    // The date rule of a D field (year, month, day): 0212 when it is not
    // digits, 0043 when it is a date not after 01/01/1900.
    void ValidarDataCampo(int i, const QString& campo, const QString& rotulo, bool rotuloNo1900);
    bool GravarLinha(int i);

    IProgressoTarefa* FProgresso = nullptr;
    TDateTime FDataCarga = DataVazia;
    bool FArquivoValido = true;
    bool FRegistroValido = true;
    bool FCancelado = false;
    int FEtapa = 0;
    int FQtdEmpresas = 0;
    int FQtdTrabalhadores = 0;
    TArrRegRegistro FChaves;
    std::vector<int> FTipos;
    QStringList FNumeros;

    std::unique_ptr<TEstabelecimento> FValidadorEmpresa;
    std::unique_ptr<TTrabalhador> FValidadorTrabalhador;
    std::unique_ptr<TResponsavelHmlgo> FResponsavel;
    std::unique_ptr<TEmpresaHmlgo> FEmpresa;
    std::unique_ptr<TEmpregadoHmlgo> FEmpregado;
    std::unique_ptr<TComando> FComandoInconsistencia;
};

// The load as job 3 of the progress window and of tolv-cli. Its message code
// follows the window's rule: empty on success, "0396" for a message outside the
// catalogue, "0209" for any other failure; the reader's own code stays in
// CodigoLeitor().
class TTarefaChaveIdentificacao : public TTarefaArquivo {
public:
    explicit TTarefaChaveIdentificacao(const QString& arquivo) : FArquivo(arquivo) {}
    int Tipo() const override { return TAREFA_CHAVE_IDENTIFICACAO; }
    bool Executar(IProgressoTarefa& progresso) override;
    QString CodigoMensagem() const override { return FCodigo; }
    const QString& CodigoLeitor() const { return FCodigoLeitor; }
    const QStringList& NumerosGravados() const { return FNumeros; }
    int QuantidadeEmpresas() const { return FEmpresas; }
    int QuantidadeTrabalhadores() const { return FTrabalhadores; }

private:
    void Copiar(const TArqChaveIdentificacao& a);
    QString FArquivo;
    QString FCodigo;
    QString FCodigoLeitor;
    QStringList FNumeros;
    int FEmpresas = 0;
    int FTrabalhadores = 0;
};

inline const char* const TITULO_CARGA_CHAVE = "Importação de Arquivo Chave Identificação";
QStringList PassosCargaChave();
