#pragma once
// The call layer (ChamadaEcf.h) for the small device libraries beside the printer (scales,
// cheque printer, scanner): each function answers one code of its library's own, refuses
// with a code it chooses, and fills the caller's buffers and integers only when the answer
// is not lost.
#include "standins/simecf/ChamadaEcf.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <functional>

namespace simecf {

// The library's codes for what the call layer decides before the function runs.
struct CodigosPeriferico {
    int semResposta = 0;
    int desligada = 0;
    int recusa = 0; // an injected refusal without a code of its own
};

class ChamadaPeriferico {
public:
    explicit ChamadaPeriferico(Estado& e) : estado(e) {}

    Estado& estado;

    // Queues `valor` for a caller's buffer that holds `tamanho` characters (and the ending zero).
    void Responde(char* buffer, int tamanho, const QByteArray& valor);
    void Responde(int* destino, int valor);

private:
    friend class ComandoPeriferico;
    QList<QPair<char*, QByteArray>> textos_;
    QList<QPair<int*, int>> inteiros_;
};

// A refusal with the library's code; the state is put back as after any refusal.
[[noreturn]] void RecusaPeriferico(int codigo, const QString& texto);

// Runs one function: `acao` answers the function's code.
int ExecutaPeriferico(const char* biblioteca, const char* funcao, const QJsonArray& argumentos,
                      const CodigosPeriferico& codigos, const std::function<int(ChamadaPeriferico&)>& acao);

} // namespace simecf
