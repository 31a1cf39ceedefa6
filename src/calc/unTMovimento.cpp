#include "calc/unTMovimento.h"

#include "app/unTArvore.h"
#include "calc/unDatasProcesso.h"
#include "registry/unTEmpresa.h"
#include "registry/unTInconsistencia.h"
#include "registry/unTRescisao.h"
#include "registry/unTTrabalhador.h"
#include "store/unTCentavos.h"
#include "store/unTDBUtils.h"
#include "store/unTUtilitarios.h"

#include <cmath>

namespace {

QString Digitos(qint64 valor, int largura) { return QString::number(valor).rightJustified(largura, '0'); }

bool EhVinculo(const TRegistroArvore& r) { return r.Tipo == "F"; }

bool MesmaChave(const TRegistroArvore& r, const TChaveVinculo& c) {
    return r.TipoInscricao == c.tipoInscricao && r.Inscricao == c.inscricao && r.PIS == c.pis &&
           r.Categoria == c.categoria && DiasDaData(r.DataAdmissao) == DiasDaData(c.admissao);
}

IGeracaoRescisorio*& Geracao() {
    static IGeracaoRescisorio* g = nullptr;
    return g;
}

} // namespace

IGeracaoRescisorio* GeracaoRescisorio() { return Geracao(); }
void DefinirGeracaoRescisorio(IGeracaoRescisorio* geracao) { Geracao() = geracao; }

TChaveVinculo ChaveDoRegistro(const TRegistroArvore& r) {
    return {r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.DataAdmissao};
}

// ------------------------------------------------------------ scope

TEscopoMovimento TEscopoMovimento::DoNo(const TNoArvore* no) {
    TEscopoMovimento e;
    TArvore* a = Arvore();
    const int i = a->IndiceDoNo(no);
    if (!no || i < 0 || no->Nivel() == 0) return e;
    const TRegistroArvore& r = a->Registro(i);
    e.tipoInscricao = r.TipoInscricao;
    e.inscricao = r.Inscricao;
    if (no->Nivel() == 1) {
        e.tipo = Empresa;
    } else {
        e.tipo = Vinculo;
        e.chave = ChaveDoRegistro(r);
    }
    return e;
}

TNoArvore* TEscopoMovimento::No() const {
    TArvore* a = Arvore();
    for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
        const TRegistroArvore& r = a->Registro(i);
        if (!r.No) continue;
        switch (tipo) {
        case Todos:
            if (r.No->Nivel() == 0) return r.No;
            break;
        case Empresa:
            if (r.No->Nivel() == 1 && r.TipoInscricao == tipoInscricao && r.Inscricao == inscricao) return r.No;
            break;
        case Vinculo:
            if (EhVinculo(r) && MesmaChave(r, chave)) return r.No;
            break;
        }
    }
    return nullptr;
}

std::vector<int> TMovimento::RegistrosDoEscopo(const TEscopoMovimento& escopo) {
    std::vector<int> r;
    TArvore* a = Arvore();
    for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
        const TRegistroArvore& reg = a->Registro(i);
        if (!EhVinculo(reg)) continue;
        switch (escopo.tipo) {
        case TEscopoMovimento::Todos: r.push_back(i); break;
        case TEscopoMovimento::Empresa:
            if (reg.TipoInscricao == escopo.tipoInscricao && reg.Inscricao == escopo.inscricao) r.push_back(i);
            break;
        case TEscopoMovimento::Vinculo:
            if (MesmaChave(reg, escopo.chave)) r.push_back(i);
            break;
        }
    }
    return r;
}

// ------------------------------------------------------------ helpers

bool TMovimento::Falhar(const QString& codigo, const QString& parametro) {
    FCodigo = codigo;
    FParametro = parametro;
    return false;
}

const TIdentificacaoResponsavel& TMovimento::Responsavel() {
    if (!FResponsavelLido) {
        FResponsavelLido = true;
        auto ds = DBUtils()->AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL FROM "
                                           "SVADBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A') "
                                           "ORDER BY IC_ESTADO_EMPRESA DESC");
        ds->First();
        if (!ds->Eof()) {
            FResponsavel.tipoInscricao = ds->Fields(0).AsInteger();
            FResponsavel.inscricao = Digitos(ds->Fields(1).AsInt64(), 14);
            FResponsavel.nome = ds->Fields(2).AsString().trimmed();
        }
    }
    return FResponsavel;
}

