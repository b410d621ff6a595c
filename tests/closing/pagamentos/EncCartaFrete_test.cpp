// The freight-letter dialog over a fake register: the three refusals, the value used never
// above what is still to pay, the letter's write-off key, and the receivable each contract
// kind makes of the letter.
#include "closing/pagamentos/forms/EncCartaFrete.h"
#include "core/config/Contexto.h"
#include "core/config/FuncoesNumeros.h"
#include "core/config/classParamEcf.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartaFrete.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classReceber.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// A query result held in memory. As with a real cursor, the caller tests Eof before reading:
// FieldByName indexes the current row with no bounds check, and an empty list is at its end from
// the start.
class CursorFixo : public TCursorLinhas {
public:
    explicit CursorFixo(std::vector<QVariantMap> linhas) : linhas_(std::move(linhas)) {}
    bool Eof() const override { return atual_ >= linhas_.size(); }
    void Next() override { ++atual_; }
    QVariant FieldByName(const QString& campo) const override
    {
        // Field names are compared without regard to case, which a QVariantMap lookup would not
        // do, so a test may write "codprazo" or "TipoPagto". An absent field gives an invalid
        // QVariant.
        for (auto it = linhas_[atual_].cbegin(); it != linhas_[atual_].cend(); ++it)
            if (it.key().compare(campo, Qt::CaseInsensitive) == 0)
                return it.value();
        return {};
    }

private:
    std::vector<QVariantMap> linhas_;
    size_t atual_ = 0;
};

// Answers the dialog's queries from the public members, which a test may change between two
// dialogs because they are read again on each query.
class BancoCartas : public FakeDatabase {
public:
    // An empty map stands for a customer without a contract: the cursor then has no rows.
    QVariantMap contrato;
    // Holds document numbers alone; the other two arguments of the check are ignored.
    QSet<QString> usadas;
    QStringList transportadoras;
    std::unique_ptr<TCursorLinhas> BuscaContratoCliente(const QString& codCliente) override
    {
        // Logged so that a test can check the form in which the customer code reaches the query.
        diario << QStringLiteral("BuscaContratoCliente(%1)").arg(codCliente);
        return std::make_unique<CursorFixo>(contrato.isEmpty() ? std::vector<QVariantMap>{}
                                                               : std::vector<QVariantMap>{contrato});
    }
    std::unique_ptr<TCursorLinhas> BuscaTransportadoras() override
    {
        std::vector<QVariantMap> linhas;
        for (const QString& nome : transportadoras)
            linhas.push_back({{QStringLiteral("NOME"), nome}});
        return std::make_unique<CursorFixo>(std::move(linhas));
    }
    bool VerificaCartaFreteNaoUsada(const QString&, const QString& documento, const QString&) override
    {
        // True means the letter is still free, hence the negation.
        return !usadas.contains(documento);
    }
    std::unique_ptr<TCondPag> BuscaCondPag(const QString& codPrazo) override
    {
        // Whatever the code, the condition has one parcel at 30 days, so a contract paid by term
        // gives a single parcel to check.
        auto cond = std::make_unique<TCondPag>();
        cond->SetCodigo(codPrazo);
        cond->SetNumParcelas(1);
        cond->SetDias(1, 30);
        return cond;
    }
};

class EncCartaFrete : public ::testing::Test {
protected:
    EncCartaFrete()
    {
        auto banco = std::make_unique<BancoCartas>();
        // The raw pointer is taken before ownership moves to the context. It does not own the
        // database and is valid while the context keeps it installed.
        banco_ = banco.get();
        Contexto().InstalaDmPdvFisc(std::move(banco));
        ambiente.impressora().IniciaVenda();
        ambiente.params().LocalConfig.PDV = QStringLiteral("01");
        auto cliente = std::make_unique<TCliente>();
        // Left without padding on purpose of the checks below: the letter keeps "123", while the
        // contract query receives "00000123".
        cliente->SetCodCliente(QStringLiteral("123"));
        enc().SetCliente(std::move(cliente));
    }
    // Run after each test, so a dialog or popup left open is reported by the test that left it.
    ~EncCartaFrete() override { ExpectNoTopLevelWindow(); }

    TEncerramento& enc() const { return *ambiente.impressora().Encerramento(); }
    TReceber& receber() const { return *enc().GetReceber(); }

