// The manual fuelling typed by hand, on a real till database without a pump controller.
#include "fuel/forms/LancaAbastecimento.h"

#include "core/config/classParamEcf.h"
#include "core/registros/classAbastecimento.h"
#include "data/sql/PostoTeste.h"
#include "fuel/EntradaBico.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

using sql::teste::PostoTeste;

class LancaAbastecimento : public ::testing::Test {
protected:
    LancaAbastecimento()
    {
        t.v.params().ParaPosto.UsaConcentrador = false;
        // Nozzle 07 sells GAS at 2,999 with a promotion of 3,10; nozzle 08 sells DIE at
        // 2,999 without one.
        t.posto.Bico(QStringLiteral("01/07"), QStringLiteral("01"), {{QStringLiteral("PRECOVENDA"), 2.999}});
        t.posto.ClientePromocao(QString(), QStringLiteral("GAS"), QStringLiteral("0000"), 3.10, 0, 0);
        t.posto.Produto(QStringLiteral("DIE"), QStringLiteral("DIESEL S10"));
        t.posto.Tanque(QStringLiteral("02"), QStringLiteral("DIE"));
        t.posto.Bico(QStringLiteral("01/08"), QStringLiteral("02"), {{QStringLiteral("PRECOVENDA"), 2.999}});
    }
    ~LancaAbastecimento() override { ExpectNoTopLevelWindow(); }

    PostoTeste t;
    MessageScript mensagens;
};

template <class T = QLineEdit>
T* Campo(QWidget* d, const char* nome)
{
    return FindControl<T>(d, QLatin1String(nome));
}

void Digita(QWidget* d, const char* nome, const QString& texto)
{
    QWidget* campo = Campo<QWidget>(d, nome);
    campo->setFocus();
    QTest::keyClicks(campo, texto);
}

TEST_F(LancaAbastecimento, EscLimpaAntesDeFechar)
{
    ModalDriver driver;
    driver.Expect<TFLancaAbastecimento>([](TFLancaAbastecimento* d) {
        Digita(d, "EdtBico", QStringLiteral("7"));
        QTest::keyClick(Campo(d, "EdtBico"), Qt::Key_Return);
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(Campo(d, "EdtBico")->text().isEmpty());
        EXPECT_TRUE(Campo(d, "EdtCombustivel")->text().isEmpty());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    TFLancaAbastecimento::LancaAbastecimento(nullptr);
    ASSERT_TRUE(driver.Finish());
    EXPECT_EQ(t.Pendentes(), 0);
}

TEST_F(LancaAbastecimento, SemBicosNaoAbre)
{
    t.v.banco.con().ExecutaDireto(QStringLiteral("delete from BOMBAS"));
    mensagens.Expect(ErroLeituraBombas::Texto(), mtErro);
    EXPECT_FALSE(TFLancaAbastecimento::LancaAbastecimento(nullptr));
}

} // namespace
