/*
 * Translates the one-letter settings into flags and an enum, and adds the printer's payment limit.
 * Comparisons are exact and case-sensitive, so an unrecognised value falls to the false or Nenhum
 * side.
 */
#include "closing/kit/ConfiguracaoFechamento.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"

namespace {

CreditoTrocoCheque LeCreditoTroco(const QString& valor)
{
    if (valor == QLatin1String("C"))
        return CreditoTrocoCheque::Sempre;
    if (valor == QLatin1String("P"))
        return CreditoTrocoCheque::Pergunta;
    return CreditoTrocoCheque::Nenhum;
}

} // namespace

ConfiguracaoFechamento ConfiguracaoFechamento::De(const TParamsEcf& params)
{
    const TParamTabelaEcf& ecf = params.ParamEcf;
    ConfiguracaoFechamento c;
    c.encerramentoRapido = ecf.EncerramentoRapido == QLatin1String("S");
    c.usaPosto = ecf.UsaPosto == QLatin1String("S");
    // The sense is inverted: only an explicit "N" turns blocking on.
    c.bloqueiaClienteBloqueado = ecf.LibClieBloqueado == QLatin1String("N");
    c.trocoChequeSempre = ecf.PermiteTrocoCheque == QLatin1String("S") || ecf.PermiteTrocoCheque == QLatin1String("T");
    c.creditoTrocoCheque = LeCreditoTroco(ecf.CreditoTrocoCheque);
    // Without a printer the limit keeps its default, the largest qint64, so no payment is refused
    // for its size.
    if (const TZuvImp* impressora = ImpressoraFiscal())
        c.maiorPagamento = impressora->MaiorPagamento;
    return c;
}
