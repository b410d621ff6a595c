// The closing screen's payment form, the customer's data, the consumer's document, the
// benefit programme's agreement and the operator's services.
#include "closing/encerramento/forms/PdvEnc.h"

#include "closing/encerramento/PdvEncBeneficio.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classServicoTim.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

void TFPdvEnc::BtAlterarClienteClick()
{
    VerificaClienteAvulso();
    if (CodCliente->isEnabled() && !ConfereCliente())
        return;
    switch (DialogosFechamento::InformaDadosCliente.Abre(Enc(), vendaContrato_)) {
    case ResultadoInfCliente::Ok:
        if (const TCliente* cliente = Enc().GetCliente()) {
            CodCliente->setText(cliente->GetCodCliente());
            LbCliente->setText(cliente->GetNome());
        }
        return;
    case ResultadoInfCliente::Cancelar:
        if (config_.usaPosto && !vendaContrato_)
            ReabreCliente();
        return;
    case ResultadoInfCliente::Sair:
        return;
    }
}

// The payment form's button takes the services button's place; both never show at once.
void TFPdvEnc::ConfiguraFormaPagamento()
{
    const bool usaForma = ParamsEcf()->ParamEcf.UtilizaPrecoFormaPgto && !Importado();
    BtFormPag->setVisible(usaForma);
    BtServicoTim->setVisible(!usaForma && TemServicosOperadora());
    connect(BtFormPag, &QPushButton::clicked, this, &TFPdvEnc::BtFormPagClick);
    if (usaForma) {
        setTabOrder(BtLimpar, BtFormPag);
        setTabOrder(BtFormPag, BtDesc);
    }
}

// A form chosen earlier no longer prices the sale, also when none is chosen now.
void TFPdvEnc::BtFormPagClick()
{
    DefineDescAcre(0);
    AplicaFormaPagto(DialogosFechamento::SelecionaFormaPagto.Abre());
}

// A cancelled choice keeps the services the sale already carries.
void TFPdvEnc::BtServicoTimClick()
{
    if (std::unique_ptr<TColServicosTim> servicos =
            DialogosFechamento::SelecionaServicosTim.Abre(Enc().GetServicosTim()))
        Enc().SetServicosTim(std::move(servicos));
}

void TFPdvEnc::AplicaFormaPagto(std::unique_ptr<TFormaPagto> forma)
{
    const TFormaPagto* escolhida = forma.get();
    Enc().SetFormaPagto(std::move(forma));
    if (!escolhida)
        return;
    EdtObservacao->setText(escolhida->GetDescricao());
    AplicaTabelaPreco(escolhida->GetPrecoUtilizar());
}

void TFPdvEnc::AplicaTabelaPreco(int tabela)
{
    if (const std::optional<qint64> ajuste = AjusteTabelaPreco(tabela, *ColProdutos(), *DmPdvFisc()))
        DefineDescAcre(*ajuste);
}

bool TFPdvEnc::TemServicosOperadora() const
{
    if (ParamsEcf()->GetNomeOperadora() == QLatin1String("CLARO") && ParamsEcf()->ParaWEB.ServOperEcf)
        return false;
    return !DmPdvFisc()->ServicosOperadora()->Vazia();
}

// The document is used up once it named a customer, so a later opening of the screen does
// not read it again.
void TFPdvEnc::AplicaDocumentoConsumidor()
{
    if (!ParamsEcf()->ParamEcf.usacat52)
        return;
    const ClienteDoDocumento cliente = BuscaClienteDoDocumento(ControlePDV()->GetDocConsumidor(), *DmPdvFisc());
    if (cliente.documentoUsado)
        ControlePDV()->SetDocConsumidor(QString());
    CodCliente->setText(cliente.codigo);
    ConfereCliente();
}

// The shown agreement amount holds the share this screen added last, unless a clearing
// zeroed it since.
void TFPdvEnc::LancaConvenioBeneficio()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    DadosConvenioBeneficio dados;
    dados.convenio = ParamsEcf()->ParamEcf.ConvenioNovartis;
    dados.pdv = ParamsEcf()->LocalConfig.PDV;
    impressora.RetornaCOO(dados.coo);
    dados.movimento = impressora.DataMovimento();
    const std::optional<qint64> parte = ::LancaConvenioBeneficio(Enc(), *ColProdutos(), *DmPdvFisc(), dados);
    if (!parte)
        return;
    const qint64 outros = std::max<qint64>(0, modelo_.valores.convenio - beneficioNaTela_);
    beneficioNaTela_ = *parte;
    DefineValor(&ClosingModel::Valores::convenio, outros + *parte);
}
