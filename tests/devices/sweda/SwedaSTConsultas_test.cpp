// The Sweda ST queries, Z data, readings and fiscal files over libCONVECF.so, libSWECF.so and
// the simulated printer: every answer against the printer's own identity and counters, and
// every file where the library writes it.
#include "SwedaSTTeste.h"
#include "harness/ChaveEad.h"
#include "harness/OraculoEad.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/registros/classEmpresa.h"

using teste_sweda_st::kAgora;
using teste_sweda_st::kSerie;
using teste_sweda_st::SwedaSTTeste;

namespace {

// Joining a list into one std::string lets a failed comparison print both lists in full, readable
// form.
std::string J(const QStringList& linhas)
{
    return linhas.join(u'|').toStdString();
}

// The printer after one Z reduction on the test's day.
class SwedaSTConsultas : public SwedaSTTeste {
protected:
    // The order matters: the serial is set, the reduction runs, and only then are the counters
    // assigned, so the reduction cannot change them. The values 7, 3 and 12 differ, so a query
    // that reads the wrong counter is caught.
    void PreparaImpressora(simecf::Estado& e) override
    {
        SwedaSTTeste::PreparaImpressora(e);
        simecf::ImpressoraSimulada(e).ReducaoZ();
        e.grg = 7;
        e.cdc = 3;
        e.ccf = 12;
    }
    // Takes any of the queries that answer through a QString reference, so that the table of
    // queries can hold one line each. The text starts empty, so a query that fails without writing
    // gives an empty string.
    QString Texto(void (TZuvImp::*f)(QString&)) const
    {
        QString t;
        (driver().*f)(t);
        return t;
    }
};

// Installs the ST200 model under the same settings. driver() still returns a TSwedaST100
// reference, so what differs in this model is reached through its virtual methods.
class SwedaST200 : public SwedaSTTeste {
protected:
    SwedaST200() : SwedaSTTeste(Ini(), std::make_unique<TSwedaST200>()) {}
};

} // namespace

TEST_F(SwedaSTConsultas, EveryQueryAnswersThePrintersIdentityAndCounters)
{
    // One copy of the state serves all the expected values, which are therefore fixed before the
    // first query is sent.
    const simecf::Estado e = Estado();
    // The text has 19 characters, "dd/MM/yyyy hh:mm:ss". left(10) gives the date and mid(11) the
    // time, skipping the space at index 10.
    const QString ultimoDoc = e.documentos.last().emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const auto numero = [](int n) { return QString::number(n); };
    const struct {
        const char* consulta;
        // Held as a function so that the query runs in the loop below, next to its own comparison,
        // and not while the table is being built.
        std::function<QString()> lida;
        QString esperada;
    } linhas[] = {
        {"CRO", [&] { return Texto(&TZuvImp::RetornaCRO); }, QStringLiteral("0001")},
        {"COO", [&] { return Texto(&TZuvImp::RetornaCOO); }, QStringLiteral("%1").arg(e.coo, 6, 10, QLatin1Char('0'))},
        {"ECF", [&] { return Texto(&TZuvImp::RetornaNumeroECF); }, QStringLiteral("0001")},
        {"rounding", [&] { return Texto(&TZuvImp::RetornaArredondamento); }, QStringLiteral("A")},
        {"owner substitutions", [&] { return Texto(&TZuvImp::RetornaSubstituicoesProprietario); },
         QStringLiteral("0000")},
        {"firmware in 4", [&] { return Texto(&TZuvImp::RetornaVersaoFirmware); }, e.identidade.firmwareMfd.left(4)},
        {"basic-software date", [&] { return Texto(&TZuvImp::RetornaDataSoftwareBasico); },
         QStringLiteral("04/11/2019")},
        {"basic-software time", [&] { return Texto(&TZuvImp::RetornaHoraSoftwareBasico); }, QStringLiteral("08:30:00")},
        {"serial padded to 20", [&] { return Texto(&TZuvImp::RetornaNumeroSerie); }, kSerie.leftJustified(20)},
        {"last Z date, four-digit year", [&] { return Texto(&TZuvImp::RetornaDataUltimaReducao); },
         QStringLiteral("15/03/2024")},
        {"last Z time", [&] { return Texto(&TZuvImp::RetornaHoraUltimaReducao); }, QStringLiteral("10:00:00")},
        {"last Z movement", [&] { return Texto(&TZuvImp::RetornaDataMovimentoUltimaReducao); },
         QStringLiteral("15/03/24")},
        {"movement, none since the Z: today", [&] { return Texto(&TZuvImp::RetornaDataMovimento); },
         QStringLiteral("15/03/24")},
        {"CRZ in 4", [&] { return Texto(&TZuvImp::RetornaCRZ); }, QStringLiteral("0001")},
        {"grand total", [&] { return Texto(&TZuvImp::RetornaGrandeTotal); },
         QStringLiteral("%1").arg(e.grandeTotal, 18, 10, QLatin1Char('0'))},
        {"COO number", [&] { return numero(driver().RetornaNumeroCOO()); }, numero(e.coo)},
        {"GNF", [&] { return numero(driver().RetornaGNF()); }, numero(e.gnf)},
        {"GRG", [&] { return numero(driver().RetornaGRG()); }, numero(7)},
        {"CDC", [&] { return numero(driver().RetornaCDC()); }, numero(3)},
        {"CCF", [&] { return numero(driver().RetornaCCF()); }, numero(12)},
        {"last document date",
         [&] { return driver().RetornaDataUltimoDocumento().toString(QStringLiteral("dd/MM/yyyy")); },
         ultimoDoc.left(10)},
        {"last document time", [&] { return Texto(&TZuvImp::RetornaHoraUltimoDocumento); }, ultimoDoc.mid(11)},
    };
    for (const auto& l : linhas)
        EXPECT_EQ(l.lida().toStdString(), l.esperada.toStdString()) << l.consulta;
}

