#pragma once
// TSweda9000: the Sweda IFS-9000I, TSweda's protocol with its own fixed texts: the closing
// commands ".12S"/".12N", "0000" before the item and subtotal discounts, the item's total
// adjusted to the value decimals, the TEF vouchers opened with "00" after the blanks and
// closed by ".12", the receivable voucher naming its instalments and closed by ".08", and
// its cash documents opened by ".1901" alone, the withdrawal paid in cash.
#include "devices/sweda/classSweda.h"

class TSweda9000 : public TSweda {
public:
    TSweda9000();

    QStringList MontaCamposItem(const TProduto& item) const override;
    bool ImprimeVinculadoReceber(const QStringList& linhasParcelas) override;
    bool Suprimento(double valor) override;
    bool Sangria(double valor) override;

protected:
    QString ComandoDescontoItem(const QString& centavos) const override { return QStringLiteral(".020000") + centavos; }
    QString ComandoDescontoSubtotal(const QString& centavos) const override
    {
        return QStringLiteral(".030000") + centavos + u'S';
    }
    bool AbreVinculadoTef(const QString& codigoForma) override;
    QString ComandoFimVinculadoTef() const override { return QStringLiteral(".12"); }
};
