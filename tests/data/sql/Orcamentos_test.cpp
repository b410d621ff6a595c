// Quote import on a till database: the search of a period with its release rules, one quote
// with its refusals, its items as sale items, and the payments it carries into the closing
// record.
#include "data/sql/uDmFireBird.h"

#include "core/config/Mensagem.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "core/registros/classTipoOperacao.h"

#include "CadastroTeste.h"
#include "ProdutoQueFalha.h"
#include "harness/FixedClock.h"
#include "harness/MessageScript.h"
#include "harness/ScriptedPrinter.h"

#include <QtCore/QAbstractItemModel>
#include <gtest/gtest.h>

namespace {

// Finance company "01" is known (with a plan whose fees the test sets); any other is not.
class DmFinanceiraConhecida : public sql::teste::ComProdutoQueFalha<sql::teste::DmSemParametros> {
public:
    std::unique_ptr<TFinanciamento> BuscaFinanceira(const QString& codigo) override
    {
        if (codigo != u"01")
            return nullptr;
        auto f = std::make_unique<TFinanciamento>();
        f->SetCodEmpresa(QStringLiteral("01"));
        return f;
    }
};

using Cadastro = sql::teste::CadastroTesteCom<DmFinanceiraConhecida>;
using Linha = TestDatabase::Linha;

class OrcamentosTest : public ::testing::Test {
protected:
    OrcamentosTest()
    {
        auto tipo = std::make_unique<TTipoOperacao>();
        tipo->SetAtualEst(QStringLiteral("S"));
        auto impressora = std::make_unique<ScriptedPrinter>();
        impressora->coo = 123;
        impressora->DefineEncerramento(std::make_unique<TEncerramento>(std::move(tipo)));
        encerramento = impressora->Encerramento();
        Contexto().InstalaImpressoraFiscal(std::move(impressora));
        m.params().LocalConfig.PDV = QStringLiteral("07");
        m.params().ParamEcf.ValidarEst = QStringLiteral("N");
        m.banco.Insere(QStringLiteral("Cliente"), {{{QStringLiteral("CodCliente"), QStringLiteral("00000001")},
                                                    {QStringLiteral("Nome"), QStringLiteral("Ana")}},
                                                   {{QStringLiteral("CodCliente"), QStringLiteral("00000002")},
                                                    {QStringLiteral("Nome"), QStringLiteral("Bia")}}});
        m.Produto(QStringLiteral("000001"));
        m.Produto(QStringLiteral("000002"));
    }
    ~OrcamentosTest() override { Contexto().InstalaImpressoraFiscal(nullptr); }

    void Orcamento(const QString& codigo, const Linha& colunas = {})
    {
        Linha l{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                {QStringLiteral("codorc"), codigo},
                {QStringLiteral("codcliente"), QStringLiteral("00000001")},
                {QStringLiteral("dataorcamento"), QDate(2026, 3, 9)},
                {QStringLiteral("VENDATROCA"), QStringLiteral("V")},
                {QStringLiteral("TotalOrcamento"), 100.0}};
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
            l.insert(it.key(), it.value());
        m.banco.Insere(QStringLiteral("OrcCabe"), {l});
    }
    void Item(const QString& codOrc, int sequencia, const QString& codProd, double quantidade, double preco,
              const Linha& colunas = {})
    {
        Linha l{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                {QStringLiteral("CodOrc"), codOrc},
                {QStringLiteral("Sequencia"), sequencia},
                {QStringLiteral("CodProd"), codProd},
                {QStringLiteral("CodGrade"), QStringLiteral("0000")},
                {QStringLiteral("Quantidade"), quantidade},
                {QStringLiteral("PrecoUnit"), preco},
                {QStringLiteral("DescontoVlr"), 0.0},
                {QStringLiteral("UnidadeSaida"), QStringLiteral("PC")}};
        for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
            l.insert(it.key(), it.value());
        m.banco.Insere(QStringLiteral("OrcItem"), {l});
    }
    void CartCon(const QString& codigo, const QString& tipo)
    {
        m.banco.Insere(QStringLiteral("CartCon"), {{{QStringLiteral("Codigo"), codigo},
                                                    {QStringLiteral("Nome"), QStringLiteral("Conv ") + codigo},
                                                    {QStringLiteral("tipo"), tipo},
                                                    {QStringLiteral("Diavencimento"), QStringLiteral("10")}}});
    }
    void OrcConvenio(const QString& codOrc, const QString& codConvenio, const QString& prazo, double valor)
    {
        m.banco.Insere(QStringLiteral("OrcConvenio"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                        {QStringLiteral("CodOrc"), codOrc},
                                                        {QStringLiteral("Sequencia"), 2},
                                                        {QStringLiteral("CodPrazo"), prazo},
                                                        {QStringLiteral("CodConvenio"), codConvenio},
                                                        {QStringLiteral("Valor"), valor}}});
    }
    QStringList Codigos(QAbstractItemModel* modelo)
    {
        QStringList r;
        for (int i = 0; i < modelo->rowCount(); ++i)
            r << modelo->index(i, 0).data().toString();
        return r;
    }
    // The quote as the import dialog leaves it in the closing record.
    void Importa(const QString& codigo)
    {
        auto o = m.dm.BuscaOrcamento(codigo, QString());
        ASSERT_TRUE(o);
        encerramento->SetOrcamento(std::move(o));
        encerramento->GetCliente()->SetCodCliente(QStringLiteral("00000001"));
    }

