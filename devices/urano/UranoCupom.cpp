// The Urano coupon: opening, items and cancellations.
#include "devices/urano/classUrano.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/registros/classLote.h"
#include "core/registros/classProduto.h"
#include "devices/kit/AberturaCupom.h"
#include "devices/kit/ItemAtual.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"
#include "devices/urano/FuncoesUrano.h"

namespace {

// The untaxed kinds go by the printer's own numbers.
QString Tributo(const QString& codigo)
{
    // Only the first two characters count, and a code that is none of these three kinds goes to
    // the printer as those two characters: "0123" becomes "01".
    const QString c = codigo.left(2);
    if (c == QLatin1String("FF"))
        return QStringLiteral("16");
    if (c == QLatin1String("II"))
        return QStringLiteral("17");
    if (c == QLatin1String("NN"))
        return QStringLiteral("18");
    return c;
}

} // namespace

// Answers true without sending anything when the till already holds an open coupon. Otherwise the
// number read before the header is sent is what an uncertain answer is judged against.
bool TUrano::AbreCupom(const QString&)
{
    if (ControlePDV() && ControlePDV()->GetCupomAberto())
        return true;
    QString antes;
    if (!ConfereAberturaCupom(antes))
        return false;
    // The new coupon takes a new number, so a cached one would make RetornaCOO name the previous
    // coupon.
    cacheCOO.clear();
    const std::optional<int> codigo = urano_->ImprimeCabecalho();
    // A failed reading counts as -1, which is never above the earlier number, so silence from the
    // printer is not taken for an opened coupon.
    const bool aberto = ConcluiComando(
        codigo, [&] { return LeCoo().value_or(-1) > antes.toInt(); },
        QStringLiteral("Cupom seguinte a ") + antes + QStringLiteral(" aberto"));
    if (!aberto)
        return false;
    return ConfirmaCupomAberto(*this);
}

// One complement at most joins the description: the grid text wins over the serial number, and the
// serial number over the lots.
QString TUrano::MontaDescricaoItem(const TProduto& item)
{
    const QString descricao = item.GetDescricao();
    const QString serie = item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString();
    const QString lotes = item.GetLotes() ? item.GetLotes()->TextoLotes() : QString();
    if (!item.GetDescGrade().isEmpty())
        return (descricao.left(40) + u' ' + item.GetDescGrade().left(26)).trimmed();
    if (!serie.isEmpty())
        return (descricao.left(37) + QStringLiteral(" SERIAL: ") + serie).trimmed();
    if (!lotes.isEmpty())
        return (descricao.left(40) + u' ' + lotes.left(26)).trimmed();
    return descricao.left(66).trimmed();
}

TParametrosItemUrano TUrano::MontaParametrosItem(const TProduto& item)
{
    const int casas = item.GetNDecimaisValor();
    TParametrosItemUrano p;
    p.codigo = item.GetCodProd().left(13).trimmed();
    p.descricao = MontaDescricaoItem(item);
    p.quantidade = TextoGeralBr(item.GetQuantidade());
    p.preco = TextoEscaladoDriver(item.GetPreco(), casas);
    p.tributo = Tributo(item.GetCodAliquota());
    p.unidade = item.GetUnidadeSaida();
    // This flag and the scaled price come from the same number of decimals and must change
    // together: 12.34 with two decimals goes as "1234" with "0", and 1.234 with three as "1234"
    // with "2".
    p.casas = casas == 2 ? QStringLiteral("0") : QStringLiteral("2");
    return p;
}

bool TUrano::ItemRegistrado()
{
    // The item step keeps the index equal to the items the printer registered, so the item
    // took exactly when the printer now holds one more.
    bool ok = false;
    // An empty answer leaves ok false, so a failed reading never confirms an item. With the index
    // at 2, the register must read 3.
    const int itens = LeRegistrador("41").toInt(&ok);
    return ok && ControlePDV() && itens == ControlePDV()->GetIndiceItem() + 1;
}

