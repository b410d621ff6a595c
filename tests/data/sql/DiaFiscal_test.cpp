// The fiscal day records on a real database: Z reduction rows, withdrawal numbers, the
// machines still in use, the month's single day and the day's management reports.
#include "VendaTeste.h"

#include "core/config/classDadosReducaoZ.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classRelGerencial.h"
#include "core/registros/classSangriaSuprimento.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

using sql::teste::Linhas;
using sql::teste::VendaTeste;

// The fixed day these tests date their records by. The texts "15/03/2024" and "14/03/2024" passed
// to the lookups and expected in the rows are this day and the one before, so moving it means
// changing those strings as well.
const QDate kHoje(2024, 3, 15);

// A coupon header of company 01 on the day and machine given.
void Cupom(VendaTeste& v, const char* cupom, const QDate& dia, const char* maquina = "001", double desconto = 0,
           const char* cancelado = "N")
{
    // Company and Pdv are fixed, so two coupons in one database differ by their number. The
    // machine is a separate column: a coupon of machine 002 still carries Pdv 0001.
    v.banco.Insere(QStringLiteral("Encerra"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                {QStringLiteral("Pdv"), QStringLiteral("0001")},
                                                {QStringLiteral("Cupom"), QLatin1String(cupom)},
                                                {QStringLiteral("Dt_Movimento"), dia},
                                                {QStringLiteral("Maquina"), QLatin1String(maquina)},
                                                {QStringLiteral("VlrDesconto"), desconto},
                                                {QStringLiteral("Cancelado"), QLatin1String(cancelado)}}});
}

// A coupon line holds no date, so it belongs to a day only through the header with the same
// number, which Cupom inserts.
void ItemCupom(VendaTeste& v, const char* cupom, const char* item, const char* produto, double quantidade, double total,
               const char* maquina = "001")
{
    // The unit price is worked out from the total, so the quantity must not be zero: 2 units with
    // a total of 10 are stored at 5 each. Each line is taxed at 17%, which the rate report below
    // relies on.
    v.banco.Insere(QStringLiteral("VendPdv"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                {QStringLiteral("Pdv"), QStringLiteral("0001")},
                                                {QStringLiteral("Cupom"), QLatin1String(cupom)},
                                                {QStringLiteral("Item"), QLatin1String(item)},
                                                {QStringLiteral("CodProd"), QLatin1String(produto)},
                                                {QStringLiteral("Maquina"), QLatin1String(maquina)},
                                                {QStringLiteral("Quantidade"), quantidade},
                                                {QStringLiteral("VlrUnit"), total / quantidade},
                                                {QStringLiteral("VlrDesc"), 0.0},
                                                {QStringLiteral("TotalItem"), total},
                                                {QStringLiteral("AliqIcms"), 17.0},
                                                {QStringLiteral("CodAliqICMS"), QStringLiteral("T17")},
                                                {QStringLiteral("Cancelado"), QStringLiteral("N")}}});
}

// Builds a new reduction on each call, owned by the caller, so a test can change the day or the
// CRZ of one without touching another. The amounts are small and different from each other, so a
// total taken from the wrong field shows in the expected rows.
std::unique_ptr<TDadosReducaoZ> Reducao()
{
    auto r = std::make_unique<TDadosReducaoZ>();
    TDadosReducaoZ& d = *r;
    d.NumeroSerie = QStringLiteral("SIM0000000000000001");
    d.DataMovimento = kHoje;
    d.NumeroEcf = QStringLiteral("001");
    d.CRZ = QStringLiteral("12");
    d.CRO = QStringLiteral("3");
    d.GrandeTotal = 1000;
    d.Cancelamentos = 5;
    d.Descontos = 2;
    d.Acrescimos = 3;
    d.OperacoesNaoFiscais = 25;
    d.COO = QStringLiteral("000050");
    d.DataReducao = kHoje;
    d.HoraReducao = QStringLiteral("23:10:00");
    // The two rates add up to 100, the net sale. With the cancellations of 5 and the discounts of
    // 2 the gross sale is 107, the figure expected wherever this reduction is stored.
    for (const auto& [codigo, valor] : {std::pair{"T17", 60.0}, std::pair{"F", 40.0}}) {
        auto a = std::make_unique<TAliquota>();
        a->SetCodigo(QLatin1String(codigo));
        a->SetValor(valor);
        // The sequence is taken from the count before the rate is added, so T17 gets 1 and F gets
        // 2. It has to be set before the move below, which leaves the pointer empty.
        a->SetSequencia(int(d.Aliquotas.Count()) + 1);
        d.Aliquotas.Adiciona(std::move(a));
    }
    return r;
}

