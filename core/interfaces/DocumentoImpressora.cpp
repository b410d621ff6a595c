#include "core/interfaces/DocumentoImpressora.h"

#include "core/config/Contexto.h"
#include "core/interfaces/classZuvImp.h"

int CooDocumentoImpresso(TZuvImp& impressora)
{
    const int coo = impressora.RetornaNumeroCOO();
    return impressora.cooContaProximoDocumento && coo > 0 ? coo - 1 : coo;
}

TDemaisDocumentos DocumentoDaImpressora(const QString& denominacao)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    TDemaisDocumentos documento;
    documento.COO = CooDocumentoImpresso(impressora);
    documento.GNF = impressora.RetornaGNF();
    documento.Denominacao = denominacao;
    documento.DataFinalEmissao = impressora.RetornaDataUltimoDocumento();
    impressora.RetornaHoraUltimoDocumento(documento.HoraFinalEmissao);
    return documento;
}
