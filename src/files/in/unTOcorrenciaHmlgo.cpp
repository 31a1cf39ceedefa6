/*
 * Stores and reads the key-file occurrences across three tables: one responsible row per file
 * number, company rows under it, and worker rows under each company. Each class sets its SELECT
 * and FROM in DefinirSQL, passes only the WHERE/ORDER BY part to Consultar, and copies the current
 * row into its public fields in CarregarAtributos. Children are reached lazily through Empresas()
 * and Trabalhadores(), and Limpar drops them so they load again. Inserts and deletes are built as
 * SQL text from the fields, and a database error leaves code "0144".
 */
#include "files/in/unTOcorrenciaHmlgo.h"

#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

QString T(const QString& s) { return TUtilitarios::SqlTexto(s); }
QString D(TDateTime d) { return TUtilitarios::SqlData(d); }
// A zero numeric field is written as NULL, so PIS 0 or Categoria 0 is stored as NULL, not 0. Line
// numbers bypass this helper and are always stored as digits.
QString N(qint64 n) { return n == 0 ? QStringLiteral("NULL") : QString::number(n); }
// The file number is a key: quoted even when it is "0".
QString Q(const QString& s) {
    QString t = s;
    t.replace('\'', QLatin1String("''"));
    return "'" + t + "'";
}

} // namespace

// ============================================================ workers

TEmpregadoHmlgo::TEmpregadoHmlgo() { DefinirSQL(); }

// The name is trimmed by TRIM in SQL, while the code and key columns are trimmed afterwards in
// CarregarAtributos.
void TEmpregadoHmlgo::DefinirSQL() {
    FSelect = QStringLiteral(
        "SELECT NU_IDENTIFICADOR_ARQUIVO, NU_IDENTIFICADOR_GUIA, NU_ESTABELECIMENTO, NU_LINHA_ARQUIVO_EMPRESA, "
        "NU_PIS, DT_ADMISSAO, NU_CATEGORIA, NU_EMPREGADO, NU_LINHA_ARQUIVO_EMPREGADO, TRIM(NO_EMPREGADO) AS "
        "NO_EMPREGADO, CO_SAQUE, DT_VALIDADE_GUIA, CO_HOMOLOGACAO_NOVRA, SG_BASE_DADOS, CO_MENSAGEM, DE_MENSAGEM, "
        "CO_MOVIMENTACAO, DT_MOVIMENTACAO");
    FFrom = QStringLiteral("FROM SVADBG21_EMPREGADO_HMLGO");
}

// The base class loads its own state first. Nome, Mensagem and ChaveIdentificacao are taken as
// returned, with no C++ trim.
void TEmpregadoHmlgo::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    Numero = Campo("NU_IDENTIFICADOR_ARQUIVO").AsString().trimmed();
    IdentificadorGuia = Campo("NU_IDENTIFICADOR_GUIA").AsInt64();
    Estabelecimento = Campo("NU_ESTABELECIMENTO").AsInt64();
    LinhaEmpresa = Campo("NU_LINHA_ARQUIVO_EMPRESA").AsInteger();
    PIS = Campo("NU_PIS").AsInt64();
    Admissao = Campo("DT_ADMISSAO").AsDateTime();
    Categoria = Campo("NU_CATEGORIA").AsInteger();
    CodigoEmpregado = Campo("NU_EMPREGADO").AsInt64();
    Linha = Campo("NU_LINHA_ARQUIVO_EMPREGADO").AsInteger();
    Nome = Campo("NO_EMPREGADO").AsString();
    Saque = Campo("CO_SAQUE").AsString().trimmed();
    ValidadeGuia = Campo("DT_VALIDADE_GUIA").AsDateTime();
    ChaveIdentificacao = Campo("CO_HOMOLOGACAO_NOVRA").AsString();
    BaseDados = Campo("SG_BASE_DADOS").AsString().trimmed();
    CodigoOcorrencia = Campo("CO_MENSAGEM").AsString().trimmed();
    Mensagem = Campo("DE_MENSAGEM").AsString();
    Movimentacao = Campo("CO_MOVIMENTACAO").AsString().trimmed();
    DataMovimentacao = Campo("DT_MOVIMENTACAO").AsDateTime();
}

