// A second till started on a base folder whose lock another process holds: the message,
// the end, and never a login window. A lock that cannot be made says why.
#include "fabricas/forms/ProgramaVorpane.h"

#include "harness/BaseFolder.h"
#include "harness/ChildTest.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "platform/SingleInstance.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

const char* const kFilhoSegundaInstancia = "VORPANE_TESTE_SEGUNDA_INSTANCIA";

} // namespace

// The second process: this same test program, started by the test below.
TEST(SegundaInstancia, Filho)
{
    if (qEnvironmentVariableIsEmpty(kFilhoSegundaInstancia))
        GTEST_SKIP() << "run as the child of SegundaInstancia.MensagemEFimSemLogin";
    MessageScript script;
    script.Expect(QStringLiteral("Programa já foi iniciado. Somente uma sessão é permitida."), mtAlerta);
    ModalDriver driver; // no step: any modal window, the login among them, fails
    EXPECT_NE(ExecutaPrograma(), 0);
    EXPECT_TRUE(driver.Finish());
    ExpectNoTopLevelWindow();
}

TEST(SegundaInstancia, MensagemEFimSemLogin)
{
    if (!qEnvironmentVariableIsEmpty(kFilhoSegundaInstancia))
        GTEST_SKIP() << "the child runs only its own test";
    TempBaseFolder pasta;
    plataforma::InstanciaUnica primeira;
    ASSERT_TRUE(primeira.Adquire());

    const ChildRun filho = RunChildTest(kFilhoSegundaInstancia, QStringLiteral("SegundaInstancia.Filho"), pasta.Path());

    EXPECT_TRUE(filho.finished) << "the second process did not end";
    EXPECT_TRUE(filho.passed) << filho.output.toStdString();
}

namespace {

const char* const kFilhoDiscoCheio = "VORPANE_TESTE_DISCO_CHEIO";

} // namespace

// The child, run in a mount namespace of its own: its base folder becomes a small memory disk,
// filled up, so the program's first write there (the lock file of the one-till check) fails.
TEST(TravaInstancia, FilhoDoDiscoCheio)
{
    if (qEnvironmentVariableIsEmpty(kFilhoDiscoCheio))
        GTEST_SKIP() << "runs only as a child of DiscoCheioNaPastaBaseDitoNoInicio";
    const QByteArray pasta = QFile::encodeName(qEnvironmentVariable("VORPANE_HOME"));
    if (::mount("tmpfs", pasta.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no memory disk could be mounted: " << std::strerror(errno);
    QFile enche(QString::fromLocal8Bit(pasta) + QStringLiteral("/enche"));
    ASSERT_TRUE(enche.open(QIODevice::WriteOnly));
    const QByteArray bloco(4096, 'x');
    for (int i = 0; i < 1024 && enche.write(bloco) == bloco.size() && enche.flush(); ++i) {
    }
    enche.close();
    MessageScript script;
    script.ExpectMatching(QStringLiteral("^Não foi possível criar o arquivo de trava \".*Vorpane.lock\": o disco está "
                                         "cheio; libere espaço nele \\(No space left on device\\)$"),
                          mtErro);
    EXPECT_EQ(ExecutaPrograma(), 1);
}

TEST(TravaInstancia, DiscoCheioNaPastaBaseDitoNoInicio)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root mounts the memory disk that fills up";
    QTemporaryDir pasta;
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QLatin1String(kFilhoDiscoCheio), QStringLiteral("1"));
    ambiente.insert(QStringLiteral("VORPANE_HOME"), pasta.path());
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    // The mount lives and dies with the child's own namespace.
    filho.start(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                                            QStringLiteral("private"), QCoreApplication::applicationFilePath(),
                                            QStringLiteral("--gtest_filter=TravaInstancia.FilhoDoDiscoCheio")});
    if (!filho.waitForStarted())
        GTEST_SKIP() << "no unshare to give the child a mount namespace";
    ASSERT_TRUE(filho.waitForFinished(60000));
    const QString saida = QString::fromLocal8Bit(filho.readAll());
    if (saida.contains(QStringLiteral("[  SKIPPED ] 1 test")))
        GTEST_SKIP() << saida.toStdString();
    EXPECT_TRUE(filho.exitCode() == 0 && saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
}
