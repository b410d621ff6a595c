// The journal-memory (MFD) operations of the Bematech models that have one, and of the
// printers whose library takes the same calls: serial and firmware, the report, credit and
// coupon counters, the last document's date and time, the simplified readings and the
// mirrors of the journal.
#include "devices/bematech/classBematech.h"

#include "core/config/classFuncoesVorpane.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "platform/BaseFolder.h"

namespace {

// Last argument of all four simplified calls, printed or to file, by date or by reduction.
const char* const kSimplificada = "s";

} // namespace

// Not cached: each call asks the printer, and a failure empties texto instead of keeping its old
// content.
void TBematech::LeNumeroSerieMfd(QString& texto)
{
    TBufferResposta serie(20);
    texto = Consulta([this](char* b) { return Bemafi().NumeroSerieMFD(b); }, serie) ? serie.Texto() : QString();
}

// Like the two counters below, it follows ContadorInteiro: 0 after a failed query, ErroConversao
// for a reply that is not a number.
int TBematech::ContadorGRG()
{
    return ContadorInteiro([this](char* b) { return Bemafi().ContadorRelatoriosGerenciaisMFD(b); }, 6, "GRG");
}

// This counter is read into four characters, where GRG and CCF take six.
int TBematech::ContadorCDC()
{
    return ContadorInteiro([this](char* b) { return Bemafi().ContadorComprovantesCreditoMFD(b); }, 4, "CDC");
}

int TBematech::ContadorCCF()
{
    return ContadorInteiro([this](char* b) { return Bemafi().ContadorCupomFiscalMFD(b); }, 6, "CCF");
}

namespace {

// "ddmmyyhhmmss" read by `consulta`, empty on failure.
QString DataHoraUltimoDocumento(const std::function<bool(TBufferResposta&)>& consulta)
{
    TBufferResposta dataHora(12);
    return consulta(dataHora) ? dataHora.Texto() : QString();
}

} // namespace

// Takes the first six characters of the reply as the day. A failed query gives an empty text,
// which the length test turns into an invalid date before any conversion is tried.
QDate TBematech::DataUltimoDocumentoMfd()
{
    const QString dataHora = DataHoraUltimoDocumento([this](TBufferResposta& b) {
        return Consulta([this](char* d) { return Bemafi().DataHoraUltimoDocumentoMFD(d); }, b);
    });
    try {
        return dataHora.size() < 6 ? QDate() : LeDataBr(DataComBarras(dataHora.left(6)));
    } catch (const std::exception&) {
        // A date that does not convert ends as an invalid date, so callers need to test the result
        // but not catch anything.
        return {};
    }
}

// Queries the printer again and shares nothing with DataUltimoDocumentoMfd, so a document issued
// between the two calls would give a time that does not belong to that date. All 12 characters are
// required: "050324143005" gives "14:30:05", and a shorter reply an empty text.
QString TBematech::HoraUltimoDocumentoMfd()
{
    const QString dataHora = DataHoraUltimoDocumento([this](TBufferResposta& b) {
        return Consulta([this](char* d) { return Bemafi().DataHoraUltimoDocumentoMFD(d); }, b);
    });
    return dataHora.size() < 12 ? QString()
                                : dataHora.mid(6, 2) + u':' + dataHora.mid(8, 2) + u':' + dataHora.mid(10, 2);
}

// Printed readings answer nothing.
std::unique_ptr<QStringList> TBematech::LeituraSimplificadaMfd(const QString& inicio, const QString& fim, bool arquivo,
                                                               bool porData)
{
    // Both limits go unchanged, as dates or reduction numbers according to porData, so the caller
    // must format them to match.
    const QByteArray de = B(inicio), ate = B(fim);
    if (arquivo)
        return LeituraEmArquivo(
            porData ? Bemafi().LeituraMemoriaFiscalSerialDataMFD(de.constData(), ate.constData(), kSimplificada)
                    : Bemafi().LeituraMemoriaFiscalSerialReducaoMFD(de.constData(), ate.constData(), kSimplificada));
    (void)TrataRetorno(porData
                           ? Bemafi().LeituraMemoriaFiscalDataMFD(de.constData(), ate.constData(), kSimplificada)
                           : Bemafi().LeituraMemoriaFiscalReducaoMFD(de.constData(), ate.constData(), kSimplificada));
    // After a printed reading nullptr is the normal answer; only with arquivo set does it mean a
    // failure.
    return nullptr;
}

namespace {

// A failed download sends no formatting.
bool EspelhoMfd(TBematech& driver, const QString& arquivo, const char* tipo, const QString& inicio, const QString& fim)
{
    // Both steps must name the same file: the download writes the journal there and the formatting
    // reads it to produce arquivo.
    const QByteArray mfd = B(plataforma::CaminhoBase(QStringLiteral("Download.MFD")));
    TFuncoesBemafi& f = driver.Bemafi();
    return driver.TrataRetorno(f.DownloadMFD(mfd.constData(), tipo, B(inicio).constData(), B(fim).constData(), "1"))
           && driver.TrataRetorno(f.FormatoDadosMFD(mfd.constData(), B(arquivo).constData(), "0", tipo,
                                                    B(inicio).constData(), B(fim).constData(), "1"));
}

} // namespace

// Type "1" selects by date, with a two-digit year: 5 March 2024 goes as "050324", unlike the
// slashed form of the complete readings.
bool TBematech::EspelhoMfdData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal)
{
    const QString formato = QStringLiteral("ddMMyy");
    return EspelhoMfd(*this, arquivo, "1", dataInicial.toString(formato), dataFinal.toString(formato));
}

bool TBematech::EspelhoMfdCoo(const QString& arquivo, const QString& cooInicial, const QString& cooFinal)
{
    // Type "2" selects by COO. Each limit is cut to its first six characters, and a shorter one
    // goes without padding.
    return EspelhoMfd(*this, arquivo, "2", cooInicial.left(6), cooFinal.left(6));
}
