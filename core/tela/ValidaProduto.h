#pragma once
// The checks between a typed code and the sale queue, apart from the sale screen: the
// lookup, the weighing, the fuel, serial, grade, price, quantity and stock rules, the
// discount step and the release into the queue. The screen answers through ITelaItem.
#include <QtCore/QString>

#include <memory>

class TBalanca;
class TProduto;

// The entry boxes and labels of the sale screen, as the validation uses them.
class ITelaItem {
public:
    virtual ~ITelaItem() = default;
    virtual double Quantidade() const = 0; // EdtQuantidade
    virtual void DefineQuantidade(double quantidade) = 0;
    virtual double Desconto() const = 0; // EdtDesconto
    virtual void DefineDesconto(double desconto) = 0;
    // LbDesconto holds "%": the typed discount is a percentage; the mark is cleared.
    virtual bool TiraModoPercentual() = 0;
    virtual void MostraDescricao(const QString& descricao) = 0; // LbProduto
    // EdtProduto emptied; description, unit price and unit shown; the photo.
    virtual void MostraItem(const TProduto& item) = 0;
    virtual void FocaQuantidade() = 0;
    virtual void FocaDesconto() = 0;
    virtual void IniciaTimerFoto() = 0;
    // The fuel station's sale by contract (the promotional price of the customer applies).
    virtual bool VendaContrato() const { return false; }
};

class TValidaProduto {
public:
    explicit TValidaProduto(ITelaItem& tela);
    ~TValidaProduto();
    TValidaProduto(const TValidaProduto&) = delete;
    TValidaProduto& operator=(const TValidaProduto&) = delete;

    // The checkout scale of the run, when there is one.
    void DefineBalanca(TBalanca* balanca) { balanca_ = balanca; }

    // FValidaProduto: builds ProdutoAtual and runs the checks; true when it may be sold. A
    // database that did not answer refuses the item with its cause, naming the open coupon.
    bool FValidaProduto(const QString& codigo);
    // ConfereDesconto: the discount step's Enter; false keeps the focus on the discount.
    bool ConfereDesconto();
    // LiberaProduto: completes the item and hands it to the sale queue.
    bool LiberaProduto();

    TProduto* ProdutoAtual() const { return produto_.get(); }
    void Abandona();
    // The last FValidaProduto first recorded a coupon's closing or cancellation the database
    // had missed (and told the operator so): the press goes on to sell the typed item.
    bool GravouPendente() const { return gravouPendente_; }

private:
    bool Valida(const QString& codigo);
    bool MontaProduto(const QString& codigo);
    bool PesaProduto();
    bool TrataSubsidio();
    bool TrataSerial();
    bool SolicitaSerial();
    bool SelecionaGrade();
    bool ConferePrecoOrcamento();
    bool ConferePreco();
    bool ConfereQuantidade();
    bool SelecionaLote();
    void AplicaPrecoCentavo();
    bool ConfereEstoque();
    void AplicaPrecoContrato();
    bool ConfereDescontoMaximo(double desconto);
    bool Recusa(const QString& texto, int tipo);

    ITelaItem& tela_;
    TBalanca* balanca_ = nullptr;
    std::unique_ptr<TProduto> produto_;
    QString codigo_;
    bool gravouPendente_ = false;
};

// The item typed as `codigo` refused because the database connection was lost (`motivo`):
// not sold, and the coupon open on the printer (`cupom`, empty when none) stays open.
QString ItemRecusadoSemBanco(const QString& codigo, const QString& cupom, const QString& motivo);

// "Quantidade tem que ser maior que zero." and the other quantity rules, in thousandths.
QString RecusaQuantidade(double quantidade, bool fracionavel);
