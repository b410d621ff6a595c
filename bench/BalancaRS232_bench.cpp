// The serial scale's reading against a peer that answers at once, against the bare
// open-read-close of the same pseudo-terminal, which also waits the character time-out
// that ends a reply. The ratio stays near 1 while the polling adds no fixed wait of its own.
#include "Piso.h"

#include "devices/perifericos/classRS232.h"
#include "harness/BalancaSerialPar.h"
#include "harness/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtSerialPort/QSerialPort>
#include <benchmark/benchmark.h>

namespace {

// Names both the ini setting and the device the floor opens, dev/COM5 under the temporary base
// folder, so the two subjects use the same port.
constexpr int kPorta = 5;
constexpr int kCaractereMs = 250;
// Counting from 1, the weight's digits start at byte 5, after 0x02, P, 0 and the carriage return.
// Five digits with three decimals turn 01234 into 1.234.
const QByteArray kQuadro("\x02P0\r01234\x03");

struct Balanca {
    Balanca()
    {
        plataforma::WinIniFile ini(pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        const QString s = QStringLiteral("BALANCA");
        ini.WriteInteger(s, QStringLiteral("PORTABALANCA"), kPorta);
        ini.WriteInteger(s, QStringLiteral("INICIO"), 5);
        ini.WriteInteger(s, QStringLiteral("TAMANHO"), 5);
        ini.WriteInteger(s, QStringLiteral("DECIMAIS"), 3);
        par.Liga(pasta.Path(), kPorta);
    }
    // Declared before par, so the folder is created first and outlives the peer set up on it.
    TempBaseFolder pasta;
    BalancaSerialPar par;
};

Balanca& Par()
{
    static Balanca b;
    return b;
}

void Base_AbreLeFecha(benchmark::State& state)
{
    bench::GuardaPiso("abre_le_fecha", bench::MedianaDasRodadas(state, [] {
                          Par().par.Envia({kQuadro}, 0);
                          QSerialPort porta;
                          porta.setPortName(Par().pasta.Path(QStringLiteral("dev/COM%1").arg(kPorta)));
                          if (!porta.open(QIODevice::ReadWrite))
                              return;
                          QByteArray lido;
                          QElapsedTimer silencio;
                          silencio.start();
                          // Silence counts only once something has arrived: until then each empty
                          // 10 ms wait restarts the timer. Afterwards every batch restarts it, and
                          // the loop ends after 250 ms without a byte.
                          while (silencio.elapsed() < kCaractereMs) {
                              if (porta.waitForReadyRead(10)) {
                                  lido += porta.readAll();
                                  silencio.restart();
                              } else if (lido.isEmpty()) {
                                  silencio.restart();
                              }
                          }
                          porta.close();
                          benchmark::DoNotOptimize(lido);
                      }));
}

void LeituraRS232(benchmark::State& state)
{
    TBalancaRS232 balanca;
    double peso = 0.0;
    bench::ContraPiso(state, "abre_le_fecha", bench::MedianaDasRodadas(state, [&] {
                          // Sent inside the timed round, as in the floor, so its cost weighs on
                          // both medians.
                          Par().par.Envia({kQuadro}, 0);
                          peso = balanca.LePeso();
                      }));
    // Holds the last round's weight only; the exact comparison works because 1234 / 1000 rounds to
    // the same double as the literal.
    if (peso != 1.234)
        state.SkipWithError("the scale's weight was not read");
}

} // namespace

// Registered before the reading, which needs the floor's median already stored under the same key.
BENCHMARK(Base_AbreLeFecha)->Name("base/abre_le_fecha_pty")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(LeituraRS232)->Name("balanca/leitura_rs232_resposta_imediata")->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
