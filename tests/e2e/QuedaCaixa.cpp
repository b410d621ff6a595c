// The till killed at chosen points of a sale or of its cancellation and started again on
// the same base folder, database and printer. A child process runs the real program entry
// and sells by keys; the simulated printer holds a chosen command (before it runs, or after
// it ran and before its answer), the parent kills the child with SIGKILL while it is held
// and then runs the program again through its real start-up (login, checks, the pending
// coupon). After every restart the printer and the database must tell the same sales:
// every coupon the printer closed is recorded once and whole, the ones it cancelled are
// cancelled in the database too, nothing half-written is left, the stored grand total is
// the printer's, the stock matches the items sold and gfix finds the file sound.
// The Bematech MP20-FI II goes through every point many times; every other built row of the
// printer table goes through the points its family's commands name, a few times each.
// The till that loses its display after a sale is ended by the display's library, and must
// leave the same books.
#include "CaixaTeclas.h"

#include "closing/operador/forms/Senha.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/interfaces/classZuvImp.h"
#include "core/tela/forms/PdvFisc.h"
#include "devices/conformance/Familias.h"
#include "fabricas/Fabricas.h"
#include "fabricas/forms/ProgramaVorpane.h"
#include "harness/ChildTest.h"
#include "harness/DatabaseCheck.h"
#include "harness/DemoBaseFolder.h"
#include "harness/ModalDriver.h"
#include "standins/simecf/ArquivoEstado.h"
#include "standins/simecf/RegistroChamadas.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string_view>

using namespace e2e;

namespace {

using conformidade::Familia;

const char* const kPonto = "VORPANE_QUEDA_PONTO";
const char* const kFamilia = "VORPANE_QUEDA_FAMILIA";
const QString kRetoma = QStringLiteral("retoma");
constexpr int kQuedas = 10;
// Each start of the till costs seconds: the other rows share the points' paths through the
// till and differ only in the printer's commands, so a few kills per point show them.
constexpr int kQuedasPorFamilia = 2;
constexpr int kFilhoMs = 90000;

// Where the hold is set: before the second item, before F12 closes the coupon, after the
// sale, before the coupon just closed is cancelled through the functions menu, or before
// the coupon still open is; or nowhere, the sale closed in cash.
enum class Etapa { Item, Fechamento, Cancelamento, CancelamentoAberto, Nenhuma };

struct Ponto {
    const char* nome;
    QString (*comando)(const Familia&);
    const char* efeito; // "segura": held before it runs; "seguraDepois": ran, answer held
    Etapa etapa;
    const char* aviso; // what the restart tells the operator, in part
};

QString Item(const Familia& f)
{
    return f.comandoItem;
}
QString Fechamento(const Familia& f)
{
    return f.comandoFechamento;
}
QString Cancelamento(const Familia& f)
{
    return f.comandoCancelamento;
}
QString StatusBematech(const Familia&)
{
    return QStringLiteral("Bematech_FI_RetornoImpressora");
}

// At the second item the printer took it (its command ran, or the status read that follows
// is held) and the till had not stored the grand total yet.
const Ponto kPontos[] = {
    {"ItemImpresso", Item, "seguraDepois", Etapa::Item, "será cancelado"},
    {"StatusDoItem", StatusBematech, "segura", Etapa::Item, "será cancelado"},
    {"FechamentoEmCurso", Fechamento, "segura", Etapa::Fechamento, "será cancelado"},
    {"FechadoAntesDoCommit", Fechamento, "seguraDepois", Etapa::Fechamento, "seu encerramento foi gravado agora"},
    {"CancelamentoEmCurso", Cancelamento, "segura", Etapa::Cancelamento, ""},
    {"CanceladoAntesDoCommit", Cancelamento, "seguraDepois", Etapa::Cancelamento, "foi registrado"},
    {"CanceladoAbertoAntesDoCommit", Cancelamento, "seguraDepois", Etapa::CancelamentoAberto,
     "seu cancelamento foi gravado agora"},
};

// The points each family's row goes through: its item, its close and its open coupon's
// cancellation, held before they run or with their answer held.
const char* const kPontosPorFamilia[] = {"ItemImpresso", "FechamentoEmCurso", "FechadoAntesDoCommit",
                                         "CanceladoAbertoAntesDoCommit"};

// The sale closed in cash, then the display's connection broken: the display's library
// ends the process by exit() from inside the event loop.
const Ponto kTelaPerdida{"TelaPerdida", nullptr, nullptr, Etapa::Nenhuma, ""};

const Ponto* PontoChamado(const QString& nome)
{
    for (const Ponto& p : kPontos)
        if (nome == QLatin1String(p.nome))
            return &p;
    return nullptr;
}

void Segura(const Ponto& p, const Familia& f)
{
    simecf::AlteraEstado([&](simecf::Estado& e) {
        e.falhas.append({p.comando(f), 0, 1, QLatin1String(p.efeito), -1});
    });
}

// Two items, then the open coupon cancelled through the menu, or a cash close followed for a
// closed coupon's cancellation by the menu's; the hold is set just before the command it stops.
void Vende(TFPdvFisc* pdv, const Ponto& ponto, const Familia& f)
{
    pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv, kEsperaMs));
    VendeCodigo(QStringLiteral("7891000000021"));
    ASSERT_TRUE(EsperaItensVendidos(1));
    if (ponto.etapa == Etapa::Item)
        Segura(ponto, f);
    VendeCodigo(QStringLiteral("000010"));
    ASSERT_TRUE(EsperaItensVendidos(2));
    if (ponto.etapa == Etapa::CancelamentoAberto) {
        Segura(ponto, f);
        ASSERT_TRUE(CancelaPeloMenu(pdv));
        return;
    }
    if (ponto.etapa == Etapa::Fechamento)
        Segura(ponto, f);
    ASSERT_TRUE(EncerraComDinheiro(pdv, QStringLiteral("50")));
    if (ponto.etapa != Etapa::Cancelamento)
        return;
    Segura(ponto, f);
    ASSERT_TRUE(CancelaPeloMenu(pdv));
}

} // namespace

