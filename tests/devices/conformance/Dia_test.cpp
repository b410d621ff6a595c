// The fiscal day on every printer row: the X reading, the Z reduction and its fiscal-memory
// record, a second Z the same day, the last Z's data, a new printer that never made a Z, and
// the Z left pending past midnight.
#include "Conformidade.h"

#include "core/config/classDadosReducaoZ.h"

namespace conformidade {
namespace {

TEST_P(Conformidade, LeituraXReducaoZEDadosDaUltimaReducao)
{
    ASSERT_TRUE(CupomEmDinheiro(10.0));
    ASSERT_TRUE(CupomEmDinheiro(2.5));
    ASSERT_TRUE(driver().CancelaCupom());
    const simecf::Estado antes = Estado();
    ASSERT_TRUE(driver().LeituraX());
    EXPECT_EQ(Documentos(QStringLiteral("LX")), 1);
    EXPECT_EQ(Estado().gnf, antes.gnf) << "a fiscal document: a COO only";
    EXPECT_EQ(Estado().coo, antes.coo + 1);

    ASSERT_TRUE(driver().ReducaoZ());
    const simecf::Estado depois = Estado();
    EXPECT_EQ(depois.crz, antes.crz + 1);
    ASSERT_EQ(depois.memoriaFiscal.size(), antes.memoriaFiscal.size() + 1);
    const simecf::RegistroZ& z = depois.memoriaFiscal.last();
    EXPECT_EQ(z.crz, depois.crz);
    EXPECT_EQ(z.movimento, teste_ecf::kAgora.date());
    EXPECT_EQ(z.grandeTotal, depois.grandeTotal);
    EXPECT_EQ(z.totais.cancelamentos, 250);
    EXPECT_EQ(z.totais.aliquotas.at(0), 1000);
    EXPECT_EQ(Documentos(QStringLiteral("RZ")), 1);

    EsperaRecusa();
    EXPECT_FALSE(driver().ReducaoZ()) << "a second Z the same day";
    EXPECT_EQ(Estado().crz, depois.crz);
    EXPECT_EQ(Estado().memoriaFiscal.size(), depois.memoriaFiscal.size());

    const std::unique_ptr<TDadosReducaoZ> dados = driver().RetornaDadosReducaoZ();
    // The Z's closing work leaves the day's register file waiting when a driver that reads the
    // Z's data got none; a driver that reads them but does not say so would write it without.
    EXPECT_EQ(driver().LeDadosReducaoZ, dados != nullptr) << "the driver says whether it reads the Z's data";
    if (!familia().dadosReducaoZ) {
        EXPECT_EQ(dados, nullptr);
        return;
    }
    ASSERT_NE(dados, nullptr);
    EXPECT_EQ(dados->CRZ.toInt(), z.crz);
    EXPECT_EQ(dados->COO.toInt(), z.coo);
    EXPECT_EQ(dados->CRO.toInt(), z.cro);
    EXPECT_EQ(dados->DataMovimento, z.movimento);
    EXPECT_EQ(dados->DataReducao, z.emissao.date());
    EXPECT_EQ(qRound64(dados->GrandeTotal * 100), z.grandeTotal);
    EXPECT_EQ(qRound64(dados->Cancelamentos * 100), z.totais.cancelamentos);
    EXPECT_EQ(qRound64(dados->Descontos * 100), z.totais.descontos);
    EXPECT_EQ(dados->NumeroSerie, depois.identidade.serie);
    ASSERT_EQ(dados->Aliquotas.Count(), 1) << "only the rate that sold";
    EXPECT_EQ(qRound64(dados->Aliquotas.GetItem(0)->Valor() * 100), 1000);
}

// The Z's totals outside the rates, as the printer's own Z holds them: a coupon's surcharge,
// a supply and a withdrawal.
TEST_P(Conformidade, DadosDaUltimaReducaoComAcrescimoENaoFiscais)
{
    if (!familia().dadosReducaoZ)
        GTEST_SKIP() << GetParam().impressora.classe << ": its driver does not read the last Z";
    ASSERT_TRUE(CupomEmDinheiro(10.0, 0.5));
    ASSERT_TRUE(driver().Suprimento(150.0));
    ASSERT_TRUE(driver().Sangria(20.0));
    ASSERT_TRUE(driver().ReducaoZ());
    const simecf::TotaisDia z = Estado().memoriaFiscal.last().totais;
    ASSERT_EQ(z.acrescimos, 50);
    qint64 naoFiscais = z.sangrias + z.suprimentos;
    for (const qint64 n : z.naoFiscais)
        naoFiscais += n;
    ASSERT_EQ(naoFiscais, 17000);

    const std::unique_ptr<TDadosReducaoZ> dados = driver().RetornaDadosReducaoZ();
    ASSERT_NE(dados, nullptr);
    const bool le = familia().foraDasAliquotasDaReducaoZ;
    EXPECT_EQ(qRound64(dados->Acrescimos * 100), le ? z.acrescimos : 0);
    EXPECT_EQ(qRound64(dados->OperacoesNaoFiscais * 100), le ? naoFiscais : 0);
    EXPECT_EQ(qRound64(dados->Aliquotas.Total() * 100), z.aliquotas.at(0)) << "the rate holds the surcharge";
}

// A printer as it leaves the factory: it has printed nothing and never made a Z. What the
// start-up and the Z read of its last Z says nothing to the operator, and its first coupon
// sells as coupon 1.
TEST_P(Conformidade, ImpressoraNovaVendeSemAviso)
{
    Altera([](simecf::Estado& e) { e.coo = 0; });
    driver().cacheCOO.clear();
    ASSERT_EQ(Estado().crz, 0);
    ASSERT_TRUE(Estado().memoriaFiscal.isEmpty());
    for (const bool exibe : {true, false}) {
        driver().ExibeMensagens = exibe;
        QString crz, movimento = QStringLiteral("x");
        driver().RetornaCRZ(crz);
        driver().RetornaDataMovimentoUltimaReducao(movimento);
        EXPECT_TRUE(movimento.trimmed().isEmpty()) << exibe;
    }
    driver().ExibeMensagens = true;

    ASSERT_TRUE(CupomEmDinheiro(10.0));
    const simecf::Estado e = Estado();
    EXPECT_EQ(e.coo, 1);
    ASSERT_TRUE(e.ultimoCupom.has_value());
    EXPECT_EQ(e.ultimoCupom->coo, 1);
    EXPECT_EQ(e.ultimoCupom->Total(), 1000);
}

TEST_P(Conformidade, ReducaoPendenteDepoisDaMeiaNoite)
{
    ASSERT_TRUE(CupomEmDinheiro(10.0));
    EXPECT_FALSE(driver().VerificaReducaoZPendente());
    Altera([](simecf::Estado& e) { e.relogio.fixo = teste_ecf::kAgora.addSecs(15 * 3600); });
    EXPECT_EQ(driver().VerificaReducaoZPendente(), familia().reducaoPendenteDaImpressora)
        << "the day's movement is still open after midnight";
}

} // namespace
} // namespace conformidade
