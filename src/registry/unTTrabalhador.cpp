/*
 * Loads, checks and stores a worker (SVADBG03_EMPREGADO) together with one bond
 * (SVADBG04_VINCULO_EMPREGATICIO) and the rows that hang on that bond: consignment contracts, the
 * vacancy replacement, the termination data and the fund accounts. DefinirSQL builds one query
 * joining worker, bond and replacement row. CarregarAtributos copies each row into the worker
 * fields and into the TVinculo this object creates on first use; that bond also carries the
 * termination data written with it. Checks and writes report through FCodigoMensagem, where 0144
 * marks a database failure. Incluir and Alterar write the worker first, then the bond, then its
 * dependent rows; Excluir deletes dependent rows before the bond and the worker.
 */
#include "registry/unTTrabalhador.h"

#include "registry/unTRescisao.h"
#include "registry/unTVinculo.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

using U = TUtilitarios;

QString Num(qint64 v) { return QString::number(v); }

// Left-pads with zeros to a fixed width. Example: Digitos(12345678, 11) gives "00012345678".
QString Digitos(qint64 valor, int largura) { return QString::number(valor).rightJustified(largura, '0'); }

// Two decimals with a point (the informed amounts of the termination data).
QString Valor(double v) { return U::ValorComPonto(v); }

// Runs a statement built as literal text through the shared database session.
int Executar(const QString& sql) { return DBUtils()->ExecutarSQL(sql); }

// The statements run for every worker of a payroll file take their values as
// parameters: prepared once per connection, each value bound as the literal
// form wrote it (NULL where that form wrote NULL).
int Executar(const QString& sql, const QVariantList& valores) { return DBUtils()->ExecutarPreparado(sql, valores); }
// True when the prepared query returns at least one row; exceptions pass to the caller.
bool ExistePreparado(TDBUtils* sessao, const QString& sql, const QVariantList& valores) {
    return !sessao->AbrirConsultaPreparada(sql, valores)->IsEmpty();
}
// A number that is NULL when zero (the SqlInteiro form).
QVariant Inteiro(qint64 v) { return U::ParametroInteiro64(v); }
// An amount with two decimals, the number the engine reads from Valor's text.
QVariant Valor2(double v) {
    const double r = Valor(v).toDouble();
    // A negative zero is returned as plain 0.0.
    return r == 0.0 ? 0.0 : r;
}
QVariant Data(TDateTime d) { return U::ParametroData(d); }
QVariant Texto(const QString& t) { return U::ParametroTexto(t); }

// The bond's key as "... = ?" conditions, and its values.
const char* const CONDICAO_CHAVE = "NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? "
                                   "AND DT_ADMISSAO_VINCULO = ?";
// The values follow the placeholder order of CONDICAO_CHAVE (type, registration, PIS, category,
// admission). Changing one without the other binds values to the wrong columns.
QVariantList ValoresChave(const TChaveVinculo& c) {
    return {c.tipoInscricao, c.inscricao, c.pis, c.categoria, Data(c.admissao)};
}


// Sorts by worker name, then PIS, so the bonds of one worker come out together.
const char* const ORDEM_VINCULO = " ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS";

}  // namespace

TTrabalhador::TTrabalhador() { DefinirSQL(); }

TTrabalhador::~TTrabalhador() = default;

// The column aliases here are the names CarregarAtributos reads through Campo, so renaming an
// alias needs the matching change there. ListarPorEmpresa appends one more column to FSelect, so
// FSelect must stay a plain column list.
void TTrabalhador::DefinirSQL() {
    FSelect =
        "SELECT EMPREGADO.NU_PIS AS PIS_EMPREGADO, EMPREGADO.NU_GRAU_INSTRUCAO AS GRAU_INSTRUCAO_EMPREGADO, "
        "EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_CTPS AS NU_CTPS_EMPREGADO, "
        "EMPREGADO.NU_SERIE_CTPS AS NU_SERIE_CTPS_EMPREGADO, EMPREGADO.IC_SEXO AS IC_SEXO_EMPREGADO, "
        "EMPREGADO.DT_NASCIMENTO AS DT_NASCIMENTO_EMPREGADO, "
        "EMPREGADO.NU_INSCRICAO_CPF AS NU_INSCRICAO_CPF_EMPREGADO, EMPREGADO.NU_DDD_CELULAR, "
        "EMPREGADO.NU_TEL_CELULAR, "
        "VINCULO.NU_TIPO_INSO_EMPRA AS TP_INSCRICAO, VINCULO.NU_INSCRICAO, VINCULO.NU_CATEGORIA AS CATEGORIA, "
        "VINCULO.DT_ADMISSAO_VINCULO AS DT_ADMISSAO, VINCULO.CO_MOVIMENTACAO AS CO_MOVIMENTACAO_VINCULO, "
        "VINCULO.CO_CBO AS CO_CBO_VINCULO, VINCULO.CO_SAQUE AS CO_SAQUE_VINCULO, "
        "VINCULO.DT_OPCAO AS DT_OPCAO_VINCULO, VINCULO.NU_TIPO_INSO_TMDR AS NU_TIPO_INSO_TMDR_VINCULO, "
        "VINCULO.NU_INSCRICAO_TMDR AS NU_INSCRICAO_TMDR_VINCULO, "
        "VINCULO.IC_AVISO_PREVIO AS IC_AVISO_PREVIO_VINCULO, "
        "VINCULO.DT_INICIO_AVISO_PRVO AS DT_INCO_AVISO_PRVO_VINCULO, "
        "VINCULO.IC_REPOSICAO_VAGAS AS IC_REPOSICAO_VAGAS_VINCULO, "
        "VINCULO.QT_HORAS_TRBS_SMNA AS QT_HORAS_TRBS_SMNA_VINCULO, "
        "VINCULO.IC_ESTADO_MOVIMENTO AS IC_ESTADO_MOVIMENTO_VINCULO, VINCULO.DT_MOVIMENTACAO_VINCULO, "
        "VINCULO.NU_BANCO_CONTA AS NU_BANCO_CONTA_EMPREGADO, "
        "VINCULO.NU_AGENCIA_CONTA AS NU_AGENCIA_CONTA_EMPREGADO, "
        "VINCULO.NU_CONTA_BANCARIA AS NU_CONTA_BANCARIA_EMPREGADO, "
        "VINCULO.IC_CONSIGNADO AS IC_CONSIGNADO_VINCULO, "
        "EMP_REPO.IC_VAGA_PNE AS IC_VAGA_PNE_CONSIG, EMP_REPO.CO_CBO_REPOSICAO AS CO_CBO_REPOSICAO_CONSIG, "
        "EMP_REPO.IC_APP_EN_NOVRA AS IC_APP_EN_NOVRA_CONSIG, "
        "EMP_REPO.NU_DDD_TEL_RCTDOR AS NU_DDD_TEL_RCTDOR_CONSIG, "
        "EMP_REPO.NU_TEL_RCTDOR AS NU_TEL_RCTDOR_CONSIG, EMP_REPO.END_EMAIL AS END_EMAIL_CONSIG";
    // The replacement row is matched on the whole bond key, so a worker with
    // bonds in two companies never gets the other bond's row.
    FFrom =
        "FROM SVADBG03_EMPREGADO EMPREGADO "
        "INNER JOIN SVADBG04_VINCULO_EMPREGATICIO VINCULO ON VINCULO.NU_PIS = EMPREGADO.NU_PIS "
        "LEFT JOIN SVADBG30_REPOSICAO_VAGA EMP_REPO ON EMP_REPO.NU_PIS = VINCULO.NU_PIS "
        "AND EMP_REPO.DT_ADMISSAO_VINCULO = VINCULO.DT_ADMISSAO_VINCULO "
        "AND EMP_REPO.NU_CATEGORIA = VINCULO.NU_CATEGORIA "
        "AND EMP_REPO.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
        "AND EMP_REPO.NU_INSCRICAO = VINCULO.NU_INSCRICAO";
}

