// The reading side on table files: settings, products with scale labels, customers, the
// customer register, operators and the credit checks.
#include "data/exchange/QuantidadeValor.h"

#include "core/registros/ClassCliente.h"
#include "core/registros/classConfLeitor.h"
#include "core/registros/classDAV.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classOperador.h"
#include "core/registros/classVendedor.h"
#include "data/exchange/TabelaAberta.h"
#include "harness/ChildTest.h"
#include "platform/BaseFolder.h"
#include "platform/WinIniFile.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSet>
#include <thread>
#include <vector>

#include "VendaLoja.h"

namespace {

using namespace vendaloja;

// Adds nothing to VendaLoja; it only names the suite. Tests put extra rows into conjunto, call
// Constroi to create dm over the tables, and script each message in mensagens before the call that
// shows it. Settings changed directly in params are set after Constroi, which loads them from the
// tables.
class ConsultasDbf : public VendaLoja {};

TEST(QuantidadePorValor, PrimeiraQuantidadeQueAlcancaOValor)
{
    const struct {
        // The price is in thousandths and the value in hundredths, so 10000 is 10,00 and 12345 is
        // 123,45.
        qint64 preco, valor;
        int decimais;
        bool trunca;
        // Counted in steps of the given decimals: 12345 is 12,345 with 3 and 1235 is 12,35 with 2.
        // At 2,99 a quantity of 0,334 comes to 0,99866, which rounds to 1,00 but is cut to 0,99,
        // so the cut case goes on to 0,335.
        qint64 quantidade;
    } casos[] = {
        {10000, 12345, 3, false, 12345}, // 123,45 at 10,00 → 12,345
        {3333, 1000, 3, false, 3000},    // 3 × 3,333 = 9,999 rounds to 10,00
        {3333, 1000, 3, true, 3001},     // cut, 9,99 is short: one step more
        {2990, 100, 3, false, 334},      {2990, 100, 3, true, 335},
        {1000, 0, 3, false, 0},          {10000, 12345, 2, false, 1235}, // fewer decimals: the step is 0,01
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.preco << " " << c.valor << " " << c.decimais << " " << c.trunca);
        EXPECT_EQ(QuantidadePorValor(c.preco, c.valor, c.decimais, c.trunca), c.quantidade);
    }
}

TEST_F(ConsultasDbf, ProdutoPorCodigoBarrasOuEtiquetaDeBalanca)
{
    Constroi();
    // Short codes are padded to five digits, so 1 finds 00001. A scale label has 13 digits and
    // starts with 2: in 2000003123453 the product is 00003 and 12345 is the value 123,45, which at
    // 10,00 gives 12,345. Typed codes and plain bar codes leave the quantity at 0.
    const struct {
        const char* digitado;
        const char* produto; // empty: not found, with the message
        double quantidade;
        bool balanca;
    } casos[] = {
        {"1", "00001", 0, false},
        {"00002", "00002", 0, false},
        {"7891000000028", "00002", 0, false},
        {"12345", "00005", 0, false}, // no product code 12345, but a bar code
        {"2000003123453", "00003", 12.345, true},
        {"2000003000502", "00003", 0.05, true}, // 0,50 at 10,00
        {"99", "", 0, false},
        {"2000009123453", "", 0, false}, // a label of no product: not a bar code either
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        if (!*c.produto)
            mensagens.Expect(T("Produto não encontrado!"), mtAlerta);
        std::unique_ptr<TProduto> p = dm->BuscaProduto(T(c.digitado));
        mensagens.VerifyAndClear();
        if (!*c.produto) {
            EXPECT_FALSE(p);
            continue;
        }
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetCodProd(), T(c.produto));
        EXPECT_DOUBLE_EQ(p->GetQuantidade(), c.quantidade);
        EXPECT_EQ(p->GetLidoEtiquetaBalanca(), c.balanca);
        EXPECT_EQ(p->GetCodAliquota(), T("01"));
        EXPECT_DOUBLE_EQ(p->GetAliquota(), 17);
        EXPECT_EQ(p->GetSitTributaria(), T("3"));
    }
}