// Stores the same reduction in two databases, one without coupons and one with them. The printer's
// figures come out alike in both, and only the first and last COO, which are read from the coupon
// headers, differ.
TEST(ReducaoZ, DiaSemCuponsGravaCoosVaziosEComCuponsOPrimeiroEOUltimo)
{
    VendaTeste v;
    const auto r = Reducao();
    const TDadosReducaoZ& d = *r;
    EXPECT_TRUE(v.dm().GravaReducaoZ(d));
    EXPECT_TRUE(v.dm().GravaEcfGeral(d));
    const QStringList colunas = {QStringLiteral("COOInicial"), QStringLiteral("COOFinal"), QStringLiteral("VendaBruta"),
                                 QStringLiteral("ContadorReducoes")};
    EXPECT_EQ(v.Le(QStringLiteral("ReducaoZ_C"), colunas), (Linhas{{"", "", "107", "12"}}));
    // One row is written for each rate. They are expected in text order, F before T17, not in the
    // order in which the rates were added.
    EXPECT_EQ(v.Le(QStringLiteral("ReducaoZ_I"), {QStringLiteral("ICMS"), QStringLiteral("ValorICMS")}),
              (Linhas{{"F", "40"}, {"T17", "60"}}));
    // The general record keeps the CRZ 12 padded to ten digits, and the net sale: 107 less 5
    // cancelled and 2 discounted is 100.
    EXPECT_EQ(v.Le(QStringLiteral("ECFGeral"),
                   {QStringLiteral("PDV"), QStringLiteral("NUMULTRED"), QStringLiteral("TOTVENDLIQ")}),
              (Linhas{{"0001", "0000000012", "100"}}));

    VendaTeste outro;
    // The higher number goes in first, so the first and last COO must be found by number and not
    // by the order of insertion. Coupon 000099 is of the day before, and would turn up as the last
    // COO if the day were not part of the search.
    Cupom(outro, "000044", kHoje);
    Cupom(outro, "000043", kHoje);
    Cupom(outro, "000099", kHoje.addDays(-1));
    outro.dm().GravaReducaoZ(d);
    EXPECT_EQ(outro.Le(QStringLiteral("ReducaoZ_C"), colunas), (Linhas{{"000043", "000044", "107", "12"}}));
}

TEST(ReducaoZ, DadosDaReducaoGravadosUmaVez)
{
    VendaTeste v;
    const auto r = Reducao();
    const TDadosReducaoZ& d = *r;
    EXPECT_TRUE(v.dm().GravaDadosReducaoZ(d));
    // The second call has to answer true as well, while the tables read below still hold one
    // header and one set of six totalisers. A caller may therefore repeat the write without
    // doubling the day.
    EXPECT_TRUE(v.dm().GravaDadosReducaoZ(d));
    EXPECT_EQ(v.Le(QStringLiteral("reducoesz"), {QStringLiteral("crz"), QStringLiteral("coo"),
                                                 QStringLiteral("vendabrutadiaria"), QStringLiteral("horaemissao")}),
              (Linhas{{"12", "000050", "107", "23:10:00"}}));
    // Every totaliser of the printer's Z, cancellations, discounts, surcharges and the
    // non-fiscal operations after the indexes: 60 + 40 + 5 + 2 is the gross sale (the rates
    // hold the surcharge), the surcharge and the non-fiscal operations no part of it.
    EXPECT_EQ(v.Le(QStringLiteral("detalhereducoesz"),
                   {QStringLiteral("sequencia"), QStringLiteral("codigoaliquota"), QStringLiteral("valoracumulado")}),
              (Linhas{{"1", "T17", "60"},
                      {"2", "F", "40"},
                      {"3", "Can-T", "5"},
                      {"4", "DT", "2"},
                      {"5", "AT", "3"},
                      {"6", "OPNF", "25"}}));
    // GravaDadosReducaoZ fills reducoesz and detalhereducoesz, while the tables ReducaoZ_C and
    // ReducaoZ_I are filled by GravaReducaoZ. A reduction stored only by the first must not pass
    // for one stored by the second.
    EXPECT_TRUE(v.dm().VerificaReducaoZGravada(d.NumeroSerie, QStringLiteral("15/03/2024")) == false)
        << "the PAF-ECF rows are not the Convênio 57/95 header";
}

