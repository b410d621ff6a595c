// The imported items handed to the sale queue, and the wait with its count check: the bound
// runs per item sold, and an item the step dropped cancels the coupon that holds part of the
// import (noted when the database refuses), the till going on; only a printer that will not
// cancel, or that stopped, ends the program after the message.
#include "closing/importacoes/ImportacaoFila.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/controle/CupomCanceladoAnotado.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"
#include "harness/ScriptedPrinter.h"

#include <gtest/gtest.h>

namespace {

// Drives the handover of an import and the wait after it against a scripted printer and a database
// told to fail on a chosen call. EntregaItensFila fills the queue, then ConfereItensImportados
// calls back into VendaPasso, whose waits play the item step and move the shared item index. The
// cases differ in how that index and the queue end up, and the fixture counts program endings
// through its own termination receiver. Queue, index, coupon flag and status outlive a case, so
// they are set again before each handover.
#define T QStringLiteral

const QString kCancelada = T("A importação será cancelada. Favor reiniciar o ECF !");

// Records just the enabling and disabling of item entry, in call order, so a test can tell when
// the sale screen was locked and released.
class PortaTela : public IPortaTelaVenda {
public:
    QStringList acoes;
    void MostraCOO(bool, const QString&) override {}
    void MostraFotoPadrao() override {}
    void LimpaEntrada() override {}
    void MostraConexao(int) override {}
    void HabilitaEntrada() override { acoes << T("habilita"); }
    void DesabilitaEntrada() override { acoes << T("desabilita"); }
    void TrazParaFrente() override {}
};

// Each wait may sell the next item, after `esperasPorItem` waits; an item listed in
// `descartados` is cut from the queue as the item step does after a failure.
struct VendaPasso : ITemporizadorEspera {
    // Selling happens inside the wait itself, so no thread or clock is involved and the number of
    // waits is exact. With esperasPorItem at 2, waits 2, 4 and 6 each sell one item. A jammed sale
    // or a queue with nothing pending still counts the wait but changes nothing.
    void Aguarda(int) override
    {
        ++esperas;
        if (travada || !ItensPendentes() || esperas % esperasPorItem != 0)
            return;
        TControlePDV& controle = *ControlePDV();
        if (descartados.contains(controle.GetIndiceItem()))
            CortaFila(controle.GetIndiceItem());
        else
            controle.IncrementaIndiceItem();
    }
    int esperasPorItem = 1;
    QList<int> descartados;
    bool travada = false;
    int esperas = 0;
};

class ImportacaoFila : public ::testing::Test {
protected:
    ImportacaoFila()
    {
        EsqueceTermino();
        // The previous receiver is kept in termino_ and put back by the destructor, because this
        // lambda holds the fixture's address.
        termino_ = DefineReceptorTermino([this] { ++terminos; });
        ambiente.controle().DefinePorta(&porta);
    }
    ~ImportacaoFila() override
    {
        // Members are destroyed in reverse order, so porta goes before ambiente; the control must
        // let go of its pointer while both still exist.
        ambiente.controle().DefinePorta(nullptr);
        DefineReceptorTermino(std::move(termino_));
        EsqueceTermino();
    }
    // Builds n products with the codes 1 to n; each is owned by the list until the handover.
    static std::unique_ptr<TColProdutos> Itens(int n)
    {
        auto itens = std::make_unique<TColProdutos>();
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<TProduto>();
            p->SetCodProd(QString::number(i + 1));
            itens->AdicionaItem(std::move(p));
        }
        return itens;
    }

    // The cast holds because ambiente is built with a ScriptedPrinter just below.
    ScriptedPrinter& impressora() const { return static_cast<ScriptedPrinter&>(ambiente.impressora()); }

    SaleEnvironment ambiente{SaleEnvironment::DefaultIni(), std::make_unique<ScriptedPrinter>()};
    MessageScript mensagens;
    PortaTela porta;
    int terminos = 0;
    ReceptorTermino termino_;
};

TEST_F(ImportacaoFila, ItensMovidosParaAFilaComAEntradaDesabilitadaEAThreadAcordada)
{
    int despertares = 0;
    ambiente.fila().DefineDespertador([&] { ++despertares; });
    auto itens = Itens(3);
    // The address is taken before the handover, since afterwards the source list is empty and can
    // no longer supply it.
    TProduto* primeiro = itens->GetItem(0);
    EntregaItensFila(*itens, 10);
    EXPECT_EQ(itens->NumeroItens(), 0);
    ASSERT_EQ(ambiente.fila().NumeroItens(), 3);
    EXPECT_EQ(ambiente.fila().GetItem(0), primeiro); // moved, never copied
    EXPECT_EQ(porta.acoes, QStringList{T("desabilita")});
    EXPECT_EQ(StatusAtual(), 10);
    // Three items give one wake-up: the queue is announced once per import, not once per item.
    EXPECT_EQ(despertares, 1);
    // The lambda refers to a local counter, so the queue must drop it before the test returns.
    ambiente.fila().DefineDespertador({});
}

