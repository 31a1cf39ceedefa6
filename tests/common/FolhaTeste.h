/*
 * Builds fixed-width payroll lines of 360 characters for the tests: header (00), company (10),
 * worker (40), complement (43 to 45) and totalizer (90). Each builder starts from a blank line,
 * writes its fields at 1-based columns with Por and ends the line with '*' at column 360. The
 * documents come from DocumentosTeste, so their check digits are valid. Arquivo puts the records
 * in file order: the header, then each company followed by its workers (each worker optionally
 * followed by a complement), then the totalizer.
 */
#pragma once
// Builds payroll-file lines for the tests, the benchmark and the examples:
// every record starts valid for the template database and a test changes the
// field it is about with Por(linha, posicao, texto).
#include "DocumentosTeste.h"
#include <QDate>
#include <QString>
#include <QStringList>

namespace FolhaTeste {

inline QString Branco() { return QString(360, u' '); }

// Writes the text at the 1-based position (the line keeps its length).
inline void Por(QString& linha, int posicao, const QString& texto) {
    // Writing stops at the end of the text or of the line, so Por(l, 359, "ABC") writes A and B
    // and drops C, and the line stays 360 characters long.
    for (int i = 0; i < texto.size() && posicao - 1 + i < linha.size(); ++i) linha[posicao - 1 + i] = texto.at(i);
}
// A number wider than largura is not cut, so it would run on into the next field.
inline QString Num(qint64 v, int largura) { return QString::number(v).rightJustified(largura, u'0'); }
// Text is cut to the width and padded with spaces on the right.
inline QString Txt(const QString& t, int largura) { return t.left(largura).leftJustified(largura, u' '); }
// A null date, such as the default dataAviso, is written as eight zeros.
inline QString Data(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"); }
// The amount is written in cents, rounded half up, over 15 digits: 3500.00 becomes 350000 and is
// written as 000000000350000.
inline QString Valor(double v) { return Num(static_cast<qint64>(v * 100 + 0.5), 15); }

using DocumentosTeste::Cnpj;
using DocumentosTeste::Cpf;
using DocumentosTeste::Pis;

// The CNPJ is expected with its 14 digits, so it fills columns 56 to 69 before the name at 70.
inline QString Cabecalho(const QString& cnpj, const QDate& pagamento, const QString& nome = QStringLiteral("ESCRITORIO CONTABIL MODELO")) {
    QString l = Branco();
    Por(l, 1, QStringLiteral("00"));
    Por(l, 54, QStringLiteral("2"));
    Por(l, 55, QStringLiteral("1"));
    Por(l, 56, cnpj);
    Por(l, 70, Txt(nome, 30));
    Por(l, 100, Txt(QStringLiteral("MARIA SOUZA"), 20));
    Por(l, 120, Txt(QStringLiteral("RUA DAS FLORES 100"), 50));
    Por(l, 170, Txt(QStringLiteral("CENTRO"), 20));
    Por(l, 190, QStringLiteral("01310100"));
    Por(l, 198, Txt(QStringLiteral("SAO PAULO"), 20));
    Por(l, 218, QStringLiteral("SP"));
    Por(l, 220, QStringLiteral("001132221234"));
    Por(l, 232, Txt(QStringLiteral("CONTATO@MODELO.COM.BR"), 60));
    Por(l, 292, Data(pagamento));
    Por(l, 360, QStringLiteral("*"));
    return l;
}

// The FPAS code goes at column 214 and defaults to 507.
inline QString Empresa(const QString& cnpj, const QString& nome, const QString& fpas = QStringLiteral("507")) {
    QString l = Branco();
    Por(l, 1, QStringLiteral("10"));
    Por(l, 3, QStringLiteral("1"));
    Por(l, 4, cnpj);
    Por(l, 18, QString(36, u'0'));
    Por(l, 54, Txt(nome, 40));
    Por(l, 94, Txt(QStringLiteral("AVENIDA BRASIL 2000"), 50));
    Por(l, 144, Txt(QStringLiteral("JARDIM AMERICA"), 20));
    Por(l, 164, QStringLiteral("01430000"));
    Por(l, 172, Txt(QStringLiteral("SAO PAULO"), 20));
    Por(l, 192, QStringLiteral("SP"));
    Por(l, 194, QStringLiteral("001130304040"));
    Por(l, 206, QStringLiteral("0111301"));
    Por(l, 213, QStringLiteral("1"));
    Por(l, 214, fpas);
    Por(l, 360, QStringLiteral("*"));
    return l;
}

// The defaults make a valid worker; pis is empty by default, and if it is left empty Por writes
// nothing, so columns 33 to 43 stay blank.
struct TTrabalhadorTeste {
    QString pis;
    QString nome = QStringLiteral("JOSE DA SILVA");
    int categoria = 1;
    QDate admissao{2015, 3, 2};
    QDate nascimento{1985, 6, 15};
    QString movimento = QStringLiteral("I1");
    QString saque = QStringLiteral("01");
    QDate dataMovimento{2026, 11, 30};
    int aviso = 2;          // indemnified
    QDate dataAviso;        // none
    double anterior = 3500.00;
    double doMes = 3500.00;
    double valorAviso = 3500.00;
    QString pensao = QStringLiteral("N");
    int percentual = 0;     // hundredths
    double valorPensao = 0;
    double saldo = 0;
    QString reposicao = QStringLiteral("N");
    QString cbo = QStringLiteral("010105");
    QString cpf;
};

// The CNPJ at column 4 must be the same one given to the company record, because that is what ties
// the worker to its company.
inline QString Trabalhador(const QString& cnpj, const TTrabalhadorTeste& t) {
    QString l = Branco();
    Por(l, 1, QStringLiteral("40"));
    Por(l, 3, QStringLiteral("1"));
    Por(l, 4, cnpj);
    Por(l, 18, QStringLiteral("0"));
    Por(l, 19, QString(14, u'0'));
    Por(l, 33, t.pis);
    Por(l, 44, Data(t.admissao));
    Por(l, 52, Num(t.categoria, 2));
    Por(l, 54, Txt(t.nome, 70));
    // Category 5 gets zeros in these two fields, and every other category gets fixed codes.
    Por(l, 124, t.categoria == 5 ? QStringLiteral("0000000") : QStringLiteral("0012345"));
    Por(l, 131, t.categoria == 5 ? QStringLiteral("00000") : QStringLiteral("00123"));
    Por(l, 136, QStringLiteral("1"));
    Por(l, 137, QStringLiteral("07"));
    Por(l, 139, Data(t.nascimento));
    Por(l, 147, QStringLiteral("44"));
    Por(l, 149, Txt(t.cbo, 6));
    Por(l, 155, Data(t.admissao)); // option on admission
    Por(l, 163, Txt(t.movimento, 2));
    Por(l, 165, Data(t.dataMovimento));
    Por(l, 173, Txt(t.saque, 3));
    Por(l, 176, QString::number(t.aviso));
    Por(l, 177, Data(t.dataAviso));
    Por(l, 185, t.reposicao);
    Por(l, 186, QStringLiteral("00000000"));
    Por(l, 194, Valor(0));
    Por(l, 209, Valor(t.anterior));
    Por(l, 224, Valor(t.doMes));
    Por(l, 239, Valor(t.valorAviso));
    Por(l, 254, t.pensao);
    Por(l, 255, Num(t.percentual, 5));
    Por(l, 260, Valor(t.valorPensao));
    // An empty CPF is written as eleven zeros.
    Por(l, 275, t.cpf.isEmpty() ? QString(11, u'0') : t.cpf);
    Por(l, 286, QStringLiteral("001"));
    Por(l, 289, QStringLiteral("1234"));
    Por(l, 293, QStringLiteral("0000000054321"));
    Por(l, 306, Valor(t.saldo));
    Por(l, 360, QStringLiteral("*"));
    return l;
}

// A complement record (43, 44 or 45) of the worker line with the pairs
// (competence yyyymm, amount).
inline QString Complemento(int tipo, const QString& linhaTrabalhador, const QList<QPair<int, double>>& pares) {
    QString l = Branco();
    Por(l, 1, QString::number(tipo));
    // This copies columns 3 to 17 of the worker line (the inscription type and the CNPJ), since
    // mid takes a 0-based index.
    Por(l, 3, linhaTrabalhador.mid(2, 15));
    Por(l, 18, QString(15, u'0'));
    // This copies columns 33 to 53, the PIS, the admission date and the category, which identify
    // the worker.
    Por(l, 33, linhaTrabalhador.mid(32, 21));
    // There are fourteen slots of 21 characters each (6 for the competence and 15 for the amount);
    // slot 2 starts at 75 and slot 14 at 327. Pairs beyond the fourteenth are ignored, and empty
    // slots are zero-filled.
    for (int k = 1; k <= 14; ++k) {
        const int p = 54 + 21 * (k - 1);
        if (k <= pares.size()) {
            Por(l, p, Num(pares.at(k - 1).first, 6));
            Por(l, p + 6, Valor(pares.at(k - 1).second));
        } else {
            Por(l, p, QString(21, u'0'));
        }
    }
    Por(l, 360, QStringLiteral("*"));
    return l;
}

inline QString Totalizador() {
    QString l = Branco();
    Por(l, 1, QStringLiteral("90"));
    // The totalizer fills columns 3 to 53 with nines.
    Por(l, 3, QString(51, u'9'));
    Por(l, 360, QStringLiteral("*"));
    return l;
}

// A whole valid file: one responsible party, nEmpresas companies with
// nTrabalhadores workers each (every third one with a complement record).
inline QStringList Arquivo(const QDate& pagamento, int nEmpresas, int nTrabalhadores, bool complementos = true) {
    QStringList linhas;
    linhas << Cabecalho(Cnpj(111222333), pagamento);
    for (int e = 0; e < nEmpresas; ++e) {
        // The step of 7 gives each company a different CNPJ base.
        const QString cnpj = Cnpj(200000000 + e * 7);
        linhas << Empresa(cnpj, QStringLiteral("EMPRESA MODELO %1 LTDA").arg(QChar(u'A' + e % 26)));
        for (int w = 0; w < nTrabalhadores; ++w) {
            TTrabalhadorTeste t;
            // The PIS bases stay distinct while w * 3 is below 100000, the gap between companies.
            t.pis = Pis(1200000000LL + static_cast<qint64>(e) * 100000 + w * 3);
            t.nome = QStringLiteral("TRABALHADOR MODELO %1").arg(QChar(u'A' + w % 26));
            const QString lt = Trabalhador(cnpj, t);
            linhas << lt;
            // Workers 0, 3, 6 and so on get a complement record 43 with two competences.
            if (complementos && w % 3 == 0) linhas << Complemento(43, lt, {{202601, 3000.0}, {202602, 3100.0}});
        }
    }
    linhas << Totalizador();
    return linhas;
}

} // namespace FolhaTeste
