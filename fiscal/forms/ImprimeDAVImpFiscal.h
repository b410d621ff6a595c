#pragma once
// TFImprimeDAVImpFiscal, "Impressão de DAV": an order or a quote of the back office looked
// up by its number and printed as a DAV on the fiscal printer. OK repeats the lookup, so a
// number typed and never left with Enter is printed as it stands.
#include "closing/kit/forms/PosDialog.h"
#include "fiscal/ImprimeDAVImpFiscal.h"

class CodeLookupWidget;
class QComboBox;
class QLineEdit;
class QPushButton;
class TNumEdit;

class TFImprimeDAVImpFiscal : public PosDialog {
    Q_OBJECT
public:
    explicit TFImprimeDAVImpFiscal(QWidget* parent = nullptr);

    void PHabilitaCampos(bool habilitados);

protected:
    bool PodeConfirmar() override;

private:
    bool edtCodDAVExit();
    void edtCodDAVChange(const QString& texto);
    void Mostra(const TDAVExibido& dav);
    void btCancClick();

    TImprimeDAVImpFiscal regras_;
    QLineEdit* edtCodDAV;
    QLineEdit* edtCliente;
    QLineEdit* edtDataDAV;
    TNumEdit* edtValorTotal;
    TNumEdit* edtQuantidade;
    QLineEdit* edtGrupoProduto;
    QLineEdit* edtCodPrazo;
    QComboBox* edtMostraPrazo;
    QLineEdit* edtCPF_CNPJ;
    QPushButton* btOk;
    QPushButton* btCanc;
    CodeLookupWidget* prazos_;
};