// The child: the program whole, every message printed and answered as an operator would
// who accepts what the program proposes but does not reprint a cancelled coupon.
TEST(QuedaCaixaFilho, Programa)
{
    const QString modo = qEnvironmentVariable(kPonto);
    if (modo.isEmpty())
        GTEST_SKIP() << "run as the child of the QuedaCaixa tests";
    const bool telaPerdida = modo == QLatin1String(kTelaPerdida.nome);
    const Ponto* ponto = telaPerdida ? &kTelaPerdida : PontoChamado(modo);
    ASSERT_TRUE(ponto || modo == kRetoma) << modo.toStdString();
    const Familia* familia = conformidade::FamiliaDe(qPrintable(qEnvironmentVariable(kFamilia)));
    ASSERT_TRUE(familia || !ponto) << qPrintable(qEnvironmentVariable(kFamilia));
    PresenterGuard mensagens([](const QString& texto, int, int botoes) {
        std::printf("MENSAGEM %s\n", qPrintable(QString(texto).replace(u'\r', u' ')));
        std::fflush(stdout);
        if (botoes != mbSimNao)
            return int(mrOk);
        return texto.startsWith(QLatin1String("Deseja Reimprimir")) ? int(mrNao) : int(mrSim);
    });
    // Only a scenario waits for "Caixa Livre!": a restart that cancelled a pending coupon
    // leaves its own status on the screen.
    ExecutaProgramaFilho(ponto != nullptr, [&](TFPdvFisc* pdv) {
        if (ponto)
            Vende(pdv, *ponto, *familia);
        if (telaPerdida && !::testing::Test::HasFailure())
            std::exit(1);
        std::printf("LIVRE\n");
        std::fflush(stdout);
    });
}

