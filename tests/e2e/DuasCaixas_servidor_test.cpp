// Two tills, one server: two runs of the real program, each on a base folder of its own
// (its own PDV number and simulated printer) whose work connection is one database on the
// test server, sell by keys the same five products at the same time, coupon after coupon.
// Every item's stock posting meets the other till's on the same rows. Afterwards each
// product's stock is its start less what both sold, every coupon either printer closed is
// in the database with all its items, and no message ever reached either operator.
#include "CaixaTeclas.h"

#include "closing/operador/forms/Senha.h"
#include "core/config/Contexto.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/CriadorBanco.h"
#include "fabricas/forms/ProgramaVorpane.h"
#include "harness/DemoBaseFolder.h"
#include "harness/ModalDriver.h"
#include "harness/ServidorTeste.h"
#include "harness/TestDatabase.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <memory>

using namespace e2e;

namespace {

const char* const kVariavelLargada = "VORPANE_DUAS_CAIXAS_LARGADA";
// Rice, beans, oil, sugar and coffee: sold by the unit, no weighing, no grid.
const char* const kProdutos[] = {"000001", "000002", "000003", "000009", "000010"};
constexpr int kNumProdutos = 5;
constexpr int kCupons = 15;
constexpr int kItensPorCupom = 20; // 300 items per till, 120 of each product between the two
constexpr int kEstoqueInicial = 1000;
constexpr int kFilhoMs = 240000;
constexpr int kFimMs = 20000;

// The coupons of one till, the products in turn, each item committed before the next is
// typed; "CUPOM n" after each, so the parent can tell how far a failed till got.
void VendeCupons(TFPdvFisc* pdv)
{
    for (int cupom = 1; cupom <= kCupons; ++cupom) {
        // The offscreen platform gives no window the activation back when the closing
        // screen goes; the sale screen keeps its own focus on the code box.
        pdv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pdv, kEsperaMs));
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(pdv->PrimeiroCampo())) << "coupon " << cupom;
        for (int i = 0; i < kItensPorCupom; ++i) {
            ASSERT_NO_FATAL_FAILURE(VendeCodigo(QLatin1String(kProdutos[i % kNumProdutos])));
            ASSERT_TRUE(EsperaItensVendidos(i + 1))
                << "coupon " << cupom << ", item " << i + 1 << ": " << InformacaoDe(pdv).toStdString();
        }
        ASSERT_TRUE(EncerraComDinheiro(pdv, QStringLiteral("1000")))
            << "coupon " << cupom << ": " << InformacaoDe(pdv).toStdString();
        std::printf("CUPOM %d\n", cupom);
        std::fflush(stdout);
    }
}

} // namespace

// One till: the program whole, from the login on. Any message shown to the operator fails
// it (the strict script answers "Não" or Ok); the start waits for the other till.
TEST(DuasCaixasFilho, Programa)
{
    const QString largada = qEnvironmentVariable(kVariavelLargada);
    if (largada.isEmpty())
        GTEST_SKIP() << "runs only as a child of DuasCaixas.MesmosProdutosAoMesmoTempo";
    MessageScript mensagens;
    ExecutaProgramaFilho(true, [&](TFPdvFisc* pdv) {
        std::printf("PRONTO\n");
        std::fflush(stdout);
        if (QTest::qWaitFor([&] { return QFile::exists(largada); }, kFilhoMs)) {
            QElapsedTimer tempo;
            tempo.start();
            const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
            VendeCupons(pdv);
            std::printf("VENDA %lld %lld ms\n", inicio, tempo.elapsed());
            std::printf("REEXECUCOES %d\n", DmPdvFisc()->RetornaConexaoLocal()->ReexecucoesPorConflito());
        } else {
            ADD_FAILURE() << "the other till never became ready";
        }
        EXPECT_TRUE(mensagens.Shown().isEmpty()) << mensagens.Shown().join(u'\n').toStdString();
        std::printf("%s\n", ::testing::Test::HasFailure() ? "FALHOU" : "FIM");
        std::fflush(stdout);
    });
}

namespace {

// The [start, end) interval in ms since the epoch a till printed for its selling.
std::pair<qint64, qint64> IntervaloVenda(const QByteArray& saida)
{
    const int i = saida.indexOf("VENDA ");
    if (i < 0)
        return {0, 0};
    const QList<QByteArray> partes = saida.mid(i).split('\n').first().split(' ');
    const qint64 inicio = partes.value(1).toLongLong();
    return {inicio, inicio + partes.value(2).toLongLong()};
}

// The column N of a one-row query.
qint64 Numero(sql::Conexao& con, const QString& select)
{
    sql::Consulta q(con, select);
    q.Abre();
    return q.Eof() ? -1 : q.CampoPorNome(QStringLiteral("N")).Int64();
}

} // namespace

