#include "files/in/unTArqChaveIdentificacao.h"

#include "files/in/unTLayoutOcorrencia.h"
#include "files/in/unTOcorrenciaHmlgo.h"
#include "registry/unTEstabelecimento.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTTrabalhador.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"
#include "store/unTTransacaoPropria.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QFileInfo>

namespace {

namespace L = leiaute_ocorrencia;

// Record types as TArqFolha::TipoRegistro returns them; any other value is refused in the
// structure stage with message 113.
inline constexpr int REG_RESPONSAVEL = 0;
inline constexpr int REG_EMPRESA_OC = 10;
inline constexpr int REG_TRABALHADOR_OC = 40;
// Files larger than this are refused as unreadable (151) instead of loaded.
inline constexpr qint64 TAMANHO_MAXIMO = 256LL * 1024 * 1024;

bool Conhecido(int t) { return t == REG_RESPONSAVEL || t == REG_EMPRESA_OC || t == REG_TRABALHADOR_OC; }

bool Digitos(const QString& c) { return TArqFolha::Numerico(c); }

// Only spaces are cut from the end; leading spaces and other trailing whitespace stay.
QString SemBrancosFinais(QString t) {
    while (!t.isEmpty() && t.back() == u' ') t.chop(1);
    return t;
}

// Characters that cannot travel in SQL text or in a report become "?".
QString Limpo(const QString& texto) {
    // Characters below 0x20 and the range 0x7F to 0x9F become "?"; e.g. a tab inside a name is
    // stored as "?".
    QString r = texto;
    for (QChar& c : r)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F)) c = u'?';
    return r;
}

// A D field written year, month, day: the empty date for blanks or zeros, the
// invalid date for digits that are not a calendar day.
TDateTime DataAAAAMMDD(const QString& campo) {
    // Blanks, non-digits and all zeros give DataVazia; seven digits give DataInvalida, as do eight
    // digits naming a day the calendar lacks, such as month 02 with day 30.
    const QString t = campo.trimmed();
    if (t.isEmpty() || !Digitos(t) || TUtilitarios::ApenasZeros(t, t.size())) return DataVazia;
    if (t.size() != 8) return DataInvalida;
    const QDate d(t.left(4).toInt(), t.mid(4, 2).toInt(), t.mid(6, 2).toInt());
    return d.isValid() ? QDateParaData(d) : DataInvalida;
}

// ddmmyyyy of a yyyymmdd field, for the inconsistency's admission text.
QString AdmissaoTexto(const QString& aaaammdd) {
    // Empty text for a blank, zero or impossible admission, so the inconsistency row then carries
    // no admission.
    const TDateTime d = DataAAAAMMDD(aaaammdd);
    if (d == DataVazia || d == DataInvalida) return QString();
    return DataParaQDate(d).toString(QStringLiteral("ddMMyyyy"));
}

// Text with anything but digits gives 0 rather than a partial number; trimming applies to both the
// check and the conversion.
qint64 Numero64(const QString& c) { return Digitos(c.trimmed()) ? c.trimmed().toLongLong() : 0; }

} // namespace

// Three captions, so the fourth step label of the progress window stays hidden.
QStringList PassosCargaChave() {
    return {QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
            QStringLiteral("Incluindo informações na base")};
}

// The header's identificacao field, or empty when it is blank or all zeros; an empty result makes
// GravarLinha take a new number and skips removing an earlier load.
QString TArqChaveIdentificacao::NumeroDoCabecalho(const QString& linha) {
    const QString id = L::Responsavel().Ler(linha, QStringLiteral("identificacao")).trimmed();
    if (id.isEmpty() || TUtilitarios::ApenasZeros(id, id.size())) return QString();
    return id;
}

// Example: "ERRO " and "NO CAMPO   " give "ERRO NO CAMPO"; only the ends are trimmed, and spaces
// between the halves stay.
QString TArqChaveIdentificacao::JuntarMensagem(const QString& parte1, const QString& parte2) {
    return (parte1 + parte2).trimmed();
}

TArqChaveIdentificacao::TArqChaveIdentificacao() {
    FNumeroArquivo = INCONSISTENCIA_OCORRENCIA_CHAVE;
    DefinirSQL();
}

TArqChaveIdentificacao::~TArqChaveIdentificacao() = default;

