#pragma once
// What the rooms below the sale controller read of it: the shared routines and the database
// and printer interfaces see the coupon in progress and the logged operator, and hand the
// management-report fallback of the linked vouchers back to it. The controller implements
// it; the context gives it to them (ControleVenda()) without the controller's header.
#include <QtCore/QStringList>

class TOperador;

class IControleVenda {
public:
    virtual ~IControleVenda() = default;
    // Index (0-based) in the sale queue of the next item to sell.
    virtual int GetIndiceItem() const = 0;
    // A fiscal coupon is open on the printer for the sale in progress.
    virtual bool GetCupomAberto() const = 0;
    // The logged operator; null before the login.
    virtual TOperador* GetOperador() const = 0;
    // A management report with these lines, recorded with the printer's counters.
    virtual bool ImprimeRelatorioGerencial(const QStringList& linhas) = 0;
};
