// The coupon's sale order: its header, its items merged by product, grade and serial,
// its billing row, the descriptions of loose products; or, for the day order, the
// coupon's amounts and items added to the order of the day.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Relogio.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "data/sql/kit/Finalizacao.h"
#include "data/sql/kit/Quantidade.h"

namespace {

const QString kErroPedido = QStringLiteral("Ocorreu um erro durante a gravação do Pedido:");
const QString kErroItens = QStringLiteral("Ocorreu um erro durante a gravação dos Ítens do Pedido. Motivo:\n");

// Binds the key shared by the header and item statements. Type 56 is the one under which this code
// writes its orders, and the customer is part of the key here, unlike in the billing row's update.
void DefineChavesPedido(sql::Consulta& q, const sql::Finalizacao& f)
{
    q.DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
    q.DefineTexto(QStringLiteral("PTipoPedido"), QStringLiteral("56"));
    q.DefineTexto(QStringLiteral("PCodPedido"), f.codPedido);
    q.DefineTexto(QStringLiteral("PCodCliente"), f.clientePedido);
}

// Gives the header and the billing row the same payment code. Cash of 50.00 with no receivable
// gives 000; cash of 20.00 with 80.00 receivable gives the code of the chosen condition. With
// neither cash nor receivable it is also the condition's code, or empty when there is no
// condition.
QString CodPrazoPedido(const TEncerramento& enc)
{
    if (!sql::AcimaDeZero(enc.GetVlrReceber()) && sql::AcimaDeZero(enc.GetVlrDinheiro()))
        return QStringLiteral("000");
    return enc.GetReceber() && enc.GetReceber()->GetCondPag() ? enc.GetReceber()->GetCondPag()->GetCodigo() : QString();
}

bool ExistePedidoDoDia(TDmFireBird& dm, const sql::Finalizacao& f)
{
    // Unless sales are grouped, the answer is no without asking the database, and the coupon gets
    // an order of its own.
    if (f.params->ParamEcf.AgruparVendas != u"S")
        return false;
    auto q = dm.CriaQuery(QStringLiteral("select CodPedido from PedidoC where CodEmpresa = :PCodEmpresa and TipoPedido "
                                         "= :PTipoPedido and CodPedido = :PCodPedido and CodCliente = :PCodCliente"));
    DefineChavesPedido(*q, f);
    q->Abre();
    return !q->Eof();
}

// Adds the coupon's amounts to the header already stored. COALESCE is needed because a null plus a
// number is null in SQL: a stored total of 100.00 plus 25.00 gives 125.00, and a null discount
// plus 2.00 gives 2.00. The hour is replaced, so the order shows that of the latest coupon added.
void SomaAoPedidoDoDia(TDmFireBird& dm, const sql::Finalizacao& f)
{
    const TEncerramento& enc = *f.enc;
    auto q = dm.CriaQuery(QStringLiteral(
        "update PedidoC set DescontoVlr = COALESCE(DescontoVlr, 0) + :PDesconto, VlrAcrescimo = COALESCE(VlrAcrescimo, "
        "0) + :PAcrescimo, TotalPedido = COALESCE(TotalPedido, 0) + :PTotal, Hora = :PHora where CodEmpresa = "
        ":PCodEmpresa and TipoPedido = :PTipoPedido and CodPedido = :PCodPedido and CodCliente = :PCodCliente"));
    DefineChavesPedido(*q, f);
    q->DefineDouble(QStringLiteral("PDesconto"), sql::DescontoVenda(enc));
    q->DefineDouble(QStringLiteral("PAcrescimo"), sql::AcrescimoVenda(enc));
    q->DefineDouble(QStringLiteral("PTotal"), enc.TotalPagamentos());
    q->DefineTexto(QStringLiteral("PHora"), Relogio().Agora().toString(QStringLiteral("hh:mm")));
    sql::ComContexto(kErroPedido, [&] { return q->Executa(); });
}

// Adds the coupon's payments to the billing row that the day order already has. The statement is
// built from the list of values, so a column added to that list is summed here with no other
// change.
void SomaAoEncefatDoDia(TDmFireBird& dm, const sql::Finalizacao& f)
{
    QStringList atribuicoes{QStringLiteral("DT_MOVIMENTO = :PDtMovimento"),
                            QStringLiteral("CODCLIENTE = :PCodCliente")};
    // Held in a variable because it is walked twice, first to write the assignments and then to
    // bind them. Both passes must see the same columns.
    const auto valores = sql::ValoresEncefat(*f.enc);
    // QString::arg replaces every %1 with the same text, so a column called VLRCARTAO would give
    // VLRCARTAO = COALESCE(VLRCARTAO, 0) + :PVLRCARTAO.
    for (const sql::ValorEncefat& v : valores)
        atribuicoes << QStringLiteral("%1 = COALESCE(%1, 0) + :P%1").arg(QLatin1String(v.coluna));
    auto q = dm.CriaQuery(QStringLiteral("update EnceFat set ") + atribuicoes.join(QStringLiteral(", "))
                          + QStringLiteral(" where CodEmpresa = :PCodEmpresa and TipoPedido = '56' and CodPedido = "
                                           ":PCodPedido"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
    q->DefineTexto(QStringLiteral("PCodPedido"), f.codPedido);
    // The customer is a value being written here, not part of the key: the where clause finds the
    // row by company, type and order code.
    q->DefineTexto(QStringLiteral("PCodCliente"), f.params->ClienteAv());
    q->DefineData(QStringLiteral("PDtMovimento"), f.chaves.movimento);
    for (const sql::ValorEncefat& v : valores)
        q->DefineDouble(QStringLiteral("P") + QLatin1String(v.coluna), v.valor);
    q->Executa();
}

// Builds the column list once and derives the parameters from it, each named P plus the column, so
// the two halves of the insert cannot get out of step. A column added here also needs its value
// bound in InserePedido or in one of its helpers.
QString MontaInsertPedido(const TParamsEcf& p)
{
    QStringList c{QStringLiteral("DATAENTREGA"), QStringLiteral("HORAENTREGA"),  QStringLiteral("CODEMPRESA"),
                  QStringLiteral("TIPOPEDIDO"),  QStringLiteral("CODPEDIDO"),    QStringLiteral("CODCLIENTE"),
                  QStringLiteral("DATAPEDIDO"),  QStringLiteral("DATAFATURA"),   QStringLiteral("CODTVENDA"),
                  QStringLiteral("CODPRAZO"),    QStringLiteral("FATURADO"),     QStringLiteral("TIPODOCTO"),
                  QStringLiteral("CODVENDEDOR"), QStringLiteral("CODOPER"),      QStringLiteral("DESCONTOPERC"),
                  QStringLiteral("DESCONTOVLR"), QStringLiteral("VLRACRESCIMO"), QStringLiteral("DESCCREDITO"),
                  QStringLiteral("OBSERVACAO1"), QStringLiteral("OBSERVACAO2"),  QStringLiteral("OBSERVACAO3")};
    // These columns exist in the statement only under this setting. DefineDavsPedido repeats the
    // same test before binding them, and the two must change together.
    if (p.ParamEcf.ImpOrcFechado != u"S")
        c << QStringLiteral("CODORC") << QStringLiteral("CODEMPRESAORC");
    c << QStringLiteral("CODPEDIDOIMPORTADO") << QStringLiteral("TIPOPEDIDOIMPORTADO")
      << QStringLiteral("CODEMPRESAIMPORTADO") << QStringLiteral("TOTALPEDIDO") << QStringLiteral("USUARIO")
      << QStringLiteral("HORA") << QStringLiteral("COMISSAO") << QStringLiteral("CODVENDEDOR2")
      << QStringLiteral("COMISSAO2") << QStringLiteral("CODIGOMIDIA");
    // Paired in the same way with the test at the top of DefineTurnoPedido.
    if (p.ParamEcf.UsaPosto == u"S")
        c << QStringLiteral("TURNO") << QStringLiteral("CONTROLE");
    QStringList parametros;
    for (const QString& coluna : c)
        parametros << QStringLiteral(":P") + coluna;
    return QStringLiteral("insert into PEDIDOC (%1) values (%2)")
        .arg(c.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", ")));
}

// Binds where the sale was imported from. A sale without a quote or order still binds its columns,
// with empty texts, because the insert names them either way.
void DefineDavsPedido(sql::Consulta& q, const sql::Finalizacao& f)
{
    const TEncerramento& enc = *f.enc;
    if (f.params->ParamEcf.ImpOrcFechado != u"S") {
        const TOrcamento* orc = enc.GetOrcamento();
        q.DefineTexto(QStringLiteral("PCODORC"), orc ? orc->GetCodigo() : QString());
        q.DefineTexto(QStringLiteral("PCODEMPRESAORC"), orc ? orc->GetCodEmpresa() : QString());
    }
    const TPedido* ped = enc.GetPedido();
    q.DefineTexto(QStringLiteral("PCODPEDIDOIMPORTADO"), ped ? ped->GetCodigo() : QString());
    q.DefineTexto(QStringLiteral("PTIPOPEDIDOIMPORTADO"), ped ? ped->GetTipoDav() : QString());
    q.DefineTexto(QStringLiteral("PCODEMPRESAIMPORTADO"), ped ? ped->GetCodEmpresa() : QString());
}

void DefineTurnoPedido(TDmFireBird& dm, sql::Consulta& q, const sql::Finalizacao& f)
{
    if (f.params->ParamEcf.UsaPosto != u"S")
        return;
    // Both the till control and its operator may be absent; the shift is then searched with an
    // empty operator code.
    const TOperador* operador = ControlePDV() ? ControlePDV()->GetOperador() : nullptr;
    QString turno;
    dm.BuscaTurnoAtual(operador ? operador->GetCodVendedor() : QString(), turno);
    // The shift comes back as one text with fixed positions, counted from 0: two characters from
    // 40 are the shift and fifteen from 62 the control, trimmed of padding. When the text is too
    // short, mid gives an empty string instead of failing.
    q.DefineTexto(QStringLiteral("PTURNO"), turno.mid(40, 2));
    q.DefineTexto(QStringLiteral("PCONTROLE"), turno.mid(62, 15).trimmed());
}

void InserePedido(TDmFireBird& dm, const sql::Finalizacao& f)
{
    const TEncerramento& enc = *f.enc;
    // The clock is read once, so the delivery date and the two hours belong to the same instant
    // even if midnight passes meanwhile. The order and invoice dates follow the movement date of
    // the coupon, which can be another day.
    const QDateTime agora = Relogio().Agora();
    auto q = dm.CriaQuery(MontaInsertPedido(*f.params));
    q->DefineData(QStringLiteral("PDATAENTREGA"), agora.date());
    q->DefineTexto(QStringLiteral("PHORAENTREGA"), agora.toString(QStringLiteral("hh:mm")));
    q->DefineTexto(QStringLiteral("PCODEMPRESA"), f.chaves.empresa);
    q->DefineTexto(QStringLiteral("PTIPOPEDIDO"), QStringLiteral("56"));
    q->DefineTexto(QStringLiteral("PCODPEDIDO"), f.codPedido);
    q->DefineTexto(QStringLiteral("PCODCLIENTE"), f.clientePedido);
    q->DefineData(QStringLiteral("PDATAPEDIDO"), f.chaves.movimento);
    q->DefineData(QStringLiteral("PDATAFATURA"), f.chaves.movimento);
    q->DefineTexto(QStringLiteral("PCODTVENDA"), QString());
    q->DefineTexto(QStringLiteral("PCODPRAZO"), CodPrazoPedido(enc));
    q->DefineTexto(QStringLiteral("PFATURADO"), QStringLiteral("S"));
    q->DefineTexto(QStringLiteral("PTIPODOCTO"), QStringLiteral("CF"));
    q->DefineTexto(QStringLiteral("PCODVENDEDOR"), f.vendedor);
    q->DefineTexto(QStringLiteral("PCODOPER"),
                   enc.GetTipoOperacao() ? enc.GetTipoOperacao()->GetCodOperacao() : QString());
    // The discount is stored as an amount only, so the percentage stays at 0.
    q->DefineDouble(QStringLiteral("PDESCONTOPERC"), 0);
    q->DefineDouble(QStringLiteral("PDESCONTOVLR"), sql::DescontoVenda(enc));
    q->DefineDouble(QStringLiteral("PVLRACRESCIMO"), sql::AcrescimoVenda(enc));
    q->DefineDouble(QStringLiteral("PDESCCREDITO"), enc.GetVlrCredito());
    q->DefineTexto(QStringLiteral("POBSERVACAO1"), enc.GetObservacao());
    q->DefineTexto(QStringLiteral("POBSERVACAO2"), QString());
    q->DefineTexto(QStringLiteral("POBSERVACAO3"), QString());
    DefineDavsPedido(*q, f);
    q->DefineDouble(QStringLiteral("PTOTALPEDIDO"), enc.TotalPagamentos());
    q->DefineTexto(QStringLiteral("PUSUARIO"), f.usuario);
    // Cutting to five characters drops the seconds: 14:05:37 is stored as 14:05.
    q->DefineTexto(QStringLiteral("PHORA"), agora.toString(QStringLiteral("hh:mm:ss")).left(5));
    // A sale without a seller has a commission of 0; the second seller below follows the same
    // rule.
    q->DefineDouble(QStringLiteral("PCOMISSAO"), enc.GetVendedor() ? enc.GetVendedor()->GetComissao() : 0.0);
    q->DefineTexto(QStringLiteral("PCODVENDEDOR2"),
                   enc.GetVendedor2() ? enc.GetVendedor2()->GetCodVendedor() : QString());
    q->DefineDouble(QStringLiteral("PCOMISSAO2"), enc.GetVendedor2() ? enc.GetVendedor2()->GetComissao() : 0.0);
    q->DefineTexto(QStringLiteral("PCODIGOMIDIA"), enc.GetCodMidia());
    // Binds nothing when the shift columns were left out of the insert. It must run before the
    // statement is executed.
    DefineTurnoPedido(dm, *q, f);
    sql::ComContexto(kErroPedido, [&] { return q->Executa(); });
}

// An operator service chosen in the sale becomes an order item of its own.
std::unique_ptr<TProduto> CriaItemServico(const TServicoTim& servico)
{
    // One unit at price 0 makes the service appear among the items without adding to their value.
    // The item carries no serial, which the item methods accept.
    auto item = std::make_unique<TProduto>();
    item->SetCodProd(servico.GetCodigo());
    item->SetCodGrade(QStringLiteral("0000"));
    item->SetQuantidade(1);
    item->SetAliquota(0);
    item->SetPreco(0);
    item->SetPrecoTabela(0);
    item->SetUnidadeSaida(QString());
    item->SetCodTVenda(QStringLiteral("0999"));
    item->SetOperacao(opServicosOperadora);
    return item;
}

// Loose products share one code per order, so a second sale of the same code (in the
// coupon or in the day order) keeps the first description.
bool DescricaoAvulsaExiste(TDmFireBird& dm, const sql::Finalizacao& f, const QString& codProd)
{
    // The customer is not part of this key: the description belongs to the product code within the
    // order.
    auto q = dm.CriaQuery(QStringLiteral("select codprod from prdncad where codempresa = :PCodEmpresa and tipopedido "
                                         "= '56' and codpedido = :PCodPedido and codprod = :PCodProd"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
    q->DefineTexto(QStringLiteral("PCodPedido"), f.codPedido);
    q->DefineTexto(QStringLiteral("PCodProd"), codProd);
    q->Abre();
    return !q->Eof();
}

} // namespace

// Writes the header, then the items, then the billing row. An existing day order is added to
// instead of inserted, and the choice made at the start also decides how the billing row is
// written at the end.
void TDmFireBird::GravaPedido()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    // Asked before anything is written: after InserePedido the same search would find the new
    // header, and the coupon would be taken for an addition to it.
    const bool pedidoDoDia = ExistePedidoDoDia(*this, f);
    if (pedidoDoDia)
        SomaAoPedidoDoDia(*this, f);
    else
        InserePedido(*this, f);
    TColProdutos& fila = *ColProdutos();
    for (int i = 0; i < fila.NumeroItens(); ++i)
        if (!fila.GetItem(i)->GetCancelado())
            GravaItemPedido(*fila.GetItem(i));
    if (pedidoDoDia) {
        // The order of the day already has its billing row, so the amounts are summed into it.
        // Going on to GravaEncefat would insert another row for the same order.
        SomaAoEncefatDoDia(*this, f);
        return;
    }
    // The service list may be null. Each item created for a service lives only until its
    // GravaItemPedido call returns, which is enough because it is written straight away.
    if (const TColServicosTim* servicos = f.enc->GetServicosTim())
        for (int i = 0; i < servicos->Count(); ++i)
            GravaItemPedido(*CriaItemServico(*servicos->GetItem(i)));
    GravaEncefat();
}

// Looks for a row with the same product, grade and serial in the order, then merges into it or
// inserts a new one. As each item is written before the next is searched, a product repeated
// within one coupon is merged too, not only one from an earlier coupon of the day.
void TDmFireBird::GravaItemPedido(TProduto& item)
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const QString serie = item.GetSerial() ? item.GetSerial()->GetNumSerie() : QString();
    // The search and the update share this text, so the row that was found is the row that is
    // changed.
    const QString chave = QStringLiteral(" where CodEmpresa = :PCodEmpresa and TipoPedido = :PTipoPedido and CodPedido "
                                         "= :PCodPedido and CodCliente = :PCodCliente and CodProd = :PCodProd and "
                                         "CodGrade = :PCodGrade and NumSerie = :PNumSerie");
    // Binds the whole key for either statement. It captures by reference, which is fine because it
    // is only called within this method.
    auto defineChave = [&](sql::Consulta& q) {
        DefineChavesPedido(q, f);
        q.DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
        q.DefineTexto(QStringLiteral("PCodGrade"), item.GetCodGrade());
        q.DefineTexto(QStringLiteral("PNumSerie"), serie);
    };
    auto busca = CriaQuery(QStringLiteral("select CodPedido from PedidoI") + chave);
    defineChave(*busca);
    // The search carries the item error text as well, so a failure in it reads like a failure to
    // write the item.
    sql::ComContexto(kErroItens, [&] { busca->Abre(); });
    if (busca->Eof()) {
        InsereItemPedido(item, f.clientePedido);
        return;
    }
    // A merged quantity of 0 (a return typed as a negative item) keeps the row's price.
    auto q = CriaQuery(
        QStringLiteral(
            "update PedidoI set PrecoUnit = CASE WHEN (PedidoI.Quantidade + :PQuantidade) = 0 THEN PedidoI.PrecoUnit "
            "ELSE ((PedidoI.Quantidade * PedidoI.PrecoUnit) + (:PQuantidade * :PPrecoUnit)) / (PedidoI.Quantidade + "
            ":PQuantidade) END, Quantidade = Round(Quantidade + :PQuantidade, 3), QtdeUnidPadrao = "
            "Round(QtdeUnidPadrao + "
            ":PQuantidade, 3)")
        + chave);
    // The merged price is the average weighted by quantity. A row of 2 units at 10.00 that
    // receives 1 unit at 13.00 becomes 3 units at (20.00 + 13.00) / 3 = 11.00. The formula needs
    // the quantity from before the merge, which is why the price is assigned first.
    defineChave(*q);
    q->DefineDouble(QStringLiteral("PQuantidade"), sql::QuantidadeGravada(item.GetQuantidade()));
    q->DefineDouble(QStringLiteral("PPrecoUnit"), sql::PrecoLiquidoItem(item));
    sql::ComContexto(kErroItens, [&] { return q->Executa(); });
}