// Created on first use and bound to this worker as its owner. The load-related flag is copied only
// at creation, so a later change of FCarregarRelacionados does not reach a bond that already
// exists.
TVinculo* TTrabalhador::Vinculo() {
    if (!FVinculo) {
        FVinculo = std::make_unique<TVinculo>();
        FVinculo->DefinirTrabalhadorDono(this);
        FVinculo->DefinirCarregarRelacionados(FCarregarRelacionados);
    }
    return FVinculo.get();
}

// Stores the grid on the bond, creating the bond if needed. GravarConsignados skips row 0 of the
// grid and stores rows from 1 on.
void TTrabalhador::DefinirConsignados(const QList<QStringList>& grade) { Vinculo()->Consignados = grade; }

void TTrabalhador::Limpar() {
    // The bond is refilled from each row; what it created on access goes.
    if (FVinculo) FVinculo->Limpar();
}

// Called for each loaded row. The PIS column fills both the worker's 11-digit text and the bond's
// number. Example: the stored number 1234 gives "00000001234".
void TTrabalhador::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    PIS = Digitos(Campo("PIS_EMPREGADO").AsInt64(), 11);
    GrauInstrucao = Campo("GRAU_INSTRUCAO_EMPREGADO").AsString().trimmed();
    Nome = Campo("NO_EMPREGADO").AsString().trimmed();
    CTPS = Campo("NU_CTPS_EMPREGADO").AsString().trimmed();
    SerieCTPS = Campo("NU_SERIE_CTPS_EMPREGADO").AsString().trimmed();
    Sexo = Campo("IC_SEXO_EMPREGADO").AsInteger();
    Nascimento = Campo("DT_NASCIMENTO_EMPREGADO").AsDateTime();
    // An absent CPF reads back as all zeros after padding and is cleared, so ValidarCPF then
    // treats it as not informed.
    CPF = Campo("NU_INSCRICAO_CPF_EMPREGADO").AsString().trimmed().rightJustified(11, '0');
    if (CPF == "00000000000") CPF.clear();
    DDDCelular = Campo("NU_DDD_CELULAR").AsInteger();
    Celular = Campo("NU_TEL_CELULAR").AsInteger();

    TVinculo* v = Vinculo();
    v->TipoInscricao = Campo("TP_INSCRICAO").AsInteger();
    v->Inscricao = Campo("NU_INSCRICAO").AsInt64();
    v->PIS = Campo("PIS_EMPREGADO").AsInt64();
    v->Categoria = Campo("CATEGORIA").AsInteger();
    v->Admissao = Campo("DT_ADMISSAO").AsDateTime();
    v->Movimentacao = Campo("CO_MOVIMENTACAO_VINCULO").AsString().trimmed();
    v->CBO = Campo("CO_CBO_VINCULO").AsString().trimmed();
    v->Saque = Campo("CO_SAQUE_VINCULO").AsString().trimmed();
    v->DataOpcao = Campo("DT_OPCAO_VINCULO").AsDateTime();
    v->TipoInscricaoTomador = Campo("NU_TIPO_INSO_TMDR_VINCULO").AsInteger();
    v->InscricaoTomador = Campo("NU_INSCRICAO_TMDR_VINCULO").AsInt64();
    v->TipoAviso = Campo("IC_AVISO_PREVIO_VINCULO").AsInteger();
    v->DataAviso = Campo("DT_INCO_AVISO_PRVO_VINCULO").AsDateTime();
    v->ReposicaoVagas = Campo("IC_REPOSICAO_VAGAS_VINCULO").AsString().trimmed();
    v->Horas = Campo("QT_HORAS_TRBS_SMNA_VINCULO").AsInteger();
    v->EstadoMovimento = Campo("IC_ESTADO_MOVIMENTO_VINCULO").AsInteger();
    v->DataMovimentacao = Campo("DT_MOVIMENTACAO_VINCULO").AsDateTime();
    const QString banco = Campo("NU_BANCO_CONTA_EMPREGADO").AsString().trimmed();
    // An empty or zero bank code is cleared; any other code is padded to three digits, so "1"
    // becomes "001".
    v->Banco = (banco.isEmpty() || banco.toLongLong() == 0) ? QString() : banco.rightJustified(3, '0');
    v->Agencia = Campo("NU_AGENCIA_CONTA_EMPREGADO").AsString().trimmed();
    v->Conta = Campo("NU_CONTA_BANCARIA_EMPREGADO").AsString().trimmed();
    v->Consignado = Campo("IC_CONSIGNADO_VINCULO").AsString().trimmed();
    // A bond without the flag counts as not consigned, which Incluir and Alterar also assume.
    if (v->Consignado.isEmpty()) v->Consignado = "N";
    // These columns come from the LEFT JOIN and read as empty or 0 when the bond has no
    // replacement row.
    v->VagaPNE = Campo("IC_VAGA_PNE_CONSIG").AsString().trimmed();
    v->CBOReposicao = Campo("CO_CBO_REPOSICAO_CONSIG").AsString().trimmed();
    v->AppNovra = Campo("IC_APP_EN_NOVRA_CONSIG").AsString().trimmed();
    v->DDDRecrutador = Campo("NU_DDD_TEL_RCTDOR_CONSIG").AsInteger();
    v->TelefoneRecrutador = Campo("NU_TEL_RCTDOR_CONSIG").AsInteger();
    v->EmailReposicao = Campo("END_EMAIL_CONSIG").AsString().trimmed();
    // Must run after Categoria is set, because it looks up that category and may clear the CTPS
    // fields just loaded. A failure of its query propagates to the caller of the load.
    AjustarCTPSCategoria();
}

