#pragma once
// The nine arguments of the item command of the Bematech-form libraries, in the order sent:
// code, description cut and padded to 29, the rate's first 2 characters, the quantity kind,
// quantity × 1000, the price decimals, price × 10^decimals, the discount kind and the
// discount × 100 (the kit's scaled texts, rounded).
#include <QtCore/QString>

class TProduto;

struct TParametrosItemEcf {
    QString codigo, descricao, aliquota, tipoQuantidade, quantidade;
    int casas = 0;
    QString preco, tipoDesconto, desconto;
};

TParametrosItemEcf ParametrosItemEcf(const TProduto& item, const QString& imprimeReferencia);
