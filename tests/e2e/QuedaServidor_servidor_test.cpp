// The till's server stops answering (its process stopped with SIGSTOP, as a hung host or a
// silent network leave it) at chosen points of a sale: in the product lookup, in the item
// step, and in the closing's commit after the printer closed the coupon. The real program
// runs as a child on a base folder whose work connection is a database on a private server
// (stopping the shared one would stall every other test), with a response bound of 4 s.
// Each time the operator gets the message within the bound, nothing half-written is left,
// and once the server runs again the next item sells; after the closing's cut the next
// start, or the server's return while the till runs, leaves nothing in limbo (the server's
// own listing) and paper and database agree.
// An item's commit sent to the stopped server is judged by what the server made of it, and
// a closing the printer refused while the server was down is settled when it comes back. A
// server restarted while the till stood idle costs the operator nothing. A closing cut by a
// server that stalled or died is recorded once by the till itself when the server answers
// again, with no key typed: another attachment then reads its rows, and nothing is in limbo.
#include "CaixaTeclas.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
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
#include "platform/CodePage.h"
#include "platform/WinIniFile.h"
#include "standins/simecf/ArquivoEstado.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

using namespace e2e;

namespace {

const char* const kCena = "VORPANE_QUEDA_SERVIDOR";
const char* const kPasta = "VORPANE_QUEDA_SERVIDOR_PASTA";
const char* const kBanco = "VORPANE_QUEDA_SERVIDOR_BANCO";
const char* const kSenha = "VORPANE_QUEDA_SERVIDOR_SENHA";
// A call is cancelled a second before its bound: at 2 s, the start's first reads on a server
// that a busy machine starved (not stopped) were cancelled after 1 s and the till never opened.
constexpr int kLimite = 4;
// The bound and a loaded machine's slack; a frozen till waits minutes.
constexpr qint64 kPrazoMs = (kLimite + 4) * 1000;
constexpr int kEsperaFilhoMs = 180000;
const QString kPerdida = QStringLiteral("Conexão com o banco de dados perdida");

// The server's process, as the child stops, continues, kills and starts it again.
class Servidor {
public:
    Servidor() : pasta_(qEnvironmentVariable(kPasta)), pid_(sql::teste::ServidorPrivado::PidEm(pasta_)) {}
    void Para()
    {
        relogio_.start();
        ::kill(pid_t(pid_), SIGSTOP);
    }
    void Continua() { ::kill(pid_t(pid_), SIGCONT); }
    void Derruba()
    {
        relogio_.start();
        sql::teste::ServidorPrivado::Mata(pid_);
    }
    bool Religa()
    {
        pid_ = sql::teste::ServidorPrivado::ReligaEm(pasta_);
        return pid_ > 0;
    }
    qint64 Decorrido() const { return relogio_.isValid() ? relogio_.elapsed() : -1; }

private:
    QString pasta_;
    qint64 pid_;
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
    // The one message since `desde` that tells the lost connection, within the bound: a cause
    // known, not something nothing foresaw.
    void EsperaPerdida(qsizetype desde, const char* onde)
    {
        ASSERT_EQ(vistas.size(), desde + 1) << onde << ": " << vistas.mid(desde).join(u'|').toStdString();
        EXPECT_TRUE(vistas.last().contains(kPerdida)) << onde << ": " << vistas.last().toStdString();
        EXPECT_FALSE(vistas.last().startsWith(QStringLiteral("Ocorreu um erro não previsto")))
            << onde << ": " << vistas.last().toStdString();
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
    EXPECT_TRUE(m.vistas.last().startsWith(QStringLiteral("O item 000010 não foi vendido.")))
        << m.vistas.last().toStdString();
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
    EXPECT_TRUE(m.vistas.last().startsWith(QStringLiteral("Erro ao Efetuar Venda: O item 001 (000010 - ")))
        << m.vistas.last().toStdString();
    EXPECT_TRUE(m.vistas.last().contains(QStringLiteral(") não foi vendido; o cupom ")))
        << m.vistas.last().toStdString();
    EXPECT_EQ(ControlePDV()->GetIndiceItem(), 0);
    VendeEEncerra(pdv, 0);
}

// The item step's commit goes to a stopped server: within the bound the operator learns that
// the item is on paper with its recording undecided. The server runs again and the next item
// typed first decides it, by what the server made of the commit; whichever way, paper and
// database agree on the item (ConferePapelEBanco), and the next item sells.
void CortaConfirmacao(Servidor& servidor, Mensagens& m)
{
    bool respondido = false;
    bool parado = false;
    {
        const CorteNaConfirmacaoDoItem corte(*DmPdvFisc()->RetornaConexaoLocal(), [&] { servidor.Para(); });
        Digita(QStringLiteral("000010"));
        respondido = QTest::qWaitFor([&] { return !m.vistas.isEmpty(); }, kEsperaFilhoMs);
        parado = corte.Cortado();
    }
    servidor.Continua();
    ASSERT_TRUE(respondido);
    EXPECT_TRUE(parado);
    EXPECT_TRUE(m.vistas.first().contains(QStringLiteral("foi impresso, mas ainda não se sabe se foi gravado")))
        << m.vistas.first().toStdString();
    EXPECT_LT(m.tempos.first(), kPrazoMs);
}

void CenaConfirmacao(TFPdvFisc* pdv, Servidor& servidor, Mensagens& m)
{
    ASSERT_NO_FATAL_FAILURE(CortaConfirmacao(servidor, m));
    VendeEEncerra(pdv, 1);
    std::printf("CONFIRMACAO %s\n", qPrintable(m.vistas.join(u'|')));
}

// The printer closes the coupon and holds its answer; the server is stopped then (or its
// process killed: the commit never reaches it and the prepared closing stays in limbo there,
// for the next start to settle with the printer). The till tells the operator that the
// coupon was not recorded and closes.
void CenaFechamento(Servidor& servidor, Mensagens& m, const std::function<void()>& corta)
{
    Digita(QStringLiteral("000010"));
    ASSERT_TRUE(EsperaItensVendidos(1));
    FechaComImpressoraRetida("seguraDepois", corta);
    servidor.Continua();
    ASSERT_FALSE(m.vistas.isEmpty());
    // The message names the coupon the printer closed.
    const QString coo = QString::number(simecf::LeEstado().coo).rightJustified(6, u'0');
    EXPECT_TRUE(m.vistas.last().startsWith(QStringLiteral("O cupom %1 foi encerrado na impressora, mas não foi gravado "
                                                          "no banco de dados. O caixa o gravará sozinho assim que o "
                                                          "banco de dados voltar, sem que nada precise ser teclado; "
                                                          "até lá nada pode ser vendido. Motivo: ")
                                               .arg(coo)))
        << m.vistas.join(u'|').toStdString();
    EXPECT_LT(m.tempos.last(), kPrazoMs);
}

// The server's database, as the parent hands it to the child for the server's own listing.
sql::ParametrosConexao BancoDoServidor();

// Whether another attachment reads the coupon's closing row finalised: a row the till left in
// limbo fails every reader, as it fails the other tills and the back office.
bool FechamentoLidoPorOutraConexao(const QString& cupom)
{
    try {
        auto outra = sql::Conexao::Conecta(BancoDoServidor());
        sql::Consulta q(*outra, QStringLiteral("select count(*) as N from Encerra where Cupom = :Cupom and Flag = 'S' "
                                               "and coalesce(Cancelado, 'N') <> 'S'"));
        q.DefineTexto(QStringLiteral("Cupom"), cupom);
        q.Abre();
        return q.CampoPorNome(QStringLiteral("N")).Int64() == 1;
    } catch (const sql::ErroBanco& e) {
        std::printf("LEITURA %s\n", qPrintable(e.mensagem()));
        std::fflush(stdout);
        return false;
    }
}

// The closing's commit cut (`corta`: the server stalled, or its process killed), then the
// server back (`volta`), and no key typed: the till records the closing by itself and tells
// so; another attachment reads it, the server lists nothing in limbo, and the next sale
// closes as ever.
void CenaVoltaSemTecla(TFPdvFisc* pdv, Servidor& servidor, Mensagens& m, const std::function<void()>& corta,
                       const std::function<void()>& volta)
{
    ASSERT_NO_FATAL_FAILURE(CenaFechamento(servidor, m, corta));
    EXPECT_TRUE(ControlePDV()->GetCupomAberto()) << "the cut closing waits";
    const QString cupom = ControlePDV()->GetCupomNaoGravado();
    ASSERT_FALSE(cupom.isEmpty());
    const qsizetype antes = m.vistas.size();
    volta();
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.vistas.size() > antes; }, kEsperaFilhoMs))
        << "the till never recorded the closing by itself";
    std::printf("GRAVADO %lld ms depois da volta\n", relogio.elapsed());
    EXPECT_EQ(m.vistas.mid(antes),
              QStringList{QStringLiteral("O encerramento do cupom %1 foi gravado no banco de dados.").arg(cupom)});
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_TRUE(FechamentoLidoPorOutraConexao(cupom));
    EXPECT_EQ(sql::teste::ServidorPrivado::Limbo(BancoDoServidor()), QStringList());
    VendeEEncerra(pdv, 0);
}

