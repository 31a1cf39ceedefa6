/*
 * Gives the program its database session over the Firebird C API: TIbxUtils attaches to a
 * database, runs statements and queries either in the session's transaction or in one it starts
 * and commits for that call alone, and reads the answers into TDataSet rows. Its handles and
 * caches live in Privado: one statement and one query object reused for texts without parameters,
 * statements with parameters kept prepared per text, and answers of reference-table queries kept
 * for one transaction. Each engine failure goes through Falhar, which picks the exception type
 * from the status vector; the public calls also keep it as the last error and, with FLog set,
 * write it to MIRZBD.log. Each public call except CancelarOperacao and the static helpers takes
 * FTrava, Conectar must succeed before any statement runs, and units of work go IniciarTransacao,
 * statements, then Commit or Rollback. The same file also holds the checks that let
 * ConsultarSomenteLeitura refuse a typed query before it runs.
 */
#include "store/unTDBUtils.h"

#include "store/unTAmbiente.h"
#include "store/unTConsultaLivre.h"
#include "store/unTSinais.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QFile>
#include <QThread>
#include <ibase.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The session that DBUtils hands out, read and replaced atomically so any thread may ask for it;
// null until DefinirDBUtils sets one.
std::atomic<TDBUtils*> gSessao{nullptr};

// Bounds the engine's opening of a database: a process that does not get
// through it in time (an engine stuck on its lock folder) says so on standard
// error and ends, instead of waiting for ever.
class TLimiteAbertura {
public:
    // The whole message is built here, before the engine call starts, so the watcher thread has
    // only to write bytes out if the time runs out.
    explicit TLimiteAbertura(const QString& banco) {
        const int segundos = LimiteAberturaBanco();
        const QString trava = PastaTravaProcesso();
        FMensagem = QString::fromUtf8("O banco de dados %1 não foi aberto em %2 segundos: o motor Firebird não "
                                      "concluiu a abertura%3. O programa foi encerrado; confira se há outro "
                                      "processo do TOLV parado sobre este banco.\n")
                        .arg(banco)
                        .arg(segundos)
                        .arg(trava.isEmpty() ? QString() : QString::fromUtf8(" (pasta de travas %1)").arg(trava))
                        .toLocal8Bit();
        const QString log = CaminhoAplicacao(QStringLiteral("LogErro.log"));
        // The thread captures this; the destructor joins it before any member is destroyed, so the
        // pointer stays valid for the thread's whole life.
        FVigia = std::thread([this, segundos, log] {
            std::unique_lock<std::mutex> l(FMutex);
            // With a predicate, wait_for returns false only when the time ran out while FTerminou
            // was still false; a spurious wake-up just checks again.
            if (!FFim.wait_for(l, std::chrono::seconds(segundos), [this] { return FTerminou; })) {
                // fwrite and fflush on stderr need no Qt event loop, so the message gets out even
                // while the other thread is blocked inside the engine.
                std::fwrite(FMensagem.constData(), 1, static_cast<size_t>(FMensagem.size()), stderr);
                std::fflush(stderr);
                // The window's user sees no standard error: the error log too.
                const QString traco(68, '-');
                const QString entrada = "\r\n" + traco + "\r\nData e Hora: " +
                                        QDateTime::currentDateTime().toString("dd/MM/yyyy hh:mm:ss") +
                                        "\r\nErro: " + QString::fromLocal8Bit(FMensagem).trimmed() +
                                        "\r\nTipo de Erro: EBancoDados\r\n" + traco + "\r\n\r\n";
                // A log that cannot be opened is passed over: the process ends with exit code 1
                // either way.
                QFile f(log);
                if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(entrada.toUtf8());
                f.close();
                ::_exit(1);
            }
        });
    }
    // FTerminou is set under the mutex before the notify, so a watcher that has just checked the
    // predicate cannot miss it; the join then waits for the thread to leave, which makes a scope
    // around one engine call the way to use this class.
    ~TLimiteAbertura() {
        {
            std::lock_guard<std::mutex> l(FMutex);
            FTerminou = true;
        }
        FFim.notify_all();
        FVigia.join();
    }
    // Copies are deleted because the running thread points at this very object.
    TLimiteAbertura(const TLimiteAbertura&) = delete;
    TLimiteAbertura& operator=(const TLimiteAbertura&) = delete;

private:
    // The message in the local 8-bit encoding, ready to write to standard error.
    QByteArray FMensagem;
    std::mutex FMutex;
    std::condition_variable FFim;
    bool FTerminou = false;
    std::thread FVigia;
};

// fb_interpret moves p forward through the status vector and fills buf with one message per call,
// up to 1024 bytes each; it returns 0 when no message is left, so the lines come out in the
// engine's order.
QString TextoStatus(const ISC_STATUS* status) {
    QStringList linhas;
    char buf[1024];
    const ISC_STATUS* p = status;
    while (fb_interpret(buf, sizeof buf, &p) > 0) linhas << QString::fromUtf8(buf);
    return linhas.join('\n');
}

// Example: for the vector {isc_arg_gds, isc_lock_conflict, isc_arg_end} and the codes
// {isc_deadlock, isc_lock_conflict}, the first cluster matches and the answer is true.
bool Contem(const ISC_STATUS* status, std::initializer_list<ISC_STATUS> codigos) {
    // The status vector: clusters of a type and its arguments up to isc_arg_end.
    for (const ISC_STATUS* p = status; *p != isc_arg_end;) {
        const ISC_STATUS tipo = *p++;
        const ISC_STATUS valor = *p++;
        if (tipo == isc_arg_gds)
            for (ISC_STATUS c : codigos)
                if (valor == c) return true;
        // A cstring argument takes a length and a pointer, one slot more than the other kinds, so
        // the extra slot is skipped to stay on cluster boundaries.
        if (tipo == isc_arg_cstring) ++p;
    }
    return false;
}

// Order matters: a vector that holds both a lock code and a network code throws the conflict.
// status[1] is the code of the first cluster, the one EBancoDados keeps and Conflito tests.
[[noreturn]] void Falhar(const ISC_STATUS* status) {
    // The SQL code is taken before TextoStatus runs, from the untouched vector.
    long sqlcode = isc_sqlcode(status);
    const QString texto = TextoStatus(status);
    if (Contem(status, {isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout}))
        throw EConflitoBanco(QString::fromUtf8("Conflito de acesso: outro usuário está alterando (ou acabou de "
                                               "alterar) os mesmos dados. A operação foi desfeita; tente "
                                               "novamente.\n") +
                                 texto,
                             sqlcode, status[1]);
    // Each of these codes means the connection or the database went away, and the server has
    // undone the work.
    if (Contem(status, {isc_network_error, isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_att_shutdown,
                        isc_shutdown, isc_net_connect_err, isc_net_lookup_err}))
        throw EConexaoPerdida(QString::fromUtf8("A conexão com o servidor de banco de dados foi perdida; a "
                                                "operação em andamento foi desfeita pelo servidor.\n") +
                                  texto,
                              sqlcode, status[1]);
    throw EBancoDados(texto, sqlcode, status[1]);
}

// Item-list reader for isc_dsql_sql_info answers.
int LerInteiro(const char* p, int tamanho) { return static_cast<int>(isc_vax_integer(p, static_cast<short>(tamanho))); }

// An ISC_DATE counts days, and day 0 is Qt's Julian day 2400001; Vincular subtracts the same
// offset, so a date written and read back comes out unchanged.
QDate DataIsc(ISC_DATE d) { return QDate::fromJulianDay(static_cast<qint64>(d) + 2400001); }

// Example: 360000000 ticks are 36000000 ms, which is 10:00:00; the last digit of a tick count,
// below a millisecond, is dropped.
QTime HoraIsc(ISC_TIME t) {
    // ISC_TIME counts ten-thousandths of a second.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(t / 10));
}

// One division by ten per decimal: v = 12345 with escala -2 gives 1234.5 and then 123.45. An
// escala of 0 or above returns v unchanged.
double Escala(qint64 v, short escala) {
    double r = static_cast<double>(v);
    for (short i = 0; i < -escala; ++i) r /= 10.0;
    return r;
}

// A statement object that owns its own handles. When it is destroyed it rolls back a transaction
// of its own that is still open and drops its statement, so nothing of it outlives the owner.
struct TComandoIbx : TComando {
    isc_stmt_handle stmt = 0;
    bool transacaoPropria = false;
    isc_tr_handle tr = 0;
    ~TComandoIbx() override {
        ISC_STATUS_ARRAY st;
        if (tr) isc_rollback_transaction(st, &tr);
        if (stmt) isc_dsql_free_statement(st, &stmt, DSQL_drop);
    }
};

