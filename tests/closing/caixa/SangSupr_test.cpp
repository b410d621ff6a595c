// Withdrawal, supply and day opening typed into the real dialog over the Bematech stand-in:
// the paper, the printer's counters and drawer, and the two rows committed together, or noted
// and committed once the database takes them again.
#include "closing/CaixaBematechTeste.h"

#include "closing/caixa/SangriaSuprimento.h"
#include "closing/caixa/forms/DialogosCaixa.h"
#include "closing/caixa/forms/SangSupr.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/DiaFiscal.h"
#include "core/controle/DocumentosAnotados.h"
#include "core/controle/classControlePDV.h"
#include "data/exchange/uDmDBF.h"
#include "harness/ConjuntoDbf.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace {

using Linhas = TestDatabase::Lidas;

// Runs cash withdrawals, supplies and day openings against a simulated printer and compares what
// it printed with the rows that reached the database. A case usually sets the printer's state with
// Altera, performs the operation through Opera's real dialog or directly through
// ExecutaOperacaoCaixa, then reads the outcome back with Estado, Papel, Quantas, Sangrias and
// Documentos. The failure cases turn on a note kept in the INI file: it stands while a printed
// document lacks its rows, and ConcluiDocumentosAnotados or the next sale settles it.
class SangSupr : public teste_caixa::CaixaBematechTeste {
protected:
    // Types the amount (and the reason, when the field is shown) and presses F4; `depois`
    // acts on the dialog while it is still open.
    void Opera(int tag, const QString& valor, const QString& motivo = {},
               const std::function<void(TFSangSupr*)>& depois = {})
    {
        // The script has to be queued before Executa, which does not return while the dialog is
        // open. The lambda runs inside that call, so what it captures by reference is still alive.
        ModalDriver modal;
        modal.Expect<TFSangSupr>([&](TFSangSupr* d) {
            EXPECT_EQ(d->windowTitle(), LegendaOperacaoCaixa(tag));
            auto* campo = FindControl<QLineEdit>(d, QStringLiteral("Motivo"));
            // Kept in the fixture because the dialog is gone by the time a test checks it. When
            // the field is hidden, the reason passed in is dropped without a failure.
            motivoVisivel = !campo->isHidden();
            if (motivoVisivel)
                campo->setText(motivo);
            QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("Valor")), valor);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            // A case whose F4 is refused and leaves the dialog open must close it here, or Executa
            // would never return.
            if (depois)
                depois(d);
        });
        TFSangSupr::Executa(tag, nullptr);
        EXPECT_TRUE(modal.Finish());
        ExpectNoTopLevelWindow();
    }

    Linhas Sangrias()
    {
        // The order of the columns fixes the order of the expected literals in every test. DC is
        // "D" for a withdrawal and "C" for a supply or a day opening.
        return banco.Le(QStringLiteral("Sangria"),
                        {QStringLiteral("Usuario"), QStringLiteral("DataSangria"), QStringLiteral("HoraSangria"),
                         QStringLiteral("Valor"), QStringLiteral("DC"), QStringLiteral("QLiberou"),
                         QStringLiteral("Motivo")});
    }

    // Holds the answer of the last dialog shown; operations run through ExecutaOperacaoCaixa do
    // not update it.
    bool motivoVisivel = false;
};