// The closing's commit is cut as above, and the server comes back while the till still runs:
// the next code typed finds the cut closing recorded (the printer's close was heard) and opens
// the next coupon, with no row left in limbo for it to meet.
void CenaCorteVolta(TFPdvFisc* pdv, Servidor& servidor, Mensagens& m)
{
    pdv->TimerPendencias()->stop(); // the keys are followed here
    ASSERT_NO_FATAL_FAILURE(CenaFechamento(servidor, m, [&] { servidor.Derruba(); }));
    ASSERT_TRUE(servidor.Religa());
    pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv, kEsperaMs));
    const qsizetype antes = m.vistas.size();
    Digita(QStringLiteral("000010"));
    ASSERT_TRUE(EsperaItensVendidos(1)) << m.vistas.join(u'|').toStdString();
    ASSERT_EQ(m.vistas.size(), antes + 1) << m.vistas.mid(antes).join(u'|').toStdString();
    EXPECT_TRUE(m.vistas.last().startsWith(QStringLiteral("O encerramento do cupom "))
                && m.vistas.last().endsWith(QStringLiteral(" foi gravado no banco de dados.")))
        << m.vistas.last().toStdString();
    EXPECT_TRUE(EncerraComDinheiro(pdv, QStringLiteral("50"))) << m.vistas.join(u'|').toStdString();
}