namespace {

// Coupons cancelled while open (their own paper says so) and closed coupons that a
// cancellation document names.
QSet<QString> CanceladosNaImpressora(const simecf::Estado& e)
{
    const QString cancelamento = QStringLiteral("CANCELAMENTO DO CUPOM COO:");
    QSet<QString> cancelados;
    for (const simecf::Documento& d : e.documentos) {
        if (d.tipo == QLatin1String("CF") && d.linhas.contains(QStringLiteral("CUPOM FISCAL CANCELADO")))
            cancelados << QString::number(d.coo).rightJustified(6, u'0');
        if (d.tipo == QLatin1String("CANC"))
            for (const QString& l : d.linhas)
                if (l.startsWith(cancelamento))
                    cancelados << l.mid(cancelamento.size());
    }
    return cancelados;
}

// The printer table's row of a driver class.
std::optional<TLinhaImpressora> LinhaDe(const std::string& classe)
{
    for (TLinhaImpressora& l : TabelaImpressoras())
        if (classe == l.classe)
            return std::move(l);
    return std::nullopt;
}

class QuedaCaixa : public ::testing::Test {
protected:
    void SetUp() override { Prepara("TBematech"); }

    // The demo folder switched to the row's printer (its first model) over its family's
    // stand-in libraries.
    void Prepara(const std::string& classe)
    {
        if (!qEnvironmentVariableIsEmpty(kPonto))
            GTEST_SKIP() << "the child runs only its own test";
        const std::optional<TLinhaImpressora> linha = LinhaDe(classe);
        ASSERT_TRUE(linha) << classe;
        familia = conformidade::FamiliaDe(classe.c_str());
        ASSERT_TRUE(familia) << classe;
        if (familia->semPartida)
            GTEST_SKIP() << classe << ": " << familia->semPartida;
        PrepareDemoBaseFolder(pasta);
        for (const teste_ecf::BibliotecaSubstituta& b : familia->bibliotecas) {
            QFile::remove(pasta.Path(b.nome));
            ASSERT_TRUE(QFile::copy(b.origem, pasta.Path(b.nome))) << qPrintable(b.nome);
        }
        for (const auto& [nome, conteudo] : familia->arquivosBiblioteca)
            pasta.WriteBytes(nome, conteudo);
        estado = pasta.Path(QStringLiteral("simecf.json"));
        simecf::AlteraEstado(
            [this](simecf::Estado& e) {
                if (!familia->serie.isEmpty())
                    e.identidade.serie = familia->serie;
                if (familia->preparaImpressora)
                    familia->preparaImpressora(e);
            },
            estado);
        // A row for any model of its brand names none.
        TrocaParaImpressora(pasta, simecf::LeEstado(estado), linha->marca, linha->modelos.value(0));
    }

    QProcessEnvironment Ambiente(const QString& modo) const
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        a.insert(QLatin1String(kPonto), modo);
        a.insert(QLatin1String(kFamilia), QLatin1String(familia->classe));
        a.insert(QStringLiteral("VORPANE_HOME"), pasta.Path());
        a.insert(QLatin1String(simecf::kVariavelEstado), estado);
        a.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return a;
    }

    // Sells until the printer holds the point's command, then kills the till there.
    void Derruba(const Ponto& p)
    {
        QProcess filho;
        filho.setProcessEnvironment(Ambiente(QLatin1String(p.nome)));
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=QuedaCaixaFilho.Programa")});
        ASSERT_TRUE(AteImpressoraSegurar(filho, estado, kFilhoMs))
            << "the printer never held " << qPrintable(p.comando(*familia)) << "\n"
            << filho.readAll().toStdString() << UltimasChamadas() << Ini();
    }

