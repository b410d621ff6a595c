// Two tills of a fuel station, one server: two runs of the real program, each on a base
// folder of its own whose work connection is one database on the test server, and the pump
// controller (bombasim) as a third process. Round after round the controller records
// fuellings, both tills open the waiting room, pick every pending fuelling and leave to
// sell them. A fuelling is sold once: the till that takes it second has that item refused
// before the printer sees it, with the data layer's message and nothing else.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/CriadorBanco.h"
#include "fuel/forms/PdvFiscPosto.h"
#include "harness/ModalDriver.h"
#include "harness/ServidorTeste.h"
#include "harness/TestDatabase.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <cstdio>

using namespace e2e;

namespace {

// The folder of the parent's cues; its presence tells a child it is one.
const char* const kVariavelSinais = "VORPANE_POSTO_DUAS_CAIXAS";
constexpr int kRodadas = 20;
constexpr int kFilhoPostoMs = 240000;
constexpr int kFimPostoMs = 20000;

// The message the item step shows, after its rollback, when the fuelling was sold by the
// other till.
const QRegularExpression kJaVendido(QStringLiteral(
    "^Erro ao Efetuar Venda:\rErro ao tentar deletar o abastecimento vendido Registros\\. O abastecimento do bico "
    "\\d\\d/\\d\\d, 15/03/2024 às \\d\\d:\\d\\d:\\d\\d, já foi vendido ou excluído\\.$"));

void Diz(const QByteArray& linha)
{
    std::printf("%s\n", linha.constData());
    std::fflush(stdout);
}

bool EsperaSinal(const QString& pasta, const QString& nome)
{
    return QTest::qWaitFor([&] { return QFile::exists(QDir(pasta).filePath(nome)); }, kFilhoPostoMs);
}

// Each item queued by the room is either sold or cut.
bool EsperaFila()
{
    return QTest::qWaitFor(
        [] { return ColProdutos()->NumeroItens() == ControlePDV()->GetIndiceItem() && ProcUnic()->Livre(); },
        kEsperaMs);
}

// One round of a till: a grocery item first, so the coupon has an item whatever the room
// brings; then the room and every pending fuelling picked. Both tills pick before either
// leaves, so they contend for the same fuellings; on the parent's cue each presses F1, at
// once in the first round, after a random pause of its own in the others.
void Rodada(TFPdvFisc* pdv, const QString& sinais, int rodada, QRandomGenerator& sorte, const int& recusas)
{
    ASSERT_TRUE(EsperaSinal(sinais, QStringLiteral("rodada-%1").arg(rodada))) << "round " << rodada;
    pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv, kEsperaMs));
    ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(pdv->PrimeiroCampo())) << "round " << rodada;
    ASSERT_NO_FATAL_FAILURE(VendeCodigo(QStringLiteral("000001")));
    ASSERT_TRUE(EsperaItensVendidos(1)) << "round " << rodada << ": " << InformacaoDe(pdv).toStdString();
    const int recusasAntes = recusas;
    ModalDriver driver;
    bool sinal = true;
    driver.Expect<TFPdvFiscPosto>([&](TFPdvFiscPosto* sala) {
        QTest::keyClick(sala, Qt::Key_T, Qt::ControlModifier);
        Diz(QStringLiteral("ESCOLHEU %1").arg(rodada).toLatin1());
        sinal = EsperaSinal(sinais, QStringLiteral("f1-%1").arg(rodada));
        if (rodada > 1)
            QTest::qWait(int(sorte.bounded(150)));
        QTest::keyClick(sala, Qt::Key_F1);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(driver.Finish()) << "round " << rodada;
    ASSERT_TRUE(sinal) << "round " << rodada << ": the other till never picked";
    const int naFila = ColProdutos()->NumeroItens();
    ASSERT_TRUE(EsperaFila()) << "round " << rodada << ": " << InformacaoDe(pdv).toStdString();
    Diz(QStringLiteral("RODADA %1 fila=%4 itens=%2 recusas=%3")
            .arg(rodada)
            .arg(ControlePDV()->GetIndiceItem())
            .arg(recusas - recusasAntes)
            .arg(naFila)
            .toLatin1());
    // The offscreen platform gives no window the activation back when the room goes.
    pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv, kEsperaMs));
    ASSERT_TRUE(EncerraComDinheiro(pdv, QStringLiteral("1000")))
        << "round " << rodada << ": " << InformacaoDe(pdv).toStdString();
    Diz(QStringLiteral("CUPOM %1").arg(rodada).toLatin1());
}

} // namespace

