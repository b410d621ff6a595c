// The closing screen's amounts: each input writes its cents into the model, the totals
// come back from it, and the labels mirror both.
#include "closing/encerramento/forms/PdvEnc.h"

#include "closing/kit/MensagensFechamento.h"
#include "closing/kit/NavegadorTeclas.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"

#include <QtGui/QFocusEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

QString Texto(qint64 centavos)
{
    return FormataNumeroBr(centavos / 100.0, 2);
}

} // namespace

TNumEdit* TFPdvEnc::NovoCampo(const char* nome)
{
    auto* campo = new TNumEdit(PanelControle);
    campo->setObjectName(QLatin1String(nome));
    campo->SetDecimals(2);
    campo->setFrame(false);
    connect(campo, &QLineEdit::textChanged, this, [this, campo] { CampoAlterado(campo); });
    return campo;
}

void TFPdvEnc::LigaCampo(TNumEdit* campo, qint64 ClosingModel::Valores::*membro)
{
    membros_.insert(campo, membro);
}

Meio TFPdvEnc::MeioDoCampo(const TNumEdit* campo) const
{
    for (auto it = faixas_.cbegin(); it != faixas_.cend(); ++it)
        if (it->campo == campo || it->campo2 == campo)
            return it.key();
    return Meio::DIN;
}

void TFPdvEnc::CampoAlterado(TNumEdit* campo)
{
    const auto membro = membros_.find(campo);
    if (membro == membros_.end())
        return;
    modelo_.valores.*(membro.value()) = EmCentavos(campo->Value());
    AtualizaRotulos();
    CalculaTotais();
    FocaFinalizarQuandoPago(campo);
}

void TFPdvEnc::FocaFinalizarQuandoPago(QWidget* campo)
{
    if (atualizando_ || campo->hasFocus() || modelo_.Calcula().restante != 0)
        return;
    if (BtFinalizar->isEnabled() && BtFinalizar->isVisible())
        BtFinalizar->setFocus();
}

// The exits run whenever the field is left; only cash looks at whether it was with Enter.
void TFPdvEnc::CampoSaiu(TNumEdit* campo)
{
    const Meio meio = MeioDoCampo(campo);
    const bool comEnter = EhEnter(UltimaTecla());
    if (meio == Meio::DIN && config_.usaPosto && comEnter && campo->Value() == 0) {
        campo->SetValue(modelo_.Calcula().restante / 100.0);
        return;
    }
    if (meio == Meio::REC && campo->Value() > 0 && !VerificaDebitoCliente()) {
        campo->SetValue(0);
        return;
    }
    if (campo->Value() < 0) {
        Erro(QStringLiteral("Valor não pode ser inferior a zero."));
        campo->SetValue(0);
        campo->setFocus();
    }
    AtualizaRotulos();
}

void TFPdvEnc::AtualizaRotulos()
{
    const ClosingModel::Valores& v = modelo_.valores;
    for (auto it = faixas_.begin(); it != faixas_.end(); ++it) {
        const qint64 valor = modelo_.valores.*(membros_.value(it->campo)) + (it->campo2 ? v.preDatado : 0);
        it->total->setText(Texto(valor));
    }
}

// "Total a Pagar" is what the coupon will charge, after the final discount or surcharge:
// the total paid less it is the change shown, as "Valor Restante" counts it.
void TFPdvEnc::CalculaTotais()
{
    const ClosingModel::Totais t = modelo_.Calcula();
    LbTotalPagar->setText(Texto(modelo_.valores.totalPagar + modelo_.valores.descAcreFinal));
    LbTotalPago->setText(Texto(t.totalPago));
    LbValorRestante->setText(Texto(t.restante));
    LbTroco->setText(Texto(t.troco));
    Faixa& cht = faixas_[Meio::CHT];
    cht.painel->setEnabled(t.troco > 0 && PainelDisponivel(Meio::CHT));
}

void TFPdvEnc::DefineValor(qint64 ClosingModel::Valores::*membro, qint64 centavos)
{
    for (auto it = membros_.cbegin(); it != membros_.cend(); ++it) {
        if (it.value() != membro)
            continue;
        it.key()->SetValue(centavos / 100.0);
        modelo_.valores.*membro = centavos; // also when the text did not change
        AtualizaRotulos();
        CalculaTotais();
        return;
    }
    modelo_.valores.*membro = centavos;
    AtualizaRotulos();
    AtualizaDescAcre();
}

void TFPdvEnc::DefineDescAcre(qint64 centavos)
{
    modelo_.valores.descAcreFinal = centavos;
    AtualizaDescAcre();
}

void TFPdvEnc::AtualizaDescAcre()
{
    const qint64 d = modelo_.valores.descAcreFinal;
    LbDescAcreFin->setText(Texto(d < 0 ? -d : d));
    CalculaTotais();
    TabDescAcreFin->setVisible(d != 0);
    LbDescAcresDescricao->setVisible(d != 0);
    if (d != 0)
        LbDescAcresDescricao->setText(d > 0 ? QStringLiteral("Acréscimo Final") : QStringLiteral("Desconto Final"));
    if (IPortaTelaVenda* venda = ControlePDV()->Porta())
        venda->MostraAjusteFinal(d);
}

qint64 TFPdvEnc::remaining() const
{
    return modelo_.Calcula().restante;
}

void TFPdvEnc::addTicket(qint64 centavos)
{
    DefineValor(&ClosingModel::Valores::ticket, modelo_.valores.ticket + centavos);
}

void TFPdvEnc::recalc()
{
    CalculaTotais();
}

void TFPdvEnc::finishSale()
{
    BtFinalizarClick();
}

// The card amount is what the database holds for the coupon, so a card approved but never
// listed still counts; the rest goes to cash.
bool TFPdvEnc::finishRestInCash(const QString& cupom)
{
    const std::unique_ptr<TColCartoes> gravados = DmPdvFisc()->BuscaCartoesCupom(cupom);
    DefineValor(&ClosingModel::Valores::cartao, gravados ? EmCentavos(gravados->Total()) : 0);
    DefineValor(&ClosingModel::Valores::dinheiro, 0);
    CalculaTotais();
    DefineValor(&ClosingModel::Valores::dinheiro, modelo_.Calcula().restante);
    BtFinalizarClick();
    // The card dialog ran the finish, whatever came of it: one the operator gave up on the
    // way (the media question left with Esc) is not tried again behind their back.
    fechouPeloCartao_ = true;
    return !ControlePDV()->GetCupomAberto();
}

QString TFPdvEnc::Observacao() const
{
    return EdtObservacao->text();
}

bool TFPdvEnc::ValidaRegras()
{
    VerificaClienteAvulso();
    if (vendedor1_.codigo->isEnabled() && !ConfereVendedor())
        return false;
    if (CodCliente->isEnabled() && !ConfereCliente())
        return false;
    const QString recusa = modelo_.Rejeicao(config_);
    if (recusa.isEmpty())
        return true;
    Alerta(recusa);
    return false;
}