// Resets the run's state; the constructor calls it and so does each Executar, so one object can
// run several times.
void TArqChaveIdentificacao::DefinirSQL() {
    FArquivoValido = true;
    FRegistroValido = true;
    FCancelado = false;
    FEtapa = 0;
    FQtdEmpresas = 0;
    FQtdTrabalhadores = 0;
    FChaves.clear();
    FTipos.clear();
    FNumeros.clear();
}

// Without a progress object the run can never be cancelled.
bool TArqChaveIdentificacao::Parar() const { return FProgresso && FProgresso->Cancelado(); }

void TArqChaveIdentificacao::Avancar() {
    if (FProgresso) FProgresso->Avancar();
}

bool TArqChaveIdentificacao::Executar() { return Executar(nullptr); }

bool TArqChaveIdentificacao::Executar(IProgressoTarefa* progresso) {
    FProgresso = progresso;
    FNumeroArquivo = INCONSISTENCIA_OCORRENCIA_CHAVE;
    DefinirSQL();
    LimparCodigoMensagem();
    // A load date set by the caller is kept; only an unset one becomes today.
    if (FDataCarga == DataVazia) FDataCarga = QDateParaData(QDate::currentDate());
    FValidadorEmpresa = std::make_unique<TEstabelecimento>();
    FValidadorTrabalhador = std::make_unique<TTrabalhador>();
    FValidadorTrabalhador->DefinirCarregarRelacionados(false);
    FResponsavel = std::make_unique<TResponsavelHmlgo>();
    FEmpresa = std::make_unique<TEmpresaHmlgo>();
    FEmpregado = std::make_unique<TEmpregadoHmlgo>();
    // Inconsistencies are written beside the load's transaction.
    FComandoInconsistencia = Sessao()->CriarComando(true);
    DefinirSqlInconsistencia(FComandoInconsistencia.get());

    // Releases the validators, the records, the inconsistency command and the progress pointer on
    // every exit, early returns and exceptions included. The inconsistency SQL is detached before
    // its command is reset.
    struct Final {
        TArqChaveIdentificacao* a;
        ~Final() {
            a->Fechar();
            a->DefinirSqlInconsistencia(nullptr);
            a->FComandoInconsistencia.reset();
            a->FEmpregado.reset();
            a->FEmpresa.reset();
            a->FResponsavel.reset();
            a->FValidadorTrabalhador.reset();
            a->FValidadorEmpresa.reset();
            a->FProgresso = nullptr;
        }
    } final{this};

    // Earlier inconsistencies are removed before any new one can be written.
    LimparInconsistencias();
    if (FProgresso) FProgresso->IniciarPasso(1);

    // Caps the file size and the line length for AbrirLeitura; a refused or unreadable file is
    // recorded as 151 with the file name and no line.
    DefinirLimitesLeitura(TAMANHO_MAXIMO, TAMANHO_REGISTRO_OCORRENCIA + FOLGA_LINHA);
    if (!AbrirLeitura()) {
        FLinhas.clear();
        Registrar(-1, 151, FNomeArquivo, true);
        return false;
    }
    const int n = static_cast<int>(FLinhas.size());
    // FTipos and FChaves get one entry per line up front, so Registrar can index them from any
    // stage.
    FTipos.assign(static_cast<size_t>(n), -1);
    FChaves.assign(static_cast<size_t>(n), TRegRegistro());
    for (int i = 0; i < n; ++i) FTipos[static_cast<size_t>(i)] = TArqFolha::TipoRegistro(FLinhas.at(i));
    // Four units per line, because structure, keys, content and storing each advance once per
    // line; e.g. 250 lines give a maximum of 1000.
    if (FProgresso) FProgresso->DefinirMaximo(4 * n);

    // The copy of the file as read, beside the program.
    if (CopiarArquivosLidos())
        SalvarLinhas(CaminhoAplicacao(QString::fromLatin1(ARQUIVO_COPIA_OCORRENCIA)));

    try {
        return Etapas();
    } catch (const ECancelado&) {
        FCancelado = true;
        return false;
    }
}

