// A printer that takes an item but refuses its discount, through the program's own item
// step on a real till database: the row written before the printer is committed as sold,
// without the discount. Only the rows whose printer registers the discount as a command of
// its own can refuse it so; each such family adds its classes here.
#include "ConformidadeBanco.h"

#include "core/controle/uVendeItem.h"
#include "core/registros/ItensVendidos.h"
#include "standins/elgin/CodigosElgin.h"
#include "standins/swecf/RespostasSwecf.h"

namespace conformidade {
namespace {

struct DescontoEmComandoProprio {
    const char* classe;
    QString comando; // the discount's own command
    int recusa;      // the stand-in's injected refusal
    std::function<void(MessageScript&)> mensagens;
};

const DescontoEmComandoProprio kFamilias[] = {
    {"TSweda", QStringLiteral(".02"), swecf::kComandoInvalido,
     [](MessageScript& m) { m.Expect(QStringLiteral("O comando enviado não existe."), mtAlerta); }},
    {"TElgin", QStringLiteral("AcresceItemFiscal"), elgin::kEstado,
     [](MessageScript& m) { m.Expect(QStringLiteral("Estado atual não permite a execução deste comando."), mtErro); }},
};

const DescontoEmComandoProprio* DescontoDe(const char* classe)
{
    for (const DescontoEmComandoProprio& d : kFamilias)
        if (QLatin1String(d.classe) == QLatin1String(classe))
            return &d;
    return nullptr;
}

std::vector<Linha> LinhasComDescontoProprio()
{
    std::vector<Linha> linhas;
    for (Linha& l : Linhas())
        if (DescontoDe(l.impressora.classe))
            linhas.push_back(std::move(l));
    return linhas;
}

class DescontoRecusado : public ConformidadeBanco {};

INSTANTIATE_TEST_SUITE_P(Impressoras, DescontoRecusado, ::testing::ValuesIn(LinhasComDescontoProprio()), NomeLinha);

TEST_P(DescontoRecusado, ItemGravadoSemODesconto)
{
    const DescontoEmComandoProprio& d = *DescontoDe(GetParam().impressora.classe);
    Produto(QStringLiteral("000001"), 10.0).SetVlrDesc(1.0);
    VendeItemDaFila();
    ASSERT_EQ(ctx.ambiente.controle().GetIndiceItem(), 1);
    Produto(QStringLiteral("000002"), 20.0).SetVlrDesc(2.0);
    Altera([&](simecf::Estado& e) { e.falhas.append({d.comando, 0, 2, QStringLiteral("recusa"), d.recusa}); });
    d.mensagens(ctx.mensagens);
    VendeItemDaFila();
    ASSERT_EQ(ctx.ambiente.controle().GetIndiceItem(), 2);

    EXPECT_EQ(Estado().cupom->Subtotal(), 900 + 2000) << "the second item on paper without its discount";
    EXPECT_EQ(Le(QStringLiteral("VendPdv"), {QStringLiteral("Item"), QStringLiteral("VlrDesc"),
                                             QStringLiteral("TotalItem"), QStringLiteral("Flag")}),
              (TestDatabase::Lidas{{"001", "1", "9", "S"}, {"002", "0", "20", "S"}}));
    TItensVendidos& tabela = DmPdvFisc()->KbmItensVendidos();
    ASSERT_EQ(tabela.rowCount(), 2);
    EXPECT_EQ(tabela.Linha(0).ValorDesc, 1.0);
    EXPECT_EQ(tabela.Linha(1).ValorDesc, 0.0);
}

} // namespace
} // namespace conformidade
