// The Z reduction of the day in the shared database: the header and per-rate rows read by
// the Convênio 57/95 generator, the PAF-ECF reduction with its totalisers, the ECF day
// summary, and their read-backs. The writers run inside the sale controller's transaction.
#include "data/sql/uDmFireBird.h"

#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classDadosReducaoZ.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/classZuvImp.h"
#include "data/sql/kit/ChavesCupom.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Stands between a step's text and the database's reason, and starts a new line in the message.
const QString kMotivo = QStringLiteral("\nMotivo: ");
// Shared by the header inserts of both tables, ReducaoZ_C and reducoesz, so the message alone does
// not tell which of them failed.
const QString kErroCabecalho = QStringLiteral("Ocorreu um erro durante a gravação do cabeçalho da Redução Z !");

// Runs passo; a database failure raises the step's text, "Motivo: " and the reason.
template <class Passo> void Grava(const QString& texto, Passo&& passo)
{
    sql::ComContexto(texto + kMotivo, std::forward<Passo>(passo));
}

// The first and last coupon of this PDV on the day, empty when the day has none.
void CoosDoDia(TDmFireBird& dm, const QDate& data, QString& primeiro, QString& ultimo)
{
    const sql::ChavesCupom c = sql::ChavesDoPdv();
    // Min and Max without grouping return one row even on a day without coupons, with both values
    // null, so the row can be read without an end-of-data test.
    auto q = dm.CriaQuery(QStringLiteral("select Min(Cupom) as Primeiro, Max(Cupom) as Ultimo from Encerra where "
                                         "CodEmpresa = :PCodEmpresa and Pdv = :PPdv and Dt_Movimento = :PDataReducao"));
    q->DefineTexto(QStringLiteral("PCodEmpresa"), c.empresa);
    q->DefineTexto(QStringLiteral("PPdv"), c.pdv);
    q->DefineData(QStringLiteral("PDataReducao"), data);
    q->Abre();
    primeiro = q->CampoPorNome(QStringLiteral("Primeiro")).Texto();
    ultimo = q->CampoPorNome(QStringLiteral("Ultimo")).Texto();
}

// The rates' totals hold the surcharges, and the gross sale with them: it is what the grand
// total grew by, the totalisers plus cancellations and discounts (the surcharge's own
// totaliser is no part of the sum, or it would count twice).
double VendaBruta(const TDadosReducaoZ& d)
{
    // With rates totalling 1000, of which 20 are surcharges, 50 cancelled and 30 discounted, the
    // result is 1080. Adding the surcharge totaliser would give 1100 and count the 20 twice.
    return d.Aliquotas.Total() + d.Cancelamentos + d.Descontos;
}

// Writes one rate of the Z. The row is tied to its header by serial number and day only, the same
// pair ReducaoDoDiaGuardada looks for.
void GravaItensReducaoZ(TDmFireBird& dm, const TDadosReducaoZ& d, const TAliquota& aliquota)
{
    auto q = dm.CriaQuery(QStringLiteral("insert into ReducaoZ_I (NumSerie, DataReducao, ICMS, ValorICMS) values "
                                         "(:PNumSerie, :PDataReducao, :PICMS, :PValorICMS)"));
    q->DefineTexto(QStringLiteral("PNumSerie"), d.NumeroSerie);
    q->DefineData(QStringLiteral("PDataReducao"), d.DataMovimento);
    q->DefineTexto(QStringLiteral("PICMS"), aliquota.Codigo());
    q->DefineDouble(QStringLiteral("PValorICMS"), aliquota.Valor());
    Grava(QStringLiteral("Ocorreu um erro durante a gravação dos ítens da Redução Z !"), [&] { return q->Executa(); });
}

