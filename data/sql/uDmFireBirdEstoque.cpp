// Stock posting of a sold item and its reversal: the stock procedure per product or kit
// component, the serial-number movement and the lots taken. Runs inside the item step's
// (or the cancellation's) transaction.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classKit.h"
#include "core/registros/classLote.h"
#include "core/registros/classProduto.h"
#include "data/sql/LotesVenda.h"
#include "data/sql/kit/ChavesCupom.h"

namespace {

// Goes to the stock procedure as the movement type. The ContSer statements below spell the same
// '56' out as a literal, so a change here has to be repeated there.
const QString kTipoMovVenda = QStringLiteral("56");

// One call of the stock procedure: what moves, for whom, and which way.
struct Movimento {
    QString codProd;
    // Grade whose stock moves; "0000" for kit components and for items whose stock is not kept by
    // their own grade.
    QString codGrade;
    // For a kit component this is already multiplied by the number of kits sold.
    double quantidade = 0;
    double precoVenda = 0;
    QString unidade;
    // Customer code: the one from the parameters when posting, the one supplied by the caller when
    // reversing.
    QString agente;
    QString operacao; // "I" posts, "E" removes
};

// Posting and reversal go through the same procedure with the same parameters and differ in
// POPERACAO. Every parameter is bound on each call, so one procedure object can be run for one kit
// component after another without values left over from the previous one.
void ExecutaMovimento(sql::Procedimento& sp, const sql::ChavesCupom& c, const Movimento& m)
{
    sp.DefineTexto(QStringLiteral("PCODEMPRESA"), c.empresa);
    sp.DefineTexto(QStringLiteral("PCODPROD"), m.codProd);
    sp.DefineTexto(QStringLiteral("PCODGRADE"), m.codGrade);
    sp.DefineData(QStringLiteral("PDT_MOVIMENTO"), c.movimento);
    sp.DefineTexto(QStringLiteral("PTIPOAGENTE"), QStringLiteral("C"));
    sp.DefineTexto(QStringLiteral("PCODIGOAGENTE"), m.agente);
    sp.DefineTexto(QStringLiteral("PTIPOMOV"), kTipoMovVenda);
    // The stock movement is filed under the sale's order code, whereas the serial-number rows use
    // the coupon document; the two are not interchangeable when searching for a movement.
    sp.DefineTexto(QStringLiteral("PDOCUMENTO"), sql::CodigoPedidoVenda(c));
    sp.DefineDouble(QStringLiteral("PQUANTIDADE"), m.quantidade);
    sp.DefineDouble(QStringLiteral("PPRECOCUSTO"), 0);
    sp.DefineDouble(QStringLiteral("PPRECOVENDA"), m.precoVenda);
    sp.DefineDouble(QStringLiteral("PPRECOENTRADA"), 0);
    sp.DefineTexto(QStringLiteral("PTURNO"), QString());
    sp.DefineTexto(QStringLiteral("PUNIDADESAIDA"), m.unidade);
    sp.DefineTexto(QStringLiteral("PCONVERTER_QUANT_PRECO"), QStringLiteral("S"));
    sp.DefineTexto(QStringLiteral("PBAIXAR_OUTRO_PRODUTO"), QStringLiteral("S"));
    sp.DefineTexto(QStringLiteral("POPERACAO"), m.operacao);
    sp.Executa();
}

// The item's own movement: a stock product or a grade of kind 2 moves grade "0000".
Movimento MovimentoDoItem(const TProduto& item, const QString& agente, const QString& operacao)
{
    // The stock product's code is trimmed before the test, so one made of blanks counts as absent
    // and the item keeps its own grade.
    const bool gradeZero = !item.GetCodProdBaixa().trimmed().isEmpty() || item.GetGrade() == 2;
    // Even when a stock product is set, the code passed is the item's own; the stock product only
    // influences the grade here.
    return {item.GetCodProd(),
            gradeZero ? QStringLiteral("0000") : item.GetCodGrade(),
            item.GetQuantidade(),
            item.GetPreco(),
            item.GetUnidadeSaida(),
            agente,
            operacao};
}

// Quantity is kits sold times units per kit: 2 kits with 3 of a component move 6. Price comes from
// the component, but the unit is that of the kit item sold.
Movimento MovimentoDoComponente(const TProduto& item, const TComponenteKit& componente, const QString& agente,
                                const QString& operacao)
{
    return {componente.GetCodProd(),
            QStringLiteral("0000"),
            item.GetQuantidade() * componente.GetQuantidade(),
            componente.GetPreco(),
            item.GetUnidadeSaida(),
            agente,
            operacao};
}

// A kit moves its components; any other item moves itself. True for a kit, whose lots
// are not moved.
bool MovimentaItem(TDmFireBird& dm, const sql::ChavesCupom& c, const TProduto& item, const QString& agente,
                   const QString& operacao)
{
    auto sp = dm.CriaStoredProc(QStringLiteral("PGRAVA_MVGERAL"));
    if (dm.VerificaKit(item.GetCodProd())) {
        const auto componentes = dm.BuscaComponentesKit(item.GetCodProd());
        // A kit whose component list comes back null moves nothing, yet still counts as a kit, so
        // its lots are skipped as well.
        if (componentes)
            for (const auto& componente : *componentes)
                ExecutaMovimento(*sp, c, MovimentoDoComponente(item, *componente, agente, operacao));
        return true;
    }
    ExecutaMovimento(*sp, c, MovimentoDoItem(item, agente, operacao));
    return false;
}

// Records the serial number as sold, marked as the current movement with 'S'. EstornaSerieVenda
// finds this row again by serial, product, company, type, document and agent, so a change to how
// these are filled here must be matched there.
void GravaSerieVenda(TDmFireBird& dm, const sql::ChavesCupom& c, const TProduto& item)
{
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into ContSer (IdContSer, NUMSERIE, CODPROD, CODEMPRESA, TIPOMOV, DOCUMENTO, CODIGOAGENTE, "
        "DT_MOVIMENTO, VALOR, MOVATUAL) values (GEN_ID(G_CONTSER, 1), :PNumSerie, :PCodProd, :PCodEmpresa, "
        "'56', :PDocumento, :PCodigoAgente, :PDtMovimento, :PValor, 'S')"));
    // An item under serial control but without a serial object is recorded with an empty number.
    q->DefineTexto(QStringLiteral("PNumSerie"), item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString());
    q->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineTexto(QStringLiteral("PDocumento"), sql::DocumentoCupom(c));
    q->DefineTexto(QStringLiteral("PCodigoAgente"), ParamsEcf()->ClienteAv());
    q->DefineData(QStringLiteral("PDtMovimento"), c.movimento);
    q->DefineDouble(QStringLiteral("PValor"), item.GetPreco());
    sql::ComContexto(QStringLiteral("Erro ao tentar gravar o Controle de Série:"), [&] { return q->Executa(); });
}