    FixedClockGuard relogio{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    Cadastro m;
    TEncerramento* encerramento = nullptr;
};

TEST_F(OrcamentosTest, PesquisaDoPeriodoComAsRegrasDeLiberacao)
{
    Orcamento(QStringLiteral("00000001"), {{QStringLiteral("dataorcamento"), QDate(2026, 3, 7)}});
    Orcamento(QStringLiteral("00000002"), {{QStringLiteral("dataorcamento"), QDate(2026, 3, 8)}});
    Orcamento(QStringLiteral("00000003"), {{QStringLiteral("CodigoFeed"), QStringLiteral("")}});
    Orcamento(QStringLiteral("00000004"), {{QStringLiteral("CodigoFeed"), QStringLiteral("LIB")}});
    Orcamento(QStringLiteral("00000005"), {{QStringLiteral("Cancelado"), QStringLiteral("S")}});
    Orcamento(QStringLiteral("00000006"), {{QStringLiteral("VENDATROCA"), QStringLiteral("T")}});
    Orcamento(QStringLiteral("00000007"), {{QStringLiteral("codcliente"), QStringLiteral("00000002")}});
    Orcamento(QStringLiteral("00000008"), {{QStringLiteral("CodigoFeed"), QStringLiteral("FEITO")}});
    const QString mascara = QStringLiteral("  /  /    ");
    struct Caso {
        const char* nome;
        QString inicio, fim, feedEcf, impOrcFechado, cliente;
        QStringList esperados;
    } casos[] = {
        {"mascara: movimento menos 2 ate o movimento",
         mascara,
         mascara,
         {},
         QStringLiteral("N"),
         {},
         {"00000007", "00000003", "00000002"}},
        {"periodo digitado",
         QStringLiteral("07/03/2026"),
         QStringLiteral("07/03/2026"),
         {},
         QStringLiteral("N"),
         {},
         {"00000001"}},
        {"codigo de liberacao", mascara, mascara, QStringLiteral("LIB"), QStringLiteral("N"), {}, {"00000004"}},
        {"liberacao com aspas e texto", mascara, mascara, QStringLiteral("X' or 1=1"), QStringLiteral("N"), {}, {}},
        {"ImpOrcFechado S lista todos",
         mascara,
         mascara,
         {},
         QStringLiteral("S"),
         {},
         {"00000008", "00000007", "00000004", "00000003", "00000002"}},
        {"cliente", mascara, mascara, {}, QStringLiteral("N"), QStringLiteral("00000002"), {"00000007"}},
    };
    for (const Caso& c : casos) {
        m.params().Importacao.CODIGOFEEDECF = c.feedEcf;
        m.params().ParamEcf.ImpOrcFechado = c.impOrcFechado;
        EXPECT_EQ(Codigos(m.dm.PesquisaOrcamentos(c.inicio, c.fim, c.cliente, QString())), c.esperados) << c.nome;
    }
}

TEST_F(OrcamentosTest, BuscaOrcamentoComSuasRecusas)
{
    Orcamento(QStringLiteral("00000123"), {{QStringLiteral("descontovalor"), 3.0},
                                           {QStringLiteral("descontodevol"), 2.0},
                                           {QStringLiteral("Observacao"), QString(60, u'x')},
                                           {QStringLiteral("CodPrazo"), QStringLiteral("000")},
                                           {QStringLiteral("NomeCliente"), QStringLiteral("Ana")}});
    Orcamento(QStringLiteral("00000200"), {{QStringLiteral("Cancelado"), QStringLiteral("S")}});
    Orcamento(QStringLiteral("00000300"), {{QStringLiteral("CodigoFeed"), QStringLiteral("FEITO")}});
    Orcamento(QStringLiteral("00000400"), {{QStringLiteral("CodigoFeed"), QStringLiteral("LIB")}});
    m.params().ParaCad.CodigoFeed1 = QStringLiteral("FEITO");

    auto o = m.dm.BuscaOrcamento(QStringLiteral("123"), QString());
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetCodigo(), QStringLiteral("00000123"));
    EXPECT_EQ(o->GetTipoDav(), QStringLiteral("99"));
    EXPECT_DOUBLE_EQ(o->GetDesconto(), 5.0);
    EXPECT_EQ(o->GetObservacao().size(), 50);
    EXPECT_DOUBLE_EQ(o->GetTotal(), 100.0);

