// The small pieces every closing dialog shares: the code lookup, voucher lines, document
// keys, telephone numbers, the settings as the closing reads them and the rights check.
#include "closing/kit/ChaveDocumento.h"
#include "closing/kit/CodeLookup.h"
#include "closing/kit/ConfiguracaoFechamento.h"
#include "closing/kit/Direitos.h"
#include "closing/kit/Linhas47.h"
#include "closing/kit/Telefone.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classOperador.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

// Checks the helpers by direct calls, comparing return values with fixed expectations and opening
// no real dialog. The lookup test is one running sequence on a single object, so each expectation
// depends on the calls before it. The formatting and settings tests go through small tables of
// input and result. Only the rights test needs shared state: a control object installed in the
// global context, an operator set on it, and a replaced release dialog.
TEST(CodeLookup, CodigoListaEEnter)
{
    CodeLookup l;
    l.DefineLinhas({{QStringLiteral("0001"), QStringLiteral("RADIO")}, {QStringLiteral("0007"), QStringLiteral("TV")}});
    EXPECT_EQ(l.DefineCodigo(QStringLiteral("0007")), 1);
    EXPECT_EQ(l.DefineCodigo(QStringLiteral("7")), -1) << "only the exact key moves the list";
    l.Escolhe(0);
    EXPECT_EQ(l.Codigo(), QStringLiteral("0001"));
    EXPECT_FALSE(l.Enter()) << "a typed code does not drop the list";
    l.DefineCodigo(QString());
    // With no code, Enter() asks for the list and moves it to row 0, yet the code stays empty, as
    // the last expectation confirms.
    EXPECT_TRUE(l.Enter());
    EXPECT_EQ(l.Atual(), 0);
    // There are two rows, so 5 is out of range and must leave the code as it was.
    l.Escolhe(5);
    EXPECT_EQ(l.Codigo(), QString()) << "an invalid row changes nothing";
}

TEST(Linhas47, LarguraFixa)
{
    EXPECT_EQ(Linhas47::Branca(), QString(47, QLatin1Char(' ')));
    EXPECT_EQ(Linhas47::Texto(QStringLiteral("Cliente")), QStringLiteral("Cliente").leftJustified(47));
    // Longer text is cut to the width: 60 characters become 47.
    EXPECT_EQ(Linhas47::Texto(QString(60, QLatin1Char('x'))).size(), 47);
    const QString centro = Linhas47::Centro(QStringLiteral("Gerente"));
    EXPECT_EQ(centro.size(), 47);
    // "Gerente" has 7 characters, which leaves 40 blanks, 20 on each side, so the word starts at
    // index 20.
    EXPECT_EQ(centro.indexOf(QStringLiteral("Gerente")), 20);
    EXPECT_EQ(Linhas47::Direita(QStringLiteral("12,50"), 10), QStringLiteral("     12,50"));
}

TEST(ChaveDocumento, PrimeiroSemPrefixo)
{
    EXPECT_EQ(ChaveDocumento(0, QStringLiteral("001"), QStringLiteral("000123")), QStringLiteral("001000123"));
    // A non-zero number goes in front of the other two parts: 2, 001 and 000123 give 2001000123.
    EXPECT_EQ(ChaveDocumento(2, QStringLiteral("001"), QStringLiteral("000123")), QStringLiteral("2001000123"));
}

// A landline and a mobile number each in its mask; a number of any other size is kept as
// it was given, never cut to fit.
TEST(Telefone, FixoECelularNaMascaraOutrosComoEstao)
{
    // The digits decide the mask: 10 give 4+4 and 11 give 5+4 after the area code, so
    // "(11)9999-8888" only gains its space. "0 11 99999-0001" has 12 digits and "3333-4444" has 8,
    // so both come back unchanged.
    const std::pair<const char*, const char*> casos[] = {
        {"1133334444", "(11) 3333-4444"},
        {"11999990001", "(11) 99999-0001"},
        {"(11)9999-8888", "(11) 9999-8888"},
        {"(11) 99999-0001", "(11) 99999-0001"},
        {"0 11 99999-0001", "0 11 99999-0001"},
        {"3333-4444", "3333-4444"},
        {"", ""},
    };
    for (const auto& [dado, esperado] : casos)
        EXPECT_EQ(FormataFone(QLatin1String(dado)), QLatin1String(esperado)) << dado;
}

TEST(ConfiguracaoFechamento, ValoresExatos)
{
    TParamsEcf params;
    // Only a capital "S" switches the option on; lower case, empty and unknown values all count as
    // off.
    for (const char* valor : {"S", "N", "s", "", "X"}) {
        params.ParamEcf.EncerramentoRapido = QString::fromLatin1(valor);
        EXPECT_EQ(ConfiguracaoFechamento::De(params).encerramentoRapido, QLatin1String(valor) == QLatin1String("S"))
            << "EncerramentoRapido " << valor;
    }
    // Each row sets two independent settings at once. "T" permits the change as "S" does, and a
    // lower-case "c" is not "C", so it falls to Nenhum.
    const struct {
        const char* permite;
        bool sempre;
        const char* credito;
        CreditoTrocoCheque esperado;
    } casos[] = {{"S", true, "C", CreditoTrocoCheque::Sempre},
                 {"T", true, "P", CreditoTrocoCheque::Pergunta},
                 {"N", false, "c", CreditoTrocoCheque::Nenhum},
                 {"", false, "", CreditoTrocoCheque::Nenhum}};
    for (const auto& c : casos) {
        params.ParamEcf.PermiteTrocoCheque = QString::fromLatin1(c.permite);
        params.ParamEcf.CreditoTrocoCheque = QString::fromLatin1(c.credito);
        const ConfiguracaoFechamento config = ConfiguracaoFechamento::De(params);
        EXPECT_EQ(config.trocoChequeSempre, c.sempre) << c.permite;
        EXPECT_EQ(config.creditoTrocoCheque, c.esperado) << c.credito;
    }
}

class Direitos : public ::testing::Test {
protected:
    Direitos() { Contexto().InstalaControlePDV(std::make_unique<TControlePDV>()); }
    // Releases the global context so that the control object installed here does not outlive the
    // test.
    ~Direitos() override { Contexto().Libera(); }

    void Operador(bool sangria)
    {
        auto operador = std::make_unique<TOperador>();
        operador->SetSangria(sangria);
        ControlePDV()->SetOperador(std::move(operador));
    }
};

TEST_F(Direitos, DireitoLiberacaoOuRecusa)
{
    int liberacoes = 0;
    bool libera = false;
    // Stands in for the release password dialog. It reads libera by reference, so changing the
    // variable changes the next answer.
    TRegistroDialogo registro(Dialogos::ConfereSenhaLiberacao, [&]() -> bool {
        ++liberacoes;
        return libera;
    });
    Operador(true);
    EXPECT_TRUE(LiberaFuncao(&TOperador::GetSangria));
    EXPECT_EQ(liberacoes, 0) << "the right alone suffices";

    Operador(false);
    libera = true;
    EXPECT_TRUE(LiberaFuncao(&TOperador::GetSangria));

    libera = false;
    MessageScript script;
    // The message is scripted before the call because LiberaFuncao shows it while refusing.
    script.Expect(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta);
    EXPECT_FALSE(LiberaFuncao(&TOperador::GetSangria));
    // One request from the granted release and one from the refused one; the operator holding the
    // right added none.
    EXPECT_EQ(liberacoes, 2);
}

} // namespace
