#pragma once
#include <QVariant>
// The common services of the program: messages by code from the message
// catalogue, the error handler, the truncation of amounts, conversions between
// texts, numbers and dates (which never raise: they leave the last conversion
// error instead), the literals written into SQL text, the check digits of the
// Brazilian identifiers and of the guides' bar codes, and a few file services.
// One object serves the whole process: Utilitarios().
// The window services (combo boxes, hints, key filters) live in
// store/ui/uUtilitariosJanela.h.
#include "store/unTData.h"
#include "store/unTENegocio.h"
#include "store/unTInterfaceUsuario.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class TUtilitarios {
public:
    TUtilitarios();
    TUtilitarios(const TUtilitarios&) = delete;
    TUtilitarios& operator=(const TUtilitarios&) = delete;

    // ---------------------------------------------------------------- messages
    // Looks the code up in the message catalogue and shows the dialog; returns
    // the result of the pressed button (mrOk, mrYes, ...). The code has four
    // digits ("0144") or a two-character prefix and four digits ("FE0062"); a
    // six-character code is shown before the text. A non-empty replacement text
    // takes the place of the first "&" of the text.
    // An empty replacement replaces nothing: the "&" is filled by the
    // message's own parameter when the program knows it (ParametroMensagem).
    // A database-failure code (EhFalhaBanco) shows the engine's text of the
    // session's last failure as the detail and writes it to "LogErro.log".
    int MostrarMensagem(const QString& codigo, TTipoMensagem tipo = mtAviso, int contextoAjuda = 0,
                        const QString& substituicao = QString(), int botaoPadrao = bOK,
                        int botoes = BOTOES_OK);
    // As MostrarMensagem; a non-blank own text is shown instead of the catalogue
    // text, and each replacement, in order, takes the place of the first "&" left.
    int MostrarMensagemTexto(const QString& codigo, TTipoMensagem tipo, int contextoAjuda, const QString& texto,
                             int botaoPadrao, const QStringList& substituicoes, int botoes);
    // Information with the OK button: prefix + "0078" (kind 0), "0001" (1) or "0068" (2).
    void MensagemPadrao(const QString& prefixo, int tipoResultado);
    // The text and kind the dialog would show, without showing it.
    // Raises ENegocio for a blank code.
    QString ResolverMensagem(const QString& codigo, TTipoMensagem& tipo, const QString& texto = QString(),
                             const QStringList& substituicoes = QStringList());
    static QString TituloMensagem(TTipoMensagem tipo);
    // The parameter of a message that has one ("&" in its text): the one the
    // program knows itself (0201: the payment window of the loaded edition),
    // else the content the message was recorded with (0372: a period mmyyyy,
    // shown as mm/yyyy), else empty.
    QString ParametroMensagem(const QString& codigo, const QString& conteudo = QString()) const;
    // The text with its first "&" filled by ParametroMensagem (unchanged when
    // there is none): an inconsistency's catalogue text and content.
    QString PreencherParametro(const QString& codigo, const QString& texto, const QString& conteudo) const;
    // True for the codes that report a failure of the database (0144, 0250):
    // these messages carry the engine's own text as their detail.
    static bool EhFalhaBanco(const QString& codigo);
    // Shows a database failure: the catalogue message of the code with the
    // engine's text as its detail, also written to "LogErro.log".
    int MostrarFalhaBanco(const QString& codigo, const QString& textoMotor, TTipoMensagem tipo = mtErro);

    // The application-wide error handler: "LogErro.log" and a message box.
    void TratarExcecao(const std::exception& e);

    // ------------------------------------------------------ numbers and texts
    // Amounts are truncated, never rounded half-up: the value times 10^casas is
    // written with 15 significant digits and cut toward zero.
    static double Arredondar(int casas, double valor);
    int TextoParaInteiro(const QString& texto) const;
    qint64 TextoParaInteiro64(const QString& texto) const;
    int TextoDigitosParaInteiro(const QString& texto);     // last error "0011"
    double TextoParaValor(const QString& texto) const;     // "1.234,56" -> 1234.56
    double TextoDigitosParaValor(const QString& texto);    // last error "0011"
    double TextoParaValor15(const QString& texto);         // 15 digits, two implied decimals; "0011"
    static QString ValorComPonto(double valor);            // 1234.56
    static QString FormatarValor(double valor);            // 1.234,56
    static QString FormatarDoze(qint64 valor);             // 000000001234
    static QString FormatarCNPJ(const QString& texto);     // 00.000.000/0000-00
    static QString FormatarPIS(const QString& texto);      // 000.00000.00-0; empty for a blank text
    // Lays the digits of the text into the mask of "CNPJ" or "PIS" position by
    // position; mask positions without a digit left are blank.
    static QString AplicarMascara(const QString& texto, const QString& mascara);
    static QString SomenteDigitos(const QString& texto);
    static QString SemPontos(const QString& texto);
    // Without the characters at positions 12, 24, 36 and 48.
    static QString SemPosicoes(const QString& texto);
    // The text cut to the width (its first characters kept) or padded with the
    // fill character on the left or on the right; ZerosEsquerda cuts the same way.
    static QString Completar(const QString& texto, int largura, QChar preenchimento, bool aEsquerda);
    static QString CompletarBrancos(const QString& texto, int largura, bool aEsquerda);
    static QString ZerosEsquerda(const QString& texto, int largura);
    // itensParaToken: every occurrence of each item becomes the token;
    // otherwise each occurrence of the token, in turn, becomes the next item.
    static QString SubstituirTodos(const QString& texto, const QString& token, const QStringList& itens,
                                   bool itensParaToken);
    static QString JuntarInteiros(const QList<int>& lista);
    static qint64 SomaCaracteres(const QString& texto);
    static QChar PrimeiroCaractere(const QString& texto);

    // ------------------------------------------------------------ text checks
    static bool SoDigitos(const QString& texto);
    static bool SoLetras(const QString& texto);
    static bool ApenasZeros(const QString& texto, int n);
    static bool ApenasNoves(const QString& texto, int n);
    static bool SemBrancosDuplos(const QString& texto);
    static bool NaoRepetido(const QString& texto);
    static bool TextoValido(const QString& texto);
    static bool NomeCompleto(const QString& texto);
    static bool EmBranco(const QString& texto);
    static bool CaracteresIguais(const QString& texto);
    static bool ContidoDepoisDoInicio(const QString& parte, const QString& texto);

    // ----------------------------------------------------------- SQL literals
    // Inner quotes are doubled, so no text can leave its literal.
    static QString SqlTexto(const QString& texto);          // "Null" when blank
    static QString SqlCitado(const QString& texto);         // always a literal ('' when empty)
    static QString SqlIndicador(bool valor);                // 'S' / 'N'
    static QString SqlInteiro(int valor);                   // "Null" for 0
    static QString SqlInteiro64(qint64 valor);              // "Null" for 0
    static QString SqlValor(double valor);                  // 15 significant digits; "Null" for 0
    // 'yyyy-mm-dd' (or with " hh:mm:ss" / " hh:mm:ss.zzz"); "NULL" for the empty
    // date and for the invalid date.
    static QString SqlData(TDateTime data, bool somenteData = true, bool comMilissegundos = false);
    // The same values as statement parameters (ExecutarPreparado): a null
    // QVariant exactly where the Sql* forms above write NULL.
    static QVariant ParametroTexto(const QString& texto);      // NULL when blank
    static QVariant ParametroInteiro64(qint64 valor);          // NULL for 0
    static QVariant ParametroValor(double valor);              // the number SqlValor writes; NULL for 0
    static QVariant ParametroData(TDateTime data, bool somenteData = true, bool comMilissegundos = false);

    // ------------------------------------------------------------------ dates
    // "dd/mm/yyyy" (or "yyyymmdd" in the stored form) to a date; the empty date
    // for a blank or zero text, the invalid date for anything else that is not a date.
    static TDateTime TextoParaData(const QString& texto, bool formaArmazenada = false);
    static QString NormalizarTextoData(const QString& texto, bool formaArmazenada = false);
    // "dd/mm/yyyy"; "00/00/0000" for the empty date; empty for the invalid date
    // and for dates not after 01/01/1900.
    static QString DataParaTexto(TDateTime data);
    static bool DataInvalida(TDateTime data);
    // Date text of a file field (see the .cpp); "1" for a number that is not a date.
    QString DataEmCampo(const QString& texto, bool formaArmazenada = false);
    // Checks a date typed in a form; shows prefix + code (error, OK) and answers
    // false when the text is refused.
    bool ValidarCampoData(const QString& texto, const QString& prefixo, const QString& mensagemVazio,
                          const QString& mensagemInvalido);
    // The database server's clock.
    TDateTime DataServidor(bool comHora = false) const;
    // The date in a format of the tokens yyyy, yy, mm, m, dd, d, hh, h, nn, n,
    // ss, s and zzz ("mm" right after an hour is minutes); for a date not above
    // 0, empty (branco) or "00000000".
    static QString DataNoFormato(const QString& formato, bool branco, TDateTime data);
    static QString FormatarDataHora(TDateTime data, const QString& formato);
    static int MesesEntre(TDateTime a, TDateTime b);
    // The business-day test and the payment window of the loaded index edition.
    bool EhDiaUtil(TDateTime data) const;
    bool DataNaJanelaPagamento(TDateTime data) const;
    // "10/05/2018 à 09/06/2018" (curto) or "(entre 10/05/2018 e 09/06/2018)";
    // empty while no edition is loaded.
    QString TextoJanelaPagamento(bool curto) const;

    // ------------------------------------------------------------ identifiers
    static bool ValidarCNPJ(const QString& numero);
    static bool ValidarCNPJ(qint64 numero);
    static bool ValidarCEI(const QString& numero);
    static bool ValidarCEI(qint64 numero);
    // On failure the message code ("0109" / "0038") goes to *codigo when given.
    static bool ValidarPIS(const QString& pis, QString* codigo = nullptr);
    static bool ValidarCPF(const QString& cpf, QString* codigo = nullptr);

    // -------------------------------------------------------------- bar codes
    static int DigitoModulo11(const QString& digitos);
    static QString LinhaDigitavel(const QString& codigo44);
    static QString DigitosLinhaDigitavel(const QString& codigo44);
    static bool ValidarLinhaDigitavel(const QString& texto);
    // The 44-digit bar code of a guide. No two codes composed by this process
    // share an identifier (digits 28-44: the moment to the second and digits
    // 2-8 of the inscription): when the clock's second was already taken for
    // those inscription digits, the code takes the next second not yet used
    // for them, without waiting. Raises ENegocio for an amount that does not
    // fit its eleven digits.
    QString ComporCodigoBarras(qint64 inscricao, TDateTime dataPagamento, double valor);
    static QString CodigoBarrasDaLinha(const QString& linha48);
    // Clock used by ComporCodigoBarras (tests replace it; an empty function
    // restores the real one); a new clock starts a new record of the moments
    // taken. adiantado, when given, is called each time a code takes a later
    // second than the clock's.
    void DefinirRelogio(std::function<QDateTime()> relogio, std::function<void()> adiantado = {});
    // 30 digits: the server's timestamp (yyyymmddhhnnsszzz) and the sum of the
    // character codes of the text modulo 65536 written with 13 digits.
    QString IdentificadorArquivo(const QString& texto) const;
    static QString ComporIdentificadorArquivo(const QDateTime& momento, const QString& texto);

    // ------------------------------------------------------------------ files
    // CO_VERSAO_SISTEMA of the latest row, trimmed, and a blank ("3.3.15 ");
    // comData adds " - " and its date ("3.3.15  - 10/03/2025").
    QString VersaoSistema(bool comData = false) const;
    // Deletes every file of the folder (not the folder, not its subfolders).
    static bool ApagarArquivos(const QString& pasta);
    // Default folders (see the .cpp: "PastasPadrao.ini" beside the executable).
    static QStringList PastasPadrao(const QString& chave, const QStringList& nomes);
    static bool ConferirDataArquivo(const QString& arquivoDados, const QString& arquivoControle);
    static qint64 NumeroControleDataArquivo(const QDateTime& modificacao);
    // Clears the vacancy-refilling marks and the loan marks without loan data.
    // Runs in the caller's open transaction (the payroll import runs it just
    // before its commit, so a stored file never keeps a refilling mark).
    void AjustarAposImportacao() const;

    // ------------------------------------------------ last conversion error
    QString CodigoErroConversao() const;
    QString TextoErroConversao() const;
    void LimparErroConversao();
    void DefinirErroConversao(const QString& codigo, const QString& texto);

private:
    mutable QMutex FTrava;
    QString FErroCodigo;
    QString FErroTexto;
    std::function<QDateTime()> FRelogio;
    std::function<void()> FEspera;
    // The last moment (seconds since the epoch) taken by a bar code, per
    // inscription digits 2-8.
    QHash<QString, qint64> FMomentosCodigo;
};

// The process-wide object.
TUtilitarios* Utilitarios();

// Message codes left by the conversions.
inline const char* const MSG_NUMERO_INVALIDO = "0011";
inline const char* const MSG_DATA_INVALIDA = "0212";