    struct Caso {
        const char* nome;
        QString codigo, impOrcFechado, feedEcf, recusa;
    } casos[] = {
        {"inexistente",
         QStringLiteral("999"),
         QStringLiteral("N"),
         {},
         QStringLiteral("Não foi possível encontrar o Orçamento!")},
        {"cancelado", QStringLiteral("200"), QStringLiteral("N"), {}, QStringLiteral("Este orçamento está cancelado!")},
        {"ja importado",
         QStringLiteral("300"),
         QStringLiteral("N"),
         {},
         QStringLiteral("Este orçamento já foi importado!")},
        {"ImpOrcFechado S importa de novo", QStringLiteral("300"), QStringLiteral("S"), {}, {}},
        {"nao liberado", QStringLiteral("123"), QStringLiteral("N"), QStringLiteral("LIB"),
         QStringLiteral("Orçamento não habilitado para gerar ECF")},
        {"liberado", QStringLiteral("400"), QStringLiteral("N"), QStringLiteral("LIB"), {}},
    };
    for (const Caso& c : casos) {
        m.params().ParamEcf.ImpOrcFechado = c.impOrcFechado;
        m.params().Importacao.CODIGOFEEDECF = c.feedEcf;
        MessageScript script;
        if (!c.recusa.isEmpty())
            script.Expect(c.recusa, mtAlerta);
        EXPECT_EQ(m.dm.BuscaOrcamento(c.codigo, QString()) == nullptr, !c.recusa.isEmpty()) << c.nome;
    }
}

TEST_F(OrcamentosTest, ItensComPrecosUnidadeEGrade)
{
    m.banco.Insere(QStringLiteral("ProdUnid"), {{{QStringLiteral("CodProd"), QStringLiteral("000002")},
                                                 {QStringLiteral("Unidade"), QStringLiteral("CX")},
                                                 {QStringLiteral("FatorConversao"), 12.0},
                                                 {QStringLiteral("MultDivide"), QStringLiteral("M")}},
                                                {{QStringLiteral("CodProd"), QStringLiteral("000002")},
                                                 {QStringLiteral("Unidade"), QStringLiteral("DZ")},
                                                 {QStringLiteral("FatorConversao"), 10.0},
                                                 {QStringLiteral("MultDivide"), QStringLiteral("D")}}});
    Item(QStringLiteral("00000010"), 1, QStringLiteral("000001"), 2, 10.0, {{QStringLiteral("DescontoVlr"), 1.0}});
    Item(QStringLiteral("00000010"), 2, QStringLiteral("000002"), 1, 5.0,
         {{QStringLiteral("UnidadeSaida"), QStringLiteral("DZ")}, {QStringLiteral("CodGrade"), QStringLiteral("")}});
    Item(QStringLiteral("00000010"), 3, QStringLiteral("000002"), 1, 5.0,
         {{QStringLiteral("UnidadeSaida"), QStringLiteral("FD")}});
    Item(QStringLiteral("00000010"), 4, QStringLiteral("000001"), 0, 5.0);
    MessageScript script;
    script.Expect(QStringLiteral("O Produto 000001 - Produto 000001\nestá com quantidade zero e não foi importado!"),
                  mtAlerta);
    auto itens = m.dm.BuscaItensOrcamento(QStringLiteral("00000010"), QString());
    ASSERT_TRUE(itens);
    ASSERT_EQ(itens->NumeroItens(), 3);
    const TProduto& a = *itens->GetItem(0);
    EXPECT_DOUBLE_EQ(a.GetQuantidade(), 2);
    EXPECT_DOUBLE_EQ(a.GetPreco(), 10.0);
    EXPECT_DOUBLE_EQ(a.GetVlrDesc(), 2.0);
    EXPECT_DOUBLE_EQ(a.GetPrecoLiquido(), 9.5);
    const TProduto& b = *itens->GetItem(1); // the unit of the row, not the product's first unit
    EXPECT_EQ(b.GetUnidadeSaida(), QStringLiteral("DZ"));
    EXPECT_DOUBLE_EQ(b.GetFatorConvBaixa(), 10.0);
    EXPECT_EQ(b.GetMultDivBaixa(), QStringLiteral("D"));
    EXPECT_EQ(itens->GetItem(2)->GetUnidadeSaida(), QStringLiteral("PC")); // a unit the product lacks
}

