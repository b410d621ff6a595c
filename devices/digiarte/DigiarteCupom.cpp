// The Digiarte coupon: opening, items, the closing and the cancellations.
#include "devices/digiarte/ClassDigiarte.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classLote.h"
#include "core/registros/classProduto.h"
#include "core/registros/classSerial.h"
#include "devices/digiarte/FuncoesDigiarte.h"
#include "devices/digiarte/ValoresDigiarte.h"
#include "devices/kit/AberturaCupom.h"
#include "devices/kit/ItemAtual.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

namespace {

// The final zero cash payment, told apart from a cash payment in the closing's record.
const QString kFimPagamentos = QStringLiteral("1");

} // namespace

// The consumer's document is not used: the parameter has no name and nothing of it reaches the
// printer.
bool TDigiarte::AbreCupom(const QString&)
{
    // A coupon the controller already holds open counts as success and no command is sent, so a
    // repeated call does not open a second one. Without a controller the opening goes on.
    if (ControlePDV() && ControlePDV()->GetCupomAberto())
        return true;
    QString antes;
    if (!ConfereAberturaCupom(antes))
        return false;
    // The cached COO belongs to the document before this one; left in place it could be taken for
    // the new coupon's number.
    cacheCOO.clear();
    // The reading needs both signs. With antes at "000122", an open coupon with COO 123 proves the
    // opening, while one still at 122 was there before. An unreadable COO becomes -1 and proves
    // nothing.
    const bool aberto = ConcluiComando(
        ecf_->AbreCupomFiscal(), [&] { return Posicao(8) && LeCoo().value_or(-1) > antes.toInt(); },
        QStringLiteral("Cupom seguinte a ") + antes + QStringLiteral(" aberto"));
    if (!aberto)
        return false;
    return ConfirmaCupomAberto(*this);
}

// Only builds the texts and sends nothing. Funcoes() and ParamsEcf() must already exist, since
// both are dereferenced unchecked.
TParametrosItemDigiarte TDigiarte::MontaParametrosItem(const TProduto& item) const
{
    const TFuncoesVorpane& f = *Funcoes();
    TParametrosItemDigiarte p;
    // Three implied decimals in six digits: 1.5 becomes "001500".
    p.quantidade = f.PreencheZeros(TextoEscaladoDriver(item.GetQuantidade(), 3), 6);
    const int casas = item.GetNDecimaisValor();
    // The price is rounded to the product's own decimals before being scaled by the same number,
    // so both steps agree: 4.99 with two decimals becomes "00000000499".
    p.preco = f.PreencheZeros(TextoEscaladoDriver(f.ArredondaDecimais(casas, item.GetPreco()), casas), 11);
    p.tributo = item.GetCodAliquota();
    // A two-character rate code such as "01" becomes "T01", since the printer wants a letter
    // first; codes of other lengths pass unchanged.
    if (p.tributo.size() == 2)
        p.tributo.prepend(u'T');
    p.desconto = Valor15(item.GetVlrDesc());
    p.unidade = item.GetUnidadeSaida().left(2);
    p.codigo = f.AlinhaEsquerda(item.GetCodImpressao(ParamsEcf()->ParamEcf.ImprimeReferencia), 13, true);
    const QString d38 = f.AlinhaEsquerda(item.GetDescricao(), 38, true);
    const QString serie = item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString();
    const QString lotes = item.GetLotes() ? item.GetLotes()->TextoLotes() : QString();
    // Type '2' announces a second half after the 38-character description. Grid, serial number and
    // lots compete for it in that order, and only the first one present is printed; with none the
    // type returns to '1'.
    p.tipoDescricao = '2';
    if (!item.GetDescGrade().isEmpty())
        p.descricao = d38 + u' ' + item.GetDescGrade();
    else if (!serie.isEmpty())
        p.descricao = d38 + QStringLiteral(" Serial: ") + serie;
    else if (!lotes.isEmpty())
        p.descricao = d38 + lotes;
    else {
        p.descricao = d38;
        p.tipoDescricao = '1';
    }
    // 76 is two halves of 38. The separators count too: after " Serial: " 29 characters remain,
    // and a longer serial number is cut.
    p.descricao = f.AlinhaEsquerda(p.descricao, 76, true);
    return p;
}