bool TArqChaveIdentificacao::Etapas() {
    FEtapa = 1;
    // A stage returns false on cancel or on a problem that ends it; the file flag catches problems
    // that were only recorded. Parar then tells which of the two happened.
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
    if (!EtapaConteudo() || !FArquivoValido) {
        FCancelado = Parar();
        return false;
    }
    if (FProgresso) {
        FProgresso->ConcluirPasso(2);
        FProgresso->IniciarPasso(3);
    }
    FEtapa = 4;
    // The storing stage sets its own code and signals a cancel by throwing, so no flag check is
    // needed here.
    if (!EtapaGravacao()) return false;
    if (FProgresso) FProgresso->ConcluirPasso(3);
    FEtapa = 5;
    // A finished load leaves no message code, so the key-identification rule of the progress
    // window reports nothing.
    LimparCodigoMensagem();
    return true;
}

// ------------------------------------------------------ inconsistencies

void TArqChaveIdentificacao::Registrar(int indice, int mensagem, const QString& conteudo, bool semRegistro) {
    // Any inconsistency makes the whole file invalid, which stops Etapas after the current stage.
    FArquivoValido = false;
    FRegistroValido = false;
    QString tipoResp, inscResp, nomeResp;
    if (!FTipos.empty() && FTipos[0] == REG_RESPONSAVEL && !FChaves.empty()) {
        tipoResp = FChaves[0].TipoInscricao;
        inscResp = FChaves[0].Inscricao;
        nomeResp = FChaves[0].NomeEmpresa;
    }
    TRegRegistro r;
    int tipo = -1;
    // An index of -1, used for whole-file problems, leaves the record empty and the type unknown.
    if (indice >= 0 && indice < static_cast<int>(FChaves.size())) {
        r = FChaves[static_cast<size_t>(indice)];
        tipo = FTipos[static_cast<size_t>(indice)];
    }
    // Company identity goes with both company and worker lines, worker fields only with worker
    // lines, and the company name only with company lines.
    const bool empresa = tipo == REG_EMPRESA_OC || tipo == REG_TRABALHADOR_OC;
    const bool trabalhador = tipo == REG_TRABALHADOR_OC;
    // A line of the wrong length is told against the responsible's record,
    // whatever the line holds.
    const QString registro = mensagem == 410 ? QStringLiteral("00")
                             : (semRegistro || !Conhecido(tipo)) ? QString()
                                                                 : r.TipoRegistro;
    // The line is stored 1-based, so -1 becomes 0.
    GravarInconsistencia(Limpo(conteudo), registro, trabalhador ? Limpo(r.NomeEmpregado) : QString(),
                         trabalhador ? AdmissaoTexto(r.Admissao) : QString(),
                         trabalhador ? Limpo(r.Categoria) : QString(), trabalhador ? Limpo(r.PIS) : QString(),
                         tipo == REG_EMPRESA_OC ? Limpo(r.NomeEmpresa) : QString(),
                         empresa ? Limpo(r.Inscricao) : QString(), empresa ? Limpo(r.TipoInscricao) : QString(),
                         Limpo(nomeResp), Limpo(inscResp), Limpo(tipoResp), mensagem, indice + 1);
}

void TArqChaveIdentificacao::Registrar(int indice, const QString& codigo, const QString& conteudo) {
    // The last four characters of the validator's code become the number; e.g. "990093" gives 93.
    Registrar(indice, codigo.right(4).toInt(), conteudo);
}

// ------------------------------------------------------- structure stage

