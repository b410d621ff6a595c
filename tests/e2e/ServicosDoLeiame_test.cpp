// The README's pharmacy's services tried in the order the README teaches: a printer switch, a
// sale and the day's Z on the folder, then the services section's lines as they stand, on
// the same folder. Its simulated printer closed the day with that Z, as a real one does; the
// README's lines give the folder a new printer, and the till sells an item of the services'
// switch at once.
#include "CaixaTeclas.h"

#include "core/config/Mensagem.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

// The programme's medicine the services' switch adds to the database.
const QString kLosartana = QStringLiteral("7896000001016");

// The lines of the README's services section that prepare the folder, in order (the stand-ins'
// server, demo-servicos.sh, runs beside the till and is not one of them).
QStringList LinhasDosServicos()
{
    QFile leiame(QStringLiteral(VORPANE_PASTA_FONTES "/README.md"));
    if (!leiame.open(QIODevice::ReadOnly))
        return {};
    const QString texto = QString::fromUtf8(leiame.readAll());
    const qsizetype inicio = texto.indexOf(QStringLiteral("\n### The pharmacy's services\n"));
    const qsizetype fim = texto.indexOf(QRegularExpression(QStringLiteral("\n#{1,3} ")), inicio + 1);
    QStringList linhas;
    for (const QString& linha : texto.mid(inicio, fim - inicio).split(u'\n'))
        if (linha.startsWith(QLatin1String("    ")) && !linha.contains(QLatin1String("demo-servicos.sh")))
            linhas << linha.trimmed();
    return linhas;
}

// A README line run by bash from the source tree, its folder `demo` the test's own.
int ExecutaNaPasta(QString linha, const QString& pasta, QString& saida)
{
    linha.replace(QRegularExpression(QStringLiteral("(?<![\\w/])demo(?=/| |$)")), pasta);
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("CRIABANCO"), QStringLiteral(VORPANE_PASTA_BIN "/CriaBanco"));
    p.setProcessEnvironment(ambiente);
    p.setWorkingDirectory(QStringLiteral(VORPANE_PASTA_FONTES));
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"), linha});
    const bool terminou = p.waitForFinished(kLimiteProgramaMs);
    saida = linha + u'\n' + QString::fromUtf8(p.readAll());
    return terminou && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(ServicosDoLeiame, DepoisDaReducaoZNaMesmaPastaVendeUmItem)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, "--bematech"));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.Vende(QStringLiteral("000010"));
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("50")));
    ASSERT_NO_FATAL_FAILURE(caixa.ReducaoZ());
    caixa.Fecha(kAgora);
    ASSERT_FALSE(caixa.Impressora().memoriaFiscal.isEmpty()) << "the printer closed the day";

    const QStringList linhas = LinhasDosServicos();
    ASSERT_FALSE(linhas.isEmpty()) << "the README's services section gives no line";
    for (const QString& linha : linhas) {
        QString saida;
        ASSERT_EQ(ExecutaNaPasta(linha, caixa.pasta.Path(), saida), 0) << saida.toStdString();
    }
    // The printer the lines made keeps the hour the test's till keeps, as the first did.
    caixa.AlteraImpressora([](simecf::Estado& e) { e.relogio.fixo = kAgora; });

    // The programme's own program is not serving: the till says so once and sells.
    caixa.mensagens.Expect(QStringLiteral("Farmácia Popular não está ativa."), mtInformacao);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    caixa.Vende(kLosartana);
    ASSERT_TRUE(caixa.EsperaItens(1)) << caixa.Diagnostico();
    const simecf::Estado e = caixa.Impressora();
    ASSERT_TRUE(e.cupom.has_value()) << "a coupon is open on the paper";
    ASSERT_EQ(e.cupom->itens.size(), 1);
    EXPECT_EQ(e.cupom->itens.first().descricao.left(20), QStringLiteral("LOSARTANA 50MG CX 30"));
    EXPECT_TRUE(e.memoriaFiscal.isEmpty()) << "a new printer, with no Z";
    EXPECT_EQ(caixa.Consulta(QStringLiteral("select * from VendPdv")).size(), 1);
}

} // namespace
