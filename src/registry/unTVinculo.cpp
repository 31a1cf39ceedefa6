/*
 * Keeps one employment bond of the registry: it opens rows of SVADBG04_VINCULO_EMPREGATICIO,
 * outer-joined to the movement description and the job-vacancy replacement row, and copies the
 * current row into fields. Each check clears FCodigoMensagem, returns false on its first failure
 * and leaves a message code there. Empresa, Trabalhador and Rescisao create their objects on first
 * use and, when FCarregarRelacionados is set, load them by this bond's key, so the key fields must
 * be filled first; Limpar drops them. ValidarVinculoAtual runs worker, bond and termination checks
 * in a fixed order and returns the first code. ValidarVinculos walks the open rows, records
 * inconsistencies and stores each row's result.
 */
#include "registry/unTVinculo.h"

#include "registry/unTChavesEmMemoria.h"
#include "registry/unTEmpresa.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

namespace {

// True only for the exact codes "I5" and "I6", so callers pass a trimmed movement.
bool EhI5ouI6(const QString& movimento) { return movimento == "I5" || movimento == "I6"; }

// Categories 1 and 3 to 7: for these an empty admission fails in ValidarAdmissao and an empty
// option date fails in ValidarDataOpcao. Category 2 and anything above 7 are left out.
bool CategoriaComOpcao(int categoria) { return categoria == 1 || (categoria >= 3 && categoria <= 7); }

// The e-mail rule: empty passes; otherwise exactly one "@", at least one ".",
// and every other character "-", "_", a digit or a letter A-Z.
bool EmailValido(const QString& email) {
    if (email.isEmpty()) return true;
    if (email.count('@') != 1 || !email.contains('.')) return false;
    // Upper-casing lets lower-case letters pass the A-Z test; a letter outside A-Z after
    // upper-casing, such as an accented one, fails.
    for (QChar c : email.toUpper()) {
        if (c == '@' || c == '.' || c == '-' || c == '_') continue;
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) continue;
        return false;
    }
    return true;
}

// Left-pads the decimal text with zeros, e.g. Digitos(123, 5) gives "00123"; a longer number is
// left whole.
QString Digitos(qint64 valor, int largura) { return QString::number(valor).rightJustified(largura, '0'); }

}  // namespace

// The SQL text is set here so the object can open queries right after construction.
TVinculo::TVinculo() { DefinirSQL(); }

TVinculo::~TVinculo() = default;

void TVinculo::DefinirSQL() {
    // Every column CarregarAtributos reads is listed here. The EMP_REPO columns come back null
    // when the bond has no replacement row.
    FSelect =
        "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
        "VINC.DT_ADMISSAO_VINCULO, VINC.IC_ESTADO_MOVIMENTO, VINC.NU_TIPO_INSO_TMDR, VINC.NU_INSCRICAO_TMDR, "
        "VINC.QT_HORAS_TRBS_SMNA, VINC.IC_AVISO_PREVIO, VINC.IC_REPOSICAO_VAGAS, VINC.CO_CBO, "
        "VINC.CO_MOVIMENTACAO, VINC.CO_SAQUE, VINC.DT_OPCAO, VINC.DT_MOVIMENTACAO_VINCULO, "
        "VINC.DT_INICIO_AVISO_PRVO, TIPMOV.DE_MOVIMENTACAO, VINC.IC_VALIDACAO_VINCULO, VINC.NU_BANCO_CONTA, "
        "VINC.NU_AGENCIA_CONTA, VINC.NU_CONTA_BANCARIA, VINC.IC_CONSIGNADO, EMP_REPO.IC_VAGA_PNE, "
        "EMP_REPO.CO_CBO_REPOSICAO, EMP_REPO.NU_DDD_TEL_RCTDOR, EMP_REPO.NU_TEL_RCTDOR, "
        "EMP_REPO.IC_APP_EN_NOVRA, EMP_REPO.END_EMAIL";
    // Outer joins: a bond without a movement code stays in every list, and the
    // replacement row is matched on the whole bond key.
    FFrom =
        "FROM SVADBG04_VINCULO_EMPREGATICIO VINC "
        "LEFT JOIN SVADBT07_TIPO_MOVIMENTACAO TIPMOV ON TIPMOV.CO_MOVIMENTACAO = VINC.CO_MOVIMENTACAO "
        "LEFT JOIN SVADBG30_REPOSICAO_VAGA EMP_REPO ON EMP_REPO.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND EMP_REPO.NU_INSCRICAO = VINC.NU_INSCRICAO AND EMP_REPO.NU_PIS = VINC.NU_PIS "
        "AND EMP_REPO.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO AND EMP_REPO.NU_CATEGORIA = VINC.NU_CATEGORIA";
}

// Only the related objects are dropped; the next Empresa, Trabalhador or Rescisao call creates
// them again and, if enabled, reloads them for the current key.
void TVinculo::Limpar() {
    FEmpresa.reset();
    FTrabalhador.reset();
    FRescisao.reset();
}

