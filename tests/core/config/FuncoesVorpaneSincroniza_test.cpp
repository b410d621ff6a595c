/*
 * Checks the life of the client behind SincronizaVendas: none is built without a factory or while
 * SincronizarVenda is off, the first send builds one, later sends reuse it, and a send that throws
 * is reported and makes the next call build another. The counts sit in Registro, outside the
 * client, so they survive its replacement.
 */
#include "FuncoesVorpaneApoio.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct Registro {
    int criados = 0;
    int envios = 0;
    bool ultimoProxy = false;
    bool falha = false;
};

class SincronizacaoFalsa : public ISincronizaVendas {
public:
    explicit SincronizacaoFalsa(Registro& r) : r_(r) {}
    void EnviaPedidosPendentes() override
    {
        ++r_.envios;
        if (r_.falha)
            throw std::runtime_error("servidor fora do ar");
    }

private:
    Registro& r_;
};

TEST(FuncoesVorpaneSincroniza, ClienteFeitoUmaVezRefeitoDepoisDeFalha)
{
    TFuncoesVorpane f;
    TParamsFuncoes params;
    // Captured by reference, so the changes made to params further down take effect without
    // defining the parameters again.
    f.DefineParams([&params] { return params; });
    MessageScript script;
    f.SincronizaVendas(); // no factory: nothing

    Registro r;
    f.DefineFabricaSincronizacao([&r](bool usaProxy) {
        ++r.criados;
        r.ultimoProxy = usaProxy;
        return std::make_unique<SincronizacaoFalsa>(r);
    });
    f.SincronizaVendas(); // switched off
    EXPECT_EQ(r.criados, 0);

    params.SincronizarVenda = true;
    params.UsaProxy = true;
    f.SincronizaVendas();
    f.SincronizaVendas();
    EXPECT_EQ(r.criados, 1);
    EXPECT_EQ(r.envios, 2);
    EXPECT_TRUE(r.ultimoProxy);

    r.falha = true;
    script.Expect(QStringLiteral("Erro ao tentar sincronizar as vendas com o servidor.\r\nMotivo: servidor fora do ar"),
                  mtErro);
    EXPECT_NO_THROW(f.SincronizaVendas());
    script.VerifyAndClear();
    r.falha = false;
    f.SincronizaVendas();
    EXPECT_EQ(r.criados, 2);
}

} // namespace
