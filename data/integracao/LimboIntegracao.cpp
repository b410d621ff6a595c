#include "data/integracao/LimboIntegracao.h"

#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"

#include <QtCore/QSet>

namespace integracao {

QString PrefixoUnidades(const QString& empresa, const QString& pdv)
{
    return QStringLiteral("INTEGRACAO EMPRESA %1 PDV %2 TABELA ").arg(empresa, pdv);
}

QString DescricaoUnidade(const QString& empresa, const QString& pdv, const QString& tabela)
{
    return PrefixoUnidades(empresa, pdv) + tabela.toUpper();
}

QStringList DescricoesEmLimbo(TConexaoSql& conexao)
{
    // State 1 is limbo; the engine keeps the description given at the prepare.
    sql::Consulta q(conexao, QStringLiteral("select RDB$TRANSACTION_DESCRIPTION from RDB$TRANSACTIONS "
                                            "where RDB$TRANSACTION_STATE = 1"));
    q.Abre();
    QStringList descricoes;
    for (; !q.Eof(); q.Proximo())
        descricoes << QString::fromUtf8(q.CampoNaPosicao(0).Bytes());
    return descricoes;
}

int ResolveUnidadesEmLimbo(TConexaoSql& local, TConexaoSql& servidor, const QString& prefixo)
{
    const auto nossas = [&](TConexaoSql& c) {
        QSet<QString> r;
        for (const QString& d : DescricoesEmLimbo(c))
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
