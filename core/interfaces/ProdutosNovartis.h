#pragma once
// The product lines the benefit-card network answered: the validated products of the
// transaction, the pre-authorised ones, the sold ones. The sale core reads them when it
// releases an item (the authorised quantity and the benefit amounts), so they live here
// rather than with the network's client. Amounts are in currency units per unit.
#include <QtCore/QString>
#include <vector>

class TProduto;

struct TDadosProdutoNovartis {
    QString Ean;                  // 902
    int QtdeAutorizada = 0;       // 905
    double PrecoUnitario = 0;     // 910 ÷ 100
    double PrecoBeneficio = 0;    // 911 ÷ 100
    double ValorCliente = 0;      // 912 ÷ 100
    double DescontoConcedido = 0; // 909 ÷ 100
    int CodResposta = 0;          // 919
};

class TProdutosNovartis {
public:
    int Count() const { return int(itens_.size()); }
    bool Vazia() const { return itens_.empty(); }
    const TDadosProdutoNovartis& GetItem(int indice) const { return itens_.at(size_t(indice)); }
    // The first line with that EAN, -1 when none.
    int LocalizaProduto(const QString& ean) const;
    void Adiciona(TDadosProdutoNovartis linha) { itens_.push_back(std::move(linha)); }
    void Limpa() { itens_.clear(); }

private:
    std::vector<TDadosProdutoNovartis> itens_;
};

// The sale item whose EAN the network validated takes the authorised quantity and the
// line's amounts, and the discount that brings its price to the benefit price. False (the
// item untouched) when its EAN is not in the list.
bool AplicaProdutoValidado(TProduto& item, const TProdutosNovartis& validados);
