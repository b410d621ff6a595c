// The DP20 Plus cheque printer over libBEMADP32.so and the simulated printer's cheque record.
#include "PerifericoTeste.h"

#include "closing/kit/ImpressoraCheque.h"
#include "core/config/Contexto.h"
#include "devices/kit/FuncoesBiblioteca.h"
#include "devices/perifericos/classBematechDP20Plus.h"
#include "fabricas/Fabricas.h"
#include "harness/ChildTest.h"
#include "standins/simecf/ImpressoraSimulada.h"

#include <QtCore/QLocale>

namespace {

// Prints cheques on the DP20 Plus and checks the answer, the library calls in the log and the
// cheques the simulated printer recorded. Most tests share a fixture that enables the cheque
// printer in the INI, and they set the fault and the expected message before printing. One test
// goes through the cheque dialog instead, with the printer installed in the context. The absent
// library is tried in a child process, which the parent test starts and which this environment
// variable tells apart from an ordinary run.
const char* const kFilhoSemBiblioteca = "VORPANE_TESTE_DP20_SEM_BIBLIOTECA";
const QString kImprime = QStringLiteral("Bematech_DP_ImprimeCheque");
const QString kComunicacao = QStringLiteral("Erro de Comunicação com a Impressora");

class BematechDP20Plus : public teste_periferico::PerifericoTeste {
protected:
    // The INI holds the bare port number 3, and the library is expected to be given COM3.
    BematechDP20Plus()
        : PerifericoTeste(IniBuilder::Default()
                              .Set(QStringLiteral("IMPCHEQUES"), QStringLiteral("USAIMPCHEQUES"), 1)
                              .Set(QStringLiteral("IMPCHEQUES"), QStringLiteral("PORTA"), QStringLiteral("3")),
                          {QStringLiteral(VORPANE_BEMADP32)})
    {
    }
    // The defaults make a cheque that prints. The bank has four digits here, and the library is
    // expected to receive 341 for 0341.
    bool Cheque(const QString& banco = QStringLiteral("0341"), double valor = 1500.0)
    {
        return impressora.ImprimeCheque(banco, QStringLiteral("LOJA"), valor, QStringLiteral("CURITIBA"),
                                        QDate(2024, 3, 5), QStringLiteral("BOM PARA 05/04/2024"));
    }

    TBemaDP20Plus impressora;
};

} // namespace

TEST_F(BematechDP20Plus, ChequeGoesToTheRecordInEveryLocale)
{
    // A coupon open on the fiscal printer does not hold the cheque printer back.
    Altera([](simecf::Estado& e) { simecf::ImpressoraSimulada(e).AbreCupom(QString()); });
    int i = 0;
    for (const char* local : {"C", "pt_BR"}) {
        // The default locale belongs to the whole process, so it is saved here and put back right
        // after the print; otherwise later tests would run under pt_BR.
        const QLocale anterior;
        QLocale::setDefault(QLocale(QLatin1String(local)));
        const bool impresso = Cheque();
        QLocale::setDefault(anterior);
        EXPECT_TRUE(impresso) << local;
        // The amount keeps its decimal comma and two places in both locales, the date goes as
        // ddMMyyyy, and the empty last argument is the message.
        EXPECT_EQ(Chamadas(kImprime).value(i++), QStringLiteral("341|1500,00|LOJA|CURITIBA|05032024|=1")) << local;
    }
    const simecf::Estado e = Estado();
    ASSERT_EQ(e.cheques.size(), 2);
    EXPECT_EQ(e.cheques[1].banco, QStringLiteral("341"));
    // The record holds cents: 1500.00 becomes 150000.
    EXPECT_EQ(e.cheques[1].valor, 150000);
    EXPECT_EQ(e.cheques[1].data, QDate(2024, 3, 5));
    EXPECT_EQ(e.cheques[1].mensagem, QString()) << "the dialog's message is not printed";
    // Index 1 is the second cheque's opening: the port is opened again for it, having been closed
    // after the first.
    EXPECT_EQ(Chamadas(QStringLiteral("Bematech_DP_IniciaPorta")).value(1), QStringLiteral("COM3=1"));
    EXPECT_TRUE(e.impressoraCheque.porta.isEmpty()) << "closed after the cheque";
}

