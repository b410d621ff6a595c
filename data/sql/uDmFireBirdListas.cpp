// Lookup lists of the dialogs' combos: payment terms, agreements, card networks,
// salesmen, media, phone-operator promotions and prices, finance companies, companies,
// cities and the printer's payment forms. Each list is the module's model of its
// operation; the ConfiguraLookup operations add the key and list fields.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "data/firebird/DataSetPesquisa.h"
#include "data/sql/kit/BandeirasCartao.h"

namespace {

// Gives null when there is no printer, and otherwise passes on what the printer holds, which
// callers also test for null before use.
TEncerramento* EncerramentoAtual()
{
    TZuvImp* impressora = ImpressoraFiscal();
    return impressora ? impressora->Encerramento() : nullptr;
}

// An empty string stands for no printer, no closing or no customer alike; RetornaDsConvenios tests
// for it and then skips the customer query.
QString ClienteDoEncerramento()
{
    const TEncerramento* enc = EncerramentoAtual();
    return enc && enc->GetCliente() ? enc->GetCliente()->GetCodCliente() : QString();
}

// With no printer the date is a null QDate, and both branches of RetornaDsPromocoes bind it as it
// comes.
QDate DataMovimento()
{
    TZuvImp* impressora = ImpressoraFiscal();
    return impressora ? impressora->DataMovimento() : QDate();
}

} // namespace

// Runs one of two statements under the same name "CondPag": the customer's own term, or the whole
// table. Both yield CodPrazo, TipoPagto and Descricao, so ConfiguraLookupCondPag works with
// either; the weekday, fortnight, due day and grace columns exist in the customer's form alone.
QAbstractItemModel* TDmFireBird::AbreCondPag()
{
    const TEncerramento* enc = EncerramentoAtual();
    const TCliente* cliente = enc ? enc->GetCliente() : nullptr;
    if (Params().ParamEcf.UsaPosto == u"S" && cliente && cliente->GetUsaNotinhas()) {
        // For tipopagto 2 the description is the weekday instead of the term's text: diasemanal 3
        // shows 'Terça-feira', and whatever is not 1 to 6, null included, falls to 'Sabado'. The
        // left join keeps the customer's row even when its codprazo has no match in CondPag.
        TDataSetPesquisa& ds = AbrePesquisa(
            QStringLiteral("CondPag"),
            QStringLiteral(
                "select p.CodPrazo, c.tipopagto, c.diasemanal, c.pagtoquinzenal, "
                "case when c.tipopagto = 2 then case c.diasemanal when 1 then 'Domingo' when 2 then 'Segunda-feira' "
                "when 3 then 'Terça-feira' when 4 then 'Quarta-feira' when 5 then 'Quinta-feira' "
                "when 6 then 'Sexta-feira' else 'Sabado' end else p.descricao end as Descricao, "
                "c.diavenc, c.carencia from clienteaut c left join CondPag p on (p.codprazo = c.codprazo) "
                "where c.codcliente = :pCodCli"));
        // The customer code is matched in its zero-padded form of eight characters: "123" is bound
        // as "00000123". A longer code is not cut.
        ds.Comando().DefineTexto(QStringLiteral("pCodCli"), cliente->GetCodCliente().rightJustified(8, u'0'));
        ds.Abre();
        return &ds;
    }
    // The constant 1 gives this list the TipoPagto column that the customer's statement takes from
    // clienteaut.
    TDataSetPesquisa& ds = AbrePesquisa(QStringLiteral("CondPag"),
                                        QStringLiteral("select 1 as TipoPagto, CodPrazo, Descricao from CondPag"));
    ds.Abre();
    return &ds;
}

// Hands back the list already open, without asking again who the customer is. After a change of
// customer or closing, AbreCondPag has to be called to choose the statement anew.
QAbstractItemModel* TDmFireBird::RetornaDsCondPag()
{
    if (TDataSetPesquisa* aberta = PesquisaAberta(QStringLiteral("CondPag")))
        return aberta;
    return AbreCondPag();
}

// A missing paraposto row names no fuel-card agreement: then nothing is left out.
QAbstractItemModel* TDmFireBird::RetornaDsConvenios()
{
    // The null test is needed because in SQL a null Desativado compared with 'S' is not true, and
    // such rows would drop out of the list.
    QString sql = QStringLiteral("select Codigo, Nome from CartCon where tipo = '2' and "
                                 "(Desativado <> 'S' or Desativado is null)");
    bool excluiCtf = false;
    // With UsaPosto on, the fuel-card agreement stays in the list only for a customer whose usactf
    // is 'S'. No customer, no clienteaut row or another value leaves usaCtf different from "S", so
    // the agreement is left out. With UsaPosto off nothing is excluded.
    if (Params().ParamEcf.UsaPosto == u"S") {
        const QString cliente = ClienteDoEncerramento();
        QString usaCtf;
        if (!cliente.isEmpty()) {
            auto q = CriaQuery(QStringLiteral("select usactf from clienteaut where codcliente = :PCodCli"));
            q->DefineTexto(QStringLiteral("PCodCli"), cliente.rightJustified(8, u'0'));
            q->Abre();
            if (!q->Eof())
                usaCtf = q->CampoPorNome(QStringLiteral("usactf")).Texto();
        }
        excluiCtf = usaCtf != u"S";
    }
    // The row with the lowest Id names the agreement to leave out. Without coalesce, a missing row
    // or null code would make the comparison null and empty the whole list. The ordering is
    // appended afterwards because it must follow the last condition.
    if (excluiCtf)
        sql +=
            QStringLiteral(" and Codigo <> coalesce((select first 1 codconvenioctf from paraposto order by Id), '')");
    TDataSetPesquisa& ds = AbrePesquisa(QStringLiteral("Convenios"), sql + QStringLiteral(" order by Nome"));
    ds.Abre();
    return &ds;
}

