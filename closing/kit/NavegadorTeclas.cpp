/*
 * Turns a key and its modifiers into an action without touching a widget: the OK key is tested
 * first, then the fixed keys, and the rest may be a shortcut.
 */
#include "closing/kit/NavegadorTeclas.h"

namespace {

DecisaoTecla Atalho(int tecla, Qt::KeyboardModifiers modificadores)
{
    // The keypad flag is dropped before comparing; Ctrl+Alt or Alt+Shift equals neither value and
    // gives no action.
    const Qt::KeyboardModifiers sos = modificadores & ~Qt::KeypadModifier;
    if (sos != Qt::AltModifier && sos != Qt::ControlModifier)
        return {};
    if (tecla < Qt::Key_A || tecla > Qt::Key_Z)
        return {};
    return {AcaoTecla::Atalho, QChar(tecla)};
}

} // namespace

DecisaoTecla ClassificaTecla(int tecla, Qt::KeyboardModifiers modificadores, int teclaOk, bool upLivre)
{
    if (tecla == teclaOk)
        return {AcaoTecla::Ok, {}};
    switch (tecla) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {AcaoTecla::Proximo, {}};
    case Qt::Key_Up:
        return {upLivre ? AcaoTecla::Nenhuma : AcaoTecla::Anterior, {}};
    case Qt::Key_Escape:
        return {AcaoTecla::Cancela, {}};
    default:
        return Atalho(tecla, modificadores);
    }
}
