// The customer data of the sale on the real database: the registration each GravaCliente
// value asks for, a refused registration putting the stored customer back, the fuel
// station's page with the vehicle, and the city code completed as the register keys it.
#include "closing/encerramento/forms/InfClienteAv.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "data/sql/uDmFireBird.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "harness/TestDatabase.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// The settings are the test's own, not the database's.
class DmTeste : public TDmFireBird {
public:
    void CarregaParametros(TParamsEcf&) override {}
};

// Runs the customer dialog against a demo database. The sale's customer lives in encerramento, and
// every test starts from the one stored as 00000000, CONSUMIDOR.
class InfClienteAv : public ::testing::Test {
protected:
    // The order is needed: the path goes into the settings before Create opens the database, and
    // the module is installed before Cliente, which looks customers up through it.
    InfClienteAv()
    {
        TParamsEcf& p = ambiente.params();
        p.Conexao.CAMINHO = banco.Caminho();
        p.Conexao.USER = QStringLiteral("SYSDBA");
        auto dm = std::make_unique<DmTeste>();
        dm->Create();
        Contexto().InstalaDmPdvFisc(std::move(dm));
        receptorAnterior_ = DefineReceptorStatus([this](int codigo) { status << codigo; });
        Cliente(QStringLiteral("00000000"));
    }
    ~InfClienteAv() override
    {
        DefineReceptorStatus(std::move(receptorAnterior_));
        // A dialog or drop-down list left open by a test fails here instead of disturbing the next
        // one.
        ExpectNoTopLevelWindow();
    }

    // Reads the customer from the database and puts it into the sale, replacing the one before.
    void Cliente(const QString& codigo) { encerramento.SetCliente(DmPdvFisc()->BuscaCliente(codigo)); }

    // Opens the dialog, lets the action work on it and closes it with Esc when the action
    // left it open.
    ResultadoInfCliente Abre(const std::function<void(TFInfClienteAv*)>& acao, bool vendaContrato = false)
    {
        // The driver is set up first because Informa does not return until the dialog closes; the
        // action runs from inside that wait.
        ModalDriver driver;
        driver.Expect<TFInfClienteAv>([&](TFInfClienteAv* d) {
            acao(d);
            // An accepted F4 has already closed the dialog. After a refused one it is still
            // visible, and without the Esc the test would hang.
            if (d->isVisible())
                QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
        });
        TFInfClienteAv dialogo(encerramento, vendaContrato);
        const ResultadoInfCliente resultado = dialogo.Informa();
        // Fails when the expected dialog was never driven, so an action that did not run cannot
        // pass unnoticed.
        EXPECT_TRUE(driver.Finish());
        return resultado;
    }
    static QLineEdit* Campo(QWidget* d, const char* nome) { return FindControl<QLineEdit>(d, QLatin1String(nome)); }
    // Selects the old text and types over it with key events, so the field's own filters and
    // limits apply, which setText would bypass.
    static void Digita(QWidget* d, const char* nome, const QString& texto)
    {
        QLineEdit* campo = Campo(d, nome);
        campo->setFocus();
        campo->selectAll();
        TypeText(campo, texto);
    }
    // The register as it stands, compared before and after a dialog to show whether a row was
    // added.
    TestDatabase::Lidas Clientes()
    {
        return banco.Le(QStringLiteral("Cliente"), {QStringLiteral("CodCliente"), QStringLiteral("Nome"),
                                                    QStringLiteral("CGCCPF"), QStringLiteral("Dt_Nascimento")});
    }

    TestDatabase banco{TestDatabase::Dados::Demo}; // outlives the data module the environment frees
    SaleEnvironment ambiente;
    TEncerramento encerramento;
    // Collects over the whole test; a test with several dialogs clears it between them.
    QList<int> status;

private:
    ReceptorStatus receptorAnterior_;
};

// One setting of GravaCliente with the cashier's answer and the code the sale must end with;
// 00000000 means that nothing was registered.
struct CasoRegistro {
    const char* nome;
    const char* gravaCliente;
    int resposta; // to "Deseja gravar ...", 0 when not asked
    const char* documento;
    const char* codigoFinal;
};