bool TArqChaveIdentificacao::EtapaEstrutura() {
    const int n = static_cast<int>(FLinhas.size());
    // A file without lines holds no occurrence: it is not an answer to load.
    if (n == 0) {
        Registrar(-1, 385, QString(), true);
        return false;
    }
    bool temCabecalho = false;
    bool temEmpresa = false;
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        const QString& l = FLinhas.at(i);
        const int tipo = FTipos[static_cast<size_t>(i)];
        TRegRegistro& r = FChaves[static_cast<size_t>(i)];
        if (!Conhecido(tipo)) {
            // The type's two characters are the content; semRegistro leaves the record type blank
            // because the type is unknown.
            Registrar(i, 113, TArquivo::Extrair(l, 1, 2), true);
            return false;
        }
        r.TipoRegistro = TArquivo::Extrair(l, 1, 2);
        // Reached only for known types, which the check above ensures, so a layout exists.
        const TLayout& lay = *L::PorTipo(r.TipoRegistro);
        r.TipoInscricao = lay.Ler(l, QStringLiteral("tipoInscricao"));
        r.Inscricao = lay.Ler(l, QStringLiteral("inscricao"));
        if (tipo == REG_RESPONSAVEL) {
            r.NomeEmpresa = SemBrancosFinais(lay.Ler(l, QStringLiteral("nome")));
        } else if (tipo == REG_EMPRESA_OC) {
            // The name and its complement are joined before the trailing spaces are cut.
            r.NomeEmpresa = SemBrancosFinais(lay.Ler(l, QStringLiteral("nome")) +
                                             lay.Ler(l, QStringLiteral("complementoNome")));
        } else {
            r.PIS = lay.Ler(l, QStringLiteral("pis"));
            r.Admissao = lay.Ler(l, QStringLiteral("admissao"));
            r.Categoria = lay.Ler(l, QStringLiteral("categoria"));
            r.NomeEmpregado = SemBrancosFinais(lay.Ler(l, QStringLiteral("nome")));
            r.Movimentacao = lay.Ler(l, QStringLiteral("movimentacao"));
        }
        // A company or worker line needs a responsible (and a worker a company)
        // before it to belong to: anything else would be stored under another
        // file's rows.
        if (tipo == REG_RESPONSAVEL) {
            temCabecalho = true;
            // A new responsible closes the previous company, so a worker line right after a
            // responsible line is refused with 135.
            temEmpresa = false;
        } else if ((tipo == REG_EMPRESA_OC && !temCabecalho) || (tipo == REG_TRABALHADOR_OC && !temEmpresa)) {
            Registrar(i, 135);
            return false;
        } else if (tipo == REG_EMPRESA_OC) {
            temEmpresa = true;
        }
        Avancar();
    }
    return true;
}

// ------------------------------------------------------------- key stage

bool TArqChaveIdentificacao::EtapaChaves() {
    const int n = static_cast<int>(FLinhas.size());
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        const QString l = SemBrancosFinais(FLinhas.at(i));
        const int tipo = FTipos[static_cast<size_t>(i)];
        const TRegRegistro& r = FChaves[static_cast<size_t>(i)];
        // Compared after trailing spaces are cut, so padding does not count; any other length is
        // recorded as 410 and ends the stage at once.
        if (l.size() != TAMANHO_REGISTRO_OCORRENCIA) {
            Registrar(i, 410);
            return false;
        }
        // The inscription goes to the validator only after its type was accepted; otherwise only
        // its digits are checked.
        bool tipoOk = false;
        if (!Digitos(r.TipoInscricao)) {
            Registrar(i, 11, QStringLiteral("Tipo de Inscrição: ") + r.TipoInscricao);
        } else {
            FValidadorEmpresa->DefinirTipoInscricao(r.TipoInscricao.toInt());
            if (!FValidadorEmpresa->ValidarTipoInscricao()) {
                Registrar(i, FValidadorEmpresa->CodigoMensagem(), r.TipoInscricao);
                } else {
                tipoOk = true;
            }
        }
        if (!Digitos(r.Inscricao)) {
            Registrar(i, 11, QStringLiteral("Inscrição: ") + r.Inscricao);
        } else if (tipoOk) {
            FValidadorEmpresa->DefinirInscricao(r.Inscricao);
            if (!FValidadorEmpresa->ValidarInscricao()) {
                Registrar(i, FValidadorEmpresa->CodigoMensagem(), r.Inscricao);
                }
        }
        if (tipo == REG_TRABALHADOR_OC) {
            if (!Digitos(r.PIS)) {
                Registrar(i, 11, QStringLiteral("PIS/PASEP: ") + r.PIS);
                } else {
                FValidadorTrabalhador->PIS = r.PIS;
                if (!FValidadorTrabalhador->ValidarPIS()) {
                    Registrar(i, FValidadorTrabalhador->CodigoMensagem(), r.PIS);
                        }
            }
            // A missing or non-digit admission is 212; a valid day on or before 1900-01-01 is 43,
            // with only the field as content.
            ValidarDataCampo(i, r.Admissao, QStringLiteral("Data de Admissão: "), false);
            if (!Digitos(r.Categoria)) {
                Registrar(i, 11, QStringLiteral("Categoria: ") + r.Categoria);
                }
        }
        Avancar();
    }
    // Problems here are only recorded, so the stage visits every line and reports through the file
    // flag.
    return FArquivoValido;
}

