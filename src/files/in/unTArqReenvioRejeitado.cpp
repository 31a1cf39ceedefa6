/*
 * Loads the operator's answer to a resend request and records each refused guide as an
 * inconsistency. Importar resets the state, builds fresh responsible and company objects and a
 * separate inconsistency command, then Etapas runs four stages in order: structure (line types and
 * their order), keys (inscription type and number checked through the registry objects), content
 * (line length and fields), and refusals. FChaves is filled by the structure stage and read by the
 * later stages and by Registrar. The job wraps the run in one transaction and afterwards notes the
 * answer in the register of sent files.
 */
#include "files/in/unTArqReenvioRejeitado.h"

#include "files/in/unTArqFolha.h"
#include "files/in/unTLayoutOcorrencia.h"
#include "files/out/unTProtocolo.h"
#include "registry/unTEmpresa.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTResponsavel.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"
#include "store/unTTransacaoPropria.h"
#include "store/unTUtilitarios.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

namespace L = leiaute_reenvio_rejeitado;

// Record types are the digit in column 1, as TipoLinha reads it; every other type is refused by
// the structure stage.
inline constexpr int REG_CABECALHO_R = 0;
inline constexpr int REG_GUIA_R = 1;
inline constexpr int REG_TRAILER_R = 9;
// Passed to DefinirLimitesLeitura in Executar, so a larger file ends as unreadable with message
// 151 instead of being loaded.
inline constexpr qint64 TAMANHO_MAXIMO = 256LL * 1024 * 1024;

// Not empty and digits only, so a blank field fails as well.
bool Digitos(const QString& c) { return TArqFolha::Numerico(c); }

// Replaces C0 controls, DEL and the C1 range with '?' before a text is stored in an inconsistency;
// for example "A\tB" becomes "A?B".
QString Limpo(const QString& texto) {
    QString r = texto;
    for (QChar& c : r)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) c = u'?';
    return r;
}

// Column 1 as a number; -1 when it is not a digit.
int TipoLinha(const QString& l) {
    // An empty line or a non-digit first character gives -1, so it matches no record type; "9..."
    // gives 9.
    if (l.isEmpty() || l.at(0) < u'0' || l.at(0) > u'9') return -1;
    return l.at(0).unicode() - u'0';
}

// A DDMMAAAA field that is a calendar day.
bool EhData(const QString& campo) {
    // DataDoCampo returns DataVazia for all zeros or blanks and DataInvalida for a non-calendar
    // day, so both are refused here.
    const TDateTime d = TArqFolha::DataDoCampo(campo);
    return d != DataVazia && d != DataInvalida;
}

} // namespace

// The three captions match steps 1 to 3, which Etapas starts and concludes.
QStringList PassosCargaReenvio() {
    return {QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
            QStringLiteral("Registrando guias recusadas")};
}

// Codes 1 to 9 map to 456 to 464 and codes 11 to 16 to 465 to 470. Code 10 maps to 296 instead.
// For example, 3 gives 458 and 12 gives 466, while 0, 17 or a negative code give 0.
int TArqReeenvioRejeitado::MensagemDaOcorrencia(int codigo) {
    if (codigo == 10) return 296;
    if (codigo >= 1 && codigo <= 9) return 455 + codigo;
    if (codigo >= 11 && codigo <= 16) return 454 + codigo;
    return 0;
}

// mid(90) starts at column 91. A first line of 90 characters or fewer leaves nothing to test, so
// it counts as a rejected-resend file.
bool TArqReeenvioRejeitado::EhReenvioRejeitado(const QString& primeiraLinha) {
    const QString resto = primeiraLinha.mid(90);
    for (QChar c : resto)
        if (c != u' ') return false;
    return true;
}

// The file number makes every inconsistency of this reader go under the processed-guides kind.
TArqReeenvioRejeitado::TArqReeenvioRejeitado() {
    FNumeroArquivo = INCONSISTENCIA_GUIAS_PROCESSADAS;
    DefinirSQL();
}

TArqReeenvioRejeitado::~TArqReeenvioRejeitado() = default;

