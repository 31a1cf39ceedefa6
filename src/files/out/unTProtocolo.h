#pragma once
// The register of the files generated for the operator: one entry per file,
// keyed by its 30-digit identifier, with the companies and workers it covers,
// the lines of a termination file and its later fate (the secure channel's
// protocol, valid / attended as the operator answered).
//
// Every operation answers true or false; a database error gives false (the
// callers decide: the termination writer aborts, the consultation shows its
// message).
#include "store/unTData.h"
#include "store/unTDataSet.h"

#include <QString>
#include <QStringList>
#include <QVector>

inline constexpr int ARQUIVO_RESCISORIO = 3;
inline constexpr int ARQUIVO_REENVIO = 6;
inline constexpr int ARQUIVO_SOLICITACAO_SALDO = 7;

class TProtocolo {
public:
    QString Identificador = QStringLiteral("1"); // "1": none
    QString Protocolo;
    TDateTime DataProtocolo = DataVazia;
    int TipoArquivo = 0;          // 0 or below: looked up by DescricaoTipo
    QString NomeArquivo;
    QString DescricaoTipo;
    QString Valido;               // S/N
    QString Atendido;             // S/N
    TDateTime Geracao = DataVazia;

    void Limpar();
    bool ListarPorTipos(const QVector<int>& tipos);
    bool Carregar();
    bool Incluir();
    bool Alterar();
    bool Excluir();
    bool GravarLinha(const QString& identificador, int linha, const QString& texto);
    bool ConferirLinhas(const QString& identificador);
    bool IncluirEmpresa(const QString& identificador, int tipo, TDateTime pagamento, const QString& linhaDigitavel,
                        double total, const QString& nome, qint64 inscricao);
    bool AlterarEmpresa(const QString& identificador, int tipo, TDateTime pagamento, const QString& linhaDigitavel,
                        double total, const QString& nome, qint64 inscricao);
    // A guide of a resend request: a company row of its own (the company's
    // `envio`-th guide in the request, from 1), with the guide's payment date
    // and typeable line, so one request may name several guides of a company.
    bool IncluirGuiaReenvio(const QString& identificador, int tipo, qint64 inscricao, int envio,
                            TDateTime pagamento, const QString& linhaDigitavel);
    bool IncluirTrabalhador(const QString& identificador, int tipo, double total, const QString& movimentacao,
                            TDateTime dataMovimentacao, const QString& nome, qint64 pis, qint64 inscricao,
                            int categoria, TDateTime admissao);
    // Raises EBancoDados when the update fails.
    void TotalizarEmpresas();
    TDataSetPtr EmpresasDaEntrada(const QString& identificador);
    TDataSetPtr TrabalhadoresDaEmpresa(const QString& identificador, qint64 inscricao);
    TDataSetPtr Linhas(const QString& identificador);
    bool RegistrarRetorno(bool valido, TDateTime momento = DataVazia);
    bool RegistrarProcessamento(TDateTime data);

    // The identifiers of the entries that a filter dialog's tagged text finds
    // ("PROTOCOLO-..." by protocol code: 32 letters or digits, dots and letter
    // case ignored;
    // "INSCRICAO-..." by a company of the entry; "PIS/PASEP-..." by a worker of
    // the entry), in generation order. Empty with codigo "0348" for a protocol
    // that is not 32 letters and digits, "0092" when nothing matched
    // (also for a text without a known tag or a number that is not digits),
    // "0144" when the database refused.
    static QStringList Localizar(const QString& textoBusca, QString* codigo = nullptr);

    const TDataSetPtr& Lista() const { return FLista; }

private:
    bool Executar(const QString& sql, int* linhas = nullptr);
    // A statement with parameters, prepared once per text by the session.
    bool ExecutarPreparado(const QString& sql, const QVariantList& valores);
    QString Chave() const;
    TDataSetPtr FLista;
};
