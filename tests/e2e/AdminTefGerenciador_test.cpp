// The functions menu's "Funções Administrativas" by keys on the till of CaixaTeclas, against
// the TEF-manager peer run as a process of its own (tefsim): the network typed into the
// dialog, F4, the manager's approval, its voucher on the printer's paper and the
// transaction confirmed at the manager.
#include "CaixaTeclas.h"

#include "core/tela/forms/PdvFisc.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/TefsimProcesso.h"
#include "services/forms/AdminTef.h"
#include "services/forms/DialogosSiTef.h"
#include "services/forms/JanelaMensagemTef.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

using namespace e2e;

TEST(AdminTefGerenciador, FuncaoAdministrativaAprovadaImpressaEConfirmada)
{
    CaixaTeclas caixa;
    TrocaParaTefDiscado(caixa.pasta);
    RegistraDialogosSiTef();
    const AbreJanelaMensagemTef anterior = DefineAberturaJanelaMensagemTef(AbreFormMensagemTef);
    {
        TefsimProcesso gerenciador(caixa.pasta.Path(QStringLiteral("drives/c/TEF_DIAL")), QStringLiteral("aprova\n"));
        ASSERT_TRUE(gerenciador.Pronto());
        ASSERT_NO_FATAL_FAILURE(caixa.Abre());
        const simecf::Estado antes = caixa.Impressora();

        // The menu stays open after the TEF function; Esc leaves it.
        ModalDriver driver;
        QString aberto;
        EsperaBotaoMenu(driver, QStringLiteral("BtAdminTEF"), aberto, true);
        driver.Expect<TFAdminTEF>([&aberto](TFAdminTEF* d) {
            auto* codigo = FindControl<QLineEdit>(d, QStringLiteral("CodAdm"));
            codigo->setFocus();
            QTest::keyClicks(codigo, kRede);
            QTest::keyClick(codigo, Qt::Key_Return);
            QTest::keyClick(KeyTarget(d), Qt::Key_F4);
            if (d->isVisible()) {
                aberto = QStringLiteral("administrative dialog still open");
                d->reject();
            }
        });
        ASSERT_TRUE(AbreMenuFuncoes(caixa.pdv.get()));
        ASSERT_TRUE(AgiuELiberou(driver, aberto, caixa.pdv.get())) << caixa.Diagnostico();

        QStringList papel;
        for (const QString& linha : caixa.Impressora().Papel().mid(antes.Papel().size()))
            papel << linha.trimmed();
        const qsizetype relatorio = papel.indexOf(QStringLiteral("RELATORIO GERENCIAL"));
        EXPECT_EQ(papel.mid(relatorio, 6),
                  (QStringList{"RELATORIO GERENCIAL", "COMPROVANTE TEF", "CARTÃO DE CRÉDITO", "VALOR APROVADO R$ 12,34",
                               "AUT 123456", "FIM DO RELATORIO GERENCIAL"}))
            << papel.join(u'\n').toStdString();
        ASSERT_TRUE(gerenciador.Tomou(5)) << gerenciador.Operacoes().join(u' ').toStdString();
        QStringList falhas;
        const auto requisicoes = gerenciador.Requisicoes(&falhas);
        EXPECT_EQ(gerenciador.Operacoes(), (QStringList{"ATV", "ATV", "ADM", "ATV", "CNF"}));
        EXPECT_EQ(requisicoes[4].campos.value(QStringLiteral("001-000")).toLongLong(),
                  requisicoes[2].campos.value(QStringLiteral("001-000")).toLongLong() + 1);
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'|').toStdString();
    }
    DefineAberturaJanelaMensagemTef(anterior);
}
