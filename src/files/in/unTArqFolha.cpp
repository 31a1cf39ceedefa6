/*
 * Reads a fixed-width file of responsible, company, worker, complement and totalizer records,
 * checks it in stages and stores it in the registry in one transaction. Importar builds the
 * working objects, reads the lines, drops unmarked trailing lines and computes each line's type
 * and report key; ImportarEtapas then runs structure, key and content checks and the store,
 * stopping after the first stage that records an inconsistency. Registrar writes each
 * inconsistency with the responsible, company and worker context taken from FChaves. The storing
 * stage reads the existing companies and bonds once into maps and writes each line with the
 * matching registry object. TTarefaFolha::Executar runs a fresh TArqFolha again when a store met
 * another connection's work.
 */
#include "files/in/unTArqFolha.h"

#include <QRandomGenerator>
#include <QThread>
#include <ibase.h>

#include "calc/unDatasProcesso.h"
#include "registry/unTComplementoSaldo.h"
#include "registry/unTEmpresa.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTRescisao.h"
#include "registry/unTResponsavel.h"
#include "registry/unTTrabalhador.h"
#include "registry/unTChavesEmMemoria.h"
#include "store/unTReferenciasEmMemoria.h"
#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"
#include "store/unTTransacaoPropria.h"
#include "store/unTUtilitarios.h"

#include <QFileInfo>

#include <algorithm>
#include <tuple>

namespace {

using U = TUtilitarios;

// Shorthand for TArquivo::Extrair. Every field below is read by the position and width of the
// record layout. MarcaFinal reads position TAMANHO_REGISTRO_FOLHA, and DescartarFinais reads the
// same character as index TAMANHO_REGISTRO_FOLHA - 1.
QString C(const QString& linha, int posicao, int largura) { return TArquivo::Extrair(linha, posicao, largura); }

// An empty field counts as blank, so DataDoCampo treats an empty string as no date rather than as
// a format error.
bool SoBrancos(const QString& campo) {
    for (QChar c : campo)
        if (c != u' ') return false;
    return true;
}

// An empty field also counts as all zeros. ValidarFinal therefore passes a filler that the record
// is too short to reach.
bool SoZeros(const QString& campo) {
    for (QChar c : campo)
        if (c != u'0') return false;
    return true;
}

// The width is checked first: a field of 50 nines fails for width 51, even though every character
// is a nine.
bool SoNoves(const QString& campo, int largura) {
    if (campo.size() != largura) return false;
    for (QChar c : campo)
        if (c != u'9') return false;
    return true;
}

// A message code left by a check ("0129", "82", "FE0062") as its number.
int NumeroCodigo(const QString& codigo) { return codigo.right(4).toInt(); }

// Characters that cannot travel in SQL text or in a report become "?".
QString Limpo(const QString& texto) {
    // The length never changes. C0 controls and the range 0x7F to 0x9F become '?', and every other
    // character, accents included, is kept.
    QString r = texto;
    for (QChar& c : r)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) c = u'?';
    return r;
}

// A bond's key as the conditions of a statement prepared once for every
// worker of the file, and the key's values for it.
const char* const CONDICAO_CHAVE = "NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? "
                                   "AND DT_ADMISSAO_VINCULO = ?";
// The values must follow the placeholders of CONDICAO_CHAVE in order: type, inscription, PIS,
// category and admission. The admission goes through ParametroData.
QVariantList ValoresChave(const TChaveVinculo& c) {
    return {c.tipoInscricao, c.inscricao, c.pis, c.categoria, TUtilitarios::ParametroData(c.admissao)};
}

// Type 2 with number 12345 gives "2/12345". CarregarExistentes and GravarLinha must both build
// keys this way for the map lookup to match.
QString ChaveEmpresa(int tipo, qint64 numero) { return QString::number(tipo) + u'/' + QString::number(numero); }

// The admission is written as a day count, so the same date gives the same text whether it came
// from the file or from the database.
QString ChaveVinculo(const TChaveVinculo& c) {
    return QString::number(c.tipoInscricao) + u'/' + QString::number(c.inscricao) + u'/' + QString::number(c.pis) +
           u'/' + QString::number(c.categoria) + u'/' + QString::number(DiasDaData(c.admissao));
}

