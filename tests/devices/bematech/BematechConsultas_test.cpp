// The Bematech queries, Z data and readings over libBEMAFI32.so and the simulated printer:
// every answer against the printer's own identity and counters, with and without the
// reply file.
#include "BematechTeste.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/classDadosReducaoZ.h"
#include "devices/bematech/classBemaMP25.h"

using teste_bematech::BematechTeste;
using teste_bematech::J;
using teste_bematech::kAgora;

namespace {

// The printer after one Z reduction on the test's day.
class BematechConsultas : public BematechTeste {
protected:
    // The defaults give a plain TBematech on the standard ini. A derived fixture passes its own
    // pair, so the same queries can run against another driver without repeating the set-up.
    explicit BematechConsultas(IniBuilder ini = Ini(), std::unique_ptr<TBematech> d = std::make_unique<TBematech>())
        : BematechTeste(std::move(ini), std::move(d))
    {
    }
    // Runs a real reduction on the state, so that the last-Z queries have a record to answer from,
    // then sets the three counters by hand. Their values differ from one another, so a query that
    // answers with its neighbour's counter fails the table.
    void PreparaImpressora(simecf::Estado& e) override
    {
        simecf::ImpressoraSimulada(e).ReducaoZ();
        e.grg = 7;
        e.cdc = 3;
        e.ccf = 12;
    }
    // One row of the table. The query is kept as a callable and not as its result, so it runs when
    // the loop reaches the row and the order of the rows is the order of the calls to the driver.
    struct Linha {
        const char* consulta;
        std::function<QString()> lida;
        QString esperada;
    };
    // Every query against what the printer holds; `mfd`: the journal printer's own counters,
    // read through the reply file (which holds the reply without the buffer's spare blanks).
    void ConfereTabela(bool mfd)
    {
        // One snapshot serves as the source of the expected values and is taken before the first
        // query runs.
        const simecf::Estado e = Estado();
        // Turns a driver method that fills a QString reference into a callable that returns the
        // text. The inner lambda copies the method pointer, because it is called after this one
        // has returned.
        const auto texto = [this](void (TZuvImp::*f)(QString&)) {
            return [this, f] {
                QString t;
                (driver().*f)(t);
                return t;
            };
        };
        const auto numero = [](int n) { return QString::number(n); };
        // Without a journal the last document is the one just printed: the printer's clock.
        const QString ultimoDoc = (mfd ? e.documentos.last().emissao : simecf::AgoraEcf(e.relogio))
                                      .toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        // The same rows serve both runs, and `mfd` picks the answer where they differ: without a
        // journal GRG, CDC and CCF are expected as 0 although the state holds 7, 3 and 12, and CRZ
        // and the library version keep their padding blanks. The last document's text is cut in
        // two, left(10) for the date and mid(11) for the time past the blank. The last Z date is
        // asked twice, with the time between, so a repeated query must give the same answer.
        const Linha linhas[] = {
            {"CRO", texto(&TZuvImp::RetornaCRO), QStringLiteral("0001")},
            {"COO", texto(&TZuvImp::RetornaCOO), QStringLiteral("%1").arg(e.coo, 6, 10, QLatin1Char('0'))},
            {"ECF", texto(&TZuvImp::RetornaNumeroECF), QStringLiteral("0001")},
            {"rounding", texto(&TZuvImp::RetornaArredondamento), QStringLiteral("A")},
            {"owner substitutions", texto(&TZuvImp::RetornaSubstituicoesProprietario), QStringLiteral("0000")},
            {"firmware", texto(&TZuvImp::RetornaVersaoFirmware),
             mfd ? e.identidade.firmwareMfd : e.identidade.firmware},
            {"basic-software date", texto(&TZuvImp::RetornaDataSoftwareBasico), QStringLiteral("04/11/2019")},
            {"basic-software time", texto(&TZuvImp::RetornaHoraSoftwareBasico), QStringLiteral("08:30:00")},
            {"additional memory", texto(&TZuvImp::RetornaMFAdicional), QStringLiteral(" ")},
            {"serial", texto(&TZuvImp::RetornaNumeroSerie), e.identidade.serie},
            {"last Z date", texto(&TZuvImp::RetornaDataUltimaReducao), QStringLiteral("15/03/24")},
            {"last Z time", texto(&TZuvImp::RetornaHoraUltimaReducao), QStringLiteral("10:00:00")},
            {"last Z date again", texto(&TZuvImp::RetornaDataUltimaReducao), QStringLiteral("15/03/24")},
            {"last Z movement", texto(&TZuvImp::RetornaDataMovimentoUltimaReducao), QStringLiteral("15/03/24")},
            {"movement, none since the Z: today", texto(&TZuvImp::RetornaDataMovimento), QStringLiteral("15/03/24")},
            {"CRZ", texto(&TZuvImp::RetornaCRZ), mfd ? QStringLiteral("0001") : QStringLiteral("0001 ")},
            {"library version", texto(&TZuvImp::RetornaVersaoDll),
             mfd ? e.identidade.versaoBiblioteca : e.identidade.versaoBiblioteca.leftJustified(9)},
            {"grand total", texto(&TZuvImp::RetornaGrandeTotal),
             QStringLiteral("%1").arg(e.grandeTotal, 18, 10, QLatin1Char('0'))},
            {"COO number", [this] { return QString::number(driver().RetornaNumeroCOO()); }, numero(e.coo)},
            {"GNF", [this] { return QString::number(driver().RetornaGNF()); }, numero(e.gnf)},
            {"GRG", [this] { return QString::number(driver().RetornaGRG()); }, numero(mfd ? 7 : 0)},
            {"CDC", [this] { return QString::number(driver().RetornaCDC()); }, numero(mfd ? 3 : 0)},
            {"CCF", [this] { return QString::number(driver().RetornaCCF()); }, numero(mfd ? 12 : 0)},
            {"last document date",
             [this] { return driver().RetornaDataUltimoDocumento().toString(QStringLiteral("dd/MM/yyyy")); },
             ultimoDoc.left(10)},
            {"last document time", texto(&TZuvImp::RetornaHoraUltimoDocumento), ultimoDoc.mid(11)},
        };
        // EXPECT lets the loop go on after a wrong answer, so one run shows the rows that differ,
        // named by their query text.
        for (const Linha& l : linhas)
            EXPECT_EQ(l.lida().toStdString(), l.esperada.toStdString()) << l.consulta;
    }
};

// The same printer reached through TBemaMP25 with the TERMINALSERVICE key on. The ini sets up the
// driver's side of the reply file and PreparaImpressora the simulated printer's side, so the two
// have to be changed together.
class BematechConsultasArquivo : public BematechConsultas {
protected:
    BematechConsultasArquivo()
        : BematechConsultas(
            Ini().Set(QStringLiteral("LOCALCONFIG"), QStringLiteral("TERMINALSERVICE"), QStringLiteral("SIM")),
            std::make_unique<TBemaMP25>())
    {
    }
    void PreparaImpressora(simecf::Estado& e) override
    {
        // The base step has to stay: it makes the reduction and sets the counters 7, 3 and 12 that
        // the table expects here.
        BematechConsultas::PreparaImpressora(e);
        e.modoArquivoRetorno = true;
    }
};

} // namespace

