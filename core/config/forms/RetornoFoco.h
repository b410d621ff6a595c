#pragma once
// Dialogs over the window that opened them, and the keyboard back to that window when they
// close. A till's kiosk display has no window manager: nothing else activates the opener
// again, and keys typed after a dialog would go nowhere until someone clicked.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

class QWidget;

class TRetornoFoco : public QObject {
    // Instala finds the installed instance by its class.
    Q_OBJECT
public:
    // Installs one instance on the application; repeated calls change nothing.
    static void Instala();

    // The position that centres a window of the given size over the opener's frame, kept
    // inside the opener's screen.
    static QPoint Centro(const QWidget* janela, const QWidget* abridor);

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    using QObject::QObject;
    void AoMostrar(QWidget* dialogo);
    void AoEsconder(QWidget* dialogo);

    QHash<QWidget*, QPointer<QWidget>> abridores_;
};
