/*
 * Builds, seals and registers two request files for the operator: the balance request (file type
 * 7, prefix SS) from chosen employment bonds, and the resend request (file type 6, prefix SP) from
 * payment guides. Each Gerar method runs the same order. MontarLinhas fills FLinhas and
 * FIdentificador from the responsible party and the database clock. The envelope is then prepared
 * under a provisional name, SelarPlano seals the lines, the entry is written to the register in a
 * transaction, and only then is the envelope put in place. A failure leaves a message code on the
 * object and returns false.
 */
#include "files/out/unTSolicitacaoSaldo.h"

#include "files/out/unTEnvelopadorTVL.h"
#include "files/out/unTEnvelopeProvisorio.h"
#include "files/out/unTLayoutSaldo.h"
#include "files/out/unTProtocolo.h"
#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace lq = leiaute_solicitacao;
namespace lr = leiaute_reenvio;

namespace {

// Writes the file's lines as the plain file of the envelope's work folder,
// seals it alone into the provisional envelope with the stamp's fields and
// deletes the plain file; the lines are dropped either way. False on failure,
// with the message code left on the file ("0489" when the plain file cannot be
// written, else the sealing's own) and no plain file left behind.
bool SelarPlano(TArquivo& arq, const QString& biblioteca, TEnvelopeProvisorio& envelope, const QString& nomePlano,
                const TSeloTVL& selo) {
    const QString pasta = envelope.PastaTrabalho();
    const QString plano = QDir(pasta).filePath(nomePlano);
    // Any early failure removes a possibly half-written plain file and drops the lines, so nothing
    // of the request stays on disk or in memory.
    if (pasta.isEmpty() || envelope.Provisorio().isEmpty() || !arq.SalvarLinhas(plano)) {
        QFile::remove(plano);
        arq.Linhas().clear();
        arq.DefinirCodigoMensagem(QStringLiteral("0489"));
        return false;
    }
    TArquivosTVL arquivos;
    arquivos.Adicionar(nomePlano);
    TEnvelopadorTVL env(biblioteca.isEmpty() ? QString::fromLatin1(TEnvelopadorTVL::BIBLIOTECA_PADRAO) : biblioteca);
    // Only the one plain file is sealed, from the work folder into the provisional path; the plain
    // file is removed whether sealing succeeded or not.
    const bool ok = env.Selar(pasta, envelope.Provisorio(), selo, arquivos);
    arq.Linhas().clear();
    QFile::remove(plano);
    if (!ok) arq.DefinirCodigoMensagem(env.CodigoMensagem());
    return ok;
}

// Time comes from the database server rather than the local clock, so identifiers and generation
// stamps follow one clock; the query on RDB$DATABASE returns one row.
QDateTime RelogioServidor() {
    auto ds = DBUtils()->AbrirConsulta(QStringLiteral("SELECT CURRENT_TIMESTAMP AS DATA FROM RDB$DATABASE"));
    ds->First();
    return ds->FieldByName("DATA").Valor().toDateTime();
}

QString SoDigitos(const QString& t) {
    QString r;
    for (QChar c : t)
        if (c.isDigit()) r += c;
    return r;
}

TDateTime DataDDMMAAAA(const QString& t) {
    const QDate d = QDate::fromString(t, QStringLiteral("ddMMyyyy"));
    return d.isValid() ? QDateParaData(d) : DataVazia;
}

struct TResp {
    int tipo = 0;
    qint64 inscricao = 0;
    QString nome;
};

TResp Responsavel() {
    TResp r;
    // Only companies in state R or A are read; descending order puts R first, so an R company is
    // the responsible party when one exists, and only the first row is used. ENegocio is thrown
    // when neither exists, and the Gerar methods do not catch it.
    auto ds = DBUtils()->AbrirConsulta(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA "
        "WHERE IC_ESTADO_EMPRESA IN ('R', 'A') ORDER BY IC_ESTADO_EMPRESA DESC"));
    if (ds->IsEmpty()) throw ENegocio(QStringLiteral("Não existe responsável cadastrado."));
    ds->First();
    r.tipo = ds->Fields(0).AsInteger();
    r.inscricao = ds->Fields(1).AsInt64();
    r.nome = ds->Fields(2).AsString().trimmed();
    return r;
}

