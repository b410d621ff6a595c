/*
 * Finds this till's units left in limbo in either database and settles each by its description.
 * Both lists are read before anything is resolved, because the server's decides the local side.
 */
#include "data/integracao/LimboIntegracao.h"

#include "data/firebird/Conexao.h"

#include <QtCore/QSet>

namespace integracao {

QString PrefixoUnidades(const QString& empresa, const QString& pdv)
{
    // The closing TABELA keeps till 1 from matching till 12: "PDV 1 TABELA " is no start of "PDV
    // 12 TABELA ".
    return QStringLiteral("INTEGRACAO EMPRESA %1 PDV %2 TABELA ").arg(empresa, pdv);
}

QString DescricaoUnidade(const QString& empresa, const QString& pdv, const QString& tabela)
{
    return PrefixoUnidades(empresa, pdv) + tabela.toUpper();
}

int ResolveUnidadesEmLimbo(TConexaoSql& local, TConexaoSql& servidor, const QString& prefixo)
{
    const auto nossas = [&](TConexaoSql& c) {
        QSet<QString> r;
        for (const QString& d : c.DescricoesEmLimbo())
            if (d.startsWith(prefixo))
                r.insert(d);
        return r;
    };
    const QSet<QString> locais = nossas(local);
    const QSet<QString> doServidor = nossas(servidor);
    int resolvidas = 0;
    for (const QString& d : locais)
        resolvidas += local.ResolveTransacoesEmLimbo(d, doServidor.contains(d));
    for (const QString& d : doServidor)
        resolvidas += servidor.ResolveTransacoesEmLimbo(d, true);
    return resolvidas;
}

} // namespace integracao
