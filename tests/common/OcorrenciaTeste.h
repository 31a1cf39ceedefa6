/*
 * Builds single records of occurrence files (responsible party, company, worker) and whole
 * rejected-resend files for the tests. Each record is filled field by field through a
 * TRegistroLayout made from a leiaute_ocorrencia or leiaute_reenvio_rejeitado layout, then
 * rendered as text by Linha(). Every field has a fixed default, so a test passes only the values
 * it examines. Inscription and PIS bases go through the Cnpj and Pis helpers of DocumentosTeste
 * before being written as digit fields.
 */
#pragma once
// Small occurrence and rejected-resend files built record by record through
// the shared layout writer, for the tests of both loads.
#include "DocumentosTeste.h"
#include "files/in/unTLayoutOcorrencia.h"
#include "store/unTUtilitarios.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace OcorrenciaTeste {

using DocumentosTeste::Cnpj;
using DocumentosTeste::Pis;

// A responsible-party record. estado and mensagem are parameters so a test can build a record in
// another state or with another message text, while the inscription, name and message code stay
// fixed.
inline QString Responsavel(const QString& identificacao, const QString& estado = "1", int sequencia = 1,
                           const QString& mensagem = "RESPONSAVEL ACATADO") {
    TRegistroLayout r(leiaute_ocorrencia::Responsavel());
    r.Numero("tipoInscricao", 1).Digitos("inscricao", Cnpj("112223330001")).Texto("nome", "ESCRITORIO CONTABIL")
        .Texto("identificacao", identificacao).Numero("aplicativo", 1).Texto("estado", estado)
        .Digitos("codigoMensagem", "0001").Texto("mensagem1", mensagem).Texto("mensagem2", "")
        .Numero("sequencia", sequencia);
    return r.Linha();
}

// A company record. A test can vary the guide identifier, the CNPJ base and the name; sequencia
// has no default, so the caller sets each record's position in the file.
inline QString Empresa(int sequencia, const QString& guia = "12345", const QString& base = "443332220001",
                       const QString& nome = "EMPRESA MODELO") {
    TRegistroLayout r(leiaute_ocorrencia::Empresa());
    r.Numero("tipoInscricao", 1).Digitos("inscricao", Cnpj(base)).Texto("nome", nome)
        .Numero("estabelecimento", 7).Digitos("identificadorGuia", guia).Digitos("codigoMensagem", "0002")
        .Texto("mensagem1", "EMPRESA PROCESSADA").Numero("sequencia", sequencia);
    return r.Linha();
}

// A worker record. mensagemParte2 defaults to a null QString, so mensagem2 is filled as an empty
// text field unless a test supplies a continuation of the message.
inline QString Trabalhador(int sequencia, const QString& pisBase = "1205641254",
                           const QString& nome = "JOAO DA SILVA", const QString& chave = "1234567890123456789012",
                           const QString& mensagemParte2 = QString()) {
    TRegistroLayout r(leiaute_ocorrencia::Trabalhador());
    r.Numero("tipoInscricao", 1).Digitos("inscricao", Cnpj("443332220001")).Digitos("pis", Pis(pisBase))
        .Digitos("admissao", "20200115").Numero("categoria", 1).Texto("nome", nome)
        .Texto("codigoTrabalhador", "123").Texto("movimentacao", "I1").Digitos("dataMovimentacao", "20240310")
        .Texto("saque", "01").Texto("pensao", "N").Texto("chave", chave).Digitos("validadeGuia", "20240420")
        .Texto("baseDados", "SP").Digitos("codigoMensagem", "0003").Texto("mensagem1", "MOTIVO: ACATADO")
        .Texto("mensagem2", mensagemParte2).Numero("sequencia", sequencia);
    return r.Linha();
}

// Puts a text at a 1-based position of a line.
inline void Por(QString& linha, int posicao, const QString& texto) { linha.replace(posicao - 1, texto.size(), texto); }

// A rejected-resend file: header, one guide per occurrence code, trailer
// counting the guides (or `contagem` when not negative).
inline QStringList Reenvio(const QStringList& ocorrencias, const QString& identificador, int contagem = -1) {
    namespace R = leiaute_reenvio_rejeitado;
    // The list is built in file order: header first, one guide per occurrence, trailer last.
    QStringList l;
    TRegistroLayout h(R::Cabecalho());
    h.Data("data", QDateParaData(QDate(2024, 5, 10))).Numero("tipoInscricao", 1)
        .Digitos("inscricao", Cnpj("112223330001")).Texto("nome", "ESCRITORIO CONTABIL")
        .Digitos("identificador", identificador);
    l << h.Linha();
    for (const QString& oc : ocorrencias) {
        TRegistroLayout g(R::Guia());
        // Every guide shares the company, the payment date and a 44-character bar code of repeated
        // '8'. Only the occurrence code differs from one guide to the next.
        g.Numero("tipoInscricao", 1).Digitos("inscricao", Cnpj("443332220001"))
            .Data("pagamento", QDateParaData(QDate(2024, 4, 20))).Digitos("codigoBarras", QString(44, '8'))
            .Texto("ocorrencia", oc);
        l << g.Linha();
    }
    TRegistroLayout t(R::Trailer());
    // With the default of -1 the trailer counts the guides actually written; for example, three
    // occurrences give quantidade 3. A contagem of 0 or more writes that number instead, which
    // lets a trailer disagree with the guides.
    t.Numero("quantidade", contagem < 0 ? ocorrencias.size() : contagem);
    l << t.Linha();
    return l;
}

} // namespace OcorrenciaTeste
