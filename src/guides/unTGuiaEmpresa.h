#pragma once
// The stored guides of a termination file: the company (totalising) guide,
// keyed by the digitable line of its bar code, and under it one individual
// guide per worker bond with the bond's data and the twenty amounts.
//
// A guide generated here is stored first under the digitable line of a bar
// code of 44 nines and moved to the real one (DefinirCodigoBarras) once the
// company's total is known; the processed-guides file completes it with bank,
// branch and the payment and processing dates (GravarGuiaRetornada).
#include "store/unTData.h"

#include <QHash>
#include <QString>
#include <QStringList>

class TGuiaEmpresa {
public:
    QString CodigoBarras;          // 48-digit digitable line
    QString Identificador;         // NU_IDENTIFICADOR_ARQUIVO
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial, Logradouro, Bairro, Localidade, UF;
    qint64 Cep = 0, DDD = 0, Telefone = 0, Fpas = 0, Simples = 0, Cnae = 0;
    QString Banco, Agencia;
    TDateTime Recolhimento = DataVazia, Quitacao = DataVazia, Processamento = DataVazia;
    double Total = 0;

    // Every column but the bar code updated (bank and branch null) when the bar
    // code exists; otherwise the whole row inserted. False on a database error.
    bool GravarGuiaEmpresa();
    // Existing bar code: only bank, branch and the three dates; otherwise the
    // row without total.
    bool GravarGuiaRetornada();
    // Moves the guide (and its individual guides) from one digitable line to
    // another and sets the total.
    static bool DefinirCodigoBarras(const QString& antigo, const QString& novo, double total);
    // Deletes the guides (company and individual) of a file.
    static bool ExcluirPorArquivo(const QString& identificador);
};

class TGuiaTrabalhador {
public:
    QString CodigoBarras;
    qint64 PIS = 0;
    int Categoria = 0;
    TDateTime Admissao = DataVazia;
    QString Nome;
    TDateTime Opcao = DataVazia, Movimentacao = DataVazia, Dissidio = DataVazia, Nascimento = DataVazia;
    QString CodigoMovimentacao;
    qint64 Aviso = 0, CTPS = 0, SerieCTPS = 0, TipoTomador = 0, InscricaoTomador = 0;
    double RemuneracaoAnterior = 0, RemuneracaoRescisao = 0, AvisoPrevio = 0, BaseMulta = 0;
    // The twenty amounts by column name (leiaute_rescisorio::ColunasValores()).
    QHash<QString, double> Valores;

    // Update of all columns when the row of the bar code and bond exists,
    // insert otherwise. False on a database error.
    bool GravarGuiaTrabalhador();
};
