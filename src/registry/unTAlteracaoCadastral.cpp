/*
 * Reads and writes the rows of SVADBG05_ALTERACAO_CADASTRAL. Each row is keyed by inscription
 * type, inscription, PIS, category and admission date, plus the change type and an account column.
 * The key columns are loaded from a query into plain fields. CondicaoVinculo rebuilds the
 * five-column filter from those fields for lookups, updates and name checks. Confirmar and
 * Responder handle the answer to a pending name change: they either rewrite the employee name or
 * keep only the rows whose account carries the name given. Database errors in Incluir, Alterar and
 * Excluir become a false result, while Confirmar lets them propagate.
 */
#include "registry/unTAlteracaoCadastral.h"

#include "registry/unTTrabalhador.h"
#include "store/unTUtilitarios.h"

namespace {
// A number column written as bare digits; an empty or malformed text is NULL.
QString Digitos(const QString& texto) {
    // For example, " 0042 " becomes "42", while "" or "12a" becomes the SQL word NULL.
    const QString t = texto.trimmed();
    if (t.isEmpty() || !TUtilitarios::SoDigitos(t)) return QStringLiteral("NULL");
    return QString::number(t.toLongLong());
}

QString Texto(const QString& texto) { return TUtilitarios::SqlTexto(texto); }
} // namespace

TAlteracaoCadastral::TAlteracaoCadastral() { DefinirSQL(); }

TAlteracaoCadastral::~TAlteracaoCadastral() = default;

void TAlteracaoCadastral::DefinirSQL() {
    FSelect = QStringLiteral(
        "SELECT ALTCAD.IC_CONFIRMACAO, ALTCAD.NU_PIS, ALTCAD.DE_CONTEUDO_ANTERIOR, ALTCAD.NU_INSCRICAO, "
        "ALTCAD.NU_TIPO_ALTERACAO, ALTCAD.NU_CATEGORIA, ALTCAD.NU_TIPO_INSO_EMPRA, ALTCAD.DT_ADMISSAO_VINCULO, "
        "ALTCAD.NU_EMPREGADO_NOVRA_ALT_CDSTL, ALTCAD.NU_EMPRESA_NOVRA_ALT_CADASTRAL");
    FFrom = QStringLiteral("FROM SVADBG05_ALTERACAO_CADASTRAL ALTCAD");
}

void TAlteracaoCadastral::Limpar() { FTrabalhador.reset(); }

void TAlteracaoCadastral::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    // Most columns are kept as text; only the admission date is read as a date.
    Confirmacao = Campo("IC_CONFIRMACAO").AsString();
    PIS = Campo("NU_PIS").AsString();
    ConteudoAnterior = Campo("DE_CONTEUDO_ANTERIOR").AsString();
    Inscricao = Campo("NU_INSCRICAO").AsString();
    TipoAlteracao = Campo("NU_TIPO_ALTERACAO").AsString();
    Categoria = Campo("NU_CATEGORIA").AsString();
    TipoInscricao = Campo("NU_TIPO_INSO_EMPRA").AsString();
    Admissao = Campo("DT_ADMISSAO_VINCULO").AsDateTime();
    EmpregadoNovra = Campo("NU_EMPREGADO_NOVRA_ALT_CDSTL").AsString();
    EmpresaNovra = Campo("NU_EMPRESA_NOVRA_ALT_CADASTRAL").AsString();
}

TTrabalhador* TAlteracaoCadastral::Trabalhador() {
    // The worker is built on first use and kept. Limpar drops it so the next call builds it again,
    // and a PIS of zero or less leaves it unloaded.
    return Relacionado(FTrabalhador, [this](TTrabalhador& t) {
        if (PIS.trimmed().toLongLong() > 0) t.CarregarPorPIS(PIS.trimmed().toLongLong());
    });
}

QString TAlteracaoCadastral::CondicaoVinculo() const {
    // The PIS, category and inscription go through Digitos, so leading zeros and spaces do not
    // affect the match.
    return "NU_TIPO_INSO_EMPRA = " + Digitos(TipoInscricao) + " AND NU_INSCRICAO = " + Digitos(Inscricao) +
           " AND NU_PIS = " + Digitos(PIS) + " AND NU_CATEGORIA = " + Digitos(Categoria) +
           " AND DT_ADMISSAO_VINCULO = " + TUtilitarios::SqlData(Admissao);
}

