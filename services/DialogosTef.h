#pragma once
// The dialogs the SiTef client opens in the middle of a library dialogue, and its message
// window: the services' forms register the real ones, tests register scripted answers. An
// opening nobody registered answers as if the operator had cancelled.
#include "core/controle/Dialogos.h"

// How a data-entry dialog closed, and what was typed.
struct TRespostaTef {
    enum class Fim { Cancelado, Confirmado, Voltar };
    Fim fim = Fim::Cancelado;
    QString texto;
};

// The borderless window that shows the library's messages; destroying it closes it.
class IJanelaSiTef {
public:
    virtual ~IJanelaSiTef() = default;
    virtual void Mostra(const QString& titulo, const QString& texto) = 0;
};

namespace DialogosTef {

// TFInfTefDedicado.Solicita(title, information text, field type, command, minimum and
// maximum lengths).
extern TDialogo<TRespostaTef(const QString&, const QString&, int, int, int, int)> SolicitaDado;
// TFInfConsultaChequeTEF(title): the typed cheque data.
extern TDialogo<TRespostaTef(const QString&)> ConsultaCheque;
// TFInfConsultaCDC: a text too long for a message box.
extern TDialogo<void(const QString&)> MostraConsultaCDC;
// Creates the message window; unregistered, the messages are only logged.
extern TDialogo<std::unique_ptr<IJanelaSiTef>()> JanelaMensagem;

} // namespace DialogosTef
