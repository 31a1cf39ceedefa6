/*
 * Builds the termination file (file number 3, message prefix "FE") for the open movement in one
 * transaction. Gerar reads the responsible company, every bond marked in the movement and, for
 * those bonds, their calculations, complements, loans, name changes and the rate minimums, then
 * writes a header, one block per company of records 10, 40, 42 and 44 to 46 closed by a record 80,
 * and a record 90 of file totals, registering the protocol entry, company and worker guides on the
 * way. SelarEGravar writes the lines and an SQL copy of the guide totals into a provisional
 * envelope, seals it, closes the bonds, deletes the movement and commits. Executar runs the two in
 * order and, on any failure, undoes the transaction and clears the lines; TTarefaRescisorio runs
 * it as a task and turns the outcome into a code. Linhas(), FIdentificador, FEmpresas, FVinculos
 * and the per-run TDados are the state these steps share.
 */
#include "files/out/unTArqRescisorio.h"
#include "files/out/unTBlocoRescisorio.h"

#include "registry/unTChaveVinculo.h"

#include "calc/unDatasProcesso.h"
#include "calc/unTCalculo.h"
#include "files/out/unTEnvelopadorTVL.h"
#include "files/out/unTEnvelopeProvisorio.h"
#include "files/out/unTLayoutRescisorio.h"
#include "files/out/unTProtocolo.h"
#include "guides/unTGuiaEmpresa.h"
#include "registry/unTAlteracaoCadastral.h"
#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"
#include "store/unTTransacaoPropria.h"
#include "store/unTUtilitarios.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <map>

namespace lr = leiaute_rescisorio;

namespace {

// Key of a bond in the lookup hashes, with the admission as a day number; type 1, inscription 123,
// PIS 456, category 1 and admission day N give "1|123|456|1|N". Gerar's loop, ChaveDaLinha and the
// calculation list all build keys here, so detail rows find their bond only while all three pass
// the same five fields.
QString ChaveDe(int tipo, qint64 insc, qint64 pis, int cat, TDateTime adm) {
    return QStringLiteral("%1|%2|%3|%4|%5").arg(tipo).arg(insc).arg(pis).arg(cat).arg(DiasDaData(adm));
}

QString ChaveDaLinha(const TDataSet& ds) {
    // Reads the five key columns of the current row, so detail tables joined through
    // JUNCAO_MARCADOS key the same way as the bond query.
    const TChaveVinculo c = TChaveVinculo::Ler(ds);
    return ChaveDe(c.tipoInscricao, c.inscricao, c.pis, c.categoria, c.admissao);
}

// Appended after "SELECT X.* FROM table X": keeps only detail rows whose bond is marked in the
// open movement (state 1), matching all five key columns. It ends in a WHERE clause with a
// trailing space, so callers append "AND ..." or "ORDER BY ..." directly.
const QString JUNCAO_MARCADOS = QStringLiteral(
    " JOIN SVADBG04_VINCULO_EMPREGATICIO VINC ON VINC.NU_TIPO_INSO_EMPRA = X.NU_TIPO_INSO_EMPRA "
    "AND VINC.NU_INSCRICAO = X.NU_INSCRICAO AND VINC.NU_PIS = X.NU_PIS AND VINC.NU_CATEGORIA = X.NU_CATEGORIA "
    "AND VINC.DT_ADMISSAO_VINCULO = X.DT_ADMISSAO_VINCULO WHERE VINC.IC_ESTADO_MOVIMENTO = 1 ");

// One complement entry of a bond: competence year and month and the deposit.
struct TComplemento { int ano, mes; double deposito; };
struct TEmprestimo { QString instituicao, contrato; TDateTime data; };
// Competence is year * 12 + month, so entries compare with a single integer; minimo is the least
// base of the termination fine for that competence.
struct TAliquota { int competencia; double minimo; };

// Txt trims the text; Num and Val read null as 0; Dat reads the field with no null check.
QString Txt(const TDataSet& ds, const char* c) { return ds.FieldByName(c).AsString().trimmed(); }
qint64 Num(const TDataSet& ds, const char* c) { return ds.FieldByName(c).IsNull() ? 0 : ds.FieldByName(c).AsInt64(); }
double Val(const TDataSet& ds, const char* c) { return ds.FieldByName(c).IsNull() ? 0 : ds.FieldByName(c).AsFloat(); }
TDateTime Dat(const TDataSet& ds, const char* c) { return ds.FieldByName(c).AsDateTime(); }

// Digits of a text kept as text in the database (account, CPF); blank gives zeros.
QString SoDigitos(const QString& s) {
    QString r;
    // Non-digits are dropped, so "123.456-7" gives "1234567" and a blank text gives an empty
    // string.
    for (QChar c : s) if (c.isDigit()) r += c;
    return r;
}

} // namespace

// State of one run: Gerar fills it and SelarEGravar reads it. The hashes are keyed by ChaveDe;
// complementos[0..2] hold NU_COMPLEMENTO 1 to 3, written as records 44 to 46. Each aliquotas list
// is ordered newest competence first. empresa sums the current company and is reset after its
// record 80, while arquivo sums every company for record 90.
struct TArqRescisorio::TDados {
    TDateTime pagamento = DataVazia;
    TDataSetPtr responsavel;
    QString nomeResp, inscResp, tipoResp;
    TDataSetPtr vinculos;
    QHash<QString, TDadosCalculo> calculo;
    QHash<QString, QVector<TComplemento>> complementos[3];
    QHash<QString, QVector<TEmprestimo>> emprestimos;
    QSet<QString> alteracaoNome;
    std::map<int, QVector<TAliquota>> aliquotas;
    TProtocolo protocolo;
    TBlocoRescisorio empresa, arquivo;
    int sequencia = 0;
    // Position in Linhas() of the current company's record 10, patched with the real bar code once
    // the company's totals are known.
    int indiceLinhaEmpresa = -1;
    QString placeholder; // digit line of 44 nines
};

// Executar sets the number and prefix again, so a run does not depend on what happened to the
// object before.
TArqRescisorio::TArqRescisorio() {
    DefinirNumeroArquivo(3);
    DefinirPrefixoMensagem(QStringLiteral("FE"));
}

TArqRescisorio::~TArqRescisorio() {
    // Executar points the inconsistency writer at FComando; clearing it here leaves no pointer to
    // a released command.
    DefinirSqlInconsistencia(nullptr);
}