TEST(ReducaoZ, UltimaReducaoECrzDoDia)
{
    VendaTeste v;
    // Starts with some text so that the empty result proves the lookup clears the variable when
    // the day has no reduction, instead of leaving the old value in it.
    QString crz = QStringLiteral("lixo");
    v.dm().BuscaCrz(QStringLiteral("15/03/2024"), crz);
    EXPECT_TRUE(crz.isEmpty());
    EXPECT_EQ(
        v.dm().BuscaUltimaReducaoZ(QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("SIM0000000000000001")),
        nullptr);
    // Two consecutive days are stored, CRZ 11 and then 12, so the search for the last one has a
    // wrong candidate to reject.
    auto anterior = Reducao();
    anterior->DataMovimento = kHoje.addDays(-1);
    anterior->CRZ = QStringLiteral("11");
    v.dm().GravaDadosReducaoZ(*anterior);
    v.dm().GravaDadosReducaoZ(*Reducao());
    const auto ultima =
        v.dm().BuscaUltimaReducaoZ(QStringLiteral("01"), QStringLiteral("001"), QStringLiteral("SIM0000000000000001"));
    ASSERT_NE(ultima, nullptr);
    EXPECT_EQ(ultima->CRZ, QStringLiteral("12"));
    EXPECT_EQ(ultima->DataMovimento, kHoje);
    EXPECT_DOUBLE_EQ(ultima->VendaBrutaDiaria, 107);
    // The record found carries the header alone. Its list of rates is empty although two were
    // stored with it, so a caller must not read rates from it.
    EXPECT_EQ(ultima->Aliquotas.Count(), 0);
    // BuscaCrz is given only a day, so the printer is set to answer the serial number under which
    // both reductions were stored.
    v.impressora().numeroSerie = QStringLiteral("SIM0000000000000001");
    v.dm().BuscaCrz(QStringLiteral("14/03/2024"), crz);
    EXPECT_EQ(crz, QStringLiteral("11"));
}

