// Non-fiscal documents, cash, drawer and the fiscal day through libBEMAFI32.so.
#include "Bemafi32Teste.h"

#include <QtCore/QRegularExpression>

namespace teste_bemafi {
namespace {

using DocumentosTest = Bemafi32Teste;

// The fields are filled by position in De and in each table row, so their order must stay as it
// is. A row's {3, 2, 0, 2, 1} reads as coo +3, gnf +2, grg +0, cdc +2 and ccf +1.
struct Contadores {
    int coo, gnf, grg, cdc, ccf;
};

Contadores De(const simecf::Estado& e)
{
    return {e.coo, e.gnf, e.grg, e.cdc, e.ccf};
}

// One table row. emite makes every call the case needs, and acrescimo is the rise over all of them
// together, not per call. noPapel may span several printed lines, because the test joins the new
// lines with a newline before searching.
struct Documento {
    const char* nome;
    std::function<void(Bemafi32Teste&)> emite;
    Contadores acrescimo; // coo, gnf, grg, cdc, ccf
    const char* noPapel;
};

class DocumentoTest : public Bemafi32Teste, public ::testing::WithParamInterface<Documento> {};

TEST_P(DocumentoTest, AvancaContadoresEImprime)
{
    const Documento& d = GetParam();
    const Contadores antes = De(Estado());
    // Remembers where the paper ended, so that mid(linhas) below keeps just what emite printed and
    // an older line can't satisfy noPapel.
    const int linhas = int(Estado().Papel().size());
    d.emite(*this);
    const simecf::Estado e = Estado();
    const Contadores depois = De(e);
    EXPECT_EQ(depois.coo - antes.coo, d.acrescimo.coo);
    EXPECT_EQ(depois.gnf - antes.gnf, d.acrescimo.gnf);
    EXPECT_EQ(depois.grg - antes.grg, d.acrescimo.grg);
    EXPECT_EQ(depois.cdc - antes.cdc, d.acrescimo.cdc);
    EXPECT_EQ(depois.ccf - antes.ccf, d.acrescimo.ccf);
    EXPECT_TRUE(e.Papel().mid(linhas).join(u'\n').contains(QLatin1String(d.noPapel)))
        << e.Papel().mid(linhas).join(u'\n').toStdString();
    // A row has to close whatever it opens. A report or voucher left open would fail here even
    // with the right counters.
    EXPECT_TRUE(e.docAberto.isEmpty());
}

// A free function, because the table's lambdas run outside any fixture. It uses EXPECT, so a
// refused call is reported and the rest of the row still runs.
void Ok(int codigo)
{
    EXPECT_EQ(codigo, 1);
}

// GNF counts the non-fiscal documents (receipts, cash in and out, vouchers, reports); the
// readings are fiscal documents and take only a COO.
const Documento kDocumentos[] = {
    {"LeituraX", [](Bemafi32Teste& t) { Ok(t.Chama("Bematech_FI_LeituraX")); }, {1, 0, 0, 0, 0}, "LEITURA X"},
    {"RelatorioGerencial",
     [](Bemafi32Teste& t) {
         // The first call opens the report and the second adds to it, so both texts share one COO,
         // one GNF and one GRG. The CR LF splits the text into two paper lines, which is why
         // noPapel finds "linha dois" directly above "linha tres".
         Ok(t.Chama("Bematech_FI_RelatorioGerencial", "linha um\r\nlinha dois"));
         Ok(t.Chama("Bematech_FI_RelatorioGerencial", "linha tres"));
         Ok(t.Chama("Bematech_FI_FechaRelatorioGerencial"));
     },
     {1, 1, 1, 0, 0},
     "linha dois\nlinha tres\nFIM DO RELATORIO GERENCIAL"},
    {"Recebimento",
     [](Bemafi32Teste& t) { Ok(t.Chama("Bematech_FI_RecebimentoNaoFiscal", "01", "25,50", "Dinheiro")); },
     {1, 1, 0, 0, 0},
     "25,50"},
    {"CupomComVinculado",
     [](Bemafi32Teste& t) {
         // Quantity 1000 is 1,000 unit and 5000 is 50,00, which the two card payments of 30,00 and
         // 20,00 cover exactly.
         t.AbreCupomComItens({{"1000", "5000"}});
         Ok(t.Chama("Bematech_FI_IniciaFechamentoCupom", "D", "$", "0"));
         Ok(t.Chama("Bematech_FI_EfetuaFormaPagamento", "Cartao", "30,00"));
         Ok(t.Chama("Bematech_FI_EfetuaFormaPagamento", "Cartao", "20,00"));
         Ok(t.Chama("Bematech_FI_TerminaFechamentoCupom", ""));
         // Must be read before the first voucher opens, since each voucher takes a COO of its own
         // and the printer's current number then stops being the coupon's. The same six digits
         // serve all three openings.
         const QByteArray coo = QByteArray::number(t.Estado().coo).rightJustified(6, '0');
         Ok(t.Chama("Bematech_FI_AbreComprovanteNaoFiscalVinculado", "Cartao", "30,00", coo.constData()));
         Ok(t.Chama("Bematech_FI_UsaComprovanteNaoFiscalVinculado", "VIA DO CLIENTE"));
         Ok(t.Chama("Bematech_FI_FechaComprovanteNaoFiscalVinculado"));
         Ok(t.Chama("Bematech_FI_AbreComprovanteNaoFiscalVinculado", "Cartao", "20,00", coo.constData()));
         Ok(t.Chama("Bematech_FI_FechaComprovanteNaoFiscalVinculado"));
         // The vouchers of 30,00 and 20,00 have used up the 50,00 paid by card, so even one cent
         // more is refused. The refusal moves no counter: one coupon and two vouchers give the
         // expected 3 COO, 2 GNF, 2 CDC and 1 CCF.
         EXPECT_EQ(t.Chama("Bematech_FI_AbreComprovanteNaoFiscalVinculado", "Cartao", "0,01", coo.constData()), -1)
             << "os cartões já estão cobertos";
     },
     {3, 2, 0, 2, 1},
     "VIA DO CLIENTE"},
    {"VinculadoDoRecebimentoSemValorNemCoo",
     [](Bemafi32Teste& t) {
         Ok(t.Chama("Bematech_FI_RecebimentoNaoFiscal", "02", "10,00", "Cheque"));
         // With value and COO left empty the voucher attaches to the receipt just issued. Both
         // documents take a COO and a GNF, while the CDC rises for the voucher alone.
         Ok(t.Chama("Bematech_FI_AbreComprovanteNaoFiscalVinculado", "Cheque", "", ""));
         Ok(t.Chama("Bematech_FI_FechaComprovanteNaoFiscalVinculado"));
     },
     {2, 2, 0, 1, 0},
     "COMPROVANTE CREDITO OU DEBITO"},
    {"RecebimentoPeloNomeDoTotalizador",
     [](Bemafi32Teste& t) { Ok(t.Chama("Bematech_FI_RecebimentoNaoFiscal", "crediario", "5,00", "Dinheiro")); },
     {1, 1, 0, 0, 0},
     "Crediario"},
    {"Sangria", [](Bemafi32Teste& t) { Ok(t.Chama("Bematech_FI_Sangria", "150,00")); }, {1, 1, 0, 0, 0}, "SANGRIA"},
    {"Suprimento",
     [](Bemafi32Teste& t) { Ok(t.Chama("Bematech_FI_Suprimento", "80,00", "")); },
     {1, 1, 0, 0, 0},
     "SUPRIMENTO"},
    {"AberturaDoDia",
     [](Bemafi32Teste& t) { Ok(t.Chama("Bematech_FI_AberturaDoDia", "100,00", "Dinheiro")); },
     {2, 1, 0, 0, 0},
     "SUPRIMENTO"},
    {"LeituraMemoriaFiscalImpressa",
     [](Bemafi32Teste& t) { Ok(t.Chama("Bematech_FI_LeituraMemoriaFiscalDataMFD", "01/03/26", "31/03/26", "s")); },
     {1, 0, 0, 0, 0},
     "LEITURA DA MEMORIA FISCAL SIMPLIFICADA"},
};

// nome becomes part of the test's name, so GoogleTest needs it unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Bemafi32, DocumentoTest, ::testing::ValuesIn(kDocumentos),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(DocumentosTest, TotaisDoDiaNosTotalizadoresParciais)
{
    ASSERT_EQ(Chama("Bematech_FI_Suprimento", "100,00", "Dinheiro"), 1);
    ASSERT_EQ(Chama("Bematech_FI_RecebimentoNaoFiscal", "01", "25,50", "Dinheiro"), 1);
    ASSERT_EQ(Chama("Bematech_FI_Sangria", "30,00"), 1);
    CupomSimples();
    // The answer is one fixed-width string of amounts in cents, padded with zeros. mid() counts
    // from 0, and one character separates neighbouring fields: 397 + 14 ends at 411 and the next
    // field starts at 412. The last one, 427 + 18, ends exactly at 445.
    const QString t = Consulta("Bematech_FI_VerificaTotalizadoresParciais", 445);
    ASSERT_EQ(t.size(), 445);
    EXPECT_EQ(t.mid(0, 14), QStringLiteral("00000000001000")) << "alíquota 01";
    EXPECT_EQ(t.mid(270, 14), QStringLiteral("00000000002550")) << "não fiscal 01";
    EXPECT_EQ(t.mid(397, 14), QStringLiteral("00000000003000")) << "sangrias";
    EXPECT_EQ(t.mid(412, 14), QStringLiteral("00000000010000")) << "suprimentos";
    // Sales alone feed the grand total. The 100,00 paid in, the 25,50 received and the 30,00
    // withdrawn leave it at the coupon's 10,00.
    EXPECT_EQ(t.mid(427, 18), QStringLiteral("000000000000001000")) << "grande total";
}

TEST_F(DocumentosTest, GavetaAbreEFicaAbertaAteSerFechada)
{
    // Starts outside the two values checked here, so an output that was never written can't pass
    // for a drawer state.
    int estado = -1;
    ASSERT_EQ(Chama("Bematech_FI_VerificaEstadoGaveta", &estado), 1);
    EXPECT_EQ(estado, 1);
    ASSERT_EQ(Chama("Bematech_FI_AcionaGaveta"), 1);
    ASSERT_EQ(Chama("Bematech_FI_VerificaEstadoGaveta", &estado), 1);
    EXPECT_EQ(estado, 0) << "0 é gaveta aberta";
    // The drawer is closed by editing the stored state, since no library call in this test closes
    // it.
    Altera([](simecf::Estado& e) { e.gavetaAberta = false; });
    ASSERT_EQ(Chama("Bematech_FI_VerificaEstadoGaveta", &estado), 1);
    EXPECT_EQ(estado, 1);
}

TEST_F(DocumentosTest, ReducaoZGravaMemoriaFiscalEEncerraODia)
{
    CupomSimples();
    // A refused sale must leave no trace. Its 1,00 would otherwise turn the 1000 checked in the
    // fiscal memory below into 1100.
    ASSERT_EQ(Chama("Bematech_FI_VendeItem", "1", "X", "01", "I", "1000", 2, "100", "$", "0"), -1);
    const simecf::Estado antes = Estado();
    ASSERT_EQ(Chama("Bematech_FI_ReducaoZ", "10/03/2026", "10:00:00"), 1);
    simecf::Estado e = Estado();
    EXPECT_EQ(e.crz, antes.crz + 1);
    EXPECT_EQ(e.coo, antes.coo + 1);
    ASSERT_EQ(e.memoriaFiscal.size(), 1);
    // The day's figures move into the fiscal memory record, and the running totals of the day go
    // back to zero in the same command.
    EXPECT_EQ(e.memoriaFiscal.at(0).grandeTotal, 1000);
    EXPECT_EQ(e.memoriaFiscal.at(0).totais.aliquotas.at(0), 1000);
    EXPECT_EQ(e.dia.aliquotas.at(0), 0) << "o dia recomeça";
    EXPECT_FALSE(e.movimento.isValid());
    EXPECT_TRUE(e.Papel().contains(QStringLiteral("REDUCAO Z")));
    EXPECT_FALSE(e.Papel().filter(QRegularExpression(QStringLiteral("^01T1800% +10,00$"))).isEmpty())
        << "the rate's total with its letter";

    // The positions in the messages count from 1 and mid() counts from 0, so "4-21" is mid(3, 18).
    // The rates take four digits each: 18001200 is 18,00% followed by 12,00%.
    const QString z = Consulta("Bematech_FI_DadosUltimaReducao", 631);
    ASSERT_EQ(z.size(), 631);
    EXPECT_EQ(z.mid(3, 18), QStringLiteral("000000000000001000")) << "GT, 4-21";
    EXPECT_EQ(z.mid(52, 8), QStringLiteral("18001200")) << "alíquotas, 53-116";
    EXPECT_EQ(z.mid(117, 14), QStringLiteral("00000000001000")) << "total da alíquota 01, 118-131";
    // The block carries the COO taken by the Z itself, one above the number held before it.
    EXPECT_EQ(z.mid(578, 6), QStringLiteral("%1").arg(e.coo, 6, 10, QLatin1Char('0'))) << "COO, 579-584";
    EXPECT_EQ(z.mid(595, 6), QStringLiteral("100326")) << "movimento, 596-601";
    EXPECT_EQ(Consulta("Bematech_FI_NumeroReducoes", 5).left(4), QStringLiteral("0001"));
    EXPECT_EQ(Consulta("Bematech_FI_DataMovimento", 6), QStringLiteral("100326"))
        << "the closed day stays the movement, as the last Z's";

    EXPECT_EQ(Chama("Bematech_FI_ReducaoZ", "", ""), -1) << "segunda Z no mesmo dia";
    EXPECT_EQ(UltimoStatus().st2, 1);
    // A reading is accepted on a closed day and must not reopen it, hence the second attempt to
    // open a coupon right after it.
    ASSERT_EQ(Chama("Bematech_FI_LeituraMemoriaFiscalData", "010326", "100326"), 1);
    EXPECT_FALSE(Estado().movimento.isValid()) << "a reading of the fiscal memory is no movement";
    EXPECT_EQ(Chama("Bematech_FI_AbreCupom", ""), -1) << "dia encerrado, também depois da leitura";
    EXPECT_EQ(UltimoStatus().st2, 1);
    int flags = 0;
    ASSERT_EQ(Chama("Bematech_FI_FlagsFiscais", &flags), 1);
    // Tests one bit of the mask, so other flags may be set without failing the closed day.
    EXPECT_TRUE(flags & 8);
    // The simulated clock is fixed, so the next day has to be set by hand. The closed day's date
    // is dropped from the query and sales are accepted again.
    Altera([](simecf::Estado& e) { e.relogio.fixo = kAgora.addDays(1); });
    EXPECT_EQ(Consulta("Bematech_FI_DataMovimento", 6), QStringLiteral("000000")) << "the new day has no movement";
    EXPECT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1) << "no dia seguinte vende de novo";
}

TEST_F(DocumentosTest, ReducaoZPendenteDepoisDaMeiaNoiteComMovimento)
{
    CupomSimples();
    // Five past midnight on the 11th, with the sales of the 10th not yet reduced. New coupons are
    // refused until the Z is issued.
    Altera([](simecf::Estado& e) { e.relogio.fixo = QDateTime(kAgora.date().addDays(1), QTime(0, 5)); });
    EXPECT_EQ(Chama("Bematech_FI_AbreCupom", ""), -1);
    EXPECT_EQ(UltimoStatus().st2, 1);
    EXPECT_EQ(Consulta("Bematech_FI_DataMovimento", 6), QStringLiteral("100326"));
    ASSERT_EQ(Chama("Bematech_FI_ReducaoZ", "", ""), 1);
    // The record takes the date of the movement, not of the clock. That is why the 11th still
    // counts as a day without a Z and can sell at once, unlike a day whose own Z was already
    // issued.
    EXPECT_EQ(Estado().memoriaFiscal.at(0).movimento, kAgora.date()) << "a Z é do dia do movimento";
    EXPECT_EQ(Chama("Bematech_FI_AbreCupom", ""), 1) << "o novo dia ainda não teve Z";
}

TEST_F(DocumentosTest, MemoriaFiscalLotadaRecusaAReducao)
{
    // With room for no reduction at all, the first Z is already refused, and crz staying at 0
    // shows that it wasn't counted.
    Altera([](simecf::Estado& e) { e.capacidadeMemoria = 0; });
    EXPECT_EQ(Chama("Bematech_FI_ReducaoZ", "", ""), -1);
    EXPECT_EQ(UltimoStatus().st2, 64);
    EXPECT_EQ(Estado().crz, 0);
}

TEST_F(DocumentosTest, HorarioDeVeraoSoSemMovimentoSenaoNaProximaZ)
{
    ASSERT_EQ(Chama("Bematech_FI_ProgramaHorarioVerao"), 1);
    EXPECT_EQ(Estado().relogio.deslocamentoSegundos, 3600);
    ASSERT_EQ(Chama("Bematech_FI_LeituraX"), 1);
    // The same command switches summer time on and off. The X reading has created movement, so the
    // switch off is kept pending and the offset goes from 3600 to 0 when the Z closes the day.
    ASSERT_EQ(Chama("Bematech_FI_ProgramaHorarioVerao"), 1);
    EXPECT_EQ(Estado().relogio.deslocamentoSegundos, 3600) << "com movimento a troca espera a Z";
    ASSERT_EQ(Chama("Bematech_FI_ReducaoZ", "", ""), 1);
    EXPECT_EQ(Estado().relogio.deslocamentoSegundos, 0);
    EXPECT_FALSE(Estado().relogio.horarioVerao);
}

TEST_F(DocumentosTest, ChequeAutenticacaoEFechamentoResumido)
{
    ASSERT_EQ(Chama("Bematech_FI_ImprimeCheque", "001", "1500,00", "FULANO DE TAL", "CURITIBA", "10/03/2026", "obs"),
              1);
    ASSERT_EQ(Chama("Bematech_FI_ImprimeChequeMFD", "341", "1500", "FULANO", "CURITIBA", "10/03/2026", "", "0", "0"),
              1);
    const QList<simecf::Cheque> cheques = Estado().cheques;
    ASSERT_EQ(cheques.size(), 2);
    // Flattens a cheque into strings so one comparison covers all its fields and a failure prints
    // them together. Values are in cents: "1500,00" and "1500" both become 150000, so a text
    // without a comma is read as whole reais.
    const auto campos = [](const simecf::Cheque& c) {
        return QStringList{c.banco,    QString::number(c.valor),    c.favorecido, c.cidade,
                           c.mensagem, c.data.toString(Qt::ISODate)};
    };
    EXPECT_EQ(campos(cheques.at(0)), (QStringList{"001", "150000", "FULANO DE TAL", "CURITIBA", "obs", "2026-03-10"}));
    EXPECT_EQ(campos(cheques.at(1)), (QStringList{"341", "150000", "FULANO", "CURITIBA", "", "2026-03-10"}));
    EXPECT_EQ(Chama("Bematech_FI_ImprimeCheque", "001", "15,00", "", "CURITIBA", "10/03/2026", ""), -2)
        << "sem favorecido";

    // 2,000 units at 3,50 make 7,00, the 700 expected under the second payment form. The single
    // closing call pays and ends the coupon.
    AbreCupomComItens({{"2000", "350"}});
    ASSERT_EQ(Chama("Bematech_FI_FechaCupomResumido", "Cheque", "Obrigado"), 1);
    const simecf::Estado e = Estado();
    EXPECT_FALSE(e.cupom.has_value());
    EXPECT_EQ(e.dia.formas.at(1), 700);
    ASSERT_EQ(Chama("Bematech_FI_AutenticacaoMFD", "1", "Teste"), 1);
    // The line quotes the COO of the last document, taken from the snapshot made before the
    // authentication. The next check needs that same snapshot to show that the number didn't move.
    EXPECT_EQ(Estado().Papel().last(), QStringLiteral("AUTENTICACAO COO:%1 Teste").arg(e.coo, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(Estado().coo, e.coo) << "a autenticação não é documento";
}

} // namespace
} // namespace teste_bemafi
