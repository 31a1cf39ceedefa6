#pragma once
// Envelopes of the operator's secure channel, made and opened by the sealing
// library (libtvlselo.so), which is loaded at run time, called by export name
// and freed with the wrapper.
//
// Selar puts files and the business fields of the stamp into an envelope;
// Abrir checks an envelope (and, when asked, its file identifier "nra") and
// takes one of its files out. Both answer true or false and leave the message
// code of the failure in CodigoMensagem(), for the caller to show with its
// prefix:
//   "1147"  the library cannot be loaded or lacks an export ("1146" when the
//           missing one is ValidaEnvelope)
//   sealing: "0489" starting or adding a file failed, "0490" writing the stamp
//            failed, "0491" writing the envelope failed
//   opening: "0488" the envelope is refused (invalid, unreadable, or not the
//            expected identifier), "0489" the file cannot be taken out,
//            "0490" writing it failed
// The code of the last refused library call alone is in CodigoChamada()
// ("1147", "1108", "1146", "1117").
#include <QLibrary>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The files to seal, by name inside the sealing folder, in order.
class TArquivosTVL {
public:
    void Adicionar(const QString& nome) { FNomes.append(nome); }
    void Limpar() { FNomes.clear(); }
    const QStringList& Nomes() const { return FNomes; }
    int Quantidade() const { return static_cast<int>(FNomes.size()); }
    bool Vazio() const { return FNomes.isEmpty(); }

private:
    QStringList FNomes;
};

// The business fields of the stamp, in order ("tparquivo" = "3", "nra" = ...).
class TSeloTVL {
public:
    void Adicionar(const QString& nome, const QString& valor) { FCampos.append({nome, valor}); }
    void Limpar() { FCampos.clear(); }
    const QList<QPair<QString, QString>>& Campos() const { return FCampos; }
    // The value of a field; empty when absent.
    QString Valor(const QString& nome) const;

private:
    QList<QPair<QString, QString>> FCampos;
};

class TEnvelopadorTVL {
public:
    // The library's file name ("libtvlselo.so") or a full path. A bare name
    // is looked up in the application folder, then in the executable's folder,
    // then in the system's default search path.
    explicit TEnvelopadorTVL(const QString& biblioteca = QString::fromLatin1(BIBLIOTECA_PADRAO));
    ~TEnvelopadorTVL();
    TEnvelopadorTVL(const TEnvelopadorTVL&) = delete;
    TEnvelopadorTVL& operator=(const TEnvelopadorTVL&) = delete;

    // Seals the files (in `pasta`) with the stamp into pasta/nomeEnvelope.
    // The input files are deleted in every case, sealed or not.
    bool Selar(const QString& pasta, const QString& nomeEnvelope, const TSeloTVL& selo,
               const TArquivosTVL& arquivos);
    // Checks pasta/nomeEnvelope and takes `arquivo` out into `pasta`. With an
    // expected identifier, the stamp's "nra" must equal it.
    bool Abrir(const QString& pasta, const QString& nomeEnvelope, const QString& identificadorEsperado,
               const QString& arquivo);
    // After a successful Abrir: a stamp field read from the envelope (the
    // business field "nra", or a whole key "TVLStamp...."); empty when absent.
    QString LerCampoSelo(const QString& nome);

    // Loads the library (done by Selar and Abrir). False with "1147" when it
    // cannot be loaded.
    bool CarregarBiblioteca();
    bool BibliotecaCarregada() const { return FBiblioteca.isLoaded(); }
    // Where the library was loaded from (empty while not loaded).
    QString CaminhoBiblioteca() const;

    const QString& CodigoMensagem() const { return FCodigoMensagem; }
    const QString& CodigoChamada() const { return FCodigoChamada; }

    // The text that tells a failure of making or opening an envelope, for the
    // codes "0489", "0490" and "0491" (bare or after a two-character prefix:
    // then shown as "SS0489 - ..."). The catalogue's rows of those numbers tell
    // the registry's own meanings, so a sealing failure is shown with this
    // text. Empty for any other code (the catalogue's text applies).
    static QString TextoFalha(const QString& codigo);

    // The calls of the library, one by one: true when the call returned 0;
    // otherwise false with CodigoChamada() set.
    bool IniciaEnvelopador(int modo, const QString& pasta);
    int CriaEnvelopadorHandle();
    bool InsereArquivo(int handle, const QString& caminho, int tipo, const QString& texto);
    bool EscreveSeloDeEnvio(int handle, const QString& chave, int numero, const QString& valor);
    bool LeSeloDeEnvio(int handle, const QString& chave, int numero, QString& valor);
    bool AtualizaMudancasEmEnvelope(int handle, const QString& envelope, int a, int b, int c);
    bool ValidaEnvelope(const QString& envelope);
    bool CarregaListaDeArquivos(int handle, const QString& envelope);
    bool CarregaDadosSelo(int handle, const QString& envelope);

    static constexpr const char* BIBLIOTECA_PADRAO = "libtvlselo.so";
    static constexpr const char* CHAVE_NIVEL = "TVLStamp.envelope.requiredlevel";
    static constexpr const char* CHAVE_NOME_ARQUIVO = "TVLStamp.content.file.name";
    static constexpr const char* PREFIXO_CAMPO = "TVLStamp.bussinessinfo.field.";
    // The number given to the first business field (the two fixed fields pass 0).
    static constexpr int PRIMEIRO_NUMERO_CAMPO = 1;

private:
    // The export, or nullptr with CodigoChamada() = "1147" ("1146" for
    // ValidaEnvelope) when the library or the export is missing.
    void* Funcao(const char* nome);
    void Falhar(const QString& codigo) { FCodigoMensagem = codigo; }

    QString FNome;
    QLibrary FBiblioteca;
    bool FTentouCarga = false;
    bool FFalhaCarga = false;
    int FHandleAberto = 0;
    QString FCodigoMensagem;
    QString FCodigoChamada;
};