// Copies just the five key parts; every other field keeps its value, and related objects already
// created are not reloaded until Limpar.
void TVinculo::DefinirChave(const TChaveVinculo& chave) {
    TipoInscricao = chave.tipoInscricao;
    Inscricao = chave.inscricao;
    PIS = chave.pis;
    Categoria = chave.categoria;
    Admissao = chave.admissao;
}

void TVinculo::CarregarAtributos() {
    // The base class reads its part of the row first.
    TNegocio::CarregarAtributos();
    TipoInscricao = Campo("NU_TIPO_INSO_EMPRA").AsInteger();
    Inscricao = Campo("NU_INSCRICAO").AsInt64();
    PIS = Campo("NU_PIS").AsInt64();
    Categoria = Campo("NU_CATEGORIA").AsInteger();
    Admissao = Campo("DT_ADMISSAO_VINCULO").AsDateTime();
    EstadoMovimento = Campo("IC_ESTADO_MOVIMENTO").AsInteger();
    TipoInscricaoTomador = Campo("NU_TIPO_INSO_TMDR").AsInteger();
    InscricaoTomador = Campo("NU_INSCRICAO_TMDR").AsInt64();
    Horas = Campo("QT_HORAS_TRBS_SMNA").AsInteger();
    TipoAviso = Campo("IC_AVISO_PREVIO").AsInteger();
    // No column feeds this, so each loaded row starts with "N" and passes ValidarReposicaoVagas
    // unless the caller changes it.
    ReposicaoVagas = "N";
    CBO = Campo("CO_CBO").AsString().trimmed();
    Movimentacao = Campo("CO_MOVIMENTACAO").AsString().trimmed();
    Saque = Campo("CO_SAQUE").AsString().trimmed();
    DataOpcao = Campo("DT_OPCAO").AsDateTime();
    DataMovimentacao = Campo("DT_MOVIMENTACAO_VINCULO").AsDateTime();
    DataAviso = Campo("DT_INICIO_AVISO_PRVO").AsDateTime();
    DescricaoMovimentacao = Campo("DE_MOVIMENTACAO").AsString();
    // Only "S" gives true, in any case and with any surrounding spaces.
    Validacao = Campo("IC_VALIDACAO_VINCULO").AsString().trimmed().toUpper() == "S";
    const QString banco = Campo("NU_BANCO_CONTA").AsString().trimmed();
    // An empty or zero bank becomes empty, and anything else is padded to three digits: "1" gives
    // "001", "0" gives "". ValidarBanco then sees an empty bank or one of at least three
    // characters.
    Banco = (banco.isEmpty() || banco.toLongLong() == 0) ? QString() : banco.rightJustified(3, '0');
    Agencia = Campo("NU_AGENCIA_CONTA").AsString().trimmed();
    Conta = Campo("NU_CONTA_BANCARIA").AsString().trimmed();
    Consignado = Campo("IC_CONSIGNADO").AsString().trimmed();
    // A null or blank indicator is read as "N".
    if (Consignado.isEmpty()) Consignado = "N";
    VagaPNE = Campo("IC_VAGA_PNE").AsString().trimmed();
    CBOReposicao = Campo("CO_CBO_REPOSICAO").AsString().trimmed();
    DDDRecrutador = Campo("NU_DDD_TEL_RCTDOR").AsInteger();
    TelefoneRecrutador = Campo("NU_TEL_RCTDOR").AsInteger();
    AppNovra = Campo("IC_APP_EN_NOVRA").AsString().trimmed();
    EmailReposicao = Campo("END_EMAIL").AsString().trimmed();
}

// ----------------------------------------------------------- related objects

TEmpresa* TVinculo::Empresa() {
    // Created once. It is loaded only when related loading is on and both key parts are positive;
    // otherwise an empty company is kept until Limpar.
    if (!FEmpresa) {
        FEmpresa = std::make_unique<TEmpresa>();
        if (FCarregarRelacionados && TipoInscricao > 0 && Inscricao > 0)
            FEmpresa->CarregarPorChave(TipoInscricao, Inscricao);
    }
    return FEmpresa.get();
}

TTrabalhador* TVinculo::Trabalhador() {
    // When a worker owns this bond, that worker is returned and nothing is created or loaded here.
    if (FTrabalhadorDono) return FTrabalhadorDono;
    if (!FTrabalhador) {
        FTrabalhador = std::make_unique<TTrabalhador>();
        if (FCarregarRelacionados && PIS > 0) {
            // CarregarVinculo raises after leaving 0144 on a database failure. The exception stops
            // here, so callers get an empty worker whose CodigoMensagem holds the code;
            // ValidarVinculoAtual tests for exactly that.
            try {
                FTrabalhador->CarregarVinculo(TipoInscricao, Inscricao, Admissao, Categoria, PIS);
            } catch (const std::exception&) {
                // The worker stays empty; its code (0144) tells the caller.
            }
        }
    }
    return FTrabalhador.get();
}

