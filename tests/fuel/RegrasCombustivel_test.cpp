// The arithmetic and the OK checks of the fuelling and the calibration typed by hand.
#include "fuel/RegrasCombustivel.h"

#include "core/config/FuncoesNumeros.h"
#include "core/registros/classBico.h"

#include <gtest/gtest.h>

namespace {

using namespace Combustivel;

// Both directions are checked at a price with three decimals, where cents and litres do not divide
// evenly.
TEST(RegrasCombustivel, QuantidadeEValor)
{
    // Value from quantity is cut to cents; quantity from value steps up until its
    // 3-decimal litres cost at least the value.
    EXPECT_DOUBLE_EQ(ValorDaQuantidade(10.000, 2.999), 29.99);
    // 1.1 has no exact binary form, so cutting to cents must not lose the last one to a binary
    // remainder.
    EXPECT_DOUBLE_EQ(ValorDaQuantidade(3, 1.1), 3.3) << "3,3 and not 3,29";
    // 30.00 / 2.999 is about 10.0033. At 10.003 litres the cost is 29.998997, still short, so the
    // answer is 10.004, which costs 30.001996.
    const double q = QuantidadeDoValor(30.00, 2.999);
    EXPECT_EQ(FormataNumeroBr(q, 3), "10,004");
    EXPECT_GE(2.999 * ArredondaDecimais(3, q), 30.00);
    // A ten-thousandth less must fall back to 10.003 litres, below the value.
    EXPECT_LT(2.999 * ArredondaDecimais(3, q - 0.0001), 30.00) << "the smallest step that covers the value";
    EXPECT_EQ(FormataNumeroBr(QuantidadeDoValor(29.99, 2.999), 3), "10,000") << "an exact quantity stays";
    EXPECT_EQ(QuantidadeDoValor(30.00, 0), 0) << "no unit value, no division";

    // The second price wins only when it is higher: 3.10 replaces 2.999, while 2.50 and 0 leave it
    // as it was.
    EXPECT_DOUBLE_EQ(PrecoComPromocao(2.999, 3.10), 3.10);
    EXPECT_DOUBLE_EQ(PrecoComPromocao(2.999, 2.50), 2.999);
    EXPECT_DOUBLE_EQ(PrecoComPromocao(2.999, 0), 2.999);
}

// The tests type this nozzle as 07, the part of its code after the slash. EntradaBico takes a
// pointer, so callers keep the returned object in a named variable for as long as the entry is
// used.
TBico Bico(double preco, const QString& ativo = QStringLiteral("S"))
{
    TBico b;
    b.SetCodBico(QStringLiteral("01/07"));
    b.SetPrecoVenda(preco);
    b.SetAtivo(ativo);
    return b;
}

// The rows follow the order of the checks, and the first two prove part of it. The blank number
// also has no nozzle and no fuel, yet only the blank is reported; 99 also lacks the fuel, yet it
// is reported as not registered.
TEST(RegrasCombustivel, ConfereLancamentoNaOrdem)
{
    const TBico bom = Bico(2.999), semPreco = Bico(0), inativo = Bico(2.999, QStringLiteral("N"));
    // The number as typed, the nozzle found for it (null when there is none) and whether its fuel
    // was found; false there gives the "Combustivel do bico não encontrado!" refusal.
    const EntradaBico ok{QStringLiteral("07"), &bom, true};
    TBico lido = Bico(2.999); // where the waiting room shows the nozzle's totaliser
    lido.SetEncerranteFinal(210334);
    const EntradaBico okLido{QStringLiteral("07"), &lido, true};
    struct Caso {
        const char* nome;
        LancamentoDigitado l;
        bool exigeEncerrante;
        QString texto; // empty: accepted
        TipoMensagem tipo;
        Recusa::Acao acao;
    };
    // After the nozzle, each entry gives quantity, value, discount and final totaliser. The
    // quantity limit is inclusive: 9999.999 passes and 9999.9991 does not. A totaliser of 0 means
    // none was given: it is refused only when one is required, and is not compared with the
    // nozzle's 210334. A given one may equal that reading, but 210333.999 is refused.
    const Caso casos[] = {
        {"sem numero",
         {{QString(), nullptr, false}, 1, 1, 0, 0},
         false,
         "O bico não pode ficar em branco!",
         mtConfirmacao,
         Recusa::Nenhuma},
        {"nao cadastrado",
         {{QStringLiteral("99"), nullptr, false}, 1, 1, 0, 0},
         false,
         "Bico não cadastrado!",
         mtConfirmacao,
         Recusa::LimpaBico},
        {"lista sem bico",
         {{QStringLiteral("07"), &bom, false}, 1, 1, 0, 0},
         false,
         "Combustivel do bico não encontrado!",
         mtInformacao,
         Recusa::Nenhuma},
        {"preco zero",
         {{QStringLiteral("07"), &semPreco, true}, 1, 1, 0, 0},
         false,
         "Bico está cadastrado com o preço de venda menor ou igual a 0!",
         mtInformacao,
         Recusa::LimpaBico},
        {"inativo",
         {{QStringLiteral("07"), &inativo, true}, 1, 1, 0, 0},
         false,
         "Bico está inativo!",
         mtInformacao,
         Recusa::LimpaBico},
        {"9999,999 aceita", {ok, 9999.999, 1, 0, 0}, false, QString(), mtInformacao, Recusa::Nenhuma},
        {"9999,9991 recusada",
         {ok, 9999.9991, 1, 0, 0},
         false,
         "Quantidade não deve ser maior que 9999,999 !",
         mtInformacao,
         Recusa::FocoQuantidade},
        {"valor zero",
         {ok, 1, 0, 0, 0},
         false,
         "O valor a pagar tem que ser maior que 0!",
         mtConfirmacao,
         Recusa::FocoValor},
        {"desconto negativo",
         {ok, 1, 1, -0.01, 0},
         false,
         "O valor do desconto tem que ser maior ou igual a 0!",
         mtConfirmacao,
         Recusa::FocoDesconto},
        {"encerrante exigido",
         {ok, 1, 1, 0, 0},
         true,
         "Favor informar o encerrante final do abastecimanto!",
         mtConfirmacao,
         Recusa::FocoEncerrante},
        {"encerrante dado", {ok, 1, 1, 0, 1234.5}, true, QString(), mtInformacao, Recusa::Nenhuma},
        {"encerrante livre", {ok, 1, 1, 0, 0}, false, QString(), mtInformacao, Recusa::Nenhuma},
        {"encerrante abaixo do bico",
         {okLido, 1, 1, 0, 210333.999},
         false,
         "O encerrante final não pode ser menor que o encerrante atual do bico (210.334,000)!",
         mtInformacao,
         Recusa::FocoEncerrante},
        {"encerrante igual ao do bico", {okLido, 1, 1, 0, 210334}, false, QString(), mtInformacao, Recusa::Nenhuma},
        {"sem encerrante no bico lido", {okLido, 1, 1, 0, 0}, false, QString(), mtInformacao, Recusa::Nenhuma},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = ConfereLancamento(c.l, c.exigeEncerrante);
        // An empty text marks an accepted entry. The type and action in such rows only fill the
        // struct and are not compared.
        if (c.texto.isEmpty()) {
            EXPECT_FALSE(r) << r->texto.toStdString();
            continue;
        }
        // Stops the test here when nothing was refused, since the lines below dereference the
        // result.
        ASSERT_TRUE(r);
        EXPECT_EQ(r->texto, c.texto);
        EXPECT_EQ(r->tipo, c.tipo);
        EXPECT_EQ(r->acao, c.acao);
    }
}

TEST(RegrasCombustivel, ConfereAfericaoQuantidade)
{
    const TBico bom = Bico(2.999);
    const EntradaBico ok{QStringLiteral("07"), &bom, true};
    const QString mensagem = QStringLiteral("Quantidade não deve ser maior que 9999,999 ou menor que 0,000!");
    // Zero is refused like a negative, so the accepted range is above 0 and up to 9999.999.
    // value_or turns a wrongly accepted quantity into a failed text comparison instead of a read
    // of an empty optional.
    for (double q : {0.0, -1.0, 9999.9991})
        EXPECT_EQ(ConfereAfericao(ok, q).value_or(Recusa{}).texto, mensagem) << q;
    EXPECT_FALSE(ConfereAfericao(ok, 9999.999));
    // A default entry counts as no number typed. This text has a space before the exclamation mark
    // and the one from ConfereLancamento does not, so they are two separate strings.
    EXPECT_EQ(ConfereAfericao({}, 1)->texto, "O bico não pode ficar em branco !");
}

} // namespace
