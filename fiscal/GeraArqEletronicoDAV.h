#pragma once
// The issued DAVs of a period as a file (ArqDAVEmitidos.txt).
#include "fiscal/CabecalhoEletronico.h"

class TDAVEmitidos;

namespace fiscal {

// The DAV number as D2 writes it: trimmed, leading zeros dropped ("0" for all zeros);
// a number holding anything but digits raises ErroArquivoFiscal naming the DAV. No
// integer conversion, so an order number of 10 or more digits is written whole.
QString NumeroDAV(const TDAVEmitidos& dav);

// False (and the message "Não existem DAV's neste período.") when the period has none;
// every DAV number is checked before anything is written.
bool GeraArquivoDAV(const QString& dataInicial, const QString& dataFinal, const QString& inscMunicipal,
                    const Avanco& avanco);

} // namespace fiscal
