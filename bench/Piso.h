#pragma once
// The floors a benchmark binary measured in this run, by name, and the one ratio a subject
// prints against its floor: "vezes_a_base", the subject's time over the floor's. A floor
// the filter left out is an error on the subject, so a missing ratio never goes unnoticed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline std::map<std::string, double>& Pisos()
{
    static std::map<std::string, double> pisos;
    return pisos;
}

inline void GuardaPiso(const std::string& nome, double ms)
{
    Pisos()[nome] = ms;
}

inline void ContraPiso(benchmark::State& state, const std::string& nome, double ms)
{
    if (auto achado = Pisos().find(nome); achado != Pisos().end() && achado->second > 0)
        state.counters["vezes_a_base"] = ms / achado->second;
    else
        state.SkipWithError(
            ("the floor " + nome + " was not measured in this run: the filter must include it").c_str());
}

// Wall time per round in ms of a loop of state begun at inicio.
inline double MsPorRodada(const benchmark::State& state, std::chrono::steady_clock::time_point inicio)
{
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
    return state.iterations() > 0 ? ms / double(state.iterations()) : 0.0;
}

inline double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Times each round in ms and answers their median, also shown as "mediana_ms".
template <class F> double MedianaDasRodadas(benchmark::State& state, F&& rodada)
{
    std::vector<double> tempos;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        rodada();
        tempos.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
    }
    const double mediana = Mediana(tempos);
    state.counters["mediana_ms"] = mediana;
    return mediana;
}

} // namespace bench