// Runs from the constructor and at the start of each Importar, so a reused object never carries
// counts, identifier or keys from an earlier run.
void TArqReeenvioRejeitado::DefinirSQL() {
    FArquivoValido = true;
    FRegistroValido = true;
    FCancelado = false;
    FIdentificador.clear();
    FQuantidadeGuias = 0;
    FQuantidadeRecusas = 0;
    FChaves.clear();
}

// A cancel is seen only when a progress object was given.
bool TArqReeenvioRejeitado::Parar() const { return FProgresso && FProgresso->Cancelado(); }

void TArqReeenvioRejeitado::Avancar() {
    if (FProgresso) FProgresso->Avancar();
}

bool TArqReeenvioRejeitado::Importar() { return Importar(nullptr); }

bool TArqReeenvioRejeitado::Importar(IProgressoTarefa* progresso) {
    FProgresso = progresso;
    DefinirSQL();
    LimparCodigoMensagem();
    FResponsavel = std::make_unique<TResponsavel>();
    FEmpresa = std::make_unique<TEmpresa>();
    FResponsavel->DefinirCarregarRelacionados(false);
    FEmpresa->DefinirCarregarRelacionados(false);
    // The checks' inconsistencies are written beside any transaction.
    FComandoInconsistencia = Sessao()->CriarComando(true);
    DefinirSqlInconsistencia(FComandoInconsistencia.get());
    // The guard's destructor runs on every exit, an ECancelado included. It detaches the
    // inconsistency command before freeing it, so the base never holds a freed command, and it
    // drops the progress pointer that belongs to the caller.
    struct Final {
        TArqReeenvioRejeitado* a;
        ~Final() {
            a->DefinirSqlInconsistencia(nullptr);
            a->FComandoInconsistencia.reset();
            a->FEmpresa.reset();
            a->FResponsavel.reset();
            a->FProgresso = nullptr;
        }
    } final{this};

    LimparInconsistencias();
    if (FProgresso) FProgresso->IniciarPasso(1);
    const int n = static_cast<int>(FLinhas.size());
    // One key slot per line, so Registrar and EtapaChaves can index any line; slots of lines that
    // are neither header nor guide stay empty.
    FChaves.assign(static_cast<size_t>(n), TRegRegistroReenv());
    if (FProgresso) FProgresso->DefinirMaximo(5 * n);

    // When copies of read files are enabled, the lines are saved under the prefix and a timestamp
    // of the current time.
    if (CopiarArquivosLidos())
        SalvarLinhas(CaminhoAplicacao(QString::fromLatin1(PREFIXO_COPIA_REENVIO) +
                                      QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
                                      QStringLiteral(".txt")));
    // Only the refusal stage throws ECancelado; the earlier stages return false on cancel, and
    // Etapas tells that case apart through Parar.
    try {
        return Etapas();
    } catch (const ECancelado&) {
        FCancelado = true;
        return false;
    }
}

bool TArqReeenvioRejeitado::Etapas() {
    // A stage returns false either for faults or for a cancel; FCancelado records only the latter.
    if (!EtapaEstrutura()) {
        FCancelado = Parar();
        return false;
    }
    if (FProgresso) {
        FProgresso->ConcluirPasso(1);
        FProgresso->IniciarPasso(2);
    }
    // Short-circuit: the content stage runs only when every key passed.
    if (!EtapaChaves() || !EtapaConteudo()) {
        FCancelado = Parar();
        return false;
    }
    if (FProgresso) {
        FProgresso->ConcluirPasso(2);
        FProgresso->IniciarPasso(3);
    }
    // The refusal stage sets its own message code on failure and throws on cancel, so Parar is not
    // consulted here.
    if (!EtapaRecusas()) return false;
    if (FProgresso) FProgresso->ConcluirPasso(3);
    return true;
}