TRescisao* TVinculo::Rescisao() {
    if (!FRescisao) {
        FRescisao = std::make_unique<TRescisao>();
        // The termination gets its owning bond and this key before any load, so it is keyed even
        // when related loading is off.
        FRescisao->DefinirVinculoDono(this);
        FRescisao->Chave = Chave();
        if (FCarregarRelacionados && PIS > 0) FRescisao->CarregarPorChave(Chave());
    }
    return FRescisao.get();
}

// Sets the code and returns false in one expression, so checks can write "return Falhar(code)".
bool TVinculo::Falhar(const QString& codigo) {
    FCodigoMensagem = codigo;
    return false;
}

// -------------------------------------------------------------------- checks

bool TVinculo::ValidarCategoria(bool somenteBasica) {
    // Cleared first so a code from an earlier check is never reported as this one's.
    FCodigoMensagem.clear();
    // -1 and 0 get their own codes before the table lookup is tried.
    if (Categoria == -1) return Falhar("14");
    if (Categoria == 0) return Falhar("15");
    try {
        if (!Existe("SELECT NU_CATEGORIA FROM SVADBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = " +
                    QString::number(Categoria)))
            return Falhar("0336");
        // With somenteBasica only the lookup in the category table is done; the rules below also
        // need the movement and the company's FPAS.
        if (somenteBasica) return true;
        const QString movimento = Movimentacao.trimmed();
        if (TipoInscricao == 1 && Categoria == 6) return Falhar("0412");
        if (Categoria != 6 && movimento == "I4") return Falhar("0406");
        // Any std::exception thrown inside this try block, including during the company's first
        // load, ends as 0144.
        const QString fpas = Empresa()->FPAS().trimmed();
        // With FPAS "868" only category 6 is allowed and movement I1 is refused; with any other
        // FPAS, category 6 is refused. Example: category 6, FPAS "868", movement "I2" passes.
        if (fpas == "868") {
            if (Categoria != 6) return Falhar("0431");
            if (movimento == "I1") return Falhar("0433");
        } else if (Categoria == 6) {
            return Falhar("0424");
        }
    } catch (const std::exception&) {
        return Falhar("0144");
    }
    return true;
}

bool TVinculo::ValidarCBO() {
    FCodigoMensagem.clear();
    const QString cbo = CBO.trimmed();
    // CBO "005121" and category 6 must go together both ways. These tests come before the empty
    // test, so an empty CBO on category 6 reports 0016, not 0017.
    if (Categoria == 6 && cbo != "005121") return Falhar("0016");
    if (Categoria != 6 && cbo == "005121") return Falhar("0390");
    if (cbo.isEmpty() || cbo == "000000") return Falhar("0017");
    try {
        if (!Existe("SELECT CO_CBO FROM SVADBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = " + TUtilitarios::SqlTexto(cbo)))
            return Falhar("0337");
    } catch (const std::exception&) {
        return Falhar("0144");
    }
    return true;
}

bool TVinculo::ValidarAdmissao(bool comTrabalhador, const QList<TAdmissaoArquivo>* registrosArquivo) {
    FCodigoMensagem.clear();
    // Order: before 1900 fails first. Empty fails only for categories with option. Invalid fails.
    // Any other class that is not valid passes without the later checks.
    const TClasseData c = ClasseData(Admissao);
    if (c == cdAntes1900) return Falhar("0043");
    if (CategoriaComOpcao(Categoria) && c == cdVazia) return Falhar("0039");
    if (c == cdInvalida) return Falhar("0046");
    if (c != cdValida) return true;
    // Compared as day numbers from DiaDe, so the time of day plays no part.
    if (Categoria == 4 && DiaDe(Admissao) < DiaDe(Dia(1998, 1, 22))) return Falhar("0041");
    if (Categoria == 7 && DiaDe(Admissao) < DiaDe(Dia(2000, 12, 20))) return Falhar("0040");
    // Without the worker the check ends after the category date limits. The rest needs the birth
    // date and may load the worker.
    if (!comTrabalhador) return true;
    const TDateTime nascimento = Trabalhador()->Nascimento;
    // An unknown or bad birth date skips every remaining test.
    if (ClasseData(nascimento) != cdValida) return true;
    if (DiaDe(nascimento) >= DiaDe(Admissao)) return Falhar("0044");
    // A file record of the same PIS admitted before birth fails even when it belongs to another
    // bond.
    if (registrosArquivo) {
        for (const TAdmissaoArquivo& r : *registrosArquivo)
            if (r.pis == PIS && ClasseData(r.admissao) == cdValida && DiaDe(r.admissao) < DiaDe(nascimento))
                return Falhar("0443");
    }
    // When in-memory keys are active they give the final answer and the database is not queried.
    if (const TChavesRegistroEmMemoria* m = TChavesRegistroEmMemoria::Ativas())
        return m->AdmissaoAntes(PIS, DiaDe(nascimento)) ? Falhar("0443") : true;
    try {
        // Counts any stored bond of this PIS, in any company, admitted before the birth date.
        if (Contar("SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = " + QString::number(PIS) +
                   " AND DT_ADMISSAO_VINCULO < " + TUtilitarios::SqlData(nascimento)) > 0)
            return Falhar("0443");
    } catch (const std::exception&) {
        return Falhar("0144");
    }
    return true;
}

