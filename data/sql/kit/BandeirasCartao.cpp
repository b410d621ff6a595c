/*
 * Lists the card brand codes the settings allow and builds the SQL condition for them, whose
 * parameters the caller must bind itself.
 */
#include "data/sql/kit/BandeirasCartao.h"

#include "core/config/classParamEcf.h"

QStringList BandeirasAceitas(const TParamsEcf& p)
{
    if (p.Tef.TIPOTEF == 2)
        return {};
    QStringList r{QStringLiteral("9")};
    if (p.Tef.USAGERENCDIAL)
        r << QStringLiteral("1");
    if (p.Tef.USAGERENCDISC)
        r << QStringLiteral("2");
    if (p.Tef.HIPERTEF)
        r << QStringLiteral("3");
    if (p.ParamEcf.UsaCartaoNovartis)
        r << QStringLiteral("4");
    return r;
}

QString CondicaoBandeiras(const QStringList& bandeiras)
{
    // An empty list means no filter, not no brand; going on would give "in ()", which is invalid
    // SQL.
    if (bandeiras.isEmpty())
        return {};
    QStringList nomes;
    for (int i = 0; i < bandeiras.size(); ++i)
        nomes << QStringLiteral(":PBand%1").arg(i);
    return QStringLiteral(" And Bandeira in (%1)").arg(nomes.join(QStringLiteral(", ")));
}