    std::string Ini() const
    {
        QFile f(pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        f.open(QIODevice::ReadOnly);
        return f.readAll().toStdString();
    }

    std::string UltimasChamadas() const
    {
        std::string t;
        const QList<QJsonObject> chamadas = simecf::LeChamadas(estado);
        for (qsizetype i = qMax<qsizetype>(0, chamadas.size() - 25); i < chamadas.size(); ++i)
            t += QJsonDocument(chamadas[i]).toJson(QJsonDocument::Compact).toStdString() + "\n";
        return t;
    }

    // The program started again on the same folder, up to "Caixa Livre!" with the first
    // sale prepared, then killed there too; the messages it showed.
    QString Reinicia()
    {
        QProcess filho;
        filho.setProcessEnvironment(Ambiente(kRetoma));
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=QuedaCaixaFilho.Programa")});
        QByteArray saida;
        QStringList mensagens;
        EXPECT_TRUE(AteCaixaLivre(filho, kFilhoMs, saida, mensagens)) << saida.toStdString();
        return mensagens.join(QStringLiteral(" | "));
    }

    void VerificaConsistencia()
    {
        const simecf::Estado e = simecf::LeEstado(estado);
        EXPECT_FALSE(e.cupom.has_value()) << "a coupon is still open on the printer";
        QSet<QString> fechadosNaImpressora;
        for (const simecf::Documento& d : e.documentos)
            if (d.tipo == QLatin1String("CF"))
                fechadosNaImpressora << QString::number(d.coo).rightJustified(6, u'0');
        QSet<QString> noBanco;
        QSet<QString> canceladosNoBanco;
        for (const Linha& l : ConsultaEm(pasta, QStringLiteral("select Cupom, Cancelado from Encerra"))) {
            noBanco << l.value(QStringLiteral("CUPOM"));
            if (l.value(QStringLiteral("CANCELADO")) == QLatin1String("S"))
                canceladosNoBanco << l.value(QStringLiteral("CUPOM"));
        }
        EXPECT_EQ(noBanco, fechadosNaImpressora);
        EXPECT_EQ(canceladosNoBanco, CanceladosNaImpressora(e));
        // A sold coupon is closed in the database as on paper: finalised, its cash recorded.
        EXPECT_TRUE(ConsultaEm(pasta, QStringLiteral("select Cupom from Encerra where coalesce(Cancelado, 'N') <> 'S' "
                                                     "and (Flag <> 'S' or coalesce(VlrDinheiro, 0) <= 0)"))
                        .isEmpty());
        // Items only under a recorded coupon: no half-written coupon.
        EXPECT_TRUE(ConsultaEm(pasta, QStringLiteral("select v.Cupom from VendPdv v where not exists (select 1 from "
                                                     "Encerra e where e.Cupom = v.Cupom and e.Pdv = v.Pdv)"))
                        .isEmpty());
        EXPECT_EQ(GTGuardadoEm(pasta), QString::number(e.grandeTotal).rightJustified(18, u'0'));
        // Stock: each product's start minus what live items of live coupons sold.
        const QList<Linha> estoque = ConsultaEm(
            pasta,
            QStringLiteral("select p.CodProd, p.Estoque, (select coalesce(sum(v.Quantidade), 0) from VendPdv v "
                           "join Encerra e on e.Cupom = v.Cupom and e.Pdv = v.Pdv where v.CodProd = p.CodProd "
                           "and v.Cancelado = 'N' and coalesce(e.Cancelado, 'N') <> 'S') as Vendido from CompProd p "
                           "where p.CodProd in ('000002', '000010')"));
        for (const Linha& l : estoque)
            EXPECT_EQ(l.value(QStringLiteral("ESTOQUE")).toDouble() + l.value(QStringLiteral("VENDIDO")).toDouble(),
                      100)
                << l.value(QStringLiteral("CODPROD")).toStdString();
        ExpectSoundDatabase(pasta.Path(QStringLiteral("VORPANE.FDB")));
    }

    void Roda(const char* nome, int quedas = kQuedas)
    {
        const Ponto& p = *PontoChamado(QLatin1String(nome));
        for (int i = 0; i < quedas; ++i) {
            SCOPED_TRACE(i);
            ASSERT_NO_FATAL_FAILURE(Derruba(p));
            const QString mensagens = Reinicia();
            std::printf("%s %s #%d: %s\n", familia->classe, nome, i, qPrintable(mensagens));
            EXPECT_TRUE(mensagens.contains(QString::fromUtf8(p.aviso))) << mensagens.toStdString();
            ASSERT_NO_FATAL_FAILURE(VerificaConsistencia());
            if (HasFailure())
                return;
        }
    }

    TempBaseFolder pasta;
    QString estado;
    const Familia* familia = nullptr;
};

struct Queda {
    std::string classe;
    const char* ponto;
};

void PrintTo(const Queda& q, std::ostream* os)
{
    *os << q.classe << ' ' << q.ponto;
}

// One row per maker, its first one (the rows of a maker share its driver's command paths),
// at each family point. The MP20-FI II's maker is left out: the QuedaCaixa tests above take
// it through every point.
std::vector<Queda> Quedas()
{
    std::vector<Queda> quedas;
    QStringList marcas{QStringLiteral("BEMATECH")};
    // A maker whose printers go through another library (another item command) also gets
    // the first row of each such family.
    QStringList caminhos;
    for (const TLinhaImpressora& l : TabelaImpressoras()) {
        const Familia* f = conformidade::FamiliaDe(l.classe);
        const QString caminho = l.marca + u'|' + (f ? f->comandoItem : QString());
        if (std::string_view(l.classe) == "TZuvImpDemonstracao" || l.marca == QLatin1String("BEMATECH")
            || (marcas.contains(l.marca) && caminhos.contains(caminho)))
            continue;
        marcas << l.marca;
        caminhos << caminho;
        for (const char* ponto : kPontosPorFamilia)
            quedas.push_back({l.classe, ponto});
    }
    return quedas;
}

class QuedaPorFamilia : public QuedaCaixa, public ::testing::WithParamInterface<Queda> {
protected:
    void SetUp() override { Prepara(GetParam().classe); }
};

} // namespace

