/*
 * Keeps one shared tree (Arvore()) in two linked forms: owned TNoArvore nodes for display, and a
 * flat list of TRegistroArvore records, each pointing to its node. CarregarArvore builds both from
 * one ordered query, giving a root for the responsible party, companies under it, bonds ("F")
 * under each company and pending name changes ("C") under a bond. In the flat list each company
 * record is directly followed by its bond and change records; FimDaEmpresa, the counts, IncluirNo
 * and SeguirMarcas rely on that order. Structural changes are wrapped in Inicio/Fim notifications
 * sent through Avisar to registered observers. A copy of the current record is kept in FAtual,
 * with its index in FIndiceAtual. A company's mark is derived from its bonds' marks by
 * EstadoEmpresa.
 */
#include "app/unTArvore.h"

#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"

#include <QHash>
#include <algorithm>
#include <unordered_map>
#include <cmath>

namespace {

// Dates match when DiasDaData agrees, the same measure SeguirMarcas uses in its hash key.
bool MesmaData(TDateTime a, TDateTime b) { return DiasDaData(a) == DiasDaData(b); }

// Bond-level records ("F" and "C") are what FimDaEmpresa walks over to find the end of a company's
// run.
bool EhVinculo(const TRegistroArvore& r) { return r.Tipo == "F" || r.Tipo == "C"; }
// An "A" root record also has PIS 0 and passes this test. That is why LocalizarEmpresa starts at
// index 1 and the loading loop skips Raiz().
bool EhEmpresa(const TRegistroArvore& r) { return (r.Tipo == "E" || r.Tipo == "A") && r.PIS == 0; }

// Builds the WHERE condition for a company key; both values are numbers formatted into the SQL
// text.
QString Chave(int tipo, qint64 inscricao) {
    return QString("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2").arg(tipo).arg(inscricao);
}

} // namespace

// ------------------------------------------------------------------ TNoArvore

int TNoArvore::Nivel() const {
    // The root is at level 0, a company at 1, a bond at 2 and a name change at 3.
    int n = 0;
    for (const TNoArvore* p = FPai; p; p = p->FPai) ++n;
    return n;
}

// A top-level node reports 0 without searching FRaizes. A node missing from its parent's children
// gives -1.
int TNoArvore::Linha() const {
    if (!FPai) return 0;
    for (int i = 0; i < FPai->QuantidadeFilhos(); ++i)
        if (FPai->Filho(i) == this) return i;
    return -1;
}

// -------------------------------------------------------------------- TArvore

TArvore::TArvore() = default;
TArvore::~TArvore() = default;

// A function-local static, so every caller shares the same tree, built on first use.
TArvore* Arvore() {
    static TArvore arvore;
    return &arvore;
}

void TArvore::AdicionarObservador(IObservadorArvore* o) {
    // Null and already registered observers are ignored.
    if (o && std::find(FObservadores.begin(), FObservadores.end(), o) == FObservadores.end())
        FObservadores.push_back(o);
}

void TArvore::RemoverObservador(IObservadorArvore* o) {
    FObservadores.erase(std::remove(FObservadores.begin(), FObservadores.end(), o), FObservadores.end());
}

// Any mark other than 1, 2 or 3, 0 included, shows the plain bond image.
int TArvore::ImagemVinculo(int estado) {
    switch (estado) {
    case 1: return imgVinculoParticipante;
    case 2: return imgVinculoFechado;
    case 3: return imgVinculoGuiaCarregada;
    default: return imgVinculo;
    }
}

int TArvore::ImagemEmpresa(int estadoEmpresa) {
    switch (estadoEmpresa) {
    case 1: return imgEmpresaParticipante;
    case 2: return imgEmpresaFechada;
    default: return imgEmpresa;
    }
}

// A single 1 wins at once, e.g. {2,1,0} gives 1. Otherwise a non-empty list with no 0 gives 2:
// {2,2} or {3,2} gives 2, while {0,2} and {} give 0.
int TArvore::EstadoEmpresa(const std::vector<int>& estados) {
    bool algumZero = false;
    for (int e : estados) {
        if (e == 1) return 1;
        if (e == 0) algumZero = true;
    }
    return (!estados.empty() && !algumZero) ? 2 : 0;
}

