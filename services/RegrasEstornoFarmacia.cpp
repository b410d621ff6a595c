/*
 * Normalises a typed coupon number and looks it up for this till and company, answering a refusal
 * or nothing.
 */
#include "services/RegrasEstornoFarmacia.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"

std::optional<FalhaCupomEstorno> VerificaCupomEstorno(QString& cupom)
{
    if (cupom.trimmed().isEmpty())
        return FalhaCupomEstorno{QStringLiteral("O Número do Cupom não pode ficar vazio."), mtAlerta, false};
    // The filled number goes into the caller's text before the lookup, so "123" stays "000123"
    // there even when the coupon is refused.
    cupom = Funcoes()->PreencheZeros(cupom.trimmed(), 6);
    const QString pdv = Funcoes()->PreencheZeros(ParamsEcf()->LocalConfig.PDV, 4);
    if (!DmPdvFisc()->VerificaCupomAtivo(cupom, pdv, ControlePDV()->GetCodEmpresa()))
        return FalhaCupomEstorno{QStringLiteral("Número do Cupom inexistente."), mtInformacao, true};
    return std::nullopt;
}
