// The Epson driver's read-only side over libInterfaceEpson.so and the simulated printer:
// the Z data against the fiscal memory, the readings to a file, the basic software's date,
// the Sintegra, MFD and CAT 52 files and their names.
#include "EpsonTeste.h"

#include "core/config/classDadosReducaoZ.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classEncerramento.h"
#include "harness/ChaveEad.h"

#include <QtCore/QDir>

using teste_epson::EpsonTeste;
using teste_epson::kAgora;

namespace {

// Makes a fiscal day on the simulated Epson printer and checks what the driver reads back from it:
// the last Z, readings returned as lists of lines, and the files for the tax authorities. Tests
// that need a Z call DiaComReducao first, since a new printer has an empty fiscal memory. Valor
// then looks up a total by its code in the Z data. File tests also look at what remains on disk,
// because some names are working files that the driver must remove and others are results it must
// keep or replace.
class EpsonArquivos : public EpsonTeste {
protected:
    // A day with one coupon of item 01 (ICMS 18 %) and one of substitution, closed by a Z.
    void DiaComReducao()
    {
        // 2 x 10.00 at the default rate and 1 x 5.00 by substitution add up to the 25.00 paid in
        // cash below.
        Item(QStringLiteral("1"), 2, 10.0);
        // ASSERT_TRUE works only in a function returning void, and its failure leaves this helper
        // without ending the test that called it.
        ASSERT_TRUE(Vende());
        TProduto& f = Item(QStringLiteral("2"), 1, 5.0);
        f.SetCodAliquota(QStringLiteral("F"));
        f.SetAliquota(0);
        ASSERT_TRUE(Vende());
        driver().Encerramento()->SetVlrDinheiro(25.0);
        ASSERT_TRUE(driver().FechaCupom());
        ASSERT_TRUE(driver().ReducaoZ());
    }
};

// Gives the total of the first entry with this code, or -1 when there is none, which keeps a
// missing entry apart from one of zero. The place is written only when the code is found and the
// pointer isn't null, so otherwise the caller's variable keeps its earlier value.
double Valor(const TDadosReducaoZ& z, const QString& codigo, int* sequencia = nullptr)
{
    for (const auto& a : z.Aliquotas)
        if (a->Codigo() == codigo) {
            if (sequencia)
                *sequencia = a->Sequencia();
            return a->Valor();
        }
    return -1;
}

} // namespace

TEST_F(EpsonArquivos, ZDataFieldByField)
{
    DiaComReducao();
    const simecf::Estado e = Estado();
    const simecf::RegistroZ& fm = e.memoriaFiscal.last();
    const std::unique_ptr<TDadosReducaoZ> z = driver().RetornaDadosReducaoZ();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->NumeroSerie, teste_epson::kSerie);
    EXPECT_EQ(z->NumeroEcf, QStringLiteral("0001"));
    EXPECT_EQ(z->CRZ.toInt(), fm.crz);
    EXPECT_EQ(z->CRO.toInt(), fm.cro);
    EXPECT_EQ(z->DataMovimento, fm.movimento);
    EXPECT_EQ(z->DataReducao, fm.emissao.date());
    EXPECT_EQ(z->HoraReducao, fm.emissao.time().toString(QStringLiteral("HH:mm:ss")));
    EXPECT_DOUBLE_EQ(z->GrandeTotal, fm.grandeTotal / 100.0);
    EXPECT_EQ(z->COO.toInt(), fm.coo);
    int sequencia = 0;
    EXPECT_DOUBLE_EQ(Valor(*z, QStringLiteral("F"), &sequencia), 5.0);
    EXPECT_EQ(sequencia, 17) << "the untaxed totals after the 16 rates";
    // Nothing was sold as exempt, and the -1 shows that the entry is left out, not reported with
    // 0.
    EXPECT_EQ(Valor(*z, QStringLiteral("I")), -1) << "no I entry for a zero total";
    // 2 x 10.00 at 18 %; the variable still holds 17 from the lookup above, so the 1 below must
    // come from this one.
    EXPECT_DOUBLE_EQ(Valor(*z, QStringLiteral("T1800"), &sequencia), 20.0);
    EXPECT_EQ(sequencia, 1) << "the rate's place in the printer's table";
    for (const auto& a : z->Aliquotas)
        EXPECT_FALSE(a->Codigo().startsWith(u'S')) << "no ISS sales, no S entry";
}

