#pragma once
// Gives a widget the object name that the tests and the style sheet find it by, and hands
// it back, so a form can name each widget where it creates it.
#include <QtCore/QLatin1String>

template <class W> W* Nomeado(W* w, const char* nome)
{
    w->setObjectName(QLatin1String(nome));
    return w;
}