// A SELECT over reference tables (SVADBT) only, with nothing that changes
// between two runs in one snapshot (no data tables, generators, clock or
// system tables).
bool EhConsultaReferencia(const QString& sql) {
    // These are plain substring tests on the upper-cased text. A forbidden word anywhere, even
    // inside a literal or a comment, keeps the query out of the cache; that only means fewer
    // answers are kept.
    const QString u = sql.toUpper();
    if (!u.contains(QLatin1String("SVADBT"))) return false;
    for (const char* proibido : {"SVADBG", "GEN_ID", "NEXT VALUE", "CURRENT_", "'NOW'", "'TODAY'", "RDB$", "MON$"})
        if (u.contains(QLatin1String(proibido))) return false;
    return u.trimmed().startsWith(QLatin1String("SELECT"));
}

// A statement that may change a reference table.
bool EscreveReferencia(const QString& sql) { return sql.contains(QLatin1String("SVADBT"), Qt::CaseInsensitive); }

// A descriptor area for n columns or parameters.
XSQLDA* NovaArea(std::vector<char>& mem, short n) {
    // da points into mem, so a later assign of the same vector moves the area. Callers therefore
    // use the pointer this call returns, never an older one.
    mem.assign(XSQLDA_LENGTH(n), 0);
    auto* da = reinterpret_cast<XSQLDA*>(mem.data());
    da->version = SQLDA_VERSION1;
    da->sqln = n;
    return da;
}

// The counts a statement reports after it ran.
struct TContagem {
    // tipo is an isc_info_sql_stmt_ value; ins, upd and del are the row counts the engine
    // reported, 0 when it did not report one.
    int tipo = 0, ins = 0, upd = 0, del = 0;
};

// The answer is a list of items, each made of one item byte, a 2-byte length and then the value.
// The records item holds sub-items with the same layout, one for each kind of count.
TContagem LerContagem(isc_stmt_handle* stmt) {
    ISC_STATUS_ARRAY st;
    static const char itens[] = {isc_info_sql_stmt_type, isc_info_sql_records};
    char buf[128];
    if (isc_dsql_sql_info(st, stmt, sizeof itens, itens, sizeof buf, buf)) Falhar(st);
    TContagem c;
    const char* p = buf;
    // The walk stops at isc_info_end or at the end of the 128-byte buffer, whichever comes first.
    while (p < buf + sizeof buf && *p != isc_info_end) {
        char item = *p++;
        int len = LerInteiro(p, 2);
        p += 2;
        if (item == isc_info_sql_stmt_type) {
            c.tipo = LerInteiro(p, len);
        } else if (item == isc_info_sql_records) {
            const char* q = p;
            while (q < p + len && *q != isc_info_end) {
                char sub = *q++;
                int l2 = LerInteiro(q, 2);
                q += 2;
                int v = LerInteiro(q, l2);
                q += l2;
                if (sub == isc_info_req_insert_count) c.ins = v;
                else if (sub == isc_info_req_update_count) c.upd = v;
                else if (sub == isc_info_req_delete_count) c.del = v;
            }
        }
        // The outer pointer steps over the whole item by its declared length, whatever the inner
        // walk read.
        p += len;
    }
    return c;
}

// The rows a statement of a kind changed; -1 for one that changes none.
int LinhasAfetadas(const TContagem& c) {
    // ExecutarPreparado reports counts through this mapping, while Privado::Executar has its own
    // switch, which counts only ins for an insert.
    switch (c.tipo) {
    // An UPDATE OR INSERT counts the row it updated or inserted.
    case isc_info_sql_stmt_insert: return c.ins + c.upd;
    case isc_info_sql_stmt_update: return c.upd;
    case isc_info_sql_stmt_delete: return c.del;
    default: return -1;
    }
}

// A parameter value as text, for a column of another kind and for the log.
QString TextoParametro(const QVariant& x) {
    // A double keeps 15 significant digits, enough that 0.1 prints as "0.1" and not with binary
    // noise. Dates use ISO order, which the engine parses whatever the locale.
    switch (x.typeId()) {
    case QMetaType::QDate: return x.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: return x.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(x.toDouble(), 'g', 15);
    default: return x.toString();
    }
}

// A QVariant with no value and one holding a null both stand for SQL NULL.
bool EhNulo(const QVariant& x) { return !x.isValid() || x.isNull(); }

