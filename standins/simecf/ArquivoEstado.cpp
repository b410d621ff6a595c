#include "standins/simecf/ArquivoEstado.h"

#include "platform/AtomicWrite.h"
#include "platform/BaseFolder.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace simecf {
namespace {

[[noreturn]] void FalhaSistema(const QString& oque, const QString& caminho)
{
    throw ErroEstado(QStringLiteral("%1 %2: %3").arg(oque, caminho, QString::fromLocal8Bit(std::strerror(errno))).toStdString());
}

Estado Carrega(const QString& caminho)
{
    QFile f(caminho);
    if (!f.exists())
        return EstadoInicial();
    if (!f.open(QIODevice::ReadOnly))
        throw ErroEstado(QStringLiteral("não foi possível ler %1: %2").arg(caminho, f.errorString()).toStdString());
    try {
        return EstadoDeJson(f.readAll());
    } catch (const ErroEstado& e) {
        throw ErroEstado(QStringLiteral("estado ilegível em %1: %2").arg(caminho, QString::fromUtf8(e.what())).toStdString());
    }
}

} // namespace

QString CaminhoEstado()
{
    const QString definido = qEnvironmentVariable(kVariavelEstado);
    return definido.isEmpty() ? plataforma::CaminhoBase(QStringLiteral("simecf.json")) : definido;
}

Sessao::Sessao(const QString& caminho) : caminho_(caminho)
{
    const QByteArray trava = QFile::encodeName(caminho + QStringLiteral(".lock"));
    trava_ = ::open(trava.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (trava_ < 0)
        FalhaSistema(QStringLiteral("não foi possível criar a trava"), caminho);
    while (::flock(trava_, LOCK_EX) != 0)
        if (errno != EINTR)
            FalhaSistema(QStringLiteral("não foi possível travar"), caminho);
    try {
        estado_ = Carrega(caminho);
    } catch (...) {
        ::close(trava_);
        throw;
    }
}

Sessao::~Sessao()
{
    ::close(trava_); // closing the descriptor releases the lock
}

void Sessao::Grava()
{
    try {
        plataforma::GravaArquivoAtomico(caminho_, EstadoParaJson(estado_));
    } catch (const plataforma::ErroGravacao& e) {
        throw ErroEstado(e.what());
    }
}

Estado LeEstado(const QString& caminho)
{
    Sessao s(caminho);
    return s.estado();
}

void AlteraEstado(const std::function<void(Estado&)>& alteracao, const QString& caminho)
{
    Sessao s(caminho);
    alteracao(s.estado());
    s.Grava();
}

} // namespace simecf
