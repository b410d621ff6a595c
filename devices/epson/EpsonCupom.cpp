// The Epson coupon: opening, items, the closing, the cancellations and the drawer.
#include "devices/epson/classEpson.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartao.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classLote.h"
#include "core/registros/classProduto.h"
#include "core/registros/classSerial.h"
#include "devices/epson/FuncoesEpson.h"
#include "devices/epson/ValoresEpson.h"
#include "devices/kit/AberturaCupom.h"
#include "devices/kit/ItemAtual.h"
#include "devices/kit/ItemRegistrado.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

namespace {

// Must equal the number of text arguments of Fiscal_Imprimir_Mensagem: TerminaFechamento builds a
// list of this size and then reads entries 0 to 7 of it, so a smaller value would index past its
// end.
constexpr int kLinhasMensagem = 8;

// The payment form's code as the printer takes it: "01" is "1".
QString CodigoForma(const QString& codigo)
{
    // A code that is not a number is kept, only trimmed: " 07 " gives "7", while "A1" stays "A1".
    // EfetuaPagamentos compares these texts, so the same form must come out alike on each pass.
    bool ok = false;
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? QString::number(n) : codigo.trimmed();
}

} // namespace

bool TEpson::AbreCupom(const QString& cpfCnpjConsumidor)
{
    // A coupon already open on the control's side counts as success, and nothing is sent to the
    // printer.
    if (ControlePDV() && ControlePDV()->GetCupomAberto())
        return true;
    QString antes;
    if (!ConfereAberturaCupom(antes))
        return false;
    FechaRecebimentoPendente();
    cacheCOO.clear();
    QString documento = cpfCnpjConsumidor;
    // For a closing that carries a DAV code and a client, the client's document replaces the one
    // passed in.
    const TEncerramento* enc = Encerramento();
    if (enc && !enc->GetCodDav().isEmpty() && enc->GetCliente())
        documento = enc->GetCliente()->GetCGCCPF();
    const std::optional<int> codigo = F().Fiscal_Abrir_Cupom(B(documento).constData(), "", "", "", 2);
    // The opening is confirmed by two readings together: the printer reports an open coupon and
    // its counter has moved past the number noted beforehand. With 123 noted, 124 confirms and 123
    // does not; a failed reading counts as -1 and so never confirms.
    const bool aberto = ConcluiComando(
        codigo, [&] { return CupomFiscalAberto() && Contador(1, 6).value_or(-1) > antes.toInt(); },
        QStringLiteral("Cupom seguinte a ") + antes + QStringLiteral(" aberto"));
    if (!aberto)
        return false;
    // Cleared a second time so that a COO cached while the opening was being confirmed does not
    // outlive it.
    cacheCOO.clear();
    return ConfirmaCupomAberto(*this);
}

QString TEpson::TributoItem(const TProduto& item)
{
    // Without a positive rate the item's own code is the whole tax text; the letter pair below is
    // built only for taxed items.
    if (item.GetAliquota() <= 0)
        return item.GetCodAliquota();
    // The first letter is S for type "S", in either case and with blanks around it, and T for any
    // other type. The second counts from the code, 1 being "a": type "S" with code "03" gives
    // "Sc". The code therefore has to be numeric and start at 1.
    const QChar tipo = item.GetTipoAliquota().trimmed().toUpper() == QLatin1String("S") ? u'S' : u'T';
    return QString(tipo) + QChar(96 + item.GetCodAliquota().toInt());
}

// At most one extra detail follows the description, in the order grade, serial number, lots; an
// item with both a grade and a serial prints only the grade. With a description field of 44 and
// seven blanks, the detail starts at the 52nd character. Without a detail the description alone is
// cut at 50.
QString TEpson::MontaDescricaoItem(const TProduto& item)
{
    const TFuncoesVorpane& f = *Funcoes();
    const QString d44 = f.AlinhaEsquerda(item.GetDescricao(), 44, true);
    const QString brancos(7, u' ');
    const QString serie = item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString();
    const QString lotes = item.GetLotes() ? item.GetLotes()->TextoLotes() : QString();
    if (!item.GetDescGrade().isEmpty())
        return d44 + brancos + item.GetDescGrade();
    if (!serie.isEmpty())
        return d44 + brancos + QStringLiteral("SERIAL: ") + serie;
    if (!lotes.isEmpty())
        return d44 + brancos + lotes;
    return item.GetDescricao().left(50).trimmed();
}

