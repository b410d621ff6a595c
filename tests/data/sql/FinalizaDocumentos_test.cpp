// Payment documents of a finalised coupon: receivable instalments settled on the spot or
// left open, the company prefix of their codes, agreement and card fees, cheques,
// credits, financings, and the cash postings they feed.
#include "FinalizaTeste.h"

#include "core/registros/classCartaFrete.h"
#include "core/registros/classCheque.h"
#include "core/registros/classCredito.h"

#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::Colunas;
using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

// Each test builds a sale in a fresh FinalizaTeste, adds one kind of payment, calls Finaliza() and
// compares the rows it wrote with literal expectations. The receivable document (DocuRec), its
// movements (Movirec) and the cash posting (Movimen) are checked side by side, because one
// parameter often decides all three. Tests with several cases make a new fixture for each, so rows
// never carry over from one case to the next. Amounts are compared as text.
const QStringList kDocuRec =
    Colunas({"CodEmpresa", "CodDocto", "Situacao", "ValorDocto", "ValorPago", "ContaCxa", "NumDocOrig", "TipoVinculo"});
const QStringList kMovirec = Colunas({"CodDocto", "TipoMov", "ValorMov", "ValorDesc", "ContaCxa", "DataHora"});

// The first instalment falls due on the day of the sale and is the one the parameter acts on; the
// other two stay open whatever its value.
TEST(FinalizaReceber, TresParcelasLiquidadasNaHoraSoCaixaOuAbertasConformeOParametro)
{
    struct Caso {
        const char* nome;
        const char* liquidar;
        Linhas docuRec;
        Linhas movirec;
        Linhas caixa;
    };
    // The instalments B and C, the same in all three cases. They keep their letters under "2",
    // where no document A is written.
    const Linhas abertas{{"01", "01000042-B", "1", "50", "0", "1.10", "5601000042", "N"},
                         {"01", "01000042-C", "1", "50", "0", "1.10", "5601000042", "N"}};
    const Linhas movAbertas{{"01000042-B", "01", "50", "0", "1.10", "150324100000"},
                            {"01000042-C", "01", "50", "0", "1.10", "150324100000"}};
    // Settled at once: Situacao 2 instead of 1, the whole 50 paid, and account 1.01 in place of
    // the 1.10 of an open document.
    Linhas docS{{"01", "01000042-A", "2", "50", "50", "1.01", "5601000042", "N"}};
    docS.insert(docS.end(), abertas.begin(), abertas.end());
    // Settling adds a second movement, 04, on the cash account 1.01; the entry movement 01 stays
    // on 1.10, just as for an open instalment.
    Linhas movS{{"01000042-A", "01", "50", "0", "1.10", "150324100000"},
                {"01000042-A", "04", "50", "0", "1.01", "150324100000"}};
    movS.insert(movS.end(), movAbertas.begin(), movAbertas.end());
    Linhas docN{{"01", "01000042-A", "1", "50", "0", "1.10", "5601000042", "N"}};
    docN.insert(docN.end(), abertas.begin(), abertas.end());
    Linhas movN{{"01000042-A", "01", "50", "0", "1.10", "150324100000"}};
    movN.insert(movN.end(), movAbertas.begin(), movAbertas.end());
    // "S" writes the document and the cash, "2" the cash without a document, and "N" the document
    // without the cash.
    const Caso casos[] = {
        {"S liquida a primeira", "S", docS, movS, {{"50"}}},
        {"2 so leva ao caixa", "2", abertas, movAbertas, {{"50"}}},
        {"N deixa todas abertas", "N", docN, movN, {}},
    };
    for (const Caso& c : casos) {
        FinalizaTeste v;
        v.params().ParaCad.LiquidarDocAVistaRec = QLatin1String(c.liquidar);
        v.Vende(QStringLiteral("000001"), 1, 150);
        v.Receber(150, {{"15/03/2024", 50}, {"14/04/2024", 50}, {"14/05/2024", 50}});
        ASSERT_TRUE(v.Finaliza()) << c.nome;
        EXPECT_EQ(v.Le(QStringLiteral("DocuRec"), kDocuRec), c.docuRec) << c.nome;
        EXPECT_EQ(v.Le(QStringLiteral("Movirec"), kMovirec), c.movirec) << c.nome;
        EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ValorMov"})), c.caixa) << c.nome;
    }
}

