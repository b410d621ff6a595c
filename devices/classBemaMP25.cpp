/*
 * Drives a Bematech printer through the library's MFD calls, adding serial, counter,
 * last-document, mirror and Sintegra operations to those of the base driver. Queries fill a reply
 * buffer through Consulta or ContadorInteiro, while commands hand their result code to
 * TrataRetorno or ComandoComStatus. The readings come in pairs, one sent to the printer and one
 * returned as lines by LeituraEmArquivo. Both mirror requests meet in EspelhoMfd, and the last
 * document's date and hour are cut from the same twelve-character reply.
 */
#include "devices/classBemaMP25.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEmpresa.h"
#include "devices/FuncoesBemafi.h"
#include "devices/RespostaBiblioteca.h"
#include "platform/BaseFolder.h"

#include <QtCore/QFile>

namespace {

// The returned bytes own the text, so a constData() taken inside a call's arguments stays valid
// until that whole expression ends.
QByteArray B(const QString& texto)
{
    return TextoParaBiblioteca(texto);
}

// 5 March 2024 goes as "05/03/24"; an invalid date gives an empty text.
QByteArray DataCurta(const QDate& data)
{
    return B(data.toString(QStringLiteral("dd/MM/yy")));
}

// Shared by the four readings below, so paper and file, by date or by reduction, ask for the same
// kind.
const char* const kSimplificada = "s";

} // namespace

TBemaMP25::TBemaMP25()
{
    GeraSintegraEcf = true;
    MovimentoPorEcf = true;
    RelatorioAntesLeituraX = false;
}

// A failed query empties texto, so the caller cannot mistake an earlier value for the printer's
// answer.
void TBemaMP25::RetornaNumeroSerie(QString& texto)
{
    TBufferResposta serie(20);
    texto = Consulta([this](char* b) { return Bemafi().NumeroSerieMFD(b); }, serie) ? serie.Texto() : QString();
}

void TBemaMP25::RetornaVersaoFirmware(QString& texto)
{
    // A failed query leaves the cache empty: this call answers an empty text and the next one asks
    // the printer again.
    if (cacheFirmware_.isEmpty()) {
        TBufferResposta versao(6);
        if (Consulta([this](char* b) { return Bemafi().VersaoFirmwareMFD(b); }, versao))
            cacheFirmware_ = versao.Texto();
    }
    texto = cacheFirmware_;
}

bool TBemaMP25::Autentica(double)
{
    return ComandoComStatus(
        Bemafi().AutenticacaoMFD(B(ParamsEcf()->Totalizadores.AUTENTICACAO.left(2)).constData(), "Teste"));
}

std::unique_ptr<QStringList> TBemaMP25::LeituraSimplificadaDataArquivo(const QDate& dataInicial,
                                                                      const QDate& dataFinal)
{
    return LeituraEmArquivo(Bemafi().LeituraMemoriaFiscalSerialDataMFD(
        DataCurta(dataInicial).constData(), DataCurta(dataFinal).constData(), kSimplificada));
}

// With no result to return, the code is still passed to TrataRetorno, which shows the message of a
// refusal.
void TBemaMP25::LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal)
{
    (void)TrataRetorno(Bemafi().LeituraMemoriaFiscalDataMFD(DataCurta(dataInicial).constData(),
                                                            DataCurta(dataFinal).constData(), kSimplificada));
}

// The reduction numbers go exactly as received, with no padding or range check here.
std::unique_ptr<QStringList> TBemaMP25::LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                         const QString& reducaoFinal)
{
    return LeituraEmArquivo(Bemafi().LeituraMemoriaFiscalSerialReducaoMFD(B(reducaoInicial).constData(),
                                                                          B(reducaoFinal).constData(), kSimplificada));
}

void TBemaMP25::LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    (void)TrataRetorno(Bemafi().LeituraMemoriaFiscalReducaoMFD(B(reducaoInicial).constData(),
                                                               B(reducaoFinal).constData(), kSimplificada));
}

