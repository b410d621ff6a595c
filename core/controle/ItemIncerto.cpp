/*
 * Settles an item that the printer has put on paper while the database gave no answer about its
 * row. ItemGravacaoIncerta stores the item's index in the controller, where -1 means none is
 * pending. ConcluiItemIncerto later asks the database: a row found clears the mark, a missing row
 * has the item cancelled on the printer, and no answer leaves the mark for another try.
 * SaidaComItemIncerto makes that same attempt when the operator leaves, and asks for confirmation
 * if the doubt remains.
 */
#include "core/controle/ItemIncerto.h"

#include "core/config/ConexaoPerdida.h"
#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/controle/CupomPendente.h"
#include "core/controle/ItemDoCupom.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <exception>

namespace {

// "O item 003 (000010 - CANETA) do cupom 000012": as the sale screen numbers it.
QString OItem(int indice)
{
    return QStringLiteral("O ") + NomeItemDaFila(indice) + QStringLiteral(" do cupom ") + CupomAbertoNaImpressora();
}

QString ResolvidoNaVolta()
{
    return QStringLiteral("O caixa resolverá isso sozinho assim que o banco de dados voltar, sem que nada precise ser "
                          "teclado: o item continua no cupom se foi gravado, ou é cancelado na impressora se não foi.");
}

// `motivo` is empty when the refusal comes without a new attempt at the database.
QString RecusaAteDecidir(int indice, const QString& motivo)
{
    return ComMotivoSemConselho(
        OItem(indice)
            + QStringLiteral(" foi impresso e ainda não se sabe se foi gravado no banco de dados: até "
                             "lá o cupom não recebe itens, nem pode ser encerrado ou cancelado.\r")
            + ResolvidoNaVolta(),
        motivo);
}

// The database holds no row of the item: it leaves the coupon on the printer too, which is
// still open, since nothing could close or cancel it meanwhile. A printer that refuses leaves
// the item on paper only: the program ends and the start cancels the whole coupon.
bool CancelaNaImpressora(TControlePDV& controle, int indice)
{
    // Built once, before the cancellation, because the text reads the queue's item and asks the
    // printer for the coupon number.
    const QString item = OItem(indice);
    // The printer counts items from 1, so index 2 is cancelled as item 3. It goes first: if it
    // refuses, the database and the queue are still untouched.
    if (!ImpressoraFiscal()->CancelaItem(indice + 1)) {
        EscreveLog(item + QStringLiteral(" não gravado; cancelamento recusado pela impressora; programa encerrado"));
        MostraMensagem(item
                           + QStringLiteral(" não foi gravado no banco de dados, e a impressora recusou o seu "
                                            "cancelamento.\rO programa será encerrado e o cupom cancelado ao "
                                            "reiniciar."),
                       mtErro);
        // The pending mark stays set on this path; the false returned here does not mean that the
        // database is still silent.
        EncerraComCupomAberto();
        return false;
    }
    DmPdvFisc()->CancelaItemVendido(indice);
    ColProdutos()->CancelaItem(indice);
    // Cleared only after printer, database and queue have all dropped the item.
    controle.SetItemIncerto(-1);
    EscreveLog(item + QStringLiteral(" não gravado; cancelado na impressora"));
    MensagemStatus(1);
    MostraMensagem(item
                       + QStringLiteral(" não foi gravado no banco de dados e foi cancelado na impressora. A venda "
                                        "continua."),
                   mtInformacao);
    return true;
}

} // namespace

void ItemGravacaoIncerta(int indice, const QString& motivo)
{
    TControlePDV& controle = *ControlePDV();
    // `indice + 1` is the position just past the printed item: for index 2, both calls receive 3.
    CortaFila(indice + 1);
    controle.SetIndiceItem(indice + 1);
    // Marked before the message opens, so the item already counts as pending while the operator
    // reads it.
    controle.SetItemIncerto(indice);
    const QString item = OItem(indice);
    EscreveLog(item + QStringLiteral(" impresso, gravação sem resposta: ") + motivo);
    MensagemStatus(1);
    MostraMensagem(
        ComMotivoSemConselho(item
                                 + QStringLiteral(" foi impresso, mas ainda não se sabe se foi gravado no banco de "
                                                  "dados.\r")
                                 + ResolvidoNaVolta()
                                 + QStringLiteral("\rAté lá o cupom não recebe itens, nem pode ser encerrado ou "
                                                  "cancelado."),
                             motivo),
        mtErro);
}