// The receivable is kept under company 02 while the sale belongs to 01, so its code gains the
// selling company as a prefix: 01000042-A becomes 01/01000042-A. The movement must carry the same
// company and code as the document, or the two would no longer match.
TEST(FinalizaReceber, EmpresaDosRecebiveisDiferentePrefixaOCodigo)
{
    FinalizaTeste v;
    v.params().ParaWEB.EmpresaReceber = QStringLiteral("02");
    v.Vende(QStringLiteral("000001"), 1, 50);
    v.Receber(50, {{"14/04/2024", 50}});
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(
        v.Le(QStringLiteral("DocuRec"), Colunas({"CodEmpresa", "CodDocto", "CodCliente", "TipoDocto", "CodOper"})),
        (Linhas{{"02", "01/01000042-A", "00000123", "DP", "101"}}));
    EXPECT_EQ(v.Le(QStringLiteral("Movirec"), Colunas({"CodEmpresa", "CodDocto"})), (Linhas{{"02", "01/01000042-A"}}));
}

// The 80 is split into 50 on instalments and 30 on a freight letter. Both kinds of payment are
// present, yet the single instalment must give one document, not one for each kind.
TEST(FinalizaReceber, ReceberECartaFreteGravamAsParcelasUmaVezSo)
{
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 1, 80);
    v.Receber(50, {{"14/04/2024", 50}});
    v.enc().SetVlrCartaFrete(30);
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Conta(QStringLiteral("DocuRec")), 1);
}

// Cash already covered the sale, so the whole letter went out as change: nothing of it was
// used, yet the carrier still owes all of it.
TEST(FinalizaReceber, CartaFreteTodaEmTrocoAindaGravaAParcelaDaCarta)
{
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 1, 80);
    v.enc().SetVlrDinheiro(80);
    // Nothing counts as received against the sale, but the instalment list still holds the
    // letter's full 150, and that list is what must reach DocuRec.
    v.Receber(0, {{"19/03/2024", 150}});
    auto carta = std::make_unique<TCartaFrete>();
    carta->SetNumDocto(QStringLiteral("CF1"));
    carta->SetCodCliente(QStringLiteral("00000123"));
    carta->SetValor(150);
    // Used value 0 against a face value of 150: a close that looked only at the used value would
    // drop the document.
    carta->SetValorUtilizado(0);
    v.enc().GetCartasFrete()->Adiciona(std::move(carta));
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("DocuRec"), Colunas({"Dt_Vencimento", "ValorDocto"})),
              (Linhas{{"19/03/2024", "150"}}));
}

// With a 3% fee on 100, the document keeps its full value of 100, with a discount of 3 and 97
// paid. The settlement movement 04 carries the net 97, while the cash posting takes the full 100.
TEST(FinalizaConvenios, TaxaArredondadaNoDescontoLiquidoSemArredondarECaixaPeloValorCheio)
{
    FinalizaTeste v;
    v.params().ParaCad.LiquidarDocAVistaRec = QStringLiteral("S");
    v.Vende(QStringLiteral("000001"), 1, 100);
    v.Convenio("0003", 100, 3);
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("DocuRec"),
                   Colunas({"CodDocto", "CodCliente", "Situacao", "ValorDocto", "ValorDesc", "ValorPago", "ContaCxa",
                            "TaxaRetencao", "CodVinculo", "TipoVinculo", "Observacao"})),
              (Linhas{{"CV0003-A", "C0003", "2", "100", "3", "97", "1.01", "3", "0003", "A",
                       "Ref. venda para matricula: M1"}}));
    EXPECT_EQ(v.Le(QStringLiteral("Movirec"), Colunas({"TipoMov", "ValorMov", "ValorDesc", "ContaCxa"})),
              (Linhas{{"01", "100", "3", ""}, {"04", "97", "0", "1.01"}}))
        << "the entry keeps the agreement's own (empty) account";
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"Historico", "ValorMov", "ContaCx"})),
              (Linhas{{"Ref. Convenio do Cupom 01000042", "100", "1.01"}}));
    EXPECT_EQ(
        v.Le(QStringLiteral("ConvEnceFat"), Colunas({"CodPedido", "Convenio", "Matricula", "Conveniado", "Valor"})),
        (Linhas{{"01000042", "0003", "M1", "ASSOCIADO", "100"}}));
}

