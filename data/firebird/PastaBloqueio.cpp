/*
 * Weighs the free bytes of the lock folder's disk against the bytes its files have yet to take
 * plus one growth. Both public checks go through CausaEspacoBloqueio; the one made before a
 * statement also keeps the last folder scan in static variables under a mutex.
 */
#include "data/firebird/PastaBloqueio.h"

#include <QtCore/QDirIterator>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QMutex>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace sql {
namespace {

std::optional<qint64> BytesLivres(const QString& pasta)
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(pasta).constData(), &st) != 0)
        return std::nullopt;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

// What the engine's files span but the disk has not given yet.
qint64 BytesPorAlocar(const QString& pasta)
{
    qint64 total = 0;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        struct stat st {};
        // st_blocks counts 512-byte units: a 1048576-byte file with 256 blocks still lacks 917504
        // bytes. The max keeps a file allocated beyond its size from hiding another's shortage,
        // and a file gone since the listing is skipped.
        if (::stat(QFile::encodeName(it.next()).constData(), &st) == 0)
            total += std::max<qint64>(0, qint64(st.st_size) - qint64(st.st_blocks) * 512);
    }
    return total;
}

} // namespace

QString PastaBloqueio()
{
    const QString pasta = qEnvironmentVariable("FIREBIRD_LOCK");
    return pasta.isEmpty() ? QStringLiteral("/tmp/firebird") : pasta;
}

QString CausaEspacoBloqueio(const QString& pasta, std::optional<qint64> livres, qint64 necessarios)
{
    if (!livres || *livres >= necessarios)
        return {};
    // Free room rounds down and the need rounds up, so the two figures never read the same.
    return QStringLiteral("O disco da pasta de bloqueio do banco de dados (%1) está cheio: %2 KB livres, são "
                          "necessários ao menos %3 KB. Libere espaço nesse disco.")
        .arg(pasta)
        .arg(*livres / 1024)
        .arg((necessarios + 1023) / 1024);
}

QString FaltaEspacoBloqueio()
{
    const QString pasta = PastaBloqueio();
    return CausaEspacoBloqueio(pasta, BytesLivres(pasta), BytesPorAlocar(pasta) + kCrescimentoBloqueio);
}

QString FaltaEspacoBloqueioAntesDoComando()
{
    constexpr qint64 kValidadeMs = 2000;
    static QMutex trava;
    static QString pastaVista;
    static qint64 porAlocar = 0;
    static QElapsedTimer desde;
    const QString pasta = PastaBloqueio();
    QMutexLocker travado(&trava);
    // Scans again on the first call, when the folder changes or once the figure is over two
    // seconds old.
    if (pasta != pastaVista || !desde.isValid() || desde.elapsed() > kValidadeMs) {
        porAlocar = BytesPorAlocar(pasta);
        pastaVista = pasta;
        desde.start();
    }
    return CausaEspacoBloqueio(pasta, BytesLivres(pasta), porAlocar + kCrescimentoBloqueio);
}

} // namespace sql