// Digits of an inscription as the files write it: 14 for a CNPJ, 12 for a CEI.
QString InscricaoTexto(int tipo, qint64 numero) {
    // Example: type 2 and number 123 give twelve digits, 000000000123; any other type pads to
    // fourteen.
    return QString::number(numero).rightJustified(tipo == 2 ? 12 : 14, u'0');
}

} // namespace

// ======================================================== balance request

TSolicitacaoSaldoRecisorio::TSolicitacaoSaldoRecisorio() { DefinirPrefixoMensagem(QStringLiteral("SS")); }

QDateTime TSolicitacaoSaldoRecisorio::Agora() const { return FRelogio ? FRelogio() : RelogioServidor(); }

TArrRegRegistro TSolicitacaoSaldoRecisorio::ChavesDoCadastro(int tipoInscricao, qint64 inscricao) {
    TArrRegRegistro r;
    QString filtro;
    // A negative type or inscription leaves that filter out, so (-1, -1) lists every bond of every
    // company.
    if (tipoInscricao >= 0) filtro += " AND V.NU_TIPO_INSO_EMPRA = " + QString::number(tipoInscricao);
    if (inscricao >= 0) filtro += " AND V.NU_INSCRICAO = " + QString::number(inscricao);
    // The worker table is joined optionally, so a bond with no worker row is still listed.
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, E.NO_RAZAO_SOCIAL, V.NU_PIS, V.NU_CATEGORIA, "
        "V.DT_ADMISSAO_VINCULO, T.NO_EMPREGADO FROM SVADBG04_VINCULO_EMPREGATICIO V "
        "JOIN SVADBG02_EMPRESA E ON E.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = V.NU_INSCRICAO "
        "LEFT JOIN SVADBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS WHERE 1 = 1" + filtro +
        " ORDER BY V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO");
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // Each bond becomes a type 40 key with fixed-width fields: inscription zero-padded to 14,
        // PIS to 11, category to 2, and admission as ddMMyyyy.
        TRegRegistro k;
        k.TipoRegistro = QStringLiteral("40");
        k.TipoInscricao = QString::number(ds->Fields(0).AsInteger());
        k.Inscricao = QString::number(ds->Fields(1).AsInt64()).rightJustified(14, u'0');
        k.NomeEmpresa = ds->Fields(2).AsString().trimmed();
        k.PIS = QString::number(ds->Fields(3).AsInt64()).rightJustified(11, u'0');
        k.Categoria = QString::number(ds->Fields(4).AsInteger()).rightJustified(2, u'0');
        k.Admissao = DataParaQDate(ds->Fields(5).AsDateTime()).toString(QStringLiteral("ddMMyyyy"));
        k.NomeEmpregado = ds->Fields(6).AsString().trimmed();
        r.push_back(k);
    }
    return r;
}

QVector<TEmpresaSolicitada> TSolicitacaoSaldoRecisorio::EmpresasDoCadastro() {
    QVector<TEmpresaSolicitada> r;
    auto ds = DBUtils()->AbrirConsulta(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL FROM SVADBG02_EMPRESA "
        "WHERE IC_ESTADO_EMPRESA IN ('E', 'A') ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TEmpresaSolicitada e;
        e.TipoInscricao = ds->Fields(0).AsInteger();
        e.Inscricao = ds->Fields(1).AsInt64();
        e.Nome = ds->Fields(2).AsString().trimmed();
        r.append(e);
    }
    return r;
}