TEST_F(OrcamentosTest, BancoSemUnidadeNoItemLeADoProduto)
{
    m.banco.Insere(QStringLiteral("ProdUnid"), {{{QStringLiteral("CodProd"), QStringLiteral("000002")},
                                                 {QStringLiteral("Unidade"), QStringLiteral("DZ")},
                                                 {QStringLiteral("FatorConversao"), 10.0},
                                                 {QStringLiteral("MultDivide"), QStringLiteral("D")}}});
    Item(QStringLiteral("00000010"), 1, QStringLiteral("000002"), 1, 5.0,
         {{QStringLiteral("UnidadeSaida"), QStringLiteral("DZ")}});
    m.dm.RetornaConexaoLocal()->ExecutaDireto(QStringLiteral("ALTER TABLE OrcItem DROP UnidadeSaida"));
    auto itens = m.dm.BuscaItensOrcamento(QStringLiteral("00000010"), QString());
    ASSERT_TRUE(itens);
    EXPECT_EQ(itens->GetItem(0)->GetUnidadeSaida(), QStringLiteral("PC"));
}

TEST_F(OrcamentosTest, FalhaNoMeioDescartaOsItensJaLidos)
{
    Item(QStringLiteral("00000010"), 1, QStringLiteral("000001"), 1, 10.0);
    Item(QStringLiteral("00000010"), 2, QStringLiteral("000002"), 1, 5.0);
    m.dm.produtoQueFalha = QStringLiteral("000002");
    MessageScript script;
    script.Expect(QStringLiteral("Não Foi Possível Importar o Orçamento : \nconexão perdida"), mtAlerta);
    EXPECT_FALSE(m.dm.BuscaItensOrcamento(QStringLiteral("00000010"), QString()));
}

TEST_F(OrcamentosTest, TodosSemEstoqueDaoNuloDepoisDeUmAlertaPorItem)
{
    m.params().ParamEcf.ValidarEst = QString();
    Item(QStringLiteral("00000010"), 1, QStringLiteral("000001"), 1, 10.0);
    Item(QStringLiteral("00000010"), 2, QStringLiteral("000002"), 1, 10.0);
    MessageScript script;
    script.Expect(QStringLiteral("O Produto 000001 - Produto 000001\nnão possui estoque suficiente!"), mtAlerta)
        .Expect(QStringLiteral("O Produto 000002 - Produto 000002\nnão possui estoque suficiente!"), mtAlerta);
    EXPECT_FALSE(m.dm.BuscaItensOrcamento(QStringLiteral("00000010"), QString()));
}

