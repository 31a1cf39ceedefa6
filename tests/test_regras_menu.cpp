// The enabling rules of the main window as a table over tab, level and image.
#include "app/unTArvore.h"
#include "app/unTRegrasMenu.h"

#include <QTest>

// Registers the entry struct with Qt's meta-type system so that QTest::addColumn and QFETCH can
// carry it in the data table.
Q_DECLARE_METATYPE(TEntradaRegrasMenu)

namespace {
// All counts default to zero, so a row names only what it needs: E(M, 2, imgVinculo, 1) is a
// level-2 node with one free bond and nothing else.
TEntradaRegrasMenu E(int aba, int nivel, int imagem, int livres = 0, int marcados = 0, int fechados = 0,
                     int empLivres = 0, int empFechados = 0) {
    TEntradaRegrasMenu e;
    e.Aba = aba;
    e.Nivel = nivel;
    e.Imagem = imagem;
    e.VinculosLivres = livres;
    e.VinculosMarcados = marcados;
    e.VinculosFechados = fechados;
    e.EmpresaLivres = empLivres;
    e.EmpresaFechados = empFechados;
    return e;
}
// Flags in a fixed order, as a string of 0/1:
// NovoEmpresa NovoTrabalhador Alterar Excluir | Participacao Marcar Desmarcar MarcarTodos
// DesmarcarTodos Retirar Simulacao Localizar ImprimirGuia
QString Bits(const TEstadoMenu& m) {
    // Produces a 14-character string: four flags, '|', then nine flags. The expected strings in
    // tabela_data depend on this order, so adding or moving a flag means rewriting every row. Novo
    // and the *Visivel flags are not in the string and are checked in the other tests.
    auto b = [](bool v) { return v ? QChar('1') : QChar('0'); };
    return QString() + b(m.NovoEmpresa) + b(m.NovoTrabalhador) + b(m.Alterar) + b(m.Excluir) + '|' +
           b(m.ParticipacaoVisivel) + b(m.Marcar) + b(m.Desmarcar) + b(m.MarcarTodos) + b(m.DesmarcarTodos) +
           b(m.RetirarFechamento) + b(m.Simulacao) + b(m.Localizar) + b(m.ImprimirGuia);
}
} // namespace

class TesteRegrasMenu : public QObject {
    Q_OBJECT
private slots:
    void tabela_data();
    void tabela();
    void movimentoNuncaEditaOuCria_data();
    void movimentoNuncaEditaOuCria();
    void visibilidadeNaRaiz();
};

void TesteRegrasMenu::tabela_data() {
    QTest::addColumn<TEntradaRegrasMenu>("e");
    QTest::addColumn<QString>("esperado");
    const int C = abaCadastro, M = abaMovimento;
    // Tab "&Cadastro".
    QTest::newRow("cad responsavel") << E(C, 0, imgResponsavel) << "1010|000000010";
    QTest::newRow("cad empresa") << E(C, 1, imgEmpresa) << "0111|000000010";
    QTest::newRow("cad empresa participante") << E(C, 1, imgEmpresaParticipante) << "0111|000000010";
    QTest::newRow("cad empresa fechada") << E(C, 1, imgEmpresaFechada) << "0101|000000010";
    QTest::newRow("cad vinculo") << E(C, 2, imgVinculo) << "0011|000000010";
    QTest::newRow("cad vinculo fechado") << E(C, 2, imgVinculoFechado) << "0001|000000010";
    QTest::newRow("cad vinculo guia") << E(C, 2, imgVinculoGuiaCarregada) << "0001|000000011";
    QTest::newRow("cad alteracao nome") << E(C, 3, imgAlteracaoNome) << "0011|000000000";
    // With level and image both -1, only Localizar is expected to be on.
    QTest::newRow("cad nada") << E(C, -1, -1) << "0000|000000010";
    // Tab "&Movimento" at the root.
    QTest::newRow("mov raiz livres") << E(M, 0, 0, 2, 0, 0) << "0000|100100010";
    QTest::newRow("mov raiz marcados") << E(M, 0, 0, 0, 3, 0) << "0000|100010110";
    QTest::newRow("mov raiz fechados") << E(M, 0, 0, 0, 0, 1) << "0000|100001010";
    // Company.
    QTest::newRow("mov empresa livre") << E(M, 1, imgEmpresa, 1, 0, 0, 1, 0) << "0000|110100010";
    // One closed company bond turns Marcar off and RetirarFechamento on, while the free bond keeps
    // MarcarTodos on.
    QTest::newRow("mov empresa com fechado") << E(M, 1, imgEmpresa, 1, 0, 1, 1, 1) << "0000|100101010";
    QTest::newRow("mov empresa marcada") << E(M, 1, imgEmpresaParticipante, 0, 1, 0, 0, 0) << "0000|101010110";
    QTest::newRow("mov empresa fechada") << E(M, 1, imgEmpresaFechada, 0, 0, 2, 0, 2) << "0000|100001010";
    // Bond.
    QTest::newRow("mov vinculo livre") << E(M, 2, imgVinculo, 1) << "0000|110100010";
    QTest::newRow("mov vinculo marcado") << E(M, 2, imgVinculoParticipante, 0, 1) << "0000|101010110";
    QTest::newRow("mov vinculo fechado") << E(M, 2, imgVinculoFechado, 0, 0, 1) << "0000|100001010";
    // Even with a closed bond counted, this image leaves only Participacao and Localizar on.
    QTest::newRow("mov vinculo guia") << E(M, 2, imgVinculoGuiaCarregada, 0, 0, 1) << "0000|100000010";
    // A pending name change: neither marking nor searching.
    QTest::newRow("mov alteracao nome") << E(M, 3, imgAlteracaoNome, 1) << "0000|100100000";
}

