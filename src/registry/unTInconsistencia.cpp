/*
 * Records, lists and deletes rows of SVADBG18_INCONSISTENCIA_ARQUIVO, each naming a message code
 * and the file, company, responsible party and employee data at fault. Callers fill the attributes
 * through the setters or GravarInconsistenciaVinculo, then GravarInconsistencia checks the code
 * against the message catalogue and runs the INSERT built by SqlInsercao. ListarInconsistencias
 * reads rows back through the join with SVADBT13_MENSAGEM_SISTEMA, and CarregarAtributos copies
 * the current row into the attributes. Both writers use FSessao when it is set and DBUtils()
 * otherwise.
 */
#include "registry/unTInconsistencia.h"

#include "store/unTUtilitarios.h"

namespace {

// A quoted text cut to the width of its column (a longer text would make the
// whole insert fail and the inconsistency would be lost).
QString Literal(const QString& texto, int largura) { return TUtilitarios::SqlCitado(texto.left(largura)); }

} // namespace

// The select and from clauses must be set before any Consultar call, so the constructor sets them.
TInconsistencia::TInconsistencia() { DefinirSQL(); }

void TInconsistencia::DefinirSQL() {
    FSelect = QStringLiteral(
        "SELECT ARQ.NU_INCONSISTENCIA, ARQ.NU_MENSAGEM, ARQ.NU_ARQUIVO, ARQ.CO_REGISTRO, ARQ.NU_LINHA_ERRO, "
        "ARQ.DE_CONTEUDO_CAMPO, ARQ.NU_TIPO_INSCRICAO_RSPNL_INCNA, ARQ.NU_INSCRICAO_RSPNL_INCNA, "
        "ARQ.NO_RAZAO_SOCIAL_RSPNL_INCNA, ARQ.NU_TIPO_INSCRICAO_EMPRESA, ARQ.NU_INSCRICAO_EMPRESA, "
        "ARQ.NO_RAZAO_SOCIAL, ARQ.CO_PIS_INCONSISTENCIA, ARQ.DT_ADMISSAO_INCONSISTENCIA, "
        "ARQ.CO_CATEGORIA_INCONSISTENCIA, ARQ.NO_EMPREGADO, ERRO.DE_MENSAGEM");
    // The LEFT JOIN keeps rows whose message code has no catalogue entry; DE_MENSAGEM is then
    // null.
    FFrom = QStringLiteral(
        "FROM SVADBG18_INCONSISTENCIA_ARQUIVO ARQ "
        "LEFT JOIN SVADBT13_MENSAGEM_SISTEMA ERRO ON ARQ.NU_MENSAGEM = ERRO.NU_MENSAGEM");
}

// FLinhaZeroGravada is not touched here, so the line-zero choice carries over to the next row
// built on this object.
void TInconsistencia::LimparCampos() {
    FCategoria.clear();
    FArquivo = 0;
    FMensagem = 0;
    FConteudoCampo.clear();
    FLinha = 0;
    FTipoEmpresa.clear();
    FRegistro.clear();
    FPis.clear();
    FNumeroEmpresa.clear();
    FNomeEmpregado.clear();
    FAdmissao.clear();
    FNumero = 0;
    FNomeEmpresa.clear();
    FNomeResponsavel.clear();
    FInscricaoResponsavel.clear();
    FTipoResponsavel.clear();
    FArquivoFiltro = 0;
    FDescricaoMensagem.clear();
}

void TInconsistencia::DefinirMensagem(const QString& codigo) {
    // Only the last four characters are passed to TextoParaInteiro: "FE0109" gives "0109", stored
    // as 109.
    FMensagem = Utilitarios()->TextoParaInteiro(codigo.trimmed().right(4));
}

void TInconsistencia::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    FNumero = Campo("NU_INCONSISTENCIA").AsInteger();
    FMensagem = Campo("NU_MENSAGEM").AsInteger();
    FArquivo = Campo("NU_ARQUIVO").AsInteger();
    FRegistro = Campo("CO_REGISTRO").AsString();
    FLinha = Campo("NU_LINHA_ERRO").AsInteger();
    FConteudoCampo = Campo("DE_CONTEUDO_CAMPO").AsString();
    FTipoResponsavel = Campo("NU_TIPO_INSCRICAO_RSPNL_INCNA").AsString();
    FInscricaoResponsavel = Campo("NU_INSCRICAO_RSPNL_INCNA").AsString();
    FNomeResponsavel = Campo("NO_RAZAO_SOCIAL_RSPNL_INCNA").AsString();
    FTipoEmpresa = Campo("NU_TIPO_INSCRICAO_EMPRESA").AsString();
    FNumeroEmpresa = Campo("NU_INSCRICAO_EMPRESA").AsString();
    FNomeEmpresa = Campo("NO_RAZAO_SOCIAL").AsString();
    FPis = Campo("CO_PIS_INCONSISTENCIA").AsString();
    const QDate admissao = Campo("DT_ADMISSAO_INCONSISTENCIA").AsDate();
    // Stored back as ddMMyyyy text, the same form DefinirAdmissao takes; a null or invalid date
    // gives an empty string.
    FAdmissao = admissao.isValid() ? admissao.toString(QStringLiteral("ddMMyyyy")) : QString();
    FCategoria = Campo("CO_CATEGORIA_INCONSISTENCIA").AsString();
    FNomeEmpregado = Campo("NO_EMPREGADO").AsString();
    // The column is read only when the data set has it, so a query without the catalogue join
    // still loads.
    FDescricaoMensagem = CampoExiste("DE_MENSAGEM") ? Campo("DE_MENSAGEM").AsString() : QString();
}

