#include "calc/unTSimulacao.h"

#include "app/unTArvore.h"
#include "calc/unDatasProcesso.h"
#include "calc/unTCalculo.h"
#include "registry/unTEmpresa.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"

TChaveVinculo TTrabalhadorSimulado::Chave() const {
    return {Tipo_Inscricao, Nu_Inscricao, Nu_pis.toLongLong(), Nu_Categoria, Dt_admissao};
}

std::vector<TTrabalhadorSimulado> TSimulacao::TrabalhadoresDaEmpresa(int tipoInscricao, qint64 inscricao) const {
    std::vector<TTrabalhadorSimulado> r;
    for (const auto& t : FTrabalhadores)
        if (t.Tipo_Inscricao == tipoInscricao && t.Nu_Inscricao == inscricao) r.push_back(t);
    return r;
}

bool TSimulacao::Simular(const TEscopoMovimento& escopo) {
    FCodigo.clear();
    FEmpresas.clear();
    FTrabalhadores.clear();
    FRetirados = 0;
    TArvore* a = Arvore();
    TMovimento movimento;
    TInconsistencia().LimparInconsistencias(INCONSISTENCIA_FECHAMENTO);

    // The scope must hold a participating bond.
    bool participa = false;
    if (escopo.tipo == TEscopoMovimento::Todos) {
        participa = a->ContarParticipantes() > 0;
    } else {
        const TNoArvore* no = escopo.No();
        const TRegistroArvore* r = no ? a->RegistroDoNo(no) : nullptr;
        participa = r && r->Marca == 1;
    }
    if (!participa) {
        FCodigo = "FE0108";
        return false;
    }
    if (!(DataPagamento > 0)) {
        FCodigo = "FE0062";
        return false;
    }

    std::vector<TChaveVinculo> chaves;
    {
        TVinculo lista;
        bool ha = false;
        if (escopo.tipo == TEscopoMovimento::Todos)
            ha = lista.ListarMovimento(true);
        else if (escopo.tipo == TEscopoMovimento::Empresa)
            ha = lista.ListarMovimento(false, escopo.tipoInscricao, escopo.inscricao);
        else
            ha = lista.ListarMovimento(false, escopo.chave.tipoInscricao, escopo.chave.inscricao, escopo.chave.pis,
                                       escopo.chave.categoria, escopo.chave.admissao);
        if (ha)
            for (lista.Primeiro(); !lista.Fim(); lista.Proximo()) chaves.push_back(lista.Chave());
    }

    TCalculo motor;
    bool problema = false;
    TEmpresaSimulada atual;
    bool temAtual = false;
    for (const TChaveVinculo& chave : chaves) {
        TVinculo v;
        if (!v.CarregarPorChave(chave)) continue;
        if (!temAtual || v.TipoInscricao != atual.tipoInscricao || v.Inscricao != atual.inscricao) {
            if (temAtual) FEmpresas.push_back(atual);
            atual = TEmpresaSimulada();
            atual.tipoInscricao = v.TipoInscricao;
            atual.inscricao = v.Inscricao;
            atual.razaoSocial = v.Empresa()->RazaoSocial().trimmed().toUpper();
            temAtual = true;
        }
        if (!movimento.ValidarVinculoMovimento(mvInconsistencia, v, CHAMADOR_SIMULACAO)) {
            TMovimento::RetirarVinculo(chave);
            ++FRetirados;
            problema = true;
            continue;
        }
        motor.CalcularVinculo(&v);
        const double total = motor.TotalRecolhimento();
        if (total < 0) {
            FCodigo = "FE0372";
            FEmpresas.clear();
            FTrabalhadores.clear();
            return false;
        }
        TRescisao* resc = v.Rescisao();
        const double base = motor.BaseMultaRescisoria();
        if (base > 0 && TRescisao::AliquotaVigente(maSaldoRescisorio, v.Categoria, v.DataMovimentacao) > base) {
            movimento.GravarInconsistencia("0449", v);
            TMovimento::RetirarVinculo(chave);
            ++FRetirados;
            problema = true;
        }
        TTrabalhadorSimulado t;
        t.Tipo_Inscricao = v.TipoInscricao;
        t.Nu_Inscricao = v.Inscricao;
        t.Nu_pis = QString::number(v.PIS).rightJustified(11, '0');
        t.Dt_admissao = v.Admissao;
        t.Nu_Categoria = v.Categoria;
        t.Dt_movimentacao = v.DataMovimentacao;
        t.Remu406 = resc->RemuneracaoAnterior;
        t.Remu407 = resc->RemuneracaoRescisao;
        t.Remu408 = resc->AvisoPrevio;
        t.Remu400 = resc->SaldoRescisorio;
        t.Val_Tot_Rec = total;
        t.NomeTrabalhador = v.Trabalhador()->Nome.trimmed();
        // The company's subtotal adds its bonds' totals as whole cents.
        atual.subtotal = Dinheiro::ParaReais(Dinheiro::ParaCentavos(atual.subtotal) + Dinheiro::ParaCentavos(total));
        FTrabalhadores.push_back(t);
    }
    if (temAtual) FEmpresas.push_back(atual);
    if (problema) {
        FCodigo = "FE0368";
        return false;
    }
    if (chaves.empty()) {
        FCodigo = "FE0238";
        return false;
    }
    return true;
}