// A refused read must not be remembered as an answer. The first read fails and gives an empty
// text; the second has to go to the printer again and succeed.
TEST_F(SwedaSTConsultas, FailedFirstReadLeavesTheCacheEmpty)
{
    // The cache is emptied by hand, because a COO already held would be returned without any
    // library call and the refusal would never be met.
    driver().cacheCOO.clear();
    Recusa(QStringLiteral("ECF_NumeroCupom"), -5);
    const int leituras = Quantas(QStringLiteral("ECF_NumeroCupom"));
    EXPECT_EQ(Texto(&TZuvImp::RetornaCOO), QString());
    EXPECT_EQ(Texto(&TZuvImp::RetornaCOO), QStringLiteral("%1").arg(Estado().coo, 6, 10, QLatin1Char('0')))
        << "the next read asks the printer";
    // Two more calls, one refused and one answered, prove that neither result came from the cache.
    EXPECT_EQ(Quantas(QStringLiteral("ECF_NumeroCupom")), leituras + 2);
}

// The library gives only two digits of the year, so the driver has to choose the century: 49
// becomes 2049 and 50 becomes 1950. The two cases sit on either side of that boundary.
TEST_F(SwedaSTConsultas, LastZDateTakesItsCenturyFromTheTwoDigitYear)
{
    const struct {
        int ano;
        const char* esperada;
    } casos[] = {{2049, "15/03/2049"}, {2050, "15/03/1950"}};
    for (const auto& c : casos) {
        // Only the date of the last recorded reduction is changed; its time stays as the fixture's
        // reduction left it.
        Altera([&](simecf::Estado& e) { e.memoriaFiscal.last().emissao.setDate(QDate(c.ano, 3, 15)); });
        EXPECT_EQ(Texto(&TZuvImp::RetornaDataUltimaReducao), QLatin1String(c.esperada)) << c.ano;
    }
}

