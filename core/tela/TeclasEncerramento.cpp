// F11: the closing of the sale, its preconditions and what follows the closing screen.
#include "core/tela/TeclasFuncao.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/Dialogos.h"
#include "core/controle/ItemIncerto.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/tela/ParametroSim.h"

namespace {

void MostraRecusa(const TRecusa& recusa)
{
    if (!recusa.texto.isEmpty())
        MostraMensagem(recusa.texto, recusa.tipo);
}

// Puts the switch back however the entry ends, so the bar-code-only rule is never left off.
class TSemSomenteCodBarra {
public:
    TSemSomenteCodBarra() { ParamsEcf()->Execucao.ChecaVendaAssistida = false; }
    ~TSemSomenteCodBarra() { ParamsEcf()->Execucao.ChecaVendaAssistida = true; }
    TSemSomenteCodBarra(const TSemSomenteCodBarra&) = delete;
    TSemSomenteCodBarra& operator=(const TSemSomenteCodBarra&) = delete;
};

} // namespace

TResultadoRegra TTeclasFuncao::ConfereOrcamentoEntregue()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const TOrcamento* orcamento = enc ? enc->GetOrcamento() : nullptr;
    if (!orcamento || orcamento->GetCodigo().trimmed().isEmpty() || !ParamsEcf()->ParamEcf.OrcVendaAssistida)
        return {};
    const TConferenciaOrcamento conferencia = ComparaOrcamento(*orcamento, *ColProdutos());
    if (conferencia.recusa)
        return conferencia.recusa;
    if (!conferencia.naoBaixados.isEmpty() && !Dialogos::ItensNaoBaixados.Abre(conferencia.naoBaixados))
        return TRecusa{};
    MarcaEntregaOrcamento(*orcamento, *ColProdutos());
    EntraItensNaoBaixados(*orcamento, conferencia.naoBaixados);
    return {};
}

void TTeclasFuncao::EntraItensNaoBaixados(const TOrcamento& orcamento, const QList<TItemNaoBaixado>& linhas)
{
    if (linhas.isEmpty())
        return;
    TSemSomenteCodBarra semCodBarra;
    TColProdutos& fila = *ColProdutos();
    for (const TItemNaoBaixado& linha : linhas) {
        const int antes = fila.NumeroItens();
        tela_.EntraProduto(linha.codigo, linha.falta);
        if (fila.NumeroItens() <= antes)
            continue; // stopped at a check or at the discount box: no mark for what is not queued
        TProduto& novo = *fila.GetItem(antes);
        novo.SetMarcaEntrega(MarcaItemAdicionado(orcamento, linha.codigo, novo.GetQuantidade()));
    }
}

void TTeclasFuncao::IniciaEncerramento()
{
    // A coupon the printer closed while its database commit was cut has nothing left to
    // close, and a closing screen opened on it could never finish: recorded now, the sale
    // ends as after that screen; otherwise the key is refused with the reason.
    if (!ControlePDV()->GetCupomNaoGravado().isEmpty()) {
        if (ConcluiCupomNaoGravado(TEsperaGravacao::Encerramento))
            AposVendaEncerrada();
        return;
    }
    // An item whose recording is undecided keeps the coupon from closing until it is decided.
    if (!ConcluiItemIncerto(TEsperaGravacao::Encerramento) || !IdentidadeImpressora() || !ConfereTurno())
        return;
    if (!ControlePDV()->GetCupomAberto()) {
        MostraMensagem(QStringLiteral("O Cupom não foi Inicializado.\rEncerramento não Permitido!"), mtAlerta);
        return;
    }
    if (ItensPendentes())
        return;
    if (DmPdvFisc()->RetornaTotalItens() <= 0) {
        MostraMensagem(QStringLiteral("Nenhum Item foi Vendido.\rEncerramento não Permitido!"), mtAlerta);
        return;
    }
    const TRegrasCelular regras =
        RegrasCelular(*ParamsEcf(), [](int codPromocao) { return DmPdvFisc()->VerificaPromocaoPoc(codPromocao); });
    if (const TResultadoRegra recusa =
            ConfereRegrasEncerramento(*ColProdutos(), regras, [this] { return ConfereOrcamentoEntregue(); })) {
        MostraRecusa(*recusa);
        return;
    }
    TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    if (Sim(ParamsEcf()->ParamEcf.UsaPosto) && ParamsEcf()->ParaPosto.ImpEncMsgPromo && enc)
        if (auto bicos = DmPdvFisc()->BuscaEncerrantesCupom())
            enc->SetBicos(std::move(bicos));
    Dialogos::Encerramento.Abre(vendaContrato_);
    // Closed on paper with its recording cut (the operator was just told): the screen shows no
    // sale any more, and what is typed next records that closing first.
    if (!ControlePDV()->GetCupomNaoGravado().isEmpty()) {
        LimpaTelaCupomNaoGravado();
        tela_.FocaPrimeiroCampo();
        return;
    }
    if (ControlePDV()->GetCupomAberto())
        return;
    ControlePDV()->NovaVenda();
    AposVendaEncerrada();
}

void TTeclasFuncao::AposVendaEncerrada()
{
    tela_.FocaPrimeiroCampo();
    if (!Sim(ParamsEcf()->ParamEcf.UsaPosto))
        return;
    vendaContrato_ = false;
    if (ParamsEcf()->Posto.SALAESPERA_TELAPRINCIPAL)
        PanelSalaEsperaClick();
}
