#include "closing/encerramento/FinalizaVenda.h"

#include "closing/encerramento/CancelaTef.h"
#include "closing/encerramento/DocumentosSeguem.h"
#include "closing/encerramento/PassaValores.h"
#include "closing/encerramento/Vinculados.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/BloqueioEntradaUI.h"
#include "core/config/ConexaoPerdida.h"
#include "core/config/Contexto.h"
#include "core/config/GuardaOperacao.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/ConvenioDoParametro.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"

#include <QtCore/QCoreApplication>
#include <exception>
#include <functional>
#include <optional>

namespace {

bool emExecucao = false;

QString CooAtual()
{
    QString coo;
    ImpressoraFiscal()->RetornaCOO(coo);
    return coo;
}

// Each status change lets the sale screen's status line repaint during the printer's calls.
void Status(int codigo)
{
    MensagemStatus(codigo);
    QCoreApplication::processEvents();
}

class MarcaExecucao {
public:
    MarcaExecucao() { emExecucao = true; }
    ~MarcaExecucao() { emExecucao = false; }
    MarcaExecucao(const MarcaExecucao&) = delete;
    MarcaExecucao& operator=(const MarcaExecucao&) = delete;
};

// One more try after a failed commit; the reason of the last failure otherwise.
bool ConfirmaComNovaTentativa(TGuardaTransacao& transacao, QString& motivo)
{
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            transacao.Confirma();
            return true;
        } catch (const std::exception& e) {
            motivo = TextoExcecao(e);
            EscreveLog(QStringLiteral("Falha ao gravar o cupom encerrado na impressora: ") + motivo);
        }
    }
    return false;
}

// What follows the commit cannot undo it: a failure there is told and the closing goes on,
// so the coupon never stays marked open once recorded.
void AposGravacao(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Falha após a gravação do cupom: ") + TextoExcecao(e));
        MostraMensagem(TextoExcecao(e), mtErro);
    }
}

TEncerramento& EncerramentoDaImpressora()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    if (!impressora.Encerramento())
        impressora.DefineEncerramento(std::make_unique<TEncerramento>());
    return *impressora.Encerramento();
}

} // namespace

TFinalizaVenda::TFinalizaVenda(TelaEncerramento& tela) : tela_(tela) {}

bool TFinalizaVenda::EmExecucao()
{
    return emExecucao;
}

bool TFinalizaVenda::CupomNaoGravado()
{
    return ControlePDV() && !ControlePDV()->GetCupomNaoGravado().isEmpty();
}

bool TFinalizaVenda::Executa()
{
    if (emExecucao || OperacaoEmAndamento() || CupomNaoGravado())
        return false;
    MarcaExecucao marca;
    const Resultado resultado = ValidaSemImprimir();
    if (resultado == Resultado::Fechado) {
        ConcluiVenda();
        return true;
    }
    // A coupon the printer closed but the database did not record is no failed F12: its
    // card stays as the paper shows it.
    if (resultado == Resultado::NaoGravado)
        return false;
    CancelaTefPendente(tela_);
    CancelaVendaRecusada(tela_);
    return false;
}

void TFinalizaVenda::ConcluiVenda()
{
    Funcoes()->SincronizaVendas();
    ControlePDV()->CartaoNovartis()->LimpaTransacao();
    ControlePDV()->CartaoNovartisPagamento()->LimpaTransacao();
    Funcoes()->GravaGT();
    ControlePDV()->SetTravaEncerramento(false);
}

// What fails before the printer is asked anything (a customer or seller looked up in a
// database that does not answer) leaves the coupon open on paper: the operator learns which,
// and that F12 closes it once the failure is gone.
TFinalizaVenda::Resultado TFinalizaVenda::ValidaSemImprimir()
{
    try {
        return ValidaEncerramento();
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Encerramento recusado antes da impressora: ") + TextoExcecao(e));
        MostraMensagem(QStringLiteral("O cupom %1 não foi encerrado: nada foi impresso e ele continua aberto.\r"
                                      "Tecle F12 de novo quando a falha abaixo for resolvida, ou cancele o cupom.\r"
                                      "Motivo: ")
                               .arg(CooAtual())
                           + ConexaoPerdidaSemConselho(TextoExcecao(e)),
                       mtErro);
        return Resultado::Recusado;
    }
}

TFinalizaVenda::Resultado TFinalizaVenda::ValidaEncerramento()
{
    if (!tela_.ValidaRegras() || !ValidaCartaoBeneficio())
        return Resultado::Recusado;
    // The media question belongs to its dialog; a till built without one asks nothing.
    if (DialogosFechamento::PerguntaMidia.Registrado() && !DialogosFechamento::PerguntaMidia.Abre())
        return Resultado::Recusado;
    const TBloqueioEntrada bloqueio;
    return FinalizaVenda();
}

bool TFinalizaVenda::ValidaCartaoBeneficio()
{
    TCartaoNovartis* cartao = ControlePDV()->CartaoNovartis();
    if (!cartao || !cartao->TransacaoAtiva())
        return true;
    if (!cartao->TemPreAutorizados() && !cartao->FinalizaValidacao())
        return false;
    return cartao->EnviaVenda(*ColProdutos());
}

