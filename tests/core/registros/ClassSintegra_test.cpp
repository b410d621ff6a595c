/*
 * Feeds fixed-width text records to the Sintegra reader and checks the typed records, the links
 * between them and the error texts. Small builders assemble one line per record type, so each test
 * varies just the field it cares about. Lines go in either directly through LeLinhas or from
 * SINTEGRA.TXT in the base folder through LeArquivo. Line order matters, because a 60R line
 * carries no printer serial and takes it from the 60A line read before it.
 */
#include "core/registros/ClassSintegra.h"

#include "platform/BaseFolder.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Columns are 1 to 3 type, 4 to 11 date, 12 to 31 serial padded with blanks, 32 to 35 a
// four-character code and 36 to 47 the value. The value has two implied decimals, so 000000012345
// reads as 123.45. Changing a width shifts every column after it.
QString L60A(const QString& serie)
{
    return QStringLiteral("60A20240105") + serie.leftJustified(20) + QStringLiteral("1800")
           + QStringLiteral("000000012345");
}

// Quantity has three implied decimals and the amounts two: 0000000002500 reads as 2.5 and
// 0000000000001000 as 10.00.
QString L60R(const QString& produto)
{
    return QStringLiteral("60R012024") + produto.leftJustified(14) + QStringLiteral("0000000002500")
           + QStringLiteral("0000000000001000") + QStringLiteral("0000000000000900") + QStringLiteral("1800");
}

// The caller must pass exactly 13 characters, or the fields after the value move. The blanks
// around 789 check that the product code comes out trimmed.
QString L60I(const QString& valor13)
{
    return QStringLiteral("60I20240105") + QStringLiteral("SERIE1").leftJustified(20) + QStringLiteral("2D")
           + QStringLiteral("000042") + QStringLiteral("003") + QStringLiteral("  789  ").leftJustified(14)
           + QStringLiteral("0000000001500") + valor13 + QStringLiteral("000000001000") + QStringLiteral("1800")
           + QStringLiteral("000000000180");
}

// The digits after the 0012D part run together: 000010, then 000020, which is read back as
// CupomFinal, then 000005 and 001. The argument must fill 16 columns.
QString L60M(const QString& grandeTotal16)
{
    return QStringLiteral("60M20240105") + QStringLiteral("SERIE1").leftJustified(20) + QStringLiteral("0012D")
           + QStringLiteral("000010000020000005001") + QStringLiteral("0000000000050000") + grandeTotal16;
}

} // namespace

TEST(Sintegra, LinhasDoArquivoViramRegistros)
{
    TSintegra s;
    // The 60R lines are placed before any 60A, after one, and after two in a row, so the third
    // must take ECF-C and not ECF-B. Types 10 and 90 are passed over without an error.
    s.LeLinhas({L60R(QStringLiteral("1")), L60A(QStringLiteral("ECF-A")), L60R(QStringLiteral(" 2 ")),
                L60A(QStringLiteral("ECF-B")), L60A(QStringLiteral("ECF-C")), L60R(QStringLiteral("3")),
                L60I(QStringLiteral("0000000001250")), L60M(QStringLiteral("0000002147483648")),
                QStringLiteral("10 cabecalho"), QStringLiteral("90 fim"),
                L60A(QStringLiteral("X")).replace(0, 3, "60a")});

    struct Caso {
        const char* nome;
        int indice;
        const char* serie;
        const char* produto;
    };
    const Caso casos[] = {
        {"60R antes de qualquer 60A fica sem serie", 0, "", "1"},
        {"60R depois do 60A da primeira impressora", 1, "ECF-A", "2"},
        {"60R depois dos 60A de duas impressoras", 2, "ECF-C", "3"},
    };
    ASSERT_EQ(s.NumeroRegistros60R(), 3);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(s.Registro60R(c.indice)->NumSerie.trimmed(), QString::fromUtf8(c.serie));
        EXPECT_EQ(s.Registro60R(c.indice)->CodProd, QString::fromUtf8(c.produto));
    }
    EXPECT_DOUBLE_EQ(s.Registro60R(0)->Quantidade, 2.5);
    EXPECT_DOUBLE_EQ(s.Registro60R(0)->ValorProd, 10.0);

    EXPECT_EQ(s.NumeroRegistros60A(), 3) << "\"60a\" em minusculas e ignorada";
    EXPECT_EQ(s.Registro60A(0)->DataEmissao, QDate(2024, 1, 5));
    EXPECT_DOUBLE_EQ(s.Registro60A(0)->ValorTotal, 123.45);

    ASSERT_EQ(s.NumeroRegistros60I(), 1);
    EXPECT_DOUBLE_EQ(s.Registro60I(0)->ValorTotal, 12.50);
    EXPECT_EQ(s.Registro60I(0)->CodProd, QStringLiteral("789"));
    EXPECT_EQ(s.Registro60I(0)->Cupom, QStringLiteral("000042"));

    ASSERT_EQ(s.NumeroRegistros60M(), 1);
    // 2147483648 hundredths is one more than a signed 32-bit integer can hold, so the total has to
    // be read through a wider type.
    EXPECT_DOUBLE_EQ(s.Registro60M(0)->TotalizadorGeral, 21474836.48) << "acima do limite de 32 bits";
    EXPECT_EQ(s.Registro60M(0)->CupomFinal, QStringLiteral("000020"));
    EXPECT_EQ(s.NumeroRegistros60D(), 0);
}

