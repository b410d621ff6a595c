// Order import on a till database: the search of a period with the reimport and invoiced
// rules, one order with its checks, its items with serials, lots, net prices and the
// order's own rates, and the payments it carries into the closing record.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classLote.h"
#include "core/registros/classProduto.h"
#include "core/registros/classSerial.h"

#include "CadastroTeste.h"
#include "ProdutoQueFalha.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "harness/ScriptedPrinter.h"

#include <QtCore/QAbstractItemModel>
#include <gtest/gtest.h>

namespace {

using Linha = TestDatabase::Linha;

using CadastroTeste = sql::teste::CadastroTesteCom<sql::teste::ComProdutoQueFalha<sql::teste::DmSemParametros>>;

Linha Com(Linha base, const Linha& colunas)
{
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

class PedidosTest : public ::testing::Test {
protected:
    PedidosTest()
    {
        auto impressora = std::make_unique<ScriptedPrinter>();
        impressora->coo = 123;
        impressora->DefineEncerramento(std::make_unique<TEncerramento>());
        encerramento = impressora->Encerramento();
        Contexto().InstalaImpressoraFiscal(std::move(impressora));
        m.params().LocalConfig.PDV = QStringLiteral("07");
        m.params().ParamEcf.ValidarEst = QStringLiteral("N");
        m.params().ParamEcf.ImportaSomentePedidoFaturado = false;
        m.banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), QStringLiteral("00000001")},
                                                    {QStringLiteral("Nome"), QStringLiteral("Ana")}},
                                                   {{QStringLiteral("CodCliente"), QStringLiteral("00000002")},
                                                    {QStringLiteral("Nome"), QStringLiteral("Bia")}}});
        m.Produto(QStringLiteral("000001"));
        m.Produto(QStringLiteral("000002"), {{QStringLiteral("ControleSerie"), QStringLiteral("S")}});
        m.Produto(QStringLiteral("000003"),
                  {{QStringLiteral("TipoProd"), QStringLiteral("S")}, {QStringLiteral("AliqIss"), 5.0}});
    }
    ~PedidosTest() override { Contexto().InstalaImpressoraFiscal(nullptr); }

    void Pedido(const QString& codigo, const Linha& colunas = {})
    {
        m.banco.Insere(QStringLiteral("PedidoC"), {Com({{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                        {QStringLiteral("TipoPedido"), QStringLiteral("55")},
                                                        {QStringLiteral("CodPedido"), codigo},
                                                        {QStringLiteral("CodCliente"), QStringLiteral("00000001")},
                                                        {QStringLiteral("DataPedido"), QDate(2026, 3, 9)},
                                                        {QStringLiteral("Faturado"), QStringLiteral("S")},
                                                        {QStringLiteral("TotalPedido"), 100.0}},
                                                       colunas)});
    }
    void Item(const QString& codProd, double quantidade, const Linha& colunas = {})
    {
        m.banco.Insere(QStringLiteral("PedidoI"), {Com({{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                        {QStringLiteral("TipoPedido"), QStringLiteral("55")},
                                                        {QStringLiteral("CodPedido"), QStringLiteral("00000456")},
                                                        {QStringLiteral("CodCliente"), QStringLiteral("00000001")},
                                                        {QStringLiteral("CodProd"), codProd},
                                                        {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                                                        {QStringLiteral("Quantidade"), quantidade},
                                                        {QStringLiteral("PrecoUnit"), 10.0},
                                                        {QStringLiteral("DescontoVlr"), 0.0},
                                                        {QStringLiteral("UnidadeSaida"), QStringLiteral("PC")}},
                                                       colunas)});
    }
    std::unique_ptr<TColProdutos> Itens()
    {
        return m.dm.BuscaItensPedido(QStringLiteral("00000456"), QStringLiteral("55"), QStringLiteral("00000001"),
                                     QString());
    }
    void Encefat(const QString& codigo, const Linha& colunas)
    {
        m.banco.Insere(QStringLiteral("Encefat"), {Com({{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                        {QStringLiteral("TipoPedido"), QStringLiteral("55")},
                                                        {QStringLiteral("CodPedido"), codigo}},
                                                       colunas)});
    }
    void Importa(const QString& codigo)
    {
        auto p = m.dm.BuscaPedido(QStringLiteral("55"), codigo, QString());
        ASSERT_TRUE(p);
        encerramento->SetPedido(std::move(p));
        encerramento->GetCliente()->SetCodCliente(QStringLiteral("00000001"));
    }
    QStringList Codigos(QAbstractItemModel* modelo)
    {
        QStringList r;
        for (int i = 0; i < modelo->rowCount(); ++i)
            r << modelo->index(i, 0).data().toString();
        return r;
    }

    FixedClockGuard relogio{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    CadastroTeste m;
    TEncerramento* encerramento = nullptr;
};

TEST_F(PedidosTest, PesquisaComReimportacaoEFaturamento)
{
    Pedido(QStringLiteral("00000001"), {{QStringLiteral("DataPedido"), QDate(2026, 3, 8)}});
    Pedido(QStringLiteral("00000002"), {{QStringLiteral("StatusPedido"), QStringLiteral("02")}});
    Pedido(QStringLiteral("00000003"), {{QStringLiteral("StatusPedido"), QStringLiteral("00")}});
    Pedido(QStringLiteral("00000004"), {{QStringLiteral("StatusPedido"), QStringLiteral("04")}});
    Pedido(QStringLiteral("00000005"), {{QStringLiteral("Faturado"), QStringLiteral("N")}});
    Pedido(QStringLiteral("00000006"), {{QStringLiteral("CodCliente"), QStringLiteral("00000002")}});
    const QString mascara = QStringLiteral("  /  /    ");
    struct Caso {
        const char* nome;
        QString inicio, reimporta, cliente;
        bool somenteFaturado;
        QStringList esperados;
    } casos[] = {
        {"mascara: movimento menos 1; 02 fora",
         mascara,
         QStringLiteral("N"),
         {},
         false,
         {"00000006", "00000005", "00000004", "00000003"}},
        {"reimporta",
         mascara,
         QStringLiteral("S"),
         {},
         false,
         {"00000006", "00000005", "00000004", "00000003", "00000002"}},
        {"somente faturado", mascara, QStringLiteral("N"), {}, true, {"00000006", "00000004", "00000003"}},
        {"periodo e cliente",
         QStringLiteral("08/03/2026"),
         QStringLiteral("N"),
         QStringLiteral("00000002"),
         false,
         {"00000006"}},
        {"cliente com aspas", mascara, QStringLiteral("N"), QStringLiteral("1' or '1"), false, {}},
    };
    for (const Caso& c : casos) {
        m.params().ParamEcf.ReimportaPedido = c.reimporta;
        m.params().ParamEcf.ImportaSomentePedidoFaturado = c.somenteFaturado;
        EXPECT_EQ(Codigos(m.dm.PesquisaPedidos(c.inicio, mascara, c.cliente, QString(), QStringLiteral("55"))),
                  c.esperados)
            << c.nome;
    }
}

TEST_F(PedidosTest, BuscaPedidoComSuasChecagens)
{
    Pedido(QStringLiteral("00000456"), {{QStringLiteral("Frete"), 5.0},
                                        {QStringLiteral("VlrAcrescimo"), 1.0},
                                        {QStringLiteral("DescontoVlr"), 3.0},
                                        {QStringLiteral("DescontoPerc"), 2.0},
                                        {QStringLiteral("descontotroca"), 150.0},
                                        {QStringLiteral("StatusPedido"), QStringLiteral("04")}});
    Pedido(QStringLiteral("00000002"), {{QStringLiteral("StatusPedido"), QStringLiteral("02")}});
    Pedido(QStringLiteral("00000003"), {{QStringLiteral("Faturado"), QStringLiteral("N")}});
    Encefat(QStringLiteral("00000456"), {{QStringLiteral("VlrCheque"), 10.0}, {QStringLiteral("VlrChPreDatado"), 5.0}});

    auto p = m.dm.BuscaPedido(QStringLiteral("55"), QStringLiteral("456"), QString());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetCodigo(), QStringLiteral("00000456"));
    EXPECT_DOUBLE_EQ(p->GetFrete(), 6.0);
    EXPECT_DOUBLE_EQ(p->GetDesconto(), 3.0);
    EXPECT_DOUBLE_EQ(p->GetCreditoTroca(), 100.0); // never above the total
    EXPECT_DOUBLE_EQ(p->GetEnceFat()->GetVlrCheque(), 15.0);
    m.params().ParamEcf.ImportaPedVlrLiquido = true;
    p = m.dm.BuscaPedido(QStringLiteral("55"), QStringLiteral("456"), QString());
    EXPECT_DOUBLE_EQ(p->GetFrete(), 5.0);
    EXPECT_DOUBLE_EQ(p->GetDesconto(), 0.0);
    EXPECT_DOUBLE_EQ(p->GetPercDesconto(), 0.0);

    struct Caso {
        const char* nome;
        QString codigo, reimporta;
        bool somenteFaturado;
        QString recusa;
    } casos[] = {
        {"inexistente", QStringLiteral("9"), QStringLiteral("N"), false,
         QStringLiteral("Não foi possível encontrar o Pedido!")},
        {"ja importado", QStringLiteral("2"), QStringLiteral("N"), false, QStringLiteral("Pedido já importado!")},
        {"reimporta", QStringLiteral("2"), QStringLiteral("S"), false, {}},
        {"nao faturado", QStringLiteral("3"), QStringLiteral("N"), true, QStringLiteral("O Pedido não está faturado.")},
        {"faturado nao exigido", QStringLiteral("3"), QStringLiteral("N"), false, {}},
    };
    for (const Caso& c : casos) {
        m.params().ParamEcf.ReimportaPedido = c.reimporta;
        m.params().ParamEcf.ImportaSomentePedidoFaturado = c.somenteFaturado;
        MessageScript script;
        if (!c.recusa.isEmpty())
            script.Expect(c.recusa, mtAlerta);
        EXPECT_EQ(m.dm.BuscaPedido(QStringLiteral("55"), c.codigo, QString()) == nullptr, !c.recusa.isEmpty())
            << c.nome;
    }
}

TEST_F(PedidosTest, ItensComSeriaisELotes)
{
    m.params().ParaFat.ControleSerie = QStringLiteral("S");
    Item(QStringLiteral("000002"), 1,
         {{QStringLiteral("NumSerie"), QStringLiteral("S1 ")}, {QStringLiteral("Contrato"), QStringLiteral("C9")}});
    Item(QStringLiteral("000002"), 2, {{QStringLiteral("NumSerie"), QStringLiteral("S2")}});
    Item(QStringLiteral("000001"), 3, {{QStringLiteral("DescontoVlr"), 1.5}});
    m.banco.Insere(QStringLiteral("Lotes"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                              {QStringLiteral("CodProd"), QStringLiteral("000001")},
                                              {QStringLiteral("CodLote"), QStringLiteral("L1")},
                                              {QStringLiteral("Dt_Validade"), QDate(2026, 6, 1)}}});
    m.banco.Insere(QStringLiteral("LoteMovBaixa"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                     {QStringLiteral("TipoMov"), QStringLiteral("55")},
                                                     {QStringLiteral("Documento"), QStringLiteral("00000456")},
                                                     {QStringLiteral("CodProd"), QStringLiteral("000001")},
                                                     {QStringLiteral("CodLote"), QStringLiteral("L1")}}});
    MessageScript script;
    script.Expect(QStringLiteral("A quantidade do total do produto é diferente da quantidade de seriais"),
                  mtInformacao);
    auto itens = Itens();
    ASSERT_TRUE(itens);
    ASSERT_EQ(itens->NumeroItens(), 2);
    const TProduto& a = *itens->GetItem(0);
    EXPECT_EQ(a.GetCodProd(), QStringLiteral("000001"));
    EXPECT_DOUBLE_EQ(a.GetVlrDesc(), 4.5);
    EXPECT_DOUBLE_EQ(a.GetPrecoLiquido(), 9.5);
    ASSERT_EQ(a.GetLotes()->Count(), 1);
    EXPECT_EQ(a.GetLotes()->GetLote(0)->GetCodLote(), QStringLiteral("L1"));
    EXPECT_EQ(a.GetLotes()->GetLote(0)->GetDocumento(), QStringLiteral("00000456"));
    const TProduto& s = *itens->GetItem(1);
    EXPECT_DOUBLE_EQ(s.GetQuantidade(), 1);
    EXPECT_EQ(s.GetSerial()->GetNumSerie(), QStringLiteral("S1"));
    EXPECT_EQ(s.GetSerial()->GetContrato(), QStringLiteral("C9"));
}

TEST_F(PedidosTest, FalhaNoMeioDescartaOsItensJaLidos)
{
    Item(QStringLiteral("000001"), 1);
    Item(QStringLiteral("000002"), 1);
    m.dm.produtoQueFalha = QStringLiteral("000002");
    MessageScript script;
    script.Expect(QStringLiteral("Não Foi Possível Importar o Pedido : \nconexão perdida"), mtAlerta);
    EXPECT_FALSE(Itens());
}

TEST_F(PedidosTest, ValorLiquidoERateioDoPedido)
{
    m.params().ParamEcf.ImportaPedVlrLiquido = true;
    Item(QStringLiteral("000001"), 4, {{QStringLiteral("TotalRateado"), 10.0}, {QStringLiteral("DescontoVlr"), 1.0}});
    Item(QStringLiteral("000002"), 1, {{QStringLiteral("TotalRateado"), 0.0}});
    auto itens = Itens();
    ASSERT_TRUE(itens);
    ASSERT_EQ(itens->NumeroItens(), 2);
    EXPECT_DOUBLE_EQ(itens->GetItem(0)->GetPreco(), 2.5);
    EXPECT_DOUBLE_EQ(itens->GetItem(0)->GetPrecoLiquido(), 2.5);
    EXPECT_DOUBLE_EQ(itens->GetItem(0)->GetVlrDesc(), 0.0);
    EXPECT_DOUBLE_EQ(itens->GetItem(1)->GetPreco(), 0.01);
}

TEST_F(PedidosTest, AliquotaDoPedidoEAliquotaSemCodigo)
{
    m.params().ParamEcf.UsarIcmsPedido = QStringLiteral("S");
    Item(QStringLiteral("000001"), 1, {{QStringLiteral("AliqIcm"), 25.0}, {QStringLiteral("BaseICM"), 100.0}});
    Item(QStringLiteral("000002"), 1, {{QStringLiteral("AliqIcm"), 12.0}, {QStringLiteral("BaseICM"), 100.0}});
    Item(QStringLiteral("000003"), 1, {{QStringLiteral("AliqIss"), 5.0}, {QStringLiteral("BaseICM"), 40.0}});
    MessageScript script;
    script.ExpectMatching(QStringLiteral("^Alíquota 25[,0]*-N  não Cadastrada!!!$"), mtAlerta);
    auto itens = Itens();
    ASSERT_TRUE(itens);
    ASSERT_EQ(itens->NumeroItens(), 2);
    EXPECT_EQ(itens->GetItem(0)->GetCodAliquota(), QStringLiteral("02"));
    const TProduto& servico = *itens->GetItem(1);
    EXPECT_DOUBLE_EQ(servico.GetAliquota(), 5.0);
    EXPECT_DOUBLE_EQ(servico.GetPercBaseIcms(), 100.0);
    EXPECT_EQ(servico.GetCodAliquota(), QStringLiteral("03"));
}

TEST_F(PedidosTest, PrazoAVistaVaiParaDinheiro)
{
    Pedido(QStringLiteral("00000001"),
           {{QStringLiteral("CodPrazo"), QStringLiteral("000")}, {QStringLiteral("DescCredito"), 15.0}});
    Pedido(QStringLiteral("00000002"), {{QStringLiteral("CodPrazo"), QStringLiteral("000")}});
    Encefat(QStringLiteral("00000002"), {{QStringLiteral("VlrReceber"), 60.0}, {QStringLiteral("VlrDinheiro"), 40.0}});
    m.banco.Insere(QStringLiteral("ConvEnceFat"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                    {QStringLiteral("TipoPedido"), QStringLiteral("55")},
                                                    {QStringLiteral("CodPedido"), QStringLiteral("00000002")},
                                                    {QStringLiteral("Convenio"), QStringLiteral("0005")},
                                                    {QStringLiteral("Matricula"), QStringLiteral("1")},
                                                    {QStringLiteral("Valor"), 10.0}}});
    Importa(QStringLiteral("1"));
    m.dm.CarregaPagamentosPedido(*encerramento);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrDinheiro(), 85.0);

    Importa(QStringLiteral("2"));
    m.dm.CarregaPagamentosPedido(*encerramento);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrDinheiro(), 100.0);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrReceber(), 0.0);
    EXPECT_TRUE(encerramento->GetConvenios()->Vazia());
}

