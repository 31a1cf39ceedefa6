#pragma once
// The one SQL session of the process over the embedded Firebird database.
// Every call is serialised by one lock, so the user-interface thread and the
// job worker thread can share it.
#include "store/unTDataSet.h"

#include <QRecursiveMutex>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>

// An error raised by the database engine (or by the session itself).
class EBancoDados : public std::runtime_error {
public:
    EBancoDados(const QString& mensagem, long sqlcode = 0, long gdscode = 0)
        : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem), FSqlCode(sqlcode),
          FGdsCode(gdscode) {}
    const QString& Mensagem() const { return FMensagem; }
    long SqlCode() const { return FSqlCode; }
    long GdsCode() const { return FGdsCode; }
    // A lock or update conflict with another connection (see EConflitoBanco).
    bool Conflito() const;

private:
    QString FMensagem;
    long FSqlCode;
    long FGdsCode;
};

// Another seat holds or has changed the rows this statement wanted (a lock
// conflict, an update conflict, a deadlock or the lock wait running out). The
// statement did nothing; the caller rolls its unit of work back, and the user
// may simply try again. The message says so before the engine's own text.
class EConflitoBanco : public EBancoDados {
public:
    using EBancoDados::EBancoDados;
};

// The connection to the database server is gone (server stopped, network
// down). Whatever the open transaction did is undone by the server.
class EConexaoPerdida : public EBancoDados {
public:
    using EBancoDados::EBancoDados;
};

// A unit of work that another thread rolled back (the user cancelled a job):
// raised by the next statement, query or commit of the thread that owned it.
// Deliberately not a std::exception: the checks and stores that turn a database
// failure into a message code (they catch std::exception) let it through, so a
// cancel never becomes an inconsistency or a refused file; the job's runner
// catches it.
class ECancelado {
public:
    QString Mensagem() const { return QStringLiteral("A transação foi desfeita (operação cancelada)."); }
};

// A statement refused before it ran: where only queries are accepted, anything
// that is not one.
class EComandoRecusado : public EBancoDados {
public:
    using EBancoDados::EBancoDados;
};

// A statement object a caller may own and hand to ExecutarSQL (a second
// statement, e.g. for writes that run beside a job's own).
// Destroy it before the session.
class TComando {
public:
    virtual ~TComando();
};

class TDBUtils {
public:
    TDBUtils() = default;
    virtual ~TDBUtils() = default;
    TDBUtils(const TDBUtils&) = delete;
    TDBUtils& operator=(const TDBUtils&) = delete;

    virtual bool EmTransacao() = 0;
    virtual void ConfigurarConexao() = 0;
    virtual void GravarLog(const QString& texto, const QString* erro) = 0;
    virtual void Conectar() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual void IniciarTransacao() = 0;
    virtual TDataSetPtr AbrirConsulta(const QString& sql) = 0;

    virtual int ExecutarSQL(const QString& sql, TComando* comando = nullptr) = 0;
    // A statement whose values come apart from its text: each ? takes the next
    // value (a null QVariant is NULL; a QString is text, a QDate a date, a
    // QDateTime a moment, a number a number, converted to the column's kind).
    // The session prepares each text once and keeps it while connected, so a
    // statement run for every row costs one execution. Transaction, cancel,
    // errors and log as ExecutarSQL.
    virtual int ExecutarPreparado(const QString& sql, const QVariantList& parametros) = 0;
    // A query with parameters, prepared once per text as ExecutarPreparado does.
    virtual TDataSetPtr AbrirConsultaPreparada(const QString& sql, const QVariantList& parametros) = 0;
    // A statement of the caller's; with transacaoPropria each statement it runs
    // commits in a transaction of its own (writes that must survive a rollback).
    virtual std::unique_ptr<TComando> CriarComando(bool transacaoPropria = false) = 0;
    virtual void Desconectar() = 0;

    // The engine's text of the most recent statement or query that failed
    // (empty when none failed since LimparUltimoErro).
    virtual QString TextoUltimoErro() const { return QString(); }
    // Whether that error was a conflict with another connection.
    virtual bool UltimoErroConflito() const { return false; }
    virtual void LimparUltimoErro() {}

