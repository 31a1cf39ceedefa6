// The navigation tree: the one-query load and its walk, lookups, counts and
// the changes made in place.
#include "common/TolvTeste.h"

#include "app/unTArvore.h"
#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"

#include <QTest>
#include <functional>

namespace {

// Each helper inserts one row with its values written into the SQL text. The state letter is what
// the tree reads for the company ('R', 'E' and 'A' are used below).
void Empresa(int tipo, qint64 insc, const QString& nome, const QString& estado) {
    DBUtils()->ExecutarSQL(QString("INSERT INTO SVADBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                   "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (%1, %2, '%3', '%4')")
                               .arg(tipo).arg(insc).arg(nome, estado));
}

void Trabalhador(qint64 pis, const QString& nome) {
    DBUtils()->ExecutarSQL(QString("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')")
                               .arg(pis).arg(nome));
}

// A bond is keyed by the company's kind and inscription, the PIS, the category and the admission
// date. Its state drives the bond's image and the company's mark. valid = "S" is read back as
// Validado.
void Vinculo(int tipo, qint64 insc, qint64 pis, int cat, const QString& adm, int estado, const QString& valid = "N") {
    DBUtils()->ExecutarSQL(QString("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                   "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, "
                                   "IC_VALIDACAO_VINCULO) VALUES (%1, %2, %3, %4, '%5', %6, '%7')")
                               .arg(tipo).arg(insc).arg(pis).arg(cat).arg(adm).arg(estado).arg(valid));
}

// The company's account situation is fixed at 7, and the company record reads it back as
// SituacaoConta.
void Conta(int tipo, qint64 insc, qint64 pis, int cat, const QString& adm, const QString& nome,
           const QString& numNovra, int situacao) {
    DBUtils()->ExecutarSQL(QString("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                   "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_NOVRA, "
                                   "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA) "
                                   "VALUES (%1, %2, %3, %4, '%5', '%6', '%7', %8, 7)")
                               .arg(tipo).arg(insc).arg(pis).arg(cat).arg(adm, nome, numNovra).arg(situacao));
}

// A name change linked to one account through its NU_EMPREGADO_NOVRA. Confirmation 'S' keeps it
// out of the tree.
void AlteracaoNome(int tipo, qint64 insc, qint64 pis, int cat, const QString& adm, const QString& numNovra,
                   const QString& confirmacao) {
    DBUtils()->ExecutarSQL(QString("INSERT INTO SVADBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                   "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                                   "NU_EMPREGADO_NOVRA_ALT_CDSTL) VALUES (%1, %2, %3, %4, '%5', 406, '%6', '%7')")
                               .arg(tipo).arg(insc).arg(pis).arg(cat).arg(adm, confirmacao, numNovra));
}

const qint64 RESP = 11222333000181;
const qint64 EMP_A = 11444777000161;
const qint64 EMP_B = 123456789012;

// Responsible party 'R', company A (CNPJ) with three bonds, company B (CEI) without bonds.
void Cenario() {
    // Loaded, this gives six records in this order: the root, company A, A's three bonds, then
    // company B.
    Empresa(1, RESP, "RESPONSAVEL LTDA", "R");
    Empresa(1, EMP_A, "ALFA COMERCIO", "E");
    Empresa(2, EMP_B, "BETA OBRAS", "E");
    Trabalhador(10000000001, "JOAO DA SILVA");
    Trabalhador(10000000002, "MARIA SOUZA");
    Vinculo(1, EMP_A, 10000000001, 1, "2010-01-04", 0);
    Vinculo(1, EMP_A, 10000000001, 1, "2015-03-02", 1, "S"); // second bond, same worker
    Vinculo(1, EMP_A, 10000000002, 1, "2012-06-01", 2);
}

// Returns the first direct child with that text, or null when none has it.
TNoArvore* Filho(TNoArvore* pai, const QString& texto) {
    for (int i = 0; i < pai->QuantidadeFilhos(); ++i)
        if (pai->Filho(i)->Texto == texto) return pai->Filho(i);
    return nullptr;
}

// Every node has exactly one record and every record a live node.
void ConferirSincronia(TArvore& a) {
    // Counts the nodes by recursion, which needs std::function. Each node must have a record, and
    // each child must point back to its parent. A total equal to the number of records then rules
    // out records without a node.
    int nos = 0;
    std::function<void(TNoArvore*)> contar = [&](TNoArvore* n) {
        ++nos;
        QVERIFY2(a.IndiceDoNo(n) >= 0, qPrintable(n->Texto));
        for (int i = 0; i < n->QuantidadeFilhos(); ++i) {
            QCOMPARE(n->Filho(i)->Pai(), n);
            contar(n->Filho(i));
        }
    };
    for (int i = 0; i < a.QuantidadeRaizes(); ++i) contar(a.RaizNumero(i));
    QCOMPARE(a.QuantidadeRegistros(), nos);
}

} // namespace

class TesteArvore : public QObject {
    Q_OBJECT
private slots:
    void bancoVazioNaoCarrega();
    void semResponsavelFalha();
    void carregaNiveisTextosImagensERegistros();
    void responsavelTambemEmpresa();
    void vinculoComDuasContasEUmaAlteracaoDeNome();
    void contasIntercaladasNaoDuplicamVinculo();
    void imagemDaEmpresaPeloEstado_data();
    void imagemDaEmpresaPeloEstado();
    void localizacoesEContagens();
    void inclusaoRenomeacaoERemocao();
    void posicionarEmListaVaziaFalha();
    void observadorAcompanhaMudancas();
};

// With no rows at all, loading fails and leaves no root and no records.
void TesteArvore::bancoVazioNaoCarrega() {
    TAmbienteTeste amb;
    TArvore a;
    QVERIFY(!a.CarregarArvore());
    QCOMPARE(a.QuantidadeRegistros(), 0);
    QVERIFY(a.Raiz() == nullptr);
}

// Companies without any responsible party: loading fails with that message and keeps no records.
void TesteArvore::semResponsavelFalha() {
    TAmbienteTeste amb;
    Empresa(1, EMP_A, "ALFA COMERCIO", "E");
    TArvore a;
    QVERIFY(!a.CarregarArvore());
    QCOMPARE(a.UltimoErro(), QString::fromUtf8("Não existe responsável cadastrado."));
    QCOMPARE(a.QuantidadeRegistros(), 0);
}

void TesteArvore::carregaNiveisTextosImagensERegistros() {
    TAmbienteTeste amb;
    Cenario();
    TArvore a;
    QVERIFY2(a.CarregarArvore(), qPrintable(a.UltimoErro()));
    TNoArvore* raiz = a.Raiz();
    QCOMPARE(raiz->Texto, QString("RESPONSAVEL LTDA"));
    QCOMPARE(raiz->Imagem, int(imgResponsavel));
    QVERIFY(raiz->Expandido);
    QCOMPARE(raiz->QuantidadeFilhos(), 2); // the 'R' row adds no company node
    TNoArvore* alfa = raiz->Filho(0);
    TNoArvore* beta = raiz->Filho(1);
    QCOMPARE(alfa->Texto, QString("ALFA COMERCIO"));
    QCOMPARE(beta->Texto, QString("BETA OBRAS"));
    QCOMPARE(beta->Imagem, int(imgEmpresa)); // no bonds
    QCOMPARE(beta->QuantidadeFilhos(), 0);
    // A single bond in state 1 is enough to make the company participating, with mark 1.
    QCOMPARE(alfa->Imagem, int(imgEmpresaParticipante)); // one bond in state 1
    QCOMPARE(alfa->QuantidadeFilhos(), 3);
    QCOMPARE(alfa->Filho(0)->Nivel(), 2);
    QCOMPARE(alfa->Filho(2)->Texto, QString("MARIA SOUZA"));
    // Bond state 2 shows the closed image.
    QCOMPARE(alfa->Filho(2)->Imagem, int(imgVinculoFechado));

    // Records: root first, each company followed by its bonds.
    QCOMPARE(a.QuantidadeRegistros(), 6);
    QCOMPARE(a.Registro(0).Tipo, QString("R"));
    QCOMPARE(a.Registro(0).Inscricao, RESP);
    // The root record carries the responsible party's inscription and PIS 0.
    QCOMPARE(a.Registro(0).PIS, qint64(0));
    QCOMPARE(a.Registro(1).Tipo, QString("E"));
    QCOMPARE(a.Registro(1).Inscricao, EMP_A);
    QCOMPARE(a.Registro(1).Marca, 1);
    for (int i = 2; i <= 4; ++i) {
        QCOMPARE(a.Registro(i).Tipo, QString("F"));
        QCOMPARE(a.Registro(i).Inscricao, EMP_A);
        // Bonds without any account row have SituacaoConta -1.
        QCOMPARE(a.Registro(i).SituacaoConta, -1);
    }
    QCOMPARE(a.Registro(5).Tipo, QString("E"));
    QCOMPARE(a.Registro(5).TipoInscricao, 2);
    QCOMPARE(a.Registro(5).Marca, 0);
    // The lookup needs all five key parts plus the record kind. The date goes through
    // QDateParaData.
    QVERIFY(a.LocalizarVinculoChave(1, EMP_A, 10000000001, 1, QDateParaData(QDate(2015, 3, 2)), "F"));
    QCOMPARE(a.Atual().Marca, 1);
    QVERIFY(a.Atual().Validado);
    QCOMPARE(a.Atual().No->Imagem, int(imgVinculoParticipante));
    ConferirSincronia(a);
}

void TesteArvore::responsavelTambemEmpresa() {
    TAmbienteTeste amb;
    // State 'A': the responsible party is also a company, so its name appears as the root and
    // again as one of the root's two children.
    Empresa(1, RESP, "RESPONSAVEL E EMPRESA", "A");
    Empresa(1, EMP_A, "ALFA COMERCIO", "E");
    TArvore a;
    QVERIFY(a.CarregarArvore());
    QCOMPARE(a.Registro(0).Tipo, QString("A"));
    QCOMPARE(a.Raiz()->Texto, QString("RESPONSAVEL E EMPRESA"));
    QCOMPARE(a.Raiz()->QuantidadeFilhos(), 2);
    TNoArvore* comoEmpresa = Filho(a.Raiz(), "RESPONSAVEL E EMPRESA");
    QVERIFY(comoEmpresa);
    QCOMPARE(comoEmpresa->Imagem, int(imgEmpresa));
    QVERIFY(a.LocalizarEmpresa(RESP)); // searched from the second record: finds the company, not the root
    QCOMPARE(a.Atual().No, comoEmpresa);
    QCOMPARE(a.Atual().Tipo, QString("A"));
    ConferirSincronia(a);
}

void TesteArvore::vinculoComDuasContasEUmaAlteracaoDeNome() {
    TAmbienteTeste amb;
    Empresa(1, RESP, "RESPONSAVEL LTDA", "R");
    Empresa(1, EMP_A, "ALFA COMERCIO", "E");
    Trabalhador(10000000001, "JOAO DA SILVA");
    Vinculo(1, EMP_A, 10000000001, 1, "2010-01-04", 0);
    // Two account rows for one bond, with situations 1 and 2. N2's unconfirmed change shows under
    // the bond with N2's account name.
    Conta(1, EMP_A, 10000000001, 1, "2010-01-04", "JOAO SILVA", "N1", 1);
    Conta(1, EMP_A, 10000000001, 1, "2010-01-04", "JOAO DA SYLVA", "N2", 2);
    AlteracaoNome(1, EMP_A, 10000000001, 1, "2010-01-04", "N2", "N");
    AlteracaoNome(1, EMP_A, 10000000001, 1, "2010-01-04", "N1", "S"); // confirmed: nothing shown
    TArvore a;
    QVERIFY2(a.CarregarArvore(), qPrintable(a.UltimoErro()));
    TNoArvore* alfa = a.Raiz()->Filho(0);
    QCOMPARE(alfa->QuantidadeFilhos(), 1);
    TNoArvore* vinculo = alfa->Filho(0);
    QCOMPARE(vinculo->Texto, QString("JOAO DA SILVA"));
    // Two account rows still make a single bond node, and that node has one child.
    QCOMPARE(vinculo->QuantidadeFilhos(), 1);
    TNoArvore* alt = vinculo->Filho(0);
    QCOMPARE(alt->Texto, QString("JOAO DA SYLVA"));
    QCOMPARE(alt->Imagem, int(imgAlteracaoNome));
    QCOMPARE(alt->Nivel(), 3);
    QVERIFY(a.SelecionarNo(alt));
    // The change node has a record of kind "C", carrying the worker's PIS and mark 0.
    QCOMPARE(a.Atual().Tipo, QString("C"));
    QCOMPARE(a.Atual().PIS, qint64(10000000001));
    QCOMPARE(a.Atual().Marca, 0);
    QVERIFY(a.SelecionarNo(vinculo));
    QCOMPARE(a.Atual().SituacaoConta, 1); // the first account row of the bond
    // The company record takes the company account situation, 7, from the account rows.
    QCOMPARE(a.Registro(1).SituacaoConta, 7);
    QCOMPARE(a.ContarVinculosEmpresa(alfa), 1);
    ConferirSincronia(a);
}

void TesteArvore::contasIntercaladasNaoDuplicamVinculo() {
    // Two bonds of one worker, each with two account rows: ordered by the
    // account situation alone the rows of the two bonds would alternate.
    TAmbienteTeste amb;
    Empresa(1, RESP, "RESPONSAVEL LTDA", "R");
    Empresa(1, EMP_A, "ALFA COMERCIO", "E");
    Trabalhador(10000000001, "JOAO DA SILVA");
    Vinculo(1, EMP_A, 10000000001, 1, "2010-01-04", 0);
    Vinculo(1, EMP_A, 10000000001, 1, "2015-03-02", 0);
    Conta(1, EMP_A, 10000000001, 1, "2010-01-04", "X", "A1", 1);
    Conta(1, EMP_A, 10000000001, 1, "2010-01-04", "X", "A2", 3);
    Conta(1, EMP_A, 10000000001, 1, "2015-03-02", "X", "B1", 2);
    Conta(1, EMP_A, 10000000001, 1, "2015-03-02", "X", "B2", 4);
    TArvore a;
    QVERIFY(a.CarregarArvore());
    QCOMPARE(a.Raiz()->Filho(0)->QuantidadeFilhos(), 2);
    // The records are root, company and two bonds. Account rows make no records of their own.
    QCOMPARE(a.QuantidadeRegistros(), 4);
    ConferirSincronia(a);
}

void TesteArvore::imagemDaEmpresaPeloEstado_data() {
    QTest::addColumn<QList<int>>("estados");
    QTest::addColumn<int>("imagem");
    QTest::addColumn<int>("marca");
    // Any bond in state 1 makes the company participating, with mark 1. Otherwise, bonds that are
    // all in states 2 and 3 make it closed, with mark 2. Any state-0 bond, or none at all, leaves
    // it plain, with mark 0.
    QTest::newRow("sem vinculos") << QList<int>{} << int(imgEmpresa) << 0;
    QTest::newRow("um livre") << QList<int>{0, 2} << int(imgEmpresa) << 0;
    QTest::newRow("um participante") << QList<int>{0, 1, 3} << int(imgEmpresaParticipante) << 1;
    QTest::newRow("todos fechados") << QList<int>{2, 3} << int(imgEmpresaFechada) << 2;
    QTest::newRow("guia carregada") << QList<int>{3} << int(imgEmpresaFechada) << 2;
}

void TesteArvore::imagemDaEmpresaPeloEstado() {
    QFETCH(QList<int>, estados);
    QFETCH(int, imagem);
    QFETCH(int, marca);
    TAmbienteTeste amb;
    Empresa(1, RESP, "RESPONSAVEL LTDA", "R");
    Empresa(1, EMP_A, "ALFA COMERCIO", "E");
    for (int i = 0; i < estados.size(); ++i) {
        // A different PIS for each bond, so each state gets its own worker and node.
        Trabalhador(10000000001 + i, QString("T%1").arg(i));
        Vinculo(1, EMP_A, 10000000001 + i, 1, "2010-01-04", estados[i]);
    }
    TArvore a;
    QVERIFY(a.CarregarArvore());
    QCOMPARE(a.Raiz()->Filho(0)->Imagem, imagem);
    QCOMPARE(a.Registro(1).Marca, marca);
    for (int i = 0; i < estados.size(); ++i)
        QCOMPARE(a.Raiz()->Filho(0)->Filho(i)->Imagem, TArvore::ImagemVinculo(estados[i]));
}

void TesteArvore::localizacoesEContagens() {
    TAmbienteTeste amb;
    Cenario();
    TArvore a;
    QVERIFY(a.CarregarArvore());
    QVERIFY(!a.LocalizarEmpresa(RESP)); // the 'R' root is not a company
    QVERIFY(a.LocalizarEmpresa(EMP_B));
    // Company B is the last record, number 5.
    QCOMPARE(a.IndiceAtual(), 5);
    QCOMPARE(a.NomeEmpresa(), QString("BETA OBRAS"));
    QVERIFY(!a.LocalizarVinculo(2, EMP_B));
    // With only the company given, the first bond of A is found, JOAO's.
    QVERIFY(a.LocalizarVinculo(1, EMP_A));
    QCOMPARE(a.Atual().Tipo, QString("F"));
    QCOMPARE(a.NomeTrabalhador(), QString("JOAO DA SILVA"));
    // The key matches, but kind "C" is not the bond's kind, so the lookup fails.
    QVERIFY(!a.LocalizarVinculoChave(1, EMP_A, 10000000002, 1, QDateParaData(QDate(2012, 6, 1)), "C"));
    QVERIFY(a.LocalizarVinculoChave(1, EMP_A, 10000000002, 1, QDateParaData(QDate(2012, 6, 1)), "F"));
    QCOMPARE(a.Atual().No->Texto, QString("MARIA SOUZA"));

    // Only bond records are counted: their marks are 0, 1 and 2. Company A's mark 1 and B's mark 0
    // do not add to the totals.
    QCOMPARE(a.ContarMarcas(0, 0), 1);
    QCOMPARE(a.ContarMarcas(1, 1), 1);
    QCOMPARE(a.ContarMarcas(2, 3), 1);
    QCOMPARE(a.ContarMarcas(0, 3), 3);
    // With true the count drops to 1: the one bond stored with validation 'S'.
    QCOMPARE(a.ContarMarcas(0, 3, true), 1);
    QCOMPARE(a.ContarParticipantes(), 2); // the bond and its company
    TNoArvore* alfa = a.Raiz()->Filho(0);
    QCOMPARE(a.ContarMarcasEmpresa(alfa, 2, 3), 1);
    QCOMPARE(a.ContarMarcasEmpresa(a.Raiz()->Filho(1), 0, 3), 0);
    QCOMPARE(a.ContarVinculosEmpresa(alfa), 3);

    a.Primeiro();
    QCOMPARE(a.IndiceAtual(), 0);
    int n = 0;
    // Primeiro, Fim and Proximo visit each record exactly once.
    for (a.Primeiro(); !a.Fim(); a.Proximo()) ++n;
    QCOMPARE(n, a.QuantidadeRegistros());

    // Runs first with the opening table empty, then with one row. The second call deletes that
    // row.
    a.EncerrarMovimento();
    DBUtils()->ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2026-01-10')");
    a.EncerrarMovimento();
    QCOMPARE(DBUtils()->AbrirConsulta("SELECT * FROM SVADBG01_ABERTURA_RECOLHIMENTO")->RecordCount(), 0);
}

void TesteArvore::inclusaoRenomeacaoERemocao() {
    TAmbienteTeste amb;
    Cenario();
    TArvore a;
    QVERIFY(a.CarregarArvore());
    TNoArvore* alfa = a.Raiz()->Filho(0);
    TNoArvore* beta = a.Raiz()->Filho(1);

    // A new bond of company B goes right after B's record.
    TRegistroArvore r;
    r.TipoInscricao = 2;
    r.Inscricao = EMP_B;
    r.PIS = 10000000001;
    r.Categoria = 1;
    r.DataAdmissao = QDateParaData(QDate(2020, 1, 2));
    r.Tipo = "F";
    r.Marca = 1;
    TNoArvore* novo = a.IncluirNo(r, beta, TArvore::ImagemVinculo(1), "JOAO RENOMEADO");
    QCOMPARE(novo->Pai(), beta);
    // Index 6 is right after company B's record, number 5, which was the last.
    QCOMPARE(a.IndiceDoNo(novo), 6);
    // A bond with mark 1 turns B participating.
    QCOMPARE(beta->Imagem, int(imgEmpresaParticipante));
    // Every bond node of the same PIS takes the worker's name.
    QCOMPARE(alfa->Filho(0)->Texto, QString("JOAO RENOMEADO"));
    QCOMPARE(alfa->Filho(1)->Texto, QString("JOAO RENOMEADO"));
    ConferirSincronia(a);

    // A new company at the end, under the root, kept in text order.
    TRegistroArvore e;
    e.TipoInscricao = 1;
    e.Inscricao = 33000167000101;
    e.Tipo = "E";
    TNoArvore* aaa = a.IncluirNo(e, a.Raiz(), imgEmpresa, "AAA NOVA");
    // Children are kept in text order, so "AAA NOVA" becomes the first child even though its
    // record is appended at the end.
    QCOMPARE(a.Raiz()->Filho(0), aaa);
    QCOMPARE(a.Registro(a.QuantidadeRegistros() - 1).No, aaa);

    // Renaming a worker renames all its bond nodes and sorts again.
    a.RenomearNo("ZECA", "F", alfa->Filho(0));
    QCOMPARE(novo->Texto, QString("ZECA"));
    QCOMPARE(alfa->Filho(1)->Texto, QString("ZECA"));
    // After the rename, A's children are sorted again, and "MARIA SOUZA" now comes first.
    QCOMPARE(alfa->Filho(0)->Texto, QString("MARIA SOUZA"));

    // A company that changed its inscription: its bond records follow.
    a.AlterarChave(beta, 2, 999999999990, "E");
    a.RenomearNo("BETA NOVA", "E", beta);
    QVERIFY(a.LocalizarVinculoChave(2, 999999999990, 10000000001, 1, QDateParaData(QDate(2020, 1, 2)), "F"));

    // Removing the only participating bond of A gives A back its state from the rest.
    QVERIFY(a.LocalizarVinculoChave(1, EMP_A, 10000000001, 1, QDateParaData(QDate(2015, 3, 2)), "F"));
    TNoArvore* part = a.Atual().No;
    QCOMPARE(alfa->Imagem, int(imgEmpresaParticipante));
    a.RemoverNo(part);
    // Removing the current node leaves no current record.
    QCOMPARE(a.IndiceAtual(), -1);
    QCOMPARE(alfa->QuantidadeFilhos(), 2);
    // A's remaining bonds are in states 0 and 2, so A goes back to plain.
    QCOMPARE(alfa->Imagem, int(imgEmpresa));
    ConferirSincronia(a);

    // Closing every remaining bond of A.
    for (int i = 0; i < alfa->QuantidadeFilhos(); ++i) a.AlterarMarca(alfa->Filho(i), 2);
    QCOMPARE(alfa->Imagem, int(imgEmpresaFechada));
    QCOMPARE(a.RegistroDoNo(alfa)->Marca, 2);

    // Removing a company removes its bond records too.
    const int antes = a.QuantidadeRegistros();
    a.RemoverNo(alfa);
    // The company and its two remaining bonds: three records.
    QCOMPARE(a.QuantidadeRegistros(), antes - 3);
    ConferirSincronia(a);

    // Kind "A": the root and the responsible party's company node take the text.
    TRegistroArvore ra;
    ra.TipoInscricao = 1;
    ra.Inscricao = RESP;
    ra.Tipo = "A";
    // The root becomes kind "A" before the company node is added, so that renaming with "A"
    // reaches both nodes.
    a.AlterarChave(a.Raiz(), 1, RESP, "A");
    TNoArvore* respEmpresa = a.IncluirNo(ra, a.Raiz(), imgEmpresa, "RESPONSAVEL LTDA");
    a.RenomearNo("RESPONSAVEL NOVO", "A", respEmpresa);
    QCOMPARE(a.Raiz()->Texto, QString("RESPONSAVEL NOVO"));
    QCOMPARE(respEmpresa->Texto, QString("RESPONSAVEL NOVO"));
    ConferirSincronia(a);
}

void TesteArvore::posicionarEmListaVaziaFalha() {
    TArvore a;
    try {
        // Positioning on a tree that was never loaded throws "Árvore vazia.", and so does Proximo.
        a.Primeiro();
        QFAIL("sem erro");
    } catch (const ENegocio& e) {
        QCOMPARE(e.Texto(), QString::fromUtf8("Árvore vazia."));
    }
    QVERIFY_THROWS_EXCEPTION(ENegocio, a.Proximo());
}

namespace {
// Each notification is logged as a short token, so the test can compare the exact sequence of
// events.
struct Observador : IObservadorArvore {
    QStringList ev;
    void InicioRedefinicao() override { ev << "ir"; }
    void FimRedefinicao() override { ev << "fr"; }
    void InicioInclusao(TNoArvore* pai, int linha) override {
        // A null parent is logged as "-".
        ev << QString("ii %1 %2").arg(pai ? pai->Texto : "-").arg(linha);
    }
    void FimInclusao() override { ev << "fi"; }
    void InicioRemocao(TNoArvore* no) override { ev << "iv " + no->Texto; }
    void FimRemocao() override { ev << "fv"; }
    void InicioReordenacao() override { ev << "io"; }
    void FimReordenacao() override { ev << "fo"; }
    void NoAlterado(TNoArvore* no) override { ev << "alt " + no->Texto; }
    void NoExpandido(TNoArvore* no) override { ev << "exp " + no->Texto; }
};
} // namespace

void TesteArvore::observadorAcompanhaMudancas() {
    TAmbienteTeste amb;
    Cenario();
    TArvore a;
    Observador o;
    a.AdicionarObservador(&o);
    int passos = 0, fimComProgresso = 0;
    a.DefinirAcompanhamento([&](int atual, int total, bool prog) {
        ++passos;
        if (prog && atual == total) ++fimComProgresso;
    });
    // The whole load is reported as one reset pair, with no per-node insertion events.
    QVERIFY(a.CarregarArvore(true));
    QCOMPARE(o.ev, (QStringList{"ir", "fr"}));
    QCOMPARE(passos, 6);          // five rows, then the fill at the end
    QCOMPARE(fimComProgresso, 2); // the last row and the final fill
    o.ev.clear();
    TRegistroArvore e;
    e.TipoInscricao = 1;
    e.Inscricao = 33000167000101;
    e.Tipo = "E";
    TNoArvore* n = a.IncluirNo(e, a.Raiz(), imgEmpresa, "BB");
    // "BB" is reported at row 1 under the root, between "ALFA COMERCIO" and "BETA OBRAS".
    QCOMPARE(o.ev, (QStringList{"ii RESPONSAVEL LTDA 1", "fi"}));
    o.ev.clear();
    a.RemoverNo(n);
    // Removal is announced while the node still exists, so its text can be read.
    QCOMPARE(o.ev, (QStringList{"iv BB", "fv"}));
    // Detached while both objects still exist: o is declared after a, so it is destroyed first.
    a.RemoverObservador(&o);
}

QTEST_GUILESS_MAIN(TesteArvore)
#include "test_arvore.moc"
