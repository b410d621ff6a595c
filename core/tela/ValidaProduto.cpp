/*
 * Takes a product code from the sale screen to the queue of items to sell. FValidaProduto builds
 * produto_ and runs the checks that can refuse it, asking the operator for serial, grade or lot on
 * the way. ConfereDesconto then judges the discount and calls LiberaProduto, which settles the
 * price and moves produto_ into ColProdutos. Between these calls produto_ is the only link, so
 * validation must come first; the quantity and discount boxes of ITelaItem are read and written
 * along the way. Quantities are compared in thousandths and money mostly in cents, as integers.
 */
#include "core/tela/ValidaProduto.h"

#include "core/config/ConexaoPerdida.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/LogPassos.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/CupomCanceladoAnotado.h"
#include "core/controle/CupomNaoGravado.h"
#include "core/controle/DiaFiscal.h"
#include "core/controle/Dialogos.h"
#include "core/controle/ItemIncerto.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassBalanca.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/interfaces/ProdutosNovartis.h"
#include "core/interfaces/TextoExcecao.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/registros/classSerial.h"
#include "core/tela/ParametroSim.h"
#include "core/tela/PrecoCentavo.h"

namespace {

// The limit itself is still accepted: 100000 units make 100000000 thousandths, and one thousandth
// more is refused.
constexpr qint64 kQuantidadeMaxima = 100000 * 1000LL; // thousandths

// An empty status means that no reading came at all; a letter not listed here falls through to the
// last text.
QString MensagemBalanca(const QString& status)
{
    if (status.isEmpty())
        return QStringLiteral("Não consegui pegar o peso na balança");
    if (status == QLatin1String("I"))
        return QStringLiteral("Peso instável!");
    if (status == QLatin1String("N"))
        return QStringLiteral("Peso negativo!");
    if (status == QLatin1String("S"))
        return QStringLiteral("Peso acima do suportado!");
    return QStringLiteral("Retorno desconhecido!");
}

} // namespace

TValidaProduto::TValidaProduto(ITelaItem& tela) : tela_(tela) {}

TValidaProduto::~TValidaProduto() = default;

// After this ConfereDesconto and LiberaProduto return false until another code is validated.
void TValidaProduto::Abandona()
{
    produto_.reset();
}

// Returns the text of the refusal, empty when the quantity is accepted. Integer thousandths make
// the remainder exact: 1.5 becomes 1500, leaves 500 and is refused unless the product can be
// split, while 2 becomes 2000, leaves 0 and passes.
QString RecusaQuantidade(double quantidade, bool fracionavel)
{
    const qint64 milesimos = EmInteiroEscalado(quantidade, 3);
    if (milesimos <= 0)
        return QStringLiteral("Quantidade tem que ser maior que zero.");
    if (milesimos > kQuantidadeMaxima)
        return QStringLiteral("Quantidade superior a 100.000");
    if (!fracionavel && milesimos % 1000 != 0)
        return QStringLiteral("Esse produto não pode ser fracionado !");
    return {};
}

// The constant false lets a check show its reason and refuse in a single return statement.
bool TValidaProduto::Recusa(const QString& texto, int tipo)
{
    MostraMensagem(texto, tipo);
    return false;
}

// With a coupon number the text also tells the operator that the coupon and its items still stand;
// without one it speaks of the item alone.
QString ItemRecusadoSemBanco(const QString& codigo, const QString& cupom, const QString& motivo)
{
    const QString item = QStringLiteral("O item %1 não foi vendido").arg(codigo.trimmed());
    return ComMotivoSemConselho(
        (cupom.isEmpty() ? item + QLatin1Char('.')
                         : item + QStringLiteral("; o cupom %1 continua aberto, com os itens já vendidos.").arg(cupom))
            + QStringLiteral(" Registre o item de novo quando o banco de dados responder."),
        motivo);
}

// Wraps Valida so that a lost database connection becomes a refused item instead of an exception.
// Any other exception goes on to the caller unchanged.
bool TValidaProduto::FValidaProduto(const QString& codigo)
{
    try {
        return Valida(codigo);
    } catch (const std::exception& e) {
        const QString motivo = TextoExcecao(e);
        if (!FalaDeConexaoPerdida(motivo))
            throw;
        // The product may be half checked when the connection drops; dropping it keeps a later
        // LiberaProduto from queueing it.
        produto_.reset();
        EscreveLog(QStringLiteral("Item %1 não vendido, banco de dados sem resposta: %2").arg(codigo, motivo));
        QString cupom;
        // The number is asked of the printer only while a coupon is open; otherwise it stays empty
        // and selects the shorter text.
        if (ControlePDV()->GetCupomAberto())
            ImpressoraFiscal()->RetornaCOO(cupom);
        return Recusa(ItemRecusadoSemBanco(codigo, cupom, motivo), mtErro);
    }
}