// Every outcome field is reset first, so a second run on the same object starts clean.
bool TArqRescisorio::Executar() {
    FCancelado = false;
    FIdentificador.clear();
    FEnvelope.clear();
    FVinculos = FEmpresas = 0;
    LimparCodigoMensagem();
    Linhas().clear();
    DefinirNumeroArquivo(3);
    DefinirPrefixoMensagem(QStringLiteral("FE"));
    // This command is what inconsistencies are written through for the whole run; it is released
    // at the end, after the writer is detached from it.
    FComando = DBUtils()->CriarComando(true);
    DefinirSqlInconsistencia(FComando.get());
    // Previous inconsistencies are cleared before anything is generated; a failure here returns
    // before the transaction starts.
    if (!LimparInconsistencias()) return false;
    if (FProgresso) FProgresso->IniciarPasso(1);

    TDBUtils* bd = DBUtils();
    TTransacaoPropria transacao(bd);
    TDados d;
    bool ok = false;
    FTextoFalha.clear();
    try {
        transacao.Iniciar();
        // One closing per database at a time (several seats share the one open
        // movement): the closing holds the movement's row from its first
        // statement, so a second closing waits for it and then fails as a
        // conflict (the movement it saw was closed), writing nothing.
        bd->ExecutarSQL(QStringLiteral("UPDATE SVADBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = DT_PAGAMENTO"));
        // Sealing runs only when every line was built. A false from either step (cancel,
        // inconsistency, missing folder) reaches the rollback below, just as an exception does.
        ok = Gerar(d) && SelarEGravar(d);
        if (ok) transacao.Confirmar(); // committed with the envelope: nothing left to undo
    } catch (const ENegocio& e) {
        // A business refusal gets code 0144 only when it has text and no earlier step set a code;
        // its text is kept in FTextoFalha for TTarefaRescisorio to rethrow.
        if (!e.Texto().isEmpty() && CodigoMensagem().isEmpty()) DefinirCodigoMensagem(QStringLiteral("0144"));
        FTextoFalha = e.Texto();
        ok = false;
    } catch (const EBancoDados&) {
        // A database failure keeps any code already set; otherwise it also reports 0144.
        if (CodigoMensagem().isEmpty()) DefinirCodigoMensagem(QStringLiteral("0144"));
        ok = false;
    }
    if (!ok) {
        // The rollback undoes what the transaction wrote, including the protocol entry and guides;
        // the envelope path, if any, is deleted and the lines cleared, so a failed run leaves no
        // file behind.
        transacao.Desfazer();
        if (!FEnvelope.isEmpty()) QFile::remove(FEnvelope);
        FEnvelope.clear();
        Linhas().clear();
    }
    // The writer is detached before the command is released; the prefix is restored for later
    // messages.
    DefinirSqlInconsistencia(nullptr);
    FComando.reset();
    DefinirPrefixoMensagem(QStringLiteral("FE"));
    return ok;
}