QVector<TVinculoSolicitado> TSolicitacaoSaldoRecisorio::VinculosDaEmpresa(int tipoInscricao, qint64 inscricao) {
    QVector<TVinculoSolicitado> r;
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT V.NU_TIPO_INSO_EMPRA, V.NU_INSCRICAO, V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO, "
        "T.NO_EMPREGADO, V.IC_ESTADO_MOVIMENTO FROM SVADBG04_VINCULO_EMPREGATICIO V "
        "LEFT JOIN SVADBG03_EMPREGADO T ON T.NU_PIS = V.NU_PIS WHERE V.NU_TIPO_INSO_EMPRA = " +
        QString::number(tipoInscricao) + " AND V.NU_INSCRICAO = " + QString::number(inscricao) +
        " ORDER BY V.NU_PIS, V.NU_CATEGORIA, V.DT_ADMISSAO_VINCULO");
    for (ds->First(); !ds->Eof(); ds->Next()) {
        TVinculoSolicitado v;
        v.Chave = TChaveVinculo::Ler(*ds);
        v.Nome = ds->FieldByName("NO_EMPREGADO").AsString().trimmed();
        v.EstadoMovimento = ds->FieldByName("IC_ESTADO_MOVIMENTO").AsInteger();
        r.append(v);
    }
    return r;
}

QString TSolicitacaoSaldoRecisorio::ChavesDaSelecao(QVector<TEmpresaSolicitada> empresas, TArrRegRegistro& chaves) {
    // The chaves list is cleared first and assigned only at the end, so it is empty after any
    // refusal. Codes: 0116 no company, 0228 a company with neither all workers nor any chosen
    // bond, 0350 a company with no registered bonds or a chosen bond not found.
    chaves.clear();
    if (empresas.isEmpty()) return QStringLiteral("0116");
    // The list is taken by value, so sorting leaves the caller's copy alone. stable_sort groups by
    // inscription type while keeping the caller's order within each type.
    std::stable_sort(empresas.begin(), empresas.end(), [](const TEmpresaSolicitada& a, const TEmpresaSolicitada& b) {
        return a.TipoInscricao < b.TipoInscricao;
    });
    TArrRegRegistro r;
    for (const TEmpresaSolicitada& e : empresas) {
        if (!e.TodosTrabalhadores && e.Vinculos.isEmpty()) return QStringLiteral("0228");
        const TArrRegRegistro todos = ChavesDoCadastro(e.TipoInscricao, e.Inscricao);
        if (todos.empty()) return QStringLiteral("0350");
        if (e.TodosTrabalhadores) {
            r.insert(r.end(), todos.begin(), todos.end());
            continue;
        }
        // The chosen bonds, in the PIS order of the company's list.
        int achados = 0;
        for (const TRegRegistro& k : todos) {
            const qint64 pis = k.PIS.toLongLong();
            const int categoria = k.Categoria.toInt();
            const TDateTime admissao = DataDDMMAAAA(k.Admissao);
            // Admission dates are compared by day through DiaDe, so a time part on either side
            // does not matter.
            for (const TChaveVinculo& v : e.Vinculos)
                if (v.pis == pis && v.categoria == categoria && DiaDe(v.admissao) == DiaDe(admissao)) {
                    r.push_back(k);
                    ++achados;
                    break;
                }
        }
        // Every chosen bond must match a registry row: with three chosen and only two matching
        // rows, the answer is 0350.
        if (achados != static_cast<int>(e.Vinculos.size())) return QStringLiteral("0350");
    }
    chaves = std::move(r);
    return QString();
}