// "dd/mm/yyyy" of a ddmmyyyy field that is a date, else empty.
QString DataTexto(const QString& ddmmaaaa) {
    // A field of "31122020" gives "31/12/2020". A blank, all-zero, non-numeric or impossible field
    // such as "31022020" gives an empty string.
    const TDateTime d = TArqFolha::DataDoCampo(ddmmaaaa);
    if (d == DataVazia || d == DataInvalida) return QString();
    return DataParaQDate(d).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// The order gives the step numbers 1 to 4 that ImportarEtapas passes to IniciarPasso and
// ConcluirPasso.
QStringList PassosImportacaoFolha() {
    return {QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
            QStringLiteral("Incluindo informações na base"), QStringLiteral("Preparando visualização da tela")};
}

// ============================================================== pure rules

int TArqFolha::TipoRegistro(const QString& linha) {
    // -1 marks a line that is too short to have a type. TipoConhecido rejects it, and the
    // structure stage reports it as 113.
    if (linha.size() < 2) return -1;
    const QChar a = linha.at(0), b = linha.at(1);
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return -1;
    // The value is read from the first two digits: "40..." gives 40. A letter in either place, as
    // in "4A", gives -1.
    return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
}

// Only these seven constants are accepted. Any other two-digit value and -1 both fail the first
// structure pass.
bool TArqFolha::TipoConhecido(int tipo) {
    switch (tipo) {
    case REG_CABECALHO: case REG_EMPRESA: case REG_TRABALHADOR: case REG_COMPLEMENTO_1:
    case REG_COMPLEMENTO_2: case REG_COMPLEMENTO_3: case REG_TOTALIZADOR: return true;
    default: return false;
    }
}

// An empty field is not numeric. Signs, blanks and decimal points also fail, so a blank numeric
// field gives message 11 in the stages.
bool TArqFolha::Numerico(const QString& campo) {
    if (campo.isEmpty()) return false;
    for (QChar c : campo)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Up to 15 digits are read, padded on the left and cut to the rightmost 15. The first 10 count as
// thousands and the last 5 as hundredths. For example, "000000000123456" gives 1 * 1000 + 23456 /
// 100 = 1234.56. Non-numeric text gives 0.
double TArqFolha::Valor15(const QString& campo) {
    if (!Numerico(campo)) return 0;
    const QString t = campo.rightJustified(15, u'0').right(15);
    return static_cast<double>(t.left(10).toLongLong()) * 1000.0 + t.right(5).toLongLong() / 100.0;
}

// formato is false only when the field is non-numeric or not 8 characters long. A well-formed but
// impossible date such as "31022020" gives DataInvalida with formato still true. Callers use this
// to tell message 212 apart from the object's own date check.
TDateTime TArqFolha::DataDoCampo(const QString& campo, bool* formato) {
    if (formato) *formato = true;
    if (SoBrancos(campo) || SoZeros(campo)) return DataVazia;
    if (!Numerico(campo) || campo.size() != 8) {
        if (formato) *formato = false;
        return DataInvalida;
    }
    // The field is read as ddmmyyyy: day from columns 1-2, month from 3-4, year from 5-8.
    const QDate d(campo.mid(4, 4).toInt(), campo.mid(2, 2).toInt(), campo.left(2).toInt());
    return d.isValid() ? QDateParaData(d) : DataInvalida;
}

// Lines are removed from the end until one has '*' at the layout's last position. If no line has
// it, the list ends empty. A line without the mark in the middle is kept, and MarcaFinal reports
// it later.
void TArqFolha::DescartarFinais(QStringList& linhas) {
    while (!linhas.isEmpty()) {
        const QString& l = linhas.constLast();
        if (l.size() >= TAMANHO_REGISTRO_FOLHA && l.at(TAMANHO_REGISTRO_FOLHA - 1) == u'*') break;
        linhas.removeLast();
    }
}

// =================================================================== object

TArqFolha::TArqFolha() {
    // The constructor sets the inconsistency file number and resets the working state, so a fresh
    // object can call Importar at once.
    FNumeroArquivo = INCONSISTENCIA_FOLHA_PAGAMENTO;
    DefinirSQL();
}

TArqFolha::~TArqFolha() = default;

// Resetting is all that DefinirSQL does here.
void TArqFolha::DefinirSQL() { Reiniciar(); }

// Every per-run field is cleared, so one object can import more than one file. Importar calls this
// again after creating its working objects.
void TArqFolha::Reiniciar() {
    FArquivoValido = true;
    FRegistroValido = true;
    FNovoItemArvore = false;
    FCancelado = false;
    FEtapa = 0;
    FQuantidadeInconsistencias = 0;
    FChaves.clear();
    FTipos.clear();
    FEmpresaAnterior = -1;
    FIndiceEmpresa = -1;
    FTemTrabalhadorAnterior = false;
    FTrabPis = 0;
    FTrabAdmissao = 0;
    FTrabCategoria = 0;
    FUltimoTrabalhador = TValoresTrabalhador();
    FCompetencias.clear();
    FAdmissoes.clear();
    FFPASEmpresa.clear();
    FEmpresasExistentes.clear();
    FVinculosExistentes.clear();
}

// Without a progress object a run can never be cancelled.
bool TArqFolha::Parar() const { return FProgresso && FProgresso->Cancelado(); }

// crescer is true only for a line the storing stage flagged as adding to the navigation tree.
void TArqFolha::Avancar(bool crescer) {
    if (FProgresso) FProgresso->Avancar(crescer);
}

// Runs without progress, so there is no cancel and the refresh at the end is called directly.
bool TArqFolha::Importar() { return Importar(nullptr); }

bool TArqFolha::Importar(IProgressoTarefa* progresso) {
    // FProgresso stays set for the whole run. The Final guard clears it on every exit.
    FProgresso = progresso;
    // 1. Working objects and state; the inconsistencies of the last run go.
    FResponsavel = std::make_unique<TResponsavel>();
    FEmpresa = std::make_unique<TEmpresa>();
    FTrabalhador = std::make_unique<TTrabalhador>();
    FComplemento = std::make_unique<TComplementoSaldo>();
    // Each working object is set with DefinirCarregarRelacionados(false) before any stage uses it.
    FResponsavel->DefinirCarregarRelacionados(false);
    FEmpresa->DefinirCarregarRelacionados(false);
    FTrabalhador->DefinirCarregarRelacionados(false);
    FComplemento->DefinirCarregarRelacionados(false);
    FNumeroArquivo = INCONSISTENCIA_FOLHA_PAGAMENTO;
    Reiniciar();
    LimparCodigoMensagem();
    // Inconsistencies are written beside the import's transaction.
    FComandoInconsistencia = Sessao()->CriarComando(true);
    DefinirSqlInconsistencia(FComandoInconsistencia.get());

    // The destructor runs on every return and on every exception. It closes the file, detaches the
    // inconsistency SQL before resetting the command it points to, then releases the working
    // objects and the progress pointer.
    struct Final {
        TArqFolha* a;
        ~Final() {
            a->Fechar();
            a->DefinirSqlInconsistencia(nullptr);
            a->FComandoInconsistencia.reset();
            a->FComplemento.reset();
            a->FTrabalhador.reset();
            a->FEmpresa.reset();
            a->FResponsavel.reset();
            a->FProgresso = nullptr;
        }
    } final{this};

    // The previous run's inconsistencies are cleared only once the new command is set and the
    // guard exists.
    LimparInconsistencias();

    // 2. The file.
    DefinirLimitesLeitura(TAMANHO_MAXIMO_FOLHA, TAMANHO_REGISTRO_FOLHA + FOLGA_LINHA);
    // If the file cannot be opened, FLinhas is emptied so Registrar finds no header context.
    // Message 151 names the file, with no record type and line number 0.
    if (!AbrirLeitura()) {
        FLinhas.clear();
        Registrar(-1, 151, FNomeArquivo, true);
        return false;
    }
    // 3. Lines without the end mark at the end of the file do no harm.
    DescartarFinais(FLinhas);
    const int n = static_cast<int>(FLinhas.size());
    // FTipos runs parallel to FLinhas: one type per line, with -1 where the first two characters
    // are not digits.
    FTipos.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) FTipos[static_cast<size_t>(i)] = TipoRegistro(FLinhas.at(i));
    // MontarChaves reads FTipos, so the types must be filled in first.
    MontarChaves();
    // Five steps per line: two structure passes, the key stage, the content stage and the store,
    // each calling Avancar once per line when it runs to the end.
    if (FProgresso) FProgresso->DefinirMaximo(5 * n);

    // A cancel (the job's transaction rolled back by another thread) ends the
    // run wherever it is met: no check or store turns it into an inconsistency.
    try {
        // Only ECancelado is handled here. An ENegocio, or any other exception, reaches the caller
        // with the Final guard already run.
        return ImportarEtapas();
    } catch (const ECancelado&) {
        FCancelado = true;
        return false;
    }
}

bool TArqFolha::ImportarEtapas() {
    // 4.-7. The stages; each one that records anything ends the import.
    if (FProgresso) FProgresso->IniciarPasso(1);
    FEtapa = 1;
    // EtapaChaves records every problem and returns false only on a cancel, so FArquivoValido
    // carries its verdict. Parar() decides whether a stop counts as a cancel or as an
    // inconsistency.
    if (!EtapaEstrutura() || !FArquivoValido) {
        FCancelado = Parar();
        return false;
    }
    FEtapa = 2;
    if (!EtapaChaves() || !FArquivoValido) {
        FCancelado = Parar();
        return false;
    }
    if (FProgresso) {
        FProgresso->ConcluirPasso(1);
        FProgresso->IniciarPasso(2);
    }
    FEtapa = 3;
    // One transaction from here on: the checks read the registry in it (one
    // snapshot, no commit per query) and the storing writes in it.
    TTransacaoPropria transacao(Sessao());
    transacao.Iniciar();
    FIniciouTransacao = transacao.Propria();
    if (!EtapaConteudo() || !FArquivoValido) {
        FCancelado = Parar();
        return false;
    }
    if (FProgresso) {
        FProgresso->ConcluirPasso(2);
        FProgresso->IniciarPasso(3);
    }
    FEtapa = 4;
    // On a false return, EtapaGravacao has already recorded the inconsistency or set FCancelado.
    if (!EtapaGravacao()) return false;
    transacao.Confirmar(); // committed by the storing stage: nothing left to undo
    if (FProgresso) FProgresso->ConcluirPasso(3);

    // 8. The navigation tree and the payment date follow the new registry.
    // The file is stored: a refresh that fails (a statement cut short by a
    // signal, a lost server) does not make the import a failure.
    auto recarregar = [] {
        try {
            RecarregarMovimento(true);
        } catch (const std::exception&) {
        }
    };
    // With a progress object the refresh goes through ExecutarNaInterface inside step 4. Without
    // one it is called directly.
    if (FProgresso) {
        FProgresso->IniciarPasso(4);
        FProgresso->ExecutarNaInterface(recarregar);
        FProgresso->ConcluirPasso(4);
    } else {
        recarregar();
    }
    // Success leaves stage 5 and an empty message code. The empty code is how the job window reads
    // success.
    FEtapa = 5;
    LimparCodigoMensagem();
    return true;
}

// ------------------------------------------------------------ line keys

void TArqFolha::MontarChaves() {
    // Builds each line's report key: record type, inscription and company name, and for worker and
    // complement lines the PIS, category and admission. The company name is carried from the last
    // company line, and name, birth and movement from the last worker line, so a complement
    // reports its worker's data.
    const int n = static_cast<int>(FLinhas.size());
    FChaves.assign(static_cast<size_t>(n), TRegRegistro());
    QString nomeEmpresa;
    // This points into FLinhas, which is not changed after reading, so the pointer stays valid for
    // the loop.
    const QString* ultimoTrabalhador = nullptr;
    for (int i = 0; i < n; ++i) {
        const QString& l = FLinhas.at(i);
        TRegRegistro& r = FChaves[static_cast<size_t>(i)];
        const int tipo = FTipos[static_cast<size_t>(i)];
        // The two characters are kept even for an unknown type. Registrar leaves them out when the
        // type is not known.
        r.TipoRegistro = C(l, 1, 2);
        switch (tipo) {
        case REG_CABECALHO:
            // The header carries its inscription at columns 55 and 56 and its name at 70. Company
            // lines use 3, 4 and 54.
            r.TipoInscricao = C(l, 55, 1);
            r.Inscricao = C(l, 56, 14);
            r.NomeEmpresa = C(l, 70, 30).trimmed();
            break;
        case REG_EMPRESA:
            r.TipoInscricao = C(l, 3, 1);
            r.Inscricao = C(l, 4, 14);
            nomeEmpresa = C(l, 54, 40).trimmed();
            r.NomeEmpresa = nomeEmpresa;
            break;
        case REG_TRABALHADOR:
        case REG_COMPLEMENTO_1:
        case REG_COMPLEMENTO_2:
        case REG_COMPLEMENTO_3: {
            r.TipoInscricao = C(l, 3, 1);
            r.Inscricao = C(l, 4, 14);
            r.NomeEmpresa = nomeEmpresa;
            r.PIS = C(l, 33, 11);
            r.Categoria = C(l, 52, 2);
            r.Admissao = C(l, 44, 8);
            if (tipo == REG_TRABALHADOR) ultimoTrabalhador = &l;
            // A complement before any worker line keeps empty name, birth and movement fields. The
            // structure stage reports such a file anyway.
            if (ultimoTrabalhador) {
                r.NomeEmpregado = C(*ultimoTrabalhador, 54, 70).trimmed();
                r.Nascimento = C(*ultimoTrabalhador, 139, 8);
                r.Movimentacao = C(*ultimoTrabalhador, 163, 2).trimmed();
            }
            if (tipo == REG_TRABALHADOR) {
                const QString pis = C(l, 33, 11);
                // Every worker with a numeric PIS is listed before any stage runs.
                // ValidarTrabalhador can then compare an admission with every record of the same
                // PIS, including later ones. The stored date may be DataVazia or DataInvalida.
                if (Numerico(pis)) FAdmissoes[pis.toLongLong()].append({pis.toLongLong(), DataDoCampo(C(l, 44, 8))});
            }
            break;
        }
        default: break;
        }
    }
}

// ------------------------------------------------------ inconsistencies

void TArqFolha::Registrar(int indice, int mensagem, const QString& conteudo, bool semRegistro) {
    // Any inconsistency makes the whole file invalid. ImportarEtapas stops after the current
    // stage.
    FArquivoValido = false;
    FRegistroValido = false;
    ++FQuantidadeInconsistencias;
    QString tipoResp, inscResp, nomeResp;
    if (!FLinhas.isEmpty() && !FTipos.empty() && FTipos[0] == REG_CABECALHO) {
        tipoResp = FChaves[0].TipoInscricao;
        inscResp = FChaves[0].Inscricao;
        nomeResp = FChaves[0].NomeEmpresa;
    }
    TRegRegistro r;
    // An index of -1 or out of range leaves an empty key and type -1. The entry then carries no
    // company or worker context.
    if (indice >= 0 && indice < static_cast<int>(FChaves.size())) r = FChaves[static_cast<size_t>(indice)];
    const int tipo = indice >= 0 && indice < static_cast<int>(FTipos.size()) ? FTipos[static_cast<size_t>(indice)] : -1;
    // Company context goes with company, worker and complement lines. Worker context goes only
    // with worker and complement lines.
    const bool empresa = tipo == REG_EMPRESA || tipo == REG_TRABALHADOR ||
                         (tipo >= REG_COMPLEMENTO_1 && tipo <= REG_COMPLEMENTO_3);
    const bool trabalhador = tipo == REG_TRABALHADOR || (tipo >= REG_COMPLEMENTO_1 && tipo <= REG_COMPLEMENTO_3);
    const QString registro = (semRegistro || !TipoConhecido(tipo)) ? QString() : r.TipoRegistro;
    GravarInconsistencia(Limpo(conteudo), registro, trabalhador ? Limpo(r.NomeEmpregado) : QString(),
                         trabalhador ? DataTexto(r.Admissao) : QString(), trabalhador ? Limpo(r.Categoria) : QString(),
                         trabalhador ? Limpo(r.PIS) : QString(), empresa ? Limpo(r.NomeEmpresa) : QString(),
                         empresa ? Limpo(r.Inscricao) : QString(), empresa ? Limpo(r.TipoInscricao) : QString(),
                         Limpo(nomeResp), Limpo(inscResp), Limpo(tipoResp), mensagem, indice + 1);
}

// Message codes are read by their last four characters: "0129" gives 129, "FE0062" gives 62 and
// "82" gives 82.
void TArqFolha::Registrar(int indice, const QString& codigo, const QString& conteudo) {
    Registrar(indice, NumeroCodigo(codigo), conteudo);
}

// ------------------------------------------------------- structure stage

bool TArqFolha::EtapaEstrutura() {
    // A file must have at least four lines: header, company, then worker first, and totalizer
    // last. Three lines (header, company, totalizer) fail with 385 at file level.
    const int n = static_cast<int>(FLinhas.size());
    auto tipo = [&](int i) { return FTipos[static_cast<size_t>(i)]; };
    if (n < 4 || tipo(0) != REG_CABECALHO || tipo(1) != REG_EMPRESA || tipo(2) != REG_TRABALHADOR ||
        tipo(n - 1) != REG_TOTALIZADOR) {
        Registrar(-1, 385, QString(), true);
        return false;
    }
    // First pass: every line of a known type.
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        if (!TipoConhecido(tipo(i))) {
            Registrar(i, 113, C(FLinhas.at(i), 1, 2), true);
            return false;
        }
        Avancar();
    }
    // Second pass: which record may follow which.
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        const int t = tipo(i);
        const int seguinte = i + 1 < n ? tipo(i + 1) : -1;
        if ((t == REG_CABECALHO && i != 0) || (t == REG_TOTALIZADOR && i != n - 1)) {
            Registrar(i, 135);
            return false;
        }
        if (t == REG_EMPRESA && seguinte != REG_TRABALHADOR) {
            Registrar(i + 1 < n ? i + 1 : i, 135);
            return false;
        }
        // A worker or complement must be followed by a company, worker, complement or totalizer.
        // Since the last line is already known to be a totalizer, seguinte is -1 only for that
        // line.
        if ((t == REG_TRABALHADOR || (t >= REG_COMPLEMENTO_1 && t <= REG_COMPLEMENTO_3)) &&
            !(seguinte == REG_EMPRESA || seguinte == REG_TRABALHADOR || seguinte == REG_TOTALIZADOR ||
              (seguinte >= REG_COMPLEMENTO_1 && seguinte <= REG_COMPLEMENTO_3))) {
            Registrar(i + 1 < n ? i + 1 : i, 135);
            return false;
        }
        Avancar();
    }
    return true;
}

