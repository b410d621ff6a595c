// The bureau consultation on the whole till of CaixaTeclas, against the bureau's test peer:
// a cheque captured from the reader in the closing's cheque dialog, consulted, accepted and
// stored with its service and protocol; a refused one adds nothing; and the functions
// menu's consultation by CPF alone with no coupon open.
#include "CaixaTeclas.h"

#include "closing/encerramento/forms/PdvEnc.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/operador/forms/FunEcf.h"
#include "closing/pagamentos/forms/EncCheque.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/config/forms/NumEdit.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classCheque.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classServicosCDL.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "services/ConsultaCDLOperador.h"
#include "services/EsperaServidorCDL.h"
#include "services/forms/CapturaCheque.h"
#include "services/forms/ConsultaChequeCDL.h"
#include "services/forms/RespostaConsultaChequeCDL.h"
#include "standins/bureaucdl/RespostasCDL.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

//                                     1234567890123456789012345678901234
const QString kLinha = QStringLiteral("<23712345<0180000855>412345678901:");
// The captured line's bank: the demo base holds customers' cheques of other banks.
const QString kChequesCapturados = QStringLiteral("select * from PreTerc where CodBanco = '0237'");

// Fixture that drives the cheque consultation by keys and clicks on a whole till. SetUp opens the
// till and configures the bureau's service. A test then points the till at its own peer with
// Aponta, and the two cheque-dialog tests and the retry test run the sale through
// PagaComChequeCapturado. That method nests closing screen, cheque dialog, capture and reply as
// steps of one ModalDriver, with aberta_ carrying any failure to close out of the steps.
class ConsultaChequeCdlE2e : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registering an empty opener hands back the one in force, which is kept for TearDown;
        // RegistraDialogosCDL then installs the openers these tests exercise. Saving has to come
        // first, or TearDown would put back the wrong ones.
        consultaAnterior_ = DialogosFechamento::ConsultaChequeCDL.Registra({});
        capturaAnterior_ = DialogosFechamento::CapturaCheque.Registra({});
        RegistraDialogosCDL();
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        // Tells the till where bank 0237 keeps the account in the reader's line: 7 digits from
        // position 25, counted from 1. In kLinha that gives 3456789, the account the stored rows
        // are checked for.
        ConexaoEm(caixa.pasta)
            ->ExecutaDireto(
                QStringLiteral("insert into ConfLeitor (Banco, NumDigConta, InicioConta) values ('0237', '7', '25')"));
        TParamTabelaEcf& p = ParamsEcf()->ParamEcf;
        p.UsaConsCDL = true;
        p.IPCDL = QStringLiteral("127.0.0.1");
        p.OperCDL = QStringLiteral("4321");
        p.SenhaCDL = QStringLiteral("segredo1");
        p.AcessoCDL = QStringLiteral("7");
        p.TimeOutCDL = 10;
        auto servicos = std::make_unique<TColServicosCDL>();
        auto s = std::make_unique<TServicosCDL>();
        s->SetCodigo(QStringLiteral("01"));
        s->SetDescricao(QStringLiteral("Consulta Completa"));
        servicos->Add(std::move(s));
        Contexto().InstalaServicosCDL(std::move(servicos));
    }
    void TearDown() override
    {
        // The factory set by Aponta holds a reference to the peer, a local of the test body that
        // no longer exists here, so it is dropped before the openers are restored.
        cdl::TConsultaOperador::DefineTemporizador({});
        DialogosFechamento::ConsultaChequeCDL.Registra(consultaAnterior_);
        DialogosFechamento::CapturaCheque.Registra(capturaAnterior_);
    }

    // The consultation's waits are played by the peer, which listens on its own port.
    void Aponta(cdlsim::ServidorCDL& par)
    {
        // The port comes from the peer, so this runs after the peer is built and before the
        // consultation starts. A test may change the port afterwards without disturbing the wait
        // set below.
        ParamsEcf()->ParamEcf.PortaCDL = par.Porta();
        cdl::TConsultaOperador::DefineTemporizador([&par] {
            return std::make_unique<EsperaServidorCDL>(&par, [] { return TConsultaChequeCDL::ConexaoEmCurso(); });
        });
    }

    // The reader's line, 8,49 and the demo's customer 00000001 typed in the capture, then "Ok".
    static void CapturaEOk(TFCapturaCheque* c)
    {
        // The line is typed as key events into the focused field, as a reader acting as a keyboard
        // would send it. From kLinha come bank 237, agency 1234 and cheque number 000085.
        QLineEdit* codBarra = FindControl<QLineEdit>(c, QStringLiteral("CodBarra"));
        codBarra->setFocus();
        QTest::keyClicks(codBarra, kLinha);
        auto* valor = FindControl<TNumEdit>(c, QStringLiteral("VlrCheque"));
        valor->setFocus();
        // Selecting the present value first makes the typed 8,49 replace it rather than be added
        // to it.
        valor->selectAll();
        QTest::keyClicks(valor, QStringLiteral("8,49"));
        FindControl<QLineEdit>(c, QStringLiteral("CodCliente"))->setText(QStringLiteral("00000001"));
        FindControl<QPushButton>(c, QStringLiteral("BtOk"))->click();
    }

    // The beans sold (8,49), F11, F4 opens the cheque dialog, whose F4 captures a cheque:
    // each capture that opens is acted on by the next of `capturas` (CapturaEOk by
    // default). `resposta` acts on the reply dialog, if one shows. The cheque dialog is
    // left with F9 when it lists a cheque, else with Esc, and the closing screen takes the
    // rest in cash.
    bool PagaComChequeCapturado(const std::function<void(TFRespostaConsultaChequeCDL*)>& resposta, int& listados,
                                std::vector<std::function<void(TFCapturaCheque*)>> capturas = {CapturaEOk})
    {
        caixa.Vende(QStringLiteral("7891000000021"));
        if (!caixa.EsperaItens(1))
            return false;
        ModalDriver driver;
        // The steps are registered before F11 because the dialogs are modal: the key that opens
        // one returns after it closes. So when F4 returns here, the cheque dialog's step has
        // already set listados.
        driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
            QTest::keyClick(KeyTarget(tela), Qt::Key_F4);
            // With no cheque listed, the 8,49 of the sale is still owed and is typed as cash.
            // listados must come in as 0, since the cheque dialog's step is what assigns it.
            if (tela->isVisible() && listados == 0)
                DigitaDinheiro(tela, QStringLiteral("8,49"));
            // The closing screen may already have closed once the total was covered, so F12 goes
            // to it only while it is visible.
            if (tela->isVisible())
                QTest::keyClick(KeyTarget(tela), Qt::Key_F12);
            // A dialog left open would block the test inside its modal loop. It is rejected so the
            // run can end, and the text in aberta_ turns the result into false.
            if (tela->isVisible()) {
                aberta_ = QStringLiteral("closing screen still open");
                tela->reject();
            }
        });
        driver.Expect<TFEncCheque>([&](TFEncCheque* d) {
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            // Counted while the cheque dialog is still open, right after the capture and its
            // consultation ended: 1 after an accepted cheque, 0 after a refused one. The count
            // picks the key that leaves the dialog.
            listados = ImpressoraFiscal()->Encerramento()->GetCheques()->Count();
            QTest::keyClick(KeyTarget(d), listados > 0 ? Qt::Key_F9 : Qt::Key_Escape);
            if (d->isVisible()) {
                aberta_ = QStringLiteral("cheque dialog still open");
                d->reject();
            }
        });
        // One step is queued per expected capture, so a test passing two actions expects the
        // capture to open twice. The action is copied into its step because the step runs after
        // the loop has moved on.
        for (const auto& acao : capturas)
            driver.Expect<TFCapturaCheque>([&, acao](TFCapturaCheque* c) {
                acao(c);
                if (c->isVisible()) {
                    aberta_ = QStringLiteral("capture still open");
                    c->reject();
                }
            });
        // An empty function means no reply dialog is expected, as in the refused case, where
        // messages are shown instead.
        if (resposta)
            driver.Expect<TFRespostaConsultaChequeCDL>(resposta);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        const bool agiu = driver.Finish();
        // The wait for a free till is skipped when a step failed or a dialog had to be forced
        // shut, so such a failure is reported without waiting out the limit.
        return agiu && aberta_.isEmpty()
               && QTest::qWaitFor(
                   [&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!") && ProcUnic()->Livre(); },
                   kEsperaMs);
    }

    CaixaTeclas caixa;
    // Names the last dialog that had to be forced shut; empty when they closed by their own keys.
    // The tests print it when the payment fails.
    QString aberta_;