TEST(Sintegra, ArquivoAusenteOuLinhaInvalida)
{
    QTemporaryDir pasta;
    // The base folder is shared state outside the reader. It is still empty at this point, so
    // LeArquivo reports the absent file by returning false and not by throwing.
    plataforma::DefinePastaBase(pasta.path());
    TSintegra semArquivo;
    EXPECT_FALSE(semArquivo.LeArquivo());

    QFile arquivo(pasta.filePath(QStringLiteral("SINTEGRA.TXT")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // CRLF separates the lines and the last one has no line end, yet both must be read. Latin-1
    // keeps one byte per character, so columns and bytes agree.
    arquivo.write((L60A(QStringLiteral("ECF-A")) + QStringLiteral("\r\n") + L60R(QStringLiteral("1"))).toLatin1());
    arquivo.close();
    TSintegra lido;
    EXPECT_TRUE(lido.LeArquivo());
    EXPECT_EQ(lido.Registro60R(0)->NumSerie.trimmed(), QStringLiteral("ECF-A"));

    TSintegra invalido;
    EXPECT_THROW(invalido.LeLinhas({L60I(QStringLiteral("00000000012X0"))}), ErroSintegra);
    EXPECT_THROW(invalido.LeLinhas({QStringLiteral("60A2024")}), ErroSintegra);
    // Resets the shared folder, which would otherwise go on naming a directory that is deleted
    // along with pasta.
    plataforma::DefinePastaBase({});
}

// A bad line is named by its number, its text and the columns that failed.
TEST(Sintegra, LinhaRuimNomeiaNumeroEColunas)
{
    // These 35 characters fill the line up to the value, so whatever is appended starts at column
    // 36.
    const QString a60 =
        QStringLiteral("60A20240301") + QStringLiteral("SERIE").leftJustified(20) + QStringLiteral("T17 ");
    const struct {
        QStringList linhas;
        QString mensagem;
    } casos[] = {
        {{QStringLiteral("10 CABECALHO"), QStringLiteral("60A2024")},
         QStringLiteral("Linha 2 do arquivo SINTEGRA.TXT (\"60A2024\"): a linha termina antes das colunas 8 a 9.")},
        {{QStringLiteral("60A20241301")},
         QStringLiteral("Linha 1 do arquivo SINTEGRA.TXT (\"60A20241301\"): a data das colunas 4 a 11 não é válida.")},
        {{a60 + QStringLiteral("000000000100"), a60 + QStringLiteral("0000000001X0")},
         QStringLiteral(
             "Linha 2 do arquivo SINTEGRA.TXT (\"%1\"): \"0000000001X0\" não é um número válido nas colunas 36 a 47.")
             .arg(a60 + QStringLiteral("0000000001X0"))},
    };
    for (const auto& c : casos) {
        TSintegra s;
        try {
            s.LeLinhas(c.linhas);
            ADD_FAILURE() << "accepted: " << c.linhas.join(u'|').toStdString();
        } catch (const ErroSintegra& e) {
            EXPECT_EQ(QString::fromStdString(e.what()), c.mensagem);
        }
    }
}
