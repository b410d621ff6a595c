// Lookup lists, grades and groups on a seeded till database: each list's rows, filter
// and order.
#include "data/sql/uDmFireBird.h"

#include "core/interfaces/classZuvImp.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classEncerramento.h"
#include "core/registros/classProduto.h"
#include "data/firebird/DataSetPesquisa.h"

#include "CadastroTeste.h"
#include "harness/FixedClock.h"

#include <gtest/gtest.h>

namespace {

using sql::teste::CadastroTeste;
using Linha = TestDatabase::Linha;

QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// Fixture for the lookup lists: each test inserts rows, asks the module for a list and compares it
// through Linhas as joined text. Some lists depend on the current client, which the module finds
// through the fiscal printer's closing record, so a printer with an empty client is installed for
// every test. The clock stands at 10 March 2026, because promotions depend on the date.
class DmListasTest : public ::testing::Test {
protected:
    DmListasTest()
    {
        // The chain is printer, closing record, client. Each object is handed over to the one
        // above it, so later access goes through the printer.
        auto impressora = std::make_unique<TZuvImp>();
        impressora->DefineEncerramento(std::make_unique<TEncerramento>());
        impressora->Encerramento()->SetCliente(std::make_unique<TCliente>());
        Contexto().InstalaImpressoraFiscal(std::move(impressora));
    }
    // This body runs before the members are destroyed, so the printer is removed while m still
    // exists.
    ~DmListasTest() override { Contexto().InstalaImpressoraFiscal(nullptr); }
    TCliente& Cliente() { return *ImpressoraFiscal()->Encerramento()->GetCliente(); }
    // The listed columns of every row, joined by "|".
    static QStringList Linhas(QAbstractItemModel* modelo, const QStringList& campos)
    {
        // The cast is not checked: the model passed in must really be a TDataSetPesquisa, as the
        // module's lists are.
        auto* ds = static_cast<TDataSetPesquisa*>(modelo);
        // Has to come before rowCount, so that the loop covers the whole result.
        ds->BuscaTudo();
        QStringList r;
        // Cells are read as display text, so expected numbers appear in local format, such as
        // 1.234,50, and a null would be an empty piece between the bars.
        for (int i = 0; i < ds->rowCount(); ++i) {
            QStringList l;
            for (const QString& c : campos)
                l << ds->data(ds->index(i, ds->IndiceCampo(c))).toString();
            r << l.join(u'|');
        }
        return r;
    }
    void Insere(const char* tabela, const std::vector<Linha>& linhas) { m.banco.Insere(T(tabela), linhas); }

