// An item cancelled by itself, then its coupon cancelled while open, on a real database through
// the item road and the coupon's cancellation: the files tell the item's cancellation from the
// coupon's, whose value is what it still held when cancelled.
#include "VendaTeste.h"

#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/uDmPdvFisc.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::VendaTeste;

// Soap 2,49, beans 8,49 and milk 4,59; the beans cancelled by themselves, then the coupon.
void VendeECancela(VendaTeste& v)
{
    const struct {
        const char* codigo;
        double preco;
    } itens[] = {{"000011", 2.49}, {"000002", 8.49}, {"000007", 4.59}};
    for (int i = 0; i < 3; ++i) {
        v.Produto(QLatin1String(itens[i].codigo), itens[i].preco, 10);
        v.Item(QLatin1String(itens[i].codigo), 1, itens[i].preco);
        v.VendeItem(i);
    }
    v.CancelaItem(1);
    v.dm().IniciaTransacao(1);
    v.dm().CancelaCupomBanco();
    v.dm().ConfirmaTransacao(1);
}

TEST(ItemCanceladoNoCupom, CupomCanceladoValeOQueTinhaEOItemCanceladoAntesFicaCancelado)
{
    // A database made before the column keeps working: it cannot tell the item apart, and
    // counts it with the coupon, so the day's cancellations still add up to the printer's.
    const struct {
        const char* nome;
        bool semColuna;
        double cupom;
        const char* itens; // each item's cancellation in R05
    } casos[] = {{"the till's schema", false, 7.08, "N S N"}, {"a database without the column", true, 15.57, "N N N"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        VendaTeste v;
        if (c.semColuna)
            v.banco.con().ExecutaDireto(QStringLiteral("alter table VendPdv drop CancelamentoItem"));
        ASSERT_NO_FATAL_FAILURE(VendeECancela(v));
        const TestDatabase::Lidas encerra = v.Le(QStringLiteral("Encerra"), {QStringLiteral("Maquina")});
        ASSERT_EQ(encerra.size(), 1u);
        const QString maquina = QString::fromStdString(encerra.front().front());
        const QDate dia = v.impressora().DataMovimento();

        auto r04 = v.dm().MontaR04(maquina, 1, dia, dia);
        ASSERT_TRUE(r04);
        ASSERT_EQ(r04->Count(), 1);
        EXPECT_EQ(r04->GetItem(0)->Cancelamento, QStringLiteral("S"));
        EXPECT_DOUBLE_EQ(r04->GetItem(0)->TotalLiquido, c.cupom) << "R04";
        auto c460 = v.dm().BuscaCuponsDia(QStringLiteral("01"), maquina, dia.toString(QStringLiteral("dd.MM.yyyy")));
        ASSERT_FALSE(c460->Eof());
        EXPECT_DOUBLE_EQ(c460->FieldByName(QStringLiteral("valorTotal")).toDouble(), c.cupom) << "C460";

        auto r05 = v.dm().MontaR05(maquina, 1, dia, dia);
        ASSERT_TRUE(r05);
        ASSERT_EQ(r05->Count(), 3);
        QStringList cancelamentos;
        for (int i = 0; i < 3; ++i)
            cancelamentos << r05->GetItem(i)->Cancelamento;
        EXPECT_EQ(cancelamentos.join(u' ').toStdString(), c.itens);
        if (!c.semColuna) {
            const TDetalheCupomFiscal& cancelado = *r05->GetItem(1);
            EXPECT_EQ(cancelado.TotalizadorParcial, QStringLiteral("Can-T"));
            EXPECT_DOUBLE_EQ(cancelado.ValorCancelado, 8.49);
            EXPECT_DOUBLE_EQ(cancelado.QuantidadeCancelada, 1);
        }
    }
}

} // namespace
