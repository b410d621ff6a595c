// The Sweda coupon: opening, items with their discount, cancellations and the closing.
#include "devices/sweda/classSweda.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "devices/kit/ValoresDriver.h"

namespace {

constexpr int kTamanhoMensagem = 328; // eight lines of an attribute and 40 characters

} // namespace

// Sends a command that must not run twice and sorts the outcome. Feito means it took effect, by
// the reply or by the queries in `efeito`; Recusado means it did not; Incerto means neither could
// be shown. Callers choose what Incerto means to them: a payment is held as sent, while an item is
// simply not sold.
TSweda::TEnvio TSweda::EnviaRegistro(const QString& comando, const QString& passo, const Efeito& efeito)
{
    (void)EnviaComando(comando, false);
    // Copied because the queries made by `efeito` overwrite UltimaResposta, and both the log line
    // and TrataResposta further down need the reply of this command.
    const QString resposta = UltimaResposta();
    // Either reply is conclusive, so no query is spent on it and the driver's normal reply
    // handling decides.
    if (TComponenteSwecf::Sucesso(resposta) || TComponenteSwecf::RecusaDaImpressora(resposta))
        return TrataRetorno() ? TEnvio::Feito : TEnvio::Recusado;
    std::optional<bool> efetuado;
    {
        // The silence covers only the settling queries. Its scope closes before TrataResposta, so
        // the operator can still be told of the original failure.
        TMensagensDesligadas silencio(*this);
        efetuado = efeito ? efeito() : std::nullopt;
    }
    if (efetuado == true) {
        // Its answer lost, the moment it was settled is the nearest to its paper's.
        NotaDocumento(comando);
        EscreveLog(passo + QStringLiteral(" registrado pela impressora apesar da resposta perdida (") + resposta.left(6)
                   + u')');
        return TEnvio::Feito;
    }
    (void)TrataResposta(resposta);
    // Without an `efeito`, or when its queries could not be read, the value is empty and the
    // result is Incerto.
    return efetuado == false ? TEnvio::Recusado : TEnvio::Incerto;
}

// The running subtotal in cents, from characters 34 to 45 of ".28": "000000012345" gives 12345,
// that is 123.45.
std::optional<qint64> TSweda::LeSubtotal()
{
    if (!EnviaComando(QStringLiteral(".28")))
        return std::nullopt;
    const QString digitos = UltimaResposta().mid(33, 12);
    bool ok = false;
    const qint64 valor = digitos.toLongLong(&ok);
    // A cut reply can still hold a valid but shorter number, so all twelve characters are
    // required.
    if (!ok || digitos.size() != 12)
        return std::nullopt;
    return valor;
}

// Asks the printer only when no subtotal is held. A failed read leaves it empty, so the next call
// asks again.
std::optional<qint64> TSweda::SubtotalConhecido()
{
    if (!subtotal_) {
        TMensagensDesligadas silencio(*this);
        subtotal_ = LeSubtotal();
    }
    return subtotal_;
}

// Stores the fresh reading in subtotal_ even when it failed, so callers must keep their own copy
// of the value before. Example: 10000 before, a change of 500 and 10499 now gives 1 < 499, so it
// took effect; 10000 now gives 500 < 0, so it did not.
std::optional<bool> TSweda::SubtotalMudou(std::optional<qint64> antes, qint64 variacao)
{
    const std::optional<qint64> agora = LeSubtotal();
    subtotal_ = agora;
    if (!agora || !antes)
        return std::nullopt;
    // Nearer the subtotal with the command than without it: the driver's amount and the
    // printer's may differ in the last cent, never by half the command's amount.
    return qAbs(*agora - (*antes + variacao)) < qAbs(*agora - *antes);
}

// Judged by the subtotal alone: false also covers a failed read and a coupon whose subtotal is
// still zero.
bool TSweda::ExisteCupomAberto()
{
    TMensagensDesligadas silencio(*this);
    const std::optional<qint64> subtotal = LeSubtotal();
    return subtotal && *subtotal > 0;
}

// True means no open coupon was found. Otherwise it warns and marks the coupon as open in the sale
// control; it sends no cancellation itself.
bool TSweda::VerificaCupomAberto()
{
    if (!ExisteCupomAberto())
        return true;
    QString coo;
    RetornaCOO(coo);
    ExibeMensagem(QStringLiteral("Cupom Fiscal Aberto !\rO cupom ") + coo + QStringLiteral(" será cancelado."),
                  mtInformacao, mrOk, mbOk);
    if (ControlePDV())
        ControlePDV()->SetCupomAberto(true);
    return false;
}

