/*
 * Holds and checks the address fields of an establishment, read from the address columns of
 * SVADBG02_EMPRESA. CarregarDe maps columns to fields and is also called by TEstabelecimento with
 * its own dataset, so both classes use one mapping. Each Validar method clears FCodigoMensagem,
 * applies a static rule and sets a short code on failure; the rules are public static, so the
 * corporate name check reuses RegraTexto.
 */
#include "registry/unTEndereco.h"

#include "store/unTUtilitarios.h"

namespace {

// Called after upper-casing, so lower-case letters pass as their capitals; accented letters and
// punctuation fail.
bool CaractereAceito(QChar c) {
    return c == QLatin1Char(' ') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Drops only trailing whitespace; leading blanks stay so that RegraTexto can reject them.
QString SemBrancosAoFim(const QString& texto) {
    int n = texto.size();
    while (n > 0 && texto.at(n - 1).isSpace()) --n;
    return texto.left(n);
}

} // namespace

TEndereco::TEndereco() { DefinirSQL(); }

void TEndereco::DefinirSQL() {
    FSelect = QStringLiteral("SELECT EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE, EMP.SG_UF");
    FFrom = QStringLiteral("FROM SVADBG02_EMPRESA EMP");
}

void TEndereco::CarregarAtributos() {
    TNegocio::CarregarAtributos();
    CarregarDe(DataSet());
}

void TEndereco::CarregarDe(const TDataSet& ds) {
    FLogradouro = ds.FieldByName(QStringLiteral("DE_LOGRADOURO")).AsString().trimmed();
    FBairro = ds.FieldByName(QStringLiteral("NO_BAIRRO")).AsString().trimmed();
    FCidade = ds.FieldByName(QStringLiteral("NO_LOCALIDADE")).AsString().trimmed();
    const qint64 cep = ds.FieldByName(QStringLiteral("NU_CEP")).AsInt64();
    // CEP is padded to 8 digits, e.g. 1310100 becomes "01310100"; 0 gives an empty string.
    FCEP = cep > 0 ? QStringLiteral("%1").arg(cep, 8, 10, QLatin1Char('0')) : QString();
    FUF = ds.FieldByName(QStringLiteral("SG_UF")).AsString().trimmed();
}

bool TEndereco::RegraTexto(const QString& texto, bool verificarBrancosDuplos) {
    const QString valor = SemBrancosAoFim(texto.toUpper());
    // Not empty and not beginning with a blank.
    if (valor.isEmpty() || valor.at(0).isSpace()) return false;
    // No two blanks side by side.
    if (verificarBrancosDuplos && valor.contains(QStringLiteral("  "))) return false;
    // Only blanks, digits and unaccented letters.
    for (QChar c : valor)
        if (!CaractereAceito(c)) return false;
    // No letter or blank three times in a row; digits may repeat.
    for (int i = 2; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if (c.isDigit()) continue;
        // Example: "RUAA" passes, "RUAAA" fails at the third A, and "111" passes because digits
        // are skipped.
        if (valor.at(i - 1) == c && valor.at(i - 2) == c) return false;
    }
    return true;
}

bool TEndereco::ValidarLogradouro() {
    FCodigoMensagem.clear();
    // The rule runs on the untrimmed value, so a leading blank fails; the stored value is trimmed
    // whatever the result.
    const bool ok = TextoEnderecoValido(FLogradouro);
    FLogradouro = FLogradouro.trimmed();
    if (!ok) FCodigoMensagem = QStringLiteral("96");
    return ok;
}

bool TEndereco::ValidarBairro() {
    FCodigoMensagem.clear();
    const bool ok = TextoEnderecoValido(FBairro);
    FBairro = FBairro.trimmed();
    if (!ok) FCodigoMensagem = QStringLiteral("95");
    return ok;
}

bool TEndereco::ValidarCidade() {
    FCodigoMensagem.clear();
    const bool ok = TextoEnderecoValido(FCidade);
    FCidade = FCidade.trimmed();
    if (!ok) FCodigoMensagem = QStringLiteral("94");
    return ok;
}

bool TEndereco::RegraCEP(const QString& cep) {
    // Fewer than 8 characters or any non-digit fails; a longer digit run passes this test.
    if (cep.size() < 8 || !TUtilitarios::SoDigitos(cep)) return false;
    static const QStringList proibidos = {QStringLiteral("20000000"), QStringLiteral("30000000"),
                                          QStringLiteral("70000000"), QStringLiteral("80000000")};
    if (proibidos.contains(cep)) return false;
    // A CEP made of one repeated digit fails, e.g. "11111111".
    if (cep.count(cep.at(0)) == cep.size()) return false;
    // The first five digits must read 1000 or more: "00999999" gives 999 and fails, while
    // "01000000" gives 1000 and passes.
    return cep.left(5).toInt() >= 1000;
}

bool TEndereco::ValidarCEP() {
    FCodigoMensagem.clear();
    if (!RegraCEP(FCEP)) {
        FCodigoMensagem = QStringLiteral("101");
        return false;
    }
    return true;
}

bool TEndereco::ValidarUF() {
    FCodigoMensagem.clear();
    const QString uf = FUF.trimmed().toUpper();
    if (uf.isEmpty()) {
        FCodigoMensagem = QStringLiteral("132");
        return false;
    }
    try {
        auto ds = Sessao()->AbrirConsulta(
            QStringLiteral("SELECT SG_UF FROM SVADBT08_UNIDADE_FEDERACAO WHERE SG_UF = ") +
            TUtilitarios::SqlTexto(uf));
        if (ds->IsEmpty()) {
            FCodigoMensagem = QStringLiteral("133");
            return false;
        }
    } catch (const std::exception&) {
        FCodigoMensagem = QStringLiteral("0144");
        return false;
    }
    // FUF is replaced by its trimmed upper-case form only on success; on failure the typed value
    // is kept.
    FUF = uf;
    return true;
}
