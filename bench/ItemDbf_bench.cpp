// One whole item on the back office's table files, as the item step records it: start the
// transaction, the coupon's closing row at its first item and the item row, the stock
// movement with the product replayed, the item confirmed, commit with every written file on
// the disk; a new coupon every 20 items. Against the table layer's plain append of the same
// item row with its indexes and no journal, in the same run. The two alternate, one of each
// per iteration; vezes_a_base is the ratio of the items' total time to the appends'.
#include "BenchNucleo.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "data/dbf/IndiceNtx.h"
#include "data/dbf/TabelaDbf.h"
#include "data/exchange/uDmDBF.h"
#include "harness/ConjuntoDbf.h"
#include "harness/SaleEnvironment.h"

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Relogio = std::chrono::steady_clock;

QString T(const char* s)
{
    return QString::fromLatin1(s);
}

double Segundos(Relogio::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// The plain append: the item row into a copy of the item table with its two indexes.
class Base {
public:
    explicit Base(const QString& raiz) : conjunto_(raiz)
    {
        tabela_ = std::make_unique<dbf::TabelaDbf>(conjunto_.Arquivo(T("Vendas")), T("Vendas"));
        for (const QString& ntx : conjunto_.Indices(T("Vendas"))) {
            indices_.push_back(std::make_unique<dbf::IndiceNtx>(ntx, tabela_->estrutura()));
            tabela_->Mantem(indices_.back().get());
        }
    }
    void Inclui(int n)
    {
        tabela_->Inclui({{T("PDV"), T("0001")},
                         {T("CUPOM"), QStringLiteral("%1").arg(n / 20, 6, 10, QLatin1Char('0'))},
                         {T("ITEM"), QStringLiteral("%1").arg(n % 20 + 1, 3, 10, QLatin1Char('0'))},
                         {T("PRODUTO"), T("00001")},
                         {T("QUANTIDADE"), 1.0},
                         {T("VLRITEM"), 2.5},
                         {T("DATA"), QDate(2024, 3, 15)},
                         {T("FLAG"), T("S")}});
        tabela_->Sincroniza();
    }

private:
    dbfteste::ConjuntoDbf conjunto_;
    std::unique_ptr<dbf::TabelaDbf> tabela_;
    std::vector<std::unique_ptr<dbf::IndiceNtx>> indices_;
};

void ItemNasTabelas(benchmark::State& state)
{
    SaleEnvironment ambiente;
    ambiente.params().Conexao.CAMINHO = T("C:\\LOJA");
    dbfteste::OpcoesConjunto opcoes;
    dbfteste::ConjuntoDbf loja(ambiente.pasta.Path(T("drives/c/loja")), opcoes);
    loja.Inclui(T("Paramet"), {{T("OUTRAS1"), T("01-11001-22222-X")}});
    loja.Inclui(T("ParamECF"), {{T("ESTONLINE"), T("S")}, {T("USAPOSTO"), T("N")}, {T("VALIDAREST"), T("N")}});
    // Taxed by substitution: no rate of the printer is needed.
    loja.Inclui(T("Produto"), {{T("CODPROD"), T("00001")},
                               {T("PRECO"), 2.5},
                               {T("SUBSTRIB"), T("S")},
                               {T("ESTOQUE"), 1e6},
                               {T("UNIDADE"), T("UN")}});
    Base base(ambiente.pasta.Path(T("base")));
    TDmDBF dm;
    dm.Create();
    Relogio::duration tempoBase{};
    Relogio::duration tempoItem{};
    int n = 0;
    for (auto _ : state) {
        const auto inicio = Relogio::now();
        base.Inclui(n);
        const auto meio = Relogio::now();
        if (n % 20 == 0) {
            ambiente.impressora().IniciaVenda();
            ambiente.impressora().cacheCOO = QStringLiteral("%1").arg(n / 20 + 1, 6, 10, QLatin1Char('0'));
            ambiente.fila().Limpa();
        }
        std::unique_ptr<TProduto> item = dm.BuscaProduto(T("1"));
        item->SetQuantidade(1);
        ambiente.fila().AdicionaItem(std::move(item));
        const int indice = ambiente.fila().NumeroItens() - 1;
        ambiente.controle().SetIndiceItem(indice);
        dm.IniciaTransacao(0);
        dm.GravaItemVenda();
        dm.BaixaEstoqueItem(indice);
        dm.ConfirmaItemVenda(indice);
        dm.ConfirmaTransacao(0);
        tempoItem += Relogio::now() - meio;
        tempoBase += meio - inicio;
        ++n;
    }
    const double iteracoes = double(state.iterations());
    state.counters["base_ms"] = 1000 * Segundos(tempoBase) / iteracoes;
    state.counters["item_ms"] = 1000 * Segundos(tempoItem) / iteracoes;
    state.counters["vezes_a_base"] = Segundos(tempoItem) / Segundos(tempoBase);
}

} // namespace

BENCHMARK(ItemNasTabelas)->Name("item_dbf/item_inteiro_com_jornal_contra_inclusao")->Iterations(400);

int main(int argc, char** argv)
{
    return bench::ExecutaSemTela(argc, argv);
}
