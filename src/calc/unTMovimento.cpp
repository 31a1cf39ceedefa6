/*
 * Runs the movement of bonds against the database. It opens the movement by writing the single
 * opening row and ends it by deleting that row. It marks and unmarks bonds through their movement
 * state, checks bonds before participation and before the closing, and withdraws a closing.
 * LerVinculos loads a whole scope with two queries: bond, termination, worker and company data
 * first, then the operator accounts, merged in memory through a hash on the bond key. Conferir
 * then applies the rules to those records, reading the database again only for a full
 * revalidation. Commands that change states run inside TTransacaoComando, whose Travar first
 * updates the opening row, so markings and closings wait on the same row; after a change they call
 * AvisarMarcas, and FCodigo/FParametro carry any refusal code back to the caller.
 */
#include "calc/unTMovimento.h"

#include "calc/unDatasProcesso.h"
#include "registry/unTEmpresa.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QHash>
#include <cmath>

namespace {

// Left-pads the decimal number with zeros to the width, e.g. PIS 1234567 at width 11 gives
// "00001234567"; a longer number is kept whole because rightJustified does not truncate by
// default.
QString Digitos(qint64 valor, int largura) { return QString::number(valor).rightJustified(largura, '0'); }


// The installed generation lives in a function-local static, returned by reference so
// DefinirGeracaoRescisorio can assign through it; it starts null.
IGeracaoRescisorio*& Geracao() {
    static IGeracaoRescisorio* g = nullptr;
    return g;
}

// Same pattern for the marks callback; an empty std::function means nothing is installed, which
// AvisarMarcas tests before calling.
std::function<void()>& Aviso() {
    static std::function<void()> f;
    return f;
}

// A bond key as a hash key.
struct TChaveHash {
    int tipo;
    qint64 inscricao, pis;
    int categoria;
    // The admission held as DiasDaData's integer, so the key compares and hashes plain integers
    // rather than TDateTime values.
    qint64 admissao;
    // Compares the same five parts that qHash combines, which keeps equal keys in the same bucket.
    bool operator==(const TChaveHash& o) const {
        return tipo == o.tipo && inscricao == o.inscricao && pis == o.pis && categoria == o.categoria &&
               admissao == o.admissao;
    }
};
// Found by QHash through argument-dependent lookup in this namespace; qHashMulti folds the seed
// and the five parts together.
size_t qHash(const TChaveHash& k, size_t semente = 0) {
    return qHashMulti(semente, k.tipo, k.inscricao, k.pis, k.categoria, k.admissao);
}
// Both queries of LerVinculos build their keys through this conversion, so an account row of the
// second query finds the bond read by the first.
TChaveHash Hash(const TChaveVinculo& c) {
    return {c.tipoInscricao, c.inscricao, c.pis, c.categoria, DiasDaData(c.admissao)};
}

// A null date column becomes DataVazia instead of whatever AsDateTime would give for null.
TDateTime Data(const TCampo& f) { return f.IsNull() ? DataVazia : f.AsDateTime(); }
// A null amount counts as 0, so a bond with no termination row (the LEFT JOIN) sums to 0 in check
// 3.
double Valor(const TCampo& f) { return f.IsNull() ? 0 : f.AsFloat(); }

// The bonds a company of the navigation tree holds: the responsible party that
// is only that ("R") shows no bonds.
const char* const EMPRESA_DA_ARVORE =
    " AND EXISTS (SELECT 1 FROM SVADBG02_EMPRESA EA WHERE EA.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
    "AND EA.NU_INSCRICAO = VINC.NU_INSCRICAO AND EA.IC_ESTADO_EMPRESA IN ('E', 'A'))";

// Sets one bond's movement state by its full five-part key; used for single bonds where the
// scope-wide UPDATE does not fit.
const char* const UPDATE_ESTADO_VINCULO =
    "UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE NU_TIPO_INSO_EMPRA = ? "
    "AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ?";

// Values are bound in the placeholders' order: the state first, then the key, with the admission
// bound as a QDate.
void GravarEstado(const TChaveVinculo& c, int estado) {
    DBUtils()->ExecutarPreparado(QString::fromLatin1(UPDATE_ESTADO_VINCULO),
                                 {estado, c.tipoInscricao, c.inscricao, c.pis, c.categoria,
                                  DataParaQDate(c.admissao)});
}

// A transaction of the command unless the caller already holds one.
class TTransacaoComando {
public:
    // Owns the transaction only when none is open on the shared connection; otherwise it joins the
    // caller's and never commits or rolls it back, leaving that decision to the caller.
    TTransacaoComando() : FBd(DBUtils()), FPropria(!FBd->EmTransacao()) {
        if (FPropria) FBd->IniciarTransacao();
    }
    // Rolls back on every exit that did not Confirm, including early returns and exceptions;
    // Desfazer swallows errors so the destructor never throws.
    ~TTransacaoComando() { Desfazer(); }
    // Holds the open movement's row as the command's first statement. A
    // conflict there means another seat's marking or closing committed while
    // this one waited: nothing was done yet, so a fresh transaction, which
    // sees that work, tries again.
    bool Travar() {
        // Up to three attempts: a conflict on the first or second try rolls back and restarts, a
        // third is rethrown. A joined transaction rethrows at once, since a rollback would discard
        // the caller's work.
        for (int tentativa = 1;; ++tentativa) {
            try {
                return TMovimento::TravarMovimento();
            } catch (const EConflitoBanco&) {
                if (!FPropria || tentativa >= 3) throw;
                FBd->Rollback();
                FBd->IniciarTransacao();
            }
        }
    }
    void Confirmar() {
        // Commits at most once; clearing FPropria turns the later destructor into a no-op.
        if (FPropria && FBd->EmTransacao()) FBd->Commit();
        FPropria = false;
    }
    // Also called explicitly; afterwards FPropria is false, so a second call or the destructor
    // does nothing.
    void Desfazer() {
        try {
            if (FPropria && FBd->EmTransacao()) FBd->Rollback();
        } catch (...) {
        }
        FPropria = false;
    }

private:
    TDBUtils* FBd;
    // True while this object started the transaction and has neither committed nor rolled it back.
    bool FPropria;
};

} // namespace

