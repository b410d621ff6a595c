#pragma once
// The text reports' print settings (table RelatorP): the font size and the zoom the operator
// left in the system-printer preview, under the job's system, menu option, report number
// ("0") and local configuration.
#include <QtCore/QString>

class TPrintFast;

// The row's values written, or none; False with the reason in `erro`.
bool GravaRelatorP(const TPrintFast& job, QString& erro);