TEST(DuasCaixas, MesmosProdutosAoMesmoTempo)
{
    if (!qEnvironmentVariableIsEmpty(kVariavelLargada))
        GTEST_SKIP() << "the child runs only its own test";
    VORPANE_EXIGE_SERVIDOR();
    TestDatabase servidor(sql::teste::ParametrosServidor());
    sql::CarregaDadosDemo(servidor.con(), TestDatabase::PastaSchema());
    servidor.con().ExecutaDireto(QStringLiteral("update CompProd set Estoque = %1").arg(kEstoqueInicial));

    CaixaFilha caixas[2];
    caixas[0].pdv = QStringLiteral("01");
    caixas[1].pdv = QStringLiteral("02");
    for (CaixaFilha& c : caixas)
        ASSERT_NO_FATAL_FAILURE(PreparaCaixaServidor(c.pasta, c.pdv, servidor.Parametros()));

    const QString largada = caixas[0].pasta.Path(QStringLiteral("largada"));
    for (CaixaFilha& c : caixas)
        IniciaCaixaFilha(c, QStringLiteral("DuasCaixasFilho.Programa"), kVariavelLargada, largada);
    const bool prontas = EsperaTodas(caixas, 2, "PRONTO\n", kFilhoMs);
    QFile marca(largada);
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();
    EXPECT_TRUE(prontas);
    // What each till did is told by "FIM" (every coupon closed, no failure, no message);
    // its orderly end after SIGTERM is given a bounded time only.
    EsperaTodas(caixas, 2, "FIM\n", kFilhoMs);
    for (CaixaFilha& c : caixas) {
        EsperaFimDaCaixa(c, kFimMs);
        EXPECT_TRUE(c.saida.contains("FIM\n") && !c.saida.contains("Failure"))
            << "till " << c.pdv.toStdString() << ":\n"
            << c.saida.toStdString();
        std::printf("till %s: %s\n", qPrintable(c.pdv),
                    c.saida.mid(c.saida.indexOf("VENDA ")).split('\n').mid(0, 2).join(" | ").constData());
    }
    // The two sold at the same time: each started before the other ended.
    const auto a = IntervaloVenda(caixas[0].saida);
    const auto b = IntervaloVenda(caixas[1].saida);
    EXPECT_TRUE(a.first < b.second && b.first < a.second)
        << a.first << "-" << a.second << " " << b.first << "-" << b.second;

    sql::Conexao& con = servidor.con();
    // Stock: every product's start less both tills' items.
    const int porProduto = 2 * kCupons * kItensPorCupom / kNumProdutos;
    for (const char* produto : kProdutos) {
        SCOPED_TRACE(produto);
        const QString onde = QStringLiteral("CodProd = '%1'").arg(QLatin1String(produto));
        EXPECT_EQ(Numero(con, QStringLiteral("select Estoque as N from CompProd where ") + onde),
                  kEstoqueInicial - porProduto);
        EXPECT_EQ(
            Numero(con, QStringLiteral("select sum(Quantidade) as N from VendPdv where Cancelado = 'N' and ") + onde),
            porProduto);
    }
    // Coupons: each printer's closed ones, and only those, under its PDV, each whole.
    for (const CaixaFilha& c : caixas) {
        SCOPED_TRACE(c.pdv.toStdString());
        QStringList naImpressora;
        for (const simecf::Documento& d : simecf::LeEstado(c.pasta.Path(QStringLiteral("simecf.json"))).documentos)
            if (d.tipo == QLatin1String("CF"))
                naImpressora << QString::number(d.coo).rightJustified(6, u'0');
        EXPECT_EQ(naImpressora.size(), kCupons);
        QStringList noBanco;
        sql::Consulta q(con, QStringLiteral("select e.Cupom, (select count(*) from VendPdv v where v.Pdv = e.Pdv and "
                                            "v.Cupom = e.Cupom and v.Cancelado = 'N') as Itens from Encerra e "
                                            "where e.Pdv = :PPdv order by e.Cupom"));
        q.DefineTexto(QStringLiteral("PPdv"), c.pdv.rightJustified(4, u'0'));
        for (q.Abre(); !q.Eof(); q.Proximo()) {
            noBanco << q.CampoPorNome(QStringLiteral("Cupom")).Texto();
            EXPECT_EQ(q.CampoPorNome(QStringLiteral("Itens")).Int64(), kItensPorCupom) << noBanco.last().toStdString();
        }
        EXPECT_EQ(noBanco, naImpressora);
    }
    EXPECT_EQ(Numero(con, QStringLiteral("select count(*) as N from Encerra")), 2 * kCupons);
}