TEST_F(QuedaCaixa, ItemImpresso)
{
    Roda("ItemImpresso");
}
TEST_F(QuedaCaixa, StatusDoItem)
{
    Roda("StatusDoItem");
}
TEST_F(QuedaCaixa, FechamentoEmCurso)
{
    Roda("FechamentoEmCurso");
}
TEST_F(QuedaCaixa, FechadoAntesDoCommit)
{
    Roda("FechadoAntesDoCommit");
}
TEST_F(QuedaCaixa, CancelamentoEmCurso)
{
    Roda("CancelamentoEmCurso");
}
TEST_F(QuedaCaixa, CanceladoAntesDoCommit)
{
    Roda("CanceladoAntesDoCommit");
}
TEST_F(QuedaCaixa, CanceladoAbertoAntesDoCommit)
{
    Roda("CanceladoAbertoAntesDoCommit");
}

TEST_F(QuedaCaixa, TelaPerdida)
{
    QProcess filho;
    filho.setProcessEnvironment(Ambiente(QLatin1String(kTelaPerdida.nome)));
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=QuedaCaixaFilho.Programa")});
    if (!filho.waitForFinished(kFilhoMs))
        MataEEspera(filho);
    const std::string saida = filho.readAll().toStdString();
    ASSERT_EQ(filho.exitStatus(), QProcess::NormalExit) << saida << UltimasChamadas();
    EXPECT_EQ(filho.exitCode(), 1) << saida;
    QFile log(pasta.Path(QStringLiteral("VORPANEECF.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("terminado fora do seu fim normal")) << saida;
    // The printer's day is the coupon's, as the database recorded it.
    const QList<Linha> cupons = ConsultaEm(pasta, QStringLiteral("select extract(year from Dt_Movimento) as A, "
                                                                 "extract(month from Dt_Movimento) as M, "
                                                                 "extract(day from Dt_Movimento) as D from Encerra"));
    ASSERT_EQ(cupons.size(), 1) << saida;
    const Linha& c = cupons.first();
    EXPECT_EQ(simecf::LeEstado(estado).movimento,
              QDate(c.value(QStringLiteral("A")).toInt(), c.value(QStringLiteral("M")).toInt(),
                    c.value(QStringLiteral("D")).toInt()));
    const QString mensagens = Reinicia();
    EXPECT_FALSE(mensagens.contains(QStringLiteral("cancelado"))) << mensagens.toStdString();
    VerificaConsistencia();
}

TEST_P(QuedaPorFamilia, Reinicia)
{
    Roda(GetParam().ponto, kQuedasPorFamilia);
}

INSTANTIATE_TEST_SUITE_P(Impressoras, QuedaPorFamilia, ::testing::ValuesIn(Quedas()),
                         [](const ::testing::TestParamInfo<Queda>& info) {
                             return info.param.classe + "_" + info.param.ponto;
                         });