// ------------------------------------------------------------- key stage

bool TArqFolha::EtapaChaves() {
    // Every line is checked and every problem is recorded. The stage does not stop at the first
    // one.
    const int n = static_cast<int>(FLinhas.size());
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        ChavesDaLinha(i);
        Avancar();
    }
    return true;
}

// The totalizer carries no key. The inscription is checked by TEmpresa only after a valid type,
// because its rule depends on the type. A non-numeric field gives 11 with its label. Header and
// company lines stop after the inscription.
bool TArqFolha::ChavesDaLinha(int i) {
    const QString& l = FLinhas.at(i);
    const int tipo = FTipos[static_cast<size_t>(i)];
    if (tipo == REG_TOTALIZADOR) return true;
    const bool cabecalho = tipo == REG_CABECALHO;
    const QString tipoInsc = cabecalho ? C(l, 55, 1) : C(l, 3, 1);
    const QString insc = cabecalho ? C(l, 56, 14) : C(l, 4, 14);
    TEmpresa& e = *FEmpresa;
    bool tipoOk = false;
    if (!Numerico(tipoInsc)) {
        Registrar(i, 11, QStringLiteral("Tipo de Inscrição: ") + tipoInsc);
    } else {
        e.DefinirTipoInscricao(tipoInsc.toInt());
        tipoOk = e.ValidarTipoInscricao();
        if (!tipoOk) Registrar(i, e.CodigoMensagem(), tipoInsc);
    }
    if (!Numerico(insc)) {
        Registrar(i, 11, QStringLiteral("Inscrição: ") + insc);
    } else if (tipoOk) {
        e.DefinirTipoInscricao(tipoInsc.toInt());
        e.DefinirInscricao(insc);
        if (!e.ValidarInscricao()) Registrar(i, e.CodigoMensagem(), insc);
    }
    if (tipo == REG_CABECALHO || tipo == REG_EMPRESA) return true;
    const QString pis = C(l, 33, 11);
    if (!Numerico(pis)) {
        Registrar(i, 11, QStringLiteral("PIS/PASEP: ") + pis);
    } else {
        QString codigo;
        // A PIS refused without a code is reported as "0109".
        if (!U::ValidarPIS(pis, &codigo)) Registrar(i, codigo.isEmpty() ? QStringLiteral("0109") : codigo, pis);
    }
    const QString adm = C(l, 44, 8);
    bool formato = true;
    const TDateTime admissao = DataDoCampo(adm, &formato);
    // A bad format or an impossible admission gives 212. A blank or all-zero admission passes
    // here, and an admission before 1900 gives 43.
    if (!formato || admissao == DataInvalida) {
        Registrar(i, 212, QStringLiteral("Data de Admissão: ") + adm);
    } else if (admissao != DataVazia && ClasseData(admissao) == cdAntes1900) {
        Registrar(i, 43, adm);
    }
    const QString cat = C(l, 52, 2);
    if (!Numerico(cat)) Registrar(i, 11, QStringLiteral("Categoria: ") + cat);
    return true;
}

// --------------------------------------------------------- content stage

bool TArqFolha::EtapaConteudo() {
    // Neither the reference tables nor the registry change while the records
    // are checked: their lookups are answered from memory.
    TReferenciasEmMemoria referencias;
    TChavesRegistroEmMemoria chaves(Sessao());
    const int n = static_cast<int>(FLinhas.size());
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        // FRegistroValido is reset per line, so it reflects only the current record.
        FRegistroValido = true;
        // An order error ends the content stage at that line. All the other checks record their
        // errors and go on.
        if (!OrdemDaLinha(i)) return false;
        switch (FTipos[static_cast<size_t>(i)]) {
        case REG_CABECALHO: ValidarCabecalho(i); break;
        case REG_EMPRESA: ValidarEmpresa(i); break;
        case REG_TRABALHADOR:
            ValidarTrabalhador(i);
            // Competences are tracked per worker: the list is emptied at each worker before its
            // complements are checked.
            FCompetencias.clear();
            break;
        case REG_COMPLEMENTO_1:
        case REG_COMPLEMENTO_2:
        case REG_COMPLEMENTO_3: ValidarComplemento(i); break;
        case REG_TOTALIZADOR: ValidarTotalizador(i); break;
        default: break;
        }
        Avancar();
    }
    return true;
}