private:
    TDialogo<ResultadoConsultaCDL(TCheque&, const TParametrosCDL&)>::Abertura consultaAnterior_;
    TDialogo<std::unique_ptr<TCheque>(qint64, const TCheque*)>::Abertura capturaAnterior_;
};

TEST_F(ConsultaChequeCdlE2e, CapturedChequeAcceptedIsStoredWithItsServiceAndProtocol)
{
    cdlsim::ServidorCDL par({{1, cdlsim::RespostaAceita().toLatin1()}});
    Aponta(par);
    int listados = 0;
    ASSERT_TRUE(PagaComChequeCapturado(
        [](TFRespostaConsultaChequeCDL* r) { QTest::keyClick(KeyTarget(r), Qt::Key_F4); }, listados))
        << aberta_.toStdString() << caixa.Diagnostico();

    EXPECT_EQ(listados, 1);
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    ASSERT_EQ(par.Requisicoes().size(), 1);
    const QString pedido = par.Requisicoes().value(0);
    // Offsets count from 0. The 15 characters are a 1 and then the CPF 12345678909 filled with
    // zeros on the left to 14 digits. The capture was given just the customer's code, so the CPF
    // was looked up from it.
    EXPECT_EQ(pedido.mid(45, 15), QStringLiteral("100012345678909")) << "the customer's CPF";
    EXPECT_EQ(pedido.mid(78, 4), QStringLiteral("D237")) << "the captured bank";
    // A single expected row also proves that the cheque was stored once. The request carried the
    // bank as 237, while the table keeps it as 0237.
    EXPECT_EQ(Colunas(caixa.Consulta(kChequesCapturados), {"CODBANCO", "CODAGEN", "CONTA", "NUMCHEQUE", "VLRCHEQUE",
                                                           "CGCCPF", "TIPOSERVICOCDL", "PROTOCOLOCDL"}),
              QStringList{QStringLiteral("0237 1234 3456789 000085 8,49 12345678909 01 123456789012")});
}