// IC_CONFIRMACAO is 'N' only when an unconfirmed change of type 406 exists for this bond and this
// account row's employee number. The left joins keep a row for a company without bonds, with PIS 0
// through COALESCE.
QString TArvore::SqlArvore() {
    // Account rows of one bond stay together (bond key before the account
    // situation), so the walk below sees each bond once.
    return QStringLiteral(
        "SELECT E.NU_TIPO_INSO_EMPRA, E.NU_INSCRICAO, TRIM(E.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, "
        "COALESCE(V.NU_PIS, 0) AS PIS, TRIM(T.NO_EMPREGADO) AS NO_EMPREGADO, "
        "COALESCE(V.IC_ESTADO_MOVIMENTO, 0) AS IC_ESTADO_MOVIMENTO, E.IC_ESTADO_EMPRESA, V.NU_CATEGORIA, "
        "V.DT_ADMISSAO_VINCULO, V.IC_VALIDACAO_VINCULO, TRIM(C.NO_EMPREGADO) AS NO_EMPREGADO_ALT_CAD, "
        "C.NU_SITUACAO_CONTA_EMPRESA, C.NU_SITUACAO_CONTA_EMPREGADO, "
        "CASE WHEN EXISTS (SELECT 1 FROM SVADBG05_ALTERACAO_CADASTRAL A "
        "WHERE A.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND A.NU_INSCRICAO = V.NU_INSCRICAO "
        "AND A.NU_PIS = V.NU_PIS AND A.NU_CATEGORIA = V.NU_CATEGORIA "
        "AND A.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO AND A.NU_TIPO_ALTERACAO = 406 "
        "AND A.IC_CONFIRMACAO = 'N' AND A.NU_EMPREGADO_NOVRA_ALT_CDSTL = C.NU_EMPREGADO_NOVRA) "
        "THEN 'N' ELSE 'S' END AS IC_CONFIRMACAO "
        "FROM SVADBG02_EMPRESA E "
        "LEFT JOIN SVADBG04_VINCULO_EMPREGATICIO V ON V.NU_TIPO_INSO_EMPRA = E.NU_TIPO_INSO_EMPRA "
        "AND V.NU_INSCRICAO = E.NU_INSCRICAO "
        "LEFT JOIN SVADBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS "
        "LEFT JOIN SVADBG10_CONTA_EMPREGADO_VADR C ON C.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA "
        "AND C.NU_INSCRICAO = V.NU_INSCRICAO AND C.NU_PIS = V.NU_PIS AND C.NU_CATEGORIA = V.NU_CATEGORIA "
        "AND C.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO "
        "ORDER BY E.NO_RAZAO_SOCIAL, E.NU_TIPO_INSO_EMPRA, E.NU_INSCRICAO, T.NO_EMPREGADO, V.NU_PIS, "
        "V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, C.NU_SITUACAO_CONTA_EMPREGADO");
}

// The reset bracket tells observers to drop every row at once.
void TArvore::Limpar() {
    Avisar([](IObservadorArvore* o) { o->InicioRedefinicao(); });
    FRegistros.clear();
    FRaizes.clear();
    FAtual = TRegistroArvore();
    FIndiceAtual = -1;
    Avisar([](IObservadorArvore* o) { o->FimRedefinicao(); });
}

// Ownership moves into the parent's FFilhos or FRaizes. The returned pointer stays valid while the
// node is in the tree, because sorting moves only the unique_ptr.
TNoArvore* TArvore::NovoNo(TNoArvore* pai, const QString& texto, int imagem, bool avisar) {
    auto no = std::make_unique<TNoArvore>();
    no->Texto = texto;
    no->Imagem = imagem;
    no->FPai = pai;
    TNoArvore* p = no.get();
    InserirOrdenado(pai, std::move(no), avisar);
    return p;
}

void TArvore::InserirOrdenado(TNoArvore* pai, std::unique_ptr<TNoArvore> no, bool avisar) {
    auto& lista = pai ? pai->FFilhos : FRaizes;
    // The new node goes after siblings with equal text, ignoring case. For example, inserting
    // "ana" among "Ana", "Bruno" gives row 1.
    auto pos = std::upper_bound(lista.begin(), lista.end(), no, [](const auto& a, const auto& b) {
        return QString::compare(a->Texto, b->Texto, Qt::CaseInsensitive) < 0;
    });
    const int linha = static_cast<int>(pos - lista.begin());
    // Observers get the parent and row before the node enters the list, and a second call after.
    if (avisar) Avisar([&](IObservadorArvore* o) { o->InicioInclusao(pai, linha); });
    lista.insert(lista.begin() + linha, std::move(no));
    if (avisar) Avisar([](IObservadorArvore* o) { o->FimInclusao(); });
}

// stable_sort keeps siblings with equal text in their current order; the recursion sorts every
// level.
void TArvore::OrdenarFilhos(std::vector<std::unique_ptr<TNoArvore>>& filhos) {
    std::stable_sort(filhos.begin(), filhos.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->Texto, b->Texto, Qt::CaseInsensitive) < 0;
    });
    for (auto& f : filhos) OrdenarFilhos(f->FFilhos);
}