// Writes an item that has no matching row yet. The quantity is a single parameter used twice, so
// Quantidade and QtdeUnidPadrao start equal, and the merge in GravaItemPedido then adds the same
// amount to both.
void TDmFireBird::InsereItemPedido(const TProduto& item, const QString& cliente)
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TParamsEcf& p = *f.params;
    // Fuel is recognised only when the station setting is on and the product is in the configured
    // group. Its price is stored as it stands in the item, while other products store the net
    // price.
    const bool combustivel = p.ParamEcf.UsaPosto == u"S" && item.GetCodGrupo() == p.ParamEcf.GrupoCombustivel;
    // An item has one rate, and this decides which tax it belongs to. A service at 5 stores
    // AliqIss 5 and AliqIcm 0; goods at 18 store AliqIcm 18 and AliqIss 0.
    const bool servico = item.GetTipoAliquota() == u"S";
    const TSerial* serial = item.GetSerial();
    auto q = CriaQuery(QStringLiteral(
        "insert into PedidoI (CodEmpresa, TipoPedido, CodPedido, CodCliente, CodProd, CodGrade, Quantidade, "
        "QtdeUnidPadrao, PrecoUnit, DescontoVlr, AliqIcm, AliqIss, UnidadeSaida, PrecoTabela, CodTVenda, Fone, "
        "Contrato, NumSerie, AutRefidelizacao, Operacao, CodPromo, Tabela, ClaroTeste) values (:PCodEmpresa, "
        ":PTipoPedido, :PCodPedido, :PCodCliente, :PCodProd, :PCodGrade, :PQuantidade, :PQuantidade, :PPrecoUnit, 0, "
        ":PAliqIcm, :PAliqIss, :PUnidadeSaida, :PPrecoTabela, :PCodTVenda, :PFone, :PContrato, :PNumSerie, "
        ":PAutRefidelizacao, :POperacao, :PCodPromo, :PTabela, :PClaroTeste)"));
    DefineChavesPedido(*q, f);
    // Bound after the shared key so that the customer passed by the caller is the one stored.
    // GravaItemPedido passes the customer of the order, which is the same value.
    q->DefineTexto(QStringLiteral("PCodCliente"), cliente);
    q->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
    q->DefineTexto(QStringLiteral("PCodGrade"), item.GetCodGrade());
    q->DefineDouble(QStringLiteral("PQuantidade"), sql::QuantidadeGravada(item.GetQuantidade()));
    q->DefineDouble(QStringLiteral("PPrecoUnit"), combustivel ? item.GetPreco() : sql::PrecoLiquidoItem(item));
    q->DefineDouble(QStringLiteral("PAliqIcm"), servico ? 0.0 : item.GetAliquota());
    q->DefineDouble(QStringLiteral("PAliqIss"), servico ? item.GetAliquota() : 0.0);
    q->DefineTexto(QStringLiteral("PUnidadeSaida"), item.GetUnidadeSaida());
    q->DefineDouble(QStringLiteral("PPrecoTabela"), item.GetPrecoTabela());
    q->DefineTexto(QStringLiteral("PCodTVenda"), item.GetCodTVenda());
    // The serial is optional, and the four texts taken from it are empty without one.
    q->DefineTexto(QStringLiteral("PFone"), serial ? serial->GetTelefone() : QString());
    q->DefineTexto(QStringLiteral("PContrato"), serial ? serial->GetContrato() : QString());
    q->DefineTexto(QStringLiteral("PNumSerie"), serial ? serial->GetNumSerie() : QString());
    q->DefineTexto(QStringLiteral("PAutRefidelizacao"), serial ? serial->GetAutorizacaoFidelizacao() : QString());
    q->DefineInteiro(QStringLiteral("POperacao"), item.GetOperacao());
    q->DefineInteiro(QStringLiteral("PCodPromo"), item.GetCodPromocao());
    q->DefineTexto(QStringLiteral("PTabela"), item.GetTabelaPreco());
    q->DefineTexto(QStringLiteral("PClaroTeste"), item.GetOfertaTeste() ? QStringLiteral("S") : QStringLiteral("N"));
    sql::ComContexto(kErroItens, [&] { return q->Executa(); });
}

