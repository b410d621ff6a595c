// The product lookup against the bare indexed select it is built on, in the same run: a
// catalogue of 200 000 products (1 000 of them sold by scale label), searched by code, by
// EAN-13 bar code and by scale label. Each iteration runs one bare select and one lookup
// of the same product, timed apart and taking turns at coming first (the first reads the
// product's pages cold), so a busy machine and a cold cache weigh on both alike; the counter
// vezes_a_base is the lookups' total time over the bare selects' (goal: at most 1,5×), and
// every lookup checks the product it found. The tables the lookup joins have rows.
#include "SelectBase.h"

#include "core/registros/classProduto.h"
#include "data/sql/CadastroTeste.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace {

constexpr int kProdutos = 200000;
constexpr int kBalanca = 1000;

QString Codigo(int i)
{
    return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
}

QString Ean(int i)
{
    return QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0'));
}

// Scale products are the first kBalanca codes; their reference is the label's "2" + 4 digits.
QString RefBalanca(int i)
{
    return QStringLiteral("2%1").arg(i, 4, 10, QLatin1Char('0'));
}

// 1,500 kg and a check digit after the reference.
QString Etiqueta(int i)
{
    return RefBalanca(i) + QStringLiteral("0015007");
}

// The catalogue and the module's settings, made once for every benchmark of the run.
class Catalogo {
public:
    Catalogo()
    {
        Preenche(m.banco.con());
        TParamsEcf& p = m.params();
        p.ParaFat.ControleGrade = QStringLiteral("N");
        p.ParaFat.ControleSerie = QStringLiteral("N");
        p.ParaPesq.Chave3 = QStringLiteral("CRF");
        TParamTabelaPdv& b = p.ParamPDV;
        b.IdenBalancaCodBarra = QStringLiteral("2");
        b.DigsRefCodBarra = QStringLiteral("5");
        b.DigsValorCodBarra = QStringLiteral("6");
        b.DecimaisCodBarra = QStringLiteral("3");
        b.TipoCodBarra = QStringLiteral("P");
        m.dm.RetornaConexaoLocal()->DefineObservador(nullptr);
    }
    sql::teste::CadastroTeste m;

private:
    // Every table the lookup joins has rows: two tax situations, a hundred fiscal
    // classes, the company's tax row of every other product (at a rate the printer has, or
    // the lookup refuses the product), and every hundredth product a kit of the two after it.
    static void Preenche(sql::Conexao& con)
    {
        con.IniciaTransacao();
        sql::Consulta cst(
            con,
            QStringLiteral("update or insert into Cst (CodTribut, IsentoOutras) values (:C, :I) matching (CodTribut)"));
        for (const auto& [codigo, isento] : {std::pair{"000", "0"}, std::pair{"040", "1"}}) {
            cst.DefineTexto(QStringLiteral("C"), QString::fromLatin1(codigo));
            cst.DefineTexto(QStringLiteral("I"), QString::fromLatin1(isento));
            cst.Executa();
        }
        sql::Consulta classe(con, QStringLiteral("insert into ClasFisc (CodClasFis, CodigoNCM) values (:C, :N)"));
        for (int c = 0; c < 100; ++c) {
            classe.DefineTexto(QStringLiteral("C"), ClasseFiscal(c));
            classe.DefineTexto(QStringLiteral("N"), QStringLiteral("2202%1").arg(c, 4, 10, QLatin1Char('0')));
            classe.Executa();
        }
        sql::Consulta q(con, QStringLiteral("insert into Produto (CodProd, Referencia, Descricao, Preco, AliqIcmsPdv, "
                                            "BaseIcmsReg00, unidadesaida, Ativo, CodTribut00, CodClasFis) values (:C, "
                                            ":R, :D, 10, 17, 100, :U, 'S', :T, :F)"));
        sql::Consulta tributo(con, QStringLiteral("insert into TributacaoICMSEmpresa (CodEmpresa, CodProd, AliqICMS, "
                                                  "AliqICMSECF, BaseICMS, SubsTrib, CodClasFis) values ('01', :C, 17, "
                                                  "17, 100, 'N', :F)"));
        sql::Consulta kit(con,
                          QStringLiteral("insert into KitPadrao (CodKit, CodProd, Quantidade) values (:K, :C, 1)"));
        for (int i = 1; i <= kProdutos; ++i) {
            const bool balanca = i <= kBalanca;
            q.DefineTexto(QStringLiteral("C"), Codigo(i));
            q.DefineTexto(QStringLiteral("R"), balanca ? RefBalanca(i) : Ean(i));
            q.DefineTexto(QStringLiteral("D"), QStringLiteral("Produto %1").arg(i));
            q.DefineTexto(QStringLiteral("U"), balanca ? QStringLiteral("KG") : QStringLiteral("UN"));
            q.DefineTexto(QStringLiteral("T"), i % 2 ? QStringLiteral("000") : QStringLiteral("040"));
            q.DefineTexto(QStringLiteral("F"), ClasseFiscal(i));
            q.Executa();
            if (i % 2 == 0) {
                tributo.DefineTexto(QStringLiteral("C"), Codigo(i));
                tributo.DefineTexto(QStringLiteral("F"), ClasseFiscal(i));
                tributo.Executa();
            }
            if (i % 100 == 0 && i + 2 <= kProdutos) {
                kit.DefineTexto(QStringLiteral("K"), Codigo(i));
                for (int parte : {i + 1, i + 2}) {
                    kit.DefineTexto(QStringLiteral("C"), Codigo(parte));
                    kit.Executa();
                }
            }
        }
        con.ConfirmaTransacao();
    }
    static QString ClasseFiscal(int i) { return QStringLiteral("CF%1").arg(i % 100, 2, 10, QLatin1Char('0')); }
};

