// A coupon recorded on table files: the rows of its items, its closing in both modes, its
// cancellation, and the counters the TEF and the Farmácia Popular take numbers from.
#include "closing/encerramento/PassaValores.h"
#include "core/registros/classDAV.h"

#include "VendaLoja.h"

namespace {

using namespace vendaloja;

// Drives sales through the data module and compares the rows left in the tables, as text, with
// literal expected values. A test seeds extra rows if it needs them, builds the module, opens the
// coupon, sells items, sets payments on the closing object and only then finalises; cancellations
// are judged by comparing snapshots taken before and after. The fixtures differ by one shop option
// each. With the stock option turned off, items and closing stay in Vendas and Encerra; otherwise
// they reach VendOld, EnceOld, the orders, the receivables and the cash book.
class VendaDbf : public VendaLoja {
protected:
    VendaDbf() : VendaLoja(Opcoes()) {}
    // Static because the result is an argument of the base constructor, which runs before this
    // object exists; the table set rebuilt further down uses the same options again.
    static OpcoesLoja Opcoes()
    {
        OpcoesLoja o;
        o.conjunto.contValid = true;
        return o;
    }

    // On fresh tables, coupon 000042 closed with a customer's receivable of 50,00, card 07 of
    // 60,00 in `parcelas` and card 08 of 40,00: four receivables.
    void FechaComDoisCartoes(const ParcelasTeste& parcelas)
    {
        // The module is released before the table set it works on is replaced; the new set has to
        // be seeded before a module is built on it again.
        dm.reset();
        conjunto = std::make_unique<dbfteste::ConjuntoDbf>(ambiente.pasta.Path(T("drives/c/loja")), Opcoes().conjunto);
        Semeia();
        Constroi();
        AbreCupom();
        Vende(T("1"));
        Vende(T("2"));
        Receber(50, {{"15/04/2024", 50}});
        DefineParcelas(Cartao("07", 60), parcelas);
        Cartao("08", 40);
        // A failed ASSERT leaves only this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Finaliza());
        // One receivable for the customer, two for card 07 and one for card 08. The count holds
        // only while `parcelas` has exactly two entries.
        ASSERT_EQ(Linhas(*conjunto, T("DocuRec")).size(), 4);
    }
};

// Stock is not updated online here, so the closing only stages its values in the Encerra row and
// writes no order or receivable.
class VendaDbfEncerra : public VendaLoja {
protected:
    VendaDbfEncerra() : VendaLoja(Opcoes()) {}
    static OpcoesLoja Opcoes()
    {
        OpcoesLoja o;
        o.atualizaEst = false;
        return o;
    }
};

// Adds the option under which an imported order carries the PDV and coupon that billed it.
class VendaDbfPedido : public VendaLoja {
protected:
    VendaDbfPedido() : VendaLoja(Opcoes()) {}
    static OpcoesLoja Opcoes()
    {
        OpcoesLoja o;
        o.conjunto.pediPdv = true;
        return o;
    }
};

// The order here is the order of the values in the expected strings. Values are joined by one
// space and an empty one adds nothing, so a row ending in "17.00 " has an empty DESCONTO.
const QStringList kItem = {T("PDV"),  T("CUPOM"),  T("ITEM"), T("PRODUTO"),  T("QUANTIDADE"), T("VLRITEM"),
                           T("DATA"), T("NUMPDV"), T("FLAG"), T("ALIQICMS"), T("DESCONTO")};
const QStringList kCabecalho = {T("PDV"), T("CUPOM"), T("DTMOVIMEN"), T("CODCLIENTE"), T("NUMPDV"), T("FLAG")};

TEST_F(VendaDbfEncerra, PrimeiroItemAbreOCabecalhoEOItemCanceladoSaiSemMudarOsNumeros)
{
    Constroi();
    AbreCupom();
    Vende(T("1"));
    EXPECT_EQ(Colunas(*conjunto, T("Encerra"), kCabecalho), QStringList{T("0001 000042 15/03/2024 99999 E N")});
    Vende(T("2"));
    // The bar code resolves to product 00001, the same as the first item, yet the sale gets its
    // own row, 003, instead of adding to row 001.
    Vende(T("7891000000011"), 2);
    EXPECT_EQ(Linhas(*conjunto, T("Encerra")).size(), 1) << "the header is written once";
    // The argument counts from zero: 1 takes out item 002. The rows left keep 001 and 003, since
    // the printed coupon already carries those numbers.
    CancelaItem(1);
    EXPECT_EQ(Colunas(*conjunto, T("Vendas"), kItem),
              (QStringList{T("0001 000042 001 00001 1.00 60.00 15/03/2024 E S 17.00 "),
                           T("0001 000042 003 00001 2.00 60.00 15/03/2024 E S 17.00 ")}));
    // In this mode nothing may reach the history table, not even the header.
    EXPECT_TRUE(Linhas(*conjunto, T("EnceOld")).isEmpty());
}

// The closing row's state as a cut closing is judged by: none before the first item, open
// after it, finalised by the closing; as the row's FLAG holds them.
TEST_F(VendaDbfEncerra, SituacaoDoFechamentoSegueOCabecalho)
{
    Constroi();
    AbreCupom();
    // Asks the module anew at each call, always for the same coupon. The answers follow the row: 0
    // with no row, 1 with FLAG N, 2 with FLAG S.
    const auto situacao = [this] { return dm->VerificaSituacaoEncerra(T("01"), T("0001"), T("000042")); };
    EXPECT_EQ(situacao(), 0);
    Vende(T("1"));
    EXPECT_EQ(Colunas(*conjunto, T("Encerra"), {T("FLAG")}), QStringList{T("N")});
    EXPECT_EQ(situacao(), 1);
    enc().SetVlrDinheiro(60);
    ASSERT_TRUE(Finaliza());
    EXPECT_EQ(Colunas(*conjunto, T("Encerra"), {T("FLAG")}), QStringList{T("S")});
    EXPECT_EQ(situacao(), 2);
    EXPECT_EQ(dm->VerificaSituacaoEncerra(T("01"), T("0001"), T("000043")), 0) << "another coupon";
}

TEST_F(VendaDbfEncerra, FechamentoGravaOsValoresEOCartaoNoCabecalho)
{
    Constroi();
    AbreCupom();
    Vende(T("1"));
    Vende(T("2"));
    // 50,00 in cash plus 55,00 on the card less 5,00 of change pays the 100,00 of the two items.
    enc().SetVlrDinheiro(50);
    enc().SetVlrTroco(5);
    TCartao& cartao = Cartao("07", 55);
    cartao.SetIdentificacao(T("123456"));
    cartao.SetTipoTef(1);
    cartao.SetRede(T("REDE"));
    cartao.SetMatricula(T("4111111111111111"));
    ASSERT_TRUE(Finaliza());
    // CLIENCAR is the administrator's customer code, 00700 for card 07, and of the sixteen digits
    // given as the card number only the first eight are in the row.
    EXPECT_EQ(
        Colunas(*conjunto, T("Encerra"),
                {T("FLAG"), T("CODCLIENTE"), T("VLRDINHEIR"), T("VLRCARTAO"), T("TROCO"), T("CODPRAZO"), T("CARDADMIN"),
                 T("CLIENCAR"), T("NUMTRANS"), T("NOMEREDE"), T("NUMCARTAO"), T("BANDEIRA"), T("DTTRANSTEF")}),
        QStringList{T("S 99999 50.00 55.00 5.00 00 07 00700 123456 REDE 41111111 GRV 15/03/2024")});
    EXPECT_TRUE(Linhas(*conjunto, T("PedidoC")).isEmpty()) << "staged only: the back office processes it";
    conjunto->Inclui(T("CardAdm"), {{T("ADMINISTRA"), T("07")}, {T("DESCRICAO"), T("VISA")}, {T("BANDEIRA"), T("1")}});
    // The card is rebuilt from the columns of the closing row: its amount comes back as
    // VlrConvenio, and its document is 01 followed by the coupon number, with no instalment
    // letter.
    std::unique_ptr<TColCartoes> cartoes = dm->BuscaCartoesCupom(T("000042"));
    ASSERT_EQ(cartoes->Count(), 1);
    EXPECT_EQ(cartoes->GetCartao(0)->GetIdentificacao(), T("123456"));
    EXPECT_DOUBLE_EQ(cartoes->GetCartao(0)->GetVlrConvenio(), 55);
    EXPECT_EQ(cartoes->GetCartao(0)->GetDocumento(), T("01000042"));
    // The coupon is given without its leading zeros and still has to find the row stored as
    // 000042. The columns are blanked but the row stays, which makes the expected text two empty
    // values and 0.00.
    dm->CancelaCartaoCupom(T("42"), QString());
    EXPECT_EQ(Colunas(*conjunto, T("Encerra"), {T("CARDADMIN"), T("NUMTRANS"), T("VLRCARTAO")}),
              QStringList{T("  0.00")});
    // With the card's columns blank, the search gives an empty collection and not a null one.
    EXPECT_EQ(dm->BuscaCartoesCupom(T("000042"))->Count(), 0);
    EXPECT_TRUE(Linhas(*conjunto, T("DocuRec")).isEmpty());
}

TEST_F(VendaDbf, DescontoRateadoNoLivroEGravadoNoPrimeiroItem)
{
    Constroi();
    AbreCupom();
    Vende(T("1"));
    Vende(T("2"));
    // A negative adjustment is a discount: 60,00 + 40,00 - 5,00 = 95,00, the amount then paid in
    // cash. The book takes the net value, and 17% of 95,00 is the 16.15 of tax.
    enc().SetAjuste(-5);
    enc().SetVlrDinheiro(95);
    ASSERT_TRUE(Finaliza());
    EXPECT_EQ(Colunas(*conjunto, T("RegSaid"),
                      {T("DOCUMENTO"), T("SERIE"), T("CODFISC"), T("CODCLIE"), T("VALORCONT"), T("BASEIMPOST"),
                       T("VLRIMPOSTO")}),
              QStringList{T("CF1503 CF 512 AL17, 95.00 95.00 16.15")});
    // The item rows carry the whole discount on item 001 and leave item 002 blank, so adding up
    // DESCONTO gives the 5,00 once.
    EXPECT_EQ(Colunas(*conjunto, T("VendOld"), {T("ITEM"), T("DESCONTO"), T("FLAG")}),
              (QStringList{T("001 5.00 S"), T("002  S")}));
    // The order code is E and the last five digits of the coupon. The order's total is net of the
    // discount while its item rows below keep the full unit prices.
    EXPECT_EQ(Colunas(*conjunto, T("PedidoC"), {T("CODPEDIDO"), T("TOTALVENDA"), T("DESCVLR"), T("NATOPER")}),
              QStringList{T("E00042 95.00 5.00 512")});
    EXPECT_EQ(Colunas(*conjunto, T("PedidoI"), {T("CODPROD"), T("QUANTIDADE"), T("VLRUNIT")}),
              (QStringList{T("00001 1.00 60.00"), T("00002 1.00 40.00")}));
    EXPECT_EQ(Colunas(*conjunto, T("Movimen"), {T("CODFIL"), T("CODCO"), T("ENTRADA"), T("CODDOCTO")}),
              QStringList{T("01 11001 95.00 E00042")});
}

// 100,00 financed on a plan whose fees bring the customer's debt to 115,00: the order is the
// coupon's 100,00, and nothing of it goes to the cash book.
TEST_F(VendaDbf, VendaFinanciadaTotalizaOFinanciado)
{
    Constroi();
    AbreCupom();
    Vende(T("1"));
    Vende(T("2"));
    auto financiamento = std::make_unique<TFinanciamento>();
    financiamento->SetCodEmpresa(T("01"));
    financiamento->SetValorFinanciado(115);
    enc().GetFinanciamentos()->Add(std::move(financiamento));
    // The screen's values are whole hundredths, so 10000 is 100,00, while the financing above
    // takes 115 as 115,00. The order must total the first, not the second.
    ClosingModel::Valores tela;
    tela.totalPagar = 10000;
    tela.financeira = 10000;
    PassaValoresEncerramento(tela, QString(), ambiente.params(), enc());
    ASSERT_TRUE(Finaliza());
    EXPECT_EQ(Colunas(*conjunto, T("PedidoC"), {T("CODPEDIDO"), T("TOTALVENDA")}), QStringList{T("E00042 100.00")});
    EXPECT_TRUE(Linhas(*conjunto, T("Movimen")).isEmpty());
}

TEST_F(VendaDbf, TresParcelasAPrimeiraParaHojeEntraPagaNoCaixa)
{
    Constroi();
    AbreCupom();
    Vende(T("1"));
    Vende(T("2"));
    // The shop's day is 15/03/2024, so the first instalment falls due on the day of the sale and
    // is written as already received.
    Receber(100, {{"15/03/2024", 40}, {"15/04/2024", 30}, {"15/05/2024", 30}});
    ASSERT_TRUE(Finaliza());
    // The letter and PARCELA number the instalments: 0103 is the first of three. The paid one has
    // SITUACAO 2, its VALORPAGO and cash account 11001; the open ones have SITUACAO 1, no amount
    // paid and account 22222.
    EXPECT_EQ(
        Colunas(*conjunto, T("DocuRec"),
                {T("CODDOCTO"), T("PARCELA"), T("SITUACAO"), T("VALOR"), T("VALORPAGO"), T("CC"), T("NUMDOCORIG")}),
        (QStringList{T("01000042-A 0103 2 40.00 40.00 11001 E00042"), T("01000042-B 0203 1 30.00  22222 E00042"),
                     T("01000042-C 0303 1 30.00  22222 E00042")}));
    // Each instalment has a movement of type 1, and the paid one also a type 4. Only its 40,00
    // enters the cash book, not the 100,00 of the sale.
    EXPECT_EQ(Colunas(*conjunto, T("MoviRec"), {T("CODDOCTO"), T("TIPOMOV"), T("CODCO")}),
              (QStringList{T("01000042-A 1 11001"), T("01000042-A 4 11001"), T("01000042-B 1 22222"),
                           T("01000042-C 1 22222")}));
    EXPECT_EQ(Colunas(*conjunto, T("Movimen"), {T("CODCO"), T("ENTRADA")}), QStringList{T("11001 40.00")});
}

TEST_F(VendaDbf, SegundoCartaoNumeraSeusDocumentos)
{
    Constroi();
    AbreCupom();
    Vende(T("1"));
    Vende(T("2"));
    Cartao("07", 60);
    Cartao("08", 40);
    ASSERT_TRUE(Finaliza());
    // Both cards start their instalments at letter A, so the second card's document gets a 1 in
    // front; without it the two would share the code 01000042-A.
    EXPECT_EQ(Colunas(*conjunto, T("DocuRec"), {T("CODDOCTO"), T("CODCLIE"), T("VALOR")}),
              (QStringList{T("01000042-A 00700 60.00"), T("101000042-A 00800 40.00")}));
}

// The first card taken back at the network: its administrator's receivable goes with its
// columns, an instalment already paid excepted (told to the operator); the customer's own
// receivable and the second card's stay.
TEST_F(VendaDbf, CartaoCanceladoLevaOReceberDaAdministradora)
{
    // Each case gives the first card's instalments and what must be left after its cancellation.
    // The customer's receivable and the first card's share the code 01000042-A and differ only in
    // CODCLIE, 99999 against 00700, so a deletion by document code alone would take the customer's
    // too. An empty `aviso` means that no message is expected.
    const struct {
        const char* nome;
        ParcelasTeste parcelas; // the first card's
        QStringList docuRec, moviRec;
        QString aviso;
    } casos[] = {
        {"open instalments",
         {{"14/04/2024", 30}, {"14/05/2024", 30}},
         {T("01000042-A 99999 50.00"), T("101000042-A 00800 40.00")},
         {T("01000042-A 99999 1"), T("101000042-A 00800 1")},
         {}},
        {"the first instalment due today, written paid",
         {{"15/03/2024", 30}, {"14/04/2024", 30}},
         {T("01000042-A 99999 50.00"), T("01000042-A 00700 30.00"), T("101000042-A 00800 40.00")},
         {T("01000042-A 99999 1"), T("01000042-A 00700 1"), T("01000042-A 00700 4"), T("101000042-A 00800 1")},
         T("Receber do cartão já baixado não foi excluído !!!\r01000042-A de 30,00\rAvisar ao setor financeiro")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NO_FATAL_FAILURE(FechaComDoisCartoes(c.parcelas));

        if (!c.aviso.isEmpty())
            mensagens.Expect(c.aviso, mtInformacao);
        // The message is expected already, but it must wait for the commit: the count taken here
        // has to be unchanged after the cancellation and before the transaction ends.
        const qsizetype mostradas = mensagens.Shown().size();
        dm->IniciaTransacao(1);
        dm->CancelaCartaoCupom(T("42"), QString());
        EXPECT_EQ(mensagens.Shown().size(), mostradas) << "no box while the unit is open";
        dm->ConfirmaTransacao(1);
        mensagens.VerifyAndClear();
        // The card columns are cleared while VLRRECEBER keeps the customer's 50,00.
        EXPECT_EQ(Colunas(*conjunto, T("EnceOld"), {T("CARDADMIN"), T("CLIENCAR"), T("VLRCARTAO"), T("VLRRECEBER")}),
                  QStringList{T("  0.00 50.00")});
        EXPECT_EQ(Colunas(*conjunto, T("DocuRec"), {T("CODDOCTO"), T("CODCLIE"), T("VALOR")}), c.docuRec);
        EXPECT_EQ(Colunas(*conjunto, T("MoviRec"), {T("CODDOCTO"), T("CODCLIE"), T("TIPOMOV")}), c.moviRec);
        EXPECT_EQ(lojadbf::FalhasXBase(*conjunto), QString());
    }
}

// The card's cancellation taken back (the manager's confirmation or the printer failing after
// it): its receivables are as they were and the paid instalment is not told.
TEST_F(VendaDbf, CartaoCanceladoDesfeitoNaoAvisaNemApaga)
{
    // The first instalment is due on the day of the sale, hence paid: the case in which a
    // committed cancellation would warn the operator.
    ASSERT_NO_FATAL_FAILURE(FechaComDoisCartoes({{"15/03/2024", 30}, {"14/04/2024", 30}}));
    const auto docuRec = Linhas(*conjunto, T("DocuRec"));
    dm->IniciaTransacao(1);
    dm->CancelaCartaoCupom(T("42"), QString());
    // The undo must bring back the deleted receivables and also drop the warning held for the
    // commit.
    dm->DesfazTransacao(1);
    EXPECT_EQ(mensagens.Shown(), QStringList());
    EXPECT_EQ(Linhas(*conjunto, T("DocuRec")), docuRec);
    EXPECT_EQ(lojadbf::FalhasXBase(*conjunto), QString());
}

TEST_F(VendaDbf, EncerramentoRapidoNaoGravaChequesNemReceber)
{
    Constroi();
    // Set after the module is built, so the parameter has to be read when the coupon is closed.
    ambiente.params().ParamEcf.EncerramentoRapido = T("S");
    AbreCupom();
    Vende(T("1"));
    Vende(T("2"));
    Cheque(50);
    Receber(50, {{"15/04/2024", 50}});
    ASSERT_TRUE(Finaliza());
    EXPECT_TRUE(Linhas(*conjunto, T("PreTerc")).isEmpty());
    EXPECT_TRUE(Linhas(*conjunto, T("DocuRec")).isEmpty());
    // Cheques and receivables are skipped, but the order is still written.
    EXPECT_EQ(Linhas(*conjunto, T("PedidoC")).size(), 1);
}

TEST_F(VendaDbf, ChequeGravadoNaoEntraDuasVezes)
{
    Constroi();
    AbreCupom();
    Vende(T("1"));
    Cheque(60);
    ASSERT_TRUE(Finaliza());
    EXPECT_EQ(Colunas(*conjunto, T("PreTerc"),
                      {T("NOMBANCO"), T("CODAGEN"), T("CONTA"), T("NUMCHEQUE"), T("VLRCHEQUE"), T("CODCLIE"),
                       T("HISTORICO")}),
              QStringList{T("0001 12345 9988771 0001234 60.00 99999 REF. A PDV FISCAL 01000042 DO DIA 15/03/2024")});
    mensagens.Expect(T("Cheque já informado no Sistema!"), mtAlerta);
    // The same cheque just recorded is asked about again: false means it is already in PreTerc,
    // and the operator is told.
    EXPECT_FALSE(dm->VerificaChequeNaoInformado(*enc().GetCheques()->GetCheque(0)));
}

TEST_F(VendaDbf, MaisParcelasQueColunasRecusaOFechamentoSemGravarNada)
{
    Constroi();
    AbreCupom();
    Vende(T("1"));
    // Taken after the item is sold, so the comparison covers the closing alone: the item stays and
    // the refused closing leaves no trace.
    const QStringList antes = conjunto->Retrato();
    // Four instalments of 15,00 add up to the 60,00 of the item; the refusal comes from their
    // number, one more than the three the table holds.
    TReceber& r = Receber(60, {{"15/04/2024", 15}, {"15/05/2024", 15}, {"15/06/2024", 15}, {"15/07/2024", 15}});
    r.SetDigitado(true);
    mensagens.Expect(T("Ocorreu um erro durante a finalização do cupom no banco!\rO Cupom não poderá ser encerrado "
                       "corretamente:O cupom tem 4 parcelas e a tabela Encerra só comporta 3."),
                     mtAlerta);
    EXPECT_FALSE(Finaliza());
    EXPECT_EQ(Diferencas(antes, conjunto->Retrato()), QStringList());
}

TEST_F(VendaDbf, ItemRepartidoEmDoisLotesEDevolvidoNoCancelamento)
{
    // Lot L1 has 2 units with 1 already taken, so it can give only 1; the sale of 3 must find the
    // other 2 in lot L2.
    conjunto->Inclui(
        T("Validad"),
        {{T("CODPROD"), T("00001")}, {T("CODLOTE"), T("L1")}, {T("QUANTIDADE"), 2.0}, {T("QUANTBAIXA"), 1.0}});
    conjunto->Inclui(
        T("Validad"),
        {{T("CODPROD"), T("00001")}, {T("CODLOTE"), T("L2")}, {T("QUANTIDADE"), 10.0}, {T("QUANTBAIXA"), 0.0}});
    Constroi();
    AbreCupom();
    const QStringList antes = RetratoSemChequesELivro();
    Vende(T("1"), 3);
    enc().SetVlrDinheiro(180);
    ASSERT_TRUE(Finaliza());
    // L1 goes from 1 to 2 taken, its whole quantity, and is marked S; L2 goes from 0 to 2 and
    // stays open. HistVal notes how much came from each lot, 1 and 2.
    EXPECT_EQ(Colunas(*conjunto, T("Validad"), {T("CODLOTE"), T("QUANTBAIXA"), T("TOTBAIXADO")}),
              (QStringList{T("L1 2.00 S"), T("L2 2.00 ")}));
    EXPECT_EQ(Colunas(*conjunto, T("HistVal"), {T("CODPROD"), T("CODLOTE"), T("CODPEDIDO"), T("QUANTIDADE")}),
              (QStringList{T("00001 L1 E00042 1.00"), T("00001 L2 E00042 2.00")}));
    Cancela();
    // The snapshot was taken with the lots already there, so L1 must return to 1 taken, not to 0.
    EXPECT_EQ(Diferencas(antes, RetratoSemChequesELivro()), QStringList());
}

// Everything the items and the closing wrote goes, the cheques excepted.
TEST_F(VendaDbf, CancelamentoVoltaTudoAoRetratoMenosOsCheques)
{
    conjunto->Inclui(
        T("Validad"),
        {{T("CODPROD"), T("00002")}, {T("CODLOTE"), T("L9")}, {T("QUANTIDADE"), 5.0}, {T("QUANTBAIXA"), 0.0}});
    Constroi();
    AbreCupom();
    const QStringList antes = RetratoSemChequesELivro();
    Vende(T("1"));
    Vende(T("2"), 2);
    Vende(T("1"));
    // The items come to 60,00 + 80,00 + 60,00 = 200,00, less 10,00 is 190,00, paid by 30,00 in a
    // cheque, 80,00 in instalments and 80,00 in cash. One instalment is due the same day, so a
    // receivable already received has to be undone as well.
    enc().SetAjuste(-10);
    Cheque(30);
    Receber(80, {{"15/03/2024", 40}, {"15/04/2024", 40}});
    enc().SetVlrDinheiro(80);
    ASSERT_TRUE(Finaliza());
    // Without rows in the book and in the lot history, the comparison after the cancellation would
    // prove nothing about them.
    ASSERT_FALSE(Linhas(*conjunto, T("RegSaid")).isEmpty());
    ASSERT_FALSE(Linhas(*conjunto, T("HistVal")).isEmpty());
    mensagens.Expect(T("Cheques não foram excluídos !!!\rAvisar ao setor financeiro"), mtInformacao);
    Cancela();
    EXPECT_EQ(Diferencas(antes, RetratoSemChequesELivro()), QStringList());
    // The book is outside the snapshot and is checked apart: its row is not deleted, its values go
    // to zero.
    EXPECT_EQ(Colunas(*conjunto, T("RegSaid"), {T("VALORCONT"), T("BASEIMPOST"), T("VLRIMPOSTO")}),
              QStringList{T("0.00 0.00 0.00")});
    EXPECT_EQ(Linhas(*conjunto, T("PreTerc")).size(), 1);
}

// The document code repeats every 100 000 coupons: the newer's cancellation keeps the older's rows.
TEST_F(VendaDbf, CancelarONovoDeMesmoCodigoDeixaOAntigo)
{
    Constroi();
    AbreCupom("000042");
    Vende(T("1"));
    Receber(60, {{"15/04/2024", 60}});
    ASSERT_TRUE(Finaliza());
    // The next day gives the second coupon its own row in the book, so the two can be told apart
    // there.
    ambiente.relogio.clock().Define(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
    // 000042 and 100042 end in the same five digits, so both orders are E00042.
    AbreCupom("100042");
    // The older coupon's rows are part of this snapshot; losing any of them in the cancellation
    // shows up as a difference.
    const QStringList antes = RetratoSemChequesELivro();
    Vende(T("1"));
    enc().SetVlrDinheiro(60);
    ASSERT_TRUE(Finaliza());
    Cancela();
    EXPECT_EQ(Diferencas(antes, RetratoSemChequesELivro()), QStringList());
    // Only the row of the cancelled coupon's day is zeroed; the 60.00 of the day before stays.
    EXPECT_EQ(Colunas(*conjunto, T("RegSaid"), {T("DATAEMIS"), T("VALORCONT")}),
              (QStringList{T("15/03/2024 60.00"), T("16/03/2024 0.00")}));
}

TEST_F(VendaDbf, ContadoresDoParamEcfNaoVoltamComODesfazer)
{
    Constroi();
    // This only tells the next number without taking it, which is why the call inside the
    // transaction below gets 1 as well.
    EXPECT_EQ(dm->RetornaCodigoSolicitacao(), 1);
    dm->IniciaTransacao(0);
    EXPECT_EQ(dm->GeraCodigoSolicitacao(), 1);
    QString tef;
    dm->GeraIdentificadorTef(tef);
    EXPECT_EQ(tef, T("0000000001"));
    dm->DesfazTransacao(0);
    // Both counters keep their 1 after the undo. A number may already have been sent out when the
    // sale is undone, so it must not be given again: the next TEF identifier is 2.
    EXPECT_EQ(Colunas(*conjunto, T("ParamECF"), {T("NUMIDENFAR"), T("NUMIDENTEF")}), QStringList{T("1.00 1.00")});
    dm->GeraIdentificadorTef(tef);
    EXPECT_EQ(tef, T("0000000002"));
}

TEST_F(VendaDbf, ItensDoCupomLidosDeVolta)
{
    Constroi();
    AbreCupom();
    Vende(T("1"), 2);
    Vende(T("5"));
    auto itens = dm->BuscaItensCupom();
    ASSERT_EQ(itens->NumeroItens(), 2);
    EXPECT_EQ(itens->GetItem(0)->GetCodProd(), T("00001"));
    EXPECT_DOUBLE_EQ(itens->GetItem(0)->GetQuantidade(), 2);
    EXPECT_DOUBLE_EQ(itens->GetItem(1)->GetPreco(), 5);
    // The coupon counts as recorded from its items alone; it has not been closed here.
    EXPECT_TRUE(dm->VerificaCupomGravado(T("000042")));
    EXPECT_TRUE(dm->VerificaCupomAtivo(T("000042"), T("1"), T("01")));
    EXPECT_FALSE(dm->VerificaCupomGravado(T("000043")));
}

// The order the coupon imported is bound to it by the closing, so the back office does not
// bill it twice, and freed again by the coupon's cancellation.
TEST_F(VendaDbfPedido, PedidoImportadoVinculadoNoFechamentoELiberadoNoCancelamento)
{
    conjunto->Inclui(T("PedidoC"), {{T("CODPEDIDO"), T("P00077")},
                                    {T("CODCLIENTE"), T("00001")},
                                    {T("DATA"), QDate(2024, 3, 14)},
                                    {T("TOTALVENDA"), 60.0}});
    Constroi();
    AbreCupom();
    auto pedido = std::make_unique<TPedido>();
    // Only the code is set on the order, so the closing has to find the row to bind by it.
    pedido->SetCodigo(T("P00077"));
    enc().SetPedido(std::move(pedido));
    Vende(T("1"));
    enc().SetVlrDinheiro(60);
    ASSERT_TRUE(Finaliza());
    const QStringList colunas = {T("CODPEDIDO"), T("PDV"), T("CUPOM"), T("NATOPER")};
    // P00077 gets the PDV and the coupon, while the coupon's own order leaves them blank and has
    // NATOPER 500, where a sale without an imported order has 512.
    EXPECT_EQ(Colunas(*conjunto, T("PedidoC"), colunas), (QStringList{T("P00077 0001 000042 "), T("E00042   500")}))
        << "the coupon's own order, of the nature of an imported one";
    Cancela();
    // The coupon's own order is deleted, but the imported one existed before the sale and stays,
    // with PDV and CUPOM blank again.
    EXPECT_EQ(Colunas(*conjunto, T("PedidoC"), colunas), QStringList{T("P00077   ")});
}

TEST_F(VendaDbf, OrcamentoVendidoFicaFaturado)
{
    conjunto->Inclui(T("OrcCabe"), {{T("CODORC"), T("00005")}, {T("FATURADO"), false}});
    // A second quote that the coupon does not use: it must stay unbilled, which shows that the
    // update goes by code.
    conjunto->Inclui(T("OrcCabe"), {{T("CODORC"), T("00006")}, {T("FATURADO"), false}});
    Constroi();
    AbreCupom();
    auto orcamento = std::make_unique<TOrcamento>();
    orcamento->SetCodigo(T("00005"));
    enc().SetOrcamento(std::move(orcamento));
    Vende(T("1"));
    enc().SetVlrDinheiro(60);
    ASSERT_TRUE(Finaliza());
    EXPECT_EQ(Colunas(*conjunto, T("OrcCabe"), {T("CODORC"), T("FATURADO")}),
              (QStringList{T("00005 true"), T("00006 false")}));
}

} // namespace