void TArqChaveIdentificacao::ValidarDataCampo(int i, const QString& campo, const QString& rotulo,
                                              bool rotuloNo1900) {
    const QString t = campo.trimmed();
    if (t.isEmpty() || !Digitos(t)) {
        Registrar(i, 212, rotulo + campo);
        return;
    }
    const TDateTime d = DataAAAAMMDD(campo);
    // A zero date and an impossible day both pass here without a message.
    if (d == DataVazia || d == DataInvalida) return;
    // rotuloNo1900 decides whether the 43 content carries the label: the movement date does, the
    // admission date does not.
    if (DataParaQDate(d) <= QDate(1900, 1, 1)) Registrar(i, 43, rotuloNo1900 ? rotulo + campo : campo);
}

// --------------------------------------------------------- content stage

bool TArqChaveIdentificacao::EtapaConteudo() {
    const int n = static_cast<int>(FLinhas.size());
    for (int i = 0; i < n; ++i) {
        if (Parar()) return false;
        FRegistroValido = true;
        switch (FTipos[static_cast<size_t>(i)]) {
        case REG_RESPONSAVEL: ConteudoResponsavel(i); break;
        case REG_EMPRESA_OC: ConteudoEmpresa(i); break;
        case REG_TRABALHADOR_OC: ConteudoTrabalhador(i); break;
        default: break;
        }
        Avancar();
    }
    return FArquivoValido;
}

void TArqChaveIdentificacao::ConteudoResponsavel(int i) {
    const QString& l = FLinhas.at(i);
    const TLayout& lay = L::Responsavel();
    FValidadorEmpresa->DefinirRazaoSocial(lay.Ler(l, QStringLiteral("nome")));
    // The responsible's name uses the company validator; the recorded content is the trimmed name.
    if (!FValidadorEmpresa->ValidarRazaoSocial(true))
        Registrar(i, FValidadorEmpresa->CodigoMensagem(), lay.Ler(l, QStringLiteral("nome")).trimmed());
    const QString app = lay.Ler(l, QStringLiteral("aplicativo"));
    if (!Digitos(app)) Registrar(i, 11, QStringLiteral("Código do Aplicativo: ") + app);
    const QString cod = lay.Ler(l, QStringLiteral("codigoMensagem"));
    if (!Digitos(cod)) Registrar(i, 11, QStringLiteral("Código da Mensagem: ") + cod);
    const QString seq = lay.Ler(l, QStringLiteral("sequencia"));
    if (!Digitos(seq)) Registrar(i, 11, QStringLiteral("Número Sequêncial: ") + seq);
}

void TArqChaveIdentificacao::ConteudoEmpresa(int i) {
    const QString& l = FLinhas.at(i);
    const TLayout& lay = L::Empresa();
    FValidadorEmpresa->DefinirRazaoSocial(lay.Ler(l, QStringLiteral("nome")));
    if (!FValidadorEmpresa->ValidarRazaoSocial(true))
        Registrar(i, FValidadorEmpresa->CodigoMensagem(), lay.Ler(l, QStringLiteral("nome")).trimmed());
    const QString est = lay.Ler(l, QStringLiteral("estabelecimento"));
    if (!Digitos(est)) Registrar(i, 11, QStringLiteral("Código do Estabelecimento: ") + est);
    const QString guia = lay.Ler(l, QStringLiteral("identificadorGuia"));
    if (!Digitos(guia)) Registrar(i, 11, QStringLiteral("Identificador TOLV: ") + guia);
    const QString cod = lay.Ler(l, QStringLiteral("codigoMensagem"));
    if (!Digitos(cod)) Registrar(i, 11, QStringLiteral("Código da Mensagem: ") + cod);
    const QString seq = lay.Ler(l, QStringLiteral("sequencia"));
    if (!Digitos(seq)) Registrar(i, 11, QStringLiteral("Número Sequêncial: ") + seq);
}

void TArqChaveIdentificacao::ConteudoTrabalhador(int i) {
    const QString& l = FLinhas.at(i);
    const TLayout& lay = L::Trabalhador();
    FValidadorTrabalhador->Nome = lay.Ler(l, QStringLiteral("nome")).trimmed();
    // A name failure always records 93, whatever code the validator holds.
    if (!FValidadorTrabalhador->ValidarNome()) Registrar(i, 93, FValidadorTrabalhador->Nome);
    ValidarDataCampo(i, lay.Ler(l, QStringLiteral("dataMovimentacao")), QStringLiteral("Data de Movimentação: "),
                     true);
    const QString cod = lay.Ler(l, QStringLiteral("codigoMensagem"));
    if (!Digitos(cod)) Registrar(i, 11, QStringLiteral("Código da Mensagem: ") + cod);
    const QString seq = lay.Ler(l, QStringLiteral("sequencia"));
    if (!Digitos(seq)) Registrar(i, 11, QStringLiteral("Número Sequêncial: ") + seq);
}

