#include "BalancaSerialPar.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>

#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Bounds the wait for the driver to read a frame: only a hung driver reaches it.
constexpr qint64 kLeituraMaximaMs = 60000;

} // namespace

BalancaSerialPar::BalancaSerialPar()
{
    char nome[256] = {};
    termios modo{};
    cfmakeraw(&modo);
    if (openpty(&mestre_, &escravoFd_, nome, &modo, nullptr) != 0)
        throw std::runtime_error("openpty falhou");
    escravo_ = QString::fromLocal8Bit(nome);
}

BalancaSerialPar::~BalancaSerialPar()
{
    Para();
    ::close(mestre_);
    ::close(escravoFd_);
}

void BalancaSerialPar::Liga(const QString& pastaBase, int numero) const
{
    QDir(pastaBase).mkpath(QStringLiteral("dev"));
    const QString ligacao = pastaBase + QStringLiteral("/dev/COM") + QString::number(numero);
    QFile::remove(ligacao);
    if (!QFile::link(escravo_, ligacao))
        throw std::runtime_error("link da porta falhou");
}

void BalancaSerialPar::Envia(QList<QByteArray> quadros, int pausaMs)
{
    Para();
    parar_ = false;
    envio_ = std::thread([this, quadros = std::move(quadros), pausaMs] {
        for (const QByteArray& q : quadros) {
            if (parar_)
                return;
            if (!q.isEmpty() && ::write(mestre_, q.constData(), size_t(q.size())) != q.size())
                return;
            ++enviados_;
            QElapsedTimer espera;
            espera.start();
            int pendentes = 1;
            while (!parar_ && espera.elapsed() < kLeituraMaximaMs && ::ioctl(escravoFd_, FIONREAD, &pendentes) == 0
                   && pendentes > 0)
                ::usleep(1000);
            // Timed by the clock, not by counting naps: on a busy machine each nap
            // oversleeps, and a pause meant to be short outlasted the reader's polling.
            espera.start();
            while (!parar_ && espera.elapsed() < pausaMs)
                ::usleep(1000);
        }
    });
}

void BalancaSerialPar::Para()
{
    parar_ = true;
    if (envio_.joinable())
        envio_.join();
}
