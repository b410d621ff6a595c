#include "harness/VendaItemTeste.h"

#include "core/controle/Dialogos.h"
#include "core/controle/classControlePDV.h"
#include "core/tela/forms/PdvFisc.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

// The screen hands its function keys and its panels' clicks to the key handlers.
TEST(PdvFiscTeclas, KeysAndPanelClicksReachTheirTargets)
{
    BancadaVenda b;
    MessageScript mensagens;
    int encerramentos = 0;
    int pesquisas = 0;
    int salas = 0;
    QList<bool> contratos;
    TRegistroDialogo encerramento(Dialogos::Encerramento, [&](bool contrato) {
        ++encerramentos;
        contratos << contrato;
    });
    TRegistroDialogo cliente(Dialogos::PesquisaCliente, [&] { ++pesquisas; });
    TRegistroDialogo sala(Dialogos::SalaEspera, [&](TTeclasFuncao&, bool&, bool&, bool&) {
        ++salas;
        return std::vector<std::unique_ptr<TProduto>>();
    });
    b.ambiente.Enfileira(QStringLiteral("A"), 1, 10);
    b.Vende();
    TFPdvFisc pdv;
    QTest::keyClick(&pdv, Qt::Key_F11);
    QTest::keyClick(&pdv, Qt::Key_F5);
    QTest::keyClick(&pdv, Qt::Key_F1); // not a fuel station
    EXPECT_EQ(encerramentos, 1);
    EXPECT_EQ(pesquisas, 1);
    EXPECT_EQ(salas, 0);
    // The screen's contract sale is the one its keys hand to the closing.
    pdv.SetVendaContrato(true);
    EXPECT_TRUE(pdv.Teclas().GetVendaContrato());
    QTest::keyClick(&pdv, Qt::Key_F11);
    EXPECT_EQ(contratos, (QList<bool>{false, true}));
    pdv.SetVendaContrato(false);
    b.ambiente.params().ParamEcf.UsaPosto = QStringLiteral("S");
    // The shift check of the fuel station needs a shift the fake database does not have.
    mensagens.Expect(QStringLiteral("Não há turno aberto para esse operador!"), mtInformacao);
    QTest::mouseClick(pdv.findChild<QLabel*>(QStringLiteral("PanelSalaEspera")), Qt::LeftButton);
    EXPECT_EQ(salas, 0);
}
