// The movement's bond rules over a table of bonds: each bond of the registry
// below meets one rule (or none) of the movement check, and every command that
// applies them (marking everything, a company or one bond, the closing checks,
// the simulation) must refuse, mark and record exactly the outcome listed here.
// The outcomes were taken from the bond-by-bond implementation; the set-based
// one answers the same on the same data.
#include "common/TolvTeste.h"

#include "app/unTArvore.h"
#include "calc/unDatasProcesso.h"
#include "calc/unTMovimento.h"
#include "calc/unTSimulacao.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <QTest>

namespace {

// The responsible party's registration: it owns the open movement in SVADBG01 and is also a
// company of its own, whose only bond is 41.
constexpr qint64 RESPONSAVEL = 99888777000161LL;
constexpr qint64 EMPRESA_A = 11222333000181LL;
constexpr qint64 EMPRESA_B = 11444777000161LL;
// Every PIS in the table is BASE_PIS + n, and Foto and the closing check subtract it to print the
// bond number. For example, bond 12 is stored as 12000000012 and printed as 12.
constexpr qint64 BASE_PIS = 12000000000LL;

// Dates enter the SQL as literals formatted by TUtilitarios::SqlData, because every insert below
// is built by string concatenation.
QString L(TDateTime d) { return TUtilitarios::SqlData(d); }
void Sql(const QString& s) { DBUtils()->ExecutarSQL(s); }

// The first pro-rata date of the loaded edition: a valid payment date.
TDateTime PrimeiroPagamento() {
    // The earliest pro-rata date. The pro-rata table must already be loaded by CarregarDataEdital,
    // and participacao rejects a result that is not above 0.
    auto ds = DBUtils()->AbrirConsulta("SELECT MIN(DT_RECOLHIMENTO_PRORATA) FROM SVADBT18_INDICE_PRORATA");
    ds->First();
    return QDateParaData(ds->Fields(0).AsDate());
}

// One bond of the table and what makes it meet its rule.
struct TBondTeste {
    // Foto sorts by NU_PIS, so n also fixes the order of its output. A numeric alvo in Escopo
    // selects the bond with this n.
    int n;                       // PIS = BASE_PIS + n
    qint64 empresa = EMPRESA_A;
    // By default a bond is admitted 3650 days before p and terminated 9 days before it. Rows that
    // meet a date rule move these offsets. For example, bond 10 ends 31 days after p and is listed
    // with 0223.
    int admissao = -3650;        // days from the payment date
    int rescisao = -9;           // termination, days from the payment date
    // Stored in CO_MOVIMENTACAO. Bond 3 differs from bond 2 only by I3, and zero remuneration
    // gives 0225 for bond 2 but not for bond 3.
    QString movimentacao = "I1";
    // Stored in IC_ESTADO_MOVIMENTO and printed by Foto as "n=state". Per the table's comments, 1
    // is marked, 2 closed and 3 guide loaded.
    int estado = 0;
    QString validacao = "N";
    // These go into the bond's SVADBG06 row. Bond 2 zeroes the first two values. Bond 8 sets saldo
    // to 400 against an account balance of 500.
    double anterior = 3000, rescisaoValor = 1000, saldo = 0, dissidio = 0;
    int dataDissidio = 0;        // 0: none; else days from the payment date
    QString origem = "N";
    // Operator accounts: situation, PIS situation, balance, recording date (days, 0 = none), account number.
    struct TConta { int situacao, situacaoPis; double saldo; int gravacao; QString novra; };
    // Each account becomes one SVADBG10 row. Bond 9's balances, 300 + 200.1 = 500.1, equal its
    // saldo. Bond 8's 500 differs from its 400, which gives 0454 when a set is marked.
    std::vector<TConta> contas;
    // Empty means no SVADBG05 row. When set, the row takes the account number from contas.front(),
    // so such a bond needs at least one account.
    QString alteracao;           // "N" or "S": a 406 name change on the first account
};

// Builds a fresh list on each call. Registro and Bond both use it, so the rows inserted and the
// rows looked up agree.
std::vector<TBondTeste> Tabela() {
    std::vector<TBondTeste> t;
    // novo returns a reference to the element just pushed. Each reference is used only inside its
    // own braces, before the next push_back can reallocate the vector.
    auto novo = [&](int n) -> TBondTeste& { TBondTeste b; b.n = n; t.push_back(b); return t.back(); };
    // Bond 1 keeps every default and meets no rule.
    novo(1);                                                                  // passes
    { auto& b = novo(2); b.anterior = 0; b.rescisaoValor = 0; }               // 0225
    { auto& b = novo(3); b.anterior = 0; b.rescisaoValor = 0; b.movimentacao = "I3"; } // I3: no 0225
    { auto& b = novo(4); b.admissao = 5; b.rescisao = 10; }                   // 0141
    { auto& b = novo(5); b.contas = {{0, 0, 0, -16, "501"}}; }                // 0142
    { auto& b = novo(6); b.contas = {{0, 0, 0, -16, "601"}}; b.dissidio = 100; b.dataDissidio = -30; } // no 0142
    { auto& b = novo(7); b.contas = {{0, 0, 0, -16, "701"}}; b.origem = "I"; } // no 0142
    { auto& b = novo(8); b.contas = {{1, 2, 500, 0, "801"}}; b.saldo = 400; }  // 0454 when marking a set
    { auto& b = novo(9); b.contas = {{1, 2, 300, 0, "901"}, {3, 1, 200.1, 0, "902"}}; b.saldo = 500.1; } // sums match
    { auto& b = novo(10); b.rescisao = 31; }                                  // 0223
    { auto& b = novo(11); b.dissidio = 50; b.dataDissidio = 1; }              // 0420
    { auto& b = novo(12); b.admissao = 1; b.rescisao = 40; }                  // 0141 and 0223
    { auto& b = novo(13); b.contas = {{0, 0, 0, 0, "1301"}}; b.alteracao = "N"; } // 0139
    { auto& b = novo(14); b.contas = {{0, 0, 0, 0, "1401"}}; b.alteracao = "S"; } // confirmed: passes
    { auto& b = novo(15); b.estado = 1; b.rescisao = 35; }                    // marked, 0223
    { auto& b = novo(16); b.estado = 2; b.rescisao = 35; }                    // closed: left alone
    { auto& b = novo(17); b.estado = 3; b.rescisao = 35; }                    // guide loaded: left alone
    { auto& b = novo(18); b.validacao = "S"; }                                // full validation again
    { auto& b = novo(19); b.contas = {{4, 0, 0, -30, "1901"}}; }             // account outside 0..3
    { auto& b = novo(20); b.contas = {{0, 0, 0, 1, "2001"}, {1, 0, 0, -20, "2002"}}; } // first account decides
    { auto& b = novo(21); b.estado = 1; b.contas = {{1, 2, 500, 0, "2101"}}; b.saldo = 400; } // marked: no 0454
    { auto& b = novo(22); b.contas = {{0, 2, 500, -16, "2201"}}; b.saldo = 400; b.rescisao = 33; } // 0142 0454 0223
    { auto& b = novo(31); b.empresa = EMPRESA_B; }                            // passes
    { auto& b = novo(32); b.empresa = EMPRESA_B; b.rescisao = 32; }           // 0223
    { auto& b = novo(33); b.empresa = EMPRESA_B; b.estado = 2; }              // closed
    { auto& b = novo(41); b.empresa = RESPONSAVEL; }                         // the responsible party's own
    // Bonds 31 to 33 belong to company B and bond 41 to the responsible party, so scopes "A", "B"
    // and "R" select separate subsets of the table.
    return t;
}

// The registry of the table, with the movement open on p.
void Registro(TDateTime p) {
    // The open movement: its owner is RESPONSAVEL and its payment date is p.
    Sql(QString("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
                "VALUES (1, %1, %2)").arg(RESPONSAVEL).arg(L(p)));
    // The responsible office is stored with state 'R'. Companies A and B both get 'E' with the
    // same NU_SIMPLES and NU_INSS, so only their bonds set them apart.
    Sql(QString("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
                "VALUES (1, %1, 'ESCRITORIO RESPONSAVEL', 'R')").arg(RESPONSAVEL));
    Sql(QString("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_INSS, "
                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'ALFA COMERCIO', 1, 507, 'E')").arg(EMPRESA_A));
    Sql(QString("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_SIMPLES, NU_INSS, "
                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'BETA SERVICOS', 1, 507, 'E')").arg(EMPRESA_B));
    for (const TBondTeste& b : Tabela()) {
        const qint64 pis = BASE_PIS + b.n;
        const QString adm = L(p + b.admissao);
        // The five-column key (inscription type 1, company, PIS, category 1, admission date)
        // shared by every child-table insert below. ChaveBond builds the same key.
        const QString chave = QString("1, %1, %2, 1, %3").arg(b.empresa).arg(pis).arg(adm);
        // The number is zero-padded to two digits, so bond 5 is named "TRABALHADOR 05".
        Sql(QString("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'TRABALHADOR %2')")
                .arg(pis)
                .arg(b.n, 2, 10, QChar('0')));
        // The movement date is p + rescisao, and the option date equals the admission date.
        Sql("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, IC_AVISO_PREVIO, "
            "IC_VALIDACAO_VINCULO, IC_ESTADO_MOVIMENTO) VALUES (" + chave + ", '" + b.movimentacao + "', " +
            L(p + b.rescisao) + ", " + adm + ", 1, '" + b.validacao + "', " + QString::number(b.estado) + ")");
        // Every bond gets exactly one termination-information row, including bond 1, which keeps
        // the defaults.
        Sql("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
            "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_SALDO_RESCISORIO, "
            "VR_DISSIDIO, DT_DISSIDIO, IC_ORIGEM_SALDO_RESCISORIO) VALUES (" + chave + QString(", %1, %2, %3, %4, ")
                .arg(b.anterior).arg(b.rescisaoValor).arg(b.saldo).arg(b.dissidio) +
            (b.dataDissidio ? L(p + b.dataDissidio) : QString("NULL")) + ", '" + b.origem + "')");
        for (const auto& c : b.contas)
            Sql("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                "DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, "
                "VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO) VALUES (" + chave + ", '" + c.novra + "', " +
                QString("%1, %2, %3, ").arg(c.situacao).arg(c.situacaoPis).arg(c.saldo) +
                (c.gravacao ? L(p + c.gravacao) : QString("NULL")) + ")");
        // Only bonds 13 and 14 set alteracao: 'N' is unconfirmed and gives 0139, while 'S' passes.
        if (!b.alteracao.isEmpty())
            Sql("INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, IC_CONFIRMACAO, "
                "NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (" + chave + ", 406, 'NOME ANTIGO', '" + b.alteracao + "', '" +
                b.contas.front().novra + "')");
    }
}

// Searches a copy of the table built on the first call and returns nullptr for a number not in it.
// ChaveBond uses the result directly, so its n must be a table number.
const TBondTeste* Bond(int n) {
    static const std::vector<TBondTeste> t = Tabela();
    for (const auto& b : t)
        if (b.n == n) return &b;
    return nullptr;
}

TChaveVinculo ChaveBond(int n, TDateTime p) {
    const TBondTeste* b = Bond(n);
    // Matches Registro's chave field for field, so a bond scope names exactly the row inserted for
    // that bond.
    return {1, b->empresa, BASE_PIS + b->n, 1, p + b->admissao};
}

// The states of every bond and the recorded inconsistencies, as one line:
// "n=state ..." then "| n:code ..." in bond order.
QString Foto() {
    QStringList estados;
    auto ds = DBUtils()->AbrirConsulta("SELECT NU_PIS, IC_ESTADO_MOVIMENTO FROM SVADBG04_VINCULO_EMPREGATICIO "
                                       "ORDER BY NU_PIS");
    for (ds->First(); !ds->Eof(); ds->Next())
        estados << QString("%1=%2").arg(ds->Fields(0).AsInt64() - BASE_PIS).arg(ds->Fields(1).AsInteger());
    QStringList inc;
    // Reads only inconsistencies of file number 3. The PIS is trimmed before toLongLong, so
    // padding in the stored text does not break the conversion.
    auto di = DBUtils()->AbrirConsulta("SELECT CO_PIS_INCONSISTENCIA, NU_MENSAGEM FROM SVADBG18_INCONSISTENCIA_ARQUIVO "
                                       "WHERE NU_ARQUIVO = 3 ORDER BY CO_PIS_INCONSISTENCIA, NU_MENSAGEM");
    for (di->First(); !di->Eof(); di->Next())
        inc << QString("%1:%2")
                   .arg(di->Fields(0).AsString().trimmed().toLongLong() - BASE_PIS)
                   .arg(di->Fields(1).AsInteger(), 4, 10, QChar('0'));
    // With no inconsistencies the line ends in "| " and nothing after it, as the "R" row expects.
    return estados.join(' ') + " | " + inc.join(' ');
}

// An empty alvo leaves the default scope, which covers everything. "A", "B" and "R" select a
// company, and any other text is read as a bond number.
TEscopoMovimento Escopo(const QString& alvo, TDateTime p) {
    TEscopoMovimento e;
    if (alvo == "A" || alvo == "B" || alvo == "R") {
        e.tipo = TEscopoMovimento::Empresa;
        e.tipoInscricao = 1;
        e.inscricao = alvo == "A" ? EMPRESA_A : alvo == "B" ? EMPRESA_B : RESPONSAVEL;
    } else if (!alvo.isEmpty()) {
        e.tipo = TEscopoMovimento::Vinculo;
        e.chave = ChaveBond(alvo.toInt(), p);
        e.tipoInscricao = 1;
        // A bond scope also carries its company's inscription, taken from the bond's own key.
        e.inscricao = e.chave.inscricao;
    }
    return e;
}

} // namespace

class TesteRegrasMovimento : public QObject {
    Q_OBJECT
private slots:
    // DataPagamento is shared state that each test sets after loading the tree. Resetting it here
    // and in cleanup keeps one row's date out of the next row.
    void init() { DataPagamento = DataVazia; }
    void cleanup() {
        // Clears the loaded tree so the next row's CarregarArvore sees only its own registry.
        Arvore()->Limpar();
        DataPagamento = DataVazia;
    }

    // Marking: "" everything, "A"/"B"/"R" a company, a number one bond.
    void participacao_data() {
        QTest::addColumn<QString>("alvo");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("todos") << QString("")
                           << QString(";9;12 # 1=1 2=0 3=1 4=0 5=0 6=1 7=1 8=0 9=1 10=0 11=0 12=0 13=0 14=1 15=1 16=2 17=3 18=0 19=1 20=1 21=1 22=0 31=1 32=0 33=2 41=0 | 2:0225 4:0141 5:0142 8:0454 10:0223 11:0420 12:0141 12:0223 13:0139 15:0223 18:0109 22:0142 22:0223 22:0454 32:0223");
        QTest::newRow("A") << QString("A")
                           << QString(";8;11 # 1=1 2=0 3=1 4=0 5=0 6=1 7=1 8=0 9=1 10=0 11=0 12=0 13=0 14=1 15=1 16=2 17=3 18=0 19=1 20=1 21=1 22=0 31=0 32=0 33=2 41=0 | 2:0225 4:0141 5:0142 8:0454 10:0223 11:0420 12:0141 12:0223 13:0139 15:0223 18:0109 22:0142 22:0223 22:0454");
        // Company B marks only bond 31, and bond 32 fails. Bonds 15 and 21 keep the state 1 they
        // were inserted with.
        QTest::newRow("B") << QString("B")
                           << QString(";1;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=1 32=0 33=2 41=0 | 32:0223");
        QTest::newRow("R") << QString("R")
                           << QString(";0;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        // A single bond reports at most one code and records no inconsistency. Bond 12, which
        // meets 0141 and 0223, returns FE0223 alone. Bond 8 passes, because 0454 applies only when
        // marking a set.
        QTest::newRow("1") << QString("1")
                           << QString(";1;0 # 1=1 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("2") << QString("2")
                           << QString("FE0225;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("3") << QString("3")
                           << QString(";1;0 # 1=0 2=0 3=1 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("4") << QString("4")
                           << QString("FE0141;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("5") << QString("5")
                           << QString("FE0142;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("6") << QString("6")
                           << QString(";1;0 # 1=0 2=0 3=0 4=0 5=0 6=1 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("7") << QString("7")
                           << QString(";1;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=1 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("8") << QString("8")
                           << QString(";1;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=1 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("9") << QString("9")
                           << QString(";1;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=1 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("10") << QString("10")
                           << QString("FE0223;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("11") << QString("11")
                           << QString("FE0420;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("12") << QString("12")
                           << QString("FE0223;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("13") << QString("13")
                           << QString("FE0139;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("14") << QString("14")
                           << QString(";1;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=1 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("15") << QString("15")
                           << QString("FE0223;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        // Bonds 16, 17, 33 and 41 give ";0;0": none is marked or counted as failed.
        QTest::newRow("16") << QString("16")
                           << QString(";0;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("17") << QString("17")
                           << QString(";0;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("18") << QString("18")
                           << QString("FE0109;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("19") << QString("19")
                           << QString(";1;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=1 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("20") << QString("20")
                           << QString(";1;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=1 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        // Bond 21 is already marked, so it is neither counted nor failed.
        QTest::newRow("21") << QString("21")
                           << QString(";0;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("22") << QString("22")
                           << QString("FE0223;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("31") << QString("31")
                           << QString(";1;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=1 32=0 33=2 41=0 | ");
        QTest::newRow("32") << QString("32")
                           << QString("FE0223;0;1 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("33") << QString("33")
                           << QString(";0;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
        QTest::newRow("41") << QString("41")
                           << QString(";0;0 # 1=0 2=0 3=0 4=0 5=0 6=0 7=0 8=0 9=0 10=0 11=0 12=0 13=0 14=0 15=1 16=2 17=3 18=0 19=0 20=0 21=1 22=0 31=0 32=0 33=2 41=0 | ");
    }
    void participacao() {
        QFETCH(QString, alvo);
        QFETCH(QString, resultado);
        TAmbienteTeste amb;
        CarregarDataEdital();
        const TDateTime p = PrimeiroPagamento();
        QVERIFY(p > 0);
        Registro(p);
        // The tree is loaded after the registry is inserted, so it sees the table's bonds.
        QVERIFY(Arvore()->CarregarArvore());
        DataPagamento = p;
        TMovimento m;
        const TResultadoParticipacao r = m.Participar(Escopo(alvo, p));
        const QString obtido = QString("%1;%2;%3 # ").arg(r.codigo).arg(r.marcados).arg(r.falhas) + Foto();
        QCOMPARE(obtido, resultado);
    }

    // The closing checks over every bond marked (states 2 and 3 kept).
    void fechamento() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        const TDateTime p = PrimeiroPagamento();
        Registro(p);
        // Marks every bond still at 0. Bonds at 2 and 3 keep their state.
        Sql("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE IC_ESTADO_MOVIMENTO = 0");
        QVERIFY(Arvore()->CarregarArvore());
        DataPagamento = p;
        TMovimento m;
        const bool ok = m.ConferirFechamento();
        QStringList retirados;
        // Retirados gives the keys the check takes back to state 0, printed here as bond numbers.
        // Bonds 8 and 21 stay marked, and no 0454 is recorded.
        for (const TChaveVinculo& c : m.Retirados()) retirados << QString::number(c.pis - BASE_PIS);
        const QString obtido = QString("%1;%2;%3 # ").arg(ok).arg(m.CodigoMensagem()).arg(retirados.join(',')) + Foto();
        QCOMPARE(obtido, QString("0;FE0368;2,4,5,10,11,12,13,15,18,22,32 # 1=1 2=0 3=1 4=0 5=0 6=1 7=1 8=1 9=1 10=0 11=0 12=0 13=0 14=1 15=0 16=2 17=3 18=0 19=1 20=1 21=1 22=0 31=1 32=0 33=2 41=1 | 2:0225 4:0141 5:0142 10:0223 11:0420 12:0141 12:0223 13:0139 15:0223 18:0109 22:0142 22:0223 32:0223"));
    }

    // The simulation over everything marked: the same checks, then the computation.
    void simulacao() {
        TAmbienteTeste amb;
        CarregarDataEdital();
        const TDateTime p = PrimeiroPagamento();
        Registro(p);
        Sql("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE IC_ESTADO_MOVIMENTO = 0");
        QVERIFY(Arvore()->CarregarArvore());
        DataPagamento = p;
        TSimulacao s;
        // A default scope simulates everything marked.
        const bool ok = s.Simular(TEscopoMovimento());
        QStringList linhas;
        for (const auto& t : s.Trabalhadores())
            linhas << QString("%1=%2").arg(t.Nu_pis.toLongLong() - BASE_PIS).arg(t.Val_Tot_Rec, 0, 'f', 2);
        const QString obtido = QString("%1;%2;%3;%4 # ")
                                   .arg(ok)
                                   .arg(s.CodigoMensagem())
                                   .arg(s.Retirados())
                                   .arg(linhas.join(',')) +
                               Foto();
        // Retirados here is a count, and 11 matches the keys listed by fechamento. The states and
        // inconsistencies end the same as there.
        QCOMPARE(obtido, QString("0;FE0368;11;1=448.00,3=0.00,6=488.00,7=448.00,8=608.00,9=648.04,14=448.00,19=448.00,20=448.00,21=608.00,31=448.00,41=448.00 # 1=1 2=0 3=1 4=0 5=0 6=1 7=1 8=1 9=1 10=0 11=0 12=0 13=0 14=1 15=0 16=2 17=3 18=0 19=1 20=1 21=1 22=0 31=1 32=0 33=2 41=1 | 2:0225 4:0141 5:0142 10:0223 11:0420 12:0141 12:0223 13:0139 15:0223 18:0109 22:0142 22:0223 32:0223"));
    }
};

QTEST_GUILESS_MAIN(TesteRegrasMovimento)
#include "test_regras_movimento.moc"
