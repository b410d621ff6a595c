#pragma once
// Keys typed before a window was on screen. A key the operator typed while the program was
// busy (meant for the screen behind, a scanner's Enter, a key pressed on a window that has
// gone) is read only when the program next handles input, which may be after a window
// opened; such a key was not typed at that window, whatever it reaches.
//
// Keys come by two queues, and each gets its mark when the window shows:
// - events posted inside the program (keys a screen held and hands on, keys a test posts):
//   a mark posted when the window is shown; a key handled before the mark comes out was
//   queued before the window was;
// - the X server's connection, which the program reads late while it is busy: once the
//   window has been exposed and painted, the server's own time (HoraServidorX.h). The server
//   stamps every key with that clock when it is typed, so a key stamped at or before that
//   time was typed before the window could be read, however late it comes.
// Until its marks are in, every key is early. Off an X server only the first mark exists.
#include <QtCore/QObject>

#include <cstdint>

class QKeyEvent;
class QWidget;

class TTeclasAntecipadas : public QObject {
public:
    // Watches `janela` (a top-level window) from now on; it owns this object.
    explicit TTeclasAntecipadas(QWidget* janela);

    // True for a key press (or its shortcut override) typed before the window was on screen,
    // and for the repeats of a key held down since then.
    bool Antecipada(const QKeyEvent& tecla) const;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void Mostrada();
    void Exposta();

    QWidget* janela_;
    int vez_ = 0;    // each show of the window starts its marks again
    int pedida_ = 0; // the show whose server time was asked
    bool marcaFila_ = false;
    bool esperaHoraX_ = false;
    bool temHoraX_ = false;
    uint32_t horaX_ = 0;
};
