/*
 * Looks up a typed network code and either hands the network over or tells the operator why not. A
 * null cartao in the result means refusal.
 */
#include "closing/pagamentos/RedeCartao.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"
#include "core/registros/classFormaPagto.h"

RedeConferida ConfereRedeCartao(const QString& codigo, const TFormaPagto* forma)
{
    RedeConferida r;
    std::unique_ptr<TCartao> cartao = DmPdvFisc()->BuscaCartao(codigo);
    // A network with a blank convenio code counts as unknown. The typed code is kept here, as
    // limpaCodigo stays false.
    if (!cartao || cartao->GetCodConvenio().trimmed().isEmpty()) {
        Alerta(QStringLiteral("Codigo não encontrado!"));
        return r;
    }
    // Without a payment form the debit rule is not applied.
    if (forma && forma->GetCartaoSomenteDebito() && !cartao->GetCartaoDebito()) {
        Informa(QStringLiteral("A Forma de Pagamento ") + forma->GetDescricao()
                + QStringLiteral(" só permite Cartão(ões) de Débito."));
        r.limpaCodigo = true;
        return r;
    }
    r.cartao = std::move(cartao);
    return r;
}
