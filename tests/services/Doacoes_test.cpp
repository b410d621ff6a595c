// The donation typed into the real dialog over the Bematech stand-in and a real till database:
// the receipt on the paper, the cash movement and the document row committed together, and
// what a refusal, a failure after the print and Esc leave.
#include "closing/CaixaBematechTeste.h"

#include "core/config/forms/NumEdit.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "services/forms/Doacoes.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <functional>

namespace {

using Linhas = TestDatabase::Lidas;

// Start of the message shown when the donation fails before anything is printed; the reason is
// appended to it.
const QString kErroDoacao = QStringLiteral("Erro ao gravar a doação para a Entidade Filantrópica.\rMotivo: ");

// Only the document write fails. The cash movement still goes through the real module, so a test
// can see whether that earlier write is undone too.
class ModuloSemDocumento : public TDmFireBird {
public:
    void GravaDocumentoEmitido(const TDemaisDocumentos&) override
    {
        // This text comes back after "Motivo:" in the message the operator sees.
        throw ErroBancoDados(QStringLiteral("disco cheio"));
    }
};

// The cash movement's write lets window messages run, as a slow database does: a second
// Enter arrives there, after the first one's press started the donation and before its
// receipt prints.
class ModuloComSegundoEnter : public TDmFireBird {
public:
    void GravaMovimentoCaixa(const QString& historico, const QString& documento, double valor,
                             const QString& conta) override
    {
        // The flag is raised before the key is sent, so a donation started again by that key would
        // not send yet another one from here.
        if (!segundoEnter) {
            segundoEnter = true;
            // The key goes where a real one would: to the focused control or, when nothing has
            // focus, to the modal dialog.
            QWidget* alvo =
                QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeModalWidget();
            QTest::keyClick(alvo, Qt::Key_Return);
        }
        // The real write still follows, so the test can count the rows left in the database.
        TDmFireBird::GravaMovimentoCaixa(historico, documento, valor, conta);
    }
    bool segundoEnter = false;
};

// Doa drives the dialog through one donation, and the tests then compare the printer's state and
// calls with the rows in the database.
class Doacoes : public teste_caixa::CaixaBematechTeste {
protected:
    void SetUp() override
    {
        CaixaBematechTeste::SetUp();
        TParamsEcf& p = ctx.params();
        // With this account filled in, a donation also writes a cash movement. One test clears it
        // to get the document row alone.
        p.Farmacias.CONTACXADOACOES = QStringLiteral("1.01.05");
        p.Doacoes.CODTOTALNFISCDOACOES = QStringLiteral("01");
        p.Doacoes.DESCNFISCDOACOES = QStringLiteral("Doacao");
        p.Doacoes.CODIGOFORMAPAGDOACOES = QStringLiteral("01");
        p.Doacoes.DESCRICAOFORMAPAGDOACOES = QStringLiteral("Dinheiro");
    }

    static TNumEdit* Valor(QWidget* d) { return FindControl<TNumEdit>(d, QStringLiteral("VlrDoacao")); }

    // Types the amount and presses "&OK" with Enter; `depois` acts on the dialog while it is
    // still open and must close it.
    bool Doa(const QString& valor, const std::function<void(TFDoacoes*)>& depois = {})
    {
        bool aberto = false;
        ModalDriver modal;
        modal.Expect<TFDoacoes>([&](TFDoacoes* d) {
            // The digits go straight to the amount field, whichever control has the focus when the
            // dialog opens.
            QTest::keyClicks(Valor(d), valor);
            // The first Enter leaves the amount field and the second, sent to the control that
            // then has the focus, presses OK.
            QTest::keyClick(Valor(d), Qt::Key_Return);
            QTest::keyClick(KeyTarget(d), Qt::Key_Return);
            // Read before `depois` closes the dialog. The value returned is false when the
            // donation itself closed it and true when it stayed up.
            aberto = d->isVisible();
            if (depois)
                depois(d);
        });
        TFDoacoes dialogo;
        dialogo.Executa();
        EXPECT_TRUE(modal.Finish());
        ExpectNoTopLevelWindow();
        return aberto;
    }

    // The column order here is the order of the values in the rows the tests expect.
    Linhas Movimentos()
    {
        return banco.Le(QStringLiteral("Movimen"), {QStringLiteral("Historico"), QStringLiteral("NumDocOrig"),
                                                    QStringLiteral("ValorMov"), QStringLiteral("ContaCx")});
    }
};

TEST_F(Doacoes, DezReaisImprimemORecibeEGravamMovimentoEDocumento)
{
    // The counters are taken before and after, so the test depends on their change and not on
    // where the simulated printer starts.
    const simecf::Estado antes = Estado();
    EXPECT_FALSE(Doa(QStringLiteral("10,00")));
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.gnf, antes.gnf + 1);
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_RecebimentoNaoFiscal")), 1);
    // Padded with zeros to six digits: a counter of 12 would give 000012. The movement is written
    // before the receipt prints, so it carries the counter from before, while the document row
    // carries those read afterwards.
    const std::string coo = QStringLiteral("%1").arg(antes.coo, 6, 10, QLatin1Char('0')).toStdString();
    EXPECT_EQ(Movimentos(), (Linhas{{"REF. DOAÇÃO CUPOM " + coo + " DO DIA 15/03/24", "5601" + coo, "10", "1.01.05"}}));
    EXPECT_EQ(Documentos(), (Linhas{{std::to_string(depois.coo), std::to_string(depois.gnf), "0", "0", "CN",
                                     "15/03/2024", "10:00:00"}}));
    // The receipt's cash is in the printer's day total of the form: the row keeps it for R07.
    const auto dinheiro = [](const simecf::Estado& e) { return e.dia.formas.value(e.formas.indexOf(u"Dinheiro")); };
    // The printer's totals are in cents, so 10,00 adds 1000.
    EXPECT_EQ(dinheiro(depois) - dinheiro(antes), 1000);
    EXPECT_EQ(banco.Le(QStringLiteral("demaisdocumentosecf"),
                       {QStringLiteral("MeioPagamento"), QStringLiteral("ValorPagamento")}),
              (Linhas{{"Dinheiro", "10"}}));
}

