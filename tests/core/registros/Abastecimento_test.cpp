/*
 * Exercises the in-memory lists of fuellings and nozzles and the lookups that run over them. A
 * fuelling list is built either as an owner, filled through Add with unique pointers, or as a
 * selection, filled through Seleciona with raw pointers taken from an owner. The owner therefore
 * has to outlive the use of its selections, and the tests mix the two kinds to show where they
 * differ. The later tests cover the lookups by nozzle and company, and by nozzle, time and date.
 */
#include "core/registros/LocalizaPosto.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classBico.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TAbastecimento> Abastecimento(const QString& bico)
{
    auto a = std::make_unique<TAbastecimento>();
    a->SetCodBico(bico);
    return a;
}

TEST(RegistroAbastecimento, ConstrutoresZeramTudo)
{
    const TAbastecimento a;
    EXPECT_EQ(a.GetCodBico(), "");
    EXPECT_EQ(a.GetLitros(), 0);
    EXPECT_EQ(a.GetID(), 0);
    EXPECT_FALSE(a.GetData().isValid());
    const TBico b;
    EXPECT_EQ(b.GetCodBico(), "");
    EXPECT_EQ(b.GetPrecoVenda(), 0);
}

// A selection refers to fuellings another list owns: emptying it frees nothing, and each
// fuelling is freed once, by its owner (AddressSanitizer checks both in the memory run).
TEST(RegistroAbastecimento, SelecaoEsvaziadaSemLiberarOQueOutraListaPossui)
{
    TColAbastecimento pendentes;
    pendentes.Add(Abastecimento("01-01"));
    pendentes.Add(Abastecimento("01-02"));
    {
        // The inner scope destroys the selection while the owner is still alive, so the read of
        // pendentes after the brace would hit freed memory if the selection had freed its entries.
        TColAbastecimento selecionados(TColAbastecimento::Posse::Selecao);
        selecionados.Seleciona(pendentes.GetItem(1));
        EXPECT_EQ(selecionados.GetItem(0)->GetCodBico(), "01-02");
        selecionados.LimpaSemLiberar();
        EXPECT_EQ(selecionados.Count(), 0);
        // Refilled on purpose, so that the destructor runs on a selection that still holds an
        // entry and not only on an emptied one.
        selecionados.Seleciona(pendentes.GetItem(0));
    }
    EXPECT_EQ(pendentes.GetItem(1)->GetCodBico(), "01-02");
    // The two ways of filling a list don't mix: an owner refuses a borrowed pointer, which it
    // would later free a second time, and a selection refuses a unique pointer, which it would not
    // free.
    EXPECT_THROW(pendentes.Seleciona(pendentes.GetItem(0)), std::logic_error);
    TColAbastecimento selecao(TColAbastecimento::Posse::Selecao);
    EXPECT_THROW(selecao.Add(Abastecimento("02-01")), std::logic_error);

    pendentes.LimpaSemLiberar();
    EXPECT_EQ(pendentes.Count(), 0);
}

// Taking one out keeps the others in order; only an owning list hands the fuelling over.
TEST(RegistroAbastecimento, RetiraUmMantendoAOrdem)
{
    TColAbastecimento pendentes;
    for (const char* bico : {"01-01", "01-02", "01-03"})
        pendentes.Add(Abastecimento(QLatin1String(bico)));
    TColAbastecimento selecao(TColAbastecimento::Posse::Selecao);
    for (int i = 0; i < pendentes.Count(); ++i)
        selecao.Seleciona(pendentes.GetItem(i));

    // A null result here does not mean failure: the selection still drops its entry, as the count
    // of 2 below shows. It goes first, so the selection no longer refers to the fuelling when the
    // owner gives it up.
    EXPECT_EQ(selecao.Retira(1), nullptr);
    const auto retirado = pendentes.Retira(1);
    ASSERT_TRUE(retirado);
    EXPECT_EQ(retirado->GetCodBico(), "01-02");
    for (const TColAbastecimento* lista : {&pendentes, &selecao}) {
        ASSERT_EQ(lista->Count(), 2);
        EXPECT_EQ(lista->GetItem(0)->GetCodBico(), "01-01");
        EXPECT_EQ(lista->GetItem(1)->GetCodBico(), "01-03");
    }
    // Two entries remain, so index 2 is one past the end. The Add that follows makes the same
    // index valid.
    EXPECT_THROW(pendentes.Retira(2), std::out_of_range);
    pendentes.Add(Abastecimento("01-04"));
    EXPECT_EQ(pendentes.Retira(2)->GetCodBico(), "01-04");
}

