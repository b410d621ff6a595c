#include "devices/ComprovanteTef.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"

QStringList ViasComprovanteTef(TZuvImp& driver, const QStringList& linhas)
{
    QStringList relatorio = linhas;
    QString brancos;
    driver.RetornaLinhasBranco(brancos);
    // The blank lines come CR LF ended: the text after the last one is no line.
    const QStringList linhasBranco = brancos.split(QStringLiteral("\r\n"));
    for (int via = 1; via < ParamsEcf()->Tef.NUMEROVIAS; ++via)
        relatorio << linhasBranco.mid(0, linhasBranco.size() - 1) << linhas;
    return relatorio;
}
