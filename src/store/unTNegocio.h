#pragma once
// The base of every business object: it reads its rows through the SQL session
// as an in-memory dataset that it owns, walks them row by row and copies the
// columns of the current row into its own attributes (CarregarAtributos).
// Checks leave the code of the message to show in CodigoMensagem() and answer
// false instead of raising.
//
// A subclass:
//   - sets FSelect ("SELECT ...") and FFrom ("FROM ... JOIN ...") in DefinirSQL,
//     and calls DefinirSQL() in each of its constructors;
//   - copies the columns in CarregarAtributos, after calling the base;
//   - releases in Limpar the related objects it created on access
//     (see Relacionado below);
//   - reads with Consultar("WHERE ... ORDER BY ...") and walks with
//     Primeiro / Fim / Proximo.
#include "store/unTDBUtils.h"
#include "store/unTDataSet.h"
#include "store/unTENegocio.h"

#include <QString>
#include <memory>

class TNegocio {
public:
    TNegocio();
    virtual ~TNegocio();
    TNegocio(const TNegocio&) = delete;
    TNegocio& operator=(const TNegocio&) = delete;

    // Sets the select list and the from clause.
    virtual void DefinirSQL() = 0;
    // Releases the related objects created on access, so that the next access
    // creates (and loads) them again for the new row. Nothing here.
    virtual void Limpar();
    // Copies the current row into the attributes; here only Limpar.
    virtual void CarregarAtributos();

    // Takes the dataset; an older one is released first (Limpar, then its rows
    // emptied, then freed).
    void AtribuirDataSet(TDataSetPtr dataSet);

    // Every operation below raises ENegocio("DataSet não inicializado") before
    // the first query.
    TDataSet& DataSet() const;
    TCampo Campo(const QString& coluna) const;
    bool CampoExiste(const QString& coluna) const;
    // First row whose column, read as text, equals the value; that row is
    // loaded. When none: false, the attributes untouched, Fim() true.
    bool Localizar(const QString& coluna, const QString& valor);
    void Primeiro();
    void Proximo();
    bool Fim() const;
    int Quantidade() const;

    bool TemDataSet() const { return static_cast<bool>(FDataSet); }
    const QString& CodigoMensagem() const { return FCodigoMensagem; }
    void DefinirCodigoMensagem(const QString& codigo) { FCodigoMensagem = codigo; }
    void LimparCodigoMensagem() { FCodigoMensagem.clear(); }
    const QString& TextoSelect() const { return FSelect; }
    const QString& TextoFrom() const { return FFrom; }
    // True on creation: related objects are loaded by key when first accessed.
    bool CarregarRelacionados() const { return FCarregarRelacionados; }
    void DefinirCarregarRelacionados(bool carregar) { FCarregarRelacionados = carregar; }
    TDBUtils* Sessao() const { return FSessao; }

    // The first column of the first row of a query as a whole number (a
    // COUNT); 0 when the query has no row.
    int Contar(const QString& sql) const { return Contar(FSessao, sql); }
    // True when the query has a row.
    bool Existe(const QString& sql) const { return Existe(FSessao, sql); }
    // The same on a given session, for code that has no business object.
    static int Contar(TDBUtils* sessao, const QString& sql);
    static bool Existe(TDBUtils* sessao, const QString& sql);

protected:
    // Runs FSelect + " " + FFrom + " " + clausulas, takes the result and goes to
    // its first row. True when it has rows.
    bool Consultar(const QString& clausulas = QString());
    // The same with a whole statement of the subclass's own.
    bool ConsultarSQL(const QString& sql);

    // The related object held in `membro`, created on first access; when load
    // related is on, `carregar(objeto)` then loads it by key. Limpar resets
    // the member (membro.reset()).
    template <class T, class F>
    T* Relacionado(std::unique_ptr<T>& membro, F&& carregar) {
        if (!membro) {
            membro = std::make_unique<T>();
            if (FCarregarRelacionados) carregar(*membro);
        }
        return membro.get();
    }

    QString FCodigoMensagem;
    QString FSelect;
    QString FFrom;
    bool FCarregarRelacionados = true;
    TDBUtils* FSessao = nullptr;

private:
    TDataSet& Exigir() const;
    TDataSetPtr FDataSet;
};
