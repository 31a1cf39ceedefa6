/*
 * Loads, checks, lists and stores companies in SVADBG02_EMPRESA on top of the establishment base,
 * leaving each outcome as a message code in FCodigoMensagem. Validators clear the code first and
 * leave it empty on success, so callers read the boolean and then the code. Incluir and Excluir
 * first read the stored state letter and then choose between a plain insert or delete and
 * switching the responsible party's row between 'R' and 'A'. Each such switch passes the new
 * letter to one process-wide callback, guarded by a mutex and set through
 * DefinirAvisoEstadoResponsavel.
 */
#include "registry/unTEmpresa.h"

#include "registry/unTTrabalhador.h"
#include "registry/unTVinculo.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QMutex>

namespace {

// One mutex for the whole process, built on first use as a function-local static, guarding the
// stored callback.
QMutex& TravaAviso() {
    static QMutex trava;
    return trava;
}

// The single stored callback, empty until DefinirAvisoEstadoResponsavel sets one.
TEmpresa::TAvisoEstadoResponsavel& Aviso() {
    static TEmpresa::TAvisoEstadoResponsavel aviso;
    return aviso;
}

void AvisarEstado(const QString& estado) {
    // The callback is copied under the lock and called after the lock is released, so a callback
    // that itself calls DefinirAvisoEstadoResponsavel does not block on the same mutex.
    TEmpresa::TAvisoEstadoResponsavel aviso;
    {
        QMutexLocker l(&TravaAviso());
        aviso = Aviso();
    }
    // An empty std::function is skipped: with no callback set, no notice is sent.
    if (aviso) aviso(estado);
}

// A text of digits as a number, 0 when it is not one; SQL never receives the
// text itself.
qint64 Numero(const QString& texto) {
    const QString t = texto.trimmed();
    // Text that SoDigitos rejects gives 0, and so does a digit run too long for qint64, because
    // toLongLong fails on it. For example, " 0042 " gives 42.
    if (t.isEmpty() || !TUtilitarios::SoDigitos(t)) return 0;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : 0;
}

// Empty or non-numeric text is written as whatever SqlInteiro64 produces for 0.
QString SqlNumero(const QString& texto) { return TUtilitarios::SqlInteiro64(Numero(texto)); }

// The FPAS value that ValidarFPAS treats as rural; ValidarSimples compares against the same 868
// written literally.
const QString FPAS_RURAL = QStringLiteral("868");

} // namespace

// The base constructor already ran DefinirSQL; this call sets FSelect and FFrom to the
// establishment defaults again.
TEmpresa::TEmpresa() { DefinirSQL(); }

void TEmpresa::DefinirAvisoEstadoResponsavel(TAvisoEstadoResponsavel aviso) {
    QMutexLocker l(&TravaAviso());
    // Replaces any earlier callback; passing an empty function turns the notices off.
    Aviso() = std::move(aviso);
}

// Runs after the base class has filled the establishment fields from the same current row. A code
// of zero or less, or a NULL, gives an empty string.
void TEmpresa::CarregarAtributos() {
    TEstabelecimento::CarregarAtributos();
    const TDataSet& ds = DataSet();
    // SIMPLES and FPAS are the aliases given in SelectPadrao, not raw column names.
    FSimples = static_cast<qint16>(ds.FieldByName(QStringLiteral("SIMPLES")).AsInteger());
    const qint64 cnae = ds.FieldByName(QStringLiteral("NU_IBGE")).AsInt64();
    // CNAE is padded to 7 digits, e.g. 111301 becomes "0111301"; FPAS is padded to 3 below, e.g.
    // 68 becomes "068".
    FCNAE = cnae > 0 ? QStringLiteral("%1").arg(cnae, 7, 10, QLatin1Char('0')) : QString();
    const int fpas = ds.FieldByName(QStringLiteral("FPAS")).AsInteger();
    FFPAS = fpas > 0 ? QStringLiteral("%1").arg(fpas, 3, 10, QLatin1Char('0')) : QString();
    // SALDO_EMPRESA exists only in the ListarEmpresasComSaldo query; other loads reset the balance
    // to 0 rather than keeping the previous value.
    FSaldoEmpresa = CampoExiste(QStringLiteral("SALDO_EMPRESA"))
                        ? ds.FieldByName(QStringLiteral("SALDO_EMPRESA")).AsFloat()
                        : 0.0;
}