// The cash must show two postings, 20 and 30, and not one of 50.
TEST(FinalizaConvenios, DoisConveniosLiquidadosLancamCadaUmOSeu)
{
    FinalizaTeste v;
    v.Vende(QStringLiteral("000001"), 1, 50);
    v.Convenio("0003", 20, 0);
    v.Convenio("0004", 30, 0).SetMatricula(QStringLiteral("M2"));
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ValorMov"})), (Linhas{{"20"}, {"30"}}));
}

// Matricula numbers the cards in the order they were added, from 0: 0009 gets 0 and 0008 gets 1,
// although 0008 comes first in the expected rows. With GeraRec "N" the sale still closes, but the
// agreement rows, the documents and their movements are all absent.
TEST(FinalizaCartoes, DoisCartoesGravamMatricula0E1ESemGeraRecNenhumDocumento)
{
    for (const char* geraRec : {"S", "N"}) {
        FinalizaTeste v;
        v.enc().GetTipoOperacao()->SetGeraRec(QLatin1String(geraRec));
        v.Vende(QStringLiteral("000001"), 1, 30);
        v.Cartao("0009", 20);
        v.Cartao("0008", 10);
        ASSERT_TRUE(v.Finaliza()) << geraRec;
        const Linhas conv =
            v.Le(QStringLiteral("ConvEnceFat"), Colunas({"Convenio", "Matricula", "Conveniado", "Valor"}));
        const Linhas docs = v.Le(QStringLiteral("DocuRec"), Colunas({"CodDocto", "Situacao", "TipoVinculo"}));
        if (QLatin1String(geraRec) == u"S") {
            EXPECT_EQ(conv, (Linhas{{"0008", "1", "", "10"}, {"0009", "0", "", "20"}}));
            EXPECT_EQ(docs, (Linhas{{"NSU1-A", "1", "S"}, {"NSU2-A", "1", "S"}}));
        } else {
            EXPECT_TRUE(conv.empty());
            EXPECT_TRUE(docs.empty());
            EXPECT_EQ(v.Conta(QStringLiteral("Movirec")), 0);
        }
    }
}

// The values are picked so that each change made on writing shows in PreTerc. Check digits are
// joined on: 1234 and 5 give 12345, 99 and 8 give 998, 100 and 7 give 1007. The 50-letter name is
// cut to 45, and the CPF loses its dots but keeps its hyphen. The caller owns the returned cheque.
std::unique_ptr<TCheque> Cheque(const char* numero, const char* emissao, const char* entrada, double valor)
{
    auto c = std::make_unique<TCheque>();
    c->SetBanco(QStringLiteral("001"));
    c->SetAgencia(QStringLiteral("1234"));
    c->SetDigAgencia(QStringLiteral("5"));
    c->SetConta(QStringLiteral("99"));
    c->SetDigConta(QStringLiteral("8"));
    c->SetNumCheque(QLatin1String(numero));
    c->SetDigCheque(QStringLiteral("7"));
    c->SetDtEmissao(QLatin1String(emissao));
    c->SetDtEntrada(QLatin1String(entrada));
    c->SetValor(valor);
    c->SetCliente(QString(50, QLatin1Char('E')));
    c->SetCnpjCpf(QStringLiteral("123.456.789-01"));
    c->SetTelefone(QStringLiteral("(11) 5555-1234"));
    return c;
}

