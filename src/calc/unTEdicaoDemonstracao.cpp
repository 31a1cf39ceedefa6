#include "calc/unTEdicaoDemonstracao.h"

#include "store/unTDBUtils.h"

#include <QString>
#include <QVector>
#include <array>
#include <cmath>
#include <stdexcept>

namespace {

// Monthly restatement (a TR-like 0.1 %) and the yearly interest of each option
// band: 67, 68, 69, 70, up to 22/09/1971, from 23/09/1971. The first band has the
// largest growth; the guide coefficients are built on it so that they cover the
// JAM of any band.
constexpr double CORRECAO_MENSAL = 0.001;
constexpr std::array<double, 6> JUROS_ANUAIS = {0.06, 0.055, 0.05, 0.045, 0.04, 0.03};
constexpr int FAIXA_MAIOR_CRESCIMENTO = 0;

// Late fine on the deposit: in the month of the due date, and after it.
constexpr double MULTA_NO_MES = 0.05;
constexpr double MULTA_APOS_MES = 0.10;
// Pro-rata interest per day of delay.
constexpr double JUROS_DIARIOS = 0.00002;
// Payments in days 8 and 9 (interest class 2) cost a little more.
constexpr double ACRESCIMO_CLASSE_2 = 1.002;

// Rates of the coefficients: the monthly deposit; the termination fine with its
// 10 % contribution (due dates up to 10/01/2020) and without it (later).
constexpr double TAXA_DEPOSITO = 0.08;
constexpr double TAXA_MULTA_COM_CONTRIBUICAO = 0.5;
constexpr double TAXA_MULTA_SEM_CONTRIBUICAO = 0.4;
const QDate ULTIMO_VENCIMENTO_MULTA_COM_CONTRIBUICAO(2020, 1, 10);

const QDate INICIO_CALENDARIO(1967, 1, 1);

int MesesEntre(const QDate& de, const QDate& ate) {
    return (ate.year() - de.year()) * 12 + ate.month() - de.month();
}

// Growth factor of a band over a number of months (1 for none).
double Crescimento(int faixa, int meses) {
    if (meses <= 0)
        return 1.0;
    const double mensal = (1.0 + CORRECAO_MENSAL) * (1.0 + JUROS_ANUAIS[faixa] / 12.0);
    return std::pow(mensal, meses);
}

// The deposits of the old currencies reach reais through these divisions (the
// balance complements convert the deposit and add the JAM on the unconverted
// amount), so the JAM coefficient of such a competence carries them.
double DivisorMoeda(const QDate& competencia) {
    const int am = competencia.year() * 100 + competencia.month();
    if (am <= 198602)
        return 1000.0 * 1000.0 * 1000.0 * 2750.0;
    if (am <= 198812)
        return 1000.0 * 1000.0 * 2750.0;
    if (am <= 199307)
        return 1000.0 * 2750.0;
    if (am <= 199406)
        return 2750.0;
    return 1.0;
}

QString Data(const QDate& d) {
    return "DATE '" + d.toString("yyyy-MM-dd") + "'";
}

QString Numero(double v) {
    return QString::number(v, 'g', 15);
}

QVector<QDate> DiasUteis(const QDate& de, const QDate& ate) {
    QVector<QDate> r;
    for (QDate d = de; d <= ate; d = d.addDays(1))
        if (EhDiaUtilDemonstracao(d))
            r.append(d);
    return r;
}

} // namespace

QDate DomingoDePascoa(int ano) {
    // Anonymous Gregorian algorithm (Meeus/Jones/Butcher).
    const int a = ano % 19;
    const int b = ano / 100;
    const int c = ano % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mes = (h + l - 7 * m + 114) / 31;
    const int dia = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(ano, mes, dia);
}

bool EhFeriadoBancario(const QDate& data) {
    if (!data.isValid())
        return false;
    const int dia = data.day();
    const int mes = data.month();
    const int ano = data.year();
    if ((mes == 1 && dia == 1) || (mes == 4 && dia == 21) || (mes == 5 && dia == 1) ||
        (mes == 9 && dia == 7) || (mes == 11 && dia == 2) || (mes == 11 && dia == 15) ||
        (mes == 12 && dia == 25))
        return true;
    if (mes == 10 && dia == 12 && ano >= 1980)
        return true;
    if (mes == 11 && dia == 20 && ano >= 2024)
        return true;
    const QDate pascoa = DomingoDePascoa(ano);
    const qint64 distancia = pascoa.daysTo(data);
    // Carnival Monday and Tuesday, Good Friday, Corpus Christi.
    return distancia == -48 || distancia == -47 || distancia == -2 || distancia == 60;
}

bool EhDiaUtilDemonstracao(const QDate& data) {
    return data.isValid() && data.dayOfWeek() <= 5 && !EhFeriadoBancario(data);
}

TJanelaEdicao JanelaEdicaoDemonstracao(const QDate& mesEdicao) {
    TJanelaEdicao j;
    j.Edital = QDate(mesEdicao.year(), mesEdicao.month(), 1);
    j.Inicio = j.Edital.addDays(9);
    j.Fim = j.Edital.addMonths(1).addDays(8);
    j.PrimeiroVencimento = j.Edital.addYears(-10);
    j.FimDiasUteis = QDate(j.Edital.year() + 6, 12, 31);
    return j;
}

