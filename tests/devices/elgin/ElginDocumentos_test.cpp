// The Elgin documents besides the coupon, the counters, the last Z and the files, over the
// DLLG2 and elgin stand-ins and the simulated printer.
#include "ElginTeste.h"

#include "core/config/Contexto.h"
#include "core/config/classAliquota.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"
#include "harness/ChaveEad.h"
#include "standins/elgin/CodigosElgin.h"

#include <QtCore/QDir>

using teste_elgin::ElginTeste;
using teste_elgin::kAgora;

namespace {

// Runs the driver's documents and queries other than the sale and compares their results with the
// simulated printer's state, the arguments the libraries received and the files left in the test
// folder. Each test first brings the printer to the state it needs, with CupomFechado, DiaComZ or
// a direct change through Altera, and then calls the driver. Failure cases check the returned
// value as well as the message, because an empty text, a zero or a null pointer is how the driver
// tells its caller that there is nothing to use.
class ElginDocumentos : public ElginTeste {
protected:
    // A file that can't be opened reads as empty, so a check that some text is present also proves
    // that the file exists.
    QByteArray Le(const QString& caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ElginDocumentos, CardVoucherIsPrintedTwiceByThePrinterWhateverTheCopies)
{
    // Three copies are configured to show that the setting has no say here: one printing plus one
    // reprint always makes two.
    ctx.params().Tef.NUMEROVIAS = 3;
    // The voucher needs a closed coupon paid in the same form; its 2500 cents match the 25.00 of
    // the card below.
    CupomFechado({{QStringLiteral("Cartao"), 2500}});
    const int cdc = Estado().cdc;
    TColCartoes cartoes;
    auto c = std::make_unique<TCartao>();
    c->SetVlrConvenio(25.0);
    c->SetLinhasComprovante({QStringLiteral("COMPROVANTE DE CARTAO"), QStringLiteral("VIA UNICA")});
    cartoes.Add(std::move(c));
    ASSERT_TRUE(driver().ImprimeVinculadoCartoes(cartoes));
    EXPECT_EQ(Estado().cdc, cdc + 1);
    const QStringList cdcLinhas = Documento(QStringLiteral("CDC"));
    EXPECT_EQ(cdcLinhas.filter(QStringLiteral("COMPROVANTE DE CARTAO")).size(), 2)
        << cdcLinhas.join(u'\n').toStdString();
    EXPECT_EQ(Parametros(QStringLiteral("AbreCreditoDebito")),
              QStringList{QStringLiteral("NomeMeioPagamento=Cartao|Valor=25,00")});
    EXPECT_EQ(Quantas(QStringLiteral("ReimprimeViaCreditoDebito")), 1);
    // An empty value means the voucher was closed; one left open would still be recorded here.
    EXPECT_TRUE(Estado().docAberto.isEmpty());
}

TEST_F(ElginDocumentos, WithdrawalAmountsInTheirTwoFormats)
{
    // Puts 2000.00 of cash in the printer's day total, so that there is money to withdraw.
    Altera([](simecf::Estado& e) { e.dia.formas[0] = 200000; });
    const int coo = Estado().coo;
    ASSERT_TRUE(driver().Sangria(1234.5));
    // The same 1234.50 has a thousands point as the item's value and none as the payment's, so one
    // formatting routine can't serve both commands unchanged.
    EXPECT_EQ(Parametros(QStringLiteral("EmiteItemNaoFiscal")),
              QStringList{QStringLiteral("CodNaoFiscal=04|Valor=1.234,50")});
    EXPECT_EQ(Parametros(QStringLiteral("PagaCupom")),
              QStringList{QStringLiteral("CodMeioPagamento=-2|Valor=1234,50")});
    EXPECT_EQ(Estado().dia.sangrias, 123450);
    EXPECT_EQ(Estado().coo, coo + 1);
    QString lido;
    driver().RetornaCOO(lido);
    EXPECT_EQ(lido.toInt(), coo + 1) << "the COO read again after the document";
    // 2000.00 less 1234.50 leaves 765.50 in cash. Exactly that amount may be withdrawn and 765.51
    // may not, so the limit includes the last cent.
    EXPECT_TRUE(driver().ValidaValorSangria(200000.0 / 100 - 1234.5));
    EXPECT_FALSE(driver().ValidaValorSangria(200000.0 / 100 - 1234.49));
}

TEST_F(ElginDocumentos, RefusedWithdrawalPaymentAndZAreFailures)
{
    Recusa(QStringLiteral("PagaCupom"), elgin::kMeioPagamento);
    ctx.mensagens.Expect(QStringLiteral("Meio de pagamento não programado ou inválido."), mtErro);
    EXPECT_FALSE(driver().Suprimento(10.0));
    // A refused payment must leave the printer's total of cash supplies untouched, not just return
    // false.
    EXPECT_EQ(Estado().dia.suprimentos, 0);

    Recusa(QStringLiteral("EmiteReducaoZ"), elgin::kDiaFechado);
    ctx.mensagens.Expect(QStringLiteral("Dia já Fechado."), mtErro);
    EXPECT_FALSE(driver().ReducaoZ());
}

TEST_F(ElginDocumentos, UnreadableCashRegisterRefusesTheWithdrawal)
{
    // The register answers with something that isn't a number. Reading it as an amount would allow
    // or refuse withdrawals on a made-up balance, so even 1.00 is turned down, with a message
    // about the reading.
    Falha(QStringLiteral("LeRegistrador"), QStringLiteral("naoNumerico"));
    ctx.mensagens.Expect(QStringLiteral("Não foi possível ler os totalizadores da impressora."), mtErro);
    EXPECT_FALSE(driver().ValidaValorSangria(1.0));
}

TEST_F(ElginDocumentos, FailedCooReadKeepsNothingAndTheOpeningRefuses)
{
    driver().IniciaVenda();
    Falha(QStringLiteral("LeRegistrador"), QStringLiteral("semResposta"));
    // The text placed here beforehand shows that a failed read clears the caller's string instead
    // of leaving an old number in it.
    QString coo = QStringLiteral("x");
    driver().RetornaCOO(coo);
    EXPECT_TRUE(coo.isEmpty()) << "not \"000000\"";
    // The fault lasts for one call, so this second read reaches the printer; it would stay empty
    // if the failure had been remembered.
    driver().RetornaCOO(coo);
    EXPECT_EQ(coo, QStringLiteral("%1").arg(Estado().coo, 6, 10, QLatin1Char('0'))) << "read again";

    // The coupon's opening reads the COO after the serial, the clock and the GT check.
    driver().IniciaVenda();
    Item(QStringLiteral("1"), 1, 1.0);
    // Three register reads pass and the fourth, the COO, fails. If the opening ever makes more or
    // fewer reads before that one, this number has to change with it.
    Falha(QStringLiteral("LeRegistrador"), QStringLiteral("semResposta"), 3);
    const int cupons = Documentos(QStringLiteral("CF"));
    ctx.mensagens.Expect(
        QStringLiteral("A impressora não informou o número do último cupom (COO).\rO cupom não foi aberto."), mtAlerta);
    EXPECT_FALSE(driver().AbreCupom(QString()));
    // An unchanged count proves that the opening stopped before anything went on paper.
    EXPECT_EQ(Documentos(QStringLiteral("CF")), cupons);
}

TEST_F(ElginDocumentos, FailedEcfNumberReadIsAskedAgain)
{
    Falha(QStringLiteral("LeRegistrador"), QStringLiteral("recusa"), 0, elgin::kEstado);
    ctx.mensagens.Expect(QStringLiteral("Estado atual não permite a execução deste comando."), mtErro);
    QString ecf = QStringLiteral("x");
    driver().RetornaNumeroECF(ecf);
    // As with the COO, a refused read gives an empty text and isn't kept, so the next call asks
    // the printer again.
    EXPECT_TRUE(ecf.isEmpty());
    driver().RetornaNumeroECF(ecf);
    EXPECT_EQ(ecf, QStringLiteral("0001"));
}

TEST_F(ElginDocumentos, CountersFromTheQueryLibrary)
{
    ASSERT_TRUE(VendeEFecha({3.0}));
    const simecf::Estado e = Estado();
    EXPECT_EQ(driver().RetornaNumeroCOO(), e.coo);
    EXPECT_EQ(driver().RetornaCCF(), e.ccf);
    EXPECT_EQ(driver().RetornaCDC(), 0) << "four blanks before the first voucher";
    QString gt;
    driver().RetornaGrandeTotal(gt);
    // The grand total comes as digits in cents with no decimal separator, so it converts straight
    // to the printer's integer.
    EXPECT_EQ(gt.toLongLong(), e.grandeTotal);
    Recusa(QStringLiteral("Elgin_NumeroCupom"), elgin::kElginExecucao);
    ctx.mensagens.Expect(QStringLiteral("Erro de execução da função."), mtAlerta);
    // A failed query gives 0, the same value as a counter that has not moved yet; the message is
    // what tells the two apart.
    EXPECT_EQ(driver().RetornaNumeroCOO(), 0);
}

TEST_F(ElginDocumentos, ZDataFieldByFieldAgainstTheFiscalMemory)
{
    // Sells 10.00 at rate 01 and 2.50 under the code FF, then closes the day with a Z.
    DiaComZ({{QStringLiteral("01"), 1000}, {QStringLiteral("FF"), 250}});
    const std::unique_ptr<TDadosReducaoZ> z = driver().RetornaDadosReducaoZ();
    ASSERT_NE(z, nullptr);
    const simecf::Estado e = Estado();
    const simecf::RegistroZ& fm = e.memoriaFiscal.last();
    EXPECT_EQ(z->COO.toInt(), fm.coo);
    EXPECT_EQ(z->NumeroSerie, teste_elgin::kSerie);
    EXPECT_EQ(z->NumeroEcf, QStringLiteral("0001"));
    EXPECT_EQ(z->DataMovimento, fm.movimento);
    EXPECT_EQ(z->DataReducao, fm.emissao.date());
    EXPECT_EQ(z->HoraReducao, fm.emissao.time().toString(QStringLiteral("HH:mm:ss")));
    EXPECT_EQ(z->CRZ.toInt(), fm.crz);
    EXPECT_EQ(z->CRO.toInt(), fm.cro);
    // The driver holds the total as a double and the fiscal memory as cents, so it is rounded
    // before comparing; truncation could lose a cent.
    EXPECT_EQ(qRound64(z->GrandeTotal * 100), fm.grandeTotal);
    ASSERT_EQ(z->Aliquotas.Count(), 2);
    EXPECT_EQ(z->Aliquotas.GetItem(0)->Codigo(), QStringLiteral("T1800"));
    EXPECT_EQ(z->Aliquotas.GetItem(0)->Sequencia(), 1);
    EXPECT_EQ(qRound64(z->Aliquotas.GetItem(0)->Valor() * 100), 1000);
    // The total sold under FF comes back with the code F1.
    EXPECT_EQ(z->Aliquotas.GetItem(1)->Codigo(), QStringLiteral("F1"));
    EXPECT_EQ(z->Aliquotas.GetItem(1)->Sequencia(), 17) << "the untaxed totals after the 16 rates";
}

// The rates keep their places in the printer's table and the ISS ones their kind, which the
// reply leaves out and the settings name by place.
TEST_F(ElginDocumentos, ZDataRatesByPlaceAndIssKindFromTheSettings)
{
    // Index 2 is the third rate, code 03. The printer's table and the settings below must both
    // mark it as ISS for the S prefix to agree with the sale.
    Altera([](simecf::Estado& e) { e.aliquotas[2].iss = true; });
    auto iss = std::make_unique<TAliquota>();
    iss->SetCodigo(QStringLiteral("03"));
    iss->SetValor(5);
    iss->SetTipo(QStringLiteral("S"));
    ParamsEcf()->Aliquotas.Adiciona(std::move(iss));
    DiaComZ({{QStringLiteral("02"), 700}, {QStringLiteral("03"), 400}});
    const std::unique_ptr<TDadosReducaoZ> z = driver().RetornaDadosReducaoZ();
    ASSERT_NE(z, nullptr);
    const simecf::Estado e = Estado();
    ASSERT_EQ(z->Aliquotas.Count(), 2);
    // The code is the kind's letter followed by the percentage in the printer's table, as in T1800
    // for 18 %.
    EXPECT_EQ(z->Aliquotas.GetItem(0)->Codigo(), QStringLiteral("T") + e.aliquotas.at(1).percentual);
    EXPECT_EQ(z->Aliquotas.GetItem(0)->Sequencia(), 2) << "rate 1 sold nothing and keeps its place";
    EXPECT_EQ(z->Aliquotas.GetItem(1)->Codigo(), QStringLiteral("S") + e.aliquotas.at(2).percentual);
    EXPECT_EQ(z->Aliquotas.GetItem(1)->Sequencia(), 3);
}

TEST_F(ElginDocumentos, ZDataWithoutRateCodesHasNoRateEntry)
{
    DiaComZ({{QStringLiteral("FF"), 300}});
    // The table is emptied after the Z is made, so the reply lists no rate codes while the untaxed
    // total of 3.00 remains, still at place 17.
    Altera([](simecf::Estado& e) { e.aliquotas.clear(); });
    const std::unique_ptr<TDadosReducaoZ> z = driver().RetornaDadosReducaoZ();
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->Aliquotas.Count(), 1);
    EXPECT_EQ(z->Aliquotas.GetItem(0)->Codigo(), QStringLiteral("F1"));
    EXPECT_EQ(z->Aliquotas.GetItem(0)->Sequencia(), 17);
}

TEST_F(ElginDocumentos, PrinterWithoutReductionHasNoZData)
{
    // With no Z in the fiscal memory the result is a null pointer, which callers must test before
    // reading fields.
    EXPECT_EQ(driver().RetornaDadosReducaoZ(), nullptr);
}

TEST_F(ElginDocumentos, CooMirrorDownloadsBesideTheProgramAndFormatsIntoTheCallersFile)
{
    ASSERT_TRUE(VendeEFecha({3.0}));
    const QString destino = ctx.pasta.Path(QStringLiteral("espelho.txt"));
    const QString coo = QString::number(Estado().coo);
    // First and last COO are the same, which limits the mirror to the coupon just sold.
    ASSERT_TRUE(driver().GeraEspelhoMFDCOO(destino, coo, coo));
    EXPECT_TRUE(Le(ctx.pasta.Path(QStringLiteral("Download.MFD"))).startsWith("MFD "));
    EXPECT_TRUE(Le(destino).contains("TOTAL R$ 3,00"));
    const QJsonArray download = Argumentos(QStringLiteral("Elgin_DownloadMFD"));
    EXPECT_EQ(download.at(1).toString(), QStringLiteral("2"));
    EXPECT_EQ(download.at(2).toString(), coo);
    EXPECT_EQ(download.at(4).toString(), QStringLiteral("0000")) << "the owner substitutions";
    EXPECT_EQ(Argumentos(QStringLiteral("Elgin_FormatoDadosMFD")).at(1).toString(), destino);
}

TEST_F(ElginDocumentos, SintegraAsksForTheMonthAndTheWholeYear)
{
    DiaComZ({{QStringLiteral("01"), 1000}});
    // Leaves an older file in place to check that the report replaces its contents.
    ctx.pasta.WriteBytes(QStringLiteral("Sintegra.txt"), "antigo");
    // Month 3 and year "10" must reach the library as "03" and "2010".
    ASSERT_TRUE(driver().GeraSintegra(3, QStringLiteral("10")));
    const QJsonArray args = Argumentos(QStringLiteral("Elgin_RelatorioSintegraMFD"));
    EXPECT_EQ(args.at(0).toString(), ctx.pasta.Path(QStringLiteral("Sintegra.txt")));
    EXPECT_EQ(args.at(1).toString(), QStringLiteral("03"));
    EXPECT_EQ(args.at(2).toString(), QStringLiteral("2010"));
    EXPECT_FALSE(Le(ctx.pasta.Path(QStringLiteral("Sintegra.txt"))).contains("antigo"));
}

TEST_F(ElginDocumentos, Cat52OfADayWithoutZPassesAnEmptyCrz)
{
    ctx.mensagens.Expect(QStringLiteral("Parâmetro Inválido."), mtAlerta);
    EXPECT_FALSE(driver().GeraArquivoCat52(QStringLiteral("15/03/2024")));
    // The driver finds no CRZ for that day and still calls the library, whose refusal produces the
    // message and the false result.
    EXPECT_EQ(Argumentos(QStringLiteral("RFD_ConvertedaMFD")), QJsonArray{QString()});
}

TEST_F(ElginDocumentos, ReadingToFileIsImpr2WithAVerifiedSignature)
{
    // The key has to exist before the reading, which is signed with it.
    CriaChaveEad(ctx.pasta.Path(QStringLiteral("priv_key.pem")));
    DiaComZ({{QStringLiteral("01"), 1000}});
    const std::unique_ptr<QStringList> linhas = driver().LeituraSimplificadaDataArquivo(kAgora.date(), kAgora.date());
    ASSERT_NE(linhas, nullptr);
    const QStringList impr2 = QString::fromLatin1(Le(ctx.pasta.Path(QStringLiteral("IMPR2.TXT"))))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(impr2.isEmpty());
    EXPECT_EQ(linhas->mid(0, impr2.size()), impr2);
    // The returned list is the text of IMPR2.TXT followed by one more line, the signature.
    EXPECT_EQ(linhas->size(), impr2.size() + 1);
    // A signature depends on the exact bytes, so the text is rebuilt with CR LF after each line,
    // the last included, and in Latin-1.
    EXPECT_TRUE(AssinaturaEadConfere((linhas->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1(),
                                     ctx.pasta.Path(QStringLiteral("priv_key.pem"))));
    const QString ini = QString::fromLatin1(Le(ctx.pasta.Path(QStringLiteral("Elgin.ini"))));
    // The Path entry must lead to the test's own folder.
    EXPECT_TRUE(ini.contains(QStringLiteral("Path=") + ctx.pasta.Path(QStringLiteral("Elgin.ini"))))
        << ini.toStdString();
    EXPECT_FALSE(QDir(ctx.pasta.Path(QStringLiteral("drives/c/WINDOWS"))).exists()) << "nothing outside its own folder";
}
