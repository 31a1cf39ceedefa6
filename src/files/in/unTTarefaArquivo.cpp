#include "files/in/unTTarefaArquivo.h"

#include "store/unTENegocio.h"

#include <exception>

TResultadoTarefa ExecutarTarefa(TTarefaArquivo& tarefa, IProgressoTarefa& progresso) {
    TResultadoTarefa r;
    try {
        r.Sucesso = tarefa.Executar(progresso);
    } catch (const ENegocio& e) {
        r.Sucesso = false;
        r.Erro = e.Texto();
    } catch (const std::exception& e) {
        r.Sucesso = false;
        r.Erro = QString::fromUtf8(e.what());
    } catch (...) {
        r.Sucesso = false;
        r.Erro = QStringLiteral("Erro desconhecido.");
    }
    r.CodigoMensagem = tarefa.CodigoMensagem();
    r.Cancelado = progresso.Cancelado();
    return r;
}