TEST_F(OrcamentosTest, PagamentoRapidoPelaFormaDePagamento)
{
    m.params().ParamEcf.EncerramentoRapido = QStringLiteral("S");
    for (int tipo : {0, 1, 2, 3, 4, 5, 6, 9})
        m.banco.Insere(QStringLiteral("ForPgto"), {{{QStringLiteral("CodForma"), QStringLiteral("F%1").arg(tipo)},
                                                    {QStringLiteral("TipoPagto"), tipo}}});
    struct Caso {
        const char* forma;
        const char* meio;
    } casos[] = {{"F0", "dinheiro"},   {"F1", "dinheiro"}, {"F6", "dinheiro"}, {"SEM", "dinheiro"}, {"F2", "convenio"},
                 {"F3", "financeira"}, {"F4", "cheque"},   {"F5", "receber"},  {"F9", "nenhum"}};
    for (const Caso& c : casos) {
        const QString codigo = QStringLiteral("1%1").arg(QString::fromLatin1(c.forma)).rightJustified(8, u'0');
        Orcamento(codigo, {{QStringLiteral("CodForma"), QString::fromLatin1(c.forma)},
                           {QStringLiteral("VlrParc01"), 100.0},
                           {QStringLiteral("VencParc01"), QDate(2026, 4, 10)}});
        encerramento->SetVlrDinheiro(0);
        encerramento->SetVlrConvenio(0);
        encerramento->SetVlrFinanceira(0);
        encerramento->SetVlrFinLiq(0);
        encerramento->SetVlrCheque(0);
        encerramento->SetVlrReceber(0);
        Importa(codigo);
        m.dm.CarregaPagamentosOrcamento(*encerramento);
        const QString meio = QString::fromLatin1(c.meio);
        EXPECT_TRUE(encerramento->GetOrcamento()->GetPagamentosCarregados()) << c.forma;
        EXPECT_DOUBLE_EQ(encerramento->GetVlrDinheiro(), meio == u"dinheiro" ? 100 : 0) << c.forma;
        EXPECT_DOUBLE_EQ(encerramento->GetVlrConvenio(), meio == u"convenio" ? 100 : 0) << c.forma;
        EXPECT_DOUBLE_EQ(encerramento->GetVlrFinanceira(), meio == u"financeira" ? 100 : 0) << c.forma;
        EXPECT_DOUBLE_EQ(encerramento->GetVlrFinLiq(), meio == u"financeira" ? 100 : 0) << c.forma;
        EXPECT_DOUBLE_EQ(encerramento->GetVlrCheque(), meio == u"cheque" ? 100 : 0) << c.forma;
        EXPECT_DOUBLE_EQ(encerramento->GetVlrReceber(), meio == u"receber" ? 100 : 0) << c.forma;
    }
}

TEST_F(OrcamentosTest, PrazoAVistaComSegundoPrazo)
{
    Orcamento(QStringLiteral("00000001"), {{QStringLiteral("CodPrazo"), QStringLiteral("000")},
                                           {QStringLiteral("CodPrazo2"), QStringLiteral("030")},
                                           {QStringLiteral("TotalOrcamento"), 100.004},
                                           {QStringLiteral("VlrParc01_2"), 30.0},
                                           {QStringLiteral("VlrParc01"), 30.0},
                                           {QStringLiteral("VencParc01"), QDate(2026, 4, 9)}});
    Importa(QStringLiteral("1"));
    m.dm.CarregaPagamentosOrcamento(*encerramento);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrDinheiro(), 70.0);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrReceber(), 30.0);
    const TReceber& r = *encerramento->GetReceber();
    EXPECT_EQ(r.GetCodCliente(), QStringLiteral("00000001"));
    ASSERT_EQ(r.GetParcelas()->Count(), 1);
    EXPECT_EQ(r.GetParcelas()->GetItem(0)->GetDtVencimento(), QStringLiteral("09/04/2026"));
}

