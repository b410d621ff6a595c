#include "closing/operador/CancelaUltimoCupom.h"

#include "closing/kit/Direitos.h"
#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/CancelamentoEmCurso.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/RegistraFechamento.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/DocumentoImpressora.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/MensagensDriver.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"
#include "core/registros/classOperador.h"

#include <exception>

namespace {

bool PodeCancelar(bool cupomAberto)
{
    if (!DmPdvFisc()->VerificaCaixaAberto()) {
        Informa(QStringLiteral("Caixa Não Aberto Para Este Usuário"));
        return false;
    }
    return LiberaFuncao(cupomAberto ? &TOperador::GetCancelaCupomAtual : &TOperador::GetCancelaVenda);
}

// A closed coupon's cancellation is marked while the printer runs it: the keys the database
// step just read and the printer's document counter.
void MarcaCancelamento()
{
    TZuvImp& impressora = *ImpressoraFiscal();
    TCancelamentoEmCurso marca;
    impressora.RetornaCOO(marca.cupom);
    marca.cooAntes = impressora.RetornaNumeroCOO();
    MarcaCancelamentoEmCurso(marca);
}

// The database and the printer refuse with messages of their own; a failure that raises is
// told here, after the rollback.
bool CancelaNoBancoENaImpressora(bool cupomAberto)
{
    TDmPdvFisc& banco = *DmPdvFisc();
    QString falha;
    try {
        TGuardaTransacao transacao(banco);
        if (!banco.CancelaCupomAtual()) {
            transacao.Desfaz();
            return false;
        }
        if (!cupomAberto)
            MarcaCancelamento();
        if (!CancelaCupomNaImpressora(banco, cupomAberto)) {
            transacao.Desfaz();
            return false;
        }
        if (!cupomAberto)
            banco.GravaDocumentoEmitido(DocumentoDaImpressora(QStringLiteral("NC")));
        transacao.Confirma();
        DesmarcaCancelamentoEmCurso();
        DesmarcaFimCupom(TFimCupom::Cancelamento);
        return true;
    } catch (const std::exception& e) {
        falha = TextoExcecao(e);
    }
    MostraMensagem(QStringLiteral("Erro ao Cancelar o Cupom.\rMotivo: ") + falha, mtInformacao);
    return false;
}

QString Coo(int numero)
{
    return QString::number(numero).rightJustified(6, u'0');
}

// "REDECARD, documento 000123456, R$ 17,90": the card payments of a coupon that its
// cancellation leaves standing at the network.
QString CartoesDoCupom(const QString& cupom)
{
    try {
        const std::unique_ptr<TColCartoes> cartoes = DmPdvFisc()->BuscaCartoesCupom(cupom);
        QStringList descritos;
        for (int i = 0; cartoes && i < cartoes->Count(); ++i) {
            const TCartao& c = *cartoes->GetCartao(i);
            descritos << QStringLiteral("%1, documento %2, R$ %3")
                             .arg(c.GetRede(), c.GetNsuDocumento(), FormataNumeroBr(c.GetVlrConvenio(), 2));
        }
        return descritos.join(QStringLiteral("; "));
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Cartões do cupom %1 não lidos: %2").arg(cupom, TextoExcecao(e)));
        return {};
    }
}

bool CupomAntesDosComprovantes()
{
    // A card's vouchers, a few at most, stand between the coupon and the last document.
    constexpr int kComprovantesAposCupom = 10;
    TZuvImp& impressora = *ImpressoraFiscal();
    int ultimo = 0;
    {
        const TMensagensDesligadas semMensagens(impressora);
        ultimo = CooDocumentoImpresso(impressora);
    }
    if (ultimo <= 0 || SituacaoFechamento(Coo(ultimo)) != 0)
        return false;
    for (int coo = ultimo - 1; coo > 0 && coo >= ultimo - kComprovantesAposCupom; --coo) {
        const int situacao = SituacaoFechamento(Coo(coo));
        if (situacao == 0)
            continue;
        const QString cartoes = situacao == 2 ? CartoesDoCupom(Coo(coo)) : QString();
        if (cartoes.isEmpty())
            return false;
        Informa(QStringLiteral("O cupom %1 não pode mais ser cancelado: depois dele a impressora emitiu o comprovante "
                               "do cartão (COO %2), e ela só cancela o último documento emitido.\rO cupom continua "
                               "válido e o cartão continua cobrado (%3): nada foi cancelado, e a transação do cartão "
                               "não deve ser cancelada.")
                    .arg(Coo(coo), Coo(ultimo), cartoes));
        return true;
    }
    return false;
}

// The printer cancels only its last document. A closed coupon whose card vouchers came after
// it is out of its reach: told with the reason and what it means for the card, and the
// printer is not asked. True when it is so; a database that cannot tell leaves it to the
// printer.
bool CupomAlemDosComprovantes()
{
    try {
        return CupomAntesDosComprovantes();
    } catch (const std::exception& e) {
        EscreveLog(QStringLiteral("Último cupom não conferido antes do cancelamento: ") + TextoExcecao(e));
        return false;
    }
}

// The network keeps a card charge the coupon's cancellation cannot undo: the operator is told
// to cancel it.
void AvisaCartoesDoCupomCancelado(const QString& cupom)
{
    const QString cartoes = CartoesDoCupom(cupom);
    if (cartoes.isEmpty())
        return;
    Alerta(QStringLiteral("O cupom %1 foi cancelado, mas o cartão que o pagou continua cobrado: %2.\rCancele essa "
                          "transação no menu de funções, em \"Funções do TEF\", \"Cancelamento\", com o cupom %1.")
               .arg(cupom, cartoes));
}

void PreparaNovaVenda(const std::function<void()>& encerraVendaContrato)
{
    TControlePDV& controle = *ControlePDV();
    controle.SetCupomAberto(false);
    controle.NovaVenda();
    controle.CartaoNovartis()->LimpaTransacao();
    controle.CartaoNovartisPagamento()->LimpaTransacao();
    if (ParamsEcf()->ParamEcf.UsaPosto == QLatin1String("S") && encerraVendaContrato)
        encerraVendaContrato();
}

} // namespace

