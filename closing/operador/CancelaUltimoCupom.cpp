#include "closing/operador/CancelaUltimoCupom.h"

#include "closing/kit/Direitos.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/CancelamentoEmCurso.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"

#include <exception>

namespace {

bool PodeCancelar(bool cupomAberto)
{
    if (!DmPdvFisc()->VerificaCaixaAberto()) {
        Informa(QStringLiteral("Caixa Não Aberto Para Este Usuário"));
        return false;
    }
    return LiberaFuncao(cupomAberto ? &TOperador::GetCancelaCupomAtual : &TOperador::GetCancelaVenda);
}

// A closed coupon's cancellation is marked while the printer runs it: the keys the database
// step just read and the printer's document counter.
void MarcaCancelamento()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    TCancelamentoEmCurso marca;
    impressora.RetornaCOO(marca.cupom);
    marca.cooAntes = impressora.RetornaNumeroCOO();
    MarcaCancelamentoEmCurso(marca);
}

// The database and the printer refuse with messages of their own; a failure that raises is
// told here, after the rollback.
bool CancelaNoBancoENaImpressora(bool cupomAberto)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    QString falha;
    try {
        TGuardaTransacao transacao(banco);
        if (!banco.CancelaCupomAtual()) {
            transacao.Desfaz();
            return false;
        }
        if (!cupomAberto)
            MarcaCancelamento();
        if (!CancelaCupomNaImpressora(banco, cupomAberto)) {
            transacao.Desfaz();
            return false;
        }
        if (!cupomAberto)
            banco.GravaDocumentoEmitido(DocumentoDaImpressora(QStringLiteral("NC")));
        transacao.Confirma();
        DesmarcaCancelamentoEmCurso();
        DesmarcaFimCupom(TFimCupom::Cancelamento);
        return true;
    } catch (const std::exception& e) {
        falha = TextoExcecao(e);
    }
    MostraMensagem(QStringLiteral("Erro ao Cancelar o Cupom.\rMotivo: ") + falha, mtInformacao);
    return false;
}

void PreparaNovaVenda(const std::function<void()>& encerraVendaContrato)
{
    TControlePDV& controle = *ControlePDV();
    controle.SetCupomAberto(false);
    controle.NovaVenda();
    controle.CartaoNovartis()->LimpaTransacao();
    controle.CartaoNovartisPagamento()->LimpaTransacao();
    if (ParamsEcf()->ParamEcf.UsaPosto == QLatin1String("S") && encerraVendaContrato)
        encerraVendaContrato();
}

} // namespace

bool CancelaUltimoCupom(const std::function<void()>& encerraVendaContrato)
{
    if (!Confirma(QStringLiteral("Confirma Cancelamento do Último Cupom?")))
        return false;
    // A coupon the printer closed whose closing the database has not recorded yet is no open
    // coupon: its closing is recorded first, and it is then cancelled as the closed coupon it
    // is, so the books hold its closing and its cancellation in the paper's order. While the
    // database cannot take it, nothing is cancelled: a cancellation the books took alone would
    // leave the closing's note to be recorded over the cancelled coupon.
    if (!ConcluiCupomNaoGravado(TEsperaGravacao::Cancelamento))
        return false;
    const bool cupomAberto = ControlePDV()->GetCupomAberto();
    if (!PodeCancelar(cupomAberto))
        return false;
    bool cancelado = false;
    {
        TGuardaProcesso ocupado(ProcUnic());
        cancelado = CancelaNoBancoENaImpressora(cupomAberto);
        if (cancelado)
            ControlePDV()->ExportaCancelamento(cupomAberto);
        else if (!cupomAberto)
            // A failure told after the printer cancelled (a lost reply, a failed commit):
            // the database follows the printer.
            cancelado = ConcluiCancelamentoEmCurso();
        if (cancelado)
            PreparaNovaVenda(encerraVendaContrato);
    }
    Funcoes()->SincronizaVendas();
    return cancelado;
}
