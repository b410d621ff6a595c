// The receivable and credit voucher texts, line by line: 47 columns, the optional lines
// present when their data exist, the shop's lines with their trailing blank line and the
// copies of ViasCupomVinculado.
#include "closing/encerramento/VinculadosInternos.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classEncerramento.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Fills a line to the 47 columns of the voucher. leftJustified does not cut longer text, and L("")
// gives 47 spaces, which is not equal to an empty string.
QString L(const QString& texto)
{
    return texto.leftJustified(47);
}

class VinculadosTexto : public ::testing::Test {
protected:
    VinculadosTexto()
    {
        // The voucher texts take the customer, the instalments and the seller from the closing
        // held by the printer, so it has to exist before anything is filled in.
        ImpressoraFiscal()->DefineEncerramento(std::make_unique<TEncerramento>());
        TCliente& c = *Encerramento().GetCliente();
        c.SetCodCliente(QStringLiteral("00000123"));
        // The trailing space is deliberate test data: the customer line keeps it, while the
        // signature is trimmed and centred, with (47 - 13) / 2 = 17 spaces before the name.
        c.SetNome(QStringLiteral("JOSE DA SILVA "));
        c.SetEndereco(QStringLiteral("RUA DAS FLORES, 10"));
        c.SetCGCCPF(QStringLiteral("12345678909"));
        c.SetInscEst(QStringLiteral("ISENTO"));
        c.SetDescCidade(QStringLiteral("CAMPINAS"));
        c.SetEstado(QStringLiteral("SP"));
    }

    static TEncerramento& Encerramento() { return *ImpressoraFiscal()->Encerramento(); }

    SaleEnvironment ambiente;
};

// Fills in the payment term, three instalments and the seller, which together bring out the
// optional lines of the receivable voucher.
void TresParcelas(TEncerramento& e)
{
    TReceber& receber = *e.GetReceber();
    receber.GetCondPag()->SetDescricao(QStringLiteral("30/60/90 DIAS"));
    // The last amount is above a thousand and is printed as 1233,33, without a thousands
    // separator. Amounts are right-aligned to column 31, the width of the dashed line.
    const QList<QPair<QString, double>> parcelas{{QStringLiteral("14/04/2024"), 33.34},
                                                 {QStringLiteral("14/05/2024"), 33.33},
                                                 {QStringLiteral("13/06/2024"), 1233.33}};
    for (const auto& [vencimento, valor] : parcelas) {
        auto parcela = std::make_unique<TParc>();
        parcela->SetDtVencimento(vencimento);
        parcela->SetValor(valor);
        receber.GetParcelas()->Add(std::move(parcela));
    }
    e.GetVendedor()->SetCodVendedor(QStringLiteral("007"));
    e.GetVendedor()->SetNome(QStringLiteral("MARIA"));
}

TEST_F(VinculadosTexto, ReceberTresParcelasComDadosDaLojaEmTresVias)
{
    TresParcelas(Encerramento());
    // The shop's line is expected just as it was stored, not filled to 47 columns, and the blank
    // line after it is five spaces long; hence neither goes through L.
    ParamsEcf()->ParamEcf.DadosCupomVinculado = {QStringLiteral("ABC")};
    ParamsEcf()->ParamEcf.ViasCupomVinculado = 3;
    const QStringList via{L(""),
                          L("Cliente....: 00000123-JOSE DA SILVA "),
                          L("Endereco...: RUA DAS FLORES, 10"),
                          L("CNPJ/CPF...: 12345678909 I.E.: ISENTO"),
                          L("Cidade.....: CAMPINAS - SP"),
                          L(""),
                          L("Prazo...:30/60/90 DIAS"),
                          L(""),
                          L("Vencimento                Valor"),
                          L("-------------------------------"),
                          L("14/04/2024                33,34"),
                          L("14/05/2024                33,33"),
                          L("13/06/2024              1233,33"),
                          L(""),
                          L("Vendedor....:007 - MARIA"),
                          L(""),
                          QStringLiteral("ABC"),
                          QStringLiteral("     "),
                          L(""),
                          L(""),
                          L("Ass:__________________________________________"),
                          L("                 JOSE DA SILVA"),
                          L("")};
    // The copies come as one list with nothing between them: 23 lines three times over, 69 in all.
    EXPECT_EQ(MontaVinculadoReceber(false), via + via + via);
}

// Clears the customer's optional data and sets no payment term or seller, to show what is left
// when only the fixed lines remain.
TEST_F(VinculadosTexto, ReceberSoComOQueSempreVaiEUmaViaAteUm)
{
    TCliente& c = *Encerramento().GetCliente();
    c.SetEndereco(QString());
    c.SetCGCCPF(QString());
    c.SetInscEst(QString());
    // The state stays SP, yet the line count below leaves no room for a city line.
    c.SetDescCidade(QString());
    auto parcela = std::make_unique<TParc>();
    parcela->SetDtVencimento(QStringLiteral("14/04/2024"));
    parcela->SetValor(10.0);
    Encerramento().GetReceber()->GetParcelas()->Add(std::move(parcela));
    // Both 0 and 1 give a single copy, so a parameter of zero still yields a voucher.
    for (const int vias : {0, 1}) {
        ParamsEcf()->ParamEcf.ViasCupomVinculado = vias;
        const QStringList linhas = MontaVinculadoReceber(false);
        // From the 23 full lines go address, document, city, term, seller and two instalments, and
        // the two shop lines shrink to one: 23 - 7 - 1 = 15. The ASSERT also protects the two
        // index accesses that follow.
        ASSERT_EQ(linhas.size(), 15) << "vias " << vias;
        EXPECT_EQ(linhas.at(6), L("14/04/2024                10,00")) << "vias " << vias;
        EXPECT_EQ(linhas.at(9), QString()) << "no shop lines: an empty line, vias " << vias;
    }
}

TEST_F(VinculadosTexto, CreditoDoTrocoEmCheque)
{
    // Shorter than the receivable voucher: address, city and state registration are left out
    // although the customer has them, and the signature is the manager's, not the customer's.
    const QStringList esperado{L(""),
                               L("Cliente....: 00000123-JOSE DA SILVA "),
                               L("CNPJ/CPF...: 12345678909"),
                               L(""),
                               L("Valor do Crédito: 12,5"),
                               L(""),
                               L(""),
                               L("Ass:__________________________________________"),
                               L("                    Gerente"),
                               L("")};
    EXPECT_EQ(MontaVinculadoCredito(12.5), esperado);
    // The amount is not padded to two decimals: 12.5 is written as 12,5 and 50.0 as plain 50.
    // Index 4 is the line that holds it.
    EXPECT_EQ(MontaVinculadoCredito(50.0).at(4), L("Valor do Crédito: 50"));
}

} // namespace
