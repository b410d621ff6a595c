/*
 * Checks the payment records of a sale: cheques, receivables split into instalments, agreements,
 * financing, cards, credits and related documents. The instalment tests follow one path: set the
 * value and the payment terms, call GeraParcelas with the movement date, then read due dates and
 * amounts from the generated list. Amounts are compared in whole cents, because the instalments
 * have to add up exactly to the value. The remaining tests cover list totals, duplicate and
 * missing entries, and what Limpa resets.
 */
#include "core/registros/ClassCliente.h"
#include "core/registros/ValorMonetario.h"
#include "core/registros/classCartaFrete.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCheque.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classCredito.h"
#include "core/registros/classDocuRec.h"
#include "core/registros/classFinanciamento.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

// Common movement date of the instalment tests; 30 days after it is 14/04/2026, 60 days is 14/05
// and 90 days is 13/06.
const QDate Dia15Mar(2026, 3, 15);

// Bank, branch and account are fixed here, so two cheques from this helper are told apart by their
// number. Dates go in as dd/MM/yyyy text, which lets a test pass an empty or impossible one.
std::unique_ptr<TCheque> Cheque(const QString& numero, const QString& emissao, const QString& entrada, double valor)
{
    auto c = std::make_unique<TCheque>();
    c->SetBanco("001");
    c->SetAgencia("1234");
    c->SetConta("56789");
    c->SetNumCheque(numero);
    c->SetDtEmissao(emissao);
    c->SetDtEntrada(entrada);
    c->SetValor(valor);
    return c;
}

QStringList Datas(const TReceber& r)
{
    QStringList datas;
    for (const auto& p : *r.GetParcelas())
        datas << p->GetDtVencimento();
    return datas;
}

// Whole cents allow an exact comparison, which doubles such as 33.33 would not.
std::vector<qint64> Centavos(const TReceber& r)
{
    std::vector<qint64> valores;
    for (const auto& p : *r.GetParcelas())
        valores.push_back(EmCentavos(p->GetValor()));
    return valores;
}

