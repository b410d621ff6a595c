#include "Espera.h"
#include "Failures.h"
#include "FindControl.h"
#include "ModalDriver.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// An outer dialog whose Enter asks, in a nested message box, whether to keep the text.
class DialogoExterno : public QDialog {
public:
    DialogoExterno()
    {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("EdtTexto"));
        (new QVBoxLayout(this))->addWidget(edit);
        connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
            const auto r = QMessageBox::question(this, QStringLiteral("Confirmação"), QStringLiteral("Gravar?"));
            if (r == QMessageBox::Yes) {
                texto = edit->text();
                accept();
            }
        });
    }
    QString texto;
};

} // namespace

TEST(ModalDriver, DrivesANestedDialogChain)
{
    ModalDriver driver;
    driver
        .Expect<QDialog>([](QDialog* d) {
            auto* edit = FindControl<QLineEdit>(d, QStringLiteral("EdtTexto"));
            TypeText(edit, QStringLiteral("Ação nº 1"));
            QTest::keyClick(edit, Qt::Key_Return);
        })
        .Expect<QMessageBox>([](QMessageBox* m) { m->button(QMessageBox::Yes)->click(); });
    DialogoExterno dialogo;
    EXPECT_EQ(dialogo.exec(), QDialog::Accepted);
    EXPECT_TRUE(driver.Finish());
    EXPECT_EQ(dialogo.texto, QStringLiteral("Ação nº 1"));
    ExpectNoTopLevelWindow();
}

// A driver given a new step after Finish() acts on the next dialog as a fresh one would.
TEST(ModalDriver, ReusedAfterFinishDrivesTheNextDialog)
{
    ModalDriver driver;
    for (const int vez : {1, 2}) {
        SCOPED_TRACE(vez);
        driver.Expect<QDialog>([](QDialog* d) { d->accept(); });
        QDialog dialogo;
        EXPECT_EQ(dialogo.exec(), QDialog::Accepted);
        EXPECT_TRUE(driver.Finish());
    }
}

// The steps below are meant to fail: waiting out the usual limit would prove nothing more.
constexpr int kEsperaFalhaMs = 200;

TEST(ModalDriver, ADialogOfAnotherClassFailsAndIsClosed)
{
    int resultado = -1;
    const QStringList falhas = FailuresOf([&resultado] {
        ModalDriver driver(kEsperaFalhaMs);
        driver.Expect<QMessageBox>([](QMessageBox* m) { m->accept(); });
        QInputDialog outro;
        resultado = outro.exec();
        driver.Finish();
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_TRUE(AnyContains(falhas, QStringLiteral("unexpected modal QInputDialog")));
    EXPECT_TRUE(AnyContains(falhas, QStringLiteral("expected modal QMessageBox did not appear")));
}

// Whether Finish() waits the step out or the driver's poll already did while the test was
// busy elsewhere (as a loaded machine makes it), the step never acted and Finish() says so.
TEST(ModalDriver, ADialogThatNeverOpensFails)
{
    for (const bool pollTimesItOut : {false, true}) {
        SCOPED_TRACE(pollTimesItOut);
        EXPECT_NONFATAL_FAILURE(
            {
                ModalDriver driver(kEsperaFalhaMs);
                driver.Expect<QMessageBox>([](QMessageBox* m) { m->accept(); });
                if (pollTimesItOut) {
                    ASSERT_TRUE(QTest::qWaitFor([&driver] { return driver.Done(); }, kLimiteEsperaMs));
                }
                EXPECT_FALSE(driver.Finish());
            },
            "expected modal QMessageBox did not appear within 200 ms");
    }
}

// The last step acted but did not close its dialog: the driver closes it after its wait
// instead of leaving the test in exec() until ctest's limit.
TEST(ModalDriver, ADialogLeftOpenAfterTheLastStepFailsAndIsClosed)
{
    int resultado = -1;
    bool terminou = true;
    const QStringList falhas = FailuresOf([&resultado, &terminou] {
        ModalDriver driver(ModalDriver::kWaitMs, kEsperaFalhaMs);
        driver.Expect<QDialog>([](QDialog*) {});
        QDialog dialogo;
        resultado = dialogo.exec();
        terminou = driver.Finish();
    });
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_FALSE(terminou) << "Finish() answered true after the driver reported a failure";
    EXPECT_TRUE(AnyContains(falhas, QStringLiteral("left open after the last step")));
}

TEST(FindControl, NamesTheMissingControl)
{
    QDialog form;
    form.setObjectName(QStringLiteral("FTeste"));
    auto* edit = new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("EdtValor"));
    EXPECT_EQ(FindControl<QLineEdit>(&form, QStringLiteral("EdtValor")), edit);
    try {
        FindControl<QLineEdit>(&form, QStringLiteral("EdtFalta"));
        ADD_FAILURE() << "no error for a missing control";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "control \"EdtFalta\" not found in QDialog \"FTeste\"");
    }
    EXPECT_THROW(FindControl<QDialog>(&form, QStringLiteral("EdtValor")), std::runtime_error);
}
