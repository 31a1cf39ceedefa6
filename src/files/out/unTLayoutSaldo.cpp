/*
 * Describes three fixed-width formats of the balance exchange, each record a TLayout built once,
 * on first call, into a function-local static from a TLayout::Construtor chain, with Em fixing the
 * 1-based start column of the next field. The balance tables in leiaute_saldo are 160 columns wide
 * and are looked up by a one-character type through PorTipo. The request tables in
 * leiaute_solicitacao (67 columns) and the resend tables in leiaute_reenvio (90 columns) have no
 * lookup and are called by name. Every record has its type in column 1 and a six-digit sequence in
 * its last six columns.
 */
#include "files/out/unTLayoutSaldo.h"

namespace {
using C = TLayout::Construtor;
}

namespace leiaute_saldo {

// After the 30-digit identifier ends at 91, the fixed parts are 35 blanks and then 28 zeros: 92 +
// 35 = 127 and 127 + 28 = 155, where the sequence starts.
const TLayout& Cabecalho() {
    static const TLayout l("saldo 0", COMPRIMENTO,
                           C().Fix("tipo", 1, "0").Num("tipoRemessa", 1).Num("servico", 2)
                               .Em(5).Txt("fundo", 4, false)
                               .Em(9).Num("tipoInscricao", 1).Num("inscricao", 14)
                               .Em(24).Txt("nome", 30, false)
                               .Em(54).Dat("gravacao")
                               .Em(62).Num("identificador", 30)
                               .Em(92).Fix("brancos", 35, " ")
                               .Em(127).Fix("zeros", 28, "0")
                               .Em(155).Num("sequencia", 6)
                               .Campos());
    return l;
}

// empresaNovra takes columns 2-15. The two dates occupy 56-63 and 64-71, so the inscription type
// lands at 72 and the inscription at 73-86.
const TLayout& Empresa() {
    static const TLayout l("saldo 1", COMPRIMENTO,
                           C().Fix("tipo", 1, "1").Num("empresaNovra", 14)
                               .Em(16).Txt("razaoSocial", 40, false)
                               .Em(56).Dat("credito").Dat("contabil")
                               .Em(72).Num("tipoInscricao", 1).Num("inscricao", 14)
                               .Em(87).Num("ocorrencia", 2)
                               .Em(89).Fix("zeros", 66, "0")
                               .Em(155).Num("sequencia", 6)
                               .Campos());
    return l;
}

// The fields run without gaps up to column 125: the name at 27-66, admission 67-74, the 13-column
// balance 75-87, and year and month at 120-125. Then 29 zeros fill 126-154.
const TLayout& Conta() {
    static const TLayout l("saldo 2", COMPRIMENTO,
                           C().Fix("tipo", 1, "2").Num("empresaNovra", 14)
                               .Em(16).Num("empregadoNovra", 11)
                               .Em(27).Txt("nome", 40, false)
                               .Em(67).Dat("admissao")
                               .Em(75).Val("saldo", 13)
                               .Em(88).Num("categoria", 2)
                               .Em(90).Num("tipoInscricao", 1).Num("inscricao", 14)
                               .Em(105).Num("pis", 11)
                               .Em(116).Num("situacaoPis", 2).Num("situacaoConta", 2)
                               .Em(120).Num("ano", 4).Num("mes", 2)
                               .Em(126).Fix("zeros", 29, "0")
                               .Em(155).Num("sequencia", 6)
                               .Campos());
    return l;
}

// quantidade (7 columns) sits at 16-22 and soma (16 columns) at 23-38, then 116 zeros reach column
// 154.
const TLayout& TotalEmpresa() {
    static const TLayout l("saldo 8", COMPRIMENTO,
                           C().Fix("tipo", 1, "8").Num("empresaNovra", 14)
                               .Em(16).Num("quantidade", 7)
                               .Em(23).Val("soma", 16)
                               .Em(39).Fix("zeros", 116, "0")
                               .Em(155).Num("sequencia", 6)
                               .Campos());
    return l;
}

// Three seven-digit counts start at columns 2, 9 and 16, then the 16-column sum starts at 23, the
// same position as soma in record 8.
const TLayout& TotalArquivo() {
    static const TLayout l("saldo 9", COMPRIMENTO,
                           C().Fix("tipo", 1, "9").Num("empresas", 7)
                               .Em(9).Num("contas", 7)
                               .Em(16).Num("totalizadores", 7)
                               .Em(23).Val("soma", 16)
                               .Em(39).Fix("zeros", 116, "0")
                               .Em(155).Num("sequencia", 6)
                               .Campos());
    return l;
}

// Dispatches on the code unit of the type character; the digits 3 to 7 and any other character
// give nullptr, so the caller must check the result before use.
const TLayout* PorTipo(QChar tipo) {
    switch (tipo.unicode()) {
    case u'0': return &Cabecalho();
    case u'1': return &Empresa();
    case u'2': return &Conta();
    case u'8': return &TotalEmpresa();
    case u'9': return &TotalArquivo();
    default: return nullptr;
    }
}

} // namespace leiaute_saldo

