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

// The programme's agreement of one sale. Each call replaces the agreement an earlier call
// added (while the sale still holds it), so clearing the screen never pays it twice.
// Without the programme's agreement in the register nothing is added.
class TConvenioBeneficio {
public:
    struct Dados {
        QString convenio; // the programme's agreement code
        QString pdv;
        QString coo;
        QDate movimento;
    };
    // The agreement amount (cents) after the call, from the amount shown before it.
    qint64 Lanca(TEncerramento& enc, const TColProdutos& itens, TDmPdvFisc& dados, const Dados& d, qint64 atual);

private:
    int IndiceLancado(TEncerramento& enc) const;

    const TConvenio* lancado_ = nullptr;
    QString documento_;
    qint64 valor_ = 0;
};
