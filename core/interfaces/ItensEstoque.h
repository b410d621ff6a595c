#pragma once
// What the stock file writes of each active product: its code, description and sale unit
// as the register holds them, and the stock ConsultaEstoque gives it. A back end that can
// read these together for the whole catalogue offers a reader of its own: a full product
// record built for each of tens of thousands of products costs several times the reading.
#include <QtCore/QString>

#include <functional>
#include <optional>
#include <vector>

class TDmPdvFisc;

struct TItemEstoque {
    QString codProd;
    QString descricao;
    QString unidade;
    double estoque = 0;
};

using TItensEstoque = std::vector<TItemEstoque>;

// Every active product, in the order BuscaProdutosAtivos(2) lists them; raises on a failure
// of the database. Empty (no value) when this data module cannot be read that way.
using LeitorItensEstoque = std::function<std::optional<TItensEstoque>(TDmPdvFisc& dm)>;