bool TAlteracaoCadastral::ListarPorVinculo() {
    return Consultar("WHERE " + CondicaoVinculo() + " ORDER BY ALTCAD.NU_TIPO_ALTERACAO, "
                     "ALTCAD.NU_EMPREGADO_NOVRA_ALT_CDSTL");
}

bool TAlteracaoCadastral::ExisteAlteracaoNome() {
    QString sql = "SELECT NU_PIS FROM SVADBG05_ALTERACAO_CADASTRAL WHERE " + CondicaoVinculo() +
                  " AND NU_TIPO_ALTERACAO = " + QString::number(ALTERACAO_NOME);
    // A blank account leaves the search over every account of the key.
    if (!EmpregadoNovra.trimmed().isEmpty())
        sql += " AND NU_EMPREGADO_NOVRA_ALT_CDSTL = " + Texto(EmpregadoNovra.trimmed());
    return Existe(sql);
}

bool TAlteracaoCadastral::NomeConfere(const QString& nome, const QString& pis) {
    auto ds = DBUtils()->AbrirConsulta("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = " + Digitos(pis));
    QString gravado;
    if (!ds->IsEmpty()) {
        ds->First();
        gravado = ds->FieldByName("NO_EMPREGADO").AsString();
    }
    // The comparison ignores case and surrounding spaces. When no employee has that PIS, only a
    // blank name matches.
    return nome.trimmed().toUpper() == gravado.trimmed().toUpper();
}

bool TAlteracaoCadastral::Incluir() {
    try {
        Sessao()->ExecutarSQL(
            "INSERT INTO SVADBG05_ALTERACAO_CADASTRAL(NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
            "NU_EMPRESA_NOVRA_ALT_CADASTRAL, NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (" +
            Digitos(TipoInscricao) + ", " + Digitos(Inscricao) + ", " + Digitos(PIS) + ", " + Digitos(Categoria) +
            ", " + TUtilitarios::SqlData(Admissao) + ", " + Digitos(TipoAlteracao) + ", " + Texto(ConteudoAnterior) +
            ", " + Texto(Confirmacao) + ", " + Texto(EmpresaNovra.trimmed()) + ", " + Texto(EmpregadoNovra.trimmed()) +
            ")");
    } catch (const EBancoDados&) {
        return false;
    }
    return true;
}

bool TAlteracaoCadastral::Alterar() {
    try {
        Sessao()->ExecutarSQL("UPDATE SVADBG05_ALTERACAO_CADASTRAL SET DE_CONTEUDO_ANTERIOR = " +
                              Texto(ConteudoAnterior) + ", IC_CONFIRMACAO = " + Texto(Confirmacao) +
                              ", NU_EMPRESA_NOVRA_ALT_CADASTRAL = " + Texto(EmpresaNovra.trimmed()) +
                              ", NU_EMPREGADO_NOVRA_ALT_CDSTL = " + Texto(EmpregadoNovra.trimmed()) + " WHERE " +
                              CondicaoVinculo() + " AND NU_TIPO_ALTERACAO = " + Digitos(TipoAlteracao) +
                              " AND NU_EMPREGADO_NOVRA_ALT_CDSTL = " + Texto(EmpregadoNovra.trimmed()));
    } catch (const EBancoDados&) {
        return false;
    }
    return true;
}

bool TAlteracaoCadastral::Excluir(bool todos) {
    QString sql = QStringLiteral("DELETE FROM SVADBG05_ALTERACAO_CADASTRAL");
    if (!todos) {
        sql += " WHERE NU_TIPO_INSO_EMPRA = " + Digitos(TipoInscricao) + " AND NU_INSCRICAO = " + Digitos(Inscricao);
        // Each filter is added only for a positive value. With PIS, category, date and change type
        // all unset, every row of the company is deleted.
        if (Digitos(PIS) != "NULL" && PIS.trimmed().toLongLong() > 0) sql += " AND NU_PIS = " + Digitos(PIS);
        if (Categoria.trimmed().toInt() > 0) sql += " AND NU_CATEGORIA = " + Digitos(Categoria);
        if (Admissao > 0) sql += " AND DT_ADMISSAO_VINCULO = " + TUtilitarios::SqlData(Admissao);
        if (TipoAlteracao.trimmed().toInt() > 0) sql += " AND NU_TIPO_ALTERACAO = " + Digitos(TipoAlteracao);
    }
    try {
        Sessao()->ExecutarSQL(sql);
    } catch (const EBancoDados&) {
        return false;
    }
    return true;
}

