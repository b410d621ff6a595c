#pragma once
// What the sale controller shows on the sale screen. The controller never includes the
// window: the sale screen implements this port and installs itself; tests record it.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

class IPortaTelaVenda {
public:
    virtual ~IPortaTelaVenda() = default;
    // The COO label LbNumCupom with its caption LbDescCOO, visible exactly while `visivel`.
    virtual void MostraCOO(bool visivel, const QString& coo) = 0;
    // ImgFotoProd shows the default picture, PanelImg visible.
    virtual void MostraFotoPadrao() = 0;
    // The clearing step of the sale screen: item fields, coupon totals, sold-items grid, status 0.
    virtual void LimpaEntrada() = 0;
    // ImagemConexao inside PanelConexao: -1 cleared, 0 off-line, 1 on-line.
    virtual void MostraConexao(int imagem) = 0;
    // EdtProduto and EdtQuantidade enabled.
    virtual void HabilitaEntrada() = 0;
    // EdtProduto, EdtDesconto and EdtQuantidade disabled: an imported quote or order is
    // being sold from the queue, and nothing typed may slip in between its items.
    virtual void DesabilitaEntrada() = 0;
    // The sale screen shown and brought to the front.
    virtual void TrazParaFrente() = 0;
    // The final discount (below 0) or surcharge (above 0) the closing screen holds, in cents;
    // 0 when none or when the closing screen is left. The coupon's figures beside the items
    // count it while it stands, as the coupon will.
    virtual void MostraAjusteFinal(qint64 /*centavos*/) {}
    // PnlAutenticacaoNovartis hidden: the benefit-card transaction ended.
    virtual void EscondeAutenticacaoNovartis() {}
    // A product code entered as if typed in the product box with that quantity and Enter
    // pressed (grade "0000"), and Enter on the item discount box as it stands when the
    // screen asks for one: the closing's Farmácia Popular review sells an item again this
    // way, with nobody at the sale screen. A screen that cannot take it registers nothing
    // and keeps nothing half typed; the caller sees it in the sale queue.
    virtual void RegistraProduto(const QString& /*codigo*/, std::optional<double> /*quantidade*/) {}
};