// --------------------------------------------------------- storing stage

bool TArqChaveIdentificacao::EtapaGravacao() {
    // Inserts use their own transaction; inconsistencies go through the separate command created
    // in Executar.
    TTransacaoPropria transacao(Sessao());
    transacao.Iniciar();
    const int n = static_cast<int>(FLinhas.size());
    bool ok = true;
    try {
        // A file loaded again replaces the rows of its earlier load.
        for (int i = 0; i < n && ok; ++i) {
            if (FTipos[static_cast<size_t>(i)] != REG_RESPONSAVEL) continue;
            const QString numero = NumeroDoCabecalho(FLinhas.at(i));
            // All header lines are handled before any insert, so a file with several responsibles
            // removes each of their earlier loads first.
            if (!numero.isEmpty()) TResponsavelHmlgo::ExcluirArquivo(numero);
        }
        for (int i = 0; i < n && ok; ++i) {
            // A cancel throws out of the stage before Confirmar, leaving the transaction
            // unconfirmed.
            if (Parar()) throw ECancelado();
            ok = GravarLinha(i);
            Avancar();
        }
    } catch (const EBancoDados&) {
        // A database error becomes a failed load with code 0144; the counts and numbers gathered
        // so far are dropped because nothing is confirmed.
        ok = false;
    }
    if (!ok) {
        FNumeros.clear();
        FQtdEmpresas = 0;
        FQtdTrabalhadores = 0;
        DefinirCodigoMensagem(QStringLiteral("0144"));
        return false;
    }
    // A last check before confirming; a cancel that comes after Confirmar is not seen here.
    if (Parar()) throw ECancelado();
    transacao.Confirmar();
    return true;
}

