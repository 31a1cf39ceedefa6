#pragma once
// The record tables of the termination file (533 characters, records 00, 10,
// 40, 42, 44, 45, 46, 80, 90), shared by the writer and by the reader of the
// processed-guides file that the operator returns in the same layout.
#include "files/out/unTLayout.h"

namespace leiaute_rescisorio {

inline constexpr int COMPRIMENTO = 533;
// Rows of balance complements per record 44, 45 or 46.
inline constexpr int COMPLEMENTOS_POR_REGISTRO = 22;

const TLayout& Cabecalho();     // 00
const TLayout& Empresa();       // 10
const TLayout& Trabalhador();   // 40
const TLayout& Valores();       // 42
const TLayout& Complemento();   // 44, 45, 46 (the type is set by the writer)
const TLayout& TotalEmpresa();  // 80
const TLayout& TotalArquivo();  // 90
// The table of a record type ("00", "10" ...); nullptr for another type.
const TLayout* PorTipo(const QString& tipo);

// Names of the twenty amounts of record 42, in file order (columns of the
// termination record and of the individual guide).
const QStringList& ColunasValores();

} // namespace leiaute_rescisorio
