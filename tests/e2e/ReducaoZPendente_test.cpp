// A day's Z taken the next morning, by keys, on the README's Daruma FS345, whose driver tells a
// pending Z and whose Z prints the day's tax report: a printer with its Z pending refuses
// every document but the Z, so the report of the day the Z closes follows the Z, and no
// refusal reaches the operator as a fault of the printer's connection.
#include "CaixaTeclas.h"

#include "core/config/Mensagem.h"

#include <QtCore/QRegularExpression>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const QDateTime kManhaSeguinte(kAgora.date().addDays(1), QTime(8, 1));

// The coupon's TOTAL as the paper prints it, in cents.
qint64 TotalDoPapel(const simecf::Documento& cupom)
{
    for (const QString& linha : cupom.linhas)
        if (linha.startsWith(QStringLiteral("TOTAL R$ ")))
            return qRound64(linha.mid(9).trimmed().remove(u'.').replace(u',', u'.').toDouble() * 100);
    return -1;
}

QString Reais(qint64 centavos)
{
    return QStringLiteral("%1,%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

TEST(ReducaoZPendente, DarumaImprimeORelatorioDoDiaDepoisDaZ)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, "--daruma"));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    ASSERT_NO_FATAL_FAILURE(VendeUmCafe(caixa));
    caixa.Fecha(kManhaSeguinte);
    ASSERT_NO_FATAL_FAILURE(caixa.Abre(QStringLiteral("Redução Z pendente!")));

    // Every box the Z shows, in order: any other (a refusal told as a connection fault) fails.
    caixa.mensagens
        .ExpectMatching(QStringLiteral("^Atenção: \rEsta função irá interromper"), mtInformacao, mbSimNao, mrSim)
        .ExpectMatching(QStringLiteral("primeira Redução Z do mês"), mtInformacao)
        .Expect(QStringLiteral("Função não suportada pelo modelo de ECF utilizado."), mtAlerta)
        .ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta"), mtInformacao)
        .Expect(QStringLiteral("Deseja salvar o Relatório em um Arquivo Texto?"), mtConfirmacao, mbSimNao, mrNao);
    ASSERT_NO_FATAL_FAILURE(caixa.PedeReducaoZ());

    const simecf::Estado e = caixa.Impressora();
    ASSERT_EQ(e.memoriaFiscal.size(), 1) << caixa.Chamadas().toStdString();
    EXPECT_EQ(e.memoriaFiscal.last().movimento, kAgora.date()) << "the Z closed the day before";
    const simecf::Documento* cupom = nullptr;
    qsizetype z = -1;
    for (qsizetype i = 0; i < e.documentos.size(); ++i) {
        if (e.documentos.at(i).tipo == u"CF")
            cupom = &e.documentos.at(i);
        else if (e.documentos.at(i).tipo == u"RZ")
            z = i;
    }
    ASSERT_NE(cupom, nullptr);
    ASSERT_GE(z, 0);
    ASSERT_EQ(e.documentos.size(), z + 2) << "one document after the Z: the day's report";
    const simecf::Documento& relatorio = e.documentos.at(z + 1);
    EXPECT_EQ(relatorio.tipo, QStringLiteral("RG"));
    EXPECT_EQ(relatorio.movimento, kManhaSeguinte.date()) << "printed on the new day's movement";
    // The coffee's 17% over the coupon's total on the paper, rounded to the cent.
    const qint64 base = TotalDoPapel(*cupom);
    const QString linha = QStringLiteral("^T.*17,00 +%1 +%2 *$").arg(Reais(base), Reais((base * 17 + 50) / 100));
    EXPECT_TRUE(relatorio.linhas.indexOf(QRegularExpression(linha)) >= 0) << linha.toStdString() << " in\n"
                                                                          << relatorio.linhas.join(u'\n').toStdString();
}
