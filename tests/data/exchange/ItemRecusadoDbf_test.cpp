// The item step on table files: a printer that refuses the second item leaves that item's
// row and stock movement undone, while the first item, with the coupon's header, stays.
#include "harness/VendaItemTeste.h"

#include "VendaLoja.h"

namespace {

using namespace vendaloja;

class ItemRecusadoDbf : public VendaLoja {
protected:
    // Stock updated online, so that the refused item's stock has something to give back.
    ItemRecusadoDbf() : VendaLoja({}, std::make_unique<ImpressoraTeste>()) {}

    ImpressoraTeste& impressora() { return static_cast<ImpressoraTeste&>(ambiente.impressora()); }

    // The module handed to the till, and the items queued as the sale screen queues them.
    void EnfileiraNaCaixa(const QStringList& codigos)
    {
        ambiente.GuardaIdentidadeImpressora();
        Constroi();
        Contexto().InstalaDmPdvFisc(std::move(dm));
        for (const QString& codigo : codigos) {
            std::unique_ptr<TProduto> item = DmPdvFisc()->BuscaProduto(codigo);
            ASSERT_TRUE(item) << codigo.toStdString();
            item->SetQuantidade(1);
            ambiente.fila().AdicionaItem(std::move(item));
        }
    }

    TEscalonadorEmLinha escalonador;
};

TEST_F(ItemRecusadoDbf, ImpressoraRecusaOSegundoItemQueSaiDasTabelasEOPrimeiroFica)
{
    EnfileiraNaCaixa({T("1"), T("2")});
    impressora().Recusa(T("VendeItem"), 2);

    escalonador.ExecutaPendentes();

    ASSERT_EQ(impressora().itens.size(), 1);
    EXPECT_EQ(ambiente.controle().GetIndiceItem(), 1);
    // Stock updated online, the coupon is written straight into the history tables.
    EXPECT_EQ(Colunas(*conjunto, T("EnceOld"), {T("FLAG"), T("CODCLIENTE")}), QStringList{T("N 99999")});
    EXPECT_EQ(Colunas(*conjunto, T("VendOld"), {T("ITEM"), T("PRODUTO"), T("FLAG")}), QStringList{T("001 00001 S")});
    QStringList estoques = Colunas(*conjunto, T("Produto"), {T("CODPROD"), T("ESTOQUE")}).mid(0, 2);
    EXPECT_EQ(estoques, (QStringList{T("00001 49.00"), T("00002 50.00")})) << "o estoque do recusado volta";
    EXPECT_EQ(Colunas(*conjunto, T("MvGeral"), {T("CODPROD")}),
              (QStringList{T("00001"), T("00002"), T("00003"), T("00004"), T("00005"), T("00001")}))
        << "um movimento, só do item vendido";
    EXPECT_EQ(lojadbf::FalhasXBase(*conjunto), QString());
}

} // namespace
