#pragma once
// What the search window finds (companies or workers in the database) and the
// tagged text the filter dialogs hand back to their callers.
#include "store/unTData.h"

#include <QList>
#include <QString>

// Search key of the search window.
enum TChavePesquisa { cpNome = 0, cpCNPJ = 1, cpCEI = 2, cpPIS = 3 };

struct TItemLocalizado {
    int Tipo = 0;              // 0 company, 1 worker
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    qint64 PIS = 0;            // worker rows
    int Categoria = 0;         // worker rows
    TDateTime DataAdmissao = DataVazia; // worker rows
    QString Nome;              // corporate name or worker name
};

// Companies (trabalhador false) by name (containing the upper-cased text) or
// by CNPJ / CEI; workers' bonds by name or by PIS. The text is taken as typed
// (trimmed); an empty text finds nothing.
QList<TItemLocalizado> LocalizarCadastro(bool trabalhador, TChavePesquisa chave, const QString& texto);

// The longest text the search box takes for a key and a target.
int TamanhoConteudo(bool trabalhador, TChavePesquisa chave);

// The tagged text of a filter dialog, from the first non-empty box in the
// order protocol (when, without its points, it is not blank), inscription,
// name (upper-cased), PIS. Empty when nothing was typed.
struct TCamposFiltro {
    QString Protocolo;
    QString Inscricao;
    QString Nome;
    QString PIS;
};
QString TextoFiltro(const TCamposFiltro& campos, const QString& rotuloInscricao, const QString& rotuloNome);

inline const char* const ROTULO_INSCRICAO = "INSCRICAO-";
inline const char* const ROTULO_RAZAO = "RAZAO-";
inline const char* const ROTULO_PIS = "PIS/PASEP-";
inline const char* const ROTULO_NOME = "NOME-";
inline const char* const ROTULO_PROTOCOLO = "PROTOCOLO-";