// One cheque of 30 enters on the day of the sale and one of 70 a month later. GerarCXAPre changes
// only the cash posting: "S" counts the 30, "T" counts 30 + 70 = 100. The PreTerc rows are the
// same in both cases.
TEST(FinalizaCheques, DocumentoSemPontoEBarraEChequesContadosNoPreDatadoPeloParametro)
{
    struct Caso {
        const char* gerarCxaPre;
        Linhas caixa;
    };
    for (const Caso& c : {Caso{"S", {{"1.02", "30"}}}, Caso{"T", {{"1.02", "100"}}}}) {
        FinalizaTeste v;
        v.params().ParamEcf.GerarCXAPre = QLatin1String(c.gerarCxaPre);
        // The cheques carry bank 001, while the bank is registered as 0001; the expected name
        // BANCO UM shows that the two are matched.
        v.banco.Insere(QStringLiteral("Bancos"), {{{QStringLiteral("CodBanco"), QStringLiteral("0001")},
                                                   {QStringLiteral("NomeBanco"), QStringLiteral("BANCO UM")}}});
        v.Vende(QStringLiteral("000001"), 1, 100);
        v.enc().SetCheques(std::make_unique<TColCheques>());
        v.enc().GetCheques()->Adiciona(Cheque("100", "15/03/2024", "15/03/2024", 30));
        v.enc().GetCheques()->Adiciona(Cheque("101", "15/03/2024", "15/04/2024", 70));
        v.enc().SetVlrCheque(30);
        v.enc().SetVlrChPreDatado(70);
        ASSERT_TRUE(v.Finaliza()) << c.gerarCxaPre;
        EXPECT_EQ(v.Le(QStringLiteral("PreTerc"),
                       Colunas({"CodAgen", "Conta", "NumCheque", "NomeBanco", "Sacado", "CgcCpf", "Dt_Entrada",
                                "VlrCheque", "Historico", "NumDocOrig", "CodCliente", "Telefone"})),
                  (Linhas{{"12345", "998", "1007", "BANCO UM", std::string(45, 'E'), "123456789-01", "15/03/2024", "30",
                           "REF. A PDV FISCAL 01000042 DO DIA 15/03/24", "5601000042", "00000123", "(11) 5555-1234"},
                          {"12345", "998", "1017", "BANCO UM", std::string(45, 'E'), "123456789-01", "15/04/2024", "70",
                           "REF. A PDV FISCAL 01000042 DO DIA 15/03/24", "5601000042", "00000123", "(11) 5555-1234"}}))
            << c.gerarCxaPre;
        EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ContaCx", "ValorMov"})), c.caixa) << c.gerarCxaPre;
    }
}

// The credit D1 opens with 50, of which 10 is already used, so 40 is free. Using 20 raises the
// used value to 30 and adds an M row of 20; using 60 is more than the 40 and must be refused.
TEST(FinalizaCreditos, UsoZeroNaoGravaUsoAtualizaESaldoInsuficienteRecusa)
{
    for (double usado : {20.0, 60.0}) {
        FinalizaTeste v;
        v.CreditoAberto(0, "D1", 50, 10);
        v.Vende(QStringLiteral("000001"), 1, usado);
        v.enc().SetCreditos(std::make_unique<TColCreditos>());
        // The second credit, D2, has a use of 0 and no row in the table. It must neither add a row
        // nor stop the close.
        for (double valor : {usado, 0.0}) {
            auto c = std::make_unique<TCredito>();
            c->SetCodEmpresa(QStringLiteral("01"));
            c->SetTipoDocto(QStringLiteral("DV"));
            c->SetDocumento(valor > 0 ? QStringLiteral("D1") : QStringLiteral("D2"));
            c->SetCodCliente(QStringLiteral("00000123"));
            c->SetValorUtilizar(valor);
            v.enc().GetCreditos()->Add(std::move(c));
        }
        v.enc().SetVlrCredito(usado);
        const QStringList colunas = Colunas({"TipoRegistro", "Documento", "ValorMovimento", "ValorAproveitado"});
        // Taken before the close, so the refused case can show that the rows are exactly as they
        // were.
        const Linhas antes = v.Le(QStringLiteral("Creditos"), colunas);
        if (usado < 40) {
            ASSERT_TRUE(v.Finaliza());
            EXPECT_EQ(v.Le(QStringLiteral("Creditos"), Colunas({"TipoRegistro", "Documento", "ValorMovimento",
                                                                "ValorAproveitado", "UsuAlteracao"})),
                      (Linhas{{"C", "D1", "50", "30", ""}, {"M", "D1", "20", "0", "CAIXA1"}}));
            continue;
        }
        MessageScript script;
        script.ExpectMatching(QStringLiteral("corretamente:Erro ao tentar atualizar o crédito\nSaldo de crédito "
                                             "insuficiente.$"),
                              mtAlerta, mbOk);
        EXPECT_FALSE(v.Finaliza());
        EXPECT_EQ(v.Le(QStringLiteral("Creditos"), colunas), antes);
    }
}

