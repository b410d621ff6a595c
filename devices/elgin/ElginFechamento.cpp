// The Elgin closing: the subtotal adjustment, one "PagaCupom" per payment in the fixed order,
// and "EncerraDocumento" with the closing message. The steps the printer took for the open
// coupon are remembered, so a closing tried again after a failure sends only what the printer
// has not taken yet.
#include "devices/elgin/classElgin.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "devices/kit/ValoresDriver.h"

bool TElgin::FechaCupom()
{
    if (!ValidaImpressora() || !Encerramento())
        return false;
    QString coo;
    RetornaCOO(coo);
    if (!fechamento_.Retoma(coo))
        return false;
    return IniciaFechamento() && EfetuaPagamentos() && TerminaFechamento();
}

bool TElgin::IniciaFechamento()
{
    const TEncerramento& enc = *Encerramento();
    if (fechamento_.ajuste || enc.GetVlrAjuste() == 0)
        return true;
    const QString sinal = enc.GetTipoAjuste() == QLatin1String("D") ? QStringLiteral("-") : QString();
    const std::optional<int> codigo =
        Executa("AcresceSubtotal", {{"Cancelar", QStringLiteral("f"), 0},
                                    {"ValorAcrescimo", sinal + TextoGeralBr(enc.GetVlrAjuste()), 6}});
    if (codigo && ResultadoIncerto(*codigo)) {
        // No register tells whether it took: it is never sent again, and a closing that
        // cannot go on ends with the coupon's cancellation.
        fechamento_.ajuste = fechamento_.ajusteIncerto = true;
        (void)TrataErro(*codigo);
        return false;
    }
    if (!codigo || !TrataErro(*codigo))
        return false;
    fechamento_.ajuste = true;
    return true;
}

bool TElgin::Pagamento(const QString& forma, double valor)
{
    const PagamentoEcf pagamento{forma, TextoValorDriver(valor), {}};
    const bool dinheiro = forma == FormaPagto(fpDinheiro).nome;
    const std::optional<int> codigo =
        Executa("PagaCupom", {dinheiro ? ParamElgin{"CodMeioPagamento", QStringLiteral("-2"), 4}
                                       : ParamElgin{"NomeMeioPagamento", forma, 7},
                              {"Valor", pagamento.valor, 6}});
    if (codigo && ResultadoIncerto(*codigo)) {
        // Never sent again: a payment that did not take leaves the coupon short, which the
        // printer refuses to close, and the coupon is then cancelled.
        fechamento_.pagamentos.append(pagamento);
        (void)TrataErro(*codigo);
        return false;
    }
    if (!codigo || !TrataErro(*codigo))
        return false;
    fechamento_.pagamentos.append(pagamento);
    return true;
}

bool TElgin::EfetuaPagamentos()
{
    const TEncerramento& enc = *Encerramento();
    const bool rapido = ParamsEcf()->ParamEcf.EncerramentoRapido == QLatin1String("S");
    QList<QPair<QString, double>> lista;
    const auto nome = [this](TFormaPagtoEcf forma) { return FormaPagto(forma).nome; };
    const auto acrescenta = [&](TFormaPagtoEcf forma, double valor) {
        if (valor > 0)
            lista.append({nome(forma), valor});
    };
    acrescenta(fpCheque, enc.GetVlrCheque());
    acrescenta(fpReceber, enc.GetVlrReceber());
    if (rapido || !enc.GetConvenios()) {
        acrescenta(fpConvenio, enc.GetVlrConvenio());
    } else if (enc.GetVlrConvenio() > 0) {
        for (const auto& c : *enc.GetConvenios())
            if (c->GetVlrConvenio() > 0)
                lista.append({c->GetDescFormaPagtoEcf(FormasPagtoConvenio()), c->GetVlrConvenio()});
    }
    acrescenta(fpTicket, enc.GetVlrTicket());
    acrescenta(fpPredatado, enc.GetVlrChPreDatado());
    acrescenta(fpCredito, enc.GetVlrCredito());
    acrescenta(fpFinanceira, enc.GetVlrFinanceira());
    acrescenta(fpCartaFrete, enc.GetVlrCartaFrete());
    acrescenta(fpDinheiro, enc.GetVlrDinheiro());
    if (rapido || !enc.GetCartoes()) {
        acrescenta(fpCartao, enc.GetVlrCartao());
    } else if (enc.GetVlrCartao() > 0) {
        // One payment per card, a card of no value too: each card's voucher follows its payment.
        for (const auto& c : *enc.GetCartoes())
            lista.append({nome(fpCartao), c->GetVlrConvenio()});
    }

    QList<PagamentoEcf> jaAceitos = fechamento_.pagamentos;
    for (const auto& [forma, valor] : lista) {
        if (jaAceitos.removeOne(PagamentoEcf{forma, TextoValorDriver(valor), {}}))
            continue;
        if (!Pagamento(forma, valor))
            return false;
    }
    return true;
}

bool TElgin::TerminaFechamento()
{
    QString mensagem;
    for (const QString& linha : MontaMensagemRodape().mid(0, 8))
        mensagem += linha;
    const bool fechado = ConcluiComando(
        Executa("EncerraDocumento", {{"TextoPromocional", mensagem, 7}}),
        [this] { return Indicador("DocumentoAberto") == false; },
        QStringLiteral("Cupom ") + fechamento_.coo + QStringLiteral(" fechado"));
    if (!fechado)
        return false;
    fechamento_ = {};
    AvancaPapel();
    return true;
}