void TMovimento::GravarInconsistencia(const QString& codigo, TVinculo& v) {
    const TIdentificacaoResponsavel& resp = Responsavel();
    QString nome;
    auto ds = DBUtils()->AbrirConsulta("SELECT NO_EMPREGADO FROM SVADBG03_EMPREGADO WHERE NU_PIS = " +
                                       QString::number(v.PIS));
    ds->First();
    if (!ds->Eof()) nome = ds->Fields(0).AsString().trimmed();
    TInconsistencia inc;
    inc.GravarInconsistenciaVinculo(codigo, QString::number(resp.tipoInscricao), nome,
                                    TUtilitarios::DataNoFormato("ddmmyyyy", true, v.Admissao),
                                    QString::number(v.Categoria), Digitos(v.PIS, 11), v.Empresa()->RazaoSocial(),
                                    Digitos(v.Inscricao, 14), QString::number(v.TipoInscricao), resp.nome,
                                    resp.inscricao);
}

// ------------------------------------------------------------ opening

bool TMovimento::ValidarDataPagamento(TDateTime data) {
    FCodigo.clear();
    FParametro.clear();
    if (data == DataInvalida || (data != DataVazia && !DataParaQDate(data).isValid()))
        return Falhar("0063");
    if (data == DataVazia || !(data > 0)) return Falhar("FE0062");
    auto ds = DBUtils()->AbrirConsulta(
        "SELECT DT_RECOLHIMENTO_PRORATA FROM SVADBT18_INDICE_PRORATA WHERE DT_RECOLHIMENTO_PRORATA = " +
        TUtilitarios::SqlData(data));
    if (!ds->IsEmpty()) return true;
    TUtilitarios* u = Utilitarios();
    if (u->DataNaJanelaPagamento(data)) {
        // A business day inside the window without its pro-rata row is refused without a message.
        return u->EhDiaUtil(data) ? Falhar(QString()) : Falhar("0397");
    }
    return Falhar("0201", u->TextoJanelaPagamento(true));
}

