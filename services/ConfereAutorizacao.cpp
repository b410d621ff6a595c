/*
 * Walks the operator through the authorised quantity of the programme items in a sale. Executa
 * takes the items in queue order and Revisa shows one, waits, and then either reports it
 * authorised or asks whether to cancel it or sell the smaller quantity. Pauses, questions and the
 * sale screen let other code run, and that code may empty the sale. For that reason an item's
 * address is checked again with NaVenda after a pause, and values needed later are copied
 * beforehand.
 */
#include "services/ConfereAutorizacao.h"

#include "closing/kit/EsperaFila.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/registros/classProduto.h"
#include "services/ProcessaMensagens.h"
#include "services/RegrasFarmaciaPopular.h"

#include <QtCore/QCoreApplication>

#include <cmath>

namespace {

const QString kMascaraQuantidade = QStringLiteral("###00");
const QString kMascaraValor = QStringLiteral("###,###,##0.00");
constexpr int kStatusVerificando = 41;
constexpr int kStatusAutorizado = 42;

// Compares in thousandths, since quantities pass through float and double: 1.2 and 1.2000001 both
// give 1200, while 1.201 gives 1201 and differs.
bool MesmaQuantidade(double a, double b)
{
    return std::llround(a * 1000.0) == std::llround(b * 1000.0);
}

} // namespace

void ZeraAutorizacao(TProduto& item)
{
    item.SetQtdeAutorizadaFP(0);
    item.SetVlrMinisterioFP(0);
    item.SetVlrPacienteFP(0);
    item.SetVlrAutorizadoFP(0);
}

TConfereAutorizacao::TConfereAutorizacao(IJanelaConferencia& janela, ITemporizadorEspera& espera)
    : janela_(janela), espera_(espera)
{
}

TextosConferencia TConfereAutorizacao::Textos(const TProduto& item)
{
    return {item.GetReferencia(),
            item.GetDescricao(),
            FormataMascaraBr(kMascaraQuantidade, item.GetQuantidade()),
            FormataMascaraBr(kMascaraQuantidade, item.GetQtdeAutorizadaFP()),
            FormataMascaraBr(kMascaraValor, item.GetVlrPacienteFP()),
            FormataMascaraBr(kMascaraValor, item.GetVlrMinisterioFP())};
}

// The sale screen may come to the front while the timer waits, so the window is raised again after
// every wait.
void TConfereAutorizacao::Pausa(int ms)
{
    espera_.Aguarda(ms);
    janela_.MostraNovamente();
}

void TConfereAutorizacao::Executa(TColProdutos& fila, const TFarmaciaPopular& cliente)
{
    janela_.MostraAutorizacao(cliente.NumeroAutorizacao, cliente.NomePaciente);
    const int itens = fila.NumeroItens();
    // The starting count keeps new registrations out: with three items at the start, one sold
    // again lands at index 3 and is not visited. The current count is tested too, because the
    // queue may shrink during a review.
    for (int i = 0; i < itens && i < fila.NumeroItens(); ++i) {
        const TProduto& item = *fila.GetItem(i);
        if (item.GetFarmaciaPopular() && !item.GetCancelado() && !Revisa(fila, i))
            return;
    }
}

// The item under review, or null once the sale no longer holds it: the pauses let the
// screens run, and a coupon cancelled meanwhile frees every item of the sale.
TProduto* TConfereAutorizacao::NaVenda(const TColProdutos& fila, int indice, const TProduto* revisado)
{
    // Only addresses are compared. The reviewed pointer may refer to a freed item, so it must not
    // be read before this test succeeds.
    return indice < fila.NumeroItens() && fila.GetItem(indice) == revisado ? fila.GetItem(indice) : nullptr;
}

bool TConfereAutorizacao::Revisa(TColProdutos& fila, int indice)
{
    const TProduto* revisado = fila.GetItem(indice);
    MensagemStatus(kStatusVerificando);
    Pausa(500);
    // The item was not read before this check; from here its texts can be taken.
    if (!NaVenda(fila, indice, revisado))
        return false;
    janela_.MostraItem(Textos(*revisado));
    ProcessaMensagens();
    Pausa(1500);
    // The second wait may have ended the sale as well, so the earlier check no longer counts and
    // the item is fetched anew, this time for changing.
    TProduto* item = NaVenda(fila, indice, revisado);
    if (!item)
        return false;
    switch (farmaciapopular::DecideItem(item->GetQuantidade(), item->GetQtdeAutorizadaFP())) {
    case farmaciapopular::DecisaoItem::PerguntaCancelamento:
        PerguntaCancelamento(*item, indice);
        break;
    case farmaciapopular::DecisaoItem::Autorizado:
        MensagemStatus(kStatusAutorizado);
        ProcessaMensagens();
        Pausa(1500);
        break;
    case farmaciapopular::DecisaoItem::PerguntaQuantidade:
        PerguntaQuantidade(fila, *item, indice);
        break;
    }
    // The questions and the new registration also let the sale change, so the result is taken from
    // the queue and not from the branch that ran.
    return NaVenda(fila, indice, revisado) != nullptr;
}