TEST_F(ImportacaoFila, ContagemConferidaDepoisDaVenda)
{
    // Importado is the one ending where the check returns true. Cancelado and Anotado both cancel
    // on the printer and differ in whether the database took it; NadaVendido had no coupon to
    // cancel; Encerra ends the program.
    enum Fim { Importado, Cancelado, Anotado, NadaVendido, Encerra };
    // In the rows that drop item {1}, the first wait moves the index from 0 to 1 and the second
    // cuts the queue there, so one sold item sits on an open coupon. Dropping {0} cuts before
    // anything is sold. The jammed row never moves the index and runs out its bound of two waits.
    const struct {
        const char* nome;
        int esperasPorItem;
        QList<int> descartados;
        bool travada;
        bool cupomAberto; // the printer opened the coupon for the first item
        const char* falhaBanco;
        bool impressoraRecusa;
        Fim fim;
    } casos[] = {
        {"todos vendidos", 1, {}, false, true, "", false, Importado},
        // Six waits in all, over a bound of two: only a bound per import would give up.
        {"venda lenta dentro do limite por item", 2, {}, false, true, "", false, Importado},
        {"item dois descartado", 1, {1}, false, true, "", false, Cancelado},
        {"banco recusa o cancelamento", 1, {1}, false, true, "IniciaTransacao", false, Anotado},
        {"item um recusado antes de abrir o cupom", 1, {0}, false, false, "", false, NadaVendido},
        {"impressora recusa o cancelamento", 1, {1}, false, true, "", true, Encerra},
        {"impressora parada", 1, {}, true, true, "", false, Encerra},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ambiente.fila().Limpa();
        ambiente.controle().SetIndiceItem(0);
        ambiente.controle().SetCupomAberto(c.cupomAberto);
        impressora().cupomAbertoNaImpressora = c.cupomAberto;
        // This number appears in the expected messages padded to six digits, 000042.
        impressora().coo = 42;
        impressora().papel.clear();
        // Call counts run on across the cases, so the refusal is aimed at the next call counted
        // from now, not at the first ever made.
        if (c.impressoraRecusa)
            impressora().Recusa(T("CancelaCupom"), impressora().Chamadas(T("CancelaCupom")) + 1);
        if (*c.falhaBanco)
            ambiente.banco().FalhaEm(QLatin1String(c.falhaBanco),
                                     ambiente.banco().Chamadas(QLatin1String(c.falhaBanco)) + 1);
        MensagemStatus(0);
        terminos = 0;
        // Two rows in succession end the program and each expects exactly one notice, so the
        // counter and the recorded ending both start afresh.
        EsqueceTermino();
        porta.acoes.clear();
        auto itens = Itens(3);
        EntregaItensFila(*itens, 10);
        switch (c.fim) {
        case Importado:
            break;
        case Cancelado:
            mensagens.Expect(T("A importação foi cancelada: o cupom 000042 foi cancelado."), mtAlerta);
            break;
        case Anotado:
            mensagens.ExpectMatching(
                T("^A importação foi cancelada\\.\\rO cupom 000042 foi cancelado na impressora, mas o "
                  "banco de dados não aceitou gravar o cancelamento agora"),
                mtErro);
            break;
        case NadaVendido:
            mensagens.Expect(T("A importação foi cancelada: nenhum item foi vendido."), mtAlerta);
            break;
        case Encerra:
            mensagens.Expect(kCancelada, mtAlerta);
            break;
        }
        VendaPasso venda;
        venda.esperasPorItem = c.esperasPorItem;
        venda.descartados = c.descartados;
        venda.travada = c.travada;
        // Three items expected, status 11 on success, and a bound of 2 waits for each item sold.
        EXPECT_EQ(ConfereItensImportados(3, 11, venda, {5, 2}), c.fim == Importado);
        mensagens.VerifyAndClear();
        const bool cancelado = c.fim == Cancelado || c.fim == Anotado;
        EXPECT_EQ(terminos, c.fim == Encerra ? 1 : 0);
        EXPECT_EQ(impressora().papel.filter(T("CANCELA CUPOM")).size(), cancelado ? 1 : 0);
        // Still open after a full import, because the sale continues on it, and after Encerra,
        // because the cancellation was refused or never reached the printer.
        EXPECT_EQ(impressora().cupomAbertoNaImpressora, c.fim == Importado || c.fim == Encerra);
        if (c.fim != Encerra) {
            EXPECT_EQ(StatusAtual(), c.fim == Importado ? 11 : 0);
        }
        // Both flags and the queue must be back to an idle till, or the next sale would start on
        // the remains of the import.
        if (c.fim != Importado && c.fim != Encerra) {
            EXPECT_TRUE(porta.acoes.contains(T("habilita"))) << "the sale screen takes items again";
            EXPECT_FALSE(ambiente.controle().GetCupomAberto());
            EXPECT_EQ(ambiente.fila().NumeroItens(), 0);
        }
        if (c.fim == Anotado) {
            mensagens.Expect(T("O cancelamento do cupom 000042, feito pela impressora, foi gravado no banco de dados."),
                             mtInformacao);
            // The failure was set for a single call, so this later attempt goes through and
            // reports one coupon recorded.
            EXPECT_EQ(GravaCuponsCanceladosAnotados(TMomentoGravacao::Venda), 1)
                << "recorded once the database takes writes";
            mensagens.VerifyAndClear();
        }
    }
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
