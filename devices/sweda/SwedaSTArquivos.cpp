// TSwedaST100's readings to a file, electronic files and the change-credit voucher: the
// library writes its files into the folder ECF_RetornaPath answers (its CONVERSOR.INI).
#include "devices/sweda/classSwedaST100.h"

#include "core/config/AssinaturaEAD.h"
#include "core/config/Contexto.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classEncerramento.h"
#include "devices/kit/ArquivosDriver.h"
#include "devices/kit/RespostaBiblioteca.h"
#include "devices/kit/ValoresDriver.h"
#include "devices/sweda/FuncoesConvecf.h"
#include "platform/BaseFolder.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

namespace {

QString DataCurta(const QDate& data)
{
    return data.toString(QStringLiteral("dd/MM/yy"));
}

} // namespace

std::optional<QString> TSwedaST100::PastaBiblioteca()
{
    TBufferResposta pasta(512);
    if (!TrataRetorno(Convecf().RetornaPath(pasta.Dados())))
        return std::nullopt;
    return pasta.Texto().trimmed();
}

QString TSwedaST100::PastaArquivosFiscais(const QString& pasta) const
{
    return pasta + QStringLiteral("\\SWEDA\\RFD\\S E F A Z - ArqDigital = [CD] & [Transmitir]");
}

std::optional<QString> TSwedaST100::ArquivoLeituras()
{
    const std::optional<QString> pasta = PastaBiblioteca();
    if (!pasta) {
        MostraMensagem(QStringLiteral("Não foi possível encontrar o caminho de geração de arquivos.\rVerifique as "
                                      "configurações do arquivo CONVERSOR.INI."),
                       mtInformacao, mbOk);
        return std::nullopt;
    }
    return *pasta + QStringLiteral("\\Retorno.txt");
}

std::unique_ptr<QStringList> TSwedaST100::LeituraSimplificadaDataArquivo(const QDate& dataInicial,
                                                                         const QDate& dataFinal)
{
    return LeituraSimplificadaMfd(DataCurta(dataInicial), DataCurta(dataFinal), true, true);
}

void TSwedaST100::LeituraSimplificadaData(const QDate& dataInicial, const QDate& dataFinal)
{
    (void)LeituraSimplificadaMfd(DataCurta(dataInicial), DataCurta(dataFinal), false, true);
}

std::unique_ptr<QStringList> TSwedaST100::LeituraSimplificadaReducaoArquivo(const QString& reducaoInicial,
                                                                            const QString& reducaoFinal)
{
    return LeituraSimplificadaMfd(reducaoInicial, reducaoFinal, true, false);
}

void TSwedaST100::LeituraSimplificadaReducao(const QString& reducaoInicial, const QString& reducaoFinal)
{
    (void)LeituraSimplificadaMfd(reducaoInicial, reducaoFinal, false, false);
}

std::unique_ptr<QStringList> TSwedaST100::LeituraMemoriaFiscalReducao(const QString& reducaoInicial,
                                                                      const QString& reducaoFinal, bool paraArquivo)
{
    return std::make_unique<QStringList>(swecf_.LeituraMemoriaFiscalReducao(reducaoInicial, reducaoFinal, paraArquivo));
}

// One CAT 52 file per day from the downloaded fiscal memory; a day the library could not
// make stops the run after its message.
bool TSwedaST100::GeraArquivoMFDData(const QDate& dataInicial, const QDate& dataFinal)
{
    const QByteArray memoria = B(plataforma::CaminhoBase(QStringLiteral("Download.MF")));
    if (!TrataRetorno(Convecf().DownloadMF(memoria.constData())))
        return false;
    for (QDate dia = dataInicial; dia <= dataFinal; dia = dia.addDays(1))
        if (!GeraCat52Assinado(memoria, dia.toString(QStringLiteral("dd/MM/yyyy"))))
            return false;
    const std::optional<QString> pasta = PastaBiblioteca();
    if (!pasta)
        return false;
    MostraMensagem(QStringLiteral("Arquivos gerados no diretório ") + PastaArquivosFiscais(*pasta) + u'.', mtInformacao,
                   mbOk);
    return true;
}