// Only the down payment of 20 goes to the cash; the 100 to be received becomes one open document
// against the financing company. The due dates differ on purpose in the expectations: 25/03/2024
// on the document and 16/03/2024 on its movement.
TEST(FinalizaFinanciamentos, LinhaEntradaNoCaixaEReceberDaFinanceiraComSeusVencimentos)
{
    FinalizaTeste v;
    v.Financiamento();
    v.Vende(QStringLiteral("000001"), 1, 100);
    ASSERT_TRUE(v.Finaliza());
    EXPECT_EQ(v.Le(QStringLiteral("Financiamento"),
                   Colunas({"CodVenda", "TipoVenda", "CodFinanceira", "CodPlano", "DescFormaPgto", "ValorEntrada",
                            "NumPrestacoes", "ValorReceber", "DataEntrada"})),
              (Linhas{{"01000042", "56", "07", "P1", "CREDIARIO", "20", "5", "100", "15/03/2024"}}));
    EXPECT_EQ(v.Le(QStringLiteral("DocuRec"),
                   Colunas({"TipoDocto", "CodDocto", "CodCliente", "Dt_Vencimento", "Situacao", "CodVinculo",
                            "CodFormaVinculo", "CodPlanoVinculo", "TipoVinculo", "ContaCxa"})),
              (Linhas{{"FI", "01000042-A", "F0000007", "25/03/2024", "1", "07", "F1", "P1", "F", ""}}));
    EXPECT_EQ(v.Le(QStringLiteral("Movirec"), Colunas({"TipoMov", "Dt_Vencimento", "ValorMov"})),
              (Linhas{{"01", "16/03/2024", "100"}}));
    EXPECT_EQ(v.Le(QStringLiteral("Movimen"), Colunas({"ValorMov"})), (Linhas{{"20"}})) << "the down payment";
}

// The operation comes first: with GeraRec "N" there is no document. After that, UsaSistemaWeb
// picks who decides, GeraRecFinancPDV when it is true and the financing company's own record when
// it is false.
TEST(FinalizaFinanciamentos, ReceberDaFinanceiraPelaOperacaoEPeloSistemaWebOuPeloCadastro)
{
    struct Caso {
        const char* nome;
        const char* geraRecOperacao;
        bool usaSistemaWeb;
        bool geraRecFinancPdv;
        const char* geraRecFinanceira;
        qint64 documentos;
    };
    // In the first four rows the switch that should be ignored is set against the one that
    // decides, so reading the wrong one changes the count. In "sistema web manda", for example,
    // the company's "N" would give 0 where 1 is expected.
    const Caso casos[] = {
        {"cadastro da financeira", "S", false, false, "S", 1}, {"cadastro sem receber", "S", false, true, "N", 0},
        {"sistema web manda", "S", true, true, "N", 1},        {"sistema web nao manda", "S", true, false, "S", 0},
        {"operacao sem GeraRec", "N", false, false, "S", 0},
    };
    for (const Caso& c : casos) {
        FinalizaTeste v;
        v.enc().GetTipoOperacao()->SetGeraRec(QLatin1String(c.geraRecOperacao));
        v.params().ParamEcf.UsaSistemaWeb = c.usaSistemaWeb;
        v.params().ParaWEB.GeraRecFinancPDV = c.geraRecFinancPdv;
        v.Financiamento(c.geraRecFinanceira);
        v.Vende(QStringLiteral("000001"), 1, 100);
        ASSERT_TRUE(v.Finaliza()) << c.nome;
        // The financing row itself is written in every case; only the receivable depends on the
        // switches.
        EXPECT_EQ(v.Conta(QStringLiteral("Financiamento")), 1) << c.nome;
        EXPECT_EQ(v.Conta(QStringLiteral("DocuRec")), c.documentos) << c.nome;
    }
}

} // namespace
