#pragma once
// Drives modal dialogs that the code under test opens with exec(): each expected step waits,
// at most the harness's limit (a loaded machine starts a program slowly), for
// QApplication::activeModalWidget() to be of the expected class and then acts on it. A test
// that expects a step to fail gives a short wait instead of waiting it out. Steps run from
// the dialog's own event loop, so an action that opens a nested dialog is followed by the
// next step inside it. A modal widget of another class fails the test and is closed, so a
// wrong dialog never hangs the run; so does one the last step left open (see kLeftOpenMs).
//
//     ModalDriver driver;                        // before the code that opens the dialog
//     driver.Expect<TFPdvEnc>([](TFPdvEnc* d) {  // acts inside d->exec()
//         TypeText(FindControl<QLineEdit>(d, "EdtValor"), "12,50");
//         QTest::keyClick(KeyTarget(d), Qt::Key_F10); // may open a nested dialog...
//     }).Expect<TFFormMessage>(...);           // ...driven by the next step
//     controle.Finaliza();                       // runs the dialogs
//     EXPECT_TRUE(driver.Finish());              // every step acted
#include "harness/Espera.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <deque>
#include <functional>
#include <vector>

class ModalDriver : public QObject {
public:
    using Action = std::function<void(QWidget* modal)>;
    static constexpr int kWaitMs = kLimiteEsperaMs;
    // A dialog its last step acted on and left open would hold the test in its exec() until
    // ctest kills it, with nothing said. It may still be working (a file, a printer) for a
    // while after the step: only past this wait is it closed, and the test fails.
    static constexpr int kLeftOpenMs = 60000;

    explicit ModalDriver(int esperaMs = kWaitMs, int deixadoAbertoMs = kLeftOpenMs);
    ~ModalDriver() override; // finishes: pending steps fail

    // Expects a modal widget whose class is (or derives from) className.
    ModalDriver& Expect(const char* className, Action action);
    template <class T> ModalDriver& Expect(std::function<void(T*)> action)
    {
        return Expect(T::staticMetaObject.className(), [action](QWidget* w) { action(static_cast<T*>(w)); });
    }

    // Runs the event loop until every step has acted or a step's wait ran out.
    // Returns true when every step acted and the driver reported no failure since the steps
    // were given, whether Finish() or the poll before it saw the fault.
    bool Finish();
    bool Done() const { return passos_.empty() && acoesPendentes_ == 0; }

private:
    struct Passo {
        QByteArray classe;
        Action acao;
    };

    void Verifica();
    void Age(QWidget* modal);
    void Rejeita(QWidget* modal, const QString& motivo);
    void Falha(const QString& motivo);
    void FalhaPendentes();
    bool JaTratado(QWidget* w) const;

    std::deque<Passo> passos_;
    std::vector<QPointer<QWidget>> tratados_;
    QTimer timer_;
    QElapsedTimer espera_;
    int esperaMs_;
    int deixadoAbertoMs_;
    int acoesPendentes_ = 0; // matched, queued, not yet finished
    bool finalizado_ = false;
    bool falhou_ = false; // a failure was reported since the steps were given
};

// Keys for the widget that has the dialog's focus (the dialog itself when none has).
QWidget* KeyTarget(QWidget* dialog);
// Types text as key clicks; characters outside ASCII go as key events carrying the text.
void TypeText(QWidget* widget, const QString& texto);
// Fails the test for each visible top-level window (forms must close what they open).
void ExpectNoTopLevelWindow();
