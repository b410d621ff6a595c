/*
 * Computes a card surcharge, records approved cards and settles a TEF transaction left pending.
 * GravaCartaoAprovado completes a card, saves it and adds it to the list; AcertaCartaoAnterior
 * looks in such a list to decide whether the pending transaction is confirmed or undone.
 */
#include "closing/pagamentos/CartaoAprovado.h"

#include "closing/kit/ChaveDocumento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CartaoDoDocumento.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"

// Takes and returns cents. The index applies per instalment to the whole amount: 10000 cents in 10
// instalments at 0.11 give 100 * 10 * 0.11 - 100 = 10.00, so 1000.
qint64 AcrescimoCartao(qint64 valor, const TCartao* rede)
{
    if (!ParamsEcf()->ParamEcf.UsaSistemaWeb || !rede || rede->GetNumeroParcelas() == 0 || rede->GetIndice() == 0.0)
        return 0;
    const double reais = valor / 100.0;
    return EmCentavos(reais * rede->GetNumeroParcelas() * rede->GetIndice() - reais);
}

TCartao& GravaCartaoAprovado(std::unique_ptr<TCartao> aprovado, const QString& cupom, TColCartoes& lista)
{
    TCartao& cartao = *aprovado;
    cartao.SetAprovado(true);
    TDmPdvFisc& banco = *DmPdvFisc();
    // Count() is read before the card is added, so the first card of a list is keyed with 0.
    cartao.SetDocumento(ChaveDocumento(lista.Count(), ParamsEcf()->LocalConfig.PDV, cupom));
    // An identification already present is kept; a blank one is filled in, since CartaoDaTransacao
    // finds cards by it.
    if (cartao.GetIdentificacao().trimmed().isEmpty()) {
        QString identificacao;
        banco.GeraIdentificadorTef(identificacao);
        cartao.SetIdentificacao(identificacao);
    }
    cartao.SetValor(cartao.GetVlrConvenio());
    cartao.GeraParcelas(ImpressoraFiscal()->DataMovimento());
    {
        TGuardaTransacao transacao(banco);
        banco.GravaCartaoCupom(cartao, cupom);
        transacao.Confirma();
    }
    // Comes after the transaction is confirmed, so a save that throws leaves the list unchanged.
    lista.Add(std::move(aprovado));
    return cartao;
}

namespace {

// Both the receipt and the identification must match, outer blanks ignored; otherwise the answer
// is nullptr.
const TCartao* CartaoDaTransacao(const TTef& tef, const QString& cupom, const TColCartoes& cartoes)
{
    if (tef.Cupom.trimmed() != cupom.trimmed())
        return nullptr;
    for (int i = 0; i < cartoes.Count(); ++i)
        if (cartoes.GetCartao(i)->GetIdentificacao().trimmed() == tef.Identificacao.trimmed())
            return cartoes.GetCartao(i);
    return nullptr;
}

} // namespace

bool AcertaCartaoAnterior(TTef& tef, const QString& cupom, const TColCartoes& cartoes)
{
    if (!tef.TransacaoPendente())
        return true;
    // A card in the list shows that the payment was recorded, so its transaction is confirmed;
    // without one it is undone.
    if (const TCartao* anterior = CartaoDaTransacao(tef, cupom, cartoes))
        tef.ConfirmaTransacaoTef(anterior->GetBandeira());
    else
        DesfazCartaoPendente(tef);
    // Asked again because either step may leave the transaction pending; false then tells the
    // caller not to start a new one.
    if (!tef.TransacaoPendente())
        return true;
    MostraMensagem(QStringLiteral("Uma transação TEF anterior (Rede: %1, Valor: %2) ainda aguarda a confirmação e não "
                                  "pôde ser concluída: nenhuma nova transação foi enviada.\rVerifique o gerenciador "
                                  "TEF e tente de novo.")
                       .arg(tef.RedePendente(), FormataNumeroBr(tef.ValorPendente(), 2)),
                   mtAlerta);
    return false;
}