bool TMovimento::AbrirMovimento(TDateTime data) {
    if (!ValidarDataPagamento(data)) return false;
    const TIdentificacaoResponsavel& resp = Responsavel();
    TDBUtils* bd = DBUtils();
    const bool propria = !bd->EmTransacao();
    try {
        if (propria) bd->IniciarTransacao();
        auto ds = bd->AbrirConsulta("SELECT NU_TIPO_INSO_EMPRA FROM SVADBG01_ABERTURA_RECOLHIMENTO");
        const QString tipo = TUtilitarios::SqlInteiro(resp.tipoInscricao);
        const QString numero = TUtilitarios::SqlInteiro64(resp.inscricao.toLongLong());
        if (ds->IsEmpty())
            bd->ExecutarSQL("INSERT INTO SVADBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                            "DT_PAGAMENTO) VALUES (" + tipo + ", " + numero + ", " + TUtilitarios::SqlData(data) +
                            ")");
        else
            bd->ExecutarSQL("UPDATE SVADBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO       = " +
                            TUtilitarios::SqlData(data) + "," + "NU_TIPO_INSO_EMPRA = " + tipo + "," +
                            "NU_INSCRICAO       = " + numero);
        if (propria) bd->Commit();
    } catch (const std::exception&) {
        try {
            if (propria && bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
        return Falhar("0144");
    }
    DataPagamento = DiasDaData(data);
    return true;
}

void TMovimento::EncerrarMovimento() {
    Arvore()->EncerrarMovimento();
    DataPagamento = DataVazia;
}

// ------------------------------------------------------------ checks

bool TMovimento::ValidarVinculoMovimento(int modo, TVinculo& v, const QString& chamador) {
    FCodigo.clear();
    FParametro.clear();
    TArvore* a = Arvore();
    a->CodigoMensagem.clear();
    QString ultimo;
    auto falha = [&](const QString& codigo) {
        ultimo = codigo;
        a->CodigoMensagem = codigo;
        if (modo == mvInconsistencia) GravarInconsistencia(codigo, v);
    };

    // 1. A bond that failed the check chain is checked again in full.
    if (v.Validacao) {
        TVinculo copia;
        if (copia.CarregarPorChave(v.Chave())) {
            const QString c = copia.ValidarVinculos(false);
            if (!c.isEmpty()) {
                falha(c);
                FCodigo = c;
                return false;
            }
            v.Validacao = false;
        }
    }
    // 2. No open movement.
    if (!(DataPagamento > 0)) {
        falha("0062");
        FCodigo = "0062";
        return false;
    }
    const qint64 pagamento = DiasDaData(DataPagamento);
    // 3. A further operator account of the bond with an unconfirmed name change.
    for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
        const TRegistroArvore& r = a->Registro(i);
        if (r.Tipo == "C" && MesmaChave(r, v.Chave())) {
            falha("0139");
            break;
        }
    }
    // 4. The termination record's own amounts.
    TRescisao* resc = v.Rescisao();
    if (!resc->ValidarValoresInformados()) falha(resc->CodigoMensagem());
    // 5. Payment before admission.
    if (pagamento < DiasDaData(v.Admissao)) falha("0141");
    // 6. The worker's accounts at the operator.
    const QString origem = resc->OrigemSaldo.trimmed().isEmpty() ? QStringLiteral("N") : resc->OrigemSaldo.trimmed();
    if (!(resc->Dissidio > 0) && v.Movimentacao.trimmed() != "I3" &&
        (origem.startsWith('C') || origem.startsWith('N'))) {
        auto ds = DBUtils()->AbrirConsulta(
            "SELECT DT_GRAVACAO_ARQUIVO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO FROM SVADBG10_CONTA_EMPREGADO_VADR "
            "WHERE " + v.Chave().Condicao() + " AND NU_SITUACAO_CONTA_EMPREGADO IN (0, 1, 2, 3) "
            "ORDER BY NU_SITUACAO_CONTA_EMPREGADO, NU_EMPREGADO_NOVRA");
        if (!ds->IsEmpty()) {
            ds->First();
            if (!ds->Fields(0).IsNull()) {
                const qint64 gravacao = DiasDaData(ds->Fields(0).AsDateTime());
                if (std::llabs(pagamento - gravacao) > 15) falha("0142");
            }
            if ((chamador == CHAMADOR_PARTICIPAR_RESP || chamador == CHAMADOR_PARTICIPAR_EMPRESA) &&
                v.EstadoMovimento == 0) {
                bool pisComSaldo = false;
                qint64 soma = 0; // cents
                for (ds->First(); !ds->Eof(); ds->Next()) {
                    const double saldo = ds->Fields(2).AsFloat();
                    soma += Dinheiro::ParaCentavos(saldo);
                    if (ds->Fields(1).AsInteger() == 2 && saldo > 0) pisComSaldo = true;
                }
                if (pisComSaldo && Dinheiro::ParaCentavos(resc->SaldoRescisorio) != soma) falha("0454");
            }
        }
    }
    // 7. Termination more than 30 days after the payment.
    if (v.DataMovimentacao > 0 && pagamento + 30 < DiasDaData(v.DataMovimentacao)) falha("0223");
    // 8. Collective agreement after the payment.
    if (resc->DataDissidio > 0 && DiasDaData(resc->DataDissidio) > pagamento) falha("0420");

    FCodigo = ultimo;
    return ultimo.isEmpty();
}

// ------------------------------------------------------------ participation

void TMovimento::RetirarVinculo(const TChaveVinculo& chave) {
    DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE " +
                           chave.Condicao());
    TArvore* a = Arvore();
    for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
        const TRegistroArvore& r = a->Registro(i);
        if (EhVinculo(r) && MesmaChave(r, chave)) {
            a->AlterarMarca(r.No, 0);
            break;
        }
    }
}

TResultadoParticipacao TMovimento::Participar(const TEscopoMovimento& escopo) {
    TResultadoParticipacao res;
    FCodigo.clear();
    if (!(DataPagamento > 0)) {
        res.codigo = "FE0062";
        FCodigo = res.codigo;
        return res;
    }
    TInconsistencia().LimparInconsistencias(INCONSISTENCIA_FECHAMENTO);
    const int modo = escopo.tipo == TEscopoMovimento::Vinculo ? mvMensagem : mvInconsistencia;
    const QString chamador = escopo.tipo == TEscopoMovimento::Vinculo  ? CHAMADOR_PARTICIPAR
                             : escopo.tipo == TEscopoMovimento::Empresa ? CHAMADOR_PARTICIPAR_EMPRESA
                                                                         : CHAMADOR_PARTICIPAR_RESP;
    TArvore* a = Arvore();
    for (int i : RegistrosDoEscopo(escopo)) {
        const TRegistroArvore r = a->Registro(i);
        if (r.Marca == 2 || r.Marca == 3) continue;
        TVinculo v;
        if (!v.CarregarPorChave(ChaveDoRegistro(r))) continue;
        if (!ValidarVinculoMovimento(modo, v, chamador)) {
            ++res.falhas;
            if (modo == mvMensagem) {
                res.codigo = "FE" + FCodigo;
                FCodigo = res.codigo;
                return res;
            }
            continue;
        }
        if (r.Marca != 1) {
            DBUtils()->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE " +
                                   v.Chave().Condicao());
            a->AlterarMarca(r.No, 1);
            ++res.marcados;
        }
    }
    FCodigo.clear();
    return res;
}