// Returns false after recording an inconsistency or on cancel. It throws ENegocio when there is no
// movement, no responsible or no bond, and EBancoDados when a protocol or guide write fails;
// Executar turns both into a rollback.
bool TArqRescisorio::Gerar(TDados& d) {
    TDBUtils* bd = DBUtils();
    TUtilitarios* u = Utilitarios();
    // The payment date of the open movement.
    {
        auto ds = bd->AbrirConsulta(QStringLiteral("SELECT DT_PAGAMENTO FROM SVADBG01_ABERTURA_RECOLHIMENTO"));
        // Without the movement row there is no payment date, which the header, the calculation and
        // the bar codes all need.
        if (ds->IsEmpty()) throw ENegocio(QStringLiteral("Não há movimento aberto."));
        ds->First();
        d.pagamento = ds->FieldByName("DT_PAGAMENTO").AsDateTime();
    }
    // The responsible is the first company in state R or A, ordered by type and inscription; its
    // data fills the header, the inconsistency entries and the stamp.
    d.responsavel = bd->AbrirConsulta(QStringLiteral(
        "SELECT * FROM SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A') ORDER BY NU_TIPO_INSO_EMPRA, NU_INSCRICAO"));
    if (d.responsavel->IsEmpty()) throw ENegocio(QStringLiteral("Responsável não cadastrado."));
    d.responsavel->First();
    const TDataSet& resp = *d.responsavel;
    d.nomeResp = Txt(resp, "NO_RAZAO_SOCIAL");
    d.inscResp = QString::number(Num(resp, "NU_INSCRICAO"));
    d.tipoResp = QString::number(Num(resp, "NU_TIPO_INSO_EMPRA"));

    // Everything a bond needs, read once for the whole run.
    d.vinculos = bd->AbrirConsulta(QStringLiteral(
        "SELECT VINC.*, EMPR.NO_EMPREGADO, EMPR.NU_CTPS, EMPR.NU_SERIE_CTPS, EMPR.IC_SEXO, EMPR.DT_NASCIMENTO, "
        "EMPR.NU_GRAU_INSTRUCAO, EMPR.NU_INSCRICAO_CPF, EMPR.NU_DDD_CELULAR, EMPR.NU_TEL_CELULAR, "
        "RESC.DT_DISSIDIO, RESC.VR_DISSIDIO, RESC.IC_TIPO_PNSO_ALMNA, RESC.VR_PENSAO_ALMNA, "
        "RESC.VR_REMUNERACAO_ANTERIOR_RSCSO, RESC.VR_REMUNERACAO_RESCISAO, RESC.VR_AVISO_PREVIO, "
        "EMP.NO_RAZAO_SOCIAL, EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE, EMP.SG_UF, "
        "EMP.NU_DDD, EMP.NU_TELEFONE, EMP.NU_SIMPLES, EMP.NU_INSS, EMP.NU_IBGE, "
        "REP.IC_VAGA_PNE, REP.NU_DDD_TEL_RCTDOR, REP.NU_TEL_RCTDOR, REP.END_EMAIL, REP.CO_CBO_REPOSICAO "
        "FROM SVADBG04_VINCULO_EMPREGATICIO VINC "
        "JOIN SVADBG03_EMPREGADO EMPR ON EMPR.NU_PIS = VINC.NU_PIS "
        "JOIN SVADBG02_EMPRESA EMP ON EMP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND EMP.NU_INSCRICAO = VINC.NU_INSCRICAO "
        "LEFT JOIN SVADBG06_INFORMACAO_RESCISAO RESC ON RESC.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND RESC.NU_INSCRICAO = VINC.NU_INSCRICAO AND RESC.NU_PIS = VINC.NU_PIS "
        "AND RESC.NU_CATEGORIA = VINC.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
        "LEFT JOIN SVADBG30_REPOSICAO_VAGA REP ON REP.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA "
        "AND REP.NU_INSCRICAO = VINC.NU_INSCRICAO AND REP.NU_PIS = VINC.NU_PIS "
        "AND REP.NU_CATEGORIA = VINC.NU_CATEGORIA AND REP.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
        "WHERE VINC.IC_ESTADO_MOVIMENTO = 1 "
        "ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, "
        "VINC.NU_CATEGORIA"));
    if (d.vinculos->IsEmpty()) throw ENegocio(QStringLiteral("Nenhum vínculo participa do movimento."));
    // If two calculation entries share a key, insert keeps the later one.
    for (TDadosCalculo& c : TCalculo::ListarDados(QStringLiteral("VINC.IC_ESTADO_MOVIMENTO = 1")))
        d.calculo.insert(ChaveDe(c.tipoInscricao, c.inscricao, c.pis, c.categoria, c.admissao), c);
    {
        // Ordered by competence, so each bond's complement list, and its records 44 to 46, run in
        // time order.
        auto ds = bd->AbrirConsulta("SELECT X.* FROM SVADBG07_COMPLEMENTO_SALDO X" + JUNCAO_MARCADOS +
                                    "ORDER BY X.AA_COMPETENCIA, X.MM_COMPETENCIA");
        for (ds->First(); !ds->Eof(); ds->Next()) {
            const int n = ds->FieldByName("NU_COMPLEMENTO").AsInteger();
            // Complement numbers outside 1 to 3 are skipped, since only three record types exist.
            if (n < 1 || n > 3) continue;
            d.complementos[n - 1][ChaveDaLinha(*ds)].append(
                {ds->FieldByName("AA_COMPETENCIA").AsInteger(), ds->FieldByName("MM_COMPETENCIA").AsInteger(),
                 Val(*ds, "VR_DEPOSITO")});
        }
    }
    {
        // Ordered by institution and contract, so a bond's records 40 follow that order.
        auto ds = bd->AbrirConsulta("SELECT X.* FROM SVADBG22_EMPREGADO_CNSGTRA X" + JUNCAO_MARCADOS +
                                    "ORDER BY X.CO_INSTITUICAO_CNSGTRA, X.NU_CONTRATO");
        for (ds->First(); !ds->Eof(); ds->Next())
            d.emprestimos[ChaveDaLinha(*ds)].append(
                {Txt(*ds, "CO_INSTITUICAO_CNSGTRA"), Txt(*ds, "NU_CONTRATO"), Dat(*ds, "DT_NU_CONTRATO")});
    }
    {
        // Only the presence of a name change matters: it sets the record 40 flag to "S".
        auto ds = bd->AbrirConsulta("SELECT X.* FROM SVADBG05_ALTERACAO_CADASTRAL X" + JUNCAO_MARCADOS +
                                    "AND X.NU_TIPO_ALTERACAO = " +
                                    QString::number(TAlteracaoCadastral::ALTERACAO_NOME));
        for (ds->First(); !ds->Eof(); ds->Next()) d.alteracaoNome.insert(ChaveDaLinha(*ds));
    }
    {
        auto ds = bd->AbrirConsulta(QStringLiteral(
            "SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, VR_SALDO_RESCISORIO_MINIMO "
            "FROM SVADBT14_ALIQUOTA_CALCULO_DPSTO ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA DESC, "
            "MM_COMPETENCIA_ALIQUOTA DESC"));
        // Competence as year * 12 + month, so March 2020 is 2020 * 12 + 3 = 24243; the descending
        // order puts the newest rate of each category first.
        for (ds->First(); !ds->Eof(); ds->Next())
            d.aliquotas[ds->Fields(0).AsInteger()].append(
                {ds->Fields(1).AsInteger() * 12 + ds->Fields(2).AsInteger(), Val(*ds, "VR_SALDO_RESCISORIO_MINIMO")});
    }

    // ------------------------------------------------------------ header
    const QDateTime momento = FRelogio ? FRelogio() : QDateTime::currentDateTime();
    // "3.1.20" loses its dots and any non-digit to become "3120", then is padded to "03120";
    // "1.2.3.4.5.6" becomes "123456" and is cut to "12345". versaoSelo keeps the dotted text for
    // the stamp.
    QString versao = u->VersaoSistema(false).trimmed();
    const QString versaoSelo = versao;
    versao.remove(u'.');
    versao = SoDigitos(versao);
    versao = versao.size() > 5 ? versao.left(5) : versao.rightJustified(5, u'0');
    TRegistroLayout r00(lr::Cabecalho());
    r00.Numero("tipoInscricao", Num(resp, "NU_TIPO_INSO_EMPRA"))
        .Numero("inscricao", Num(resp, "NU_INSCRICAO"))
        .Texto("nome", Txt(resp, "NO_RAZAO_SOCIAL"))
        .Texto("contato", Txt(resp, "NO_CONTATO"))
        .Texto("logradouro", Txt(resp, "DE_LOGRADOURO"))
        .Texto("bairro", Txt(resp, "NO_BAIRRO"))
        .Numero("cep", Num(resp, "NU_CEP"))
        .Texto("localidade", Txt(resp, "NO_LOCALIDADE"))
        .Texto("uf", Txt(resp, "SG_UF"))
        .Numero("ddd", Num(resp, "NU_DDD"))
        .Numero("telefone", Num(resp, "NU_TELEFONE"))
        .Texto("email", Txt(resp, "CO_ENDERECO_VIRTUAL_CONTATO"))
        .Digitos("versao", versao)
        .Data("pagamento", d.pagamento)
        .Digitos("geracao", momento.toString(QStringLiteral("ddMMyyyyhhmmss")));
    QString cabecalho = r00.Linha();
    // Without an injected clock, the identifier takes the database server's time; with FRelogio,
    // both times come from it, so tests get fixed values.
    QDateTime servidor = momento;
    if (!FRelogio) {
        auto ds = bd->AbrirConsulta(QStringLiteral("SELECT CURRENT_TIMESTAMP AS DATA FROM RDB$DATABASE"));
        ds->First();
        servidor = ds->FieldByName("DATA").Valor().toDateTime();
    }
    // The identifier is composed from the server time and the first 340 characters of the header,
    // then written into the header's identificador field.
    FIdentificador = TUtilitarios::ComporIdentificadorArquivo(servidor, cabecalho.left(340));
    TRegistroLayout::Substituir(cabecalho, lr::Cabecalho().Campo("identificador"), FIdentificador);

    // Records one inconsistency, with the bond's data and type "40" when a bond is given and
    // blanks otherwise, plus the responsible's data; it always returns false, so callers stop with
    // return inconsistencia(...).
    auto inconsistencia = [&](const TDataSet* v, int numero) {
        const QString nome = v ? Txt(*v, "NO_EMPREGADO") : QString();
        const QString adm = v ? TUtilitarios::DataParaTexto(Dat(*v, "DT_ADMISSAO_VINCULO")) : QString();
        GravarInconsistencia(QString(), v ? QStringLiteral("40") : QString(), nome, adm,
                             v ? QString::number(Num(*v, "NU_CATEGORIA")) : QString(),
                             v ? QString::number(Num(*v, "NU_PIS")).rightJustified(11, u'0') : QString(),
                             v ? Txt(*v, "NO_RAZAO_SOCIAL") : QString(),
                             v ? QString::number(Num(*v, "NU_INSCRICAO")) : QString(),
                             v ? QString::number(Num(*v, "NU_TIPO_INSO_EMPRA")) : QString(), d.nomeResp, d.inscResp,
                             d.tipoResp, numero, 0);
        return false;
    };
    // Numbers the line with the running sequence in 6 digits (the third line gets 000003) and
    // rejects any line whose length differs from lr::COMPRIMENTO with inconsistency 377; a
    // rejection ends the whole generation.
    auto acrescentar = [&](QString linha) {
        ++d.sequencia;
        TRegistroLayout::Substituir(linha, lr::Cabecalho().Campo("sequencia"),
                                    TArquivo::CampoNumero(d.sequencia, 6));
        if (linha.size() != lr::COMPRIMENTO) return inconsistencia(nullptr, 377);
        Linhas().append(linha);
        return true;
    };
    if (!acrescentar(cabecalho)) return false;

    // The entry is registered before any company, so companies, workers and lines can refer to its
    // identifier.
    d.protocolo.Identificador = FIdentificador;
    d.protocolo.TipoArquivo = ARQUIVO_RESCISORIO;
    d.protocolo.Geracao = QDateTimeParaData(servidor);
    if (!d.protocolo.Incluir()) throw EBancoDados(QStringLiteral("Falha ao registrar o arquivo."));

    // The digit line of 44 nines is the bar code saved in every guide until its company's real
    // code is known.
    d.placeholder = TUtilitarios::LinhaDigitavel(QString(44, u'9'));
    TCalculo motor;
    motor.DefinirDataPagamento(d.pagamento);
    // The maximum is the number of bonds; Avancar runs once per bond.
    if (FProgresso) FProgresso->DefinirMaximo(d.vinculos->RecordCount());

    // -1 means no company yet, so the first row always opens a block and skips finalizarEmpresa.
    int tipoAtual = -1;
    qint64 inscAtual = -1;
    // Closes the current company: appends record 80 with its totals, builds the bar code from the
    // sum, patches the company's record 10 in place and checks its length again, swaps the
    // placeholder in the guides for the real digit line and total, and updates the protocol entry.
    // It runs before the next record 10 and once more after the loop.
    auto finalizarEmpresa = [&]() -> bool {
        const TBlocoRescisorio& b = d.empresa;
        TRegistroLayout r80(lr::TotalEmpresa());
        r80.Numero("tipoInscricao", tipoAtual).Numero("inscricao", inscAtual)
            .ValorCentavos("deposito", b.deposito).ValorCentavos("jam", b.jam).ValorCentavos("multa", b.multa)
            .ValorCentavos("contribuicao", b.contribuicao).ValorCentavos("multaContribuicao", b.multaContribuicao)
            .ValorCentavos("remuneracao", b.remuneracao).ValorCentavos("baseMulta", b.baseMulta)
            .Numero("qt40", b.qt[0]).Numero("qt42", b.qt[1]).Numero("qt44", b.qt[2]).Numero("qt45", b.qt[3])
            .Numero("qt46", b.qt[4]);
        if (!acrescentar(r80.Linha())) return false;
        // The guide's amount is the integer sum of the company's records 42;
        // as reais it is the double nearest to those cents, which the bar code
        // and the stored total read back exactly.
        const double total = Dinheiro::ParaReais(b.Total());
        const QString codigo = u->ComporCodigoBarras(inscAtual, d.pagamento, total);
        const QString linhaDig = TUtilitarios::LinhaDigitavel(codigo);
        // The reference into Linhas() stays valid because nothing is appended between here and the
        // length check.
        QString& r10 = Linhas()[d.indiceLinhaEmpresa];
        TRegistroLayout::Substituir(r10, lr::Empresa().Campo("codigoBarras"), codigo);
        TRegistroLayout::Substituir(r10, lr::Empresa().Campo("digitosBloco"), TUtilitarios::DigitosLinhaDigitavel(codigo));
        if (r10.size() != lr::COMPRIMENTO) return inconsistencia(nullptr, 377);
        // This company's guides were saved under the placeholder, and it is closed before the next
        // company's guides are saved, so the swap can be keyed on the placeholder.
        if (!TGuiaEmpresa::DefinirCodigoBarras(d.placeholder, linhaDig, total))
            throw EBancoDados(QStringLiteral("Falha ao definir o código de barras da guia."));
        if (!d.protocolo.AlterarEmpresa(FIdentificador, tipoAtual, d.pagamento, linhaDig, 0, QString(), inscAtual))
            throw EBancoDados(QStringLiteral("Falha ao registrar a empresa."));
        // Company totals go into the file totals and then restart at zero for the next block.
        d.arquivo.Somar(b);
        d.empresa = TBlocoRescisorio();
        return true;
    };

    TDataSet& v = *d.vinculos;
    for (v.First(); !v.Eof(); v.Next()) {
        // Cancel is checked once per bond; returning false leads Executar to roll everything back.
        if (FProgresso && FProgresso->Cancelado()) {
            FCancelado = true;
            return false;
        }
        const int tipo = static_cast<int>(Num(v, "NU_TIPO_INSO_EMPRA"));
        const qint64 insc = Num(v, "NU_INSCRICAO");
        const qint64 pis = Num(v, "NU_PIS");
        const int categoria = static_cast<int>(Num(v, "NU_CATEGORIA"));
        const TDateTime admissao = Dat(v, "DT_ADMISSAO_VINCULO");
        const QString chave = ChaveDe(tipo, insc, pis, categoria, admissao);

        // A change of type or inscription closes the previous company and opens a new block:
        // record 10 with 44 nines as bar code, the company guide and the protocol company entry.
        if (tipo != tipoAtual || insc != inscAtual) {
            if (tipoAtual >= 0 && !finalizarEmpresa()) return false;
            tipoAtual = tipo;
            inscAtual = insc;
            ++FEmpresas;
            TRegistroLayout r10(lr::Empresa());
            r10.Numero("tipoInscricao", tipo).Numero("inscricao", insc)
                .Texto("razaoSocial", Txt(v, "NO_RAZAO_SOCIAL")).Texto("logradouro", Txt(v, "DE_LOGRADOURO"))
                .Texto("bairro", Txt(v, "NO_BAIRRO")).Numero("cep", Num(v, "NU_CEP"))
                .Texto("localidade", Txt(v, "NO_LOCALIDADE")).Texto("uf", Txt(v, "SG_UF"))
                .Numero("ddd", Num(v, "NU_DDD")).Numero("telefone", Num(v, "NU_TELEFONE"))
                .Numero("simples", Num(v, "NU_SIMPLES")).Numero("fpas", Num(v, "NU_INSS"))
                .Numero("cnae", Num(v, "NU_IBGE")).Digitos("codigoBarras", QString(44, u'9'));
            // Taken before the append, so it is the index the new record 10 gets.
            d.indiceLinhaEmpresa = static_cast<int>(Linhas().size());
            if (!acrescentar(r10.Linha())) return false;
            TGuiaEmpresa g;
            g.CodigoBarras = d.placeholder;
            g.Identificador = FIdentificador;
            g.TipoInscricao = tipo;
            g.Inscricao = insc;
            g.RazaoSocial = Txt(v, "NO_RAZAO_SOCIAL");
            g.Logradouro = Txt(v, "DE_LOGRADOURO");
            g.Bairro = Txt(v, "NO_BAIRRO");
            g.Localidade = Txt(v, "NO_LOCALIDADE");
            g.UF = Txt(v, "SG_UF");
            g.Cep = Num(v, "NU_CEP");
            g.DDD = Num(v, "NU_DDD");
            g.Telefone = Num(v, "NU_TELEFONE");
            g.Fpas = Num(v, "NU_INSS");
            g.Simples = Num(v, "NU_SIMPLES");
            g.Cnae = Num(v, "NU_IBGE");
            g.Recolhimento = d.pagamento;
            if (!g.GravarGuiaEmpresa()) throw EBancoDados(QStringLiteral("Falha ao gravar a guia da empresa."));
            // The company is registered with an empty date and digit line; AlterarEmpresa in
            // finalizarEmpresa fills them in.
            if (!d.protocolo.IncluirEmpresa(FIdentificador, tipo, DataVazia, QString(), 0, Txt(v, "NO_RAZAO_SOCIAL"),
                                            insc))
                throw EBancoDados(QStringLiteral("Falha ao registrar a empresa."));
        }

        // The calculation, stored.
        auto it = d.calculo.constFind(chave);
        // A bond with no calculation data gets -1, as does a calculation that returns a negative
        // total; both stop with inconsistency 422. CalcularEGravar also stores the calculation.
        const double total = it == d.calculo.constEnd() ? -1 : motor.CalcularEGravar(&it.value());
        if (total < 0) return inconsistencia(&v, 422);
        // Read from the calculation just run.
        const double baseMulta = motor.BaseMultaRescisoria();
        // When there is a fine base, the minimum in force is the first, newest rate of the
        // category not after the movement's competence. With rates for 24241 and 24229 and a
        // movement in 24240, 24229 applies; a minimum above the base stops with 449. An invalid
        // movement date gives 0, which matches no rate, so the check is skipped.
        if (baseMulta > 0) {
            const TDateTime mov = Dat(v, "DT_MOVIMENTACAO_VINCULO");
            const QDate dm = DataParaQDate(mov);
            const int competencia = dm.isValid() ? dm.year() * 12 + dm.month() : 0;
            for (const TAliquota& a : d.aliquotas[categoria])
                if (a.competencia <= competencia) {
                    if (a.minimo > baseMulta) return inconsistencia(&v, 449);
                    break;
                }
        }
        // These four lines of the calculation give the due dates of record 40 and the twenty
        // values of record 42.
        const TLinhaCalculo& l406 = motor.Linha(TCalculo::LINHA_MES_ANTERIOR);
        const TLinhaCalculo& l407 = motor.Linha(TCalculo::LINHA_MES_RESCISAO);
        const TLinhaCalculo& l408 = motor.Linha(TCalculo::LINHA_AVISO_PREVIO);
        const TLinhaCalculo& l400 = motor.Linha(TCalculo::LINHA_MULTA);

        // A consigned bond writes one record 40 per loan; with no loan found, a blank loan is
        // checked instead. A category other than 1 fails with 518 and a blank loan with 519. A
        // bond that is not consigned gets one record 40 with empty loan fields.
        const bool consignado = Txt(v, "IC_CONSIGNADO") == QLatin1String("S");
        QVector<TEmprestimo> emprestimos;
        if (consignado) {
            emprestimos = d.emprestimos.value(chave);
            if (emprestimos.isEmpty()) emprestimos.append({QString(), QString(), DataVazia});
            for (const TEmprestimo& e : emprestimos) {
                if (categoria != 1) return inconsistencia(&v, 518);
                if (e.data == DataVazia) return inconsistencia(&v, 519);
                if (e.contrato.trimmed().isEmpty()) return inconsistencia(&v, 494);
                if (e.instituicao.trimmed().isEmpty()) return inconsistencia(&v, 495);
            }
        } else {
            emprestimos.append({QString(), QString(), DataVazia});
        }

        const QString tipoPensao = Txt(v, "IC_TIPO_PNSO_ALMNA");
        const double pensao = Val(v, "VR_PENSAO_ALMNA");
        const QString reposicao = Txt(v, "IC_REPOSICAO_VAGAS");
        const double remAnt = Val(v, "VR_REMUNERACAO_ANTERIOR_RSCSO");
        const double remResc = Val(v, "VR_REMUNERACAO_RESCISAO");
        const double aviso = Val(v, "VR_AVISO_PREVIO");
        // The bond key fields shared by records 40, 42 and 44 to 46.
        auto chaveVinculo = [&](TRegistroLayout& r) -> TRegistroLayout& {
            return r.Numero("tipoInscricao", tipo).Numero("inscricao", insc)
                .Numero("tipoInscricaoTomador", Num(v, "NU_TIPO_INSO_TMDR"))
                .Numero("inscricaoTomador", Num(v, "NU_INSCRICAO_TMDR"))
                .Numero("pis", pis).Data("admissao", admissao).Numero("categoria", categoria);
        };
        // The worker is registered in the protocol once per bond, with the calculation total,
        // however many loan records it has.
        bool primeiro = true;
        for (const TEmprestimo& e : emprestimos) {
            TRegistroLayout r40(lr::Trabalhador());
            chaveVinculo(r40)
                .Texto("nome", Txt(v, "NO_EMPREGADO"))
                .Texto("alteracaoNome", d.alteracaoNome.contains(chave) ? "S" : "N")
                .Numero("ctps", Num(v, "NU_CTPS")).Numero("serieCtps", Num(v, "NU_SERIE_CTPS"))
                .Data("opcao", Dat(v, "DT_OPCAO")).Data("nascimento", Dat(v, "DT_NASCIMENTO"))
                .Data("dataMovimentacao", Dat(v, "DT_MOVIMENTACAO_VINCULO"))
                .Texto("movimentacao", Txt(v, "CO_MOVIMENTACAO")).Data("dissidio", Dat(v, "DT_DISSIDIO"))
                .Numero("aviso", Num(v, "IC_AVISO_PREVIO")).Texto("cbo", Txt(v, "CO_CBO"))
                .Numero("sexo", Num(v, "IC_SEXO")).Numero("grauInstrucao", Num(v, "NU_GRAU_INSTRUCAO"))
                .Numero("horas", Num(v, "QT_HORAS_TRBS_SMNA")).Texto("saque", Txt(v, "CO_SAQUE"))
                .Data("inicioAviso", Dat(v, "DT_INICIO_AVISO_PRVO")).Texto("reposicao", reposicao)
                .Valor("valorDissidio", Val(v, "VR_DISSIDIO"))
                .Texto("tipoPensao", tipoPensao.isEmpty() ? QStringLiteral("N") : tipoPensao)
                .Valor("percentualPensao", tipoPensao == QLatin1String("P") ? pensao : 0)
                .Valor("valorPensao", tipoPensao == QLatin1String("V") ? pensao : 0)
                .Digitos("cpf", SoDigitos(Txt(v, "NU_INSCRICAO_CPF")))
                .Digitos("banco", SoDigitos(Txt(v, "NU_BANCO_CONTA")))
                .Digitos("agencia", SoDigitos(Txt(v, "NU_AGENCIA_CONTA")))
                .Digitos("conta", SoDigitos(Txt(v, "NU_CONTA_BANCARIA")))
                .Data("devidaAnterior", l406.vencimento).Valor("remuneracaoAnterior", remAnt)
                .Data("devidaRescisao", l407.vencimento).Valor("remuneracaoRescisao", remResc)
                .Data("devidaAviso", l408.vencimento).Valor("valorAviso", aviso)
                .Data("devidaMulta", l400.vencimento).Valor("baseMulta", baseMulta)
                .Texto("consignado", Txt(v, "IC_CONSIGNADO"))
                .Texto("reposicao2", reposicao.isEmpty() ? QStringLiteral("N") : reposicao)
                .Texto("instituicao", e.instituicao).Texto("contrato", e.contrato.trimmed())
                .Data("dataContrato", e.data)
                .Texto("vagaPne", Txt(v, "IC_VAGA_PNE").isEmpty() ? QStringLiteral("N") : Txt(v, "IC_VAGA_PNE"))
                .Numero("dddRecrutador", Num(v, "NU_DDD_TEL_RCTDOR"))
                .Numero("telefoneRecrutador", Num(v, "NU_TEL_RCTDOR"))
                .Texto("emailRecrutador", Txt(v, "END_EMAIL")).Texto("cboReposicao", Txt(v, "CO_CBO_REPOSICAO"))
                .Numero("dddCelular", Num(v, "NU_DDD_CELULAR")).Numero("celular", Num(v, "NU_TEL_CELULAR"));
            if (!acrescentar(r40.Linha())) return false;
            // qt[0] counts records 40, so a bond with two loans counts 2.
            ++d.empresa.qt[0];
            if (primeiro) {
                primeiro = false;
                if (!d.protocolo.IncluirTrabalhador(FIdentificador, tipo, total, Txt(v, "CO_MOVIMENTACAO"),
                                                    Dat(v, "DT_MOVIMENTACAO_VINCULO"), Txt(v, "NO_EMPREGADO"), pis,
                                                    insc, categoria, admissao))
                    throw EBancoDados(QStringLiteral("Falha ao registrar o trabalhador."));
            }
        }

        // Record 42 and the individual guide.
        TRegistroLayout r42(lr::Valores());
        // Record 42 takes five values from each of the four calculation lines, in the order of
        // lr::ColunasValores; c runs 0 to 19, so column index 5 is the deposit of l407. The same
        // values fill the worker guide and the company totals.
        chaveVinculo(r42);
        TGuiaTrabalhador gt;
        const QStringList& colunas = lr::ColunasValores();
        int c = 0;
        for (const TLinhaCalculo* l : {&l406, &l407, &l408, &l400}) {
            const double valores[5] = {l->deposito, l->jam, l->multa, l->contribuicao, l->multaContribuicao};
            for (double x : valores) {
                r42.Valor(colunas.at(c), x);
                gt.Valores.insert(colunas.at(c), x);
                ++c;
            }
            d.empresa.SomarLinha(l->deposito, l->jam, l->multa, l->contribuicao, l->multaContribuicao);
        }
        d.empresa.SomarRemuneracao(remAnt, remResc, aviso);
        d.empresa.SomarBaseMulta(baseMulta);
        if (!acrescentar(r42.Linha())) return false;
        ++d.empresa.qt[1];
        // The worker guide also takes the placeholder until its company is closed.
        gt.CodigoBarras = d.placeholder;
        gt.PIS = pis;
        gt.Categoria = categoria;
        gt.Admissao = admissao;
        gt.Nome = Txt(v, "NO_EMPREGADO");
        gt.Opcao = Dat(v, "DT_OPCAO");
        gt.Movimentacao = Dat(v, "DT_MOVIMENTACAO_VINCULO");
        gt.CodigoMovimentacao = Txt(v, "CO_MOVIMENTACAO");
        gt.Aviso = Num(v, "IC_AVISO_PREVIO");
        gt.Dissidio = Dat(v, "DT_DISSIDIO");
        gt.Nascimento = Dat(v, "DT_NASCIMENTO");
        gt.CTPS = Num(v, "NU_CTPS");
        gt.SerieCTPS = Num(v, "NU_SERIE_CTPS");
        gt.TipoTomador = Num(v, "NU_TIPO_INSO_TMDR");
        gt.InscricaoTomador = Num(v, "NU_INSCRICAO_TMDR");
        gt.RemuneracaoAnterior = remAnt;
        gt.RemuneracaoRescisao = remResc;
        gt.AvisoPrevio = aviso;
        gt.BaseMulta = baseMulta;
        if (!gt.GravarGuiaTrabalhador()) throw EBancoDados(QStringLiteral("Falha ao gravar a guia individual."));

        // Complements 44, 45, 46: 45 only after 44, 46 only after 45.
        for (int n = 0; n < 3; ++n) {
            // An empty complement list stops the loop, so a 45 is never written without a 44.
            const QVector<TComplemento> linhas = d.complementos[n].value(chave);
            if (linhas.isEmpty()) break;
            // Each record holds up to lr::COMPLEMENTOS_POR_REGISTRO entries: with k per record,
            // entries 0 to k-1 fill the first, and the last record may be partly filled.
            for (int ini = 0; ini < linhas.size(); ini += lr::COMPLEMENTOS_POR_REGISTRO) {
                TRegistroLayout rc(lr::Complemento());
                rc.Texto("tipo", QString::number(44 + n));
                chaveVinculo(rc);
                for (int k = 0; k < lr::COMPLEMENTOS_POR_REGISTRO && ini + k < linhas.size(); ++k) {
                    const TComplemento& cp = linhas.at(ini + k);
                    rc.Numero(QStringLiteral("ano%1").arg(k + 1), cp.ano)
                        .Numero(QStringLiteral("mes%1").arg(k + 1), cp.mes)
                        .Valor(QStringLiteral("deposito%1").arg(k + 1), cp.deposito);
                }
                if (!acrescentar(rc.Linha())) return false;
                // qt[2 + n] counts records, not entries.
                ++d.empresa.qt[2 + n];
            }
        }
        // FVinculos counts bonds, not records.
        ++FVinculos;
        if (FProgresso) FProgresso->Avancar();
    }
    // Closes the last company; the loop always ran at least once, since an empty bond list throws
    // earlier.
    if (!finalizarEmpresa()) return false;
    const TBlocoRescisorio& a = d.arquivo;
    // Record 90 carries the sums that finalizarEmpresa added company by company.
    TRegistroLayout r90(lr::TotalArquivo());
    r90.ValorCentavos("remuneracao", a.remuneracao).ValorCentavos("deposito", a.deposito).ValorCentavos("jam", a.jam)
        .ValorCentavos("multa", a.multa).ValorCentavos("contribuicao", a.contribuicao)
        .ValorCentavos("multaContribuicao", a.multaContribuicao)
        .Numero("qt40", a.qt[0]).Numero("qt42", a.qt[1]).Numero("qt44", a.qt[2]).Numero("qt45", a.qt[3])
        .Numero("qt46", a.qt[4]);
    if (!acrescentar(r90.Linha())) return false;

    d.protocolo.TotalizarEmpresas();
    // Every line is stored in the protocol with its 1-based number, so the database holds the same
    // content as the file.
    for (int i = 0; i < Linhas().size(); ++i)
        if (!d.protocolo.GravarLinha(FIdentificador, i + 1, Linhas().at(i)))
            throw EBancoDados(QStringLiteral("Falha ao gravar as linhas do arquivo."));
    if (FProgresso) FProgresso->ConcluirPasso(1);
    // Cancel is checked once more, after the lines are stored and before the run is committed to
    // sealing.
    if (FProgresso && FProgresso->Cancelado()) {
        FCancelado = true;
        return false;
    }
    // ConferirLinhas gets the last word on the stored lines; a false stops before sealing.
    if (!d.protocolo.ConferirLinhas(FIdentificador)) return false;
    // The entry's name field carries the dotted version to SelarEGravar, where the envelope path
    // replaces it.
    d.protocolo.NomeArquivo = versaoSelo; // kept for the stamp below
    return true;
}