namespace leiaute_solicitacao {

// The widths add up to the 67 columns: the inscription ends at 16, the date takes 17-24, ICP and
// three blanks 25-30, the version 31, the identifier 32-61 and the sequence 62-67.
const TLayout& Cabecalho() {
    static const TLayout l("solicitação 0", COMPRIMENTO,
                           C().Fix("tipo", 1, "0").Num("tipoInscricao", 1)
                               // Digits left-aligned and blank-filled (12 digits of a CEI and two blanks).
                               .Em(3).Txt("inscricao", 14, false)
                               .Em(17).Dat("geracao")
                               .Em(25).Fix("certificado", 3, "ICP").Fix("brancos", 3, " ")
                               .Em(31).Fix("versao", 1, "1")
                               .Em(32).Num("identificador", 30)
                               .Em(62).Num("sequencia", 6)
                               .Campos());
    return l;
}

// Only the type, the inscription and the fixed indicator 1 in column 27 carry data; the rest of
// the record is blanks.
const TLayout& Empresa() {
    static const TLayout l("solicitação 1", COMPRIMENTO,
                           C().Fix("tipo", 1, "1").Num("tipoInscricao", 1).Num("inscricao", 14)
                               .Em(17).Fix("brancos1", 10, " ")
                               .Em(27).Fix("indicador", 1, "1")
                               .Em(28).Fix("brancos2", 34, " ")
                               .Em(62).Num("sequencia", 6)
                               .Campos());
    return l;
}

// One row per worker. It holds the same items as the termination file's bond key (inscription,
// pis, category, admission), but with category before admission.
const TLayout& Trabalhador() {
    static const TLayout l("solicitação 2", COMPRIMENTO,
                           C().Fix("tipo", 1, "2").Num("tipoInscricao", 1).Num("inscricao", 14)
                               .Em(17).Num("pis", 11)
                               .Em(28).Num("categoria", 2)
                               .Em(30).Dat("admissao")
                               .Em(38).Fix("brancos", 24, " ")
                               .Em(62).Num("sequencia", 6)
                               .Campos());
    return l;
}

// The only data carried is a six-digit company count.
const TLayout& Trailer() {
    static const TLayout l("solicitação 9", COMPRIMENTO,
                           C().Fix("tipo", 1, "9").Num("empresas", 6)
                               .Em(8).Fix("brancos", 54, " ")
                               .Em(62).Num("sequencia", 6)
                               .Campos());
    return l;
}

} // namespace leiaute_solicitacao

namespace leiaute_reenvio {

// The generation date takes columns 2-9, so the fixed six-character service text starts at 10; the
// name takes 21 columns, 31-51.
const TLayout& Cabecalho() {
    static const TLayout l("reenvio 0", COMPRIMENTO,
                           C().Fix("tipo", 1, "0").Dat("geracao")
                               .Em(10).Fix("servico", 6, "02VADR")
                               .Em(16).Num("tipoInscricao", 1).Num("inscricao", 14)
                               .Em(31).Txt("nome", 21, false)
                               .Em(52).Fix("certificado", 3, "ICP")
                               .Em(55).Num("identificador", 30)
                               .Em(85).Num("sequencia", 6)
                               .Campos());
    return l;
}

// One row per guide: the inscription, the payment date at 17-24 and the 44-digit code at 25-68,
// then 16 blanks up to column 84.
const TLayout& Guia() {
    static const TLayout l("reenvio 1", COMPRIMENTO,
                           C().Fix("tipo", 1, "1").Num("tipoInscricao", 1).Num("inscricao", 14)
                               .Em(17).Dat("pagamento")
                               .Em(25).Num("codigoBarras", 44)
                               .Em(69).Fix("brancos", 16, " ")
                               .Em(85).Num("sequencia", 6)
                               .Campos());
    return l;
}

// An eight-digit guide count at columns 2-9 and 75 blanks come before the sequence at 85.
const TLayout& Trailer() {
    static const TLayout l("reenvio 9", COMPRIMENTO,
                           C().Fix("tipo", 1, "9").Num("guias", 8)
                               .Em(10).Fix("brancos", 75, " ")
                               .Em(85).Num("sequencia", 6)
                               .Campos());
    return l;
}

} // namespace leiaute_reenvio