QAbstractItemModel* TDmFireBird::RetornaDsCartoes()
{
    // The same list builds the condition's text and supplies its values, so it is read once and
    // kept; two separate reads could disagree on the number of parameters.
    const QStringList bandeiras = BandeirasAceitas(Params());
    TDataSetPesquisa& ds = AbrePesquisa(
        QStringLiteral("Cartoes"),
        QStringLiteral(
            "select Codigo, Nome from CartCon where Tipo = '1' and (Desativado <> 'S' or Desativado is null)")
            + CondicaoBandeiras(bandeiras) + QStringLiteral(" order by Nome"));
    // The parameter names must match the placeholders written by CondicaoBandeiras, numbered from
    // zero: two networks bind PBand0 and PBand1. An empty list binds nothing.
    for (int i = 0; i < bandeiras.size(); ++i)
        ds.Comando().DefineTexto(QStringLiteral("PBand%1").arg(i), bandeiras[i]);
    ds.Abre();
    return &ds;
}

QAbstractItemModel* TDmFireBird::RetornaDsVendedores()
{
    // A salesman whose CodEmpresa is empty or null belongs to no particular company and is listed
    // for whichever one the till is set to.
    TDataSetPesquisa& ds =
        AbrePesquisa(QStringLiteral("Vendedores"),
                     QStringLiteral("select CodVendedor, Nome from Vendend where Ativo <> 'N' and "
                                    "(CodEmpresa = :PEmpresa or CodEmpresa = '' or CodEmpresa is null)"));
    ds.Comando().DefineTexto(QStringLiteral("PEmpresa"), Params().LocalConfig.CODEMPRESA);
    ds.Abre();
    return &ds;
}

QAbstractItemModel* TDmFireBird::RetornaDsMidias()
{
    // Media must be marked 'S' to appear; a null Ativo keeps them out.
    TDataSetPesquisa& ds =
        AbrePesquisa(QStringLiteral("Midias"),
                     QStringLiteral("select CodigoMidia, DescricaoMidia from TiposMidia where Ativo = 'S'"));
    ds.Abre();
    return &ds;
}

// The area code is compared bare and between double quotes: shops stored it both ways.
QAbstractItemModel* TDmFireBird::RetornaDsPromocoes()
{
    // Operators other than CLARO get promotions that end on or after the movement date, including
    // those yet to start, with both dates in the row. CLARO gets those in force on that date,
    // narrowed by area code. CODPROMO and DESCRICAO must stay in both statements, since
    // ConfiguraLookupPromocoes names them.
    if (Params().GetNomeOperadora() != u"CLARO") {
        TDataSetPesquisa& ds = AbrePesquisa(
            QStringLiteral("Promocoes"),
            QStringLiteral("select CODPROMO, CODPROMO || ' - ' || DESCPROMO as DESCRICAO, DATAINICIAL, DATAFINAL "
                           "from PROMOCAOCLARO where DATAFINAL >= :PDATA"));
        ds.Comando().DefineData(QStringLiteral("PDATA"), DataMovimento());
        ds.Abre();
        return &ds;
    }
    auto filial = CriaQuery(QStringLiteral("select TELEFONE from FILIAIS where CODEMPRESA = :PEmpresa"));
    filial->DefineTexto(QStringLiteral("PEmpresa"), Params().LocalConfig.CODEMPRESA);
    filial->Abre();
    // The area code is the first two characters of the branch's telephone: "1133334444" gives
    // "11". With no branch row it is empty, and the statement still matches promotions that carry
    // no area code.
    const QString ddd = filial->Eof() ? QString() : filial->CampoPorNome(QStringLiteral("TELEFONE")).Texto().left(2);
    TDataSetPesquisa& ds = AbrePesquisa(
        QStringLiteral("Promocoes"),
        QStringLiteral("select CODPROMO, DESCPROMO, PROMOCAOPOC, CODPROMO || ' - ' || DESCPROMO as DESCRICAO, "
                       "SEGUNDOPRODUTOCUSTOZERO from PROMOCAOCLARO where :PDATA between DATAINICIAL and DATAFINAL "
                       "and (DDDPROMOCAO = :PDDD or DDDPROMOCAO = :PDDDASPAS or DDDPROMOCAO is null or "
                       "DDDPROMOCAO = '') order by DESCPROMO"));
    ds.Comando().DefineData(QStringLiteral("PDATA"), DataMovimento());
    ds.Comando().DefineTexto(QStringLiteral("PDDD"), ddd);
    ds.Comando().DefineTexto(QStringLiteral("PDDDASPAS"), u'"' + ddd + u'"');
    ds.Abre();
    return &ds;
}

