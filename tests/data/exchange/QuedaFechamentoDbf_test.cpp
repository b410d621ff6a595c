// A whole closing on table files with stock updated online (history tables, orders, fiscal
// book, receivables and cash), its till killed after each of its writes: the next start
// takes the closing back to the coupon's sold items, whole as another reader sees them.
// Killed after the prepare, the closing waits for the printer's word: the start records it
// once when the printer closed the coupon, and otherwise cancels the coupon still open as
// it cancels any the printer holds.
#include "core/controle/CupomPendente.h"
#include "core/controle/FimCupomEmCurso.h"
#include "core/registros/classOperador.h"
#include "harness/ScriptedPrinter.h"
#include "platform/BaseFolder.h"

#include "QuedaFilho.h"
#include "VendaLoja.h"

namespace {

using namespace vendaloja;

const char* const kMarcadorQuedaFechamento = "VORPANE_QUEDA_FECHAMENTO_DBF";

class QuedaFechamentoDbf : public VendaLoja {
protected:
    // Coupon 000042 open on the printer, as the item steps left it.
    QuedaFechamentoDbf() : VendaLoja({}, std::make_unique<ScriptedPrinter>())
    {
        impressora().coo = 42;
        impressora().cupomAbertoNaImpressora = true;
    }

    ScriptedPrinter& impressora() const { return static_cast<ScriptedPrinter&>(ambiente.impressora()); }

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
        return RunChildTest(kMarcadorQuedaFechamento, QStringLiteral("QuedaFechamentoDbf.Filho"), ambiente.pasta.Path(),
                            120000, modo);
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

    // The next start as the till makes it: the module built (the journal settled) and handed
    // to the till, then the end of the coupon noted before the printer's command settled
    // with the printer.
    bool IniciaEConcluiFimDoCupom()
    {
        terminos = 0;
        Constroi();
        EXPECT_EQ(terminos, 0);
        Contexto().InstalaDmPdvFisc(std::move(dm));
        return ConcluiFimCupomEmCurso();
    }

    // The module closed, so that the snapshot reads what it left.
    QStringList RetratoAoSair() const
    {
        Contexto().InstalaDmPdvFisc(std::make_unique<FakeDatabase>());
        return RetratoSemChequesELivro();
    }
};

// The child, on its parent's base folder: "itens" only sells the items; "escrita:n" closes
// the coupon in the closing's transaction (n = 0: to its end, uncommitted, telling how many
// writes it made); "prepara" and "confirma" end that transaction so and are killed at once.
TEST_F(QuedaFechamentoDbf, Filho)
{
    const QString modo = qEnvironmentVariable(kMarcadorQuedaFechamento);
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
        ASSERT_TRUE(PreparaFimCupom(*dm, T("000042"), TFimCupom::Fechamento));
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

TEST_F(QuedaFechamentoDbf, MortaDepoisQueAImpressoraFechouOInicioGravaOFechamentoUmaVez)
{
    ASSERT_EQ(DescricaoFimCupom(T("000042"), TFimCupom::Fechamento), queda::kDescricaoFechamento);
    const auto inicio = queda::Guarda(ambiente.pasta);
    ASSERT_TRUE(Filho(QStringLiteral("confirma")).crashed);
    const QStringList confirmado = RetratoSemChequesELivro();
    queda::Restaura(ambiente.pasta, inicio);
    ASSERT_TRUE(Filho(QStringLiteral("prepara")).crashed);
    impressora().cupomAbertoNaImpressora = false; // closed, still the last document
    mensagens.Expect(T("O cupom 000042 foi encerrado pela impressora antes da queda do caixa; seu encerramento "
                       "foi gravado agora."),
                     mtInformacao);
    EXPECT_TRUE(IniciaEConcluiFimDoCupom());
    EXPECT_FALSE(ConcluiFimCupomEmCurso()) << "uma vez só";
    EXPECT_EQ(Diferencas(confirmado, RetratoAoSair()), QStringList{});
    EXPECT_EQ(Colunas(*conjunto, T("EnceOld"), {T("CUPOM"), T("FLAG")}), QStringList{T("000042 S")});
    EXPECT_EQ(lojadbf::FalhasXBase(*conjunto), QString());
}

// Killed at a write of the closing or after its prepare, the printer never closing the
// coupon: the start leaves the sold items, then cancels the coupon as it cancels any the
// printer holds open, which takes the tables back to before the sale.
TEST_F(QuedaFechamentoDbf, MortaAntesDeAImpressoraFecharOInicioCancelaOCupomAberto)
{
    const auto inicio = queda::Guarda(ambiente.pasta);
    const QStringList antesDaVenda = RetratoSemChequesELivro();
    ASSERT_TRUE(Filho(QStringLiteral("itens")).passed);
    const QStringList itensVendidos = RetratoSemChequesELivro();
    auto operador = std::make_unique<TOperador>();
    operador->SetCancelaCupomAtual(true);
    ambiente.controle().SetOperador(std::move(operador));
    for (const char* modo : {"escrita:1", "escrita:8", "prepara"}) {
        SCOPED_TRACE(modo);
        queda::Restaura(ambiente.pasta, inicio);
        ASSERT_TRUE(Filho(T(modo)).crashed);
        impressora().cupomAbertoNaImpressora = true;
        impressora().coo = 42;
        EXPECT_FALSE(IniciaEConcluiFimDoCupom());
        EXPECT_EQ(Diferencas(itensVendidos, RetratoSemChequesELivro()), QStringList{});
        EXPECT_EQ(CancelaCupomPendente(), TCancelamentoPendente::Cancelado);
        EXPECT_FALSE(impressora().cupomAbertoNaImpressora);
        EXPECT_EQ(Diferencas(antesDaVenda, RetratoAoSair()), QStringList{});
    }
    EXPECT_EQ(lojadbf::FalhasXBase(*conjunto), QString());
}

} // namespace