IGeracaoRescisorio* GeracaoRescisorio() { return Geracao(); }
// Stores the pointer only; nothing here deletes it, so the installer keeps the object alive while
// it is installed.
void DefinirGeracaoRescisorio(IGeracaoRescisorio* geracao) { Geracao() = geracao; }

void DefinirAvisoMarcas(std::function<void()> aviso) { Aviso() = std::move(aviso); }
// Calls the installed callback if there is one; with none installed it does nothing.
void AvisarMarcas() {
    if (Aviso()) Aviso()();
}

// ------------------------------------------------------------ scope

QString TEscopoMovimento::Condicao(const QString& alias) const {
    // Column prefix: alias "VINC" gives "VINC.NU_INSCRICAO"; an empty alias leaves the columns
    // bare.
    const QString p = alias.isEmpty() ? QString() : alias + ".";
    switch (tipo) {
    case Empresa:
        // The numbers are formatted into the SQL text, e.g. type 1 with inscription 12345678000190
        // gives "VINC.NU_TIPO_INSO_EMPRA = 1 AND VINC.NU_INSCRICAO = 12345678000190".
        return QStringLiteral("%1NU_TIPO_INSO_EMPRA = %2 AND %1NU_INSCRICAO = %3").arg(p).arg(tipoInscricao).arg(inscricao);
    case Vinculo: return chave.Condicao(alias);
    case Todos: break;
    }
    return QStringLiteral("1 = 1");
}

bool TEscopoMovimento::Existe() const {
    // The root always exists, so no query is run.
    if (tipo == Todos) return true;
    // A company counts only in state E or A; a bond only when its company is in those states, so a
    // bond of a responsible-only company is reported as not existing.
    const QString sql =
        tipo == Empresa
            ? "SELECT COUNT(*) FROM SVADBG02_EMPRESA VINC WHERE " + Condicao("VINC") +
                  " AND VINC.IC_ESTADO_EMPRESA IN ('E', 'A')"
            : "SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO VINC WHERE " + Condicao("VINC") + EMPRESA_DA_ARVORE;
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    // COUNT(*) always returns one row, so First() lands on it.
    return ds->Fields(0).AsInteger() > 0;
}

// ------------------------------------------------------------ reading

