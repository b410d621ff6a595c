// The functions menu driven by its buttons and keys over a scripted printer: authentication,
// daylight-saving switch, the last item, the rights with the supervisor's release, and the
// Z reduction with its day report, its records and the end of the program.
#include "closing/DialogosFechamentoReais.h"
#include "closing/caixa/ReducaoZ.h"
#include "closing/caixa/forms/SangSupr.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/operador/forms/FunEcf.h"
#include "closing/operador/forms/SenhaLib.h"
#include "core/config/Contexto.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classAliquota.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/ClassAnexoVI.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/registros/classRelGerencial.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"
#include "platform/WinIniFile.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Drives the real functions menu over a scripted printer and a fake database, and checks what
// reached each of them and whether the program was told to end. The fixture installs both doubles,
// an operator with only some rights and a receiver that counts the ends. Clica opens a fresh menu,
// clicks one button and tells whether the menu closed by itself. Where a test does not want the
// real follow-up dialog, a TRegistroDialogo replaces its opening for as long as it is in scope.
// Messages are scripted before the click that raises them.
class ImpressoraMenu : public ScriptedPrinter {
public:
    // Gives the day report its tax block; the test of the refused reduction sets "N" and expects
    // no report at all.
    ImpressoraMenu() { RelatorioAliquotas = QStringLiteral("S"); }
    // Counted apart from the closings, because several authentications of one receipt share a
    // single EncerraAutenticacao.
    int autenticacoes = 0;
    int encerramentos = 0;
    bool trocaHorario = true;
    // The period of each reading by date, first and last day, in the order asked.
    QList<QPair<QDate, QDate>> leituras;
    bool Autentica(double) override
    {
        ++autenticacoes;
        return true;
    }
    void EncerraAutenticacao() override { ++encerramentos; }
    bool AlternaHorarioVerao() override { return trocaHorario; }
    void LeituraCompletaData(const QDate& inicio, const QDate& fim) override { leituras.append({inicio, fim}); }
    // The Z reduction test meets this number again as the text 0001 in the day check and as the
    // integer 1 in MontaAnexoVI.
    void RetornaNumeroECF(QString& texto) override { texto = QStringLiteral("0001"); }
    // The month arithmetic starts from this day: 15/03/24 gives 2024-03-01 as the start of the
    // month, and 1 to 29 February 2024, a leap year, as the month before.
    void RetornaDataMovimento(QString& texto) override { texto = QStringLiteral("15/03/24"); }
};

class BancoMenu : public FakeDatabase {
public:
    // Answer of VerificaDiaUnicoMovimento; true leads the menu to the reading of the previous
    // month.
    bool primeiraDoMes = false;
    QList<int> maquinasAnexo;
    std::unique_ptr<TColRelGerencAliquota> BuscaRelGerencialAliquotas(const QString& data) override
    {
        diario << QStringLiteral("BuscaRelGerencialAliquotas(%1)").arg(data);
        auto dados = std::make_unique<TColRelGerencAliquota>();
        // Code 9999 has no match among the rates the fixture registers, 1800 and 1200, and the
        // expected report leaves it out while keeping the order of the other two.
        for (auto [codigo, base, imposto] :
             {std::tuple{"1800", 1234.5, 222.21}, {"9999", 10.0, 1.0}, {"1200", 80.0, 9.6}}) {
            auto linha = std::make_unique<TRelGerencAliquota>();
            linha->SetCodAliqICMS(QLatin1String(codigo));
            linha->SetBaseImposto(base);
            linha->SetValorImposto(imposto);
            dados->Add(std::move(linha));
        }
        return dados;
    }
    bool VerificaDiaUnicoMovimento(const QString&, const QString& maquina, const QDate& inicio) override
    {
        // The date is written in ISO form, so tests compare against text such as
        // "VerificaDiaUnicoMovimento(0001, 2024-03-01)".
        diario << QStringLiteral("VerificaDiaUnicoMovimento(%1, %2)").arg(maquina, inicio.toString(Qt::ISODate));
        return primeiraDoMes;
    }
    std::unique_ptr<TColecaoAnexoVI> MontaAnexoVI(int maquina, const QDate&, const QDate&) override
    {
        maquinasAnexo << maquina;
        // The menu must cope with getting no annex; the tests look only at which machine it was
        // asked for.
        return nullptr;
    }
};

