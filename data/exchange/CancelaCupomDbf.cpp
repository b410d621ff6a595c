#include "data/exchange/CancelaCupomDbf.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/IControleVenda.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classProduto.h"
#include "data/exchange/ColunasDbf.h"
#include "data/exchange/CupomDbf.h"
#include "data/exchange/LivroCaixa.h"
#include "data/exchange/LivroEstoque.h"
#include "data/exchange/LotesDbf.h"
#include "data/exchange/PedidoVendaDbf.h"
#include "data/exchange/RateioCupom.h"
#include "data/exchange/ReceberDbf.h"
#include "data/exchange/RegistroSaidasDbf.h"
#include "data/exchange/TabelaAberta.h"
#include "data/exchange/uDmDBF.h"

namespace {

struct ItemCancelado {
    quint32 numero = 0;
    QString produto;
    QDate data;
    double quantidade = 0;
    double preco = 0;
    double aliquota = 0;
    qint64 total = 0; // cents
};

} // namespace

void TCancelaCupomDbf::Executa()
{
    QString cliente;
    dm_.BuscaClienteCupom(cupom_.coo, cliente);
    if (!LocalizaEncerra(dm_, cupom_.pdv, cupom_.coo))
        return;
    // A row of another day or machine, or a closed one while this coupon is still open, is
    // another coupon's that took the same number: this one wrote nothing there to take back.
    const TDonoCupomDbf dono = DonoEncerraAtual(dm_);
    const bool aberto = ControleVenda() && ControleVenda()->GetCupomAberto();
    if (!dono.DoCupom(cupom_) || (aberto && dono.fechado))
        return;
    const dbf::CursorDbf& e = dm_.TabelaEncerra()->Cursor();
    const quint32 linhaEncerra = e.registro().numero;
    const QString convenio = Texto(e, "Convenio");
    const QString clienteCartao =
        dm_.TabelaEncerra()->TemColuna(QStringLiteral("CLIENCAR")) ? Texto(e, "ClienCar") : QString();
    const double acrescimo = e.Valor(QStringLiteral("ACRESCIMO")).toDouble();
    // Only a closing posts to the fiscal book: a coupon cancelled still open (by the
    // operator, or at the start after the till died) has nothing there to take back.
    const bool fechado = Sim(e, "Flag");
    const bool cheques =
        EmCentavos(e.Valor(QStringLiteral("VLRCHEQUE")).toDouble() + e.Valor(QStringLiteral("VLRCHPRE")).toDouble())
        > 0;

    TReceberDbf receber(dm_, cupom_);
    receber.ExcluiDocumentosReceber(cliente);
    if (!convenio.isEmpty()) {
        TTabelaAberta& conveni = dm_.TabelaObrigatoria(QStringLiteral("Conveni"));
        conveni.AtivaTag(QStringLiteral("Conveni1"));
        dbf::CursorDbf& c = conveni.Cursor();
        if (c.Busca(c.ChaveDasColunas({{QStringLiteral("CODCONV"), convenio}}))
            && conveni.TemColuna(QStringLiteral("CODCLIENTE")))
            receber.ExcluiDocumentosReceber(Texto(c, "CodCliente"));
    }
    // The card's documents are its administrator's: without this they outlive the coupon.
    if (!clienteCartao.isEmpty() && clienteCartao != cliente)
        receber.ExcluiDocumentosReceber(clienteCartao);
    TLivroCaixa(dm_).ExcluiMovimentosCaixa(QStringLiteral("A"), cupom_.documento, cliente, cupom_.data);
    if (cheques)
        dm_.AvisaAoConfirmar(QStringLiteral("Cheques não foram excluídos !!!\rAvisar ao setor financeiro"));
    EstornaItensCupom(cliente, acrescimo, fechado);
    dm_.TabelaEncerra()->AtivaTag(dm_.TagEncerra());
    if (dm_.TabelaEncerra()->Cursor().VaiPara(linhaEncerra))
        dm_.ExcluiRegistro(*dm_.TabelaEncerra());
    TPedidoVendaDbf(dm_, cupom_).EstornaPedidoVenda();
    LiberaPedidoImportado();
}