// ------------------------------------------------------------------- checks

bool TEmpresa::ValidarCNAE() {
    // Checks the format first, then existence in the CNAE table; a database exception gives 0144
    // and false.
    FCodigoMensagem.clear();
    const QString cnae = FCNAE.trimmed();
    if (cnae.isEmpty()) {
        FCodigoMensagem = QStringLiteral("0019");
        return false;
    }
    if (!TUtilitarios::SoDigitos(cnae) || Numero(cnae) <= 0) {
        FCodigoMensagem = QStringLiteral("0140");
        return false;
    }
    try {
        auto ds = Sessao()->AbrirConsulta(
            QStringLiteral("SELECT NU_IBGE FROM SVADBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = ") +
            QString::number(Numero(cnae)));
        if (ds->IsEmpty()) FCodigoMensagem = QStringLiteral("0140");
    } catch (const std::exception&) {
        FCodigoMensagem = QStringLiteral("0144");
    }
    return FCodigoMensagem.isEmpty();
}

bool TEmpresa::ValidarFPAS() {
    FCodigoMensagem.clear();
    const QString fpas = FFPAS.trimmed();
    if (fpas.isEmpty()) {
        FCodigoMensagem = QStringLiteral("0070");
        return false;
    }
    // Numero is 0 for anything that is not a plain digit run, so the <= 0 test also catches
    // overflow; values above 99999 are refused before any query.
    if (!TUtilitarios::SoDigitos(fpas) || Numero(fpas) <= 0 || Numero(fpas) > 99999) {
        FCodigoMensagem = QStringLiteral("0244");
        return false;
    }
    // Rural is decided on the numeric value, so "868" and "0868" both count as rural.
    const bool rural = Numero(fpas) == FPAS_RURAL.toInt();
    try {
        auto ds = Sessao()->AbrirConsulta(QStringLiteral("SELECT NU_INSS FROM SVADBT01_FPAS WHERE NU_INSS = ") +
                                           QString::number(Numero(fpas)));
        // The checks run in order without stopping, so a later code replaces an earlier one (a
        // 0244 can become 0226 or 0432).
        if (ds->IsEmpty()) FCodigoMensagem = QStringLiteral("0244");
        if (rural && FTipoInscricao != 2) FCodigoMensagem = QStringLiteral("0226");
        // For a non-rural FPAS, bonds of category 6 are counted; for a rural one, bonds of any
        // other category are counted. The two branches exclude each other.
        if (!rural && ContarVinculosCategoria(FTipoInscricao, 6, true, InscricaoNumero()) > 0) {
            FCodigoMensagem = QStringLiteral("0429");
            return false;
        }
        if (rural && ContarVinculosCategoria(FTipoInscricao, 6, false, InscricaoNumero()) > 0)
            FCodigoMensagem = QStringLiteral("0432");
    } catch (const std::exception&) {
        FCodigoMensagem = QStringLiteral("0144");
    }
    return FCodigoMensagem.isEmpty();
}

