// The sale screen on the demo base folder (embedded demo database, demonstration printer,
// real item-sale thread) meets what nothing foresaw: an exception out of a slot, and text
// the database cannot hold typed into its boxes. The till goes on either way.
#include "TelaVendaDemo.h"
#include "closing/encerramento/forms/PdvEnc.h"
#include "core/config/Contexto.h"
#include "core/config/forms/TextoCp1252.h"
#include "core/controle/classControlePDV.h"
#include "core/interfaces/uDmPdvFisc.h"
#include "core/registros/classProduto.h"
#include "data/firebird/Campo.h"
#include "data/firebird/Conexao.h"
#include "data/firebird/Consulta.h"
#include "harness/FindControl.h"
#include "harness/MessageScript.h"
#include "harness/ModalDriver.h"
#include "platform/CodePage.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class GuardaEventosDemo : public TelaVendaLogada {
protected:
    qint64 Linhas(const char* tabela)
    {
        sql::Consulta q(*DmPdvFisc()->RetornaConexaoLocal(),
                        QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela)));
        q.Abre();
        return q.CampoNaPosicao(0).Int64();
    }
    QLineEdit* Produto() const { return Controle<QLineEdit>("EdtProduto"); }
};

// Typed key by key; QTest knows no key for a character outside ASCII, so those come with
// the key unknown and their text, as a keyboard layout or an input method sends them.
void DigitaUnicode(QWidget* caixa, const QString& texto)
{
    for (const char32_t c : texto.toUcs4()) {
        if (c < 0x80)
            QTest::keyClick(caixa, char(c));
        else
            QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

QString Recusado(const char* caractere, const char* codigo)
{
    return QStringLiteral("Caractere não permitido: o banco de dados não o aceita.\r"
                          "O caractere \"%1\" (U+%2) não existe na página de código 1252.")
        .arg(QString::fromUtf8(caractere), QLatin1String(codigo));
}

const QString kCaractereRecusado = Recusado("Ω", "03A9");

// The selection the middle button pastes, in place of the window system's.
QString SelecaoForaCp1252()
{
    return QStringLiteral("Ω12");
}

// The middle button released over a box, with SelecaoForaCp1252 as the selection: what
// the paste would bring is refused before the box sees the release.
void ColaComBotaoDoMeio(QWidget* caixa)
{
    const LeitorSelecao anterior = DefineLeitorSelecao(SelecaoForaCp1252);
    QTest::mouseRelease(caixa, Qt::MiddleButton);
    DefineLeitorSelecao(anterior);
}

TEST_F(GuardaEventosDemo, ExcecaoDeUmSlotRegistradaMostradaEOCaixaSegue)
{
    MessageScript script; // the demo's settings keep the step log on
    Abre();
    Vende({{1, QStringLiteral("000001")}});
    Digita(QStringLiteral("000002"), false); // an item half typed when the slot fails
    script.Expect(QStringLiteral("Ocorreu um erro não previsto; a operação em andamento foi abandonada.\r"
                                 "falha de teste num slot"),
                  mtErro);
    bool lancou = false;
    QTimer::singleShot(0, pdv.get(), [&] {
        lancou = true;
        throw std::runtime_error("falha de teste num slot");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return lancou && script.Shown().size() == 1; }, kEsperaMs));
    script.VerifyAndClear();
    EXPECT_TRUE(Produto()->text().isEmpty()) << "the item being typed is abandoned";
    EXPECT_EQ(QApplication::focusWidget(), Produto());

    Vende({{1, QStringLiteral("000003")}});
    EXPECT_EQ(ColProdutos()->NumeroItens(), 2);
    EXPECT_TRUE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(Linhas("VendPdv"), 2) << "printer and database agree";
    EXPECT_EQ(terminos, 0) << "the till goes on";
    QFile log(pasta.Path(QStringLiteral("VORPANEECF.LOG")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        log.readAll().contains(plataforma::ParaCp1252(QStringLiteral("Erro não tratado: falha de teste num slot"))));
}

// Refused at the box, before any statement: the rest of what was typed stays, the coupon
// and the database as they were.
TEST_F(GuardaEventosDemo, ForaDoCp1252RecusadoNaCaixaDoProduto)
{
    MessageScript script;
    Abre();
    Vende({{1, QStringLiteral("000001")}});
    script.Expect(kCaractereRecusado, mtAlerta);
    DigitaUnicode(QApplication::focusWidget(), QStringLiteral("Ω12"));
    script.VerifyAndClear();
    EXPECT_EQ(Produto()->text(), QStringLiteral("12"));
    script.Expect(kCaractereRecusado, mtAlerta);
    ColaComBotaoDoMeio(Produto());
    script.VerifyAndClear();
    EXPECT_EQ(Produto()->text(), QStringLiteral("12"));
    Produto()->clear();
    EXPECT_EQ(ColProdutos()->NumeroItens(), 1);
    EXPECT_EQ(Linhas("VendPdv"), 1);
    EXPECT_EQ(terminos, 0);

    // Text that reaches a statement all the same (not typed: put there by a program) is
    // refused by the binding, and the operator is told instead of the till ending.
    script.ExpectMatching(QStringLiteral("^Ocorreu um erro não previsto[\\s\\S]*U\\+03A9"), mtErro);
    Produto()->setText(QStringLiteral("Ω12"));
    QTest::keyClick(Produto(), Qt::Key_Return);
    script.VerifyAndClear();
    Vende({{1, QStringLiteral("000002")}});
    EXPECT_EQ(ColProdutos()->NumeroItens(), 2);
    EXPECT_EQ(Linhas("VendPdv"), 2);
    EXPECT_EQ(terminos, 0);
}

// The closing screen's boxes refuse it as the sale screen's do, typed (an emoji too) or
// pasted with the middle button: what else was typed stays and the coupon stays open.
TEST_F(GuardaEventosDemo, ForaDoCp1252RecusadoNasCaixasDoEncerramento)
{
    struct Caso {
        const char* caixa;
        const char* digitado; // empty: the middle button pastes SelecaoForaCp1252 instead
        QString aviso;
        const char* fica;
    };
    const Caso casos[] = {
        {"CodCliente", "Ω12", kCaractereRecusado, "12"},
        {"EdtObservacao", "OK😀", Recusado("😀", "1F600"), "OK"},
        {"EdtObservacao", "", kCaractereRecusado, ""},
    };
    MessageScript script;
    Abre();
    Vende({{1, QStringLiteral("000001")}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.digitado);
        QString fica;
        ModalDriver driver;
        driver.Expect<TFPdvEnc>([&](TFPdvEnc* tela) {
            auto* caixa = FindControl<QLineEdit>(tela, QLatin1String(c.caixa));
            caixa->setFocus();
            caixa->clear();
            script.Expect(c.aviso, mtAlerta);
            if (*c.digitado)
                DigitaUnicode(caixa, QString::fromUtf8(c.digitado));
            else
                ColaComBotaoDoMeio(caixa);
            fica = caixa->text();
            tela->SolicitaFechar();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        ASSERT_TRUE(driver.Finish());
        script.VerifyAndClear();
        EXPECT_EQ(fica, QString::fromUtf8(c.fica));
        pdv->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(pdv.get(), kEsperaMs));
        Produto()->setFocus();
    }
    EXPECT_TRUE(ControlePDV()->GetCupomAberto());
    EXPECT_EQ(Linhas("VendPdv"), 1);
    EXPECT_EQ(Linhas("Encerra"), 1) << "the coupon stays open, not closed";
    Vende({{1, QStringLiteral("000002")}});
    EXPECT_EQ(Linhas("VendPdv"), 2);
    EXPECT_EQ(terminos, 0);
}

} // namespace
