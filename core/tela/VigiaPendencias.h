#pragma once
// What the till owes the database while it waits for it: a closing the printer made whose
// commit was cut, an item on paper whose commit was cut with no answer (ItemIncerto.h),
// documents printed while the database refused them (withdrawals, supplies,
// settlements' receipts, coupons cancelled on paper), and its own work left in limbo on a
// server that went away. The operator was told that it is recorded when the database comes
// back; nothing else would make it so while the till stands idle, and meanwhile the rows in
// limbo stop every other till and the back office that meets them. So the sale screen asks
// this watch every few seconds, at moments when the printer and the screen are idle: while
// something waits, the server is probed on a thread of its own (a stalled server must not
// freeze the screen), and once it answers everything that waits is recorded at once, with
// the operator told what was, exactly as a key would have done it.
#include <QtCore/QElapsedTimer>

#include <functional>
#include <future>

// Something waits for the database.
bool HaPendenciasBanco();

class TVigiaPendencias {
public:
    TVigiaPendencias() = default;
    ~TVigiaPendencias(); // a probe under way is waited for: it ends within its own bounds
    TVigiaPendencias(const TVigiaPendencias&) = delete;
    TVigiaPendencias& operator=(const TVigiaPendencias&) = delete;

    // One turn, called only while the printer and the screen are idle (no dialog open, no
    // item being sold, the busy token free). True when a cut closing was recorded now: the
    // sale ended and the screen prepares the next one.
    bool Tique();

private:
    bool Grava();

    std::future<bool> sonda_;
    // After a recording that left something waiting (a database that still refuses), the next
    // try waits longer, so a file that stays unwritable is not tried every few seconds.
    QElapsedTimer desdeFalha_;
    int esperaMs_ = 0;
};
