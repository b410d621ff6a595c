#pragma once
// The stock ledger of the back office: MvGeral holds each movement with the stock and
// average cost just before it, Produto the product's current ones. Whoever adds, changes or
// removes a movement replays the product's later movements, so every running value stays
// what the movements give, whichever till or program wrote them.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <optional>

class TDmDBF;
class TTabelaAberta;

// The movement type a sale writes and its cancellation takes back.
inline const QString kMovimentoVenda = QStringLiteral("7");

struct TEstoqueCusto {
    double estoque = 0;
    double media = 0;
};

// Stock and average cost after one movement, by the first character of its type; nullopt
// for a type that moves no stock ("0", "8", any other).
struct TMovimentoEstoque {
    QString tipo;
    double estoqAnt = 0;
    double precMedAnt = 0;
    double quantidade = 0;
    double prCusto = 0;
};
std::optional<TEstoqueCusto> EstoqueAposMovimento(const TMovimentoEstoque& m);

class TLivroEstoque {
public:
    explicit TLivroEstoque(TDmDBF& dm) : dm_(dm) {}

    // After the product's last stock movement up to `data` (a movement of type "R" gives
    // its own EstoqAnt and PrecMedAnt); `inicio` when it has none.
    TEstoqueCusto CalculaEstoqueData(const QString& codProd, const QDate& data, TEstoqueCusto inicio = {});
    // Replays the product's movements from MvGeral's current record (the one written,
    // restored or changed, or the one after a removed one; the end of the table counts as
    // after every movement) and rewrites Produto. Only values that change are written.
    void RecalculaEstoqueProduto(const QString& codProd);
    // The same from the product's first movement on or after `data`.
    void RecalculaDesde(const QString& codProd, const QDate& data);
    // Takes `quantidade` back out of the movement of that key: reduced when it holds more,
    // else deleted; then the product is replayed. Nothing when there is no such movement.
    void EstornaMovimentoEstoque(const QString& codProd, const QDate& data, double quantidade, const QString& documento,
                                 const QString& cliFor, const QString& tipo);

private:
    TTabelaAberta& MvGeral() const;
    TMovimentoEstoque Atual() const;
    bool DoProduto(const QString& codProd) const;
    void AtualizaProduto(const QString& codProd, const TEstoqueCusto& valores);

    TDmDBF& dm_;
};