bool EhInteiro(const QVariant& x) {
    switch (x.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

bool EhFracionario(const QVariant& x) {
    return x.typeId() == QMetaType::Double || x.typeId() == QMetaType::Float;
}

// The statement text with its values, for the SQL log.
QString TextoComParametros(const QString& sql, const QVariantList& valores) {
    // The values follow the text after a "\r", in parameter order, with NULL written for a missing
    // one.
    if (valores.isEmpty()) return sql;
    QStringList v;
    for (const QVariant& x : valores) v << (EhNulo(x) ? QStringLiteral("NULL") : TextoParametro(x));
    return sql + "\r" + "Parâmetros: " + v.join(QStringLiteral(", "));
}

// Fills the parameters of a prepared statement from the values, each written
// in the kind the engine described for it (the engine converts the rest).
// The buffers hold the values until the statement ran.
void Vincular(XSQLDA* da, const std::vector<XSQLVAR>& descritos, const QVariantList& valores,
              std::vector<QByteArray>& dados, std::vector<short>& indicadores) {
    // The count must match exactly: a missing or surplus value is refused before anything is
    // bound. dados and indicadores belong to the caller and must outlive the execute, since
    // sqldata and sqlind point into them.
    const int n = static_cast<int>(descritos.size());
    if (valores.size() != n)
        throw EBancoDados(QStringLiteral("O comando espera %1 parâmetro(s) e recebeu %2.").arg(n).arg(valores.size()));
    // Both vectors get their final size before the loop, so later writes to their elements never
    // move the memory an earlier sqldata points at.
    dados.assign(n, QByteArray());
    indicadores.assign(n, 0);
    da->sqld = static_cast<short>(n);
    for (int i = 0; i < n; ++i) {
        XSQLVAR& v = da->sqlvar[i];
        // The described entry is copied back on every run because the branches below overwrite
        // sqltype, sqllen and sqlscale with the type of the bytes actually given.
        v = descritos[i];
        const QVariant& x = valores.at(i);
        // The lowest bit of sqltype is the nullable flag. It is stripped to choose the branch, and
        // then set on every parameter so the indicator is always read.
        const int tipo = v.sqltype & ~1;
        QByteArray& b = dados[i];
        v.sqltype = static_cast<short>(tipo | 1);
        v.sqlind = &indicadores[i];
        // Hands the engine the raw bytes in a type of its own choosing. The engine then converts
        // them to the column's type, so an INT64 with scale 0 fits a SMALLINT or a NUMERIC column
        // alike.
        auto binario = [&](const void* p, int tamanho, short tipoNovo) {
            b = QByteArray(static_cast<const char*>(p), tamanho);
            v.sqltype = static_cast<short>(tipoNovo | 1);
            v.sqllen = static_cast<short>(tamanho);
            v.sqlscale = 0;
        };
        // A text as the engine takes it; a NUL would be cut by the engine, so it
        // is left out as a quoted literal leaves it out.
        auto texto = [&](QString t, bool manterConjunto) {
            t.remove(QChar(0));
            const QByteArray u = t.toUtf8();
            // A VARYING begins with a signed 16-bit length that also goes into sqllen, so longer
            // UTF-8 texts are refused here instead of being truncated.
            if (u.size() > 32765) throw EBancoDados(QStringLiteral("Parâmetro %1 longo demais.").arg(i + 1));
            const short len = static_cast<short>(u.size());
            b.resize(2 + u.size());
            std::memcpy(b.data(), &len, 2);
            std::memcpy(b.data() + 2, u.constData(), u.size());
            v.sqltype = SQL_VARYING | 1;
            v.sqllen = len;
            v.sqlscale = 0;
            // A text bound for a text column keeps the described subtype (its character set); a
            // text standing in for another type takes subtype 0.
            if (!manterConjunto) v.sqlsubtype = 0;
        };
        // A NULL still gets a zeroed buffer the size of the described value, so sqldata points at
        // valid memory while the indicator of -1 tells the engine to ignore it.
        if (EhNulo(x)) {
            indicadores[i] = -1;
            b = QByteArray(v.sqllen + 2, 0);
            v.sqldata = b.data();
            continue;
        }
        switch (tipo) {
        case SQL_TEXT:
        case SQL_VARYING: texto(TextoParametro(x), true); break;
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            // An integer goes over as an INT64 with scale 0, whatever the column's width and
            // scale, and the engine fits it to the column.
            if (EhInteiro(x)) {
                const ISC_INT64 n64 = x.toLongLong();
                binario(&n64, sizeof n64, SQL_INT64);
            } else if (EhFracionario(x)) {
                // Written with the column's decimals, as a literal of it would be.
                const double r = x.toDouble();
                if (!std::isfinite(r)) throw EBancoDados(QStringLiteral("Parâmetro %1 não é um número.").arg(i + 1));
                // Written with as many decimals as the column keeps, so the engine reads it the
                // way it would read a literal of that column: 1.5 bound to a column of scale -2
                // becomes the text "1.50".
                texto(QString::number(r, 'f', std::max(0, -static_cast<int>(v.sqlscale))), false);
            } else {
                texto(TextoParametro(x), false);
            }
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            // A number meant for a FLOAT column is also sent as a DOUBLE, and the engine narrows
            // it.
            if (EhInteiro(x) || EhFracionario(x)) {
                const double r = x.toDouble();
                binario(&r, sizeof r, SQL_DOUBLE);
            } else {
                texto(TextoParametro(x), false);
            }
            break;
        case SQL_TYPE_DATE:
            if (x.typeId() == QMetaType::QDate || x.typeId() == QMetaType::QDateTime) {
                const QDate d = x.typeId() == QMetaType::QDate ? x.toDate() : x.toDateTime().date();
                // A date that is not valid is bound as NULL; sqldata is still set after the
                // switch, pointing at the zeroed 8 bytes.
                if (!d.isValid()) {
                    indicadores[i] = -1;
                    b = QByteArray(8, 0);
                    break;
                }
                const ISC_DATE id = static_cast<ISC_DATE>(d.toJulianDay() - 2400001);
                binario(&id, sizeof id, SQL_TYPE_DATE);
            } else {
                texto(TextoParametro(x), false);
            }
            break;
        case SQL_TIMESTAMP:
            if (x.typeId() == QMetaType::QDate || x.typeId() == QMetaType::QDateTime) {
                const QDateTime dt = x.typeId() == QMetaType::QDate ? QDateTime(x.toDate(), QTime(0, 0))
                                                                     : x.toDateTime();
                if (!dt.isValid()) {
                    indicadores[i] = -1;
                    b = QByteArray(8, 0);
                    break;
                }
                ISC_TIMESTAMP ts;
                ts.timestamp_date = static_cast<ISC_DATE>(dt.date().toJulianDay() - 2400001);
                // Milliseconds times ten give the ten-thousandths an ISC_TIME counts, the inverse
                // of HoraIsc.
                ts.timestamp_time = static_cast<ISC_TIME>(dt.time().msecsSinceStartOfDay()) * 10;
                binario(&ts, sizeof ts, SQL_TIMESTAMP);
            } else {
                texto(TextoParametro(x), false);
            }
            break;
        case SQL_TYPE_TIME:
            if (x.typeId() == QMetaType::QTime) {
                const ISC_TIME t = static_cast<ISC_TIME>(x.toTime().msecsSinceStartOfDay()) * 10;
                binario(&t, sizeof t, SQL_TYPE_TIME);
            } else {
                texto(TextoParametro(x), false);
            }
            break;
        case SQL_BOOLEAN:
            if (x.typeId() == QMetaType::Bool) {
                const unsigned char c = x.toBool() ? 1 : 0;
                binario(&c, 1, SQL_BOOLEAN);
            } else {
                texto(TextoParametro(x), false);
            }
            break;
        // Blobs and any other kind get the value's text, and the engine converts it.
        default: texto(TextoParametro(x), false); break;
        }
        // sqldata points into dados[i], which stays in place until the caller lets the vectors go.
        v.sqldata = b.data();
    }
}

// After a statement or query failed (its transaction already undone): the
// failure kept as the session's last error and, with the log on, written to it.
void GuardarFalha(TIbxUtils& sessao, std::unique_ptr<EBancoDados>& ultimoErro, bool log, const EBancoDados& e,
                  const QString& textoLog) {
    // A copy of the exception is stored, so the caller's throw may leave this scope and the
    // session still holds the error.
    ultimoErro = std::make_unique<EBancoDados>(e);
    if (log) {
        QString m = e.Mensagem();
        sessao.GravarLog(textoLog, &m);
    }
}

} // namespace

// Tests the single code taken from status[1] when the error was built, so only a conflict reported
// first in the vector counts.
bool EBancoDados::Conflito() const {
    return FGdsCode == isc_lock_conflict || FGdsCode == isc_update_conflict || FGdsCode == isc_deadlock ||
           FGdsCode == isc_lock_timeout;
}

// Null until DefinirDBUtils has stored a session.
TDBUtils* DBUtils() { return gSessao.load(); }
void DefinirDBUtils(TDBUtils* sessao) { gSessao.store(sessao); }

// Everything the engine hands out for one session. The public methods of TIbxUtils reach it only
// while they hold FTrava.
struct TIbxUtils::Privado {
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    std::vector<char> dpb;
    // The thread that started the current transaction, and the thread whose
    // transaction another thread rolled back (a cancelled job).
    Qt::HANDLE donoTransacao = nullptr;
    Qt::HANDLE cancelado = nullptr;
    // Whether the session's transaction ran a statement that may write.
    bool escreveu = false;
    // Answers of queries that read reference tables only, kept for the life of
    // the caller's transaction: its snapshot sees no other commit, so the same
    // text gives the same rows until the transaction ends or this session
    // writes a reference table.
    QHash<QString, TDataSet> referencias;
    // The session's own statement and query objects, prepared again for each text.
    isc_stmt_handle comando = 0;
    // The handle Consultar reuses for queries without parameters; it is dropped after a failure.
    isc_stmt_handle consulta = 0;

    // Statements with parameters, prepared once per text and kept while
    // connected (a prepared statement runs in any transaction of the connection).
    struct TPreparado {
        // The engine's handle for the prepared text, freed with DSQL_drop when the entry goes
        // away.
        isc_stmt_handle stmt = 0;
        // The isc_info_sql_stmt_ kind, read once when the text is prepared.
        int tipo = 0;
        // Storage for the input and output areas that Entrada and Saida view; a TPreparado is held
        // through a shared_ptr, so these vectors never move while it lives.
        std::vector<char> memEntrada, memSaida;
        std::vector<XSQLVAR> descritos; // the parameters as the engine described them
        XSQLDA* Entrada() { return reinterpret_cast<XSQLDA*>(memEntrada.data()); }
        XSQLDA* Saida() { return reinterpret_cast<XSQLDA*>(memSaida.data()); }
        ~TPreparado() {
            ISC_STATUS_ARRAY st;
            if (stmt) isc_dsql_free_statement(st, &stmt, DSQL_drop);
        }
    };
    // Keyed by the exact text: two texts that differ only in spacing are prepared and kept
    // separately.
    QHash<QString, std::shared_ptr<TPreparado>> preparados;
    // A bound on the texts kept: past it, all are dropped and prepared again.
    static constexpr std::size_t MAXIMO_PREPARADOS = 256;

    // Dropping the entries frees each engine statement through its destructor.
    void DescartarPreparados() { preparados.clear(); }

    void EsquecerPreparado(const QString& sql) { preparados.remove(sql); }

    // The prepared statement of a text, prepared now in the session's transaction
    // when it is not kept yet.
    TPreparado& Preparar(const QString& texto) {
        // The returned reference lives in the shared_ptr held by the hash. It stays valid until
        // the next DescartarPreparados or EsquecerPreparado, so callers use it at once.
        auto it = preparados.constFind(texto);
        if (it != preparados.constEnd()) return *it.value();
        // At 256 texts every kept statement is dropped instead of only the oldest, so the hash
        // never holds more than 256 entries.
        if (static_cast<std::size_t>(preparados.size()) >= MAXIMO_PREPARADOS) DescartarPreparados();
        const QByteArray sql = texto.toUtf8();
        auto p = std::make_shared<TPreparado>();
        ISC_STATUS_ARRAY st;
        if (isc_dsql_allocate_statement(st, &db, &p->stmt)) {
            // Cleared so the destructor of p does not try to free a handle the engine never gave.
            p->stmt = 0;
            Falhar(st);
        }
        // Room for 20 columns is a first guess; the engine reports the real count in sqld, and a
        // wider statement is described again into a larger area.
        XSQLDA* saida = NovaArea(p->memSaida, 20);
        // Preparing needs a transaction handle, so the callers start d->tr before they call this.
        if (isc_dsql_prepare(st, &tr, &p->stmt, 0, sql.constData(), SQL_DIALECT_V6, saida)) Falhar(st);
        if (saida->sqld > saida->sqln) {
            saida = NovaArea(p->memSaida, saida->sqld);
            if (isc_dsql_describe(st, &p->stmt, SQL_DIALECT_V6, saida)) Falhar(st);
        }
        XSQLDA* entrada = NovaArea(p->memEntrada, 10);
        if (isc_dsql_describe_bind(st, &p->stmt, SQL_DIALECT_V6, entrada)) Falhar(st);
        if (entrada->sqld > entrada->sqln) {
            entrada = NovaArea(p->memEntrada, entrada->sqld);
            if (isc_dsql_describe_bind(st, &p->stmt, SQL_DIALECT_V6, entrada)) Falhar(st);
        }
        // The described parameters are kept apart because Vincular rewrites the input area on each
        // run and starts again from these.
        p->descritos.assign(entrada->sqlvar, entrada->sqlvar + entrada->sqld);
        p->tipo = TipoComando(&p->stmt);
        TPreparado& r = *p;
        preparados.insert(texto, std::move(p));
        return r;
    }

    int ExecutarPreparado(TPreparado& p, const QVariantList& valores) {
        std::vector<QByteArray> dados;
        std::vector<short> indicadores;
        XSQLDA* entrada = p.Entrada();
        Vincular(entrada, p.descritos, valores, dados, indicadores);
        ISC_STATUS_ARRAY st;
        // A statement without parameters takes no input area at all.
        if (isc_dsql_execute(st, &tr, &p.stmt, SQL_DIALECT_V6, p.descritos.empty() ? nullptr : entrada)) Falhar(st);
        const TContagem c = LerContagem(&p.stmt);
        // Executing a SELECT this way opens a cursor, which must be closed before the same
        // statement can be executed again.
        if (p.tipo == isc_info_sql_stmt_select || p.tipo == isc_info_sql_stmt_select_for_upd)
            isc_dsql_free_statement(st, &p.stmt, DSQL_close);
        return LinhasAfetadas(c);
    }

    void ConsultarPreparado(TPreparado& p, const QVariantList& valores, TDataSet& ds) {
        std::vector<QByteArray> dados;
        std::vector<short> indicadores;
        XSQLDA* entrada = p.Entrada();
        Vincular(entrada, p.descritos, valores, dados, indicadores);
        // The cursor is closed in every case.
        struct Fechar {
            isc_stmt_handle* stmt;
            ~Fechar() {
                ISC_STATUS_ARRAY st;
                isc_dsql_free_statement(st, stmt, DSQL_close);
            }
        } fechar{&p.stmt};
        Buscar(&p.stmt, p.Saida(), p.descritos.empty() ? nullptr : entrada, ds);
    }

    // Zeroing the handle makes the next user allocate a fresh one, and a second call does nothing.
    void Descartar(isc_stmt_handle* h) {
        ISC_STATUS_ARRAY st;
        if (*h) isc_dsql_free_statement(st, h, DSQL_drop);
        *h = 0;
    }

    // Each transaction of the session and of the commands starts here with the same parameter
    // block.
    void IniciarTr(isc_tr_handle* h, bool somenteLeitura = false) {
        ISC_STATUS_ARRAY st;
        // Default transaction (concurrency, wait) with a lock timeout, so that
        // another process or seat holding a row can never hang this one for
        // good: after the wait the statement fails as a lock conflict.
        char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_concurrency, isc_tpb_wait,
                      isc_tpb_lock_timeout, 1, static_cast<char>(ESPERA_BLOQUEIO_SEGUNDOS)};
        // tpb[1] is the access mode, so a read-only transaction differs from the default in that
        // byte alone.
        if (somenteLeitura) tpb[1] = isc_tpb_read;
        // ESPERA_BLOQUEIO_SEGUNDOS goes into the block as one byte after a length of 1, so its
        // value has to lie within one byte.
        if (isc_start_transaction(st, h, 1, &db, static_cast<unsigned short>(sizeof tpb), tpb)) Falhar(st);
    }

    // The kind of a prepared statement (isc_info_sql_stmt_...).
    int TipoComando(isc_stmt_handle* stmt) {
        ISC_STATUS_ARRAY st;
        static const char itens[] = {isc_info_sql_stmt_type};
        char buf[16];
        if (isc_dsql_sql_info(st, stmt, sizeof itens, itens, sizeof buf, buf)) Falhar(st);
        // The answer is the item byte, a 2-byte length and then the value; anything other than the
        // item asked for gives kind 0.
        if (buf[0] != isc_info_sql_stmt_type) return 0;
        return LerInteiro(buf + 3, LerInteiro(buf + 1, 2));
    }

    // A successful commit clears the handle, which is how d->tr goes back to 0 after a unit of
    // work.
    void CommitTr(isc_tr_handle* h) {
        ISC_STATUS_ARRAY st;
        if (isc_commit_transaction(st, h)) Falhar(st);
    }

    // A zero handle is no transaction at all and is left alone.
    void RollbackTr(isc_tr_handle* h) {
        ISC_STATUS_ARRAY st;
        if (*h && isc_rollback_transaction(st, h)) {
            // A rollback that the engine refuses still leaves nothing to commit.
            *h = 0;
            Falhar(st);
        }
    }

    // Before a statement or query: the session must be connected, and a thread
    // whose transaction a cancel rolled back may not start another one on the
    // session (a statement with a transaction of its own still runs).
    void ExigirConexao(bool transacaoPropria = false) const {
        // Every public statement or query path except ConsultarSomenteLeitura starts with this
        // check.
        if (!db) throw EBancoDados("Banco de dados não conectado.");
        // The mark applies only to the thread that was cancelled and only when no transaction is
        // open: a statement run without one would otherwise start and commit its own, and so carry
        // on with the work the cancel stopped.
        if (!tr && !transacaoPropria && cancelado == QThread::currentThreadId()) throw ECancelado();
    }

    // Undoes, after a failure, the transaction a statement started for itself;
    // the statement's own failure is what the caller sees.
    void DesfazerTr(isc_tr_handle* h) {
        // Every failure of the rollback is swallowed, so the exception that reaches the caller is
        // the statement's own.
        try {
            RollbackTr(h);
        } catch (...) {
        }
    }

    int Executar(isc_stmt_handle* stmt, isc_tr_handle* tr, const QByteArray& sql) {
        ISC_STATUS_ARRAY st;
        // The handle is allocated once and reused for each text; preparing again replaces the
        // previous text.
        if (!*stmt && isc_dsql_allocate_statement(st, &db, stmt)) Falhar(st);
        if (isc_dsql_prepare(st, tr, stmt, 0, sql.constData(), SQL_DIALECT_V6, nullptr)) Falhar(st);
        // A change of the database's structure must not meet the statements kept
        // prepared: they hold the tables they use.
        if (!preparados.isEmpty() && TipoComando(stmt) == isc_info_sql_stmt_ddl) DescartarPreparados();
        if (isc_dsql_execute(st, tr, stmt, SQL_DIALECT_V6, nullptr)) Falhar(st);
        const TContagem c = LerContagem(stmt);
        // Closes the cursor of a SELECT run here; a statement without one answers
        // with an error that means nothing.
        isc_dsql_free_statement(st, stmt, DSQL_close);
        // Counts as in LinhasAfetadas, except that an insert reports only the rows it inserted.
        switch (c.tipo) {
        case isc_info_sql_stmt_insert: return c.ins;
        case isc_info_sql_stmt_update: return c.upd;
        case isc_info_sql_stmt_delete: return c.del;
        default: return -1;
        }
    }

    // With somenteConsulta, a statement that is not a plain query is refused
    // after it was prepared, before it runs.
    void Consultar(const QByteArray& sql, TDataSet& ds, bool somenteConsulta = false) {
        // Every query without parameters shares the single consulta handle, so at most one such
        // query runs per session at a time, which FTrava ensures.
        ISC_STATUS_ARRAY st;
        isc_stmt_handle& stmt = consulta;
        // The query object is closed in every case; after a failure it is
        // dropped, so the next query starts from a clean one.
        struct Fechar {
            Privado* p;
            bool ok = false;
            ~Fechar() {
                ISC_STATUS_ARRAY st2;
                if (!ok) p->Descartar(&p->consulta);
                else if (p->consulta) isc_dsql_free_statement(st2, &p->consulta, DSQL_close);
            }
        } fechar{this};
        // The handle may be 0 here, either never allocated or dropped by the Fechar of an earlier
        // failure.
        if (!stmt && isc_dsql_allocate_statement(st, &db, &stmt)) Falhar(st);
        std::vector<char> memDa(XSQLDA_LENGTH(20));
        auto* da = reinterpret_cast<XSQLDA*>(memDa.data());
        da->version = SQLDA_VERSION1;
        da->sqln = 20;
        if (isc_dsql_prepare(st, &tr, &stmt, 0, sql.constData(), SQL_DIALECT_V6, da)) Falhar(st);
        // Only the plain select kind passes; a SELECT ... FOR UPDATE reports another kind and is
        // refused as well, before any execute.
        if (somenteConsulta && TipoComando(&stmt) != isc_info_sql_stmt_select)
            throw EComandoRecusado(QStringLiteral("Somente consultas (SELECT) são aceitas."));
        // Same growth step as in Preparar: more than 20 columns means describing again into an
        // area sized to sqld.
        if (da->sqld > da->sqln) {
            short n = da->sqld;
            memDa.assign(XSQLDA_LENGTH(n), 0);
            da = reinterpret_cast<XSQLDA*>(memDa.data());
            da->version = SQLDA_VERSION1;
            da->sqln = n;
            if (isc_dsql_describe(st, &stmt, SQL_DIALECT_V6, da)) Falhar(st);
        }
        Buscar(&stmt, da, nullptr, ds);
        fechar.ok = true;
    }

    // Runs a prepared query (with its parameters, if any) and reads every row.
    void Buscar(isc_stmt_handle* stmt, XSQLDA* da, XSQLDA* entrada, TDataSet& ds) {
        ISC_STATUS_ARRAY st;
        const int n = da->sqld;
        // One buffer per column, owned here and valid only during the fetch loop; Converter copies
        // each value out before the next row overwrites it.
        std::vector<std::vector<char>> dados(n);
        std::vector<short> indicadores(n);
        for (int i = 0; i < n; ++i) {
            XSQLVAR& v = da->sqlvar[i];
            ds.AdicionarColuna(QString::fromUtf8(v.aliasname, v.aliasname_length));
            // A VARYING also needs its 2-byte length in front; the 8 spare bytes are added to
            // every column.
            int tam = v.sqllen + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0) + 8;
            dados[i].assign(tam, 0);
            v.sqldata = dados[i].data();
            v.sqlind = &indicadores[i];
        }
        if (isc_dsql_execute(st, &tr, stmt, SQL_DIALECT_V6, entrada)) Falhar(st);
        ISC_STATUS r;
        // The fetch answers 0 for each row and 100 once the rows run out.
        while ((r = isc_dsql_fetch(st, stmt, SQL_DIALECT_V6, da)) == 0) {
            QVector<QVariant> linha(n);
            for (int i = 0; i < n; ++i) linha[i] = Converter(da->sqlvar[i]);
            ds.AdicionarLinha(std::move(linha));
        }
        // Any other answer is a failure in mid-read, and the rows read so far stay in ds.
        if (r != 100) Falhar(st);
        // The data set is handed back positioned on its first row.
        ds.First();
    }

    QVariant Converter(const XSQLVAR& v) {
        // The indicator is looked at only when the column is nullable, the lowest bit of sqltype.
        if ((v.sqltype & 1) && *v.sqlind < 0) return QVariant();
        const char* d = v.sqldata;
        switch (v.sqltype & ~1) {
        case SQL_VARYING: {
            short len;
            std::memcpy(&len, d, 2);
            // For text columns the subtype carries the character set: subtype 1 comes back as raw
            // bytes, anything else is decoded as UTF-8, the connection's character set.
            if (v.sqlsubtype == 1) return QByteArray(d + 2, len);
            return QString::fromUtf8(d + 2, len);
        }
        case SQL_TEXT: {
            if (v.sqlsubtype == 1) return QByteArray(d, v.sqllen);
            int len = v.sqllen;
            while (len > 0 && d[len - 1] == ' ') --len;
            return QString::fromUtf8(d, len);
        }
        case SQL_SHORT: {
            short x;
            std::memcpy(&x, d, sizeof x);
            // A scaled integer comes back as a double: 12345 with scale -2 becomes 123.45, while
            // scale 0 gives the integer itself.
            return v.sqlscale < 0 ? QVariant(Escala(x, v.sqlscale)) : QVariant(static_cast<int>(x));
        }
        case SQL_LONG: {
            ISC_LONG x;
            std::memcpy(&x, d, sizeof x);
            return v.sqlscale < 0 ? QVariant(Escala(x, v.sqlscale)) : QVariant(static_cast<int>(x));
        }
        case SQL_INT64: {
            ISC_INT64 x;
            std::memcpy(&x, d, sizeof x);
            return v.sqlscale < 0 ? QVariant(Escala(x, v.sqlscale)) : QVariant(static_cast<qint64>(x));
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, d, sizeof x);
            return QVariant(static_cast<double>(x));
        }
        case SQL_DOUBLE: {
            double x;
            std::memcpy(&x, d, sizeof x);
            return QVariant(x);
        }
        case SQL_TYPE_DATE: {
            ISC_DATE x;
            std::memcpy(&x, d, sizeof x);
            return QVariant(DataIsc(x));
        }
        case SQL_TYPE_TIME: {
            ISC_TIME x;
            std::memcpy(&x, d, sizeof x);
            return QVariant(HoraIsc(x));
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP x;
            std::memcpy(&x, d, sizeof x);
            return QVariant(QDateTime(DataIsc(x.timestamp_date), HoraIsc(x.timestamp_time)));
        }
        // Any nonzero byte reads as true.
        case SQL_BOOLEAN: return QVariant(*reinterpret_cast<const unsigned char*>(d) != 0);
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, d, sizeof id);
            // The blob's content is read in full right away, in the same transaction that fetched
            // the row.
            QByteArray b = LerBlob(id);
            // Blob subtype 1 holds text and comes back as a QString; any other subtype comes back
            // as bytes.
            if (v.sqlsubtype == 1) return QString::fromUtf8(b);
            return b;
        }
        default: return QVariant();
        }
    }

    // The blob is opened in the session's transaction, in which the row that holds its id was
    // fetched.
    QByteArray LerBlob(ISC_QUAD id) {
        ISC_STATUS_ARRAY st;
        isc_blob_handle blob = 0;
        if (isc_open_blob2(st, &db, &tr, &blob, &id, 0, nullptr)) Falhar(st);
        QByteArray r;
        char buf[8192];
        unsigned short lido = 0;
        for (;;) {
            ISC_STATUS s = isc_get_segment(st, &blob, &lido, sizeof buf, buf);
            // isc_segment means the segment was larger than the buffer and is not yet finished;
            // its bytes are appended and reading goes on. Any other answer ends the loop.
            if (s == 0 || st[1] == isc_segment) {
                r.append(buf, lido);
                continue;
            }
            break;
        }
        isc_close_blob(st, &blob);
        return r;
    }
};

