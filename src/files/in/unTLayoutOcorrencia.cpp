/*
 * Builds the fixed-column record tables for two 500-character file formats: the occurrence records
 * 00, 10 and 40, and the rejected-resend records 0, 1 and 9. Each Montar function chains
 * Construtor calls (Fix, Num, Txt, Dat, Em) and returns the fields it collected. Each public
 * getter wraps those fields in a TLayout built once. PorTipo picks an occurrence table by the
 * record's two-character type.
 */
#include "files/in/unTLayoutOcorrencia.h"

namespace leiaute_ocorrencia {

namespace {

using C = TLayout::Construtor;

// Each Em argument is 1 plus the widths declared before it. For example, 2+1+14 = 17 columns come
// before Em(18), and 1+14+50+74+8+5+341 more reach Em(496). The last field, sequencia (5 wide),
// then ends at column 500, which is COMPRIMENTO. Montar10 and Montar40 follow the same arithmetic.
QVector<TCampoLayout> Montar00() {
    C c;
    c.Fix("tipo", 2, "00").Num("tipoInscricao", 1).Num("inscricao", 14)
        .Em(18).Txt("nome", 30).Txt("identificacao", 20, false)
        .Em(68).Num("aplicativo", 1).Fix("brancos1", 73, " ")
        .Em(142).Fix("brancos2", 8, " ")
        .Em(150).Txt("estado", 1).Num("codigoMensagem", 4)
        .Em(155).Txt("mensagem1", 250, false).Txt("mensagem2", 91, false)
        .Em(496).Num("sequencia", 5);
    return c.Campos();
}

QVector<TCampoLayout> Montar10() {
    C c;
    c.Fix("tipo", 2, "10").Fix("brancos1", 15, " ")
        .Em(18).Num("tipoInscricao", 1).Num("inscricao", 14)
        .Em(33).Txt("nome", 30).Txt("complementoNome", 10)
        .Em(73).Num("estabelecimento", 14).Num("identificadorGuia", 17)
        .Em(104).Fix("brancos2", 47, " ")
        .Em(151).Num("codigoMensagem", 4)
        .Em(155).Txt("mensagem1", 250, false).Txt("mensagem2", 91, false)
        .Em(496).Num("sequencia", 5);
    return c.Campos();
}

QVector<TCampoLayout> Montar40() {
    C c;
    c.Fix("tipo", 2, "40").Fix("brancos1", 15, " ")
        .Em(18).Num("tipoInscricao", 1).Num("inscricao", 14)
        .Em(33).Num("pis", 11).Num("admissao", 8).Num("categoria", 2)
        .Em(54).Txt("nome", 40).Txt("codigoTrabalhador", 11)
        .Em(105).Txt("movimentacao", 2).Num("dataMovimentacao", 8)
        .Em(115).Txt("saque", 2).Fix("brancos2", 1, " ")
        .Em(118).Txt("pensao", 1).Txt("chave", 23)
        .Em(142).Num("validadeGuia", 8).Fix("brancos3", 1, " ")
        .Em(151).Txt("baseDados", 2).Num("codigoMensagem", 4)
        .Em(157).Txt("mensagem1", 250, false).Txt("mensagem2", 89, false)
        .Em(496).Num("sequencia", 5);
    return c.Campos();
}

} // namespace

// The function-local static is built on the first call, with initialisation the language
// guarantees is thread-safe. Later calls return the same object, so the reference stays valid for
// the rest of the program.
const TLayout& Responsavel() {
    static const TLayout l(QStringLiteral("ocorrência 00"), COMPRIMENTO, Montar00());
    return l;
}
const TLayout& Empresa() {
    static const TLayout l(QStringLiteral("ocorrência 10"), COMPRIMENTO, Montar10());
    return l;
}
const TLayout& Trabalhador() {
    static const TLayout l(QStringLiteral("ocorrência 40"), COMPRIMENTO, Montar40());
    return l;
}

// The comparison is exact, so "0", " 00" or "40 " all yield nullptr. Callers must test the result
// before using it.
const TLayout* PorTipo(const QString& tipo) {
    if (tipo == QLatin1String("00")) return &Responsavel();
    if (tipo == QLatin1String("10")) return &Empresa();
    if (tipo == QLatin1String("40")) return &Trabalhador();
    return nullptr;
}

} // namespace leiaute_ocorrencia

namespace leiaute_reenvio_rejeitado {

namespace {

using C = TLayout::Construtor;

// Em(16) comes after tipo (1) and brancos1 (6), which leaves 8 columns for Dat("data"). Montar1
// likewise has 52 columns between Em(17) and Em(69), which are the 8 of the date and the 44 of
// codigoBarras.
QVector<TCampoLayout> Montar0() {
    C c;
    c.Fix("tipo", 1, "0").Dat("data").Fix("brancos1", 6, " ")
        .Em(16).Num("tipoInscricao", 1).Num("inscricao", 14)
        .Em(31).Txt("nome", 21).Txt("certificado", 3).Num("identificador", 30)
        .Em(85).Fix("brancos2", 416, " ");
    return c.Campos();
}

QVector<TCampoLayout> Montar1() {
    C c;
    c.Fix("tipo", 1, "1").Num("tipoInscricao", 1).Num("inscricao", 14)
        .Em(17).Dat("pagamento").Num("codigoBarras", 44)
        .Em(69).Fix("brancos1", 22, " ")
        .Em(91).Txt("ocorrencia", 2).Fix("brancos2", 408, " ");
    return c.Campos();
}

// This record has no Em because its three widths, 1+8+491, already fill the 500 columns.
QVector<TCampoLayout> Montar9() {
    C c;
    c.Fix("tipo", 1, "9").Num("quantidade", 8).Fix("brancos", 491, " ");
    return c.Campos();
}

} // namespace

const TLayout& Cabecalho() {
    static const TLayout l(QStringLiteral("reenvio rejeitado 0"), COMPRIMENTO, Montar0());
    return l;
}
const TLayout& Guia() {
    static const TLayout l(QStringLiteral("reenvio rejeitado 1"), COMPRIMENTO, Montar1());
    return l;
}
const TLayout& Trailer() {
    static const TLayout l(QStringLiteral("reenvio rejeitado 9"), COMPRIMENTO, Montar9());
    return l;
}

} // namespace leiaute_reenvio_rejeitado