bool TVinculo::ValidarDataOpcao() {
    FCodigoMensagem.clear();
    const TClasseData c = ClasseData(DataOpcao);
    // Order: invalid, before 1900, then empty. An empty option date passes for categories outside
    // CategoriaComOpcao.
    if (c == cdInvalida) return Falhar("0060");
    if (c == cdAntes1900) return Falhar("0382");
    if (c == cdVazia) return CategoriaComOpcao(Categoria) ? Falhar("0057") : true;
    const qint64 opcao = DiaDe(DataOpcao);
    const bool admissaoValida = ClasseData(Admissao) == cdValida;
    const qint64 admissao = DiaDe(Admissao);
    const qint64 constituicao = DiaDe(Dia(1988, 10, 5));
    // The admission is compared only when it is a valid date; otherwise only the fixed
    // per-category limits below apply.
    if (admissaoValida && opcao < admissao) return Falhar("0059");
    if ((Categoria == 1 || Categoria == 3) && opcao < DiaDe(Dia(1967, 1, 1))) return Falhar("0061");
    if (Categoria == 5 && opcao < DiaDe(Dia(1981, 6, 2))) return Falhar("0394");
    // Example: category 1, admission 1985-03-01, option 1990-01-01 fails with 0058. An option
    // exactly on the constituicao day passes, because the test is strict.
    if (admissaoValida && admissao < constituicao && opcao > constituicao && (Categoria == 1 || Categoria == 3))
        return Falhar("0058");
    if (Categoria == 4 && opcao < DiaDe(Dia(1998, 1, 22))) return Falhar("0180");
    if (Categoria == 6 && opcao < DiaDe(Dia(2000, 3, 1))) return Falhar("0182");
    if (Categoria == 7 && opcao < DiaDe(Dia(2000, 12, 20))) return Falhar("0181");
    // From the constituicao day on, categories 1, 3, 4 and 7 need the option to equal the
    // admission. Example: admission 2001-05-10 with option 2001-05-11 fails with 0056. Categories
    // 5 and 6 are not held to this.
    if (admissaoValida && admissao >= constituicao && opcao != admissao &&
        (Categoria == 1 || Categoria == 3 || Categoria == 4 || Categoria == 7))
        return Falhar("0056");
    return true;
}

bool TVinculo::ValidarDataMovimentacao() {
    FCodigoMensagem.clear();
    const TClasseData c = ClasseData(DataMovimentacao);
    if (c == cdInvalida) return Falhar("0051");
    if (c == cdAntes1900) return Falhar("0383");
    // Unlike the option date, an empty movement date always fails.
    if (c == cdVazia) return Falhar("0050");
    const qint64 mov = DiaDe(DataMovimentacao);
    // The option date and the admission are each compared only when valid; both comparisons come
    // before the fixed 1998-02-16 limit.
    if (ClasseData(DataOpcao) == cdValida && mov < DiaDe(DataOpcao)) return Falhar("0426");
    if (ClasseData(Admissao) == cdValida && mov < DiaDe(Admissao)) return Falhar("0175");
    if (mov < DiaDe(Dia(1998, 2, 16))) return Falhar("0393");
    // The in-memory keys give the largest competence for this bond. A competence later than the
    // movement's AnoMes fails, as in the query below.
    if (const TChavesRegistroEmMemoria* m = TChavesRegistroEmMemoria::Ativas())
        return m->MaiorCompetencia(Chave()) > AnoMes(DataMovimentacao) ? Falhar("0441") : true;
    try {
        // The stored competence is built as year*100+month, e.g. 2019 and 3 give 201903, and
        // compared with AnoMes of the movement date.
        if (Contar("SELECT COUNT(*) FROM SVADBG07_COMPLEMENTO_SALDO WHERE " + Chave().Condicao() +
                   " AND AA_COMPETENCIA * 100 + MM_COMPETENCIA > " + QString::number(AnoMes(DataMovimentacao))) > 0)
            return Falhar("0441");
    } catch (const std::exception&) {
        return Falhar("0144");
    }
    return true;
}

bool TVinculo::ValidarMovimentacao() {
    FCodigoMensagem.clear();
    const QString movimento = Movimentacao.trimmed();
    if (movimento.isEmpty()) return Falhar("0027");
    // Rescisao() may create and load the termination here. I3 with a positive SaldoRescisorio is
    // refused before the table lookup.
    if (movimento == "I3" && Rescisao()->SaldoRescisorio > 0) return Falhar("0483");
    try {
        if (!Existe("SELECT CO_MOVIMENTACAO FROM SVADBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = " +
                    TUtilitarios::SqlTexto(movimento)))
            return Falhar("0338");
    } catch (const std::exception&) {
        return Falhar("0144");
    }
    return true;
}

