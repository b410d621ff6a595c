#include "core/controle/CupomPendente.h"

#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"

#include <exception>
#include <functional>

namespace {

constexpr int kTransacao = 1;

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

} // namespace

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
    TDmPdvFisc& dm = *DmPdvFisc();
    dm.IniciaTransacao(kTransacao);
    try {
        if (!dm.CancelaCupomAtual() || !CancelaCupomNaImpressora(dm, true)) {
            dm.DesfazTransacao(kTransacao);
            return TCancelamentoPendente::Falhou;
        }
    } catch (...) {
        dm.DesfazTransacao(kTransacao);
        throw;
    }
    dm.ConfirmaTransacao(kTransacao);
    DesmarcaFimCupom(TFimCupom::Cancelamento);
    AposCancelamento([] { ControlePDV()->GravaExportacaoCancelamento(); });
    // The coupon's printed items are in the printer's grand total, never in the stored one.
    AposCancelamento([] {
        if (Funcoes())
            Funcoes()->GravaGT();
    });
    return TCancelamentoPendente::Cancelado;
}