// Runs the query on each call, with the state bound exactly as given, so the list follows a change
// of state.
QAbstractItemModel* TDmFireBird::RetornaDsCidades(const QString& estado)
{
    TDataSetPesquisa& ds = AbrePesquisa(
        QStringLiteral("Cidades"),
        QStringLiteral("select CodCidade, Cidade, Estado from Cidades where Estado = :PEstado order by Cidade"));
    ds.Comando().DefineTexto(QStringLiteral("PEstado"), estado);
    ds.Abre();
    return &ds;
}

TDescricaoLookup TDmFireBird::ConfiguraLookupPromocoes()
{
    return {RetornaDsPromocoes(), QStringLiteral("CodPromo"), QStringLiteral("Descricao")};
}

// The list field names two columns separated by a semicolon, so the code is listed beside the
// name.
TDescricaoLookup TDmFireBird::ConfiguraLookupVendedores()
{
    return {RetornaDsVendedores(), QStringLiteral("CodVendedor"), QStringLiteral("CodVendedor;Nome")};
}

// Goes through RetornaDsCondPag, so a list opened earlier is reused, unlike the lookups here that
// query again on each call.
TDescricaoLookup TDmFireBird::ConfiguraLookupCondPag()
{
    return {RetornaDsCondPag(), QStringLiteral("CODPRAZO"), QStringLiteral("Descricao")};
}

TDescricaoLookup TDmFireBird::ConfiguraLookupConvenios()
{
    return {RetornaDsConvenios(), QStringLiteral("Codigo"), QStringLiteral("Nome")};
}

TDescricaoLookup TDmFireBird::ConfiguraLookupCartoes()
{
    return {RetornaDsCartoes(), QStringLiteral("Codigo"), QStringLiteral("Nome")};
}

TDescricaoLookup TDmFireBird::ConfiguraLookupFinanceiras()
{
    TDataSetPesquisa& ds =
        AbrePesquisa(QStringLiteral("Financeiras"),
                     QStringLiteral("select CodFinanceira, Descricao from Financeira order by Descricao"));
    ds.Abre();
    return {&ds, QStringLiteral("CodFinanceira"), QStringLiteral("Descricao")};
}

// Offers the rows of Filiais without filtering by the till's own company and with no stated order.
TDescricaoLookup TDmFireBird::ConfiguraLookupEmpresas()
{
    TDataSetPesquisa& ds =
        AbrePesquisa(QStringLiteral("Empresas"), QStringLiteral("select CodEmpresa, NomeEmpresa from Filiais"));
    ds.Abre();
    return {&ds, QStringLiteral("CodEmpresa"), QStringLiteral("NomeEmpresa")};
}

TDescricaoLookup TDmFireBird::ConfiguraLookupMidias()
{
    return {RetornaDsMidias(), QStringLiteral("CodigoMidia"), QStringLiteral("DescricaoMidia")};
}

TDescricaoLookup TDmFireBird::ConfiguraLookupCidades(const QString& estado)
{
    return {RetornaDsCidades(estado), QStringLiteral("CodCidade"), QStringLiteral("Cidade")};
}

// Despite its name it counts nothing: it reads at most one row and tells whether the table has any
// payment form.
bool TDmFireBird::ContaFormasPagtoEcf()
{
    auto q = CriaQuery(QStringLiteral("select first 1 CODIGO from FORMAPAGTOECF"));
    q->Abre();
    return !q->Eof();
}

// Queries afresh on each call, while RetornaDsFormasPagtoEcf reuses an open list; call this one to
// pick up changes in the table. CODIGO settles the order of forms with equal descriptions.
QAbstractItemModel* TDmFireBird::AbreFormasPagtoEcf()
{
    TDataSetPesquisa& ds = AbrePesquisa(
        QStringLiteral("FormasPagtoEcf"),
        QStringLiteral("select CODIGO, DESCRICAO, PRECOUTILIZAR, CHEQUE, CHEQUESOMENTEAVISTA, DINHEIRO, RECEBER, "
                       "CONVENIO, CARTAO, CARTAOSOMENTEDEBITO, TICKET, FINANCEIRA from FORMAPAGTOECF "
                       "order by DESCRICAO, CODIGO"));
    ds.Abre();
    return &ds;
}

QAbstractItemModel* TDmFireBird::RetornaDsFormasPagtoEcf()
{
    if (TDataSetPesquisa* aberta = PesquisaAberta(QStringLiteral("FormasPagtoEcf")))
        return aberta;
    return AbreFormasPagtoEcf();
}
