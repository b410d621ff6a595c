#pragma once
// A serial scale on the other end of a pseudo-terminal (raw, no privileges needed): the
// base folder's dev/COMn link points to its slave side, which the scale driver opens as
// its port. The peer sends its frames in order, each once the previous one was read by
// the other end and a pause of silence has passed.
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <atomic>
#include <thread>

class BalancaSerialPar {
public:
    BalancaSerialPar();
    ~BalancaSerialPar(); // stops sending and closes both sides
    BalancaSerialPar(const BalancaSerialPar&) = delete;
    BalancaSerialPar& operator=(const BalancaSerialPar&) = delete;

    // The slave side's device path.
    const QString& Escravo() const { return escravo_; }
    // dev/COMn in the base folder, pointing to the slave side.
    void Liga(const QString& pastaBase, int numero) const;
    // Starts sending; `pausaMs` is the silence after each frame is read. Empty frames send nothing.
    void Envia(QList<QByteArray> quadros, int pausaMs);
    // Frames written so far.
    int Enviados() const { return enviados_; }

private:
    void Para();

    int mestre_ = -1;
    int escravoFd_ = -1;
    QString escravo_;
    std::thread envio_;
    std::atomic<bool> parar_{false};
    std::atomic<int> enviados_{0};
};
