// The TrnCentre message forms, the operator table and its descriptors, without libraries.
#include "services/ItensNovartis.h"
#include "services/MensagemNovartis.h"
#include "services/OperadorasNovartis.h"

#include <gtest/gtest.h>

// Empty and all-blank values leave their field out, while padding and leading blanks in a filled
// value are kept. The first four digits give the length of what follows: 15 + 19 + 13 = 47.
TEST(MensagemNovartis, RequisicaoDeixaDeForaOsBrancosEContaOsPreenchimentos)
{
    TDadosMensagem r;
    r.Adiciona(QStringLiteral("000-000"), QStringLiteral("0100"));
    r.Adiciona(QStringLiteral("001-000"), QString());
    r.Adiciona(QStringLiteral("012-000"), QStringLiteral("   "));
    r.Adiciona(QStringLiteral("040-000"), Preenche(QStringLiteral("SAUDE"), 8));
    r.Adiciona(QStringLiteral("941-000"), QStringLiteral(" 7"));
    const QString campos = QStringLiteral("000-000 = 0100;040-000 = SAUDE   ;941-000 =  7;");
    EXPECT_EQ(TextoRequisicao(r), QStringLiteral("%1").arg(campos.size(), 4, 10, QLatin1Char('0')) + campos);
    EXPECT_EQ(TextoRequisicao(r).left(4), QStringLiteral("0047"));
    // characters, not bytes, are counted
    TDadosMensagem acentos;
    acentos.Adiciona(QStringLiteral("949-000"), QStringLiteral("São"));
    // Seven for the code, three for the separator, three for the value and one for the semicolon
    // make 14; counting São in UTF-8 bytes would give 15.
    EXPECT_EQ(TextoRequisicao(acentos), QStringLiteral("0014949-000 = São;"));
}

// With a repeated code, lookup, change and removal touch the first occurrence and leave the later
// one in its place. Setting a code that is not there adds it.
TEST(MensagemNovartis, LocalizaVeOPrimeiroDeUmCodigoRepetido)
{
    TDadosMensagem r;
    r.Adiciona(QStringLiteral("900-000"), QStringLiteral("1"));
    r.Adiciona(QStringLiteral("004-000"), QStringLiteral("REA"));
    r.Adiciona(QStringLiteral("900-000"), QStringLiteral("0"));
    EXPECT_EQ(r.LocalizaCampo(QStringLiteral("900-000")), 0);
    EXPECT_EQ(r.LocalizaCampo(QStringLiteral("900-001")), -1);
    r.DefineValor(QStringLiteral("900-000"), QStringLiteral("2"));
    EXPECT_EQ(TextoRequisicao(r).mid(4), QStringLiteral("900-000 = 2;004-000 = REA;900-000 = 0;"));
    r.RemoveCampo(QStringLiteral("900-000"));
    EXPECT_EQ(TextoRequisicao(r).mid(4), QStringLiteral("004-000 = REA;900-000 = 0;"));
    r.DefineValor(QStringLiteral("949-000"), QStringLiteral("X"));
    EXPECT_EQ(r.Valor(QStringLiteral("949-000")), QStringLiteral("X"));
}