// -------------------------------------------------------------------- checks

bool TTrabalhador::ValidarPIS() {
    // Accepts 11 digits that are not all equal and are not one of the two listed numbers. The
    // first ten digits must lie between 1000000001 and 2999999999, and the last digit must match
    // the weighted check. Anything else is 0109.
    FCodigoMensagem.clear();
    const QString pis = PIS.trimmed();
    bool ok = pis.length() == 11 && U::SoDigitos(pis) && !U::CaracteresIguais(pis) &&
              !QStringLiteral("19999999991,12345678900").split(',').contains(pis);
    if (ok) {
        const qint64 dez = pis.left(10).toLongLong();
        ok = dez >= 1000000001LL && dez <= 2999999999LL;
    }
    if (ok) {
        // The check digit uses these weights over the first ten digits and takes the sum mod 11: 0
        // when the remainder is below 2, otherwise 11 minus it. Example: 1000000001 sums 1*3 + 1*2
        // = 5, so the digit is 6 and 10000000016 passes.
        static const int pesos[] = {3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int soma = 0;
        for (int i = 0; i < 10; ++i) soma += pis.at(i).digitValue() * pesos[i];
        const int r = soma % 11;
        const int digito = r < 2 ? 0 : 11 - r;
        ok = digito == pis.at(10).digitValue();
    }
    if (!ok) FCodigoMensagem = "0109";
    return ok;
}

bool TTrabalhador::ValidarGrauInstrucao() {
    FCodigoMensagem.clear();
    const QString grau = GrauInstrucao.trimmed();
    if (grau.isEmpty()) {
        FCodigoMensagem = "0071";
        return false;
    }
    try {
        // The digit test comes first and short-circuits, so only a plain number is pasted into the
        // query. Non-digits give 0072 without touching the database.
        if (!U::SoDigitos(grau) ||
            !Existe("SELECT NU_GRAU_INSTRUCAO FROM SVADBT09_TIPO_GRAU_INSTRUCAO WHERE NU_GRAU_INSTRUCAO = " + grau))
            FCodigoMensagem = "0072";
    } catch (const std::exception&) {
        // A database failure is reported as 0144 and false; it is not raised.
        FCodigoMensagem = "0144";
    }
    return FCodigoMensagem.isEmpty();
}

bool TTrabalhador::ValidarNome() {
    FCodigoMensagem.clear();
    // The leading-blank test uses the untrimmed name. The letter and blank checks use the trimmed,
    // upper-cased copy, so trailing blanks are allowed.
    bool ok = !Nome.isEmpty() && !Nome.at(0).isSpace();
    const QString n = Nome.trimmed().toUpper();
    ok = ok && !n.isEmpty();
    for (int i = 0; ok && i < n.size(); ++i) {
        const QChar c = n.at(i);
        if (c == ' ') {
            if (i > 0 && n.at(i - 1) == ' ') ok = false;  // two blanks together
        } else if (c >= '0' && c <= '9') {
            ok = false;  // no digit in a name
        } else if (!(c >= 'A' && c <= 'Z')) {
            ok = false;
        }
        // Examples: "JOAOOO" fails here, "ANA  LUZ" fails on the double blank, and "ÉLIA" fails
        // because only A to Z count as letters.
        if (ok && i >= 2 && c == n.at(i - 1) && c == n.at(i - 2)) ok = false;  // three in a row
    }
    // Nome is trimmed only when it passes; a failing name keeps its blanks.
    if (ok) Nome = Nome.trimmed();
    else FCodigoMensagem = "0093";
    return ok;
}

bool TTrabalhador::ValidarCTPS(bool obrigatorio) {
    FCodigoMensagem.clear();
    const QString ctps = CTPS.trimmed();
    // Category 5 reverses the rule: an empty number is accepted only there, and a valid number
    // given for it is 0100.
    const bool categoria5 = Vinculo()->Categoria == 5;
    if (ctps.isEmpty()) {
        if (!categoria5) FCodigoMensagem = "0098";
    } else if (!U::SoDigitos(ctps) || U::CaracteresIguais(ctps)) {
        FCodigoMensagem = "0099";
    } else if (categoria5) {
        FCodigoMensagem = "0100";
    } else if (obrigatorio && ctps.toLongLong() == 0) {
        FCodigoMensagem = "0098";
    }
    return FCodigoMensagem.isEmpty();
}

bool TTrabalhador::ValidarSerieCTPS(bool obrigatorio) {
    FCodigoMensagem.clear();
    const QString serie = SerieCTPS.trimmed();
    // Category 5 only refuses a series that is given (0120); the digit checks are skipped for it.
    if (Vinculo()->Categoria == 5) {
        if (!serie.isEmpty()) FCodigoMensagem = "0120";
    } else if (serie.isEmpty()) {
        FCodigoMensagem = "0118";
    } else if (obrigatorio && U::SoDigitos(serie) && serie.toLongLong() == 0) {
        FCodigoMensagem = "0118";
    } else if (!U::SoDigitos(serie) || U::CaracteresIguais(serie)) {
        FCodigoMensagem = "0119";
    }
    return FCodigoMensagem.isEmpty();
}

bool TTrabalhador::ValidarCelular() {
    FCodigoMensagem.clear();
    // Either both are zero (not informed) or both must be full. An area code needs a number of at
    // least 8 digits, and a number needs an area code of at least 2 digits. Example: DDD 61 with
    // Celular 0 fails, since "0" has one digit; 0 with 0 passes.
    bool ok = DDDCelular >= 0 && Celular >= 0;
    if (ok && DDDCelular > 0 && QString::number(Celular).length() < 8) ok = false;
    if (ok && Celular > 0 && QString::number(DDDCelular).length() < 2) ok = false;
    if (!ok) FCodigoMensagem = "0502";
    return ok;
}

bool TTrabalhador::ValidarSexo() {
    FCodigoMensagem.clear();
    // 0 means not informed (0121); apart from that, only 1 and 2 are accepted (0122).
    if (Sexo == 0) FCodigoMensagem = "0121";
    else if (Sexo != 1 && Sexo != 2) FCodigoMensagem = "0122";
    return FCodigoMensagem.isEmpty();
}

bool TTrabalhador::ValidarNascimento() {
    FCodigoMensagem.clear();
    // Each class from ClasseData maps to one code; only cdValida passes.
    switch (ClasseData(Nascimento)) {
    case cdVazia: FCodigoMensagem = "0329"; break;
    case cdInvalida: FCodigoMensagem = "0055"; break;
    case cdAntes1900: FCodigoMensagem = "0053"; break;
    case cdValida: break;
    }
    return FCodigoMensagem.isEmpty();
}

bool TTrabalhador::ValidarCPF() {
    FCodigoMensagem.clear();
    const QString cpf = CPF.trimmed();
    // The CPF is optional: an empty one passes and no code is set.
    if (cpf.isEmpty()) return true;
    bool ok = cpf.length() == 11 && U::SoDigitos(cpf) && cpf.toLongLong() != 0;
    if (ok) {
        // Two check digits. The first uses weights 10 down to 2 over nine digits; the second uses
        // weights 11 down to 3 plus the first digit times 2. A remainder below 2 gives 0,
        // otherwise 11 minus it. Example: 123456789 sums 210, remainder 1, so d1 = 0; then 255 + 0
        // leaves remainder 2, so d2 = 9, and 12345678909 passes.
        int soma = 0;
        for (int i = 0; i < 9; ++i) soma += cpf.at(i).digitValue() * (10 - i);
        int r = soma % 11;
        const int d1 = r < 2 ? 0 : 11 - r;
        soma = 0;
        for (int i = 0; i < 9; ++i) soma += cpf.at(i).digitValue() * (11 - i);
        soma += d1 * 2;
        r = soma % 11;
        const int d2 = r < 2 ? 0 : 11 - r;
        ok = d1 == cpf.at(9).digitValue() && d2 == cpf.at(10).digitValue();
    }
    if (!ok) FCodigoMensagem = "0038";
    return ok;
}

// ------------------------------------------------------------------- queries

bool TTrabalhador::ConsultarTrabalhador(const QString& clausulas, bool propagar) {
    // Both paths leave 0144 on a database failure; propagar decides whether the caller also gets
    // the exception.
    FCodigoMensagem.clear();
    try {
        return Consultar(clausulas);
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        if (propagar) throw;
        return false;
    }
}

// Answers true with 0208 when the bond already exists, so a code is set on the true path. A
// database failure leaves 0144 and raises. Incluir relies on this to refuse duplicates.
bool TTrabalhador::ExisteVinculo() {
    FCodigoMensagem.clear();
    TVinculo* v = Vinculo();
    try {
        // The bond and its worker by their keys (the replacement row of the full
        // query changes nothing here).
        if (ExistePreparado(Sessao(),
                            "SELECT EMPREGADO.NU_PIS FROM SVADBG04_VINCULO_EMPREGATICIO VINCULO "
                            "INNER JOIN SVADBG03_EMPREGADO EMPREGADO ON EMPREGADO.NU_PIS = VINCULO.NU_PIS "
                            "WHERE VINCULO.NU_TIPO_INSO_EMPRA = ? AND VINCULO.NU_INSCRICAO = ? "
                            "AND EMPREGADO.NU_PIS = ? AND VINCULO.NU_CATEGORIA = ? AND VINCULO.DT_ADMISSAO_VINCULO = ?",
                            {v->TipoInscricao, v->Inscricao, v->PIS, v->Categoria, Data(v->Admissao)})) {
            FCodigoMensagem = "0208";
            return true;
        }
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        throw;
    }
    return false;
}

bool TTrabalhador::CarregarVinculo(int tipoInscricao, qint64 inscricao, TDateTime admissao, int categoria, qint64 pis) {
    // The parameters arrive in a different order from the key (admission, category, PIS) and are
    // rearranged here.
    const TChaveVinculo chave{tipoInscricao, inscricao, pis, categoria, admissao};
    const bool achou = ConsultarTrabalhador("WHERE " + chave.Condicao("VINCULO") + ORDEM_VINCULO, true);
    // True only when a row was found and no code was set. Database failures raise, since propagar
    // is true.
    return achou && FCodigoMensagem.isEmpty();
}

bool TTrabalhador::CarregarPorPIS(qint64 pis) {
    // Loads every bond of the worker, one row each. On failure it answers false with 0144 instead
    // of raising.
    return ConsultarTrabalhador("WHERE EMPREGADO.NU_PIS = " + Num(pis) + ORDEM_VINCULO, false);
}

QString TTrabalhador::NomePorPIS(const QString& pis) {
    // Looks only in the rows already loaded, without querying. The PIS is compared as a number, so
    // "00012345678" matches 12345678. The result is empty when nothing is loaded, a column is
    // missing or no row matches.
    if (!TemDataSet()) return QString();
    const TDataSet& ds = DataSet();
    const int cPis = ds.IndiceColuna("PIS_EMPREGADO");
    const int cNome = ds.IndiceColuna("NO_EMPREGADO");
    if (cPis < 0 || cNome < 0) return QString();
    const qint64 procurado = pis.trimmed().toLongLong();
    for (int i = 0; i < ds.RecordCount(); ++i)
        if (ds.Valor(i, cPis).toLongLong() == procurado) return ds.Valor(i, cNome).toString().trimmed();
    return QString();
}

// No WHERE and no ORDER BY: every bond of every worker, in the order the database returns them.
bool TTrabalhador::ListarTodos() { return ConsultarTrabalhador(QString(), false); }

bool TTrabalhador::PesquisarPorNome(const QString& texto) {
    // The text is matched as a substring and passed quoted; a % or _ inside it still acts as a
    // LIKE wildcard.
    return ConsultarTrabalhador("WHERE EMPREGADO.NO_EMPREGADO LIKE " + U::SqlCitado("%" + texto + "%") +
                                    " ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS, VINCULO.NU_TIPO_INSO_EMPRA, "
                                    "VINCULO.NU_INSCRICAO, VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA",
                                false);
}

bool TTrabalhador::ListarPorEmpresa(int tipoInscricao, qint64 inscricao) {
    FCodigoMensagem.clear();
    // Built as a full statement because it adds the company name to FSelect. The inner join keeps
    // only bonds that have a termination row. The outer join keeps bonds whose company row is
    // missing, with an empty name.
    const QString sql =
        FSelect + ", EMP.NO_RAZAO_SOCIAL " + FFrom +
        " LEFT OUTER JOIN SVADBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
        "AND EMP.NU_INSCRICAO = VINCULO.NU_INSCRICAO "
        "INNER JOIN SVADBG06_INFORMACAO_RESCISAO INFO_RESC ON INFO_RESC.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
        "AND INFO_RESC.NU_INSCRICAO = VINCULO.NU_INSCRICAO AND INFO_RESC.NU_PIS = VINCULO.NU_PIS "
        "AND INFO_RESC.NU_CATEGORIA = VINCULO.NU_CATEGORIA "
        "AND INFO_RESC.DT_ADMISSAO_VINCULO = VINCULO.DT_ADMISSAO_VINCULO "
        "WHERE VINCULO.NU_TIPO_INSO_EMPRA = " + Num(tipoInscricao) + " AND VINCULO.NU_INSCRICAO = " + Num(inscricao) +
        " ORDER BY NO_EMPREGADO";
    try {
        return ConsultarSQL(sql);
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        return false;
    }
}

TDataSetPtr TTrabalhador::ListarConsignados(int tipoInscricao, qint64 inscricao, TDateTime admissao, int categoria,
                                            qint64 pis) {
    // Uses the same reordered parameters as CarregarVinculo. The dataset goes to the caller, and
    // database failures raise.
    const TChaveVinculo chave{tipoInscricao, inscricao, pis, categoria, admissao};
    return DBUtils()->AbrirConsulta(
        "SELECT CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO FROM SVADBG22_EMPREGADO_CNSGTRA WHERE " +
        chave.Condicao());
}

void TTrabalhador::AjustarCTPSCategoria() {
    auto ds = DBUtils()->AbrirConsulta("SELECT IC_CTPS FROM SVADBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = " +
                                       Num(Vinculo()->Categoria));
    ds->First();
    // A category marked 'N' has no work card, so both CTPS fields are cleared. A category with no
    // row leaves them as they are.
    if (!ds->Eof() && ds->Fields(0).AsString().trimmed().toUpper() == "N") {
        CTPS.clear();
        SerieCTPS.clear();
    }
}

// ------------------------------------------------------------------- storage

bool TTrabalhador::Incluir() {
    TVinculo* v = Vinculo();
    try {
        // An existing bond stops the insert with false and the 0208 left by ExisteVinculo.
        if (ExisteVinculo()) return false;
        FCodigoMensagem.clear();
        const qint64 pis = PIS.trimmed().toLongLong();
        // The worker may already exist through another bond. Then only the worker row is updated
        // (Alterar with true), and no second worker row is inserted.
        if (ExistePreparado(Sessao(), "SELECT NU_PIS FROM SVADBG03_EMPREGADO WHERE NU_PIS = ?", {pis})) {
            Alterar(true);
        } else {
            Executar("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, "
                     "IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF, NU_DDD_CELULAR, NU_TEL_CELULAR) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {pis, Inteiro(GrauInstrucao.trimmed().toInt()), Texto(Nome.trimmed()),
                      Inteiro(CTPS.trimmed().toInt()), Inteiro(SerieCTPS.trimmed().toInt()), Inteiro(Sexo),
                      Data(Nascimento), Texto(CPF.trimmed()), Inteiro(DDDCelular), Inteiro(Celular)});
        }
        if (v->Consignado.trimmed().isEmpty()) v->Consignado = "N";
        // The replacement flag and the movement state are written as the literals 'N' and 0,
        // whatever the fields hold; EstadoMovimento is set to match below.
        Executar("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                 "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, NU_TIPO_INSO_TMDR, "
                 "NU_INSCRICAO_TMDR, IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, "
                 "IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, NU_BANCO_CONTA, NU_AGENCIA_CONTA, "
                 "NU_CONTA_BANCARIA, IC_CONSIGNADO) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, 0, ?, ?, ?, ?, ?)",
                 {v->TipoInscricao, v->Inscricao, v->PIS, v->Categoria, Data(v->Admissao),
                  Texto(v->Movimentacao.trimmed()), Texto(v->CBO.trimmed()), Texto(v->Saque.trimmed()),
                  Data(v->DataOpcao), Inteiro(v->TipoInscricaoTomador), Inteiro(v->InscricaoTomador),
                  Inteiro(v->TipoAviso), Data(v->DataAviso), Inteiro(v->Horas), Data(v->DataMovimentacao),
                  Texto(v->Banco.trimmed()), Texto(v->Agencia.trimmed()), Texto(v->Conta.trimmed()),
                  Texto(v->Consignado.trimmed().toUpper())});
        v->EstadoMovimento = 0;
        // Dependent rows follow the bond row they refer to. Consignments are rewritten or removed
        // according to their flag, and the replacement row according to ReposicaoVagas.
        if (v->Consignado.trimmed().toUpper() == "S") GravarConsignados();
        else ExcluirConsignados();
        if (v->ReposicaoVagas.trimmed().toUpper() == "S") GravarReposicaoVaga();
        else ExcluirReposicaoVaga();
        TRescisao* r = v->Rescisao();
        QString origem = r->OrigemSaldo.trimmed().toUpper();
        // An empty balance origin is stored as 'N' (none).
        if (origem.isEmpty()) origem = "N";
        Executar("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                 "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                 "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, "
                 "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {v->TipoInscricao, v->Inscricao, v->PIS, v->Categoria, Data(v->Admissao), Data(r->DataDissidio),
                  Valor2(r->Dissidio), Valor2(r->RemuneracaoAnterior), Valor2(r->RemuneracaoRescisao),
                  Valor2(r->AvisoPrevio), Texto(r->TipoPensao.trimmed().toUpper()), Valor2(r->Pensao), Texto(origem),
                  Valor2(r->SaldoRescisorio)});
    } catch (const std::exception&) {
        // Any failure, including one inside Alterar or ExisteVinculo, ends here with 0144 and
        // raises. This method does not remove rows written before the failure.
        FCodigoMensagem = "0144";
        throw;
    }
    return true;
}

