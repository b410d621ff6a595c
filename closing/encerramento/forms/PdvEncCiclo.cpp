// The closing screen's life: creation, the first activation, F10/F11, F12 and the close.
#include "closing/encerramento/forms/PdvEnc.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/Dialogos.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr int kStatusFinalizando = 20;

// F12 stays disabled, and every key is dropped, while finalising runs; both come back
// however it ends, except for a coupon the printer closed and the database did not record.
class TFinalizando {
public:
    TFinalizando(QPushButton* botao, bool& finalizando) : botao_(botao), finalizando_(finalizando)
    {
        botao_->setEnabled(false);
        finalizando_ = true;
    }
    ~TFinalizando()
    {
        finalizando_ = false;
        if (botao_)
            botao_->setEnabled(!TFinalizaVenda::CupomNaoGravado());
    }
    TFinalizando(const TFinalizando&) = delete;
    TFinalizando& operator=(const TFinalizando&) = delete;

private:
    QPointer<QPushButton> botao_;
    bool& finalizando_;
};

} // namespace

TFPdvEnc::TFPdvEnc(QWidget* parent) : PosDialog(parent), config_(ConfiguracaoFechamento::De(*ParamsEcf()))
{
    DefineTeclaOk(-1); // F4 is the cheque panel here
    TZuvImp& impressora = *ImpressoraFiscal();
    if (!impressora.Encerramento())
        impressora.DefineEncerramento(
            std::make_unique<TEncerramento>(DmPdvFisc()->BuscaTipoOperacao(ParamsEcf()->ParamEcf.CdOPerEcf)));
    // A new screen takes the quote's payments afresh, over whatever an earlier one left.
    if (TOrcamento* orcamento = impressora.Encerramento()->GetOrcamento())
        orcamento->SetPagamentosCarregados(false);
    CriaControles();
    using V = ClosingModel::Valores;
    static const std::pair<Meio, qint64 V::*> ligacoes[] = {{Meio::DIN, &V::dinheiro},   {Meio::CHE, &V::cheque},
                                                            {Meio::REC, &V::receber},    {Meio::CON, &V::convenio},
                                                            {Meio::TIC, &V::ticket},     {Meio::CAR, &V::cartao},
                                                            {Meio::FIN, &V::financeira}, {Meio::CRE, &V::credito},
                                                            {Meio::CFR, &V::cartaFrete}, {Meio::CHT, &V::chequeTroco}};
    for (const auto& [meio, membro] : ligacoes)
        LigaCampo(faixas_[meio].campo, membro);
    LigaCampo(faixas_[Meio::CHE].campo2, &V::preDatado);
    MontaPaineis();
    ConfiguraEncerramentoRapido();
    ConfiguraDescontoAcrescimo();
    ConfiguraFormaPagamento();
    ConfiguraVendedores();
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        PainelClick(Meio::CAR);
    });
    DefineVerificacao(CodCliente, [this] { return ConfereCliente(); });
    DefineVerificacao(vendedor1_.codigo, [this] { return ConfereVendedor(); });
    DefineVerificacao(vendedor2_.codigo, [this] { return ConfereVendedor2(); });
    QList<QWidget*> ordem = {CodCliente, vendedor1_.codigo, vendedor2_.codigo};
    for (const MeioPagamento& m : MeiosPagamento()) {
        ordem.append(faixas_[m.meio].campo);
        if (faixas_[m.meio].campo2)
            ordem.append(faixas_[m.meio].campo2);
    }
    ordem << EdtObservacao << BtLimpar << BtDesc << BtAcres << BtFinalizar;
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

TFPdvEnc::~TFPdvEnc() = default;

TEncerramento& TFPdvEnc::Enc() const
{
    return *ImpressoraFiscal()->Encerramento();
}

void TFPdvEnc::Executa(QWidget* dono, bool vendaContrato)
{
    TFPdvEnc tela(dono);
    tela.DefineVendaContrato(vendaContrato);
    tela.exec();
}

// The window system activates the screen again after each dialog it opens; these steps
// add to the amounts and read the sale screen's status, so they run once.
void TFPdvEnc::showEvent(QShowEvent* evento)
{
    PosDialog::showEvent(evento);
    if (!primeiraAtivacao_)
        return;
    primeiraAtivacao_ = false;
    PrimeiraAtivacao();
}