TEST(RegistroAbastecimento, ListaDeBicosPossuiOsBicos)
{
    TColBicos bicos;
    auto b = std::make_unique<TBico>();
    b->SetCodBico("01-01");
    // Add returns the index given to the new entry, 0 for the first one.
    EXPECT_EQ(bicos.Add(std::move(b)), 0);
    EXPECT_EQ(bicos.GetItem(0)->GetCodBico(), "01-01");
    EXPECT_EQ(bicos.Count(), 1);
}

} // namespace

namespace {

std::unique_ptr<TBico> Bico(const QString& codBico, const QString& empresa, const QString& descricao)
{
    auto b = std::make_unique<TBico>();
    b->SetCodBico(codBico);
    b->SetCodEmpresa(empresa);
    b->SetDescBico(descricao);
    return b;
}

TEST(RegistroAbastecimento, LocalizaBicoDaEmpresaENuncaPeloCodigoVazio)
{
    TColBicos bicos;
    // The entry without a code sits first and in the searched company, so a plain comparison of
    // both fields would return it for a blank code.
    bicos.Add(Bico(QString(), QStringLiteral("01"), QStringLiteral("SEM CODIGO")));
    // Same code as the wanted nozzle but placed ahead of it, so a search that ignored the company
    // would stop here.
    bicos.Add(Bico(QStringLiteral("01/02"), QStringLiteral("02"), QStringLiteral("OUTRA EMPRESA")));
    bicos.Add(Bico(QStringLiteral("01/02"), QStringLiteral("01"), QStringLiteral("ESTA")));
    EXPECT_EQ(LocalizaBico(bicos, QString(), QStringLiteral("01")), nullptr);
    ASSERT_NE(LocalizaBico(bicos, QStringLiteral("01/02"), QStringLiteral("01")), nullptr);
    EXPECT_EQ(LocalizaBico(bicos, QStringLiteral("01/02"), QStringLiteral("01"))->GetDescBico(), "ESTA");
    EXPECT_EQ(LocalizaBico(bicos, QStringLiteral("01/03"), QStringLiteral("01")), nullptr);
}

TEST(RegistroAbastecimento, ContemEIndiceDePelaDataHoraEBico)
{
    const QDateTime dia(QDate(2024, 3, 15), QTime(0, 0));
    TColAbastecimento vazia;
    EXPECT_FALSE(Contem(vazia, QStringLiteral("01/01"), QStringLiteral("08:00:00"), dia));
    EXPECT_EQ(IndiceDe(vazia, QStringLiteral("01/01"), QStringLiteral("08:00:00"), dia), -1);

    TColAbastecimento lista;
    for (double litros : {10.0, 20.0}) { // one date, time and nozzle: indistinguishable
        auto a = Abastecimento(QStringLiteral("01/01"));
        a->SetData(dia);
        a->SetHora(QStringLiteral("08:00:00"));
        a->SetLitros(litros);
        lista.Add(std::move(a));
    }
    EXPECT_TRUE(Contem(lista, QStringLiteral("01/01"), QStringLiteral("08:00:00"), dia));
    // Both entries match, and the lower index wins.
    EXPECT_EQ(IndiceDe(lista, QStringLiteral("01/01"), QStringLiteral("08:00:00"), dia), 0);
    EXPECT_EQ(IndiceDe(lista, QStringLiteral("01/01"), QStringLiteral("08:00"), dia), -1) << "times compare as text";
    // The date is compared with its time part: one second past midnight is still the same day, yet
    // it doesn't match.
    EXPECT_EQ(IndiceDe(lista, QStringLiteral("01/01"), QStringLiteral("08:00:00"), dia.addSecs(1)), -1);
    EXPECT_EQ(IndiceDe(lista, QStringLiteral("01/02"), QStringLiteral("08:00:00"), dia), -1);
}

} // namespace