// Sorting by worker line keeps navigation in the order the workers appeared in the file.
bool TEmpregadoHmlgo::CarregarDaEmpresa(const QString& numero, int linhaEmpresa) {
    return Consultar("WHERE NU_IDENTIFICADOR_ARQUIVO = " + Q(numero) +
                     " AND NU_LINHA_ARQUIVO_EMPRESA = " + QString::number(linhaEmpresa) +
                     " ORDER BY NU_LINHA_ARQUIVO_EMPREGADO");
}

// A PIS found in several files comes back grouped by file, and in line order within each file.
bool TEmpregadoHmlgo::CarregarPorPIS(qint64 pis) {
    return Consultar("WHERE NU_PIS = " + QString::number(pis) +
                     " ORDER BY NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPREGADO");
}

// This searches the rows already loaded and runs no new query.
bool TEmpregadoHmlgo::PosicionarLinha(int linha) {
    return Localizar(QStringLiteral("NU_LINHA_ARQUIVO_EMPREGADO"), QString::number(linha));
}

// The message code is cleared first, so a "0144" from an earlier failure does not survive a
// successful insert. Only EBancoDados is caught here; any other exception propagates to the
// caller.
bool TEmpregadoHmlgo::Incluir() {
    LimparCodigoMensagem();
    try {
        Sessao()->ExecutarSQL(
            "INSERT INTO SVADBG21_EMPREGADO_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_IDENTIFICADOR_GUIA, "
            "NU_ESTABELECIMENTO, NU_LINHA_ARQUIVO_EMPRESA, NU_PIS, DT_ADMISSAO, NU_CATEGORIA, NU_EMPREGADO, "
            "NU_LINHA_ARQUIVO_EMPREGADO, NO_EMPREGADO, CO_SAQUE, DT_VALIDADE_GUIA, CO_HOMOLOGACAO_NOVRA, "
            "SG_BASE_DADOS, CO_MENSAGEM, DE_MENSAGEM, CO_MOVIMENTACAO, DT_MOVIMENTACAO) VALUES (" +
            Q(Numero) + ", " + N(IdentificadorGuia) + ", " + N(Estabelecimento) + ", " +
            QString::number(LinhaEmpresa) + ", " + N(PIS) + ", " + D(Admissao) + ", " + N(Categoria) + ", " +
            N(CodigoEmpregado) + ", " + QString::number(Linha) + ", " + T(Nome) + ", " + T(Saque) + ", " +
            D(ValidadeGuia) + ", " + T(ChaveIdentificacao) + ", " + T(BaseDados) + ", " + T(CodigoOcorrencia) +
            ", " + T(Mensagem) + ", " + T(Movimentacao) + ", " + D(DataMovimentacao) + ")");
        return true;
    } catch (const EBancoDados&) {
        DefinirCodigoMensagem(QStringLiteral("0144"));
        return false;
    }
}

// ============================================================ companies

TEmpresaHmlgo::TEmpresaHmlgo() { DefinirSQL(); }
TEmpresaHmlgo::~TEmpresaHmlgo() = default;

void TEmpresaHmlgo::DefinirSQL() {
    FSelect = QStringLiteral(
        "SELECT NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, NU_IDENTIFICADOR_GUIA, NU_ESTABELECIMENTO, "
        "NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, TRIM(NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, CO_MENSAGEM, "
        "DE_MENSAGEM");
    FFrom = QStringLiteral("FROM SVADBG20_EMPRESA_HMLGO");
}

// Resetting FTrabalhadores makes the next Trabalhadores() call build and load the workers again,
// for whichever row is current then.
void TEmpresaHmlgo::Limpar() { FTrabalhadores.reset(); }

