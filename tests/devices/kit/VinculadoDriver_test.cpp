/*
 * Checks how TVinculado prints a payment voucher: opening, copies, pauses, blank lines and
 * closing. The simulated printer supplies the four commands TVinculado is built with and records
 * what reaches the paper, while the context records the pauses in ctx.pausas. Settings for card
 * vouchers come from the TEF section through ViasTef, and those for receipts from a copy count
 * through ViasRecibo. Comparing both records with the expected lists fixes the order of the steps
 * as well as their content.
 */
#include "devices/kit/VinculadoDriver.h"

#include "core/config/classParamEcf.h"
#include "harness/DriverContext.h"

#include <gtest/gtest.h>

namespace {

// A printer at the level of the library's voucher calls: what reaches the paper, in order,
// and failures on demand.
struct ImpressoraVinculado {
    QStringList papel;
    int falhaNaLinha = 0; // the n-th line sent is refused (0: none)
    bool abreFalha = false;
    int linhasEnviadas = 0;

    TComandosVinculado Comandos()
    {
        // The order is open, line, close, status. The lambdas capture this, so the printer must
        // outlive the TVinculado that uses them, and the tests declare it first.
        return {[this](const QString& forma, const QString& valor, const QString& coo) {
                    // Recorded before the answer is given, so a refused opening still shows on the
                    // paper.
                    papel << QStringLiteral("ABRE %1 %2 %3").arg(forma, valor, coo);
                    return !abreFalha;
                },
                [this](const QString& linha) {
                    // Counted before comparing, so the first line is 1 and a setting of 0 matches
                    // none. The count runs on through the copies: with one line per copy, 2
                    // refuses the second copy.
                    if (++linhasEnviadas == falhaNaLinha)
                        return false;
                    // The bar marks a printed line and makes a line holding a single blank visible
                    // in the comparison.
                    papel << u'|' + linha;
                    return true;
                },
                [this] {
                    papel << QStringLiteral("FECHA");
                    return true;
                },
                [this] {
                    papel << QStringLiteral("STATUS");
                    return true;
                }};
    }
};

DriverContext ContextoTef(int vias, int intervalo, int espacos)
{
    return DriverContext(IniBuilder::Default()
                             .Set(QStringLiteral("TEF"), QStringLiteral("NUMEROVIAS"), vias)
                             .Set(QStringLiteral("TEF"), QStringLiteral("INTERVALO"), intervalo)
                             .Set(QStringLiteral("TEF"), QStringLiteral("ESPACOENTRELIN"), espacos));
}

} // namespace

TEST(VinculadoDriver, TwoCopiesWithPauseAndBlankLinesAppendedToTheCardsOwnList)
{
    DriverContext ctx = ContextoTef(2, 3000, 3);
    ImpressoraVinculado imp;
    TVinculado vinculado(imp.Comandos(), ctx.Dormidor());
    // Covers two adjustments: trailing blanks are dropped, and an empty line is sent as one blank.
    QStringList linhas{QStringLiteral("REDE X   "), QString(), QStringLiteral("APROVADO")};

    ASSERT_TRUE(vinculado.Imprime(QStringLiteral("CARTAO"), QStringLiteral("150,00"), QStringLiteral("000042"), linhas,
                                  ViasTef(ctx.params().Tef)));
    // One copy is three lines of text, the three blank lines from ESPACOENTRELIN and a status
    // query.
    const QStringList via{QStringLiteral("|REDE X"), QStringLiteral("| "), QStringLiteral("|APROVADO"),
                          QStringLiteral("| "),      QStringLiteral("| "), QStringLiteral("| "),
                          QStringLiteral("STATUS")};
    EXPECT_EQ(imp.papel, QStringList{QStringLiteral("ABRE CARTAO 150,00 000042")} + via + via
                             + QStringList{QStringLiteral("FECHA")});
    // Six lines a copy, each followed by 200, with the 3000 of INTERVALO between the copies and
    // not after the last.
    const QList<int> pausasVia(6, 200);
    EXPECT_EQ(ctx.pausas, pausasVia + QList<int>{3000} + pausasVia);
    EXPECT_EQ(linhas.size(), 6) << "the blank lines belong to the card's own list";

    // The list was changed in place, so a reprint carries the blank lines twice.
    imp.papel.clear();
    ASSERT_TRUE(vinculado.Imprime(QStringLiteral("CARTAO"), QStringLiteral("150,00"), QStringLiteral("000042"), linhas,
                                  ViasTef(ctx.params().Tef)));
    EXPECT_EQ(linhas.size(), 9);
    // The list has grown from 6 to 9, so each copy is 9 lines plus STATUS; with ABRE and FECHA
    // that makes 1 + 2 * 10 + 1 = 22.
    EXPECT_EQ(imp.papel.size(), 1 + 2 * 10 + 1);
}

