// The operator-services check list: its lines read back into services, the sale's earlier
// choice ticked, and what OK and Cancel answer.
#include "services/forms/ServicosTim.h"

#include "core/config/classParamEcf.h"
#include "core/interfaces/classZuvImp.h"
#include "core/registros/classServicoTim.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"
#include "harness/SaleEnvironment.h"
#include "services/ServicosOperadora.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The description is read as UTF-8 so that it may carry accents; the code is plain ASCII.
std::unique_ptr<TServicoTim> Servico(const char* codigo, const char* descricao)
{
    auto s = std::make_unique<TServicoTim>();
    s->SetCodigo(QLatin1String(codigo));
    s->SetDescricao(QString::fromUtf8(descricao));
    return s;
}

// Flattens the list to "code=description" in its own order, so one comparison covers content,
// order and count.
QStringList Codigos(const TColServicosTim& lista)
{
    QStringList codigos;
    for (const auto& s : lista)
        codigos << s->GetCodigo() + u'=' + s->GetDescricao();
    return codigos;
}

// The line on screen is the only carrier of a service: it is written as code, " - " and
// description, and must be split back into the same two parts.
TEST(ServicosOperadora, LinhaIdaEVolta)
{
    const auto servico = Servico("000123", "CHIP PRE");
    const QString linha = LinhaServico(*servico);
    EXPECT_EQ(linha, QStringLiteral("000123 - CHIP PRE"));
    const auto lido = ServicoDaLinha(linha);
    EXPECT_EQ(lido->GetCodigo(), QStringLiteral("000123"));
    EXPECT_EQ(lido->GetDescricao(), QStringLiteral("CHIP PRE"));

    TColServicosTim escolhidos;
    // The same code under another description, which shows that a service renamed since the sale's
    // first choice would still be ticked.
    escolhidos.Add(Servico("000123", "OUTRO NOME"));
    EXPECT_TRUE(ServicoEscolhido(linha, &escolhidos)) << "the code alone ticks the line";
    EXPECT_FALSE(ServicoEscolhido(QStringLiteral("000124 - CHIP POS"), &escolhidos));
    // A sale with no earlier choice passes null, which must read as nothing ticked.
    EXPECT_FALSE(ServicoEscolhido(linha, nullptr));
}

// Holds the three services on offer and opens the dialog over them. What varies between openings
// is the sale's earlier choice and the keys pressed.
class ServicosTim : public ::testing::Test {
protected:
    ServicosTim()
    {
        // Written in lower case on purpose for the title check below, which expects "TIM" in
        // capitals.
        env.params().ParaWEB.NomeOperadora = QStringLiteral("tim");
        todos.Add(Servico("ST0001", "CHIP PRE"));
        todos.Add(Servico("ST0002", "PLANO CONTROLE"));
        todos.Add(Servico("ST0003", "INTERNET"));
    }

    // The dialog over the sale's list `atuais`, driven by `acao`.
    std::unique_ptr<TColServicosTim> Seleciona(const TColServicosTim* atuais,
                                               const std::function<void(TFServicosTim*)>& acao)
    {
        // The action has to be registered before the dialog opens, because SelecionaServicos
        // blocks until it closes; the action runs while it is open. Finish then confirms that the
        // expected dialog did appear. The result is null on Cancel and a list, perhaps empty, on
        // OK.
        ModalDriver driver;
        driver.Expect<TFServicosTim>(acao);
        TFServicosTim dialogo;
        auto resultado = dialogo.SelecionaServicos(todos, atuais);
        EXPECT_TRUE(driver.Finish());
        return resultado;
    }

    static QListWidget* Lista(QWidget* d) { return FindControl<QListWidget>(d, QStringLiteral("ListaServicosTim")); }
    static QList<bool> Marcados(QWidget* d)
    {
        QList<bool> marcados;
        for (int i = 0; i < Lista(d)->count(); ++i)
            marcados << (Lista(d)->item(i)->checkState() == Qt::Checked);
        return marcados;
    }

    SaleEnvironment env;
    TColServicosTim todos;
};

// Three openings in a row: the list returned by the first is handed to the other two as the sale's
// choice, so the steps depend on their order.
TEST_F(ServicosTim, SegundaAberturaMostraAEscolhaCancelaMantemOkVazioLimpa)
{
    QString titulo;
    QStringList linhas;
    auto primeira = Seleciona(nullptr, [&](TFServicosTim* d) {
        titulo = FindControl<QLabel>(d, QStringLiteral("LbTitulo"))->text();
        for (int i = 0; i < Lista(d)->count(); ++i)
            linhas << Lista(d)->item(i)->text();
        // The keys reach the list only once it has focus. Space ticks the first row, two Downs
        // skip the second, Space ticks the third and F4 confirms.
        Lista(d)->setFocus();
        QTest::keyClick(Lista(d), Qt::Key_Space);
        QTest::keyClick(Lista(d), Qt::Key_Down);
        QTest::keyClick(Lista(d), Qt::Key_Down);
        QTest::keyClick(Lista(d), Qt::Key_Space);
        QTest::keyClick(Lista(d), Qt::Key_F4);
    });
    EXPECT_EQ(titulo, QStringLiteral("Selecione os Serviços TIM"));
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("ST0001 - CHIP PRE"), QStringLiteral("ST0002 - PLANO CONTROLE"),
                                   QStringLiteral("ST0003 - INTERNET")}));
    ASSERT_TRUE(primeira);
    EXPECT_EQ(Codigos(*primeira), (QStringList{QStringLiteral("ST0001=CHIP PRE"), QStringLiteral("ST0003=INTERNET")}));

    QList<bool> marcados;
    EXPECT_FALSE(Seleciona(primeira.get(), [&](TFServicosTim* d) {
        marcados = Marcados(d);
        // One more service is ticked before Esc, so the null result shows that a changed list is
        // dropped as well as an untouched one. The ticks were copied before this change.
        Lista(d)->item(1)->setCheckState(Qt::Checked);
        QTest::keyClick(KeyTarget(d), Qt::Key_Escape);
    })) << "Cancel keeps the sale's list";
    EXPECT_EQ(marcados, (QList<bool>{true, false, true}));

    auto vazia = Seleciona(primeira.get(), [&](TFServicosTim* d) {
        for (int i = 0; i < Lista(d)->count(); ++i)
            Lista(d)->item(i)->setCheckState(Qt::Unchecked);
        // F4 is sent from the button this time, so it must confirm wherever the focus is.
        FindControl<QWidget>(d, QStringLiteral("BtOk"))->setFocus();
        QTest::keyClick(KeyTarget(d), Qt::Key_F4);
    });
    // An empty list is not the same answer as null: empty means the operator confirmed with
    // nothing ticked and the sale's choice is to be cleared, null means it stays.
    ASSERT_TRUE(vazia);
    EXPECT_TRUE(vazia->Vazia());
    ExpectNoTopLevelWindow();
}

} // namespace
