// The PAF-ECF register of each fiscal printer of the company (R01 to R07) for a period.
// The machine register may live on the server; the sale and fiscal rows are read on the
// work connection. A coupon's R04 total is its net total as the period file counts it.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/interfaces/classZuvImp.h"
#include "data/sql/kit/ChavesCupom.h"
#include "data/sql/kit/TotalCupom.h"

#include <algorithm>
#include <vector>

namespace {

// MontaAnexoVI compares this with the brand column untrimmed and case-sensitively, so only an
// exact match leaves a printer out of the register.
const QString kDemonstracao = QStringLiteral("DEMONSTRAÇÃO");

// Reads a number through the column's text, so zero-padded text works: " 0012" gives 12. Blank or
// non-numeric text gives 0 rather than an error, and callers can't tell that from a stored zero.
int InteiroDe(const sql::Consulta& q, const QString& campo)
{
    return q.CampoPorNome(campo).Texto().trimmed().toInt();
}

double Valor(const sql::Consulta& q, const QString& campo)
{
    return q.CampoPorNome(campo).Double();
}

QString Texto(const sql::Consulta& q, const QString& campo)
{
    return q.CampoPorNome(campo).Texto();
}

// Anything but exactly "S", a blank flag included, counts as not cancelled, so the result is
// always one of the two letters.
QString Cancelamento(const sql::Consulta& q)
{
    return Texto(q, QStringLiteral("Cancelado")) == u"S" ? QStringLiteral("S") : QStringLiteral("N");
}

// Copies the printer's identity from the current row of the machine register; the serial comes in
// already decoded, because the row holds it encoded. The dates are those of the period asked for,
// not of the printer.
void PreencheR01(TR01& r01, const sql::Consulta& m, const QString& serie, const QDate& ini, const QDate& fim)
{
    r01.NumSerie = serie;
    r01.MFAdicional = Texto(m, QStringLiteral("MFAdicional"));
    r01.TipoECF = Texto(m, QStringLiteral("TipoECF"));
    r01.Marca = Texto(m, QStringLiteral("Marca"));
    r01.Modelo = Texto(m, QStringLiteral("Modelo"));
    r01.VersaoSB = Texto(m, QStringLiteral("VersaoSB"));
    const QString instalacao = Texto(m, QStringLiteral("DataInstalacaoSB")).trimmed();
    // A blank date is not parsed, so the field keeps the value TR01 gave it.
    if (!instalacao.isEmpty())
        r01.DataInstalacaoSB = LeDataBr(instalacao);
    r01.HoraInstalacaoSB = Texto(m, QStringLiteral("HoraInstalacaoSB"));
    // Drops the first character and keeps the next three: "0012" becomes "012". The other records
    // carry the same column as an integer, 12, taken in MontaAnexoVIMaquina.
    r01.NumeroOrdemECF = Texto(m, QStringLiteral("NumeroOrdemECF")).mid(1, 3);
    r01.DataInicial = ini;
    r01.DataFinal = fim;
}

// The name comes from the printer driver's totalisers, which MontaAnexoVI loads beforehand. With
// no driver the name is empty, yet a means with a value still gets its R07 line.
QString NomeMeio(TFormaPagtoEcf forma)
{
    return ImpressoraFiscal() ? ImpressoraFiscal()->FormaPagto(forma).nome : QString();
}

} // namespace

// Taxed codes, those starting with T or S, get the sequence in front, padded to two digits:
// "T1800" with sequence 1 becomes "01T1800". A bare "F" becomes "F1" whatever its sequence, while
// "F1" stays as it is, and so does any other code. An empty code yields a null first character
// that matches no letter, so back() is never reached on an empty string, where it would be
// invalid.
QString TDmFireBird::CodigoTotalizadorR03(const QString& codigoAliquota, int sequencia)
{
    const QChar primeiro = codigoAliquota.isEmpty() ? QChar() : codigoAliquota.at(0);
    if (primeiro == u'T' || primeiro == u'S')
        return QStringLiteral("%1").arg(sequencia, 2, 10, QLatin1Char('0')) + codigoAliquota;
    // The number of an untaxed totaliser counts among its kind, not in the rate table (the
    // sequence of F is 17 on some printers): the printers keep one of each.
    if ((primeiro == u'F' || primeiro == u'I' || primeiro == u'N') && !codigoAliquota.back().isDigit())
        return codigoAliquota + u'1';
    return codigoAliquota;
}