// Creates the private state; the database is not attached until Conectar runs.
TIbxUtils::TIbxUtils() : d(std::make_unique<Privado>()) {}

// The statements are dropped first, then the transaction is rolled back and the database detached
// last, since statements and transactions belong to the attachment.
TIbxUtils::~TIbxUtils() {
    QMutexLocker l(&FTrava);
    d->DescartarPreparados();
    d->Descartar(&d->comando);
    d->Descartar(&d->consulta);
    ISC_STATUS_ARRAY st;
    if (d->tr) isc_rollback_transaction(st, &d->tr);
    if (d->db) isc_detach_database(st, &d->db);
}

// True from IniciarTransacao, or a call that started its own transaction, until a Commit or
// Rollback clears the handle.
bool TIbxUtils::EmTransacao() {
    QMutexLocker l(&FTrava);
    return d->tr != 0;
}

// Each item of the parameter block is one item byte, one length byte and the value's bytes.
void TIbxUtils::ConfigurarConexao() {
    // User and password, and the connection character set: without UTF8 the
    // engine would hand accented text back mangled.
    auto& p = d->dpb;
    p.clear();
    p.push_back(isc_dpb_version1);
    auto add = [&p](char item, const QByteArray& v) {
        p.push_back(item);
        p.push_back(static_cast<char>(v.size()));
        p.insert(p.end(), v.begin(), v.end());
    };
    add(isc_dpb_user_name, FUsuario.toUtf8());
    add(isc_dpb_password, FSenha.toUtf8());
    add(isc_dpb_lc_ctype, QByteArray("UTF8"));
}

