#include "app/unTConfiguracao.h"

#include "store/unTDBUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TConfiguracao& Configuracao() {
    static TConfiguracao c;
    return c;
}

bool CarregarLinhasConfiguracao(const QString& caminho, QStringList& linhas) {
    linhas.clear();
    QFile f(caminho);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray dados = f.readAll();
    if (f.error() != QFile::NoError) return false;
    // Lines end in CR LF, LF or CR.
    QString texto = QString::fromUtf8(dados);
    texto.replace("\r\n", "\n").replace('\r', '\n');
    linhas = texto.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return true;
}

TConfiguracao InterpretarConfiguracao(const QStringList& linhas) {
    TConfiguracao c;
    for (const QString& linha : linhas) {
        const int igual = linha.indexOf('=');
        const QString valor = (igual >= 0 ? linha.mid(igual + 1) : linha).toUpper();
        if (linha.contains("LOGSQL") && valor == "S") c.LogSQL = true;
        if (linha.contains("GRAVA_ARQUIVO") && valor == "S") c.GravaArquivo = "S";
        if (linha.contains("SELECIONA_ARQUIVO_TRAMVEL") && valor == "N") c.SelecionaArquivoTramvel = "N";
    }
    return c;
}

QStringList PastasTroca() {
    return {"Arquivos",
            "Arquivos/Solicitacao de Saldo",
            "Arquivos/Solicitacao de Reenvio",
            "Arquivos/Saldo Rescisorio",
            "Arquivos/Guia Processada",
            "Arquivos/Guia Rescisoria",
            "Arquivos/Arquivo de Ocorrencia"};
}

void CriarPastasTroca(const QString& pastaAplicacao) {
    QDir raiz(pastaAplicacao);
    for (const QString& p : PastasTroca())
        if (!raiz.exists(p)) raiz.mkdir(p);
}

void EncerrarProcesso(const QString& pastaAplicacao) {
    if (TDBUtils* bd = DBUtils()) {
        try {
            if (bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
        bd->Desconectar();
    }
    QDir temp(QDir(pastaAplicacao).filePath("TEMP"));
    if (temp.exists())
        for (const QString& nome : temp.entryList(QDir::Files | QDir::Hidden | QDir::System))
            temp.remove(nome);
}

bool ExisteEmpresa() {
    auto ds = DBUtils()->AbrirConsulta("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA");
    return !ds->IsEmpty();
}
