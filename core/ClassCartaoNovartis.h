#pragma once
// The pharmacy benefit-card client. The controller owns two for the whole run (the items'
// transaction and the payment's). Until the card network's client is built this one never
// has a transaction in progress, and loading its libraries fails with the loader's text, so
// a till with UsaCartaoNovartis on stops at start-up instead of selling without the card.
#include <QtCore/QString>

class TProduto;

class TCartaoNovartis {
public:
    virtual ~TCartaoNovartis() = default;
    // Raises naming the library that could not be loaded.
    virtual void CarregaBibliotecas();
    virtual bool VerificaElegibilidade(const QString& cnpjFilial, const QString& pdv);
    // True at once while no benefit transaction is in progress.
    virtual bool ValidaProduto(TProduto& item);
    virtual void LimpaTransacao() {}
    // Products were validated in the transaction in progress.
    virtual bool TransacaoEmAndamento() const { return false; }
};
