/*
 * Base class for rows of SVADBG02_EMPRESA. It loads the shared columns, owns an address object
 * created on first use, formats and checks the inscription, name, DDD, phone and e-mail, and
 * builds the key condition used by queries and updates. Address checks run on the address object,
 * and its short code is copied back padded to four places, so callers read a single
 * FCodigoMensagem. Key lookups go through ConsultarSemFalha, which turns a database exception into
 * 0144 and false.
 */
#include "registry/unTEstabelecimento.h"

#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

TEstabelecimento::TEstabelecimento() { DefinirSQL(); }

TEstabelecimento::~TEstabelecimento() = default;

QString TEstabelecimento::SelectPadrao() {
    return QStringLiteral(
        "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NU_SIMPLES AS SIMPLES, EMP.SG_UF, "
        "EMP.NU_IBGE, EMP.NU_INSS AS FPAS, EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, "
        "EMP.NO_LOCALIDADE, EMP.NU_DDD, EMP.NU_TELEFONE, EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, "
        "EMP.CO_ENDERECO_VIRTUAL_CONTATO, TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL");
}

QString TEstabelecimento::FromPadrao() { return QStringLiteral("FROM SVADBG02_EMPRESA EMP"); }

void TEstabelecimento::DefinirSQL() {
    FSelect = SelectPadrao();
    FFrom = FromPadrao();
}

TEndereco* TEstabelecimento::Endereco() {
    // Created on first use and owned through the unique_ptr; the returned pointer stays valid as
    // long as this object lives.
    if (!FEndereco) FEndereco = std::make_unique<TEndereco>();
    return FEndereco.get();
}

void TEstabelecimento::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    const TDataSet& ds = DataSet();
    FTipoInscricao = ds.FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
    // The inscription is stored as 14 zero-padded digits whatever the type; InscricaoNumero reads
    // it back as a number.
    FInscricao = QStringLiteral("%1").arg(ds.FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64(), 14, 10,
                                          QLatin1Char('0'));
    FRazaoSocial = ds.FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed();
    Endereco()->CarregarDe(ds);
    FContato = ds.FieldByName(QStringLiteral("NO_CONTATO")).AsString().trimmed();
    const qint64 telefone = ds.FieldByName(QStringLiteral("NU_TELEFONE")).AsInt64();
    FTelefone = telefone > 0 ? QString::number(telefone) : QString();
    const int ddd = ds.FieldByName(QStringLiteral("NU_DDD")).AsInteger();
    // DDD is padded to 4 digits, e.g. 11 becomes "0011"; 0 gives an empty string.
    FDDD = ddd > 0 ? QStringLiteral("%1").arg(ddd, 4, 10, QLatin1Char('0')) : QString();
    FEmail = ds.FieldByName(QStringLiteral("CO_ENDERECO_VIRTUAL_CONTATO")).AsString().trimmed();
    FEstado = ds.FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
}

// Gives 0 for empty text, non-digit text or overflow. Every SQL key this object builds uses this
// number.
qint64 TEstabelecimento::InscricaoNumero() const {
    const QString digitos = TUtilitarios::SemPontos(FInscricao).trimmed();
    if (digitos.isEmpty() || !TUtilitarios::SoDigitos(digitos)) return 0;
    bool ok = false;
    const qint64 n = digitos.toLongLong(&ok);
    return ok ? n : 0;
}

QString TEstabelecimento::InscricaoFormatada() const {
    switch (FTipoInscricao) {
    case 1: return QStringLiteral("%1").arg(InscricaoNumero(), 14, 10, QLatin1Char('0'));
    // Type 2 is shown as 12 digits; any type other than 1 or 2 gives "0".
    case 2: return QStringLiteral("%1").arg(InscricaoNumero(), 12, 10, QLatin1Char('0'));
    default: return QStringLiteral("0");
    }
}

// ------------------------------------------------------------------- checks

bool TEstabelecimento::ValidarTipoInscricao() {
    FCodigoMensagem.clear();
    if (FTipoInscricao != 1 && FTipoInscricao != 2) {
        FCodigoMensagem = QStringLiteral("0129");
        return false;
    }
    return true;
}

bool TEstabelecimento::ValidarInscricao() {
    FCodigoMensagem.clear();
    const qint64 numero = InscricaoNumero();
    switch (FTipoInscricao) {
    case 1:
        // Type 1 must fit in 14 digits and pass the CNPJ check; type 2 must fit in 12 digits and
        // pass the CEI check.
        if (numero <= 0 || numero > 99999999999999LL || !TUtilitarios::ValidarCNPJ(numero))
            FCodigoMensagem = QStringLiteral("0021");
        break;
    case 2:
        if (numero <= 0 || numero > 999999999999LL || !TUtilitarios::ValidarCEI(numero))
            FCodigoMensagem = QStringLiteral("0018");
        break;
    default: FCodigoMensagem = QStringLiteral("0129"); break;
    }
    return FCodigoMensagem.isEmpty();
}

bool TEstabelecimento::ValidarRazaoSocial(bool brancosDuplos) {
    FCodigoMensagem.clear();
    const bool ok = TEndereco::RegraTexto(FRazaoSocial, brancosDuplos);
    FRazaoSocial = FRazaoSocial.trimmed();
    if (!ok) FCodigoMensagem = QStringLiteral("0177");
    return ok;
}