void TArvore::Reordenar() {
    Avisar([](IObservadorArvore* o) { o->InicioReordenacao(); });
    OrdenarFilhos(FRaizes);
    Avisar([](IObservadorArvore* o) { o->FimReordenacao(); });
}

void TArvore::ExpandirNo(TNoArvore* no) {
    if (!no) return;
    no->Expandido = true;
    Avisar([&](IObservadorArvore* o) { o->NoExpandido(no); });
}

// The whole load runs inside one reset bracket, so nodes are added with avisar false and no
// per-node notifications.
bool TArvore::CarregarArvore(bool comProgresso) {
    Avisar([](IObservadorArvore* o) { o->InicioRedefinicao(); });
    FRegistros.clear();
    FRaizes.clear();
    FAtual = TRegistroArvore();
    FIndiceAtual = -1;
    FUltimoErro.clear();
    bool ok = false;
    try {
        TDataSetPtr ds = DBUtils()->AbrirConsulta(SqlArvore());
        // An empty result returns false with an empty tree and no error text.
        if (!ds->IsEmpty()) {
            // The root: the responsible party only ('R'), else the one that is also a company ('A').
            int linhaRaiz = -1;
            // The first pass looks for "R"; only if none is found does a second pass look for "A".
            // The loop condition stops each pass at the first match.
            for (const char* estado : {"R", "A"}) {
                for (ds->First(); !ds->Eof() && linhaRaiz < 0; ds->Next())
                    if (ds->FieldByName("IC_ESTADO_EMPRESA").AsString().trimmed() == estado)
                        linhaRaiz = ds->RecNo();
                if (linhaRaiz >= 0) break;
            }
            // The exception is caught below, and its message becomes FUltimoErro.
            if (linhaRaiz < 0) throw ENegocio(QString::fromUtf8(MSG_SEM_RESPONSAVEL));
            // The cursor goes back to the root's row so its fields can be read.
            ds->MoverPara(linhaRaiz);
            TRegistroArvore raiz;
            raiz.TipoInscricao = ds->FieldByName("NU_TIPO_INSO_EMPRA").AsInteger();
            raiz.Inscricao = ds->FieldByName("NU_INSCRICAO").AsInt64();
            raiz.Tipo = ds->FieldByName("IC_ESTADO_EMPRESA").AsString().trimmed();
            // The root record is always index 0 of FRegistros.
            raiz.No = NovoNo(nullptr, ds->FieldByName("NO_RAZAO_SOCIAL").AsString().trimmed(), imgResponsavel,
                             false);
            FRegistros.push_back(raiz);

            // The previous row's keys are kept to tell a new company, a new bond and another
            // account row of the same bond apart.
            const int total = ds->RecordCount();
            bool primeira = true;
            int tipoAnt = 0;
            qint64 inscAnt = 0, pisAnt = 0;
            int catAnt = 0;
            TDateTime admAnt = DataVazia;
            TNoArvore* empresa = nullptr;
            TNoArvore* vinculo = nullptr;
            int indiceVinculo = -1;

            // A change is added only under an open bond whose row has IC_CONFIRMACAO 'N'. It
            // copies the bond record, so it carries the bond's full key, then sets Tipo "C", mark
            // 0 and account situation -1.
            auto incluirAlteracao = [&](const TDataSet& d) {
                if (!vinculo || d.FieldByName("IC_CONFIRMACAO").AsString().trimmed() != "N") return;
                TRegistroArvore r = FRegistros[static_cast<size_t>(indiceVinculo)];
                r.Tipo = "C";
                r.Marca = 0;
                r.SituacaoConta = -1;
                r.No = NovoNo(vinculo, d.FieldByName("NO_EMPREGADO_ALT_CAD").AsString().trimmed(),
                              imgAlteracaoNome, false);
                FRegistros.push_back(r);
            };
            // With no open company the row is dropped; this happens for rows of a party in the "R"
            // state.
            auto incluirVinculo = [&](const TDataSet& d) {
                if (!empresa) return;
                TRegistroArvore r;
                r.TipoInscricao = d.FieldByName("NU_TIPO_INSO_EMPRA").AsInteger();
                r.Inscricao = d.FieldByName("NU_INSCRICAO").AsInt64();
                r.PIS = d.FieldByName("PIS").AsInt64();
                r.Categoria = d.FieldByName("NU_CATEGORIA").AsInteger();
                r.DataAdmissao = d.FieldByName("DT_ADMISSAO_VINCULO").AsDateTime();
                r.Marca = d.FieldByName("IC_ESTADO_MOVIMENTO").AsInteger();
                // A null account situation is stored as -1.
                r.SituacaoConta = d.FieldByName("NU_SITUACAO_CONTA_EMPREGADO").IsNull()
                                      ? -1
                                      : d.FieldByName("NU_SITUACAO_CONTA_EMPREGADO").AsInteger();
                r.Tipo = "F";
                r.Validado = d.FieldByName("IC_VALIDACAO_VINCULO").AsString().trimmed() == "S";
                r.No = NovoNo(empresa, d.FieldByName("NO_EMPREGADO").AsString().trimmed(), ImagemVinculo(r.Marca),
                              false);
                vinculo = r.No;
                FRegistros.push_back(r);
                indiceVinculo = static_cast<int>(FRegistros.size()) - 1;
                // The bond's first row may itself carry a pending name change.
                incluirAlteracao(d);
            };

            int linha = 0;
            for (ds->First(); !ds->Eof(); ds->Next()) {
                ++linha;
                const int tipo = ds->FieldByName("NU_TIPO_INSO_EMPRA").AsInteger();
                const qint64 insc = ds->FieldByName("NU_INSCRICAO").AsInt64();
                const qint64 pis = ds->FieldByName("PIS").AsInt64();
                const int cat = ds->FieldByName("NU_CATEGORIA").AsInteger();
                const TDateTime adm = ds->FieldByName("DT_ADMISSAO_VINCULO").AsDateTime();
                const QString estado = ds->FieldByName("IC_ESTADO_EMPRESA").AsString().trimmed();
                // Rows of one company key are consecutive because the query orders by name and
                // then by key.
                const bool mesmaInscricao = !primeira && tipo == tipoAnt && insc == inscAnt;
                if (mesmaInscricao) {
                    // A PIS of 0 is the bondless row of a left join and adds nothing.
                    if (pis != 0) {
                        // The same bond key as the previous row means another account row of that
                        // bond, so only its pending change can be added.
                        if (pis == pisAnt && cat == catAnt && MesmaData(adm, admAnt))
                            incluirAlteracao(*ds);
                        else
                            incluirVinculo(*ds);
                    }
                } else if (estado == "E" || estado == "A") {
                    // For an "A" party this creates a company node under the root as well, so the
                    // party appears twice.
                    TRegistroArvore r;
                    r.TipoInscricao = tipo;
                    r.Inscricao = insc;
                    r.Tipo = estado;
                    r.SituacaoConta = ds->FieldByName("NU_SITUACAO_CONTA_EMPRESA").IsNull()
                                          ? -1
                                          : ds->FieldByName("NU_SITUACAO_CONTA_EMPRESA").AsInteger();
                    r.No = NovoNo(Raiz(), ds->FieldByName("NO_RAZAO_SOCIAL").AsString().trimmed(), imgEmpresa,
                                  false);
                    empresa = r.No;
                    vinculo = nullptr;
                    FRegistros.push_back(r);
                    if (pis != 0) incluirVinculo(*ds);
                } else {
                    empresa = nullptr; // the responsible party only: nothing to show
                    vinculo = nullptr;
                }
                primeira = false;
                tipoAnt = tipo;
                inscAnt = insc;
                pisAnt = pis;
                catAnt = cat;
                admAnt = adm;
                // The callback gets a 1-based row count, the total, and whether the caller asked
                // for progress.
                if (FAcompanhamento) FAcompanhamento(linha, total, comProgresso);
            }
            // Company marks and images from their bonds.
            for (auto& r : FRegistros)
                if (EhEmpresa(r) && r.No != Raiz()) {
                    // Marks are computed only after every bond is loaded. The root is skipped even
                    // when it is an "A" record.
                    r.Marca = EstadoEmpresaDoNo(r.No);
                    r.No->Imagem = ImagemEmpresa(r.Marca);
                }
            // A final total/total report is sent only when progress was requested.
            if (comProgresso && FAcompanhamento) FAcompanhamento(total, total, true);
            Raiz()->Expandido = true;
            ok = true;
        }
    } catch (const std::exception& e) {
        // On failure the tree is left empty and returns false; FimRedefinicao is still sent below.
        FUltimoErro = QString::fromUtf8(e.what());
        FRegistros.clear();
        FRaizes.clear();
    }
    Avisar([](IObservadorArvore* o) { o->FimRedefinicao(); });
    return ok;
}

