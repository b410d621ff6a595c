/*
 * Finds where the default printer's output should go and sends spool files to a CUPS queue.
 * PortaPadrao asks TCups for the default queue and its device, and DispositivoLocal decides
 * whether that device is a local path to open directly. Otherwise the queue's name is returned,
 * ready for EnviaFilaCups. Failures are not raised: they show as empty results or False, with
 * CUPS's reason logged.
 */
#include "fiscal/FilaImpressao.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"

#include <QtCore/QFileInfo>

#include <cups/cups.h>

namespace {

class TCupsLib : public TCups {
public:
    QString FilaPadrao() override
    {
        // A null name asks for the default destination. The result belongs to the caller, so the
        // name is copied into a QString before cupsFreeDests releases it.
        cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
        if (!destino)
            return QString();
        const QString nome = QString::fromUtf8(destino->name);
        cupsFreeDests(1, destino);
        return nome;
    }
    QString DispositivoFila(const QString& fila) override
    {
        cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, fila.toUtf8().constData(), nullptr);
        if (!destino)
            return QString();
        // cupsGetOption returns null when the queue has no such option, and fromUtf8 turns that
        // into an empty string, the "unknown" of the interface.
        const QString uri = QString::fromUtf8(cupsGetOption("device-uri", destino->num_options, destino->options));
        cupsFreeDests(1, destino);
        return uri;
    }
    int ImprimeArquivo(const QString& fila, const QString& arquivo, const QString& titulo,
                       const Opcoes& opcoes) override
    {
        int quantas = 0;
        cups_option_t* lista = nullptr;
        // cupsAddOption may reallocate the list and returns the new count, so both are carried
        // from one call to the next and given together to cupsFreeOptions.
        for (const auto& [nome, valor] : opcoes)
            quantas = cupsAddOption(nome.toUtf8().constData(), valor.toUtf8().constData(), quantas, &lista);
        const int job =
            cupsPrintFile2(CUPS_HTTP_DEFAULT, fila.toUtf8().constData(), QFile::encodeName(arquivo).constData(),
                           titulo.toUtf8().constData(), quantas, lista);
        cupsFreeOptions(quantas, lista);
        return job;
    }
    QString UltimoErro() override { return QString::fromUtf8(cupsLastErrorString()); }
};

void Registra(const QString& texto)
{
    // Without the global functions object the message is dropped, and printing goes on.
    if (Funcoes())
        Funcoes()->GravaLog(texto);
}

} // namespace

TCups& CupsSistema()
{
    static TCupsLib cups;
    return cups;
}

QString DispositivoLocal(const QString& dispositivo)
{
    static const QStringList locais{QStringLiteral("parallel:"), QStringLiteral("serial:"), QStringLiteral("file:")};
    for (const QString& esquema : locais) {
        if (!dispositivo.startsWith(esquema, Qt::CaseInsensitive))
            continue;
        // Drops the scheme and any parameters: "serial:/dev/ttyS0?baud=9600" leaves "/dev/ttyS0".
        QString caminho = dispositivo.mid(esquema.size()).section(QLatin1Char('?'), 0, 0);
        if (caminho.startsWith(u"//"))
            caminho = caminho.mid(2); // file:///x: an empty host
        return caminho.startsWith(QLatin1Char('/')) ? caminho : QString();
    }
    return QString();
}

TPortaPadrao PortaPadrao(TCups& cups)
{
    const QString fila = cups.FilaPadrao();
    if (fila.isEmpty()) {
        // The reason is read at once, because libcups keeps only its last error.
        Registra(QStringLiteral("Nenhuma impressora padrão para o relatório: ") + cups.UltimoErro());
        return {};
    }
    const QString dispositivo = DispositivoLocal(cups.DispositivoFila(fila));
    if (!dispositivo.isEmpty())
        return {dispositivo, QString()};
    return {QString(), fila};
}

bool EnviaFilaCups(TCups& cups, const QString& fila, const QString& arquivoSpool)
{
    // The job's title is the file name without its folder.
    const int job = cups.ImprimeArquivo(fila, arquivoSpool, QFileInfo(arquivoSpool).fileName(),
                                        {{QStringLiteral("raw"), QStringLiteral("true")}});
    if (job <= 0) {
        Registra(QStringLiteral("A fila ") + fila + QStringLiteral(" recusou o relatório: ") + cups.UltimoErro());
        return false;
    }
    return true;
}
