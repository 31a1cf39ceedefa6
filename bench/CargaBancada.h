#pragma once
// The marked bonds the calculation and closing benches work on: N bonds of
// the given number of companies (inscriptions 11222333000100 onwards), with
// categories 1, 4 and 7, movements I1, I2, I5 and L, notices 1 to 3,
// terminations spread over 2023 and early 2024, a few with a collective
// agreement, balances informed or loaded. Written in the caller's transaction;
// the companies themselves are the caller's.
#include "store/unTDBUtils.h"

#include <QDate>
#include <QString>

// comTrabalhadores: also each worker's registry row (name, CTPS, sex, birth,
// schooling), which the closing's records need.
inline void GravarVinculosBancada(TIbxUtils& bd, int n, int empresas, bool comTrabalhadores) {
    const char* movs[] = {"I1", "I2", "I5", "L"};
    const int cats[] = {1, 1, 1, 4, 7};
    for (int i = 0; i < n; ++i) {
        const qint64 insc = 11222333000100LL + i % empresas;
        const qint64 pis = 10000000000LL + i;
        const int cat = cats[i % 5];
        const QDate rescisao = QDate(2023, 1, 1).addDays((i * 7) % 470);
        const QDate admissao(2015, 1 + i % 12, 1);
        const QString chave = QString("1, %1, %2, %3, '%4'").arg(insc).arg(pis).arg(cat).arg(admissao.toString("yyyy-MM-dd"));
        bd.ExecutarSQL("INSERT INTO SVADBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, DT_MOVIMENTACAO_VINCULO, DT_OPCAO, "
                       "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO) VALUES (" + chave + ", '" + movs[i % 4] + "', '" +
                       rescisao.toString("yyyy-MM-dd") + "', '" + admissao.toString("yyyy-MM-dd") + "', " +
                       QString::number(1 + i % 3) + ", 1)");
        if (comTrabalhadores)
            bd.ExecutarSQL(QString("INSERT INTO SVADBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, "
                                   "IC_SEXO, DT_NASCIMENTO, NU_GRAU_INSTRUCAO) VALUES (%1, 'Trabalhador %2', %3, 123, "
                                   "%4, '1980-01-15', 7)")
                               .arg(pis)
                               .arg(i)
                               .arg(1000000 + i)
                               .arg(1 + i % 2));
        const bool dissidio = i % 50 == 0;
        const bool carregado = i % 7 == 0;
        bd.ExecutarSQL("INSERT INTO SVADBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                       "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO) "
                       "VALUES (" + chave + ", " +
                       (dissidio ? "'" + rescisao.addDays(20).toString("yyyy-MM-dd") + "', 350.25" : QString("NULL, NULL")) +
                       ", " + QString::number(1500 + i % 997, 'f', 2) + ", " + QString::number(1800 + i % 613, 'f', 2) +
                       ", " + QString::number(i % 3 == 1 ? 1700.0 : 0.0, 'f', 2) + ", " +
                       QString::number(4000 + (i * 37) % 9000, 'f', 2) + ", '" + (carregado ? "C" : "E") + "')");
        if (carregado)
            bd.ExecutarSQL("INSERT INTO SVADBG10_CONTA_EMPREGADO_VADR (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                           "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_NOVRA, NU_SITUACAO_CONTA_EMPREGADO, "
                           "DT_CREDITO_JUROS) VALUES (" + chave + ", '" + QString::number(i) + "', 1, '2024-02-10')");
    }
}