// The library names no file it writes, so the files of its CAT 52 folder that are new or
// rewritten after the call are the day's. They stay there, where the operator is told to
// take them from, and are signed in place as every other family's file for the tax
// authority is.
bool TSwedaST100::GeraCat52Assinado(const QByteArray& arquivoMfd, const QString& data)
{
    const std::optional<QString> pasta = PastaBiblioteca();
    if (!pasta)
        return false;
    const QDir rfd(CaminhoArquivoBiblioteca(PastaArquivosFiscais(*pasta)));
    const auto retrato = [&rfd] {
        QHash<QString, QDateTime> arquivos;
        for (const QFileInfo& f : rfd.entryInfoList(QDir::Files))
            arquivos.insert(f.fileName(), f.fileTime(QFileDevice::FileModificationTime));
        return arquivos;
    };
    const QHash<QString, QDateTime> antes = retrato();
    if (!TrataRetorno(Bemafi().GeraRegistrosCAT52MFD(arquivoMfd.constData(), B(data).constData())))
        return false;
    const QHash<QString, QDateTime> depois = retrato();
    for (auto it = depois.cbegin(); it != depois.cend(); ++it) {
        if (antes.value(it.key()) == it.value())
            continue;
        const QString arquivo = rfd.filePath(it.key());
        try {
            ead::AssinaEAD(arquivo);
        } catch (const std::exception& e) {
            ExibeMensagem(QStringLiteral("Não foi possível assinar o arquivo ") + arquivo + QStringLiteral(": ")
                              + QString::fromUtf8(e.what()),
                          mtErro, mrOk, mbOk);
            return false;
        }
    }
    return true;
}

bool TSwedaST100::GeraArquivoCat52(const QString& data)
{
    if (!GeraCat52Assinado(QByteArray(), data))
        return false;
    const std::optional<QString> pasta = PastaBiblioteca();
    if (!pasta)
        return false;
    MostraMensagem(QStringLiteral("Arquivo gerado no diretório ") + PastaArquivosFiscais(*pasta) + u'.', mtInformacao,
                   mbOk);
    return true;
}

// The number, telephone, fax and contact are the library's placeholders: the company
// record has none of them in the form the file takes.
bool TSwedaST100::GeraSintegra(int mes, const QString& ano)
{
    const QString arquivo = plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT"));
    QFile::remove(arquivo);
    const TEmpresa vazia;
    const TEmpresa& e = Empresa() ? *Empresa() : vazia;
    const QString telefone = QStringLiteral("(99)9999-9999");
    return TrataRetorno(Convecf().RelatorioSintegraMFD(
        63, B(arquivo).constData(), B(Funcoes()->FormataNumeroZeros(mes, 2)).constData(), B(ano.right(2)).constData(),
        B(e.GetNomeEmpresa().left(35)).constData(), B(e.GetEndereco().left(34)).constData(), "999", " ",
        B(e.GetBairro().left(15)).constData(), B(e.GetCidade().left(27) + u' ' + e.GetEstado()).constData(),
        B(Funcoes()->SomenteNumeros(e.GetCep())).constData(), B(telefone).constData(), B(telefone).constData(),
        "NNNNNNNNNNNNN"));
}

// Under the cheque form while cash cheques paid the sale, else under the post-dated one;
// with neither there is no voucher to print into, so nothing is sent.
void TSwedaST100::ImprimeVinculadoCreditoTroco(const QStringList& linhas)
{
    const TEncerramento* enc = Encerramento();
    const TColCheques* cheques = enc ? enc->GetCheques() : nullptr;
    if (cheques && cheques->TotalAVista() > 0)
        (void)ImprimeVinculadoSimples(FormaPagto(fpCheque).nome, enc->GetVlrCheque(), linhas);
    else if (cheques && cheques->TotalPredatado() > 0)
        (void)ImprimeVinculadoSimples(FormaPagto(fpPredatado).nome, enc->GetVlrChPreDatado(), linhas);
    else
        EscreveLog(
            QStringLiteral("Crédito do troco em cheque sem cheque à vista ou pré-datado: comprovante não impresso"));
}
