// The agreement dialog over a fake database: agreements counted in the caption, each with
// its own value and key, the checks of OK in their order, and the Farmácia Popular road
// with its patient, dosages and authorised share.
#include "closing/kit/EsperaFila.h"
#include "closing/kit/FabricaDialogos.h"
#include "closing/pagamentos/forms/EncConvenio.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/interfaces/ClassFarmaciaPopular.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classConvenio.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "services/ClassFarmaciaPopular.h"
#include "standins/farmaciapopular/ProgramaFarmaciaPopular.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Stands in for the agreement register. It is reached through Contexto once the fixture installs
// it, and the dialog's lookups end in BuscaConvenio. Two of its three codes have a special
// meaning, because the fixture also writes them into the parameters: 0099 as ConvenioFarmacia and
// 0020 as CodConvenioCTF. That leaves 0010 as the plain agreement.
class BancoConvenios : public FakeDatabase {
public:
    QSet<QString> convenios = {QStringLiteral("0010"), QStringLiteral("0020"), QStringLiteral("0099")};

    // Returns an object for an unknown code too, with code and name left as TConvenio's
    // constructor sets them. A caller therefore has to recognise "not found" by the content and
    // not by a null pointer.
    std::unique_ptr<TConvenio> BuscaConvenio(const QString& codigo) override
    {
        auto c = std::make_unique<TConvenio>();
        if (convenios.contains(codigo)) {
            c->SetCodConvenio(codigo);
            c->SetNome(QStringLiteral("CONVENIO ") + codigo);
        }
        return c;
    }
};

// The outside program: ready, and authorising 70 % of each item it is asked about.
class FarmaciaAutoriza : public TFarmaciaPopular {
public:
    // Not copied by NovoCliente, so a client made there starts active whatever its source was set
    // to.
    bool ativo = true;
    bool autoriza = true;
    // Borrowed from the test, as is clientesNovos. GravaItemAutorizacao writes through pedidos
    // without a null check, so a test must set it before an item can be sent, while clientesNovos
    // may stay null.
    QStringList* pedidos = nullptr;
    int* clientesNovos = nullptr;

    bool ProgramaAtivo() override { return ativo; }
    std::unique_ptr<TFarmaciaPopular> NovoCliente() const override
    {
        // The new client replaces the installed one during the dialog. It must carry over the
        // test's answer and both pointers, or the requests written after the replacement would not
        // reach the test's list.
        auto novo = std::make_unique<FarmaciaAutoriza>();
        novo->autoriza = autoriza;
        novo->pedidos = pedidos;
        novo->clientesNovos = clientesNovos;
        if (clientesNovos)
            ++*clientesNovos;
        return novo;
    }
    // Keeps one text per item in the order EAN, dosage, quantity, total. An item with dosage 3,
    // quantity 1 and total 10 becomes "789 3 1 10".
    void GravaItemAutorizacao(const QString& ean, const QString&, const QString& posologia, const QString& quantidade,
                              const QString& total, const QString&) override
    {
        *pedidos << ean + u' ' + posologia + u' ' + quantidade + u' ' + total;
    }
    // Plays the reply: 0 is a refusal and leaves the items untouched, 1 an approval with each
    // programme item's share written on the item itself. Items of 10 and 20 get 7 and 14. The
    // share is stored as a float, so tests compare the sum with a tolerance.
    int LeRespostaAutorizacao() override
    {
        if (!autoriza)
            return 0;
        TColProdutos& fila = *ColProdutos();
        for (int i = 0; i < fila.NumeroItens(); ++i)
            if (fila.GetItem(i)->GetFarmaciaPopular())
                fila.GetItem(i)->SetVlrAutorizadoFP(float(fila.GetItem(i)->GetTotalItem(*Funcoes()) * 0.7));
        return 1;
    }
};

class EncConvenio : public ::testing::Test {
protected:
    // The member ambiente already exists when this body runs. The fake register is installed
    // before the sale begins, and both special codes are set before a dialog can read them.
    EncConvenio()
    {
        auto banco = std::make_unique<BancoConvenios>();
        Contexto().InstalaDmPdvFisc(std::move(banco));
        ambiente.impressora().IniciaVenda();
        ambiente.params().ParaCad.ConvenioFarmacia = QStringLiteral("0099");
        ambiente.params().ParaPosto.CodConvenioCTF = QStringLiteral("0020");
    }
    ~EncConvenio() override { ExpectNoTopLevelWindow(); }

