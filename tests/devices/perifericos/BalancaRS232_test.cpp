// The serial scale against a pseudo-terminal peer playing the scale.
#include "devices/perifericos/classRS232.h"

#include "harness/BalancaSerialPar.h"
#include "harness/DriverContext.h"
#include "platform/WinIniFile.h"

#include <QtCore/QElapsedTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kPorta = 5;
// Shortened waits; the peer's silence after a frame stays well above the character time-out,
// and well below the whole polling (2 s), so that a second frame comes in time on a busy machine.
constexpr TBalancaRS232::Tempos kTempos{40, 50, 40};
constexpr int kPausaPar = 400;
// A frame the reading must not wait for comes long after its polling would have ended.
constexpr int kPausaLonga = 10000;

class BalancaRS232 : public ::testing::Test {
protected:
    explicit BalancaRS232(int inicio = 5, int tamanho = 5, int decimais = 3)
        : ctx(IniBuilder::Default()
                  .Set(QStringLiteral("BALANCA"), QStringLiteral("PORTABALANCA"), kPorta)
                  .Set(QStringLiteral("BALANCA"), QStringLiteral("INICIO"), inicio)
                  .Set(QStringLiteral("BALANCA"), QStringLiteral("TAMANHO"), tamanho)
                  .Set(QStringLiteral("BALANCA"), QStringLiteral("DECIMAIS"), decimais))
    {
        par.Liga(ctx.pasta.Path(), kPorta);
    }

    DriverContext ctx;
    BalancaSerialPar par;
    TBalancaRS232 balanca{kTempos};
};

} // namespace

TEST_F(BalancaRS232, ReadingCountsControlCharactersAndScalesByDecimals)
{
    par.Envia({QByteArray("\x02P0\r012349\x03")}, kPausaPar);
    EXPECT_DOUBLE_EQ(balanca.LePeso(), 1.234);
    QString leitura;
    balanca.RetornaLeitura(leitura);
    EXPECT_EQ(leitura, QStringLiteral(".P0.012349."));
}

TEST_F(BalancaRS232, EmptyScaleAnswersZeroAndEndsThePolling)
{
    // Zeros, and more frames the reading must not wait for.
    par.Envia({QByteArray("\x02P0\r00000\x03"), QByteArray("\x02P0\r01234\x03")}, kPausaLonga);
    EXPECT_EQ(balanca.LePeso(), 0.0);
    EXPECT_EQ(par.Enviados(), 1) << "taken at the first reply";
}

TEST_F(BalancaRS232, NonIntegerReadingIsDroppedForTheNextReply)
{
    par.Envia({QByteArray("\x02P0\r0-1.4\x03"), QByteArray("\x02P0\r00750\x03")}, kPausaPar);
    EXPECT_DOUBLE_EQ(balanca.LePeso(), 0.75);
    EXPECT_EQ(par.Enviados(), 2);
}

TEST_F(BalancaRS232, SilenceGivesZeroAfterEveryPoll)
{
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(balanca.LePeso(), 0.0);
    EXPECT_GE(relogio.elapsed(), (kTempos.polls + 1) * kTempos.intervaloMs) << "polled to the end";
}

TEST_F(BalancaRS232, MissingPortIsNamedAndWeighsZero)
{
    ctx.mensagens.Expect(QStringLiteral("Não foi possível abrir a porta COM9 da balança."), mtAlerta);
    plataforma::WinIniFile(ctx.pasta.Path(QStringLiteral("VorpaneECF.Ini")))
        .WriteString(QStringLiteral("BALANCA"), QStringLiteral("PORTABALANCA"), QStringLiteral("9"));
    EXPECT_EQ(balanca.LePeso(), 0.0);
}
