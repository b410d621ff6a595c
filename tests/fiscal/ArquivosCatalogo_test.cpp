// The goods, services and stock files written from catalogue rows of a till database
// through the data module: each row lands in the file its kind and state give it, with
// the fields the module derives from its columns, and the stock of the whole list comes
// from the bulk read (kits included). The stock file reads through the SQL reader, as the
// start-up installs it, and writes the same bytes as from the full product records.
#include "fiscal/GeraArqEletronicoEstoque.h"
#include "fiscal/GeraArquivoEletronico.h"

#include "ModuloFiscal.h"
#include "core/config/classFuncoesVorpane.h"
#include "data/sql/kit/ItensEstoque.h"
#include "harness/MessageScript.h"
#include "harness/OraculoEad.h"
#include "harness/fiscalcheck/FiscalCheck.h"
#include "platform/CodePage.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>

namespace {

// Detalhes keeps only lines with this number at offsets 2 to 15, and the second test builds the
// start of its expected lines from it, so it has to equal the one the branch record gives the
// generators.
const QString kCnpj = QStringLiteral("12345678000190");

// One catalogue row and what each file must hold for it ("" where it is absent).
struct Linha {
    const char* nome;
    TestDatabase::Linha produto;
    // Zero makes Insere write no balance row at all, so such a product also covers the case of a
    // code the stock read finds nothing for.
    double estoque;
    QString arquivoP; // TabMerc.txt, TabServ.txt or none
    QString p2;       // positions 17-105
    QString e2;       // positions 17-95 (the date follows)
};

// Builds the part of a P2 line after the CNPJ: 13 + 1 + 50 + 6 + 1 + 2 + 4 + 12 = 89 characters.
// Only the description and unit are padded here. The code must come 13 wide, the letters as a
// pair, the rate as four digits in hundredths (18 % is 1800) and the price as twelve digits in
// cents. The fixed T is the value SetUp gives TRUNCARRED.
QString P2(const QString& codigo, const QString& descricao, const QString& unidade, const QString& letras,
           const QString& aliquota, const QString& preco)
{
    return codigo + u' ' + descricao.leftJustified(50) + unidade.leftJustified(6) + QStringLiteral("T") + letras
           + aliquota + preco;
}

// Builds the part of an E2 line between the CNPJ and the date: 14 + 50 + 6 + 9 = 79 characters.
// The code is the plain CodProd padded with blanks on the right, not the zero-filled 13 of P2, and
// the quantity is nine digits with no sign. leftJustified does not cut, so an overlong text would
// shift what follows.
QString E2(const QString& codProd, const QString& descricao, const QString& unidade, const QString& quantidade)
{
    return codProd.leftJustified(14) + descricao.leftJustified(50) + unidade.leftJustified(6) + quantidade;
}

// Makes a Produto row that is active unless told otherwise.
TestDatabase::Linha Produto(const QString& codProd, const QString& descricao, const QString& unidade,
                            const TestDatabase::Linha& colunas)
{
    TestDatabase::Linha l{{QStringLiteral("CodProd"), codProd},
                          {QStringLiteral("Descricao"), descricao},
                          {QStringLiteral("unidadesaida"), unidade},
                          {QStringLiteral("Ativo"), QStringLiteral("S")}};
    // The given columns go in last and replace the defaults, which is how a row with Ativo set to
    // N, or to a null value, overrides the S above.
    for (auto it = colunas.cbegin(); it != colunas.cend(); ++it)
        l.insert(it.key(), it.value());
    return l;
}

// A good of this shop's own at 18 % and 1,00, with the columns given over those.
TestDatabase::Linha Tributado(TestDatabase::Linha colunas = {})
{
    // Here the given columns win because a default is added only when its key is absent. A column
    // passed with a null value counts as present and stays null.
    for (const auto& [coluna, valor] : {std::pair{QStringLiteral("TipoProd"), QVariant(QStringLiteral("P"))},
                                        std::pair{QStringLiteral("AliqIcmsReg00"), QVariant(18.0)},
                                        std::pair{QStringLiteral("Preco"), QVariant(1.0)}})
        if (!colunas.contains(coluna))
            colunas.insert(coluna, valor);
    return colunas;
}

// Runs the generators over real table rows. SetUp prepares the branch, the tax codes, the output
// folder and the stock reader; a test then inserts its products before it generates anything, and
// reads the files back through Detalhes or GeraEstoque.
class ArquivosCatalogo : public ModuloFiscal {
protected:
    void SetUp() override
    {
        // The base goes first, as the lines below already use its context and database.
        ModuloFiscal::SetUp();
        contexto_.params().LocalConfig.TRUNCARRED = QStringLiteral("T");
        Filial();
        banco_.Insere(QStringLiteral("Cst"), {{{QStringLiteral("CodTribut"), QStringLiteral("40")},
                                               {QStringLiteral("IsentoOutras"), QStringLiteral("0")}},
                                              {{QStringLiteral("CodTribut"), QStringLiteral("41")},
                                               {QStringLiteral("IsentoOutras"), QStringLiteral("1")}}});
        QDir().mkpath(Funcoes()->PastaArquivosFiscais());
        // The reader is registered outside the fixture object, so it would outlive the test;
        // TearDown takes it out again.
        fiscal::RegistraLeitorEstoque(sql::LeItensEstoque);
    }
    void TearDown() override
    {
        // An empty reader puts the generator back on the product records, so that later tests do
        // not inherit the SQL one.
        fiscal::RegistraLeitorEstoque({});
        ModuloFiscal::TearDown();
    }