QString TSolicitacaoSaldoRecisorio::MontarLinhas(const TArrRegRegistro& chaves) {
    FLinhas.clear();
    const TResp resp = Responsavel();
    const QDateTime agora = Agora();
    int seq = 1;
    TRegistroLayout h(lq::Cabecalho());
    // The header takes sequence 1 and every later line takes the next number, so the trailer's
    // sequence equals the line count.
    h.Numero("tipoInscricao", resp.tipo)
        .Texto("inscricao", InscricaoTexto(resp.tipo, resp.inscricao))
        .Data("geracao", QDateParaData(agora.date()))
        .Numero("sequencia", seq++);
    QString cab = h.Linha();
    // The identifier is composed from the server time and the header's first 31 characters, then
    // written into the header's identifier field; the same value is returned and becomes the
    // register key.
    FIdentificador = TUtilitarios::ComporIdentificadorArquivo(agora, cab.left(31));
    TRegistroLayout::Substituir(cab, lq::Cabecalho().Campo("identificador"), FIdentificador);
    FLinhas << cab;
    QString anterior;
    int empresas = 0;
    for (const TRegRegistro& k : chaves) {
        if (k.TipoRegistro != QLatin1String("40")) continue;
        const QString insc = SoDigitos(k.Inscricao);
        // A company line is written whenever the inscription digits differ from the previous
        // key's, which relies on one company's keys being adjacent, as ChavesDaSelecao gives them.
        // Example: one company with two bonds gives header 1, company 2, workers 3 and 4, and
        // trailer 5 counting one company.
        if (insc != anterior) {
            TRegistroLayout e(lq::Empresa());
            e.Digitos("tipoInscricao", SoDigitos(k.TipoInscricao)).Digitos("inscricao", insc).Numero("sequencia", seq++);
            FLinhas << e.Linha();
            ++empresas;
            anterior = insc;
        }
        TRegistroLayout t(lq::Trabalhador());
        t.Digitos("tipoInscricao", SoDigitos(k.TipoInscricao))
            .Digitos("inscricao", insc)
            .Digitos("pis", SoDigitos(k.PIS))
            .Digitos("categoria", SoDigitos(k.Categoria))
            .Data("admissao", DataDDMMAAAA(k.Admissao))
            .Numero("sequencia", seq++);
        FLinhas << t.Linha();
    }
    TRegistroLayout f(lq::Trailer());
    f.Numero("empresas", empresas).Numero("sequencia", seq++);
    FLinhas << f.Linha();
    return FIdentificador;
}

bool TSolicitacaoSaldoRecisorio::RegistrarSolicitacao(const QString& identificador, const QString& nomeArquivo,
                                                      const TArrRegRegistro& chaves) {
    TDBUtils* s = DBUtils();
    // A transaction is opened, then committed or rolled back here only when none is already open;
    // otherwise the caller's transaction decides.
    const bool iniciou = !s->EmTransacao();
    if (iniciou) s->IniciarTransacao();
    bool ok = true;
    try {
        TProtocolo p;
        p.Identificador = identificador;
        p.TipoArquivo = ARQUIVO_SOLICITACAO_SALDO;
        p.NomeArquivo = QDir::toNativeSeparators(nomeArquivo);
        p.Geracao = QDateTimeParaData(Agora());
        ok = p.Incluir();
        QString anterior;
        for (const TRegRegistro& k : chaves) {
            if (!ok) break;
            if (k.TipoRegistro != QLatin1String("40")) continue;
            const QString insc = SoDigitos(k.Inscricao);
            const int tipo = SoDigitos(k.TipoInscricao).toInt();
            if (insc != anterior) {
                // The company and worker rows carry no payment, totals or movement; they record
                // only who the request covers, with one company row per inscription change as in
                // MontarLinhas.
                ok = p.IncluirEmpresa(identificador, tipo, DataVazia, QString(), 0, k.NomeEmpresa, insc.toLongLong());
                anterior = insc;
                if (!ok) break;
            }
            ok = p.IncluirTrabalhador(identificador, tipo, 0, QString(), DataVazia, k.NomeEmpregado,
                                      SoDigitos(k.PIS).toLongLong(), insc.toLongLong(),
                                      SoDigitos(k.Categoria).toInt(), DataDDMMAAAA(k.Admissao));
        }
    } catch (const EBancoDados&) {
        ok = false;
    }
    if (iniciou) {
        if (ok) s->Commit();
        else s->Rollback();
    }
    // Any failed insert or database exception gives 0144, set after the rollback.
    if (!ok) DefinirCodigoMensagem(QStringLiteral("0144"));
    return ok;
}

