// The IFS-9000I and IFS-9000IE over libSWECF.so and the simulated printer: the fixed texts
// that differ from the IFS-7000I's, on paper and in the frames sent.
#include "SwedaTeste.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classReceber.h"
#include "devices/sweda/ClassSweda9000IE.h"

using teste_sweda::SwedaTeste;

namespace {

// One fixture for both models: the type parameter chooses the driver handed to the base fixture,
// so the tests differ only in the frames they expect.
template <class Modelo> class SwedaModelo : public SwedaTeste {
protected:
    // The totalizer codes are given before the driver is used. Each must match an entry the
    // printer knows, and PreparaImpressora names those for 04 and 05.
    SwedaModelo()
        : SwedaTeste(Ini()
                         .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SANGRIA"), QStringLiteral("04"))
                         .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("SUPRIMENTO"), QStringLiteral("05"))
                         .Set(QStringLiteral("TOTALIZADORES"), QStringLiteral("RECEBER"), QStringLiteral("05-Receber")),
                     std::make_unique<Modelo>())
    {
    }
    // Keeps the base preparation and adds two names to it. The list counts from 0, so entries 3
    // and 4 are the codes "04" and "05" of the configuration.
    void PreparaImpressora(simecf::Estado& e) override
    {
        SwedaTeste::PreparaImpressora(e);
        e.naoFiscais[3] = QStringLiteral("Sangria");
        e.naoFiscais[4] = QStringLiteral("Suprimento");
    }
    // The registering commands sent from the n-th call on, without the queries.
    QStringList Comandos(qsizetype desde) const
    {
        // Takes the queries out so that the expected lists do not depend on how often the driver
        // reads the printer. Only exact matches go, and the order of the rest is kept.
        QStringList c = Sequencia(desde);
        for (const char* consulta : {".271", ".28", ".273", ".27G"})
            c.removeAll(QLatin1String(consulta));
        return c;
    }
};

using Sweda9000 = SwedaModelo<TSweda9000>;
using Sweda9000IE = SwedaModelo<TSweda9000IE>;

// Two frames differ from the base fixture's driver. The item discount is filled with zeros where
// that one sends ten blanks, and the closing has a single flag: ".12S0" instead of ".12SN0". The
// amounts work alike: 10.00 less 1.00 leaves 900.
TEST_F(Sweda9000, DescontoDoItemComZerosEFechamentoComVinculado)
{
    Item(QStringLiteral("1"), 1, 10.0, 1.0);
    ASSERT_TRUE(Vende());
    EXPECT_EQ(Ultimo(QStringLiteral(".02")), Quadro(QStringLiteral(".020000000000000100")));
    EXPECT_EQ(Estado().cupom->Subtotal(), 900);
    TEncerramento& enc = *driver().Encerramento();
    auto cartao = std::make_unique<TCartao>();
    cartao->SetVlrConvenio(9.0);
    enc.GetCartoes()->Add(std::move(cartao));
    enc.SetVlrCartao(9.0);
    ASSERT_TRUE(driver().FechaCupom(true));
    EXPECT_TRUE(Ultimo(QStringLiteral(".12")).startsWith(QChar(27) + QStringLiteral(".12S0")));
    EXPECT_FALSE(Estado().cupom.has_value());
}

// The voucher refers to the coupon by its number, so the frame is built from the printer's current
// one, filled to four digits. The payment form's two-character code, 20 blanks and "00" follow.
TEST_F(Sweda9000, CartaoAbertoComZerosEFechadoPorDoze)
{
    CupomFechado({{QStringLiteral("Cartao"), 3000}});
    driver().cacheCOO.clear(); // closed without the driver, which has no COO of it
    TColCartoes cartoes;
    auto cartao = std::make_unique<TCartao>();
    cartao->SetLinhasComprovante({QStringLiteral("VISA")});
    cartoes.Add(std::move(cartao));
    // Read before the voucher is printed, since that document may move the printer's counter on.
    const int coo = Estado().coo;
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));
    EXPECT_EQ(Ultimo(QStringLiteral(".1900")),
              Quadro(QStringLiteral(".1900") + QString::number(coo).rightJustified(4, u'0')
                     + driver().FormaPagto(fpCartao).codigo.left(2) + QString(20, u' ') + QStringLiteral("00")));
    // The voucher ends with a bare ".12", without flags or text, unlike the closing of a coupon.
    EXPECT_EQ(Enviados(QStringLiteral(".12")), QStringList{Quadro(QStringLiteral(".12"))});
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

// The opening frame ends with the number of instalments: three are added, so "03" stands before
// the closing brace, where the card voucher has "00".
TEST_F(Sweda9000, ReceberNomeiaAsParcelas)
{
    CupomFechado({{QStringLiteral("Receber"), 3000}});
    driver().cacheCOO.clear(); // closed without the driver, which has no COO of it
    auto receber = std::make_unique<TReceber>();
    receber->SetParcelas(std::make_unique<TColParcelas>());
    for (int i = 0; i < 3; ++i)
        receber->GetParcelas()->Add(std::make_unique<TParc>());
    driver().Encerramento()->SetReceber(std::move(receber));
    driver().ImprimeVinculadoReceber({QStringLiteral("PARCELA 1")});
    EXPECT_TRUE(Ultimo(QStringLiteral(".1900")).endsWith(QStringLiteral("03}")));
    // One ".08" is sent for this voucher, and the document must not be left open on the printer
    // afterwards.
    EXPECT_EQ(Quantas(QStringLiteral(".08")), 1);
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

// On this model a cash withdrawal is a small document of its own, with a payment step before the
// closing. Having put in 50.00 and taken out 20.00, the day's balance is 3000 cents.
TEST_F(Sweda9000, SangriaComPagamentoEmQuatroComandos)
{
    ASSERT_TRUE(driver().Suprimento(50.0));
    // Marked after the supply, so its commands stay out of the list compared below.
    const qsizetype desde = NumeroChamadas();
    ASSERT_TRUE(driver().Sangria(20.0));
    EXPECT_EQ(Comandos(desde), (QStringList{".1901", ".07", ".10", ".12"}));
    EXPECT_EQ(Ultimo(QStringLiteral(".1901")), Quadro(QStringLiteral(".1901")));
    const simecf::Estado e = Estado();
    EXPECT_EQ(e.dia.suprimentos - e.dia.sangrias, 3000);
}

// The same withdrawal without the ".10" payment. The closing then carries a flag, the line
// attribute and one blank line of 40 characters.
TEST_F(Sweda9000IE, SangriaSemPagamentoEmTresComandos)
{
    ASSERT_TRUE(driver().Suprimento(50.0));
    const qsizetype desde = NumeroChamadas();
    ASSERT_TRUE(driver().Sangria(20.0));
    EXPECT_EQ(Comandos(desde), (QStringList{".1901", ".07", ".12"}));
    EXPECT_EQ(Ultimo(QStringLiteral(".12")), Quadro(QStringLiteral(".12N0") + QString(40, u' ')));
}

} // namespace
