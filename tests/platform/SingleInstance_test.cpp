/*
 * Uses a helper process to check that InstanciaUnica refuses a lock held by a live process, takes
 * over one whose holder was killed, and reports a lock it cannot create as an error.
 */
#include "platform/SingleInstance.h"

#include "harness/Espera.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace plataforma;

TEST(InstanciaUnica, HeldByLiveChildThenTakenAfterItIsKilled)
{
    QTemporaryDir dir;
    const QString caminho = dir.path() + QStringLiteral("/Vorpane.lock");
    QProcess filho;
    filho.start(QStringLiteral(VORPANE_TRAVA_FILHO), {caminho});
    // The child's "pronta" must arrive first, or segunda could take the lock before it.
    ASSERT_TRUE(filho.waitForReadyRead(kLimiteEsperaMs)) << "child did not start";
    ASSERT_EQ(filho.readAllStandardOutput().trimmed(), QByteArray("pronta"));

    InstanciaUnica segunda(caminho);
    EXPECT_FALSE(segunda.Adquire());
    EXPECT_FALSE(segunda.Adquirida());

    filho.kill(); // SIGKILL: the lock file stays behind, naming a process that is gone
    ASSERT_TRUE(filho.waitForFinished(kLimiteEsperaMs));
    // The object that was refused can try again.
    EXPECT_TRUE(segunda.Adquire());

    // Now the live holder is this process: another program is refused.
    QProcess terceiro;
    terceiro.start(QStringLiteral(VORPANE_TRAVA_FILHO), {caminho});
    ASSERT_TRUE(terceiro.waitForFinished(kLimiteEsperaMs));
    // The helper exits with 1 when it is refused the lock.
    EXPECT_EQ(terceiro.exitCode(), 1);
}

TEST(InstanciaUnica, LockThatCannotBeMadeIsAnErrorNotABusyLock)
{
    // The folder does not exist, so no lock file can be created; returning false would look like
    // another running instance.
    InstanciaUnica trava(QStringLiteral("/nao/existe/Vorpane.lock"));
    EXPECT_THROW(trava.Adquire(), ErroInstancia);
}