// One till: the program whole, from the login on, on the station's fixed clock. The only
// messages it may show are the refusal of a fuelling the other till sold, in that order;
// any other fails it.
TEST(PostoDuasCaixasFilho, Programa)
{
    const QString sinais = qEnvironmentVariable(kVariavelSinais);
    if (sinais.isEmpty())
        GTEST_SKIP() << "runs only as a child of PostoDuasCaixas.CadaAbastecimentoVendidoUmaVez";
    FixedClockGuard relogio(kAgora);
    int recusas = 0;
    QStringList outras;
    PresenterGuard mensagens([&](const QString& texto, int tipo, int botoes) {
        // No message may wait while a transaction holds the rows the other till needs.
        if (DmPdvFisc() && DmPdvFisc()->TransacaoAtiva())
            outras << QStringLiteral("shown inside a transaction: ") + texto;
        if (tipo == mtErro && kJaVendido.match(texto).hasMatch()) {
            ++recusas;
            return int(mrOk);
        }
        outras << QStringLiteral("%1: %2").arg(tipo).arg(texto);
        return SafeAnswer(botoes);
    });
    const quint32 semente = QRandomGenerator::global()->generate();
    QRandomGenerator sorte(semente);
    Diz(QStringLiteral("SEMENTE %1").arg(semente).toLatin1());
    ExecutaProgramaFilho(true, [&](TFPdvFisc* pdv) {
        Diz("PRONTO");
        for (int rodada = 1; rodada <= kRodadas && !::testing::Test::HasFatalFailure(); ++rodada)
            Rodada(pdv, sinais, rodada, sorte, recusas);
        EXPECT_TRUE(outras.isEmpty()) << outras.join(u'\n').toStdString();
        Diz(::testing::Test::HasFailure() ? "FALHOU" : "FIM");
    });
}