// Builds one entry for each qualifying printer of the company, or for a single one when maquina is
// above zero; zero or less asks for them all. The caller owns the result and must expect null:
// when no printer qualifies, the user has already been told so here.
std::unique_ptr<TColecaoAnexoVI> TDmFireBird::MontaAnexoVI(int maquina, const QDate& dataInicial,
                                                           const QDate& dataFinal)
{
    auto m = CriaQueryServidor(QStringLiteral("select * from pdvfisc where codempresa = :PCodEmpresa")
                                   + (maquina > 0 ? QStringLiteral(" and maquina = :PMaquina") : QString()),
                               true);
    m->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    // The parameter exists in the SQL only under this same condition, so the two tests must change
    // together. The number is padded to 3 here, while MontaAnexoVIMaquina pads it to 4 for the
    // period tables: machine 7 is sought as "007" here and as "0007" there.
    if (maquina > 0)
        m->DefineTexto(QStringLiteral("PMaquina"), Funcoes()->PreencheZeros(QString::number(maquina), 3));
    m->Abre();
    // R07 names each means as the settings do; from the login window's menu no sale has
    // loaded those names yet.
    if (ImpressoraFiscal())
        ImpressoraFiscal()->CarregaTotalizadores();
    auto colecao = std::make_unique<TColecaoAnexoVI>();
    for (; !m->Eof(); m->Proximo()) {
        // A row without a machine number is skipped along with the demonstration brand, since that
        // number is the key to all the period tables.
        const QString numero = Texto(*m, QStringLiteral("NumeroMaquina")).trimmed();
        if (Texto(*m, QStringLiteral("Marca")) == kDemonstracao || numero.isEmpty())
            continue;
        // The query is passed while it stands on the printer's row. The callee reads that row and
        // must not move it, because this loop does the advancing.
        colecao->Add(MontaAnexoVIMaquina(*m, dataInicial, dataFinal));
    }
    // Covers both a register with no rows and one whose rows were all skipped above. A printer
    // that merely had no movement in the period still counts as an entry.
    if (colecao->Count() == 0) {
        MostraMensagem(QStringLiteral("Nenhum registro encontrado."), mtInformacao, mbOk);
        return nullptr;
    }
    return colecao;
}

// Puts together one printer's records from the register row m stands on. R01 is filled in place,
// so TAnexoVI must already have created it; R02 to R07 are replaced by whatever the readers
// return, which is null for a record with no rows. Code that walks the result has to test each of
// them.
std::unique_ptr<TAnexoVI> TDmFireBird::MontaAnexoVIMaquina(const sql::Consulta& m, const QDate& ini, const QDate& fim)
{
    const QString codificada = Texto(m, QStringLiteral("numSerie"));
    // The second argument is a third of the encoded length, in whole characters: an encoded text
    // of 60 characters passes 20.
    const QString serie = Funcoes()->DecodificaIni(codificada, int(codificada.size() / 3));
    auto anexo = std::make_unique<TAnexoVI>();
    anexo->CodigoNacional = Texto(m, QStringLiteral("CodigoNacional"));
    anexo->NumeroMaquina = InteiroDe(m, QStringLiteral("NumeroMaquina"));
    anexo->NumSerie = serie;
    anexo->Data = fim;
    PreencheR01(*anexo->R01, m, serie, ini, fim);
    // This order number is stamped on every row of R02 to R07, tying them to the printer; the
    // machine number below only selects the rows.
    const int ordem = InteiroDe(m, QStringLiteral("NumeroOrdemECF"));
    // Trimmed before padding, so stray blanks don't count towards the width of 4 and spoil the
    // match with the tables' key.
    const QString maquina = Funcoes()->PreencheZeros(Texto(m, QStringLiteral("NumeroMaquina")).trimmed(), 4);
    anexo->R02 = MontaR02(maquina, ordem, ini, fim);
    anexo->R03 = MontaR03(maquina, ordem, ini, fim);
    anexo->R04 = MontaR04(maquina, ordem, ini, fim);
    anexo->R05 = MontaR05(maquina, ordem, ini, fim);
    anexo->R06 = MontaR06(maquina, ordem, ini, fim);
    anexo->R07 = MontaR07(maquina, ordem, ini, fim);
    return anexo;
}

