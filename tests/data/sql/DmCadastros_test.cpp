// Register lookups on a till database: one seeded row per lookup, the padding of typed
// codes, the messages of those that show one, and the edge cases callers rely on.
#include "data/sql/uDmFireBird.h"

#include "core/config/classFuncoesVorpane.h"
#include "core/registros/ClassCliente.h"
#include "core/registros/classCartao.h"
#include "core/registros/classCondPag.h"
#include "core/registros/classEmpresa.h"
#include "core/registros/classOperador.h"
#include "core/registros/classProduto.h"
#include "core/registros/classServicosCDL.h"
#include "core/registros/classTipoOperacao.h"
#include "core/registros/classVendedor.h"
#include "data/sql/kit/ModuloComum.h"

#include "CadastroTeste.h"
#include "harness/MessageScript.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <gtest/gtest.h>

namespace {

using sql::teste::CadastroTeste;
using Linha = TestDatabase::Linha;

// GoogleTest builds a new fixture for each test, so m is constructed again and every test seeds
// the rows it needs. Many lookups are given a short code, such as "7", while the row holds it
// padded with zeros to the width of its column.
class DmCadastrosTest : public ::testing::Test {
protected:
    // Inserts a single row with only the columns named. A test can leave a column out on purpose
    // to see how the lookup treats a missing value.
    void Insere(const char* tabela, const Linha& linha) { m.banco.Insere(QString::fromLatin1(tabela), {linha}); }
    // Encodes a small red square in the format named and returns the file's bytes, so the photo
    // test needs no picture on disk. Qt must have a writer for that format.
    static QByteArray Imagem(const char* formato)
    {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray bytes;
        // The buffer writes straight into bytes through the pointer, so bytes must be declared
        // first and outlive it.
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        img.save(&b, formato);
        return bytes;
    }