// Binds the four columns that identify a Z in reducoesz and in detalhereducoesz. Each statement
// passed here must name all four parameters exactly like this; sharing the function keeps the
// lookup, the header and the details on the same key.
void DefineChaveReducao(sql::Consulta& q, const TDadosReducaoZ& d)
{
    q.DefineTexto(QStringLiteral("codempresa"), sql::ChavesDoPdv().empresa);
    q.DefineTexto(QStringLiteral("maquina"), d.NumeroEcf);
    q.DefineTexto(QStringLiteral("numserie"), d.NumeroSerie);
    q.DefineData(QStringLiteral("datamovimento"), d.DataMovimento);
}

// Answers for reducoesz, the table written by GravaDadosReducaoZ. ReducaoDoDiaGuardada answers for
// ReducaoZ_C, and a Z found in one table says nothing about the other. The reduction counter is
// not part of the key.
bool ReducaoGuardada(TDmFireBird& dm, const TDadosReducaoZ& d)
{
    auto q =
        dm.CriaQuery(QStringLiteral("select count(*) as total from reducoesz where codempresa = :codempresa and "
                                    "maquina = :maquina and numserie = :numserie and datamovimento = :datamovimento"));
    DefineChaveReducao(*q, d);
    q->Abre();
    return q->CampoPorNome(QStringLiteral("total")).Int64() >= 1;
}

// Writes one totaliser row. The caller chooses the sequence number and has to keep it from
// repeating within a Z, as nothing here checks it.
void GravaDetalheReducaoZ(TDmFireBird& dm, const TDadosReducaoZ& d, const QString& codigo, double valor, int sequencia)
{
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into detalhereducoesz (codempresa, maquina, numserie, datamovimento, crz, codigoaliquota, "
        "valoracumulado, sequencia) values (:codempresa, :maquina, :numserie, :datamovimento, :crz, "
        ":codigoaliquota, :valoracumulado, :sequencia)"));
    DefineChaveReducao(*q, d);
    q->DefineTexto(QStringLiteral("crz"), d.CRZ);
    q->DefineTexto(QStringLiteral("codigoaliquota"), codigo);
    q->DefineDouble(QStringLiteral("valoracumulado"), valor);
    q->DefineInteiro(QStringLiteral("sequencia"), sequencia);
    Grava(QStringLiteral("Ocorreu um erro durante a gravação dos detalhes da Redução Z !"),
          [&] { return q->Executa(); });
}

// The Z's header row as the Convênio 57/95 generator reads it; what the printer did not give
// stays null.
struct CabecalhoReducao {
    // Both writers fill this structure by position. Moving or inserting a field shifts the values
    // after it, and neighbours of the same type, such as the first and last coupon, would be
    // exchanged without a compile error.
    QString numSerie;
    QDate dia;
    QString maquina, cooInicial, cooFinal;
    // Absent means the printer gave no counter and the column becomes null; an empty text that is
    // present is stored as a text.
    std::optional<QString> crz;
    QString cro;
    double vendaBruta = 0, grandeTotal = 0;
    // Absent differs from zero: a Z without discounts stores 0, and one whose discounts are
    // unknown stores null.
    std::optional<double> cancelamentos, descontos;
};

