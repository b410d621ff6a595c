// A whole closing on table files with stock updated online (history tables, orders, fiscal
// book, receivables and cash), its till killed after each of its writes: the next start
// takes the closing back to the coupon's sold items, whole as another reader sees them.
// Killed after the prepare, the closing waits for the printer's word and is recorded once.
#include "platform/BaseFolder.h"

#include "QuedaFilho.h"
#include "VendaLoja.h"

namespace {

using namespace vendaloja;

const char* const kMarcador = "VORPANE_QUEDA_FECHAMENTO_DBF";
const QString kDescricao = QStringLiteral("VORPANE ECF EMPRESA 01 PDV 0001 CUPOM 000042 FECHAMENTO");

class QuedaFechamentoDbf : public VendaLoja {
protected:
    // Two items sold and committed, as the item steps leave them, then the closing in cash.
    void VendeEPreparaFechamento()
    {
        Constroi();
        AbreCupom();
        Vende(T("1"));
        Vende(T("2"));
        enc().SetVlrDinheiro(100);
    }

    ChildRun Filho(const QString& modo) const
    {
        return RunChildTest(kMarcador, QStringLiteral("QuedaFechamentoDbf.Filho"), ambiente.pasta.Path(), 120000,
                            modo);
    }

    void MorreNasEscritas(int primeira, int passo);

    // The next start: nothing shown, nothing ending, and what the tables then hold.
    QStringList Reinicia()
    {
        terminos = 0;
        Constroi();
        dm.reset();
        EXPECT_EQ(terminos, 0);
        return RetratoSemChequesELivro();
    }
};

// The child, on its parent's base folder: "itens" only sells the items; "escrita:n" closes
// the coupon in the closing's transaction (n = 0: to its end, uncommitted, telling how many
// writes it made); "prepara" and "confirma" end that transaction so and are killed at once.
TEST_F(QuedaFechamentoDbf, Filho)
{
    const QString modo = qEnvironmentVariable(kMarcador);
    if (modo.isEmpty())
        GTEST_SKIP() << "runs only as the child of the closing's crash tests on table files";
    plataforma::DefinePastaBase(qEnvironmentVariable("VORPANE_HOME"));
    VendeEPreparaFechamento();
    if (modo == u"itens")
        return;
    queda::ContaEscritas(modo.startsWith(u"escrita:") ? modo.section(u':', 1).toInt() : 0);
    dm->IniciaTransacao(1);
    ASSERT_TRUE(dm->FinalizaCupomBanco());
    queda::InformaEscritas();
    if (modo == u"prepara") {
        dm->PreparaTransacao(1, kDescricao);
        std::raise(SIGKILL);
    }
    if (modo == u"confirma") {
        dm->ConfirmaTransacao(1);
        std::raise(SIGKILL);
    }
    // The unit is left as a power cut leaves it, for the next start to settle.
    std::raise(SIGKILL);
}

// Killed after every `passo`-th write of the closing from the `primeira`: each start brings
// the tables back to the sold items.
void QuedaFechamentoDbf::MorreNasEscritas(int primeira, int passo)
{
    const auto inicio = queda::Guarda(ambiente.pasta);
    ASSERT_TRUE(Filho(QStringLiteral("itens")).passed);
    const QStringList itensVendidos = RetratoSemChequesELivro();
    queda::Restaura(ambiente.pasta, inicio);
    const ChildRun inteira = Filho(QStringLiteral("escrita:0"));
    ASSERT_TRUE(inteira.crashed) << inteira.output.toStdString();
    const int escritas = queda::Escritas(inteira);
    ASSERT_GT(escritas, 10) << inteira.output.toStdString();
    EXPECT_EQ(Reinicia(), itensVendidos) << "o fechamento inteiro, sem confirmar";
    for (int n = primeira; n <= escritas; n += passo) {
        SCOPED_TRACE(n);
        queda::Restaura(ambiente.pasta, inicio);
        const ChildRun run = Filho(QStringLiteral("escrita:%1").arg(n));
        ASSERT_TRUE(run.crashed) << run.output.toStdString();
        ASSERT_EQ(Diferencas(itensVendidos, Reinicia()), QStringList{});
        if (n % 10 == primeira || n + passo > escritas) {
            EXPECT_EQ(lojadbf::FalhasXBase(*conjunto), QString());
        }
    }
}

// Two halves, so neither outlasts a busy machine's limit for one test.
TEST_F(QuedaFechamentoDbf, MortaDepoisDeCadaEscritaImparDoFechamentoVoltaAosItensVendidos)
{
    MorreNasEscritas(1, 2);
}

TEST_F(QuedaFechamentoDbf, MortaDepoisDeCadaEscritaParDoFechamentoVoltaAosItensVendidos)
{
    MorreNasEscritas(2, 2);
}

TEST_F(QuedaFechamentoDbf, MortaDepoisDoPreparoGravaOFechamentoUmaVezQuandoAImpressoraFechou)
{
    const auto inicio = queda::Guarda(ambiente.pasta);
    ASSERT_TRUE(Filho(QStringLiteral("confirma")).crashed);
    const QStringList confirmado = RetratoSemChequesELivro();
    queda::Restaura(ambiente.pasta, inicio);
    ASSERT_TRUE(Filho(QStringLiteral("prepara")).crashed);
    Constroi();
    EXPECT_EQ(terminos, 0);
    EXPECT_EQ(dm->ResolveTransacoesPreparadas(kDescricao, true), 1);
    EXPECT_EQ(dm->ResolveTransacoesPreparadas(kDescricao, true), 0) << "uma vez só";
    dm.reset();
    EXPECT_EQ(Diferencas(confirmado, RetratoSemChequesELivro()), QStringList{});
    EXPECT_EQ(Colunas(*conjunto, T("EnceOld"), {T("CUPOM"), T("FLAG")}), QStringList{T("000042 S")});
    EXPECT_EQ(lojadbf::FalhasXBase(*conjunto), QString());
}

} // namespace
