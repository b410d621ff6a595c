// F12 of the closing over table files: a printer that refuses the close leaves the closing
// undone (the header still "N") and the coupon open, and the second F12 records it once.
#include "closing/TelaEncerramentoFalsa.h"
#include "closing/encerramento/FinalizaVenda.h"
#include "harness/ScriptedPrinter.h"

#include "data/exchange/VendaLoja.h"

namespace {

using namespace vendaloja;

class FinalizaVendaDbf : public VendaLoja {
protected:
    FinalizaVendaDbf() : VendaLoja(Opcoes(), std::make_unique<ScriptedPrinter>()) {}
    static OpcoesLoja Opcoes()
    {
        OpcoesLoja o;
        o.atualizaEst = false;
        return o;
    }

    ScriptedPrinter& impressora() { return static_cast<ScriptedPrinter&>(ambiente.impressora()); }

    // 60,00 sold on coupon 42, open on the printer, then the module handed to the till as
    // the closing screen finds it; 100,00 in cash.
    void VendeEEntregaAoCaixa()
    {
        Constroi();
        AbreCupom();
        impressora().coo = 42;
        impressora().cupomAbertoNaImpressora = true;
        ambiente.controle().SetCupomAberto(true);
        Vende(T("1"));
        Contexto().InstalaDmPdvFisc(std::move(dm));
        tela.modelo.valores.totalPagar = 6000;
        tela.modelo.valores.dinheiro = 10000;
    }

    bool F12() { return TFinalizaVenda(tela).Executa(); }

    TelaFalsa tela;
};

const QStringList kCabecalho = {T("CUPOM"), T("FLAG"), T("VLRDINHEIR"), T("TROCO")};

TEST_F(FinalizaVendaDbf, ImpressoraRecusaOFechamentoDesfazEOSegundoF12GravaUmaVez)
{
    VendeEEntregaAoCaixa();
    const QStringList antes = RetratoSemChequesELivro();
    impressora().Recusa(T("FechaCupom"));

    EXPECT_FALSE(F12());
    EXPECT_EQ(Diferencas(antes, RetratoSemChequesELivro()), QStringList{}) << "o fechamento desfeito";
    EXPECT_EQ(Colunas(*conjunto, T("Encerra"), {T("CUPOM"), T("FLAG")}), QStringList{T("000042 N")});
    EXPECT_TRUE(ambiente.controle().GetCupomAberto());
    EXPECT_EQ(tela.fechamentos, 0) << "a tela fica aberta";

    EXPECT_TRUE(F12());
    EXPECT_EQ(Colunas(*conjunto, T("Encerra"), kCabecalho), QStringList{T("000042 S 100.00 40.00")});
    EXPECT_EQ(Colunas(*conjunto, T("Vendas"), {T("CUPOM"), T("FLAG")}), QStringList{T("000042 S")});
    EXPECT_FALSE(ambiente.controle().GetCupomAberto());
    EXPECT_EQ(tela.fechamentos, 1);
    EXPECT_EQ(impressora().Chamadas(T("FechaCupom")), 2);
}

} // namespace