void TEmpresaHmlgo::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    Numero = Campo("NU_IDENTIFICADOR_ARQUIVO").AsString().trimmed();
    Linha = Campo("NU_LINHA_ARQUIVO_EMPRESA").AsInteger();
    IdentificadorGuia = Campo("NU_IDENTIFICADOR_GUIA").AsInt64();
    Estabelecimento = Campo("NU_ESTABELECIMENTO").AsInt64();
    TipoInscricao = Campo("NU_TIPO_INSCRICAO_EMPRESA").AsInteger();
    Inscricao = Campo("NU_INSCRICAO_EMPRESA").AsInt64();
    RazaoSocial = Campo("NO_RAZAO_SOCIAL").AsString();
    CodigoOcorrencia = Campo("CO_MENSAGEM").AsString().trimmed();
    Mensagem = Campo("DE_MENSAGEM").AsString();
}

// The lambda reads Numero and Linha when the load runs, so the workers belong to the company row
// current at first use.
TEmpregadoHmlgo* TEmpresaHmlgo::Trabalhadores() {
    return Relacionado(FTrabalhadores, [this](TEmpregadoHmlgo& t) { t.CarregarDaEmpresa(Numero, Linha); });
}

// Numero is set before the query, so it holds the requested number even when no row matches.
bool TEmpresaHmlgo::CarregarDoArquivo(const QString& numero) {
    Numero = numero;
    return Consultar("WHERE NU_IDENTIFICADOR_ARQUIVO = " + Q(numero) + " ORDER BY NU_LINHA_ARQUIVO_EMPRESA");
}

// This is a linear scan from the first row that compares the attributes at each position. On a
// match the cursor stays there; otherwise it ends past the last row.
bool TEmpresaHmlgo::PosicionarLinha(const QString& numero, int linha) {
    if (!TemDataSet()) return false;
    for (Primeiro(); !Fim(); Proximo())
        if (Numero == numero && Linha == linha) return true;
    return false;
}

bool TEmpresaHmlgo::Incluir() {
    LimparCodigoMensagem();
    try {
        Sessao()->ExecutarSQL(
            "INSERT INTO SVADBG20_EMPRESA_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA_ARQUIVO_EMPRESA, "
            "NU_IDENTIFICADOR_GUIA, NU_ESTABELECIMENTO, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, "
            "NO_RAZAO_SOCIAL, CO_MENSAGEM, DE_MENSAGEM) VALUES (" +
            Q(Numero) + ", " + QString::number(Linha) + ", " + N(IdentificadorGuia) + ", " + N(Estabelecimento) +
            ", " + N(TipoInscricao) + ", " + N(Inscricao) + ", " + T(RazaoSocial) + ", " + T(CodigoOcorrencia) +
            ", " + T(Mensagem) + ")");
        return true;
    } catch (const EBancoDados&) {
        DefinirCodigoMensagem(QStringLiteral("0144"));
        return false;
    }
}

// The key is this object's Numero plus the given line, not necessarily the current row. Workers
// are deleted before the company, and the same WHERE text serves both tables because both carry
// these two columns. The method either returns true or rethrows, so it never returns false.
bool TEmpresaHmlgo::Excluir(int linha) {
    LimparCodigoMensagem();
    const QString onde = " WHERE NU_IDENTIFICADOR_ARQUIVO = " + Q(Numero) +
                         " AND NU_LINHA_ARQUIVO_EMPRESA = " + QString::number(linha);
    try {
        Sessao()->ExecutarSQL("DELETE FROM SVADBG21_EMPREGADO_HMLGO" + onde);
        Sessao()->ExecutarSQL("DELETE FROM SVADBG20_EMPRESA_HMLGO" + onde);
        return true;
    } catch (const EBancoDados&) {
        DefinirCodigoMensagem(QStringLiteral("0144"));
        throw;
    }
}

// ======================================================= responsible

TResponsavelHmlgo::TResponsavelHmlgo() { DefinirSQL(); }
TResponsavelHmlgo::~TResponsavelHmlgo() = default;

void TResponsavelHmlgo::DefinirSQL() {
    FSelect = QStringLiteral(
        "SELECT NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_RESPONSA, NU_INSCRICAO_RESPONSAVEL, "
        "TRIM(NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, TS_RETORNO_ARQUIVO, IC_ESTADO_HMLGO, CO_MENSAGEM, DE_MENSAGEM");
    FFrom = QStringLiteral("FROM SVADBG19_RESPONSAVEL_HMLGO");
}

