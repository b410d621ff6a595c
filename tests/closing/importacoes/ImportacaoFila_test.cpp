// The imported items handed to the sale queue, and the wait with its count check: the bound
// runs per item sold, and an item the step dropped ends the program after the message.
#include "closing/importacoes/ImportacaoFila.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/controle/PortaTelaVenda.h"
#include "core/controle/classControlePDV.h"
#include "core/controle/uThreadImp2.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classProduto.h"
#include "harness/MessageScript.h"
#include "harness/SaleEnvironment.h"

#include <gtest/gtest.h>

namespace {

#define T QStringLiteral

const QString kCancelada = T("A importação será cancelada. Favor reiniciar o ECF !");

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
        termino_ = DefineReceptorTermino([this] { ++terminos; });
        ambiente.controle().DefinePorta(&porta);
    }
    ~ImportacaoFila() override
    {
        ambiente.controle().DefinePorta(nullptr);
        DefineReceptorTermino(std::move(termino_));
        EsqueceTermino();
    }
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

    SaleEnvironment ambiente;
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
    TProduto* primeiro = itens->GetItem(0);
    EntregaItensFila(*itens, 10);
    EXPECT_EQ(itens->NumeroItens(), 0);
    ASSERT_EQ(ambiente.fila().NumeroItens(), 3);
    EXPECT_EQ(ambiente.fila().GetItem(0), primeiro); // moved, never copied
    EXPECT_EQ(porta.acoes, QStringList{T("desabilita")});
    EXPECT_EQ(StatusAtual(), 10);
    EXPECT_EQ(despertares, 1);
    ambiente.fila().DefineDespertador({});
}

TEST_F(ImportacaoFila, ContagemConferidaDepoisDaVenda)
{
    const struct {
        const char* nome;
        int esperasPorItem;
        QList<int> descartados;
        bool travada;
        bool importado;
    } casos[] = {
        {"todos vendidos", 1, {}, false, true},
        // Six waits in all, over a bound of two: only a bound per import would give up.
        {"venda lenta dentro do limite por item", 2, {}, false, true},
        {"item dois descartado", 1, {1}, false, false},
        {"impressora parada", 1, {}, true, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        ambiente.fila().Limpa();
        ambiente.controle().SetIndiceItem(0);
        MensagemStatus(0);
        terminos = 0;
        auto itens = Itens(3);
        EntregaItensFila(*itens, 10);
        if (!c.importado)
            mensagens.Expect(kCancelada, mtAlerta);
        VendaPasso venda;
        venda.esperasPorItem = c.esperasPorItem;
        venda.descartados = c.descartados;
        venda.travada = c.travada;
        EXPECT_EQ(ConfereItensImportados(3, 11, venda, {5, 2}), c.importado);
        EXPECT_EQ(StatusAtual(), c.importado ? 11 : 10);
        EXPECT_EQ(terminos, c.importado ? 0 : 1);
        mensagens.VerifyAndClear();
    }
}

} // namespace

#undef T // the shorthand ends with this file, not with its unity batch
