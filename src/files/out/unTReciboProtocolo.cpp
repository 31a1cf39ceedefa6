/*
 * Reads the secure channel's receipt of a sent file and stores its protocol in the register entry
 * of that file. Ler bounds the file's size and hands its bytes to LerConteudo. LerConteudo resets
 * every field, accepts only a single well-formed footer, and keeps the content id, protocol code,
 * date and raw signature. Registrar then needs those fields: it verifies the signature, loads the
 * entry, confirms the file has totalising guides, and only then writes the protocol through
 * TProtocolo. Every refusal goes through Falhar, which leaves the code and returns false, so
 * callers read CodigoMensagem after any false.
 */
#include "files/out/unTReciboProtocolo.h"

#include "files/out/unTProtocolo.h"
#include "store/unTArquivoEntrada.h"
#include "store/unTDBUtils.h"
#include "store/unTErro.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QXmlStreamReader>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <memory>

namespace {

// "dd/mm/yyyy", "yyyy-mm-dd", either with a time after it.
TDateTime LerDataProtocolo(const QString& texto) {
    // The slash formats are tried longest first, because fromString needs the whole text to match
    // and "dd/MM/yyyy" alone refuses a text with a time after the date. Only the day of any match
    // is kept; the time is dropped.
    const QString t = texto.trimmed();
    for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid()) return QDateParaData(dt.date());
    }
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid()) return QDateParaData(dt.date());
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? QDateParaData(d) : DataInvalida;
}

} // namespace

QString TReciboProtocolo::TextoMensagem(const QString& codigo) {
    const QString c = codigo.trimmed();
    // Only a code of four or six characters ending in 0491 gets the text: "FE0491" gives "FE0491 -
    // " followed by the text, "0491" gives the text alone, and "10491" (five characters) or
    // "FE0144" give an empty string.
    if (c.right(4) != QLatin1String("0491") || (c.size() != 4 && c.size() != 6)) return QString();
    const QString texto = QStringLiteral("A assinatura do recibo do protocolo é inválida: o recibo não foi registrado.");
    return c.size() == 6 ? c + QStringLiteral(" - ") + texto : texto;
}

bool TReciboProtocolo::Falhar(const char* codigo) {
    FCodigo = QString::fromLatin1(codigo);
    return false;
}

bool TReciboProtocolo::Ler(const QString& caminho) {
    FMotivoLeitura.clear();
    QFile f;
    if (!AbrirArquivoEntrada(f, caminho, TAMANHO_MAXIMO_RECIBO, &FMotivoLeitura)) {
        FIdentificador.clear();
        return Falhar("FE0151");
    }
    // Bounded: the size was checked on the open handle, and no more is read.
    const QByteArray conteudo = f.read(TAMANHO_MAXIMO_RECIBO + 1);
    // Reading one byte past the limit tells a file that grew after the open-time size check; that
    // or a read error gives FE0151 with its own reason text.
    if (conteudo.size() > TAMANHO_MAXIMO_RECIBO || f.error() != QFileDevice::NoError) {
        FIdentificador.clear();
        FMotivoLeitura = conteudo.size() > TAMANHO_MAXIMO_RECIBO
                             ? QString::fromUtf8("Arquivo recusado: %1 é grande demais para um recibo.").arg(caminho)
                             : QString::fromUtf8("Erro de leitura no arquivo %1.").arg(caminho);
        return Falhar("FE0151");
    }
    return LerConteudo(conteudo);
}

