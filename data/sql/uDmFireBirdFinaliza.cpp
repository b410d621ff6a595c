// The coupon's finalisation: the steps in their order inside the closing screen's
// transaction, and the closing row they complete. Nothing here commits: the caller
// commits after the printer closed the coupon, or rolls every step back.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ConvenioDoParametro.h"
#include "core/registros/ValorMonetario.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "data/sql/kit/Finalizacao.h"

namespace {

bool ConsumoProprio(const sql::Finalizacao& f)
{
    return f.params->ParamEcf.UsaPosto == u"S" && f.cliente == f.params->ParaPosto.ClienteConsumoProprio;
}

bool TemCartasFrete(const TEncerramento& enc)
{
    return enc.GetCartasFrete() && enc.GetCartasFrete()->Count() > 0;
}

} // namespace

bool TDmFireBird::FinalizaCupomBanco()
{
    const QString titulo = QStringLiteral("Ocorreu um erro durante a finalização do cupom no banco!\n"
                                          "O Cupom não poderá ser encerrado corretamente:");
    try {
        FinalizaPassos();
        return true;
    } catch (const sql::ErroBanco& e) {
        MostraMensagem(titulo + e.mensagem(), mtAlerta, mbOk);
    } catch (const std::exception& e) {
        MostraMensagem(titulo + TextoExcecao(e), mtAlerta, mbOk);
    }
    return false;
}

void TDmFireBird::FinalizaPassos()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TEncerramento& enc = *f.enc;
    const TParamsEcf& p = *f.params;
    if (p.ParamEcf.PrioridadeEstoqueECF == u"S" && enc.GetPedido()
        && !enc.GetPedido()->GetCodigo().trimmed().isEmpty()) {
        CancelaMovimentoPedidoImportado();
        BaixaEstoquePedidoImportado();
    }
    // In cents: the change of a large tender is the difference of two large amounts, which
    // in double would leave binary dust in the cash book.
    vlrVendaVista_ =
        DeCentavos(EmCentavos(enc.GetVlrDinheiro()) + EmCentavos(enc.GetVlrTicket()) - EmCentavos(enc.GetVlrTroco()));
    vlrPreDatado_ = 0;
    numeroOrdem_.clear();
    GeraNumeroOrdem(12, numeroOrdem_);
    GravaEncerramento();
    AtualizaClienteContSer();
    AtualizaClienteMvGeral();
    GravaPedido();
    GravaDavTexto();
    AtualizaCodigoFeedOrcamento();
    MarcaOrcamentoImportado();
    MarcaPedidoImportado();
    AutorizaEntregaOrcamento();
    GravaFarmaciaPopularDoConvenio();
    GravaDescricoesAvulsas();
    if (enc.GetCliente() && enc.GetCliente()->GetUsaCartaFrete() && TemCartasFrete(enc))
        for (int i = 0; i < enc.GetCartasFrete()->Count(); ++i)
            GravaCartaFrete(*enc.GetCartasFrete()->GetItem(i));
    if (enc.GetChequesTroco() && enc.GetChequesTroco()->Count() > 0)
        BaixaChequesTroco();
    GravaCartoesTef();
    if (p.ParamEcf.EncerramentoRapido == u"N" && !ConsumoProprio(f))
        GravaDocumentosPagamento();
    if (p.ParaFat.UsaAberturaCaixa != u"S") {
        GravaCaixaVenda(p.ParaFat.CtaCxaVdVista, vlrVendaVista_);
        GravaCaixaVenda(p.ParaFat.CtaCxaVdPre, vlrPreDatado_);
        GravaCaixaTrocoCheque(p.ParamEcf.ContaCxaTrocoCheque, enc.CalculaTrocoCheque());
    }
}

// The TEF cancellation finds a sale's card transactions through these rows, so they are
// written whatever the closing mode or operation type say of the other documents.
void TDmFireBird::GravaCartoesTef()
{
    const TEncerramento& enc = *ImpressoraFiscal()->Encerramento();
    if (!sql::TemCartoes(enc))
        return;
    QString cupom;
    ImpressoraFiscal()->RetornaCOO(cupom);
    for (int i = 0; i < enc.GetCartoes()->Count(); ++i) {
        TCartao& cartao = *enc.GetCartoes()->GetItem(i);
        // The card dialog wrote an approved card's row when the network approved it.
        if (!cartao.GetAprovado() && !cartao.GetIdentificacao().trimmed().isEmpty())
            GravaCartaoCupom(cartao, cupom);
    }
}

void TDmFireBird::GravaDocumentosPagamento()
{
    const TEncerramento& enc = *ImpressoraFiscal()->Encerramento();
    // One run covers the receivable's instalments whichever amount asked for it; two
    // would file the same instalments twice. A freight letter is owed whole even when
    // all of it went out as change and nothing of it paid the sale.
    const bool temCartas = enc.GetCartasFrete() && enc.GetCartasFrete()->Count() > 0;
    if (sql::AcimaDeZero(enc.GetVlrReceber()) || sql::AcimaDeZero(enc.GetVlrCartaFrete()) || temCartas)
        GravaReceber();
    if (sql::AcimaDeZero(enc.GetVlrCheque() + enc.GetVlrChPreDatado()))
        GravaCheques();
    if (sql::AcimaDeZero(enc.GetVlrConvenio()))
        GravaConvenios();
    if (sql::AcimaDeZero(enc.GetVlrFinanceira()))
        GravaFinanciamentos();
    if (sql::TemCartoes(enc))
        GravaCartoes();
    if (sql::AcimaDeZero(enc.GetVlrCredito())) {
        AtualizaCreditosUsados();
        GravaCreditosUsados();
    }
}

void TDmFireBird::GravaFarmaciaPopularDoConvenio()
{
    const TEncerramento& enc = *ImpressoraFiscal()->Encerramento();
    if (!sql::TemConvenios(enc))
        return;
    const QString convenioFarmacia = ParamsEcf()->ParaCad.ConvenioFarmacia;
    for (int i = 0; i < enc.GetConvenios()->Count(); ++i)
        if (EhConvenioDoParametro(*enc.GetConvenios()->GetItem(i), convenioFarmacia)) {
            GravaFarmaciaPopularCupom();
            return;
        }
}
