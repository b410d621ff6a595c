// The benefit card on the whole till of CaixaTeclas, over the TrnCentre stand-in libraries
// in C:\TRNCENTR: F7 through the real operator dialog opens the holder's transaction, the
// item is validated as it is typed, and F11 and F12 send the sale before the coupon closes,
// print the network's receipt and confirm it. The functions menu's "TrnCentre" cancels a
// payment with the card through its real dialog, each receipt copy recorded.
#include "CaixaTeclas.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/operador/forms/FunEcf.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassCartaoNovartis.h"
#include "core/tela/forms/PdvFisc.h"
#include "data/firebird/Conexao.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/RoteiroTrnCentre.h"
#include "platform/WinIniFile.h"
#include "services/forms/CancelamentoNovartis.h"
#include "services/forms/OperadoraNovartis.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// Typed as 16 digits; the request carries it filled with spaces up to 200 characters.
const QString kCartao = QStringLiteral("6034000011112222");

// The approval of the beans (maker's reference FJC-1) as item 000 of a reply.
QJsonArray FeijaoAprovado(CamposTrn extra = {})
{
    // The price of 8,49 goes as 849, in cents. The same fields answer both the validation of the
    // typed item and the later sale, so the two replies cannot disagree about the product.
    QJsonArray campos = CamposJson({{"009-000", "00"},
                                    {"012-000", "000123"},
                                    {"901-000", "1"},
                                    {"902-000", "FJC-1"},
                                    {"905-000", "1"},
                                    {"909-000", "0"},
                                    {"910-000", "849"},
                                    {"911-000", "849"},
                                    {"912-000", "400"},
                                    {"919-000", "00"}});
    // Extra fields are added after the fixed ones and replace none of them, so callers pass codes
    // that are not in the list above, such as the receipt's.
    for (const QJsonValue& v : CamposJson(extra))
        campos.append(v);
    return campos;
}

// Anchored at the start only: the message must open with these two lines, and whatever follows
// them is left free. It is expected when the item is typed and again when the network approves the
// sale.
const QString kAprovacao = QStringLiteral("^Quantidade Solicitada: 1\rQuantidade Aprovada..: 1\r");

