// The Urano closing: the subtotal adjustment, the payments in their fixed order, the closing
// message and FechaCupom. The steps the printer took for the open coupon are remembered, so
// a closing tried again after a failure sends only what the printer has not taken yet.
#include "devices/urano/classUrano.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"
#include "devices/urano/FuncoesUrano.h"

namespace {

QString Centavos(double valor)
{
    return TextoEscaladoDriver(valor, 2);
}

// One Pagamento: the form's code, its second argument (" " or the agreement's name), the
// amount in cents, and the form's flag ("1" where a linked voucher may follow it).
struct PagamentoUrano {
    PagamentoEcf pagamento;
    const char* vinculavel;
};

} // namespace

bool TUrano::FechaCupom()
{
    if (!ValidaImpressora() || !Encerramento())
        return false;
    QString coo;
    RetornaCOO(coo);
    if (!fechamento_.Retoma(coo))
        return false;
    return IniciaFechamento() && EfetuaPagamentos(true) && TerminaFechamento();
}

bool TUrano::IniciaFechamento()
{
    const TEncerramento& enc = *Encerramento();
    if (fechamento_.ajuste || enc.GetVlrAjuste() == 0)
        return true;
    const QByteArray valor = B(Centavos(enc.GetVlrAjuste()));
    const std::optional<int> codigo = enc.GetTipoAjuste() == QLatin1String("A")
                                          ? urano_->AcrescimoSubtotal("2", " ", valor.constData())
                                          : urano_->DescontoSubtotal("0", " ", valor.constData());
    if (ResultadoIncerto(codigo)) {
        // No register tells whether it took: it is never sent again, and a closing that
        // cannot go on ends with the coupon's cancellation.
        fechamento_.ajuste = fechamento_.ajusteIncerto = true;
        (void)TrataRetorno(codigo);
        return false;
    }
    if (!TrataRetorno(codigo))
        return false;
    fechamento_.ajuste = true;
    return true;
}

bool TUrano::EfetuaPagamentos(bool fechamentoCupom)
{
    const TEncerramento& enc = *Encerramento();
    const bool rapido = ParamsEcf()->ParamEcf.EncerramentoRapido == QLatin1String("S");
    QList<PagamentoUrano> lista;
    const auto acrescenta = [&](TFormaPagtoEcf forma, double valor, const char* flag, const QString& nome = {}) {
        if (valor > 0)
            lista.append(
                {{FormaPagto(forma).codigo, Centavos(valor), nome.isEmpty() ? QStringLiteral(" ") : nome}, flag});
    };
    acrescenta(fpDinheiro, enc.GetVlrDinheiro(), "0");
    acrescenta(fpCheque, enc.GetVlrCheque(), "1");
    acrescenta(fpReceber, enc.GetVlrReceber(), "1");
    if (rapido || !enc.GetConvenios()) {
        acrescenta(fpConvenio, enc.GetVlrConvenio(), "1");
    } else if (enc.GetVlrConvenio() > 0) {
        const bool nomeAdm = ParamsEcf()->ParamEcf.UsarNomeAdmNaFormaPagto;
        for (const auto& c : *enc.GetConvenios())
            if (c->GetVlrConvenio() > 0)
                lista.append({{c->GetCodFormaPagtoEcf(FormasPagtoConvenio()), Centavos(c->GetVlrConvenio()),
                               nomeAdm && !c->GetNome().isEmpty() ? c->GetNome().left(16) : QStringLiteral(" ")},
                              "1"});
    }
    acrescenta(fpTicket, enc.GetVlrTicket(), "0");
    acrescenta(fpPredatado, enc.GetVlrChPreDatado(), "1");
    acrescenta(fpCredito, enc.GetVlrCredito(), "0");
    acrescenta(fpFinanceira, enc.GetVlrFinanceira(), "1");
    if (rapido || !enc.GetCartoes()) {
        acrescenta(fpCartao, enc.GetVlrCartao(), "1");
    } else if (enc.GetVlrCartao() > 0) {
        for (const auto& c : *enc.GetCartoes())
            acrescenta(fpCartao, c->GetVlrConvenio(), "1");
    }
    // Freight letters are not paid on this printer.

    QList<PagamentoEcf> jaAceitos = fechamentoCupom ? fechamento_.pagamentos : QList<PagamentoEcf>{};
    for (const PagamentoUrano& p : lista) {
        if (jaAceitos.removeOne(p.pagamento))
            continue;
        const std::optional<int> codigo =
            urano_->Pagamento(B(p.pagamento.forma).constData(), B(p.pagamento.descricao).constData(),
                              B(p.pagamento.valor).constData(), p.vinculavel);
        if (ResultadoIncerto(codigo)) {
            // Never sent again: a payment that did not take leaves the coupon short, which
            // the printer refuses to close, and the coupon is then cancelled.
            if (fechamentoCupom)
                fechamento_.pagamentos.append(p.pagamento);
            (void)TrataRetorno(codigo);
            return false;
        }
        if (!TrataRetorno(codigo))
            return false;
        if (fechamentoCupom)
            fechamento_.pagamentos.append(p.pagamento);
    }
    return true;
}

bool TUrano::TerminaFechamento()
{
    QString mensagem;
    for (const QString& linha : MontaMensagemRodape().mid(0, 4))
        mensagem += linha;
    if (!mensagem.isEmpty() && !TrataRetorno(urano_->Propaganda("0", B(mensagem.left(192)).constData())))
        return false;
    const int coo = fechamento_.coo.toInt();
    // Closed: the printer is out of the coupon, which is still its last document.
    const bool fechado = ConcluiComando(
        urano_->FechaCupom(Operador().constData()),
        [&] { return coo > 0 && CupomAbertoNaImpressora() == false && LeCoo() == std::optional<int>(coo); },
        QStringLiteral("Cupom ") + fechamento_.coo + QStringLiteral(" fechado"));
    // The cached COO stays the closed coupon's: the vouchers that follow name it.
    if (fechado)
        fechamento_ = {};
    return fechado;
}