// Shared opening of the period queries. The SQL given must name all four parameters, PCodEmpresa,
// PMaquina, PDataIni and PDataFim, and maquina must come already padded. As the callers filter
// with "between", both end dates are included. The query is returned open on its first row and
// belongs to the caller.
std::unique_ptr<sql::Consulta> TDmFireBird::AbreRegistroPeriodo(const QString& sql, const QString& maquina,
                                                                const QDate& ini, const QDate& fim)
{
    auto q = CriaQuery(sql);
    q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
    q->DefineTexto(QStringLiteral("PMaquina"), maquina);
    q->DefineData(QStringLiteral("PDataIni"), ini);
    q->DefineData(QStringLiteral("PDataFim"), fim);
    q->Abre();
    return q;
}

namespace {

// Each reader fills its list from the rows; an empty list is left null.
template <class Lista, class Preenche> std::unique_ptr<Lista> MontaLista(sql::Consulta& q, Preenche preenche)
{
    // The callback receives only the list; it reads the row through its own capture of the query,
    // which must therefore be the same one passed as q. It must not advance that query, or rows
    // would be skipped.
    auto lista = std::make_unique<Lista>();
    for (; !q.Eof(); q.Proximo())
        preenche(*lista);
    // The explicit move is needed: inside a conditional expression the local is not moved by
    // itself, and a unique_ptr can't be copied.
    return lista->Count() > 0 ? std::move(lista) : nullptr;
}

} // namespace

// One entry per Z reduction whose movement date falls in the period. The issue date is copied but
// does not select, so a reduction issued after the last day still belongs here if its movement
// lies within it.
std::unique_ptr<TR02> TDmFireBird::MontaR02(const QString& maquina, int ordem, const QDate& ini, const QDate& fim)
{
    auto q = AbreRegistroPeriodo(QStringLiteral("select * from reducoesz where CodEmpresa = :PCodEmpresa and "
                                                "Maquina = :PMaquina and DataMovimento between :PDataIni and "
                                                ":PDataFim order by DataMovimento"),
                                 maquina, ini, fim);
    return MontaLista<TR02>(*q, [&](TR02& lista) {
        auto r = std::make_unique<TRelacaoReducaoZ>();
        r->NumeroOrdemECF = ordem;
        r->CRZ = InteiroDe(*q, QStringLiteral("CRZ"));
        r->COO = InteiroDe(*q, QStringLiteral("COO"));
        r->CRO = InteiroDe(*q, QStringLiteral("CRO"));
        r->DataMovimento = q->CampoPorNome(QStringLiteral("DataMovimento")).Data();
        r->DataEmissao = q->CampoPorNome(QStringLiteral("DataEmissao")).Data();
        r->HoraEmissao = Texto(*q, QStringLiteral("HoraEmissao"));
        r->VendaBrutaDiaria = Valor(*q, QStringLiteral("VendaBrutaDiaria"));
        lista.Add(std::move(r));
    });
}