bool TVinculo::ValidarReformaTrabalhista() {
    FCodigoMensagem.clear();
    // Cleared so Detalhe only carries text for a failure of this call.
    Detalhe.clear();
    const QString movimento = Movimentacao.trimmed();
    // Two-digit text used only in Detalhe, e.g. 4 gives "04".
    const QString categoria = QString::number(Categoria).rightJustified(2, '0');
    // I5 or I6 with a valid movement date before 2017-11-11 fails. Detalhe is the date text, "  -
    // " and the movement.
    if (ClasseData(DataMovimentacao) == cdValida && DiaDe(DataMovimentacao) < DiaDe(Dia(2017, 11, 11)) &&
        EhI5ouI6(movimento)) {
        Detalhe = TUtilitarios::DataParaTexto(DataMovimentacao) + "  -  " + movimento;
        return Falhar("0509");
    }
    if (Categoria != 4 && movimento == "I6") {
        Detalhe = movimento + "  -  " + categoria;
        return Falhar("0510");
    }
    // For categories with option, I5 and I6 require saque "07". Example: category 1, I5, saque
    // "01" gives 0511 with Detalhe "I5  -  01".
    if (CategoriaComOpcao(Categoria) && Saque.trimmed() != "07" && EhI5ouI6(movimento)) {
        Detalhe = movimento + "  -  " + categoria;
        return Falhar("0511");
    }
    return true;
}

bool TVinculo::ValidarTipoAviso() {
    FCodigoMensagem.clear();
    // The category 5 rule runs before the range test, so category 5 with type 0 reports 0512
    // rather than 0080.
    if (Categoria == 5 && TipoAviso != 3) return Falhar("0512");
    if (Movimentacao.trimmed() == "I3" && TipoAviso == 2) return Falhar("0423");
    if (TipoAviso < 1 || TipoAviso > 3) return Falhar("0080");
    return true;
}

bool TVinculo::ValidarDataAviso() {
    FCodigoMensagem.clear();
    const TClasseData c = ClasseData(DataAviso);
    if (c == cdInvalida) return Falhar("0331");
    // Any non-empty date with type 2 fails 0145, before the pre-1900 test is reached.
    if (c != cdVazia && TipoAviso == 2) return Falhar("0145");
    if (c == cdAntes1900) return Falhar("0384");
    // A valid notice date must lie between the admission and the movement date, both ends
    // inclusive; each end is tested only when that date is valid.
    if (c == cdValida) {
        if (ClasseData(Admissao) == cdValida && DiaDe(DataAviso) < DiaDe(Admissao)) return Falhar("0399");
        if (ClasseData(DataMovimentacao) == cdValida && DiaDe(DataAviso) > DiaDe(DataMovimentacao))
            return Falhar("0399");
    }
    return true;
}

bool TVinculo::ValidarHoras() {
    FCodigoMensagem.clear();
    // Only zero is refused; any other value, negative included, passes.
    return Horas == 0 ? Falhar("0111") : true;
}

bool TVinculo::ValidarReposicaoVagas() {
    FCodigoMensagem.clear();
    // Trimmed and upper-cased, so " s" counts as "S".
    const QString r = ReposicaoVagas.trimmed().toUpper();
    if (r.isEmpty()) return Falhar("0114");
    if (r != "S" && r != "N") return Falhar("0115");
    return true;
}

bool TVinculo::ValidarSaque() {
    FCodigoMensagem.clear();
    const QString saque = Saque.trimmed();
    if (saque.isEmpty()) return Falhar("0029");
    try {
        // The first failure does not return: the combination query still runs, and a 0480 replaces
        // a 0030. The result is false when either query left a code.
        if (!Existe("SELECT CO_SAQUE FROM SVADBT06_MOTIVO_SAQUE WHERE CO_SAQUE = " + TUtilitarios::SqlTexto(saque)))
            FCodigoMensagem = "0030";
        // The saque, movement and category must exist together as one row of SVADBT23.
        if (Contar("SELECT COUNT(*) AS COUNT_SAQUE FROM SVADBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_SAQUE = " +
                   TUtilitarios::SqlTexto(saque) + " AND CO_MOVIMENTACAO = " +
                   TUtilitarios::SqlTexto(Movimentacao.trimmed()) + " AND NU_CATEGORIA = " +
                   QString::number(Categoria)) == 0)
            FCodigoMensagem = "0480";
    } catch (const std::exception&) {
        return Falhar("0144");
    }
    return FCodigoMensagem.isEmpty();
}

bool TVinculo::ValidarTomador() {
    FCodigoMensagem.clear();
    // The type must be 0, 1 or 2, and type 0 may not carry a positive inscription. Type 0 with
    // inscription 0 passes as no tomador.
    if (TipoInscricaoTomador > 2 || TipoInscricaoTomador < 0) return Falhar("0148");
    if (TipoInscricaoTomador == 0 && InscricaoTomador > 0) return Falhar("0148");
    return true;
}

