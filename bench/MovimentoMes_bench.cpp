// The fiscal-file readers on a generated month (two machines, 30 days, over 15,000
// coupons and 150,000 items), each against the bare SELECT of the rows it reads, in the
// same run: the PAF-ECF register of both machines; the period file's statements called
// as the file's generator calls them (per day C405, C420, C425 and C460; C470 once per
// coupon; for the month 0200, C490, C495, H005 and H010); the payment-means report; the
// issued DAVs; the orders of the period; the whole period file of the first printer. Each subject reports its median in
// ms and "vezes_a_base", its median over the median of its floor: the bare SELECT of the same rows, with the same GROUP
// BY for the readers that aggregate. A floor left out by the filter is an error on its subject, not a missing ratio.
#include "BancoBench.h"
#include "Piso.h"

#include "core/interfaces/ClassAnexoVI.h"
#include "core/registros/ClassDAVEmitidos.h"
#include "core/registros/classDadosPedido.h"
#include "core/registros/classEmpresa.h"
#include "fiscal/AtoCotepe0908.h"

#include "harness/GeradorMovimento.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <functional>

namespace {

// The bare selects, the readers, the added products and the file generator all take the company
// from here, so a floor and its subject read the same rows. Changing the code in one place alone
// would make their ratio compare different work.
const QString kEmpresa = QStringLiteral("01");

// One database for the whole run: generating the month is the slow part.
struct Ambiente {
    // The order matters: the database must exist before the context is installed on its connection
    // parameters, the month is written next, and dm is created last, when the settings it may
    // consult are already in place.
    Ambiente()
    {
        parametros = bench::CriaBanco(pasta);
        TParamsEcf& params = bench::InstalaContexto(parametros);
        {
            // This connection serves the generator alone and ends with the block, so it is gone
            // before dm is created.
            auto con = sql::Conexao::Conecta(parametros);
            resumo = gerador::GeraMovimento(*con, opcoes);
        }
        params.LocalConfig.PDV = QStringLiteral("1");
        params.ParamEcf.ImportaOrcamento = QStringLiteral("S");
        params.ParamEcf.ImportaPedido = QStringLiteral("S");
        params.ParamEcf.ImpDocAuxVenda = QStringLiteral("S");
        dm = std::make_unique<bench::DmSemParametros>();
        dm->Create();
    }
    // The last day is included, as SQL's between includes both ends: with 30 days from the 1st,
    // adding 29 gives the 30th. Adding the full 30 would take in a day with no generated movement.
    QDate Fim() const { return opcoes.inicio.addDays(opcoes.dias - 1); }
    // The bare selects run on the connection that dm hands out, not on a second attachment of
    // their own. The pointer is dereferenced without a test, so dm must have been created first.
    sql::Conexao& Con() { return *dm->RetornaConexaoLocal(); }

