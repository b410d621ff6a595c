#pragma once
// A database server that never answers, on a port of the loopback: either the connection
// is taken and nothing is ever read or written back (a hung server process), or the
// connection itself never completes, its queue kept full (a host or firewall that drops
// the packets). Nothing of it needs a privilege.
#include <QtCore/QString>

#include <vector>

namespace sql::teste {

class ServidorMudo {
public:
    enum class Modo {
        Calado,    // the connection completes; no reply ever comes
        FilaCheia, // the connection never completes
    };
    explicit ServidorMudo(Modo modo);
    ~ServidorMudo();
    ServidorMudo(const ServidorMudo&) = delete;
    ServidorMudo& operator=(const ServidorMudo&) = delete;

    bool Pronto() const { return porta_ > 0; }
    int Porta() const { return porta_; }
    // A database path on it, as [CONEXAO] CAMINHO takes it.
    QString Caminho() const;

private:
    int escuta_ = -1;
    int porta_ = 0;
    std::vector<int> enchimento_; // the connections that keep the queue full
};

} // namespace sql::teste