bool TUrano::VendeItem()
{
    const TProduto* item = ItemParaVender(*this);
    if (!item)
        return false;
    const TParametrosItemUrano p = MontaParametrosItem(*item);
    // The converted texts are temporaries that live until the call returns, so their pointers hold
    // for the whole command.
    const std::optional<int> codigo = urano_->VendaItem(
        B(p.codigo).constData(), B(p.descricao).constData(), B(p.quantidade).constData(), B(p.preco).constData(),
        B(p.tributo).constData(), B(p.unidade).constData(), B(p.casas).constData());
    if (!ConcluiComando(
            codigo, [this] { return ItemRegistrado(); },
            QStringLiteral("Item ") + p.codigo + QStringLiteral(" registrado")))
        return false;
    // The discount is a separate command, sent only once the item is known to be registered; a
    // discount of 1.50 goes as "150".
    if (item->GetVlrDesc() <= 0)
        return true;
    return TrataRetorno(urano_->DescontoItem("0", " ", B(TextoEscaladoDriver(item->GetVlrDesc(), 2)).constData()));
}

bool TUrano::CancelaCupom()
{
    cacheCOO.clear();
    if (!ValidaImpressora())
        return false;
    // The till's own flag, not the printer's state, chooses between the two cancellations below.
    const bool aberto = ControlePDV() && ControlePDV()->GetCupomAberto();
    int coo = 0;
    {
        // A failed reading stays quiet and leaves 0, which both checks below reject: without a
        // number, an uncertain answer cannot be confirmed.
        TMensagensDesligadas silencio(*this);
        coo = LeCoo().value_or(0);
    }
    bool cancelado = false;
    if (!aberto) {
        // The last coupon closed: its cancellation is a document of its own.
        cancelado = ConcluiComando(
            urano_->CancelaCupom("0", Operador().constData()),
            [&] { return coo > 0 && CupomAbertoNaImpressora() == false && LeCoo() == std::optional<int>(coo + 1); },
            QStringLiteral("Cupom %1 cancelado").arg(coo));
    } else {
        // An open coupon is cancelled under its own number: if it is 120, the register must still
        // read 120, whereas cancelling a closed 120 must bring it to 121.
        cancelado = ConcluiComando(
            urano_->CancelaVenda(Operador().constData()),
            [&] { return coo > 0 && CupomAbertoNaImpressora() == false && LeCoo() == std::optional<int>(coo); },
            QStringLiteral("Cupom %1 cancelado").arg(coo));
        if (!cancelado)
            (void)urano_->FechaCupom(Operador().constData());
    }
    cacheCOO.clear();
    if (!cancelado)
        return false;
    // The remembered steps belong to the cancelled coupon; kept, they could make a later closing
    // skip an adjustment or payments.
    fechamento_ = {};
    if (ControlePDV())
        ControlePDV()->SetCupomAberto(false);
    return true;
}

bool TUrano::CancelaItem(int numeroItem)
{
    if (!VerificaSerie() || !VerificaDataHora())
        return false;
    // Only an item of the sale: nothing is sent for a number outside it.
    const bool naVenda = ColProdutos() && numeroItem >= 1 && numeroItem <= ColProdutos()->NumeroItens();
    // Item numbers start at 1 and the list at 0, so item 1 is read from position 0.
    const TProduto* item = naVenda ? ColProdutos()->GetItem(numeroItem - 1) : nullptr;
    if (!item) {
        ExibeMensagem(QStringLiteral("Item %1 não encontrado na venda.").arg(numeroItem), mtErro, mrOk, mbOk);
        return false;
    }
    // The number goes with three digits: item 7 is sent as "007".
    const QString numero = QStringLiteral("%1").arg(numeroItem, 3, 10, QLatin1Char('0'));
    return TrataRetorno(urano_->CancelaItem(B(item->GetDescricao()).constData(), B(numero).constData()));
}
