// What OK refuses of an expense, in order, and its receipt.
#include "fuel/RegrasDespesa.h"

#include <gtest/gtest.h>

namespace {

// The movement date handed to Confere. Being fixed, it keeps the date cases independent of the day
// the tests run.
const QDate kHoje(2024, 3, 15);

// An expense that passes every check, paid 60 in cash and 40 in change cheque for a total of 100.
// Each case changes a fresh copy, so a refusal comes from that change alone.
Despesa::Lancamento Valido()
{
    Despesa::Lancamento l;
    l.data = kHoje;
    l.conta = QStringLiteral("3010001");
    l.descricaoConta = QStringLiteral("LIMPEZA");
    l.historico = QStringLiteral("PANO");
    l.valor = 100.00;
    l.dinheiro = 60.00;
    l.chequeTroco = 40.00;
    return l;
}

// The negative cases also prove an order: with cash at -1 the payments add up to 39 and not 100,
// yet the sign is reported and not the mismatch.
TEST(RegrasDespesa, ConfereNaOrdem)
{
    using R = Despesa::Recusa;
    struct Caso {
        const char* nome;
        std::function<void(Despesa::Lancamento&)> muda;
        QString texto; // empty: accepted
        R::Campo campo;
    };
    // A date after the movement is accepted and only an earlier one refused. A history made of
    // spaces counts as blank.
    const Caso casos[] = {
        {"60 + 40 em 100", [](auto&) {}, QString(), R::Valor},
        {"amanha", [](auto& l) { l.data = kHoje.addDays(1); }, QString(), R::Valor},
        {"dinheiro negativo", [](auto& l) { l.dinheiro = -1; }, "O valor em dinheiro não pode ser menor que zero!",
         R::Dinheiro},
        {"cheque negativo", [](auto& l) { l.chequeTroco = -1; }, "O valor em cheque troco não pode ser menor que zero!",
         R::ChequeTroco},
        {"60 + 39,99", [](auto& l) { l.chequeTroco = 39.99; }, "O valor da despesa não confere com o valor pago!",
         R::Valor},
        {"ontem", [](auto& l) { l.data = kHoje.addDays(-1); },
         "A data do lançamento não pode ser inferior que a data do movimento!", R::Data},
        {"sem conta", [](auto& l) { l.conta.clear(); }, "O código da conta caixa não pode ficar em branco!", R::Conta},
        {"conta desconhecida", [](auto& l) { l.descricaoConta.clear(); },
         "A descrição da conta caixa não pode ficar em branco!", R::Conta},
        {"historico em branco", [](auto& l) { l.historico = QStringLiteral("  "); },
         "O historico não pode ficar em branco!", R::Historico},
        {"0 + 0 em 0",
         [](auto& l) {
             // All three go to zero so that the payments still match the total and only the rule
             // of a value above zero can refuse it.
             l.valor = 0;
             l.dinheiro = 0;
             l.chequeTroco = 0;
         },
         "O valor da despesa tem que ser maior que zero!", R::Valor},
        {"somas com resto binario",
         [](auto& l) {
             // In doubles 0.1 + 0.2 gives 0.30000000000000004, which is not equal to 0.3. The
             // comparison has to absorb that remainder, while still refusing the one cent missing
             // in the 39,99 case.
             l.valor = 0.3;
             l.dinheiro = 0.1;
             l.chequeTroco = 0.2;
         },
         QString(), R::Valor},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Despesa::Lancamento l = Valido();
        c.muda(l);
        const auto r = Despesa::Confere(l, kHoje);
        // For accepted cases the field in the table is only a filler and is not compared.
        if (c.texto.isEmpty()) {
            EXPECT_FALSE(r) << r->texto.toStdString();
            continue;
        }
        ASSERT_TRUE(r);
        EXPECT_EQ(r->texto, c.texto);
        EXPECT_EQ(r->campo, c.campo);
    }
}

// The cheque line is printed even at zero, as R$0,00.
TEST(RegrasDespesa, Comprovante)
{
    Despesa::Lancamento l = Valido();
    l.valor = 60;
    l.chequeTroco = 0;
    // The receipt is 48 columns wide. The 23 letters and spaces of the title are centred with 12
    // spaces before and 13 after.
    const QString pontos(48, QLatin1Char('.'));
    EXPECT_EQ(Despesa::Comprovante(l),
              (QStringList{pontos, "            COMPROVANTE DE DESPESAS             ", pontos,
                           "CONTA: 3010001 - LIMPEZA", "HISTÓRICO: PANO", "VALOR............: R$60,00",
                           "PGTO DINHEIRO....: R$60,00", "PGTO CHEQUE TROCO: R$0,00", pontos}));
}

} // namespace
