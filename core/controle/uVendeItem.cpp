#include "core/controle/uVendeItem.h"

#include "core/config/ConexaoPerdida.h"
#include "core/config/Contexto.h"
#include "core/config/GTItensEnviados.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/ThreadInterface.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/DiaFiscal.h"
#include "core/controle/Dialogos.h"
#include "core/controle/DocumentoPendente.h"
#include "core/controle/ItemDoCupom.h"
#include "core/controle/ItemIncerto.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/RespostaImpressora.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/ZuvImpDemonstracao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <exception>
#include <stdexcept>

namespace {

TEsperaImpressora espera;

// The objects one step works with, and the item at the current index.
struct Passo {
    TControlePDV& controle = *ControlePDV();
    TColProdutos& fila = *ColProdutos();
    TZuvImp& impressora = *ImpressoraFiscal();
    TDmPdvFisc& banco = *DmPdvFisc();
    const TParamsEcf& params = *ParamsEcf();
    const int indice = controle.GetIndiceItem();
    const QString numero = QString::number(indice);

    TProduto* Item() const { return fila.GetItem(indice); }
    // The step is handed over while an item waits, but runs later: a new sale or a cut may
    // have emptied the queue, or sold the item, in between.
    bool ItemPendente() const { return controle.GetIndiceItem() == indice && indice < fila.NumeroItens(); }
    void Log(const QString& texto) const { Funcoes()->GravaLog(texto); }
    void Corta() const { CortaFila(indice); }
};

bool ConfereGaveta(const Passo& p)
{
    p.Log(QStringLiteral("Thread - Verifica gaveta aberta ") + p.numero);
    if (!p.impressora.VerificaGaveta())
        return true;
    p.Log(QStringLiteral("Thread - Gaveta está aberta ") + p.numero);
    p.Corta();
    MostraMensagem(QStringLiteral("Favor fechar a gaveta antes de realizar venda!"), mtInformacao);
    return false;
}

// The consumer's document is asked once per coupon, before the coupon opens.
void ObtemDocumentoConsumidor(const Passo& p)
{
    const bool usaCat52 = p.params.ParamEcf.usacat52;
    if (!usaCat52 || !p.controle.GetDocConsumidor().isEmpty() || p.controle.GetCupomAberto())
        return;
    p.controle.SetDocConsumidor(Dialogos::InformaClienteCat52.Abre());
}

// A printer whose day takes no sales refuses the coupon in its own words ("Redução Z já foi
// emitida."): the operator is told the day's state and what to do first, from the printer's
// words where it cannot be asked. A driver tells its other refusals itself, but not every one
// (nor while its messages are off): the operator must never be left looking at "Realizando
// venda..." with no word. The sale is empty again, so its status gives way to the idle one,
// which shows the day that takes no sales.
void RecusaAbertura(TRespostaImpressora& resposta, int ditas)
{
    if (const TDiaFiscal dia = DiaFiscalDaRecusa(resposta.Mensagens()); dia != TDiaFiscal::Aberto) {
        MostraMensagem(ItemNaoVendido(dia) + resposta.Anexo(), mtInformacao);
    } else {
        resposta.Libera();
        if (MensagensMostradas() == ditas)
            MostraMensagem(QStringLiteral("A impressora não abriu o cupom.\rO item não foi vendido."), mtAlerta);
    }
    if (ColProdutos()->NumeroItens() == 0)
        MensagemStatus(0);
}

bool AbreCupomFila(const Passo& p)
{
    p.Log(QStringLiteral("Thread - Verifica se deve abrir o cupom ") + p.numero);
    QString documento = p.controle.GetDocConsumidor();
    if (!p.params.ParamEcf.usacat52) {
        const TEncerramento* enc = p.impressora.Encerramento();
        documento = enc && enc->GetCliente() ? enc->GetCliente()->GetCGCCPF() : QString();
    }
    // A document a refused print left open would make the printer refuse the coupon.
    if (!p.controle.GetCupomAberto())
        ConfereDocumentoPendente();
    const int ditas = MensagensMostradas();
    TRespostaImpressora resposta(p.impressora);
    if (!p.impressora.AbreCupom(documento)) {
        p.Log(QStringLiteral("Thread - Não conseguiu abrir o cupom ") + p.numero);
        p.controle.SetCupomAberto(false);
        p.Corta();
        RecusaAbertura(resposta, ditas);
        return false;
    }
    p.controle.SetCupomAberto(true);
    return true;
}

// Polled with a sleep and a bound, handling window messages meanwhile.
bool AguardaImpressora(const Passo& p)
{
    for (int consulta = 0; consulta < espera.consultas; ++consulta) {
        if (!p.impressora.VerificaImprimindo())
            return true;
        QElapsedTimer decorrido;
        decorrido.start();
        while (decorrido.elapsed() < espera.intervaloMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, espera.intervaloMs);
            QThread::msleep(5);
        }
    }
    p.Log(QStringLiteral("Thread - Impressora ocupada, item não vendido ") + p.numero);
    p.Corta();
    MostraMensagem(QStringLiteral("A impressora não terminou de imprimir.\rO item não foi vendido."), mtAlerta);
    return false;
}