std::vector<TMovimento::TDadosMovimento> TMovimento::LerVinculos(const TEscopoMovimento& escopo,
                                                                 const QString& estados, bool soArvore,
                                                                 bool ordemNomes) {
    // The same filter is appended to both queries, so the account rows are limited to the bonds of
    // the main read.
    QString filtro = " WHERE " + escopo.Condicao("VINC");
    if (!estados.isEmpty()) filtro += " AND " + estados;
    if (soArvore) filtro += EMPRESA_DA_ARVORE;
    TDBUtils* bd = DBUtils();
    std::vector<TDadosMovimento> r;
    // Maps each bond key to its index in r, so account rows are merged by lookup rather than by
    // searching r.
    QHash<TChaveHash, size_t> indice;
    {
        auto ds = bd->AbrirConsulta(
            "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
            "VINC.DT_ADMISSAO_VINCULO, VINC.IC_ESTADO_MOVIMENTO, VINC.IC_VALIDACAO_VINCULO, VINC.CO_MOVIMENTACAO, "
            "VINC.DT_MOVIMENTACAO_VINCULO, RESC.VR_REMUNERACAO_ANTERIOR_RSCSO, RESC.VR_REMUNERACAO_RESCISAO, "
            "RESC.VR_AVISO_PREVIO, RESC.VR_SALDO_RESCISORIO, RESC.VR_DISSIDIO, RESC.VR_DEPOSITO_CMPLO_SALDO, "
            "RESC.DT_DISSIDIO, RESC.IC_ORIGEM_SALDO_RESCISORIO, EMPR.NO_EMPREGADO, EMP.NO_RAZAO_SOCIAL "
            "FROM SVADBG04_VINCULO_EMPREGATICIO VINC "
            "LEFT JOIN SVADBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
            "AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO "
            "LEFT JOIN SVADBG03_EMPREGADO EMPR ON EMPR.NU_PIS = VINC.NU_PIS "
            "LEFT JOIN SVADBG06_INFORMACAO_RESCISAO RESC ON RESC.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
            "AND RESC.NU_INSCRICAO = VINC.NU_INSCRICAO AND RESC.NU_PIS = VINC.NU_PIS "
            "AND RESC.NU_CATEGORIA = VINC.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO" +
            filtro +
            (ordemNomes ? QStringLiteral(" ORDER BY EMP.NO_RAZAO_SOCIAL, VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, "
                                         "EMPR.NO_EMPREGADO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO")
                        : QStringLiteral(" ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, "
                                         "VINC.DT_ADMISSAO_VINCULO, VINC.NU_CATEGORIA")));
        // RecordCount is only a capacity hint; a negative count reserves nothing.
        r.reserve(static_cast<size_t>(std::max(0, ds->RecordCount())));
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TDadosMovimento v;
            // Columns are read by position following the SELECT list above, so adding a column
            // means renumbering these indices.
            v.chave = {ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64(), ds->Fields(2).AsInt64(),
                       ds->Fields(3).AsInteger(), Data(ds->Fields(4))};
            v.estado = ds->Fields(5).AsInteger();
            // Only "S", after trimming and upper-casing, marks the bond for full revalidation; any
            // other text leaves it false.
            v.validacao = ds->Fields(6).AsString().trimmed().toUpper() == QLatin1String("S");
            v.movimentacao = ds->Fields(7).AsString().trimmed();
            v.dataMovimentacao = Data(ds->Fields(8));
            v.anterior = Valor(ds->Fields(9));
            v.rescisao = Valor(ds->Fields(10));
            v.aviso = Valor(ds->Fields(11));
            v.saldo = Valor(ds->Fields(12));
            v.dissidio = Valor(ds->Fields(13));
            v.complemento = Valor(ds->Fields(14));
            v.dataDissidio = Data(ds->Fields(15));
            v.origem = ds->Fields(16).AsString().trimmed();
            // A blank origin is taken as "N", which check 5 accepts just like "C".
            if (v.origem.isEmpty()) v.origem = QStringLiteral("N");
            v.nome = ds->Fields(17).AsString().trimmed();
            v.razaoSocial = ds->Fields(18).AsString().trimmed();
            // If two rows share a key, the later index replaces the earlier, so account data goes
            // to the last such record.
            indice.insert(Hash(v.chave), r.size());
            r.push_back(std::move(v));
        }
    }
    // With no bonds the account query is skipped.
    if (r.empty()) return r;
    // The operator accounts, in the order the checks read them.
    auto ds = bd->AbrirConsulta(
        "SELECT C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_PIS, C.NU_CATEGORIA, C.DT_ADMISSAO_VINCULO, "
        "C.NU_SITUACAO_CONTA_EMPREGADO, C.NU_SITUACAO_PIS, C.VR_SALDO_RESCISORIO, C.DT_GRAVACAO_ARQUIVO, "
        "CASE WHEN EXISTS (SELECT 1 FROM SVADBG05_ALTERACAO_CADASTRAL A "
        "WHERE A.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND A.NU_INSCRICAO = C.NU_INSCRICAO "
        "AND A.NU_PIS = C.NU_PIS AND A.NU_CATEGORIA = C.NU_CATEGORIA "
        "AND A.DT_ADMISSAO_VINCULO = C.DT_ADMISSAO_VINCULO AND A.NU_TIPO_ALTERACAO = 406 "
        "AND A.IC_CONFIRMACAO = 'N' AND A.NU_EMPREGADO_NOVRA_ALT_CDSTL = C.NU_EMPREGADO_NOVRA) "
        "THEN 1 ELSE 0 END "
        "FROM SVADBG10_CONTA_EMPREGADO_VADR C JOIN SVADBG04_VINCULO_EMPREGATICIO VINC "
        "ON VINC.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = C.NU_INSCRICAO "
        "AND VINC.NU_PIS = C.NU_PIS AND VINC.NU_CATEGORIA = C.NU_CATEGORIA "
        "AND VINC.DT_ADMISSAO_VINCULO = C.DT_ADMISSAO_VINCULO" +
        filtro +
        " ORDER BY C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_PIS, C.NU_CATEGORIA, C.DT_ADMISSAO_VINCULO, "
        "C.NU_SITUACAO_CONTA_EMPREGADO, C.NU_EMPREGADO_NOVRA");
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const TChaveVinculo c{ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64(), ds->Fields(2).AsInt64(),
                              ds->Fields(3).AsInteger(), Data(ds->Fields(4))};
        // Account rows whose key is not in the index are skipped.
        const auto it = indice.constFind(Hash(c));
        if (it == indice.constEnd()) continue;
        TDadosMovimento& v = r[*it];
        // The pending-change flag is read before the situation filter, so an account in any
        // situation, even a null one, can set it.
        if (ds->Fields(9).AsInteger() == 1) v.alteracaoPendente = true;
        if (ds->Fields(5).IsNull()) continue;
        const int situacao = ds->Fields(5).AsInteger();
        // Only situations 0 to 3 feed the account data; null and other values are ignored.
        if (situacao < 0 || situacao > 3) continue;
        const double saldo = Valor(ds->Fields(7));
        // The first qualifying row in the ORDER BY (lowest situation, then NU_EMPREGADO_NOVRA)
        // supplies the recording date; later rows only add balances.
        if (!v.temConta) {
            v.temConta = true;
            v.gravacaoNula = ds->Fields(8).IsNull();
            v.gravacao = Data(ds->Fields(8));
        }
        // Each balance is converted to cents by Dinheiro::ParaCentavos before summing, so check 5
        // compares integers rather than floating sums.
        v.somaSaldo += Dinheiro::ParaCentavos(saldo);
        // PIS situation 2 with a positive balance enables the balance comparison of check 5 for
        // this bond.
        if (ds->Fields(6).AsInteger() == 2 && saldo > 0) v.pisComSaldo = true;
    }
    return r;
}

