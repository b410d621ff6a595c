#pragma once
// The product register of the Convênio tests as a table: the adders look products up
// here instead of in a database, and every code asked for is kept.
#include "core/registros/RegistrosConvenio.h"

#include <QtCore/QMap>

class ProdutosConvenio : public convenio::TConsultaProduto75 {
public:
    ProdutosConvenio()
    {
        convenio::Produto75 p;
        p.descricao = QStringLiteral("ARROZ, TIPO \"1\"");
        p.unidadeSaida = QStringLiteral("KG");
        p.codTribut00 = QStringLiteral("0");
        p.codigoNcm = QStringLiteral("10063021");
        p.aliqIcmsReg00 = 17;
        p.baseIcmsReg00 = 100;
        produtos.insert(QStringLiteral("000001"), p);
    }
    std::optional<convenio::Produto75> Busca(const QString& codProd) override
    {
        buscados << codProd;
        const auto it = produtos.constFind(codProd);
        return it == produtos.constEnd() ? std::nullopt : std::optional<convenio::Produto75>(*it);
    }
    QMap<QString, convenio::Produto75> produtos;
    QStringList buscados;
};
