// The goods and services tables, the stock file and the issued-DAV file and report, on a
// small catalogue: each field where the layout puts it, and files the checker and the
// signature oracle accept.
#include "fiscal/GeraArqEletronicoDAV.h"
#include "fiscal/GeraArqEletronicoEstoque.h"
#include "fiscal/GeraArquivoEletronico.h"
#include "fiscal/RelGerenDAVEmitidos.h"

#include "BancoFiscal.h"
#include "core/config/Contexto.h"
#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "fiscal/ArquivoFiscal.h"
#include "harness/ChaveEad.h"
#include "harness/MessageScript.h"
#include "harness/OraculoEad.h"
#include "harness/SaleEnvironment.h"
#include "harness/fiscalcheck/FiscalCheck.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <gtest/gtest.h>

namespace {

// Runs the generators over a data module held in memory, which the tests fill with ready product
// and DAV records. Letters, rates and totals are thus given directly, and what is tested is how
// they are laid out, counted, signed and announced.
class ArquivosEletronicos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Banco casts the installed module to BancoFiscal without a check, so this must come
        // before any use of it.
        Contexto().InstalaDmPdvFisc(std::make_unique<BancoFiscal>());
        // Confere verifies signatures with the key at this same path; the two names have to stay
        // equal.
        CriaChaveEad(ambiente_.pasta.Path(QStringLiteral("priv_key.pem")));
        ParamsEcf()->LocalConfig.TRUNCARRED = QStringLiteral("T");
        QDir().mkpath(Pasta());
    }
    BancoFiscal& Banco() { return static_cast<BancoFiscal&>(*DmPdvFisc()); }
    QString Pasta() const { return ambiente_.pasta.Path(QStringLiteral("Arquivos Fiscais")); }
    QString Caminho(const QString& nome) const { return Pasta() + QLatin1Char('/') + nome; }
    // A missing file reads as empty bytes, which Linhas turns into an empty list, so the size
    // checks in the tests fail before any line is indexed.
    QByteArray Le(const QString& nome) const
    {
        QFile f(Caminho(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Linhas(const QString& nome) const
    {
        // The file ends in a line break, so the split leaves an empty piece at the end, which is
        // dropped. What remains includes the signature line.
        QStringList l = QString::fromLatin1(Le(nome)).split(QStringLiteral("\r\n"));
        l.removeLast();
        return l;
    }
    void Confere(const QString& nome, const fiscalcheck::Familia& familia) const
    {
        const QByteArray bytes = Le(nome);
        const auto achados = fiscalcheck::Verifica(bytes, familia);
        EXPECT_TRUE(achados.isEmpty()) << nome.toStdString() << ":\n" << fiscalcheck::Descreve(achados).toStdString();
        EXPECT_EQ(ConfereEad(bytes, ambiente_.pasta.Path(QStringLiteral("priv_key.pem"))), QString())
            << nome.toStdString();
    }
    void Catalogo()
    {
        // Four goods and then one service, which has to stay last because one test removes it with
        // pop_back. Rates are in hundredths of a percent, 1800 for 18 %, while prices and stock
        // are plain numbers.
        Banco().produtosAtivos = {
            {QStringLiteral("42"), QStringLiteral("ABC"), QStringLiteral("AÇÚCAR"), QStringLiteral("KG"),
             QStringLiteral("P"), QStringLiteral("T"), 1800, 12.34, -3.6},
            {QStringLiteral("CAIXA-00000042"), QString(), QStringLiteral("CAIXA"), QStringLiteral("CX"),
             QStringLiteral("T"), QStringLiteral("F"), 0, 0.0, 7},
            {QStringLiteral("7"), QString(), QStringLiteral("ISENTO"), QStringLiteral("UN"), QStringLiteral("P"),
             QStringLiteral("I"), 0, 1.0, 0},
            {QStringLiteral("8"), QString(), QStringLiteral("NAO TRIBUTADO"), QStringLiteral("UN"), QStringLiteral("P"),
             QStringLiteral("N"), 0, 1.0, 0},
            {QStringLiteral("9"), QString(), QStringLiteral("CONSERTO"), QStringLiteral("UN"), QStringLiteral("S"),
             QStringLiteral("S"), 500, 30.0, 0},
        };
    }
    static std::function<void(TDAVEmitidos&)> Dav(const QString& numero, double total, const QString& serie,
                                                  bool cancelado = false)
    {
        // Captures by value, since the returned function runs after the arguments are gone. The
        // same filler serves the data module's list and the report test, which applies it to its
        // own object.
        return [=](TDAVEmitidos& d) {
            d.SetCodigo(numero);
            d.SetData(QDate(2026, 3, 5));
            d.SetCCF(QStringLiteral("45"));
            d.SetCOO(QStringLiteral("123"));
            d.SetTitulo(QStringLiteral("ORCAMENTO"));
            d.SetNumSerie(serie);
            d.SetMarca(QStringLiteral("BEMATECH"));
            d.SetModelo(QStringLiteral("MP-4000 TH FI"));
            d.SetTotal(total);
            d.SetCancelado(cancelado);
        };
    }

    SaleEnvironment ambiente_;
};

} // namespace

TEST_F(ArquivosEletronicos, TabelasDeMercadoriasEServicos)
{
    Catalogo();
    MessageScript script;
    script.Expect(QStringLiteral("Arquivo gerado com sucesso em ") + Caminho(QStringLiteral("TabMerc.txt")),
                  mtInformacao);
    script.Expect(QStringLiteral("Arquivo gerado com sucesso em ") + Caminho(QStringLiteral("TabServ.txt")),
                  mtInformacao);
    // Keeps the last count reported. It is checked between the two calls because the services run
    // overwrites it through the same callback.
    int ultimo = 0;
    const fiscal::Avanco avanco = [&](int feitas, int) { ultimo = feitas; };
    EXPECT_TRUE(fiscal::GeraTabelaProdutos(fiscal::Tabela::Mercadorias, QStringLiteral("im-1"), avanco));
    EXPECT_EQ(ultimo, 4);
    EXPECT_TRUE(fiscal::GeraTabelaProdutos(fiscal::Tabela::Servicos, QStringLiteral("im-1"), avanco));
    Confere(QStringLiteral("TabMerc.txt"), fiscalcheck::Mercadorias());
    Confere(QStringLiteral("TabServ.txt"), fiscalcheck::Mercadorias());

    const QStringList l = Linhas(QStringLiteral("TabMerc.txt"));
    // Header, four P2 lines, trailer and signature; the service is not among them.
    ASSERT_EQ(l.size(), 7);
    // The header carries the state registration as bare digits padded to 14, then the text passed
    // by the caller, also padded to 14.
    EXPECT_EQ(l[0], QStringLiteral("P1") + QStringLiteral("12345678000190") + QStringLiteral("123456789110  ")
                        + QStringLiteral("im-1").leftJustified(14)
                        + QStringLiteral("MERCADO EXEMPLO LTDA").leftJustified(50));
    EXPECT_EQ(l[1].mid(16, 14), QStringLiteral("0000000000ABC ")) << "the Referencia, then a blank";
    EXPECT_EQ(l[2].mid(16, 13), QStringLiteral("AIXA-00000042")) << "last 13 of the code";
    // Offset 86 follows 16 + 14 + 50 + 6 characters. The three letters are the TRUNCARRED value,
    // the own or third-party production letter and the tax letter, with the rate next and the
    // price from 93.
    EXPECT_EQ(l[1].mid(86, 3), QStringLiteral("TPT"));
    EXPECT_EQ(l[1].mid(89, 4), QStringLiteral("1800"));
    EXPECT_EQ(l[1].mid(93, 12), QStringLiteral("000000001234"));
    EXPECT_EQ(l[2].mid(93, 12), QStringLiteral("000000000000"));
    EXPECT_EQ(l[2].mid(88, 1), QStringLiteral("F"));
    EXPECT_EQ(l[3].mid(88, 1), QStringLiteral("I"));
    EXPECT_EQ(l[4].mid(88, 1), QStringLiteral("N"));
    EXPECT_EQ(l[5].mid(30, 6), QStringLiteral("000004")) << "P9 counts the P2 lines";
    EXPECT_EQ(Linhas(QStringLiteral("TabServ.txt"))[1].mid(88, 5), QStringLiteral("S0500"));
}

TEST_F(ArquivosEletronicos, SemServicosApagaOArquivoAnterior)
{
    Catalogo();
    Banco().produtosAtivos.pop_back();
    // A leftover from an earlier run. With no service to write, the generator must delete it and
    // return false, so that an outdated table is not taken for a current one.
    ambiente_.pasta.WriteBytes(QStringLiteral("Arquivos Fiscais/TabServ.txt"), "antigo");
    MessageScript script;
    script.Expect(QStringLiteral("Não existem serviços cadastrados na base de dados!"), mtInformacao);
    EXPECT_FALSE(fiscal::GeraTabelaProdutos(fiscal::Tabela::Servicos, QString(), {}));
    EXPECT_FALSE(QFile::exists(Caminho(QStringLiteral("TabServ.txt"))));
}

TEST_F(ArquivosEletronicos, EstoqueComADataDeMovimentoDaImpressora)
{
    Catalogo();
    MessageScript script;
    script.Expect(QStringLiteral("Arquivo gerado com sucesso em ") + Caminho(QStringLiteral("ArqEstoque.txt"))
                      + QLatin1Char('.'),
                  mtInformacao);
    fiscal::GeraArquivoEstoque(QString(), {});
    Confere(QStringLiteral("ArqEstoque.txt"), fiscalcheck::Estoque());
    const QStringList l = Linhas(QStringLiteral("ArqEstoque.txt"));
    // Header, five E2 lines, trailer and signature. Unlike the goods table, the stock file
    // includes the service.
    ASSERT_EQ(l.size(), 8);
    const QString movimento = ImpressoraFiscal()->DataMovimento().toString(QStringLiteral("ddMMyyyy"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(l[i].right(8), movimento) << i;
    EXPECT_EQ(l[1].mid(16, 14), QStringLiteral("42            ")) << "the code, never the Referencia";
    EXPECT_EQ(l[1].mid(86, 9), QStringLiteral("000000004")) << "-3,6 as its rounded absolute value";
    EXPECT_EQ(l[6].mid(30, 6), QStringLiteral("000005"));
}

// An empty catalogue is no reason to refuse here: the file is still written, signed and announced,
// with a count of zero in the trailer.
TEST_F(ArquivosEletronicos, EstoqueSemProdutoAtivoTemCabecalhoETrailer)
{
    MessageScript script;
    script.ExpectMatching(QStringLiteral("^Arquivo gerado com sucesso em "), mtInformacao);
    fiscal::GeraArquivoEstoque(QString(), {});
    Confere(QStringLiteral("ArqEstoque.txt"), fiscalcheck::Estoque());
    const QStringList l = Linhas(QStringLiteral("ArqEstoque.txt"));
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[1].mid(30, 6), QStringLiteral("000000"));
}

TEST_F(ArquivosEletronicos, ArquivoDeDavs)
{
    // The two records differ where the layout has a special case. The number 0000000123 loses its
    // leading zeros in the file, and the final letter of serial BE0002A goes to a column of its
    // own, blank for BE0001.
    Banco().davs = {Dav(QStringLiteral("0000000123"), 1234.56, QStringLiteral("BE0001")),
                    Dav(QStringLiteral("12345678901"), 5, QStringLiteral("BE0002A"), true)};
    MessageScript script;
    // The message spells the extension Txt and ends with the folder and a slash, while the file on
    // disk ends in txt.
    script.Expect(QStringLiteral("Arquivo \"ArqDAVEmitidos.Txt\" gerado com sucesso em ") + Pasta() + QLatin1Char('/'),
                  mtInformacao);
    EXPECT_TRUE(fiscal::GeraArquivoDAV(QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"), QString(), {}));
    Confere(QStringLiteral("ArqDAVEmitidos.txt"), fiscalcheck::DavEmitidos());
    const QStringList l = Linhas(QStringLiteral("ArqDAVEmitidos.txt"));
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].mid(16, 14), QStringLiteral("123456789-110 ")) << "the D file keeps the hyphen";
    EXPECT_EQ(l[1].mid(36, 1), QStringLiteral(" "));
    EXPECT_EQ(l[2].mid(36, 1), QStringLiteral("A"));
    EXPECT_EQ(l[1].mid(90, 13), QStringLiteral("123          "));
    EXPECT_EQ(l[2].mid(90, 13), QStringLiteral("12345678901  "));
    // 1234.56 is written in cents over eight digits.
    EXPECT_EQ(l[1].mid(141, 8), QStringLiteral("00123456"));
    EXPECT_EQ(l[1].mid(84, 6), QStringLiteral("000123"));
    EXPECT_EQ(l[3].mid(30, 6), QStringLiteral("000002"));
}

TEST_F(ArquivosEletronicos, DavSemNumeroInteiroRecusaOArquivo)
{
    // The first DAV is valid and only the second has a letter in its number. One bad record must
    // refuse the whole file, with no partial one left behind.
    Banco().davs = {Dav(QStringLiteral("1"), 1, QStringLiteral("S")),
                    Dav(QStringLiteral("12A"), 1, QStringLiteral("S"))};
    try {
        fiscal::GeraArquivoDAV(QString(), QString(), QString(), {});
        ADD_FAILURE() << "not refused";
    } catch (const fiscal::ErroArquivoFiscal& e) {
        EXPECT_STREQ(e.what(), "O arquivo ArqDAVEmitidos.txt não foi gerado:\ro DAV \"12A\" não tem um número válido.");
    }
    EXPECT_FALSE(QFile::exists(Caminho(QStringLiteral("ArqDAVEmitidos.txt"))));
}

TEST_F(ArquivosEletronicos, SemDavsNemArquivoNemRelatorio)
{
    MessageScript script;
    // Expected twice, once for the file and once for the report, which are called in that order.
    script.Expect(QStringLiteral("Não existem DAV's neste período."), mtInformacao);
    script.Expect(QStringLiteral("Não existem DAV's neste período."), mtInformacao);
    EXPECT_FALSE(fiscal::GeraArquivoDAV(QString(), QString(), QString(), {}));
    EXPECT_FALSE(fiscal::ImprimeRelatorioDAV(QString(), QString()));
    EXPECT_FALSE(QFile::exists(Caminho(QStringLiteral("ArqDAVEmitidos.txt"))));
}

TEST_F(ArquivosEletronicos, SemFilialNenhumArquivo)
{
    Catalogo();
    // The catalogue is filled, so the absent branch is what stops the first two generators. No
    // DAVs are set, yet the third must refuse with the same error, which means the branch is
    // checked before the message about an empty period.
    Banco().filial.reset();
    for (const auto& gera : std::vector<std::function<void()>>{
             [] { fiscal::GeraTabelaProdutos(fiscal::Tabela::Mercadorias, QString(), {}); },
             [] { fiscal::GeraArquivoEstoque(QString(), {}); },
             [] { fiscal::GeraArquivoDAV(QString(), QString(), QString(), {}); }}) {
        try {
            gera();
            ADD_FAILURE() << "no refusal";
        } catch (const fiscal::ErroArquivoFiscal& e) {
            EXPECT_STREQ(e.what(), "Filial não cadastrada. O arquivo não foi gerado.");
        }
    }
    // The refusal has to come before any file is created in the folder.
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files), QStringList());
}

TEST_F(ArquivosEletronicos, LinhasDoRelatorioDeDavs)
{
    TColDAVEmitidos davs;
    for (const auto& preenche : {Dav(QStringLiteral("0000000123"), 1234.56, QStringLiteral("S"), true)}) {
        auto d = std::make_unique<TDAVEmitidos>();
        preenche(*d);
        // The collection takes over the object through the moved pointer.
        davs.Add(std::move(d));
    }
    const QStringList l = fiscal::LinhasRelatorioDAV(davs);
    // The report is 40 columns wide and keeps the DAV number with its leading zeros, unlike the
    // file. The total has Brazilian separators, and CANCELADO follows it on the same line.
    EXPECT_EQ(l, (QStringList{QString(40, QLatin1Char('=')), QStringLiteral("             DAV EMITIDOS               "),
                              QString(40, QLatin1Char('=')), QStringLiteral("DAV: 0000000123 - ORCAMENTO"),
                              QStringLiteral("DATA DE EMISSAO: 05/03/2026"),
                              QStringLiteral("VALOR TOTAL: 1.234,56 CANCELADO"), QStringLiteral("CCF: 45"),
                              QString(40, QLatin1Char('-'))}));
}
