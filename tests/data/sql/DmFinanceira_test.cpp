// A finance company with its financing plans: the padded code, the active plans in their
// order with the 28 coefficients by column, the web-system columns, the compensation days.
#include "data/sql/uDmFireBird.h"

#include "core/registros/classFinanciamento.h"

#include "CadastroTeste.h"

#include <gtest/gtest.h>

namespace {

using Linha = TestDatabase::Linha;

// Fixture that writes a finance company and its plans straight into the test database and reads
// them back through BuscaFinanceira. The two helpers only insert rows, so a test calls them first
// and searches afterwards. The module parameters are reached through the same member m, so a test
// can change a setting between two searches of the same rows.
class DmFinanceiraTest : public ::testing::Test {
protected:
    // diasCompensacao is a QVariant so that a test can store a null as well as a number.
    void Financeira(const QString& codigo, const QVariant& diasCompensacao)
    {
        // The description is built from the code, so code 07 is stored with FIN 07 and a result
        // can be traced to its row.
        m.banco.Insere(QStringLiteral("Financeira"), {{{QStringLiteral("CODFINANCEIRA"), codigo},
                                                       {QStringLiteral("DESCRICAO"), QStringLiteral("FIN ") + codigo},
                                                       {QStringLiteral("GERAREC"), QStringLiteral("S")},
                                                       {QStringLiteral("CODCLIENTE"), QStringLiteral("00000042")},
                                                       {QStringLiteral("LIMITEAJUSTEPARCELA"), 0.05},
                                                       {QStringLiteral("DIASCOMPENSACAO"), diasCompensacao}}});
    }
    // A plan whose coefficient for the offset of index i (-15, -10, ... +120 days) is 1 + i / 100.
    void Plano(const QString& financeira, const QString& forma, const QString& plano, const QVariant& ativo)
    {
        // The numeric values all differ from one another, so a column read into the wrong field
        // shows up as a wrong value. Form 0001 with plan 0009 gets the description 0001/0009.
        Linha l{{QStringLiteral("CodFinanceira"), financeira},
                {QStringLiteral("Codformapgto"), forma},
                {QStringLiteral("Codplano"), plano},
                {QStringLiteral("Descformapgto"), forma + u'/' + plano},
                {QStringLiteral("Numparc"), 12},
                {QStringLiteral("Tac"), 5.0},
                {QStringLiteral("TaxaRetencao"), 2.5},
                {QStringLiteral("TacEmpresa"), 3.0},
                {QStringLiteral("RetencaoValor"), 4.0},
                {QStringLiteral("IndiceInversao"), 0.9},
                {QStringLiteral("Ativo"), ativo}};
        // The index and the day offset advance together: (120 + 15) / 5 + 1 gives 28 columns. The
        // sign is part of the column name, so -15 becomes Coeficientemenos15, 0 becomes
        // Coeficiente00 and 5 becomes Coeficientemais5.
        for (int i = 0, dias = -15; dias <= 120; ++i, dias += 5)
            l.insert(dias < 0    ? QStringLiteral("Coeficientemenos%1").arg(-dias)
                     : dias == 0 ? QStringLiteral("Coeficiente00")
                                 : QStringLiteral("Coeficientemais%1").arg(dias),
                     1 + i / 100.0);
        m.banco.Insere(QStringLiteral("PlanosFinanc"), {l});
    }