// Runs the checks in an order where later ones rely on what earlier ones put into produto_. A
// false result from a check after MontaProduto leaves produto_ filled, so callers must go by the
// result and not by whether a product exists.
bool TValidaProduto::Valida(const QString& codigo)
{
    const TParamsEcf& p = *ParamsEcf();
    codigo_ = codigo;
    produto_.reset();
    // A coupon closed on paper whose closing the database has not recorded yet comes first:
    // recorded now, the item opens the next sale; otherwise it is refused with the reason.
    const bool pendente = !ControlePDV()->GetCupomNaoGravado().isEmpty();
    // Cleared before the first return, so a refused recording never leaves the flag of an earlier
    // item standing.
    gravouPendente_ = false;
    if (!ConcluiCupomNaoGravado(TEsperaGravacao::Item) || !ConcluiItemIncerto(TEsperaGravacao::Item))
        return false;
    // A coupon cancelled on paper while the database refused writes is recorded once it takes
    // them again; the item goes on either way.
    const int cancelados = GravaCuponsCanceladosAnotados(TMomentoGravacao::Venda);
    // True when this call settled something older: a waiting closing, noted cancellations, or
    // both. The waiting closing was looked up before the recording, because afterwards it could no
    // longer be seen.
    gravouPendente_ = pendente || cancelados > 0;
    if (!Funcoes()->VerificaSerieGT() || !ConfereDiaFiscal())
        return false;
    if (Sim(p.ParamEcf.UsaPosto)) {
        QString turno;
        DmPdvFisc()->BuscaTurnoAtual(
            ControlePDV()->GetOperador() ? ControlePDV()->GetOperador()->GetCodVendedor() : QString(), turno);
        if (turno.isEmpty())
            return Recusa(QStringLiteral("Não há turno aberto para esse operador!"), mtInformacao);
    }
    if (p.ParamEcf.ExigeImportacaoDav)
        return Recusa(QStringLiteral("Vendas serão permitidas apenas via DAV."), mtAlerta);
    // From here on the steps use produto_ without testing it, so a failed lookup has to end the
    // validation now.
    if (!MontaProduto(codigo) || !PesaProduto())
        return false;
    if (!DmPdvFisc()->VerificaItemNaoCombustivel(*produto_)) {
        EscreveLog(QStringLiteral("Não validou a venda do produto combustível ") + codigo);
        return Recusa(QStringLiteral("Não é permitido vender produto combustível fora da sala de espera."), mtAlerta);
    }
    // The order carries values forward: a serial fixes the quantity before the box is consulted
    // below, and the orçamento's price replaces the product's before ConferePreco judges it. A
    // product registered at 0 but quoted at 5.00 therefore passes.
    if (!TrataSubsidio() || !TrataSerial() || !SelecionaGrade() || !ConferePrecoOrcamento() || !ConferePreco())
        return false;
    // A quantity already on the product, from the scale or a serial for instance, wins and is
    // copied to the box; only 0 takes the box's value. A weight of 0.350 shows as 0.350 even
    // though the box held 1.
    if (produto_->GetQuantidade() != 0.0)
        tela_.DefineQuantidade(produto_->GetQuantidade());
    else
        produto_->SetQuantidade(tela_.Quantidade());
    produto_->SetVlrDesc(tela_.Desconto());
    if (!ConfereQuantidade() || !SelecionaLote())
        return false;
    // The cent price is set before the item is shown, so the operator sees the price that will be
    // charged. ConferePreco has already judged the price it replaces.
    AplicaPrecoCentavo();
    tela_.MostraItem(*produto_);
    if (!ConfereEstoque())
        return false;
    // The benefit card comes last, so an item refused for quantity, lot or stock never reaches it.
    // Without a card object the item simply passes.
    TCartaoNovartis* cartao = ControlePDV()->CartaoNovartis();
    if (cartao && !cartao->ValidaProduto(*produto_))
        return false;
    EscreveLog(QStringLiteral("Saiu do EdtProdutoExit2"));
    return true;
}

