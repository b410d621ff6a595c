/*
 * Runs the waiting room of a fuel station's till: it shows nozzles and pending fuellings, lets the
 * operator pick fuellings, and turns the picked ones into products for the sale. The nozzle and
 * pending lists are cached here and must be reloaded after a dialog may have changed them, whereas
 * the selection is shared with other dialogs. Vende, FinalizaDireto and VendaContrato check the
 * selection and set flags that record how the room was left. GeraItensAbastecimentos then consumes
 * the selection, reading the contract flag to decide which client the items are built for.
 */
#include "fuel/SalaEspera.h"

#include "closing/kit/MensagensFechamento.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/AbastecimentosSelecionados.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/LocalizaPosto.h"
#include "core/registros/classAbastecimento.h"
#include "core/registros/classBico.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/tela/TeclasFuncao.h"
#include "fuel/AbastecimentosPendentes.h"
#include "fuel/DialogosPosto.h"

namespace {

// The room's most fuellings for one coupon when the coupon's footer lists them.
constexpr int kMaximoAbastecimentosCupom = 4;

const TParamTabelaPosto& ParamPosto()
{
    return ParamsEcf()->ParaPosto;
}

TColAbastecimento& Selecao()
{
    return AbastecimentosSelecionados();
}

QString ClienteDoEncerramento()
{
    // Both the closing record and its client may be absent; an empty code then stands for no
    // client.
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    return enc && enc->GetCliente() ? enc->GetCliente()->GetCodCliente() : QString();
}

} // namespace

TSalaEspera::TSalaEspera(TTeclasFuncao& teclas) : teclas_(teclas) {}

TSalaEspera::~TSalaEspera() = default;

void TSalaEspera::Carrega()
{
    RecarregaBicos();
    RecarregaPendentes();
}

void TSalaEspera::RecarregaBicos()
{
    bicos_ = DmPdvFisc()->BuscaFechamentoBicos();
}

void TSalaEspera::RecarregaPendentes()
{
    // The search is given no nozzle code, unlike TemPendentes, and its result is the list
    // SelecionaTodos walks. A null result is read there as nothing pending.
    pendentes_ = DmPdvFisc()->BuscaAbastecimentosBico(QString());
}

bool TSalaEspera::TemPendentes(const QString& codBico) const
{
    // Asks the database on each call instead of using the cached list, and relies on a null result
    // when the nozzle has nothing pending.
    return DmPdvFisc()->BuscaAbastecimentosBico(codBico) != nullptr;
}

TSalaEspera::EstadoBico TSalaEspera::Estado(const QString& codBico) const
{
    const bool pendentes = TemPendentes(codBico);
    // The status stays empty when the station does not show pump status, which spares a query per
    // nozzle.
    QString status;
    if (ParamPosto().VisualizaStatusBomba)
        DmPdvFisc()->BuscaStatusBico(codBico, status);
    return {BotoesBicos::GlifoDoBico(ParamPosto().VisualizaStatusBomba, pendentes, status),
            BotoesBicos::Moldura(pendentes)};
}

std::vector<TSalaEspera::Encerrante> TSalaEspera::Encerrantes() const
{
    std::vector<Encerrante> linhas;
    // Follows the rows that BotoesBicos makes for the buttons, so the totalisers are listed in the
    // same order. The nozzle code is shortened to its second pair: "01.02" gives "02".
    for (const auto& linha : BotoesBicos::Linhas(bicos_.get()))
        for (const TBico* b : linha)
            linhas.push_back({b->GetCodBico().mid(3, 2), b->GetDescBico(), b->GetEncerranteInicial(),
                              b->GetEncerranteFinal(), b->GetLitrosAfericao()});
    return linhas;
}

QString TSalaEspera::InformacaoTurno() const
{
    const TOperador* operador = ControlePDV()->GetOperador();
    QString turno;
    // With no operator logged in, the shift is looked up with an empty seller code.
    DmPdvFisc()->BuscaTurnoAtual(operador ? operador->GetCodVendedor() : QString(), turno);
    return BotoesBicos::TextoTurno(turno, Relogio().Hoje());
}

bool TSalaEspera::LancamentoManual() const
{
    return !ParamPosto().UsaConcentrador;
}

bool TSalaEspera::ContratoDisponivel() const
{
    return !ControlePDV()->GetCupomAberto();
}

