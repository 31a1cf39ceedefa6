// The delivered reference rows and the demonstration index edition are complete
// for the calculation: every bond that passes the registry checks is computed,
// without a missing index or a negative amount, on every business day of the
// edition's payment window.
#include "common/RegistroTeste.h"
#include "common/TolvTeste.h"

#include "calc/unDatasProcesso.h"
#include "calc/unTCalculo.h"
#include "store/unTUtilitarios.h"

#include <QTest>

using namespace registro_teste;

class TesteEdicaoCalculo : public QObject {
    Q_OBJECT
private slots:
    // A single slot builds many bonds and checks that the calculation handles every valid one on
    // every business day of the payment window.
    void todoVinculoValidoECalculavelNaJanela();
};

namespace {

// Each variant gives the shape of one generated bond relative to the edition date; all eight are
// crossed with every row of SVADBT23_SAQUE_MVMNO_CATEGORIA.
struct Variante {
    int mesesAntesDoEdital; // termination this many months before the edition month
    // Length of the bond in years, counted back from the termination date, plus another 20 days.
    int anosDeVinculo;
    int aviso;              // IC_AVISO_PREVIO
    // When set, the balance is entered with origin "E", except for movement I3.
    bool saldoInformado;
    // When set, an agreement 20 days after termination is recorded and the previous pay is zeroed,
    // except for movement I3.
    bool dissidioPosterior;
    int anoOpcao;           // 0: option on the admission date
};

const Variante VARIANTES[] = {
    {0, 3, 1, false, false, 0},   {1, 8, 2, true, false, 0},    {2, 1, 3, false, true, 0},
    {13, 12, 2, true, false, 0},  {40, 20, 1, true, false, 0},  {110, 35, 2, false, false, 1970},
    {6, 45, 1, true, false, 1968}, {25, 2, 3, false, false, 0},
};

} // namespace

