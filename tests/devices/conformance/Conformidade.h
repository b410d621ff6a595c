#pragma once
// Every row of the program's printer table (except the demonstration printer) over its
// maker's stand-in libraries and the simulated printer. A row joins the table's class to
// what its family's documents promise (Familia); the scenarios run once per row and check
// the printer's counters, paper, fiscal memory and files against that. A row whose family
// is not described fails, naming its class.
#include "Familias.h"
#include "core/controle/Fabricas.h"
#include "harness/DriverEcfTeste.h"

#include <optional>

namespace conformidade {

struct Linha {
    TLinhaImpressora impressora;
    std::optional<Familia> familia; // none: a row nobody has described (its tests fail)
};

// The printer table without the demonstration row, each row with its family if known.
std::vector<Linha> Linhas();

// The test name of a row: its class.
std::string NomeLinha(const ::testing::TestParamInfo<Linha>& info);
void PrintTo(const Linha& linha, std::ostream* os);

class Conformidade : public teste_ecf::DriverEcfTeste, public ::testing::WithParamInterface<Linha> {
protected:
    Conformidade() : Conformidade(Ini()) {}
    explicit Conformidade(const IniBuilder& ini);

    // The sale environment's settings with the printer on COM1, the agreement, receivable,
    // ticket and finance-company forms, and the withdrawal and supply totalizers.
    static IniBuilder Ini();

    void SetUp() override;
    void PreparaImpressora(simecf::Estado& e) override;
    void PreparaDriver() override;

    const Familia& familia() const { return *GetParam().familia; }
    TZuvImp& driver() const { return ctx.driver(); }
    void EsperaRecusa() { familia().recusa(ctx.mensagens); }
    void EsperaRecusaCancelamento() { familia().recusaCancelamento(ctx.mensagens); }
    void EsperaSemResposta() { familia().semResposta(ctx.mensagens); }

    // The payment lines of the last coupon on paper, by form name, in order.
    QStringList FormasNoPapel() const;
    // A new sale of one item at `valor`, closed in cash with the subtotal adjusted by `ajuste`
    // (positive a surcharge); false when the driver refused a step.
    bool CupomEmDinheiro(double valor, double ajuste = 0);
};

} // namespace conformidade
