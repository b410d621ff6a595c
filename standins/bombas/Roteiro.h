#pragma once
// A script of the pump controller's actions, one per line, run in order:
//   espera <milliseconds>
//   abastece <nozzle> <litres> [<dd/mm/yyyy> <hh:mm:ss>]   (now, from the clock, when absent)
//   status <nozzle> <letter>
// Blank lines and lines starting with "#" are skipped. Litres take a decimal comma or point.
#include "standins/bombas/Concentrador.h"

#include <QtCore/QStringList>

#include <atomic>
#include <stdexcept>

namespace bombas {

class ErroRoteiro : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs every line; a wait ends early when parar turns true, and nothing after it runs.
// Raises ErroRoteiro naming the line that cannot be read.
void RodaRoteiro(Concentrador& c, const QStringList& linhas, const std::atomic<bool>* parar = nullptr);

} // namespace bombas
