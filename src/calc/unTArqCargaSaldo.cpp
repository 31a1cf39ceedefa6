/*
 * Imports a termination-balance return file. Each line's first character is its record type (0
 * header, 1 company, 2 account, 8 company total, 9 file total), and the checks run in a fixed
 * order: structure, totals, per-record fields, then the bond lookup. After that the accepted
 * accounts are stored in one transaction. Every fault goes through Registrar, which counts it and
 * writes an inconsistency row with the record's fields. The FContaValida and FContaRecusada flags,
 * one per line, carry each verdict from the record stage to the bond stage. FContas, FEstados and
 * FAtualiza are parallel lists filled by the bond stage and read by storing. Accounts whose bond
 * is in a movement are not stored; they become pending for ConfirmarContas.
 */
#include "calc/unTArqCargaSaldo.h"

#include "calc/unDatasProcesso.h"
#include "files/out/unTLayoutSaldo.h"
#include "files/out/unTProtocolo.h"
#include "registry/unTAlteracaoCadastral.h"
#include "registry/unTComplementoSaldo.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTRescisao.h"
#include "registry/unTVinculo.h"
#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace ls = leiaute_saldo;

namespace {

// An empty field is never numeric, so a missing field fails every Digitos check.
bool Digitos(const QString& c) {
    if (c.isEmpty()) return false;
    for (QChar x : c)
        if (x < u'0' || x > u'9') return false;
    return true;
}
// An empty string counts as blanks.
bool Brancos(const QString& c) {
    for (QChar x : c)
        if (x != u' ') return false;
    return true;
}
// The field must have exactly largura characters, so "000" fails a width of 28.
bool Zeros(const QString& c, int largura) {
    if (c.size() != largura) return false;
    for (QChar x : c)
        if (x != u'0') return false;
    return true;
}
// A DDMMAAAA field: empty date for zeros or blanks, invalid for the rest that
// is not a calendar day.
TDateTime DataCampo(const QString& c) {
    // Zeros is called with the field's own length, so zeros of any length mean no date. "31022020"
    // gives DataInvalida because QDate rejects 31 February, and "01022020" gives 1 February 2020.
    if (Brancos(c) || Zeros(c, c.size())) return DataVazia;
    if (c.size() != 8 || !Digitos(c)) return DataInvalida;
    const QDate d(c.mid(4, 4).toInt(), c.mid(2, 2).toInt(), c.left(2).toInt());
    return d.isValid() ? QDateParaData(d) : DataInvalida;
}
// An amount with two implied decimals, exact to the cent.
double Valor(const QString& c) { return Digitos(c) ? c.toLongLong() / 100.0 : 0.0; }
// Control characters in the C0 and C1 ranges become '?', one for one, so the text keeps its
// length.
QString Limpo(const QString& t) {
    QString r = t;
    for (QChar& c : r)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) c = u'?';
    return r;
}
// The admission date is written as a day count. EtapaGravacao uses this text to delete a bond's
// earlier accounts only once per file.
QString ChaveTexto(const TChaveVinculo& c) {
    return QString::number(c.tipoInscricao) + u'/' + QString::number(c.inscricao) + u'/' + QString::number(c.pis) +
           u'/' + QString::number(c.categoria) + u'/' + QString::number(DiasDaData(c.admissao));
}
// Type 1 is checked as a CNPJ and type 2 as a CEI over its last 12 characters. Any other type is
// invalid.
bool InscricaoValida(int tipo, const QString& numero) {
    if (tipo == 1) return TUtilitarios::ValidarCNPJ(numero);
    if (tipo == 2) return TUtilitarios::ValidarCEI(numero.right(12));
    return false;
}

} // namespace

// One name for each of the four progress steps that Etapas starts with IniciarPasso(1..4).
QStringList PassosCargaSaldo() {
    return {QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
            QStringLiteral("Incluindo informações na base"), QStringLiteral("Preparando visualização da tela")};
}

TArqCargaSaldo::TArqCargaSaldo() { FNumeroArquivo = INCONSISTENCIA_SALDO_RESCISORIO; }
TArqCargaSaldo::~TArqCargaSaldo() = default;

// The refusal hint is added only when at least one account was refused.
QString TArqCargaSaldo::ResumoContas(int gravadas, int recusadas) {
    QString r = QStringLiteral("Contas gravadas: %1. Contas recusadas: %2.").arg(gravadas).arg(recusadas);
    if (recusadas > 0)
        r += QStringLiteral(" As contas recusadas não foram gravadas; veja as inconsistências do arquivo de saldo "
                            "rescisório.");
    return r;
}

bool TArqCargaSaldo::Parar() const { return FProgresso && FProgresso->Cancelado(); }