// The single insert for ReducaoZ_C, used for a complete Z and for one rebuilt without the
// printer's data. It does not look for an existing row, so that decision belongs to the callers.
void InsereCabecalho(TDmFireBird& dm, const CabecalhoReducao& c)
{
    auto q = dm.CriaQuery(QStringLiteral(
        "insert into ReducaoZ_C (NumSerie, DataReducao, Maquina, COOInicial, COOFinal, ContadorReducoes, "
        "ReinicioOperacao, VendaBruta, TotalizadorGeral, Cancelamentos, Descontos) values (:PNumSerie, "
        ":PDataReducao, :PMaquina, :PCOOInicial, :PCOOFinal, :PCRZ, :PCRO, :PVendaBruta, :PGrandeTotal, "
        ":PCancelamentos, :PDescontos)"));
    q->DefineTexto(QStringLiteral("PNumSerie"), c.numSerie);
    q->DefineData(QStringLiteral("PDataReducao"), c.dia);
    q->DefineTexto(QStringLiteral("PMaquina"), c.maquina);
    q->DefineTexto(QStringLiteral("PCOOInicial"), c.cooInicial);
    q->DefineTexto(QStringLiteral("PCOOFinal"), c.cooFinal);
    if (c.crz)
        q->DefineTexto(QStringLiteral("PCRZ"), *c.crz);
    else
        q->DefineNulo(QStringLiteral("PCRZ"));
    q->DefineTexto(QStringLiteral("PCRO"), c.cro);
    q->DefineDouble(QStringLiteral("PVendaBruta"), c.vendaBruta);
    q->DefineDouble(QStringLiteral("PGrandeTotal"), c.grandeTotal);
    // The test asks whether a value is present, not whether it is above zero, so an amount of 0.00
    // is still written as a number.
    for (const auto& [nome, valor] : {std::pair{QStringLiteral("PCancelamentos"), c.cancelamentos},
                                      std::pair{QStringLiteral("PDescontos"), c.descontos}})
        if (valor)
            q->DefineDouble(nome, *valor);
        else
            q->DefineNulo(nome);
    Grava(kErroCabecalho, [&] { return q->Executa(); });
}

// What the printer's grand total grew by over the days after `apos` up to `ate`, from what the
// database holds of this till's coupons: every item registered at its printed value before its
// discount (an item cancelled and the items of a cancelled coupon too, as the total keeps
// them), and every coupon's surcharge. An invalid `apos` takes every day up to `ate`.
double VendaBrutaDosCupons(TDmFireBird& dm, const QString& numeroEcf, const QDate& apos, const QDate& ate)
{
    // The lower bound is exclusive, so this early day stands for no lower limit when there is no
    // earlier Z to start from.
    const QDate desde = apos.isValid() ? apos : QDate(1900, 1, 1);
    // Shared by both sums, which must therefore call Encerra "e". The range excludes apos and
    // includes ate: after the 10th up to the 12th takes the 11th and the 12th.
    const QString filtro = QStringLiteral(" where e.CodEmpresa = :PCodEmpresa and e.Maquina = :PMaquina and "
                                          "e.Dt_Movimento > :PApos and e.Dt_Movimento <= :PAte");
    double total = 0;
    // The discount is added back to reach the printed value: an item with TotalItem 18 and
    // discount 2 counts 20. Without TotalItem, 2 units at 10 less 2 give 18, and again 20 once the
    // 2 is added. Surcharges need their own query because the join repeats the coupon for each
    // item: a surcharge of 5 on a coupon with three items would count as 15.
    for (const QString& soma :
         {QStringLiteral("select coalesce(sum(coalesce(v.TotalItem, v.Quantidade * v.VlrUnit - coalesce(v.VlrDesc, 0)) "
                         "+ coalesce(v.VlrDesc, 0)), 0) as Soma from VendPdv v inner join Encerra e on e.CodEmpresa = "
                         "v.CodEmpresa and e.Pdv = v.Pdv and e.Cupom = v.Cupom")
              + filtro,
          QStringLiteral("select coalesce(sum(e.VlrAcrescimo), 0) as Soma from Encerra e") + filtro}) {
        auto q = dm.CriaQuery(soma);
        q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
        q->DefineTexto(QStringLiteral("PMaquina"), numeroEcf);
        q->DefineData(QStringLiteral("PApos"), desde);
        q->DefineData(QStringLiteral("PAte"), ate);
        q->Abre();
        total += q->CampoPorNome(QStringLiteral("Soma")).Double();
    }
    // Rounded once, after both sums are joined, so fractions from quantity times price are not
    // rounded item by item.
    return ArredondaDecimais(2, total);
}