// One entry per totaliser of each Z reduction, kept in the printer's sequence within the day. The
// rows link to their R02 entry through CRZ and the printer's order number.
std::unique_ptr<TR03> TDmFireBird::MontaR03(const QString& maquina, int ordem, const QDate& ini, const QDate& fim)
{
    auto q = AbreRegistroPeriodo(QStringLiteral("select * from detalhereducoesz where CodEmpresa = :PCodEmpresa "
                                                "and Maquina = :PMaquina and DataMovimento between :PDataIni and "
                                                ":PDataFim order by DataMovimento, Sequencia"),
                                 maquina, ini, fim);
    return MontaLista<TR03>(*q, [&](TR03& lista) {
        auto r = std::make_unique<TDetalheReducaoZ>();
        r->NumeroOrdemECF = ordem;
        r->CRZ = InteiroDe(*q, QStringLiteral("CRZ"));
        // The raw rate code is turned into the register's form here. R05 gets its totaliser code
        // from an SQL expression instead, so a change to the coding must be made in both places
        // for the records to agree.
        r->CodigoTotalizador = CodigoTotalizadorR03(Texto(*q, QStringLiteral("codigoaliquota")),
                                                    q->CampoPorNome(QStringLiteral("Sequencia")).Inteiro());
        r->ValorAcumulado = Valor(*q, QStringLiteral("valoracumulado"));
        lista.Add(std::move(r));
    });
}

// Net total as the period file counts it; the subtotal is what it was before the
// discount and surcharge on it.
std::unique_ptr<TR04> TDmFireBird::MontaR04(const QString& maquina, int ordem, const QDate& ini, const QDate& fim)
{
    // The net total is computed in the query by the expression put in place of %1, which is told
    // which optional columns the database has. The left join keeps coupons without a registered
    // customer; their name and document fields are null in the row. Cancelled coupons are not
    // filtered out, only flagged.
    auto q = AbreRegistroPeriodo(
        QStringLiteral("select e.*, %1 as TOTALLIQUIDO, c.nome, c.cgccpf from encerra e left join cliente c on "
                       "c.codcliente = e.codcliente where e.CodEmpresa = :PCodEmpresa and e.Maquina = :PMaquina and "
                       "e.Dt_Movimento between :PDataIni and :PDataFim order by e.Dt_Movimento, e.Cupom")
            .arg(sql::ExpressaoTotalLiquidoCupom(QStringLiteral("e"), EncerraTemVlrCtf(), ItensTemCancelamentoItem())),
        maquina, ini, fim);
    return MontaLista<TR04>(*q, [&](TR04& lista) {
        auto r = std::make_unique<TDadosCupomFiscal>();
        r->NumeroOrdemECF = ordem;
        r->CCF = q->CampoPorNome(QStringLiteral("CCF")).Inteiro();
        r->COO = InteiroDe(*q, QStringLiteral("Cupom"));
        r->DataMovimento = q->CampoPorNome(QStringLiteral("Dt_Movimento")).Data();
        r->Desconto = Valor(*q, QStringLiteral("VlrDesconto"));
        r->TipoDesconto = QStringLiteral("V");
        r->Acrescimo = Valor(*q, QStringLiteral("VlrAcrescimo"));
        r->TipoAcrescimo = QStringLiteral("V");
        r->TotalLiquido = Valor(*q, QStringLiteral("TOTALLIQUIDO"));
        // Works back from the net total: 95.00 net with a discount of 10.00 and a surcharge of
        // 5.00 gives 100.00. Both amounts must be set before this line.
        r->SubTotal = r->TotalLiquido + r->Desconto - r->Acrescimo;
        r->Cancelamento = Cancelamento(*q);
        r->OrdemAplicacao = QStringLiteral("A");
        r->NomeAdquirente = Texto(*q, QStringLiteral("nome"));
        r->CpfCnpjAdquirente = Texto(*q, QStringLiteral("cgccpf"));
        lista.Add(std::move(r));
    });
}

