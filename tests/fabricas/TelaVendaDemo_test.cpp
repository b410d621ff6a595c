// The sale screen run whole on the demo base folder that ./run.sh prepares: the SQL data
// module on the embedded demo database, the demonstration printer and the real item-sale
// thread. Every wait is bounded.
#include "TelaVendaDemo.h"
#include "closing/operador/forms/Senha.h"
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/config/classProcUnic.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"
#include "core/tela/forms/InformaClienteCat52.h"
#include "core/tela/forms/PdvFisc.h"
#include "fabricas/Fabricas.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "platform/WinIniFile.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>

#include <gtest/gtest.h>
#include <vector>

namespace {

using TelaVendaDemo = TelaVendaDemoBase;

void Login(TFSenha* senha, QString& nomeMostrado)
{
    auto* codigo = FindControl<QLineEdit>(senha, QStringLiteral("EdtCodOper"));
    auto* caixaSenha = FindControl<QLineEdit>(senha, QStringLiteral("EdtSenha"));
    codigo->setFocus();
    QTest::keyClicks(codigo, QStringLiteral("00001"));
    QTest::keyClick(codigo, Qt::Key_Return);
    nomeMostrado = FindControl<QLineEdit>(senha, QStringLiteral("EdtNomeOper"))->text();
    for (const char* tentativa : {"9999", "1234"}) {
        caixaSenha->setFocus();
        caixaSenha->selectAll();
        QTest::keyClicks(caixaSenha, QLatin1String(tentativa));
        QTest::keyClick(caixaSenha, Qt::Key_Return);
    }
}

} // namespace

TEST_F(TelaVendaDemo, LoginTresItensDigitadosVendidosPelaThreadComTotaisECoo)
{
    MessageScript script;
    script.Expect(QStringLiteral("Usuário e senha não conferem!"), mtAlerta);
    QString nomeMostrado;
    ModalDriver driver;
    driver.Expect<TFSenha>([&](TFSenha* senha) { Login(senha, nomeMostrado); });
    Cria();
    // Every valid item goes to the queue at once, so three typed codes wait there together.
    ParamsEcf()->ParamEcf.DescontoItem = QStringLiteral("N");
    pdv->PreparaTela();
    pdv->show();

    ASSERT_TRUE(driver.Finish());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return status.count(6) == 1 && status.last() == 0 && pdv->isEnabled(); }, kEsperaMs))
        << "status codes: " << testing::PrintToString(std::vector<int>(status.begin(), status.end()));
    EXPECT_EQ(nomeMostrado, QStringLiteral("OPERADOR DEMONSTRAÇÃO"));
    EXPECT_EQ(plataforma::WinIniFile(pasta.Path(QStringLiteral("VorpaneTEF.Ini")))
                  .ReadString(QStringLiteral("TEF_DEDICADO"), QStringLiteral("OPERADOR")),
              QStringLiteral("OPERADOR DEMONSTRAÇÃO"));
    EXPECT_EQ(Controle<QLabel>("LbInforma")->text(), QStringLiteral("Caixa Livre!"));
    EXPECT_TRUE(Controle<QWidget>("TabControlDesconto")->isHidden());

    pdv->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pdv.get(), kEsperaMs));
    ASSERT_EQ(QApplication::focusWidget(), pdv->PrimeiroCampo());
    std::vector<int> restantes;
    QAbstractItemModel* grade = Controle<QListView>("GridVendas")->model();
    ASSERT_NE(grade, nullptr);
    QObject::connect(grade, &QAbstractItemModel::rowsInserted, pdv.get(), [&] {
        pdv->TimerItemsRestantesTimer();
        restantes.push_back(Controle<QLabel>("LbCountItems")->text().toInt());
    });
    // While the busy token is held here the entry neither takes nor gives it back, so no
    // message loop runs and the three codes wait in the queue together. Should a loop run
    // all the same, the item step would wait for the token inside it: the watchdog gives
    // the token back so that the run fails instead of hanging.
    const qsizetype antesDaVenda = status.size();
    ASSERT_TRUE(ProcUnic()->TentaIniciarProcesso());
    bool vigiaAgiu = false;
    QTimer::singleShot(kEsperaMs, pdv.get(), [&] {
        if (!ProcUnic()->Livre()) {
            vigiaAgiu = true;
            ProcUnic()->FinalizaProcesso();
        }
    });
    Digita(QStringLiteral("000001"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    Digita(QStringLiteral("2"));
    Digita(QStringLiteral("000002"));
    Digita(QStringLiteral("000003"));
    ASSERT_FALSE(vigiaAgiu) << "a message loop ran while the codes were typed";
    ASSERT_EQ(ColProdutos()->NumeroItens(), 3);
    EXPECT_EQ(ControlePDV()->GetIndiceItem(), 0);
    ProcUnic()->FinalizaProcesso();

    ASSERT_TRUE(QTest::qWaitFor([&] { return ControlePDV()->GetIndiceItem() == 3; }, kEsperaMs));
    EXPECT_EQ(grade->rowCount(), 3);
    EXPECT_EQ(restantes, (std::vector<int>{3, 2, 1}));
    pdv->TimerItemsRestantesTimer();
    EXPECT_TRUE(Controle<QLabel>("LbCountItems")->isHidden());
    EXPECT_TRUE(Controle<QLabel>("LbItensRestantes")->isHidden());
    EXPECT_EQ(Controle<QLabel>("LbTotalVenda")->text().toStdString(), "48,87");
    EXPECT_TRUE(Controle<QLabel>("LbNumCupom")->isVisible());
    EXPECT_EQ(Controle<QLabel>("LbNumCupom")->text().toStdString(), "000002");
    EXPECT_TRUE(status.mid(antesDaVenda).contains(1));

    auto* marca = Controle<QLabel>("LbDemonstracao");
    const bool antes = marca->isVisible();
    pdv->AtualizaRelogioTimer();
    EXPECT_NE(marca->isVisible(), antes);
    pdv->AtualizaRelogioTimer();
    EXPECT_EQ(marca->isVisible(), antes);
    EXPECT_EQ(terminos, 0);
}
