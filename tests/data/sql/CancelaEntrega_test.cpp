// The delivery of the coupon's imported quote taken back by the cancellation, unless its
// load is already built, travelling or delivered.
#include "VendaTeste.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Linhas;
using sql::teste::VendaTeste;

// Cancels a coupon whose order came from a quote with a released delivery, and checks what becomes
// of the release. A table of cases varies the item statuses and the cash-opening setting; each
// case sells an item, seeds the order, the delivery header and its items, and cancels in a
// transaction that is committed on success or rolled back on refusal. The delivery and the closing
// row are then compared with the two expected flags, which separate three outcomes: released
// again, refused, or cancelled with the delivery left alone.
struct Caso {
    const char* nome;
    std::vector<QVariant> status; // of the delivery's items
    const char* usaAberturaCaixa;
    bool liberada; // the release is taken back
    bool recusada; // the cancellation stops with the delivery's message
};

TEST(CancelaEntrega, LiberacaoDesfeitaSoAntesDaCarga)
{
    // An invalid QVariant stands for a delivery item that has no status yet.
    const QVariant nulo;
    const Caso casos[] = {
        {"sem status e nao carregados", {nulo, QStringLiteral("01"), QStringLiteral("12")}, "S", true, false},
        {"um item ja carregado", {QStringLiteral("02"), QStringLiteral("03")}, "S", false, true},
        {"caixa sem abertura nao mexe", {QStringLiteral("01")}, "N", false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Identifiers start at 1 again in each case, so every case needs its own fixture.
        VendaTeste v;
        v.params().ParaFat.UtilizaControleEntrega = true;
        v.params().ParaFat.UsaAberturaCaixa = QString::fromLatin1(c.usaAberturaCaixa);
        v.Produto(QStringLiteral("P1"), 10, 100);
        v.Item(QStringLiteral("P1"), 1, 10);
        v.VendeItem(0);
        // This row is the bridge from coupon to delivery: its code is company 01 plus coupon
        // 000042, and its quote columns name ORC1, the document the delivery header carries.
        v.banco.Insere(QStringLiteral("PedidoC"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                    {QStringLiteral("TipoPedido"), QStringLiteral("56")},
                                                    {QStringLiteral("CodPedido"), QStringLiteral("01000042")},
                                                    {QStringLiteral("CodCliente"), QStringLiteral("00000001")},
                                                    {QStringLiteral("CODORC"), QStringLiteral("ORC1")},
                                                    {QStringLiteral("CODEMPRESAORC"), QStringLiteral("01")}}});
        v.banco.Insere(QStringLiteral("ENTREGAC"), {{{QStringLiteral("IDENTREGAC"), 1},
                                                     {QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                                                     {QStringLiteral("DOCUMENTO"), QStringLiteral("ORC1")},
                                                     {QStringLiteral("TIPO"), QStringLiteral("99")},
                                                     {QStringLiteral("DATALIBERACAO"), QDate(2024, 3, 15)}}});
        int id = 0;
        for (const QVariant& status : c.status)
            v.banco.Insere(QStringLiteral("ENTREGAI"),
                           {{{QStringLiteral("IDENTREGAI"), ++id},
                             {QStringLiteral("CODEMPRESA"), QStringLiteral("01")},
                             {QStringLiteral("IDENTREGAC"), 1},
                             {QStringLiteral("STATUS"), status},
                             {QStringLiteral("DATAENTREGA"), QDate(2024, 3, 20)},
                             {QStringLiteral("HORAINICIOSTATUS"), QStringLiteral("10:00")}}});
        v.dm().IniciaTransacao(1);
        // The commit sits inside the try, so a refusal skips it and reaches the rollback. Each
        // branch checks the flag, so a refusal that fails to come, or one that was not expected,
        // fails the case.
        try {
            v.dm().CancelaCupomBanco();
            v.dm().ConfirmaTransacao(1);
            EXPECT_FALSE(c.recusada);
        } catch (const ErroBancoDados& e) {
            v.dm().DesfazTransacao(1);
            EXPECT_TRUE(c.recusada) << e.Texto().toStdString();
            EXPECT_EQ(e.Texto(), QStringLiteral("A entrega não poderá ser cancelada pois a carga já foi montada ou\n"
                                                "está em transporte ou já foi finalizada."));
        }
        const Linhas entrega = v.Le(QStringLiteral("ENTREGAC"), {QStringLiteral("DATALIBERACAO")});
        // The third case shows why the flags are separate: the cancellation succeeds, yet the
        // release date of 15/03/2024 stays.
        EXPECT_EQ(entrega, (Linhas{{c.liberada ? "" : "15/03/2024"}}));
        const Linhas itens = v.Le(QStringLiteral("ENTREGAI"), {QStringLiteral("STATUS"), QStringLiteral("DATAENTREGA"),
                                                               QStringLiteral("HORAINICIOSTATUS")});
        // Column 1 is the delivery date, which must be cleared exactly when the header's release
        // date is.
        for (const auto& item : itens)
            EXPECT_EQ(item[1].empty(), c.liberada);
        // A refused cancellation was rolled back, so the coupon must still read "N".
        EXPECT_EQ(v.Le(QStringLiteral("Encerra"), {QStringLiteral("Cancelado")}), (Linhas{{c.recusada ? "N" : "S"}}));
    }
}

} // namespace