bool TSweda::AbreCupom(const QString&)
{
    QString anterior;
    if (!ConfereAberturaCupom(anterior))
        return false;
    // A coupon already marked open counts as success and no second opening is sent.
    if (ControlePDV() && ControlePDV()->GetCupomAberto())
        return true;
    const TEnvio envio = EnviaRegistro(QStringLiteral(".17"), QStringLiteral("Abertura do cupom"), [this, anterior] {
        // LeContador answers from the cache when it can; the old number would equal `anterior` and
        // make an opened coupon look refused.
        cacheCOO.clear();
        QString coo;
        RetornaCOO(coo);
        return coo.isEmpty() || anterior.isEmpty() ? std::optional<bool>() : std::optional<bool>(coo != anterior);
    });
    if (envio != TEnvio::Feito)
        return false;
    cacheCOO.clear();
    // A new coupon starts from a known zero, so the first item needs no subtotal query before it.
    subtotal_ = 0;
    fechamento_ = {};
    MensagemStatus(1);
    if (ControlePDV())
        ControlePDV()->SetCupomAberto(true);
    return true;
}

// Builds the fields in the order ".01" takes them; VendeItem joins them without separators, so a
// field of the wrong width shifts those after it.
QStringList TSweda::MontaCamposItem(const TProduto& item) const
{
    const TFuncoesVorpane& f = *Funcoes();
    const int casas = item.GetNDecimaisValor();
    QString tributo = item.GetCodAliquota();
    if (tributo.size() == 2)
        tributo.prepend(item.GetTipoProd() == QLatin1String("S") ? u'S' : u'T');
    // One extra line at most: the serial replaces the grid description, and the lot text replaces
    // both.
    QString extra;
    if (item.GetCodGrade() != QLatin1String("0000") && !item.GetCodGrade().isEmpty())
        extra = item.GetDescGrade().leftJustified(NumeroColunas, u' ', true);
    if (item.GetSerial() && !item.GetSerial()->GetNumSerie().isEmpty())
        extra = (QStringLiteral("Serial: ") + item.GetSerial()->GetNumSerie()).leftJustified(NumeroColunas, u' ', true);
    if (item.GetLotes() && !item.GetLotes()->TextoLotes().isEmpty())
        extra = item.GetLotes()->TextoLotes().leftJustified(NumeroColunas, u' ', true);
    // The total adds the discount back because the discount goes in a command of its own: 9.00 net
    // with 1.00 off is sent as 000000001000. The mark before the description, "^" up to two
    // decimals and "~" above, goes with the scale used for the price.
    return {
        f.PreencheZeros(item.GetCodImpressao(ParamsEcf()->ParamEcf.ImprimeReferencia), 13).right(13),
        f.PreencheZeros(TextoEscaladoDriver(item.GetQuantidade(), 3), 7),
        f.PreencheZeros(TextoEscaladoDriver(item.GetPreco(), casas), 9),
        f.PreencheZeros(TextoEscaladoDriver(f.AjustaDecimais(2, item.GetTotalItem(f) + item.GetVlrDesc()), 2), 12),
        ((casas <= 2 ? QStringLiteral("^") : QStringLiteral("~")) + item.GetDescricao()).leftJustified(24, u' ', true),
        tributo,
        extra.left(40),
    };
}

