/*
 * Writes error records to LogErro.log and, for errors that reach the handler, shows a message box.
 * TratarExcecao and TratarExcecaoDesconhecida go through Registrar, which logs the technical text
 * and the type name and then always shows the fixed database-error text; RegistrarErroBanco only
 * logs. Each record is a dashed block with time, texts, type, and the active window and control
 * when the interface reports them.
 */
#include "store/unTErro.h"

#include "store/unTAmbiente.h"
#include "store/unTInterfaceUsuario.h"

#include <QDateTime>
#include <QFile>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

QString Demangle(const char* nome) {
    int status = 0;
    // The demangled name is allocated with malloc, hence the std::free deleter; when demangling
    // fails, the raw name is returned.
    std::unique_ptr<char, void (*)(void*)> r(abi::__cxa_demangle(nome, nullptr, nullptr, &status), std::free);
    return status == 0 && r ? QString::fromUtf8(r.get()) : QString::fromUtf8(nome);
}

void GravarLog(const QString& texto, const QString& tecnico, const QString& tipo) {
    try {
        IInterfaceUsuario* iu = InterfaceUsuario();
        const QString traco(68, '-');
        QString e = "\r\n" + traco + "\r\n";
        e += "Data e Hora: " + QDateTime::currentDateTime().toString("dd/MM/yyyy hh:mm:ss") + "\r\n";
        e += "Erro: " + texto + "\r\n";
        e += "Erro Técnico: " + tecnico + "\r\n";
        e += "Tipo de Erro: " + tipo + "\r\n";
        const QString form = iu->JanelaAtiva();
        if (!form.isEmpty()) e += "Form: " + form + "\r\n";
        const QString controle = iu->ControleAtivo();
        if (!controle.isEmpty()) e += "Controle: " + controle + "\r\n";
        e += traco + "\r\n\r\n";
        // The file is opened in append mode, so earlier records are kept; when it cannot be
        // opened, nothing is written.
        QFile f(CaminhoAplicacao("LogErro.log"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(e.toUtf8());
    } catch (...) {
        // A log that cannot be written is not reported further.
    }
}

void Registrar(const QString& tecnico, const QString& tipo) {
    // The user always sees the same database text whatever the error; the real text reaches only
    // the log, as "Erro Técnico".
    const QString texto = QString::fromUtf8(TEXTO_ERRO_BANCO);
    GravarLog(texto, tecnico, tipo);
    InterfaceUsuario()->CaixaMensagem(texto, QString::fromUtf8(TITULO_APLICACAO), mtErro);
}

} // namespace

void RegistrarErroBanco(const QString& textoMotor, const QString& mensagem) {
    // Here the window's message is the "Erro" line and the engine's text is the technical line.
    GravarLog(mensagem, textoMotor, QStringLiteral("EBancoDados"));
}

QString NomeTipoErro(const std::exception& e) { return Demangle(typeid(e).name()); }

void TratarExcecao(const std::exception& e) { Registrar(QString::fromUtf8(e.what()), NomeTipoErro(e)); }

void TratarExcecaoDesconhecida() { Registrar(QStringLiteral("Erro desconhecido"), QStringLiteral("desconhecido")); }