bool TEmpresa::ValidarSimples() {
    FCodigoMensagem.clear();
    // An FFPAS that is not a plain number reads as 0 and matches none of the FPAS rules below.
    const int fpas = static_cast<int>(Numero(FFPAS));
    if (fpas == 868 && FSimples != 1) FCodigoMensagem = QStringLiteral("0123");
    // FPAS 582 or 639 accepts only options 1 and 5; FPAS 868 accepts only option 1.
    if ((fpas == 582 || fpas == 639) && FSimples != 1 && FSimples != 5) FCodigoMensagem = QStringLiteral("0124");
    try {
        auto ds = Sessao()->AbrirConsulta(
            QStringLiteral("SELECT NU_SIMPLES FROM SVADBT02_TIPO_OPCAO_SIMPLES WHERE NU_SIMPLES = ") +
            QString::number(FSimples));
        // A failed query (0144) does not stop the 0126 rule below, which can still overwrite that
        // code.
        if (ds->IsEmpty()) FCodigoMensagem = QStringLiteral("0213");
    } catch (const std::exception&) {
        FCodigoMensagem = QStringLiteral("0144");
    }
    // Option 4 requires FPAS 604 and inscription type 2; this rule runs last, so its 0126 replaces
    // any earlier code.
    if (FSimples == 4 && (fpas != 604 || FTipoInscricao != 2)) FCodigoMensagem = QStringLiteral("0126");
    return FCodigoMensagem.isEmpty();
}

// ---------------------------------------------------------- loads and lists

QString TEmpresa::CondicaoEmpresas() { return QStringLiteral("EMP.IC_ESTADO_EMPRESA IN ('E', 'A')"); }

QString TEmpresa::OrdemPadrao() {
    return QStringLiteral("ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO");
}

// Same lookup as the base class but limited to states E and A; a row in another state loads as an
// empty set and answers false with no code.
bool TEmpresa::CarregarPorChave(int tipo, qint64 numero) {
    FCodigoMensagem.clear();
    if (!ConsultarSemFalha(QStringLiteral("WHERE ") + CondicaoEmpresas() + QStringLiteral(" AND ") +
                           CondicaoChave(tipo, numero, QStringLiteral("EMP."))))
        return false;
    return !DataSet().IsEmpty();
}

bool TEmpresa::Listar(const QString& condicao) {
    FCodigoMensagem.clear();
    // condicao is glued directly after the state condition, so it must begin with " AND "; an
    // empty condicao lists every company.
    return ConsultarSemFalha(QStringLiteral("WHERE ") + CondicaoEmpresas() + condicao + QLatin1Char(' ') +
                             OrdemPadrao());
}

bool TEmpresa::ListarEmpresas() { return Listar(QString()); }

bool TEmpresa::ListarEmpresasComVinculos() {
    // Keeps only companies that have at least one row in the bond table for their type and number.
    return Listar(QStringLiteral(" AND EXISTS (SELECT VINC.NU_PIS FROM SVADBG04_VINCULO_EMPREGATICIO VINC "
                                 "WHERE VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA "
                                 "AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO)"));
}

bool TEmpresa::PesquisarPorRazaoSocial(const QString& texto) {
    // The text is wrapped in % on both sides before SqlTexto quotes it, so "SILVA" matches any
    // name containing SILVA.
    return Listar(QStringLiteral(" AND EMP.NO_RAZAO_SOCIAL LIKE ") +
                  TUtilitarios::SqlTexto(QLatin1Char('%') + texto + QLatin1Char('%')));
}