bool ConfereEstoqueFila(const Passo& p, TProduto& item)
{
    const QString codigo = item.GetCodProd();
    p.Log(QStringLiteral("Thread - Entrou na conferência de estoque do produto ") + codigo);
    TGuardaProcesso token(ProcUnic());
    if (!p.banco.VerificaEstoqueItem(item)) {
        token.Devolve();
        p.Log(QStringLiteral("Thread - Produto ") + codigo + QStringLiteral(" sem estoque"));
        MostraMensagem(QStringLiteral("O Item: ") + Funcoes()->PreencheZeros(QString::number(p.indice + 1), 4)
                           + QLatin1Char(' ') + codigo + QLatin1Char('-') + item.GetDescricao()
                           + QStringLiteral("\rnão possui estoque suficiente!"),
                       mtAlerta);
        p.Corta();
        return false;
    }
    const QString serie = item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString();
    if (!serie.isEmpty() && !p.banco.VerificaNumeroSerie(codigo, serie)) {
        token.Devolve();
        p.Log(QStringLiteral("Thread - Serial ") + serie + QStringLiteral(" não disponível para o produto ") + codigo);
        MostraMensagem(QStringLiteral("Serial Não Disponivel Para Esta Filial (") + serie + QStringLiteral(")!"),
                       mtAlerta);
        p.Corta();
        return false;
    }
    return true;
}

// While the item step opens its transaction, a failure to open it names the item.
struct GravandoItem {
    explicit GravandoItem(TControlePDV& c) : controle(c) { controle.SetGravandoItem(true); }
    ~GravandoItem() { controle.SetGravandoItem(false); }
    GravandoItem(const GravandoItem&) = delete;
    GravandoItem& operator=(const GravandoItem&) = delete;
    TControlePDV& controle;
};

// The token is taken only when free and no other section's transaction is active, so the
// nested-start rule can never make this step commit another section's work.
void IniciaSecaoBanco(const Passo& p, TGuardaProcesso& token)
{
    token.Retoma();
    while (p.banco.TransacaoAtiva()) {
        token.Devolve();
        QCoreApplication::processEvents(QEventLoop::AllEvents, espera.intervaloMs);
        QThread::msleep(5);
        token.Retoma();
    }
    p.banco.IniciaTransacao(1);
}

// The fuelling leaves the pending list in the item's own transaction, so a refused item
// or a cut leaves it pending and a sold one can never be sold again.
void ExcluiAbastecimentoDoItem(const Passo& p)
{
    TAbastecimento* abastecimento = p.Item()->GetAbastecimento();
    if (!abastecimento)
        return;
    TColAbastecimento selecao(TColAbastecimento::Posse::Selecao);
    selecao.Seleciona(abastecimento);
    if (!p.banco.ExcluiAbastecimento(selecao))
        throw ErroBancoDados(QStringLiteral("O abastecimento do item não foi baixado."));
}

void GravaItemFila(const Passo& p, TGuardaProcesso& token)
{
    p.Log(QStringLiteral("Thread - Abre a transação no banco de dados ") + p.numero);
    {
        const GravandoItem marca(p.controle);
        IniciaSecaoBanco(p, token);
    }
    p.Log(QStringLiteral("Thread - Grava Encerra e VendPdv ") + p.numero);
    if (!p.banco.GravaItemVenda())
        throw ErroBancoDados(QStringLiteral("O item não foi gravado."));
    ExcluiAbastecimentoDoItem(p);
    const TEncerramento* enc = p.impressora.Encerramento();
    const bool pedidoImportado = enc && enc->GetPedido() && !enc->GetPedido()->GetCodigo().isEmpty();
    if (!(p.params.ParamEcf.PrioridadeEstoqueECF == QLatin1String("S") && pedidoImportado)) {
        p.Log(QStringLiteral("Thread - Baixa o estoque do produto vendido ") + p.numero);
        p.banco.BaixaEstoqueItem(p.indice);
    }
    token.Devolve();
}

void DesfazECorta(const Passo& p, TGuardaProcesso& token, int corte)
{
    token.Retoma();
    p.banco.DesfazTransacao(1);
    CortaFila(corte);
    token.Devolve();
}