TEST_F(ConsultasDbf, SemBalancaConfiguradaAEtiquetaEUmCodigoComum)
{
    conjunto->Inclui(T("Produto"), {{T("CODPROD"), T("00009")},
                                    {T("CODBARRA"), T("2000003123453")},
                                    {T("PRECO"), 1.0},
                                    {T("PERCICMS"), 17.0},
                                    {T("BASEICMS"), 100.0}});
    Constroi();
    // Set after Constroi because creating dm reads this setting from the tables and would replace
    // the value.
    ambiente.params().ParamPDV.IdenBalancaCodBarra = T("?");
    std::unique_ptr<TProduto> p = dm->BuscaProduto(T("2000003123453"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetCodProd(), T("00009"));
    EXPECT_FALSE(p->GetLidoEtiquetaBalanca());
}

TEST_F(ConsultasDbf, EtiquetaDePrecoDeProdutoSemPrecoERecusada)
{
    Constroi();
    // The label's value is turned into a quantity by the price, and a price of zero gives none.
    // The call warns and returns null.
    mensagens.Expect(T("O Produto 00004 está com preço zero e não pode ser vendido por código de preço."), mtAlerta);
    EXPECT_FALSE(dm->BuscaProduto(T("2000004012345")));
}

TEST_F(ConsultasDbf, ProdutoSemAliquotaNaImpressora)
{
    // The product exists, but its rate of 12% is not registered in the printer, so the lookup
    // warns and returns null.
    conjunto->Inclui(T("Produto"),
                     {{T("CODPROD"), T("00008")}, {T("PRECO"), 1.0}, {T("PERCICMS"), 12.0}, {T("BASEICMS"), 100.0}});
    Constroi();
    mensagens.Expect(T("O Produto 00008 Está com a Aliquota Inválida\rAlíquota 12-N não Cadastrada!!!"), mtAlerta);
    EXPECT_FALSE(dm->BuscaProduto(T("8")));
}

TEST_F(ConsultasDbf, ClientePorCodigoComZerosEEstados)
{
    // The city name is not in the customer's row: BuscaCliente follows CODCIDADE 00100 to Cidades.
    conjunto->Inclui(
        T("Cliente"),
        {{T("CODCLIENTE"), T("00012")}, {T("NOME"), T("CAU")}, {T("ATIVADO"), T("S")}, {T("CODCIDADE"), T("00100")}});
    conjunto->Inclui(T("Cliente"), {{T("CODCLIENTE"), T("00013")}, {T("NOME"), T("DUDA")}, {T("ATIVADO"), T("N")}});
    conjunto->Inclui(T("Cidades"), {{T("CODCIDADE"), T("00100")}, {T("CIDADE"), T("SANTOS")}, {T("ESTADO"), T("SP")}});
    Constroi();
    std::unique_ptr<TCliente> c = dm->BuscaCliente(T("12"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetCodCliente(), T("00012"));
    EXPECT_EQ(c->GetDescCidade(), T("SANTOS"));
    // An inactive customer and an unknown one both come back as null; only the message tells them
    // apart.
    mensagens.Expect(T("Este Cliente não está ativo!"), mtAlerta);
    EXPECT_FALSE(dm->BuscaCliente(T("13")));
    mensagens.Expect(T("Cliente não Cadastrado!"), mtAlerta);
    EXPECT_FALSE(dm->BuscaCliente(T("14")));
    for (const char* uf : {"AC", "AM", "AP", "RR", "SP", "TO"})
        EXPECT_TRUE(dm->VerificaEstado(T(uf))) << uf;
    for (const char* uf : {"", "XX", "sp", "BR"})
        EXPECT_FALSE(dm->VerificaEstado(T(uf))) << uf;
}

TEST_F(ConsultasDbf, NovoClienteDepoisDoMaiorOuNoMenorLivre)
{
    Constroi();
    TCliente novo;
    novo.SetNome(T("EVA"));
    novo.SetCGCCPF(T("123.456.789-01"));
    dm->CadastraCliente(novo);
    EXPECT_EQ(novo.GetCodCliente(), T("00004"));
    // ClienteAv is 99999 in this shop, so after 99998 no code is free at the top and the next
    // customer gets the lowest gap, 00002.
    conjunto->Inclui(T("Cliente"), {{T("CODCLIENTE"), T("99998")}, {T("NOME"), T("ULTIMO")}});
    TCliente outro;
    outro.SetCGCCPF(T("12.345.678/0001-90"));
    dm->CadastraCliente(outro);
    EXPECT_EQ(outro.GetCodCliente(), T("00002"));
    // mid(3) skips the customers the shop starts with. The rest come in record order; PESSOA_FJ
    // follows from the document, F for a CPF and J for a CNPJ, while the row added directly has
    // both columns blank.
    EXPECT_EQ(Colunas(*conjunto, T("Cliente"), {T("CODCLIENTE"), T("PESSOA_FJ"), T("ATIVADO")}).mid(3),
              (QStringList{T("00004 F S"), T("99998  "), T("00002 J S")}));
    mensagens.Expect(T("Cliente já cadastrado !\rCódigo do cliente: 00004"), mtAlerta);
    // The duplicate is found by document, and the message names the customer that already has it.
    EXPECT_TRUE(dm->VerificaClienteDuplicado(T("123.456.789-01")));
}

// Names the environment variable that turns the child test on. Its value is the till's letter,
// which then starts the names of the customers it registers.
const char* const kMarcadorCadastro = "VORPANE_CADASTRO_DBF";
constexpr int kCadastrosPorCaixa = 150;

// The child: one till registering customers one after another on the shop's tables.
TEST(CadastroDbfFilho, Filho)
{
    const QString nome = qEnvironmentVariable(kMarcadorCadastro);
    if (nome.isEmpty())
        GTEST_SKIP() << "runs only as a child of the customer register's test";
    SaleEnvironment env(IniLoja());
    MessageScript mensagens;
    plataforma::DefinePastaBase(qEnvironmentVariable("VORPANE_HOME"));
    // Resolves below the child's own base folder, where drives is a link to the shop's folder, so
    // both tills work on the same files.
    env.params().Conexao.CAMINHO = T("C:\\LOJA");
    TDmDBF dm;
    dm.Create();
    for (int i = 0; i < kCadastrosPorCaixa; ++i) {
        TCliente c;
        c.SetNome(nome + QString::number(i));
        dm.CadastraCliente(c);
    }
}

// Two tills, each in its own base folder over the same shop's tables.
TEST_F(ConsultasDbf, DuasCaixasCadastrandoAoMesmoTempoTomamCodigosDiferentes)
{
    const QStringList caixas = {T("A"), T("B")};
    for (const QString& caixa : caixas) {
        QDir().mkpath(ambiente.pasta.Path(caixa));
        ASSERT_TRUE(QFile::link(ambiente.pasta.Path(T("drives")), ambiente.pasta.Path(caixa + T("/drives"))));
    }
    // Sized before the threads start: each writes only its own element, so no lock is needed.
    std::vector<ChildRun> resultados(2);
    std::vector<std::thread> filhos;
    // i is captured by value because the loop changes it while the threads run; the rest is
    // captured by reference and outlives them thanks to the join.
    for (int i = 0; i < 2; ++i)
        filhos.emplace_back([&, i] {
            resultados[size_t(i)] = RunChildTest(kMarcadorCadastro, T("CadastroDbfFilho.Filho"),
                                                 ambiente.pasta.Path(caixas[i]), 120000, caixas[i]);
        });
    for (std::thread& f : filhos)
        f.join();
    // Must come after both joins: a failed ASSERT returns at once, and destroying a joinable
    // std::thread ends the program.
    for (const ChildRun& r : resultados)
        ASSERT_TRUE(r.passed) << r.output.toStdString();
    QStringList codigos;
    for (const QVariantMap& l : Linhas(*conjunto, T("Cliente")))
        codigos.append(l[T("CODCLIENTE")].toString());
    // The set drops repeats, so equal sizes mean that no code was given twice. The full count of 3
    // + 2 × 150 = 303 also shows that no registration was lost.
    const QSet<QString> distintos(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos.size(), 3 + 2 * kCadastrosPorCaixa);
    EXPECT_EQ(distintos.size(), codigos.size()) << codigos.join(u' ').toStdString();
}

TEST_F(ConsultasDbf, OperadorComDireitosEFilial)
{
    Constroi();
    EXPECT_FALSE(dm->BuscaOperador(T("2")));
    // Operator codes are padded to three digits. The lookup reaches beyond the returned object:
    // after it, Execucao.FilialUsuario in the shared settings holds 03.
    std::unique_ptr<TOperador> op = dm->BuscaOperador(T("1"));
    ASSERT_TRUE(op);
    EXPECT_EQ(op->GetCodigo(), T("001"));
    EXPECT_EQ(op->GetNomeUsuario(), T("MARIA"));
    EXPECT_TRUE(op->GetSangria());
    EXPECT_TRUE(op->GetSuprimento());
    EXPECT_TRUE(op->GetCancelaItem());
    EXPECT_FALSE(op->GetLeituraX());
    EXPECT_FALSE(op->GetBaixaReceber());
    EXPECT_EQ(op->GetCodVendedor(), QString());
    EXPECT_EQ(ambiente.params().Execucao.FilialUsuario, T("03"));
    // The seller's code is filled in only while this setting is on; before, the same operator came
    // back with it empty.
    ambiente.params().ParamEcf.VendedorOperador = true;
    EXPECT_EQ(dm->BuscaOperador(T("001"))->GetCodVendedor(), T("00007"));
}

TEST_F(ConsultasDbf, LimiteDeCreditoComDocumentosAbertos)
{
    conjunto->Inclui(T("Cliente"), {{T("CODCLIENTE"), T("00020")}, {T("NOME"), T("FLAVIA")}, {T("LIMCRED"), 100.0}});
    // Open debt is the value less what was paid, 70 - 10 = 60, which leaves 40 of the limit of
    // 100. The 500 in SITUACAO 2 is not counted.
    conjunto->Inclui(T("DocuRec"), {{T("CODCLIE"), T("00020")},
                                    {T("SITUACAO"), T("1")},
                                    {T("VALOR"), 70.0},
                                    {T("VALORPAGO"), 10.0},
                                    {T("DT_VENC"), QDate(2024, 3, 1)}});
    conjunto->Inclui(T("DocuRec"), {{T("CODCLIE"), T("00020")}, {T("SITUACAO"), T("2")}, {T("VALOR"), 500.0}});
    Constroi();
    // A purchase equal to what is left passes; one cent more is refused with the message.
    EXPECT_TRUE(dm->VerificaLimiteCredito(T("00020"), 40));
    mensagens.Expect(T("O valor deste documento ultrapassou o limite de crédito do cliente\r\"00020 - FLAVIA\".\r"
                       "Seu limite total é de R$ 100,00\rSeu limite disponivel é de R$ 40,00"),
                     mtAlerta);
    EXPECT_FALSE(dm->VerificaLimiteCredito(T("00020"), 40.01));
    EXPECT_TRUE(dm->VerificaLimiteCredito(T("00001"), 1000)) << "no limit set";
    // Due on the 1st, 14 days late on the 15th: more than the 5 days of grace.
    EXPECT_FALSE(dm->VerificaClienteSemAtraso(T("00020")));
    EXPECT_TRUE(dm->VerificaClienteSemAtraso(T("00001")));
    EXPECT_TRUE(dm->VerificaClienteSemAtraso(T("99999")));
}

TEST_F(ConsultasDbf, ParametrosDasTabelas)
{
    Constroi();
    const TParamsEcf& p = ambiente.params();
    EXPECT_EQ(p.ParamEcf.AtualizaEst, T("S"));
    EXPECT_EQ(p.ParamEcf.EncerramentoRapido, T("N"));
    EXPECT_EQ(p.ParamEcf.TpDocRecPad, T("A"));
    EXPECT_EQ(p.ParamEcf.DescontoItem, T("N"));
    EXPECT_EQ(p.ParamEcf.GrupoCombustivel, T("01"));
    EXPECT_EQ(p.ParaFat.CtaCxaVdVista, T("11001"));
    EXPECT_EQ(p.ParaFat.CtaCxaVdPre, T("11001"));
    EXPECT_EQ(p.ParamEcf.ContaCxaPrazo, T("22222"));
    // This and the next setting are what mark a scale label in the tests above: it begins with 2
    // and has 13 characters.
    EXPECT_EQ(p.ParamPDV.IdenBalancaCodBarra, T("2"));
    EXPECT_EQ(p.ParamPDV.TamanhoCodBarra, 13);
    EXPECT_EQ(p.ParamEcf.Carencia, 5);
    EXPECT_EQ(p.ParaCad.SenhaLibECF, T("LIBERA"));
    EXPECT_EQ(p.ClienteAv(), T("99999"));
    // A dBase column name has at most 10 characters and this one has 23, so the setting cannot
    // come from the tables.
    EXPECT_FALSE(p.ParamEcf.UsarNomeAdmNaFormaPagto) << "no dBase column can have that name";
}

TEST_F(ConsultasDbf, VendedorPrazoCartaoBancoEEmpresa)
{
    conjunto->Inclui(T("VendEnd"), {{T("CODVEND"), T("00007")}, {T("NOMEVEND"), T("JOAO")}, {T("COMISSAO"), 2.5}});
    conjunto->Inclui(T("CondPag"), {{T("CODPRAZO"), T("03")},
                                    {T("DESCPRAZO"), T("30/60")},
                                    {T("PRAZO1"), 30.0},
                                    {T("PRAZO2"), 60.0},
                                    {T("PERCENT1"), 50.0},
                                    {T("PERCENT2"), 50.0}});
    conjunto->Inclui(T("CardAdm"), {{T("ADMINISTRA"), T("07")},
                                    {T("DESCRICAO"), T("VISA")},
                                    {T("BANDEIRA"), T("1")},
                                    {T("CODCLIENTE"), T("00700")},
                                    {T("PERCENTUAL"), 97.0},
                                    {T("CODPRAZO"), T("03")}});
    conjunto->Inclui(T("Bancos"), {{T("CODBANCO"), T("0001")}, {T("NOMEBANCO"), T("BANCO UM")}});
    // Columns and fields do not match by name: GetCep gives CONTROLE4, and the company code comes
    // back as 00 although the row sets none.
    conjunto->Inclui(T("Empresa"), {{T("EMPRESA"), T("LOJA")},
                                    {T("CGC"), T("12.345.678/0001-90")},
                                    {T("EMPESTADO"), T("SP")},
                                    {T("CONTROLE4"), T("01000-000")}});
    Constroi();
    TTabelaAberta& vendEnd = *dm->Tabela(T("VendEnd"));
    // Another order is active before the search, so the check of TagAtiva shows that BuscaVendedor
    // restores what it found.
    vendEnd.AtivaTag(T("VendEnd2"));
    std::unique_ptr<TVendedor> v = dm->BuscaVendedor(T("7"));
    ASSERT_TRUE(v);
    EXPECT_EQ(v->GetNome(), T("JOAO"));
    EXPECT_DOUBLE_EQ(v->GetComissao(), 2.5);
    EXPECT_EQ(vendEnd.TagAtiva(), T("VendEnd2")) << "the grid's order is put back";
    mensagens.Expect(T("Vendedor não Cadastrado!"), mtAlerta);
    EXPECT_FALSE(dm->BuscaVendedor(T("8")));

    std::unique_ptr<TCartao> cartao = dm->BuscaCartao(T("7"));
    ASSERT_TRUE(cartao);
    EXPECT_EQ(cartao->GetNome(), T("VISA"));
    EXPECT_EQ(cartao->GetCodCliente(), T("00700"));
    // The discount is what PERCENTUAL leaves of 100: 100 - 97 = 3.
    EXPECT_DOUBLE_EQ(cartao->GetPercDesconto(), 3);
    EXPECT_EQ(cartao->GetTipoTef(), 1);
    EXPECT_EQ(cartao->GetBandeira(), 1) << "the card window sends the request by it";
    EXPECT_EQ(cartao->GetCondPag()->GetCodigo(), T("03"));
    EXPECT_EQ(cartao->GetCondPag()->Prazo(2), 60);
    // Missing records differ by lookup: a card gives null silently, a payment term gives an empty
    // record with a message, and an agreement gives an empty record silently.
    EXPECT_FALSE(dm->BuscaCartao(T("9")));
    mensagens.Expect(T("Prazo não Cadastrado!!!"), mtAlerta);
    EXPECT_EQ(dm->BuscaCondPag(T("9"))->GetCodigo(), QString()) << "the empty record, not null";
    EXPECT_EQ(dm->BuscaConvenio(T("1"))->GetCodConvenio(), QString());

    // Starts with old text to show both outcomes: a found bank replaces it and a missing one
    // clears it.
    QString banco = T("velho");
    dm->BuscaBanco(T("1"), banco);
    EXPECT_EQ(banco, T("BANCO UM"));
    dm->BuscaBanco(T("2"), banco);
    EXPECT_EQ(banco, QString());
    std::unique_ptr<TEmpresa> empresa = dm->BuscaEmpresa();
    EXPECT_EQ(empresa->GetCodEmpresa(), T("00"));
    EXPECT_EQ(empresa->GetNomeEmpresa(), T("LOJA"));
    EXPECT_EQ(empresa->GetCep(), T("01000-000"));
}

TEST_F(ConsultasDbf, LeiauteDoLeitorDeCheques)
{
    Constroi();
    TConfLeitor novo;
    novo.SetBanco(T("0237"));
    novo.SetNumDigConta(T("7"));
    novo.SetInicioConta(T("12"));
    dm->InsereConfLeitor(novo);
    TConfLeitor lido;
    // Bank codes have four digits, so 237 is looked up as 0237.
    dm->BuscaConfLeitor(T("237"), lido);
    EXPECT_EQ(QStringList({lido.GetBanco(), lido.GetNumDigConta(), lido.GetInicioConta()}),
              QStringList({T("0237"), T("7"), T("12")}));
    novo.SetNumDigConta(T("8"));
    dm->AtualizaConfLeitor(novo);
    dm->BuscaConfLeitor(T("0237"), lido);
    EXPECT_EQ(lido.GetNumDigConta(), T("8"));
    // lido still holds bank 0237 here, so an empty bank shows that a failed lookup clears the
    // object.
    dm->BuscaConfLeitor(T("0001"), lido);
    EXPECT_EQ(lido.GetBanco(), QString());
}

TEST_F(ConsultasDbf, OrcamentoEPedidoComSeusItens)
{
    // The percentage comes off first and the fixed discount after it: 120 × 0.9 - 2 = 106. The
    // other order would give 106.2.
    conjunto->Inclui(T("OrcCabe"), {{T("CODORC"), T("00001")},
                                    {T("CODCLIE"), T("00003")},
                                    {T("DESCPERC"), 10.0},
                                    {T("DESCONTO"), 2.0},
                                    {T("FATURADO"), false}});
    conjunto->Inclui(T("OrcCabe"), {{T("CODORC"), T("00002")}, {T("FATURADO"), true}});
    conjunto->Inclui(
        T("OrcItem"),
        {{T("CODORC"), T("00001")}, {T("CODPROD"), T("00001")}, {T("VALORUNIT"), 60.0}, {T("QUANTIDADE"), 2.0}});
    // With ValidarEst at S these 60 units exceed the stock of 00002, so the quote comes back
    // without the item.
    conjunto->Inclui(
        T("OrcItem"),
        {{T("CODORC"), T("00001")}, {T("CODPROD"), T("00002")}, {T("VALORUNIT"), 40.0}, {T("QUANTIDADE"), 60.0}});
    conjunto->Inclui(T("PedidoC"), {{T("CODPEDIDO"), T("A00012")}, {T("CODCLIENTE"), T("00001")}, {T("DESCVLR"), 1.0}});
    conjunto->Inclui(T("PedidoI"), {{T("CODPEDIDO"), T("A00012")},
                                    {T("CODPROD"), T("00005")},
                                    {T("VLRUNIT"), 4.5},
                                    {T("QUANTIDADE"), 3.0},
                                    {T("ALIQICMS"), 12.0},
                                    {T("BASEICMS"), 100.0}});
    Constroi();
    ambiente.params().ParamEcf.ValidarEst = T("S");
    mensagens.Expect(T("O Produto 00002 - FEIJAO\rnão possui estoque suficiente!!!"), mtAlerta);
    std::unique_ptr<TOrcamento> orc = dm->BuscaOrcamento(T("1"), T("01"));
    ASSERT_TRUE(orc);
    EXPECT_EQ(orc->GetCodCliente(), T("00003"));
    EXPECT_DOUBLE_EQ(orc->GetTotal(), 0.9 * 120 - 2) << "the item short of stock is left out";
    mensagens.Expect(T("Este Orçamento já está faturado!"), mtAlerta);
    EXPECT_FALSE(dm->BuscaOrcamento(T("2"), T("01")));
    mensagens.Expect(T("Não foi possível encontrar o Orçamento!"), mtAlerta);
    EXPECT_FALSE(dm->BuscaOrcamento(T("3"), T("01")));

    // Type 55 keeps the letter and pads the digits, A12 to A00012. The total is 3 × 4.5 = 13.5:
    // DESCVLR is not taken off.
    std::unique_ptr<TPedido> pedido = dm->BuscaPedido(T("55"), T("A12"), T("01"));
    ASSERT_TRUE(pedido);
    EXPECT_EQ(pedido->GetCodigo(), T("A00012"));
    EXPECT_EQ(pedido->GetNomeCliente(), T("ANA"));
    EXPECT_DOUBLE_EQ(pedido->GetTotal(), 13.5);
    mensagens.Expect(T("Não foi possível encontrar o Pedido!"), mtAlerta);
    EXPECT_FALSE(dm->BuscaPedido(T("51"), T("12"), T("01"))) << "type 51 looks for 000012";
    // From here the rate comes from the order's item and not from the product: 12% is not
    // registered, so the item is dropped and the list is empty, not null.
    ambiente.params().ParamEcf.UsarIcmsPedido = T("S");
    mensagens.Expect(T("Alíquota 12-N  não Cadastrada!!!"), mtAlerta);
    EXPECT_EQ(dm->BuscaItensPedido(T("A00012"), T("55"), QString(), QString())->NumeroItens(), 0);
}

// Builds the shop without the optional columns. Opcoes is static because it supplies the base
// class's argument, before this object's own part exists.
class ParametrosSemOpcionais : public VendaLoja {
protected:
    ParametrosSemOpcionais() : VendaLoja(Opcoes()) {}
    static OpcoesLoja Opcoes()
    {
        OpcoesLoja o;
        o.conjunto.colunasOpcionais = false;
        return o;
    }
};

TEST_F(ParametrosSemOpcionais, ColunasAusentesFicamNoPadraoESenhaVemDoIni)
{
    Constroi();
    const TParamsEcf& p = ambiente.params();
    // Defaults differ by setting: AlterarDescAcre falls back to S, its neighbours to N and
    // Carencia to 0.
    EXPECT_EQ(p.ParamEcf.AlterarPrazo, T("N"));
    EXPECT_EQ(p.ParamEcf.AlterarDescAcre, T("S"));
    EXPECT_EQ(p.ParamEcf.CalculaJurosMedio, T("N"));
    EXPECT_EQ(p.ParamEcf.Carencia, 0);
    EXPECT_TRUE(p.ParamEcf.DadosClienteConfigManual.isEmpty());
    EXPECT_TRUE(p.ParaCad.SenhaLibECF.isEmpty()) << "no column, no key: nothing releases";
    // dm is released before the INI changes and built again to load it. p stays valid because the
    // settings belong to ambiente, not to dm.
    dm.reset();
    plataforma::WinIniFile(ambiente.pasta.Path(T("VorpaneECF.Ini")))
        .WriteString(T("LOCALCONFIG"), T("SENHALIBECF"), T("DOINI"));
    Constroi();
    EXPECT_EQ(p.ParaCad.SenhaLibECF, T("DOINI"));
}

} // namespace