bool TVinculo::ValidarInscricaoTomador() {
    FCodigoMensagem.clear();
    // Only types 1 and 2 have their inscription checked; type 0 always passes.
    if (TipoInscricaoTomador == 1 && !TUtilitarios::ValidarCNPJ(InscricaoTomador)) return Falhar("0069");
    if (TipoInscricaoTomador == 2 && !TUtilitarios::ValidarCEI(InscricaoTomador)) return Falhar("0054");
    return true;
}

bool TVinculo::ValidarBanco() {
    FCodigoMensagem.clear();
    const QString banco = Banco.trimmed();
    // Bank, agency and account are checked crosswise: filling any one requires the others. A bank
    // typed as "1" fails because it must be exactly three digits; loaded values are already padded
    // by CarregarAtributos.
    if (!banco.isEmpty()) {
        if (banco.length() != 3 || !TUtilitarios::SoDigitos(banco) || banco.toInt() == 0) return Falhar("0032");
    } else if (!Agencia.trimmed().isEmpty() || !Conta.trimmed().isEmpty()) {
        return Falhar("0031");
    }
    return true;
}

bool TVinculo::ValidarAgencia() {
    FCodigoMensagem.clear();
    const QString agencia = Agencia.trimmed();
    if (!agencia.isEmpty()) {
        if (!TUtilitarios::SoDigitos(agencia) || agencia.toLongLong() == 0) return Falhar("0023");
    } else if (!Banco.trimmed().isEmpty() || !Conta.trimmed().isEmpty()) {
        return Falhar("0022");
    }
    return true;
}

bool TVinculo::ValidarConta() {
    FCodigoMensagem.clear();
    const QString conta = Conta.trimmed();
    if (!conta.isEmpty()) {
        // Dots are stripped before the numeric test, so an all-zero account fails 0150. A missing
        // bank or agency then reports the same codes that ValidarBanco and ValidarAgencia use for
        // bad values.
        if (TUtilitarios::SemPontos(conta).toLongLong() == 0) return Falhar("0150");
        if (Banco.trimmed().isEmpty()) return Falhar("0032");
        if (Agencia.trimmed().isEmpty()) return Falhar("0023");
    } else if (!Banco.trimmed().isEmpty() || !Agencia.trimmed().isEmpty()) {
        return Falhar("0150");
    }
    return true;
}

bool TVinculo::ValidarContratos() {
    FCodigoMensagem.clear();
    // Row 0 of Consignados is the header, so every loan loop starts at 1. In each row column 0 is
    // the institution, 1 the contract and 2 the date.
    for (int i = 1; i < Consignados.size(); ++i) {
        const QString contrato = Consignados.at(i).value(1).trimmed();
        if (contrato.isEmpty()) return Falhar("494");
        if (TUtilitarios::CaracteresIguais(contrato)) return Falhar("490");
    }
    return true;
}

bool TVinculo::ValidarInstituicoes() {
    FCodigoMensagem.clear();
    // An empty list, or one with only the header, fails, so at least one loan row is required.
    if (Consignados.size() <= 1) return Falhar("514");
    for (int i = 1; i < Consignados.size(); ++i)
        if (Consignados.at(i).value(0).trimmed().isEmpty()) return Falhar("514");
    return true;
}

bool TVinculo::ValidarInstituicoesCadastradas() {
    FCodigoMensagem.clear();
    try {
        for (int i = 1; i < Consignados.size(); ++i) {
            const QString instituicao = Consignados.at(i).value(0).trimmed();
            if (instituicao.isEmpty()) return Falhar("495");
            // Each institution is looked up on its own; the first one not found stops the loop.
            if (Contar("SELECT Count(*) AS COUNT_INSTUICAO FROM SVADBT24_INSTITUICAO_CNSGTRA WHERE "
                       "CO_INSTITUICAO_CNSGTRA = " + TUtilitarios::SqlTexto(instituicao)) == 0)
                return Falhar("491");
        }
    } catch (const std::exception&) {
        return Falhar("0144");
    }
    return true;
}

bool TVinculo::ValidarDatasContrato() {
    FCodigoMensagem.clear();
    for (int i = 1; i < Consignados.size(); ++i)
        if (Consignados.at(i).value(2).remove('/').trimmed().isEmpty()) return Falhar("516");
    return true;
}

bool TVinculo::ValidarEmailReposicao() {
    FCodigoMensagem.clear();
    // The address is trimmed before the rule is applied, so surrounding spaces do not fail it.
    return EmailValido(EmailReposicao.trimmed()) ? true : Falhar("0065");
}

// -------------------------------------------------------- loads and updates

bool TVinculo::CarregarPorChave(const TChaveVinculo& chave) {
    FCodigoMensagem.clear();
    try {
        // The opened result replaces the current data set and is positioned on its first row.
        AtribuirDataSet(Sessao()->AbrirConsulta(
            FSelect + " " + FFrom + " WHERE " + chave.Condicao("VINC") +
            " ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, "
            "VINC.NU_CATEGORIA"));
        Primeiro();
        // False with an empty code means no row matched; false with 0144 means the query failed.
        return !Fim();
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        return false;
    }
}