// ------------------------------------------------------------ current record

void TArvore::TornarAtual(int indice) {
    // The index is always stored, but FAtual is copied only for an index in range; otherwise the
    // previous copy stays.
    FIndiceAtual = indice;
    if (indice >= 0 && indice < QuantidadeRegistros()) FAtual = FRegistros[static_cast<size_t>(indice)];
}

void TArvore::Primeiro() {
    if (FRegistros.empty()) throw ENegocio(QString::fromUtf8(MSG_ARVORE_VAZIA));
    TornarAtual(0);
}

void TArvore::Proximo() {
    if (FRegistros.empty()) throw ENegocio(QString::fromUtf8(MSG_ARVORE_VAZIA));
    // At the last record the index moves to QuantidadeRegistros(), one past the end, and FAtual
    // keeps the last record; later calls leave it there. From -1 it moves to 0.
    if (FIndiceAtual < QuantidadeRegistros()) TornarAtual(FIndiceAtual + 1);
}

// A linear search by node pointer; a null or unknown node gives -1.
int TArvore::IndiceDoNo(const TNoArvore* no) const {
    if (!no) return -1;
    for (size_t i = 0; i < FRegistros.size(); ++i)
        if (FRegistros[i].No == no) return static_cast<int>(i);
    return -1;
}

