// The Bematech and Yanco models over libBEMAFI32.so and the simulated printer: the thermal
// item through the department function, the cheques, the Yanco closing, the journal
// printer's authentication and mirrors.
#include "BematechTeste.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classServicoTim.h"
#include "devices/bematech/classBemaMP25.h"
#include "devices/bematech/classBemaMP40.h"

#include <QtCore/QJsonDocument>

using teste_bematech::BematechTeste;

namespace {

// Runs the BematechTeste fixture with another driver class. Ini() is static, so it can be called
// before the base exists, and Modelo has to derive from TBematech because the base takes a
// TBematech pointer and driver() casts back to it.
template <class Modelo> class BematechModelo : public BematechTeste {
protected:
    BematechModelo() : BematechTeste(Ini(), std::make_unique<Modelo>()) {}
    TEncerramento& Enc() const { return *driver().Encerramento(); }
};

using BematechTH2000 = BematechModelo<TBemaTH2000>;
using BematechYanco = BematechModelo<TYanco8500>;
using BematechMP25 = BematechModelo<TBemaMP25>;
using BematechMP40 = BematechModelo<TBemaMP40>;
using BematechTH6000 = BematechModelo<TBemaTH6000>;

// Comparing compact text makes a failed expectation print both argument lists in readable form.
std::string JsonCompacto(const QJsonArray& a)
{
    return QJsonDocument(a).toJson(QJsonDocument::Compact).toStdString();
}

// Gives each model the same cheque. The bank has leading zeros, the texts start with a space and
// the payee and city are too long, so the expected arguments show what each model strips, trims or
// cuts.
bool Cheque(TZuvImp& driver)
{
    return driver.ImprimeCheque(QStringLiteral("00341"), 1500.0, QDate(2024, 3, 15),
                                QStringLiteral(" PAGAMENTO DE FORNECEDOR "),
                                QStringLiteral(" FORNECEDOR DE MERCADORIAS E SERVICOS GERAIS LTDA ME"),
                                QStringLiteral(" SAO JOSE DOS CAMPOS DO ALTO PARAISO"));
}

} // namespace

// The cheque as the printer filled it in: bank, amount, payee, city, message and date.
QString LinhaCheque(const simecf::Cheque& c)
{
    return QStringList{c.banco,    simecf::FormataValor(c.valor), c.favorecido, c.cidade,
                       c.mensagem, c.data.toString(Qt::ISODate)}
        .join(u'|');
}

TEST_F(BematechTH2000, ItemThroughTheDepartmentFunctionWithThePriceInThousandths)
{
    TProduto& p = Item(QStringLiteral("789"), 1, 2.99);
    p.SetDescricao(QStringLiteral("BISCOITO RECHEADO DE CHOCOLATE COM AVELA 140G"));
    p.SetUnidadeSaida(QStringLiteral("PCT"));
    // The product itself says two decimals, so the three decimals expected below come from the
    // department function and not from this setting.
    ASSERT_EQ(p.GetNDecimaisValor(), 2);
    ASSERT_TRUE(Vende());
    // The price 2.99 goes as 2990 and the quantity 1 as 1000, both in thousandths. The description
    // is cut to 29 characters and the unit PCT to its first two.
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_VendeItemDepartamento")),
              (QJsonArray{"789", "BISCOITO RECHEADO DE CHOCOLAT", "01", "2990", "1000", "00", "0", "01", "PC"}));
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_AumentaDescricaoItem")).at(0).toString(), p.GetDescricao())
        << "a long description goes whole";
    // The unit already travels as the last argument of the sale call, so a separate unit call
    // would be redundant.
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_UsaUnidadeMedida")), 0);
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_VendeItem")), 0);
    ASSERT_EQ(Estado().cupom->itens.size(), 1);
    // The printer's gross is in cents again: 2.990 times 1.000 gives 299. A price sent in
    // hundredths would show here as a wrong amount.
    EXPECT_EQ(Estado().cupom->itens.first().bruto, 299);
}

TEST_F(BematechMP40, ChequeAmountWithTwoDecimalsAndTextsTrimmed)
{
    ASSERT_TRUE(Cheque(driver()));
    // The cut comes before the trim. The payee is cut to 45 characters with its leading space,
    // which ends just after "GERAIS ", and trimming leaves 43; trimming first would have kept the
    // L of LTDA. In the same way the city is cut to 27 characters and then loses its leading
    // space.
    EXPECT_EQ(JsonCompacto(Argumentos(QStringLiteral("Bematech_FI_ImprimeCheque"))),
              JsonCompacto(QJsonArray{"341", "1500,00", "FORNECEDOR DE MERCADORIAS E SERVICOS GERAIS",
                                      "SAO JOSE DOS CAMPOS DO ALT", "15/03/2024", "PAGAMENTO DE FORNECEDOR"}));
    EXPECT_EQ(LinhaCheque(Estado().cheques.last()),
              QStringLiteral("341|1500,00|FORNECEDOR DE MERCADORIAS E SERVICOS GERAIS|SAO JOSE "
                             "DOS CAMPOS DO ALT|PAGAMENTO DE FORNECEDOR|2024-03-15"));
}

TEST_F(BematechTH6000, ChequeAmountAsAPlainNumber)
{
    ASSERT_TRUE(Cheque(driver()));
    // The same cuts at 45 and 27 characters, but this model leaves the outer spaces in place and
    // writes 1500.0 without decimals. The bank still loses its leading zeros.
    EXPECT_EQ(
        JsonCompacto(Argumentos(QStringLiteral("Bematech_FI_ImprimeChequeMFD"))),
        JsonCompacto(QJsonArray{"341", "1500", " FORNECEDOR DE MERCADORIAS E SERVICOS GERAIS ",
                                " SAO JOSE DOS CAMPOS DO ALT", "15/03/2024", " PAGAMENTO DE FORNECEDOR ", "0", "0"}));
    // The printer reads the plain 1500 as the same amount that the other model writes as 1500,00.
    EXPECT_TRUE(LinhaCheque(Estado().cheques.last()).startsWith(QStringLiteral("341|1500,00|")));
}