// A refusal leaves the item in the coupon with its figures untouched; nothing is zeroed here.
void TConfereAutorizacao::PerguntaCancelamento(TProduto& item, int indice)
{
    // The controller counts items from 1 and the queue from 0, so index 2 is cancelled as item 3.
    if (Confirma(QStringLiteral("O Produto ") + item.GetDescricao()
                 + QStringLiteral(" não obteve autorização para venda.")
                 + QStringLiteral("\rDeseja cancelar o produto do Cupom Fiscal?")))
        ControlePDV()->CancelaItem(indice + 1);
}

void TConfereAutorizacao::PerguntaQuantidade(TColProdutos& fila, TProduto& item, int indice)
{
    const QString pergunta =
        QStringLiteral("A quantidade autorizada para o produto ") + item.GetDescricao()
        + QStringLiteral(" é menor que a quantidade solicitada.\rDeseja que o sistema atualize a quantidade autorizada "
                         "para o produto?\r\rQuantidade solicitada: ")
        + FormataMascaraBr(kMascaraValor, item.GetQuantidade()) + QStringLiteral("\rQuantidade autorizada: ")
        + FormataMascaraBr(kMascaraValor, item.GetQtdeAutorizadaFP())
        + QStringLiteral(
            "\r\rOBS.: Caso não deseje que o sistema atualize a quantidade, o produto não será autorizado.");
    if (Confirma(pergunta)) {
        // The name is copied now because the message after a failed registration needs it, and the
        // item may be gone by then.
        const QString descricao = item.GetDescricao();
        const TProduto* revisado = &item;
        // On success the old item is already cancelled and the new one carries the authorisation,
        // so nothing is left to clear.
        if (RegistraNovamente(fila, item, indice))
            return;
        // The sale screen ran meanwhile; the item is taken back only while the sale holds it.
        if (TProduto* ainda = NaVenda(fila, indice, revisado))
            ZeraAutorizacao(*ainda);
        Informa(QStringLiteral("Não foi possível registrar novamente o produto ") + descricao
                + QStringLiteral(".\rO produto não será autorizado."));
        return;
    }
    ZeraAutorizacao(item);
    TextosConferencia textos = Textos(item);
    textos.autorizada = textos.paciente = textos.ministerio = QStringLiteral("0.00");
    janela_.MostraItem(textos);
}

// The reviewed item is cancelled only once the sale holds a new item of that product with
// the authorised quantity; a refused registration leaves the sale as it was.
bool TConfereAutorizacao::RegistraNovamente(TColProdutos& fila, TProduto& item, int indice)
{
    IPortaTelaVenda* tela = ControlePDV()->Porta();
    if (!tela)
        return false;
    // Everything needed from the old item is copied before the sale screen runs, since item may
    // not outlive that call.
    const double autorizada = item.GetQtdeAutorizadaFP();
    const double ministerio = item.GetVlrMinisterioFP();
    const int posologia = item.GetPosologia();
    const QString codigo = item.GetCodProd();
    const int antes = fila.NumeroItens();
    tela->RegistraProduto(codigo, autorizada);
    // Exactly one more item proves the registration: with 3 before, there must be 4 now, the new
    // one at index 3. A refusal leaves 3 and an emptied sale leaves fewer.
    if (fila.NumeroItens() != antes + 1)
        return false;
    TProduto& novo = *fila.GetItem(antes);
    // The added item must be this product in the authorised quantity; otherwise the old one is not
    // cancelled.
    if (novo.GetCodProd() != codigo || !MesmaQuantidade(novo.GetQuantidade(), autorizada))
        return false;
    ControlePDV()->CancelaItem(indice + 1);
    novo.SetFarmaciaPopular(true);
    novo.SetPosologia(posologia);
    novo.SetQtdeAutorizadaFP(float(autorizada));
    novo.SetVlrMinisterioFP(float(ministerio));
    novo.SetVlrAutorizadoFP(float(ministerio));
    // The patient pays what the ministry does not: 2 units at 10.00 with 15.00 from the ministry
    // leave 5.00. The price is the new item's, the ministry's share the one saved from the old
    // item.
    novo.SetVlrPacienteFP(float(novo.GetQuantidade() * novo.GetPreco() - ministerio));
    EscreveLog(QStringLiteral("Farmácia Popular: item %1 registrado novamente com %2 autorizado(s)")
                   .arg(indice + 1)
                   .arg(TextoGeralBr(autorizada)));
    return true;
}
