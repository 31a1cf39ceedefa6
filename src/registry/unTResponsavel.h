#pragma once
// The responsible party: the one employer (or accountant) on whose behalf the
// termination file is written. Its row of SVADBG02_EMPRESA is in state 'R'
// (responsible only) or 'A' (also a registered company); its key is also kept
// in SVADBG01_ABERTURA_RECOLHIMENTO with the payment date of the open movement.
#include "registry/unTEstabelecimento.h"

#include <QString>

class TResponsavel : public TEstabelecimento {
public:
    TResponsavel();

    // The row in state 'R' (or, when there is none, 'A'); true when found.
    // A database failure leaves 0144 and answers false.
    bool CarregarResponsavel();

    // Contact name: 0097 when it is empty, begins with a blank, holds anything
    // but letters and blanks, is one repeated character or has two blanks
    // together; 0177 when a letter or blank occurs three times in a row.
    bool ValidarContato();
    static bool RegraContato(const QString& contato, QString* codigo = nullptr);

    // Inserts the responsible party as a new row in state 'R'. A database
    // failure leaves 0144 and raises.
    bool IncluirResponsavel();

    // Saves the edited responsible party. The old key and state are those of
    // the responsible row now in the database (or the ones given): a new key
    // gets a new 'R' row, or turns the company of that key into 'A'; the old
    // row is deleted ('R') or left as the company 'E' ('A'). The open
    // movement follows the key. False on a database failure (no code).
    bool GravarResponsavel();
    bool GravarResponsavel(int tipoAntigo, qint64 numeroAntigo, const QString& estadoAntigo);

    // Writes the payment date (and the responsible party's key) into the open
    // movement row, inserting it when the table is empty; 0144 on failure.
    bool GravarDataPagamento();

private:
    void ExecutarIncluir();
};
