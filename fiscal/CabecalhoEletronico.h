#pragma once
// What the three electronic files (goods and services, stock, issued DAVs) share: the
// header and trailer of the shop, and the progress a working dialog shows while a file
// is written.
#include "fiscal/ArquivoFiscal.h"

#include <QtCore/QString>
#include <functional>

class TFilial;

namespace fiscal {

// Called after each detail line with the lines written and the total expected; the dialog
// moves its bar and lets window messages run.
using Avanco = std::function<void(int feitas, int total)>;

enum class InscricaoEstadual {
    SemPontoNemHifen, // goods, services and stock
    SemPonto,         // issued DAVs: the registration keeps its "-"
};

// The fixed lengths of the header, the detail record given and the trailer.
QHash<QString, int> TamanhosEletronicos(const QString& letra, int tamanhoDetalhe);

void EscreveCabecalho(TArquivoFiscal& a, const QString& registro, const TFilial& filial, InscricaoEstadual ie,
                      const QString& inscMunicipal);
// The count is the detail lines written, so the trailer always agrees with the file.
void EscreveTrailer(TArquivoFiscal& a, const QString& registro, const TFilial& filial, InscricaoEstadual ie,
                    const QString& detalhe);

Campo CampoCnpj(const TFilial& filial);

} // namespace fiscal
