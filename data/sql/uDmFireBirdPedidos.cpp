// Orders of the back office (and DAVs kept as orders): the importable ones of a period,
// one order after its checks, and its items as sale items with their serials and lots.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDAV.h"
#include "core/registros/classProduto.h"
#include "core/registros/classSerial.h"
#include "data/firebird/DataSetPesquisa.h"
#include "data/sql/LotesVenda.h"
#include "data/sql/kit/ImportacaoDav.h"
#include "data/sql/kit/ModuloComum.h"

using sql::Alerta;
using sql::Numero;
using sql::Texto;

// Lists the period's orders that can be imported, building the statement from a fixed part plus
// conditions that depend on the arguments and settings. The data set returned belongs to the
// module, so the caller must not delete it. A user picks a row here and BuscaPedido then checks
// that order again.
QAbstractItemModel* TDmFireBird::PesquisaPedidos(const QString& dataInicial, const QString& dataFinal,
                                                 const QString& codCliente, const QString& empresa,
                                                 const QString& tipoPedido)
{
    // The period hangs on the fiscal printer's movement date, not on the computer's clock, which
    // can already be on the next day.
    const QDate movimento = ImpressoraFiscal()->DataMovimento();
    const TParamsEcf& p = Params();
    QString sql = QStringLiteral(
        "select PedidoC.CodPedido, PedidoC.DataPedido, PedidoC.TotalPedido, Cliente.Nome from PedidoC "
        "inner join Cliente on Cliente.CodCliente = PedidoC.CodCliente where PedidoC.CodEmpresa = :PCodEmpresa "
        "and PedidoC.TipoPedido = :PTipoPedido and PedidoC.DataPedido between :PDataIni and :PDataFim");
    // The parameter exists in the statement only under this test, so the binding below repeats the
    // same test; change both together.
    if (!codCliente.isEmpty())
        sql += QStringLiteral(" and PedidoC.CodCliente = :PCodCliente");
    if (p.ParamEcf.ImportaSomentePedidoFaturado)
        sql += QStringLiteral(" and PedidoC.Faturado = 'S'");
    // Comparing null with <> gives unknown in SQL, so without the second half an order that never
    // got a status would vanish from the list.
    if (p.ParamEcf.ReimportaPedido == u"N")
        sql += QStringLiteral(" and (PedidoC.StatusPedido <> '02' or PedidoC.StatusPedido is null)");
    sql += QStringLiteral(" order by PedidoC.CodPedido descending");
    TDataSetPesquisa& ds = AbrePesquisa(QStringLiteral("PesquisaPedidos"), sql);
    sql::Consulta& q = ds.Comando();
    q.DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaOuPadrao(empresa));
    q.DefineTexto(QStringLiteral("PTipoPedido"), tipoPedido);
    // With a movement date of the 15th, the 14th is passed here next to the typed start date and
    // the 15th next to the typed end date.
    q.DefineData(QStringLiteral("PDataIni"), sql::DataDaPesquisa(dataInicial, movimento.addDays(-1)));
    q.DefineData(QStringLiteral("PDataFim"), sql::DataDaPesquisa(dataFinal, movimento));
    if (!codCliente.isEmpty())
        q.DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    ds.Abre();
    return &ds;
}