// Company keys are the digits of type followed by inscription, such as "1" + "00012345678901"
// giving 100012345678901. A lower key than the last company gives 232 and an equal one gives 386.
// FEmpresaAnterior starts at -1, so the first company always passes.
bool TArqFolha::OrdemDaLinha(int i) {
    const QString& l = FLinhas.at(i);
    const int tipo = FTipos[static_cast<size_t>(i)];
    if (tipo == REG_EMPRESA) {
        const qint64 chave = (C(l, 3, 1) + C(l, 4, 14)).toLongLong();
        if (FEmpresaAnterior >= 0 && chave < FEmpresaAnterior) {
            Registrar(i, 232);
            return false;
        }
        if (chave == FEmpresaAnterior) {
            Registrar(i, 386);
            return false;
        }
        FEmpresaAnterior = chave;
        FIndiceEmpresa = i;
        FTemTrabalhadorAnterior = false;
        // The company's FPAS at column 214 is kept for ValidarTrabalhador of the workers that
        // follow.
        FFPASEmpresa = C(l, 214, 3);
        return true;
    }
    if (tipo == REG_TRABALHADOR) {
        const QString& empresa = FLinhas.at(FIndiceEmpresa);
        if (C(l, 3, 15) != C(empresa, 3, 15)) {
            Registrar(i, 349);
            return false;
        }
        const qint64 pis = C(l, 33, 11).toLongLong();
        const QString a = C(l, 44, 8);
        // The admission is rearranged to yyyymmdd so that it compares in date order: "15032010"
        // gives 20100315.
        const qint64 adm = (a.mid(4, 4) + a.mid(2, 2) + a.left(2)).toLongLong();
        const int cat = C(l, 52, 2).toInt();
        if (FTemTrabalhadorAnterior) {
            const auto atual = std::make_tuple(pis, adm, cat);
            const auto anterior = std::make_tuple(FTrabPis, FTrabAdmissao, FTrabCategoria);
            // Within a company, workers must ascend by (PIS, admission, category), compared field
            // by field. A lower tuple gives 232 and a repeated one gives 359. The flag is cleared
            // at each company, so the order restarts there.
            if (atual < anterior) {
                Registrar(i, 232);
                return false;
            }
            if (atual == anterior) {
                Registrar(i, 359);
                return false;
            }
        }
        FTemTrabalhadorAnterior = true;
        FTrabPis = pis;
        FTrabAdmissao = adm;
        FTrabCategoria = cat;
        return true;
    }
    if (tipo >= REG_COMPLEMENTO_1 && tipo <= REG_COMPLEMENTO_3) {
        // The preceding worker: the structure stage guarantees one before.
        int j = i - 1;
        while (j >= 0 && FTipos[static_cast<size_t>(j)] != REG_TRABALHADOR) --j;
        // Columns 33 to 53 hold PIS (11), admission (8) and category (2). A complement must repeat
        // its worker's inscription and these 21 characters, or it gets 349.
        if (j < 0 || C(l, 3, 15) != C(FLinhas.at(j), 3, 15) || C(l, 33, 21) != C(FLinhas.at(j), 33, 21)) {
            Registrar(i, 349);
            return false;
        }
    }
    return true;
}

// A missing end mark gives 211 with the character found. With the mark present, any non-blank
// slack after it also gives 211, with up to 20 of those characters.
void TArqFolha::MarcaFinal(int i) {
    const QString& l = FLinhas.at(i);
    if (C(l, TAMANHO_REGISTRO_FOLHA, 1) != QLatin1String("*"))
        Registrar(i, 211, C(l, TAMANHO_REGISTRO_FOLHA, 1));
    else if (l.size() > TAMANHO_REGISTRO_FOLHA && !SoBrancos(l.mid(TAMANHO_REGISTRO_FOLHA)))
        // Anything but blanks after the end mark: the record is longer than its layout.
        Registrar(i, 211, l.mid(TAMANHO_REGISTRO_FOLHA, 20));
}

// A zero filler that is not all zeros gives 13, and a blank filler that is not all blanks gives 9.
// The raw field is the content.
void TArqFolha::ValidarFinal(int i, int posicao, int largura, bool zeros) {
    const QString campo = C(FLinhas.at(i), posicao, largura);
    if (zeros ? !SoZeros(campo) : !SoBrancos(campo)) Registrar(i, zeros ? 13 : 9, campo);
}

// The header is mapped into FResponsavel first, so each Validar call reads this line's values.
void TArqFolha::ValidarCabecalho(int i) {
    const QString& l = FLinhas.at(i);
    TResponsavel& r = *FResponsavel;
    MapearResponsavel(l);
    const QString remessa = C(l, 54, 1);
    if (!Numerico(remessa)) Registrar(i, 11, QStringLiteral("Tipo Remessa: ") + remessa);
    else if (remessa != QLatin1String("2")) Registrar(i, 131, remessa);
    if (!r.ValidarTipoInscricao()) Registrar(i, r.CodigoMensagem(), C(l, 55, 1));
    if (!r.ValidarInscricao()) Registrar(i, r.CodigoMensagem(), C(l, 56, 14));
    if (!r.ValidarRazaoSocial()) Registrar(i, r.CodigoMensagem(), C(l, 70, 30));
    const QString telefone = C(l, 220, 12);
    // The 12-digit telephone is the DDD at columns 220-223 and the number at 224-231. Non-numeric
    // text gives 11 and skips both object checks.
    if (!Numerico(telefone)) {
        Registrar(i, 11, QStringLiteral("Telefone: ") + telefone);
    } else {
        if (!r.ValidarTelefone()) Registrar(i, r.CodigoMensagem(), C(l, 224, 8));
        if (!r.ValidarDDD()) Registrar(i, r.CodigoMensagem(), C(l, 220, 4));
    }
    if (!r.ValidarContato()) Registrar(i, r.CodigoMensagem(), C(l, 100, 20));
    if (!r.ValidarEmail()) Registrar(i, r.CodigoMensagem(), C(l, 232, 60));
    if (!r.ValidarLogradouro()) Registrar(i, r.CodigoMensagem(), C(l, 120, 50));
    if (!r.ValidarBairro()) Registrar(i, r.CodigoMensagem(), C(l, 170, 20));
    const QString cep = C(l, 190, 8);
    if (!Numerico(cep)) Registrar(i, 11, QStringLiteral("CEP: ") + cep);
    else if (!r.ValidarCEP()) Registrar(i, r.CodigoMensagem(), cep);
    if (!r.ValidarCidade()) Registrar(i, r.CodigoMensagem(), C(l, 198, 20));
    if (!r.ValidarUF()) Registrar(i, r.CodigoMensagem(), C(l, 218, 2));
    // Payment date of the deposits.
    const QString pagamento = C(l, 292, 8);
    const TDateTime data = DataDoCampo(pagamento);
    const QString conteudo = QStringLiteral("Data Recolhimento: ") + pagamento;
    // Only the first failing rule is reported: empty gives 62, impossible or not a valid class
    // gives 63, outside the payment window gives 201, and not a working day gives 397.
    if (data == DataVazia) Registrar(i, 62, conteudo);
    else if (data == DataInvalida || ClasseData(data) != cdValida) Registrar(i, 63, conteudo);
    else if (!Utilitarios()->DataNaJanelaPagamento(data)) Registrar(i, 201, conteudo);
    else if (!Utilitarios()->EhDiaUtil(data)) Registrar(i, 397, conteudo);
    // Columns 3-53 and 300-359 of the header must be blank.
    ValidarFinal(i, 3, 51, false);
    ValidarFinal(i, 300, 60, false);
    MarcaFinal(i);
}

void TArqFolha::ValidarEmpresa(int i) {
    const QString& l = FLinhas.at(i);
    TEmpresa& e = *FEmpresa;
    // The company is mapped first. Each numeric field gives 11 when it is not digits, and the
    // object's own rule runs only when it is.
    MapearEmpresa(l);
    if (!e.ValidarTipoInscricao()) Registrar(i, e.CodigoMensagem(), C(l, 3, 1));
    if (!e.ValidarInscricao()) Registrar(i, e.CodigoMensagem(), C(l, 4, 14));
    if (!e.ValidarRazaoSocial()) Registrar(i, e.CodigoMensagem(), C(l, 54, 40));
    const QString telefone = C(l, 194, 12);
    const bool telefoneNumerico = Numerico(telefone);
    if (!telefoneNumerico) Registrar(i, 11, QStringLiteral("Telefone: ") + telefone);
    else if (!e.ValidarTelefone()) Registrar(i, e.CodigoMensagem(), C(l, 198, 8));
    const QString cnae = C(l, 206, 7);
    if (!Numerico(cnae)) Registrar(i, 11, QStringLiteral("CNAE: ") + cnae);
    else if (!e.ValidarCNAE()) Registrar(i, e.CodigoMensagem(), cnae);
    const QString simples = C(l, 213, 1);
    if (!Numerico(simples)) Registrar(i, 11, QStringLiteral("Simples: ") + simples);
    else if (!e.ValidarSimples()) Registrar(i, e.CodigoMensagem(), simples);
    const QString fpas = C(l, 214, 3);
    if (!Numerico(fpas)) Registrar(i, 11, QStringLiteral("FPAS: ") + fpas);
    else if (!e.ValidarFPAS()) Registrar(i, e.CodigoMensagem(), fpas);
    // The DDD is checked only when the whole telephone is numeric, after the other field checks.
    if (telefoneNumerico && !e.ValidarDDD()) Registrar(i, e.CodigoMensagem(), C(l, 194, 4));
    if (!e.ValidarLogradouro()) Registrar(i, e.CodigoMensagem(), C(l, 94, 50));
    if (!e.ValidarBairro()) Registrar(i, e.CodigoMensagem(), C(l, 144, 20));
    const QString cep = C(l, 164, 8);
    if (!Numerico(cep)) Registrar(i, 11, QStringLiteral("CEP: ") + cep);
    else if (!e.ValidarCEP()) Registrar(i, e.CodigoMensagem(), cep);
    if (!e.ValidarCidade()) Registrar(i, e.CodigoMensagem(), C(l, 172, 20));
    if (!e.ValidarUF()) Registrar(i, e.CodigoMensagem(), C(l, 192, 2));
    // Columns 217-359 must be blank and columns 18-53 must be zeros. A company record has no
    // service taker.
    ValidarFinal(i, 217, 143, false);
    ValidarFinal(i, 18, 36, true);
    MarcaFinal(i);
}