TParametrosItemEpson TEpson::MontaParametrosItem(const TProduto& item) const
{
    TParametrosItemEpson p;
    p.codigo = item.GetCodImpressao(ParamsEcf()->ParamEcf.ImprimeReferencia);
    p.descricao = MontaDescricaoItem(item);
    // The decimals are kept beside the quantity because the text is scaled by them and
    // Fiscal_Vender_Item receives both; changing one without the other would change the quantity
    // sold.
    p.casasQuantidade = ParamsEcf()->LocalConfig.NDECIMAISQUANT;
    p.quantidade = TextoEscaladoDriver(item.GetQuantidade(), p.casasQuantidade);
    // The unit is cut to two characters, so "PCT" goes out as "PC".
    p.unidade = item.GetUnidadeSaida().left(2);
    p.preco = Centavos(item.GetPreco());
    p.tributo = TributoItem(item);
    p.desconto = Centavos(item.GetVlrDesc());
    return p;
}

// True while the list holds items beyond the current one. With three items, index 1 gives 3 > 2,
// so one still waits; index 2 gives 3 > 3, so none does. Without a list or a control the answer is
// False. The drawer methods use it to stay out of the way of a sale in progress.
bool TEpson::ItensNaFila() const
{
    return ColProdutos() && ControlePDV() && ColProdutos()->NumeroItens() > ControlePDV()->GetIndiceItem() + 1;
}

// The grand total query's own result: a failed read is "not registered", never the zeros
// RetornaGrandeTotal answers for it.
bool TEpson::ItemRegistrado()
{
    TBufferResposta gt(18);
    const bool lida = F().Obter_GT(gt.Dados()).value_or(-1) == 0;
    // The leading :: is needed: inside this class the plain name would find this method and hide
    // the free function, which compares the stored grand total with the one just read.
    return ::ItemRegistrado(Funcoes()->LeGTGuardado(), {lida, lida ? gt.TextoSemBrancos() : QString()});
}

bool TEpson::VendeItem()
{
    // No item to sell ends the method before anything reaches the printer.
    const TProduto* item = ItemParaVender(*this);
    if (!item)
        return false;
    const TParametrosItemEpson p = MontaParametrosItem(*item);
    const std::optional<int> codigo = F().Fiscal_Vender_Item(
        B(p.codigo).constData(), B(p.descricao).constData(), B(p.quantidade).constData(), p.casasQuantidade,
        B(p.unidade).constData(), B(p.preco).constData(), kCasasValor, B(p.tributo).constData(), 2);
    // ItemRegistrado serves as the check on the sale through the grand total. The discount below
    // goes out only after the item is confirmed, since it applies to the item just sold.
    if (!ConcluiComando(
            codigo, [this] { return ItemRegistrado(); },
            QStringLiteral("Item ") + p.codigo + QStringLiteral(" registrado")))
        return false;
    // Sent even for no discount, as the printer expects one after each item; its answer
    // does not undo the item.
    (void)F().Fiscal_Desconto_Acrescimo_Item(B(p.desconto).constData(), kCasasValor, 1, 0);
    return true;
}

// Closes in a fixed order, subtotal adjustment, payments, then footer and close, each step running
// only if the one before succeeded. What the printer has taken is noted in fechamento_, so a later
// call can skip it rather than send it twice.
bool TEpson::FechaCupom()
{
    if (!Encerramento() || !ValidaImpressora())
        return false;
    QString coo;
    RetornaCOO(coo);
    // A False here stops the closing before any of its commands is sent.
    if (!fechamento_.Retoma(coo))
        return false;
    return AjustaSubtotal() && EfetuaPagamentos() && TerminaFechamento();
}

bool TEpson::AjustaSubtotal()
{
    const TEncerramento& enc = *Encerramento();
    // The sign is dropped because the direction travels as a flag of its own. The zero test below
    // looks at the text that would be sent, so an amount that comes to no cents sends nothing.
    const QString valor = Centavos(qAbs(enc.GetVlrAjuste()));
    if (fechamento_.ajuste || valor.toLongLong() == 0)
        return true;
    // 1 asks for a discount, 0 for a surcharge; any type other than "D" is taken as a surcharge.
    const int desconto = enc.GetTipoAjuste() == QLatin1String("D") ? 1 : 0;
    const Desfecho d =
        epson_.Decodifica(F().Fiscal_Desconto_Acrescimo_Subtotal(B(valor).constData(), kCasasValor, desconto, 0));
    if (d == Desfecho::Feito) {
        fechamento_.ajuste = true;
        return true;
    }
    // No reading tells whether it took: it is never sent again, and a closing that cannot go
    // on ends with the coupon's cancellation.
    if (d == Desfecho::Incerto) {
        fechamento_.ajuste = fechamento_.ajusteIncerto = true;
        AvisaFalhaComunicacao();
    }
    // After a refusal ajuste is still False, so a later closing may send the adjustment again;
    // after a lost reply it is already marked and will not be.
    return false;
}

