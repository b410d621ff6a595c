#pragma once
// What the BEMAFI32 stand-in adds to the simulated printer's call layer (simecf/ChamadaEcf.h):
// its result codes and status bytes, and the replies written into the caller's buffers (or
// kept for the reply file).
//
// The text arguments are code page 1252, possibly null.
// Result codes: 1 done; 0 no answer (busy, "no answer" fault, answer lost, unreadable state);
// -1 refused by the printer; -2 bad argument; -3 tax rate not programmed; -4 no such library setting; -5 port; -6 power
// off. Status bytes (ACK 6, then ST1/ST2 bits): ST1 128 paper out, 64 paper near end, 2 coupon open, 1 bad parameter;
// ST2 1 command not executed, 4 cancellation not allowed, 16 rate not programmed, 64 fiscal memory full. A refused
// command always returns a code other than 1, so callers that check only the code notice it too.
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QByteArray>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <initializer_list>
#include <optional>

namespace bemafi {

QString Texto(const char* s);

// One argument as the call log records it: texts decoded, numbers as numbers, and the
// caller's reply buffers and out-variables as null.
class Argumento {
public:
    Argumento(const char* texto) : valor(texto ? QJsonValue(Texto(texto)) : QJsonValue()) {}
    Argumento(char*) {}
    Argumento(int numero) : valor(numero) {}
    Argumento(int*) {}
    QJsonValue valor;
};
using Argumentos = std::initializer_list<Argumento>;

class Chamada {
public:
    explicit Chamada(simecf::Estado& estado) : estado(estado), ecf(estado) {}

    simecf::Estado& estado;
    simecf::ImpressoraSimulada ecf;

    // Queues a reply for `buffer`, which must hold at least `valor` (the caller's blanks).
    void Responde(char* buffer, const QString& valor);
    void Responde(int* destino, int valor);
    // Refills `buffer` from the reply file, cut to the blanks the caller passed.
    void RespondeDoArquivo(char* buffer);
    // The status bytes this call leaves, written once the call's outcome is known.
    void RespondeStatus(int* ack, int* st1, int* st2, bool doUltimoComando);
    // Reply-file text when it differs from the buffer replies joined by ",".
    void RespostaArquivo(const QString& texto) { arquivo_ = texto; }

private:
    friend class ComandoBemafi;

    struct Escrita {
        char* buffer = nullptr;
        QByteArray valor;
        int* inteiro = nullptr;
        int numero = 0;
        bool sempre = false; // written in reply-file mode too
    };
    void Prepara(simecf::Estado& e, bool semDigitos, int codigo);
    void Entrega(const simecf::Estado& e) const;
    QList<Escrita> escritas_;
    std::optional<QString> arquivo_;
    int* status_[3] = {nullptr, nullptr, nullptr};
    bool statusAnterior_ = false;
};

// Runs one exported function and appends it to the call log (see simecf/RegistroChamadas.h).
int Executa(const char* funcao, Argumentos argumentos, const std::function<void(Chamada&)>& acao);
// One query that fills one buffer with a value computed from the state.
int Consulta(const char* funcao, char* buffer, const std::function<QString(Chamada&)>& valor);
// A plain non-negative integer text ("1500"); raises a parameter refusal otherwise.
qint64 Inteiro(const char* s, const char* nome);
// An amount "150,00", "150.00" or "150" in cents; raises a parameter refusal otherwise.
qint64 Valor(const char* s, const char* nome);
std::optional<qint64> ValorOpcional(const char* s, const char* nome);
// "dd/mm/yyyy", "dd/mm/yy", "ddmmyy" or "ddmmyyyy".
QDate Data(const char* s, const char* nome);

} // namespace bemafi