bool TVinculo::ListarTodos() {
    FCodigoMensagem.clear();
    try {
        AtribuirDataSet(Sessao()->AbrirConsulta(
            FSelect + " " + FFrom +
            " ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, "
            "VINC.NU_CATEGORIA"));
        Primeiro();
        return !Fim();
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        return false;
    }
}

bool TVinculo::ListarMovimento(bool todos, int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                               TDateTime admissao) {
    FCodigoMensagem.clear();
    QString sql = FSelect + " " + FFrom + " WHERE VINC.IC_ESTADO_MOVIMENTO = 1";
    if (!todos) {
        if (tipoInscricao > 0) sql += " AND VINC.NU_TIPO_INSO_EMPRA = " + QString::number(tipoInscricao);
        if (inscricao > 0) sql += " AND VINC.NU_INSCRICAO = " + QString::number(inscricao);
        if (pis > 0) sql += " AND VINC.NU_PIS = " + QString::number(pis);
        if (categoria > 0) sql += " AND VINC.NU_CATEGORIA = " + QString::number(categoria);
        if (ClasseData(admissao) == cdValida)
            sql += " AND VINC.DT_ADMISSAO_VINCULO = " + TUtilitarios::SqlData(admissao);
    }
    sql += " ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, "
           "VINC.NU_CATEGORIA";
    try {
        AtribuirDataSet(Sessao()->AbrirConsulta(sql));
        Primeiro();
        return !Fim();
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        return false;
    }
}

QString TVinculo::MovimentacaoPorChave(const TChaveVinculo& chave) {
    // Runs through DBUtils, not this object's session, and catches nothing, so a database
    // exception reaches the caller. An empty string is returned when no row matches.
    auto ds = DBUtils()->AbrirConsulta("SELECT CO_MOVIMENTACAO FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " +
                                       chave.Condicao());
    ds->First();
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

double TVinculo::DissidioPorChave(const TChaveVinculo& chave) {
    auto ds = DBUtils()->AbrirConsulta("SELECT VR_DISSIDIO FROM SVADBG06_INFORMACAO_RESCISAO WHERE " +
                                       chave.Condicao());
    ds->First();
    // Returns 0 when no termination row exists, the same as a stored zero.
    return ds->Eof() ? 0 : ds->Fields(0).AsFloat();
}

bool TVinculo::MarcarValidacao(bool todos, bool falhou) {
    FCodigoMensagem.clear();
    QString sql = "UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = " + TUtilitarios::SqlIndicador(falhou);
    try {
        if (todos) {
            Sessao()->ExecutarSQL(sql);
            Sessao()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 "
                                   "WHERE IC_VALIDACAO_VINCULO = 'S' AND IC_ESTADO_MOVIMENTO = 1");
        } else {
            // A row leaves the movement only when it failed and is in state 1; the field is
            // updated only after the statement succeeds.
            const bool retirar = falhou && EstadoMovimento == 1;
            if (retirar) sql += ",IC_ESTADO_MOVIMENTO = 0";
            Sessao()->ExecutarSQL(sql + " WHERE " + Chave().Condicao());
            if (retirar) EstadoMovimento = 0;
        }
        // Set only after every statement succeeded; on failure the field keeps its old value.
        Validacao = falhou;
    } catch (const std::exception&) {
        FCodigoMensagem = "0144";
        return false;
    }
    return true;
}

// Labels for notice types 1 to 3; any other value gives an empty string.
QString TVinculo::DescricaoAviso() const {
    switch (TipoAviso) {
    case 1: return "1 - Trabalhado";
    case 2: return "2 - Indenizado";
    case 3: return "3 - Ausência/Dispensa";
    default: return QString();
    }
}