std::unique_ptr<TR05> TDmFireBird::MontaR05(const QString& maquina, int ordem, const QDate& ini, const QDate& fim)
{
    // The partial totaliser is the one of the day's Z the item went to, coded as R03 codes it;
    // where the Z shows none (a driver that reads no Z, a rate that sold nothing but in a
    // cancelled coupon), the one the item names by itself. A coupon cancelled is cancelled in
    // its R04: the items it held then keep their own totalisers and are not items cancelled
    // one by one, as those cancelled before are.
    const QString cancelado = sql::CondicaoItemCanceladoSozinho(ItensTemCancelamentoItem());
    // The same cancellation condition goes into the flag, the fallback totaliser and the join, so
    // the three can't disagree about an item. The inner join ties each item to its coupon, which
    // supplies the machine, the date and the CCF; products and Z details are left joins, so an
    // item lacking either still appears. The join to d must match at most one row per item, as a
    // second match would list the item twice.
    auto q = AbreRegistroPeriodo(
        QStringLiteral("select v.*, p.descricao, p.tipoprod, e.ccf, case when ") + cancelado
            + QStringLiteral(" then 'S' else 'N' end as ITEMCANCELADO, coalesce(")
            + sql::ExpressaoCodigoTotalizador(QStringLiteral("d")) + QStringLiteral(", ")
            + sql::ExpressaoTotalizadorDoItem(cancelado)
            + QStringLiteral(
                ") as TOTALIZADORPARCIAL from vendpdv v inner join encerra e on e.codempresa = v.codempresa and "
                "e.pdv = v.pdv and e.cupom = v.cupom left join produto p on p.codprod = v.codprod "
                "left join detalhereducoesz d on d.codempresa = e.codempresa and d.maquina = e.maquina and "
                "d.datamovimento = e.dt_movimento and ")
            + sql::CondicaoTotalizadorDoItem(QStringLiteral("d"), cancelado)
            + QStringLiteral(" where e.CodEmpresa = :PCodEmpresa and e.Maquina = :PMaquina and "
                             "e.Dt_Movimento between :PDataIni and :PDataFim order by e.Dt_Movimento, v.Cupom, v.Item"),
        maquina, ini, fim);
    // These settings are the current ones, applied to every item of the period whatever was in
    // force when it was sold.
    const TParamLocalConfig& local = Params().LocalConfig;
    return MontaLista<TR05>(*q, [&](TR05& lista) {
        auto r = std::make_unique<TDetalheCupomFiscal>();
        r->NumeroOrdemECF = ordem;
        r->COO = InteiroDe(*q, QStringLiteral("Cupom"));
        r->CCF = q->CampoPorNome(QStringLiteral("CCF")).Inteiro();
        r->NumeroItem = InteiroDe(*q, QStringLiteral("Item"));
        r->CodProd = Texto(*q, QStringLiteral("CodProd"));
        r->Descricao = Texto(*q, QStringLiteral("Descricao"));
        r->Quantidade = Valor(*q, QStringLiteral("Quantidade"));
        r->Unidade = Texto(*q, QStringLiteral("UnidadeSaida"));
        r->ValorUnitario = Valor(*q, QStringLiteral("VlrUnit"));
        r->Desconto = Valor(*q, QStringLiteral("VlrDesc"));
        r->TotalLiquido = Valor(*q, QStringLiteral("TotalItem"));
        r->TotalizadorParcial = Texto(*q, QStringLiteral("TOTALIZADORPARCIAL"));
        r->Cancelamento = Texto(*q, QStringLiteral("ITEMCANCELADO"));
        // An item is cancelled whole: one with quantity 3 and total 6.00 reports 3 and 6.00 as
        // cancelled, and keeps the same figures in its normal fields. Other items leave the two
        // cancelled fields as the record type set them.
        if (r->Cancelamento == u"S") {
            r->QuantidadeCancelada = r->Quantidade;
            r->ValorCancelado = r->TotalLiquido;
        }
        r->ArredondamentoTruncamento = local.TRUNCARRED == u"T" ? QStringLiteral("T") : QStringLiteral("A");
        // Only product type R is reported as "T"; any other type, or an item whose product is no
        // longer found, falls to "P".
        r->ProducaoPropria = Texto(*q, QStringLiteral("TipoProd")) == u"R" ? QStringLiteral("T") : QStringLiteral("P");
        r->CasasDecimaisQuantidade = local.NDECIMAISQUANT;
        r->CasasDecimaisValorUnitario = local.NDECIMAISVALOR;
        lista.Add(std::move(r));
    });
}