// F11 where the closing screen must not open (a modal-less driver fails the scene and closes
// one): the one message it gave, the sale screen left free with its code box ready.
QString F11SemTelaDeEncerramento(TFPdvFisc* pdv, Mensagens& m)
{
    const qsizetype antes = m.vistas.size();
    ModalDriver driver;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(QTest::qWaitFor([] { return ProcUnic()->Livre(); }, kEsperaFilhoMs));
    EXPECT_EQ(m.vistas.size(), antes + 1) << m.vistas.mid(antes).join(u'|').toStdString();
    EXPECT_TRUE(pdv->isVisible() && pdv->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(pdv->PrimeiroCampo()));
    return m.vistas.size() > antes ? m.vistas.last() : QString();
}

// F11 after the closing's commit was cut as above: with the server still down the operator
// learns that the closing is being recorded; with it back (the connection not yet attached
// again) F11 records the closing, and the next sale closes as ever.
void CenaCorteF11(TFPdvFisc* pdv, Servidor& servidor, Mensagens& m)
{
    pdv->TimerPendencias()->stop(); // the keys are followed here
    ASSERT_NO_FATAL_FAILURE(CenaFechamento(servidor, m, [&] { servidor.Derruba(); }));
    pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv, kEsperaMs));
    const QString fora = F11SemTelaDeEncerramento(pdv, m);
    EXPECT_TRUE(fora.startsWith(QStringLiteral("O encerramento anterior, do cupom "))
                && fora.contains(QStringLiteral("ainda está sendo gravado no banco de dados: a impressora já encerrou "
                                                "esse cupom. O caixa o gravará sozinho assim que o banco de dados "
                                                "voltar, sem que nada precise ser teclado.")))
        << fora.toStdString();
    EXPECT_TRUE(ControlePDV()->GetCupomAberto()) << "the cut closing is still pending";
    // F10, and the functions menu's "Menu Fiscal", say what the fiscal menu waits for: the
    // coupon is closed on paper, not open.
    const QString aguarda = QStringLiteral("O cupom %1 foi encerrado na impressora e ainda não foi gravado no banco "
                                           "de dados: o Menu Fiscal aguarda essa gravação. O caixa o gravará sozinho "
                                           "assim que o banco de dados voltar, sem que nada precise ser teclado.")
                                .arg(ControlePDV()->GetCupomNaoGravado());
    const qsizetype antesF10 = m.vistas.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    ASSERT_EQ(m.vistas.size(), antesF10 + 1) << m.vistas.mid(antesF10).join(u'|').toStdString();
    EXPECT_EQ(m.vistas.last(), aguarda);
    {
        ModalDriver driver;
        QString aberto;
        EsperaBotaoMenu(driver, QStringLiteral("BtMenuFiscal"), aberto, true);
        ASSERT_TRUE(AbreMenuFuncoes(pdv));
        EXPECT_TRUE(driver.Finish());
        EXPECT_TRUE(aberto.isEmpty()) << aberto.toStdString();
        ASSERT_EQ(m.vistas.size(), antesF10 + 2) << m.vistas.mid(antesF10).join(u'|').toStdString();
        EXPECT_EQ(m.vistas.last(), aguarda);
    }
    ASSERT_TRUE(servidor.Religa());
    const QString volta = F11SemTelaDeEncerramento(pdv, m);
    EXPECT_TRUE(volta.startsWith(QStringLiteral("O encerramento do cupom "))
                && volta.endsWith(QStringLiteral(" foi gravado no banco de dados.")))
        << volta.toStdString();
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    VendeEEncerra(pdv, 0);
}

