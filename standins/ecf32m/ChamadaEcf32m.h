#pragma once
// What the ECF32M stand-in adds to the simulated printer's call layer (simecf/ChamadaEcf.h):
// its codes (CodigosEcf32m.h), the reply each command leaves for ObtemRetorno, and what the
// library keeps between calls (the port, the reply, the non-fiscal document being filled,
// the validation mode). That memory changes only with a call the printer carried out.
#include "standins/ecf32m/CodigosEcf32m.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <functional>
#include <initializer_list>
#include <optional>

namespace ecf32m {

// One OperRegNaoVinculado of the open non-fiscal document.
struct Registro {
    QString codigo; // "SA", "SU" or a totalizer "01".."09"
    qint64 valor = 0;
};

struct Sessao {
    bool aberta = false; // OpenCif succeeded
    int casasPreco = 2;  // the item price's decimals, as CIF.INI sets them
    std::optional<QList<Registro>> naoFiscal;
    bool validacao = false;
};

// An argument as the call log shows it: a text, or a character value (char 0 as "\0").
struct Argumento {
    Argumento(const char* texto) : nulo(!texto), valor(Texto(texto)) {} // NOLINT: one list of both kinds
    Argumento(char c) : valor(c ? QString(QChar(uchar(c))) : QStringLiteral("\\0")) {}
    Argumento(int n) : valor(QString::number(n)) {}
    static QString Texto(const char* s);

    bool nulo = false;
    QString valor;
};

class Chamada {
public:
    Chamada(simecf::Estado& e, const Sessao& s) : estado(e), ecf(e), sessao(s) {}

    simecf::Estado& estado;
    simecf::ImpressoraSimulada ecf;
    Sessao sessao; // kept when the call is carried out
    QString valor; // what the reply carries after its first 4 characters (a query's answer)
    // A fixed-width answer the function writes into the caller's buffer besides the reply.
    char* buffer = nullptr;
    QByteArray conteudo;

    void Linha(const QString& linha);
};

// Runs one exported function on the simulated printer and appends it to the call log. The
// reply is lost until the call delivers it.
int Executa(const char* funcao, std::initializer_list<Argumento> argumentos, const std::function<void(Chamada&)>& acao,
            bool exigePorta = true);
// ObtemRetorno: the last command's reply into `buffer`.
int ObtemRetorno(char* buffer);
void FechaSessao();

QString Texto(const char* s);
// A refusal with a code the function chose itself.
[[noreturn]] void Recusa(int codigo, const QString& texto);
// Plain digits ("001500"); refused with `codigo` otherwise.
qint64 Digitos(const char* s, int codigo = kNaoNumerico);
// "ddmmyy".
QDate Data(const char* s);

} // namespace ecf32m