bool TTrabalhador::Alterar(bool somenteTrabalhador) {
    FCodigoMensagem.clear();
    TVinculo* v = Vinculo();
    try {
        QString sql = QStringLiteral("UPDATE SVADBG03_EMPREGADO SET NU_GRAU_INSTRUCAO = ?, NO_EMPREGADO = ?, "
                                     "IC_SEXO = ?, DT_NASCIMENTO = ?, NU_INSCRICAO_CPF = ?, NU_DDD_CELULAR = ?, "
                                     "NU_TEL_CELULAR = ?");
        QVariantList valores{Inteiro(GrauInstrucao.trimmed().toInt()), Texto(Nome.trimmed()), Inteiro(Sexo),
                             Data(Nascimento), Texto(CPF.trimmed()), Inteiro(DDDCelular), Inteiro(Celular)};
        // Category 5 has no work card, so its CTPS columns are left as stored.
        if (v->Categoria != 5) {
            sql += QStringLiteral(", NU_CTPS = ?, NU_SERIE_CTPS = ?");
            valores << Inteiro(CTPS.trimmed().toInt()) << Inteiro(SerieCTPS.trimmed().toInt());
        }
        // The PIS goes last to match the WHERE placeholder, after the optional CTPS pair.
        valores << PIS.trimmed().toLongLong();
        Executar(sql + QStringLiteral(" WHERE NU_PIS = ?"), valores);
        // somenteTrabalhador stops after the worker row; Incluir uses this for a worker that
        // already exists.
        if (somenteTrabalhador) return true;

        if (v->Consignado.trimmed().isEmpty()) v->Consignado = "N";
        const TChaveVinculo chave = v->Chave();
        // The key is the bond's current key and appears only in the WHERE, so this statement
        // cannot change a bond's key. The validation flag is reset to 'N' and mirrored in
        // Validacao below. A non-positive borrower registration is bound as NULL.
        Executar(QStringLiteral("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = ?, CO_CBO = ?, "
                                "CO_SAQUE = ?, DT_OPCAO = ?, NU_TIPO_INSO_TMDR = ?, NU_INSCRICAO_TMDR = ?, "
                                "IC_AVISO_PREVIO = ?, DT_INICIO_AVISO_PRVO = ?, IC_REPOSICAO_VAGAS = 'N', "
                                "QT_HORAS_TRBS_SMNA = ?, IC_ESTADO_MOVIMENTO = ?, DT_MOVIMENTACAO_VINCULO = ?, "
                                "NU_BANCO_CONTA = ?, NU_AGENCIA_CONTA = ?, NU_CONTA_BANCARIA = ?, "
                                "IC_VALIDACAO_VINCULO = 'N', IC_CONSIGNADO = ? WHERE ") +
                     CONDICAO_CHAVE,
                 QVariantList{Texto(v->Movimentacao.trimmed()), Texto(v->CBO.trimmed()), Texto(v->Saque.trimmed()),
                              Data(v->DataOpcao), Inteiro(v->TipoInscricaoTomador),
                              v->InscricaoTomador > 0 ? QVariant(v->InscricaoTomador) : QVariant(),
                              Inteiro(v->TipoAviso), Data(v->DataAviso), Inteiro(v->Horas), v->EstadoMovimento,
                              Data(v->DataMovimentacao), Texto(v->Banco.trimmed()), Texto(v->Agencia.trimmed()),
                              Texto(v->Conta.trimmed()), Texto(v->Consignado.trimmed().toUpper())} +
                     ValoresChave(chave));
        v->Validacao = false;
        if (v->Consignado.trimmed().toUpper() == "S") GravarConsignados();
        else ExcluirConsignados();
        if (v->ReposicaoVagas.trimmed().toUpper() == "S") GravarReposicaoVaga();
        else ExcluirReposicaoVaga();
        TRescisao* r = v->Rescisao();
        QString origem = r->OrigemSaldo.trimmed().toUpper();
        if (origem.isEmpty()) origem = "N";
        // Sets the same informed columns that Incluir writes, minus the key; the computed lines
        // are not touched by this statement.
        Executar(QStringLiteral("UPDATE SVADBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = ?, VR_DISSIDIO = ?, "
                                "VR_REMUNERACAO_ANTERIOR_RSCSO = ?, VR_REMUNERACAO_RESCISAO = ?, VR_AVISO_PREVIO = ?, "
                                "VR_SALDO_RESCISORIO = ?, IC_ORIGEM_SALDO_RESCISORIO = ?, IC_TIPO_PNSO_ALMNA = ?, "
                                "VR_PENSAO_ALMNA = ? WHERE ") +
                     CONDICAO_CHAVE,
                 QVariantList{Data(r->DataDissidio), Valor2(r->Dissidio), Valor2(r->RemuneracaoAnterior),
                              Valor2(r->RemuneracaoRescisao), Valor2(r->AvisoPrevio), Valor2(r->SaldoRescisorio),
                              Texto(origem), Texto(r->TipoPensao.trimmed().toUpper()), Valor2(r->Pensao)} +
                     ValoresChave(chave));
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        throw;
    }
    return true;
}