    void Insere(const std::vector<Linha>& linhas)
    {
        for (const Linha& l : linhas) {
            banco_.Insere(QStringLiteral("Produto"), {l.produto});
            if (l.estoque != 0)
                Estoque(l.produto.value(QStringLiteral("CodProd")).toString(), l.estoque);
        }
    }
    // The defaults are the shop's own company and the code for no grade. Other values let a test
    // add balances that must be left out, or that sit in a grade.
    void Estoque(const QString& codProd, double estoque, const QString& empresa = QStringLiteral("01"),
                 const QString& grade = QStringLiteral("0000"))
    {
        banco_.Insere(QStringLiteral("CompProd"), {{{QStringLiteral("CodEmpresa"), empresa},
                                                    {QStringLiteral("CodProd"), codProd},
                                                    {QStringLiteral("CodGrade"), grade},
                                                    {QStringLiteral("Estoque"), estoque}}});
    }

    // The stock file as written, with the message it shows.
    QByteArray GeraEstoque()
    {
        // The script has to exist before the generator runs, since the success message is shown
        // during the call.
        MessageScript script;
        // The stock message ends in a full stop after the file name; the one for the goods and
        // services tables does not.
        script.Expect(QStringLiteral("Arquivo gerado com sucesso em ") + Funcoes()->PastaArquivosFiscais()
                          + QStringLiteral("ArqEstoque.txt."),
                      mtInformacao);
        fiscal::GeraArquivoEstoque(QStringLiteral("778899"), {});
        QFile f(Funcoes()->PastaArquivosFiscais() + QStringLiteral("ArqEstoque.txt"));
        // A missing file comes back as empty bytes instead of a failure, so a caller comparing two
        // results must also check that they are not empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The detail lines of a signed file the checker accepts, by the code they carry.
    QMap<QString, QString> Detalhes(const QString& nome, const fiscalcheck::Familia& familia, int inicioCodigo,
                                    int tamanhoCodigo) const
    {
        // Checks the whole file before picking lines from it: first the layout against the given
        // family, then the signature against the test key. Both are EXPECTs, so the lines are
        // still returned and a layout error does not hide the differences in single rows.
        QFile f(Funcoes()->PastaArquivosFiscais() + nome);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << nome.toStdString() << " missing";
            return {};
        }
        const QByteArray bytes = f.readAll();
        const auto achados = fiscalcheck::Verifica(bytes, familia);
        EXPECT_TRUE(achados.isEmpty()) << nome.toStdString() << ":\n" << fiscalcheck::Descreve(achados).toStdString();
        EXPECT_EQ(ConfereEad(bytes, Chave()), QString()) << nome.toStdString();
        QMap<QString, QString> detalhes;
        // Latin-1 turns each byte into one character, so the offsets used here are byte positions
        // in the file. Header, trailer and signature lines drop out because they start with
        // neither P2 nor E2.
        for (const QString& linha : QString::fromLatin1(bytes).split(QStringLiteral("\r\n")))
            if (linha.mid(2, 14) == kCnpj && (linha.startsWith(u"P2") || linha.startsWith(u"E2")))
                detalhes.insert(linha.mid(inicioCodigo, tamanhoCodigo).trimmed(), linha);
        return detalhes;
    }
};

} // namespace