// Each item gives back its stock, its order quantity, its lots and, once the coupon was
// closed, its line of the fiscal book; the book takes each item's share of the discount or
// surcharge by the closing's own formula and the rate the item was sold at, so every line
// returns to what it was.
void TCancelaCupomDbf::EstornaItensCupom(const QString& cliente, double acrescimo, bool fechado)
{
    const TParamsEcf& p = *ParamsEcf();
    TTabelaAberta& vendas = *dm_.TabelaVendas();
    const dbf::CursorDbf& c = vendas.Cursor();
    QList<ItemCancelado> linhas;
    double desconto = 0;
    for (bool ok = LocalizaItemVenda(dm_, cupom_.pdv, cupom_.coo); ok; ok = vendas.Cursor().Proximo()) {
        if (Texto(c, "Pdv") != cupom_.pdv || Texto(c, "Cupom") != cupom_.coo)
            break;
        ItemCancelado l;
        l.numero = c.registro().numero;
        l.produto = Texto(c, "Produto");
        l.data = c.Valor(QStringLiteral("DATA")).toDate();
        l.quantidade = c.Valor(QStringLiteral("QUANTIDADE")).toDouble();
        l.preco = c.Valor(QStringLiteral("VLRITEM")).toDouble();
        l.aliquota = c.Valor(QStringLiteral("ALIQICMS")).toDouble();
        l.total = EmCentavos(Funcoes()->AjustaDecimais(2, l.quantidade * l.preco));
        if (linhas.isEmpty())
            desconto = c.Valor(QStringLiteral("DESCONTO")).toDouble();
        linhas.append(l);
    }
    qint64 totalCupom = 0;
    for (const ItemCancelado& l : linhas)
        totalCupom += l.total;
    const bool comDesconto = EmCentavos(desconto) > 0;
    const qint64 ajuste = comDesconto ? EmCentavos(desconto) : EmCentavos(acrescimo);
    TRegistroSaidasDbf livro(dm_, cupom_);
    const bool comLivro = fechado && livro.Existe() && p.ParamEcf.AtualizaEst == u"S";
    TLotesDbf lotes(dm_, cupom_);
    TPedidoVendaDbf pedido(dm_, cupom_);
    for (const ItemCancelado& l : linhas) {
        TLivroEstoque(dm_).EstornaMovimentoEstoque(l.produto, l.data, l.quantidade, cupom_.documento, cliente,
                                                   kMovimentoVenda);
        pedido.EstornaItemPedido(cliente, l.quantidade, l.produto);
        if (lotes.Ativo())
            lotes.EstornaLotes(l.produto, l.quantidade);
        if (comLivro) {
            bool achou = false;
            TTabelaAberta& produto =
                dm_.LocalizaProduto(QStringLiteral("Produto1"), QStringLiteral("CODPROD"), l.produto, achou);
            if (achou) {
                if (std::unique_ptr<TProduto> item = dm_.MontaProduto(produto))
                    livro.Soma({item->GetCodAliquota(), l.aliquota,
                                l.total + ParteDoAjuste(ajuste, comDesconto, l.total, totalCupom)},
                               -1);
            }
        }
        vendas.AtivaTag(dm_.TagVendas());
        if (vendas.Cursor().VaiPara(l.numero))
            dm_.ExcluiRegistro(vendas);
    }
}

void TCancelaCupomDbf::LiberaPedidoImportado()
{
    if (!dm_.ExisteColuna(QStringLiteral("Paramet"), QStringLiteral("PediPDV")))
        return;
    TTabelaAberta& pedidoC = dm_.TabelaObrigatoria(QStringLiteral("PedidoC"));
    pedidoC.AtivaTag(QStringLiteral("PedidoC6"));
    dbf::CursorDbf& c = pedidoC.Cursor();
    if (c.Busca(c.ChaveDasColunas({{QStringLiteral("PDV"), cupom_.pdv}, {QStringLiteral("CUPOM"), cupom_.coo}})))
        dm_.AlteraRegistro(pedidoC, {{QStringLiteral("PDV"), QString()}, {QStringLiteral("CUPOM"), QString()}});
}
