// The till's server stops answering (its process stopped with SIGSTOP, as a hung host or a
// silent network leave it) at chosen points of a sale: in the product lookup, in the item
// step, and in the closing's commit after the printer closed the coupon. The real program
// runs as a child on a base folder whose work connection is a database on a private server
// (stopping the shared one would stall every other test), with a response bound of 2 s.
// Each time the operator gets the message within the bound, nothing half-written is left,
// and once the server runs again the next item sells; after the closing's cut the next
// start leaves nothing in limbo (the server's own listing) and paper and database agree.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "data/firebird/CriadorBanco.h"
#include "harness/BancoTeste.h"
#include "harness/ModalDriver.h"
#include "harness/ServidorPrivado.h"
#include "harness/ServidorTeste.h"
#include "harness/TestDatabase.h"
#include "platform/WinIniFile.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string_view>
#include <thread>

using namespace e2e;

namespace {

const char* const kCena = "VORPANE_QUEDA_SERVIDOR";
const char* const kPid = "VORPANE_QUEDA_SERVIDOR_PID";
constexpr int kLimite = 2;
// The bound, the cancel's grace and a loaded machine's slack; a frozen till waits minutes.
constexpr qint64 kPrazoMs = (kLimite + 2 + 4) * 1000;
constexpr int kEsperaFilhoMs = 180000;
const QString kPerdida = QStringLiteral("Conexão com o banco de dados perdida.");

// The server's process, as the child stops and continues it.
class Servidor {
public:
    Servidor() : pid_(pid_t(qEnvironmentVariable(kPid).toLongLong())) {}
    void Para()
    {
        relogio_.start();
        ::kill(pid_, SIGSTOP);
    }
    void Continua() { ::kill(pid_, SIGCONT); }
    void Derruba()
    {
        relogio_.start();
        ::kill(pid_, SIGKILL);
    }
    qint64 Decorrido() const { return relogio_.isValid() ? relogio_.elapsed() : -1; }

private:
    pid_t pid_;
    QElapsedTimer relogio_;
};

// A code typed and Enter, then Enter on the item discount the demo settings ask for, when
// the lookup found the product.
void Digita(const QString& codigo)
{
    CaixaTeclas::Digita(codigo);
    if (QApplication::focusWidget()->objectName() == QLatin1String("EdtDesconto"))
        CaixaTeclas::Digita(QString());
}

// Every message the operator gets, with the time since the server was stopped; Ok to all.
struct Mensagens {
    explicit Mensagens(Servidor& s)
        : guarda([this, &s](const QString& texto, int, int botoes) {
              const QString linha = QString(texto).replace(u'\r', u' ').replace(u'\n', u' ');
              std::printf("MENSAGEM %lld %s\n", s.Decorrido(), qPrintable(linha));
              std::fflush(stdout);
              vistas << linha;
              tempos << s.Decorrido();
              return botoes == mbSimNao ? int(mrNao) : int(mrOk);
          })
    {
    }
    // The one message since `desde` that tells the lost connection, within the bound.
    void EsperaPerdida(qsizetype desde, const char* onde)
    {
        ASSERT_EQ(vistas.size(), desde + 1) << onde << ": " << vistas.mid(desde).join(u'|').toStdString();
        EXPECT_TRUE(vistas.last().contains(kPerdida)) << onde << ": " << vistas.last().toStdString();
        EXPECT_LT(tempos.last(), kPrazoMs) << onde;
    }
    QStringList vistas;
    QList<qint64> tempos;
    PresenterGuard guarda;
};

void VendeEEncerra(TFPdvFisc* pdv, int itensAntes)
{
    Digita(QStringLiteral("000010"));
    ASSERT_TRUE(EsperaItensVendidos(itensAntes + 1)) << InformacaoDe(pdv).toStdString();
    ASSERT_TRUE(EncerraComDinheiro(pdv, QStringLiteral("50")));
}

// The lookup of the typed code, with the server stopped; then the same code sells.
void CenaConsulta(TFPdvFisc* pdv, Servidor& servidor, Mensagens& m)
{
    servidor.Para();
    CaixaTeclas::Digita(QStringLiteral("000010"));
    servidor.Continua();
    ASSERT_NO_FATAL_FAILURE(m.EsperaPerdida(0, "lookup"));
    EXPECT_EQ(ControlePDV()->GetIndiceItem(), 0);
    VendeEEncerra(pdv, 0);
}

// The item step's first write, with the server stopped as it is sent; the item is dropped
// from the queue and the next one sells.
void CenaItem(TFPdvFisc* pdv, Servidor& servidor, Mensagens& m)
{
    TConexaoSql* con = DmPdvFisc()->RetornaConexaoLocal();
    std::atomic<bool> armado = true;
    con->DefineObservador([&](const QString& sql, const QString&) {
        if (sql.trimmed().startsWith(QLatin1String("insert into VendPdv"), Qt::CaseInsensitive)
            && armado.exchange(false))
            servidor.Para();
    });
    Digita(QStringLiteral("000010"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.vistas.isEmpty() && ProcUnic()->Livre(); }, kEsperaFilhoMs));
    servidor.Continua();
    con->DefineObservador({});
    ASSERT_NO_FATAL_FAILURE(m.EsperaPerdida(0, "item step"));
    EXPECT_EQ(ControlePDV()->GetIndiceItem(), 0);
    VendeEEncerra(pdv, 0);
}

