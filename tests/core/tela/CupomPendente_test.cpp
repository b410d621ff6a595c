// The coupon a previous run left open on the printer: cancelled at start-up, committed
// before its export record (or, with the database refusing, noted and recorded once it takes
// writes), then the program restarts, an orderly end, or the items are sold again.
#include "core/tela/InicioPdv.h"

#include "core/controle/CupomCanceladoAnotado.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classOperador.h"
#include "harness/ArquivoImutavel.h"
#include "harness/VendaItemTeste.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class ImpressoraComCupom : public ImpressoraTeste {
public:
    bool VerificaCupomAberto() override { return !cupomAbertoNaImpressora; }
};

// The database side answers the cancelled coupon's stored items, as the real module reads
// them back before it cancels.
class BancoComCupom : public BancoTeste {
public:
    QStringList codigos{QStringLiteral("A"), QStringLiteral("B")};
    std::unique_ptr<TColProdutos> BuscaItensCupom() override
    {
        auto itens = std::make_unique<TColProdutos>();
        for (const QString& codigo : codigos) {
            auto item = std::make_unique<TProduto>();
            item->SetCodProd(codigo);
            item->SetDescricao(QStringLiteral("PRODUTO ") + codigo);
            item->SetQuantidade(1);
            item->SetPreco(5.0);
            item->SetUnidadeSaida(QStringLiteral("UN"));
            itens->AdicionaItem(std::move(item));
        }
        return itens;
    }
    // The noted cancellations recorded, as "coupon CCF n".
    QStringList cancelados;
    void GravaCupomCancelado(const TCabecalhoCupom& cupom) override
    {
        cancelados << cupom.cupom + QStringLiteral(" CCF ") + QString::number(cupom.ccf);
    }
};

// Records whether the coupon's transaction was still open when the export was written.
class ControleEspiao : public TControlePDV {
public:
    QList<bool> exportacoesComTransacaoAberta;
    bool falhaExportacao = false;
    void GravaExportacaoCancelamento() override
    {
        exportacoesComTransacaoAberta << DmPdvFisc()->TransacaoAtiva();
        if (falhaExportacao)
            throw std::runtime_error("pasta de exportação inacessível");
    }
};

class TelaMuda : public ITelaInicio {
public:
    int fotos = 0;
    void HabilitaTela(bool) override {}
    void PreparaVenda() override {}
    void IniciaTimerFoto() override { ++fotos; }
};

class CupomPendente : public ::testing::Test {
protected:
    CupomPendente()
    {
        auto controle = std::make_unique<ControleEspiao>();
        espiao = controle.get();
        Contexto().InstalaControlePDV(std::move(controle));
        Contexto().InstalaImpressoraFiscal(std::make_unique<ImpressoraComCupom>());
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoComCupom>());
        bancada.ambiente.GuardaIdentidadeImpressora();
        impressora().cupomAbertoNaImpressora = true;
        Operador(true);
    }
    static void Operador(bool cancelaAtual)
    {
        auto op = std::make_unique<TOperador>();
        op->SetCodigo(QStringLiteral("00001"));
        op->SetNome(QStringLiteral("DEMO"));
        op->SetCancelaCupomAtual(cancelaAtual);
        ControlePDV()->SetOperador(std::move(op));
    }
    ImpressoraComCupom& impressora() { return static_cast<ImpressoraComCupom&>(*ImpressoraFiscal()); }
    BancoComCupom& banco() { return static_cast<BancoComCupom&>(*DmPdvFisc()); }

    BancadaVenda bancada;
    ControleEspiao* espiao = nullptr;
    TelaMuda tela;
    TInicioPdv inicio;
};

} // namespace