class VendaTrnCentreE2e : public ::testing::Test {
protected:
    // The order matters: libraries, settings and dialogs are put in place first and the till is
    // started last, so that it starts with the benefit card already configured.
    void SetUp() override
    {
        // The temporary folder's drives/c stands for drive C:, so this is the C:\TRNCENTR of the
        // till.
        const QString pasta = caixa.pasta.Path(QStringLiteral("drives/c/TRNCENTR"));
        roteiro.Inicia(pasta);
        QFile::copy(QStringLiteral(VORPANE_TC32_CLI), pasta + QStringLiteral("/libTC32_CLI.so"));
        QFile::copy(QStringLiteral(VORPANE_TC32_PIN), pasta + QStringLiteral("/libTC32_PIN.so"));
        QFile::copy(QStringLiteral(VORPANE_TCTB_OPR), pasta + QStringLiteral("/TCTB_OPR.TXT"));
        plataforma::WinIniFile ini(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        ini.WriteString(QStringLiteral("DADOSAPLICATIVO"), QStringLiteral("CNPJ"),
                        QStringLiteral("12.345.678/0001-95"));
        // The connection is a temporary that ends with this statement, so it is closed before the
        // till opens the same database.
        ConexaoEm(caixa.pasta)
            ->ExecutaDireto(QStringLiteral("update ParamEcf set UsaCartaoNovartis = 'S', ConvenioNovartis = '0004'"));
        // Registra hands back the opener it replaces. The three must be saved before
        // RegistraDialogosNovartis runs, or TearDown would put back the real dialogs instead of
        // what was there before.
        anteriorCartao_ = DialogosNovartis::SolicitaDadosCartao.Registra({});
        anteriorDados_ = DialogosNovartis::SolicitaDadosComplementares.Registra({});
        anteriorCancelamento_ = DialogosFechamento::CancelamentoNovartis.Registra({});
        RegistraDialogosNovartis();
        // A fatal failure here makes GoogleTest skip the test's body, but TearDown still runs.
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    }
    void TearDown() override
    {
        // The registrations are shared by the whole process and outlive the fixture; without this
        // the real dialogs would stay registered for the tests that follow.
        DialogosNovartis::SolicitaDadosCartao.Registra(anteriorCartao_);
        DialogosNovartis::SolicitaDadosComplementares.Registra(anteriorDados_);
        DialogosFechamento::CancelamentoNovartis.Registra(anteriorCancelamento_);
    }

    // F7 on the free sale screen; the operator dialog answered by keys.
    bool Elegibilidade()
    {
        // The reply and the expected message are set up before the key is pressed, because the
        // dialog and the request both run inside that key press.
        roteiro.Responde("0100", "800000", {{"009-000", "00"}, {"012-000", "000123"}});
        caixa.mensagens.Expect(QStringLiteral("Elegibilidade Concluída com sucesso!"), mtInformacao);
        ModalDriver driver;
        QString aberta;
        driver.Expect<TFOperadoraNovartis>([&](TFOperadoraNovartis* d) {
            auto* lista = FindControl<QComboBox>(d, QStringLiteral("CbOperadora"));
            lista->setFocus();
            // findText gives -1 for a name that is not in the list, which clears the selection
            // instead of choosing another operator.
            lista->setCurrentIndex(lista->findText(QStringLiteral("SAUDEMAIS")));
            // KeyTarget is asked again for each key, so the digits go to whichever field has the
            // focus after Return.
            QTest::keyClick(KeyTarget(d), Qt::Key_Return);
            QTest::keyClicks(KeyTarget(d), kCartao);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            // A dialog that refuses F4 would keep its modal loop running and hang the test. It is
            // closed by hand, and the text left in aberta turns the helper's result to false.
            if (d->isVisible()) {
                aberta = QStringLiteral("operator dialog still open");
                d->reject();
            }
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        return driver.Finish() && aberta.isEmpty();
    }

    // The beans typed once the sale screen is active again after the dialog, and validated.
    bool VendeFeijao()
    {
        // Needs an empty sale, since it waits for one item, and a transaction opened by
        // Elegibilidade, since it expects the approval message.
        roteiro.Responde("0100", "800200", FeijaoAprovado());
        caixa.mensagens.ExpectMatching(kAprovacao, mtInformacao);
        caixa.pdv->activateWindow();
        // Keys go to the focused widget, and there may be none until the window is active again
        // after the modal dialog; without this wait the bar code could be lost.
        if (!QTest::qWaitForWindowActive(caixa.pdv.get(), kEsperaMs) || !QApplication::focusWidget())
            return false;
        caixa.Vende(QStringLiteral("7891000000021"));
        return caixa.EsperaItens(1);
    }

    // Asked of the controller at each call, so no test holds on to an earlier object.
    TCartaoNovartis& beneficio() const { return *ControlePDV()->CartaoNovartis(); }

    // Declared before the script, so it is destroyed after it: the script's folder lies inside the
    // till's temporary folder.
    CaixaTeclas caixa;
    RoteiroTrnCentre roteiro;

private:
    TDialogo<std::optional<TDadosCartaoNovartis>(TCartaoNovartisTrnCentre&)>::Abertura anteriorCartao_;
    TDialogo<QString(const TCamposAdicionais&)>::Abertura anteriorDados_;
    TDialogo<void()>::Abertura anteriorCancelamento_;
};

} // namespace

// Follows the sale from start to end: F7 opens the transaction, the item is validated as it is
// typed, the sale goes out before the coupon closes and the confirmation after the receipt.
TEST_F(VendaTrnCentreE2e, ElegibilidadeValidacaoEVendaAteOComprovanteEAConfirmacao)
{
    ASSERT_TRUE(Elegibilidade()) << caixa.Diagnostico();
    EXPECT_TRUE(FindControl<QWidget>(caixa.pdv.get(), QStringLiteral("PnlAutenticacaoNovartis"))->isVisible());
    EXPECT_TRUE(beneficio().TransacaoAtiva());
    // value(0) gives an empty object when nothing was sent, so the field checks below fail with a
    // readable message instead of reading past the list.
    const QJsonObject abertura = roteiro.Envios().value(0);
    // Fields have a fixed width: the 9 letters of SAUDEMAIS are followed by 11 spaces.
    EXPECT_EQ(RoteiroTrnCentre::Campo(abertura, QStringLiteral("040-000")),
              QStringLiteral("SAUDEMAIS").leftJustified(20));
    EXPECT_EQ(RoteiroTrnCentre::Campo(abertura, QStringLiteral("953-000")), kCartao.leftJustified(200));

    const int grg = caixa.Impressora().grg;
    ASSERT_TRUE(VendeFeijao()) << caixa.Diagnostico();
    // Field 028-000 gives the number of receipt lines, here 2, and the lines follow as 029-000 and
    // 029-001. The two must be changed together.
    roteiro.Responde(
        "0200", "800300",
        FeijaoAprovado({{"028-000", "2"}, {"029-000", "CARTAO BENEFICIO TRNCENTRE"}, {"029-001", "SUBSIDIO 4,49"}}));
    roteiro.Responde("0202", "800300", {{"009-000", "00"}});
    // The approval is shown a second time when the sale itself is approved; the test of the
    // refused sale expects no such message.
    caixa.mensagens.ExpectMatching(kAprovacao, mtInformacao);
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("100,00")));

