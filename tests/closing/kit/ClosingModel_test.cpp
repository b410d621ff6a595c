// The closing's arithmetic and acceptance rules in cents, and the layout of its panels.
#include "closing/kit/ClosingModel.h"

#include <gtest/gtest.h>

namespace {

// Whole reais to cents, the unit of every amount in these tests: R(150) is 15000.
constexpr qint64 R(qint64 reais)
{
    return reais * 100;
}

// Leaves the other settings at their defaults, including the payment limit, which then refuses
// nothing.
ConfiguracaoFechamento Config(bool trocoChequeSempre = false)
{
    ConfiguracaoFechamento c;
    c.trocoChequeSempre = trocoChequeSempre;
    return c;
}

ClosingModel::Valores Total(qint64 total)
{
    ClosingModel::Valores v;
    v.totalPagar = total;
    return v;
}

// Starts from a sale with only its total set and lets the lambda change the rest, so a table row
// names just the amounts that matter to it.
template <class F> ClosingModel::Valores Com(qint64 total, F ajuste)
{
    ClosingModel::Valores v = Total(total);
    ajuste(v);
    return v;
}

TEST(ClosingModel, TotaisEmCentavos)
{
    ClosingModel m;
    // Whole cents add up exactly, where 0.1 + 0.2 in binary floating point would miss 0.3 and
    // leave a false remainder.
    m.valores = Com(30, [](auto& v) {
        v.dinheiro = 10;
        v.ticket = 20;
    });
    EXPECT_EQ(m.Calcula().totalPago, 30) << "0,10 + 0,20 pays 0,30";
    EXPECT_EQ(m.Calcula().restante, 0);
    EXPECT_EQ(m.Calcula().troco, 0);

    m.valores = Com(R(100), [](auto& v) {
        v.dinheiro = R(150);
        // A negative final adjustment is a discount: 100,00 - 10,00 leaves 90,00 to pay, and
        // 150,00 in cash gives 60,00 of change.
        v.descAcreFinal = -R(10);
    });
    EXPECT_EQ(m.Calcula().troco, R(60));
    EXPECT_EQ(m.Calcula().restante, 0);

    m.valores = Com(R(100), [](auto& v) {
        v.cartao = R(40);
        // A positive adjustment is a surcharge: 100,00 + 5,00 - 40,00 leaves 65,00.
        v.descAcreFinal = R(5);
    });
    EXPECT_EQ(m.Calcula().restante, R(65));
    EXPECT_EQ(m.Calcula().troco, 0);

    // Change given as cheques beyond the excess leaves a negative change for the rules.
    m.valores = Com(R(100), [](auto& v) {
        v.dinheiro = R(110);
        // The excess is 10,00 and 15,00 goes back as cheques, hence -5,00. The value is not
        // clamped at zero.
        v.chequeTroco = R(15);
    });
    EXPECT_EQ(m.Calcula().troco, -R(5));
}

// Each row breaks at most one rule, and the exact text shows which one answered.
TEST(ClosingModel, RegrasDeAceite)
{
    const QString valorPago = QStringLiteral("O valor pago não pode ser inferior ao valor total\rda venda!");
    const QString trocoDinheiro = QStringLiteral("O Troco não pode ser superior ao valor pago em Dinheiro!!!");
    const QString trocoCheques = QStringLiteral(
        "Troco e/ou Crédito não podem ser superior à difrença entre\r o valor pago em Cheques e o total da venda!!!");
    const QString acrescimo = QStringLiteral("O Acréscimo tem que ser inferior ao valor total da venda!");
    const QString desconto = QStringLiteral("O Desconto tem que ser inferior ao valor total da venda!");
    const struct {
        const char* nome;
        ClosingModel::Valores valores;
        // When false, only a cash cheque may give change; when true, a post-dated one may as well.
        // Change from a card is refused either way.
        bool trocoChequeSempre;
        // Empty means that the closing is accepted.
        QString mensagem;
    } casos[] = {
        {"dinheiro 150 sobre 100", Com(R(100), [](auto& v) { v.dinheiro = R(150); }), false, {}},
        {"falta pagar", Com(R(100), [](auto& v) { v.dinheiro = R(99); }), false, valorPago},
        {"pre-datado 150 sem troco em cheque", Com(R(100), [](auto& v) { v.preDatado = R(150); }), false,
         trocoDinheiro},
        {"cheque a vista 150", Com(R(100), [](auto& v) { v.cheque = R(150); }), false, {}},
        {"pre-datado com PermiteTrocoCheque S", Com(R(100), [](auto& v) { v.preDatado = R(150); }), true, {}},
        {"troco de cartao", Com(R(100), [](auto& v) { v.cartao = R(150); }), true, trocoDinheiro},
        {"troco que inclui o cartao",
         Com(R(100),
             [](auto& v) {
                 v.cheque = R(150);
                 // The card raises the change to 70,00, while the cheque exceeds the total by only
                 // 50,00, so part of the change would come from the card.
                 v.cartao = R(20);
             }),
         false, trocoCheques},
        {"troco apos desconto final",
         Com(R(100),
             [](auto& v) {
                 v.cheque = R(150);
                 // The cheque's excess is measured against the discounted total: 150,00 - 90,00
                 // covers the change of 60,00. Against the full 100,00 it would be 50,00 and the
                 // row would be refused.
                 v.descAcreFinal = -R(10);
             }),
         false,
         {}},
        {"acrescimo igual ao total",
         Com(R(100),
             [](auto& v) {
                 // Pays the 200,00 due exactly, so neither a shortfall nor change can hide the
                 // surcharge refusal.
                 v.dinheiro = R(200);
                 v.descAcreFinal = R(100);
             }),
         false, acrescimo},
        {"desconto igual ao total", Com(R(100), [](auto& v) { v.descAcreFinal = -R(100); }), false, desconto},
        {"desconto abaixo do total",
         Com(R(100),
             [](auto& v) {
                 v.dinheiro = 1;
                 // The largest discount accepted: one cent stays due, and the cent in cash pays
                 // it.
                 v.descAcreFinal = -(R(100) - 1);
             }),
         false,
         {}},
    };
    for (const auto& c : casos) {
        ClosingModel m;
        m.valores = c.valores;
        EXPECT_EQ(m.Rejeicao(Config(c.trocoChequeSempre)), c.mensagem) << c.nome;
    }
}

// A payment above what the printer's payment field holds is refused at the closing, before
// the printer is asked (it would refuse the payment with the coupon half closed), naming the
// means and both amounts; one at the limit passes, whatever the means.
TEST(ClosingModel, PagamentoAcimaDoCampoDaImpressora)
{
    ConfiguracaoFechamento config = Config();
    config.maiorPagamento = 999999999999; // twelve digits of cents
    ClosingModel m;
    m.valores = Com(R(25), [](auto& v) {
        v.dinheiro = 999999999999;
        // Both means sit at the limit together. Their sum is well above it and still passes,
        // because the limit applies to each payment, not to the total.
        v.cheque = 999999999999;
    });
    EXPECT_EQ(m.Rejeicao(config), QString());
    m.valores.cheque += 1;
    EXPECT_EQ(m.Rejeicao(config),
              QStringLiteral("O valor em Cheque (10.000.000.000,00) é maior do que a impressora fiscal aceita em um "
                             "pagamento (9.999.999.999,99).\rInforme um valor menor."));
    EXPECT_EQ(m.Rejeicao(Config()), QString()) << "no limit where no printer set one";
}

TEST(ClosingModel, TrocoDeChequeViraCredito)
{
    ClosingModel m;
    m.valores = Com(R(100), [](auto& v) { v.cheque = R(150); });
    // Moves the excess into creditoTrocoCheque in place: 150,00 - 100,00 gives 50,00 of credit.
    // Calcula then counts the credit, so no change remains.
    m.TrocoEmCredito();
    EXPECT_EQ(m.valores.creditoTrocoCheque, R(50));
    EXPECT_EQ(m.Calcula().troco, 0);
    EXPECT_EQ(m.Rejeicao(Config()), QString());
}

// Flattens the panels to "name@top,left" so that one string comparison covers which panels appear,
// their order and their places.
QString Layout(const QList<PainelSlot>& paineis)
{
    QString s;
    for (const PainelSlot& p : paineis)
        s += QStringLiteral("%1@%2,%3 ").arg(MeiosPagamento()[int(p.meio)].nome).arg(p.topo).arg(p.esquerda);
    return s.trimmed();
}

// Panels fill two columns, left 3 and 337, row by row from 130 in steps of 45. One left out pulls
// the later ones forward: without the card, Financeira moves from 265,3 to 220,337.
TEST(ClosingModel, Paineis)
{
    const auto todas = [](const QString&) { return true; };
    const auto semCartao = [](const QString& chave) { return chave != QLatin1String("CARTAO"); };
    // Either of two keys can bring in the Convenio panel; here FARMACIAPOPULAR does so alone.
    const auto soFarmacia = [](const QString& chave) {
        return chave == QLatin1String("DINHEIRO") || chave == QLatin1String("FARMACIAPOPULAR");
    };
    ConfiguracaoFechamento posto;
    // Adds the CartaFrete and ChequeTroco panels, missing from the rows without this setting.
    posto.usaPosto = true;
    ConfiguracaoFechamento postoRapido = posto;
    // Drops the card panel even though its payment key is available.
    postoRapido.encerramentoRapido = true;
    const struct {
        const char* nome;
        // Says whether a payment key is registered, which lets a row remove means without a real
        // printer.
        std::function<bool(const QString&)> temFormaPagto;
        ConfiguracaoFechamento config;
        QString esperado;
    } casos[] = {
        {"doze chaves, posto", todas, posto,
         "Dinheiro@130,3 Cheque@130,337 Receber@175,3 Convenio@175,337 Ticket@220,3 Cartao@220,337 "
         "Financeira@265,3 Credito@265,337 CartaFrete@310,3 ChequeTroco@310,337"},
        {"doze chaves, posto e encerramento rapido", todas, postoRapido,
         "Dinheiro@130,3 Cheque@130,337 Receber@175,3 Convenio@175,337 Ticket@220,3 Financeira@220,337 "
         "Credito@265,3 CartaFrete@265,337 ChequeTroco@310,3"},
        {"sem posto", todas, ConfiguracaoFechamento{},
         "Dinheiro@130,3 Cheque@130,337 Receber@175,3 Convenio@175,337 Ticket@220,3 Cartao@220,337 "
         "Financeira@265,3 Credito@265,337"},
        {"impressora sem cartao", semCartao, ConfiguracaoFechamento{},
         "Dinheiro@130,3 Cheque@130,337 Receber@175,3 Convenio@175,337 Ticket@220,3 Financeira@220,337 "
         "Credito@265,3"},
        {"convenio pela farmacia popular", soFarmacia, ConfiguracaoFechamento{}, "Dinheiro@130,3 Convenio@130,337"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Layout(MontaPaineis(c.temFormaPagto, c.config)), c.esperado) << c.nome;
}

} // namespace