TEST_F(CupomPendente, ComImportacaoCancelaConfirmaExportaEReinicia)
{
    struct Caso {
        const char* nome;
        bool falhaExportacao;
    } casos[] = {{"exportação gravada", false}, {"exportação falha", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        impressora().cupomAbertoNaImpressora = true;
        espiao->exportacoesComTransacaoAberta.clear();
        espiao->falhaExportacao = c.falhaExportacao;
        bancada.encerramentos = 0;
        EsqueceTermino();
        bancada.ambiente.params().ParamEcf.ImportaPedido = QStringLiteral("S");
        MessageScript script;
        if (c.falhaExportacao)
            script.Expect(QStringLiteral("pasta de exportação inacessível"), mtErro);
        script.Expect(QStringLiteral("O ECF será reiniciado."), mtInformacao);
        EXPECT_FALSE(inicio.VerificaCupomPendente(tela));
        EXPECT_FALSE(impressora().cupomAbertoNaImpressora) << "the cancellation stands";
        EXPECT_EQ(espiao->exportacoesComTransacaoAberta, QList<bool>{false}) << "exported after the commit";
        EXPECT_EQ(bancada.encerramentos, 1);
        EXPECT_EQ(ColProdutos()->NumeroItens(), 0);
        EXPECT_EQ(tela.fotos, 0);
    }
}

TEST_F(CupomPendente, SemChavesSimReimprimeOsItensNumCupomNovo)
{
    MessageScript script;
    script.Expect(QStringLiteral("Deseja Reimprimir o Cupom?"), mtConfirmacao, mbSimNao, mrSim);
    EXPECT_TRUE(inicio.VerificaCupomPendente(tela));
    EXPECT_EQ(bancada.encerramentos, 0);
    ASSERT_EQ(ColProdutos()->NumeroItens(), 2);
    EXPECT_FALSE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(tela.fotos, 1);

    EXPECT_EQ(bancada.Vende(), 2);
    const QStringList papel = impressora().papel;
    ASSERT_GE(papel.size(), 3);
    EXPECT_TRUE(papel.at(0).startsWith(QStringLiteral("CANCELA CUPOM"))) << papel.join('|').toStdString();
    EXPECT_TRUE(papel.at(1).startsWith(QStringLiteral("ABRE CUPOM"))) << papel.join('|').toStdString();
    EXPECT_EQ(impressora().itens.size(), 2);
    EXPECT_EQ(ControlePDV()->GetIndiceItem(), 2);
}

TEST_F(CupomPendente, SemItensGuardadosOuComNaoNadaMaisSeVende)
{
    MessageScript script;
    script.Expect(QStringLiteral("Deseja Reimprimir o Cupom?"), mtConfirmacao, mbSimNao, mrNao);
    EXPECT_TRUE(inicio.VerificaCupomPendente(tela));
    EXPECT_EQ(ColProdutos()->NumeroItens(), 0);

    impressora().cupomAbertoNaImpressora = true;
    banco().codigos.clear();
    script.Expect(QStringLiteral("O ECF será reiniciado."), mtInformacao);
    EXPECT_FALSE(inicio.VerificaCupomPendente(tela));
    EXPECT_EQ(bancada.encerramentos, 1);
}

TEST_F(CupomPendente, OperadorSemDireitoESemLiberacaoEncerra)
{
    Operador(false);
    MessageScript script;
    script.Expect(QStringLiteral("Você não tem permissão para usar esta função!"), mtAlerta);
    EXPECT_FALSE(inicio.VerificaCupomPendente(tela));
    EXPECT_EQ(bancada.encerramentos, 1);
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("CancelaCupom")), 0);
    EXPECT_TRUE(impressora().cupomAbertoNaImpressora);
}

