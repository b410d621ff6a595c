// The counters and dates of TBematech that its checks and the coupon need. Each query runs
// the return-code check only; the cached ones are read from the printer while their cache
// is empty.
#include "devices/bematech/classBematech.h"

#include "core/config/FuncoesNumeros.h"
#include "core/config/Relogio.h"
#include "core/config/classFuncoesVorpane.h"
#include "devices/bematech/FuncoesBemafi.h"
#include "devices/kit/RelogioImpressora.h"
#include "devices/kit/RespostaBiblioteca.h"

void TBematech::RetornaCRO(QString& texto)
{
    if (cacheCRO.isEmpty()) {
        TBufferResposta cro(4);
        if (Consulta([this](char* b) { return Bemafi().NumeroIntervencoes(b); }, cro))
            cacheCRO = cro.Texto();
    }
    texto = cacheCRO;
}

void TBematech::RetornaCOO(QString& texto)
{
    if (cacheCOO.isEmpty()) {
        TBufferResposta coo(6);
        if (Consulta([this](char* b) { return Bemafi().NumeroCupom(b); }, coo))
            cacheCOO = coo.TextoSemBrancos();
    }
    texto = cacheCOO.trimmed();
}

void TBematech::RetornaNumeroSerie(QString& texto)
{
    TBufferResposta serie(20);
    texto = Consulta([this](char* b) { return Bemafi().NumeroSerie(b); }, serie) ? serie.Texto() : QString();
}

void TBematech::RetornaDataMovimento(QString& texto)
{
    if (cacheDataMovimento.isEmpty()) {
        TBufferResposta movimento(6);
        // Without a reply the date stays unknown and the next call asks again.
        if (Consulta([this](char* b) { return Bemafi().DataMovimento(b); }, movimento))
            cacheDataMovimento = DataMovimentoOuHoje(DataComBarras(movimento.Texto()));
    }
    texto = cacheDataMovimento;
}

void TBematech::RetornaDataMovimentoUltimaReducao(QString& texto)
{
    TBufferResposta dados(631);
    QString data;
    texto.clear();
    // A printer that has made no reduction yet answers zeros: it has no last reduction, so
    // the answer is empty, as for a reply that could not be read.
    if (Consulta([this](char* b) { return Bemafi().DadosUltimaReducao(b); }, dados) && dados.Trecho(596, 601, data)
        && !QString(data).remove(u'0').trimmed().isEmpty())
        texto = DataComBarras(data);
}

void TBematech::RetornaGrandeTotal(QString& texto)
{
    TBufferResposta total(18);
    texto = Consulta([this](char* b) { return Bemafi().GrandeTotal(b); }, total) ? total.Texto() : QString();
}

// Asked only with a coupon open: the library refuses the query otherwise.
double TBematech::SubtotalCupomAberto()
{
    if (!ExisteCupomAberto())
        return 0.0;
    TBufferResposta subtotal(14);
    double valor = 0.0;
    if (!Consulta([this](char* b) { return Bemafi().SubTotal(b); }, subtotal)
        || !TentaLeDecimaisImplicitos(subtotal.Texto(), 2, valor))
        return 0.0;
    return valor;
}