// The grand total the printer's last stored Z before `dia` left, and that Z's day; none: an
// invalid day.
std::pair<QDate, double> ReducaoAnterior(TDmFireBird& dm, const QString& numSerie, const QDate& dia)
{
    // Rows without a grand total are skipped, so the search goes back to the latest Z that can
    // serve as a starting point, even if a newer one exists with that column null.
    auto q = dm.CriaQuery(QStringLiteral(
        "select first 1 DataReducao, TotalizadorGeral from ReducaoZ_C where NumSerie = :PNumSerie and DataReducao < "
        ":PDia and TotalizadorGeral is not null order by DataReducao desc"));
    q->DefineTexto(QStringLiteral("PNumSerie"), numSerie);
    q->DefineData(QStringLiteral("PDia"), dia);
    q->Abre();
    // The invalid day goes on to VendaBrutaDosCupons, which then takes all the coupons up to the
    // requested day, added to a total of 0.
    if (q->Eof())
        return {QDate(), 0};
    return {q->CampoPorNome(QStringLiteral("DataReducao")).Data(),
            q->CampoPorNome(QStringLiteral("TotalizadorGeral")).Double()};
}

// Makes GravaReducaoZSemDados repeatable. It runs the same count as VerificaReducaoZGravada but
// takes the day as a date, so a change to the key belongs in both.
bool ReducaoDoDiaGuardada(TDmFireBird& dm, const QString& numSerie, const QDate& dia)
{
    auto q = dm.CriaQuery(QStringLiteral("select count(*) as Total from ReducaoZ_C where NumSerie = :PNumSerie and "
                                         "DataReducao = :PDataReducao"));
    q->DefineTexto(QStringLiteral("PNumSerie"), numSerie);
    q->DefineData(QStringLiteral("PDataReducao"), dia);
    q->Abre();
    return q->CampoPorNome(QStringLiteral("Total")).Int64() > 0;
}

} // namespace

// Stores a header for a day whose Z details the printer did not supply, rebuilding the sales from
// this till's coupons. No per-rate rows are written.
bool TDmFireBird::GravaReducaoZSemDados(const TReducaoZSemDados& z)
{
    // An existing header for the day is kept and reported as success, so a second call neither
    // duplicates it nor replaces a complete Z by a rebuilt one.
    if (ReducaoDoDiaGuardada(*this, z.numSerie, z.movimento))
        return true;
    QString primeiro;
    QString ultimo;
    // The last coupon is used as the final number only when z.coo is not positive; otherwise the
    // header takes the Z's own number.
    CoosDoDia(*this, z.movimento, primeiro, ultimo);
    // The day before serves as the exclusive lower bound, which leaves exactly the coupons of the
    // movement day.
    const double bruta = VendaBrutaDosCupons(*this, z.numeroEcf, z.movimento.addDays(-1), z.movimento);
    double grandeTotal = z.grandeTotal;
    // A negative total means that none was given; 0 is accepted as a real one. It is then rebuilt
    // from the last stored Z: if the Z of the 10th left 5000 and the coupons of the 11th and 12th
    // add 300 and 200, the Z of the 12th gets 5500.
    if (grandeTotal < 0) {
        const auto [dia, total] = ReducaoAnterior(*this, z.numSerie, z.movimento);
        grandeTotal = ArredondaDecimais(2, total + VendaBrutaDosCupons(*this, z.numeroEcf, dia, z.movimento));
    }
    // No reduction counter, cancellations nor discounts: the printer gave none, and none is made up.
    InsereCabecalho(*this,
                    {z.numSerie, z.movimento, z.numeroEcf, primeiro, z.coo > 0 ? TZuvImp::FormataCOO(z.coo) : ultimo,
                     std::nullopt, z.cro, bruta, grandeTotal, std::nullopt, std::nullopt});
    return true;
}

