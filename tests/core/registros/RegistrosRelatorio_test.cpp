/*
 * Checks the records that feed reports and imported documents: text and number cells, lot lists,
 * and the values with which quotes, orders, tabs and cash withdrawals start. Cells hold raw values
 * and give formatted text on request, while the list classes add up their rows. The last test also
 * checks that the software house data is taken over from the application parameters.
 */
#include "core/registros/classComanda.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classLote.h"
#include "core/registros/classRelGerencial.h"
#include "core/registros/classSangriaSuprimento.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TLote> Lote(const QString& codigo, double baixada)
{
    auto l = std::make_unique<TLote>();
    l->SetCodLote(codigo);
    l->SetQtdeBaixada(baixada);
    return l;
}

TEST(RegistroRelatorio, DescricaoSemGrupoCortadaNaLargura)
{
    struct Caso {
        const char* nome;
        const char* texto;
        int largura;
        const char* esperado;
    };
    // Blank text is replaced by "SEM GRUPO" first and cut to the width afterwards, so width 5
    // leaves "SEM G". A width beyond the text adds no padding.
    const Caso casos[] = {
        {"em branco, largura 17", "   ", 17, "SEM GRUPO"},
        {"vazia, largura 5", "", 5, "SEM G"},
        {"longa", "BEBIDAS E REFRIGERANTES", 17, "BEBIDAS E REFRIGE"},
        {"brancos depois da largura", "ABC", 500, "ABC"},
    };
    for (const Caso& c : casos) {
        TDesc d;
        d.SetTexto(c.texto);
        d.SetLargura(c.largura);
        EXPECT_EQ(d.GetTexto(), c.esperado) << c.nome;
    }
}

TEST(RegistroRelatorio, CelulasFormatadasETotais)
{
    TColRelGerencData linhas;
    EXPECT_DOUBLE_EQ(linhas.TotalValor().GetValor(), 0);
    for (const double v : {1.5, 2.25}) {
        auto l = std::make_unique<TRelGerencData>();
        l->Quantidade.SetQuantidade(v);
        l->Valor.SetValor(v * 10);
        linhas.Add(std::move(l));
    }
    // The totals are cells themselves and format like the rows: 1.5 + 2.25 with 3 decimals is
    // "3,750", and 15 + 22.5 is "37,50".
    EXPECT_EQ(linhas.TotalQuantidade().GetTexto(3), "3,750");
    EXPECT_EQ(linhas.TotalValor().GetTexto(), "37,50");
}

TEST(RegistroRelatorio, TextoDosLotes)
{
    TColLotes vazia;
    EXPECT_EQ(vazia.TextoLotes(), "");

    TColLotes lotes;
    lotes.Adiciona(Lote("L1", 2));
    // A lot with nothing drawn from it stays in the list but is left out of the text.
    lotes.Adiciona(Lote("L2", 0));
    EXPECT_EQ(lotes.TextoLotes(), "Lote(s): L1");
    lotes.Adiciona(Lote("L3", 1.5));
    EXPECT_EQ(lotes.TextoLotes(), "Lote(s): L1, L3");
    EXPECT_DOUBLE_EQ(lotes.TotalBaixado(), 3.5);

    TColLotes nenhumBaixado;
    nenhumBaixado.Adiciona(Lote("L1", 0));
    // Lots without any quantity drawn leave the bare heading, unlike an empty list, which gives no
    // text at all.
    EXPECT_EQ(nenhumBaixado.TextoLotes(), "Lote(s)");
}

TEST(RegistroRelatorio, ValoresIniciaisDosRegistros)
{
    // The date given to the constructor is read back as dd/MM/yyyy text; the item list exists from
    // the start, though empty.
    TOrcamento orc(QDate(2026, 3, 7));
    EXPECT_EQ(orc.GetTipoDav(), "99");
    EXPECT_EQ(orc.GetData(), "07/03/2026");
    EXPECT_EQ(orc.GetTipo(), "ORCAMENTO");
    EXPECT_EQ(orc.GetCodEmpresa(), "");
    ASSERT_NE(orc.GetItens(), nullptr);
    EXPECT_EQ(orc.GetItens()->NumeroItens(), 0);

    EXPECT_NE(TPedido().GetEnceFat(), nullptr);
    EXPECT_EQ(TComanda().GetSituacaoFechamento(), 99);

    TSangriaSuprimento s;
    // The name is cut to 10 characters, the length of "SUPERVISOR".
    s.SetLiberador("SUPERVISOR-GERAL");
    EXPECT_EQ(s.GetLiberador(), "SUPERVISOR");

    TParamDadosAplicativo aplicativo;
    aplicativo.RAZAOSOCIAL = "FABRICANTE LTDA";
    aplicativo.CNPJ = "12345678000199";
    aplicativo.NOMECOMERCIAL = "VorpaneECF";
    aplicativo.INSCESTADUAL = "9012345678";
    aplicativo.INSCMUNICIPAL = "55443";
    TDadosSoftwareHouse sh(aplicativo);
    EXPECT_EQ(sh.GetCnpj(), "12345678000199");
    EXPECT_EQ(sh.GetRazaoSocial(), "FABRICANTE LTDA");
    EXPECT_EQ(sh.GetNomeAplicativo(), "VorpaneECF");
    EXPECT_EQ(sh.GetInscEstadual(), "9012345678");
    EXPECT_EQ(sh.GetInscMunicipal(), "55443");
}

} // namespace
