#include "core/tela/forms/RetencaoTeclas.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <utility>

TRetencaoTeclas::TRetencaoTeclas(QWidget* janela, std::function<bool()> outroTrabalho)
    : QObject(janela), janela_(janela), outroTrabalho_(std::move(outroTrabalho))
{
}

TRetencaoTeclas::~TRetencaoTeclas() = default;

bool TRetencaoTeclas::Ocupada() const
{
    return entradas_ > 0 || (outroTrabalho_ && outroTrabalho_());
}

bool TRetencaoTeclas::Retem(QEvent* evento)
{
    if (evento == entregando_)
        return false;
    // Behind held keys a key waits its turn even when the work has ended.
    if (!Ocupada() && retidas_.empty())
        return false;
    retidas_.push_back(std::unique_ptr<QKeyEvent>(static_cast<QKeyEvent*>(evento->clone())));
    Agenda();
    return true;
}

void TRetencaoTeclas::Agenda()
{
    if (agendada_ || retidas_.empty() || Ocupada())
        return;
    agendada_ = true;
    QMetaObject::invokeMethod(this, &TRetencaoTeclas::Entrega, Qt::QueuedConnection);
}

void TRetencaoTeclas::Entrega()
{
    agendada_ = false;
    while (!retidas_.empty() && !Ocupada()) {
        std::unique_ptr<QKeyEvent> tecla = std::move(retidas_.front());
        retidas_.pop_front();
        // A key that opens a dialog returns only when the dialog closes: the keys typed
        // after it go on to the dialog from its own loop.
        Agenda();
        const auto restaura =
            qScopeGuard([this, anterior = std::exchange(entregando_, tecla.get())] { entregando_ = anterior; });
        QApplication::sendEvent(DestinoDaTecla(janela_), tecla.get());
    }
}

void TRetencaoTeclas::AteOutraJanela(const std::function<void()>& trabalho)
{
    // The handler owns the entry with this frame, and the frame's end takes the handler away
    // however the work ends: work that raises goes on to an error message, which takes the
    // focus after this frame is gone.
    auto entrada = std::make_shared<std::unique_ptr<Entrada>>(std::make_unique<Entrada>(*this));
    const auto conexao = connect(qApp, &QApplication::focusChanged, this, [this, entrada](QWidget*, QWidget* novo) {
        if (novo && novo->window() != janela_)
            entrada->reset();
    });
    const auto desliga = qScopeGuard([conexao] { disconnect(conexao); });
    trabalho();
}

TRetencaoTeclas::Entrada::Entrada(TRetencaoTeclas& retencao) : retencao_(retencao)
{
    ++retencao_.entradas_;
}

TRetencaoTeclas::Entrada::~Entrada()
{
    if (--retencao_.entradas_ == 0)
        retencao_.Agenda();
}

QWidget* DestinoDaTecla(QWidget* janela)
{
    QWidget* foco = QApplication::focusWidget();
    if (!foco && !QApplication::activeWindow())
        foco = janela->focusWidget();
    return foco ? foco : janela;
}
