// TDaruma's fiscal-memory readings and its PAF-ECF files: the Ato Cotepe file of the MFD by
// date and by COO (signed in "Arquivos Fiscais") and the CAT 52 file of one day (unsigned).
#include "devices/daruma/classDaruma.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "devices/daruma/FuncoesDaruma.h"
#include "devices/kit/ArquivosDriver.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "platform/CodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

namespace {

// The readings by date and by COO both look for this one name in the library's folder, which is
// why GuardaAtoCotepe stores each under a name of its own.
const QString kAtoCotepe = QStringLiteral("ATOCOTEPE_DARUMA.TXT");

} // namespace

// Null means the file could not be read and the operator has already seen why; the two readings
// below turn it into an empty list.
std::unique_ptr<QStringList> TDaruma::LeArquivoDaBiblioteca(const QString& arquivo)
{
    QString falha;
    std::optional<QStringList> linhas = LeArquivoBiblioteca(arquivo, falha);
    if (!linhas) {
        ExibeMensagem(falha, mtErro, mrOk, mbOk);
        return nullptr;
    }
    return std::make_unique<QStringList>(std::move(*linhas));
}

// The callers show the list: an empty one, never none, when the reading failed.
std::unique_ptr<QStringList> TDaruma::LeituraMemoriaFiscalReducao(const QString& reducaoInicial,
                                                                  const QString& reducaoFinal, bool paraArquivo)
{
    const QByteArray de = B(reducaoInicial), ate = B(reducaoFinal);
    // On paper there are no lines to give back, so the list is empty whether or not the printer
    // accepted the command.
    if (!paraArquivo) {
        (void)TrataRetorno(daruma_->LeituraMemoriaFiscalReducao(de.constData(), ate.constData()));
        return std::make_unique<QStringList>();
    }
    std::unique_ptr<QStringList> linhas;
    // The file is read only after the library accepted the reading; otherwise lines left by an
    // earlier one would be shown as the new result.
    if (TrataRetorno(daruma_->LeituraMemoriaFiscalSerialReducao(de.constData(), ate.constData())))
        linhas = LeArquivoDaBiblioteca(QStringLiteral("C:\\Retorno.Txt"));
    return linhas ? std::move(linhas) : std::make_unique<QStringList>();
}

std::unique_ptr<QStringList> TDaruma::LeituraMemoriaFiscalData(bool paraArquivo, const QDate& dataInicial,
                                                               const QDate& dataFinal)
{
    // Four-digit years here: 5 March 2024 goes as "05/03/2024".
    const QString formato = QStringLiteral("dd/MM/yyyy");
    const QByteArray de = B(dataInicial.toString(formato)), ate = B(dataFinal.toString(formato));
    if (!paraArquivo) {
        (void)TrataRetorno(daruma_->LeituraMemoriaFiscalData(de.constData(), ate.constData()));
        return std::make_unique<QStringList>();
    }
    std::unique_ptr<QStringList> linhas;
    // Windows ignores case in file names, so this is the same file the reduction reading uses, and
    // its lines must be taken before another reading runs.
    if (TrataRetorno(daruma_->LeituraMemoriaFiscalSerialData(de.constData(), ate.constData())))
        linhas = LeArquivoDaBiblioteca(QStringLiteral("C:\\Retorno.txt"));
    return linhas ? std::move(linhas) : std::make_unique<QStringList>();
}

// Asks the library's own settings where it writes its files instead of assuming a folder. An empty
// text means the folder is unknown, and both callers stop on it.
QString TDaruma::PastaDaBiblioteca()
{
    TBufferResposta pasta(50);
    if (!TrataRetorno(daruma_->RegistryRetornaValor("AtoCotepe", "Path", pasta.Dados())))
        return {};
    return CaminhoArquivoBiblioteca(pasta.TextoSemBrancos());
}