TRegistroArvore* TArvore::RegistroDoNo(const TNoArvore* no) {
    const int i = IndiceDoNo(no);
    return i < 0 ? nullptr : &FRegistros[static_cast<size_t>(i)];
}

bool TArvore::SelecionarNo(const TNoArvore* no) {
    const int i = IndiceDoNo(no);
    if (i < 0) return false;
    TornarAtual(i);
    return true;
}

bool TArvore::LocalizarEmpresa(qint64 inscricao) {
    // Matches on the registration number alone, not on its type.
    for (int i = 1; i < QuantidadeRegistros(); ++i) {
        const auto& r = FRegistros[static_cast<size_t>(i)];
        if (EhEmpresa(r) && r.Inscricao == inscricao) {
            TornarAtual(i);
            return true;
        }
    }
    return false;
}

bool TArvore::LocalizarVinculo(int tipoInscricao, qint64 inscricao) {
    // Finds the first bond-level record of that company with a PIS. In list order this is its
    // first "F" record.
    for (int i = 0; i < QuantidadeRegistros(); ++i) {
        const auto& r = FRegistros[static_cast<size_t>(i)];
        if (EhVinculo(r) && r.TipoInscricao == tipoInscricao && r.Inscricao == inscricao && r.PIS != 0) {
            TornarAtual(i);
            return true;
        }
    }
    return false;
}

bool TArvore::LocalizarVinculoChave(int tipoInscricao, qint64 inscricao, qint64 pis, int categoria,
                                    TDateTime dataAdmissao, const QString& tipo) {
    // Tipo is part of the match because a "C" record shares its bond's whole key; "F" or "C" picks
    // which one.
    for (int i = 0; i < QuantidadeRegistros(); ++i) {
        const auto& r = FRegistros[static_cast<size_t>(i)];
        if (r.TipoInscricao == tipoInscricao && r.Inscricao == inscricao && r.PIS == pis &&
            r.Categoria == categoria && MesmaData(r.DataAdmissao, dataAdmissao) && r.Tipo == tipo) {
            TornarAtual(i);
            return true;
        }
    }
    return false;
}

QString TArvore::NomeEmpresa() const {
    // The name is read from the database on each call for FAtual's key and returned in upper case.
    // It is empty when no row matches.
    TDataSetPtr ds = DBUtils()->AbrirConsulta("SELECT NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA WHERE " +
                                              Chave(FAtual.TipoInscricao, FAtual.Inscricao));
    if (ds->IsEmpty()) return QString();
    ds->First();
    return ds->FieldByName("NO_RAZAO_SOCIAL").AsString().trimmed().toUpper();
}

QString TArvore::NomeTrabalhador() const {
    TDataSetPtr ds = DBUtils()->AbrirConsulta("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = " +
                                              QString::number(FAtual.PIS));
    if (ds->IsEmpty()) return QString();
    ds->First();
    return ds->FieldByName("NO_EMPREGADO").AsString().trimmed().toUpper();
}

// ------------------------------------------------------------------- counts

int TArvore::ContarMarcas(int de, int ate, bool pararNoPrimeiro) const {
    // Counts "F" and "C" records in [de, ate]; loaded "C" records have mark 0. With
    // pararNoPrimeiro the result is 0 or 1, an existence test.
    int n = 0;
    for (const auto& r : FRegistros)
        if (EhVinculo(r) && r.Marca >= de && r.Marca <= ate) {
            ++n;
            if (pararNoPrimeiro) break;
        }
    return n;
}

int TArvore::FimDaEmpresa(int indiceEmpresa) const {
    // Returns one past the company's run. For [root, E1, F, C, E2] and index 1 it returns 4.
    int i = indiceEmpresa + 1;
    while (i < QuantidadeRegistros() && EhVinculo(FRegistros[static_cast<size_t>(i)])) ++i;
    return i;
}

