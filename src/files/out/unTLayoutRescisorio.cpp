/*
 * Builds the fixed-width record tables of the 533-column termination file, one table per record
 * type, each with a TLayout::Construtor chain. In the chain, Em sets the 1-based column where the
 * next field starts, and each Num, Txt, Val, Dat or Fix field takes the columns after it. Each
 * public accessor builds its table once, on its first call, into a function-local static and
 * returns that same reference afterwards. PorTipo maps a two-character record type to one of these
 * tables. Records 40, 42 and 44 share the bond key written by ChaveVinculo, and record 42 takes
 * its twenty amount names from ColunasValores.
 */
#include "files/out/unTLayoutRescisorio.h"

namespace leiaute_rescisorio {

namespace {

using C = TLayout::Construtor;

// Positions 1-53 of records 40, 42, 44, 45 and 46: the bond's key.
C& ChaveVinculo(C& c) {
    // The caller must already have placed the two-column type, so the key starts at column 3. The
    // widths chain as 3+1=4, 4+14=18, 18+1=19, 19+14=33 and 33+11=44; the date then takes 44 to
    // 51, leaving the category in 52-53. The same builder is returned so the caller goes on from
    // Em(54).
    return c.Num("tipoInscricao", 1)
        .Em(4).Num("inscricao", 14)
        .Em(18).Num("tipoInscricaoTomador", 1)
        .Em(19).Num("inscricaoTomador", 14)
        .Em(33).Num("pis", 11)
        .Em(44).Dat("admissao")
        .Em(52).Num("categoria", 2);
}

QVector<TCampoLayout> Montar00() {
    C c;
    // Each Em restates the column where the next field starts, which lets the widths be checked by
    // hand: tipo (2) plus 51 blanks ends at column 53, and Em(54) agrees.
    c.Fix("tipo", 2, "00").Fix("brancos1", 51, " ").Em(54).Fix("tipoRemessa", 1, "1").Fix("servico", 2, "02")
        .Em(57).Fix("fundo", 4, "VADR")
        .Em(61).Num("tipoInscricao", 1).Num("inscricao", 14)
        .Em(76).Txt("nome", 30).Txt("contato", 20)
        .Em(126).Txt("logradouro", 50).Txt("bairro", 20)
        .Em(196).Num("cep", 8).Txt("localidade", 20)
        .Em(224).Txt("uf", 2).Num("ddd", 4).Num("telefone", 8)
        .Em(238).Txt("email", 60)
        .Em(298).Num("versao", 5)
        .Em(303).Fix("tipoArquivo", 2, "0T").Dat("pagamento")
        .Em(313).Fix("sistema", 6, "MIRZ01").Num("geracao", 14)
        .Em(333).Fix("zeros1", 8, "0").Num("identificador", 30)
        .Em(371).Fix("certificado", 3, "ICP").Fix("brancos2", 121, " ")
        .Em(495).Fix("brancos3", 33, " ").Em(528).Num("sequencia", 6);
    return c.Campos();
}

QVector<TCampoLayout> Montar10() {
    C c;
    c.Fix("tipo", 2, "10").Num("tipoInscricao", 1).Num("inscricao", 14)
        .Em(18).Fix("zeros1", 36, "0")
        .Em(54).Txt("razaoSocial", 40).Txt("logradouro", 50)
        .Em(144).Txt("bairro", 20).Num("cep", 8)
        .Em(172).Txt("localidade", 20).Txt("uf", 2)
        .Em(194).Num("ddd", 4).Num("telefone", 8)
        .Em(206).Num("simples", 1).Num("fpas", 3).Num("cnae", 7)
        .Em(217).Num("codigoBarras", 44)
        // Zeros in a generated file; the operator's guide data in a returned one.
        .Em(261).Num("banco", 3).Num("agencia", 5)
        .Em(269).Dat("quitacao").Dat("processamento")
        .Em(285).Num("digitosBloco", 4)
        .Em(289).Fix("brancos1", 206, " ")
        .Em(495).Fix("brancos2", 33, " ").Em(528).Num("sequencia", 6);
    return c.Campos();
}

QVector<TCampoLayout> Montar40() {
    C c;
    c.Fix("tipo", 2, "40");
    // After the shared key, record 40 carries the worker's personal and contract data;
    // emailRecrutador is the only Txt in this record given a third argument, false.
    ChaveVinculo(c)
        .Em(54).Txt("nome", 70)
        .Em(124).Txt("alteracaoNome", 1)
        .Em(125).Num("ctps", 7).Num("serieCtps", 5)
        .Em(137).Dat("opcao").Dat("nascimento").Dat("dataMovimentacao")
        .Em(161).Txt("movimentacao", 2).Dat("dissidio")
        .Em(171).Num("aviso", 1).Txt("cbo", 6)
        .Em(178).Num("sexo", 1).Num("grauInstrucao", 2).Num("horas", 2)
        .Em(183).Txt("saque", 3).Dat("inicioAviso")
        .Em(194).Txt("reposicao", 1).Val("valorDissidio", 15)
        .Em(210).Txt("tipoPensao", 1).Val("percentualPensao", 5).Val("valorPensao", 15)
        .Em(231).Num("cpf", 11).Num("banco", 3).Num("agencia", 4).Num("conta", 13)
        .Em(262).Dat("devidaAnterior").Val("remuneracaoAnterior", 15)
        .Em(285).Dat("devidaRescisao").Val("remuneracaoRescisao", 15)
        .Em(308).Dat("devidaAviso").Val("valorAviso", 15)
        .Em(331).Dat("devidaMulta").Val("baseMulta", 15)
        .Em(354).Txt("consignado", 1).Txt("reposicao2", 1)
        .Em(356).Txt("instituicao", 5).Txt("contrato", 40)
        .Em(401).Dat("dataContrato")
        .Em(409).Txt("vagaPne", 1).Num("dddRecrutador", 2).Num("telefoneRecrutador", 9)
        .Em(421).Txt("emailRecrutador", 60, false)
        .Em(481).Txt("cboReposicao", 6).Num("dddCelular", 2).Num("celular", 9)
        .Em(498).Fix("brancos1", 30, " ").Em(528).Num("sequencia", 6);
    return c.Campos();
}

QVector<TCampoLayout> Montar42() {
    C c;
    c.Fix("tipo", 2, "42");
    ChaveVinculo(c).Em(54);
    // Twenty amounts of 13 columns each fill columns 54 through 313 (54 + 20 × 13 = 314), which is
    // why the blanks start at Em(314). The names and their order come from ColunasValores, so
    // changing that list changes this layout.
    for (const QString& n : ColunasValores()) c.Val(n, 13);
    c.Em(314).Fix("brancos1", 181, " ").Em(495).Fix("brancos2", 33, " ").Em(528).Num("sequencia", 6);
    return c.Campos();
}

QVector<TCampoLayout> Montar44() {
    C c;
    // The type is not a Fix because one table serves records 44, 45 and 46; the type is a plain
    // two-column text the writer fills in, and PorTipo returns this table for all three codes.
    c.Txt("tipo", 2, false);
    ChaveVinculo(c).Em(54);
    // Each row takes 4 + 2 + 15 = 21 columns, so 22 rows cover 54 + 22 × 21 = 516, which is where
    // Em(516) places the trailing zeros. COMPLEMENTOS_POR_REGISTRO and that anchor must change
    // together.
    for (int i = 1; i <= COMPLEMENTOS_POR_REGISTRO; ++i)
        c.Num(QStringLiteral("ano%1").arg(i), 4).Num(QStringLiteral("mes%1").arg(i), 2).Val(QStringLiteral("deposito%1").arg(i), 15);
    c.Em(516).Fix("zeros1", 12, "0").Em(528).Num("sequencia", 6);
    return c.Campos();
}

QVector<TCampoLayout> Montar80() {
    C c;
    // Five 15-column amounts starting at 54 reach 129, two more reach 159, and seven six-digit
    // record counts end at column 200 before the blanks at 201.
    c.Fix("tipo", 2, "80").Num("tipoInscricao", 1).Num("inscricao", 14)
        .Em(18).Fix("noves1", 36, "9")
        .Em(54).Val("deposito", 15).Val("jam", 15).Val("multa", 15).Val("contribuicao", 15).Val("multaContribuicao", 15)
        .Em(129).Val("remuneracao", 15).Val("baseMulta", 15)
        .Em(159).Num("qt40", 6).Num("qt42", 6).Num("qt44", 6).Num("qt45", 6).Num("qt46", 6)
        .Em(189).Num("qt50", 6).Num("qt51", 6)
        .Em(201).Fix("brancos1", 294, " ").Em(495).Fix("brancos2", 33, " ").Em(528).Num("sequencia", 6);
    return c.Campos();
}

QVector<TCampoLayout> Montar90() {
    C c;
    // Unlike record 80, the first two amounts are wider: remuneracao (17) and deposito (16) take
    // columns 54 to 86, so the other amounts start at 87 and the counts at 147.
    c.Fix("tipo", 2, "90").Fix("noves1", 51, "9")
        .Em(54).Val("remuneracao", 17).Val("deposito", 16)
        .Em(87).Val("jam", 15).Val("multa", 15).Val("contribuicao", 15).Val("multaContribuicao", 15)
        .Em(147).Num("qt40", 6).Num("qt42", 6).Num("qt44", 6).Num("qt45", 6).Num("qt46", 6)
        .Em(177).Num("qt50", 6).Num("qt51", 6)
        .Em(189).Fix("brancos1", 306, " ").Em(495).Fix("brancos2", 33, " ").Em(528).Num("sequencia", 6);
    return c.Campos();
}

} // namespace

const QStringList& ColunasValores() {
    // An immediately invoked lambda builds the list once, on first call. Four suffixes times five
    // prefixes (VR_DEPOSITO_, VR_JAM_, VR_MULTA_, VR_CNTRO_, VR_MULTA_CNTRO_) give twenty names,
    // grouped by suffix. Only the ANTERIOR_RESCISAO group replaces its fifth name with a fixed
    // shortened form instead of appending the suffix.
    static const QStringList colunas = [] {
        QStringList r;
        const QStringList sufixos = {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"};
        for (const QString& s : sufixos) {
            r << "VR_DEPOSITO_" + s << "VR_JAM_" + s << "VR_MULTA_" + s << "VR_CNTRO_" + s
              << (s == QLatin1String("ANTERIOR_RESCISAO") ? QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO")
                                                          : "VR_MULTA_CNTRO_" + s);
        }
        return r;
    }();
    return colunas;
}

// Each accessor builds its TLayout on first call and returns the same object afterwards; the first
// argument is a label, here the record type, and every table gets COMPRIMENTO.
const TLayout& Cabecalho() { static const TLayout l("00", COMPRIMENTO, Montar00()); return l; }
const TLayout& Empresa() { static const TLayout l("10", COMPRIMENTO, Montar10()); return l; }
const TLayout& Trabalhador() { static const TLayout l("40", COMPRIMENTO, Montar40()); return l; }
const TLayout& Valores() { static const TLayout l("42", COMPRIMENTO, Montar42()); return l; }
const TLayout& Complemento() { static const TLayout l("44", COMPRIMENTO, Montar44()); return l; }
const TLayout& TotalEmpresa() { static const TLayout l("80", COMPRIMENTO, Montar80()); return l; }
const TLayout& TotalArquivo() { static const TLayout l("90", COMPRIMENTO, Montar90()); return l; }

// The whole string is compared exactly, so a type must be exactly two characters: "4" or "40 "
// gets nullptr, as do the types 50 and 51 counted in record 80.
const TLayout* PorTipo(const QString& tipo) {
    if (tipo == QLatin1String("00")) return &Cabecalho();
    if (tipo == QLatin1String("10")) return &Empresa();
    if (tipo == QLatin1String("40")) return &Trabalhador();
    if (tipo == QLatin1String("42")) return &Valores();
    if (tipo == QLatin1String("44") || tipo == QLatin1String("45") || tipo == QLatin1String("46")) return &Complemento();
    if (tipo == QLatin1String("80")) return &TotalEmpresa();
    if (tipo == QLatin1String("90")) return &TotalArquivo();
    return nullptr;
}

} // namespace leiaute_rescisorio
