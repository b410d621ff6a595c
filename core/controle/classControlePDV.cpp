/*
 * Keeps the printer, the database, the sale queue and the sale screen in step through a sale.
 * NovaVenda clears what the last sale left in them, tries to move the till to the server through
 * VerificaServidor and AtualizaPendencias, and then records the documents still noted. CancelaItem
 * and RegistraReducaoZ work in a transaction that is committed last and rolled back through
 * DesfazSemFalhar on an exception. The screen is reached through porta_, tested before each use
 * because it may be absent. The customer checks at the end fall back on SolicitaLiberacao when the
 * configured rule leaves the decision to a supervisor.
 */
#include "core/controle/classControlePDV.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/controle/Fabricas.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"

#include <QtCore/QCoreApplication>
#include <exception>

namespace {

// Rolls back and swallows a failure of the rollback itself: the caller is already
// reporting the failure that made it roll back.
void DesfazSemFalhar()
{
    try {
        DmPdvFisc()->DesfazTransacao(1);
    } catch (...) {
    }
}

// Equal paths mean that the till already works on the server's database. NovaVenda compares them
// again after VerificaServidor, because the switch may have changed the answer.
bool CaminhosIguais()
{
    return ParamsEcf()->Conexao.CAMINHO == ParamsEcf()->ConexaoServ.CAMINHO;
}

} // namespace

namespace {

// The registered network client; without one (tests of other parts), the placeholder that
// never has a transaction.
std::unique_ptr<TCartaoNovartis> CriaCartaoNovartis()
{
    if (const FabricaCartaoNovartis fabrica = LocalizaCartaoNovartis())
        return fabrica();
    return std::make_unique<TCartaoNovartis>();
}

} // namespace

// Two separate clients are made, so replacing one through its setter leaves the other as it is.
TControlePDV::TControlePDV() : cartaoNovartis_(CriaCartaoNovartis()), cartaoNovartisPagamento_(CriaCartaoNovartis()) {}

TControlePDV::~TControlePDV() = default;

void TControlePDV::DefineCartaoNovartis(std::unique_ptr<TCartaoNovartis> cartao)
{
    cartaoNovartis_ = std::move(cartao);
}

void TControlePDV::DefineCartaoNovartisPagamento(std::unique_ptr<TCartaoNovartis> cartao)
{
    cartaoNovartisPagamento_ = std::move(cartao);
}

void TControlePDV::SetOperador(std::unique_ptr<TOperador> operador)
{
    operador_ = std::move(operador);
}

// The flag is stored even without a screen. The printer is asked for its COO only when a coupon
// opens and there is a screen to show it; on closing, an empty text goes with the false flag.
void TControlePDV::SetCupomAberto(bool aberto)
{
    cupomAberto_ = aberto;
    if (!porta_)
        return;
    QString coo;
    if (aberto && ImpressoraFiscal())
        ImpressoraFiscal()->RetornaCOO(coo);
    porta_->MostraCOO(aberto, coo);
}

// The caller receives the data module with Create already called, or null when no back end is
// registered for the configured DATABASE.
std::unique_ptr<TDmPdvFisc> TControlePDV::CriaDataModule() const
{
    const FabricaDataModule fabrica = LocalizaDataModule(ParamsEcf()->Conexao.DATABASE);
    if (!fabrica)
        return nullptr;
    std::unique_ptr<TDmPdvFisc> dm = fabrica();
    dm->Create();
    return dm;
}

std::unique_ptr<TZuvImp> TControlePDV::CriaImpressora() const
{
    const TParamImpressora& p = ParamsEcf()->Impressora;
    const TLinhaImpressora* linha = LocalizaImpressora(p.MARCA, p.MODELO);
    if (!linha)
        return nullptr;
    std::unique_ptr<TZuvImp> impressora = linha->cria();
    impressora->Create();
    return impressora;
}

// Unlike the two factories above, an unregistered type gives a plain TTef here and not null, so
// callers need no test for a missing client.
std::unique_ptr<TTef> TControlePDV::CriaTef() const
{
    if (const FabricaTef fabrica = LocalizaTef(ParamsEcf()->Tef.TIPOTEF))
        return fabrica();
    return std::make_unique<TTef>();
}

// Entry is enabled again only after the old sale is cleared and the server check is over. Events
// are processed on the way so that the screen repaints before the slower steps.
void TControlePDV::NovaVenda()
{
    if (porta_)
        porta_->MostraFotoPadrao();
    QCoreApplication::processEvents();
    DmPdvFisc()->LimpaItensVendidos();
    if (porta_)
        porta_->LimpaEntrada();
    MensagemStatus(0);
    ImpressoraFiscal()->IniciaVenda();
    ColProdutos()->Limpa();
    cupomNaoGravado_.clear();
    itemIncerto_ = -1;
    if (ParamsEcf()->ParaCad.ControlaFarmaciaPopular && FarmaciaPopular())
        FarmaciaPopular()->LimpaDados();
    // Set back only after the queue was emptied: with the old items still there, an index of 0
    // would present them to the item-sale thread as waiting to be sold.
    SetIndiceItem(0);
    // The previous customer's CPF must never reach the next coupon.
    docConsumidor_.clear();
    if (ParamsEcf()->ConexaoServ.PRINCIPAL == QLatin1String("S")) {
        MensagemStatus(27);
        QCoreApplication::processEvents();
        if (!CaminhosIguais()) {
            VerificaServidor();
            // True only when this very call moved the till to the server, so the open coupons are
            // recovered once at the switch and not before each sale.
            if (CaminhosIguais())
                DmPdvFisc()->RecuperaCuponsAbertos();
        }
    }
    if (porta_)
        porta_->HabilitaEntrada();
    SetCupomAberto(false);
    MensagemStatus(0);
    if (porta_)
        porta_->TrazParaFrente();
    // Between sales the printer is idle: documents it printed whose rows a database failure
    // held back are recorded now, if the database takes them.
    RegistraDocumentosAnotados();
}