// A new connection starts from nothing: kept statements, both objects and any earlier attachment
// are let go before the attach, because none of them would be valid on the new one.
void TIbxUtils::Conectar() {
    QMutexLocker l(&FTrava);
    FConectado = false;
    ConfigurarConexao();
    ISC_STATUS_ARRAY st;
    d->DescartarPreparados();
    d->Descartar(&d->comando);
    d->Descartar(&d->consulta);
    if (d->db) {
        isc_detach_database(st, &d->db);
        d->db = 0;
    }
    // encodeName gives the path in the file-system encoding the engine expects for a local file.
    QByteArray caminho = QFile::encodeName(FCaminho);
    try {
        // The lock-folder preparation is only for a local file; a remote server keeps its own
        // locks.
        if (!EhRemoto(FCaminho)) PrepararTravaBanco(FCaminho);
        ISC_STATUS falhou;
        {
            // The limit lives only as long as the attach: leaving this block stops the watcher, so
            // a slow statement later on is never mistaken for a stuck open.
            TLimiteAbertura limite(FCaminho);
            falhou = isc_attach_database(st, 0, caminho.constData(), &d->db, static_cast<short>(d->dpb.size()),
                                         d->dpb.data());
        }
        // Runs only after a successful attach.
        if (!falhou) AjustarDonoTrava();
        if (falhou) {
            d->db = 0;
            if (EhRemoto(FCaminho)) {
                // Tell apart a server that cannot be reached from a login refused.
                const QString texto = TextoStatus(st);
                // The server is the part before the first colon; the database path is what follows
                // it.
                const QString servidor = FCaminho.left(FCaminho.indexOf(':'));
                if (Contem(st, {isc_login}))
                    throw EBancoDados(QString::fromUtf8("O servidor de banco de dados %1 recusou o usuário \"%2\" "
                                                        "ou a senha (USUARIO_BD e SENHA_BD do MIRZ.ini).\n")
                                              .arg(servidor, FUsuario) +
                                          texto,
                                      isc_sqlcode(st), st[1]);
                if (Contem(st, {isc_network_error, isc_net_connect_err, isc_net_lookup_err, isc_net_read_err,
                                isc_net_write_err, isc_conn_lost}))
                    throw EBancoDados(QString::fromUtf8("Não foi possível conectar ao servidor de banco de dados "
                                                        "%1 (SERVIDOR_BD do MIRZ.ini): o servidor não respondeu.\n")
                                              .arg(servidor) +
                                          texto,
                                      isc_sqlcode(st), st[1]);
                throw EBancoDados(QString::fromUtf8("O servidor de banco de dados %1 não abriu o banco \"%2\".\n")
                                          .arg(servidor, FCaminho.mid(FCaminho.indexOf(':') + 1)) +
                                      texto,
                                  isc_sqlcode(st), st[1]);
            }
            Falhar(st);
        }
    } catch (const EBancoDados& e) {
        // Every refusal of the attach, whichever branch built it, is kept as the last error before
        // it reaches the caller.
        FUltimoErro = std::make_unique<EBancoDados>(e);
        throw;
    }
    FConectado = true;
}