// True means nothing is pending any more, whether the item was kept or cancelled. False means
// either no answer from the database or a cancellation the printer refused.
bool ConcluiItemIncerto(TEsperaGravacao espera)
{
    TControlePDV& controle = *ControlePDV();
    const int indice = controle.GetItemIncerto();
    if (indice < 0)
        return true;
    // The menus answer at once while the server is known gone; the watch asks when it is back.
    if (espera == TEsperaGravacao::Funcoes && DmPdvFisc()->ConexaoPerdida()) {
        MostraMensagem(RecusaAteDecidir(indice, {}), mtInformacao);
        return false;
    }
    bool gravado = false;
    try {
        // Only a real answer decides the item's fate. An exception leaves the mark as it is, so a
        // later call can ask again.
        gravado = DmPdvFisc()->ItemGravado(indice);
    } catch (const std::exception& e) {
        // A failed attempt under Volta goes to the log alone; other callers get the reason on
        // screen.
        if (espera == TEsperaGravacao::Volta)
            EscreveLog(OItem(indice) + QStringLiteral(" ainda sem resposta da gravação: ") + TextoExcecao(e));
        else
            MostraMensagem(RecusaAteDecidir(indice, TextoExcecao(e)), mtErro);
        return false;
    }
    if (!gravado)
        return CancelaNaImpressora(controle, indice);
    // Paper and database agree here, so only the mark has to go.
    controle.SetItemIncerto(-1);
    const QString item = OItem(indice);
    EscreveLog(item + QStringLiteral(" gravado apesar da falha"));
    MensagemStatus(1);
    MostraMensagem(item + QStringLiteral(" foi gravado no banco de dados e continua no cupom. A venda continua."),
                   mtInformacao);
    return true;
}

// Gives "Item 003" for index 2, and an empty string when nothing is pending or there is no
// controller.
QString ItemAguardandoGravacao()
{
    const int indice = ControlePDV() ? ControlePDV()->GetItemIncerto() : -1;
    return indice < 0 ? QString() : QStringLiteral("Item ") + NumeroItemDaFila(indice);
}

TSaidaCupomNaoGravado SaidaComItemIncerto()
{
    // Volta keeps a database failure out of a message box, so the operator sees just the question
    // below.
    if (ConcluiItemIncerto(TEsperaGravacao::Volta))
        return TSaidaCupomNaoGravado::SemPendencia;
    if (TerminoSolicitado()) // the printer refused the item's cancellation
        return TSaidaCupomNaoGravado::Sai;
    // Still a valid index: the attempt failed without ending the program, so the mark was not
    // cleared.
    const int indice = ControlePDV()->GetItemIncerto();
    const QString cupom = CupomAbertoNaImpressora();
    // Any answer other than yes keeps the till running with the item still pending.
    if (MostraMensagem(OItem(indice)
                           + QStringLiteral(" foi impresso e ainda não se sabe se foi gravado no banco de dados.\rSe "
                                            "sair agora, o cupom %1 será cancelado na impressora e no banco de "
                                            "dados no próximo início do sistema.\rDeseja realmente Abandonar o "
                                            "Sistema?")
                                 .arg(cupom),
                       mtConfirmacao, mbSimNao)
        != mrSim)
        return TSaidaCupomNaoGravado::Fica;
    EscreveLog(QStringLiteral("Saída com o item %1 do cupom %2 sem resposta da gravação: o próximo início cancela "
                              "o cupom.")
                   .arg(NumeroItemDaFila(indice), cupom));
    // Noted before the exit is granted, since the next start's cancellation, promised in the
    // question, concerns this coupon.
    AnotaReinicioPeloCupom(cupom);
    return TSaidaCupomNaoGravado::Sai;
}

// The coupon is noted before termination is requested, while the printer can still be asked for
// its number.
void EncerraComCupomAberto()
{
    AnotaReinicioPeloCupom(CupomAbertoNaImpressora());
    TerminaAplicacao();
}