// Builds the list afresh from the closing's data, without looking at what was already paid. Its
// order is the order of sending, and the same data must give the same texts each time for
// EfetuaPagamentos to recognise the payments made.
QList<PagamentoEcf> TEpson::PagamentosDoEncerramento() const
{
    const TEncerramento& enc = *Encerramento();
    const bool rapido = ParamsEcf()->ParamEcf.EncerramentoRapido == QLatin1String("S");
    QList<PagamentoEcf> lista;
    const auto acrescenta = [&](const QString& codigo, double valor) {
        lista.append({CodigoForma(codigo), Centavos(valor)});
    };
    // Totals of zero or less yield no payment.
    const auto forma = [&](TFormaPagtoEcf f, double valor) {
        if (valor > 0)
            acrescenta(FormaPagto(f).codigo, valor);
    };
    forma(fpCheque, enc.GetVlrCheque());
    forma(fpReceber, enc.GetVlrReceber());
    // The quick closing, or one without the individual agreements, pays the total as a single
    // payment. Otherwise each agreement with a value is paid under its own form code, and the
    // total only decides whether the list is visited at all.
    if (rapido || !enc.GetConvenios()) {
        forma(fpConvenio, enc.GetVlrConvenio());
    } else if (enc.GetVlrConvenio() > 0) {
        for (const auto& c : *enc.GetConvenios())
            if (c->GetVlrConvenio() > 0)
                acrescenta(c->GetCodFormaPagtoEcf(FormasPagtoConvenio()), c->GetVlrConvenio());
    }
    forma(fpTicket, enc.GetVlrTicket());
    forma(fpPredatado, enc.GetVlrChPreDatado());
    forma(fpCredito, enc.GetVlrCredito());
    forma(fpFinanceira, enc.GetVlrFinanceira());
    forma(fpCartaFrete, enc.GetVlrCartaFrete());
    forma(fpDinheiro, enc.GetVlrDinheiro());
    // Same choice as for the agreements, between one total and one payment per card.
    if (rapido || !enc.GetCartoes()) {
        forma(fpCartao, enc.GetVlrCartao());
    } else if (enc.GetVlrCartao() > 0) {
        // One per card, a card of no value too: each card's voucher follows its payment.
        for (const auto& c : *enc.GetCartoes())
            acrescenta(FormaPagto(fpCartao).codigo, c->GetVlrConvenio());
    }
    return lista;
}

// Notes the payment when it was done and also when the reply was lost, but answers True only when
// it was done. A refused payment is not noted, so the next closing tries it again.
bool TEpson::Paga(const PagamentoEcf& pagamento)
{
    const Desfecho d = epson_.Decodifica(
        F().Fiscal_Pagamento(B(pagamento.forma).constData(), B(pagamento.valor).constData(), kCasasValor, "", ""));
    // A payment whose reply was lost is never sent again either: one that did not take
    // leaves the coupon short, which the printer refuses to close.
    if (d != Desfecho::Recusado)
        fechamento_.pagamentos.append(pagamento);
    if (d == Desfecho::Incerto)
        AvisaFalhaComunicacao();
    return d == Desfecho::Feito;
}

bool TEpson::EfetuaPagamentos()
{
    // A copy, because Paga appends to the original during the loop and because each match is used
    // up. With two cards of equal value and one already accepted, the first removes the match and
    // is skipped, and the second finds none and is sent. A plain "contains" would skip both.
    QList<PagamentoEcf> jaAceitos = fechamento_.pagamentos;
    for (const PagamentoEcf& p : PagamentosDoEncerramento()) {
        if (jaAceitos.removeOne(p))
            continue;
        if (!Paga(p))
            return false;
    }
    return true;
}

