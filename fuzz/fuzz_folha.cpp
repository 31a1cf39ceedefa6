// libFuzzer target: any bytes as a payroll file through the line rules that
// need no database: decoding, line split, the drop of trailing lines, record
// types, fields at every position of the layout, numbers, amounts and dates.
#include "files/in/unTArqFolha.h"

#include <cstddef>
#include <cstdint>

namespace {
// Positions and widths of the fields of every record.
constexpr int CAMPOS[][2] = {{1, 2},   {3, 51},  {54, 1},   {55, 1},  {56, 14},  {70, 30},  {100, 20}, {190, 8},
                             {220, 12}, {292, 8}, {300, 60}, {3, 1},   {4, 14},   {18, 36},  {206, 7},  {213, 1},
                             {214, 3},  {18, 1},  {19, 14},  {33, 11}, {44, 8},   {52, 2},   {124, 7},  {131, 5},
                             {139, 8},  {155, 8}, {165, 8},  {177, 8}, {186, 8},  {194, 15}, {209, 15}, {224, 15},
                             {239, 15}, {255, 5}, {260, 15}, {275, 11}, {306, 15}, {348, 12}, {360, 1}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QByteArray bytes(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    QStringList linhas = TArquivo::DividirLinhas(TArquivo::DecodificarBytes(bytes));
    const qsizetype antes = linhas.size();
    TArqFolha::DescartarFinais(linhas);
    if (linhas.size() > antes) __builtin_trap();
    if (!linhas.isEmpty()) {
        const QString& ultima = linhas.constLast();
        if (ultima.size() < TAMANHO_REGISTRO_FOLHA || ultima.at(TAMANHO_REGISTRO_FOLHA - 1) != u'*') __builtin_trap();
    }
    for (const QString& l : linhas) {
        const int tipo = TArqFolha::TipoRegistro(l);
        if (tipo < -1 || tipo > 99) __builtin_trap();
        (void)TArqFolha::TipoConhecido(tipo);
        for (const auto& c : CAMPOS) {
            const QString campo = TArquivo::Extrair(l, c[0], c[1]);
            if (campo.size() > c[1]) __builtin_trap();
            const bool numerico = TArqFolha::Numerico(campo);
            const double v = TArqFolha::Valor15(campo);
            if (v < 0 || (!numerico && v != 0)) __builtin_trap();
            bool formato = true;
            const TDateTime d = TArqFolha::DataDoCampo(campo, &formato);
            if (!formato && d != DataInvalida) __builtin_trap();
            if (d != DataVazia && d != DataInvalida && !DataParaQDate(d).isValid()) __builtin_trap();
        }
        // The 14 pairs of a complement record.
        for (int k = 1; k <= 14; ++k) {
            const int p = 54 + 21 * (k - 1);
            (void)TArqFolha::Valor15(TArquivo::Extrair(l, p + 6, 15));
            (void)TArquivo::Extrair(l, p, 6).toLongLong();
        }
    }
    return 0;
}