QString TVinculo::ValidarVinculoAtual() {
    TTrabalhador* t = Trabalhador();
    // A worker whose load failed, with a code set and an empty PIS, is reported with its own code
    // before any check runs.
    if (!t->CodigoMensagem().isEmpty() && t->PIS.isEmpty()) return t->CodigoMensagem();
    TRescisao* r = Rescisao();
    // Normalise the work card and the notice date as the checks expect them.
    t->CTPS = TUtilitarios::ZerosEsquerda(t->CTPS.trimmed(), 7);
    t->SerieCTPS = TUtilitarios::ZerosEsquerda(t->SerieCTPS.trimmed(), 5);
    if (Categoria == 5) {
        t->CTPS.clear();
        t->SerieCTPS.clear();
    }
    // A zero notice date becomes DataVazia, so the notice checks see the empty marker rather than
    // zero.
    if (DataAviso == 0) DataAviso = DataVazia;

    // Each adapter turns a check's bool into the code of the object that ran it, or an empty
    // string on success.
    auto doTrabalhador = [t](bool ok) { return ok ? QString() : t->CodigoMensagem(); };
    auto doVinculo = [this](bool ok) { return ok ? QString() : FCodigoMensagem; };
    auto daRescisao = [r](bool ok) { return ok ? QString() : r->CodigoMensagem(); };
    QString c;
    // Checks run in this order and the first non-empty code is returned, so the order decides
    // which code is reported when several checks would fail; termination checks come last.
    if (!(c = doTrabalhador(t->ValidarPIS())).isEmpty()) return c;
    if (!(c = doTrabalhador(t->ValidarCPF())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarCategoria(false))).isEmpty()) return c;
    if (!(c = doTrabalhador(t->ValidarNome())).isEmpty()) return c;
    if (!(c = doTrabalhador(t->ValidarSexo())).isEmpty()) return c;
    if (!(c = doTrabalhador(t->ValidarGrauInstrucao())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarCBO())).isEmpty()) return c;
    if (!(c = doTrabalhador(t->ValidarCTPS(true))).isEmpty()) return c;
    if (!(c = doTrabalhador(t->ValidarSerieCTPS(true))).isEmpty()) return c;
    if (!(c = doTrabalhador(t->ValidarNascimento())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarAdmissao(true))).isEmpty()) return c;
    if (!(c = doVinculo(ValidarDataOpcao())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarDataMovimentacao())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarMovimentacao())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarTipoAviso())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarDataAviso())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarHoras())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarReposicaoVagas())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarSaque())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarTomador())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarInscricaoTomador())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarBanco())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarAgencia())).isEmpty()) return c;
    if (!(c = doVinculo(ValidarConta())).isEmpty()) return c;
    // The dissidio date is checked only when it is not empty.
    if (ClasseData(r->DataDissidio) != cdVazia && !(c = daRescisao(r->ValidarDataDissidio())).isEmpty()) return c;
    if (!(c = daRescisao(r->ValidarDissidio())).isEmpty()) return c;
    if (!(c = daRescisao(r->ValidarValoresI3(false))).isEmpty()) return c;
    if (!(c = daRescisao(r->ValidarRemuneracaoAnterior())).isEmpty()) return c;
    if (!(c = daRescisao(r->ValidarRemuneracaoRescisao())).isEmpty()) return c;
    if (!(c = daRescisao(r->ValidarValorAviso())).isEmpty()) return c;
    if (!(c = daRescisao(r->ValidarTipoPensao())).isEmpty()) return c;
    if (!(c = daRescisao(r->ValidarPensaoPercentual())).isEmpty()) return c;
    if (!(c = daRescisao(r->ValidarPensaoValor())).isEmpty()) return c;
    return QString();
}

QString TVinculo::ValidarVinculos(bool gravar, bool* temInconsistencias, const TIdentificacaoResponsavel* responsavel) {
    QString codigo;
    TIdentificacaoResponsavel resp;
    bool respLido = false;
    // Walks from the current row to the end, so the caller must position the data set first, e.g.
    // with ListarMovimento.
    while (!Fim()) {
        codigo = ValidarVinculoAtual();
        const bool falhou = !codigo.isEmpty();
        if (falhou && gravar) {
            // The responsible party is read once per call, at the first failure: from the
            // argument, or else from the first company in state R or A. If that query fails or
            // finds none, resp keeps its defaults.
            if (!respLido) {
                respLido = true;
                if (responsavel) {
                    resp = *responsavel;
                } else {
                    try {
                        auto ds = Sessao()->AbrirConsulta(
                            "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA "
                            "WHERE IC_ESTADO_EMPRESA IN ('R', 'A')");
                        ds->First();
                        if (!ds->Eof()) {
                            resp.tipoInscricao = ds->Fields(0).AsInteger();
                            // Padded to 14 digits, e.g. 123 gives "00000000000123".
                            resp.inscricao = Digitos(ds->Fields(1).AsInt64(), 14);
                            resp.nome = ds->Fields(2).AsString().trimmed();
                        }
                    } catch (const std::exception&) {
                    }
                }
            }
            TTrabalhador* t = Trabalhador();
            TEmpresa* e = Empresa();
            TInconsistencia inconsistencia;
            // One inconsistency is recorded per failing row, with the PIS padded to 11 digits and
            // the inscription to 14.
            inconsistencia.GravarInconsistenciaVinculo(
                codigo, QString::number(resp.tipoInscricao), t->Nome, TUtilitarios::DataNoFormato("ddmmyyyy", true, Admissao),
                QString::number(Categoria), Digitos(PIS, 11), e->RazaoSocial(), Digitos(Inscricao, 14),
                QString::number(TipoInscricao), resp.nome, resp.inscricao);
            if (temInconsistencias) *temInconsistencias = true;
        }
        // Every row is marked pass or fail, whether or not gravar is set.
        MarcarValidacao(false, falhou);
        Proximo();
    }
    // Holds the last row's code only, empty if the last row passed even when earlier rows failed;
    // temInconsistencias tells whether any row failed when gravar is set.
    FCodigoMensagem = codigo;
    return codigo;
}
