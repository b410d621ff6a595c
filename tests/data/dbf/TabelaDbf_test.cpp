/*
 * Checks dBase table files both as raw bytes and as values. Each test writes a file with the
 * dbfteste helpers into a folder of its own, opens it as a TabelaDbf, and compares either the
 * bytes on disk or the values read back. The error tests keep the bytes from before the call,
 * because a refused write or open must leave the file exactly as it was.
 */
#include "data/dbf/TabelaDbf.h"

#include "data/dbf/ErroTabela.h"

#include "ArquivosDbf.h"

#include <QtCore/QDate>
#include <QtCore/QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using dbf::ErroTabela;
using dbf::TabelaDbf;
using dbfteste::Coluna;
using testing::HasSubstr;

// Has one column of each type the tests use. DESCRICAO is 300 wide, more than a single length byte
// can hold, and OBS keeps in the record only a 10-character reference to text stored outside it.
const QList<Coluna> kColunas = {
    {"CODPROD", 'C', 5}, {"DESCRICAO", 'C', 300}, {"PRECO", 'N', 10, 2},
    {"DATA", 'D', 8},    {"ATIVO", 'L', 1},       {"OBS", 'M', 10},
};

class TabelaDbfTeste : public testing::Test {
protected:
    QTemporaryDir pasta;
    // Built from pasta, so it must stay declared after it: members are initialised in order of
    // declaration.
    QString caminho = pasta.filePath(QStringLiteral("PRODUTO.DBF"));
};

TEST_F(TabelaDbfTeste, BytesEscritosSaoOsDoDbase)
{
    dbfteste::CriaTabela(caminho, {{"COD", 'C', 3}, {"VALOR", 'N', 8, 2}, {"DATA", 'D', 8}, {"OK", 'L', 1}}, 0x57);
    {
        TabelaDbf t(caminho, QStringLiteral("Produto"));
        t.Inclui({{"COD", QStringLiteral("é")}, {"VALOR", -12.5}, {"DATA", QDate(2026, 3, 9)}, {"OK", true}});
        t.Inclui({{"VALOR", 0.001}});
    }
    const QByteArray b = dbfteste::Le(caminho);
    // Each record opens with a blank for not deleted. é becomes the single 1252 byte E9 padded to
    // 3, -12.5 is right-aligned to 8 with 2 decimals, and 0.001 rounds to 0.00. Columns not given
    // stay blank, the logical one too, instead of getting F.
    const QByteArray registros = QByteArray(" \xE9  ") + "  -12.50" + "20260309" + "T" // first
                                 + " " + "   " + "    0.00" + "        " + " "         // only VALOR given
                                 + "\x1A";
    // The records begin after the 32-byte header, 4 descriptors of 32 bytes and one terminator, at
    // byte 161. Comparing to the end of the file also proves that nothing follows the 1A mark.
    EXPECT_EQ(b.mid(32 + 4 * 32 + 1), registros);
    EXPECT_EQ(quint8(b[29]), 0x57) << "the language driver byte is kept";
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 4), 2u);
}

TEST_F(TabelaDbfTeste, BytesFeitosAMaoSaoLidos)
{
    QByteArray b = dbfteste::Cabecalho({{"NOME", 'C', 4}, {"QTD", 'N', 6, 3}, {"DATA", 'D', 8}, {"OK", 'L', 1}}, 2);
    // A record takes 1 + 4 + 6 + 8 + 1 = 20 bytes. The literal is split after \x80 because the
    // letters a and b would otherwise be read as further hex digits.
    b += QByteArray(" \x80"
                    "ab -1.500        ?",
                    20);
    b += QByteArray("*xyz 12.00019991231T", 20);
    b += char(0x1A);
    dbfteste::Grava(caminho, b);
    TabelaDbf t(caminho, QStringLiteral("Produto"));
    ASSERT_EQ(t.Contagem(), 2u);
    const dbf::Registro r1 = t.Le(1);
    EXPECT_FALSE(r1.excluido());
    EXPECT_EQ(t.Valor(r1, QStringLiteral("nome")).toString(), QStringLiteral("€ab"));
    EXPECT_DOUBLE_EQ(t.Valor(r1, QStringLiteral("QTD")).toDouble(), -1.5);
    EXPECT_FALSE(t.Valor(r1, QStringLiteral("DATA")).toDate().isValid());
    EXPECT_FALSE(t.Valor(r1, QStringLiteral("OK")).toBool());
    const dbf::Registro r2 = t.Le(2);
    EXPECT_TRUE(r2.excluido());
    EXPECT_EQ(t.Valor(r2, QStringLiteral("DATA")).toDate(), QDate(1999, 12, 31));
    EXPECT_TRUE(t.Valor(r2, QStringLiteral("OK")).toBool());
}

