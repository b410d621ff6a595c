#include "closing/importacoes/ImportacaoFila.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"

#include <QtCore/QCoreApplication>

void EntregaItensFila(TColProdutos& itens, int status)
{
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
    MostraMensagem(QStringLiteral("A importação será cancelada. Favor reiniciar o ECF !"), mtAlerta);
    TerminaAplicacao();
    return false;
}
