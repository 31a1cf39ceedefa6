#pragma once
// For the length of a run that does not change the reference tables (a
// payroll's checks), the answers of the business objects' lookups into them
// (TNegocio::Existe and Contar of a statement that reads SVADBT... tables
// only) are kept in memory: each distinct lookup reaches the database once.
// The memory belongs to the thread that holds the object.
class TReferenciasEmMemoria {
public:
    TReferenciasEmMemoria();
    ~TReferenciasEmMemoria();
    TReferenciasEmMemoria(const TReferenciasEmMemoria&) = delete;
    TReferenciasEmMemoria& operator=(const TReferenciasEmMemoria&) = delete;
};
