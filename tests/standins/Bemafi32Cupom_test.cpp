// The fiscal coupon through libBEMAFI32.so: counters, totals and paper, not only the codes.
#include "Bemafi32Teste.h"

#include "platform/CodePage.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QRegularExpression>

namespace teste_bemafi {
namespace {

using CupomTest = Bemafi32Teste;

// Looks within one printed line at a time, case included, so a text the printer broke over two
// lines is not found.
bool PapelContem(const simecf::Estado& e, const QString& trecho)
{
    for (const QString& l : e.Papel())
        if (l.contains(trecho))
            return true;
    return false;
}

// Follows one sale from the open port to the printed change, then checks the counters, the day's
// totals and the paper against each other. The amounts: 25,00 + 4,50 after an item cancelled at
// 8,00, less 1,50 on the subtotal, gives 28,00; 30,00 is paid and 2,00 goes back.
TEST_F(CupomTest, VendaCompletaComDescontoCancelamentoETroco)
{
    ASSERT_EQ(Chama("Bematech_FI_AbrePortaSerial"), 1);
    // Counters and grand total are compared as growth from here, so the test does not depend on
    // where they start.
    const simecf::Estado antes = Estado();
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", "12345678909"), 1);
    Status s = UltimoStatus();
    EXPECT_EQ(s.ack, 6);
    EXPECT_EQ(s.st1, 2) << "cupom aberto";
    // The longer description and the unit apply to the item sold next: the sale below passes only
    // ARROZ TIPO 1, yet item 0 ends up with this text and with PC.
    ASSERT_EQ(Chama("Bematech_FI_AumentaDescricaoItem", "ARROZ TIPO 1 PACOTE COM CINCO QUILOS GRADE AZUL"), 1);
    ASSERT_EQ(Chama("Bematech_FI_UsaUnidadeMedida", "PC"), 1);
    // The quantity is in thousandths and the price here in cents: 2,000 x 12,50 = 25,00.
    ASSERT_EQ(Chama("Bematech_FI_VendeItem", "7891", "ARROZ TIPO 1", "01", "I", "2000", 2, "1250", "$", "0"), 1);
    // 0,500 kg at 10,000 (3 decimals) = 5,00 with 10% off = 4,50
    ASSERT_EQ(Chama("Bematech_FI_VendeItem", "7892", "QUEIJO", "02", "F", "500", 3, "10000", "%", "1000"), 1);
    ASSERT_EQ(Chama("Bematech_FI_VendeItem", "7893", "SERVICO", "03", "I", "1000", 2, "800", "$", "0"), 1);
    // Items are cancelled by their number on the coupon, counted from 1; 003 is the service just
    // sold.
    ASSERT_EQ(Chama("Bematech_FI_CancelaItemGenerico", "003"), 1);
    int flags = 0;
    ASSERT_EQ(Chama("Bematech_FI_FlagsFiscais", &flags), 1);
    // The two low bits are read alone: 1 for an open coupon, 2 once the closing has begun, so 3
    // means both.
    EXPECT_EQ(flags & 3, 1) << "cupom aberto, pagamento não iniciado";
    ASSERT_EQ(Chama("Bematech_FI_IniciaFechamentoCupom", "D", "$", "150"), 1);
    ASSERT_EQ(Chama("Bematech_FI_FlagsFiscais", &flags), 1);
    EXPECT_EQ(flags & 3, 3) << "fechamento iniciado";
    ASSERT_EQ(Chama("Bematech_FI_EfetuaFormaPagamentoDescricaoForma", "Cheque", "10,00", ""), 1);
    ASSERT_EQ(Chama("Bematech_FI_EfetuaFormaPagamentoDescricaoForma", "Dinheiro", "20,00", ""), 1);
    ASSERT_EQ(Chama("Bematech_FI_TerminaFechamentoCupom", "Volte sempre\r\nLinha 2\r\n"), 1);

    const simecf::Estado e = Estado();
    EXPECT_EQ(e.coo, antes.coo + 1);
    EXPECT_EQ(e.ccf, antes.ccf + 1);
    // Gross values: the cheese enters at 500 before its discount, and the service stays in
    // although it was cancelled.
    EXPECT_EQ(e.grandeTotal, antes.grandeTotal + 2500 + 500 + 800) << "GT cresce com todo item registrado";
    EXPECT_FALSE(e.cupom.has_value());
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_EQ(e.ultimoCupom->Total(), 2500 + 450 - 150);
    EXPECT_EQ(e.ultimoCupom->itens.at(0).descricao, QStringLiteral("ARROZ TIPO 1 PACOTE COM CINCO QUILOS GRADE AZUL"));
    EXPECT_EQ(e.ultimoCupom->itens.at(0).unidade, QStringLiteral("PC"));
    EXPECT_EQ(e.dia.cancelamentos, 800);
    // The item's own discount, 10% of 500, and the one given on the subtotal are added in the same
    // total.
    EXPECT_EQ(e.dia.descontos, 50 + 150);
    // Compared as a sum, since the 150 taken off the subtotal is spread over both rates: 2500 +
    // 450 - 150 = 2800. The rate of the cancelled item must hold nothing.
    EXPECT_EQ(e.dia.aliquotas.at(0) + e.dia.aliquotas.at(1), 2800) << "totais por alíquota com o desconto rateado";
    EXPECT_EQ(e.dia.aliquotas.at(2), 0);
    EXPECT_EQ(e.dia.formas.at(1), 1000);
    // The cheque keeps its 1000; the 2000 handed over in cash lose the 200 of change.
    EXPECT_EQ(e.dia.formas.at(0), 1800) << "o troco sai do dinheiro";
    EXPECT_EQ(e.movimento, kAgora.date());
    EXPECT_TRUE(PapelContem(e, QStringLiteral("CPF/CNPJ consumidor: 12345678909")));
    EXPECT_TRUE(PapelContem(e, QStringLiteral("01T18,00%"))) << "the item's rate with its letter";
    EXPECT_TRUE(PapelContem(e, QStringLiteral("CANCELAMENTO ITEM 003")));
    EXPECT_TRUE(PapelContem(e, QStringLiteral("TROCO R$ 2,00")));
    EXPECT_TRUE(PapelContem(e, QStringLiteral("Volte sempre")));
    s = UltimoStatus();
    EXPECT_EQ(s.st1, 0) << "cupom fechado";
    QFile rolo(caminho + QStringLiteral(".papel.txt"));
    ASSERT_TRUE(rolo.open(QIODevice::ReadOnly));
    // Every line of the roll ends in CRLF, the last included, and the bytes are CP1252.
    EXPECT_EQ(plataforma::DeCp1252(rolo.readAll()), e.Papel().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
        << "o rolo em arquivo acompanha o estado";
}

// Three situations in a row: an open coupon is cancelled without a document of its own, a closed
// one by a new document, and a closed one followed by another document not at all.
TEST_F(CupomTest, CancelaCupomAbertoEUltimoCupomSoSemDocumentoPosterior)
{
    AbreCupomComItens({{"1000", "500"}});
    const int cooAberto = Estado().coo;
    ASSERT_EQ(Chama("Bematech_FI_CancelaCupom"), 1);
    simecf::Estado e = Estado();
    EXPECT_EQ(e.coo, cooAberto) << "cancelar o cupom aberto não gera documento";
    EXPECT_FALSE(e.cupom.has_value());
    // The cancelled coupon's 5,00 goes to the day's cancellations.
    EXPECT_EQ(e.dia.cancelamentos, 500);

    // This coupon is closed, so the cancellation is a document itself, takes the next COO and
    // names the coupon's own COO on paper.
    CupomSimples();
    const int cooCupom = Estado().coo;
    ASSERT_EQ(Chama("Bematech_FI_CancelaCupom"), 1);
    e = Estado();
    EXPECT_EQ(e.coo, cooCupom + 1);
    EXPECT_TRUE(e.ultimoCupom->cancelado);
    EXPECT_EQ(e.dia.aliquotas.at(0), 0) << "o total da alíquota volta";
    EXPECT_EQ(e.dia.formas.at(0), 0);
    EXPECT_TRUE(PapelContem(e, QStringLiteral("CANCELAMENTO DO CUPOM COO:%1").arg(cooCupom, 6, 10, QLatin1Char('0'))));
    // The cancelled coupon is still the last one, so a second attempt is refused, by the return
    // code and by st2 alike.
    EXPECT_EQ(Chama("Bematech_FI_CancelaCupom"), -1) << "já cancelado";
    EXPECT_EQ(UltimoStatus().st2, 4);

    CupomSimples();
    // The receipt takes a COO after the coupon, which is enough to refuse the cancellation; the
    // refusal itself must not use up a number.
    ASSERT_EQ(Chama("Bematech_FI_RecebimentoNaoFiscal", "01", "5,00", "Dinheiro"), 1);
    const int coo = Estado().coo;
    EXPECT_EQ(Chama("Bematech_FI_CancelaCupom"), -1) << "há documento posterior ao cupom";
    EXPECT_EQ(UltimoStatus().st2, 4);
    EXPECT_EQ(Estado().coo, coo);
}

// One refused command: the steps that lead to it, the command, and the return code with the two
// status bytes expected.
struct Recusada {
    const char* nome;
    // Runs before the state is saved for comparison, so what it changes is not taken for a trace
    // of the refusal. Its return codes are not checked here.
    std::function<void(Bemafi32Teste&)> preparo;
    std::function<int(Bemafi32Teste&)> chamada;
    // st1 is written without the bit for an open coupon, which the test masks out, so a row gives
    // the same value with or without one.
    int codigo, st1, st2;
};

class RecusaTest : public Bemafi32Teste, public ::testing::WithParamInterface<Recusada> {};

// The whole state is compared as JSON before and after the refused call, so a field added to the
// state is covered as soon as it is saved there.
TEST_P(RecusaTest, NaoMudaNadaEDevolveCodigoEStatus)
{
    const Recusada& r = GetParam();
    r.preparo(*this);
    const QByteArray antes = simecf::EstadoParaJson(Estado());
    EXPECT_EQ(r.chamada(*this), r.codigo);
    const Status s = UltimoStatus();
    EXPECT_EQ(s.ack, 6);
    // Bit 2 only says that a coupon is open. Without the mask, a bad parameter with a coupon open
    // would read 3 and not the 1 in the table.
    EXPECT_EQ(s.st1 & ~2, r.st1);
    EXPECT_EQ(s.st2, r.st2);
    simecf::Estado depois = Estado();
    // The last status is the one thing a refusal does change, as the checks above read it, so the
    // old one is put back before comparing.
    depois.ultimoStatus = simecf::EstadoDeJson(antes).ultimoStatus;
    EXPECT_EQ(simecf::EstadoParaJson(depois), antes) << "a recusa deixou rastro no estado";
}

void Nada(Bemafi32Teste&) {}
// Leaves a coupon open with one item of 1,000 x 10,00 at rate 01, so the subtotal is 10,00 for the
// rows that build on it.
void ComItem(Bemafi32Teste& t)
{
    t.Chama("Bematech_FI_AbreCupom", ""),
        t.Chama("Bematech_FI_VendeItem", "1", "X", "01", "I", "1000", 2, "1000", "$", "0");
}
// Goes on from ComItem to the payment stage with an addition of 0%, so 10,00 remains to be paid.
void EmPagamento(Bemafi32Teste& t)
{
    ComItem(t), t.Chama("Bematech_FI_IniciaFechamentoCupom", "A", "%", "0");
}

// In these rows a bad parameter gives -2 with st1 1, an unknown rate -3 with st2 16, and a command
// that does not fit the moment -1 with st2 1, or 4 when it concerns a cancellation. Some values
// sit right at the limit: 9,99 is one cent short of the total, and a discount of 1000 equals the
// subtotal and is already refused.
const Recusada kRecusas[] = {
    {"ItemSemCupom", Nada,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_VendeItem", "1", "X", "01", "I", "1000", 2, "100", "$", "0"); },
     -1, 0, 1},
    {"AliquotaNaoProgramada", ComItem,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_VendeItem", "1", "X", "09", "I", "1000", 2, "100", "$", "0"); },
     -3, 0, 16},
    {"QuantidadeComVirgula", ComItem,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_VendeItem", "1", "X", "01", "F", "1,5", 2, "100", "$", "0"); },
     -2, 1, 0},
    {"QuantidadeFracionadaInteira", ComItem,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_VendeItem", "1", "X", "01", "I", "1500", 2, "100", "$", "0"); },
     -2, 1, 0},
    {"DescricaoLonga", ComItem,
     [](Bemafi32Teste& t) {
         // 30 characters are too many for the description passed to VendeItem itself; longer texts
         // go through AumentaDescricaoItem.
         return t.Chama("Bematech_FI_VendeItem", "1", "123456789012345678901234567890", "01", "I", "1000", 2, "100",
                        "$", "0");
     },
     -2, 1, 0},
    {"PagamentoAntesDoSubtotal", ComItem,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_EfetuaFormaPagamento", "Dinheiro", "10,00"); }, -1, 0, 1},
    {"FormaNaoProgramada", EmPagamento,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_EfetuaFormaPagamento", "Vale", "10,00"); }, -1, 0, 1},
    {"FechamentoComPagamentoMenor",
     [](Bemafi32Teste& t) { EmPagamento(t), t.Chama("Bematech_FI_EfetuaFormaPagamento", "Dinheiro", "9,99"); },
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_TerminaFechamentoCupom", ""); }, -1, 0, 1},
    {"DescontoMaiorQueSubtotal", ComItem,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_IniciaFechamentoCupom", "D", "$", "1000"); }, -2, 1, 0},
    {"ItemJaCancelado", [](Bemafi32Teste& t) { ComItem(t), t.Chama("Bematech_FI_CancelaItemGenerico", "001"); },
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_CancelaItemGenerico", "001"); }, -1, 0, 4},
    {"ItemInexistente", ComItem, [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_CancelaItemGenerico", "002"); }, -1,
     0, 4},
    {"CupomComCupomAberto", ComItem, [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_AbreCupom", ""); }, -1, 0, 1},
    {"SangriaComCupomAberto", ComItem, [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_Sangria", "1,00"); }, -1, 0,
     1},
    {"VinculadoSemDocumento", Nada,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_AbreComprovanteNaoFiscalVinculado", "Dinheiro", "", ""); }, -1,
     0, 1},
    {"TotalizadorNaoFiscalInexistente", Nada,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_RecebimentoNaoFiscal", "RC", "5,00", "Dinheiro"); }, -1, 0, 1},
    {"FechaRelatorioSemRelatorio", Nada,
     [](Bemafi32Teste& t) { return t.Chama("Bematech_FI_FechaRelatorioGerencial"); }, -1, 0, 1},
};

// The row's name becomes the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Bemafi32, RecusaTest, ::testing::ValuesIn(kRecusas),
                         [](const auto& info) { return std::string(info.param.nome); });

// The missing form is programmed between two payments of the same coupon. The new list puts Vale
// first, so Dinheiro moves from index 0 to 1, and the 10,00 already paid must move with it.
TEST_F(CupomTest, FormaProgramadaNoMeioDoCupomMantemOsTotais)
{
    AbreCupomComItens({{"1000", "3000"}});
    ASSERT_EQ(Chama("Bematech_FI_IniciaFechamentoCupom", "D", "$", "0"), 1);
    ASSERT_EQ(Chama("Bematech_FI_EfetuaFormaPagamento", "Dinheiro", "10,00"), 1);
    ASSERT_EQ(Chama("Bematech_FI_EfetuaFormaPagamento", "Vale", "20,00"), -1);
    Altera([](simecf::Estado& e) { simecf::ProgramaFormas(e, {QStringLiteral("Vale"), QStringLiteral("Dinheiro")}); });
    ASSERT_EQ(Chama("Bematech_FI_EfetuaFormaPagamento", "Vale", "20,00"), 1);
    ASSERT_EQ(Chama("Bematech_FI_TerminaFechamentoCupom", ""), 1);
    const simecf::Estado e = Estado();
    // In the new order: Vale 2000, then Dinheiro 1000, which together pay the 30,00.
    EXPECT_EQ(e.dia.formas, (QList<qint64>{2000, 1000}));
    EXPECT_EQ(e.Papel().filter(QStringLiteral("Dinheiro")).size(), 1) << "o pagamento aceito não se repete";
}

TEST_F(CupomTest, VendeItemDepartamentoEmMilesimos)
{
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    // Here price and quantity both have three decimals: 2,990 x 3,000 = 8,970, that is 897 cents.
    // The 00 and 10 after them are the addition and the discount, in cents.
    ASSERT_EQ(Chama("Bematech_FI_VendeItemDepartamento", "1", "LEITE", "FF", "2990", "3000", "00", "10", "01", "UN"),
              1);
    const simecf::Item i = Estado().cupom->itens.at(0);
    EXPECT_EQ(i.bruto, 897);
    EXPECT_EQ(i.desconto, 10);
    EXPECT_EQ(i.unidade, QStringLiteral("UN"));
}

TEST_F(CupomTest, AcrescimoDoItemEntraNoGrandeTotal)
{
    const qint64 gt = Estado().grandeTotal;
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    ASSERT_EQ(Chama("Bematech_FI_VendeItemDepartamento", "1", "LEITE", "FF", "2990", "3000", "150", "0", "01", "UN"),
              1);
    // The addition counts on top of the item's gross value, while the discounts of the full sale
    // above are not taken off the grand total.
    EXPECT_EQ(Estado().grandeTotal, gt + 897 + 150);
}

TEST_F(CupomTest, TruncamentoOuArredondamentoDoItem)
{
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    // 1,555 x 1,00 is 155,5 cents, a value on which the two modes differ: rounding gives 156 and
    // truncation 155.
    ASSERT_EQ(Chama("Bematech_FI_VendeItem", "1", "X", "01", "F", "1555", 2, "100", "$", "0"), 1); // 1,555
    // Changed with the coupon open, so only the item sold afterwards truncates; the first keeps
    // the value it was sold with.
    Altera([](simecf::Estado& e) { e.identidade.trunca = true; });
    ASSERT_EQ(Chama("Bematech_FI_VendeItem", "1", "X", "01", "F", "1555", 2, "100", "$", "0"), 1);
    const QList<simecf::Item> itens = Estado().cupom->itens;
    EXPECT_EQ(itens.at(0).bruto, 156);
    EXPECT_EQ(itens.at(1).bruto, 155);
}

// A fiscal printer hands change out in cash: whatever form paid over, the cash form's total
// takes it, and the other forms keep what was paid in them.
TEST_F(CupomTest, TrocoSaiDoDinheiroQualquerQueSejaAFormaQuePassou)
{
    struct Caso {
        const char* nome;
        const char* preco;
        QList<std::pair<const char*, const char*>> pagamentos;
        qint64 dinheiro, cheque, cartao; // what each form's day total grows by
        const char* troco;
    };
    // In the first two, 80,00 pays for 70,00 and cash takes 5000 - 1000 = 4000 in either order of
    // payment. In the last, the cheque keeps its 15000 and the 50,00 handed back leave the cash
    // total at -5000, which is valid.
    const Caso casos[] = {
        {"cash then card, as the drivers send them",
         "7000",
         {{"Dinheiro", "50,00"}, {"Cartao", "30,00"}},
         4000,
         0,
         3000,
         "TROCO R$ 10,00"},
        {"card then cash", "7000", {{"Cartao", "30,00"}, {"Dinheiro", "50,00"}}, 4000, 0, 3000, "TROCO R$ 10,00"},
        {"a cheque above the total, no cash", "10000", {{"Cheque", "150,00"}}, -5000, 15000, 0, "TROCO R$ 50,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one printer and one day, so each measures growth from its own starting
        // point.
        const simecf::Estado antes = Estado();
        AbreCupomComItens({{"1000", c.preco}});
        ASSERT_EQ(Chama("Bematech_FI_IniciaFechamentoCupom", "D", "$", "0"), 1);
        for (const auto& [forma, valor] : c.pagamentos)
            ASSERT_EQ(Chama("Bematech_FI_EfetuaFormaPagamento", forma, valor), 1);
        ASSERT_EQ(Chama("Bematech_FI_TerminaFechamentoCupom", ""), 1);
        const simecf::Estado e = Estado();
        const auto cresceu = [&](const simecf::Estado& depois, qsizetype forma) {
            return depois.dia.formas.at(forma) - antes.dia.formas.at(forma);
        };
        // The comparisons below address the forms by index, so their order is checked first.
        EXPECT_EQ(e.formas.mid(0, 3), (QStringList{"Dinheiro", "Cheque", "Cartao"}));
        EXPECT_EQ(cresceu(e, 0), c.dinheiro);
        EXPECT_EQ(cresceu(e, 1), c.cheque);
        EXPECT_EQ(cresceu(e, 2), c.cartao);
        EXPECT_TRUE(PapelContem(e, QLatin1String(c.troco)));

        // The coupon just closed is still the last document, so it can be cancelled. Each form
        // must return to its starting total, the negative cash included.
        ASSERT_EQ(Chama("Bematech_FI_CancelaCupom"), 1);
        const simecf::Estado cancelado = Estado();
        for (qsizetype f = 0; f < 3; ++f)
            EXPECT_EQ(cresceu(cancelado, f), 0) << "the cancellation gives back what the closing credited";
    }
}

// The description the driver lengthened, its grade at the end, runs on over the next line
// instead of losing what passes the printer's 48 columns.
TEST_F(CupomTest, DescricaoLongaSaiInteiraComAGrade)
{
    // 54 characters; with the item number and code before it, 001 20 and a space, the text reaches
    // 61, so it cannot fit one line of 48.
    const QString descricao = QStringLiteral("CAMISETA MALHA PENTEADA GOLA CARECA MANGA CURTA AZUL M");
    ASSERT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1);
    ASSERT_EQ(Chama("Bematech_FI_AumentaDescricaoItem", descricao.toLatin1().constData()), 1);
    ASSERT_EQ(Chama("Bematech_FI_VendeItem", "20", "CAMISETA", "01", "I", "1000", 2, "1500", "$", "0"), 1);
    const QStringList papel = Estado().Papel();
    // indexOf matches the pattern against the whole line, hence the .* after the item's number and
    // code.
    const qsizetype item = papel.indexOf(QRegularExpression(QStringLiteral("001 20 .*")));
    ASSERT_GE(item, 0) << papel.join(u'\n').toStdString();
    ASSERT_LT(item + 1, papel.size());
    // The two lines are joined with nothing between them, so a character lost, or a space added,
    // at the break would show.
    EXPECT_EQ(papel.at(item) + papel.at(item + 1), QStringLiteral("001 20 ") + descricao);
    EXPECT_TRUE(papel.at(item + 1).endsWith(QLatin1String("AZUL M")));
    // The limit holds for the whole roll, not just for the lines of the item.
    for (const QString& linha : papel)
        EXPECT_LE(linha.size(), simecf::kColunas) << linha.toStdString();
}

} // namespace
} // namespace teste_bemafi