// ------------------------------------------------------------ helpers

bool TMovimento::Falhar(const QString& codigo, const QString& parametro) {
    // Stores the code and parameter and returns false, so callers can write return Falhar(...).
    FCodigo = codigo;
    FParametro = parametro;
    return false;
}

const TIdentificacaoResponsavel& TMovimento::Responsavel() {
    // Read once while the flag stays set; Participar and ConferirFechamento clear it so each run
    // rereads the party.
    if (!FResponsavelLido) {
        FResponsavelLido = true;
        // DESC places "R" before "A", so a responsible-only company wins over one in state A; with
        // neither, FResponsavel keeps its defaults.
        auto ds = DBUtils()->AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL FROM "
                                           "SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A') "
                                           "ORDER BY IC_ESTADO_EMPRESA DESC");
        ds->First();
        if (!ds->Eof()) {
            FResponsavel.tipoInscricao = ds->Fields(0).AsInteger();
            // Kept as 14 zero-padded digits, as written into inconsistencies; AbrirMovimento turns
            // it back into a number with toLongLong.
            FResponsavel.inscricao = Digitos(ds->Fields(1).AsInt64(), 14);
            FResponsavel.nome = ds->Fields(2).AsString().trimmed();
        }
    }
    return FResponsavel;
}

void TMovimento::GravarInconsistencia(const QString& codigo, TVinculo& v) {
    TDadosMovimento d;
    // Builds the minimal record the other overload needs: the key, the worker's name looked up by
    // PIS (left empty when there is no row) and the company name.
    d.chave = v.Chave();
    auto ds = DBUtils()->AbrirConsulta("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = " +
                                       QString::number(v.PIS));
    ds->First();
    if (!ds->Eof()) d.nome = ds->Fields(0).AsString().trimmed();
    d.razaoSocial = v.Empresa()->RazaoSocial();
    GravarInconsistencia(codigo, d);
}

