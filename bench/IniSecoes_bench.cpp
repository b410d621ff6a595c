// A settings file of 400,000 sections (about 10 MB) read once and written once, against
// the bare read of its bytes: the duplicate-section check and the line model must stay
// linear, or a large file stops the till's start. Each prints vezes_a_base against the read.
#include "Piso.h"

#include "platform/WinIniFile.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSecoes = 400000;

struct Arquivo {
    Arquivo()
    {
        QByteArray bytes;
        for (int i = 0; i < kSecoes; ++i)
            bytes += "[SECAO" + QByteArray::number(i) + "]\r\nCHAVE=" + QByteArray::number(i) + "\r\n";
        // A repeated name at the end, so the check cannot stop early.
        bytes += "[secao0]\r\nCHAVE=x\r\n";
        QFile f(caminho);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QTemporaryDir dir;
    QString caminho = dir.filePath(QStringLiteral("Grande.Ini"));
};

Arquivo& Grande()
{
    static Arquivo a;
    return a;
}

void Base_LeBytes(benchmark::State& state)
{
    Grande();
    bench::GuardaPiso("le_bytes", bench::MedianaDasRodadas(state, [] {
                          QFile f(Grande().caminho);
                          f.open(QIODevice::ReadOnly);
                          benchmark::DoNotOptimize(f.readAll());
                      }));
}

// A file another program changed since the till last read it (its last value toggled): read
// and taken whole again. Reads of an unchanged file are not read from disk at all.
void LeUmValor(benchmark::State& state)
{
    char ultimo = 'x';
    bench::ContraPiso(
        state, "le_bytes", bench::MedianaDasRodadas(state, [&] {
            QFile f(Grande().caminho);
            f.open(QIODevice::ReadWrite);
            f.seek(f.size() - 3);
            f.write(&(ultimo = ultimo == 'x' ? 'y' : 'x'), 1);
            f.close();
            benchmark::DoNotOptimize(
                plataforma::WinIniFile(Grande().caminho).ReadString(QStringLiteral("SECAO0"), QStringLiteral("CHAVE")));
        }));
}

void GravaUmValor(benchmark::State& state)
{
    int n = 0;
    bench::ContraPiso(state, "le_bytes", bench::MedianaDasRodadas(state, [&] {
                          plataforma::WinIniFile(Grande().caminho)
                              .WriteInteger(QStringLiteral("SECAO399999"), QStringLiteral("CHAVE"), ++n);
                      }));
}

} // namespace

BENCHMARK(Base_LeBytes)->Name("base/le_bytes_400000_secoes")->Unit(benchmark::kMillisecond);
BENCHMARK(LeUmValor)->Name("ini/le_valor_mudado_400000_secoes")->Unit(benchmark::kMillisecond);
BENCHMARK(GravaUmValor)->Name("ini/grava_valor_400000_secoes")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