class FunEcf : public ::testing::Test {
protected:
    FunEcf() : ambiente(SaleEnvironment::DefaultIni(), std::make_unique<ImpressoraMenu>())
    {
        // Installed after ambiente is built, so this is the module DmPdvFisc() hands out and
        // banco() may cast to.
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoMenu>());
        // Only these two rights are granted. The tests of the withdrawal and the settlement depend
        // on the others being missing, so granting more here would make them skip the release.
        auto operador = std::make_unique<TOperador>();
        operador->SetCancelaItem(true);
        operador->SetReducaoZ(true);
        ControlePDV()->SetOperador(std::move(operador));
        for (auto [codigo, valor] : {std::pair{"1800", 18.0}, {"1200", 12.0}}) {
            auto aliquota = std::make_unique<TAliquota>();
            aliquota->SetCodigo(QLatin1String(codigo));
            aliquota->SetValor(valor);
            ambiente.params().Aliquotas.Adiciona(std::move(aliquota));
        }
        // Called before the counting receiver goes in and again once the old one is back, so that
        // an end asked for in one test does not reach the next.
        EsqueceTermino();
        termino_ = DefineReceptorTermino([this] { ++terminos; });
    }
    ~FunEcf() override
    {
        // The counting receiver captures this, so it must be taken out before the fixture dies.
        DefineReceptorTermino(std::move(termino_));
        EsqueceTermino();
    }
    // This cast and the one in banco() are unchecked and hold only while the objects the
    // constructor installed are in place.
    ImpressoraMenu& impressora() { return static_cast<ImpressoraMenu&>(ambiente.impressora()); }
    BancoMenu& banco() { return static_cast<BancoMenu&>(*DmPdvFisc()); }

    // Opens the menu, clicks the button and answers whether the menu closed by itself.
    bool Clica(const QString& botao)
    {
        bool fechou = false;
        ModalDriver driver;
        driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
            FindControl<QPushButton>(menu, botao)->click();
            // Read before the reject below, which hides the menu as well and would make each click
            // look as if it had closed it.
            fechou = !menu->isVisible();
            if (menu->isVisible())
                menu->reject();
        });
        TFFunEcf menu;
        // The menu's waits are noted in milliseconds instead of being slept through, which keeps
        // the tests fast and lets them check the pauses.
        menu.DefineEspera([this](int ms) { pausas << ms; });
        // Replaces the file chooser. The member is read when the menu asks, so a test only has to
        // set arquivo before calling Clica.
        menu.DefineEscolhaArquivo([this] { return arquivo; });
        menu.Executa();
        EXPECT_TRUE(driver.Finish());
        return fechou;
    }

    SaleEnvironment ambiente;
    MessageScript mensagens;
    QList<int> pausas;
    QString arquivo;
    int terminos = 0;
    ReceptorTermino termino_;
};

// The menu opens on "F4 - Ok", not on the Z reduction at its top: a Space pressed by habit
// closes the menu and the printer hears nothing.
TEST_F(FunEcf, AbreNoOkEUmEspacoSoFecha)
{
    ModalDriver driver;
    driver.Expect<TFFunEcf>([](TFFunEcf* menu) {
        EXPECT_EQ(QApplication::focusWidget(), FindControl<QPushButton>(menu, QStringLiteral("BtOk")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_FALSE(menu->isVisible());
        // Ends the modal loop if the Space did not close the menu, so that the failure is reported
        // instead of the test hanging.
        if (menu->isVisible())
            menu->reject();
    });
    TFFunEcf menu;
    EXPECT_TRUE(menu.Executa());
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("ReducaoZ")), 0);
}

