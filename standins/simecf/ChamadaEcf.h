#pragma once
// How every exported function of a maker stand-in runs on the simulated printer: one locked
// session per call, the injected faults (see Falha in EstadoEcf.h) with their holds, the state
// put back after a refusal, the paper roll and the call log. The maker adapter supplies only
// what is its own: result codes, status bytes and the replies to the caller.
#include "standins/simecf/EstadoEcf.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QString>
#include <optional>

namespace simecf {

// The maker's side of one call. An adapter makes one per call; the call layer may run it
// twice (a command held before it ran runs once the hold is released).
class Comando {
public:
    virtual ~Comando() = default;

    virtual int CodigoDesligada() const = 0; // while the power is off
    virtual int CodigoSemResposta() const { return 0; }
    // An injected refusal: sets the status the call leaves and answers its code
    // (`codigo` -1: the maker's usual refusal).
    virtual int RecusaInjetada(Estado& e, int codigo) = 0;
    // Runs the command on the state; a Recusa escapes and the call layer puts the state back.
    virtual void Executa(Estado& e) = 0;
    // The outcome, with the state already put back when `recusa` is set: sets the status the
    // call leaves, prepares the replies (through SemDigitos under `semDigitos`) and answers the code.
    virtual int Conclui(Estado& e, const Estado& antes, const Recusa* recusa, bool semDigitos) = 0;
    // Writes the replies into the caller's buffers; skipped when the answer is lost.
    virtual void Entrega(const Estado& e) = 0;
};

// A reply as the "non-numeric reply" fault leaves it: every digit comes back as a letter
// ('0' as 'A'), so a caller that converts it without checking reads garbage, as from a
// printer that answered noise.
QByteArray SemDigitos(QByteArray resposta);

// An argument of a maker's function: its zero-ended 1252 text (empty for null).
QString TextoArgumento(const char* s);
// The argument's plain digits (up to 15, blanks around them ignored); none otherwise.
std::optional<qint64> DigitosArgumento(const char* s);
// The argument "ddmmyy" as a date of this century; none otherwise.
std::optional<QDate> DataArgumento(const char* s);
// The same, or the maker's own refusal with `codigo` naming the bad argument.
qint64 DigitosOuRecusa(const char* s, int codigo);
QDate DataOuRecusa(const char* s, int codigo);

// Runs one call on the state file named by CaminhoEstado() and appends it to the call log.
// `biblioteca` names the stand-in in the message of an unreadable state.
int ExecutaComando(const char* biblioteca, const QString& funcao, const QJsonArray& argumentos, Comando& comando);

} // namespace simecf
