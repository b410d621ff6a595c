#pragma once
// The host and port a remote database path names, for the probe that comes before an
// attach: "host:path", "host/port:path", "[v6]:path", "[v6]/port:path" and
// "inet://host[:port]/path" (also inet4:// and inet6://).
#include <QtCore/QString>

namespace sql {

struct EnderecoServidor {
    QString host;
    int porta = 3050; // Firebird's, when the path names none or names a service
};

// Meant for paths CaminhoRemoto accepts; anything else answers an empty host.
EnderecoServidor EnderecoDoCaminho(const QString& caminho);

} // namespace sql
