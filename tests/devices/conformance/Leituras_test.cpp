// The readings to file and journal mirrors on every printer row: made where the family's
// printer has a journal memory, refused with the driver's own message elsewhere.
#include "Conformidade.h"

namespace conformidade {
namespace {

const QString kNaoSuportada = QStringLiteral("Função não suportada pelo modelo de ECF utilizado.");

TEST_P(Conformidade, LeituraSimplificadaEEspelhoDaFita)
{
    ASSERT_TRUE(CupomEmDinheiro(10.0));
    ASSERT_TRUE(driver().ReducaoZ());
    const QDate dia = teste_ecf::kAgora.date();
    const QString espelho = ctx.pasta.Path(QStringLiteral("espelho.txt"));
    if (!familia().memoriaFita) {
        ctx.mensagens.Expect(kNaoSuportada, mtAlerta).Expect(kNaoSuportada, mtAlerta);
        EXPECT_EQ(driver().LeituraSimplificadaDataArquivo(dia, dia), nullptr);
        EXPECT_FALSE(driver().GeraEspelhoMFDData(espelho, dia, dia));
        EXPECT_FALSE(QFile::exists(espelho));
        return;
    }
    const std::unique_ptr<QStringList> leitura = driver().LeituraSimplificadaDataArquivo(dia, dia);
    ASSERT_NE(leitura, nullptr);
    EXPECT_TRUE(leitura->first().endsWith(QLatin1String("SIMPLIFICADA")));
    ASSERT_TRUE(driver().GeraEspelhoMFDData(espelho, dia, dia));
    const QByteArray conteudo = ctx.pasta.ReadBytes(QStringLiteral("espelho.txt"));
    const simecf::Estado e = Estado();
    EXPECT_TRUE(conteudo.contains(QStringLiteral("COO:%1").arg(e.ultimoCupom->coo, 6, 10, QLatin1Char('0')).toLatin1()))
        << "the coupon is in the mirror";
    EXPECT_TRUE(conteudo.contains("REDUCAO Z")) << conteudo.toStdString();
}

} // namespace
} // namespace conformidade