// An empty destination counts as a cancel, with no message code; a destination that does not exist
// gives 0489.
bool TArqRescisorio::SelarEGravar(TDados& d) {
    if (FDestino.trimmed().isEmpty()) {
        FCancelado = true;
        return false;
    }
    const QString pasta = QDir(FDestino).absolutePath();
    if (!QDir(pasta).exists()) {
        DefinirCodigoMensagem(QStringLiteral("0489"));
        return false;
    }
    // The version set aside by Gerar.
    const QString versao = d.protocolo.NomeArquivo;
    const TDataSet& resp = *d.responsavel;
    TSeloTVL selo;
    selo.Adicionar("tparquivo", "3");
    selo.Adicionar("tpresponsavel", QString::number(Num(resp, "NU_TIPO_INSO_EMPRA")));
    selo.Adicionar("inscresponsavel", QString::number(Num(resp, "NU_INSCRICAO")));
    selo.Adicionar("nomeresponsavel", Txt(resp, "NO_RAZAO_SOCIAL"));
    selo.Adicionar("datarecolhimento", TUtilitarios::DataParaTexto(d.pagamento));
    selo.Adicionar("nra", FIdentificador);
    selo.Adicionar("versaotolv", versao);
    selo.Adicionar("qtdempresas", QString::number(FEmpresas));
    // With a single company, its record 10 is line index 1, right after the header. Parsing the
    // inscription as a number drops leading zeros: "00012345" becomes "12345".
    if (FEmpresas == 1) {
        const QString r10 = Linhas().value(1);
        selo.Adicionar("tpinscempresa", lr::Empresa().Ler(r10, "tipoInscricao"));
        selo.Adicionar("inscempresa", QString::number(lr::Empresa().Ler(r10, "inscricao").toLongLong()));
    }
    // A blank envelope name falls back to the fixed default.
    const QString nomeEnvelope =
        FNomeEnvelope.trimmed().isEmpty() ? QString::fromLatin1(NOME_ENVELOPE_RESCISORIO) : FNomeEnvelope.trimmed();
    // Sealed under a provisional name; put in place only after the commit.
    TEnvelopeProvisorio envelope(QDir(pasta).filePath(nomeEnvelope));
    // If the provisional file cannot be prepared, nothing is sealed and the code is 0489.
    if (!envelope.Preparar()) {
        DefinirCodigoMensagem(QStringLiteral("0489"));
        return false;
    }
    QString codigo;
    // The sealing function sets its own code on failure.
    if (!SelarArquivoRescisorio(Linhas(), FIdentificador, selo, envelope, FBiblioteca, codigo)) {
        DefinirCodigoMensagem(codigo);
        return false;
    }
    // The entry gets the envelope's path; the bonds are closed and the movement ends.
    d.protocolo.Identificador = FIdentificador;
    // The protocol entry written in Gerar is reloaded and stored with the envelope's final path; a
    // failure returns false without setting a code.
    if (!d.protocolo.Carregar()) return false;
    d.protocolo.NomeArquivo = QDir::toNativeSeparators(envelope.Final());
    if (!d.protocolo.Alterar()) return false;
    // Marked bonds move from state 1 to 2 and the movement row is deleted, so a new movement
    // starts empty. Commit makes this final together with everything Gerar wrote.
    DBUtils()->ExecutarSQL(QStringLiteral(
        "UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE IC_ESTADO_MOVIMENTO = 1"));
    DBUtils()->ExecutarSQL(QStringLiteral("DELETE FROM SVADBG01_ABERTURA_RECOLHIMENTO"));
    DBUtils()->Commit();
    // Clears the payment date held by the object, since the movement no longer exists.
    DataPagamento = DataVazia;
    // Committed: the closing is done whatever comes now. An envelope that
    // cannot take its name stays under the provisional one.
    FEnvelope = envelope.Efetivar() ? envelope.Final() : envelope.Provisorio();
    return true;
}

