// The hand-typed instalment plan without a form: the instalment value by the annuity and by
// the average interest, the due dates month by month, and the checks of its parameters and
// of the operator's rows.
#include "closing/pagamentos/PlanoParcelas.h"

#include <gtest/gtest.h>

namespace {

using namespace PlanoParcelas;

// The 31st of January in a leap year: the next month has only 29 days, so the first monthly due
// date has to be clipped.
const QDate kMovimento(2024, 1, 31);

// This function hides the struct of the same name, hence the "struct Plano" wherever the type is
// meant.
Parametros Plano(qint64 total, double taxa, int numero, qint64 entrada = 0, bool jurosMedio = false)
{
    return Parametros{total, taxa, numero, entrada, jurosMedio, kMovimento};
}

std::vector<qint64> Valores(const struct Plano& plano)
{
    std::vector<qint64> v;
    for (const Linha& l : plano.linhas)
        v.push_back(l.valor);
    return v;
}

TEST(PlanoParcelas, ValoresDasParcelas)
{
    // numero leaves out the entry, while linhas has it as its first row. In each case the rows add
    // up to the total plus juros: 3 x 3468 = 10404 gives 404, 3 x 3489 = 10467 gives 467, and 2000
    // + 2 x 4160 = 10320 gives 320. When the first instalment is paid at once, it becomes the
    // entry of 3400 and numero drops from 3 to 2.
    struct Caso {
        const char* nome;
        Parametros p;
        bool primeiraAVista;
        int numero;
        qint64 entrada;
        qint64 juros;
        std::vector<qint64> linhas;
    } casos[] = {
        {"no rate: the rounding goes to the last", Plano(10000, 0, 3), false, 3, 0, 0, {3333, 3333, 3334}},
        {"annuity at 2 %", Plano(10000, 2, 3), false, 3, 0, 404, {3468, 3468, 3468}},
        {"entry row first, the rest split", Plano(10000, 0, 2, 2000), false, 2, 2000, 0, {2000, 4000, 4000}},
        {"average interest, not at once", Plano(10000, 2, 3, 0, true), false, 3, 0, 467, {3489, 3489, 3489}},
        {"average interest, first at once", Plano(10000, 2, 3, 0, true), true, 2, 3400, 200, {3400, 3400, 3400}},
        {"average interest with an entry", Plano(10000, 2, 2, 2000, true), false, 2, 2000, 320, {2000, 4160, 4160}},
    };
    for (const Caso& c : casos) {
        const struct Plano plano = Calcula(c.p, c.primeiraAVista);
        EXPECT_EQ(plano.numero, c.numero) << c.nome;
        EXPECT_EQ(plano.entrada, c.entrada) << c.nome;
        EXPECT_EQ(plano.juros, c.juros) << c.nome;
        EXPECT_EQ(Valores(plano), c.linhas) << c.nome;
        // The flag follows the rate alone: true for the four cases at 2 %, false for the two at 0,
        // with or without an entry.
        EXPECT_EQ(plano.valoresFixos, c.p.taxa > 0) << c.nome;
    }
}

TEST(PlanoParcelas, VencimentosMensaisNoUltimoDiaQuandoOMesNaoTemODia)
{
    const struct Plano semEntrada = Calcula(Plano(30000, 0, 3), false);
    ASSERT_EQ(semEntrada.linhas.size(), 3u);
    EXPECT_EQ(semEntrada.linhas[0].vencimento, QDate(2024, 2, 29));
    // March goes back to the 31st, so the clipping does not carry over; counting from 29 February
    // would give 29 March.
    EXPECT_EQ(semEntrada.linhas[1].vencimento, QDate(2024, 3, 31));
    EXPECT_EQ(semEntrada.linhas[2].vencimento, QDate(2024, 4, 30));

    const struct Plano aVista = Calcula(Plano(10000, 2, 3, 0, true), true);
    ASSERT_EQ(aVista.linhas.size(), 3u);
    EXPECT_EQ(aVista.linhas[0].vencimento, kMovimento) << "the first instalment is paid on the movement date";
    EXPECT_EQ(aVista.linhas[1].vencimento, QDate(2024, 2, 29));
    EXPECT_EQ(aVista.linhas[2].vencimento, QDate(2024, 3, 31));
}

TEST(PlanoParcelas, PagamentoPeriodicoComoAnuidadeSemValorFinal)
{
    EXPECT_NEAR(PagamentoPeriodico(0.02, 3, 100), 34.6755, 1e-4);
    // At rate 0 the annuity formula would divide zero by zero, so the payment is the plain share:
    // 100 / 4 = 25.
    EXPECT_DOUBLE_EQ(PagamentoPeriodico(0, 4, 100), 25);
}

TEST(PlanoParcelas, ParametrosRecusados)
{
    const QString falta = QStringLiteral("Favor informar a quantidade de parcelas");
    const QString demais = QStringLiteral("O número de parcelas não pode ser superior a 24 !");
    const QString entrada = QStringLiteral("Valor da entrada tem que ser inferior ao valor total");
    // A count of 0 is refused only with a rate. The limit of 24 includes the entry, so 24 plus an
    // entry is refused and 23 passes. The entry must stay below the total: 9999 of 10000 passes,
    // 10000 does not.
    struct Caso {
        Parametros p;
        Campo campo;
        QString texto;
    } casos[] = {
        {Plano(10000, 2, 0), Campo::Numero, falta},
        {Plano(10000, 0, 0), Campo::Nenhum, {}},
        {Plano(10000, 0, 24), Campo::Nenhum, {}},
        {Plano(10000, 0, 25), Campo::Numero, demais},
        {Plano(10000, 0, 24, 100), Campo::Numero, demais},
        {Plano(10000, 0, 23, 100), Campo::Nenhum, {}},
        {Plano(10000, 0, 3, 10000), Campo::Entrada, entrada},
        {Plano(10000, 0, 3, 12000), Campo::Entrada, entrada},
        {Plano(10000, 0, 3, 9999), Campo::Nenhum, {}},
    };
    for (const Caso& c : casos) {
        const auto recusa = Verifica(c.p);
        SCOPED_TRACE(testing::Message() << c.p.numero << " at " << c.p.taxa << " entry " << c.p.entrada);
        // Campo::Nenhum marks the accepted cases, for which Verifica returns an empty optional.
        EXPECT_EQ(recusa.has_value(), c.campo != Campo::Nenhum);
        if (recusa) {
            EXPECT_EQ(recusa->campo, c.campo);
            EXPECT_EQ(recusa->texto, c.texto);
        }
    }
}

TEST(PlanoParcelas, SoOJurosMedioSemEntradaPerguntaPelaPrimeiraAVista)
{
    EXPECT_TRUE(PerguntaPrimeiraAVista(Plano(10000, 2, 3, 0, true)));
    // An entry of just 100 is enough to drop the question.
    EXPECT_FALSE(PerguntaPrimeiraAVista(Plano(10000, 2, 3, 100, true)));
    EXPECT_FALSE(PerguntaPrimeiraAVista(Plano(10000, 2, 3, 0, false)));
}

TEST(PlanoParcelas, VencimentosDasLinhas)
{
    const QDate hoje(2024, 3, 15);
    const QString ordem =
        QStringLiteral(" O Vencimento da Parcela 03 tem que ser Superior \r aos Vencimentos anteriores!");
    // A null anterior means there is no earlier row to compare with, and an empty texto means the
    // date is accepted. Today itself passes; a date equal to the previous row's is refused, as the
    // dates must strictly increase.
    struct Caso {
        int linha;
        QDate vencimento, anterior;
        QString texto;
    } casos[] = {
        {1, hoje, {}, {}},
        {1, hoje.addDays(-1), {}, QStringLiteral("O Vencimento não pode ser Inferior a Data Atual.")},
        {3, hoje.addDays(30), hoje, {}},
        {3, hoje.addDays(30), hoje.addDays(30), ordem},
        {3, hoje.addDays(30), hoje.addDays(31), ordem},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VerificaVencimento(c.linha, c.vencimento, c.anterior, hoje), c.texto) << c.linha;
}

TEST(PlanoParcelas, SomaAteOValorMaisOsJuros)
{
    const QString texto =
        QStringLiteral("O Valor Total das parcelas não pode ultrapassar \ro Valor Restante a ser Pago.");
    EXPECT_EQ(VerificaSoma(9000, 10000, 0), QString()) << "less than the amount is allowed";
    // The limit is inclusive: 10000 + 404 = 10404 passes and one cent more is refused.
    EXPECT_EQ(VerificaSoma(10404, 10000, 404), QString());
    EXPECT_EQ(VerificaSoma(10405, 10000, 404), texto);
}

} // namespace
