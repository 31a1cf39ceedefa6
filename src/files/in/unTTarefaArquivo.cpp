#include "files/in/unTTarefaArquivo.h"

#include "store/unTDBUtils.h"
#include "store/unTENegocio.h"

#include <exception>

TResultadoTarefa ExecutarTarefa(TTarefaArquivo& tarefa, IProgressoTarefa& progresso) {
    TResultadoTarefa r;
    bool desfeita = false;
    // A failure of the database inside the job is told apart from a refused file
    // by the session's last error.
    TDBUtils* sessao = DBUtils();
    if (sessao) sessao->LimparUltimoErro();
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
    r.ErroArquivo = tarefa.MotivoArquivo();
    r.Cancelado = desfeita || progresso.Cancelado();
    if (!r.Sucesso && !r.Cancelado && sessao) r.ErroBanco = sessao->TextoUltimoErro();
    return r;
}
