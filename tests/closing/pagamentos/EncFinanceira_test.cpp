// The finance-company dialog over a fake register of companies: the financed total with the
// plan's fees, the instalment from the coefficient column, the adjustment limit, a second
// company for the rest, and what the closing record gains for each company accepted.
#include "closing/pagamentos/CalculoFinanciamento.h"
#include "closing/pagamentos/forms/EncFinanceira.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classFinanciamento.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// "07": one plan "P10" of 10 with an entry, coefficient 0,1 at 0 days, TAC 10 and
// insurance 5, adjustment limit 0,50. "08": the same plan without fees or limit. "09": no
// plans. "06": the plan of "07" with no coefficient filled in.
class BancoFinanceiras : public FakeDatabase {
public:
    QStandardItemModel lista;

    BancoFinanceiras()
    {
        // The lookup below names these same two columns, so a label changed here must be changed
        // there too.
        lista.setHorizontalHeaderLabels({QStringLiteral("CODFINANCEIRA"), QStringLiteral("DESCRICAO")});
        for (const char* c : {"06", "07", "08", "09"})
            lista.appendRow(
                {new QStandardItem(QLatin1String(c)), new QStandardItem(QStringLiteral("FIN ") + QLatin1String(c))});
    }

    TDescricaoLookup ConfiguraLookupFinanceiras() override
    {
        // The result points at the member list, which must therefore live as long as any lookup
        // built on it.
        return {&lista, QStringLiteral("CODFINANCEIRA"), QStringLiteral("DESCRICAO")};
    }
    std::unique_ptr<TFinanciamento> BuscaFinanceira(const QString& codigo) override
    {
        // An unknown code gives null, which is how "55" leads to the message that the company was
        // not found.
        if (codigo != u"06" && codigo != u"07" && codigo != u"08" && codigo != u"09")
            return nullptr;
        auto f = std::make_unique<TFinanciamento>();
        f->SetCodEmpresa(codigo);
        f->SetPlanos(std::make_unique<TColPlanos>());
        // "09" returns with an empty plan collection rather than null, so the dialog finds the
        // company and then complains about its plans.
        if (codigo == u"09")
            return f;
        const bool taxas = codigo == u"07" || codigo == u"06";
        f->SetLimiteAjusteParcela(taxas ? 0.5 : 0);
        auto plano = std::make_unique<TPlano>();
        plano->SetCodForma(QStringLiteral("1"));
        plano->SetCodPlano(QStringLiteral("P10"));
        plano->SetNumParcelas(10);
        plano->SetEntrada(QStringLiteral("S"));
        // The braces zero every coefficient, and "06" leaves them so, which makes its instalment
        // 0.
        TPlano::Coeficientes coeficientes{};
        if (codigo != u"06") {
            // The two filled columns differ on purpose: on 1000,00 this one gives an instalment of
            // 100,00 and the other 110,00, so a wrong column shows in the result.
            coeficientes[3] = 0.1;
            coeficientes[9] = 0.11;
        }
        plano->SetCoeficientesPorDia(coeficientes);
        plano->SetTac(taxas ? 10 : 0);
        plano->SetSeguroFinanciamento(taxas ? 5 : 0);
        f->GetPlanos()->Add(std::move(plano));
        return f;
    }
};

class EncFinanceira : public ::testing::Test {
protected:
    EncFinanceira()
    {
        // The fake goes into the shared context before the sale starts and before a dialog is
        // built, so lookups made from then on reach it.
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoFinanceiras>());
        ambiente.impressora().IniciaVenda();
    }
    ~EncFinanceira() override { ExpectNoTopLevelWindow(); }

    // The record is fetched anew on every call and dereferenced without a null check, so it needs
    // the sale started in the constructor.
    TEncerramento& enc() const { return *ambiente.impressora().Encerramento(); }

    // Amounts go in and come out in cents: 98500 stands for 985,00. The return value is the net
    // amount, without the fees. The expectation must be queued before InformaFinanciamento, which
    // does not return while the dialog is open.
    qint64 Abre(qint64 restante, const std::function<void(TFEncFinanceira*)>& acao)
    {
        ModalDriver driver;
        driver.Expect<TFEncFinanceira>([&](TFEncFinanceira* d) {
            acao(d);
            // An action may leave the dialog open, after a refusal or with a rest still to
            // finance; without this Escape the modal call would not end.
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFEncFinanceira dialogo;
        const qint64 liquido = dialogo.InformaFinanciamento(restante);
        EXPECT_TRUE(driver.Finish());
        return liquido;
    }
    static void Digita(QWidget* d, const char* nome, const QString& texto)
    {
        auto* campo = FindControl<QLineEdit>(d, QLatin1String(nome));
        campo->setFocus();
        // Selecting the old text makes the typing replace it; otherwise the new digits would be
        // mixed with an amount the dialog had already put there.
        campo->selectAll();
        TypeText(campo, texto);
    }
    static void Enter(QWidget* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Return); }
    static void F4(QWidget* d) { QTest::keyClick(KeyTarget(d), Qt::Key_F4); }
    static QString Texto(QWidget* d, const char* nome)
    {
        return FindControl<QLineEdit>(d, QLatin1String(nome))->text();
    }
    // Company code and amount, each confirmed with Enter.
    static void Financeira(QWidget* d, const char* codigo, const QString& valor)
    {
        // The amount is confirmed first, so it is already in place when Enter on the code brings
        // in the company and its plan.
        Digita(d, "VlrFinanciar", valor);
        Enter(d);
        Digita(d, "CodFinanc", QLatin1String(codigo));
        Enter(d);
    }

    SaleEnvironment ambiente;
};

