#include "ModalDriver.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <exception>
#include <gtest/gtest.h>

namespace {

constexpr int kPollMs = 10;

QString Nome(const QWidget* w)
{
    if (!w)
        return QStringLiteral("none");
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

} // namespace

ModalDriver::ModalDriver(int esperaMs, int deixadoAbertoMs) : esperaMs_(esperaMs), deixadoAbertoMs_(deixadoAbertoMs)
{
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &ModalDriver::Verifica);
    timer_.start();
    espera_.start();
}

ModalDriver::~ModalDriver()
{
    if (!finalizado_)
        Finish();
}

ModalDriver& ModalDriver::Expect(const char* className, Action action)
{
    if (passos_.empty())
        espera_.restart();
    // A driver reused after Finish() must poll again: with its timer stopped, the next modal
    // would wait in its exec() for an action that never comes.
    if (!timer_.isActive()) {
        finalizado_ = false;
        falhou_ = false;
        timer_.start();
    }
    passos_.push_back({QByteArray(className), std::move(action)});
    return *this;
}

bool ModalDriver::JaTratado(QWidget* w) const
{
    for (const auto& t : tratados_)
        if (t == w)
            return true;
    return false;
}

void ModalDriver::Verifica()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !modal->isVisible())
        modal = nullptr;
    if (modal && !JaTratado(modal)) {
        if (!passos_.empty() && modal->inherits(passos_.front().classe.constData()))
            return Age(modal);
        const QString esperado =
            passos_.empty() ? QStringLiteral("no dialog") : QString::fromLatin1(passos_.front().classe);
        return Rejeita(modal, QStringLiteral("unexpected modal %1 (expected %2)").arg(Nome(modal), esperado));
    }
    if (modal && passos_.empty() && acoesPendentes_ == 0 && espera_.elapsed() >= deixadoAbertoMs_) {
        espera_.restart();
        return Rejeita(modal, QStringLiteral("closing %1, left open after the last step").arg(Nome(modal)));
    }
    if (passos_.empty() || espera_.elapsed() < esperaMs_)
        return;
    FalhaPendentes();
    if (modal)
        Rejeita(modal, QStringLiteral("closing %1 left open").arg(Nome(modal)));
}

void ModalDriver::Age(QWidget* modal)
{
    auto acao = std::move(passos_.front().acao);
    passos_.pop_front();
    tratados_.emplace_back(modal);
    espera_.restart(); // the next step's wait starts now: it may open inside this action
    // Qt never re-enters a timer's slot, so an action that opens a nested dialog from here
    // would leave the poll dead; the action runs from a posted event instead.
    QPointer<QWidget> alvo(modal);
    ++acoesPendentes_;
    QMetaObject::invokeMethod(
        this,
        [this, alvo, acao = std::move(acao)] {
            if (!alvo) {
                --acoesPendentes_;
                Falha(QStringLiteral("modal closed before the driver could act on it"));
                return;
            }
            try {
                acao(alvo);
            } catch (const std::exception& e) {
                Rejeita(alvo, QStringLiteral("action on %1 threw: %2").arg(Nome(alvo), QString::fromUtf8(e.what())));
            }
            --acoesPendentes_;
        },
        Qt::QueuedConnection);
}

void ModalDriver::Rejeita(QWidget* modal, const QString& motivo)
{
    Falha(motivo);
    tratados_.emplace_back(modal);
    if (auto* d = qobject_cast<QDialog*>(modal))
        d->reject();
    else if (modal)
        modal->close();
}

// The poll may time a step out before Finish() runs (a busy machine delays the test between
// its steps): the failure is remembered, so Finish() never answers true for a step that never acted.
void ModalDriver::Falha(const QString& motivo)
{
    ADD_FAILURE() << motivo.toStdString();
    falhou_ = true;
}

void ModalDriver::FalhaPendentes()
{
    const QString ativo = Nome(QApplication::activeModalWidget());
    for (const auto& p : passos_)
        Falha(QStringLiteral("expected modal %1 did not appear within %2 ms (active modal: %3)")
                  .arg(QString::fromLatin1(p.classe), QString::number(esperaMs_), ativo));
    passos_.clear();
}

bool ModalDriver::Finish()
{
    finalizado_ = true;
    while ((!passos_.empty() || acoesPendentes_ > 0) && espera_.elapsed() < esperaMs_) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        Verifica();
        if (!passos_.empty() || acoesPendentes_ > 0)
            QTest::qWait(kPollMs);
    }
    FalhaPendentes();
    timer_.stop();
    return acoesPendentes_ == 0 && !falhou_;
}

QWidget* KeyTarget(QWidget* dialog)
{
    QWidget* foco = dialog->focusWidget();
    return foco ? foco : dialog;
}

void TypeText(QWidget* widget, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 0x80 && c.isPrint())
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void ExpectNoTopLevelWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ADD_FAILURE() << "top-level window left open: " << Nome(w).toStdString();
}
