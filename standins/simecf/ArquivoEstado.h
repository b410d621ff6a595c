#pragma once
// Where the simulated printer keeps its state, and the one way to change it: every command
// takes an exclusive lock, loads the file, applies itself and, when it changed something,
// rewrites the file atomically (temporary file, fsync, rename), so a crash leaves the old
// or the new state and two processes sharing one printer lose no update.
//
// The journal's documents before the last one (the last may still take lines) live in
// "<state file>.documentos.jsonl", one per line, appended and synced before the state
// that counts them is renamed into place; the state file names the journal it goes with
// and how many bytes of it it holds. A call thus writes what it changed, not the whole
// journal, and a tail a crash left past that count is ignored and cut at the next append.
// A file without that record (the older format) holds every document itself and moves
// them to the journal at its first write.
#include "standins/simecf/EstadoJson.h"

#include <QtCore/QString>
#include <functional>

namespace simecf {

// The environment variable that names the state file. Unset: "simecf.json" in the base folder.
inline constexpr const char* kVariavelEstado = "SIMECF_ESTADO";
QString CaminhoEstado();

// One command's hold on the state file. A missing file starts a fresh printer; an unreadable
// one raises ErroEstado and the printer refuses to work until the file is repaired.
class Sessao {
public:
    explicit Sessao(const QString& caminho = CaminhoEstado());
    ~Sessao();
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

    Estado& estado() { return estado_; }
    const QString& caminho() const { return caminho_; }
    void Grava(); // raises ErroEstado when the write fails

    // What the state file says of the journal: which one (a new name whenever it starts
    // over, so no reader mistakes another journal's bytes for its own), how far it holds.
    struct Diario {
        QString id;
        int documentos = 0;
        qint64 bytes = 0;
        int versao = kVersaoEstado;
    };

private:
    QString caminho_;
    int trava_ = -1;
    Estado estado_;
    QByteArray gravado_; // the state file as it is on disk
    Diario diario_;
    QList<Documento> noDiario_;
};

// For tests and tools: a copy of the state, or a change applied under the same lock.
Estado LeEstado(const QString& caminho = CaminhoEstado());
void AlteraEstado(const std::function<void(Estado&)>& alteracao, const QString& caminho = CaminhoEstado());

} // namespace simecf