// Messages 439 and 440 are the notices for company occurrences 1 and 2. They are written but not
// counted, so they do not fail the stage checks that compare FQuantidade. An index of -1 is a
// file-level fault with no line or record type. The header columns are filled only when the first
// line is a type-0 record.
void TArqCargaSaldo::Registrar(int indice, int mensagem, const QString& conteudo) {
    if (mensagem != 439 && mensagem != 440) ++FQuantidade;
    const QString l = indice >= 0 && indice < FLinhas.size() ? FLinhas.at(indice) : QString();
    const QChar tipo = indice >= 0 && indice < FTipos.size() ? FTipos.at(indice) : QChar();
    const QString cab = FLinhas.isEmpty() ? QString() : FLinhas.first();
    const bool comCabecalho = !FTipos.isEmpty() && FTipos.first() == u'0';
    QString nome, adm, cat, pis, razao, insc, tipoInsc;
    if (tipo == u'1') {
        razao = ls::Empresa().Ler(l, "razaoSocial").trimmed();
        insc = ls::Empresa().Ler(l, "inscricao");
        tipoInsc = ls::Empresa().Ler(l, "tipoInscricao");
    } else if (tipo == u'2') {
        nome = ls::Conta().Ler(l, "nome").trimmed();
        const TDateTime d = DataCampo(ls::Conta().Ler(l, "admissao"));
        adm = d > 0 ? DataParaQDate(d).toString(QStringLiteral("dd/MM/yyyy")) : QString();
        cat = ls::Conta().Ler(l, "categoria");
        pis = ls::Conta().Ler(l, "pis");
        insc = ls::Conta().Ler(l, "inscricao");
        tipoInsc = ls::Conta().Ler(l, "tipoInscricao");
    }
    // Only the five known record types are written as the record. An unknown type is left blank.
    const QString registro = (tipo == u'0' || tipo == u'1' || tipo == u'2' || tipo == u'8' || tipo == u'9')
                                 ? QString(tipo) : QString();
    GravarInconsistencia(Limpo(conteudo), registro, Limpo(nome), adm, Limpo(cat), Limpo(pis), Limpo(razao),
                         Limpo(insc), Limpo(tipoInsc),
                         comCabecalho ? Limpo(ls::Cabecalho().Ler(cab, "nome").trimmed()) : QString(),
                         comCabecalho ? Limpo(ls::Cabecalho().Ler(cab, "inscricao")) : QString(),
                         comCabecalho ? Limpo(ls::Cabecalho().Ler(cab, "tipoInscricao")) : QString(), mensagem,
                         indice + 1);
}

// All state is reset first so one object can import again. The Final guard's destructor runs on
// every exit, including exceptions, closing the file and dropping the command, the bond validator
// and the progress pointer.
bool TArqCargaSaldo::Importar(IProgressoTarefa* progresso) {
    FProgresso = progresso;
    FPendentes.clear();
    FContas.clear();
    FEstados.clear();
    FAtualiza.clear();
    FIncompleta = FCancelado = false;
    FQuantidade = FFatais = FGravadas = FRecusadas = 0;
    FIdentificador.clear();
    LimparCodigoMensagem();
    FComando = Sessao()->CriarComando(true);
    DefinirSqlInconsistencia(FComando.get());
    FValidadorVinculo = std::make_unique<TVinculo>();
    struct Final {
        TArqCargaSaldo* a;
        ~Final() {
            a->Fechar();
            a->DefinirSqlInconsistencia(nullptr);
            a->FValidadorVinculo.reset();
            a->FComando.reset();
            a->FProgresso = nullptr;
        }
    } final{this};
    LimparInconsistencias();

    DefinirLimitesLeitura(TAMANHO_MAXIMO_SALDO, ls::COMPRIMENTO + FOLGA_LINHA);
    // An unreadable file is recorded once with its name as message 151 and ends with code 0402.
    // Type and line lists are cleared so Registrar finds no header.
    if (!AbrirLeitura()) {
        FLinhas.clear();
        FTipos.clear();
        Registrar(-1, 151, FNomeArquivo);
        DefinirCodigoMensagem(QStringLiteral("0402"));
        return false;
    }
    // Blank lines at the end do no harm.
    while (!FLinhas.isEmpty() && FLinhas.constLast().trimmed().isEmpty()) FLinhas.removeLast();
    FTipos.clear();
    // An empty line gets type ' ', which the structure stage later reports as an unknown type.
    for (const QString& l : FLinhas) FTipos.append(l.isEmpty() ? QChar(u' ') : l.at(0));
    // Both flag vectors are indexed by line number. Only account lines ever become valid.
    FContaValida = QVector<bool>(FLinhas.size(), false);
    FContaRecusada = QVector<bool>(FLinhas.size(), false);
    // The progress maximum is four units per line, one for each step.
    if (FProgresso) FProgresso->DefinirMaximo(4 * static_cast<int>(FLinhas.size()));
    try {
        return Etapas();
    } catch (const ECancelado&) {
        FCancelado = true;
        return false;
    }
}

