#include "core/config/classAliquota.h"

#include <gtest/gtest.h>

namespace {

std::unique_ptr<TAliquota> Aliquota(const QString& codigo, double valor)
{
    auto a = std::make_unique<TAliquota>();
    a->SetCodigo(codigo);
    a->SetValor(valor);
    return a;
}

TEST(ColAliquota, LocalizaAPrimeiraDoCodigoETotalizaTodas)
{
    TColAliquota lista;
    lista.Adiciona(Aliquota("T1800", 10));
    const TAliquota* primeira = lista.Adiciona(Aliquota("T0700", 2.5));
    lista.Adiciona(Aliquota("T0700", 4));
    EXPECT_EQ(lista.Localiza("T0700"), primeira);
    EXPECT_EQ(lista.Localiza("T07"), nullptr);
    EXPECT_DOUBLE_EQ(lista.Total(), 16.5);
    EXPECT_DOUBLE_EQ(TColAliquota().Total(), 0);
}

TEST(Aliquota, TextosCortadosNaLarguraDoRegistro)
{
    TAliquota a;
    a.SetCodigo("T18000");
    a.SetTipo("TS");
    a.SetSufixo("Sim1");
    EXPECT_EQ(a.Codigo(), "T1800");
    EXPECT_EQ(a.Tipo(), "T");
    EXPECT_EQ(a.Sufixo(), "Sim");
}

} // namespace