// Fills produto_ for the steps that follow. An unknown code is only logged here; this method shows
// no message.
bool TValidaProduto::MontaProduto(const QString& codigo)
{
    EscreveLog(QStringLiteral("Ira Montar o objeto do produto ") + codigo);
    produto_ = DmPdvFisc()->BuscaProduto(codigo);
    if (!produto_) {
        EscreveLog(QStringLiteral("Não montou o objeto do produto ") + codigo);
        return false;
    }
    EscreveLog(QStringLiteral("Montou o objeto do produto ") + codigo);
    tela_.MostraDescricao(produto_->GetDescricao());
    return true;
}

// Weighs a product sold by KG when the checkout scale is in use. The box must hold exactly 1.000,
// taken as no quantity typed: 2.5 gives 2500 thousandths and is kept without weighing. Products
// flagged as read from a scale label are skipped too.
bool TValidaProduto::PesaProduto()
{
    const TParamsEcf& p = *ParamsEcf();
    const bool pesa = produto_->GetUnidadeSaida() == QLatin1String("KG") && Sim(p.Balanca.UsaBalancaCheckOut)
                      && !produto_->GetLidoEtiquetaBalanca() && EmInteiroEscalado(tela_.Quantidade(), 3) == 1000;
    if (!pesa)
        return true;
    EscreveLog(QStringLiteral("Ira buscar a quantidade da balança de checkout"));
    if (p.ParamEcf.SolicitaConfirmacaoPesagem)
        MostraMensagem(QStringLiteral("Coloque o produto na balança !"), mtInformacao);
    // A missing scale counts as a weight of 0 and so takes the same refusal as a failed reading.
    const double peso = balanca_ ? balanca_->LePeso() : 0.0;
    produto_->SetQuantidade(Funcoes()->AjustaQuantidade(peso));
    // Only a weight of zero thousandths is refused here; sign and upper limit are left to
    // ConfereQuantidade.
    if (EmInteiroEscalado(produto_->GetQuantidade(), 3) != 0)
        return true;
    EscreveLog(QStringLiteral("Não conseguiu pegar o peso da balança do produto ") + codigo_);
    return Recusa(MensagemBalanca(ControlePDV()->GetStatusBalanca()), mtInformacao);
}

// True means either that the subsidy does not apply or that the operator completed it; false comes
// from a missing operator price or an abandoned dialog.
bool TValidaProduto::TrataSubsidio()
{
    const TParamsEcf& p = *ParamsEcf();
    const TParamTabelaWeb& web = p.ParaWEB;
    if (produto_->EhServPacoteDados(web.ServPacoteDados) || produto_->EhServClaroPoc(web.ServClaroPoc)
        || !p.ParamEcf.VendaSubsidio)
        return true;
    EscreveLog(QStringLiteral("Irá tratar a venda com subsídio do produto ") + codigo_);
    // Only phones and chips go further, and only when their serial control is not "N" and sales
    // without a plan are not allowed.
    if (produto_->GetControleSerie() == QLatin1String("N") || p.ParaTlm.PermiteVendaSemPlano
        || (!produto_->EhCelular(web.GrupoProdCel) && !produto_->EhChip(web.ProdutosChip)))
        return true;
    if (!DmPdvFisc()->VerificaPrecoOperadora(produto_->GetReferencia()))
        return Recusa(QStringLiteral("O produto está sem informação na tabela de preço operadora"), mtInformacao);
    // The data package is looked for among the items already in the list, so it has to be entered
    // before the phone or chip to count. "000000" stands for no package.
    const QString pacote = CodigoPacoteDados(*ColProdutos());
    produto_->SetPacoteDados(pacote != QLatin1String("000000"));
    if (Dialogos::InformaSubsidio.Abre(*produto_, pacote))
        return true;
    EscreveLog(QStringLiteral("Não tratou a venda com subsídio do produto ") + codigo_);
    return false;
}

// Shows the serial prompt's status during the dialog and then the one that fits the coupon,
// whether or not a serial came back. The serial found passes into the product's ownership.
bool TValidaProduto::SolicitaSerial()
{
    MensagemStatus(23);
    std::unique_ptr<TSerial> serial = Dialogos::InformaSerial.Abre(*produto_);
    MensagemStatus(ControlePDV()->GetCupomAberto() ? 1 : 0);
    if (!serial)
        return false;
    produto_->SetSerial(std::move(serial));
    return true;
}

