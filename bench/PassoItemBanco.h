#pragma once
// The item step's database work outside the sale screen, as the item step runs it: the
// coupon header on a coupon's first item, the item, its stock posting, its confirmation and
// the commit, with a new coupon every 20 items, over the harness's sale environment (the
// demonstration printer's counters, stock posting on) and a data module on the given
// connection. The PDV number sets the till's keys, so several tills share one database.
#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "data/sql/uDmFireBird.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"

#include <memory>

namespace bench {

class PassoItemBanco {
public:
    static constexpr int kItensPorCupom = 20;

    // The coupons are numbered on from `coo`.
    PassoItemBanco(TConexaoSql& conexao, const QString& caminho, int pdv, int coo)
        : ambiente_(Ini(pdv), std::make_unique<Impressora>(QStringLiteral("%1").arg(pdv, 3, 10, QLatin1Char('0'))))
    {
        auto tipo = std::make_unique<TTipoOperacao>();
        tipo->SetAtualEst(QStringLiteral("S"));
        impressora().DefineEncerramento(std::make_unique<TEncerramento>(std::move(tipo)));
        auto modulo = std::make_unique<TDmFireBird>();
        dm_ = modulo.get();
        Contexto().InstalaDmPdvFisc(std::move(modulo));
        dm_->TrocaConexao(&conexao, caminho);
        impressora().coo = coo;
    }

    // One item of the product; raises what the database raised, the transaction left open.
    void Vende(const QString& codigo)
    {
        if (indice_ == kItensPorCupom) {
            ++impressora().coo;
            ambiente_.fila().Limpa();
            dm_->LimpaItensVendidos();
            indice_ = 0;
        }
        TProduto& item = ambiente_.Enfileira(codigo, 1.0, 2.5);
        item.SetTipoAliquota(QStringLiteral("T"));
        item.SetAliquota(17);
        item.SetCodAliquota(QStringLiteral("T17"));
        ambiente_.controle().SetIndiceItem(indice_);
        dm_->IniciaTransacao(1);
        dm_->GravaItemVenda();
        dm_->BaixaEstoqueItem(indice_);
        dm_->ConfirmaItemVenda(indice_);
        dm_->ConfirmaTransacao(1);
        ++indice_;
    }

    // After a refused item: its transaction undone, and its coupon ends there (the next item
    // opens another).
    void Desfaz()
    {
        dm_->DesfazTransacao(1);
        indice_ = kItensPorCupom;
    }

    int Coo() { return impressora().coo; }

private:
    class Impressora : public ScriptedPrinter {
    public:
        explicit Impressora(QString numero) : numero_(std::move(numero)) {}
        void RetornaNumeroECF(QString& texto) override { texto = numero_; }

    private:
        QString numero_;
    };

    static QString Ini(int pdv)
    {
        return SaleEnvironment::DefaultIni().replace(QStringLiteral("PDV=01"),
                                                     QStringLiteral("PDV=%1").arg(pdv, 2, 10, QLatin1Char('0')));
    }
    Impressora& impressora() { return static_cast<Impressora&>(ambiente_.impressora()); }

    SaleEnvironment ambiente_;
    TDmFireBird* dm_ = nullptr;
    int indice_ = kItensPorCupom;
};

} // namespace bench