bool CancelaUltimoCupom(const std::function<void()>& encerraVendaContrato)
{
    if (!Confirma(QStringLiteral("Confirma Cancelamento do Último Cupom?")))
        return false;
    // A coupon the printer closed whose closing the database has not recorded yet is no open
    // coupon: its closing is recorded first, and it is then cancelled as the closed coupon it
    // is, so the books hold its closing and its cancellation in the paper's order. While the
    // database cannot take it, nothing is cancelled: a cancellation the books took alone would
    // leave the closing's note to be recorded over the cancelled coupon.
    if (!ConcluiCupomNaoGravado(TEsperaGravacao::Cancelamento))
        return false;
    const bool cupomAberto = ControlePDV()->GetCupomAberto();
    if (!PodeCancelar(cupomAberto))
        return false;
    if (!cupomAberto && CupomAlemDosComprovantes())
        return false;
    // The closed coupon the cancellation takes: the printer's last document.
    QString fechado;
    if (!cupomAberto) {
        const TMensagensDesligadas semMensagens(*ImpressoraFiscal());
        fechado = Coo(CooDocumentoImpresso(*ImpressoraFiscal()));
    }
    bool cancelado = false;
    {
        TGuardaProcesso ocupado(ProcUnic());
        cancelado = CancelaNoBancoENaImpressora(cupomAberto);
        if (cancelado)
            ControlePDV()->ExportaCancelamento(cupomAberto);
        else if (!cupomAberto)
            // A failure told after the printer cancelled (a lost reply, a failed commit):
            // the database follows the printer.
            cancelado = ConcluiCancelamentoEmCurso();
        if (cancelado)
            PreparaNovaVenda(encerraVendaContrato);
    }
    Funcoes()->SincronizaVendas();
    if (cancelado && !cupomAberto)
        AvisaCartoesDoCupomCancelado(fechado);
    return cancelado;
}
