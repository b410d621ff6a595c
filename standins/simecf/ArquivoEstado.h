#pragma once
// Where the simulated printer keeps its state, and the one way to change it: every command
// takes an exclusive lock, loads the file, applies itself and rewrites the file atomically
// (temporary file, fsync, rename), so a crash leaves the old or the new state and two
// processes sharing one printer lose no update.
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

private:
    QString caminho_;
    int trava_ = -1;
    Estado estado_;
};

// For tests and tools: a copy of the state, or a change applied under the same lock.
Estado LeEstado(const QString& caminho = CaminhoEstado());
void AlteraEstado(const std::function<void(Estado&)>& alteracao, const QString& caminho = CaminhoEstado());

} // namespace simecf