    // The whole list is compared, so a repeated or additional request fails the test as surely as
    // a missing one.
    EXPECT_EQ(roteiro.Chaves(),
              QStringList({"0100/800000", "0100/800200", "0100/800200", "0200/800300", "0202/800300"}))
        << "validation, its end and the sale before the coupon closes; the confirmation after it";
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(caixa.Impressora().grg, grg + 2) << "the network's receipt in two copies";
    EXPECT_FALSE(beneficio().TransacaoAtiva()) << "the transaction ended with the sale";
    EXPECT_FALSE(FindControl<QWidget>(caixa.pdv.get(), QStringLiteral("PnlAutenticacaoNovartis"))->isVisible());
}

// The coupon prints but the network's receipt does not: the operator declines to try again, and
// the sale must then be undone on the network with 0420 while the till keeps its coupon.
TEST_F(VendaTrnCentreE2e, ComprovanteRecusadoENaoDesfazAVendaNaRede)
{
    ASSERT_TRUE(Elegibilidade()) << caixa.Diagnostico();
    ASSERT_TRUE(VendeFeijao()) << caixa.Diagnostico();
    roteiro.Responde("0200", "800300", FeijaoAprovado({{"028-000", "1"}, {"029-000", "CARTAO BENEFICIO TRNCENTRE"}}));
    roteiro.Responde("0420", "800300", {{"009-000", "00"}});
    // The failure is tied to the management report command, so the items and the closing of the
    // coupon still print and only the receipt is refused.
    caixa.AlteraImpressora([](simecf::Estado& e) {
        e.falhas.append({QStringLiteral("Bematech_FI_RelatorioGerencial"), 0, -1, QStringLiteral("recusa"), -1});
    });
    // mrNao is the answer given to the question about trying again; it is what leads to the
    // undoing instead of another attempt at printing.
    caixa.mensagens.ExpectMatching(kAprovacao, mtInformacao)
        .ExpectMatching(QStringLiteral("^Comando não executado! "), mtInformacao)
        .Expect(QStringLiteral("Erro de execução da função!"), mtErro)
        .Expect(QStringLiteral("Falha durante impressão. Tentar Novamente SIM/NÃO?"), mtInformacao, mbSimNao, mrNao);
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("100,00")));

    EXPECT_FALSE(ControlePDV()->GetCupomAberto()) << "the coupon itself was printed";
    // Skips the three requests already covered, the eligibility, the validation and its end.
    // Nothing may follow 0420, so a confirmation sent after the undoing would fail here.
    EXPECT_EQ(roteiro.Chaves().mid(3), QStringList({"0200/800300", "0420/800300"}));
    EXPECT_FALSE(beneficio().TransacaoAtiva());
}

