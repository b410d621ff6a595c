// Replies lost on the way back from the printer during a whole sale by keys: the printer
// executed the command but the till heard nothing. The coupon must end once on paper and
// once in the database, with no message to the operator, whichever command lost its reply.
#include "CaixaTeclas.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

struct CasoPerda {
    const char* nome;
    const char* comando;
    int pular; // calls of the command that answer before the one that loses its reply
};

int Documentos(const simecf::Estado& e, const QString& tipo)
{
    int n = 0;
    for (const simecf::Documento& d : e.documentos)
        n += d.tipo == tipo;
    return n;
}

} // namespace

TEST(RespostaPerdida, CupomUmaVezNoPapelEUmaNoBanco)
{
    const CasoPerda casos[] = {
        {"segundo item", "Bematech_FI_VendeItem", 1},
        {"fechamento do cupom", "Bematech_FI_TerminaFechamentoCupom", 0},
    };
    for (const CasoPerda& caso : casos) {
        SCOPED_TRACE(caso.nome);
        CaixaTeclas caixa;
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        caixa.AlteraImpressora([&](simecf::Estado& e) {
            e.falhas.append({QLatin1String(caso.comando), caso.pular, 1, QStringLiteral("respostaPerdida"), -1});
        });
        caixa.Vende(QStringLiteral("7891000000021"));
        ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
        caixa.Vende(QStringLiteral("000010"));
        ASSERT_TRUE(caixa.EsperaItens(2)) << caixa.Diagnostico();
        ASSERT_TRUE(caixa.Encerra(QStringLiteral("50"))) << caixa.Diagnostico();

        const simecf::Estado e = caixa.Impressora();
        EXPECT_TRUE(e.falhas.isEmpty()) << "the lost reply never happened";
        EXPECT_EQ(Documentos(e, QStringLiteral("CF")), 1);
        EXPECT_EQ(e.coo, 1);
        EXPECT_EQ(e.grandeTotal, 849 + 1790);
        EXPECT_EQ(e.Papel().filter(QStringLiteral("000010 CAFÉ")).size(), 1);
        EXPECT_EQ(caixa.Consulta(QStringLiteral("select * from Encerra")).size(), 1);
        EXPECT_EQ(caixa.Consulta(QStringLiteral("select * from VendPdv where Cancelado = 'N'")).size(), 2);
        EXPECT_EQ(caixa.GTGuardado(), QString::number(e.grandeTotal).rightJustified(18, u'0'));
        EXPECT_EQ(caixa.Informacao(), QStringLiteral("Caixa Livre!"));
    }
}
