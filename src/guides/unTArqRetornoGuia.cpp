/*
 * Imports a returned guide file. Each line is read as a fixed-width record, and the operator's
 * 500-character records are widened to the 533-character layout. Structure, key and field checks
 * then run in that order, each recording inconsistencies through Falha. Only when all of them pass
 * are company and worker guides written, in one transaction. TLeitura carries the lines, their
 * types and the per-line company data that every pass and Falha share. A first line recognised as
 * a refused resend takes the separate CarregarReenvioRejeitado path, and cancellation is polled
 * between passes and inside their loops.
 */
#include "guides/unTArqRetornoGuia.h"

#include "files/out/unTLayoutRescisorio.h"
#include "files/out/unTProtocolo.h"
#include "guides/unTGuiaEmpresa.h"
#include "files/in/unTArqReenvioRejeitado.h"
#include "registry/unTComplementoSaldo.h"
#include "registry/unTEmpresa.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "registry/unTVinculo.h"
#include "store/unTDBUtils.h"
#include "store/unTTransacaoPropria.h"
#include "store/unTENegocio.h"
#include "store/unTErro.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <cmath>
#include <functional>

namespace lr = leiaute_rescisorio;

namespace {

// Empty text counts as not digits, so a blank field fails every numeric test below.
bool SoDigitos(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// DDMMAAAA; DataVazia for "00000000", DataInvalida for anything else that is not a date.
TDateTime LerData(const QString& s) {
    // The all-zero date is tested before the digit test, so an unfilled date is told apart from a
    // malformed one. Callers treat DataVazia as absent and DataInvalida as an error.
    if (s == QLatin1String("00000000")) return DataVazia;
    if (!SoDigitos(s) || s.size() != 8) return DataInvalida;
    // QDate refuses impossible days such as day 32 or month 13, so they become DataInvalida
    // instead of a shifted date.
    const QDate d = QDate::fromString(s, QStringLiteral("ddMMyyyy"));
    return d.isValid() ? QDateParaData(d) : DataInvalida;
}

// Text that is not a number yields 0 here, so callers test SoDigitos first where that matters.
// Example: "000012345" is 12345 cents, or 123.45 after the division by 100.
qint64 Centavos(const QString& s) { return s.toLongLong(); }

// The length of the operator's records (all but the company record).
constexpr int COMPRIMENTO_OPERADOR = 500;

// A record of 500 characters as the same record of 533: columns 1-494 kept,
// 495-527 as an empty record of its type has them (blanks, zeros), the
// sequence from the last six columns.
QString ComoRegistroCompleto(const QString& s) {
    // A type with no layout gets an all-blank template instead of a layout line.
    const TLayout* lay = lr::PorTipo(s.left(2));
    QString vazio = lay ? TRegistroLayout(*lay).Linha() : QString(lr::COMPRIMENTO, u' ');
    // The template is padded or cut to exactly COMPRIMENTO, so the mid below always has columns to
    // take.
    vazio.resize(lr::COMPRIMENTO, u' ');
    // With the 533 the comments give, the result is the first 494 columns, then 33 template
    // columns starting at column 495, then the six sequence columns: 494 + 33 + 6 = 533.
    return s.left(COMPRIMENTO_OPERADOR - 6) + vazio.mid(COMPRIMENTO_OPERADOR - 6, lr::COMPRIMENTO - COMPRIMENTO_OPERADOR) +
           s.right(6);
}

// The label of a field in the inconsistency's content.
QString Rotulo(const QString& campo) {
    static const QHash<QString, QString> r = {
        {"tipoInscricao", "Tipo de Inscrição: "}, {"inscricao", "Inscrição: "}, {"pis", "PIS/PASEP: "},
        {"admissao", "Data de Admissão: "}, {"categoria", "Categoria: "}, {"sequencia", "Número Sequêncial: "},
        {"tipoRemessa", "Tipo Remessa: "}, {"servico", "Código de Serviço: "}, {"telefone", "Telefone: "},
        {"cep", "CEP: "}, {"cnae", "CNAE: "}, {"cbo", "CBO: "}, {"simples", "Simples: "}, {"banco", "Banco: "},
        {"agencia", "Agência: "}, {"fpas", "FPAS: "}, {"quitacao", "Data Recolhimento: "},
        {"processamento", "Data Processamento: "}, {"tipoInscricaoTomador", "Tipo Inscrição Tomador: "},
        {"inscricaoTomador", "Inscrição Tomador: "}, {"cpf", "CPF: "}, {"ctps", "Número CTPS: "},
        {"serieCtps", "Serie CTPS: "}, {"sexo", "Sexo: "}, {"grauInstrucao", "Grau Instrução: "},
        {"nascimento", "Data Nascimento: "}, {"horas", "Horas Trabalhadas: "}, {"conta", "Conta Corrente: "},
        {"opcao", "Data Opção: "}, {"dataMovimentacao", "Data Movimento: "}, {"aviso", "Aviso: "},
        {"inicioAviso", "Data Aviso: "}, {"dissidio", "Data Dissídio: "}, {"valorDissidio", "Valor Dissídio: "},
        {"deposito", "Depósito VADR: "}, {"jam", "JAM Calculado: "}, {"multa", "Multa: "},
        {"contribuicao", "Contribução Social: "}, {"multaContribuicao", "Multa Contribução Social: "},
        {"remuneracao", "Remuneração: "}, {"baseMulta", "Saldo Rescisório: "},
        {"devidaAnterior", "Data Recolhimento Mês Anterior: "},
        {"remuneracaoAnterior", "Valor Remuneração do Mês Anterior: "},
        {"remuneracaoRescisao", "Valor Remuneração do Mês Rescisório: "},
        {"devidaAviso", "Data Devida Aviso Prévio Indenizado: "}, {"valorAviso", "Valor Aviso Indenizado: "},
        {"percentualPensao", "Valor Percentual da Pensão: "}, {"valorPensao", "Valor da Pensão: "},
        {"tipoPensao", "Indicador de Pensão: "}};
    // A field without a label falls back to its own name, so "nome" gives "nome: ".
    return r.value(campo, campo + QStringLiteral(": "));
}

// The record types that may follow each type.
bool PodeSeguir(const QString& anterior, const QString& tipo) {
    static const QHash<QString, QStringList> seguintes = {
        {"00", {"10"}},
        {"10", {"40"}},
        {"40", {"42"}},
        {"42", {"10", "40", "44", "45", "46", "80"}},
        {"44", {"10", "40", "44", "45", "46", "80"}},
        {"45", {"10", "40", "44", "45", "46", "80"}},
        {"46", {"10", "40", "44", "45", "46", "80"}},
        {"80", {"10", "90"}},
        {"90", {}}};
    // A previous type missing from the table yields an empty list, so nothing may follow it.
    // Nothing may follow 90 either.
    return seguintes.value(anterior).contains(tipo);
}

// Running totals in cents and per-type record counts. They are kept per company and added to the
// file totals when a record 80 closes the company.
struct TSomas {
    qint64 deposito = 0, jam = 0, multa = 0, contribuicao = 0, multaContribuicao = 0, remuneracao = 0,
           baseMulta = 0;
    int qt[7] = {0, 0, 0, 0, 0, 0, 0}; // 40, 42, 44, 45, 46, 50, 51
    void Somar(const TSomas& o) {
        deposito += o.deposito;
        jam += o.jam;
        multa += o.multa;
        contribuicao += o.contribuicao;
        multaContribuicao += o.multaContribuicao;
        remuneracao += o.remuneracao;
        baseMulta += o.baseMulta;
        for (int i = 0; i < 7; ++i) qt[i] += o.qt[i];
    }
};

// The registry checks of a worker record (40): each value of the record must
// pass the check it would pass when typed into the worker form. A field whose
// kind is already wrong (not digits, not a date) was recorded by the field
// pass and is not judged again. falha(number, field, value).
void ConferirVinculo(const QString& s, TTrabalhador& t,
                     const std::function<void(int, const QString&, const QString&)>& falha) {
    // Every field is loaded into the worker, bond and termination objects first, so each Validar
    // call sees the whole record, as the form would. Only then are the fields judged.
    const TLayout& w = lr::Trabalhador();
    TVinculo& v = *t.Vinculo();
    TRescisao& r = *v.Rescisao();
    auto campo = [&](const char* nome) { return w.Ler(s, QLatin1String(nome)); };
    auto numerico = [&](const char* nome) { return SoDigitos(campo(nome)); };
    // An unreadable date is stored as empty and its flag is cleared. The checks that depend on
    // that date are then skipped instead of reporting the same field twice.
    auto data = [&](const char* nome, bool* ok) {
        const TDateTime d = LerData(campo(nome));
        *ok = d != DataInvalida;
        return d == DataInvalida ? DataVazia : d;
    };
    // Digits that are all zero mean absent: "0000000" becomes an empty string, like an empty form
    // field.
    auto mantido = [&](const char* nome) {
        const QString x = campo(nome).trimmed();
        return (SoDigitos(x) && x.toLongLong() == 0) ? QString() : x;
    };
    // The message number is taken from the object whose check just failed, so reprovar must
    // directly follow that Validar call.
    auto reprovar = [&](TNegocio& o, const char* nome) {
        falha(o.CodigoMensagem().toInt(), QLatin1String(nome), campo(nome));
    };
    bool dNasc = true, dOpcao = true, dMov = true, dAviso = true, dDissidio = true, dAdm = true;
    t.PIS = campo("pis");
    t.Nome = campo("nome").trimmed();
    t.CTPS = mantido("ctps");
    t.SerieCTPS = mantido("serieCtps");
    t.CPF = mantido("cpf");
    t.Sexo = campo("sexo").toInt();
    t.GrauInstrucao = campo("grauInstrucao");
    t.Nascimento = data("nascimento", &dNasc);
    v.TipoInscricao = campo("tipoInscricao").toInt();
    v.Inscricao = campo("inscricao").toLongLong();
    v.PIS = campo("pis").toLongLong();
    v.Categoria = campo("categoria").toInt();
    v.Admissao = data("admissao", &dAdm);
    v.TipoInscricaoTomador = campo("tipoInscricaoTomador").toInt();
    v.InscricaoTomador = campo("inscricaoTomador").toLongLong();
    v.Horas = campo("horas").toInt();
    v.DataOpcao = data("opcao", &dOpcao);
    v.Movimentacao = campo("movimentacao").trimmed().toUpper();
    v.DataMovimentacao = data("dataMovimentacao", &dMov);
    v.TipoAviso = campo("aviso").toInt();
    v.DataAviso = data("inicioAviso", &dAviso);
    v.Banco = mantido("banco");
    v.Agencia = mantido("agencia");
    v.Conta = mantido("conta");
    r.DataDissidio = data("dissidio", &dDissidio);
    r.Dissidio = Centavos(campo("valorDissidio")) / 100.0;
    // The file does not say where the balance came from.
    r.OrigemSaldo = QStringLiteral("N");
    r.TipoPensao = campo("tipoPensao").trimmed().toUpper();

    // The borrower's inscription is judged only when its kind passed, because its rule depends on
    // that kind.
    bool tomadorOk = false;
    if (numerico("tipoInscricaoTomador")) {
        if (!v.ValidarTomador()) reprovar(v, "tipoInscricaoTomador");
        else tomadorOk = true;
    }
    if (tomadorOk && numerico("inscricaoTomador") && !v.ValidarInscricaoTomador()) reprovar(v, "inscricaoTomador");
    if (numerico("cpf") && !t.ValidarCPF()) reprovar(t, "cpf");
    if (numerico("ctps") && !t.ValidarCTPS(false)) reprovar(t, "ctps");
    if (numerico("serieCtps") && !t.ValidarSerieCTPS(false)) reprovar(t, "serieCtps");
    if (numerico("sexo") && !t.ValidarSexo()) reprovar(t, "sexo");
    if (numerico("grauInstrucao") && !t.ValidarGrauInstrucao()) reprovar(t, "grauInstrucao");
    if (dNasc && !t.ValidarNascimento()) reprovar(t, "nascimento");
    if (numerico("horas") && !v.ValidarHoras()) reprovar(v, "horas");
    if (numerico("banco") && !v.ValidarBanco()) reprovar(v, "banco");
    if (numerico("agencia") && !v.ValidarAgencia()) reprovar(v, "agencia");
    if (numerico("conta") && !v.ValidarConta()) reprovar(v, "conta");
    // A date check runs only when every date it compares could be read.
    if (dAdm && dOpcao && !v.ValidarDataOpcao()) reprovar(v, "opcao");
    if (dAdm && dMov && dOpcao && !v.ValidarDataMovimentacao()) reprovar(v, "dataMovimentacao");
    if (numerico("aviso")) {
        if (!v.ValidarTipoAviso()) reprovar(v, "aviso");
        else if (dAviso && !v.ValidarDataAviso()) reprovar(v, "inicioAviso");
    }
    // The dissidio amount is judged only after its date passes.
    if (dDissidio) {
        if (!r.ValidarDataDissidio()) reprovar(r, "dissidio");
        else if (numerico("valorDissidio") && !r.ValidarDissidio()) reprovar(r, "valorDissidio");
    }
    // Alimony: the indicator, then a percentage or a value set against it.
    if (!r.ValidarTipoPensao()) reprovar(r, "tipoPensao");
    const bool pctNumerico = numerico("percentualPensao"), valorNumerico = numerico("valorPensao");
    // The percentage is in hundredths: "1250" gives 12.5.
    const double pct = pctNumerico ? campo("percentualPensao").toInt() / 100.0 : 0.0;
    const double valor = valorNumerico ? Centavos(campo("valorPensao")) / 100.0 : 0.0;
    const QString& tipo = r.TipoPensao;
    // Kind P or N conflicts with a value above zero (334), and kind V or N conflicts with a
    // percentage above zero (335). Otherwise the amount is put into Pensao before its check, so
    // each check judges its own amount.
    if (pctNumerico) {
        if ((tipo == QLatin1String("P") || tipo == QLatin1String("N")) && valor > 0) {
            falha(334, QStringLiteral("valorPensao"), campo("valorPensao"));
        } else {
            r.Pensao = pct;
            if (!r.ValidarPensaoPercentual(true)) reprovar(r, "percentualPensao");
        }
    }
    if (valorNumerico) {
        if ((tipo == QLatin1String("V") || tipo == QLatin1String("N")) && pct > 0) {
            falha(335, QStringLiteral("percentualPensao"), campo("percentualPensao"));
        } else {
            r.Pensao = valor;
            if (!r.ValidarPensaoValor()) reprovar(r, "valorPensao");
        }
    }
}

// The complement rows of a record 44, 45 or 46 (year, month, deposit) as the
// complement screen judges them for the bond of the preceding record 40: the
// bond may receive complements (0489), each filled row a valid competence
// (0034, 0102), not before the option month (0395), not after the movement
// month (0411) nor after the current month (0034), with an amount (0356), an
// amount only with a competence (0355), each competence once per kind (0292).
// Rows of zeros are the record's filler. Fields that are not digits were
// recorded by the field pass.
void ConferirComplementos(const QString& s, const QString& tipo, TTrabalhador& t, TComplementoSaldo& c,
                          QSet<QString>& competencias,
                          const std::function<void(int, const QString&, const QString&)>& falha) {
    // The current worker's option date, movement and dissidio date are copied into the
    // complement's bond, because the complement checks compare each competence against them.
    const TLayout& lay = lr::Complemento();
    TVinculo* v = c.Vinculo();
    TVinculo* w = t.Vinculo();
    v->DataOpcao = w->DataOpcao;
    v->DataMovimentacao = w->DataMovimentacao;
    v->Movimentacao = w->Movimentacao;
    c.Rescisao()->DataDissidio = w->Rescisao()->DataDissidio;
    // Record types 44, 45 and 46 become complement kinds "1", "2" and "3".
    c.Complemento = QString::number(tipo.toInt() - 43);
    bool algum = false;
    const QDate hoje = QDate::currentDate();
    // Year times 100 plus month lets competences compare as plain integers in calendar order.
    const int mesAtual = hoje.year() * 100 + hoje.month();
    for (int k = 1; k <= lr::COMPLEMENTOS_POR_REGISTRO; ++k) {
        const QString ano = lay.Ler(s, QStringLiteral("ano%1").arg(k));
        const QString mes = lay.Ler(s, QStringLiteral("mes%1").arg(k));
        const QString valor = lay.Ler(s, QStringLiteral("deposito%1").arg(k));
        // Rows that are not digits were already reported by the field pass.
        if (!SoDigitos(ano) || !SoDigitos(mes) || !SoDigitos(valor)) continue;
        if (ano.toInt() == 0 && mes.toInt() == 0 && valor.toLongLong() == 0) continue;
        // Permission is asked once, on the first filled row. When it is refused, one inconsistency
        // is recorded and the remaining rows are not judged.
        if (!algum) {
            algum = true;
            if (!c.ValidarPermitido()) {
                falha(c.CodigoMensagem().toInt(), QStringLiteral("Competência"), mes + ano);
                return;
            }
        }
        const QString conteudo = mes + ano;
        c.Ano = ano;
        c.Mes = mes;
        c.Remuneracao = Centavos(valor) / 100.0;
        // The checks stop at the first failure, so each row yields at most one inconsistency.
        if (!c.ValidarCompetencia(true)) {
            falha(c.CodigoMensagem().toInt(), QStringLiteral("Competência"), conteudo);
        } else if (ano.toInt() * 100 + mes.toInt() > mesAtual) {
            falha(34, QStringLiteral("Competência"), conteudo);
        } else if (!c.ValidarRemuneracao()) {
            falha(c.CodigoMensagem().toInt(), QStringLiteral("Competência"), conteudo);
        } else if (ano.toInt() != 0) {
            // The key includes the record type, so one competence may appear once in each of 44,
            // 45 and 46. Rows with year zero take no part in the duplicate check.
            const QString chave = tipo + ano + mes;
            if (competencias.contains(chave)) falha(292, QStringLiteral("Competência"), conteudo);
            competencias.insert(chave);
        }
    }
}

} // namespace

// State shared by one import. The parse fills lines and their two-character types, and the header
// gives the responsible party. ConferirEstrutura fills razao, tipoInsc and insc with one entry per
// line, so Falha can attach company data to any line. ConferirRegistros sets pagamento from the
// header, and Gravar uses it.
struct TArqRetornoGuia::TLeitura {
    QStringList linhas;
    QStringList tipos;
    // The responsible party of the header (inconsistency data).
    QString tipoResp, inscResp, nomeResp;
    // Per line: the company and the bond of the last records 10 and 40.
    QStringList razao, tipoInsc, insc;
    TDateTime pagamento = DataVazia;
};

// A kind of zero or below is refused at construction, so every object holds a positive kind.
TArqRetornoGuia::TArqRetornoGuia(int tipoGuia) : FTipoGuia(tipoGuia) {
    if (tipoGuia <= 0) throw ENegocio(QStringLiteral("Tipo de Guia não definido."));
}

// Cancellation latches: once the progress reports it, the flag stays set until Executar resets it.
bool TArqRetornoGuia::Cancelado() {
    if (FProgresso && FProgresso->Cancelado()) FCancelado = true;
    return FCancelado;
}

// linha is 1-based, and 0 means a failure of the whole file. The index is then out of range, and
// QStringList::value gives empty type and company data. Key fields are read with the worker layout
// for any type 40 to 46. Falha always returns false, so callers can write ok = Falha(...).
bool TArqRetornoGuia::Falha(TLeitura& l, int numero, int linha, const QString& conteudo) {
    const int i = linha - 1;
    const QString tipo = i >= 0 && i < l.tipos.size() ? l.tipos.at(i) : QString();
    QString pis, admissao, categoria;
    if (i >= 0 && i < l.linhas.size() && (tipo == "40" || tipo == "42" || tipo == "44" || tipo == "45" || tipo == "46")) {
        const QString& s = l.linhas.at(i);
        pis = lr::Trabalhador().Ler(s, "pis");
        admissao = lr::Trabalhador().Ler(s, "admissao");
        categoria = lr::Trabalhador().Ler(s, "categoria");
    }
    GravarInconsistencia(conteudo, tipo, QString(), admissao, categoria, pis, l.razao.value(i), l.insc.value(i),
                         l.tipoInsc.value(i), l.nomeResp, l.inscResp, l.tipoResp, numero, linha);
    return false;
}

bool TArqRetornoGuia::Executar() {
    FIdentificador.clear();
    // Every counter and flag is reset first, so one object can import several files in turn.
    FEmpresas = FVinculos = FProcessados = 0;
    FReenvioRejeitado = FRegistrado = false;
    FGuiasReenvio = FRecusas = 0;
    FCancelado = false;
    LimparCodigoMensagem();
    DefinirNumeroArquivo(INCONSISTENCIA_GUIAS_PROCESSADAS);
    // Earlier inconsistencies of this file kind are cleared. If that fails, nothing is read.
    if (!LimparInconsistencias()) return false;
    TLeitura l;
    // The records of guides, or those of a rejected resend (shorter).
    DefinirLimitesLeitura(TAMANHO_MAXIMO_LEITURA, lr::COMPRIMENTO + FOLGA_LINHA);
    if (!AbrirLeitura()) {
        Falha(l, 151, 0, NomeArquivo());
        return false;
    }
    l.linhas = Linhas();
    Fechar();
    // A returned file whose first line is blank from column 91 on is the
    // operator's refusal of a resend request, not a file of guides.
    if (FTipoGuia == 5 && !l.linhas.isEmpty() && TArqReeenvioRejeitado::EhReenvioRejeitado(l.linhas.first()))
        return CarregarReenvioRejeitado(l.linhas);
    const int n = static_cast<int>(l.linhas.size());
    if (FProgresso) {
        // Five passes each advance up to once per line: parse, structure, keys, field checks and
        // writing.
        FProgresso->DefinirMaximo(5 * n);
        FProgresso->IniciarPasso(1);
    }
    // Parse: every line, trailing blanks cut, is one record. Our own file has
    // every record at 533 characters; the operator writes its records at 500
    // (the sequence in the last six columns), the company record alone at 533.
    // A 500-character record is read as the same record at 533 with columns
    // 495-527 empty.
    for (QString& s : l.linhas)
        while (s.endsWith(u' ')) s.chop(1);
    // A file whose lines are all 533 characters is in the program's own format, and every record
    // is accepted at that length. Otherwise only 500-character records and a 533-character record
    // 10 pass.
    bool todos533 = true;
    for (const QString& s : l.linhas)
        if (s.size() != lr::COMPRIMENTO) todos533 = false;
    for (int i = 0; i < n; ++i) {
        QString& s = l.linhas[i];
        const QString tipo = s.left(2);
        l.tipos << tipo;
        const bool aceita = s.size() == COMPRIMENTO_OPERADOR ||
                            (s.size() == lr::COMPRIMENTO && (todos533 || tipo == QLatin1String("10")));
        // The first bad length stops the import with 410, with the actual length as content. Later
        // lines get no type, and Falha's bounds test covers the shorter list.
        if (!aceita) return Falha(l, 410, i + 1, QString::number(s.size()));
        if (s.size() == COMPRIMENTO_OPERADOR) s = ComoRegistroCompleto(s);
        if (FProgresso) FProgresso->Avancar();
    }
    // The header is read before the checks, so every inconsistency names the responsible party,
    // even one from the structure pass.
    if (n > 0 && l.tipos.first() == "00") {
        const QString& h = l.linhas.first();
        l.tipoResp = lr::Cabecalho().Ler(h, "tipoInscricao");
        l.inscResp = lr::Cabecalho().Ler(h, "inscricao");
        l.nomeResp = lr::Cabecalho().Ler(h, "nome").trimmed();
    }
    // Each pass relies on the one before it. ConferirChaves and ConferirRegistros dereference
    // lr::PorTipo unchecked, which holds only because the structure pass refused unknown types. A
    // cancel between passes stops early without a message.
    bool ok = ConferirEstrutura(l) && !Cancelado() && ConferirChaves(l) && !Cancelado() && ConferirRegistros(l) &&
              !Cancelado();
    if (ok) {
        ok = Gravar(l);
        if (!ok && !FCancelado && CodigoMensagem().isEmpty()) Falha(l, 442, 0);
    }
    // The register of files keeps the outcome of an entry it knows.
    if (!FIdentificador.isEmpty() && !FCancelado) {
        // The identifier is set from the header in ConferirRegistros, so a file that failed before
        // that pass registers nothing. A database error while registering is swallowed, leaving
        // the result of the import unchanged.
        TProtocolo p;
        p.Identificador = FIdentificador;
        if (p.Carregar()) {
            try {
                p.RegistrarRetorno(ok);
            } catch (const EBancoDados&) {
            }
        }
    }
    if (FProgresso) FProgresso->ConcluirPasso(1);
    return ok;
}

bool TArqRetornoGuia::CarregarReenvioRejeitado(const QStringList& linhas) {
    // The import of the refusals and the register update share one transaction. A failed import, a
    // cancel or a database error rolls back both.
    FReenvioRejeitado = true;
    TArqReeenvioRejeitado arquivo;
    arquivo.DefinirNomeArquivo(NomeArquivo());
    arquivo.Linhas() = linhas;
    // The refusals and the note in the register, together.
    TDBUtils* bd = DBUtils();
    TTransacaoPropria transacao(bd);
    try {
        transacao.Iniciar();
        const bool ok = arquivo.Importar(FProgresso);
        // The counts are taken before the outcome is judged, so they are set even when the import
        // is rolled back.
        FIdentificador = arquivo.Identificador();
        FGuiasReenvio = arquivo.QuantidadeGuias();
        FRecusas = arquivo.QuantidadeRecusas();
        if (!ok || Cancelado()) {
            transacao.Desfazer();
            DefinirCodigoMensagem(arquivo.CodigoMensagem());
            return false;
        }
        TProtocolo registro;
        registro.Identificador = FIdentificador;
        // The register is told of success exactly when no guide was refused.
        FRegistrado = registro.RegistrarRetorno(FRecusas == 0);
        if (Cancelado()) {
            transacao.Desfazer();
            return false;
        }
        transacao.Confirmar();
        return true;
    } catch (const EBancoDados&) {
        transacao.Desfazer();
        // A database error becomes message 0144.
        DefinirCodigoMensagem(QStringLiteral("0144"));
        return false;
    }
}

bool TArqRetornoGuia::ConferirEstrutura(TLeitura& l) {
    const int n = static_cast<int>(l.linhas.size());
    if (n <= 3 || l.tipos.at(0) != "00" || l.tipos.at(1) != "10" || l.tipos.at(2) != "40" || l.tipos.last() != "90") {
        Falha(l, 385, 0);
        DefinirCodigoMensagem(QStringLiteral("0385"));
        return false;
    }
    static const QSet<QString> validos = {"00", "10", "40", "42", "44", "45", "46", "80", "90"};
    QString razao, tipoInsc, insc;
    for (int i = 0; i < n; ++i) {
        const QString& t = l.tipos.at(i);
        // An unknown type stops this pass at once, so the later passes can find a layout for every
        // line.
        if (!validos.contains(t)) return Falha(l, 113, i + 1, t);
        // The company of the last record 10 is carried onto every following line. Lines before the
        // first 10 carry empty strings.
        if (t == "10") {
            razao = lr::Empresa().Ler(l.linhas.at(i), "razaoSocial").trimmed();
            tipoInsc = lr::Empresa().Ler(l.linhas.at(i), "tipoInscricao");
            insc = lr::Empresa().Ler(l.linhas.at(i), "inscricao");
        }
        l.razao << razao;
        l.tipoInsc << tipoInsc;
        l.insc << insc;
    }
    for (int i = 1; i < n; ++i) {
        const QString& t = l.tipos.at(i);
        // A second header, or a trailer before the last line, also sets 0385 as the message. A bad
        // order alone, refused by PodeSeguir, leaves the message unset.
        if (t == "00" || (t == "90" && i != n - 1)) {
            DefinirCodigoMensagem(QStringLiteral("0385"));
            return Falha(l, 135, i + 1, t);
        }
        if (!PodeSeguir(l.tipos.at(i - 1), t)) return Falha(l, 135, i + 1, t);
        if (FProgresso) FProgresso->Avancar();
    }
    return true;
}

bool TArqRetornoGuia::ConferirChaves(TLeitura& l) {
    // Unlike the structure pass, this pass records every failure and keeps going. It returns false
    // if any line failed.
    bool ok = true;
    QString empresaAnterior, empresaAtual, chave40;
    QSet<QString> trabalhadores;
    for (int i = 0; i < l.linhas.size(); ++i) {
        const QString& s = l.linhas.at(i);
        const QString& t = l.tipos.at(i);
        if (t == "00" || t == "90") continue;
        const TLayout& lay = *lr::PorTipo(t);
        const QString tipoInsc = lay.Ler(s, "tipoInscricao");
        const QString insc = lay.Ler(s, "inscricao");
        // A kind that is digits but neither 1 nor 2 is 385. A kind that is not digits is 11.
        if (!SoDigitos(tipoInsc) || (tipoInsc != "1" && tipoInsc != "2")) {
            ok = Falha(l, SoDigitos(tipoInsc) ? 385 : 11, i + 1, Rotulo("tipoInscricao") + tipoInsc);
            continue;
        }
        if (!SoDigitos(insc) || insc.toLongLong() == 0) {
            ok = Falha(l, 11, i + 1, Rotulo("inscricao") + insc);
            continue;
        }
        const QString empresa = tipoInsc + insc;
        if (t == "10") {
            // empresaAnterior changes only at records 10, so only a company repeated in
            // consecutive records 10 is refused (386). The set of workers is emptied for each
            // company, so worker duplicates are judged within one company.
            if (empresa == empresaAnterior) ok = Falha(l, 386, i + 1, Rotulo("inscricao") + insc);
            empresaAnterior = empresaAtual = empresa;
            trabalhadores.clear();
            continue;
        }
        // The company trailer carries no worker key.
        if (t == "80") continue;
        const QString pis = lay.Ler(s, "pis"), adm = lay.Ler(s, "admissao"), cat = lay.Ler(s, "categoria");
        bool chaveOk = true;
        if (!SoDigitos(pis)) chaveOk = Falha(l, 11, i + 1, Rotulo("pis") + pis);
        const TDateTime dadm = LerData(adm);
        // An admission date is required, so an empty or a malformed one both give 212.
        if (dadm == DataVazia || dadm == DataInvalida) chaveOk = Falha(l, 212, i + 1, Rotulo("admissao") + adm);
        if (!SoDigitos(cat)) chaveOk = Falha(l, 11, i + 1, Rotulo("categoria") + cat);
        if (!chaveOk) {
            ok = false;
            continue;
        }
        // The worker key is the company, PIS, admission and category, joined as read.
        const QString chave = empresa + pis + adm + cat;
        // A record 40 opens a bond: its company must be that of the current 10 (349), and its key
        // must be new within that company (359). Records 42 to 46 must carry the key of the
        // preceding 40, or they get 349.
        if (t == "40") {
            if (empresa != empresaAtual) ok = Falha(l, 349, i + 1, Rotulo("inscricao") + insc);
            else if (trabalhadores.contains(chave)) ok = Falha(l, 359, i + 1, Rotulo("pis") + pis);
            trabalhadores.insert(chave);
            chave40 = chave;
        } else if (chave != chave40) {
            ok = Falha(l, 349, i + 1, Rotulo("pis") + pis);
        }
        if (FProgresso) FProgresso->Avancar();
    }
    return ok;
}

bool TArqRetornoGuia::ConferirRegistros(TLeitura& l) {
    // Each line gets two checks: every field by its layout kind, then the checks and totals of its
    // record type. Like the key pass, this pass records every failure and continues.
    bool ok = true;
    TSomas empresa, arquivo;
    // This object is reused at each record 40 and read by the 44 to 46 records that follow, so
    // complements are judged against the last worker record.
    TTrabalhador trabalhador;
    // Reference checks answered once per value: CNAE, category and CBO.
    QHash<QString, QString> cnaes, cbos;
    // The complement rows of the current bond (kind and competence) and the
    // object whose checks judge them.
    TComplementoSaldo complemento;
    // This set is cleared at each record 40, so duplicate competences are judged per bond.
    QSet<QString> competencias;
    for (int i = 0; i < l.linhas.size(); ++i) {
        const QString& s = l.linhas.at(i);
        const QString& t = l.tipos.at(i);
        const TLayout& lay = *lr::PorTipo(t);
        // Any failure sets ok to false. The field's label prefixes the value in the content.
        auto falha = [&](int numero, const QString& campo, const QString& valor) {
            ok = Falha(l, numero, i + 1, Rotulo(campo) + valor);
        };
        // Every field by its kind in the record's table.
        for (const TCampoLayout& c : lay.Campos()) {
            const QString v = TArquivo::Extrair(s, c.Inicio, c.Largura);
            if (c.Nome == "tipo") continue;
            switch (c.Tipo) {
            case TTipoCampo::Numero:
            case TTipoCampo::Valor:
                // The operator returns the company record blank from column
                // 285 on: the block digits may be blank as well as digits.
                if (t == "10" && c.Nome == "digitosBloco" && v.trimmed().isEmpty()) break;
                // An identifier that is not digits has its own number, 451.
                if (!SoDigitos(v)) falha(c.Nome == "identificador" ? 451 : 11, c.Nome, v);
                break;
            case TTipoCampo::Data: {
                const TDateTime d = LerData(v);
                // The settlement and processing dates of the company record must be filled. Any
                // other date may be empty.
                const bool exigida = (t == "10" && (c.Nome == "quitacao" || c.Nome == "processamento"));
                if (d == DataInvalida || (exigida && d == DataVazia)) {
                    // The header payment date has its own numbers: 63 when malformed, 62 when
                    // empty, and 397 for a day that is not a business day inside the payment
                    // window.
                    if (t == "00" && c.Nome == "pagamento") falha(63, c.Nome, v);
                    else falha(212, c.Nome, v);
                } else if (t == "00" && c.Nome == "pagamento" && d == DataVazia) {
                    falha(62, c.Nome, v);
                } else if (t == "00" && c.Nome == "pagamento" && Utilitarios()->DataNaJanelaPagamento(d) &&
                           !Utilitarios()->EhDiaUtil(d)) {
                    // Inside the payment window only a business day is a payment date.
                    falha(397, c.Nome, v);
                }
                break;
            }
            case TTipoCampo::Fixo: {
                QString esperado = c.Constante;
                // A one-character constant on a wider field means that character repeated, so "0"
                // on width 3 expects "000".
                if (esperado.size() == 1 && c.Largura > 1) esperado = QString(c.Largura, esperado.at(0));
                if (v == esperado) break;
                if (c.Nome == "tipoRemessa") falha(131, c.Nome, v);
                else if (c.Nome == "servico") falha(246, c.Nome, v);
                else if (c.Nome == "fundo") {
                    // The fund is accepted in any letter case.
                    if (v.toUpper() != esperado) falha(247, c.Nome, v);
                } else if (c.Constante == "0") falha(13, c.Nome, v);
                else if (c.Constante == " " || c.Constante == "9") falha(9, c.Nome, v);
                // The other constants of the header (program, file kind) are the
                // operator's to keep; they are not examined.
                break;
            }
            case TTipoCampo::Texto: break;
            }
        }
        if (t == "00") {
            // The identifier set here is the one Executar later uses to register the outcome.
            FIdentificador = lay.Ler(s, "identificador");
            l.pagamento = LerData(lay.Ler(s, "pagamento"));
        } else if (t == "10") {
            const QString cb = lay.Ler(s, "codigoBarras");
            // The barcode must be digits and not 44 nines. Its fourth digit must equal the
            // modulo-11 digit of the rest: the first three characters plus everything from the
            // fifth on.
            if (!SoDigitos(cb) || cb == QString(44, u'9') ||
                cb.at(3).digitValue() != TUtilitarios::DigitoModulo11(cb.left(3) + cb.mid(4)))
                falha(11, "codigoBarras", cb);
            // The activity code as the company form judges it.
            const QString cnae = lay.Ler(s, "cnae");
            if (SoDigitos(cnae)) {
                // Each distinct CNAE is judged once. A cached empty string means valid; otherwise
                // the cache holds the message number.
                auto r = cnaes.constFind(cnae);
                if (r == cnaes.constEnd()) {
                    TEmpresa e;
                    e.DefinirCNAE(cnae);
                    r = cnaes.insert(cnae, e.ValidarCNAE() ? QString() : e.CodigoMensagem());
                }
                if (!r->isEmpty()) falha(r->toInt(), "cnae", cnae);
            }
        } else if (t == "40") {
            ConferirVinculo(s, trabalhador, [&](int numero, const QString& campo, const QString& valor) {
                falha(numero, campo, valor);
            });
            // The occupation as the bond form judges it (for the bond's category).
            TVinculo& vinculo = *trabalhador.Vinculo();
            vinculo.CBO = lay.Ler(s, "cbo");
            // The CBO check depends on the category, so the cache key is "category|CBO".
            const QString chaveCbo = QString::number(vinculo.Categoria) + u'|' + vinculo.CBO;
            auto r = cbos.constFind(chaveCbo);
            if (r == cbos.constEnd()) r = cbos.insert(chaveCbo, vinculo.ValidarCBO() ? QString() : vinculo.CodigoMensagem());
            if (!r->isEmpty()) falha(r->toInt(), "cbo", vinculo.CBO);
            competencias.clear();
            ++empresa.qt[0];
            // The remuneration total gets, from each record 40, its previous-month,
            // termination-month and notice amounts.
            empresa.remuneracao += Centavos(lay.Ler(s, "remuneracaoAnterior")) +
                                   Centavos(lay.Ler(s, "remuneracaoRescisao")) + Centavos(lay.Ler(s, "valorAviso"));
            empresa.baseMulta += Centavos(lay.Ler(s, "baseMulta"));
        } else if (t == "42") {
            ++empresa.qt[1];
            const QStringList& col = lr::ColunasValores();
            // Four groups of five value columns, each read in the order deposit, JAM, fine,
            // contribution and fine on contribution, as lr::ColunasValores lists them.
            for (int g = 0; g < 4; ++g) {
                empresa.deposito += Centavos(lay.Ler(s, col.at(5 * g)));
                empresa.jam += Centavos(lay.Ler(s, col.at(5 * g + 1)));
                empresa.multa += Centavos(lay.Ler(s, col.at(5 * g + 2)));
                empresa.contribuicao += Centavos(lay.Ler(s, col.at(5 * g + 3)));
                empresa.multaContribuicao += Centavos(lay.Ler(s, col.at(5 * g + 4)));
            }
        } else if (t == "44" || t == "45" || t == "46") {
            // Types 44, 45 and 46 count at indexes 2, 3 and 4: "45" gives 2 + (5 - 4) = 3.
            ++empresa.qt[2 + (t.at(1).digitValue() - 4)];
            ConferirComplementos(s, t, trabalhador, complemento, competencias, falha);
        } else if (t == "80" || t == "90") {
            // A record 80 is compared with its company's totals. The 90 is compared with the file
            // totals, which hold every company already closed by an 80.
            const TSomas& somas = t == "80" ? empresa : arquivo;
            struct {
                const char* campo;
                qint64 valor;
                int numero;
            } totais[] = {{"deposito", somas.deposito, 315},       {"jam", somas.jam, 316},
                          {"multa", somas.multa, 317},             {"contribuicao", somas.contribuicao, 318},
                          {"multaContribuicao", somas.multaContribuicao, 319},
                          {"remuneracao", somas.remuneracao, 320}, {"baseMulta", somas.baseMulta, 321}};
            for (const auto& x : totais) {
                // Totals missing from this trailer's layout are skipped. A total that is not
                // digits was already reported by the field pass.
                if (lay.Indice(x.campo) < 0) continue;
                const QString v = lay.Ler(s, x.campo);
                if (SoDigitos(v) && Centavos(v) != x.valor) falha(x.numero, x.campo, v);
            }
            const char* contagens[] = {"qt40", "qt42", "qt44", "qt45", "qt46", "qt50", "qt51"};
            for (int k = 0; k < 7; ++k) {
                const QString v = lay.Ler(s, contagens[k]);
                // The count messages run from 322 for qt40 to 328 for qt51. contagens[k] + 2 drops
                // the "qt", so "qt44" is reported as type 44.
                if (SoDigitos(v) && v.toInt() != somas.qt[k])
                    ok = Falha(l, 322 + k,
                               i + 1, QStringLiteral("Quantidade de Registro tipo %1: ").arg(contagens[k] + 2) + v);
            }
            // The company totals move into the file totals and restart only after the 80 has been
            // checked against them.
            if (t == "80") {
                arquivo.Somar(empresa);
                empresa = TSomas();
            }
        }
        if (FProgresso) FProgresso->Avancar();
    }
    return ok;
}

bool TArqRetornoGuia::Gravar(TLeitura& l) {
    // Everything is written in one transaction. A record 10 saves the company guide. A 40 starts a
    // worker guide, which the following 42 completes with its values and saves. Types 44 to 46 and
    // the trailers write nothing. A database error, a failed save or a cancel rolls everything
    // back.
    TDBUtils* bd = DBUtils();
    TTransacaoPropria transacao(bd);
    try {
        transacao.Iniciar();
        TGuiaEmpresa empresa;
        TGuiaTrabalhador trabalhador;
        for (int i = 0; i < l.linhas.size(); ++i) {
            // Cancellation is checked before each line and again before commit, so a cancel never
            // leaves part of a file written.
            if (Cancelado()) {
                transacao.Desfazer();
                return false;
            }
            const QString& s = l.linhas.at(i);
            const QString& t = l.tipos.at(i);
            if (t == "10") {
                const TLayout& e = lr::Empresa();
                empresa = TGuiaEmpresa();
                empresa.CodigoBarras = TUtilitarios::LinhaDigitavel(e.Ler(s, "codigoBarras"));
                empresa.Identificador = FIdentificador;
                empresa.TipoInscricao = e.Ler(s, "tipoInscricao").toInt();
                empresa.Inscricao = e.Ler(s, "inscricao").toLongLong();
                empresa.RazaoSocial = e.Ler(s, "razaoSocial").trimmed();
                empresa.Logradouro = e.Ler(s, "logradouro").trimmed();
                empresa.Bairro = e.Ler(s, "bairro").trimmed();
                empresa.Localidade = e.Ler(s, "localidade").trimmed();
                empresa.UF = e.Ler(s, "uf").trimmed();
                empresa.Cep = e.Ler(s, "cep").toLongLong();
                empresa.DDD = e.Ler(s, "ddd").toLongLong();
                empresa.Telefone = e.Ler(s, "telefone").toLongLong();
                empresa.Simples = e.Ler(s, "simples").toLongLong();
                empresa.Fpas = e.Ler(s, "fpas").toLongLong();
                empresa.Cnae = e.Ler(s, "cnae").toLongLong();
                empresa.Banco = e.Ler(s, "banco");
                empresa.Agencia = e.Ler(s, "agencia");
                empresa.Quitacao = LerData(e.Ler(s, "quitacao"));
                empresa.Processamento = LerData(e.Ler(s, "processamento"));
                // Every company guide gets the header's payment date as its collection date.
                empresa.Recolhimento = l.pagamento;
                if (!empresa.GravarGuiaRetornada()) throw EBancoDados(QStringLiteral("Falha ao gravar a guia."));
                ++FEmpresas;
            } else if (t == "40") {
                const TLayout& w = lr::Trabalhador();
                trabalhador = TGuiaTrabalhador();
                // The worker guide is tied to its company through the barcode line, so a 40
                // depends on the preceding 10.
                trabalhador.CodigoBarras = empresa.CodigoBarras;
                trabalhador.PIS = w.Ler(s, "pis").toLongLong();
                trabalhador.Categoria = w.Ler(s, "categoria").toInt();
                trabalhador.Admissao = LerData(w.Ler(s, "admissao"));
                trabalhador.Nome = w.Ler(s, "nome").trimmed();
                trabalhador.Opcao = LerData(w.Ler(s, "opcao"));
                trabalhador.Movimentacao = LerData(w.Ler(s, "dataMovimentacao"));
                trabalhador.CodigoMovimentacao = w.Ler(s, "movimentacao").trimmed();
                trabalhador.Aviso = w.Ler(s, "aviso").toLongLong();
                trabalhador.Dissidio = LerData(w.Ler(s, "dissidio"));
                trabalhador.Nascimento = LerData(w.Ler(s, "nascimento"));
                trabalhador.CTPS = w.Ler(s, "ctps").toLongLong();
                trabalhador.SerieCTPS = w.Ler(s, "serieCtps").toLongLong();
                trabalhador.TipoTomador = w.Ler(s, "tipoInscricaoTomador").toLongLong();
                trabalhador.InscricaoTomador = w.Ler(s, "inscricaoTomador").toLongLong();
                trabalhador.RemuneracaoAnterior = Centavos(w.Ler(s, "remuneracaoAnterior")) / 100.0;
                trabalhador.RemuneracaoRescisao = Centavos(w.Ler(s, "remuneracaoRescisao")) / 100.0;
                trabalhador.AvisoPrevio = Centavos(w.Ler(s, "valorAviso")) / 100.0;
                trabalhador.BaseMulta = Centavos(w.Ler(s, "baseMulta")) / 100.0;
            } else if (t == "42") {
                for (const QString& c : lr::ColunasValores())
                    trabalhador.Valores.insert(c, Centavos(lr::Valores().Ler(s, c)) / 100.0);
                if (!trabalhador.GravarGuiaTrabalhador())
                    throw EBancoDados(QStringLiteral("Falha ao gravar a guia individual."));
                // Next, the matching bond still in state 2, with the same company, PIS, category
                // and admission, moves to state 3. FProcessados adds what ExecutarSQL returns for
                // that update.
                ++FVinculos;
                // The closed bond of this guide is now processed.
                FProcessados += bd->ExecutarSQL(QStringLiteral("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3 "
                                               "WHERE IC_ESTADO_MOVIMENTO = 2 AND NU_TIPO_INSO_EMPRA = %1 AND "
                                               "NU_INSCRICAO = %2 AND NU_PIS = %3 AND NU_CATEGORIA = %4 AND "
                                               "DT_ADMISSAO_VINCULO = %5")
                                    .arg(lr::Valores().Ler(s, "tipoInscricao").toInt())
                                    .arg(lr::Valores().Ler(s, "inscricao").toLongLong())
                                    .arg(trabalhador.PIS)
                                    .arg(trabalhador.Categoria)
                                    .arg(TUtilitarios::SqlData(trabalhador.Admissao)));
            }
            if (FProgresso) FProgresso->Avancar();
        }
        if (Cancelado()) {
            transacao.Desfazer();
            return false;
        }
        transacao.Confirmar();
        return true;
    } catch (const EBancoDados&) {
        transacao.Desfazer();
        // The counters are zeroed, so a failed write reports nothing saved.
        FEmpresas = FVinculos = FProcessados = 0;
        return false;
    }
}

bool TTarefaRetornoGuia::Executar(IProgressoTarefa& progresso) {
    // The file and the progress are handed to the reader. The message code is kept only on
    // failure, while the reason of the read is always kept.
    FLeitor.DefinirNomeArquivo(FArquivo);
    FLeitor.DefinirProgresso(&progresso);
    const bool ok = FLeitor.Executar();
    FCodigo = ok ? QString() : FLeitor.CodigoMensagem();
    FMotivoArquivo = FLeitor.MotivoLeitura();
    return ok;
}
