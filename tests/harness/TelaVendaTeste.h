#pragma once
// The sale screen's creation, show and first activation up to "Caixa Livre!", for the
// suites that drive it offscreen.
#include "core/tela/forms/PdvFisc.h"

#include "core/config/Contexto.h"
#include "core/controle/classControlePDV.h"
#include "core/registros/classOperador.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

// What the operator's login leaves when a test answers it: operator 00001, DEMO.
inline void EntraOperador()
{
    auto op = std::make_unique<TOperador>();
    op->SetCodigo(QStringLiteral("00001"));
    op->SetNome(QStringLiteral("DEMO"));
    ControlePDV()->SetOperador(std::move(op));
}

inline void AbreTelaVenda(TFPdvFisc& pdv)
{
    pdv.setAttribute(Qt::WA_QuitOnClose, false);
    ASSERT_TRUE(pdv.FormCreate());
    pdv.show();
    ASSERT_TRUE(QTest::qWaitFor(
        [&pdv] {
            return ControlePDV()->GetOperador() && pdv.isEnabled()
                   && FindControl<QLabel>(&pdv, QLatin1String("LbInforma"))->text() == QLatin1String("Caixa Livre!");
        },
        ModalDriver::kWaitMs));
    pdv.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pdv, ModalDriver::kWaitMs));
}

// Its end at the close of a test: the quit it posts would end the next test's event loop.
inline void FechaTelaVenda(TFPdvFisc& pdv)
{
    pdv.Encerra();
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
}
