/*
 * Gets the X server's current time without blocking for the answer. PedeHoraServidorX registers a
 * PedidoHora as an event filter on the application and then touches a property of the window; when
 * the server's notification comes through the filter, the request unhooks itself and hands the
 * time to the callback. The window owns the request, so destroying the window cancels it. The atom
 * naming the property is looked up once and shared by later requests.
 */
#include "core/config/forms/HoraServidorX.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <utility>

namespace {

constexpr char kNomeAtomo[] = "_VORPANE_HORA";

xcb_connection_t* Conexao()
{
    // Null before the application object exists and on any platform other than X11, which is what
    // NoServidorX reports.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The program holds one connection to the server for its whole run.
xcb_atom_t AtomoDaHora(xcb_connection_t* conexao)
{
    static xcb_atom_t atomo = XCB_ATOM_NONE;
    if (atomo != XCB_ATOM_NONE)
        return atomo;
    // This call does wait for a reply. A failure leaves the atom unset, so the next request tries
    // again.
    xcb_intern_atom_reply_t* resposta =
        xcb_intern_atom_reply(conexao, xcb_intern_atom(conexao, 0, sizeof(kNomeAtomo) - 1, kNomeAtomo), nullptr);
    if (resposta) {
        atomo = resposta->atom;
        std::free(resposta);
    }
    return atomo;
}

// Waits for the server's answer on behalf of the window, which owns it.
class PedidoHora : public QObject, public QAbstractNativeEventFilter {
public:
    PedidoHora(QWindow* janela, xcb_window_t id, xcb_atom_t atomo, std::function<void(uint32_t)> pronta)
        : QObject(janela), id_(id), atomo_(atomo), pronta_(std::move(pronta))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PedidoHora() override { Desliga(); }
    PedidoHora(const PedidoHora&) = delete;
    PedidoHora& operator=(const PedidoHora&) = delete;

    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override
    {
        if (!pronta_ || tipo != "xcb_generic_event_t")
            return false;
        const auto* evento = static_cast<const xcb_generic_event_t*>(mensagem);
        // The top bit only marks an event sent by another client; it is masked off before the type
        // is compared.
        if ((evento->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* propriedade = reinterpret_cast<const xcb_property_notify_event_t*>(evento);
        if (propriedade->window != id_ || propriedade->atom != atomo_)
            return false;
        Desliga();
        deleteLater();
        // The callback runs last and is emptied first: it may destroy the window, and this object
        // with it, and a second notification before deleteLater takes effect finds nothing to
        // call.
        std::exchange(pronta_, nullptr)(propriedade->time);
        return false;
    }

private:
    void Desliga()
    {
        if (QCoreApplication* aplicacao = QCoreApplication::instance())
            aplicacao->removeNativeEventFilter(this);
    }

    xcb_window_t id_;
    xcb_atom_t atomo_;
    std::function<void(uint32_t)> pronta_;
};

} // namespace

bool NoServidorX()
{
    return Conexao() != nullptr;
}

bool PedeHoraServidorX(QWindow* janela, std::function<void(uint32_t)> pronta)
{
    xcb_connection_t* conexao = Conexao();
    if (!janela || !conexao)
        return false;
    const xcb_atom_t atomo = AtomoDaHora(conexao);
    if (atomo == XCB_ATOM_NONE)
        return false;
    const auto id = static_cast<xcb_window_t>(janela->winId());
    // The filter is in place before the request leaves, so the answer cannot be missed.
    new PedidoHora(janela, id, atomo, std::move(pronta));
    xcb_change_property(conexao, XCB_PROP_MODE_APPEND, id, atomo, XCB_ATOM_STRING, 8, 0, nullptr);
    // xcb buffers requests; without the flush this one could sit unsent and the answer never come.
    xcb_flush(conexao);
    return true;
}
