// SINTEGRA.TXT into the Sintegra tables: upserts on each table's key, codes translated to
// the product's code, all or nothing.
#include "CadastroTeste.h"

#include "core/config/Mensagem.h"
#include "harness/MessageScript.h"
#include "platform/BaseFolder.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using L = TestDatabase::Lidas;

namespace {

// The printed code is a product code or a reference; anything else is refused as the
// register lookup refuses it.
class DmSintegra : public sql::teste::DmSemParametros {
public:
    // The first row found wins, so a text matching two products would give either. With no match
    // it throws before touching codProd, and its text ends up after "Motivo: " in the notice.
    void BuscaCodigoProduto(const QString& digitado, QString& codProd) override
    {
        auto q = CriaQuery(QStringLiteral("select CodProd from Produto where CodProd = :C or Referencia = :C"));
        q->DefineTexto(QStringLiteral("C"), digitado);
        q->Abre();
        if (q->Eof())
            throw ErroBancoDados(QStringLiteral("Produto ") + digitado + QStringLiteral(" Não Encontrado."));
        codProd = q->CampoPorNome(QStringLiteral("CodProd")).Texto();
    }
};

// Right-aligned over zeros: Num(170, 13) gives 0000000000170. A longer number is not cut and would
// push the columns after it to the right.
QString Num(qint64 v, int largura)
{
    return QStringLiteral("%1").arg(v, largura, 10, QLatin1Char('0'));
}
// The last argument cuts what is too long, so the field keeps its width either way: T17 in 4
// columns becomes "T17 ".
QString Txt(const QString& t, int largura)
{
    return t.leftJustified(largura, QLatin1Char(' '), true);
}
// L60R spells the same month out as 032026, so the two change together.
const QString kData = QStringLiteral("20260305");

QString L60A(const QString& serie, const QString& aliq, qint64 centavos)
{
    return QStringLiteral("60A") + kData + Txt(serie, 20) + Txt(aliq, 4) + Num(centavos, 12);
}
QString L60D(const QString& cod, qint64 centavos)
{
    return QStringLiteral("60D") + kData + Txt(QStringLiteral("SER1"), 20) + Txt(cod, 14) + Num(1000, 13)
           + Num(centavos, 16) + Num(centavos, 16) + QStringLiteral("1700") + Num(170, 13);
}
// cupom goes in unpadded, so it needs six digits or the columns after it move. The 001 behind it
// is fixed, which leaves coupon and product to tell two of these lines apart.
QString L60I(const QString& cupom, const QString& cod, qint64 centavos)
{
    return QStringLiteral("60I") + kData + Txt(QStringLiteral("SER1"), 20) + QStringLiteral("2D") + cupom
           + QStringLiteral("001") + Txt(cod, 14) + Num(1000, 13) + Num(centavos, 13) + Num(centavos, 12)
           + QStringLiteral("1700") + Num(170, 12);
}
QString L60M(const QString& cupomInicial)
{
    return QStringLiteral("60M") + kData + Txt(QStringLiteral("SER1"), 20) + QStringLiteral("00001") + cupomInicial
           + QStringLiteral("000099") + QStringLiteral("000010") + QStringLiteral("001") + Num(10000, 16)
           + Num(990000, 16);
}
QString L60R(const QString& cod)
{
    return QStringLiteral("60R032026") + Txt(cod, 14) + Num(2000, 13) + Num(2000, 16) + Num(2000, 16)
           + QStringLiteral("1700");
}

class Sintegra : public ::testing::Test, public sql::teste::CadastroTesteCom<DmSintegra> {
protected:
    Sintegra() { Produto(QStringLiteral("P1"), {{QStringLiteral("Referencia"), QStringLiteral("REF1")}}); }
    // A failed ASSERT_TRUE leaves only this helper, and the test itself goes on. The file is
    // closed when f goes out of scope, before the import reads it.
    void Arquivo(const QStringList& linhas)
    {
        QFile f(plataforma::CaminhoBase(QStringLiteral("SINTEGRA.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Code page 1252 has one byte per character, so widths counted in characters hold in the
        // file too.
        f.write(plataforma::ParaCp1252(linhas.join(QStringLiteral("\r\n"))));
    }
    L Tabela(const QString& tabela, const QStringList& colunas) { return banco.Le(tabela, colunas); }
    // One entry per stored row: a line inserted twice shows as an extra entry, and an empty result
    // means that all five tables are empty.
    L TodasAsTabelas()
    {
        L r;
        for (const char* t : {"SINTEGRA60A", "SINTEGRA60D", "SINTEGRA60I", "SINTEGRA60M", "SINTEGRA60R"})
            for (auto& linha :
                 banco.Le(QString::fromLatin1(t), {QStringLiteral("CODEMPRESA"), QStringLiteral("NUMSERIE")}))
                r.push_back(linha);
        return r;
    }
};

TEST_F(Sintegra, GravarDuasVezesDeixaAsTabelasComoDepoisDeUma)
{
    // The single quote in the serial would end an SQL literal, so this line also checks that the
    // value arrives whole.
    Arquivo({L60A(QStringLiteral("SER'1\"X"), QStringLiteral("T17"), 12345), L60D(QStringLiteral("P1"), 1000),
             L60I(QStringLiteral("000010"), QStringLiteral("P1"), 1000), L60M(QStringLiteral("000001")),
             L60R(QStringLiteral("P1"))});
    ASSERT_TRUE(dm.GravaRegistrosSintegra());
    const L depoisDeUma = TodasAsTabelas();
    // Written again so that the second run has its input whatever the first did with the file.
    Arquivo({L60A(QStringLiteral("SER'1\"X"), QStringLiteral("T17"), 12345), L60D(QStringLiteral("P1"), 1000),
             L60I(QStringLiteral("000010"), QStringLiteral("P1"), 1000), L60M(QStringLiteral("000001")),
             L60R(QStringLiteral("P1"))});
    ASSERT_TRUE(dm.GravaRegistrosSintegra());
    EXPECT_EQ(TodasAsTabelas(), depoisDeUma);
    // The 7 characters of the serial keep their 13 blanks, and 12345 cents are 123,45.
    EXPECT_EQ(Tabela(QStringLiteral("SINTEGRA60A"), {QStringLiteral("NUMSERIE"), QStringLiteral("VALORTOTAL")}),
              (L{{"SER'1\"X             ", "123,45"}}));
    EXPECT_EQ(dm.Sintegra(), nullptr);
}

TEST_F(Sintegra, ChavesDeCadaTabela)
{
    // REF1 becomes P1 before the keys are compared, so the second 60D replaces the first and its
    // 3000 cents leave 30. Coupon 000011 goes from 10 to 25 the same way, while the two 60M differ
    // in their first coupon and both stay.
    Arquivo({L60D(QStringLiteral("REF1"), 1000), L60D(QStringLiteral("P1"), 3000),
             L60I(QStringLiteral("000010"), QStringLiteral("P1"), 1000),
             L60I(QStringLiteral("000011"), QStringLiteral("P1"), 1000),
             L60I(QStringLiteral("000011"), QStringLiteral("REF1"), 2500), L60M(QStringLiteral("000001")),
             L60M(QStringLiteral("000050"))});
    ASSERT_TRUE(dm.GravaRegistrosSintegra());
    EXPECT_EQ(Tabela(QStringLiteral("SINTEGRA60D"), {QStringLiteral("CODPROD"), QStringLiteral("VALORTOTAL")}),
              (L{{"P1", "30"}}));
    EXPECT_EQ(Tabela(QStringLiteral("SINTEGRA60I"), {QStringLiteral("CUPOM"), QStringLiteral("VALORTOTAL")}),
              (L{{"000010", "10"}, {"000011", "25"}}));
    EXPECT_EQ(Tabela(QStringLiteral("SINTEGRA60M"), {QStringLiteral("CUPOMINICIAL")}), (L{{"000001"}, {"000050"}}));
}

TEST_F(Sintegra, ProdutoDesconhecidoNaoGravaNadaEAvisa)
{
    // The unknown code is in the last line, so the three good lines before it must not stay
    // either.
    Arquivo({L60A(QStringLiteral("SER1"), QStringLiteral("T17"), 100), L60D(QStringLiteral("P1"), 1000),
             L60M(QStringLiteral("000001")), L60R(QStringLiteral("XX9"))});
    MessageScript script;
    script.Expect(QStringLiteral("Erro na gravação do banco de dados\nMotivo: Produto XX9 Não Encontrado."),
                  mtInformacao);
    EXPECT_FALSE(dm.GravaRegistrosSintegra());
    script.VerifyAndClear();
    EXPECT_TRUE(TodasAsTabelas().empty());
    EXPECT_EQ(dm.Sintegra(), nullptr);
}

TEST_F(Sintegra, LinhaIlegivelAvisaSemGravarNada)
{
    // The second line has 7 characters: the year fills columns 4 to 7, and the month, due in 8 and
    // 9, is what the message reports.
    Arquivo({L60A(QStringLiteral("SER1"), QStringLiteral("T17"), 100), QStringLiteral("60A2026")});
    MessageScript script;
    script.Expect(QStringLiteral("Erro na gravação do banco de dados\nMotivo: Linha 2 do arquivo SINTEGRA.TXT "
                                 "(\"60A2026\"): a linha termina antes das colunas 8 a 9."),
                  mtInformacao);
    EXPECT_FALSE(dm.GravaRegistrosSintegra());
    script.VerifyAndClear();
    EXPECT_TRUE(TodasAsTabelas().empty());
    EXPECT_EQ(dm.Sintegra(), nullptr);
}

TEST_F(Sintegra, SemArquivoNaoGravaNada)
{
    EXPECT_FALSE(dm.GravaRegistrosSintegra());
}

} // namespace
