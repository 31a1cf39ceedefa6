/*
 * Implements the business-object base. Each object runs its query through its session, takes the
 * result as a dataset it owns and walks it, reloading its attributes on every move. Contar and
 * Existe answer one-off lookups. While at least one TReferenciasEmMemoria lives on the current
 * thread, their answers for statements that read only T tables are kept in per-thread maps keyed
 * by the exact SQL text. The guards count themselves into that shared state, and the last one to
 * go empties both maps.
 */
#include "store/unTNegocio.h"
#include "store/unTReferenciasEmMemoria.h"

#include <QHash>
#include <QRegularExpression>

// The session is taken once, at construction; ConsultarSQL asks DBUtils() again if it was null
// then.
TNegocio::TNegocio() : FSessao(DBUtils()) {}

TNegocio::~TNegocio() {
    // Only the rows are emptied here. The subclass's members, its related objects among them, are
    // destroyed before this base destructor body runs.
    if (FDataSet) FDataSet->Clear();
}

namespace {

// ativos counts the live guards on this thread. Both maps are keyed by the full SQL text, so two
// statements that differ only in spacing are cached apart.
struct TMemoriaReferencias {
    int ativos = 0;
    QHash<QString, int> contagens;
    QHash<QString, bool> existencias;
};
TMemoriaReferencias& Memoria() {
    // Being thread_local, each thread has its own count and maps: a guard on one thread neither
    // serves nor clears another thread's answers.
    thread_local TMemoriaReferencias m;
    return m;
}

// A lookup whose every table is a reference table.
bool SoReferencias(const QString& sql) {
    // The capture is the letter after SVADB. For "SVADBT13_A JOIN SVADBG04_B" the first match
    // gives T and the second gives G, so the loop answers false at G.
    static const QRegularExpression tabela(QStringLiteral("\\bSVADB([A-Z])\\d"));
    bool alguma = false;
    for (auto it = tabela.globalMatch(sql); it.hasNext();) {
        if (it.next().captured(1) != QLatin1String("T")) return false;
        alguma = true;
    }
    // A statement that names no such table gives false, so it is never cached.
    return alguma;
}

} // namespace

// Guards nest: only the outermost one's destruction, when the count returns to 0, empties the
// answers.
TReferenciasEmMemoria::TReferenciasEmMemoria() { ++Memoria().ativos; }
TReferenciasEmMemoria::~TReferenciasEmMemoria() {
    if (--Memoria().ativos == 0) {
        Memoria().contagens.clear();
        Memoria().existencias.clear();
    }
}

int TNegocio::Contar(TDBUtils* sessao, const QString& sql) {
    // Without a live guard, every call reaches the database and nothing is stored.
    const bool guardar = Memoria().ativos > 0 && SoReferencias(sql);
    if (guardar) {
        const auto it = Memoria().contagens.constFind(sql);
        if (it != Memoria().contagens.constEnd()) return *it;
    }
    auto ds = sessao->AbrirConsulta(sql);
    ds->First();
    // After First, Eof means the query returned no row, which counts as 0.
    const int n = ds->Eof() ? 0 : ds->Fields(0).AsInteger();
    if (guardar) Memoria().contagens.insert(sql, n);
    return n;
}

bool TNegocio::Existe(TDBUtils* sessao, const QString& sql) {
    const bool guardar = Memoria().ativos > 0 && SoReferencias(sql);
    if (guardar) {
        const auto it = Memoria().existencias.constFind(sql);
        if (it != Memoria().existencias.constEnd()) return *it;
    }
    // Existence asks only whether the result has any row; the columns are not read.
    const bool existe = !sessao->AbrirConsulta(sql)->IsEmpty();
    if (guardar) Memoria().existencias.insert(sql, existe);
    return existe;
}

void TNegocio::Limpar() {}

void TNegocio::CarregarAtributos() { Limpar(); }

void TNegocio::AtribuirDataSet(TDataSetPtr dataSet) {
    if (FDataSet) {
        // Related objects go before the rows they were loaded from.
        Limpar();
        // Limpar runs before the old rows are emptied, so related objects are released while the
        // rows they came from still exist.
        FDataSet->Clear();
        FDataSet.reset();
    }
    FDataSet = std::move(dataSet);
}

TDataSet& TNegocio::Exigir() const {
    if (!FDataSet) throw ENegocio(QStringLiteral("DataSet não inicializado"));
    return *FDataSet;
}

TDataSet& TNegocio::DataSet() const { return Exigir(); }

TCampo TNegocio::Campo(const QString& coluna) const { return Exigir().FieldByName(coluna); }

bool TNegocio::CampoExiste(const QString& coluna) const { return Exigir().FieldExists(coluna); }

bool TNegocio::Localizar(const QString& coluna, const QString& valor) {
    // When Locate fails, CarregarAtributos is not called, so the attributes keep the previous
    // row's values.
    if (!Exigir().Locate(coluna, valor)) return false;
    CarregarAtributos();
    return true;
}

void TNegocio::Primeiro() {
    TDataSet& ds = Exigir();
    ds.First();
    // The related objects of the previous row are dropped before the current row loads, so the
    // next access reloads them by the new key. On an empty result the attributes are left cleared.
    Limpar();
    if (!ds.IsEmpty()) CarregarAtributos();
}

void TNegocio::Proximo() {
    TDataSet& ds = Exigir();
    ds.Next();
    // As in Primeiro, related objects are dropped so that they follow the new row.
    Limpar();
    if (!ds.IsEmpty()) CarregarAtributos();
}

bool TNegocio::Fim() const { return Exigir().Eof(); }

int TNegocio::Quantidade() const { return Exigir().RecordCount(); }

bool TNegocio::Consultar(const QString& clausulas) {
    QString sql = FSelect + " " + FFrom;
    // Blank clauses are dropped. Otherwise they follow after one space, for example FSelect + " "
    // + FFrom + " WHERE X = 1".
    if (!clausulas.trimmed().isEmpty()) sql += " " + clausulas;
    return ConsultarSQL(sql);
}

bool TNegocio::ConsultarSQL(const QString& sql) {
    // The session may still be null from construction; a second attempt is made here before giving
    // up with ENegocio.
    if (!FSessao) FSessao = DBUtils();
    if (!FSessao) throw ENegocio(QStringLiteral("Sessão do banco de dados não criada"));
    AtribuirDataSet(FSessao->AbrirConsulta(sql));
    Primeiro();
    // The answer comes from RecordCount of the new dataset, after Primeiro has already loaded its
    // first row.
    return Quantidade() > 0;
}
