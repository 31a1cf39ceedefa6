#pragma once
// Update of the lending institutions (SVADBT24_INSTITUICAO_CNSGTRA) from the
// list the operator publishes on its server: "confServer.txt" beside the
// executable holds the server's base address (line 1) and the list's path on
// it (line 2); the list is downloaded to the executable's folder followed by
// that path and merged into the table (codes never deleted).
//
// The download is asynchronous (Qt Network, on the thread of the caller's event
// loop): Iniciar returns at once and Concluido reports the message code.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// One institution of the downloaded list.
struct TInstituicaoLista {
    QString Codigo;    // five characters, left-padded with "0"
    QString Descricao; // trimmed
};

class TAtualizacaoInstituicoes : public QObject {
    Q_OBJECT
public:
    explicit TAtualizacaoInstituicoes(QObject* pai = nullptr);
    ~TAtualizacaoInstituicoes() override;

    // Reads "confServer.txt"; false (both values empty) when it cannot.
    static bool LerConfServer(QString& base, QString& caminho);
    // Whether the platform reports an internet connection. When it cannot tell
    // (no connectivity backend), the download is tried.
    static bool Conectado();
    // Replaces the connectivity query (tests); an empty function restores it.
    static void DefinirConectividade(std::function<bool()> f);

    // Characters 1-5 are the code (trimmed, left-padded with "0"), 6-75 the
    // description (trimmed). False for a line without a code.
    static bool InterpretarLinha(const QString& linha, TInstituicaoLista& inst);
    // Merges the list file into the table in one transaction: a failure leaves
    // the table as it was. False with the reason in erro.
    static bool Incorporar(const QString& arquivo, int* novas = nullptr, int* atualizadas = nullptr,
                           QString* erro = nullptr);

    // Time allowed without any data from the server (milliseconds).
    void DefinirTempoLimite(int ms) { FTempoLimite = ms; }

    // Starts the update: reads "confServer.txt", checks the connection and
    // downloads. Concluido follows (possibly before Iniciar returns).
    void Iniciar();
    // The whole update, waiting in a local event loop (command line). Returns
    // the message code.
    QString Executar();

    bool EmAndamento() const { return FEmAndamento; }
    const QString& Detalhe() const { return FDetalhe; }
    const QString& ArquivoLocal() const { return FArquivoLocal; }
    int Novas() const { return FNovas; }
    int Atualizadas() const { return FAtualizadas; }

signals:
    // Position 0-100 and the status text.
    void Progresso(int posicao, const QString& status);
    // "0078" success; "0505" no connection; "0507" download failed; "0506" the
    // table could not be updated; "0504" the list could not be read back.
    void Concluido(const QString& codigo);

private:
    void Terminar(const QString& codigo);
    void DownloadTerminou();

    QNetworkAccessManager* FRede = nullptr;
    QPointer<QNetworkReply> FResposta;
    std::unique_ptr<QSaveFile> FSaida;
    QString FArquivoLocal;
    QString FDetalhe;
    int FTempoLimite = 30000;
    int FNovas = 0;
    int FAtualizadas = 0;
    bool FEmAndamento = false;
};

inline const char* const ARQUIVO_CONF_SERVER = "confServer.txt";