TEST_F(TabelaDbfTeste, ValoresVoltamIguais)
{
    dbfteste::CriaTabela(caminho, kColunas);
    // 298 + 2 characters fill the 300 exactly, which holds only if ç and Ã take one byte each.
    const QString longo = QString(298, QLatin1Char('x')) + QStringLiteral("çÃ");
    // 17 characters repeated 120 times give 2040, so the memo spans several 512-byte blocks.
    const QString memo = QStringLiteral("Preço € à vista\r\n").repeated(120);
    TabelaDbf t(caminho, QStringLiteral("Produto"));
    const quint32 n = t.Inclui({{"CODPROD", QStringLiteral("00042")},
                                {"DESCRICAO", longo},
                                {"PRECO", -1234.5},
                                {"DATA", QDate()},
                                {"ATIVO", true},
                                {"OBS", memo}});
    const dbf::Registro r = t.Le(n);
    EXPECT_EQ(t.Valor(r, QStringLiteral("DESCRICAO")).toString(), longo);
    EXPECT_DOUBLE_EQ(t.Valor(r, QStringLiteral("PRECO")).toDouble(), -1234.5);
    EXPECT_EQ(t.BytesColuna(r, QStringLiteral("DATA")), QByteArray(8, ' '));
    EXPECT_TRUE(t.Valor(r, QStringLiteral("ATIVO")).toBool());
    EXPECT_EQ(t.Valor(r, QStringLiteral("OBS")).toString(), memo);

    // A changed memo takes fresh blocks: the old text stays for whoever still reads it.
    const QByteArray antigo = t.BytesColuna(r, QStringLiteral("OBS"));
    const dbf::Registro r2 = t.Altera(n, {{"OBS", QStringLiteral("curto")}});
    EXPECT_NE(t.BytesColuna(r2, QStringLiteral("OBS")), antigo);
    EXPECT_EQ(t.Valor(t.Le(n), QStringLiteral("OBS")).toString(), QStringLiteral("curto"));
    EXPECT_EQ(t.Valor(r, QStringLiteral("OBS")).toString(), memo);
}

TEST_F(TabelaDbfTeste, ValorQueNaoCabeNaoGravaNada)
{
    dbfteste::CriaTabela(caminho, kColunas);
    TabelaDbf t(caminho, QStringLiteral("Produto"));
    t.Inclui({{"CODPROD", QStringLiteral("1")}, {"PRECO", 1.0}});
    const QByteArray antes = dbfteste::Le(caminho);
    // 12345678.9 with 2 decimals needs 11 characters and PRECO has 10; the Japanese text has no
    // 1252 form.
    const struct {
        const char* nome;
        dbf::Valores valores;
        const char* texto;
    } casos[] = {
        {"numero largo", {{"PRECO", 12345678.9}}, "Coluna PRECO da tabela Produto"},
        {"fora do 1252", {{"DESCRICAO", QStringLiteral("日本")}}, "Coluna DESCRICAO da tabela Produto"},
        {"memo fora do 1252", {{"OBS", QStringLiteral("日本")}}, "Coluna OBS da tabela Produto"},
        {"coluna inexistente", {{"NADA", 1}}, "Coluna NADA não existe na tabela Produto"},
    };
    for (const auto& c : casos) {
        try {
            t.Altera(1, c.valores);
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const ErroTabela& e) {
            EXPECT_THAT(e.mensagem().toStdString(), HasSubstr(c.texto)) << c.nome;
        }
        EXPECT_THROW(t.Inclui(c.valores), ErroTabela) << c.nome;
        EXPECT_EQ(dbfteste::Le(caminho), antes) << c.nome;
    }
}

TEST_F(TabelaDbfTeste, ArquivoDanificadoRecusaNomeandoOArquivo)
{
    const QByteArray cabecalho = dbfteste::Cabecalho({{"COD", 'C', 10}}, 3);
    const QByteArray registros = QByteArray(" 0123456789").repeated(3);
    // Each damaged copy changes one thing: the terminator at the end, the type at byte 11 of the
    // first descriptor, or the record length at byte 10, which would be 1 + 10 = 11.
    QByteArray semTerminador = cabecalho;
    semTerminador.chop(1);
    QByteArray tipoDesconhecido = cabecalho;
    tipoDesconhecido[32 + 11] = 'X';
    QByteArray tamanhoErrado = cabecalho;
    tamanhoErrado[10] = 5;
    // The cut file keeps 27 of 33 record bytes: two whole records and 5 bytes of the third. The
    // case without terminator adds 40 blanks, enough for three records, so its length is not what
    // gets it refused.
    const struct {
        const char* nome;
        QByteArray bytes;
    } casos[] = {
        {"cortado no meio de um registro", cabecalho + registros.left(27)},
        {"contagem acima do arquivo", dbfteste::Cabecalho({{"COD", 'C', 10}}, 400) + registros},
        {"cabecalho curto", cabecalho.left(20)},
        {"sem terminador", semTerminador + QByteArray(40, ' ')},
        {"tipo desconhecido", tipoDesconhecido + registros},
        {"tamanho de registro errado", tamanhoErrado + registros},
        {"memo sem DBT", dbfteste::Cabecalho({{"OBS", 'M', 10}}, 0)},
    };
    for (const auto& c : casos) {
        dbfteste::Grava(caminho, c.bytes);
        try {
            TabelaDbf t(caminho, QStringLiteral("Produto"));
            ADD_FAILURE() << c.nome << ": opened";
        } catch (const ErroTabela& e) {
            EXPECT_THAT(e.mensagem().toStdString(), HasSubstr(caminho.toStdString())) << c.nome;
        }
        EXPECT_EQ(dbfteste::Le(caminho), c.bytes) << c.nome;
    }
}

} // namespace