// Gives the latest day with activity after the last stored Z, or an invalid date when there is
// none. With a Z on the 10th and coupons on the 11th and 12th the answer is the 12th; the 11th is
// not reported separately.
QDate TDmFireBird::BuscaDiaSemReducao(const QString& numeroEcf, const QString& numSerie)
{
    auto z = CriaQuery(QStringLiteral("select max(DataReducao) as Ultima from ReducaoZ_C where NumSerie = :PNumSerie"));
    z->DefineTexto(QStringLiteral("PNumSerie"), numSerie);
    z->Abre();
    // A maximum over no rows is null, not an empty result. The early day then lets all the
    // activity of a printer without any stored Z count.
    const QDate reduzido = z->CampoPorNome(QStringLiteral("Ultima")).Nulo()
                               ? QDate(1900, 1, 1)
                               : z->CampoPorNome(QStringLiteral("Ultima")).Data();
    QDate ultimo;
    // Two sources, because a day without a single coupon can still have a document in
    // demaisdocumentosecf and so needs its Z too.
    for (const QString& consulta :
         {QStringLiteral("select max(Dt_Movimento) as Dia from Encerra where CodEmpresa = :PCodEmpresa and Maquina = "
                         ":PMaquina and Dt_Movimento > :PReduzido"),
          QStringLiteral("select max(DataMovimento) as Dia from demaisdocumentosecf where CodEmpresa = :PCodEmpresa "
                         "and Maquina = :PMaquina and DataMovimento > :PReduzido")}) {
        auto q = CriaQuery(consulta);
        q->DefineTexto(QStringLiteral("PCodEmpresa"), sql::ChavesDoPdv().empresa);
        q->DefineTexto(QStringLiteral("PMaquina"), numeroEcf);
        q->DefineData(QStringLiteral("PReduzido"), reduzido);
        q->Abre();
        const sql::Campo dia = q->CampoPorNome(QStringLiteral("Dia"));
        // Null means this source has nothing after the last Z. Otherwise the later of the two days
        // wins, whichever query it came from, and the first one found replaces the invalid
        // starting value.
        if (!dia.Nulo() && (!ultimo.isValid() || dia.Data() > ultimo))
            ultimo = dia.Data();
    }
    return ultimo;
}

// Writes the complete header and then one row per rate. Unlike GravaDadosReducaoZ it does not test
// for an existing Z; VerificaReducaoZGravada gives that answer for the same table.
bool TDmFireBird::GravaReducaoZ(const TDadosReducaoZ& dados)
{
    QString primeiro;
    QString ultimo;
    CoosDoDia(*this, dados.DataMovimento, primeiro, ultimo);
    // The amounts passed here are present even when they are zero, so the cancellations and
    // discounts are stored as 0 and not as null, as happens in GravaReducaoZSemDados.
    InsereCabecalho(*this, {dados.NumeroSerie, dados.DataMovimento, dados.NumeroEcf, primeiro, ultimo, dados.CRZ,
                            dados.CRO, VendaBruta(dados), dados.GrandeTotal, dados.Cancelamentos, dados.Descontos});
    for (const auto& aliquota : dados.Aliquotas)
        GravaItensReducaoZ(*this, dados, *aliquota);
    return true;
}

// Adds a summary row for the PDV at each call. The net sale is the total of the rates alone, so in
// the example of 1080 gross with 50 cancelled and 30 discounted it is 1000.
bool TDmFireBird::GravaEcfGeral(const TDadosReducaoZ& dados)
{
    auto q = CriaQuery(QStringLiteral(
        "insert into ECFGeral (PDV, DTULTRED, NUMULTRED, GRADTOTAL, TOTVENDLIQ, CANCELAMENTO, DESCONTOS) values "
        "(:PPdv, :PDtUltRed, :PNumUltRed, :PGradTotal, :PTotVendLiq, :PCancelamento, :PDescontos)"));
    q->DefineTexto(QStringLiteral("PPdv"), sql::ChavesDoPdv().pdv);
    q->DefineData(QStringLiteral("PDtUltRed"), dados.DataMovimento);
    // Only this table receives the counter through PreencheZeros; ReducaoZ_C and reducoesz get it
    // as it stands, so the texts may differ between tables for the same Z.
    q->DefineTexto(QStringLiteral("PNumUltRed"), Funcoes()->PreencheZeros(dados.CRZ, 10));
    q->DefineDouble(QStringLiteral("PGradTotal"), dados.GrandeTotal);
    q->DefineDouble(QStringLiteral("PTotVendLiq"), dados.Aliquotas.Total());
    q->DefineDouble(QStringLiteral("PCancelamento"), dados.Cancelamentos);
    q->DefineDouble(QStringLiteral("PDescontos"), dados.Descontos);
    Grava(QStringLiteral("Ocorreu um erro durante a gravação da ECFGeral !"), [&] { return q->Executa(); });
    return true;
}

