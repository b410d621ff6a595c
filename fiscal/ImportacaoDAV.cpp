/*
 * Collects the records of a DAV file and passes them to the sale once they are accepted as a
 * whole. Aplica sends each record to the Trata overload for its type, which stores it in members
 * of this object only. Conclui then checks the totals and works out the change, and Transfere
 * moves everything into the closing record and the product queue. These calls must come in that
 * order and once each, because Transfere empties the object. A refusal at any stage before it is
 * an exception that leaves the closing record untouched.
 */
#include "fiscal/ImportacaoDAV.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classCartao.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classCupomVinculado.h"
#include "core/registros/classDAV.h"
#include "core/registros/classDAVImportado.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classRelGerencial.h"
#include "fiscal/ImportaDAV.h"

#include <QtCore/QFileInfo>

namespace dav {

namespace {

// Shows the message and then throws, so whoever catches Recusa need not show another. It never
// returns, which lets callers go on as if the checked condition holds.
[[noreturn]] void Recusar(const QString& mensagem)
{
    MostraMensagem(mensagem, mtAlerta);
    throw dav::Recusa{};
}

bool Pergunta(const QString& pergunta)
{
    return MostraMensagem(pergunta, mtConfirmacao, mbSimNao) == mrSim;
}

QString CodigoTotalizador(TFormaPagtoEcf forma)
{
    return ImpressoraFiscal()->FormaPagto(forma).codigo;
}

} // namespace

TImportacaoDAV::TImportacaoDAV(const QString& arquivo, IPreAutorizacaoDAV* preAutorizacao)
    : arquivo_(arquivo), preAutorizacao_(preAutorizacao), vinculados_(std::make_unique<TColecaoCupom>()),
      relatorios_(std::make_unique<TColecaoRelGerencial>()), davs_(std::make_unique<TRelacaoDAVsImportados>())
{
}

// Defined here, where the classes held through unique_ptr are complete types and can be destroyed.
TImportacaoDAV::~TImportacaoDAV() = default;

int TImportacaoDAV::NumeroItens() const
{
    // itens_ stays null until the first item record arrives, which counts as zero items.
    return itens_ ? itens_->NumeroItens() : 0;
}

QString TImportacaoDAV::CodCliente() const
{
    return Orcamento().GetCodCliente();
}

void TImportacaoDAV::Aplica(const TRegistroDAV& registro)
{
    // Every line but a voucher's own closes the voucher in progress.
    if (!std::holds_alternative<TRegVinculado>(registro) && !std::holds_alternative<TRegLinhaVinculado>(registro))
        FechaVinculado();
    // The overload is chosen at compile time, so a new record type without its own Trata does not
    // compile.
    std::visit([this](const auto& r) { Trata(r); }, registro);
}

const TOrcamento& TImportacaoDAV::Orcamento() const
{
    // Works as a guard as well: whatever needs the quotation is refused when record 1 has not been
    // read yet.
    if (!orcamento_)
        Recusar(QStringLiteral("O arquivo DAV não possui o registro do orçamento (tipo 1)."));
    return *orcamento_;
}

void TImportacaoDAV::ConsultaPreAutorizacao(const QString& nsu)
{
    // The flag decides whether later items go through AplicaPreAutorizacao. It stays set after a
    // successful query and is cleared when the operator agrees to go on without subsidies; a
    // refusal ends the import.
    comPreAutorizacao_ = true;
    // Without a client object the query is skipped and the operator is asked straight away.
    if (preAutorizacao_ && preAutorizacao_->Consulta(nsu, ParamsEcf()->LocalConfig.PDV))
        return;
    if (!Pergunta(QStringLiteral("Não foi possível recuperar a pré-autorização.\rDeseja continuar com a importação "
                                 "sem os subsídios?")))
        throw dav::Recusa{};
    comPreAutorizacao_ = false;
}

void TImportacaoDAV::Trata(const TRegOrcamento& r)
{
    // Settled before the quotation is built, so a refusal here leaves none behind and the items
    // that follow find the flag decided.
    if (!r.preAutorizacao.isEmpty())
        ConsultaPreAutorizacao(r.preAutorizacao);
    auto orcamento = std::make_unique<TOrcamento>();
    orcamento->SetCodEmpresa(ControlePDV()->GetCodEmpresa());
    // A blank number is replaced by the file name without its last extension, aligned to 8 places:
    // "00001234.txt" gives "00001234".
    const QString numero = r.numeroDav.trimmed().isEmpty()
                               ? Funcoes()->AlinhaDireita(QFileInfo(arquivo_).completeBaseName(), 8)
                               : r.numeroDav;
    orcamento->SetCodigo(numero);
    orcamento->SetCodVendedor(r.vendedor);
    orcamento->SetDesconto(r.desconto);
    orcamento->SetTaxaServico(r.taxaServico);
    orcamento->SetObservacao(r.observacao);
    orcamento->SetCodCliente(r.cliente);
    orcamento->SetCodPrazo(r.prazo);
    // An empty date or title is not passed on, so the quotation keeps what it was created with.
    if (!r.data.isEmpty())
        orcamento->SetData(r.data);
    if (!r.titulo.isEmpty())
        orcamento->SetTipo(r.titulo);
    orcamento->SetArquivoDav(true);
    // Stored only when fully filled. A second record of this type would replace the first.
    orcamento_ = std::move(orcamento);
}

std::unique_ptr<TProduto> TImportacaoDAV::BuscaItem(const TRegItem& r) const
{
    TDmPdvFisc& banco = *DmPdvFisc();
    const QString codigo = r.codigo.trimmed();
    const QString barras = r.codBarras.trimmed();
    // The code is tried first and the barcode stands in when the code is blank. The second search
    // below runs only when a code was given, found nothing, and a barcode exists to try.
    std::unique_ptr<TProduto> item = banco.BuscaProduto(codigo.isEmpty() ? barras : codigo);
    if (!item && !codigo.isEmpty() && !barras.isEmpty())
        item = banco.BuscaProduto(barras);
    return item;
}

bool TImportacaoDAV::AplicaPreAutorizacao(TProduto& item) const
{
    const std::optional<IPreAutorizacaoDAV::Produto> autorizado =
        preAutorizacao_ ? preAutorizacao_->Localiza(item.GetRefFabricante()) : std::nullopt;
    // The operator's answer is the result: yes keeps the item with the quantity and price of the
    // file, no drops this item alone while the import continues.
    if (!autorizado)
        return Pergunta(QStringLiteral("O produto ") + item.GetCodProd() + QStringLiteral(" - ") + item.GetDescricao()
                        + QStringLiteral("não foi recuperado na pré-autorização.\r")
                        + QStringLiteral("Deseja continuar com a importação do produto sem os subsídios?"));
    // The authorised quantity replaces the one read from the file.
    item.SetQuantidade(autorizado->quantidade);
    item.SetQtdeAutorizadaNovartis(autorizado->quantidade);
    item.SetValor909Novartis(autorizado->valor909);
    item.SetPrecoNovartis(autorizado->preco911);
    item.SetClienteNovartis(autorizado->cliente912);
    // The discount is the gap between the item's price and the card's price over the whole
    // quantity: 50.00 against 35.00 for 2 units gives 30.00.
    item.SetVlrDesc((item.GetPreco() - autorizado->preco911) * autorizado->quantidade);
    item.SetVendidoNovartis(true);
    return true;
}

void TImportacaoDAV::Trata(const TRegItem& r)
{
    if (!itens_)
        itens_ = std::make_unique<TColProdutos>();
    std::unique_ptr<TProduto> item = BuscaItem(r);
    if (!item)
        return; // the lookup has said why; the rest of the file still counts
    // For codes starting with "P" the description must come from the file, and its absence refuses
    // the whole import, not just this item.
    if (item->GetCodProd().startsWith(QLatin1Char('P'))) {
        if (!r.temDescricao)
            Recusar(QStringLiteral("Não foi informada a descrição do Produto avulso."));
        item->SetDescricao(r.descricao);
    }
    // Quantity and price are set before the pre-authorisation is applied, because its discount is
    // worked out from the price and its quantity must prevail over this one.
    item->SetQuantidade(Funcoes()->AjustaQuantidade(r.quantidade));
    item->SetPreco(Funcoes()->AjustaValor(r.preco));
    if (comPreAutorizacao_ && !AplicaPreAutorizacao(*item))
        return;
    TDmPdvFisc& banco = *DmPdvFisc();
    // Components are attached before the stock check, which therefore receives the kit together
    // with its parts.
    if (banco.VerificaKit(item->GetCodProd()))
        item->SetComponentesKit(banco.BuscaComponentesKit(item->GetCodProd()));
    // Checked only when the setting is "S". One item without enough stock refuses the whole file.
    if (ParamsEcf()->ParamEcf.ValidarEst == u"S" && !banco.VerificaEstoqueItem(*item))
        Recusar(QStringLiteral("O Produto ") + item->GetCodProd() + QStringLiteral(" - ") + item->GetDescricao()
                + QStringLiteral("\rnão possui estoque suficiente!"));
    itens_->AdicionaItem(std::move(item));
}

void TImportacaoDAV::PagamentoConvenio(double valor, const QString& codigo)
{
    // Fetched first because the associate's name is filled with the customer's code, so this
    // payment needs record 1 to come earlier in the file.
    const TOrcamento& orcamento = Orcamento();
    std::unique_ptr<TConvenio> convenio = DmPdvFisc()->BuscaConvenio(codigo);
    // Unlike Recusar, no message is shown at this point; the text travels inside the exception.
    if (!convenio)
        throw ErroArquivoDAV(QStringLiteral("Convênio ") + codigo + QStringLiteral(" não encontrado."));
    convenio->SetNomeAssociado(orcamento.GetCodCliente());
    convenio->SetMatricula(QString());
    convenio->SetVlrConvenio(valor);
    convenio->SetValor(valor);
    convenio_ += valor;
    // Remembers the latest convênio for the vouchers that follow. The pointer stays valid after
    // the move into the list, since only ownership changes hands and the object stays where it is.
    convenioAtual_ = convenio.get();
    convenios_.push_back(std::move(convenio));
}

void TImportacaoDAV::PagamentoCartao(double valor, const QString& codigo)
{
    // With several cards in the file, the code of the last one is kept.
    codCartaoImportado_ = codigo;
    auto cartao = std::make_unique<TCartao>();
    cartao->SetCodConvenio(codigo);
    // The cards are numbered as they are read, "0" for the first and "1" for the second.
    cartao->SetMatricula(QString::number(cartoesLidos_++));
    cartao->SetNomeAssociado(QStringLiteral("Importado"));
    cartao->SetVlrConvenio(valor);
    cartoes_.push_back(std::move(cartao));
}

void TImportacaoDAV::Trata(const TRegPagamento& r)
{
    // Each payment enters this sum, even with a code not handled below, so Conclui compares the
    // full amount of the file with the items.
    somaPagamentos_ += r.valor;
    // Cash and both kinds of cheque add up over several lines, while convênios and cards also keep
    // one entry per line.
    if (r.codigo == u"01")
        dinheiro_ += r.valor;
    else if (r.codigo == u"02")
        receber_ = r.valor; // the back office sends the whole receivable in one line
    else if (r.codigo == u"03")
        PagamentoConvenio(r.valor, r.codConvenio);
    else if (r.codigo == u"04")
        PagamentoCartao(r.valor, r.codConvenio);
    else if (r.codigo == u"05")
        cheque_ += r.valor;
    else if (r.codigo == u"06")
        chPreDatado_ += r.valor;
}

void TImportacaoDAV::FechaVinculado()
{
    // The move leaves the pointer null, so a further call adds nothing. That is why it can be
    // called from several places without testing first.
    if (vinculadoAberto_)
        vinculados_->Add(std::move(vinculadoAberto_));
}

void TImportacaoDAV::Trata(const TRegVinculado& r)
{
    // Aplica does not close the voucher for this record type, so two vouchers in a row depend on
    // this call to keep the first.
    FechaVinculado();
    auto vinculado = std::make_unique<TCupomVinculado>();
    vinculado->SetCopias(r.copias);
    QString forma;
    // A "03" voucher takes its code from the last convênio read. Without one, or with a code not
    // listed here, the payment form stays empty.
    if (r.codigo == u"01")
        forma = CodigoTotalizador(fpDinheiro);
    else if (r.codigo == u"02")
        forma = CodigoTotalizador(fpReceber);
    else if (r.codigo == u"03" && convenioAtual_)
        forma = convenioAtual_->GetCodFormaPagtoEcf(ImpressoraFiscal()->FormasPagtoConvenio());
    else if (r.codigo == u"04")
        forma = CodigoTotalizador(fpCartao);
    vinculado->SetCodFormaPagto(forma);
    vinculado->SetValor(Funcoes()->AjustaValor(r.valor));
    vinculadoAberto_ = std::move(vinculado);
}

void TImportacaoDAV::Trata(const TRegLinhaVinculado& r)
{
    // Lines are appended to the open voucher in file order; a line with no voucher open is
    // ignored.
    if (vinculadoAberto_)
        vinculadoAberto_->SetLinhas(vinculadoAberto_->GetLinhas() + QStringList{r.linha});
}

void TImportacaoDAV::Trata(const TRegRelatorio& r)
{
    // Each line becomes an entry of its own, carrying its own number of copies.
    auto linha = std::make_unique<TRelGerencial>();
    linha->SetCopias(r.copias);
    linha->SetTexto(r.linha);
    relatorios_->Add(std::move(linha));
}

void TImportacaoDAV::Trata(const TRegDAVImportado& r)
{
    auto dav = std::make_unique<TDAVImportado>();
    dav->SetNumeroDav(r.numero);
    dav->SetValor(r.valor);
    davs_->Add(std::move(dav));
}

void TImportacaoDAV::Conclui(const TEncerramento& encerramento)
{
    // The last voucher of the file has no later record to close it, so it would be lost without
    // this call.
    FechaVinculado();
    // Called for its check alone: a file without record 1 is refused here at the latest.
    Orcamento();
    // Compared in whole cents, because sums of doubles such as 0.1 + 0.2 do not equal 0.3 exactly.
    const qint64 liquido = EmCentavos(itens_ ? itens_->TotalLiquido() : 0.0);
    const qint64 pago = EmCentavos(somaPagamentos_);
    if (pago > 0 && pago > liquido) {
        const qint64 excesso = pago - liquido;
        // An overpayment is accepted only as change from cash, counting the cash already in the
        // closing. Items of 90.00 paid with 100.00 leave an excess of 1000 cents: with at least
        // 10.00 in cash the change is 10.00, with less the file is refused.
        if (EmCentavos(encerramento.GetVlrDinheiro() + dinheiro_) < excesso)
            Recusar(QStringLiteral("O total das formas de pagamentos está maior que a soma dos produtos."));
        troco_ = static_cast<double>(excesso) / 100.0;
    }
    // Also guarantees that itens_ exists, on which Transfere relies when it hands over the items.
    if (NumeroItens() == 0)
        Recusar(QStringLiteral("Não foram encontrados Produtos para serem Importados!"));
}

void TImportacaoDAV::Transfere(TEncerramento& enc)
{
    // Cash, convênio and cheque values are added to what the closing already holds. The
    // receivable, the card code and the change replace the old value, and only when the file
    // brought one.
    enc.SetVlrDinheiro(enc.GetVlrDinheiro() + dinheiro_);
    if (receber_)
        enc.SetVlrReceber(*receber_);
    enc.SetVlrConvenio(enc.GetVlrConvenio() + convenio_);
    for (auto& convenio : convenios_)
        enc.GetConvenios()->Add(std::move(convenio));
    if (codCartaoImportado_)
        enc.SetCodCartaoImportado(*codCartaoImportado_);
    for (auto& cartao : cartoes_)
        enc.GetCartoes2()->Add(std::move(cartao));
    enc.SetVlrCheque(enc.GetVlrCheque() + cheque_);
    enc.SetVlrChPreDatado(enc.GetVlrChPreDatado() + chPreDatado_);
    if (troco_)
        enc.SetVlrTroco(*troco_);
    // Ownership passes to the closing here, for the quotation too, so the members are null
    // afterwards and the object cannot be used for another import.
    enc.SetCuponsVinculados(std::move(vinculados_));
    enc.SetRelatoriosGerenciais(std::move(relatorios_));
    enc.SetDAVsImportados(std::move(davs_));
    enc.SetOrcamento(std::move(orcamento_));
    // Dereferenced without a test, which holds only after Conclui has accepted the file. The items
    // of the file take the place of those in the queue.
    ColProdutos()->SubstituiItens(*itens_);
}

} // namespace dav
