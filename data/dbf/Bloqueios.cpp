/*
 * Places and removes exclusive byte-range locks on a descriptor. TentaBloquear makes one attempt
 * that does not wait and tells a refusal from a real failure; Bloqueia repeats it until it
 * succeeds or the time limit passes.
 */
#include "data/dbf/Bloqueios.h"

#include "data/dbf/ErroTabela.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <thread>

namespace dbf {
namespace {

struct flock Regiao(short tipo, off_t inicio, off_t tamanho)
{
    struct flock f;
    std::memset(&f, 0, sizeof f);
    f.l_type = tipo;
    f.l_whence = SEEK_SET;
    f.l_start = inicio;
    f.l_len = tamanho;
    return f; // l_pid stays 0, as open-file-description locks require
}

} // namespace

QString MensagemBloqueio(quint32 registro, const QString& tabela)
{
    return QStringLiteral("Registro %1 da tabela %2 bloqueado por outro usuário.").arg(registro).arg(tabela);
}

bool TentaBloquear(int fd, off_t inicio, off_t tamanho, const QString& arquivo)
{
    struct flock f = Regiao(F_WRLCK, inicio, tamanho);
    while (fcntl(fd, F_OFD_SETLK, &f) != 0) {
        if (errno == EINTR)
            continue;
        // Either code means another holder has the region, the one outcome worth trying again
        // later.
        if (errno == EAGAIN || errno == EACCES)
            return false;
        throw ErroTabela(
            QStringLiteral("Não consegui bloquear %1: %2").arg(arquivo, QString::fromLocal8Bit(std::strerror(errno))));
    }
    return true;
}

void Bloqueia(int fd, off_t inicio, off_t tamanho, const EsperaBloqueio& espera, const QString& mensagem,
              const QString& arquivo)
{
    // The steady clock keeps the limit right when the system time is changed. The deadline is
    // looked at only after a refusal, so even a zero limit gets one try.
    const auto fim = std::chrono::steady_clock::now() + espera.limite;
    while (!TentaBloquear(fd, inicio, tamanho, arquivo)) {
        if (std::chrono::steady_clock::now() >= fim)
            throw ErroBloqueio(mensagem);
        // The callback replaces the sleep, so the pace of the tries is then its own; one that
        // returns at once makes the loop spin.
        if (espera.entreTentativas)
            espera.entreTentativas();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void Desbloqueia(int fd, off_t inicio, off_t tamanho)
{
    struct flock f = Regiao(F_UNLCK, inicio, tamanho);
    fcntl(fd, F_OFD_SETLK, &f); // an unlock of a region not held is no fault
}

} // namespace dbf
