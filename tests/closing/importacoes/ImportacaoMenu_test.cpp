// The functions menu's imports: "&Pedidos" refused without the original order's operation
// type when the till's stock takes priority; otherwise the menu hides, the import opens and
// the menu closes, as "&Orçamento" does.
#include "closing/operador/forms/FunEcf.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/interfaces/classZuvImp.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"

#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Clicks an import button in the real functions menu while the two import dialogs are replaced by
// closures that note their name and whether the menu was visible. Each case builds its own
// environment, sets the parameters, and lets ModalDriver act once the modal menu is up. The
// results are read after Executa returns, which needs the menu closed either by the import or by
// the test.
#define T QStringLiteral

const QString kSemTipoOperacao =
    T("Tipo de operação não configurado para pedido original.\rÉ necessário configurar o parâmetro \"Tipo de "
      "operação pedido original\",\r em parâmetros ECF do programa de configuração.");

TEST(ImportacaoMenu, PedidosEOrcamentoAbremAImportacaoComOMenuEscondido)
{
    // The first three rows show that the refusal needs both conditions: priority S and no original
    // operation type. The quote row has both and still opens, so the check belongs to the order
    // button alone.
    const struct {
        const char* nome;
        const char* botao;
        QString prioridade;
        QString tipoOriginal;
        bool abre;
    } casos[] = {
        {"pedido sem tipo de operação original", "BtImpPedido", T("S"), {}, false},
        {"pedido com tipo de operação original", "BtImpPedido", T("S"), T("002"), true},
        {"pedido sem prioridade do estoque", "BtImpPedido", T("N"), {}, true},
        {"orçamento", "BtImpOrcamento", T("S"), {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        SaleEnvironment ambiente;
        TParamsEcf& p = ambiente.params();
        p.ParamEcf.ImportaPedido = p.ParamEcf.ImportaOrcamento = T("S");
        p.ParamEcf.PrioridadeEstoqueECF = c.prioridade;
        p.ParamEcf.TipoOperPedOriginal = c.tipoOriginal;
        MessageScript mensagens;
        if (!c.abre)
            mensagens.Expect(kSemTipoOperacao, mtAlerta);
        QStringList aberturas;
        // Starts as true, so the later check passes only if an opening ran and found the menu
        // hidden.
        bool menuVisivel = true;
        TFFunEcf* menu = nullptr;
        const auto abertura = [&](const char* nome) {
            // The name is copied because the parameter ends when abertura returns; the rest is
            // captured by reference and lives until the end of the case.
            return [&, nome] {
                aberturas << QLatin1String(nome);
                menuVisivel = menu->isVisible();
            };
        };
        // Registered before the menu runs, so the click reaches these closures.
        TRegistroDialogo pedido(Dialogos::ImportaPedido, abertura("pedido"));
        TRegistroDialogo orcamento(Dialogos::ImportaOrcamento, abertura("orcamento"));
        bool fechou = false;
        ModalDriver driver;
        driver.Expect<TFFunEcf>([&](TFFunEcf* d) {
            // Must be set before the click, since the opening reads the menu's visibility through
            // this pointer.
            menu = d;
            FindControl<QPushButton>(d, QLatin1String(c.botao))->click();
            // Read before the fallback reject below, which would otherwise make a refused import
            // look like a menu that closed itself. Without that reject a refused case would stay
            // in the modal loop.
            fechou = !d->isVisible();
            if (d->isVisible())
                d->reject();
        });
        TFFunEcf::Executa(nullptr, nullptr);
        EXPECT_TRUE(driver.Finish());
        const QString esperado = QLatin1String(c.botao) == QLatin1String("BtImpPedido") ? T("pedido") : T("orcamento");
        EXPECT_EQ(aberturas, c.abre ? QStringList{esperado} : QStringList{});
        EXPECT_EQ(fechou, c.abre);
        if (c.abre) {
            EXPECT_FALSE(menuVisivel);
        }
        ExpectNoTopLevelWindow();
    }
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
