// The Daruma closing: the subtotal adjustment, the payments in their fixed order and the
// closing message. The steps the printer took for the open coupon are remembered, so a
// closing tried again after a refusal sends only what the printer has not taken yet.
#include "devices/daruma/classDaruma.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

namespace {

bool Rapido()
{
    return ParamsEcf()->ParamEcf.EncerramentoRapido == QLatin1String("S");
}

} // namespace

bool TDaruma::FechaCupom()
{
    // The printer needs a moment after the last item before it takes the closing.
    dorme_(2000);
    if (!VerificaSerie() || !VerificaDataHora() || !Encerramento())
        return false;
    QString coo;
    RetornaCOO(coo);
    if (fechamento_.coo != coo || coo.isEmpty())
        fechamento_ = {coo};
    if (!fechamento_.ajuste) {
        const TEncerramento& enc = *Encerramento();
        const std::optional<int> codigo = daruma_->IniciaFechamentoCupom(
            B(enc.GetTipoAjuste()).constData(), "$", B(TextoEscaladoDriver(enc.GetVlrAjuste(), 2)).constData());
        if (RespostaPerdida(codigo)) {
            // Whether the printer took it cannot be read back: it is never sent again. An
            // adjustment that did not take makes the printer refuse the payments, and the
            // coupon is then cancelled.
            fechamento_.ajuste = true;
            (void)TrataRetorno(codigo);
            return false;
        }
        if (!ComandoComStatus(codigo))
            return false;
        fechamento_.ajuste = true;
    }
    return EfetuaPagamentos() && TerminaFechamento();
}

QList<PagamentoEcf> TDaruma::PagamentosDoEncerramento() const
{
    const TEncerramento& enc = *Encerramento();
    QList<PagamentoEcf> lista;
    const auto acrescenta = [&](TFormaPagtoEcf forma, double valor, const QString& descricao = QString()) {
        if (valor > 0)
            lista.append({FormaPagto(forma).nome, TextoValorDriver(valor), descricao});
    };
    acrescenta(fpCheque, enc.GetVlrCheque());
    acrescenta(fpReceber, enc.GetVlrReceber());
    if (Rapido() || !enc.GetConvenios()) {
        acrescenta(fpConvenio, enc.GetVlrConvenio());
    } else if (enc.GetVlrConvenio() > 0) {
        const bool nomeAdm = ParamsEcf()->ParamEcf.UsarNomeAdmNaFormaPagto;
        for (const auto& c : *enc.GetConvenios())
            if (c->GetVlrConvenio() > 0)
                lista.append({c->GetDescFormaPagtoEcf(FormasPagtoConvenio()), TextoValorDriver(c->GetVlrConvenio()),
                              nomeAdm ? c->GetNome() : QString()});
    }
    acrescenta(fpTicket, enc.GetVlrTicket());
    acrescenta(fpPredatado, enc.GetVlrChPreDatado());
    acrescenta(fpCredito, enc.GetVlrCredito());
    acrescenta(fpFinanceira, enc.GetVlrFinanceira());
    acrescenta(fpCartaFrete, enc.GetVlrCartaFrete());
    acrescenta(fpDinheiro, enc.GetVlrDinheiro());
    if (Rapido() || !enc.GetCartoes()) {
        acrescenta(fpCartao, enc.GetVlrCartao());
    } else if (enc.GetVlrCartao() > 0) {
        for (const auto& c : *enc.GetCartoes())
            acrescenta(fpCartao, c->GetVlrConvenio());
    }
    return lista;
}

bool TDaruma::EfetuaPagamentos()
{
    QList<PagamentoEcf> jaAceitos = fechamento_.pagamentos;
    for (const PagamentoEcf& p : PagamentosDoEncerramento()) {
        if (jaAceitos.removeOne(p))
            continue;
        const std::optional<int> codigo = daruma_->EfetuaFormaPagamentoDescricaoForma(
            B(p.forma).constData(), B(p.valor).constData(), B(p.descricao).constData());
        if (RespostaPerdida(codigo)) {
            // Never sent again: a payment that did not take leaves the coupon short, which
            // the printer refuses to close, and the coupon is then cancelled.
            fechamento_.pagamentos.append(p);
            (void)TrataRetorno(codigo);
            return false;
        }
        if (!TrataRetorno(codigo))
            return false;
        fechamento_.pagamentos.append(p);
    }
    return true;
}

bool TDaruma::TerminaFechamento()
{
    QString texto;
    for (const QString& linha : MontaMensagemRodape().mid(0, 8))
        texto += linha;
    const QString coo = fechamento_.coo;
    const std::optional<int> codigo = daruma_->TerminaFechamentoCupom(B(texto).constData());
    // Closed: the coupon-open bit is gone and the printer names the next document.
    const bool fechado = ConcluiComando(
        codigo,
        [&] {
            bool ok = false;
            const int n = coo.toInt(&ok);
            const QString depois = LeCooSemCache();
            return ok && CupomAbertoNaImpressora() == false && depois.toInt() == n + 1;
        },
        QStringLiteral("Cupom ") + coo + QStringLiteral(" fechado"), false);
    // The cached COO stays the closed coupon's: the vouchers that follow name it.
    if (fechado)
        fechamento_ = {};
    return fechado;
}