QString TInconsistencia::SqlInsercao() const {
    // The field content is always 70 characters ("%-70.70s").
    const QString conteudo = TUtilitarios::CompletarBrancos(FConteudoCampo, 70, false);
    const TDateTime admissao = TUtilitarios::TextoParaData(FAdmissao);
    // A blank company number is written as SQL NULL rather than an empty quoted text.
    const QString numeroEmpresa =
        TUtilitarios::EmBranco(FNumeroEmpresa) ? QStringLiteral("NULL") : Literal(FNumeroEmpresa, 30);
    return QStringLiteral(
               "INSERT INTO SVADBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, "
               "CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, "
               "NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, "
               "NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, "
               "CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO) VALUES (GEN_ID(GEN_SVADBG18_ARQUIVO_ID, 1), ") +
           QString::number(FMensagem) + ", " + QString::number(FArquivo) + ", " + Literal(FRegistro, 10) + ", " +
           (FLinhaZeroGravada ? QString::number(FLinha) : TUtilitarios::SqlInteiro(FLinha)) + ", " + Literal(conteudo, 70) + ", " + Literal(FTipoResponsavel, 10) +
           ", " + Literal(FInscricaoResponsavel, 30) + ", " + Literal(FNomeResponsavel, 100) + ", " +
           Literal(FTipoEmpresa, 10) + ", " + numeroEmpresa + ", " + Literal(FNomeEmpresa, 100) + ", " +
           Literal(FPis, 20) + ", " + TUtilitarios::SqlData(admissao) + ", " + Literal(FCategoria, 10) + ", " +
           Literal(FNomeEmpregado, 100) + ")";
}

int TInconsistencia::GravarInconsistencia(TComando* comando) {
    try {
        // The object's own session is used when set; otherwise the shared DBUtils() session is
        // used, and with neither the result is a database failure.
        TDBUtils* s = FSessao ? FSessao : DBUtils();
        if (!s) return INCONSISTENCIA_FALHA_BANCO;
        auto ds = s->AbrirConsulta(QStringLiteral("SELECT NU_MENSAGEM FROM SVADBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = ") +
                                   QString::number(FMensagem));
        // The code is checked first because an insert naming an unknown message is not wanted: 396
        // is returned and no row is written.
        if (ds->IsEmpty()) return INCONSISTENCIA_MENSAGEM_INEXISTENTE;
        s->ExecutarSQL(SqlInsercao(), comando);
        return INCONSISTENCIA_GRAVADA;
    } catch (const std::exception&) {
        return INCONSISTENCIA_FALHA_BANCO;
    }
}

bool TInconsistencia::GravarInconsistenciaVinculo(const QString& codigo, const QString& tipoResponsavel,
                                                  const QString& nomeEmpregado, const QString& admissao,
                                                  const QString& categoria, const QString& pis,
                                                  const QString& nomeEmpresa, const QString& numeroEmpresa,
                                                  const QString& tipoEmpresa, const QString& nomeResponsavel,
                                                  const QString& inscricaoResponsavel, TComando* comando) {
    // Clearing first keeps the line, field content and record code of an earlier row out of this
    // one.
    LimparCampos();
    FArquivo = INCONSISTENCIA_FECHAMENTO;
    DefinirMensagem(codigo);
    FTipoResponsavel = tipoResponsavel;
    FNomeEmpregado = nomeEmpregado;
    FAdmissao = admissao;
    FCategoria = categoria;
    FPis = pis;
    FNomeEmpresa = nomeEmpresa;
    FNumeroEmpresa = numeroEmpresa;
    FTipoEmpresa = tipoEmpresa;
    FNomeResponsavel = nomeResponsavel;
    FInscricaoResponsavel = inscricaoResponsavel;
    return GravarInconsistencia(comando) == INCONSISTENCIA_GRAVADA;
}

bool TInconsistencia::LimparInconsistencias(int arquivo, TComando* comando) {
    try {
        TDBUtils* s = FSessao ? FSessao : DBUtils();
        if (!s) return false;
        s->ExecutarSQL(QStringLiteral("DELETE FROM SVADBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = ") +
                           QString::number(arquivo),
                       comando);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TInconsistencia::ListarInconsistencias(int arquivo) {
    FArquivoFiltro = arquivo;
    QString clausulas;
    // Kind 0 adds no WHERE, so every kind is listed. The first ORDER BY column is the generator
    // key, which gives recording order.
    if (arquivo != 0) clausulas = QStringLiteral("WHERE ARQ.NU_ARQUIVO = ") + QString::number(arquivo) + " ";
    clausulas += QStringLiteral(
        "ORDER BY ARQ.NU_INCONSISTENCIA, ARQ.NU_INSCRICAO_EMPRESA, ARQ.NO_EMPREGADO, ARQ.NU_ARQUIVO, "
        "ARQ.CO_REGISTRO, ARQ.NU_LINHA_ERRO");
    return Consultar(clausulas);
}