// A printer whose driver reads none of its Z: the day each Z closes is the last one of its
// documents after the Z before, and the Z keeps its own COO and the printer's grand total,
// the running total of the coupons (every item at its value, cancelled or not, and the
// surcharges) where the driver answers none, once per day.
TEST(ReducaoZ, SemDadosDaImpressoraGuardaDiaCooEGrandeTotal)
{
    VendaTeste v;
    const QString serie = QStringLiteral("SIM0000000000000001");
    EXPECT_FALSE(v.dm().BuscaDiaSemReducao(QStringLiteral("001"), serie).isValid()) << "no document yet";
    // A cancelled coupon with lines of 10 and 5. It still counts in the running total, which makes
    // the 14th worth 15.
    Cupom(v, "000010", kHoje.addDays(-1), "001", 0, "S");
    ItemCupom(v, "000010", "001", "000001", 1, 10);
    ItemCupom(v, "000010", "002", "000002", 2, 5);
    Cupom(v, "000012", kHoje);
    ItemCupom(v, "000012", "001", "000001", 1, 20);
    // Cupom has no argument for a surcharge, so it is set afterwards. The 15th is then worth 20
    // plus 0.5, that is 20.5.
    v.banco.con().ExecutaDireto(QStringLiteral("update Encerra set VlrAcrescimo = 0.5 where Cupom = '000012'"));
    // Dated the 16th, later than the coupons of machine 001. If the machine were ignored, the
    // search below would answer the 16th instead of the 15th.
    Cupom(v, "000099", kHoje.addDays(1), "002"); // another till's
    // Both the 14th and the 15th are open at this point, and the later one is answered.
    EXPECT_EQ(v.dm().BuscaDiaSemReducao(QStringLiteral("001"), serie), kHoje) << "the last unreduced day";

    // Stores one Z of machine 001. The COO is that of the Z itself and becomes COOFinal, padded to
    // six digits. A grand total of -1 means that the driver gave none, and the total is then
    // worked out from the coupons.
    const auto reducao = [&](const QDate& dia, qint64 coo, double grandeTotal) {
        TReducaoZSemDados z{serie, QStringLiteral("001"), dia, coo, QStringLiteral("1"), grandeTotal};
        EXPECT_TRUE(v.dm().GravaReducaoZSemDados(z));
    };
    // The older day is closed first, and the search must go on answering the 15th, which is still
    // open.
    reducao(kHoje.addDays(-1), 11, -1);
    EXPECT_EQ(v.dm().BuscaDiaSemReducao(QStringLiteral("001"), serie), kHoje);
    reducao(kHoje, 13, -1);
    // COO 99 and total 777 differ from the first call on purpose. Had the repeat overwritten the
    // row, they would show in place of 000013 and 35.5.
    reducao(kHoje, 99, 777); // the same Z once more: kept as first stored
    EXPECT_FALSE(v.dm().BuscaDiaSemReducao(QStringLiteral("001"), serie).isValid()) << "every day reduced";
    // A day without coupons: the first COO stays empty and the gross sale is 0, while the grand
    // total is the 900.5 passed in and not the 35.5 of the coupons.
    reducao(kHoje.addDays(2), 14, 900.5); // the printer's own answer
    // VendaBruta is the sale of one day and TotalizadorGeral the sum up to that day: 10 + 5 = 15
    // on the 14th, then 15 + 20.5 = 35.5 on the 15th. The reduction counter stays empty in all
    // three rows because it is not among the data passed.
    EXPECT_EQ(v.Le(QStringLiteral("ReducaoZ_C"), {QStringLiteral("DataReducao"), QStringLiteral("COOInicial"),
                                                  QStringLiteral("COOFinal"), QStringLiteral("ContadorReducoes"),
                                                  QStringLiteral("VendaBruta"), QStringLiteral("TotalizadorGeral")}),
              (Linhas{{"14/03/2024", "000010", "000011", "", "15", "15"},
                      {"15/03/2024", "000012", "000013", "", "20,5", "35,5"},
                      {"17/03/2024", "", "000014", "", "0", "900,5"}}));
}

// Records a withdrawal without setting its number, so GravaSangria has to pick CodSangria itself
// from what the table already holds.
void NovaSangria(VendaTeste& v)
{
    TSangriaSuprimento s;
    s.SetData(kHoje);
    s.SetValor(10);
    s.SetDebCred(QStringLiteral("D"));
    EXPECT_TRUE(v.dm().GravaSangria(s));
}

