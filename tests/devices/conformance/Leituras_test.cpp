// The readings to file, journal mirrors and the day's signed files on every printer row:
// made where the family's printer has them, refused with the driver's own message elsewhere.
#include "Conformidade.h"

#include "harness/ChaveEad.h"

#include <QtCore/QDir>

namespace conformidade {
namespace {

// Both tests match this text in full, and script it before the driver call that shows it.
const QString kNaoSuportada = QStringLiteral("Função não suportada pelo modelo de ECF utilizado.");

// Two flags give three outcomes. Without memoriaFita both calls are refused. With it but without
// espelhoMfd, as on TSwedaST100, the reading is made and only the mirror refused. With both, as on
// TSwedaST200, the mirror's contents are checked too.
TEST_P(Conformidade, LeituraSimplificadaEEspelhoDaFita)
{
    // The sale and the Z come first because the mirror is searched for both at the end.
    ASSERT_TRUE(CupomEmDinheiro(10.0));
    ASSERT_TRUE(driver().ReducaoZ());
    const QDate dia = teste_ecf::kAgora.date();
    const QString espelho = ctx.pasta.Path(QStringLiteral("espelho.txt"));
    if (!familia().memoriaFita) {
        // One alert for each of the two refused calls below; the reading reports refusal as null,
        // the mirror as False with no file left behind.
        ctx.mensagens.Expect(kNaoSuportada, mtAlerta).Expect(kNaoSuportada, mtAlerta);
        EXPECT_EQ(driver().LeituraSimplificadaDataArquivo(dia, dia), nullptr);
        EXPECT_FALSE(driver().GeraEspelhoMFDData(espelho, dia, dia));
        EXPECT_FALSE(QFile::exists(espelho));
        return;
    }
    const std::unique_ptr<QStringList> leitura = driver().LeituraSimplificadaDataArquivo(dia, dia);
    // Must stop the test on null, since the next line dereferences the reading.
    ASSERT_NE(leitura, nullptr);
    EXPECT_TRUE(leitura->first().endsWith(QLatin1String("SIMPLIFICADA")));
    if (!familia().espelhoMfd) {
        ctx.mensagens.Expect(kNaoSuportada, mtAlerta);
        EXPECT_FALSE(driver().GeraEspelhoMFDData(espelho, dia, dia));
        EXPECT_FALSE(QFile::exists(espelho));
        return;
    }
    ASSERT_TRUE(driver().GeraEspelhoMFDData(espelho, dia, dia));
    const QByteArray conteudo = ctx.pasta.ReadBytes(QStringLiteral("espelho.txt"));
    const simecf::Estado e = Estado();
    // The COO is padded with zeros to six digits, so coupon 12 is sought as "COO:000012".
    EXPECT_TRUE(conteudo.contains(QStringLiteral("COO:%1").arg(e.ultimoCupom->coo, 6, 10, QLatin1Char('0')).toLatin1()))
        << "the coupon is in the mirror";
    EXPECT_TRUE(conteudo.contains("REDUCAO Z")) << conteudo.toStdString();
}

// The day's files, by date and by COO range, each ending with an EAD line that the key
// set-up left verifies; the same body with one byte changed no longer does.
TEST_P(Conformidade, ArquivosDoDiaAssinadosComAChave)
{
    ASSERT_TRUE(CupomEmDinheiro(10.0));
    // This number later serves as both ends of the COO range, so the range covers just this
    // coupon.
    const int coo = Estado().ultimoCupom->coo;
    ASSERT_TRUE(driver().ReducaoZ());
    const QDate dia = teste_ecf::kAgora.date();
    const QDir fiscais(ctx.pasta.Path(QStringLiteral("Arquivos Fiscais")));
    // The order of these branches matters: TSwedaST100 inherits a true arquivosDoDiaAssinados from
    // Bematech, passes this check and is caught further down by its pastaArquivosDoDia. Each
    // branch returns, so the end of the test is left to families with none of the special
    // settings.
    if (!familia().arquivosDoDiaAssinados) {
        ctx.mensagens.Expect(kNaoSuportada, mtAlerta).Expect(kNaoSuportada, mtAlerta);
        driver().GeraArquivoMFDData(dia, dia);
        driver().GeraArquivoMFDCOO(0, QString::number(coo), QString::number(coo));
        // A folder that was never created also lists as empty, so this holds either way.
        EXPECT_EQ(fiscais.entryList(QDir::Files), QStringList());
        return;
    }
    if (!familia().arquivoDoDiaNaBase.isEmpty()) {
        ASSERT_TRUE(driver().GeraArquivoMFDData(dia, dia));
        const QByteArray arquivo = ctx.pasta.ReadBytes(familia().arquivoDoDiaNaBase);
        EXPECT_TRUE(AssinaturaEadConfere(arquivo, ctx.pasta.Path(QStringLiteral("priv_key.pem"))));
        // Scripted only after the date call, because that one succeeds and just the COO range is
        // refused.
        ctx.mensagens.Expect(kNaoSuportada, mtAlerta);
        EXPECT_FALSE(driver().GeraArquivoMFDCOO(0, QString::number(coo), QString::number(coo)));
        EXPECT_EQ(fiscais.entryList(QDir::Files), QStringList());
        return;
    }
    if (!familia().pastaArquivosDoDia.isEmpty()) {
        ctx.mensagens.ExpectMatching(QStringLiteral("^Arquivos gerados no diretório "), mtInformacao);
        ASSERT_TRUE(driver().GeraArquivoMFDData(dia, dia));
        EXPECT_EQ(QDir(ctx.pasta.Path(familia().pastaArquivosDoDia)).entryList(QDir::Files).size(), 1);
        EXPECT_EQ(fiscais.entryList(QDir::Files), QStringList()) << "left unsigned where the library wrote them";
        return;
    }
    const QString chave = ctx.pasta.Path(QStringLiteral("priv_key.pem"));
    if (!familia().arquivoPorData.isEmpty()) {
        // One file per range, each signed; by COO the coupon's day again.
        const QString nomes[] = {familia().arquivoPorData, familia().arquivoPorCoo};
        // Queues the messages in call order, date first and then COO, each naming its own file.
        for (const QString& nome : nomes)
            ctx.mensagens.ExpectMatching(QStringLiteral("^Arquivo gerado no diretório .*Arquivos Fiscais/") + nome
                                             + QStringLiteral("\\.$"),
                                         mtInformacao);
        ASSERT_TRUE(driver().GeraArquivoMFDData(dia, dia));
        ASSERT_TRUE(driver().GeraArquivoMFDCOO(0, QString::number(coo), QString::number(coo)));
        QStringList esperados(std::begin(nomes), std::end(nomes));
        // The listing comes sorted by name while nomes has the date first; for TDaruma,
        // "..._COO.TXT" sorts before "..._DATA.TXT".
        esperados.sort();
        EXPECT_EQ(fiscais.entryList(QDir::Files, QDir::Name), esperados);
        for (const QString& nome : nomes) {
            const QByteArray arquivo = ctx.pasta.ReadBytes(QStringLiteral("Arquivos Fiscais/") + nome);
            EXPECT_TRUE(AssinaturaEadConfere(arquivo, chave)) << nome.toStdString();
            EXPECT_TRUE(arquivo.contains(QStringLiteral("COO:%1").arg(coo, 6, 10, QLatin1Char('0')).toLatin1()))
                << nome.toStdString();
        }
        return;
    }
    // The two messages differ at the end: the date call's closes with a period after the folder,
    // the COO call's with the slash.
    ctx.mensagens.ExpectMatching(QStringLiteral("^Arquivos gerados no diretório .*Arquivos Fiscais/\\.$"), mtInformacao)
        .ExpectMatching(QStringLiteral("^Arquivos gerados no diretório .*Arquivos Fiscais/$"), mtInformacao);
    ASSERT_TRUE(driver().GeraArquivoMFDData(dia, dia));
    const QStringList porData = fiscais.entryList(QDir::Files);
    // Exactly one file is required before first() is used on the list.
    ASSERT_EQ(porData.size(), 1) << porData.join(u' ').toStdString();
    const QByteArray arquivo = ctx.pasta.ReadBytes(QStringLiteral("Arquivos Fiscais/") + porData.first());
    EXPECT_TRUE(AssinaturaEadConfere(arquivo, chave)) << arquivo.toStdString();
    QByteArray alterado = arquivo;
    // Picks 'Y' when the byte is already 'X', so the copy always differs from the signed file;
    // arquivo itself stays unchanged.
    alterado[0] = alterado[0] == 'X' ? 'Y' : 'X';
    EXPECT_FALSE(AssinaturaEadConfere(alterado, chave));

    ASSERT_TRUE(driver().GeraArquivoMFDCOO(0, QString::number(coo), QString::number(coo)));
    // An equal listing means the COO call added no second file; the signature is then checked
    // again on the contents as they stand after that call.
    EXPECT_EQ(fiscais.entryList(QDir::Files), porData) << "the coupon's day gives the same file";
    EXPECT_TRUE(
        AssinaturaEadConfere(ctx.pasta.ReadBytes(QStringLiteral("Arquivos Fiscais/") + porData.first()), chave));
}

} // namespace
} // namespace conformidade
