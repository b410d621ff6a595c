// The closing screen's customer and salesmen, and what "F2-Limpar" and the close clear.
#include "closing/encerramento/forms/PdvEnc.h"

#include "closing/encerramento/PdvEncRegras.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/forms/CodeLookupWidget.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

// Only the code counts here; the name is not looked at, unlike the "Notinhas" test in
// ConfereCliente, which needs both.
bool TemCodigoFormaPagto(TFormaPagtoEcf forma)
{
    return !ImpressoraFiscal()->FormaPagto(forma).codigo.isEmpty();
}

} // namespace

bool TFPdvEnc::Importado() const
{
    return !Enc().GetCodDav().isEmpty();
}

// True means a customer was found, stored in the closing and locked on the screen. An empty field
// opens the search and still answers false, even when the operator picked someone.
bool TFPdvEnc::ConfereCliente()
{
    const QString codigo = CodCliente->text().trimmed();
    if (codigo.isEmpty()) {
        // The action that needed the customer stops; the operator repeats it.
        const QString escolhido = DialogosFechamento::PesquisaClienteEncerramento.Abre();
        CodCliente->setText(escolhido);
        if (!escolhido.isEmpty())
            ConfereCliente();
        return false;
    }
    // The lookup comes before anything is stored, so an unknown code empties the field but leaves
    // the closing's current customer as it was.
    std::unique_ptr<TCliente> cliente = DmPdvFisc()->BuscaCliente(codigo);
    if (!cliente) {
        CodCliente->clear();
        CodCliente->setFocus();
        return false;
    }
    Enc().SetCliente(std::move(cliente));
    const TCliente& c = *Enc().GetCliente();
    // The code goes in before the name: a change in CodCliente copies its text into LbCliente (see
    // CriaPessoas), so the other order would show the code over the name.
    CodCliente->setText(c.GetCodCliente());
    LbCliente->setText(c.GetNome());
    AjustaClienteAvulso();
    AlteraEstadoCampo(false, ShapeCliente, CodCliente, LbCliente);
    // Without a printer code for credit the panel keeps its state. With one, it opens only if the
    // credit dialog or quick closing allows it and the search for this customer's credits returns
    // something.
    if (TemCodigoFormaPagto(fpCredito))
        faixas_[Meio::CRE].painel->setEnabled(
            PainelDisponivel(Meio::CRE)
            && DmPdvFisc()->BuscaCreditosCliente(ControlePDV()->GetCodEmpresa(), c.GetCodCliente()) != nullptr);
    if (config_.usaPosto) {
        faixas_[Meio::CFR].painel->setEnabled(c.GetUsaCartaFrete() && PainelDisponivel(Meio::CFR));
        const TParFormaPagto& receber = ImpressoraFiscal()->FormaPagto(fpReceber);
        const bool notinhas = c.GetUsaNotinhas() && !receber.codigo.isEmpty() && !receber.nome.isEmpty();
        faixas_[Meio::REC].painel->setText(
            TextoPainel(notinhas ? QStringLiteral("F5 - Notinhas") : QStringLiteral("F5 - Receber")));
    }
    return true;
}

// The casual customer's registered data never reaches the coupon, only its code.
void TFPdvEnc::AjustaClienteAvulso()
{
    // The customer object is emptied in place, so the reference held by ConfereCliente stays
    // valid. The code is put back because the clearing comes before it.
    TCliente* cliente = Enc().GetCliente();
    const QString avulso = ParamsEcf()->ClienteAv();
    if (!cliente || cliente->GetCodCliente() != avulso)
        return;
    cliente->Limpa();
    cliente->SetCodCliente(avulso);
}

// True when the field holds the casual code, or was empty and has just received it; another
// customer's code gives false and stays untouched.
bool TFPdvEnc::VerificaClienteAvulso()
{
    const QString avulso = ParamsEcf()->ClienteAv();
    if (CodCliente->text() == avulso)
        return true;
    if (!CodCliente->text().isEmpty())
        return false;
    CodCliente->setText(avulso);
    ConfereCliente();
    return true;
}

// The field is enabled before it asks for focus, since Qt gives none to a disabled control.
// Clearing it also blanks LbCliente; the customer stored in the closing is not touched.
void TFPdvEnc::ReabreCliente()
{
    AlteraEstadoCampo(true, ShapeCliente, CodCliente, LbCliente);
    CodCliente->clear();
    CodCliente->setFocus();
}

bool TFPdvEnc::ConfereVendedor()
{
    return ConfereVendedorDe(vendedor1_, 1);
}

bool TFPdvEnc::ConfereVendedor2()
{
    return ConfereVendedorDe(vendedor2_, 2);
}

bool TFPdvEnc::ConfereVendedorDe(Vendedor& v, int indice)
{
    auto guarda = [this, indice](std::unique_ptr<TVendedor> vendedor) {
        if (indice == 1)
            Enc().SetVendedor(std::move(vendedor));
        else
            Enc().SetVendedor2(std::move(vendedor));
    };
    // An empty salesman is stored first, so a blank or unknown code cannot leave the previous
    // salesman in the closing.
    guarda(std::make_unique<TVendedor>());
    const QString codigo = v.codigo->text().trimmed();
    if (codigo.isEmpty()) {
        MostraListaVendedores(v);
        return false;
    }
    std::unique_ptr<TVendedor> vendedor = DmPdvFisc()->BuscaVendedor(codigo);
    if (!vendedor) {
        v.codigo->clear();
        v.codigo->setFocus();
        return false;
    }
    v.codigo->setText(vendedor->GetCodVendedor());
    v.rotulo->setText(vendedor->GetNome());
    // Stored last, because the move leaves the local pointer null and the code and name are read
    // from it above.
    guarda(std::move(vendedor));
    return true;
}

