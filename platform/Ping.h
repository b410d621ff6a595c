#pragma once
// Is the database host answering? An ICMP echo where the kernel lets an unprivileged
// process send one, else a TCP connection to the database port. Never runs a program.
#include <QtCore/QString>

namespace plataforma {

struct OpcoesPing {
    int portaTcp = 3050; // the Firebird server's port
    int tempoMs = 1500;  // for the name look-up and the answer together
    bool tentaIcmp = true;
};

// True when the host answered in time: an echo reply, an accepted connection, or a refused
// one (the host is up even when nothing listens on the port).
bool Ping(const QString& host, const OpcoesPing& opcoes = {});

} // namespace plataforma
