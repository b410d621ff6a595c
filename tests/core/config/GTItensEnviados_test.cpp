// The grand-total check at start-up after a run that ended between an item reaching the
// printer and its grand total being stored, when the item had a discount: the printer adds
// the gross amount, more than the coupon's subtotal.
#include "FuncoesVorpaneApoio.h"

#include "core/config/GTItensEnviados.h"

#include <gtest/gtest.h>

namespace {

const QString kEcf = QStringLiteral("VorpaneECF.Ini");
const QString kSerie = QStringLiteral("BE091210100011223344");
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
    void GuardaGT(const QString& gt) { Grava(kEcf, QStringLiteral("LOCALCONFIG"), QStringLiteral("GRANDETOTAL"), Codifica(gt)); }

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

} // namespace
