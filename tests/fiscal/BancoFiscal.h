#pragma once
// The fake database of the sale harness with what the fiscal files read from it: the
// shop's branch record, the active products with their stock and the issued DAVs.
#include "core/interfaces/ClassAnexoVI.h"
#include "core/registros/ClassDAVEmitidos.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classProduto.h"
#include "harness/FakeDatabase.h"

#include <QtCore/QHash>
#include <functional>
#include <optional>
#include <vector>

class BancoFiscal : public FakeDatabase {
public:
    std::optional<TFilial> filial = [] {
        TFilial f;
        f.SetCGC(QStringLiteral("12.345.678/0001-90"));
        f.SetInscEst(QStringLiteral("123.456.789-110"));
        f.SetInscMunicipal(QStringLiteral("IM-778899"));
        f.SetRazaoSocial(QStringLiteral("  MERCADO EXEMPLO LTDA  "));
        return f;
    }();

    // One active product of the catalogue: kind "S" is a service.
    struct Produto {
        QString codProd, referencia, descricao, unidade = QStringLiteral("UN"), tipo = QStringLiteral("P");
        QString situacao = QStringLiteral("T");
        double aliquota = 1800; // rate x 100, as the data module leaves it
        double preco = 1.0;
        double estoque = 0.0;
    };
    std::vector<Produto> produtosAtivos;
    std::vector<std::function<void(TDAVEmitidos&)>> davs;
    int contagensDeProdutos = 0;

    // The machines the register file was asked for; nothing is found.
    std::vector<int> maquinasPedidas;
    std::unique_ptr<TColecaoAnexoVI> MontaAnexoVI(int maquina, const QDate&, const QDate&) override
    {
        maquinasPedidas.push_back(maquina);
        return nullptr;
    }

    std::unique_ptr<TFilial> BuscaFilial() override { return filial ? std::make_unique<TFilial>(*filial) : nullptr; }

    int ContaProdutosAtivos(int tipo) override
    {
        ++contagensDeProdutos;
        int n = 0;
        for (const Produto& p : produtosAtivos)
            n += Seleciona(p, tipo);
        return n;
    }

    std::unique_ptr<TColProdutos> BuscaProdutosAtivos(int tipo) override
    {
        auto lista = std::make_unique<TColProdutos>();
        for (const Produto& p : produtosAtivos) {
            if (!Seleciona(p, tipo))
                continue;
            auto item = std::make_unique<TProduto>();
            item->SetCodProd(p.codProd);
            item->SetReferencia(p.referencia);
            item->SetDescricao(p.descricao);
            item->SetUnidadeSaida(p.unidade);
            // As the data module gives it: a service the shop renders is its own production.
            item->SetTipoProd(p.tipo == QLatin1String("S") ? QStringLiteral("P") : p.tipo);
            item->SetCodAliquota(p.situacao);
            item->SetAliquota(p.aliquota);
            item->SetPreco(p.preco);
            lista->AdicionaItem(std::move(item));
        }
        return lista->NumeroItens() ? std::move(lista) : nullptr;
    }

    double ConsultaEstoque(TProduto& item) override
    {
        for (const Produto& p : produtosAtivos)
            if (p.codProd == item.GetCodProd())
                return p.estoque;
        return 0.0;
    }

    std::unique_ptr<TColDAVEmitidos> BuscaDavsEmitidos(const QString&, const QString&) override
    {
        if (davs.empty())
            return nullptr;
        auto lista = std::make_unique<TColDAVEmitidos>();
        for (const auto& preenche : davs) {
            auto d = std::make_unique<TDAVEmitidos>();
            preenche(*d);
            lista->Add(std::move(d));
        }
        return lista;
    }

private:
    static bool Seleciona(const Produto& p, int tipo)
    {
        const bool servico = p.tipo == QLatin1String("S");
        return tipo == 2 || (tipo == 0) == servico;
    }
};