// Nothing printed yet. A back end that could not take the item's writes back, but holds no
// transaction open, keeps them to take back before its next transaction (the table files'
// journal): the item is refused like any other and the till sells again as soon as the
// writes go through. A transaction still open stops the step, which ends the program.
void RecusaItem(const Passo& p, TGuardaProcesso& token)
{
    try {
        DesfazECorta(p, token, p.indice);
    } catch (const std::exception& e) {
        if (p.banco.TransacaoAtiva())
            throw;
        p.Log(QStringLiteral("Thread - Rollback pendente para a próxima transação ") + p.numero + QLatin1Char(' ')
              + TextoExcecao(e));
        CortaFila(p.indice);
        token.Devolve();
    }
}

// After the printer accepted the item, nothing may drop it silently: a failed commit
// cancels it on the printer too, or ends the program when even that is refused.
void TrataFalhaAposImpressao(const Passo& p, TGuardaProcesso& token, const QString& motivo)
{
    p.Log(QStringLiteral("Thread - Gerou excessão na venda do item: ") + p.numero + QLatin1Char(' ') + motivo);
    DesfazECorta(p, token, p.indice + 1);
    p.Log(QStringLiteral("Thread - Rollback no banco de dados ") + p.numero);
    const QString texto = QStringLiteral("Erro ao Efetuar Venda:\r") + motivo;
    if (!p.impressora.CancelaItem(p.indice + 1)) {
        p.Log(QStringLiteral("Thread - Item ") + p.numero
              + QStringLiteral(" impresso e não gravado; cancelamento recusado; programa encerrado"));
        MostraMensagem(texto
                           + QStringLiteral("\rO item foi impresso mas não foi gravado.\r"
                                            "O programa será encerrado e o cupom cancelado ao reiniciar."),
                       mtErro);
        // Nothing stays pending, so no step runs again while the program ends.
        p.Corta();
        EncerraComCupomAberto();
        return;
    }
    p.banco.CancelaItemVendido(p.indice);
    p.fila.CancelaItem(p.indice);
    p.controle.IncrementaIndiceItem();
    p.Log(QStringLiteral("Thread - Item cancelado na impressora ") + p.numero);
    MostraMensagem(texto + QStringLiteral("\rO item foi cancelado na impressora."), mtErro);
}

// The commit of an item the printer took failed: its request may still have reached the
// server (stopped, or its answer lost), where it may yet take effect.
struct ConfirmacaoIncerta : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void ItemConfirmado(const Passo& p);

void ConfirmaItemFila(const Passo& p, TGuardaProcesso& token)
{
    p.Log(QStringLiteral("Thread - Confirma a transação da venda ") + p.numero);
    token.Retoma();
    p.banco.ConfirmaItemVenda(p.indice);
    try {
        p.banco.ConfirmaTransacao(1);
    } catch (const std::exception& e) {
        throw ConfirmacaoIncerta(TextoExcecao(e).toStdString());
    }
    token.Devolve();
    ItemConfirmado(p);
}

// Whether the failed commit took effect decides what the printer must do, so the item is
// cancelled there only once the database, after the transaction ended, holds no row of it;
// a row there means the item is sold on both. The question belongs to the same turn as the
// commit, so a server that let the commit wait its whole bound is not waited on again: the
// item stays undecided on paper, the coupon waits for the answer (ItemIncerto.h), and the
// sale screen's watch asks again once the server answers.
void TrataConfirmacaoIncerta(const Passo& p, TGuardaProcesso& token, const QString& motivo)
{
    token.Retoma();
    p.banco.DesfazTransacao(1);
    bool gravado = false;
    try {
        gravado = p.banco.ItemGravado(p.indice);
    } catch (const std::exception& e) {
        token.Devolve();
        p.Log(QStringLiteral("Thread - Item ") + p.numero
              + QStringLiteral(" impresso e sem resposta da gravação; o cupom aguarda: ") + TextoExcecao(e));
        ItemGravacaoIncerta(p.indice, motivo);
        return;
    }
    token.Devolve();
    if (!gravado) {
        TrataFalhaAposImpressao(p, token, motivo);
        return;
    }
    p.Log(QStringLiteral("Thread - A gravação do item ") + p.numero
          + QStringLiteral(" chegou ao banco de dados apesar da falha: ") + motivo);
    ItemConfirmado(p);
}

void ItemConfirmado(const Passo& p)
{
    p.Log(QStringLiteral("Thread - Confirmou a transação da venda do item ") + p.numero);
    p.controle.IncrementaIndiceItem();
    const int novo = p.controle.GetIndiceItem();
    p.Log(QStringLiteral("Thread - Incrementou o Item de ") + p.numero + QStringLiteral(" para ")
          + QString::number(novo));
    p.Log(QStringLiteral("Thread - Finalizou a venda do item ") + QString::number(novo - 1));
}