void TMovimento::GravarInconsistencia(const QString& codigo, const TDadosMovimento& v) {
    const TIdentificacaoResponsavel& resp = Responsavel();
    TInconsistencia inc;
    // Arguments follow GravarInconsistenciaVinculo's order: admission formatted as ddmmyyyy, PIS
    // padded to 11 digits and inscription to 14.
    inc.GravarInconsistenciaVinculo(codigo, QString::number(resp.tipoInscricao), v.nome,
                                    TUtilitarios::DataNoFormato("ddmmyyyy", true, v.chave.admissao),
                                    QString::number(v.chave.categoria), Digitos(v.chave.pis, 11), v.razaoSocial,
                                    Digitos(v.chave.inscricao, 14), QString::number(v.chave.tipoInscricao),
                                    resp.nome, resp.inscricao);
}

// ------------------------------------------------------------ opening

bool TMovimento::ValidarDataPagamento(TDateTime data) {
    // Clears the previous result, so a success leaves an empty code and parameter.
    FCodigo.clear();
    FParametro.clear();
    // The invalid marker, or a non-empty date that does not convert to a valid QDate, gives 0063.
    if (data == DataInvalida || (data != DataVazia && !DataParaQDate(data).isValid()))
        return Falhar("0063");
    // An empty or non-positive date gives FE0062.
    if (data == DataVazia || !(data > 0)) return Falhar("FE0062");
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT DT_RECOLHIMENTO_PRORATA FROM SVADBT18_INDICE_PRORATA WHERE DT_RECOLHIMENTO_PRORATA = " +
        TUtilitarios::SqlData(data));
    // A date with a pro-rata row is accepted at once.
    if (!ds->IsEmpty()) return true;
    TUtilitarios* u = Utilitarios();
    if (u->DataNaJanelaPagamento(data)) {
        // A business day inside the window without its pro-rata row is refused without a message.
        return u->EhDiaUtil(data) ? Falhar(QString()) : Falhar("0397");
    }
    // Outside the window, the parameter carries the window text for the message.
    return Falhar("0201", u->TextoJanelaPagamento(true));
}