// The printer closes the coupon and holds its answer; the server is stopped then (or its
// process killed: the commit never reaches it and the prepared closing stays in limbo there,
// for the next start to settle with the printer). The till tells the operator that the
// coupon was not recorded and closes.
void CenaFechamento(Servidor& servidor, Mensagens& m, const std::function<void()>& corta)
{
    Digita(QStringLiteral("000010"));
    ASSERT_TRUE(EsperaItensVendidos(1));
    const QString estado = qEnvironmentVariable(simecf::kVariavelEstado);
    simecf::AlteraEstado([](simecf::Estado& e) {
        e.falhas.append(
            {QStringLiteral("Bematech_FI_TerminaFechamentoCupom"), 0, 1, QStringLiteral("seguraDepois"), -1});
    });
    std::thread corte([&] {
        const QString segura = estado + QStringLiteral(".segura");
        for (int i = 0; i < 1200 && !QFile::exists(segura); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        corta();
        QFile libera(estado + QStringLiteral(".libera"));
        (void)libera.open(QIODevice::WriteOnly);
    });
    ModalDriver driver;
    QString aberta;
    EsperaEncerramento(driver, QStringLiteral("50"), aberta);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_TRUE(driver.Finish());
    corte.join();
    servidor.Continua();
    ASSERT_FALSE(m.vistas.isEmpty());
    EXPECT_TRUE(m.vistas.last().startsWith(QStringLiteral("O cupom foi encerrado na impressora, mas não foi gravado")))
        << m.vistas.join(u'|').toStdString();
    EXPECT_LT(m.tempos.last(), kPrazoMs);
}

} // namespace

TEST(QuedaServidorFilho, Programa)
{
    const QString cena = qEnvironmentVariable(kCena);
    if (cena.isEmpty())
        GTEST_SKIP() << "runs only as a child of QuedaServidor";
    Servidor servidor;
    Mensagens m(servidor);
    ExecutaProgramaFilho(cena != QLatin1String("retoma"), [&](TFPdvFisc* pdv) {
        if (cena == QLatin1String("consulta"))
            CenaConsulta(pdv, servidor, m);
        else if (cena == QLatin1String("item"))
            CenaItem(pdv, servidor, m);
        else if (cena == QLatin1String("fechamento"))
            CenaFechamento(servidor, m, [&] { servidor.Para(); });
        else if (cena == QLatin1String("corte"))
            CenaFechamento(servidor, m, [&] { servidor.Derruba(); });
        else
            VendeEEncerra(pdv, 0);
        std::printf("%s\n", ::testing::Test::HasFailure() ? "FALHOU" : "FIM");
        std::fflush(stdout);
    });
}