// An empty account skips the cash movement but not the document row, since the receipt was printed
// all the same.
TEST_F(Doacoes, SemContaSoODocumento)
{
    ctx.params().Farmacias.CONTACXADOACOES.clear();
    EXPECT_FALSE(Doa(QStringLiteral("10,00")));
    EXPECT_TRUE(Movimentos().empty());
    EXPECT_EQ(Documentos().size(), 1u);
}

TEST_F(Doacoes, ValorZeroNaoChamaAImpressora)
{
    ctx.mensagens.Expect(QStringLiteral("O valor da doação não pode ser menor ou igual a zero."), mtInformacao);
    // Starts at -1 so that the 0 expected below proves the field was really read.
    double valor = -1;
    EXPECT_TRUE(Doa(QStringLiteral("0"), [&](TFDoacoes* d) {
        valor = Valor(d)->Value();
        // One Esc is enough here: the amount is already zero, so there is nothing left to clear
        // first.
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    }));
    EXPECT_EQ(valor, 0);
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_RecebimentoNaoFiscal")), 0);
}

// The movement is written before the print is attempted, so the empty table shows that the refusal
// rolled it back. The amount returns to zero and the dialog stays open for another try.
TEST_F(Doacoes, ImpressoraRecusaDesfazTudoEODialogoFica)
{
    Falha(QStringLiteral("Bematech_FI_RecebimentoNaoFiscal"), QStringLiteral("recusa"));
    EsperaRecusa();
    ctx.mensagens.Expect(kErroDoacao + QStringLiteral("Erro ao imprimir o comprovante de doação."), mtInformacao);
    double valor = -1;
    EXPECT_TRUE(Doa(QStringLiteral("10,00"), [&](TFDoacoes* d) {
        valor = Valor(d)->Value();
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    }));
    EXPECT_EQ(valor, 0);
    EXPECT_TRUE(Movimentos().empty());
    EXPECT_TRUE(Documentos().empty());
}

// The paper is already out when the document write fails. Both writes are undone, and the message
// is an alert saying that the operation was printed but not recorded.
TEST_F(Doacoes, FalhaDepoisDaImpressaoAvisaEFecha)
{
    InstalaModulo(std::make_unique<ModuloSemDocumento>());
    ctx.mensagens.Expect(
        QStringLiteral("A operação foi impressa, mas não foi gravada no banco de dados.\rMotivo: disco cheio"),
        mtAlerta);
    EXPECT_FALSE(Doa(QStringLiteral("10,00"))) << "another try would print a second receipt";
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_RecebimentoNaoFiscal")), 1);
    EXPECT_TRUE(Movimentos().empty());
}

// The first Esc only clears a typed amount; the second, with the amount at zero, closes the
// dialog, and Executa returns false.
TEST_F(Doacoes, EscZeraEDepoisFecha)
{
    double depoisDoPrimeiro = -1;
    bool abertoDepoisDoPrimeiro = false;
    ModalDriver modal;
    modal.Expect<TFDoacoes>([&](TFDoacoes* d) {
        QTest::keyClicks(Valor(d), QStringLiteral("10,00"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        depoisDoPrimeiro = Valor(d)->Value();
        abertoDepoisDoPrimeiro = d->isVisible();
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    TFDoacoes dialogo;
    EXPECT_FALSE(dialogo.Executa());
    EXPECT_TRUE(modal.Finish());
    EXPECT_EQ(depoisDoPrimeiro, 0);
    EXPECT_TRUE(abertoDepoisDoPrimeiro);
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_RecebimentoNaoFiscal")), 0);
}

TEST_F(Doacoes, DoisEnterNaImpressaoUmRecibo)
{
    auto modulo = std::make_unique<ModuloComSegundoEnter>();
    // The plain pointer is taken before ownership moves into InstalaModulo, to read the flag once
    // the donation is over.
    const ModuloComSegundoEnter* segundo = modulo.get();
    InstalaModulo(std::move(modulo));
    EXPECT_FALSE(Doa(QStringLiteral("10,00")));
    // Proves that the second Enter was really sent; without it a single receipt would show
    // nothing.
    EXPECT_TRUE(segundo->segundoEnter);
    EXPECT_EQ(Quantas(QStringLiteral("Bematech_FI_RecebimentoNaoFiscal")), 1);
    EXPECT_EQ(Movimentos().size(), 1u);
    EXPECT_EQ(Documentos().size(), 1u);
}

} // namespace