int TArvore::ContarMarcasEmpresa(const TNoArvore* empresa, int de, int ate) const {
    // Every record in the run counts, "C" included.
    const int i = IndiceDoNo(empresa);
    if (i < 0) return 0;
    int n = 0;
    for (int j = i + 1; j < FimDaEmpresa(i); ++j) {
        const auto& r = FRegistros[static_cast<size_t>(j)];
        if (r.Marca >= de && r.Marca <= ate) ++n;
    }
    return n;
}

int TArvore::ContarVinculosEmpresa(const TNoArvore* empresa) const {
    // Only "F" records count, not their changes.
    const int i = IndiceDoNo(empresa);
    if (i < 0) return 0;
    int n = 0;
    for (int j = i + 1; j < FimDaEmpresa(i); ++j)
        if (FRegistros[static_cast<size_t>(j)].Tipo == "F") ++n;
    return n;
}

int TArvore::ContarParticipantes() const {
    // Counts records of every kind, so a company whose mark is 1 counts alongside its bonds.
    int n = 0;
    for (const auto& r : FRegistros)
        if (r.Marca == 1) ++n;
    return n;
}

int TArvore::EstadoEmpresaDoNo(const TNoArvore* empresa) const {
    // Only "F" marks count. An unknown node gives an empty list, and so 0.
    const int i = IndiceDoNo(empresa);
    std::vector<int> estados;
    if (i >= 0)
        for (int j = i + 1; j < FimDaEmpresa(i); ++j)
            if (FRegistros[static_cast<size_t>(j)].Tipo == "F")
                estados.push_back(FRegistros[static_cast<size_t>(j)].Marca);
    return EstadoEmpresa(estados);
}

// --------------------------------------------------------- changes in place

void TArvore::AtualizarEmpresa(TNoArvore* empresa) {
    // Acts only on company records of level-1 nodes. The recomputed mark is mirrored into FAtual
    // when the company is current.
    TRegistroArvore* r = RegistroDoNo(empresa);
    if (!r || !EhEmpresa(*r) || empresa->Nivel() != 1) return;
    r->Marca = EstadoEmpresaDoNo(empresa);
    empresa->Imagem = ImagemEmpresa(r->Marca);
    if (FIndiceAtual >= 0 && FAtual.No == empresa) FAtual.Marca = r->Marca;
    Avisar([&](IObservadorArvore* o) { o->NoAlterado(empresa); });
}

void TArvore::RenomearVinculosDoPIS(qint64 pis, const QString& texto) {
    // A PIS can have bonds in several companies; each "F" node of that worker whose text differs
    // gets the new text and a NoAlterado.
    for (auto& r : FRegistros)
        if (r.Tipo == "F" && r.PIS == pis && r.No && r.No->Texto != texto) {
            r.No->Texto = texto;
            Avisar([&](IObservadorArvore* o) { o->NoAlterado(r.No); });
        }
}

TNoArvore* TArvore::IncluirNo(const TRegistroArvore& registro, TNoArvore* pai, int imagem, const QString& texto) {
    // The node is inserted sorted and with notifications. The record's position keeps the
    // company-run order of the flat list.
    TRegistroArvore r = registro;
    r.No = NovoNo(pai, texto, imagem, true);
    if (!pai) {
        // With no parent the record goes to the front, the root's place.
        FRegistros.insert(FRegistros.begin(), r);
    } else if (r.Tipo == "F") {
        // A bond goes at the end of its company's run, or at the end of the list if the parent has
        // no record.
        const int iEmpresa = IndiceDoNo(pai);
        const int pos = iEmpresa < 0 ? QuantidadeRegistros() : FimDaEmpresa(iEmpresa);
        FRegistros.insert(FRegistros.begin() + pos, r);
    } else if (r.Tipo == "C") {
        // A change goes after its bond and any changes already there. For [E, F1, C1, F2], adding
        // under F1 starts at 2, skips C1 and inserts at 3.
        int pos = IndiceDoNo(pai);
        pos = pos < 0 ? QuantidadeRegistros() : pos + 1;
        while (pos < QuantidadeRegistros() && FRegistros[static_cast<size_t>(pos)].Tipo == "C") ++pos;
        FRegistros.insert(FRegistros.begin() + pos, r);
    } else {
        FRegistros.push_back(r);
    }
    // Insertion shifts indices, so the current index is found again from FAtual's node.
    if (FAtual.No) FIndiceAtual = IndiceDoNo(FAtual.No);
    if (r.Tipo == "F") {
        // The new node already has this text and is skipped; the worker's other bonds take it. The
        // company mark is then recomputed.
        RenomearVinculosDoPIS(r.PIS, texto);
        if (pai) AtualizarEmpresa(pai);
    }
    return r.No;
}

