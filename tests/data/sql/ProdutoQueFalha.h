#pragma once
// A data module whose product lookup fails, for one product, as a lost database would.
#include "core/registros/classProduto.h"
#include "data/firebird/ErroBanco.h"

#include <QtCore/QString>

#include <memory>

namespace sql::teste {

template <class Dm> class ComProdutoQueFalha : public Dm {
public:
    QString produtoQueFalha;
    std::unique_ptr<TProduto> BuscaProduto(const QString& codigo) override
    {
        if (codigo == produtoQueFalha)
            throw ErroBanco(QStringLiteral("conexão perdida"));
        return Dm::BuscaProduto(codigo);
    }
};

} // namespace sql::teste
