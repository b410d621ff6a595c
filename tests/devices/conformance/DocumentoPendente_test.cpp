// A document the printer holds open outside a coupon (a stop in the middle of a voucher or a
// report, a refused step), on every printer row: the driver ends it without a word, and the
// next coupon sells; a coupon open is left alone.
#include "Conformidade.h"

#include "standins/simecf/ImpressoraSimulada.h"

namespace conformidade {
namespace {

struct Aberto {
    const char* nome;
    std::function<void(simecf::Estado&)> abre;
    bool soNaImpressora; // only a printer that keeps its non-fiscal receipt open itself
};

const Aberto kAbertos[] = {
    {"linked voucher",
     [](simecf::Estado& e) {
         simecf::ImpressoraSimulada(e).AbreVinculado(e.ultimoCupom->pagamentos.first().forma, std::nullopt,
                                                     std::nullopt);
     },
     false},
    {"management report",
     [](simecf::Estado& e) { simecf::ImpressoraSimulada(e).RelatorioGerencial(QStringLiteral("LINHA")); }, false},
    {"non-fiscal receipt", [](simecf::Estado& e) { simecf::ImpressoraSimulada(e).AbreComprovante(); }, true},
};

TEST_P(Conformidade, DocumentoDeixadoAbertoEncerradoSemAvisoEOCupomSeguinteVende)
{
    for (const Aberto& a : kAbertos) {
        if (a.soNaImpressora && !familia().comprovanteAbertoNaImpressora)
            continue;
        SCOPED_TRACE(a.nome);
        ASSERT_TRUE(CupomEmDinheiro(10.0)) << Sequencia().join(u' ').toStdString();
        Altera(a.abre);
        ASSERT_FALSE(Estado().docAberto.isEmpty());
        EXPECT_TRUE(driver().FechaComprovantesPendentes());
        ctx.mensagens.VerifyAndClear();
        EXPECT_TRUE(Estado().docAberto.isEmpty()) << Papel().toStdString();
        EXPECT_TRUE(CupomEmDinheiro(5.0)) << Sequencia().join(u' ').toStdString();
    }
}

TEST_P(Conformidade, CupomAbertoNaoEhEncerradoComOsDocumentosPendentes)
{
    driver().IniciaVenda();
    Item(QStringLiteral("1"), 1, 7.0);
    ASSERT_TRUE(Vende());
    const simecf::Estado antes = Estado();
    EXPECT_TRUE(driver().FechaComprovantesPendentes());
    const simecf::Estado depois = Estado();
    ASSERT_TRUE(depois.cupom.has_value());
    EXPECT_FALSE(depois.cupom->cancelado);
    EXPECT_EQ(depois.cupom->fase, antes.cupom->fase);
    EXPECT_EQ(depois.coo, antes.coo);
}

} // namespace
} // namespace conformidade