bool TSolicitacaoSaldoRecisorio::SelarSolicitacao(TEnvelopeProvisorio& envelope, const QString& identificador) {
    const TResp resp = Responsavel();
    TSeloTVL selo;
    selo.Adicionar("tparquivo", "7");
    selo.Adicionar("tpresponsavel", QString::number(resp.tipo));
    // The responsible party is read again here, and its inscription goes into the stamp as a
    // plain, unpadded number.
    selo.Adicionar("inscresponsavel", QString::number(resp.inscricao));
    selo.Adicionar("nomeresponsavel", resp.nome);
    selo.Adicionar("nra", identificador);
    return SelarPlano(*this, FBiblioteca, envelope, QString::fromLatin1(NOME_SOLICITACAO_SALDO), selo);
}

bool TSolicitacaoSaldoRecisorio::GerarSolicitacao(const TArrRegRegistro& chaves, const QString& caminhoEnvelope) {
    // The prefix is reset on each call. A blank path returns false with no code set.
    DefinirPrefixoMensagem(QStringLiteral("SS"));
    LimparCodigoMensagem();
    FEnvelope.clear();
    if (caminhoEnvelope.trimmed().isEmpty()) return false;
    bool algum = false;
    // Only type 40 keys become lines, so a list without one is refused with 0088 before anything
    // is built.
    for (const TRegRegistro& k : chaves) algum = algum || k.TipoRegistro == QLatin1String("40");
    if (!algum) {
        DefinirCodigoMensagem(QStringLiteral("0088"));
        return false;
    }
    const QFileInfo info(caminhoEnvelope);
    const QString pasta = info.absolutePath();
    if (!QDir(pasta).exists()) {
        DefinirCodigoMensagem(QStringLiteral("0489"));
        return false;
    }
    // MontarLinhas can throw ENegocio when no responsible party is registered; this method does
    // not catch it.
    const QString id = MontarLinhas(chaves);
    // Sealed under a provisional name, registered, then put in place: no
    // envelope of an unregistered request, an earlier one kept until then.
    TEnvelopeProvisorio envelope(info.absoluteFilePath());
    if (!envelope.Preparar()) {
        FLinhas.clear();
        DefinirCodigoMensagem(QStringLiteral("0489"));
        return false;
    }
    // A sealing failure returns before any register row is written, keeping the code SelarPlano
    // left.
    if (!SelarSolicitacao(envelope, id)) return false;
    try {
        if (!RegistrarSolicitacao(id, info.absoluteFilePath(), chaves)) return false;
    } catch (const ECancelado&) {
        DefinirCodigoMensagem(QStringLiteral("0144"));
        return false;
    }
    // When putting the envelope in place fails, FEnvelope names the provisional file instead, and
    // the call still succeeds.
    FEnvelope = envelope.Efetivar() ? envelope.Final() : envelope.Provisorio();
    return true;
}

// ========================================================= resend request

TReenvioArqProcessado::TReenvioArqProcessado() { DefinirPrefixoMensagem(QStringLiteral("SP")); }

QDateTime TReenvioArqProcessado::Agora() const { return FRelogio ? FRelogio() : RelogioServidor(); }

QString TReenvioArqProcessado::CodigoBarras(const QString& linha48) {
    if (linha48.size() != 48) return QString();
    // Drops the character after each block of 11 (positions 11, 23, 35 and 47), so blocks 0-10,
    // 12-22, 24-34 and 36-46 make a 44-character code. Any length other than 48 gives an empty
    // string.
    return linha48.mid(0, 11) + linha48.mid(12, 11) + linha48.mid(24, 11) + linha48.mid(36, 11);
}