// With validated items on the coupon a refused sale cannot simply be paid in another way: the till
// cancels the coupon and ends the transaction.
TEST_F(VendaTrnCentreE2e, VendaRecusadaComProdutosValidadosCancelaOCupom)
{
    ASSERT_TRUE(Elegibilidade()) << caixa.Diagnostico();
    ASSERT_TRUE(VendeFeijao()) << caixa.Diagnostico();
    // The status in 009-000 decides: 00 approves in the other replies, and 41 refuses here.
    roteiro.Responde("0200", "800300", {{"009-000", "41"}, {"012-000", "000123"}});
    caixa.mensagens.Expect(QStringLiteral("Transação recusada. O cumpom será cancelado!"), mtAlerta);
    EncerraComDinheiro(caixa.pdv.get(), QStringLiteral("100,00"));
    // The status text and the end of the running process are both awaited, so that the database is
    // not read while the cancellation is still at work.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!") && ProcUnic()->Livre(); }, kEsperaMs))
        << caixa.Diagnostico();

    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    // A cancelled sale keeps its row, marked S, and is not deleted.
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select Cancelado from Encerra")), {"CANCELADO"}),
              QStringList{QStringLiteral("S")});
    EXPECT_FALSE(roteiro.Chaves().contains(QStringLiteral("0202/800300"))) << "nothing confirmed";
    EXPECT_FALSE(beneficio().TransacaoAtiva());
}

