#pragma once
// Components of a product sold as a kit.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

class TComponenteKit {
    PROPRIEDADE(QString, CodProd)
    PROPRIEDADE(double, Quantidade)
    PROPRIEDADE(double, Preco)
};

class TComponentesKit : public TListaPropria<TComponenteKit> {};

class TKit {
public:
    TKit() : m_Componentes(std::make_unique<TComponentesKit>()) {}
    PROPRIEDADE(QString, CodKit)
public:
    TComponentesKit* GetComponentes() const { return m_Componentes.get(); }
    // The kit takes the list over; the previous one is freed.
    void SetComponentes(std::unique_ptr<TComponentesKit> componentes) { m_Componentes = std::move(componentes); }

private:
    std::unique_ptr<TComponentesKit> m_Componentes;
};