// Amounts are held in cents, so 10000 reads back as 100,00. The sequence is the array index plus
// one: indexes 0, 2 and 3 give 1, 3 and 4. Index 1 receives no amount and is absent from the
// result. Substitution comes out as F and exemption as I, with fixed positions 17 and 19.
TEST_F(SwedaSTConsultas, ReductionDataFieldByFieldWithServiceRates)
{
    Altera([](simecf::Estado& e) {
        e.dia.aliquotas[0] = 10000;
        e.dia.aliquotas[2] = 5000;
        e.dia.aliquotas[3] = 4000;
        e.dia.isento = 700;
        e.dia.substituicao = 300;
        // One day and 3600 seconds after 15/03/2024 10:00 gives the 16/03/2024 11:00:00 expected
        // below. The clock goes back right after the reduction, so the reading must report the
        // reduction's own moment and not the current one.
        e.relogio.fixo = kAgora.addDays(1).addSecs(3600);
        simecf::ImpressoraSimulada(e).ReducaoZ();
        e.relogio.fixo = kAgora;
    });
    // The fixture has already made one reduction, so this is the second.
    EXPECT_EQ(Estado().crz, 2) << "CRZ +1";
    const std::unique_ptr<TDadosReducaoZ> z = driver().RetornaDadosReducaoZ();
    ASSERT_TRUE(z);
    EXPECT_EQ(z->CRZ, QStringLiteral("0002"));
    EXPECT_EQ(z->DataReducao, QDate(2024, 3, 16));
    EXPECT_EQ(z->HoraReducao, QStringLiteral("11:00:00"));
    QStringList aliquotas;
    for (const auto& a : z->Aliquotas)
        aliquotas
            << QStringLiteral("%1 %2 %3").arg(a->Codigo()).arg(FormataNumeroBr(a->Valor(), 2)).arg(a->Sequencia());
    EXPECT_EQ(J(aliquotas), "T1800 100,00 1|S0500 50,00 3|S0200 40,00 4|F 3,00 17|I 7,00 19");
}