bool TArqCargaSaldo::Etapas() {
    // Records whether the stop came from a cancel request, sets the message code and returns
    // false.
    auto recusar = [&](const char* codigo) {
        FCancelado = Parar();
        DefinirCodigoMensagem(QString::fromLatin1(codigo));
        return false;
    };
    if (FProgresso) FProgresso->IniciarPasso(1);
    // 0401 survives only when the structure stage itself set it and recorded a fault. Unknown
    // types or a bad order (113, 135) end as 0402.
    if (!EtapaEstrutura()) return recusar(FQuantidade > 0 && CodigoMensagem() == "0401" ? "0401" : "0402");
    if (Parar()) return recusar("0402");
    // Any count or sum mismatch in the totals refuses the whole file.
    if (!EtapaTotais() || Parar()) return recusar("0402");
    if (FProgresso) {
        FProgresso->ConcluirPasso(1);
        FProgresso->IniciarPasso(2);
    }
    // A failing header or sequence refuses the file whole; a failing company
    // or account record only leaves its accounts out.
    EtapaRegistros();
    // FFatais comes only from the header or from a line with a bad sequence or length. Company and
    // account faults only mark accounts as refused.
    if (Parar() || FFatais > 0) return recusar("0402");
    if (!EtapaVinculos() || Parar()) return recusar("0402");
    // Refusals are counted after the bond stage, because that stage also refuses accounts whose
    // bond is missing.
    FRecusadas = static_cast<int>(std::count(FContaRecusada.cbegin(), FContaRecusada.cend(), true));
    if (FProgresso) {
        FProgresso->ConcluirPasso(2);
        FProgresso->IniciarPasso(3);
    }
    // EtapaGravacao sets its own message code when it fails.
    if (!EtapaGravacao()) return false;
    if (FProgresso) {
        FProgresso->ConcluirPasso(3);
        FProgresso->IniciarPasso(4);
        // The reload rebuilds the navigation tree, so with a progress object it runs through
        // ExecutarNaInterface.
        FProgresso->ExecutarNaInterface([] { RecarregarMovimento(true); });
        FProgresso->ConcluirPasso(4);
    } else {
        RecarregarMovimento(true);
    }
    // 0253 is set when accounts await confirmation and no company carried an occurrence. Otherwise
    // the code is 0402, even though the import succeeded.
    DefinirCodigoMensagem(!FPendentes.isEmpty() && !FIncompleta ? QStringLiteral("0253") : QStringLiteral("0402"));
    return true;
}

// ------------------------------------------------------------- structure

bool TArqCargaSaldo::EtapaEstrutura() {
    // The minimum shape is header, company, an account (unless the company has an occurrence), and
    // a trailer last. For example, 0,1,9 passes when the company has an occurrence, but 0,1,2
    // fails because it has no trailer.
    const int n = static_cast<int>(FLinhas.size());
    // Reads the occurrence field of line i; only a positive numeric value counts.
    auto ocorrencia = [&](int i) { return ls::Empresa().Ler(FLinhas.at(i), "ocorrencia").toInt() > 0; };
    if (n <= 2 || FTipos[0] != u'0' || FTipos[1] != u'1' || (!ocorrencia(1) && (n < 3 || FTipos[2] != u'2')) ||
        FTipos[n - 1] != u'9') {
        Registrar(-1, 401);
        DefinirCodigoMensagem(QStringLiteral("0401"));
        return false;
    }
    bool tiposBons = true;
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        // Every line with an unknown type is recorded before the file is refused, so the user sees
        // all of them.
        if (!QStringLiteral("01289").contains(FTipos[i])) {
            Registrar(i, 113, QString(FTipos[i]));
            tiposBons = false;
        }
    }
    if (!tiposBons) return false;
    for (int i = 1; i < n; ++i) {
        // A second header, or a trailer before the last line, refuses the file with 0401.
        if ((FTipos[i] == u'0') || (FTipos[i] == u'9' && i != n - 1)) {
            Registrar(i, 401);
            DefinirCodigoMensagem(QStringLiteral("0401"));
            return false;
        }
    }
    // Order: 1 → 2 (unless the company has an occurrence); 2 → 2 or 8; 8 → 1 or 9.
    bool comOcorrencia = false;
    // The pairs stop before the trailer, whose place was already checked.
    for (int i = 1; i < n - 1; ++i) {
        if (Parar()) return false;
        const QChar t = FTipos[i], prox = FTipos[i + 1];
        bool ok = true;
        if (t == u'1') {
            comOcorrencia = ocorrencia(i);
            // A company with an occurrence may have no accounts and go straight to 8, to another
            // company, or to the trailer.
            ok = prox == u'2' || (comOcorrencia && (prox == u'8' || prox == u'1' || prox == u'9'));
        } else if (t == u'2') {
            ok = prox == u'2' || prox == u'8';
        } else if (t == u'8') {
            ok = prox == u'1' || prox == u'9';
        }
        if (!ok) {
            // The fault is recorded on the line that breaks the order, not the one before it.
            Registrar(i + 1, 135);
            return false;
        }
        if (FProgresso) FProgresso->Avancar();
    }
    return true;
}

// ---------------------------------------------------------------- totals

