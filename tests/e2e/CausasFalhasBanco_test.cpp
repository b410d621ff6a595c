// The database failing under a running till, at the next code typed: the message the operator
// gets leads with the cause in Portuguese (after the context a message keeps as its own), and
// the engine's English text comes after it, for support. A table of engine failures against
// the cause each one shows; the start-up's are ProgramaVorpane's, the server's QuedaServidor's.
#include "CaixaTeclas.h"

#include "core/config/classProcUnic.h"
#include "data/firebird/Consulta.h"
#include "harness/BancoTeste.h"
#include "harness/ChildTest.h"

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace e2e;

namespace {

const char* const kFilhoLimbo = "VORPANE_TESTE_CAUSA_LIMBO";

QString ArquivoBancoEm(const QString& pasta)
{
    return QDir(pasta).filePath(QStringLiteral("VORPANE.FDB"));
}

// The file's immutable attribute, as `chattr +i` sets it: every write the engine makes to it
// fails with "Operation not permitted", open as it is. False when the system refuses (a user
// without the right, a file system without the attribute).
bool MarcaImutavel(const QString& arquivo, bool liga)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int atributos = 0;
    bool feito = ::ioctl(fd, FS_IOC_GETFLAGS, &atributos) == 0;
    if (feito) {
        atributos = liga ? (atributos | FS_IMMUTABLE_FL) : (atributos & ~FS_IMMUTABLE_FL);
        feito = ::ioctl(fd, FS_IOC_SETFLAGS, &atributos) == 0;
    }
    ::close(fd);
    return feito;
}

} // namespace

// The child: another program's unit, prepared on the product the table types and never
// ended (the process dies), stays in limbo in the database under a description the till
// does not own, so its start leaves it there.
TEST(CausasFalhasBancoFilho, DeixaProdutoEmLimbo)
{
    if (qEnvironmentVariableIsEmpty(kFilhoLimbo))
        GTEST_SKIP() << "runs only as a child of CausasFalhasBanco";
    auto con = sql::Conexao::Conecta(sql::teste::Parametros(ArquivoBancoEm(qEnvironmentVariable("VORPANE_HOME"))));
    con->IniciaTransacao();
    sql::Consulta q(*con, QStringLiteral("update Produto set Descricao = Descricao where CodProd = '000010'"));
    q.Executa();
    con->PreparaTransacao(QStringLiteral("OUTRO PROGRAMA"));
    ::_exit(0);
}

namespace {

struct FalhaBanco {
    const char* nome;
    std::function<void(CaixaTeclas&)> antesDeAbrir; // may skip
    // Makes the failure once the till runs (with beans sold); returns what undoes it.
    std::function<std::function<void()>(CaixaTeclas&)> provoca;
    QString padrao; // the message at the next code typed
};

} // namespace

TEST(CausasFalhasBanco, CadaFalhaDoBancoDizSuaCausaEmPortugues)
{
    QTemporaryDir bloqueio;
    const FalhaBanco falhas[] = {
        {"limbo",
         [](CaixaTeclas& caixa) {
             const ChildRun filho = RunChildTest(
                 kFilhoLimbo, QStringLiteral("CausasFalhasBancoFilho.DeixaProdutoEmLimbo"), caixa.pasta.Path());
             ASSERT_TRUE(filho.finished) << filho.output.toStdString();
         },
         {},
         QStringLiteral("^Um registro está retido por uma gravação que ficou pendente no banco de dados \\(transação "
                        "em limbo\\)\\. Reinicie o programa para resolvê-la; se continuar, chame o suporte\\.\r"
                        "(?s).*stuck in limbo")},
        {"unwritable database",
         {},
         [](CaixaTeclas& caixa) -> std::function<void()> {
             const QString banco = ArquivoBancoEm(caixa.pasta.Path());
             if (!MarcaImutavel(banco, true))
                 return {};
             return [banco] { MarcaImutavel(banco, false); };
         },
         QStringLiteral("^Erro ao Efetuar Venda:\rO Sistema Não conseguiu abrir a transação\ndurante a gravação do "
                        "ítem:002\nO arquivo do banco de dados .*VORPANE.FDB não pôde ser lido ou gravado: o sistema "
                        "não permite alterar o arquivo ou a pasta \\(protegidos contra alteração\\) \\(Operation not "
                        "permitted\\)\\.\r(?s).*Operation not permitted")},
        // The engine's lock files on a full disk: a sparse file there spans more than the disk
        // has free, as the engine's own do.
        {"full lock disk",
         {},
         [&bloqueio](CaixaTeclas&) -> std::function<void()> {
             QFile esparso(QDir(bloqueio.path()).filePath(QStringLiteral("fb_lock_teste")));
             if (!esparso.open(QIODevice::WriteOnly) || !esparso.resize(8LL << 40))
                 return {};
             const QByteArray antes = qgetenv("FIREBIRD_LOCK");
             qputenv("FIREBIRD_LOCK", QFile::encodeName(bloqueio.path()));
             return [antes] { qputenv("FIREBIRD_LOCK", antes); };
         },
         QStringLiteral("^O disco da pasta de bloqueio do banco de dados \\(.*\\) está cheio: .* Libere espaço nesse "
                        "disco\\.$")},
    };
    for (const FalhaBanco& f : falhas) {
        SCOPED_TRACE(f.nome);
        CaixaTeclas caixa;
        if (f.antesDeAbrir) {
            ASSERT_NO_FATAL_FAILURE(f.antesDeAbrir(caixa));
        }
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        caixa.Vende(QStringLiteral("7891000000021"));
        ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
        std::function<void()> desfaz = [] {};
        if (f.provoca) {
            desfaz = f.provoca(caixa);
            if (!desfaz) {
                std::printf("%s: the system refuses to make this failure here; row not run\n", f.nome);
                continue;
            }
        }
        auto restaura = qScopeGuard([&] { desfaz(); });
        caixa.mensagens.ExpectMatching(f.padrao, mtErro);
        // Enter on the item discount too when the lookup found the product.
        CaixaTeclas::Digita(QStringLiteral("000010"));
        if (QApplication::focusWidget()->objectName() == QLatin1String("EdtDesconto"))
            CaixaTeclas::Digita(QString());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ProcUnic()->Livre() && caixa.mensagens.Shown().size() > 0; }, kEsperaMs))
            << caixa.Diagnostico();
        caixa.mensagens.VerifyAndClear();
        restaura.dismiss();
        desfaz(); // before the test's own connection writes to the file
        EXPECT_EQ(caixa.Consulta(QStringLiteral("select * from VendPdv")).size(), 1) << "only the beans";
    }
}
