/*
 * Names and titles the main window, and defines its defaulted destructor.
 */
#include "core/forms/PdvFisc.h"

TFPdvFisc::TFPdvFisc(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FPdvFisc"));
    setWindowTitle(QStringLiteral("Vorpane ECF"));
}

TFPdvFisc::~TFPdvFisc() = default;
