#pragma once
// The reports by name, as the command line and the windows ask for them: each
// name with its arguments builds its report and runs its query.
#include "guides/unTRelatorio.h"

#include <QStringList>
#include <memory>

struct TCriacaoRelatorio {
    std::unique_ptr<TRelatorio> relatorio; // loaded report; null on failure
    int codigo = 0;                        // 0 ready; 1 no data or failure; 2 wrong arguments
    QString mensagem;                      // no-data message or the failure
    QString codigoMensagem;                // no-data message code ("RE0086")
};

// Names: inconsistencias, fechamento, guia, comprovante, memoria-calculo,
// arquivos-enviados, ocorrencias, saldo-empresa, saldo-trabalhador, ocorrencia-saldo,
// empresas, trabalhadores, alteracoes.
QStringList NomesRelatorios();
// Usage text of the reports (command-line help).
QString UsoRelatorios();
TCriacaoRelatorio CriarRelatorio(const QString& nome, const QStringList& argumentos);
// The catalogue text of a message code, for the no-data answers.
QString TextoMensagemRelatorio(const QString& codigo);
