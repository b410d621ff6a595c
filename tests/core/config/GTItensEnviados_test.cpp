// The grand-total check at start-up after a run that ended between an item reaching the
// printer and its grand total being stored, when the item had a discount: the printer adds
// the gross amount, more than the coupon's subtotal.
#include "FuncoesVorpaneApoio.h"

#include "core/config/GTItensEnviados.h"

#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

const QString kGtDiferente =
    QStringLiteral("O valor grande total do arquivo está diferente na impressora!\n\rFavor entrar em contato com o "
                   "suporte da ZUV.");

class GTItensEnviados : public FuncoesComFalsos {
protected:
    void SetUp() override
    {
        FuncoesComFalsos::SetUp();
        params.MARCA = QStringLiteral("BEMATECH");
        impressora.serie = kSerie;
        Grava(kEcf, QStringLiteral("IMPRESSORA"), QStringLiteral("SERIAL"), Codifica(kSerie));
        GuardaGT(QStringLiteral("240,00"));
    }

    QString Codifica(const QString& t) const { return funcoes.CodificaIni(t, static_cast<int>(t.size())); }
    void GuardaGT(const QString& gt)
    {
        Grava(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"), Codifica(gt));
    }

    // The check as the start-up runs it; the refusal's message when it refuses.
    bool Aceita(bool esperado)
    {
        MessageScript script;
        if (!esperado)
            script.Expect(kGtDiferente, mtAlerta);
        return funcoes.VerificaSerieGT();
    }
};

// One item of 10,00 with 2,00 off: the printer's total is 10,00 ahead, its subtotal 8,00.
TEST_F(GTItensEnviados, ItemComDescontoAceitoPeloBrutoAnotado)
{
    impressora.grandeTotal = QStringLiteral("250,00");
    impressora.subtotalCupom = 8.0;
    EXPECT_FALSE(Aceita(false)) << "the net subtotal alone does not explain the gross amount";

    AnotaItemEnviado(funcoes, 1.0 * 10.0);
    EXPECT_TRUE(Aceita(true));

    // Never more than what was sent.
    impressora.grandeTotal = QStringLiteral("250,01");
    EXPECT_FALSE(Aceita(false));
}

// Notes add up while the stored total stays (a failed store between items); a note of an
// older stored total explains nothing; amounts round up to the cent.
TEST_F(GTItensEnviados, NotasSomamSobOMesmoTotalGuardado)
{
    AnotaItemEnviado(funcoes, 3 * 1.333); // 3,999 -> 4,00
    AnotaItemEnviado(funcoes, 6.0);
    EXPECT_EQ(CentavosEnviadosDesde(funcoes, QStringLiteral("240,00")), 1000);
    impressora.grandeTotal = QStringLiteral("250,00");
    EXPECT_TRUE(Aceita(true));

    GuardaGT(QStringLiteral("245,00"));
    EXPECT_EQ(CentavosEnviadosDesde(funcoes, QStringLiteral("245,00")), 0);
    EXPECT_FALSE(Aceita(false));
    AnotaItemEnviado(funcoes, 5.0);
    EXPECT_EQ(CentavosEnviadosDesde(funcoes, QStringLiteral("245,00")), 500);
    EXPECT_TRUE(Aceita(true));
}

// A run killed while noting leaves a cut line: the notes before it still count and the next
// adds to them. A note an earlier version of the till kept in the settings counts until the
// first note here, which carries it on.
TEST_F(GTItensEnviados, LinhaCortadaENotaDaVersaoAnterior)
{
    const QString notas = Caminho(QStringLiteral("VorpaneECF.ItensEnviados"));
    AnotaItemEnviado(funcoes, 4.0);
    QFile arquivo(notas);
    ASSERT_TRUE(arquivo.open(QIODevice::Append));
    arquivo.write(Codifica(QStringLiteral("240,00;99999")).left(12).toLatin1());
    arquivo.close();
    EXPECT_EQ(CentavosEnviadosDesde(funcoes, QStringLiteral("240,00")), 400);
    AnotaItemEnviado(funcoes, 2.5);
    EXPECT_EQ(CentavosEnviadosDesde(funcoes, QStringLiteral("240,00")), 650);

    ASSERT_TRUE(QFile::remove(notas));
    const QString anterior = QStringLiteral("240,00;300");
    Grava(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("GTITENSENVIADOS"), Codifica(anterior));
    EXPECT_EQ(CentavosEnviadosDesde(funcoes, QStringLiteral("240,00")), 300);
    AnotaItemEnviado(funcoes, 5.0);
    EXPECT_EQ(CentavosEnviadosDesde(funcoes, QStringLiteral("240,00")), 800);
    impressora.grandeTotal = QStringLiteral("248,00");
    EXPECT_TRUE(Aceita(true));
    impressora.grandeTotal = QStringLiteral("248,01");
    EXPECT_FALSE(Aceita(false));
}

} // namespace
