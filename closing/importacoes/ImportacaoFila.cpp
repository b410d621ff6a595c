#include "closing/importacoes/ImportacaoFila.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classProcUnic.h"
#include "core/controle/CupomCanceladoAnotado.h"
#include "core/controle/CupomPendente.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"

#include <QtCore/QCoreApplication>

namespace {

// The printer will not cancel the coupon (or still holds items to sell): the program ends and
// its next start cancels the coupon left open, and goes on.
bool EncerraParaCancelar()
{
    QString cupom;
    ImpressoraFiscal()->RetornaCOO(cupom);
    MostraMensagem(QStringLiteral("A importação será cancelada. Favor reiniciar o ECF !"), mtAlerta);
    AnotaReinicioPeloCupom(cupom);
    TerminaAplicacao();
    return false;
}

QString AvisoCancelada(const TCupomAbertoCancelado& r)
{
    if (r.fim == TFimCupomAberto::Anotado)
        return QStringLiteral("A importação foi cancelada.\r") + AvisoCancelamentoAnotado(r.cupom, r.motivo);
    return QStringLiteral("A importação foi cancelada: o cupom %1 foi cancelado.").arg(r.cupom);
}

// What the item step could not sell was told by it, with its cause; the coupon that holds
// only part of the quote or order goes then, as the operator would cancel it, and the till
// sells again.
bool CancelaImportacao()
{
    if (ItensPendentes())
        return EncerraParaCancelar();
    TControlePDV& controle = *ControlePDV();
    if (!controle.GetCupomAberto()) {
        controle.NovaVenda();
        MostraMensagem(QStringLiteral("A importação foi cancelada: nenhum item foi vendido."), mtAlerta);
        return false;
    }
    TCupomAbertoCancelado r;
    {
        TGuardaProcesso ocupado(ProcUnic());
        r = CancelaCupomAberto();
        if (r.fim != TFimCupomAberto::Recusado) {
            controle.ExportaCancelamento(true);
            controle.SetCupomAberto(false);
            controle.NovaVenda();
        }
    }
    if (r.fim == TFimCupomAberto::Recusado)
        return EncerraParaCancelar();
    MostraMensagem(AvisoCancelada(r), r.fim == TFimCupomAberto::Anotado ? mtErro : mtAlerta);
    return false;
}

} // namespace

void EntregaItensFila(TColProdutos& itens, int status)
{
    // A coupon an earlier import left cancelled on paper is recorded first, if the database
    // takes writes again.
    GravaCuponsCanceladosAnotados(TMomentoGravacao::Venda);
    TColProdutos& fila = *ColProdutos();
    if (IPortaTelaVenda* tela = ControlePDV()->Porta())
        tela->DesabilitaEntrada();
    MensagemStatus(status);
    // Moving the items in wakes the item-sale thread through the queue's hook.
    fila.SubstituiItens(itens);
    QCoreApplication::processEvents();
}

bool ConfereItensImportados(int esperados, int statusImportado, ITemporizadorEspera& temporizador, TLimiteEspera limite)
{
    const TControlePDV& controle = *ControlePDV();
    int vendidos = controle.GetIndiceItem();
    while (!AguardaItensVendidos(temporizador, limite)) {
        if (controle.GetIndiceItem() == vendidos)
            break; // not one item sold during a whole bound: the printer is stuck
        vendidos = controle.GetIndiceItem();
    }
    if (controle.GetIndiceItem() == esperados) {
        QCoreApplication::processEvents();
        MensagemStatus(statusImportado);
        return true;
    }
    return CancelaImportacao();
}