bool TArqCargaSaldo::EtapaTotais() {
    const int n = static_cast<int>(FLinhas.size());
    // The company counters are reset at each type-1 record. The file counters run over the whole
    // file.
    qint64 contasEmpresa = 0, centavosEmpresa = 0, contas = 0, centavos = 0, empresas = 0, totalizadores = 0;
    const int antes = FQuantidade;
    // A non-numeric count or sum becomes -1, so it never equals a real count.
    auto num = [](const QString& c) { return Digitos(c) ? c.toLongLong() : -1; };
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        const QString& l = FLinhas.at(i);
        switch (FTipos[i].unicode()) {
        case u'1':
            ++empresas;
            contasEmpresa = centavosEmpresa = 0;
            break;
        case u'2': {
            const QString s = ls::Conta().Ler(l, "saldo");
            // A non-numeric balance adds 0 here; the record stage reports it separately.
            const qint64 c = Digitos(s) ? s.toLongLong() : 0;
            ++contasEmpresa;
            ++contas;
            centavosEmpresa += c;
            centavos += c;
            break;
        }
        case u'8': {
            ++totalizadores;
            const QString q = ls::TotalEmpresa().Ler(l, "quantidade"), v = ls::TotalEmpresa().Ler(l, "soma");
            // The type-8 record is compared with the accounts since the last company record.
            if (num(q) != contasEmpresa) Registrar(i, 357, QStringLiteral("Quantidade de Registro 2: ") + q);
            if (num(v) != centavosEmpresa) Registrar(i, 358, QStringLiteral("Valor Total do Saldo Disponível: ") + v);
            break;
        }
        case u'9': {
            const TLayout& t = ls::TotalArquivo();
            const QString e = t.Ler(l, "empresas"), c = t.Ler(l, "contas"), z = t.Ler(l, "totalizadores"),
                          v = t.Ler(l, "soma");
            if (num(e) != empresas) Registrar(i, 295, QStringLiteral("Quantidade de Registro 1: ") + e);
            if (num(c) != contas) Registrar(i, 343, QStringLiteral("Quantidade de Registro 2: ") + c);
            if (num(z) != totalizadores) Registrar(i, 344, QStringLiteral("Quantidade de Registro 8: ") + z);
            if (num(v) != centavos) Registrar(i, 330, QStringLiteral("Valor Total das Contas Apresentadas: ") + v);
            break;
        }
        default: break;
        }
        if (FProgresso) FProgresso->Avancar();
    }
    // The stage passes only if none of its checks recorded a fault. For example, a single wrong
    // company sum raises FQuantidade and fails it.
    return FQuantidade == antes;
}

// --------------------------------------------------------------- records

void TArqCargaSaldo::Sequencia(int i) {
    // The line's sequence field must equal its one-based line number, so the fifth line needs
    // "000005". The line must also have exactly ls::COMPRIMENTO characters. Any failure counts as
    // fatal.
    const QString s = TArquivo::Extrair(FLinhas.at(i), 155, 6);
    if (FLinhas.at(i).size() != ls::COMPRIMENTO || !Digitos(s) || s.toInt() != i + 1) {
        // A line out of place or of the wrong length: the file is damaged.
        ++FFatais;
        Registrar(i, 135, QStringLiteral("Número Sequêncial: ") + s);
    }
}

// The two flags are kept apart because skipped accounts (those under an occurrence company) are
// neither valid nor refused.
void TArqCargaSaldo::RecusarConta(int i) {
    FContaValida[i] = false;
    FContaRecusada[i] = true;
}

bool TArqCargaSaldo::EtapaRegistros() {
    const int n = static_cast<int>(FLinhas.size());
    // These flags carry state from each header or company record to the account records that
    // follow it.
    FCabecalhoValido = true;
    FEmpresaProcessada = false;
    FEmpresaValida = true;
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        switch (FTipos[i].unicode()) {
        case u'0': ValidarCabecalho(i); break;
        case u'1': ValidarEmpresa(i); break;
        case u'2':
            // Accounts under a company that was not processed (an occurrence or a bad header) are
            // not validated, so they are neither stored nor counted as refused.
            if (FEmpresaProcessada) ValidarConta(i);
            break;
        // Types 8 and 9 only get the sequence check. The header, company and account validators
        // call Sequencia themselves.
        default: Sequencia(i); break;
        }
        if (FProgresso) FProgresso->Avancar();
    }
    return true;
}

