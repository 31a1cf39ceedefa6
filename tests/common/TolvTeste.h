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
    explicit TAmbienteTeste(bool conectar = true);
    ~TAmbienteTeste();

    TIbxUtils& Sessao() { return *FSessao; }
    QString Pasta() const { return FDir.path(); }
    QString Caminho(const QString& relativo) const;
    QString CaminhoBanco() const { return Caminho("BD/TOLV.FDB"); }
    // Writes a file of the scratch folder (e.g. MIRZ.ini); lines end in CR LF.
    void GravarArquivo(const QString& relativo, const QStringList& linhas) const;
    // Reads a file of the scratch folder as text.
    QString LerArquivo(const QString& relativo) const;

    static QString PastaRuntime() { return QStringLiteral(TOLV_RUNTIME_DIR); }
    static QString BancoModelo() { return QStringLiteral(TOLV_TEMPLATE_DB); }
    static QString PastaFontes() { return QStringLiteral(TOLV_SOURCE_DIR); }

private:
    QTemporaryDir FDir;
    std::unique_ptr<TIbxUtils> FSessao;
};