// Stores the header first and then its totalisers. A failure at any step raises an error, and
// since the caller owns the transaction, undoing the rows already inserted is up to the caller.
bool TDmFireBird::GravaDadosReducaoZ(const TDadosReducaoZ& dados)
{
    // A stored header ends the call before any detail is written, so the details are taken to be
    // there as well. This holds as long as header and details are committed together.
    if (ReducaoGuardada(*this, dados))
        return true;
    auto q = CriaQuery(QStringLiteral(
        "insert into reducoesz (codempresa, maquina, numserie, datamovimento, crz, coo, cro, dataemissao, "
        "horaemissao, vendabrutadiaria) values (:codempresa, :maquina, :numserie, :datamovimento, :crz, :coo, "
        ":cro, :dataemissao, :horaemissao, :vendabrutadiaria)"));
    DefineChaveReducao(*q, dados);
    q->DefineTexto(QStringLiteral("crz"), dados.CRZ);
    q->DefineTexto(QStringLiteral("coo"), dados.COO);
    q->DefineTexto(QStringLiteral("cro"), dados.CRO);
    q->DefineData(QStringLiteral("dataemissao"), dados.DataReducao);
    q->DefineTexto(QStringLiteral("horaemissao"), dados.HoraReducao);
    // Calculated by the same function as for ReducaoZ_C, so both tables show the same gross sale
    // for a Z.
    q->DefineDouble(QStringLiteral("vendabrutadiaria"), VendaBruta(dados));
    Grava(kErroCabecalho, [&] { return q->Executa(); });
    // Every totaliser of the Z, the rates and the untaxed ones by their printer index, then
    // cancellations, discounts, surcharges and the non-fiscal operations after the last index.
    int ultima = 0;
    for (const auto& aliquota : dados.Aliquotas) {
        GravaDetalheReducaoZ(*this, dados, aliquota->Codigo(), aliquota->Valor(), aliquota->Sequencia());
        // Keeps the highest index seen, not the last one, so the rates may come in any order and
        // the numbers given afterwards still do not collide with theirs.
        ultima = std::max(ultima, aliquota->Sequencia());
    }
    const std::pair<QString, double> foraDasAliquotas[] = {{QStringLiteral("Can-T"), dados.Cancelamentos},
                                                           {QStringLiteral("DT"), dados.Descontos},
                                                           {QStringLiteral("AT"), dados.Acrescimos},
                                                           {QStringLiteral("OPNF"), dados.OperacoesNaoFiscais}};
    // The number advances only for a row that is written. With 12 as the highest index,
    // cancellations of 50, no discounts and surcharges of 20, Can-T gets 13 and AT gets 14,
    // without a gap for DT.
    for (const auto& [codigo, valor] : foraDasAliquotas)
        if (valor > 0)
            GravaDetalheReducaoZ(*this, dados, codigo, valor, ++ultima);
    return true;
}

// Looks in ReducaoZ_C by serial number and day, so it also finds a header stored by
// GravaReducaoZSemDados. The day arrives as a text and is converted before binding.
bool TDmFireBird::VerificaReducaoZGravada(const QString& numSerie, const QString& data)
{
    auto q = CriaQuery(QStringLiteral("select Count(*) as Total from ReducaoZ_C where NumSerie = :PNumSerie and "
                                      "DataReducao = :PDataReducao"));
    q->DefineTexto(QStringLiteral("PNumSerie"), numSerie);
    q->DefineData(QStringLiteral("PDataReducao"), LeDataBr(data));
    q->Abre();
    return q->CampoPorNome(QStringLiteral("Total")).Int64() > 0;
}