void GerarEdicaoDemonstracao(TDBUtils& bd, const QDate& mesEdicao) {
    if (!mesEdicao.isValid())
        throw std::invalid_argument("Mês da edição de demonstração inválido.");
    const TJanelaEdicao j = JanelaEdicaoDemonstracao(mesEdicao);
    const QDate E = j.Edital;
    const QString edital = Data(E);

    const QVector<QDate> diasUteis = DiasUteis(INICIO_CALENDARIO, j.FimDiasUteis);
    const QVector<QDate> pagamentos = DiasUteis(j.Inicio, j.Fim);

    const bool propria = !bd.EmTransacao();
    if (propria)
        bd.IniciarTransacao();
    try {
        bd.ExecutarSQL("DELETE FROM SVADBT15_DIA_UTIL");
        bd.ExecutarSQL("DELETE FROM SVADBT16_INDICE_GUIA_RESCISORIA");
        bd.ExecutarSQL("DELETE FROM SVADBT17_INDICE_SIMPLIFICADO");
        bd.ExecutarSQL("DELETE FROM SVADBT18_INDICE_PRORATA");

        for (const QDate& d : diasUteis)
            bd.ExecutarSQL("INSERT INTO SVADBT15_DIA_UTIL (DT_UTIL) VALUES (" + Data(d) + ")");

        // Pro-rata: a delay within the month (5 % fine), of one month (10 % fine
        // and up to two months of JAM for the lines whose index competence is the
        // month before) and of two or more months (multiplied by the simplified
        // factor, which carries JAM and fine). Inserted in date order: the first
        // row gives the payment window.
        const double jamDoisMeses = Crescimento(FAIXA_MAIOR_CRESCIMENTO, 2) - 1.0;
        for (const QDate& p : pagamentos) {
            const double juros = JUROS_DIARIOS * static_cast<double>(E.daysTo(p));
            const double doisMeses = TAXA_DEPOSITO * (1.0 + juros);
            const double umMes = TAXA_DEPOSITO * (1.0 + jamDoisMeses + MULTA_APOS_MES + juros);
            const double noMes = TAXA_DEPOSITO * (1.0 + MULTA_NO_MES + juros);
            bd.ExecutarSQL("INSERT INTO SVADBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                           "IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES) VALUES (" +
                           edital + ", " + Data(p) + ", " + Numero(doisMeses) + ", " + Numero(umMes) + ", " +
                           Numero(noMes) + ")");
        }

        // Simplified: JAM per band and the restatement factors of interest class
        // 1 and 2 per band, for every competence from 01/1967 to the edition.
        for (QDate k = INICIO_CALENDARIO; k <= E; k = k.addMonths(1)) {
            const int meses = MesesEntre(k, E);
            std::array<double, 6> jam{}, fator1{}, fator2{};
            for (int f = 0; f < 6; ++f) {
                const double crescimento = Crescimento(f, meses);
                jam[f] = (crescimento - 1.0) / DivisorMoeda(k);
                fator1[f] = crescimento + MULTA_APOS_MES;
                fator2[f] = fator1[f] * ACRESCIMO_CLASSE_2;
            }
            QString sql =
                "INSERT INTO SVADBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, "
                "DT_COMPETENCIA_SIMPLIFICADO, IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, "
                "IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971, "
                "IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, IN_SIMPLIFICADO_1_OPCAO_69, "
                "IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_68, "
                "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
                "IN_SMPLO_2_OPCAO_ATE_0971, IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SMPLO_2_OPCAO_MAIOR_0971) "
                "VALUES (" +
                edital + ", " + Data(k);
            for (int f = 0; f < 6; ++f)
                sql += ", " + Numero(jam[f]);
            for (int f = 0; f < 4; ++f)
                sql += ", " + Numero(fator1[f]);
            for (int f = 0; f < 4; ++f)
                sql += ", " + Numero(fator2[f]);
            sql += ", " + Numero(fator1[4]) + ", " + Numero(fator2[4]) + ", " + Numero(fator1[5]) + ", " +
                   Numero(fator2[5]) + ")";
            bd.ExecutarSQL(sql);
        }

        // Termination guide: for a due date V and a collection date P, the
        // coefficient covers the JAM of an index competence up to two months
        // before V (in the band of largest growth), the late fine and daily
        // interest. The fine's coefficient includes the 10 % contribution for due
        // dates of terminations before 2020.
        int primeiro = 0;
        while (primeiro < diasUteis.size() && diasUteis[primeiro] < j.PrimeiroVencimento)
            ++primeiro;
        for (const QDate& p : pagamentos) {
            for (int i = primeiro; i < diasUteis.size() && diasUteis[i] <= p; ++i) {
                const QDate& v = diasUteis[i];
                const double jam = Crescimento(FAIXA_MAIOR_CRESCIMENTO, MesesEntre(v, E) + 2) - 1.0;
                const double multa = MesesEntre(v, p) == 0 ? MULTA_NO_MES : MULTA_APOS_MES;
                const double acrescimo = 1.0 + jam + multa + JUROS_DIARIOS * static_cast<double>(v.daysTo(p));
                const double taxaMulta = v <= ULTIMO_VENCIMENTO_MULTA_COM_CONTRIBUICAO
                                             ? TAXA_MULTA_COM_CONTRIBUICAO
                                             : TAXA_MULTA_SEM_CONTRIBUICAO;
                bd.ExecutarSQL("INSERT INTO SVADBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                               "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES (" +
                               edital + ", " + Data(v) + ", " + Data(p) + ", " +
                               Numero(TAXA_DEPOSITO * acrescimo) + ", " + Numero(taxaMulta * acrescimo) +
                               ")");
            }
        }
        if (propria)
            bd.Commit();
    } catch (...) {
        if (propria && bd.EmTransacao()) {
            try {
                bd.Rollback();
            } catch (...) {
            }
        }
        throw;
    }
}