namespace {

struct Abastecido {
    QString bico;
    QString hora;
};

// One run of the pump controller's script, in its own process; it reads the server's
// password from the file the test environment names.
void Controlador(const sql::ParametrosConexao& banco, const QString& pasta, const QList<Abastecido>& lista)
{
    QFile roteiro(QDir(pasta).filePath(QStringLiteral("roteiro.txt")));
    ASSERT_TRUE(roteiro.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const Abastecido& a : lista)
        roteiro.write(QStringLiteral("abastece %1 2 15/03/2024 %2\n").arg(a.bico, a.hora).toUtf8());
    roteiro.close();
    QProcess p;
    p.start(QStringLiteral(VORPANE_PASTA_BIN "/bombasim"), {banco.caminho, roteiro.fileName()});
    ASSERT_TRUE(p.waitForFinished(30000)) << "bombasim did not end";
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

void Sinaliza(const QString& pasta, const QString& nome)
{
    QFile f(QDir(pasta).filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

QList<Linha> Linhas(sql::Conexao& con, const QString& select)
{
    sql::Consulta q(con, select);
    QList<Linha> linhas;
    for (q.Abre(); !q.Eof(); q.Proximo()) {
        Linha l;
        for (const QString& c : q.Campos())
            l.insert(c.toUpper(), q.CampoPorNome(c).Texto().trimmed());
        linhas << l;
    }
    return linhas;
}

// The "RODADA n ..." line a till printed.
QByteArray LinhaRodada(const QByteArray& saida, int rodada)
{
    const QByteArray marca = "RODADA " + QByteArray::number(rodada) + ' ';
    const int i = saida.indexOf(marca);
    return i < 0 ? QByteArray() : saida.mid(i).split('\n').first();
}

} // namespace

TEST(PostoDuasCaixas, CadaAbastecimentoVendidoUmaVez)
{
    if (!qEnvironmentVariableIsEmpty(kVariavelSinais))
        GTEST_SKIP() << "the child runs only its own test";
    VORPANE_EXIGE_SERVIDOR();
    TestDatabase servidor(sql::teste::ParametrosServidor());
    sql::CarregaDadosDemo(servidor.con(), TestDatabase::PastaSchema());
    sql::Conexao& con = servidor.con();
    con.ExecutaDireto(QStringLiteral("update ParamEcf set UsaPosto = 'S'"));
    // The demo operator's salesman works a shift that holds the tills' fixed clock.
    con.ExecutaDireto(QStringLiteral(
        "insert into mvturno (controle, codvendedor, codturno, dtmovimento, hrabertura, dttermino, hrtermino, "
        "status) values ('T1', '0001', '01', '14.03.2024', '00:00:00', '16.03.2024', '23:59:59', 'N')"));

    CaixaFilha caixas[2];
    caixas[0].pdv = QStringLiteral("01");
    caixas[1].pdv = QStringLiteral("02");
    for (CaixaFilha& c : caixas) {
        ASSERT_NO_FATAL_FAILURE(PreparaCaixaServidor(c.pasta, c.pdv, servidor.Parametros()));
        simecf::AlteraEstado([](simecf::Estado& e) { e.relogio.fixo = kAgora; },
                             c.pasta.Path(QStringLiteral("simecf.json")));
    }
    const QString sinais = caixas[0].pasta.Path(QStringLiteral("sinais"));
    ASSERT_TRUE(QDir().mkpath(sinais));
    for (CaixaFilha& c : caixas)
        IniciaCaixaFilha(c, QStringLiteral("PostoDuasCaixasFilho.Programa"), kVariavelSinais, sinais);
    EXPECT_TRUE(EsperaTodas(caixas, 2, "PRONTO\n", kFilhoPostoMs));

    // Round one: one fuelling, both tills pick it and press F1 together. Later rounds: one
    // to three fuellings on the two nozzles, each at a time of its own.
    QList<Abastecido> todos;
    for (int rodada = 1; rodada <= kRodadas; ++rodada) {
        SCOPED_TRACE(rodada);
        QList<Abastecido> novos;
        const int quantos = rodada == 1 ? 1 : 1 + int(QRandomGenerator::global()->bounded(3));
        for (int i = 0; i < quantos; ++i)
            novos << Abastecido{i % 2 ? QStringLiteral("01/02") : QStringLiteral("01/01"),
                                QTime(8, 0).addSecs(rodada * 60 + i).toString(QStringLiteral("hh:mm:ss"))};
        ASSERT_NO_FATAL_FAILURE(Controlador(servidor.Parametros(), sinais, novos));
        todos += novos;
        ASSERT_NO_FATAL_FAILURE(Sinaliza(sinais, QStringLiteral("rodada-%1").arg(rodada)));
        const QByteArray escolheu = "ESCOLHEU " + QByteArray::number(rodada) + '\n';
        EXPECT_TRUE(EsperaTodas(caixas, 2, escolheu.constData(), kFilhoPostoMs));
        ASSERT_NO_FATAL_FAILURE(Sinaliza(sinais, QStringLiteral("f1-%1").arg(rodada)));
        const QByteArray cupom = "CUPOM " + QByteArray::number(rodada) + '\n';
        EXPECT_TRUE(EsperaTodas(caixas, 2, cupom.constData(), kFilhoPostoMs));
        bool ambas = true;
        for (const CaixaFilha& c : caixas)
            ambas = ambas && c.saida.contains(cupom);
        if (!ambas)
            break;
        if (rodada > 1)
            continue;
        // The one fuelling went with exactly one item; the other till's item was refused
        // and never reached its printer.
        const QList<Linha> itens =
            Linhas(con, QStringLiteral(
                            "select Pdv, CodBico, HoraMov from VendPdv where Cancelado = 'N' and CodBico is not null "
                            "and CodBico <> ''"));
        ASSERT_EQ(itens.size(), 1);
        EXPECT_EQ(itens[0].value(QStringLiteral("CODBICO")), QStringLiteral("01/01"));
        EXPECT_EQ(itens[0].value(QStringLiteral("HORAMOV")), QStringLiteral("08:01:00"));
        EXPECT_TRUE(Linhas(con, QStringLiteral("select CodBico from MvAbast")).isEmpty());
        const int vencedora = itens[0].value(QStringLiteral("PDV")).toInt() == 1 ? 0 : 1;
        const CaixaFilha& outra = caixas[1 - vencedora];
        EXPECT_EQ(LinhaRodada(caixas[vencedora].saida, 1), QByteArray("RODADA 1 fila=2 itens=2 recusas=0"));
        EXPECT_EQ(LinhaRodada(outra.saida, 1), QByteArray("RODADA 1 fila=2 itens=1 recusas=1"));
        const QStringList papel = simecf::LeEstado(outra.pasta.Path(QStringLiteral("simecf.json"))).Papel();
        EXPECT_EQ(papel.filter(QStringLiteral("GASOLINA")).size(), 0) << papel.join(u'\n').toStdString();
    }
    for (CaixaFilha& c : caixas) {
        EsperaFimDaCaixa(c, kFimPostoMs);
        EXPECT_TRUE(c.saida.contains("FIM\n") && !c.saida.contains("Failure"))
            << "till " << c.pdv.toStdString() << ":\n"
            << c.saida.toStdString();
    }

    // Every fuelling is pending or in exactly one item, never both.
    const QList<Linha> pendentes = Linhas(con, QStringLiteral("select CodBico, Hora from MvAbast"));
    const QList<Linha> vendidos = Linhas(
        con,
        QStringLiteral(
            "select CodBico, HoraMov from VendPdv where Cancelado = 'N' and CodBico is not null and CodBico <> ''"));
    QSet<QString> conhecidos;
    int recusas = 0;
    for (const Abastecido& a : todos) {
        SCOPED_TRACE((a.bico + u' ' + a.hora).toStdString());
        conhecidos << a.bico + u' ' + a.hora;
        int pendente = 0;
        int itens = 0;
        for (const Linha& l : pendentes)
            pendente += l.value(QStringLiteral("CODBICO")) == a.bico && l.value(QStringLiteral("HORA")) == a.hora;
        for (const Linha& l : vendidos)
            itens += l.value(QStringLiteral("CODBICO")) == a.bico && l.value(QStringLiteral("HORAMOV")) == a.hora;
        EXPECT_EQ(pendente + itens, 1) << "pending " << pendente << ", items " << itens;
    }
    for (const Linha& l : vendidos)
        EXPECT_TRUE(
            conhecidos.contains(l.value(QStringLiteral("CODBICO")) + u' ' + l.value(QStringLiteral("HORAMOV"))));
    for (int rodada = 1; rodada <= kRodadas; ++rodada)
        for (const CaixaFilha& c : caixas)
            recusas += LinhaRodada(c.saida, rodada).endsWith("recusas=1");
    std::printf("%d fuellings, %d sold, %d pending, %d rounds with a refusal\n", int(todos.size()),
                int(vendidos.size()), int(pendentes.size()), recusas);
}