    // Declared first so that it is destroyed last: members go in reverse order, dm before the
    // folder, and QTemporaryDir removes its contents when it is destroyed.
    QTemporaryDir pasta;
    sql::ParametrosConexao parametros;
    gerador::OpcoesMovimento opcoes;
    gerador::ResumoMovimento resumo;
    std::unique_ptr<bench::DmSemParametros> dm;
};

// Built on the first call and then shared by every benchmark of the run. Whoever calls first pays
// for generating the month, so a call inside a timed round must not be the first one.
Ambiente& Amb()
{
    static Ambiente a;
    return a;
}

// The readers called with this take their dates as text, day first: 5 March 2020 becomes
// 05/03/2020. The bare selects bind a QDate instead.
QString Texto(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// Times each round; a floor keeps its median under its key, a subject reports its median
// against it. unidades divides the round (per coupon, for C470).
void Mede(benchmark::State& state, const std::string& chave, bool base, const std::function<void()>& rodada,
          double unidades = 1.0)
{
    Amb(); // the month is generated before the first timed round, not inside it
    // The division comes after the median, so it scales the result without touching the choice of
    // round: a median of 300 ms over 600 coupons is reported as 0.5 ms each. unidades must not be
    // zero.
    const double mediana = bench::MedianaDasRodadas(state, rodada) / unidades;
    state.counters["mediana_ms"] = mediana;
    // Floor and subject meet through chave alone. The floor must have run earlier in the same
    // process under exactly the same key, which is why each one is registered ahead of its subject
    // at the end of the file.
    if (base)
        bench::GuardaPiso(chave, mediana);
    else
        bench::ContraPiso(state, chave, mediana);
}

// Every row fetched, one column read from each.
int LeTudo(TCursorLinhas& c, const QString& campo)
{
    // Reading starts where the cursor stands, with no rewind, so it expects one just opened and
    // leaves it at the end. An empty cursor gives 0, which DiaSozinho uses to tell a day without
    // rows. DoNotOptimize keeps the compiler from dropping the field read whose value nobody uses.
    int n = 0;
    for (; !c.Eof(); c.Next(), ++n)
        benchmark::DoNotOptimize(c.FieldByName(campo));
    return n;
}

int LeTudo(sql::Consulta& q, const QString& campo)
{
    // Opening here means each call runs the statement again with the parameters bound at that
    // moment. BaseC470 relies on this to use one query for many coupons.
    q.Abre();
    int n = 0;
    for (; !q.Eof(); q.Proximo(), ++n)
        benchmark::DoNotOptimize(q.CampoPorNome(campo).Texto());
    return n;
}

// A bare select of a period (or a day: ini = fim) of company 01.
int SelectPeriodo(const QString& sql, const QDate& ini, const QDate& fim, const QString& campo)
{
    sql::Consulta q(Amb().Con(), sql);
    q.DefineTexto(QStringLiteral("E"), kEmpresa);
    q.DefineData(QStringLiteral("I"), ini);
    q.DefineData(QStringLiteral("F"), fim);
    return LeTudo(q, campo);
}

// The text ends inside its where clause, with no group or order, so a caller can append a further
// condition such as the machine filter. A coupon number alone does not identify a sale here: the
// join also needs company and pdv.
const QString kItensPeriodo =
    QStringLiteral("select v.*, e.dt_movimento from vendpdv v inner join encerra e on e.codempresa = v.codempresa and "
                   "e.pdv = v.pdv and e.cupom = v.cupom where e.codempresa = :E and e.dt_movimento between :I and :F");

// The left join keeps coupons that have no customer on file, with null name and document; an inner
// join would drop them from the floor. This text too is left open for a further condition.
const QString kEncerraPeriodo =
    QStringLiteral("select e.*, c.nome, c.cgccpf from encerra e left join cliente c on c.codcliente = e.codcliente "
                   "where e.codempresa = :E and e.dt_movimento between :I and :F");

// A bare select over the period with the machine bound too.
int SelectMaquina(const QString& sql, const QString& maquina, const QString& campo)
{
    Ambiente& a = Amb();
    sql::Consulta q(a.Con(), sql);
    q.DefineTexto(QStringLiteral("M"), maquina);
    q.DefineTexto(QStringLiteral("E"), kEmpresa);
    q.DefineData(QStringLiteral("I"), a.opcoes.inicio);
    q.DefineData(QStringLiteral("F"), a.Fim());
    return LeTudo(q, campo);
}

// ---- PAF-ECF register: the rows of R02 to R07 of both machines.

void BaseAnexoVI(benchmark::State& state)
{
    // One round makes six selects per machine, twelve for the two: three over the tables in the
    // list, then coupons with customer, items, and coupons alone.
    Mede(state, "anexo_vi", true, [&] {
        for (const QString& m : gerador::Maquinas()) {
            for (const char* tabela : {"reducoesz", "detalhereducoesz", "demaisdocumentosecf"})
                SelectMaquina(QStringLiteral("select * from %1 where codempresa = :E and maquina = :M and "
                                             "datamovimento between :I and :F")
                                  .arg(QString::fromLatin1(tabela)),
                              m, QStringLiteral("datamovimento"));
            // It begins with a space and uses the alias e, so it can be glued to the end of any
            // text whose where clause is still open and whose encerra is called e.
            const QString daMaquina = QStringLiteral(" and e.maquina = :M");
            SelectMaquina(kEncerraPeriodo + daMaquina, m, QStringLiteral("cupom"));
            SelectMaquina(kItensPeriodo + daMaquina, m, QStringLiteral("cupom"));
            SelectMaquina(QStringLiteral("select * from encerra e where e.codempresa = :E and e.dt_movimento "
                                         "between :I and :F")
                              + daMaquina,
                          m, QStringLiteral("cupom"));
        }
    });
}

void AnexoVI(benchmark::State& state)
{
    Ambiente& a = Amb();
    Mede(state, "anexo_vi", false, [&] {
        // The register is built whole in each round. The count checked next is one entry per
        // machine; anything else marks the run as failed, so an empty or partial register cannot
        // pass for a fast one.
        auto c = a.dm->MontaAnexoVI(0, a.opcoes.inicio, a.Fim());
        if (!c || c->Count() != 2)
            state.SkipWithError("o registro não tem as duas máquinas");
    });
    // The label puts the size of the generated data beside the time, since a median in ms means
    // little without it.
    state.SetLabel(std::to_string(a.resumo.cupons) + " cupons, " + std::to_string(a.resumo.itens) + " itens");
}

// ---- Period file, per day: each statement for each of the 30 days.

void PorDia(const std::function<void(const QDate&)>& passo)
{
    // The days run from 0 to dias - 1, so the last one passed is the same date that Fim returns.
    Ambiente& a = Amb();
    for (int d = 0; d < a.opcoes.dias; ++d)
        passo(a.opcoes.inicio.addDays(d));
}

void BaseC405(benchmark::State& state)
{
    // One select per machine and day makes 60 in a round for 30 days and two machines. The serial
    // number is spliced into the text because SelectPeriodo binds just company and dates, and
    // passing d twice narrows the period to that day.
    Mede(state, "c405", true, [] {
        PorDia([](const QDate& d) {
            for (const QString& m : gerador::Maquinas())
                SelectPeriodo(QStringLiteral("select * from reducoesz where codempresa = :E and numserie = '%1' and "
                                             "datamovimento between :I and :F")
                                  .arg(gerador::SerieMaquina(m)),
                              d, d, QStringLiteral("crz"));
        });
    });
}

void C405(benchmark::State& state)
{
    // The cursor returned by the reader is a temporary that lives until LeTudo returns, so it can
    // be dereferenced in the call. Each result is released before the next reader runs.
    Mede(state, "c405", false, [] {
        PorDia([](const QDate& d) {
            for (const QString& m : gerador::Maquinas())
                LeTudo(*Amb().dm->BuscaReducoesZPeriodo(kEmpresa, gerador::SerieMaquina(m), Texto(d)),
                       QStringLiteral("crz"));
        });
    });
}

using LeitorDia = std::unique_ptr<TCursorLinhas> (TDmFireBird::*)(const QString&, const QString&, const QString&);

// The file reads one printer's day; its floor reads both printers' rows at once.
void CadaDia(benchmark::State& state, const char* base, LeitorDia leitor, const char* campo)
{
    // dm.get() is needed because unique_ptr has no ->* operator for a pointer to a member
    // function. campo must name a column of that reader's result, and base must be the key its
    // floor stored.
    Mede(state, base, false, [&] {
        PorDia([&](const QDate& d) {
            for (const QString& m : gerador::Maquinas())
                LeTudo(*(Amb().dm.get()->*leitor)(kEmpresa, m, Texto(d)), QString::fromLatin1(campo));
        });
    });
}

// The aggregating readers' floors group the same rows by the same keys on the bare items.
const QString kGrupoItensDia = QStringLiteral(
    " from vendpdv v inner join encerra e on e.codempresa = v.codempresa and e.pdv = v.pdv and e.cupom = v.cupom "
    "where e.codempresa = :E and e.dt_movimento between :I and :F and coalesce(v.cancelado, 'N') <> 'S' ");

void BaseItensDiaPorAliquota(benchmark::State& state)
{
    // One select per day covers both machines, 30 in a round, where CadaDia calls the reader 60
    // times. The ratio therefore includes the cost of asking machine by machine.
    Mede(state, "itens_dia_por_aliquota", true, [] {
        PorDia([](const QDate& d) {
            SelectPeriodo(QStringLiteral("select v.aliqicms, v.codaliqicms, sum(v.vlrunit * v.quantidade) as VL_TOT")
                              + kGrupoItensDia + QStringLiteral("group by 1, 2"),
                          d, d, QStringLiteral("VL_TOT"));
        });
    });
}

void BaseItensDiaPorProduto(benchmark::State& state)
{
    // The numbers in group by and order by are positions in the select list: day, product and
    // unit. Inserting a column ahead of them would silently change the grouping.
    Mede(state, "itens_dia_por_produto", true, [] {
        PorDia([](const QDate& d) {
            SelectPeriodo(QStringLiteral("select e.dt_movimento, v.codprod, v.unidadesaida, sum(v.quantidade) as QTD, "
                                         "sum(v.vlrunit * v.quantidade) as VL_ITEM")
                              + kGrupoItensDia + QStringLiteral("group by 1, 2, 3 order by 1, 2"),
                          d, d, QStringLiteral("VL_ITEM"));
        });
    });
}

void C420(benchmark::State& s)
{
    CadaDia(s, "itens_dia_por_aliquota", &TDmFireBird::BuscaTotalizadoresDia, "VL_TOT");
}
void C425(benchmark::State& s)
{
    CadaDia(s, "itens_dia_por_produto", &TDmFireBird::BuscaVendasProdutoDia, "VL_ITEM");
}

// The same rows as C460 reads them, a day of one machine at a time, with the columns it
// takes as they are stored (no totals computed, no order).
const QString kCuponsMaquinaDia = QStringLiteral(
    "select e.cupom, e.cancelado, e.dt_movimento, c.cgccpf, c.nome from encerra e left join cliente c on "
    "c.codcliente = e.codcliente where e.codempresa = :E and e.maquina = :M and e.dt_movimento = :D");

void BaseCuponsDia(benchmark::State& state)
{
    // This floor goes machine by machine, unlike the two grouped ones above, so it makes as many
    // calls as its subject.
    Mede(state, "cupons_dia", true, [] {
        PorDia([](const QDate& d) {
            for (const QString& m : gerador::Maquinas()) {
                // A query of its own, since this text binds one machine and a single date :D,
                // which neither SelectPeriodo nor SelectMaquina provides.
                sql::Consulta q(Amb().Con(), kCuponsMaquinaDia);
                q.DefineTexto(QStringLiteral("E"), kEmpresa);
                q.DefineTexto(QStringLiteral("M"), m);
                q.DefineData(QStringLiteral("D"), d);
                LeTudo(q, QStringLiteral("cupom"));
            }
        });
    });
}

void C460(benchmark::State& s)
{
    // The column read is a total that the floor does not compute, so the cost of working it out
    // shows in the ratio.
    CadaDia(s, "cupons_dia", &TDmFireBird::BuscaCuponsDia, "valorTotal");
}

// ---- C470, once per coupon of the first day; the statement finds a coupon by company,
// number and day, so the bare select takes the same rows by the same key.

double CuponsPrimeiroDia()
{
    Ambiente& a = Amb();
    // Mede divides by this number, so the first day must have at least one coupon.
    return double(a.resumo.numerosCupom[a.opcoes.inicio].size());
}

void BaseC470(benchmark::State& state)
{
    Ambiente& a = Amb();
    // The query is built once, outside the timed rounds, with company and day bound a single time.
    // Just the coupon changes inside the loop, so this floor holds the cost of execution and
    // fetching, not of building the query.
    sql::Consulta q(a.Con(), QStringLiteral("select v.* from encerra e inner join vendpdv v on v.codempresa = "
                                            "e.codempresa and v.pdv = e.pdv and v.cupom = e.cupom where "
                                            "e.codempresa = :E and e.cupom = :C and e.dt_movimento = :D"));
    q.DefineTexto(QStringLiteral("E"), kEmpresa);
    q.DefineData(QStringLiteral("D"), a.opcoes.inicio);
    Mede(
        state, "c470", true,
        [&] {
            for (const QString& cupom : a.resumo.numerosCupom[a.opcoes.inicio]) {
                q.DefineTexto(QStringLiteral("C"), cupom);
                LeTudo(q, QStringLiteral("codprod"));
            }
        },
        CuponsPrimeiroDia());
}

void C470(benchmark::State& state)
{
    Ambiente& a = Amb();
    const QString dia = Texto(a.opcoes.inicio);
    // Each coupon number is asked of every machine, while the floor finds its items with one
    // select that names no machine. With 500 coupons that is 1,000 reader calls against 500
    // selects, and both are divided by 500.
    Mede(
        state, "c470", false,
        [&] {
            for (const QString& cupom : a.resumo.numerosCupom[a.opcoes.inicio])
                for (const QString& m : gerador::Maquinas())
                    LeTudo(*a.dm->BuscaItensCupomDia(kEmpresa, m, cupom, dia), QStringLiteral("codprod"));
        },
        CuponsPrimeiroDia());
}

// ---- Period file, for the month: every statement against the bare select of the rows it
// reads, grouped as it groups them.

// C490 reads each item with its coupon's customer and its product.
void BaseItensMesCadastros(benchmark::State& state)
{
    Ambiente& a = Amb();
    // The left joins keep items whose coupon has no customer or whose product is not on file, and
    // cancelled coupons stay in too. One select covers both machines; C490 reads the same month in
    // one call per machine.
    Mede(state, "itens_mes_cadastros", true, [&] {
        SelectPeriodo(QStringLiteral("select v.codprod, v.quantidade, v.unidadesaida, v.vlrunit, e.cupom, e.cancelado, "
                                     "e.dt_movimento, e.vlrdinheiro, e.vlrcheque, e.vlrchpredatado, e.vlrcartao, "
                                     "e.vlrconvenio, e.vlrreceber, e.vlrticket, e.vlrcredito, e.vlrfinanceira, "
                                     "e.vlrcartafrete, e.vlrctf, e.vlrtroco, c.nome, c.cgccpf, p.codtribut00, "
                                     "p.tipoprod, p.aliqicmsreg00 "
                                     "from vendpdv v inner join encerra e on e.codempresa = v.codempresa and "
                                     "e.pdv = v.pdv and e.cupom = v.cupom left join cliente c on c.codcliente = "
                                     "e.codcliente left join produto p on p.codprod = v.codprod where "
                                     "e.codempresa = :E and e.dt_movimento between :I and :F"),
                      a.opcoes.inicio, a.Fim(), QStringLiteral("codprod"));
    });
}

using Leitor = std::unique_ptr<TCursorLinhas> (TDmFireBird::*)(const QString&, const QString&, const QString&);

// Leitor and LeitorDia are the same type, three strings each, but here they mean company, first
// day and last day, and in CadaDia company, machine and day. The compiler accepts a reader given
// to the wrong one, and it would then be called with the wrong values.
void DoMes(benchmark::State& state, Leitor leitor, const char* campo, const char* base)
{
    Ambiente& a = Amb();
    Mede(state, base, false, [&] {
        LeTudo(*(a.dm.get()->*leitor)(kEmpresa, Texto(a.opcoes.inicio), Texto(a.Fim())), QString::fromLatin1(campo));
    });
}

// ---- 0200 against the month's sold products, with the catalogue grown by unsold products
// between the sizes (the products are only ever added, so the sizes run in order).

void CatalogoComNaoVendidos(int naoVendidos)
{
    // Counts the unsold products added so far in this process, so each size adds just the
    // difference. Going from 1000 to 20000 creates 19000, numbered on from produtos + 1000 so that
    // they do not run into the earlier ones. A request for fewer than already exist changes
    // nothing.
    static int existentes = 0;
    Ambiente& a = Amb();
    if (naoVendidos > existentes) {
        auto con = sql::Conexao::Conecta(a.parametros);
        gerador::GeraProdutos(*con, naoVendidos - existentes, kEmpresa, a.opcoes.produtos + existentes);
        existentes = naoVendidos;
    }
}

// The size is part of the key, as in produtos_vendidos_1000, so each subject is set against the
// floor measured on a catalogue of the same size and not on the last one stored.
std::string ChaveVendidos(int naoVendidos)
{
    return "produtos_vendidos_" + std::to_string(naoVendidos);
}

void BaseProdutosVendidos(benchmark::State& state)
{
    Ambiente& a = Amb();
    const int naoVendidos = int(state.range(0));
    // The catalogue grows before Mede starts, so the inserts stay out of the timed rounds.
    CatalogoComNaoVendidos(naoVendidos);
    Mede(state, ChaveVendidos(naoVendidos), true, [&] {
        SelectPeriodo(QStringLiteral("select distinct v.codprod from vendpdv v inner join encerra e on "
                                     "e.codempresa = v.codempresa and e.pdv = v.pdv and e.cupom = v.cupom "
                                     "where e.codempresa = :E and e.dt_movimento between :I and :F"),
                      a.opcoes.inicio, a.Fim(), QStringLiteral("codprod"));
    });
}

void R0200(benchmark::State& s)
{
    // Nothing here grows the catalogue: it must already have been brought to this size by the
    // floor registered just before with the same argument. The temporary key string lives until
    // DoMes returns, so its c_str() stays valid throughout.
    DoMes(s, &TDmFireBird::BuscaProdutosVendidos, "CodProd", ChaveVendidos(int(s.range(0))).c_str());
}

void C490(benchmark::State& state)
{
    Ambiente& a = Amb();
    Mede(state, "itens_mes_cadastros", false, [&] {
        for (const QString& m : gerador::Maquinas())
            LeTudo(*a.dm->BuscaCuponsItensPeriodo(kEmpresa, m, Texto(a.opcoes.inicio), Texto(a.Fim())),
                   QStringLiteral("VL_OPR"));
    });
}
// Unlike kGrupoItensDia, this text does not leave out cancelled items. The spaces at both ends are
// needed, because the column list and the group by are joined directly to it.
const QString kGrupoItensMes = QStringLiteral(
    " from vendpdv v inner join encerra e on e.codempresa = v.codempresa and e.pdv = v.pdv and e.cupom = v.cupom "
    "where e.codempresa = :E and e.dt_movimento between :I and :F ");

void BaseGrupoMes(benchmark::State& state, const char* chave, const QString& colunas, const QString& grupo)
{
    Ambiente& a = Amb();
    // colunas must give one of its columns the name VL_ITEM, since that is the one read from each
    // row. The numbers in grupo refer to positions in colunas, so the two have to be changed
    // together.
    Mede(state, chave, true, [&] {
        SelectPeriodo(QStringLiteral("select ") + colunas + kGrupoItensMes + grupo, a.opcoes.inicio, a.Fim(),
                      QStringLiteral("VL_ITEM"));
    });
}

void BaseItensMesPorAliquotaProduto(benchmark::State& s)
{
    BaseGrupoMes(s, "itens_mes_por_aliquota_produto",
                 QStringLiteral("v.aliqicms, v.codprod, v.unidadesaida, sum(v.quantidade) as QTD, "
                                "sum(v.vlrunit * v.quantidade) as VL_ITEM, sum(v.vlrdesc) as VL_DESC"),
                 QStringLiteral("group by 1, 2, 3"));
}

void BaseItensMesPorDia(benchmark::State& s)
{
    // Grouping by day leaves one row per day with sales, so nearly all of this floor's time goes
    // into reading and summing the items, not into fetching results.
    BaseGrupoMes(s, "itens_mes_por_dia", QStringLiteral("e.dt_movimento, sum(v.vlrunit * v.quantidade) as VL_ITEM"),
                 QStringLiteral("group by 1"));
}

void BaseItensMesPorProduto(benchmark::State& s)
{
    BaseGrupoMes(s, "itens_mes_por_produto",
                 QStringLiteral("v.codprod, v.unidadesaida, sum(v.quantidade) as QTD, "
                                "sum(v.vlrunit * v.quantidade) as VL_ITEM"),
                 QStringLiteral("group by 1, 2"));
}

void C495(benchmark::State& s)
{
    DoMes(s, &TDmFireBird::BuscaResumoAliquotas, "VL_ITEM", "itens_mes_por_aliquota_produto");
}
void H005(benchmark::State& s)
{
    DoMes(s, &TDmFireBird::BuscaValorInventario, "VL_INV", "itens_mes_por_dia");
}
void H010(benchmark::State& s)
{
    DoMes(s, &TDmFireBird::BuscaItensInventario, "VL_ITEM", "itens_mes_por_produto");
}

// ---- Payment-means report, issued DAVs, orders of the period.

void BaseMeiosPagamento(benchmark::State& state)
{
    Ambiente& a = Amb();
    // Cash is counted net of change: 50 received with 8 given back adds 42, and a null on either
    // side counts as 0. A null cancelado is taken as not cancelled. The other sums skip nulls, so
    // a day with no value at all in a column gives null there.
    Mede(state, "meios", true, [&] {
        SelectPeriodo(QStringLiteral("select e.dt_movimento, sum(coalesce(e.vlrdinheiro, 0) - coalesce(e.vlrtroco, 0)) "
                                     "as totaldinheiro, sum(e.vlrcartao) as totalcartao, sum(e.vlrconvenio) as "
                                     "totalconvenio, sum(e.vlrcheque) as totalcheque, sum(e.vlrchpredatado) as "
                                     "totalpredatado, sum(e.vlrticket) as totalticket, sum(e.vlrreceber) as "
                                     "totalreceber, sum(e.vlrcredito) as totalcredito, sum(e.vlrfinanceira) as "
                                     "totalfinanceira from encerra e where e.codempresa = :E and e.pdv = '0001' and "
                                     "coalesce(e.cancelado, 'N') <> 'S' and e.dt_movimento between :I and :F "
                                     "group by e.codempresa, e.dt_movimento order by e.dt_movimento"),
                      a.opcoes.inicio, a.Fim(), QStringLiteral("totaldinheiro"));
    });
}

void MeiosPagamento(benchmark::State& state)
{
    Ambiente& a = Amb();
    Mede(state, "meios", false,
         [&] { benchmark::DoNotOptimize(a.dm->MontaRelatorioMeiosPagamento(a.opcoes.inicio, a.Fim())); });
}

void BaseDavs(benchmark::State& state)
{
    Ambiente& a = Amb();
    // The documents come from three places, each with its own select: orccabe, the orders of type
    // 55, and davtxt. The inner join keeps just the orders that a coupon refers to through coddav,
    // and gives one row for each such coupon.
    Mede(state, "davs", true, [&] {
        SelectPeriodo(QStringLiteral("select * from orccabe where codempresa = :E and dataorcamento between :I and :F"),
                      a.opcoes.inicio, a.Fim(), QStringLiteral("codorc"));
        SelectPeriodo(QStringLiteral("select p.*, e.ccf, e.cupom from pedidoc p inner join encerra e on "
                                     "e.codempresa = p.codempresa and e.coddav = p.codpedido where p.codempresa = :E "
                                     "and p.tipopedido = '55' and p.datapedido between :I and :F"),
                      a.opcoes.inicio, a.Fim(), QStringLiteral("codpedido"));
        SelectPeriodo(QStringLiteral("select * from davtxt where codempresa = :E and datadav between :I and :F"),
                      a.opcoes.inicio, a.Fim(), QStringLiteral("coddav"));
    });
}

void Davs(benchmark::State& state)
{
    Ambiente& a = Amb();
    // A false result means that nothing was found; the run is then marked as failed, so that a
    // search with no rows is not reported as a good time.
    Mede(state, "davs", false, [&] {
        if (!a.dm->BuscaDavsEmitidos(Texto(a.opcoes.inicio), Texto(a.Fim())))
            state.SkipWithError("nenhum DAV");
    });
}

void BasePedidos(benchmark::State& state)
{
    Ambiente& a = Amb();
    // This gives one row per order item, with the order's date and total repeated on each. Being
    // inner joins, they drop items whose product is not on file and orders without items.
    Mede(state, "pedidos", true, [&] {
        SelectPeriodo(QStringLiteral("select i.*, c.datapedido, c.totalpedido, p.descricao from pedidoi i inner join "
                                     "produto p on p.codprod = i.codprod inner join pedidoc c on c.codempresa = "
                                     "i.codempresa and c.tipopedido = i.tipopedido and c.codpedido = i.codpedido and "
                                     "c.codcliente = i.codcliente where c.codempresa = :E and c.datapedido between :I "
                                     "and :F"),
                      a.opcoes.inicio, a.Fim(), QStringLiteral("codpedido"));
    });
}

void Pedidos(benchmark::State& state)
{
    Ambiente& a = Amb();
    Mede(state, "pedidos", false, [&] {
        if (!a.dm->BuscaPedidosPeriodo(true, true, a.opcoes.inicio, a.Fim()))
            state.SkipWithError("nenhum pedido");
    });
}

// ---- The whole period file of the month for the first printer, against the same
// statements called alone in the same order, every row read.

fiscal::PeriodoAtoCotepe PeriodoMes()
{
    Ambiente& a = Amb();
    const QString m = gerador::Maquinas()[0];
    // The values are matched to the fields by position: first day, last day, model, serial number
    // and machine number. The two dates and the three texts could each be swapped among themselves
    // without a compile error.
    return {a.opcoes.inicio, a.Fim(), QStringLiteral("MP-2100 TH FI"), gerador::SerieMaquina(m), m};
}

void DiaSozinho(TDmFireBird& dm, const fiscal::PeriodoAtoCotepe& p, const QDate& d)
{
    const QString ponto = d.toString(QStringLiteral("dd.MM.yyyy"));
    // A day with no row in this first reading ends here, and none of the day's other statements is
    // called. The count comes from LeTudo, so the rows are read as well as tested.
    if (!LeTudo(*dm.BuscaReducoesZPeriodo(kEmpresa, p.numSerie, ponto), QStringLiteral("crz")))
        return;
    LeTudo(*dm.BuscaTotalizadoresDia(kEmpresa, p.numEcf, ponto), QStringLiteral("VL_TOT"));
    LeTudo(*dm.BuscaVendasProdutoDia(kEmpresa, p.numEcf, ponto), QStringLiteral("VL_ITEM"));
    // The day's coupon cursor stays open while a second one reads each coupon's items, so two
    // results are in use at once. The coupon number is taken from the current row before Next
    // moves on.
    for (auto c = dm.BuscaCuponsDia(kEmpresa, p.numEcf, ponto); !c->Eof(); c->Next())
        LeTudo(*dm.BuscaItensCupomDia(kEmpresa, p.numEcf, c->FieldByName(QStringLiteral("cupom")).toString(), ponto),
               QStringLiteral("VL_ITEM"));
    // A period reader used for a single day, by passing the same date as beginning and end.
    LeTudo(*dm.BuscaCuponsItensPeriodo(kEmpresa, p.numEcf, Texto(d), Texto(d)), QStringLiteral("VL_OPR"));
}

void BaseAtoCotepe(benchmark::State& state)
{
    Ambiente& a = Amb();
    const fiscal::PeriodoAtoCotepe p = PeriodoMes();
    const QString ini = Texto(p.inicio), fim = Texto(p.fim);
    // This floor calls dm's own readers, not bare SQL, so the ratio shows what the generator adds
    // on top of its queries. The daily statements stand between the month's opening and closing
    // ones to keep the order of the calls.
    Mede(state, "ato_cotepe", true, [&] {
        LeTudo(*a.dm->BuscaUnidades(kEmpresa, ini, fim), QStringLiteral("unidade"));
        LeTudo(*a.dm->BuscaProdutosVendidos(kEmpresa, ini, fim), QStringLiteral("CodProd"));
        LeTudo(*a.dm->BuscaNotasSaidaPeriodo(kEmpresa, ini, fim), QStringLiteral("numnf"));
        PorDia([&](const QDate& d) { DiaSozinho(*a.dm, p, d); });
        LeTudo(*a.dm->BuscaResumoAliquotas(kEmpresa, ini, fim), QStringLiteral("VL_ITEM"));
        LeTudo(*a.dm->BuscaItensInventario(kEmpresa, ini, fim), QStringLiteral("VL_ITEM"));
        LeTudo(*a.dm->BuscaValorInventario(kEmpresa, ini, fim), QStringLiteral("VL_INV"));
    });
}

void AtoCotepe(benchmark::State& state)
{
    Ambiente& a = Amb();
    TEmpresa empresa;
    empresa.SetCodEmpresa(kEmpresa);
    // The generator is made once and reused in each round, so its construction is not timed;
    // working out the period is, being inside the round.
    fiscal::TAtoCotepe0908 gerador(*a.dm, empresa);
    qsizetype linhas = 0;
    // Each round overwrites the count, so the label shows the number of lines from the last one.
    Mede(state, "ato_cotepe", false, [&] { linhas = gerador.Gera(PeriodoMes()).size(); });
    state.SetLabel(std::to_string(linhas) + " linhas");
}

} // namespace

// The macro ends without a semicolon so that a use can go on with ->Arg. Iterations(5) fixes the
// count, where the library would otherwise choose its own from the time taken.
#define MES(f, nome) BENCHMARK(f)->Name(nome)->Unit(benchmark::kMillisecond)->Iterations(5)
// Benchmarks run in the order they are registered, so the order of these lines is part of the
// measurement: a subject placed above its floor would find no stored median.
MES(BaseAnexoVI, "base/anexo_vi_selects");
MES(AnexoVI, "anexo_vi/mes_duas_maquinas");
MES(BaseC405, "base/reducoesz_por_dia");
MES(C405, "c405/por_dia");
MES(BaseItensDiaPorAliquota, "base/itens_por_dia_agrupados_por_aliquota");
MES(C420, "c420/por_dia");
MES(BaseItensDiaPorProduto, "base/itens_por_dia_agrupados_por_produto");
MES(C425, "c425/por_dia");
MES(BaseCuponsDia, "base/encerra_por_dia");
MES(C460, "c460/por_dia");
MES(BaseC470, "base/itens_do_cupom");
MES(C470, "c470/por_cupom");
MES(BaseProdutosVendidos, "base/produtos_vendidos_do_mes/nao_vendidos")->Arg(0);
MES(R0200, "r0200/mes/nao_vendidos")->Arg(0);
// The floor and subject of one size must stay next to each other. With all the floors first, the
// catalogue would already hold 20000 unsold products when R0200 ran for 0 and 1000.
MES(BaseProdutosVendidos, "base/produtos_vendidos_do_mes/nao_vendidos")->Arg(1000);
MES(R0200, "r0200/mes/nao_vendidos")->Arg(1000);
MES(BaseProdutosVendidos, "base/produtos_vendidos_do_mes/nao_vendidos")->Arg(20000);
MES(R0200, "r0200/mes/nao_vendidos")->Arg(20000);
MES(BaseItensMesCadastros, "base/itens_do_mes_com_cliente_e_produto");
MES(C490, "c490/mes");
MES(BaseItensMesPorAliquotaProduto, "base/itens_do_mes_agrupados_por_aliquota_e_produto");
MES(C495, "c495/mes");
MES(BaseItensMesPorDia, "base/itens_do_mes_agrupados_por_dia");
MES(H005, "h005/mes");
MES(BaseItensMesPorProduto, "base/itens_do_mes_agrupados_por_produto");
MES(H010, "h010/mes");
MES(BaseMeiosPagamento, "base/encerra_do_pdv_agrupado_por_dia");
MES(MeiosPagamento, "meios_pagamento/mes");
MES(BaseDavs, "base/davs_selects");
MES(Davs, "davs_emitidos/mes");
MES(BasePedidos, "base/pedidos_itens");
MES(Pedidos, "pedidos_periodo/mes");
MES(BaseAtoCotepe, "base/ato_cotepe_consultas_sozinhas");
MES(AtoCotepe, "ato_cotepe/mes_primeira_maquina");

BENCHMARK_MAIN();
