// The README's pharmacy's services tried in the order the README teaches: a printer switch, a
// sale and the day's Z on the folder, then the services section's lines as they stand, on
// the same folder. Its simulated printer closed the day with that Z, as a real one does; the
// README's lines give the folder a new printer, and the till sells an item of the services'
// switch at once.
#include "CaixaTeclas.h"
#include "LinhasDoLeiame.h"

#include "core/config/Mensagem.h"

#include <gtest/gtest.h>

using namespace e2e;

namespace {

// The programme's medicine the services' switch adds to the database.
const QString kLosartana = QStringLiteral("7896000001016");

// The lines of the README's services section that prepare the folder, in order (the stand-ins'
// server, demo-servicos.sh, runs beside the till and is not one of them).
QStringList LinhasDosServicos()
{
    QStringList linhas = LinhasDoLeiame(QStringLiteral("### The pharmacy's services"));
    linhas.removeIf([](const QString& linha) { return linha.contains(QLatin1String("demo-servicos.sh")); });
    return linhas;
}

TEST(ServicosDoLeiame, DepoisDaReducaoZNaMesmaPastaVendeUmItem)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, "--bematech"));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    ASSERT_NO_FATAL_FAILURE(VendeUmCafe(caixa));
    ASSERT_NO_FATAL_FAILURE(caixa.ReducaoZ());
    caixa.Fecha(kAgora);
    ASSERT_FALSE(caixa.Impressora().memoriaFiscal.isEmpty()) << "the printer closed the day";

    const QStringList linhas = LinhasDosServicos();
    ASSERT_FALSE(linhas.isEmpty()) << "the README's services section gives no line";
    for (const QString& linha : linhas) {
        QString saida;
        ASSERT_EQ(ExecutaLinha(linha, {{QStringLiteral("demo"), caixa.pasta.Path()}}, saida), 0) << saida.toStdString();
    }
    // The printer the lines made keeps the hour the test's till keeps, as the first did.
    caixa.AlteraImpressora([](simecf::Estado& e) { e.relogio.fixo = kAgora; });

    // The programme's own program is not serving: the till says so once and sells.
    caixa.mensagens.Expect(QStringLiteral("Farmácia Popular não está ativa."), mtInformacao);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.Vende(kLosartana);
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    const simecf::Estado e = caixa.Impressora();
    ASSERT_TRUE(e.cupom.has_value()) << "a coupon is open on the paper";
    ASSERT_EQ(e.cupom->itens.size(), 1);
    EXPECT_EQ(e.cupom->itens.first().descricao.left(20), QStringLiteral("LOSARTANA 50MG CX 30"));
    EXPECT_TRUE(e.memoriaFiscal.isEmpty()) << "a new printer, with no Z";
    EXPECT_EQ(caixa.Consulta(QStringLiteral("select * from VendPdv")).size(), 1);
}

} // namespace
