/*
 * Reads two lookup tables from the registry in the constructor and then installs the object as the
 * calling thread's active keys. The destructor restores whichever object was active before, so
 * nested instances stack and unwind in reverse order. Checks reach the object through Ativas() and
 * answer from the hashes without querying.
 */
#include "registry/unTChavesEmMemoria.h"

#include "store/unTDBUtils.h"

namespace {

// Thread-local, so keys installed on one thread are never seen by another.
thread_local const TChavesRegistroEmMemoria* ativas = nullptr;

QString Chave(int tipo, qint64 inscricao, qint64 pis, int categoria, qint64 admissao) {
    // For example, type 1, inscription 123, PIS 456, category 101 and admission day n give
    // "1/123/456/101/n".
    return QStringLiteral("%1/%2/%3/%4/%5").arg(tipo).arg(inscricao).arg(pis).arg(categoria).arg(admissao);
}

} // namespace

TChavesRegistroEmMemoria::TChavesRegistroEmMemoria(TDBUtils* sessao) : FAnterior(ativas) {
    auto ds = sessao->AbrirConsulta(QStringLiteral(
        "SELECT NU_PIS, MIN(DT_ADMISSAO_VINCULO) FROM SVADBG04_VINCULO_EMPREGATICIO GROUP BY NU_PIS"));
    for (ds->First(); !ds->Eof(); ds->Next())
        if (!ds->Fields(1).IsNull()) FMenorAdmissao.insert(ds->Fields(0).AsInt64(), DiaDe(ds->Fields(1).AsDateTime()));
    ds = sessao->AbrirConsulta(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, "
        "MAX(AA_COMPETENCIA * 100 + MM_COMPETENCIA) FROM SVADBG07_COMPLEMENTO_SALDO "
        "GROUP BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO"));
    for (ds->First(); !ds->Eof(); ds->Next())
        FMaiorCompetencia.insert(Chave(ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64(), ds->Fields(2).AsInt64(),
                                       ds->Fields(3).AsInteger(), DiaDe(ds->Fields(4).AsDateTime())),
                                 ds->Fields(5).AsInteger());
    // Installed only after both tables are filled, so no check sees a half-loaded set.
    ativas = this;
}

TChavesRegistroEmMemoria::~TChavesRegistroEmMemoria() { ativas = FAnterior; }

const TChavesRegistroEmMemoria* TChavesRegistroEmMemoria::Ativas() { return ativas; }

bool TChavesRegistroEmMemoria::AdmissaoAntes(qint64 pis, qint64 dia) const {
    const auto it = FMenorAdmissao.constFind(pis);
    // The comparison is strict: an admission on the same day does not count, and a PIS that is
    // absent answers false.
    return it != FMenorAdmissao.constEnd() && *it < dia;
}

int TChavesRegistroEmMemoria::MaiorCompetencia(const TChaveVinculo& c) const {
    // The admission is reduced to whole days, as in the constructor, so a time of day in the key
    // cannot make the lookup miss.
    return FMaiorCompetencia.value(Chave(c.tipoInscricao, c.inscricao, c.pis, c.categoria, DiaDe(c.admissao)), 0);
}
