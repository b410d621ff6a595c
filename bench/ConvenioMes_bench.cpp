// The Convênio 57/95 generator on a generated month (two printers, 30 days, exit invoices
// of every case): the record gathering alone and with the file writer, against the floor
// of bare SELECTs fetching the same rows in the same run (the sales query and the
// invoices with their items). Each subject reports its median in ms, "vezes_a_base" and
// the statements it ran ("comandos"); the goal is within 3 times the floor.
#include "BancoBench.h"
#include "Piso.h"

#include "core/config/classFuncoesVorpane.h"
#include "core/interfaces/GeradorConvenio.h"
#include "data/firebird/Consulta.h"
#include "data/sql/convenio/UDMGeraConvenio57_95.h"
#include "fiscal/GeraConvenio57_95.h"

#include "harness/GeradorMovimento.h"

#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Ambiente {
    Ambiente()
    {
        parametros = bench::CriaBanco(pasta);
        bench::InstalaContexto(parametros);
        // The generator decodes serials and the writer logs its warnings through the
        // shared routines, as in the till.
        Contexto().InstalaFuncoes(std::make_unique<TFuncoesVorpane>());
        con = sql::Conexao::Conecta(parametros);
        con->ExecutaDireto(
            QStringLiteral("insert into Filiais (CodEmpresa, CGC, Estado) values ('01', '11222333000181', 'PR')"));
        opcoes.notasSaida = true;
        gerador::GeraMovimento(*con, opcoes);
    }
    QDate Fim() const { return convenio::UltimoDiaMes(opcoes.inicio); }

    QTemporaryDir pasta;
    sql::ParametrosConexao parametros;
    gerador::OpcoesMovimento opcoes;
    std::unique_ptr<sql::Conexao> con;
};

Ambiente& Amb()
{
    static Ambiente a;
    return a;
}

// Every row of the month, one column read from each.
int LeMes(sql::Consulta& q)
{
    q.DefineData(QStringLiteral("I"), Amb().opcoes.inicio);
    q.DefineData(QStringLiteral("F"), Amb().Fim());
    q.Abre();
    int n = 0;
    for (; !q.Eof(); q.Proximo(), ++n)
        benchmark::DoNotOptimize(q.CampoNaPosicao(0).Texto());
    return n;
}

// The rows the generator reads, by bare SELECTs: every sold item with its coupon, printer
// and product, and every invoice with its operation, customer and items.
void Base(benchmark::State& state)
{
    Ambiente& a = Amb();
    int comandos = 0;
    const double mediana = bench::MedianaDasRodadas(state, [&] {
        sql::Consulta vendas(
            *a.con,
            QStringLiteral(
                "select e.Dt_Movimento, f.NumSerie, v.CodProd, v.Quantidade, v.VlrUnit, v.Pdv, v.Cupom, e.VlrDesconto, "
                "v.AliqIcms, v.TipoAliqZero, v.Item, v.Maquina, v.VlrDesc, p.TipoProd, e.VlrAcrescimo, e.CRO "
                "from VendPdv v inner join Encerra e on e.Pdv = v.Pdv and e.Cupom = v.Cupom and e.CodEmpresa = "
                "v.CodEmpresa "
                "inner join PdvFisc f on f.Maquina = substring(v.Maquina from 2 for 3) and f.CodEmpresa = e.CodEmpresa "
                "inner join Produto p on p.CodProd = v.CodProd where e.Dt_Movimento between :I and :F"));
        sql::Consulta notas(
            *a.con,
            QStringLiteral(
                "select n.*, o.GeraLivros, c.Nome, c.CGCCPF, i.CodProd, i.Quantidade, i.PrecoUnit from NfSaidC n "
                "inner join CdOperc o on o.CodOper = n.CodOper inner join Cliente c on c.CodCliente = n.CodCliente "
                "left join NfSaidI i on i.CodEmpresa = n.CodEmpresa and i.NumNf = n.NumNf and i.Serie = n.Serie "
                "where n.Dt_Emissao between :I and :F"));
        benchmark::DoNotOptimize(LeMes(vendas) + LeMes(notas));
        comandos = 2;
    });
    state.counters["comandos"] = comandos;
    bench::GuardaPiso("base", mediana);
}

void GeraRegistros(benchmark::State& state)
{
    Ambiente& a = Amb();
    convenio::TProgressoMudo progresso;
    sql::TDMGeraConvenio57_95 gerador(*a.con, QStringLiteral("01"));
    const double mediana =
        bench::MedianaDasRodadas(state, [&] { gerador.GeraRegistros(a.opcoes.inicio, a.Fim(), progresso); });
    state.counters["comandos"] = gerador.Comandos();
    state.counters["linhas_60I"] = gerador.Registros().Tipo60I.Tamanho();
    bench::ContraPiso(state, "base", mediana);
}

void Arquivo(benchmark::State& state)
{
    Ambiente& a = Amb();
    convenio::TProgressoMudo progresso;
    const QString caminho = a.pasta.filePath(QStringLiteral("ArqConv5795.TXT"));
    const double mediana = bench::MedianaDasRodadas(state, [&] {
        fiscal::TGeraConvenio57_95 w(a.opcoes.inicio, progresso, caminho, a.Fim(),
                                     std::make_unique<sql::TDMGeraConvenio57_95>(*a.con, QStringLiteral("01")));
        if (!w.GeraArquivo().gerado)
            state.SkipWithError("o arquivo não foi gerado");
    });
    bench::ContraPiso(state, "base", mediana);
}

} // namespace

#define MES(f, nome) BENCHMARK(f)->Name(nome)->Unit(benchmark::kMillisecond)->Iterations(5)
MES(Base, "base/vendas_e_notas_selects");
MES(GeraRegistros, "convenio/gera_registros");
MES(Arquivo, "convenio/arquivo");

BENCHMARK_MAIN();
