/*
 * Maps the tab, the selected node's level and image and the tree's counts of bonds by state onto
 * enabled and visible commands. The images are the TImagemArvore markers the tree sets.
 * NoImodificavel and NoMarcado are the image tests the rules share with the pop-ups.
 */
#include "app/unTRegrasMenu.h"

#include "app/unTArvore.h"

bool NoImodificavel(int imagem) { return imagem == imgVinculoFechado || imagem == imgEmpresaFechada; }

bool NoMarcado(int imagem) { return imagem == imgEmpresaParticipante || imagem == imgVinculoParticipante; }

TEstadoMenu RegrasMenu(const TEntradaRegrasMenu& e) {
    TEstadoMenu m;
    // Besides the two closed images, a bond with a loaded guide counts as closed, so none of them
    // can be altered on tab "&Cadastro".
    const bool fechado =
        e.Imagem == imgVinculoFechado || e.Imagem == imgEmpresaFechada || e.Imagem == imgVinculoGuiaCarregada;
    // Searching is turned off only on a pending name change, at level 3.
    m.Localizar = e.Nivel != 3;
    if (e.Aba == abaCadastro) {
        m.NovoEmpresa = e.Nivel == 0;
        m.NovoTrabalhador = e.Nivel == 1;
        m.Novo = m.NovoEmpresa || m.NovoTrabalhador;
        m.Alterar = e.Nivel >= 0 && !fechado;
        // The root, at level 0, can never be deleted.
        m.Excluir = e.Nivel > 0;
        m.ImprimirGuia = e.Nivel == 2 && e.Imagem == imgVinculoGuiaCarregada;
        return m;
    }
    // Tab "&Movimento": nothing is created, edited or deleted here.
    m.ParticipacaoVisivel = true;
    m.DesmarcarTodosVisivel = true;
    m.DesmarcarTodos = e.VinculosMarcados > 0;
    m.SimulacaoVisivel = true;
    switch (e.Nivel) {
    case 0:
        m.MarcarTodosVisivel = e.VinculosLivres > 0;
        m.MarcarTodos = e.VinculosLivres > 0;
        m.DesmarcarTodosVisivel = e.VinculosMarcados > 0;
        m.SimulacaoVisivel = e.VinculosMarcados > 0;
        m.Simulacao = e.VinculosMarcados > 0;
        m.RetirarFechamento = e.VinculosFechados > 0;
        break;
    case 1:
        m.MarcarTodosVisivel = true;
        m.MarcarTodos = e.VinculosLivres > 0;
        m.RetirarFechamento = e.EmpresaFechados > 0;
        // A company with closed bonds offers removing the closing in place of marking.
        m.Marcar = e.EmpresaLivres > 0 && !m.RetirarFechamento && !NoImodificavel(e.Imagem);
        m.Desmarcar = NoMarcado(e.Imagem);
        m.Simulacao = NoMarcado(e.Imagem);
        break;
    case 2:
        m.MarcarTodosVisivel = true;
        m.MarcarTodos = e.VinculosLivres > 0;
        m.RetirarFechamento = e.Imagem == imgVinculoFechado;
        // Only a free bond (image 3) can be marked; participating or closed ones cannot.
        m.Marcar = e.Imagem == imgVinculo;
        m.Desmarcar = NoMarcado(e.Imagem);
        m.Simulacao = NoMarcado(e.Imagem);
        break;
    case 3: // a pending name change: the node itself cannot be marked
        m.MarcarTodosVisivel = true;
        m.MarcarTodos = e.VinculosLivres > 0;
        break;
    default: // nothing selected
        break;
    }
    return m;
}