// Each call marks the whole file invalid. The responsible's keys come from the first line when it
// is a header. The company keys come from FChaves only for guide lines. With semRegistro or with
// index -1, no record type is stored. The stored line number is indice + 1, so -1 gives 0. Returns
// whether the write succeeded, which EtapaRecusas relies on.
bool TArqReeenvioRejeitado::Registrar(int indice, int mensagem, const QString& conteudo, bool semRegistro) {
    FArquivoValido = false;
    FRegistroValido = false;
    QString tipoResp, inscResp, nomeResp;
    if (!FLinhas.isEmpty() && TipoLinha(FLinhas.first()) == REG_CABECALHO_R) {
        const QString& h = FLinhas.first();
        tipoResp = L::Cabecalho().Ler(h, QStringLiteral("tipoInscricao"));
        inscResp = L::Cabecalho().Ler(h, QStringLiteral("inscricao"));
        nomeResp = L::Cabecalho().Ler(h, QStringLiteral("nome")).trimmed();
    }
    QString registro, tipoEmp, inscEmp;
    if (indice >= 0 && indice < FLinhas.size()) {
        const int tipo = TipoLinha(FLinhas.at(indice));
        if (!semRegistro && (tipo == REG_CABECALHO_R || tipo == REG_GUIA_R || tipo == REG_TRAILER_R))
            registro = QString::number(tipo);
        if (tipo == REG_GUIA_R && indice < static_cast<int>(FChaves.size())) {
            tipoEmp = FChaves[static_cast<size_t>(indice)].TipoInscricao;
            inscEmp = FChaves[static_cast<size_t>(indice)].Inscricao;
        }
    }
    return GravarInconsistencia(Limpo(conteudo), registro, QString(), QString(), QString(), QString(), QString(),
                         Limpo(inscEmp), Limpo(tipoEmp), Limpo(nomeResp), Limpo(inscResp), Limpo(tipoResp), mensagem,
                         indice + 1);
}

// At least three lines are needed: a header, one guide and a trailer. A header followed by a
// trailer (n = 2) fails with 385 for the whole file.
bool TArqReeenvioRejeitado::EtapaEstrutura() {
    const int n = static_cast<int>(FLinhas.size());
    if (n <= 2 || TipoLinha(FLinhas.at(0)) != REG_CABECALHO_R || TipoLinha(FLinhas.at(1)) != REG_GUIA_R ||
        TipoLinha(FLinhas.at(n - 1)) != REG_TRAILER_R) {
        Registrar(-1, 385, QString(), true);
        return false;
    }
    // The first line of any unknown type stops the stage with 113 and its column 1 as content; the
    // keys of header and guide lines are read here for the later stages.
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        const QString& l = FLinhas.at(i);
        const int tipo = TipoLinha(l);
        if (tipo != REG_CABECALHO_R && tipo != REG_GUIA_R && tipo != REG_TRAILER_R) {
            Registrar(i, 113, l.left(1), true);
            return false;
        }
        TRegRegistroReenv& r = FChaves[static_cast<size_t>(i)];
        r.TipoRegistro = QString::number(tipo);
        if (tipo == REG_CABECALHO_R) {
            r.TipoInscricao = L::Cabecalho().Ler(l, QStringLiteral("tipoInscricao"));
            r.Inscricao = L::Cabecalho().Ler(l, QStringLiteral("inscricao"));
            r.Nome = L::Cabecalho().Ler(l, QStringLiteral("nome"));
        } else if (tipo == REG_GUIA_R) {
            r.TipoInscricao = L::Guia().Ler(l, QStringLiteral("tipoInscricao"));
            r.Inscricao = L::Guia().Ler(l, QStringLiteral("inscricao"));
        }
    }
    // After the first loop, only types 0, 1 and 9 remain. For the sequence 0,1,0,1,9, the guide at
    // index 1 is followed by a header, so 135 is recorded against index 2.
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        const int tipo = TipoLinha(FLinhas.at(i));
        const int seguinte = i + 1 < n ? TipoLinha(FLinhas.at(i + 1)) : -1;
        // The order is judged before any record is read: no record code.
        if ((tipo == REG_CABECALHO_R && i != 0) || (tipo == REG_TRAILER_R && i != n - 1)) {
            Registrar(i, 135, QString(), true);
            return false;
        }
        if (tipo == REG_GUIA_R && seguinte != REG_GUIA_R && seguinte != REG_TRAILER_R) {
            Registrar(i + 1, 135, QString(), true);
            return false;
        }
        Avancar();
    }
    return true;
}