// The server restarted (its process killed and started again) while the till stood idle:
// nothing tells the till until its next call. The first code typed after it sells at the
// first press, and F11 after another restart closes the sale, neither with any message.
void CenaReinicio(TFPdvFisc* pdv, Servidor& servidor, Mensagens& m)
{
    VendeEEncerra(pdv, 0);
    servidor.Derruba();
    ASSERT_TRUE(servidor.Religa());
    Digita(QStringLiteral("000010"));
    ASSERT_TRUE(EsperaItensVendidos(1)) << m.vistas.join(u'|').toStdString();
    servidor.Derruba();
    ASSERT_TRUE(servidor.Religa());
    EXPECT_TRUE(EncerraComDinheiro(pdv, QStringLiteral("50"))) << m.vistas.join(u'|').toStdString();
    EXPECT_EQ(m.vistas, QStringList()) << "the restarts were not the operator's concern";
}

// The server's database, as the parent hands it to the child for the server's own listing.
sql::ParametrosConexao BancoDoServidor()
{
    sql::ParametrosConexao p;
    p.caminho = qEnvironmentVariable(kBanco);
    p.usuario = QStringLiteral("SYSDBA");
    p.senha = qEnvironmentVariable(kSenha);
    return p;
}

// The close is held before it runs; meanwhile the server's process dies (as a power cut or
// a crash leave it) and the printer's power fails, so the printer refuses the close and the
// rollback that the refusal calls for never reaches the server: the prepared closing stays
// in limbo there, its note already cleared. Then the server is started again and the power
// comes back, the coupon still open on paper. With `ouveVolta` the till makes a statement
// then: it attaches again at once and, back, settles the limbo first; without, the till
// has not heard of the return and the limbo stays.
void CenaRecusa(Servidor& servidor, Mensagens& m, bool ouveVolta)
{
    Digita(QStringLiteral("000010"));
    ASSERT_TRUE(EsperaItensVendidos(1));
    FechaComImpressoraRetida("segura", [&] {
        servidor.Derruba();
        simecf::AlteraEstado([](simecf::Estado& e) { e.desligada = true; });
    });
    ASSERT_TRUE(servidor.Religa());
    simecf::AlteraEstado([](simecf::Estado& e) { e.desligada = false; });
    EXPECT_FALSE(m.vistas.isEmpty()) << "the refused close was not told";
    EXPECT_EQ(sql::teste::ServidorPrivado::Limbo(BancoDoServidor()).size(), 1)
        << "the refused closing stays in limbo: " << m.vistas.join(u'|').toStdString();
    if (!ouveVolta)
        return;
    // A rollback on a connection the server dropped reports no failure, so the till learns of
    // the loss at its next statement, which finds the attachment gone and is made again on a
    // new one.
    EXPECT_NO_THROW(
        sql::teste::Escalar(*DmPdvFisc()->RetornaConexaoLocal(), QStringLiteral("select 1 from RDB$DATABASE")));
    EXPECT_EQ(sql::teste::ServidorPrivado::Limbo(BancoDoServidor()), QStringList());
}

