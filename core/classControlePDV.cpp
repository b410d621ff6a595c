/*
 * Implements the controller's members that need the complete operator and printer types, including
 * the destructor that frees operador_.
 */
#include "core/classControlePDV.h"

#include "core/Contexto.h"
#include "core/classOperador.h"
#include "core/classZuvImp.h"

TControlePDV::TControlePDV() = default;

TControlePDV::~TControlePDV() = default;

void TControlePDV::SetOperador(std::unique_ptr<TOperador> operador)
{
    operador_ = std::move(operador);
}

bool TControlePDV::ImprimeRelatorioGerencial(const QStringList& linhas)
{
    // With no printer installed the report counts as not printed.
    return ImpressoraFiscal() && ImpressoraFiscal()->ImprimeRelatorioGerencial(linhas);
}
