// libP05.so: the Toledo P05 scale over the simulated scale.
#include "standins/perifericos/ChamadaPerifericos.h"
#include "standins/perifericos/Perifericos.h"

using perifericos::Argumentos;
using simecf::ChamadaPeriferico;

namespace {

const simecf::CodigosPeriferico kCodigos{0, 0, -2};

int Executa(const char* funcao, const QJsonArray& argumentos, const std::function<int(ChamadaPeriferico&)>& acao)
{
    return simecf::ExecutaPeriferico("P05", funcao, argumentos, kCodigos, acao);
}

} // namespace

// The four settings go into the argument list and no further: the state keeps only an open flag,
// so none of their values is checked here.
PERIFERICO_API AbrePorta(int porta, int velocidade, int paridade, int bitsParada)
{
    return Executa("AbrePorta", Argumentos({porta, velocidade, paridade, bitsParada}), [](ChamadaPeriferico& c) {
        c.estado.balanca.portaAberta = true;
        return 1;
    });
}

PERIFERICO_API FechaPorta()
{
    return Executa("FechaPorta", {}, [](ChamadaPeriferico& c) {
        c.estado.balanca.portaAberta = false;
        return 1;
    });
}

PERIFERICO_API PegaPeso(int balanca, char* peso, const char* pasta)
{
    // The reply buffer holds nothing to read yet, so a null takes its place among the arguments.
    return Executa(
        "PegaPeso", Argumentos({balanca, QJsonValue(), perifericos::Texto(pasta)}), [&](ChamadaPeriferico& c) {
            const simecf::BalancaSimulada& b = c.estado.balanca;
            if (!b.portaAberta)
                simecf::RecusaPeriferico(-1, QStringLiteral("porta da balança fechada"));
            // A state text takes precedence over the weight. With no state, 1234 grams become
            // "01234"; with state "I" the reply is "I" and four blanks, so a caller must look at
            // the first character before reading a number.
            const QByteArray leitura = b.estado.isEmpty() ? QByteArray::number(b.gramas).rightJustified(5, '0')
                                                          : b.estado.toLatin1().leftJustified(5, ' ');
            c.Responde(peso, 5, leitura);
            return 1;
        });
}
