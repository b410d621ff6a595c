#pragma once
// Lines of the day's management reports and the texts to print after a coupon.
#include "core/config/ListaPropria.h"
#include "core/config/Propriedade.h"

// A description cell: at most Largura characters, "SEM GRUPO" when blank.
class TDesc {
public:
    void SetTexto(const QString& texto) { m_Texto = texto; }
    int GetLargura() const { return m_Largura; }
    void SetLargura(int largura) { m_Largura = largura; }
    QString GetTexto() const;

private:
    QString m_Texto;
    int m_Largura = 500;
};

class TQuant {
    PROPRIEDADE(double, Quantidade)

public:
    // With [LOCALCONFIG] NDECIMAISQUANT decimals.
    QString GetTexto(int nDecimaisQuant) const;
};

class TValor {
    PROPRIEDADE(double, Valor)

public:
    QString GetTexto() const;
};

class TRelGerencData {
public:
    TDesc Descricao;
    TQuant Quantidade;
    TValor Valor;
};

class TColRelGerencData : public TListaPropria<TRelGerencData> {
public:
    TQuant TotalQuantidade() const;
    TValor TotalValor() const;
};

class TRelGerencAliquota {
    PROPRIEDADE(QString, CodAliqICMS)
    PROPRIEDADE(double, BaseImposto)
    PROPRIEDADE(double, ValorImposto)
};

class TColRelGerencAliquota : public TListaPropria<TRelGerencAliquota> {};

// One management-report text of the sale.
class TRelGerencial {
    PROPRIEDADE(QString, Texto)
    PROPRIEDADE(int, Copias)
};

class TColecaoRelGerencial : public TListaPropria<TRelGerencial> {};
