#pragma once
// The sale order a coupon leaves in the back office when stock is updated online: PedidoC
// keyed by the coupon's document code, PedidoI one row per customer and product.
//
// The document code repeats every 100 000 coupons, so an older coupon's order may carry
// the same code: this coupon's order is the one of its movement date, rows are merged only
// into rows this closing wrote, and a row is taken back only from the newest of its key.
#include <QtCore/QSet>
#include <QtCore/QString>

class TDAV;
class TDmDBF;
class TEncerramento;
struct TCupomDbf;

// The sale's quote or order when there is one and it carries a code.
bool TemCodigo(const TDAV* dav);

class TPedidoVendaDbf {
public:
    TPedidoVendaDbf(TDmDBF& dm, const TCupomDbf& cupom) : dm_(dm), cupom_(cupom) {}

    // The order and its items (the items of the sale queue not cancelled).
    void GravaPedidoVenda(const TEncerramento& enc, const QString& cliente, const QString& codPrazo);
    // Takes `quantidade` of the product back out of this coupon's order; nothing when the
    // coupon has no order (yet).
    void EstornaItemPedido(const QString& cliente, double quantidade, const QString& produto);
    // Deletes this coupon's order once no item of it is left, freeing its quote.
    void EstornaPedidoVenda();

private:
    // An order of this coupon's document code of its movement date (`desteDia`, left
    // current) or of another date (an older coupon's).
    bool PedidoDoCodigo(bool desteDia);
    // The newest PedidoI row of (document, customer, product); with `soEstes`, only among
    // those record numbers.
    bool LocalizaItem(const QString& cliente, const QString& produto, const QSet<quint32>* soEstes);
    void GravaItemPedidoVenda(const QString& cliente, const class TProduto& item, QSet<quint32>& escritos);

    TDmDBF& dm_;
    const TCupomDbf& cupom_;
};