TEST_F(BematechDP20Plus, FailureShowsItsMessageClosesThePortAndAnswersFalse)
{
    struct Caso {
        const char* nome;
        QString banco;
        QString funcao; // the fault's function, none for a bank the printer lacks
        QString efeito;
        int codigo;
        QString mensagem;
        // Print calls the case adds to the log: one even when the print fails, since it is not
        // repeated, and none when the port does not open.
        int impressoes;
    } casos[] = {
        {"banco fora da tabela", QStringLiteral("0998"), {}, {}, 0, QStringLiteral("Banco não localizado"), 1},
        {"parâmetro recusado", QStringLiteral("0341"), kImprime, QStringLiteral("recusa"), -2,
         QStringLiteral("Parâmetro Inválido"), 1},
        {"sem resposta", QStringLiteral("0341"), kImprime, QStringLiteral("semResposta"), -1, kComunicacao, 1},
        {"porta que não abre", QStringLiteral("0341"), QStringLiteral("Bematech_DP_IniciaPorta"),
         QStringLiteral("recusa"), -1, kComunicacao, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int antes = int(Chamadas(kImprime).size());
        if (!c.funcao.isEmpty())
            Falha(c.funcao, c.efeito, c.codigo);
        ctx.mensagens.Expect(c.mensagem, mtInformacao);
        EXPECT_FALSE(Cheque(c.banco));
        // Checked inside the loop, so that a message owed by one case cannot be met by the next.
        ctx.mensagens.VerifyAndClear();
        EXPECT_EQ(Chamadas(kImprime).size() - antes, c.impressoes);
        // The close is the last call even in the case where the opening itself was refused.
        EXPECT_EQ(Sequencia().last(), QStringLiteral("Bematech_DP_FechaPorta"));
        EXPECT_TRUE(Estado().impressoraCheque.porta.isEmpty());
    }
    EXPECT_TRUE(Estado().cheques.isEmpty());
}

TEST_F(BematechDP20Plus, LostReplyIsReportedAndNeverPrintedAgain)
{
    // This fault loses only the reply, after the cheque has been printed; with "semResposta" above
    // no cheque is recorded. The driver gets a communication error in both cases, so sending again
    // could print a second cheque.
    Falha(kImprime, QStringLiteral("respostaPerdida"));
    ctx.mensagens.Expect(kComunicacao, mtInformacao);
    EXPECT_FALSE(Cheque());
    EXPECT_EQ(Chamadas(kImprime).size(), 1);
    EXPECT_EQ(Estado().cheques.size(), 1) << "the printer did print it";
}

TEST_F(BematechDP20Plus, ChequeDialogPrintsThroughTheStartUpPrinter)
{
    RegistraFabricas();
    // LocalizaImpressoraCheque returns a callable, and the second pair of parentheses runs it. The
    // dialog prints through the printer installed here, not through the fixture's own impressora.
    Contexto().InstalaImpressoraCheque(LocalizaImpressoraCheque()());
    // The dialog takes date and message before payee and city, an order unlike that of
    // ImprimeCheque; the record below shows that each value reaches its own field.
    EXPECT_TRUE(DialogosFechamento::ImprimeChequeDP20.Abre(QStringLiteral("0001"), 10.0, QDate(2024, 3, 5),
                                                           QStringLiteral("BOM PARA 05/04/2024"),
                                                           QStringLiteral("LOJA"), QStringLiteral("CURITIBA")));
    ASSERT_EQ(Estado().cheques.size(), 1);
    EXPECT_EQ(Estado().cheques[0].banco, QStringLiteral("001"));
    EXPECT_EQ(Estado().cheques[0].favorecido, QStringLiteral("LOJA"));
    EXPECT_EQ(Estado().cheques[0].cidade, QStringLiteral("CURITIBA"));
}

// The library is loaded once per process: its absence is seen in a process of its own.
TEST(BematechDP20PlusFilho, SemBiblioteca)
{
    if (qEnvironmentVariableIsEmpty(kFilhoSemBiblioteca))
        GTEST_SKIP() << "run as the child of BematechDP20PlusSemBiblioteca.TextoExatoAoDialogo";
    DriverContext ctx;
    RegistraFabricas();
    Contexto().InstalaImpressoraCheque(LocalizaImpressoraCheque()());
    TBemaDP20Plus impressora;
    try {
        impressora.CarregaDll();
        // Without this a load that succeeds would skip the catch and let the test go on unnoticed.
        ADD_FAILURE() << "loaded without the library";
    } catch (const ErroCarregaDll& e) {
        EXPECT_EQ(e.Texto(), QStringLiteral("Não foi possível carregar a biblioteca BEMADP32.DLL!\rA impressora de "
                                            "cheques pode não funcionar corretamente."));
    }
    ctx.mensagens.Expect(TBemaDP20Plus::TextoFalhaCarregaDll(), mtErro);
    EXPECT_FALSE(DialogosFechamento::ImprimeChequeDP20.Abre(QStringLiteral("0341"), 10.0, QDate(2024, 3, 5), QString(),
                                                            QStringLiteral("LOJA"), QStringLiteral("CURITIBA")))
        << "shown on the cheque dialog, never thrown into it";
}

TEST(BematechDP20PlusSemBiblioteca, TextoExatoAoDialogo)
{
    // A child that reached this test would otherwise start a child of its own.
    if (!qEnvironmentVariableIsEmpty(kFilhoSemBiblioteca))
        GTEST_SKIP() << "the child runs only its own test";
    TempBaseFolder pasta;
    const ChildRun filho =
        RunChildTest(kFilhoSemBiblioteca, QStringLiteral("BematechDP20PlusFilho.SemBiblioteca"), pasta.Path());
    EXPECT_TRUE(filho.finished);
    EXPECT_TRUE(filho.passed) << filho.output.toStdString();
}