// Reads one order's header with its customer and payment split, without its items, which
// BuscaItensPedido loads. Returns null after an alert when the order is not found or not allowed,
// so the caller must test the result and need not warn again.
std::unique_ptr<TPedido> TDmFireBird::BuscaPedido(const QString& tipoPedido, const QString& codPedido,
                                                  const QString& empresa)
{
    // The inner join makes an order without a matching customer count as not found, while the left
    // join keeps one that has no Encefat row. CreditoTroca is capped at the order total: a stored
    // 120 on an order of 100 gives 100, and null gives 0. The result column descontotroca is a
    // constant 0.00, so the stored amount reaches the order only as CreditoTroca.
    auto q = CriaQuery(QStringLiteral(
        "select p.CodEmpresa, p.TipoPedido, p.CodPedido, p.CodCliente, c.Nome, p.CodVendedor, p.CodVendedor2, "
        "p.DataPedido, p.CodPrazo, p.DescontoPerc, p.DescontoVlr, p.Faturado, p.Frete, p.VlrAcrescimo, "
        "p.TotalPedido, p.StatusPedido, p.CodigoMidia, p.DescCredito, p.Observacao1, 0.00 as descontotroca, "
        "case when coalesce(p.descontotroca, 0) > p.totalpedido then p.totalpedido "
        "else coalesce(p.descontotroca, 0) end as CreditoTroca, e.VlrCartao, e.VlrReceber, "
        "coalesce(e.VlrCheque, 0) + coalesce(e.VlrChPreDatado, 0) as VlrCheques, e.VlrConvenio, e.VlrDinheiro, "
        "e.VlrFinanc from PedidoC p inner join Cliente c on c.CodCliente = p.CodCliente "
        "left join Encefat e on e.CodEmpresa = p.CodEmpresa and e.TipoPedido = p.TipoPedido and "
        "e.CodPedido = p.CodPedido where p.CodEmpresa = :PCodEmpresa and p.TipoPedido = :PTipoPedido and "
        "p.CodPedido = :PCodPedido"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaOuPadrao(empresa));
    q->DefineTexto(QStringLiteral("PTipoPedido"), tipoPedido);
    // The typed code is brought to the eight-digit form used as the key, so 123 looks for
    // 00000123.
    q->DefineTexto(QStringLiteral("PCodPedido"), sql::FuncoesModulo().PreencheZeros(codPedido, 8));
    q->Abre();
    const TParamsEcf& p = Params();
    if (q->Eof()) {
        Alerta(QStringLiteral("Não foi possível encontrar o Pedido!"));
        return nullptr;
    }
    // The setting is tested after the read, not in the where clause, so the user learns why the
    // order is refused. Keep this test and the next in step with the filters in PesquisaPedidos.
    if (p.ParamEcf.ImportaSomentePedidoFaturado && Texto(*q, "Faturado") != u"S") {
        Alerta(QStringLiteral("O Pedido não está faturado."));
        return nullptr;
    }
    if (p.ParamEcf.ReimportaPedido == u"N" && Texto(*q, "StatusPedido") == u"02") {
        Alerta(QStringLiteral("Pedido já importado!"));
        return nullptr;
    }
    auto pedido = std::make_unique<TPedido>();
    pedido->SetCodEmpresa(Texto(*q, "CodEmpresa"));
    pedido->SetTipoDav(Texto(*q, "TipoPedido"));
    pedido->SetCodigo(Texto(*q, "CodPedido"));
    pedido->SetCodCliente(Texto(*q, "CodCliente"));
    pedido->SetNomeCliente(Texto(*q, "Nome"));
    pedido->SetCodVendedor(Texto(*q, "CodVendedor"));
    pedido->SetCodVendedor2(Texto(*q, "CodVendedor2"));
    pedido->SetData(Texto(*q, "DataPedido"));
    // A reference to the order's own payment object, so the values below land in the order itself.
    TEnceFat& fat = *pedido->GetEnceFat();
    fat.SetVlrCartao(Numero(*q, "VlrCartao"));
    fat.SetVlrReceber(Numero(*q, "VlrReceber"));
    fat.SetVlrCheque(Numero(*q, "VlrCheques"));
    fat.SetVlrConvenio(Numero(*q, "VlrConvenio"));
    fat.SetVlrDinheiro(Numero(*q, "VlrDinheiro"));
    fat.SetVlrFinanceira(Numero(*q, "VlrFinanc"));
    // With net values the items carry prices already taken from TotalRateado, so discount and
    // surcharge are not set on the header. Otherwise the surcharge travels with the freight:
    // freight 10 and surcharge 5 give 15. CarregaItemPedido branches on the same setting, and the
    // two must agree or a discount could count twice or get lost.
    if (p.ParamEcf.ImportaPedVlrLiquido) {
        pedido->SetFrete(Numero(*q, "Frete"));
    } else {
        pedido->SetFrete(Numero(*q, "Frete") + Numero(*q, "VlrAcrescimo"));
        pedido->SetPercDesconto(Numero(*q, "DescontoPerc"));
        pedido->SetDesconto(Numero(*q, "DescontoVlr") + Numero(*q, "descontotroca"));
    }
    pedido->SetCodPrazo(Texto(*q, "CodPrazo"));
    pedido->SetTotal(Numero(*q, "TotalPedido"));
    pedido->SetDescontoCredito(Numero(*q, "DescCredito"));
    pedido->SetCodMidia(Texto(*q, "CodigoMidia"));
    pedido->SetCreditoTroca(Numero(*q, "CreditoTroca"));
    pedido->SetFaturado(Texto(*q, "Faturado"));
    pedido->SetObservacao(Texto(*q, "Observacao1").left(50));
    return pedido;
}

// Returns null when the order has no rows or a read fails, but a list that is short or even empty
// when rows were skipped. The order code is bound as given, without the zero filling BuscaPedido
// does, so pass the code in its stored form.
std::unique_ptr<TColProdutos> TDmFireBird::BuscaItensPedido(const QString& codPedido, const QString& tipoPedido,
                                                            const QString& codCliente, const QString& empresa)
{
    const QString codEmpresa = sql::EmpresaOuPadrao(empresa);
    try {
        // CarregaItemPedido and BuscaSeriaisPedido read this row by column name, so both depend on
        // i.* and on the alias ControleSerieProduto.
        auto q = CriaQuery(QStringLiteral(
            "select i.*, p.ControleSerie as ControleSerieProduto from PedidoI i inner join Produto p on "
            "p.CodProd = i.CodProd where i.CodEmpresa = :PCodEmpresa and i.TipoPedido = :PTipoPedido and "
            "i.CodPedido = :PCodPedido and i.CodCliente = :PCodCliente order by i.CodProd, i.CodGrade, i.NumSerie"));
        q->DefineTexto(QStringLiteral("PCodEmpresa"), codEmpresa);
        q->DefineTexto(QStringLiteral("PTipoPedido"), tipoPedido);
        q->DefineTexto(QStringLiteral("PCodPedido"), codPedido);
        q->DefineTexto(QStringLiteral("PCodCliente"), codCliente);
        q->Abre();
        if (q->Eof())
            return nullptr;
        auto itens = std::make_unique<TColProdutos>();
        for (; !q->Eof(); q->Proximo()) {
            auto seriais = BuscaSeriaisPedido(*q, codPedido, tipoPedido, codCliente, codEmpresa);
            // Null means the row is not handled by serial number, so it becomes one item with its
            // whole quantity.
            if (!seriais) {
                CarregaItemPedido(*q, nullptr, *itens);
                continue;
            }
            // Serials must cover the quantity exactly. A row of quantity 2 with one serial found
            // is reported and left out, and the loop goes on with the next row.
            if (seriais->size() != Numero(*q, "Quantidade")) {
                Alerta(QStringLiteral("A quantidade do total do produto é diferente da quantidade de seriais"),
                       mtInformacao);
                continue;
            }
            // Each serial becomes its own sale item; the pointer is needed only during the call.
            for (const QString& serie : *seriais)
                CarregaItemPedido(*q, &serie, *itens);
        }
        return itens;
    } catch (const std::exception& e) {
        // A failure halfway drops the items already read, so a partly loaded order never reaches
        // the caller.
        Alerta(QStringLiteral("Não Foi Possível Importar o Pedido : \n") + QString::fromUtf8(e.what()));
        return nullptr;
    }
}

// Collects the serials stored for the current row through a second query, leaving the caller's
// cursor where it is. It gives null, not an empty list, when serial control does not apply or no
// row matches, and the caller relies on that difference.
std::unique_ptr<QStringList> TDmFireBird::BuscaSeriaisPedido(const sql::Consulta& linha, const QString& codPedido,
                                                             const QString& tipoPedido, const QString& codCliente,
                                                             const QString& empresa)
{
    // Both the shop's setting and the product's own mark must be S.
    if (Params().ParaFat.ControleSerie != u"S" || Texto(linha, "ControleSerieProduto") != u"S")
        return nullptr;
    auto q = CriaQuery(QStringLiteral(
        "select NumSerie from PedidoI where CodEmpresa = :PCodEmpresa and TipoPedido = :PTipoPedido and "
        "CodPedido = :PCodPedido and CodCliente = :PCodCliente and CodProd = :PCodProd and NumSerie = :PNumSerie"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), empresa);
    q->DefineTexto(QStringLiteral("PTipoPedido"), tipoPedido);
    q->DefineTexto(QStringLiteral("PCodPedido"), codPedido);
    q->DefineTexto(QStringLiteral("PCodCliente"), codCliente);
    q->DefineTexto(QStringLiteral("PCodProd"), Texto(linha, "CodProd"));
    // Equality in SQL never matches null, so a row stored with a null serial is not found by this
    // query.
    q->DefineTexto(QStringLiteral("PNumSerie"), Texto(linha, "NumSerie"));
    q->Abre();
    if (q->Eof())
        return nullptr;
    auto seriais = std::make_unique<QStringList>();
    for (; !q->Eof(); q->Proximo())
        *seriais << Texto(*q, "NumSerie");
    return seriais;
}

// One stored row, or one serial number of it, as a sale item appended to the list.
void TDmFireBird::CarregaItemPedido(const sql::Consulta& linha, const QString* numSerie, TColProdutos& itens)
{
    // A product that cannot be loaded adds nothing, so the list may hold fewer items than the
    // order has rows.
    auto item = BuscaProduto(sql::CodigoComGrade(Texto(linha, "CodProd"), Texto(linha, "CodGrade")));
    if (!item)
        return;
    const double quantidade = Numero(linha, "Quantidade");
    // Leaving here also keeps the division by quantidade below from meeting zero.
    if (quantidade == 0) {
        sql::AvisaQuantidadeZero(*item);
        return;
    }
    // Only a row sold in another unit than the product's is converted, and this happens before the
    // row's quantity and price are put on the item.
    if (Texto(linha, "UnidadeSaida").trimmed() != item->GetUnidadeSaida())
        ConverteUnidade(*item, Texto(linha, "UnidadeSaida").trimmed());
    item->SetLotes(BuscaLotesPedido(Texto(linha, "CodPedido"), item->GetCodProd()));
    // Without the setting the item keeps the tax data BuscaProduto gave it; with it, an item whose
    // rate has no printer code is dropped.
    if (Params().ParamEcf.UsarIcmsPedido == u"S" && !AplicaIcmsPedido(*item, linha))
        return;
    item->SetCodTVenda(Texto(linha, "CodTVenda"));
    item->SetOperacao(linha.CampoPorNome(QStringLiteral("Operacao")).Inteiro());
    item->SetOfertaTeste(Texto(linha, "ClaroTeste") == u"S");
    TSerial& serial = *item->GetSerial();
    const TParamsEcf& p = Params();
    if (numSerie) {
        // The row's quantity is spread over its serials, so each item counts as one unit.
        item->SetQuantidade(1);
        serial.SetNumSerie(numSerie->trimmed());
        serial.SetContrato(Texto(linha, "Contrato"));
        serial.SetTelefone(Texto(linha, "Fone"));
        serial.SetAutorizacaoFidelizacao(Texto(linha, "AutRefidelizacao"));
    } else {
        item->SetQuantidade(sql::FuncoesModulo().AjustaQuantidade(quantidade));
        // Contract and phone are also kept without a serial, but only for these two kinds of
        // service or a product marked N for serial control.
        if (item->EhServClaroPoc(p.ParaWEB.ServClaroPoc) || item->EhServPortabilidade(p.ParaWEB.ServPortabilidade)
            || item->GetControleSerie() == u"N") {
            serial.SetContrato(Texto(linha, "Contrato"));
            serial.SetTelefone(Texto(linha, "Fone"));
        }
    }
    item->SetTabelaPreco(Texto(linha, "Tabela"));
    item->SetCodPromocao(linha.CampoPorNome(QStringLiteral("CodPromo")).Inteiro());
    const TFuncoesVorpane& f = sql::FuncoesModulo();
    if (p.ParamEcf.ImportaPedVlrLiquido) {
        // The total is rounded first and then divided by the row's quantity, also for serial
        // items: 30.00 over 3 gives 10.00 each, before AjustaValor.
        double preco = f.AjustaValor(f.ArredondaDecimais(p.LocalConfig.NDECIMAISVALOR, Numero(linha, "TotalRateado"))
                                     / quantidade);
        // A net price of zero is raised to one cent, so the item never goes out with no price.
        if (preco == 0)
            preco = 0.01;
        item->SetPreco(preco);
        item->SetPrecoLiquido(preco);
    } else {
        sql::PrecosDaLinha(*item, Numero(linha, "PrecoUnit"), quantidade, Numero(linha, "DescontoVlr"));
    }
    // Appending comes last, so every early return above leaves the list untouched; the list owns
    // the item from here on.
    itens.AdicionaItem(std::move(item));
}

// The order's own rate for the item; false, after an alert, when the printer has no code for it.
bool TDmFireBird::AplicaIcmsPedido(TProduto& item, const sql::Consulta& linha)
{
    const QString letra = item.GetTipoAliquota();
    // Type S takes the ISS rate on a full base of 100 percent; the other types take the row's ICMS
    // rate and base.
    if (letra != u"S") {
        item.SetAliquota(Numero(linha, "AliqIcm"));
        item.SetPercBaseIcms(Numero(linha, "BaseICM"));
    } else {
        item.SetAliquota(Numero(linha, "AliqIss"));
        item.SetPercBaseIcms(100);
    }
    QString codigo;
    // The lookup works on the item, so the order's rate must be set before it. The code comes back
    // in codigo, with xx meaning none was found. By then the item already carries the new rate,
    // which is why the caller discards it on false.
    RetornaAliquotaProduto(item, codigo);
    if (codigo == u"xx") {
        Alerta(QStringLiteral("Alíquota ") + TextoGeralBr(item.GetAliquota()) + QStringLiteral("-") + letra
               + QStringLiteral("  não Cadastrada!!!"));
        return false;
    }
    item.SetCodAliquota(codigo);
    return true;
}

// Finds the lots of one product in an order by going from the order item to its lot movements in
// LoteMovBaixa and from there to Lotes. All joins are inner, so an item without a lot movement
// yields no rows.
std::unique_ptr<TColLotes> TDmFireBird::BuscaLotesPedido(const QString& codPedido, const QString& codProd)
{
    auto q = CriaQuery(QStringLiteral(
        "select l.CodEmpresa, l.TipoMov, l.CodFornec, i.CodPedido as Documento, i.CodProd, l.CodLote, "
        "l.Dt_Fabricacao, l.Dt_Validade, l.Preco, l.Quantidade, l.QtdeBaixada from PedidoI i inner join "
        "LoteMovBaixa b on b.CodEmpresa = i.CodEmpresa and b.TipoMov = i.TipoPedido and b.Documento = i.CodPedido "
        "and b.CodProd = i.CodProd inner join Lotes l on l.CodEmpresa = i.CodEmpresa and l.CodProd = i.CodProd and "
        "l.CodLote = b.CodLote where i.CodEmpresa = :PCodEmpresa and i.CodPedido = :PCodPedido and "
        "i.CodProd = :PCodProd"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::EmpresaModulo());
    q->DefineTexto(QStringLiteral("PCodPedido"), codPedido);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    // The query goes over with its parameters bound but not yet opened here.
    return sql::LeLotes(*q);
}