// A serial is asked for on two grounds: the product is one of the configured services, or both the
// product and the settings use serial control. Only the second ground fixes the quantity.
bool TValidaProduto::TrataSerial()
{
    const TParamTabelaWeb& web = ParamsEcf()->ParaWEB;
    bool resultado = true;
    if (produto_->EhServPacoteDados(web.ServPacoteDados) || produto_->EhServClaroPoc(web.ServClaroPoc)
        || produto_->EhServPortabilidade(web.ServPortabilidade)) {
        EscreveLog(QStringLiteral("Busca o serial do produto ") + codigo_);
        resultado = SolicitaSerial();
    }
    if (!(Sim(produto_->GetControleSerie()) && Sim(ParamsEcf()->ParaFat.ControleSerie)))
        return resultado;
    EscreveLog(QStringLiteral("Busca o serial do produto ") + codigo_);
    if (!SolicitaSerial()) {
        EscreveLog(QStringLiteral("Não buscou o serial do produto ") + codigo_);
        return false;
    }
    // One serial identifies one unit, so the quantity becomes 1; Valida then writes it over
    // whatever the box held.
    produto_->SetQuantidade(1);
    return true;
}

// "0000" means that no grade is chosen yet. A product that arrives with a grade skips the dialog.
bool TValidaProduto::SelecionaGrade()
{
    if (produto_->GetGrade() <= 0 || !Sim(ParamsEcf()->ParaFat.ControleGrade)
        || produto_->GetCodGrade() != QLatin1String("0000"))
        return true;
    EscreveLog(QStringLiteral("Produto ") + codigo_ + QStringLiteral(" com grade"));
    Dialogos::SelecionaGrade.Abre(*produto_);
    // The dialog's answer is read from the product itself: a code still at "0000" means nothing
    // was chosen, and the item is refused.
    if (produto_->GetCodGrade() != QLatin1String("0000"))
        return true;
    EscreveLog(QStringLiteral("Não buscou a grade do produto ") + codigo_);
    return false;
}

// While an orçamento is being imported, an item must be on it and takes its price. Without one, or
// with a blank code, the product keeps its own price.
bool TValidaProduto::ConferePrecoOrcamento()
{
    const TEncerramento* encerramento = ImpressoraFiscal()->Encerramento();
    const TOrcamento* orcamento = encerramento ? encerramento->GetOrcamento() : nullptr;
    if (!orcamento || orcamento->GetCodigo().trimmed().isEmpty())
        return true;
    const TColProdutos* itens = orcamento->GetItens();
    for (int i = 0; itens && i < itens->NumeroItens(); ++i) {
        if (itens->GetItem(i)->GetCodProd() != produto_->GetCodProd())
            continue;
        // The first line with the same product decides: if it appears at 10.00 and again at 9.00,
        // the price is 10.00.
        produto_->SetPreco(itens->GetItem(i)->GetPreco());
        return true;
    }
    return Recusa(QStringLiteral("Produto ") + produto_->GetCodProd() + QStringLiteral(" - ") + produto_->GetDescricao()
                      + QStringLiteral("\rnão consta no orçamento que está sendo importado."),
                  mtAlerta);
}

bool TValidaProduto::ConferePreco()
{
    // Compared in whole cents, so a tiny positive amount that comes to 0 cents is refused as well.
    if (EmCentavos(produto_->GetPreco()) > 0)
        return true;
    EscreveLog(QStringLiteral("O preço do produto ") + codigo_ + QStringLiteral(" é menor ou igual a zero "));
    return Recusa(QStringLiteral("O Preço do Item precisa ser maior que 0(Zero)!"), mtAlerta);
}

bool TValidaProduto::ConfereQuantidade()
{
    // With fraction control switched off every product may be split, whatever its own flag says.
    const bool fracionavel = !ParamsEcf()->ParaFat.ControlaProdutoFracionado || produto_->GetFracionado();
    const QString recusa = RecusaQuantidade(produto_->GetQuantidade(), fracionavel);
    if (recusa.isEmpty())
        return true;
    // The message type hangs on the first word of the text: only the fraction refusal of
    // RecusaQuantidade begins with "Esse". Rewording that text there changes the type shown here.
    MostraMensagem(recusa, recusa.startsWith(QLatin1String("Esse")) ? mtInformacao : mtAlerta);
    tela_.FocaQuantidade();
    return false;
}