bool TReciboProtocolo::LerConteudo(const QByteArray& xml) {
    FIdentificador.clear();
    FProtocolo.clear();
    FAssinatura.clear();
    FData = DataVazia;
    FCodigo.clear();
    // Only a well-formed receipt is read: the whole document parses, and no
    // entity reference is left unresolved (with a document type pointing
    // elsewhere the parser would otherwise skip an undeclared entity and keep
    // the text around it).
    QXmlStreamReader leitor(xml);
    while (!leitor.atEnd())
        if (leitor.readNext() == QXmlStreamReader::EntityReference) return Falhar("FE0348");
    if (leitor.hasError()) return Falhar("FE0348");
    QDomDocument doc;
    if (!doc.setContent(xml)) return Falhar("FE0348");
    const QDomNodeList rodapes = doc.elementsByTagName(QStringLiteral("footer"));
    if (rodapes.size() != 1) return Falhar("FE0348");
    const QDomElement rodape = rodapes.at(0).toElement();
    // Each field is the trimmed text of the footer's first direct child of that name; a missing
    // child gives an empty string, which the test below refuses.
    auto texto = [&](const char* nome) { return rodape.firstChildElement(QLatin1String(nome)).text().trimmed(); };
    const QString assinatura = texto("signature");
    const QString id = texto("content_id");
    const QString protocolo = texto("protocol_id");
    const TDateTime data = LerDataProtocolo(texto("protocol_date"));
    if (assinatura.isEmpty() || id.isEmpty() || protocolo.isEmpty() || protocolo.size() > 32 ||
        data == DataInvalida)
        return Falhar("FE0348");
    FIdentificador = id;
    FProtocolo = protocolo;
    FData = data;
    FAssinatura = assinatura.toLatin1();
    return true;
}

bool TReciboProtocolo::AssinaturaValida(const QByteArray& assinatura) {
    QByteArray der;
    PKCS7* p7 = nullptr;
    // The signature is PEM when the armour marker is present. Otherwise it is base64 of DER:
    // spaces, tabs and line breaks are removed first, and any other bad character aborts the
    // decode.
    if (assinatura.contains("-----BEGIN")) {
        BIO* b = BIO_new_mem_buf(assinatura.constData(), static_cast<int>(assinatura.size()));
        if (b) p7 = PEM_read_bio_PKCS7(b, nullptr, nullptr, nullptr);
        BIO_free(b);
    } else {
        const auto r = QByteArray::fromBase64Encoding(QByteArray(assinatura).replace('\n', "").replace('\r', "")
                                                          .replace(' ', "").replace('\t', ""),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!r) return false;
        der = *r;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        p7 = d2i_PKCS7(nullptr, &p, static_cast<long>(der.size()));
    }
    if (!p7) {
        ERR_clear_error();
        return false;
    }
    std::unique_ptr<PKCS7, decltype(&PKCS7_free)> guarda(p7, PKCS7_free);
    // Signed data with its content attached; the signature only: the
    // signer's certificate is taken from the message and not checked.
    if (!PKCS7_type_is_signed(p7) || PKCS7_get_detached(p7)) {
        ERR_clear_error();
        return false;
    }
    X509_STORE* loja = X509_STORE_new();
    BIO* saida = BIO_new(BIO_s_mem());
    // With an empty store and PKCS7_NOVERIFY, only the signature over the attached content is
    // checked, against the certificate carried in the message. The content is written to a memory
    // BIO that is then discarded; success is a return of 1.
    const int ok = PKCS7_verify(p7, nullptr, loja, nullptr, saida, PKCS7_NOVERIFY);
    BIO_free(saida);
    X509_STORE_free(loja);
    ERR_clear_error();
    return ok == 1;
}

bool TReciboProtocolo::VerificarAssinatura() {
    if (FAssinatura.isEmpty() || !AssinaturaValida(FAssinatura)) return Falhar("FE0491");
    return true;
}

bool TReciboProtocolo::Registrar() {
    // Order of checks: the receipt was read, the signature verifies (VerificarAssinatura leaves
    // FE0491), the entry loads, and it has at least one totalising guide. Only then is the entry
    // changed, so any refusal changes nothing.
    if (FIdentificador.isEmpty()) return Falhar("FE0348");
    if (!VerificarAssinatura()) return false;
    TProtocolo p;
    p.Identificador = FIdentificador;
    if (!p.Carregar()) return Falhar("FE0486");
    try {
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT COUNT(*) FROM SVADBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = " +
            TUtilitarios::SqlTexto(FIdentificador));
        ds->First();
        if (ds->Fields(0).AsInteger() == 0) return Falhar("FE0486");
    } catch (const EBancoDados&) {
        return Falhar("FE0486");
    }
    p.Protocolo = FProtocolo;
    p.DataProtocolo = FData;
    if (!p.Alterar()) return Falhar("0144");
    FCodigo.clear();
    return true;
}