TEST_F(OrcamentosTest, ConvenioFinanciamentoEORestoEmParcelasDigitadas)
{
    CartCon(QStringLiteral("0005"), QStringLiteral("2"));
    OrcConvenio(QStringLiteral("00000001"), QStringLiteral("0005"), QStringLiteral("030"), 20.0);
    m.banco.Insere(QStringLiteral("PlanosFinanc"), {{{QStringLiteral("CodFinanceira"), QStringLiteral("01")},
                                                     {QStringLiteral("Codformapgto"), QStringLiteral("0001")},
                                                     {QStringLiteral("Codplano"), QStringLiteral("0002")},
                                                     {QStringLiteral("Descformapgto"), QStringLiteral("10X")},
                                                     {QStringLiteral("Tac"), 2.0}}});
    m.banco.Insere(QStringLiteral("Financiamento"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                      {QStringLiteral("CodVenda"), QStringLiteral("00000001")},
                                                      {QStringLiteral("TipoVenda"), QStringLiteral("99")},
                                                      {QStringLiteral("CodFinanceira"), QStringLiteral("01")},
                                                      {QStringLiteral("CodPlano"), QStringLiteral("0002")},
                                                      {QStringLiteral("DescFormaPgto"), QStringLiteral("10X")},
                                                      {QStringLiteral("ValorFinanciado"), 32.0},
                                                      {QStringLiteral("ValorMensalidade"), 3.2}}});
    Linha orc{{QStringLiteral("CodPrazo"), QStringLiteral("030")}};
    for (int n = 1; n <= 6; ++n) {
        orc.insert(QStringLiteral("VlrParc0%1").arg(n), 10.0 - n);
        orc.insert(QStringLiteral("VencParc0%1").arg(n), QDate(2026, 3 + n, 10));
    }
    Orcamento(QStringLiteral("00000001"), orc);
    Importa(QStringLiteral("1"));
    m.dm.CarregaPagamentosOrcamento(*encerramento);

    ASSERT_EQ(encerramento->GetConvenios()->Count(), 1);
    const TConvenio& c = *encerramento->GetConvenios()->GetItem(0);
    EXPECT_DOUBLE_EQ(c.GetValor(), 20.0);
    EXPECT_EQ(c.GetDocumento(), QStringLiteral("07000123"));
    EXPECT_EQ(c.GetNomeAssociado(), QStringLiteral("00000001"));
    EXPECT_DOUBLE_EQ(encerramento->GetVlrConvenio(), 20.0);
    ASSERT_EQ(encerramento->GetFinanciamentos()->Count(), 1);
    EXPECT_EQ(encerramento->GetFinanciamentos()->GetItem(0)->GetPlano()->GetCodPlano(), QStringLiteral("0002"));
    EXPECT_DOUBLE_EQ(encerramento->GetVlrFinanceira(), 32.0);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrFinLiq(), 30.0);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrReceber(), 50.0);
    const TReceber& r = *encerramento->GetReceber();
    EXPECT_TRUE(r.GetDigitado());
    ASSERT_EQ(r.GetParcelas()->Count(), 6);
    EXPECT_DOUBLE_EQ(r.GetParcelas()->GetItem(5)->GetValor(), 4.0);
    EXPECT_EQ(r.GetParcelas()->GetItem(5)->GetDtVencimento(), QStringLiteral("10/09/2026"));

    // The closing screen opened again in the same sale loads the quote once more.
    m.dm.CarregaPagamentosOrcamento(*encerramento);
    EXPECT_EQ(encerramento->GetConvenios()->Count(), 1);
    EXPECT_EQ(encerramento->GetFinanciamentos()->Count(), 1);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrConvenio(), 20.0);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrFinLiq(), 30.0);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrReceber(), 50.0);
    EXPECT_EQ(r.GetParcelas()->Count(), 6);
}

TEST_F(OrcamentosTest, PrazoSemParcelasDigitadas)
{
    m.banco.Insere(QStringLiteral("ParaFat"),
                   {{{QStringLiteral("Id"), 1}, {QStringLiteral("PrazosSemParcelas"), QStringLiteral("045;060")}}});
    m.banco.Insere(QStringLiteral("Condpag"), {{{QStringLiteral("CodPrazo"), QStringLiteral("045")},
                                                {QStringLiteral("PRAZO1"), 30},
                                                {QStringLiteral("PRAZO2"), 60}}});
    Orcamento(QStringLiteral("00000001"), {{QStringLiteral("CodPrazo"), QStringLiteral("045")}});
    Orcamento(QStringLiteral("00000002"), {{QStringLiteral("CodPrazo"), QStringLiteral("030")}});

    Importa(QStringLiteral("1"));
    m.dm.CarregaPagamentosOrcamento(*encerramento);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrReceber(), 100.0);
    EXPECT_EQ(encerramento->GetReceber()->GetParcelas()->Count(), 2);

    // Terms that need instalments, none typed: the amount is paid in cash.
    encerramento->SetVlrReceber(0);
    Importa(QStringLiteral("2"));
    m.dm.CarregaPagamentosOrcamento(*encerramento);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrReceber(), 0.0);
    EXPECT_DOUBLE_EQ(encerramento->GetVlrDinheiro(), 100.0);
    EXPECT_TRUE(encerramento->GetOrcamento()->GetCodPrazo().isEmpty());
}