Catalogo& Banco()
{
    static Catalogo catalogo;
    return catalogo;
}

// One road: what is typed for product i, the key of its bare select, and which products
// the road covers (first .. first + count - 1).
struct Caminho {
    const char* coluna;
    QString (*chaveBase)(int);
    QString (*digitado)(int);
    int primeiro;
    int quantidade;
};

using Relogio = std::chrono::steady_clock;

void Mede(benchmark::State& state, const Caminho& c)
{
    TDmFireBird& dm = Banco().m.dm;
    // the bare select: SELECT * on the one indexed column
    bench::SelectBase base(Banco().m.banco.con(),
                           QStringLiteral("SELECT * FROM Produto WHERE %1 = ?").arg(QLatin1String(c.coluna)));
    Relogio::duration tempoBase{};
    Relogio::duration tempoBusca{};
    qint64 n = 0;
    for (auto _ : state) {
        // a stride through the road's products, so the cache sees many keys
        const int i = c.primeiro + int((++n * 7919) % c.quantidade);
        // The one that runs first reads the product's pages cold and leaves them warm for the
        // other: the two take turns, so neither is always the cold one.
        const bool baseAntes = n % 2 == 0;
        bool achouBase = false;
        std::unique_ptr<TProduto> p;
        const auto mede = [](Relogio::duration& tempo, auto&& corpo) {
            const auto inicio = Relogio::now();
            corpo();
            tempo += Relogio::now() - inicio;
        };
        const auto leBase = [&] { achouBase = base.Le(c.chaveBase(i)) == 1; };
        const auto busca = [&] { p = dm.BuscaProduto(c.digitado(i)); };
        if (baseAntes) {
            mede(tempoBase, leBase);
            mede(tempoBusca, busca);
        } else {
            mede(tempoBusca, busca);
            mede(tempoBase, leBase);
        }
        if (!achouBase || !p || p->GetCodProd() != Codigo(i)) {
            state.SkipWithError("a lookup found no product or the wrong one");
            return;
        }
    }
    const double razao = std::chrono::duration<double>(tempoBusca) / std::chrono::duration<double>(tempoBase);
    state.counters["vezes_a_base"] = razao;
}

void PorCodigo(benchmark::State& state)
{
    Mede(state, {"CodProd", Codigo, Codigo, 1, kProdutos});
}

void PorEan13(benchmark::State& state)
{
    // scale products have no EAN: the lookups start past them
    Mede(state, {"Referencia", Ean, Ean, kBalanca + 1, kProdutos - kBalanca});
}

void PorEtiquetaBalanca(benchmark::State& state)
{
    Mede(state, {"Referencia", RefBalanca, Etiqueta, 1, kBalanca});
}

} // namespace

BENCHMARK(PorCodigo)->Name("busca_produto/codigo_contra_base");
BENCHMARK(PorEan13)->Name("busca_produto/ean13_contra_base");
BENCHMARK(PorEtiquetaBalanca)->Name("busca_produto/etiqueta_balanca_contra_base");

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Banco();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
