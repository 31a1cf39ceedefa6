#pragma once
// Test fixture: a scratch folder laid out like the program's own (MIRZ.ini,
// BD/TOLV.FDB copied from the template database, Arquivos/), made the
// application folder, with the process session connected to it.
#include "store/unTDBUtils.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class TAmbienteTeste {
public:
    // conectar = false leaves the session created but not connected.
    // noServidor = true puts the database on the test Firebird server (a fresh
    // copy of the server's template database) and MIRZ.ini names it; the test
    // must have checked ServidorConfigurado() first.
    explicit TAmbienteTeste(bool conectar = true, bool noServidor = false);
    ~TAmbienteTeste();

    TIbxUtils& Sessao() { return *FSessao; }
    QString Pasta() const { return FDir.path(); }
    QString Caminho(const QString& relativo) const;
    QString CaminhoBanco() const { return Caminho("BD/TOLV.FDB"); }
    // Writes a file of the scratch folder (e.g. MIRZ.ini); lines end in CR LF.
    void GravarArquivo(const QString& relativo, const QStringList& linhas) const;
    // Reads a file of the scratch folder as text.
    QString LerArquivo(const QString& relativo) const;

    // The test server the test command started (environment TOLV_TESTE_SERVIDOR
    // "host/port", TOLV_TESTE_PASTA_SERVIDOR its data folder holding modelo.fdb,
    // TOLV_TESTE_USUARIO and TOLV_TESTE_SENHA); empty when there is none.
    static QString ServidorConfigurado();
    // The database name the session uses ("host/port:path" on the server).
    QString NomeBanco() const { return FNomeBanco; }
    // The local path of the server database file (empty in embedded mode).
    QString ArquivoServidor() const { return FArquivoServidor; }

    static QString PastaRuntime() { return QStringLiteral(TOLV_RUNTIME_DIR); }
    static QString BancoModelo() { return QStringLiteral(TOLV_TEMPLATE_DB); }
    static QString PastaFontes() { return QStringLiteral(TOLV_SOURCE_DIR); }

private:
    QTemporaryDir FDir;
    QString FNomeBanco;
    QString FArquivoServidor;
    std::unique_ptr<TIbxUtils> FSessao;
};