void TArqFolha::ValidarTrabalhador(int i) {
    const QString& l = FLinhas.at(i);
    TTrabalhador& t = *FTrabalhador;
    TVinculo& v = *t.Vinculo();
    TRescisao& r = *v.Rescisao();
    MapearTrabalhador(l);
    // The bond's company gets the FPAS of the company line kept by OrdemDaLinha, and the bond's
    // inscription type.
    v.Empresa()->DefinirFPAS(FFPASEmpresa);
    v.Empresa()->DefinirTipoInscricao(v.TipoInscricao);

    // Records the failing object's own message code, with the given field as content.
    auto falha = [&](TNegocio& o, const QString& conteudo) { Registrar(i, o.CodigoMensagem(), conteudo); };
    // Company inscription (the key stage passed them; the record keeps its order).
    TEmpresa& e = *FEmpresa;
    e.DefinirTipoInscricao(C(l, 3, 1).toInt());
    e.DefinirInscricao(C(l, 4, 14));
    if (!e.ValidarTipoInscricao()) falha(e, C(l, 3, 1));
    if (!e.ValidarInscricao()) falha(e, C(l, 4, 14));
    // Service taker.
    const QString tipoTomador = C(l, 18, 1);
    if (!Numerico(tipoTomador)) Registrar(i, 11, QStringLiteral("Tipo Inscrição Tomador: ") + tipoTomador);
    else if (!v.ValidarTomador()) falha(v, tipoTomador);
    const QString tomador = C(l, 19, 14);
    if (!Numerico(tomador)) Registrar(i, 11, QStringLiteral("Inscrição Tomador: ") + tomador);
    else if (!v.ValidarInscricaoTomador()) falha(v, tomador);
    // Admission, with the other worker records of the same PIS.
    // Only the records of the same PIS can refuse the admission.
    static const QList<TAdmissaoArquivo> nenhuma;
    const auto mesmoPis = FAdmissoes.constFind(v.PIS);
    if (!v.ValidarAdmissao(true, mesmoPis == FAdmissoes.constEnd() ? &nenhuma : &*mesmoPis))
        falha(v, v.CodigoMensagem() == QLatin1String("0443") ? C(l, 139, 8) : C(l, 44, 8));
    if (!v.ValidarCategoria()) falha(v, C(l, 52, 2));
    if (!t.ValidarNome()) falha(t, C(l, 54, 70));
    const QString cpf = C(l, 275, 11);
    if (!Numerico(cpf)) Registrar(i, 11, QStringLiteral("CPF: ") + cpf);
    else if (!t.ValidarCPF()) falha(t, cpf);
    const QString ctps = C(l, 124, 7);
    if (!Numerico(ctps)) Registrar(i, 11, QStringLiteral("Número CTPS: ") + ctps);
    else if (!t.ValidarCTPS(false)) falha(t, ctps);
    const QString serie = C(l, 131, 5);
    if (!Numerico(serie)) Registrar(i, 11, QStringLiteral("Serie CTPS: ") + serie);
    else if (!t.ValidarSerieCTPS(false)) falha(t, serie);
    const QString sexo = C(l, 136, 1);
    if (!Numerico(sexo)) Registrar(i, 11, QStringLiteral("Sexo: ") + sexo);
    else if (!t.ValidarSexo()) falha(t, sexo);
    const QString grau = C(l, 137, 2);
    if (!Numerico(grau)) Registrar(i, 11, QStringLiteral("Grau Instrução: ") + grau);
    else if (!t.ValidarGrauInstrucao()) falha(t, grau);
    const QString nascimento = C(l, 139, 8);
    bool formato = true;
    // Each DataDoCampo call sets formato to true before checking, so reusing the flag is harmless.
    // A format error gives 212 and skips the object's date rule.
    DataDoCampo(nascimento, &formato);
    if (!formato) Registrar(i, 212, QStringLiteral("Data Nascimento: ") + nascimento);
    else if (!t.ValidarNascimento()) falha(t, nascimento);
    if (!v.ValidarCBO()) falha(v, C(l, 149, 6));
    const QString horas = C(l, 147, 2);
    if (!Numerico(horas)) Registrar(i, 11, QStringLiteral("Horas Trabalhadas: ") + horas);
    else if (!v.ValidarHoras()) falha(v, horas);
    if (!v.ValidarReposicaoVagas()) falha(v, C(l, 185, 1));
    if (!v.ValidarSaque()) falha(v, C(l, 173, 3));
    const QString banco = C(l, 286, 3);
    if (!Numerico(banco)) Registrar(i, 11, QStringLiteral("Banco: ") + banco);
    else if (!v.ValidarBanco()) falha(v, banco);
    const QString agencia = C(l, 289, 4);
    if (!Numerico(agencia)) Registrar(i, 11, QStringLiteral("Agência: ") + agencia);
    else if (!v.ValidarAgencia()) falha(v, agencia);
    const QString conta = C(l, 293, 13);
    if (!Numerico(conta)) Registrar(i, 11, QStringLiteral("Conta Corrente: ") + conta);
    else if (!v.ValidarConta()) falha(v, conta);
    const QString opcao = C(l, 155, 8);
    DataDoCampo(opcao, &formato);
    if (!formato) Registrar(i, 212, QStringLiteral("Data Opção: ") + opcao);
    else if (!v.ValidarDataOpcao()) falha(v, opcao);
    if (!v.ValidarMovimentacao()) falha(v, C(l, 163, 2));
    const QString dataMov = C(l, 165, 8);
    DataDoCampo(dataMov, &formato);
    if (!formato) Registrar(i, 212, QStringLiteral("Data Movimento: ") + dataMov);
    else if (!v.ValidarDataMovimentacao()) falha(v, dataMov);
    const QString aviso = C(l, 176, 1);
    bool avisoOk = false;
    if (!Numerico(aviso)) Registrar(i, 11, QStringLiteral("Aviso: ") + aviso);
    else if (!v.ValidarTipoAviso()) falha(v, aviso);
    else avisoOk = true;
    // The notice date is checked only after a numeric and accepted notice type.
    if (avisoOk) {
        const QString dataAviso = C(l, 177, 8);
        DataDoCampo(dataAviso, &formato);
        if (!formato) Registrar(i, 212, QStringLiteral("Data Aviso: ") + dataAviso);
        else if (!v.ValidarDataAviso()) falha(v, dataAviso);
    }
    const QString dataDissidio = C(l, 186, 8);
    DataDoCampo(dataDissidio, &formato);
    bool dissidioOk = false;
    if (!formato) Registrar(i, 212, QStringLiteral("Data Dissídio: ") + dataDissidio);
    else if (!r.ValidarDataDissidio()) falha(r, dataDissidio);
    else dissidioOk = true;
    // The agreement value is checked only after the agreement date passes.
    if (dissidioOk) {
        const QString valor = C(l, 194, 15);
        if (!Numerico(valor)) Registrar(i, 11, QStringLiteral("Valor Dissídio: ") + valor);
        else if (!r.ValidarDissidio()) falha(r, valor);
    }
    const QString anterior = C(l, 209, 15);
    if (!Numerico(anterior)) {
        Registrar(i, 11, QStringLiteral("Valor Remuneração do Mês Anterior a Rescisão: ") + anterior);
    } else {
        // The labour-reform check runs only when the previous month's pay is numeric. Its content
        // is the label plus the bond's Detalhe.
        if (!v.ValidarReformaTrabalhista())
            falha(v, QStringLiteral("Informações Rescisão - Reforma Trabalhista: ") + v.Detalhe);
        if (!r.ValidarRemuneracaoAnterior()) falha(r, anterior);
    }
    const QString doMes = C(l, 224, 15);
    if (!Numerico(doMes)) Registrar(i, 11, QStringLiteral("Valor Remuneração do Mês da Rescisão: ") + doMes);
    else if (!r.ValidarRemuneracaoRescisao()) falha(r, doMes);
    const QString valorAviso = C(l, 239, 15);
    if (!Numerico(valorAviso)) {
        Registrar(i, 11, QStringLiteral("Valor Aviso Indenizado: ") + valorAviso);
    } else {
        if (!r.ValidarValorAviso()) falha(r, valorAviso);
        // The I3 value rule is reported with the movement code at column 163 as content.
        if (!r.ValidarValoresI3(true)) falha(r, C(l, 163, 2));
    }
    // Alimony: indicator, percentage, value.
    const QString indicador = C(l, 254, 1).toUpper();
    if (!r.ValidarTipoPensao()) falha(r, C(l, 254, 1));
    const QString percentual = C(l, 255, 5);
    const QString valorPensao = C(l, 260, 15);
    const bool percentualNumerico = Numerico(percentual);
    const bool valorNumerico = Numerico(valorPensao);
    // The percentage has two decimals: "01250" gives 12.5.
    const double pct = percentualNumerico ? percentual.toInt() / 100.0 : 0.0;
    const double vlr = valorNumerico ? Valor15(valorPensao) : 0.0;
    if (!percentualNumerico) {
        Registrar(i, 11, QStringLiteral("Valor Percentual da Pensão: ") + percentual);
    } else if ((indicador == QLatin1String("P") || indicador == QLatin1String("N")) && vlr > 0) {
        Registrar(i, 334, valorPensao);
    } else {
        r.Pensao = pct;
        if (!r.ValidarPensaoPercentual(true)) falha(r, percentual);
    }
    if (!valorNumerico) {
        Registrar(i, 11, QStringLiteral("Valor da Pensão: ") + valorPensao);
    } else if ((indicador == QLatin1String("V") || indicador == QLatin1String("N")) && pct > 0) {
        Registrar(i, 335, percentual);
    } else {
        r.Pensao = vlr;
        if (!r.ValidarPensaoValor()) falha(r, valorPensao);
    }
    const QString saldo = C(l, 306, 15);
    // The balance is checked only for digits. MapearTrabalhador already turned it into
    // SaldoRescisorio.
    if (!Numerico(saldo)) Registrar(i, 11, QStringLiteral("Valor de Saldo Informado pela Empresa: ") + saldo);
    ValidarFinal(i, 321, 39, false);
    MarcaFinal(i);

    // What the complement records that follow need of this worker.
    FUltimoTrabalhador.chave = v.Chave();
    FUltimoTrabalhador.nascimento = t.Nascimento;
    FUltimoTrabalhador.opcao = v.DataOpcao;
    FUltimoTrabalhador.movimentacao = v.DataMovimentacao;
    FUltimoTrabalhador.dissidio = r.DataDissidio;
    FUltimoTrabalhador.codigoMovimentacao = v.Movimentacao;
    FUltimoTrabalhador.saldo = r.SaldoRescisorio;
}