    sql::teste::CadastroTeste m;
};

TEST_F(DmFinanceiraTest, PlanosAtivosEmOrdemComOsCoeficientesPorColuna)
{
    Financeira(QStringLiteral("07"), 30);
    // The plan that must come last is inserted first, so insertion order cannot produce the
    // expected result.
    Plano(QStringLiteral("07"), QStringLiteral("0002"), QStringLiteral("0001"), QStringLiteral("S"));
    Plano(QStringLiteral("07"), QStringLiteral("0001"), QStringLiteral("0009"), QVariant());
    Plano(QStringLiteral("07"), QStringLiteral("0001"), QStringLiteral("0003"), QStringLiteral("N"));
    // The search gets one digit while the row holds 07; it is found only because the code is
    // padded to two digits.
    auto f = m.dm.BuscaFinanceira(QStringLiteral("7"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetCodEmpresa(), QStringLiteral("07"));
    EXPECT_EQ(f->GetDescricao(), QStringLiteral("FIN 07"));
    EXPECT_EQ(f->GetGeraRec(), QStringLiteral("S"));
    EXPECT_EQ(f->GetCodCliente(), QStringLiteral("00000042"));
    EXPECT_DOUBLE_EQ(f->GetLimiteAjusteParcela(), 0.05);
    EXPECT_EQ(f->GetDiasCompensacao(), 30);
    ASSERT_TRUE(f->GetPlanos());
    // An assertion that stops the test, because the lines below take items 0 and 1 from the list.
    ASSERT_EQ(f->GetPlanos()->Count(), 2) << "the inactive plan is left out, a null Ativo is active";
    const TPlano& primeiro = *f->GetPlanos()->GetItem(0);
    // Form 0001 comes before 0002. Within form 0001, plan 0003 would precede 0009, but it is
    // inactive.
    EXPECT_EQ(primeiro.GetCodForma() + u'/' + primeiro.GetCodPlano(), QStringLiteral("0001/0009"));
    EXPECT_EQ(primeiro.GetDescricao(), QStringLiteral("0001/0009"));
    EXPECT_EQ(primeiro.GetNumParcelas(), 12);
    // Index i stands for -15 + 5 * i days, so index 3 is day 0 and index 27 is day 120.
    EXPECT_DOUBLE_EQ(primeiro.GetCoeficientesPorDia()[0], 1.00) << "-15 days";
    EXPECT_DOUBLE_EQ(primeiro.GetCoeficientesPorDia()[3], 1.03) << "the due date itself";
    EXPECT_DOUBLE_EQ(primeiro.GetCoeficientesPorDia()[27], 1.27) << "+120 days";
    EXPECT_DOUBLE_EQ(primeiro.GetTac(), 5.0);
    EXPECT_DOUBLE_EQ(primeiro.GetPercRetencao(), 2.5);
    // The row does hold 3.0 in TacEmpresa and 0.9 in IndiceInversao; both getters give 0 until the
    // flag is set.
    EXPECT_DOUBLE_EQ(primeiro.GetTacLoja(), 0) << "the web-system columns only with UsaSistemaWeb";
    EXPECT_DOUBLE_EQ(primeiro.GetIndiceInversao(), 0);
    EXPECT_EQ(f->GetPlanos()->GetItem(1)->GetCodForma(), QStringLiteral("0002"));

    // Only the flag changes, not the rows. It takes effect at the next search, without creating
    // the module again.
    m.params().ParamEcf.UsaSistemaWeb = true;
    auto web = m.dm.BuscaFinanceira(QStringLiteral("07"));
    ASSERT_TRUE(web && web->GetPlanos());
    const TPlano& plano = *web->GetPlanos()->GetItem(0);
    // The value comes from the column TacEmpresa, although the getter says Loja.
    EXPECT_DOUBLE_EQ(plano.GetTacLoja(), 3.0);
    EXPECT_DOUBLE_EQ(plano.GetRetencaoValor(), 4.0);
    EXPECT_DOUBLE_EQ(plano.GetIndiceInversao(), 0.9);
}

TEST_F(DmFinanceiraTest, SemPlanoAtivoDiasNulosOuZeroEDesconhecida)
{
    // The two companies reach the same result by different ways: 01 has null days and no plan at
    // all, 02 has zero days and a single inactive plan.
    Financeira(QStringLiteral("01"), QVariant());
    Financeira(QStringLiteral("02"), 0);
    Plano(QStringLiteral("02"), QStringLiteral("0001"), QStringLiteral("0001"), QStringLiteral("N"));
    for (const char* codigo : {"01", "02"}) {
        auto f = m.dm.BuscaFinanceira(QString::fromLatin1(codigo));
        ASSERT_TRUE(f) << codigo;
        EXPECT_EQ(f->GetDiasCompensacao(), 1) << codigo << ": null or 0 days give 1";
        // The missing list is a null pointer and not an empty list, so a caller must test the
        // pointer before asking for Count.
        EXPECT_EQ(f->GetPlanos(), nullptr) << codigo << ": no active plan gives no list";
    }
    // No company 03 was inserted; an unknown code gives a null result, not an exception.
    EXPECT_EQ(m.dm.BuscaFinanceira(QStringLiteral("3")), nullptr);
}

} // namespace