// One run writes all three files from the same catalogue, and each row is then looked for in every
// one of them, so a product landing in the wrong file fails as surely as one that is missing.
TEST_F(ArquivosCatalogo, CadaLinhaDoCatalogoNoSeuArquivo)
{
    // Some values traced: Referencia ABC replaces the code and is zero-filled to 0000000000ABC,
    // while the 14 characters of CAIXA-00000042 keep only their last 13. TipoProd V and P give the
    // letter P, and R gives T. SubsTrib S gives F with rate 0000 although the row has 18 %. The
    // service takes its rate from AliqIss, 5.0 becoming 0500. A stock of -3.6 is written as
    // 000000004, the rounded absolute value.
    const std::vector<Linha> linhas = {
        {"referencia, fabricacao propria, tributado, estoque negativo",
         Produto(QStringLiteral("000001"), QStringLiteral("ACUCAR"), QStringLiteral("KG"),
                 {{QStringLiteral("Referencia"), QStringLiteral("ABC")},
                  {QStringLiteral("TipoProd"), QStringLiteral("V")},
                  {QStringLiteral("AliqIcmsReg00"), 18.0},
                  {QStringLiteral("Preco"), 12.34}}),
         -3.6, QStringLiteral("TabMerc.txt"),
         P2(QStringLiteral("0000000000ABC"), QStringLiteral("ACUCAR"), QStringLiteral("KG"), QStringLiteral("PT"),
            QStringLiteral("1800"), QStringLiteral("000000001234")),
         E2(QStringLiteral("000001"), QStringLiteral("ACUCAR"), QStringLiteral("KG"), QStringLiteral("000000004"))},
        {"codigo longo, terceiros, substituicao, preco zero",
         Produto(QStringLiteral("CAIXA-00000042"), QStringLiteral("CAIXA"), QStringLiteral("CX"),
                 {{QStringLiteral("TipoProd"), QStringLiteral("R")},
                  {QStringLiteral("SubsTrib"), QStringLiteral("S")},
                  {QStringLiteral("AliqIcmsReg00"), 18.0},
                  {QStringLiteral("Preco"), 0.0}}),
         7, QStringLiteral("TabMerc.txt"),
         P2(QStringLiteral("AIXA-00000042"), QStringLiteral("CAIXA"), QStringLiteral("CX"), QStringLiteral("TF"),
            QStringLiteral("0000"), QStringLiteral("000000000000")),
         E2(QStringLiteral("CAIXA-00000042"), QStringLiteral("CAIXA"), QStringLiteral("CX"),
            QStringLiteral("000000007"))},
        {"isento pelo CST, sem estoque",
         Produto(QStringLiteral("000007"), QStringLiteral("ISENTO"), QStringLiteral("UN"),
                 {{QStringLiteral("TipoProd"), QStringLiteral("P")},
                  {QStringLiteral("CodTribut00"), QStringLiteral("40")},
                  {QStringLiteral("Preco"), 1.0}}),
         0, QStringLiteral("TabMerc.txt"),
         P2(QStringLiteral("0000000000007"), QStringLiteral("ISENTO"), QStringLiteral("UN"), QStringLiteral("PI"),
            QStringLiteral("0000"), QStringLiteral("000000000100")),
         E2(QStringLiteral("000007"), QStringLiteral("ISENTO"), QStringLiteral("UN"), QStringLiteral("000000000"))},
        {"nao tributado pelo CST",
         Produto(QStringLiteral("000008"), QStringLiteral("NAO TRIBUTADO"), QStringLiteral("UN"),
                 {{QStringLiteral("TipoProd"), QStringLiteral("P")},
                  {QStringLiteral("CodTribut00"), QStringLiteral("41")},
                  {QStringLiteral("Preco"), 2.5}}),
         1, QStringLiteral("TabMerc.txt"),
         P2(QStringLiteral("0000000000008"), QStringLiteral("NAO TRIBUTADO"), QStringLiteral("UN"),
            QStringLiteral("PN"), QStringLiteral("0000"), QStringLiteral("000000000250")),
         E2(QStringLiteral("000008"), QStringLiteral("NAO TRIBUTADO"), QStringLiteral("UN"),
            QStringLiteral("000000001"))},
        {"servico com ISS",
         Produto(QStringLiteral("000009"), QStringLiteral("CONSERTO"), QStringLiteral("UN"),
                 {{QStringLiteral("TipoProd"), QStringLiteral("S")},
                  {QStringLiteral("AliqIss"), 5.0},
                  {QStringLiteral("Preco"), 30.0}}),
         0, QStringLiteral("TabServ.txt"),
         P2(QStringLiteral("0000000000009"), QStringLiteral("CONSERTO"), QStringLiteral("UN"), QStringLiteral("PS"),
            QStringLiteral("0500"), QStringLiteral("000000003000")),
         E2(QStringLiteral("000009"), QStringLiteral("CONSERTO"), QStringLiteral("UN"), QStringLiteral("000000000"))},
        {"inativo em arquivo nenhum",
         Produto(QStringLiteral("000010"), QStringLiteral("FORA DE LINHA"), QStringLiteral("UN"),
                 Tributado({{QStringLiteral("Ativo"), QStringLiteral("N")}})),
         5, QString(), QString(), QString()},
        {"componente do kit",
         Produto(QStringLiteral("000061"), QStringLiteral("COPO"), QStringLiteral("UN"), Tributado()), 3,
         QStringLiteral("TabMerc.txt"),
         P2(QStringLiteral("0000000000061"), QStringLiteral("COPO"), QStringLiteral("UN"), QStringLiteral("PT"),
            QStringLiteral("1800"), QStringLiteral("000000000100")),
         E2(QStringLiteral("000061"), QStringLiteral("COPO"), QStringLiteral("UN"), QStringLiteral("000000003"))},
        {"kit: dois copos por kit dao 1,5",
         Produto(QStringLiteral("000060"), QStringLiteral("KIT COPOS"), QStringLiteral("UN"), Tributado()), 0,
         QStringLiteral("TabMerc.txt"),
         P2(QStringLiteral("0000000000060"), QStringLiteral("KIT COPOS"), QStringLiteral("UN"), QStringLiteral("PT"),
            QStringLiteral("1800"), QStringLiteral("000000000100")),
         E2(QStringLiteral("000060"), QStringLiteral("KIT COPOS"), QStringLiteral("UN"), QStringLiteral("000000002"))},
    };
    Insere(linhas);
    // Three cups in stock at two per kit make 3 / 2 = 1.5 kits, which rounds to the 000000002
    // expected for 000060. That kit has no balance row of its own, so the figure can only come
    // from its component.
    banco_.Insere(QStringLiteral("KitPadrao"), {{{QStringLiteral("CodKit"), QStringLiteral("000060")},
                                                 {QStringLiteral("CodProd"), QStringLiteral("000061")},
                                                 {QStringLiteral("Quantidade"), 2.0}}});

    const QString pasta = Funcoes()->PastaArquivosFiscais();
    MessageScript script;
    // The messages are listed in the order of the three calls below.
    script.Expect(QStringLiteral("Arquivo gerado com sucesso em ") + pasta + QStringLiteral("TabMerc.txt"),
                  mtInformacao);
    script.Expect(QStringLiteral("Arquivo gerado com sucesso em ") + pasta + QStringLiteral("TabServ.txt"),
                  mtInformacao);
    script.Expect(QStringLiteral("Arquivo gerado com sucesso em ") + pasta + QStringLiteral("ArqEstoque.txt."),
                  mtInformacao);
    EXPECT_TRUE(fiscal::GeraTabelaProdutos(fiscal::Tabela::Mercadorias, QStringLiteral("778899"), {}));
    EXPECT_TRUE(fiscal::GeraTabelaProdutos(fiscal::Tabela::Servicos, QStringLiteral("778899"), {}));
    fiscal::GeraArquivoEstoque(QStringLiteral("778899"), {});

    // P2 codes take 13 characters from offset 16 and E2 codes 14, hence the different widths. The
    // services table has the same layout as the goods table and goes through the same checker
    // family.
    const QMap<QString, QString> mercadorias =
        Detalhes(QStringLiteral("TabMerc.txt"), fiscalcheck::Mercadorias(), 16, 13);
    const QMap<QString, QString> servicos = Detalhes(QStringLiteral("TabServ.txt"), fiscalcheck::Mercadorias(), 16, 13);
    const QMap<QString, QString> estoque = Detalhes(QStringLiteral("ArqEstoque.txt"), fiscalcheck::Estoque(), 16, 14);
    // The date in each E2 line is the printer's movement date, not the clock's, so the expected
    // value is asked of the same printer.
    const QString movimento = ImpressoraFiscal()->DataMovimento().toString(QStringLiteral("ddMMyyyy"));
    int ativos = 0;
    int emMercadorias = 0;
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.nome);
        const QString codProd = l.produto.value(QStringLiteral("CodProd")).toString();
        // The inactive row has no expected P2 text, so its key is built as the generator would
        // write it: 000010 becomes 0000000000010. Looking up the bare code would find nothing even
        // if the line had wrongly been written.
        const QString codigoP2 = l.p2.isEmpty() ? codProd.rightJustified(13, u'0') : l.p2.left(13);
        for (const auto& [nome, detalhes] : {std::pair{QStringLiteral("TabMerc.txt"), &mercadorias},
                                             std::pair{QStringLiteral("TabServ.txt"), &servicos}}) {
            const auto it = detalhes->constFind(codigoP2.trimmed());
            // Presence must match exactly: true for the file the row names, false for the other,
            // and false for both when arquivoP is empty.
            EXPECT_EQ(it != detalhes->constEnd(), l.arquivoP == nome) << nome.toStdString();
            if (it != detalhes->constEnd() && !l.p2.isEmpty()) {
                // The rest of the line is compared without a length, so extra characters after the
                // price fail too.
                EXPECT_EQ(it->mid(16), l.p2);
            }
        }
        emMercadorias += l.arquivoP == QLatin1String("TabMerc.txt");
        const auto e = estoque.constFind(codProd);
        // This has to be an ASSERT, as the lines below read through the iterator, which must not
        // happen when the code was not found.
        ASSERT_EQ(e != estoque.constEnd(), !l.e2.isEmpty());
        if (l.e2.isEmpty())
            continue;
        ++ativos;
        EXPECT_EQ(e->mid(16, 79), l.e2);
        EXPECT_EQ(e->right(8), movimento);
    }
    // The loop only looks up known codes; the totals catch lines for anything else. This catalogue
    // gives six goods, and seven stock lines once the service is counted and the inactive product
    // left out.
    EXPECT_EQ(mercadorias.size(), emMercadorias);
    EXPECT_EQ(estoque.size(), ativos) << "services are in the stock file too";
}

