#include "data/exchange/CupomDbf.h"

#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "data/exchange/IdentidadePdv.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

TCupomDbf CupomAtual(TDmDBF& dm)
{
    TCupomDbf c;
    TZuvImp& impressora = *ImpressoraFiscal();
    impressora.RetornaCOO(c.coo);
    QString numeroEcf;
    impressora.RetornaNumeroECF(numeroEcf);
    c.maquina = MaquinaDbf(numeroEcf);
    c.data = impressora.DataMovimento();
    c.pdv = Funcoes()->FormataNumeroZeros(dm.Pdv(), 4);
    c.pdvCurto = ParamsEcf()->LocalConfig.PDV;
    c.letra = LetraPdv(dm.Pdv());
    c.documento = CodigoDocumentoPdv(dm.Pdv(), c.coo);
    return c;
}

QString NumeroItemDbf(int indice)
{
    return QStringLiteral("%1").arg(indice + 1, 3, 10, QLatin1Char('0'));
}

bool LocalizaEncerra(TDmDBF& dm, const QString& pdv, const QString& coo)
{
    TTabelaAberta& t = *dm.TabelaEncerra();
    t.AtivaTag(dm.TagEncerra());
    dbf::CursorDbf& c = t.Cursor();
    return c.Busca(c.ChaveDasColunas({{QStringLiteral("PDV"), pdv}, {QStringLiteral("CUPOM"), coo}}));
}

bool LocalizaItemVenda(TDmDBF& dm, const QString& pdv, const QString& coo, const QString& item, const QString& produto)
{
    TTabelaAberta& t = *dm.TabelaVendas();
    t.AtivaTag(dm.TagVendas());
    dbf::CursorDbf& c = t.Cursor();
    dbf::Valores chave = {{QStringLiteral("PDV"), pdv}, {QStringLiteral("CUPOM"), coo}};
    if (!item.isEmpty())
        chave.append({QStringLiteral("ITEM"), item});
    if (!item.isEmpty() && !produto.isEmpty())
        chave.append({QStringLiteral("PRODUTO"), produto});
    return c.Busca(c.ChaveDasColunas(chave));
}