bool TTrabalhador::Excluir(bool empresaInteira) {
    FCodigoMensagem.clear();
    TVinculo* v = Vinculo();
    // A company-wide deletion matches on type and registration only; otherwise the full bond key
    // is used. The column names are unqualified, so the same condition fits each table.
    QString condicao = "NU_TIPO_INSO_EMPRA = " + Num(v->TipoInscricao) + " AND NU_INSCRICAO = " + Num(v->Inscricao);
    if (!empresaInteira) condicao = v->Chave().Condicao();
    try {
        // Rows that refer to the bond are deleted before the bond table, which is last in the
        // list.
        for (const char* tabela : {"SVADBG10_CONTA_EMPREGADO_VADR", "SVADBG07_COMPLEMENTO_SALDO",
                                   "SVADBG06_INFORMACAO_RESCISAO", "SVADBG05_ALTERACAO_CADASTRAL",
                                   "SVADBG22_EMPREGADO_CNSGTRA", "SVADBG30_REPOSICAO_VAGA",
                                   "SVADBG04_VINCULO_EMPREGATICIO"})
            Executar(QStringLiteral("DELETE FROM ") + tabela + " WHERE " + condicao);
        if (empresaInteira) {
            // After a company-wide delete, every worker left with no bond at all is removed.
            Executar("DELETE FROM SVADBG03_EMPREGADO EMPREGADO WHERE NOT EXISTS (SELECT 1 FROM "
                     "SVADBG04_VINCULO_EMPREGATICIO VINCULO WHERE VINCULO.NU_PIS = EMPREGADO.NU_PIS)");
        } else {
            // A worker keeps its row while another bond still refers to its PIS.
            if (Contar("SELECT COUNT(NU_TIPO_INSO_EMPRA) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = " +
                       Num(v->PIS)) == 0)
                Executar("DELETE FROM SVADBG03_EMPREGADO WHERE NU_PIS = " + Num(v->PIS));
        }
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        throw;
    }
    return true;
}

