// libSCSWEDA.so: the checkout bar-code scanner over the simulated scanner.
#include "standins/perifericos/ChamadaPerifericos.h"
#include "standins/perifericos/Perifericos.h"

using perifericos::Argumentos;
using simecf::ChamadaPeriferico;

namespace {

const simecf::CodigosPeriferico kCodigos{0, 0, 0};

// The number is read through its pointer for the argument list before the action runs, so a null
// pointer becomes a JSON null here and each action that needs the number tests the pointer again.
int Executa(const char* funcao, const int* numero, const std::function<int(ChamadaPeriferico&)>& acao)
{
    return simecf::ExecutaPeriferico("SCSWEDA", funcao, Argumentos({numero ? QJsonValue(*numero) : QJsonValue()}),
                                     kCodigos, acao);
}

} // namespace

PERIFERICO_API SW_AbrePortaScanner(int* porta)
{
    return Executa("SW_AbrePortaScanner", porta, [&](ChamadaPeriferico& c) {
        if (!porta || *porta < 1)
            simecf::RecusaPeriferico(0, QStringLiteral("porta do leitor inválida"));
        // Replaces the whole scanner state, so opening the port again also switches reading off
        // until the next SW_HabilitaScanner.
        c.estado.scanner = {*porta, false};
        return 1;
    });
}

PERIFERICO_API SW_HabilitaScanner(int* habilita)
{
    return Executa("SW_HabilitaScanner", habilita, [&](ChamadaPeriferico& c) {
        if (!habilita || c.estado.scanner.porta < 1)
            simecf::RecusaPeriferico(0, QStringLiteral("leitor sem porta aberta"));
        // Only 1 switches reading on; 0 and every other number switch it off.
        c.estado.scanner.habilitado = *habilita == 1;
        return 1;
    });
}

PERIFERICO_API SW_FechaPortaScanner(int* reservado)
{
    return Executa("SW_FechaPortaScanner", reservado, [](ChamadaPeriferico& c) {
        // The argument is not needed for closing, so a null one is accepted too.
        c.estado.scanner = {};
        return 1;
    });
}