void TArqFolha::ValidarComplemento(int i) {
    const QString& l = FLinhas.at(i);
    const int tipo = FTipos[static_cast<size_t>(i)];
    TComplementoSaldo& c = *FComplemento;
    c.DefinirChave(FUltimoTrabalhador.chave);
    // Complement records 1, 2 and 3 become "1", "2" and "3" by their offset from
    // REG_COMPLEMENTO_1.
    c.Complemento = QString::number(tipo - REG_COMPLEMENTO_1 + 1);
    TVinculo* v = c.Vinculo();
    v->DefinirChave(FUltimoTrabalhador.chave);
    v->DataOpcao = FUltimoTrabalhador.opcao;
    v->DataMovimentacao = FUltimoTrabalhador.movimentacao;
    v->Movimentacao = FUltimoTrabalhador.codigoMovimentacao;
    TRescisao* r = c.Rescisao();
    r->DataDissidio = FUltimoTrabalhador.dissidio;
    r->SaldoRescisorio = FUltimoTrabalhador.saldo;

    // 1. A bond with an agreement date or movement I3 takes no complements.
    if (!c.ValidarPermitido()) {
        Registrar(i, c.CodigoMensagem());
        return;
    }
    // 2. Fillers of the taker positions.
    ValidarFinal(i, 18, 1, true);
    ValidarFinal(i, 19, 14, true);
    // There are 14 pairs of 21 characters from column 54: a 6-character competence (yyyymm) and a
    // 15-character value. Pair 14 starts at 54 + 21 * 13 = 327 and ends at 347, so the filler
    // begins at 348.
    auto pos = [](int k) { return 54 + 21 * (k - 1); };
    auto competencia = [&](int k) { return C(l, pos(k), 6); };
    auto valor = [&](int k) { return C(l, pos(k) + 6, 15); };
    // 3. At least the first pair.
    bool todosZeros = true;
    // Only 14 full-width all-zero pairs give 360, reported with the worker's agreement date.
    for (int k = 1; k <= 14 && todosZeros; ++k)
        if (!SoZeros(C(l, pos(k), 21)) || C(l, pos(k), 21).size() != 21) todosZeros = false;
    if (todosZeros) Registrar(i, 360, U::DataParaTexto(FUltimoTrabalhador.dissidio));
    // 4. No gaps between filled pairs.
    for (int k = 1; k <= 13; ++k) {
        const bool vazio = competencia(k).toLongLong() == 0 && Valor15(valor(k)) == 0;
        const bool seguintePreenchido = competencia(k + 1).toLongLong() > 0 && Valor15(valor(k + 1)) > 0;
        if (vazio && seguintePreenchido) Registrar(i, 361, competencia(k + 1) + valor(k + 1));
    }
    // 5. Each pair.
    const QString tt = C(l, 1, 2);
    for (int k = 1; k <= 14; ++k) {
        const QString comp = competencia(k);
        const QString ano = comp.left(4);
        const QString mes = comp.mid(4, 2);
        if (!SoZeros(comp)) {
            // The key joins the record type with yyyymm. The same month is a duplicate (292) only
            // within complements of the same type for this worker.
            const QString chave = tt + ano + mes;
            if (FCompetencias.contains(chave)) Registrar(i, 292, ano + mes);
            else FCompetencias.insert(chave);
        }
        c.Ano = ano;
        c.Mes = mes;
        const QString vlr = valor(k);
        c.Remuneracao = Valor15(vlr);
        // Every pair, zero ones included, goes to ValidarCompetencia(true). Errors show the month
        // first: "202003" is reported as "032020".
        if (!c.ValidarCompetencia(true)) Registrar(i, c.CodigoMensagem(), mes + ano);
        if (!Numerico(vlr)) Registrar(i, 11, QStringLiteral("Valor da Competência: ") + vlr);
        else if (!c.ValidarRemuneracao()) Registrar(i, c.CodigoMensagem(), mes + ano);
    }
    // 6. Filler and end mark.
    ValidarFinal(i, 348, 12, false);
    MarcaFinal(i);
}

// Columns 3-53 must be 51 nines (else 10), and columns 54-308 and 309-359 must be blank.
void TArqFolha::ValidarTotalizador(int i) {
    const QString& l = FLinhas.at(i);
    const QString noves = C(l, 3, 51);
    if (!SoNoves(noves, 51)) Registrar(i, 10, noves);
    ValidarFinal(i, 54, 255, false);
    ValidarFinal(i, 309, 51, false);
    MarcaFinal(i);
}

// ---------------------------------------------------------------- mapping

void TArqFolha::MapearResponsavel(const QString& l) {
    // Text fields are trimmed, while CEP, DDD and telephone are kept as read. An impossible
    // payment date is stored as empty. ValidarCabecalho reports it from the raw field.
    TResponsavel& r = *FResponsavel;
    r.DefinirTipoInscricao(C(l, 55, 1).toInt());
    r.DefinirInscricao(C(l, 56, 14));
    r.DefinirRazaoSocial(C(l, 70, 30).trimmed());
    r.DefinirContato(C(l, 100, 20).trimmed());
    r.Endereco()->DefinirLogradouro(C(l, 120, 50).trimmed());
    r.Endereco()->DefinirBairro(C(l, 170, 20).trimmed());
    r.Endereco()->DefinirCEP(C(l, 190, 8));
    r.Endereco()->DefinirCidade(C(l, 198, 20).trimmed());
    r.Endereco()->DefinirUF(C(l, 218, 2).trimmed());
    r.DefinirDDD(C(l, 220, 4));
    r.DefinirTelefone(C(l, 224, 8));
    r.DefinirEmail(C(l, 232, 60).trimmed());
    const TDateTime pagamento = DataDoCampo(C(l, 292, 8));
    r.DefinirDataPagamento(pagamento == DataInvalida ? DataVazia : pagamento);
}

// A company record carries no contact or e-mail, so both are cleared. Otherwise the previous
// company's values would stay on the reused object.
void TArqFolha::MapearEmpresa(const QString& l) {
    TEmpresa& e = *FEmpresa;
    e.DefinirTipoInscricao(C(l, 3, 1).toInt());
    e.DefinirInscricao(C(l, 4, 14));
    e.DefinirRazaoSocial(C(l, 54, 40).trimmed());
    e.Endereco()->DefinirLogradouro(C(l, 94, 50).trimmed());
    e.Endereco()->DefinirBairro(C(l, 144, 20).trimmed());
    e.Endereco()->DefinirCEP(C(l, 164, 8));
    e.Endereco()->DefinirCidade(C(l, 172, 20).trimmed());
    e.Endereco()->DefinirUF(C(l, 192, 2).trimmed());
    e.DefinirDDD(C(l, 194, 4));
    e.DefinirTelefone(C(l, 198, 8));
    e.DefinirCNAE(C(l, 206, 7));
    e.DefinirSimples(C(l, 213, 1).toInt());
    e.DefinirFPAS(C(l, 214, 3));
    e.DefinirContato(QString());
    e.DefinirEmail(QString());
}

