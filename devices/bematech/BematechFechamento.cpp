// The Bematech closing: the subtotal adjustment, the payments in their fixed order and the
// closing message. The steps the printer confirmed for the open coupon are remembered, so a
// closing tried again after a refusal sends only what the printer has not taken yet.
#include "devices/bematech/classBematech.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classEncerramento.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

namespace {

constexpr int kFlagFasePagamento = 2;

} // namespace

bool TBematech::FechaCupom()
{
    if (!ProntaParaFechar() || !Encerramento())
        return false;
    QString coo;
    RetornaCOO(coo);
    if (fechamento_.coo != coo || coo.isEmpty())
        fechamento_ = {coo};
    if (fechamento_.ajusteIncerto) {
        // Its reply was lost: the printer tells whether the payments may follow.
        const std::optional<bool> fase = FaseDePagamento();
        if (!fase) {
            TrataRetorno(0);
            return false;
        }
        fechamento_.ajuste = *fase;
        fechamento_.ajusteIncerto = false;
    }
    if (!fechamento_.ajuste && !IniciaFechamento())
        return false;
    return EfetuaPagamentos() && TerminaFechamento();
}

std::optional<bool> TBematech::FaseDePagamento()
{
    TMensagensDesligadas silencio(*this);
    int flags = 0;
    if (!TrataRetorno(Bemafi().FlagsFiscais(&flags)))
        return std::nullopt;
    return (flags & kFlagFasePagamento) != 0;
}

bool TBematech::IniciaFechamento()
{
    const TEncerramento& enc = *Encerramento();
    const QString valor = TextoEscaladoDriver(enc.GetVlrAjuste(), 2);
    const std::optional<int> codigo = Bemafi().IniciaFechamentoCupom(
        TextoParaBiblioteca(enc.GetTipoAjuste()).constData(), TextoParaBiblioteca(enc.GetUnidadeAjuste()).constData(),
        TextoParaBiblioteca(valor).constData());
    if (RespostaPerdida(codigo)) {
        const std::optional<bool> fase = FaseDePagamento();
        if (fase == true) {
            EscreveLog(QStringLiteral("Fechamento do cupom ") + fechamento_.coo
                       + QStringLiteral(" iniciado pela impressora apesar da resposta perdida"));
            fechamento_.ajuste = true;
            return true;
        }
        fechamento_.ajusteIncerto = !fase.has_value();
        (void)TrataRetorno(codigo);
        return false;
    }
    fechamento_.ajuste = ComandoComStatus(codigo);
    return fechamento_.ajuste;
}

void TBematech::AcrescentaPagamento(QList<Pagamento>& lista, TFormaPagtoEcf forma, double valor) const
{
    if (valor > 0)
        lista.append({FormaPagto(forma).nome, TextoValorDriver(valor)});
}

// One payment per agreement under its own form name, unless the quick closing sums them.
void TBematech::AcrescentaConvenios(QList<Pagamento>& lista) const
{
    const TEncerramento& enc = *Encerramento();
    if (ParamsEcf()->ParamEcf.EncerramentoRapido == QLatin1String("S") || !enc.GetConvenios())
        AcrescentaPagamento(lista, fpConvenio, enc.GetVlrConvenio());
    else if (enc.GetVlrConvenio() > 0)
        for (const auto& c : *enc.GetConvenios())
            lista.append({c->GetDescFormaPagtoEcf(FormasPagtoConvenio()), TextoValorDriver(c->GetVlrConvenio())});
}

// One payment per card, unless the quick closing sums them.
void TBematech::AcrescentaCartoes(QList<Pagamento>& lista) const
{
    const TEncerramento& enc = *Encerramento();
    if (ParamsEcf()->ParamEcf.EncerramentoRapido == QLatin1String("S") || !enc.GetCartoes())
        AcrescentaPagamento(lista, fpCartao, enc.GetVlrCartao());
    else if (enc.GetVlrCartao() > 0)
        for (const auto& c : *enc.GetCartoes())
            lista.append({FormaPagto(fpCartao).nome, TextoValorDriver(c->GetVlrConvenio())});
}

