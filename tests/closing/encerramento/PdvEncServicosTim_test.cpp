// "Serviços &Operadora" of the closing screen: shown while the data module knows operator
// services, and the list its dialog answers replaces the sale's; a cancelled dialog keeps it.
#include "PdvEncFixture.h"
#include "closing/kit/FabricaDialogos.h"
#include "core/config/Contexto.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classServicoTim.h"
#include "harness/FindControl.h"

#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Builds short lists of operator services and reads them back as codes, so that the test can
// compare what the dialog was given with what the sale holds afterwards. The sale starts with one
// service, the first click answers two others and the second answers nothing. Ownership moves
// along with the lists: from the helper to the sale, and from the fake dialog to the screen.
std::unique_ptr<TColServicosTim> Lista(std::initializer_list<const char*> codigos)
{
    auto lista = std::make_unique<TColServicosTim>();
    for (const char* codigo : codigos) {
        auto s = std::make_unique<TServicoTim>();
        s->SetCodigo(QLatin1String(codigo));
        lista->Add(std::move(s));
    }
    return lista;
}

QStringList Codigos(const TColServicosTim* lista)
{
    QStringList codigos;
    // A sale may have no list at all; it then reads as no codes.
    if (lista)
        for (const auto& s : *lista)
            codigos << s->GetCodigo();
    return codigos;
}

TEST(PdvEncServicosTim, OkSubstituiAListaDaVendaECancelarMantem)
{
    FixtureEncerramento f;
    // A single service without a code is enough: the button depends on the module having services,
    // not on what they are.
    DmPdvFisc()->ServicosOperadora()->Add(std::make_unique<TServicoTim>());
    f.enc().SetServicosTim(Lista({"ST0009"}));
    QStringList recebidas;
    std::unique_ptr<TColServicosTim> resposta = Lista({"ST0001", "ST0002"});
    TRegistroDialogo dialogo(DialogosFechamento::SelecionaServicosTim, [&](const TColServicosTim* atuais) {
        recebidas << Codigos(atuais).join(u',');
        // The first call gives the list away and leaves the pointer null, so the second call
        // returns null, which is how a cancelled dialog answers.
        return std::move(resposta);
    });
    bool visivel = false;
    f.Abre([&](TFPdvEnc* tela) {
        auto* botao = FindControl<QPushButton>(tela, QStringLiteral("BtServicoTim"));
        // Read while the screen is open, because a widget of a closed window is not visible.
        visivel = botao->isVisible();
        botao->click();
        botao->click(); // the dialog cancelled: nothing answered
    });
    EXPECT_TRUE(visivel);
    // The second opening receives the first one's answer, so the sale's list was replaced and not
    // extended.
    EXPECT_EQ(recebidas, (QStringList{QStringLiteral("ST0009"), QStringLiteral("ST0001,ST0002")}));
    EXPECT_EQ(Codigos(f.enc().GetServicosTim()), (QStringList{QStringLiteral("ST0001"), QStringLiteral("ST0002")}));
    // The data module is shared beyond this fixture. A service left there would keep the button
    // showing in later tests.
    DmPdvFisc()->ServicosOperadora()->Limpa();
}

} // namespace
