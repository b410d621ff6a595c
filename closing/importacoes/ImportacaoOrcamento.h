#pragma once
// The rules of a quote's import that need no window: where its freight goes and the lines
// that the step log gets before its items reach the sale queue.
#include <QtCore/QStringList>

class TColProdutos;
class TDmPdvFisc;
class TFuncoesVorpane;
class TOrcamento;
class TParamsEcf;

// A freight service product takes the freight as the last item (the percentage discount
// turned into a value first, as it no longer applies to the same total); otherwise the
// freight is spread over the items by their net totals when RateiaFrete is "S", or added
// to the surcharge.
void RateiaFrete(TOrcamento& orcamento, TColProdutos& itens, const TParamsEcf& params, TDmPdvFisc& banco,
                 const TFuncoesVorpane& funcoes);

// The step-log lines of a quote about to be imported, values padded to their columns and
// never cut, so a large amount still reads whole in the log.
QStringList LinhasLogOrcamento(const TOrcamento& orcamento);