void TAlteracaoCadastral::Confirmar(int tipoInscricao, int categoria, QChar resposta, const QString& nome,
                                    TDateTime admissao, qint64 pis, qint64 inscricao) {
    const QString condicao = " WHERE NU_PIS = " + QString::number(pis) + " AND NU_TIPO_INSO_EMPRA = " +
                             QString::number(tipoInscricao) + " AND NU_INSCRICAO = " + QString::number(inscricao) +
                             " AND NU_CATEGORIA = " + QString::number(categoria) +
                             " AND DT_ADMISSAO_VINCULO = " + TUtilitarios::SqlData(admissao);
    TDBUtils& bd = *DBUtils();
    // An answer of "N" writes the given name to the employee and deletes every change row for the
    // key, confirmed or not.
    if (resposta.toUpper() == QChar('N')) {
        bd.ExecutarSQL("UPDATE SVADBG03_EMPREGADO SET NO_EMPREGADO = " + Texto(nome) +
                       " WHERE NU_PIS = " + QString::number(pis));
        bd.ExecutarSQL("DELETE FROM SVADBG05_ALTERACAO_CADASTRAL" + condicao);
        return;
    }
    auto ds = bd.AbrirConsulta("SELECT NU_EMPREGADO_NOVRA FROM SVADBG10_CONTA_EMPREGADO_VADR" + condicao +
                               " AND NO_EMPREGADO = " + Texto(nome));
    QStringList contas;
    // Each account whose stored name equals the name given exactly is quoted for the IN list that
    // follows.
    for (ds->First(); !ds->Eof(); ds->Next()) contas << Texto(ds->FieldByName("NU_EMPREGADO_NOVRA").AsString().trimmed());
    // Without an account of that name nothing would be confirmed and every
    // pending row would be lost: stop instead.
    if (contas.isEmpty())
        throw ENegocio(QStringLiteral("Nenhuma conta do trabalhador com o nome ") + nome.trimmed());
    // Rows of the matching accounts are marked confirmed first, so the delete that follows removes
    // only the rows still unconfirmed.
    bd.ExecutarSQL("UPDATE SVADBG05_ALTERACAO_CADASTRAL SET IC_CONFIRMACAO = 'S'" + condicao +
                   " AND NU_EMPREGADO_NOVRA_ALT_CDSTL IN (" + contas.join(", ") + ")");
    bd.ExecutarSQL("DELETE FROM SVADBG05_ALTERACAO_CADASTRAL" + condicao + " AND IC_CONFIRMACAO = 'N'");
}

bool TAlteracaoCadastral::Responder(const TChaveVinculo& chave, QChar resposta, QString& nome, QString& codigo) {
    codigo.clear();
    if (resposta.toUpper() == QChar('N')) {
        TTrabalhador t;
        t.Nome = nome;
        // On "N", the new name must pass the worker's name check. The tidied name from the check
        // is what gets stored and is handed back through nome.
        if (!t.ValidarNome()) {
            codigo = t.CodigoMensagem();
            return false;
        }
        nome = t.Nome;
    }
    // A "yes" answer skips the name check. Confirmar may still throw ENegocio when no account
    // bears the name.
    Confirmar(chave.tipoInscricao, chave.categoria, resposta, nome, chave.admissao, chave.pis, chave.inscricao);
    return true;
}

bool TAlteracaoCadastral::ListarPendentes() {
    // Only unconfirmed name changes are listed, sorted by the five key columns and then by
    // account.
    return Consultar("WHERE ALTCAD.IC_CONFIRMACAO = 'N' AND ALTCAD.NU_TIPO_ALTERACAO = " +
                     QString::number(ALTERACAO_NOME) +
                     " ORDER BY ALTCAD.NU_TIPO_INSO_EMPRA, ALTCAD.NU_INSCRICAO, ALTCAD.NU_PIS, ALTCAD.NU_CATEGORIA, "
                     "ALTCAD.DT_ADMISSAO_VINCULO, ALTCAD.NU_EMPREGADO_NOVRA_ALT_CDSTL");
}

QString TAlteracaoCadastral::NomeOperador(const TChaveVinculo& chave, const QString& conta) {
    auto ds = DBUtils()->AbrirConsulta("SELECT NO_EMPREGADO FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE " +
                                       chave.Condicao() + " AND NU_EMPREGADO_NOVRA = " + Texto(conta.trimmed()));
    // An empty text means no account with that number exists for the key.
    if (ds->IsEmpty()) return QString();
    ds->First();
    return ds->FieldByName("NO_EMPREGADO").AsString().trimmed();
}
