#pragma once
// What the Elgin stand-ins add to the simulated printer's call layer (simecf/ChamadaEcf.h):
// their codes (CodigosElgin.h), the replies written into the caller's buffers, and what DLLG2
// keeps in its own memory between calls (the parameter list, the last command's code and
// return values, the non-fiscal document being paid, the last linked voucher). That memory
// changes only with a call the printer carried out; the parameter list changes without the
// printer at all.
#include "standins/elgin/CodigosElgin.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <optional>

namespace elgin {

// One AdicionaParam: its text as given and its type number.
struct Parametro {
    QString nome, valor;
    int tipo = 7;
};

// A non-fiscal document opened by AbreCupomNaoFiscal, printed by EncerraDocumento.
struct NaoFiscal {
    int totalizador = 0; // "CodNaoFiscal", 0 until its item
    qint64 valor = 0;
    QList<simecf::Pagamento> pagamentos;
};

struct Memoria {
    QList<Parametro> parametros;
    int codigo = kFeito;              // of the last ExecutaComando
    QHash<QString, QString> retornos; // of the last ExecutaComando, by name
    std::optional<NaoFiscal> naoFiscal;
    QStringList ultimoVinculado; // the lines of the last linked voucher closed
};

// DLLG2's memory in this process.
Memoria& MemoriaDllg2();

class Chamada {
public:
    Chamada(simecf::Estado& e, const Memoria& m) : estado(e), ecf(e), memoria(m) {}

    simecf::Estado& estado;
    simecf::ImpressoraSimulada ecf;
    Memoria memoria;                  // kept when the call is carried out
    QHash<QString, QString> retornos; // DLLG2's return values, delivered with the answer

    // Queues `valor` for the caller's buffer, which must hold that many blanks (elgin.dll).
    void Responde(char* buffer, const QString& valor);
    // Appends a line to the document being printed.
    void Linha(const QString& linha);

private:
    friend class ComandoElgin;
    QList<QPair<char*, QByteArray>> respostas_;
};

// Runs one DLLG2 command on the simulated printer under the command's own name in the call
// log (its parameters "Nome=valor"); answers the code ObtemCodErro gives afterwards.
int ExecutaDllg2(const QString& comando, const QStringList& argumentos, const std::function<void(Chamada&)>& acao);
// Runs one elgin.dll function; answers its result. While DLLG2 holds the port every function
// answers -5 without reaching the printer.
int ExecutaElgin(const char* funcao, const QStringList& argumentos, const std::function<void(Chamada&)>& acao);

// Whether DLLG2 holds the port now (a mark beside the state file, so that both libraries see
// it whichever process loaded them).
bool PortaComDllg2();
void MarcaPortaDllg2(bool ocupada);

QString Texto(const char* s);
// A refusal with a code the function chose itself.
[[noreturn]] void Recusa(int codigo, const QString& texto);

} // namespace elgin