    // Opens the dialog with the amount still to pay in centavos, runs the action and returns the
    // total of the letters. Capturing the action by reference is enough here, because the driver
    // finishes before this method returns. Esc closes a dialog that a refusal kept open.
    qint64 Abre(qint64 aPagar, const std::function<void(TFEncCartaFrete*)>& acao)
    {
        ModalDriver driver;
        driver.Expect<TFEncCartaFrete>([&](TFEncCartaFrete* d) {
            acao(d);
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFEncCartaFrete dialogo;
        const qint64 total = dialogo.InformaCartasFrete(aPagar);
        EXPECT_TRUE(driver.Finish());
        return total;
    }
    static void Digita(QWidget* d, const char* nome, const QString& texto)
    {
        auto* campo = FindControl<QLineEdit>(d, QLatin1String(nome));
        campo->setFocus();
        // Several letters may be typed in one dialog; without clearing, the new text would be
        // added to the old.
        campo->clear();
        TypeText(campo, texto);
    }
    // Types a whole letter and confirms with F4. After a refusal the dialog stays open, so the
    // next call can correct the fields.
    static void Carta(QWidget* d, const char* documento, const char* valor, const char* funcionario = "JOAO")
    {
        Digita(d, "NumDoc", QLatin1String(documento));
        Digita(d, "NomeFunc", QLatin1String(funcionario));
        Digita(d, "VlrCartaFrete", QLatin1String(valor));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    }
    static QString Texto(QWidget* d, const char* nome)
    {
        return FindControl<QLineEdit>(d, QLatin1String(nome))->text();
    }

    SaleEnvironment ambiente;
    BancoCartas* banco_ = nullptr;
};

// The messages are expected in the order of the attempts: no number, a used number, a zero value
// and no employee. Each attempt passes the checks before its own, and none leaves a letter in the
// closing record.
TEST_F(EncCartaFrete, CadaCampoVazioRecusadoComSuaMensagem)
{
    banco_->usadas << QStringLiteral("D7");
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("O Número do documento deve ser preenchido."), mtAlerta)
        .Expect(QStringLiteral("Já existe um documento deste cliente cadastrado no sistema."), mtAlerta)
        .Expect(QStringLiteral("O Valor da carta frete deve ser maior que zero."), mtAlerta)
        .Expect(QStringLiteral("O nome do funcionário deve ser preenchido."), mtAlerta);
    QString numeroDepois;
    const qint64 total = Abre(42000, [&](TFEncCartaFrete* d) {
        Carta(d, "", "10");
        Carta(d, "D7", "10");
        // Read before the next attempt types D8 into the same field.
        numeroDepois = Texto(d, "NumDoc");
        Carta(d, "D8", "0");
        Carta(d, "D8", "10", "");
    });
    EXPECT_EQ(numeroDepois, QString()) << "a used letter's number is cleared";
    EXPECT_EQ(total, 0);
    EXPECT_EQ(enc().GetCartasFrete()->Count(), 0);
}

TEST_F(EncCartaFrete, ValorUsadoAteOQueFaltaPagarEOTrocoMostrado)
{
    // With 420,00 to pay, a letter of 500,00 uses 420,00 and gives 80,00 of change; one of 300,00
    // is used whole and gives none.
    struct Caso {
        const char* valor;
        const char* troco;
        double usado;
    } casos[] = {{"500,00", "80,00", 420}, {"300,00", "0,00", 300}};
    for (const Caso& c : casos) {
        // The closing record outlives the dialog, so the letter of the previous case is removed to
        // keep the count at 1.
        enc().GetCartasFrete()->Limpa();
        QString troco;
        const qint64 total = Abre(42000, [&](TFEncCartaFrete* d) {
            // The value is typed ahead of Carta so that the change can be read while the dialog is
            // open; Carta types it again and confirms.
            Digita(d, "VlrCartaFrete", QLatin1String(c.valor));
            troco = Texto(d, "VlrTrocoCartaFrete");
            Carta(d, "D1", c.valor);
        });
        SCOPED_TRACE(c.valor);
        EXPECT_EQ(troco, QLatin1String(c.troco));
        ASSERT_EQ(enc().GetCartasFrete()->Count(), 1);
        const TCartaFrete& carta = *enc().GetCartasFrete()->GetItem(0);
        // The total returned is the face value of the letter, 500,00 in the first case, not the
        // 420,00 used.
        EXPECT_EQ(total, EmCentavos(carta.GetValor()));
        EXPECT_DOUBLE_EQ(carta.GetValorUtilizado(), c.usado);
        QString coo;
        ambiente.impressora().RetornaCOO(coo);
        EXPECT_EQ(carta.ChaveBaixa(), QStringLiteral("5601") + coo);
        EXPECT_EQ(carta.GetCodCliente(), QStringLiteral("123"));
    }
}

TEST_F(EncCartaFrete, ContratoSemanalVenceNoProximoDiaDaSemana)
{
    // The fixed clock's 15/03/2024 is a Friday, day 6 counting Sunday as 1.
    struct Caso {
        int dia;
        // From Friday, day 6, to day 3 is four days: 15 + 4 = 19. When the contract's day is the
        // current weekday the due date moves a full week, 15 + 7 = 22, rather than falling on the
        // same day.
        const char* vencimento;
    } casos[] = {{3, "19/03/2024"}, {6, "22/03/2024"}};
    for (const Caso& c : casos) {
        banco_->contrato = {{"TipoPagto", 2}, {"DiaSemanal", c.dia}};
        // Parcels and letters are both emptied, or those of the first case would still be there
        // when the second is counted.
        receber().GetParcelas()->Limpa();
        enc().GetCartasFrete()->Limpa();
        Abre(42000, [&](TFEncCartaFrete* d) { Carta(d, "D1", "500,00"); });
        ASSERT_EQ(receber().GetParcelas()->Count(), 1) << c.dia;
        EXPECT_EQ(receber().GetParcelas()->GetItem(0)->GetDtVencimento(), QLatin1String(c.vencimento)) << c.dia;
        EXPECT_DOUBLE_EQ(receber().GetParcelas()->GetItem(0)->GetValor(), 500) << "the whole letter";
    }
    EXPECT_TRUE(banco_->diario.contains(QStringLiteral("BuscaContratoCliente(00000123)")));
}

TEST_F(EncCartaFrete, PrazoDoContratoSomaAsCartas)
{
    banco_->contrato = {{"TipoPagto", 1}, {"codprazo", "030"}};
    Abre(42000, [&](TFEncCartaFrete* d) { Carta(d, "D1", "300,00"); });
    // The second letter opens with what the first left to pay, 420,00 - 300,00 = 120,00. Nothing
    // is cleared in between, because the sum of the two letters is what is tested.
    Abre(12000, [&](TFEncCartaFrete* d) { Carta(d, "D2", "120,00"); });
    EXPECT_DOUBLE_EQ(receber().GetValor(), 420);
    // One parcel of 420,00, not two of 300,00 and 120,00: the second letter redoes the parcel over
    // the new sum.
    ASSERT_EQ(receber().GetParcelas()->Count(), 1);
    EXPECT_DOUBLE_EQ(receber().GetParcelas()->GetItem(0)->GetValor(), 420);
    EXPECT_EQ(receber().GetCondPag()->GetCodigo(), QStringLiteral("030"));
}

// The carrier list drops down when Enter reaches it; a carrier chosen with Enter closes it
// for good, so the operator goes on to the value instead of landing in the list again.
TEST_F(EncCartaFrete, TransportadoraEscolhidaFechaALista)
{
    banco_->transportadoras = {QStringLiteral("EXPRESSO CARGAS DO SUL"), QStringLiteral("TRANSPORTES RODOVIA LTDA")};
    QString escolhida;
    // Both start at the failing value, so the early return below cannot pass for a list that
    // opened and closed.
    bool abriu = false, reabriu = true;
    Abre(42000, [&](TFEncCartaFrete* d) {
        auto* lista = FindControl<QComboBox>(d, QStringLiteral("cbbTransportadoras"));
        FindControl<QLineEdit>(d, QStringLiteral("DataCad"))->setFocus();
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        // The list opens after the key press has been handled, so the test waits for it instead of
        // checking at once.
        abriu = QTest::qWaitFor([&] { return lista->view()->isVisible(); }, ModalDriver::kWaitMs);
        if (!abriu)
            return;
        // Sent to the popup's own view, which handles the choice while the list is open.
        QTest::keyClick(lista->view(), Qt::Key_Return);
        // The drop-down is queued after the focus event: let every queued event run.
        QCoreApplication::processEvents();
        // A second pass handles events that the first one may itself have queued.
        QCoreApplication::processEvents();
        reabriu = lista->view()->isVisible();
        escolhida = lista->currentText();
        // Closes a list that reopened, so that the Esc sent by Abre is not spent on the popup.
        if (reabriu)
            lista->hidePopup();
    });
    EXPECT_TRUE(abriu) << "the list drops down on entry";
    EXPECT_FALSE(reabriu) << "a choice closes the list";
    EXPECT_EQ(escolhida, QStringLiteral("EXPRESSO CARGAS DO SUL"));
}

} // namespace