// Sells in two steps, the item at its full total and then its discount. Once the first is accepted
// the answer is true, whatever happens to the second.
bool TSweda::VendeItem()
{
    if (!ValidaImpressora())
        return false;
    TProduto* item = ColProdutos() && ControlePDV() ? ColProdutos()->GetItem(ControlePDV()->GetIndiceItem()) : nullptr;
    if (!item)
        return false;
    const QStringList campos = MontaCamposItem(*item);
    // Taken from the field being sent, so the later comparison uses the very cents the printer
    // receives.
    const qint64 total = campos.at(3).toLongLong();
    const std::optional<qint64> antes = SubtotalConhecido();
    const QString passo = QStringLiteral("Item ") + campos.at(0);
    if (EnviaRegistro(QStringLiteral(".01") + campos.join(QString()), passo,
                      [this, antes, total] { return SubtotalMudou(antes, total); })
        != TEnvio::Feito)
        return false;
    // From 1000 with an item of 250, a normal reply leaves subtotal_ at 1000 and 250 is added
    // here. After a lost reply SubtotalMudou has already stored about 1250, which differs from
    // 1000, so nothing is added twice.
    if (subtotal_ && antes && *subtotal_ == *antes)
        subtotal_ = *antes + total; // the reply came: the printer's subtotal was not read
    if (item->GetVlrDesc() <= 0)
        return true;
    const QString desconto = Centavos(item->GetVlrDesc(), 12);
    const std::optional<qint64> semDesconto = subtotal_;
    const TEnvio envio =
        EnviaRegistro(ComandoDescontoItem(desconto), QStringLiteral("Desconto do ") + passo,
                      [this, semDesconto, desconto] { return SubtotalMudou(semDesconto, -desconto.toLongLong()); });
    if (envio == TEnvio::Feito) {
        if (subtotal_ && semDesconto && *subtotal_ == *semDesconto)
            subtotal_ = *semDesconto - desconto.toLongLong();
        return true;
    }
    // The item is on paper without its discount: so it is sold.
    item->SetVlrDesc(0);
    return true;
}

