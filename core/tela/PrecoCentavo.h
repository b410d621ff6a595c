#pragma once
// The mobile-phone rules of item entry that depend on the rest of the sale queue: the
// data-package service already queued, and the one-cent prices of the operator "CLARO".
#include <QtCore/QString>

class TColProdutos;
class TProduto;

// The code of the first queued item (not cancelled) that is the data-package service, when
// the operator is "CLARO"; "000000" otherwise.
QString CodigoPacoteDados(const TColProdutos& fila);

// A handset (or, for a chip, a chip) whose promotion gives the second product at zero cost,
// while exactly one queued item of the same kind is in a POC promotion.
bool PrecoCentavoPoc(const TProduto& item, const TColProdutos& fila);
// A queued handset with a free chip whose serial record has this item's contract and phone.
bool PrecoCentavoChip(const TProduto& item, const TColProdutos& fila);
