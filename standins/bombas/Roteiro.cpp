/*
 * Carries out a pump script on a Concentrador, reading each line just before running it. A line
 * that cannot be read therefore ends the run after the earlier ones have taken effect. The stop
 * flag is looked at before each line and during waits, so an action already begun is completed.
 */
#include "standins/bombas/Roteiro.h"

#include "core/config/Relogio.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace bombas {

namespace {

// A null flag means the script cannot be stopped.
bool Parado(const std::atomic<bool>* parar)
{
    return parar && parar->load();
}

// In steps of at most 10 ms, so a stop is seen soon; the end is read from the clock, as a
// busy machine makes each step longer than asked.
void Espera(int ms, const std::atomic<bool>* parar)
{
    using std::chrono::steady_clock;
    // A wait of zero or less is over before the first step.
    const auto fim = steady_clock::now() + std::chrono::milliseconds(ms);
    for (auto agora = steady_clock::now(); agora < fim && !Parado(parar); agora = steady_clock::now())
        std::this_thread::sleep_for(std::min<steady_clock::duration>(std::chrono::milliseconds(10), fim - agora));
}

[[noreturn]] void Recusa(int numero, const QString& linha)
{
    throw ErroRoteiro(QStringLiteral("linha %1 ilegível: %2").arg(numero).arg(linha).toStdString());
}

Abastecimento LeAbastecimento(const QStringList& p, int numero, const QString& linha)
{
    // Three parts mean no date; five carry the date and the time as separate parts.
    if (p.size() != 3 && p.size() != 5)
        Recusa(numero, linha);
    Abastecimento a;
    a.codBico = p[1];
    bool ok = false;
    a.litros = QString(p[2]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    a.quando = p.size() == 5
                   ? QDateTime::fromString(p[3] + QLatin1Char(' ') + p[4], QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                   : Relogio().Agora();
    // An impossible date such as 31/02/2024 raises nothing in fromString; it only gives an invalid
    // QDateTime.
    if (!ok || !a.quando.isValid())
        Recusa(numero, linha);
    return a;
}

} // namespace

void RodaRoteiro(Concentrador& c, const QStringList& linhas, const std::atomic<bool>* parar)
{
    for (int i = 0; i < linhas.size() && !Parado(parar); ++i) {
        const QString linha = linhas[i].trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#')))
            continue;
        // The line is trimmed and not empty, so p[0] exists.
        const QStringList p = linha.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = true;
        if (p[0] == u"espera" && p.size() == 2)
            Espera(p[1].toInt(&ok), parar);
        else if (p[0] == u"abastece")
            c.Abastece(LeAbastecimento(p, i + 1, linha));
        else if (p[0] == u"status" && p.size() == 3)
            c.DefineStatus(p[1], p[2]);
        else
            ok = false;
        // An unreadable wait was read as 0 and did not delay this refusal. The number counts from
        // one and includes skipped lines.
        if (!ok)
            Recusa(i + 1, linha);
    }
}

} // namespace bombas