QString TReenvioArqProcessado::ValidarGuia(const TGuiaReenvio& g, const QVector<TGuiaReenvio>& existentes) {
    // Checks run in this order and the first failure's code is returned: 0240 no inscription, 0239
    // a type other than 1 or 2, 0021 or 0018 a bad CNPJ or CEI, 0063 no usable payment date, 0241
    // no typeable line, 0242 not 48 characters or not valid, 0471 the same typeable line already
    // in the list.
    if (g.Inscricao.trimmed().isEmpty()) return QStringLiteral("0240");
    if (g.TipoInscricao != 1 && g.TipoInscricao != 2) return QStringLiteral("0239");
    if (g.TipoInscricao == 1 && !TUtilitarios::ValidarCNPJ(g.Inscricao)) return QStringLiteral("0021");
    if (g.TipoInscricao == 2 && !TUtilitarios::ValidarCEI(g.Inscricao)) return QStringLiteral("0018");
    if (g.Pagamento == DataVazia || g.Pagamento == DataInvalida || !DataParaQDate(g.Pagamento).isValid())
        return QStringLiteral("0063");
    if (g.LinhaDigitavel.trimmed().isEmpty()) return QStringLiteral("0241");
    if (g.LinhaDigitavel.size() != 48 || !TUtilitarios::ValidarLinhaDigitavel(g.LinhaDigitavel))
        return QStringLiteral("0242");
    for (const TGuiaReenvio& e : existentes)
        if (e.LinhaDigitavel == g.LinhaDigitavel) return QStringLiteral("0471");
    return QString();
}

QString TReenvioArqProcessado::MontarLinhas(const QVector<TGuiaReenvio>& guias) {
    FLinhas.clear();
    const TResp resp = Responsavel();
    // The responsible party is kept in fields for SelarReenvio, so this call must come first.
    FTipoResp = resp.tipo;
    FInscResp = resp.inscricao;
    FNomeResp = resp.nome;
    const QDateTime agora = Agora();
    int seq = 1;
    TRegistroLayout h(lr::Cabecalho());
    h.Data("geracao", QDateParaData(agora.date()))
        .Numero("tipoInscricao", resp.tipo)
        .Numero("inscricao", resp.inscricao)
        .Texto("nome", resp.nome)
        .Numero("sequencia", seq++);
    QString cab = h.Linha();
    // As in the balance request, the identifier comes from the server time and a header prefix,
    // here its first 54 characters, and is written back into the header.
    FIdentificador = TUtilitarios::ComporIdentificadorArquivo(agora, cab.left(54));
    TRegistroLayout::Substituir(cab, lr::Cabecalho().Campo("identificador"), FIdentificador);
    FLinhas << cab;
    for (const TGuiaReenvio& g : guias) {
        TRegistroLayout r(lr::Guia());
        r.Numero("tipoInscricao", g.TipoInscricao)
            .Digitos("inscricao", SoDigitos(g.Inscricao))
            .Data("pagamento", g.Pagamento)
            .Digitos("codigoBarras", CodigoBarras(g.LinhaDigitavel))
            .Numero("sequencia", seq++);
        FLinhas << r.Linha();
    }
    TRegistroLayout f(lr::Trailer());
    // The trailer counts guides; each guide line above carries its typeable line converted to the
    // 44-character code.
    f.Numero("guias", guias.size()).Numero("sequencia", seq++);
    FLinhas << f.Linha();
    return FIdentificador;
}