TEST_F(SangSupr, SangriaImprimeAbreAGavetaEGravaOMovimentoEODocumentoJuntos)
{
    // The counters are compared as differences from this snapshot, so the test does not depend on
    // the values the fixture starts with.
    const simecf::Estado antes = Estado();
    Opera(ocSangria, QStringLiteral("50,00"));
    const simecf::Estado depois = Estado();
    EXPECT_TRUE(Papel().contains(QStringLiteral("SANGRIA")));
    EXPECT_EQ(depois.gnf, antes.gnf + 1);
    // The printer's totals are in cents: 50,00 adds 5000.
    EXPECT_EQ(depois.dia.sangrias, antes.dia.sangrias + 5000);
    EXPECT_TRUE(depois.gavetaAberta);
    EXPECT_EQ(ctx.status.first(), 16);
    EXPECT_FALSE(motivoVisivel) << "neither the cash opening nor the web system is in use";
    EXPECT_EQ(Sangrias(), (Linhas{{"CAIXA1", "15/03/2024", "10:00", "50", "D", "CAIXA PRIN", ""}}));
    // The document's row carries the counters read after printing, and its time has seconds, while
    // the operation's row stops at the minute.
    EXPECT_EQ(Documentos(), (Linhas{{std::to_string(depois.coo), std::to_string(depois.gnf), "0", "0", "CN",
                                     "15/03/2024", "10:00:00"}}));
}

