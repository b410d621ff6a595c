// The benefit-card dialogs over the TrnCentre client and its stand-in libraries: the
// additional data's layout and checks, the operator and card dialog, and the functions
// menu's cancellation with its three roads, driven by keys with strict messages.
#include "TrnCentreTeste.h"

#include "closing/kit/FabricaDialogos.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classProduto.h"
#include "harness/ColaCampo.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/ScriptedPrinter.h"
#include "services/RegrasCancelamentoNovartis.h"
#include "services/RegrasDadosComplementares.h"
#include "services/forms/CancelamentoNovartis.h"
#include "services/forms/DadosComplementaresNovartis.h"
#include "services/forms/OperadoraNovartis.h"
#include "services/forms/PesqDescProdCancNovartis.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

namespace {

// One field of a descriptor: kind, minimum, maximum (two digits each) and the label.
QString Campo(const char* tipo, const char* minimo, const char* maximo, const QString& rotulo)
{
    // Campo("N", "04", "10", kReceita) gives "N0410" and the label filled with blanks to 20
    // places, 25 characters in all. That is why the tests write an unused field as 25 blanks. A
    // label above 20 characters would not be cut and would shift the fields after it.
    return QLatin1String(tipo) + QLatin1String(minimo) + QLatin1String(maximo) + rotulo.leftJustified(20);
}

const QString kReceita = QStringLiteral("Número da receita");
// The limits appear with both digits, as in the descriptor, and the label without its filling
// blanks.
const QString kFaixaReceita =
    QStringLiteral("O valor do campo Número da receitatem que estar entre 04 e 10caracteres!");

} // namespace