// A lot is asked for only when the database is not DBF, both settings and product use lots, and
// the sale's operation moves stock. Without an operation type the step is passed over.
bool TValidaProduto::SelecionaLote()
{
    const TParamsEcf& p = *ParamsEcf();
    const TEncerramento* encerramento = ImpressoraFiscal()->Encerramento();
    const TTipoOperacao* operacao = encerramento ? encerramento->GetTipoOperacao() : nullptr;
    if (p.Conexao.DATABASE.toUpper() == QLatin1String("DBF") || !Sim(p.ParaFat.ControleLote)
        || !Sim(produto_->GetControleLote()) || !operacao || !Sim(operacao->GetAtualEst()))
        return true;
    EscreveLog(QStringLiteral("Busca o lote do produto ") + codigo_);
    if (Dialogos::SelecionaLotes.Abre(*produto_))
        return true;
    EscreveLog(QStringLiteral("Não tratou a venda com lote do produto ") + codigo_);
    return false;
}

void TValidaProduto::AplicaPrecoCentavo()
{
    // The chip rule is asked only when the first one does not apply; either leads to the same
    // price of one cent.
    if (PrecoCentavoPoc(*produto_, *ColProdutos()) || PrecoCentavoChip(*produto_, *ColProdutos()))
        produto_->SetPreco(0.01);
}

bool TValidaProduto::ConfereEstoque()
{
    EscreveLog(QStringLiteral("Irá conferir o estoque do produto ") + codigo_);
    if (DmPdvFisc()->VerificaEstoqueItem(*produto_))
        return true;
    EscreveLog(QStringLiteral("Produto ") + codigo_ + QStringLiteral(" sem estoque"));
    MostraMensagem(QStringLiteral("Estoque insuficiente!"), mtAlerta);
    // The refused quantity is replaced by 1 in the box, so the next attempt does not start from
    // it.
    tela_.DefineQuantidade(1);
    return false;
}

// A limit of 0 percent switches the check off. Otherwise both amounts are cut by the same function
// and compared in cents: with a maximum of 5.00, a discount of 5.00 passes and 5.01 needs a
// release, whose outcome becomes the result.
bool TValidaProduto::ConfereDescontoMaximo(double desconto)
{
    const double perc = ParamsEcf()->ParamEcf.PercDescontoMaximo;
    if (EmInteiroEscalado(perc, 2) == 0)
        return true;
    const TFuncoesVorpane& f = *Funcoes();
    const qint64 maximo = EmCentavos(f.TruncaDecimais(2, produto_->GetDescontoMaximo(perc, f)));
    if (EmCentavos(f.TruncaDecimais(2, desconto)) <= maximo)
        return true;
    MostraMensagem(QStringLiteral("O desconto dado é maior que o desconto máximo permitido."), mtInformacao);
    return ControlePDV()->SolicitaLiberacao();
}

// Judges the discount on the validated product and, once accepted, sends the item on to the queue.
// Each refusal leaves the product in place and returns the focus to the discount box, so the
// operator can correct it.
bool TValidaProduto::ConfereDesconto()
{
    if (!produto_)
        return false;
    const TFuncoesVorpane& f = *Funcoes();
    double desconto = tela_.Desconto();
    if (tela_.TiraModoPercentual()) {
        // A percentage becomes an amount for the whole item: 10 percent on 3 units at 10.00 gives
        // 3.00. It must go back into the box, because LiberaProduto reads the discount from there
        // and would otherwise take 10 as money.
        desconto = f.AjustaDecimais(2, produto_->GetPreco() * produto_->GetQuantidade() * desconto / 100.0);
        tela_.DefineDesconto(desconto);
    }
    const qint64 total = EmCentavos(f.AjustaValor(produto_->GetQuantidade() * produto_->GetPreco()));
    const qint64 centavos = EmCentavos(f.AjustaValor(desconto));
    // An equal discount is refused too, as it would leave nothing to charge: on a total of 30.00,
    // 29.99 passes and 30.00 does not.
    if (centavos >= total) {
        MostraMensagem(QStringLiteral("O Desconto precisa ser menor que o valor do item!"), mtAlerta);
        tela_.FocaDesconto();
        return false;
    }
    if (centavos < 0) {
        MostraMensagem(QStringLiteral("O Desconto não pode ser menor que zero!"), mtAlerta);
        tela_.FocaDesconto();
        return false;
    }
    if (!ConfereDescontoMaximo(desconto)) {
        tela_.FocaDesconto();
        return false;
    }
    LiberaProduto();
    return true;
}