TEST_F(PedidosTest, PagamentosDoPedido)
{
    Pedido(QStringLiteral("00000456"));
    Encefat(QStringLiteral("00000456"), {{QStringLiteral("VlrReceber"), 24.0},
                                         {QStringLiteral("VlrCheque"), 10.0},
                                         {QStringLiteral("VlrConvenio"), 30.0},
                                         {QStringLiteral("VlrCartao"), 20.0},
                                         {QStringLiteral("VlrFinanc"), 16.0},
                                         {QStringLiteral("VlrFinLiq"), 1.0}});
    Linha parcelas{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                   {QStringLiteral("TipoPedido"), QStringLiteral("55")},
                   {QStringLiteral("CodPedido"), QStringLiteral("00000456")}};
    for (int n = 1; n <= 24; ++n) {
        parcelas.insert(QStringLiteral("VlrParc%1").arg(n, 2, 10, QLatin1Char('0')), 1.0);
        parcelas.insert(QStringLiteral("VencParc%1").arg(n, 2, 10, QLatin1Char('0')), QDate(2026, 3, 10).addMonths(n));
    }
    m.banco.Insere(QStringLiteral("ParcPedC"), {parcelas});
    for (const auto& [banco, numero] : {std::pair{"001", "11"}, std::pair{"237", "12"}})
        m.banco.Insere(QStringLiteral("PreTerc"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                    {QStringLiteral("CodBanco"), QString::fromLatin1(banco)},
                                                    {QStringLiteral("CodAgen"), QStringLiteral("1234")},
                                                    {QStringLiteral("Conta"), QStringLiteral("99")},
                                                    {QStringLiteral("NumCheque"), QString::fromLatin1(numero)},
                                                    {QStringLiteral("VlrCheque"), 5.0},
                                                    {QStringLiteral("Dt_Emissao"), QDate(2026, 3, 10)},
                                                    {QStringLiteral("Dt_Entrada"), QDate(2026, 3, 10)},
                                                    {QStringLiteral("NumDocOrig"), QStringLiteral("5500000456")}}});
    for (const auto& [codigo, tipo] :
         {std::pair{"0005", "2"}, std::pair{"0006", "2"}, std::pair{"0007", "1"}, std::pair{"0008", "1"}})
        m.banco.Insere(QStringLiteral("CartCon"), {{{QStringLiteral("Codigo"), QString::fromLatin1(codigo)},
                                                    {QStringLiteral("tipo"), QString::fromLatin1(tipo)}}});
    int valor = 5;
    for (const char* codigo : {"0005", "0006", "0007", "0008"})
        m.banco.Insere(QStringLiteral("ConvEnceFat"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                        {QStringLiteral("TipoPedido"), QStringLiteral("55")},
                                                        {QStringLiteral("CodPedido"), QStringLiteral("00000456")},
                                                        {QStringLiteral("Convenio"), QString::fromLatin1(codigo)},
                                                        {QStringLiteral("Matricula"), QStringLiteral("M")},
                                                        {QStringLiteral("Valor"), double(valor += 5)}}});
    Importa(QStringLiteral("456"));
    m.dm.CarregaPagamentosPedido(*encerramento);

    const TReceber& r = *encerramento->GetReceber();
    EXPECT_TRUE(r.GetDigitado());
    EXPECT_EQ(r.GetParcelas()->Count(), 24);
    EXPECT_DOUBLE_EQ(r.GetValor(), 24.0);
    EXPECT_EQ(encerramento->GetCheques()->Count(), 2);
    EXPECT_EQ(encerramento->GetCheques()->GetCheque(1)->GetBanco(), QStringLiteral("237"));
    const TColConvenios& cs = *encerramento->GetConvenios();
    ASSERT_EQ(cs.Count(), 2);
    EXPECT_DOUBLE_EQ(cs.GetItem(0)->GetValor(), 10.0);
    EXPECT_DOUBLE_EQ(cs.GetItem(1)->GetValor(), 15.0);
    EXPECT_EQ(cs.GetItem(0)->GetDocumento(), QStringLiteral("07000123"));
    EXPECT_EQ(cs.GetItem(1)->GetDocumento(), QStringLiteral("107000123"));
    EXPECT_DOUBLE_EQ(encerramento->GetVlrConvenio(), 25.0);
    ASSERT_EQ(encerramento->GetCartoesImportados()->Count(), 2);
    EXPECT_EQ(encerramento->GetCodCartaoImportado(), QStringLiteral("0007"));
    EXPECT_DOUBLE_EQ(encerramento->GetVlrCartaoImportado(), 20.0);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrFinLiq(), 16.0); // the row's own net is not used
}

} // namespace