// Found by the test library through the argument's type; failures then print the case's name
// instead of its raw bytes.
void PrintTo(const CasoRegistro& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

class Registro : public InfClienteAv, public ::testing::WithParamInterface<CasoRegistro> {};

// Types a new customer over CONSUMIDOR and presses F4. The typed name and birth date reach the
// sale in every case; the setting decides just whether a row and a new code come with them.
TEST_P(Registro, ConformeGravaCliente)
{
    const CasoRegistro& caso = GetParam();
    ambiente.params().ParamEcf.GravaCliente = QString::fromUtf8(caso.gravaCliente);
    // Taken before the dialog, so that both outcomes can be measured against it: an equal list, or
    // one row more.
    const auto antes = Clientes();
    MessageScript script;
    if (caso.resposta)
        script.Expect(QStringLiteral("Deseja gravar os dados do cliente ?"), mtConfirmacao, mbSimNao, caso.resposta);
    QString codigoMostrado;
    const auto resultado = Abre([&](TFInfClienteAv* d) {
        Digita(d, "Nome", QStringLiteral("CLIENTE NOVO"));
        Digita(d, "CnpjCpf", QString::fromUtf8(caso.documento));
        // Day, month and year without separators: 01051990 is read back as 1 May 1990 and stored
        // as 01/05/1990.
        Digita(d, "DataNascimento", QStringLiteral("01051990"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        // Read after F4, while the dialog object still exists, to check that the code field shows
        // the new code as well.
        codigoMostrado = Campo(d, "CodCLiente")->text();
    });
    EXPECT_EQ(resultado, ResultadoInfCliente::Ok);
    EXPECT_EQ(status, (QList<int>{45, 20}));
    const TCliente& c = *encerramento.GetCliente();
    const QString codigoFinal = QString::fromUtf8(caso.codigoFinal);
    EXPECT_EQ(c.GetCodCliente(), codigoFinal);
    EXPECT_EQ(codigoMostrado, codigoFinal);
    EXPECT_EQ(c.GetNome(), QStringLiteral("CLIENTE NOVO"));
    EXPECT_EQ(c.GetDataNascimento(), QDate(1990, 5, 1));
    const auto depois = Clientes();
    if (codigoFinal == QLatin1String("00000000")) {
        EXPECT_EQ(depois, antes) << "nothing registered";
        return;
    }
    ASSERT_EQ(depois.size(), antes.size() + 1);
    // The new row comes last, with code 00000005; its document is kept with the punctuation as
    // typed.
    EXPECT_EQ(depois.back(), (std::vector<std::string>{"00000005", "CLIENTE NOVO", caso.documento, "01/05/1990"}))
        << "the next code of the counter";
}

// N and a no to P leave the register alone; S, a yes to P and an empty setting all register, and
// only P asks. The names become parts of test names, hence letters and underscores without spaces.
INSTANTIATE_TEST_SUITE_P(InfClienteAv, Registro,
                         ::testing::Values(CasoRegistro{"N", "N", 0, "111.444.777-35", "00000000"},
                                           CasoRegistro{"P_Nao", "P", mrNao, "111.444.777-35", "00000000"},
                                           CasoRegistro{"P_Sim", "P", mrSim, "111.444.777-35", "00000005"},
                                           CasoRegistro{"S", "S", 0, "111.444.777-35", "00000005"},
                                           CasoRegistro{"Vazio", "", 0, "111.444.777-35", "00000005"},
                                           // CONSUMIDOR has no document either, and is no duplicate of it.
                                           CasoRegistro{"SemDocumento", "S", 0, "", "00000005"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// A refused registration puts the customer stored under the code back into the sale and
// into the fields, and the dialog stays open on the name.
TEST_F(InfClienteAv, RecusaDevolveOClienteGravado)
{
    struct Caso {
        const char* nome;
        QString documento;
        QString nomeDigitado;
        QString mensagem; // a pattern
        int tipo;
        // Defaults to false, so the first row can omit it.
        bool bancoRecusa = false; // the register refuses every new row
    };
    // The first document already belongs to customer 00000001, so the dialog refuses it before
    // inserting. The second is not registered, so the attempt reaches the database and the trigger
    // rejects it.
    const Caso casos[] = {
        {"documento de outro cliente", QStringLiteral("12345678909"), QStringLiteral("OUTRO NOME"),
         QStringLiteral("^Cliente já cadastrado !\rCódigo: 00000001\rNome : MARIA DA CONCEIÇÃO SILVA$"), mtAlerta},
        {"erro do banco", QStringLiteral("111.444.777-35"), QStringLiteral("OUTRO NOME"),
         QStringLiteral("(?s)^Erro na gravação do cliente.\rMotivo: .*recusado pelo teste"), mtErro, true},
    };
    ambiente.params().ParamEcf.GravaCliente = QStringLiteral("S");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The trigger stays in the database once created, so this case must come last; the
        // exception has to exist before the trigger that names it.
        if (caso.bancoRecusa) {
            banco.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_RECUSA 'recusado pelo teste'"));
            banco.con().ExecutaDireto(QStringLiteral(
                "CREATE TRIGGER RECUSA_CLIENTE FOR CLIENTE BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END"));
        }
        const auto antes = Clientes();
        MessageScript script;
        script.ExpectMatching(caso.mensagem, caso.tipo);
        QString nome, documento, foco;
        const auto resultado = Abre([&](TFInfClienteAv* d) {
            Digita(d, "Nome", caso.nomeDigitado);
            Digita(d, "CnpjCpf", caso.documento);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            // Read while the dialog is still open after the refusal, before Abre sends Esc;
            // afterwards these values could not show what the cashier sees.
            nome = Campo(d, "Nome")->text();
            documento = Campo(d, "CnpjCpf")->text();
            foco = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        });
        EXPECT_EQ(resultado, ResultadoInfCliente::Cancelar) << "still open after OK, closed by Esc";
        EXPECT_EQ(nome, QStringLiteral("CONSUMIDOR"));
        EXPECT_EQ(documento, QString());
        EXPECT_EQ(foco, QStringLiteral("Nome"));
        EXPECT_EQ(encerramento.GetCliente()->GetNome(), QStringLiteral("CONSUMIDOR"));
        EXPECT_EQ(encerramento.GetCliente()->GetCodCliente(), QStringLiteral("00000000"));
        // The refused insert leaves no row behind.
        EXPECT_EQ(Clientes(), antes);
        EXPECT_EQ(status, (QList<int>{45, 20}));
        // The fixture is shared by both cases; without this the second would find four codes
        // instead of two.
        status.clear();
    }
}

// Text pasted into the customer's boxes is cut where the register's columns end (the address
// also fills the narrower billing one): the customer is registered, with no message from
// the database, whatever was pasted.
TEST_F(InfClienteAv, TextoColadoCabeNasColunasDoCadastro)
{
    ambiente.params().ParamEcf.GravaCliente = QStringLiteral("S");
    MessageScript script;
    const struct {
        const char* campo;
        // Characters expected to remain from the 10000 pasted.
        int cabe;
    } casos[] = {{"Nome", 60}, {"Endereco", 50}, {"Bairro", 30}, {"InscEst", 20}, {"CnpjCpf", 18}};
    // Digits, so that the document box takes the text as well as the name and address boxes.
    QGuiApplication::clipboard()->setText(QString(10000, QLatin1Char('7')));
    const auto resultado = Abre([&](TFInfClienteAv* d) {
        for (const auto& c : casos) {
            QLineEdit* campo = Campo(d, c.campo);
            campo->setFocus();
            campo->selectAll();
            // A real Ctrl+V, because pasting inserts the text at once and does not pass through
            // the typing of single keys.
            QTest::keyClick(campo, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(campo->text(), QString(c.cabe, QLatin1Char('7'))) << c.campo;
        }
        // Replaces the eighteen sevens, which served only to check the width, by a document that
        // can be registered.
        Digita(d, "CnpjCpf", QStringLiteral("111.444.777-35"));
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(resultado, ResultadoInfCliente::Ok);
    const auto linhas = banco.Le(QStringLiteral("Cliente"),
                                 {QStringLiteral("Nome"), QStringLiteral("Endereco"), QStringLiteral("EnderecoCob"),
                                  QStringLiteral("Bairro"), QStringLiteral("InscEst")});
    // Keeps back() from being called on an empty list.
    ASSERT_FALSE(linhas.empty());
    std::vector<std::string> esperado;
    // The widths in the order of the columns read: name 60, address 50, billing address 50,
    // district 30, state registration 20. The billing address was never pasted; it repeats the
    // address.
    for (const int n : {60, 50, 50, 30, 20})
        esperado.push_back(std::string(size_t(n), '7'));
    EXPECT_EQ(linhas.back(), esperado);
}

// At a fuel station the customer code written at OK is the one shown, never the casual
// "P" the page writes first; the vehicle goes into the closing record.
TEST_F(InfClienteAv, PaginaDoPosto)
{
    ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    Cliente(QStringLiteral("00000001"));
    struct Caso {
        const char* nome;
        QString gravaCliente;
        QString codigoFinal;
    };
    // The order counts: the first case registers nothing, so the counter still gives 00000005 to
    // the second.
    for (const Caso& caso : {Caso{"sem cadastro", QStringLiteral("N"), QStringLiteral("00000001")},
                             Caso{"cadastrado", QStringLiteral("S"), QStringLiteral("00000005")}}) {
        SCOPED_TRACE(caso.nome);
        ambiente.params().ParamEcf.GravaCliente = caso.gravaCliente;
        QString foco;
        const auto resultado = Abre([&](TFInfClienteAv* d) {
            // Taken before any typing, since Digita moves the focus.
            foco = d->focusWidget()->objectName();
            // The ordinary page must be hidden, so the fields with Posto in their names are the
            // ones in use.
            EXPECT_FALSE(Campo(d, "Nome")->isVisible());
            Digita(d, "edtCPF_CNPJPosto", QStringLiteral("11144477735"));
            Digita(d, "edtCidadePosto", QStringLiteral("MARINGÁ"));
            Digita(d, "edtUFPosto", QStringLiteral("PR"));
            Digita(d, "edtPlaca", QStringLiteral("ABC1D23"));
            // The letter is dropped while typing, and the record ends up with 12345.
            Digita(d, "edtKM", QStringLiteral("12x345"));
            Digita(d, "edtMotorista", QStringLiteral("JOÃO"));
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        });
        EXPECT_EQ(resultado, ResultadoInfCliente::Ok);
        EXPECT_EQ(foco, QStringLiteral("edtPlaca")) << "a named customer outside a contract sale";
        const TCliente& c = *encerramento.GetCliente();
        EXPECT_EQ(c.GetCodCliente(), caso.codigoFinal);
        // The name was not touched on this page and must come through the registration unchanged.
        EXPECT_EQ(c.GetNome(), QStringLiteral("MARIA DA CONCEIÇÃO SILVA"));
        EXPECT_EQ(c.GetDescCidade(), QStringLiteral("MARINGÁ"));
        EXPECT_EQ(c.GetEstado(), QStringLiteral("PR"));
        EXPECT_EQ(encerramento.GetPlaca(), QStringLiteral("ABC1D23"));
        EXPECT_EQ(encerramento.GetKm(), QStringLiteral("12345"));
        EXPECT_EQ(encerramento.GetMotorista(), QStringLiteral("JOÃO"));
    }
    QString foco;
    // Nothing is typed; Abre closes the dialog with Esc once the focus has been read.
    Abre([&](TFInfClienteAv* d) { foco = d->focusWidget()->objectName(); }, true);
    EXPECT_EQ(foco, QStringLiteral("edtNomePosto")) << "a contract sale starts on the name";
}

// A city code typed short is completed as the register keys it, then looked up among the
// cities of the customer's state; a code of no city there keeps the focus.
TEST_F(InfClienteAv, CodigoDaCidade)
{
    // Two cities of the same state whose codes differ only in the leading zeros, so the city found
    // tells how many zeros were added.
    banco.Insere(QStringLiteral("Cidades"), {{{QStringLiteral("CodCidade"), QStringLiteral("00012")},
                                              {QStringLiteral("Cidade"), QStringLiteral("DOZE COM CINCO")},
                                              {QStringLiteral("Estado"), QStringLiteral("PR")}},
                                             {{QStringLiteral("CodCidade"), QStringLiteral("0012")},
                                              {QStringLiteral("Cidade"), QStringLiteral("DOZE COM QUATRO")},
                                              {QStringLiteral("Estado"), QStringLiteral("PR")}}});
    // The lookup is limited to this state, so it has to be set before the dialog opens.
    encerramento.GetCliente()->SetEstado(QStringLiteral("PR"));
    encerramento.GetCliente()->SetCodCidade(QString());
    struct Caso {
        const char* nome;
        QString banco; // [CONEXAO] DATABASE
        QString digitado, codigo, cidade, foco;
        bool recusada;
    };
    // The typed 12 becomes 00012 with FIREBIRD, five digits, and 0012 with dbf, four. The seven
    // digits of 3550308 are left as they are; no such city is found in PR, so the code stays, the
    // list shows nothing and the focus does not move on.
    const Caso casos[] = {
        {"sql", QStringLiteral("FIREBIRD"), QStringLiteral("12"), QStringLiteral("00012"),
         QStringLiteral("DOZE COM CINCO"), QStringLiteral("MostraCidade"), false},
        {"tabelas", QStringLiteral("dbf"), QStringLiteral("12"), QStringLiteral("0012"),
         QStringLiteral("DOZE COM QUATRO"), QStringLiteral("MostraCidade"), false},
        {"outro estado", QStringLiteral("FIREBIRD"), QStringLiteral("3550308"), QStringLiteral("3550308"), QString(),
         QStringLiteral("CodCidade"), true},
        // The list drops down on its first row (cities in name order).
        {"vazio", QStringLiteral("FIREBIRD"), QString(), QString(), QStringLiteral("DOZE COM CINCO"),
         QStringLiteral("MostraCidade"), false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Only the setting changes. The data module stays the same, so both cities can be found in
        // either case.
        ambiente.params().Conexao.DATABASE = caso.banco;
        MessageScript script;
        if (caso.recusada)
            script.Expect(QStringLiteral("Cidade não cadastrada !"), mtAlerta);
        QString codigo, cidade, foco;
        Abre([&](TFInfClienteAv* d) {
            Digita(d, "CodCidade", caso.digitado);
            // Leaving the field with Enter is what completes the code and starts the lookup.
            QTest::keyClick(KeyTarget(d), Qt::Key_Return);
            auto* lista = FindControl<QComboBox>(d, QStringLiteral("MostraCidade"));
            codigo = Campo(d, "CodCidade")->text();
            cidade = lista->currentText();
            foco = d->focusWidget()->objectName();
            // The drop-down list is a window of its own; left open, it could take the Esc that
            // Abre sends to the dialog.
            lista->hidePopup();
        });
        EXPECT_EQ(codigo, caso.codigo);
        EXPECT_EQ(cidade, caso.cidade);
        EXPECT_EQ(foco, caso.foco);
    }
}

// "&Restaurar" reads the customer again; "&Sair" answers Abort, Esc Cancel, and neither
// writes the fields into the sale's customer.
TEST_F(InfClienteAv, RestaurarESair)
{
    // With S an OK would register at once, so an unchanged sale shows that these exits do not pass
    // through OK.
    ambiente.params().ParamEcf.GravaCliente = QStringLiteral("S");
    QString nome;
    auto resultado = Abre([&](TFInfClienteAv* d) {
        Digita(d, "Nome", QStringLiteral("OUTRO"));
        FindControl<QPushButton>(d, QStringLiteral("BtRestaurar"))->click();
        nome = Campo(d, "Nome")->text();
        // Typed again after the restore, so that leaving with BtSair has an edit to discard.
        Digita(d, "Nome", QStringLiteral("OUTRO"));
        FindControl<QPushButton>(d, QStringLiteral("BtSair"))->click();
    });
    EXPECT_EQ(nome, QStringLiteral("CONSUMIDOR"));
    EXPECT_EQ(resultado, ResultadoInfCliente::Sair);
    resultado = Abre([&](TFInfClienteAv* d) { Digita(d, "Nome", QStringLiteral("OUTRO")); });
    EXPECT_EQ(resultado, ResultadoInfCliente::Cancelar);
    EXPECT_EQ(encerramento.GetCliente()->GetNome(), QStringLiteral("CONSUMIDOR"));
    // The accepted and refused registrations of the other tests report 45 and 20; leaving without
    // OK reports nothing.
    EXPECT_TRUE(status.isEmpty());
}

// An impossible date is refused when the field is left, cleared, and then no longer stands in the
// way of OK.
TEST_F(InfClienteAv, DataDeNascimentoNaoObrigatoria)
{
    ambiente.params().ParamEcf.GravaCliente = QStringLiteral("N");
    encerramento.GetCliente()->SetCodCidade(QString()); // an empty city code passes OK as well
    MessageScript script;
    script.Expect(QStringLiteral("Data de Nascimento Inválida !"), mtAlerta);
    QString foco;
    const auto resultado = Abre([&](TFInfClienteAv* d) {
        // 31 February 2000, complete in its digits but not a date.
        Digita(d, "DataNascimento", QStringLiteral("31022000"));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        foco = d->focusWidget()->objectName();
        // The second key works on the field already emptied, and so no second message is scripted.
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    EXPECT_EQ(foco, QStringLiteral("DataNascimento"));
    EXPECT_EQ(resultado, ResultadoInfCliente::Ok) << "the refused date was cleared, and a blank one passes";
    // An invalid QDate is how the sale's customer holds no birth date.
    EXPECT_FALSE(encerramento.GetCliente()->GetDataNascimento().isValid());
}

} // namespace
