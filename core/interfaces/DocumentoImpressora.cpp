#include "core/interfaces/DocumentoImpressora.h"

#include "core/config/Contexto.h"
#include "core/interfaces/classZuvImp.h"

TDemaisDocumentos DocumentoDaImpressora(const QString& denominacao)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    TDemaisDocumentos documento;
    documento.COO = impressora.RetornaNumeroCOO();
    documento.GNF = impressora.RetornaGNF();
    documento.Denominacao = denominacao;
    documento.DataFinalEmissao = impressora.RetornaDataUltimoDocumento();
    impressora.RetornaHoraUltimoDocumento(documento.HoraFinalEmissao);
    return documento;
}