bool TTrabalhador::ExcluirConsignados() {
    // Exceptions pass to the caller; Incluir and Alterar turn them into 0144.
    Executar(QStringLiteral("DELETE FROM SVADBG22_EMPREGADO_CNSGTRA WHERE ") + CONDICAO_CHAVE,
             ValoresChave(Vinculo()->Chave()));
    return true;
}

bool TTrabalhador::GravarConsignados() {
    // Clears every contract of the bond first, so the grid becomes the whole list. The Existe
    // branch below is then reached only when the grid repeats an institution and contract, and the
    // later row's date wins.
    ExcluirConsignados();
    TVinculo* v = Vinculo();
    const TChaveVinculo chave = v->Chave();
    // Row 0 of the grid is skipped.
    for (int i = 1; i < v->Consignados.size(); ++i) {
        const QStringList& linha = v->Consignados.at(i);
        const QString instituicao = U::SqlTexto(linha.value(0).trimmed());
        const QString contrato = U::SqlTexto(linha.value(1).trimmed());
        // The date text is converted with TextoParaData, then written as a SQL date literal.
        const QString data = U::SqlData(U::TextoParaData(linha.value(2).trimmed()));
        const QString onde = chave.Condicao() + " AND CO_INSTITUICAO_CNSGTRA = " + instituicao +
                             " AND NU_CONTRATO = " + contrato;
        if (Existe("SELECT NU_PIS FROM SVADBG22_EMPREGADO_CNSGTRA WHERE " + onde)) {
            Executar("UPDATE SVADBG22_EMPREGADO_CNSGTRA SET CO_INSTITUICAO_CNSGTRA = " + instituicao +
                     ", NU_CONTRATO = " + contrato + ", DT_NU_CONTRATO = " + data + " WHERE " + onde);
        } else {
            Executar("INSERT INTO SVADBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                     "DT_ADMISSAO_VINCULO, NU_CATEGORIA, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, DT_NU_CONTRATO) VALUES (" +
                     Num(chave.tipoInscricao) + ", " + Num(chave.inscricao) + ", " + Num(chave.pis) + ", " +
                     U::SqlData(chave.admissao) + ", " + Num(chave.categoria) + ", " + instituicao + ", " + contrato +
                     ", " + data + ")");
        }
    }
    return true;
}