bool TSalaEspera::AtualizaStatus() const
{
    return ParamPosto().UsaConcentrador;
}

bool TSalaEspera::LegendaVisivel() const
{
    return ParamPosto().VisualizaStatusBomba;
}

int TSalaEspera::IntervaloAtualizacao() const
{
    return BotoesBicos::IntervaloAtualizacao(ParamsEcf()->Posto.TEMPOATUALIZASTATUS);
}

// The coupon's footer lists its fuellings' totalisers, and it has room for four.
bool TSalaEspera::ConfereLimiteCupom() const
{
    // The limit counts only when the footer option is on: four fuellings pass and a fifth is
    // refused. With the option off there is no limit here.
    if (!ParamPosto().ImpEncMsgPromo || ContaAbastecimentosSelecionados() <= kMaximoAbastecimentosCupom)
        return true;
    Informa(QStringLiteral("O número de abastecimentos por cupom não pode ser maior que 4!"));
    return false;
}

bool TSalaEspera::Vende()
{
    if (!ConfereLimiteCupom())
        return false;
    // Set only after the limit check, so a refused attempt leaves the flag as it was.
    vende_ = true;
    return true;
}

bool TSalaEspera::FinalizaDireto()
{
    // An open coupon may be finished with nothing selected, since it can already hold items; the
    // refusal needs both an empty selection and no open coupon.
    if (Selecao().Count() == 0 && !ControlePDV()->GetCupomAberto()) {
        Informa(QStringLiteral("Não existem abastecimentos selecionados para finalizar a venda direta!"));
        return false;
    }
    if (!ConfereLimiteCupom())
        return false;
    finalizaDireto_ = vende_ = true;
    return true;
}

// Only the first fuelling beyond the contract asks the release; once given, it covers the rest.
bool TSalaEspera::ConfereLimitesContrato(const QString& codCliente) const
{
    // Each fuelling is checked against the contract separately, with its own litres and value.
    // With three selected and the second beyond the limit, the message names the second, and the
    // answer to the release request decides for the third as well without checking it.
    const TColAbastecimento& selecao = Selecao();
    for (int i = 0; i < selecao.Count(); ++i) {
        const TAbastecimento& a = *selecao.GetItem(i);
        if (DmPdvFisc()->BuscaLimitesPromocao(codCliente, a.GetCodProd(), a.GetLitros(), a.GetValor()))
            continue;
        Informa(QStringLiteral("O Cliente atingiu a quantidade e/ou valor máximo permitido em seu contrato\r"
                               "para o produto:  ")
                + a.GetDescCombustivel() + QStringLiteral("\rPara continuar, informe a senha de liberação."));
        return ControlePDV()->SolicitaLiberacao();
    }
    return true;
}

bool TSalaEspera::VendaContrato()
{
    // The cheap check comes first, before the operator is asked for a client. The client is
    // attached to the closing and the flags are set only after the contract and its limits have
    // passed, so giving up at an earlier step leaves the sale untouched.
    if (!ConfereLimiteCupom())
        return false;
    const QString codCliente = DialogosPosto::InformaClienteContrato.Abre();
    if (codCliente.isEmpty())
        return false;
    if (!DmPdvFisc()->VerificaClienteAutorizado(codCliente)) {
        Informa(QStringLiteral("Cliente não tem contrato!"));
        return false;
    }
    if (!ConfereLimitesContrato(codCliente))
        return false;
    if (TEncerramento* enc = ImpressoraFiscal()->Encerramento())
        enc->SetCliente(DmPdvFisc()->BuscaCliente(codCliente));
    // The contract flag is what later makes GeraItensAbastecimentos read the client back from the
    // closing.
    vendaContrato_ = vende_ = true;
    return true;
}

void TSalaEspera::SelecionaTodos()
{
    if (!pendentes_) {
        Informa(QStringLiteral("Não existe abastecimentos para serem selecionados!"));
        return;
    }
    for (int i = 0; i < pendentes_->Count(); ++i) {
        const TAbastecimento& p = *pendentes_->GetItem(i);
        // Fuellings already picked are skipped, so repeating the command does not duplicate them.
        if (Contem(Selecao(), p.GetCodBico(), p.GetHora(), p.GetData()))
            continue;
        // The selection gets its own record read from the database, not a pointer into the cached
        // list. A fuelling no longer found there is passed over silently.
        if (auto a = DmPdvFisc()->BuscaAbastecimento(p.GetHora(), p.GetCodBico(), p.GetData().date()))
            Selecao().Add(std::move(a));
    }
}

