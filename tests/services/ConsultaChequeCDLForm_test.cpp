// The consultation and reply dialogs offscreen against the bureau peer: a single service
// asks nothing, two are listed, the typed CPF/CNPJ, and what the reply dialog shows and
// answers.
#include "services/forms/ConsultaChequeCDL.h"

#include "EsperaServidorCDL.h"
#include "core/config/Contexto.h"
#include "core/registros/classCheque.h"
#include "core/registros/classParametrosCDL.h"
#include "core/registros/classServicosCDL.h"
#include "harness/BaseFolder.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "services/ConsultaCDLOperador.h"
#include "services/forms/RespostaConsultaChequeCDL.h"
#include "standins/bureaucdl/RespostasCDL.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

namespace {

// Common ground for the dialog tests: each test builds its own local peer and cheque, and the
// fixture holds the connection parameters and undoes what the helpers install globally.
class ConsultaChequeCdlForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The port is left out here because it is known only once a test has created its peer;
        // Consulta fills it in.
        params_.IP = QStringLiteral("127.0.0.1");
        params_.TimeOut = 10;
    }
    void TearDown() override
    {
        // The timer factory installed by Consulta refers to a peer that was local to the test body
        // and no longer exists at this point. Replacing it keeps a later consultation from
        // building a wait over that dead reference.
        cdl::TConsultaOperador::DefineTemporizador({});
        Contexto().InstalaServicosCDL(nullptr);
    }

    // Replaces the service list in the shared context. The number of entries matters: with one
    // service and a document on the cheque no consultation dialog is expected, while two services
    // make the dialog list them.
    void Servicos(std::initializer_list<std::pair<const char*, const char*>> lista)
    {
        auto servicos = std::make_unique<TColServicosCDL>();
        for (const auto& [codigo, descricao] : lista) {
            auto s = std::make_unique<TServicosCDL>();
            s->SetCodigo(QLatin1String(codigo));
            s->SetDescricao(QString::fromUtf8(descricao));
            servicos->Add(std::move(s));
        }
        Contexto().InstalaServicosCDL(std::move(servicos));
    }

    // Runs the whole dialog flow and returns true only for Aceito. The cheque is passed by
    // reference, so a test can still read the service and protocol from it after a refusal.
    bool Consulta(cdlsim::ServidorCDL& par, TCheque& cheque)
    {
        params_.Porta = par.Porta();
        cdl::TConsultaOperador::DefineTemporizador([&par] {
            // The connection is looked up through a callback on each use, since none exists yet
            // when the factory is installed. The peer is captured by reference and must outlive
            // the consultation.
            return std::make_unique<EsperaServidorCDL>(&par, [] { return TConsultaChequeCDL::ConexaoEmCurso(); });
        });
        TFConsultaChequeCDL dialogo;
        return dialogo.ConsultaCheque(cheque, params_) == ResultadoConsultaCDL::Aceito;
    }

    TempBaseFolder pasta_;
    TParametrosCDL params_;
};