// Leaves no state behind: the reference cache, the statements, the transaction and the attachment
// all go, each handle set to 0.
void TIbxUtils::Desconectar() {
    QMutexLocker l(&FTrava);
    d->referencias.clear();
    d->DescartarPreparados();
    d->Descartar(&d->comando);
    d->Descartar(&d->consulta);
    ISC_STATUS_ARRAY st;
    if (d->tr) isc_rollback_transaction(st, &d->tr);
    d->tr = 0;
    if (d->db) isc_detach_database(st, &d->db);
    d->db = 0;
    FConectado = false;
}

// A new transaction sees a new snapshot, so the answers kept for the old one are cleared first.
void TIbxUtils::IniciarTransacao() {
    QMutexLocker l(&FTrava);
    d->referencias.clear();
    if (!d->db) throw EBancoDados("Banco de dados não conectado.");
    if (d->tr) throw EBancoDados("Já existe uma transação ativa.");
    d->IniciarTr(&d->tr);
    d->escreveu = false;
    d->donoTransacao = QThread::currentThreadId();
    // A thread that starts a transaction on purpose lifts the cancel mark an earlier Rollback from
    // another thread put on it.
    if (d->cancelado == d->donoTransacao) d->cancelado = nullptr;
}

// Whether the transaction wrote is read under the lock, and PausaDeTeste is then called outside
// FTrava before the lock is taken again for the commit.
void TIbxUtils::Commit() {
    bool grava = false;
    {
        QMutexLocker l(&FTrava);
        grava = d->tr && d->escreveu;
    }
    if (grava) PausaDeTeste("antes-de-gravar");
    QMutexLocker l(&FTrava);
    d->referencias.clear();
    // With no transaction open, a thread whose work another thread rolled back learns of it here
    // through ECancelado, once, since the mark is cleared; otherwise Commit does nothing.
    if (!d->tr) {
        if (d->cancelado == QThread::currentThreadId()) {
            d->cancelado = nullptr;
            throw ECancelado();
        }
        return;
    }
    // After SIGINT or SIGTERM nothing more is stored: the unit of work is
    // rolled back instead of committed.
    if (SinalRecebido()) {
        // Cleared first, so the undone work is never noted as a write.
        d->escreveu = false;
        d->DesfazerTr(&d->tr);
        PararSeSinal();
    }
    d->CommitTr(&d->tr);
    // NotarGravacao runs only when a statement of this transaction changed rows, and FTrava is
    // released before the second pause.
    if (d->escreveu) {
        d->escreveu = false;
        NotarGravacao();
        l.unlock();
        PausaDeTeste("depois-de-gravar");
    }
}

// The cache is dropped even when no transaction is open.
void TIbxUtils::Rollback() {
    QMutexLocker l(&FTrava);
    d->referencias.clear();
    Qt::HANDLE eu = QThread::currentThreadId();
    if (!d->tr) {
        if (d->cancelado == eu) d->cancelado = nullptr;
        return;
    }
    // A rollback asked by another thread cancels the owner's unit of work:
    // its next statements must not run on in transactions of their own.
    if (d->donoTransacao && d->donoTransacao != eu) d->cancelado = d->donoTransacao;
    d->RollbackTr(&d->tr);
}

// The statement object has no engine handles until its first ExecutarSQL.
std::unique_ptr<TComando> TIbxUtils::CriarComando(bool transacaoPropria) {
    auto c = std::make_unique<TComandoIbx>();
    c->transacaoPropria = transacaoPropria;
    return c;
}

TComando::~TComando() = default;

// A null comando runs on the session's shared statement object; a command runs on its own.
int TIbxUtils::ExecutarSQL(const QString& sql, TComando* comando) {
    QMutexLocker l(&FTrava);
    auto* cmd = static_cast<TComandoIbx*>(comando);
    // A command with a transaction of its own passes even on a thread marked as cancelled.
    d->ExigirConexao(cmd && cmd->transacaoPropria);
    // Any text that names a reference table drops the cache, before the statement runs and whether
    // it succeeds or not.
    if (EscreveReferencia(sql)) d->referencias.clear();
    isc_stmt_handle* stmt = cmd ? &cmd->stmt : &d->comando;
    // A statement with a transaction of its own always commits by itself and
    // survives a rollback of the session's transaction.
    isc_tr_handle* tr = (cmd && cmd->transacaoPropria) ? &cmd->tr : &d->tr;
    // With no transaction open, this call starts one, commits it on success and rolls it back on
    // failure, all by itself.
    const bool iniciou = !*tr;
    // A statement that would commit by itself stores nothing after a signal.
    if (iniciou) PararSeSinal();
    if (iniciou) d->IniciarTr(tr);
    int linhas = -1;
    try {
        linhas = d->Executar(stmt, tr, sql.toUtf8());
        // A change of no row stores nothing; -1 is a statement of another kind.
        if (!iniciou && tr == &d->tr && linhas != 0) d->escreveu = true;
        if (FLog) GravarLog(sql, nullptr);
        if (iniciou) {
            d->CommitTr(tr);
            // Only a transaction started here is noted at once; in the caller's transaction,
            // Commit notes it.
            if (linhas != 0) NotarGravacao();
        }
    } catch (const EBancoDados& e) {
        // The statement object is dropped before the rollback, so the next call gets a fresh one.
        d->Descartar(stmt);
        if (iniciou) d->DesfazerTr(tr);
        GuardarFalha(*this, FUltimoErro, FLog, e, sql);
        throw;
    }
    return linhas;
}

