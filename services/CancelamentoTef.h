#pragma once
// The work behind the TEF cancellation dialog, apart from its widgets: the coupon's card
// payments not yet cancelled, and the first of them cancelled at the network, its receipt
// printed (after a pause that lets the client's window be read), confirmed and marked in
// the database. One payment per run: a coupon paid with two cards needs two.
#include <QtCore/QString>

#include <memory>

class ITemporizadorEspera;
class TColCartoes;

class TCancelamentoTef {
public:
    explicit TCancelamentoTef(ITemporizadorEspera& espera);
    ~TCancelamentoTef();

    // The coupon typed, zero-padded to 6.
    static QString CupomPreenchido(const QString& texto);
    // Reads the coupon's payments; "Não foi encontrado dados para cancelamento" when the
    // database gives no list.
    bool CarregaCupom(const QString& texto);
    const QString& Cupom() const { return cupom_; }
    const TColCartoes* Cartoes() const { return cartoes_.get(); }

    void Cancela();

private:
    ITemporizadorEspera& espera_;
    QString cupom_;
    std::unique_ptr<TColCartoes> cartoes_;
};