bool TArqChaveIdentificacao::GravarLinha(int i) {
    const QString& l = FLinhas.at(i);
    switch (FTipos[static_cast<size_t>(i)]) {
    case REG_RESPONSAVEL: {
        const TLayout& lay = L::Responsavel();
        TResponsavelHmlgo& r = *FResponsavel;
        r.Numero = NumeroDoCabecalho(l);
        // A header without its own number gets the next free one.
        if (r.Numero.isEmpty()) r.Numero = TResponsavelHmlgo::ProximoNumero();
        r.TipoInscricao = lay.Ler(l, QStringLiteral("tipoInscricao")).toInt();
        r.Inscricao = Numero64(lay.Ler(l, QStringLiteral("inscricao")));
        r.RazaoSocial = Limpo(lay.Ler(l, QStringLiteral("nome")).trimmed());
        r.DataRetorno = FDataCarga;
        r.Estado = lay.Ler(l, QStringLiteral("estado")).trimmed();
        r.CodigoOcorrencia = lay.Ler(l, QStringLiteral("codigoMensagem")).trimmed();
        r.Mensagem = Limpo(JuntarMensagem(lay.Ler(l, QStringLiteral("mensagem1")),
                                          lay.Ler(l, QStringLiteral("mensagem2"))));
        if (!r.Incluir()) return false;
        FNumeros << r.Numero;
        return true;
    }
    case REG_EMPRESA_OC: {
        const TLayout& lay = L::Empresa();
        TEmpresaHmlgo& e = *FEmpresa;
        // Company and worker rows take their keys from the last record written, so the line order
        // checked in the structure stage decides where each belongs.
        e.Numero = FResponsavel->Numero;
        e.Linha = lay.Ler(l, QStringLiteral("sequencia")).toInt();
        e.IdentificadorGuia = Numero64(lay.Ler(l, QStringLiteral("identificadorGuia")));
        e.Estabelecimento = Numero64(lay.Ler(l, QStringLiteral("estabelecimento")));
        e.TipoInscricao = lay.Ler(l, QStringLiteral("tipoInscricao")).toInt();
        e.Inscricao = Numero64(lay.Ler(l, QStringLiteral("inscricao")));
        e.RazaoSocial = Limpo(lay.Ler(l, QStringLiteral("nome")).trimmed());
        e.CodigoOcorrencia = lay.Ler(l, QStringLiteral("codigoMensagem")).trimmed();
        e.Mensagem = Limpo(JuntarMensagem(lay.Ler(l, QStringLiteral("mensagem1")),
                                          lay.Ler(l, QStringLiteral("mensagem2"))));
        if (!e.Incluir()) return false;
        ++FQtdEmpresas;
        return true;
    }
    case REG_TRABALHADOR_OC: {
        const TLayout& lay = L::Trabalhador();
        TEmpregadoHmlgo& t = *FEmpregado;
        t.Numero = FEmpresa->Numero;
        t.IdentificadorGuia = FEmpresa->IdentificadorGuia;
        t.Estabelecimento = FEmpresa->Estabelecimento;
        t.LinhaEmpresa = FEmpresa->Linha;
        t.PIS = Numero64(lay.Ler(l, QStringLiteral("pis")));
        t.Admissao = DataAAAAMMDD(lay.Ler(l, QStringLiteral("admissao")));
        t.Categoria = lay.Ler(l, QStringLiteral("categoria")).toInt();
        bool inteiro = false;
        // A worker code that is not an integer is stored as 0.
        const int codigo = lay.Ler(l, QStringLiteral("codigoTrabalhador")).trimmed().toInt(&inteiro);
        t.CodigoEmpregado = inteiro ? codigo : 0;
        t.Linha = lay.Ler(l, QStringLiteral("sequencia")).toInt();
        t.Nome = Limpo(lay.Ler(l, QStringLiteral("nome")).trimmed());
        t.Saque = Limpo(lay.Ler(l, QStringLiteral("saque")).trimmed());
        t.ValidadeGuia = DataAAAAMMDD(lay.Ler(l, QStringLiteral("validadeGuia")));
        t.ChaveIdentificacao = Limpo(lay.Ler(l, QStringLiteral("chave")).trimmed());
        t.BaseDados = Limpo(lay.Ler(l, QStringLiteral("baseDados")).trimmed());
        t.CodigoOcorrencia = lay.Ler(l, QStringLiteral("codigoMensagem")).trimmed();
        t.Mensagem = Limpo(JuntarMensagem(lay.Ler(l, QStringLiteral("mensagem1")),
                                          lay.Ler(l, QStringLiteral("mensagem2"))));
        t.Movimentacao = Limpo(lay.Ler(l, QStringLiteral("movimentacao")).trimmed());
        t.DataMovimentacao = DataAAAAMMDD(lay.Ler(l, QStringLiteral("dataMovimentacao")));
        if (!t.Incluir()) return false;
        ++FQtdTrabalhadores;
        return true;
    }
    default: return true;
    }
}

// ==================================================================== job

void TTarefaChaveIdentificacao::Copiar(const TArqChaveIdentificacao& a) {
    // Example: reader code 0144 becomes 0209, 0396 stays 0396, and an empty reader code clears
    // FCodigo.
    FCodigoLeitor = a.CodigoMensagem();
    FNumeros = a.NumerosGravados();
    FEmpresas = a.QuantidadeEmpresas();
    FTrabalhadores = a.QuantidadeTrabalhadores();
    if (FCodigoLeitor.isEmpty()) FCodigo.clear();
    else FCodigo = FCodigoLeitor == QLatin1String("0396") ? QStringLiteral("0396") : QStringLiteral("0209");
}

bool TTarefaChaveIdentificacao::Executar(IProgressoTarefa& progresso) {
    TArqChaveIdentificacao arquivo;
    arquivo.DefinirNomeArquivo(FArquivo);
    arquivo.DefinirDataCarga(QDateParaData(QDate::currentDate()));
    bool ok = false;
    try {
        ok = arquivo.Executar(&progresso);
    } catch (...) {
        // On an exception the state reached so far is still copied, and a code is ensured before
        // rethrowing.
        Copiar(arquivo);
        if (FCodigo.isEmpty()) FCodigo = QStringLiteral("0209");
        throw;
    }
    Copiar(arquivo);
    FMotivoArquivo = arquivo.MotivoLeitura();
    // A false result always ends with a code; a file refused by validation leaves no reader code
    // and so gets 0209.
    if (!ok && FCodigo.isEmpty()) FCodigo = QStringLiteral("0209");
    // A cancel that comes after the commit does not undo the load: it is
    // stored and reported as such.
    return ok;
}
