// Product lookup on a till database: every road of the search in its order, the grade and
// serial roads, the company's price and tax rows, scale labels and the lookup's messages.
#include "data/sql/uDmFireBird.h"

#include "core/config/FuncoesNumeros.h"
#include "core/registros/classProduto.h"
#include "data/sql/ProdutoSql.h"

#include "CadastroTeste.h"
#include "PaginasLidas.h"
#include "harness/MessageScript.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

namespace {

using sql::teste::CadastroTeste;
using Linha = TestDatabase::Linha;

// Looks products up by what a cashier types or scans and checks three results: the product
// returned, the messages shown and, where the order matters, the statements that ran. Each test
// registers products with related rows, sets the parameters that open or close a road of the
// search, and calls BuscaProduto. The recorded statements are emptied before a lookup whose
// searches are compared, since Buscas reports what ran since the previous reading. Messages have
// to be scripted before the call that raises them. A derived fixture adds the scale label
// settings.
const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

class DmProdutosTest : public ::testing::Test {
protected:
    // The product searches run since the last call, as "C:000123", "R:123", "F:123" or
    // "G:000123/0102", in their order.
    QStringList Buscas()
    {
        // Takes the key name and its value from the recorded statement. The value ends at the next
        // quote, so a key containing an apostrophe would come out cut short.
        static const QRegularExpression chave(QStringLiteral("(PCODPROD|PREFERENCIA|PREFFABRICANTE)='([^']*)'"));
        static const QRegularExpression grade(QStringLiteral("PCODGRADE='([^']*)'"));
        QStringList r;
        // Picks the product searches by a piece of their SQL text. If that select is reworded,
        // this list comes back empty and the comparisons fail.
        for (const QString& c : m.Comandos(QStringLiteral(" as Preco from Produto p "))) {
            const auto k = chave.match(c);
            const auto g = grade.match(c);
            const QString nome = k.captured(1);
            // The grade is tested first because a grade search carries a product code too. A
            // statement with none of the known keys falls through to C with an empty value.
            const QString letra = g.hasMatch()                              ? QStringLiteral("G")
                                  : nome == QLatin1String("PREFERENCIA")    ? QStringLiteral("R")
                                  : nome == QLatin1String("PREFFABRICANTE") ? QStringLiteral("F")
                                                                            : QStringLiteral("C");
            // The grade is added only when present: a plain code gives "C:000123", a grade search
            // "G:000123/0102".
            r << letra + u':' + k.captured(2) + (g.hasMatch() ? u'/' + g.captured(1) : QString());
        }
        return r;
    }