// The fixture's printer has printed nothing and never made a Z: the start-up and the Z ask
// for its last Z (messages on and off), and it has none, which is no failure to tell.
TEST_F(EpsonArquivos, NewPrinterHasNoLastZSellsAndSaysNothing)
{
    ASSERT_EQ(Estado().coo, 0);
    ASSERT_TRUE(Estado().memoriaFiscal.isEmpty());
    for (const bool exibe : {true, false}) {
        driver().ExibeMensagens = exibe;
        // Filled beforehand so that the check proves the driver cleared it.
        QString movimento = QStringLiteral("x");
        driver().RetornaDataMovimentoUltimaReducao(movimento);
        EXPECT_TRUE(movimento.isEmpty()) << exibe;
    }
    driver().ExibeMensagens = true;

    Item(QStringLiteral("1"), 1, 2.99);
    ASSERT_TRUE(Vende());
    // 5.00 is handed over for a sale of 2.99, so the total checked below must be 299 cents and not
    // the cash received.
    driver().Encerramento()->SetVlrDinheiro(5.0);
    ASSERT_TRUE(driver().FechaCupom());
    simecf::Estado e = Estado();
    // The COO goes from 0 straight to 1: asking for the last Z used up no document number.
    EXPECT_EQ(e.coo, 1);
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_EQ(e.ultimoCupom->coo, 1);
    EXPECT_EQ(e.ultimoCupom->Total(), 299);
    EXPECT_TRUE(Papel().contains(QStringLiteral("COO:000001"))) << Papel().toStdString();

    ASSERT_TRUE(driver().ReducaoZ());
    // The earlier snapshot predates the Z and would still show an empty fiscal memory.
    e = Estado();
    ASSERT_EQ(e.memoriaFiscal.size(), 1);
    QString movimento;
    driver().RetornaDataMovimentoUltimaReducao(movimento);
    EXPECT_EQ(movimento, e.memoriaFiscal.last().movimento.toString(QStringLiteral("dd/MM/yyyy")));
}

TEST_F(EpsonArquivos, ReadingsToFile)
{
    DiaComReducao();
    const QDate dia = kAgora.date();
    const std::unique_ptr<QStringList> leitura = driver().LeituraSimplificadaDataArquivo(dia, dia);
    ASSERT_NE(leitura, nullptr);
    EXPECT_FALSE(leitura->filter(QStringLiteral("SIMPLIFICADA")).isEmpty());
    EXPECT_FALSE(QFile::exists(ctx.pasta.Path(QStringLiteral("LMFSD.TXT")))) << "read and deleted";
    // Reduction 1 is the one made by DiaComReducao, and the only one in the fiscal memory.
    const std::unique_ptr<QStringList> completa =
        driver().LeituraMemoriaFiscalReducao(QStringLiteral("1"), QStringLiteral("1"), true);
    ASSERT_NE(completa, nullptr);
    EXPECT_FALSE(completa->isEmpty());
    EXPECT_TRUE(QFile::exists(ctx.pasta.Path(QStringLiteral("drives/c/RelGeren.txt")))) << "kept";

    // Every reading to a file fails while the printer refuses it.
    Altera([](simecf::Estado& e) {
        // This refusal goes straight into the printer's state and stays there, so it meets all six
        // readings below and not just the next one.
        e.falhas.append({QStringLiteral("EPSON_RelatorioFiscal_Leitura_MF"), 0, -1, QStringLiteral("recusa"), -1});
    });
    // One message for each of the six readings; the pattern accepts any text that isn't empty.
    ctx.mensagens.ExpectMatching(QStringLiteral("."), mtInformacao)
        .ExpectMatching(QStringLiteral("."), mtInformacao)
        .ExpectMatching(QStringLiteral("."), mtInformacao)
        .ExpectMatching(QStringLiteral("."), mtInformacao)
        .ExpectMatching(QStringLiteral("."), mtInformacao)
        .ExpectMatching(QStringLiteral("."), mtInformacao);
    // On failure the four readings named Arquivo return null, while the two LeituraMemoriaFiscal
    // calls return a list with no lines. Callers have to test for the right one.
    EXPECT_EQ(driver().LeituraSimplificadaDataArquivo(dia, dia), nullptr);
    EXPECT_EQ(driver().LeituraSimplificadaReducaoArquivo(QStringLiteral("1"), QStringLiteral("1")), nullptr);
    EXPECT_EQ(driver().LeituraCompletaDataArquivo(dia, dia), nullptr);
    EXPECT_EQ(driver().LeituraCompletaReducaoArquivo(QStringLiteral("1"), QStringLiteral("1")), nullptr);
    const std::unique_ptr<QStringList> vazia = driver().LeituraMemoriaFiscalData(true, dia, dia);
    ASSERT_NE(vazia, nullptr);
    EXPECT_TRUE(vazia->isEmpty());
    const std::unique_ptr<QStringList> vazia2 =
        driver().LeituraMemoriaFiscalReducao(QStringLiteral("1"), QStringLiteral("1"), true);
    ASSERT_NE(vazia2, nullptr);
    EXPECT_TRUE(vazia2->isEmpty());
}

