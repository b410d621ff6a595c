// The DAV file's records read column by column, and damaged lines refused with a reason.
#include "fiscal/RegistrosDAV.h"

#include "LinhasDAV.h"

#include <gtest/gtest.h>

using namespace dav;
using namespace linhasdav;

// The builders such as Cabecalho, Orc and Item come from LinhasDAV.h and produce well-formed
// lines; the tests then cut or alter them, so a change of column in a builder moves the expected
// values here too.
TEST(RegistrosDAV, CabecalhoNasDuasFormasEOArquivoDeCadastros)
{
    // Both forms the builder can make are accepted, and text after the header's columns does no
    // harm. A header that lost its first character, was cut to 60 characters, starts with another
    // record digit or is empty is refused.
    EXPECT_TRUE(CabecalhoValido(Cabecalho(false)));
    EXPECT_TRUE(CabecalhoValido(Cabecalho(true)));
    EXPECT_TRUE(CabecalhoValido(Cabecalho(false) + QStringLiteral("qualquer coisa")));
    EXPECT_FALSE(CabecalhoValido(Cabecalho(false).mid(1)));
    EXPECT_FALSE(CabecalhoValido(Cabecalho(false).left(60)));
    EXPECT_FALSE(CabecalhoValido(QStringLiteral("1") + Cabecalho(false).mid(1)));
    EXPECT_FALSE(CabecalhoValido(QString()));

    // The blanks around the file name are padding and are stripped.
    EXPECT_EQ(ArquivoCadastros(Cabecalho(false, QStringLiteral("  CAD01.TXT  "))), QStringLiteral("CAD01.TXT"));
    // A folder in the name never leads the import out of the DAV folder.
    EXPECT_EQ(ArquivoCadastros(Cabecalho(false, QStringLiteral("C:\\OUTRA\\CAD.TXT"))), QStringLiteral("CAD.TXT"));
    // Forward slashes count as folders as well as backslashes, so just the part after the last
    // separator survives.
    EXPECT_EQ(ArquivoCadastros(Cabecalho(false, QStringLiteral("../../etc/cad"))), QStringLiteral("cad"));
    // A header that names no file gives an empty string, which callers can test for.
    EXPECT_EQ(ArquivoCadastros(Cabecalho(false)), QString());
}

TEST(RegistrosDAV, CadaRegistroPelasSuasColunas)
{
    // Seller, customer, payment term and date are not set in this test: the values expected for
    // them are the defaults of Orc.
    Orc o;
    o.dav = QStringLiteral("00000123");
    o.titulo = QStringLiteral("  PEDIDO DE VENDA ");
    o.nsu = QStringLiteral(" 123456 ");
    // Money in this record has two implied decimals: 1050 in the columns is read as 10.50.
    o.desconto = 1050;
    // std::get throws when the variant holds another type, so this line also proves that the
    // record was recognised as a quote.
    const auto orc = std::get<TRegOrcamento>(LeRegistro(o.Linha(), 2));
    EXPECT_EQ(orc.vendedor, QStringLiteral("0003"));
    EXPECT_DOUBLE_EQ(orc.desconto, 10.5);
    EXPECT_EQ(orc.cliente, QStringLiteral("00000007"));
    EXPECT_EQ(orc.prazo, QStringLiteral("001"));
    EXPECT_EQ(orc.numeroDav, QStringLiteral("00000123"));
    EXPECT_EQ(orc.data, QStringLiteral("14/03/2024"));
    EXPECT_EQ(orc.titulo, QStringLiteral("PEDIDO DE VENDA"));
    EXPECT_EQ(orc.preAutorizacao, QStringLiteral("123456"));
    // A line that ends before the date leaves the quote's own date.
    EXPECT_EQ(std::get<TRegOrcamento>(LeRegistro(o.Linha().left(92), 2)).data, QString());

    // Quantity and unit price both carry three implied decimals, unlike the two of the totals:
    // 1500 becomes 1.5 and 2990 becomes 2.99.
    const auto item = std::get<TRegItem>(
        LeRegistro(Item(QStringLiteral("P00001"), 1500, 2990, QStringLiteral("789"), QStringLiteral("AVULSO")), 3));
    EXPECT_EQ(item.codigo, QStringLiteral("P00001"));
    EXPECT_DOUBLE_EQ(item.quantidade, 1.5);
    EXPECT_DOUBLE_EQ(item.preco, 2.99);
    // Trimmed here, so the test accepts a barcode that still has its column padding.
    EXPECT_EQ(item.codBarras.trimmed(), QStringLiteral("789"));
    EXPECT_TRUE(item.temDescricao);
    EXPECT_EQ(item.descricao, QStringLiteral("AVULSO"));
    // Cut at 45 characters the item is still valid; temDescricao tells that the line brought no
    // description.
    EXPECT_FALSE(std::get<TRegItem>(LeRegistro(Item(QStringLiteral("1"), 1000, 1000).left(45), 3)).temDescricao);

    // Back to two decimals for payments: 2500 is 25.00.
    const auto pag = std::get<TRegPagamento>(LeRegistro(Pag(QStringLiteral("04"), 2500, QStringLiteral("0012")), 4));
    EXPECT_EQ(pag.codigo, QStringLiteral("04"));
    EXPECT_DOUBLE_EQ(pag.valor, 25.0);
    EXPECT_EQ(pag.codConvenio, QStringLiteral("0012"));

    const auto vinc = std::get<TRegVinculado>(LeRegistro(Vinc(2, QStringLiteral("01"), 999), 5));
    EXPECT_EQ(vinc.copias, 2);
    EXPECT_EQ(vinc.codigo, QStringLiteral("01"));
    EXPECT_DOUBLE_EQ(vinc.valor, 9.99);
    // Fifty characters go in and 40 come out, the width of a printed line in this record.
    EXPECT_EQ(std::get<TRegLinhaVinculado>(LeRegistro(LinhaVinc(QString(50, QLatin1Char('x'))), 6)).linha.size(), 40);
    const auto rel = std::get<TRegRelatorio>(LeRegistro(Rel(3, QStringLiteral("LINHA")), 7));
    EXPECT_EQ(rel.copias, 3);
    EXPECT_EQ(rel.linha, QStringLiteral("LINHA"));
    // The number arrives filled with zeros to ten digits, and the value has two decimals.
    const auto d = std::get<TRegDAVImportado>(LeRegistro(Dav(QStringLiteral("42"), 12345), 8));
    EXPECT_EQ(d.numero, QStringLiteral("0000000042"));
    EXPECT_DOUBLE_EQ(d.valor, 123.45);
    // An unknown record type and an empty line are reported as ignored instead of throwing, so
    // they do not stop the reading of a file.
    EXPECT_TRUE(std::holds_alternative<TRegIgnorado>(LeRegistro(QStringLiteral("9 qualquer"), 9)));
    EXPECT_TRUE(std::holds_alternative<TRegIgnorado>(LeRegistro(QString(), 9)));
}