TFinalizaVenda::Resultado TFinalizaVenda::FinalizaVenda()
{
    TGuardaOperacao ocupado;
    TEncerramento& enc = EncerramentoDaImpressora();
    PassaValoresEncerramento(tela_.Modelo().valores, tela_.Observacao(), *ParamsEcf(), enc);
    if (!ConfirmaConveniosFarmacia(enc)) {
        MostraMensagem(QStringLiteral("Não foi autorizada a Impressão do Cupom Vinculado. A venda não será "
                                      "finalizada.\rPor favor, tente novamente clicando em \"Finalizar\" ou "
                                      "cancele o cupom."),
                       mtInformacao);
        Status(20);
        return Resultado::Recusado;
    }
    bool vinculados = false;
    const Resultado resultado = GravaEFechaCupom(enc, vinculados);
    if (resultado != Resultado::Fechado)
        return resultado;
    if (vinculados)
        AposGravacao([this] { ImprimeVinculados(); });
    AposGravacao(ImprimeRelatoriosGerenciais);
    AposGravacao([] { ControlePDV()->GravaExportacaoVenda(QStringLiteral("N")); });
    QCoreApplication::processEvents();
    tela_.SolicitaFechar();
    return Resultado::Fechado;
}

// A credit from cheque change that cannot be recorded comes back as change.
void TFinalizaVenda::ImprimeVinculados()
{
    ClosingModel& modelo = tela_.Modelo();
    TelaVinculados valores;
    valores.creditoTrocoCheque = modelo.valores.creditoTrocoCheque;
    valores.troco = modelo.Calcula().troco;
    valores.vendaContrato = tela_.VendaContrato();
    ImprimeDocumentosVinculados(valores);
    modelo.valores.creditoTrocoCheque = valores.creditoTrocoCheque;
}

bool TFinalizaVenda::ConfirmaConveniosFarmacia(const TEncerramento& enc)
{
    const TColConvenios& convenios = *enc.GetConvenios();
    for (int i = 0; i < convenios.Count(); ++i) {
        if (EhConvenioDoParametro(*convenios.GetItem(i), ParamsEcf()->ParaCad.ConvenioFarmacia)
            && !ConfirmaFarmaciaPopular())
            return false;
    }
    return true;
}

bool TFinalizaVenda::ConfirmaFarmaciaPopular()
{
    if (!ParamsEcf()->ParaCad.ControlaFarmaciaPopular || !ColProdutos()->TemItemFarmaciaPopular() || !FarmaciaPopular())
        return false;
    Status(43);
    // A request or reply file the exchange could not write or read stops the closing.
    try {
        return FarmaciaPopular()->ConfirmaAutorizacao(CooAtual());
    } catch (const std::exception& e) {
        MostraMensagem(TextoExcecao(e), mtErro);
        return false;
    }
}

// The drawer opens before anything is recorded. Nothing is kept unless the printer closed
// the coupon: a refusal or a failure rolls the closing back, the coupon stays open and F12
// may be pressed again. The closing is prepared before the printer's close, so a till
// stopped between the close and the commit finds it whole at the next start.
TFinalizaVenda::Resultado TFinalizaVenda::GravaEFechaCupom(TEncerramento& enc, bool& vinculados)
{
    std::optional<TGuardaTransacao> transacao;
    bool preparado = false;
    try {
        if (ParamsEcf()->LocalConfig.ABRIRGAVETA == QLatin1String("S"))
            ImpressoraFiscal()->AbreGaveta();
        transacao.emplace(*DmPdvFisc());
        Status(28);
        if (!DmPdvFisc()->FinalizaCupomBanco())
            return Resultado::Recusado;
        const ClosingModel::Valores& v = tela_.Modelo().valores;
        vinculados = DocumentosVinculadosSeguem(enc, ControlePDV()->CartaoNovartis(), v.receber, v.creditoTrocoCheque,
                                                *ParamsEcf());
        preparado = PreparaFimCupom(*DmPdvFisc(), CooAtual(), TFimCupom::Fechamento);
        Status(20);
        if (!ImpressoraFiscal()->FechaCupom(vinculados)) {
            if (preparado)
                DesmarcaFimCupom(TFimCupom::Fechamento);
            return Resultado::Recusado;
        }
    } catch (const std::exception& e) {
        transacao.reset();
        if (preparado)
            DesmarcaFimCupom(TFimCupom::Fechamento);
        MostraMensagem(QStringLiteral("Não consegui finalizar o cupom\rMotivo: ") + TextoExcecao(e), mtErro);
        return Resultado::Recusado;
    }
    // The printer has closed the coupon: a commit that fails now is no refusal, and
    // cancelling would lose a sale the customer holds on paper. A prepared closing the
    // commit could not end stays noted for the next start.
    QString motivo;
    if (!ConfirmaComNovaTentativa(*transacao, motivo)) {
        transacao.reset();
        AvisaCupomNaoGravado(motivo);
        return Resultado::NaoGravado;
    }
    if (preparado)
        DesmarcaFimCupom(TFimCupom::Fechamento);
    AposGravacao(ImprimeCupomFarmaciaPopular);
    Status(29);
    ControlePDV()->SetCupomAberto(false);
    return Resultado::Fechado;
}

// The operator learns what becomes of it: the till records it by itself once the database is
// back (the note, when the settings file took it, lets the next start do it too).
void TFinalizaVenda::AvisaCupomNaoGravado(const QString& motivo)
{
    FechamentoNaoGravado(CooAtual());
    const QString cupom = ControlePDV()->GetCupomNaoGravado();
    EscreveLog(
        QStringLiteral("Cupom %1 encerrado na impressora e não gravado no banco de dados: %2").arg(cupom, motivo));
    // The reason without the lost connection's own advice: what comes next is said here.
    MostraMensagem(
        QStringLiteral("O cupom %1 foi encerrado na impressora, mas não foi gravado no banco de dados.\r").arg(cupom)
            + GravacaoNaVolta() + QStringLiteral("; até lá nada pode ser vendido.\rMotivo: ")
            + ConexaoPerdidaSemConselho(motivo),
        mtErro);
    tela_.SolicitaFechar();
}