TEST_F(OrcamentosTest, OrcamentoDeArquivoDavNumeraOsConvenios)
{
    Orcamento(QStringLiteral("00000001"));
    Importa(QStringLiteral("1"));
    encerramento->GetOrcamento()->SetArquivoDav(true);
    for (const char* matricula : {"M1", ""}) {
        auto c = std::make_unique<TConvenio>();
        c->SetMatricula(QString::fromLatin1(matricula));
        c->SetValor(10);
        encerramento->GetConvenios()->Add(std::move(c));
    }
    m.dm.CarregaPagamentosOrcamento(*encerramento);
    const TColConvenios& cs = *encerramento->GetConvenios();
    EXPECT_EQ(cs.GetItem(0)->GetDocumento(), QStringLiteral("07000123"));
    EXPECT_EQ(cs.GetItem(0)->GetMatricula(), QStringLiteral("M1"));
    EXPECT_EQ(cs.GetItem(1)->GetDocumento(), QStringLiteral("107000123"));
    EXPECT_EQ(cs.GetItem(1)->GetMatricula(), QStringLiteral("2"));
    EXPECT_EQ(cs.GetItem(1)->GetParcelas()->Count(), 1);
}

TEST_F(OrcamentosTest, CodigosDesconhecidosFicamAPagar)
{
    CartCon(QStringLiteral("0007"), QStringLiteral("1"));
    OrcConvenio(QStringLiteral("00000001"), QStringLiteral("9999"), QStringLiteral("000"), 20.0);
    OrcConvenio(QStringLiteral("00000002"), QStringLiteral("0007"), QStringLiteral("000"), 20.0);
    m.banco.Insere(QStringLiteral("PlanosFinanc"), {{{QStringLiteral("CodFinanceira"), QStringLiteral("77")},
                                                     {QStringLiteral("Codformapgto"), QStringLiteral("0001")},
                                                     {QStringLiteral("Codplano"), QStringLiteral("0002")},
                                                     {QStringLiteral("Descformapgto"), QStringLiteral("10X")}}});
    m.banco.Insere(QStringLiteral("Financiamento"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                      {QStringLiteral("CodVenda"), QStringLiteral("00000001")},
                                                      {QStringLiteral("TipoVenda"), QStringLiteral("99")},
                                                      {QStringLiteral("CodFinanceira"), QStringLiteral("77")},
                                                      {QStringLiteral("CodPlano"), QStringLiteral("0002")},
                                                      {QStringLiteral("DescFormaPgto"), QStringLiteral("10X")},
                                                      {QStringLiteral("ValorFinanciado"), 30.0}}});
    Orcamento(QStringLiteral("00000001"), {{QStringLiteral("CodPrazo"), QStringLiteral("000")}});
    Orcamento(QStringLiteral("00000002"), {{QStringLiteral("CodPrazo"), QStringLiteral("000")}});
    {
        MessageScript script;
        script
            .Expect(QStringLiteral(
                        "Código não encontrado no cadastro (Convênio 9999).\nO valor fica a pagar no encerramento."),
                    mtAlerta)
            .Expect(QStringLiteral(
                        "Código não encontrado no cadastro (Financeira 77).\nO valor fica a pagar no encerramento."),
                    mtAlerta);
        Importa(QStringLiteral("1"));
        m.dm.CarregaPagamentosOrcamento(*encerramento);
    }
    EXPECT_TRUE(encerramento->GetConvenios()->Vazia());
    EXPECT_TRUE(encerramento->GetFinanciamentos()->Vazia());
    EXPECT_DOUBLE_EQ(encerramento->GetVlrDinheiro(), 50.0);

    // A card network of the quote's terms gives the imported card code.
    Importa(QStringLiteral("2"));
    m.dm.CarregaPagamentosOrcamento(*encerramento);
    EXPECT_EQ(encerramento->GetCodCartaoImportado(), QStringLiteral("0007"));
}

} // namespace