bool TMovimento::AbrirMovimento(TDateTime data) {
    // Nothing is written when the date fails; the code set by ValidarDataPagamento stays.
    if (!ValidarDataPagamento(data)) return false;
    const TIdentificacaoResponsavel& resp = Responsavel();
    TDBUtils* bd = DBUtils();
    // Joins a transaction the caller already holds instead of starting one.
    const bool propria = !bd->EmTransacao();
    try {
        if (propria) bd->IniciarTransacao();
        auto ds = bd->AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA FROM SVADBG01_ABERTURA_RECOLHIMENTO");
        const QString tipo = TUtilitarios::SqlInteiro(resp.tipoInscricao);
        const QString numero = TUtilitarios::SqlInteiro64(resp.inscricao.toLongLong());
        // The opening is kept as a single row: it is inserted when the table is empty, otherwise
        // the UPDATE, which has no WHERE, rewrites every row.
        if (ds->IsEmpty())
            bd->ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                            "DT_PAGAMENTO) VALUES (" + tipo + ", " + numero + ", " + TUtilitarios::SqlData(data) +
                            ")");
        else
            bd->ExecutarSQL("UPDATE SVADBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO       = " +
                            TUtilitarios::SqlData(data) + "," + "NU_TIPO_INSO_EMPRA = " + tipo + "," +
                            "NU_INSCRICAO       = " + numero);
        if (propria) bd->Commit();
    } catch (const std::exception&) {
        try {
            if (propria && bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
        // A std::exception from the writes rolls back an owned transaction, ignoring the
        // rollback's own failure, and becomes 0144; DataPagamento is left unchanged.
        return Falhar("0144");
    }
    // Reached only after the write succeeded.
    DataPagamento = DiasDaData(data);
    return true;
}

void TMovimento::EncerrarMovimento() {
    // Runs in whatever transaction is current; none is opened here.
    DBUtils()->ExecutarSQL(QStringLiteral("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO"));
    DataPagamento = DataVazia;
    // The display is told, since no movement is open any more.
    AvisarMarcas();
}

bool TMovimento::TravarMovimento() {
    TDBUtils* bd = DBUtils();
    // The closing holds the row the same way for its whole run.
    const int linhas =
        bd->ExecutarSQL(QStringLiteral("UPDATE SVADBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = DT_PAGAMENTO"));
    if (linhas <= 0) {
        // With no row, DataPagamento is cleared so this object follows the database.
        DataPagamento = DataVazia;
        return false;
    }
    auto ds = bd->AbrirConsulta(QStringLiteral("SELECT DT_PAGAMENTO FROM SVADBG01_ABERTURA_RECOLHIMENTO"));
    ds->First();
    // The date is reloaded from the row just locked, so a date another seat changed is picked up.
    DataPagamento = ds->Eof() ? DataVazia : ds->Fields(0).AsDateTime();
    // A non-positive stored date is treated as no open movement.
    return DataPagamento > 0;
}

// ------------------------------------------------------------ checks

QStringList TMovimento::Conferir(const TDadosMovimento& v, qint64 pagamento, const QString& chamador) {
    QStringList codigos;
    // 1. A bond that failed the check chain is checked again in full.
    if (v.validacao) {
        TVinculo copia;
        if (copia.CarregarPorChave(v.chave)) {
            const QString c = copia.ValidarVinculos(false);
            // A failed full validation replaces all other checks: only its code is returned.
            if (!c.isEmpty()) return {c};
        }
    }
    // 2. A further operator account of the bond with an unconfirmed name change.
    if (v.alteracaoPendente) codigos << QStringLiteral("0139");
    // 3. The termination record's own amounts.
    if (v.movimentacao != QLatin1String("I3") &&
        v.anterior + v.rescisao + v.aviso + v.saldo + v.dissidio + v.complemento == 0)
        codigos << QStringLiteral("0225");
    // 4. Payment before admission.
    if (pagamento < DiasDaData(v.chave.admissao)) codigos << QStringLiteral("0141");
    // 5. The worker's accounts at the operator.
    if (!(v.dissidio > 0) && v.movimentacao != QLatin1String("I3") &&
        (v.origem.startsWith('C') || v.origem.startsWith('N')) && v.temConta) {
        // Recording date more than 15 days from the payment in either direction fails, e.g.
        // payment day 45000 against recording 44980 differs by 20 and fails, 44990 passes.
        if (!v.gravacaoNula && std::llabs(pagamento - DiasDaData(v.gravacao)) > 15) codigos << QStringLiteral("0142");
        // Balance check only when marking a company or the root, only for unmarked bonds with a
        // PIS-situation-2 balance: the termination balance in cents must equal the accounts' sum.
        if ((chamador == CHAMADOR_PARTICIPAR_RESP || chamador == CHAMADOR_PARTICIPAR_EMPRESA) && v.estado == 0 &&
            v.pisComSaldo && Dinheiro::ParaCentavos(v.saldo) != v.somaSaldo)
            codigos << QStringLiteral("0454");
    }
    // 6. Termination more than 30 days after the payment.
    if (v.dataMovimentacao > 0 && pagamento + 30 < DiasDaData(v.dataMovimentacao)) codigos << QStringLiteral("0223");
    // 7. Collective agreement after the payment.
    if (v.dataDissidio > 0 && DiasDaData(v.dataDissidio) > pagamento) codigos << QStringLiteral("0420");
    // Codes accumulate in check order; e.g. payment day 100 with termination on day 131 fails
    // check 6 (100 + 30 < 131), while day 130 passes.
    return codigos;
}

bool TMovimento::ValidarVinculoMovimento(int modo, TVinculo& vinculo, const QString& chamador) {
    FCodigo.clear();
    FParametro.clear();
    TEscopoMovimento escopo;
    escopo.tipo = TEscopoMovimento::Vinculo;
    escopo.chave = vinculo.Chave();
    // Reads just this bond, without the tree restriction and in key order.
    const std::vector<TDadosMovimento> lidos = LerVinculos(escopo, QString(), false, false);
    // A bond not found in the database passes.
    if (lidos.empty()) return true;
    const TDadosMovimento& v = lidos.front();
    QStringList codigos;
    // With an open movement every check runs; without one, the only outcomes are the full
    // validation's code or 0062.
    if (DataPagamento > 0) {
        codigos = Conferir(v, DiasDaData(DataPagamento), chamador);
    } else {
        // The full validation still comes first.
        if (v.validacao) {
            TVinculo copia;
            if (copia.CarregarPorChave(v.chave)) {
                const QString c = copia.ValidarVinculos(false);
                if (!c.isEmpty()) codigos << c;
            }
        }
        if (codigos.isEmpty()) codigos << QStringLiteral("0062");
    }
    // In mode 2 each failing code becomes an inconsistency; mode 1 only leaves the code.
    if (modo == mvInconsistencia)
        for (const QString& c : codigos) GravarInconsistencia(c, v);
    // Only the last code is kept, e.g. failures 0139 and 0141 leave 0141.
    FCodigo = codigos.isEmpty() ? QString() : codigos.last();
    return codigos.isEmpty();
}

// ------------------------------------------------------------ participation

void TMovimento::RetirarVinculo(const TChaveVinculo& chave) { GravarEstado(chave, 0); }

TResultadoParticipacao TMovimento::Participar(const TEscopoMovimento& escopo) {
    TResultadoParticipacao res;
    FCodigo.clear();
    // Forces a fresh read of the responsible party for this run's inconsistencies.
    FResponsavelLido = false;
    TTransacaoComando transacao;
    // Without an open movement nothing is read or written and the transaction is rolled back at
    // once.
    if (!transacao.Travar()) {
        transacao.Desfazer();
        res.codigo = "FE0062";
        FCodigo = res.codigo;
        return res;
    }
    // The payment as a day count, compared in Conferir with DiasDaData of each bond's dates.
    const qint64 pagamento = DiasDaData(DataPagamento);
    // Clears the earlier inconsistencies of this kind before the run records new ones.
    TInconsistencia().LimparInconsistencias(INCONSISTENCIA_FECHAMENTO);
    // A single bond stops at its first failure with a message; a company or the root records
    // inconsistencies and goes on.
    const int modo = escopo.tipo == TEscopoMovimento::Vinculo ? mvMensagem : mvInconsistencia;
    const QString chamador = escopo.tipo == TEscopoMovimento::Vinculo  ? CHAMADOR_PARTICIPAR
                             : escopo.tipo == TEscopoMovimento::Empresa ? CHAMADOR_PARTICIPAR_EMPRESA
                                                                         : CHAMADOR_PARTICIPAR_RESP;
    const std::vector<TDadosMovimento> vinculos =
        LerVinculos(escopo, QStringLiteral("VINC.IC_ESTADO_MOVIMENTO IN (0, 1)"), true, true);
    std::vector<const TDadosMovimento*> aprovados, recusados; // of state 0
    for (const TDadosMovimento& v : vinculos) {
        const QStringList codigos = Conferir(v, pagamento, chamador);
        if (!codigos.isEmpty()) {
            ++res.falhas;
            if (modo == mvMensagem) {
                // Only the cleared inconsistencies are kept.
                transacao.Confirmar();
                res.codigo = "FE" + codigos.last();
                FCodigo = res.codigo;
                return res;
            }
            for (const QString& c : codigos) GravarInconsistencia(c, v);
            // Refused bonds already in state 1 stay marked; only state-0 ones are tracked for the
            // reversal below.
            if (v.estado == 0) recusados.push_back(&v);
            continue;
        }
        // Bonds already in state 1 that pass need no write.
        if (v.estado == 0) aprovados.push_back(&v);
    }
    if (!aprovados.empty()) {
        // Chooses the smaller write set: 80 approved and 20 refused gives one bulk UPDATE plus 20
        // reversals; 5 approved and 50 refused gives 5 single updates.
        if (aprovados.size() > recusados.size()) {
            // The whole scope at once, then the refused ones back.
            DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO VINC SET VINC.IC_ESTADO_MOVIMENTO = 1 WHERE " +
                                   escopo.Condicao("VINC") + " AND VINC.IC_ESTADO_MOVIMENTO = 0" + EMPRESA_DA_ARVORE);
            // The bulk UPDATE also marked the refused state-0 bonds, so they are set back to 0.
            for (const TDadosMovimento* v : recusados) GravarEstado(v->chave, 0);
        } else {
            for (const TDadosMovimento* v : aprovados) GravarEstado(v->chave, 1);
        }
    }
    // Counts only bonds moved from 0 to 1.
    res.marcados = static_cast<int>(aprovados.size());
    transacao.Confirmar();
    FCodigo.clear();
    // Notified after the commit, so the display reads the new states.
    AvisarMarcas();
    return res;
}

