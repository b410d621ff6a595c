// A coupon sold through the item road, finalised and then cancelled: every table is back
// to what it was before the sale, but for the marks the cancellation leaves on purpose.
#include "core/classCheque.h"

#include "FinalizaTeste.h"
#include "harness/MessageScript.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::FinalizaTeste;
using sql::teste::Linhas;

std::unique_ptr<TCheque> Cheque(double valor)
{
    auto c = std::make_unique<TCheque>();
    c->SetBanco(QStringLiteral("001"));
    c->SetAgencia(QStringLiteral("1234"));
    c->SetConta(QStringLiteral("99"));
    c->SetNumCheque(QStringLiteral("100"));
    c->SetDtEmissao(QStringLiteral("15/03/2024"));
    c->SetDtEntrada(QStringLiteral("15/03/2024"));
    c->SetValor(valor);
    c->SetCnpjCpf(QStringLiteral("12345678909"));
    return c;
}

void Cancela(FinalizaTeste& v)
{
    v.dm().IniciaTransacao(1);
    v.dm().CancelaCupomBanco();
    v.dm().ConfirmaTransacao(1);
}

// The rows the cancellation marks rather than removes are checked on their own.
void ComparaSemMarcas(std::map<QString, Linhas> antes, std::map<QString, Linhas> depois)
{
    for (const char* marcada : {"ENCERRA", "VENDPDV"}) {
        antes.erase(QString::fromLatin1(marcada));
        depois.erase(QString::fromLatin1(marcada));
    }
    for (const auto& [tabela, linhas] : antes)
        EXPECT_EQ(depois[tabela], linhas) << tabela.toStdString();
}

TEST(CancelaIdaEVolta, CupomFinalizadoECanceladoDeixaSoAsMarcas)
{
    FinalizaTeste v;
    v.enc().GetTipoOperacao()->SetAtualEst(QStringLiteral("S"));
    v.Produto(QStringLiteral("000001"), 10, 100);
    v.Produto(QStringLiteral("000002"), 5, 50);
    const auto antes = v.Fotografia();
    v.Vende(QStringLiteral("000001"), 2, 10);
    v.Vende(QStringLiteral("000002"), 4, 5);
    v.enc().SetVlrDinheiro(12);
    v.enc().SetVlrTroco(2);
    v.enc().SetCheques(std::make_unique<TColCheques>());
    v.enc().GetCheques()->Adiciona(Cheque(5));
    v.enc().SetVlrCheque(5);
    v.Receber(10, {{"15/03/2024", 3.34}, {"15/04/2024", 3.33}, {"15/05/2024", 3.33}});
    v.Cartao("0010", 15);
    ASSERT_TRUE(v.Finaliza());
    ASSERT_EQ(v.Estoque(QStringLiteral("000002")), 46);
    ASSERT_GT(v.Conta(QStringLiteral("DocuRec")), 0);

    Cancela(v);
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}}));
    EXPECT_EQ(v.Le(QStringLiteral("VendPdv"), {QStringLiteral("Cancelado")}), (Linhas{{"S"}, {"S"}}));
    ComparaSemMarcas(antes, v.Fotografia());
}

// Under AgruparVendas "S" the second coupon is taken back out of the day order: its
// header, items and billing equal the one-coupon state to the cent.
// Coupon 42 finalised into the day order, and coupon 43 on its way.
void PrimeiroCupomDoDia(FinalizaTeste& v)
{
    v.params().ParamEcf.AgruparVendas = QStringLiteral("S");
    v.enc().GetTipoOperacao()->SetAtualEst(QStringLiteral("S"));
    v.Produto(QStringLiteral("000001"), 10, 100);
    v.Vende(QStringLiteral("000001"), 2, 10);
    v.enc().SetVlrDinheiro(20);
    ASSERT_TRUE(v.Finaliza());
    v.env.fila().Limpa();
    v.impressora().coo = 43;
}

TEST(CancelaIdaEVolta, SegundoCupomDoPedidoDoDia)
{
    FinalizaTeste v;
    PrimeiroCupomDoDia(v);
    const auto umCupom = v.Fotografia();
    v.Vende(QStringLiteral("000001"), 3, 9.99);
    v.enc().SetVlrDinheiro(30);
    v.enc().SetVlrTroco(0.03);
    v.enc().SetAjuste(-0.5);
    ASSERT_TRUE(v.Finaliza());
    Cancela(v);
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), {QStringLiteral("Cupom"), QStringLiteral("Cancelado")}),
              (Linhas{{"000042", "N"}, {"000043", "S"}}));
    ComparaSemMarcas(umCupom, v.Fotografia());
}

// A coupon that never finished its closing was never added to the day order: its
// recovery at start-up leaves the day order as the finished coupons left it.
TEST(CancelaIdaEVolta, CupomInacabadoRecuperadoNaoMexeNoPedidoDoDia)
{
    FinalizaTeste v;
    PrimeiroCupomDoDia(v);
    const auto umCupom = v.Fotografia();
    v.Vende(QStringLiteral("000001"), 3, 10);
    ASSERT_EQ(v.Estoque(QStringLiteral("000001")), 95);
    MessageScript mensagens;
    mensagens.Expect(QStringLiteral("O Cupom 000043 não foi finalizado corretamente e será cancelado!"), mtAlerta);
    v.dm().RecuperaCuponsAbertos();
    EXPECT_EQ(v.Le(QStringLiteral("Encerra"), {QStringLiteral("Cupom"), QStringLiteral("Cancelado")}),
              (Linhas{{"000042", "N"}, {"000043", "S"}}));
    ComparaSemMarcas(umCupom, v.Fotografia());
}

} // namespace