    CadastroTeste m;
};

TEST_F(DmProdutosTest, OrdemDaPesquisaDecideQuaisBuscasRodam)
{
    // Each product is reachable in a different way: 000900 by the manufacturer's reference, 000901
    // by its code or a seven-digit reference, 000902 by a reference of exactly 20 letters.
    m.Produto(QStringLiteral("000900"), {{QStringLiteral("RefFabricante"), QStringLiteral("123")}});
    m.Produto(QStringLiteral("000901"), {{QStringLiteral("Referencia"), QStringLiteral("1234567")}});
    m.Produto(QStringLiteral("000902"), {{QStringLiteral("Referencia"), QStringLiteral("ABCDEFGHIJKLMNOPQRST")}});
    struct Caso {
        const char* nome;
        QString ordem;
        QString digitado;
        QStringList buscas;
        QString achado;
    };
    // With RCF, "123" misses as a reference, misses as code 000123 and hits as a manufacturer's
    // reference, so three searches run. With CRF, "901" becomes 000901, hits at once and ends the
    // lookup after one. Texts of 7 and 25 characters skip the code, which has six, and go straight
    // to the reference.
    const Caso casos[] = {
        {"RCF tenta as tres chaves",
         QStringLiteral("RCF"),
         QStringLiteral("123"),
         {QStringLiteral("R:123"), QStringLiteral("C:000123"), QStringLiteral("F:123")},
         QStringLiteral("000900")},
        {"CRF com 7 caracteres nunca busca por codigo",
         QStringLiteral("CRF"),
         QStringLiteral("1234567"),
         {QStringLiteral("R:1234567")},
         QStringLiteral("000901")},
        {"25 caracteres valem pelos 20 primeiros",
         QStringLiteral("CRF"),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"),
         {QStringLiteral("R:ABCDEFGHIJKLMNOPQRST")},
         QStringLiteral("000902")},
        {"codigo curto preenchido com zeros",
         QStringLiteral("CRF"),
         QStringLiteral("901"),
         {QStringLiteral("C:000901")},
         QStringLiteral("000901")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        m.params().ParaPesq.Chave3 = c.ordem;
        // Discards the statements recorded by the inserts and by the previous case.
        m.Comandos();
        auto p = m.dm.BuscaProduto(c.digitado);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->GetCodProd(), c.achado);
        // Comparing the whole list also catches an extra search made after the product was found.
        EXPECT_EQ(Buscas(), c.buscas);
    }
}

TEST_F(DmProdutosTest, CodigoDeBarrasDaGradeDecideMesmoSemProduto)
{
    m.params().ParaFat.ControleGrade = S;
    m.params().ParaFat.PrecoPorFilial = true;
    // GB1 is both the product's reference and the bar code of its grade, so only the order of the
    // roads decides which one answers.
    m.Produto(QStringLiteral("000500"),
              {{QStringLiteral("Grade"), 1}, {QStringLiteral("Referencia"), QStringLiteral("GB1")}});
    // The row leads to product 000500 and grade 0102, the pair that shows up in the expected
    // search.
    m.banco.Insere(QStringLiteral("ProdGrade"), {{{QStringLiteral("CodProd"), QStringLiteral("000500")},
                                                  {QStringLiteral("CodGrade"), QStringLiteral("0102")},
                                                  {QStringLiteral("CodBarra"), QStringLiteral("GB1")}}});
    MessageScript script; // no PrecoFilial row: nil, and no message of its own
    m.Comandos();
    EXPECT_FALSE(m.dm.BuscaProduto(QStringLiteral("GB1")));
    EXPECT_EQ(Buscas(), QStringList{QStringLiteral("G:000500/0102")}) << "the reference GB1 is never tried";
}

TEST_F(DmProdutosTest, GradeDeDezCaracteresParaTiposUmETres)
{
    m.params().ParaFat.ControleGrade = S;
    // Four decimals make it possible to tell the stored price from the rounded one.
    m.Produto(QStringLiteral("000123"), {{QStringLiteral("Grade"), 1}, {QStringLiteral("Preco"), 12.3456}});
    m.Produto(QStringLiteral("000124"), {{QStringLiteral("Grade"), 3}, {QStringLiteral("Preco"), 12.3456}});
    // A type 1 product takes its grade description from this row, by the full code 0102.
    m.banco.Insere(QStringLiteral("Grade"), {{{QStringLiteral("CodGrade"), QStringLiteral("0102")},
                                              {QStringLiteral("Descricao"), QStringLiteral("AZUL M")}}});
    // A type 3 product builds its description from two rows: 0102 is split into 01, P, and 02,
    // VERDE, giving "P VERDE".
    m.banco.Insere(QStringLiteral("SubGrade"), {{{QStringLiteral("CodSubGrade"), QStringLiteral("01")},
                                                 {QStringLiteral("DescSubGrade"), QStringLiteral("P")}},
                                                {{QStringLiteral("CodSubGrade"), QStringLiteral("02")},
                                                 {QStringLiteral("DescSubGrade"), QStringLiteral("VERDE")}}});
    // The grade of 000123 has a price of its own, 15.00. The zero for 000124 means no price and
    // sends the lookup back to the product's.
    m.banco.Insere(QStringLiteral("ProdGrade"), {{{QStringLiteral("CodProd"), QStringLiteral("000123")},
                                                  {QStringLiteral("CodGrade"), QStringLiteral("0102")},
                                                  {QStringLiteral("PrecoGrade"), 15.0}},
                                                 {{QStringLiteral("CodProd"), QStringLiteral("000124")},
                                                  {QStringLiteral("CodGrade"), QStringLiteral("0102")},
                                                  {QStringLiteral("PrecoGrade"), 0.0}}});
    // Ten characters are read as six of product code and four of grade: 000123 and 0102.
    auto tipo1 = m.dm.BuscaProduto(QStringLiteral("0001230102"));
    ASSERT_TRUE(tipo1);
    EXPECT_EQ(tipo1->GetCodGrade(), QStringLiteral("0102"));
    EXPECT_EQ(tipo1->GetDescGrade(), QStringLiteral("AZUL M"));
    EXPECT_DOUBLE_EQ(tipo1->GetPreco(), 15.0);
    auto tipo3 = m.dm.BuscaProduto(QStringLiteral("0001240102"));
    ASSERT_TRUE(tipo3);
    EXPECT_EQ(tipo3->GetDescGrade(), QStringLiteral("P VERDE"));
    EXPECT_DOUBLE_EQ(tipo3->GetPreco(), 12.3456) << "a grade without price takes the register's, as stored";
    // The table price is rounded to cents, 12.3456 to 12.35, while GetPreco keeps the four
    // decimals.
    EXPECT_DOUBLE_EQ(tipo3->GetPrecoTabela(), 12.35);
}

TEST_F(DmProdutosTest, NumeroDeSerieEmEstoqueDeProdutoInativo)
{
    m.params().ParaFat.ControleSerie = S;
    // Inactive, which a lookup by code refuses with a message, as MensagensDaBusca shows. The
    // serial number still has to find it.
    m.Produto(QStringLiteral("000700"), {{QStringLiteral("Ativo"), N}, {QStringLiteral("controleserie"), S}});
    // SN77 is neither a code nor a reference of a product here, so this row is the one way to
    // reach 000700.
    m.banco.Insere(QStringLiteral("ContSer"), {{{QStringLiteral("IdContSer"), 1},
                                                {QStringLiteral("NumSerie"), QStringLiteral("SN77")},
                                                {QStringLiteral("CodProd"), QStringLiteral("000700")},
                                                {QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                {QStringLiteral("TipoMov"), QStringLiteral("01")},
                                                {QStringLiteral("MovAtual"), S}}});
    auto p = m.dm.BuscaProduto(QStringLiteral("SN77"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetCodProd(), QStringLiteral("000700"));
    EXPECT_EQ(p->GetSerial()->GetNumSerie(), QStringLiteral("SN77"));
    EXPECT_EQ(p->GetControleSerie(), S);
}

TEST_F(DmProdutosTest, PrecoDaFilialETributacaoDaEmpresa)
{
    // The rates 12, 17 and 25 all differ, so the value returned tells which column it came from.
    m.Produto(QStringLiteral("000300"),
              {{QStringLiteral("AliqIcmsPdv"), 12.0}, {QStringLiteral("AliqIcmsReg00"), 17.0}});
    m.banco.Insere(QStringLiteral("TributacaoICMSEmpresa"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                              {QStringLiteral("CodProd"), QStringLiteral("000300")},
                                                              {QStringLiteral("AliqICMS"), 25.0},
                                                              {QStringLiteral("AliqICMSECF"), QVariant()}}});
    // 7.50 is the branch price, and the lookup must return it in place of the one registered with
    // the product.
    m.banco.Insere(QStringLiteral("PrecoFilial"), {{{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                                                    {QStringLiteral("CodProd"), QStringLiteral("000300")},
                                                    {QStringLiteral("Preco"), 7.5}}});
    // Has no branch price, which makes the lookup report it as not found once PrecoPorFilial is
    // on.
    m.Produto(QStringLiteral("000301"));
    m.params().ParaFat.PrecoPorFilial = true;
    auto p = m.dm.BuscaProduto(QStringLiteral("300"));
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->GetPreco(), 7.5);
    EXPECT_DOUBLE_EQ(p->GetAliquota(), 12.0) << "a null company ECF rate falls back to AliqIcmsPdv";
    EXPECT_EQ(p->GetCodAliquota(), QStringLiteral("02"));
    MessageScript script;
    // The message repeats the text as typed, 301, and not the padded code 000301.
    script.Expect(QStringLiteral("Produto 301 não encontrado!"), mtAlerta);
    EXPECT_FALSE(m.dm.BuscaProduto(QStringLiteral("301")));
}

TEST_F(DmProdutosTest, MensagensDaBusca)
{
    // Each of these products fails for a different reason: inactive, blocked, a rate of 33 that is
    // not registered, and inactive again but with a reference for the bar code part.
    m.Produto(QStringLiteral("000010"), {{QStringLiteral("Ativo"), N}});
    m.Produto(QStringLiteral("000011"), {{QStringLiteral("ProdBloqueado"), S}});
    m.Produto(QStringLiteral("000012"), {{QStringLiteral("AliqIcmsPdv"), 33.0}});
    m.Produto(QStringLiteral("000013"),
              {{QStringLiteral("Referencia"), QStringLiteral("789")}, {QStringLiteral("Ativo"), N}});
    MessageScript script;
    // The messages are listed in the order of the five failing lookups below, so moving a call
    // means moving its message. The first three quote the typed text; the rate message quotes the
    // full code 000012.
    script.Expect(QStringLiteral("Produto 999 não encontrado!"), mtAlerta)
        .Expect(QStringLiteral("Produto 10 Desativado!"), mtAlerta)
        .Expect(QStringLiteral("Produto 11 Bloqueado!"), mtAlerta)
        .Expect(QStringLiteral("O Produto 000012 está com a Aliquota Inválida\nAlíquota 33 - N não Cadastrada!!!"),
                mtAlerta)
        .Expect(QStringLiteral("Código de Barras não cadastrado ou digitado incorretamente."), mtInformacao);
    EXPECT_FALSE(m.dm.BuscaProduto(QStringLiteral("999")));
    EXPECT_FALSE(m.dm.BuscaProduto(QStringLiteral("10")));
    EXPECT_FALSE(m.dm.BuscaProduto(QStringLiteral("11")));
    EXPECT_FALSE(m.dm.BuscaProduto(QStringLiteral("12")));
    // Changed after the first four lookups, because those depend on searching by code.
    m.params().ParamEcf.VenderSomenteCodBarra = true;
    m.params().Execucao.ChecaVendaAssistida = true;
    EXPECT_FALSE(m.dm.BuscaProduto(QStringLiteral("13"))) << "bar-code-only mode searches no code";
    // The same product that was just refused by its code is found by its reference, even though it
    // is inactive.
    auto inativo = m.dm.BuscaProduto(QStringLiteral("789"));
    ASSERT_TRUE(inativo) << "bar-code-only mode sells an inactive product";
    EXPECT_EQ(inativo->GetCodProd(), QStringLiteral("000013"));
}

TEST_F(DmProdutosTest, KitRecebeSeusComponentes)
{
    m.Produto(QStringLiteral("000020"));
    m.Produto(QStringLiteral("000021"), {{QStringLiteral("Preco"), 3.0}});
    // The kit row supplies the quantity, 2, while the component's price, 3.00, comes from its own
    // product record.
    m.banco.Insere(QStringLiteral("KitPadrao"), {{{QStringLiteral("CodKit"), QStringLiteral("000020")},
                                                  {QStringLiteral("CodProd"), QStringLiteral("000021")},
                                                  {QStringLiteral("Quantidade"), 2.0}}});
    auto kit = m.dm.BuscaProduto(QStringLiteral("20"));
    ASSERT_TRUE(kit);
    ASSERT_EQ(kit->GetComponentesKit()->Count(), 1);
    EXPECT_DOUBLE_EQ(kit->GetComponentesKit()->GetItem(0)->GetQuantidade(), 2.0);
    EXPECT_DOUBLE_EQ(kit->GetComponentesKit()->GetItem(0)->GetPreco(), 3.0);
    auto simples = m.dm.BuscaProduto(QStringLiteral("21"));
    ASSERT_TRUE(simples);
    // Being part of a kit does not make a product a kit: 000021 has a component list, but an empty
    // one.
    EXPECT_TRUE(simples->GetComponentesKit()->Vazia());
}

// A shop has thousands of company tax rows per fiscal class: the lookup reads the rows it
// uses, so a product of a crowded class costs the pages of one of a class with one row.
TEST_F(DmProdutosTest, ClasseComMuitasLinhasDaEmpresaNaoPesaNaBusca)
{
    // Creates a fiscal class. The mark "0" is expected to give rate type R, and a null mark N.
    const auto classe = [this](const QString& codigo, const QVariant& retido) {
        m.banco.Insere(QStringLiteral("ClasFisc"),
                       {{{QStringLiteral("CodClasFis"), codigo}, {QStringLiteral("PisConfRetido"), retido}}});
    };
    // The rows differ just in company, product and class; the rates stay equal so that they do not
    // influence the result.
    const auto tributo = [](const QString& empresa, const QString& produto, const QString& classe) {
        return TestDatabase::Linha{{QStringLiteral("CodEmpresa"), empresa},
                                   {QStringLiteral("CodProd"), produto},
                                   {QStringLiteral("AliqICMS"), 17.0},
                                   {QStringLiteral("AliqICMSECF"), 17.0},
                                   {QStringLiteral("CodClasFis"), classe}};
    };
    classe(QStringLiteral("SO"), QStringLiteral("0"));
    classe(QStringLiteral("CHEIA"), QVariant()); // no mark is "N" too
    m.Produto(QStringLiteral("000501"));
    m.Produto(QStringLiteral("000502"));
    // The two products looked up each have one row for company 01. The loop then crowds the class
    // of the second one.
    std::vector<TestDatabase::Linha> linhas{
        tributo(QStringLiteral("01"), QStringLiteral("000501"), QStringLiteral("SO")),
        tributo(QStringLiteral("01"), QStringLiteral("000502"), QStringLiteral("CHEIA"))};
    // i % 90 + 10 runs from 10 to 99, so the extra rows never belong to company 01, and X0 to
    // X2999 never repeat a product. With the row of 000502 the class reaches 3,001.
    for (int i = 0; i < 3000; ++i)
        linhas.push_back(
            tributo(QStringLiteral("%1").arg(i % 90 + 10), QStringLiteral("X%1").arg(i), QStringLiteral("CHEIA")));
    m.banco.Insere(QStringLiteral("TributacaoICMSEmpresa"), linhas);
    // The pages are counted on the same connection that the lookup uses; another one would not
    // show its reads.
    TConexaoSql& con = *m.dm.RetornaConexaoLocal();
    const auto paginas = [&](const QString& codigo, const QString& letra) {
        // The first lookup is left out of the count, since its one-time costs would hide the
        // difference between the classes.
        m.dm.BuscaProduto(codigo); // statements prepared, pages in the cache
        const qint64 antes = sql::teste::PaginasLidas(con);
        auto p = m.dm.BuscaProduto(codigo);
        const qint64 lidas = sql::teste::PaginasLidas(con) - antes;
        // A non-fatal check, because the fatal ones need a function without a return value and
        // this lambda returns the count. The null test comes first so that a failed lookup is
        // reported and not dereferenced.
        EXPECT_TRUE(p && p->GetTipoAliquota() == letra) << codigo.toStdString();
        return lidas;
    };
    const qint64 umaLinha = paginas(QStringLiteral("501"), QStringLiteral("R"));
    const qint64 cheia = paginas(QStringLiteral("502"), QStringLiteral("N"));
    // A zero would mean that the counter saw no reads, and the comparison below would prove
    // nothing.
    ASSERT_GT(umaLinha, 0);
    // Allows four pages of difference: enough for small variations, far too few for reading
    // thousands of rows.
    EXPECT_LE(cheia, umaLinha + 4) << "a class of 3,001 company rows read " << cheia << " pages against " << umaLinha;
}

// Sets up labels of 12 characters: five of reference, six of value and a final one. In
// 212340015007 these are 21234, 001500 and 7. The leading 2 marks a scale label and is also part
// of the reference, which is why the product is registered as 21234. With three decimals the value
// reads 1.500.
class EtiquetaBalancaTest : public DmProdutosTest {
protected:
    void SetUp() override
    {
        TParamTabelaPdv& b = m.params().ParamPDV;
        b.IdenBalancaCodBarra = QStringLiteral("2");
        b.DigsRefCodBarra = QStringLiteral("5");
        b.DigsValorCodBarra = QStringLiteral("6");
        b.DecimaisCodBarra = QStringLiteral("3");
        b.TipoCodBarra = QStringLiteral("P");
        m.Produto(QStringLiteral("000801"), {{QStringLiteral("Referencia"), QStringLiteral("21234")},
                                             {QStringLiteral("unidadesaida"), QStringLiteral("KG")}});
    }
};

TEST_F(EtiquetaBalancaTest, PesoEValorDaEtiqueta)
{
    // In mode P the value is the weight: 001500 becomes 1.5 kg.
    auto peso = m.dm.BuscaProduto(QStringLiteral("212340015007"));
    ASSERT_TRUE(peso);
    EXPECT_EQ(peso->GetCodProd(), QStringLiteral("000801"));
    EXPECT_DOUBLE_EQ(peso->GetQuantidade(), 1.5);
    EXPECT_TRUE(peso->GetLidoEtiquetaBalanca());
    // In mode V the same label carries a price, 1.50, and the quantity comes from dividing it by
    // the product's price.
    m.params().ParamPDV.TipoCodBarra = QStringLiteral("V");
    auto valor = m.dm.BuscaProduto(QStringLiteral("212340015007"));
    ASSERT_TRUE(valor);
    EXPECT_DOUBLE_EQ(valor->GetQuantidade(), 0.15) << "1,50 at 10,00";
}

TEST_F(EtiquetaBalancaTest, QuantidadeDoValorNuncaPassaDoRotulo)
{
    // 10.00 / 3.00 gives 3.333, worth 9.999, while 3.334 would cost 10.002. 12.34 / 1000.00 gives
    // 0.012, worth 12.00, while 0.013 would already cost 13.00. The quantity has three decimals
    // and its price must stay within the label's.
    struct Caso {
        const char* nome;
        double preco, valor, quantidade;
    } casos[] = {{"exato", 10.0, 1.5, 0.15},
                 {"arredondado", 3.0, 10.0, 3.333},
                 {"baixado centavo a centavo", 1000.0, 12.34, 0.012}};
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(m.dm.CalculaQuantidadePreco(c.preco, c.valor), c.quantidade) << c.nome;
}

TEST_F(EtiquetaBalancaTest, UnidadeComprimentoErradoEPrecoZero)
{
    // The three products cover a unit that is not weighed, a zero price, and a reference of 11
    // characters that begins like a label of product 000801.
    m.Produto(QStringLiteral("000802"), {{QStringLiteral("Referencia"), QStringLiteral("25555")},
                                         {QStringLiteral("unidadesaida"), QStringLiteral("UNID")}});
    m.Produto(QStringLiteral("000803"), {{QStringLiteral("Referencia"), QStringLiteral("26666")},
                                         {QStringLiteral("unidadesaida"), QStringLiteral("KG")},
                                         {QStringLiteral("Preco"), 0.0}});
    m.Produto(QStringLiteral("000804"), {{QStringLiteral("Referencia"), QStringLiteral("21234001500")}});
    // Recognised as a label and marked as such, but the value 001500 is not used as a quantity
    // because the unit is UNID.
    auto unid = m.dm.BuscaProduto(QStringLiteral("255550015007"));
    ASSERT_TRUE(unid);
    EXPECT_DOUBLE_EQ(unid->GetQuantidade(), TProduto().GetQuantidade()) << "UNID keeps its quantity";
    EXPECT_TRUE(unid->GetLidoEtiquetaBalanca());
    // One character short of a label. Read as one it would lead to 21234, product 000801; searched
    // as typed it finds 000804.
    auto codigo = m.dm.BuscaProduto(QStringLiteral("21234001500"));
    ASSERT_TRUE(codigo) << "a label of the wrong length is searched as a code";
    EXPECT_EQ(codigo->GetCodProd(), QStringLiteral("000804"));
    EXPECT_FALSE(codigo->GetLidoEtiquetaBalanca());
    // The price matters in mode V, where it is the divisor, so a zero price ends the lookup with a
    // message and no product.
    m.params().ParamPDV.TipoCodBarra = QStringLiteral("V");
    MessageScript script;
    script.Expect(QStringLiteral("O Produto 000803 está sem preço de venda!"), mtAlerta);
    EXPECT_FALSE(m.dm.BuscaProduto(QStringLiteral("266660015007")));
}

TEST_F(EtiquetaBalancaTest, ValorQueNaoENumeroChegaAoChamador)
{
    // The text has the 12 characters of a label, but its value part is 001X00. The conversion
    // error leaves BuscaProduto as an exception, so the caller has to handle it; it is not turned
    // into a message or a null product.
    EXPECT_THROW(m.dm.BuscaProduto(QStringLiteral("21234001X007")), ErroConversao);
}

} // namespace