void TArqCargaSaldo::ValidarCabecalho(int i) {
    const QString& l = FLinhas.at(i);
    const TLayout& t = ls::Cabecalho();
    const int antes = FQuantidade;
    // The identifier is kept for registering the protocol return after storing.
    FIdentificador = t.Ler(l, "identificador");
    // A blank or all-zero identifier is reported as 450. A non-numeric identifier, or one that is
    // not 30 characters wide, is reported as 11.
    if (Brancos(FIdentificador) || Zeros(FIdentificador, 30))
        Registrar(i, 450, QStringLiteral("Identificador: ") + FIdentificador);
    else if (!Digitos(FIdentificador) || FIdentificador.size() != 30)
        Registrar(i, 11, QStringLiteral("Identificador: ") + FIdentificador);
    if (t.Ler(l, "tipoRemessa") != QLatin1String("3")) Registrar(i, 131, t.Ler(l, "tipoRemessa"));
    if (t.Ler(l, "servico") != QLatin1String("02")) Registrar(i, 246, t.Ler(l, "servico"));
    if (t.Ler(l, "fundo") != QLatin1String("VADR")) Registrar(i, 247, t.Ler(l, "fundo"));
    const QString tipo = t.Ler(l, "tipoInscricao"), insc = t.Ler(l, "inscricao");
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2")) Registrar(i, 129, tipo);
    else if (!Digitos(insc) || !InscricaoValida(tipo.toInt(), insc)) Registrar(i, tipo == "1" ? 21 : 18, insc);
    const QString g = t.Ler(l, "gravacao");
    FGravacao = DataCampo(g);
    if (FGravacao == DataVazia || FGravacao == DataInvalida)
        Registrar(i, 212, QStringLiteral("Data Gravação Arquivo: ") + g);
    if (!Brancos(t.Ler(l, "brancos"))) Registrar(i, 9, t.Ler(l, "brancos"));
    if (!Zeros(t.Ler(l, "zeros"), 28)) Registrar(i, 13, t.Ler(l, "zeros"));
    Sequencia(i);
    // The header is valid only if none of its checks, including the sequence, recorded a fault.
    FCabecalhoValido = FQuantidade == antes;
    // The header's faults refuse the whole file (the sequence counted itself).
    if (!FCabecalhoValido) ++FFatais;
}

void TArqCargaSaldo::ValidarEmpresa(int i) {
    // The flags are reset before the early return, so accounts under any company that follows a
    // bad header are skipped.
    FEmpresaProcessada = false;
    FEmpresaValida = true;
    if (!FCabecalhoValido) return;
    const int antes = FQuantidade;
    const QString& l = FLinhas.at(i);
    const TLayout& t = ls::Empresa();
    const QString oc = t.Ler(l, "ocorrencia");
    FOcorrenciaEmpresa = Digitos(oc) ? oc.toInt() : 0;
    // Occurrences 1 and 2 are written as the uncounted notices 439 and 440. Occurrence 3 writes
    // nothing, and anything above 3 is an error.
    if (!Digitos(oc)) Registrar(i, 11, QStringLiteral("Mensagem: ") + oc);
    else if (FOcorrenciaEmpresa > 3) Registrar(i, 248, QStringLiteral("Mensagem: ") + oc);
    else if (FOcorrenciaEmpresa == 1) Registrar(i, 439, QStringLiteral("Ocorrência:") + oc);
    else if (FOcorrenciaEmpresa == 2) Registrar(i, 440, QStringLiteral("Ocorrência:") + oc);
    const bool ocorrencia = FOcorrenciaEmpresa > 0;
    const QString tipo = t.Ler(l, "tipoInscricao"), insc = t.Ler(l, "inscricao");
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2")) Registrar(i, 129, tipo);
    else if (!Digitos(insc) || !InscricaoValida(tipo.toInt(), insc)) Registrar(i, tipo == "1" ? 21 : 18, insc);
    // A company with an occurrence must have a blank name (281), a zero Novra number (280) and no
    // accounting date (347).
    if (ocorrencia && !Brancos(t.Ler(l, "razaoSocial"))) Registrar(i, 281, t.Ler(l, "razaoSocial").trimmed());
    FEmpresaNovra = t.Ler(l, "empresaNovra");
    if (!Digitos(FEmpresaNovra)) Registrar(i, 11, QStringLiteral("Número Empresa Novra: ") + FEmpresaNovra);
    else if (ocorrencia && FEmpresaNovra.toLongLong() != 0)
        Registrar(i, 280, QStringLiteral("Número Empresa Novra: ") + FEmpresaNovra);
    const QString cr = t.Ler(l, "credito");
    FCredito = DataCampo(cr);
    if (FCredito == DataInvalida) Registrar(i, 212, QStringLiteral("Data Crédito: ") + cr);
    const QString co = t.Ler(l, "contabil");
    const TDateTime contabil = DataCampo(co);
    if (contabil == DataInvalida) Registrar(i, 212, QStringLiteral("Data Contábil: ") + co);
    else if (ocorrencia && contabil != DataVazia) Registrar(i, 347, QStringLiteral("Data Contábil: ") + co);
    else if (!ocorrencia && (contabil == DataVazia || DataParaQDate(contabil) < QDate(1967, 1, 1)))
        Registrar(i, 370, QStringLiteral("Data Contábil: ") + co);
    if (!Zeros(t.Ler(l, "zeros"), 66)) Registrar(i, 13, t.Ler(l, "zeros"));
    Sequencia(i);
    // Any occurrence marks the import incomplete, which turns the final code into 0402.
    if (ocorrencia) FIncompleta = true;
    FEmpresaProcessada = !ocorrencia;
    // Its accounts are still judged, but none of them is stored.
    FEmpresaValida = FQuantidade == antes;
}

