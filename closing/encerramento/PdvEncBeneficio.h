#pragma once
// Amounts the closing screen derives from the sale's items: the benefit-card programme's
// share, paid as an agreement, and the adjustment that prices the sale by a payment
// form's price table while the coupon keeps its own prices.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <optional>

class TColProdutos;
class TConvenio;
class TDmPdvFisc;
class TEncerramento;

// The final adjustment (cents) from the items' gross total to price table n: the items not
// cancelled at their table-n price times their quantity. None for table 1 or a table
// outside the fixed list of price columns.
std::optional<qint64> AjusteTabelaPreco(int tabela, const TColProdutos& itens, TDmPdvFisc& dados);

// The consumer's document typed at the coupon's opening names the customer: the code the
// data module finds for a valid CPF or CNPJ (the document is then used up), otherwise the
// code of no customer.
struct ClienteDoDocumento {
    QString codigo;
    bool documentoUsado = false;
};
ClienteDoDocumento BuscaClienteDoDocumento(const QString& documento, TDmPdvFisc& dados);

// The benefit programme's agreement of the sale: its share of the items (the programme's
// price less what the customer pays) as an agreement of the programme's code, its document
// keyed after the agreements already paid. The sale records the share, so a later call
// replaces the agreement it finds instead of paying the share twice. None while no item is
// of the programme, nor without the programme's agreement in the register; otherwise the
// share in cents.
struct DadosConvenioBeneficio {
    QString convenio; // the programme's agreement code
    QString pdv;
    QString coo;
    QDate movimento;
};
std::optional<qint64> LancaConvenioBeneficio(TEncerramento& enc, const TColProdutos& itens, TDmPdvFisc& dados,
                                             const DadosConvenioBeneficio& d);