// The parent's side: a till whose work connection is a database on the private server,
// its calls bounded by kLimite, the children told the server's process and database.
void PreparaCaixa(const sql::teste::ServidorPrivado& privado, const sql::ParametrosConexao& p, CaixaFilha& caixa)
{
    // The private server's files go with it: the database is not dropped.
    auto banco = sql::CriaBancoVorpane(p, TestDatabase::PastaSchema(), false);
    sql::CarregaDadosDemo(*banco, TestDatabase::PastaSchema());
    // A shop that imports quotes and orders restarts the till after a coupon left open is
    // cancelled; these scenes offer its items again, so this shop imports neither.
    banco->IniciaTransacao();
    sql::Consulta(*banco, QStringLiteral("update ParamEcf set ImportaOrcamento = 'N', ImportaPedido = 'N'")).Executa();
    banco->ConfirmaTransacao();
    qputenv(kPasta, privado.Pasta().toUtf8());
    qputenv(kBanco, p.caminho.toUtf8());
    qputenv(kSenha, p.senha.toUtf8());
    caixa.pdv = QStringLiteral("01");
    ASSERT_NO_FATAL_FAILURE(PreparaCaixaServidor(caixa.pasta, caixa.pdv, p));
    plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
        .WriteString(QStringLiteral("CONEXAO"), QStringLiteral("TEMPORESPOSTA"), QString::number(kLimite));
}

void ExecutaCena(CaixaFilha& caixa, const char* cena)
{
    caixa.saida.clear();
    IniciaCaixaFilha(caixa, QStringLiteral("QuedaServidorFilho.Programa"), kCena, QLatin1String(cena));
    ASSERT_TRUE(caixa.processo.waitForFinished(kEsperaFilhoMs)) << caixa.processo.readAll().toStdString();
    caixa.saida += caixa.processo.readAll();
    EXPECT_TRUE(caixa.saida.contains("FIM\n") && !caixa.saida.contains("Failure")) << caixa.saida.toStdString();
    std::printf("%s\n", caixa.saida.constData());
}

