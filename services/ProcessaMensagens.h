#pragma once
// Lets the window repaint and typed keys queue between the waits of a long exchange. With
// no application (a unit test of the logic alone) there is nothing to process.
#include <QtCore/QCoreApplication>

inline void ProcessaMensagens()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}
