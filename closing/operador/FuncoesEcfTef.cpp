#include "closing/operador/FuncoesEcfTef.h"

#include "closing/kit/ComprovanteTef.h"
#include "core/config/Contexto.h"
#include "core/interfaces/ClassTef.h"

#include <QtCore/QDate>

namespace {

// These functions are offered only with the SiTef client, which ignores the manager index:
// no card record of the sale names one here.
constexpr int kSemIndice = 0;
constexpr int kTransacaoPendente = -1;

// A transaction approved and not printed would be charged without a receipt: it is undone.
bool ImprimeEConfirma(TTef& tef)
{
    if (ImprimeComprovanteTef(nullptr, 0, false)) {
        tef.ConfirmaTransacaoTef(kSemIndice);
        return true;
    }
    tef.NaoConfirmaTransacaoTef(kTransacaoPendente);
    return false;
}

} // namespace

namespace FuncoesEcf {

bool RecargaCelular()
{
    TTef* tef = Tef();
    if (!tef || !tef->RecargaCelularTef())
        return false;
    ImprimeEConfirma(*tef);
    return false;
}

bool CancelaChequeTef()
{
    TTef* tef = Tef();
    if (!tef
        || !tef->CancelaTransacaoTef(kSemIndice, QStringLiteral("CHEQUE"), 0.0, QString(), QString(), QDate(),
                                     QString()))
        return false;
    ImprimeEConfirma(*tef);
    return false;
}

} // namespace FuncoesEcf