bool TTrabalhador::ExcluirReposicaoVaga() {
    Executar(QStringLiteral("DELETE FROM SVADBG30_REPOSICAO_VAGA WHERE ") + CONDICAO_CHAVE,
             ValoresChave(Vinculo()->Chave()));
    return true;
}

bool TTrabalhador::GravarReposicaoVaga() {
    TVinculo* v = Vinculo();
    const TChaveVinculo chave = v->Chave();
    const QString pne = U::SqlTexto(v->VagaPNE.trimmed());
    const QString app = U::SqlTexto(v->AppNovra.trimmed());
    const QString ddd = U::SqlInteiro(v->DDDRecrutador);
    const QString tel = U::SqlInteiro(v->TelefoneRecrutador);
    const QString cbo = U::SqlTexto(v->CBOReposicao.trimmed());
    const QString email = U::SqlTexto(v->EmailReposicao.trimmed());
    // Only replacement number 1 is kept per bond: it is updated when present and inserted
    // otherwise.
    if (Existe("SELECT NU_PIS FROM SVADBG30_REPOSICAO_VAGA WHERE " + chave.Condicao() + " AND NU_REPOSICAO_VAGA = 1")) {
        Executar("UPDATE SVADBG30_REPOSICAO_VAGA SET IC_VAGA_PNE = " + pne + ", IC_APP_EN_NOVRA = " + app +
                 ", NU_DDD_TEL_RCTDOR = " + ddd + ", NU_TEL_RCTDOR = " + tel + ", CO_CBO_REPOSICAO = " + cbo +
                 ", END_EMAIL = " + email + " WHERE " + chave.Condicao() + " AND NU_REPOSICAO_VAGA = 1");
    } else {
        Executar("INSERT INTO SVADBG30_REPOSICAO_VAGA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, DT_ADMISSAO_VINCULO, "
                 "NU_CATEGORIA, NU_REPOSICAO_VAGA, IC_VAGA_PNE, IC_APP_EN_NOVRA, NU_DDD_TEL_RCTDOR, NU_TEL_RCTDOR, "
                 "CO_CBO_REPOSICAO, END_EMAIL) VALUES (" +
                 Num(chave.tipoInscricao) + ", " + Num(chave.inscricao) + ", " + Num(chave.pis) + ", " +
                 U::SqlData(chave.admissao) + ", " + Num(chave.categoria) + ", 1, " + pne + ", " + app + ", " + ddd +
                 ", " + tel + ", " + cbo + ", " + email + ")");
    }
    return true;
}

