// libPCSCALE.so: the PCSCALE scale library over the simulated scale.
#include "standins/perifericos/ChamadaPerifericos.h"
#include "standins/perifericos/Perifericos.h"

using perifericos::Argumentos;
using simecf::ChamadaPeriferico;

namespace {

const simecf::CodigosPeriferico kCodigos{0, 0, 0};
constexpr int kModelo = 7; // the one model the simulated scale reports
constexpr int kTamanhoNome = 30;

int Executa(const char* funcao, const QJsonArray& argumentos, const std::function<int(ChamadaPeriferico&)>& acao)
{
    return simecf::ExecutaPeriferico("PCSCALE", funcao, argumentos, kCodigos, acao);
}

// Shared action of the calls that have nothing to change or report; they still pass through
// Executa, so they are handled like every other call of this library.
int Sim(ChamadaPeriferico&)
{
    return 1;
}

} // namespace

PERIFERICO_API ConfiguraBalanca(int balanca, void*)
{
    return Executa("ConfiguraBalanca", Argumentos({balanca}), Sim);
}

PERIFERICO_API InicializaLeitura(int balanca)
{
    return Executa("InicializaLeitura", Argumentos({balanca}), Sim);
}

// A 0 can mean a status of 0, an empty scale or an unknown kind, so the caller has to judge it by
// the kind it asked for. The scale number is passed on as an argument but does not select
// anything.
PERIFERICO_API ObtemInformacao(int balanca, int informacao)
{
    return Executa("ObtemInformacao", Argumentos({balanca, informacao}), [&](ChamadaPeriferico& c) {
        const simecf::BalancaSimulada& b = c.estado.balanca;
        switch (informacao) {
        case 0:
            return b.status;
        case 1:
        case 3:
            return int(b.gramas);
        default:
            return 0;
        }
    });
}

PERIFERICO_API FinalizaLeitura(int balanca)
{
    return Executa("FinalizaLeitura", Argumentos({balanca}), Sim);
}

PERIFERICO_API EnviaPrecoCS(int balanca, int precoCentavos)
{
    return Executa("EnviaPrecoCS", Argumentos({balanca, precoCentavos}), Sim);
}

PERIFERICO_API ObtemParametrosBalanca(int balanca, int* modelo, int* porta, int* velocidade)
{
    // Only the scale number is listed as an argument, because the three pointers are outputs; port
    // 1 and speed 9600 are fixed answers, independent of the state.
    return Executa("ObtemParametrosBalanca", Argumentos({balanca}), [&](ChamadaPeriferico& c) {
        c.Responde(modelo, kModelo);
        c.Responde(porta, 1);
        c.Responde(velocidade, 9600);
        return 1;
    });
}

PERIFERICO_API ObtemNomeBalanca(int modelo, char* nome)
{
    return Executa("ObtemNomeBalanca", Argumentos({modelo}), [&](ChamadaPeriferico& c) {
        // Another model gets a plain 0 instead of a refusal, and the name buffer is left
        // untouched.
        if (modelo != kModelo)
            return 0;
        c.Responde(nome, kTamanhoNome, c.estado.balanca.nome.toLatin1());
        return 1;
    });
}

PERIFERICO_API ExibeMsgErro(void*)
{
    return Executa("ExibeMsgErro", {}, Sim);
}