// Same transaction rules as ExecutarSQL, but always on the session's transaction and with the text
// prepared once and kept.
int TIbxUtils::ExecutarPreparado(const QString& sql, const QVariantList& parametros) {
    QMutexLocker l(&FTrava);
    d->ExigirConexao();
    if (EscreveReferencia(sql)) d->referencias.clear();
    const QString& texto = sql;
    const bool iniciou = !d->tr;
    if (iniciou) PararSeSinal();
    if (iniciou) d->IniciarTr(&d->tr);
    int linhas = -1;
    try {
        // On a first use, Preparar prepares the text in the transaction started just above.
        linhas = d->ExecutarPreparado(d->Preparar(texto), parametros);
        if (!iniciou && linhas != 0) d->escreveu = true;
        if (FLog) GravarLog(TextoComParametros(sql, parametros), nullptr);
        if (iniciou) {
            d->CommitTr(&d->tr);
            if (linhas != 0) NotarGravacao();
        }
    } catch (const EBancoDados& e) {
        // A failed text is dropped from the kept statements, so the next call prepares it again
        // from scratch.
        d->EsquecerPreparado(texto);
        if (iniciou) d->DesfazerTr(&d->tr);
        GuardarFalha(*this, FUltimoErro, FLog, e, TextoComParametros(sql, parametros));
        throw;
    }
    return linhas;
}

// A read through a kept statement; it neither sets escreveu nor calls NotarGravacao, and it starts
// its own transaction without the signal check the writing calls make.
TDataSetPtr TIbxUtils::AbrirConsultaPreparada(const QString& sql, const QVariantList& parametros) {
    QMutexLocker l(&FTrava);
    d->ExigirConexao();
    const QString& texto = sql;
    auto ds = std::make_unique<TDataSet>();
    const bool iniciou = !d->tr;
    if (iniciou) d->IniciarTr(&d->tr);
    try {
        d->ConsultarPreparado(d->Preparar(texto), parametros, *ds);
        if (FLog) GravarLog(TextoComParametros(sql, parametros), nullptr);
        if (iniciou) d->CommitTr(&d->tr);
    } catch (const EBancoDados& e) {
        d->EsquecerPreparado(texto);
        if (iniciou) d->DesfazerTr(&d->tr);
        GuardarFalha(*this, FUltimoErro, FLog, e, TextoComParametros(sql, parametros));
        throw;
    }
    return ds;
}

int TIbxUtils::QuantidadePreparados() const {
    // The lock is taken through const_cast because the method is const while FTrava is a member.
    QMutexLocker l(&const_cast<TIbxUtils*>(this)->FTrava);
    return static_cast<int>(d->preparados.size());
}

// A query without parameters, on the shared query object; the answer is a new data set owned by
// the caller.
TDataSetPtr TIbxUtils::AbrirConsulta(const QString& sql) {
    QMutexLocker l(&FTrava);
    d->ExigirConexao();
    // Inside a caller's transaction a reference query is answered once (with the
    // log on, every query still goes to the engine and the log).
    const bool guardar = d->tr && !FLog && EhConsultaReferencia(sql);
    if (guardar) {
        auto it = d->referencias.constFind(sql);
        if (it != d->referencias.constEnd()) {
            // A copy goes to the caller, so moving its cursor or changing its rows leaves the kept
            // answer as it was.
            auto copia = std::make_unique<TDataSet>(it.value());
            copia->First();
            return copia;
        }
    }
    auto ds = std::make_unique<TDataSet>();
    const bool iniciou = !d->tr;
    if (iniciou) d->IniciarTr(&d->tr);
    QTime inicio = QTime::currentTime();
    try {
        d->Consultar(sql.toUtf8(), *ds);
        QTime fim = QTime::currentTime();
        if (FLog) {
            // Start and end times go into the log with the difference written as hh:mm:ss.
            int ms = std::abs(inicio.msecsTo(fim));
            QString texto = sql + "\r" + "Tempo " + inicio.toString("hh:mm:ss") + " a " +
                            fim.toString("hh:mm:ss") + " Diferença " +
                            QTime::fromMSecsSinceStartOfDay(ms % 86400000).toString("hh:mm:ss");
            GravarLog(texto, nullptr);
        }
        if (iniciou) d->CommitTr(&d->tr);
        if (guardar) {
            // At 20000 kept texts every answer is dropped, which bounds the memory one long
            // transaction can tie up.
            if (d->referencias.size() >= 20000) d->referencias.clear();
            // Kept only after the query and its log entry succeeded, so a failed query leaves no
            // entry.
            d->referencias.insert(sql, *ds);
        }
    } catch (const EBancoDados& e) {
        if (iniciou) d->DesfazerTr(&d->tr);
        GuardarFalha(*this, FUltimoErro, FLog, e, sql);
        throw;
    }
    return ds;
}

// Empty when no error was kept or after LimparUltimoErro.
QString TIbxUtils::TextoUltimoErro() const {
    QMutexLocker l(&const_cast<TIbxUtils*>(this)->FTrava);
    return FUltimoErro ? FUltimoErro->Mensagem() : QString();
}

// True only when the kept error's first code is a lock or update conflict.
bool TIbxUtils::UltimoErroConflito() const {
    QMutexLocker l(&const_cast<TIbxUtils*>(this)->FTrava);
    return FUltimoErro && FUltimoErro->Conflito();
}

void TIbxUtils::LimparUltimoErro() {
    QMutexLocker l(&FTrava);
    FUltimoErro.reset();
}

// FTrava is not taken: the call is meant to reach an engine call that another thread is running
// while it holds the lock. fb_cancel_raise makes that running call fail, and Falhar then throws
// from it.
void TIbxUtils::CancelarOperacao() {
    ISC_STATUS_ARRAY st;
    isc_db_handle db = d->db;
    if (db) fb_cancel_operation(st, &db, fb_cancel_raise);
}

// Example: "-- note\n  with t as (select 1 from x) select * from t" skips the comment and reads
// WITH, so it passes; "(select 1)" starts with no word and is refused, and so is a block comment
// left open.
bool TIbxUtils::ComecaComoConsulta(const QString& sql) {
    int i = 0;
    const int n = sql.size();
    for (;;) {
        while (i < n && sql.at(i).isSpace()) ++i;
        if (sql.mid(i, 2) == QLatin1String("--")) {
            while (i < n && sql.at(i) != QLatin1Char('\n')) ++i;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const int fim = sql.indexOf(QLatin1String("*/"), i + 2);
            if (fim < 0) return false;
            i = fim + 2;
        } else {
            break;
        }
    }
    int j = i;
    while (j < n && sql.at(j).isLetter()) ++j;
    const QString palavra = sql.mid(i, j - i).toUpper();
    return palavra == QLatin1String("SELECT") || palavra == QLatin1String("WITH");
}