TEST_F(FunEcf, AutenticacaoImprimeORecebimentoEAutenticaAteONao)
{
    TRegistroDialogo valor(DialogosFechamento::InformaValorAutenticacao, [] { return 12.34; });
    // Each answer decides one more authentication: yes, yes, no makes two calls to Autentica, each
    // with its pause of 1000 ms, and then a single EncerraAutenticacao.
    for (int resposta : {mrSim, mrSim, mrNao})
        mensagens.Expect(QStringLiteral("Confirma autenticação?"), mtInformacao, mbSimNao, resposta);
    // Set only to be seen cleared at the end, the visible sign that a new sale was prepared.
    ControlePDV()->SetDocConsumidor(QStringLiteral("12345678909"));

    EXPECT_TRUE(Clica(QStringLiteral("BtAutentica")));

    EXPECT_EQ(impressora().gnf, 1);
    EXPECT_TRUE(banco().diario.contains(QStringLiteral("GravaDocumentoEmitido(CN, %1)").arg(impressora().coo)))
        << "the receipt in the register of the printer's documents";
    EXPECT_EQ(impressora().autenticacoes, 2);
    EXPECT_EQ(impressora().encerramentos, 1);
    EXPECT_EQ(pausas, (QList<int>{1000, 1000}));
    EXPECT_TRUE(ControlePDV()->GetDocConsumidor().isEmpty()) << "a new sale is prepared";
}

TEST_F(FunEcf, AutenticacaoSemValorNaoImprimeEPreparaNovaVenda)
{
    // With an amount of zero the receipt and the authentication are skipped, yet the menu still
    // closes and the sale data is still cleared.
    TRegistroDialogo valor(DialogosFechamento::InformaValorAutenticacao, [] { return 0.0; });
    ControlePDV()->SetDocConsumidor(QStringLiteral("12345678909"));

    EXPECT_TRUE(Clica(QStringLiteral("BtAutentica")));

    EXPECT_EQ(impressora().Chamadas(QStringLiteral("EmiteRecebimento")), 0);
    EXPECT_EQ(impressora().encerramentos, 0);
    EXPECT_TRUE(ControlePDV()->GetDocConsumidor().isEmpty());
}

TEST_F(FunEcf, HorarioDeVeraoTrocadoEncerraOProgramaERecusadoAvisa)
{
    // This pattern fixes the start of the question with its 13 spaces of padding, and the one
    // further down its end with 35. The counts are part of the text shown, so trimming them in the
    // menu breaks the test.
    mensagens.ExpectMatching(QStringLiteral("^- Programa e desprograma o horário de verão\\. {13}\\r"), mtConfirmacao,
                             mbSimNao, mrSim);
    mensagens.Expect(QStringLiteral("Horário de Verão alterado! Para que as alterações sejam atualizadas o sistema "
                                    "deverá ser reiniciado."),
                     mtInformacao);
    EXPECT_TRUE(Clica(QStringLiteral("BtHoraVerao")));
    EXPECT_EQ(terminos, 1);

    // The printer now refuses the switch. The menu closes all the same, but terminos stays at the
    // 1 left by the first half: only a switch that took place ends the program.
    impressora().trocaHorario = false;
    mensagens.ExpectMatching(QStringLiteral("Confirma a operação\\? {35}$"), mtConfirmacao, mbSimNao, mrSim);
    mensagens.Expect(QStringLiteral("Não foi possível trocar o Horário de Verão."), mtAlerta);
    EXPECT_TRUE(Clica(QStringLiteral("BtHoraVerao")));
    EXPECT_EQ(terminos, 1);
}

TEST_F(FunEcf, UltimoItemAindaNaoVendidoNaoECancelado)
{
    ambiente.Enfileira(QStringLiteral("A"), 1, 10);
    ambiente.Enfileira(QStringLiteral("B"), 1, 10);
    // With the index at 1, only A at position 0 counts as sold. B is last in the queue, so the
    // button aims at it and must be refused instead of falling back to A.
    ControlePDV()->SetIndiceItem(1); // B still waits for the printer
    ControlePDV()->SetCupomAberto(true);
    mensagens.Expect(QStringLiteral("Item não encontrado ou inválido!"), mtAlerta);

    EXPECT_FALSE(Clica(QStringLiteral("BtCancUltItem")));

    EXPECT_EQ(impressora().Chamadas(QStringLiteral("CancelaItem")), 0);
    EXPECT_FALSE(ColProdutos()->GetItem(1)->GetCancelado());
}