TEST(RegistrosDAV, NumeroDanificadoNomeiaLinhaRegistroEColunas)
{
    struct Caso {
        const char* nome;
        QString linha;
        QString mensagem;
    };
    // Sound line that the first two cases damage. Its quantity sits in columns 8 to 16 as
    // 000001000.
    const QString item = Item(QStringLiteral("1"), 1000, 1000);
    // Columns in the messages count from 1. Putting A in column 10 turns the quantity into
    // 00A001000; keeping 16 characters leaves nothing for the price, which starts at 17. In the
    // DAV case replace() counts from 0, so index 14 is column 15, the fourth of columns 12 to 20,
    // and the NUL is shown as a question mark. A minus sign is refused although it would parse as
    // a number.
    const Caso casos[] = {
        {"letra na quantidade", Trocado(item, 10, QStringLiteral("A")),
         QStringLiteral("Linha 3, registro 2, colunas 8 a 16: \"00A001000\" não é um número válido.")},
        {"linha cortada antes do preço", item.left(16),
         QStringLiteral("Linha 3, registro 2, colunas 17 a 25: \"\" não é um número válido.")},
        {"sinal no pagamento", QStringLiteral("301-00000100"),
         QStringLiteral("Linha 3, registro 3, colunas 4 a 12: \"-00000100\" não é um número válido.")},
        {"cópias do vinculado", QStringLiteral("4AX01000000100"),
         QStringLiteral("Linha 3, registro 4A, colunas 3 a 3: \"X\" não é um número válido.")},
        {"NUL no valor do DAV", Dav(QStringLiteral("1"), 100).replace(14, 1, QChar(0)),
         QStringLiteral("Linha 3, registro 6, colunas 12 a 20: \"000?00100\" não é um número válido.")},
    };
    // The 3 passed with the line is the number that the message repeats as "Linha 3".
    for (const Caso& c : casos) {
        try {
            LeRegistro(c.linha, 3);
            // Reached when nothing was thrown: without it a damaged line that is accepted would
            // pass the test.
            ADD_FAILURE() << c.nome << ": aceito";
        } catch (const ErroArquivoDAV& e) {
            // Compared as UTF-8 std::string so that a failure prints readable text.
            EXPECT_EQ(e.Mensagem().toStdString(), c.mensagem.toStdString()) << c.nome;
        }
    }
}

TEST(RegistrosDAV, LinhasComCrLfOuLf1252EDeQualquerTamanho)
{
    const QByteArray grande(100000, 'x');
    // E7 and E3 are ç and ã in Windows-1252 and would be malformed as UTF-8. The letter o after
    // \xe3 is not a hexadecimal digit, so the escape ends where it should.
    const QByteArray bytes = QByteArray("0a\r\n2\xe7\xe3o\n") + grande + "\r\n\r\nfim";
    const QStringList linhas = LinhasArquivo(bytes);
    // Five lines: the blank one between two CR LF pairs counts, and so does the last one, which
    // has no line end. It is an ASSERT because the checks below index the list.
    ASSERT_EQ(linhas.size(), 5);
    EXPECT_EQ(linhas[0], QStringLiteral("0a"));
    EXPECT_EQ(linhas[1], QStringLiteral("2ção"));
    EXPECT_EQ(linhas[2].size(), 100000);
    EXPECT_EQ(linhas[3], QString());
    EXPECT_EQ(linhas[4], QStringLiteral("fim"));
    // No bytes give no lines, not one empty line.
    EXPECT_TRUE(LinhasArquivo(QByteArray()).isEmpty());
}
