#include "core/controle/CartaoDoDocumento.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/StatusDoPasso.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/controle/LiquidacaoAnotada.h"
#include "core/controle/NotaDocumento.h"
#include "core/controle/RegistraFechamento.h"
#include "core/controle/RepeticaoImpressao.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassTef.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"
#include "core/registros/classEncerramento.h"

#include <QtCore/QCoreApplication>

#include <exception>
#include <optional>

namespace {

constexpr int kStatusComprovanteTef = 24;
constexpr int kStatusConfirmandoTef = 31;
constexpr int kTransacaoPendente = -1;

using Tipo = TDocumentoDoCartao::Tipo;

void StatusCartao(int codigo)
{
    MensagemStatus(codigo);
    QCoreApplication::processEvents();
}

// The network took nothing, so the document's card row must not stand for a payment. A
// failure to mark it is told: the undo itself went.
void MarcaCartaoCancelado(const QString& cupom, const QString& identificacao)
{
    if (cupom.trimmed().isEmpty() || identificacao.trimmed().isEmpty() || !DmPdvFisc())
        return;
    try {
        TGuardaTransacao transacao(*DmPdvFisc());
        DmPdvFisc()->CancelaCartaoCupom(cupom, identificacao);
        transacao.Confirma();
    } catch (const std::exception& e) {
        const QString texto =
            QStringLiteral("O cartão da transação TEF desfeita não foi marcado como cancelado.\rMotivo: ")
            + TextoExcecao(e);
        EscreveLog(texto);
        MostraMensagem(texto, mtErro);
    }
}

// The receipt a settlement's note names: the one the printer issued, else the COO the card
// was asked for.
QString ReciboDaNota(const TNotaDocumento& nota, const QString& cupom)
{
    for (const TDemaisDocumentos& documento : nota.documentos)
        if (documento.COO > 0)
            return QString::number(documento.COO).rightJustified(6, u'0');
    return cupom;
}

std::optional<TNotaDocumento> NotaDaLiquidacao(const QString& identificacao)
{
    for (const TNotaDocumento& nota : LeNotasDocumentos())
        if (LiquidacaoDoCartao(nota.dados.liquidacao, identificacao))
            return nota;
    return std::nullopt;
}

void TiraLiquidacaoDosLivros(const QString& identificacao)
{
    if (std::optional<TNotaDocumento> nota = NotaDaLiquidacao(identificacao))
        DesfazCartaoDaLiquidacao(*nota);
}

// Where the printer stands with the coupon of that number; a printer that does not tell is
// taken to have printed it, the case that asks the most of the operator.
Tipo SituacaoNaImpressora(int coo)
{
    TZuvImp* impressora = ImpressoraFiscal();
    if (!impressora || coo <= 0)
        return Tipo::CupomImpresso;
    const TMensagensDesligadas semMensagens(*impressora);
    try {
        if (impressora->ExisteCupomAberto())
            return impressora->RetornaNumeroCOO() == coo ? Tipo::CupomAberto : Tipo::CupomImpresso;
        const int ultimo = CooDocumentoImpresso(*impressora);
        if (ultimo > 0 && coo > ultimo)
            return Tipo::NaoImpresso;
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Situação do cupom %1 na impressora não lida: %2").arg(coo).arg(TextoExcecao(e)));
    }
    return Tipo::CupomImpresso;
}

// A closing recorded whole filed the network's receivable with it.
bool FechamentoGravado(const QString& cupom)
{
    try {
        return SituacaoFechamento(cupom) == 2;
    } catch (const std::exception&) {
        return false;
    }
}

// A retry prints every card's voucher again, in list order, up to the first failure.
bool ReimprimeComprovantes(const TColCartoes& cartoes)
{
    for (int i = 0; i < cartoes.Count(); ++i)
        if (!ControlePDV()->ImprimeComprovanteTef(cartoes.GetCartao(i)->GetLinhasComprovante()))
            return false;
    return true;
}

// `identificacao` names the card's row: the one the card dialog recorded.
bool Desfaz(TTef& tef, int bandeira, const TDocumentoDoCartao& documento, const QString& identificacao)
{
    const QString cupom = tef.Cupom;
    // The coupon the transaction was asked for, when the caller did not name it.
    TDocumentoDoCartao nomeado = documento;
    if (nomeado.cupom.isEmpty())
        nomeado.cupom = cupom.trimmed();
    const bool desfeita = tef.NaoConfirmaComAviso(bandeira, AvisoCartaoDesfeito(nomeado));
    EscreveLog(QStringLiteral("Transação TEF %1 do documento %2 %3.")
                   .arg(identificacao, cupom, desfeita ? QStringLiteral("desfeita") : QStringLiteral("não desfeita")));
    // One the manager could not take back stays pending, and is marked once it is undone.
    if (desfeita || !tef.TransacaoPendente())
        MarcaCartaoCancelado(cupom, identificacao);
    return desfeita;
}

void DesfazPendente(TTef& tef, const TDocumentoDoCartao& documento)
{
    if (documento.tipo == Tipo::Liquidacao)
        TiraLiquidacaoDosLivros(tef.Identificacao);
    Desfaz(tef, kTransacaoPendente, documento, tef.Identificacao);
}

QString DocumentoPago(const TDocumentoDoCartao& documento)
{
    switch (documento.tipo) {
    case Tipo::Desconhecido:
        return {};
    case Tipo::NaoImpresso:
        return QStringLiteral(", que pagava o documento COO %1,").arg(documento.cupom);
    case Tipo::Liquidacao:
        return QStringLiteral(", que pagava %1 (recibo COO %2),").arg(documento.liquidacao, documento.cupom);
    case Tipo::CupomAberto:
    case Tipo::CupomImpresso:
        break;
    }
    return QStringLiteral(", que pagava o cupom %1,").arg(documento.cupom);
}

// The transaction stays on the manager's side as it was: the next start finds it and undoes
// it, naming its document then as it does for any transaction found pending.
QString AvisoCartaoQueFicaPendente(const TTef& tef, const TDocumentoDoCartao& documento)
{
    QString aviso = QStringLiteral("A transação TEF pendente%1 não pôde ser desfeita agora: o gerenciador TEF não "
                                   "está ativo ou não respondeu.")
                        .arg(DocumentoPago(documento));
    if (!tef.RedePendente().isEmpty())
        aviso += QStringLiteral("\rRede: ") + tef.RedePendente();
    if (!tef.DocumentoPendente().isEmpty())
        aviso += QStringLiteral("\rDocumento: ") + tef.DocumentoPendente();
    if (tef.ValorPendente() > 0)
        aviso += QStringLiteral("\rValor: ") + FormataMascaraBr(QStringLiteral("#0.00"), tef.ValorPendente());
    return aviso
           + QStringLiteral("\rEla continua pendente e será desfeita na próxima abertura do sistema, com o "
                            "gerenciador TEF ativo.\rA Redução Z será emitida.");
}

} // namespace