void TArqCargaSaldo::ValidarConta(int i) {
    const QString& l = FLinhas.at(i);
    const TLayout& t = ls::Conta();
    const int antes = FQuantidade;
    const QString tipo = t.Ler(l, "tipoInscricao"), insc = t.Ler(l, "inscricao");
    if (tipo != QLatin1String("1") && tipo != QLatin1String("2")) Registrar(i, 129, tipo);
    else if (!Digitos(insc) || !InscricaoValida(tipo.toInt(), insc)) Registrar(i, tipo == "1" ? 21 : 18, insc);
    // The bond's own checks of category (the category table) and admission
    // date, before the bond is looked for in the registry.
    TVinculo& v = *FValidadorVinculo;
    const QString cat = t.Ler(l, "categoria");
    // A non-numeric category becomes -1 before it reaches the validator.
    v.Categoria = Digitos(cat) ? cat.toInt() : -1;
    if (!Digitos(cat)) Registrar(i, 11, QStringLiteral("Categoria: ") + cat);
    else if (!v.ValidarCategoria(true)) Registrar(i, v.CodigoMensagem().right(4).toInt(), cat);
    const QString pis = t.Ler(l, "pis");
    QString codigoPis;
    if (!Digitos(pis) || !TUtilitarios::ValidarPIS(pis, &codigoPis))
        Registrar(i, codigoPis.isEmpty() ? 11 : codigoPis.right(4).toInt(), QStringLiteral("PIS/PASEP: ") + pis);
    const QString a = t.Ler(l, "admissao");
    v.Admissao = DataCampo(a);
    if (!v.ValidarAdmissao(false)) Registrar(i, v.CodigoMensagem().right(4).toInt(), a);
    else if (v.Admissao == DataVazia) Registrar(i, 39, a); // an account needs its bond's admission
    const QString sc = t.Ler(l, "situacaoConta"), sp = t.Ler(l, "situacaoPis");
    const int situacao = Digitos(sc) ? sc.toInt() : -1;
    // An account that was not located must have zero Novra numbers, a zero or blank PIS situation,
    // a blank name, and a zero year and month.
    const bool naoLocalizada = situacao == SITUACAO_CONTA_NAO_LOCALIZADA;
    const QString en = t.Ler(l, "empresaNovra"), wn = t.Ler(l, "empregadoNovra");
    if (!Digitos(en)) Registrar(i, 11, QStringLiteral("Número Empresa Novra: ") + en);
    else if (naoLocalizada && en.toLongLong() != 0) Registrar(i, 215, en);
    if (!Digitos(wn)) Registrar(i, 11, QStringLiteral("Número Empregado Novra: ") + wn);
    else if (naoLocalizada && wn.toLongLong() != 0) Registrar(i, 282, wn);
    if (naoLocalizada) {
        if (!Zeros(sp, 2) && !Brancos(sp)) Registrar(i, 345, sp);
        if (!Brancos(t.Ler(l, "nome"))) Registrar(i, 283, t.Ler(l, "nome").trimmed());
    } else if (sp != QLatin1String("01") && sp != QLatin1String("02")) {
        Registrar(i, 285, sp);
    }
    // Situations outside 0..3 are reported, including the -1 that a non-numeric field becomes.
    if (situacao < 0 || situacao > 3) Registrar(i, 216, sc);
    const QString ano = t.Ler(l, "ano"), mes = t.Ler(l, "mes");
    if (!Digitos(ano) || !Digitos(mes)) {
        Registrar(i, 34, mes + ano);
    } else if (naoLocalizada && (ano.toInt() != 0 || mes.toInt() != 0)) {
        Registrar(i, 286, mes + ano);
    } else if (!naoLocalizada) {
        // A located account needs a month from 1 to 12. Year 0 passes, and years 1 to 1966 are
        // reported as 102.
        if (mes.toInt() < 1 || mes.toInt() > 12) Registrar(i, 34, mes + ano);
        else if (ano.toInt() > 0 && ano.toInt() < 1967) Registrar(i, 102, mes + ano);
    }
    const QString s = t.Ler(l, "saldo");
    if (!Digitos(s)) Registrar(i, 11, QStringLiteral("Saldo: ") + s);
    else if (situacao != 0 && s.toLongLong() > 0) Registrar(i, 379, s);
    if (!Zeros(t.Ler(l, "zeros"), 29)) Registrar(i, 13, t.Ler(l, "zeros"));
    Sequencia(i);
    // An account is valid only if it recorded no fault and its company record was valid. For
    // example, a clean account under a company with a bad inscription is refused.
    FContaValida[i] = FQuantidade == antes && FEmpresaValida;
    if (!FContaValida[i]) RecusarConta(i);
}

// ----------------------------------------------------------------- bonds

