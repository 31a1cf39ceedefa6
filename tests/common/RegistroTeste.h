/*
 * Fixtures for the registry tests, built on the process-wide DBUtils session. It has a date
 * shorthand and single-value queries that read the first column of the first row. It also inserts
 * company rows and fills a TTrabalhador whose worker, bond and termination fields all hold preset
 * values. The company inserted under CNPJ_EMPRESA is the one the bond from PreencherValido points
 * at. The query helpers fall back to 0 or an empty string when the result has no rows.
 */
#pragma once
// Helpers of the registry tests: valid identifiers, company rows and a worker
// whose bond passes every check of the chain.
#include "DocumentosTeste.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "registry/unTVinculo.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QString>

namespace registro_teste {

using DocumentosTeste::Cpf;
using DocumentosTeste::Pis;

// The arguments are year, month, day in that order; for example, D(2010, 3, 1) is 1 March 2010.
inline TDateTime D(int a, int m, int d) { return QDateParaData(QDate(a, m, d)); }

// Returns 0 both for an empty result and for a first column holding zero.
inline int Contar(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? 0 : ds->Fields(0).AsInteger();
}

inline QString Texto(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    // The text is trimmed, so padding from fixed-width columns does not reach the comparison.
    return ds->Eof() ? QString() : ds->Fields(0).AsString().trimmed();
}

inline double Valor(const QString& sql) {
    auto ds = DBUtils()->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? 0 : ds->Fields(0).AsFloat();
}

inline constexpr qint64 CNPJ_EMPRESA = 11222333000181LL;  // valid check digits
inline constexpr qint64 CEI_DOMESTICO = 123456789012LL;

// fpas is pasted in unquoted as a number, and an empty fpas becomes SQL NULL. estado defaults to
// 'E'; the responsible party below is inserted with 'R'.
inline void InserirEmpresa(int tipo, qint64 numero, const QString& nome, const QString& fpas, const QString& estado = "E") {
    DBUtils()->ExecutarSQL(
        "INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_IBGE, NU_INSS, "
        "IC_ESTADO_EMPRESA) VALUES (" + QString::number(tipo) + ", " + QString::number(numero) + ", '" + nome + "', 1, " +
        "NULL, " + (fpas.isEmpty() ? QString("NULL") : fpas) + ", '" + estado + "')");
}

// The responsible party and two companies: a CNPJ company (FPAS 515) and a CEI
// household employer (FPAS 868).
inline void InserirEmpresasPadrao() {
    // The responsible party has no FPAS, so its NU_INSS is NULL.
    InserirEmpresa(1, 99888777000161LL, "ESCRITORIO RESPONSAVEL", "", "R");
    InserirEmpresa(1, CNPJ_EMPRESA, "EMPRESA TESTE LTDA", "515");
    InserirEmpresa(2, CEI_DOMESTICO, "DOMESTICO TESTE", "868");
}

// A worker with a category-1 bond at the CNPJ company that passes every check.
inline void PreencherValido(TTrabalhador& t, const QString& pis, TDateTime admissao = D(2010, 3, 1)) {
    t.PIS = pis;
    t.GrauInstrucao = "7";
    t.Nome = "MARIA DA SILVA";
    t.CTPS = "1234567";
    t.SerieCTPS = "12345";
    t.Sexo = 2;
    t.Nascimento = D(1980, 1, 15);
    // CPF is cleared, so the worker is built without one.
    t.CPF.clear();
    TVinculo* v = t.Vinculo();
    v->TipoInscricao = 1;
    v->Inscricao = CNPJ_EMPRESA;
    // The bond keeps its PIS as a number parsed from the same text; if pis is not numeric,
    // toLongLong gives 0.
    v->PIS = pis.toLongLong();
    v->Categoria = 1;
    v->Admissao = admissao;
    v->CBO = "010105";
    v->Movimentacao = "I1";
    v->Saque = "01";
    // The option date equals the admission date passed in, so a test that moves admissao moves
    // both.
    v->DataOpcao = admissao;
    v->DataMovimentacao = D(2020, 5, 10);
    v->TipoAviso = 1;
    v->DataAviso = D(2020, 4, 10);
    v->Horas = 44;
    v->ReposicaoVagas = "N";
    v->Consignado = "N";
    TRescisao* r = v->Rescisao();
    r->TipoPensao = "N";
    r->Pensao = 0;
    r->RemuneracaoAnterior = 3000;
    r->RemuneracaoRescisao = 1000;
    r->AvisoPrevio = 0;
    r->Dissidio = 0;
    // DataVazia leaves the dispute date empty, matching the zero Dissidio amount above.
    r->DataDissidio = DataVazia;
    r->OrigemSaldo = "N";
}

}  // namespace registro_teste