// Works in two steps over the same range: the memory is downloaded to Download.MFD in the base
// folder, then converted into arquivo. A refused download skips the conversion, which would
// otherwise work on whatever an earlier run left there. tipo tells the library how to read inicio
// and fim: "1" for dates, "2" for COO numbers.
bool TBemaMP25::EspelhoMfd(const QString& arquivo, const char* tipo, const QString& inicio, const QString& fim)
{
    const QByteArray mfd = B(plataforma::CaminhoBase(QStringLiteral("Download.MFD")));
    return TrataRetorno(Bemafi().DownloadMFD(mfd.constData(), tipo, B(inicio).constData(), B(fim).constData(), "1")) &&
           TrataRetorno(Bemafi().FormatoDadosMFD(mfd.constData(), B(arquivo).constData(), "0", tipo,
                                                 B(inicio).constData(), B(fim).constData(), "1"));
}

bool TBemaMP25::GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal)
{
    // No slashes here, unlike DataCurta: 5 March 2024 goes as "050324".
    const QString formato = QStringLiteral("ddMMyy");
    return EspelhoMfd(arquivo, "1", dataInicial.toString(formato), dataFinal.toString(formato));
}

bool TBemaMP25::GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal)
{
    // Cuts a long number but does not pad a short one: "1234567" goes as "123456" and "123" stays
    // "123".
    return EspelhoMfd(arquivo, "2", cooInicial.left(6), cooFinal.left(6));
}

int TBemaMP25::RetornaGRG()
{
    return ContadorInteiro([this](char* b) { return Bemafi().ContadorRelatoriosGerenciaisMFD(b); }, 6, "GRG");
}

int TBemaMP25::RetornaCDC()
{
    // Asks for 4 places where the GRG and the CCF ask for 6.
    return ContadorInteiro([this](char* b) { return Bemafi().ContadorComprovantesCreditoMFD(b); }, 4, "CDC");
}

int TBemaMP25::RetornaCCF()
{
    return ContadorInteiro([this](char* b) { return Bemafi().ContadorCupomFiscalMFD(b); }, 6, "CCF");
}

// The reply is day, month, year, hour, minute and second, two digits each: "050324143059" is 5
// March 2024, 14:30:59. Each call asks the printer again, so a date and an hour fetched separately
// may belong to different documents.
QString TBemaMP25::DataHoraUltimoDocumento()
{
    TBufferResposta dataHora(12);
    return Consulta([this](char* b) { return Bemafi().DataHoraUltimoDocumentoMFD(b); }, dataHora) ? dataHora.Texto()
                                                                                                : QString();
}

QDate TBemaMP25::RetornaDataUltimoDocumento()
{
    const QString dataHora = DataHoraUltimoDocumento();
    try {
        // A reply too short to hold a date, or one the conversion throws on, becomes a null date,
        // so callers test isValid() and need no handler.
        return dataHora.size() < 6 ? QDate() : LeDataBr(DataBematech(dataHora.left(6)));
    } catch (const std::exception&) {
        return {};
    }
}

void TBemaMP25::RetornaHoraUltimoDocumento(QString& texto)
{
    const QString dataHora = DataHoraUltimoDocumento();
    // All twelve characters are needed; "050324143059" gives "14:30:59", and a shorter reply gives
    // an empty text.
    texto = dataHora.size() < 12
                ? QString()
                : dataHora.mid(6, 2) + u':' + dataHora.mid(8, 2) + u':' + dataHora.mid(10, 2);
}

bool TBemaMP25::GeraSintegra(int mes, const QString& ano)
{
    const QString arquivo = plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT"));
    // Removed first, so a file found afterwards comes from this request and not from an earlier
    // month.
    QFile::remove(arquivo);
    // Stands in when no company is loaded, so the report gets empty texts instead of reading a
    // null pointer. It is a named local because e may refer to it until the call ends.
    const TEmpresa vazia;
    const TEmpresa& e = Empresa() ? *Empresa() : vazia;
    // The month always has two digits, so 3 goes as "03". Name, address, district and city are cut
    // to 35, 34, 15 and 30 characters, and the year and postal code keep only their digits.
    return TrataRetorno(Bemafi().RelatorioSintegraMFD(
        63, B(arquivo).constData(), B(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'))).constData(),
        B(Funcoes()->SomenteNumeros(ano)).constData(), B(e.GetNomeEmpresa().left(35)).constData(),
        B(e.GetEndereco().left(34)).constData(), " ", " ", B(e.GetBairro().left(15)).constData(),
        B(e.GetCidade().left(30)).constData(), B(Funcoes()->SomenteNumeros(e.GetCep())).constData(), " ", " ", " "));
}
