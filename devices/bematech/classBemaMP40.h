#pragma once
// The Bematech printers with a cheque station and 40 columns, and the Yanco printers built
// on them over the same library. TYanco8500 sells without the long description and the
// unit, and closes with its own checks, payment order and 4-line message; TYanco8000 is the
// same printer without the cheque station.
#include "devices/bematech/classBematech.h"

// The bank code as the cheque functions take it: its last 3 characters, zero-filled.
QString BancoCheque(const QString& banco);

class TBemaMP40 : public TBematech {
public:
    TBemaMP40();
    bool ImprimeCheque(const QString& banco, double valor, const QDate& data, const QString& mensagem,
                       const QString& favorecido, const QString& cidade) override;
};

class TYanco8500 : public TBemaMP40 {
public:
    TYanco8500();
    bool VendeItem() override;

protected:
    // The serial and the clock, without the grand-total check of the readiness check.
    bool ProntaParaFechar() override;
    // Cash first; freight letters are not sent.
    QList<Pagamento> PagamentosDoEncerramento() const override;
    std::optional<int> EnviaPagamento(const Pagamento& p) override;
};

class TYanco8000 : public TYanco8500 {
public:
    TYanco8000();
};