int TMovimento::Desmarcar(const TEscopoMovimento& escopo) {
    FCodigo.clear();
    TTransacaoComando transacao;
    // Without an open movement there is no closing to wait for; bonds left
    // marked can still be taken out.
    transacao.Travar();
    // Returns the affected rows: bonds of the scope and of tree companies moved from 1 to 0.
    const int n = DBUtils()->ExecutarSQL(
        "UPDATE SVADBG04_VINCULO_EMPREGATICIO VINC SET VINC.IC_ESTADO_MOVIMENTO = 0 WHERE " + escopo.Condicao("VINC") +
        " AND VINC.IC_ESTADO_MOVIMENTO = 1" + EMPRESA_DA_ARVORE);
    transacao.Confirmar();
    AvisarMarcas();
    return n;
}

// ------------------------------------------------------------ closing

bool TMovimento::ConferirFechamento() {
    // Resets the previous run's results before anything can fail.
    FCodigo.clear();
    FRetirados.clear();
    FConferidos = 0;
    FResponsavelLido = false;
    TTransacaoComando transacao;
    // The lock is taken before the marked bonds are read, so the marks cannot change while they
    // are checked.
    const bool aberto = transacao.Travar();
    const std::vector<TDadosMovimento> marcados =
        LerVinculos(TEscopoMovimento(), QStringLiteral("VINC.IC_ESTADO_MOVIMENTO = 1"), false, true);
    // No marked bond is reported ahead of a missing movement; both early returns leave the
    // transaction to roll back in the destructor.
    if (marcados.empty()) return Falhar("FE0108");
    if (!aberto) return Falhar("FE0062");
    const qint64 pagamento = DiasDaData(DataPagamento);
    TInconsistencia().LimparInconsistencias(INCONSISTENCIA_FECHAMENTO);
    for (const TDadosMovimento& v : marcados) {
        // Runs with the FECHAMENTO caller, so the balance comparison of check 5 does not apply
        // here.
        const QStringList codigos = Conferir(v, pagamento, CHAMADOR_FECHAMENTO);
        if (codigos.isEmpty()) continue;
        for (const QString& c : codigos) GravarInconsistencia(c, v);
        // Each failing bond is unmarked in the same transaction and its key kept for Retirados().
        GravarEstado(v.chave, 0);
        FRetirados.push_back(v.chave);
    }
    // Commits the removals and inconsistencies even when the closing is refused.
    transacao.Confirmar();
    // Any removal refuses the closing with FE0368 after notifying the display; FConferidos stays
    // 0.
    if (!FRetirados.empty()) {
        AvisarMarcas();
        return Falhar("FE0368");
    }
    // Set only when every marked bond passed.
    FConferidos = static_cast<int>(marcados.size());
    FCodigo.clear();
    return true;
}