bool TEpson::TerminaFechamento()
{
    const QStringList rodape = MontaMensagemRodape();
    QList<QByteArray> linhas;
    // value(i) gives an empty text past the end, so a footer of three lines sends five empty ones,
    // and lines after the eighth are left out. The list also keeps the bytes alive while the
    // library holds pointers to them.
    for (int i = 0; i < kLinhasMensagem; ++i)
        linhas << B(rodape.value(i));
    (void)F().Fiscal_Imprimir_Mensagem(linhas[0].constData(), linhas[1].constData(), linhas[2].constData(),
                                       linhas[3].constData(), linhas[4].constData(), linhas[5].constData(),
                                       linhas[6].constData(), linhas[7].constData());
    // The close counts once the printer no longer reports an open coupon. The footer's answer is
    // not looked at, so a footer that fails does not hold back the close.
    const bool fechado = ConcluiComando(
        F().Fiscal_Fechar_Cupom(1, 0), [this] { return !CupomFiscalAberto(); },
        QStringLiteral("Cupom ") + fechamento_.coo + QStringLiteral(" fechado"));
    // The cached COO stays the closed coupon's: the vouchers that follow name it.
    if (fechado)
        fechamento_ = {};
    return fechado;
}

// True only when the fiscal coupon was cancelled: the non-fiscal fallback ends whatever
// non-fiscal voucher is open, which is no cancellation of the coupon.
bool TEpson::CancelaCupom()
{
    if (!ValidaImpressora())
        return false;
    // Dropped before any attempt, so the number is read anew whether or not the cancellation
    // succeeds.
    cacheCOO.clear();
    recebimentoAberto_ = false;
    bool aberto = false;
    std::optional<int> coo;
    {
        // Keeps these first readings from showing messages; the inner block ends the silence
        // before the cancellation itself, whose failures should be seen.
        TMensagensDesligadas silencio(*this);
        // State and counter must be taken before the command, as the check afterwards compares
        // against them.
        aberto = CupomFiscalAberto();
        coo = Contador(1, 6);
    }
    TBufferResposta ultimo(32);
    (void)F().Obter_Informacao_Ultimo_Documento(ultimo.Dados());
    const std::optional<int> codigo = F().Fiscal_Cancelar_Cupom();
    // An open coupon is cancelled once the printer is out of it; the last closed one by a
    // cancellation document of its own.
    const bool cancelado = ConcluiComando(
        codigo, [&] { return !CupomFiscalAberto() && (aberto || (coo && Contador(1, 6).value_or(-1) > *coo)); },
        QStringLiteral("Cupom cancelado"));
    if (!cancelado) {
        (void)F().NaoFiscal_Cancelar_Comprovante();
        return false;
    }
    // The progress belonged to the cancelled coupon; kept, it could make the next closing skip an
    // adjustment or a payment.
    fechamento_ = {};
    return true;
}

bool TEpson::CancelaItem(int numeroItem)
{
    // Nothing is cancelled unless both the serial number and the date and time checks pass, in
    // that order.
    if (!VerificaSerie() || !VerificaDataHora())
        return false;
    return TrataRetorno(F().Fiscal_Cancelar_Item(B(QString::number(numeroItem)).constData()));
}

bool TEpson::AbreGaveta()
{
    // While items still wait, the drawer is left shut and the call counts as done.
    if (ItensNaFila())
        return true;
    return TrataRetorno(F().Impressora_Abrir_Gaveta());
}

// True means the drawer is already open and the user has been told. False also covers a check
// switched off, items still waiting and a reading that failed, so it does not prove the drawer is
// shut.
bool TEpson::VerificaGaveta()
{
    if (ParamsEcf()->LocalConfig.ABRIRGAVETA != QLatin1String("S") || ItensNaFila())
        return false;
    const auto estado =
        epson_.Consulta([](TFuncoesInterfaceEpson& f, char* b) { return f.Obter_Estado_Impressora(b); }, 20);
    if (!estado)
        return false;
    bool ok = false;
    // Characters 9 to 12 of the reply are four hexadecimal digits, sixteen bits. A reply too short
    // or not hexadecimal fails the conversion and is treated as no answer.
    const uint bits = estado->mid(8, 4).toUpper().toUInt(&ok, 16);
    if (!ok)
        return false;
    const bool sensor = (bits & 0x1000) != 0; // the fourth binary digit of the sixteen
    // The setting inverts the sensor: with "S" a cleared bit means open, otherwise a set bit does.
    // A field of "1000" is thus open without the setting and shut with it.
    const bool aberta = ParamsEcf()->LocalConfig.GAVETAACOPLADA == QLatin1String("S") ? !sensor : sensor;
    if (!aberta)
        return false;
    MostraMensagem(QStringLiteral("A gaveta já está aberta!"), mtInformacao, mbOk);
    return true;
}