// The screen gets -1 while the check runs, then 1 for the server or 0 for the local database.
// AtualizaPendencias runs only if the server answers, and the switch waits for both: with updates
// still pending the till stays where it is.
void TControlePDV::VerificaServidor()
{
    if (porta_)
        porta_->MostraConexao(-1);
    const bool naServidor = DmPdvFisc()->ServidorDisponivel() && AtualizaPendencias();
    if (porta_)
        porta_->MostraConexao(naServidor ? 1 : 0);
    if (naServidor)
        DmPdvFisc()->TrocaParaServidor();
}

// True means that nothing stands in the way of the switch: the till is already there, nothing is
// pending, or the integration dialog finished well. Answering Não gives false, and the next check
// asks again.
bool TControlePDV::AtualizaPendencias()
{
    if (CaminhosIguais())
        return true;
    if (!DmPdvFisc()->VerificaCuponsGravados() && !DmPdvFisc()->VerificaMovimentosIntegracao())
        return true;
    if (MostraMensagem(QStringLiteral("Existem atualizações pendentes. Deseja realizá-las agora?"), mtInformacao,
                       mbSimNao)
        != mrSim)
        return false;
    return Dialogos::MostraIntegracao.Abre();
}

// Items count from 1 and the queue from 0, so item 3 is at index 2. The database work is done
// first but left uncommitted, then the printer cancels, then the commit follows: a database error
// before the printer's turn leaves the paper untouched, and a refusal by the printer can still be
// rolled back.
bool TControlePDV::CancelaItem(int numeroItem)
{
    TProduto* item = ColProdutos()->GetItem(numeroItem - 1);
    if (!item)
        return false;
    if (item->GetCancelado()) {
        MostraMensagem(QStringLiteral("Item já cancelado!"), mtAlerta);
        return false;
    }
    TDmPdvFisc& banco = *DmPdvFisc();
    bool cancelouNaImpressora = false;
    try {
        banco.IniciaTransacao(1);
        banco.GravaOperacaoItem(QStringLiteral("E"), numeroItem - 1);
        banco.EstornaEstoqueItem(*item);
        if (!ImpressoraFiscal()->CancelaItem(numeroItem)) {
            banco.DesfazTransacao(1);
            return false;
        }
        // From here on a failure can no longer be answered by giving up, as the paper already
        // shows the cancellation; the handler below chooses its path by this flag.
        cancelouNaImpressora = true;
        banco.ConfirmaTransacao(1);
    } catch (const std::exception& e) {
        DesfazSemFalhar();
        const QString texto = QStringLiteral("Erro ao cancelar o item.\rMotivo: ") + TextoExcecao(e);
        if (!cancelouNaImpressora) {
            MostraMensagem(texto, mtErro);
            return false;
        }
        // No return follows: the screen and the queue are still brought in line with the paper
        // below, and the result is true.
        CancelamentoNaoGravado(numeroItem, texto);
    }
    ConcluiCancelamento(numeroItem, *item);
    return true;
}

// The item is cancelled on paper, so the sale screen and the queue show it cancelled; the
// database still holds it sold, so the program ends and the start-up recovery cancels the
// open coupon on the printer and in the database together.
void TControlePDV::CancelamentoNaoGravado(int numeroItem, const QString& texto)
{
    Funcoes()->GravaLog(QStringLiteral("Item ") + QString::number(numeroItem)
                        + QStringLiteral(" cancelado na impressora e não gravado; programa encerrado"));
    MostraMensagem(texto
                       + QStringLiteral("\rO item foi cancelado na impressora, mas o cancelamento não foi gravado.\r"
                                        "O programa será encerrado e o cupom cancelado ao reiniciar."),
                   mtErro);
    TerminaAplicacao();
}

// Runs after the commit, or after a commit that failed once the printer had cancelled. The queue
// is marked last, after the item's time has been read for RestauraAbastecimento.
void TControlePDV::ConcluiCancelamento(int numeroItem, TProduto& item)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    banco.CancelaItemVendido(numeroItem - 1);
    if (ParamsEcf()->ParamEcf.UsaPosto == QLatin1String("S")) {
        QString coo;
        ImpressoraFiscal()->RetornaCOO(coo);
        banco.RestauraAbastecimento(coo, ParamsEcf()->LocalConfig.PDV, QString::number(numeroItem), item.GetHoraMov());
    }
    ColProdutos()->CancelaItem(numeroItem - 1);
}