// Every line is checked and faults accumulate; the header is judged as the responsible and each
// guide as a company. The inscription is validated only after its type was accepted.
bool TArqReeenvioRejeitado::EtapaChaves() {
    const int n = static_cast<int>(FLinhas.size());
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        const TRegRegistroReenv& r = FChaves[static_cast<size_t>(i)];
        DefinirTipoRegistroAtual(TipoLinha(FLinhas.at(i)));
        if (TipoRegistroAtual() == REG_CABECALHO_R || TipoRegistroAtual() == REG_GUIA_R) {
            TEstabelecimento& v = TipoRegistroAtual() == REG_CABECALHO_R
                                      ? static_cast<TEstabelecimento&>(*FResponsavel)
                                      : static_cast<TEstabelecimento&>(*FEmpresa);
            bool tipoOk = false;
            if (!Digitos(r.TipoInscricao)) {
                Registrar(i, 385, QStringLiteral("Tipo de Inscrição: ") + r.TipoInscricao);
            } else {
                v.DefinirTipoInscricao(r.TipoInscricao.toInt());
                if (!v.ValidarTipoInscricao()) Registrar(i, 385, QStringLiteral("Tipo de Inscrição: ") + r.TipoInscricao);
                else tipoOk = true;
            }
            if (!Digitos(r.Inscricao)) {
                Registrar(i, 385, QStringLiteral("Inscrição: ") + r.Inscricao);
            } else if (tipoOk) {
                v.DefinirInscricao(r.Inscricao);
                if (!v.ValidarInscricao()) Registrar(i, 385, QStringLiteral("Inscrição: ") + r.Inscricao);
            }
        }
        Avancar();
    }
    return FArquivoValido;
}

// A wrong length stops at once, since fixed-position fields cannot be read; every other fault
// accumulates until the end.
bool TArqReeenvioRejeitado::EtapaConteudo() {
    const int n = static_cast<int>(FLinhas.size());
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        const QString& l = FLinhas.at(i);
        DefinirTipoRegistroAtual(TipoLinha(l));
        if (l.size() != TAMANHO_REGISTRO_REENVIO) {
            Registrar(i, 385, QStringLiteral("Tamanho da linha: ") + QString::number(l.size()));
            return false;
        }
        switch (TipoRegistroAtual()) {
        case REG_CABECALHO_R: {
            const QString id = L::Cabecalho().Ler(l, QStringLiteral("identificador"));
            // A blank or all-zero identifier is refused; otherwise the trimmed text is kept, and
            // the job later looks the request up in the register by it.
            if (id.trimmed().isEmpty() || TUtilitarios::ApenasZeros(id, id.size()))
                Registrar(i, 385, QStringLiteral("Identificador: ") + id);
            else
                FIdentificador = id.trimmed();
            FResponsavel->DefinirRazaoSocial(L::Cabecalho().Ler(l, QStringLiteral("nome")));
            if (!FResponsavel->ValidarRazaoSocial(true))
                Registrar(i, 385, QStringLiteral("Razão Social: ") + L::Cabecalho().Ler(l, QStringLiteral("nome")).trimmed());
            const QString data = L::Cabecalho().Ler(l, QStringLiteral("data"));
            if (!EhData(data)) Registrar(i, 385, QStringLiteral("Data: ") + data);
            break;
        }
        case REG_GUIA_R: {
            // The structure stage guarantees that the trailer is the last line, so this count is
            // complete when the trailer compares against it.
            ++FQuantidadeGuias;
            const QString pagamento = L::Guia().Ler(l, QStringLiteral("pagamento"));
            if (!EhData(pagamento)) Registrar(i, 385, QStringLiteral("Data de Pagamento: ") + pagamento);
            const QString barras = L::Guia().Ler(l, QStringLiteral("codigoBarras"));
            if (!Digitos(barras)) Registrar(i, 385, QStringLiteral("Código de Barras: ") + barras);
            const QString oc = L::Guia().Ler(l, QStringLiteral("ocorrencia"));
            // A blank occurrence means the guide was accepted; the refusal stage reads it as 0.
            if (!oc.trimmed().isEmpty() && !Digitos(oc)) Registrar(i, 385, QStringLiteral("Ocorrência: ") + oc);
            break;
        }
        case REG_TRAILER_R: {
            const QString q = L::Trailer().Ler(l, QStringLiteral("quantidade"));
            if (!Digitos(q) || q.toInt() != FQuantidadeGuias)
                Registrar(i, 385, QStringLiteral("Quantidade de Registros: ") + q);
            break;
        }
        default: break;
        }
        Avancar();
    }
    if (!FArquivoValido) DefinirCodigoMensagem(QStringLiteral("0385"));
    return FArquivoValido;
}