TEST_F(EpsonArquivos, BasicSoftwareDateFromItsReading)
{
    const QDateTime sb = Estado().identidade.gravacaoSoftwareBasico;
    QString data, hora;
    // Date and time come through two separate calls but must match the same recorded moment.
    driver().RetornaDataSoftwareBasico(data);
    driver().RetornaHoraSoftwareBasico(hora);
    EXPECT_EQ(data, sb.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(hora, sb.toString(QStringLiteral("HH:mm:ss")));
    // The reading passes through a working file, which must be gone afterwards.
    EXPECT_FALSE(QFile::exists(ctx.pasta.Path(QStringLiteral("DataInstalacaoSB.TXT"))));
}

TEST_F(EpsonArquivos, SintegraOfTheWholeMonth)
{
    DiaComReducao();
    auto empresa = std::make_unique<TEmpresa>();
    empresa->SetNomeEmpresa(QStringLiteral("LOJA EXEMPLO"));
    Contexto().InstalaEmpresa(std::move(empresa));
    // An earlier result stands in the way, so the run must replace it and not stop at it.
    ctx.pasta.WriteBytes(QStringLiteral("SINTEGRA.TXT"), "old");
    ASSERT_TRUE(driver().GeraSintegra(2, QStringLiteral("2012")));
    const QJsonArray a = Argumentos(QStringLiteral("EPSON_Obter_Dados_MF_MFD"));
    EXPECT_EQ(a.at(0).toString(), QStringLiteral("01022012"));
    // 2012 is a leap year, so February has to end on the 29th; a fixed month length would fail
    // here.
    EXPECT_EQ(a.at(1).toString(), QStringLiteral("29022012"));
    EXPECT_FALSE(QFile::exists(ctx.pasta.Path(QStringLiteral("SINTEGRA_SIN.TXT"))));
    EXPECT_NE(ctx.pasta.ReadBytes(QStringLiteral("SINTEGRA.TXT")), QByteArray("old")) << "the target replaced";
}

TEST_F(EpsonArquivos, MfdDataSignedAndMirrorRenamed)
{
    DiaComReducao();
    const QDate dia = kAgora.date();
    ASSERT_TRUE(driver().GeraArquivoMFDData(dia, dia));
    EXPECT_TRUE(AssinaturaEadConfere(ctx.pasta.ReadBytes(QStringLiteral("CAT52_CTP.txt")),
                                     ctx.pasta.Path(QStringLiteral("priv_key.pem"))));
    const QString espelho = ctx.pasta.Path(QStringLiteral("espelho.txt"));
    // The second pass finds espelho.txt already there, and the working file MFD_ESP.TXT must have
    // been renamed away both times.
    for (int vez = 0; vez < 2; ++vez) {
        ASSERT_TRUE(driver().GeraEspelhoMFDData(espelho, dia, dia)) << "a second run replaces the target";
        EXPECT_TRUE(ctx.pasta.ReadBytes(QStringLiteral("espelho.txt")).contains("REDUCAO Z"));
        EXPECT_FALSE(QFile::exists(ctx.pasta.Path(QStringLiteral("MFD_ESP.TXT"))));
    }
}

TEST_F(EpsonArquivos, Cat52Names)
{
    // The extension holds day, month and year since 2000, one character each, with letters from A
    // for 10. 25/12/2010 gives P for 25, C for 12 and A for 10; 05/01/2009 gives 519. Year 36
    // would go past Z, which is 35, so 2036 has no name, and 2000 gets none either.
    const struct {
        QDate dia;
        const char* nome;
    } casos[] = {{QDate(2010, 12, 25), "EP0AB123.PCA"},
                 {QDate(2009, 1, 5), "EP0AB123.519"},
                 {QDate(2000, 1, 5), ""},
                 {QDate(2036, 1, 5), ""}};
    for (const auto& c : casos)
        EXPECT_EQ(TEpson::NomeArquivoCat52(teste_epson::kSerie, c.dia), QLatin1String(c.nome));

    DiaComReducao();
    // The day of the Z is 15/03/2024, hence F for 15, 3, and O for 24.
    ctx.mensagens.ExpectMatching(QStringLiteral("^Arquivo gerado no diretório .*Arquivos Fiscais/EP0AB123\\.F3O$"),
                                 mtInformacao);
    ASSERT_TRUE(driver().GeraArquivoCat52(kAgora.date().toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(QFile::exists(ctx.pasta.Path(QStringLiteral("Arquivos Fiscais/EP0AB123.F3O"))));
    ctx.mensagens.ExpectMatching(QStringLiteral("^Não é possível nomear o arquivo CAT 52"), mtErro);
    // A date that can't be named ends in a message and false.
    EXPECT_FALSE(driver().GeraArquivoCat52(QStringLiteral("05/01/2000")));
}