// Net 985 plus TAC 10 and insurance 5 makes 1000; times 0,1 that is an instalment of 100,00. The
// ten instalments of a plan with entry show as 1 and 9, and 10 x 100,00 gives the 1000,00 total.
// The record keeps both the 1000 and the net 985.
TEST_F(EncFinanceira, TaxasEntramNoTotalEAParcelaSaiDoCoeficiente)
{
    QStringList vistos;
    const qint64 liquido = Abre(98500, [&](TFEncFinanceira* d) {
        Financeira(d, "07", QStringLiteral("985,00"));
        // The fields are read before F4, while they still show the calculation for this company.
        for (const char* nome : {"TotalFinanc", "EntradaF", "NumParc", "Mensalidade", "TotalParc", "CoeficienteMais0"})
            vistos << Texto(d, nome);
        F4(d);
    });
    EXPECT_EQ(vistos, (QStringList{"1000,00", "1", "9", "100,00", "1000,00", "0,1"}));
    EXPECT_EQ(liquido, 98500);
    EXPECT_DOUBLE_EQ(enc().GetVlrFinanceira(), 1000);
    EXPECT_DOUBLE_EQ(enc().GetVlrFinLiq(), 985);
    // A fatal check, because the next line dereferences the first item.
    ASSERT_EQ(enc().GetFinanciamentos()->Count(), 1);
    const TFinanciamento& f = *enc().GetFinanciamentos()->GetItem(0);
    EXPECT_EQ(f.GetPlano()->GetCodPlano(), QStringLiteral("P10"));
    EXPECT_DOUBLE_EQ(f.GetPlano()->GetCoeficiente(), 0.1);
    EXPECT_EQ(f.GetDiasPrimeiroVencimento(), 0);
    EXPECT_DOUBLE_EQ(f.GetValorMensalidade(), 100);
}

// The limit is tried twice: on the bare calculation with five amounts, then through the dialog,
// where a refused instalment falls back to the calculated one.
TEST_F(EncFinanceira, AjusteDaParcelaDentroDoLimite)
{
    const QString excede =
        QStringLiteral("O valor informado ultrapassa o limite de ajuste da parcela\rque é de R$0,50");
    struct Caso {
        const char* digitada;
        bool aceita;
    } casos[] = {{"100,60", false}, {"99,40", false}, {"100,40", true}, {"100,50", true}, {"99,50", true}};
    for (const Caso& c : casos) {
        // An empty text means accepted. Against 100.004 the value 99,50 is 0.504 away and still
        // passes, so the difference has to be judged in whole cents, from 100,00; 99,40 is 0,60
        // away and fails.
        EXPECT_EQ(CalculoFinanciamento::VerificaAjuste(LeNumeroBr(QLatin1String(c.digitada)), 100.004, 0.5).isEmpty(),
                  c.aceita)
            << c.digitada;
    }
    MessageScript mensagens;
    mensagens.Expect(excede, mtInformacao);
    QString depois;
    Abre(98500, [&](TFEncFinanceira* d) {
        Financeira(d, "07", QStringLiteral("985,00"));
        Digita(d, "Mensalidade", QStringLiteral("100,60"));
        Enter(d);
        // Read between the two attempts, since the accepted 100,40 overwrites the field next.
        depois = Texto(d, "Mensalidade");
        Digita(d, "Mensalidade", QStringLiteral("100,40"));
        Enter(d);
        F4(d);
    });
    EXPECT_EQ(depois, QStringLiteral("100,00"));
    ASSERT_EQ(enc().GetFinanciamentos()->Count(), 1);
    EXPECT_DOUBLE_EQ(enc().GetFinanciamentos()->GetItem(0)->GetValorMensalidade(), 100.4);
}

