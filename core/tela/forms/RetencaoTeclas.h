#pragma once
// The sale screen's keys are handled only between two steps of its own work: while an item
// is being entered or an item step runs, both of which handle window messages midway, a key
// for the screen is held, and the held keys are handed in the order typed to whatever has
// the focus once that work has ended. A key handled midway would reach a box the work is
// about to clear or leave, or release an item while another is being entered.
#include <QtCore/QObject>

#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;
class QWidget;

class TRetencaoTeclas : public QObject {
public:
    // `outroTrabalho`: other work of the screen's that handles messages (the item step).
    TRetencaoTeclas(QWidget* janela, std::function<bool()> outroTrabalho);
    ~TRetencaoTeclas() override;

    // A key press or release for the screen: true when it was held (the caller drops it).
    bool Retem(QEvent* evento);
    // Schedules the delivery of the held keys; a no-op while work goes on or none is held.
    void Agenda();

    // Runs work that ends by opening a window (F11 and the closing screen): the screen's keys
    // are held until another window takes the focus and are then handed to it, in order, so
    // what is typed after the key lands where the operator now looks.
    void AteOutraJanela(const std::function<void()>& trabalho);

    // Marks an item entry for its scope.
    class Entrada {
    public:
        explicit Entrada(TRetencaoTeclas& retencao);
        ~Entrada();
        Entrada(const Entrada&) = delete;
        Entrada& operator=(const Entrada&) = delete;

    private:
        TRetencaoTeclas& retencao_;
    };

private:
    bool Ocupada() const;
    void Entrega();

    QWidget* janela_;
    std::function<bool()> outroTrabalho_;
    std::deque<std::unique_ptr<QKeyEvent>> retidas_;
    const QEvent* entregando_ = nullptr;
    int entradas_ = 0;
    bool agendada_ = false;
};

// The widget a key typed at `janela` goes to: the one with the focus; while no window of the
// program is active (a message box has just gone and the window system has not yet given the
// activation back, which takes longer on a loaded machine), the one `janela` gives the focus
// back to, as Qt does with a key the window system sends meanwhile; `janela` when it has none.
QWidget* DestinoDaTecla(QWidget* janela);
