// The database side of cancelling a coupon: everything its item steps and its
// finalisation wrote is taken back, step by step, inside the caller's transaction. The
// first failing step raises with its own message and the caller rolls the whole
// cancellation back.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/CabecalhoCupom.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "data/sql/CancelaCupom.h"

namespace sql {

int CancelamentoCupom::Executa(const QString& sql, const std::function<void(Consulta&)>& define)
{
    // Shared by the steps below: it prepares the statement, lets the callback bind the parameters,
    // and returns the number of rows touched. Most steps ignore that count, but
    // CancelaEncerramento decides by it.
    auto q = dm_.CriaQuery(sql);
    define(*q);
    return q->Executa();
}

void CancelamentoCupom::Executa()
{
    // The imported keys must be read first, because they are stored in the coupon's own PedidoC
    // row and CancelaPedido deletes that row. ReabreOrcamento and MarcaPedidoImportado still need
    // them near the end.
    LeChavesImportadas();
    ReabreComandas();
    // The items are listed now, while their VendPdv rows still have Cancelado = 'N'.
    // CancelaEncerramento changes that to 'S', and the same query would then return nothing.
    if (ParamsEcf()->ParamEcf.UsaPosto == u"S")
        cupom_.abastecidos = ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar o abastecimento:\n"),
                                         [&] { return ItensAbastecidos(dm_, cupom_.chaves); });
    // When sales are grouped, CancelaDiario takes the place of all the steps below, including the
    // call to PassosComuns, so it has to see to the common steps itself.
    if (ParamsEcf()->ParamEcf.AgruparVendas == u"S") {
        CancelaDiario();
        return;
    }
    CancelaEntrega();
    EstornaEstoque(QStringLiteral("Erro ao Cancelar o MvGeral\n"));
    CancelaEncerramento();
    // Runs after the keys are read and before PassosComuns. It also puts an imported order back to
    // status '00', which MarcaPedidoImportado later replaces.
    CancelaPedido();
    CancelaEncefat();
    PassosComuns();
}

// The finalisation writes these in both modes, so both modes take them back.
void CancelamentoCupom::PassosComuns()
{
    ExcluiReceber();
    ExcluiCaixa();
    ExcluiCheques();
    ExcluiFinanciamento();
    ExcluiConvenios();
    DevolveCreditos();
    ExcluiLotes();
    ReabreOrcamento();
    MarcaPedidoImportado();
    DevolveDocumentosPosto();
}