// Builds its own full statement instead of going through Consultar, because it needs a join, a sum
// and a GROUP BY.
bool TEmpresa::ListarEmpresasComSaldo(int tipo, bool todas, const QString& ordem, qint64 pis, qint64 numero) {
    FCodigoMensagem.clear();
    static const QString colunas = QStringLiteral(
        "EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NO_RAZAO_SOCIAL, EMP.NU_SIMPLES, EMP.SG_UF, "
        "EMP.NU_IBGE, EMP.NU_INSS, EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE, "
        "EMP.NU_DDD, EMP.NU_TELEFONE, EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, EMP.CO_ENDERECO_VIRTUAL_CONTATO");
    // The sum is built by Dinheiro::SqlSoma and named SALDO_EMPRESA, the name CarregarAtributos
    // looks for.
    QString sql = FSelect + QStringLiteral(", ") + Dinheiro::SqlSoma(QStringLiteral("TRAB.VR_SALDO_RESCISORIO")) +
                  QStringLiteral(" AS SALDO_EMPRESA ") +
                  QStringLiteral("FROM SVADBG02_EMPRESA EMP LEFT JOIN SVADBG10_CONTA_EMPREGADO_VADR TRAB "
                                 "ON EMP.NU_TIPO_INSO_EMPRA = TRAB.NU_TIPO_INSO_EMPRA "
                                 "AND EMP.NU_INSCRICAO = TRAB.NU_INSCRICAO "
                                 "WHERE EMP.IC_ESTADO_EMPRESA IN ('E', 'A') "
                                 "AND TRAB.NU_SITUACAO_CONTA_EMPREGADO <> 3");
    // With todas true, the three filters are ignored even when they are set.
    if (!todas) {
        if (tipo > 0) sql += QStringLiteral(" AND EMP.NU_TIPO_INSO_EMPRA = ") + QString::number(tipo);
        if (numero > 0) sql += QStringLiteral(" AND EMP.NU_INSCRICAO = ") + QString::number(numero);
        if (pis > 0) sql += QStringLiteral(" AND TRAB.NU_PIS = ") + QString::number(pis);
    }
    // Groups by the company columns; HAVING keeps only companies whose summed balance is zero or
    // more.
    sql += QStringLiteral(" GROUP BY ") + colunas +
           QStringLiteral(" HAVING SUM(TRAB.VR_SALDO_RESCISORIO) >= 0");
    // ordem is pasted verbatim after ORDER BY, with no other processing.
    if (!ordem.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + ordem;
    try {
        // The result replaces the current dataset, then the cursor moves to the first row.
        AtribuirDataSet(Sessao()->AbrirConsulta(sql));
        Primeiro();
        return true;
    } catch (const std::exception&) {
        FCodigoMensagem = QStringLiteral("0144");
        return false;
    }
}

// A linear scan of the rows already loaded; no query is run. When no row matches, the cursor is
// left at the end.
bool TEmpresa::LocalizarPorInscricao(const QString& numero) {
    const QString t = TUtilitarios::SemPontos(numero).trimmed();
    if (t.isEmpty()) return false;
    // Text that is not numeric becomes 0, which matches only a row whose inscription number is 0.
    const qint64 procurado = Numero(t);
    Primeiro();
    while (!Fim()) {
        if (Campo(QStringLiteral("NU_INSCRICAO")).AsInt64() == procurado) return true;
        Proximo();
    }
    return false;
}

// Static, so it counts for the key it is given; ValidarFPAS passes the object's own key. igual
// chooses between = and <> for the category test.
int TEmpresa::ContarVinculosCategoria(int tipo, int categoria, bool igual, qint64 numero) {
    return TNegocio::Contar(
        DBUtils(), QStringLiteral("SELECT COUNT(NU_TIPO_INSO_EMPRA) AS CONTA FROM SVADBG04_VINCULO_EMPREGATICIO "
                                  "WHERE NU_TIPO_INSO_EMPRA = ") +
                       QString::number(tipo) + QStringLiteral(" AND NU_INSCRICAO = ") + QString::number(numero) +
                       QStringLiteral(" AND NU_CATEGORIA ") + (igual ? QStringLiteral("= ") : QStringLiteral("<> ")) +
                       QString::number(categoria));
}

// ------------------------------------------------------------------ storage

bool TEmpresa::EstadoArmazenado(QString& estado) const {
    // Exceptions from the query pass through to the caller; Incluir and Excluir both catch them.
    auto ds = Sessao()->AbrirConsulta(
        QStringLiteral("SELECT EMP.IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA EMP WHERE ") + CondicaoChave());
    estado = ds->IsEmpty() ? QString() : ds->FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
    return !ds->IsEmpty();
}

// Chooses by the stored state: E or A means the company already exists (0207); R updates the
// responsible party's row and promotes it; no row means a plain insert in state E; any other
// letter gives 0207.
bool TEmpresa::Incluir() {
    FCodigoMensagem.clear();
    try {
        QString estado;
        const bool existe = EstadoArmazenado(estado);
        if (estado == QLatin1String("E") || estado == QLatin1String("A")) {
            FCodigoMensagem = QStringLiteral("0207");
            return false;
        }
        if (estado == QLatin1String("R")) {
            // The responsible party's own row becomes the company too.
            ExecutarAlterar();
            // Promotion comes after the update, so the row already holds the company data when it
            // turns to A.
            ExecutarPromover();
            FEstado = QStringLiteral("A");
            // Only the R to A move sends a notice; a fresh insert in state E sends none.
            AvisarEstado(FEstado);
        } else if (!existe) {
            // NO_CONTATO is written as NULL. CEP, DDD, phone, CNAE and FPAS go through SqlNumero,
            // so non-numeric text is stored as the SQL form of 0.
            Sessao()->ExecutarSQL(
                QStringLiteral("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, "
                               "NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, "
                               "NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, "
                               "IC_ESTADO_EMPRESA) VALUES (") +
                QString::number(FTipoInscricao) + QStringLiteral(", ") +
                TUtilitarios::SqlInteiro64(InscricaoNumero()) + QStringLiteral(", ") +
                TUtilitarios::SqlInteiro(FSimples) + QStringLiteral(", ") +
                TUtilitarios::SqlTexto(Endereco()->UF()) + QStringLiteral(", ") + SqlNumero(FCNAE) +
                QStringLiteral(", ") + SqlNumero(FFPAS) + QStringLiteral(", ") +
                TUtilitarios::SqlTexto(FRazaoSocial.trimmed()) + QStringLiteral(", ") +
                TUtilitarios::SqlTexto(Endereco()->Logradouro().trimmed()) + QStringLiteral(", ") +
                TUtilitarios::SqlTexto(Endereco()->Bairro().trimmed()) + QStringLiteral(", ") +
                SqlNumero(Endereco()->CEP()) + QStringLiteral(", ") +
                TUtilitarios::SqlTexto(Endereco()->Cidade().trimmed()) + QStringLiteral(", ") + SqlNumero(FDDD) +
                QStringLiteral(", ") + SqlNumero(FTelefone) + QStringLiteral(", NULL, ") +
                TUtilitarios::SqlTexto(FEmail.trimmed()) + QStringLiteral(", 'E')"));
            FEstado = QStringLiteral("E");
        } else {
            // A row in an unknown state: it is not a company and cannot become one.
            FCodigoMensagem = QStringLiteral("0207");
            return false;
        }
    } catch (...) {
        // catch (...) also catches non-std exceptions; the code is set and the exception rethrown
        // so the caller can roll back.
        FCodigoMensagem = QStringLiteral("0144");
        throw;
    }
    return FCodigoMensagem.isEmpty();
}

void TEmpresa::ExecutarAlterar() {
    // Updates every data column except the key, contact, e-mail and state, for the row matching
    // this object's key; it throws on failure.
    Sessao()->ExecutarSQL(
        QStringLiteral("UPDATE SVADBG02_EMPRESA SET NU_SIMPLES = ") + TUtilitarios::SqlInteiro(FSimples) +
        QStringLiteral(", SG_UF = ") + TUtilitarios::SqlTexto(Endereco()->UF()) + QStringLiteral(", NU_IBGE = ") +
        SqlNumero(FCNAE) + QStringLiteral(", NU_INSS = ") + SqlNumero(FFPAS) +
        QStringLiteral(", NO_RAZAO_SOCIAL = ") + TUtilitarios::SqlTexto(FRazaoSocial.trimmed()) +
        QStringLiteral(", DE_LOGRADOURO = ") + TUtilitarios::SqlTexto(Endereco()->Logradouro().trimmed()) +
        QStringLiteral(", NO_BAIRRO = ") + TUtilitarios::SqlTexto(Endereco()->Bairro().trimmed()) +
        QStringLiteral(", NU_CEP = ") + SqlNumero(Endereco()->CEP()) + QStringLiteral(", NO_LOCALIDADE = ") +
        TUtilitarios::SqlTexto(Endereco()->Cidade().trimmed()) + QStringLiteral(", NU_DDD = ") + SqlNumero(FDDD) +
        QStringLiteral(", NU_TELEFONE = ") + SqlNumero(FTelefone) + QStringLiteral(" WHERE ") +
        CondicaoChave(QString()));
}

bool TEmpresa::Alterar() {
    FCodigoMensagem.clear();
    try {
        ExecutarAlterar();
        return true;
    } catch (const std::exception&) {
        FCodigoMensagem = QStringLiteral("0144");
        return false;
    }
}

void TEmpresa::ExcluirVinculos() {
    // The worker object's company-wide delete: the company's bonds with
    // everything hanging on them, then every worker left without a bond. One
    // code path and one rule for the workers, wherever a company goes.
    TTrabalhador trabalhador;
    // A temporary worker object keyed only by this company's type and number; its Excluir(true)
    // removes the bonds.
    trabalhador.Vinculo()->TipoInscricao = FTipoInscricao;
    trabalhador.Vinculo()->Inscricao = InscricaoNumero();
    trabalhador.Excluir(true);
}

// Bonds go before the company row in both the E and the A case. With no stored row the state is
// empty: the bonds are still deleted and no company row is touched.
bool TEmpresa::Excluir() {
    FCodigoMensagem.clear();
    try {
        QString estado;
        EstadoArmazenado(estado);
        if (estado == QLatin1String("R")) return true; // not a company: nothing of a company to delete
        ExcluirVinculos();
        if (estado == QLatin1String("E")) {
            // The state filter limits the delete to a row that is still in state E.
            Sessao()->ExecutarSQL(QStringLiteral("DELETE FROM SVADBG02_EMPRESA WHERE ") + CondicaoChave(QString()) +
                                   QStringLiteral(" AND IC_ESTADO_EMPRESA = 'E'"));
        } else if (estado == QLatin1String("A")) {
            // An A row is not deleted but demoted to R; the in-memory Simples, CNAE and FPAS are
            // cleared to match what the UPDATE sets to NULL.
            ExecutarRebaixar();
            FEstado = QStringLiteral("R");
            FSimples = 0;
            FCNAE.clear();
            FFPAS.clear();
            AvisarEstado(FEstado);
        }
    } catch (...) {
        FCodigoMensagem = QStringLiteral("0144");
        throw;
    }
    // Every path that does not throw returns true, including the R shortcut.
    return true;
}

void TEmpresa::ExecutarPromover() {
    // The WHERE holds no key: every row in state R is promoted.
    Sessao()->ExecutarSQL(
        QStringLiteral("UPDATE SVADBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE IC_ESTADO_EMPRESA = 'R'"));
}

void TEmpresa::ExecutarRebaixar() {
    // The WHERE holds no key: every row in state A becomes R, with its Simples, CNAE and FPAS set
    // to NULL.
    Sessao()->ExecutarSQL(QStringLiteral("UPDATE SVADBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'R', NU_SIMPLES = NULL, "
                                          "NU_IBGE = NULL, NU_INSS = NULL WHERE IC_ESTADO_EMPRESA = 'A'"));
}

bool TEmpresa::PromoverResponsavel() {
    try {
        // The notice goes out only after the UPDATE succeeds; on failure the method returns false
        // and FCodigoMensagem is left unchanged.
        ExecutarPromover();
    } catch (const std::exception&) {
        return false;
    }
    AvisarEstado(QStringLiteral("A"));
    return true;
}

bool TEmpresa::RebaixarResponsavel() {
    try {
        ExecutarRebaixar();
    } catch (const std::exception&) {
        return false;
    }
    AvisarEstado(QStringLiteral("R"));
    return true;
}
