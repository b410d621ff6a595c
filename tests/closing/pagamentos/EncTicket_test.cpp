// The ticket dialog driven by keys: the value from quantity, unit value and both discounts,
// added to the screen's ticket amount on OK (so openings accumulate), nothing on Esc.
#include "closing/kit/PaymentContext.h"
#include "closing/pagamentos/forms/EncTicket.h"
#include "core/config/forms/NumEdit.h"
#include "harness/FindControl.h"
#include "harness/ModalDriver.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Keeps a running ticket amount in cents; the other calls do nothing, so a change in it can come
// only from addTicket.
class ContextoTeste : public PaymentContext {
public:
    qint64 ticket = 0;
    qint64 remaining() const override { return 0; }
    void addTicket(qint64 centavos) override { ticket += centavos; }
    void recalc() override {}
    void finishSale() override {}
    bool finishRestInCash(const QString&) override { return false; }
};

struct Tickets {
    const char* quantidade;
    const char* unitario;
    const char* percentual;
    const char* desconto;
};

// Fills the four fields and ends the dialog with the given key. The handler is queued before the
// dialog opens, because Informa keeps control until the dialog closes.
void Informa(ContextoTeste& contexto, const Tickets& t, Qt::Key fim)
{
    ModalDriver driver;
    driver.Expect<TFEncTicket>([&](TFEncTicket* d) {
        const std::pair<const char*, const char*> campos[] = {{"QuantTicket", t.quantidade},
                                                              {"VlrUnitTicket", t.unitario},
                                                              {"DescPercTicket", t.percentual},
                                                              {"DescValorTicket", t.desconto}};
        for (const auto& [nome, texto] : campos) {
            auto* campo = FindControl<TNumEdit>(d, QString::fromLatin1(nome));
            // Selecting first makes the typed text replace whatever the field holds instead of
            // joining it.
            campo->selectAll();
            QTest::keyClicks(campo, QString::fromLatin1(texto));
        }
        QTest::keyClick(d->focusWidget(), fim);
    });
    TFEncTicket::Informa(contexto, nullptr);
    EXPECT_TRUE(driver.Finish());
}

TEST(EncTicket, ValorAcumulaNoOkENadaNoEsc)
{
    ContextoTeste contexto;
    // Both discounts come off the unit value before the multiplication: 10,00 less 5 % (0,50) less
    // 1,00 is 8,50, times 3 is 25,50, or 2550 cents. Taking them off the total would give 27,50.
    Informa(contexto, {"3", "10,00", "5", "1,00"}, Qt::Key_F4);
    EXPECT_EQ(contexto.ticket, 2550);
    Informa(contexto, {"1", "10,00", "0", "0"}, Qt::Key_F4);
    EXPECT_EQ(contexto.ticket, 3550) << "tickets accumulate";
    Informa(contexto, {"1", "10,00", "0", "0"}, Qt::Key_Escape);
    EXPECT_EQ(contexto.ticket, 3550);
    // 5,00 less 6,00 would be -1,00 a unit; the value stops at 0, so the earlier 3550 is not
    // reduced.
    Informa(contexto, {"2", "5,00", "0", "6,00"}, Qt::Key_F4);
    EXPECT_EQ(contexto.ticket, 3550) << "a discount above the unit value gives 0";
}

} // namespace