// A missing sale order leaves both keys empty, and the steps that need them do nothing.
void CancelamentoCupom::LeChavesImportadas()
{
    // The coupon's sale order is found by company, type '56' and the document number that
    // DocumentoCupom builds from the coupon's keys; CancelaPedido and CancelaEncefat use the same
    // three.
    auto q = dm_.CriaQuery(QStringLiteral(
        "select codorc, codempresaorc, CodEmpresaImportado, TipoPedidoImportado, CodPedidoImportado from PedidoC "
        "where CodEmpresa = :PCodEmpresa and TipoPedido = '56' and CodPedido = :PCodPedido"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.chaves.empresa);
    q->DefineTexto(QStringLiteral("PCodPedido"), DocumentoCupom(cupom_.chaves));
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar o Pedido:\n"), [&] { q->Abre(); });
    if (q->Eof())
        return;
    // The trim matters: Firebird fills fixed-width text with blanks, and a key of blanks only
    // would pass the isEmpty tests that let later steps be skipped.
    auto texto = [&q](const char* nome) { return q->CampoPorNome(QLatin1String(nome)).Texto().trimmed(); };
    cupom_.codOrc = texto("codorc");
    cupom_.codEmpresaOrc = texto("codempresaorc");
    cupom_.codEmpresaImportado = texto("CodEmpresaImportado");
    cupom_.tipoPedidoImportado = texto("TipoPedidoImportado");
    cupom_.codPedidoImportado = texto("CodPedidoImportado");
}

void CancelamentoCupom::ReabreComandas()
{
    ComContexto(QStringLiteral("Erro ao retornar Comandas\n"), [&] { dm_.ReabreComandas(cupom_.chaves); });
}

void CancelamentoCupom::EstornaEstoque(const QString& mensagem)
{
    // A cancellation started without an item list has no stock to give back.
    if (!cupom_.itens)
        return;
    // Both error types get the caller's message in front. ErroBancoDados already holds readable
    // text, while ErroBanco comes from the driver and also passes on its known cause. The first
    // item that fails ends the loop.
    try {
        for (int i = 0; i < cupom_.itens->NumeroItens(); ++i)
            dm_.EstornaEstoqueItem(*cupom_.itens->GetItem(i), cupom_.chaves, cupom_.cliente);
    } catch (const ErroBancoDados& e) {
        throw ErroBancoDados(mensagem + e.Texto());
    } catch (const ErroBanco& e) {
        throw ErroBancoDados(mensagem + e.mensagem(), e.CausaConhecida());
    }
}

// A coupon whose first item was never recorded (the printer refused it, or the database
// did) has no closing row: it gets one, cancelled, so the coupon on paper is in the books.
void CancelamentoCupom::CancelaEncerramento()
{
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar o Encerra:\n"), [&] {
        // The same update serves two tables. A table name cannot be bound as a parameter, so it is
        // filled in from the two literals passed below.
        const auto cancela = [&](const char* tabela) {
            return Executa(QStringLiteral("update %1 set Cancelado = 'S' where CodEmpresa = :PCodEmpresa and Pdv = "
                                          ":PPdv and Cupom = :PCupom")
                               .arg(QLatin1String(tabela)),
                           [&](Consulta& q) { DefineChaves(q, cupom_.chaves); });
        };
        // Only the count from Encerra is kept, since it shows whether the coupon has a closing
        // row. VendPdv may have no items to mark, and that is accepted.
        const int encerrados = cancela("Encerra");
        cancela("VendPdv");
        // The new row is built from the header handed in with the coupon, if there is one, and
        // otherwise from what the printer reports.
        if (encerrados == 0)
            dm_.GravaCabecalhoCupom(cupom_.chaves, cupom_.cabecalho ? *cupom_.cabecalho : CabecalhoDaImpressora(),
                                    true);
    });
}

// The sale order goes with its instalments and loose-product descriptions.
void CancelamentoCupom::CancelaPedido()
{
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar o Pedido:\n"), [&] {
        // These two tables are matched by customer as well, so cupom_.cliente must be the customer
        // the order was saved with; with another one the delete touches no row and raises no
        // error.
        for (const char* tabela : {"PedidoC", "PedidoI"})
            Executa(QStringLiteral("delete from %1 where CodEmpresa = :PCodEmpresa and TipoPedido = '56' and CodPedido "
                                   "= :PCodPedido and CodCliente = :PCodCliente")
                        .arg(QLatin1String(tabela)),
                    [&](Consulta& q) {
                        q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.chaves.empresa);
                        q.DefineTexto(QStringLiteral("PCodPedido"), DocumentoCupom(cupom_.chaves));
                        q.DefineTexto(QStringLiteral("PCodCliente"), cupom_.cliente);
                    });
        // These two are matched by company, type and document alone, without the customer.
        for (const char* tabela : {"ParcPedC", "prdncad"})
            Executa(QStringLiteral("delete from %1 where CodEmpresa = :PCodEmpresa and TipoPedido = '56' and CodPedido "
                                   "= :PCodPedido")
                        .arg(QLatin1String(tabela)),
                    [&](Consulta& q) {
                        q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.chaves.empresa);
                        q.DefineTexto(QStringLiteral("PCodPedido"), DocumentoCupom(cupom_.chaves));
                    });
    });
    // Left outside the block above because it has its own error context; inside, a failure would
    // get the same message twice.
    MarcaPedidoImportadoAberto();
}