// Of 500,00, company "08" takes 200,00 and leaves 300,00. A second "08" is refused, then 300,01
// for being one cent over the rest, and "07" takes exactly 300,00. The net sum is 500, with only
// "07" adding fees.
TEST_F(EncFinanceira, SegundaFinanceiraParaORestanteEAMesmaRecusada)
{
    MessageScript mensagens;
    QString restanteMostrado;
    const qint64 liquido = Abre(50000, [&](TFEncFinanceira* d) {
        Financeira(d, "08", QStringLiteral("200,00"));
        F4(d);
        // F4 with money still to finance keeps the dialog open, and the amount field now offers
        // the rest.
        restanteMostrado = Texto(d, "VlrFinanciar");
        mensagens.Expect(QStringLiteral("Financiamento já informado!"), mtInformacao);
        Financeira(d, "08", QStringLiteral("100,00"));
        F4(d);
        // Settling the script after each refusal ties a message to the step that caused it.
        mensagens.VerifyAndClear();
        mensagens.Expect(QStringLiteral("O valor informado é superior ao restante."), mtInformacao);
        Digita(d, "VlrFinanciar", QStringLiteral("300,01"));
        Enter(d);
        mensagens.VerifyAndClear();
        Financeira(d, "07", QStringLiteral("300,00"));
        F4(d);
    });
    EXPECT_EQ(restanteMostrado, QStringLiteral("300,00"));
    EXPECT_EQ(liquido, 50000);
    EXPECT_EQ(enc().GetFinanciamentos()->Count(), 2);
    EXPECT_DOUBLE_EQ(enc().GetVlrFinanceira(), 515) << "200 + 300 + TAC 10 + insurance 5";
    EXPECT_DOUBLE_EQ(enc().GetVlrFinLiq(), 500);
}

TEST_F(EncFinanceira, FinanceiraInexistenteOuSemPlanos)
{
    MessageScript mensagens;
    // The third message belongs to the key pressed in the plan box while no company has been
    // accepted, not to a third code.
    mensagens.Expect(QStringLiteral("Financeira não encontrada!"), mtAlerta)
        .Expect(QStringLiteral("Não existem planos cadastrados para esta financeira!"), mtAlerta)
        .Expect(QStringLiteral("Financeira não encontrada!"), mtAlerta);
    bool focoNoCodigo = false;
    Abre(10000, [&](TFEncFinanceira* d) {
        Financeira(d, "55", QStringLiteral("100,00"));
        Financeira(d, "09", QStringLiteral("100,00"));
        auto* plano = FindControl<QComboBox>(d, QStringLiteral("MostraPlano"));
        plano->setFocus();
        QTest::keyClick(plano, Qt::Key_A);
        // The focus is read while the dialog is still open: after the last refusal it must be back
        // on the code.
        focoNoCodigo = d->focusWidget() == FindControl<QLineEdit>(d, QStringLiteral("CodFinanc"));
    });
    EXPECT_TRUE(focoNoCodigo);
    EXPECT_EQ(enc().GetFinanciamentos()->Count(), 0);
}

// A plan whose coefficients were never filled in gives instalments of nothing: OK refuses
// it, nothing is financed, and another company is still accepted.
TEST_F(EncFinanceira, PlanoSemCoeficienteRecusadoNoOk)
{
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("O valor total das parcelas deve ser superior a 0(Zero)!"), mtAlerta);
    QString mensalidade, totalParc;
    // These start at -1 because 0 is the expected answer: an action that did not run would
    // otherwise pass.
    double financiadoAntes = -1;
    int empresasAntes = -1;
    const qint64 liquido = Abre(98500, [&](TFEncFinanceira* d) {
        Financeira(d, "06", QStringLiteral("985,00"));
        mensalidade = Texto(d, "Mensalidade");
        totalParc = Texto(d, "TotalParc");
        F4(d);
        // Read after the refusal and before the second company, whose acceptance fills the same
        // record.
        financiadoAntes = enc().GetVlrFinanceira();
        empresasAntes = enc().GetFinanciamentos()->Count();
        mensagens.VerifyAndClear();
        Financeira(d, "08", QStringLiteral("985,00"));
        F4(d);
    });
    EXPECT_EQ(mensalidade, QStringLiteral("0,00"));
    EXPECT_EQ(totalParc, QStringLiteral("0,00"));
    EXPECT_DOUBLE_EQ(financiadoAntes, 0);
    EXPECT_EQ(empresasAntes, 0);
    EXPECT_EQ(liquido, 98500);
    ASSERT_EQ(enc().GetFinanciamentos()->Count(), 1);
    EXPECT_EQ(enc().GetFinanciamentos()->GetItem(0)->GetCodEmpresa(), QStringLiteral("08"));
    // "08" has no fees, so the financed total equals the net 985; a leftover from "06" would add
    // its 15.
    EXPECT_DOUBLE_EQ(enc().GetVlrFinanceira(), 985);
}

} // namespace