// Reading to a file takes two steps: the library writes Retorno.txt in its folder, and the driver
// finds that folder through CONVERSOR.INI and loads the lines. Both ways of choosing the period,
// by date and by reduction number, are covered.
TEST_F(SwedaSTConsultas, ReadingsToAFileComeFromTheLibrarysFolder)
{
    const QDate dia = kAgora.date();
    // The expected lines are produced on a local copy of the state, so working them out does not
    // touch the printer that the driver is talking to.
    const QStringList esperado = [&] {
        simecf::Estado e = Estado();
        return simecf::ImpressoraSimulada(e).LeituraMemoriaFiscal(dia, dia, false);
    }();
    const std::unique_ptr<QStringList> porData = driver().LeituraCompletaDataArquivo(dia, dia);
    ASSERT_TRUE(porData);
    EXPECT_EQ(J(*porData), J(esperado));
    const std::unique_ptr<QStringList> simplificada =
        driver().LeituraSimplificadaReducaoArquivo(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(simplificada);
    EXPECT_FALSE(simplificada->isEmpty());
    EXPECT_TRUE(QFile::exists(PastaBiblioteca(QStringLiteral("Retorno.txt"))));

    // The file is removed after two successful readings, which shows that the folder is looked up
    // again for each reading and not kept from the first. Callers then get a message and an empty
    // list, never a null pointer.
    QFile::remove(ctx.pasta.Path(QStringLiteral("CONVERSOR.INI")));
    ctx.mensagens.Expect(QStringLiteral("Não foi possível encontrar o caminho de geração de arquivos.\rVerifique as "
                                        "configurações do arquivo CONVERSOR.INI."),
                         mtInformacao);
    const std::unique_ptr<QStringList> semPasta =
        driver().LeituraCompletaReducaoArquivo(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(semPasta) << "an empty list, not none";
    EXPECT_TRUE(semPasta->isEmpty());
}

// The reduction range travels as one SWECF command with two four-digit fields: "1" is padded to
// 0001 and "12345" is cut to 1234, giving .1500011234. Without the return flag the list comes back
// empty; with it the lines are returned.
TEST_F(SwedaSTConsultas, ReductionRangeReadingGoesOverSwecf)
{
    const std::unique_ptr<QStringList> impressa =
        driver().LeituraMemoriaFiscalReducao(QStringLiteral("1"), QStringLiteral("12345"), false);
    EXPECT_TRUE(impressa->isEmpty());
    // The call log is filtered by the command's name, and the first argument holds the text that
    // was sent.
    const QStringList enviados = [&] {
        QStringList q;
        for (const QJsonObject& c : simecf::LeChamadas(caminho))
            if (c.value(QStringLiteral("funcao")).toString() == QLatin1String(".15"))
                q << c.value(QStringLiteral("argumentos")).toArray().at(0).toString();
        return q;
    }();
    ASSERT_EQ(enviados.size(), 1);
    EXPECT_TRUE(enviados.first().contains(QStringLiteral(".1500011234"))) << enviados.first().toStdString();

    const std::unique_ptr<QStringList> linhas =
        driver().LeituraMemoriaFiscalReducao(QStringLiteral("1"), QStringLiteral("1"), true);
    EXPECT_FALSE(linhas->isEmpty());
    // removeDuplicates returns how many entries it removed, so zero means that the driver had
    // already dropped the repeated lines.
    EXPECT_EQ(linhas->removeDuplicates(), 0) << "a line already held is dropped";
}

TEST_F(SwedaSTTeste, PafFileByDateMakesOneFilePerDayInTheLibrarysFolder)
{
    // Each day gets a coupon opened and cancelled at 09:00, enough for it to count as having
    // movement. The movement date is then cleared, or the next day's coupon would be refused for a
    // pending Z, and the clock returns to the test's moment.
    for (int dia : {13, 14, 15})
        Altera([dia](simecf::Estado& e) {
            e.relogio.fixo = QDateTime(QDate(2024, 3, dia), QTime(9, 0));
            simecf::ImpressoraSimulada ecf(e);
            ecf.AbreCupom(QString());
            ecf.CancelaCupom();
            e.movimento = {};
            e.relogio.fixo = kAgora;
        });
    const QString pasta = QStringLiteral("C:\\\\SWEDA\\RFD\\S E F A Z - ArqDigital = [CD] & [Transmitir]");
    // The key must be in place before generation, because each file is signed with it and checked
    // against it below.
    CriaChaveEad(ctx.pasta.Path(QStringLiteral("priv_key.pem")));
    ctx.mensagens.Expect(QStringLiteral("Arquivos gerados no diretório ") + pasta + u'.', mtInformacao);
    EXPECT_TRUE(driver().GeraArquivoMFDData(QDate(2024, 3, 13), QDate(2024, 3, 15)));
    // Both ends of the range count: the 13th, 14th and 15th make three calls, one per day.
    EXPECT_EQ(Quantas(QStringLiteral("ECF_GeraRegistrosCAT52MFD")), 3);
    const QDir rfd(PastaBiblioteca(QStringLiteral("SWEDA/RFD/S E F A Z - ArqDigital = [CD] & [Transmitir]")));
    const QStringList arquivos = rfd.entryList(QDir::Files).filter(QStringLiteral("SW"));
    EXPECT_EQ(arquivos.size(), 3) << rfd.path().toStdString();
    for (const QString& nome : arquivos) {
        QFile f(rfd.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        // ConfereEad answers with an empty string when the signature matches; otherwise its text
        // appears in the failure.
        EXPECT_EQ(ConfereEad(f.readAll(), ctx.pasta.Path(QStringLiteral("priv_key.pem"))), QString())
            << nome.toStdString();
    }

    // The success message is settled first so that it cannot be confused with the error expected
    // next. In this second range two days have movement, yet a single day without any makes the
    // whole result false.
    ctx.mensagens.VerifyAndClear();
    ctx.mensagens.Expect(QStringLiteral("Erro na geração do arquivo ou não há movimento na data."), mtErro);
    EXPECT_FALSE(driver().GeraArquivoMFDData(QDate(2024, 3, 14), QDate(2024, 3, 16))) << "the 16th has no movement";
}

// Fixes the order and form of what is sent: month 3 becomes "03", 2024 becomes "24", city and
// state share one field, and the postal code loses its hyphen. Data the test does not supply, such
// as the street number and telephones, goes out as fixed filler.
TEST_F(SwedaSTTeste, SintegraSendsTheFourteenArguments)
{
    TEmpresa& empresa = *Empresa();
    empresa.SetNomeEmpresa(QStringLiteral("MERCADO EXEMPLO LTDA"));
    empresa.SetEndereco(QStringLiteral("RUA DAS FLORES"));
    empresa.SetBairro(QStringLiteral("CENTRO"));
    empresa.SetCidade(QStringLiteral("SAO PAULO"));
    empresa.SetEstado(QStringLiteral("SP"));
    empresa.SetCep(QStringLiteral("01234-567"));
    Altera([](simecf::Estado& e) { simecf::ImpressoraSimulada(e).ReducaoZ(); });
    EXPECT_TRUE(driver().GeraSintegra(3, QStringLiteral("2024")));
    const QJsonArray a = Argumentos(QStringLiteral("ECF_RelatorioSintegraMFD"));
    QStringList textos;
    // The log is JSON, where any number is a double. Converting it to an integer first lets
    // numbers and texts be compared in one list.
    for (const QJsonValue& v : a)
        textos << (v.isDouble() ? QString::number(v.toInt()) : v.toString());
    EXPECT_EQ(J(textos),
              J({QStringLiteral("63"), ctx.pasta.Path(QStringLiteral("SINTEGRA.TXT")), QStringLiteral("03"),
                 QStringLiteral("24"), QStringLiteral("MERCADO EXEMPLO LTDA"), QStringLiteral("RUA DAS FLORES"),
                 QStringLiteral("999"), QStringLiteral(" "), QStringLiteral("CENTRO"), QStringLiteral("SAO PAULO SP"),
                 QStringLiteral("01234567"), QStringLiteral("(99)9999-9999"), QStringLiteral("(99)9999-9999"),
                 QStringLiteral("NNNNNNNNNNNNN")}));
    // This file lands in the base folder, at the path passed as the second argument, and not in
    // the library's folder.
    EXPECT_TRUE(QFile::exists(ctx.pasta.Path(QStringLiteral("SINTEGRA.TXT"))));
}

// The eight-character numbers are cut from the left end: "00000199" gives 000001 and "00099999"
// gives 000999. Keeping the last six would give 000199 and 099999, so the chosen values tell the
// two apart.
TEST_F(SwedaST200, MirrorByCooSendsSixCharactersAndAFailedDownloadFormatsNothing)
{
    const QString arquivo = ctx.pasta.Path(QStringLiteral("espelho.txt"));
    EXPECT_TRUE(driver().GeraEspelhoMFDCOO(arquivo, QStringLiteral("00000199"), QStringLiteral("00099999")));
    EXPECT_EQ(Argumentos(QStringLiteral("ECF_FormatoDadosMFD")).at(4).toString(), QStringLiteral("000001"));
    EXPECT_EQ(Argumentos(QStringLiteral("ECF_DownloadMFD")).at(3).toString(), QStringLiteral("000999"));
    EXPECT_TRUE(QFile::exists(arquivo));

    // The mirror is a download followed by a formatting step. When the download fails, formatting
    // must not run, so its count stays at the one call made by the first, successful mirror.
    Recusa(QStringLiteral("ECF_DownloadMFD"), -1);
    ctx.mensagens.ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função."), mtErro);
    EXPECT_FALSE(driver().GeraEspelhoMFDData(arquivo, kAgora.date(), kAgora.date()));
    EXPECT_EQ(Quantas(QStringLiteral("ECF_FormatoDadosMFD")), 1) << "no formatting after a failed download";
}

TEST_F(SwedaSTTeste, ModelSettings)
{
    // This object is only built and read; it is never loaded, which is enough for checking values
    // set at construction.
    TSwedaST200 st200;
    // The cast gives both list entries the same pointer type, which the loop's list needs. On the
    // second pass the three tax codes of the ST200 are compared with those of the ST100, so the
    // models must agree.
    for (TSwedaST100* d : {&driver(), static_cast<TSwedaST100*>(&st200)}) {
        EXPECT_EQ(d->CodSubstituicao, driver().CodSubstituicao);
        EXPECT_EQ(d->CodNaoIncidencia, driver().CodNaoIncidencia);
        EXPECT_EQ(d->CodIsencao, driver().CodIsencao);
        EXPECT_EQ(d->NumeroColunas, 40);
        EXPECT_TRUE(d->GeraSintegraEcf);
        EXPECT_TRUE(d->SemAutenticacao);
        EXPECT_FALSE(d->RelatorioAntesLeituraX);
        EXPECT_FALSE(d->cooContaProximoDocumento);
    }
}
