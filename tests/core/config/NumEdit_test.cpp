#include "core/config/forms/NumEdit.h"

#include "harness/ModalDriver.h"

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A window with the edit (range 1 to 10) followed by another edit.
class NumEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit_ = new TNumEdit(&janela_);
        edit_->setObjectName(QStringLiteral("EdtQuantidade"));
        edit_->SetMinValue(1);
        edit_->SetMaxValue(10);
        edit_->OnOutOfRange = [this](TNumEdit*) { ++foraDaFaixa_; };
        outro_ = new QLineEdit(&janela_);
        auto* layout = new QVBoxLayout(&janela_);
        layout->addWidget(edit_);
        layout->addWidget(outro_);
        janela_.show();
        QApplication::setActiveWindow(&janela_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela_, ModalDriver::kWaitMs));
    }
    void TearDown() override { janela_.close(); }

    // Types the value into the edit and tabs away; tells who has the focus afterwards.
    bool FocoFicaCom(const QString& digitado)
    {
        edit_->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(edit_->hasFocus());
        TypeText(edit_, digitado);
        QTest::keyClick(edit_, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return edit_->hasFocus();
    }

    QWidget janela_;
    TNumEdit* edit_ = nullptr;
    QLineEdit* outro_ = nullptr;
    int foraDaFaixa_ = 0;
};

} // namespace

TEST_F(NumEdit, KeepsTheFocusOutsideTheRange)
{
    EXPECT_TRUE(FocoFicaCom(QStringLiteral("0")));
    EXPECT_TRUE(edit_->selectedText() == edit_->text()) << "all text selected again";
    EXPECT_TRUE(FocoFicaCom(QStringLiteral("11")));
    EXPECT_EQ(foraDaFaixa_, 2);
    EXPECT_FALSE(FocoFicaCom(QStringLiteral("10")));
    EXPECT_TRUE(outro_->hasFocus());
    EXPECT_EQ(foraDaFaixa_, 2);
    EXPECT_EQ(edit_->Value(), 10);
}

TEST_F(NumEdit, KeysGoThroughTheModelAndUnfocusedTextHasSeparators)
{
    edit_->SetMaxValue(0);
    edit_->SetMinValue(0);
    edit_->setFocus(Qt::TabFocusReason);
    TypeText(edit_, QStringLiteral("1234.567x"));
    EXPECT_EQ(edit_->text(), QStringLiteral("1234,56"));
    QTest::keyClick(edit_, Qt::Key_Minus);
    EXPECT_EQ(edit_->Value(), -1234.56);
    QTest::keyClick(edit_, Qt::Key_Tab);
    EXPECT_EQ(edit_->TextoPintado(), QStringLiteral("-1.234,56"));
    EXPECT_EQ(edit_->text(), QStringLiteral("-1234,56"));
    edit_->SetDecimals(0);
    EXPECT_EQ(edit_->text(), QStringLiteral("-1235"));
}

// Pasted text goes through the same rules as typed keys: what the number cannot hold (past
// the digits a double keeps exactly, letters, a second comma) is left out, so a pasted run of
// digits never becomes a value that cannot be read or corrected. A paste that bypasses the
// keys (the context menu) is refused whole when the result would not fit.
TEST_F(NumEdit, PastedTextIsCutToWhatTheNumberHolds)
{
    edit_->SetMaxValue(0);
    edit_->SetMinValue(0);
    const QString noves(10000, QLatin1Char('9'));
    const struct {
        const char* nome;
        int decimais;
        QString colado;
        QString texto;
    } casos[] = {
        {"10,000 digits, 2 decimals", 2, noves, QString(13, QLatin1Char('9'))},
        {"10,000 digits, 3 decimals", 3, noves, QString(12, QLatin1Char('9'))},
        {"10,000 digits, no decimals", 0, noves, QString(15, QLatin1Char('9'))},
        {"10,000 decimals", 2, QStringLiteral("1,") + noves, QStringLiteral("1,99")},
        {"thousands separators", 2, QStringLiteral("1.234,56"), QStringLiteral("1234,56")},
        {"letters between digits", 2, QStringLiteral("12abc3"), QStringLiteral("123")},
        {"negative", 2, QStringLiteral("-5,5"), QStringLiteral("-5,5")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        edit_->SetDecimals(c.decimais);
        edit_->setFocus(Qt::TabFocusReason);
        edit_->selectAll();
        QGuiApplication::clipboard()->setText(c.colado);
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit_->text(), c.texto);
        EXPECT_NO_THROW(edit_->TextoPintado());
        QTest::keyClick(edit_, Qt::Key_Backspace);
        EXPECT_EQ(edit_->text(), c.texto.chopped(1)) << "the box can still be corrected";
    }

    edit_->SetDecimals(2);
    edit_->SetValue(12);
    edit_->setCursorPosition(0);
    QGuiApplication::clipboard()->setText(noves);
    edit_->paste();
    EXPECT_EQ(edit_->text(), QStringLiteral("12,00")) << "refused whole";
}