// A network of flag 4 in the closing's card dialog pays with the benefit card: the operator
// dialog, the payment (900300) and the card's row with the authoriser's date and time.
TEST_F(VendaTrnCentreE2e, CartaoDeBandeira4PagaPeloTrnCentre)
{
    // SetUp has already started the till, so the row is changed while it runs and must be in place
    // before F11 opens the closing.
    ConexaoEm(caixa.pasta)->ExecutaDireto(QStringLiteral("update CartCon set Bandeira = '4' where Codigo = '0001'"));
    ParamsEcf()->Tef.TIPOTEF = 1; // cards are sold; this one goes to the benefit network
    // 0315103045 is month, day, hour, minute and second, and must end in the card's row as
    // 15/03/2024 10:30:45; the reply carries no year. 000888 becomes the row's document.
    roteiro.Responde("0200", "900300",
                     CamposJson({{"009-000", "00"},
                                 {"012-000", "000888"},
                                 {"015-000", "0315103045"},
                                 {"028-000", "1"},
                                 {"029-000", "PAGAMENTO TRNCENTRE"}}));
    caixa.mensagens.Expect(QStringLiteral("Pagamento TrnCentre Autorizado!"), mtInformacao);
    // Sold without F7 first, so the item is not validated, no approval message is expected, and
    // the payment is the first request to reach the network.
    caixa.Vende(QStringLiteral("7891000000021"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ModalDriver driver;
    QString aberta;
    EsperaPagamentoCartao(driver, QStringLiteral("0001"), aberta);
    // Queued after the card dialog because it opens from there, once the network chosen turns out
    // to be of flag 4.
    driver.Expect<TFOperadoraNovartis>([&](TFOperadoraNovartis* d) {
        // The first operator in the list must be SAUDEMAIS, as the row checked at the end carries
        // that name.
        FindControl<QComboBox>(d, QStringLiteral("CbOperadora"))->setCurrentIndex(0);
        FindControl<QLineEdit>(d, QStringLiteral("EdtNumCartao"))->setText(kCartao);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    ASSERT_TRUE(driver.Finish());
    EXPECT_TRUE(aberta.isEmpty()) << aberta.toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!") && ProcUnic()->Livre(); }, kEsperaMs))
        << caixa.Diagnostico();

    // Must stop the test when the list is empty, because first() may not be called on an empty
    // list.
    ASSERT_FALSE(roteiro.Envios().isEmpty());
    const QJsonObject pagamento = roteiro.Envios().first();
    EXPECT_EQ(pagamento.value(QStringLiteral("chave")).toString(), QStringLiteral("0200/900300"));
    // The amount due, 8,49, in cents and without padding, unlike the operator and card fields of
    // the eligibility request.
    EXPECT_EQ(RoteiroTrnCentre::Campo(pagamento, QStringLiteral("003-000")), QStringLiteral("849"));
    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select NomeRede, Documento, Data, Hora from EncCartao")),
                      {"NOMEREDE", "DOCUMENTO", "DATA", "HORA"}),
              QStringList{QStringLiteral("SAUDEMAIS 000888 15/03/2024 10:30:45")});
}

// The cancellation runs from the functions menu with no sale open, and touches the network and the
// printer but, as its message warns, not the paid coupon.
TEST_F(VendaTrnCentreE2e, MenuCancelaPagamentoComDuasViasRegistradas)
{
    roteiro.Responde("0200", "900400",
                     CamposJson({{"009-000", "00"},
                                 {"012-000", "000777"},
                                 {"028-000", "1"},
                                 {"029-000", "CANCELAMENTO DE PAGAMENTO TRNCENTRE"}}));
    // The text is compared whole, with \r as its line break, so a change of wording in the program
    // has to be made here too.
    caixa.mensagens.Expect(
        QStringLiteral("Transação cancelada com sucesso.\r\rAtenção...\rO cupom pago com o cartão e o financeiro "
                       "gerado para a administradora não foram cancelados.\rAvisar ao setor financeiro; a "
                       "devolução de mercadoria, se houver, é lançada na retaguarda."),
        mtInformacao);
    const int grg = caixa.Impressora().grg;
    ModalDriver driver;
    QString aberto;
    // The menu's button is queued before the dialog that it opens, in the order in which the two
    // appear.
    EsperaBotaoMenu(driver, QStringLiteral("btCancNovartis"), aberto);
    driver.Expect<TFCancelamentoNovartis>([&](TFCancelamentoNovartis* d) {
        // Checked while the dialog is open, since the status describes the operation in progress.
        EXPECT_EQ(caixa.Informacao(), QStringLiteral("Cancelamento TrnCentre!"));
        FindControl<QRadioButton>(d, QStringLiteral("RbPagamento"))->click();
        auto* lista = FindControl<QComboBox>(d, QStringLiteral("CbOperadora"));
        lista->setCurrentIndex(lista->findText(QStringLiteral("SAUDEMAIS")));
        auto* nsu = FindControl<QLineEdit>(d, QStringLiteral("EdtNsu"));
        nsu->setFocus();
        QTest::keyClicks(nsu, QStringLiteral("000777"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        // As in Elegibilidade, a dialog left open is noted and closed so that the modal loop can
        // end and the test can report it.
        if (d->isVisible()) {
            aberto = QStringLiteral("cancellation still open");
            d->reject();
        }
    });
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    ASSERT_TRUE(driver.Finish());
    EXPECT_TRUE(aberto.isEmpty()) << aberto.toStdString();
    // One request and no confirmation: the exchange ends with the network's reply to 900400.
    EXPECT_EQ(roteiro.Chaves(), QStringList({"0200/900400"}));
    EXPECT_EQ(caixa.Impressora().grg, grg + 2);
    // The printer's counter proves that two copies came out; the rows prove that the till also
    // recorded them, one for each copy.
    EXPECT_EQ(
        caixa.Consulta(QStringLiteral("select GRG from demaisdocumentosecf where Denominacao = 'RG' order by GRG"))
            .size(),
        2)
        << "each copy with its row";
}
