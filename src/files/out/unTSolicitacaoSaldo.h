#pragma once
// The two request files the employer sends to the operator:
//  - TSolicitacaoSaldoRecisorio: the balance request "SolicitacaoIS.QY"
//    (67-character records 0, 1, 2, 9), registered as file type 7 and sealed
//    as an envelope ("SolicitacaoIS.QYX" proposed);
//  - TReenvioArqProcessado: the resend request of processed guides
//    (90-character records 0, 1, 9), registered as file type 6 and sealed.
// Both compose their lines with the shared layout writer; the plain file is
// deleted once sealed. A register entry made before a failed sealing stays.
#include "files/in/unTArqFolha.h"
#include "files/out/unTArquivo.h"
#include "registry/unTChaveVinculo.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

inline const char* const NOME_SOLICITACAO_SALDO = "SolicitacaoIS.QY";
inline const char* const NOME_ENVELOPE_SOLICITACAO_SALDO = "SolicitacaoIS.QYX";
inline const char* const NOME_REENVIO = "GuiaTOLV.QY";
inline const char* const NOME_ENVELOPE_REENVIO = "GuiaTOLV.QYX";

// A company chosen for the balance request: all its workers, or only the
// bonds chosen among them.
struct TEmpresaSolicitada {
    int TipoInscricao = 1;
    qint64 Inscricao = 0;
    QString Nome;
    bool TodosTrabalhadores = true;
    QVector<TChaveVinculo> Vinculos;
};

// A bond of a company as the request window lists it.
struct TVinculoSolicitado {
    TChaveVinculo Chave;
    QString Nome;
    int EstadoMovimento = 0;
};

class TEnvelopeProvisorio;

class TSolicitacaoSaldoRecisorio : public TArquivo {
public:
    TSolicitacaoSaldoRecisorio();

    // The whole job for the chosen envelope path: compose, seal under a
    // provisional name, register (one commit), put the envelope in place.
    // Only the entries of record type "40" are used, in list order. False
    // (message code left) when there is nothing to request ("0088"), the
    // register refused ("0144") or the sealing failed (its code).
    bool GerarSolicitacao(const TArrRegRegistro& chaves, const QString& caminhoEnvelope);
    bool RegistrarSolicitacao(const QString& identificador, const QString& nomeArquivo, const TArrRegRegistro& chaves);
    // Seals Linhas into the provisional envelope (put in place by the caller
    // after the register's commit).
    bool SelarSolicitacao(TEnvelopeProvisorio& envelope, const QString& identificador);

    // Composes Linhas (header, companies and workers, trailer) and returns the
    // file identifier; raises ENegocio on a field that does not fit.
    QString MontarLinhas(const TArrRegRegistro& chaves);

    // The worker keys of every bond of the registry (all companies, ordered by
    // inscription type and number, then PIS), as record type "40" entries;
    // with a company given, the bonds of that company only.
    static TArrRegRegistro ChavesDoCadastro(int tipoInscricao = -1, qint64 inscricao = -1);

    // The companies of the registry (inscription type and number order) and
    // the bonds of one of them (PIS order) with their movement states.
    static QVector<TEmpresaSolicitada> EmpresasDoCadastro();
    static QVector<TVinculoSolicitado> VinculosDaEmpresa(int tipoInscricao, qint64 inscricao);

    // The worker keys of a choice of companies: the companies ordered by
    // inscription type (otherwise as given), within a company its bonds by
    // PIS. "" when the keys were built; "0116" when no company was chosen,
    // "0228" when a company has no chosen worker, "0350" when a company has
    // no bond (or a chosen bond is not one of its bonds).
    static QString ChavesDaSelecao(QVector<TEmpresaSolicitada> empresas, TArrRegRegistro& chaves);

    void DefinirBibliotecaSelo(const QString& b) { FBiblioteca = b; }
    // Replaces the server clock (tests).
    void DefinirRelogio(std::function<QDateTime()> r) { FRelogio = std::move(r); }
    const QString& Identificador() const { return FIdentificador; }
    const QString& CaminhoEnvelope() const { return FEnvelope; }

private:
    QDateTime Agora() const;
    QString FBiblioteca;
    std::function<QDateTime()> FRelogio;
    QString FIdentificador;
    QString FEnvelope;
};

// One guide of a resend request.
struct TGuiaReenvio {
    int TipoInscricao = 1;
    QString Inscricao;        // digits
    TDateTime Pagamento = DataVazia;
    QString LinhaDigitavel;   // 48 digits
};

class TReenvioArqProcessado : public TArquivo {
public:
    TReenvioArqProcessado();
    // The guide's checks in order; "" when it may be added, else the code
    // ("0240", "0239", "0021"/"0018", "0063", "0241", "0242", "0471").
    static QString ValidarGuia(const TGuiaReenvio& guia, const QVector<TGuiaReenvio>& existentes);
    // The 44-digit bar code of a 48-digit typeable line (the check digits out).
    static QString CodigoBarras(const QString& linha48);

    bool GerarReenvio(const QVector<TGuiaReenvio>& guias, const QString& caminhoEnvelope);
    QString MontarLinhas(const QVector<TGuiaReenvio>& guias);
    bool RegistrarReenvio(const QString& nomeArquivo, const QVector<TGuiaReenvio>& guias);
    bool SelarReenvio(TEnvelopeProvisorio& envelope);

    void DefinirBibliotecaSelo(const QString& b) { FBiblioteca = b; }
    void DefinirRelogio(std::function<QDateTime()> r) { FRelogio = std::move(r); }
    const QString& Identificador() const { return FIdentificador; }
    const QString& CaminhoEnvelope() const { return FEnvelope; }

private:
    QDateTime Agora() const;
    QString FBiblioteca;
    std::function<QDateTime()> FRelogio;
    QString FIdentificador;
    QString FEnvelope;
    int FTipoResp = 0;
    qint64 FInscResp = 0;
    QString FNomeResp;
};
