#include "data/exchange/FiltrosTabelas.h"

QStringList GruposOcultos(const QString& nListGrPro)
{
    QStringList grupos;
    for (int i = 0; i < nListGrPro.size(); i += 3)
        grupos.append(nListGrPro.mid(i, 2));
    return grupos;
}

dbf::CursorDbf::Filtro FiltroGruposProduto(const QStringList& grupos)
{
    return [grupos](const dbf::TabelaDbf& tabela, const dbf::Registro& r) {
        // Compared as the column's bytes read, blanks on the right not counting, as the
        // engine compares a text column with a shorter literal.
        const QString grupo = tabela.Valor(r, QStringLiteral("CodGrupo")).toString();
        for (const QString& g : grupos) {
            if (grupo == QStringView(g).trimmed().toString())
                return false;
        }
        return true;
    };
}

dbf::CursorDbf::Filtro FiltroBandeirasCartao()
{
    return [](const dbf::TabelaDbf& tabela, const dbf::Registro& r) {
        const QString bandeira = tabela.Valor(r, QStringLiteral("Bandeira")).toString();
        return bandeira == u"1" || bandeira == u"2" || bandeira == u"3";
    };
}