TEST(QuedaServidor, ParadoNaConsultaNoItemENoFechamento)
{
    if (!qEnvironmentVariableIsEmpty(kCena))
        GTEST_SKIP() << "the child runs only its own test";
    VORPANE_EXIGE_SERVIDOR();
    sql::teste::ServidorPrivado privado;
    ASSERT_TRUE(privado.Iniciado()) << privado.Falha().toStdString();
    const sql::ParametrosConexao p = privado.Parametros(QStringLiteral("caixa"));
    // The private server's files go with it: the database is not dropped.
    sql::CarregaDadosDemo(*sql::CriaBancoVorpane(p, TestDatabase::PastaSchema(), false), TestDatabase::PastaSchema());
    // The children learn the server's process through the environment.
    qputenv(kPid, QByteArray::number(privado.Pid()));
    CaixaFilha caixa;
    caixa.pdv = QStringLiteral("01");
    ASSERT_NO_FATAL_FAILURE(PreparaCaixaServidor(caixa.pasta, caixa.pdv, p));
    plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
        .WriteString(QStringLiteral("CONEXAO"), QStringLiteral("TEMPORESPOSTA"), QString::number(kLimite));
    for (const char* cena : {"consulta", "item", "fechamento", "corte", "retoma"}) {
        SCOPED_TRACE(cena);
        if (cena == std::string_view("retoma")) {
            ASSERT_TRUE(privado.Religa());
            qputenv(kPid, QByteArray::number(privado.Pid()));
            EXPECT_EQ(privado.Limbo(p).size(), 1) << "the cut left the closing in limbo";
        }
        caixa.saida.clear();
        IniciaCaixaFilha(caixa, QStringLiteral("QuedaServidorFilho.Programa"), kCena, QLatin1String(cena));
        ASSERT_TRUE(caixa.processo.waitForFinished(kEsperaFilhoMs)) << caixa.processo.readAll().toStdString();
        caixa.saida += caixa.processo.readAll();
        EXPECT_TRUE(caixa.saida.contains("FIM\n") && !caixa.saida.contains("Failure")) << caixa.saida.toStdString();
        std::printf("%s\n", caixa.saida.constData());
    }
    EXPECT_EQ(privado.Limbo(p), QStringList()) << "the server lists a transaction in limbo";
    // Paper and database: every coupon the printer closed is recorded, whole, and no other.
    QSet<QString> naImpressora;
    for (const simecf::Documento& d : simecf::LeEstado(caixa.pasta.Path(QStringLiteral("simecf.json"))).documentos)
        if (d.tipo == QLatin1String("CF"))
            naImpressora << QString::number(d.coo).rightJustified(6, u'0');
    EXPECT_EQ(naImpressora.size(), 5);
    auto con = sql::Conexao::Conecta(p);
    QSet<QString> noBanco;
    sql::Consulta q(*con, QStringLiteral("select e.Cupom, (select count(*) from VendPdv v where v.Pdv = e.Pdv and "
                                         "v.Cupom = e.Cupom and v.Cancelado = 'N') as Itens from Encerra e"));
    for (q.Abre(); !q.Eof(); q.Proximo()) {
        noBanco << q.CampoPorNome(QStringLiteral("Cupom")).Texto();
        EXPECT_EQ(q.CampoPorNome(QStringLiteral("Itens")).Int64(), 1) << noBanco.size();
    }
    EXPECT_EQ(noBanco, naImpressora);
    EXPECT_EQ(sql::teste::Escalar(*con, QStringLiteral("select count(*) from VendPdv")), 5)
        << "no item of a failed try";
}