// Paper and database: every coupon the printer closed is recorded with the items standing on
// its paper and no other; besides those, `cancelados` item rows, of the coupons cancelled
// while open, so none of a failed try is left.
void ConferePapelEBanco(const CaixaFilha& caixa, const sql::ParametrosConexao& p, int fechados, int cancelados)
{
    QMap<QString, QList<int>> naImpressora;
    int itens = 0;
    for (const simecf::Documento& d : simecf::LeEstado(caixa.pasta.Path(QStringLiteral("simecf.json"))).documentos) {
        if (d.tipo != QLatin1String("CF") || d.linhas.contains(QStringLiteral("CUPOM FISCAL CANCELADO")))
            continue;
        QList<int>& doCupom = naImpressora[QString::number(d.coo).rightJustified(6, u'0')];
        for (const simecf::ItemVendido& i : d.itens)
            doCupom << i.numero;
        itens += int(d.itens.size());
    }
    EXPECT_EQ(naImpressora.size(), fechados);
    auto con = sql::Conexao::Conecta(p);
    QMap<QString, QList<int>> noBanco;
    sql::Consulta q(*con, QStringLiteral("select e.Cupom, v.Item from Encerra e left join VendPdv v on v.Pdv = e.Pdv "
                                         "and v.Cupom = e.Cupom and v.Cancelado = 'N' "
                                         "where coalesce(e.Cancelado, 'N') <> 'S' order by e.Cupom, v.Item"));
    for (q.Abre(); !q.Eof(); q.Proximo()) {
        QList<int>& doCupom = noBanco[q.CampoPorNome(QStringLiteral("Cupom")).Texto()];
        const QString item = q.CampoPorNome(QStringLiteral("Item")).Texto();
        if (!item.isEmpty())
            doCupom << item.toInt();
    }
    EXPECT_EQ(noBanco, naImpressora);
    EXPECT_EQ(sql::teste::Escalar(*con, QStringLiteral("select count(*) from VendPdv")), itens + cancelados)
        << "no item of a failed try";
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
        else if (cena == QLatin1String("confirmacao"))
            CenaConfirmacao(pdv, servidor, m);
        else if (cena == QLatin1String("confirmacaoQueda")) {
            // The till dies (a power cut) while the item waits, before anything decided it.
            pdv->TimerPendencias()->stop();
            ASSERT_NO_FATAL_FAILURE(CortaConfirmacao(servidor, m));
            std::printf("%s\n", ::testing::Test::HasFailure() ? "FALHOU" : "FIM");
            std::fflush(stdout);
            ::raise(SIGKILL);
        } else if (cena == QLatin1String("fechamento"))
            CenaFechamento(servidor, m, [&] { servidor.Para(); });
        else if (cena == QLatin1String("corte"))
            CenaFechamento(servidor, m, [&] { servidor.Derruba(); });
        else if (cena == QLatin1String("corteVolta"))
            CenaCorteVolta(pdv, servidor, m);
        else if (cena == QLatin1String("corteF11"))
            CenaCorteF11(pdv, servidor, m);
        else if (cena == QLatin1String("reinicio"))
            CenaReinicio(pdv, servidor, m);
        else if (cena == QLatin1String("paradoVolta"))
            CenaVoltaSemTecla(
                pdv, servidor, m, [&] { servidor.Para(); }, [] {});
        else if (cena == QLatin1String("derrubadoVolta"))
            CenaVoltaSemTecla(
                pdv, servidor, m, [&] { servidor.Derruba(); }, [&] { ASSERT_TRUE(servidor.Religa()); });
        else if (cena == QLatin1String("recusa")) {
            // Back, the server's first statement settles the limbo and the close goes on.
            pdv->TimerPendencias()->stop();
            CenaRecusa(servidor, m, true);
            pdv->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(pdv, kEsperaMs));
            EXPECT_TRUE(EncerraComDinheiro(pdv, QStringLiteral("50"))) << m.vistas.join(u'|').toStdString();
            EXPECT_EQ(sql::teste::ServidorPrivado::Limbo(BancoDoServidor()), QStringList());
        } else if (cena == QLatin1String("recusaQueda")) {
            // The till stopped before the server's return was heard: the next start settles it.
            pdv->TimerPendencias()->stop();
            CenaRecusa(servidor, m, false);
            std::printf("%s\n", ::testing::Test::HasFailure() ? "FALHOU" : "FIM");
            std::fflush(stdout);
            ::raise(SIGKILL);
        } else if (TerminoSolicitado()) {
            // The start cancelled a coupon that held no item, and ends so that the shop starts
            // the till again.
            std::printf("REINICIO\n");
        } else
            VendeEEncerra(pdv, 0);
        std::printf("%s\n", ::testing::Test::HasFailure() ? "FALHOU" : "FIM");
        std::fflush(stdout);
    });
}

// The parent's side: the private server and the till whose database is on it.
class QuedaServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!qEnvironmentVariableIsEmpty(kCena))
            GTEST_SKIP() << "the child runs only its own test";
        VORPANE_EXIGE_SERVIDOR();
        servidor.emplace();
        ASSERT_TRUE(servidor->Iniciado()) << servidor->Falha().toStdString();
        p = servidor->Parametros(QStringLiteral("caixa"));
        ASSERT_NO_FATAL_FAILURE(PreparaCaixa(*servidor, p, caixa));
    }

    std::optional<sql::teste::ServidorPrivado> servidor;
    sql::ParametrosConexao p;
    CaixaFilha caixa;
};

TEST_F(QuedaServidor, ParadoNaConsultaNoItemENoFechamento)
{
    sql::teste::ServidorPrivado& privado = *servidor;
    for (const char* cena : {"consulta", "item", "confirmacao", "fechamento", "corte", "retoma"}) {
        SCOPED_TRACE(cena);
        if (cena == std::string_view("retoma")) {
            ASSERT_TRUE(privado.Religa());
            EXPECT_EQ(privado.Limbo(p).size(), 1) << "the cut left the closing in limbo";
        }
        ExecutaCena(caixa, cena);
    }
    EXPECT_EQ(privado.Limbo(p), QStringList()) << "the server lists a transaction in limbo";
    ConferePapelEBanco(caixa, p, 6, 0);
}

