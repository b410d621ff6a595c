#include "closing/encerramento/Vinculados.h"

#include "closing/encerramento/VinculadosInternos.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace {

constexpr int kStatusVinculado = 30;

void Espera(const TelaVinculados& tela)
{
    const int ms = ParamsEcf()->LocalConfig.SLEEPVINCULADO;
    if (ms <= 0)
        return;
    if (tela.espera)
        tela.espera(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
}

// The benefit client that paid part of the sale waits for the card vouchers' outcome.
bool ImprimeCartoes()
{
    const bool impresso = ImprimeVouchersTef();
    TCartaoNovartis* pagamento = ControlePDV()->CartaoNovartisPagamento();
    if (pagamento && !pagamento->LinhasComprovante().isEmpty()) {
        if (impresso)
            pagamento->ConfirmaVenda();
        else
            pagamento->DesfazVenda();
    }
    if (!impresso)
        Informa(QStringLiteral("Transação não efetuada. Favor reter o cupom !"));
    return impresso;
}

void ImprimeReceber(bool vendaContrato)
{
    StatusVinculados(kStatusVinculado);
    // The coupon is already committed: a refused voucher leaves only the driver's message.
    const QStringList linhas = MontaVinculadoReceber(vendaContrato);
    (void)ImprimeRegistrando([&] { return ImpressoraFiscal()->ImprimeVinculadoReceber(linhas); }, QStringLiteral("CN"),
                             TContadorDocumento::CDC);
}

// The outcome goes to the log: the coupon is already committed and only this line tells
// afterwards whether the customer got the credit or the change.
bool GravaCreditoTroco(double valor)
{
    bool gravado = false;
    try {
        gravado = DmPdvFisc()->GravaCredito(valor);
    } catch (const std::exception& e) {
        Erro(TextoExcecao(e));
    }
    EscreveLog(
        QStringLiteral("Crédito do troco em cheque de %1 %2")
            .arg(FormataNumeroBr(valor, 2), gravado ? QStringLiteral("gravado") : QStringLiteral("não gravado")));
    return gravado;
}

// The coupon is closed: a credit the database refuses is paid out as change instead.
// The linked-coupon collection was printed before and is not printed again here.
void GeraCreditoTroco(TelaVinculados& tela)
{
    const double valor = double(tela.creditoTrocoCheque) / 100.0;
    if (!GravaCreditoTroco(valor)) {
        tela.troco += tela.creditoTrocoCheque;
        tela.creditoTrocoCheque = 0;
        Alerta(QStringLiteral("Não foi possível gerar o crédito. O servidor pode estar desligado ou fora da "
                              "rede.\rO VALOR DA DIFERENÇA FOI LANÇADO COMO TROCO."));
        return;
    }
    Informa(QStringLiteral("Foi Gerado um crédito no valor de R$") + FormataNumeroBr(valor, 2)
            + QStringLiteral(" para o cliente ") + EncerramentoVinculados().GetCliente()->GetNome() + QLatin1Char('.'));
    StatusVinculados(kStatusVinculado);
    const QStringList linhas = MontaVinculadoCredito(valor);
    // The driver does not say whether it printed: the printer's counters do.
    (void)ImprimeRegistrando(
        [&] {
            ImpressoraFiscal()->ImprimeVinculadoCreditoTroco(linhas);
            return false;
        },
        QStringLiteral("CN"), TContadorDocumento::CDC);
}

bool AcertaBeneficio(bool resultado)
{
    TCartaoNovartis* beneficio = ControlePDV()->CartaoNovartis();
    if (!beneficio || beneficio->LinhasComprovante().isEmpty())
        return resultado;
    if (ImprimeCupomBeneficio()) {
        if (beneficio->ConfirmaVenda())
            return true;
    } else if (beneficio->DesfazVenda()) {
        return false;
    }
    return resultado;
}

} // namespace

TEncerramento& EncerramentoVinculados()
{
    return *ImpressoraFiscal()->Encerramento();
}

void StatusVinculados(int codigo)
{
    MensagemStatus(codigo);
    QCoreApplication::processEvents();
}

bool ImprimeVinculados(TelaVinculados& tela)
{
    Espera(tela);
    TEncerramento& encerramento = EncerramentoVinculados();
    bool resultado = true;
    if (!encerramento.GetCartoes()->Vazia())
        resultado = ImprimeCartoes();
    if (encerramento.GetCheques()->TotalLinhasTef() > 0)
        resultado = ImprimeChequesTef();
    if (!encerramento.GetReceber()->GetParcelas()->Vazia())
        ImprimeReceber(tela.vendaContrato);
    if (!encerramento.GetCuponsVinculados()->Vazia())
        resultado = ImprimeColecaoCupons();
    if (tela.creditoTrocoCheque > 0)
        GeraCreditoTroco(tela);
    return AcertaBeneficio(resultado);
}

void ImprimeDocumentosVinculados(TelaVinculados& tela)
{
    if (ImprimeVinculados(tela) || EncerramentoVinculados().GetCartoes()->Vazia())
        return;
    Informa(QStringLiteral(
        "Atenção...\r\rFinanceiro gerado para a administradora não foi cancelado.\rAvisar ao setor financeiro."));
}
