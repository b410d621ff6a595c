#pragma once
// The pharmacy benefit-card client. The controller owns two for the whole run (the items'
// transaction and the payment's). This base stands where no card network's client is
// registered: it never has a transaction in progress, and loading its libraries fails with
// the loader's text, so a till with UsaCartaoNovartis on stops at start-up instead of
// selling without the card.
#include <QtCore/QString>
#include <QtCore/QStringList>

class TColProdutos;
class TProduto;
class TProdutosNovartis;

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
    // A benefit transaction was started for the sale (an eligibility checked).
    virtual bool TransacaoAtiva() const { return false; }
    // The products the network validated one by one in the transaction (null: none).
    virtual const TProdutosNovartis* ProdutosValidados() const { return nullptr; }
    // The transaction's products came from a pre-authorisation: the closing then sends the
    // sale without finishing an item-by-item validation.
    virtual bool TemPreAutorizados() const { return false; }
    // Closes an item-by-item validation: true when there was nothing to send or it was accepted.
    virtual bool FinalizaValidacao() { return true; }
    // Sends the benefit sale of the queue; shows its own messages on a refusal.
    virtual bool EnviaVenda(TColProdutos& /*fila*/) { return true; }
    // The network refused a sale whose products it had already validated.
    virtual bool VendaRecusada() const { return false; }
    // The receipt the network sent back, printed after the coupon.
    virtual QStringList LinhasComprovante() const { return {}; }
    // Confirm or undo the sale after its coupon; true at once with no transaction.
    virtual bool ConfirmaVenda() { return true; }
    virtual bool DesfazVenda() { return true; }
    // Pays with the benefit card: the amount in cents as text, the till's PDV as the
    // establishment. On success the reply below describes the payment and
    // LinhasComprovante() holds its receipt.
    virtual bool PagamentoCartao(const QString& /*cupom*/, const QString& /*valorCentavos*/,
                                 const QString& /*estabelecimento*/)
    {
        return false;
    }
    QString OperadorPagamento; // the network's operator, shown as the card's network
    QString DocumentoPagamento;
    QString DataPagamento; // "dd/mm/yyyy"
    QString HoraPagamento;
    QString NumeroCartao;
};