// Replies are written without blanks around the equals sign, unlike requests. The length prefix
// decides how much is read, and a field counts once its semicolon is found inside that length.
TEST(MensagemNovartis, LeituraDoRetorno)
{
    struct Caso {
        const char* nome;
        QString texto;
        QStringList campos; // "code|value"; none when the length cannot be read
        bool legivel;
    } casos[] = {
        {"one field", QStringLiteral("0011009-000=00;"), {QStringLiteral("009-000|00")}, true},
        {"last field without ';' ignored",
         QStringLiteral("0021009-000=00;012-000=12"),
         {QStringLiteral("009-000|00")},
         true},
        {"blanks between fields trimmed, empty pieces skipped, a value kept as written",
         QStringLiteral("0028009-000=00;  ;; 030-000=Ok ;"),
         {QStringLiteral("009-000|00"), QStringLiteral("030-000|Ok ")},
         true},
        {"value keeps '=' after the first", QStringLiteral("0012030-000=a=b;"), {QStringLiteral("030-000|a=b")}, true},
        {"a piece without '=' is no field",
         QStringLiteral("0020009-000=00;012-0001;"),
         {QStringLiteral("009-000|00")},
         true},
        {"text past the length ignored",
         QStringLiteral("0011009-000=00;030-000=x;"),
         {QStringLiteral("009-000|00")},
         true},
        {"length not a number", QStringLiteral("12ab009-000=00;"), {}, false},
        {"length past the text", QStringLiteral("0099009-000=00;"), {}, false},
        {"too short", QStringLiteral("00"), {}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<TDadosMensagem> r = LeTextoRetorno(c.texto);
        // An unreadable length must give no message at all, which is different from a message
        // without fields; the loop ends there for those cases, as there is nothing to list.
        ASSERT_EQ(r.has_value(), c.legivel);
        if (!r)
            continue;
        QStringList campos;
        for (int i = 0; i < r->Count(); ++i)
            campos << r->Item(i).Codigo + u'|' + r->Item(i).Valor;
        EXPECT_EQ(campos, c.campos);
    }
}

TEST(MensagemNovartis, NumerosValoresEQuantidades)
{
    EXPECT_EQ(NumeroItem(0), QStringLiteral("000"));
    EXPECT_EQ(NumeroItem(9), QStringLiteral("009"));
    EXPECT_EQ(NumeroItem(10), QStringLiteral("010"));
    EXPECT_EQ(NumeroItem(99), QStringLiteral("099"));
    EXPECT_EQ(CodigoItem("902", 11), QStringLiteral("902-011"));
    EXPECT_EQ(ValorCentavos(2.99), QStringLiteral("299"));
    // In binary floating point 0.29 x 100 falls just under 29, so cutting off the decimals would
    // give 28; the conversion has to round.
    EXPECT_EQ(ValorCentavos(0.29), QStringLiteral("29"));
    EXPECT_EQ(ValorCentavos(10.0), QStringLiteral("1000"));
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. Rounding halves
    // up would change the first and the third.
    const std::pair<double, const char*> quantidades[] = {{2.5, "2"}, {3.5, "4"}, {0.5, "0"}, {1.4, "1"}, {2.6, "3"}};
    for (const auto& [q, esperado] : quantidades)
        EXPECT_EQ(QuantidadeInteira(q), QString::fromLatin1(esperado)) << q;
    // The width is exact in both directions: longer text is cut and shorter text is filled with
    // blanks on the right.
    EXPECT_EQ(Preenche(QStringLiteral("ABCDE"), 3), QStringLiteral("ABC"));
    EXPECT_EQ(Preenche(QStringLiteral("AB"), 4), QStringLiteral("AB  "));
}

// Reads the sample table and checks three operators, from one without extra fields to one with two
// for the cardholder and one for the product.
TEST(OperadorasNovartis, ColunasDaTabelaDeExemplo)
{
    const TColecaoOperadoras operadoras{QStringLiteral(VORPANE_TCTB_OPR)};
    ASSERT_EQ(operadoras.Count(), 3);
    EXPECT_EQ(operadoras.LocalizaOperadora(QStringLiteral("CUIDAR")), 2);
    // The name must match whole; the prefix CUIDA finds nothing and gives -1.
    EXPECT_EQ(operadoras.LocalizaOperadora(QStringLiteral("CUIDA")), -1);
    const TOperadora& sem = operadoras.GetItem(0);
    EXPECT_EQ(sem.Codigo, QStringLiteral("SAUDEMAIS"));
    EXPECT_EQ(sem.Reservado, QStringLiteral("0001"));
    EXPECT_TRUE(TCamposAdicionais(sem.DescritorPortador).Vazio());
    EXPECT_TRUE(TCamposAdicionais(sem.DescritorProduto).Vazio());
    EXPECT_EQ(sem.Reservado2, QStringLiteral("01"));

    const TCamposAdicionais matricula(operadoras.GetItem(1).DescritorPortador);
    ASSERT_EQ(matricula.Campos().size(), 1u);
    // A descriptor holds a type letter, two digits for the minimum length, two for the maximum,
    // and then the label.
    EXPECT_EQ(matricula.Campos()[0].Tipo, u'N');
    EXPECT_EQ(matricula.Campos()[0].Minimo, 6);
    EXPECT_EQ(matricula.Campos()[0].Maximo, 11);
    EXPECT_EQ(matricula.Campos()[0].Rotulo, QStringLiteral("Matrícula"));

    const TOperadora& cuidar = operadoras.GetItem(2);
    const TCamposAdicionais portador(cuidar.DescritorPortador);
    ASSERT_EQ(portador.Campos().size(), 2u);
    EXPECT_EQ(portador.Campos()[0].Tipo, u'F');
    EXPECT_EQ(portador.Campos()[0].Rotulo, QStringLiteral("Titular do cartão"));
    EXPECT_EQ(portador.Campos()[1].Tipo, u'A');
    EXPECT_EQ(portador.Campos()[1].Minimo, 2);
    EXPECT_EQ(portador.Campos()[1].Maximo, 20);
    const TCamposAdicionais produto(cuidar.DescritorProduto);
    ASSERT_EQ(produto.Campos().size(), 1u);
    EXPECT_EQ(produto.Campos()[0].Rotulo, QStringLiteral("Número da receita"));
}

TEST(OperadorasNovartis, RespostasDosDescritores)
{
    const TCamposAdicionais flag(QStringLiteral("F0101Titular"));
    // An answer is preceded by its own length in two digits, so "S" becomes 01S. The flag's answer
    // follows the same rule as typed text.
    EXPECT_EQ(flag.MontaResposta({QStringLiteral("S")}), QStringLiteral("01S"));
    EXPECT_EQ(flag.MontaResposta({QStringLiteral("N")}), QStringLiteral("01N"));
    // Descriptors are 25 characters wide and stand side by side, so the first is padded to put the
    // second at its start. Answers are joined in the same order, without a separator.
    const TCamposAdicionais dois(QStringLiteral("N0410Receita").leftJustified(25) + QStringLiteral("A0220Nome"));
    EXPECT_EQ(dois.MontaResposta({QStringLiteral("1234"), QStringLiteral("AB")}),
              QStringLiteral("041234") + QStringLiteral("02AB"));
    // A blank in the type position means no descriptor, even with readable text after it.
    EXPECT_TRUE(TCamposAdicionais(QStringLiteral(" N0410Receita")).Vazio());
}

// Loading happens in the constructor, so a missing table shows up as an exception there instead of
// as an empty collection.
TEST(OperadorasNovartis, TabelaAusenteLevantaErro)
{
    EXPECT_THROW(TColecaoOperadoras(QStringLiteral("/nao/existe/TCTB_OPR.TXT")), ErroOperadorasNovartis);
}