    // Declared before m, so the time is already fixed when m is built and still fixed when it is
    // destroyed.
    FixedClockGuard relogio{QDateTime(QDate(2026, 3, 10), QTime(9, 0))};
    CadastroTeste m;
};

TEST_F(DmListasTest, CondicoesDePagamento)
{
    Insere("Condpag", {{{T("CodPrazo"), T("000")}, {T("Descricao"), T("A VISTA")}},
                       {{T("CodPrazo"), T("030")}, {T("Descricao"), T("30 DIAS")}}});
    // This client has its own payment term, 030, and a weekday in diasemanal.
    Insere("ClienteAut", {{{T("CodCliente"), T("00000007")},
                           {T("UsaNotinhas"), T("S")},
                           {T("codprazo"), T("030")},
                           {T("tipopagto"), 2},
                           {T("diasemanal"), 4}}});
    // Without UsaPosto the client's data plays no part and both conditions are listed.
    EXPECT_EQ(Linhas(m.dm.AbreCondPag(), {T("CODPRAZO"), T("Descricao")}).size(), 2);
    m.params().ParamEcf.UsaPosto = T("S");
    // The client carries the short code 7, while its row has 00000007; the list finds it all the
    // same.
    Cliente().SetCodCliente(T("7"));
    Cliente().SetUsaNotinhas(true);
    // Only the client's own term remains, and its description gives way to the weekday: counting
    // from Sunday as 1, the stored 4 is Quarta-feira.
    EXPECT_EQ(Linhas(m.dm.AbreCondPag(), {T("CODPRAZO"), T("Descricao")}), QStringList{T("030|Quarta-feira")});
    const TDescricaoLookup l = m.dm.ConfiguraLookupCondPag();
    EXPECT_EQ(l.campoChave, T("CODPRAZO"));
    EXPECT_EQ(l.camposLista, T("Descricao"));
}

TEST_F(DmListasTest, ConveniosECartoes)
{
    // The type separates the lists: rows with 2 are agreements and rows with 1 are cards. A row
    // without Desativado counts as active, and ALFA, with S, must never appear.
    Insere("CartCon",
           {{{T("Codigo"), T("0001")}, {T("Nome"), T("ZETA")}, {T("tipo"), T("2")}},
            {{T("Codigo"), T("0002")}, {T("Nome"), T("CTF")}, {T("tipo"), T("2")}},
            {{T("Codigo"), T("0003")}, {T("Nome"), T("ALFA")}, {T("tipo"), T("2")}, {T("Desativado"), T("S")}},
            {{T("Codigo"), T("0010")}, {T("Nome"), T("VISA")}, {T("tipo"), T("1")}, {T("Bandeira"), T("9")}},
            {{T("Codigo"), T("0011")}, {T("Nome"), T("DIAL")}, {T("tipo"), T("1")}, {T("Bandeira"), T("1")}}});
    // Ordered by name: CTF comes before ZETA although it was inserted later.
    const QStringList todos{T("0002|CTF"), T("0001|ZETA")};
    EXPECT_EQ(Linhas(m.dm.RetornaDsConvenios(), {T("Codigo"), T("Nome")}), todos);
    m.params().ParamEcf.UsaPosto = T("S");
    EXPECT_EQ(Linhas(m.dm.RetornaDsConvenios(), {T("Codigo")}), (QStringList{T("0002"), T("0001")}))
        << "sem paraposto nada é excluído";
    Insere("ParaPosto", {{{T("Id"), 1}, {T("CodConvenioCTF"), T("0002")}}});
    // Once ParaPosto names 0002 as the CTF agreement, that agreement is hidden unless the current
    // client may use it; here no client is set yet.
    EXPECT_EQ(Linhas(m.dm.RetornaDsConvenios(), {T("Codigo")}), QStringList{T("0001")}) << "sem cliente";
    Insere("ClienteAut", {{{T("CodCliente"), T("00000007")}, {T("usactf"), T("S")}}});
    Cliente().SetCodCliente(T("00000007"));
    // The client's usactf is S, so the CTF agreement returns to the list.
    EXPECT_EQ(Linhas(m.dm.RetornaDsConvenios(), {T("Codigo"), T("Nome")}), todos);

    // DIAL stays out until USAGERENCDIAL is set; the same rows then give both cards.
    EXPECT_EQ(Linhas(m.dm.RetornaDsCartoes(), {T("Nome")}), QStringList{T("VISA")});
    m.params().Tef.USAGERENCDIAL = true;
    EXPECT_EQ(Linhas(m.dm.RetornaDsCartoes(), {T("Nome")}), (QStringList{T("DIAL"), T("VISA")}));
}

TEST_F(DmListasTest, VendedoresMidiasFinanceirasEmpresasCidades)
{
    // One row for each reason: ANA belongs to company 01, BIA has an empty company and fits too,
    // DUDA belongs to another company, CAIO has a null Ativo and EVA is inactive.
    Insere("Vendend",
           {{{T("CodVendedor"), T("0001")}, {T("Nome"), T("ANA")}, {T("CodEmpresa"), T("01")}, {T("Ativo"), T("S")}},
            {{T("CodVendedor"), T("0002")}, {T("Nome"), T("BIA")}, {T("CodEmpresa"), T("")}, {T("Ativo"), T("S")}},
            {{T("CodVendedor"), T("0003")}, {T("Nome"), T("CAIO")}, {T("CodEmpresa"), T("01")}},
            {{T("CodVendedor"), T("0004")}, {T("Nome"), T("DUDA")}, {T("CodEmpresa"), T("02")}, {T("Ativo"), T("S")}},
            {{T("CodVendedor"), T("0005")}, {T("Nome"), T("EVA")}, {T("Ativo"), T("N")}}});
    QStringList vendedores = Linhas(m.dm.RetornaDsVendedores(), {T("CodVendedor")});
    // Sorted here because the test fixes which sellers are listed, not their order.
    vendedores.sort();
    EXPECT_EQ(vendedores, (QStringList{T("0001"), T("0002")})) << "Ativo nulo fica fora";
    EXPECT_EQ(m.dm.ConfiguraLookupVendedores().camposLista, T("CodVendedor;Nome"));

    Insere("TiposMidia", {{{T("CodigoMidia"), T("01")}, {T("DescricaoMidia"), T("RADIO")}, {T("Ativo"), T("S")}},
                          {{T("CodigoMidia"), T("02")}, {T("DescricaoMidia"), T("TV")}, {T("Ativo"), T("N")}}});
    EXPECT_EQ(Linhas(m.dm.RetornaDsMidias(), {T("DescricaoMidia")}), QStringList{T("RADIO")});
    Insere("Financeira", {{{T("CodFinanceira"), T("02")}, {T("Descricao"), T("BETA")}},
                          {{T("CodFinanceira"), T("01")}, {T("Descricao"), T("ALFA")}}});
    // The lookup description carries its model in fonte, so the list is read from there. The rows
    // were inserted in reverse, so the order comes from the query.
    EXPECT_EQ(Linhas(m.dm.ConfiguraLookupFinanceiras().fonte, {T("CodFinanceira")}), (QStringList{T("01"), T("02")}));
    Insere("Filiais", {{{T("CodEmpresa"), T("01")}, {T("NomeEmpresa"), T("LOJA")}}});
    EXPECT_EQ(Linhas(m.dm.ConfiguraLookupEmpresas().fonte, {T("NomeEmpresa")}), QStringList{T("LOJA")});
    Insere("Cidades", {{{T("CodCidade"), T("2")}, {T("Cidade"), T("MARINGA")}, {T("Estado"), T("PR")}},
                       {{T("CodCidade"), T("1")}, {T("Cidade"), T("LONDRINA")}, {T("Estado"), T("PR")}},
                       {{T("CodCidade"), T("3")}, {T("Cidade"), T("SANTOS")}, {T("Estado"), T("SP")}}});
    // SANTOS is dropped for its state, and the two cities of PR come in order although they were
    // inserted the other way round.
    EXPECT_EQ(Linhas(m.dm.ConfiguraLookupCidades(T("PR")).fonte, {T("Cidade")}),
              (QStringList{T("LONDRINA"), T("MARINGA")}));
}

TEST_F(DmListasTest, PromocoesComDddNuOuEntreAspas)
{
    // The store's area code is the start of its telephone: 4333221100 gives 43.
    Insere("Filiais", {{{T("CodEmpresa"), T("01")}, {T("telefone"), T("4333221100")}}});
    // Every promotion is valid for the whole of 2026, which includes the fixed date, so only the
    // area code can tell them apart.
    auto promo = [](int cod, const char* desc, const QVariant& ddd) {
        return Linha{{T("CODPROMO"), cod},
                     {T("DESCPROMO"), T(desc)},
                     {T("DATAINICIAL"), QDate(2026, 1, 1)},
                     {T("DATAFINAL"), QDate(2026, 12, 31)},
                     {T("DDDPROMOCAO"), ddd}};
    };
    Insere("PROMOCAOCLARO", {promo(1, "NUA", T("43")), promo(2, "ASPAS", T("\"43\"")), promo(3, "OUTRO", T("11")),
                             promo(4, "TODOS", QVariant())});
    // The operator's name in lower case still leads to the rows of PROMOCAOCLARO.
    m.params().ParaWEB.NomeOperadora = T("claro");
    // The quoted and the bare 43 both match, a null area code is valid everywhere, and 11 is left
    // out. The order follows the plain description, so 2 - ASPAS comes before 1 - NUA.
    EXPECT_EQ(Linhas(m.dm.RetornaDsPromocoes(), {T("DESCRICAO")}),
              (QStringList{T("2 - ASPAS"), T("1 - NUA"), T("4 - TODOS")}));
}

TEST_F(DmListasTest, PrecosDaOperadoraPelaUltimaVigencia)
{
    Insere("TipoVenda", {{{T("CodTVenda"), T("01")}, {T("Descricao"), T("PLANO")}, {T("TipoPlano"), T("4")}}});
    // The rows share the whole key and differ only in start date and price, so the price returned
    // tells which period was chosen.
    auto preco = [](const QDate& inicio, double valor) {
        return Linha{{T("Referencia"), T("CEL1")},  {T("CodTVenda"), T("01")}, {T("NumeroParcelas"), 0},
                     {T("Tabela"), T("T1")},        {T("CodPromo"), 0},        {T("CodServ"), T("S1")},
                     {T("InicioVigencia"), inicio}, {T("Preco"), valor}};
    };
    Insere("PrecoOperadora",
           {preco(QDate(2026, 1, 1), 100), preco(QDate(2026, 3, 1), 90), preco(QDate(2026, 4, 1), 80)});
    // On 10 March the January and March periods have begun and the April one has not; the latest
    // one begun wins, at 90.
    EXPECT_EQ(Linhas(m.dm.RetornaDsPrecosOperadora(T("CEL1"), T("T1"), T("S1"), 0, QDate(2026, 3, 10)), {T("Preco")}),
              QStringList{T("90")});
    // On 1 February only the January period has begun, so the price is 100.
    EXPECT_EQ(Linhas(m.dm.RetornaDsPrecosOperadoraPromocao(T("CEL1"), T("T1"), T("S1"), 0, 0, QDate(2026, 2, 1)),
                     {T("Preco")}),
              QStringList{T("100")});
    // This list takes no date, so all three periods appear, the future one included.
    EXPECT_EQ(m.dm.RetornaDsPrecosPromocao(T("CEL1"), T("T1"), 0)->rowCount(), 3);
}

TEST_F(DmListasTest, FormasDePagamentoDoEcf)
{
    // The answer is whether there are any payment forms, not how many.
    EXPECT_FALSE(m.dm.ContaFormasPagtoEcf());
    Insere("FORMAPAGTOECF", {{{T("CODIGO"), T("02")}, {T("DESCRICAO"), T("CARTAO")}},
                             {{T("CODIGO"), T("01")}, {T("DESCRICAO"), T("DINHEIRO")}}});
    EXPECT_TRUE(m.dm.ContaFormasPagtoEcf());
    // CARTAO comes ahead of DINHEIRO although its code is higher, so the list is not ordered by
    // code.
    EXPECT_EQ(Linhas(m.dm.RetornaDsFormasPagtoEcf(), {T("CODIGO")}), (QStringList{T("02"), T("01")}));
}

// Carriers by name; invoice operations of the invoicing kinds only, by description.
TEST_F(DmListasTest, TransportadorasEOperacoesDaNota)
{
    // Names and codes run in opposite directions, so an order by code would give a different
    // result.
    Insere("TRANSPT", {{{T("codtranspt"), T("0002")}, {T("NOME"), T("BETA")}},
                       {{T("codtranspt"), T("0001")}, {T("NOME"), T("ZETA")}}});
    std::vector<Linha> operacoes;
    // The code is O followed by the kind, so the result shows directly which kinds passed. Kinds 5
    // and D must be filtered out.
    for (const char* tipo : {"1", "2", "3", "4", "C", "5", "D"})
        operacoes.push_back({{T("CodOper"), T("O") + T(tipo)},
                             {T("descricao"), T("OPER ") + T(tipo)},
                             {T("nop"), T("5102/0000")},
                             {T("tpoperacao"), T(tipo)}});
    Insere("CdOperc", operacoes);
    QAbstractItemModel* transportadoras = m.dm.AbreTransportadoras();
    EXPECT_EQ(Linhas(transportadoras, {T("codtranspt"), T("nome")}), (QStringList{T("0002|BETA"), T("0001|ZETA")}));
    // RetornaDsTransportadoras hands back the very model that AbreTransportadoras opened, not a
    // second one.
    EXPECT_EQ(m.dm.RetornaDsTransportadoras(), transportadoras);
    EXPECT_EQ(
        Linhas(m.dm.RetornaDsOperacoesNota(), {T("codoper"), T("nop")}),
        (QStringList{T("O1|5102/0000"), T("O2|5102/0000"), T("O3|5102/0000"), T("O4|5102/0000"), T("OC|5102/0000")}));
}

TEST_F(DmListasTest, GradesEGrupos)
{
    // The products use different kinds of grade: with 1 the code is looked up whole in Grade, with
    // 3 it joins two SubGrade codes, so 0203 means 02 followed by 03.
    m.Produto(T("000001"), {{T("Grade"), 1}, {T("Preco"), 10.0}, {T("CodGrupo"), T("G1")}});
    m.Produto(T("000002"), {{T("Grade"), 3}, {T("Preco"), 20.0}, {T("CodGrupo"), T("G1")}});
    Insere("GruProd", {{{T("CodGrupo"), T("G1")}, {T("Descricao"), T("BEBIDAS")}}});
    Insere("Grade", {{{T("CodGrade"), T("0001")}, {T("Descricao"), T("P")}},
                     {{T("CodGrade"), T("0002")}, {T("Descricao"), T("G")}}});
    Insere("SubGrade", {{{T("CodSubGrade"), T("02")}, {T("DescSubGrade"), T("AZUL")}},
                        {{T("CodSubGrade"), T("03")}, {T("DescSubGrade"), T("M")}}});
    Insere("ProdGrade", {{{T("CodProd"), T("000001")}, {T("CodGrade"), T("0001")}, {T("PrecoGrade"), 1234.5}},
                         {{T("CodProd"), T("000001")}, {T("CodGrade"), T("0002")}, {T("PrecoGrade"), 0.0}},
                         {{T("CodProd"), T("000002")}, {T("CodGrade"), T("0203")}, {T("PrecoGrade"), 0.0}}});
    // Grade 0001 shows its own price. Grade 0002 has a price of zero, which counts as none, so the
    // product's 10,00 appears.
    EXPECT_EQ(Linhas(m.dm.PesquisaGrades(T("000001"), 1), {T("Codigo"), T("Grade"), T("PrecoGrade")}),
              (QStringList{T("0001|P|1.234,50"), T("0002|G|10,00")}));

    TProduto item;
    item.SetCodProd(T("000002"));
    item.SetGrade(3);
    // Deliberately not the 20.0 stored for the product, so the check below shows which of the two
    // prices was used.
    item.SetPrecoBase(19.0);
    QStringList grades;
    // An empty grade code asks for the list of choices; each entry is the code followed by both
    // descriptions, 02 giving AZUL and 03 giving M.
    m.dm.CarregaGradesProduto(grades, QString(), item);
    EXPECT_EQ(grades, QStringList{T("0203-AZUL-M")});
    // With a code given, the call sets the grade and the price on the item itself.
    m.dm.CarregaGradesProduto(grades, T("0203"), item);
    EXPECT_EQ(item.GetCodGrade(), T("0203"));
    EXPECT_DOUBLE_EQ(item.GetPreco(), 19.0) << "sem preço de grade: o preço base";

    TColProdutos itens;
    // Both products belong to group G1, so the group must be named once and not twice.
    for (const char* cod : {"000001", "000002"}) {
        auto p = std::make_unique<TProduto>();
        p->SetCodProd(T(cod));
        itens.AdicionaItem(std::move(p));
    }
    QString grupos = T("lixo");
    m.dm.BuscaGruposProdutos(itens, grupos);
    // The previous text is replaced, and each group is followed by a semicolon and a space, the
    // last one too.
    EXPECT_EQ(grupos, T("BEBIDAS; "));
}

} // namespace
