#include "store/unTNegocio.h"

TNegocio::TNegocio() : FSessao(DBUtils()) {}

TNegocio::~TNegocio() {
    if (FDataSet) FDataSet->Clear();
}

int TNegocio::Contar(TDBUtils* sessao, const QString& sql) {
    auto ds = sessao->AbrirConsulta(sql);
    ds->First();
    return ds->Eof() ? 0 : ds->Fields(0).AsInteger();
}

bool TNegocio::Existe(TDBUtils* sessao, const QString& sql) { return !sessao->AbrirConsulta(sql)->IsEmpty(); }

void TNegocio::Limpar() {}

void TNegocio::CarregarAtributos() { Limpar(); }

void TNegocio::AtribuirDataSet(TDataSetPtr dataSet) {
    if (FDataSet) {
        // Related objects go before the rows they were loaded from.
        Limpar();
        FDataSet->Clear();
        FDataSet.reset();
    }
    FDataSet = std::move(dataSet);
}

TDataSet& TNegocio::Exigir() const {
    if (!FDataSet) throw ENegocio(QStringLiteral("DataSet não inicializado"));
    return *FDataSet;
}

TDataSet& TNegocio::DataSet() const { return Exigir(); }

TCampo TNegocio::Campo(const QString& coluna) const { return Exigir().FieldByName(coluna); }

bool TNegocio::CampoExiste(const QString& coluna) const { return Exigir().FieldExists(coluna); }

bool TNegocio::Localizar(const QString& coluna, const QString& valor) {
    if (!Exigir().Locate(coluna, valor)) return false;
    CarregarAtributos();
    return true;
}

void TNegocio::Primeiro() {
    TDataSet& ds = Exigir();
    ds.First();
    Limpar();
    if (!ds.IsEmpty()) CarregarAtributos();
}

void TNegocio::Proximo() {
    TDataSet& ds = Exigir();
    ds.Next();
    Limpar();
    if (!ds.IsEmpty()) CarregarAtributos();
}

bool TNegocio::Fim() const { return Exigir().Eof(); }

int TNegocio::Quantidade() const { return Exigir().RecordCount(); }

bool TNegocio::Consultar(const QString& clausulas) {
    QString sql = FSelect + " " + FFrom;
    if (!clausulas.trimmed().isEmpty()) sql += " " + clausulas;
    return ConsultarSQL(sql);
}

bool TNegocio::ConsultarSQL(const QString& sql) {
    if (!FSessao) FSessao = DBUtils();
    if (!FSessao) throw ENegocio(QStringLiteral("Sessão do banco de dados não criada"));
    AtribuirDataSet(FSessao->AbrirConsulta(sql));
    Primeiro();
    return Quantidade() > 0;
}
