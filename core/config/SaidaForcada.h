#pragma once
// A library may end the process under the running program by calling exit(): Qt's display
// plugin and Xlib do when the connection to the display breaks (the X server gone). exit()
// then runs the process's exit handlers from inside the event loop, the process-wide
// objects' destructors among them: the printer's library finalised and the database
// detached while the item-sale thread still runs, after the database engine's and Qt's own
// handlers have torn down what those destructors use. The till crashed there, and the
// printer's library wrote to its state on the way.
//
// While the guard lives such an end is taken as a power cut, which the program is made to
// survive: the log (and standard error) says why, and the process ends at once, with
// nothing freed and nothing written.
class TGuardaSaidaForcada {
public:
    TGuardaSaidaForcada();  // armed
    ~TGuardaSaidaForcada(); // the program's own end: disarmed
    TGuardaSaidaForcada(const TGuardaSaidaForcada&) = delete;
    TGuardaSaidaForcada& operator=(const TGuardaSaidaForcada&) = delete;

    // Exit handlers registered after the guard's run before it: armed again once a step has
    // registered its own (the database engine's, at the first attach).
    void Rearma();
};