// Last step before the sale: fixes discount, price and net price, then gives the product away. A
// refusal keeps produto_; success leaves the screen ready for the next code.
bool TValidaProduto::LiberaProduto()
{
    if (!produto_)
        return false;
    // Lots are compared only when some were chosen, and their sum must match in thousandths: 1.500
    // and 0.500 cover a quantity of 2, while 1.500 alone is refused.
    if (produto_->GetLotes() && produto_->GetLotes()->Count() > 0
        && EmInteiroEscalado(produto_->GetLotes()->TotalBaixado(), 3)
               != EmInteiroEscalado(produto_->GetQuantidade(), 3))
        return Recusa(QStringLiteral("Quantidade de lotes informada diferente da quantidade do item"), mtInformacao);
    produto_->SetVlrDesc(tela_.Desconto());
    // only an item the network approved takes its benefit price: one the operator kept
    // without benefit is sold at its own
    const TCartaoNovartis* cartao = ControlePDV()->CartaoNovartis();
    if (produto_->GetVendidoNovartis() && cartao && cartao->ProdutosValidados())
        AplicaProdutoValidado(*produto_, *cartao->ProdutosValidados());
    // Runs after the benefit price, so the contract comparison starts from the price the card may
    // have set, and before the net price, which needs the final discount.
    AplicaPrecoContrato();
    // A benefit card may have set the quantity to 0: dividing by it would give no price.
    if (EmInteiroEscalado(produto_->GetQuantidade(), 3) <= 0)
        return Recusa(QStringLiteral("Quantidade tem que ser maior que zero."), mtAlerta);
    // The discount covers the whole item and is spread over its units: at 10.00, with 3.00 off 2
    // units, the net price is 8.50.
    produto_->SetPrecoLiquido(produto_->GetPreco() - produto_->GetVlrDesc() / produto_->GetQuantidade());
    EscreveLog(QStringLiteral("Irá liberar o produto ") + codigo_ + QStringLiteral(" para ser vendido"));
    // Kit components have to be attached while the product is still owned here.
    if (DmPdvFisc()->VerificaKit(produto_->GetCodProd()))
        produto_->SetComponentesKit(DmPdvFisc()->BuscaComponentesKit(produto_->GetCodProd()));
    // Ownership passes to the queue, and the item-sale thread may start on the product right away,
    // so nothing below may use produto_.
    ColProdutos()->AdicionaItem(std::move(produto_));
    EscreveLog(QStringLiteral("Liberou o produto ") + codigo_ + QStringLiteral(" para ser vendido"));
    tela_.DefineQuantidade(1);
    tela_.DefineDesconto(0);
    tela_.IniciaTimerFoto();
    // The sale status is set here only when the printer reports neither a pending Z reduction nor
    // an open coupon, that is, when this item is about to open one.
    if (!ImpressoraFiscal()->VerificaReducaoZPendente() && !ImpressoraFiscal()->ExisteCupomAberto())
        MensagemStatus(1);
    return true;
}

// Applies the client's promotional price in a station's contract sale; in other sales the price
// stays as it is.
void TValidaProduto::AplicaPrecoContrato()
{
    if (!Sim(ParamsEcf()->ParamEcf.UsaPosto) || !tela_.VendaContrato())
        return;
    const TEncerramento* encerramento = ImpressoraFiscal()->Encerramento();
    // Without a closing or a client the search runs with an empty client code.
    const QString cliente =
        encerramento && encerramento->GetCliente() ? encerramento->GetCliente()->GetCodCliente() : QString();
    const double promocional = DmPdvFisc()->BuscaPrecoPromocional(cliente, produto_->GetCodProd());
    // No promotional price, or one below a thousandth, leaves price and discount alone.
    if (EmInteiroEscalado(promocional, 3) <= 0)
        return;
    const double diferenca = produto_->GetPreco() - promocional;
    // A lower promotional price is given as a discount that replaces the one typed: 5.00 against
    // 4.80 for 10 units makes 2.00 off. If it is equal or higher it becomes the unit price, and
    // the typed discount stays.
    if (EmInteiroEscalado(diferenca, 3) > 0)
        produto_->SetVlrDesc(Funcoes()->ArredondaDecimais(2, diferenca * produto_->GetQuantidade()));
    else
        produto_->SetPreco(promocional);
}