bool TSweda::CancelaItem(int numeroItem)
{
    if (!VerificaSerie() || !VerificaDataHora())
        return false;
    // The cancelled item's value is not known here, so the held subtotal is dropped and the next
    // item reads it from the printer.
    subtotal_.reset();
    return EnviaComando(QStringLiteral(".04") + QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0')));
}

bool TSweda::IniciaFechamento()
{
    const TEncerramento& enc = *Encerramento();
    // With no adjustment nothing is sent and `ajuste` stays false, so a repeated closing passes
    // through here again harmlessly.
    if (enc.GetVlrAjuste() == 0)
        return true;
    const QString centavos = TextoEscaladoDriver(enc.GetVlrAjuste(), 2);
    QString comando;
    if (enc.GetTipoAjuste() == QLatin1String("A"))
        comando = QStringLiteral(".11510000") + Funcoes()->PreencheZeros(centavos, 11) + u'S';
    else if (enc.GetTipoAjuste() == QLatin1String("D"))
        comando = ComandoDescontoSubtotal(Funcoes()->PreencheZeros(centavos, 12));
    else
        return true;
    // Whether an adjustment whose reply was lost took effect cannot be read back: it is
    // held as sent, never sent twice.
    const TEnvio envio = EnviaRegistro(comando, QStringLiteral("Ajuste do subtotal"), {});
    // An unsettled adjustment still returns false and stops this closing, but the next FechaCupom
    // for the same coupon skips it and goes on to the payments.
    fechamento_.ajuste = envio != TEnvio::Recusado;
    return envio == TEnvio::Feito;
}

bool TSweda::PagaUm(const PagamentoEcf& p, bool convenio)
{
    const TEnvio envio = EnviaRegistro(QStringLiteral(".10") + p.forma + p.valor, QStringLiteral("Pagamento"), {});
    if (envio != TEnvio::Recusado)
        fechamento_.pagamentos.append(p); // an unsettled payment is never sent again
    if (envio == TEnvio::Recusado && convenio)
        MostraMensagem(QStringLiteral("Forma de pagamento não configurada corretamente.\rVenda não poderá ser "
                                      "finalizada. Verifique as configurações."),
                       mtAlerta, mbOk);
    return envio == TEnvio::Feito;
}

// Lists the payments in a fixed order and sends those not yet recorded for this coupon, stopping
// at the first one not confirmed.
bool TSweda::RegistraPagamentos()
{
    const TEncerramento& enc = *Encerramento();
    struct Item {
        PagamentoEcf pagamento;
        bool convenio;
    };
    QList<Item> lista;
    const auto acrescenta = [&](const QString& codigo, double valor, bool convenio = false) {
        if (valor > 0)
            lista.append({{codigo.left(2), Centavos(valor, 12)}, convenio});
    };
    acrescenta(CodigoForma(fpCheque), enc.GetVlrCheque());
    if (enc.GetVlrConvenio() > 0 && enc.GetConvenios())
        for (const auto& c : *enc.GetConvenios())
            acrescenta(c->GetCodFormaPagtoEcf(FormasPagtoConvenio()), c->GetVlrConvenio(), true);
    acrescenta(CodigoForma(fpReceber), enc.GetVlrReceber());
    acrescenta(CodigoForma(fpPredatado), enc.GetVlrChPreDatado());
    acrescenta(CodigoForma(fpCredito), enc.GetVlrCredito());
    acrescenta(CodigoForma(fpTicket), enc.GetVlrTicket());
    acrescenta(CodigoForma(fpFinanceira), enc.GetVlrFinanceira());
    acrescenta(CodigoForma(fpCartaFrete), enc.GetVlrCartaFrete());
    acrescenta(CodigoForma(fpDinheiro), enc.GetVlrDinheiro());
    if (enc.GetVlrCartao() > 0 && enc.GetCartoes())
        for (const auto& c : *enc.GetCartoes())
            acrescenta(CodigoForma(fpCartao), c->GetVlrConvenio());
    // A working copy, from which each match removes one entry. With two equal card payments and
    // one recorded, the first is skipped and the second is sent.
    QList<PagamentoEcf> jaAceitos = fechamento_.pagamentos;
    for (const Item& i : lista) {
        if (jaAceitos.removeOne(i.pagamento))
            continue;
        if (!PagaUm(i.pagamento, i.convenio))
            return false;
    }
    return true;
}

// Can be called again after a failure: fechamento_ remembers the adjustment and payments already
// sent for this coupon number, so only the remaining steps are repeated.
bool TSweda::FechaCupom()
{
    if (!VerificaSerie() || !VerificaDataHora() || !Encerramento())
        return false;
    QString coo;
    RetornaCOO(coo);
    // The record holds for one coupon only; another number, or none read, starts it afresh.
    if (fechamento_.coo != coo || coo.isEmpty())
        fechamento_ = {coo};
    if (!fechamento_.ajuste && !IniciaFechamento())
        return false;
    if (!RegistraPagamentos())
        return false;
    QString texto;
    for (const QString& linha : MontaMensagemRodape())
        texto += u'0' + linha.leftJustified(NumeroColunas, u' ', true);
    // The cut applies to the footer text only, so lines beyond the limit are dropped and the
    // closing command stays whole.
    const QString comando =
        (vinculadosAposCupom ? ComandoFechamentoVinculado : ComandoFechamento) + texto.left(kTamanhoMensagem);
    // If the reply is lost, a zero subtotal shows that the coupon closed; a failed read leaves it
    // unsettled and the record is kept.
    const TEnvio envio = EnviaRegistro(comando, QStringLiteral("Fechamento do cupom ") + coo, [this] {
        const std::optional<qint64> subtotal = LeSubtotal();
        return subtotal ? std::optional<bool>(*subtotal == 0) : std::nullopt;
    });
    if (envio != TEnvio::Feito)
        return false;
    fechamento_ = {};
    subtotal_.reset();
    return EnviaComando(QStringLiteral(".273"));
}

bool TSweda::CancelaCupom()
{
    if (!ValidaImpressora())
        return false;
    cacheCOO.clear();
    // An unreadable subtotal is treated as zero, which skips the payment below and leaves a lost
    // cancellation reply unsettled.
    const qint64 subtotal = LeSubtotal().value_or(0);
    // The whole subtotal is paid in cash before ".05"; 1250 cents goes as 000000001250. Its reply
    // is not examined, since the cancellation's own result decides.
    if (subtotal > 0)
        (void)EnviaComando(QStringLiteral(".10") + CodigoForma(fpDinheiro)
                               + QStringLiteral("%1").arg(subtotal, 12, 10, QLatin1Char('0')),
                           false);
    MensagemStatus(2);
    // With no subtotal before, a zero after tells nothing: a lost reply stays unsettled.
    const TEnvio envio =
        EnviaRegistro(QStringLiteral(".05"), QStringLiteral("Cancelamento do cupom"), [this, subtotal] {
            const std::optional<qint64> agora = subtotal > 0 ? LeSubtotal() : std::nullopt;
            return agora ? std::optional<bool>(*agora == 0) : std::nullopt;
        });
    if (envio != TEnvio::Feito) {
        // The close only tidies a document the refusal may have left open; with none open the
        // printer refuses it too, and a second refusal for a command the operator never gave
        // would hide the cancellation's own reason.
        (void)EnviaComando(ComandoFechamento + u'0' + QString(NumeroColunas, u' '), false);
        return false;
    }
    fechamento_ = {};
    subtotal_.reset();
    dorme_(5000);
    return true;
}
