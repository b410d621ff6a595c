// The quick customer registration: person kind from the document, a null birth date,
// a drawn code that already exists drawn again, and two tills drawing at once.
#include "data/sql/uDmFireBird.h"

#include "core/registros/ClassCliente.h"

#include "CadastroTeste.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

namespace {

using sql::teste::CadastroTeste;
using sql::teste::DmSemParametros;

// GoogleTest builds a new fixture for each test, so client codes and the NCliente counter start
// over and a test can name the exact code it expects.
class DmClientesTest : public ::testing::Test {
protected:
    // The drawn code comes back inside the record: CadastraCliente fills it in c, and it is read
    // from there afterwards. A default QDate is null, which is how a client without a birth date
    // is made. ErroBancoDados passes through to the caller.
    QString Cadastra(TDmFireBird& dm, const QString& documento, const QDate& nascimento = {})
    {
        TCliente c;
        c.SetNome(QStringLiteral("Cliente ") + documento);
        c.SetCGCCPF(documento);
        c.SetEndereco(QStringLiteral("Rua A"));
        c.SetDataNascimento(nascimento);
        dm.CadastraCliente(c);
        return c.GetCodCliente();
    }
    // Reads the whole table and filters here by code, so an unknown code gives an empty result.
    // Column indexes in a row follow the request: 0 code, 1 person kind, 2 birth date, 3 delivery
    // address.
    TestDatabase::Lidas Cliente(const QString& codigo)
    {
        TestDatabase::Lidas r;
        for (const auto& l :
             m.banco.Le(QStringLiteral("Cliente"), {QStringLiteral("CodCliente"), QStringLiteral("Pessoa_FJ"),
                                                    QStringLiteral("Dt_Nascimento"), QStringLiteral("EnderecoEnt")}))
            if (QString::fromStdString(l[0]) == codigo)
                r.push_back(l);
        return r;
    }

    CadastroTeste m;
};

TEST_F(DmClientesTest, PessoaDoDocumentoENascimentoNulo)
{
    const QString cpf = Cadastra(m.dm, QStringLiteral("123.456.789-09"));
    const QString cnpj = Cadastra(m.dm, QStringLiteral("12.345.678/0001-95"), QDate(1990, 5, 1));
    EXPECT_EQ(cpf, QStringLiteral("00000001"));
    EXPECT_EQ(cnpj, QStringLiteral("00000002"));
    const auto a = Cliente(cpf);
    // Stops the test here when the row is missing, since a[0] below would read past an empty
    // result.
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0][1], "F");
    EXPECT_EQ(a[0][2], "") << "no birth date: null";
    EXPECT_EQ(a[0][3], "Rua A") << "the delivery address is the record's";
    EXPECT_EQ(Cliente(cnpj).at(0)[1], "J");
}

TEST_F(DmClientesTest, CodigoExistenteESorteadoDeNovo)
{
    // With this option the code is the company's 01 followed by a six-digit counter. The counter
    // stands at 4, so the draws give 01000005 and 01000006, both taken, and then 01000007.
    m.params().ParaCad.CodClienteEmp = QStringLiteral("S");
    m.banco.Insere(QStringLiteral("NCliente"),
                   {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")}, {QStringLiteral("NumeroClientes"), 4}}});
    m.banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), QStringLiteral("01000005")}},
                                               {{QStringLiteral("CodCliente"), QStringLiteral("01000006")}}});
    EXPECT_EQ(Cadastra(m.dm, QStringLiteral("1")), QStringLiteral("01000007"));
    EXPECT_EQ(m.banco.Le(QStringLiteral("NCliente"), {QStringLiteral("NumeroClientes")}).at(0).at(0), "7")
        << "one step per draw";
}

TEST_F(DmClientesTest, FalhaDesfazOContadorERepeteOTexto)
{
    TCliente c;
    c.SetEstado(QStringLiteral("XYZ")); // too long for the column
    try {
        m.dm.CadastraCliente(c);
        ADD_FAILURE() << "the insert must fail";
    } catch (const ErroBancoDados& e) {
        EXPECT_FALSE(e.Texto().isEmpty());
    }
    // No counter row existed before the call, so an empty table shows that the draw was undone
    // together with the insert.
    EXPECT_TRUE(m.banco.Le(QStringLiteral("NCliente"), {QStringLiteral("NumeroClientes")}).empty()) << "rolled back";
    EXPECT_TRUE(c.GetCodCliente().isEmpty());
}

TEST_F(DmClientesTest, DuasConexoesAoMesmoTempoNaoRepetemCodigo)
{
    constexpr int kPorConexao = 200;
    // The second till has its own data module, created before the threads start.
    DmSemParametros outro;
    outro.Create();
    std::vector<QString> codigosA, codigosB;
    QString falha;
    std::mutex mutex;
    auto cadastra = [&](TDmFireBird& dm, std::vector<QString>& codigos, const char* lado) {
        // An exception leaving a thread's function would end the process, so it is kept as text
        // and checked after the joins.
        try {
            for (int i = 0; i < kPorConexao; ++i)
                codigos.push_back(Cadastra(dm, QStringLiteral("%1%2").arg(QString::fromLatin1(lado)).arg(i)));
        } catch (const std::exception& e) {
            std::lock_guard trava(mutex);
            falha = QString::fromUtf8(e.what());
        }
    };
    std::thread a([&] { cadastra(m.dm, codigosA, "A"); });
    std::thread b([&] { cadastra(outro, codigosB, "B"); });
    // Both threads must have ended before the vectors and falha are read without the lock.
    a.join();
    b.join();
    EXPECT_EQ(falha, QString());
    std::set<QString> todos(codigosA.begin(), codigosA.end());
    todos.insert(codigosB.begin(), codigosB.end());
    // A set drops repeats, so one shared code would leave 399 instead of 400.
    EXPECT_EQ(todos.size(), size_t(2 * kPorConexao));
}

} // namespace
