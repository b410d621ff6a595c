// A settlement as the operator reads it when its card was undone: the settlement named with its
// documents (one document in the singular), its receipt, that the documents stay owed, and
// what else the customer paid in it, which goes back to him. The text is built from the
// settlement's note, as the start finds it.
#include "core/controle/LiquidacaoAnotada.h"

#include "core/registros/classDocuRec.h"
#include "core/registros/classEncerramento.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

TEST(LiquidacaoAnotada, CartaoDesfeitoNomeiaALiquidacaoEOQueFazer)
{
    const struct {
        const char* nome;
        QStringList documentos;
        double dinheiro;
        const char* descricao;
        const char* aviso;
    } casos[] = {
        {"um documento, só cartão",
         {"12/1"},
         0.0,
         "A liquidação do documento 12/1 do cliente 00000002 - MARIA",
         "Ela pagava a liquidação do documento 12/1 do cliente 00000002 - MARIA (recibo COO 000005), que não foi "
         "gravada: o documento continua em aberto e o cliente ainda o deve. Se o recibo e o comprovante do cartão "
         "foram impressos, eles não valem: o cartão do cliente não foi cobrado."},
        {"dois documentos, com dinheiro",
         {"12/1", "13/1"},
         40.0,
         "A liquidação dos documentos 12/1, 13/1 do cliente 00000002 - MARIA",
         "Ela pagava a liquidação dos documentos 12/1, 13/1 do cliente 00000002 - MARIA (recibo COO 000005), que não "
         "foi gravada: os documentos continuam em aberto e o cliente ainda os deve. Se o recibo e o comprovante do "
         "cartão foram impressos, eles não valem: o cartão do cliente não foi cobrado.\rDevolva ao cliente o que ele "
         "pagou nela de outra forma: Dinheiro 40,00."},
    };
    SaleEnvironment ambiente;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TEncerramento enc;
        enc.GetCliente()->SetCodCliente(QStringLiteral("00000002"));
        enc.GetCliente()->SetNome(QStringLiteral("MARIA"));
        for (const QString& codigo : c.documentos) {
            auto documento = std::make_unique<TDocuRec>();
            documento->SetCodDocto(codigo);
            documento->SetValorDocto(50);
            enc.GetColDocuRec()->Add(std::move(documento));
        }
        enc.SetVlrDinheiro(c.dinheiro);
        enc.SetVlrCartao(60);
        const QString nota = AnotaLiquidacao(enc, nullptr);
        EXPECT_EQ(DescricaoLiquidacaoAnotada(nota).toStdString(), c.descricao);
        EXPECT_EQ(AvisoCartaoDesfeito(DocumentoDaLiquidacao(nota, QStringLiteral("000005"))).toStdString(), c.aviso);
        EXPECT_TRUE(DescricaoLiquidacaoAnotada(LiquidacaoComCartaoDesfeito(nota)).isEmpty())
            << "nothing of it is left to record";
    }
}