bool TArqCargaSaldo::EtapaVinculos() {
    // Company of each account: the last company record before it.
    QHash<QString, QString> nomes;
    const int n = static_cast<int>(FLinhas.size());
    // The credit date and occurrence of the latest company record are applied to each account that
    // follows it.
    TDateTime credito = DataVazia;
    int ocorrencia = 0;
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        const QString& l = FLinhas.at(i);
        if (FTipos[i] == u'1') {
            credito = DataCampo(ls::Empresa().Ler(l, "credito"));
            ocorrencia = ls::Empresa().Ler(l, "ocorrencia").toInt();
            continue;
        }
        // Refused and skipped accounts, and lines of types 0, 8 and 9, never have the valid flag,
        // so they stop here.
        if (!FContaValida[i]) continue;
        const TLayout& t = ls::Conta();
        TContaSaldoTrabalhador c;
        c.Chave = {t.Ler(l, "tipoInscricao").toInt(), t.Ler(l, "inscricao").toLongLong(), t.Ler(l, "pis").toLongLong(),
                   t.Ler(l, "categoria").toInt(), DataCampo(t.Ler(l, "admissao"))};
        c.EmpresaNovra = t.Ler(l, "empresaNovra");
        c.EmpregadoNovra = t.Ler(l, "empregadoNovra");
        c.NomeEmpregado = Limpo(t.Ler(l, "nome").trimmed());
        c.Saldo = Valor(t.Ler(l, "saldo"));
        c.SituacaoConta = t.Ler(l, "situacaoConta").toInt();
        c.SituacaoPIS = t.Ler(l, "situacaoPis").toInt();
        c.AnoCompetencia = t.Ler(l, "ano").toInt();
        c.MesCompetencia = t.Ler(l, "mes").toInt();
        c.Gravacao = FGravacao;
        c.SituacaoEmpresa = ocorrencia;
        // An unreadable credit date is stored as an empty date.
        c.CreditoJuros = credito == DataInvalida ? DataVazia : credito;
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT V.IC_ESTADO_MOVIMENTO, V.CO_MOVIMENTACAO, R.VR_DISSIDIO FROM SVADBG04_VINCULO_EMPREGATICIO V "
            "LEFT JOIN SVADBG06_INFORMACAO_RESCISAO R ON " + c.Chave.Condicao("R") + " WHERE " + c.Chave.Condicao("V"));
        // An account whose bond is not in the registry is reported as 289 and refused.
        if (ds->IsEmpty()) {
            Registrar(i, 289, QStringLiteral("PIS/PASEP: ") + t.Ler(l, "pis"));
            RecusarConta(i);
            continue;
        }
        ds->First();
        FContas.append(c);
        // A nonzero movement state later makes the account pending instead of stored.
        FEstados.append(ds->Fields(0).AsInteger());
        // The flag is false when the bond's movement code is "I3" or its rescission row has a
        // positive VR_DISSIDIO. It is passed on to IncluirConta.
        FAtualiza.append(!(ds->Fields(1).AsString().trimmed() == QLatin1String("I3") || ds->Fields(2).AsFloat() > 0));
        if (FProgresso) FProgresso->Avancar();
    }
    return true;
}

// --------------------------------------------------------------- storing

bool TArqCargaSaldo::EtapaGravacao() {
    TDBUtils* s = Sessao();
    // A transaction is started only if none is open. Commit and rollback then touch only the
    // transaction started here.
    const bool iniciou = !s->EmTransacao();
    if (iniciou) s->IniciarTransacao();
    QSet<QString> substituidos;
    try {
        for (int k = 0; k < FContas.size(); ++k) {
            if (Parar()) throw ECancelado();
            const TContaSaldoTrabalhador& c = FContas.at(k);
            const int estado = FEstados.at(k);
            // A bond in a movement is not written now. It is complete only with account situation
            // 0 and no PIS-matched name that disagrees.
            if (estado != 0) {
                TContaPendente p;
                p.Conta = c;
                p.EstadoMovimento = estado;
                p.Completa = c.SituacaoConta == 0 &&
                             !(c.SituacaoPIS == 2 && !TAlteracaoCadastral::NomeConfere(c.NomeEmpregado,
                                                                                        QString::number(c.Chave.pis)));
                FPendentes.append(p);
                continue;
            }
            const QString chave = ChaveTexto(c.Chave);
            // A bond's earlier accounts are deleted once, before its first account in this file.
            // With two lines for one bond, the first deletes and inserts and the second only
            // inserts, so both remain.
            if (!substituidos.contains(chave)) {
                TContaSaldoTrabalhador::ExcluirContas(c.Chave, true);
                substituidos.insert(chave);
            }
            c.IncluirConta(FAtualiza.at(k));
            ++FGravadas;
            // An account not matched to the PIS under another name: a pending name change.
            if (c.SituacaoPIS == 2 && !c.NomeEmpregado.isEmpty() &&
                !TAlteracaoCadastral::NomeConfere(c.NomeEmpregado, QString::number(c.Chave.pis))) {
                TAlteracaoCadastral alt;
                alt.TipoInscricao = QString::number(c.Chave.tipoInscricao);
                alt.Inscricao = QString::number(c.Chave.inscricao);
                alt.PIS = QString::number(c.Chave.pis);
                alt.Categoria = QString::number(c.Chave.categoria);
                alt.Admissao = c.Chave.admissao;
                alt.TipoAlteracao = QString::number(TAlteracaoCadastral::ALTERACAO_NOME);
                alt.EmpregadoNovra = c.EmpregadoNovra;
                alt.EmpresaNovra = c.EmpresaNovra;
                alt.ConteudoAnterior = c.NomeEmpregado;
                alt.Confirmacao = QStringLiteral("N");
                // An existing name change for the bond is updated; otherwise a new one is added.
                const bool ok = alt.ExisteAlteracaoNome() ? alt.Alterar() : alt.Incluir();
                if (!ok) throw EBancoDados(QStringLiteral("Não foi possível gravar a alteração cadastral."));
            }
            if (FProgresso) FProgresso->Avancar();
        }
        // The register entry of the request this file answers, when it is ours.
        if (!FIdentificador.isEmpty()) {
            TProtocolo p;
            p.Identificador = FIdentificador;
            p.RegistrarRetorno(true);
        }
        // This is the last cancellation check before committing, so a late cancel still rolls back
        // everything.
        if (Parar()) throw ECancelado();
        if (iniciou) s->Commit();
        return true;
    } catch (const ECancelado&) {
        if (iniciou) {
            // Rollback errors are swallowed so the original outcome stands.
            try { s->Rollback(); } catch (const std::exception&) {}
        }
        // Nothing was stored, so the pending list and the stored count are emptied to match.
        FPendentes.clear();
        FGravadas = 0;
        FCancelado = true;
        return false;
    } catch (const std::exception& e) {
        if (iniciou) {
            try { s->Rollback(); } catch (const std::exception&) {}
        }
        FPendentes.clear();
        FGravadas = 0;
        // A failure that follows a cancel request is treated as cancellation.
        if (Parar()) {
            FCancelado = true;
            return false;
        }
        ++FQuantidade;
        GravarInconsistencia(Limpo(QString::fromUtf8(e.what()).left(200)), QString(), QString(), QString(), QString(),
                             QString(), QString(), QString(), QString(), QString(), QString(), QString(), 144, 0);
        DefinirCodigoMensagem(QStringLiteral("0144"));
        return false;
    }
}

