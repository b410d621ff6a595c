// A closing's figures noted before the printer's close come back whole into a fresh closing
// record, the way the next start rebuilds a closing the database lost: every amount to the
// cent, the adjustment with its kind, texts with any character, the people and the operation
// type; and the means whose own documents the note cannot rebuild are named.
#include "core/controle/FechamentoAnotado.h"

#include "core/registros/classEncerramento.h"
#include "core/registros/classOperador.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TEncerramento> Venda(double ajuste)
{
    auto venda = std::make_unique<TEncerramento>();
    TEncerramento& enc = *venda;
    enc.SetVlrDinheiro(100.1);
    enc.SetVlrCheque(20.05);
    enc.SetVlrCartao(0.29);
    enc.SetVlrTroco(3.33);
    enc.SetVlrTotalVenda(117.11);
    enc.SetAjuste(ajuste);
    // Contains &, =, % and +, the first two of which separate the fields of a note, so the text
    // returns whole only if they are escaped.
    enc.SetObservacao(QStringLiteral("Entrega às 10h & troca=ok; 50% +1"));
    enc.SetCodMidia(QStringLiteral("07"));
    enc.GetCliente()->SetCodCliente(QStringLiteral("00000001"));
    enc.GetVendedor()->SetCodVendedor(QStringLiteral("0001"));
    enc.GetVendedor()->SetComissao(2.5);
    enc.GetVendedor2()->SetCodVendedor(QStringLiteral("0002"));
    enc.GetTipoOperacao()->SetCodOperacao(QStringLiteral("005"));
    return venda;
}

} // namespace

TEST(FechamentoAnotado, VoltaInteiroNumEncerramentoNovo)
{
    struct Caso {
        const char* nome;
        double ajuste;
        const char* tipo;
        double valor;
    };
    // The signed adjustment comes back as a kind and an amount without sign: -1.5 as D with 1.5,
    // and 2.25 as A with 2.25. Zero counts as A.
    const Caso casos[] = {{"discount", -1.5, "D", 1.5}, {"surcharge", 2.25, "A", 2.25}, {"none", 0, "A", 0}};
    TOperador operador;
    operador.SetCodigo(QStringLiteral("00001"));
    operador.SetNomeUsuario(QStringLiteral("DEMO"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nota = AnotaFechamento(*Venda(caso.ajuste), &operador);
        EXPECT_FALSE(nota.contains(u'\n') || nota.contains(u'\r')) << "one line of the settings file";
        // A new record for each case, so that no figure can survive from the previous one.
        TEncerramento enc;
        const std::optional<TAutoriaFechamento> autoria = AplicaFechamentoAnotado(nota, enc);
        // Dereferencing an empty optional below would be undefined, so the test stops here.
        ASSERT_TRUE(autoria);
        EXPECT_EQ(autoria->operador, QStringLiteral("00001"));
        EXPECT_EQ(autoria->usuario, QStringLiteral("DEMO"));
        EXPECT_EQ(autoria->tipoOperacao, QStringLiteral("005"));
        EXPECT_DOUBLE_EQ(enc.GetVlrDinheiro(), 100.1);
        EXPECT_DOUBLE_EQ(enc.GetVlrCheque(), 20.05);
        EXPECT_DOUBLE_EQ(enc.GetVlrCartao(), 0.29);
        EXPECT_DOUBLE_EQ(enc.GetVlrTroco(), 3.33);
        EXPECT_DOUBLE_EQ(enc.GetVlrTotalVenda(), 117.11);
        // Venda sets no ticket amount, so it must come back as zero.
        EXPECT_DOUBLE_EQ(enc.GetVlrTicket(), 0);
        EXPECT_EQ(enc.GetTipoAjuste(), QLatin1String(caso.tipo));
        EXPECT_DOUBLE_EQ(enc.GetVlrAjuste(), caso.valor);
        EXPECT_EQ(enc.GetObservacao(), QStringLiteral("Entrega às 10h & troca=ok; 50% +1"));
        EXPECT_EQ(enc.GetCodMidia(), QStringLiteral("07"));
        EXPECT_EQ(enc.GetCliente()->GetCodCliente(), QStringLiteral("00000001"));
        EXPECT_EQ(enc.GetVendedor()->GetCodVendedor(), QStringLiteral("0001"));
        EXPECT_DOUBLE_EQ(enc.GetVendedor()->GetComissao(), 2.5);
        EXPECT_EQ(enc.GetVendedor2()->GetCodVendedor(), QStringLiteral("0002"));
        EXPECT_DOUBLE_EQ(enc.GetVendedor2()->GetComissao(), 0);
        EXPECT_EQ(PagamentosDoFechamento(enc),
                  QStringLiteral("Dinheiro 100,10; Cheque 20,05; Cartão 0,29; Troco 3,33"));
        // Cash and change appear among the payments above but are not named here, having no
        // document of their own to rebuild.
        EXPECT_EQ(MeiosSemDocumentos(enc), (QStringList{QStringLiteral("Cheque"), QStringLiteral("Cartão")}));
    }
}

TEST(FechamentoAnotado, TextoQueNaoEAnotacaoNaoSeAplica)
{
    // An empty text, one without a v field and one with v=2. Rejection has to come before a value
    // is applied, so cash stays 0 although two of them carry a din field.
    for (const char* texto : {"", "din=5000", "v=2&din=5000"}) {
        TEncerramento enc;
        EXPECT_FALSE(AplicaFechamentoAnotado(QLatin1String(texto), enc)) << texto;
        EXPECT_DOUBLE_EQ(enc.GetVlrDinheiro(), 0) << texto;
    }
}
