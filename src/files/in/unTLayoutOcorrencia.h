#pragma once
// The record tables of the files the operator returns in 500-character lines:
// the identification-key occurrence file (records 00, 10, 40; dates written
// year, month, day) and the rejected-resend file (records 0, 1, 9; dates
// written day, month, year). Read by their readers, written by the tests.
#include "files/out/unTLayout.h"

namespace leiaute_ocorrencia {

inline constexpr int COMPRIMENTO = 500;

const TLayout& Responsavel(); // 00
const TLayout& Empresa();     // 10
const TLayout& Trabalhador(); // 40
// The table of a record type ("00", "10", "40"); nullptr for another type.
const TLayout* PorTipo(const QString& tipo);

} // namespace leiaute_ocorrencia

namespace leiaute_reenvio_rejeitado {

inline constexpr int COMPRIMENTO = 500;

const TLayout& Cabecalho(); // 0
const TLayout& Guia();      // 1
const TLayout& Trailer();   // 9

} // namespace leiaute_reenvio_rejeitado
