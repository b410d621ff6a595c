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
    // The same from any process, by the server's folder (a till run as a child brings the
    // server back while it runs): its process now, ended, and started again (0 on failure).
    QString Pasta() const { return pasta_.path(); }
    static qint64 PidEm(const QString& pasta);
    static void Mata(qint64 pid);
    static qint64 ReligaEm(const QString& pasta);
    // "gfix -list": the transactions the server itself lists as in limbo, one line each
    // ("Transaction 311 is in limbo."); any server, so a till run as a child asks it too.
    static QStringList Limbo(const ParametrosConexao& p);
    // gfix with these arguments on p's database; the password goes through the environment,
    // never the command line. False when it did not end in time or failed; saida gets what
    // it printed.
    static bool Gfix(const ParametrosConexao& p, const QStringList& argumentos, QString& saida);

private:
    QTemporaryDir pasta_;
    QString porta_;
    QString senha_;
    QString dados_;
    qint64 pid_ = 0;
    bool suspenso_ = false;
    QString falha_;
};

} // namespace sql::teste