// The cheque already has a document and there is one service, so the reply dialog is the sole step
// given to the driver.
TEST_F(ConsultaChequeCdlForm, OneServiceAsksNothingAndF4Accepts)
{
    Servicos({{"01", "Consulta Completa"}});
    cdlsim::ServidorCDL par({{1, cdlsim::RespostaAceita().toLatin1()}});
    TCheque cheque;
    cheque.SetCnpjCpf(QStringLiteral("12345678909"));
    MessageScript script;
    ModalDriver driver;
    // The texts are copied out while the dialog is open; the pointer given to the callback is not
    // used once Consulta has returned.
    QString protocolo, garantido, cpf, estilo;
    driver.Expect<TFRespostaConsultaChequeCDL>([&](TFRespostaConsultaChequeCDL* d) {
        protocolo = TextoCampo(d, "EdtNumeroProtocolo");
        garantido = TextoCampo(d, "EdtValorGarantido");
        cpf = TextoCampo(d, "MskCPFCNPJ");
        estilo = FindControl<QLabel>(d, QStringLiteral("LbTotalSPC"))->styleSheet();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_TRUE(Consulta(par, cheque));
    EXPECT_TRUE(driver.Finish());
    // The dialog shows the protocol in groups of three with dots, while the cheque keeps the bare
    // digits 123456789012.
    EXPECT_EQ(protocolo, QStringLiteral("123.456.789.012"));
    EXPECT_EQ(garantido, QStringLiteral("123,45"));
    EXPECT_EQ(cpf, QStringLiteral("123.456.789-09"));
    EXPECT_TRUE(estilo.contains(QLatin1String("red")));
    EXPECT_EQ(cheque.GetServicoCDL(), QStringLiteral("01"));
    EXPECT_EQ(cheque.GetProtocoloCDL(), QStringLiteral("123456789012"));
    EXPECT_EQ(par.Requisicoes().size(), 1);
    ExpectNoTopLevelWindow();
}

// Walks through the consultation dialog with a wrong document first and a right one after, then
// refuses in the reply. The driver steps must be queued in the order in which the dialogs appear.
TEST_F(ConsultaChequeCdlForm, TwoServicesAreListedAndTheCpfIsTyped)
{
    Servicos({{"01", "Consulta Completa"}, {"02", "Consulta Simples"}});
    cdlsim::ServidorCDL par({{1, cdlsim::RespostaAceita().toLatin1()}});
    TCheque cheque;
    MessageScript script;
    // Twelve digits fit neither a CPF (11) nor a CNPJ (14), so the first Return must bring this
    // message.
    script.Expect(QStringLiteral("CPF/CNPJ inválido"), mtInformacao);
    ModalDriver driver;
    QStringList itens;
    QString tipo;
    driver.Expect<TFConsultaChequeCDL>([&](TFConsultaChequeCDL* d) {
        auto* lista = FindControl<QComboBox>(d, QStringLiteral("MostraServico"));
        for (int i = 0; i < lista->count(); ++i)
            itens << lista->itemText(i);
        lista->setCurrentIndex(1);
        QWidget* cpf = FindControl<QLineEdit>(d, QStringLiteral("CpfCnpj"));
        cpf->setFocus();
        QTest::keyClicks(cpf, QStringLiteral("123456789012"));
        QTest::keyClick(cpf, Qt::Key_Return);
        // Without this the next digits would be added to the twelve rejected ones.
        FindControl<QLineEdit>(d, QStringLiteral("CpfCnpj"))->clear();
        QTest::keyClicks(cpf, QStringLiteral("12345678909"));
        QTest::keyClick(cpf, Qt::Key_Return);
        tipo = TextoCampo(d, "TipoPessoa");
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    driver.Expect<TFRespostaConsultaChequeCDL>(
        [](TFRespostaConsultaChequeCDL* d) { QTest::keyClick(KeyTarget(d), Qt::Key_Escape); });
    EXPECT_FALSE(Consulta(par, cheque)) << "Esc in the reply refuses the cheque";
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(itens, (QStringList{QStringLiteral("01 - Consulta Completa"), QStringLiteral("02 - Consulta Simples")}));
    EXPECT_EQ(tipo, QStringLiteral("F"));
    const QString linha = par.Requisicoes().value(0);
    // Offsets count from 0. The 15 characters are the person digit 1 followed by the document
    // filled with zeros on the left to 14 places: 12345678909 becomes 00012345678909.
    EXPECT_EQ(linha.mid(45, 15), QStringLiteral("100012345678909"));
    // The code sent is that of list index 1, chosen in the dialog, and not the first service.
    EXPECT_EQ(linha.mid(76, 2), QStringLiteral("02"));
    EXPECT_EQ(cheque.GetServicoCDL(), QStringLiteral("02"));
    ExpectNoTopLevelWindow();
}

// The typed document takes the mask of its kind; F5 in the reply refuses the cheque, which
// still keeps the service and the protocol of the consultation.
TEST_F(ConsultaChequeCdlForm, TypedDocumentTakesItsMaskAndF5Refuses)
{
    // One typed document with its expected kind, its masked form and the person digit in the
    // request. The last name counts columns from 1, so it is read at offset 45.
    struct Caso {
        const char* digitos;
        const char* tipo;
        const char* mostrado;
        const char* coluna46;
    } casos[] = {{"12345678909", "F", "123.456.789-09", "1"}, {"11222333000181", "J", "11.222.333/0001-81", "2"}};
    Servicos({{"01", "Consulta Completa"}});
    // Peer, cheque, script and driver are new for each document, so value(0) below is the request
    // of this very case. The service list is installed once and serves both.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitos);
        cdlsim::ServidorCDL par({{1, cdlsim::RespostaAceita().toLatin1()}});
        TCheque cheque;
        MessageScript script;
        ModalDriver driver;
        QString tipo, mostrado;
        driver.Expect<TFConsultaChequeCDL>([&](TFConsultaChequeCDL* d) {
            auto* cpf = FindControl<QLineEdit>(d, QStringLiteral("CpfCnpj"));
            cpf->setFocus();
            QTest::keyClicks(cpf, QLatin1String(c.digitos));
            QTest::keyClick(cpf, Qt::Key_Return);
            tipo = TextoCampo(d, "TipoPessoa");
            // displayText gives what the user sees, with the dots, bar and dash of the mask.
            mostrado = cpf->displayText();
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        driver.Expect<TFRespostaConsultaChequeCDL>(
            [](TFRespostaConsultaChequeCDL* d) { QTest::keyClick(KeyTarget(d), Qt::Key_F5); });
        EXPECT_FALSE(Consulta(par, cheque)) << "F5 refuses";
        EXPECT_TRUE(driver.Finish()) << "a cheque without a document is asked for it, even with one service";
        EXPECT_EQ(tipo, QLatin1String(c.tipo));
        EXPECT_EQ(mostrado, QLatin1String(c.mostrado));
        EXPECT_EQ(par.Requisicoes().value(0).mid(45, 1), QLatin1String(c.coluna46));
        EXPECT_EQ(cheque.GetServicoCDL(), QStringLiteral("01"));
        EXPECT_EQ(cheque.GetProtocoloCDL(), QStringLiteral("123456789012"));
        ExpectNoTopLevelWindow();
    }
}

} // namespace