bool TReenvioArqProcessado::RegistrarReenvio(const QString& nomeArquivo, const QVector<TGuiaReenvio>& guias) {
    TDBUtils* s = DBUtils();
    const bool iniciou = !s->EmTransacao();
    if (iniciou) s->IniciarTransacao();
    bool ok = true;
    try {
        TProtocolo p;
        p.Identificador = FIdentificador;
        p.TipoArquivo = ARQUIVO_REENVIO;
        p.NomeArquivo = QDir::toNativeSeparators(nomeArquivo);
        p.Geracao = QDateTimeParaData(Agora());
        ok = p.Incluir();
        // One company row per guide: the second guide of a company is its row 2.
        QHash<QString, int> guiasDaEmpresa;
        for (const TGuiaReenvio& g : guias) {
            if (!ok) break;
            const qint64 inscricao = SoDigitos(g.Inscricao).toLongLong();
            // A counter keyed by type and inscription numbers each company's guides from 1.
            // Example: guides for companies A, B, A give envio 1, 1 and 2. The typeable line is
            // stored as digits only.
            const int envio = ++guiasDaEmpresa[QString::number(g.TipoInscricao) + u'/' + QString::number(inscricao)];
            ok = p.IncluirGuiaReenvio(FIdentificador, g.TipoInscricao, inscricao, envio, g.Pagamento,
                                      SoDigitos(g.LinhaDigitavel));
        }
    } catch (const EBancoDados&) {
        ok = false;
    }
    if (iniciou) {
        if (ok) s->Commit();
        else s->Rollback();
    }
    if (!ok) DefinirCodigoMensagem(QStringLiteral("0144"));
    return ok;
}

bool TReenvioArqProcessado::SelarReenvio(TEnvelopeProvisorio& envelope) {
    TSeloTVL selo;
    selo.Adicionar("tparquivo", "6");
    selo.Adicionar("tpresponsavel", QString::number(FTipoResp));
    // A CNPJ responsible party is written formatted from its 14 padded digits; any other type is
    // written as its 12 padded digits.
    selo.Adicionar("inscresponsavel", FTipoResp == 1 ? TUtilitarios::FormatarCNPJ(InscricaoTexto(1, FInscResp))
                                                     : InscricaoTexto(2, FInscResp));
    selo.Adicionar("nomeresponsavel", FNomeResp);
    selo.Adicionar("nra", FIdentificador);
    return SelarPlano(*this, FBiblioteca, envelope, QString::fromLatin1(NOME_REENVIO), selo);
}

bool TReenvioArqProcessado::GerarReenvio(const QVector<TGuiaReenvio>& guias, const QString& caminhoEnvelope) {
    // Unlike GerarSolicitacao, this does not reset the message prefix; it relies on the SP set by
    // the constructor.
    LimparCodigoMensagem();
    FEnvelope.clear();
    // An empty guide list gives 0088 before the path is checked; after that, a blank path returns
    // false with no code.
    if (guias.isEmpty()) {
        DefinirCodigoMensagem(QStringLiteral("0088"));
        return false;
    }
    if (caminhoEnvelope.trimmed().isEmpty()) return false;
    const QFileInfo info(caminhoEnvelope);
    if (!QDir(info.absolutePath()).exists()) {
        DefinirCodigoMensagem(QStringLiteral("0489"));
        return false;
    }
    // The returned identifier is not needed here: it stays in FIdentificador, where sealing and
    // registering read it.
    MontarLinhas(guias);
    // As the balance request: sealed, registered, then put in place.
    TEnvelopeProvisorio envelope(info.absoluteFilePath());
    if (!envelope.Preparar()) {
        FLinhas.clear();
        DefinirCodigoMensagem(QStringLiteral("0489"));
        return false;
    }
    if (!SelarReenvio(envelope)) return false;
    try {
        if (!RegistrarReenvio(info.absoluteFilePath(), guias)) return false;
    } catch (const ECancelado&) {
        DefinirCodigoMensagem(QStringLiteral("0144"));
        return false;
    }
    FEnvelope = envelope.Efetivar() ? envelope.Final() : envelope.Provisorio();
    return true;
}