void TesteEdicaoCalculo::todoVinculoValidoECalculavelNaJanela() {
    TAmbienteTeste amb;
    // The edition date comes from the delivered database; an empty date stops the test before it
    // builds anything.
    CarregarDataEdital();
    QVERIFY2(!EhDataVazia(DataEdital), "the delivered database has no index edition");
    const QDate edital = DataParaQDate(DataEdital);
    InserirEmpresasPadrao();

    // One bond per allowed combination of withdrawal, movement and category, in
    // several shapes (termination date, length, notice, balance, agreement date).
    auto combinacoes = DBUtils()->AbrirConsulta(
        "SELECT CO_SAQUE, CO_MOVIMENTACAO, NU_CATEGORIA FROM SVADBT23_SAQUE_MVMNO_CATEGORIA "
        "ORDER BY NU_CATEGORIA, CO_MOVIMENTACAO, CO_SAQUE");
    // n numbers the bonds from 1; it makes each PIS and the amounts distinct and names a bond in
    // failure messages.
    int n = 0;
    // All inclusions share one transaction, committed after the loops.
    DBUtils()->IniciarTransacao();
    for (combinacoes->First(); !combinacoes->Eof(); combinacoes->Next()) {
        const QString saque = combinacoes->FieldByName("CO_SAQUE").AsString();
        const QString mov = combinacoes->FieldByName("CO_MOVIMENTACAO").AsString();
        const int categoria = combinacoes->FieldByName("NU_CATEGORIA").AsInteger();
        for (const Variante& va : VARIANTES) {
            ++n;
            // Worked example: with the edition in May 2018 and mesesAntesDoEdital 2, this gives
            // 01/03/2018 plus 9 days, which is 10/03/2018.
            const QDate rescisao = QDate(edital.year(), edital.month(), 1).addMonths(-va.mesesAntesDoEdital).addDays(9);
            // Continuing the example with anosDeVinculo 8: 10/03/2010 minus 20 days is 18/02/2010.
            QDate admissao = rescisao.addYears(-va.anosDeVinculo).addDays(-20);
            // Admissions before each category's threshold date are replaced by the fixed dates
            // below; the variant's length is then no longer kept.
            if (categoria == 6 && admissao < QDate(2000, 3, 1)) admissao = QDate(2000, 3, 6);
            if (categoria == 7 && admissao < QDate(2000, 12, 20)) admissao = QDate(2001, 1, 8);
            if (categoria == 4 && admissao < QDate(1998, 1, 22)) admissao = QDate(1998, 2, 2);
            if (categoria == 5 && admissao < QDate(1981, 6, 2)) admissao = QDate(1981, 7, 1);
            TTrabalhador t;
            // For n = 1 the digits passed are "1200000001": a leading 1 followed by 200000001
            // padded to nine digits.
            const QString pis = Pis(QString("1%1").arg(200000000 + n, 9, 10, QChar('0')));
            PreencherValido(t, pis, QDateParaData(admissao));
            if (categoria == 5) {
                t.CTPS.clear();
                t.SerieCTPS.clear();
            }
            TVinculo* v = t.Vinculo();
            if (categoria == 6) {
                v->TipoInscricao = 2;
                v->Inscricao = CEI_DOMESTICO;
                v->CBO = "005121";
            }
            v->Categoria = categoria;
            v->Movimentacao = mov;
            v->Saque = saque;
            v->DataMovimentacao = QDateParaData(rescisao);
            // Old options (the JAM bands of 1967 to 1970) only where the category existed then.
            const bool opcaoAntiga = va.anoOpcao && (categoria == 1 || categoria == 3);
            v->DataOpcao = opcaoAntiga ? QDateParaData(QDate(va.anoOpcao, 5, 1)) : QDateParaData(admissao);
            if (opcaoAntiga) {
                v->Admissao = QDateParaData(QDate(va.anoOpcao, 3, 1));
                t.Nascimento = QDateParaData(QDate(1945, 6, 1));
            }
            // Category 5 always gets notice type 3, whatever the variant says.
            v->TipoAviso = categoria == 5 ? 3 : va.aviso;
            // Type 2 has no notice date; type 3 uses the termination date, and any other type uses
            // 30 days before it.
            v->DataAviso = v->TipoAviso == 2 ? DataVazia
                                             : QDateParaData(v->TipoAviso == 3 ? rescisao : rescisao.addDays(-30));
            TRescisao* r = v->Rescisao();
            r->RemuneracaoAnterior = 2345.67 + n;
            r->RemuneracaoRescisao = 1234.56;
            // The notice amount is filled only for type 2, the one with no notice date.
            r->AvisoPrevio = v->TipoAviso == 2 ? 2345.67 : 0;
            if (va.saldoInformado && mov != "I3") {
                r->OrigemSaldo = "E";
                r->SaldoRescisorio = 15432.10 + n;
            }
            if (va.dissidioPosterior && mov != "I3") {
                r->RemuneracaoAnterior = 0;
                r->DataDissidio = QDateParaData(rescisao.addDays(20));
                r->Dissidio = 321.09;
            }
            // A failed inclusion names the bond number and the registry's message code.
            QVERIFY2(t.Incluir(), qPrintable("bond " + QString::number(n) + ": " + t.CodigoMensagem()));
        }
    }
    DBUtils()->Commit();

    TVinculo todos;
    QVERIFY(todos.ListarTodos());
    todos.Primeiro();
    // Checks are run over all listed bonds; the rows whose IC_VALIDACAO_VINCULO reads 'N' are the
    // ones handed to the calculation.
    todos.ValidarVinculos(true);
    const auto validos = TCalculo::ListarDados("VINC.IC_VALIDACAO_VINCULO = 'N'");
    // Most shapes pass the checks; the test is about those that do.
    QVERIFY2(static_cast<int>(validos.size()) * 4 >= n * 3,
             qPrintable(QString("only %1 of %2 bonds passed the checks").arg(validos.size()).arg(n)));

    // Every business day of the window: the 10th of the edition month to the 9th of the next.
    QList<TDateTime> dias;
    // For an edition in May 2018 this runs from 10/05/2018 to 09/06/2018, keeping only the days in
    // the calendar.
    for (QDate d(edital.year(), edital.month(), 10); d <= QDate(edital.year(), edital.month(), 9).addMonths(1);
         d = d.addDays(1))
        if (Utilitarios()->EhDiaUtil(QDateParaData(d))) dias << QDateParaData(d);
    QVERIFY(dias.size() >= 15);

    TCalculo calculo;
    QStringList falhas;
    for (TDateTime dia : dias) {
        // The payment date is set once per day, and then every valid bond is computed for it.
        calculo.DefinirDataPagamento(dia);
        for (const TDadosCalculo& dados : validos) {
            const bool ok = calculo.CalcularVinculo(dados);
            // A bond counts as failed when the call returns false, leaves an error code, or
            // produces a total of zero or less.
            if (!ok || calculo.CodigoErro() != 0 || calculo.TotalRecolhimento() <= 0)
                falhas << QString("pagamento %1, PIS %2 cat %3 %4 admissão %5: erro %6")
                              .arg(Utilitarios()->DataParaTexto(dia))
                              .arg(dados.pis)
                              .arg(dados.categoria)
                              .arg(dados.movimentacao, Utilitarios()->DataParaTexto(dados.admissao))
                              .arg(calculo.CodigoErro());
        }
    }
    // Only the first 20 failures are printed, followed by the total count.
    QVERIFY2(falhas.isEmpty(), qPrintable(falhas.mid(0, 20).join('\n') +
                                          QString("\n(%1 failures)").arg(falhas.size())));
}

QTEST_GUILESS_MAIN(TesteEdicaoCalculo)
#include "test_edicao_calculo.moc"
