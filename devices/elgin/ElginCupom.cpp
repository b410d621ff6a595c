// The Elgin coupon: opening, items and cancellations.
#include "devices/elgin/classElgin.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classLote.h"
#include "core/registros/classProduto.h"
#include "devices/kit/AberturaCupom.h"
#include "devices/kit/ItemAtual.h"
#include "devices/kit/ItemRegistrado.h"

// Opens a coupon, or answers true at once when the till already holds one open, so a repeated call
// does not open a second.
bool TElgin::AbreCupom(const QString& cpfCnpjConsumidor)
{
    if (ControlePDV() && ControlePDV()->GetCupomAberto())
        return true;
    QString antes;
    if (!ConfereAberturaCupom(antes))
        return false;
    // The number kept from the previous document stops being right once a coupon opens, so it is
    // dropped before the command and again after it.
    cacheCOO.clear();
    // Payments remembered from an earlier coupon must not count for this one, because
    // EfetuaPagamentos skips those already listed.
    fechamento_ = {};
    // The check wants both an open document and a higher number: if the last was 120, then 121
    // passes and 120 does not. A number that cannot be read becomes -1 and fails.
    const std::optional<int> codigo = Executa("AbreCupomFiscal", {{"IdConsumidor", cpfCnpjConsumidor.trimmed(), 7}});
    const bool aberto = ConcluiComando(
        codigo, [&] { return Indicador("DocumentoAberto") == true && LeCoo().value_or(-1) > antes.toInt(); },
        QStringLiteral("Cupom seguinte a ") + antes + QStringLiteral(" aberto"));
    if (!aberto)
        return false;
    cacheCOO.clear();
    return ConfirmaCupomAberto(*this);
}

// Pads the name to 30 characters so that the detail after it starts at the same place for every
// item. Only one detail is added, in the order grade, serial number, lots, and the whole is cut at
// 200 characters.
QString TElgin::MontaDescricaoItem(const TProduto& item)
{
    QString descricao = item.GetDescricao().left(30).leftJustified(30);
    const QString serie = item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString();
    const QString lotes = item.GetLotes() ? item.GetLotes()->TextoLotes() : QString();
    if (!item.GetDescGrade().isEmpty())
        descricao += QStringLiteral("    ") + item.GetDescGrade();
    else if (!serie.isEmpty())
        descricao += QStringLiteral("    Serial: ") + serie;
    else if (!lotes.isEmpty())
        descricao += QStringLiteral("    ") + lotes;
    return descricao.left(200);
}

TParametrosItemElgin TElgin::MontaDadosItem(const TProduto& item)
{
    TParametrosItemElgin p;
    p.aliquota = item.GetCodAliquota();
    p.codigo = item.GetCodImpressao(ParamsEcf()->ParamEcf.ImprimeReferencia);
    p.descricao = MontaDescricaoItem(item);
    p.preco = TextoGeralBr(item.GetPreco());
    p.quantidade = TextoGeralBr(item.GetQuantidade());
    p.unidade = item.GetUnidadeSaida().left(2);
    // A discount travels as a negative surcharge, hence the minus sign. Without one the field
    // stays empty, which VendeItem reads as nothing more to send.
    if (item.GetVlrDesc() > 0)
        p.desconto = u'-' + TextoGeralBr(item.GetVlrDesc());
    return p;
}

// Tells whether a sale took by comparing the printer's grand total with the one stored before. An
// unread total is passed on marked as invalid, not as a value.
bool TElgin::ItemRegistrado()
{
    QString atual;
    RetornaGrandeTotal(atual); // empty when the query failed
    // The leading :: picks the kit's function; without it the name would resolve to this method,
    // which takes no arguments.
    return ::ItemRegistrado(Funcoes()->LeGTGuardado(), {!atual.isEmpty(), atual});
}

bool TElgin::VendeItem()
{
    const TProduto* atual = ItemParaVender(*this);
    if (!atual)
        return false;
    // The item is handed out as const, but a refused discount has to be cleared on it below.
    TProduto& item = const_cast<TProduto&>(*atual);
    const TParametrosItemElgin p = MontaDadosItem(item);
    const std::optional<int> codigo = Executa("VendeItem", {{"CodAliquota", p.aliquota, 4},
                                                            {"CodProduto", p.codigo, 7},
                                                            {"NomeProduto", p.descricao, 7},
                                                            {"PrecoUnitario", p.preco, 6},
                                                            {"Quantidade", p.quantidade, 6},
                                                            {"Unidade", p.unidade, 7}});
    // The discount is a second command that applies to an item already sold, so nothing goes
    // further unless the sale is confirmed.
    if (!ConcluiComando(
            codigo, [this] { return ItemRegistrado(); },
            QStringLiteral("Item ") + p.codigo + QStringLiteral(" registrado")))
        return false;
    if (p.desconto.isEmpty())
        return true;
    if (!Comando("AcresceItemFiscal", {{"Cancelar", QStringLiteral("f"), 0}, {"ValorAcrescimo", p.desconto, 6}}))
        item.SetVlrDesc(0); // the item is on paper without its discount: so it is sold
    return true;
}

bool TElgin::CancelaItem(int numeroItem)
{
    if (!VerificaSerie() || !VerificaDataHora())
        return false;
    return Comando("CancelaItemFiscal", {{"NumItem", QString::number(numeroItem), 4}});
}

// Cancels the open coupon or, if none is open, the last one closed. The state is read before the
// command because the check afterwards compares against it.
bool TElgin::CancelaCupom()
{
    if (!ValidaImpressora())
        return false;
    cacheCOO.clear();
    std::optional<bool> aberto;
    std::optional<int> coo;
    {
        // Messages are off only inside this block, so a failure of the cancellation itself can
        // still be shown.
        TMensagensDesligadas silencio(*this);
        aberto = Indicador("DocumentoAberto");
        coo = LeCoo();
    }
    // The open coupon is cancelled when the printer leaves it; the last one closed, by a
    // cancellation document of its own.
    const bool cancelado = ConcluiComando(
        Executa("CancelaCupom"),
        [&] {
            if (aberto == true)
                return Indicador("DocumentoAberto") == false;
            // Also reached when the open state could not be read. With 150 as the number before,
            // 151 proves the cancellation document; with no number before, nothing is proved and
            // the check fails.
            return coo && LeCoo().value_or(-1) > *coo;
        },
        QStringLiteral("Cupom cancelado"));
    AvancaPapel();
    cacheCOO.clear();
    if (!cancelado)
        return false;
    // Forgotten only on success: after a failed cancellation the coupon may still be closed, and
    // the steps already taken must not be sent twice.
    fechamento_ = {};
    return true;
}

// The result is dropped on purpose, so a failed paper feed does not change the outcome of the
// document before it.
void TElgin::AvancaPapel()
{
    (void)Comando("AvancaPapel", {{"Avanco", QStringLiteral("200"), 4}});
}

// Ends vouchers, receipts and reports without text; TerminaFechamento sends the same command with
// the closing message for a coupon.
bool TElgin::EncerraDocumento()
{
    return Comando("EncerraDocumento");
}