bool TDigiarte::VendeItem()
{
    const TProduto* item = ItemParaVender(*this);
    if (!item)
        return false;
    const TParametrosItemDigiarte p = MontaParametrosItem(*item);
    // The byte arrays made by B live until this whole statement ends, which keeps their pointers
    // valid during the call. Don't move a constData() into a variable of its own.
    const std::optional<int> resultado =
        ecf_->VendaItem(0, B(p.quantidade).constData(), B(p.preco).constData(), B(p.tributo).constData(), '&',
                        B(p.desconto).constData(), B(p.unidade).constData(), B(p.codigo).constData(), p.tipoDescricao,
                        B(p.descricao).constData(), 0);
    // The item step keeps the index equal to the items the printer registered, so the item
    // took exactly when the printer now holds one more.
    return ConcluiComando(
        resultado,
        [this] {
            // With the controller's index at 4, a count of 5 proves the item registered and 4 that
            // it was not. A missing count or controller is taken as not registered.
            const std::optional<QString> itens = ParametroNumerico("90", 5, 7);
            return itens && ControlePDV() && itens->toInt() == ControlePDV()->GetIndiceItem() + 1;
        },
        QStringLiteral("Item ") + p.codigo.trimmed() + QStringLiteral(" registrado"));
}

bool TDigiarte::FechaCupom()
{
    // This check also protects TotalizaCupom and EfetuaPagamentos, which dereference
    // Encerramento() without testing it.
    if (!Encerramento() || !VerificaSerie() || !VerificaDataHora())
        return false;
    QString coo;
    RetornaCOO(coo);
    if (!fechamento_.Retoma(coo))
        return false;
    // The order is the printer's: totalise, pay, close. A False at one step stops the later ones,
    // and calling again skips what fechamento_ already records.
    return TotalizaCupom() && EfetuaPagamentos() && TerminaFechamento();
}

bool TDigiarte::TotalizaCupom()
{
    if (fechamento_.ajuste)
        return true;
    const TEncerramento& enc = *Encerramento();
    // The record says "A" also for no adjustment at all, which goes as the discount's kind.
    const char tipo = enc.GetTipoAjuste() == QLatin1String("A") && enc.GetVlrAjuste() != 0 ? '@' : '\0';
    // The amount goes without its sign; only tipo tells the kind of adjustment.
    const std::optional<int> resultado =
        ecf_->TotalizarCupom(tipo, '&', B(Valor15(qAbs(enc.GetVlrAjuste()))).constData(), "");
    // When the call gave no result there is no reply to fetch. The default Retorno is a failure,
    // so nothing is recorded, no message is shown and a later closing may send the command again.
    const Retorno r = resultado ? Avalia(LeRetorno()) : Retorno{};
    if (r.desfecho == Desfecho::Sucesso) {
        fechamento_.ajuste = true;
        return true;
    }
    // No reading tells whether it took: it is never sent again, and a closing that cannot
    // go on ends with the coupon's cancellation.
    if (r.desfecho == Desfecho::Incerto)
        fechamento_.ajuste = fechamento_.ajusteIncerto = true;
    if (resultado)
        MostraFalha(r);
    return false;
}

bool TDigiarte::Paga(const PagamentoEcf& pagamento, char ultimo)
{
    const std::optional<int> resultado =
        ecf_->Pagamento(B(pagamento.forma).constData(), B(pagamento.valor).constData(), ultimo);
    // The payment is recorded before success is judged. An uncertain one therefore returns False
    // here, yet the next FechaCupom finds it in the record and passes over it.
    const Retorno r = resultado ? Avalia(LeRetorno()) : Retorno{};
    // A payment whose reply was lost is never sent again either: one that did not take
    // leaves the coupon short, which the printer refuses to close.
    if (r.desfecho != Desfecho::Falha)
        fechamento_.pagamentos.append(pagamento);
    if (r.desfecho == Desfecho::Sucesso)
        return true;
    if (resultado)
        MostraFalha(r);
    return false;
}

