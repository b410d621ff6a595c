// The TEF vouchers of the sale's cards and of its cheque consultations.
#include "closing/encerramento/VinculadosInternos.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CartaoDoDocumento.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassTef.h"
#include "core/registros/classEncerramento.h"

namespace {

// The cheque consultation leaves no manager index behind: the client finds its own
// pending transaction.
constexpr int kTransacaoPendente = -1;

} // namespace

// The coupon stays as printed whatever becomes of its card; the closing's own messages follow
// an undone one (the card network's receivable among them).
bool ImprimeVouchersTef()
{
    TDocumentoDoCartao documento;
    documento.tipo = TDocumentoDoCartao::Tipo::CupomImpresso;
    return ImprimeVouchersTef(*EncerramentoVinculados().GetCartoes(), documento);
}

bool ImprimeChequesTef()
{
    TTef* tef = Tef();
    if (ParamsEcf()->Tef.TIPOTEF == 0 || !tef)
        return false;
    if (!ControlePDV()->ImprimeComprovanteCheques(*EncerramentoVinculados().GetCheques())) {
        tef->NaoConfirmaTransacaoTef(kTransacaoPendente);
        return false;
    }
    ConfirmaNoGerenciador(*tef, kTransacaoPendente);
    return true;
}