// Lists every non-fiscal document of the period, with or without a payment. MontaR07 reads the
// same table again but takes only the documents that carry a paid amount.
std::unique_ptr<TR06> TDmFireBird::MontaR06(const QString& maquina, int ordem, const QDate& ini, const QDate& fim)
{
    auto q = AbreRegistroPeriodo(QStringLiteral("select * from demaisdocumentosecf where CodEmpresa = :PCodEmpresa "
                                                "and Maquina = :PMaquina and DataMovimento between :PDataIni and "
                                                ":PDataFim order by DataMovimento, COO"),
                                 maquina, ini, fim);
    return MontaLista<TR06>(*q, [&](TR06& lista) {
        auto r = std::make_unique<TDemaisDocumentos>();
        r->NumeroECF = ordem;
        r->COO = q->CampoPorNome(QStringLiteral("COO")).Inteiro();
        r->GNF = q->CampoPorNome(QStringLiteral("GNF")).Inteiro();
        r->GRG = q->CampoPorNome(QStringLiteral("GRG")).Inteiro();
        r->CDC = q->CampoPorNome(QStringLiteral("CDC")).Inteiro();
        r->Denominacao = Texto(*q, QStringLiteral("Denominacao"));
        r->DataFinalEmissao = q->CampoPorNome(QStringLiteral("DataFinalEmissao")).Data();
        r->HoraFinalEmissao = Texto(*q, QStringLiteral("HoraFinalEmissao"));
        lista.Add(std::move(r));
    });
}

namespace {

// Pairs a means of payment as the driver knows it with the coupon column holding its amount. Cash
// is missing from the table below because its amount needs the change taken off, which MontaR07
// does separately.
struct MeioR07 {
    TFormaPagtoEcf forma;
    const char* coluna;
};

// In the printer's order; receivables, tickets and freight letters count as the R04 total does.
constexpr MeioR07 kMeiosR07[] = {
    {fpCheque, "VlrCheque"},     {fpCartao, "VlrCartao"},   {fpPredatado, "VlrChPreDatado"},
    {fpConvenio, "VlrConvenio"}, {fpCredito, "VlrCredito"}, {fpFinanceira, "VlrFinanceira"},
    {fpReceber, "VlrReceber"},   {fpTicket, "VlrTicket"},   {fpCartaFrete, "VlrCartaFrete"}};

// A means of payment of a document, with the movement date that orders it among the others.
struct MeioDoDia {
    QDate data;
    // Owned here only until the lines are sorted; MontaR07 then hands each one over to the list.
    std::unique_ptr<TDetalheMeioPagamento> meio;
};

// One line per means above zero of the document whose keys `documento` carries.
void AdicionaMeio(std::vector<MeioDoDia>& meios, const QDate& data, const TDetalheMeioPagamento& documento,
                  const QString& nome, double valor)
{
    // Also drops cash that the change cancels out or exceeds, such as 50.00 received with 50.00
    // returned.
    if (valor <= 0)
        return;
    // Each line gets its own copy of the keys, so a coupon paid partly in cash and partly by card
    // gives two lines with the same COO, CCF and GNF.
    auto r = std::make_unique<TDetalheMeioPagamento>(documento);
    r->MeioPagamento = nome;
    r->Valor = valor;
    r->Estorno = QStringLiteral("N");
    meios.push_back({data, std::move(r)});
}

} // namespace

