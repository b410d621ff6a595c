/*
 * Gathers the keys of a till's sale rows from the settings and the fiscal printer, binds them to
 * statements and builds the document and order codes. ChavesDoPdv needs the settings alone, while
 * ChavesDoCupom also asks the printer.
 */
#include "data/sql/kit/ChavesCupom.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"

namespace sql {

ChavesCupom ChavesDoPdv(const QString& cupom)
{
    const TParamsEcf& p = *ParamsEcf();
    ChavesCupom c;
    c.empresa = p.LocalConfig.CODEMPRESA;
    // Both forms are kept: the codes built below use the PDV as configured, the statements the one
    // filled to 4.
    c.pdvCurto = p.LocalConfig.PDV;
    c.pdv = Funcoes()->PreencheZeros(p.LocalConfig.PDV, 4);
    c.cupom = cupom;
    return c;
}

ChavesCupom ChavesDoCupom()
{
    ChavesCupom c = ChavesDoPdv();
    TZuvImp& impressora = *ImpressoraFiscal();
    impressora.RetornaCOO(c.cupom);
    impressora.RetornaNumeroECF(c.maquina);
    c.movimento = impressora.DataMovimento();
    return c;
}

IdentidadeEcf IdentidadeDaImpressora()
{
    IdentidadeEcf identidade;
    ImpressoraFiscal()->RetornaNumeroECF(identidade.maquina);
    ImpressoraFiscal()->RetornaNumeroSerie(identidade.serie);
    return identidade;
}

void DefineChaves(Consulta& q, const ChavesCupom& c)
{
    q.DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q.DefineTexto(QStringLiteral("PPdv"), c.pdv);
    q.DefineTexto(QStringLiteral("PCupom"), c.cupom);
}

QString NumeroItem(int indice)
{
    // The index counts from 0, so 0 gives "001"; 3 is a minimum width, and 999 gives "1000".
    return QStringLiteral("%1").arg(indice + 1, 3, 10, QLatin1Char('0'));
}

QString DocumentoCupom(const ChavesCupom& c)
{
    return c.pdvCurto + c.cupom;
}

QString CodigoPedidoVenda(const ChavesCupom& c)
{
    // Grouped sales of one PDV and day share a code. This needs movimento, which ChavesDoPdv
    // leaves unset.
    if (ParamsEcf()->ParamEcf.AgruparVendas == u"S")
        return c.pdvCurto + c.movimento.toString(QStringLiteral("ddMMyy"));
    return DocumentoCupom(c);
}

QString ClienteDaVenda()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const TCliente* cliente = enc ? enc->GetCliente() : nullptr;
    // No closing, no customer and a blank code all fall back to the configured customer.
    if (!cliente || cliente->GetCodCliente().isEmpty())
        return ParamsEcf()->ClienteAv();
    return cliente->GetCodCliente();
}

} // namespace sql
