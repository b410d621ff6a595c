// F7: the benefit card's eligibility, and the coupon's cancellation when the operator ends
// a benefit transaction that already validated products.
#include "core/tela/TeclasFuncao.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/GuardaTransacao.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEmpresa.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>
#include <exception>

namespace {

bool CancelaNoBancoENaImpressora(bool cupomAberto)
{
    try {
        return DmPdvFisc()->CancelaCupomAtual() && CancelaCupomNaImpressora(*DmPdvFisc(), cupomAberto);
    } catch (const std::exception& e) {
        MostraMensagem(TextoExcecao(e), mtErro);
        return false;
    }
}

} // namespace

void TTeclasFuncao::CancelaCupomNovartis()
{
    // The token and the transaction go back however the cancellation ends: a database that
    // fails midway must not leave the till busy for good.
    const TGuardaProcesso token(ProcUnic(), TGuardaProcesso::SemEsperar);
    TDmPdvFisc& dm = *DmPdvFisc();
    // read first: a driver may clear the coupon flag itself when it cancels
    const bool cupomAberto = ControlePDV()->GetCupomAberto();
    TGuardaTransacao transacao(dm);
    if (!CancelaNoBancoENaImpressora(cupomAberto))
        return;
    transacao.Confirma();
    DesmarcaFimCupom(TFimCupom::Cancelamento);
    // committed before the export is written: a file that cannot be written must not
    // undo what the printer already cancelled
    ControlePDV()->ExportaCancelamento(cupomAberto);
    ControlePDV()->SetCupomAberto(false);
    ControlePDV()->NovaVenda();
    ControlePDV()->CartaoNovartis()->LimpaTransacao();
    ControlePDV()->CartaoNovartisPagamento()->LimpaTransacao();
}

void TTeclasFuncao::PanelNovartisClick()
{
    if (!tela_.PainelNovartisVisivel() || !IdentidadeImpressora() || !ConfereTurno())
        return;
    std::unique_ptr<TFilial> filial = DmPdvFisc()->BuscaFilial();
    MensagemStatus(52);
    QCoreApplication::processEvents();
    tela_.CursorEspera(true);
    const auto cursor = qScopeGuard([this] { tela_.CursorEspera(false); });
    TCartaoNovartis& cartao = *ControlePDV()->CartaoNovartis();
    const bool produtosValidados = cartao.TransacaoEmAndamento();
    if (cartao.VerificaElegibilidade(filial ? filial->GetCGC() : QString(), ParamsEcf()->LocalConfig.PDV)) {
        MostraMensagem(QStringLiteral("Elegibilidade Concluída com sucesso!"), mtInformacao);
        tela_.MostraAutenticacaoNovartis();
    } else if (produtosValidados) {
        cartao.LimpaTransacao();
        MostraMensagem(QStringLiteral("Transação Cancelada pelo Operador. O cumpom será cancelado!"), mtAlerta);
        CancelaCupomNovartis();
    }
    MensagemStatus(0);
}