void CancelamentoCupom::MarcaPedidoImportadoAberto()
{
    // An empty key means that the coupon did not come from an imported order, so there is none to
    // reopen.
    if (cupom_.codPedidoImportado.isEmpty())
        return;
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar o Pedido:\n"), [&] {
        Executa(QStringLiteral("update PedidoC set statuspedido = '00' where CodEmpresa = :PCodEmpresa and TipoPedido "
                               "= :PTipoPedido and CodPedido = :PCodPedido and CodCliente = :PCodCliente"),
                [&](Consulta& q) {
                    // The company and type are those of the imported order, which may differ from
                    // the coupon's own.
                    q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.codEmpresaImportado);
                    q.DefineTexto(QStringLiteral("PTipoPedido"), cupom_.tipoPedidoImportado);
                    q.DefineTexto(QStringLiteral("PCodPedido"), cupom_.codPedidoImportado);
                    q.DefineTexto(QStringLiteral("PCodCliente"), cupom_.cliente);
                });
    });
}

void CancelamentoCupom::CancelaEncefat()
{
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar a Encefat:\n"), [&] {
        Executa(QStringLiteral("delete from Encefat where CodEmpresa = :PCodEmpresa and TipoPedido = '56' and "
                               "CodPedido = :PCodPedido"),
                [&](Consulta& q) {
                    // Bound to the coupon's own company and document, not to the imported order's
                    // keys.
                    q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.chaves.empresa);
                    q.DefineTexto(QStringLiteral("PCodPedido"), DocumentoCupom(cupom_.chaves));
                });
    });
}

void CancelamentoCupom::ReabreOrcamento()
{
    // Without a quotation number the coupon was not made from a quotation, and the step is
    // skipped.
    if (cupom_.codOrc.isEmpty())
        return;
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar cancelar a importação do Orçamento:\n"), [&] {
        Executa(QStringLiteral("update OrcCabe set CodigoFeed = :PCodigoFeed where CodEmpresa = :PCodEmpresa and "
                               "codorc = :PCodOrc"),
                [&](Consulta& q) {
                    // The quotation gets the feed code from the import settings, and is found by
                    // its own company and number as read in LeChavesImportadas, not by the
                    // coupon's.
                    q.DefineTexto(QStringLiteral("PCodigoFeed"), ParamsEcf()->Importacao.CODIGOFEEDECF);
                    q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.codEmpresaOrc);
                    q.DefineTexto(QStringLiteral("PCodOrc"), cupom_.codOrc);
                });
    });
}

// The order stays imported by this coupon number, now cancelled.
void CancelamentoCupom::MarcaPedidoImportado()
{
    // Skipped when no order was imported. Otherwise, on the ungrouped path, CancelaPedido has
    // already set the order to '00', and this later update leaves it at '04'. Swapping the two
    // steps would change the final status.
    if (cupom_.codPedidoImportado.isEmpty())
        return;
    ComContexto(QStringLiteral("Ocorreu um erro ao tentar alterar o status do pedido:\n"), [&] {
        Executa(QStringLiteral("update PedidoC set NumCupom = :PNumCupom, StatusPedido = '04', Maquina = :PMaquina "
                               "where CodEmpresa = :PCodEmpresa and TipoPedido = :PTipoPedido and CodPedido = "
                               ":PCodPedido"),
                [&](Consulta& q) {
                    q.DefineTexto(QStringLiteral("PNumCupom"), cupom_.chaves.cupom);
                    q.DefineTexto(QStringLiteral("PMaquina"), cupom_.chaves.maquina);
                    q.DefineTexto(QStringLiteral("PCodEmpresa"), cupom_.codEmpresaImportado);
                    q.DefineTexto(QStringLiteral("PTipoPedido"), cupom_.tipoPedidoImportado);
                    q.DefineTexto(QStringLiteral("PCodPedido"), cupom_.codPedidoImportado);
                });
    });
}

} // namespace sql
