// The day's register file as the Z leaves it, on the whole till by keys over the README's
// printer switches, read by the reader beside the whole-day test and held against the
// simulated printer's paper: the Sweda IFS cancellation filed at the moment on its paper
// (its driver pauses after the cancel, and both clocks run on meanwhile), and the Z's file
// under its day's name though the fiscal menu made a file of that name earlier in the day.
#include "CaixaTeclas.h"
#include "LeitorArquivosDia.h"

#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/controle/Dialogos.h"
#include "devices/sweda/classSweda.h"
#include "fiscal/forms/MenuFiscal.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/TeclasMovimentoPorEcf.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

const QString kDia = kAgora.date().toString(QStringLiteral("dd/MM/yyyy"));

QString Pasta()
{
    return Funcoes()->PastaArquivosFiscais();
}

QByteArray Le(const QString& nome)
{
    QFile f(Pasta() + nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The register files in the fiscal-files folder itself.
QStringList ArquivosDoDia()
{
    return QDir(Pasta()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
}

// A coffee sold and paid with 50,00.
} // namespace

TEST(ArquivoDoDia, CancelamentoNaSwedaComAHoraDoPapel)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, "--sweda"));
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    auto* sweda = dynamic_cast<TSweda*>(ImpressoraFiscal());
    ASSERT_NE(sweda, nullptr);
    sweda->DefineDormidor([&caixa](int ms) { caixa.AvancaRelogios(ms); });
    ASSERT_NO_FATAL_FAILURE(VendeUmCafe(caixa));
    ASSERT_TRUE(caixa.CancelaUltimoCupom());

    caixa.mensagens
        .ExpectMatching(QStringLiteral("^Atenção: \rEsta função irá interromper"), mtInformacao, mbSimNao, mrSim)
        .ExpectMatching(QStringLiteral("primeira Redução Z do mês"), mtInformacao)
        .Expect(QStringLiteral("Função não suportada pelo modelo de ECF utilizado."), mtAlerta)
        .ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta"), mtInformacao);
    ASSERT_NO_FATAL_FAILURE(caixa.PedeReducaoZ());

    const QStringList arquivos = ArquivosDoDia();
    ASSERT_EQ(arquivos.size(), 1) << QDir(Pasta()).entryList().join(u' ').toStdString();
    const dia::Movimento m = dia::LeMovimento(Le(arquivos.first()));
    const simecf::Estado e = caixa.Impressora();
    int cancelamentos = 0;
    for (const simecf::Documento& d : e.documentos) {
        if (d.tipo != u"CANC")
            continue;
        ++cancelamentos;
        const QString coo = QString::number(d.coo).rightJustified(6, u'0');
        EXPECT_EQ(m.r06Denominacao.value(coo), QStringLiteral("NC"));
        EXPECT_EQ(m.r06Emissao.value(coo).toStdString(),
                  d.emissao.toString(QStringLiteral("yyyyMMddhhmmss")).toStdString())
            << "R06 of the cancellation, COO " << coo.toStdString();
    }
    EXPECT_EQ(cancelamentos, 1);
}

TEST(ArquivoDoDia, ArquivoDaReducaoTomaONomeDoArquivoDoMenuFiscal)
{
    CaixaTeclas caixa;
    ASSERT_NO_FATAL_FAILURE(TrocaPeloLeiame(caixa, "--elgin"));
    RegistraDialogosFiscais();
    ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    ASSERT_NO_FATAL_FAILURE(VendeUmCafe(caixa));

    // The fiscal menu's file of the day, before its Z.
    caixa.mensagens.ExpectMatching(QStringLiteral("^Arquivos Gerados na pasta "), mtInformacao);
    ModalDriver menu;
    menu.Expect<TFMenuFiscal>([](TFMenuFiscal* m) {
        FindControl<QPushButton>(m, QStringLiteral("BtMovPorECF"))->click();
        if (m->isVisible())
            QTest::keyClick(KeyTarget(m), Qt::Key_Escape);
    });
    menu.Expect<TFMovimentoPorECF>([](TFMovimentoPorECF* d) { DigitaMovimentoPorEcf(d, QStringLiteral("1"), kDia); });
    Dialogos::MenuFiscal.Abre();
    ASSERT_TRUE(menu.Finish());
    caixa.mensagens.VerifyAndClear();
    const QStringList doMenu = ArquivosDoDia();
    ASSERT_EQ(doMenu.size(), 1) << QDir(Pasta()).entryList().join(u' ').toStdString();
    const QString nome = doMenu.first();
    const QByteArray arquivoDoMenu = Le(nome);
    ASSERT_TRUE(dia::LeMovimento(arquivoDoMenu).crz.isEmpty()) << "no Z yet";

    // One short box: the files by their names in the fiscal-files folder.
    const QString afastado = QStringLiteral("Anterior_") + kAgora.toString(QStringLiteral("yyyyMMdd_hhmmss")) + u'/';
    caixa.ReducaoZ(QRegularExpression::anchoredPattern(QRegularExpression::escape(
        QStringLiteral("Arquivos Gerados na pasta \"%1\": \r%2\r\rO arquivo \"%2\" que já estava na pasta foi movido "
                       "para \"%3%2\".")
            .arg(Pasta(), nome, afastado))));

    EXPECT_EQ(ArquivosDoDia(), QStringList{nome});
    const dia::Movimento m = dia::LeMovimento(Le(nome));
    const simecf::Estado e = caixa.Impressora();
    ASSERT_FALSE(e.memoriaFiscal.isEmpty());
    const simecf::RegistroZ& z = e.memoriaFiscal.last();
    EXPECT_EQ(m.crz, QString::number(z.crz).rightJustified(6, u'0')) << "R02: the printer's Z";
    EXPECT_EQ(m.coo, QString::number(z.coo).rightJustified(6, u'0'));
    QMap<QString, qint64> taxados, doZ;
    for (auto t = m.r03.cbegin(); t != m.r03.cend(); ++t)
        if (t.key().at(0).isDigit())
            taxados.insert(t.key(), t.value());
    for (qsizetype k = 0; k < e.aliquotas.size(); ++k)
        if (z.totais.aliquotas.at(k) != 0)
            doZ.insert(QStringLiteral("%1T%2").arg(k + 1, 2, 10, QLatin1Char('0')).arg(e.aliquotas.at(k).percentual),
                       z.totais.aliquotas.at(k));
    EXPECT_FALSE(doZ.isEmpty());
    EXPECT_EQ(taxados, doZ) << "R03: the Z's rates";
    EXPECT_EQ(Le(afastado + nome), arquivoDoMenu) << "the menu's file, moved whole";
}
