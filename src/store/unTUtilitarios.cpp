/*
 * Implements the process-wide helper reached through Utilitarios(). It covers message lookup and
 * display, number and text conversions, SQL literals and bound parameters, dates, identifier and
 * bar-code check digits, default folders and file control numbers. Several helpers read through
 * the DBUtils() session at call time. Conversion failures are not raised; they are recorded under
 * the FTrava mutex as the last conversion error, which callers read and clear. Under the same
 * lock, the bar-code composer keeps the last second used for each root, so that the codes of this
 * process stay distinct.
 */
#include "store/unTUtilitarios.h"

#include "store/unTDatasVigentes.h"
#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"
#include "store/unTErro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <charconv>
#include <cmath>

namespace {

// DataParaTexto and DataEmCampo give this text for the absent date, and ValidarCampoData compares
// against it.
const QString TEXTO_DATA_VAZIA = QStringLiteral("00/00/0000");

QString CodigoMensagemSemBrancos(const QString& codigo) { return codigo.trimmed(); }

// The date of a date value, whole days counted toward minus infinity.
QDate DiaDaData(TDateTime data) { return DataBase().addDays(DiasDaData(data)); }

bool TodosIguais(const QString& t, QChar c) {
    for (QChar x : t)
        if (x != c) return false;
    return true;
}

// Check digit of a weighted sum: 0 when the remainder is 0 or 1, else 11 - remainder.
int DigitoResto11(int soma) {
    // A sum of 100 leaves 1, giving 0; a sum of 103 leaves 4, giving 7.
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

int SomaPesos(const QString& digitos, const QList<int>& pesos) {
    int soma = 0;
    // The loop stops at the shorter list, so weights fewer than the digits leave the trailing
    // check digits out of the sum. CNPJ's 12 weights, for example, cover only its first 12 digits.
    for (int i = 0; i < pesos.size() && i < digitos.size(); ++i) soma += digitos.at(i).digitValue() * pesos.at(i);
    return soma;
}

// The text without the mask characters an identifier may be typed with.
QString SemMascara(const QString& texto) {
    // The text is trimmed first and inner blanks are removed too: "123.456.789-09" becomes
    // "12345678909".
    QString r;
    for (QChar c : texto.trimmed())
        if (c != '.' && c != '/' && c != '-' && c != ' ') r += c;
    return r;
}

bool NumeroValido(const QString& t) {
    // Accepts "12", "12.", ".5" and "-1.5e3"; rejects "", "1,5" and "1.2.3".
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    return re.match(t).hasMatch();
}

qint64 Potencia(int base, int expoente) {
    qint64 r = 1;
    // Only non-negative exponents are meant: 0 or less returns 1.
    for (int i = 0; i < expoente; ++i) r *= base;
    return r;
}

} // namespace

TUtilitarios* Utilitarios() {
    // A function-local static, built once on the first call and shared by every thread after that.
    static TUtilitarios instancia;
    return &instancia;
}

TUtilitarios::TUtilitarios() = default;

// ============================================================== messages

QString TUtilitarios::TituloMensagem(TTipoMensagem tipo) {
    switch (tipo) {
    case mtAviso: return QStringLiteral("Atenção");
    case mtErro: return QStringLiteral("Erro");
    case mtInformacao: return QStringLiteral("Informação");
    case mtConfirmacao: return QStringLiteral("Confirma");
    }
    // A type outside the four listed gives an empty title.
    return QString();
}

QString TUtilitarios::ResolverMensagem(const QString& codigo, TTipoMensagem& tipo, const QString& texto,
                                       const QStringList& substituicoes) {
    const QString cod = CodigoMensagemSemBrancos(codigo);
    // A code made only of blanks raises instead of showing a message.
    if (cod.isEmpty()) throw ENegocio("Código de mensagem inválida: '" + codigo + "'");

    QString r;
    // A text given by the caller wins over the catalogue, and then tipo is left as the caller
    // passed it.
    if (!texto.trimmed().isEmpty()) {
        r = texto;
    } else {
        // The catalogue is searched with the last four characters of the code.
        // A code whose tail is not a number cannot be in it (and never reaches
        // the statement text).
        const QString numero = cod.right(4);
        // When the tail is not all digits, neither flag is set, so the result is "Mensagem não
        // encontrada".
        bool encontrada = false;
        bool falhou = false;
        if (SoDigitos(numero)) {
            // A missing session and any failure of the query are both caught here and turned into
            // the database-access message below.
            try {
                TDBUtils* sessao = DBUtils();
                if (!sessao) throw EBancoDados("Sessão inexistente.");
                auto ds = sessao->AbrirConsulta(QStringLiteral("SELECT NU_MENSAGEM, DE_MENSAGEM ") +
                                                QStringLiteral("FROM  SVADBT13_MENSAGEM_SISTEMA ") +
                                                QStringLiteral("WHERE NU_MENSAGEM = ") + numero);
                if (!ds->IsEmpty()) {
                    encontrada = true;
                    r = ds->FieldByName("DE_MENSAGEM").AsString();
                    // Only codes of exactly six characters get the prefix, for example "AB0123 - "
                    // followed by the catalogue text.
                    if (cod.length() == 6) r = cod + " - " + r;
                }
            } catch (...) {
                falhou = true;
            }
        }
        // In both fallbacks the caller's tipo is overwritten with mtErro, since tipo is passed by
        // reference.
        if (falhou) {
            r = QStringLiteral("Não foi possível acessar a base de dados");
            tipo = mtErro;
        } else if (!encontrada) {
            r = QStringLiteral("Mensagem não encontrada - ") + cod;
            tipo = mtErro;
        }
    }

    // Each replacement takes the first "&" not yet replaced; an "&" inside a
    // replacement is never replaced again.
    QStringList lista = substituicoes;
    // The automatic parameter is used only when the caller gave neither replacements nor its own
    // text.
    if (lista.isEmpty() && texto.trimmed().isEmpty()) {
        const QString p = ParametroMensagem(cod);
        if (!p.isEmpty()) lista << p;
    }
    int de = 0;
    for (const QString& s : lista) {
        // With r = "& de &" and replacements "a&" and "b": the first '&' gives "a& de &". de moves
        // past the inserted "a&" to 2, so the next '&' found is at 5, giving "a& de b".
        const int p = r.indexOf('&', de);
        if (p < 0) break;
        r.replace(p, 1, s);
        de = p + static_cast<int>(s.length());
    }
    return r;
}

int TUtilitarios::MostrarMensagemTexto(const QString& codigo, TTipoMensagem tipo, int contextoAjuda,
                                       const QString& texto, int botaoPadrao, const QStringList& substituicoes,
                                       int botoes) {
    const QString r = ResolverMensagem(codigo, tipo, texto, substituicoes);
    // For database-failure codes, the engine's last error text is shown as detail and logged. It
    // is then cleared, so a later message does not show it again.
    if (EhFalhaBanco(codigo)) {
        TDBUtils* sessao = DBUtils();
        const QString motor = sessao ? sessao->TextoUltimoErro() : QString();
        if (!motor.isEmpty()) {
            sessao->LimparUltimoErro();
            RegistrarErroBanco(motor, r);
            return InterfaceUsuario()->DialogoDetalhe(tipo, TituloMensagem(tipo), r, motor, botoes, botaoPadrao,
                                                      contextoAjuda);
        }
    }
    return InterfaceUsuario()->Dialogo(tipo, TituloMensagem(tipo), r, botoes, botaoPadrao, contextoAjuda);
}

QString TUtilitarios::ParametroMensagem(const QString& codigo, const QString& conteudo) const {
    const QString numero = CodigoMensagemSemBrancos(codigo).right(4);
    // This code gets the short payment-window text whatever the content is.
    if (numero == QLatin1String("0201")) return TextoJanelaPagamento(true);
    const QString c = conteudo.trimmed();
    // A six-digit content such as "072024" is shown as "07/2024"; any other content is returned
    // trimmed and unchanged.
    if (numero == QLatin1String("0372") && c.size() == 6 && SoDigitos(c)) return c.left(2) + '/' + c.mid(2);
    return c;
}

QString TUtilitarios::PreencherParametro(const QString& codigo, const QString& texto, const QString& conteudo) const {
    // Only the first '&' is filled. An empty parameter below leaves the '&' in place.
    const int p = texto.indexOf('&');
    if (p < 0) return texto;
    const QString parametro = ParametroMensagem(codigo, conteudo);
    if (parametro.isEmpty()) return texto;
    return QString(texto).replace(p, 1, parametro);
}

bool TUtilitarios::EhFalhaBanco(const QString& codigo) {
    const QString numero = CodigoMensagemSemBrancos(codigo).right(4);
    return numero == QLatin1String("0144") || numero == QLatin1String("0250");
}

int TUtilitarios::MostrarFalhaBanco(const QString& codigo, const QString& textoMotor, TTipoMensagem tipo) {
    const QString r = ResolverMensagem(codigo, tipo);
    if (!textoMotor.isEmpty()) RegistrarErroBanco(textoMotor, r);
    return InterfaceUsuario()->DialogoDetalhe(tipo, TituloMensagem(tipo), r, textoMotor, BOTOES_OK, bOK, 0);
}

int TUtilitarios::MostrarMensagem(const QString& codigo, TTipoMensagem tipo, int contextoAjuda,
                                  const QString& substituicao, int botaoPadrao, int botoes) {
    QStringList lista;
    if (!substituicao.isEmpty()) lista << substituicao;
    return MostrarMensagemTexto(codigo, tipo, contextoAjuda, QString(), botaoPadrao, lista, botoes);
}

void TUtilitarios::MensagemPadrao(const QString& prefixo, int tipoResultado) {
    static const char* const finais[] = {"0078", "0001", "0068"};
    // tipoResultado picks one of the three endings of finais; outside 0..2 nothing is shown.
    if (tipoResultado < 0 || tipoResultado > 2) return;
    MostrarMensagem(prefixo + QLatin1String(finais[tipoResultado]), mtInformacao, 0, QString(), bOK, BOTOES_OK);
}

void TUtilitarios::TratarExcecao(const std::exception& e) { ::TratarExcecao(e); }

// ===================================================== numbers and texts

double TUtilitarios::Arredondar(int casas, double valor) {
    // NaN and the infinities are returned unchanged.
    if (!std::isfinite(valor)) return valor;
    double fator = 1.0;
    // casas of 0 or less leaves the factor at 1, which cuts to whole units.
    for (int i = 0; i < casas; ++i) fator *= 10.0;
    // Written with 15 significant digits, a tail such as 114.99999999999999
    // becomes 115 before the cut. Values written with an exponent (about 1e15
    // and above, or below 1e-5) are cut the same way from the value read back.
    // (to_chars/from_chars: the same correctly rounded text and reading as
    // QString::number and toDouble, without the locale and the allocations.)
    char texto[64];
    // The value is cut, not rounded. 1.15 with 2 places gives 114.99999999999999, which is written
    // as "115" and becomes 1.15 again. 1.239 gives 123.9, cut to 123, so 1.23.
    const auto escrito = std::to_chars(texto, texto + sizeof texto, valor * fator, std::chars_format::general, 15);
    double lido = 0;
    std::from_chars(texto, escrito.ptr, lido);
    const double r = std::trunc(lido) / fator;
    // A cut such as -0.001 with 2 places would give -0.0; it is returned as 0.0.
    return r == 0.0 ? 0.0 : r;
}

int TUtilitarios::TextoParaInteiro(const QString& texto) const {
    bool ok = false;
    // " 42 " gives 42. "4x" and values beyond int give 0, with no error recorded.
    const int r = texto.trimmed().toInt(&ok, 10);
    return ok ? r : 0;
}

qint64 TUtilitarios::TextoParaInteiro64(const QString& texto) const {
    bool ok = false;
    const qint64 r = texto.trimmed().toLongLong(&ok, 10);
    return ok ? r : 0;
}

int TUtilitarios::TextoDigitosParaInteiro(const QString& texto) {
    if (!SoDigitos(texto)) {
        DefinirErroConversao(MSG_NUMERO_INVALIDO, texto);
        return 0;
    }
    // An empty text passes SoDigitos and gives 0 without recording an error.
    if (texto.isEmpty()) return 0;
    bool ok = false;
    const int r = texto.toInt(&ok, 10);
    // Eleven or more digits, such as "99999999999", do not fit an int.
    if (!ok) {
        // Too many digits for an integer.
        DefinirErroConversao(MSG_NUMERO_INVALIDO, texto);
        return 0;
    }
    return r;
}

double TUtilitarios::TextoParaValor(const QString& texto) const {
    // Thousands dots go first and the decimal comma becomes a dot: "1.234,56" gives 1234.56. As a
    // consequence, "1.5" reads as 15.
    QString t = texto;
    t.remove('.');
    t = t.trimmed();
    t.replace(',', '.');
    if (!NumeroValido(t)) return 0.0;
    bool ok = false;
    const double r = t.toDouble(&ok);
    // An invalid text or a non-finite result gives 0, and no conversion error is recorded.
    return ok && std::isfinite(r) ? r : 0.0;
}

double TUtilitarios::TextoDigitosParaValor(const QString& texto) {
    // Only digits are allowed here, so separators are refused before TextoParaValor can remove
    // them.
    if (!SoDigitos(texto)) {
        DefinirErroConversao(MSG_NUMERO_INVALIDO, texto);
        return 0.0;
    }
    return TextoParaValor(texto);
}

double TUtilitarios::TextoParaValor15(const QString& texto) {
    // The first ten characters and the next five are read as two fields, each trimmed. Either
    // field empty or holding a non-digit records the error and gives 0.
    const QString inteiros = texto.mid(0, 10).trimmed();
    const QString centavos = texto.mid(10, 5).trimmed();
    if (inteiros.isEmpty() || centavos.isEmpty() || !SoDigitos(inteiros) || !SoDigitos(centavos)) {
        DefinirErroConversao(MSG_NUMERO_INVALIDO, texto);
        return 0.0;
    }
    double r = inteiros.toDouble() * 1000.0;
    const double c = centavos.toDouble();
    if (c > 0) r += c / 100.0;
    return r;
}

// A dot as decimal mark, two places and no grouping: 1234.5 gives "1234.50".
QString TUtilitarios::ValorComPonto(double valor) { return QString::number(valor, 'f', 2); }

QString TUtilitarios::FormatarValor(double valor) {
    QString t = QString::number(std::fabs(valor), 'f', 2);
    // The minus sign is kept only when the rounded magnitude is not zero: -0.004 gives "0,00".
    const bool negativo = valor < 0 && t != QLatin1String("0.00");
    const int ponto = static_cast<int>(t.indexOf('.'));
    QString inteiro = t.left(ponto);
    const QString decimais = t.mid(ponto + 1);
    QString agrupado;
    int n = 0;
    // Dots are inserted every three digits from the right: 1234567.891 gives "1.234.567,89".
    for (int i = static_cast<int>(inteiro.size()) - 1; i >= 0; --i) {
        agrupado.prepend(inteiro.at(i));
        if (++n % 3 == 0 && i > 0) agrupado.prepend('.');
    }
    return (negativo ? QStringLiteral("-") : QString()) + agrupado + "," + decimais;
}

// Zero-padded to 12 digits: 345 gives "000000000345".
QString TUtilitarios::FormatarDoze(qint64 valor) { return QStringLiteral("%1").arg(valor, 12, 10, QChar('0')); }

QString TUtilitarios::FormatarCNPJ(const QString& texto) {
    QString d = SomenteDigitos(texto);
    if (d.size() < 14) d = d.rightJustified(14, '0');
    const int n = static_cast<int>(d.size());
    // Fewer than 14 digits are zero-padded; more than 14 stay on the left of the first dot.
    // "11222333000181" gives "11.222.333/0001-81".
    return d.left(n - 12) + "." + d.mid(n - 12, 3) + "." + d.mid(n - 9, 3) + "/" + d.mid(n - 6, 4) + "-" + d.right(2);
}

QString TUtilitarios::FormatarPIS(const QString& texto) {
    // A blank text gives an empty result instead of a zero-filled mask.
    if (EmBranco(texto)) return QString();
    QString d = SomenteDigitos(texto);
    if (d.size() < 11) d = d.rightJustified(11, '0');
    const int n = static_cast<int>(d.size());
    // "12345678901" gives "123.45678.90-1".
    return d.left(n - 8) + "." + d.mid(n - 8, 5) + "." + d.mid(n - 3, 2) + "-" + d.right(1);
}

QString TUtilitarios::AplicarMascara(const QString& texto, const QString& mascara) {
    QString m;
    // Mask names are compared without letter case; any other name returns the text as it came.
    if (mascara.compare(QLatin1String("CNPJ"), Qt::CaseInsensitive) == 0)
        m = QStringLiteral("00.000.000/0000-00");
    else if (mascara.compare(QLatin1String("PIS"), Qt::CaseInsensitive) == 0)
        m = QStringLiteral("000.00000.00-0");
    else
        return texto;
    const QString d = SomenteDigitos(texto);
    int k = 0;
    for (int i = 0; i < m.size(); ++i) {
        if (m.at(i) != '0') continue;
        // Missing digits become blanks and extra digits are dropped: "123" with the CNPJ mask
        // gives "12.3  .   /    -  ".
        m[i] = k < d.size() ? d.at(k) : QChar(' ');
        ++k;
    }
    return m;
}

QString TUtilitarios::SomenteDigitos(const QString& texto) {
    QString r;
    // Only ASCII 0 to 9 are kept; other Unicode digits are dropped.
    for (QChar c : texto)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

QString TUtilitarios::SemPontos(const QString& texto) {
    QString r = texto;
    return r.remove('.');
}

QString TUtilitarios::SemPosicoes(const QString& texto) {
    QString r = texto;
    // Positions are removed from the highest down, so earlier positions do not move. From a
    // 48-digit line this takes out the 12th, 24th, 36th and 48th characters, leaving 44.
    for (int p : {48, 36, 24, 12})
        if (p <= r.size()) r.remove(p - 1, 1);
    return r;
}

QString TUtilitarios::Completar(const QString& texto, int largura, QChar preenchimento, bool aEsquerda) {
    if (largura <= 0) return QString();
    // A longer text is cut to the width first: Completar("abcdef", 4, '0', true) gives "abcd".
    const QString t = texto.left(largura);
    return aEsquerda ? t.rightJustified(largura, preenchimento) : t.leftJustified(largura, preenchimento);
}

QString TUtilitarios::CompletarBrancos(const QString& texto, int largura, bool aEsquerda) {
    return Completar(texto, largura, ' ', aEsquerda);
}

QString TUtilitarios::ZerosEsquerda(const QString& texto, int largura) { return Completar(texto, largura, '0', true); }

QString TUtilitarios::SubstituirTodos(const QString& texto, const QString& token, const QStringList& itens,
                                      bool itensParaToken) {
    QString r = texto;
    // In this direction every occurrence of each item is replaced by the token.
    if (itensParaToken) {
        for (const QString& item : itens)
            if (!item.isEmpty()) r.replace(item, token);
    } else {
        if (token.isEmpty()) return r;
        // Each item takes the next token after the previous replacement, skipping what was
        // inserted, as in ResolverMensagem; extra items are ignored.
        int de = 0;
        for (const QString& item : itens) {
            const int p = r.indexOf(token, de);
            if (p < 0) break;
            r.replace(p, token.size(), item);
            de = p + static_cast<int>(item.size());
        }
    }
    return r;
}

QString TUtilitarios::JuntarInteiros(const QList<int>& lista) {
    QStringList t;
    for (int i : lista) t << QString::number(i);
    return t.join(',');
}

qint64 TUtilitarios::SomaCaracteres(const QString& texto) {
    qint64 s = 0;
    // The sum is over UTF-16 code units, so a character outside the basic plane counts as two.
    for (QChar c : texto) s += c.unicode();
    return s;
}

QChar TUtilitarios::PrimeiroCaractere(const QString& texto) { return texto.isEmpty() ? QChar(' ') : texto.at(0); }

// ============================================================ text checks

bool TUtilitarios::SoDigitos(const QString& texto) {
    // An empty text gives true.
    for (QChar c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

bool TUtilitarios::SoLetras(const QString& texto) {
    // Only the ASCII letters and the space pass, so accented letters fail.
    for (QChar c : texto)
        if (!(c == ' ' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

bool TUtilitarios::ApenasZeros(const QString& texto, int n) { return texto.size() == n && TodosIguais(texto, '0'); }

bool TUtilitarios::ApenasNoves(const QString& texto, int n) { return texto.size() == n && TodosIguais(texto, '9'); }

bool TUtilitarios::SemBrancosDuplos(const QString& texto) { return !texto.contains(QLatin1String("  ")); }

bool TUtilitarios::NaoRepetido(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    // An empty or one-character text counts as repeated. Comparison is after upper-casing, so
    // "aAa" is repeated.
    for (int i = 1; i < t.size(); ++i)
        if (t.at(i) != t.at(0)) return true;
    return false;
}

bool TUtilitarios::TextoValido(const QString& texto) {
    // A leading blank is refused before trimming; trailing blanks are trimmed away.
    if (texto.isEmpty() || texto.at(0) == ' ') return false;
    const QString t = texto.trimmed().toUpper();
    for (QChar c : t)
        if (!(c == ' ' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))) return false;
    return NaoRepetido(t) && SemBrancosDuplos(t);
}

bool TUtilitarios::NomeCompleto(const QString& texto) {
    const QStringList p = texto.trimmed().split(' ', Qt::SkipEmptyParts);
    // Needs at least two words, and the first and last must each have two or more letters: "Ana
    // Li" passes, "A Silva" fails.
    return p.size() >= 2 && p.first().size() >= 2 && p.last().size() >= 2;
}

bool TUtilitarios::EmBranco(const QString& texto) { return texto.trimmed().isEmpty(); }

bool TUtilitarios::CaracteresIguais(const QString& texto) {
    // An empty text counts as all equal.
    return texto.isEmpty() || TodosIguais(texto, texto.at(0));
}

bool TUtilitarios::ContidoDepoisDoInicio(const QString& parte, const QString& texto) {
    // The index must be above 0, so a part found only at the very start gives false.
    return !parte.isEmpty() && texto.indexOf(parte) > 0;
}

// =========================================================== SQL literals

QString TUtilitarios::SqlTexto(const QString& texto) {
    // A blank text is written as Null rather than as an empty literal.
    return EmBranco(texto) ? QStringLiteral("Null") : SqlCitado(texto);
}

QString TUtilitarios::SqlCitado(const QString& texto) {
    QString t = texto;
    // A NUL would cut the statement short; a doubled quote never ends the literal.
    t.remove(QChar(0));
    // Each quote is doubled, so "d'a" becomes 'd''a'.
    t.replace('\'', QLatin1String("''"));
    return "'" + t + "'";
}

QString TUtilitarios::SqlIndicador(bool valor) { return valor ? QStringLiteral("'S'") : QStringLiteral("'N'"); }

// Zero is written as Null, so a 0 passed here is stored as NULL.
QString TUtilitarios::SqlInteiro(int valor) { return valor == 0 ? QStringLiteral("Null") : QString::number(valor); }

QString TUtilitarios::SqlInteiro64(qint64 valor) {
    return valor == 0 ? QStringLiteral("Null") : QString::number(valor);
}

QString TUtilitarios::SqlValor(double valor) {
    // Not a number and infinities cannot be written into a statement.
    if (valor == 0.0 || !std::isfinite(valor)) return QStringLiteral("Null");
    // 15 significant digits switch to an exponent for small or huge values.
    QString t = QString::number(valor, 'g', 15);
    if (t.contains('e') || t.contains('E')) {
        // Without an exponent: 15 significant digits written out.
        const int expoente = static_cast<int>(std::floor(std::log10(std::fabs(valor))));
        const int casas = std::max(0, 14 - expoente);
        t = QString::number(valor, 'f', casas);
        if (t.contains('.')) {
            while (t.endsWith('0')) t.chop(1);
            if (t.endsWith('.')) t.chop(1);
        }
    }
    return t;
}

QString TUtilitarios::SqlData(TDateTime data, bool somenteData, bool comMilissegundos) {
    // The empty date (and anything before it) and the invalid date are absent dates.
    if (!std::isfinite(data) || data <= DataVazia || data == ::DataInvalida) return QStringLiteral("NULL");
    const QDateTime dt = DataParaQDateTime(data);
    // Years outside 1 to 9999 cannot be written in the yyyy-MM-dd literal, so they become NULL.
    if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999) return QStringLiteral("NULL");
    QString t = dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (!somenteData)
        t += " " + dt.time().toString(comMilissegundos ? QStringLiteral("hh:mm:ss.zzz") : QStringLiteral("hh:mm:ss"));
    return "'" + t + "'";
}

QVariant TUtilitarios::ParametroTexto(const QString& texto) {
    if (EmBranco(texto)) return QVariant();
    return texto;
}

QVariant TUtilitarios::ParametroInteiro64(qint64 valor) {
    if (valor == 0) return QVariant();
    return valor;
}

QVariant TUtilitarios::ParametroValor(double valor) {
    // The number the engine reads from the literal SqlValor writes (15
    // significant digits), so both forms store the same value.
    const QString t = SqlValor(valor);
    // NULL for the same values SqlValor writes as Null: zero and non-finite.
    if (t == QLatin1String("Null")) return QVariant();
    // For example, 0.1 + 0.2 is written as "0.3" and read back as 0.3, as the literal would store
    // it.
    return t.toDouble();
}

QVariant TUtilitarios::ParametroData(TDateTime data, bool somenteData, bool comMilissegundos) {
    // NULL for the same dates SqlData writes NULL.
    if (!std::isfinite(data) || data <= DataVazia || data == ::DataInvalida) return QVariant();
    if (somenteData) {
        // The date part alone (no time zone work).
        const QDate d = DataParaQDate(data);
        if (!d.isValid() || d.year() < 1 || d.year() > 9999) return QVariant();
        return d;
    }
    const QDateTime dt = DataParaQDateTime(data);
    if (!dt.isValid() || dt.date().year() < 1 || dt.date().year() > 9999) return QVariant();
    if (somenteData) return dt.date();
    QTime t = dt.time();
    // Milliseconds are dropped by rebuilding the time from its hour, minute and second.
    if (!comMilissegundos) t = QTime(t.hour(), t.minute(), t.second());
    return QDateTime(dt.date(), t);
}

// ================================================================== dates

TDateTime TUtilitarios::TextoParaData(const QString& texto, bool formaArmazenada) {
    QString digitos = SomenteDigitos(texto);
    // The stored form yyyymmdd is reordered to ddmmyyyy: "20240315" becomes "15032024".
    if (formaArmazenada) digitos = digitos.mid(6, 2) + digitos.mid(4, 2) + digitos.left(4);
    // Blank or zero (day, month and year all 0): the absent date. A text with
    // anything but digits, blanks and separators is no date at all.
    bool soSeparadores = true;
    for (QChar c : texto)
        if (!(c.isDigit() || c.isSpace() || c == '/' || c == '-' || c == '.')) soSeparadores = false;
    if (soSeparadores && TodosIguais(digitos, '0')) return DataVazia;
    if (digitos.size() != 8) return ::DataInvalida;
    // Read as ddmmyyyy. A day the calendar lacks, such as "31022024", gives DataInvalida.
    const QDate d(digitos.mid(4, 4).toInt(), digitos.mid(2, 2).toInt(), digitos.left(2).toInt());
    if (!d.isValid()) return ::DataInvalida;
    return QDateParaData(d);
}

QString TUtilitarios::NormalizarTextoData(const QString& texto, bool formaArmazenada) {
    QString d = SomenteDigitos(texto);
    if (formaArmazenada) d = d.mid(6, 2) + d.mid(4, 2) + d.left(4);
    // Read as a number: leading zeros go, then the mask "00/00/0000".
    while (d.startsWith('0')) d.remove(0, 1);
    // After the leading zeros are stripped, the text is padded back to 8 digits. "122024" gives
    // "00122024", so "00/12/2024". More than 8 digits stay on the left of the first slash.
    if (d.size() < 8) d = d.rightJustified(8, '0');
    const int n = static_cast<int>(d.size());
    return d.left(n - 6) + "/" + d.mid(n - 6, 2) + "/" + d.right(4);
}

QString TUtilitarios::DataParaTexto(TDateTime data) {
    if (data == DataVazia) return TEXTO_DATA_VAZIA;
    if (data == ::DataInvalida || !std::isfinite(data)) return QString();
    // Day counts of 2 or less give an empty text.
    if (DiasDaData(data) <= 2) return QString(); // not after 01/01/1900
    return DiaDaData(data).toString(QStringLiteral("dd/MM/yyyy"));
}

bool TUtilitarios::DataInvalida(TDateTime data) {
    if (data == DataVazia) return false;
    if (data == ::DataInvalida || !std::isfinite(data)) return true;
    if (DiasDaData(data) <= 2) return true; // before 1900 and 01/01/1900
    // The date is written out and read back, comparing whole days only, so the time of day is
    // ignored. A date that does not survive this round trip is invalid.
    const TDateTime volta = TextoParaData(DataParaTexto(data));
    return volta != static_cast<TDateTime>(DiasDaData(data));
}

QString TUtilitarios::DataEmCampo(const QString& texto, bool formaArmazenada) {
    // Seven characters or fewer give the absent date without recording an error.
    if (texto.size() <= 7) return TEXTO_DATA_VAZIA;
    const QString t = texto.trimmed();
    if (t.isEmpty() || !SoDigitos(t)) {
        DefinirErroConversao(MSG_DATA_INVALIDA, texto);
        return TEXTO_DATA_VAZIA;
    }
    if (TodosIguais(t, '0')) return TEXTO_DATA_VAZIA;
    const TDateTime d = TextoParaData(t, formaArmazenada);
    // "1" tells ValidarCampoData that the digits form no real date.
    if (d == ::DataInvalida || d == DataVazia) return QStringLiteral("1");
    return DiaDaData(d).toString(QStringLiteral("dd/MM/yyyy"));
}

bool TUtilitarios::ValidarCampoData(const QString& texto, const QString& prefixo, const QString& mensagemVazio,
                                    const QString& mensagemInvalido) {
    const QString digitos = SomenteDigitos(texto);
    // With no digits at all, the field counts as empty: it passes when no empty message is given,
    // otherwise that message is shown.
    if (digitos.isEmpty()) {
        if (EmBranco(mensagemVazio)) return true;
        MostrarMensagem(prefixo + mensagemVazio, mtErro, 0, QString(), bOK, BOTOES_OK);
        return false;
    }
    // Only the digits are passed, so a typed mask such as "15/03/2024" is read as "15032024".
    const QString r = DataEmCampo(digitos, false);
    if (r == QLatin1String("1") || r == TEXTO_DATA_VAZIA) {
        if (!EmBranco(prefixo + mensagemInvalido))
            MostrarMensagem(prefixo + mensagemInvalido, mtErro, 0, QString(), bOK, BOTOES_OK);
        return false;
    }
    return true;
}

TDateTime TUtilitarios::DataServidor(bool comHora) const {
    // The time is read from the database server through the Firebird rdb$database table, not from
    // this machine's clock.
    auto ds = DBUtils()->AbrirConsulta(QStringLiteral("Select current_timestamp AS DATA from rdb$database"));
    const TDateTime d = ds->FieldByName("DATA").AsDateTime();
    // Without the time, the value is cut to whole days.
    return comHora ? d : static_cast<TDateTime>(DiasDaData(d));
}

QString TUtilitarios::FormatarDataHora(TDateTime data, const QString& formato) {
    const QDateTime dt = DataParaQDateTime(data);
    const QDate d = dt.date();
    const QTime h = dt.time();
    auto dois = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar('0')); };
    QString r;
    bool depoisDeHora = false;
    const QString f = formato;
    int i = 0;
    auto conta = [&](QChar c) {
        int n = 0;
        while (i + n < f.size() && f.at(i + n).toLower() == c) ++n;
        return n;
    };
    while (i < f.size()) {
        const QChar c = f.at(i).toLower();
        // Quoted text is copied as it stands. An unclosed quote copies everything to the end of
        // the format.
        if (f.at(i) == '"' || f.at(i) == '\'') {
            const QChar aspa = f.at(i);
            int fim = static_cast<int>(f.indexOf(aspa, i + 1));
            if (fim < 0) fim = static_cast<int>(f.size());
            r += f.mid(i + 1, fim - i - 1);
            i = fim + 1;
            continue;
        }
        int n = 0;
        if (c == 'y') {
            n = conta('y');
            // One or two 'y' give two digits; three or more give four.
            r += n <= 2 ? dois(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QChar('0'));
        } else if (c == 'm') {
            n = conta('m');
            // An 'm' right after an 'h' group means minutes, as in "hh:mm". The flag is then
            // reset, so a later 'm' is a month again.
            const int v = depoisDeHora ? h.minute() : d.month();
            r += n >= 2 ? dois(v) : QString::number(v);
            depoisDeHora = false;
        } else if (c == 'd') {
            n = conta('d');
            r += n >= 2 ? dois(d.day()) : QString::number(d.day());
        } else if (c == 'h') {
            n = conta('h');
            r += n >= 2 ? dois(h.hour()) : QString::number(h.hour());
            depoisDeHora = true;
        } else if (c == 'n') {
            n = conta('n');
            r += n >= 2 ? dois(h.minute()) : QString::number(h.minute());
        } else if (c == 's') {
            n = conta('s');
            r += n >= 2 ? dois(h.second()) : QString::number(h.second());
        } else if (c == 'z') {
            n = conta('z');
            r += n >= 3 ? QStringLiteral("%1").arg(h.msec(), 3, 10, QChar('0')) : QString::number(h.msec());
        } else {
            // Any other character is copied one at a time.
            n = 1;
            r += f.at(i);
        }
        i += n;
    }
    return r;
}

QString TUtilitarios::DataNoFormato(const QString& formato, bool branco, TDateTime data) {
    // Zero, negative and non-finite values give an empty text or "00000000", depending on branco.
    if (!(data > 0) || !std::isfinite(data)) return branco ? QString() : QStringLiteral("00000000");
    return FormatarDataHora(data, formato);
}

int TUtilitarios::MesesEntre(TDateTime a, TDateTime b) {
    const QDate da = DiaDaData(a);
    const QDate db = DiaDaData(b);
    // Calendar months only, ignoring the days: the last day of one month to the first of the next
    // counts as 1.
    return (da.year() - db.year()) * 12 + da.month() - db.month();
}

bool TUtilitarios::EhDiaUtil(TDateTime data) const {
    auto ds = DBUtils()->AbrirConsulta(QStringLiteral("SELECT DT_UTIL AS DATA FROM SVADBT15_DIA_UTIL WHERE DT_UTIL = ") +
                                       SqlData(data));
    // The date is a working day only when the table has a row for it.
    return !ds->IsEmpty();
}

namespace {

// The window of an edition: the 10th of the month of its earliest collection
// date to the 9th of the following month. The earliest date, not whichever row
// the table happens to hand out first: the rows are stored in no given order.
bool JanelaDoRecolhimento(const QDate& primeiro, QDate& inicio, QDate& fim) {
    // The earliest date in month M gives the 10th of M to the 9th of M+1; for December, the end
    // falls in January of the next year.
    if (!primeiro.isValid()) return false;
    inicio = QDate(primeiro.year(), primeiro.month(), 10);
    const QDate seguinte = inicio.addMonths(1);
    fim = QDate(seguinte.year(), seguinte.month(), 9);
    return true;
}

} // namespace

bool TUtilitarios::DataNaJanelaPagamento(TDateTime data) const {
    // Absent and invalid dates are never inside the window, and the query is not run for them.
    if (data == DataVazia || data == ::DataInvalida) return false;
    // The edition in force is the latest one loaded.
    auto ds = DBUtils()->AbrirConsulta(QStringLiteral(
        "SELECT MIN(DT_RECOLHIMENTO_PRORATA) AS DT_RECOLHIMENTO_PRORATA FROM SVADBT18_INDICE_PRORATA "
        "WHERE DT_EDITAL_PRORATA = (SELECT MAX(DT_EDITAL_PRORATA) FROM SVADBT18_INDICE_PRORATA)"));
    QDate inicio, fim;
    // No rows, or a NULL minimum, means no window, and every date is refused.
    if (ds->IsEmpty() || !JanelaDoRecolhimento(ds->FieldByName("DT_RECOLHIMENTO_PRORATA").AsDate(), inicio, fim))
        return false;
    const QDate d = DiaDaData(data);
    return d >= inicio && d <= fim;
}

QString TUtilitarios::TextoJanelaPagamento(bool curto) const {
    // Without an edition date loaded there is no window to describe.
    if (DataEdital == DataVazia || DataEdital == ::DataInvalida) return QString();
    // The window of the loaded edition, anchored as the payment-date check
    // anchors it; the edition's own month when its rows are gone.
    QDate primeiro;
    auto ds = DBUtils()->AbrirConsulta(
        QStringLiteral("SELECT MIN(DT_RECOLHIMENTO_PRORATA) AS DT_RECOLHIMENTO_PRORATA FROM SVADBT18_INDICE_PRORATA "
                       "WHERE DT_EDITAL_PRORATA = ") +
        SqlData(DataEdital));
    if (!ds->IsEmpty()) primeiro = ds->FieldByName("DT_RECOLHIMENTO_PRORATA").AsDate();
    // When the edition has no rows, its own date anchors the window, so the text still shows some
    // window.
    if (!primeiro.isValid()) primeiro = DiaDaData(DataEdital);
    QDate inicio, fim;
    JanelaDoRecolhimento(primeiro, inicio, fim);
    const QString a = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    const QString b = fim.toString(QStringLiteral("dd/MM/yyyy"));
    return curto ? a + " à " + b : "(entre " + a + " e " + b + ")";
}

// ============================================================ identifiers

bool TUtilitarios::ValidarCNPJ(const QString& numero) {
    const QString t = SemMascara(numero);
    // Up to 14 digits are accepted and padded on the left with zeros. A number that is all zeros
    // is refused.
    if (t.isEmpty() || t.size() > 14 || !SoDigitos(t)) return false;
    const QString d = t.rightJustified(14, '0');
    if (TodosIguais(d, '0')) return false;
    // The 13th digit is checked over the first 12 with their weights; the 14th over the first 13,
    // so the 13th digit takes part.
    const int d13 = DigitoResto11(SomaPesos(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int d14 = DigitoResto11(SomaPesos(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return d.at(12).digitValue() == d13 && d.at(13).digitValue() == d14;
}

// Zero and negative numbers are refused before any digit is computed.
bool TUtilitarios::ValidarCNPJ(qint64 numero) { return numero > 0 && ValidarCNPJ(QString::number(numero)); }

bool TUtilitarios::ValidarCEI(const QString& numero) {
    const QString t = SemMascara(numero);
    if (t.isEmpty() || t.size() > 12 || !SoDigitos(t)) return false;
    const QString d = t.rightJustified(12, '0');
    if (TodosIguais(d, '0')) return false;
    const int s = SomaPesos(d, {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4});
    // The sum of the last two digits of s (the last one alone when s has one digit).
    const int t2 = s < 10 ? s : (s % 10) + ((s / 10) % 10);
    // For s = 123, t2 is 3 + 2 = 5 and the digit is 5. For s = 100, t2 is 0, which gives 10 and so
    // 0.
    int dv = 10 - (t2 % 10);
    if (dv == 10) dv = 0;
    return d.at(11).digitValue() == dv;
}

bool TUtilitarios::ValidarCEI(qint64 numero) { return numero > 0 && ValidarCEI(QString::number(numero)); }

bool TUtilitarios::ValidarPIS(const QString& pis, QString* codigo) {
    auto falha = [codigo]() {
        // Every refusal leaves the same code in the caller's codigo, when one is given.
        if (codigo) *codigo = QStringLiteral("0109");
        return false;
    };
    const QString d = SemMascara(pis);
    if (d.size() != 11 || !SoDigitos(d)) return falha();
    if (CaracteresIguais(d)) return falha();
    if (d == QLatin1String("19999999991") || d == QLatin1String("12345678900")) return falha();
    const qint64 base = d.left(10).toLongLong();
    // The first ten digits must fall within the range shown.
    if (base < 1000000001LL || base > 2999999999LL) return falha();
    const int dv = DigitoResto11(SomaPesos(d, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (d.at(10).digitValue() != dv) return falha();
    return true;
}

bool TUtilitarios::ValidarCPF(const QString& cpf, QString* codigo) {
    auto falha = [codigo]() {
        if (codigo) *codigo = QStringLiteral("0038");
        return false;
    };
    // A blank CPF passes.
    if (EmBranco(cpf)) return true;
    const QString d = SemMascara(cpf);
    if (d.size() != 11 || !SoDigitos(d) || TodosIguais(d, '0')) return falha();
    const int d10 = DigitoResto11(SomaPesos(d, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int d11 = DigitoResto11(SomaPesos(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    if (d.at(9).digitValue() != d10 || d.at(10).digitValue() != d11) return falha();
    return true;
}

// ============================================================== bar codes

int TUtilitarios::DigitoModulo11(const QString& digitos) {
    const QString d = SomenteDigitos(digitos);
    int soma = 0;
    int peso = 2;
    // Weights run 2 to 9 from the rightmost digit and start again at 2 from the ninth digit from
    // the right.
    for (int i = static_cast<int>(d.size()) - 1; i >= 0; --i) {
        soma += d.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    return DigitoResto11(soma);
}

QString TUtilitarios::DigitosLinhaDigitavel(const QString& codigo44) {
    const QString d = SomenteDigitos(codigo44);
    QString r;
    // Each of the four 11-digit blocks of the 44-digit code gets its own digit, in order.
    for (int b = 0; b < 4; ++b) r += QString::number(DigitoModulo11(d.mid(b * 11, 11)));
    return r;
}

QString TUtilitarios::LinhaDigitavel(const QString& codigo44) {
    const QString d = SomenteDigitos(codigo44);
    QString r;
    for (int b = 0; b < 4; ++b) {
        const QString bloco = d.mid(b * 11, 11);
        r += bloco + QString::number(DigitoModulo11(bloco));
    }
    return r;
}

bool TUtilitarios::ValidarLinhaDigitavel(const QString& texto) {
    const QString d = SomenteDigitos(texto);
    if (d.size() != 48) return false;
    // The line holds four 12-digit blocks: 11 digits followed by their check digit.
    for (int b = 0; b < 4; ++b)
        if (d.at(b * 12 + 11).digitValue() != DigitoModulo11(d.mid(b * 12, 11))) return false;
    return true;
}

// Removing the four check positions turns a 48-digit line back into the 44-digit code.
QString TUtilitarios::CodigoBarrasDaLinha(const QString& linha48) { return SemPosicoes(SomenteDigitos(linha48)); }

void TUtilitarios::DefinirRelogio(std::function<QDateTime()> relogio, std::function<void()> espera) {
    // The record of moments is cleared along with the clock, so a clock set for a test starts with
    // no earlier seconds.
    QMutexLocker l(&FTrava);
    FRelogio = std::move(relogio);
    FEspera = std::move(espera);
    FMomentosCodigo.clear();
}

QString TUtilitarios::ComporCodigoBarras(qint64 inscricao, TDateTime dataPagamento, double valor) {
    if (!std::isfinite(valor) || valor < 0)
        throw ENegocio(QStringLiteral("Valor inválido para o código de barras: ") + FormatarValor(valor));
    // Rounded to whole cents, so 12.34 gives 1234. The field has 11 digits, hence the limit.
    const qint64 centavos = std::llround(valor * 100.0);
    if (centavos > 99999999999LL)
        throw ENegocio(QStringLiteral("Valor inválido para o código de barras: ") + FormatarValor(valor));
    if (dataPagamento == DataVazia || DataInvalida(dataPagamento))
        throw ENegocio(QStringLiteral("Data de pagamento inválida para o código de barras."));

    // The registration number is written as 14 zero-padded digits, and its characters 2 to 8 form
    // the root.
    const QString raiz = QStringLiteral("%1").arg(inscricao, 14, 10, QChar('0')).mid(1, 7);
    QDateTime agora;
    std::function<void()> adiantado;
    {
        // One record of the moments taken, kept under the lock, so two codes
        // of this process (any thread) never share their identifier.
        QMutexLocker l(&FTrava);
        const QDateTime relogio = FRelogio ? FRelogio() : QDateTime::currentDateTime();
        qint64 segundo = relogio.toSecsSinceEpoch();
        const auto anterior = FMomentosCodigo.constFind(raiz);
        // When this root already used this second or a later one, the next free second is taken
        // and the wait function is noted.
        if (anterior != FMomentosCodigo.constEnd() && *anterior >= segundo) {
            segundo = *anterior + 1;
            adiantado = FEspera;
        }
        FMomentosCodigo.insert(raiz, segundo);
        agora = relogio.addSecs(segundo - relogio.toSecsSinceEpoch());
    }
    // The wait runs after the lock is released, so other threads are not held while this one
    // waits.
    if (adiantado) adiantado();
    const QDate hoje = agora.date();
    const QTime hora = agora.time();

    QString c;
    c += QStringLiteral("858");
    c += QStringLiteral("%1").arg(centavos, 11, 10, QChar('0'));
    c += QStringLiteral("0239");
    c += FormatarDataHora(dataPagamento, QStringLiteral("yyyymmdd"));
    c += QStringLiteral("%1").arg(hoje.dayOfYear(), 3, 10, QChar('0'));
    c += QString::number(hoje.year() % 10);
    // Seconds of the day go up to 86399, which fits five digits.
    c += QStringLiteral("%1").arg(hora.hour() * 3600 + hora.minute() * 60 + hora.second(), 5, 10, QChar('0'));
    c += raiz;
    // The fields add up to 3 + 11 + 4 + 8 + 3 + 1 + 5 + 7 + 1 = 43 digits; the check digit makes
    // 44.
    c += QStringLiteral("2");
    // The general check digit goes in position 4, over the other 43 digits.
    return c.left(3) + QString::number(DigitoModulo11(c)) + c.mid(3);
}

QString TUtilitarios::ComporIdentificadorArquivo(const QDateTime& momento, const QString& texto) {
    // 17 characters of time to the millisecond, followed by the character sum modulo 65536 padded
    // to 13 digits.
    return momento.toString(QStringLiteral("yyyyMMddhhmmsszzz")) +
           QStringLiteral("%1").arg(SomaCaracteres(texto) % 65536, 13, 10, QChar('0'));
}

QString TUtilitarios::IdentificadorArquivo(const QString& texto) const {
    auto ds = DBUtils()->AbrirConsulta(QStringLiteral("Select current_timestamp AS DATA from rdb$database"));
    // The moment comes from the database server's clock, as in DataServidor.
    return ComporIdentificadorArquivo(ds->FieldByName("DATA").Valor().toDateTime(), texto);
}

// ================================================================== files

QString TUtilitarios::VersaoSistema(bool comData) const {
    // Rows are sorted newest first, and only the first row is used.
    auto ds = DBUtils()->AbrirConsulta(QStringLiteral(
        "SELECT CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA FROM SVADBT22_PARAMETRO_SISTEMA ORDER BY DT_VERSAO_SISTEMA DESC"));
    if (ds->IsEmpty()) return QString();
    QString r = ds->FieldByName("CO_VERSAO_SISTEMA").AsString().trimmed() + " ";
    if (comData) r += " - " + ds->FieldByName("DT_VERSAO_SISTEMA").AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    return r;
}

bool TUtilitarios::ApagarArquivos(const QString& pasta) {
    QDir dir(pasta);
    if (!dir.exists()) return false;
    bool ok = true;
    // Hidden and system files are removed too. Subfolders are left alone, and a failed removal
    // does not stop the others.
    const QFileInfoList arquivos = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& f : arquivos)
        if (!QFile::remove(f.absoluteFilePath())) ok = false;
    return ok;
}

// Default folders. There is no system registry here: the optional text file
// "PastasPadrao.ini" beside the executable plays its part. It holds sections
// named by the key (the key's leading and trailing "\" or "/" ignored, letter
// case ignored) and "Nome=pasta" lines for the value names, e.g.
//
//     [Ambiente]
//     Caminho=/home/usuario/tolv
//
// Lines starting with ";" or "#" are comments. Without the file or without the
// key's section every folder is the executable's folder; a value that is
// absent or names a folder that does not exist gives the executable's folder too.
QStringList TUtilitarios::PastasPadrao(const QString& chave, const QStringList& nomes) {
    const QString padrao = PastaAplicacao();
    QStringList r;
    // Every name starts with the executable's folder, which is the answer when the file or the key
    // is missing.
    for (int i = 0; i < nomes.size(); ++i) r << padrao;

    auto normalizar = [](QString k) {
        k = k.trimmed();
        k.replace('/', '\\');
        while (k.startsWith('\\')) k.remove(0, 1);
        while (k.endsWith('\\')) k.chop(1);
        return k.toUpper();
    };
    QFile f(CaminhoAplicacao(QStringLiteral("PastasPadrao.ini")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return r;
    const QString procurada = normalizar(chave);
    bool chaveExiste = false;
    bool naSecao = false;
    QHash<QString, QString> valores;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        if (linha.isEmpty() || linha.startsWith(';') || linha.startsWith('#')) continue;
        if (linha.startsWith('[') && linha.endsWith(']')) {
            // Section names are normalised like the key. A later section with the same name adds
            // to the values already read.
            naSecao = normalizar(linha.mid(1, linha.size() - 2)) == procurada;
            if (naSecao) chaveExiste = true;
            continue;
        }
        if (!naSecao) continue;
        const int igual = static_cast<int>(linha.indexOf('='));
        // A line with no '=', or with '=' as its first character, has no name and is skipped.
        if (igual <= 0) continue;
        valores.insert(linha.left(igual).trimmed().toUpper(), linha.mid(igual + 1).trimmed());
    }
    if (!chaveExiste) return r;
    for (int i = 0; i < nomes.size(); ++i) {
        const QString pasta = valores.value(nomes.at(i).trimmed().toUpper());
        // The folder must exist when this is called; the path is cleaned before it is returned.
        if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) r[i] = QDir::cleanPath(pasta);
    }
    return r;
}

// A = M2 x D1 x M1 + 2^D2 x 3^Y1 x 5^Y2 and B = T2 + 2^T1 x 3^H2 x 5^T1 over the
// digits of "ddmmyy" and "hhnn" of the modification time; the number is A + B.
qint64 TUtilitarios::NumeroControleDataArquivo(const QDateTime& modificacao) {
    // Each letter of the formula is one decimal digit of these two formatted texts, read by
    // position.
    const QString data = modificacao.toString(QStringLiteral("ddMMyy"));
    const QString hora = modificacao.toString(QStringLiteral("hhmm"));
    auto g = [](const QString& s, int i) { return s.at(i).digitValue(); };
    const int D1 = g(data, 0), D2 = g(data, 1), M1 = g(data, 2), M2 = g(data, 3), Y1 = g(data, 4), Y2 = g(data, 5);
    const int H2 = g(hora, 1), T1 = g(hora, 2), T2 = g(hora, 3);
    const qint64 a = static_cast<qint64>(M2) * D1 * M1 + Potencia(2, D2) * Potencia(3, Y1) * Potencia(5, Y2);
    const qint64 b = T2 + Potencia(2, T1) * Potencia(3, H2) * Potencia(5, T1);
    return a + b;
}

bool TUtilitarios::ConferirDataArquivo(const QString& arquivoDados, const QString& arquivoControle) {
    const QFileInfo dados(arquivoDados);
    if (!dados.isFile() || !QFileInfo(arquivoControle).isFile()) return false;
    QFile f(arquivoControle);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // Only the first line is read, as Latin-1 and trimmed. A line that is not a whole number fails
    // the check.
    const QString primeira = QString::fromLatin1(f.readLine()).trimmed();
    bool ok = false;
    const qint64 numero = primeira.toLongLong(&ok);
    if (!ok) return false;
    // The data file's current modification time is compared, so any later change to the file
    // breaks the match.
    return NumeroControleDataArquivo(dados.lastModified()) == numero;
}

void TUtilitarios::AjustarAposImportacao() const {
    TDBUtils* s = DBUtils();
    auto ds = s->AbrirConsulta(QStringLiteral(
        "SELECT COUNT(*) AS QTD FROM SVADBG04_VINCULO_EMPREGATICIO WHERE IC_REPOSICAO_VAGAS = 'S'"));
    // The count runs first, so the update runs only when some row still carries the mark.
    if (ds->FieldByName("QTD").AsInteger() > 0)
        s->ExecutarSQL(QStringLiteral(
            "UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'N' WHERE IC_REPOSICAO_VAGAS = 'S'"));

    // A bond marked as having a payroll loan keeps the mark only when it has a
    // loan with institution, contract number and contract date; each bond is
    // judged on its own loans.
    ds = s->AbrirConsulta(QStringLiteral(
        "SELECT COUNT(*) AS QTD FROM SVADBG04_VINCULO_EMPREGATICIO V "
        "WHERE V.IC_CONSIGNADO = 'S' AND NOT EXISTS (SELECT 1 FROM SVADBG22_EMPREGADO_CNSGTRA C "
        "WHERE C.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND C.NU_INSCRICAO = V.NU_INSCRICAO "
        "AND C.NU_PIS = V.NU_PIS AND C.NU_CATEGORIA = V.NU_CATEGORIA "
        "AND C.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO "
        "AND TRIM(COALESCE(C.CO_INSTITUICAO_CNSGTRA, '')) <> '' AND TRIM(COALESCE(C.NU_CONTRATO, '')) <> '' "
        "AND C.DT_NU_CONTRATO IS NOT NULL)"));
    // With no bond to correct, no update statement is run.
    if (ds->FieldByName("QTD").AsInteger() == 0) return;
    s->ExecutarSQL(QStringLiteral(
        "UPDATE SVADBG04_VINCULO_EMPREGATICIO V SET V.IC_CONSIGNADO = 'N' "
        "WHERE V.IC_CONSIGNADO = 'S' AND NOT EXISTS (SELECT 1 FROM SVADBG22_EMPREGADO_CNSGTRA C "
        "WHERE C.NU_TIPO_INSO_EMPRA = V.NU_TIPO_INSO_EMPRA AND C.NU_INSCRICAO = V.NU_INSCRICAO "
        "AND C.NU_PIS = V.NU_PIS AND C.NU_CATEGORIA = V.NU_CATEGORIA "
        "AND C.DT_ADMISSAO_VINCULO = V.DT_ADMISSAO_VINCULO "
        "AND TRIM(COALESCE(C.CO_INSTITUICAO_CNSGTRA, '')) <> '' AND TRIM(COALESCE(C.NU_CONTRATO, '')) <> '' "
        "AND C.DT_NU_CONTRATO IS NOT NULL)"));
}

// ================================================= last conversion error

QString TUtilitarios::CodigoErroConversao() const {
    // The same lock as DefinirErroConversao, so a reader sees the code and the text of the same
    // call.
    QMutexLocker l(&FTrava);
    return FErroCodigo;
}

QString TUtilitarios::TextoErroConversao() const {
    QMutexLocker l(&FTrava);
    return FErroTexto;
}

void TUtilitarios::LimparErroConversao() { DefinirErroConversao(QString(), QString()); }

// LimparErroConversao clears by writing empty code and text through this same locked path.
void TUtilitarios::DefinirErroConversao(const QString& codigo, const QString& texto) {
    QMutexLocker l(&FTrava);
    FErroCodigo = codigo;
    FErroTexto = texto;
}
