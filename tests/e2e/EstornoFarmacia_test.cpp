// The Farmácia Popular reversal on the whole till of CaixaTeclas, against the outside
// program's test peer run as a process of its own: a coupon sold and recorded for the
// programme, then F12 and F9 in the functions menu, the coupon typed without its zeros, the
// reversal request answered through the reply file, and the programme's row cancelled.
#include "CaixaTeclas.h"

#include "closing/kit/FabricaDialogos.h"
#include "closing/operador/forms/FunEcf.h"
#include "core/config/Contexto.h"
#include "core/config/classFuncoesVorpane.h"
#include "core/config/classParamEcf.h"
#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"
#include "services/forms/EstornoFarmacia.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace e2e;

namespace {

class EstornoFarmaciaE2e : public ::testing::Test {
protected:
    // Folders, ini keys, the ParaCad flag, the peer and the dialog's opener are all in place
    // before Abre, so the till starts with the programme already configured.
    void SetUp() override
    {
        // These are the same folders the ini names below as C:\FP\ENVIO and C:\FP\RECEBE: the peer
        // is given the real paths, the till the drive-letter ones. Change one side alone and the
        // two no longer meet.
        const QString envio = caixa.pasta.Path(QStringLiteral("drives/c/FP/ENVIO"));
        const QString recebe = caixa.pasta.Path(QStringLiteral("drives/c/FP/RECEBE"));
        const QString pronto = caixa.pasta.Path(
            QStringLiteral("drives/c/Arquivos de programas/sstecnologia/ssfarmaciapopular/ssfarmaciapopular"));
        for (const QString& p : {envio, recebe, pronto})
            ASSERT_TRUE(QDir().mkpath(p));
        plataforma::WinIniFile ini(caixa.pasta.Path(QStringLiteral("VorpaneECF.Ini")));
        ini.WriteString(QStringLiteral("FARMACIAS"), QStringLiteral("CAMINHO_AUT_PRE_VENDA"),
                        QStringLiteral("C:\\FP\\ENVIO"));
        ini.WriteString(QStringLiteral("FARMACIAS"), QStringLiteral("CAMINHO_CONF_PRE_VENDA"),
                        QStringLiteral("C:\\FP\\RECEBE"));
        ConexaoEm(caixa.pasta)->ExecutaDireto(QStringLiteral("update ParaCad set ControlaFarmaciaPopular = 'S'"));
        registro_ = caixa.pasta.Path(QStringLiteral("farmpopsim.txt"));
        par_.start(QStringLiteral(VORPANE_PASTA_BIN "/farmpopsim"), {envio, recebe, pronto, registro_});
        ASSERT_TRUE(par_.waitForStarted(kEsperaMs));
        // waitForStarted only proves that the process was launched; PRONTO.TXT, looked for in the
        // folder the peer got as its third argument, is the sign waited for before the till opens.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(pronto + QStringLiteral("/PRONTO.TXT")); }, kEsperaMs));
        // Registra hands back the opener it replaces, kept for TearDown. The new one returns an
        // empty string when the dialog is not confirmed, otherwise the coupon number.
        anterior_ = DialogosFechamento::InformaEstorno.Registra([] {
            TFEstornoFarmacia dialogo;
            return dialogo.InformaEstorno() ? dialogo.NumeroCupom() : QString();
        });
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
    }
    // The registered opener outlives the fixture, so the earlier one has to go back or later tests
    // in the same process would get this one. terminate only asks the peer to stop, hence the
    // bounded wait.
    void TearDown() override
    {
        DialogosFechamento::InformaEstorno.Registra(anterior_);
        par_.terminate();
        par_.waitForFinished(kEsperaMs);
    }

    // An unreadable log gives an empty string. That alone would satisfy the check that FALHA is
    // absent, so the test also requires .EE to be present.
    QString Registro() const
    {
        QFile f(registro_);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Declared before `par_` and so destroyed after it: members go in reverse order, and the
    // process object is gone before the till and its folder.
    CaixaTeclas caixa;

private:
    QProcess par_;
    QString registro_;
    TDialogo<QString()>::Abertura anterior_;
};

} // namespace

TEST_F(EstornoFarmaciaE2e, F9NoMenuEstornaPeloProgramaEMarcaOCupom)
{
    caixa.Vende(QStringLiteral("7891000000021"));
    ASSERT_TRUE(caixa.EsperaItens(1));
    ASSERT_TRUE(caixa.Encerra(QStringLiteral("8,49")));
    const QList<Linha> cupons = caixa.Consulta(QStringLiteral("select Cupom from Encerra order by Cupom desc"));
    ASSERT_FALSE(cupons.isEmpty());
    const QString cupom = cupons.first().value(QStringLiteral("CUPOM"));
    const QString pdv = Funcoes()->PreencheZeros(ParamsEcf()->LocalConfig.PDV, 4);
    // The row starts as 'N', so the 'S' expected at the end has to come from a change made after
    // this insert.
    ConexaoEm(caixa.pasta)
        ->ExecutaDireto(
            QStringLiteral(
                "insert into FARMACIAPOPULARC (CODEMPRESA, PDV, CUPOM, CANCELADO) values ('%1', '%2', '%3', 'N')")
                .arg(ParamsEcf()->LocalConfig.CODEMPRESA, pdv, cupom));

    caixa.mensagens.Expect(
        QStringLiteral("Estorno realizando com Sucesso.\r\rAtenção...\rO estorno desfez a autorização do programa "
                       "Farmácia Popular, mas o cupom %1 não foi cancelado e o financeiro gerado para o "
                       "convênio do programa (a parcela do Ministério da Saúde) não foi cancelado.\rAvisar ao "
                       "setor financeiro; a devolução de mercadoria, se houver, é lançada na retaguarda.")
            .arg(cupom),
        mtInformacao);
    ModalDriver driver;
    QString aberto;
    driver.Expect<TFFunEcf>([&](TFFunEcf* menu) {
        QTest::keyClick(KeyTarget(menu), Qt::Key_F9);
        menu->reject();
    });
    driver.Expect<TFEstornoFarmacia>([&](TFEstornoFarmacia* d) {
        QLineEdit* numero = FindControl<QLineEdit>(d, QStringLiteral("NumCupom"));
        numero->setFocus();
        // toInt drops the leading zeros, so 000001 would be typed as 1, while the message expected
        // above and the inserted row carry the number in full.
        QTest::keyClicks(numero, QString::number(cupom.toInt()));
        QTest::keyClick(KeyTarget(d), Qt::Key_Return);
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
        // A dialog still visible after F4 is rejected so that it does not stay up, and the text of
        // its box is kept for the failure message.
        if (d->isVisible()) {
            aberto = QStringLiteral("reversal still open: ") + numero->text();
            d->reject();
        }
    });
    ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
    ASSERT_TRUE(driver.Finish()) << caixa.Diagnostico();
    EXPECT_TRUE(aberto.isEmpty()) << aberto.toStdString();

    EXPECT_EQ(Colunas(caixa.Consulta(QStringLiteral("select CANCELADO from FARMACIAPOPULARC")), {"CANCELADO"}),
              QStringList{QStringLiteral("S")});
    EXPECT_TRUE(Registro().contains(QStringLiteral(".EE"))) << Registro().toStdString();
    EXPECT_FALSE(Registro().contains(QStringLiteral("FALHA"))) << Registro().toStdString();
}
