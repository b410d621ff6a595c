#pragma once
// A Firebird server of the test's own (scripts/fbserver.sh in a temporary folder), for
// tests that stop its process (SIGSTOP, as a hung host or a silent network leave a till)
// or shut it down: the shared test server must keep answering the other tests meanwhile.
#include "data/firebird/Conexao.h"

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

namespace sql::teste {

class ServidorPrivado {
public:
    ServidorPrivado();  // Iniciado() tells whether the server answers
    ~ServidorPrivado(); // stops it (continued first when stopped)
    ServidorPrivado(const ServidorPrivado&) = delete;
    ServidorPrivado& operator=(const ServidorPrivado&) = delete;

    bool Iniciado() const { return pid_ > 0; }
    qint64 Pid() const { return pid_; }
    QString Falha() const { return falha_; }
    // A new database file's parameters on this server (not created).
    ParametrosConexao Parametros(const QString& nome) const;
    void Suspende(); // SIGSTOP
    void Continua(); // SIGCONT
    // The server's process ended at once (SIGKILL, as a power cut leaves it: what was only
    // prepared stays in limbo), and started again on the same files.
    void Derruba();
    bool Religa();
    // "gfix -list": the transactions the server itself lists as in limbo, one line each
    // ("Transaction 311 is in limbo.").
    QStringList Limbo(const ParametrosConexao& p) const;

private:
    QTemporaryDir pasta_;
    QString porta_;
    QString senha_;
    QString dados_;
    QString raiz_;
    qint64 pid_ = 0;
    bool suspenso_ = false;
    QString falha_;
};

} // namespace sql::teste