bool TDigiarte::EfetuaPagamentos()
{
    const TEncerramento& enc = *Encerramento();
    QList<PagamentoEcf> lista;
    // Zero and negative amounts are dropped, so the order of the calls below is the order in which
    // the remaining payments are sent.
    const auto acrescenta = [&](TFormaPagtoEcf forma, double valor) {
        if (valor > 0)
            lista.append({FormaPagto(forma).codigo, Valor15(valor)});
    };
    acrescenta(fpDinheiro, enc.GetVlrDinheiro());
    acrescenta(fpCheque, enc.GetVlrCheque());
    acrescenta(fpReceber, enc.GetVlrReceber());
    acrescenta(fpConvenio, enc.GetVlrConvenio());
    acrescenta(fpTicket, enc.GetVlrTicket());
    acrescenta(fpPredatado, enc.GetVlrChPreDatado());
    acrescenta(fpCredito, enc.GetVlrCredito());
    acrescenta(fpFinanceira, enc.GetVlrFinanceira());
    // Each card goes as its own payment, with its own value rather than the total; without a card
    // collection none is sent.
    if (enc.GetVlrCartao() > 0 && enc.GetCartoes())
        for (const auto& c : *enc.GetCartoes())
            acrescenta(fpCartao, c->GetVlrConvenio());

    // A working copy, because Paga appends to the original. Each match is used up: with two cards
    // of 50.00 and one already recorded, the first is skipped and the second is still sent.
    QList<PagamentoEcf> jaAceitos = fechamento_.pagamentos;
    for (const PagamentoEcf& p : lista) {
        if (jaAceitos.removeOne(p))
            continue;
        if (!Paga(p, '0'))
            return false;
    }
    // The third field stays in the record, since Paga sends only form and value. '1' marks the
    // last payment; the ones above go with '0'.
    const PagamentoEcf fim{FormaPagto(fpDinheiro).codigo, kZero15, kFimPagamentos};
    return jaAceitos.contains(fim) || Paga(fim, '1');
}

bool TDigiarte::TerminaFechamento()
{
    // At most seven footer entries go, joined with no separator, and their total length is
    // announced in three digits: 120 characters give "S120", an empty footer "S000".
    const QString mensagem = MontaMensagemRodape().mid(0, 7).join(QString());
    const QString tamanho = QStringLiteral("S%1").arg(mensagem.size(), 3, 10, QLatin1Char('0'));
    const bool fechado = ConcluiComando(
        ecf_->FechaCupomFiscal(B(tamanho).constData(), B(mensagem).constData()),
        [this] {
            const std::optional<QByteArray> s = Status();
            // Index 7 is status position 8, counted from zero. No status means the closing is not
            // confirmed.
            return s && s->at(7) == '0';
        },
        QStringLiteral("Cupom ") + fechamento_.coo + QStringLiteral(" fechado"));
    // The cached COO stays the closed coupon's: the vouchers that follow name it.
    if (fechado)
        fechamento_ = {};
    // After a failure fechamento_ is kept, so a new attempt resumes from it.
    return fechado;
}

bool TDigiarte::CancelaCupom()
{
    if (!ValidaImpressora())
        return false;
    cacheCOO.clear();
    bool aberto = false;
    std::optional<int> coo;
    {
        // Messages are off only inside this block, so a failure of the cancellation itself is
        // still shown. Both readings must precede the command, which changes what they report.
        TMensagensDesligadas silencio(*this);
        aberto = Posicao(8);
        coo = LeCoo();
    }
    // An open coupon is cancelled once the printer is out of it; the last closed one by a
    // cancellation document of its own.
    const bool cancelado = ConcluiComando(
        ecf_->CancelaCupomFiscal(),
        [&] {
            const std::optional<QByteArray> s = Status();
            // For a coupon that was open, the cleared flag is enough. For a closed one the flag
            // was clear already, so the COO must also rise, say from 200 to 201; if it could not
            // be read beforehand, the cancellation is not confirmed.
            return s && s->at(7) == '0' && (aberto || (coo && LeCoo().value_or(-1) > *coo));
        },
        QStringLiteral("Cupom cancelado"));
    if (!cancelado)
        return false;
    fechamento_ = {};
    return true;
}

// Judged by the reply alone: no reading of the printer settles a lost answer here, unlike in
// VendeItem.
bool TDigiarte::CancelaItem(int numeroItem)
{
    if (!VerificaSerie() || !VerificaDataHora())
        return false;
    // Item 7 goes as "007". The padding never cuts, so a number above 999 would exceed the three
    // digits.
    const QString numero = QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0'));
    return TrataRetorno(ecf_->CancelamentoItem(B(numero).constData()));
}
