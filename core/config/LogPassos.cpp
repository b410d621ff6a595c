/*
 * Appends time-stamped lines to a log file and decides for each line whether the log is on.
 * EscreveLog builds the line first, then under one mutex asks AtivoSemTrava and, if the answer is
 * yes, hands the line to AcrescentaLinha. The answer is cached in the single EstadoLog beside the
 * path and stamp of the INI file it came from. Failures go to standard error, not to the caller.
 */
#include "core/config/LogPassos.h"

#include "core/config/Relogio.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"
#include "platform/WinIniFile.h"

#include <QtCore/QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// What tells that the INI file changed: an atomic rewrite gives a new inode, an
// editor's rewrite a new size or time.
struct VersaoArquivo {
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t inode = 0;
    off_t tamanho = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;

    // Every field must match. A missing file gives the default value, so two looks at a missing
    // file compare equal and the cached answer stands.
    bool operator==(const VersaoArquivo&) const = default;
};

VersaoArquivo VersaoDe(const QString& caminho)
{
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0)
        return {};
    return {true,
            st.st_dev,
            st.st_ino,
            st.st_size,
            st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
            st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

struct EstadoLog {
    std::mutex mutex;
    QString caminhoIni;
    VersaoArquivo versao;
    bool lido = false;
    bool ativo = false;
    // Set by the first failure told and cleared by the next line written whole, so a full disk
    // gives one message rather than one for each step.
    bool falhaRelatada = false;
};

EstadoLog& Estado()
{
    static EstadoLog estado;
    return estado;
}

void Relata(EstadoLog& estado, const char* oque, const QString& detalhe)
{
    if (estado.falhaRelatada)
        return;
    estado.falhaRelatada = true;
    std::fprintf(stderr, "VORPANEECF.LOG: %s: %s\n", oque, qPrintable(detalhe));
}

// Called with the mutex held.
bool AtivoSemTrava(EstadoLog& estado)
{
    const QString ini = plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini"));
    // The stamp is taken before the file is read: a change that falls in between leaves the older
    // stamp stored, and the next call reads again. Taken afterwards, it could mark an outdated
    // answer as current.
    const VersaoArquivo versao = VersaoDe(ini);
    if (estado.lido && versao == estado.versao && ini == estado.caminhoIni)
        return estado.ativo;
    try {
        const plataforma::WinIniFile arquivo(ini);
        estado.ativo = arquivo.ReadString(QStringLiteral("LOCALCONFIG"), QStringLiteral("LOG"), QStringLiteral("NAO"))
                       == QLatin1String("SIM");
    } catch (const std::exception& e) {
        Relata(estado, "configuração ilegível", QString::fromLocal8Bit(e.what()));
        // An unreadable configuration counts as off, and that answer is cached too, until the path
        // or stamp changes.
        estado.ativo = false;
    }
    estado.caminhoIni = ini;
    estado.versao = versao;
    estado.lido = true;
    return estado.ativo;
}

// Called with the mutex held. One write() of the whole line on an O_APPEND descriptor.
// The log records the till's steps, grand totals among them: its owner's alone.
void AcrescentaLinha(EstadoLog& estado, const QByteArray& linha)
{
    const QString caminho = plataforma::CaminhoBase(QStringLiteral("VORPANEECF.LOG"));
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Relata(estado, "não foi possível abrir", QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    const ssize_t escrito = ::write(fd, linha.constData(), static_cast<size_t>(linha.size()));
    // Kept at once, because close() may overwrite errno.
    const int erroEscrita = errno;
    const bool fechou = ::close(fd) == 0;
    if (escrito != linha.size() || !fechou) {
        Relata(estado, "falha ao gravar", QString::fromLocal8Bit(std::strerror(escrito < 0 ? erroEscrita : errno)));
        return;
    }
    estado.falhaRelatada = false;
}

} // namespace

bool LogAtivo()
{
    EstadoLog& estado = Estado();
    const std::lock_guard trava(estado.mutex);
    return AtivoSemTrava(estado);
}

void EscreveLog(const QString& texto)
{
    try {
        const QByteArray linha = plataforma::ParaCp1252Substituindo(
            Relogio().Agora().toString(QStringLiteral("dd/MM/yy hh:mm:ss ")) + texto + QStringLiteral("\r\n"));
        EstadoLog& estado = Estado();
        const std::lock_guard trava(estado.mutex);
        if (AtivoSemTrava(estado))
            AcrescentaLinha(estado, linha);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VORPANEECF.LOG: %s\n", e.what());
    }
}