// The sale's movement goes, and the serial number's earlier movements become current again.
void EstornaSerieVenda(TDmFireBird& dm, const sql::ChavesCupom& c, const TProduto& item, const QString& cliente)
{
    const QString serie = item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString();
    auto exclui = dm.CriaQuery(QStringLiteral(
        "delete from ContSer where NUMSERIE = :PNumSerie and CODPROD = :PCodProd and CODEMPRESA = :PCodEmpresa "
        "and TIPOMOV = '56' and DOCUMENTO = :PDocumento and CODIGOAGENTE = :PCodigoAgente"));
    exclui->DefineTexto(QStringLiteral("PNumSerie"), serie);
    exclui->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
    exclui->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    exclui->DefineTexto(QStringLiteral("PDocumento"), sql::DocumentoCupom(c));
    exclui->DefineTexto(QStringLiteral("PCodigoAgente"), cliente);
    // Unlike the delete, this is not limited to a document or movement type: every row left for
    // the serial, product and company becomes current.
    auto reativa = dm.CriaQuery(QStringLiteral("update ContSer set MOVATUAL = :PMovAtual where NUMSERIE = :PNumSerie "
                                               "and CODPROD = :PCodProd and CODEMPRESA = :PCodEmpresa"));
    reativa->DefineTexto(QStringLiteral("PMovAtual"), QStringLiteral("S"));
    reativa->DefineTexto(QStringLiteral("PNumSerie"), serie);
    reativa->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
    reativa->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    // The delete runs first, and if it fails the update is not reached; both report under the same
    // error text.
    sql::ComContexto(QStringLiteral("Erro ao tentar Cancelar o Controle de Série:"), [&] {
        exclui->Executa();
        return reativa->Executa();
    });
}

