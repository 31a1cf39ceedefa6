#include "files/in/unTTarefaArquivo.h"

#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"

#include <exception>

TResultadoTarefa ExecutarTarefa(TTarefaArquivo& tarefa, IProgressoTarefa& progresso) {
    TResultadoTarefa r;
    bool desfeita = false;
    try {
        r.Sucesso = tarefa.Executar(progresso);
    } catch (const ECancelado& e) {
        // Another thread rolled the job's transaction back: a cancel.
        r.Sucesso = false;
        r.Erro = e.Mensagem();
        desfeita = true;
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
    r.Cancelado = desfeita || progresso.Cancelado();
    return r;
}