// ------------------------------------------------------------ withdrawal

int TMovimento::RetirarFechamento(const TEscopoMovimento& escopo) {
    FCodigo.clear();
    TDBUtils* bd = DBUtils();
    // Only bonds in states 2 or 3 are withdrawn.
    QString condicao = "IC_ESTADO_MOVIMENTO IN (2, 3)";
    int tipo = -1, categoria = -1;
    qint64 inscricao = -1, pis = -1;
    TDateTime admissao = DataVazia;
    if (escopo.tipo == TEscopoMovimento::Empresa) {
        tipo = escopo.tipoInscricao;
        inscricao = escopo.inscricao;
        condicao += QString(" AND NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2").arg(tipo).arg(inscricao);
    } else if (escopo.tipo == TEscopoMovimento::Vinculo) {
        tipo = escopo.chave.tipoInscricao;
        inscricao = escopo.chave.inscricao;
        pis = escopo.chave.pis;
        categoria = escopo.chave.categoria;
        admissao = escopo.chave.admissao;
        // The condition without an alias, since these statements name the bare table.
        condicao += " AND " + escopo.chave.Condicao();
    }
    int n = 0;
    const bool propria = !bd->EmTransacao();
    try {
        if (propria) bd->IniciarTransacao();
        // Counted before the reset, so the return value is the number of bonds found in states 2
        // or 3.
        n = TNegocio::Contar(bd, "SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + condicao);
        TRescisao resc;
        // The stored calculation of the scope is cleared before the states return to 0.
        resc.LimparCalculo(tipo, inscricao, pis, categoria, admissao);
        bd->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE " + condicao);
        if (propria) bd->Commit();
    } catch (...) {
        try {
            if (propria && bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
        // Any exception rolls back an owned transaction, leaves 0144 and is rethrown; the display
        // is not notified.
        FCodigo = "0144";
        throw;
    }
    AvisarMarcas();
    return n;
}
