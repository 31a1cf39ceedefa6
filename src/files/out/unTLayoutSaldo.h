#pragma once
// The record tables of the balance exchange with the operator:
//  - the balance file the operator returns (160 characters, records 0, 1, 2,
//    8, 9; column 1 the type, 155-160 the sequence);
//  - the balance request file (67 characters, records 0, 1, 2, 9);
//  - the resend request file (90 characters, records 0, 1, 9).
#include "files/out/unTLayout.h"

namespace leiaute_saldo {
inline constexpr int COMPRIMENTO = 160;
const TLayout& Cabecalho();      // 0
const TLayout& Empresa();        // 1
const TLayout& Conta();          // 2
const TLayout& TotalEmpresa();   // 8
const TLayout& TotalArquivo();   // 9
const TLayout* PorTipo(QChar tipo);
} // namespace leiaute_saldo

namespace leiaute_solicitacao {
inline constexpr int COMPRIMENTO = 67;
const TLayout& Cabecalho();      // 0
const TLayout& Empresa();        // 1
const TLayout& Trabalhador();    // 2
const TLayout& Trailer();        // 9
} // namespace leiaute_solicitacao

namespace leiaute_reenvio {
inline constexpr int COMPRIMENTO = 90;
const TLayout& Cabecalho();      // 0
const TLayout& Guia();           // 1
const TLayout& Trailer();        // 9
} // namespace leiaute_reenvio