TEST_F(FunEcf, SemDireitoALiberacaoDecide)
{
    int caixa = 0;
    // Adding 10 tells an opening with tag 0 from no opening at all: caixa stays 0 if the dialog
    // was not reached, and the supply, whose tag is 1, gives 11.
    TRegistroDialogo operacao(DialogosFechamento::OperacaoCaixa, [&](int tag) { caixa = 10 + tag; });
    {
        // Refuses the release inside this block only; the registration ends with the scope, and
        // the one after it grants the release.
        TRegistroDialogo liberacao(Dialogos::ConfereSenhaLiberacao, [] { return false; });
        mensagens.Expect(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta);
        EXPECT_FALSE(Clica(QStringLiteral("BtSangria")));
        EXPECT_EQ(caixa, 0);
    }
    TRegistroDialogo liberacao(Dialogos::ConfereSenhaLiberacao, [] { return true; });
    // Registered on top of operacao, which is still alive. It also changes the status to 17, so
    // the 15 checked below proves that the menu put its own line back, and not merely that it was
    // left alone.
    TRegistroDialogo operacaoComStatus(DialogosFechamento::OperacaoCaixa, [&](int tag) {
        caixa = 10 + tag;
        MensagemStatus(17);
    });
    Clica(QStringLiteral("BtSuprimento"));
    EXPECT_EQ(caixa, 11) << "the supply asks for the withdrawal's right";
    EXPECT_EQ(StatusAtual(), 15) << "the menu's status line is back once the dialog closed";
}

// The real release dialog behind the withdrawal's missing right: a wrong password is told and
// refused; the supervisor's password opens the withdrawal.
TEST_F(FunEcf, SangriaSemDireitoPelaLiberacaoDoSupervisor)
{
    // Brings in the real openings, so the release and the withdrawal run as forms here instead of
    // as lambdas.
    DialogosFechamentoReais reais;
    ambiente.params().ParaCad.SenhaLibECF = QStringLiteral("gerente");
    const auto libera = [](const char* senha) {
        // The password is captured by copy, because the inner lambda runs long after libera has
        // returned.
        return [senha](TFSenhaLib* d) {
            auto* campo = FindControl<QLineEdit>(d, QStringLiteral("EdtSenha"));
            QTest::keyClicks(campo, QLatin1String(senha));
            QTest::keyClick(campo, Qt::Key_Return);
        };
    };
    bool abriuSangria = false;
    ModalDriver driver;
    // Listed in the order the forms open: the menu, the release with the wrong password, the
    // release with the right one, and the withdrawal.
    driver
        .Expect<TFFunEcf>([](TFFunEcf* m) {
            // The first click meets the wrong password and returns with the menu still open; the
            // second is released and reaches the withdrawal. Both must happen within one opening
            // of the menu.
            FindControl<QPushButton>(m, QStringLiteral("BtSangria"))->click();
            FindControl<QPushButton>(m, QStringLiteral("BtSangria"))->click();
            m->reject();
        })
        .Expect<TFSenhaLib>(libera("outra"))
        .Expect<TFSenhaLib>(libera("gerente"))
        .Expect<TFSangSupr>([&](TFSangSupr* d) {
            abriuSangria = true;
            // Closed without an amount, which is why no Sangria may reach the printer.
            d->reject();
        });
    // One wrong password raises two warnings, first the dialog's own and then the menu's refusal.
    // The click with the right password raises none.
    mensagens.Expect(QStringLiteral("Senha Incorreta!"), mtAlerta)
        .Expect(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta);
    TFFunEcf menu;
    menu.Executa();
    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(abriuSangria);
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("Sangria")), 0);
}