// Inserts the billing row of a new order. The columns depend on how the sale was paid, so the list
// is built first, the parameters are derived from it, and the values are then bound under the same
// conditions.
void TDmFireBird::GravaEncefat()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const TEncerramento& enc = *f.enc;
    QStringList colunas{QStringLiteral("CODEMPRESA"),   QStringLiteral("TIPOPEDIDO"),  QStringLiteral("CODPEDIDO"),
                        QStringLiteral("DT_MOVIMENTO"), QStringLiteral("CODVENDEDOR"), QStringLiteral("OBSERVACAO"),
                        QStringLiteral("CODCLIENTE"),   QStringLiteral("CODPRAZO")};
    const auto valores = sql::ValoresEncefat(enc);
    for (const sql::ValorEncefat& v : valores)
        colunas << QLatin1String(v.coluna);
    // Agreements and cards share the CONVENIO column, while the membership columns below serve
    // agreements alone. Each test is repeated where the values are bound; changing one without the
    // other leaves a parameter with no value or a value with no parameter.
    if (sql::TemConvenios(enc) || sql::TemCartoes(enc))
        colunas << QStringLiteral("CONVENIO");
    if (sql::TemConvenios(enc))
        colunas << QStringLiteral("MATRICULA") << QStringLiteral("CONVENIADO");
    QStringList parametros;
    for (const QString& c : colunas)
        parametros << QStringLiteral(":P") + c;
    auto q = CriaQuery(QStringLiteral("insert into ENCEFAT (%1) values (%2)")
                           .arg(colunas.join(QStringLiteral(", ")), parametros.join(QStringLiteral(", "))));
    q->DefineTexto(QStringLiteral("PCODEMPRESA"), f.chaves.empresa);
    q->DefineTexto(QStringLiteral("PTIPOPEDIDO"), QStringLiteral("56"));
    q->DefineTexto(QStringLiteral("PCODPEDIDO"), f.codPedido);
    q->DefineData(QStringLiteral("PDT_MOVIMENTO"), f.chaves.movimento);
    q->DefineTexto(QStringLiteral("PCODVENDEDOR"), f.vendedor);
    q->DefineTexto(QStringLiteral("POBSERVACAO"), enc.GetObservacao());
    q->DefineTexto(QStringLiteral("PCODCLIENTE"), f.clientePedido);
    // The same function fills the payment code of the order header, so the two rows agree.
    q->DefineTexto(QStringLiteral("PCODPRAZO"), CodPrazoPedido(enc));
    for (const sql::ValorEncefat& v : valores)
        q->DefineDouble(QStringLiteral("P") + QLatin1String(v.coluna), v.valor);
    if (sql::TemConvenios(enc) || sql::TemCartoes(enc))
        q->DefineTexto(QStringLiteral("PCONVENIO"), sql::ConvenioVenda(enc));
    if (sql::TemConvenios(enc)) {
        // The row has room for one membership, so the first agreement is used even when the sale
        // has several. TemConvenios guards the access to item 0.
        q->DefineTexto(QStringLiteral("PMATRICULA"), enc.GetConvenios()->GetItem(0)->GetMatricula());
        q->DefineTexto(QStringLiteral("PCONVENIADO"), enc.GetConvenios()->GetItem(0)->GetNomeAssociado());
    }
    q->Executa();
}