TEST_F(BematechYanco, ClosingSendsCashFirstNoFreightLetterAndFourMessageLines)
{
    Item(QStringLiteral("1"), 1, 10.0);
    ASSERT_TRUE(Vende());
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_AumentaDescricaoItem")), 0);
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_UsaUnidadeMedida")), 0);
    // Six services make the footer longer than the four lines this closing sends, so the cut can
    // be seen.
    for (int i = 1; i <= 6; ++i) {
        auto s = std::make_unique<TServicoTim>();
        s->SetDescricao(QStringLiteral("SERVICO %1").arg(i));
        Enc().GetServicosTim()->Add(std::move(s));
    }
    // Cheque 4.00 and cash 6.00 pay the 10.00 item exactly. The cheque is set first to show that
    // the driver decides the order, and the freight letter's 3.00 must not become a third payment.
    Enc().SetVlrCheque(4.0);
    Enc().SetVlrDinheiro(6.0);
    Enc().SetVlrCartaFrete(3.0);
    const QStringList rodape = driver().MontaMensagemRodape();
    ASSERT_GE(rodape.size(), 6);
    // Marks the calls made so far, so that Sequencia(antes) holds the closing's calls and not the
    // sale's.
    const qsizetype antes = NumeroChamadas();

    ASSERT_TRUE(driver().FechaCupom());

    EXPECT_EQ(Sequencia(antes).filter(QStringLiteral("Pagamento")),
              (QStringList{QStringLiteral("Bematech_FI_EfetuaFormaPagamento"),
                           QStringLiteral("Bematech_FI_EfetuaFormaPagamento")}));
    const simecf::Cupom cupom = *Estado().ultimoCupom;
    ASSERT_EQ(cupom.pagamentos.size(), 2);
    EXPECT_EQ(cupom.pagamentos[0].forma, QStringLiteral("Dinheiro"));
    EXPECT_EQ(cupom.pagamentos[1].forma, QStringLiteral("Cheque"));
    // Every message line ends in CR LF, the fourth one too, which is why the join needs one more
    // at the end.
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_TerminaFechamentoCupom")).at(0).toString(),
              rodape.mid(0, 4).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(Sequencia(antes).count(QStringLiteral("Bematech_FI_GrandeTotal")), 0)
        << "no grand-total check in this closing";
}

TEST_F(BematechYanco, RefusedPaymentAnswersFalseWithoutThePaymentFormMessage)
{
    Item(QStringLiteral("1"), 1, 10.0);
    ASSERT_TRUE(Vende());
    Enc().SetVlrDinheiro(10.0);
    Falha(QStringLiteral("Bematech_FI_EfetuaFormaPagamento"), QStringLiteral("recusa"));
    // The expected messages have to be registered before the closing runs. They are the status and
    // the execution error, with none about the payment form.
    EsperaRecusa();
    EXPECT_FALSE(driver().FechaCupom());
}

TEST_F(BematechMP25, AuthenticationAndTheJournalMirrors)
{
    // Only the digits 05 of this setting reach the library; the letter after them is dropped.
    ctx.params().Totalizadores.AUTENTICACAO = QStringLiteral("05X");
    ASSERT_TRUE(driver().LeituraX());
    ASSERT_TRUE(driver().Autentica(0));
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_AutenticacaoMFD")), (QJsonArray{"05", "Teste"}));
    EXPECT_TRUE(Papel().contains(QStringLiteral("Teste")));

    const QString espelho = ctx.pasta.Path(QStringLiteral("espelho.txt"));
    ASSERT_TRUE(driver().GeraEspelhoMFDData(espelho, QDate(2024, 3, 15), QDate(2024, 3, 15)));
    // The download by date passes "1" as its kind and writes the day as ddMMyy, so 15 March 2024
    // becomes 150324.
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_DownloadMFD")).at(1).toString(), QStringLiteral("1"));
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_DownloadMFD")).at(2).toString(), QStringLiteral("150324"));
    EXPECT_TRUE(ctx.pasta.ReadBytes(QStringLiteral("espelho.txt")).contains(QByteArray(48, '-')));
    // A mirror by document number instead of by date, written to the same path. The fourth
    // argument of the format call is then "2".
    ASSERT_TRUE(driver().GeraEspelhoMFDCOO(espelho, QStringLiteral("1"), QStringLiteral("999999")));
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_FormatoDadosMFD")).at(3).toString(), QStringLiteral("2"));

    // The driver hands over ownership of the list, and the pointer is checked before it is read
    // below.
    const std::unique_ptr<QStringList> simplificada =
        driver().LeituraSimplificadaDataArquivo(QDate(2024, 3, 1), QDate(2024, 3, 15));
    ASSERT_TRUE(simplificada);
    // Here the dates go as dd/MM/yy with slashes, unlike the download's, and "s" asks for the
    // simplified reading.
    EXPECT_EQ(Argumentos(QStringLiteral("Bematech_FI_LeituraMemoriaFiscalSerialDataMFD")),
              (QJsonArray{"01/03/24", "15/03/24", "s"}));
    EXPECT_TRUE(simplificada->first().endsWith(QLatin1String("SIMPLIFICADA")));
}