// The SQL reader against the full product records of the same catalogue: the same bytes,
// line order and signature included, over what could tell them apart (stock of another
// company or grade, rounding of halves, accents, a full-width description, no state, kits).
TEST_F(ArquivosCatalogo, EstoquePeloLeitorSqlIgualAoDoCadastro)
{
    // Exactly 50 characters, several of them accented, so the field has no padding and fills up
    // only if each letter takes one byte.
    const QString longa = QStringLiteral("DESCRIÇÃO QUE OCUPA AS CINQUENTA POSIÇÕES DO CAMPO");
    // The halves round away from zero, 2.5 to 3 and -7.5 to 8. A null Ativo still gets a line,
    // while N does not. The kit's own balance of 50 is ignored in favour of 3 / 2 = 1.5 from its
    // component, written as 2. The last three fields stay empty because this test compares whole
    // files.
    const std::vector<Linha> linhas = {
        {"acentos e meio positivo",
         Produto(QStringLiteral("000101"), QStringLiteral("AÇÚCAR ÓTIMO"), QStringLiteral("KG"), Tributado()),
         2.5,
         {},
         {},
         {}},
        {"meio negativo",
         Produto(QStringLiteral("000102"), QStringLiteral("FEIJÃO"), QStringLiteral("KG"), Tributado()),
         -7.5,
         {},
         {},
         {}},
        {"abaixo da metade",
         Produto(QStringLiteral("000103"), QStringLiteral("SAL"), QStringLiteral("PCT"), Tributado()),
         0.499,
         {},
         {},
         {}},
        {"descricao de 50",
         Produto(QStringLiteral("000104"), longa, QStringLiteral("UNIDAD"), Tributado()),
         1234567,
         {},
         {},
         {}},
        {"sem estado de ativo",
         Produto(QStringLiteral("000105"), QStringLiteral("SEM ESTADO"), QString(),
                 Tributado({{QStringLiteral("Ativo"), QVariant()}})),
         4,
         {},
         {},
         {}},
        {"inativo",
         Produto(QStringLiteral("000106"), QStringLiteral("INATIVO"), QStringLiteral("UN"),
                 Tributado({{QStringLiteral("Ativo"), QStringLiteral("N")}})),
         9,
         {},
         {},
         {}},
        {"componente",
         Produto(QStringLiteral("000161"), QStringLiteral("COPO"), QStringLiteral("UN"), Tributado()),
         3,
         {},
         {},
         {}},
        {"kit",
         Produto(QStringLiteral("000160"), QStringLiteral("KIT COPOS"), QStringLiteral("UN"), Tributado()),
         50,
         {},
         {},
         {}},
    };
    Insere(linhas);
    // Product 000103 is expected with 70. Its 0.499 alone would round to 0, the grade balance
    // below brings the 70, and these 80 belong to another company and must not be added.
    Estoque(QStringLiteral("000103"), 80, QStringLiteral("02"));
    Estoque(QStringLiteral("000103"), 70, QStringLiteral("01"), QStringLiteral("0001")); // kept in a grade
    Estoque(QStringLiteral("000107"), 60);                                               // a balance without a product
    banco_.Insere(QStringLiteral("KitPadrao"), {{{QStringLiteral("CodKit"), QStringLiteral("000160")},
                                                 {QStringLiteral("CodProd"), QStringLiteral("000161")},
                                                 {QStringLiteral("Quantidade"), 2.0}}});

    // The first run uses the reader SetUp registered; clearing it before the second makes the
    // generator go through the product records. Nothing in the database changes in between, so any
    // difference comes from the way of reading.
    const QByteArray peloLeitor = GeraEstoque();
    fiscal::RegistraLeitorEstoque({});
    const QByteArray peloCadastro = GeraEstoque();
    // GeraEstoque gives empty bytes for a missing file, and two of those would compare equal.
    ASSERT_FALSE(peloCadastro.isEmpty());
    EXPECT_EQ(peloLeitor, peloCadastro);

    const QString data = ImpressoraFiscal()->DataMovimento().toString(QStringLiteral("ddMMyyyy"));
    const QString prefixo = QStringLiteral("E2") + kCnpj;
    // Equal bytes alone would not show that both ways are right, so the lines are also spelled
    // out. They follow the order of insertion, with 000161 before 000160, and have none for the
    // inactive 000106 or for 000107, which has a balance but no product.
    const QStringList esperadas = {
        prefixo
            + E2(QStringLiteral("000101"), QStringLiteral("AÇÚCAR ÓTIMO"), QStringLiteral("KG"),
                 QStringLiteral("000000003"))
            + data,
        prefixo
            + E2(QStringLiteral("000102"), QStringLiteral("FEIJÃO"), QStringLiteral("KG"), QStringLiteral("000000008"))
            + data,
        prefixo
            + E2(QStringLiteral("000103"), QStringLiteral("SAL"), QStringLiteral("PCT"), QStringLiteral("000000070"))
            + data,
        prefixo + E2(QStringLiteral("000104"), longa, QStringLiteral("UNIDAD"), QStringLiteral("001234567")) + data,
        prefixo + E2(QStringLiteral("000105"), QStringLiteral("SEM ESTADO"), QString(), QStringLiteral("000000004"))
            + data,
        prefixo
            + E2(QStringLiteral("000161"), QStringLiteral("COPO"), QStringLiteral("UN"), QStringLiteral("000000003"))
            + data,
        prefixo
            + E2(QStringLiteral("000160"), QStringLiteral("KIT COPOS"), QStringLiteral("UN"),
                 QStringLiteral("000000002"))
            + data,
    };
    QStringList e2;
    // The file is decoded from code page 1252 so that the accented descriptions compare as text.
    // Comparing the whole list makes a missing, extra or reordered line fail.
    for (const QString& linha : plataforma::DeCp1252(peloLeitor).split(QStringLiteral("\r\n")))
        if (linha.startsWith(u"E2"))
            e2 << linha;
    EXPECT_EQ(e2, esperadas);
}
