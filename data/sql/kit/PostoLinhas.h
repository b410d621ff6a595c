#pragma once
// Nozzle and fuelling records from the rows of the fuel station's statements. A column
// fills its field only when the statement selected it, so each reading names just the
// columns it has and every reading fills its records the same way.
#include "data/firebird/Consulta.h"

#include <memory>

class TAbastecimento;
class TBico;
class TColAbastecimento;
class TColBicos;

namespace sql {

// The pump's totaliser before a fuelling is not stored: final minus litres, and 0 when
// that falls below 0,01 (a controller without totalisers writes a final of 0).
double EncerranteInicial(double encerranteFinal, double litros);

std::unique_ptr<TBico> BicoDaLinha(const Consulta& q);
std::unique_ptr<TAbastecimento> AbastecimentoDaLinha(const Consulta& q);

// Every row of the open statement; nil when it has none.
std::unique_ptr<TColBicos> ListaBicos(Consulta& q);
std::unique_ptr<TColAbastecimento> ListaAbastecimentos(Consulta& q);

// An initial totaliser below 0,01 read as 0 in every nozzle of the list (nil allowed).
void ZeraIniciaisPequenos(TColBicos* bicos);

} // namespace sql
