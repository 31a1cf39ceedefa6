/*
 * Reads MIRZ.ini into lines and turns them into the process switches and the database location,
 * then points the session at either the embedded file or a server; it also creates the exchange
 * folders and closes the process down. CarregarLinhasConfiguracao feeds both
 * InterpretarConfiguracao and InterpretarConexaoBanco, and ConfigurarSessaoBanco takes the
 * TConexaoBanco result. The switches live in the single TConfiguracao returned by Configuracao(),
 * which the file readers of the lower layers consult through a callback registered when this file
 * is initialized.
 */
#include "app/unTConfiguracao.h"

#include "store/unTAmbiente.h"
#include "store/unTDBUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// A function-local static is built on its first call, so the callback below can reach it whatever
// order the files are initialized in.
TConfiguracao& Configuracao() {
    static TConfiguracao c;
    return c;
}

namespace {
// The readers of the floors below ask the GRAVA_ARQUIVO switch through the
// environment; the switch stays here, where the start-up sets it.
const bool consultaCopiaInstalada = [] {
    // The lambda reads GravaArquivo at each call, so the readers see the value start-up sets
    // later. The bool only exists to run this registration during the file's static
    // initialization.
    DefinirCopiarArquivosLidos([] { return Configuracao().GravaArquivo == QLatin1String("S"); });
    return true;
}();
} // namespace

bool CarregarLinhasConfiguracao(const QString& caminho, QStringList& linhas) {
    linhas.clear();
    QFile f(caminho);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray dados = f.readAll();
    if (f.error() != QFile::NoError) return false;
    // Lines end in CR LF, LF or CR.
    QString texto = QString::fromUtf8(dados);
    // CR LF must be replaced before a lone CR; the other order would turn each "\r\n" into two
    // breaks with an empty line between them.
    texto.replace("\r\n", "\n").replace('\r', '\n');
    linhas = texto.split('\n');
    // A final line break leaves an empty last element after split. Dropping it gives "a\nb\n" two
    // lines, while empty lines inside the file stay.
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return true;
}

TConfiguracao InterpretarConfiguracao(const QStringList& linhas) {
    TConfiguracao c;
    for (const QString& linha : linhas) {
        const int igual = linha.indexOf('=');
        // Because the value is not trimmed, "LOGSQL=S " gives "S ", which leaves the switch off. A
        // line with no "=" is compared whole, so a line reading just "LOGSQL" never matches "S".
        const QString valor = (igual >= 0 ? linha.mid(igual + 1) : linha).toUpper();
        // Each test only moves a switch away from its default, so a later line with another value
        // cannot undo an earlier one.
        if (linha.contains("LOGSQL") && valor == "S") c.LogSQL = true;
        if (linha.contains("GRAVA_ARQUIVO") && valor == "S") c.GravaArquivo = "S";
        if (linha.contains("SELECIONA_ARQUIVO_TRAMVEL") && valor == "N") c.SelecionaArquivoTramvel = "N";
    }
    return c;
}

TConexaoBanco InterpretarConexaoBanco(const QStringList& linhas) {
    TConexaoBanco c;
    // The flags make the first line of each key win; later repeats are skipped.
    bool temServidor = false, temUsuario = false, temSenha = false;
    for (const QString& linha : linhas) {
        const int igual = linha.indexOf('=');
        if (igual < 0) continue;
        const QString chave = linha.left(igual);
        const QString valor = linha.mid(igual + 1).trimmed();
        // The key is looked for before the "=" only: a password may hold any text.
        if (!temServidor && chave.contains("SERVIDOR_BD")) {
            c.Servidor = valor;
            temServidor = true;
        } else if (!temUsuario && chave.contains("USUARIO_BD")) {
            c.Usuario = valor;
            temUsuario = true;
        } else if (!temSenha && chave.contains("SENHA_BD")) {
            c.Senha = valor;
            temSenha = true;
        }
    }
    return c;
}

bool ConfigurarSessaoBanco(TDBUtils& sessao, const TConexaoBanco& conexao, QString* erro) {
    // Writes the reason only when the caller gave a place for it, and always yields false, so each
    // failing check is a single return.
    auto falhar = [erro](const QString& m) {
        if (erro) *erro = m;
        return false;
    };
    if (!conexao.EmServidor()) {
        sessao.DefinirCaminho(CaminhoAplicacao("BD/TOLV.FDB"));
        sessao.DefinirUsuario(USUARIO_BANCO);
        sessao.DefinirSenha(SENHA_BANCO);
        return true;
    }
    // host[/port]:path: a host without blanks, an optional numeric port and a
    // path or alias after the first colon.
    const int doisPontos = conexao.Servidor.indexOf(':');
    // Testing > 0 rather than >= 0 means a leading colon leaves the host empty, which is rejected
    // below. For example, "srv/3050:/data/x.fdb" gives maquina "srv/3050", caminho "/data/x.fdb",
    // nome "srv" and port 3050.
    const QString maquina = doisPontos > 0 ? conexao.Servidor.left(doisPontos) : QString();
    const QString caminho = doisPontos > 0 ? conexao.Servidor.mid(doisPontos + 1).trimmed() : QString();
    const int barra = maquina.indexOf('/');
    const QString nome = barra >= 0 ? maquina.left(barra) : maquina;
    bool portaOk = true;
    if (barra >= 0) {
        // An empty or non-numeric port, as in "srv/:x", fails toInt. Ports 0 and 65536 and above
        // are rejected too.
        const int porta = maquina.mid(barra + 1).toInt(&portaOk);
        portaOk = portaOk && porta > 0 && porta < 65536;
    }
    // A one-letter name would be taken for a drive letter of a local file.
    if (nome.isEmpty() || nome.contains(' ') || !portaOk || caminho.isEmpty() ||
        !TIbxUtils::EhRemoto(conexao.Servidor))
        return falhar(QString::fromUtf8("SERVIDOR_BD inválido no MIRZ.ini: \"%1\". Use servidor[/porta]:caminho "
                                        "(por exemplo 192.168.0.10/3050:/var/lib/firebird/3.0/data/TOLV.FDB ou "
                                        "servidor:tolv).")
                          .arg(conexao.Servidor));
    if (conexao.Usuario.isEmpty() || conexao.Senha.isEmpty())
        return falhar(QString::fromUtf8("SERVIDOR_BD exige USUARIO_BD e SENHA_BD no MIRZ.ini (usuário e senha do "
                                        "servidor Firebird)."));
    sessao.DefinirCaminho(conexao.Servidor);
    sessao.DefinirUsuario(conexao.Usuario);
    sessao.DefinirSenha(conexao.Senha);
    return true;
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
    // QDir::mkdir makes one level only, so this relies on PastasTroca listing "Arquivos" before
    // its subfolders.
    for (const QString& p : PastasTroca())
        if (!raiz.exists(p)) raiz.mkdir(p);
}

void EncerrarProcesso(const QString& pastaAplicacao) {
    // DBUtils() may return null here, when no session was ever made.
    if (TDBUtils* bd = DBUtils()) {
        try {
            // An error from the rollback is swallowed so that the disconnect and the TEMP cleanup
            // still run.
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
    // There is no WHERE, so a row in any state counts.
    auto ds = DBUtils()->AbrirConsulta("SELECT NU_INSCRICAO FROM SVADBG02_EMPRESA");
    return !ds->IsEmpty();
}