// The run of means every model sends in the same order: cheques to the finance company.
void TBematech::AcrescentaChequeAteFinanceira(QList<Pagamento>& lista) const
{
    const TEncerramento& enc = *Encerramento();
    AcrescentaPagamento(lista, fpCheque, enc.GetVlrCheque());
    AcrescentaPagamento(lista, fpReceber, enc.GetVlrReceber());
    AcrescentaConvenios(lista);
    AcrescentaPagamento(lista, fpTicket, enc.GetVlrTicket());
    AcrescentaPagamento(lista, fpPredatado, enc.GetVlrChPreDatado());
    AcrescentaPagamento(lista, fpCredito, enc.GetVlrCredito());
    AcrescentaPagamento(lista, fpFinanceira, enc.GetVlrFinanceira());
}

QList<TBematech::Pagamento> TBematech::PagamentosDoEncerramento() const
{
    const TEncerramento& enc = *Encerramento();
    QList<Pagamento> lista;
    AcrescentaChequeAteFinanceira(lista);
    AcrescentaPagamento(lista, fpCartaFrete, enc.GetVlrCartaFrete());
    AcrescentaPagamento(lista, fpDinheiro, enc.GetVlrDinheiro());
    AcrescentaCartoes(lista);
    return lista;
}

// No operation fills a payment's description: it goes empty.
std::optional<int> TBematech::EnviaPagamento(const Pagamento& p)
{
    return Bemafi().EfetuaFormaPagamentoDescricaoForma(TextoParaBiblioteca(p.forma).constData(),
                                                       TextoParaBiblioteca(p.valor).constData(), "");
}

bool TBematech::EfetuaPagamentos()
{
    QList<Pagamento> jaAceitos = fechamento_.pagamentos;
    for (const Pagamento& p : PagamentosDoEncerramento()) {
        if (jaAceitos.removeOne(p))
            continue;
        const std::optional<int> codigo = EnviaPagamento(p);
        if (RespostaPerdida(codigo)) {
            // Whether the printer took it cannot be read back: it is never sent again.
            // A payment that did not take leaves the coupon short, which the printer refuses
            // to close, and the coupon is then cancelled.
            fechamento_.pagamentos.append(p);
            (void)TrataRetorno(codigo);
            return false;
        }
        if (!TrataRetorno(codigo)) {
            if (!avisaFormaPagamentoRecusada_)
                return false;
            MostraMensagem(QStringLiteral("Forma de pagamento não configurada corretamente.\rVenda não poderá ser "
                                          "finalizada. Verifique as configurações."),
                           mtAlerta, mbOk);
            return false;
        }
        fechamento_.pagamentos.append(p);
    }
    return true;
}

bool TBematech::TerminaFechamento()
{
    QString texto;
    for (const QString& linha : MontaMensagemRodape().mid(0, linhasMensagemRodape_))
        texto += linha + QStringLiteral("\r\n");
    const std::optional<int> codigo = Bemafi().TerminaFechamentoCupom(TextoParaBiblioteca(texto).constData());
    const QString coo = fechamento_.coo;
    if (RespostaPerdida(codigo) && CupomFechado(coo)) {
        EscreveLog(QStringLiteral("Cupom ") + coo
                   + QStringLiteral(" fechado pela impressora apesar da resposta perdida"));
        fechamento_ = {};
        return true;
    }
    if (!TrataRetorno(codigo))
        return false;
    fechamento_ = {};
    return true;
}

// Closed: the coupon-open bit is gone and no later document took a new COO.
bool TBematech::CupomFechado(const QString& coo)
{
    TMensagensDesligadas silencio(*this);
    int ack = 0, st1 = 0, st2 = 0;
    if (!TrataRetorno(Bemafi().VerificaEstadoImpressora(&ack, &st1, &st2)) || ack != 6 || (st1 & 2))
        return false;
    TBufferResposta atual(6);
    return TrataRetorno(Bemafi().NumeroCupom(atual.Dados())) && atual.TextoSemBrancos() == coo;
}