TDocumentoDoCartao DocumentoDoCartaoPendente(const TTef& tef)
{
    TDocumentoDoCartao documento;
    const QString cupom = tef.Cupom.trimmed();
    if (cupom.isEmpty())
        return documento;
    if (const std::optional<TNotaDocumento> nota = NotaDaLiquidacao(tef.Identificacao))
        return DocumentoDaLiquidacao(nota->dados.liquidacao, ReciboDaNota(*nota, cupom));
    documento.cupom = cupom;
    documento.tipo = SituacaoNaImpressora(cupom.toInt());
    documento.financeiro = documento.tipo == Tipo::CupomImpresso && FechamentoGravado(cupom);
    return documento;
}

bool DesfazCartaoDoDocumento(TTef& tef, int bandeira, const TDocumentoDoCartao& documento, const QString& identificacao)
{
    return Desfaz(tef, bandeira, documento, identificacao.isEmpty() ? tef.Identificacao : identificacao);
}

void DesfazCartaoPendente(TTef& tef)
{
    DesfazPendente(tef, DocumentoDoCartaoPendente(tef));
}

QString CartaoQueFicaPendente()
{
    TTef* tef = Tef();
    if (!tef || !tef->TransacaoPendente())
        return {};
    const TDocumentoDoCartao documento = DocumentoDoCartaoPendente(*tef);
    DesfazPendente(*tef, documento);
    if (!tef->TransacaoPendente())
        return {};
    const QString aviso = AvisoCartaoQueFicaPendente(*tef, documento);
    EscreveLog(aviso);
    return aviso;
}

bool ImprimeVouchersTef(TColCartoes& cartoes, const TDocumentoDoCartao& documento)
{
    StatusCartao(kStatusComprovanteTef);
    TZuvImp& impressora = *ImpressoraFiscal();
    bool impresso = ControlePDV()->ImprimeComprovanteCartoes(cartoes);
    if (!impresso) {
        impresso = RepeteImpressao(impressora, QStringLiteral("Impressora Não Responde. Tentar Novamente?"),
                                   [&] { return ReimprimeComprovantes(cartoes); });
        if (!impresso)
            impressora.FechaComprovantesPendentes();
    }
    const TCartao& ultimo = *cartoes.GetCartao(cartoes.Count() - 1);
    AcertaTransacaoTef(impresso, ultimo.GetBandeira(), ultimo.GetIdentificacao(), documento);
    return impresso;
}

void AcertaTransacaoTef(bool impresso, int bandeira, const QString& identificacao, const TDocumentoDoCartao& documento)
{
    TTef* tef = Tef();
    if (!tef || !tef->TransacaoPendente())
        return;
    if (impresso) {
        ConfirmaNoGerenciador(*tef, bandeira);
        return;
    }
    Desfaz(*tef, bandeira, documento, identificacao);
}

// The confirmation is the transaction's last step, not its document's: the document goes on
// (the settlement's commit, the closing's last papers), and its boxes must not read as if the
// manager were still being asked.
void ConfirmaNoGerenciador(TTef& tef, int bandeira)
{
    const TStatusDoPasso confirmando(kStatusConfirmandoTef);
    QCoreApplication::processEvents();
    tef.ConfirmaTransacaoTef(bandeira);
}

void AcertaCartaoDoCupomGravado(const QString& cupom)
{
    TTef* tef = Tef();
    TZuvImp* impressora = ImpressoraFiscal();
    TEncerramento* enc = impressora ? impressora->Encerramento() : nullptr;
    if (!tef || !enc || enc->GetCartoes()->Vazia() || !tef->TransacaoPendente())
        return;
    // Another document's transaction is no card of this coupon: it is settled as any found
    // outside its flow.
    if (tef->Cupom.trimmed() != cupom) {
        DesfazCartaoPendente(*tef);
        return;
    }
    TDocumentoDoCartao documento;
    documento.tipo = Tipo::CupomImpresso;
    documento.cupom = cupom;
    documento.financeiro = true;
    ImprimeVouchersTef(*enc->GetCartoes(), documento);
}
