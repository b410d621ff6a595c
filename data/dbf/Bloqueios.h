#pragma once
// Record and header locks as Clipper's DBFNTX driver places them, so the back office and
// every till exclude each other. They are open-file-description locks: they conflict with
// other programs' POSIX locks (and, on a share mounted with byte-range locks passed on,
// with the Windows stations'), and two handles of one process exclude each other too.
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <chrono>
#include <functional>
#include <sys/types.h>

namespace dbf {

// Every offset the layer locks, in one place.
namespace deslocamentos {
constexpr off_t Base = 1000000000;
constexpr off_t Cabecalho = Base; // the header, taken to append
constexpr off_t Registro(quint32 numero)
{
    return Base + off_t(numero);
}
constexpr off_t InicioArquivo = Base + 1; // the whole file: from here to the end
constexpr off_t Indice = Base;            // in the NTX, while its tree changes
} // namespace deslocamentos

// How long a refused lock is tried again, and what runs between the tries (the caller lets
// window messages run there under its operation guard).
struct EsperaBloqueio {
    std::chrono::milliseconds limite{10000};
    std::function<void()> entreTentativas; // empty: a short sleep
};

// An exclusive lock on [inicio, inicio + tamanho) of `fd` (tamanho 0: to the end of all
// files). A refusal is retried within `espera`, then raises ErroBloqueio with `mensagem`;
// any other failure raises ErroTabela at once naming `arquivo`.
void Bloqueia(int fd, off_t inicio, off_t tamanho, const EsperaBloqueio& espera, const QString& mensagem,
              const QString& arquivo);
// One try: false when another holder refuses it.
bool TentaBloquear(int fd, off_t inicio, off_t tamanho, const QString& arquivo);
void Desbloqueia(int fd, off_t inicio, off_t tamanho);

// Releases on scope exit what it was given; so an exception between lock and unlock
// leaves nothing held.
class TravaBloqueio {
public:
    TravaBloqueio(int fd, off_t inicio, off_t tamanho) : fd_(fd), inicio_(inicio), tamanho_(tamanho) {}
    ~TravaBloqueio() { Desbloqueia(fd_, inicio_, tamanho_); }
    TravaBloqueio(const TravaBloqueio&) = delete;
    TravaBloqueio& operator=(const TravaBloqueio&) = delete;

private:
    int fd_;
    off_t inicio_;
    off_t tamanho_;
};

QString MensagemBloqueio(quint32 registro, const QString& tabela);

} // namespace dbf