TEST_F(BematechConsultas, EveryQueryAnswersThePrintersIdentityAndCounters)
{
    ConfereTabela(false);
}

TEST_F(BematechConsultasArquivo, EveryQueryThroughTheReplyFileOnAJournalPrinter)
{
    ConfereTabela(true);
    // Right answers alone would not show the way they came. The table has 25 rows, so more than 20
    // reads of the reply file tell that the queries went through it.
    EXPECT_GT(Quantas(QStringLiteral("Bematech_FI_LeArquivoRetorno")), 20);
}

TEST_F(BematechConsultas, MovementDateThatIsNotADateIsTodayUntilTheNextSale)
{
    // A null QDate stands for a printer that holds no valid movement date; the driver then answers
    // with the day of the test's clock.
    Altera([](simecf::Estado& e) { e.movimento = QDate(); });
    QString data;
    driver().RetornaDataMovimento(data);
    EXPECT_EQ(data, QStringLiteral("15/03/24"));
    Altera([](simecf::Estado& e) { e.movimento = QDate(2024, 3, 14); });
    driver().RetornaDataMovimento(data);
    EXPECT_EQ(data, QStringLiteral("15/03/24")) << "kept in the cache";
    // Starting a sale drops the cached date. Without this call the next read would still give
    // 15/03/24, though the printer has held 14/03 since the second Altera.
    driver().IniciaVenda();
    driver().RetornaDataMovimento(data);
    EXPECT_EQ(data, QStringLiteral("14/03/24"));
}

