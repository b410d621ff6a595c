#include "core/controle/CupomPendente.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/CupomCanceladoAnotado.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/MarcaEmCurso.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"
#include "platform/WinIniFile.h"

#include <exception>
#include <functional>

namespace {

const QString kReinicio = QStringLiteral("REINICIO");

// Steps after the commit: a failed write must not undo a cancellation that the printer
// already made. A settings file the operator was already told cannot be written is only
// logged: one cause, one message.
void AposCancelamento(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (const std::exception& e) {
        const QString texto = QString::fromUtf8(e.what());
        if (AnotacaoRecusadaAvisada(texto))
            EscreveLog(QStringLiteral("Após o cancelamento: ") + texto);
        else
            MostraMensagem(texto, mtErro);
    }
}

// The database refused before the printer was asked: the printer still cancels, the coupon
// noted first, so nothing it prints is missing from the books once the database is back.
void CancelaAnotando(TCupomAbertoCancelado& r)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    const TCabecalhoCupom cupom = CabecalhoDaImpressora();
    r.cupom = cupom.cupom;
    bool numero = false;
    cupom.cupom.toLongLong(&numero);
    if (!numero)
        return;
    try {
        AnotaCupomCancelado(cupom);
    } catch (const plataforma::ErroIni& e) {
        r.motivo += QLatin1Char('\r') + TextoExcecao(e);
        return;
    }
    bool cancelou = false;
    try {
        cancelou = impressora.CancelaCupom();
    } catch (...) {
        DesanotaCupomCancelado(cupom.cupom);
        throw;
    }
    if (!cancelou) {
        DesanotaCupomCancelado(cupom.cupom);
        return;
    }
    EscreveLog(
        QStringLiteral("Cupom %1 cancelado na impressora com o cancelamento anotado: %2").arg(r.cupom, r.motivo));
    r.fim = TFimCupomAberto::Anotado;
}

} // namespace

TCupomAbertoCancelado CancelaCupomAberto()
{
    TCupomAbertoCancelado r;
    TDmPdvFisc& banco = *DmPdvFisc();
    bool impressoraPedida = false;
    try {
        TGuardaTransacao transacao(banco);
        // It tells its own failure, and answers false.
        if (banco.CancelaCupomAtual()) {
            ImpressoraFiscal()->RetornaCOO(r.cupom);
            impressoraPedida = true;
            if (!CancelaCupomNaImpressora(banco, true))
                return r;
            transacao.Confirma();
            DesmarcaFimCupom(TFimCupom::Cancelamento);
            r.fim = TFimCupomAberto::Gravado;
        } else {
            r.motivo = QStringLiteral("O banco de dados recusou o cancelamento do cupom.");
        }
    } catch (const std::exception& e) {
        // After the printer's command only an open coupon is still this routine's to cancel.
        if (impressoraPedida && !ImpressoraFiscal()->ExisteCupomAberto())
            throw;
        r.motivo = TextoExcecao(e);
    }
    if (r.fim == TFimCupomAberto::Gravado) {
        // A note of an earlier try whose printer never answered is settled by this one.
        AposCancelamento([&] { DesanotaCupomCancelado(r.cupom); });
        return r;
    }
    CancelaAnotando(r);
    return r;
}

bool PodeCancelarCupomPendente()
{
    const TOperador* operador = ControlePDV()->GetOperador();
    if (operador && operador->GetCancelaCupomAtual())
        return true;
    return ControlePDV()->SolicitaLiberacao();
}

TCancelamentoPendente CancelaCupomPendente()
{
    if (!PodeCancelarCupomPendente())
        return TCancelamentoPendente::SemPermissao;
    const TCupomAbertoCancelado r = CancelaCupomAberto();
    if (r.fim == TFimCupomAberto::Recusado)
        return TCancelamentoPendente::Falhou;
    if (r.fim == TFimCupomAberto::Anotado)
        MostraMensagem(AvisoCancelamentoAnotado(r.cupom, r.motivo), mtErro);
    AposCancelamento([] { ControlePDV()->GravaExportacaoCancelamento(); });
    // The coupon's printed items are in the printer's grand total, never in the stored one.
    AposCancelamento([] {
        if (Funcoes())
            Funcoes()->GravaGT();
    });
    return TCancelamentoPendente::Cancelado;
}

void AnotaReinicioPeloCupom(const QString& cupom)
{
    try {
        GravaMarcaEmCurso(kReinicio, {cupom, 0});
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Reinício pelo cupom %1 não anotado: %2").arg(cupom, QString::fromUtf8(e.what())));
    }
}

bool ReinicioFeitoPeloCupom(const QString& cupom)
{
    const QString anotado = LeMarcaEmCurso(kReinicio).cupom;
    if (anotado.isEmpty())
        return false;
    try {
        ApagaMarcaEmCurso(kReinicio);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Reinício pelo cupom %1: %2").arg(anotado, QString::fromUtf8(e.what())));
    }
    return anotado == cupom;
}