int TMovimento::Desmarcar(const TEscopoMovimento& escopo) {
    int n = 0;
    TArvore* a = Arvore();
    for (int i : RegistrosDoEscopo(escopo)) {
        const TRegistroArvore r = a->Registro(i);
        if (r.Marca != 1) continue;
        RetirarVinculo(ChaveDoRegistro(r));
        ++n;
    }
    return n;
}

// ------------------------------------------------------------ closing

bool TMovimento::ConferirFechamento() {
    FCodigo.clear();
    FRetirados.clear();
    FResponsavelLido = false;
    TArvore* a = Arvore();
    if (a->ContarParticipantes() == 0) return Falhar("FE0108");
    TInconsistencia().LimparInconsistencias(INCONSISTENCIA_FECHAMENTO);
    std::vector<TChaveVinculo> marcados;
    for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
        const TRegistroArvore& r = a->Registro(i);
        if (EhVinculo(r) && r.Marca == 1) marcados.push_back(ChaveDoRegistro(r));
    }
    for (const TChaveVinculo& c : marcados) {
        TVinculo v;
        if (!v.CarregarPorChave(c)) continue;
        if (!ValidarVinculoMovimento(mvInconsistencia, v, CHAMADOR_FECHAMENTO)) {
            RetirarVinculo(c);
            FRetirados.push_back(c);
        }
    }
    if (!FRetirados.empty()) return Falhar("FE0368");
    FCodigo.clear();
    return true;
}

void TMovimento::ConcluirFechamento() {
    TArvore* a = Arvore();
    std::vector<TNoArvore*> nos;
    for (int i = 0; i < a->QuantidadeRegistros(); ++i) {
        const TRegistroArvore& r = a->Registro(i);
        if (EhVinculo(r) && r.Marca == 1) nos.push_back(r.No);
    }
    for (TNoArvore* no : nos) a->AlterarMarca(no, 2);
}

// ------------------------------------------------------------ withdrawal

int TMovimento::RetirarFechamento(const TEscopoMovimento& escopo) {
    FCodigo.clear();
    TDBUtils* bd = DBUtils();
    QString condicao = "IC_ESTADO_MOVIMENTO IN (2, 3)";
    int tipo = -1, categoria = -1;
    qint64 inscricao = -1, pis = -1;
    TDateTime admissao = DataVazia;
    if (escopo.tipo == TEscopoMovimento::Empresa) {
        tipo = escopo.tipoInscricao;
        inscricao = escopo.inscricao;
        condicao += QString(" AND NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2").arg(tipo).arg(inscricao);
    } else if (escopo.tipo == TEscopoMovimento::Vinculo) {
        tipo = escopo.chave.tipoInscricao;
        inscricao = escopo.chave.inscricao;
        pis = escopo.chave.pis;
        categoria = escopo.chave.categoria;
        admissao = escopo.chave.admissao;
        condicao += " AND " + escopo.chave.Condicao();
    }
    int n = 0;
    const bool propria = !bd->EmTransacao();
    try {
        if (propria) bd->IniciarTransacao();
        n = TNegocio::Contar(bd, "SELECT COUNT(*) FROM SVADBG04_VINCULO_EMPREGATICIO WHERE " + condicao);
        TRescisao resc;
        resc.LimparCalculo(tipo, inscricao, pis, categoria, admissao);
        bd->ExecutarSQL("UPDATE SVADBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE " + condicao);
        if (propria) bd->Commit();
    } catch (...) {
        try {
            if (propria && bd->EmTransacao()) bd->Rollback();
        } catch (...) {
        }
        FCodigo = "0144";
        throw;
    }
    TArvore* a = Arvore();
    for (int i : RegistrosDoEscopo(escopo)) {
        const TRegistroArvore& r = a->Registro(i);
        if (r.Marca == 2 || r.Marca == 3) a->AlterarMarca(r.No, 0);
    }
    return n;
}