// Example: select "a""b", x1 from t -- end gives SELECT, a"b, X1, FROM and T; the comment adds
// nothing.
QStringList NomesDaConsulta(const QString& sql) {
    QStringList nomes;
    const int n = sql.size();
    int i = 0;
    // Only ASCII letters start a name, so a letter outside ASCII is skipped one character at a
    // time.
    auto letra = [](QChar c) { return c.unicode() < 128 && c.isLetter(); };
    auto parteNome = [](QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_' || c == u'$'); };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            while (i < n && sql.at(i) != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const int fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if ((c == u'q' || c == u'Q') && i + 2 < n && sql.at(i + 1) == u'\'') {
            // q'<delimiter>...<delimiter>'
            const QChar abre = sql.at(i + 2);
            QChar fecha = abre;
            if (abre == u'(') fecha = u')';
            else if (abre == u'[') fecha = u']';
            else if (abre == u'{') fecha = u'}';
            else if (abre == u'<') fecha = u'>';
            i += 3;
            while (i < n && !(sql.at(i) == fecha && i + 1 < n && sql.at(i + 1) == u'\'')) ++i;
            i = std::min(n, i + 2);
        } else if (c == u'\'') {
            // A doubled quote inside the literal is part of it and does not end it.
            ++i;
            while (i < n) {
                if (sql.at(i) == u'\'') {
                    if (i + 1 < n && sql.at(i + 1) == u'\'') {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Steps past the closing quote, or past the end when the literal is left open; the
            // loop condition stops either case.
            ++i;
        } else if (c == u'"') {
            QString nome;
            ++i;
            while (i < n) {
                if (sql.at(i) == u'"') {
                    if (i + 1 < n && sql.at(i + 1) == u'"') {
                        nome += u'"';
                        i += 2;
                        continue;
                    }
                    break;
                }
                // A quoted name keeps its case and spacing as written, and "" inside it stands for
                // one quote.
                nome += sql.at(i++);
            }
            ++i;
            nomes << nome;
        } else if (letra(c)) {
            const int ini = i;
            while (i < n && parteNome(sql.at(i))) ++i;
            // Plain names are upper-cased, the form in which the engine stores them.
            nomes << sql.mid(ini, i - ini).toUpper();
        } else if (c.isDigit()) {
            while (i < n && (parteNome(sql.at(i)) || sql.at(i) == u'.')) ++i;
        } else {
            ++i;
        }
    }
    return nomes;
}

// The first name that matches decides the answer. Names in rotinas must come upper-cased for plain
// names to match them, as the TRIM over the RDB$ columns gives them.
QString EfeitoForaDaTransacao(const QString& sql, const QSet<QString>& rotinas) {
    const QStringList nomes = NomesDaConsulta(sql);
    for (int k = 0; k < nomes.size(); ++k) {
        const QString& nome = nomes.at(k);
        if (nome == QLatin1String("GEN_ID"))
            return QString::fromUtf8("GEN_ID altera um gerador, o que nenhum desfazer da transação devolve.");
        // Three names in a row, so comments or spacing between the words still count.
        if (nome == QLatin1String("NEXT") && k + 2 < nomes.size() && nomes.at(k + 1) == QLatin1String("VALUE") &&
            nomes.at(k + 2) == QLatin1String("FOR"))
            return QString::fromUtf8("NEXT VALUE FOR altera um gerador, o que nenhum desfazer da transação devolve.");
        if (nome == QLatin1String("RDB$SET_CONTEXT"))
            return QString::fromUtf8("RDB$SET_CONTEXT altera variáveis da sessão fora da transação.");
        if (rotinas.contains(nome))
            return QString::fromUtf8("a consulta usa %1, um gerador, procedimento ou função do banco, que pode "
                                     "alterá-lo fora da transação.")
                .arg(nome);
    }
    return QString();
}

// The statement runs in a read-only transaction that is always rolled back, after the checks above
// have refused what such a transaction would not hold back.
TDataSetPtr TIbxUtils::ConsultarSomenteLeitura(const QString& sql) {
    QMutexLocker l(&FTrava);
    if (!d->db) throw EBancoDados("Banco de dados não conectado.");
    // The text is looked at before any transaction starts, so a refused text costs no engine call.
    if (!ComecaComoConsulta(sql))
        throw EComandoRecusado(QStringLiteral("Somente consultas (SELECT ou WITH ... SELECT) são aceitas."));
    // This path needs a transaction of its own, read-only, so a caller's open one is refused
    // instead of reused.
    if (d->tr) throw EBancoDados("Já existe uma transação ativa.");
    d->referencias.clear();
    auto ds = std::make_unique<TDataSet>();
    d->IniciarTr(&d->tr, true);
    // Whatever the query did, nothing of it stays.
    struct Desfazer {
        Privado* p;
        ~Desfazer() {
            ISC_STATUS_ARRAY st;
            if (p->tr && isc_rollback_transaction(st, &p->tr)) p->tr = 0;
        }
    } desfazer{d.get()};
    try {
        // What a read-only transaction does not hold back: generators, session
        // variables and the routines that could touch them. Refused before the
        // query runs.
        {
            TDataSet rotinas;
            // The list of names is read in the same read-only transaction, just before the user's
            // query.
            d->Consultar(QByteArrayLiteral(
                             "SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                             "UNION ALL SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                             "UNION ALL SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS "
                             "UNION ALL SELECT TRIM(RDB$PACKAGE_NAME) FROM RDB$PACKAGES"),
                         rotinas);
            QSet<QString> nomes;
            for (rotinas.First(); !rotinas.Eof(); rotinas.Next()) nomes.insert(rotinas.Fields(0).AsString());
            const QString efeito = EfeitoForaDaTransacao(sql, nomes);
            if (!efeito.isEmpty()) throw EComandoRecusado(efeito);
        }
        // The third argument makes Consultar refuse, after preparing, anything whose prepared kind
        // is not a plain SELECT.
        d->Consultar(sql.toUtf8(), *ds, true);
        if (FLog) GravarLog(sql, nullptr);
    } catch (const EComandoRecusado&) {
        throw;
    } catch (const EBancoDados& e) {
        FUltimoErro = std::make_unique<EBancoDados>(e);
        if (FLog) {
            QString m = e.Mensagem();
            // A log that cannot be written is ignored here, so the caller sees the query's own
            // error.
            try {
                GravarLog(sql, &m);
            } catch (...) {
            }
        }
        throw;
    }
    return ds;
}

// Each entry is a blank line, the window caption from FLegendaJanela (empty when none is set), the
// date and time, the text, and then an ERRO block with the message or a SUCESSO line.
void TIbxUtils::GravarLog(const QString& texto, const QString* erro) {
    QMutexLocker l(&FTrava);
    QFile f(CaminhoAplicacao("MIRZBD.log"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        throw EBancoDados("Não foi possível gravar o log de SQL \"" + f.fileName() + "\": " + f.errorString());
    QString legenda = FLegendaJanela ? FLegendaJanela() : QString();
    QString e;
    e += "\r\n";
    e += legenda + "\r\n";
    e += QDateTime::currentDateTime().toString("dd/MM/yyyy hh:mm:ss") + " ----------------------\r\n";
    e += texto + "\r\n";
    if (erro) {
        e += "ERRO              ----------------------\r\n";
        e += *erro + "\r\n";
    } else {
        e += "SUCESSO             ----------------------\r\n";
    }
    e += "\r\n";
    QByteArray b = e.toUtf8();
    // A short write or a failed flush throws instead of leaving a half entry unnoticed.
    if (f.write(b) != b.size() || !f.flush())
        throw EBancoDados("Não foi possível gravar o log de SQL \"" + f.fileName() + "\": " + f.errorString());
}

// Examples: "srv:/dados/b.fdb" and "srv/3050:b" are remote; "C:\dados\b.fdb", "/dados/a:b" and
// "b.fdb" are local.
bool TIbxUtils::EhRemoto(const QString& caminho) {
    // "host:path" or "host/port:path"; a one-letter host would be a Windows
    // drive letter of a local file.
    const int doisPontos = caminho.indexOf(':');
    if (doisPontos <= 0) return false;
    const QString maquina = caminho.left(doisPontos);
    if (maquina.size() == 1 && maquina.at(0).isLetter()) return false;
    // An absolute or relative local path that merely holds a colon.
    if (maquina.startsWith('/') || maquina.startsWith('.')) return false;
    // A host part with a backslash is taken as part of a local Windows path.
    return !maquina.contains('\\');
}

int TIbxUtils::OutrasConexoes() {
    // Counts the user attachments other than this session's; system ones are left out.
    auto ds = AbrirConsulta("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                            "AND MON$SYSTEM_FLAG = 0");
    ds->First();
    return ds->Fields(0).AsInteger();
}

bool TIbxUtils::UsuarioDono() {
    // 1 when the connected user is SYSDBA or the owner the database reports, 0 otherwise.
    auto ds = AbrirConsulta("SELECT CASE WHEN CURRENT_USER = 'SYSDBA' OR TRIM(MON$OWNER) = CURRENT_USER THEN 1 "
                            "ELSE 0 END FROM MON$DATABASE");
    ds->First();
    return ds->Fields(0).AsInteger() == 1;
}

void TIbxUtils::CriarBanco(const QString& caminho, const QString& usuario, const QString& senha) {
    ISC_STATUS_ARRAY st;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Quotes are doubled inside each literal, so a'b becomes 'a''b' and cannot end the literal
    // early.
    auto literal = [](QString t) { return "'" + t.replace("'", "''") + "'"; };
    QString sql = "CREATE DATABASE " + literal(caminho) + " USER " + literal(usuario) + " PASSWORD " +
                  literal(senha) + " PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8";
    QByteArray b = sql.toUtf8();
    if (!EhRemoto(caminho)) PrepararTravaBanco(caminho);
    ISC_STATUS falhou;
    {
        TLimiteAbertura limite(caminho);
        // With a zero database handle, executing CREATE DATABASE creates the file and leaves db
        // attached to it, under the same time limit as Conectar.
        falhou = isc_dsql_execute_immediate(st, &db, &tr, 0, b.constData(), SQL_DIALECT_V6, nullptr);
    }
    if (!falhou) AjustarDonoTrava();
    if (falhou) Falhar(st);
    // The new database is only created here, never kept open: the attachment the create opened is
    // let go at once.
    isc_detach_database(st, &db);
}

// A separate session attaches to the database, since dropping needs an attachment, and its own
// statement objects are let go before the drop.
void TIbxUtils::ExcluirBanco(const QString& caminho, const QString& usuario, const QString& senha) {
    TIbxUtils bd;
    bd.DefinirCaminho(caminho);
    bd.DefinirUsuario(usuario);
    bd.DefinirSenha(senha);
    bd.Conectar();
    QMutexLocker l(&bd.FTrava);
    ISC_STATUS_ARRAY st;
    bd.d->Descartar(&bd.d->comando);
    bd.d->Descartar(&bd.d->consulta);
    if (isc_drop_database(st, &bd.d->db)) Falhar(st);
    // With the handle zeroed, the destructor of bd finds no database left to detach.
    bd.d->db = 0;
    bd.FConectado = false;
}