// Checks the length rule without a dialog. No value in the result means that all fields passed.
TEST(RegrasDialogosNovartis, TamanhosDosDadosComplementares)
{
    // The values go by position, one for each field of the descriptor. In the last case ANA fits 1
    // to 5 and passes, while the empty second value is below 2, so the message must carry the
    // second field's label and limits.
    const struct {
        const char* nome;
        QString descritor;
        QStringList valores;
        std::optional<QString> falha;
    } casos[] = {
        {"curto", Campo("N", "04", "10", kReceita), {"123"}, kFaixaReceita},
        {"longo", Campo("N", "04", "10", kReceita), {"12345678901"}, kFaixaReceita},
        {"nos limites", Campo("N", "04", "10", kReceita), {"1234"}, std::nullopt},
        {"marca sem tamanho", Campo("F", "01", "01", QStringLiteral("Titular")), {"N"}, std::nullopt},
        {"segundo campo com os seus limites",
         Campo("A", "01", "05", QStringLiteral("Nome")) + Campo("A", "02", "20", QStringLiteral("Dependente")),
         {"ANA", ""},
         QStringLiteral("O valor do campo Dependentetem que estar entre 02 e 20caracteres!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(VerificaDadosComplementares(TCamposAdicionais(c.descritor), c.valores), c.falha);
    }
}

// One mistake at a time shows which field is blamed, and a case with two mistakes shows which
// check runs first.
TEST(RegrasDialogosNovartis, ChecagensDoCancelamentoNaOrdem)
{
    using C = CampoCancelamentoNovartis;
    // Passes every check; each case changes its own copy, so no mistake leaks into the next one.
    const DadosCancelamentoNovartis completo{TransacaoNovartis::Beneficio, TipoCancelamentoNovartis::Total,
                                             QStringLiteral("SAUDEMAIS"), QStringLiteral("000123")};
    const struct {
        const char* nome;
        std::function<void(DadosCancelamentoNovartis&)> muda;
        std::optional<C> campo;
        QString mensagem;
    } casos[] = {
        {"completo", [](auto&) {}, std::nullopt, {}},
        {"sem tipo de transacao, antes de tudo",
         [](auto& d) {
             // Two fields are wrong here, the transaction and the NSU. Only the transaction may be
             // reported, which fixes its check ahead of the NSU's.
             d.transacao = TransacaoNovartis::Nenhuma;
             d.nsu.clear();
         },
         C::Transacao, QStringLiteral("Informe o tipo da transação.")},
        {"sem tipo de cancelamento", [](auto& d) { d.cancelamento = TipoCancelamentoNovartis::Nenhum; },
         C::Cancelamento, QStringLiteral("Informe o tipo de cancelamento.")},
        {"operadora em branco", [](auto& d) { d.operadora = QStringLiteral("  "); }, C::Operadora,
         QStringLiteral("Informe a operadora.")},
        {"sem nsu", [](auto& d) { d.nsu.clear(); }, C::Nsu, QStringLiteral("Informe o NSU da transação.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosCancelamentoNovartis d = completo;
        c.muda(d);
        const auto falha = VerificaCancelamento(d);
        // Stops the test if just one side has a value; past this point the falha branch can read
        // c.campo without checking it again.
        ASSERT_EQ(falha.has_value(), c.campo.has_value());
        if (falha) {
            EXPECT_EQ(falha->campo, *c.campo);
            EXPECT_EQ(falha->mensagem, c.mensagem);
        }
    }
}

namespace {

// Closes what the action left open, so a failed step never hangs the run.
template <class T> void Age(ModalDriver& driver, std::function<void(T*)> acao)
{
    // The action is captured by value because it runs later, when the dialog opens. A dialog that
    // the action has already closed keeps its own result; only one still visible is rejected.
    driver.Expect<T>([acao](T* d) {
        acao(d);
        if (d->isVisible())
            d->done(QDialog::Rejected);
    });
}

// Types through key events, so the field's filter for letters and its length limit take part,
// which setText would bypass. It does not clear what the field already holds.
void Digita(QWidget* campo, const QString& texto)
{
    campo->setFocus();
    QTest::keyClicks(campo, texto);
}

// Opens the additional data dialog and returns its answer, which is empty after a cancellation.
// The action must be queued before InformaDados, since that call returns only when the dialog has
// closed.
QString Dados(const QString& descritor, const std::function<void(TFDadosComplementaresNovartis*)>& acao)
{
    ModalDriver driver;
    Age<TFDadosComplementaresNovartis>(driver, acao);
    TFDadosComplementaresNovartis dialogo;
    const QString resposta = dialogo.InformaDados(TCamposAdicionais(descritor));
    EXPECT_TRUE(driver.Finish());
    return resposta;
}

} // namespace

// Three descriptors go through the dialog: a check mark, two text fields and a value that is too
// short. A blank one at the end must not open it.
TEST(DialogoDadosComplementares, LeiauteEResposta)
{
    SaleEnvironment amb;
    MessageScript script;
    // The answer joins, for each field, a two-digit length and the value: a checked mark is S with
    // length 1, hence "01S". The 25 blanks stand for an empty second field, whose panel must stay
    // hidden.
    EXPECT_EQ(Dados(Campo("F", "01", "01", QStringLiteral("Titular do cartão")) + QString(25, u' '),
                    [](TFDadosComplementaresNovartis* d) {
                        auto* marca = FindControl<QCheckBox>(d, QStringLiteral("CbCampo1"));
                        EXPECT_TRUE(marca->isVisible());
                        EXPECT_EQ(marca->text(), QStringLiteral("Titular do cartão"));
                        EXPECT_FALSE(FindControl<QLineEdit>(d, QStringLiteral("EdtCampo1"))->isVisible());
                        EXPECT_FALSE(FindControl<QWidget>(d, QStringLiteral("PnlCampo2"))->isVisible());
                        marca->setChecked(true);
                        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
                    }),
              QStringLiteral("01S"));

    // From "1a2b34" the digits field keeps 1234, so the answer has "04" and 1234, followed by "02"
    // and AB from the second field.
    EXPECT_EQ(Dados(Campo("N", "04", "10", kReceita) + Campo("A", "02", "20", QStringLiteral("Nome do dependente")),
                    [](TFDadosComplementaresNovartis* d) {
                        auto* e1 = FindControl<QLineEdit>(d, QStringLiteral("EdtCampo1"));
                        auto* e2 = FindControl<QLineEdit>(d, QStringLiteral("EdtCampo2"));
                        EXPECT_EQ(e1->x(), e2->x()) << "both boxes line up on the wider label";
                        EXPECT_GT(e1->x(), FindControl<QLabel>(d, QStringLiteral("LblCampo2"))->width());
                        // The box takes its length from the descriptor's maximum, so a value that
                        // is too long cannot be typed; one that is too short is caught at F4.
                        EXPECT_EQ(e1->maxLength(), 10);
                        Digita(e1, QStringLiteral("1a2b34"));
                        EXPECT_EQ(e1->text(), QStringLiteral("1234")) << "letters are discarded in a digits field";
                        Digita(e2, QStringLiteral("AB"));
                        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
                    }),
              QStringLiteral("041234") + QStringLiteral("02AB"));

    // Three digits are below the minimum of four. F4 must warn and leave the dialog open, and the
    // Escape that follows makes the answer empty.
    script.Expect(kFaixaReceita, mtAlerta);
    EXPECT_EQ(Dados(Campo("N", "04", "10", kReceita) + QString(25, u' '),
                    [](TFDadosComplementaresNovartis* d) {
                        Digita(FindControl<QLineEdit>(d, QStringLiteral("EdtCampo1")), QStringLiteral("123"));
                        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
                        EXPECT_TRUE(d->isVisible());
                        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
                    }),
              QString());
    // No driver step is queued here, so an opened dialog would have nobody to close it. Fifty
    // blanks are two empty fields of 25.
    EXPECT_EQ(TFDadosComplementaresNovartis().InformaDados(TCamposAdicionais(QString(50, u' '))), QString())
        << "a blank descriptor shows nothing";
}

namespace {

// The stand-ins with the real dialogs registered in place of the scripted answers and a
// printer that counts its management reports.
class DialogosTrnCentre : public ::testing::Test {
protected:
    // The environment takes ownership of the printer; impressora() reaches it again through the
    // environment.
    DialogosTrnCentre() : t(true, VORPANE_TC32_CLI, std::make_unique<ScriptedPrinter>())
    {
        // Registering an empty opening hands back the one in force, kept for the destructor. It
        // must come before RegistraDialogosNovartis, or the value saved would be the real dialog
        // instead of the earlier opening.
        cancelamentoAnterior_ = DialogosFechamento::CancelamentoNovartis.Registra({});
        RegistraDialogosNovartis();
        // The controller's two clients, as the sale screen loads them.
        for (bool pagamento : {false, true}) {
            // One client per role, each with its own libraries loaded: the first turn sets the
            // benefit client, the second the payment client.
            auto cliente = std::make_unique<TCartaoNovartisTrnCentre>();
            cliente->CarregaBibliotecas();
            if (pagamento)
                t.ambiente.controle().DefineCartaoNovartisPagamento(std::move(cliente));
            else
                t.ambiente.controle().DefineCartaoNovartis(std::move(cliente));
        }
        // The products are found by this key when the partial cancellation asks for a code.
        // Product 10 has a reference to show in the grid; product 20 has just the code and the
        // manufacturer's reference that the request sends.
        t.ambiente.banco().produtos[QStringLiteral("10")] = [](TProduto& p) {
            p.SetCodProd(QStringLiteral("10"));
            p.SetReferencia(QStringLiteral("REF10"));
            p.SetRefFabricante(QStringLiteral("7891000000010"));
            p.SetDescricao(QStringLiteral("ANALGESICO 10"));
        };
        t.ambiente.banco().produtos[QStringLiteral("20")] = [](TProduto& p) {
            p.SetCodProd(QStringLiteral("20"));
            p.SetRefFabricante(QStringLiteral("7891000000020"));
        };
    }
    // The registration is global, so the earlier opening is put back for whatever runs next in the
    // same process.
    ~DialogosTrnCentre() override { DialogosFechamento::CancelamentoNovartis.Registra(cancelamentoAnterior_); }

    // The cast holds because the constructor gave the environment a ScriptedPrinter; a fixture
    // with another printer must not reuse it.
    ScriptedPrinter& impressora() const { return static_cast<ScriptedPrinter&>(t.ambiente.impressora()); }

    TCartaoNovartisTrnCentre& beneficio() const
    {
        // The pointer is used without a check, which relies on the constructor having installed a
        // TrnCentre client in the controller.
        return *dynamic_cast<TCartaoNovartisTrnCentre*>(t.ambiente.controle().CartaoNovartis());
    }

    // The menu's opening, driven by the steps already given.
    static void Cancela(ModalDriver& driver)
    {
        // Abre comes back only after its dialogs have closed, so every step must be queued first;
        // Finish then tells whether they were all used.
        DialogosFechamento::CancelamentoNovartis.Abre();
        EXPECT_TRUE(driver.Finish());
    }

    // The fields of a cancellation, then F4.
    static void Preenche(TFCancelamentoNovartis* d, const char* radio, const QString& operadora, const QString& nsu)
    {
        FindControl<QRadioButton>(d, QString::fromLatin1(radio))->click();
        auto* lista = FindControl<QComboBox>(d, QStringLiteral("CbOperadora"));
        // findText gives -1 for a name not in the table, which leaves the list without a
        // selection, and F4 would then stop at the missing operator.
        lista->setCurrentIndex(lista->findText(operadora));
        FindControl<QLineEdit>(d, QStringLiteral("EdtNsu"))->setText(nsu);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    }

    // An approved answer, marked by 00 in 009-000; the sale-in-progress test sends 50 there to get
    // a refusal. The 029 entries are the receipt lines, and the payment test looks for the first
    // of them on the printer's paper.
    static QJsonArray Comprovante(const char* nsu)
    {
        return CamposJson({{"009-000", "00"},
                           {"012-000", QString::fromLatin1(nsu)},
                           {"028-000", "2"},
                           {"029-000", "CANCELAMENTO TRNCENTRE"},
                           {"029-001", "NSU " + QString::fromLatin1(nsu)}});
    }

    TrnCentreTeste t;
    MessageScript script;

private:
    // The opening that was registered before this fixture; only the destructor uses it.
    TDialogo<void()>::Abertura cancelamentoAnterior_;
};

} // namespace

// F4 is pressed three times: without an operator, without a card, and after the reader has filled
// the card. The first two must warn and put the focus on the field at fault.
TEST_F(DialogosTrnCentre, OperadoraECartaoComLeitorEDadosDoPortador)
{
    // The track has to be in place before the reader button is clicked inside the dialog.
    t.Trilha(QJsonObject{{"texto", "6034000011112222=2812"}});
    script.Expect(QStringLiteral("Informe a operadora."), mtAlerta)
        .Expect(QStringLiteral("Informe o número do cartão."), mtAlerta)
        .Expect(QStringLiteral("Leitura efetuada com sucesso!\r6034000011112222=2812"), mtInformacao);
    ModalDriver driver;
    Age<TFOperadoraNovartis>(driver, [](TFOperadoraNovartis* d) {
        auto* lista = FindControl<QComboBox>(d, QStringLiteral("CbOperadora"));
        // A failed ASSERT leaves only this callback, and Age then rejects the open dialog, so the
        // run goes on to report the failure.
        ASSERT_EQ(lista->count(), 3);
        EXPECT_EQ(lista->itemText(0), QStringLiteral("SAUDEMAIS"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        EXPECT_EQ(d->focusWidget(), lista);
        lista->setCurrentIndex(0);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        EXPECT_EQ(d->focusWidget(), FindControl<QLineEdit>(d, QStringLiteral("EdtNumCartao")));
        FindControl<QPushButton>(d, QStringLiteral("BtCartao"))->click();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    const auto dados = t.cliente().SolicitaDadosCartao();
    EXPECT_TRUE(driver.Finish());
    ASSERT_TRUE(dados.has_value());
    EXPECT_EQ(dados->Operadora, QStringLiteral("SAUDEMAIS"));
    EXPECT_EQ(dados->Cartao, QStringLiteral("6034000011112222=2812"));
    // This operator asks for no additional data, so no second dialog is queued and the answer
    // stays empty.
    EXPECT_EQ(dados->DadosAdicionais, QString());
}

TEST_F(DialogosTrnCentre, DescritorDoPortadorAbreOsDadosComplementaresEVazioMantemAberto)
{
    ModalDriver driver;
    int aberturas = 0;
    // Covers both tries in a single opening of the operator dialog. Each F4 returns only after the
    // additional data dialog opened by it has closed, so the lines after it see the result.
    const auto operadora = [&aberturas](TFOperadoraNovartis* d) {
        FindControl<QComboBox>(d, QStringLiteral("CbOperadora"))->setCurrentIndex(1); // VIVERBEM: "N" 06..11
        FindControl<QLineEdit>(d, QStringLiteral("EdtNumCartao"))->setText(QStringLiteral("6034000011112222"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4); // the first answer is cancelled: still open
        ++aberturas;
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    };
    // Steps are queued in the order the dialogs open: the operator once, then the additional data
    // twice, first cancelled and then filled. A second operator step would never be used.
    Age<TFOperadoraNovartis>(driver, operadora);
    Age<TFDadosComplementaresNovartis>(
        driver, [](TFDadosComplementaresNovartis* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); });
    Age<TFDadosComplementaresNovartis>(driver, [](TFDadosComplementaresNovartis* d) {
        EXPECT_EQ(FindControl<QLabel>(d, QStringLiteral("LblCampo1"))->text(), QStringLiteral("Matrícula"));
        Digita(FindControl<QLineEdit>(d, QStringLiteral("EdtCampo1")), QStringLiteral("123456"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    const auto dados = t.cliente().SolicitaDadosCartao();
    EXPECT_TRUE(driver.Finish());
    // The counter goes up once, since the cancelled data returned to the same dialog instead of
    // opening a new one.
    EXPECT_EQ(aberturas, 1);
    ASSERT_TRUE(dados.has_value());
    EXPECT_EQ(dados->Operadora, QStringLiteral("VIVERBEM"));
    // Six digits meet the minimum of 6, and the answer is their length "06" followed by the value.
    EXPECT_EQ(dados->DadosAdicionais, QStringLiteral("06123456"));
}

// Both roads that need the operators, the eligibility check and the cancellation menu, must give
// up with an error message.
TEST_F(DialogosTrnCentre, SemTabelaDeOperadorasNenhumDialogoAbreENadaEEnviado)
{
    // Deleting the table after the fixture has loaded the libraries shows that it is read again
    // when the operators are needed.
    ASSERT_TRUE(QFile::remove(t.pasta + QStringLiteral("/TCTB_OPR.TXT")));
    script.ExpectMatching(QStringLiteral("^Não foi possível ler a tabela de operadoras .*TCTB_OPR.TXT"), mtErro)
        .ExpectMatching(QStringLiteral("^Não foi possível ler a tabela de operadoras "), mtErro);
    // The first message belongs to this call and the second to the cancellation opened next. No
    // driver exists, so neither may reach a dialog.
    EXPECT_FALSE(t.cliente().VerificaElegibilidade(QStringLiteral("11222333000144"), QStringLiteral("7")));
    DialogosFechamento::CancelamentoNovartis.Abre();
    EXPECT_TRUE(t.Envios().isEmpty());
    ExpectNoTopLevelWindow();
}

// The operator's warning comes from Return on the empty list, the NSU's from F4 once an operator
// is chosen. Each also decides where the focus lands.
TEST_F(DialogosTrnCentre, TipoDeCancelamentoSoParaBeneficioEOperadoraENsuExigidos)
{
    script.Expect(QStringLiteral("Informe a operadora."), mtAlerta)
        .Expect(QStringLiteral("Informe o NSU da transação."), mtAlerta);
    ModalDriver driver;
    Age<TFCancelamentoNovartis>(driver, [](TFCancelamentoNovartis* d) {
        auto* tipo = FindControl<QGroupBox>(d, QStringLiteral("RgTipoCancelamento"));
        FindControl<QRadioButton>(d, QStringLiteral("RbPagamento"))->click();
        // The choice between total and partial is enabled for a benefit and disabled for a
        // payment.
        EXPECT_FALSE(tipo->isEnabled());
        FindControl<QRadioButton>(d, QStringLiteral("RbBeneficio"))->click();
        EXPECT_TRUE(tipo->isEnabled());
        auto* lista = FindControl<QComboBox>(d, QStringLiteral("CbOperadora"));
        lista->setFocus();
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), lista);
        lista->setCurrentIndex(0);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        EXPECT_EQ(d->focusWidget(), FindControl<QLineEdit>(d, QStringLiteral("EdtNsu")));
        // Leaving with Escape after the warnings must send no request.
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    });
    Cancela(driver);
    EXPECT_TRUE(t.Envios().isEmpty());
}

// A paste keeps what the card library's track buffer holds, and the NSU as the sale keeps it.
TEST_F(DialogosTrnCentre, TextoColadoCabeNoCampo)
{
    // Far longer than either field allows, so what remains after the paste is the field's own
    // limit: 200 characters for the card and 20 for the NSU.
    const QString colado(10000, QLatin1Char('7'));
    TFOperadoraNovartis operadora(t.cliente());
    EXPECT_EQ(ColaNoCampo(FindControl<QLineEdit>(&operadora, QStringLiteral("EdtNumCartao")), colado).size(), 200);
    TFCancelamentoNovartis cancelamento(t.cliente(), t.cliente());
    EXPECT_EQ(ColaNoCampo(FindControl<QLineEdit>(&cancelamento, QStringLiteral("EdtNsu")), colado).size(), 20);
}

TEST_F(DialogosTrnCentre, PagamentoAceitoImprimeDuasViasMesmoAposUmaRecusa)
{
    t.Responde("0200", "900400", Comprovante("000777"));
    // Only the first report is refused. The script answers yes to trying again, so the second
    // attempt goes through.
    impressora().Recusa(QStringLiteral("ImprimeRelatorioGerencial"), 1);
    script.Expect(QStringLiteral("Falha durante impressão. Tentar Novamente SIM/NÃO?"), mtInformacao, mbSimNao, mrSim)
        .Expect(
            QStringLiteral("Transação cancelada com sucesso.\r\rAtenção...\rO cupom pago com o cartão e o financeiro "
                           "gerado para a administradora não foram cancelados.\rAvisar ao setor financeiro; a "
                           "devolução de mercadoria, se houver, é lançada na retaguarda."),
            mtInformacao);
    ModalDriver driver;
    Age<TFCancelamentoNovartis>(driver, [](TFCancelamentoNovartis* d) {
        Preenche(d, "RbPagamento", QStringLiteral("SAUDEMAIS"), QStringLiteral("000777"));
    });
    Cancela(driver);
    // Two copies in the count and two on the paper, the same as without a refusal: the failed
    // attempt adds no copy and takes none away.
    EXPECT_EQ(impressora().grg, 2);
    EXPECT_EQ(impressora().papel.filter(QStringLiteral("CANCELAMENTO TRNCENTRE")).size(), 2);
    ASSERT_EQ(t.Chaves(), QStringList({"0200/900400"})) << "no confirmation is sent without a transaction";
    // The NSU typed in the dialog is the one that travels in the request.
    EXPECT_EQ(TrnCentreTeste::Campo(t.Envios().first(), QStringLiteral("012-000")), QStringLiteral("000777"));
}

// Each cancellation, once printed and confirmed, says what the network's cancellation left
// as it was: the coupon and the receivable of the benefit's agreement.
TEST_F(DialogosTrnCentre, TotalEParcialComProdutos)
{
    // This one answer serves both cancellations below, the total and the partial.
    t.Responde("0200", "800400", Comprovante("000555"));
    // The two messages share this ending and differ in the last word put in %1: cancelados for the
    // total, alterados for the partial.
    const QString deixa = QStringLiteral(" na rede TrnCentre (NSU 000555).\r\rAtenção...\rO cupom da venda e o "
                                         "financeiro gerado para o convênio do cartão benefício (a parte que o "
                                         "laboratório paga) não foram %1.\rAvisar ao setor financeiro; a devolução "
                                         "de mercadoria, se houver, é lançada na retaguarda.");
    // The order follows the run: the total's success, the product dialog confirmed with an empty
    // list, and the partial's success.
    script
        .Expect(QStringLiteral("O benefício da venda foi cancelado") + deixa.arg(QStringLiteral("cancelados")),
                mtInformacao)
        .Expect(QStringLiteral("Informe o código do produto."), mtAlerta)
        .Expect(QStringLiteral("O benefício dos produtos escolhidos foi cancelado")
                    + deixa.arg(QStringLiteral("alterados")),
                mtInformacao);
    ModalDriver driver;
    Age<TFCancelamentoNovartis>(driver, [](TFCancelamentoNovartis* d) {
        Preenche(d, "RbBeneficio", QStringLiteral("CUIDAR"), QStringLiteral("000555"));
    });
    Cancela(driver);
    EXPECT_EQ(impressora().grg, 2);
    ASSERT_EQ(t.Envios().size(), 1);
    // A total cancellation sends 00 here, while the partial one further down sends the number of
    // products left in the list.
    EXPECT_EQ(TrnCentreTeste::Campo(t.Envios().first(), QStringLiteral("901-000")), QStringLiteral("00"));

    Age<TFCancelamentoNovartis>(driver, [](TFCancelamentoNovartis* d) {
        // The benefit has to be chosen first because it enables the group that holds the partial
        // option. Preenche clicks it again, which must leave the partial choice as it is.
        FindControl<QRadioButton>(d, QStringLiteral("RbBeneficio"))->click();
        FindControl<QRadioButton>(d, QStringLiteral("RbParcial"))->click();
        Preenche(d, "RbBeneficio", QStringLiteral("CUIDAR"), QStringLiteral("000555"));
    });
    Age<TFPesqDescProdCancNovartis>(driver, [](TFPesqDescProdCancNovartis* d) {
        QTest::keyClick(KeyTarget(d), Qt::Key_F4); // nothing chosen yet
        auto* quantidade = FindControl<TNumEdit>(d, QStringLiteral("EdtQuantidade"));
        quantidade->setFocus();
        // With the content selected, the typed 2 replaces the initial quantity instead of being
        // added to its digits.
        quantidade->selectAll();
        QTest::keyClicks(quantidade, QStringLiteral("2"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        Digita(FindControl<QLineEdit>(d, QStringLiteral("EdtCodProd")), QStringLiteral("10"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(d->focusWidget(), quantidade);
        // Once product 10 is in the list with quantity 2, the box is back at 1 for the next
        // product, so an earlier quantity is not carried over.
        EXPECT_EQ(quantidade->Value(), 1.0);
        Digita(FindControl<QLineEdit>(d, QStringLiteral("EdtCodProd")), QStringLiteral("20"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        auto* grade = FindControl<QTableWidget>(d, QStringLiteral("GridProdCanc"));
        ASSERT_EQ(grade->rowCount(), 2);
        EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("REF10"));
        grade->setFocus();
        // Delete acts on the current row, so row 0, product 10, is made current first. Product 20
        // then moves up from row 1 to row 0.
        grade->setCurrentCell(0, 0);
        QTest::keyClick(grade, Qt::Key_Delete);
        ASSERT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->item(0, 1)->text(), QStringLiteral("20"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    DialogosFechamento::CancelamentoNovartis.Abre();
    EXPECT_TRUE(driver.Finish());
    ASSERT_EQ(t.Envios().size(), 2);
    const QJsonObject parcial = t.Envios().last();
    // Two products were entered and one deleted, so the request counts 1.
    EXPECT_EQ(TrnCentreTeste::Campo(parcial, QStringLiteral("901-000")), QStringLiteral("1"));
    EXPECT_EQ(TrnCentreTeste::Valores(parcial, QStringLiteral("902-000")), QStringList({"7891000000020"}))
        << "the deleted row left the list with it";
    // Two copies for the total and two for the partial; the printer's count runs over the whole
    // test.
    EXPECT_EQ(impressora().grg, 4);
}

// The sale in progress holds the benefit client's transaction: the cancellation neither
// confirms nor undoes it.
TEST_F(DialogosTrnCentre, ComAVendaEmAndamentoNadaConfirmaNemDesfazAVenda)
{
    // The approved eligibility leaves NSU 000123 active in the benefit client, which stands for
    // the sale in progress.
    t.Responde("0100", "800000", {{"009-000", "00"}, {"012-000", "000123"}});
    {
        // Answers the operator and card question directly while the sale is prepared, so the
        // eligibility check opens no dialog.
        TRegistroDialogo cartao(DialogosNovartis::SolicitaDadosCartao, [](TCartaoNovartisTrnCentre&) {
            return std::optional<TDadosCartaoNovartis>(
                TDadosCartaoNovartis{QStringLiteral("SAUDEMAIS"), QStringLiteral("6034000011112222"), {}});
        });
        // The rest of the test means nothing without an active transaction, hence ASSERT.
        ASSERT_TRUE(beneficio().VerificaElegibilidade(QStringLiteral("11222333000144"), QStringLiteral("7")));
    }
    // The benefit cancellation is approved and the payment one, with 50 in 009-000, is refused, so
    // both endings are tried against the same sale.
    t.Responde("0200", "800400", Comprovante("000555"));
    t.Responde("0200", "900400", {{"009-000", "50"}, {"012-000", "000777"}});
    // The receipt of the approved cancellation fails to print and the script answers no to a new
    // attempt, so no success message is expected for it.
    impressora().Recusa(QStringLiteral("ImprimeRelatorioGerencial"), 1);
    script.Expect(QStringLiteral("Falha durante impressão. Tentar Novamente SIM/NÃO?"), mtInformacao, mbSimNao, mrNao)
        .Expect(QStringLiteral("Cancelamento desta transação não foi autorizado."), mtAlerta);
    ModalDriver driver;
    Age<TFCancelamentoNovartis>(driver, [](TFCancelamentoNovartis* d) {
        Preenche(d, "RbBeneficio", QStringLiteral("SAUDEMAIS"), QStringLiteral("000555"));
    });
    Age<TFCancelamentoNovartis>(driver, [](TFCancelamentoNovartis* d) {
        Preenche(d, "RbPagamento", QStringLiteral("SAUDEMAIS"), QStringLiteral("000777"));
    });
    // Both dialogs were queued above, so the first opening goes without Finish, which would find
    // the second step still unused; Cancela opens the second and then checks.
    DialogosFechamento::CancelamentoNovartis.Abre();
    Cancela(driver);
    EXPECT_EQ(t.Chaves(), QStringList({"0100/800000", "0200/800400", "0200/900400"}))
        << "neither the sale's confirmation (0202) nor its undo (0420)";
    EXPECT_TRUE(beneficio().TransacaoAtiva()) << "the sale's transaction goes on";
    // The NSU is still the sale's, replaced neither by 000555 nor by 000777 from the
    // cancellations.
    EXPECT_EQ(beneficio().Nsu(), QStringLiteral("000123"));
}
