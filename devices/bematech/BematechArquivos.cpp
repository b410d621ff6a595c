// TBematech's PAF-ECF electronic files: the MFD downloaded into the program's folder, one
// CAT 52 file per day signed and moved into "Arquivos Fiscais", and the unsigned CAT 52 file
// of one day.
#include "devices/bematech/classBematech.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/ArquivosDriver.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>

namespace {

// The one path that the download writes and the later steps read, so each download must finish
// before its file is used.
QString ArquivoMfd()
{
    return plataforma::CaminhoBase(QStringLiteral("Download.MFD"));
}

// Matched against whole lines: a longer run of dashes, or one with spaces around it, is no
// separator.
const QString kSeparador(48, u'-');

// The days a formatted MFD covers: the first document's date and the movement date of the
// last one; none when the file lacks those lines.
std::optional<std::pair<QDate, QDate>> DatasDoMfdFormatado(const QString& caminho)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList linhas = plataforma::DeCp1252(arquivo.readAll()).split(QStringLiteral("\r\n"));
    const qsizetype primeiro = linhas.indexOf(kSeparador);
    const qsizetype ultimo = linhas.lastIndexOf(kSeparador);
    // A found first separator implies a last one, possibly the same line, so only the lines read
    // after each need checking.
    if (primeiro < 0 || primeiro + 1 >= linhas.size() || ultimo + 3 >= linhas.size())
        return std::nullopt;
    const QString inicio = linhas.at(primeiro + 1).mid(0, 10);
    // The closing date is in columns 20 to 29 of the third line after the last separator.
    const QString fim = linhas.at(ultimo + 3).mid(19, 10);
    try {
        return std::make_pair(LeDataBr(inicio), LeDataBr(fim));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

// Makes one file per day, both ends included: 01/03 to 03/03 asks the library three times. The
// first failure stops the run, and files already stored for earlier days stay. A start later than
// the end makes nothing and still returns true.
bool TBematech::GeraArquivosDoMfd(const QString& arquivoMfd, const QDate& dataInicial, const QDate& dataFinal)
{
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    for (QDate dia = dataInicial; dia <= dataFinal; dia = dia.addDays(1)) {
        // A new buffer for each day keeps the previous day's file name out of this reply.
        TBufferResposta gerado(512);
        if (!TrataRetorno(Bemafi().GeraRegistrosCAT52MFDEx(
                B(arquivoMfd).constData(), B(dia.toString(QStringLiteral("dd/MM/yyyy"))).constData(), gerado.Dados())))
            return false;
        const TArquivoFiscalGuardado guardado =
            GuardaArquivoFiscal(gerado.TextoSemBrancos(), pasta, {true, QStringLiteral(".TXT"), {}});
        if (!guardado.ok) {
            ExibeMensagem(guardado.falha, mtErro, mrOk, mbOk);
            return false;
        }
    }
    return true;
}

bool TBematech::GeraArquivoMFDData(const QDate& dataInicial, const QDate& dataFinal)
{
    // The download takes short dates, 5 March 2024 being "050324", while the daily generation
    // takes dd/MM/yyyy.
    const QString formato = QStringLiteral("ddMMyy");
    // The "1" selects a range by date; GeraArquivoMFDCOO passes "2" for a range by COO.
    if (!TrataRetorno(Bemafi().DownloadMFD(B(ArquivoMfd()).constData(), "1",
                                           B(dataInicial.toString(formato)).constData(),
                                           B(dataFinal.toString(formato)).constData(), "1")))
        return false;
    if (!GeraArquivosDoMfd(ArquivoMfd(), dataInicial, dataFinal))
        return false;
    MostraMensagem(QStringLiteral("Arquivos gerados no diretório ") + Funcoes()->PastaArquivosFiscais() + u'.',
                   mtInformacao, mbOk);
    return true;
}

// The CAT 52 files are made by day, so the COO range is first turned into dates: the MFD is
// downloaded, formatted as text, and the first and last dates are read from it. The resulting
// files are generated for whole days, not cut at the given COOs.
bool TBematech::GeraArquivoMFDCOO(int, const QString& cooInicial, const QString& cooFinal)
{
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    const QString formatado = pasta + QStringLiteral("ArqMFD_COO.txt");
    // Named arrays keep the bytes alive for both library calls, which receive bare pointers.
    // Anything past six characters is cut, and a shorter COO is not padded.
    const QByteArray inicio = B(cooInicial.left(6)), fim = B(cooFinal.left(6));
    // The formatting reads the downloaded file, so it runs only after the download has succeeded.
    if (!TrataRetorno(Bemafi().DownloadMFD(B(ArquivoMfd()).constData(), "2", inicio.constData(), fim.constData(), "1"))
        || !TrataRetorno(Bemafi().FormatoDadosMFD(B(ArquivoMfd()).constData(), B(formatado).constData(), "0", "2",
                                                  inicio.constData(), fim.constData(), "1")))
        return false;
    const std::optional<std::pair<QDate, QDate>> datas = DatasDoMfdFormatado(formatado);
    // Removed before the dates are checked, so the working text does not stay among the fiscal
    // files when they cannot be read.
    QFile::remove(formatado);
    if (!datas) {
        ExibeMensagem(QStringLiteral("Não foi possível ler as datas do intervalo de COO ") + cooInicial
                          + QStringLiteral(" a ") + cooFinal + u'.',
                      mtErro, mrOk, mbOk);
        return false;
    }
    if (!GeraArquivosDoMfd(ArquivoMfd(), datas->first, datas->second))
        return false;
    MostraMensagem(QStringLiteral("Arquivos gerados no diretório ") + pasta, mtInformacao, mbOk);
    return true;
}

// No MFD is downloaded here: the library gets an empty file name and the date text exactly as the
// caller wrote it.
bool TBematech::GeraArquivoCat52(const QString& data)
{
    TBufferResposta gerado(512);
    if (!TrataRetorno(Bemafi().GeraRegistrosCAT52MFDEx("", B(data).constData(), gerado.Dados())))
        return false;
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    // Unlike the daily files of GeraArquivosDoMfd, this one is stored with the first option false
    // and no extension given.
    const TArquivoFiscalGuardado guardado =
        GuardaArquivoFiscal(gerado.TextoSemBrancos(), pasta, {false, QString(), {QStringLiteral(".mfd")}});
    if (!guardado.ok) {
        ExibeMensagem(guardado.falha, mtErro, mrOk, mbOk);
        return false;
    }
    MostraMensagem(QStringLiteral("Arquivo gerado no diretório ") + pasta + QFileInfo(guardado.caminho).fileName(),
                   mtInformacao, mbOk);
    return true;
}