TEST_F(FunEcf, F9SoAbreOEstornoQuandoOBotaoEstaDisponivel)
{
    ModalDriver driver;
    driver.Expect<TFFunEcf>([](TFFunEcf* menu) {
        // ControlaFarmaciaPopular is not switched on here, so the key must do nothing and leave
        // the menu open.
        QTest::keyClick(KeyTarget(menu), Qt::Key_F9);
        EXPECT_TRUE(menu->isVisible());
        menu->reject();
    });
    TFFunEcf menu;
    menu.Executa();
    EXPECT_TRUE(driver.Finish());
    EXPECT_FALSE(FindControl<QPushButton>(&menu, QStringLiteral("BtEstornoFarma"))->isVisible());
}

// The day report with its tax block, the copy the operator saves, the Z, the first reading of
// the month, the register of the day and DIA_ABERTO "N"; then the program ends.
TEST_F(FunEcf, ReducaoZComRelatorioDoDiaRegistroEFimDoPrograma)
{
    ambiente.params().ParamEcf.ExigeAberturaDia = true;
    banco().primeiraDoMes = true;
    plataforma::WinIniFile ini(ambiente.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    // Starts at "S" so that the "N" read at the end can only have been written by the reduction.
    ini.WriteString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO"), QStringLiteral("S"));
    arquivo = ambiente.pasta.Path(QStringLiteral("relatorio.txt"));
    // The three messages follow the course of the operation: confirming the reduction, saving the
    // report, and the notice of the month's first reduction, which comes only because
    // primeiraDoMes is true.
    mensagens.Expect(QStringLiteral("Atenção: \rEsta função irá interromper a utilização do PDV na data da redução Z "
                                    "atual!\rConfirma a emissão da redução \"Z\"?"),
                     mtInformacao, mbSimNao, mrSim);
    mensagens.Expect(QStringLiteral("Deseja salvar o Relatório em um Arquivo Texto?"), mtConfirmacao, mbSimNao, mrSim);
    mensagens.Expect(QStringLiteral("- Esta é a primeira Redução Z do mês.         \r- O sistema irá emitir uma "
                                    "leitura de memória \r  fiscal referente ao mês anterior.           "),
                     mtInformacao);

    EXPECT_TRUE(Clica(QStringLiteral("BtReducaoZ")));

    // Each tax line is "T" and the code, the rate, the base right-aligned in 14 characters, three
    // spaces and the tax in 10. The base 1234.5 becomes "1234,50" and the tax 9.6 becomes "9,60".
    // Lines end in CR LF, and the bytes are compared exactly, so any change of spacing shows.
    const QByteArray esperado = QByteArray(15, ' ') + "TRIBUTACAO" + QByteArray(15, ' ') + "\r\n" + QByteArray(39, '=')
                                + "\r\n" + "ALIQUOTA (%)         VALOR      IMPOSTO\r\n" + QByteArray(39, '-') + "\r\n"
                                + "T1800 18,00   " + QByteArray("1234,50").rightJustified(14) + "   "
                                + QByteArray("222,21").rightJustified(10) + "\r\n" + "T1200 12,00   "
                                + QByteArray("80,00").rightJustified(14) + "   " + QByteArray("9,60").rightJustified(10)
                                + "\r\n";
    EXPECT_EQ(ambiente.pasta.ReadBytes(QStringLiteral("relatorio.txt")).toStdString(), esperado.toStdString());
    EXPECT_EQ(impressora().grg, 1);
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("ReducaoZ")), 1);
    // The reading covers the whole month before the printer's movement date and not the current
    // one: March 2024 leads to 1 to 29 February.
    EXPECT_EQ(impressora().leituras, (QList<QPair<QDate, QDate>>{{QDate(2024, 2, 1), QDate(2024, 2, 29)}}));
    // The day check is asked from the first day of the movement's month, for the machine number
    // the printer gave.
    EXPECT_TRUE(banco().diario.contains(QStringLiteral("VerificaDiaUnicoMovimento(0001, 2024-03-01)")));
    EXPECT_EQ(banco().maquinasAnexo, QList<int>{1});
    EXPECT_EQ(ini.ReadString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO")), QStringLiteral("N"));
    EXPECT_EQ(terminos, 1);
}