    // Goes through the printer's current closing on each call, so a test sees the same list that
    // the dialog fills, even while the dialog is still open.
    TColConvenios& convenios() const { return *ambiente.impressora().Encerramento()->GetConvenios(); }

    // Runs one whole dialog and returns what InformaConvenios returns. Amounts here are whole
    // cents, so 5000 is 50,00, while the agreements themselves hold 50.0.
    qint64 Abre(qint64 restante, const std::function<void(TFEncConvenio*)>& acao)
    {
        qint64 total = -1;
        ModalDriver driver;
        // The action has to be registered before InformaConvenios, which does not return until the
        // dialog closes. Escape follows only if the action left the dialog open, as after a
        // refusal; without it the call would never come back.
        driver.Expect<TFEncConvenio>([&](TFEncConvenio* d) {
            acao(d);
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFEncConvenio dialogo;
        total = dialogo.InformaConvenios(restante);
        EXPECT_TRUE(driver.Finish());
        return total;
    }
    // Selecting the old text first makes the typed text replace it, which matters where the dialog
    // has already put a value in the field.
    static void Digita(QWidget* d, const char* nome, const QString& texto)
    {
        auto* campo = FindControl<QLineEdit>(d, QLatin1String(nome));
        campo->setFocus();
        campo->selectAll();
        TypeText(campo, texto);
    }
    // Code, member and name typed with Enter, the value as given, then F4.
    static void Convenio(QWidget* d, const QString& codigo, const QString& valor)
    {
        Digita(d, "CodConvenio", codigo);
        // Enter makes the dialog take in the code, which can change the fields that follow. For
        // this reason Matricula is looked at after the key and is filled only when it is enabled.
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        auto* matricula = FindControl<QLineEdit>(d, QStringLiteral("Matricula"));
        if (matricula->isEnabled()) {
            Digita(d, "Matricula", QStringLiteral("m123"));
            Digita(d, "Conveniado", QStringLiteral("jose"));
        }
        // An empty valor leaves the amount proposed by the dialog, which is how the tests check
        // that proposal.
        if (!valor.isEmpty())
            Digita(d, "VlrConv", valor);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    }
    // Sells one unit, so total is also the unit price. A posologia of 0 means no dosage is known
    // yet and the dialog has to ask for it; another value, such as 2, is used without a question.
    void VendeFarmacia(const QString& ref, double total, int posologia = 0)
    {
        TProduto& p = ambiente.Enfileira(ref, 1, total);
        p.SetReferencia(ref);
        p.SetDescricao(QStringLiteral("REMEDIO ") + ref);
        p.SetUnidadeSaida(QStringLiteral("CX"));
        p.SetFarmaciaPopular(true);
        p.SetPosologia(posologia);
    }

    // As a member it outlives the destructor's body, so the check for windows left open runs while
    // the environment still exists.
    SaleEnvironment ambiente;
};

TEST_F(EncConvenio, DoisConveniosCadaUmComSeuValor)
{
    QStringList titulos;
    // The caption is read before each agreement, so it shows the number of the one about to be
    // entered: 1 with an empty list, 2 after the first OK.
    const qint64 total = Abre(5000, [&](TFEncConvenio* d) {
        titulos << d->windowTitle();
        Convenio(d, QStringLiteral("0010"), QStringLiteral("30,00"));
        titulos << d->windowTitle();
        // With no amount typed, the second agreement takes what the first left: 50,00 less 30,00
        // is 20,00.
        Convenio(d, QStringLiteral("0020"), QString());
    });
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Pagamento com Convênio (1)"),
                                    QStringLiteral("Pagamento com Convênio (2)")}));
    EXPECT_EQ(total, 5000);
    ASSERT_EQ(convenios().Count(), 2);
    EXPECT_DOUBLE_EQ(convenios().GetItem(0)->GetValor(), 30.0) << "not overwritten with the total";
    EXPECT_DOUBLE_EQ(convenios().GetItem(1)->GetValor(), 20.0);
    EXPECT_EQ(convenios().GetItem(0)->GetDocumento(), QStringLiteral("01000042"));
    // The second key is the first with a 1 in front, which keeps the two agreements of one sale
    // apart.
    EXPECT_EQ(convenios().GetItem(1)->GetDocumento(), QStringLiteral("101000042"));
    // The helper typed "m123", so this also checks that the field turns letters into capitals.
    EXPECT_EQ(convenios().GetItem(0)->GetMatricula(), QStringLiteral("M123"));

    double valorInicial = -1;
    // Opened in the same sale, with two agreements already in the list. The start value of -1
    // tells a field that really shows 0 from an action that never ran.
    Abre(2000, [&](TFEncConvenio* d) { valorInicial = FindControl<TNumEdit>(d, QStringLiteral("VlrConv"))->Value(); });
    EXPECT_EQ(valorInicial, 0.0) << "a new dialog after an agreement starts at 0";
}

