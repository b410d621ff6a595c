#pragma once
// What writes a receivable settlement to the database: for the settlement at the till, and for
// one recorded after its receipt printed, from its note (LiquidacaoAnotada.h).
#include <QtCore/QString>

#include <functional>

class TConexaoSql;
class TEncerramento;

// The database a settlement is written to, for the guard's life: the server's when the stock
// is not kept on the till, the server answers and the till does not work on it already; the
// till's own again afterwards, whatever its path looks like (a path with a host prefix is
// still the till's database, and staying on the server would move every later sale). Raises
// when the server cannot be made the work database.
class TBancoDaLiquidacao {
public:
    TBancoDaLiquidacao();
    ~TBancoDaLiquidacao();
    TBancoDaLiquidacao(const TBancoDaLiquidacao&) = delete;
    TBancoDaLiquidacao& operator=(const TBancoDaLiquidacao&) = delete;

private:
    TConexaoSql* conexaoLocal_ = nullptr;
    QString caminhoLocal_;
    bool noServidor_ = false;
};

// Each document of the closing record's list written off in turn, then the means of payment
// recorded, in the caller's transaction; `antes` runs before each document. The rows name the
// settlement's receipt by `cooRecibo` (0: the COO the printer answers, where it does not tell).
void BaixaDocumentosLiquidacao(TEncerramento& enc, int cooRecibo, const std::function<void()>& antes = {});
