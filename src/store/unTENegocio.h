#pragma once
// The program's error for a broken business rule: raised with a text for the
// user when a job or an operation must stop. Anything not caught on the way
// reaches the application error handler.
#include <QString>
#include <stdexcept>

class ENegocio : public std::runtime_error {
public:
    explicit ENegocio(const QString& texto) : std::runtime_error(texto.toStdString()), FTexto(texto) {}
    const QString& Texto() const { return FTexto; }

private:
    QString FTexto;
};
