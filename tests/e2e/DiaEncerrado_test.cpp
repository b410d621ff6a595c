// The day's Z done, by an earlier run of the till and of the printer's library (the printer
// keeps it in its state): the printer refuses a coupon until its date changes, even after a
// reading of its fiscal memory, and the operator is told why by the printer's own reply.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/controle/classControlePDV.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace e2e;

TEST(DiaEncerrado, CupomDepoisDaZDoDiaRecusadoComOMotivoDaImpressora)
{
    CaixaTeclas caixa;
    caixa.AlteraImpressora([](simecf::Estado& e) {
        simecf::ImpressoraSimulada ecf(e);
        ecf.ReducaoZ();
        ecf.ImprimeLeitura(ecf.LeituraMemoriaFiscal(kAgora.date(), kAgora.date(), true));
    });
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    const simecf::Estado antes = caixa.Impressora();

    // The printer's status names the reason, then the refused call its code.
    caixa.mensagens.Expect(QStringLiteral("Comando não executado! \rRedução Z já foi emitida.\r\n"), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro);
    ASSERT_NO_FATAL_FAILURE(caixa.Vende(QStringLiteral("7891000000021")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return caixa.mensagens.Shown().size() >= 2 && ProcUnic()->Livre(); }, kEsperaMs))
        << caixa.Diagnostico();

    const simecf::Estado depois = caixa.Impressora();
    EXPECT_EQ(depois.coo, antes.coo) << "no coupon on the paper";
    EXPECT_EQ(depois.grandeTotal, antes.grandeTotal);
    EXPECT_FALSE(depois.cupom.has_value());
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from Encerra")).isEmpty());
    EXPECT_TRUE(caixa.Consulta(QStringLiteral("select * from VendPdv")).isEmpty());
}