void TesteRegrasMenu::tabela() {
    QFETCH(TEntradaRegrasMenu, e);
    QFETCH(QString, esperado);
    // Comparing the whole string makes a failure show every flag at once.
    QCOMPARE(Bits(RegrasMenu(e)), esperado);
}

void TesteRegrasMenu::movimentoNuncaEditaOuCria_data() {
    QTest::addColumn<int>("nivel");
    QTest::addColumn<int>("imagem");
    // Four levels times nine images give 36 rows, named like "n2 i9".
    for (int nivel = 0; nivel <= 3; ++nivel)
        for (int img : {0, 1, 3, 9, 11, 16, 23, 24, 25})
            QTest::addRow("n%d i%d", nivel, img) << nivel << img;
}

void TesteRegrasMenu::movimentoNuncaEditaOuCria() {
    QFETCH(int, nivel);
    QFETCH(int, imagem);
    // Every count is 5, so any rule driven by counts can fire, yet no create, edit or delete flag
    // may turn on.
    const TEstadoMenu m = RegrasMenu(E(abaMovimento, nivel, imagem, 5, 5, 5, 5, 5));
    QVERIFY(!m.Novo && !m.NovoEmpresa && !m.NovoTrabalhador && !m.Alterar && !m.Excluir);
    QVERIFY(m.ParticipacaoVisivel);
    QVERIFY(!m.ImprimirGuia);
    // Marcar is checked only for images that NoImodificavel reports. For other images it is left
    // unchecked.
    if (NoImodificavel(imagem)) QVERIFY(!m.Marcar);
    const TEstadoMenu c = RegrasMenu(E(abaCadastro, nivel, imagem, 5, 5, 5, 5, 5));
    QVERIFY(!c.ParticipacaoVisivel);
    // On Cadastro, ImprimirGuia must be on for exactly the level-2 guide image and off for every
    // other combination.
    QCOMPARE(c.ImprimirGuia, nivel == 2 && imagem == imgVinculoGuiaCarregada);
}

void TesteRegrasMenu::visibilidadeNaRaiz() {
    // With all counts at zero, the three bulk-action entries must be hidden at the root.
    TEstadoMenu m = RegrasMenu(E(abaMovimento, 0, 0, 0, 0, 0));
    QVERIFY(!m.MarcarTodosVisivel);
    QVERIFY(!m.DesmarcarTodosVisivel);
    QVERIFY(!m.SimulacaoVisivel);
    m = RegrasMenu(E(abaMovimento, 0, 0, 1, 1, 0));
    QVERIFY(m.MarcarTodosVisivel && m.DesmarcarTodosVisivel && m.SimulacaoVisivel);
}

// Runs the tests with a core application and no GUI. The .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TesteRegrasMenu)
#include "test_regras_menu.moc"
