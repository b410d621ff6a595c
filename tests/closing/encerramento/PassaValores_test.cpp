// The closing screen's amounts in the printer's closing record: every field in its own, the
// letters and the financings' total from their lists, the agreement of the pharmacy programme.
#include "closing/encerramento/PassaValores.h"
#include "core/config/classParamEcf.h"
#include "core/registros/classEncerramento.h"
#include "harness/BaseFolder.h"

#include <gtest/gtest.h>

namespace {

// Hands a set of screen amounts and a filled closing record to PassaValoresEncerramento, then
// reads the record back. The screen side counts in whole cents and the record in currency units,
// so 700 must arrive as 7.0. Valores supplies the typed amounts and Preenche the lists; the two
// disagree on freight letters and financings, which shows whether the screen or a list supplied
// the field.
ClosingModel::Valores Valores()
{
    ClosingModel::Valores v;
    v.dinheiro = 100;
    v.cheque = 200;
    v.preDatado = 300;
    v.receber = 400;
    v.convenio = 500;
    v.ticket = 600;
    v.cartao = 700;
    v.financeira = 800;
    v.credito = 900;
    v.cartaFrete = 1000;
    v.chequeTroco = 100;
    v.creditoTrocoCheque = 150;
    v.totalPagar = 3000;
    v.descAcreFinal = 250;
    return v;
}

void Preenche(TEncerramento& enc)
{
    // The letter is worth 20.00 and 12.34 of it was used, while the screen says 10.00: three
    // different numbers, so the result tells which source was read.
    auto carta = std::make_unique<TCartaFrete>();
    carta->SetValor(20.0);
    carta->SetValorUtilizado(12.34);
    enc.GetCartasFrete()->Add(std::move(carta));
    auto financiamento = std::make_unique<TFinanciamento>();
    financiamento->SetValorFinanciado(55.5);
    enc.GetFinanciamentos()->Add(std::move(financiamento));
    // The agreement is given a code and no amount. The second test matches that code against
    // ConvenioFarmacia.
    auto convenio = std::make_unique<TConvenio>();
    convenio->SetCodConvenio(QStringLiteral("77"));
    enc.GetConvenios()->Add(std::move(convenio));
}

TEST(PassaValores, CadaValorDaTelaNoSeuCampo)
{
    TempBaseFolder pasta;
    TParamsEcf params;
    TEncerramento enc;
    Preenche(enc);
    PassaValoresEncerramento(Valores(), QStringLiteral("OBS"), params, enc);

    const std::pair<const char*, double> campos[] = {
        {"dinheiro", enc.GetVlrDinheiro()},
        {"cheque", enc.GetVlrCheque()},
        {"pré-datado", enc.GetVlrChPreDatado()},
        {"receber", enc.GetVlrReceber()},
        {"convênio", enc.GetVlrConvenio()},
        {"ticket", enc.GetVlrTicket()},
        {"cartão", enc.GetVlrCartao()},
        {"financeira", enc.GetVlrFinanceira()},
        {"crédito", enc.GetVlrCredito()},
        {"cheque troco", enc.GetVlrChTroco()},
        {"crédito do troco", enc.GetVlrCreditoTrocoCheque()},
    };
    // Paired with campos by position, and the loop runs to the length of campos, so a new field
    // needs an entry at the same place in both arrays.
    const double esperados[] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 1.0, 1.5};
    for (size_t i = 0; i < std::size(campos); ++i)
        EXPECT_DOUBLE_EQ(campos[i].second, esperados[i]) << campos[i].first;
    // paid 55,00 on 30,00 with a surcharge of 2,50: 22,50 over, less 2,50 in cheque change and credit
    EXPECT_DOUBLE_EQ(enc.GetVlrTroco(), 20.0);
    // The change above still counts the letters at the typed 10.00; with 12.34 it would have been
    // 22.34.
    EXPECT_DOUBLE_EQ(enc.GetVlrCartaFrete(), 12.34) << "what the letters used, not the field";
    EXPECT_DOUBLE_EQ(enc.GetVlrFinLiq(), 55.5) << "the financings' own total, fees included, without quick closing";
    EXPECT_DOUBLE_EQ(enc.GetVlrFarmaciaPopular(), 0.0);
    EXPECT_EQ(enc.GetTipoAjuste(), "A");
    EXPECT_EQ(enc.GetUnidadeAjuste(), "$");
    EXPECT_DOUBLE_EQ(enc.GetVlrAjuste(), 2.5);
    EXPECT_EQ(enc.GetObservacao(), "OBS");
}

TEST(PassaValores, EncerramentoRapidoEConvenioDaFarmacia)
{
    TempBaseFolder pasta;
    TParamsEcf params;
    params.ParamEcf.EncerramentoRapido = QStringLiteral("S");
    params.ParaCad.ControlaFarmaciaPopular = true;
    params.ParaCad.ConvenioFarmacia = QStringLiteral("77");
    TEncerramento enc;
    Preenche(enc);
    ClosingModel::Valores v = Valores();
    // A negative adjustment is a discount: the sign turns into the letter D and the record
    // receives the bare amount, 2.5.
    v.descAcreFinal = -250;
    PassaValoresEncerramento(v, {}, params, enc);

    EXPECT_DOUBLE_EQ(enc.GetVlrFinanceira(), 8.0) << "quick closing takes the typed finance amount";
    EXPECT_DOUBLE_EQ(enc.GetVlrFinLiq(), 8.0) << "for the financings' total as well";
    // With the control on and code 77 present in the list, the typed 5.00 counts as the
    // programme's amount. The first test sets neither parameter and gets zero.
    EXPECT_DOUBLE_EQ(enc.GetVlrFarmaciaPopular(), 5.0);
    EXPECT_EQ(enc.GetTipoAjuste(), "D");
    EXPECT_DOUBLE_EQ(enc.GetVlrAjuste(), 2.5);
}

} // namespace
