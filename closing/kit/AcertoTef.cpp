/*
 * Settles the pending card transaction once the outcome of printing is known: it is confirmed, or
 * undone with the coupon's card payment marked as cancelled.
 */
#include "closing/kit/AcertoTef.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <QtCore/QCoreApplication>

namespace {

constexpr int kStatusConfirmandoTef = 31;

// The coupon is already closed and committed: a failed mark is shown and logged, the
// finalisation goes on.
void MarcaCartaoCancelado(const QString& cupom, const QString& identificacao)
{
    try {
        DmPdvFisc()->CancelaCartaoCupom(cupom, identificacao);
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Cartão do cupom %1 não marcado como cancelado: %2").arg(cupom, TextoExcecao(e)));
        Erro(TextoExcecao(e));
    }
}

} // namespace

void AcertaTransacaoTef(bool impresso, int bandeira, const QString& identificacao)
{
    TTef* tef = Tef();
    if (!tef || !tef->TransacaoPendente())
        return;
    if (impresso) {
        MensagemStatus(kStatusConfirmandoTef);
        // Lets the status message be painted before the confirmation call takes over this thread.
        QCoreApplication::processEvents();
        tef->ConfirmaTransacaoTef(bandeira);
        return;
    }
    tef->NaoConfirmaTransacaoTef(bandeira);
    // The undo comes first: if it throws, the payment is not marked as cancelled. A failure of the
    // mark itself goes no further than MarcaCartaoCancelado.
    MarcaCartaoCancelado(tef->Cupom, identificacao);
}