void TFPdvEnc::PrimeiraAtivacao()
{
    guardaStatus_ = StatusAtual();
    MensagemStatus(kStatusFinalizando);
    const double total = DmPdvFisc()->RetornaTotalItens();
    Enc().SetVlrTotalVenda(total);
    faixas_[Meio::CRE].painel->setEnabled(false);
    const TCliente* cliente = Enc().GetCliente();
    if (config_.usaPosto && cliente && !cliente->GetCodCliente().isEmpty()) {
        CodCliente->setText(cliente->GetCodCliente());
        ConfereCliente();
    }
    const TPedido* pedido = Enc().GetPedido();
    creditoImportado_ = pedido ? EmCentavos(pedido->GetCreditoTroca()) : 0;
    AplicaDocumentoConsumidor();
    {
        atualizando_ = true;
        // The benefit agreement is read from the database: a failure there must not leave
        // the screen holding back its change suggestion.
        const auto fim = qScopeGuard([this] { atualizando_ = false; });
        DefineValor(&ClosingModel::Valores::totalPagar, EmCentavos(total));
        DefineValor(&ClosingModel::Valores::credito, modelo_.valores.credito + creditoImportado_);
        // Cards the network approved at an earlier opening are still the sale's.
        const TColCartoes& cartoes = *Enc().GetCartoes();
        if (!cartoes.Vazia()) {
            DefineValor(&ClosingModel::Valores::cartao, EmCentavos(cartoes.Total()));
            DefineDescAcre(modelo_.valores.descAcreFinal + EmCentavos(cartoes.TotalAcrescimo()));
        }
        LancaConvenioBeneficio();
        AtualizaRotulos();
        AtualizaDescAcre();
    }
    CarregaOrcamento();
    CarregaPedido();
    if (CodCliente->isEnabled())
        CodCliente->setFocus();
    else
        faixas_[Meio::DIN].campo->setFocus();
    SugereVendedorOperador();
    VerificaCartoesPedido();
}

void TFPdvEnc::done(int resultado)
{
    // A coupon the printer closed keeps its closing record as printed, for the database to
    // record once it takes writes again; otherwise fuellings of a Z reduction sold into this
    // coupon mean it must be finished.
    const bool naoGravado = TFinalizaVenda::CupomNaoGravado();
    if (config_.usaPosto && ControlePDV()->GetTravaEncerramento() && !naoGravado)
        return;
    if (!isVisible())
        return PosDialog::done(resultado);
    const bool cupomAberto = ControlePDV()->GetCupomAberto();
    if ((!Importado() || !cupomAberto) && !naoGravado)
        LimpaPagamentos(true);
    MensagemStatus(cupomAberto ? guardaStatus_ : 0);
    if (IPortaTelaVenda* venda = ControlePDV()->Porta())
        venda->MostraAjusteFinal(0);
    PosDialog::done(resultado);
}

void TFPdvEnc::BtFinalizarClick()
{
    if (!BtFinalizar->isEnabled() || finalizando_)
        return;
    {
        TFinalizando finalizando(BtFinalizar, finalizando_);
        TFinalizaVenda(*this).Executa();
    }
    if (!fecharPedido_)
        return;
    fecharPedido_ = false;
    reject();
}

void TFPdvEnc::SolicitaFechar()
{
    if (finalizando_) {
        fecharPedido_ = true;
        return;
    }
    reject();
}

void TFPdvEnc::BtDescClick()
{
    PedeDescAcre(QStringLiteral("D"));
}

void TFPdvEnc::BtAcresClick()
{
    PedeDescAcre(QStringLiteral("A"));
}

// A discount passes the one already given, so the maximum counts both; discounts add up.
void TFPdvEnc::PedeDescAcre(const QString& tipo)
{
    if (!BtDesc->isVisibleTo(this))
        return;
    if (const TFormaPagto* forma = Enc().GetFormaPagto()) {
        Informa(QStringLiteral("A Forma de Pagamento ") + forma->GetDescricao() + QStringLiteral(" foi informada.")
                + QStringLiteral("\rO desconto ou acréscimo não poderá ser alterado."));
        return;
    }
    const bool desconto = tipo == QLatin1String("D");
    const qint64 atual = desconto ? modelo_.valores.descAcreFinal : 0;
    const qint64 r =
        EmCentavos(DialogosFechamento::InformaDescontoAcrescimo.Abre(tipo, remaining() / 100.0, atual / 100.0));
    DefineDescAcre(modelo_.valores.descAcreFinal + (desconto ? -r : r));
    if (faixas_[Meio::DIN].campo->isEnabled())
        faixas_[Meio::DIN].campo->setFocus();
}

void RegistraTelaEncerramento()
{
    Dialogos::Encerramento.Registra(
        [](bool vendaContrato) { TFPdvEnc::Executa(QApplication::activeWindow(), vendaContrato); });
}