// The next number is the highest one in the table plus one, padded to five digits. Each case seeds
// at most one row, records two withdrawals and compares all the codes in the table.
TEST(Sangria, NumerosSeguemOMaiorNumericoDaTabela)
{
    struct Caso {
        const char* nome;
        const char* existente;
        std::vector<std::string> esperados;
    };
    // The last case is why the highest must be found as a number. As text "99999" sorts after
    // "100000", so a text maximum would give 100000 a second time. Past five digits the code
    // simply grows. The expected codes are in text order, which puts 100000 before 99999.
    const std::vector<Caso> casos = {
        {"tabela_vazia", nullptr, {"00001", "00002"}},
        {"depois_de_00041", "00041", {"00041", "00042", "00043"}},
        {"depois_de_99999", "99999", {"100000", "100001", "99999"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        VendaTeste v;
        // With no existing code the table stays empty, and numbering has to start at 00001.
        if (caso.existente)
            v.banco.Insere(QStringLiteral("Sangria"),
                           {{{QStringLiteral("CodSangria"), QLatin1String(caso.existente)}}});
        NovaSangria(v);
        NovaSangria(v);
        std::vector<std::string> codigos;
        for (const auto& linha : v.Le(QStringLiteral("Sangria"), {QStringLiteral("CodSangria")}))
            codigos.push_back(linha[0]);
        EXPECT_EQ(codigos, caso.esperados);
    }
}

// Two modules on their own connections record withdrawals at the same time, each taking its
// numbers from the same table. A number read by both before either has committed would be given
// out twice.
TEST(Sangria, DuasConexoesAoMesmoTempoTomamNumerosDistintos)
{
    VendaTeste v;
    v.banco.Insere(QStringLiteral("Sangria"), {{{QStringLiteral("CodSangria"), QStringLiteral("00041")}}});
    // The body of each thread. Every withdrawal has its own transaction, so the two threads can
    // alternate after each record instead of one holding the table for all of its hundred.
    auto grava = [&v](TDmFireBird* dm) {
        TSangriaSuprimento s;
        s.SetValor(1);
        for (int i = 0; i < 100; ++i) {
            dm->IniciaTransacao(1);
            dm->GravaSangria(s);
            dm->ConfirmaTransacao(1);
        }
    };
    // The connections are declared before the modules that borrow them through get(). Locals are
    // destroyed in reverse order, so the modules go first and are not left with a pointer to a
    // closed connection.
    auto c1 = v.banco.OutraConexao();
    auto c2 = v.banco.OutraConexao();
    TDmFireBird dm1;
    TDmFireBird dm2;
    dm1.TrocaConexao(c1.get(), v.banco.Caminho());
    dm2.TrocaConexao(c2.get(), v.banco.Caminho());
    std::thread t1(grava, &dm1);
    std::thread t2(grava, &dm2);
    // Both threads must have ended before the table is read, or the count would miss late records.
    // A std::thread destroyed without being joined would also end the program.
    t1.join();
    t2.join();
    // The set drops repeated codes, so a number given out twice makes its size fall below 201,
    // which is the seeded row plus 2 times 100.
    std::set<std::string> codigos;
    for (const auto& linha : v.Le(QStringLiteral("Sangria"), {QStringLiteral("CodSangria")}))
        codigos.insert(linha[0]);
    EXPECT_EQ(codigos.size(), 201u) << "200 new numbers, all distinct, beside 00041";
    // The set is ordered by text, and with codes of five digits that is also the order of the
    // numbers. The smallest being 00041 shows that nothing was numbered below the seeded row.
    EXPECT_EQ(*codigos.begin(), "00041");
}

// The document passed in has no field set for the machine or the serial number, yet the stored row
// holds both, so GravaDocumentoEmitido fills them in itself.
TEST(DocumentoEmitido, MaquinaESerieDaImpressoraEDataDoComputador)
{
    VendaTeste v;
    TDemaisDocumentos doc;
    doc.COO = 51;
    doc.GNF = 4;
    doc.GRG = 2;
    doc.CDC = 1;
    doc.Denominacao = QStringLiteral("CN");
    doc.DataFinalEmissao = kHoje;
    doc.HoraFinalEmissao = QStringLiteral("10:01:02");
    v.dm().GravaDocumentoEmitido(doc);
    EXPECT_EQ(v.Le(QStringLiteral("demaisdocumentosecf"),
                   {QStringLiteral("maquina"), QStringLiteral("numserie"), QStringLiteral("datamovimento"),
                    QStringLiteral("COO"), QStringLiteral("Denominacao")}),
              (Linhas{{"001", "SIM0000000000000001", "15/03/2024", "51", "CN"}}));
    // A repeated document is an error for the caller, unlike a repeated Z reduction, which is
    // accepted and ignored.
    EXPECT_THROW(v.dm().GravaDocumentoEmitido(doc), ErroBancoDados) << "one row per document";
}

// A database made before receipts kept their payment: the till does not alter the back
// office's table, so the row is written without the payment and the operator is told what
// the register file will miss.
TEST(DocumentoEmitido, ReciboSemAsColunasDoPagamentoAvisaOQueSePerde)
{
    VendaTeste v;
    // Both columns are dropped before the first document is written, so the module meets the table
    // already in its older shape.
    v.banco.con().ExecutaDireto(QStringLiteral("alter table demaisdocumentosecf drop MeioPagamento"));
    v.banco.con().ExecutaDireto(QStringLiteral("alter table demaisdocumentosecf drop ValorPagamento"));
    TDemaisDocumentos recibo;
    recibo.COO = 52;
    recibo.GNF = 5;
    recibo.Denominacao = QStringLiteral("CN");
    recibo.DataFinalEmissao = kHoje;
    recibo.HoraFinalEmissao = QStringLiteral("10:01:02");
    recibo.MeioPagamento = QStringLiteral("Dinheiro");
    recibo.ValorPagamento = 20.0;
    // The script has to exist before the call that shows the message. Once it is verified and
    // cleared it expects nothing more, and the two documents that follow are written while it is
    // still in place.
    MessageScript script;
    script.Expect(QStringLiteral("O recibo não fiscal de COO 52 foi registrado sem o seu pagamento (Dinheiro R$ "
                                 "20,00): a tabela demaisdocumentosecf deste banco de dados não tem as colunas "
                                 "MeioPagamento e ValorPagamento.\rO arquivo do movimento do ECF não trará este "
                                 "pagamento. Avise o responsável pelo banco de dados."),
                  mtAlerta);
    v.dm().GravaDocumentoEmitido(recibo);
    script.VerifyAndClear();
    EXPECT_EQ(v.Le(QStringLiteral("demaisdocumentosecf"), {QStringLiteral("COO"), QStringLiteral("Denominacao")}),
              (Linhas{{"52", "CN"}}));
    // A document with no payment has nothing to lose, and says nothing.
    TDemaisDocumentos relatorio = recibo;
    // The copy gets its own COO because the same document cannot be stored twice. Only the means
    // of payment is cleared; the amount of 20 stays in the record.
    relatorio.COO = 53;
    relatorio.MeioPagamento.clear();
    relatorio.Denominacao = QStringLiteral("RG");
    v.dm().GravaDocumentoEmitido(relatorio);
    // The operator was told once for the run; the next receipt is still recorded, quietly.
    recibo.COO = 54;
    v.dm().GravaDocumentoEmitido(recibo);
    EXPECT_EQ(v.Le(QStringLiteral("demaisdocumentosecf"), {QStringLiteral("COO"), QStringLiteral("Denominacao")}),
              (Linhas{{"52", "CN"}, {"53", "RG"}, {"54", "CN"}}));
}

// A registered printer has two numbers: maquina is its key in the register, and NumeroMaquina is
// the one compared with the sale tables. The brand is read as UTF-8 because DEMONSTRAÇÃO has
// accented letters, which would be garbled as Latin-1.
void Maquina(VendaTeste& v, const char* maquina, const char* numero, const char* marca)
{
    v.banco.Insere(QStringLiteral("PDVFISC"), {{{QStringLiteral("codempresa"), QStringLiteral("01")},
                                                {QStringLiteral("maquina"), QLatin1String(maquina)},
                                                {QStringLiteral("NumeroMaquina"), QLatin1String(numero)},
                                                {QStringLiteral("Marca"), QString::fromUtf8(marca)}}});
}

// The printer register's machine numbers as a back office keeps them, against the ECF number
// the printer answers and the sale tables hold: in one form alike, or the register's shorter
// ("2", as the demo's shop keeps it) than the drivers' four digits.
TEST(MaquinaEmUso, OutraMaquinaQueVendeuHojeSemReducao)
{
    // The same position in both arrays is the same machine: 0 is this till, 1 the demonstration
    // printer, 2 the other machine. In the second form the register's "2" has to match "0002" in
    // the sales, which a plain comparison of text would not do.
    struct Forma {
        const char* nome;
        const char* registro[3]; // NumeroMaquina of this one, the demonstration one, the other
        const char* ecf[3];      // the same machines' numbers in the sale tables
    } formas[] = {
        {"alike", {"001", "003", "002"}, {"001", "003", "002"}},
        {"register shorter", {"1", "3", "2"}, {"0001", "0003", "0002"}},
    };
    for (const Forma& f : formas) {
        SCOPED_TRACE(f.nome);
        VendaTeste v;
        // The ECF number answered by the printer tells which registered machine is this one, so it
        // is given in the form the sale tables use.
        v.impressora().ecf = QLatin1String(f.ecf[0]);
        EXPECT_FALSE(v.dm().VerificaMaquinaEmUso()) << "no machine";
        Maquina(v, "001", f.registro[0], "BEMATECH");     // this one
        Maquina(v, "003", f.registro[1], "DEMONSTRAÇÃO"); // a demonstration printer
        // This machine and the demonstration one both have sales today, so the answer of false
        // below comes from skipping them and not from their having sold nothing.
        Cupom(v, "000001", kHoje, f.ecf[0]);
        ItemCupom(v, "000001", "001", "P1", 1, 1, f.ecf[0]);
        Cupom(v, "000002", kHoje, f.ecf[1]);
        ItemCupom(v, "000002", "001", "P1", 1, 1, f.ecf[1]);
        EXPECT_FALSE(v.dm().VerificaMaquinaEmUso()) << "this machine and demonstration ones are skipped";
        Maquina(v, "002", f.registro[2], "EPSON");
        EXPECT_FALSE(v.dm().VerificaMaquinaEmUso()) << "a machine that sold nothing today";
        // With a sale today and no reduction, the third machine is the first to count as in use.
        Cupom(v, "000003", kHoje, f.ecf[2]);
        ItemCupom(v, "000003", "001", "P1", 1, 1, f.ecf[2]);
        EXPECT_TRUE(v.dm().VerificaMaquinaEmUso());
        // The stored reduction names the machine by its ECF number, as the sales do, and carries
        // today's date. That is enough to release the machine, even with a serial number that no
        // other record here has.
        v.banco.Insere(QStringLiteral("ReducaoZ_C"), {{{QStringLiteral("NumSerie"), QStringLiteral("X2")},
                                                       {QStringLiteral("DataReducao"), kHoje},
                                                       {QStringLiteral("Maquina"), QLatin1String(f.ecf[2])}}});
        EXPECT_FALSE(v.dm().VerificaMaquinaEmUso()) << "its reduction of today is stored";
    }
}

TEST(DiaUnicoMovimento, DiasDistintosDoMesDepoisDaDataInicial)
{
    struct Caso {
        const char* nome;
        std::vector<int> dias;
        bool esperado;
    };
    // Exactly one distinct day after the start must have coupons. Three coupons on the 5th are one
    // day, so true. For 1 and 5, the 1st is the start date itself and drops out, which leaves one.
    // Days 2 and 3 make two, and an empty month makes none, so both are false.
    const std::vector<Caso> casos = {
        {"segundo_e_terceiro", {2, 3}, false},
        {"so_o_quinto", {5, 5, 5}, true},
        {"data_inicial_nao_conta", {1, 5}, true},
        {"nenhum", {}, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        VendaTeste v;
        int n = 0;
        // The counter gives each coupon its own number, 000001 and up, so several can fall on the
        // same day. The temporary text lives until the call ends, which keeps the pointer passed
        // to Cupom valid.
        for (int dia : caso.dias)
            Cupom(v, QStringLiteral("%1").arg(++n, 6, 10, QLatin1Char('0')).toLatin1().constData(),
                  QDate(2024, 3, dia));
        EXPECT_EQ(v.dm().VerificaDiaUnicoMovimento(QStringLiteral("01"), QStringLiteral("001"), QDate(2024, 3, 1)),
                  caso.esperado);
    }
}

void Grupo(VendaTeste& v, const char* codigo, const char* descricao)
{
    v.banco.Insere(QStringLiteral("GruProd"), {{{QStringLiteral("CodGrupo"), QLatin1String(codigo)},
                                                {QStringLiteral("Descricao"), QLatin1String(descricao)}}});
}

// The group is not checked here, so a product can point to one that GruProd does not have, as the
// test below needs.
void ProdutoDoGrupo(VendaTeste& v, const char* codigo, const char* grupo)
{
    v.Produto(QLatin1String(codigo), 1, 0, {{QStringLiteral("CodGrupo"), QLatin1String(grupo)}});
}

// Adds up the lines of a day by product group, then the same lines by tax rate.
TEST(RelGerencialDia, SemGrupoECorteEm17)
{
    VendaTeste v;
    Grupo(v, "001", "MATERIAL DE LIMPEZA PESADA");
    ProdutoDoGrupo(v, "P1", "001");
    ProdutoDoGrupo(v, "P2", "");
    // Neither this group nor that of P2 is registered, so both products fall into one line, SEM
    // GRUPO, worth 3 + 4 = 7.
    ProdutoDoGrupo(v, "P3", "999");
    Cupom(v, "000001", kHoje);
    ItemCupom(v, "000001", "001", "P1", 2, 10);
    ItemCupom(v, "000001", "002", "P2", 1, 3);
    ItemCupom(v, "000001", "003", "P3", 1, 4);
    // An empty day gives a null pointer and not an empty list, so callers must test it before
    // reading.
    EXPECT_EQ(v.dm().BuscaRelGerencialDia(QStringLiteral("14/03/2024")), nullptr) << "a day without lines";
    const auto linhas = v.dm().BuscaRelGerencialDia(QStringLiteral("15/03/2024"));
    ASSERT_NE(linhas, nullptr);
    ASSERT_EQ(linhas->Count(), 2);
    EXPECT_EQ(linhas->GetItem(0)->Descricao.GetTexto(), QStringLiteral("SEM GRUPO"));
    EXPECT_DOUBLE_EQ(linhas->GetItem(0)->Valor.GetValor(), 7);
    // The description is cut to its first 17 characters, spaces included, which ends it in the
    // middle of LIMPEZA.
    EXPECT_EQ(linhas->GetItem(1)->Descricao.GetTexto(), QStringLiteral("MATERIAL DE LIMPE"));
    EXPECT_DOUBLE_EQ(linhas->GetItem(1)->Quantidade.GetQuantidade(), 2);

    const auto aliquotas = v.dm().BuscaRelGerencialAliquotas(QStringLiteral("15/03/2024"));
    ASSERT_NE(aliquotas, nullptr);
    ASSERT_EQ(aliquotas->Count(), 1);
    // The base is the sum of the three lines, 10 + 3 + 4 = 17, and only happens to equal the rate.
    // The tax is 17% of it, 2.89, compared with a tolerance because the product is not exact in
    // binary.
    EXPECT_DOUBLE_EQ(aliquotas->GetItem(0)->GetBaseImposto(), 17);
    EXPECT_NEAR(aliquotas->GetItem(0)->GetValorImposto(), 2.89, 1e-9);
}

TEST(RelGerencialDia, PostoCortaEm2DecimaisEContaCadaDescontoUmaVez)
{
    VendaTeste v;
    // Has to be set before the report is asked for, since it selects the fuel station rules tested
    // here.
    v.params().ParamEcf.UsaPosto = QStringLiteral("S");
    Grupo(v, "010", "COMBUSTIVEIS");
    ProdutoDoGrupo(v, "GAS", "010");
    ProdutoDoGrupo(v, "ALC", "010");
    // The discount of 1 is on the header, and the coupon has three lines. Adding it up once for
    // each line would give a quantity of 3 and a value of -3 instead of 1 and -1.
    Cupom(v, "000001", kHoje, "001", 1.0);
    ItemCupom(v, "000001", "001", "GAS", 2, 10.129);
    ItemCupom(v, "000001", "002", "ALC", 1, 5);
    ItemCupom(v, "000001", "003", "ALC", 1, 5);
    const auto linhas = v.dm().BuscaRelGerencialDia(QStringLiteral("15/03/2024"));
    ASSERT_NE(linhas, nullptr);
    ASSERT_EQ(linhas->Count(), 2);
    EXPECT_EQ(linhas->GetItem(0)->Descricao.GetTexto(), QStringLiteral("COMBUSTIVEIS"));
    // GAS and ALC share group 010, so their lines make one total: 10.129 + 5 + 5 = 20.129.
    // Rounding would give 20.13.
    EXPECT_DOUBLE_EQ(linhas->GetItem(0)->Valor.GetValor(), 20.12) << "20,129 cut, not rounded";
    EXPECT_EQ(linhas->GetItem(1)->Descricao.GetTexto(), QStringLiteral("(DESCONTOS CUPOM)"));
    EXPECT_DOUBLE_EQ(linhas->GetItem(1)->Quantidade.GetQuantidade(), 1);
    EXPECT_DOUBLE_EQ(linhas->GetItem(1)->Valor.GetValor(), -1);
}

} // namespace
