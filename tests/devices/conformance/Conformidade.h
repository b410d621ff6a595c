#pragma once
// Every row of the program's printer table (except the demonstration printer) over its
// maker's stand-in libraries and the simulated printer. A row joins the table's class to
// what its family's documents promise (Familia); the scenarios run once per row and check
// the printer's counters, paper, fiscal memory and files against that. A row whose class is
// still a placeholder is skipped with the class named, so each family enables its own row
// by building its driver and adding its Familia.
#include "core/controle/Fabricas.h"
#include "harness/DriverEcfTeste.h"

#include <QtCore/QStringList>
#include <functional>
#include <optional>

namespace conformidade {

// What a family's documents say its driver does, as the scenarios check it.
struct Familia {
    const char* classe;
    QList<teste_ecf::BibliotecaSubstituta> bibliotecas;
    // The closing's payment forms as the printer prints them, for a coupon paid in cash,
    // cheque, an agreement and two cards.
    QStringList ordemPagamentos;
    int linhasMensagem;          // closing-message lines sent
    int colunas;                 // characters of a report line
    // The description the printer registers for an item of 47 characters with a grade.
    QString descricaoLonga;
    bool ccfDaImpressora;        // RetornaCCF reads the printer (else it answers 0)
    bool cooContaProximoDocumento;
    bool semAutenticacao;
    bool dadosReducaoZ;          // RetornaDadosReducaoZ reads the last Z (else nil)
    int documentosAberturaDia;   // non-fiscal documents the day opening prints
    // The messages the driver shows when the printer refuses a command, and a cancellation.
    std::function<void(MessageScript&)> recusa;
    std::function<void(MessageScript&)> recusaCancelamento;
};

struct Linha {
    TLinhaImpressora impressora;
    std::optional<Familia> familia; // none: a row nobody has described yet
};

// The printer table without the demonstration row, each row with its family if known.
std::vector<Linha> Linhas();

// The test name of a row: its class.
std::string NomeLinha(const ::testing::TestParamInfo<Linha>& info);
void PrintTo(const Linha& linha, std::ostream* os);

class Conformidade : public teste_ecf::DriverEcfTeste, public ::testing::WithParamInterface<Linha> {
protected:
    Conformidade();

    void SetUp() override;
    void PreparaDriver() override;

    const Familia& familia() const { return *GetParam().familia; }
    TZuvImp& driver() const { return ctx.driver(); }
    void EsperaRecusa() { familia().recusa(ctx.mensagens); }
    void EsperaRecusaCancelamento() { familia().recusaCancelamento(ctx.mensagens); }

    // The payment lines of the last coupon on paper, by form name, in order.
    QStringList FormasNoPapel() const;
    // A new sale of one item at `valor`, closed in cash; false when the driver refused a step.
    bool CupomEmDinheiro(double valor);
};

} // namespace conformidade