// Stores the typed description of each loose product, at most once per code in the order.
void TDmFireBird::GravaDescricoesAvulsas()
{
    const sql::Finalizacao f = sql::DadosFinalizacao();
    const QString erro = QStringLiteral("Ocorreu um erro durante a gravação das descrições avulsas. Motivo:\n");
    TColProdutos& fila = *ColProdutos();
    for (int i = 0; i < fila.NumeroItens(); ++i) {
        const TProduto& item = *fila.GetItem(i);
        // A code beginning with P marks a loose product; other products are skipped, as are
        // cancelled items.
        if (item.GetCancelado() || !item.GetCodProd().startsWith(QLatin1Char('P')))
            continue;
        // Checked for each item, after the previous one was inserted, so that a code repeated
        // within the coupon is found too. With P001 twice in the queue, the first is written and
        // the second skipped.
        if (sql::ComContexto(erro, [&] { return DescricaoAvulsaExiste(*this, f, item.GetCodProd()); }))
            continue;
        auto q = CriaQuery(QStringLiteral("insert into prdncad (codempresa, tipopedido, codpedido, codprod, linha1) "
                                          "values (:PCodEmpresa, '56', :PCodPedido, :PCodProd, :PLinha1)"));
        q->DefineTexto(QStringLiteral("PCodEmpresa"), f.chaves.empresa);
        q->DefineTexto(QStringLiteral("PCodPedido"), f.codPedido);
        q->DefineTexto(QStringLiteral("PCodProd"), item.GetCodProd());
        // Only the first 50 characters of the description are kept.
        q->DefineTexto(QStringLiteral("PLinha1"), item.GetDescricao().left(50));
        sql::ComContexto(erro, [&] { return q->Executa(); });
    }
}