    void DefinirCaminho(const QString& caminho) { FCaminho = caminho; }
    void DefinirUsuario(const QString& usuario) { FUsuario = usuario; }
    void DefinirSenha(const QString& senha) { FSenha = senha; }
    void DefinirLog(bool ligado) { FLog = ligado; }
    const QString& Caminho() const { return FCaminho; }
    const QString& Usuario() const { return FUsuario; }
    bool LogLigado() const { return FLog; }
    bool Conectado() const { return FConectado; }

    // The caption of the active window, written in each SQL log entry; the
    // user interface supplies it.
    void DefinirLegendaJanela(std::function<QString()> f) { FLegendaJanela = std::move(f); }

    // The lock every call runs under. Callers that need several calls to stay
    // together may hold it too (it is recursive).
    QRecursiveMutex& Trava() { return FTrava; }

protected:
    QString FCaminho;
    QString FUsuario;
    QString FSenha;
    bool FLog = false;
    bool FConectado = false;
    std::function<QString()> FLegendaJanela;
    QRecursiveMutex FTrava;
};

class TIbxUtils : public TDBUtils {
public:
    TIbxUtils();
    ~TIbxUtils() override;

    bool EmTransacao() override;
    void ConfigurarConexao() override;
    void GravarLog(const QString& texto, const QString* erro) override;
    void Conectar() override;
    void Commit() override;
    void Rollback() override;
    void IniciarTransacao() override;
    TDataSetPtr AbrirConsulta(const QString& sql) override;
    int ExecutarSQL(const QString& sql, TComando* comando = nullptr) override;
    int ExecutarPreparado(const QString& sql, const QVariantList& parametros) override;
    TDataSetPtr AbrirConsultaPreparada(const QString& sql, const QVariantList& parametros) override;
    // How many statement texts the session keeps prepared now.
    int QuantidadePreparados() const;
    std::unique_ptr<TComando> CriarComando(bool transacaoPropria = false) override;
    void Desconectar() override;
    QString TextoUltimoErro() const override;
    bool UltimoErroConflito() const override;
    void LimparUltimoErro() override;

    // A query typed by a user, run where nothing may change: only a SELECT (or
    // WITH ... SELECT) is accepted, anything else raises EComandoRecusado
    // before it runs; the query runs in a read-only transaction of its own that
    // is always rolled back. Not inside the caller's transaction.
    TDataSetPtr ConsultarSomenteLeitura(const QString& sql);
    // Cuts short the statement or query running now on another thread (or a
    // lock wait): it fails with the engine's "operation was cancelled". Does not
    // wait for the session's lock; does nothing when no statement runs.
    void CancelarOperacao();
    // True when the text starts (after blanks and comments) with SELECT or WITH.
    static bool ComecaComoConsulta(const QString& sql);

    // The error of the most recent statement or query that failed.
    const EBancoDados* UltimoErro() const { return FUltimoErro.get(); }

    // Creates an empty database (UTF8, dialect 3): a file, or on a server
    // "host[/port]:path". Used by the database tool.
    static void CriarBanco(const QString& caminho, const QString& usuario, const QString& senha);
    // Drops a database (its owner or SYSDBA only).
    static void ExcluirBanco(const QString& caminho, const QString& usuario, const QString& senha);

    // Whether a database name is on a server ("host[/port]:path") rather than a
    // local file.
    static bool EhRemoto(const QString& caminho);
    bool EmServidor() const { return EhRemoto(FCaminho); }
    // Other connections to the same database (not this one, not the engine's own
    // workers). Only the database owner sees every user's connections.
    int OutrasConexoes();
    // Whether the connected user owns the database (or is SYSDBA).
    bool UsuarioDono();

private:
    struct Privado;
    std::unique_ptr<Privado> d;
    std::unique_ptr<EBancoDados> FUltimoErro;
};

// The process-wide session (created at start-up).
TDBUtils* DBUtils();
void DefinirDBUtils(TDBUtils* sessao);

// How long a statement waits for a row another seat holds before it fails with
// a lock conflict (seconds).
inline constexpr int ESPERA_BLOQUEIO_SEGUNDOS = 30;

// Connection settings of the delivered (embedded) database.
inline const char* const USUARIO_BANCO = "SYSDBA";
inline const char* const SENHA_BANCO = "vortexlim";
