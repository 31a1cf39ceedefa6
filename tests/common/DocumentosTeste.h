#pragma once
// Valid identifiers for the tests, the benchmark and the examples: the PIS,
// CNPJ and CPF with their check digits computed here, independently of the
// validators under test. The digits come as text or as a number (left-padded
// with zeros).
#include <QString>

#include <initializer_list>

namespace DocumentosTeste {

// The mod-11 check digit over the first digits of the text with these weights.
inline int DigitoVerificador(const QString& digitos, std::initializer_list<int> pesos) {
    int soma = 0, i = 0;
    for (int p : pesos) soma += digitos.at(i++).digitValue() * p;
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

// The 11-digit PIS with its check digit for ten leading digits.
inline QString Pis(const QString& base10) {
    return base10 + QString::number(DigitoVerificador(base10, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
}
inline QString Pis(qint64 base10) { return Pis(QString::number(base10).rightJustified(10, u'0')); }

// The 14-digit CNPJ with its two check digits for twelve leading digits.
inline QString Cnpj(const QString& base12) {
    QString d = base12;
    d += QString::number(DigitoVerificador(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(DigitoVerificador(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d;
}
inline QString Cnpj(qint64 base12) { return Cnpj(QString::number(base12).rightJustified(12, u'0')); }

// The 11-digit CPF with its two check digits for nine leading digits.
inline QString Cpf(const QString& base9) {
    QString d = base9;
    d += QString::number(DigitoVerificador(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    d += QString::number(DigitoVerificador(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d;
}
inline QString Cpf(qint64 base9) { return Cpf(QString::number(base9).rightJustified(9, u'0')); }

}  // namespace DocumentosTeste