// Detaching the command sends the refusals through the session. Returning false before Confirmar
// leaves none of them confirmed, and FQuantidadeRecusas is reset to 0 in that case.
bool TArqReeenvioRejeitado::EtapaRecusas() {
    TTransacaoPropria transacao(Sessao());
    transacao.Iniciar();
    // The refusals go in the session's transaction: all of them or none.
    DefinirSqlInconsistencia(nullptr);
    const int n = static_cast<int>(FLinhas.size());
    FQuantidadeRecusas = 0;
    for (int i = 0; i < n; ++i) {
        if (Parar()) throw ECancelado();
        const QString& l = FLinhas.at(i);
        if (TipoLinha(l) != REG_GUIA_R) {
            Avancar();
            continue;
        }
        // The content stage already refused non-digit codes, so toInt fails only on blank, which
        // gives 0 and no refusal.
        const int codigo = L::Guia().Ler(l, QStringLiteral("ocorrencia")).trimmed().toInt();
        if (codigo > 0) {
            const int mensagem = MensagemDaOcorrencia(codigo);
            // For example, code 17 maps to 0 and the whole stage fails with 0396.
            if (mensagem == 0) {
                // No message tells this reason: the refusals are not recorded.
                FQuantidadeRecusas = 0;
                DefinirCodigoMensagem(QStringLiteral("0396"));
                return false;
            }
            if (!Registrar(i, mensagem)) {
                FQuantidadeRecusas = 0;
                DefinirCodigoMensagem(QStringLiteral("0144"));
                return false;
            }
            ++FQuantidadeRecusas;
        }
        Avancar();
    }
    transacao.Confirmar();
    return true;
}

// ==================================================================== job

bool TTarefaReenvioRejeitado::Executar(IProgressoTarefa& progresso) {
    TArqReeenvioRejeitado arquivo;
    arquivo.DefinirNomeArquivo(FArquivo);
    auto copiar = [&] {
        FCodigo = arquivo.CodigoMensagem();
        FIdentificador = arquivo.Identificador();
        FGuias = arquivo.QuantidadeGuias();
        FRecusas = arquivo.QuantidadeRecusas();
    };
    // Lines may exceed the 500-character record by FOLGA_LINHA before reading refuses them.
    arquivo.DefinirLimitesLeitura(TAMANHO_MAXIMO, TAMANHO_REGISTRO_REENVIO + FOLGA_LINHA);
    const bool legivel = arquivo.AbrirLeitura();
    FMotivoArquivo = arquivo.MotivoLeitura();
    arquivo.Fechar();
    if (!legivel) {
        // The file kind's earlier inconsistencies give way to this one.
        arquivo.LimparInconsistencias();
        arquivo.GravarInconsistencia(FArquivo, QString(), QString(), QString(), QString(), QString(), QString(),
                                     QString(), QString(), QString(), QString(), QString(), 151, 0);
        copiar();
        return false;
    }
    // One transaction: the refusals and the note in the register together.
    TTransacaoPropria transacao(DBUtils());
    transacao.Iniciar();
    const bool ok = arquivo.Importar(&progresso);
    copiar();
    if (!ok || progresso.Cancelado()) return false;
    TProtocolo registro;
    registro.Identificador = FIdentificador;
    // The answer counts as valid only when no guide was refused.
    FRegistrado = registro.RegistrarRetorno(FRecusas == 0);
    // A cancel after the note throws before Confirmar, so the note and the refusals are not kept.
    if (progresso.Cancelado()) throw ECancelado();
    transacao.Confirmar();
    return true;
}
