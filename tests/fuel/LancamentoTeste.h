#pragma once
// The manual fuelling's and manual calibration's fixture: a station without a pump
// controller on a real till database, with nozzles for every refusal, and the dialog run
// under the modal driver.
#include "core/config/classParamEcf.h"
#include "core/config/forms/NumEdit.h"
#include "core/registros/classAbastecimento.h"
#include "data/sql/PostoTeste.h"
#include "harness/DigitaCampo.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"

#include <gtest/gtest.h>

class LancamentoTeste : public ::testing::Test {
protected:
    LancamentoTeste()
    {
        t.v.params().ParaPosto.UsaConcentrador = false;
        t.v.params().ParaPosto.ExigeEncAbastManual = false;
        // Nozzle 07 sells GAS at 2,999 with a promotion of 3,10; nozzle 08 sells DIE at
        // 2,999 without one; 09 has no price and 05 is switched off.
        t.posto.Bico(QStringLiteral("01/07"), QStringLiteral("01"), {{QStringLiteral("PRECOVENDA"), 2.999}});
        t.posto.ClientePromocao(QString(), QStringLiteral("GAS"), QStringLiteral("0000"), 3.10, 0, 0);
        t.posto.Produto(QStringLiteral("DIE"), QStringLiteral("DIESEL S10"));
        t.posto.Tanque(QStringLiteral("02"), QStringLiteral("DIE"));
        t.posto.Bico(QStringLiteral("01/08"), QStringLiteral("02"), {{QStringLiteral("PRECOVENDA"), 2.999}});
        t.posto.Bico(QStringLiteral("01/09"), QStringLiteral("01"), {{QStringLiteral("PRECOVENDA"), 0.0}});
        t.posto.Bico(QStringLiteral("01/05"), QStringLiteral("01"), {{QStringLiteral("ATIVO"), QStringLiteral("N")}});
    }
    ~LancamentoTeste() override { ExpectNoTopLevelWindow(); }

    // Runs the dialog through its entry operation with the action inside it; what the
    // operation handed back. The action must leave the dialog closed: one left open fails
    // and is closed here, since nothing else would end its exec().
    template <class Dialogo>
    std::unique_ptr<TColAbastecimento> Executa(std::unique_ptr<TColAbastecimento> (*abre)(QWidget*),
                                               const std::function<void(Dialogo*)>& acao)
    {
        ModalDriver driver;
        driver.Expect<Dialogo>([&acao](Dialogo* d) {
            acao(d);
            if (!d->isVisible())
                return;
            ADD_FAILURE() << "the action left the dialog open";
            d->reject();
        });
        auto pendentes = abre(nullptr);
        EXPECT_TRUE(driver.Finish());
        return pendentes;
    }

    sql::teste::PostoTeste t;
    MessageScript mensagens;
};

// The number typed and left with Enter.
inline void EntraBico(QWidget* dialogo, const QString& numero)
{
    DigitaCampo(dialogo, "EdtBico", numero);
    QTest::keyClick(FindControl<QLineEdit>(dialogo, QStringLiteral("EdtBico")), Qt::Key_Return);
}

// An amount typed over the edit's whole text, as entering it selects everything.
inline void DigitaValor(QWidget* dialogo, const char* nome, const QString& texto)
{
    auto* campo = FindControl<TNumEdit>(dialogo, QLatin1String(nome));
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, texto);
}
