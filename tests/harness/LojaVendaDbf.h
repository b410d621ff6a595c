#pragma once
// A shop on table files ready to sell: settings with scale labels (2, 7 + 5 digits, price,
// 2 decimals) and the cash accounts of branch 01, products at rate 17 (the printer's rate
// 01), a scale product, the operator 001 (password 1234, every right a sale needs), a few
// customers and a card administrator (01) served by the dial TEF manager. The data-module suites and the till run by
// keys sell on it alike.
#include "harness/ConjuntoDbf.h"

namespace dbfteste {

struct OpcoesLojaVenda {
    bool atualizaEst = true;      // ParamECF.EstOnLine "S"
    bool colunasOpcionais = true; // the set holds Paramet's optional columns
};

void SemeiaLojaVenda(const ConjuntoDbf& c, const OpcoesLojaVenda& opcoes = {});

} // namespace dbfteste