// The till ends (its process killed) while an item's recording is undecided: the next start
// cancels the open coupon on the printer and in the database together, whatever the server made
// of the item's commit, and sells. When the server never took the item, the coupon it cancels
// holds none, and that start ends the program ("O ECF será reiniciado."): the one after sells.
TEST_F(QuedaServidor, ItemIncertoNoFimDoCaixaCanceladoNoInicio)
{
    ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, "confirmacaoQueda"));
    ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, "retoma"));
    if (caixa.saida.contains("REINICIO\n")) {
        EXPECT_TRUE(caixa.saida.contains("O ECF será reiniciado.")) << caixa.saida.toStdString();
        ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, "retoma"));
        EXPECT_FALSE(caixa.saida.contains("REINICIO\n")) << "the start after the restart sells";
    }
    EXPECT_EQ(servidor->Limbo(p), QStringList());
    auto con = sql::Conexao::Conecta(p);
    EXPECT_EQ(sql::teste::Escalar(*con, QStringLiteral("select count(*) from VendPdv where Cupom = '000001' and "
                                                       "Cancelado = 'N'")),
              0)
        << "an item of the cancelled coupon stands in the database";
    const int linhas =
        int(sql::teste::Escalar(*con, QStringLiteral("select count(*) from VendPdv where Cupom = '000001'")));
    ConferePapelEBanco(caixa, p, 1, linhas);
}

// A closing whose commit the server's death cut is settled when the server comes back in the
// same run: paper and database agree on both coupons and nothing stays in limbo.
TEST_F(QuedaServidor, FechamentoCortadoGravadoQuandoOServidorVoltaNaMesmaSessao)
{
    ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, "corteVolta"));
    EXPECT_EQ(servidor->Limbo(p), QStringList());
    ConferePapelEBanco(caixa, p, 2, 0);
}

// The server stalls (SIGSTOP) while the closing's commit is on its way, or its process dies
// there and is started again: the operator is told within the bound, and once the server
// answers the till records the closing by itself, once, with no key typed.
// A suite of its own, so it runs (and is repeated) apart from the long scenes above.
class VoltaDoServidor : public QuedaServidor {};

TEST_F(VoltaDoServidor, FechamentoCortadoGravadoSozinho)
{
    for (const char* cena : {"paradoVolta", "derrubadoVolta"}) {
        SCOPED_TRACE(cena);
        ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, cena));
        EXPECT_EQ(servidor->Limbo(p), QStringList());
    }
    ConferePapelEBanco(caixa, p, 4, 0);
}

// F11 while that cut closing waits never opens a closing screen that could not finish: it is
// refused while the server is down and records the closing once it is back.
TEST_F(QuedaServidor, F11ComFechamentoCortadoGravaOuRecusa)
{
    ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, "corteF11"));
    EXPECT_EQ(servidor->Limbo(p), QStringList());
    ConferePapelEBanco(caixa, p, 2, 0);
}

// The printer refuses the close while the server is down, so the rollback is lost too and
// the prepared closing stays in limbo with no note: the till settles it when the server comes
// back mid-run (the close then goes on), and at the next start when it was stopped first
// (the coupon, still open on paper, is then cancelled as a pending one and the till sells).
TEST_F(QuedaServidor, FechamentoRecusadoComOServidorForaNaoFicaEmLimbo)
{
    sql::teste::ServidorPrivado& privado = *servidor;
    plataforma::WinIniFile(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
        .WriteString(QStringLiteral("LOCALCONFIG"), QStringLiteral("LOG"), QStringLiteral("SIM"));
    ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, "recusa"));
    EXPECT_EQ(privado.Limbo(p), QStringList());
    ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, "recusaQueda"));
    EXPECT_EQ(privado.Limbo(p).size(), 1) << "the stopped till left the refused closing in limbo";
    ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, "retoma"));
    EXPECT_EQ(privado.Limbo(p), QStringList()) << "the start left a transaction in limbo";
    ConferePapelEBanco(caixa, p, 2, 1);
    // Both told in the log: the coupons were open on paper, so both were rolled back.
    QFile log(caixa.pasta.Path(QStringLiteral("VORPANEECF.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linhas = plataforma::DeCp1252(log.readAll());
    EXPECT_EQ(linhas.count(QStringLiteral(" FECHAMENTO\" desfeita: a impressora não encerrou o cupom.")), 2)
        << linhas.toStdString();
}

// The server restarted twice while the till stood idle, before an item and before its closing:
// both sales are on paper and in the database, nothing in limbo.
TEST_F(QuedaServidor, ReiniciadoComOCaixaParadoVendeNaPrimeira)
{
    ASSERT_NO_FATAL_FAILURE(ExecutaCena(caixa, "reinicio"));
    EXPECT_EQ(servidor->Limbo(p), QStringList());
    ConferePapelEBanco(caixa, p, 2, 0);
}