void TSalaEspera::LimpaSelecao()
{
    if (Selecao().Count() == 0) {
        Informa(QStringLiteral("Não existe abastecimentos selecionados na lista!"));
        return;
    }
    Selecao().LimpaSemLiberar();
}

void TSalaEspera::Clientes()
{
    // FilaVendida has to answer true before the dialog may open; Precos follows the same rule.
    if (FilaVendida())
        Dialogos::PesquisaCliente.Abre();
}

void TSalaEspera::Precos()
{
    if (FilaVendida())
        Dialogos::ConsultaPreco.Abre();
}

void TSalaEspera::MenuFiscal()
{
    teclas_.PanelMenuFiscalClick();
}

void TSalaEspera::Funcoes()
{
    teclas_.PanelFuncoesClick();
}

bool TSalaEspera::LancaAbastecimento()
{
    // False means that no dialog is registered and nothing was changed; the other dialog openers
    // that return bool follow the same convention.
    if (!DialogosPosto::LancaAbastecimento.Registrado())
        return false;
    // The dialog hands back the pending list, which replaces the cached one without another query
    // here.
    pendentes_ = DialogosPosto::LancaAbastecimento.Abre();
    return true;
}

bool TSalaEspera::LancaAfericao()
{
    if (!DialogosPosto::LancaAfericao.Registrado())
        return false;
    pendentes_ = DialogosPosto::LancaAfericao.Abre();
    // The nozzles are read again because Encerrantes shows their calibration litres from the
    // cached list, which a calibration may have made stale.
    RecarregaBicos();
    return true;
}

bool TSalaEspera::ListaAbastecimentos(const QString& dicaBotao)
{
    if (!DialogosPosto::ListaAbastecimentos.Registrado())
        return false;
    // The button's hint carries the dialog's arguments, so PartesDica must yield at least four
    // parts, in the order that the dialog expects.
    const QStringList dica = BotoesBicos::PartesDica(dicaBotao);
    DialogosPosto::ListaAbastecimentos.Abre(dica[0], dica[1], dica[2], dica[3]);
    // The dialog can calibrate or delete fuellings, so both cached lists are reloaded whatever the
    // operator did there.
    Carrega();
    return true;
}

bool TSalaEspera::VisualizaSelecao()
{
    if (!DialogosPosto::VisualizaSelecao.Registrado())
        return false;
    DialogosPosto::VisualizaSelecao.Abre();
    Carrega();
    return true;
}

void TSalaEspera::PesquisaCheque()
{
    DialogosPosto::PesquisaCheque.Abre();
}

void TSalaEspera::LancaDespesa()
{
    DialogosPosto::LancaDespesa.Abre();
}

std::vector<std::unique_ptr<TProduto>> TSalaEspera::GeraItensAbastecimentos()
{
    // Outside a contract sale the client code is left empty, even if the closing already has a
    // client.
    const QString cliente = vendaContrato_ ? ClienteDoEncerramento() : QString();
    std::vector<std::unique_ptr<TProduto>> itens;
    std::vector<std::unique_ptr<TAbastecimento>> semProduto;
    TColAbastecimento& selecao = Selecao();
    for (int i = 0; i < selecao.Count(); ++i) {
        const TAbastecimento& a = *selecao.GetItem(i);
        std::unique_ptr<TProduto> item = ItemDoAbastecimento(a, false, cliente);
        if (!item) {
            // Copied, because clearing the selection below would leave a reference to the original
            // dangling.
            semProduto.push_back(std::make_unique<TAbastecimento>(a));
            continue;
        }
        // The item owns its own copy of the fuelling, so it stays valid after the selection is
        // emptied.
        item->SetAbastecimento(std::make_unique<TAbastecimento>(a));
        itens.push_back(std::move(item));
    }
    // Clearing must wait until the loop has finished, and only then are the fuellings without a
    // product put back. With three selected and no item made for the second, two products are
    // returned and the second fuelling stays selected. Calling this again therefore does not sell
    // the first two twice.
    selecao.LimpaSemLiberar();
    for (auto& a : semProduto)
        selecao.Add(std::move(a));
    return itens;
}