TEST_F(FunEcf, ReducaoZRecusadaNaoRegistraNemFechaODiaEOCaixaSegue)
{
    ambiente.params().ParamEcf.ExigeAberturaDia = true;
    // Left true although the Z will fail: had the menu gone on, the reading of the previous month
    // would appear in leituras.
    banco().primeiraDoMes = true;
    impressora().RelatorioAliquotas = QStringLiteral("N");
    // The printer refuses the reduction itself, after the operator has confirmed it. All that
    // depends on a completed Z has to stay undone: the reading, the day check, the annex,
    // DIA_ABERTO and the end of the program.
    impressora().Recusa(QStringLiteral("ReducaoZ"));
    plataforma::WinIniFile ini(ambiente.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
    ini.WriteString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO"), QStringLiteral("S"));
    mensagens.ExpectMatching(QStringLiteral("^Atenção: "), mtInformacao, mbSimNao, mrSim);

    // The menu closes on a refused reduction too, so closing says nothing about success.
    EXPECT_TRUE(Clica(QStringLiteral("BtReducaoZ")));

    EXPECT_EQ(impressora().grg, 0) << "a day report with no lines prints nothing";
    EXPECT_TRUE(impressora().leituras.isEmpty());
    EXPECT_FALSE(banco().diario.join(QLatin1Char(' ')).contains(QStringLiteral("VerificaDiaUnicoMovimento")));
    EXPECT_TRUE(banco().maquinasAnexo.isEmpty());
    EXPECT_EQ(ini.ReadString(QStringLiteral("REDUCAO_Z"), QStringLiteral("DIA_ABERTO")), QStringLiteral("S"));
    EXPECT_EQ(terminos, 0) << "nothing changed: the till goes on";
}

} // namespace

// The settlement asks for its own right, with its own wording of the refusal, and the menu
// closes once the consultation was opened.
TEST_F(FunEcf, LiquidacaoPedeODireitoEAbreAConsulta)
{
    ambiente.params().ParamEcf.CdOperLiqEcf = QStringLiteral("LIQ");
    int consultas = 0;
    // Stays registered for the whole test, so consultas adds up over its three parts: 0 when
    // refused, 1 when released, 2 with the operator's own right.
    TRegistroDialogo consulta(DialogosFechamento::ConsultaReceber, [&] { ++consultas; });
    {
        TRegistroDialogo liberacao(Dialogos::ConfereSenhaLiberacao, [] { return false; });
        mensagens.Expect(QStringLiteral("Você não tem permissão para usar esta função !"), mtAlerta);
        EXPECT_FALSE(Clica(QStringLiteral("BtReceber")));
        EXPECT_EQ(consultas, 0);
    }
    {
        TRegistroDialogo liberacao(Dialogos::ConfereSenhaLiberacao, [] { return true; });
        EXPECT_TRUE(Clica(QStringLiteral("BtReceber"))) << "released by the supervisor";
        EXPECT_EQ(consultas, 1);
    }
    // No release is registered at this point, the one above having ended with its block, so this
    // opening rests on the operator's own right.
    ControlePDV()->GetOperador()->SetBaixaReceber(true);
    EXPECT_TRUE(Clica(QStringLiteral("BtReceber")));
    EXPECT_EQ(consultas, 2);
}