void TFPdvEnc::MostraListaVendedores(Vendedor& v)
{
    v.lista->setVisible(true);
    DestacaControle(v.shape, nullptr);
    v.lookup->Enter();
}

void TFPdvEnc::EscolheVendedor(Vendedor& v, const QString& codigo)
{
    v.lista->hidePopup();
    v.lista->setVisible(false);
    v.codigo->setText(codigo);
    v.codigo->setFocus();
    // An empty choice stops here; checking it would only open the list again. The slot number
    // comes from the address, so v must be the member itself and not a copy.
    if (!codigo.isEmpty())
        ConfereVendedorDe(v, &v == &vendedor1_ ? 1 : 2);
}

void TFPdvEnc::SugereVendedorOperador()
{
    const TOperador* operador = ControlePDV()->GetOperador();
    if (!ParamsEcf()->ParamEcf.VendedorOperador || !operador)
        return;
    vendedor1_.codigo->setText(operador->GetCodVendedor());
    ConfereVendedor();
}

void TFPdvEnc::ConfiguraVendedores()
{
    const TParamTabelaEcf& p = ParamsEcf()->ParamEcf;
    // Each pass creates a lookup and a connection, so a second call would add another pair. The
    // lambda copies the pointer, which still points to the member after the loop ends.
    for (Vendedor* v : {&vendedor1_, &vendedor2_}) {
        v->lookup = new CodeLookupWidget(v->codigo, v->lista);
        v->lookup->Configura(DmPdvFisc()->ConfiguraLookupVendedores());
        connect(v->lookup, &CodeLookupWidget::Escolhido, this,
                [this, v](const QString& codigo) { EscolheVendedor(*v, codigo); });
        // Only "N" hides the salesman; an empty setting still asks. TravaImportado later reads the
        // title's visibility to know whether to check the code.
        const bool pede = (v == &vendedor1_ ? p.SolicitaVendedor : p.SolicitaVendedor2) != QLatin1String("N");
        for (QWidget* w :
             {static_cast<QWidget*>(v->titulo), static_cast<QWidget*>(v->shape), static_cast<QWidget*>(v->rotulo)})
            w->setVisible(pede);
        v->codigo->setEnabled(pede);
    }
}

void TFPdvEnc::ConfiguraDescontoAcrescimo()
{
    const TParamTabelaEcf& p = ParamsEcf()->ParamEcf;
    const bool mostra = (Importado() ? p.AlterarDescAcre : p.DescontoFinal) == QLatin1String("S");
    BtDesc->setVisible(mostra);
    BtAcres->setVisible(mostra);
}

void TFPdvEnc::LimpaTela()
{
    // The rules decide which groups are cleared; this method touches the screen and its model,
    // while LimpaPagamentos clears the closing record.
    const LimpezaTela limpeza = DecideLimpezaTela(Importado(), *ParamsEcf());
    if (limpeza.cliente)
        ReabreCliente();
    if (limpeza.pagamentos) {
        ZeraPagamentos(modelo_.valores);
        for (auto it = membros_.cbegin(); it != membros_.cend(); ++it)
            it.key()->SetValue(0);
        AtualizaRotulos();
    }
    if (limpeza.descAcre)
        DefineDescAcre(0);
    if (limpeza.observacaoVendedor) {
        EdtObservacao->clear();
        vendedor1_.codigo->clear();
    }
    CalculaTotais();
}

void TFPdvEnc::LimpaPagamentos(bool mesmoImportado)
{
    // A quote whose code is blank counts as not imported. The call with the leading :: reaches the
    // free function; without it the name would mean this method.
    const TOrcamento* orcamento = Enc().GetOrcamento();
    LimpezaPagamentos regra;
    regra.importado = Importado();
    regra.orcamentoImportado = orcamento && !orcamento->GetCodigo().trimmed().isEmpty();
    regra.mesmoImportado = mesmoImportado;
    regra.contratoPosto = vendaContrato_;
    ::LimpaPagamentos(Enc(), regra, *ParamsEcf());
    SugereVendedorOperador();
}

// Approved cards outlive the clearing: their amount and surcharge show again.
void TFPdvEnc::BtLimparClick()
{
    const TColCartoes& cartoes = *Enc().GetCartoes();
    const bool zeraDescAcre = DecideLimpezaTela(Importado(), *ParamsEcf()).descAcre;
    // Read before the clearing, in centavos. With a surcharge of 250 inside an adjustment of 1000
    // that is kept, 1000 + 250 - 250 stays 1000; if the adjustment is zeroed, 0 + 250 - 0 brings
    // back just the surcharge.
    const qint64 acrescimoAntes = zeraDescAcre ? 0 : EmCentavos(cartoes.TotalAcrescimo());
    LimpaTela();
    LimpaPagamentos(false);
    DefineValor(&ClosingModel::Valores::cartao, EmCentavos(cartoes.Total()));
    DefineDescAcre(modelo_.valores.descAcreFinal + EmCentavos(cartoes.TotalAcrescimo()) - acrescimoAntes);
    LancaConvenioBeneficio();
    if (CodCliente->isEnabled())
        CodCliente->setFocus();
}