TEST_F(ConsultaChequeCdlE2e, RefusedChequeAddsNothing)
{
    cdlsim::ServidorCDL par({{1, (cdlsim::Cabecalho({}, "N") + QStringLiteral("  81")).toLatin1()}});
    Aponta(par);
    // The refusal brings two messages in this order. The second is answered No, so the test does
    // not ask for the strings to be saved.
    caixa.mensagens
        .Expect(
            QStringLiteral("Erro ao tentar consultar o cheque. \rMotivo: Conta corrente pertence a outro CPF/CNPJ."),
            mtAlerta)
        .Expect(QStringLiteral("Deseja salvar as Strings de envio e retorno em arquivo \"C:\\StringChequesCDL.txt\"?"),
                mtConfirmacao, mbSimNao, mrNao);
    int listados = 0;
    ASSERT_TRUE(PagaComChequeCapturado({}, listados)) << aberta_.toStdString() << caixa.Diagnostico();

    EXPECT_EQ(listados, 0);
    // One request reached the peer, so the cheque was turned down by the bureau's reply and not by
    // a failed connection. The coupon still closes, paid in cash.
    EXPECT_EQ(par.Requisicoes().size(), 1);
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_TRUE(caixa.Consulta(kChequesCapturados).isEmpty());
}

// The bureau unreachable: the consultation is not made, and the capture comes back with every
// field as read and typed; "Ok" there, with the bureau answering again, consults the same
// cheque, which is then stored as typed the first time.
TEST_F(ConsultaChequeCdlE2e, ConsultationNotMadeKeepsTheCapturedChequeForAnotherTry)
{
    cdlsim::ServidorCDL par({{1, cdlsim::RespostaAceita().toLatin1()}});
    Aponta(par);
    // Replaces the port Aponta has just set, so the first attempt finds nobody answering while the
    // peer stays ready for the second.
    ParamsEcf()->ParamEcf.PortaCDL = cdlsim::ServidorCDL::PortaLivre();
    caixa.mensagens
        .Expect(QStringLiteral("Erro ao tentar consultar o cheque. \rMotivo: Não foi possível fazer a conexão. Tente "
                               "novamente !"),
                mtAlerta)
        .Expect(QStringLiteral("Deseja salvar as Strings de envio e retorno em arquivo \"C:\\StringChequesCDL.txt\"?"),
                mtConfirmacao, mbSimNao, mrNao);
    // Maps field name to text so two openings of the capture can be compared whole. Fields without
    // a name are left out, having no key to be matched by.
    const auto campos = [](QWidget* d) {
        QMap<QString, QString> lidos;
        for (const QLineEdit* e : d->findChildren<QLineEdit*>())
            if (!e->objectName().isEmpty())
                lidos.insert(e->objectName(), e->text());
        return lidos;
    };
    QMap<QString, QString> digitados, devolvidos;
    int listados = 0;
    ASSERT_TRUE(PagaComChequeCapturado(
        [](TFRespostaConsultaChequeCDL* r) { QTest::keyClick(KeyTarget(r), Qt::Key_F4); }, listados,
        {[&](TFCapturaCheque* c) {
             // Set before CapturaEOk because its last act is "Ok", which starts the consultation;
             // a date set later would not be part of the first attempt.
             FindControl<QLineEdit>(c, QStringLiteral("DtConta"))->setText(QStringLiteral("01/02/2020"));
             CapturaEOk(c);
             digitados = campos(c); // as "Ok" completed them
         },
         [&](TFCapturaCheque* c) {
             // Read before anything is touched, so the map shows what the dialog came back with.
             // The port is then corrected ahead of "Ok", and nothing is typed again: the stored
             // row can come just from the returned fields.
             devolvidos = campos(c);
             ParamsEcf()->ParamEcf.PortaCDL = par.Porta();
             FindControl<QPushButton>(c, QStringLiteral("BtOk"))->click();
         }}))
        << aberta_.toStdString() << caixa.Diagnostico();

    EXPECT_EQ(devolvidos, digitados);
    // These two values show that the equality above compared filled fields, not two empty maps.
    EXPECT_EQ(digitados.value(QStringLiteral("DtConta")), QStringLiteral("01/02/2020"));
    EXPECT_EQ(digitados.value(QStringLiteral("Conta")), QStringLiteral("3456789"));
    EXPECT_EQ(listados, 1);
    ASSERT_EQ(par.Requisicoes().size(), 1) << "consulted once, when the bureau answered";
    EXPECT_EQ(Colunas(caixa.Consulta(kChequesCapturados),
                      {"CODBANCO", "CODAGEN", "CONTA", "NUMCHEQUE", "VLRCHEQUE", "CGCCPF", "PROTOCOLOCDL"}),
              QStringList{QStringLiteral("0237 1234 3456789 000085 8,49 12345678909 123456789012")});
}

