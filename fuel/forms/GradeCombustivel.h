#pragma once
// The read-only, whole-row grids of the fuel dialogs.
#include <QtCore/QStringList>

class QTableWidget;
class QWidget;

QTableWidget* NovaGradeCombustivel(QWidget* pai, const char* nome, const QStringList& titulos);
