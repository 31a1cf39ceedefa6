#pragma once
// In-memory dataset: every row of a query, detached from the database, read by
// column name. Returned by TDBUtils::AbrirConsulta; the caller owns it.
#include "store/unTData.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class TDataSet;

// A column of the current row. Reading a NULL gives 0, "" or the empty date.
class TCampo {
public:
    TCampo(const TDataSet* ds, int coluna) : FDataSet(ds), FColuna(coluna) {}
    const QString& Nome() const;
    bool IsNull() const;
    QVariant Valor() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsInt64() const;
    double AsFloat() const;
    TDateTime AsDateTime() const; // NULL -> DataVazia
    QDate AsDate() const;         // NULL -> invalid QDate

private:
    const TDataSet* FDataSet;
    int FColuna;
};

class TDataSet {
public:
    TDataSet() = default;
    explicit TDataSet(QStringList colunas);

    // Filling (used by the session and by tests).
    void AdicionarColuna(const QString& nome);
    void AdicionarLinha(QVector<QVariant> valores);

    // Navigation.
    void First();
    void Next();
    void Last();
    bool Eof() const { return FEof; }
    bool IsEmpty() const { return FLinhas.isEmpty(); }
    int RecordCount() const { return static_cast<int>(FLinhas.size()); }
    int RecNo() const { return FAtual; }
    void MoverPara(int linha);
    // First row whose column, read as text, equals the value; when none, false and Eof.
    bool Locate(const QString& coluna, const QString& valor);
    void Clear();

    // Columns.
    int FieldCount() const { return static_cast<int>(FColunas.size()); }
    const QStringList& Colunas() const { return FColunas; }
    int IndiceColuna(const QString& nome) const; // -1 when absent (case-insensitive)
    bool FieldExists(const QString& nome) const { return IndiceColuna(nome) >= 0; }
    TCampo FieldByName(const QString& nome) const; // raises when the column is absent
    TCampo Fields(int i) const { return TCampo(this, i); }

    QVariant Valor(int coluna) const;
    QVariant Valor(int linha, int coluna) const { return FLinhas.at(linha).at(coluna); }

private:
    QStringList FColunas;
    QVector<QVector<QVariant>> FLinhas;
    int FAtual = 0;
    bool FEof = true;
};

using TDataSetPtr = std::unique_ptr<TDataSet>;
