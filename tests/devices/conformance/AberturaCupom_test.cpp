// The coupon's opening on every printer row: the number it asks the database about is the one
// the printer then gives the coupon, whether the printer names its last document or already
// the next one while nothing is open.
#include "Conformidade.h"

#include "core/config/Mensagem.h"

namespace conformidade {
namespace {

QString Seis(int coo)
{
    return QStringLiteral("%1").arg(coo, 6, 10, QLatin1Char('0'));
}

TEST_P(Conformidade, AberturaConfereONumeroQueOCupomToma)
{
    ASSERT_TRUE(CupomEmDinheiro(7.0)) << "a coupon before, so the counter is not at its start";
    driver().IniciaVenda();
    const simecf::Estado antes = Estado();
    ASSERT_FALSE(antes.cupom.has_value());
    const QString proximo = Seis(antes.coo + 1);

    ctx.ambiente.banco().cuponsGravados = {proximo};
    ctx.mensagens.Expect(
        QStringLiteral(
            "Cupom já existe no banco de dados!\rFavor incrementar o número do PDV no sistema de configurações."),
        mtInformacao);
    EXPECT_FALSE(driver().AbreCupom(QString())) << "the number the coupon would take is recorded";
    ctx.mensagens.VerifyAndClear();
    EXPECT_FALSE(Estado().cupom.has_value()) << "nothing opened on the printer";
    EXPECT_EQ(Estado().coo, antes.coo);

    // Only the number after it recorded: this coupon's own is free.
    ctx.ambiente.banco().cuponsGravados = {Seis(antes.coo + 2)};
    ASSERT_TRUE(driver().AbreCupom(QString()));
    const simecf::Estado aberto = Estado();
    ASSERT_TRUE(aberto.cupom.has_value());
    EXPECT_EQ(Seis(aberto.cupom->coo), proximo);
    EXPECT_EQ(ctx.ambiente.banco().diario.filter(QStringLiteral("VerificaCupomGravado")).last(),
              QStringLiteral("VerificaCupomGravado(%1)").arg(proximo));
}

} // namespace
} // namespace conformidade
