// TBematech's complete fiscal-memory readings, printed or into the library's reply file.
#include "devices/bematech/classBematech.h"

#include "core/config/Mensagem.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/ArquivosDriver.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>

namespace {

// Day and month have two digits and the year four: 5 March 2024 goes as "05/03/2024".
QByteArray DataLonga(const QDate& data)
{
    return TextoParaBiblioteca(data.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace

// The file stays where the library wrote it: the next reading overwrites it.
std::unique_ptr<QStringList> TBematech::LeituraEmArquivo(std::optional<int> codigo)
{
    // The two empty answers differ: nullptr means the command failed or the file could not be
    // read, while an empty list means there is no reply file to read.
    if (!TrataRetorno(codigo))
        return nullptr;
    const std::optional<QString> arquivo = ArquivoLeituras();
    if (!arquivo)
        return std::make_unique<QStringList>();
    QString falha;
    std::optional<QStringList> linhas = LeArquivoBiblioteca(*arquivo, falha);
    if (!linhas) {
        // TrataRetorno has already accepted the command here, so the reading failure gets its own
        // message.
        ExibeMensagem(falha, mtErro, mrOk, mbOk);
        return nullptr;
    }
    return std::make_unique<QStringList>(std::move(*linhas));
}

// An answer without a value would make LeituraEmArquivo skip the file and return an empty list.
std::optional<QString> TBematech::ArquivoLeituras()
{
    return QStringLiteral("C:\\Retorno.txt");
}

std::unique_ptr<QStringList> TBematech::LeituraCompletaDataArquivo(const QDate& dataInicial, const QDate& dataFinal)
{
    // The library call is evaluated as the argument, so it has returned before the file is opened.
    // The temporary byte arrays live until the whole expression ends, which keeps the pointers
    // valid during the call.
    return LeituraEmArquivo(
        Bemafi().LeituraMemoriaFiscalSerialData(DataLonga(dataInicial).constData(), DataLonga(dataFinal).constData()));
}

void TBematech::LeituraCompletaData(const QDate& dataInicial, const QDate& dataFinal)
{
    (void)TrataRetorno(
        Bemafi().LeituraMemoriaFiscalData(DataLonga(dataInicial).constData(), DataLonga(dataFinal).constData()));
}

// The reduction numbers go as the caller wrote them, without padding or a range check, so they
// must already be in the form the library takes.
std::unique_ptr<QStringList> TBematech::LeituraCompletaReducaoArquivo(const QString& reducaoInicial,
                                                                      const QString& reducaoFinal)
{
    return LeituraEmArquivo(Bemafi().LeituraMemoriaFiscalSerialReducao(TextoParaBiblioteca(reducaoInicial).constData(),
                                                                       TextoParaBiblioteca(reducaoFinal).constData()));
}

// Prints on the paper, so there is nothing to return; the result of TrataRetorno is dropped and
// the caller does not learn of a failure.
void TBematech::LeituraCompletaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    (void)TrataRetorno(Bemafi().LeituraMemoriaFiscalReducao(TextoParaBiblioteca(reducaoInicial).constData(),
                                                            TextoParaBiblioteca(reducaoFinal).constData()));
}