void TArvore::RenomearNo(const QString& texto, const QString& tipo, TNoArvore* no) {
    if (!no) return;
    no->Texto = texto;
    Avisar([&](IObservadorArvore* o) { o->NoAlterado(no); });
    // The root and the company node of an "A" party share one name.
    if (tipo == "A") {
        // The responsible party that is also a company: the root and its company node.
        for (auto& r : FRegistros)
            if (r.Tipo == "A" && r.No && r.No != no && r.No->Texto != texto) {
                r.No->Texto = texto;
                Avisar([&](IObservadorArvore* o) { o->NoAlterado(r.No); });
            }
    }
    // The company record's key, as set for example by AlterarChave, is copied to every record in
    // its run, so bonds follow the company.
    if ((tipo == "A" || tipo == "E") && no->Nivel() == 1) {
        const int i = IndiceDoNo(no);
        if (i >= 0) {
            const TRegistroArvore& emp = FRegistros[static_cast<size_t>(i)];
            for (int j = i + 1; j < FimDaEmpresa(i); ++j) {
                auto& r = FRegistros[static_cast<size_t>(j)];
                r.TipoInscricao = emp.TipoInscricao;
                r.Inscricao = emp.Inscricao;
            }
        }
    }
    // Every bond of that worker takes the new name.
    if (tipo == "F") {
        const TRegistroArvore* r = RegistroDoNo(no);
        if (r) RenomearVinculosDoPIS(r->PIS, texto);
    }
    // Texts changed, so siblings are re-sorted. TornarAtual recopies the current record, so FAtual
    // picks up any key copied above.
    Reordenar();
    if (FAtual.No) TornarAtual(IndiceDoNo(FAtual.No));
}

void TArvore::AlterarChave(TNoArvore* no, int tipoInscricao, qint64 inscricao, const QString& tipo) {
    // Changes only this record; node text and the records of its run are untouched. An empty tipo
    // keeps the old one.
    TRegistroArvore* r = RegistroDoNo(no);
    if (!r) return;
    r->TipoInscricao = tipoInscricao;
    r->Inscricao = inscricao;
    if (!tipo.isEmpty()) r->Tipo = tipo;
    if (FAtual.No == no) FAtual = *r;
}

void TArvore::RemoverRegistrosDe(const TNoArvore* no) {
    // Children's records are removed before the node's own, the whole subtree by recursion.
    for (int i = 0; i < no->QuantidadeFilhos(); ++i) RemoverRegistrosDe(no->Filho(i));
    FRegistros.erase(std::remove_if(FRegistros.begin(), FRegistros.end(),
                                    [&](const TRegistroArvore& r) { return r.No == no; }),
                     FRegistros.end());
}

void TArvore::RemoverNo(TNoArvore* no) {
    if (!no) return;
    TNoArvore* pai = no->Pai();
    // Only removing a bond changes its company's mark; removing a name change, at level 3, does
    // not.
    const bool eraVinculo = no->Nivel() == 2;
    // The current record stays current only when its node survives.
    bool atualRemovido = false;
    // The current record counts as removed when its node is this node or any descendant of it.
    for (const TNoArvore* p = FAtual.No; p; p = p->Pai())
        if (p == no) atualRemovido = true;
    // A company's bond records first, then its own record (and the same below).
    RemoverRegistrosDe(no);
    Avisar([&](IObservadorArvore* o) { o->InicioRemocao(no); });
    auto& lista = pai ? pai->FFilhos : FRaizes;
    // Erasing the unique_ptr destroys the node and its subtree; only pai is used after this.
    lista.erase(std::remove_if(lista.begin(), lista.end(), [&](const auto& p) { return p.get() == no; }),
                lista.end());
    Avisar([](IObservadorArvore* o) { o->FimRemocao(); });
    if (atualRemovido) {
        FAtual = TRegistroArvore();
        FIndiceAtual = -1;
    } else if (FAtual.No) {
        FIndiceAtual = IndiceDoNo(FAtual.No);
    }
    // The company mark is recomputed from the bonds that remain.
    if (eraVinculo && pai) AtualizarEmpresa(pai);
}

void TArvore::AlterarMarca(TNoArvore* vinculo, int marca) {
    // Only "F" records take marks. The image, FAtual's copy and then the parent company are all
    // updated.
    TRegistroArvore* r = RegistroDoNo(vinculo);
    if (!r || r->Tipo != "F") return;
    r->Marca = marca;
    vinculo->Imagem = ImagemVinculo(marca);
    if (FAtual.No == vinculo) FAtual.Marca = marca;
    Avisar([&](IObservadorArvore* o) { o->NoAlterado(vinculo); });
    AtualizarEmpresa(vinculo->Pai());
}

