#pragma once
// The nozzle controls the manual fuelling and the manual calibration share: the number, the
// drop-down list of the nozzles (showing their descriptions), and the read-only displays.
#include <QtCore/QString>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QWidget;
class TEntradaBico;

QComboBox* NovaListaBicos(QWidget* pai, const TEntradaBico& bicos);
QLineEdit* NovoMostrador(QWidget* pai, const char* nome);