TEST_F(BematechConsultas, NonNumericCountersRaiseNamingTheReply)
{
    const struct {
        const char* funcao;
        std::function<void()> chamada;
    } casos[] = {
        {"Bematech_FI_NumeroCupom", [this] { driver().RetornaNumeroCOO(); }},
        {"Bematech_FI_NumeroOperacoesNaoFiscais", [this] { driver().RetornaGNF(); }},
        {"Bematech_FI_DadosUltimaReducao", [this] { driver().RetornaDadosReducaoZ(); }},
    };
    // The fault is set just before the call it is meant for, on the library function that this
    // query reads.
    for (const auto& c : casos) {
        Falha(QLatin1String(c.funcao), QStringLiteral("naoNumerico"));
        try {
            c.chamada();
            // Reached when the call returns normally, which would mean that a reply that is no
            // number was accepted as one.
            ADD_FAILURE() << c.funcao << ": no error";
        } catch (const ErroConversao& e) {
            // The check looks for a quotation mark, the sign that the message quotes the reply it
            // could not convert.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u'"')) << c.funcao << ": " << e.what();
        }
    }
}

TEST_F(BematechConsultas, ReductionDataFieldByFieldWithServiceRatesAndNoZeroTotals)
{
    // The day's totals are in cents, so 10000 is 100,00, and they must be set before ReducaoZ,
    // which carries them into the record read below.
    Altera([](simecf::Estado& e) {
        e.dia.aliquotas[0] = 10000; // T1800
        e.dia.aliquotas[2] = 5000;  // 03, a service rate
        e.dia.aliquotas[3] = 4000;  // 04, a service rate
        e.dia.isento = 700;
        e.dia.substituicao = 300;
        e.dia.cancelamentos = 100;
        e.dia.descontos = 50;
        e.dia.acrescimos = 25;
        e.dia.naoFiscais[1] = 1000;
        e.dia.sangrias = 200;
        e.dia.suprimentos = 300;
        e.grandeTotal = 123456;
        // The reduction is made one day and one hour after the test's time, at 11:00 on
        // 16/03/2024, and the clock is then put back. The date and time checked below can
        // therefore come from the reduction's data and not from the current clock.
        e.relogio.fixo = kAgora.addDays(1).addSecs(3600);
        simecf::ImpressoraSimulada(e).ReducaoZ();
        e.relogio.fixo = kAgora;
    });
    const simecf::RegistroZ r = Estado().memoriaFiscal.last();
    const std::unique_ptr<TDadosReducaoZ> z = driver().RetornaDadosReducaoZ();
    ASSERT_TRUE(z);
    EXPECT_EQ(z->NumeroSerie, Estado().identidade.serie);
    EXPECT_EQ(z->DataMovimento, r.movimento);
    EXPECT_EQ(z->NumeroEcf, QStringLiteral("0001"));
    // The fixture's own reduction was number 1, so this one is number 2.
    EXPECT_EQ(z->CRZ, QStringLiteral("0002"));
    EXPECT_EQ(z->CRO, QStringLiteral("0001"));
    EXPECT_DOUBLE_EQ(z->GrandeTotal, 1234.56);
    EXPECT_DOUBLE_EQ(z->Cancelamentos, 1.0);
    EXPECT_DOUBLE_EQ(z->Descontos, 0.5);
    EXPECT_DOUBLE_EQ(z->Acrescimos, 0.25);
    // 1000 + 200 + 300 cents make 15,00.
    EXPECT_DOUBLE_EQ(z->OperacoesNaoFiscais, 15.0) << "a receipt's totaliser, the withdrawals and the supplies";
    EXPECT_EQ(z->COO, QStringLiteral("%1").arg(r.coo, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(z->DataReducao, QDate(2024, 3, 16));
    EXPECT_EQ(z->HoraReducao, QStringLiteral("11:00:00"));
    QStringList aliquotas;
    for (const auto& a : z->Aliquotas)
        aliquotas
            << QStringLiteral("%1 %2 %3").arg(a->Codigo()).arg(FormataNumeroBr(a->Valor(), 2)).arg(a->Sequencia());
    // The sequence is the rate's index plus one: aliquotas[0] gives 1 and aliquotas[2] gives 3.
    // The substitution total of 300 comes as F 3,00 and the exempt total of 700 as I 7,00. Rates
    // and totals left at zero have no entry.
    EXPECT_EQ(J(aliquotas), "T1800 100,00 1|S0500 50,00 3|S0200 40,00 4|F 3,00 17|I 7,00 19");
}

// A printer that has made no reduction yet answers zeros for the last one's date; the
// start-up's grand-total check reads it after a till was killed with an item printed and
// its grand total not stored, so it must answer "none" rather than raise.
TEST_F(BematechConsultas, NoReductionYetIsNoneAndNotAnError)
{
    // Undoes the fixture's reduction; the record and its counter go together, so the state stays
    // consistent.
    Altera([](simecf::Estado& e) {
        e.memoriaFiscal.clear();
        e.crz = 0;
    });
    EXPECT_EQ(driver().RetornaDadosReducaoZ(), nullptr);
    // Starts as "x" so that an empty result shows the driver cleared the text and did not just
    // leave it alone.
    QString data = QStringLiteral("x");
    driver().RetornaDataMovimentoUltimaReducao(data);
    EXPECT_EQ(data, QString()) << "no last reduction, so nothing for the start-up to record";
}

TEST_F(BematechConsultas, ReadingsToAFileComeBackAsTheLibraryWroteThemAndPrintedOnesReachThePaper)
{
    const QDate dia = kAgora.date();
    // The expected lines come from a reading made on a local copy of the state, so the printer
    // under test gets no document from it.
    const QStringList esperado = [&] {
        simecf::Estado e = Estado();
        return simecf::ImpressoraSimulada(e).LeituraMemoriaFiscal(dia, dia, false);
    }();
    const std::unique_ptr<QStringList> porData = driver().LeituraCompletaDataArquivo(dia, dia);
    ASSERT_TRUE(porData);
    EXPECT_EQ(J(*porData), J(esperado));
    // The fixture made a single reduction, on this very day, so the range from 1 to 1 covers the
    // same data as the date range and must give the same lines.
    const std::unique_ptr<QStringList> porReducao =
        driver().LeituraCompletaReducaoArquivo(QStringLiteral("1"), QStringLiteral("1"));
    ASSERT_TRUE(porReducao);
    EXPECT_EQ(J(*porReducao), J(esperado));
    EXPECT_TRUE(QFile::exists(ctx.pasta.Path(QStringLiteral("drives/c/Retorno.txt")))) << "the library's file stays";

    // Counted after the readings to a file, so the difference below belongs to the two printed
    // readings alone.
    const int leituras = Documentos(QStringLiteral("LMF"));
    driver().LeituraCompletaData(dia, dia);
    driver().LeituraCompletaReducao(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(Documentos(QStringLiteral("LMF")), leituras + 2);
    EXPECT_TRUE(Papel().contains(esperado.at(2)));
}