// "Doações" shows once the donation dialog is there, opens it and leaves the menu open.
TEST_F(FunEcf, DoacoesAbreODialogoEOMenuFica)
{
    ambiente.params().ParamEcf.ControlaDoacoesEntidades = true;
    int aberturas = 0;
    bool visivel = false;
    // Registered before the menu is built, because the button is offered only when there is an
    // opening for it.
    TRegistroDialogo doacoes(DialogosFechamento::Doacoes, [&] { ++aberturas; });
    ModalDriver driver;
    driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
        auto* botao = FindControl<QPushButton>(menu, QStringLiteral("BtDoacoes"));
        // Read while the menu is up: in Qt a child of a hidden window does not count as visible,
        // so asking after the menu closed would give false in any case.
        visivel = botao->isVisible();
        botao->click();
        EXPECT_TRUE(menu->isVisible());
        menu->reject();
    });
    TFFunEcf menu;
    menu.Executa();
    EXPECT_TRUE(driver.Finish());
    EXPECT_TRUE(visivel);
    EXPECT_EQ(aberturas, 1);
}

// Both open through their openings, as the settings and the coupon's state offer them; F9
// reaches the reversal and F7 the cancellation only while their buttons are offered, and
// each caption shows its key.
TEST_F(FunEcf, TrnCentreEEstornoDaFarmaciaPopular)
{
    ambiente.params().ParamEcf.UsaCartaoNovartis = true;
    ambiente.params().ParaCad.ControlaFarmaciaPopular = true;
    int cancelamentos = 0;
    int estornos = 0;
    // Both openings only count their calls, and the totals below add up over the clicks and the
    // keys of the whole test.
    TRegistroDialogo cancelamento(DialogosFechamento::CancelamentoNovartis, [&] { ++cancelamentos; });
    TRegistroDialogo estorno(DialogosFechamento::InformaEstorno, [&] {
        ++estornos;
        return QString();
    });
    EXPECT_TRUE(Clica(QStringLiteral("btCancNovartis"))) << "the menu closes after the cancellation";
    EXPECT_EQ(cancelamentos, 1);
    // Unlike the cancellation, the reversal returns to the menu, which stays open.
    EXPECT_FALSE(Clica(QStringLiteral("BtEstornoFarma")));
    EXPECT_EQ(estornos, 1);

    // Opens a fresh menu with the coupon in the given state, checks both buttons and presses both
    // keys; the caller then compares the counts.
    const auto menu = [&](bool cupomAberto) {
        ControlePDV()->SetCupomAberto(cupomAberto);
        ModalDriver driver;
        driver.Expect<TFFunEcf>([&](TFFunEcf* m) {
            auto* botao = FindControl<QPushButton>(m, QStringLiteral("BtEstornoFarma"));
            EXPECT_TRUE(botao->isVisible());
            EXPECT_EQ(botao->isEnabled(), !cupomAberto);
            EXPECT_EQ(botao->text(), QStringLiteral("Estorno"));
            auto* trnCentre = FindControl<QPushButton>(m, QStringLiteral("btCancNovartis"));
            EXPECT_TRUE(trnCentre->isEnabled());
            EXPECT_EQ(trnCentre->text(), QStringLiteral("TrnCentre"));
            // F9 goes first because the cancellation behind F7 closes the menu, and a key sent
            // after that would no longer find it open.
            QTest::keyClick(KeyTarget(m), Qt::Key_F9);
            QTest::keyClick(KeyTarget(m), Qt::Key_F7);
            m->reject();
        });
        TFFunEcf funcoes;
        funcoes.Executa();
        EXPECT_TRUE(driver.Finish());
    };
    menu(false);
    EXPECT_EQ(estornos, 2) << "F9";
    EXPECT_EQ(cancelamentos, 2) << "F7";
    // An open coupon disables the reversal, so F9 leaves estornos at 2, while F7 still works and
    // takes cancelamentos from 2 to 3.
    menu(true);
    EXPECT_EQ(estornos, 2) << "not with a coupon open";
    EXPECT_EQ(cancelamentos, 3) << "F7 with a coupon open too";

    // The button is now hidden but still enabled, as the lambda checks, so F7 must go by its
    // visibility and not only by its enabled state.
    ambiente.params().ParamEcf.UsaCartaoNovartis = false;
    menu(false);
    EXPECT_EQ(cancelamentos, 3) << "not while its button is hidden";
}