bool TEstabelecimento::RegraDDD(const QString& ddd, QString* formatado) {
    const QString t = ddd.trimmed();
    int valor = 0;
    if (!t.isEmpty() && TUtilitarios::SoDigitos(t)) {
        bool ok = false;
        valor = t.toInt(&ok);
        if (!ok) valor = 0;
    }
    // Example: "11" becomes "0011", which has two zeros and passes, while "1" becomes "0001",
    // which has three and fails. A value over 9999 keeps the trimmed text and fails the range
    // test.
    const QString texto = valor <= 9999 ? QStringLiteral("%1").arg(valor, 4, 10, QLatin1Char('0')) : t;
    if (formatado) *formatado = texto;
    if (valor <= 0 || valor > 9999) return false;
    return texto.count(QLatin1Char('0')) < 3;
}

bool TEstabelecimento::ValidarDDD() {
    FCodigoMensagem.clear();
    QString formatado;
    const bool ok = RegraDDD(FDDD, &formatado);
    // FDDD takes the formatted text even when the check fails.
    FDDD = formatado;
    if (!ok) FCodigoMensagem = QStringLiteral("0024");
    return ok;
}

bool TEstabelecimento::RegraTelefone(const QString& telefone) {
    const QString t = telefone.trimmed();
    if (t.isEmpty() || !TUtilitarios::SoDigitos(t)) return false;
    // Seven digits are accepted unless they start with 0. Eight or more need a non-zero value
    // after the first two digits, so "11000000" fails.
    if (t.size() < 8) {
        if (t.size() < 7 || t.at(0) == QLatin1Char('0')) return false;
    } else {
        bool ok = false;
        const qint64 resto = t.mid(2).toLongLong(&ok);
        if (!ok || resto == 0) return false;
    }
    bool ok = false;
    const qint64 valor = t.toLongLong(&ok);
    // The value without leading zeros needs at least 7 digits: "00123456" gives 123456 and fails.
    return ok && QString::number(valor).size() > 6;
}

bool TEstabelecimento::ValidarTelefone() {
    FCodigoMensagem.clear();
    FTelefone = FTelefone.trimmed();
    if (!RegraTelefone(FTelefone)) {
        FCodigoMensagem = QStringLiteral("0128");
        return false;
    }
    return true;
}

bool TEstabelecimento::RegraEmail(const QString& email) {
    const QString t = email.trimmed();
    // An empty e-mail is accepted. Otherwise it needs exactly one @, at least one dot, and only
    // letters, digits and the characters @ . - and _.
    if (t.isEmpty()) return true;
    if (t.count(QLatin1Char('@')) != 1 || !t.contains(QLatin1Char('.'))) return false;
    for (QChar c : t.toUpper()) {
        if (c == QLatin1Char('@') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_'))
            continue;
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
            continue;
        return false;
    }
    return true;
}

bool TEstabelecimento::ValidarEmail() {
    FCodigoMensagem.clear();
    if (!RegraEmail(FEmail)) {
        FCodigoMensagem = QStringLiteral("0065");
        return false;
    }
    // Trimmed only on success; a rejected value is left as typed.
    FEmail = FEmail.trimmed();
    return true;
}

bool TEstabelecimento::CopiarCodigoEndereco(bool ok) {
    const QString codigo = Endereco()->CodigoMensagem();
    // Address codes are short (e.g. "96"); ZerosEsquerda pads them to four places, and success
    // clears the code.
    FCodigoMensagem = ok ? QString() : TUtilitarios::ZerosEsquerda(codigo, 4);
    return ok;
}

bool TEstabelecimento::ValidarLogradouro() { return CopiarCodigoEndereco(Endereco()->ValidarLogradouro()); }
bool TEstabelecimento::ValidarBairro() { return CopiarCodigoEndereco(Endereco()->ValidarBairro()); }
bool TEstabelecimento::ValidarCidade() { return CopiarCodigoEndereco(Endereco()->ValidarCidade()); }
bool TEstabelecimento::ValidarCEP() { return CopiarCodigoEndereco(Endereco()->ValidarCEP()); }
bool TEstabelecimento::ValidarUF() { return CopiarCodigoEndereco(Endereco()->ValidarUF()); }

// ------------------------------------------------------------------ loading

QString TEstabelecimento::CondicaoChave(int tipo, qint64 numero, const QString& alias) {
    // Example: (1, 123, "EMP.") gives "EMP.NU_TIPO_INSO_EMPRA = 1 AND EMP.NU_INSCRICAO = 123".
    return alias + QStringLiteral("NU_TIPO_INSO_EMPRA = ") + QString::number(tipo) + QStringLiteral(" AND ") +
           alias + QStringLiteral("NU_INSCRICAO = ") + QString::number(numero);
}

QString TEstabelecimento::CondicaoChave(const QString& alias) const {
    // Uses this object's type and the number from InscricaoNumero.
    return CondicaoChave(FTipoInscricao, InscricaoNumero(), alias);
}

bool TEstabelecimento::ConsultarSemFalha(const QString& condicao) {
    try {
        Consultar(condicao);
        return true;
    } catch (const std::exception&) {
        FCodigoMensagem = QStringLiteral("0144");
        return false;
    }
}

bool TEstabelecimento::CarregarPorChave(int tipo, qint64 numero) {
    FCodigoMensagem.clear();
    if (!ConsultarSemFalha(QStringLiteral("WHERE ") + CondicaoChave(tipo, numero, QStringLiteral("EMP."))))
        return false;
    // An empty result answers false with FCodigoMensagem left empty, which tells "not found" apart
    // from 0144.
    return !DataSet().IsEmpty();
}

bool TEstabelecimento::CarregarPorChave(int tipo, const QString& numero) {
    const QString digitos = TUtilitarios::SemPontos(numero).trimmed();
    // Text that still has non-digits after SemPontos becomes 0.
    return CarregarPorChave(tipo, TUtilitarios::SoDigitos(digitos) ? digitos.toLongLong() : 0);
}
