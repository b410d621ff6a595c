// The Daruma coupon: opening, items and cancellations.
#include "devices/daruma/classDaruma.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/AberturaCupom.h"
#include "devices/kit/ItemAtual.h"
#include "devices/kit/ItemRegistrado.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"

// The answer has three states: nullopt when the query fails or ack is not 6. Callers compare with
// == true or == false, so an unreadable status proves neither an open nor a closed coupon. With
// st1 = 66, 66 & 2 is 2 and the coupon is open.
std::optional<bool> TDaruma::CupomAbertoNaImpressora()
{
    int ack = 0, st1 = 0, st2 = 0;
    if (!TrataRetorno(daruma_->VerificaEstadoImpressora(&ack, &st1, &st2)) || ack != 6)
        return std::nullopt;
    return (st1 & 2) != 0;
}

// Asks the printer each time and leaves cacheCOO alone, which the checks after a lost reply depend
// on. A failed query gives an empty string, so callers test for that before they trust a match.
QString TDaruma::LeCooSemCache()
{
    TBufferResposta coo(6);
    return Consulta([this](char* b) { return daruma_->NumeroCupom(b); }, coo) ? coo.TextoSemBrancos() : QString();
}

namespace {

// The COO that follows `coo`, as the printer writes it.
QString CooSeguinte(const QString& coo)
{
    bool ok = false;
    const int n = coo.toInt(&ok);
    // Padding to the length of the input keeps the printer's format: "000123" gives 123, then
    // "000124". Text that is not a number gives an empty string.
    return ok ? QStringLiteral("%1").arg(n + 1, coo.size(), 10, QLatin1Char('0')) : QString();
}

} // namespace

// A coupon already marked open counts as success and nothing is sent. The customer of a closing
// that has a DAV code replaces the document passed in.
bool TDaruma::AbreCupom(const QString& cpfCnpjConsumidor)
{
    if (ControlePDV() && ControlePDV()->GetCupomAberto())
        return true;
    QString conferido;
    if (!ConfereAberturaCupom(conferido))
        return false;
    // The cached number belongs to the previous coupon. CooDoCupom would return it for this one's
    // vouchers if it stayed.
    cacheCOO.clear();
    QString documento = cpfCnpjConsumidor;
    const TEncerramento* enc = Encerramento();
    if (enc && !enc->GetCodDav().isEmpty() && enc->GetCliente())
        documento = enc->GetCliente()->GetCGCCPF();
    // With nothing open the printer names the COO the coupon is about to take.
    const QString proximo = LeCooSemCache();
    const std::optional<int> codigo = daruma_->AbreCupom(B(documento).constData());
    // After a lost reply the coupon counts as open only if the open bit is set and the printer
    // still names the number read before the command. Without that number nothing can be
    // confirmed.
    const bool aberto = ConcluiComando(
        codigo, [&] { return !proximo.isEmpty() && CupomAbertoNaImpressora() == true && LeCooSemCache() == proximo; },
        QStringLiteral("Cupom ") + proximo + QStringLiteral(" aberto"), true);
    if (!aberto)
        return false;
    return ConfirmaCupomAberto(*this);
}

// Gives up to three texts, for grid, serial and lots, and an empty list when the item has none of
// them. Each starts with the description cut or padded to 37 characters, so the added part begins
// at the same column.
QStringList TDaruma::MontaDescricaoAdicional(const TProduto& item)
{
    const QString d37 = item.GetDescricao().left(37).leftJustified(37, u' ');
    const QString serie = item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString();
    const QString lotes = item.GetLotes() ? item.GetLotes()->TextoLotes() : QString();
    QStringList textos;
    if (!item.GetDescGrade().isEmpty())
        textos << d37 + u' ' + item.GetDescGrade();
    if (!serie.isEmpty())
        textos << d37 + QStringLiteral(" Serial:") + serie;
    if (!lotes.isEmpty())
        textos << d37 + u' ' + lotes;
    return textos;
}

TParametrosItemDaruma TDaruma::MontaParametrosItem(const TProduto& item) const
{
    return ParametrosItemEcf(item, ParamsEcf()->ParamEcf.ImprimeReferencia);
}

// Passes the stored grand total and the one just read to the kit's function, with a flag that
// tells a failed reading from a real value. The leading :: is required, because the member of the
// same name hides that function.
bool TDaruma::ItemRegistrado()
{
    QString atual;
    RetornaGrandeTotal(atual); // empty when the query failed
    return ::ItemRegistrado(Funcoes()->LeGTGuardado(), {!atual.isEmpty(), atual});
}

bool TDaruma::VendeItem()
{
    const TProduto* item = ItemParaVender(*this);
    if (!item)
        return false;
    // The longer description is an extra line: one the printer refuses does not stop the item.
    for (const QString& texto : MontaDescricaoAdicional(*item))
        (void)daruma_->AumentaDescricaoItem(B(texto).constData());
    const TParametrosItemDaruma p = MontaParametrosItem(*item);
    // The byte arrays made by B() are temporaries that live until this full expression ends, so
    // their pointers hold for the length of the call and must not be kept.
    const std::optional<int> codigo =
        daruma_->VendeItem(B(p.codigo).constData(), B(p.descricao).constData(), B(p.aliquota).constData(),
                           B(p.tipoQuantidade).constData(), B(p.quantidade).constData(), p.casas,
                           B(p.preco).constData(), B(p.tipoDesconto).constData(), B(p.desconto).constData());
    return ConcluiComando(
        codigo, [this] { return ItemRegistrado(); }, QStringLiteral("Item ") + p.codigo + QStringLiteral(" registrado"),
        true);
}

bool TDaruma::CancelaItem(int numeroItem)
{
    if (!VerificaSerie() || !VerificaDataHora())
        return false;
    // The item number goes as three digits with leading zeros: 7 becomes "007".
    const QString numero = QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0'));
    return ComandoComStatus(daruma_->CancelaItemGenerico(B(numero).constData()));
}

bool TDaruma::CancelaCupom()
{
    if (!ValidaImpressora())
        return false;
    cacheCOO.clear();
    // The COO the printer names now: the open coupon's, or the next document's, which the
    // cancellation of the last closed coupon takes.
    const QString coo = LeCooSemCache();
    (void)daruma_->FechaCupomResumido("", "CANCELAMENTO");
    const std::optional<int> codigo = daruma_->CancelaCupom();
    // After a lost reply two things must agree: no coupon is open and the number has moved on by
    // one. If coo was "000123", the printer must now name "000124".
    const bool cancelado = ConcluiComando(
        codigo,
        [&] { return !coo.isEmpty() && CupomAbertoNaImpressora() == false && LeCooSemCache() == CooSeguinte(coo); },
        QStringLiteral("Cupom ") + coo + QStringLiteral(" cancelado"), true);
    cacheCOO.clear();
    if (!cancelado)
        return false;
    // The adjustment and payments remembered here belonged to the cancelled coupon. Left in place,
    // they could make a later closing skip steps. A failed cancellation returns earlier and keeps
    // them.
    fechamento_ = {};
    if (ControlePDV())
        ControlePDV()->SetCupomAberto(false);
    return true;
}
