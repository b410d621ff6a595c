#pragma once
// Keys typed ahead of the program, as a window system hands them over: each press and release
// queued at once, stamped with the moment it was typed (milliseconds of a clock of the
// display's own: here the steady clock, as a local display's), and delivered to whatever has
// the focus when the program gets to it, which may be seconds later. A scanner's code and its
// Enter are such keys.
#include <QtCore/QMetaObject>
#include <QtGui/QKeyEvent>
#include <QtTest/QSpontaneKeyEvent>
#include <QtWidgets/QApplication>

#include <chrono>

// `texto` typed, each character a key, and Enter after it when `enter`.
inline void DigitaAdiantado(const QString& texto, bool enter = true)
{
    const auto carimbo = quint64(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    auto envia = [carimbo](int tecla, const QString& letra) {
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            QMetaObject::invokeMethod(
                qApp,
                [=] {
                    QWidget* alvo = QApplication::focusWidget();
                    if (!alvo)
                        return;
                    QKeyEvent evento(tipo, tecla, Qt::NoModifier, letra);
                    evento.setTimestamp(carimbo);
                    QSpontaneKeyEvent::setSpontaneous(&evento);
                    qApp->notify(alvo, &evento);
                },
                Qt::QueuedConnection);
    };
    for (const QChar c : texto)
        envia(c.toUpper().unicode(), QString(c));
    if (enter)
        envia(Qt::Key_Return, QStringLiteral("\r"));
}