TEST_F(SangSupr, RecusasNaoImprimemNemGravam)
{
    const qsizetype documentos = Estado().documentos.size();
    // Zero is refused with the dialog still open, so Escape has to close it. The refusal comes
    // before the printer's totals are asked for, as the count below shows.
    ctx.mensagens.Expect(QStringLiteral("O Valor deverá ser superior a 0 (Zero)."), mtAlerta);
    Opera(ocSangria, QStringLiteral("0"), {}, [](TFSangSupr* d) {
        EXPECT_TRUE(d->isVisible()) << "the amount is asked again";
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_VerificaTotalizadoresParciais")), 0) << "no printer command";

    ctx.mensagens.Expect(
        QStringLiteral("A sangria não será realizada.\rValor informado é maior que o valor líquido do dia!"),
        mtInformacao);
    // No closing key is passed here: unlike the zero amount, a withdrawal above the day's net
    // value ends the dialog by itself after the message.
    Opera(ocSangria, QStringLiteral("100,01"));
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_Sangria")), 0);
    EXPECT_EQ(Estado().documentos.size(), documentos);
    EXPECT_TRUE(Sangrias().empty());
    EXPECT_TRUE(Documentos().empty());
}

TEST_F(SangSupr, SuprimentoComMotivoEAberturaDoDiaSemMotivoSaoCredito)
{
    // This setting is what brings the reason field up; the withdrawal test above runs without it
    // and finds the field hidden.
    ctx.params().ParaFat.UsaAberturaCaixa = QStringLiteral("S");
    Opera(ocSuprimento, QStringLiteral("150,00"), QStringLiteral("TROCO DO DIA"));
    EXPECT_TRUE(motivoVisivel);
    EXPECT_TRUE(Papel().contains(QStringLiteral("SUPRIMENTO")));

    // The start-up opens the day through the seam that the forms register.
    using namespace DialogosFechamento;
    // The three seams start with empty handlers, so the dialog opened below can only come from
    // what RegistraDialogosCaixa installs.
    TRegistroDialogo<decltype(Dialogos::AberturaDia)> r1(Dialogos::AberturaDia, {});
    TRegistroDialogo<decltype(Dialogos::SelecionaTurno)> r2(Dialogos::SelecionaTurno, {});
    TRegistroDialogo<decltype(OperacaoCaixa)> r3(OperacaoCaixa, {});
    RegistraDialogosCaixa();
    ModalDriver modal;
    modal.Expect<TFSangSupr>([this](TFSangSupr* d) {
        EXPECT_EQ(d->Tag(), ocAberturaDia);
        // The supply above left this flag true, so the false checked at the end can only come from
        // the day opening's dialog.
        motivoVisivel = !FindControl<QLineEdit>(d, QStringLiteral("Motivo"))->isHidden();
        QTest::keyClicks(FindControl<TNumEdit>(d, QStringLiteral("Valor")), QStringLiteral("20,00"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    Dialogos::AberturaDia.Abre();
    EXPECT_TRUE(modal.Finish());
    EXPECT_FALSE(motivoVisivel) << "never for the day opening";
    // Both rows are credits, in the order they were made, and the day opening's reason stays
    // empty.
    EXPECT_EQ(Sangrias(), (Linhas{{"CAIXA1", "15/03/2024", "10:00", "150", "C", "CAIXA PRIN", "TROCO DO DIA"},
                                  {"CAIXA1", "15/03/2024", "10:00", "20", "C", "CAIXA PRIN", ""}}));
    EXPECT_EQ(Documentos().size(), 2u);
}

// Refuses the operation's record while `falha` holds, as a database gone or a file made
// read-only would, after the document's row went in: the rollback takes both.
class ModuloQueFalha : public TDmFireBird {
public:
    // Public so that the test can bring the database back while the context already owns the
    // module.
    bool falha = true;
    bool GravaSangria(const TSangriaSuprimento& registro) override
    {
        // The failure is an exception rather than a false result, and its text is expected as the
        // second line of the message shown to the operator.
        if (falha)
            throw ErroBancoDados(QStringLiteral("disco cheio"));
        return TDmFireBird::GravaSangria(registro);
    }
};

// Only the heading: each document recorded late follows as its own line, "\r- " and its
// description with the COO.
const QString kGravados =
    QStringLiteral("Documentos já impressos que faltavam no banco de dados foram gravados agora:");

QStringList DocumentosAnotados()
{
    // One entry stands for each printed document still waiting for its rows, so an empty list
    // means nothing is left to settle.
    return plataforma::WinIniFile(plataforma::CaminhoBase(QStringLiteral("VorpaneECF.Ini")))
        .ReadSection(QStringLiteral("DOCUMENTOS_ANOTADOS"));
}

// How the database's return reaches the printed supply: the operator asks again at once, the
// till goes on to its next sale, or the program starts again.
struct Volta {
    const char* nome;
    int resposta; // to "Tentar gravar novamente agora?"
    // A plain function pointer, so the lambdas given here cannot capture. It may be null when the
    // answer is mrSim, because that path never calls it.
    void (*depois)();
};

// GoogleTest finds this by the argument's namespace and uses it to print the parameter; without it
// a failure would show the struct's raw bytes.
void PrintTo(const Volta& v, std::ostream* os)
{
    *os << v.nome;
}

class SangSuprBancoFalho : public SangSupr, public ::testing::WithParamInterface<Volta> {};

TEST_P(SangSuprBancoFalho, ImpressaoSemGravacaoFicaAnotadaEGravadaQuandoOBancoVolta)
{
    const Volta volta = GetParam();
    TipoOperacaoDoCaixa();
    auto modulo = std::make_unique<ModuloQueFalha>();
    // Taken before the pointer is moved away, and valid while the module stays installed. It hides
    // the fixture's own banco in this test, though Sangrias still reads through that one.
    ModuloQueFalha& banco = *modulo;
    InstalaModulo(std::move(modulo));
    QStringList vistas;
    int perguntas = 0;
    const PresenterGuard presenter([&](const QString& texto, int tipo, int botoes) {
        vistas << texto;
        // Any message other than the retry question is collected and acknowledged with OK.
        if (!texto.endsWith(QStringLiteral("Tentar gravar novamente agora?")))
            return int(mrOk);
        EXPECT_EQ(tipo, mtAlerta);
        EXPECT_EQ(botoes, mbSimNao);
        // A second question is answered No, so a retry that fails again ends the operation instead
        // of asking forever, and the count checked below reports it.
        if (++perguntas > 1)
            return int(mrNao);
        // The database is back by the time the operator answers.
        banco.falha = volta.resposta != mrSim;
        return volta.resposta;
    });

    const TResultadoCaixa resultado = ExecutaOperacaoCaixa(ocSuprimento, 10.0, {});
    // Taken before the recovery step runs, because the rows written later must carry the counters
    // of the document already printed, not those of the moment of recording.
    const simecf::Estado impressa = Estado();
    ASSERT_EQ(perguntas, 1) << vistas.join(u'|').toStdString();
    EXPECT_TRUE(vistas.first().startsWith(QStringLiteral("Erro ao tentar gravar os dados da Sangria/Suprimento.\r"
                                                         "disco cheio\r")))
        << vistas.first().toStdString();
    if (volta.resposta != mrSim) {
        EXPECT_EQ(resultado, TResultadoCaixa::NaoGravada);
        EXPECT_TRUE(Sangrias().empty());
        EXPECT_TRUE(Documentos().empty()) << "the printed document's row went back with the rest";
        // Checked while the database still fails: the note alone remembers the printed supply,
        // since neither row is there.
        EXPECT_EQ(DocumentosAnotados().size(), 1);
        banco.falha = false;
        volta.depois();
        // The announcement has to be the last message seen. The COO is padded to six digits, so 42
        // would read 000042.
        EXPECT_EQ(vistas.last().toStdString(),
                  (kGravados
                   + QStringLiteral("\r- Suprimento de R$ 10,00 (COO %1)").arg(impressa.coo, 6, 10, QLatin1Char('0')))
                      .toStdString());
    } else {
        EXPECT_EQ(resultado, TResultadoCaixa::Gravada);
    }
    // Whichever way the database returns, only the recording is repeated, never the printer
    // command.
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_Suprimento")), 1) << "printed once";
    EXPECT_EQ(Sangrias(), (Linhas{{"CAIXA1", "15/03/2024", "10:00", "10", "C", "CAIXA PRIN", ""}}));
    EXPECT_EQ(Documentos(), (Linhas{{std::to_string(impressa.coo), std::to_string(impressa.gnf), "0", "0", "CN",
                                     "15/03/2024", "10:00:00"}}));
    EXPECT_TRUE(DocumentosAnotados().empty());
}

// The names become part of the test names, so each must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Voltas, SangSuprBancoFalho,
                         ::testing::Values(Volta{"TentaDeNovo", mrSim, nullptr},
                                           Volta{"EntreVendas", mrNao, [] { ::ControlePDV()->NovaVenda(); }},
                                           Volta{"AoIniciar", mrNao, [] { ConcluiDocumentosAnotados(); }}),
                         [](const ::testing::TestParamInfo<Volta>& info) { return std::string(info.param.nome); });

// A withdrawal the printer refuses: one message says it was not made, why and what to do
// first, with the printer's own words after for support; a Z pending gives its reason and the
// Z as the action, and the till keeps it for the sale screen.
TEST_F(SangSupr, RecusaDaImpressoraDizQueNaoFoiFeitaEOQueFazer)
{
    const struct {
        const char* nome;
        std::function<void(simecf::Estado&)> altera;
        // The fixed text is escaped because it holds characters such as "$", "(" and "." that a
        // pattern would interpret. The optional group accepts a line of the printer's before the
        // final one.
        QString mensagem; // a pattern
        TDiaFiscal dia;
    } casos[] = {
        {"recusada",
         [](simecf::Estado& e) {
             e.falhas.append({QStringLiteral("Bematech_FI_Sangria"), 0, 1, QStringLiteral("recusa"), -1});
         },
         u'^'
             + QRegularExpression::escape(
                 QStringLiteral("A sangria de R$ 10,00 não foi feita: a impressora recusou o comando, "
                                "e nada foi impresso nem gravado.\rResolva o que a impressora "
                                "informa e faça a sangria de novo.\r\rMensagem da impressora:\r"))
             + QStringLiteral("(.+\r)?Erro de execução da função!$"),
         TDiaFiscal::Aberto},
        {"Z pendente", [](simecf::Estado& e) { e.movimento = teste_ecf::kAgora.date().addDays(-1); },
         u'^'
             + QRegularExpression::escape(QStringLiteral(
                 "A sangria de R$ 10,00 não foi feita: há uma Redução Z pendente, e a impressora não aceita vendas nem "
                 "outros documentos até que ela seja feita.\rFaça a Redução Z nas Funções do ECF (F12, Redução Z) e "
                 "faça a sangria de novo.\r\rMensagem da impressora:\r"))
             + QStringLiteral("(.+\r)?Erro de execução da função!$"),
         TDiaFiscal::ReducaoPendente},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one printer and its changes carry over: a case added after the pending Z
        // would still find the movement dated the day before.
        Altera(c.altera);
        const simecf::Estado antes = Estado();
        ctx.mensagens.ExpectMatching(c.mensagem, mtAlerta);
        EXPECT_EQ(ExecutaOperacaoCaixa(ocSangria, 10.0, {}), TResultadoCaixa::NaoExecutada);
        ctx.mensagens.VerifyAndClear();
        EXPECT_EQ(::ControlePDV()->GetDiaFiscal(), c.dia) << "the sale screen's idle status follows it";
        EXPECT_EQ(Estado().coo, antes.coo) << "nothing printed";
        EXPECT_TRUE(Sangrias().empty());
        EXPECT_TRUE(Documentos().empty());
        // A refused command leaves no note either, so a later start has nothing to look into.
        EXPECT_TRUE(DocumentosAnotados().empty());
    }
}

// The till stopped after the printer was asked and before anything was recorded: the next
// start asks the printer's counters whether the withdrawal came out, and records it only then;
// a new printer's counter stood at 0 before it, and one still at 0 says nothing came out.
TEST_F(SangSupr, ParadaAntesDaGravacaoJulgadaPelosContadoresAoIniciar)
{
    const struct {
        const char* nome;
        // The printer's COO before the withdrawal. Zero appears both with and without a printed
        // document, so a zero start alone must not decide the answer.
        int coo;
        bool impressa;
    } casos[] = {{"impressora nova", 0, true},
                 {"impressora nova, nao impressa", 0, false},
                 {"nao impressa", 41, false},
                 {"impressa", 41, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Altera([&c](simecf::Estado& e) { e.coo = c.coo; });
        // Rows pile up from case to case, so counts are relative. The document rows go from 0 to
        // 1, stay at 1 for the two unprinted cases, and end at 2.
        const std::size_t antes = Documentos().size();
        {
            TDadosAnotados dados;
            dados.descricao = QStringLiteral("Sangria de R$ 5,00");
            dados.caixa = *MontaSangriaSuprimento(ocSangria, 5.0, QStringLiteral("COFRE"));
            // Made before the printer is called, so that the counters from before the command are
            // known. The block then ends with no outcome reported and no rows written, as a
            // stopped till would.
            const TImpressaoAnotada nota(QStringLiteral("CN"), TContadorDocumento::GNF, dados);
            if (c.impressa) {
                ASSERT_TRUE(ImpressoraFiscal()->Sangria(5.0));
            }
        }
        const simecf::Estado e = Estado();
        // The message is expected only if the document came out; an unprinted withdrawal is
        // settled silently.
        if (c.impressa)
            ctx.mensagens.Expect(
                kGravados + QStringLiteral("\r- Sangria de R$ 5,00 (COO %1)").arg(e.coo, 6, 10, QLatin1Char('0')),
                mtInformacao);
        ConcluiDocumentosAnotados();
        ctx.mensagens.VerifyAndClear();
        EXPECT_TRUE(DocumentosAnotados().empty());
        const Linhas documentos = Documentos();
        const Linhas sangrias = Sangrias();
        ASSERT_EQ(documentos.size(), antes + (c.impressa ? 1 : 0));
        // Each document row has its operation row beside it: the two are recorded together or not
        // at all.
        ASSERT_EQ(sangrias.size(), documentos.size());
        if (!c.impressa)
            continue;
        EXPECT_EQ(sangrias.back(),
                  (std::vector<std::string>{"CAIXA1", "15/03/2024", "10:00", "5", "D", "CAIXA PRIN", "COFRE"}));
        EXPECT_EQ(documentos.back(), (std::vector<std::string>{std::to_string(e.coo), std::to_string(e.gnf), "0", "0",
                                                               "CN", "15/03/2024", "10:00:00"}));
    }
}

// The till stopped between the commit of the rows and the end of their note: the next start
// finds them recorded, writes nothing twice and tells nothing as recorded now.
TEST_F(SangSupr, GravadaAntesDeApagarANotaNadaRegravaNemAnuncia)
{
    TDadosAnotados dados;
    dados.descricao = QStringLiteral("Sangria de R$ 5,00");
    dados.caixa = *MontaSangriaSuprimento(ocSangria, 5.0, QStringLiteral("COFRE"));
    // Declared outside the block because the copy is needed after the printing object has gone.
    TNotaDocumento nota;
    {
        TImpressaoAnotada impressao(QStringLiteral("CN"), TContadorDocumento::GNF, dados);
        ASSERT_TRUE(ImpressoraFiscal()->Sangria(5.0));
        ASSERT_EQ(impressao.Emitidos(true).size(), 1);
        nota = impressao.Nota();
    }
    // The rows go in here for the first time. Writing the same note back afterwards recreates a
    // stop after the commit, and the counts of 1 below show that it added nothing.
    ASSERT_EQ(GravaDocumentoAnotado(nota), TGravacaoAnotada::Gravada);
    EscreveNotaDocumento(nota); // what the stop left behind
    ConcluiDocumentosAnotados();
    EXPECT_TRUE(DocumentosAnotados().empty());
    EXPECT_EQ(Documentos().size(), 1u);
    EXPECT_EQ(Sangrias().size(), 1u);
}

TEST_F(SangSupr, ArquivosDeTabelaAvisamQueNadaFoiGravado)
{
    ctx.params().Conexao.CAMINHO = QStringLiteral("C:\\LOJA");
    // The same folder as C:\LOJA above, which lies under the test's own directory as
    // drives/c/loja.
    dbfteste::ConjuntoDbf tabelas(ctx.pasta.Path(QStringLiteral("drives/c/loja")));
    auto modulo = std::make_unique<TDmDBF>();
    modulo->Create();
    Contexto().InstalaDmPdvFisc(std::move(modulo));
    ctx.mensagens.Expect(
        QStringLiteral("A operação foi impressa, mas não foi gravada no banco de dados.\rLance-a na retaguarda."),
        mtAlerta);
    // The withdrawal is printed once and yet reported as not recorded, so the result alone does
    // not tell whether paper came out.
    EXPECT_EQ(ExecutaOperacaoCaixa(ocSangria, 10.0, {}), TResultadoCaixa::NaoGravada);
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_Sangria")), 1);
    EXPECT_TRUE(DocumentosAnotados().empty()) << "nothing to wait for: table files keep no such record";
}

TEST_F(SangSupr, GavetaAbertaSoQuandoConfiguradaEFechada)
{
    const struct {
        const char* nome;
        const char* abrirGaveta;
        bool jaAberta;
        int acionamentos;
    } casos[] = {
        {"configurada e fechada", "S", false, 1}, {"ja aberta", "S", true, 0}, {"nao configurada", "N", false, 0}};
    for (const auto& c : casos) {
        ctx.params().LocalConfig.ABRIRGAVETA = QLatin1String(c.abrirGaveta);
        // Set for every case, because an earlier case may have left the drawer open.
        Altera([&c](simecf::Estado& e) { e.gavetaAberta = c.jaAberta; });
        // The call count runs on through the whole test, so each case looks only at its own
        // increase.
        const int antes = Quantas(QStringLiteral("Bematech_FI_AcionaGaveta"));
        EXPECT_EQ(ExecutaOperacaoCaixa(ocSuprimento, 1.0, {}), TResultadoCaixa::Gravada) << c.nome;
        EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_AcionaGaveta")) - antes, c.acionamentos) << c.nome;
    }
}

} // namespace