bool TTrabalhador::AtualizarSaldoRescisorio(int tipoInscricao, int categoria, TDateTime admissao, qint64 pis,
                                            qint64 inscricao) {
    FCodigoMensagem.clear();
    // The parameters come in a different order from the key. Every part of the key must be
    // positive; otherwise the answer is false, with no code and no query.
    if (!(tipoInscricao > 0 && inscricao > 0 && pis > 0 && categoria > 0 && admissao > 0)) return false;
    const TChaveVinculo chave{tipoInscricao, inscricao, pis, categoria, admissao};
    try {
        // The bond's loaded fund accounts: any balance above 0 makes the origin 'C'.
        auto ds = DBUtils()->AbrirConsulta("SELECT " + Dinheiro::SqlSoma("VR_SALDO_RESCISORIO") +
                                           " AS SOMA FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE " +
                                           chave.Condicao());
        ds->First();
        // The origin decision sums every account of the bond, while the stored balance below sums
        // only accounts with NU_SITUACAO_PIS = 1. Example: 150.00 in situation 1 and 50.00 in
        // situation 2 give origin 'C' and a balance of 150.00.
        const bool carregado = !ds->Eof() && ds->Fields(0).AsFloat() > 0;
        QString sql = "UPDATE SVADBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = ";
        // With no loaded balance, the JAM of the balance is also set to 0.
        sql += carregado ? "'C'" : "'N', VR_JAM_SALDO_RESCISORIO = 0";
        sql += ", VR_SALDO_RESCISORIO = (SELECT " + Dinheiro::SqlSoma("VR_SALDO_RESCISORIO") +
               " FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE " +
               chave.Condicao() + " AND NU_SITUACAO_PIS = 1) WHERE " + chave.Condicao();
        Executar(sql);
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        return false;
    }
    return true;
}

bool TTrabalhador::AtualizarSaldosRescisorios(int tipoInscricao, qint64 inscricao) {
    FCodigoMensagem.clear();
    const QString soma =
        "(SELECT " + Dinheiro::SqlSoma("CONTA.VR_SALDO_RESCISORIO") + " FROM SVADBG10_CONTA_EMPREGADO_VADR CONTA WHERE "
        "CONTA.NU_TIPO_INSO_EMPRA = INFO.NU_TIPO_INSO_EMPRA AND CONTA.NU_INSCRICAO = INFO.NU_INSCRICAO AND "
        "CONTA.NU_PIS = INFO.NU_PIS AND CONTA.NU_CATEGORIA = INFO.NU_CATEGORIA AND "
        "CONTA.DT_ADMISSAO_VINCULO = INFO.DT_ADMISSAO_VINCULO)";
    try {
        // Company-wide counterpart: every termination row of the company gets the sum of all
        // accounts of its bond, with no situation filter. The origin is 'C' when that sum is above
        // 0, else 'N'; the JAM column is left as stored.
        Executar("UPDATE SVADBG06_INFORMACAO_RESCISAO INFO SET VR_SALDO_RESCISORIO = " + soma +
                 ", IC_ORIGEM_SALDO_RESCISORIO = CASE WHEN " + soma + " > 0 THEN 'C' ELSE 'N' END "
                 "WHERE INFO.NU_TIPO_INSO_EMPRA = " + Num(tipoInscricao) + " AND INFO.NU_INSCRICAO = " + Num(inscricao));
    } catch (const std::exception&) {
        // Failures answer false with 0144; they are not raised.
        FCodigoMensagem = "0144";
        return false;
    }
    return true;
}
