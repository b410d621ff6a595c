// The product lookup against the bare indexed select it is built on, in the same run: a
// catalogue of 200 000 products (1 000 of them sold by scale label), searched by code, by
// EAN-13 bar code and by scale label. Each iteration runs one bare select and one lookup
// of the same product, timed apart, so a busy machine weighs on both alike; the counter
// razao_base is the lookups' total time over the bare selects', against the goal of 1,5×,
// and every lookup checks the product it found.
#include "core/registros/classProduto.h"
#include "data/firebird/Fb.h"
#include "data/sql/CadastroTeste.h"

#include <QtCore/QCoreApplication>
#include <benchmark/benchmark.h>

#include <ibase.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr int kProdutos = 200000;
constexpr int kBalanca = 1000;
constexpr double kMeta = 1.5;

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
    static void Preenche(sql::Conexao& con)
    {
        con.IniciaTransacao();
        sql::Consulta q(con, QStringLiteral("insert into Produto (CodProd, Referencia, Descricao, Preco, AliqIcmsPdv, "
                                            "BaseIcmsReg00, unidadesaida, Ativo) values (:C, :R, :D, 10, 17, 100, :U, "
                                            "'S')"));
        for (int i = 1; i <= kProdutos; ++i) {
            const bool balanca = i <= kBalanca;
            q.DefineTexto(QStringLiteral("C"), Codigo(i));
            q.DefineTexto(QStringLiteral("R"), balanca ? RefBalanca(i) : Ean(i));
            q.DefineTexto(QStringLiteral("D"), QStringLiteral("Produto %1").arg(i));
            q.DefineTexto(QStringLiteral("U"), balanca ? QStringLiteral("KG") : QStringLiteral("UN"));
            q.Executa();
        }
        con.ConfirmaTransacao();
    }
};

Catalogo& Banco()
{
    static Catalogo catalogo;
    return catalogo;
}

using sql::fb::Dono;

// The bare select: SELECT * on one indexed column, prepared once, and per call one short
// read transaction with one execute and one fetch.
class SelectBase {
public:
    SelectBase(sql::Conexao& con, const char* coluna) : att_(con.att())
    {
        const QByteArray texto = QStringLiteral("SELECT * FROM Produto WHERE %1 = ?").arg(QLatin1String(coluna)).toLatin1();
        Dono<Firebird::ITransaction> tra(att_->startTransaction(&st_, sizeof kTpb, kTpb));
        stmt_ = Dono<Firebird::IStatement>(
            att_->prepare(&st_, tra.get(), 0, texto.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        tra.Encerra([this](Firebird::ITransaction* t) { t->commit(&st_); });
        entrada_ = Dono<Firebird::IMessageMetadata>(stmt_->getInputMetadata(&st_));
        saida_ = Dono<Firebird::IMessageMetadata>(stmt_->getOutputMetadata(&st_));
        msg_.resize(entrada_->getMessageLength(&st_));
        linha_.resize(saida_->getMessageLength(&st_));
        deslocamento_ = entrada_->getOffset(&st_, 0);
        std::memset(msg_.data() + entrada_->getNullOffset(&st_, 0), 0, sizeof(short));
    }
    SelectBase(const SelectBase&) = delete;
    SelectBase& operator=(const SelectBase&) = delete;

    // False when no row has the value.
    bool Busca(const QString& valor)
    {
        const QByteArray v = valor.toLatin1();
        const auto tamanho = static_cast<unsigned short>(v.size());
        std::memcpy(msg_.data() + deslocamento_, &tamanho, sizeof tamanho);
        std::memcpy(msg_.data() + deslocamento_ + sizeof tamanho, v.constData(), tamanho);
        Dono<Firebird::ITransaction> tra(att_->startTransaction(&st_, sizeof kTpb, kTpb));
        Dono<Firebird::IResultSet> rs(stmt_->openCursor(&st_, tra.get(), entrada_.get(), msg_.data(), saida_.get(), 0));
        const bool achou = rs->fetchNext(&st_, linha_.data()) == Firebird::IStatus::RESULT_OK;
        rs.Encerra([this](Firebird::IResultSet* r) { r->close(&st_); });
        tra.Encerra([this](Firebird::ITransaction* t) { t->commit(&st_); });
        return achou;
    }

private:
    static constexpr unsigned char kTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
        isc_tpb_rec_version, isc_tpb_wait};
    Firebird::IAttachment* att_;
    sql::fb::Status st_;
    Dono<Firebird::IStatement> stmt_;
    Dono<Firebird::IMessageMetadata> entrada_;
    Dono<Firebird::IMessageMetadata> saida_;
    std::vector<unsigned char> msg_;
    std::vector<unsigned char> linha_;
    unsigned deslocamento_ = 0;
};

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
    SelectBase base(Banco().m.banco.con(), c.coluna);
    Relogio::duration tempoBase{};
    Relogio::duration tempoBusca{};
    qint64 n = 0;
    for (auto _ : state) {
        // a stride through the road's products, so the cache sees many keys
        const int i = c.primeiro + int((++n * 7919) % c.quantidade);
        const auto inicio = Relogio::now();
        const bool achouBase = base.Busca(c.chaveBase(i));
        const auto meio = Relogio::now();
        auto p = dm.BuscaProduto(c.digitado(i));
        tempoBusca += Relogio::now() - meio;
        tempoBase += meio - inicio;
        if (!achouBase || !p || p->GetCodProd() != Codigo(i)) {
            state.SkipWithError("a lookup found no product or the wrong one");
            return;
        }
    }
    const double razao = std::chrono::duration<double>(tempoBusca) / std::chrono::duration<double>(tempoBase);
    state.counters["razao_base"] = razao;
    state.counters["dentro_da_meta"] = razao <= kMeta ? 1 : 0;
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