// The coupons' means and those of the non-fiscal receipts, which the printer counts in the
// same day totals, in the order the printer issued them.
std::unique_ptr<TR07> TDmFireBird::MontaR07(const QString& maquina, int ordem, const QDate& ini, const QDate& fim)
{
    auto q = AbreRegistroPeriodo(QStringLiteral("select * from encerra where CodEmpresa = :PCodEmpresa and Maquina = "
                                                ":PMaquina and Dt_Movimento between :PDataIni and :PDataFim "
                                                "order by Dt_Movimento, Cupom"),
                                 maquina, ini, fim);
    // Lines from two tables are gathered here before any list is built, since neither query alone
    // can give the final order. That is why this record does not go through MontaLista.
    std::vector<MeioDoDia> meios;
    for (; !q->Eof(); q->Proximo()) {
        const QDate data = q->CampoPorNome(QStringLiteral("Dt_Movimento")).Data();
        // Filled by position: order number, COO, CCF, GNF. Reordering the fields of
        // TDetalheMeioPagamento would silently swap these integers, here and in the non-fiscal
        // documents below.
        const TDetalheMeioPagamento cupom{ordem, InteiroDe(*q, QStringLiteral("Cupom")),
                                          q->CampoPorNome(QStringLiteral("CCF")).Inteiro(),
                                          q->CampoPorNome(QStringLiteral("GNF")).Inteiro()};
        // Cash counts net of change: 50.00 received with 12.50 returned enters as 37.50. It is
        // added before the other means, and the stable sort below keeps it first within its
        // coupon.
        AdicionaMeio(meios, data, cupom, NomeMeio(fpDinheiro),
                     Valor(*q, QStringLiteral("VlrDinheiro")) - Valor(*q, QStringLiteral("VlrTroco")));
        for (const MeioR07& meio : kMeiosR07)
            AdicionaMeio(meios, data, cupom, NomeMeio(meio.forma), Valor(*q, QString::fromLatin1(meio.coluna)));
    }
    // The query filters on ValorPagamento and the loop reads MeioPagamento, so it runs only when
    // the payment columns are reported present. The name of the means comes from the row itself,
    // not from the driver's settings as for the coupons.
    if (DocumentosTemPagamento()) {
        auto r = AbreRegistroPeriodo(
            QStringLiteral("select * from demaisdocumentosecf where CodEmpresa = :PCodEmpresa and Maquina = :PMaquina "
                           "and DataMovimento between :PDataIni and :PDataFim and ValorPagamento > 0 "
                           "order by DataMovimento, COO"),
            maquina, ini, fim);
        // A non-fiscal document has no CCF.
        for (; !r->Eof(); r->Proximo())
            AdicionaMeio(meios, r->CampoPorNome(QStringLiteral("DataMovimento")).Data(),
                         {ordem, r->CampoPorNome(QStringLiteral("COO")).Inteiro(), 0,
                          r->CampoPorNome(QStringLiteral("GNF")).Inteiro()},
                         Texto(*r, QStringLiteral("MeioPagamento")), Valor(*r, QStringLiteral("ValorPagamento")));
    }
    // All coupon lines were added before the first receipt line, so they must be merged: a receipt
    // with COO 118 moves ahead of a coupon with COO 120 of the same day. The date is compared
    // first, so COO only decides within a day. Stability matters because the means of one coupon
    // tie on both keys and must stay in the order they were added.
    std::stable_sort(meios.begin(), meios.end(), [](const MeioDoDia& a, const MeioDoDia& b) {
        return a.data != b.data ? a.data < b.data : a.meio->COO < b.meio->COO;
    });
    auto lista = std::make_unique<TR07>();
    // The sort reads COO through these pointers, so they can be moved out only after it. From here
    // on the vector holds null pointers and must not be read.
    for (MeioDoDia& m : meios)
        lista->Add(std::move(m.meio));
    // An empty list becomes null, as with the other records, so callers can treat R02 to R07
    // alike.
    return lista->Count() > 0 ? std::move(lista) : nullptr;
}