TEST_F(ConsultaChequeCdlE2e, FunctionsMenuConsultsByCpfAloneWithNoCouponOpen)
{
    cdlsim::ServidorCDL par({{1, cdlsim::RespostaAceita().toLatin1()}});
    Aponta(par);
    ModalDriver driver;
    QString aberto;
    // The menu stays open after a consultation, for another one.
    driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
        auto* botao = FindControl<QPushButton>(menu, QStringLiteral("BtConsultaCheque"));
        // A button not on offer is noted and the step goes on, so the menu is still closed and the
        // failure shows up in the check of aberto.
        if (!botao->isVisible() || !botao->isEnabled())
            aberto = QStringLiteral("the menu does not offer the consultation");
        botao->setFocus();
        // Space presses the focused button and returns after the consultation and reply dialogs
        // have closed, so the Esc that follows reaches the menu.
        QTest::keyClick(botao, Qt::Key_Space);
        QTest::keyClick(KeyTarget(menu), Qt::Key_Escape);
        if (menu->isVisible()) {
            aberto = QStringLiteral("functions menu still open");
            menu->reject();
        }
    });
    driver.Expect<TFConsultaChequeCDL>([](TFConsultaChequeCDL* d) {
        auto* cpf = FindControl<QLineEdit>(d, QStringLiteral("CpfCnpj"));
        cpf->setFocus();
        QTest::keyClicks(cpf, QStringLiteral("12345678909"));
        QTest::keyClick(cpf, Qt::Key_Return);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    QString protocolo;
    driver.Expect<TFRespostaConsultaChequeCDL>([&](TFRespostaConsultaChequeCDL* r) {
        protocolo = FindControl<QLineEdit>(r, QStringLiteral("EdtNumeroProtocolo"))->text();
        QTest::keyClick(KeyTarget(r), Qt::Key_F4);
    });
    ASSERT_FALSE(ControlePDV()->GetCupomAberto());
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(aberto.isEmpty()) << aberto.toStdString();
    EXPECT_EQ(protocolo, QStringLiteral("123.456.789.012"));
    ASSERT_EQ(par.Requisicoes().size(), 1);
    const QString pedido = par.Requisicoes().value(0);
    EXPECT_EQ(pedido.mid(45, 15), QStringLiteral("100012345678909"));
    // With a cheque this position holds the D that precedes the bank, as in D237; a blank shows
    // that the request went without one.
    EXPECT_EQ(pedido.mid(78, 1), QStringLiteral(" ")) << "no cheque data with the CPF alone";
    EXPECT_TRUE(QTest::qWaitFor([&] { return caixa.Informacao() == QStringLiteral("Caixa Livre!"); }, kEsperaMs));
}

} // namespace