// Writes the lines and an SQL copy of the identifier's guide totals into the envelope's work
// folder, seals both into the provisional file and then removes them. Folder or write failures
// give 0489; a sealing failure gives the sealer's own code. Returns true only when sealed.
bool SelarArquivoRescisorio(const QStringList& linhas, const QString& identificador, const TSeloTVL& selo,
                            TEnvelopeProvisorio& envelope, const QString& biblioteca, QString& codigo) {
    codigo.clear();
    const QString pasta = envelope.PastaTrabalho();
    const QString arquivo = QDir(pasta).filePath(QString::fromLatin1(NOME_ARQUIVO_RESCISORIO));
    const QString copiaGuias = QDir(pasta).filePath(QString::fromLatin1(NOME_COPIA_GUIAS));
    // The paths are built first, but nothing is written unless the work folder exists and a
    // provisional name is set.
    if (pasta.isEmpty() || !QDir(pasta).exists() || envelope.Provisorio().isEmpty()) {
        codigo = QStringLiteral("0489");
        return false;
    }
    // The file and a copy of its guides, sealed together.
    TArquivo texto;
    texto.Linhas() = linhas;
    // A failed write removes the partial file.
    if (!texto.SalvarLinhas(arquivo)) {
        QFile::remove(arquivo);
        codigo = QStringLiteral("0489");
        return false;
    }
    QStringList copia;
    // Ordered by bar code, so the copy lists the rows in a fixed order.
    auto ds = DBUtils()->AbrirConsulta("SELECT * FROM SVADBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = " +
                                       TUtilitarios::SqlTexto(identificador) + " ORDER BY CO_BARRAS");
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList valores;
        for (int i = 0; i < ds->FieldCount(); ++i) {
            // Each value becomes an SQL literal: NULL, a date through SqlData, a text through
            // SqlTexto, and anything else through the variant's text. A row with columns A and B
            // gives "INSERT INTO ... (A, B) VALUES (NULL, 'x');".
            const TCampo f = ds->Fields(i);
            if (f.IsNull()) valores << "NULL";
            else if (f.Valor().typeId() == QMetaType::QDate) valores << TUtilitarios::SqlData(f.AsDateTime());
            else if (f.Valor().typeId() == QMetaType::QString) valores << TUtilitarios::SqlTexto(f.AsString());
            else valores << f.Valor().toString();
        }
        copia << "INSERT INTO SVADBG08_GUIA_TOTALIZADORA (" + ds->Colunas().join(", ") + ") VALUES (" +
                     valores.join(", ") + ");";
    }
    TArquivo guias;
    guias.Linhas() = copia;
    if (!guias.SalvarLinhas(copiaGuias)) {
        QFile::remove(arquivo);
        QFile::remove(copiaGuias);
        codigo = QStringLiteral("0489");
        return false;
    }
    TArquivosTVL arquivos;
    arquivos.Adicionar(QString::fromLatin1(NOME_ARQUIVO_RESCISORIO));
    arquivos.Adicionar(QString::fromLatin1(NOME_COPIA_GUIAS));
    // An empty library name uses the default sealing library.
    TEnvelopadorTVL envelopador(biblioteca.isEmpty() ? QString::fromLatin1(TEnvelopadorTVL::BIBLIOTECA_PADRAO)
                                                     : biblioteca);
    const bool selado = envelopador.Selar(pasta, envelope.Provisorio(), selo, arquivos);
    // The library deletes its input files; a library that could not be
    // loaded leaves them behind.
    QFile::remove(arquivo);
    QFile::remove(copiaGuias);
    if (!selado) {
        codigo = envelopador.CodigoMensagem();
        return false;
    }
    return true;
}

// Passes the destination, the envelope name when one is given, and the progress, then maps the
// outcome: "990245" on success, otherwise the file's message code.
bool TTarefaRescisorio::Executar(IProgressoTarefa& progresso) {
    FArquivo.DefinirDestino(FDestino);
    if (!FNomeEnvelope.isEmpty()) FArquivo.DefinirNomeEnvelope(FNomeEnvelope);
    FArquivo.DefinirProgresso(&progresso);
    const bool ok = FArquivo.Executar();
    FCodigo = ok ? QStringLiteral("990245") : FArquivo.CodigoMensagem();
    // A refusal told only by its text (everything already rolled back) reaches
    // the caller as such, not as a bare database failure.
    if (!ok && !FArquivo.TextoFalha().isEmpty()) throw ENegocio(FArquivo.TextoFalha());
    return ok;
}