// ---------------------------------------------------------- confirmation

void TArqCargaSaldo::ConfirmarContas(const QVector<TContaPendente>& contas) {
    TDBUtils* s = DBUtils();
    const bool iniciou = !s->EmTransacao();
    if (iniciou) s->IniciarTransacao();
    try {
        // All pending bonds are cleared before any account is reinserted, so two pending accounts
        // of one bond both survive.
        for (const TContaPendente& p : contas) TContaSaldoTrabalhador::ExcluirContas(p.Conta.Chave, false);
        for (const TContaPendente& p : contas) {
            const TChaveVinculo& k = p.Conta.Chave;
            // Bonds in movement states 2 and 3 also have their calculation cleared.
            if (p.EstadoMovimento == 2 || p.EstadoMovimento == 3) {
                TRescisao r;
                if (!r.LimparCalculo(k.tipoInscricao, k.inscricao, k.pis, k.categoria, k.admissao))
                    throw EBancoDados(QStringLiteral("Não foi possível limpar o cálculo do vínculo."));
            }
            auto ds = s->AbrirConsulta(
                "SELECT V.CO_MOVIMENTACAO, R.VR_DISSIDIO FROM SVADBG04_VINCULO_EMPREGATICIO V "
                "LEFT JOIN SVADBG06_INFORMACAO_RESCISAO R ON " + k.Condicao("R") + " WHERE " + k.Condicao("V"));
            ds->First();
            // When the bond row is missing, the flag is true.
            const bool atualiza = ds->Eof() || !(ds->Fields(0).AsString().trimmed() == QLatin1String("I3") ||
                                                 ds->Fields(1).AsFloat() > 0);
            p.Conta.IncluirConta(atualiza);
            // The bond is released from the movement (state 0).
            s->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE " + k.Condicao());
            // Back out of the movement, the bond's complements are computed
            // again with the loaded index tables, and their total with them.
            TComplementoSaldo complemento;
            // A failed recalculation throws only when its code is 0144. Any other failure lets the
            // loop go on.
            if (!complemento.RecalcularTodos(k.tipoInscricao, k.inscricao, k.pis) &&
                complemento.CodigoMensagem() == QLatin1String("0144"))
                throw EBancoDados(QStringLiteral("Não foi possível recalcular os complementos de saldo do vínculo."));
            if (!TComplementoSaldo::AtualizarTotais(k.tipoInscricao, k.inscricao, k.pis, k.categoria, k.admissao))
                throw EBancoDados(QStringLiteral("Não foi possível atualizar o total dos complementos do vínculo."));
        }
        if (iniciou) s->Commit();
    } catch (...) {
        if (iniciou) {
            try { s->Rollback(); } catch (const std::exception&) {}
        }
        // After the rollback the same exception reaches the caller, and nothing from this call
        // stays stored.
        throw;
    }
}

// ------------------------------------------------------------------- job

bool TTarefaCargaSaldo::Executar(IProgressoTarefa& progresso) {
    // The importer is local, so its results are copied into the task before it is destroyed.
    TArqCargaSaldo a;
    a.DefinirNomeArquivo(FArquivo);
    const bool ok = a.Importar(&progresso);
    FCodigo = a.CodigoMensagem();
    FMotivoArquivo = a.MotivoLeitura();
    FPendentes = a.Pendentes();
    FGravadas = a.ContasGravadas();
    FRecusadas = a.ContasRecusadas();
    FCancelado = a.FoiCancelado();
    return ok;
}