TEST_F(EncConvenio, RecusasDoOk)
{
    // Puts 0010 in the sale's list before the dialog opens, so the duplicate check has to look at
    // the sale and not just at what was entered in this dialog.
    convenios().Add(ambiente.banco().BuscaConvenio(QStringLiteral("0010")));
    MessageScript script;
    script.Expect(QStringLiteral("Convênio já informado!"), mtInformacao);
    script.Expect(QStringLiteral(" O campo Veículo: não pode ficar em Branco."), mtAlerta);
    Abre(5000, [&](TFEncConvenio* d) {
        Convenio(d, QStringLiteral("0010"), QStringLiteral("10,00"));
        // The first refusal leaves the dialog open, so the second case goes on in it. Code 0020 is
        // CodConvenioCTF, for which the Matricula field asks for a vehicle, and the warning about
        // a blank field uses that label.
        Digita(d, "CodConvenio", QStringLiteral("0020"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        EXPECT_EQ(FindControl<QLabel>(d, QStringLiteral("LblMatricula"))->text(), QStringLiteral("Veículo:"));
        FindControl<QLineEdit>(d, QStringLiteral("Matricula"))->clear();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(convenios().Count(), 1);
}

TEST_F(EncConvenio, FarmaciaSemItensDoProgramaAntesDosCampos)
{
    ambiente.Enfileira(QStringLiteral("1"), 1, 10);
    MessageScript script;
    script.Expect(QStringLiteral("Não existem itens de farmácia popular na venda.\rO convênio não poderá ser usado."),
                  mtInformacao);
    Abre(1000, [&](TFEncConvenio* d) {
        // The code is set without Enter, and member and name stay blank. That the message speaks
        // of the missing programme items shows that this check comes before the ones on the
        // fields.
        FindControl<QLineEdit>(d, QStringLiteral("CodConvenio"))->setText(QStringLiteral("0099"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_TRUE(convenios().Vazia());
}

TEST_F(EncConvenio, FarmaciaInativa)
{
    // A programme item is sold so that OK gets past the check on items. No client is installed by
    // this test, so the environment's own one answers that the programme is not active.
    VendeFarmacia(QStringLiteral("789"), 10);
    MessageScript script;
    script.Expect(QStringLiteral("Farmácia Popular não está ativa."), mtInformacao);
    Abre(1000, [&](TFEncConvenio* d) { Convenio(d, QStringLiteral("0099"), QString()); });
    EXPECT_TRUE(convenios().Vazia());
}

// Each dosage is asked once, even when the authorisation is tried again; the value is the
// programme's authorised share.
TEST_F(EncConvenio, FarmaciaAutorizaPelaParteDoPrograma)
{
    QStringList pedidos;
    auto farmacia = std::make_unique<FarmaciaAutoriza>();
    farmacia->pedidos = &pedidos;
    // Makes the first F4 fail. All settings go in before the move below, after which the local
    // pointer is empty.
    farmacia->autoriza = false;
    // The old client is freed when replaced, so its address may come back: count instead.
    int clientesNovos = 0;
    farmacia->clientesNovos = &clientesNovos;
    Contexto().InstalaFarmaciaPopular(std::move(farmacia));
    VendeFarmacia(QStringLiteral("789"), 10);
    // This item already has dosage 2, so a question about it would appear in perguntas and fail
    // the test; 789 has none and must be asked once.
    VendeFarmacia(QStringLiteral("790"), 20, 2);
    QStringList perguntas;
    TRegistroDialogo paciente(DialogosFechamento::InformaPaciente, [](TFarmaciaPopular& f) {
        f.CpfPaciente = QStringLiteral("52998224725");
        return true;
    });
    TRegistroDialogo posologia(DialogosFechamento::InformaPosologia,
                               [&](const QString& unidade, const QString& ref, const QString&, const QString&) {
                                   perguntas << unidade + u' ' + ref;
                                   return std::optional<int>(3);
                               });
    int conferencias = 0;
    TRegistroDialogo confere(DialogosFechamento::ConfereAutorizacao, [&] { ++conferencias; });
    qint64 total = 0;
    total = Abre(3000, [&](TFEncConvenio* d) {
        Convenio(d, QStringLiteral("0099"), QString());
        EXPECT_TRUE(convenios().Vazia()) << "an error reply adds nothing";
        // Fetches the client again because the one installed above has been replaced by one from
        // NovoCliente. The cast holds because NovoCliente makes the same class.
        static_cast<FarmaciaAutoriza*>(FarmaciaPopular())->autoriza = true;
        // The second F4 repeats OK with nothing retyped. The answer 3 given for 789 stays with the
        // item, so the request goes out again without a new question.
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_GE(clientesNovos, 1) << "the confirmed patient's client replaced it";
    EXPECT_EQ(FarmaciaPopular()->CpfPaciente, QStringLiteral("52998224725"));
    EXPECT_EQ(perguntas, QStringList{QStringLiteral("CX/DIA 789")});
    // Two attempts with two items each give four requests, the second pair equal to the first.
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("789 3 1 10"), QStringLiteral("790 2 1 20"),
                                    QStringLiteral("789 3 1 10"), QStringLiteral("790 2 1 20")}));
    EXPECT_EQ(conferencias, 1);
    ASSERT_EQ(convenios().Count(), 1);
    // The agreement takes 70 % of each item, 7 and 14, and not the 30,00 offered. The returned
    // 2100 is the same amount in cents.
    EXPECT_NEAR(convenios().GetItem(0)->GetVlrConvenio(), 21.0, 0.001);
    EXPECT_EQ(total, 2100);
}

TEST_F(EncConvenio, PosologiaZeroRecusa)
{
    QStringList pedidos;
    auto farmacia = std::make_unique<FarmaciaAutoriza>();
    farmacia->pedidos = &pedidos;
    Contexto().InstalaFarmaciaPopular(std::move(farmacia));
    VendeFarmacia(QStringLiteral("789"), 10);
    TRegistroDialogo paciente(DialogosFechamento::InformaPaciente, [](TFarmaciaPopular&) { return true; });
    // The dialog is answered, but with 0. The client would authorise, so the refusal can come only
    // from the dosage check, and the empty pedidos shows that it stops before anything is sent.
    TRegistroDialogo posologia(
        DialogosFechamento::InformaPosologia,
        [](const QString&, const QString&, const QString&, const QString&) { return std::optional<int>(0); });
    MessageScript script;
    script.Expect(QStringLiteral("Posologia informada para o Produto REMEDIO 789 inválida.\rO produto não poderá ser "
                                 "autorizado."),
                  mtInformacao);
    Abre(1000, [&](TFEncConvenio* d) { Convenio(d, QStringLiteral("0099"), QString()); });
    EXPECT_TRUE(convenios().Vazia());
    EXPECT_TRUE(pedidos.isEmpty());
}

} // namespace

namespace {

// The outside program works while the client waits: one step of the peer for every pause.
class EsperaComPrograma : public ITemporizadorEspera {
public:
    explicit EsperaComPrograma(farmpopsim::ProgramaFarmaciaPopular& programa) : programa_(programa) {}
    // Ignores the length of the pause and does not sleep. Client and peer run in one thread, so
    // this call is what lets the peer read a request and answer while the client waits for it.
    void Aguarda(int) override { programa_.Passo(); }

private:
    farmpopsim::ProgramaFarmaciaPopular& programa_;
};

} // namespace

// The road with the file-exchange client: the request reaches the outside program's test
// peer, its reply becomes the agreement's value, and the confirmation after the coupon
// carries the coupon number under the same request number.
TEST_F(EncConvenio, FarmaciaPeloProgramaExterno)
{
    ambiente.params().Farmacias.CAMINHO_AUT_PRE_VENDA = QStringLiteral("C:\\FP\\ENVIO");
    ambiente.params().Farmacias.CAMINHO_CONF_PRE_VENDA = QStringLiteral("C:\\FP\\RECEBE");
    // The client is configured with Windows paths, the peer with the matching folders under the
    // test's own drives/c. Both must name the same folders, or request and reply would never meet.
    farmpopsim::ProgramaFarmaciaPopular programa(
        ambiente.pasta.Path(QStringLiteral("drives/c/FP/ENVIO")),
        ambiente.pasta.Path(QStringLiteral("drives/c/FP/RECEBE")),
        ambiente.pasta.Path(QStringLiteral("drives/c/Arquivos de programas/sstecnologia/ssfarmaciapopular")));
    programa.DefinePronto(true);
    Contexto().InstalaFarmaciaPopular(
        std::make_unique<TFarmaciaPopularArquivos>(std::make_shared<EsperaComPrograma>(programa)));
    VendeFarmacia(QStringLiteral("789"), 10, 1);
    VendeFarmacia(QStringLiteral("790"), 20, 2);
    TRegistroDialogo paciente(DialogosFechamento::InformaPaciente, [](TFarmaciaPopular& f) {
        f.CpfPaciente = QStringLiteral("529.982.247-25");
        f.CrmMedico = QStringLiteral("123456");
        f.Uf = QStringLiteral("SP");
        f.DataReceita = QStringLiteral("15/03/2024");
        return true;
    });
    int conferencias = 0;
    TRegistroDialogo confere(DialogosFechamento::ConfereAutorizacao, [&] { ++conferencias; });
    const qint64 total = Abre(3000, [&](TFEncConvenio* d) { Convenio(d, QStringLiteral("0099"), QString()); });
    EXPECT_EQ(conferencias, 1);
    // The Ministry pays 90 % of each item, which the programme's agreement takes.
    ASSERT_EQ(convenios().Count(), 1);
    // 90 % of 10 and of 20 is 9 and 18, together 27,00 of the 30,00 offered.
    EXPECT_NEAR(convenios().GetItem(0)->GetVlrConvenio(), 27.0, 0.001);
    EXPECT_EQ(total, 2700);
    EXPECT_EQ(FarmaciaPopular()->NumeroAutorizacao, QStringLiteral("AUT20260001"));
    EXPECT_EQ(FarmaciaPopular()->NomePaciente, QStringLiteral("JOSÉ DA CONCEIÇÃO ÁVILA"));

    EXPECT_TRUE(FarmaciaPopular()->ConfirmaAutorizacao(QStringLiteral("000042")));
    // Read after the confirmation, so that the list holds both the request and its confirmation.
    const auto pedidos = programa.Requisicoes();
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[0].arquivo, QStringLiteral("00000001.EA"));
    // The patient's data in one line without separators: 01, the prescription date, the CPF with
    // its punctuation, the doctor's number filled up with blanks, and the state.
    EXPECT_EQ(pedidos[0].linhas.value(0), QStringLiteral("0115/03/2024529.982.247-25123456              SP"));
    EXPECT_EQ(pedidos[0].linhas.size(), 3);
    EXPECT_EQ(pedidos[1].arquivo, QStringLiteral("00000001.EC"));
    // 05 followed by the coupon number 000042 passed to ConfirmaAutorizacao.
    EXPECT_EQ(pedidos[1].linhas, QStringList{QStringLiteral("05000042")});
    EXPECT_TRUE(programa.Falhas().isEmpty()) << programa.Falhas().join(u'\n').toStdString();
}
