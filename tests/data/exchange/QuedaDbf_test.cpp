// What a till killed in the middle of a transaction on table files leaves, and what its next
// start makes of it. A child process runs the shop's transaction and is killed (SIGKILL,
// asked by itself right after its n-th write to any file) for every n; each time the next
// construction must bring the tables back to what they were, whole, as another reader sees
// them. The same for a kill at each write of that undo, then a second start; a kill after
// the commit or after the prepare keeps the transaction.
#include "platform/BaseFolder.h"

#include "LojaDbf.h"
#include "QuedaFilho.h"

namespace {

using namespace lojadbf;

const char* const kMarcadorQuedaDbf = "VORPANE_QUEDA_DBF";

// The child: "escrita:n" runs the transaction (n = 0: to its end, uncommitted, and tells how
// many writes it made), "desfaz:n" only starts (so the undo of a journal left runs),
// "confirma" and "prepara" end the transaction so and are killed at once.
TEST(QuedaDbfFilho, Filho)
{
    const QString modo = qEnvironmentVariable(kMarcadorQuedaDbf);
    if (modo.isEmpty())
        GTEST_SKIP() << "runs only as the child of the crash tests of the table files";
    SaleEnvironment env;
    MessageScript mensagens;
    plataforma::DefinePastaBase(qEnvironmentVariable("VORPANE_HOME"));
    env.params().Conexao.CAMINHO = QStringLiteral("C:\\LOJA");
    const QString fase = modo.section(u':', 0, 0);
    const int n = modo.section(u':', 1, 1).toInt();
    if (fase == u"desfaz")
        queda::ContaEscritas(n);
    TDmDBF dm;
    dm.Create();
    if (fase == u"desfaz") {
        queda::InformaEscritas();
        return;
    }
    dbf::DefineObservadorGravacao(nullptr);
    queda::ContaEscritas(fase == u"escrita" ? n : 0);
    dm.IniciaTransacao(1);
    TransacaoLoja(dm);
    queda::InformaEscritas();
    if (fase == u"confirma") {
        dm.ConfirmaTransacao(1);
        std::raise(SIGKILL);
    }
    if (fase == u"prepara") {
        dm.PreparaTransacao(1, queda::kDescricaoFechamento);
        std::raise(SIGKILL);
    }
    // The unit is left as it is, as a power cut leaves it, for the next start to settle.
}

class QuedaDbf : public LojaDbf {
protected:
    QMap<QString, QByteArray> Guarda() const { return queda::Guarda(ambiente.pasta); }
    void Restaura(const QMap<QString, QByteArray>& arquivos) const { queda::Restaura(ambiente.pasta, arquivos); }
    ChildRun Filho(const QString& modo) const
    {
        return RunChildTest(kMarcadorQuedaDbf, QStringLiteral("QuedaDbfFilho.Filho"), ambiente.pasta.Path(), 120000,
                            modo);
    }
    static int Escritas(const ChildRun& run) { return queda::Escritas(run); }
    // The next start: nothing shown, nothing ending, and what the tables then hold.
    QStringList Reinicia()
    {
        terminos = 0;
        {
            const auto dm = Constroi();
        }
        EXPECT_EQ(terminos, 0);
        return conjunto->Retrato();
    }
};

TEST_F(QuedaDbf, MortaDepoisDeCadaEscritaVoltaAoQueEra)
{
    const QStringList antes = conjunto->Retrato();
    const auto inicio = Guarda();
    const ChildRun inteira = Filho(QStringLiteral("escrita:0"));
    ASSERT_TRUE(inteira.passed) << inteira.output.toStdString();
    const int escritas = Escritas(inteira);
    ASSERT_GT(escritas, 20);
    for (int n = 1; n <= escritas; ++n) {
        SCOPED_TRACE(n);
        Restaura(inicio);
        const ChildRun run = Filho(QStringLiteral("escrita:%1").arg(n));
        ASSERT_TRUE(run.crashed) << run.output.toStdString();
        ASSERT_EQ(Reinicia(), antes);
        EXPECT_EQ(QFile(Jornal()).size(), 0);
        if (n % 10 == 0 || n == escritas) {
            EXPECT_EQ(FalhasXBase(*conjunto), QString());
        }
    }
}

TEST_F(QuedaDbf, MortaEmCadaPassoDoUndoTerminaNoSegundoInicio)
{
    const QStringList antes = conjunto->Retrato();
    const auto inicio = Guarda();
    ASSERT_TRUE(Filho(QStringLiteral("escrita:0")).passed);
    const auto deixado = Guarda();
    const ChildRun undo = Filho(QStringLiteral("desfaz:0"));
    ASSERT_TRUE(undo.passed) << undo.output.toStdString();
    ASSERT_EQ(conjunto->Retrato(), antes);
    const int escritas = Escritas(undo);
    ASSERT_GT(escritas, 10);
    for (int n = 1; n <= escritas; ++n) {
        SCOPED_TRACE(n);
        Restaura(deixado);
        const ChildRun run = Filho(QStringLiteral("desfaz:%1").arg(n));
        ASSERT_TRUE(run.crashed) << run.output.toStdString();
        ASSERT_EQ(Reinicia(), antes);
        if (n % 10 == 0 || n == escritas) {
            EXPECT_EQ(FalhasXBase(*conjunto), QString());
        }
    }
    Restaura(inicio);
}

TEST_F(QuedaDbf, MortaDepoisDaConfirmacaoGuardaTudo)
{
    const auto inicio = Guarda();
    ASSERT_TRUE(Filho(QStringLiteral("escrita:0")).passed);
    Restaura(inicio);
    // The tables as the transaction leaves them (a commit writes nothing more to them).
    ASSERT_TRUE(Filho(QStringLiteral("confirma")).crashed);
    const QStringList confirmado = conjunto->Retrato();
    Restaura(inicio);
    EXPECT_NE(confirmado, conjunto->Retrato());
    ASSERT_TRUE(Filho(QStringLiteral("confirma")).crashed);
    EXPECT_EQ(Reinicia(), confirmado);
    EXPECT_EQ(SaldosDia(*conjunto), (QStringList{"01 5 1000.00", "01 12 1270.25", "02 8 77.00", "01 10 1050.00"}));
}

// Killed after the prepare, the till cannot know whether the printer closed the coupon:
// the writes stay, and the noted coupon decides them at the start. Meanwhile another
// transaction commits on its own.
TEST_F(QuedaDbf, PreparadaFicaAteAImpressoraDecidir)
{
    const QStringList antes = conjunto->Retrato();
    const auto inicio = Guarda();
    const struct {
        const char* nome;
        QString descricao;
        bool confirma;
        int resolvidas;
        bool ficam;
    } casos[] = {
        {"a impressora fechou o cupom", queda::kDescricaoFechamento, true, 1, true},
        {"o cupom ficou aberto", queda::kDescricaoFechamento, false, 1, false},
        {"outro cupom", QStringLiteral("VORPANE ECF EMPRESA 01 PDV 0001 CUPOM 000041 FECHAMENTO"), false, 0, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Restaura(inicio);
        ASSERT_TRUE(Filho(QStringLiteral("prepara")).crashed);
        const QStringList preparado = conjunto->Retrato();
        ASSERT_NE(preparado, antes);
        terminos = 0;
        const auto dm = Constroi();
        EXPECT_EQ(terminos, 0);
        EXPECT_EQ(conjunto->Retrato(), preparado);
        EXPECT_TRUE(QFile::exists(ambiente.pasta.Path(QStringLiteral("JornalTabelas.preparado.1.dat"))));

        dm->IniciaTransacao(1);
        TLancamentoCaixa outra = Entrada("21001", 5, 9);
        outra.filial = QStringLiteral("02");
        TLivroCaixa(*dm).LancaEntradaCaixa(outra);
        dm->ConfirmaTransacao(1);

        EXPECT_EQ(dm->ResolveTransacoesPreparadas(c.descricao, c.confirma), c.resolvidas);
        EXPECT_EQ(QFile::exists(ambiente.pasta.Path(QStringLiteral("JornalTabelas.preparado.1.dat"))),
                  c.resolvidas == 0);
        const QStringList dia = SaldosDia(*conjunto);
        EXPECT_TRUE(dia.contains(QStringLiteral("02 8 77.00")));
        EXPECT_TRUE(dia.contains(QStringLiteral("02 9 82.00")));
        EXPECT_EQ(dia.contains(QStringLiteral("01 10 1050.00")), c.ficam);
        EXPECT_EQ(Linhas(*conjunto, QStringLiteral("Movimen")).size(), c.ficam ? 3 : 1);
        EXPECT_EQ(FalhasXBase(*conjunto), QString());
    }
}

} // namespace