TEST(RegistroPagamento, TipoDoChequePelasDatas)
{
    struct Caso {
        const char* emissao;
        const char* entrada;
        const char* tipo;
    };
    // A cheque is pre-dated when its entry date is later than its issue date; an entry before the
    // issue still counts as "A VISTA". A date that is empty or does not exist, such as 31/02,
    // gives "XX" instead of either type.
    const Caso casos[] = {
        {"10/03/2026", "10/03/2026", "A VISTA"},
        {"10/03/2026", "11/03/2026", "PREDATADO"},
        {"10/03/2026", "09/03/2026", "A VISTA"},
        {"10/03/2026", "31/02/2026", "XX"},
        {"", "10/03/2026", "XX"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Cheque("1", c.emissao, c.entrada, 1)->GetTipo(), c.tipo) << c.emissao << " " << c.entrada;
}

TEST(RegistroPagamento, ListaDeChequesTotaisPorTipoELimpeza)
{
    TColCheques cheques;
    EXPECT_TRUE(cheques.Adiciona(Cheque("1", "10/03/2026", "10/03/2026", 30)));
    EXPECT_TRUE(cheques.Adiciona(Cheque("2", "10/03/2026", "10/04/2026", 20)));
    EXPECT_TRUE(cheques.Adiciona(Cheque("3", "10/03/2026", "10/05/2026", 5)));
    // TotalLinhasTef adds up the consultation lines of the cheques in the list: 2 from this one,
    // none from the others.
    cheques.GetCheque(0)->SetLinhasConsulta({"a", "b"});
    EXPECT_DOUBLE_EQ(cheques.TotalAVista(), 30);
    EXPECT_DOUBLE_EQ(cheques.TotalPredatado(), 25);
    EXPECT_EQ(cheques.TotalLinhasTef(), 2);
    // Positions start at 0, so this removes the cheque of 20 and the pre-dated total falls from 25
    // to 5.
    cheques.Exclui(1);
    EXPECT_DOUBLE_EQ(cheques.TotalPredatado(), 5);
    cheques.Limpa();
    EXPECT_EQ(cheques.Count(), 0);
    EXPECT_DOUBLE_EQ(cheques.TotalAVista(), 0);
}

TEST(RegistroPagamento, ChequeRepetidoAvisaENaoEntra)
{
    TColCheques cheques;
    ASSERT_TRUE(cheques.Adiciona(Cheque("1", "10/03/2026", "10/03/2026", 30)));
    {
        MessageScript script;
        script.Expect(QStringLiteral("Cheque já Informado!"), mtInformacao, mbOk);
        // The dates and the value differ from the first cheque, yet it is refused: bank, branch,
        // account and number make the identity. The refused cheque must leave both count and total
        // as they were.
        EXPECT_FALSE(cheques.Adiciona(Cheque("1", "11/03/2026", "11/03/2026", 99)));
    }
    EXPECT_EQ(cheques.Count(), 1);
    EXPECT_DOUBLE_EQ(cheques.TotalAVista(), 30);
    EXPECT_TRUE(cheques.Adiciona(Cheque("2", "10/03/2026", "10/03/2026", 30))) << "outro numero";
}

TEST(RegistroPagamento, CondicaoDePagamento)
{
    TCondPag cond;
    // Instalments are numbered from 1, and their count follows from the terms that were filled in.
    cond.SetDias(1, 30);
    cond.SetDias(2, 60);
    EXPECT_EQ(cond.NumeroParcelas(), 2);
    EXPECT_EQ(cond.Prazo(2), 60);
    // An instalment without a term and a number as high as 14 both answer 0 days, so 0 does not
    // tell whether the instalment exists.
    EXPECT_EQ(cond.Prazo(3), 0);
    EXPECT_EQ(cond.Prazo(14), 0);
    // Giving just a number of instalments yields terms in steps of 30 days: the third falls at 90.
    cond.SetNumParcelas(3);
    EXPECT_EQ(cond.NumeroParcelas(), 3);
    EXPECT_EQ(cond.Prazo(1), 30);
    EXPECT_EQ(cond.Prazo(3), 90);
    cond.SetPercent(1, 50);
    // A percentage is accepted for position 13 although there are 3 instalments, and it enters the
    // total: 50 + 25 = 75.
    cond.SetPercent(13, 25);
    EXPECT_DOUBLE_EQ(cond.TotalPercentual(), 75);
    EXPECT_DOUBLE_EQ(cond.Percentual(13), 25);
    EXPECT_DOUBLE_EQ(cond.Percentual(0), 0);
    EXPECT_EQ(TCondPag().NumeroParcelas(), 0);
}

TEST(RegistroPagamento, ParcelasSomamOValorEmCentavos)
{
    struct Caso {
        const char* nome;
        double valor;
        int parcelas;
        std::vector<double> percentuais;
        std::vector<qint64> esperado;
    };
    // Shares are rounded to the cent and the last instalment takes the difference, whichever its
    // sign. 10000 cents in 3 gives 3333 twice and 3334 at the end; 123457 in 7 gives 17636.71,
    // rounded up to 17637, so six of them make 105822 and 17635 is left. The 0.29 case guards the
    // conversion to cents: 0.29 * 100 is slightly below 29 in binary, and cutting it would lose a
    // cent.
    const Caso casos[] = {
        {"100,00 em 3", 100.00, 3, {}, {3333, 3333, 3334}},
        {"50/30/20 de 99,90", 99.90, 3, {50, 30, 20}, {4995, 2997, 1998}},
        {"10,00 em 3", 10.00, 3, {}, {333, 333, 334}},
        {"0,29 em 1", 0.29, 1, {}, {29}},
        {"1234,57 em 7", 1234.57, 7, {}, {17637, 17637, 17637, 17637, 17637, 17637, 17635}},
    };
    for (const Caso& c : casos) {
        TReceber r;
        r.SetValor(c.valor);
        r.GetCondPag()->SetNumParcelas(c.parcelas);
        // The vector counts from 0 and the terms from 1. With no percentages the loop does nothing
        // and the value is split evenly.
        for (size_t i = 0; i < c.percentuais.size(); ++i)
            r.GetCondPag()->SetPercent(int(i) + 1, c.percentuais[i]);
        // Value, count and percentages have to be in place before this call, since the instalments
        // are worked out from them here.
        r.GeraParcelas(Dia15Mar);
        EXPECT_EQ(Centavos(r), c.esperado) << c.nome;
        qint64 soma = 0;
        for (const qint64 v : Centavos(r))
            soma += v;
        EXPECT_EQ(soma, EmCentavos(c.valor)) << c.nome;
    }
}

TEST(RegistroPagamento, PrazosEmDiasDaCondicao)
{
    TReceber r;
    r.SetValor(90);
    r.GetCondPag()->SetDias(1, 30);
    r.GetCondPag()->SetDias(2, 60);
    r.GeraParcelas(Dia15Mar);
    EXPECT_EQ(Datas(r), QStringList({"14/04/2026", "14/05/2026"}));
    r.GetCondPag()->SetNumParcelas(3);
    // Generating again replaces the earlier instalments: the list ends with 3 dates, not 2 + 3.
    r.GeraParcelas(Dia15Mar);
    EXPECT_EQ(Datas(r), QStringList({"14/04/2026", "14/05/2026", "13/06/2026"}));
}

TEST(RegistroPagamento, VencimentoNoDiaFixo)
{
    struct Caso {
        const char* nome;
        int dia;
        int carencia;
        QDate movimento;
        int parcelas;
        QStringList esperado;
    };
    // The grace days are added to the movement date before the due day is sought: 05/03 + 10 days
    // is 15/03, already past the 10th, so the instalment moves to 10/04. Day 31 starting in April
    // is lowered to 30, and the later months keep the 30, which is why May expects 30/05 and not
    // 31/05.
    const Caso casos[] = {
        {"dia 10, movimento 15/03", 10, 0, Dia15Mar, 2, {"10/04/2026", "10/05/2026"}},
        {"dia 10, movimento 05/03, carencia 10", 10, 10, QDate(2026, 3, 5), 1, {"10/04/2026"}},
        {"dia 10, movimento 05/03", 10, 0, QDate(2026, 3, 5), 1, {"10/03/2026"}},
        {"dia 31 em abril", 31, 0, QDate(2026, 4, 2), 3, {"30/04/2026", "30/05/2026", "30/06/2026"}},
    };
    for (const Caso& c : casos) {
        TReceber r;
        r.SetValor(100);
        r.GetCondPag()->SetVencerNoDia(c.dia);
        r.GetCondPag()->SetCarencia(c.carencia);
        // The single-instalment cases leave the count unset, which shows that a fixed due day
        // alone is enough to generate one instalment.
        if (c.parcelas > 1)
            r.GetCondPag()->SetNumParcelas(c.parcelas);
        r.GeraParcelas(c.movimento);
        EXPECT_EQ(Datas(r), c.esperado) << c.nome;
    }
    TReceber abril;
    abril.GetCondPag()->SetVencerNoDia(31);
    // The calculation writes to the terms: the 31 lowered to fit April is stored back as 30, so
    // instalments calculated afterwards start from 30.
    abril.CalculaVencimento(1, QDate(2026, 4, 2));
    EXPECT_EQ(abril.GetCondPag()->GetVencerNoDia(), 30) << "o dia rebaixado fica na condicao";
}

TEST(RegistroPagamento, LimpaReceber)
{
    TReceber r;
    r.SetValor(10);
    r.GetCondPag()->SetCodigo("001");
    r.GeraParcelas(Dia15Mar);
    // Clearing reaches the instalments, the payment terms and the value, so the same object can
    // take another sale.
    r.Limpa();
    EXPECT_EQ(r.GetParcelas()->Count(), 0);
    EXPECT_EQ(r.GetCondPag()->GetCodigo(), "");
    EXPECT_DOUBLE_EQ(r.GetValor(), 0);
}

TEST(RegistroPagamento, ConvenioComDiaDeVencimentoTemUmaParcela)
{
    TConvenio conv;
    conv.SetValor(123.456);
    conv.SetDiaVencimento(5);
    // The movement falls on the due day itself and the agreement is due the following month,
    // 05/04, whereas vencimento::Mensal with no grace would keep the same day.
    conv.GeraParcelas(QDate(2026, 3, 5));
    conv.GeraParcelas(QDate(2026, 3, 5));
    ASSERT_EQ(conv.GetParcelas()->Count(), 1) << "uma segunda geracao substitui a parcela";
    EXPECT_EQ(conv.GetParcelas()->GetItem(0)->GetDtVencimento(), "05/04/2026");
    // The instalment carries the value rounded to cents, 123.46, while the agreement keeps the
    // 123.456 it was given.
    EXPECT_DOUBLE_EQ(conv.GetParcelas()->GetItem(0)->GetValor(), 123.46);
    EXPECT_DOUBLE_EQ(conv.GetValor(), 123.456);

    // February 2026 has 28 days, so 31 is lowered to 28 and, as with the receivable's terms, the
    // lowered day stays in the agreement.
    conv.SetDiaVencimento(31);
    conv.GeraParcelas(QDate(2026, 2, 10));
    EXPECT_EQ(conv.GetParcelas()->GetItem(0)->GetDtVencimento(), "28/02/2026");
    EXPECT_EQ(conv.GetDiaVencimento(), 28);

    TConvenio semDia;
    semDia.SetValor(100);
    // Without a due day of its own the agreement follows its payment terms: 100.00 in two
    // instalments of 5000 cents.
    semDia.GetCondPag()->SetNumParcelas(2);
    semDia.GeraParcelas(Dia15Mar);
    EXPECT_EQ(Centavos(semDia), (std::vector<qint64>{5000, 5000}));
}

TEST(RegistroPagamento, FormaDePagamentoDoConvenio)
{
    TFormasPagtoConvenio formas;
    formas.ConvenioFarmPopImp = "77";
    formas.ConvenioFarmacia = "88";
    formas.DescFarmaciaPopular = "FARM POPULAR";
    formas.CodFarmaciaPopular = "05";
    formas.DescConvenio = "CONVENIO";
    formas.CodConvenio = "04";
    TConvenio conv;
    conv.SetNome("ASSOCIACAO");
    // Code 88 matches ConvenioFarmacia, so both the description and the code of the popular
    // pharmacy form are used.
    conv.SetCodConvenio("88");
    EXPECT_EQ(conv.GetDescFormaPagtoEcf(formas), "FARM POPULAR");
    EXPECT_EQ(conv.GetCodFormaPagtoEcf(formas), "05");
    conv.SetCodConvenio("12");
    EXPECT_EQ(conv.GetDescFormaPagtoEcf(formas), "CONVENIO");
    EXPECT_EQ(conv.GetCodFormaPagtoEcf(formas), "04");
    // The flag puts the agreement's own name in place of the general description; the form's code
    // remains "04".
    formas.UsarNomeAdmNaFormaPagto = true;
    EXPECT_EQ(conv.GetDescFormaPagtoEcf(formas), "ASSOCIACAO");
    conv.SetCodConvenio("");
    // Both codes are now blank, and two blanks must not pass for a match.
    formas.ConvenioFarmacia = "";
    EXPECT_EQ(conv.GetCodFormaPagtoEcf(formas), "04") << "codigo vazio nao e o da farmacia";
}

TEST(RegistroPagamento, Financiamento)
{
    TFinanciamento f;
    f.SetValorFinanciado(1000);
    f.SetValorMensalidade(110);
    f.GetPlano()->SetTac(20);
    f.GetPlano()->SetTacLoja(5);
    f.GetPlano()->SetSeguroFinanciamento(15);
    f.GetPlano()->SetPercRetencao(2.5);
    // 1000 less the charges 20 + 5 + 15 is 960, and the retention is 2.5% of that net value, 24.
    EXPECT_DOUBLE_EQ(f.GetValorLiquido(), 960);
    EXPECT_DOUBLE_EQ(f.GetValorRetencao(), 24);
    EXPECT_DOUBLE_EQ(f.CalculaValorReceber(), 960 - 24) << "coeficiente 0";
    // With a coefficient the amount to receive starts from the monthly payment instead of the net
    // value. Insurance and the first charge come off it, 891.41 - 15 - 20 = 856.41, while the
    // store's charge of 5 and the retention do not.
    f.GetPlano()->SetCoeficiente(0.1234);
    // 110 / 0,1234 = 891,4100486... → 891,4100
    EXPECT_NEAR(f.CalculaValorReceber(), 891.41 - 15 - 20, 1e-9);

    TColFinanciamento lista;
    lista.Add(std::make_unique<TFinanciamento>());
    lista.GetItem(0)->SetValorFinanciado(50);
    EXPECT_DOUBLE_EQ(lista.TotalFinanciado(), 50);
    EXPECT_DOUBLE_EQ(lista.TotalLiquido(), 50);
}

TEST(RegistroPagamento, TotaisDeCartoesEConvenios)
{
    TColCartoes cartoes;
    for (const double v : {10.0, 20.5}) {
        auto c = std::make_unique<TCartao>();
        c->SetVlrConvenio(v);
        c->SetAcrescimo(1);
        cartoes.Add(std::move(c));
    }
    // The surcharges are kept out of this total: 10 + 20.5 is 30.5, and the 1 + 1 are reported
    // apart.
    EXPECT_DOUBLE_EQ(cartoes.Total(), 30.5);
    EXPECT_DOUBLE_EQ(cartoes.TotalAcrescimo(), 2);
    EXPECT_DOUBLE_EQ(TColConvenios().Total(), 0);
}

TEST(RegistroPagamento, DocumentosCreditosClienteECartaFrete)
{
    TColDocuRec docs;
    EXPECT_EQ(docs.Codigos(), "");
    for (const char* cod : {"123", "456"}) {
        auto d = std::make_unique<TDocuRec>();
        d->SetCodDocto(cod);
        docs.Add(std::move(d));
    }
    // The separator comes before each code, the first included, so the text can be appended
    // directly to a label.
    EXPECT_EQ(docs.Codigos(), " - 123 - 456");

    TColCreditos creditos;
    for (const char* doc : {"9", "9"}) {
        auto c = std::make_unique<TCredito>();
        c->SetCodEmpresa("01");
        c->SetTipoDocto("56");
        c->SetDocumento(doc);
        creditos.Add(std::move(c));
    }
    // Two credits share the same key and the first in the list is returned; a different company
    // alone is enough for a null result.
    EXPECT_EQ(creditos.Localiza("01", "56", "9"), creditos.GetItem(0));
    EXPECT_EQ(creditos.Localiza("02", "56", "9"), nullptr);

    TCliente cli;
    cli.SetCodCliente("P");
    cli.SetBloqueado(true);
    cli.SetLinhas({"linha"});
    cli.Limpa();
    EXPECT_EQ(cli.GetCodCliente(), "");
    EXPECT_FALSE(cli.GetBloqueado());
    EXPECT_TRUE(cli.GetLinhas().isEmpty());

    TCartaFrete carta;
    carta.SetPdv("03");
    carta.SetCupom("001234");
    // The key joins "56", the till "03" and the coupon "001234", keeping their leading zeros.
    EXPECT_EQ(carta.ChaveBaixa(), "5603001234");
}

} // namespace
