#pragma once
// The working dialogs write files and print while the operator waits: their buttons are
// disabled and the wait cursor shown for the run. Whatever ends the run, an exception
// too, the buttons come back enabled, the progress bar to 0, the cursor and the status
// line to idle, and a failure is shown to the operator as an error with its reason
// instead of reaching the application's last-resort handler.
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <functional>
#include <initializer_list>

class QProgressBar;
class QWidget;

class TGuardaTrabalho {
public:
    TGuardaTrabalho(std::initializer_list<QWidget*> botoes, QProgressBar* barra);
    ~TGuardaTrabalho();
    TGuardaTrabalho(const TGuardaTrabalho&) = delete;
    TGuardaTrabalho& operator=(const TGuardaTrabalho&) = delete;

private:
    QList<QPointer<QWidget>> botoes_;
    QPointer<QProgressBar> barra_;
};

// Runs the work under the guard; false when it raised (the message was shown).
bool ExecutaTrabalho(std::initializer_list<QWidget*> botoes, QProgressBar* barra,
                     const std::function<void()>& trabalho);