bool TControlePDV::SolicitaLiberacao()
{
    return Dialogos::ConfereSenhaLiberacao.Abre();
}

// The date of the last Z and the serial number are the key that tells whether it is already
// stored, so repeating the call does not write it twice. The full data is read from the printer
// only when that check finds nothing.
TRegistroReducaoZ TControlePDV::RegistraReducaoZ(bool naPartida)
{
    TZuvImp& impressora = *ImpressoraFiscal();
    TDmPdvFisc& banco = *DmPdvFisc();
    try {
        QString data, serie;
        impressora.RetornaDataMovimentoUltimaReducao(data);
        if (data.trimmed().isEmpty())
            return TRegistroReducaoZ::SemDados;
        impressora.RetornaNumeroSerie(serie);
        if (banco.VerificaReducaoZGravada(serie, data))
            return TRegistroReducaoZ::JaGravada;
        const std::unique_ptr<TDadosReducaoZ> dados = impressora.RetornaDadosReducaoZ();
        if (!dados)
            return TRegistroReducaoZ::SemDados;
        banco.IniciaTransacao(1);
        // The chain stops at the first refusal, and one refusal undoes all the tables.
        // GravaEcfGeral is skipped when EmiteMapaResumo is on, which counts as success.
        const bool gravou = banco.GravaReducaoZ(*dados) && banco.GravaDadosReducaoZ(*dados)
                            && (ParamsEcf()->ParaLiv.EmiteMapaResumo || banco.GravaEcfGeral(*dados));
        if (!gravou) {
            banco.DesfazTransacao(1);
            return TRegistroReducaoZ::Falhou;
        }
        banco.ConfirmaTransacao(1);
        return TRegistroReducaoZ::Gravada;
    } catch (const std::exception& e) {
        DesfazSemFalhar();
        const QString texto = QStringLiteral("Erro ao tentar gravar os dados da Redução Z.\r") + TextoExcecao(e);
        // At start-up the failure goes to the log and no message holds the program up.
        if (naPartida)
            Funcoes()->GravaLog(texto);
        else
            MostraMensagem(texto, mtAlerta);
        return TRegistroReducaoZ::Falhou;
    }
}

// PDV 7 with grouped sales on 05/03/2024 gives "07" and "05032024", so the whole day shares the
// code "0705032024". Without grouping the suffix is the COO, and each coupon has its own code.
QString TControlePDV::GetCodPedido() const
{
    const QString pdv = Funcoes()->PreencheZeros(ParamsEcf()->LocalConfig.PDV, 2);
    QString sufixo;
    if (ParamsEcf()->ParamEcf.AgruparVendas == QLatin1String("S")) {
        ImpressoraFiscal()->RetornaDataMovimento(sufixo);
        sufixo.remove(QLatin1Char('/'));
    } else {
        ImpressoraFiscal()->RetornaCOO(sufixo);
    }
    return pdv + sufixo;
}

// Positions count from 1: with "ABC" configured, position 2 gives "B". A position past the end
// gives an empty text.
QString TControlePDV::GetChavePesquisa(int posicao) const
{
    return ParamsEcf()->ParaPesq.Chave3.mid(posicao - 1, 1);
}

QString TControlePDV::GetCodEmpresa() const
{
    return ParamsEcf()->LocalConfig.CODEMPRESA;
}

// True lets the sale go on. A customer in arrears is judged by ClienteAtrasoNF: "0" passes
// silently, "1" refuses, "2" only warns, and other values warn and then need the supervisor's
// release.
bool VerificaDebitoCliente()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    // With no closing record or no customer in it, the query receives an empty code.
    const QString codCliente = enc && enc->GetCliente() ? enc->GetCliente()->GetCodCliente() : QString();
    if (DmPdvFisc()->VerificaClienteSemAtraso(codCliente))
        return true;
    const QString regra = ParamsEcf()->ParaFat.ClienteAtrasoNF;
    if (regra == QLatin1String("0"))
        return true;
    if (regra == QLatin1String("1")) {
        MostraMensagem(QStringLiteral("Não será possível gerar Receber para este Cliente! Cliente em Débito!"),
                       mtAlerta);
        return false;
    }
    MostraMensagem(QStringLiteral("Cliente em Débito!"), mtAlerta);
    if (regra == QLatin1String("2"))
        return true;
    return ControlePDV()->SolicitaLiberacao();
}

// "N" skips the query altogether. Over the limit, "S" leaves the decision to the supervisor, while
// other values refuse without asking.
bool ConfereLimiteCredito(const QString& codCliente, double valor)
{
    const QString regra = ParamsEcf()->ParaFat.ChecaLimiteCliente;
    if (regra == QLatin1String("N"))
        return true;
    if (DmPdvFisc()->VerificaLimiteCredito(codCliente, valor))
        return true;
    return regra == QLatin1String("S") && ControlePDV()->SolicitaLiberacao();
}