// Stock moves only when the current closing has an operation type whose AtualEst is "S". A missing
// closing or operation type counts as no.
bool MoveEstoque()
{
    const TEncerramento* enc = ImpressoraFiscal()->Encerramento();
    const TTipoOperacao* tipo = enc ? enc->GetTipoOperacao() : nullptr;
    return tipo && tipo->GetAtualEst() == u"S";
}

} // namespace

// Posts one queue item in three steps: serial number, stock, lots. The index must be a valid queue
// position, since the item is dereferenced directly. Any step that throws keeps the following ones
// from running.
void TDmFireBird::BaixaEstoqueItem(int indiceItem)
{
    const TProduto& item = *ColProdutos()->GetItem(indiceItem);
    // Items with TipoAliquota "S" never touch stock; the reversal makes the same exception, so the
    // two stay symmetrical.
    if (!MoveEstoque() || item.GetTipoAliquota() == u"S")
        return;
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    if (item.GetControleSerie() == u"S")
        GravaSerieVenda(*this, c, item);
    // The result is carried out of the error wrapper because the lot step depends on it.
    const bool kit = sql::ComContexto(QStringLiteral("Erro ao Baixar Estoque:"), [&] {
        return MovimentaItem(*this, c, item, ParamsEcf()->ClienteAv(), QStringLiteral("I"));
    });
    // Lots are recorded under the customer of the sale, while the stock and serial movements above
    // use the customer from the parameters.
    if (!kit)
        sql::GravaLotesItem(*this, c, item.GetLotes(), sql::ClienteDaVenda());
}

// The operation type is not asked: a cancellation must undo whatever the sale posted,
// and the stock procedure ignores a reversal that finds no movement.
void TDmFireBird::EstornaEstoqueItem(TProduto& item)
{
    const sql::ChavesCupom c = sql::ChavesDoCupom();
    sql::ComContexto(QStringLiteral("Ocorreu um erro ao tentar recuperar o código do Cliente:\n"),
                     [&] { BuscaClienteCupom(c.cupom, clienteCupomCancelado_); });
    // This lookup and the one before it leave their results in members, so the cancelled coupon's
    // customer and order stay available after the call. Both come before the reversal, which needs
    // the customer as its agent; if either fails, no stock is touched.
    pedidoCupomCancelado_ =
        sql::ComContexto(QStringLiteral("Ocorreu um erro ao tentar recuperar os dados do pedido cancelado:\n"),
                         [&] { return BuscaPedidoImportadoCupom(); });
    EstornaEstoqueItem(item, c, clienteCupomCancelado_);
}

// Does the actual reversal for whatever coupon keys and customer it is given, so it does not
// depend on the current coupon. It mirrors BaixaEstoqueItem step by step, with operation "E" in
// place of "I".
void TDmFireBird::EstornaEstoqueItem(TProduto& item, const sql::ChavesCupom& c, const QString& cliente)
{
    // An item already marked cancelled is skipped, which prevents a second reversal. It follows
    // that the caller has to run this before setting the mark, or nothing is given back.
    if (item.GetTipoAliquota() == u"S" || item.GetCancelado())
        return;
    if (item.GetControleSerie() == u"S")
        EstornaSerieVenda(*this, c, item, cliente);
    const bool kit = sql::ComContexto(QStringLiteral("Erro ao Estornar Estoque:"),
                                      [&] { return MovimentaItem(*this, c, item, cliente, QStringLiteral("E")); });
    // Kits are left out as in the posting, which wrote no lots for them.
    if (!kit)
        sql::EstornaLotesItem(*this, c, item.GetLotes());
}
