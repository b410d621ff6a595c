#pragma once
// The DAV printed on the fiscal printer as a management report: 48 columns, an order's or
// a quote's header, its items and total, and an invoiced order's payments. Numbers are
// never cut: a long one takes its columns from the item's description.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TColProdutos;
class TEnceFat;

struct TDadosDAVImpressao {
    bool pedido = false; // else a quote
    QString numero;
    QString nomeCliente;
    QString documento; // the customer's CPF or CNPJ as stored
    QString data;
    const TColProdutos* itens = nullptr;
    const TEnceFat* faturamento = nullptr; // only for an invoiced order
};

// 14 characters as a CNPJ, 11 as a CPF, anything else empty.
QString MascaraCpfCnpj(const QString& documento);
QStringList LinhasDAVImpresso(const TDadosDAVImpressao& dav);