// A settings file that cannot be written (the note of the cancellation in course, the grand
// total after it) does not keep the coupon left open from being settled as after any other
// stop: cancelled on the printer and in the database, and the operator told which file, once.
TEST_F(CupomPendente, ArquivoDeConfiguracaoSemGravacaoAindaCancelaEDizACausa)
{
    const QString ini = bancada.ambiente.pasta.Path(QStringLiteral("VorpaneECF.Ini"));
    const ArquivoImutavel imutavel(ini);
    if (!imutavel.Ok())
        GTEST_SKIP() << "this file system or user cannot make a file immutable";
    // The coupon's items are in the printer's grand total, and its counter is on the coupon.
    impressora().coo = 42;
    impressora().grandeTotalCentavos += 1000;
    MessageScript script;
    const QString arquivo = QRegularExpression::escape(QFileInfo(ini).fileName());
    script.ExpectMatching(
        QStringLiteral("^O arquivo de configuração .*") + arquivo + QStringLiteral(" não pode ser gravado"), mtErro);
    script.Expect(QStringLiteral("Deseja Reimprimir o Cupom?"), mtConfirmacao, mbSimNao, mrNao);

    EXPECT_TRUE(inicio.VerificaCupomPendente(tela));

    EXPECT_FALSE(impressora().cupomAbertoNaImpressora) << "cancelled on the printer";
    EXPECT_EQ(impressora().Chamadas(QStringLiteral("CancelaCupom")), 1);
    EXPECT_EQ(banco().confirmacoes, 1) << "the database's part committed";
    EXPECT_EQ(banco().desfeitas, 0);
    EXPECT_FALSE(DmPdvFisc()->TransacaoAtiva());
    EXPECT_EQ(bancada.encerramentos, 0);
}

// The database refuses the cancellation of the coupon left open (its file cannot be written):
// the printer still cancels it, noted first, the operator is told, and the start asks for the
// restart as ever, an orderly end. The restart finds no coupon to end for; once the database
// takes writes the cancellation is recorded with the counters the printer gave the coupon
// (CCF 7, though the printer has moved on), once.
TEST_F(CupomPendente, BancoRecusandoCancelaNaImpressoraAnotaEGravaNaVolta)
{
    impressora().coo = 42;
    impressora().ccf = 7;
    bancada.ambiente.params().ParamEcf.ImportaPedido = QStringLiteral("S");
    banco().FalhaEm(QStringLiteral("IniciaTransacao"));
    MessageScript script;
    script.ExpectMatching(
        QStringLiteral("^O cupom 000042 foi cancelado na impressora, mas o banco de dados não aceitou "
                       "gravar o cancelamento agora.*Falha injetada em IniciaTransacao"),
        mtErro);
    script.Expect(QStringLiteral("O ECF será reiniciado."), mtInformacao);
    EXPECT_FALSE(inicio.VerificaCupomPendente(tela));
    script.VerifyAndClear();
    EXPECT_FALSE(impressora().cupomAbertoNaImpressora);
    EXPECT_EQ(impressora().papel.filter(QStringLiteral("CANCELA CUPOM")).size(), 1);
    EXPECT_EQ(bancada.encerramentos, 1);
    EXPECT_FALSE(TerminoPorFalha()) << "the restart asked for is an orderly end";
    EXPECT_TRUE(banco().cancelados.isEmpty());

    // The restart, the database still refusing, then taking writes again.
    EsqueceTermino();
    bancada.encerramentos = 0;
    impressora().ccf = 8;
    EXPECT_TRUE(inicio.VerificaCupomPendente(tela));
    EXPECT_EQ(bancada.encerramentos, 0) << "nothing left to end for";
    banco().FalhaEm(QStringLiteral("IniciaTransacao"), banco().Chamadas(QStringLiteral("IniciaTransacao")) + 1);
    script.ExpectMatching(QStringLiteral("^O cancelamento do cupom 000042, feito pela impressora, ainda não foi "
                                         "gravado no banco de dados"),
                          mtErro);
    EXPECT_EQ(GravaCuponsCanceladosAnotados(TMomentoGravacao::Inicio), 0);
    script.Expect(
        QStringLiteral("O cancelamento do cupom 000042, feito pela impressora, foi gravado no banco de dados."),
        mtInformacao);
    EXPECT_EQ(GravaCuponsCanceladosAnotados(TMomentoGravacao::Inicio), 1);
    EXPECT_EQ(GravaCuponsCanceladosAnotados(TMomentoGravacao::Venda), 0) << "recorded once";
    EXPECT_EQ(banco().cancelados, QStringList{QStringLiteral("000042 CCF 7")});
    EXPECT_FALSE(DmPdvFisc()->TransacaoAtiva());
}
