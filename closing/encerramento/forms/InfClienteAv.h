#pragma once
// TFInfClienteAv: the customer data printed and recorded with the sale, edited on the
// closing record's customer, and at a fuel station the vehicle of the sale. OK may
// register the customer (ParamEcf.GravaCliente); a refused registration puts the stored
// customer back and keeps the dialog open.
#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/forms/PosDialog.h"
#include "core/registros/ClassCliente.h"

class CodeLookupWidget;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;

class TFInfClienteAv : public PosDialog {
    Q_OBJECT
public:
    TFInfClienteAv(TEncerramento& encerramento, bool vendaContrato, QWidget* parent = nullptr);

    // Shows the dialog modally and tells how it closed.
    ResultadoInfCliente Informa();

    void BtRestaurarClick();
    void BtSairClick();

protected:
    bool PodeConfirmar() override;

private:
    void CriaPaginaCliente(QWidget* pagina);
    void CriaPaginaPosto(QWidget* pagina);
    bool Posto() const { return posto_; }
    TCliente& Cliente() const;

    void CarregaCampos();
    void CarregaCliente();
    void CarregaPosto();
    void ConfiguraCidades(const QString& estado);
    void EstadoExit();
    bool CodCidadeExit();
    void GravaCampos();
    void GravaCliente();
    void GravaPosto();
    void RestauraCliente();
    QLineEdit* CampoNome() const;

    TEncerramento& encerramento_;
    bool vendaContrato_;
    bool posto_;
    TCliente carregado_; // what the fields were loaded from, when the database has nothing
    CodeLookupWidget* cidades_;
    QString estadoCidades_; // the state whose cities the lookup holds

    QStackedWidget* paginas_;
    QLineEdit* CodCLiente;
    // Common page.
    QWidget* PagCliente;
    QLineEdit* Nome;
    QLineEdit* Endereco;
    QLineEdit* Bairro;
    QLineEdit* Estado;
    QLineEdit* CodCidade;
    QComboBox* MostraCidade;
    QLineEdit* CEP;
    QLineEdit* CnpjCpf;
    QLineEdit* InscEst;
    QLineEdit* DataNascimento;
    // Fuel-station page.
    QWidget* PagPosto;
    QLineEdit* edtNomePosto;
    QLineEdit* edtCPF_CNPJPosto;
    QLineEdit* edtInscEstPosto;
    QLineEdit* edtEnderecoPosto;
    QLineEdit* edtBairroPosto;
    QLineEdit* edtCidadePosto;
    QLineEdit* edtUFPosto;
    QLineEdit* edtPlaca;
    QLineEdit* edtKM;
    QLineEdit* edtMotorista;

    QPushButton* btOk;
    QPushButton* btCanc;
    QPushButton* BtRestaurar;
    QPushButton* BtSair;
};
