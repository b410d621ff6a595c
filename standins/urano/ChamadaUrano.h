#pragma once
// What the Urano stand-ins add to the simulated printer's call layer (simecf/ChamadaEcf.h):
// their codes (CodigosUrano.h), the replies written into the caller's buffers, and what the
// library keeps between calls (the closing message, the non-fiscal document being paid,
// the currency's name). That memory changes only with a call the printer carried out.
#include "standins/simecf/ImpressoraSimulada.h"
#include "standins/urano/CodigosUrano.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <initializer_list>
#include <optional>

namespace urano {

// A non-fiscal document opened by EmiteNaoVinculado, printed by FechaCupom.
struct NaoFiscal {
    QString codigo; // "SA", "SU" or a totalizer "01".."09"
    qint64 valor = 0;
    QList<simecf::Pagamento> pagamentos;
};

struct Sessao {
    QString propaganda;
    std::optional<NaoFiscal> naoFiscal;
    bool moeda = false;
};

class Chamada {
public:
    Chamada(simecf::Estado& e, const Sessao& s) : estado(e), ecf(e), sessao(s) {}

    simecf::Estado& estado;
    simecf::ImpressoraSimulada ecf;
    Sessao sessao;             // kept when the call is carried out
    std::optional<int> codigo; // a success code of the function's own (a state query's)

    // Queues `valor` for the caller's buffer, which must hold that many blanks.
    void Responde(char* buffer, const QString& valor);
    // Appends a line to the document being printed.
    void Linha(const QString& linha);

private:
    friend class ComandoUrano;
    QList<QPair<char*, QByteArray>> respostas_;
};

// Runs one exported function on the simulated printer and appends it to the call log;
// `argumentos` are the texts it got (null for the caller's reply buffers).
int Executa(const char* funcao, std::initializer_list<const char*> argumentos,
            const std::function<void(Chamada&)>& acao);

QString Texto(const char* s);
// The text in lines of the printer's columns (48 on the 1EFC, 40 on the 2EFC), CR LF between.
QString EmColunas(const QString& texto);
// A refusal with a code the function chose itself.
[[noreturn]] void Recusa(int codigo, const QString& texto);
// Plain digits ("1500"); refused with `codigo` otherwise.
qint64 Digitos(const char* s, int codigo = kParametro);
// "1,5", "1.5" or "2" with up to 3 decimals, in thousandths.
qint64 Milesimos(const char* s);
// "DDMMYY".
QDate Data(const char* s, int codigo = kParametro);

// What precedes the operator's name where a coupon or a report prints it.
inline const QString kOperador = QStringLiteral("OPERADOR: ");

} // namespace urano
