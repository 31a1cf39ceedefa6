#pragma once
// The secure channel's receipt of a sent file: an XML document whose "footer"
// element holds "signature" (an attached PKCS #7 signed message, base64 or
// PEM), "content_id" (the file identifier), "protocol_id" (the protocol code)
// and "protocol_date". Registering it checks the signature (the signature
// only: the signer's certificate is not checked) and stores the protocol code
// and date in the register entry of the file. Any refusal leaves a message
// code ("FE" + four digits) and changes nothing.
#include "store/unTData.h"

#include <QByteArray>
#include <QString>

class TReciboProtocolo {
public:
    // Reads the receipt. False ("FE0151" unreadable, "FE0348" not a
    // well-formed XML document, an entity reference left unresolved, or no
    // complete footer) with nothing kept.
    bool Ler(const QString& caminho);
    // Reads from the bytes of a receipt (same codes).
    bool LerConteudo(const QByteArray& xml);
    // True when the signature is a well-formed attached PKCS #7 message whose
    // signature verifies; "FE0491" otherwise.
    bool VerificarAssinatura();
    // The whole registration: signature, the entry and its guides ("FE0486"
    // when the file is unknown or has no guides), the protocol stored.
    bool Registrar();

    const QString& Identificador() const { return FIdentificador; }
    const QString& Protocolo() const { return FProtocolo; }
    TDateTime DataProtocolo() const { return FData; }
    const QString& CodigoMensagem() const { return FCodigo; }
    // Why Ler could not read the file (missing, not a regular file, no
    // permission, too large); empty otherwise.
    const QString& MotivoLeitura() const { return FMotivoLeitura; }

    // The signature check alone (the bytes of the "signature" element).
    static bool AssinaturaValida(const QByteArray& assinatura);
    // The text of a code left by the registration when it has a meaning of
    // its own here ("FE0491": the receipt's signature is invalid; the
    // catalogue's row 491 tells the registry's meaning); empty for any other
    // code (the catalogue's text applies).
    static QString TextoMensagem(const QString& codigo);

private:
    bool Falhar(const char* codigo);
    QString FIdentificador;
    QString FProtocolo;
    TDateTime FData = DataVazia;
    QByteArray FAssinatura;
    QString FCodigo;
    QString FMotivoLeitura;
};

// The largest receipt read: a receipt is a few kilobytes of XML.
inline constexpr qint64 TAMANHO_MAXIMO_RECIBO = 4LL * 1024 * 1024;