    CadastroTeste m;
};

TEST_F(DmCadastrosTest, OperadorComDireitosVendedorESenha)
{
    // The password is stored encoded, after being filled with spaces to eight characters: "abc"
    // takes five. The row must be seeded in that form, as ConfereSenha compares against it.
    Insere("CadOper",
           {{QStringLiteral("CodOper"), QStringLiteral("00007")},
            {QStringLiteral("Nome"), QStringLiteral("Ana")},
            {QStringLiteral("Senha"), sql::FuncoesModulo().CodificaIni(QStringLiteral("abc").leftJustified(8), 8)},
            {QStringLiteral("Usuario"), QStringLiteral("ANA")},
            {QStringLiteral("Sangria"), QStringLiteral("S")},
            {QStringLiteral("LeituraZ"), QStringLiteral("S")},
            {QStringLiteral("HistoricoCliente"), 2}});
    // The seller's code is not in the operator's row. It is reached through the user name ANA,
    // which both rows share.
    Insere("CadUsua", {{QStringLiteral("Usuario"), QStringLiteral("ANA")},
                       {QStringLiteral("CodVendedor"), QStringLiteral("0003")}});
    auto o = m.dm.BuscaOperador(QStringLiteral("7"));
    ASSERT_TRUE(o);
    // No column for GetSuprimento is seeded: the single Sangria flag gives both rights. In the
    // same way LeituraZ is what grants GetReducaoZ.
    EXPECT_TRUE(o->GetSangria() && o->GetSuprimento() && o->GetReducaoZ());
    EXPECT_FALSE(o->GetCancelaItem());
    EXPECT_EQ(o->GetNivelHistorico(), 2);
    EXPECT_EQ(o->GetCodVendedor(), QStringLiteral("0003"));
    // Typed in capitals against a password stored in small letters, so the check ignores case.
    EXPECT_TRUE(o->ConfereSenha(QStringLiteral("ABC")));
    // An unknown operator gives an empty pointer, which the caller has to test.
    EXPECT_FALSE(m.dm.BuscaOperador(QStringLiteral("8")));
}

TEST_F(DmCadastrosTest, CartaoSoDasBandeirasDoTef)
{
    Insere("CartCon", {{QStringLiteral("Codigo"), QStringLiteral("0001")},
                       {QStringLiteral("Bandeira"), QStringLiteral("1")},
                       {QStringLiteral("Nome"), QStringLiteral("DIAL")}});
    Insere("CartCon", {{QStringLiteral("Codigo"), QStringLiteral("0003")},
                       {QStringLiteral("Bandeira"), QStringLiteral("3")},
                       {QStringLiteral("Codprazo"), QStringLiteral("001")},
                       {QStringLiteral("Diavencimento"), QStringLiteral("10")},
                       {QStringLiteral("CartaoDebito"), QStringLiteral("S")}});
    Insere("CartCon",
           {{QStringLiteral("Codigo"), QStringLiteral("0009")}, {QStringLiteral("Bandeira"), QStringLiteral("9")}});
    // Has the same brand as card 0009, which is accepted below, so only the Desativado flag can be
    // the reason for refusing it.
    Insere("CartCon", {{QStringLiteral("Codigo"), QStringLiteral("0010")},
                       {QStringLiteral("Bandeira"), QStringLiteral("9")},
                       {QStringLiteral("Desativado"), QStringLiteral("S")}});
    Insere("Condpag", {{QStringLiteral("CodPrazo"), QStringLiteral("001")}, {QStringLiteral("PRAZO1"), 30}});
    // With this type and HIPERTEF alone, brands 9 and 3 are taken and brand 1 is refused, although
    // its card is registered and active.
    m.params().Tef.TIPOTEF = 1;
    m.params().Tef.HIPERTEF = true;
    EXPECT_TRUE(m.dm.BuscaCartao(QStringLiteral("9")));
    EXPECT_FALSE(m.dm.BuscaCartao(QStringLiteral("1"))) << "brand 1 is not taken with only HIPERTEF";
    EXPECT_FALSE(m.dm.BuscaCartao(QStringLiteral("10"))) << "deactivated";
    auto c = m.dm.BuscaCartao(QStringLiteral("3"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetBandeira(), 3);
    EXPECT_EQ(c->GetDiaVencimento(), 10);
    EXPECT_TRUE(c->GetCartaoDebito());
    // The payment terms are loaded along with the card: Codprazo 001 leads to the Condpag row
    // whose first term is 30 days.
    ASSERT_TRUE(c->GetCondPag());
    EXPECT_EQ(c->GetCondPag()->Prazo(1), 30);
    // Only the parameter changes here. The card refused above is now found by the same module, so
    // the setting is read at each lookup and not kept from the first.
    m.params().Tef.TIPOTEF = 2;
    EXPECT_TRUE(m.dm.BuscaCartao(QStringLiteral("1"))) << "the SiTef library takes every brand";
}

TEST_F(DmCadastrosTest, CodigoDoProdutoPelaOrdemDaPesquisa)
{
    m.Produto(QStringLiteral("000123"));
    // The text 123 fits two products: 000123 by its code once padded, and this one by its
    // reference. The search order has to decide between them.
    m.Produto(QStringLiteral("000555"), {{QStringLiteral("Referencia"), QStringLiteral("123")}});
    m.Produto(QStringLiteral("000556"), {{QStringLiteral("RefFabricante"), QStringLiteral("1234567")}});
    QString cod;
    // The letters of Chave3 give the order in which the fields are tried. With R first the
    // reference is matched before the code, so the answer is 000555 and not 000123.
    m.params().ParaPesq.Chave3 = QStringLiteral("RCF");
    m.dm.BuscaCodigoProduto(QStringLiteral("123"), cod);
    EXPECT_EQ(cod, QStringLiteral("000555")) << "the reference wins";
    // The number 1234567 is neither a code nor a reference here, so the search has to go on to the
    // last letter, F, and finds it in RefFabricante.
    m.params().ParaPesq.Chave3 = QStringLiteral("CRF");
    m.dm.BuscaCodigoProduto(QStringLiteral("1234567"), cod);
    EXPECT_EQ(cod, QStringLiteral("000556"));
    try {
        // The quotes are part of the code searched for and do not end the text inside the query.
        // No product matches, and the code comes back whole in the error. If the call did not
        // throw, the line after it would fail the test.
        m.dm.BuscaCodigoProduto(QStringLiteral("x' or '1'='1"), cod);
        ADD_FAILURE() << "no product";
    } catch (const ErroBancoDados& e) {
        EXPECT_EQ(e.Texto(), QStringLiteral("Produto x' or '1'='1 Não Encontrado."));
    }
}

TEST_F(DmCadastrosTest, ClienteEntregaCidadeEPosto)
{
    Insere("Cidades", {{QStringLiteral("CodCidade"), QStringLiteral("4205407")},
                       {QStringLiteral("Cidade"), QStringLiteral("Florianópolis")}});
    // The customer has a main and a delivery address. The lookup must return the delivery one, Rua
    // B, and take the city name through CodCidadeEnt.
    Insere("Cliente", {{QStringLiteral("CodCliente"), QStringLiteral("00000042")},
                       {QStringLiteral("Nome"), QStringLiteral("João")},
                       {QStringLiteral("Endereco"), QStringLiteral("Rua A")},
                       {QStringLiteral("EnderecoEnt"), QStringLiteral("Rua B")},
                       {QStringLiteral("CodCidadeEnt"), QStringLiteral("4205407")}});
    Insere("Cliente", {{QStringLiteral("CodCliente"), QStringLiteral("00000043")},
                       {QStringLiteral("Ativo"), QStringLiteral("N")}});
    // With the fuel station setting on, the customer's authorisations are read too. Without a
    // ClienteAut row both flags are simply false, and the customer is still found.
    m.params().ParamEcf.UsaPosto = QStringLiteral("S");
    auto c = m.dm.BuscaCliente(QStringLiteral("42"));
    ASSERT_TRUE(c) << "a null Ativo is active";
    EXPECT_EQ(c->GetEndereco(), QStringLiteral("Rua B"));
    EXPECT_EQ(c->GetDescCidade(), QStringLiteral("Florianópolis"));
    EXPECT_FALSE(c->GetUsaCartaFrete() || c->GetUsaNotinhas()) << "no ClienteAut row";
    MessageScript script;
    // The expected messages are listed in the order of the two calls below: customer 41 does not
    // exist and 43 is inactive. Both give an empty pointer, so only the message tells the operator
    // which it was.
    script.Expect(QStringLiteral("Cliente não Cadastrado!"), mtAlerta)
        .Expect(QStringLiteral("Este Cliente não está ativo!"), mtAlerta);
    EXPECT_FALSE(m.dm.BuscaCliente(QStringLiteral("41")));
    EXPECT_FALSE(m.dm.BuscaCliente(QStringLiteral("43")));
}

TEST_F(DmCadastrosTest, VendedorDaFilialDeOutraOuDeTodas)
{
    // Belongs to branch 02 while the till works for 01, so this seller is refused with a message
    // of its own, different from the one for a seller who does not exist.
    Insere("Vendend", {{QStringLiteral("CodVendedor"), QStringLiteral("0001")},
                       {QStringLiteral("CodEmpresa"), QStringLiteral("02")}});
    // Has no branch of its own, so every branch may use this seller, and no message is shown.
    Insere("Vendend", {{QStringLiteral("CodVendedor"), QStringLiteral("0002")},
                       {QStringLiteral("CodEmpresa"), QString()},
                       {QStringLiteral("Comissao"), 2.5}});
    auto todas = m.dm.BuscaVendedor(QStringLiteral("2"));
    ASSERT_TRUE(todas);
    EXPECT_DOUBLE_EQ(todas->GetComissao(), 2.5);
    MessageScript script;
    script.Expect(QStringLiteral("Vendedor cadastrado em outra filial!"), mtInformacao)
        .Expect(QStringLiteral("Vendedor não cadastrado!"), mtAlerta);
    EXPECT_FALSE(m.dm.BuscaVendedor(QStringLiteral("1")));
    EXPECT_FALSE(m.dm.BuscaVendedor(QStringLiteral("3")));
}

TEST_F(DmCadastrosTest, CondicaoDePagamentoComESemColunasOpcionais)
{
    Insere("Condpag", {{QStringLiteral("CodPrazo"), QStringLiteral("002")},
                       {QStringLiteral("PRAZO2"), 60},
                       {QStringLiteral("PERCENT2"), 50.0},
                       {QStringLiteral("VencerNoDia"), 15},
                       {QStringLiteral("Carencia"), 3},
                       {QStringLiteral("NumParcelas"), 4},
                       {QStringLiteral("GERALANCCH"), QStringLiteral("S")}});
    auto c = m.dm.BuscaCondPag(QStringLiteral("2"));
    EXPECT_EQ(c->GetCodigo(), QStringLiteral("002"));
    EXPECT_EQ(c->Prazo(2), 60);
    EXPECT_EQ(c->GetVencerNoDia(), 15);
    EXPECT_EQ(c->GetNumParcelas(), 4);
    EXPECT_TRUE(c->GetLancaCheque());
    // Unlike the operator or the customer, unknown payment terms never come back as a null pointer
    // but as a record with an empty code. Callers may read it directly and must test the code to
    // know whether it was found.
    EXPECT_TRUE(m.dm.BuscaCondPag(QStringLiteral("9"))->GetCodigo().isEmpty()) << "unknown: an empty record";
    EXPECT_TRUE(m.dm.BuscaConvenio(QStringLiteral("9"))->GetCodConvenio().isEmpty());

    // Some databases have a Condpag table without these columns, and the lookup has to work on
    // those too. The row itself stays, with its term of 60 days.
    for (const char* coluna : {"VencerNoDia", "Carencia", "NumParcelas"})
        m.banco.con().ExecutaDireto(QStringLiteral("ALTER TABLE Condpag DROP %1").arg(QString::fromLatin1(coluna)));
    // A statement prepared for the earlier lookup could still name the dropped columns. Releasing
    // the prepared ones makes the next lookup start again from the altered table.
    m.dm.RetornaConexaoLocal()->LiberaPreparados();
    auto antiga = m.dm.BuscaCondPag(QStringLiteral("2"));
    EXPECT_EQ(antiga->Prazo(2), 60);
    // The row was seeded with 15 and 3 in the dropped columns, so these zeros are what the lookup
    // gives for a column the table does not have.
    EXPECT_EQ(antiga->GetVencerNoDia(), 0);
    EXPECT_EQ(antiga->GetCarencia(), 0);
}

TEST_F(DmCadastrosTest, PequenasConsultas)
{
    Insere("Bancos", {{QStringLiteral("CodBanco"), QStringLiteral("0001")},
                      {QStringLiteral("NomeBanco"), QStringLiteral("Banco A")}});
    Insere("CdOperc", {{QStringLiteral("CodOper"), QStringLiteral("501")},
                       {QStringLiteral("AtualEst"), QStringLiteral("S")},
                       {QStringLiteral("IntCxa"), QStringLiteral("2")}});
    // Service 02 goes in before 01, yet the list must start with 01, so it is ordered by code.
    // Asked with true, it keeps only the checked service, 02, and the count falls from 2 to 1.
    Insere("ServCDL",
           {{QStringLiteral("Codigo"), QStringLiteral("02")}, {QStringLiteral("Checked"), QStringLiteral("S")}});
    Insere("ServCDL",
           {{QStringLiteral("Codigo"), QStringLiteral("01")}, {QStringLiteral("Checked"), QStringLiteral("N")}});
    Insere("PrecoOperadora", {{QStringLiteral("Referencia"), QStringLiteral("R1")},
                              {QStringLiteral("CodTVenda"), QStringLiteral("1")},
                              {QStringLiteral("NumeroParcelas"), 1},
                              {QStringLiteral("Tabela"), QStringLiteral("T")},
                              {QStringLiteral("CodPromo"), 1},
                              {QStringLiteral("CodServ"), QStringLiteral("S")},
                              {QStringLiteral("InicioVigencia"), QDate(2026, 1, 1)},
                              {QStringLiteral("Preco"), 9.9}});
    // The two flags have opposite values, so a check that read the other's column would give the
    // wrong answer.
    Insere("PROMOCAOCLARO", {{QStringLiteral("CODPROMO"), 5},
                             {QStringLiteral("PROMOCAOPOC"), QStringLiteral("S")},
                             {QStringLiteral("SEGUNDOPRODUTOCUSTOZERO"), QStringLiteral("N")}});
    Insere("ESTADOS", {{QStringLiteral("ESTADO"), QStringLiteral("SC")}});
    Insere("TiposMidia", {{QStringLiteral("CodigoMidia"), QStringLiteral("0004")}});
    QString texto;
    m.dm.BuscaBanco(QStringLiteral("1"), texto);
    EXPECT_EQ(texto, QStringLiteral("Banco A"));
    auto op = m.dm.BuscaTipoOperacao(QStringLiteral("501"));
    ASSERT_TRUE(op);
    EXPECT_EQ(op->GetIntCxa(), QStringLiteral("2"));
    auto cdl = m.dm.BuscaServicosCdl(false);
    ASSERT_EQ(cdl->Count(), 2);
    EXPECT_EQ(cdl->GetItem(0)->GetCodigo(), QStringLiteral("01"));
    EXPECT_EQ(m.dm.BuscaServicosCdl(true)->Count(), 1);
    EXPECT_TRUE(m.dm.VerificaPrecoOperadora(QStringLiteral("R1")));
    EXPECT_TRUE(m.dm.VerificaPromocaoPoc(5));
    EXPECT_FALSE(m.dm.VerificaSegundoProdutoCustoZero(5));
    EXPECT_TRUE(m.dm.VerificaEstado(QStringLiteral("SC")));
    EXPECT_FALSE(m.dm.VerificaEstado(QStringLiteral("XX")));
    // The variable receives the code as registered, 0004, and not the 4 that was typed.
    m.dm.VerificaMidia(QStringLiteral("4"), texto);
    EXPECT_EQ(texto, QStringLiteral("0004"));
    MessageScript script;
    script.Expect(QStringLiteral("Não foi possível definir o Tipo de Operação"), mtAlerta)
        .Expect(QStringLiteral("Tipo de mídia não cadastrado !"), mtInformacao);
    EXPECT_FALSE(m.dm.BuscaTipoOperacao(QStringLiteral("502")));
    // The variable still holds 0004 from the earlier call. Finding it empty shows that an unknown
    // code clears it, besides showing the message.
    m.dm.VerificaMidia(QStringLiteral("5"), texto);
    EXPECT_TRUE(texto.isEmpty());
}

TEST_F(DmCadastrosTest, EmpresaFilialEGrade)
{
    // The municipality code is not in the branch's row: BuscaEmpresa follows CodCidade 1 to this
    // city and takes 4205407 from it.
    Insere("Cidades", {{QStringLiteral("CodCidade"), QStringLiteral("1")},
                       {QStringLiteral("CodMunicipio"), QStringLiteral("4205407")}});
    Insere("Filiais", {{QStringLiteral("CodEmpresa"), QStringLiteral("01")},
                       {QStringLiteral("razaosocial"), QStringLiteral("Loja Ltda")},
                       {QStringLiteral("CodCidade"), QStringLiteral("1")},
                       {QStringLiteral("CGC"), QStringLiteral("123")}});
    EXPECT_EQ(m.dm.BuscaEmpresa()->GetCodMunicipio(), QStringLiteral("4205407"));
    EXPECT_EQ(m.dm.BuscaFilial()->GetRazaoSocial(), QStringLiteral("Loja Ltda"));
    MessageScript script;
    script.Expect(
        QStringLiteral("O cadastro de filiais não foi corretamente preenchido,\npois alguns campos essenciais "
                       "não contêm dados !\nVide cadastro de filiais antes de iniciar o ECF"),
        mtInformacao);
    // The branch exists, but the row seeded above fills only a few of its fields. The check
    // refuses it and tells the operator to complete the register.
    EXPECT_FALSE(m.dm.VerificaCadastroFilial(QStringLiteral("01")));
    // Moves the till to a branch without a row. The two lookups differ here: BuscaEmpresa gives a
    // record with empty fields, while BuscaFilial gives an empty pointer that must be tested.
    m.params().LocalConfig.CODEMPRESA = QStringLiteral("09");
    EXPECT_TRUE(m.dm.BuscaEmpresa()->GetCodEmpresa().isEmpty()) << "no row: empty fields";
    EXPECT_FALSE(m.dm.BuscaFilial());

    m.Produto(QStringLiteral("000124"), {{QStringLiteral("Grade"), 1}});
    Insere("Grade", {{QStringLiteral("CodGrade"), QStringLiteral("0102")},
                     {QStringLiteral("Descricao"), QStringLiteral("AZUL")}});
    QString descricao;
    m.dm.BuscaDescricaoGrade(QStringLiteral("000124"), QStringLiteral("0102"), descricao);
    EXPECT_EQ(descricao, QStringLiteral("AZUL"));
}

TEST_F(DmCadastrosTest, ProdutosAtivosComAliquotaELetra)
{
    m.banco.Insere(QStringLiteral("Cst"), {{{QStringLiteral("CodTribut"), QStringLiteral("040")},
                                            {QStringLiteral("IsentoOutras"), QStringLiteral("0")}}});
    // Seeded with type V, yet read back as P, so the lookup replaces the stored type.
    m.Produto(QStringLiteral("000001"), {{QStringLiteral("TipoProd"), QStringLiteral("V")}});
    m.Produto(QStringLiteral("000002"),
              {{QStringLiteral("AliqIcmsPdv"), 0.0}, {QStringLiteral("CodTribut00"), QStringLiteral("040")}});
    m.Produto(QStringLiteral("000003"), {{QStringLiteral("AliqIcmsPdv"), 0.0}, {QStringLiteral("BaseIcmsReg00"), 0.0}});
    m.Produto(QStringLiteral("000004"),
              {{QStringLiteral("TipoProd"), QStringLiteral("S")}, {QStringLiteral("AliqIss"), 5.0}});
    m.Produto(QStringLiteral("000005"), {{QStringLiteral("Ativo"), QStringLiteral("N")}});
    // The argument selects the kind: 2 counts products and services, 3 + 1 = 4; 0 counts the
    // service alone; 1, used below, lists the three products. The inactive 000005 is in none of
    // them.
    EXPECT_EQ(m.dm.ContaProdutosAtivos(2), 4);
    EXPECT_EQ(m.dm.ContaProdutosAtivos(0), 1);
    auto lista = m.dm.BuscaProdutosAtivos(1);
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->NumeroItens(), 3);
    const TProduto& a = *lista->LocalizaProduto(QStringLiteral("000001"));
    EXPECT_EQ(a.GetTipoProd(), QStringLiteral("P"));
    // Rates are returned in hundredths of a percent: 17 becomes 1700, and the 5% ISS of the
    // service becomes 500.
    EXPECT_DOUBLE_EQ(a.GetAliquota(), 1700);
    EXPECT_EQ(a.GetCodAliquota(), QStringLiteral("T"));
    EXPECT_EQ(lista->LocalizaProduto(QStringLiteral("000002"))->GetCodAliquota(), QStringLiteral("I"));
    EXPECT_EQ(lista->LocalizaProduto(QStringLiteral("000003"))->GetCodAliquota(), QStringLiteral("N"));
    EXPECT_EQ(m.dm.BuscaProdutosAtivos(0)->GetItem(0)->GetAliquota(), 500);
}

TEST_F(DmCadastrosTest, ValorDeColunaDePrecoSoDaLista)
{
    m.Produto(QStringLiteral("000001"), {{QStringLiteral("Preco2"), 4.5}});
    // The column is passed as a TColunaProduto and not as free text. De accepts the name in small
    // letters and gives nothing for text that is not a plain column name, such as "PRECO;X" below,
    // so its result must be tested before use.
    EXPECT_DOUBLE_EQ(
        m.dm.BuscaValorCampoProduto(*TColunaProduto::De(QStringLiteral("preco2")), QStringLiteral("000001")), 4.5);
    // A product that does not exist gives 0, the same as a price of zero, so callers cannot tell
    // the two apart by this value.
    EXPECT_DOUBLE_EQ(
        m.dm.BuscaValorCampoProduto(*TColunaProduto::De(QStringLiteral("PRECO")), QStringLiteral("000009")), 0);
    EXPECT_FALSE(TColunaProduto::De(QStringLiteral("PRECO;X")));
    try {
        // PRECO9 has an accepted form, so De lets it through, but the table has no such column.
        // The error then comes from the database and names the column.
        m.dm.BuscaValorCampoProduto(*TColunaProduto::De(QStringLiteral("PRECO9")), QStringLiteral("000001"));
        ADD_FAILURE() << "PRECO9 is no column of Produto";
    } catch (const ErroBancoDados& e) {
        EXPECT_TRUE(e.Texto().contains(QStringLiteral("PRECO9")));
    }
}

TEST_F(DmCadastrosTest, FotosBmpJpegELixo)
{
    const QByteArray bmp = Imagem("BMP");
    const QByteArray jpg = Imagem("JPG");
    // Three photos: two real pictures in different formats and a text that is no picture at all,
    // to be refused on loading.
    for (const auto& [cod, foto] :
         {std::pair{"000001", bmp}, std::pair{"000002", jpg}, std::pair{"000003", QByteArray("lixo")}})
        Insere("ProdImg", {{QStringLiteral("CodProd"), QString::fromLatin1(cod)}, {QStringLiteral("Foto"), foto}});
    QByteArray lida;
    EXPECT_TRUE(m.dm.CarregaFotoProduto(QStringLiteral("000001"), lida));
    // The BMP comes back byte for byte as it was stored.
    EXPECT_EQ(lida, bmp);
    EXPECT_TRUE(m.dm.CarregaFotoProduto(QStringLiteral("000002"), lida));
    // Holds a value beforehand to show that a missing background leaves the variable alone. A
    // photo that cannot be loaded does the opposite: lida still holds the JPEG when 000003 is
    // asked for, and comes back empty.
    QByteArray fundo = QByteArrayLiteral("anterior");
    m.dm.CarregaImagemFundo(fundo);
    EXPECT_EQ(fundo, QByteArrayLiteral("anterior")) << "no row: left as it was";
    MessageScript script;
    script.Expect(QStringLiteral("A Foto não pode ser Carregada!!"), mtAlerta);
    EXPECT_FALSE(m.dm.CarregaFotoProduto(QStringLiteral("000003"), lida));
    EXPECT_TRUE(lida.isEmpty());
}

} // namespace