void TArqFolha::MapearTrabalhador(const QString& l) {
    TTrabalhador& t = *FTrabalhador;
    TVinculo& v = *t.Vinculo();
    // A trimmed all-zero number becomes empty ("0000000" gives ""). Any other text is kept
    // trimmed.
    auto mantido = [](const QString& campo) {
        const QString s = campo.trimmed();
        return (Numerico(s) && s.toLongLong() == 0) ? QString() : s;
    };
    auto data = [](const QString& campo) { return DataDoCampo(campo); };
    t.PIS = C(l, 33, 11);
    t.Nome = C(l, 54, 70).trimmed();
    t.CTPS = mantido(C(l, 124, 7));
    t.SerieCTPS = mantido(C(l, 131, 5));
    t.CPF = mantido(C(l, 275, 11));
    // QString::toInt gives 0 for non-numeric text, and ValidarTrabalhador reports such a field as
    // 11.
    t.Sexo = C(l, 136, 1).toInt();
    t.GrauInstrucao = C(l, 137, 2);
    t.Nascimento = data(C(l, 139, 8));
    t.DDDCelular = 0;
    t.Celular = 0;

    v.TipoInscricao = C(l, 3, 1).toInt();
    v.Inscricao = C(l, 4, 14).toLongLong();
    v.PIS = C(l, 33, 11).toLongLong();
    v.Categoria = C(l, 52, 2).toInt();
    v.Admissao = data(C(l, 44, 8));
    v.TipoInscricaoTomador = C(l, 18, 1).toInt();
    v.InscricaoTomador = C(l, 19, 14).toLongLong();
    v.Horas = C(l, 147, 2).toInt();
    v.CBO = C(l, 149, 6).trimmed().toUpper();
    v.DataOpcao = data(C(l, 155, 8));
    v.Movimentacao = C(l, 163, 2).trimmed().toUpper();
    v.DataMovimentacao = data(C(l, 165, 8));
    v.Saque = C(l, 173, 3).trimmed();
    v.TipoAviso = C(l, 176, 1).toInt();
    v.DataAviso = data(C(l, 177, 8));
    v.ReposicaoVagas = C(l, 185, 1);
    v.Banco = mantido(C(l, 286, 3));
    v.Agencia = mantido(C(l, 289, 4));
    v.Conta = mantido(C(l, 293, 13));
    // The same TTrabalhador serves every worker line. Fields the file does not carry are reset, so
    // nothing of the previous worker goes into this one's checks or rows.
    v.EstadoMovimento = 0;
    v.Validacao = false;
    v.Consignado = QStringLiteral("N");
    v.Consignados.clear();
    v.VagaPNE.clear();
    v.CBOReposicao.clear();
    v.DDDRecrutador = 0;
    v.TelefoneRecrutador = 0;
    v.AppNovra.clear();
    v.EmailReposicao.clear();
    v.Detalhe.clear();

    TRescisao& r = *v.Rescisao();
    // The rescission key is copied only after every key field of the bond is set.
    r.Chave = v.Chave();
    r.DataDissidio = data(C(l, 186, 8));
    r.Dissidio = Valor15(C(l, 194, 15));
    r.RemuneracaoAnterior = Valor15(C(l, 209, 15));
    r.RemuneracaoRescisao = Valor15(C(l, 224, 15));
    r.AvisoPrevio = Valor15(C(l, 239, 15));
    // V takes the 15-digit value, P takes the percentage divided by 100, and any other indicator
    // gives 0.
    r.TipoPensao = C(l, 254, 1).toUpper();
    if (r.TipoPensao == QLatin1String("V")) r.Pensao = Valor15(C(l, 260, 15));
    else if (r.TipoPensao == QLatin1String("P")) r.Pensao = C(l, 255, 5).toInt() / 100.0;
    else r.Pensao = 0;
    r.SaldoRescisorio = Valor15(C(l, 306, 15));
    // "E" marks a balance the company sent. GravarLinha recomputes the rescission balance of an
    // existing bond only for "N".
    r.OrigemSaldo = r.SaldoRescisorio > 0 ? QStringLiteral("E") : QStringLiteral("N");
    r.DepositoComplemento = 0;
}

// ---------------------------------------------------------- storing stage

void TArqFolha::CarregarExistentes() {
    // Company states and bond states, with the consigned flag, are read once into maps. They are
    // read in the store's transaction, keyed with ChaveEmpresa and ChaveVinculo so they compare
    // with the file's keys.
    FEmpresasExistentes.clear();
    FVinculosExistentes.clear();
    auto ds = Sessao()->AbrirConsulta(
        QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA FROM SVADBG02_EMPRESA"));
    for (ds->First(); !ds->Eof(); ds->Next())
        FEmpresasExistentes.insert(ChaveEmpresa(ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64()),
                                   ds->Fields(2).AsString().trimmed());
    ds = Sessao()->AbrirConsulta(QStringLiteral(
        "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, "
        "IC_CONSIGNADO FROM SVADBG04_VINCULO_EMPREGATICIO"));
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const TChaveVinculo c{ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64(), ds->Fields(2).AsInt64(),
                              ds->Fields(3).AsInteger(), ds->Fields(4).AsDateTime()};
        // A bond counts as consigned only when IC_CONSIGNADO, trimmed and upper-cased, is "S".
        FVinculosExistentes.insert(ChaveVinculo(c), {ds->Fields(5).AsInteger(),
                                                     ds->Fields(6).AsString().trimmed().toUpper() == "S"});
    }
}

bool TArqFolha::EtapaGravacao() {
    TDBUtils* s = Sessao();
    // The flag is read once, so the commit and rollback below act only on a transaction that
    // ImportarEtapas itself began.
    const bool iniciou = FIniciouTransacao;
    int falhou = -1;
    QString codigoFalha;
    QString conteudoFalha;
    const int n = static_cast<int>(FLinhas.size());
    try {
        CarregarExistentes();
        for (int i = 0; i < n; ++i) {
            if (Parar()) break;
            // The loop stops at the first line that cannot be stored, or on a cancel.
            if (!GravarLinha(i)) {
                falhou = i;
                break;
            }
            Avancar(FNovoItemArvore);
            FNovoItemArvore = false;
        }
        if (falhou < 0 && !Parar()) {
            // Totals and adjustments run only after every line is stored and before the commit.
            TComplementoSaldo::AtualizarTotais(-1, -1, -1, -1, DataVazia);
            // The marks the file set are settled in the same transaction: a
            // failure or a kill before the commit leaves neither the file nor a
            // bond with the refilling mark.
            Utilitarios()->AjustarAposImportacao();
            if (Parar()) throw ECancelado();
            if (iniciou) {
                s->Commit();
                FIniciouTransacao = false;
            }
            return true;
        }
    } catch (const ENegocio&) {
        // A business exception rolls back a transaction begun here and is passed on unchanged.
        if (iniciou) s->Rollback();
        throw;
    } catch (const std::exception&) {
        if (falhou < 0) falhou = FChaves.empty() ? 0 : std::max(0, n - 1);
    }
    // A failed or cancelled store leaves nothing of the file.
    if (iniciou) s->Rollback();
    // A cancel ends the stage after the rollback without recording an inconsistency.
    if (Parar()) {
        FCancelado = true;
        return false;
    }
    codigoFalha = FComplemento ? FComplemento->CodigoMensagem() : QString();
    // A complement refused with the complement's code "0372" gives 372, with month and year. Every
    // other failure gives 250 at the failing line.
    if (falhou >= 0 && FTipos[static_cast<size_t>(falhou)] >= REG_COMPLEMENTO_1 &&
        FTipos[static_cast<size_t>(falhou)] <= REG_COMPLEMENTO_3 && codigoFalha == QLatin1String("0372"))
        Registrar(falhou, 372, FComplemento->Mes + FComplemento->Ano, false);
    else
        Registrar(falhou, 250);
    return false;
}

namespace {
// Whether the database has no responsible party yet, or has the one with this
// inscription number (the type alone may change, as when the party is edited).
bool MesmoResponsavelDoBanco(qint64 inscricao) {
    // Returns false at the first company in state R or A whose inscription differs. With no such
    // row it returns true.
    auto ds = DBUtils()->AbrirConsulta(QStringLiteral(
        "SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')"));
    for (ds->First(); !ds->Eof(); ds->Next())
        if (ds->Fields(0).AsInt64() != inscricao) return false;
    return true;
}
} // namespace

