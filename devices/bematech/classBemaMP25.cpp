/*
 * Drives the printers that have a journal memory, mostly by turning each public operation into a
 * call of a protected helper inherited from TBematech. The overrides choose the range format, the
 * destination and the library function, while the helpers make the calls and check their codes.
 * Authentication and the Sintegra file are the exceptions: they call the library here and pass its
 * code to the status or return check.
 */
#include "devices/bematech/classBemaMP25.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEmpresa.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "platform/BaseFolder.h"

#include <QtCore/QFile>

namespace {

// The year goes with two digits: 5 March 2024 becomes 05/03/24. The cheque functions take four
// digits, so this text does not serve them.
QString DataCurta(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yy"));
}

} // namespace

TBemaMP25::TBemaMP25()
{
    GeraSintegraEcf = true;
    MovimentoPorEcf = true;
    RelatorioAntesLeituraX = false;
    // The last document's date and time come from the journal.
    horaUltimoDocumentoDoRelogio = false;
}

void TBemaMP25::RetornaNumeroSerie(QString& texto)
{
    LeNumeroSerieMfd(texto);
}

void TBemaMP25::RetornaVersaoFirmware(QString& texto)
{
    LeVersaoFirmware(Bemafi().VersaoFirmwareMFD, 6, texto);
}

bool TBemaMP25::Autentica(double)
{
    // The amount is not used; the library gets the first two characters of the configured
    // AUTENTICACAO totalizer and a fixed text. ComandoComStatus adds the status check that a plain
    // success code would otherwise skip.
    return ComandoComStatus(
        Bemafi().AutenticacaoMFD(B(ParamsEcf()->Totalizadores.AUTENTICACAO.left(2)).constData(), "Teste"));
}

std::unique_ptr<QStringList> TBemaMP25::LeituraSimplificadaDataArquivo(const QDate& dataInicial, const QDate& dataFinal)
{
    // The two flags are "to a file" and "by date"; the four simplified readings differ just in
    // these and in the range texts. The printing variants discard the returned lines.
    return LeituraSimplificadaMfd(DataCurta(dataInicial), DataCurta(dataFinal), true, true);
}

void TBemaMP25::LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal)
{
    (void)LeituraSimplificadaMfd(DataCurta(dataInicial), DataCurta(dataFinal), false, true);
}

std::unique_ptr<QStringList> TBemaMP25::LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                          const QString& reducaoFinal)
{
    return LeituraSimplificadaMfd(reducaoInicial, reducaoFinal, true, false);
}

void TBemaMP25::LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    (void)LeituraSimplificadaMfd(reducaoInicial, reducaoFinal, false, false);
}

bool TBemaMP25::GeraEspelhoMFDData(const QString& arquivo, const QDate& dataInicial, const QDate& dataFinal)
{
    return EspelhoMfdData(arquivo, dataInicial, dataFinal);
}

bool TBemaMP25::GeraEspelhoMFDCOO(const QString& arquivo, const QString& cooInicial, const QString& cooFinal)
{
    return EspelhoMfdCoo(arquivo, cooInicial, cooFinal);
}

int TBemaMP25::RetornaGRG()
{
    return ContadorGRG();
}

int TBemaMP25::RetornaCDC()
{
    return ContadorCDC();
}

int TBemaMP25::RetornaCCF()
{
    return ContadorCCF();
}

QDate TBemaMP25::RetornaDataUltimoDocumento()
{
    return DataUltimoDocumentoMfd();
}

void TBemaMP25::RetornaHoraUltimoDocumento(QString& texto)
{
    texto = HoraUltimoDocumentoMfd();
}

bool TBemaMP25::GeraSintegra(int mes, const QString& ano)
{
    const QString arquivo = plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT"));
    // Removing the previous report first keeps an old file from being taken for the new one when
    // the call fails.
    QFile::remove(arquivo);
    const TEmpresa vazia;
    // With no company loaded an empty record is used, so the call below never dereferences a null
    // pointer.
    const TEmpresa& e = Empresa() ? *Empresa() : vazia;
    // The month is padded to two digits, so 3 goes as "03", and the company texts are cut to 35,
    // 34, 15 and 30 characters. The temporary byte arrays live until the whole call ends, which is
    // what keeps their constData pointers valid.
    return TrataRetorno(Bemafi().RelatorioSintegraMFD(
        63, B(arquivo).constData(), B(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'))).constData(),
        B(Funcoes()->SomenteNumeros(ano)).constData(), B(e.GetNomeEmpresa().left(35)).constData(),
        B(e.GetEndereco().left(34)).constData(), " ", " ", B(e.GetBairro().left(15)).constData(),
        B(e.GetCidade().left(30)).constData(), B(Funcoes()->SomenteNumeros(e.GetCep())).constData(), " ", " ", " "));
}
