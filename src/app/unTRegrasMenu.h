#pragma once
// The enabling rules of the main window's commands, as a pure function of the
// tab, the selected node and the participation counts of the tree.

enum TAbaPrincipal { abaCadastro = 0, abaMovimento = 1 };

struct TEntradaRegrasMenu {
    int Aba = abaCadastro;
    int Nivel = -1;         // level of the selected node; -1 when none
    int Imagem = -1;        // image of the selected node
    // Bonds of the whole tree by movement state.
    int VinculosLivres = 0;        // state 0
    int VinculosMarcados = 0;      // state 1
    int VinculosFechados = 0;      // states 2 and 3
    // Bonds of the selected company (level 1).
    int EmpresaLivres = 0;
    int EmpresaFechados = 0;
};

struct TEstadoMenu {
    // "&Arquivo"
    bool NovoEmpresa = false;
    bool NovoTrabalhador = false;
    bool Novo = false;            // the "&Novo" sub-menu and tool button
    bool Alterar = false;
    bool Excluir = false;
    // Participation ("&Editar" and the pop-ups); visible on tab "&Movimento" only.
    bool ParticipacaoVisivel = false;
    bool Marcar = false;          // this node
    bool Desmarcar = false;       // this node
    bool MarcarTodos = false;
    bool MarcarTodosVisivel = false;
    bool DesmarcarTodos = false;
    bool DesmarcarTodosVisivel = false;
    bool RetirarFechamento = false;
    bool Simulacao = false;
    bool SimulacaoVisivel = false;
    bool Localizar = true;
    bool ImprimirGuia = false;    // bond pop-up of tab "&Cadastro"
    // Tool bar buttons that stay enabled on tab "&Movimento" are not listed:
    // "Importar Folha", "Relatórios", "Localizar", "Ajuda" and "Sair".
};

TEstadoMenu RegrasMenu(const TEntradaRegrasMenu& e);

// Nodes whose image is 23 or 24 cannot be marked or unmarked.
bool NoImodificavel(int imagem);
// A node shown as marked (its pop-up offers unmarking).
bool NoMarcado(int imagem);