// Each line type is stored by its registry object. A refused store returns false, a business
// exception is passed on, and any other exception counts as a refused line.
bool TArqFolha::GravarLinha(int i) {
    const QString& l = FLinhas.at(i);
    const int tipo = FTipos[static_cast<size_t>(i)];
    try {
        switch (tipo) {
        case REG_CABECALHO: {
            MapearResponsavel(l);
            TResponsavel& r = *FResponsavel;
            r.ValidarDDD();
            // On a server several seats share the database of one responsible
            // party: a file of another party would take the others' registry
            // over. It is refused as a failed store (250); the party already
            // there is read in this import's transaction (an import of another
            // party committed meanwhile makes this one conflict and run again).
            if (TIbxUtils::EhRemoto(Sessao()->Caminho()) && !MesmoResponsavelDoBanco(r.InscricaoNumero()))
                return false;
            if (!r.GravarResponsavel()) return false;
            if (!r.GravarDataPagamento()) return false;
            // The first header stored into a registry with no companies adds to the navigation
            // tree.
            if (FEmpresasExistentes.isEmpty()) FNovoItemArvore = true;
            return true;
        }
        case REG_EMPRESA: {
            MapearEmpresa(l);
            TEmpresa& e = *FEmpresa;
            e.ValidarDDD();
            const QString chave = ChaveEmpresa(e.TipoInscricao(), e.InscricaoNumero());
            const QString estado = FEmpresasExistentes.value(chave);
            if (estado == QLatin1String("E") || estado == QLatin1String("A")) {
                if (!e.Alterar()) return false;
                if (C(l, 3, 15) == C(FLinhas.at(0), 55, 15) && !e.PromoverResponsavel()) return false;
            } else {
                if (!e.Incluir()) return false;
                FNovoItemArvore = true;
            }
            return true;
        }
        case REG_TRABALHADOR: {
            MapearTrabalhador(l);
            TTrabalhador& t = *FTrabalhador;
            TVinculo& v = *t.Vinculo();
            const TChaveVinculo chave = v.Chave();
            const QString reposicao = v.ReposicaoVagas.trimmed().toUpper();
            auto it = FVinculosExistentes.constFind(ChaveVinculo(chave));
            if (it != FVinculosExistentes.constEnd()) {
                const int estadoAnterior = it->estado;
                // An existing bond keeps its movement state, except that 2 becomes 0.
                v.EstadoMovimento = estadoAnterior == 2 ? 0 : estadoAnterior;
                if (it->consignado) {
                    // The loans typed on the worker form stay with the bond.
                    v.Consignado = QStringLiteral("S");
                    // The first row is a heading, and the stored loans of the bond follow.
                    v.Consignados = {{QStringLiteral("Instituição"), QStringLiteral("Contrato"),
                                      QStringLiteral("Data")}};
                    auto ds = TTrabalhador::ListarConsignados(chave.tipoInscricao, chave.inscricao, chave.admissao,
                                                              chave.categoria, chave.pis);
                    for (ds->First(); !ds->Eof(); ds->Next())
                        v.Consignados.append({ds->Fields(0).AsString().trimmed(), ds->Fields(1).AsString().trimmed(),
                                              U::DataParaTexto(ds->Fields(2).AsDateTime())});
                }
                if (!t.Alterar()) return false;
                // When a bond is replaced, its registration changes and complements are deleted.
                // Its account rows are deleted unless the earlier state was 2 or 3.
                Sessao()->ExecutarPreparado(QStringLiteral("DELETE FROM SVADBG05_ALTERACAO_CADASTRAL WHERE ") +
                                                CONDICAO_CHAVE,
                                            ValoresChave(chave));
                FComplemento->DefinirChave(chave);
                FComplemento->Excluir(true, false);
                if (estadoAnterior != 2 && estadoAnterior != 3)
                    Sessao()->ExecutarPreparado(QStringLiteral("DELETE FROM SVADBG10_CONTA_EMPREGADO_VADR WHERE ") +
                                                    CONDICAO_CHAVE,
                                                ValoresChave(chave));
                // Only a balance not sent by the company ("N") is recomputed. A refused update
                // fails the line.
                if (v.Rescisao()->OrigemSaldo == QLatin1String("N") &&
                    !t.AtualizarSaldoRescisorio(chave.tipoInscricao, chave.categoria, chave.admissao, chave.pis,
                                                chave.inscricao))
                    return false;
            } else {
                if (!t.Incluir()) return false;
                FNovoItemArvore = true;
            }
            // The file's replacement mark is kept as read (the adjustment
            // before the commit clears it).
            if (reposicao == QLatin1String("S"))
                Sessao()->ExecutarPreparado(
                    QStringLiteral("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'S' WHERE ") +
                        CONDICAO_CHAVE,
                    ValoresChave(chave));
            // These copies refresh the worker data that the following complement lines need for
            // their own rows.
            FUltimoTrabalhador.chave = chave;
            FUltimoTrabalhador.opcao = v.DataOpcao;
            FUltimoTrabalhador.movimentacao = v.DataMovimentacao;
            FUltimoTrabalhador.nascimento = t.Nascimento;
            FUltimoTrabalhador.saldo = v.Rescisao()->SaldoRescisorio;
            FUltimoTrabalhador.dissidio = v.Rescisao()->DataDissidio;
            FUltimoTrabalhador.codigoMovimentacao = v.Movimentacao;
            return true;
        }
        case REG_COMPLEMENTO_1:
        case REG_COMPLEMENTO_2:
        case REG_COMPLEMENTO_3: {
            TComplementoSaldo& c = *FComplemento;
            // The complement's key comes from its own line. OrdemDaLinha has already matched it to
            // its worker.
            const TChaveVinculo chave{C(l, 3, 1).toInt(), C(l, 4, 14).toLongLong(), C(l, 33, 11).toLongLong(),
                                      C(l, 52, 2).toInt(), DataDoCampo(C(l, 44, 8))};
            c.DefinirChave(chave);
            c.Complemento = QString::number(tipo - REG_COMPLEMENTO_1 + 1);
            TVinculo* v = c.Vinculo();
            v->DefinirChave(chave);
            v->DataOpcao = FUltimoTrabalhador.opcao;
            v->DataMovimentacao = FUltimoTrabalhador.movimentacao;
            v->Movimentacao = FUltimoTrabalhador.codigoMovimentacao;
            c.Rescisao()->DataDissidio = FUltimoTrabalhador.dissidio;
            for (int k = 1; k <= 14; ++k) {
                const int p = 54 + 21 * (k - 1);
                const QString comp = C(l, p, 6);
                // Only pairs with a competence above zero are stored, one row per pair.
                if (comp.toLongLong() <= 0) continue;
                c.Ano = comp.left(4);
                c.Mes = comp.mid(4, 2);
                c.Remuneracao = Valor15(C(l, p + 6, 15));
                if (!c.Incluir()) return false;
            }
            return true;
        }
        default: return true;
        }
    } catch (const ENegocio&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

// ====================================================================== job

namespace {
// The store failed because of another connection's work: a lock or update
// conflict, or a key that another import inserted after this one's snapshot
// (invisible to it, so taken as new). A new attempt sees that work committed.
// A key repeated for any other reason fails again the same way.
bool ConflitoComOutraImportacao(TDBUtils& sessao) {
    // True when the last error was flagged as a conflict, or when the server returned a unique-key
    // or duplicate error.
    if (sessao.UltimoErroConflito()) return true;
    auto* ibx = dynamic_cast<TIbxUtils*>(&sessao);
    const EBancoDados* e = ibx ? ibx->UltimoErro() : nullptr;
    return e && (e->GdsCode() == isc_unique_key_violation || e->GdsCode() == isc_no_dup);
}
} // namespace

// A fresh TArqFolha is used for each attempt, so no state carries over between them.
bool TTarefaFolha::Executar(IProgressoTarefa& progresso) {
    // Imports from several seats of one database run one after the other: they
    // all write the one responsible party and the open movement, so an import
    // that meets another one's rows (a conflict: its transaction was rolled
    // back, nothing of it stored) runs again from the start and sees the other's
    // committed work. A conflict that persists ends as any refused store.
    for (int tentativa = 1;; ++tentativa) {
        TDBUtils* sessao = DBUtils();
        if (sessao) sessao->LimparUltimoErro();
        TArqFolha arquivo;
        arquivo.DefinirNomeArquivo(FArquivo);
        bool ok = false;
        try {
            ok = arquivo.Importar(&progresso);
        } catch (...) {
            // The message code and line keys are copied before the exception goes on, so the
            // window can still show them.
            FCodigo = arquivo.CodigoMensagem();
            FChaves = arquivo.ChavesLinhas();
            throw;
        }
        FCodigo = arquivo.CodigoMensagem();
        FChaves = arquivo.ChavesLinhas();
        FMotivoArquivo = arquivo.MotivoLeitura();
        // The job stops after success, after TENTATIVAS_CONFLITO attempts, without a session, on
        // an error that is not a conflict, on a cancel, or while the session is still in a
        // transaction.
        if (ok || tentativa >= TENTATIVAS_CONFLITO || !sessao || !ConflitoComOutraImportacao(*sessao) ||
            progresso.Cancelado() || sessao->EmTransacao())
            return ok;
        // The wait grows with each attempt plus up to 299 ms at random: attempt 1 waits 200-499 ms
        // and attempt 2 waits 400-699 ms, so imports from several seats do not retry in step.
        QThread::msleep(static_cast<unsigned long>(200 * tentativa + QRandomGenerator::global()->bounded(300)));
    }
}
