#pragma once
// The sale screen run whole on the demo base folder that ./run.sh prepares: the SQL data
// module on the embedded demo database, the demonstration printer and the real item-sale
// thread. Every status code shown after the screen is created is recorded.
#include "core/config/Contexto.h"
#include "core/config/Mensagem.h"
#include "core/config/TerminoAplicacao.h"
#include "core/config/classParamEcf.h"
#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classOperador.h"
#include "core/tela/forms/InformaClienteCat52.h"
#include "core/tela/forms/PdvFisc.h"
#include "fabricas/Fabricas.h"
#include "fabricas/forms/DialogosFechamento.h"
#include "harness/DemoBaseFolder.h"
#include "harness/FindControl.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>
#include <memory>

class TelaVendaDemoBase : public ::testing::Test {
protected:
    // Generous: each sold item commits to a database with forced writes, and a loaded machine
    // can take seconds per flush.
    static constexpr int kEsperaMs = 30000;

    TelaVendaDemoBase()
    {
        PrepareDemoBaseFolder(pasta);
        RegistraFabricas();
        RegistraDialogosFechamento();
        RegistraInformaClienteCat52();
        EsqueceTermino();
        termino_ = DefineReceptorTermino([this] { ++terminos; });
    }
    ~TelaVendaDemoBase() override
    {
        if (pdv)
            pdv->Encerra();
        pdv.reset();
        Contexto().Libera();
        // The last window going away outside the application's loop queues a quit.
        QCoreApplication::removePostedEvents(qApp, QEvent::Quit);
        DefineReceptorStatus(std::move(statusAnterior_));
        DefineReceptorTermino(std::move(termino_));
        EsqueceTermino();
    }

    // FormCreate and show; every status code shown from then on is recorded.
    void Cria()
    {
        pdv = std::make_unique<TFPdvFisc>();
        ASSERT_TRUE(pdv->FormCreate());
        statusAnterior_ = DefineReceptorStatus({});
        DefineReceptorStatus([this](int codigo) {
            status << codigo;
            statusAnterior_(codigo);
        });
    }
    template <class T> T* Controle(const char* nome) const { return FindControl<T>(pdv.get(), QLatin1String(nome)); }
    // Keys go where the application's focus is, as a person's typing would.
    static void Digita(const QString& texto, bool enter = true)
    {
        QTest::keyClicks(QApplication::focusWidget(), texto);
        if (enter)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    TempBaseFolder pasta;
    std::unique_ptr<TFPdvFisc> pdv;
    QList<int> status;
    int terminos = 0;

private:
    ReceptorStatus statusAnterior_;
    ReceptorTermino termino_;
};

// The demo operator logged in without the login dialog (which has its own test), and items
// typed as a person would.
class TelaVendaLogada : public TelaVendaDemoBase {
protected:
    TelaVendaLogada()
    {
        Dialogos::SenhaOperador.Registra(
            [] { ControlePDV()->SetOperador(DmPdvFisc()->BuscaOperador(QStringLiteral("00001"))); });
    }
    ~TelaVendaLogada() override { Dialogos::SenhaOperador.Registra(nullptr); }

    void Abre()
    {
        Cria();
        ParamsEcf()->ParamEcf.DescontoItem = QStringLiteral("N");
        pdv->PreparaTela();
        pdv->show();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !status.isEmpty() && status.last() == 0 && pdv->isEnabled(); }, kEsperaMs));
        pdv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pdv.get(), kEsperaMs));
    }

    // Quantity (through the quantity box) and code of each item; waits until the item-sale
    // thread has sold every item typed since the coupon began.
    void Vende(const QList<std::pair<int, QString>>& itens)
    {
        const int antes = ControlePDV()->GetIndiceItem();
        for (const auto& [quantidade, codigo] : itens) {
            if (quantidade != 1) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
                Digita(QString::number(quantidade));
            }
            Digita(codigo);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return ControlePDV()->GetIndiceItem() == antes + itens.size(); }, kEsperaMs));
    }
};