// Call it only after the library has generated the file: it picks up whatever stands under the
// fixed name and stores it in the fiscal folder as nomeFinal.
bool TDaruma::GuardaAtoCotepe(const QString& nomeFinal)
{
    const QString pasta = PastaDaBiblioteca();
    if (pasta.isEmpty())
        return false;
    TPassosArquivoFiscal passos;
    passos.nome = nomeFinal;
    // Asks for the stored copy to be signed; GeraArquivoCat52 leaves this flag at its default.
    passos.assinaCopia = true;
    const QString fiscais = Funcoes()->PastaArquivosFiscais();
    const TArquivoFiscalGuardado guardado = GuardaArquivoFiscal(QDir(pasta).filePath(kAtoCotepe), fiscais, passos);
    if (!guardado.ok) {
        ExibeMensagem(guardado.falha, mtErro, mrOk, mbOk);
        return false;
    }
    // The folder and the name are joined without a separator, so the folder text has to end in one
    // for the path to read correctly.
    MostraMensagem(QStringLiteral("Arquivo gerado no diretório ") + fiscais + nomeFinal + u'.', mtInformacao, mbOk);
    return true;
}

bool TDaruma::GeraArquivoMFDData(const QDate& dataInicial, const QDate& dataFinal)
{
    // Neither slashes nor a short year: 5 March 2024 goes as "05032024". The && keeps a refused
    // generation from storing an older file.
    const QString formato = QStringLiteral("ddMMyyyy");
    return TrataRetorno(daruma_->GerarAtoCotepePafData(B(dataInicial.toString(formato)).constData(),
                                                       B(dataFinal.toString(formato)).constData()))
           && GuardaAtoCotepe(QStringLiteral("ATOCOTEPE_DARUMA_DATA.TXT"));
}

bool TDaruma::GeraArquivoMFDCOO(int, const QString& cooInicial, const QString& cooFinal)
{
    // Blanks are trimmed before the padding, so they do not take up any of the six places.
    const QByteArray de = B(Funcoes()->PreencheZeros(cooInicial.trimmed(), 6));
    const QByteArray ate = B(Funcoes()->PreencheZeros(cooFinal.trimmed(), 6));
    return TrataRetorno(daruma_->GerarAtoCotepePafCOO(de.constData(), ate.constData()))
           && GuardaAtoCotepe(QStringLiteral("ATOCOTEPE_DARUMA_COO.TXT"));
}

bool TDaruma::GeraArquivoCat52(const QString& data)
{
    // The day is converted before anything is sent, so a text LeDataBr throws on ends the method
    // with no command given. The same day then serves as both ends of the range.
    const QString dia = LeDataBr(data.trimmed()).toString(QStringLiteral("ddMMyyyy"));
    if (!TrataRetorno(daruma_->GerarAtoCotepeData(B(dia).constData(), B(dia).constData())))
        return false;
    const QString pasta = PastaDaBiblioteca();
    if (pasta.isEmpty())
        return false;
    QString serie;
    ImpressoraFiscal()->RetornaNumeroSerie(serie);
    // The last six characters of the serial identify the printer in the file name: "0123456789"
    // gives "456789".
    const QString final6 = serie.trimmed().right(6);
    QString arquivo;
    // Compares characters 8 to 13 of each name, so "ABCDEFG456789.TXT" belongs to serial ending
    // 456789. The size test matters when the serial could not be read: an empty text would match
    // any name of seven characters or fewer. The loop does not stop at a match, so among several
    // the last in name order is taken.
    for (const QString& nome : QDir(pasta).entryList(QDir::Files, QDir::Name))
        if (final6.size() == 6 && nome.mid(7, 6) == final6)
            arquivo = nome;
    // Also reached when the serial is missing or shorter than six characters, since nothing can
    // match then.
    if (arquivo.isEmpty()) {
        ExibeMensagem(QStringLiteral("Nenhum arquivo da impressora ") + serie.trimmed()
                          + QStringLiteral(" foi encontrado na pasta ") + pasta + u'.',
                      mtErro, mrOk, mbOk);
        return false;
    }
    TPassosArquivoFiscal passos;
    // The file keeps the name the library gave it, unlike the Ato Cotepe ones.
    passos.nome = arquivo;
    const QString fiscais = Funcoes()->PastaArquivosFiscais();
    const TArquivoFiscalGuardado guardado = GuardaArquivoFiscal(QDir(pasta).filePath(arquivo), fiscais, passos);
    if (!guardado.ok) {
        ExibeMensagem(guardado.falha, mtErro, mrOk, mbOk);
        return false;
    }
    MostraMensagem(QStringLiteral("Arquivo gerado no diretório ") + fiscais + arquivo, mtInformacao, mbOk);
    return true;
}