// Returns the header of the latest Z in reducoesz for this printer, or null when there is none.
// The totalisers in detalhereducoesz are not read, so the rates, cancellations and discounts of
// the result keep the values they were constructed with.
std::unique_ptr<TDadosReducaoZ> TDmFireBird::BuscaUltimaReducaoZ(const QString& empresa, const QString& maquina,
                                                                 const QString& numSerie)
{
    // Company, machine and serial number are repeated inside the subquery so that the latest day
    // is that of this printer; without them a newer Z of another printer would give a day on which
    // this one may have no row.
    auto q = CriaQuery(QStringLiteral(
        "SELECT  r.*  FROM reducoesz r where r.codempresa = :CodEmp and r.maquina = :Maquina and r.numserie = "
        ":NumSerie and r.datamovimento = (select max(rd.datamovimento) from reducoesz rd where rd.codempresa = "
        ":CodEmp and rd.maquina = :Maquina and rd.numserie = :NumSerie)"));
    q->DefineTexto(QStringLiteral("CodEmp"), empresa);
    q->DefineTexto(QStringLiteral("Maquina"), maquina);
    q->DefineTexto(QStringLiteral("NumSerie"), numSerie);
    q->Abre();
    if (q->Eof())
        return nullptr;
    auto d = std::make_unique<TDadosReducaoZ>();
    // Only the copying of the fields is covered by this text; a failure while opening the query
    // goes up without it.
    sql::ComContexto(QStringLiteral("Erro ao buscar componentes da Redução Z:\n"), [&] {
        auto campo = [&q](const char* nome) { return q->CampoPorNome(QLatin1String(nome)); };
        d->NumeroSerie = campo("numserie").Texto();
        d->DataMovimento = campo("datamovimento").Data();
        d->NumeroEcf = campo("maquina").Texto();
        d->CRZ = campo("crz").Texto();
        d->CRO = campo("cro").Texto();
        // Taken as stored. VendaBruta cannot recalculate it from this object, because the totals
        // it adds up are not loaded.
        d->VendaBrutaDiaria = campo("vendabrutadiaria").Double();
        d->COO = campo("coo").Texto();
        d->DataReducao = campo("dataemissao").Data();
        d->HoraReducao = campo("horaemissao").Texto();
    });
    return d;
}

// The date goes as a text. A day-first "dd/mm/yyyy" is sent with dots, the form the
// database reads day first (with slashes it would read the month first).
void TDmFireBird::BuscaCrz(const QString& data, QString& crz)
{
    // Cleared first, so an empty text on return means that no Z was found for that day.
    crz.clear();
    TZuvImp& impressora = *ImpressoraFiscal();
    QString maquina;
    QString serie;
    // Machine and serial number are asked of the printer itself, so the search finds only rows
    // stored with the same two values by GravaDadosReducaoZ.
    impressora.RetornaNumeroECF(maquina);
    impressora.RetornaNumeroSerie(serie);
    auto q = CriaQuery(QStringLiteral("select z.crz from reducoesz z where z.codempresa = :CodEmp and z.maquina = "
                                      ":Maq and z.numserie = :Serie and z.datamovimento = :dtmov"));
    q->DefineTexto(QStringLiteral("CodEmp"), sql::ChavesDoPdv().empresa);
    q->DefineTexto(QStringLiteral("Maq"), maquina);
    q->DefineTexto(QStringLiteral("Serie"), serie);
    // A text that is not a valid day in this format is not rejected: it is sent unchanged and the
    // database decides how to read it.
    const QDate dia = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    q->DefineTexto(QStringLiteral("dtmov"), dia.isValid() ? dia.toString(QStringLiteral("dd.MM.yyyy")) : data);
    q->Abre();
    if (!q->Eof())
        crz = q->CampoPorNome(QStringLiteral("crz")).Texto();
}