int TArvore::SeguirMarcas() {
    // Reloads every bond's IC_ESTADO_MOVIMENTO and applies changed marks to "F" records. It
    // returns how many bonds changed and refreshes only companies that had a change.
    if (FRegistros.empty()) return 0;
    // The admission date is stored as DiasDaData, so bonds match by day, as in MesmaData.
    struct TChave {
        int tipo;
        qint64 inscricao, pis;
        int categoria;
        qint64 admissao;
        bool operator==(const TChave& o) const {
            return tipo == o.tipo && inscricao == o.inscricao && pis == o.pis && categoria == o.categoria &&
                   admissao == o.admissao;
        }
    };
    struct THash {
        size_t operator()(const TChave& k) const noexcept {
            // qHashMulti with seed 0 combines all five key fields.
            return qHashMulti(0, k.tipo, k.inscricao, k.pis, k.categoria, k.admissao);
        }
    };
    std::unordered_map<TChave, int, THash> estados;
    TDataSetPtr ds = DBUtils()->AbrirConsulta(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO "
        "FROM SVADBG04_VINCULO_EMPREGATICIO"));
    estados.reserve(static_cast<size_t>(ds->RecordCount()));
    // Fields are read by position, in the SELECT's column order.
    for (ds->First(); !ds->Eof(); ds->Next())
        estados[{ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64(), ds->Fields(2).AsInt64(), ds->Fields(3).AsInteger(),
                 DiasDaData(ds->Fields(4).AsDateTime())}] = ds->Fields(5).AsInteger();
    int alterados = 0;
    // One pass over the list: a company's bond records follow its own record.
    int empresa = -1;
    bool empresaMudou = false;
    // Runs when a new company starts and once at the end. It is skipped unless one of that
    // company's bonds changed, and notifies only if the mark or image differs.
    auto fecharEmpresa = [&] {
        if (empresa < 0 || !empresaMudou) return;
        TRegistroArvore& e = FRegistros[static_cast<size_t>(empresa)];
        std::vector<int> marcas;
        for (int j = empresa + 1; j < QuantidadeRegistros() && EhVinculo(FRegistros[static_cast<size_t>(j)]); ++j)
            if (FRegistros[static_cast<size_t>(j)].Tipo == "F") marcas.push_back(FRegistros[static_cast<size_t>(j)].Marca);
        const int marca = EstadoEmpresa(marcas);
        // The level-1 test limits marking to company nodes.
        if (e.No && e.No->Nivel() == 1 && (marca != e.Marca || e.No->Imagem != ImagemEmpresa(marca))) {
            e.Marca = marca;
            e.No->Imagem = ImagemEmpresa(marca);
            if (FAtual.No == e.No) FAtual.Marca = marca;
            Avisar([&](IObservadorArvore* o) { o->NoAlterado(e.No); });
        }
    };
    for (int i = 0; i < QuantidadeRegistros(); ++i) {
        TRegistroArvore& r = FRegistros[static_cast<size_t>(i)];
        if (EhEmpresa(r)) {
            fecharEmpresa();
            empresa = i;
            empresaMudou = false;
            continue;
        }
        if (r.Tipo != "F") continue;
        const auto it = estados.find({r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, DiasDaData(r.DataAdmissao)});
        // Bonds missing from the table or with an unchanged mark are skipped.
        if (it == estados.end() || it->second == r.Marca) continue;
        r.Marca = it->second;
        if (r.No) {
            r.No->Imagem = ImagemVinculo(r.Marca);
            Avisar([&](IObservadorArvore* o) { o->NoAlterado(r.No); });
        }
        if (FAtual.No && FAtual.No == r.No) FAtual.Marca = r.Marca;
        empresaMudou = true;
        ++alterados;
    }
    fecharEmpresa();
    return alterados;
}

TEscopoMovimento EscopoDoNo(const TNoArvore* no) {
    // A null or unknown node, or the root, gives a default scope. Level 1 gives the company scope.
    // Deeper nodes give the bond scope, and a "C" node yields its bond's key because its record
    // copies it.
    TEscopoMovimento e;
    TArvore* a = Arvore();
    const int i = a->IndiceDoNo(no);
    if (!no || i < 0 || no->Nivel() == 0) return e;
    const TRegistroArvore& r = a->Registro(i);
    e.tipoInscricao = r.TipoInscricao;
    e.inscricao = r.Inscricao;
    if (no->Nivel() == 1) {
        e.tipo = TEscopoMovimento::Empresa;
    } else {
        e.tipo = TEscopoMovimento::Vinculo;
        e.chave = {r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.DataAdmissao};
    }
    return e;
}

// Deletes every row of the table, with no condition.
void TArvore::EncerrarMovimento() { DBUtils()->ExecutarSQL("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO"); }