void TResponsavelHmlgo::Limpar() { FEmpresas.reset(); }

void TResponsavelHmlgo::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    Numero = Campo("NU_IDENTIFICADOR_ARQUIVO").AsString().trimmed();
    TipoInscricao = Campo("NU_TIPO_INSCRICAO_RESPONSA").AsInteger();
    Inscricao = Campo("NU_INSCRICAO_RESPONSAVEL").AsInt64();
    RazaoSocial = Campo("NO_RAZAO_SOCIAL").AsString();
    DataRetorno = Campo("TS_RETORNO_ARQUIVO").AsDateTime();
    Estado = Campo("IC_ESTADO_HMLGO").AsString().trimmed();
    CodigoOcorrencia = Campo("CO_MENSAGEM").AsString().trimmed();
    Mensagem = Campo("DE_MENSAGEM").AsString();
}

TEmpresaHmlgo* TResponsavelHmlgo::Empresas() {
    return Relacionado(FEmpresas, [this](TEmpresaHmlgo& e) { e.CarregarDoArquivo(Numero); });
}

// Rows come ordered by return time, and by file number when two rows share a time.
bool TResponsavelHmlgo::CarregarTodos() {
    return Consultar(QStringLiteral("ORDER BY TS_RETORNO_ARQUIVO, NU_IDENTIFICADOR_ARQUIVO"));
}

bool TResponsavelHmlgo::Posicionar(const QString& numero) {
    if (!TemDataSet()) return false;
    return Localizar(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO"), numero);
}

// Each call advances the generator by one, even when the number is never inserted. The value is
// returned as text to match Numero and Q.
QString TResponsavelHmlgo::ProximoNumero() {
    auto ds = DBUtils()->AbrirConsulta(
        QStringLiteral("SELECT GEN_ID(S_SVADBG19_RESPONSAVEL_HMLGO, 1) FROM RDB$DATABASE"));
    ds->First();
    return QString::number(ds->Fields(0).AsInt64());
}

bool TResponsavelHmlgo::Incluir() {
    LimparCodigoMensagem();
    try {
        Sessao()->ExecutarSQL(
            "INSERT INTO SVADBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_RESPONSA, "
            "NU_INSCRICAO_RESPONSAVEL, NO_RAZAO_SOCIAL, TS_RETORNO_ARQUIVO, IC_ESTADO_HMLGO, CO_MENSAGEM, "
            "DE_MENSAGEM) VALUES (" +
            Q(Numero) + ", " + N(TipoInscricao) + ", " + N(Inscricao) + ", " + T(RazaoSocial) + ", " +
            D(DataRetorno) + ", " + T(Estado) + ", " + T(CodigoOcorrencia) + ", " + T(Mensagem) + ")");
        return true;
    } catch (const EBancoDados&) {
        DefinirCodigoMensagem(QStringLiteral("0144"));
        return false;
    }
}

// Rows are deleted children first, workers then companies then the responsible row, so no child
// row ever points to a missing parent. Since the method is static, it uses the DBUtils session
// instead of an object's Sessao().
void TResponsavelHmlgo::ExcluirArquivo(const QString& numero) {
    const QString onde = " WHERE NU_IDENTIFICADOR_ARQUIVO = " + Q(numero);
    TDBUtils* s = DBUtils();
    s->ExecutarSQL("DELETE FROM SVADBG21_EMPREGADO_HMLGO" + onde);
    s->ExecutarSQL("DELETE FROM SVADBG20_EMPRESA_HMLGO" + onde);
    s->ExecutarSQL("DELETE FROM SVADBG19_RESPONSAVEL_HMLGO" + onde);
}

// An empty argument falls back to this object's Numero.
bool TResponsavelHmlgo::Excluir(const QString& numero) {
    LimparCodigoMensagem();
    try {
        ExcluirArquivo(numero.isEmpty() ? Numero : numero);
        return true;
    } catch (const EBancoDados&) {
        DefinirCodigoMensagem(QStringLiteral("0144"));
        throw;
    }
}
