/*
 * Turns the sale screen's function keys into panel handlers, each opening its screen through the
 * Dialogos registry once its checks have passed. TeclaFuncao picks the handler; the handlers weigh
 * the item queue, an item still undecided, a coupon closing not yet recorded, the printer's
 * identity and the operator's shift, each in its own order. The facts they share (coupon, printer,
 * settings, item list) come from the context accessors, so they are read again after every dialog.
 * The free functions at the top serve handlers defined elsewhere as well.
 */
#include "core/tela/TeclasFuncao.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/Dialogos.h"
#include "core/controle/ItemIncerto.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/tela/ParametroSim.h"

#include <QtCore/QCoreApplication>

namespace {

bool Posto()
{
    return Sim(ParamsEcf()->ParamEcf.UsaPosto);
}

bool CupomAberto()
{
    return ControlePDV()->GetCupomAberto();
}

// A DAV object can exist with a blank code; only a non-blank code counts as an import.
bool DavImportado(const TDAV* dav)
{
    return dav && !dav->GetCodigo().trimmed().isEmpty();
}

} // namespace

bool FilaVendida()
{
    return !ItensPendentes();
}

// There is no time limit: it returns only once the queue is empty. Events are handled meanwhile,
// user input included, so other handlers can run inside this call, and callers must read the
// coupon state again afterwards.
void AguardaFilaVendida()
{
    while (ItensPendentes())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

bool IdentidadeImpressora()
{
    // The second check runs only when the first passes, so a wrong serial stops here without the
    // grand total being compared.
    return ImpressoraFiscal()->ConfereSerie() && Funcoes()->VerificaSerieGT();
}

// Outside station mode this passes without asking the database. With no operator the search gets
// an empty salesman code, and a blank shift in the answer counts as none.
bool ConfereTurno()
{
    if (!Posto())
        return true;
    const TOperador* operador = ControlePDV()->GetOperador();
    QString turno;
    DmPdvFisc()->BuscaTurnoAtual(operador ? operador->GetCodVendedor() : QString(), turno);
    if (!turno.trimmed().isEmpty())
        return true;
    MostraMensagem(QStringLiteral("Não há turno aberto para esse operador!"), mtInformacao);
    return false;
}

// True means the key was consumed, even when its handler then refused to open anything; the screen
// must not process it again.
bool TTeclasFuncao::TeclaFuncao(int tecla)
{
    switch (tecla) {
    case Qt::Key_F1:
        if (!Posto())
            return false;
        PanelSalaEsperaClick();
        return true;
    case Qt::Key_F5:
        PanelClienteClick();
        return true;
    case Qt::Key_F7:
        PanelNovartisClick();
        return true;
    case Qt::Key_F8:
        PanelPrecoClick();
        return true;
    case Qt::Key_F9:
        PanelDAVClick();
        return true;
    case Qt::Key_F10:
        PanelMenuFiscalClick();
        return true;
    case Qt::Key_F11:
        IniciaEncerramento();
        return true;
    case Qt::Key_F12:
        PanelFuncoesClick();
        return true;
    default:
        return false;
    }
}

void TTeclasFuncao::PanelClienteClick()
{
    if (FilaVendida())
        Dialogos::PesquisaCliente.Abre();
}

// An empty answer enters nothing. The code goes in without a quantity, so whatever the quantity
// box holds is what gets sold.
void TTeclasFuncao::PanelPrecoClick()
{
    if (!FilaVendida())
        return;
    const QString codigo = Dialogos::ConsultaPreco.Abre();
    if (!codigo.isEmpty())
        tela_.EntraProduto(codigo, std::nullopt);
}

// The import settings are tried in a fixed order: comandas, DAV file, pedido, orçamento. With both
// ImportaPedido and ImportaOrcamento on, the pedido screen opens.
void TTeclasFuncao::PanelDAVClick()
{
    if (!tela_.PainelDAVVisivel() || !ConcluiItemIncerto(TEsperaGravacao::Item))
        return;
    const TParamTabelaEcf& p = ParamsEcf()->ParamEcf;
    // Comandas may be added to a coupon already open; the other kinds of import must start with
    // none.
    if (!Sim(p.ImportaComanda) && CupomAberto()) {
        MostraMensagem(QStringLiteral("Para importar um novo DAV,\rfinalize ou cancele o cupom."), mtInformacao);
        return;
    }
    if (!IdentidadeImpressora() || !ConfereTurno())
        return;
    if (Sim(p.ImportaComanda)) {
        MensagemStatus(59);
        Dialogos::ImportaComandas.Abre();
        // The coupon is asked about again because the import may have opened one or left none; the
        // status follows what is true now.
        if (CupomAberto()) {
            tela_.EscondeFoto();
            MensagemStatus(1);
        } else {
            MensagemStatus(0);
        }
    } else if (Sim(p.ImpDocAuxVenda)) {
        ImportaDAV();
    } else if (Sim(p.ImportaPedido) || Sim(p.ImportaOrcamento)) {
        (Sim(p.ImportaPedido) ? Dialogos::ImportaPedido : Dialogos::ImportaOrcamento).Abre();
        // The item count tells whether the import brought anything; with an empty list the photo
        // stays.
        if (ColProdutos()->NumeroItens() > 0)
            tela_.EscondeFoto();
    } else {
        MostraMensagem(QStringLiteral("Sistema não esta configurado para importação de DAV.Alguma falha pode ter "
                                      "ocorrido no momento da configuraçãoEntre em contato do o suporte da ZUV "
                                      "Informatica."),
                       mtInformacao);
    }
}

void TTeclasFuncao::PanelMenuFiscalClick()
{
    // A coupon the printer closed whose closing waits for the database is no open coupon: it
    // is recorded first when the database takes it now, and the menu opens; otherwise the
    // operator learns what the menu waits for.
    if (const QString cortado = ControlePDV()->GetCupomNaoGravado(); !cortado.isEmpty()) {
        if (!ConcluiCupomNaoGravado(TEsperaGravacao::Funcoes)) {
            MostraMensagem(MenuFiscalAguardaGravacao(cortado), mtInformacao);
            return;
        }
        AposVendaEncerrada();
    }
    if (!ConcluiItemIncerto(TEsperaGravacao::Funcoes))
        return;
    if (CupomAberto()) {
        MostraMensagem(QStringLiteral("Opção não disponível!\rFinalize ou cancele o cupom."), mtInformacao);
        return;
    }
    // IdentidadeImpressora is split here: the grand total and the shift come first, and the serial
    // is compared just before the menu opens.
    if (!Funcoes()->VerificaSerieGT() || !ConfereTurno())
        return;
    if (ImpressoraFiscal()->ConfereSerie())
        Dialogos::MenuFiscal.Abre();
}

void TTeclasFuncao::PanelFuncoesClick()
{
    // Its cancellations and documents would change a coupon whose item is undecided.
    if (!FilaVendida() || !ConcluiItemIncerto(TEsperaGravacao::Funcoes) || !IdentidadeImpressora() || !ConfereTurno())
        return;
    // The menu offers what the printer and the books allow: a coupon the printer closed whose
    // closing the database has not recorded is recorded first when the database takes it now,
    // and the sale ends as after its closing screen; otherwise the menu greys what waits for
    // it and says why.
    if (!ControlePDV()->GetCupomNaoGravado().isEmpty() && ConcluiCupomNaoGravado(TEsperaGravacao::Funcoes))
        AposVendaEncerrada();
    // The menu receives this object so that its functions can call back into the same handlers and
    // state.
    Dialogos::FuncoesEcf.Abre(*this);
    QCoreApplication::processEvents();
    // A function may have cancelled or changed the sale, so the status is worked out afresh, not
    // put back to its earlier value.
    AtualizaStatusVenda();
}

// Derives the status message from the coupon and the imported documents alone, so it can be called
// at any moment. Without a closing object both documents count as not imported.
void TTeclasFuncao::AtualizaStatusVenda()
{
    const TParamTabelaEcf& p = ParamsEcf()->ParamEcf;
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const bool orcamento = enc && DavImportado(enc->GetOrcamento());
    const bool pedido = enc && DavImportado(enc->GetPedido());
    // A coupon closed on paper whose recording waits shows no sale (see IniciaEncerramento).
    const bool naoGravado = !ControlePDV()->GetCupomNaoGravado().isEmpty();
    if (!CupomAberto() || naoGravado) {
        // With no coupon open, an imported orçamento in assisted sale gives 37. The same case with
        // a closing still waiting to be recorded gives 0.
        MensagemStatus(p.OrcVendaAssistida && orcamento && !naoGravado ? 37 : 0);
        tela_.FocaPrimeiroCampo();
        return;
    }
    // Sales by DAV only stop at this message; the ones below are not sent.
    if (p.ExigeImportacaoDav && Sim(p.ImpDocAuxVenda) && orcamento) {
        MensagemStatus(13);
        return;
    }
    // The order matters, since later messages follow earlier ones: a coupon with both documents,
    // outside assisted sale, sends 1, 11 and then 22, so the pedido has the last word.
    MensagemStatus(1);
    if (orcamento && !p.OrcVendaAssistida)
        MensagemStatus(11);
    if (pedido)
        MensagemStatus(22);
}
