/*
 * Runs a piece of work while the dialog's buttons are disabled, and turns an exception into a
 * message and a false result. The guard's constructor and destructor bracket the work, so the
 * screen is restored on every way out of the block.
 */
#include "fiscal/forms/GuardaTrabalho.h"

#include "core/config/Mensagem.h"

#include <QtGui/QCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QWidget>
#include <exception>

TGuardaTrabalho::TGuardaTrabalho(std::initializer_list<QWidget*> botoes, QProgressBar* barra) : barra_(barra)
{
    for (QWidget* b : botoes) {
        // QPointer turns null if a widget is destroyed during the run, and the destructor then
        // skips it.
        botoes_ << b;
        b->setEnabled(false);
    }
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TGuardaTrabalho::~TGuardaTrabalho()
{
    // Buttons are enabled whatever their state before the run, so one that was already disabled
    // comes out enabled.
    for (const auto& b : botoes_)
        if (b)
            b->setEnabled(true);
    if (barra_)
        barra_->setValue(0);
    // Qt keeps override cursors on a stack; this removes the one pushed by the constructor.
    QApplication::restoreOverrideCursor();
    MensagemStatus(0);
}

bool ExecutaTrabalho(std::initializer_list<QWidget*> botoes, QProgressBar* barra, const std::function<void()>& trabalho)
{
    QString falha;
    {
        TGuardaTrabalho guarda(botoes, barra);
        try {
            trabalho();
        } catch (const std::exception& e) {
            falha = QString::fromUtf8(e.what());
        } catch (...) {
            falha = QStringLiteral("Erro desconhecido.");
        }
    }
    // Shown after the guard restored the dialog, so the operator reads it over a usable screen.
    if (falha.isEmpty())
        return true;
    MostraMensagem(falha, mtErro);
    return false;
}
