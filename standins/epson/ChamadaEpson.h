#pragma once
// What the InterfaceEpson stand-in adds to the simulated printer's call layer
// (simecf/ChamadaEcf.h): its result codes (CodigosEpson.h), the printer's error code that a
// refusal leaves for EPSON_Obter_Estado_Impressora, and the replies written into the caller's
// buffers.
//
// A call that got no answer, or whose answer was lost, answers kFalhaComunicacao, and so does
// the status query right after it: the line is down for both, so the caller cannot tell from
// the printer whether the command was carried out.
#include "standins/epson/CodigosEpson.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QByteArray>
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <initializer_list>

namespace epson {

class Chamada {
public:
    explicit Chamada(simecf::Estado& e) : estado(e), ecf(e) {}

    simecf::Estado& estado;
    simecf::ImpressoraSimulada ecf;

    // Queues `valor` for the caller's buffer, which must hold that many blanks.
    void Responde(char* buffer, const QString& valor);

private:
    friend class ComandoEpson;
    QList<QPair<char*, QByteArray>> respostas_;
};

// Runs one exported function on the simulated printer and appends it to the call log;
// `argumentos` are the texts it got (null for the caller's reply buffers). A query reads the
// printer without clearing the error a refused command left.
int Executa(const char* funcao, std::initializer_list<const char*> argumentos,
            const std::function<void(Chamada&)>& acao, bool consulta = false);

// The same on the port the fiscal library holds; kFalhaComunicacao, with nothing logged, while
// it does not hold it.
int ExecutaNaPorta(const char* funcao, std::initializer_list<const char*> argumentos,
                   const std::function<void(Chamada&)>& acao, bool consulta = false);

// Arguments: plain digits (up to 15), a date "ddmmyyyy"; a refusal (parameter) otherwise.
qint64 Digitos(const char* s);
QDate Data(const char* s);
// An amount in units of 10^-casas as cents; casas other than 2 are refused.
qint64 Centavos(const char* valor, int casas);
QByteArray Numero(int n);
// The payment form at the place the code names ("1" the first, "03" the third).
QString Forma(const simecf::Estado& e, const char* codigo);

// The printer's error code the last refused command left (kSemErro after a command carried out).
int UltimoErro();
// Whether the last call lost its answer; reading it clears it.
bool ConsomeFalhaComunicacao();

QString Texto(const char* s);
// A refusal with the printer's error code chosen by the function itself.
[[noreturn]] void Recusa(int erro, const QString& texto);
// The printer's text for one of its error codes.
QString MensagemErro(int erro);

} // namespace epson
