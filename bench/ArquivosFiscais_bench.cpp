// The fiscal files on large data, each against a floor measured in the same run: the
// register files of a generated month of two machines (over 150,000 R05 lines) against the
// same bytes signed and written from ready lines; the stock file of a 50,000-product
// catalogue against the bare SELECT of the products with their stock. Each subject reports
// its median in ms and "vezes_a_base", its median over its floor's.
#include "BancoBench.h"
#include "Piso.h"

#include "core/config/AssinaturaEAD.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "data/sql/kit/ItensEstoque.h"
#include "fiscal/ArquivosAnexoVI.h"
#include "fiscal/GeraArqEletronicoEstoque.h"
#include "harness/ChaveEad.h"
#include "harness/GeradorMovimento.h"
#include "harness/GeradorProdutos.h"
#include "platform/AtomicWrite.h"

#include <QtCore/QFile>
#include <benchmark/benchmark.h>

namespace {

constexpr int kProdutos = 50000;

// One database for the whole run: generating the month and the catalogue is the slow part.
struct Ambiente {
    Ambiente()
    {
        parametros = bench::CriaBanco(pasta);
        TParamsEcf& params = bench::InstalaContexto(parametros);
        params.LocalConfig.NDECIMAISVALOR = 2;
        {
            auto con = sql::Conexao::Conecta(parametros);
            resumo = gerador::GeraMovimento(*con, opcoes);
            // The month's catalogue has codes of its own; the large one follows it.
            gerador::GeraProdutos(*con, kProdutos, QStringLiteral("01"), opcoes.produtos);
            con->IniciaTransacao();
            {
                sql::Consulta filial(*con,
                                     QStringLiteral("insert into Filiais (CodEmpresa, Cgc, RazaoSocial, InscEst, "
                                                    "InscMunicipal) values ('01', '12.345.678/0001-90', 'MERCADO', "
                                                    "'123456', '778899')"));
                filial.Executa();
            }
            con->ConfirmaTransacao();
        }
        CriaChaveEad(plataforma::CaminhoBase(QStringLiteral("priv_key.pem")));
        auto modulo = std::make_unique<bench::DmSemParametros>();
        modulo->Create();
        dm = modulo.get();
        Contexto().InstalaDmPdvFisc(std::move(modulo));
        // As the start-up does: the stock file reads the catalogue through the SQL reader.
        fiscal::RegistraLeitorEstoque(sql::LeItensEstoque);
        colecao = dm->MontaAnexoVI(0, opcoes.inicio, opcoes.inicio.addDays(opcoes.dias - 1));
        // The messages of the writers go nowhere: nobody answers them in a benchmark.
        DefineApresentadorMensagem([](const QString&, int, int) { return mrOk; });
    }

    QTemporaryDir pasta;
    sql::ParametrosConexao parametros;
    gerador::OpcoesMovimento opcoes;
    gerador::ResumoMovimento resumo;
    TDmFireBird* dm = nullptr;
    std::unique_ptr<TColecaoAnexoVI> colecao;
};

Ambiente& Amb()
{
    static Ambiente a;
    return a;
}

void Mede(benchmark::State& state, const std::string& chave, bool base, const std::function<void()>& rodada)
{
    Amb();
    const double mediana = bench::MedianaDasRodadas(state, rodada);
    if (base)
        bench::GuardaPiso(chave, mediana);
    else
        bench::ContraPiso(state, chave, mediana);
}

// The bytes before the EAD line of each register file as the writer left them.
std::vector<std::pair<QString, QByteArray>> CorposProntos()
{
    std::vector<std::pair<QString, QByteArray>> corpos;
    Ambiente& a = Amb();
    const QString pasta = Funcoes()->PastaArquivosFiscais();
    fiscal::GravaArquivos(*a.colecao);
    for (int i = 0; i < a.colecao->Count(); ++i) {
        const QString caminho = pasta + QStringLiteral("pronto-") + fiscal::NomeArquivoAnexoVI(*a.colecao->GetItem(i));
        QFile f(pasta + fiscal::NomeArquivoAnexoVI(*a.colecao->GetItem(i)));
        f.open(QIODevice::ReadOnly);
        corpos.emplace_back(caminho, f.readAll().chopped(261));
    }
    return corpos;
}

void BaseAnexoVI(benchmark::State& state)
{
    static const auto corpos = CorposProntos();
    Mede(state, "anexo_vi", true, [] {
        for (const auto& [caminho, corpo] : corpos)
            plataforma::GravaArquivoAtomico(caminho, corpo + ead::LinhaEAD(corpo).toLatin1() + "\r\n");
    });
}

void GravaArquivosAnexoVI(benchmark::State& state)
{
    Ambiente& a = Amb();
    Mede(state, "anexo_vi", false, [&] { fiscal::GravaArquivos(*a.colecao); });
    int r05 = 0;
    for (int i = 0; i < a.colecao->Count(); ++i)
        r05 += a.colecao->GetItem(i)->R05 ? a.colecao->GetItem(i)->R05->Count() : 0;
    state.SetLabel(std::to_string(r05) + " linhas R05");
}

void BaseEstoque(benchmark::State& state)
{
    Mede(state, "estoque", true, [] {
        sql::Consulta q(*Amb().dm->RetornaConexaoLocal(),
                        QStringLiteral("select p.CodProd, p.Descricao, p.UnidadeSaida, "
                                       "(select sum(c.Estoque) from CompProd c where c.CodEmpresa = '01' and "
                                       "c.CodProd = p.CodProd and c.CodGrade = '0000') as Estoque "
                                       "from Produto p where (p.Ativo = 'S' or p.Ativo is null)"));
        q.Abre();
        for (; !q.Eof(); q.Proximo())
            benchmark::DoNotOptimize(q.CampoPorNome(QStringLiteral("Estoque")).Double());
    });
}

void ArquivoEstoque(benchmark::State& state)
{
    Mede(state, "estoque", false, [] { fiscal::GeraArquivoEstoque(QString(), {}); });
    state.SetLabel(std::to_string(kProdutos) + " produtos e os do mês");
}

BENCHMARK(BaseAnexoVI)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(GravaArquivosAnexoVI)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BaseEstoque)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ArquivoEstoque)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