// A printer that took the item but refused its discount answers True with the discount
// cleared: the row written before the printer is set to what was sold before it commits.
void AcertaDescontoRecusado(const Passo& p, TGuardaProcesso& token, double descontoGravado)
{
    const TProduto* item = p.Item();
    if (!item || item->GetVlrDesc() == descontoGravado)
        return;
    p.Log(QStringLiteral("Thread - Desconto recusado pela impressora, item regravado sem ele ") + p.numero);
    token.Retoma();
    p.banco.GravaOperacaoItem(QStringLiteral("D"), p.indice);
    token.Devolve();
}

// The printer adds the item's gross amount to its grand total the moment it takes it; noted
// first, so a start-up after a run that ended before the total was stored accepts the gap.
// The demonstration printer's total never moves, so there is no gap to explain and its
// items spare the synced write.
void AnotaEnvio(const Passo& p)
{
    if (EhImpressoraDemonstracao(p.impressora))
        return;
    if (const TProduto* item = p.Item())
        AnotaItemEnviado(*Funcoes(), item->GetQuantidade() * item->GetPreco());
}

// A grand total that could not be stored does not undo an item that is on paper.
QString GravaGrandeTotal()
{
    try {
        Funcoes()->GravaGT();
    } catch (const std::exception& e) {
        return TextoExcecao(e);
    }
    return {};
}

void GravaEImprime(const Passo& p)
{
    TGuardaProcesso real(ProcUnic(), TGuardaProcesso::Adiado);
    bool impresso = false;
    try {
        GravaItemFila(p, real);
        p.Log(QStringLiteral("Thread - Irá vender o item na impressora: ") + p.numero);
        AnotaEnvio(p);
        const double descontoGravado = p.Item()->GetVlrDesc();
        if (!p.impressora.VendeItem()) {
            p.Log(QStringLiteral("Thread - Não conseguiu vender o item na impressora ") + p.numero);
            DesfazECorta(p, real, p.indice);
            p.Log(QStringLiteral("Thread - Rollback no banco de dados ") + p.numero);
            return;
        }
        impresso = true;
        AcertaDescontoRecusado(p, real, descontoGravado);
        const QString falhaGT = GravaGrandeTotal();
        ConfirmaItemFila(p, real);
        if (!falhaGT.isEmpty())
            MostraMensagem(QStringLiteral("O item foi vendido, mas o grande total não foi gravado:\r") + falhaGT,
                           mtErro);
    } catch (const ConfirmacaoIncerta& e) {
        TrataConfirmacaoIncerta(p, real, QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        if (impresso) {
            TrataFalhaAposImpressao(p, real, TextoExcecao(e));
            return;
        }
        const QString motivo = TextoExcecao(e);
        p.Log(QStringLiteral("Thread - Gerou excessão na venda do item: ") + p.numero + QLatin1Char(' ') + motivo);
        // A database that stopped answering says nothing of the sale itself: what was not sold
        // and that the coupon stays open are said before it (the cut drops them from the queue).
        const QString naoVendidos =
            FalaDeConexaoPerdida(motivo) ? ItensNaoVendidos(p.indice) + QLatin1Char('\r') : QString();
        // Rolled back before the message, whose event loop must find no open transaction.
        RecusaItem(p, real);
        p.Log(QStringLiteral("Thread - Rollback no banco de dados ") + p.numero);
        MostraMensagem(QStringLiteral("Erro ao Efetuar Venda:\r") + naoVendidos + motivo, mtErro);
    }
}

} // namespace

TEsperaImpressora DefineEsperaImpressora(TEsperaImpressora nova)
{
    return std::exchange(espera, nova);
}

void VendeItemDaFila()
{
    ExigeThreadInterface("VendeItemDaFila");
    const Passo p;
    if (!p.ItemPendente() || !p.Item())
        return;
    // Every key that queues an item waits for an undecided one first; whatever queued one
    // past them is refused the same way.
    if (!ConcluiItemIncerto(TEsperaGravacao::Item)) {
        p.Corta();
        return;
    }
    if (!ConfereGaveta(p))
        return;
    ObtemDocumentoConsumidor(p);
    // The dialog let window messages run: the sale may have changed under it.
    if (!p.ItemPendente())
        return;
    TProduto* item = p.Item();
    if (!item)
        return;
    if (!p.params.ParamEcf.ImprimeGradeCupom)
        item->SetDescGrade(QString());
    // The stock is checked before the coupon opens: an item refused as the coupon's first
    // would otherwise leave an empty coupon on the printer for the operator to cancel.
    if (!ConfereEstoqueFila(p, *item) || !AbreCupomFila(p) || !AguardaImpressora(p))
        return;
    GravaEImprime(p);
}
