// The register file written into a till database: rows per table, codes taken, cities and
// states created, stock counts and entries, and every failure leaving the file and nothing
// of it in the database.
#include "data/integracao/ImportaCadastros.h"

#include "core/config/classFuncoesVorpane.h"
#include "data/firebird/Consulta.h"
#include "platform/CodePage.h"

#include "harness/LinhaCadastro.h"
#include "harness/MessageScript.h"
#include "harness/TestDatabase.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using linhacadastro::Linha;
using linhacadastro::Valor;
using Lidas = TestDatabase::Lidas;

const QString kEmpresa = QStringLiteral("01");

// The helpers are public because the failure cases call Arquivo through a reference to this class;
// a test derived from it could not reach protected members that way.
class ImportaCadastrosTest : public ::testing::Test {
public:
    QString Arquivo(const QStringList& registros)
    {
        const QString caminho = dir.filePath(QStringLiteral("cadastros.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString texto = linhacadastro::Cabecalho() + QStringLiteral("\r\n");
        for (const QString& r : registros)
            texto += r + QStringLiteral("\r\n");
        // The text goes out in code page 1252, one byte per character, so the column positions of
        // a record are also its byte positions even with accented letters.
        f.write(plataforma::ParaCp1252(texto));
        return caminho;
    }
    bool Importa(const QString& arquivo)
    {
        return TImportaCadastros::ImportaArquivo(kEmpresa, banco.con(), {}, arquivo);
    }
    // First column of the first row, as text. A query without rows gives a marker of its own, so a
    // missing row is not mistaken for an empty value.
    QString Um(const QString& sql)
    {
        sql::Consulta q(banco.con(), sql);
        q.Abre();
        return q.Eof() ? QStringLiteral("<nenhum>") : q.CampoNaPosicao(0).Texto();
    }
    // Seeds a product as if it had been there before the import. The description ANTIGO lets a
    // test see whether the import rewrote the row.
    void Produto(const QString& codigo, const QString& referencia)
    {
        banco.Insere(QStringLiteral("PRODUTO"), {{{QStringLiteral("CODPROD"), codigo},
                                                  {QStringLiteral("REFERENCIA"), referencia},
                                                  {QStringLiteral("DESCRICAO"), QStringLiteral("ANTIGO")}}});
    }
    // The number beside each field is the column it starts at, counted from 1, with the record
    // type in column 1. The price takes nine columns in thousandths. The code 000000 means that
    // the file brings none: the product is then found by its reference or, failing that, gets a
    // new code.
    static QString LinhaProduto(const QString& codigo, const QString& referencia, const QString& descricao,
                                double preco)
    {
        return Linha(u'1', {{2, referencia},
                            {22, descricao},
                            {78, QStringLiteral("01800")},
                            {98, Valor(preco, 1000, 9)},
                            {112, codigo}});
    }
    // The date is day, month and year without separators: 10122026 is 10 December 2026 and comes
    // back in the movement's document as 20261210A. The counted quantity takes columns 80 to 88,
    // in thousandths.
    static QString LinhaContagem(const QString& codigo, const QString& data, double quantidade)
    {
        return Linha(u'9', {{72, data}, {80, Valor(quantidade, 1000, 9)}, {89, Valor(2, 1000, 9)}, {98, codigo}});
    }
    // Without a row for the product, the marker from Um is not a number and this gives 0, so an
    // expected stock of 0 would not prove that the row exists.
    double Estoque(const QString& codigo)
    {
        return Um(QStringLiteral("SELECT ESTOQUE FROM COMPPROD WHERE CODPROD = '%1'").arg(codigo)).toDouble();
    }

    QTemporaryDir dir;
    TestDatabase banco;
    MessageScript mensagens;
};

// One file with a record of each of twelve types. The product comes with code 000000 and reference
// R10, so it must update the seeded 000010 rather than add a row. The client names city 00007
// before the record that calls it CAMPINAS, and still a single city row is left.
TEST_F(ImportaCadastrosTest, CadaTipoGravaSuaTabelaEApagaOArquivo)
{
    Produto(QStringLiteral("000010"), QStringLiteral("R10"));
    const QString arquivo = Arquivo({
        LinhaProduto(QStringLiteral("000000"), QStringLiteral("R10"), QStringLiteral("ARROZ"), 12.5),
        Linha(u'2', {{2, QStringLiteral("001MERCEARIA")}}),
        Linha(u'3', {{2, QStringLiteral("001002GRAOS")}}),
        Linha(u'4', {{2, QStringLiteral("00000012")},
                     {10, QStringLiteral("JOAO")},
                     {210, QStringLiteral("00007")},
                     {215, QStringLiteral("SP")},
                     {320, QStringLiteral("0000000050000")}}),
        Linha(u'5', {{2, QStringLiteral("00007CAMPINAS")}, {37, QStringLiteral("SP")}}),
        Linha(u'6', {{2, QStringLiteral("MG01800")}}),
        Linha(u'7', {{2, QStringLiteral("0003A")}, {7, QStringLiteral("REDE X")}, {156, QStringLiteral("2")}}),
        Linha(u'8', {{2, QStringLiteral("030TRINTA DIAS")}, {25, QStringLiteral("100001")}}),
        Linha(u'A', {{2, QStringLiteral("CAIXA1")}, {12, QStringLiteral("656667")}}),
        Linha(u'B', {{2, QStringLiteral("00009")},
                     {7, QStringLiteral("OPERADOR NOVE")},
                     {37, QStringLiteral("656667")},
                     {53, QStringLiteral("CAIXA1")},
                     {63, QStringLiteral("SNSNSNS")},
                     {70, QStringLiteral("S")}}),
        Linha(u'C', {{2, QStringLiteral("00004FABRICA")}, {37, QStringLiteral("12.345.678/0001-95")}}),
        Linha(u'D', {{2, QStringLiteral("000005FORNECEDOR")},
                     {178, QStringLiteral("00007")},
                     {183, QStringLiteral("SP")},
                     {262, QStringLiteral("19-33334444")}}),
    });
    ASSERT_TRUE(Importa(arquivo));
    // A successful import removes its file; the failure tests below check the opposite.
    EXPECT_FALSE(QFile::exists(arquivo));

    EXPECT_EQ(banco.Le(QStringLiteral("PRODUTO"), {QStringLiteral("CODPROD"), QStringLiteral("DESCRICAO"),
                                                   QStringLiteral("PRECO"), QStringLiteral("ATIVO")}),
              (Lidas{{"000010", "ARROZ", "12,5", "S"}}));
    EXPECT_EQ(banco.Le(QStringLiteral("SUBGRUP"), {QStringLiteral("CODGRUPO"), QStringLiteral("DESCRICAO")}),
              (Lidas{{"001", "GRAOS"}}));
    // The credit limit is in hundredths, unlike the product's price: 0000000050000 is read as 500.
    EXPECT_EQ(banco.Le(QStringLiteral("CLIENTE"), {QStringLiteral("CODCLIENTE"), QStringLiteral("NOME"),
                                                   QStringLiteral("CODCIDADEENT"), QStringLiteral("LIMITECREDITO")}),
              (Lidas{{"00000012", "JOAO", "00007", "500"}}));
    EXPECT_EQ(banco.Le(QStringLiteral("CIDADES"), {QStringLiteral("CODCIDADE"), QStringLiteral("CIDADE")}),
              (Lidas{{"00007", "CAMPINAS"}}));
    // Rates carry two decimals: 01800 is 18.
    EXPECT_EQ(Um(QStringLiteral("SELECT ALIQICM FROM ESTADOS WHERE ESTADO = 'MG'")), u"18");
    EXPECT_EQ(banco.Le(QStringLiteral("CARTCON"), {QStringLiteral("CODIGO"), QStringLiteral("TIPO"),
                                                   QStringLiteral("NOME"), QStringLiteral("BANDEIRA")}),
              (Lidas{{"0003", "1", "REDE X", "2"}}));
    EXPECT_EQ(banco.Le(QStringLiteral("CONDPAG"),
                       {QStringLiteral("CODPRAZO"), QStringLiteral("VENCERNODIA"), QStringLiteral("NUMPARCELAS")}),
              (Lidas{{"030", "10", "1"}}));
    // Passwords come as two-digit character codes, 65 66 67 for ABC. The text is padded with
    // blanks to eight characters before it is encoded, so the expected value must be padded the
    // same way.
    const QString senha = TFuncoesVorpane().CodificaIni(QStringLiteral("ABC     "), 8);
    EXPECT_EQ(banco.Le(QStringLiteral("CADUSUA"),
                       {QStringLiteral("USUARIO"), QStringLiteral("SENHA"), QStringLiteral("ATIVO")}),
              (Lidas{{"CAIXA1", senha.toStdString(), "S"}}));
    EXPECT_EQ(banco.Le(QStringLiteral("CADOPER"), {QStringLiteral("CODOPER"), QStringLiteral("SENHA"),
                                                   QStringLiteral("SANGRIA"), QStringLiteral("HISTORICOCLIENTE")}),
              (Lidas{{"00009", senha.toStdString(), "S", "1"}}));
    // Punctuation is dropped on the way in: the fourteen digits are stored alone, as is the
    // supplier's telephone without its hyphen.
    EXPECT_EQ(banco.Le(QStringLiteral("CADFABR"), {QStringLiteral("CODFABRIC"), QStringLiteral("CGCCPF")}),
              (Lidas{{"00004", "12345678000195"}}));
    EXPECT_EQ(banco.Le(QStringLiteral("FORNECE"),
                       {QStringLiteral("CODFORNEC"), QStringLiteral("CODCIDADE"), QStringLiteral("FONE")}),
              (Lidas{{"000005", "00007", "1933334444"}}));
}

// The next code follows the highest purely numeric one, 000120. P0500 and S0900 have a letter in
// front and must not count, or the new products would land far beyond 000121 and 000122. The
// records with codes of their own come later in the file and keep those codes.
TEST_F(ImportaCadastrosTest, ProdutoNovoTomaOCodigoNumericoSeguinte)
{
    Produto(QStringLiteral("000120"), QStringLiteral("A"));
    Produto(QStringLiteral("P0500"), QStringLiteral("B"));
    Produto(QStringLiteral("S0900"), QStringLiteral("C"));
    ASSERT_TRUE(Importa(Arquivo({
        LinhaProduto(QStringLiteral("000000"), QStringLiteral("NOVA"), QStringLiteral("NOVO UM"), 1),
        LinhaProduto(QStringLiteral("000000"), QStringLiteral("NOVB"), QStringLiteral("NOVO DOIS"), 2),
        Linha(u'1', {{2, QStringLiteral("NBM")}, {112, QStringLiteral("000200")}, {133, QStringLiteral("1006.10")}}),
        Linha(u'1', {{2, QStringLiteral("NBM2")}, {112, QStringLiteral("000201")}, {133, QStringLiteral("1006.10")}}),
    })));
    EXPECT_EQ(Um(QStringLiteral("SELECT CODPROD FROM PRODUTO WHERE REFERENCIA = 'NOVA'")), u"000121");
    EXPECT_EQ(Um(QStringLiteral("SELECT CODPROD FROM PRODUTO WHERE REFERENCIA = 'NOVB'")), u"000122");
    // One classification for the NBM code, used by both products.
    EXPECT_EQ(banco.Le(QStringLiteral("CLASFISC"),
                       {QStringLiteral("CODCLASFIS"), QStringLiteral("CODNBM"), QStringLiteral("PISCONFRETIDO")}),
              (Lidas{{"001", "1006.10", "1"}}));
    // The second product with the same NBM code must point at the classification that the first
    // one created.
    EXPECT_EQ(Um(QStringLiteral("SELECT CODCLASFIS FROM PRODUTO WHERE CODPROD = '000201'")), u"001");
}

// City code 00000 means that the file gives only a name and a state. The city takes the code after
// the highest, 00041 + 1 = 00042, and the missing state is created with a rate of 0.
TEST_F(ImportaCadastrosTest, CidadeEEstadoDesconhecidosSaoCriados)
{
    banco.Insere(QStringLiteral("CIDADES"), {{{QStringLiteral("CODCIDADE"), QStringLiteral("00041")},
                                              {QStringLiteral("CIDADE"), QStringLiteral("OUTRA")},
                                              {QStringLiteral("ESTADO"), QStringLiteral("SP")}}});
    ASSERT_TRUE(Importa(Arquivo({Linha(u'4', {{2, QStringLiteral("00000020")},
                                              {210, QStringLiteral("00000")},
                                              {215, QStringLiteral("TO")},
                                              {334, QStringLiteral("PALMAS")}})})));
    EXPECT_EQ(banco.Le(QStringLiteral("CIDADES"),
                       {QStringLiteral("CODCIDADE"), QStringLiteral("CIDADE"), QStringLiteral("ESTADO")}),
              (Lidas{{"00041", "OUTRA", "SP"}, {"00042", "PALMAS", "TO"}}));
    EXPECT_EQ(Um(QStringLiteral("SELECT ALIQICM FROM ESTADOS WHERE ESTADO = 'TO'")), u"0");
    // The client must hold the new city's code, not the 00000 that came in the file.
    EXPECT_EQ(Um(QStringLiteral("SELECT CODCIDADE FROM CLIENTE")), u"00042");
}

// A count that matches the stock still leaves a movement, with quantity 0, as the record that it
// was made. The second import of the same day finds that row by its document and alters it, so one
// row remains, not two.
TEST_F(ImportaCadastrosTest, ContagemIgualAoEstoquePostaZeroEDuasVezesAltera)
{
    Produto(QStringLiteral("000001"), QStringLiteral("R1"));
    // The file is written again on each turn because a successful import deletes it.
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(Importa(Arquivo({LinhaContagem(QStringLiteral("000001"), QStringLiteral("10122026"), 0)})));
    EXPECT_EQ(banco.Le(QStringLiteral("MVGERAL"), {QStringLiteral("TIPOMOV"), QStringLiteral("DOCUMENTO"),
                                                   QStringLiteral("QUANTIDADE"), QStringLiteral("CODIGOAGENTE")}),
              (Lidas{{"02", "20261210A", "0", "0000000000"}}));
}

// The same count sent again leaves the stock where the first one put it, and a second count
// of the same day replaces the first.
TEST_F(ImportaCadastrosTest, ContagemReenviadaNaoMoveOEstoqueDeNovo)
{
    Produto(QStringLiteral("000001"), QStringLiteral("R1"));
    // An entry of 10 gives the counts below a stock to start from. The E after the date falls in
    // column 30, the type of the entry.
    ASSERT_TRUE(Importa(Arquivo({Linha(u'E', {{22, QStringLiteral("01122026E")},
                                              {31, QStringLiteral("NF1")},
                                              {41, Valor(10, 1000, 9)},
                                              {68, QStringLiteral("000001")}})})));
    // The steps below mean nothing from another starting point, so the test stops here if the
    // entry did not post.
    ASSERT_EQ(Estoque(QStringLiteral("000001")), 10);
    // Each count must be measured against the stock without that day's earlier count. The first 12
    // over a stock of 10 is a movement of 2; measured against the current 12, the same count sent
    // again would give 0 and, replacing the 2, would take the stock back to 10. The 8 is likewise
    // a movement of -2 from 10, not of -4 from 12.
    const struct {
        double contado, estoque;
    } passos[] = {{12, 12}, {12, 12}, {8, 8}, {8, 8}, {11, 11}};
    for (const auto& p : passos) {
        ASSERT_TRUE(Importa(Arquivo({LinhaContagem(QStringLiteral("000001"), QStringLiteral("10122026"), p.contado)})));
        EXPECT_EQ(Estoque(QStringLiteral("000001")), p.estoque) << "count " << p.contado;
    }
}

// The entry has code 000000, so its product is found by the reference R1. Sent again, it is
// recognised, a message is shown and the record is passed over, but the import as a whole still
// succeeds.
TEST_F(ImportaCadastrosTest, EntradaImportadaDuasVezesAvisaENaoMudaNada)
{
    Produto(QStringLiteral("000001"), QStringLiteral("R1"));
    const QString entrada = Linha(u'E', {{2, QStringLiteral("R1")},
                                         {22, QStringLiteral("05122026")},
                                         {30, QStringLiteral("e")},
                                         {31, QStringLiteral("NF77")},
                                         {41, Valor(6, 1000, 9)},
                                         {50, Valor(3.5, 1000, 9)},
                                         {59, Valor(7.9, 1000, 9)},
                                         {68, QStringLiteral("000000")}});
    ASSERT_TRUE(Importa(Arquivo({entrada})));
    // Scripted only after the first import, which has nothing to warn about.
    mensagens.Expect(QStringLiteral("Atenção! O produto: 000001 de referência: R1 ja foi importado.\r"
                                    "O mesmo será desconsiderado."),
                     mtInformacao);
    ASSERT_TRUE(Importa(Arquivo({entrada})));
    // The type came as a small e and is stored as a capital.
    EXPECT_EQ(banco.Le(QStringLiteral("MVENTSAI"), {QStringLiteral("TIPOMOV"), QStringLiteral("DOCUMENTO"),
                                                    QStringLiteral("QUANTIDADE"), QStringLiteral("VALORUNIT")}),
              (Lidas{{"E", "NF77", "6", "3,5"}}));
    EXPECT_EQ(banco.Le(QStringLiteral("MVGERAL"),
                       {QStringLiteral("TIPOMOV"), QStringLiteral("QUANTIDADE"), QStringLiteral("PRECOVENDA")}),
              (Lidas{{"05", "6", "7,9"}}));
    // 6 and not 12: the repeated entry did not move the stock again.
    EXPECT_EQ(Estoque(QStringLiteral("000001")), 6);
    // The sale price of the entry, 7.9 in column 59, also becomes the product's price.
    EXPECT_EQ(Um(QStringLiteral("SELECT PRECO FROM PRODUTO")), u"7,9");
}

// A file with no records is a success, not a layout error, and it is removed like any other that
// was imported.
TEST_F(ImportaCadastrosTest, SoCabecalhoConfirmaEApaga)
{
    const QString arquivo = Arquivo({});
    EXPECT_TRUE(Importa(arquivo));
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_F(ImportaCadastrosTest, FalhasDesfazemTudoEGuardamOArquivo)
{
    // A good record placed ahead of the fault: its group would be in GRUPROD if the import kept
    // what it wrote before failing.
    const QString valida = Linha(u'2', {{2, QStringLiteral("001GRUPO")}});
    const struct {
        const char* nome;
        // A function rather than a ready path: the cases share one file name, so each file has to
        // be written just before its own import or the last would overwrite the others.
        std::function<QString(ImportaCadastrosTest&)> arquivo;
        QString mensagem;
    } casos[] = {
        {"cabecalho errado",
         [](ImportaCadastrosTest& t) {
             const QString a = t.Arquivo({});
             QFile f(a);
             f.open(QIODevice::WriteOnly);
             f.write("0OUTRA EMPRESA\r\n2001GRUPO\r\n");
             return a;
         },
         QStringLiteral(
             "Erro ao importar cadastros.\rMotivo: Leiaute do arquivo inválido.\rFavor verificar!\rLinha: 1")},
        {"valor que nao e numero",
         [&](ImportaCadastrosTest& t) {
             return t.Arquivo({valida, Linha(u'4', {{320, QStringLiteral("12X")}})});
         },
         QStringLiteral("Erro ao importar cadastros.\rMotivo: O campo LIMITECREDITO (colunas 320 a 332) não é um "
                        "número: \"12X\".\rLinha: 3")},
        {"arquivo cortado no meio de uma linha",
         [&](ImportaCadastrosTest& t) {
             const QString a = t.Arquivo({valida});
             QFile f(a);
             // Appended after the last CR LF and left without one of its own, this record reads as
             // a file cut short while it was being copied.
             f.open(QIODevice::Append);
             f.write("3001002SUB");
             return a;
         },
         QStringLiteral("Erro ao importar cadastros.\rMotivo: O arquivo termina no meio de uma linha.\rLinha: 3")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = c.arquivo(*this);
        mensagens.Expect(c.mensagem, mtInformacao);
        EXPECT_FALSE(Importa(arquivo));
        // Closes this case's expectation, so that a message missing here is not counted against
        // the next case.
        mensagens.VerifyAndClear();
        EXPECT_TRUE(QFile::exists(arquivo));
        // The same check serves the three files, as each has a group record that must not be kept.
        EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM GRUPROD")), u"0");
    }
    mensagens.Expect(QStringLiteral("Erro ao importar cadastros.\rMotivo: Arquivo ") + dir.filePath("nada.txt")
                         + QStringLiteral(" não encontrado.\rLinha: 0"),
                     mtInformacao);
    EXPECT_FALSE(Importa(dir.filePath("nada.txt")));
}

// Here the refusal comes from the database and not from reading the file: a trigger raises an
// exception for one client code, and the groups already written in the same import must go with
// it.
TEST_F(ImportaCadastrosTest, GatilhoQueRecusaUmClienteDesfazAsLinhasAnteriores)
{
    banco.con().ExecutaDireto(
        QStringLiteral("CREATE EXCEPTION E_CLIENTE_RECUSADO 'Cliente bloqueado pela retaguarda.'"));
    banco.con().ExecutaDireto(
        QStringLiteral("CREATE TRIGGER T_RECUSA FOR CLIENTE BEFORE INSERT AS BEGIN "
                       "IF (NEW.CODCLIENTE = '00000666') THEN EXCEPTION E_CLIENTE_RECUSADO; END"));
    QStringList linhas;
    for (int i = 1; i <= 5; ++i)
        linhas << Linha(u'2', {{2, QStringLiteral("00%1GRUPO").arg(i)}});
    linhas << Linha(u'4', {{2, QStringLiteral("00000666")}, {210, QStringLiteral("00001")}});
    const QString arquivo = Arquivo(linhas);
    // The engine puts text of its own around the exception's, so only the start, the exception's
    // text and the end are fixed; (?s) lets the dots run across line breaks.
    mensagens.ExpectMatching(QStringLiteral("(?s)^Erro ao importar cadastros\\.\rMotivo: .*Cliente bloqueado pela "
                                            "retaguarda\\..*\rLinha: 7$"),
                             mtInformacao);
    EXPECT_FALSE(Importa(arquivo));
    EXPECT_TRUE(QFile::exists(arquivo));
    EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM GRUPROD")), u"0");
}

// A refused product is treated unlike a refused client: it raises an alert naming the product,
// only its own row is lost, and the import goes on and is confirmed.
TEST_F(ImportaCadastrosTest, ProdutoRecusadoAvisaEORestoEntra)
{
    banco.con().ExecutaDireto(QStringLiteral("CREATE EXCEPTION E_PRODUTO_RECUSADO 'Preço acima do permitido.'"));
    banco.con().ExecutaDireto(QStringLiteral("CREATE TRIGGER T_RECUSA_PRODUTO FOR PRODUTO BEFORE INSERT AS BEGIN "
                                             "IF (NEW.PRECO > 1000) THEN EXCEPTION E_PRODUTO_RECUSADO; END"));
    mensagens.ExpectMatching(QStringLiteral("(?s)^Erro ao inserir o produto CARO durante a importação!\r.*Preço acima "
                                            "do permitido\\."),
                             mtAlerta);
    // The refused product comes first, its price of 5000 being over the trigger's 1000, so that
    // the product and the group after it show that the import carried on.
    ASSERT_TRUE(Importa(Arquivo({
        LinhaProduto(QStringLiteral("000001"), QStringLiteral("R1"), QStringLiteral("CARO"), 5000),
        LinhaProduto(QStringLiteral("000002"), QStringLiteral("R2"), QStringLiteral("BARATO"), 5),
        Linha(u'2', {{2, QStringLiteral("001GRUPO")}}),
    })));
    EXPECT_EQ(banco.Le(QStringLiteral("PRODUTO"), {QStringLiteral("CODPROD")}), (Lidas{{"000002"}}));
    EXPECT_EQ(Um(QStringLiteral("SELECT COUNT(*) FROM GRUPROD")), u"1");
}

} // namespace