TEST(VinculadoDriver, CopiesPausesAndFailuresTable)
{
    struct Caso {
        const char* nome;
        int vias, intervalo, espacos;
        int falhaNaLinha;
        bool abreFalha;
        bool resposta;
        QStringList papel;
        // A refused line is paused for as well: the third case has 200 for the first line, 500
        // between copies and 200 for the refused one, then goes to FECHA without a STATUS.
        QList<int> pausas;
    } casos[] = {
        {"NUMEROVIAS 0: opened and closed with no lines",
         0,
         3000,
         0,
         0,
         false,
         true,
         {QStringLiteral("ABRE CARTAO 1,00 000042"), QStringLiteral("FECHA")},
         {}},
        {"INTERVALO 0: copies without a pause, lines still paused",
         2,
         0,
         0,
         0,
         false,
         true,
         {QStringLiteral("ABRE CARTAO 1,00 000042"), QStringLiteral("|A"), QStringLiteral("STATUS"),
          QStringLiteral("|A"), QStringLiteral("STATUS"), QStringLiteral("FECHA")},
         {200, 200}},
        {"a refused line closes the voucher and fails",
         2,
         500,
         0,
         2,
         false,
         false,
         {QStringLiteral("ABRE CARTAO 1,00 000042"), QStringLiteral("|A"), QStringLiteral("STATUS"),
          QStringLiteral("FECHA")},
         {200, 500, 200}},
        {"a refused open stops at once", 1, 0, 0, 0, true, false, {QStringLiteral("ABRE CARTAO 1,00 000042")}, {}},
    };
    for (const Caso& c : casos) {
        // A new context for each case starts with no recorded pauses.
        DriverContext ctx = ContextoTef(c.vias, c.intervalo, c.espacos);
        ImpressoraVinculado imp;
        imp.falhaNaLinha = c.falhaNaLinha;
        imp.abreFalha = c.abreFalha;
        TVinculado vinculado(imp.Comandos(), ctx.Dormidor());
        QStringList linhas{QStringLiteral("A")};
        EXPECT_EQ(vinculado.Imprime(QStringLiteral("CARTAO"), QStringLiteral("1,00"), QStringLiteral("000042"), linhas,
                                    ViasTef(ctx.params().Tef)),
                  c.resposta)
            << c.nome;
        EXPECT_EQ(imp.papel, c.papel) << c.nome;
        EXPECT_EQ(ctx.pausas, c.pausas) << c.nome;
    }
}

TEST(VinculadoDriver, ReceiptCopiesEachEndWithFourBlankLinesAndNoPauseBetween)
{
    DriverContext ctx;
    for (int viasRecibo : {1, 2}) {
        // One context serves both passes, so the pauses of the first must be cleared.
        ctx.pausas.clear();
        ctx.params().ParamEcf.NumeroViasRecibo = viasRecibo;
        ImpressoraVinculado imp;
        TVinculado vinculado(imp.Comandos(), ctx.Dormidor());
        QStringList linhas{QStringLiteral("RECEBIDO")};
        ASSERT_TRUE(vinculado.Imprime(QStringLiteral("DINHEIRO"), QString(), QString(), linhas,
                                      ViasRecibo(ctx.params().ParamEcf.NumeroViasRecibo)));
        // Blank lines are added only when there is more than one copy. Two copies have 1 + 4 = 5
        // lines each, hence 10 pauses and 8 blanks; a single copy has one line and one pause.
        const int linhasPorVia = viasRecibo > 1 ? 5 : 1;
        EXPECT_EQ(imp.papel.count(QStringLiteral("| ")), viasRecibo > 1 ? 4 * viasRecibo : 0) << viasRecibo;
        EXPECT_EQ(imp.papel.count(QStringLiteral("|RECEBIDO")), viasRecibo) << viasRecibo;
        EXPECT_EQ(ctx.pausas, QList<int>(linhasPorVia * viasRecibo, 200)) << "no pause between receipt copies";
    }
}
